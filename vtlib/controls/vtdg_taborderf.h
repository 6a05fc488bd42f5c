#pragma once
// The data grid's tab-order dialog: which fields Enter visits in the grid, and in which order.
// The grid's shown fields that are not in the order yet are on the left, the order on the right;
// ">", ">>", "<", "<<" move fields across and the two arrow buttons move one up or down. The
// check box switches the custom order on or off (and with it every control of the lists).

#include "platform/vcl/form.h"

#include <QPointer>

namespace vt {

namespace vcl {
class TAction;
class TActionList;
class TButton;
class TsCheckBox;
class TsLabel;
class TsListBox;
class TsPanel;
}  // namespace vcl

class IVtGenel;
class TVTRXDBGrid;

class TVTDG_TabOrderF : public vcl::TForm {
    Q_OBJECT

public:
    explicit TVTDG_TabOrderF(QObject* AOwner = nullptr);
    ~TVTDG_TabOrderF() override;

    vcl::TsCheckBox* CheckCUST = nullptr;
    vcl::TsPanel* GroupLIST = nullptr;
    vcl::TsLabel* Label1 = nullptr;
    vcl::TsLabel* Label2 = nullptr;
    vcl::TsListBox* ListKaynak = nullptr;
    vcl::TsListBox* ListHedef = nullptr;
    vcl::TButton* IncBtn = nullptr;
    vcl::TButton* IncAllBtn = nullptr;
    vcl::TButton* ExclBtn = nullptr;
    vcl::TButton* ExclAllBtn = nullptr;
    vcl::TButton* BtnMoveUp = nullptr;
    vcl::TButton* BtnMoveDown = nullptr;
    vcl::TsLabel* LabelNot = nullptr;
    vcl::TButton* BtnTamam = nullptr;
    vcl::TButton* BtnIptal = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* Kapat = nullptr;

    // The grid whose Enter order is edited.
    QPointer<TVTRXDBGrid> DBGrid;

    // Fills ListKaynak with the grid's shown fields that ListHedef lacks, takes the grid's
    // custom-order switch, enables the lists with it and translates the form.
    void FormShow();
    // Every control of GroupLIST follows CheckCUST; then the move buttons.
    void CheckCUSTClick();
    // ">" and ">>" while ListKaynak has items (">" with some selected), "<" and "<<" likewise for
    // ListHedef; none while the custom order is off.
    void SetButtons();
    // The arrow buttons while ListHedef's current item can go up or down.
    void SetMoveButtons();
    void IncBtnClick();
    void IncAllBtnClick();
    void ExclBtnClick();
    void ExclAllBtnClick();
    // Moves ListHedef's current item one place up or down; the current index stays.
    void BtnMoveUpClick();
    void BtnMoveDownClick();

private:
    IVtGenel* Genel() const;
};

// Edits AGrid's Enter order in the dialog (nothing for nullptr); after "Tamam" the grid keeps
// the switch and the order and saves them to its Enter-order file.
void ExecuteTabOrderDialog(TVTRXDBGrid* AGrid);

}  // namespace vt
