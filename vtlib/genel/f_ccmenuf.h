#pragma once
// TF_CCMenuF, the edit controls' shared look menu: a hidden form that owns the right-click menu
// every edit control of a shown form gets (undo, cut, copy, paste, delete, select all and
// "Görünüm Ayarı") and the panel in which the user gives that very control its own background
// colour and font. The choice goes into the control's section of the style file (see
// customcontextmenu.h) and onto the control at once.

#include "platform/vcl/form.h"

#include <QPointer>
#include <QString>

namespace vt {

namespace vcl {
class TAction;
class TActionList;
class TEditAction;
class TFontDialog;
class TPopupMenu;
class TsBitBtn;
class TsColorSelect;
class TsPanel;
}  // namespace vcl

class TMemIniFile;

class TF_CCMenuF : public vcl::TForm {
    Q_OBJECT

public:
    // The form and its components; texts go through DefaultGenelCmp's translation.
    explicit TF_CCMenuF(QObject* AOwner = nullptr);
    ~TF_CCMenuF() override;

    vcl::TPopupMenu* CustomPopupMenu;
    vcl::TActionList* ActionKS;
    vcl::TEditAction* EditUndo1;
    vcl::TEditAction* EditCut1;
    vcl::TEditAction* EditCopy1;
    vcl::TEditAction* EditPaste1;
    vcl::TEditAction* EditDelete1;
    vcl::TEditAction* EditSelectAll1;
    vcl::TAction* ActionGorunumAyari;
    vcl::TsPanel* PanelFontStyle;
    vcl::TsColorSelect* ColorSelectArkaPlan;
    vcl::TsBitBtn* sBitBtnAS5;
    vcl::TsBitBtn* sBitBtnAS1;
    vcl::TsBitBtn* VtWinButton12;
    vcl::TsBitBtn* VtWinButton13;
    vcl::TFontDialog* FontDialog1;

    // The edit control the menu was opened on.
    QPointer<QWidget> FCustomEdit;
    // The process-wide style file.
    TMemIniFile* StyleIni = nullptr;
    // The section of FCustomEdit: its owner's class name, "_" and its name.
    QString SectionName;

    // The menu pops up: the form is translated again, and the control's font and colour become
    // the dialog's starting point.
    void CustomPopupMenuPopup();
    // "Görünüm Ayarı": the settings panel as a dialog; a changed look is stored and shown.
    void ActionGorunumAyariExecute();
    // "Yazı Görünümü": the font dialog.
    void sBitBtnAS5Click();
    // "Varsayılan Görünümü Yükle": the section goes, the user is told to open the form again,
    // and the dialog ends without storing anything.
    void sBitBtnAS1Click();

    // The section name of an edit control (its owner's class name, "_" and its name).
    static QString SectionOf(const QWidget* ACustomEdit);
};

}  // namespace vt
