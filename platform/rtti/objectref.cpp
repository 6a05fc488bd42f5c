#include "platform/rtti/objectref.h"

#include "platform/rtti/classregistry_p.h"

#include <QObject>

namespace vt::rtti {

using namespace detail;

TObjectRef TObjectRef::Make(void* ARoot, const std::type_info& ARootType, const std::type_info& ADynamicType)
{
    TObjectRef ref;
    if (!ARoot)
        return ref;
    ref.FRoot = ARoot;
    ref.FRootType = &ARootType;
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    ReadyState();
    auto it = state.ByType.find(std::type_index(ADynamicType));
    if (it != state.ByType.end()) {
        ref.FClass = it->second;
        return ref;
    }
    auto family = state.Families.find(std::type_index(ARootType));
    if (family != state.Families.end() && family->second.ClassOf)
        ref.FClass = family->second.ClassOf(ARoot);
    if (!ref.FClass) {
        auto root = state.ByType.find(std::type_index(ARootType));
        ref.FClass = root != state.ByType.end() ? root->second : state.ByName.value(QStringLiteral("TOBJECT"));
    }
    return ref;
}

TObjectRef TObjectRef::Gone(const TRttiClass* AClass, const void* AAddress)
{
    TObjectRef ref;
    ref.FClass = AClass;
    ref.FFormer = AAddress;
    ref.FGone = true;
    return ref;
}

QObject* TObjectRef::AsQObject() const
{
    return FRoot && FRootType && *FRootType == typeid(QObject) ? static_cast<QObject*>(FRoot) : nullptr;
}

TObjectWatch::TObjectWatch(const TObjectRef& AObject)
    : FObject(AObject), FQObject(AObject.AsQObject())
{
    if (const TTrackedObject* tracked = AObject.Tracked())
        FWatch = tracked->Watch();
}

bool TObjectWatch::IsGone() const
{
    if (FObject.IsNil())
        return FObject.IsGone();
    if (FObject.AsQObject())
        return FQObject.isNull();
    return FWatch.IsSet() && !FWatch.Alive();
}

TObjectRef TObjectWatch::Ref() const
{
    return IsGone() ? TObjectRef::Gone(FObject.Class(), FObject.Address()) : FObject;
}

}  // namespace vt::rtti
