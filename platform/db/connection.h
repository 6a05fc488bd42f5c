#pragma once
// The AnyDAC connection face over the Firebird client library and Qt SQL.
//
// Drivers, chosen by the parameter "DriverID" (DriverName):
// - "IB": Firebird through its client library (libfbclient). "Database" is a file path (embedded
//   engine, see firebird.h) or "host:path"; "Server" (with "Port") names the server apart;
//   "User_Name", "Password". "CharacterSet" is the attachment's character set (its lc_ctype), as
//   it was the Windows program's: WIN1254, ISO8859_9 or ISO8859_1; without it, with UTF8, or with
//   a set there is no table for, the attachment is UTF8. The statement, its parameters, the rows,
//   the blobs and the engine's messages are in that set, and the server transliterates between
//   it and each column's own; text of character set NONE is taken as the set's bytes, which is
//   how databases the Windows program wrote with that setting keep it. A character the set has
//   no byte for is refused, naming the parameter or the statement. Parameters are bound as values
//   of the type the server describes for their place (see firebird/fbbind_p.h); exact numerics
//   are read exactly (a Currency where it holds them).
// - "SQLite": QSQLITE; "Database" is the file, made when missing; foreign keys are enforced, as
//   AnyDAC's SQLite driver does by default.
// - "MSSQL": QODBC with a connection string built from the parameters (MSSQLConnectionString).
//
// Transactions. The connection has one transaction of its own, Transaction(). Execute and ExecSQL run in it
// when it is active; when it is not, the statement runs in a transaction of its own that is
// started before and committed after it (rolled back when it fails), as AnyDAC's auto-commit
// does; with TxOptions().AutoCommit false that implicit transaction stays open instead. Rows are
// fetched whole before Execute returns, so no commit can take them from a result. Commit and
// rollback "retaining" are a commit or rollback followed at once by a new transaction: the work
// is ended, the results already fetched stay readable, and later statements see a new snapshot.
// On Firebird a transaction starts with TxOptions: its isolation (read committed with record
// versions by default, as AnyDAC's), read-write, and no wait on locks, so that a row another user
// holds fails at once with the server's lock conflict; TxOptions.Params, when given, are the
// whole parameter block instead (an IBX transaction's). Other servers start the driver's
// default. Closing the connection commits an active transaction (AnyDAC's default disconnect
// action). On Firebird more transactions may run on the connection's link beside its own
// (TADLinkTransaction, which IBX's transactions are).
//
// Statements. On Firebird a statement lives as long as the component that runs it, as the
// Windows program's did: a query (TADQuery, TIBQuery, TIBDataSet, TADStoredProc, IBX's TIBSQL)
// keeps the statements of its text prepared while its text stays the same, so that running it
// again neither prepares nor describes it, and lets them go when its text changes, at Unprepare,
// when it changes connection and when it goes (ReleaseStatements). What runs without a component
// (ExecSQL, ExecSQLScalar and Execute of the connection, which the helper component's calls and
// the scripts use) prepares its statement, runs it and frees it, so that it sees the tables as
// they are then, whatever another workstation changed. DDL committed on any connection of the
// process (also DDL run by EXECUTE STATEMENT inside a block) lets every kept statement of the
// process go at its next use, since the engine describes what they read as it was when they were
// prepared and keeps it in use; closing the connection frees its statements.
//
// Threads. A connection belongs to one thread at a time: open, use and close it on one thread;
// after Close another thread may take it over. Qt's rule behind it: a Qt SQL connection may only be
// used on the thread that made it, and the connection makes its Qt connection when it connects.
// Different connections may run on different threads at once.

#include "platform/rtl/trackedobject.h"
#include "platform/db/dbtextcodec.h"
#include "platform/db/dbtypes.h"
#include "platform/db/dberror.h"
#include "platform/rtl/stringlist.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace vt::db {

class TADLinkTransaction;
class TADTransaction;
class TDbBackend;
class TSqlRecorder;

// Delphi's TADTxIsolation.
enum TADTxIsolation { xiUnspecified, xiDirtyRead, xiReadCommitted, xiRepeatableRead, xiSnapshot,
                      xiSerializable };

// The transaction options the program sets (AnyDAC's TADTxOptions).
struct TADTxOptions {
    TADTxIsolation Isolation = xiReadCommitted;
    // True: a statement outside a transaction is committed at once; false: it opens a transaction
    // that stays until Commit or Rollback.
    bool AutoCommit = true;
    // Firebird: the transaction's own parameter lines in IBX's words ("read_committed",
    // "rec_version", "nowait", "lock_timeout=10", ...); when given they are the whole parameter
    // block and Isolation is not read (IBX's TIBTransaction.Params go this way).
    QStringList Params;
};

// The ODBC connection string of an "MSSQL" connection: the driver ("ODBCDriver", by default
// "ODBC Driver 18 for SQL Server"), SERVER ("Server", with ",Port" when "Port" is set), DATABASE,
// then UID and PWD, or Trusted_Connection=yes when "OSAuthent" is "Yes"; APP, WSID, Encrypt and
// MARS_Connection when given; "ODBCAdvanced" ("k=v;k=v") appended last. Values holding ; { } = or
// outer blanks are braced, so that no value can add a key of its own. ("LoginTimeout", 15 seconds
// when unset, goes to the driver as SQL_ATTR_LOGIN_TIMEOUT, not into the string.)
QString MSSQLConnectionString(const TStringList& params);

class TADConnection : public IDbExecutor, public TTrackedObject {
public:
    using TNotifyEvent = std::function<void(TADConnection* Sender)>;
    // Called with every failure before it is raised; the handler may change the exception's text
    // or raise another exception in its place.
    using TErrorEvent = std::function<void(TADConnection* Sender, EDatabaseError& AException)>;

    TADConnection();
    // Closes the connection, swallowing failures.
    ~TADConnection() override;
    TADConnection(const TADConnection&) = delete;
    TADConnection& operator=(const TADConnection&) = delete;

    // The connection parameters, "Name=Value" lines; read when the connection connects.
    TStringList& Params() { return FParams; }
    const TStringList& Params() const { return FParams; }
    // The "DriverID" parameter.
    QString DriverName() const;
    void SetDriverName(const QString& Value);

    bool Connected() const { return FConnected; }
    // Connects or disconnects (BeforeConnect, connect, AfterConnect; BeforeDisconnect, commit of an
    // active transaction, disconnect, AfterDisconnect); a failed connect raises
    // EADDBEngineException with the driver's message and leaves the connection closed.
    virtual void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // Kept for the forms that set it; no login dialog is ever shown.
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }
    // True (AnyDAC's default): a statement or StartTransaction on a closed connection opens it.
    bool AutoConnect() const { return FAutoConnect; }
    void SetAutoConnect(bool Value) { FAutoConnect = Value; }

    // The default transaction; never null, owned by the connection.
    TADTransaction* Transaction() const { return FTransaction.get(); }
    TADTxOptions& TxOptions() { return FTxOptions; }
    bool InTransaction() const;
    // The default transaction's operations (see TADTransaction).
    void StartTransaction();
    void Commit();
    void Rollback();
    void CommitRetaining();
    void RollbackRetaining();

    // Frees the statements owner keeps on this connection (its text changed, Unprepare, it goes);
    // never raises.
    void ReleaseStatements(const TDbStatementOwner& owner);

    // Runs a statement; returns the rows it changed (-1 when the driver cannot tell).
    qint64 ExecSQL(const QString& ASQL, const QList<TDbParamValue>& AParams = {});
    // Runs a statement and returns the first column of its first row (null when it has none).
    QVariant ExecSQLScalar(const QString& ASQL, const QList<TDbParamValue>& AParams = {});
    // Runs one statement with ":NAME" (or "?") parameters in the current transaction (see the
    // head of this file); rows are fetched whole, NULL is an invalid QVariant, values have the
    // Qt type of their column's DataType. Raises EADDBEngineException with the server's message;
    // when the link went away under an open connection, EDatabaseError "connection lost to
    // database" and the connection is closed (the next use connects again when AutoConnect).
    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params) override;
    // Execute, with the rows going to sink as they are read (the result's Rows stay empty).
    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink) override;
    // Execute for a component: the statement stays prepared for owner (see the head of this file).
    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                      const TDbStatementOwner& owner);

    // The server's engine version ("3.0.11", "3.40.1", "15.0.2000.5"), read once per connect;
    // empty when the driver has no way to tell.
    QString ServerVersion();
    // The character set text crosses into the server in: a Firebird connection's "CharacterSet"
    // where there is a table for it, else (and for the other servers) UTF-8.
    TDbTextCodec TextCodec() const;

    // The name of the Qt SQL connection of this object (unique per object; the SQLite and ODBC
    // drivers make it).
    QString QtConnectionName() const { return FQtName; }

    // Sends every statement of this connection to a recorder instead of a server (see
    // recordingconnection.h); takes effect at the next connect. Null returns to the driver.
    void SetRecorder(std::shared_ptr<TSqlRecorder> Recorder) { FRecorder = std::move(Recorder); }
    std::shared_ptr<TSqlRecorder> Recorder() const { return FRecorder; }

    TNotifyEvent BeforeConnect;
    TNotifyEvent AfterConnect;
    TNotifyEvent BeforeDisconnect;
    TNotifyEvent AfterDisconnect;
    TErrorEvent OnError;

private:
    friend class TADLinkTransaction;
    friend class TADTransaction;
    enum TTxCall { tcStart, tcCommit, tcRollback, tcCommitRetaining, tcRollbackRetaining };
    void DoConnect();
    void DoDisconnect();
    // Connects when closed and AutoConnect; raises when closed otherwise or when the link is gone.
    void CheckActive();
    // Closes what is left of a link that went away, so that the next use connects afresh.
    void DropLostLink();
    // Closes the back end, its link transactions first.
    void CloseBackend();
    // A closed connection that may connect by itself connects through SetConnected.
    void AutoConnectIfClosed();
    void TxCall(TTxCall call);
    TDbResult ExecuteFor(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink, quint64 owner);
    template <typename F>
    auto Guarded(F&& f) -> decltype(f());
    // Guarded, for the link transactions.
    void Guard(const std::function<void()>& f);

    TStringList FParams;
    bool FConnected = false;
    bool FLoginPrompt = true;
    bool FAutoConnect = true;
    TADTxOptions FTxOptions;
    std::unique_ptr<TADTransaction> FTransaction;
    std::unique_ptr<TDbBackend> FBackend;
    std::shared_ptr<TSqlRecorder> FRecorder;
    // The transactions of their own on this connection's link (TADLinkTransaction).
    std::vector<TADLinkTransaction*> FLinks;
    QString FQtName;
    QString FActiveDriverID;
    QString FServerVersion;
    bool FServerVersionRead = false;
};

}  // namespace vt::db
