#include "platform/db/customquery.h"

#include "platform/db/dbcell_p.h"
#include "platform/db/sqlscan.h"
#include "platform/db/sqltext.h"

#include <utility>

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
    // The same text given again keeps its statements.
    if (!FRunText.isNull() && FSQL.Text() != FRunText) {
        FRunText = QString();
        ReleaseStatements();
    }
    SyncParamNames();
}

void TCustomQuery::Unprepare()
{
    FPrepared = false;
    FRunText = QString();
    ReleaseStatements();
}

TSqlQuoting TCustomQuery::ParamQuoting() const
{
    return TSqlQuoting::Firebird;
}

void TCustomQuery::SyncParamNames()
{
    FParamQuoting = ParamQuoting();
    FParams.SyncNames(BindParamNames(FSQL.Text(), FParamQuoting));
}

void TCustomQuery::ParamQuotingChanged()
{
    if (ParamQuoting() != FParamQuoting)
        SyncParamNames();
}

void TCustomQuery::Prepare()
{
    CheckRunnable();
    FPrepared = true;
}

TDbResult TCustomQuery::Run(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink)
{
    try {
        CheckRunnable();
        FRunText = sql;
        return RunStatement(sql, params, sink);
    } catch (EDatabaseError& e) {
        StatementFailed(e);
        throw;
    }
}

namespace {

// Passes the rows on and counts them, or with no target reads them and keeps none.
class TCountingSink final : public IDbRowSink, public IDbCellSink {
public:
    TCountingSink(IDbRowSink* target, bool opens)
        : FTarget(target), FCellTarget(dynamic_cast<IDbCellSink*>(target)), FOpens(opens)
    {
    }
    bool WantsResultSet() const override { return FOpens; }
    bool Columns(const QList<TDbColumn>& columns) override
    {
        return !FTarget || FTarget->Columns(columns);
    }
    bool Row(const QVariant* values, int count) override
    {
        ++Rows;
        return !FTarget || FTarget->Row(values, count);
    }
    bool RowCells(const TDbCell* cells, int count) override
    {
        ++Rows;
        return !FTarget || SendCells(*FTarget, FCellTarget, cells, count, FValues);
    }
    qint64 Rows = 0;

private:
    IDbRowSink* FTarget;
    IDbCellSink* FCellTarget;
    bool FOpens;
    std::vector<QVariant> FValues;
};

}  // namespace

void TCustomQuery::FetchRows(IDbRowSink& sink)
{
    TCountingSink counting(&sink, true);
    ParamQuotingChanged();
    const TDbResult result = Run(FSQL.Text(), FParams.ToDbParamValues(), &counting);
    FRowsAffected = result.HasRows() ? counting.Rows : result.RowsAffected;
}

void TCustomQuery::ExecSQL()
{
    // A failed run must not leave the count of an earlier one.
    FRowsAffected = -1;
    DoBeforeExecute();
    // A select's rows are read to the end (a selectable procedure does its work as they are
    // read) and dropped as they come.
    TCountingSink drop(nullptr, false);
    ParamQuotingChanged();
    const TDbResult result = Run(FSQL.Text(), FParams.ToDbParamValues(), &drop);
    FRowsAffected = result.RowsAffected;
    DoAfterExecute();
}

}  // namespace vt::db
