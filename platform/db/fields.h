#pragma once
// The fields of a data set: TField and its classes with Delphi's class names and conversion rules,
// the field list of a data set (TFields) and the column definitions it is built from (TFieldDefs).
//
// A field reads and writes the record its data set shows: the current one, or while a view paints
// or calculated fields are computed, another one. Values are kept per class in one stored form
// (text, 64-bit integer, double, Currency scaled by 10,000, TDateTime, bool or bytes); the
// conversions between that form and what a driver gives or takes are the field's own.

#include "platform/db/dbtypes.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

#include <QBuffer>
#include <QByteArray>
#include <QFlags>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace vt::db {

class TDataSet;
class TField;

// Delphi's TFieldKind.
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

// Delphi's TAlignment, for the text of a field in a view.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Delphi's TProviderFlag: how a field takes part in the statements that write a row back.
enum TProviderFlag { pfInUpdate = 0x1, pfInWhere = 0x2, pfInKey = 0x4, pfHidden = 0x8 };
Q_DECLARE_FLAGS(TProviderFlags, TProviderFlag)

// Delphi's TBlobStreamMode.
enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

using TFieldNotifyEvent = std::function<void(TField& sender)>;
// Gives the text of a field: text starts empty; displayText tells DisplayText from Text.
using TFieldGetTextEvent = std::function<void(TField& sender, QString& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField& sender, const QString& text)>;

// A field class as Delphi's TFieldClass: its name, its parent class and how to make one
// (nullptr for the abstract classes TField, TNumericField, TBinaryField and TObjectField).
struct TFieldClassInfo {
    const char* Name;
    const TFieldClassInfo* Parent;
    std::unique_ptr<TField> (*Create)();
};
using TFieldClass = const TFieldClassInfo*;

// The field class of that name, without regard to case or surrounding blanks; nullptr when
// there is none. Every class of the field hierarchy below is known.
TFieldClass FieldClassByName(const QString& name);
// The class a default field of that type gets (TStringField for ftString, ...); a type without
// a field class gives TVariantField.
TFieldClass FieldClassForType(TFieldType type);
// A new field of the class; nullptr for nullptr or an abstract class.
std::unique_ptr<TField> CreateField(TFieldClass fieldClass);
// True when fieldClass is ancestor or derives from it.
bool ClassInheritsFrom(TFieldClass fieldClass, TFieldClass ancestor);
// Delphi's name of a field type: "String", "Integer", "WideMemo", ...
QString FieldTypeName(TFieldType type);

// Bytes as Delphi's byte-array Variant (an array of Byte items), and back. VariantToBytes takes
// such an array, or text as UTF-8; Null and Unassigned give no bytes.
Variant BytesToVariant(const QByteArray& bytes);
QByteArray VariantToBytes(const Variant& value);

#define VT_FIELD_CLASS(Name)                                              \
public:                                                                   \
    static const TFieldClassInfo ClassInfo;                               \
    TFieldClass FieldClass() const override { return &ClassInfo; }

// Delphi's TField. A field belongs to at most one data set, which owns it; structural changes
// (name, size, kind, attach, detach) need the data set closed, as in Delphi.
class TField {
public:
    static const TFieldClassInfo ClassInfo;

    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;
    virtual ~TField();

    // The class of the field (its Delphi name, parent and factory).
    virtual TFieldClass FieldClass() const { return &ClassInfo; }
    // The Delphi class name: "TStringField", "TIntegerField", ... (the class registry's answer).
    QString ClassName() const;
    // True when the field's class is the named one or derives from it (name compared without case).
    bool InheritsFrom(const QString& className) const;

    // The component name (Delphi's Name), apart from FieldName.
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    // The data set the field belongs to, or nullptr.
    TDataSet* DataSet() const { return FDataSet; }
    // Position in the data set's field list; -1 when the field belongs to none.
    int Index() const;
    // Moves the field to position index of its data set's list (clamped to the list).
    void SetIndex(int index);
    // 1-based number of the field's value in a record while its data set is open; 0 otherwise.
    int FieldNo() const { return FDataIndex + 1; }

    const QString& FieldName() const { return FFieldName; }
    // Raises EDatabaseError while the data set is open.
    void SetFieldName(const QString& name);
    // DisplayLabel, or FieldName when no label is set.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& label);
    // The name used in messages: DisplayLabel (which falls back to FieldName).
    QString DisplayName() const { return DisplayLabel(); }
    // "TABLE.COLUMN" as the driver gave it, or what the program set.
    const QString& Origin() const { return FOrigin; }
    void SetOrigin(const QString& origin) { FOrigin = origin; }
    TFieldType DataType() const { return FDataType; }
    // Characters of a string field, decimals of a BCD field, bytes of a bytes field; 0 otherwise.
    int Size() const { return FSize; }
    // Raises EDatabaseError while the data set is open or for a size the class refuses.
    void SetSize(int size);

    TFieldKind FieldKind() const { return FFieldKind; }
    // Raises EDatabaseError while the data set is open.
    void SetFieldKind(TFieldKind kind);
    // Calculated or internally calculated.
    bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkInternalCalc; }
    bool Lookup() const { return FFieldKind == fkLookup; }
    // The lookup: KeyFields of this data set ("A;B") are found in LookupKeyFields of
    // LookupDataSet, whose LookupResultField gives the value.
    TDataSet* LookupDataSet() const;
    void SetLookupDataSet(TDataSet* dataSet);
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& names) { FKeyFields = names; }
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& names) { FLookupKeyFields = names; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& name) { FLookupResultField = name; }

    int DisplayWidth() const { return FDisplayWidth >= 0 ? FDisplayWidth : DefaultWidth(); }
    void SetDisplayWidth(int width);
    bool Visible() const { return FVisible; }
    // Views show only visible fields; a change re-lays them out.
    void SetVisible(bool visible);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    // A data field that must not be null when a record is posted.
    bool Required() const { return FRequired; }
    void SetRequired(bool required) { FRequired = required; }
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr tag) { FTag = tag; }
    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags flags) { FProviderFlags = flags; }
    bool Transliterate() const { return FTransliterate; }
    void SetTransliterate(bool value) { FTransliterate = value; }
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& mask) { FEditMask = mask; }
    // The characters an editor lets through; empty means every character.
    QString ValidChars() const { return FValidCharsSet ? FValidChars : DefaultValidChars(); }
    void SetValidChars(const QString& chars);
    // ch is among ValidChars (always true when they are empty).
    bool IsValidChar(QChar ch) const;

    // The record the field sees has no value for it (also when the data set is closed or empty).
    bool IsNull() const;
    // Sets the value to null.
    void Clear();
    // The value as a Variant (Null when null): text, integer, double, Currency, Boolean, date or,
    // for binary fields, an array of bytes. Setting converts with Variant's cast rules.
    Variant Value() const { return AsVariant(); }
    void SetValue(const Variant& value) { SetAsVariant(value); }
    Variant AsVariant() const { return ToVariant(GetData()); }
    virtual void SetAsVariant(const Variant& value);
    // The conversions of Delphi's TField: a class without one raises EDatabaseError
    // "Cannot access field 'X' as type T"; a null value reads as "", 0, 0.0 or False.
    virtual QString AsString() const;
    virtual void SetAsString(const QString& value);
    virtual int AsInteger() const;
    virtual void SetAsInteger(int value);
    virtual qint64 AsLargeInt() const;
    virtual void SetAsLargeInt(qint64 value);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double value);
    virtual Currency AsCurrency() const;
    virtual void SetAsCurrency(Currency value);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime value);
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool value);
    virtual QByteArray AsBytes() const;
    virtual void SetAsBytes(const QByteArray& value);
    // The value the record had before it was changed: as fetched (or as last written to the
    // store) while the change is not applied; Null for a record being inserted.
    Variant OldValue() const;

    // The text a view shows: OnGetText when set, else the class's own (DisplayFormat applies).
    QString DisplayText() const;
    // The text an editor edits: OnGetText when set, else the class's own (EditFormat applies).
    QString Text() const;
    // Takes text from an editor: OnSetText when set, else SetAsString.
    void SetText(const QString& text);
    // The class's own text, without OnGetText.
    virtual QString GetText(bool displayText) const;

    // Copies the value of source (Delphi's Assign): bytes for blob and binary fields, else Value.
    void AssignValue(const TField& source);
    // Copies the published properties of source (names, label, origin, size where both classes
    // have one, flags, formats where both have them, lookup settings and the event handlers);
    // the data set and the value are not touched.
    virtual void AssignProperties(const TField& source);
    // The field can be written now: it and its data set are not read-only.
    bool CanModify() const;
    // Asks the controls that show the field to take the focus.
    void FocusControl();

    // The published properties by their Delphi names, as the class registry knows them, for code
    // that sets them by name.
    QStringList PropertyNames() const;
    bool HasProperty(const QString& name) const;
    // Raises EDatabaseError "Property X does not exist" for a name the class does not publish.
    Variant GetPropValue(const QString& name) const;
    void SetPropValue(const QString& name, const Variant& value);

    // A driver's value (as TDbResult carries it) in the field's stored form; raises
    // EDatabaseError when it cannot be read as the field's type.
    virtual QVariant ToStored(const QVariant& driverValue) const;
    // A stored value as a statement binds it: QString, qlonglong, double, bool, QDateTime/
    // QDate/QTime or QByteArray; null stays a null QVariant.
    virtual QVariant ToDriver(const QVariant& stored) const;
    // A stored value as the field's Variant (Null for null).
    virtual Variant ToVariant(const QVariant& stored) const;
    // The value of the record the field sees, as a statement binds it (see ToDriver).
    QVariant AsDriverValue() const { return ToDriver(GetData()); }

    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    // After a new value is written.
    TFieldNotifyEvent OnChange;
    // Before a new value is kept: it reads the new value; raising rejects it.
    TFieldNotifyEvent OnValidate;

protected:
    explicit TField(TFieldType dataType);

    // The stored value of the record the field sees; a null QVariant when none.
    QVariant GetData() const;
    // Writes a stored value through the data set's checks and events.
    void SetData(const QVariant& stored);
    [[noreturn]] void AccessError(const char* typeName) const;
    [[noreturn]] void RangeError(double value, double min, double max) const;
    // Re-lays out (true) or repaints (false) the views of the data set.
    void PropertyChanged(bool layout);
    void CheckInactive() const;
    virtual int DefaultWidth() const { return 10; }
    virtual QString DefaultValidChars() const { return QString(); }
    virtual bool IsBlob() const { return false; }
    // Text kept in a blob (a memo).
    virtual bool IsTextBlob() const { return false; }
    // The class publishes Size.
    virtual bool PublishesSize() const { return false; }
    void SetDataType(TFieldType type) { FDataType = type; }
    // Sets a size the class fixes, without the open check.
    void InitSize(int size) { FSize = size; }
    // The class's check of SetSize; raises EDatabaseError for a size it refuses.
    virtual void CheckSize(int size) const;

private:
    friend class TDataSet;
    friend class TFields;
    friend class TFieldDef;

    QString FName;
    TDataSet* FDataSet = nullptr;
    QString FFieldName;
    QString FDisplayLabel;
    QString FOrigin;
    TFieldType FDataType;
    int FSize = 0;
    TFieldKind FFieldKind = fkData;
    QPointer<TDataSet> FLookupDataSet;
    QString FKeyFields;
    QString FLookupKeyFields;
    QString FLookupResultField;
    int FDisplayWidth = -1;
    bool FVisible = true;
    TAlignment FAlignment = taLeftJustify;
    bool FReadOnly = false;
    bool FRequired = false;
    qintptr FTag = 0;
    TProviderFlags FProviderFlags = TProviderFlags(pfInUpdate | pfInWhere);
    bool FTransliterate = true;
    QString FEditMask;
    QString FValidChars;
    bool FValidCharsSet = false;
    // Where the value lives in a record while the data set is open: the slot of a data field in
    // the record's values, or of a calculated or lookup field in its calculated values.
    int FDataIndex = -1;
    int FCalcIndex = -1;
};

// Delphi's TStringField: text of at most Size characters (longer text is cut, as in Delphi).
class TStringField : public TField {
    VT_FIELD_CLASS(TStringField)
public:
    TStringField();
    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    Currency AsCurrency() const override;
    void SetAsCurrency(Currency value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    // True when the text starts with T, t, Y or y; setting writes "T" or "F".
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    QByteArray AsBytes() const override;
    void SetAsBytes(const QByteArray& value) override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;

protected:
    explicit TStringField(TFieldType dataType, int size);
    int DefaultWidth() const override { return Size(); }
    bool PublishesSize() const override { return true; }
    void CheckSize(int size) const override;
};

// Delphi's TWideStringField.
class TWideStringField : public TStringField {
    VT_FIELD_CLASS(TWideStringField)
public:
    TWideStringField();
};

// Delphi's TGuidField: a GUID as text of 38 characters.
class TGuidField : public TStringField {
    VT_FIELD_CLASS(TGuidField)
public:
    TGuidField();

protected:
    void CheckSize(int size) const override;
};

// Delphi's TNumericField: DisplayFormat and EditFormat (FormatFloat's formats), right-aligned.
class TNumericField : public TField {
public:
    static const TFieldClassInfo ClassInfo;
    TFieldClass FieldClass() const override { return &ClassInfo; }

    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& format);
    void AssignProperties(const TField& source) override;

protected:
    explicit TNumericField(TFieldType dataType);
    // DisplayFormat for the display text, EditFormat (or DisplayFormat when it is empty) for
    // the edit text, as Delphi picks them.
    const QString& FormatFor(bool displayText) const;

private:
    QString FDisplayFormat;
    QString FEditFormat;
};

// What the integer field classes share, whatever their width: a whole number within the kind's
// range, or within MinValue..MaxValue while either is not 0, kept as a 64-bit integer. A kind whose
// range fits 32 bits reads text as a 32-bit integer, as Delphi's Longint fields do; a wider kind
// reads 64-bit text and refuses AsInteger for a value beyond 32 bits.
class TIntegerFieldBase : public TNumericField {
public:
    qint64 MinValue() const { return FMinValue; }
    void SetMinValue(qint64 value) { FMinValue = value; }
    qint64 MaxValue() const { return FMaxValue; }
    void SetMaxValue(qint64 value) { FMaxValue = value; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    // Exact for every whole amount Currency holds; a value beyond its range raises EConvertError.
    Currency AsCurrency() const override;
    void SetAsCurrency(Currency value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    // Takes MinValue and MaxValue from any integer field as well.
    void AssignProperties(const TField& source) override;

protected:
    TIntegerFieldBase(TFieldType dataType, qint64 low, qint64 high);
    QString DefaultValidChars() const override;
    // Checks the range and stores.
    void StoreInteger(qint64 value);
    // The Variant kind the class gives (varInteger, varSmallint, varInt64, ...).
    virtual Variant MakeVariant(qint64 value) const = 0;

private:
    // The kind's range passes 32 bits.
    bool Wide() const;

    qint64 FLow;
    qint64 FHigh;
    qint64 FMinValue = 0;
    qint64 FMaxValue = 0;
};

// Delphi's TIntegerField and its narrower kinds: a 32-bit integer.
class TIntegerField : public TIntegerFieldBase {
    VT_FIELD_CLASS(TIntegerField)
public:
    TIntegerField();

protected:
    TIntegerField(TFieldType dataType, qint64 low, qint64 high);
    int DefaultWidth() const override { return 11; }
    Variant MakeVariant(qint64 value) const override { return Variant(int(value)); }
};

class TSmallintField : public TIntegerField {
    VT_FIELD_CLASS(TSmallintField)
public:
    TSmallintField();

protected:
    int DefaultWidth() const override { return 6; }
    Variant MakeVariant(qint64 value) const override { return Variant(qint16(value)); }
};

class TShortintField : public TIntegerField {
    VT_FIELD_CLASS(TShortintField)
public:
    TShortintField();

protected:
    int DefaultWidth() const override { return 4; }
    Variant MakeVariant(qint64 value) const override { return Variant(qint8(value)); }
};

class TByteField : public TIntegerField {
    VT_FIELD_CLASS(TByteField)
public:
    TByteField();

protected:
    int DefaultWidth() const override { return 3; }
    Variant MakeVariant(qint64 value) const override { return Variant(quint8(value)); }
};

class TWordField : public TIntegerField {
    VT_FIELD_CLASS(TWordField)
public:
    TWordField();

protected:
    int DefaultWidth() const override { return 6; }
    Variant MakeVariant(qint64 value) const override { return Variant(quint16(value)); }
};

class TAutoIncField : public TIntegerField {
    VT_FIELD_CLASS(TAutoIncField)
public:
    TAutoIncField();
};

// Delphi's TLargeintField: a 64-bit integer.
class TLargeintField : public TIntegerFieldBase {
    VT_FIELD_CLASS(TLargeintField)
public:
    TLargeintField();

protected:
    TLargeintField(TFieldType dataType, qint64 low, qint64 high);
    int DefaultWidth() const override { return 15; }
    Variant MakeVariant(qint64 value) const override { return Variant(value); }
};

// Delphi's TLongWordField: 0 .. 4294967295.
class TLongWordField : public TLargeintField {
    VT_FIELD_CLASS(TLongWordField)
public:
    TLongWordField();

protected:
    int DefaultWidth() const override { return 10; }
    Variant MakeVariant(qint64 value) const override { return Variant(quint32(value)); }
};

// Delphi's TFloatField: a double shown with Precision significant digits (15), or in the
// currency form when Currency is set; MinValue..MaxValue checked when either is not 0.
class TFloatField : public TNumericField {
    VT_FIELD_CLASS(TFloatField)
public:
    TFloatField();
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    vt::Currency AsCurrency() const override;
    void SetAsCurrency(vt::Currency value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    TFloatField(TFieldType dataType, int precision);
    QString DefaultValidChars() const override;
    // The value as the class keeps it (TSingleField rounds to single precision).
    virtual double Normalize(double value) const { return value; }

private:
    bool FCurrency = false;
    int FPrecision;
    double FMinValue = 0;
    double FMaxValue = 0;
};

// Delphi's TCurrencyField: a TFloatField with Currency set.
class TCurrencyField : public TFloatField {
    VT_FIELD_CLASS(TCurrencyField)
public:
    TCurrencyField();
};

// Delphi's TExtendedField (kept as a double here, 18 digits shown).
class TExtendedField : public TFloatField {
    VT_FIELD_CLASS(TExtendedField)
public:
    TExtendedField();
};

// Delphi's TSingleField: a single-precision float.
class TSingleField : public TFloatField {
    VT_FIELD_CLASS(TSingleField)
public:
    TSingleField();

protected:
    double Normalize(double value) const override { return double(float(value)); }
};

// Delphi's TBCDField: an exact Currency value (four decimals); Size is the number of decimals
// and Precision the number of digits the column holds.
class TBCDField : public TNumericField {
    VT_FIELD_CLASS(TBCDField)
public:
    TBCDField();
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int value) { FPrecision = value; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    vt::Currency AsCurrency() const override;
    void SetAsCurrency(vt::Currency value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    explicit TBCDField(TFieldType dataType);
    QString DefaultValidChars() const override;
    bool PublishesSize() const override { return true; }
    void CheckSize(int size) const override;

private:
    bool FCurrency = false;
    int FPrecision = 0;
};

// Delphi's TFMTBCDField: a decimal with Size decimals, for columns Currency cannot hold; kept as
// a double here (15 significant digits). By class name it derives from TNumericField, as in Delphi.
class TFMTBCDField : public TFloatField {
    VT_FIELD_CLASS(TFMTBCDField)
public:
    TFMTBCDField();

protected:
    bool PublishesSize() const override { return true; }
};

// Delphi's TBooleanField; DisplayValues "Yes;No" names the two texts ("True;False" when empty).
class TBooleanField : public TField {
    VT_FIELD_CLASS(TBooleanField)
public:
    TBooleanField();
    const QString& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& values);

    QString AsString() const override;
    // Empty text clears (or sets the value whose text is empty); otherwise the text must start
    // one of the two texts, without regard to case.
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    int DefaultWidth() const override { return 5; }

private:
    QString FDisplayValues;
    QString FTexts[2];  // false, true
};

// Delphi's TDateTimeField and its date and time kinds: a TDateTime shown by DisplayFormat
// (FormatDateTime), else by the short date (TDateField), the long time (TTimeField) or "c".
// TDateField keeps only the date part, TTimeField only the time part.
class TDateTimeField : public TField {
    VT_FIELD_CLASS(TDateTimeField)
public:
    TDateTimeField();
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;
    void AssignProperties(const TField& source) override;

protected:
    explicit TDateTimeField(TFieldType dataType);
    int DefaultWidth() const override
    {
        return DataType() == ftDate || DataType() == ftTime ? 10 : 18;
    }
    // The value as the class keeps it (date or time part).
    TDateTime Normalize(TDateTime value) const;

private:
    QString FDisplayFormat;
};

class TDateField : public TDateTimeField {
    VT_FIELD_CLASS(TDateField)
public:
    TDateField();
};

class TTimeField : public TDateTimeField {
    VT_FIELD_CLASS(TTimeField)
public:
    TTimeField();
};

// Delphi's TSQLTimeStampField (a TDateTime here), with DisplayFormat as the date-time field. It
// shares the date-time field's code, but by class name it derives from TField, as in Delphi.
class TSQLTimeStampField : public TDateTimeField {
    VT_FIELD_CLASS(TSQLTimeStampField)
public:
    TSQLTimeStampField();

protected:
    explicit TSQLTimeStampField(TFieldType dataType);
};

// Delphi's TSQLTimeStampOffsetField (the offset is not kept).
class TSQLTimeStampOffsetField : public TSQLTimeStampField {
    VT_FIELD_CLASS(TSQLTimeStampOffsetField)
public:
    TSQLTimeStampOffsetField();
};

// Delphi's TBinaryField: bytes; Value is a byte array, AsString the bytes as UTF-8.
class TBinaryField : public TField {
public:
    static const TFieldClassInfo ClassInfo;
    TFieldClass FieldClass() const override { return &ClassInfo; }

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    QByteArray AsBytes() const override;
    void SetAsBytes(const QByteArray& value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;

protected:
    TBinaryField(TFieldType dataType, int size);
    bool IsBlob() const override { return true; }
    bool PublishesSize() const override { return true; }
};

// Delphi's TBytesField: at most Size bytes.
class TBytesField : public TBinaryField {
    VT_FIELD_CLASS(TBytesField)
public:
    TBytesField();

protected:
    explicit TBytesField(TFieldType dataType);
};

class TVarBytesField : public TBytesField {
    VT_FIELD_CLASS(TVarBytesField)
public:
    TVarBytesField();
};

class TBlobField;

// The stream of a blob field (Delphi's CreateBlobStream): a QBuffer over a copy of the contents;
// in bmWrite (which starts empty) and bmReadWrite the written contents go into the field when the
// stream is closed or destroyed, which needs the data set in edit or insert.
class TBlobStream : public QBuffer {
public:
    TBlobStream(TBlobField& field, TBlobStreamMode mode);
    ~TBlobStream() override;
    // Writes what was written back into the field (in a writing mode) and closes; raises
    // EDatabaseError when the data set is not in edit or insert. The destructor does the same
    // but cannot report a failure.
    void close() override;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    void Flush();
    TBlobField& FField;
    TBlobStreamMode FMode;
    bool FWritten = false;
};

// Delphi's TBlobField and its text and graphic kinds. A blob keeps bytes; a memo keeps text
// (its bytes and streams are UTF-8). DisplayText is the class's tag, "(BLOB)", "(MEMO)",
// "(WIDEMEMO)" or "(GRAPHIC)", in lower case when empty.
class TBlobField : public TField {
    VT_FIELD_CLASS(TBlobField)
public:
    TBlobField();
    // Size of the contents in bytes.
    int BlobSize() const;

    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    QByteArray AsBytes() const override;
    void SetAsBytes(const QByteArray& value) override;
    QString GetText(bool displayText) const override;
    QVariant ToStored(const QVariant& driverValue) const override;
    QVariant ToDriver(const QVariant& stored) const override;

    // A stream over the contents (see TBlobStream).
    std::unique_ptr<TBlobStream> CreateBlobStream(TBlobStreamMode mode);
    // Writes the contents to stream / replaces them with what is left in stream.
    void SaveToStream(QIODevice& stream) const;
    void LoadFromStream(QIODevice& stream);
    // Raises EFCreateError / EFOpenError when the file cannot be written / read.
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

protected:
    explicit TBlobField(TFieldType dataType);
    bool IsBlob() const override { return true; }
    bool IsTextBlob() const override
    {
        return DataType() == ftMemo || DataType() == ftWideMemo || DataType() == ftFmtMemo;
    }
    bool PublishesSize() const override { return true; }
};

class TMemoField : public TBlobField {
    VT_FIELD_CLASS(TMemoField)
public:
    TMemoField();

protected:
    explicit TMemoField(TFieldType dataType);
};

class TWideMemoField : public TMemoField {
    VT_FIELD_CLASS(TWideMemoField)
public:
    TWideMemoField();
};

class TGraphicField : public TBlobField {
    VT_FIELD_CLASS(TGraphicField)
public:
    TGraphicField();
};

// Delphi's TVariantField: any value, kept as the driver gave it.
class TVariantField : public TField {
    VT_FIELD_CLASS(TVariantField)
public:
    TVariantField();
    QString AsString() const override;
    void SetAsString(const QString& value) override;
    Variant ToVariant(const QVariant& stored) const override;
    void SetAsVariant(const Variant& value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override;
    qint64 AsLargeInt() const override;
    void SetAsLargeInt(qint64 value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    vt::Currency AsCurrency() const override;
    void SetAsCurrency(vt::Currency value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
};

// Delphi's object and interface field classes; they carry no value of their own here and are
// known so that code naming them (by class name) finds them.
class TObjectField : public TField {
public:
    static const TFieldClassInfo ClassInfo;
    TFieldClass FieldClass() const override { return &ClassInfo; }

protected:
    explicit TObjectField(TFieldType dataType) : TField(dataType) {}
};

class TADTField : public TObjectField {
    VT_FIELD_CLASS(TADTField)
public:
    TADTField() : TObjectField(ftADT) {}
};

class TArrayField : public TObjectField {
    VT_FIELD_CLASS(TArrayField)
public:
    TArrayField() : TObjectField(ftArray) {}
};

class TDataSetField : public TObjectField {
    VT_FIELD_CLASS(TDataSetField)
public:
    TDataSetField() : TObjectField(ftDataSet) {}

protected:
    explicit TDataSetField(TFieldType dataType) : TObjectField(dataType) {}
};

class TReferenceField : public TDataSetField {
    VT_FIELD_CLASS(TReferenceField)
public:
    TReferenceField() : TDataSetField(ftReference) {}
};

class TInterfaceField : public TField {
    VT_FIELD_CLASS(TInterfaceField)
public:
    TInterfaceField() : TField(ftInterface) {}

protected:
    explicit TInterfaceField(TFieldType dataType) : TField(dataType) {}
};

class TIDispatchField : public TInterfaceField {
    VT_FIELD_CLASS(TIDispatchField)
public:
    TIDispatchField() : TInterfaceField(ftIDispatch) {}
};

#undef VT_FIELD_CLASS

// The fields of a data set in their order; the data set owns them. Names are compared as
// AnsiSameText does.
class TFields {
public:
    int Count() const { return int(FList.size()); }
    // Field index; raises EDatabaseError "Field index out of range" outside 0..Count-1.
    TField* operator[](int index) const;
    TField* Field(int index) const { return (*this)[index]; }
    // The field of that name, or nullptr.
    TField* FindField(const QString& fieldName) const;
    // The field of that name; raises EDatabaseError "Field 'X' not found".
    TField* FieldByName(const QString& fieldName) const;
    // Position of field, or -1.
    int IndexOf(const TField* field) const;

    // Iterates the fields as TField*.
    class Iterator {
    public:
        using Base = std::vector<std::unique_ptr<TField>>::const_iterator;
        explicit Iterator(Base it) : FIt(it) {}
        TField* operator*() const { return FIt->get(); }
        Iterator& operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator==(const Iterator& other) const { return FIt == other.FIt; }
        bool operator!=(const Iterator& other) const { return FIt != other.FIt; }

    private:
        Base FIt;
    };
    Iterator begin() const { return Iterator(FList.begin()); }
    Iterator end() const { return Iterator(FList.end()); }

private:
    friend class TDataSet;
    explicit TFields(TDataSet* dataSet) : FDataSet(dataSet) {}
    TDataSet* FDataSet;
    std::vector<std::unique_ptr<TField>> FList;
};

// Delphi's TFieldDef: one column of a data set's records, as the store describes it or as a
// memory table is defined (Size: characters, bytes, or decimals of a BCD column).
class TFieldDef {
public:
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
    bool Required = false;
    bool ReadOnly = false;
    bool InKey = false;
    QString Origin;

    // The class a field of this definition gets (TFMTBCDField for a BCD column with more than
    // four decimals, which Currency cannot hold).
    TFieldClass FieldClass() const;
    // A data field of this definition: name, size, precision, required, read-only, origin and
    // pfInKey for a key column.
    std::unique_ptr<TField> MakeField() const;
    // Makes a data field of this definition and adds it to dataSet (which must be closed).
    TField* CreateField(TDataSet& dataSet) const;
};

// Delphi's TFieldDefs: the column definitions of a data set.
class TFieldDefs {
public:
    int Count() const { return int(FList.size()); }
    // Definition index (unchecked beyond an assertion).
    TFieldDef& operator[](int index) { return *FList.at(index); }
    const TFieldDef& operator[](int index) const { return *FList.at(index); }
    // Adds a definition; raises EDatabaseError "Duplicate field name 'X'" for a name in use.
    TFieldDef* Add(const QString& name, TFieldType dataType, int size = 0, bool required = false);
    // The definition of that name (without regard to case), or nullptr.
    TFieldDef* Find(const QString& name) const;
    // Position of the definition of that name, or -1.
    int IndexOf(const QString& name) const;
    void Clear() { FList.clear(); }
    // Re-reads the definitions from the store without opening the data set.
    void Update();

private:
    friend class TDataSet;
    explicit TFieldDefs(TDataSet* dataSet) : FDataSet(dataSet) {}
    TDataSet* FDataSet;
    std::vector<std::unique_ptr<TFieldDef>> FList;
};

}  // namespace vt::db

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::db::TProviderFlags)
