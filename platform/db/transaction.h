#pragma once
// AnyDAC's transaction face: the default transaction of a TADConnection (see connection.h for what
// runs inside it and how "retaining" is carried out).

#include "platform/rtl/trackedobject.h"
#include "platform/db/connection.h"

namespace vt::db {

class TADTransaction : public TTrackedObject {
public:
    // A transaction of AConnection; the connection makes its default one itself.
    explicit TADTransaction(TADConnection* AConnection) : FConnection(AConnection) {}

    TADConnection* Connection() const { return FConnection; }
    // The connection's transaction options.
    TADTxOptions& Options() { return FConnection->TxOptions(); }

    // True while a transaction is open on the connection (started here, or implicitly by a
    // statement when AutoCommit is off).
    bool Active() const { return FConnection->InTransaction(); }
    // Starts a transaction (connecting first when the connection is closed and AutoConnect);
    // raises EDatabaseError "Transaction is already active" when one is open.
    void StartTransaction();
    // Ends the transaction; each does nothing when none is open.
    void Commit();
    void Rollback();
    // Ends the transaction and starts the next one at once; open results stay readable.
    void CommitRetaining();
    void RollbackRetaining();

private:
    TADConnection* FConnection;
};

}  // namespace vt::db
