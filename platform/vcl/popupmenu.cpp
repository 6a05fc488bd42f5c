/*
 * Links a TPopupMenu to the controls that open it: SetPopupMenu keeps the menu in a dynamic
 * property of the control and connects the control's context-menu request to it, and GetPopupMenu
 * reads that property back.
 */
#include "platform/vcl/popupmenu.h"

#include "platform/vcl/handleexception.h"
#include "platform/vcl/menuitem.h"

#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace vt::vcl {

namespace {

const char kPopupMenuProperty[] = "_vt_vcl_popupmenu";

}  // namespace

TPopupMenu::TPopupMenu(QObject* AOwner) : TMenu(AOwner) {}

QMenu* TPopupMenu::Menu() const
{
    return Items()->SubMenu();
}

void TPopupMenu::Popup(int X, int Y)
{
    FPopupPoint = QPoint(X, Y);
    if (OnPopup)
        OnPopup(*this);
    // Menu is asked for only after OnPopup, so items the handler adds are shown.
    if (QMenu* menu = Menu(); menu && Items()->Count() > 0)
        menu->popup(FPopupPoint);
}

void SetPopupMenu(QWidget* AControl, TPopupMenu* AMenu)
{
    if (!AControl)
        return;
    // The old menu's connections to this control are cut, so it no longer pops up here and does
    // not clear the new link when it is destroyed.
    if (TPopupMenu* old = GetPopupMenu(AControl)) {
        QObject::disconnect(AControl, &QWidget::customContextMenuRequested, old, nullptr);
        QObject::disconnect(old, &QObject::destroyed, AControl, nullptr);
    }
    AControl->setProperty(kPopupMenuProperty, QVariant::fromValue(static_cast<QObject*>(AMenu)));
    if (!AMenu) {
        AControl->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    AControl->setContextMenuPolicy(Qt::CustomContextMenu);
    // When the menu is destroyed, the property is emptied and Qt's default context menu comes
    // back.
    QObject::connect(AMenu, &QObject::destroyed, AControl, [AControl] {
        AControl->setProperty(kPopupMenuProperty, QVariant());
        AControl->setContextMenuPolicy(Qt::DefaultContextMenu);
    });
    QObject::connect(AControl, &QWidget::customContextMenuRequested, AMenu, [AControl, AMenu](const QPoint& at) {
        // The control becomes PopupComponent even when AutoPopup is off; the request's point is in
        // control coordinates and is mapped to the screen for Popup.
        AMenu->SetPopupComponent(AControl);
        if (!AMenu->AutoPopup())
            return;
        const QPoint global = AControl->mapToGlobal(at);
        CallEventHandler([AMenu, global] { AMenu->Popup(global.x(), global.y()); });
    });
}

TPopupMenu* GetPopupMenu(const QWidget* AControl)
{
    return AControl ? qobject_cast<TPopupMenu*>(AControl->property(kPopupMenuProperty).value<QObject*>()) : nullptr;
}

}  // namespace vt::vcl
