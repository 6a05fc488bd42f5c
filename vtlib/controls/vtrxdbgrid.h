#pragma once
// The framework's data grid. Over the JVCL grid it keeps per-user column layouts in files of the
// per-user grid folder (loaded when the helper component is linked through VtGenel1: the layout
// the form was designed with is saved as the original, then the user's is loaded), a custom
// Enter order of its fields, the SQL condition of its selected rows for the filter group that
// asks for it, and alternate row colours. It chains itself into its data set's BeforeClose, its
// data source's OnDataChange and its own OnGetCellParams, and gives them back when it goes.
//
// Over the current cell it places one of four hidden editors (date, time, check box, combo) by
// the field's kind and the lists BoolControlsList and Vt_ComboList; Ctrl+plus fits the column
// widths to the text, arithmetic typed into a float cell is computed by the helper component, a
// double click on a memo opens it in the shared tools form's memo panel (or the desktop's HTML
// viewer), the corner cell opens the tools form's column chooser, and the summary footer
// (Vt_SummaryFooter) sums the numeric columns at the bottom.
//
// Every file name comes from the helper component's grid folder, the class name of the grid's
// owner, the grid's name and the suffix VT_IniEkParam; without a linked helper component the
// names are empty and the layout, Enter-order and suffix operations touch no file.

#include "platform/rtl/stringlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/jvdbgrid.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/vtgridtypes.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace vt {

namespace db {
class TDataSet;
}
namespace vcl {
class TColumn;
class TPopupMenu;
class TsStatusBar;
class TTimer;
}

class TDetailGrids;
class TVtDBGridSorter;
class TVtDGCheckBox;
class TVtDGComboBox;
class TVtDGDateEdit;
class TVtDGTimeEdit;
class TVtFooterCalcEdit;
class TVtSummaryFooter;
class TVt_SummaryFooterCollection;

class TVTRXDBGrid : public vcl::TJvDBGrid, public vcl::IComponentLifeCycle {
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(QObject* StatusBar READ StatusBarObject WRITE SetStatusBarObject)
    Q_PROPERTY(bool KeyVK_END READ KeyVK_END WRITE SetKeyVK_END)
    Q_PROPERTY(QString VT_IniEkParam READ VT_IniEkParam WRITE SetVT_IniEkParam)
    Q_PROPERTY(QObject* VT_DetailGrid READ DetailGridObject)
    Q_PROPERTY(bool DefaultPopupMenu READ DefaultPopupMenu WRITE SetDefaultPopupMenu)
    Q_PROPERTY(bool GridSaveMD5 READ GridSaveMD5 WRITE SetGridSaveMD5)
    Q_PROPERTY(QStringList BoolControlsList READ BoolControlsLines WRITE SetBoolControlsList)
    Q_PROPERTY(QStringList TStampControlsList READ TStampControlsLines WRITE SetTStampControlsList)
    Q_PROPERTY(QString F_FieldOrigin READ F_FieldOrigin WRITE SetF_FieldOrigin)
    Q_PROPERTY(QString F_FilterGroup READ F_FilterGroup WRITE SetF_FilterGroup)
    Q_PROPERTY(int Vt_PopupMenuType READ Vt_PopupMenuType WRITE SetVt_PopupMenuType)
    Q_PROPERTY(bool HideScroll READ HideScroll WRITE SetHideScroll)
    Q_PROPERTY(QStringList Vt_ComboList READ Vt_ComboLines WRITE SetVt_ComboList)
    Q_PROPERTY(bool Vt_CustomTabOrder READ Vt_CustomTabOrder WRITE SetVt_CustomTabOrder)
    Q_PROPERTY(QObject* Vt_Sorter READ SorterObject)
    Q_PROPERTY(int Vt_Options READ Vt_OptionsValue WRITE SetVt_OptionsValue)
    Q_PROPERTY(bool Vt_SummaryFooter READ Vt_SummaryFooter WRITE SetVt_SummaryFooter)
    Q_PROPERTY(bool Vt_SummaryFooterEnabled READ Vt_SummaryFooterEnabled WRITE SetVt_SummaryFooterEnabled)
    Q_PROPERTY(bool Vt_KeyDownSearchEnabled READ Vt_KeyDownSearchEnabled WRITE SetVt_KeyDownSearchEnabled)
    Q_PROPERTY(QObject* Vt_SummaryFooterMT READ SummaryFooterMTObject)
    Q_PROPERTY(QObject* VtGenel1 READ VtGenel1 WRITE SetVtGenel1)

public:
    explicit TVTRXDBGrid(QWidget* AParent = nullptr);
    ~TVTRXDBGrid() override;

    // --- published ---------------------------------------------------------------------------
    // The component's version; writes are ignored.
    QString About() const { return QStringLiteral("s1.09"); }
    void SetAbout(const QString&) {}
    // The status bar on which exports show their progress.
    vcl::TsStatusBar* StatusBar() const;
    void SetStatusBar(vcl::TsStatusBar* AValue);
    // False: the grid swallows Ctrl+End.
    bool KeyVK_END() const { return FKeyVK_END; }
    void SetKeyVK_END(bool AValue) { FKeyVK_END = AValue; }
    // The suffix of the grid's layout file names; a new value restores the design layout, then
    // saves it as the new suffix's original and loads the new suffix's user layout.
    QString VT_IniEkParam() const { return FVT_IniEkParam; }
    void SetVT_IniEkParam(const QString& AValue);
    TDetailGrids* VT_DetailGrid() const { return FDetailGrids; }
    // False takes the shared grid popup menu off the grid when it is its popup menu.
    bool DefaultPopupMenu() const { return FDefaultPopupMenu; }
    void SetDefaultPopupMenu(bool AValue);
    // Kept with the form; the grid does not read it.
    bool GridSaveMD5() const { return FGridSaveMD5; }
    void SetGridSaveMD5(bool AValue) { FGridSaveMD5 = AValue; }
    // Fields edited with the check box; assignment copies the lines.
    TStringList* BoolControlsList() const { return FBoolControlsList.get(); }
    void SetBoolControlsList(const QStringList& AValue);
    // Time-stamp fields edited in the date-and-time panel; assignment copies the lines.
    TStringList* TStampControlsList() const { return FTStampControlsList.get(); }
    void SetTStampControlsList(const QStringList& AValue);
    // The database origin (table-qualified column) of the key of the selected-rows condition.
    QString F_FieldOrigin() const { return FF_FieldOrigin; }
    void SetF_FieldOrigin(const QString& AValue) { FF_FieldOrigin = AValue; }
    // The filter group that receives the selected-rows condition.
    QString F_FilterGroup() const { return FF_FilterGroup; }
    void SetF_FilterGroup(const QString& AValue) { FF_FilterGroup = AValue; }
    TVtGridPopupMenuType Vt_PopupMenuType() const { return FVt_PopupMenuType; }
    void SetVt_PopupMenuType(int AValue) { FVt_PopupMenuType = TVtGridPopupMenuType(AValue); }
    // At run time both scroll bars are off.
    bool HideScroll() const { return FHideScroll; }
    void SetHideScroll(bool AValue);
    // Lines "field=item texts" of the fields edited with the combo; assignment copies the lines.
    TStringList* Vt_ComboList() const { return FVt_ComboList.get(); }
    void SetVt_ComboList(const QStringList& AValue);
    // Allows the custom Enter order of the Enter-order file.
    bool Vt_CustomTabOrder() const { return FVt_CustomTabOrder; }
    void SetVt_CustomTabOrder(bool AValue) { FVt_CustomTabOrder = AValue; }
    TVtDBGridSorter* Vt_Sorter() const { return FSorter; }
    TVtOptions Vt_Options() const { return FVt_Options; }
    void SetVt_Options(TVtOptions AValue) { FVt_Options = AValue; }
    // The number of fixed columns; outside design time the fixed cells are then drawn classic
    // (with fixed columns) or themed (without).
    void SetFixedCols(int AValue) override;
    bool Vt_SummaryFooter() const { return FVt_SummaryFooter; }
    // Shows the summary footer (made on first use) and computes it, or hides it; the rows take
    // the footer's room or give it back.
    void SetVt_SummaryFooter(bool AValue);
    bool Vt_SummaryFooterEnabled() const { return FVt_SummaryFooterEnabled; }
    void SetVt_SummaryFooterEnabled(bool AValue) { FVt_SummaryFooterEnabled = AValue; }
    bool Vt_KeyDownSearchEnabled() const { return FVt_KeyDownSearchEnabled; }
    void SetVt_KeyDownSearchEnabled(bool AValue) { FVt_KeyDownSearchEnabled = AValue; }
    TVt_SummaryFooterCollection* Vt_SummaryFooterMT() const { return FSummaryFooterMT; }

    // Fired after a layout was loaded by RaporGridSakla2 or LoadMD5.
    std::function<void(QObject* Sender)> OnCustomize;
    // Fired by the shared grid tools form.
    std::function<void(QObject* Sender)> OnCustomizePanel;

    // --- public ------------------------------------------------------------------------------
    // The helper component linked to the grid; linking loads the Enter order and the layouts.
    QObject* VtGenel1() const { return FVtGenel1.Component(); }
    void SetVtGenel1(QObject* AValue);

    // The user and original layout file names (".ini"; the layouts are kept under ".agr").
    QString GetIniFileNameUser() const;
    QString GetIniFileNameOrj() const;
    // The Enter-order file name.
    QString GetTabOrderFileName() const;
    // The layout file named after the column list.
    QString GetMD5FileName() const;
    // The column-list digest (32 upper-case hexadecimal digits).
    QString GetColumnsMD5() const;
    // Reads a layout (an empty name: the user layout's); nothing without a name.
    void Load(const QString& FileName = QString());
    // Writes the layout; nothing without a name.
    void Save(const QString& FileName);
    // Loads the layout named after the column list and fires OnCustomize.
    void LoadMD5();
    // Saves the current layout as the original, loads the user layout, fires OnCustomize.
    void RaporGridSakla2();
    // Does nothing (its twin is RaporGridSakla2).
    void RaporGridSakla() {}
    // The user layout's stored visibility of the field's column (true when it stores none).
    bool GetUserColVisible(const QString& aFieldName) const;

    // The custom Enter order: the field names Enter visits in order (while the file's flag is
    // on). The tab-order dialog fills it with the flag line first and calls SaveTabOrder.
    TStringList* TabOrderList() const { return FTabOrderList.get(); }
    // Reads the Enter-order file (no file or no lines: custom order off, no fields).
    void LoadTabOrder();
    // Writes the list to the Enter-order file and reads it again.
    void SaveTabOrder();
    // The file's flag is on and Vt_CustomTabOrder allows it.
    bool GetIsCustomTabOrder() const { return FTabOrderOn && FVt_CustomTabOrder; }

    // Computes the selected-rows condition (run just before the data set closes).
    void SetSelectedFilterCode();
    // The selected-rows condition for FilterGroup when it is the grid's group and its origin is
    // set; else an empty text.
    QString GetSelectedFilterCode(const QString& FilterGroup) const;

    // --- exports and dialogs (vtgridexport.h, vt_secciktif.h, customizeform.h) ----------------
    // Without an open data set nothing happens. DosyaAdi is the file name without number and
    // extension (its folder is made): DosyaDurum 1 writes the numbered text file and opens it as
    // Excel would, 3 as Calc would, any other value writes the XLS workbook "<DosyaAdi>0.XLS";
    // a blank ExcelSifreStr leaves the text file's cells plain. MMSize has no effect.
    void ExcelAktar(const QString& DosyaAdi, double MMSize, quint16 DosyaDurum, const QString& ExcelSifreStr);
    // Writes "<DosyaAdi>.xml" and opens it.
    void ExportToXML(const QString& DosyaAdi);
    // Writes "<DosyaAdi>.html" and opens it.
    void HTMLAktar(const QString& DosyaAdi);
    // The records as the HTML text of a mail body ("" without an open data set).
    QString MailHTMLAktar();
    // With an open data set: the table customisation dialog; after its OK, OnCustomize and the
    // user layout saved.
    void Customize();
    // With a data source: the print-column chooser.
    void SeciliCikti();

    // The colour of every other record's white cells ($00FFE9D2; clNone draws none).
    vcl::TColor AlternateColor() const { return FAlternateColor; }

    // Chains the grid into its data set and data source (Delphi's end of loading).
    void Loaded() override;
    void Notification(QObject* AComponent, vcl::TOperation AOperation) override;

    // --- in-cell editors, panels, timer -------------------------------------------------------
    // The hidden editors placed over the current cell (nullptr at design time).
    TVtDGCheckBox* DGCheckBox() const;
    TVtDGDateEdit* DGDateEdit() const;
    TVtDGTimeEdit* DGTimeEdit() const;
    TVtDGComboBox* DGComboBox() const;
    // Places the editor of the current cell's field over it and hides the others (all hidden
    // when the grid may not edit or the cell is not shown).
    void PlaceEditors();
    // Unbinds the four editors from the data source and hides them.
    void HideEditors();
    // The blinking-cell timer, made on first use: switched off, every 2000 ms it turns the
    // phase over and repaints the grid.
    vcl::TTimer* GetTimerDrawCell();
    // The blinking phase that forms drawing blinking cells test.
    bool DrawCellIsBlink() const { return FDrawCellIsBlink; }
    // Opens the find dialog for the grid: through FindDialogOpener when one is set, else the
    // program's one find dialog (vtdg_finddialogf.h).
    void ExecuteFindDialog();
    static std::function<void(TVTRXDBGrid& AGrid)> FindDialogOpener;
    // Edits the grid's Enter order in the tab-order dialog (vtdg_taborderf.h).
    void ExecuteTabOrderDialog();
    // The corner button works: the shared tools form exists and the indicator column shows.
    bool CornerButtonEnabled() const;
    // The corner button is held down (kept after it opened the column chooser).
    bool CornerPressed() const { return FCornerPressed; }
    void SetCornerPressed(bool AValue);

    // --- summary footer -----------------------------------------------------------------------
    // The footer, or nullptr before it was first shown.
    TVtSummaryFooter* SummaryFooter() const;
    // The first box whose field name is AFieldName exactly; nullptr without a footer or for a
    // blank name.
    TVtFooterCalcEdit* GetSummaryFooterCalcEdit(const QString& AFieldName) const;
    // That box's Value, or 0.
    double GetSummaryFooterValue(const QString& AFieldName) const;
    // The first box whose field name is AFieldName without regard to case, or nullptr.
    TVtFooterCalcEdit* GetCalcEdit(const QString& AFieldName) const;

protected:
    // Ctrl+End (with KeyVK_END false), F2 into an editor or the date-and-time panel, Ctrl+C of
    // the cell's text, Ctrl+minus and Ctrl+plus for the widths of a read-only grid; then the base.
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // A character into the current cell's editor, or the date-and-time panel, or Enter along the
    // custom Enter order; then the base.
    void KeyPress(QChar& Key) override;
    // Ctrl+F opens the find dialog while Vt_KeyDownSearchEnabled holds.
    bool ShortCutKey(int AShortCut) override;
    // Hooks a float cell for arithmetic input (with a helper component link), then the base.
    bool CanEditCell(db::TField* AField) override;
    // Gives a hooked float field back and hides the editors.
    void ColExit() override;
    // Only gives a hooked float field back.
    void DoExit() override;
    // With the sorter linked: the clicked field's origin chosen in the sort combo, the order in
    // the descending box, and the filter action run.
    void DoTitleClick(int ACol, db::TField* AField) override;
    // Takes the sort combo's order as the sorted field when the data set opens.
    void LinkActive(bool AValue) override;
    bool CornerMouseDown(const QPoint& APos) override;
    bool CornerMouseUp(const QPoint& APos) override;
    // The base corner, then "::" (themed as a header item while pressed or under the mouse).
    void PaintCorner(QPainter& ACanvas, const QRect& ARect) override;

    // Window message 5142: the footer's room below the rows and its boxes' places.
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    QObject* StatusBarObject() const;
    void SetStatusBarObject(QObject* AValue);
    QObject* DetailGridObject() const;
    QObject* SorterObject() const;
    QObject* SummaryFooterMTObject() const;
    QStringList BoolControlsLines() const { return FBoolControlsList->ToStringList(); }
    QStringList TStampControlsLines() const { return FTStampControlsList->ToStringList(); }
    QStringList Vt_ComboLines() const { return FVt_ComboList->ToStringList(); }
    int Vt_OptionsValue() const { return FVt_Options.toInt(); }
    void SetVt_OptionsValue(int AValue) { FVt_Options = TVtOptions::fromInt(AValue); }
    QString FileName(const QString& AEnd) const;
    QString OwnerClassName() const;
    struct BeforeCloseHook;
    struct DataChangeHook;
    void DataSetBeforeClose(db::TDataSet& ADataSet);
    void DataSourceDataChange(db::TDataSource& ASource, db::TField* AField);
    void AlternateRows(QObject* Sender, db::TField* Field, vcl::TFont* AFont, vcl::TColor& Background, bool Highlight);
    void Unchain();

    void CreateEditors();
    // The four editors, or none at design time.
    QList<QWidget*> Editors() const;
    void HideEditor(QWidget* AEditor);
    // The editor bound to the field named AName that can take the focus, in the order date,
    // time, check box, combo; nullptr when none.
    QWidget* EditorOf(const QString& AName) const;
    void MoveEditor(QWidget* AEditor, const QRect& ACell, int AInset = 0);
    void BindCombo(vcl::TColumn* AColumn, const QString& AItems);
    void NextCustomTabOrder();
    void HookFloatField(db::TField* AField);
    void RestoreFloatField();
    void FloatSetText(db::TField& AField, const QString& AText);
    bool InCorner(const QPoint& APos) const;
    void FitColumnWidths();
    void ShowMemoPanel(db::TField* AField);
    void ShowDateTimePanel();
    void FooterDataChange();
    void PlaceFooter();

    TVtGenelLink FVtGenel1;
    QPointer<vcl::TsStatusBar> FStatusBar;
    bool FKeyVK_END = true;
    QString FVT_IniEkParam;
    TDetailGrids* FDetailGrids;
    bool FDefaultPopupMenu = true;
    bool FGridSaveMD5 = false;
    std::unique_ptr<TStringList> FBoolControlsList;
    std::unique_ptr<TStringList> FTStampControlsList;
    QString FF_FieldOrigin;
    QString FF_FilterGroup;
    TVtGridPopupMenuType FVt_PopupMenuType = gptFullMenu;
    bool FHideScroll = false;
    std::unique_ptr<TStringList> FVt_ComboList;
    bool FVt_CustomTabOrder = false;
    TVtDBGridSorter* FSorter;
    TVtOptions FVt_Options;
    bool FVt_SummaryFooter = false;
    bool FVt_SummaryFooterEnabled = true;
    bool FVt_KeyDownSearchEnabled = true;
    TVt_SummaryFooterCollection* FSummaryFooterMT;

    std::unique_ptr<TStringList> FTabOrderList;
    bool FTabOrderOn = false;
    QString FSelectedFilterCode;
    vcl::TColor FAlternateColor;

    // The handlers the grid took over, given back when it goes.
    QPointer<db::TDataSet> FChainedDataSet;
    std::function<void(db::TDataSet&)> FOldBeforeClose;
    QPointer<db::TDataSource> FChainedSource;
    std::function<void(db::TDataSource&, db::TField*)> FOldDataChange;
    bool FCellParamsChained = false;
    vcl::TGetCellParamsEvent FOldGetCellParams;

    QPointer<TVtDGDateEdit> FDateEdit;
    QPointer<TVtDGTimeEdit> FTimeEdit;
    QPointer<TVtDGCheckBox> FCheckBox;
    QPointer<TVtDGComboBox> FComboBox;
    bool FPlacing = false;
    // The float field hooked for arithmetic input and what it had before.
    TTrackedPtr<db::TField> FHookedField;
    QPointer<db::TDataSet> FHookedDataSet;
    QString FHookedName;
    std::function<void(db::TField&, const QString&)> FOldSetText;
    QString FOldValidChars;
    bool FCornerPressed = false;
    vcl::TTimer* FTimerDrawCell = nullptr;
    bool FDrawCellIsBlink = false;
    QPointer<TVtSummaryFooter> FSummaryFooter;
};

// The popup menu of the shared grid popup owner, which grids made while it exists take as theirs
// (nullptr while there is none); the owner sets it.
vcl::TPopupMenu* VtGridSharedPopupMenu();
void SetVtGridSharedPopupMenu(vcl::TPopupMenu* AMenu);

}  // namespace vt
