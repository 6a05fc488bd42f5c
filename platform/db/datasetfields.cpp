// TDataSet: reading and writing field values, calculated and lookup fields, and the field list.
#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/destroyerrorscope.h"

#include <algorithm>

namespace vt::db {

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
    // OnValidate and OnChange may free the field or the data set; both outlive the change.
    const TInUse inUse(InUseKey(this));
    const TInUse fieldInUse(&field);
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
    const TInUse inUse(InUseKey(this));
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
    const TInUse inUse(InUseKey(this));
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
    // A field of a data set may be freed by whoever holds it: it leaves the data set as it goes.
    field->SetFreeable(true);
    TField* raw = field.get();
    index = std::clamp(index, 0, FFields.Count());
    FFields.FList.insert(FFields.FList.begin() + index, std::move(field));
    return raw;
}

void TDataSet::FieldDestroyed(TField* field) noexcept
{
    // Out of the list first (whose entry owns the field being destroyed: let go without deleting),
    // so that closing, which drops default fields, does not reach it.
    const int index = FFields.IndexOf(field);
    if (index >= 0) {
        (void)FFields.FList[size_t(index)].release();
        FFields.FList.erase(FFields.FList.begin() + index);
    }
    field->FDataSet = nullptr;
    try {
        Close();
    } catch (...) {
        // A handler refused to close: the field is gone all the same, and the views lay out anew.
        // What the handler raised is for whoever freed the field.
        TDestroyErrorScope::Keep(std::current_exception());
        TDestroyErrorScope::Run([this] { DataEvent(deLayoutChange); });
    }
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
    // The caller keeps it now.
    owned->SetFreeable(false);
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
    const TInUse inUse(InUseKey(this));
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

}  // namespace vt::db
