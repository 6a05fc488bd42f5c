#include "platform/db/firebird/fbattachment_p.h"

#include "platform/db/connection_p.h"
#include "platform/db/dberror.h"
#include "platform/db/firebird/firebird.h"

namespace vt::db {

namespace {

// The engine's words for a link that went away under the attachment.
bool LinkGone(const ISC_STATUS* status)
{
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

void AddDpbText(QByteArray& dpb, char item, QByteArray value)
{
    value.truncate(255);
    dpb.append(item);
    dpb.append(char(value.size()));
    dpb.append(value);
}

}  // namespace

TFbAttachment::~TFbAttachment()
{
    Detach();
}

void TFbAttachment::Attach(const TDbConnectSettings& settings, const TDbTextCodec& codec)
{
    Detach();
    FCodec = codec;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    AddDpbText(dpb, char(isc_dpb_user_name), settings.User.toLocal8Bit());
    AddDpbText(dpb, char(isc_dpb_password), settings.Password.toLocal8Bit());
    AddDpbText(dpb, char(isc_dpb_lc_ctype), codec.Name().toLatin1());
    dpb.append(char(isc_dpb_sql_dialect));
    dpb.append(char(1));
    dpb.append(char(SQL_DIALECT_V6));
    QString target;
    if (!settings.Host.isEmpty())
        target = settings.Host + (settings.Port > 0 ? QStringLiteral("/%1").arg(settings.Port) : QString()) + u':';
    target += settings.Database;
    const QByteArray name = target.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    if (isc_attach_database(status, short(name.size()), name.constData(), &FDb, short(dpb.size()), dpb.constData())) {
        FDb = 0;
        Fail(status, QStringLiteral("Cannot connect to the database"));
    }
    FLost = false;
}

void TFbAttachment::Detach()
{
    ISC_STATUS_ARRAY status;
    if (FTr && isc_rollback_transaction(status, &FTr))
        FTr = 0;
    if (FDb && isc_detach_database(status, &FDb))
        FDb = 0;
    FTr = 0;
    FDb = 0;
    FLost = false;
}

void TFbAttachment::Start()
{
    ISC_STATUS_ARRAY status;
    if (isc_start_transaction(status, &FTr, 1, &FDb, 0, nullptr)) {
        FTr = 0;
        Fail(status, QStringLiteral("Cannot start a transaction"));
    }
}

void TFbAttachment::Commit()
{
    if (!FTr)
        return;
    ISC_STATUS_ARRAY status;
    if (isc_commit_transaction(status, &FTr)) {
        ISC_STATUS_ARRAY ignored;
        if (FTr && isc_rollback_transaction(ignored, &FTr))
            FTr = 0;
        FTr = 0;
        Fail(status, QStringLiteral("Cannot commit the transaction"));
    }
}

void TFbAttachment::Rollback()
{
    if (!FTr)
        return;
    ISC_STATUS_ARRAY status;
    if (isc_rollback_transaction(status, &FTr)) {
        FTr = 0;
        Fail(status, QStringLiteral("Cannot roll back the transaction"));
    }
}

void TFbAttachment::Fail(const ISC_STATUS* status, const QString& fallback)
{
    if (Failed(status) && LinkGone(status) && FDb) {
        FLost = true;
        throw EDatabaseError(ConnectionLostText());
    }
    QString text = FirebirdStatusText(status, FCodec).trimmed();
    if (text.isEmpty())
        text = fallback;
    const ISC_LONG sqlcode = Failed(status) ? isc_sqlcode(status) : -1;
    throw EADDBEngineException(text, sqlcode == -1 ? 0 : int(sqlcode), QString());
}

void TFbAttachment::ExecuteImmediate(const QByteArray& sql)
{
    ISC_STATUS_ARRAY status;
    if (isc_dsql_execute_immediate(status, &FDb, &FTr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
        Fail(status, QStringLiteral("The statement failed"));
}

}  // namespace vt::db
