#include "platform/vcl/button.h"

#include "platform/vcl/component.h"
#include "platform/vcl/form.h"

namespace vt::vcl {

TButton::TButton(QWidget* AParent) : QPushButton(AParent)
{
    // The form decides what Enter presses, not Qt's focus-follows-default rule.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &TButton::Clicked);
}

TButton::TButton(const QString& ACaption, QWidget* AParent) : TButton(AParent)
{
    setText(ACaption);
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
