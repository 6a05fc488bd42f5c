/*
 * Fills a table from another data set and empties or recreates it. LoadFromDataSet either rebuilds
 * this table's fields as copies of the source's data fields and reopens it (lmCopy) or requires it
 * open (lmAppend). It then pairs each own data field with the source field of the same name,
 * converts the first rows value by value, and hands them to LoadRows in one batch.
 */
#include "platform/db/memtable.h"

#include "platform/db/dbconsts.h"

#include <QList>
#include <QVariant>

namespace vt::db {

TMemTable::TMemTable(QObject* parent) : TDataSet(parent) {}

void TMemTable::CreateDataSet()
{
    Close();
    Open();
}

void TMemTable::EmptyTable()
{
    if (!Active())
        return;
    CheckBrowseMode();
    ClearRows();
}

int TMemTable::LoadFromDataSet(TDataSet& source, int recordCount, TLoadMode mode)
{
    // Loading a table into itself would strip the very fields being read, so nothing is taken and
    // 0 is returned.
    if (&source == this)
        return 0;
    if (source.Active())
        source.CheckBrowseMode();
    if (mode == lmCopy) {
        Close();
        while (FieldCount() > 0)
            RemoveField(Fields()[FieldCount() - 1]);
        FieldDefs().Clear();
        for (TField* from : source.Fields()) {
            if (from->FieldKind() != fkData)
                continue;
            std::unique_ptr<TField> copy = CreateField(from->FieldClass());
            copy->AssignProperties(*from);
            copy->SetFieldKind(fkData);
            copy->SetName(QString());
            AddField(std::move(copy));
        }
        Open();
    } else if (!Active()) {
        DatabaseError(QLatin1String(SDataSetClosed), this);
    } else {
        CheckBrowseMode();
    }
    if (!source.Active())
        return 0;

    // Each data field of this table takes the source field of its name, if there is one.
    QList<TField*> targets;
    QList<const TField*> sources;
    for (TField* to : Fields()) {
        if (to->FieldKind() != fkData)
            continue;
        targets.append(to);
        sources.append(source.FindField(to->FieldName()));
    }
    // A negative count takes every row and a larger one is capped: with 10 source rows, -1 or 25
    // give 10 and 3 gives 3.
    const int count = recordCount < 0 ? source.RowCount() : std::min(recordCount, source.RowCount());
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        TRowReader reader(source, r);
        QVariantList values(targets.size());
        for (int i = 0; i < targets.size(); ++i) {
            if (sources[i])
                values[i] = targets[i]->ToStored(sources[i]->AsDriverValue());
        }
        rows.append(values);
    }
    LoadRows(rows, mode == lmAppend);
    return count;
}

}  // namespace vt::db
