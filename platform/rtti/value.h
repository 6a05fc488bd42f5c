#pragma once
// Delphi's TValue: a typed value of any kind the class registry describes, with the references it
// may carry, an object (TObjectRef) and an event handler (TMethod).

#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/method.h"
#include "platform/rtti/objectref.h"
#include "platform/rtti/rttitypes.h"

#include <QList>
#include <QString>

#include <memory>

namespace vt::rtti {

class TRttiClass;
class TTypeInfo;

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
    // An open array of objects (AType an array whose element is a class), nil items kept.
    static TValue FromObjects(const TTypeInfo* AType, const QList<TObjectRef>& AItems);
    // A record of AType, its fields' values in the order of AType's fields.
    static TValue FromRecord(const TTypeInfo* AType, const QList<Variant>& AFields);
    // A class reference (TClass); nil for none.
    static TValue FromClass(const TRttiClass* AClass);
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
    // The items of an open array of objects (empty for an empty value).
    QList<TObjectRef> AsObjects() const;
    // A record's field values, in the order of its type's fields.
    QList<Variant> AsRecord() const;
    const TRttiClass* AsClass() const;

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
    std::shared_ptr<const QList<TObjectRef>> FObjects;
    const TRttiClass* FClass = nullptr;
};

}  // namespace vt::rtti
