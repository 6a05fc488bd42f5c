// The tools form's spreadsheet import: the panel, its settings in the global grid file and the
// rows appended to the grid's data set.
#include "vtlib/vtrapor/k_vtrxdbgridgenelf.h"

#include "vtlib/vtrapor/k_vtrxdbgridgenelf_p.h"
#include "vtlib/vtrapor/vtexcel.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/format.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sfilenameedit.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sspinedit.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QFileInfo>
#include <QFontMetrics>

namespace vt {

using gridtools::Guarded;
using gridtools::Tr;

namespace {

// The settings' section is the one without a name.
const QString Section;
// Holds the radio group's item index: it is written on Tamam and read back with 0 as the default.
const QString KeyTuru = QStringLiteral("EXCELDEN_AKTARIM_TURU");
// Whether the first sheet row holds headings; it defaults to true when read.
const QString KeyBaslik = QStringLiteral("EXCELDEN_AKTARIM_BASLIK_DURUMU");

// Names the control, makes the form its owner and sets its bounds, then returns the same pointer
// so creation and assignment fit in one expression.
template <class T>
T* Placed(QObject* AForm, T* AControl, const char* AName, const QRect& ABounds)
{
    AControl->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AControl, AForm);
    AControl->setGeometry(ABounds);
    return AControl;
}

}  // namespace

namespace gridtools {

// False for a null grid, a missing data source or a missing data set; otherwise the data set's
// Active state.
bool DataSetActive(const TVTRXDBGrid* AGrid)
{
    const db::TDataSet* dataSet = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    return dataSet && dataSet->Active();
}

// The list order is the contract between the panel and the import: entry k of the list box and
// sheet column k both refer to columns[k-1].
QList<vcl::TColumn*> ImportColumns(const TVTRXDBGrid* AGrid)
{
    QList<vcl::TColumn*> columns;
    // A null grid gives an empty list because the loop condition checks it.
    for (int i = 0; AGrid && i < AGrid->Columns()->Count(); ++i) {
        vcl::TColumn* column = AGrid->Columns()->Items(i);
        const db::TField* field = column->Field();
        if (field && !field->Calculated() && !field->ReadOnly() && !column->ReadOnly())
            columns.append(column);
    }
    return columns;
}

}  // namespace gridtools

// Builds the panel hidden and stacks its rows from the font's line height. With line = 16, edit is
// 24, the check box sits at 60 and the radio group at 88, and the buttons sit at 372 - 28 - 10 =
// 334. The list group stretches to fill the space between them.
void TK_VtRxDBGridGenelF::CreateImportPanel()
{
    PanelExceldenAktar = Placed(this, new vcl::TsPanel(this), "PanelExceldenAktar", QRect(0, 0, 440, 372));
    PanelExceldenAktar->SetBevelOuter(vcl::bvNone);
    PanelExceldenAktar->hide();
    QWidget* panel = PanelExceldenAktar;
    const int line = QFontMetrics(panel->font()).height();
    // Edits are at least 24 pixels tall, even with small fonts.
    const int edit = std::max(line + 8, 24);

    LabelExcelDosyasi = Placed(this, new vcl::TsLabel(QStringLiteral("Excel Dosyası / Sayfası"), panel),
                               "LabelExcelDosyasi", QRect(10, 8, 420, line + 2));
    int top = 10 + line + 2;
    FilenameEditExcel = Placed(this, new vcl::TsFilenameEdit(panel), "FilenameEditExcel", QRect(10, top, 350, edit));
    FilenameEditExcel->SetFilter(QStringLiteral("Excel Dosyaları|*.xls;*.xlsx;*.ods|All files (*.*)|*.*"));
    SpinEditExcelPage = Placed(this, new vcl::TsSpinEdit(panel), "SpinEditExcelPage", QRect(368, top, 62, edit));
    SpinEditExcelPage->SetMinValue(1);
    SpinEditExcelPage->SetMaxValue(100);
    SpinEditExcelPage->SetValue(1);
    top += edit + 8;

    CheckBASLIK = Placed(this, new vcl::TsCheckBox(panel), "CheckBASLIK", QRect(10, top, 420, line + 6));
    CheckBASLIK->setText(QStringLiteral("İlk satır başlıkları içerir"));
    top += line + 12;

    // Starts with height 0 and is resized to its size hint only after the items are set, since the
    // hint depends on them.
    RadioGroupExcelType = Placed(this, new vcl::TRadioGroup(panel), "RadioGroupExcelType", QRect(10, top, 420, 0));
    RadioGroupExcelType->SetCaption(QStringLiteral("Excel Türü"));
    RadioGroupExcelType->SetItems({QStringLiteral("Microsoft Office Excel"), QStringLiteral("Open Office")});
    RadioGroupExcelType->SetItemIndex(0);
    const int radioHeight = RadioGroupExcelType->sizeHint().height() + 4;
    RadioGroupExcelType->resize(420, radioHeight);
    RadioGroupExcelType->OnClick = [this](vcl::TRadioGroup&) { Guarded([this] { RadioGroupExcelTypeClick(); }); };
    top += radioHeight + 8;

    const int buttonHeight = edit + 4;
    const int buttonsTop = PanelExceldenAktar->height() - buttonHeight - 10;
    GroupAktarimList = Placed(this, new vcl::TsGroupBox(panel), "GroupAktarimList",
                              QRect(10, top, 420, buttonsTop - 8 - top));
    GroupAktarimList->SetCaption(QStringLiteral("Aktarım Listesi ve Sırası"));
    ListBoxAktarimList = Placed(this, new vcl::TsListBox(GroupAktarimList), "ListBoxAktarimList",
                                QRect(8, line + 8, 404, GroupAktarimList->height() - line - 16));

    sBitBtnAS6 = Placed(this, new vcl::TsBitBtn(QStringLiteral("Tamam"), panel), "sBitBtnAS6",
                        QRect(234, buttonsTop, 95, buttonHeight));
    sBitBtnAS6->OnClick = [this](vcl::TButton&) { Guarded([this] { sBitBtnAS6Click(); }); };
    sBitBtnAS3 = Placed(this, new vcl::TsBitBtn(QStringLiteral("İptal"), panel), "sBitBtnAS3",
                        QRect(335, buttonsTop, 95, buttonHeight));
    // Closes a modal host with mrCancel and answers Escape.
    sBitBtnAS3->SetModalResult(vcl::mrCancel);
    sBitBtnAS3->SetCancel(true);

    VtExcel1 = new TVtExcel(this);
    VtExcel1->setObjectName(QStringLiteral("VtExcel1"));
}

TVTRXDBGrid* TK_VtRxDBGridGenelF::ImportGrid() const
{
    return FImportGrid;
}

void TK_VtRxDBGridGenelF::RadioGroupExcelTypeClick()
{
    // Both kinds are served by Calc here; the choice is kept for the workbook's side.
    VtExcel1->SetExcelTuru(RadioGroupExcelType->ItemIndex() == 0 ? MSExcel : OOExcel);
}

// Returns whether any column can be imported. Entry k is labelled with GridCollNameBul(k), the
// same 1-based number ImportRows reads from the sheet.
bool TK_VtRxDBGridGenelF::FillImportList(TVTRXDBGrid* AGrid)
{
    const QList<vcl::TColumn*> columns = gridtools::ImportColumns(AGrid);
    // Repainting stays off while the list is rebuilt.
    ListBoxAktarimList->setUpdatesEnabled(false);
    ListBoxAktarimList->clear();
    for (int k = 1; k <= columns.size(); ++k)
        ListBoxAktarimList->addItem(Format(QStringLiteral("%s-) %s"), {TVtGenelCmp::GridCollNameBul(k),
                                                                       columns.at(k - 1)->Title()->Caption()}));
    ListBoxAktarimList->setUpdatesEnabled(true);
    return !columns.isEmpty();
}

// Refuses with a message when no column can be filled. File and page are reset on each opening,
// while type and heading come from the global file, defaulting to the first type and headings on
// when there is no file.
void TK_VtRxDBGridGenelF::ShowImportPanel(const QString& ATitle)
{
    TVtGenelCmp* genel = VtGenel();
    if (!genel)
        return;
    if (!FillImportList(FImportGrid)) {
        genel->MesajBilgiExit(true, genel->_(QStringLiteral("Aktarılacak alan bulunamadı.")));
        return;
    }
    FilenameEditExcel->setText(QString());
    SpinEditExcelPage->SetValue(1);
    TCustomIniFile* ini = GlobalIni();
    RadioGroupExcelType->SetItemIndex(ini ? ini->ReadInteger(Section, KeyTuru, 0) : 0);
    CheckBASLIK->SetChecked(ini ? ini->ReadBool(Section, KeyBaslik, true) : true);
    genel->PanelFormGoster(PanelExceldenAktar, ATitle, true, false);
}

void TK_VtRxDBGridGenelF::ExceldenAktar1Click()
{
    TVTRXDBGrid* grid = GetVtRxDbGrid();
    if (!grid)
        return;
    FImportGrid = grid;
    ShowImportPanel(ExceldenAktar1->Caption());
}

// Always returns false; the rows are appended later by sBitBtnAS6Click into FImportGrid, not by
// this call.
bool TK_VtRxDBGridGenelF::ExcelImport(TVTRXDBGrid* AGrid)
{
    // The panel's own "Tamam" imports into the grid it serves, so the rows go in once.
    FImportGrid = AGrid;
    ShowImportPanel(ExceldenAktar1->Caption());
    return false;
}

// The order is: save settings and close the workbook, check the file, import, report, then close
// the hosting dialog with mrOk when the panel sits in a form other than this one.
void TK_VtRxDBGridGenelF::sBitBtnAS6Click()
{
    TVtGenelCmp* genel = VtGenel();
    if (!genel)
        return;
    // Filled by ImportRows through references and read by failed, so the message names the cell
    // reached; failures while saving settings report 0 and 0.
    int row = 0;
    int column = 0;
    const auto failed = [&](const std::exception& AError) {
        genel->MesajBilgi(genel->_(QStringLiteral("Programda bir hatayla karşılaşıldı!..")) + QStringLiteral("\r\n")
                          + ExceptionMessage(AError) + QStringLiteral("\r\n")
                          + Format(genel->_(QStringLiteral("Satır : %d - Sütun : %d")), {row, column}));
    };
    try {
        if (TCustomIniFile* ini = GlobalIni()) {
            ini->WriteInteger(Section, KeyTuru, RadioGroupExcelType->ItemIndex());
            ini->WriteBool(Section, KeyBaslik, CheckBASLIK->Checked());
            ini->UpdateFile();
        }
        // Closing here makes ImportRows reopen the workbook with the file and page now chosen.
        VtExcel1->SetActive(false);
    } catch (const std::exception& error) {
        failed(error);
        return;
    }
    // The silent abort keeps the panel open; a message hook that takes the message over ends
    // the command as well.
    if (!QFileInfo(FilenameEditExcel->FileName()).isFile()) {
        genel->MesajBilgiExit(true, genel->_(QStringLiteral("Lütfen excel dosyası seçiniz.")), genel->MesajTipi(),
                              FilenameEditExcel);
        return;
    }
    try {
        ImportRows(row, column);
    } catch (const std::exception& error) {
        failed(error);
        return;
    }
    genel->MesajBilgi(genel->_(QStringLiteral("İşlem tamamlandı.")));
    if (auto* dialog = qobject_cast<vcl::TForm*>(vcl::GetParentForm(PanelExceldenAktar)); dialog && dialog != this)
        dialog->SetModalResult(vcl::mrOk);
}

// Appends one record per sheet row, from the first data row up to UsedRows, filling the import
// columns from sheet columns 1..n. With headings checked and used = 5, rows 2 to 5 give four
// records; with used = 0, none. A missing data set returns without reading the file.
void TK_VtRxDBGridGenelF::ImportRows(int& ARow, int& AColumn)
{
    TVTRXDBGrid* grid = FImportGrid;
    db::TDataSet* dataSet = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    if (!dataSet)
        return;
    const QList<vcl::TColumn*> columns = gridtools::ImportColumns(grid);
    // Controls are disabled so the grid does not redraw for each record; restore re-enables them
    // on both the success path and the failure path.
    dataSet->DisableControls();
    const auto restore = [&] {
        // A row that failed is not kept half filled; the rows before it stay.
        if (dataSet->State() == db::dsInsert)
            dataSet->Cancel();
        // The cursor ends on the first record, both after success and after a failure.
        dataSet->First();
        dataSet->EnableControls();
        VtExcel1->SetActive(false);
    };
    try {
        dataSet->First();
        VtExcel1->SetDosyaAdi(FilenameEditExcel->FileName());
        VtExcel1->SetSayfaNo(SpinEditExcelPage->Value());
        VtExcel1->SetActive(true);
        const int used = VtExcel1->UsedRows();
        // ARow and AColumn are the caller's variables, so after a throw they still hold the
        // failing cell.
        for (ARow = CheckBASLIK->Checked() ? 2 : 1; ARow <= used; ++ARow) {
            dataSet->Append();
            for (int k = 1; k <= columns.size(); ++k) {
                AColumn = k;
                // The cell's own value, not the text its format and the office's locale make of it:
                // "1.234,50" and "1234.5" are both the number 1234.5. A text cell goes in as text.
                const Variant value = VtExcel1->GetValue(k, ARow);
                db::TField* field = columns.at(k - 1)->Field();
                // A blank or whitespace-only text cell, or an empty cell, leaves the field as
                // Append set it.
                if (value.VarType() == varUString) {
                    const QString text = value.ToString();
                    if (!text.trimmed().isEmpty())
                        field->SetText(text);
                } else if (!value.IsEmpty()) {
                    field->SetValue(value);
                }
            }
            // Each row is stored before the next is read, so a failure loses only the row in
            // progress.
            dataSet->Post();
        }
    } catch (...) {
        try {
            restore();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    restore();
}

}  // namespace vt
