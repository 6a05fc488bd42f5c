#pragma once
// The system message box of the Windows program (Application.MessageBox) over QMessageBox, with
// Windows' flags and answers, which the framework passes and compares as numbers.
//
// The buttons carry the system's Turkish texts ("Tamam", "İptal", "Evet", "Hayır", "Durdur",
// "Yeniden Dene", "Yoksay") and are named after their answers ("OK", "Cancel", "Yes", "No",
// "Abort", "Retry", "Ignore"), so that a test can press one by name. Escape answers Cancel where
// the box has it, OK on a box with OK alone, and nothing on a Yes/No box, as on Windows.

#include <QString>

class QMessageBox;
class QWidget;

namespace vt::vcl {

enum : int {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// A message box built from AFlags (buttons, icon, default button), not yet shown; its buttons
// carry their answer in the property "ModalResult". The caller owns it.
QMessageBox* CreateMessageBox(const QString& AText, const QString& ACaption, int AFlags,
                              QWidget* AParent = nullptr);
// Shows the box modally and returns the answer (IDOK, IDYES, ...).
int MessageBox(const QString& AText, const QString& ACaption, int AFlags);

}  // namespace vt::vcl
