/*
 * Reads and writes an object's properties and events by name through its registry class.
 * GetPropInfo, GetPropValue and SetPropValue see only published properties and convert between
 * Variants and the property's TTypeInfo. GetProp and SetProp reach any property the class finds
 * and pass TValues straight through. Event access tries properties first and then fields, and it
 * requires a member of a method type. Lookup failures in the value and event routines raise
 * EPropertyError, while GetPropInfo and IsPublishedProp answer with null or false.
 */
#include "platform/rtti/typinfo.h"

namespace vt::rtti {

namespace {

[[noreturn]] void NoProperty(const QString& AName)
{
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(AName));
}

// A property that exists but is not published gets the same "does not exist" message as a missing
// one.
const TRttiProperty* PublishedOrThrow(const TObjectRef& AObject, const QString& AName)
{
    const TRttiProperty* p = GetPropInfo(AObject, AName);
    if (!p)
        NoProperty(AName);
    return p;
}

const TRttiProperty* EventOf(const TObjectRef& AObject, const QString& AName)
{
    const TRttiClass* cls = AObject.Class();
    const TRttiProperty* p = cls ? cls->FindProperty(AName) : nullptr;
    // Fields are searched only after no property matched. A nil class, a missing member and a
    // member that is not an event all raise the same "Event X does not exist" error.
    if (!p && cls)
        p = cls->FindField(AName);
    if (!p || !p->IsEvent())
        throw EPropertyError(QStringLiteral("Event %1 does not exist").arg(AName));
    return p;
}

}  // namespace

const TRttiProperty* GetPropInfo(const TObjectRef& AObject, const QString& AName)
{
    const TRttiClass* cls = AObject.Class();
    const TRttiProperty* p = cls ? cls->FindProperty(AName) : nullptr;
    // Visibility is checked after the lookup, so a matching public property gives null here.
    return p && p->Visibility() == mvPublished ? p : nullptr;
}

bool IsPublishedProp(const TObjectRef& AObject, const QString& AName)
{
    return GetPropInfo(AObject, AName) != nullptr;
}

QStringList GetPropNames(const TObjectRef& AObject)
{
    QStringList names;
    if (const TRttiClass* cls = AObject.Class())
        for (const TRttiProperty* p : cls->PublishedProperties())
            names.append(p->Name());
    return names;
}

Variant GetPropValue(const TObjectRef& AObject, const QString& AName, bool APreferStrings)
{
    const TRttiProperty* p = PublishedOrThrow(AObject, AName);
    const TTypeInfo* type = p->PropertyType();
    const TValue value = p->GetValue(AObject);
    switch (p->Kind()) {
    case tkEnumeration:
        // Boolean always comes back as a Variant bool, even when APreferStrings asks for names.
        if (type->IsBoolean())
            return Variant(value.AsOrdinal() != 0);
        return APreferStrings ? Variant(type->EnumName(value.AsOrdinal())) : Variant(int(value.AsOrdinal()));
    case tkSet:
        return APreferStrings ? Variant(SetToString(type, value.AsSetBits())) : Variant(qint64(value.AsSetBits()));
    case tkClass:
        // A nil object reads as the number 0, the same value SetPropValue accepts to clear an
        // object property.
        return value.AsObject().IsNil() ? Variant(0) : Variant::FromPointer(value.AsObject().Root());
    case tkMethod:
    case tkUnknown:
        throw EPropertyConvertError(QStringLiteral("Invalid property type: %1").arg(p->TypeName()));
    default:
        return value.AsVariant();
    }
}

void SetPropValue(const TObjectRef& AObject, const QString& AName, const Variant& AValue)
{
    const TRttiProperty* p = PublishedOrThrow(AObject, AName);
    if (!p->IsWritable())
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(p->Name()));
    const TTypeInfo* type = p->PropertyType();
    TValue value;
    switch (p->Kind()) {
    case tkMethod:
    case tkUnknown:
        throw EPropertyConvertError(QStringLiteral("Invalid property type: %1").arg(p->TypeName()));
    case tkClass:
        // Only empty, null or numeric zero are accepted, and each writes nil. A real object cannot
        // be assigned through a Variant here.
        if (!AValue.IsEmpty() && !AValue.IsNull() && !(VarIsNumeric(AValue) && AValue.ToInt64() == 0))
            throw EPropertyConvertError(QStringLiteral("Invalid property type: %1").arg(p->TypeName()));
        value = TValue::FromObject(TObjectRef(), type);
        break;
    case tkEnumeration:
        // Text is looked up with EnumValue so the error names the bad element. Boolean text, and
        // numbers for any enumeration, fall through to TryCast's Variant conversion instead.
        if (VarIsStr(AValue) && !type->IsBoolean()) {
            const int ordinal = type->EnumValue(AValue.ToString());
            if (ordinal < 0)
                throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(AValue.ToString()));
            value = TValue::FromOrdinal(type, ordinal);
            break;
        }
        [[fallthrough]];
    default:
        if (!TValue::FromVariant(AValue).TryCast(type, value))
            throw EPropertyConvertError(
                QStringLiteral("Invalid property value for %1: %2").arg(p->Name(), VarToStr(AValue)));
        break;
    }
    p->SetValue(AObject, value);
}

TValue GetProp(const TObjectRef& AObject, const QString& AName)
{
    // Unlike GetPropValue, there is no visibility check and no Variant conversion: the raw TValue
    // is returned.
    const TRttiProperty* p = AObject.Class() ? AObject.Class()->FindProperty(AName) : nullptr;
    if (!p)
        NoProperty(AName);
    return p->GetValue(AObject);
}

void SetProp(const TObjectRef& AObject, const QString& AName, const TValue& AValue)
{
    const TRttiProperty* p = AObject.Class() ? AObject.Class()->FindProperty(AName) : nullptr;
    if (!p)
        NoProperty(AName);
    p->SetValue(AObject, AValue);
}

TMethod GetMethodProp(const TObjectRef& AObject, const QString& AName)
{
    return EventOf(AObject, AName)->GetValue(AObject).AsMethod();
}

TMethod SetMethodProp(const TObjectRef& AObject, const QString& AName, const TMethod& AHandler)
{
    const TRttiProperty* p = EventOf(AObject, AName);
    // The old handler is read before the write so it can be returned. The new one is tagged with
    // the property's own method type.
    TMethod old = p->GetValue(AObject).AsMethod();
    p->SetValue(AObject, TValue::FromMethod(AHandler, p->PropertyType()));
    return old;
}

}  // namespace vt::rtti
