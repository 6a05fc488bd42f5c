/*
 * Wraps the Firebird client library's C calls for the benchmark, checking each call's status
 * vector and ending the process with the library's text on any failure. A TBareDb holds one
 * attachment and one transaction handle. A TBareStatement is allocated and prepared in that db's
 * transaction, its outputs described at prepare and its inputs by describe_bind. Each Execute,
 * Fetch and close then uses the db's current transaction. Callers point the XSQLVARs at their own
 * buffers with Point before executing.
 */
#include "bench/sql/barefirebird.h"

#include <cstdio>
#include <string>

namespace vt::bench {

namespace {

std::string StatusText(const ISC_STATUS* status)
{
    std::string text;
    char buffer[512];
    const ISC_STATUS* p = status;
    // fb_interpret advances p past one message per call and returns zero when none remain; the
    // messages are joined with " - ".
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.empty())
            text += " - ";
        text += buffer;
    }
    return text;
}

}  // namespace

void Fail(const char* what, const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(why));
    std::exit(1);
}

void Check(ISC_STATUS rc, const ISC_STATUS* status, const char* what)
{
    // Any nonzero rc is a failure, and Fail never returns.
    if (rc)
        Fail(what, QString::fromStdString(StatusText(status)));
}

// calloc zeroes the descriptor, so every field but version and sqln starts at zero;
// XSQLDA_LENGTH(n) sizes it for n variables.
TSqlda::TSqlda(int n) : Da(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))))
{
    Da->version = SQLDA_VERSION1;
    Da->sqln = short(n);
}

TSqlda::~TSqlda()
{
    std::free(Da);
}

void TBareDb::Attach(const QString& path, const QByteArray& user)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_lc_ctype)).append(char(4)).append("UTF8");
    const QByteArray file = path.toUtf8();
    ISC_STATUS_ARRAY status;
    Check(isc_attach_database(status, 0, file.constData(), &FDb, short(dpb.size()), dpb.constData()), status,
          "attach");
}

void TBareDb::Detach()
{
    ISC_STATUS_ARRAY status;
    Check(isc_detach_database(status, &FDb), status, "detach");
}

void TBareDb::Start()
{
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_write,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    Check(isc_start_transaction(status, &FTr, 1, &FDb, sizeof tpb, tpb), status, "start");
}

void TBareDb::Commit()
{
    ISC_STATUS_ARRAY status;
    Check(isc_commit_transaction(status, &FTr), status, "commit");
}

void TBareDb::CommitRetaining()
{
    ISC_STATUS_ARRAY status;
    Check(isc_commit_retaining(status, &FTr), status, "commit retaining");
}

TBareStatement::TBareStatement(TBareDb& db, const char* sql) : FDb(db), FOut(16), FIn(16)
{
    ISC_STATUS_ARRAY status;
    Check(isc_dsql_allocate_statement(status, db.Db(), &FStmt), status, "allocate");
    // Prepare runs in the db's transaction, so Start must come before a statement is built; the
    // select's columns are described into FOut.
    Check(isc_dsql_prepare(status, db.Tr(), &FStmt, 0, sql, SQL_DIALECT_V6, FOut.Da), status, sql);
    Check(isc_dsql_describe_bind(status, &FStmt, SQLDA_VERSION1, FIn.Da), status, "describe");
}

TBareStatement::~TBareStatement()
{
    ISC_STATUS_ARRAY status;
    // DSQL_drop releases the handle; its status is not checked, so destruction never ends the
    // process.
    isc_dsql_free_statement(status, &FStmt, DSQL_drop);
}

void TBareStatement::Execute()
{
    ISC_STATUS_ARRAY status;
    // A statement without parameters (sqld zero) gets a null input descriptor.
    Check(isc_dsql_execute(status, FDb.Tr(), &FStmt, SQLDA_VERSION1, FIn.Da->sqld ? FIn.Da : nullptr), status,
          "execute");
}

void TBareStatement::Execute2()
{
    ISC_STATUS_ARRAY status;
    Check(isc_dsql_execute2(status, FDb.Tr(), &FStmt, SQLDA_VERSION1, FIn.Da->sqld ? FIn.Da : nullptr, FOut.Da),
          status, "execute");
}

bool TBareStatement::Fetch()
{
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &FStmt, SQLDA_VERSION1, FOut.Da);
    // Status 100 marks the end of the cursor's rows, not a failure.
    if (rc == 100)
        return false;
    Check(rc, status, "fetch");
    return true;
}

void TBareStatement::CloseCursor()
{
    ISC_STATUS_ARRAY status;
    // DSQL_close ends the cursor but keeps the statement prepared for another Execute.
    Check(isc_dsql_free_statement(status, &FStmt, DSQL_close), status, "close");
}

void Point(XSQLVAR& v, void* data, short* null)
{
    v.sqldata = static_cast<char*>(data);
    v.sqlind = null;
    // The low bit of sqltype marks the variable nullable, so the library uses the indicator at
    // null.
    v.sqltype = short(v.sqltype | 1);
}

ISC_DATE IscDate(const QDate& d)
{
    // ISC_DATE counts days from Julian day 2400001: that day gives 0, the next gives 1.
    return ISC_DATE(d.toJulianDay() - 2400001);
}

ISC_TIMESTAMP IscStamp(const QDateTime& dt)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = IscDate(dt.date());
    // ISC_TIME counts tenths of a millisecond: 00:00:01 is 1000 ms, stored as 10000.
    ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
    return ts;
}

}  // namespace vt::bench
