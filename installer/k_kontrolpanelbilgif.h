#pragma once
// The control-panel dialog: address and update port of the control-panel computer, validated and
// saved in "settings.ini".

#include "platform/vcl/form.h"

#include <QString>

class QLineEdit;

namespace vt {

class TVTFormHeader;

namespace vcl {
class TLabeledEdit;
class TsBitBtn;
class TsLabel;
}  // namespace vcl

// True when AText is not empty and every character is one of A-Z, a-z, 0-9, "-", "." and "_".
bool IsHostNameText(const QString& AText);

class TK_KontrolPanelBilgiF : public vcl::TForm {
    Q_OBJECT
public:
    // The dialog, owned by AOwner; runs FormCreate (translation).
    explicit TK_KontrolPanelBilgiF(QObject* AOwner = nullptr);
    ~TK_KontrolPanelBilgiF() override;

    void FormCreate();
    // Caption of the main window, the stored KPIP and KPGUNCELLEMEPORT into the edits.
    void FormShow();
    // "Tamam": validates, stores and saves, closes with mrOk; a failed rule keeps it open.
    // Settings that cannot be written are told once, left as they were, and the dialog closes
    // with mrAbort.
    void sButton1Click();

    TVTFormHeader* sFormHeader1 = nullptr;
    vcl::TsLabel* sLabelFX1 = nullptr;
    vcl::TsLabel* sLabel1 = nullptr;      // "Kontrol Panel IP"
    QLineEdit* EditIP = nullptr;
    vcl::TsLabel* sLabel2 = nullptr;      // "Güncelleme Portu"
    QLineEdit* EditPORT = nullptr;        // whole numbers only (display "#####")
    vcl::TsLabel* sLabel3 = nullptr;      // the explanation
    vcl::TsBitBtn* sButton1 = nullptr;    // "Tamam"
    vcl::TsBitBtn* sButton2 = nullptr;    // "Vazgeç" (Cancel)
};

}  // namespace vt
