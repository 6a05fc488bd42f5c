/*
 * Each link transaction sits in its connection's FLinks list from construction to destruction, and
 * the connection can reach it there. Its back-end transaction FTx is made on the first start and
 * reused after each end. Every start, end and statement runs inside the connection's Guard after
 * CheckActive. Once ConnectionGone clears FConnection, Active is false and nothing more reaches
 * the back end.
 */
#include "platform/db/linktransaction.h"

#include "platform/db/connection_p.h"

#include <algorithm>

namespace vt::db {

TADLinkTransaction::TADLinkTransaction(TADConnection& connection) : FConnection(&connection)
{
    FConnection->FLinks.push_back(this);
}

TADLinkTransaction::~TADLinkTransaction()
{
    // FTx is released first; when ConnectionGone already ran, FConnection is null and the list is
    // left alone.
    LinkClosing();
    if (FConnection) {
        std::vector<TADLinkTransaction*>& links = FConnection->FLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TADLinkTransaction::LinkClosing()
{
    // Failures while releasing are swallowed, so neither the destructor nor the connection's close
    // raises.
    try {
        FTx.reset();
    } catch (...) {
    }
}

void TADLinkTransaction::ConnectionGone()
{
    LinkClosing();
    FConnection = nullptr;
}

bool TADLinkTransaction::Active() const
{
    return FConnection && FConnection->FConnected && FTx && FTx->InTransaction();
}

void TADLinkTransaction::StartTransaction()
{
    // This is checked before Guard because Guard is reached through FConnection, which is null
    // once the connection went.
    if (!FConnection || !FConnection->FConnected)
        throw EDatabaseError(QStringLiteral("Connection is not active"));
    FConnection->Guard([&] {
        FConnection->CheckActive();
        if (Active())
            throw EDatabaseError(QStringLiteral("Transaction is already active"));
        if (!FTx)
            FTx = FConnection->FBackend->NewTransaction();
        // Options are applied again on every start and end, so changes made through Options() take
        // effect.
        FTx->SetTxOptions(FOptions);
        FTx->Transaction(txStart);
    });
}

void TADLinkTransaction::End(TDbTxOp op)
{
    // Ending a transaction that is not there does nothing, as the connection's own.
    if (!Active())
        return;
    FConnection->Guard([&] {
        FConnection->CheckActive();
        FTx->SetTxOptions(FOptions);
        FTx->Transaction(op);
    });
}

void TADLinkTransaction::Commit() { End(txCommit); }
void TADLinkTransaction::Rollback() { End(txRollback); }
void TADLinkTransaction::CommitRetaining() { End(txCommitRetaining); }
void TADLinkTransaction::RollbackRetaining() { End(txRollbackRetaining); }

TDbResult TADLinkTransaction::Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                                      const TDbStatementOwner* owner)
{
    if (!FConnection || !FConnection->FConnected)
        throw EDatabaseError(QStringLiteral("Connection is not active"));
    TDbResult result;
    FConnection->Guard([&] {
        FConnection->CheckActive();
        if (!Active())
            throw EDatabaseError(QStringLiteral("Transaction is not active"));
        result = FTx->Execute(sql, params, sink, owner ? owner->Id() : 0);
    });
    return result;
}

}  // namespace vt::db
