/*
 * Runs the folder dialog for the edit's button and routes the chosen folder through OnAfterDialog
 * before it becomes the text.
 */
#include "platform/vcl/sdirectoryedit.h"

#include "platform/vcl/handleexception.h"

#include <QFileDialog>

namespace vt::vcl {

TsDirectoryEdit::TsDirectoryEdit(QWidget* AParent) : TsComboEdit(AParent)
{
    setMaxLength(255);
}

TsDirectoryEdit::~TsDirectoryEdit() = default;

void TsDirectoryEdit::SetDirectInput(bool AValue)
{
    FDirectInput = AValue;
    // Without direct input the edit is read-only, so the text changes only through AcceptFolder.
    setReadOnly(!AValue);
}

void TsDirectoryEdit::AcceptFolder(const QString& AFolder)
{
    QString name = AFolder;
    bool action = true;
    if (OnAfterDialog)
        OnAfterDialog(this, name, action);
    if (action)
        setText(name);
}

void TsDirectoryEdit::ButtonClick()
{
    QFileDialog dialog(this, FDialogText, text());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns before the base ButtonClick, so the base is not called then.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        AcceptFolder(dialog.selectedFiles().first());
    } catch (const std::exception& error) {
        HandleException(error);
    }
    TsComboEdit::ButtonClick();
}

}  // namespace vt::vcl
