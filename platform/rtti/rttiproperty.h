#pragma once
// A property, a field or an event of a class as the class registry describes it (Delphi's
// TRttiProperty and TRttiField, with TypInfo's PPropInfo).

#include "platform/rtti/typeinfo.h"
#include "platform/rtti/value.h"

#include <QString>

#include <functional>

namespace vt::rtti {

// A property, a field or an event of a class. An event is a property (or a field) of a method
// type (tkMethod): reading it gives the handler as a TMethod, writing a TMethod puts it in place.
class TRttiProperty {
public:
    using TGetter = std::function<TValue(const TObjectRef& AObject)>;
    using TSetter = std::function<void(const TObjectRef& AObject, const TValue& AValue)>;

    const QString& Name() const { return FName; }
    const TTypeInfo* PropertyType() const { return FType; }
    TTypeKind Kind() const;
    // The name of the type ("Integer", "string", "TAlign", "TFont", "TNotifyEvent").
    QString TypeName() const;
    bool IsReadable() const { return bool(FGetter); }
    bool IsWritable() const { return bool(FSetter); }
    TMemberVisibility Visibility() const { return FVisibility; }
    // A field rather than a property.
    bool IsField() const { return FIsField; }
    // An event: a member of a method type.
    bool IsEvent() const { return Kind() == tkMethod; }
    // A member of a class type that may be set to nil (a reference to another object, as a data
    // source or a parent); any other one refuses nil in SetValue.
    bool AcceptsNil() const { return FAcceptsNil; }
    // The class that declares the member.
    const TRttiClass* Parent() const { return FParent; }

    // The value of the member of AObject; raises EPropertyError when it cannot be read and
    // EInvalidCast when AObject is not of the declaring class.
    TValue GetValue(const TObjectRef& AObject) const;
    // Converts AValue to the member's type (TValue::Cast) and writes it; raises EPropertyError
    // when the member cannot be written, EInvalidCast when the value does not convert,
    // EArgumentNilException for nil where the member refuses it.
    void SetValue(const TObjectRef& AObject, const TValue& AValue) const;

private:
    VT_RTTI_REGISTRY_FRIENDS;

    QString FName;
    const TTypeInfo* FType = nullptr;
    TMemberVisibility FVisibility = mvPublished;
    bool FIsField = false;
    bool FAcceptsNil = false;
    // Taken from a Q_PROPERTY: dropped rather than reported when its type has no counterpart.
    bool FOptional = false;
    const TRttiClass* FParent = nullptr;
    TGetter FGetter;
    TSetter FSetter;
    // The C++ type the member was declared with, until the registry has resolved FType from it.
    std::function<const TTypeInfo*()> FTypeResolver;
};

}  // namespace vt::rtti
