#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/datasource.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <numeric>
#include <unordered_set>

namespace vt::db {

namespace {

TBookmark IdToBookmark(quint64 id)
{
    return QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
}

quint64 BookmarkToId(const TBookmark& bookmark)
{
    quint64 id = 0;
    if (bookmark.size() == int(sizeof id))
        std::memcpy(&id, bookmark.constData(), sizeof id);
    return id;
}

QStringList SplitNames(const QString& names)
{
    QStringList result;
    for (const QString& part : names.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

// The column names of a result made unique as Delphi makes them: a repeated name gets "_1",
// "_2", ... appended.
QStringList UniqueColumnNames(const QList<TDbColumn>& columns)
{
    QStringList names;
    for (const TDbColumn& column : columns) {
        QString name = column.Name;
        const auto taken = [&](const QString& n) {
            return std::any_of(names.begin(), names.end(),
                               [&](const QString& x) { return AnsiSameText(x, n); });
        };
        if (taken(name)) {
            int i = 1;
            while (taken(column.Name + QLatin1Char('_') + QString::number(i)))
                ++i;
            name = column.Name + QLatin1Char('_') + QString::number(i);
        }
        names.append(name);
    }
    return names;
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
    if (ClassInheritsFrom(c, &TFloatField::ClassInfo) || ClassInheritsFrom(c, &TDateTimeField::ClassInfo))
        return skDouble;
    if (ClassInheritsFrom(c, &TBooleanField::ClassInfo))
        return skBool;
    if (ClassInheritsFrom(c, &TBinaryField::ClassInfo) || ClassInheritsFrom(c, &TBlobField::ClassInfo))
        return skBytes;
    return skVariant;
}

}  // namespace

// --- TApplyRow -------------------------------------------------------------------------------

QVariant TApplyRow::OldValue(const TField& field) const
{
    const int slot = field.FieldNo() - 1;
    if (!FOld || slot < 0 || slot >= FOld->size())
        return QVariant();
    return field.ToDriver(FOld->at(slot));
}

QVariant TApplyRow::NewValue(const TField& field) const
{
    const int slot = field.FieldNo() - 1;
    if (!FNew || slot < 0 || slot >= FNew->size())
        return QVariant();
    return field.ToDriver(FNew->at(slot));
}

void TApplyRow::SetNewValue(const TField& field, const QVariant& driverValue)
{
    const int slot = field.FieldNo() - 1;
    if (FNew && slot >= 0 && slot < FNew->size())
        (*FNew)[slot] = field.ToStored(driverValue);
}

// Fills a new set of records from a result as the driver reads it, after making the fields from
// its columns when the data set opens. A failure on the way ends the reading and is raised once
// the statement has ended: it is the data set's error, not the statement's.
class TDataSet::TFetch final : public IDbRowSink {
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
            Currency currency;
            TDateTime day = 0;
            for (int c = 0; c < n; ++c) {
                const TTarget& target = FTargets[size_t(c)];
                if (!target.Field)
                    continue;
                const QVariant& value = values[c];
                const int index = target.Index;
                // The common values go in without ToStored, as it would store them: a text for
                // a text field, an integer for an integer field, a double for a BCD field as its
                // Currency, a date for a date or date-time field as its day.
                if (target.Text && value.typeId() == QMetaType::QString)
                    store.SetText(slot, index, *static_cast<const QString*>(value.constData()));
                else if (target.Integer && value.typeId() == QMetaType::LongLong)
                    store.SetInt(slot, index, *static_cast<const qlonglong*>(value.constData()));
                else if (target.Integer && value.typeId() == QMetaType::Int)
                    store.SetInt(slot, index, *static_cast<const int*>(value.constData()));
                else if (target.Bcd && value.typeId() == QMetaType::Double &&
                         TryFloatToCurr(*static_cast<const double*>(value.constData()), currency))
                    store.SetInt(slot, index, currency.Scaled());
                else if (target.Date && value.typeId() == QMetaType::QDate &&
                         TryQDateToDateTime(*static_cast<const QDate*>(value.constData()), day))
                    store.SetDouble(slot, index, day);
                else
                    store.SetValue(slot, index, target.Field->ToStored(value));
            }
        });
    }

    // The records read; raises what failed on the way. A fetch without columns (no store) has
    // no records, and at open the fields come from what the data set defines.
    std::unique_ptr<TRecords> Finish()
    {
        if (FError)
            std::rethrow_exception(FError);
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
    template <typename F>
    bool Guard(F&& step)
    {
        try {
            step();
            return true;
        } catch (...) {
            FError = std::current_exception();
            return false;
        }
    }

    // The data field a column feeds (none for a column no field shows).
    struct TTarget {
        const TField* Field = nullptr;
        int Index = -1;        // the field's column in the store
        bool Text = false;     // a text field kept as text
        bool Integer = false;  // an integer field kept as an integer
        bool Bcd = false;      // a BCD field kept as its Currency
        bool Date = false;     // a date or date-time field kept as a TDateTime
    };

    void MapColumns(const QList<TDbColumn>& columns)
    {
        const QStringList names = UniqueColumnNames(columns);
        FTargets.assign(size_t(names.size()), TTarget());
        for (const auto& field : FDataSet.FFields.FList) {
            if (field->FDataIndex < 0)
                continue;
            const auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
                return AnsiSameText(n, field->FieldName());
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
            target.Date = kind == skDouble && field->DataType() != ftTime &&
                          ClassInheritsFrom(field->FieldClass(), &TDateTimeField::ClassInfo);
            target.Index = field->FDataIndex;
        }
    }

    TDataSet& FDataSet;
    bool FMakeFields;
    std::vector<TTarget> FTargets;
    std::unique_ptr<TRecords> FRecords;
    std::exception_ptr FError;
};

// --- construction ----------------------------------------------------------------------------

TDataSet::TDataSet(QObject* parent) : QObject(parent), FFields(this), FFieldDefs(this) {}

TDataSet::~TDataSet()
{
    // The data sources must not call back into a half-destroyed data set.
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        source->SetDataSet(nullptr);
    FDataSources.clear();
    for (const auto& field : FFields.FList)
        field->FDataSet = nullptr;
}

bool TDataSet::InheritsFrom(const QString& className) const
{
    return className.trimmed().compare(QLatin1String("TDataSet"), Qt::CaseInsensitive) == 0 ||
           className.trimmed().compare(QLatin1String("TComponent"), Qt::CaseInsensitive) == 0 ||
           className.trimmed().compare(QLatin1String("TObject"), Qt::CaseInsensitive) == 0;
}

void TDataSet::Error(const QString& message) const
{
    DatabaseError(message, this);
}

void TDataSet::CheckInactive() const
{
    if (Active())
        Error(QLatin1String(SDataSetOpen));
}

void TDataSet::CheckActive() const
{
    if (!Active())
        Error(QLatin1String(SDataSetClosed));
}

void TDataSet::FireEvent(const TDataSetNotifyEvent& event)
{
    if (event)
        event(*this);
}

void TDataSet::DoBeforeOpen() { FireEvent(BeforeOpen); }
void TDataSet::DoAfterOpen() { FireEvent(AfterOpen); }
void TDataSet::DoBeforePost() { FireEvent(BeforePost); }
void TDataSet::DoAfterPost() { FireEvent(AfterPost); }
void TDataSet::DoBeforeScroll() { FireEvent(BeforeScroll); }
void TDataSet::DoAfterScroll() { FireEvent(AfterScroll); }

void TDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    FModified = false;
    DataEvent(deUpdateState);
}

// --- open and close --------------------------------------------------------------------------

void TDataSet::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active) {
        DoBeforeOpen();
        DoOpen(true);
        DoAfterOpen();
        if (!IsEmpty())
            DoAfterScroll();
    } else {
        FireEvent(BeforeClose);
        EndEdit();
        SetState(dsInactive);
        SetRecords(nullptr);
        FCurrent = 0;
        FBof = FEof = true;
        DestroyDefaultFields();
        UnbindFields();
        FireEvent(AfterClose);
    }
}

void TDataSet::Open()
{
    SetActive(true);
}

void TDataSet::Close()
{
    SetActive(false);
}

TDbResult TDataSet::InternalFetch()
{
    return TDbResult();
}

void TDataSet::FetchRows(IDbRowSink& sink)
{
    TDbResult result = InternalFetch();
    SendRows(result, sink);
}

QList<TDbColumn> TDataSet::InternalDescribe()
{
    // The reading stops once the columns are known.
    class TColumnsOnly final : public IDbRowSink {
    public:
        bool Columns(const QList<TDbColumn>& columns) override
        {
            Found = columns;
            return false;
        }
        bool Row(const QVariant*, int) override { return false; }
        QList<TDbColumn> Found;
    } sink;
    FetchRows(sink);
    return sink.Found;
}

void TDataSet::InternalApplyRow(TApplyRow&) {}

void TDataSet::InitFieldDefs(const TDbResult& result)
{
    if (!result.Columns.isEmpty()) {
        FFieldDefs.Clear();
        const QStringList names = UniqueColumnNames(result.Columns);
        for (int i = 0; i < result.Columns.size(); ++i) {
            const TDbColumn& column = result.Columns[i];
            const bool bcd = column.DataType == ftBCD || column.DataType == ftFMTBcd;
            TFieldDef* def = FFieldDefs.Add(names[i], column.DataType,
                                            bcd ? column.Scale : column.Size, column.Required);
            def->Precision = column.Precision;
            def->InKey = column.InKey;
            def->Origin = column.Origin;
        }
    } else if (FFieldDefs.Count() == 0) {
        // Persistent fields without definitions (a memory table built in code) define the records.
        for (const auto& field : FFields.FList) {
            if (field->FieldKind() != fkData)
                continue;
            TFieldDef* def =
                FFieldDefs.Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
            if (auto* bcd = dynamic_cast<TBCDField*>(field.get()))
                def->Precision = bcd->Precision();
        }
    }
}

void TDataSet::UpdateFieldDefs()
{
    if (Active())
        return;
    TDbResult described;
    described.Columns = InternalDescribe();
    InitFieldDefs(described);
}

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

void TDataSet::MakeDefaultFields()
{
    if (FFields.Count() > 0)
        return;
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        AttachField(FFields.Count(), FFieldDefs[i].MakeField());
    FDefaultFields = FFields.Count() > 0;
}

void TDataSet::BindFields()
{
    FDataFieldCount = FCalcFieldCount = 0;
    for (const auto& field : FFields.FList) {
        field->FDataIndex = field->FCalcIndex = -1;
        switch (field->FieldKind()) {
        case fkData:
            if (!FFieldDefs.Find(field->FieldName()))
                Error(QString::fromLatin1(SFieldNotFound).arg(field->FieldName()));
            field->FDataIndex = FDataFieldCount++;
            break;
        case fkLookup:
            if (!field->LookupDataSet() || field->KeyFields().isEmpty() ||
                field->LookupKeyFields().isEmpty() || field->LookupResultField().isEmpty())
                DatabaseError(QString::fromLatin1(SLookupInfoError).arg(field->DisplayName()));
            field->FCalcIndex = FCalcFieldCount++;
            break;
        case fkCalculated:
        case fkInternalCalc:
            field->FCalcIndex = FCalcFieldCount++;
            break;
        case fkAggregate:
            break;
        }
    }
}

void TDataSet::UnbindFields()
{
    for (const auto& field : FFields.FList)
        field->FDataIndex = field->FCalcIndex = -1;
    FDataFieldCount = FCalcFieldCount = 0;
}

void TDataSet::DestroyDefaultFields()
{
    if (!FDefaultFields)
        return;
    for (const auto& field : FFields.FList)
        field->FDataSet = nullptr;
    FFields.FList.clear();
    FDefaultFields = false;
}

void TDataSet::Refresh()
{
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

// --- cursor ----------------------------------------------------------------------------------

int TDataSet::RecNo() const
{
    if (!Active())
        return -1;
    return FOrder.empty() ? 0 : FCurrent + 1;
}

int TDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    return int(FOrder.size()) - (FState == dsInsert ? 1 : 0);
}

void TDataSet::First()
{
    CheckBrowseMode();
    DoBeforeScroll();
    FCurrent = 0;
    FBof = true;
    FEof = FOrder.empty();
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    FCurrent = std::max(0, int(FOrder.size()) - 1);
    FEof = true;
    FBof = FOrder.empty();
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    DoBeforeScroll();
    if (!((distance > 0 && !FEof) || (distance < 0 && !FBof)))
        return 0;
    FBof = FEof = false;
    const int count = int(FOrder.size());
    const int from = FCurrent;
    if (count == 0) {
        FBof = FEof = true;
    } else if (distance > 0) {
        const qint64 target = qint64(FCurrent) + distance;
        if (target >= count) {
            FCurrent = count - 1;
            FEof = true;
        } else {
            FCurrent = int(target);
        }
    } else {
        const qint64 target = qint64(FCurrent) + distance;
        if (target < 0) {
            FCurrent = 0;
            FBof = true;
        } else {
            FCurrent = int(target);
        }
    }
    DataEvent(deDataSetScroll);
    DoAfterScroll();
    return FCurrent - from;
}

void TDataSet::SetRecNo(int n)
{
    CheckBrowseMode();
    if (n < 1 || n > RecordCount() || n == RecNo())
        return;
    DoBeforeScroll();
    FCurrent = n - 1;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

// --- bookmarks -------------------------------------------------------------------------------

int TDataSet::IndexOfId(quint64 id) const
{
    if (!FRecords || id < FRecords->IdBase || id - FRecords->IdBase >= FRecords->Store.SlotCount())
        return -1;
    return PositionOf(quint32(id - FRecords->IdBase));
}

TBookmark TDataSet::GetBookmark() const
{
    if (!Active())
        return TBookmark();
    const qint64 slot = CurrentSlot();
    return slot >= 0 ? IdToBookmark(FRecords->IdBase + quint64(slot)) : TBookmark();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    return Active() && IndexOfId(BookmarkToId(bookmark)) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    if (bookmark.isEmpty())
        return;
    CheckBrowseMode();
    const int index = IndexOfId(BookmarkToId(bookmark));
    if (index < 0)
        Error(QLatin1String(SRecordNotFound));
    DoBeforeScroll();
    FCurrent = index;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    const quint64 ida = BookmarkToId(a), idb = BookmarkToId(b);
    const int ia = IndexOfId(ida), ib = IndexOfId(idb);
    if (ia >= 0 && ib >= 0)
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    return ida < idb ? -1 : (ida > idb ? 1 : 0);
}

// --- editing ---------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (FState == dsEdit || FState == dsInsert) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        Error(QLatin1String(SDataSetReadOnly));
}

void TDataSet::CheckOperation(const std::function<void()>& operation,
                              const TDataSetErrorEvent& onError)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (onError)
                onError(*this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::BeginInsertAppend(bool append)
{
    CheckBrowseMode();
    CheckCanModify();
    FireEvent(BeforeInsert);
    DoBeforeScroll();
    const int returnRow = FCurrent;
    const quint32 slot = FRecords->Store.AddSlot();
    const int position = (append || FOrder.empty()) ? int(FOrder.size()) : FCurrent;
    FOrder.insert(FOrder.begin() + position, slot);
    RowsChanged();
    FEditSlot = slot;
    FEditValues = QVariantList(FDataFieldCount);
    FCurrent = position;
    FInsertReturnRow = returnRow;
    FBof = FEof = false;
    DataEvent(deRowInserted, nullptr, position);
    SetState(dsInsert);
    try {
        FireEvent(OnNewRecord);
    } catch (...) {
        EndEdit();
        RemoveRowAt(FCurrent);
        FCurrent = std::clamp(returnRow, 0, std::max(0, int(FOrder.size()) - 1));
        FBof = FEof = FOrder.empty();
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        throw;
    }
    FModified = false;
    DataEvent(deDataSetChange);
    FireEvent(AfterInsert);
    DoAfterScroll();
}

void TDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckActive();
    if (FOrder.empty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    FireEvent(BeforeEdit);
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    const qint64 slot = CurrentSlot();
    FEditValues = FRecords->Store.Values(quint32(slot));
    FEditSlot = slot;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    FireEvent(AfterEdit);
}

void TDataSet::EndEdit()
{
    FEditSlot = -1;
    FEditValues.clear();
}

void TDataSet::Post()
{
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    CheckOperation([this] { InternalPost(); }, OnPostError);
    EndEdit();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    DoAfterPost();
}

void TDataSet::CheckRequiredFields()
{
    for (const auto& field : FFields.FList) {
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData &&
            field->IsNull()) {
            field->FocusControl();
            DatabaseError(QString::fromLatin1(SFieldRequired).arg(field->DisplayName()));
        }
    }
}

void TDataSet::InternalPost()
{
    CheckRequiredFields();
    const auto slot = quint32(FEditSlot);
    const bool inserting = FState == dsInsert;
    TRecords& records = *FRecords;
    if (FCachedUpdates) {
        TRecordChange& change = records.Changes[slot];
        if (change.Status == usUnmodified) {
            change.Original = inserting ? QVariantList() : records.Store.Values(slot);
            change.Status = inserting ? usInserted : usModified;
            change.Order = FNextChange++;
        }
        WriteRecord(slot, FEditValues);
        return;
    }
    const QVariantList old = inserting ? QVariantList() : records.Store.Values(slot);
    TApplyRow apply(inserting ? ukInsert : ukModify, &old, &FEditValues);
    InternalApplyRow(apply);
    WriteRecord(slot, FEditValues);
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    FireEvent(BeforeCancel);
    EndEdit();
    if (FState == dsInsert) {
        RemoveRowAt(FCurrent);
        FCurrent = std::clamp(FInsertReturnRow, 0, std::max(0, int(FOrder.size()) - 1));
        FBof = FEof = FOrder.empty();
    }
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    FireEvent(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    if (FOrder.empty())
        Error(QLatin1String(SDataSetEmpty));
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    FireEvent(BeforeDelete);
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    FireEvent(AfterDelete);
    DoAfterScroll();
}

void TDataSet::InternalDelete()
{
    const int index = FCurrent;
    const quint32 slot = FOrder[size_t(index)];
    TRecords& records = *FRecords;
    // An unposted edit is not part of what gets deleted: the store holds the values before it.
    const QVariantList values = records.Store.Values(slot);
    const qint64 successor = index + 1 < int(FOrder.size()) ? qint64(FOrder[size_t(index) + 1]) : -1;
    if (FCachedUpdates) {
        const auto it = records.Changes.find(slot);
        if (it != records.Changes.end() && it->second.Status == usInserted) {
            // Never reached the store: it simply goes.
            RedirectSuccessor(slot, successor);
            records.Changes.erase(it);
            EndEdit();
            RemoveRowAt(index);
            records.Store.ClearSlot(slot);
            return;
        }
        TRecordChange& change = records.Changes[slot];
        if (change.Status == usUnmodified) {
            change.Original = values;
            change.Order = FNextChange++;
        }
        change.Status = usDeleted;
        change.Successor = successor;
        records.Deleted.push_back(slot);
        EndEdit();
        RemoveRowAt(index);
        return;
    }
    TApplyRow apply(ukDelete, &values, nullptr);
    InternalApplyRow(apply);
    EndEdit();
    RemoveRowAt(index);
    records.Store.ClearSlot(slot);
}

void TDataSet::RemoveRowAt(int index)
{
    FOrder.erase(FOrder.begin() + index);
    RowsChanged();
    FCurrent = std::clamp(index, 0, std::max(0, int(FOrder.size()) - 1));
    FBof = FEof = FOrder.empty();
    DataEvent(deRowDeleted, nullptr, index);
}

void TDataSet::RedirectSuccessor(qint64 from, qint64 to)
{
    for (quint32 slot : FRecords->Deleted) {
        const auto it = FRecords->Changes.find(slot);
        if (it != FRecords->Changes.end() && it->second.Successor == from)
            it->second.Successor = to;
    }
}

void TDataSet::ClearFields()
{
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    DataEvent(deCheckBrowseMode);
    FEditValues = QVariantList(FDataFieldCount);
    if (FCalcFieldCount > 0)
        CalculateRow(quint32(FEditSlot));
    DataEvent(deRecordChange);
}

void TDataSet::AppendRecord(const QList<Variant>& values)
{
    Append();
    SetFields(values);
    Post();
}

void TDataSet::InsertRecord(const QList<Variant>& values)
{
    Insert();
    SetFields(values);
    Post();
}

void TDataSet::SetFields(const QList<Variant>& values)
{
    for (int i = 0; i < values.size(); ++i) {
        if (!values[i].IsEmpty())
            FFields[i]->SetAsVariant(values[i]);
    }
}

// --- field access ----------------------------------------------------------------------------

QVariant TDataSet::GetFieldData(const TField& field) const
{
    if (FState == dsInactive || FState == dsOpening || !FRecords)
        return QVariant();
    const qint64 slot = ReadSlot();
    if (slot < 0)
        return QVariant();
    if (field.FDataIndex >= 0)
        return DataValue(quint32(slot), field.FDataIndex);
    if (field.FCalcIndex >= 0) {
        EnsureCalculated(quint32(slot));
        const auto it = FRecords->Calcs.find(quint32(slot));
        return it == FRecords->Calcs.end() ? QVariant() : it->second.Values.value(field.FCalcIndex);
    }
    return QVariant();
}

QVariant TDataSet::GetOldFieldData(const TField& field) const
{
    if (FState == dsInactive || field.FDataIndex < 0 || !FRecords)
        return QVariant();
    const qint64 slot = ReadSlot();
    if (slot < 0)
        return QVariant();
    const auto it = FRecords->Changes.find(quint32(slot));
    const TRecordChange* change = it == FRecords->Changes.end() ? nullptr : &it->second;
    if ((change && change->Status == usInserted) || (slot == CurrentSlot() && FState == dsInsert))
        return QVariant();
    if (change && !change->Original.isEmpty())
        return change->Original.value(field.FDataIndex);
    // The store keeps the values before an edit until it is posted.
    return FRecords->Store.Value(quint32(slot), field.FDataIndex);
}

void TDataSet::SetFieldData(TField& field, const QVariant& stored)
{
    if (FState == dsCalcFields) {
        if (field.FieldKind() == fkData)
            Error(QLatin1String(SNotEditing));
        if (FCalcSlot >= 0 && field.FCalcIndex >= 0)
            FRecords->Calcs[quint32(FCalcSlot)].Values[field.FCalcIndex] = stored;
        return;
    }
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    if (field.ReadOnly())
        DatabaseError(QString::fromLatin1(SFieldReadOnly).arg(field.DisplayName()));
    if (field.FieldKind() == fkLookup) {
        SetLookupValue(field, stored);
        return;
    }
    QVariant* slot = nullptr;
    if (field.FDataIndex >= 0) {
        slot = &FEditValues[field.FDataIndex];
    } else if (field.FCalcIndex >= 0) {
        EnsureCalculated(quint32(FEditSlot));
        slot = &FRecords->Calcs[quint32(FEditSlot)].Values[field.FCalcIndex];
    } else {
        return;
    }
    const QVariant old = *slot;
    *slot = stored;
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            *slot = old;
            throw;
        }
    }
    DataEvent(deFieldChange, &field);
    if (field.OnChange)
        field.OnChange(field);
}

void TDataSet::SetLookupValue(TField& field, const QVariant& stored)
{
    // Choosing a lookup value sets the key fields to the key of the record that shows it.
    TDataSet* lookup = field.LookupDataSet();
    if (!lookup || !lookup->Active())
        return;
    const QStringList keyFields = SplitNames(field.KeyFields());
    Variant wanted = Null();
    if (!stored.isNull()) {
        QVariant copy = stored;
        wanted = Variant::FromQVariant(field.ToDriver(copy));
    }
    const Variant keys = lookup->Lookup(field.LookupResultField(), wanted, field.LookupKeyFields());
    for (int i = 0; i < keyFields.size(); ++i) {
        TField* key = FieldByName(keyFields[i]);
        if (keys.IsNull())
            key->Clear();
        else
            key->SetAsVariant(keyFields.size() == 1 ? keys : keys.At(i));
    }
}

// --- calculated fields -----------------------------------------------------------------------

void TDataSet::InvalidateCalcs() const
{
    ++FCalcGeneration;
    // Values of an earlier generation are never read again; while a record is being calculated
    // its entry must stay.
    if (FRecords && FCalcSlot < 0)
        FRecords->Calcs.clear();
}

void TDataSet::EnsureCalculated(quint32 slot) const
{
    if (FCalcFieldCount == 0)
        return;
    const auto it = FRecords->Calcs.find(slot);
    if (it != FRecords->Calcs.end() &&
        (it->second.Calculating || it->second.Generation == FCalcGeneration))
        return;
    CalculateRow(slot);
}

void TDataSet::CalculateRow(quint32 slot) const
{
    auto* self = const_cast<TDataSet*>(this);
    // The entry stays where it is while the record is calculated (see InvalidateCalcs).
    TRecordCalc& calc = FRecords->Calcs[slot];
    calc.Calculating = true;
    calc.Values = QVariantList(FCalcFieldCount);
    calc.Generation = FCalcGeneration;
    const TDataSetState savedState = FState;
    const qint64 savedSlot = FCalcSlot;
    self->FState = dsCalcFields;
    FCalcSlot = slot;
    const auto restore = [&] {
        self->FState = savedState;
        FCalcSlot = savedSlot;
        calc.Calculating = false;
    };
    try {
        for (const auto& field : FFields.FList) {
            if (field->FieldKind() != fkLookup || field->FCalcIndex < 0)
                continue;
            TDataSet* lookup = field->LookupDataSet();
            if (!lookup || !lookup->Active())
                continue;
            const Variant keys = self->FieldValues(field->KeyFields());
            const Variant value =
                lookup->Lookup(field->LookupKeyFields(), keys, field->LookupResultField());
            if (!value.IsNull() && !value.IsEmpty())
                field->SetAsVariant(value);
        }
        if (OnCalcFields)
            OnCalcFields(*self);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// --- searching -------------------------------------------------------------------------------

namespace {

bool IsTextField(const TField& field)
{
    return ClassInheritsFrom(field.FieldClass(), &TStringField::ClassInfo) ||
           ClassInheritsFrom(field.FieldClass(), &TMemoField::ClassInfo);
}

bool IsIntegerField(const TField& field)
{
    return ClassInheritsFrom(field.FieldClass(), &TIntegerField::ClassInfo) ||
           ClassInheritsFrom(field.FieldClass(), &TLargeintField::ClassInfo);
}

bool IsIntegerKey(const Variant& key)
{
    switch (key.VarType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return true;
    default:
        return false;
    }
}

// The search as an index reads it: each key field a text or integer field of the store, the key
// a text for a text field (as the comparison takes it) or an integer for an integer field. False
// when a field or a key has another form: the comparison of such a search is left to the scan.
bool MakeLocateKey(const QList<TField*>& fields, const QList<Variant>& keys, TLocateOptions options,
                   const TRowStore& store, TLocateKey& key)
{
    key.CaseInsensitive = options.testFlag(loCaseInsensitive);
    key.Partial = options.testFlag(loPartialKey);
    for (int i = 0; i < fields.size(); ++i) {
        const TField& field = *fields[i];
        const Variant& value = keys[i];
        TLocatePart part;
        part.Column = field.FieldNo() - 1;
        if (field.FieldKind() != fkData || part.Column < 0 || part.Column >= store.ColumnCount())
            return false;
        part.Null = value.IsNull() || value.IsEmpty();
        if (IsTextField(field) && store.Kind(part.Column) == skText) {
            part.Text = true;
            if (!part.Null)
                part.TextValue = VarToStr(value);
        } else if (IsIntegerField(field) && store.Kind(part.Column) == skInt) {
            if (!part.Null) {
                if (!IsIntegerKey(value))
                    return false;
                part.IntValue = value.ToInt64();
            }
        } else {
            return false;
        }
        key.Parts.append(part);
    }
    return true;
}

}  // namespace

QList<TField*> TDataSet::FieldsOf(const QString& names) const
{
    QList<TField*> fields;
    for (const QString& name : SplitNames(names))
        fields.append(FieldByName(name));
    return fields;
}

bool TDataSet::RowMatches(const QList<TField*>& fields, const QList<Variant>& keys,
                          TLocateOptions options) const
{
    for (int i = 0; i < fields.size(); ++i) {
        const TField& field = *fields[i];
        const Variant& key = keys[i];
        const bool keyNull = key.IsNull() || key.IsEmpty();
        if (field.IsNull() != keyNull) {
            // An empty text matches an empty key only by value, never a null one.
            return false;
        }
        if (keyNull)
            continue;
        if (IsTextField(field) || (options && VarIsStr(key))) {
            const QString text = field.AsString();
            const QString wanted = VarToStr(key);
            const bool ci = options.testFlag(loCaseInsensitive);
            bool same;
            if (options.testFlag(loPartialKey))
                same = ci ? StartsText(wanted, text) : text.startsWith(wanted);
            else
                same = ci ? AnsiSameText(text, wanted) : text == wanted;
            if (!same)
                return false;
            continue;
        }
        try {
            if (!VarSameValue(field.AsVariant(), key))
                return false;
        } catch (const EVariantError&) {
            return false;
        }
    }
    return true;
}

int TDataSet::FindRow(const QString& keyFields, const Variant& keyValues,
                      TLocateOptions options) const
{
    const QList<TField*> fields = FieldsOf(keyFields);
    if (fields.isEmpty())
        return -1;
    QList<Variant> keys;
    if (fields.size() == 1) {
        keys.append(keyValues.IsArray() && keyValues.ArrayCount() == 1 ? keyValues.At(0)
                                                                        : keyValues);
    } else {
        for (int i = 0; i < fields.size(); ++i)
            keys.append(keyValues.At(i));
    }
    // An index narrows the search to candidates that the scan's comparison then checks, so it
    // finds what the scan finds. Outside browsing the fields read other values: scan.
    if (FState == dsBrowse && FRecords) {
        TLocateKey key;
        bool indexable = false;
        try {
            indexable = MakeLocateKey(fields, keys, options, FRecords->Store, key);
        } catch (const std::exception&) {
            indexable = false;  // a key the scan raises on: the scan raises it
        }
        if (indexable) {
            QList<int> keyColumns;
            QList<bool> keyText;
            for (const auto& field : FFields.FList) {
                if (field->FDataIndex < 0 || !field->ProviderFlags().testFlag(pfInKey))
                    continue;
                const TStoreKind kind = FRecords->Store.Kind(field->FDataIndex);
                const bool text = IsTextField(*field) && kind == skText;
                if (!text && !(IsIntegerField(*field) && kind == skInt)) {
                    keyColumns.clear();
                    break;
                }
                keyColumns.append(field->FDataIndex);
                keyText.append(text);
            }
            FRecords->Indexes.SetKeyColumns(keyColumns, keyText);
            const TLocateRecords records{FRecords->Store, FOrder,
                                         [this](quint32 slot) { return PositionOf(slot); },
                                         [&](int position) {
                                             TRowReader reader(*this, position);
                                             return RowMatches(fields, keys, options);
                                         }};
            int position = -1;
            if (FRecords->Indexes.Find(key, records, position))
                return position;
        }
    }
    return ScanRows(fields, keys, options);
}

int TDataSet::ScanRows(const QList<TField*>& fields, const QList<Variant>& keys,
                       TLocateOptions options) const
{
    for (int row = 0; row < int(FOrder.size()); ++row) {
        if (FState == dsInsert && row == FCurrent)
            continue;
        TRowReader reader(*this, row);
        if (RowMatches(fields, keys, options))
            return row;
    }
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    const int row = FindRow(keyFields, keyValues, options);
    if (row < 0)
        return false;
    DoBeforeScroll();
    FCurrent = row;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
    return true;
}

Variant TDataSet::Lookup(const QString& keyFields, const Variant& keyValues,
                         const QString& resultFields)
{
    CheckBrowseMode();
    const int row = FindRow(keyFields, keyValues, {});
    if (row < 0)
        return Null();
    TRowReader reader(*this, row);
    return FieldValues(resultFields);
}

TDataSet::TRowReader::TRowReader(const TDataSet& dataSet, int row)
    : FDataSet(dataSet), FSaved(dataSet.FReadRow)
{
    dataSet.FReadRow = row;
}

TDataSet::TRowReader::~TRowReader()
{
    FDataSet.FReadRow = FSaved;
}

// --- fields ----------------------------------------------------------------------------------

TField* TDataSet::FieldByName(const QString& fieldName) const
{
    TField* field = FFields.FindField(fieldName);
    if (!field)
        Error(QString::fromLatin1(SFieldNotFound).arg(fieldName));
    return field;
}

Variant TDataSet::FieldValues(const QString& fieldNames) const
{
    const QList<TField*> fields = FieldsOf(fieldNames);
    if (fields.size() == 1)
        return fields.first()->AsVariant();
    QList<Variant> values;
    for (TField* field : fields)
        values.append(field->AsVariant());
    return VarArrayOf(values);
}

void TDataSet::SetFieldValues(const QString& fieldNames, const Variant& values)
{
    const QList<TField*> fields = FieldsOf(fieldNames);
    if (fields.size() == 1) {
        fields.first()->SetAsVariant(values);
        return;
    }
    for (int i = 0; i < fields.size(); ++i)
        fields[i]->SetAsVariant(values.At(i));
}

QStringList TDataSet::GetFieldNames() const
{
    QStringList names;
    for (const auto& field : FFields.FList)
        names.append(field->FieldName());
    return names;
}

TField* TDataSet::AddField(std::unique_ptr<TField> field)
{
    return InsertField(FFields.Count(), std::move(field));
}

TField* TDataSet::InsertField(int index, std::unique_ptr<TField> field)
{
    CheckInactive();
    if (!field)
        return nullptr;
    if (!field->FieldName().isEmpty() && FFields.FindField(field->FieldName()))
        DatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(field->FieldName()), this);
    FDefaultFields = false;
    return AttachField(index, std::move(field));
}

TField* TDataSet::AttachField(int index, std::unique_ptr<TField> field)
{
    field->FDataSet = this;
    TField* raw = field.get();
    index = std::clamp(index, 0, FFields.Count());
    FFields.FList.insert(FFields.FList.begin() + index, std::move(field));
    return raw;
}

std::unique_ptr<TField> TDataSet::RemoveField(TField* field)
{
    CheckInactive();
    const int index = FFields.IndexOf(field);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TField> owned = std::move(FFields.FList[size_t(index)]);
    FFields.FList.erase(FFields.FList.begin() + index);
    owned->FDataSet = nullptr;
    owned->FDataIndex = owned->FCalcIndex = -1;
    return owned;
}

TField* TDataSet::ReplaceField(TField* old, std::unique_ptr<TField> replacement)
{
    CheckInactive();
    const int index = FFields.IndexOf(old);
    if (index < 0 || !replacement)
        return nullptr;
    const TField* other = replacement->FieldName().isEmpty()
                              ? nullptr
                              : FFields.FindField(replacement->FieldName());
    if (other && other != old)
        DatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(replacement->FieldName()),
                      this);
    replacement->FDataSet = this;
    TField* raw = replacement.get();
    FFields.FList[size_t(index)]->FDataSet = nullptr;
    FFields.FList[size_t(index)] = std::move(replacement);
    return raw;
}

void TDataSet::MoveField(TField* field, int index)
{
    const int from = FFields.IndexOf(field);
    if (from < 0)
        return;
    index = std::clamp(index, 0, FFields.Count() - 1);
    if (index == from)
        return;
    std::unique_ptr<TField> owned = std::move(FFields.FList[size_t(from)]);
    FFields.FList.erase(FFields.FList.begin() + from);
    FFields.FList.insert(FFields.FList.begin() + index, std::move(owned));
    if (Active())
        DataEvent(deLayoutChange);
}

// --- cached updates --------------------------------------------------------------------------

void TDataSet::SetCachedUpdates(bool value)
{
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

// --- controls and data sources ---------------------------------------------------------------

void TDataSet::DisableControls()
{
    if (FDisableCount == 0) {
        FDisableState = FState;
        FRowsChangedWhileDisabled = false;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    if (--FDisableCount > 0)
        return;
    if (FDisableState != FState)
        DataEvent(deUpdateState);
    if (FDisableState != dsInactive && FState != dsInactive) {
        if (FRowsChangedWhileDisabled)
            DataEvent(deRowsReset);
        DataEvent(deDataSetChange);
    }
    FRowsChangedWhileDisabled = false;
}

void TDataSet::DataEvent(TDataEvent event, TField* field, int row)
{
    switch (event) {
    case deFieldChange:
        if (field && (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc))
            FModified = true;
        if (FAutoCalcFields && FCalcFieldCount > 0 && (FState == dsEdit || FState == dsInsert)) {
            if (FEditSlot >= 0)
                CalculateRow(quint32(FEditSlot));
        }
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deRecordChange:
    case deUpdateState:
    case deRowsReset:
        InvalidateCalcs();
        break;
    default:
        break;
    }
    if (ControlsDisabled()) {
        if (event == deRowInserted || event == deRowDeleted || event == deRowsReset)
            FRowsChangedWhileDisabled = true;
        return;
    }
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        source->DataEvent(event, field, row);
}

void TDataSet::AddDataSource(TDataSource* source)
{
    if (!FDataSources.contains(source))
        FDataSources.append(source);
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    FDataSources.removeAll(source);
}

}  // namespace vt::db
