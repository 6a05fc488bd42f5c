#pragma once
// A transaction of its own on a connection's link, beside the connection's Transaction(): IBX's
// TIBTransactions of one TIBDatabase run this way on its one attachment, as IBX runs them, each
// started, ended and run in apart, so that they stay as independent as transactions of separate
// attachments (a row one holds fails at once in another that does not wait). Firebird only: on
// other drivers starting one raises EDatabaseError. Failures go through the connection as its own
// do (OnError; a link found gone closes the connection). The transaction goes with the
// connection's link: when the connection closes, an open one is rolled back and it is no longer
// active.

#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <memory>

namespace vt::db {

class TDbBackendTransaction;
enum TDbTxOp : int;

class TADLinkTransaction {
public:
    // A transaction on connection's link; connection must be there while it runs.
    explicit TADLinkTransaction(TADConnection& connection);
    // Rolls back an open transaction; never raises.
    ~TADLinkTransaction();
    TADLinkTransaction(const TADLinkTransaction&) = delete;
    TADLinkTransaction& operator=(const TADLinkTransaction&) = delete;

    // The connection, or nullptr once it went.
    TADConnection* Connection() const { return FConnection; }
    // The options the transaction starts with (TxOptions: its isolation, or IBX's parameter
    // lines).
    TADTxOptions& Options() { return FOptions; }

    bool Active() const;
    // Starts the transaction on the connected connection; raises EDatabaseError "Connection is
    // not active" when it is not connected, "Transaction is already active" when it is open.
    void StartTransaction();
    // End the transaction (see TADTransaction); each does nothing when none is open.
    void Commit();
    void Rollback();
    void CommitRetaining();
    void RollbackRetaining();
    // Runs one statement in the open transaction (raises EDatabaseError "Transaction is not
    // active" when none is), as TADConnection::Execute runs one in its own; with an owner the
    // statement stays prepared for it (see connection.h), without one it is freed after the run.
    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink = nullptr,
                      const TDbStatementOwner* owner = nullptr);

private:
    friend class TADConnection;
    // The connection's link closes: the back end's transaction goes before it.
    void LinkClosing();
    // The connection goes.
    void ConnectionGone();
    void End(TDbTxOp op);

    TADConnection* FConnection;
    TADTxOptions FOptions;
    std::unique_ptr<TDbBackendTransaction> FTx;
};

}  // namespace vt::db
