#pragma once
// Delphi's TValue, with the two references it may carry: an object (TObjectRef) and an event
// handler (TMethod).
//
// Objects. Not every class of the class library is a QObject here (a field, a parameter, a string
// list are plain C++ classes), so an object is reached through its root: the topmost C++ class of
// its family, which a family names with a RttiRootOf declaration beside its classes (QObject for
// every QObject, TField for the fields, ...). A reference keeps the pointer as its root, the
// root's type, and the registry's class of the object; members of a class cast the root back
// with a checked cast.
//
// Handlers. A TMethod has a code and a data identity, as Delphi's method pointer has, so that
// code outside C++ can ask whether both halves are set and give an old handler back exactly.

#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/rttitypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

class QObject;

namespace vt {
class Exception;
class TStringList;
// The roots of the run-time library's own classes.
TStringList* RttiRootOf(const TStringList*);
Exception* RttiRootOf(const Exception*);
}  // namespace vt

namespace vt::rtti {

class TRttiClass;
class TTypeInfo;
class TValue;

// Every QObject is reached as a QObject.
QObject* RttiRootOf(const QObject*);

// The root class of T's family.
template <class T>
using TRootOf = std::remove_cv_t<std::remove_pointer_t<decltype(RttiRootOf(static_cast<const T*>(nullptr)))>>;

class TObjectRef {
public:
    TObjectRef() = default;

    // The object as the registry knows it; a nil reference for nullptr.
    template <class T>
    static TObjectRef Of(T* AObject)
    {
        if (!AObject)
            return TObjectRef();
        using R = TRootOf<T>;
        R* root = const_cast<std::remove_cv_t<T>*>(AObject);
        if constexpr (std::is_polymorphic_v<T>)
            return Make(root, typeid(R), typeid(*AObject));
        else
            return Make(root, typeid(R), typeid(T));
    }
    // The reference of a root pointer whose most derived C++ type is ADynamicType.
    static TObjectRef Make(void* ARoot, const std::type_info& ARootType, const std::type_info& ADynamicType);

    bool IsNil() const { return FRoot == nullptr; }
    void* Root() const { return FRoot; }
    const std::type_info* RootType() const { return FRootType; }
    // The registry's class of the object (nullptr for nil).
    const TRttiClass* Class() const { return FClass; }

    // The object as a T; nullptr when it is nil or no T.
    template <class T>
    T* As() const
    {
        using R = TRootOf<T>;
        if (!FRoot || !FRootType || *FRootType != typeid(R))
            return nullptr;
        R* root = static_cast<R*>(FRoot);
        if constexpr (std::is_same_v<T, R>)
            return root;
        else if constexpr (std::is_polymorphic_v<R>)
            return dynamic_cast<T*>(root);
        else
            return static_cast<T*>(root);
    }
    // The object as a QObject; nullptr for other families.
    QObject* AsQObject() const;

    friend bool operator==(const TObjectRef& A, const TObjectRef& B) { return A.FRoot == B.FRoot; }

private:
    void* FRoot = nullptr;
    const std::type_info* FRootType = nullptr;
    const TRttiClass* FClass = nullptr;
};

class TMethod {
public:
    // Runs a handler with the event's arguments in order; it writes var arguments back into the
    // list and gives the result of a function type (an empty value for a procedure).
    using TInvoker = std::function<TValue(QList<TValue>& AArgs)>;

    TMethod() = default;
    // A handler given from outside C++: ACode names the routine, AData the instance it runs on.
    TMethod(const void* ACode, const void* AData, TInvoker AInvoke);

    const void* Code() const { return FCode; }
    const void* Data() const { return FData; }
    // Delphi's Assigned: the code half is set.
    bool Assigned() const { return FCode != nullptr; }
    // Both halves are set (a handler of an object, not a bare routine).
    bool BothHalvesSet() const { return FCode != nullptr && FData != nullptr; }
    // Runs the handler; raises EInvocationError when none is assigned.
    TValue Invoke(QList<TValue>& AArgs) const;

    // The C++ handler this value was read from, kept whole so that writing the value back restores
    // exactly that handler; empty for handlers made outside C++.
    const std::shared_ptr<const void>& Native() const { return FNative; }
    const std::type_info* NativeType() const { return FNativeType; }
    // A value that carries a C++ handler.
    static TMethod FromNative(const void* ACode, const void* AData, TInvoker AInvoke,
                              std::shared_ptr<const void> ANative, const std::type_info& ANativeType);

    // The same code and data identity.
    friend bool operator==(const TMethod& A, const TMethod& B) { return A.FCode == B.FCode && A.FData == B.FData; }

private:
    const void* FCode = nullptr;
    const void* FData = nullptr;
    TInvoker FInvoke;
    std::shared_ptr<const void> FNative;
    const std::type_info* FNativeType = nullptr;
};

class TValue {
public:
    // Delphi's TValue.Empty.
    TValue() = default;

    static TValue FromOrdinal(const TTypeInfo* AType, qint64 AValue);
    static TValue FromFloat(const TTypeInfo* AType, double AValue);
    static TValue FromCurrency(Currency AValue);
    static TValue FromString(const QString& AValue);
    static TValue FromVariant(const Variant& AValue);
    // A set of AType: bit n holds element n.
    static TValue FromSet(const TTypeInfo* AType, quint64 ABits);
    // A dynamic array of AType, its items as variants.
    static TValue FromArray(const TTypeInfo* AType, const QList<Variant>& AItems);
    // An object, typed with its class (or AType when given).
    static TValue FromObject(const TObjectRef& AObject, const TTypeInfo* AType = nullptr);
    static TValue FromMethod(const TMethod& AMethod, const TTypeInfo* AType);
    static TValue From(int AValue);
    static TValue From(qint64 AValue);
    static TValue From(bool AValue);
    static TValue From(double AValue);
    static TValue From(const QString& AValue);
    static TValue From(const char* AValue) { return From(QString::fromUtf8(AValue)); }

    bool IsEmpty() const { return FType == nullptr; }
    const TTypeInfo* TypeInfo() const { return FType; }
    TTypeKind Kind() const;
    // Holds an object (nil included).
    bool IsObject() const;

    // The typed reads, by Delphi's conversion rules; each raises EInvalidCast "Invalid class
    // typecast" when the value cannot be taken so.
    qint64 AsOrdinal() const;
    int AsInteger() const;
    qint64 AsInt64() const;
    bool AsBoolean() const;
    double AsExtended() const;
    Currency AsCurrency() const;
    QString AsString() const;
    Variant AsVariant() const;
    quint64 AsSetBits() const;
    QList<Variant> AsArray() const;
    TObjectRef AsObject() const;
    TMethod AsMethod() const;

    // This value as one of AType, by Delphi's rules: the same type; integers among the integer and
    // float types (within range); floats among the float types; the text kinds among themselves (a
    // char to a string); an enumeration or set only to its own type; an object to a class it
    // belongs to (nil to any class); a handler to any method type; a Variant to any kind its
    // conversions allow; anything but objects and handlers to Variant. Empty gives AType's empty
    // value. Raises EInvalidCast otherwise.
    TValue Cast(const TTypeInfo* AType) const;
    bool TryCast(const TTypeInfo* AType, TValue& AResult) const;
    // A text for any value: numbers, names of enumerations and sets ("[a,b]"), text itself,
    // "(TButton)" for an object, "(empty)".
    QString ToString() const;

private:
    const TTypeInfo* FType = nullptr;
    qint64 FOrd = 0;  // ordinals, set bits, Currency scaled
    double FFloat = 0;
    QString FString;
    Variant FVariant;  // tkVariant, and the items of arrays
    TObjectRef FObject;
    std::shared_ptr<const TMethod> FMethod;
};

}  // namespace vt::rtti
