/*
 * Reads and writes published properties by name through the rtti class registry, converting
 * between the registry's values and Qt's types. Published looks a property up and raises
 * EPropertyError for an unknown name or a null object; GetPropValue and SetPropValue build on it,
 * and the string and object helpers build on them. TStringsRef holds closures that fetch a list
 * property's TStringList through ListOf on every call.
 */
#include "platform/vcl/properties.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtti/typinfo.h"
#include "platform/vcl/font.h"

namespace vt::vcl {

namespace {

using rtti::TObjectRef;

const rtti::TRttiProperty* Published(const QObject* AObject, const QString& AName)
{
    const rtti::TRttiProperty* p = AObject ? rtti::GetPropInfo(TObjectRef::Of(AObject), AName) : nullptr;
    if (!p)
        throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(AName));
    return p;
}

bool IsStrings(const rtti::TRttiProperty* AProperty)
{
    const rtti::TTypeInfo* type = AProperty->PropertyType();
    // A list property is one whose class type inherits TStrings; any other class property is
    // handled as a plain object.
    return type && type->Kind() == rtti::tkClass && type->ClassType() && type->ClassType()->InheritsFrom(u"TStrings");
}

// The string list a list property stands for, refreshed from the object.
TStringList* ListOf(const QObject* AObject, const rtti::TRttiProperty* AProperty)
{
    return AProperty->GetValue(TObjectRef::Of(AObject)).AsObject().As<TStringList>();
}

}  // namespace

bool HasProperty(const QObject* AObject, const QString& AName)
{
    return AObject && rtti::IsPublishedProp(TObjectRef::Of(AObject), AName);
}

QStringList PropertyNames(const QObject* AObject)
{
    return AObject ? rtti::GetPropNames(TObjectRef::Of(AObject)) : QStringList();
}

QVariant GetPropValue(const QObject* AObject, const QString& AName)
{
    const rtti::TRttiProperty* p = Published(AObject, AName);
    const rtti::TValue value = p->GetValue(TObjectRef::Of(AObject));
    // Class values are tried as a TStringList first, then as a TFont, and only then returned as a
    // bare QObject*.
    switch (value.Kind()) {
    case rtti::tkClass: {
        const TObjectRef object = value.AsObject();
        if (const TStringList* list = object.As<TStringList>())
            return QVariant(list->ToStringList());
        if (const TFont* font = object.As<TFont>())
            return QVariant(font->Font());
        return QVariant::fromValue(object.AsQObject());
    }
    case rtti::tkEnumeration:
        // Boolean types are enumerations in the registry, so they are told apart here to give a
        // bool rather than 0 or 1.
        return p->PropertyType()->IsBoolean() ? QVariant(value.AsBoolean()) : QVariant(int(value.AsOrdinal()));
    case rtti::tkSet:
        return QVariant(qlonglong(value.AsSetBits()));
    case rtti::tkMethod:
        // Event-handler properties have no QVariant form and are refused.
        throw rtti::EPropertyConvertError(QStringLiteral("Invalid property type: %1").arg(p->TypeName()));
    default:
        return value.AsVariant().ToQVariant();
    }
}

void SetPropValue(QObject* AObject, const QString& AName, const QVariant& AValue)
{
    const rtti::TRttiProperty* p = Published(AObject, AName);
    const TObjectRef ref = TObjectRef::Of(AObject);
    // This runs before the writability check, so a list property without a setter still takes new
    // lines into its existing list; when the object holds no list, the ordinary path below is
    // taken.
    if (IsStrings(p) && AValue.canConvert<QStringList>()) {
        // A list property takes the lines, as Delphi's setter assigns them to its own list.
        if (TStringList* list = ListOf(AObject, p)) {
            list->Assign(AValue.toStringList());
            return;
        }
    }
    if (!p->IsWritable())
        throw EPropertyError(QStringLiteral("Property %1 cannot be set").arg(p->Name()));
    try {
        switch (p->Kind()) {
        case rtti::tkClass:
            // A QFont is copied into the object's existing TFont rather than replacing it; without
            // one, the value is taken as an object.
            if (AValue.typeId() == QMetaType::QFont) {
                if (TFont* font = p->GetValue(ref).AsObject().As<TFont>()) {
                    font->Assign(AValue.value<QFont>());
                    return;
                }
            }
            p->SetValue(ref, rtti::TValue::FromObject(TObjectRef::Of(AValue.value<QObject*>()), p->PropertyType()));
            break;
        case rtti::tkEnumeration:
        case rtti::tkSet:
            // Numbers set enumerations and sets by ordinal or bits; a string, or any value for a
            // Boolean property, goes through the variant conversion instead.
            if (AValue.typeId() != QMetaType::QString && !p->PropertyType()->IsBoolean()) {
                p->SetValue(ref, rtti::TValue::FromOrdinal(p->PropertyType(), AValue.toLongLong()));
                break;
            }
            [[fallthrough]];
        default:
            p->SetValue(ref, rtti::TValue::FromVariant(Variant::FromQVariant(AValue)));
            break;
        }
    } catch (const EInvalidCast&) {
        throw EPropertyError(QStringLiteral("Property %1 cannot be set").arg(p->Name()));
    } catch (const EVariantError&) {
        throw EPropertyError(QStringLiteral("Property %1 cannot be set").arg(p->Name()));
    }
}

QString GetStrProp(const QObject* AObject, const QString& AName)
{
    return GetPropValue(AObject, AName).toString();
}

void SetStrProp(QObject* AObject, const QString& AName, const QString& AValue)
{
    SetPropValue(AObject, AName, QVariant(AValue));
}

QObject* GetObjectProp(const QObject* AObject, const QString& AName)
{
    const rtti::TRttiProperty* p = Published(AObject, AName);
    // An unknown name still raises, but a property that is not of class type gives nullptr.
    return p->Kind() == rtti::tkClass ? p->GetValue(TObjectRef::Of(AObject)).AsObject().AsQObject() : nullptr;
}

int TStringsRef::Count() const
{
    // An invalid reference counts 0, and each call fetches the list anew.
    return IsValid() ? int(FGet().size()) : 0;
}

QString TStringsRef::Strings(int AIndex) const
{
    // The list is fetched once and indexed in that copy; on an invalid reference it is empty, so
    // any index raises EListError.
    const QStringList list = FGet ? FGet() : QStringList();
    if (AIndex < 0 || AIndex >= list.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return list[AIndex];
}

void TStringsRef::SetStrings(int AIndex, const QString& AValue)
{
    // The bound is checked against a fresh fetch, and FSetItem fetches the list again to write
    // into it.
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FSetItem(AIndex, AValue);
}

QStringList TStringsRef::ToStringList() const
{
    return FGet ? FGet() : QStringList();
}

void TStringsRef::Assign(const QStringList& AValue)
{
    // Does nothing on an invalid reference.
    if (FSetAll)
        FSetAll(AValue);
}

TStringsRef GetStringsProp(QObject* AObject, const QString& AName)
{
    TStringsRef ref;
    // Unlike the getters above, an unknown or non-list property gives an invalid reference instead
    // of raising.
    const rtti::TRttiProperty* p = AObject ? rtti::GetPropInfo(TObjectRef::Of(AObject), AName) : nullptr;
    if (!p || !IsStrings(p))
        return ref;
    // Each use reads the list afresh, so that it follows what the object holds now.
    ref.FGet = [AObject, p] {
        const TStringList* list = ListOf(AObject, p);
        return list ? list->ToStringList() : QStringList();
    };
    ref.FSetItem = [AObject, p](int i, const QString& s) {
        if (TStringList* list = ListOf(AObject, p))
            list->SetStrings(i, s);
    };
    ref.FSetAll = [AObject, p](const QStringList& v) {
        if (TStringList* list = ListOf(AObject, p))
            list->Assign(v);
    };
    return ref;
}

}  // namespace vt::vcl
