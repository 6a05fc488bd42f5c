/*
 * Implements the registry of field classes, the shared behaviour of every field, and the
 * collections of fields and field definitions. Each field class gets a static record holding its
 * name, its parent's record and, for concrete classes, a factory. FieldClassForType and
 * TFieldDef::FieldClass pick a record, MakeField builds the field from it and copies the
 * definition's attributes, and the data set takes ownership through AddField. A field keeps no
 * value of its own: GetData and SetData pass through the owning data set, and the typed accessors
 * convert on top of them. Setters that change structure call CheckInactive first, so the owning
 * data set must be closed.
 */
#include "platform/db/fieldclasses.h"

#include "platform/db/dataset.h"
#include "platform/db/dbconsts.h"
#include "platform/db/fieldname_p.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/format.h"
#include "platform/rtl/inuse.h"
#include "platform/rtl/sysutils.h"

#include <QObject>

#include <algorithm>
#include <iterator>

namespace vt::db {

// --- class registry --------------------------------------------------------------------------

namespace {

// Factory stored in every concrete class record; it default-constructs a field of type T.
template <typename T>
std::unique_ptr<TField> Make()
{
    return std::make_unique<T>();
}

}  // namespace

// Defines a concrete class record: the name comes from stringizing the macro argument, the parent
// is that class's own record, and Make<Name> is the factory. constinit fixes the records before
// any dynamic initialization runs, so AllFieldClasses may point at them safely.
#define VT_FIELD_CLASS_INFO(Name, Parent) \
    constinit const TFieldClassInfo Name::ClassInfo = {#Name, &Parent::ClassInfo, &Make<Name>}
// Unlike the concrete form, Parent here is a pointer expression passed as it stands, and the
// factory is null, so CreateField returns nullptr for these classes.
#define VT_ABSTRACT_FIELD_CLASS_INFO(Name, Parent) \
    constinit const TFieldClassInfo Name::ClassInfo = {#Name, Parent, nullptr}

// The root record: its null Parent is what ends the walk in ClassInheritsFrom.
VT_ABSTRACT_FIELD_CLASS_INFO(TField, nullptr);
VT_FIELD_CLASS_INFO(TStringField, TField);
VT_FIELD_CLASS_INFO(TWideStringField, TStringField);
VT_FIELD_CLASS_INFO(TGuidField, TStringField);
VT_ABSTRACT_FIELD_CLASS_INFO(TNumericField, &TField::ClassInfo);
VT_FIELD_CLASS_INFO(TIntegerField, TNumericField);
VT_FIELD_CLASS_INFO(TSmallintField, TIntegerField);
VT_FIELD_CLASS_INFO(TShortintField, TIntegerField);
VT_FIELD_CLASS_INFO(TByteField, TIntegerField);
VT_FIELD_CLASS_INFO(TWordField, TIntegerField);
VT_FIELD_CLASS_INFO(TAutoIncField, TIntegerField);
VT_FIELD_CLASS_INFO(TLargeintField, TNumericField);
VT_FIELD_CLASS_INFO(TLongWordField, TNumericField);
VT_FIELD_CLASS_INFO(TFloatField, TNumericField);
VT_FIELD_CLASS_INFO(TCurrencyField, TFloatField);
VT_FIELD_CLASS_INFO(TExtendedField, TNumericField);
VT_FIELD_CLASS_INFO(TSingleField, TNumericField);
VT_FIELD_CLASS_INFO(TBCDField, TNumericField);
VT_FIELD_CLASS_INFO(TFMTBCDField, TNumericField);
VT_FIELD_CLASS_INFO(TBooleanField, TField);
VT_FIELD_CLASS_INFO(TDateTimeField, TField);
VT_FIELD_CLASS_INFO(TDateField, TDateTimeField);
VT_FIELD_CLASS_INFO(TTimeField, TDateTimeField);
VT_FIELD_CLASS_INFO(TSQLTimeStampField, TField);
VT_FIELD_CLASS_INFO(TSQLTimeStampOffsetField, TField);
VT_ABSTRACT_FIELD_CLASS_INFO(TBinaryField, &TField::ClassInfo);
VT_FIELD_CLASS_INFO(TBytesField, TBinaryField);
VT_FIELD_CLASS_INFO(TVarBytesField, TBytesField);
VT_FIELD_CLASS_INFO(TBlobField, TField);
VT_FIELD_CLASS_INFO(TMemoField, TBlobField);
VT_FIELD_CLASS_INFO(TWideMemoField, TMemoField);
VT_FIELD_CLASS_INFO(TGraphicField, TBlobField);
VT_FIELD_CLASS_INFO(TVariantField, TField);
VT_ABSTRACT_FIELD_CLASS_INFO(TObjectField, &TField::ClassInfo);
VT_FIELD_CLASS_INFO(TADTField, TObjectField);
VT_FIELD_CLASS_INFO(TArrayField, TObjectField);
VT_FIELD_CLASS_INFO(TDataSetField, TObjectField);
VT_FIELD_CLASS_INFO(TReferenceField, TDataSetField);
VT_FIELD_CLASS_INFO(TInterfaceField, TField);
VT_FIELD_CLASS_INFO(TIDispatchField, TInterfaceField);

#undef VT_FIELD_CLASS_INFO
#undef VT_ABSTRACT_FIELD_CLASS_INFO

namespace {

// Scanned in order by FieldClassByName, so the first name that matches wins. It holds the abstract
// classes too, so a lookup by name can return a class that CreateField cannot build.
constexpr TFieldClass AllFieldClasses[] = {
    &TField::ClassInfo, &TStringField::ClassInfo, &TWideStringField::ClassInfo,
    &TGuidField::ClassInfo, &TNumericField::ClassInfo, &TIntegerField::ClassInfo,
    &TSmallintField::ClassInfo, &TShortintField::ClassInfo, &TByteField::ClassInfo,
    &TWordField::ClassInfo, &TAutoIncField::ClassInfo, &TLargeintField::ClassInfo,
    &TLongWordField::ClassInfo, &TFloatField::ClassInfo, &TCurrencyField::ClassInfo,
    &TExtendedField::ClassInfo, &TSingleField::ClassInfo, &TBCDField::ClassInfo,
    &TFMTBCDField::ClassInfo, &TBooleanField::ClassInfo, &TDateTimeField::ClassInfo,
    &TDateField::ClassInfo, &TTimeField::ClassInfo, &TSQLTimeStampField::ClassInfo,
    &TSQLTimeStampOffsetField::ClassInfo, &TBinaryField::ClassInfo, &TBytesField::ClassInfo,
    &TVarBytesField::ClassInfo, &TBlobField::ClassInfo, &TMemoField::ClassInfo,
    &TWideMemoField::ClassInfo, &TGraphicField::ClassInfo, &TVariantField::ClassInfo,
    &TObjectField::ClassInfo, &TADTField::ClassInfo, &TArrayField::ClassInfo,
    &TDataSetField::ClassInfo, &TReferenceField::ClassInfo, &TInterfaceField::ClassInfo,
    &TIDispatchField::ClassInfo,
};

// Indexed directly by the TFieldType value, so entries must follow the enum's order, starting at
// ftUnknown.
const char* const FieldTypeNames[] = {
    "Unknown", "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency", "BCD",
    "Date", "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic",
    "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString",
    "Largeint", "ADT", "Array", "Reference", "DataSet", "OraBlob", "OraClob", "Variant",
    "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd", "FixedWideChar", "WideMemo",
    "OraTimeStamp", "OraInterval", "LongWord", "Shortint", "Byte", "Extended", "Connection",
    "Params", "Stream", "TimeStampOffset", "Object", "Single",
};
// Only the count is checked: a missing entry fails to build, but two swapped entries would still
// build.
static_assert(std::size(FieldTypeNames) == ftSingle + 1);

// Class names are ASCII, so Qt's case-insensitive compare is enough here; field names instead go
// through SameFieldName.
bool SameName(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Surrounding whitespace is ignored: " tintegerfield " finds TIntegerField. Returns null when no
// name matches.
TFieldClass FieldClassByName(const QString& name)
{
    const QString wanted = name.trimmed();
    for (TFieldClass c : AllFieldClasses) {
        if (SameName(wanted, c->Name))
            return c;
    }
    return nullptr;
}

// Several types share one class, for example ftFixedChar with ftString and ftOraClob with ftMemo.
// Every type not listed, including ftUnknown, ftVariant, ftCursor and ftStream, falls to
// TVariantField, so this never returns null or an abstract class.
TFieldClass FieldClassForType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar: return &TStringField::ClassInfo;
    case ftWideString:
    case ftFixedWideChar: return &TWideStringField::ClassInfo;
    case ftSmallint: return &TSmallintField::ClassInfo;
    case ftInteger: return &TIntegerField::ClassInfo;
    case ftWord: return &TWordField::ClassInfo;
    case ftShortint: return &TShortintField::ClassInfo;
    case ftByte: return &TByteField::ClassInfo;
    case ftAutoInc: return &TAutoIncField::ClassInfo;
    case ftLargeint: return &TLargeintField::ClassInfo;
    case ftLongWord: return &TLongWordField::ClassInfo;
    case ftBoolean: return &TBooleanField::ClassInfo;
    case ftFloat: return &TFloatField::ClassInfo;
    case ftCurrency: return &TCurrencyField::ClassInfo;
    case ftExtended: return &TExtendedField::ClassInfo;
    case ftSingle: return &TSingleField::ClassInfo;
    case ftBCD: return &TBCDField::ClassInfo;
    case ftFMTBcd: return &TFMTBCDField::ClassInfo;
    case ftDate: return &TDateField::ClassInfo;
    case ftTime: return &TTimeField::ClassInfo;
    case ftDateTime: return &TDateTimeField::ClassInfo;
    case ftTimeStamp:
    case ftOraTimeStamp: return &TSQLTimeStampField::ClassInfo;
    case ftTimeStampOffset: return &TSQLTimeStampOffsetField::ClassInfo;
    case ftBytes: return &TBytesField::ClassInfo;
    case ftVarBytes: return &TVarBytesField::ClassInfo;
    case ftBlob:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle: return &TBlobField::ClassInfo;
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return &TMemoField::ClassInfo;
    case ftWideMemo: return &TWideMemoField::ClassInfo;
    case ftGraphic: return &TGraphicField::ClassInfo;
    case ftGuid: return &TGuidField::ClassInfo;
    case ftADT: return &TADTField::ClassInfo;
    case ftArray: return &TArrayField::ClassInfo;
    case ftReference: return &TReferenceField::ClassInfo;
    case ftDataSet: return &TDataSetField::ClassInfo;
    case ftInterface: return &TInterfaceField::ClassInfo;
    case ftIDispatch: return &TIDispatchField::ClassInfo;
    default: return &TVariantField::ClassInfo;
    }
}

// Returns null for a null class and for an abstract one, because both lack a factory.
std::unique_ptr<TField> CreateField(TFieldClass fieldClass)
{
    if (!fieldClass || !fieldClass->Create)
        return nullptr;
    return fieldClass->Create();
}

// The class counts as its own ancestor. Tracing TSmallintField against TNumericField:
// TSmallintField, then TIntegerField, then TNumericField, which matches. A null fieldClass gives
// false.
bool ClassInheritsFrom(TFieldClass fieldClass, TFieldClass ancestor)
{
    for (TFieldClass c = fieldClass; c; c = c->Parent) {
        if (c == ancestor)
            return true;
    }
    return false;
}

// Values outside the table's range report "Unknown" rather than indexing past the array.
QString FieldTypeName(TFieldType type)
{
    if (type < ftUnknown || type > ftSingle)
        return QStringLiteral("Unknown");
    return QString::fromLatin1(FieldTypeNames[type]);
}

// Every byte becomes one array element holding 0 to 255. The quint8 cast matters where char is
// signed: byte 0xFF gives 255, not -1.
Variant BytesToVariant(const QByteArray& bytes)
{
    QList<Variant> items;
    items.reserve(bytes.size());
    for (char b : bytes)
        items.append(Variant(quint8(b)));
    return Variant(items);
}

// A Null or Empty value gives no bytes, and a scalar gives its text as UTF-8. Array elements keep
// only their low 8 bits: 256 becomes 0 and -1 becomes 255.
QByteArray VariantToBytes(const Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return QByteArray();
    if (!value.IsArray())
        return value.ToString().toUtf8();
    QByteArray bytes;
    const int n = value.ArrayCount();
    bytes.reserve(n);
    for (int i = 0; i < n; ++i)
        bytes.append(char(quint8(value.At(i).ToInteger())));
    return bytes;
}

// --- TField ----------------------------------------------------------------------------------

TField::TField(TFieldType dataType) : FDataType(dataType) {}

TField::~TField()
{
    // A field freed on its own leaves its data set, as the class library's does; the data set
    // closes, and no handler of that may destroy the field a second time.
    if (FDataSet) {
        const TInUse dying(this, TInUse::ikDestructor);
        FDataSet->FieldDestroyed(this);
    }
}

// Gives -1 for a field with no data set.
int TField::Index() const
{
    return FDataSet ? FDataSet->Fields().IndexOf(this) : -1;
}

// Does nothing for a field with no data set; otherwise the data set does the reordering.
void TField::SetIndex(int index)
{
    if (FDataSet)
        FDataSet->MoveField(this, index);
}

void TField::CheckInactive() const
{
    if (FDataSet)
        FDataSet->CheckInactive();
}

// The duplicate check uses the data set's case-insensitive FindField. Renaming "ID" to "id" passes
// because the match is the field itself, but taking a name held by another field raises. A field
// with no data set is renamed without any check.
void TField::SetFieldName(const QString& name)
{
    CheckInactive();
    if (FDataSet) {
        const TField* other = FDataSet->FindField(name);
        if (other && other != this)
            DatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(name), FDataSet);
    }
    FFieldName = name;
}

// A label equal to the field name is stored empty, so setting it gives the same state as clearing
// it. This compare is case-sensitive, so "name" on field "Name" is kept as typed.
void TField::SetDisplayLabel(const QString& label)
{
    const QString value = label == FFieldName ? QString() : label;
    if (value == FDisplayLabel)
        return;
    FDisplayLabel = value;
    PropertyChanged(true);
}

// The inactive check comes before validation, so an open data set raises even for a valid size.
void TField::SetSize(int size)
{
    CheckInactive();
    CheckSize(size);
    FSize = size;
}

// The base class rejects only negative sizes; 0 passes. AssignProperties relies on this check
// raising EDatabaseError for a size the class cannot take.
void TField::CheckSize(int size) const
{
    if (size < 0)
        DatabaseError(QLatin1String(SInvalidFieldSize));
}

void TField::SetFieldKind(TFieldKind kind)
{
    CheckInactive();
    FFieldKind = kind;
}

TDataSet* TField::LookupDataSet() const
{
    return FLookupDataSet.data();
}

// A field cannot look up in its own data set. Null clears the link.
void TField::SetLookupDataSet(TDataSet* dataSet)
{
    if (dataSet && dataSet == FDataSet)
        DatabaseError(QLatin1String(SCircularDataLink), FDataSet);
    FLookupDataSet = dataSet;
}

// Width, visibility and label changes report a layout change, while alignment and read-only
// changes report a data change. Each setter fires only when the value really changes.
void TField::SetDisplayWidth(int width)
{
    if (width == FDisplayWidth)
        return;
    FDisplayWidth = width;
    PropertyChanged(true);
}

void TField::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    PropertyChanged(true);
}

void TField::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    PropertyChanged(false);
}

void TField::SetReadOnly(bool readOnly)
{
    if (readOnly == FReadOnly)
        return;
    FReadOnly = readOnly;
    PropertyChanged(false);
}

// The flag is set even for an empty string, recording that the characters were assigned;
// AssignProperties copies it along with them.
void TField::SetValidChars(const QString& chars)
{
    FValidChars = chars;
    FValidCharsSet = true;
}

// An empty set accepts every character.
bool TField::IsValidChar(QChar ch) const
{
    const QString chars = ValidChars();
    return chars.isEmpty() || chars.contains(ch);
}

// A closed or missing data set gets no event.
void TField::PropertyChanged(bool layout)
{
    if (FDataSet && FDataSet->Active())
        FDataSet->DataEvent(layout ? deLayoutChange : deDataSetChange);
}

// A null QVariant from the data set is what IsNull reports as a null field.
QVariant TField::GetData() const
{
    if (!FDataSet)
        DatabaseError(QString::fromLatin1(SDataSetMissing).arg(DisplayName()));
    return FDataSet->GetFieldData(*this);
}

void TField::SetData(const QVariant& stored)
{
    if (!FDataSet)
        DatabaseError(QString::fromLatin1(SDataSetMissing).arg(DisplayName()));
    FDataSet->SetFieldData(*this, stored);
}

// Subclasses override the accessors they support; the others end here. For example, AsInteger on a
// base field reports the type name "Integer".
void TField::AccessError(const char* typeName) const
{
    DatabaseError(QString::fromLatin1(SFieldAccessError)
                      .arg(DisplayName(), QString::fromLatin1(typeName)));
}

// %g keeps the bounds short: 32767 prints as "32767" and 1e20 as "1e+20".
void TField::RangeError(double value, double min, double max) const
{
    const auto g = [](double v) { return Format(QStringLiteral("%g"), {v}); };
    DatabaseError(QString::fromLatin1(SFieldRangeError).arg(g(value), DisplayName(), g(min), g(max)));
}

// Goes through GetData, so a field with no data set raises instead of returning true.
bool TField::IsNull() const
{
    return GetData().isNull();
}

void TField::Clear()
{
    SetData(QVariant());
}

Variant TField::ToVariant(const QVariant& stored) const
{
    if (stored.isNull())
        return Null();
    return Variant::FromQVariant(stored);
}

// Both Null and Empty clear the field, so neither ever reaches SetData.
void TField::SetAsVariant(const Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        Clear();
    else
        SetData(value.ToQVariant());
}

QString TField::AsString() const
{
    return VarToStr(AsVariant());
}

void TField::SetAsString(const QString&)
{
    AccessError("String");
}

int TField::AsInteger() const
{
    AccessError("Integer");
}

void TField::SetAsInteger(int)
{
    AccessError("Integer");
}

qint64 TField::AsLargeInt() const
{
    AccessError("LargeInt");
}

void TField::SetAsLargeInt(qint64)
{
    AccessError("LargeInt");
}

double TField::AsFloat() const
{
    AccessError("Float");
}

void TField::SetAsFloat(double)
{
    AccessError("Float");
}

// Built on AsFloat, so any class that supports floats also reads as currency; writes go back
// through SetAsFloat as a double.
Currency TField::AsCurrency() const
{
    return FloatToCurr(AsFloat());
}

void TField::SetAsCurrency(Currency value)
{
    SetAsFloat(value.ToDouble());
}

TDateTime TField::AsDateTime() const
{
    AccessError("DateTime");
}

void TField::SetAsDateTime(TDateTime)
{
    AccessError("DateTime");
}

bool TField::AsBoolean() const
{
    AccessError("Boolean");
}

void TField::SetAsBoolean(bool)
{
    AccessError("Boolean");
}

QByteArray TField::AsBytes() const
{
    AccessError("Bytes");
}

void TField::SetAsBytes(const QByteArray&)
{
    AccessError("Bytes");
}

// The data set supplies the value from before the edit, and ToVariant maps a null there to Null.
Variant TField::OldValue() const
{
    if (!FDataSet)
        DatabaseError(QString::fromLatin1(SDataSetMissing).arg(DisplayName()));
    return ToVariant(FDataSet->GetOldFieldData(*this));
}

QString TField::GetText(bool) const
{
    return AsString();
}

// An OnGetText handler replaces GetText completely. It starts from an empty string, so a handler
// that writes nothing shows "". The flag is true for display text and false for edit text.
QString TField::DisplayText() const
{
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    return GetText(true);
}

QString TField::Text() const
{
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return GetText(false);
}

// An OnSetText handler replaces the conversion completely; without one, text goes through
// SetAsString, which the base class rejects.
void TField::SetText(const QString& text)
{
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

// Null is checked first, so a null source clears even a blob. Between blobs, text goes as a string
// only when both sides are text blobs; otherwise the raw bytes are copied, so bytes are never read
// as text.
void TField::AssignValue(const TField& source)
{
    if (source.IsNull()) {
        Clear();
    } else if (IsBlob() && source.IsBlob()) {
        if (IsTextBlob() && source.IsTextBlob())
            SetAsString(source.AsString());
        else
            SetAsBytes(source.AsBytes());
    } else {
        SetAsVariant(source.AsVariant());
    }
}

// Copies the settings and event handlers but not the data type or the data set. Unlike the public
// setters, it skips CheckInactive and PropertyChanged.
void TField::AssignProperties(const TField& source)
{
    FFieldName = source.FFieldName;
    FDisplayLabel = source.FDisplayLabel;
    FOrigin = source.FOrigin;
    // Size is taken only when it is positive and both classes publish it, and then only if this
    // class's CheckSize accepts it.
    if (source.FSize > 0 && PublishesSize() && source.PublishesSize()) {
        try {
            CheckSize(source.FSize);
            FSize = source.FSize;
        } catch (const EDatabaseError&) {
            // The other class's size means something else here (decimals against characters).
        }
    }
    FFieldKind = source.FFieldKind;
    FLookupDataSet = source.FLookupDataSet;
    FKeyFields = source.FKeyFields;
    FLookupKeyFields = source.FLookupKeyFields;
    FLookupResultField = source.FLookupResultField;
    FDisplayWidth = source.FDisplayWidth;
    FVisible = source.FVisible;
    FAlignment = source.FAlignment;
    FReadOnly = source.FReadOnly;
    FRequired = source.FRequired;
    FTag = source.FTag;
    FProviderFlags = source.FProviderFlags;
    FTransliterate = source.FTransliterate;
    FEditMask = source.FEditMask;
    FValidChars = source.FValidChars;
    FValidCharsSet = source.FValidCharsSet;
    OnGetText = source.OnGetText;
    OnSetText = source.OnSetText;
    OnChange = source.OnChange;
    OnValidate = source.OnValidate;
}

// Calculated, internal-calc and aggregate fields are never editable. A field with no data set is
// editable unless marked read-only.
bool TField::CanModify() const
{
    if (FReadOnly || FFieldKind == fkCalculated || FFieldKind == fkInternalCalc ||
        FFieldKind == fkAggregate)
        return false;
    return !FDataSet || FDataSet->CanModify();
}

void TField::FocusControl()
{
    if (FDataSet && FDataSet->Active())
        FDataSet->DataEvent(deFocusControl, this);
}

// Any null the driver gives, typed or not, is stored as an invalid QVariant, so later isNull
// checks see one form.
QVariant TField::ToStored(const QVariant& driverValue) const
{
    return driverValue.isNull() ? QVariant() : driverValue;
}

// Identity in the base class; subclasses may convert the stored form back for the driver.
QVariant TField::ToDriver(const QVariant& stored) const
{
    return stored;
}

// --- TFields ---------------------------------------------------------------------------------

TField* TFields::operator[](int index) const
{
    // Valid indexes run from 0 to Count()-1: with three fields, index 3 raises.
    if (index < 0 || index >= Count())
        DatabaseError(QLatin1String(SFieldIndexError), FDataSet);
    return FList[size_t(index)].get();
}

// Returns the first match in list order, compared without case through SameFieldName.
TField* TFields::FindField(const QString& fieldName) const
{
    for (const auto& field : FList) {
        if (SameFieldName(field->FieldName(), fieldName))
            return field.get();
    }
    return nullptr;
}

// The same lookup, but a missing name raises and reports the data set.
TField* TFields::FieldByName(const QString& fieldName) const
{
    TField* field = FindField(fieldName);
    if (!field)
        DatabaseError(QString::fromLatin1(SFieldNotFound).arg(fieldName), FDataSet);
    return field;
}

// Compares pointers, not names; gives -1 for a field not in the list.
int TFields::IndexOf(const TField* field) const
{
    for (size_t i = 0; i < FList.size(); ++i) {
        if (FList[i].get() == field)
            return int(i);
    }
    return -1;
}

// --- TFieldDef, TFieldDefs -------------------------------------------------------------------

TFieldClass TFieldDef::FieldClass() const
{
    // A BCD definition with Size above 4 gets the FMT class: Size 4 stays TBCDField, while 5
    // becomes TFMTBCDField.
    if (DataType == ftBCD && Size > 4)
        return &TFMTBCDField::ClassInfo;
    return FieldClassForType(DataType);
}

// FieldClass yields only concrete classes, so the factory always gives a field here.
std::unique_ptr<TField> TFieldDef::MakeField() const
{
    // Qualified because the member TFieldDef::CreateField would otherwise hide the free function.
    std::unique_ptr<TField> field = vt::db::CreateField(FieldClass());
    field->FFieldName = Name;
    // Size applies to string fields other than GUID, to blobs and to both BCD classes. A
    // definition Size of -1 is stored as 0.
    const bool sized = (dynamic_cast<TStringField*>(field.get()) &&
                        !dynamic_cast<TGuidField*>(field.get())) ||
                       field->IsBlob() || dynamic_cast<TBCDField*>(field.get()) ||
                       dynamic_cast<TFMTBCDField*>(field.get());
    // A driver that does not know a column's size (SQLite) gives 0 or less: no limit then,
    // rather than the class's default size that would cut the text.
    if (sized)
        field->FSize = std::max(0, Size);
    // Precision is set only on fields that are, or derive from, TBCDField.
    if (auto* bcd = dynamic_cast<TBCDField*>(field.get()))
        bcd->SetPrecision(Precision);
    field->FRequired = Required;
    field->FReadOnly = ReadOnly;
    field->FOrigin = Origin;
    // Adds pfInKey to whatever flags the field already holds.
    if (InKey)
        field->FProviderFlags |= pfInKey;
    return field;
}

// The data set takes ownership of the new field and returns a pointer to it.
TField* TFieldDef::CreateField(TDataSet& dataSet) const
{
    return dataSet.AddField(MakeField());
}

// Duplicates are found without case, so adding "id" after "ID" raises. The new definition goes to
// the end of the list.
TFieldDef* TFieldDefs::Add(const QString& name, TFieldType dataType, int size, bool required)
{
    if (Find(name))
        DatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(name), FDataSet);
    auto def = std::make_unique<TFieldDef>();
    def->Name = name;
    def->DataType = dataType;
    def->Size = size;
    def->Required = required;
    FList.push_back(std::move(def));
    return FList.back().get();
}

TFieldDef* TFieldDefs::Find(const QString& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : FList[size_t(index)].get();
}

// Returns the first match in list order, or -1 when none matches.
int TFieldDefs::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < FList.size(); ++i) {
        if (SameFieldName(FList[i]->Name, name))
            return int(i);
    }
    return -1;
}

// The data set rebuilds this list itself.
void TFieldDefs::Update()
{
    FDataSet->UpdateFieldDefs();
}

}  // namespace vt::db
