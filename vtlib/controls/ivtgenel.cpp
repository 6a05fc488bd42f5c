/*
 * Keeps the plugged-in provider of helper-component services in one function-local static and
 * answers every lookup through it: the default component, the services of a given object, and the
 * services that need no component. TVtGenelLink stores only a guarded pointer and resolves the
 * services again on each call, so it follows the provider as it stands at that moment.
 */
#include "vtlib/controls/ivtgenel.h"

#include "vtlib/core/base/vtexception.h"

#include <QObject>

namespace vt {

namespace {

TVtGenelProvider& Provider()
{
    static TVtGenelProvider provider;
    return provider;
}

}  // namespace

void SetVtGenelProvider(TVtGenelProvider AProvider)
{
    Provider() = std::move(AProvider);
}

IVtGenel* DefaultVtGenel()
{
    return Provider().Default ? Provider().Default() : nullptr;
}

IVtGenel* VtGenelOf(QObject* AComponent)
{
    if (!AComponent)
        return nullptr;
    // An object that implements the face itself needs no provider, so this answers even while none
    // is plugged in.
    if (auto* services = dynamic_cast<IVtGenel*>(AComponent))
        return services;
    return Provider().Of ? Provider().Of(AComponent) : nullptr;
}

IVtGenel& VtGenelClass()
{
    if (!Provider().Class)
        throw EVtException(QStringLiteral("The general helper component is not available"));
    return *Provider().Class;
}

void TVtGenelLink::SetComponent(QObject* AComponent)
{
    if (AComponent && !VtGenelOf(AComponent))
        throw EVtException(QStringLiteral("%1 is not a general helper component").arg(AComponent->objectName()));
    FComponent = AComponent;
}

IVtGenel* TVtGenelLink::Get() const
{
    return VtGenelOf(FComponent);
}

IVtGenel* TVtGenelLink::OrDefault() const
{
    if (IVtGenel* linked = Get())
        return linked;
    return DefaultVtGenel();
}

}  // namespace vt
