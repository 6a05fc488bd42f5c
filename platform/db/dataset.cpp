#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/datasource.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

QStringList SplitFieldNames(const QString& names)
{
    QStringList result;
    for (const QString& part : names.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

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
    const qint64 slot = FReadRow >= 0 ? ReadSlot() : CurrentSlot();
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
    const QStringList keyFields = SplitFieldNames(field.KeyFields());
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
    if (!FRecords || FCalcSlot >= 0 || FRecords->Calcs.empty())
        return;
    // clear() zeroes every bucket: once a grid has shown many records the table keeps that many
    // buckets, and emptying it at every move of a walk would cost the whole table each time.
    if (FRecords->Calcs.bucket_count() > 64)
        FRecords->Calcs = {};
    else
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
