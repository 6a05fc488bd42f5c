#pragma once
// A control lent to another parent for a while: a panel shown in a temporary dialog, a list shown
// in a popup. The loan remembers where the control came from (its parent, Align, Anchors, bounds
// and own Visible flag) and gives all of it back: when asked, when the loan ends, and at the
// latest when the borrowing parent is destroyed, before that parent's children go, so a control
// never goes down with a temporary form.

#include "platform/vcl/controls.h"

#include <QMetaObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace vt::vcl {

class TControlLoan {
public:
    TControlLoan() = default;
    // Gives the control back when the loan is still open.
    ~TControlLoan();
    TControlLoan(const TControlLoan&) = delete;
    TControlLoan& operator=(const TControlLoan&) = delete;

    // Moves AControl onto AHost at the same bounds and with the same Visible flag, remembering
    // where it came from; a loan still open is given back first.
    void Lend(QWidget* AControl, QWidget* AHost);
    // Puts the control back as it was: Align, Anchors, bounds and Visible, on its old parent.
    // Nothing when no loan is open or the control is gone; a parent gone meanwhile leaves the
    // control without one.
    void GiveBack();

    bool IsOpen() const { return bool(FControl); }
    QWidget* Control() const { return FControl; }
    // What was remembered at Lend.
    QWidget* OldParent() const { return FOldParent; }
    TAlign OldAlign() const { return FOldAlign; }
    TAnchors OldAnchors() const { return FOldAnchors; }
    QRect OldBounds() const { return FOldBounds; }
    bool OldVisible() const { return FOldVisible; }

private:
    QPointer<QWidget> FControl;
    QPointer<QWidget> FOldParent;
    TAlign FOldAlign = alNone;
    TAnchors FOldAnchors = 0;
    QRect FOldBounds;
    bool FOldVisible = false;
    QMetaObject::Connection FHostGone;
};

}  // namespace vt::vcl
