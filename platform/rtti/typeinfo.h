#pragma once
// Delphi's PTypeInfo: what the class registry knows of one type. The standard types are made
// here; enumerations, sets, classes and method (event) types are made by the registry, which
// owns them for the life of the process, so a type pointer never dangles.

#include "platform/rtl/variant.h"
#include "platform/rtti/rttitypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vt::rtti {

class TRttiClass;
class TTypeInfo;

// One parameter of a method or of an event type.
struct TRttiParameter {
    QString Name;
    TParamFlags Flags;
    const TTypeInfo* ParamType = nullptr;
    // The value a caller that leaves the parameter out passes (only the last parameters have one).
    bool HasDefault = false;
    Variant Default;
    // An object parameter (or an open array of objects) that takes nil: the class library gives nil
    // a meaning there (no owner, no control). Every other object parameter refuses nil when the
    // method is called through the registry (TRttiMethod::Invoke).
    bool AcceptsNil = false;
    // An object parameter the method only compares by address (a list's IndexOf and Remove): a
    // script may pass an object it has freed, which comes as a gone reference of its address
    // (TObjectRef::Address), as Delphi passes the pointer.
    bool ByAddress = false;
};

// An object parameter: of a class type, or an open array of a class type.
bool IsObjectParameter(const TRttiParameter& AParam);

class TTypeInfo {
public:
    // The kind of float a tkFloat type is (Delphi's TFloatType).
    enum TFloatKind { fkSingle, fkDouble, fkExtended, fkComp, fkCurr };

    TTypeKind Kind() const { return FKind; }
    const QString& Name() const { return FName; }

    // Ordinal types: the range (an enumeration 0 .. count - 1, Boolean 0 .. 1).
    qint64 MinValue() const { return FMin; }
    qint64 MaxValue() const { return FMax; }
    // Enumerations: the value names, lowest first.
    const QStringList& EnumNames() const { return FEnumNames; }
    // The name of an ordinal; empty outside the range.
    QString EnumName(qint64 AOrdinal) const;
    // The ordinal of a name, compared without regard to ASCII case; -1 when unknown.
    int EnumValue(const QString& AName) const;
    // Delphi's Boolean (an enumeration of False and True).
    bool IsBoolean() const { return FKind == tkEnumeration && FName == u"Boolean"; }
    // An ordinal kind: integer, char, enumeration, Int64.
    bool IsOrdinal() const;
    // A text kind: any string or char kind.
    bool IsText() const;

    // tkFloat: the float kind; TDateTime, TDate and TTime are doubles that take dates.
    TFloatKind FloatKind() const { return FFloatKind; }
    bool IsDate() const { return FIsDate; }

    // tkSet: the element enumeration; tkDynArray: the element type.
    const TTypeInfo* ElementType() const { return FElement; }
    // tkClass: the class.
    const TRttiClass* ClassType() const { return FClass; }
    // tkMethod: the parameters, and the result type of a function type (nullptr otherwise).
    // tkRecord: the fields, in their order, as parameters without flags.
    const QList<TRttiParameter>& Params() const { return FParams; }
    const TTypeInfo* ResultType() const { return FResult; }

    // The standard types, by their Delphi names.
    static const TTypeInfo* Integer();
    static const TTypeInfo* Cardinal();
    static const TTypeInfo* SmallInt();
    static const TTypeInfo* Word();
    static const TTypeInfo* ShortInt();
    static const TTypeInfo* Byte();
    static const TTypeInfo* Int64();
    static const TTypeInfo* UInt64();
    static const TTypeInfo* NativeInt();
    static const TTypeInfo* Boolean();
    static const TTypeInfo* Char();
    static const TTypeInfo* String();
    static const TTypeInfo* Single();
    static const TTypeInfo* Double();
    static const TTypeInfo* Extended();
    static const TTypeInfo* Currency();
    static const TTypeInfo* DateTime();
    static const TTypeInfo* Variant();
    static const TTypeInfo* Pointer();
    static const TTypeInfo* StringArray();   // array of string
    static const TTypeInfo* IntegerArray();  // array of Integer
    static const TTypeInfo* VariantArray();  // array of Variant
    static const TTypeInfo* Bytes();         // TBytes
    static const TTypeInfo* Point();         // TPoint, the record of X and Y
    static const TTypeInfo* ClassRef();      // TClass, a class reference
    // Every standard type, for lookups by name.
    static const QList<const TTypeInfo*>& StandardTypes();

    // The types the registry makes.
    static TTypeInfo* MakeEnumeration(const QString& AName, const QStringList& ANames);
    static TTypeInfo* MakeSet(const QString& AName, const TTypeInfo* AElement);
    static TTypeInfo* MakeClass(const QString& AName, const TRttiClass* AClass);
    static TTypeInfo* MakeMethod(const QString& AName, QList<TRttiParameter> AParams,
                                 const TTypeInfo* AResult);
    // A subrange of an enumeration under its own name (TRange = b..c): the base's value names,
    // the range AMin .. AMax.
    static TTypeInfo* MakeEnumSubrange(const QString& AName, const TTypeInfo* ABase, qint64 AMin, qint64 AMax);
    // An integer subrange under its own name (TColor, TModalResult, ...).
    static TTypeInfo* MakeInteger(const QString& AName, qint64 AMin, qint64 AMax);
    // A double under its own name that takes dates (TDate, TTime).
    static TTypeInfo* MakeDate(const QString& AName);
    // The open array of AElement ("array of TField"): one type for each element type, made on
    // first use and kept for the life of the process.
    static const TTypeInfo* ArrayOf(const TTypeInfo* AElement);

private:
    TTypeInfo(TTypeKind AKind, QString AName) : FKind(AKind), FName(std::move(AName)) {}
    static TTypeInfo* Ordinal(TTypeKind AKind, const char* AName, qint64 AMin, qint64 AMax);
    static TTypeInfo* Float(const char* AName, TFloatKind AKind, bool ADate);
    static TTypeInfo* Array(const char* AName, const TTypeInfo* AElement);

    TTypeKind FKind;
    QString FName;
    qint64 FMin = 0;
    qint64 FMax = 0;
    QStringList FEnumNames;
    TFloatKind FFloatKind = fkDouble;
    bool FIsDate = false;
    const TTypeInfo* FElement = nullptr;
    const TRttiClass* FClass = nullptr;
    QList<TRttiParameter> FParams;
    const TTypeInfo* FResult = nullptr;
};

// Delphi's GetEnumName: the name of an ordinal of AType (an integer's decimal text for integer
// types); empty outside the range.
QString GetEnumName(const TTypeInfo* AType, qint64 AValue);
// Delphi's GetEnumValue: the ordinal of a name, without regard to ASCII case; -1 when unknown.
int GetEnumValue(const TTypeInfo* AType, const QString& AName);
// Delphi's SetToString: the names of the elements in ABits (bit n for ordinal n), joined by ",",
// in "[" and "]" when ABrackets.
QString SetToString(const TTypeInfo* ASetType, quint64 ABits, bool ABrackets = false);
// Delphi's StringToSet: "[a,b]" or "a,b" (blanks allowed) back to bits; raises
// EPropertyConvertError "Invalid property element: X" for a name the element type lacks.
quint64 StringToSet(const TTypeInfo* ASetType, const QString& AValue);
// Two names of members or types are the same without regard to ASCII case, as Delphi compares
// identifiers.
bool SameIdent(QStringView A, QStringView B);

}  // namespace vt::rtti
