/*
 * Execute builds Qt's non-native colour chooser over the active form, starts it at FColor, runs it
 * modally and keeps the chosen colour only when the user confirms it.
 */
#include "platform/vcl/colordialog.h"

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"

#include <QColorDialog>
#include <QPointer>

namespace vt::vcl {

TColorDialog::TColorDialog(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

bool TColorDialog::Execute()
{
    QPointer<QColorDialog> dialog = new QColorDialog(Application().ActiveForm());
    dialog->setObjectName(QStringLiteral("ColorDialog"));
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setCurrentColor(ColorToQColor(FColor));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The QPointer becomes null if the dialog was destroyed during exec, so nothing of it is read
    // or deleted then.
    if (!dialog)
        return false;
    if (accepted)
        FColor = QColorToColor(dialog->selectedColor());
    delete dialog.data();
    return accepted;
}

}  // namespace vt::vcl
