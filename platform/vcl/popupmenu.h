#pragma once
// Delphi's TPopupMenu: a menu shown at a point, and the menu a control opens on a right click
// (SetPopupMenu). Popup returns once the menu is up; the item chosen runs its OnClick when it is
// chosen.

#include "platform/vcl/menu.h"

#include <QPoint>
#include <functional>

class QMenu;
class QWidget;

namespace vt::vcl {

class TPopupMenu : public TMenu {
    Q_OBJECT
    Q_PROPERTY(bool AutoPopup READ AutoPopup WRITE SetAutoPopup)

public:
    explicit TPopupMenu(QObject* AOwner = nullptr);

    // Runs OnPopup, then shows the items with the menu's top left at the screen point (X, Y);
    // nothing is shown when the menu then has no items.
    void Popup(int X, int Y);
    // The point of the last Popup.
    QPoint PopupPoint() const { return FPopupPoint; }
    // The control the menu was last opened on (by a right click), or what the code set.
    QObject* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(QObject* AValue) { FPopupComponent = AValue; }
    // A right click on a control opens the menu only with AutoPopup (the default).
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool AValue) { FAutoPopup = AValue; }
    // The Qt menu that shows the items; nullptr while the menu has none.
    QMenu* Menu() const;

    std::function<void(TPopupMenu& Sender)> OnPopup;

private:
    QPoint FPopupPoint;
    QPointer<QObject> FPopupComponent;
    bool FAutoPopup = true;
};

// A control's PopupMenu: a right click on the control (or the menu key) makes the control the
// menu's PopupComponent and pops the menu up at the mouse. nullptr gives the control its own
// context menu back.
void SetPopupMenu(QWidget* AControl, TPopupMenu* AMenu);
// The control's PopupMenu, or nullptr.
TPopupMenu* GetPopupMenu(const QWidget* AControl);

}  // namespace vt::vcl
