#include "platform/db/customquery.h"

#include "platform/db/sqltext.h"

namespace vt::db {

TCustomQuery::TCustomQuery(QObject* parent) : TDataSet(parent)
{
    FSQL.OnChange = [this](TStringList*) { SqlChanged(); };
}

TCustomQuery::~TCustomQuery()
{
    FSQL.OnChange = nullptr;
}

void TCustomQuery::SqlChanged()
{
    if (Active())
        Close();
    FPrepared = false;
    FParams.SyncNames(BindParamNames(FSQL.Text()));
}

void TCustomQuery::Prepare()
{
    CheckRunnable();
    FPrepared = true;
}

TDbResult TCustomQuery::Run(const QString& sql, const QList<TDbParamValue>& params)
{
    try {
        CheckRunnable();
        return RunStatement(sql, params);
    } catch (EDatabaseError& e) {
        StatementFailed(e);
        throw;
    }
}

TDbResult TCustomQuery::InternalFetch()
{
    TDbResult result = Run(FSQL.Text(), FParams.ToDbParamValues());
    FRowsAffected = result.HasRows() ? result.Rows.size() : result.RowsAffected;
    OrderFetched(result);
    return result;
}

void TCustomQuery::ExecSQL()
{
    // A failed run must not leave the count of an earlier one.
    FRowsAffected = -1;
    DoBeforeExecute();
    const TDbResult result = Run(FSQL.Text(), FParams.ToDbParamValues());
    FRowsAffected = result.RowsAffected;
    DoAfterExecute();
}

}  // namespace vt::db
