#pragma once
// The skin settings dialog: skinning on or off, the skin folder and skin, hue and saturation,
// window animations and border shadows, each acting on the skin manager at once. "Tamam" (also
// Enter and Escape) saves the settings file, "Kapat" loads it again, undoing the changes.

#include "platform/vcl/form.h"

#include <QPointer>

namespace vt {

namespace vcl {
class TBevel;
class TsBitBtn;
class TsCheckBox;
class TsComboBox;
class TsDirectoryEdit;
class TsLabel;
class TsTrackBar;
}  // namespace vcl

class TsSkinManagerVT;
class TsBitBtnVT;

class TVtSkinSettingF : public vcl::TForm {
    Q_OBJECT

public:
    // The dialog owned by AOwner, laid out 398 x 300.
    explicit TVtSkinSettingF(QObject* AOwner = nullptr);
    ~TVtSkinSettingF() override;

    // The manager the dialog edits.
    QPointer<TsSkinManagerVT> SkinManager;

    vcl::TsLabel* sLabelFX1 = nullptr;
    vcl::TBevel* Bevel3 = nullptr;
    vcl::TsCheckBox* CheckTema = nullptr;
    vcl::TsLabel* sLabel3 = nullptr;
    vcl::TsDirectoryEdit* DirEditTEMA = nullptr;
    vcl::TsLabel* Label2 = nullptr;
    vcl::TsComboBox* ComboTEMA = nullptr;
    vcl::TsLabel* Label3 = nullptr;
    vcl::TsTrackBar* sTrackBar1 = nullptr;
    vcl::TsLabel* sLabel1 = nullptr;
    vcl::TsLabel* Label4 = nullptr;
    vcl::TsTrackBar* sTrackBar2 = nullptr;
    vcl::TsLabel* sLabel2 = nullptr;
    vcl::TsCheckBox* CheckAnimation = nullptr;
    vcl::TsCheckBox* CheckBoxExtendedBorder = nullptr;
    TsBitBtnVT* sBitBtn1 = nullptr;
    TsBitBtnVT* sBitBtn2 = nullptr;

    // Fills ComboTEMA with the manager's skins and selects the current one (none when absent).
    void TemaYukle();
    void CheckTemaClick();
    void ComboTEMAChange();
    void DirEditTEMAAfterDialog(QString& Name, bool& Action);
    void sTrackBar1MouseUp();
    void sTrackBar2MouseUp();
    void CheckAnimationClick();
    void CheckBoxExtendedBorderClick();
    // Saves the settings file from the controls and closes with OK; a file that cannot be written
    // is reported and the dialog stays.
    void sBitBtn1Click();
    // Loads the settings file again and closes.
    void sBitBtn2Click();

private:
    void FormShow();
};

}  // namespace vt
