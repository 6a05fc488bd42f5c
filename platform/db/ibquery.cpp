/*
 * Runs a TCustomQuery's statements through one TIBSQL, whose database and transaction are the
 * query's: RunStatement hands it text and parameters, runs it into the sink or into its own rows,
 * and returns its result.
 */
#include "platform/db/ibquery.h"

#include "platform/rtl/sysutils.h"

namespace vt::db {

TIBQuery::TIBQuery(QObject* parent) : TCustomQuery(parent) {}

TIBQuery::~TIBQuery() = default;

void TIBQuery::SetDatabase(TIBDatabase* value)
{
    if (value == Database())
        return;
    Close();
    // A new database also unprepares; a new transaction, below, only closes.
    Unprepare();
    FStatement.SetDatabase(value);
}

void TIBQuery::SetTransaction(TIBTransaction* value)
{
    if (value == Transaction())
        return;
    Close();
    FStatement.SetTransaction(value);
}

TDbTextCodec TIBQuery::BinaryTextCodec() const
{
    return Database() ? TDbTextCodec(Database()->Params().Values(QStringLiteral("lc_ctype"))) : TDbTextCodec();
}

void TIBQuery::CheckRunnable()
{
    if (!Database())
        throw EIBClientError(QStringLiteral("Database not assigned"));
    if (!Transaction())
        throw EIBClientError(QStringLiteral("Transaction not assigned"));
    // The database is connected before the transaction starts, since starting needs a connected
    // database.
    if (!Database()->Connected())
        Database()->Open();
    if (!Transaction()->InTransaction())
        Transaction()->StartTransaction();
}

void TIBQuery::ReleaseStatements()
{
    FStatement.FreeHandle();
}

TDbResult TIBQuery::RunStatement(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink)
{
    FStatement.SQL().SetText(sql);
    for (const TDbParamValue& param : params) {
        TDbParamValue& target = FStatement.ParamByName(param.Name);
        target = param;
    }
    if (sink)
        FStatement.ExecQueryInto(*sink);
    else
        FStatement.ExecQuery();
    // The result is taken before Close, which empties it.
    TDbResult result = FStatement.Result();
    FStatement.Close();
    return result;
}

}  // namespace vt::db
