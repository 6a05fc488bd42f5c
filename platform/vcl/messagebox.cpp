/*
 * Builds a QMessageBox from a Windows-style flag word and runs it modally, turning the click back
 * into a Windows answer number. CreateMessageBox reads three nibbles of AFlags: the icon (0xF0),
 * the button set (0xF) and the default button (0xF00). Each button stores its answer in the
 * "ModalResult" property, and MessageBox reads that property from the clicked button after exec.
 */
#include "platform/vcl/messagebox.h"

#include "platform/vcl/application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace vt::vcl {

namespace {

// One button of a set: the answer returned for it, its object name, its shown text and the role
// QMessageBox lays it out by.
struct TButtonKind {
    int Id;
    const char* Name;
    const char* Text;
    QMessageBox::ButtonRole Role;
};

const TButtonKind kOk{IDOK, "OK", "Tamam", QMessageBox::AcceptRole};
const TButtonKind kCancel{IDCANCEL, "Cancel", "İptal", QMessageBox::RejectRole};
const TButtonKind kYes{IDYES, "Yes", "Evet", QMessageBox::YesRole};
const TButtonKind kNo{IDNO, "No", "Hayır", QMessageBox::NoRole};
const TButtonKind kAbort{IDABORT, "Abort", "Durdur", QMessageBox::RejectRole};
const TButtonKind kRetry{IDRETRY, "Retry", "Yeniden Dene", QMessageBox::AcceptRole};
const TButtonKind kIgnore{IDIGNORE, "Ignore", "Yoksay", QMessageBox::AcceptRole};

}  // namespace

QMessageBox* CreateMessageBox(const QString& AText, const QString& ACaption, int AFlags, QWidget* AParent)
{
    auto* box = new QMessageBox(AParent);
    box->setWindowTitle(ACaption);
    box->setText(AText);
    // MB_ICONERROR and MB_ICONSTOP share 0x10 with MB_ICONHAND, so they land in the same case; any
    // other nibble gives no icon.
    switch (AFlags & 0xF0) {
    case MB_ICONHAND:
        box->setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box->setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box->setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    QList<TButtonKind> kinds;
    // MB_OK and any unlisted value, such as 0x6, give the OK button alone.
    switch (AFlags & 0xF) {
    case MB_OKCANCEL:
        kinds = {kOk, kCancel};
        break;
    case MB_ABORTRETRYIGNORE:
        kinds = {kAbort, kRetry, kIgnore};
        break;
    case MB_YESNOCANCEL:
        kinds = {kYes, kNo, kCancel};
        break;
    case MB_YESNO:
        kinds = {kYes, kNo};
        break;
    case MB_RETRYCANCEL:
        kinds = {kRetry, kCancel};
        break;
    default:
        kinds = {kOk};
        break;
    }
    QList<QPushButton*> buttons;
    for (const TButtonKind& kind : kinds) {
        QPushButton* button = box->addButton(QString::fromUtf8(kind.Text), kind.Role);
        button->setObjectName(QLatin1String(kind.Name));
        button->setProperty("ModalResult", kind.Id);
        buttons.append(button);
        // Any set that has IDCANCEL gets that button as its escape button; OK gets it only when it
        // is the sole button, so Abort/Retry/Ignore has none.
        if (kind.Id == IDCANCEL || (kinds.size() == 1 && kind.Id == IDOK))
            box->setEscapeButton(button);
    }
    // Example: 0x104 (MB_YESNO with MB_DEFBUTTON2) gives index 1, which is No; MB_DEFBUTTON3 on a
    // two-button box asks for index 2, and value() then falls back to the first button.
    const int defaultIndex = (AFlags & 0xF00) == MB_DEFBUTTON3 ? 2 : (AFlags & 0xF00) == MB_DEFBUTTON2 ? 1 : 0;
    box->setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    return box;
}

int MessageBox(const QString& AText, const QString& ACaption, int AFlags)
{
    // The unique_ptr takes the ownership CreateMessageBox hands over and deletes the box once the
    // answer has been read.
    std::unique_ptr<QMessageBox> box(CreateMessageBox(AText, ACaption, AFlags, Application().ActiveForm()));
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // When the box closed without a click, the escape button's answer is returned, or IDCANCEL if
    // there is no escape button.
    if (!clicked)
        return box->escapeButton() ? box->escapeButton()->property("ModalResult").toInt() : IDCANCEL;
    return clicked->property("ModalResult").toInt();
}

}  // namespace vt::vcl
