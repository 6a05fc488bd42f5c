#pragma once
// How the class registry sees C++ types: the type information of each C++ type a member may have,
// the conversions between its values and TValue (TConvert), and how a C++ parameter is passed
// (TArg: var for a reference to a non-object, const for a const reference, by address for an
// object). Used by the registration templates of classbuilder.h.

#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"

#include "platform/rtl/variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <type_traits>

namespace vt::rtti {

// A class of a registered family (a QObject, a field, a string list, ...).
template <class T>
concept RttiObject = requires(const T* p) { RttiRootOf(p); };

[[noreturn]] void ThrowInvalidCast();

// --- C++ types and values ---------------------------------------------------------------------

// How a C++ type is seen: its type information and the conversions between its values and
// TValue. Unsupported types have no specialisation, so describing them fails to compile.
template <class T>
struct TConvert;

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct TConvert<T> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo()
    {
        if constexpr (sizeof(T) == 1)
            return std::is_signed_v<T> ? TTypeInfo::ShortInt() : TTypeInfo::Byte();
        else if constexpr (sizeof(T) == 2)
            return std::is_signed_v<T> ? TTypeInfo::SmallInt() : TTypeInfo::Word();
        else if constexpr (sizeof(T) == 4)
            return std::is_signed_v<T> ? TTypeInfo::Integer() : TTypeInfo::Cardinal();
        else
            return std::is_signed_v<T> ? TTypeInfo::Int64() : TTypeInfo::UInt64();
    }
    static TValue ToValue(T AValue) { return TValue::FromOrdinal(TypeInfo(), qint64(AValue)); }
    // A set or an enumeration (a C++ int that the class library types so) gives its ordinal.
    static T FromValue(const TValue& AValue)
    {
        const TTypeKind kind = AValue.Kind();
        if (kind == tkSet || (kind == tkEnumeration && !AValue.TypeInfo()->IsBoolean()))
            return T(AValue.AsOrdinal());
        return T(AValue.Cast(TypeInfo()).AsOrdinal());
    }
};

template <>
struct TConvert<bool> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::Boolean(); }
    static TValue ToValue(bool AValue) { return TValue::From(AValue); }
    static bool FromValue(const TValue& AValue) { return AValue.AsBoolean(); }
};

template <class T>
    requires std::is_floating_point_v<T>
struct TConvert<T> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo()
    {
        if constexpr (std::is_same_v<T, float>)
            return TTypeInfo::Single();
        else if constexpr (std::is_same_v<T, double>)
            return TTypeInfo::Double();
        else
            return TTypeInfo::Extended();
    }
    static TValue ToValue(T AValue) { return TValue::FromFloat(TypeInfo(), double(AValue)); }
    static T FromValue(const TValue& AValue) { return T(AValue.AsExtended()); }
};

template <>
struct TConvert<QString> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::String(); }
    static TValue ToValue(const QString& AValue) { return TValue::FromString(AValue); }
    static QString FromValue(const TValue& AValue) { return AValue.AsString(); }
};

template <>
struct TConvert<QChar> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::Char(); }
    static TValue ToValue(QChar AValue) { return TValue::FromOrdinal(TTypeInfo::Char(), AValue.unicode()); }
    static QChar FromValue(const TValue& AValue) { return QChar(char16_t(AValue.Cast(TypeInfo()).AsOrdinal())); }
};

template <>
struct TConvert<Variant> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::Variant(); }
    static TValue ToValue(const Variant& AValue) { return TValue::FromVariant(AValue); }
    static Variant FromValue(const TValue& AValue) { return AValue.AsVariant(); }
};

template <>
struct TConvert<QVariant> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::Variant(); }
    static TValue ToValue(const QVariant& AValue) { return TValue::FromVariant(Variant::FromQVariant(AValue)); }
    static QVariant FromValue(const TValue& AValue) { return AValue.AsVariant().ToQVariant(); }
};

template <>
struct TConvert<Currency> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::Currency(); }
    static TValue ToValue(Currency AValue) { return TValue::FromCurrency(AValue); }
    static Currency FromValue(const TValue& AValue) { return AValue.AsCurrency(); }
};

template <>
struct TConvert<QDateTime> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::DateTime(); }
    static TValue ToValue(const QDateTime& AValue);
    static QDateTime FromValue(const TValue& AValue);
};

template <>
struct TConvert<QStringList> {
    static constexpr bool IsArray = true;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::StringArray(); }
    static TValue ToValue(const QStringList& AValue);
    static QStringList FromValue(const TValue& AValue);
};

template <>
struct TConvert<QList<int>> {
    static constexpr bool IsArray = true;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::IntegerArray(); }
    static TValue ToValue(const QList<int>& AValue);
    static QList<int> FromValue(const TValue& AValue);
};

template <>
struct TConvert<QList<Variant>> {
    static constexpr bool IsArray = true;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::VariantArray(); }
    static TValue ToValue(const QList<Variant>& AValue) { return TValue::FromArray(TypeInfo(), AValue); }
    static QList<Variant> FromValue(const TValue& AValue) { return AValue.Cast(TypeInfo()).AsArray(); }
};

template <>
struct TConvert<QByteArray> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::Bytes(); }
    static TValue ToValue(const QByteArray& AValue);
    static QByteArray FromValue(const TValue& AValue);
};

// Enumerations registered with Enum<E>.
template <class E>
    requires std::is_enum_v<E>
struct TConvert<E> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TypeOfCpp(typeid(E)); }
    static TValue ToValue(E AValue) { return TValue::FromOrdinal(TypeInfo(), qint64(AValue)); }
    static E FromValue(const TValue& AValue) { return E(AValue.Cast(TypeInfo()).AsOrdinal()); }
};

// Sets registered with SetOf<QFlags<E>>: flag values are the bits of the elements' ordinals.
template <class E>
struct TConvert<QFlags<E>> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TypeOfCpp(typeid(QFlags<E>)); }
    static TValue ToValue(QFlags<E> AValue) { return TValue::FromSet(TypeInfo(), quint64(AValue.toInt())); }
    static QFlags<E> FromValue(const TValue& AValue)
    {
        return QFlags<E>::fromInt(int(AValue.Cast(TypeInfo()).AsSetBits()));
    }
};

// The class that stands for the C++ class T (described, or for a QObject class its meta object's).
template <class T>
const TRttiClass* RttiClassOf()
{
    if (const TRttiClass* cls = ClassOfType(typeid(T)))
        return cls;
    if constexpr (std::is_base_of_v<QObject, T>)
        return ClassOfMeta(&T::staticMetaObject);
    else
        return nullptr;
}

// Objects, by pointer.
template <class T>
    requires RttiObject<std::remove_cv_t<T>>
struct TConvert<T*> {
    using D = std::remove_cv_t<T>;
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo()
    {
        const TRttiClass* cls = RttiClassOf<D>();
        return cls ? cls->TypeInfo() : nullptr;
    }
    static TValue ToValue(T* AValue) { return TValue::FromObject(TObjectRef::Of(AValue), TypeInfo()); }
    static T* FromValue(const TValue& AValue)
    {
        const TObjectRef ref = AValue.AsObject();
        if (ref.IsNil())
            return nullptr;
        D* object = ref.As<D>();
        if (!object)
            ThrowInvalidCast();
        return object;
    }
};

// Any object of a registered family (Delphi's TObject), as its registry reference.
template <>
struct TConvert<TObjectRef> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo()
    {
        const TRttiClass* cls = FindRttiClass(u"TObject");
        return cls ? cls->TypeInfo() : nullptr;
    }
    static TValue ToValue(const TObjectRef& AValue) { return TValue::FromObject(AValue, TypeInfo()); }
    static TObjectRef FromValue(const TValue& AValue) { return AValue.IsEmpty() ? TObjectRef() : AValue.AsObject(); }
};

// Open arrays of objects (Delphi's array of TField), as lists; nil items stay nullptr.
template <class T>
    requires RttiObject<std::remove_cv_t<T>>
struct TConvert<QList<T*>> {
    using Item = TConvert<T*>;
    static constexpr bool IsArray = true;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::ArrayOf(Item::TypeInfo()); }
    static TValue ToValue(const QList<T*>& AValue)
    {
        QList<TObjectRef> items;
        for (T* item : AValue)
            items.append(item ? TObjectRef::Of(item) : TObjectRef());
        return TValue::FromObjects(TypeInfo(), items);
    }
    static QList<T*> FromValue(const TValue& AValue)
    {
        QList<T*> items;
        for (const TObjectRef& item : AValue.AsObjects())
            items.append(Item::FromValue(TValue::FromObject(item, Item::TypeInfo())));
        return items;
    }
};

// Delphi's TPoint.
template <>
struct TConvert<QPoint> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::Point(); }
    static TValue ToValue(const QPoint& AValue) { return TValue::FromRecord(TypeInfo(), {Variant(AValue.x()), Variant(AValue.y())}); }
    static QPoint FromValue(const TValue& AValue)
    {
        const QList<Variant> fields = AValue.Cast(TypeInfo()).AsRecord();
        return fields.size() == 2 ? QPoint(fields[0].ToInteger(), fields[1].ToInteger()) : QPoint();
    }
};

// A class reference (Delphi's TClass) as the registry's class.
template <>
struct TConvert<const TRttiClass*> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::ClassRef(); }
    static TValue ToValue(const TRttiClass* AValue) { return TValue::FromClass(AValue); }
    static const TRttiClass* FromValue(const TValue& AValue) { return AValue.Cast(TypeInfo()).AsClass(); }
};

// A class reference as the meta object of a QObject class (a form class): the registry's class
// of that meta object; back, the meta object of the class (nullptr for a class that has none).
template <>
struct TConvert<const QMetaObject*> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return TTypeInfo::ClassRef(); }
    static TValue ToValue(const QMetaObject* AValue) { return TValue::FromClass(AValue ? ClassOfMeta(AValue) : nullptr); }
    static const QMetaObject* FromValue(const TValue& AValue)
    {
        const TRttiClass* cls = AValue.Cast(TypeInfo()).AsClass();
        return cls ? cls->Meta() : nullptr;
    }
};

// --- parameters ---------------------------------------------------------------------------------

// One C++ parameter of a method or handler: its flags, its type, and its passing.
template <class P>
struct TArg {
    using D = std::remove_cvref_t<P>;
    static constexpr bool IsConstRef = std::is_reference_v<P> && std::is_const_v<std::remove_reference_t<P>>;
    static constexpr bool IsObjectRef = std::is_reference_v<P> && RttiObject<D>;
    static constexpr bool IsObjectPtr = std::is_pointer_v<D> && RttiObject<std::remove_cv_t<std::remove_pointer_t<D>>>;
    static constexpr bool IsVar = std::is_lvalue_reference_v<P> && !IsConstRef && !IsObjectRef;
    using Conv = std::conditional_t<IsObjectRef, TConvert<std::remove_reference_t<P>*>, TConvert<D>>;

    static const TTypeInfo* Type() { return Conv::TypeInfo(); }
    static TParamFlags Flags()
    {
        TParamFlags flags;
        if (IsVar)
            flags |= pfVar;
        else if (IsConstRef && !IsObjectRef)
            flags |= pfConst;
        if (IsObjectRef || IsObjectPtr)
            flags |= pfAddress;
        if (Conv::IsArray)
            flags |= pfArray;
        return flags;
    }

    // The C++ argument made from a value, for one call.
    struct THolder {
        using Stored = std::conditional_t<IsObjectRef, std::remove_reference_t<P>*, D>;
        Stored Value;
        explicit THolder(const TValue& AValue) : Value(Conv::FromValue(AValue))
        {
            if constexpr (IsObjectRef)
                if (!Value)
                    ThrowInvalidCast();
        }
        P Get()
        {
            if constexpr (IsObjectRef)
                return *Value;
            else if constexpr (std::is_rvalue_reference_v<P>)
                return std::move(Value);
            else
                return Value;
        }
        // Gives a var argument's new value back.
        void WriteBack(TValue& AValue) const
        {
            if constexpr (IsVar)
                AValue = Conv::ToValue(Value);
        }
    };

    // A C++ argument as a value, for a handler called from C++.
    static TValue ToValue(P AArg)
    {
        if constexpr (IsObjectRef)
            return Conv::ToValue(&AArg);
        else
            return Conv::ToValue(AArg);
    }
    // Writes a handler's var result into the C++ argument.
    static void Assign(P AArg, const TValue& AValue)
    {
        if constexpr (IsVar)
            AArg = Conv::FromValue(AValue);
    }
};

// The value of a C++ result.
template <class R>
TValue ResultToValue(R&& AResult)
{
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R> && RttiObject<D>)
        return TConvert<D*>::ToValue(&AResult);
    else
        return TConvert<D>::ToValue(AResult);
}

template <class R>
const TTypeInfo* ResultType()
{
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<R>)
        return nullptr;
    else if constexpr (std::is_lvalue_reference_v<R> && RttiObject<D>)
        return TConvert<D*>::TypeInfo();
    else
        return TConvert<D>::TypeInfo();
}

}  // namespace vt::rtti
