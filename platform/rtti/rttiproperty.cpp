#include "platform/rtti/rttiproperty.h"

#include "platform/rtti/rtticlass.h"

namespace vt::rtti {

TTypeKind TRttiProperty::Kind() const
{
    return FType ? FType->Kind() : tkUnknown;
}

QString TRttiProperty::TypeName() const
{
    return FType ? FType->Name() : QString();
}

TValue TRttiProperty::GetValue(const TObjectRef& AObject) const
{
    if (!FGetter)
        throw EPropertyError(QStringLiteral("Property %1 is write-only").arg(FName));
    if (AObject.IsNil())
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    TValue value = FGetter(AObject);
    // A member read as a number whose Delphi type is an enumeration, a set or a named integer
    // (an int Q_PROPERTY given its class-library type) takes that type.
    if (FType && value.TypeInfo() != FType && (FType->IsOrdinal() || FType->Kind() == tkSet) &&
        value.TypeInfo() && (value.TypeInfo()->IsOrdinal() || value.Kind() == tkSet))
        value = TValue::FromOrdinal(FType, value.AsOrdinal());
    return value;
}

void TRttiProperty::SetValue(const TObjectRef& AObject, const TValue& AValue) const
{
    if (!FSetter)
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(FName));
    if (AObject.IsNil())
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    const TValue value = FType ? AValue.Cast(FType) : AValue;
    // As for a method's object parameter: nil only where the registration lets the member take it.
    if (FType && FType->Kind() == tkClass && !FAcceptsNil && value.AsObject().IsNil())
        throw EArgumentNilException(
            QStringLiteral("%1.%2: the value must not be nil").arg(FParent ? FParent->Name() : QString(), FName));
    FSetter(AObject, value);
}

}  // namespace vt::rtti
