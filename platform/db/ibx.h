#pragma once
// The Firebird-only classes of the IBX pack that the program names, as thin faces over
// TADConnection with the "IB" driver. Their failures are raised as EIBInterBaseError (server) and
// EIBClientError (misuse).
//
// Attachments. TIBDatabase keeps one attachment open while Connected, and its TIBTransactions run
// on it, as IBX runs them: each is a transaction of its own on the attachment (a link transaction
// of the database's connection), started, ended and run in apart, so that the transactions of
// one database are as independent as IBX's (a row one holds fails at once in another that does
// not wait). When the attachment was lost, the next start of a transaction attaches again. The
// parameters of a transaction ("read_committed", "rec_version", "nowait", ...) are its parameter
// block, as IBX sends them; no transaction waits on a lock without end (see Params).
//
// Lifetimes. A database, its transactions and its statements may be freed in any order: whichever
// goes first detaches itself from the others. Disconnecting a database, or freeing an open
// transaction, commits the transaction (IBX's default action, taCommit); a commit that fails while
// a database or transaction is freed is logged at error level (Qt category "vt.db.ibx") with the
// server's message.

#include "platform/rtl/trackedobject.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/linktransaction.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/variant.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace vt::db {

class TIBTransaction;
class TIBSQL;

class TIBDatabase : public TTrackedObject {
public:
    TIBDatabase();
    // Disconnects (committing open transactions, logging failures) and detaches its
    // transactions and statements.
    ~TIBDatabase();
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    // "path" for the embedded engine, "host:path" or "host/port:path" for a server.
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value) { FDatabaseName = Value; }
    // IBX's parameter lines: "user_name=...", "password=...", "lc_ctype=..." (the attachment's
    // character set, the connection's "CharacterSet"; UTF8 without it).
    TStringList& Params() { return FParams; }
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }

    bool Connected() const;
    // Connects (EIBInterBaseError with the server's message on failure) or disconnects.
    void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // The transaction statements use when they name none; not owned.
    TIBTransaction* DefaultTransaction() const { return FDefaultTransaction; }
    void SetDefaultTransaction(TIBTransaction* Value);

    // The server's engine version ("3.0.11"); empty when not connected.
    QString EngineVersion();

    // A new, closed AnyDAC connection with this database's settings (what the database attaches
    // with).
    std::unique_ptr<TADConnection> NewAttachment() const;
    // The database's attachment, on which its transactions run; only while Connected.
    TADConnection& Attachment() { return *FAttachment; }

private:
    friend class TIBTransaction;
    friend class TIBSQL;
    TStringList FParams;
    QString FDatabaseName;
    bool FLoginPrompt = true;
    TIBTransaction* FDefaultTransaction = nullptr;
    std::unique_ptr<TADConnection> FAttachment;
    std::vector<TIBTransaction*> FTransactions;
    std::vector<TIBSQL*> FStatements;
};

class TIBTransaction : public TTrackedObject {
public:
    explicit TIBTransaction(TIBDatabase* ADatabase = nullptr);
    // Commits an open transaction (logging a failure) and detaches from database and statements.
    ~TIBTransaction();
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    TIBDatabase* DefaultDatabase() const { return FDatabase; }
    // Changing the database of an open transaction raises EIBClientError.
    void SetDefaultDatabase(TIBDatabase* Value);
    // Transaction parameter lines ("read_committed", "rec_version", "nowait", "lock_timeout=10"),
    // sent as the transaction's parameter block at each start; without any, the server's default
    // (concurrency, wait). A transaction that waits on locks with no lock_timeout waits at most
    // a minute and then fails with the server's lock time-out.
    TStringList& Params() { return FParams; }

    bool InTransaction() const;
    bool Active() const { return InTransaction(); }
    void SetActive(bool Value);
    // Raises EIBClientError when there is no database, it is not connected, or the transaction is
    // already open; EIBInterBaseError when the server refuses.
    void StartTransaction();
    // Each raises EIBClientError "Transaction is not active" when no transaction is open.
    void Commit();
    void Rollback();
    void CommitRetaining();
    void RollbackRetaining();

private:
    friend class TIBDatabase;
    friend class TIBSQL;
    void CheckActive() const;
    // The database disconnects or goes: end (commit when commit) and drop the transaction.
    void DatabaseClosing(bool commit);
    void Detach(TIBSQL* statement);

    TIBDatabase* FDatabase = nullptr;
    TStringList FParams;
    // The transaction on the database's attachment (made at the first start).
    std::unique_ptr<TADLinkTransaction> FLink;
    std::vector<TIBSQL*> FStatements;
};

// One value of the current row of a TIBSQL (IBX's TIBXSQLVAR, as far as the program reads it).
class TIBSQLField {
public:
    TIBSQLField(const QString& name, const QVariant& value) : FName(name), FValue(value) {}
    const QString& Name() const { return FName; }
    bool IsNull() const { return !FValue.isValid() || FValue.isNull(); }
    // The value as the connection gave it (see TADConnection::Execute); invalid for NULL.
    const QVariant& Value() const { return FValue; }
    // Delphi's Variant of the value (Null for NULL, dates as TDateTime).
    Variant AsVariant() const { return Variant::FromQVariant(FValue); }
    QString AsString() const;
    int AsInteger() const { return FValue.toInt(); }
    qint64 AsInt64() const { return FValue.toLongLong(); }
    double AsDouble() const { return FValue.toDouble(); }
    // TDateTime of a date, time or date-time value; 0 for NULL.
    double AsDateTime() const;

private:
    QString FName;
    QVariant FValue;
};

class TIBSQL : public TTrackedObject {
public:
    explicit TIBSQL(TIBDatabase* ADatabase = nullptr);
    ~TIBSQL();
    TIBSQL(const TIBSQL&) = delete;
    TIBSQL& operator=(const TIBSQL&) = delete;

    TIBDatabase* Database() const { return FDatabase; }
    // Also takes the database's DefaultTransaction when the statement has no transaction yet.
    void SetDatabase(TIBDatabase* Value);
    TIBTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TIBTransaction* Value);

    // The statement text; changing it closes the statement and resets its parameters.
    TStringList& SQL() { return FSQL; }

    // The parameters of the statement's ":NAME" marks, made from the text on first use.
    QList<TDbParamValue>& Params();
    // The parameter of that name (without case); raises EIBClientError when the text has none.
    TDbParamValue& ParamByName(const QString& Name);
    // Sets a parameter's value (NULL for a null or invalid value).
    void SetParam(const QString& Name, const QVariant& Value);

    // Runs the statement in its transaction, which must be open (EIBClientError otherwise); rows
    // are fetched whole and the first is current. EIBInterBaseError with the server's message.
    void ExecQuery();
    // ExecQuery with the rows going to ASink as they are read; the statement keeps none.
    void ExecQueryInto(IDbRowSink& ASink);
    // Drops the rows; the parameters stay.
    void Close();
    // Frees the statement kept prepared on the database's attachment. It is kept from the first
    // run for as long as the text stays the same, and freed also when the text changes, the
    // database changes or disconnects, and when the object goes; never raises.
    void FreeHandle();
    bool Open() const { return FOpen; }

    // True when there is no current row (no rows, moved past the last, or not executed).
    bool Eof() const { return !FOpen || FRow >= FResult.Rows.size(); }
    bool Bof() const { return FRow == 0; }
    // Moves to the next row; at the end it stays at Eof.
    void Next();
    // Rows changed by the last statement (-1 when unknown).
    qint64 RowsAffected() const { return FResult.RowsAffected; }
    // Rows the last statement returned.
    int RecordCount() const { return int(FResult.Rows.size()); }

    int FieldCount() const { return int(FResult.Columns.size()); }
    // The value of column Index in the current row (NULL at Eof); raises EIBClientError for a bad index.
    TIBSQLField Fields(int Index) const;
    // By column name, without case; raises EIBClientError "Field "X" not found".
    TIBSQLField FieldByName(const QString& Name) const;
    // The last result, columns and rows.
    const TDbResult& Result() const { return FResult; }

private:
    friend class TIBTransaction;
    friend class TIBDatabase;
    void SyncParams();
    void Run(IDbRowSink* ASink);

    TIBDatabase* FDatabase = nullptr;
    TIBTransaction* FTransaction = nullptr;
    TStringList FSQL;
    TDbStatementOwner FOwner;
    QString FRunText;    // the text whose statement is kept prepared
    QString FParamsFor;  // the text the parameters were made from
    QList<TDbParamValue> FParams;
    TDbResult FResult;
    int FRow = 0;
    bool FOpen = false;
};

}  // namespace vt::db
