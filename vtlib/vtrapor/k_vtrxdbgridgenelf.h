#pragma once
// The grid tools form whole: the grids' popup menu with its commands (layouts, exports, the
// spreadsheet import, printing chosen columns, customising, the Enter order, full screen, the
// developer's field list), the column chooser that the grid's corner cell opens, and the import
// panel. It is the shared form of every grid once VtGridToolsFormStartup has run; the menu's
// working grid is the grid that was right-clicked (TempGrid when set).
//
// Settings shared by every grid live in "GlbGridSettings.ini" of the per-user ini folder
// (GlobalIni), opened when first needed.

#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"

#include <QPointer>
#include <QString>

#include <memory>

class QListWidgetItem;

namespace vt {

namespace vcl {
class TCheckListBox;
class TFont;
class TRadioGroup;
class TsBitBtn;
class TsCheckBox;
class TsFilenameEdit;
class TsGroupBox;
class TsLabel;
class TsListBox;
class TsSpinEdit;
class TTimer;
}  // namespace vcl

class IXlsxWriter;
class TCustomIniFile;
class TVtExcel;
class TVtGenelCmp;
class TGrfRaporTasarim;
class TVtRxDBGridPopup;

// The rights that switch menu items.
class TGridYetki : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")

public:
    explicit TGridYetki(QObject* AParent = nullptr) : QObject(AParent) {}
    // Offers "Seçili Çıktı".
    bool SeciliCikti = true;
};

class TK_VtRxDBGridGenelF : public TK_VtRxDBGridGenelBaseF {
    Q_OBJECT

public:
    explicit TK_VtRxDBGridGenelF(QObject* AOwner = nullptr);
    ~TK_VtRxDBGridGenelF() override;

    // --- the menu (AlanAl1 comes with the base) ------------------------------------------------
    vcl::TImageList* sAlphaImageList1 = nullptr;
    vcl::TMenuItem* GridArrange1 = nullptr;
    vcl::TMenuItem* TabloYerleiminiKaydet1 = nullptr;
    vcl::TMenuItem* KayitliTabloYerlesiminiYukle1 = nullptr;
    vcl::TMenuItem* N9 = nullptr;
    vcl::TMenuItem* OrjinalTabloYerleiminiYukle1 = nullptr;
    vcl::TMenuItem* N12 = nullptr;
    vcl::TMenuItem* DisaAktar1 = nullptr;
    vcl::TMenuItem* ExceleAktar1 = nullptr;
    vcl::TMenuItem* OpenOfficeAktar1 = nullptr;
    vcl::TMenuItem* ExceleAktar2 = nullptr;
    vcl::TMenuItem* ExceleAktar3 = nullptr;
    vcl::TMenuItem* N3 = nullptr;
    vcl::TMenuItem* HTMLyeAktar1 = nullptr;
    vcl::TMenuItem* XMLAktar1 = nullptr;
    vcl::TMenuItem* N4 = nullptr;
    vcl::TMenuItem* ExceldenAktar1 = nullptr;
    // The chart report's submenu; its commands run in GrfRaporTasarim.
    vcl::TMenuItem* GrafikRaporu = nullptr;
    vcl::TMenuItem* GrfOnizleme = nullptr;
    vcl::TMenuItem* N2 = nullptr;
    vcl::TMenuItem* GrfEkle = nullptr;
    vcl::TMenuItem* GrfTasarla = nullptr;
    vcl::TMenuItem* GrfSil = nullptr;
    vcl::TMenuItem* SeciliCikti1 = nullptr;
    vcl::TMenuItem* N13 = nullptr;
    vcl::TMenuItem* CokluSecim1 = nullptr;
    vcl::TMenuItem* Ozelletir1 = nullptr;
    vcl::TMenuItem* TabCustomize1 = nullptr;
    vcl::TMenuItem* N1 = nullptr;
    vcl::TMenuItem* AltToplam = nullptr;
    vcl::TMenuItem* AlToplamCizgi = nullptr;
    vcl::TMenuItem* TamEkran1 = nullptr;
    vcl::TMenuItem* N5 = nullptr;

    // --- the column chooser ---------------------------------------------------------------------
    vcl::TsPanel* PanelColVisbleState = nullptr;
    vcl::TCheckListBox* CheckListBoxCol = nullptr;
    vcl::TTimer* TimerMOVE = nullptr;

    // --- the import panel -----------------------------------------------------------------------
    vcl::TsPanel* PanelExceldenAktar = nullptr;
    vcl::TsLabel* LabelExcelDosyasi = nullptr;
    vcl::TsFilenameEdit* FilenameEditExcel = nullptr;
    vcl::TsSpinEdit* SpinEditExcelPage = nullptr;
    vcl::TsCheckBox* CheckBASLIK = nullptr;
    vcl::TRadioGroup* RadioGroupExcelType = nullptr;
    vcl::TsGroupBox* GroupAktarimList = nullptr;
    vcl::TsListBox* ListBoxAktarimList = nullptr;
    vcl::TsBitBtn* sBitBtnAS6 = nullptr;
    vcl::TsBitBtn* sBitBtnAS3 = nullptr;
    TVtExcel* VtExcel1 = nullptr;

    // --- public fields --------------------------------------------------------------------------
    TGridYetki* GridYetki = nullptr;
    // When set, the working grid of the menu's commands.
    QPointer<TVTRXDBGrid> TempGrid;
    // Offers multi-select for every grid.
    bool CookluSecim = false;
    // The check-list row where a drag of a column began.
    int MovingIndex = -1;

    // "GlbGridSettings.ini" in the per-user ini folder, opened now when it is not yet; nullptr
    // without a helper component.
    TCustomIniFile* GlobalIni();
    // The helper component: the popup owner's link when the owner is a popup owner with one,
    // else the process-wide component (nullptr when there is none).
    TVtGenelCmp* VtGenel() const;
    // The owner when it is a popup owner, else nullptr.
    TVtRxDBGridPopup* VtRxDBGridPopup() const;
    // The working grid: TempGrid, else the menu's popup component when it is a data grid.
    TVTRXDBGrid* GetVtRxDbGrid() const;
    // The chart report commands and their panels, made on first use with the helper component
    // of that moment; nullptr while there is no helper component.
    TGrfRaporTasarim* GrfRaporTasarim();

    // --- the menu -------------------------------------------------------------------------------
    // The menu pops up: every item shown or hidden for the working grid, the toggles captioned,
    // the popup owner's OnShowPopup fired.
    void PopupGridPopup();
    // Layouts of the popup component: saved as the user's (keyed by the column list with
    // GridSaveMD5), the user's loaded, the design-time one loaded.
    void TabloYerleiminiKaydet1Click();
    void KayitliTabloYerlesiminiYukle1Click();
    void OrjinalTabloYerleiminiYukle1Click();
    void CokluSecim1Click();
    void Ozelletir1Click();
    void TabCustomize1Click();
    void SeciliCikti1Click();
    void TamEkran1Click();
    void AltToplamClick();
    // The developer's field list: four texts asked, one line per field of the popup grid's data
    // set written to "<data set display name>.txt".
    void AlanAl1Click();

    // --- the column chooser ---------------------------------------------------------------------
    // The grid's columns as a check list popped up below its title row (or above the grid) in as
    // many list columns as it takes to fit the screen; full menus only.
    void ColVisibleFormAc(TVTRXDBGrid* VtRxDbGrid, int ColWidths, int RowHeights) override;
    // A check changed: every column shown as its item is checked.
    void CheckListBoxColClickCheck();
    // A drag of the list reached AItem's row (nullptr: no row): the item at MovingIndex and its
    // column move there.
    void CheckListBoxColDragDrop(QListWidgetItem* AItem);
    // While a drag of the list goes on: scrolls the list toward the mouse above or below it.
    void TimerMOVETimer();

    // --- exports and the import -----------------------------------------------------------------
    // "Excel' e Aktar" (ASender ExceleAktar1) or "Open Office Aktar" (OpenOfficeAktar1): the
    // grid's text export opened in the spreadsheet.
    void ExceleAktar1Click(QObject* ASender);
    void HTMLyeAktar1Click();
    void XMLAktar1Click();
    // "Excel'e Formatlı Aktar" and, with ASender ExceleAktar3, its detailed form.
    void DetayliAktarClick(QObject* ASender);
    // The workbook of aGrid (and with detailExport its related grids) written and opened; an
    // error is shown and nothing opened.
    void ExportGridToExcel(TVTRXDBGrid* aGrid, bool detailExport);
    // The import panel for the working grid.
    void ExceldenAktar1Click();
    // The import panel for AGrid; the rows go into AGrid. Always false.
    bool ExcelImport(TVTRXDBGrid* AGrid);
    // The panel's "Tamam": the settings stored, the sheet's rows appended, the panel closed.
    void sBitBtnAS6Click();
    void RadioGroupExcelTypeClick();

    // The grid the import panel serves.
    TVTRXDBGrid* ImportGrid() const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateMenu();
    void CreateColumnChooser();
    void CreateImportPanel();
    void SaveLayout(TVTRXDBGrid* AGrid);
    void LoadLayout(const QString& AEnd);
    // The popup closed: for the column chooser, the grid's corner released and its layout saved.
    void VtPopup1PopupClose(QObject* ASender);
    // The drag of the column chooser's list: true when AEvent was its.
    bool ColumnChooserEvent(QObject* AWatched, QEvent* AEvent);
    void FireCustomize(TVTRXDBGrid* AGrid);
    void WriteGrid(IXlsxWriter& AWriter, TVTRXDBGrid* AGrid, int AColumn, bool ADetail, vcl::TFont& AFont);
    bool FillImportList(TVTRXDBGrid* AGrid);
    void ShowImportPanel(const QString& ATitle);
    // Appends the sheet's rows; ARow and AColumn follow the cell being read.
    void ImportRows(int& ARow, int& AColumn);

    std::unique_ptr<TCustomIniFile> FGlobalIni;
    TGrfRaporTasarim* FGrfRaporTasarim = nullptr;
    QPointer<TVTRXDBGrid> FImportGrid;
};

// Where the column chooser goes for a grid whose client origin is at screen row AOriginY, whose
// title row is ARowHeights high and which has AColumns columns, on a screen AScreenHeight high.
struct TColumnChooserPlace {
    int ListColumns = 1;  // columns of the check list
    int Top = 0;          // the panel's screen row
    int Height = 0;       // the panel's height
};
// List rows are 14 pixels: one list column more at a time until the list fits below the title
// row, or else above the grid; at most one list column per grid column. When even that fits
// nowhere, one list column at the top of the screen, no higher than the screen (the list scrolls).
TColumnChooserPlace ColumnChooserPlace(int AOriginY, int ARowHeights, int AColumns, int AScreenHeight);

// The first of "Temp1.xlsx" to "Temp51.xlsx" in AFolder that can be written now: not a folder or
// an unwritable name, not locked by a program that holds it open, without an office lock file
// ".~lock.<name>#" beside it; the file found is created empty. When none can be, a name
// "Temp_<yyyymmdd_hhnnss>.xlsx" that is not there yet (a number added before ".xlsx" if needed).
QString FormattedExportFileName(const QString& AFolder);

// The file name the field-list tool writes for the data set display name ADisplayName: the name
// with ".txt" in AFolder; empty when the name is blank or not a plain file name (it holds a path
// separator or "..").
QString FieldListFileName(const QString& AFolder, const QString& ADisplayName);

// Makes TK_VtRxDBGridGenelF the grids' shared tools form from now on.
void VtGridToolsFormStartup();

}  // namespace vt
