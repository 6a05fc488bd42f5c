#pragma once
// Delphi's Variant for the data layers and settings: Unassigned, Null, the integer kinds,
// Single, Double, Currency, Boolean, String, Date (TDateTime), arrays of Variant and object
// references (the by-reference kind), with Delphi's type codes, conversion rules and comparisons.
//
// Comparisons: Null equals Null and sorts before every other value; Unassigned equals
// Unassigned and, against a value, counts as that type's zero ("", 0, False). Text against a
// number is compared as a number, and raises EVariantError when it is not one. Two references
// are equal when they hold the same pointer; a reference has no order against anything else.

#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <type_traits>

namespace vt {

using TVarType = quint16;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100;
constexpr TVarType varUString = 0x0102;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
// By reference: here only the bare kind, a variant that carries an object pointer it does not own.
constexpr TVarType varByRef = 0x4000;

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class Variant {
public:
    // Unassigned.
    Variant() : FInt(0) {}
    Variant(int v) : FType(varInteger), FInt(v) {}
    Variant(qint8 v) : FType(varShortInt), FInt(v) {}
    Variant(quint8 v) : FType(varByte), FInt(v) {}
    Variant(qint16 v) : FType(varSmallint), FInt(v) {}
    Variant(quint16 v) : FType(varWord), FInt(v) {}
    Variant(quint32 v) : FType(varLongWord), FInt(v) {}
    Variant(long v) : FType(varInt64), FInt(v) {}
    Variant(long long v) : FType(varInt64), FInt(v) {}
    Variant(unsigned long v) : FType(varUInt64), FUInt(v) {}
    Variant(unsigned long long v) : FType(varUInt64), FUInt(v) {}
    Variant(float v) : FType(varSingle), FSingle(v) {}
    Variant(double v) : FType(varDouble), FDouble(v) {}
    Variant(Currency v) : FType(varCurrency), FInt(v.Scaled()) {}
    Variant(bool v) : FType(varBoolean), FBool(v) {}
    Variant(const QString& v) : FType(varUString), FInt(0), FString(v) {}
    Variant(const char* v) : FType(varUString), FInt(0), FString(QString::fromUtf8(v)) {}
    Variant(QChar v) : FType(varUString), FInt(0), FString(v) {}
    Variant(char v) : FType(varUString), FInt(0), FString(QChar::fromLatin1(v)) {}
    // An array of variants (VarType varArray | varVariant), indexed from 0.
    Variant(const QList<Variant>& items);
    template <typename T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    Variant(T*) = delete;

    // Delphi's Null.
    static Variant Null();
    // A varDate holding a TDateTime.
    static Variant FromDate(TDateTime value);
    // Invalid becomes Unassigned and a null QVariant (a typed SQL NULL, nullptr) becomes Null;
    // QDateTime, QDate and QTime become dates; lists become arrays; QByteArray is read as UTF-8.
    // Raises EVariantError for a type with no Delphi counterpart.
    static Variant FromQVariant(const QVariant& value);
    // A by-reference variant (VarType varByRef) holding the pointer; the variant does not own it.
    static Variant FromPointer(void* value);

    // The Delphi type code (varInteger, varUString, varArray | varVariant, ...).
    TVarType VarType() const { return FType; }
    // Unassigned.
    bool IsEmpty() const { return FType == varEmpty; }
    // Null.
    bool IsNull() const { return FType == varNull; }
    // An array of variants.
    bool IsArray() const { return (FType & varArray) != 0; }
    // A by-reference variant made by FromPointer.
    bool IsByRef() const { return FType == varByRef; }
    // The pointer of a by-reference variant; raises EVariantError "Could not convert variant of
    // type (...) into type (ByRef)" for any other kind.
    void* ToPointer() const;

    // Delphi's casts: Unassigned gives 0 / False / ""; Null raises EVariantError "Could not convert
    // variant of type (Null) into type (...)", as does text that is no such value; values out of
    // range raise EVariantError "Arithmetic overflow converting variant ...". Floats go to integers
    // rounded half to even; Boolean True is -1 as a number; text uses FormatSettings().
    int ToInteger() const;
    // The 64-bit form of ToInteger.
    qint64 ToInt64() const;
    // The value as a double; text is read with StrToFloat.
    double ToDouble() const;
    // The value as Currency, rounded to the fourth decimal; text is read exactly.
    Currency ToCurrency() const;
    // Numbers are true when not zero; text is read with StrToBool.
    bool ToBoolean() const;
    // Numbers as IntToStr/FloatToStr/CurrToStr, booleans "True"/"False", dates as DateTimeToStr.
    QString ToString() const;
    // Numbers as days since 1899-12-30; text is read with StrToDateTime.
    TDateTime ToDateTime() const;

    // The items of an array (none for other variants).
    int ArrayCount() const;
    // Item index of an array; raises EVariantError when out of bounds or not an array.
    const Variant& At(int index) const;
    // Replaces item index of an array; raises EVariantError as At does.
    void SetAt(int index, const Variant& value);
    // A copy of the items of an array (none for other variants).
    QList<Variant> Items() const;

    // Unassigned -> invalid QVariant, Null -> QVariant holding nullptr, dates -> QDateTime,
    // Currency -> double, arrays -> QVariantList.
    QVariant ToQVariant() const;

    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator<(const Variant& a, const Variant& b);
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }
    friend bool operator>(const Variant& a, const Variant& b) { return b < a; }
    friend bool operator<=(const Variant& a, const Variant& b) { return !(b < a); }
    friend bool operator>=(const Variant& a, const Variant& b) { return !(a < b); }

private:
    friend int VarCompareOrdered(const Variant& a, const Variant& b);

    TVarType FType = varEmpty;
    union {
        qint64 FInt;
        quint64 FUInt;
        double FDouble;
        float FSingle;
        bool FBool;
        void* FPointer;
    };
    QString FString;
    std::shared_ptr<QList<Variant>> FArray;
};

// Delphi's Null and Unassigned.
Variant Null();
Variant Unassigned();
// An array of the given items.
Variant VarArrayOf(const QList<Variant>& items);

// The Delphi type code of v.
TVarType VarType(const Variant& v);
// v is Null.
bool VarIsNull(const Variant& v);
// v is Unassigned.
bool VarIsEmpty(const Variant& v);
// Unassigned (the only "clear" variant here).
bool VarIsClear(const Variant& v);
// Any integer kind, Boolean, Single, Double or Currency (not Date).
bool VarIsNumeric(const Variant& v);
// t is one of the integer kinds, signed or unsigned, 8 to 64 bits (not Boolean).
bool VarTypeIsInteger(TVarType t);
// v holds text.
bool VarIsStr(const Variant& v);
// v is an array of variants.
bool VarIsArray(const Variant& v);
// Highest index of an array's only dimension (-1 when empty); raises EVariantError otherwise.
int VarArrayHighBound(const Variant& v, int dim = 1);
// Lowest index of an array's only dimension, always 0; raises EVariantError otherwise.
int VarArrayLowBound(const Variant& v, int dim = 1);

// Delphi's names of the types: "Empty", "Integer", "UnicodeString", "Array Variant", ...
QString VarTypeAsText(TVarType type);
// The text of v; "" for Null and Unassigned.
QString VarToStr(const Variant& v);
// The text of v; def for Null.
QString VarToStrDef(const Variant& v, const QString& def);
// v converted to the given type code with the cast rules of Variant.
Variant VarAsType(const Variant& v, TVarType type);

// Delphi's VarCompareValue: vrNotEqual when only one side is Unassigned or Null.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);
// True when both are Unassigned, both Null, or equal values.
bool VarSameValue(const Variant& a, const Variant& b);

}  // namespace vt
