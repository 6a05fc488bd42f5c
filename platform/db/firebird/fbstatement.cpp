#include "platform/db/firebird/fbstatement_p.h"

#include "platform/db/firebird/fbattachment_p.h"

#include "platform/db/dberror.h"
#include "platform/db/sqlscan.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vt::db {

TFbSqlda NewFbSqlda(int n)
{
    n = std::max(1, n);
    TFbSqlda da(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
    if (!da)
        throw std::bad_alloc();
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return da;
}

namespace {

std::atomic<qint64> gPrepares{0};

// The first character of sql outside its comments that codec's set has no byte for (empty when
// there is none). Nothing reads a comment: its characters the set lacks go as "?", as the Windows
// client sent them.
QString MissingOutsideComments(const QString& sql, const TDbTextCodec& codec)
{
    QString missing;
    if (codec.IsUtf8())
        return missing;
    ScanSqlSegments(QStringView(sql), TSqlQuoting::Firebird, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        if (kind != TSqlSegmentKind::Comment)
            missing = codec.Missing(sql.mid(from, to - from));
        return missing.isEmpty();
    });
    return missing;
}

// The statement type of a prepared statement; -1 when the call fails (status tells why).
int StatementTypeOf(isc_stmt_handle* stmt, ISC_STATUS* status)
{
    char item = isc_info_sql_stmt_type;
    char info[16] = {};
    if (isc_dsql_sql_info(status, stmt, 1, &item, sizeof info, info))
        return -1;
    if (info[0] != isc_info_sql_stmt_type)
        return fstUnknown;
    const short len = short(isc_vax_integer(info + 1, 2));
    return int(isc_vax_integer(info + 3, len));
}

// The statement type and the parameters' description (as isc_dsql_describe_bind gives them: type
// with its null flag, subtype, scale, length in bytes, and the names cut to the 32 bytes of their
// fields), asked of a prepared statement in one information call with a small buffer of its own.
// The client library's describe_bind has the engine clear a 64 KB buffer at every call, which
// costs a statement prepared per run (a helper's one-value call) a fifth of its prepare. False
// when the answer does not fit or reads otherwise than expected; the caller then asks the usual
// way.
bool DescribeTypeAndInput(isc_stmt_handle* stmt, int& type, TFbSqlda& input)
{
    static const char items[] = {isc_info_sql_stmt_type, isc_info_sql_bind,      isc_info_sql_describe_vars,
                                 isc_info_sql_sqlda_seq, isc_info_sql_type,      isc_info_sql_sub_type,
                                 isc_info_sql_scale,     isc_info_sql_length,    isc_info_sql_field,
                                 isc_info_sql_relation,  isc_info_sql_owner,     isc_info_sql_alias,
                                 isc_info_sql_describe_end};
    char info[4096];
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, stmt, short(sizeof items), items, short(sizeof info), info))
        return false;
    const char* p = info;
    const char* const end = info + sizeof info;
    // One item: its code, a two-byte length and a value of that length.
    const auto value = [&](char expected, int& out) {
        if (p + 3 > end || *p != expected)
            return false;
        const short length = short(isc_vax_integer(p + 1, 2));
        if (length < 0 || length > 4 || p + 3 + length > end)
            return false;
        out = int(isc_vax_integer(p + 3, length));
        p += 3 + length;
        return true;
    };
    // A name item, kept as the describe keeps it: at most the 32 bytes of its field.
    const auto name = [&](char expected, char* out, short& outLength) {
        if (p + 3 > end || *p != expected)
            return false;
        const short length = short(isc_vax_integer(p + 1, 2));
        if (length < 0 || p + 3 + length > end)
            return false;
        outLength = short(std::min<int>(length, 32));
        std::memcpy(out, p + 3, size_t(outLength));
        p += 3 + length;
        return true;
    };
    int count = 0;
    if (!value(isc_info_sql_stmt_type, type) || p >= end || *p++ != isc_info_sql_bind ||
        !value(isc_info_sql_describe_vars, count) || count < 0)
        return false;
    TFbSqlda described = NewFbSqlda(std::max(count, 1));
    described->sqld = short(count);
    for (int i = 0; i < count; ++i) {
        int seq = 0, sqltype = 0, subtype = 0, scale = 0, length = 0;
        if (!value(isc_info_sql_sqlda_seq, seq) || seq != i + 1 || !value(isc_info_sql_type, sqltype) ||
            !value(isc_info_sql_sub_type, subtype) || !value(isc_info_sql_scale, scale) ||
            !value(isc_info_sql_length, length))
            return false;
        XSQLVAR& v = described->sqlvar[i];
        if (!name(isc_info_sql_field, v.sqlname, v.sqlname_length) ||
            !name(isc_info_sql_relation, v.relname, v.relname_length) ||
            !name(isc_info_sql_owner, v.ownname, v.ownname_length) ||
            !name(isc_info_sql_alias, v.aliasname, v.aliasname_length) || p >= end ||
            *p++ != isc_info_sql_describe_end)
            return false;
        v.sqltype = short(sqltype);
        v.sqlsubtype = short(subtype);
        v.sqlscale = short(scale);
        v.sqllen = short(length);
    }
    if (p >= end || *p != isc_info_end)
        return false;
    input = std::move(described);
    return true;
}

}  // namespace

qint64 TFbStatement::PrepareCount()
{
    return gPrepares.load(std::memory_order_relaxed);
}

TFbStatement::TFbStatement(TFbAttachment& attachment) : FAttachment(attachment) {}

TFbStatement::~TFbStatement()
{
    if (FStmt) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &FStmt, DSQL_drop);
    }
}

void TFbStatement::Prepare(TFbTransaction& tx, const QString& sql)
{
    gPrepares.fetch_add(1, std::memory_order_relaxed);
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, FAttachment.Db(), &FStmt)) {
        FStmt = 0;
        FAttachment.Fail(status, QStringLiteral("Could not allocate statement"));
    }
    // The statement goes in the attachment's set, its literals with it, as the Windows program's
    // client sent it; a character the set has no byte for is refused rather than sent as another,
    // but in a comment, where it goes as "?".
    const TDbTextCodec& codec = FAttachment.Codec();
    const QString missing = MissingOutsideComments(sql, codec);
    if (!missing.isEmpty())
        throw EDatabaseError(QStringLiteral("The statement holds a character that the connection's character set %1 "
                                            "cannot hold: \"%2\"")
                                 .arg(codec.Name(), missing));
    const QByteArray text = codec.Encode(sql);
    FOutput = NewFbSqlda(16);
    if (isc_dsql_prepare(status, tx.Handle(), &FStmt, 0, text.constData(), SQL_DIALECT_V6, FOutput.get()))
        FAttachment.Fail(status, QStringLiteral("The statement failed"));
    if (FOutput->sqld > FOutput->sqln) {
        FOutput = NewFbSqlda(FOutput->sqld);
        if (isc_dsql_describe(status, &FStmt, SQLDA_VERSION1, FOutput.get()))
            FAttachment.Fail(status, QStringLiteral("Could not describe statement"));
    }
    int type = fstUnknown;
    if (!DescribeTypeAndInput(&FStmt, type, FInput)) {
        FInput = NewFbSqlda(16);
        if (isc_dsql_describe_bind(status, &FStmt, SQLDA_VERSION1, FInput.get()))
            FAttachment.Fail(status, QStringLiteral("Could not describe input statement"));
        if (FInput->sqld > FInput->sqln) {
            FInput = NewFbSqlda(FInput->sqld);
            if (isc_dsql_describe_bind(status, &FStmt, SQLDA_VERSION1, FInput.get()))
                FAttachment.Fail(status, QStringLiteral("Could not describe input statement"));
        }
        type = StatementTypeOf(&FStmt, status);
        if (type < 0)
            FAttachment.Fail(status, QStringLiteral("Could not get query info"));
    }
    FType = TFirebirdStatementType(type);

    FInputShape.resize(size_t(FInput->sqld));
    for (int i = 0; i < FInput->sqld; ++i) {
        const XSQLVAR& v = FInput->sqlvar[i];
        FInputShape[size_t(i)] = {v.sqltype, v.sqlscale, v.sqlsubtype, v.sqllen};
    }
}

void TFbStatement::ResetInput()
{
    for (int i = 0; i < FInput->sqld; ++i) {
        XSQLVAR& v = FInput->sqlvar[i];
        const TInputShape& shape = FInputShape[size_t(i)];
        v.sqltype = shape.Type;
        v.sqlscale = shape.Scale;
        v.sqlsubtype = shape.SubType;
        v.sqllen = shape.Length;
    }
}

bool TFbStatement::Execute(TFbTransaction& tx, ISC_STATUS* status)
{
    XSQLDA* in = FInput->sqld > 0 ? FInput.get() : nullptr;
    ISC_STATUS rc = 0;
    if (FType == fstExecProcedure && FOutput->sqld > 0)
        rc = isc_dsql_execute2(status, tx.Handle(), &FStmt, SQLDA_VERSION1, in, FOutput.get());
    else
        rc = isc_dsql_execute(status, tx.Handle(), &FStmt, SQLDA_VERSION1, in);
    FCursorOpen = rc == 0 && (FType == fstSelect || FType == fstSelectForUpdate);
    return rc == 0;
}

bool TFbStatement::Fetch()
{
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &FStmt, SQLDA_VERSION1, FOutput.get());
    if (rc == 100)
        return false;
    if (rc || TFbAttachment::Failed(status))
        FAttachment.Fail(status, QStringLiteral("Could not fetch next item"));
    return true;
}

void TFbStatement::CloseCursor()
{
    if (!FCursorOpen)
        return;
    FCursorOpen = false;
    ISC_STATUS_ARRAY status;
    isc_dsql_free_statement(status, &FStmt, DSQL_close);
}

qint64 TFbStatement::RowsAffected()
{
    char item = isc_info_sql_records;
    char info[64] = {};
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &FStmt, 1, &item, sizeof info, info) || info[0] != isc_info_sql_records)
        return -1;
    // The statement's own rows of each kind, summed: an UPDATE OR INSERT or a MERGE is told as
    // one kind and changes rows of two (what triggers change is not counted here).
    switch (FType) {
    case fstInsert: case fstUpdate: case fstDelete: case fstExecProcedure:
        break;
    default:
        return -1;
    }
    qint64 result = -1;
    const char* end = info + sizeof info;
    for (const char* p = info + 3; p + 3 <= end && *p != isc_info_end;) {
        const char type = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        if (length < 0 || p + length > end)
            break;
        const qint64 value = isc_vax_integer(p, length);
        p += length;
        if (type == isc_info_req_insert_count || type == isc_info_req_update_count
            || type == isc_info_req_delete_count)
            result = (result < 0 ? 0 : result) + value;
    }
    return result;
}

}  // namespace vt::db
