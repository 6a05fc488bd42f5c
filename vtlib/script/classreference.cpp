/*
 * Hands out one TClassReference per registry class and registers TClassReference with the class
 * registry as the abstract "TClass" of unit "System". The object forwards the class questions
 * (name, unit, parent, inheritance) to the TRttiClass it wraps.
 */
#include "vtlib/script/classreference.h"

#include "platform/rtti/classbuilder.h"
#include "platform/rtti/rtticlass.h"

#include <QHash>
#include <QPointer>

namespace vt {

TClassReference* TClassReference::Of(const rtti::TRttiClass* AClass)
{
    if (!AClass)
        return nullptr;
    // Allocated once and never freed, so the map outlives static destruction.
    static auto* made = new QHash<const rtti::TRttiClass*, QPointer<TClassReference>>;
    // operator[] inserts an empty QPointer the first time a class is asked for.
    QPointer<TClassReference>& ref = (*made)[AClass];
    // A QPointer turns null when its object is deleted, so a freed reference is remade here.
    if (!ref)
        ref = new TClassReference(AClass);
    return ref;
}

QString TClassReference::ClassName() const
{
    return FClass->Name();
}

bool TClassReference::ClassNameIs(const QString& AName) const
{
    return rtti::SameIdent(FClass->Name(), AName);
}

QString TClassReference::UnitName() const
{
    return FClass->UnitName();
}

const rtti::TRttiClass* TClassReference::ClassParent() const
{
    return FClass->Parent();
}

bool TClassReference::InheritsFrom(const rtti::TRttiClass* AClass) const
{
    // A null AClass gives false rather than reaching the registry.
    return AClass && FClass->InheritsFrom(AClass);
}

}  // namespace vt

VT_RTTI_REGISTRATION(scripting_classref)
{
    using namespace vt;
    // Abstract, so scripts cannot construct one; they only get objects from Of.
    rtti::Class<TClassReference>(r, "TClass", "System")
        .Abstract()
        .Method("ClassName", &TClassReference::ClassName)
        .Method("ClassNameIs", &TClassReference::ClassNameIs, "AName")
        .Method("UnitName", &TClassReference::UnitName)
        .Method("ClassParent", &TClassReference::ClassParent)
        .Method("InheritsFrom", &TClassReference::InheritsFrom, "AClass");
}
