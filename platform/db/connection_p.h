#pragma once
// The connection's back ends: Firebird through its client library, the Qt SQL drivers (SQLite,
// ODBC) and the recorder. Not part of the public face.

#include "platform/db/dbtypes.h"

#include <QString>
#include <memory>

namespace vt {
class TStringList;
}

namespace vt::db {

class TSqlRecorder;
struct TADTxOptions;

// What a back end needs to connect, read from the connection's parameters at connect time.
struct TDbConnectSettings {
    QString DriverID;      // "IB", "SQLite", "MSSQL" as written in the parameters
    bool Firebird = false; // "IB" (or "FB"): the client library's back end
    QString QtDriver;      // "QSQLITE", "QODBC"
    QString Database;      // path, "host:path", or the ODBC connection string
    QString Host;
    int Port = -1;
    QString User;
    QString Password;
    int LoginTimeout = 0;  // seconds; ODBC only
    QString QtName;        // the Qt connection name
    QString CharacterSet;  // Firebird: the character set of text of character set NONE
};

// The statement that reads the engine version on a driver, or empty when it has none.
QString VersionQueryFor(const QString& driverId);

// Reads the settings from connection parameters (an unknown driver leaves Firebird false and
// QtDriver empty).
TDbConnectSettings ConnectSettings(const TStringList& params, const QString& qtName);

// The transaction operations a back end carries out.
enum TDbTxOp : int { txStart, txCommit, txRollback, txCommitRetaining, txRollbackRetaining };

// One more transaction on a back end's link, beside the connection's own: IBX runs several
// transactions of one database on its one attachment, each started, ended and run in apart. The
// object goes before its back end; it rolls back a transaction it leaves open.
class TDbBackendTransaction {
public:
    virtual ~TDbBackendTransaction() = default;
    virtual bool InTransaction() const = 0;
    // The options the transaction starts with from now on.
    virtual void SetTxOptions(const TADTxOptions& options) = 0;
    // Raises EADDBEngineException; a failed commit leaves no transaction open.
    virtual void Transaction(TDbTxOp op) = 0;
    // One statement in the open transaction; with a sink the rows go to it as they are read. The
    // statement is kept for owner (a TDbStatementOwner's id) where the back end keeps statements;
    // with owner 0 it is freed after the run.
    virtual TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                              quint64 owner) = 0;
};

class TDbBackend {
public:
    virtual ~TDbBackend() = default;
    // Connects; raises EADDBEngineException with the driver's message.
    virtual void Open() = 0;
    // Disconnects, dropping an open transaction without commit; never raises.
    virtual void Close() = 0;
    // False when the link went away under an open connection.
    virtual bool Alive() const = 0;
    virtual bool InTransaction() const = 0;
    // Raises EADDBEngineException; a failed commit leaves no transaction open.
    virtual void Transaction(TDbTxOp op) = 0;
    // The options the transactions started from now on run with; a back end reads what its
    // server has.
    virtual void SetTxOptions(const TADTxOptions& options) {}
    // One statement in the open transaction (the connection has started one); with a sink the
    // rows go to it as they are read. A back end that keeps statements prepared (Firebird) keeps
    // this one for owner (a TDbStatementOwner's id) while its text stays the same, and frees it
    // after the run when owner is 0.
    virtual TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                              quint64 owner) = 0;
    // A transaction of its own on the link (see TDbBackendTransaction); raises EDatabaseError on
    // a back end whose link runs one transaction.
    virtual std::unique_ptr<TDbBackendTransaction> NewTransaction();
    // Frees the statements kept for owner; never raises.
    virtual void ReleaseStatements(quint64 owner) {}
};

std::unique_ptr<TDbBackend> MakeFirebirdBackend(const TDbConnectSettings& settings);
std::unique_ptr<TDbBackend> MakeQtSqlBackend(const TDbConnectSettings& settings);
std::unique_ptr<TDbBackend> MakeRecordingBackend(std::shared_ptr<TSqlRecorder> recorder,
                                                 const TDbConnectSettings& settings);

// The message of a link that went away under an open connection (Firebird's own wording, which
// the helper component's lost-connection test looks for).
QString ConnectionLostText();

}  // namespace vt::db
