#pragma once
// The skin library's combo edit: a (masked) edit with a button inside its right edge, which the
// text never runs under. The framework's button edit and the date edit stand on it.

#include "platform/vcl/smaskedit.h"

class QToolButton;

namespace vt::vcl {

class TsComboEdit : public TsMaskEdit {
    Q_OBJECT
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE SetShowButton)

public:
    explicit TsComboEdit(QWidget* AParent = nullptr);
    ~TsComboEdit() override;

    // The embedded button (21 pixels wide).
    QToolButton* Button() const { return FButton; }
    // Whether the button is shown (the default).
    bool ShowButton() const { return FShowButton; }
    void SetShowButton(bool AValue);

    // The button was clicked.
    std::function<void(TsComboEdit& Sender)> OnButtonClick;

protected:
    // Runs OnButtonClick.
    virtual void ButtonClick();
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void PlaceButton();

    QToolButton* FButton;
    bool FShowButton = true;
};

}  // namespace vt::vcl
