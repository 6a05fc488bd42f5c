#pragma once
// Delphi's TButton over QPushButton. A click first gives the button's form the button's
// ModalResult (when it is not mrNone), then runs OnClick and the clicked signal's slots. The form
// presses the button marked Cancel on Escape and the one marked Default on Enter.

#include "platform/vcl/controls.h"

#include <QPushButton>
#include <functional>

namespace vt::vcl {

class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    explicit TButton(QWidget* AParent = nullptr);
    TButton(const QString& ACaption, QWidget* AParent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult AValue) { FModalResult = AValue; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool AValue) { setDefault(AValue); }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool AValue) { FCancel = AValue; }

    // Presses the button as a mouse click would; what OnClick raises reaches the caller, where a
    // click of the user's goes to the application's error box.
    void Click();

    std::function<void(TButton& Sender)> OnClick;

protected:
    // What a click does: the form takes the ModalResult, then OnClick runs. A button class that
    // must refuse some clicks overrides it (the class library's Click).
    virtual void Clicked();

private:
    TModalResult FModalResult = mrNone;
    bool FCancel = false;
};

}  // namespace vt::vcl
