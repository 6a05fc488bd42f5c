/*
 * Implements Execute for the colour and font components. Each call builds a Qt dialog preset to
 * the kept value, parents it to the active window, names it after the component and runs it
 * modally. The choice is stored only when the user accepts. The constructors hand the component to
 * AOwner when one is given.
 */
#include "platform/vcl/dialogs.h"

#include "platform/vcl/component.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>

namespace vt::vcl {

TColorDialog::TColorDialog(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

bool TColorDialog::Execute()
{
    QColorDialog dialog(ColorToQColor(FColor), QApplication::activeWindow());
    dialog.setObjectName(objectName());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    FColor = QColorToColor(dialog.selectedColor());
    return true;
}

TFontDialog::TFontDialog(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
}

bool TFontDialog::Execute()
{
    QFontDialog dialog(FFont, QApplication::activeWindow());
    dialog.setObjectName(objectName());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    FFont = dialog.selectedFont();
    return true;
}

}  // namespace vt::vcl
