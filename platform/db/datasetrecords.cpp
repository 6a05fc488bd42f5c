// TDataSet: how the records are filled (open, refresh, LoadRows), kept, ordered and cached.
#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/dbcell_p.h"
#include "platform/db/dbconsts.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/fieldname_p.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <unordered_set>

namespace vt::db {

namespace {

// A class whose stored form is a TDateTime: the date and time fields, and the time stamp fields,
// which descend from TField in the class tree as Delphi's do and keep their values as a
// TDateTimeField does.
bool DateTimeClass(TFieldClass c)
{
    return ClassInheritsFrom(c, &TDateTimeField::ClassInfo) || ClassInheritsFrom(c, &TSQLTimeStampField::ClassInfo)
           || ClassInheritsFrom(c, &TSQLTimeStampOffsetField::ClassInfo);
}

// The form the store keeps a field's values in: its class's stored form.
TStoreKind StoreKindOf(const TField& field)
{
    const TFieldClass c = field.FieldClass();
    if (ClassInheritsFrom(c, &TStringField::ClassInfo) || ClassInheritsFrom(c, &TMemoField::ClassInfo))
        return skText;
    if (ClassInheritsFrom(c, &TIntegerField::ClassInfo) || ClassInheritsFrom(c, &TLargeintField::ClassInfo) ||
        ClassInheritsFrom(c, &TBCDField::ClassInfo))
        return skInt;
    if (ClassInheritsFrom(c, &TFloatField::ClassInfo) || DateTimeClass(c))
        return skDouble;
    if (ClassInheritsFrom(c, &TBooleanField::ClassInfo))
        return skBool;
    if (ClassInheritsFrom(c, &TBinaryField::ClassInfo) || ClassInheritsFrom(c, &TBlobField::ClassInfo))
        return skBytes;
    return skVariant;
}

// The TDateTime a date-time field keeps of Julian day at msecs milliseconds of the day, as its
// ToStored makes it of that day and time, straight from the calendar (a local QDateTime would ask
// the time zone for every value); false outside the years 1 to 9999.
bool StampToDateTime(qint64 julianDay, int msecs, TDateTime& result)
{
    TDateTime day = 0;
    if (msecs < 0 || msecs >= MSecsPerDay || !TryQDateToDateTime(QDate::fromJulianDay(julianDay), day))
        return false;
    TTimeStamp ts;
    ts.Date = int(day) + DateDelta;
    ts.Time = msecs;
    result = TimeStampToDateTime(ts);
    return true;
}

}  // namespace

// Fills a new set of records from a result as the driver reads it, after making the fields from
// its columns when the data set opens. A failure on the way ends the reading and is raised once
// the statement has ended: it is the data set's error, not the statement's.
class TDataSet::TFetch final : public TGuardedRowSink, public IDbCellSink {
public:
    TFetch(TDataSet& dataSet, bool makeFields) : FDataSet(dataSet), FMakeFields(makeFields) {}

    bool Columns(const QList<TDbColumn>& columns) override
    {
        return Guard([&] {
            if (FMakeFields) {
                TDbResult described;
                described.Columns = columns;
                FDataSet.InitFieldDefs(described);
                FDataSet.MakeDefaultFields();
                FDataSet.BindFields();
            }
            MapColumns(columns);
            FRecords = FDataSet.NewRecords();
        });
    }

    bool Row(const QVariant* values, int count) override
    {
        return Guard([&] {
            TRowStore& store = FRecords->Store;
            const quint32 slot = store.AddSlot();
            const int n = std::min(count, int(FTargets.size()));
            for (int c = 0; c < n; ++c) {
                const TTarget& target = FTargets[size_t(c)];
                if (target.Field)
                    StoreValue(store, slot, target, values[c]);
            }
        });
    }

    bool RowCells(const TDbCell* cells, int count) override
    {
        return Guard([&] {
            TRowStore& store = FRecords->Store;
            const quint32 slot = store.AddSlot();
            const int n = std::min(count, int(FTargets.size()));
            for (int c = 0; c < n; ++c) {
                const TTarget& target = FTargets[size_t(c)];
                if (!target.Field)
                    continue;
                const TDbCell& cell = cells[c];
                // The plain forms go in as StoreValue would store their values.
                switch (cell.Kind) {
                case TDbCell::ckNull:
                    continue;
                case TDbCell::ckText:
                    if (target.Text) {
                        store.SetText(slot, target.Index, cell.Text);
                        continue;
                    }
                    break;
                case TDbCell::ckUtf8:
                    if (target.Text) {
                        store.SetTextUtf8(slot, target.Index, cell.Utf8, cell.Utf8Bytes, cell.Utf8Form);
                        continue;
                    }
                    break;
                case TDbCell::ckInt:
                    if (target.Integer) {
                        store.SetInt(slot, target.Index, cell.Int);
                        continue;
                    }
                    break;
                case TDbCell::ckFloat: {
                    Currency currency;
                    if (target.Bcd && TryFloatToCurr(cell.Float, currency)) {
                        store.SetInt(slot, target.Index, currency.Scaled());
                        continue;
                    }
                    break;
                }
                case TDbCell::ckScaled: {
                    Currency currency;
                    if (target.Bcd && ScaledToCurrency(cell.Int, cell.Scale, currency)) {
                        store.SetInt(slot, target.Index, currency.Scaled());
                        continue;
                    }
                    break;
                }
                case TDbCell::ckDate: {
                    TDateTime day = 0;
                    if (target.Date && TryQDateToDateTime(QDate::fromJulianDay(cell.Int), day)) {
                        store.SetDouble(slot, target.Index, day);
                        continue;
                    }
                    break;
                }
                case TDbCell::ckStamp: {
                    TDateTime value = 0;
                    if (target.Date && StampToDateTime(cell.Int, target.DateOnly ? 0 : cell.Time, value)) {
                        store.SetDouble(slot, target.Index, value);
                        continue;
                    }
                    break;
                }
                case TDbCell::ckVariant:
                    StoreValue(store, slot, target, *cell.Value);
                    continue;
                }
                StoreValue(store, slot, target, cell.ToVariant());
            }
        });
    }

    // The records read; raises what failed on the way. A fetch without columns (no store) has
    // no records, and at open the fields come from what the data set defines.
    std::unique_ptr<TRecords> Finish()
    {
        RethrowFailure();
        if (!FRecords) {
            if (FMakeFields) {
                FDataSet.InitFieldDefs(TDbResult());
                FDataSet.MakeDefaultFields();
                FDataSet.BindFields();
            }
            FRecords = FDataSet.NewRecords();
        }
        return std::move(FRecords);
    }

private:
    // The data field a column feeds (none for a column no field shows).
    struct TTarget {
        const TField* Field = nullptr;
        int Index = -1;        // the field's column in the store
        bool Text = false;     // a text field kept as text
        bool Integer = false;  // an integer field kept as an integer
        bool Bcd = false;      // a BCD field kept as its Currency
        bool Date = false;     // a date or date-time field kept as a TDateTime
        bool DateOnly = false; // a date field, which keeps no time
    };

    // Keeps a value in a new record's cell.
    static void StoreValue(TRowStore& store, quint32 slot, const TTarget& target, const QVariant& value)
    {
        const int type = value.typeId();
        // NULL leaves the new record's value null, as ToStored would.
        if (type == QMetaType::UnknownType)
            return;
        const int index = target.Index;
        // The common values go in without ToStored, as it would store them: a text for a text
        // field, an integer for an integer field, a Currency or a double for a BCD field as its
        // Currency, a date for a date or date-time field as its day.
        Currency currency;
        TDateTime day = 0;
        if (target.Bcd && QVariantToCurrency(value, currency))
            store.SetInt(slot, index, currency.Scaled());
        else if (target.Text && type == QMetaType::QString)
            store.SetText(slot, index, *static_cast<const QString*>(value.constData()));
        else if (target.Integer && type == QMetaType::LongLong)
            store.SetInt(slot, index, *static_cast<const qlonglong*>(value.constData()));
        else if (target.Integer && type == QMetaType::Int)
            store.SetInt(slot, index, *static_cast<const int*>(value.constData()));
        else if (target.Bcd && type == QMetaType::Double &&
                 TryFloatToCurr(*static_cast<const double*>(value.constData()), currency))
            store.SetInt(slot, index, currency.Scaled());
        else if (target.Date && type == QMetaType::QDate &&
                 TryQDateToDateTime(*static_cast<const QDate*>(value.constData()), day))
            store.SetDouble(slot, index, day);
        else
            store.SetValue(slot, index, target.Field->ToStored(value));
    }

    void MapColumns(const QList<TDbColumn>& columns)
    {
        const QStringList names = UniqueColumnNames(columns);
        FTargets.assign(size_t(names.size()), TTarget());
        for (const auto& field : FDataSet.FFields.FList) {
            if (field->FDataIndex < 0)
                continue;
            const auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
                return SameFieldName(n, field->FieldName());
            });
            if (it == names.end())
                FDataSet.Error(QString::fromLatin1(SFieldNotFound).arg(field->FieldName()));
            TTarget& target = FTargets[size_t(it - names.begin())];
            target.Field = field.get();
            const TStoreKind kind = StoreKindOf(*field);
            target.Text = kind == skText && ClassInheritsFrom(field->FieldClass(), &TStringField::ClassInfo);
            target.Integer = kind == skInt && (ClassInheritsFrom(field->FieldClass(), &TIntegerField::ClassInfo) ||
                                               ClassInheritsFrom(field->FieldClass(), &TLargeintField::ClassInfo));
            target.Bcd = kind == skInt && ClassInheritsFrom(field->FieldClass(), &TBCDField::ClassInfo);
            target.Date = kind == skDouble && field->DataType() != ftTime && DateTimeClass(field->FieldClass());
            target.DateOnly = target.Date && field->DataType() == ftDate;
            target.Index = field->FDataIndex;
        }
    }

    TDataSet& FDataSet;
    bool FMakeFields;
    std::vector<TTarget> FTargets;
    std::unique_ptr<TRecords> FRecords;
};

// --- open and refresh ------------------------------------------------------------------------

void TDataSet::DoOpen(bool fetch)
{
    FState = dsOpening;
    FFetching = true;
    try {
        TFetch sink(*this, true);
        if (fetch)
            FetchRows(sink);
        SetRecords(sink.Finish());
        OrderFetched();
    } catch (...) {
        FFetching = false;
        SetRecords(nullptr);
        DestroyDefaultFields();
        UnbindFields();
        FState = dsInactive;
        throw;
    }
    FFetching = false;
    FCurrent = 0;
    FBof = true;
    FEof = FOrder.empty();
    FState = dsInactive;
    SetState(dsBrowse);
}

void TDataSet::Refresh()
{
    const TInUse inUse(InUseKey(this));
    CheckBrowseMode();
    if (UpdatesPending())
        Error(QLatin1String(SApplyUpdatesFirst));
    FireEvent(BeforeRefresh);
    CheckActive();
    if (RefreshFetches()) {
        // The same record afterwards: by its key when the fields name one, else by number.
        QList<TField*> keys;
        for (const auto& field : FFields.FList) {
            if (field->FDataIndex >= 0 && field->ProviderFlags().testFlag(pfInKey))
                keys.append(field.get());
        }
        QVariantList keyValues;
        if (const qint64 slot = CurrentSlot(); slot >= 0) {
            for (TField* key : keys)
                keyValues.append(FRecords->Store.Value(quint32(slot), key->FDataIndex));
        }
        const int oldRow = FCurrent;
        FFetching = true;
        try {
            TFetch sink(*this, false);
            FetchRows(sink);
            SetRecords(sink.Finish());
            OrderFetched();
        } catch (...) {
            FFetching = false;
            FCurrent = std::clamp(oldRow, 0, std::max(0, int(FOrder.size()) - 1));
            FBof = FEof = FOrder.empty();
            throw;
        }
        FFetching = false;
        FCurrent = std::clamp(oldRow, 0, std::max(0, int(FOrder.size()) - 1));
        if (!keys.isEmpty() && !keyValues.isEmpty()) {
            for (size_t i = 0; i < FOrder.size(); ++i) {
                bool same = true;
                for (int k = 0; k < keys.size() && same; ++k)
                    same = FRecords->Store.Value(FOrder[i], keys[k]->FDataIndex) == keyValues[k];
                if (same) {
                    FCurrent = int(i);
                    break;
                }
            }
        }
    }
    FBof = FEof = FOrder.empty();
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
    FireEvent(AfterRefresh);
}

// --- records ---------------------------------------------------------------------------------

std::vector<TStoreKind> TDataSet::StoreKinds() const
{
    std::vector<TStoreKind> kinds(size_t(FDataFieldCount), skVariant);
    for (const auto& field : FFields.FList) {
        if (field->FDataIndex >= 0)
            kinds[size_t(field->FDataIndex)] = StoreKindOf(*field);
    }
    return kinds;
}

std::unique_ptr<TDataSet::TRecords> TDataSet::NewRecords() const
{
    return std::make_unique<TRecords>(StoreKinds(), 0);
}

void TDataSet::SetRecords(std::unique_ptr<TRecords> records)
{
    // Bookmarks of the records that go must never name a record that comes.
    if (FRecords)
        FNextId = FRecords->IdBase + FRecords->Store.SlotCount();
    EndEdit();
    FRecords = std::move(records);
    FOrder.clear();
    if (!FRecords)
        return;
    FRecords->IdBase = FNextId;
    FOrder.resize(FRecords->Store.SlotCount());
    std::iota(FOrder.begin(), FOrder.end(), 0u);
}

qint64 TDataSet::CurrentSlot() const
{
    if (FOrder.empty())
        return -1;
    return FOrder[size_t(std::clamp(FCurrent, 0, int(FOrder.size()) - 1))];
}

qint64 TDataSet::ReadSlot() const
{
    if (FCalcSlot >= 0)
        return FCalcSlot;
    if (FReadRow >= 0 && FReadRow < int(FOrder.size()))
        return FOrder[size_t(FReadRow)];
    return CurrentSlot();
}

QVariant TDataSet::DataValue(quint32 slot, int dataIndex) const
{
    if (qint64(slot) == FEditSlot)
        return FEditValues.value(dataIndex);
    return FRecords->Store.Value(slot, dataIndex);
}

namespace {

// The same stored value, its form included (a null text is not an empty one).
bool SameStored(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() != b.typeId() || a != b)
        return false;
    if (a.typeId() == QMetaType::QString)
        return a.toString().isNull() == b.toString().isNull();
    if (a.typeId() == QMetaType::QByteArray)
        return a.toByteArray().isNull() == b.toByteArray().isNull();
    return true;
}

}  // namespace

void TDataSet::WriteRecord(quint32 slot, const QVariantList& values)
{
    TRowStore& store = FRecords->Store;
    for (int i = 0; i < store.ColumnCount(); ++i) {
        const QVariant value = values.value(i);
        if (!SameStored(store.Value(slot, i), value))
            store.SetValue(slot, i, value);
    }
    FRecords->Indexes.RecordWritten(slot, store);
    FRecords->Indexes.RowsChanged(false);
}

void TDataSet::RowsChanged()
{
    if (!FRecords)
        return;
    FRecords->PositionsValid = false;
    FRecords->Indexes.RowsChanged(true);
}

int TDataSet::PositionOf(quint32 slot) const
{
    if (!FRecords)
        return -1;
    TRecords& records = *FRecords;
    if (!records.PositionsValid || records.Positions.size() < records.Store.SlotCount()) {
        records.Positions.assign(records.Store.SlotCount(), -1);
        for (size_t i = 0; i < FOrder.size(); ++i)
            records.Positions[FOrder[i]] = qint32(i);
        records.PositionsValid = true;
    }
    return slot < records.Positions.size() ? records.Positions[slot] : -1;
}

// --- rows for subclasses ---------------------------------------------------------------------

void TDataSet::SortRows(const QList<int>& dataIndexes,
                        const std::function<bool(const QVariantList& a, const QVariantList& b)>& less)
{
    const TInUse inUse(InUseKey(this));
    if (!FFetching) {
        CheckActive();
        CheckBrowseMode();
    }
    if (FOrder.size() < 2)
        return;
    const qint64 current = FFetching ? -1 : CurrentSlot();
    // The sort keys are read once, not at every comparison.
    std::vector<QVariantList> keys(FOrder.size());
    for (size_t i = 0; i < FOrder.size(); ++i) {
        keys[i].reserve(dataIndexes.size());
        for (int index : dataIndexes)
            keys[i].append(FRecords->Store.Value(FOrder[i], index));
    }
    std::vector<quint32> by(FOrder.size());
    std::iota(by.begin(), by.end(), 0u);
    std::stable_sort(by.begin(), by.end(), [&](quint32 a, quint32 b) { return less(keys[a], keys[b]); });
    std::vector<quint32> order(FOrder.size());
    for (size_t i = 0; i < by.size(); ++i)
        order[i] = FOrder[by[i]];
    FOrder = std::move(order);
    RowsChanged();
    if (FFetching)
        return;
    FCurrent = std::max(0, PositionOf(quint32(current)));
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
}

void TDataSet::LoadRows(const QList<QVariantList>& rows, bool append)
{
    const TInUse inUse(InUseKey(this));
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        Cancel();
    if (!append)
        SetRecords(NewRecords());
    TRowStore& store = FRecords->Store;
    FOrder.reserve(FOrder.size() + size_t(rows.size()));
    for (const QVariantList& values : rows) {
        const quint32 slot = store.AddSlot();
        store.SetValues(slot, values);
        FOrder.push_back(slot);
    }
    FRecords->Indexes.Clear();
    RowsChanged();
    FCurrent = 0;
    FBof = true;
    FEof = FOrder.empty();
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
}

void TDataSet::ClearRows()
{
    LoadRows({});
}

// --- cached updates --------------------------------------------------------------------------

void TDataSet::SetCachedUpdates(bool value)
{
    const TInUse inUse(InUseKey(this));
    if (value == FCachedUpdates)
        return;
    if (Active())
        CheckBrowseMode();
    if (!value && UpdatesPending())
        Error(QLatin1String(SPendingUpdates));
    FCachedUpdates = value;
}

bool TDataSet::UpdatesPending() const
{
    return FRecords && !FRecords->Changes.empty();
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    if (!Active() || !FRecords)
        return usUnmodified;
    const qint64 slot = ReadSlot();
    if (slot < 0)
        return usUnmodified;
    if (FState == dsInsert && slot == CurrentSlot())
        return usInserted;
    const auto it = FRecords->Changes.find(quint32(slot));
    return it == FRecords->Changes.end() ? usUnmodified : it->second.Status;
}

int TDataSet::ApplyUpdates(int maxErrors)
{
    const TInUse inUse(InUseKey(this));
    CheckBrowseMode();
    TRecords& records = *FRecords;
    struct Change {
        quint32 slot;
        TUpdateKind kind;
        quint64 order;
    };
    std::vector<Change> changes;
    for (const auto& [slot, change] : records.Changes) {
        const TUpdateKind kind = change.Status == usModified   ? ukModify
                                 : change.Status == usInserted ? ukInsert
                                                               : ukDelete;
        changes.push_back({slot, kind, change.Order});
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.order < b.order; });

    int errors = 0;
    bool stop = false;
    std::unordered_set<quint32> applied;
    for (const Change& change : changes) {
        const QVariantList old = change.kind == ukInsert ? QVariantList() : records.Changes[change.slot].Original;
        QVariantList values = change.kind == ukDelete ? QVariantList() : records.Store.Values(change.slot);
        for (;;) {
            TApplyRow apply(change.kind, &old, change.kind == ukDelete ? nullptr : &values);
            try {
                InternalApplyRow(apply);
                applied.insert(change.slot);
                break;
            } catch (EDatabaseError& e) {
                TUpdateAction action = uaFail;
                if (OnUpdateError)
                    OnUpdateError(*this, e, change.kind, action);
                if (action == uaRetry)
                    continue;
                if (action == uaApplied) {
                    applied.insert(change.slot);
                } else if (action == uaAbort) {
                    // The change is still pending: a caller must not read the stop as success.
                    ++errors;
                    stop = true;
                } else if (action == uaFail) {
                    ++errors;
                    stop = maxErrors >= 0 && errors > maxErrors;
                }
                break;
            }
        }
        // The store may have put values back (a generated key).
        if (change.kind != ukDelete)
            WriteRecord(change.slot, values);
        if (stop)
            break;
    }

    // Without AutoCommitUpdates the applied changes stay in the cache until CommitUpdates, so
    // that a transaction rolled back after the apply can be applied again.
    if (!AutoCommitUpdates())
        return errors;
    for (auto it = records.Deleted.begin(); it != records.Deleted.end();) {
        const quint32 slot = *it;
        if (!applied.count(slot)) {
            ++it;
            continue;
        }
        it = records.Deleted.erase(it);
        RedirectSuccessor(slot, records.Changes[slot].Successor);
        records.Store.ClearSlot(slot);
    }
    for (quint32 slot : applied)
        records.Changes.erase(slot);
    if (!applied.empty())
        DataEvent(deDataSetChange);
    return errors;
}

void TDataSet::CommitUpdates()
{
    if (!FRecords)
        return;
    for (quint32 slot : FRecords->Deleted)
        FRecords->Store.ClearSlot(slot);
    FRecords->Deleted.clear();
    FRecords->Changes.clear();
}

void TDataSet::CancelUpdates()
{
    const TInUse inUse(InUseKey(this));
    if (!Active())
        return;
    Cancel();
    if (!UpdatesPending())
        return;
    TRecords& records = *FRecords;
    const qint64 currentSlot = CurrentSlot();
    for (const auto& [slot, change] : records.Changes) {
        if (change.Status == usModified)
            WriteRecord(slot, change.Original);
    }
    // Deleted records go back before the record that followed them, the last deleted first, so
    // that each finds its follower (or the end) in place. Inserted records go afterwards, which
    // keeps a follower that was inserted valid while it is needed.
    while (!records.Deleted.empty()) {
        const quint32 slot = records.Deleted.back();
        records.Deleted.pop_back();
        const TRecordChange& change = records.Changes[slot];
        WriteRecord(slot, change.Original);
        const auto at = change.Successor < 0
                            ? FOrder.end()
                            : std::find(FOrder.begin(), FOrder.end(), quint32(change.Successor));
        FOrder.insert(at, slot);
    }
    std::unordered_set<quint32> inserted;
    for (const auto& [slot, change] : records.Changes) {
        if (change.Status == usInserted)
            inserted.insert(slot);
    }
    FOrder.erase(std::remove_if(FOrder.begin(), FOrder.end(), [&](quint32 slot) { return inserted.count(slot) > 0; }),
                 FOrder.end());
    for (quint32 slot : inserted)
        records.Store.ClearSlot(slot);
    records.Changes.clear();
    RowsChanged();
    const int current = currentSlot < 0 ? -1 : PositionOf(quint32(currentSlot));
    FCurrent = std::clamp(current < 0 ? FCurrent : current, 0, std::max(0, int(FOrder.size()) - 1));
    FBof = FEof = FOrder.empty();
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
}

}  // namespace vt::db
