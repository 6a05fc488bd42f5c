#include "platform/db/transaction.h"

namespace vt::db {

void TADTransaction::StartTransaction()
{
    FConnection->TxCall(TADConnection::tcStart);
}

void TADTransaction::Commit()
{
    FConnection->TxCall(TADConnection::tcCommit);
}

void TADTransaction::Rollback()
{
    FConnection->TxCall(TADConnection::tcRollback);
}

void TADTransaction::CommitRetaining()
{
    FConnection->TxCall(TADConnection::tcCommitRetaining);
}

void TADTransaction::RollbackRetaining()
{
    FConnection->TxCall(TADConnection::tcRollbackRetaining);
}

}  // namespace vt::db
