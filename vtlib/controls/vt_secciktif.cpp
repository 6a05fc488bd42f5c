/*
 * Builds and runs the dialog that picks which fields of a grid's data set go into a printed list,
 * and in what order. TVTRXDBGrid::SeciliCikti creates it, hands it the helper component and the
 * grid, and shows it modally. On each show, FormShow fills the left list with the data set's field
 * names and sets each field's display width from the grid column of the same name. The arrow
 * buttons move names between the lists through MoveSelected and MoveAll. Both end in SetButtons,
 * which also runs on every selection change in either list. OnIzleme previews the right list's
 * names, in their list order, as a list report.
 */
#include "vtlib/controls/vt_secciktif.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/color.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/formparts_p.h"
#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/vtlistreport.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <QFontMetrics>

namespace vt {

namespace {

db::TDataSet* DataSetOf(const TVTRXDBGrid* AGrid)
{
    // A missing grid and a grid without a data source both give nullptr, so callers check a single
    // pointer.
    return AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
}

}  // namespace

TVt_SecCiktiF::TVt_SecCiktiF(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("Vt_SecCiktiF"));
    SetBorderStyle(vcl::bsDialog);
    SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
    SetPosition(vcl::poScreenCenter);
    SetKeyPreview(true);
    SetShowHint(true);
    vcl::SetControlColor(this, vcl::clBtnFace);
    setFont(Tahoma(11, false));
    SetClientWidth(446);
    SetClientHeight(358);

    // The header's panel is docked at the top and 30 pixels high, so the labels start at 38 and
    // the lists at 55.
    VTFormHeader1 = CreateFormHeader(this, this);
    vcl::TsPanel* header = VTFormHeader1->Panel();
    header->setObjectName(QStringLiteral("VTFormHeader1"));
    header->SetAlign(vcl::alTop);
    header->resize(header->width(), 30);
    VTFormHeader1->SetTitleFont(Tahoma(19, true));
    VTFormHeader1->SetTitleFontColor(vcl::clWhite);
    VTFormHeader1->SetTitle(QStringLiteral("Seçili Çıktı"));

    // Both labels are 190 wide, at the same left edges as the lists beneath them (8 and 248).
    const auto label = [this](const char* AName, const QString& ACaption, int ALeft) {
        auto* result = Owned(this, new vcl::TsLabel(ACaption, this), AName);
        result->setFont(Tahoma(11, true));
        result->SetAutoSize(false);
        result->setGeometry(ALeft, 38, 190, 15);
        return result;
    };
    Label1 = label("Label1", QStringLiteral("Mevcut Alanlar"), 8);
    Label2 = label("Label2", QStringLiteral("Seçilen alanlar"), 248);

    // Each list re-runs SetButtons on any selection change. SrcList is sorted, so a field sent
    // back lands in name order. DstList keeps insertion order, and that order becomes the report's
    // field order in OnIzleme.
    const auto list = [this](const char* AName, int ALeft, bool ASorted) {
        auto* result = Owned(this, new vcl::TsListBox(this), AName);
        result->setGeometry(ALeft, 55, 190, 228);
        result->setSelectionMode(QAbstractItemView::ExtendedSelection);
        result->SetSorted(ASorted);
        connect(result, &QListWidget::itemSelectionChanged, this, [this] { SetButtons(); });
        return result;
    };
    SrcList = list("SrcList", 8, true);
    DstList = list("DstList", 248, false);

    // The arrow buttons sit at x 206, in the gap between the left list (ending at 198) and the
    // right one (starting at 248), stacked 34 pixels apart from the given top.
    const auto arrow = [this](const char* AName, const char* ACaption, const QString& AHint, int ATop) {
        auto* result = Owned(this, new vcl::TButton(QString::fromLatin1(ACaption), this), AName);
        result->setGeometry(206, ATop, 34, 28);
        result->setFont(Tahoma(12, true));
        result->setToolTip(AHint);
        return result;
    };
    IncludeBtn = arrow("IncludeBtn", ">", QStringLiteral("Seçili alanı sağ tarafa aktar"), 80);
    IncAllBtn = arrow("IncAllBtn", ">>", QStringLiteral("Tüm kayıtları sağ tarafa aktar"), 114);
    ExcludeBtn = arrow("ExcludeBtn", "<", QStringLiteral("Seçili alanı sol tarafa aktar"), 148);
    ExAllBtn = arrow("ExAllBtn", "<<", QStringLiteral("Tüm kayıtları sol tarafa aktar"), 182);
    // The right list starts empty, so only ">" and ">>" start enabled; FormShow's SetButtons sets
    // all four again from the list counts.
    ExcludeBtn->setEnabled(false);
    ExAllBtn->setEnabled(false);

    LabelNot = Owned(this, new vcl::TsLabel(QStringLiteral("Not: Alan genişlikleri, tabloda ayarlanan sütun "
                                                           "genişliklerinden alınır."),
                                            this),
                     "LabelNot");
    LabelNot->SetAutoSize(false);
    LabelNot->SetWordWrap(true);
    LabelNot->setGeometry(8, 289, 430, 30);

    BtnOnIzleme = Owned(this, new vcl::TButton(QStringLiteral("Ön İzleme"), this), "BtnOnIzleme");
    BtnOnIzleme->setGeometry(226, 324, 104, 28);
    BtnKapat = Owned(this, new vcl::TButton(QStringLiteral("Kapat"), this), "BtnKapat");
    BtnKapat->setGeometry(334, 324, 104, 28);
    BtnKapat->SetDefault(true);
    // Clicking Kapat ends ShowModal through its modal result, so it needs no OnClick.
    BtnKapat->SetModalResult(vcl::mrOk);

    QWidget::setTabOrder(SrcList, IncludeBtn);
    QWidget::setTabOrder(IncludeBtn, IncAllBtn);
    QWidget::setTabOrder(IncAllBtn, ExcludeBtn);
    QWidget::setTabOrder(ExcludeBtn, ExAllBtn);
    QWidget::setTabOrder(ExAllBtn, DstList);
    QWidget::setTabOrder(DstList, BtnOnIzleme);
    QWidget::setTabOrder(BtnOnIzleme, BtnKapat);

    IncludeBtn->OnClick = [this](vcl::TButton&) { MoveSelected(SrcList, DstList); };
    IncAllBtn->OnClick = [this](vcl::TButton&) { MoveAll(SrcList, DstList); };
    ExcludeBtn->OnClick = [this](vcl::TButton&) { MoveSelected(DstList, SrcList); };
    ExAllBtn->OnClick = [this](vcl::TButton&) { MoveAll(DstList, SrcList); };
    BtnOnIzleme->OnClick = [this](vcl::TButton&) { OnIzleme(); };
    // KeyPreview (set above) lets the form see Escape before the focused control. Zeroing Key
    // keeps the control from handling it as well.
    OnKeyDown = [this](vcl::TForm&, int& Key, Qt::KeyboardModifiers) {
        if (Key == vcl::VK_ESCAPE) {
            Key = 0;
            Close();
        }
    };
    OnShow = [this](vcl::TForm&) { FormShow(); };
    // Runs after every control exists, so creation handlers can reach any of them.
    DoCreate();
}

TVt_SecCiktiF::~TVt_SecCiktiF() = default;

void TVt_SecCiktiF::FormShow()
{
    // Translation and the caption copied from the main form are redone on every show, not once at
    // creation.
    if (IVtGenel* genel = Genel())
        genel->ControlDilYukle(this);
    if (QWidget* main = vcl::Application().MainForm())
        SetCaption(main->windowTitle());
    // Only SrcList is rebuilt on each show; DstList keeps whatever it held.
    SrcList->clear();
    db::TDataSet* dataSet = DataSetOf(Grid);
    // With no data set, SrcList stays empty and SetButtons disables ">" and ">>".
    if (!dataSet) {
        SetButtons();
        return;
    }
    // The class library's conversion of a column's pixels into the field's characters, in the
    // grid's font (whose overhang is nothing here).
    const QFontMetrics metrics(Grid->font());
    // When the font reports a width of 0 or less, field names are still listed but no display
    // widths are changed.
    const int average = metrics.averageCharWidth();
    for (db::TField* field : dataSet->Fields()) {
        SrcList->addItem(field->FieldName());
        if (average <= 0)
            continue;
        for (int i = 0; i < Grid->Columns()->Count(); ++i) {
            const vcl::TColumn* column = Grid->Columns()->Items(i);
            if (column->FieldName() == field->FieldName()) {
                // A column's pixels become whole characters, rounded to the nearest after taking 3
                // pixels off. For example, width 80 with an average of 8 gives (80 + 4 - 3) / 8 =
                // 10. Only the first column with exactly the field's name counts; fields with no
                // column keep their width.
                field->SetDisplayWidth((column->Width() + average / 2 - 3) / average);
                break;
            }
        }
    }
    SetButtons();
}

void TVt_SecCiktiF::SetButtons()
{
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
}

void TVt_SecCiktiF::MoveSelected(QListWidget* ASource, QListWidget* ATarget)
{
    // The current row is taken before removal, so the source's new current item lands near where
    // the user was.
    const int index = ASource->currentRow();
    {
        // Blocking the source's signals stops removals from firing SetButtons once per item; it
        // runs once at the end. The target is not blocked.
        const QSignalBlocker quiet(ASource);
        // The row advances only past an item that stays, because takeItem shifts later rows up.
        // With rows A(selected), B, C(selected): A goes, B is now row 0 and is passed, then C
        // goes.
        for (int row = 0; row < ASource->count();) {
            if (ASource->item(row)->isSelected()) {
                ATarget->addItem(ASource->item(row)->text());
                // The target gets a new item carrying only the text; the source's item is detached
                // and freed.
                delete ASource->takeItem(row);
            } else {
                ++row;
            }
        }
    }
    const int count = ASource->count();
    if (count > 0)
        ASource->setCurrentRow(index >= count || index < 0 ? count - 1 : index, QItemSelectionModel::ClearAndSelect);
    SetButtons();
}

void TVt_SecCiktiF::MoveAll(QListWidget* ASource, QListWidget* ATarget)
{
    {
        const QSignalBlocker quiet(ASource);
        // Items are always taken from row 0 until none are left. Into the sorted SrcList they fall
        // into name order; into DstList they keep the source's order.
        while (ASource->count() > 0) {
            ATarget->addItem(ASource->item(0)->text());
            delete ASource->takeItem(0);
        }
    }
    SetButtons();
}

void TVt_SecCiktiF::OnIzleme()
{
    if (DstList->count() == 0) {
        if (IVtGenel* genel = Genel())
            genel->MesajBilgi(genel->_(QStringLiteral("Seçili çıktı için en az 1 alan seçilmelidir")), 1, nullptr);
        return;
    }
    db::TDataSet* dataSet = DataSetOf(Grid);
    if (!dataSet)
        return;
    QStringList fields;
    for (int i = 0; i < DstList->count(); ++i)
        fields.append(DstList->item(i)->text());
    // The data set's controls stay disabled while the report is built and previewed. The guard's
    // destructor re-enables them even when the report or its preview throws.
    dataSet->DisableControls();
    struct TEnable {
        db::TDataSet* DataSet;
        ~TEnable() { DataSet->EnableControls(); }
    } enable{dataSet};
    // The report receives the field names in DstList's order.
    TVtListReport report(*dataSet, fields, QStringLiteral("Liste"), 8);
    report.Preview(this);
}

// --- the grid's opening of the chooser --------------------------------------------------------

void TVTRXDBGrid::SeciliCikti()
{
    // A grid without a data source opens no dialog.
    if (!DataSource())
        return;
    // The unique_ptr frees the dialog once ShowModal returns, although the application is given as
    // its owner.
    const std::unique_ptr<TVt_SecCiktiF> form(new TVt_SecCiktiF(vcl::Application().AsOwner()));
    form->VtGenel.SetComponent(VtGenel1());
    form->Grid = this;
    form->ShowModal();
}

}  // namespace vt
