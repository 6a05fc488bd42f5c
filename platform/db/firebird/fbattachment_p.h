#pragma once
// The Firebird back end's link to a database through the client library: the attachment, its
// transactions, and the engine's failures as the data-access layer raises them. Not part of the
// public face.

#include "platform/db/dbtextcodec.h"

#include <QByteArray>
#include <QString>

#include <ibase.h>

#include <vector>

namespace vt::db {

struct TADTxOptions;
struct TDbConnectSettings;

// The transaction parameter block of options: its Params lines as IBX writes them ("read_committed",
// "isc_tpb_nowait", "lock_timeout=10", "lock_read=TABLE", the table's name in codec, the
// attachment's set; an unknown line raises EDatabaseError),
// else AnyDAC's: the isolation (read committed with record versions for read committed, dirty
// read and unspecified; concurrency for snapshot and repeatable read; consistency for
// serializable), read-write, no wait. A transaction that would wait on a lock with no bound waits
// kFbLockWaitBound seconds and then fails with the server's lock time-out: none waits without end.
QByteArray FbTransactionBlock(const TADTxOptions& options, const TDbTextCodec& codec);
inline constexpr int kFbLockWaitBound = 60;

class TFbTransaction;

class TFbAttachment {
public:
    TFbAttachment() = default;
    // Detaches, dropping its open transactions without commit.
    ~TFbAttachment();
    TFbAttachment(const TFbAttachment&) = delete;
    TFbAttachment& operator=(const TFbAttachment&) = delete;

    // Attaches with the user, the password, lc_ctype the set of codec and dialect 3 to
    // "host/port:path", or to the path through the embedded engine; raises EADDBEngineException
    // with the engine's text.
    void Attach(const TDbConnectSettings& settings, const TDbTextCodec& codec);
    // Rolls back its open transactions and detaches; never raises. Whoever keeps statements of
    // the attachment frees them first.
    void Detach();
    // Attached, and the engine has not reported the link gone.
    bool Alive() const { return FDb != 0 && !FLost; }
    // The attachment's character set: every text the client library and the program exchange,
    // the statement's, the parameters', the rows', the blobs' and the engine's messages, is in it.
    const TDbTextCodec& Codec() const { return FCodec; }

    isc_db_handle* Db() { return &FDb; }

    // Raises the failure status holds: when the engine says the link is gone (a server shut down,
    // the attachment killed, the network), EDatabaseError ConnectionLostText() and the attachment
    // is no longer Alive; else EADDBEngineException with the engine's text (its lines joined by
    // " - ", read in the attachment's set), else fallback, and its SQLCODE.
    [[noreturn]] void Fail(const ISC_STATUS* status, const QString& fallback);
    // True when status holds a failure.
    static bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] > 0; }
    // True when status holds the engine's code among its failures.
    static bool Holds(const ISC_STATUS* status, ISC_STATUS code);

private:
    friend class TFbTransaction;
    // On a server with types newer than the reader's, asks for them in the legacy types.
    void UseLegacyTypes();

    isc_db_handle FDb = 0;
    bool FLost = false;
    TDbTextCodec FCodec;
    // The transactions that run on the attachment, which it rolls back when it detaches.
    std::vector<TFbTransaction*> FTransactions;
};

// One transaction on an attachment. An attachment runs any number of them at once, each on its
// own (IBX's several transactions of one database); the AnyDAC connection runs one.
class TFbTransaction {
public:
    explicit TFbTransaction(TFbAttachment& attachment);
    // Rolls back an open transaction; never raises.
    ~TFbTransaction();
    TFbTransaction(const TFbTransaction&) = delete;
    TFbTransaction& operator=(const TFbTransaction&) = delete;

    TFbAttachment& Attachment() const { return FAttachment; }
    bool Active() const { return FTr != 0; }
    // Starts the transaction with the parameter block tpb (FbTransactionBlock). Raises
    // EADDBEngineException.
    void Start(const QByteArray& tpb);
    // Ends the transaction; a failed commit is rolled back, so that none stays open. Ending when
    // none is open does nothing. A commit the engine refuses because a statement the program
    // keeps prepared uses an object the transaction changed is tried again once those statements
    // are let go (TFbStatementCache::MetadataChanged).
    void Commit();
    void Rollback();
    // Ends the transaction's work as Commit and Rollback do and goes on in a new one with the same
    // parameters, its statements' cursors and handle kept, as the engine's retaining commit and
    // rollback do: a snapshot transaction keeps its snapshot, a read committed one sees what others
    // committed. A failed retaining commit ends the transaction as Commit's failure does.
    void CommitRetaining();
    void RollbackRetaining();
    // The handle (0 when none is open). A statement that ends the transaction through it (COMMIT,
    // ROLLBACK) leaves it 0.
    isc_tr_handle* Handle() { return &FTr; }
    // Runs sql (no parameters, no rows) in the transaction; raises as the attachment's Fail.
    void ExecuteImmediate(const QByteArray& sql);
    // A statement that changes metadata runs in the transaction: what is prepared while it runs
    // may be described as before the change, so every kept statement of the process is let go
    // again when it ends (commit or rollback, retaining or not).
    void MetadataChanging() { FChangesMetadata = true; }

private:
    friend class TFbAttachment;
    // Commits through commit (the engine's commit or retaining commit) as Commit says.
    void End(ISC_STATUS (*commit)(ISC_STATUS*, isc_tr_handle*));
    // The transaction's work ended: tells the statements of a change of metadata.
    void Ended();
    // Calls Ended when it goes, however the ending went.
    struct TEnding {
        TFbTransaction& Tx;
        ~TEnding() { Tx.Ended(); }
    };

    TFbAttachment& FAttachment;
    isc_tr_handle FTr = 0;
    bool FChangesMetadata = false;
};

}  // namespace vt::db
