/*
 * Opens a database through the Firebird client library and runs transactions on it, turning every
 * failure into the data-access layer's exceptions. Attach builds the connection parameter block,
 * attaches, and on newer servers asks for legacy types through a short transaction of its own.
 * Each TFbTransaction registers itself in its attachment's list, so Detach can roll back whatever
 * is still open, and removes itself when destroyed. Every way a transaction ends calls Ended
 * through a TEnding guard, which tells the statement cache about a change of metadata. Fail marks
 * the attachment lost when the engine reports the link gone.
 */
#include "platform/db/firebird/fbattachment_p.h"

#include "platform/db/connection.h"
#include "platform/db/connection_p.h"
#include "platform/db/dberror.h"
#include "platform/db/firebird/fbstatementcache_p.h"
#include "platform/db/firebird/firebird.h"

#include <QtEndian>

#include <algorithm>

namespace vt::db {

namespace {

// The engine's words for a link that went away under the attachment.
bool LinkGone(const ISC_STATUS* status)
{
    // Walks the status vector as pairs of argument kind and value until isc_arg_end, and looks
    // only at engine codes (isc_arg_gds).
    for (const ISC_STATUS* p = status; p[0] != isc_arg_end; p += 2) {
        if (p[0] != isc_arg_gds)
            continue;
        switch (p[1]) {
        case isc_att_shutdown: case isc_shutdown: case isc_network_error: case isc_net_read_err:
        case isc_net_write_err: case isc_lost_db_connection: case isc_conn_lost: case isc_bad_db_handle:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Writes the item, a one-byte length and the bytes; the length fits one byte, so the value is cut
// to 255 bytes. A user "SYSDBA" becomes the item, 6, "SYSDBA".
void AddDpbText(QByteArray& dpb, char item, QByteArray value)
{
    value.truncate(255);
    dpb.append(item);
    dpb.append(char(value.size()));
    dpb.append(value);
}

// IBX's names of the transaction parameters (isc_tpb_ without its prefix).
struct TFbTpbName {
    const char* Name;
    char Item;
};
// Looked up by a linear scan of the lowercased name, with any isc_tpb_ prefix already removed.
constexpr TFbTpbName kFbTpbNames[] = {
    {"consistency", isc_tpb_consistency}, {"concurrency", isc_tpb_concurrency}, {"shared", isc_tpb_shared},
    {"protected", isc_tpb_protected}, {"exclusive", isc_tpb_exclusive}, {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait}, {"read", isc_tpb_read}, {"write", isc_tpb_write},
    {"lock_read", isc_tpb_lock_read}, {"lock_write", isc_tpb_lock_write}, {"verb_time", isc_tpb_verb_time},
    {"commit_time", isc_tpb_commit_time}, {"ignore_limbo", isc_tpb_ignore_limbo},
    {"read_committed", isc_tpb_read_committed}, {"autocommit", isc_tpb_autocommit},
    {"rec_version", isc_tpb_rec_version}, {"no_rec_version", isc_tpb_no_rec_version},
    {"restart_requests", isc_tpb_restart_requests}, {"no_auto_undo", isc_tpb_no_auto_undo},
    {"lock_timeout", isc_tpb_lock_timeout},
};

}  // namespace

QByteArray FbTransactionBlock(const TADTxOptions& options, const TDbTextCodec& codec)
{
    QByteArray tpb;
    // The version byte must come first; every item follows it.
    tpb.append(char(isc_tpb_version3));
    bool nowait = false;
    bool bounded = false;
    if (!options.Params.isEmpty()) {
        for (const QString& raw : options.Params) {
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            const qsizetype eq = line.indexOf(u'=');
            // "ISC_TPB_NOWAIT" and "nowait" give the same name; "lock_timeout = 10" splits into
            // "lock_timeout" and "10". Any value after '=' on other items is not used.
            QString name = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
            const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
            if (name.startsWith(u"isc_tpb_"))
                name.remove(0, 8);
            const TFbTpbName* found = nullptr;
            for (const TFbTpbName& n : kFbTpbNames)
                if (name == QLatin1String(n.Name))
                    found = &n;
            if (!found)
                throw EDatabaseError(QStringLiteral("Unknown transaction parameter: %1").arg(raw));
            tpb.append(found->Item);
            // A table lock is followed by the table name as a one-byte length and its bytes, so a
            // name that encodes to more than 255 bytes is refused.
            if (found->Item == isc_tpb_lock_read || found->Item == isc_tpb_lock_write) {
                // The server reads the name in the attachment's set, as every text it is sent.
                const QString missing = codec.Missing(value);
                if (!missing.isEmpty())
                    throw EDatabaseError(QStringLiteral("The table name of the transaction parameter %1 holds a character "
                                                        "that the connection's character set %2 cannot hold: \"%3\"")
                                             .arg(raw, codec.Name(), missing));
                const QByteArray table = codec.Encode(value);
                if (table.isEmpty() || table.size() > 255)
                    throw EDatabaseError(QStringLiteral("The transaction parameter %1 needs a table name").arg(raw));
                tpb.append(char(table.size()));
                tpb.append(table);
            } else if (found->Item == isc_tpb_lock_timeout) {
                bool ok = false;
                const int seconds = value.toInt(&ok);
                if (!ok || seconds < 1)
                    throw EDatabaseError(QStringLiteral("The transaction parameter %1 needs a number of seconds").arg(raw));
                // The time-out is a four-byte little-endian integer after its length byte. Marking
                // it bounded keeps the default bound from being added below.
                const qint32 le = qToLittleEndian(qint32(seconds));
                tpb.append(char(sizeof le));
                tpb.append(reinterpret_cast<const char*>(&le), sizeof le);
                bounded = true;
            }
            nowait = nowait || found->Item == isc_tpb_nowait;
        }
    } else {
        // With no Params, the block comes from the isolation; a no-wait transaction never waits on
        // a lock, so it needs no bound.
        switch (options.Isolation) {
        case xiSnapshot: case xiRepeatableRead:
            tpb.append(char(isc_tpb_concurrency));
            break;
        case xiSerializable:
            tpb.append(char(isc_tpb_consistency));
            break;
        case xiUnspecified: case xiDirtyRead: case xiReadCommitted:
            tpb.append(char(isc_tpb_read_committed));
            tpb.append(char(isc_tpb_rec_version));
            break;
        }
        tpb.append(char(isc_tpb_write));
        tpb.append(char(isc_tpb_nowait));
        nowait = true;
    }
    // For example, Params {"read_committed", "rec_version", "wait"} has neither nowait nor
    // lock_timeout, so lock_timeout with four bytes of kFbLockWaitBound (60) is appended.
    if (!nowait && !bounded) {
        const qint32 le = qToLittleEndian(qint32(kFbLockWaitBound));
        tpb.append(char(isc_tpb_lock_timeout));
        tpb.append(char(sizeof le));
        tpb.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    return tpb;
}

TFbAttachment::~TFbAttachment()
{
    Detach();
}

bool TFbAttachment::Holds(const ISC_STATUS* status, ISC_STATUS code)
{
    // An isc_arg_cstring entry carries a length and a pointer, so it takes three slots; every
    // other entry takes two.
    for (const ISC_STATUS* p = status; p[0] != isc_arg_end;) {
        if (p[0] == isc_arg_gds && p[1] == code)
            return true;
        p += p[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

void TFbAttachment::Attach(const TDbConnectSettings& settings, const TDbTextCodec& codec)
{
    // Reattaching first rolls back the old attachment's transactions and drops its handle.
    Detach();
    FCodec = codec;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    // The file name, alias, user name and password go in UTF-8 and say so, as the Windows client
    // converted them from its code page before they reached the server.
    dpb.append(char(isc_dpb_utf8_filename));
    // The flag carries a zero length: it has no value of its own.
    dpb.append(char(0));
    AddDpbText(dpb, char(isc_dpb_user_name), settings.User.toUtf8());
    AddDpbText(dpb, char(isc_dpb_password), settings.Password.toUtf8());
    AddDpbText(dpb, char(isc_dpb_lc_ctype), codec.Name().toLatin1());
    // Item, length 1, then the dialect value.
    dpb.append(char(isc_dpb_sql_dialect));
    dpb.append(char(1));
    dpb.append(char(SQL_DIALECT_V6));
    QString target;
    // With a host, "db1", port 3050 and "/data/x.fdb" give "db1/3050:/data/x.fdb"; without a host
    // the bare path goes to the embedded engine.
    if (!settings.Host.isEmpty())
        target = settings.Host + (settings.Port > 0 ? QStringLiteral("/%1").arg(settings.Port) : QString()) + u':';
    target += settings.Database;
    const QByteArray name = target.toUtf8();
    ISC_STATUS_ARRAY status;
    if (isc_attach_database(status, short(name.size()), name.constData(), &FDb, short(dpb.size()), dpb.constData())) {
        // With FDb at 0, Fail never takes the lost-link branch, so a refused attach always raises
        // the engine's own message.
        FDb = 0;
        Fail(status, QStringLiteral("Cannot connect to the database"));
    }
    FLost = false;
    UseLegacyTypes();
}

void TFbAttachment::UseLegacyTypes()
{
    // Servers from Firebird 4 on (on-disk structure 13 and later) have types this program's
    // reader does not know: INT128 (also the result of SUM over a NUMERIC(18,x)), DECFLOAT and
    // the time zone types. They are asked to hand them over in the types of Firebird 3.
    const char items[] = {isc_info_ods_version};
    char info[32] = {};
    ISC_STATUS_ARRAY status;
    // The reply holds the item, a two-byte length and the value, all in the client's little-endian
    // order. A failed query leaves the types as the server gives them.
    if (isc_database_info(status, &FDb, sizeof items, items, sizeof info, info) || info[0] != isc_info_ods_version)
        return;
    const short length = short(isc_vax_integer(info + 1, 2));
    if (length <= 0 || length > 4 || isc_vax_integer(info + 3, length) < 13)
        return;
    // The SET BIND statements run in a transaction of the default block, read committed and no
    // wait. If one fails, the transaction's destructor rolls it back and the exception leaves
    // Attach with the attachment still attached.
    TFbTransaction tx(*this);
    tx.Start(FbTransactionBlock(TADTxOptions(), FCodec));
    for (const char* sql : {"SET BIND OF INT128 TO LEGACY", "SET BIND OF DECFLOAT TO LEGACY",
                            "SET BIND OF TIME ZONE TO LEGACY"})
        tx.ExecuteImmediate(QByteArray(sql));
    tx.Commit();
}

void TFbAttachment::Detach()
{
    ISC_STATUS_ARRAY status;
    // Errors are ignored so that Detach never raises. The transactions stay registered, with their
    // handles zeroed so they read as not Active, and Ended still tells the cache of their metadata
    // changes.
    for (TFbTransaction* tx : FTransactions) {
        if (tx->FTr)
            isc_rollback_transaction(status, &tx->FTr);
        tx->FTr = 0;
        tx->Ended();
    }
    if (FDb)
        isc_detach_database(status, &FDb);
    FDb = 0;
    FLost = false;
}

void TFbAttachment::Fail(const ISC_STATUS* status, const QString& fallback)
{
    // Only a live attachment can be marked lost; FLost then makes Alive false until the next
    // Attach or Detach.
    if (Failed(status) && LinkGone(status) && FDb) {
        FLost = true;
        throw EDatabaseError(ConnectionLostText());
    }
    QString text = FirebirdStatusText(status, FCodec).trimmed();
    if (text.isEmpty())
        text = fallback;
    // A status with no failure, or an SQLCODE of -1, is passed on as 0.
    const ISC_LONG sqlcode = Failed(status) ? isc_sqlcode(status) : -1;
    throw EADDBEngineException(text, sqlcode == -1 ? 0 : int(sqlcode), QString());
}

// --- TFbTransaction ---

TFbTransaction::TFbTransaction(TFbAttachment& attachment) : FAttachment(attachment)
{
    // Registration lets Detach reach the transaction; the attachment must outlive it, since the
    // destructor removes it again.
    FAttachment.FTransactions.push_back(this);
}

TFbTransaction::~TFbTransaction()
{
    ISC_STATUS_ARRAY status;
    if (FTr)
        isc_rollback_transaction(status, &FTr);
    Ended();
    std::vector<TFbTransaction*>& list = FAttachment.FTransactions;
    // Removal keeps Detach from touching a destroyed transaction.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TFbTransaction::Start(const QByteArray& tpb)
{
    ISC_STATUS_ARRAY status;
    if (isc_start_transaction(status, &FTr, 1, FAttachment.Db(), unsigned(tpb.size()), tpb.constData())) {
        // A refused start leaves the transaction not Active.
        FTr = 0;
        FAttachment.Fail(status, QStringLiteral("Cannot start a transaction"));
    }
}

void TFbTransaction::Commit()
{
    End(isc_commit_transaction);
}

void TFbTransaction::CommitRetaining()
{
    End(isc_commit_retaining);
}

void TFbTransaction::Ended()
{
    if (!FChangesMetadata)
        return;
    FChangesMetadata = false;
    TFbStatementCache::MetadataChanged();
}

void TFbTransaction::End(ISC_STATUS (*commit)(ISC_STATUS*, isc_tr_handle*))
{
    // Ending when no transaction is open does nothing, and Ended is not called.
    if (!FTr)
        return;
    // Whether it commits or fails, the transaction's work is over when this returns.
    TEnding ending{*this};
    ISC_STATUS_ARRAY status;
    ISC_STATUS rc = commit(status, &FTr);
    // The engine refuses to commit a change of a table, view or procedure that a statement kept
    // prepared still uses (this program's own, or those of its other connections); they are let
    // go and the commit, which left the transaction open, is tried again.
    if (rc && FTr && TFbAttachment::Holds(status, isc_obj_in_use) && FAttachment.Alive()) {
        TFbStatementCache::MetadataChanged();
        rc = commit(status, &FTr);
    }
    if (rc) {
        // A separate status array keeps the commit's failure intact for Fail's message.
        ISC_STATUS_ARRAY ignored;
        if (FTr)
            isc_rollback_transaction(ignored, &FTr);
        FTr = 0;
        FAttachment.Fail(status, QStringLiteral("Cannot commit the transaction"));
    }
}

void TFbTransaction::RollbackRetaining()
{
    if (!FTr)
        return;
    TEnding ending{*this};
    ISC_STATUS_ARRAY status;
    // After a failed retaining rollback, a full rollback makes sure nothing stays open before the
    // failure is raised.
    if (isc_rollback_retaining(status, &FTr)) {
        ISC_STATUS_ARRAY ignored;
        isc_rollback_transaction(ignored, &FTr);
        FTr = 0;
        FAttachment.Fail(status, QStringLiteral("Cannot roll back the transaction"));
    }
}

void TFbTransaction::Rollback()
{
    if (!FTr)
        return;
    TEnding ending{*this};
    ISC_STATUS_ARRAY status;
    if (isc_rollback_transaction(status, &FTr)) {
        FTr = 0;
        FAttachment.Fail(status, QStringLiteral("Cannot roll back the transaction"));
    }
}

void TFbTransaction::ExecuteImmediate(const QByteArray& sql)
{
    ISC_STATUS_ARRAY status;
    // A length of 0 makes the client read sql up to its terminating zero, which QByteArray's data
    // provides. There is no XSQLDA, so the statement can neither take parameters nor return rows.
    if (isc_dsql_execute_immediate(status, FAttachment.Db(), &FTr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
        FAttachment.Fail(status, QStringLiteral("The statement failed"));
}

}  // namespace vt::db
