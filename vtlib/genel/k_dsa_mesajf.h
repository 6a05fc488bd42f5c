#pragma once
// The dialog whose message the user can switch off for good: a message, an OK button, the box
// "Bu mesajı bir daha gösterme" and, when asked, a countdown that closes the dialog by itself.
// The choice is kept per user in "DSA.ini" (section "DSA", one Boolean per message name: true or
// absent shows the message, false never again).

#include "platform/vcl/form.h"

#include <QString>

#include <exception>
#include <memory>

class QLabel;

namespace vt {

namespace vcl {
class TsCheckBox;
class TsLabel;
class TTimer;
}  // namespace vcl

class TIniFile;
class TsBitBtnVT;
class TVtGenelCmp;

class TK_DSA_MesajF : public vcl::TForm {
    Q_OBJECT
public:
    // A dialog owned by AOwner, centred on the main form when it shows.
    explicit TK_DSA_MesajF(QObject* AOwner = nullptr);
    ~TK_DSA_MesajF() override;

    // The controls, named as on the form.
    QLabel* Image1 = nullptr;
    vcl::TsLabel* LabelMesaj = nullptr;
    vcl::TsLabel* LabelOTOKAPAT = nullptr;
    TsBitBtnVT* VtWinButton1 = nullptr;
    vcl::TsCheckBox* CheckDSA = nullptr;
    vcl::TTimer* JvTimer1 = nullptr;

    // The component that shows the dialog (folders, translation).
    TVtGenelCmp* FVtGenel = nullptr;
    // "DSA.ini", open while the dialog exists.
    std::unique_ptr<TIniFile> IniFile;
    // The message's name in "DSA.ini".
    QString DSAName;
    // Seconds left of the countdown, and its text.
    int OtoKapanSure = 0;
    QString OtoKapanMesaj;
    // What the last close failed with (a "DSA.ini" that cannot be written); rethrown by the
    // caller once the dialog is gone.
    std::exception_ptr CloseError;

    // Opens "DSA.ini"; unless the user switched the message off, shows AMesaj modally with the
    // box unticked and, with aOtoKapan, a countdown of aKapanmaSuresi seconds. True when shown.
    bool Goster(const QString& AMesaj, const QString& aDSAName, bool aOtoKapan, int aKapanmaSuresi);
    // One second of the countdown: the label shows the seconds left; below 1 the timer stops and
    // the dialog closes.
    void JvTimer1Timer();

    // Every close (button, countdown, window) stores the box's state.
    void FormClose(vcl::TForm& Sender, vcl::TCloseAction& Action);

private:
    bool FKayitEt = false;  // set once the dialog is up: from then on every close is stored
};

}  // namespace vt
