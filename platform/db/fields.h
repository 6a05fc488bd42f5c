#pragma once
// The fields of a data set: TField, what every user of a data set reads and writes fields through,
// the field list of a data set (TFields) and the column definitions it is built from (TFieldDefs).
// The field classes themselves (TStringField, TIntegerField, ...) are in fieldclasses.h, for the
// code that makes fields or needs a class's own properties.
//
// A field reads and writes the record its data set shows: the current one, or while a view paints
// or calculated fields are computed, another one. Values are kept per class in one stored form
// (text, 64-bit integer, double, Currency scaled by 10,000, TDateTime, bool or bytes); the
// conversions between that form and what a driver gives or takes are the field's own.

#include "platform/rtl/trackedobject.h"
#include "platform/db/dbtypes.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

#include <QByteArray>
#include <QFlags>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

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
// there is none. Every class of fieldclasses.h is known.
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

// Delphi's TField. A field belongs to at most one data set, which owns it; structural changes
// (name, size, kind, attach, detach) need the data set closed, as in Delphi.
class TField : public TTrackedObject {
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
    // A stored value as a statement binds it: QString, qlonglong, double, a Currency
    // (CurrencyToQVariant), bool, QDateTime/QDate/QTime or QByteArray; null stays a null QVariant.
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

// The fields of a data set in their order; the data set owns them. Names are compared as
// AnsiSameText does.
class TFields : public TTrackedObject {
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
class TFieldDef : public TTrackedObject {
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
class TFieldDefs : public TTrackedObject {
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
