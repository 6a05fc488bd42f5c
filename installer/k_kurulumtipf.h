#pragma once
// The install-type dialog: server, client or both, and the drive for first installations.

#include "platform/vcl/form.h"

#include <QString>

namespace vt {

class TVTFormHeader;

namespace vcl {
class TsBitBtn;
class TsComboBox;
class TsLabel;
}  // namespace vcl

class TK_KurulumTipF : public vcl::TForm {
    Q_OBJECT
public:
    // The dialog, owned by AOwner; runs FormCreate (caption of the main window, InstallRes 0,
    // translation, the stored drive selected).
    explicit TK_KurulumTipF(QObject* AOwner = nullptr);
    ~TK_KurulumTipF() override;

    // The chosen install type (1 server, 2 client, 3 both); 0 when the dialog was left without one.
    int InstallRes = 0;
    // The drive letter selected in the combo when a button closed the dialog.
    QString SelectedDrive;

    void FormCreate();
    // The three type buttons and "Vazgeç": InstallRes := the button's Tag, SelectedDrive := the
    // combo's drive, close.
    void sButton1Click(QObject* Sender);
    // Shows the help text form and keeps the dialog open.
    void ButtonYardimClick();

    TVTFormHeader* sFormHeader1 = nullptr;
    vcl::TsLabel* sLabelFX1 = nullptr;   // the header's title
    vcl::TsLabel* sLabel1 = nullptr;     // "İlk Kurulum İçin Tercih Edilen Disk Sürücüsü"
    vcl::TsComboBox* JvDriveCombo1 = nullptr;  // fixed drives only, as "C:"
    vcl::TsBitBtn* sButton1 = nullptr;
    vcl::TsBitBtn* sButton2 = nullptr;
    vcl::TsBitBtn* sButton3 = nullptr;
    vcl::TsBitBtn* ButtonYardim = nullptr;
    vcl::TsBitBtn* sButton4 = nullptr;
};

}  // namespace vt
