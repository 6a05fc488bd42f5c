// TDataSet: Locate and Lookup, through the indexes of locateindex.h or a scan.
#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace vt::db {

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
    return VarTypeIsInteger(key.VarType()) && key.VarType() != varUInt64;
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
    for (const QString& name : SplitFieldNames(names))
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
    const TInUse inUse(InUseKey(this));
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
    const TInUse inUse(InUseKey(this));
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

}  // namespace vt::db
