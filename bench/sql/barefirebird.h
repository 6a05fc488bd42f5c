#pragma once
// The yardstick of bench_firebird: a bare loop on the Firebird client library, each statement
// prepared once, its inputs and outputs pointed at plain structs. Every failure ends the process
// with the client library's text.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vt::bench {

// Prints what failed and why, and ends the process.
[[noreturn]] void Fail(const char* what, const QString& why);
// Ends the process when rc holds a failure, with status's text.
void Check(ISC_STATUS rc, const ISC_STATUS* status, const char* what);

struct TSqlda {
    explicit TSqlda(int n);
    ~TSqlda();
    TSqlda(const TSqlda&) = delete;
    TSqlda& operator=(const TSqlda&) = delete;
    XSQLDA* Da;
};

// One attachment with lc_ctype UTF8 and the transaction the loops run in (read committed,
// record versions, no wait).
class TBareDb {
public:
    void Attach(const QString& path, const QByteArray& user);
    void Detach();
    void Start();
    void Commit();
    // Commits the work and goes on in the same transaction.
    void CommitRetaining();
    isc_db_handle* Db() { return &FDb; }
    isc_tr_handle* Tr() { return &FTr; }

private:
    isc_db_handle FDb = 0;
    isc_tr_handle FTr = 0;
};

// A statement prepared once, its outputs and inputs pointed at the caller's buffers.
class TBareStatement {
public:
    TBareStatement(TBareDb& db, const char* sql);
    ~TBareStatement();
    TBareStatement(const TBareStatement&) = delete;
    TBareStatement& operator=(const TBareStatement&) = delete;
    XSQLVAR& Out(int i) { return FOut.Da->sqlvar[i]; }
    XSQLVAR& In(int i) { return FIn.Da->sqlvar[i]; }
    // Runs the statement (a select opens its cursor).
    void Execute();
    // Runs a statement that gives one row into the outputs.
    void Execute2();
    // The next row into the outputs; false after the last.
    bool Fetch();
    void CloseCursor();

private:
    TBareDb& FDb;
    isc_stmt_handle FStmt = 0;
    TSqlda FOut;
    TSqlda FIn;
};

// A text as the client library takes and gives it: its length and its bytes.
struct TVarchar {
    short Length = 0;
    char Bytes[240];
    void Set(const QByteArray& text)
    {
        Length = short(std::min<qsizetype>(text.size(), sizeof Bytes));
        std::memcpy(Bytes, text.constData(), size_t(Length));
    }
};

// Points v at data and null, nullable.
void Point(XSQLVAR& v, void* data, short* null);
ISC_DATE IscDate(const QDate& d);
ISC_TIMESTAMP IscStamp(const QDateTime& dt);

}  // namespace vt::bench
