/*
 * Implements TValue, a value whose TTypeInfo pointer decides which payload is meaningful. FOrd
 * holds ordinals, chars, set bits and Currency scaled by 10000. FFloat holds other floats, FString
 * holds text, FVariant holds Variants, arrays and records, and shared pointers hold handlers and
 * object lists. The From* functions fill one payload and set the type. The As* readers return the
 * payload directly when the kind fits, or go through Cast. Cast wraps TryCast, the single
 * conversion table, and throws EInvalidCast when TryCast declines.
 */
#include "platform/rtti/value.h"

#include "platform/rtti/rtticlass.h"
#include "platform/rtti/typeinfo.h"

#include <QObject>

#include <climits>
#include <cmath>

namespace vt::rtti {

namespace {

[[noreturn]] void InvalidCast()
{
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

bool IsIntegerKind(TTypeKind AKind)
{
    return AKind == tkInteger || AKind == tkInt64;
}

bool IsStringKind(TTypeKind AKind)
{
    return AKind == tkString || AKind == tkLString || AKind == tkWString || AKind == tkUString;
}

bool IsCharKind(TTypeKind AKind)
{
    return AKind == tkChar || AKind == tkWChar;
}

bool SameType(const TTypeInfo* A, const TTypeInfo* B)
{
    // Two separately made descriptors of one kind whose names match without regard to ASCII case
    // count as the same type.
    return A == B || (A && B && A->Kind() == B->Kind() && SameIdent(A->Name(), B->Name()));
}

}  // namespace

// --- TValue: making ---------------------------------------------------------------------------

TValue TValue::FromOrdinal(const TTypeInfo* AType, qint64 AValue)
{
    TValue v;
    v.FType = AType;
    v.FOrd = AValue;
    return v;
}

TValue TValue::FromFloat(const TTypeInfo* AType, double AValue)
{
    TValue v;
    v.FType = AType;
    // Currency is stored in FOrd as its scaled integer, so a double outside Currency's range
    // throws EInvalidCast here instead of reporting failure.
    if (AType && AType->FloatKind() == TTypeInfo::fkCurr) {
        Currency c;
        if (!TryFloatToCurr(AValue, c))
            InvalidCast();
        v.FOrd = c.Scaled();
    } else if (AType && AType->FloatKind() == TTypeInfo::fkSingle) {
        // Single rounds through float, so 0.1 is stored as the nearest float value widened back to
        // double.
        v.FFloat = double(float(AValue));
    } else {
        v.FFloat = AValue;
    }
    return v;
}

TValue TValue::FromCurrency(Currency AValue)
{
    return FromOrdinal(TTypeInfo::Currency(), AValue.Scaled());
}

TValue TValue::FromString(const QString& AValue)
{
    TValue v;
    v.FType = TTypeInfo::String();
    v.FString = AValue;
    return v;
}

TValue TValue::FromVariant(const Variant& AValue)
{
    TValue v;
    v.FType = TTypeInfo::Variant();
    v.FVariant = AValue;
    return v;
}

TValue TValue::FromSet(const TTypeInfo* AType, quint64 ABits)
{
    return FromOrdinal(AType, qint64(ABits));
}

TValue TValue::FromArray(const TTypeInfo* AType, const QList<Variant>& AItems)
{
    TValue v;
    v.FType = AType;
    v.FVariant = Variant(AItems);
    return v;
}

TValue TValue::FromObject(const TObjectRef& AObject, const TTypeInfo* AType)
{
    TValue v;
    // With no type given, the object's own class descriptor is used. A nil object with no type has
    // neither, so it throws.
    v.FType = AType ? AType : AObject.Class() ? AObject.Class()->TypeInfo() : nullptr;
    if (!v.FType)
        InvalidCast();
    v.FObject = AObject;
    return v;
}

TValue TValue::FromMethod(const TMethod& AMethod, const TTypeInfo* AType)
{
    TValue v;
    v.FType = AType;
    v.FMethod = std::make_shared<const TMethod>(AMethod);
    return v;
}

TValue TValue::FromObjects(const TTypeInfo* AType, const QList<TObjectRef>& AItems)
{
    TValue v;
    v.FType = AType;
    v.FObjects = std::make_shared<const QList<TObjectRef>>(AItems);
    return v;
}

TValue TValue::FromRecord(const TTypeInfo* AType, const QList<Variant>& AFields)
{
    TValue v;
    v.FType = AType;
    v.FVariant = Variant(AFields);
    return v;
}

TValue TValue::FromClass(const TRttiClass* AClass)
{
    TValue v;
    v.FType = TTypeInfo::ClassRef();
    v.FClass = AClass;
    return v;
}

TValue TValue::From(int AValue)
{
    return FromOrdinal(TTypeInfo::Integer(), AValue);
}

TValue TValue::From(qint64 AValue)
{
    return FromOrdinal(TTypeInfo::Int64(), AValue);
}

TValue TValue::From(bool AValue)
{
    return FromOrdinal(TTypeInfo::Boolean(), AValue ? 1 : 0);
}

TValue TValue::From(double AValue)
{
    return FromFloat(TTypeInfo::Double(), AValue);
}

TValue TValue::From(const QString& AValue)
{
    return FromString(AValue);
}

// --- TValue: reading --------------------------------------------------------------------------

TTypeKind TValue::Kind() const
{
    return FType ? FType->Kind() : tkUnknown;
}

bool TValue::IsObject() const
{
    return Kind() == tkClass;
}

qint64 TValue::AsOrdinal() const
{
    // Ordinals and set bits both come straight from FOrd. An empty value reads 0, a Variant is
    // converted through Int64, and every other kind throws.
    if (FType && FType->IsOrdinal())
        return FOrd;
    if (FType && FType->Kind() == tkSet)
        return FOrd;
    if (IsEmpty())
        return 0;
    if (Kind() == tkVariant)
        return Cast(TTypeInfo::Int64()).FOrd;
    InvalidCast();
}

int TValue::AsInteger() const
{
    // This goes through Cast, so an Int64 of 2^31 fails Integer's range check and throws instead
    // of being truncated.
    return int(Cast(TTypeInfo::Integer()).FOrd);
}

qint64 TValue::AsInt64() const
{
    return Cast(TTypeInfo::Int64()).FOrd;
}

bool TValue::AsBoolean() const
{
    return Cast(TTypeInfo::Boolean()).FOrd != 0;
}

double TValue::AsExtended() const
{
    // A Currency holding 15000 in FOrd is unscaled to 1.5 by TryCast's float branch.
    const TValue v = Cast(TTypeInfo::Extended());
    return v.FFloat;
}

Currency TValue::AsCurrency() const
{
    return Currency::FromScaled(Cast(TTypeInfo::Currency()).FOrd);
}

QString TValue::AsString() const
{
    return Cast(TTypeInfo::String()).FString;
}

Variant TValue::AsVariant() const
{
    return Cast(TTypeInfo::Variant()).FVariant;
}

quint64 TValue::AsSetBits() const
{
    // Only sets and empty values are accepted. Unlike AsOrdinal, no Variant conversion is tried.
    if (Kind() == tkSet || IsEmpty())
        return quint64(FOrd);
    InvalidCast();
}

QList<Variant> TValue::AsArray() const
{
    if (Kind() == tkDynArray || IsEmpty())
        return FVariant.Items();
    if (Kind() == tkVariant)
        return Cast(TTypeInfo::VariantArray()).FVariant.Items();
    InvalidCast();
}

TObjectRef TValue::AsObject() const
{
    if (Kind() == tkClass || IsEmpty())
        return FObject;
    // A Variant counts as an object only when it is empty or null, and then it gives nil.
    if (Kind() == tkVariant && (FVariant.IsEmpty() || FVariant.IsNull()))
        return TObjectRef();
    InvalidCast();
}

QList<TObjectRef> TValue::AsObjects() const
{
    // An object list is recognised by FObjects being set, whatever the type. An empty Variant
    // array also reads as no objects.
    if (FObjects)
        return *FObjects;
    if (IsEmpty() || (Kind() == tkDynArray && FVariant.Items().isEmpty()))
        return {};
    InvalidCast();
}

QList<Variant> TValue::AsRecord() const
{
    if (Kind() == tkRecord)
        return FVariant.Items();
    if (IsEmpty())
        return {};
    InvalidCast();
}

const TRttiClass* TValue::AsClass() const
{
    if (Kind() == tkClassRef || IsEmpty())
        return FClass;
    InvalidCast();
}

TMethod TValue::AsMethod() const
{
    // A null handler pointer reads as an empty TMethod.
    if (Kind() == tkMethod)
        return FMethod ? *FMethod : TMethod();
    if (IsEmpty())
        return TMethod();
    InvalidCast();
}

// --- TValue: converting -----------------------------------------------------------------------

namespace {

// The value of an empty TValue taken as AType: zero, empty text, nil.
TValue EmptyOf(const TTypeInfo* AType)
{
    // Char, enumeration and set kinds fall to the default ordinal 0, so an empty value cast to
    // Boolean gives False and cast to a set gives no bits.
    switch (AType->Kind()) {
    case tkFloat:
        return TValue::FromFloat(AType, 0);
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: {
        TValue v = TValue::FromString(QString());
        return v;
    }
    case tkVariant:
        return TValue::FromVariant(Variant());
    case tkDynArray:
        return TValue::FromArray(AType, {});
    case tkMethod:
        return TValue::FromMethod(TMethod(), AType);
    case tkClass:
        return TValue::FromObject(TObjectRef(), AType);
    default:
        return TValue::FromOrdinal(AType, 0);
    }
}

bool InRange(const TTypeInfo* AType, qint64 AValue)
{
    return AValue >= AType->MinValue() && AValue <= AType->MaxValue();
}

}  // namespace

bool TValue::TryCast(const TTypeInfo* AType, TValue& AResult) const
{
    if (!AType)
        return false;
    // An empty value converts to any type as that type's zero, with no range check.
    if (IsEmpty()) {
        AResult = EmptyOf(AType);
        return true;
    }
    const TTypeKind from = Kind();
    const TTypeKind to = AType->Kind();
    // A matching type is copied and retagged with the target descriptor. Objects are excluded so
    // they always reach the inheritance check further down.
    if (SameType(FType, AType) && from != tkClass) {
        AResult = *this;
        AResult.FType = AType;
        return true;
    }
    // Into a Variant: anything but objects, handlers and sets.
    if (to == tkVariant) {
        Variant v;
        if (from == tkVariant)
            v = FVariant;
        else if (FType->IsBoolean())
            v = Variant(FOrd != 0);
        else if (IsIntegerKind(from) || from == tkEnumeration)
            v = (FOrd >= INT_MIN && FOrd <= INT_MAX) ? Variant(int(FOrd)) : Variant(FOrd);
        else if (IsCharKind(from))
            v = Variant(QChar(char16_t(FOrd)));
        else if (from == tkFloat)
            v = FType->FloatKind() == TTypeInfo::fkCurr ? Variant(Currency::FromScaled(FOrd))
                : FType->IsDate()                      ? Variant::FromDate(FFloat)
                                                       : Variant(FFloat);
        else if (IsStringKind(from))
            v = Variant(FString);
        else if (from == tkDynArray)
            v = FVariant;
        else
            return false;
        AResult = FromVariant(v);
        AResult.FType = AType;
        return true;
    }
    // Out of a Variant: whatever its conversions allow.
    if (from == tkVariant) {
        // Failed Variant conversions surface as exceptions. The catches below turn them into
        // false, including the EPropertyConvertError that StringToSet raises for an unknown name.
        try {
            if (IsIntegerKind(to)) {
                const qint64 n = FVariant.ToInt64();
                // The range is checked against the target, so 300 into Byte (0..255) fails rather
                // than wrapping.
                if (!InRange(AType, n))
                    return false;
                AResult = FromOrdinal(AType, n);
            } else if (AType->IsBoolean()) {
                AResult = FromOrdinal(AType, FVariant.ToBoolean() ? 1 : 0);
            } else if (to == tkEnumeration) {
                // Text is looked up by name, so "b" in an enumeration of a, b, c gives 1. Numbers
                // are taken as ordinals inside the range.
                if (VarIsStr(FVariant)) {
                    const int ordinal = AType->EnumValue(FVariant.ToString());
                    if (ordinal < 0)
                        return false;
                    AResult = FromOrdinal(AType, ordinal);
                } else {
                    const qint64 n = FVariant.ToInt64();
                    if (!InRange(AType, n))
                        return false;
                    AResult = FromOrdinal(AType, n);
                }
            } else if (to == tkSet) {
                // Text such as "[a,c]" over a, b, c becomes bits 5. A number is taken as the bit
                // mask itself.
                AResult = FromSet(AType, VarIsStr(FVariant) ? StringToSet(AType, FVariant.ToString())
                                                             : quint64(FVariant.ToInt64()));
            } else if (IsCharKind(to)) {
                const QString s = FVariant.ToString();
                // Exactly one character is required, so "" and "ab" both fail.
                if (s.size() != 1)
                    return false;
                AResult = FromOrdinal(AType, s[0].unicode());
            } else if (to == tkFloat) {
                if (AType->FloatKind() == TTypeInfo::fkCurr)
                    AResult = FromOrdinal(AType, FVariant.ToCurrency().Scaled());
                else
                    AResult = FromFloat(AType, AType->IsDate() ? FVariant.ToDateTime() : FVariant.ToDouble());
            } else if (IsStringKind(to)) {
                AResult = FromString(FVariant.ToString());
                AResult.FType = AType;
            } else if (to == tkDynArray) {
                // Empty or null give an empty array, and any other non-array Variant fails. Each
                // item is converted recursively to the element type, so one bad item fails the
                // whole array.
                if (!FVariant.IsArray() && !FVariant.IsEmpty() && !FVariant.IsNull())
                    return false;
                QList<Variant> items;
                for (const Variant& item : FVariant.Items()) {
                    TValue converted;
                    if (!FromVariant(item).TryCast(AType->ElementType(), converted))
                        return false;
                    items.append(converted.AsVariant());
                }
                AResult = FromArray(AType, items);
            } else if (to == tkClass && (FVariant.IsEmpty() || FVariant.IsNull())) {
                AResult = FromObject(TObjectRef(), AType);
            } else {
                return false;
            }
        } catch (const EVariantError&) {
            return false;
        } catch (const EConvertError&) {
            return false;
        } catch (const EPropertyConvertError&) {
            return false;
        }
        return true;
    }
    if (IsIntegerKind(from)) {
        if (IsIntegerKind(to)) {
            if (!InRange(AType, FOrd))
                return false;
            AResult = FromOrdinal(AType, FOrd);
            return true;
        }
        if (to == tkFloat) {
            // Integer to Currency scales directly in FOrd: 7 becomes 70000, that is 7.0000.
            AResult = AType->FloatKind() == TTypeInfo::fkCurr ? FromOrdinal(AType, FOrd * 10000)
                                                               : FromFloat(AType, double(FOrd));
            return true;
        }
        return false;
    }
    if (from == tkFloat && to == tkFloat) {
        // A Currency source is unscaled to a double first. Currency to Currency copies FOrd, so no
        // precision is lost through a double.
        const double value = FType->FloatKind() == TTypeInfo::fkCurr ? double(FOrd) / 10000.0 : FFloat;
        if (AType->FloatKind() == TTypeInfo::fkCurr && FType->FloatKind() == TTypeInfo::fkCurr)
            AResult = FromOrdinal(AType, FOrd);
        else
            AResult = FromFloat(AType, value);
        return true;
    }
    if (IsCharKind(from) && IsCharKind(to)) {
        AResult = FromOrdinal(AType, FOrd);
        return true;
    }
    // A char widens to one-character text. Text becomes a char only through a Variant with exactly
    // one character.
    if ((IsStringKind(from) || IsCharKind(from)) && IsStringKind(to)) {
        AResult = FromString(IsCharKind(from) ? QString(QChar(char16_t(FOrd))) : FString);
        AResult.FType = AType;
        return true;
    }
    // Between different enumeration types, only Boolean to Boolean converts. Other pairs succeed
    // only if SameType matched above.
    if (from == tkEnumeration && to == tkEnumeration && FType->IsBoolean() && AType->IsBoolean()) {
        AResult = FromOrdinal(AType, FOrd);
        return true;
    }
    if (from == tkClass && to == tkClass) {
        const TRttiClass* target = AType->ClassType();
        // A nil object fits any class, and a target without a class accepts any object. Otherwise
        // the object's class must inherit from the target.
        if (!FObject.IsNil() && target && !(FObject.Class() && FObject.Class()->InheritsFrom(target)))
            return false;
        AResult = *this;
        AResult.FType = AType;
        return true;
    }
    if (from == tkMethod && to == tkMethod) {
        AResult = *this;
        AResult.FType = AType;
        return true;
    }
    if (from == tkDynArray && to == tkDynArray) {
        // Objects go into an array of a class they all belong to.
        if (FObjects) {
            const TTypeInfo* element = AType->ElementType();
            if (!element || element->Kind() != tkClass)
                return false;
            // Nil items are allowed. Every other item must inherit from the element's class.
            for (const TObjectRef& item : *FObjects)
                if (!item.IsNil() && !(item.Class() && element->ClassType() && item.Class()->InheritsFrom(element->ClassType())))
                    return false;
            AResult = *this;
            AResult.FType = AType;
            return true;
        }
        // A Variant-backed array is rewrapped as a Variant, so the Variant branch converts each
        // item to the new element type.
        return FromVariant(FVariant).TryCast(AType, AResult);
    }
    return false;
}

TValue TValue::Cast(const TTypeInfo* AType) const
{
    TValue result;
    if (!TryCast(AType, result))
        InvalidCast();
    return result;
}

QString TValue::ToString() const
{
    switch (Kind()) {
    case tkUnknown:
        return QStringLiteral("(empty)");
    case tkInteger:
    case tkInt64:
        return QString::number(FOrd);
    case tkChar:
    case tkWChar:
        return QString(QChar(char16_t(FOrd)));
    case tkEnumeration:
        return FType->EnumName(FOrd);
    case tkSet:
        return SetToString(FType, quint64(FOrd), true);
    case tkFloat:
        // Floats are formatted through AsVariant, so Currency and date types follow Variant's text
        // rules.
        return AsVariant().ToString();
    case tkClass:
        return FObject.IsNil() ? QStringLiteral("(nil)")
                               : QStringLiteral("(%1)").arg(FObject.Class() ? FObject.Class()->Name() : FType->Name());
    case tkMethod:
        return QStringLiteral("(method)");
    case tkVariant:
        return VarToStr(FVariant);
    case tkDynArray: {
        QStringList items;
        for (const Variant& item : FVariant.Items())
            items.append(VarToStr(item));
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    default:
        // String kinds give their text. Remaining kinds such as records and class references give
        // an empty string.
        return IsStringKind(Kind()) ? FString : QString();
    }
}

}  // namespace vt::rtti
