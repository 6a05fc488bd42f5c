#include "platform/db/firstvalue.h"

#include "platform/db/dataset_p.h"
#include "platform/db/dbcell_p.h"
#include "platform/db/fields.h"

#include <exception>
#include <memory>
#include <vector>

namespace vt::db {

namespace {

// Makes the fields an opened query would make of the columns and takes every value through them
// as its fetch would keep it; keeps the first row's first stored value. A failure ends the
// reading, as it ends a query's fetch, and is raised once the statement has ended.
class TFirstValueSink final : public TGuardedRowSink {
public:
    // Opened as a query opens: a statement that gives no rows is refused before it runs.
    bool WantsResultSet() const override { return true; }
    bool Columns(const QList<TDbColumn>& columns) override
    {
        return Guard([&] {
            const QStringList names = UniqueColumnNames(columns);
            FFields.reserve(size_t(columns.size()));
            for (int i = 0; i < columns.size(); ++i)
                FFields.push_back(ColumnFieldDef(names[i], columns[i]).MakeField());
        });
    }

    bool Row(const QVariant* values, int count) override
    {
        return Guard([&] {
            const int n = std::min(count, int(FFields.size()));
            for (int c = 0; c < n; ++c) {
                // NULL leaves a record's value null.
                if (values[c].typeId() == QMetaType::UnknownType)
                    continue;
                QVariant stored = FFields[size_t(c)]->ToStored(values[c]);
                if (c == 0 && !FRead) {
                    // A record keeps a stored value that tells itself null as null.
                    if (!stored.isNull())
                        FFirst = std::move(stored);
                }
            }
            FRead = true;
        });
    }

    TFirstValue Finish()
    {
        RethrowFailure();
        TFirstValue result;
        result.HasField = !FFields.empty();
        if (result.HasField)
            result.Value = FFields.front()->ToVariant(FFirst);
        return result;
    }

private:
    std::vector<std::unique_ptr<TField>> FFields;
    QVariant FFirst;
    bool FRead = false;
};

// Takes rows in either form and keeps nothing.
class TDropSink final : public IDbRowSink, public IDbCellSink {
public:
    bool Columns(const QList<TDbColumn>&) override { return true; }
    bool Row(const QVariant*, int) override { return true; }
    bool RowCells(const TDbCell*, int) override { return true; }
};

}  // namespace

TFirstValue OpenFirstValue(IDbExecutor& executor, const QString& sql, const QList<TDbParamValue>& params)
{
    TFirstValueSink sink;
    executor.Execute(sql, params, &sink);
    return sink.Finish();
}

void ExecReadingRows(IDbExecutor& executor, const QString& sql, const QList<TDbParamValue>& params)
{
    TDropSink sink;
    executor.Execute(sql, params, &sink);
}

}  // namespace vt::db
