// The control family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_kontrol.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtti/classbuilder.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace vt {

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpKontrol::TVtGenelCmpKontrol() = default;

TVtGenelCmp& TVtGenelCmpKontrol::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpKontrol::SetFocus(QWidget* Comp)
{
    if (!Comp)
        return;
    // The innermost tab page that holds the control comes to the front.
    for (QWidget* page = Comp; page; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        if (qobject_cast<QStackedWidget*>(stack)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                tabs->setCurrentWidget(page);
                break;
            }
        }
    }
    QWidget* form = Comp->window();
    if (Comp->focusPolicy() != Qt::NoFocus && Comp->isEnabled() && Comp->isVisible() && form
        && form->isVisible() && form->isEnabled())
        Comp->setFocus(Qt::OtherFocusReason);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_kontrol)
{
    vt::rtti::Extend<vt::TVtGenelCmp>(r).Method("SetFocus", &vt::TVtGenelCmp::SetFocus, "Comp");
}
