#pragma once
// The borderless, stay-on-top tool window the popup host shows a control in. It closes on Esc
// (AFormClose, enabled while the host's EscPopupClose holds), when another form of the
// application takes the activation, and on the first tick of TimerClose, which losing the
// activation to another program starts; the host's rules (CanClosePopup) can keep it open.
// Its close handling fires the host's OnPopupClose and gives the control back through the host.

#include "platform/vcl/form.h"

#include <QPointer>

#include <exception>

namespace vt {

namespace vcl {
class TAction;
class TActionList;
class TTimer;
}

class TVtPopup;

class TPopupForm : public vcl::TForm {
    Q_OBJECT

public:
    // A popup form owned by AOwner (the host): 429 x 291, white, Tahoma 11 pixels, stay-on-top.
    explicit TPopupForm(QObject* AOwner = nullptr);
    ~TPopupForm() override;

    vcl::TActionList* ActionList1;
    vcl::TAction* AFormClose;
    // The close check after the application lost the activation: 1 ms, off until then.
    vcl::TTimer* TimerClose;

    // The close was started by the form's deactivation.
    bool Deactivate = false;
    // The close handling has run.
    bool CloseCall = false;
    // The host that made the form.
    QPointer<TVtPopup> VtPopup;
    // The close was asked for by Esc.
    bool CancelState = false;

    // Whether losing the activation may close the popup now: the focus is on another form, or
    // another form with a border is active, or this popup is still the application's active
    // form (another program took the activation); never while the host's NotClosePopup holds or
    // the mouse is over a not-close control of the active form.
    bool CanClosePopup() const;
    // The mouse is over one of the host's not-close controls of the active form.
    bool MouseOnNotCloseControl() const;

    // The form the user works in as the class library's screen knows it: the active window, or
    // while another program is active, the one that was active last.
    static QWidget* ScreenActiveForm();
    // The focused control of ScreenActiveForm.
    static QWidget* ScreenActiveControl();

    // An exception OnPopupShow raised while the form was shown, taken for the host to handle.
    std::exception_ptr TakeShowError();

protected:
    // After the form's own handling of a lost activation, a visible form starts TimerClose; when
    // another form of the program took the activation, FormDeactivate runs first.
    bool event(QEvent* AEvent) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose(vcl::TCloseAction& Action);
    // Another form of the application took the activation (looked at once the focus has moved).
    void FormDeactivate();
    void AFormCloseExecute();
    void TimerCloseTimer();
    // The slide of the host's Animate, in the direction of its PopupAlign.
    void Slide();
    // This form is the host's open popup.
    bool IsOpenPopup() const;

    std::exception_ptr FShowError;
};

}  // namespace vt
