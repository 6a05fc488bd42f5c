#include "vtlib/controls/customizeform.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/color.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/font.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/timer.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>

namespace vt {

TCustomizeForm::TCustomizeForm(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("CustomizeForm"));
    SetCaption(QStringLiteral("Tablo Özelleştirme"));
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
    SetPosition(vcl::poMainFormCenter);
    vcl::SetControlColor(this, vcl::clBtnFace);
    setFont(Tahoma(11));
    SetClientWidth(410);
    SetClientHeight(404);

    CheckListBox1 = Owned(this, new vcl::TCheckListBox(this), "CheckListBox1");
    CheckListBox1->setGeometry(8, 8, 262, 338);
    CheckListBox1->setDragEnabled(true);
    CheckListBox1->setDragDropMode(QAbstractItemView::InternalMove);
    CheckListBox1->viewport()->setAcceptDrops(true);
    CheckListBox1->viewport()->installEventFilter(this);
    CheckListBox1->OnClick = [this](vcl::TsListBox&) { SetButtons(); };
    connect(CheckListBox1, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* AItem) { MovingIndex = CheckListBox1->row(AItem); });

    const auto button = [this](const char* AName, const QString& ACaption, int ATop) {
        auto* result = Owned(this, new vcl::TButton(ACaption, this), AName);
        result->setGeometry(280, ATop, 122, 28);
        return result;
    };
    BtnTamam = button("BtnTamam", QStringLiteral("Tamam"), 8);
    BtnTamam->SetDefault(true);
    BtnTamam->SetModalResult(vcl::mrOk);
    BtnVazgec = button("BtnVazgec", QStringLiteral("Vazgeç"), 40);
    BtnVazgec->SetCancel(true);
    BtnVazgec->SetModalResult(vcl::mrCancel);
    BtnYukari = button("BtnYukari", QStringLiteral("Yukarı"), 88);
    BtnAsagi = button("BtnAsagi", QStringLiteral("Aşağı"), 120);
    BtnFont = button("BtnFont", QStringLiteral("Font"), 168);
    BtnRenk = button("BtnRenk", QStringLiteral("Renk"), 200);
    for (vcl::TButton* initiallyOff : {BtnYukari, BtnAsagi, BtnFont, BtnRenk})
        initiallyOff->setEnabled(false);

    const auto number = [this](const char* ALabelName, const char* AName, const QString& ACaption, int ATop,
                               vcl::TsLabel*& ALabel) {
        ALabel = Owned(this, new vcl::TsLabel(ACaption, this), ALabelName);
        ALabel->SetAutoSize(false);
        ALabel->setGeometry(280, ATop, 122, 15);
        auto* result = Owned(this, new vcl::TJvCalcEdit(this), AName);
        result->setGeometry(280, ATop + 17, 122, 22);
        result->SetDecimalPlaces(0);
        result->SetDisplayFormat(QStringLiteral("0"));
        return result;
    };
    RxCalcEdit1 = number("LabelSabit", "RxCalcEdit1", QStringLiteral("Sabit Sütun Sayısı"), 252, LabelSabit);
    CalcEditSYukseklik =
        number("LabelYukseklik", "CalcEditSYukseklik", QStringLiteral("Satır Yüksekliği"), 300, LabelYukseklik);

    CheckBox1 = Owned(this, new vcl::TsCheckBox(QStringLiteral("Hepsini Kaldır"), this), "CheckBox1");
    CheckBox1->setGeometry(8, 352, 262, 20);
    CheckBox1->SetChecked(true);
    CheckBox1->OnClick = [this](vcl::TsCheckBox&) { CheckBox1Click(); };

    StatusBar1 = Owned(this, new vcl::TsStatusBar(this), "StatusBar1");
    vcl::TStatusPanel* total = StatusBar1->Panels()->Add();
    total->SetWidth(150);
    total->SetText(QStringLiteral("Toplam Sütun Sayısı : "));
    StatusBar1->Panels()->Add()->SetWidth(60);
    StatusBar1->setGeometry(0, 380, 410, 24);

    // The working copy of the columns; it is never seen.
    RxDBGrid1 = Owned(this, new TVTRXDBGrid(this), "RxDBGrid1");
    RxDBGrid1->setGeometry(296, 236, 40, 12);
    RxDBGrid1->hide();

    FontDialog1 = Owned(this, new vcl::TFontDialog(this), "FontDialog1");
    ColorDialog1 = Owned(this, new vcl::TColorDialog(this), "ColorDialog1");
    TimerMOVE = new vcl::TTimer(this);
    TimerMOVE->setObjectName(QStringLiteral("TimerMOVE"));
    TimerMOVE->SetEnabled(false);
    TimerMOVE->SetInterval(50);
    TimerMOVE->OnTimer = [this](vcl::TTimer&) { TimerMOVETimer(); };

    QWidget::setTabOrder(CheckListBox1, BtnTamam);
    QWidget::setTabOrder(BtnTamam, BtnVazgec);
    QWidget::setTabOrder(BtnVazgec, BtnYukari);
    QWidget::setTabOrder(BtnYukari, BtnAsagi);
    QWidget::setTabOrder(BtnAsagi, BtnFont);
    QWidget::setTabOrder(BtnFont, BtnRenk);
    QWidget::setTabOrder(BtnRenk, RxCalcEdit1);
    QWidget::setTabOrder(RxCalcEdit1, CalcEditSYukseklik);
    QWidget::setTabOrder(CalcEditSYukseklik, CheckBox1);

    BtnTamam->OnClick = [this](vcl::TButton&) { TamamClick(); };
    BtnYukari->OnClick = [this](vcl::TButton&) { YukariClick(); };
    BtnAsagi->OnClick = [this](vcl::TButton&) { AsagiClick(); };
    BtnFont->OnClick = [this](vcl::TButton&) { FontClick(); };
    BtnRenk->OnClick = [this](vcl::TButton&) { RenkClick(); };
    OnShow = [this](vcl::TForm&) { FormShow(); };
    OnActivate = [this](vcl::TForm&) { FormActivate(); };
    DoCreate();
}

TCustomizeForm::~TCustomizeForm() = default;

void TCustomizeForm::FormShow()
{
    FFieldNameList = std::make_unique<TStringList>();
    if (IVtGenel* genel = VtGenel.OrDefault()) {
        genel->ControlDilYukle(this);
        SetCaption(genel->_(Caption()));
    }
    CheckListBox1->clear();
    if (!Grid)
        return;
    vcl::TDBGridColumns* columns = RxDBGrid1->Columns();
    columns->Assign(*Grid->Columns());
    for (int i = 0; i < columns->Count() && i < Grid->Columns()->Count(); ++i) {
        const vcl::TColumn* source = Grid->Columns()->Items(i);
        vcl::TColumn* column = columns->Items(i);
        column->SetFont(source->Font());
        column->Title()->SetFont(source->Title()->Font());
        column->SetWidth(source->Width());
    }
    RxDBGrid1->SetDataSource(Grid->DataSource());

    const QString selected = Grid->SelectedField() ? Grid->SelectedField()->FieldName() : QString();
    int selectedIndex = -1;
    for (int i = 0; i < columns->Count(); ++i) {
        const vcl::TColumn* column = columns->Items(i);
        CheckListBox1->addItem(column->Title()->Caption() + u'-' + column->FieldName());
        CheckListBox1->SetChecked(i, column->Visible());
        FFieldNameList->Add(column->FieldName());
        if (selectedIndex < 0 && !selected.isEmpty() && column->FieldName() == selected)
            selectedIndex = i;
    }
    if (CheckListBox1->count() > 0)
        CheckListBox1->setCurrentRow(std::max(selectedIndex, 0), QItemSelectionModel::ClearAndSelect);
    SetButtons();
    StatusBar1->Panels()->Items(1)->SetText(QString::number(columns->Count()));
    RxCalcEdit1->SetValue(Grid->FixedCols());
    CalcEditSYukseklik->SetValue(Grid->RowsHeight());
}

void TCustomizeForm::FormActivate()
{
    RxDBGrid1->setGeometry(RxDBGrid1->x(), 0, RxDBGrid1->width(), 1);
    RxDBGrid1->lower();
}

void TCustomizeForm::SetButtons()
{
    const bool selected = CheckListBox1->currentRow() >= 0 && !CheckListBox1->selectedItems().isEmpty();
    for (vcl::TButton* button : {BtnYukari, BtnAsagi, BtnFont, BtnRenk})
        button->setEnabled(selected);
}

void TCustomizeForm::MoveItem(int AFrom, int ATo)
{
    const int count = CheckListBox1->count();
    if (AFrom < 0 || AFrom >= count || ATo < 0 || ATo >= count || AFrom == ATo)
        return;
    QListWidgetItem* item = CheckListBox1->takeItem(AFrom);
    CheckListBox1->insertItem(ATo, item);
    CheckListBox1->setCurrentRow(ATo, QItemSelectionModel::ClearAndSelect);
    if (FFieldNameList && AFrom < FFieldNameList->Count() && ATo < FFieldNameList->Count())
        FFieldNameList->Move(AFrom, ATo);
    if (AFrom < RxDBGrid1->Columns()->Count())
        RxDBGrid1->Columns()->Items(AFrom)->SetIndex(ATo);
}

void TCustomizeForm::YukariClick()
{
    const int index = CheckListBox1->currentRow();
    if (index > 0)
        MoveItem(index, index - 1);
}

void TCustomizeForm::AsagiClick()
{
    const int index = CheckListBox1->currentRow();
    if (index >= 0 && index < CheckListBox1->count() - 1)
        MoveItem(index, index + 1);
}

void TCustomizeForm::FontClick()
{
    const int index = CheckListBox1->currentRow();
    if (index < 0 || index >= RxDBGrid1->Columns()->Count())
        return;
    vcl::TColumn* column = RxDBGrid1->Columns()->Items(index);
    // The column's font holds its colour, as the dialog's does.
    FontDialog1->Font()->Assign(column->Font());
    FontDialog1->Font()->SetColor(column->FontColor());
    if (FontDialog1->Execute()) {
        column->SetFont(FontDialog1->Font()->Font());
        column->SetFontColor(FontDialog1->Font()->Color());
    }
}

void TCustomizeForm::RenkClick()
{
    const int index = CheckListBox1->currentRow();
    if (index < 0 || index >= RxDBGrid1->Columns()->Count())
        return;
    vcl::TColumn* column = RxDBGrid1->Columns()->Items(index);
    ColorDialog1->SetColor(column->Color());
    if (ColorDialog1->Execute())
        column->SetColor(ColorDialog1->Color());
}

void TCustomizeForm::CheckBox1Click()
{
    const bool checked = CheckBox1->Checked();
    CheckBox1->SetCaption(checked ? QStringLiteral("Hepsini Kaldır") : QStringLiteral("Hepsini İşaretle"));
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->SetChecked(i, checked);
}

bool TCustomizeForm::CheckListBox1DragOver(QObject* ASource)
{
    if (ASource != CheckListBox1)
        return false;
    FDragging = true;
    if (!TimerMOVE->Enabled())
        TimerMOVE->SetEnabled(true);
    return true;
}

void TCustomizeForm::CheckListBox1DragDrop(const QPoint& APos)
{
    FDragging = false;
    QListWidgetItem* target = CheckListBox1->itemAt(APos);
    if (!target)
        return;
    MoveItem(MovingIndex, CheckListBox1->row(target));
}

void TCustomizeForm::TimerMOVETimer()
{
    if (!FDragging) {
        TimerMOVE->SetEnabled(false);
        return;
    }
    const QPoint mouse = CheckListBox1->mapFromGlobal(QCursor::pos());
    QScrollBar* bar = CheckListBox1->verticalScrollBar();
    if (mouse.y() < 0)
        bar->setValue(bar->value() - bar->singleStep());
    else if (mouse.y() > CheckListBox1->height())
        bar->setValue(bar->value() + bar->singleStep());
    else
        TimerMOVE->SetEnabled(false);
}

bool TCustomizeForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == CheckListBox1->viewport()) {
        switch (AEvent->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(AEvent);
            if (CheckListBox1DragOver(drag->source()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
            // The drag goes on outside: the timer scrolls towards it.
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(AEvent);
            if (drop->source() == CheckListBox1) {
                CheckListBox1DragDrop(drop->position().toPoint());
                // The list's own move is not wanted: the copy action keeps the item where we put it.
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
            }
            FDragging = false;
            return true;
        }
        default:
            break;
        }
    }
    return vcl::TForm::eventFilter(AWatched, AEvent);
}

void TCustomizeForm::TamamClick()
{
    vcl::TDBGridColumns* columns = RxDBGrid1->Columns();
    bool anyShown = false;
    for (int i = 0; i < CheckListBox1->count() && i < columns->Count(); ++i) {
        vcl::TColumn* column = columns->Items(i);
        if (FFieldNameList && i < FFieldNameList->Count())
            column->SetFieldName(FFieldNameList->Strings(i));
        column->SetVisible(CheckListBox1->Checked(i));
        anyShown = anyShown || CheckListBox1->Checked(i);
    }
    if (!anyShown) {
        // The result goes first, so that the message's own modal loop does not end the dialog.
        SetModalResult(vcl::mrNone);
        vcl::MessageBox(QStringLiteral("En az bir tane alan seçmelisiniz"), QStringLiteral("Bilgi"),
                        vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
    }
    if (!Grid)
        return;
    Grid->Columns()->Assign(*columns);
    Grid->LayoutChanged();
    const int fixed = int(RxCalcEdit1->Value());
    if (fixed != Grid->FixedCols())
        Grid->SetFixedCols(fixed);
    const int height = int(CalcEditSYukseklik->Value());
    if (height != Grid->RowsHeight()) {
        Grid->SetAutoSizeRows(false);
        Grid->SetRowsHeight(height);
    }
}

// --- the grid's opening of the dialog ---------------------------------------------------------

void TVTRXDBGrid::Customize()
{
    const db::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active())
        return;
    const std::unique_ptr<TCustomizeForm> form(new TCustomizeForm(vcl::Application().AsOwner()));
    form->Grid = this;
    form->VtGenel.SetComponent(VtGenel1());
    form->RxDBGrid1->SetColor(Color());
    if (form->ShowModal() == vcl::mrOk) {
        if (OnCustomize)
            OnCustomize(this);
        Save(GetIniFileNameUser());
    }
}

}  // namespace vt
