/*
 * Ties a skin provider to the form that owns it: Form gives the owner only when it is a form, and
 * Of returns the first provider among a form's owned components, or nullptr.
 */
#include "platform/vcl/sskinprovider.h"

#include "platform/vcl/component.h"

#include <QWidget>

namespace vt::vcl {

TsSkinProvider::TsSkinProvider(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

QWidget* TsSkinProvider::Form() const
{
    QObject* owner = Owner(this);
    return IsForm(owner) ? static_cast<QWidget*>(owner) : nullptr;
}

TsSkinProvider* TsSkinProvider::Of(const QObject* AForm)
{
    for (QObject* owned : Components(AForm))
        if (auto* provider = qobject_cast<TsSkinProvider*>(owned))
            return provider;
    return nullptr;
}

}  // namespace vt::vcl
