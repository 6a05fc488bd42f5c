#include "tests/support/fbclientpeer.h"

#include "tests/support/clocalescope.h"
#include "tests/support/firebirddb.h"

#include <QFile>

#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace vt::test {

namespace {

QByteArray StatusBytes(const ISC_STATUS* status)
{
    QByteArray text;
    char buf[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty())
            text += " - ";
        text += buf;
    }
    return text.isEmpty() ? QByteArray("failed") : text;
}

struct SqldaFree {
    void operator()(XSQLDA* p) const { std::free(p); }
};
using Sqlda = std::unique_ptr<XSQLDA, SqldaFree>;

Sqlda NewSqlda(int n)
{
    n = std::max(1, n);
    Sqlda da(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return da;
}

// One statement in a transaction of its own, its "?" bound to texts.
class Statement {
public:
    Statement(isc_db_handle* db) : FDb(db) {}
    ~Statement()
    {
        ISC_STATUS_ARRAY ignored;
        if (FStmt)
            isc_dsql_free_statement(ignored, &FStmt, DSQL_drop);
        if (FTr)
            isc_rollback_transaction(ignored, &FTr);
    }

    // Starts, prepares sql and binds params; the engine's message when it fails.
    QByteArray Prepare(const QByteArray& sql, const QList<QByteArray>& params, XSQLDA* out)
    {
        ISC_STATUS_ARRAY status;
        if (isc_start_transaction(status, &FTr, 1, FDb, 0, nullptr)
            || isc_dsql_allocate_statement(status, FDb, &FStmt)
            || isc_dsql_prepare(status, &FTr, &FStmt, 0, sql.constData(), SQL_DIALECT_V6, out))
            return StatusBytes(status);
        FIn = NewSqlda(int(params.size()));
        if (isc_dsql_describe_bind(status, &FStmt, SQLDA_VERSION1, FIn.get()))
            return StatusBytes(status);
        if (FIn->sqld != params.size())
            return "the statement has " + QByteArray::number(FIn->sqld) + " parameters";
        FData.resize(size_t(params.size()));
        FNulls.assign(size_t(params.size()), 0);
        for (int i = 0; i < FIn->sqld; ++i) {
            XSQLVAR& v = FIn->sqlvar[i];
            const short length = short(params[i].size());
            QByteArray& d = FData[size_t(i)];
            d = QByteArray(reinterpret_cast<const char*>(&length), sizeof length) + params[i];
            // Text of the place's described character set (the attachment's), as a client binds
            // it; at a place of another type, text for the server to convert.
            const int type = v.sqltype & ~1;
            if (type != SQL_TEXT && type != SQL_VARYING)
                v.sqlsubtype = 0;
            v.sqltype = SQL_VARYING | 1;
            v.sqlscale = 0;
            v.sqllen = length;
            v.sqldata = d.data();
            v.sqlind = &FNulls[size_t(i)];
        }
        return QByteArray();
    }

    // Runs it; the engine's message when it fails.
    QByteArray Execute()
    {
        ISC_STATUS_ARRAY status;
        if (isc_dsql_execute(status, &FTr, &FStmt, SQLDA_VERSION1, FIn->sqld > 0 ? FIn.get() : nullptr))
            return StatusBytes(status);
        return QByteArray();
    }

    QByteArray Commit()
    {
        ISC_STATUS_ARRAY status;
        if (isc_commit_transaction(status, &FTr))
            return StatusBytes(status);
        return QByteArray();
    }

    isc_tr_handle* Tr() { return &FTr; }
    isc_stmt_handle* Stmt() { return &FStmt; }

private:
    isc_db_handle* FDb;
    isc_tr_handle FTr = 0;
    isc_stmt_handle FStmt = 0;
    Sqlda FIn;
    std::vector<QByteArray> FData;
    std::vector<short> FNulls;
};

}  // namespace

struct FbClientPeer::TState {
    isc_db_handle Db = 0;
};

FbClientPeer::FbClientPeer(const QString& path, const QByteArray& lcCtype) : FState(std::make_unique<TState>())
{
    UseTestFirebirdLock();
    CLocaleScope c;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const auto add = [&](char item, const QByteArray& value) {
        dpb.append(item);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    add(char(isc_dpb_user_name), kFirebirdUser);
    add(char(isc_dpb_password), kFirebirdPassword);
    add(char(isc_dpb_lc_ctype), lcCtype);
    const QByteArray name = QFile::encodeName(path);
    ISC_STATUS_ARRAY status;
    if (isc_attach_database(status, short(name.size()), name.constData(), &FState->Db, short(dpb.size()),
                            dpb.constData())) {
        FState->Db = 0;
        FError = QString::fromLatin1(StatusBytes(status));
    }
}

FbClientPeer::~FbClientPeer()
{
    CLocaleScope c;
    ISC_STATUS_ARRAY status;
    if (FState->Db)
        isc_detach_database(status, &FState->Db);
}

QByteArray FbClientPeer::Exec(const QByteArray& sql, const QList<QByteArray>& params)
{
    if (!FState->Db)
        return "not attached";
    CLocaleScope c;
    Statement statement(&FState->Db);
    QByteArray error = statement.Prepare(sql, params, nullptr);
    if (error.isEmpty())
        error = statement.Execute();
    if (error.isEmpty())
        error = statement.Commit();
    return error;
}

QByteArray FbClientPeer::Bytes(const QByteArray& select, const QList<QByteArray>& params, QByteArray* error)
{
    QByteArray failure;
    QByteArray result;
    if (!FState->Db) {
        if (error)
            *error = "not attached";
        return result;
    }
    CLocaleScope c;
    Statement statement(&FState->Db);
    Sqlda out = NewSqlda(1);
    std::vector<char> buffer;
    short null = 0;
    failure = statement.Prepare(select, params, out.get());
    if (failure.isEmpty()) {
        XSQLVAR& v = out->sqlvar[0];
        buffer.assign(size_t(v.sqllen) + sizeof(short) + 8, '\0');
        v.sqldata = buffer.data();
        v.sqlind = &null;
        v.sqltype = short(v.sqltype | 1);
        ISC_STATUS_ARRAY status;
        failure = statement.Execute();
        const ISC_STATUS rc = failure.isEmpty() ? isc_dsql_fetch(status, statement.Stmt(), SQLDA_VERSION1, out.get()) : 0;
        const int type = v.sqltype & ~1;
        if (!failure.isEmpty()) {
        } else if (rc == 100) {
            failure = "no row";
        } else if (rc) {
            failure = StatusBytes(status);
        } else if (null) {
            result = QByteArray();
        } else if (type == SQL_VARYING) {
            short length = 0;
            std::memcpy(&length, buffer.data(), sizeof length);
            result = QByteArray(buffer.data() + sizeof length, length);
        } else if (type == SQL_TEXT) {
            result = QByteArray(buffer.data(), v.sqllen);
            while (result.endsWith(' '))
                result.chop(1);
        } else if ((type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && v.sqlscale == 0) {
            qint64 n = 0;
            if (type == SQL_SHORT) {
                ISC_SHORT s;
                std::memcpy(&s, buffer.data(), sizeof s);
                n = s;
            } else if (type == SQL_LONG) {
                ISC_LONG l;
                std::memcpy(&l, buffer.data(), sizeof l);
                n = l;
            } else {
                std::memcpy(&n, buffer.data(), sizeof n);
            }
            result = QByteArray::number(n);
        } else if (type == SQL_BLOB) {
            ISC_QUAD id;
            std::memcpy(&id, buffer.data(), sizeof id);
            isc_blob_handle blob = 0;
            if (isc_open_blob2(status, &FState->Db, statement.Tr(), &blob, &id, 0, nullptr)) {
                failure = StatusBytes(status);
            } else {
                result = QByteArray("");
                char chunk[8192];
                for (;;) {
                    unsigned short got = 0;
                    const ISC_STATUS r = isc_get_segment(status, &blob, &got, sizeof chunk, chunk);
                    if (r != 0 && r != isc_segment)
                        break;
                    result.append(chunk, got);
                }
                isc_close_blob(status, &blob);
            }
        } else {
            failure = "the peer reads text, integers and blobs";
        }
    }
    if (error)
        *error = failure;
    return result;
}

}  // namespace vt::test
