/*
 * Lend records the control's parent, Align, Anchors, bounds and visibility, ties the host's
 * destruction to GiveBack and moves the control over; GiveBack restores what was recorded.
 */
#include "platform/vcl/controlloan.h"

#include <QWidget>

namespace vt::vcl {

TControlLoan::~TControlLoan()
{
    GiveBack();
}

void TControlLoan::Lend(QWidget* AControl, QWidget* AHost)
{
    GiveBack();
    if (!AControl || !AHost)
        return;
    FControl = AControl;
    FOldParent = AControl->parentWidget();
    FOldAlign = GetAlign(AControl);
    FOldAnchors = GetAnchors(AControl);
    FOldBounds = AControl->geometry();
    FOldVisible = !AControl->isHidden();
    // A widget's destroyed() comes before its children are deleted: the control leaves in time.
    FHostGone = QObject::connect(AHost, &QObject::destroyed, AControl, [this] { GiveBack(); },
                                 Qt::DirectConnection);
    SetParent(AControl, AHost);
}

void TControlLoan::GiveBack()
{
    QObject::disconnect(FHostGone);
    if (!FControl)
        return;
    QWidget* control = FControl;
    // Cleared first, so any nested or later call finds no loan open.
    FControl = nullptr;
    // SetAlign resets Anchors and SetAnchors takes the present bounds as its origin, so Align goes
    // first and Anchors only after the bounds.
    SetAlign(control, FOldAlign);
    if (!FOldParent) {
        control->setParent(nullptr);
        return;
    }
    control->setParent(FOldParent);
    control->setGeometry(FOldBounds);
    control->setVisible(FOldVisible);
    SetAnchors(control, FOldAnchors);
    Realign(FOldParent);
}

}  // namespace vt::vcl
