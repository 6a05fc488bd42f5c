#include "platform/vcl/button.h"

#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/handleexception.h"

#include <QScopedValueRollback>

namespace vt::vcl {

namespace {

// The button whose Click the code calls now: its click is not the user's.
thread_local const TButton* ButtonClickedByCode = nullptr;

}  // namespace

TButton::TButton(QWidget* AParent) : QPushButton(AParent)
{
    // The form decides what Enter presses, not Qt's focus-follows-default rule.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (ButtonClickedByCode == this)
            Clicked();
        else
            CallEventHandler([this] { Clicked(); });
    });
}

TButton::TButton(const QString& ACaption, QWidget* AParent) : TButton(AParent)
{
    setText(ACaption);
}

void TButton::Click()
{
    const QScopedValueRollback<const TButton*> fromCode(ButtonClickedByCode, this);
    click();
}

void TButton::Clicked()
{
    if (FModalResult != mrNone) {
        if (auto* form = qobject_cast<TForm*>(GetParentForm(this)))
            form->SetModalResult(FModalResult);
        else if (auto* dialog = qobject_cast<QDialog*>(GetParentForm(this)))
            dialog->done(FModalResult);
    }
    if (OnClick)
        OnClick(*this);
}

}  // namespace vt::vcl
