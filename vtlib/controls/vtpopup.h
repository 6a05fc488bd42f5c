#pragma once
// The popup host: shows an existing control of a form inside a borderless, stay-on-top popup
// form of its own (TPopupForm) at a screen point, beside another control or at a grid's current
// cell, and puts the control back where it was (parent, Align, bounds, Visible) when the popup
// closes. One host shows one control at a time: showing another closes the first and gives its
// control back before the next one moves.
//
// The popup closes on Esc (while EscPopupClose holds), when another form of the application
// takes the activation, shortly after the application loses it, or when FormPopupClose is called;
// while the mouse is over one of the not-close controls (of the active form), or NotClosePopup
// holds, losing the activation does not close it. The popup form is freed once its close
// handling is over, never inside it; a host freed while a popup is open, or a failure while
// showing one, first gives the control back.

#include "platform/vcl/controlloan.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

namespace vt {

namespace vcl {
class TDBGrid;
}

class TPopupForm;

class TVtPopup : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool EscPopupClose READ EscPopupClose WRITE SetEscPopupClose)

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TCloseEvent = std::function<void(QObject* Sender, vcl::TCloseAction& Action)>;

    // A host owned by AOwner (nullptr: none): Esc closes, no slide, focus taken.
    explicit TVtPopup(QObject* AOwner = nullptr);
    // Gives a shown control back and drops its popup form first.
    ~TVtPopup() override;

    // Shows APopupControl in a new popup whose top-left corner is the screen point APoint.
    void ShowPopup(QWidget* APopupControl, QPoint APoint);
    // Shows APopupControl beside APositionControl on the side AAlign (or the side that has room),
    // moved onto the screen.
    void ShowPopup(QWidget* APopupControl, QWidget* APositionControl, vcl::TAlign AAlign);
    // Shows APopupControl at the grid's current cell: over it, or with AHucreKonum one row
    // lower; above it when there is no room below. Not moved onto the screen.
    void ShowPopup(QWidget* APopupControl, vcl::TDBGrid* ADbGrid, bool AHucreKonum);
    void ShowPopupAtGridCell(QWidget* APopupControl, vcl::TDBGrid* ADbGrid, bool AHucreKonum)
    {
        ShowPopup(APopupControl, ADbGrid, AHucreKonum);
    }

    // The screen point beside APositionControl for APopupControl (see ControlPosition); sets
    // ControlPositionAlign.
    QPoint ControlPositionAyarla(QWidget* APopupControl, QWidget* APositionControl, vcl::TAlign AAlign);
    // P moved so that APopupControl fits on the screen (see PositionOnScreen).
    QPoint PositionTasmaAyarla(QPoint P, QWidget* APopupControl);
    // Makes AControls the not-close list, in order; an empty list keeps the current one. The list
    // is emptied at every close, so it is set after each show.
    void NotCloseControls(const QList<QWidget*>& AControls);
    // Gives the control back and frees the popup form (once its close handling is over), without
    // OnPopupClose; a host without a popup does nothing but clear NotClosePopup and the list.
    void FormPopupClose();

    // The open popup form and the control shown in it; nullptr while no popup is open.
    TPopupForm* PopupForm() const;
    QWidget* PopupControl() const { return FPopupControl; }

    bool EscPopupClose() const { return FEsc; }
    void SetEscPopupClose(bool AValue) { FEsc = AValue; }
    // The popup slides in when shown (130 ms, in the direction of PopupAlign).
    bool Animate() const { return FAnimate; }
    void SetAnimate(bool AValue) { FAnimate = AValue; }

    // After the close handling started, with the close action; CancelState of the form tells
    // whether Esc asked for the close.
    TCloseEvent OnPopupClose;
    // While the form becomes visible.
    TNotifyEvent OnPopupShow;
    // After the form was shown and focused; losing the activation cannot close it meanwhile.
    TNotifyEvent OnPopupActive;
    // After the control was moved into the new, still hidden form.
    TNotifyEvent OnPopupCreate;

    // While true, losing the activation does not close the popup.
    bool NotClosePopup = false;
    // The side the last show beside a control asked for; the slide direction.
    vcl::TAlign PopupAlign = vcl::alNone;
    // The side the last ControlPositionAyarla chose.
    vcl::TAlign ControlPositionAlign = vcl::alNone;
    QList<QPointer<QWidget>> FNotCloseControls;
    // True from the start of the popup form's close handling until the next show.
    bool Kapatiliyor = false;
    // The control beside which the last show beside a control placed the popup.
    QPointer<QWidget> FPositionControl;
    // Focus the popup form once it is shown.
    bool SetFocus = true;

private:
    friend class TPopupForm;
    // Remembers where the control is and moves it into AForm.
    void SaveControlState(QWidget* AControl, QWidget* AForm);
    // Puts the shown control back where it was.
    void RestoreControlState();

    QPointer<TPopupForm> FPopupWindow;
    bool FEsc = true;
    bool FAnimate = false;
    QPointer<QWidget> FPopupControl;
    vcl::TControlLoan FLoan;
};

}  // namespace vt
