#pragma once
// A message box with buttons of the caller's choosing: any number of captions, each with the
// result it returns, one of them the default. Ctrl+C copies the whole dialog as text, so that a
// user can paste an error into a support mail.

#include "vtlib/core/helpers/utils_ui.h"

#include "platform/vcl/form.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;

namespace vt {

// Shown modally (ShowModal), the dialog returns the clicked button's result, or -1 when it was
// closed otherwise (title bar, Alt+F4). Escape closes nothing: no button is the cancel button.
class TMessageForm : public vcl::TForm {
    Q_OBJECT
public:
    // A dialog owned by AOwner.
    explicit TMessageForm(QObject* AOwner = nullptr);
    ~TMessageForm() override;

    // The result of the clicked button; -1 until one is clicked.
    int FModalResult = -1;
    // The message label ("Message").
    QLabel* Message = nullptr;

    // The dialog as text: four dividers with the caption, the message and the button captions
    // (each followed by three blanks, "&" removed) between them; what Ctrl+C copies.
    QString GetFormText() const;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
};

// A new message dialog owned by the application (the caller shows it and frees it): the icon of
// DlgType (warning, error, information, confirmation; none for mtCustom), the word-wrapped
// message at most half the screen wide, and one button per caption in a row, button i with
// caption ButtonCaptions[i] and result ButtonResults[i] in its Tag (a caption without a result
// gets -1). The button whose result is DefaultResult is the default button and has the focus.
TMessageForm* CreateCustomMessageDialog(TMsgDlgType DlgType, const QString& Caption, const QString& Msg,
                                        int DefaultResult, const QList<int>& ButtonResults,
                                        const QStringList& ButtonCaptions);

}  // namespace vt
