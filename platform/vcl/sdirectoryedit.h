#pragma once
// The skin library's folder edit: its button opens a folder dialog; the chosen folder goes
// through OnAfterDialog, which may change it or refuse it, and then becomes the text. Without
// direct input the folder can only be chosen, not typed.

#include "platform/vcl/scomboedit.h"

namespace vt::vcl {

class TsDirectoryEdit : public TsComboEdit {
    Q_OBJECT
    Q_PROPERTY(bool DirectInput READ DirectInput WRITE SetDirectInput)
    Q_PROPERTY(QString DialogText READ DialogText WRITE SetDialogText)

public:
    explicit TsDirectoryEdit(QWidget* AParent = nullptr);
    ~TsDirectoryEdit() override;

    bool DirectInput() const { return FDirectInput; }
    void SetDirectInput(bool AValue);
    // The dialog's caption.
    QString DialogText() const { return FDialogText; }
    void SetDialogText(const QString& AValue) { FDialogText = AValue; }

    // Takes AFolder as if the dialog had given it: OnAfterDialog, then the text.
    void AcceptFolder(const QString& AFolder);

    // The dialog gave Name; the handler may change it, or clear Action to drop it.
    std::function<void(QObject* Sender, QString& Name, bool& Action)> OnAfterDialog;

protected:
    // Opens the folder dialog at the current folder.
    void ButtonClick() override;

private:
    bool FDirectInput = true;
    QString FDialogText;
};

}  // namespace vt::vcl
