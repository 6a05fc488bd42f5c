/*
 * Builds the tab-order dialog in code and keeps its buttons in step with the two lists.
 * ExecuteTabOrderDialog fills ListHedef from the grid's order before showing the form modally.
 * FormShow then fills ListKaynak with the visible columns that ListHedef lacks, and after "Tamam"
 * the order is written back to the grid's TabOrderList with the switch as its first line.
 * CheckCUSTClick enables or disables the whole list panel, SetButtons the four transfer buttons
 * and SetMoveButtons the two arrows.
 */
#include "vtlib/controls/vtdg_taborderf.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/actionlist.h"  // before action.h, whose inline members need it
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/color.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/vtduallistboxf.h"
#include "vtlib/controls/vtrxdbgrid.h"

namespace vt {

namespace {

// Gives the item texts in list order, which is the order written to the grid.
QStringList ItemsOf(const QListWidget* AList)
{
    QStringList items;
    for (int i = 0; i < AList->count(); ++i)
        items.append(AList->item(i)->text());
    return items;
}

}  // namespace

TVTDG_TabOrderF::TVTDG_TabOrderF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("VTDG_TabOrderF"));
    SetCaption(QStringLiteral("Tab Sıralaması"));
    SetBorderStyle(vcl::bsDialog);
    SetBorderIcons(vcl::biSystemMenu);
    SetPosition(vcl::poMainFormCenter);
    vcl::SetControlColor(this, vcl::clBtnFace);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    SetClientWidth(460);
    SetClientHeight(402);

    CheckCUST = Owned(this, new vcl::TsCheckBox(QStringLiteral("Tab Sıralamasını Özelleştir"), this), "CheckCUST");
    CheckCUST->move(8, 8);

    GroupLIST = Owned(this, new vcl::TsPanel(this), "GroupLIST");
    GroupLIST->SetBevelOuter(vcl::bvLowered);
    GroupLIST->setGeometry(8, 32, 444, 294);

    const auto label = [this](const char* AName, const QString& ACaption, int ALeft) {
        auto* result = Owned(this, new vcl::TsLabel(ACaption, GroupLIST), AName);
        result->SetAutoSize(false);
        result->setGeometry(ALeft, 8, 176, 15);
        return result;
    };
    Label1 = label("Label1", QStringLiteral("Geçerli Alanlar"), 8);
    Label2 = label("Label2", QStringLiteral("Sıralanmış alanlar"), 228);

    const auto list = [this](const char* AName, int ALeft) {
        auto* result = Owned(this, new vcl::TsListBox(GroupLIST), AName);
        result->setGeometry(ALeft, 26, 176, 258);
        // Extended selection lets ">" and "<" move several fields at once.
        result->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return result;
    };
    ListKaynak = list("ListKaynak", 8);
    ListHedef = list("ListHedef", 228);

    const auto button = [this](QWidget* AParent, const char* AName, const QString& ACaption, QRect AGeometry) {
        auto* result = Owned(this, new vcl::TButton(ACaption, AParent), AName);
        result->setGeometry(AGeometry);
        return result;
    };
    IncBtn = button(GroupLIST, "IncBtn", QStringLiteral(">"), {190, 80, 32, 28});
    IncAllBtn = button(GroupLIST, "IncAllBtn", QStringLiteral(">>"), {190, 114, 32, 28});
    ExclBtn = button(GroupLIST, "ExclBtn", QStringLiteral("<"), {190, 148, 32, 28});
    ExclAllBtn = button(GroupLIST, "ExclAllBtn", QStringLiteral("<<"), {190, 182, 32, 28});
    BtnMoveUp = button(GroupLIST, "BtnMoveUp", QStringLiteral("▲"), {410, 114, 26, 28});
    BtnMoveDown = button(GroupLIST, "BtnMoveDown", QStringLiteral("▼"), {410, 148, 26, 28});

    LabelNot = Owned(this,
                     new vcl::TsLabel(QStringLiteral("Bu bölümde; Tabloda Enter tuşuna basıldığında hangi alana "
                                                     "konumlanılacağı tanımlanır."),
                                      this),
                     "LabelNot");
    LabelNot->SetAutoSize(false);
    LabelNot->SetWordWrap(true);
    LabelNot->setGeometry(8, 332, 444, 30);

    BtnTamam = button(this, "BtnTamam", QStringLiteral("Tamam"), {290, 368, 78, 28});
    // These modal results end ShowModal; only mrOk makes ExecuteTabOrderDialog save.
    BtnTamam->SetModalResult(vcl::mrOk);
    BtnIptal = button(this, "BtnIptal", QStringLiteral("İptal"), {374, 368, 78, 28});
    BtnIptal->SetModalResult(vcl::mrCancel);

    ActionList1 = Owned(this, new vcl::TActionList(), "ActionList1");
    Kapat = Owned(this, new vcl::TAction(), "Kapat");
    Kapat->SetCaption(QStringLiteral("Kapat"));
    Kapat->SetShortCut(vcl::VK_ESCAPE);
    Kapat->OnExecute = [this](vcl::TAction&) { Close(); };
    ActionList1->AddAction(Kapat);

    QWidget::setTabOrder(CheckCUST, ListKaynak);
    QWidget::setTabOrder(ListKaynak, IncBtn);
    QWidget::setTabOrder(IncBtn, IncAllBtn);
    QWidget::setTabOrder(IncAllBtn, ExclBtn);
    QWidget::setTabOrder(ExclBtn, ExclAllBtn);
    QWidget::setTabOrder(ExclAllBtn, ListHedef);
    QWidget::setTabOrder(ListHedef, BtnMoveUp);
    QWidget::setTabOrder(BtnMoveUp, BtnMoveDown);
    QWidget::setTabOrder(BtnMoveDown, BtnTamam);
    QWidget::setTabOrder(BtnTamam, BtnIptal);

    CheckCUST->OnClick = [this](vcl::TsCheckBox&) { CheckCUSTClick(); };
    ListKaynak->OnClick = [this](vcl::TsListBox&) { SetButtons(); };
    // Only a click in the ordered list updates the arrow buttons, because they act on ListHedef's
    // current row.
    ListHedef->OnClick = [this](vcl::TsListBox&) {
        SetButtons();
        SetMoveButtons();
    };
    IncBtn->OnClick = [this](vcl::TButton&) { IncBtnClick(); };
    IncAllBtn->OnClick = [this](vcl::TButton&) { IncAllBtnClick(); };
    ExclBtn->OnClick = [this](vcl::TButton&) { ExclBtnClick(); };
    ExclAllBtn->OnClick = [this](vcl::TButton&) { ExclAllBtnClick(); };
    BtnMoveUp->OnClick = [this](vcl::TButton&) { BtnMoveUpClick(); };
    BtnMoveDown->OnClick = [this](vcl::TButton&) { BtnMoveDownClick(); };
    OnShow = [this](vcl::TForm&) { FormShow(); };
    DoCreate();
}

TVTDG_TabOrderF::~TVTDG_TabOrderF() = default;

IVtGenel* TVTDG_TabOrderF::Genel() const
{
    if (DBGrid)
        if (IVtGenel* linked = VtGenelOf(DBGrid->VtGenel1()))
            return linked;
    return DefaultVtGenel();
}

void TVTDG_TabOrderF::FormShow()
{
    ListKaynak->clear();
    if (DBGrid) {
        // ListHedef is already filled when the form shows. Fields in the order are left out here,
        // so no field appears in both lists.
        const QStringList ordered = ItemsOf(ListHedef);
        for (int i = 0; i < DBGrid->Columns()->Count(); ++i) {
            const vcl::TColumn* column = DBGrid->Columns()->Items(i);
            // Hidden columns are never offered, although an order may still hold them from the
            // grid's list.
            if (column->Visible() && !ordered.contains(column->FieldName()))
                ListKaynak->addItem(column->FieldName());
        }
        // Sets the switch from the grid, then applies it to the panel through CheckCUSTClick
        // below.
        CheckCUST->SetChecked(DBGrid->GetIsCustomTabOrder());
    }
    CheckCUSTClick();
    if (IVtGenel* genel = Genel())
        genel->ControlDilYukle(this);
}

void TVTDG_TabOrderF::CheckCUSTClick()
{
    const bool on = CheckCUST->Checked();
    if (IVtGenel* genel = Genel()) {
        // Without a helper component, only the panel's direct children are switched.
        genel->ControlsEnabled(GroupLIST, on);
    } else {
        for (QWidget* control : GroupLIST->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->setEnabled(on);
    }
    SetButtons();
}

void TVTDG_TabOrderF::SetButtons()
{
    const bool on = CheckCUST->Checked();
    const bool source = ListKaynak->count() > 0;
    const bool target = ListHedef->count() > 0;
    // Example: switch on, ListKaynak with 3 items and none selected: ">>" is enabled and ">" is
    // not. Switch off: all four are disabled whatever the lists hold.
    IncBtn->setEnabled(source && !ListKaynak->selectedItems().isEmpty() && on);
    IncAllBtn->setEnabled(source && on);
    ExclBtn->setEnabled(target && !ListHedef->selectedItems().isEmpty() && on);
    ExclAllBtn->setEnabled(target && on);
}

void TVTDG_TabOrderF::SetMoveButtons()
{
    // currentRow is -1 when there is no current item, which disables both arrows. Example with 3
    // items: row 0 enables only down, row 2 enables only up.
    const int index = ListHedef->currentRow();
    BtnMoveUp->setEnabled(index > 0);
    BtnMoveDown->setEnabled(index >= 0 && index < ListHedef->count() - 1);
}

void TVTDG_TabOrderF::IncBtnClick()
{
    // The transfer buttons are updated afterwards; the arrow buttons are not updated here.
    MoveSelectedItems(ListKaynak, ListHedef);
    SetButtons();
}

void TVTDG_TabOrderF::IncAllBtnClick()
{
    // Selecting everything first lets ">>" reuse the path that moves the selection.
    ListKaynak->selectAll();
    IncBtnClick();
}

void TVTDG_TabOrderF::ExclBtnClick()
{
    MoveSelectedItems(ListHedef, ListKaynak);
    SetButtons();
}

void TVTDG_TabOrderF::ExclAllBtnClick()
{
    ListHedef->selectAll();
    ExclBtnClick();
}

void TVTDG_TabOrderF::BtnMoveUpClick()
{
    const int index = ListHedef->currentRow();
    if (index <= 0)
        return;
    // The item above is taken out and put back below. Example: [A,B,C] with row 1 becomes [B,A,C],
    // and row 1, now A, is made current.
    ListHedef->insertItem(index, ListHedef->takeItem(index - 1));
    ListHedef->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TVTDG_TabOrderF::BtnMoveDownClick()
{
    const int index = ListHedef->currentRow();
    if (index < 0 || index >= ListHedef->count() - 1)
        return;
    // The item below is taken out and put in front. Example: [A,B,C] with row 1 becomes [A,C,B],
    // and row 1, now C, stays current.
    ListHedef->insertItem(index, ListHedef->takeItem(index + 1));
    ListHedef->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TVTRXDBGrid::ExecuteTabOrderDialog()
{
    vt::ExecuteTabOrderDialog(this);
}

void ExecuteTabOrderDialog(TVTRXDBGrid* AGrid)
{
    if (!AGrid)
        return;
    // The dialog is destroyed when this function returns, on every path.
    const std::unique_ptr<TVTDG_TabOrderF> dialog(new TVTDG_TabOrderF(vcl::Application().AsOwner()));
    dialog->DBGrid = AGrid;
    // Filled before ShowModal, because FormShow reads ListHedef to leave those fields out of
    // ListKaynak.
    dialog->ListHedef->addItems(AGrid->TabOrderList()->ToStringList());
    // DBGrid is a QPointer, so a grid destroyed while the dialog was open ends the call without a
    // save.
    if (dialog->ShowModal() != vcl::mrOk || !dialog->DBGrid)
        return;
    TStringList* order = AGrid->TabOrderList();
    order->Clear();
    // The switch is saved as the first line, "1" or "0", followed by the fields. Example: switch
    // on with A then B ordered gives "1", "A", "B".
    order->Add(dialog->CheckCUST->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    order->AddStrings(ItemsOf(dialog->ListHedef));
    AGrid->SaveTabOrder();
}

}  // namespace vt
