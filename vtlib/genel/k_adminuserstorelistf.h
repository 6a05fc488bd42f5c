#pragma once
// TK_AdminUserStoreListF, the list form of the hidden administrator settings: the settings of one
// administrator component in a grid (name, description, value, type), sorted by name; the value
// is edited in a small panel that pops up at the grid's cell (option buttons for a Boolean, a
// memo for text, the calculator edit for a number). "Tamam" gives the values to the settings and
// writes the store file, "İptal" and Esc drop them, and "Varsayılan Değerleri Yükle" deletes the
// store file. Its texts are fixed: the form is not translated.

#include "platform/db/dataset.h"
#include "platform/vcl/form.h"

#include <QChar>
#include <QPointer>

class QGroupBox;
class QRadioButton;

namespace vt {

namespace db {
class TDataSource;
class TField;
class TJvMemoryData;
}  // namespace db
namespace vcl {
class TAction;
class TActionList;
class TButton;
class TJvCalcEdit;
class TsMemo;
class TsPanel;
}  // namespace vcl

class TVTRXDBGrid;
class TVtAdminUser;
class TVtPopup;

class TK_AdminUserStoreListF : public vcl::TForm {
    Q_OBJECT
public:
    // The form owned by AOwner: client area 623 x 363, centred on the screen, bold Tahoma; the
    // memory data set is open and empty.
    explicit TK_AdminUserStoreListF(QObject* AOwner = nullptr);
    ~TK_AdminUserStoreListF() override;

    // The form of AAdminUser, owned by it and linked to it, shown modally and freed. What the
    // administrator component's login opens.
    static void Execute(TVtAdminUser& AAdminUser);

    // The component whose settings the form lists; set before the form shows.
    QPointer<TVtAdminUser> VtAdminUser;

    // The controls and components, named as on the form.
    QGroupBox* GroupStore = nullptr;
    TVTRXDBGrid* VTRXDBGrid1 = nullptr;
    db::TJvMemoryData* Ayar_M = nullptr;
    db::TDataSource* DS_Ayar = nullptr;
    db::TField* Ayar_MNAME = nullptr;
    db::TField* Ayar_MACIKLAMA = nullptr;
    db::TField* Ayar_MVALUE = nullptr;
    db::TField* Ayar_MVARTYPE = nullptr;
    db::TField* Ayar_MVARTYPE_STR = nullptr;
    vcl::TsPanel* PanelAlt = nullptr;
    vcl::TButton* BtnTamam = nullptr;
    vcl::TButton* BtnIptal = nullptr;
    vcl::TButton* BtnVarsayilan = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* Kapat = nullptr;
    TVtPopup* VtPopup1 = nullptr;
    vcl::TsPanel* PanelBoolean = nullptr;
    QRadioButton* RadioTrue = nullptr;
    QRadioButton* RadioFalse = nullptr;
    vcl::TsPanel* PanelString = nullptr;
    vcl::TsMemo* MemoString = nullptr;
    vcl::TButton* BtnStringTamam = nullptr;
    vcl::TsPanel* PanelNumber = nullptr;
    vcl::TJvCalcEdit* JvCalcEditNumber = nullptr;

    // Fills the data set with the settings that have a name, sorted by name, the first current.
    // OnShow runs it.
    void FormShow();
    // Opens the value editor of the current record by its VARTYPE, with the character typed last
    // (see KeyPress), then forgets that character.
    void DegerDuzenle();
    // Writes the edited text (text) or the calculator's value (numbers) into VALUE of the record
    // the editor was opened for and posts it; nothing for a Boolean. The popup's close runs it,
    // and so does every button that closes the popup.
    void VtPopup1PopupClose();
    // "Tamam": every record's VALUE goes to the setting of its name (through OnStoreChangeValue),
    // the store file is written, and the form closes with OK.
    void BtnTamamClick();
    // "Varsayılan Değerleri Yükle": once confirmed, deletes the store file, says the program must
    // start again, and closes the form with cancel.
    void BtnVarsayilanClick();

    // The character typed last in the grid; null when none is pending.
    QChar FKey;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Ayar_MCalcFields();
    void Ayar_MAfterPost();
    void GridKeyPress(QChar& Key);
    void GridKeyDown(int& Key);
    void GridDblClick();
    // The current column shows VALUE.
    bool ValueSelected() const;
    // Writes AValue into VALUE of the edited record and posts it.
    void DegerYaz(const QString& AValue);
    // The Boolean panel's buttons: the value, then the popup closes.
    void BooleanSec(bool AValue);
    // Closes the popup through the host once the edited value is stored.
    void PopupKapat();
    // BtnTamam takes the left half of the bottom panel.
    void PanelAltResize();

    // The record the open editor edits: a click that closes the popup may move the cursor first.
    db::TBookmark FDuzenlenen;
};

}  // namespace vt
