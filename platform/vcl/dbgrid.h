#pragma once
// Delphi's TDBGrid over QTableView: the records of the data set of DataSource, one row each, in
// the columns of Columns (in their order, titled by their captions). Choosing a row moves the
// data set's cursor and moving the cursor chooses the row; edits go through the data set, which
// edits a record from the first changed cell until the cursor leaves the row (posted) or Escape
// (cancelled). The data set and its model own the data: the grid only shows it, and follows
// every change the data set reports (while its controls are disabled it shows nothing new, and
// catches up once when they are enabled).
//
// Grid coordinates are the class library's: with dgIndicator column 0 is the 11-pixel indicator
// column and Columns[i] is grid column i + 1; with dgTitles row 0 is the title row. Rows count
// the records shown in the window from its top, as Delphi's grid buffers them. Fixed columns (the
// first FixedColumns() columns) stay in place while the others scroll sideways, and are never
// the current cell. The cells are drawn above a strip that the window message 5142 reserves at
// the bottom (see DrawingArea).
//
// The framework's grids derive from it and hook in before the grid's own handling: KeyDown may
// swallow a key, KeyPress may clear a character, ShortCutKey takes a shortcut before both,
// CanEditCell refuses an edit, GetCellParams colours each cell, DoTitleClick hears a title click,
// ColExit and DoExit the current column or the focus leaving, LinkActive the data set opening or
// closing, the corner cell its mouse and its painting.

#include "platform/vcl/color.h"
#include "platform/vcl/controls.h"

#include <QFlags>
#include <QTableView>
#include <functional>
#include <memory>

class QAbstractButton;

namespace vt::db {
class TDataSetModel;
class TDataSource;
class TField;
}

namespace vt::vcl {

class TBookmarkList;
class TColumn;
class TDBGridColumns;
class TFont;
class TPopupMenu;

// Delphi's TDBGridOption bits (the set TDBGridOptions is their sum).
enum : int {
    dgEditing = 1 << 0, dgAlwaysShowEditor = 1 << 1, dgTitles = 1 << 2, dgIndicator = 1 << 3,
    dgColumnResize = 1 << 4, dgColLines = 1 << 5, dgRowLines = 1 << 6, dgTabs = 1 << 7,
    dgRowSelect = 1 << 8, dgAlwaysShowSelection = 1 << 9, dgConfirmDelete = 1 << 10,
    dgCancelOnExit = 1 << 11, dgMultiSelect = 1 << 12, dgTitleClick = 1 << 13, dgTitleHotTrack = 1 << 14
};

// Delphi's TGridDrawState: how a cell is drawn.
enum TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4, gdRowSelected = 0x8 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)

// Delphi's TGridDrawingStyle: how the fixed cells (titles, indicator, corner) are drawn.
enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };

// The sort marker of a title: smUp ascending, smDown descending.
enum TSortMarker { smNone, smDown, smUp };

// The window message by which the grid tells its top-left cell changed (both parameters -1) and
// asks for the drawing area (WParam and LParam point to its width and height, which the handler
// may reduce; what it takes from the height stays free at the bottom).
enum : quint32 { WM_GRIDDRAWINFO = 0x0400 + 4118 };

class TDBGrid : public QTableView {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomDBGrid TCustomGrid TCustomControl TWinControl TControl")
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QFont TitleFont READ TitleFont WRITE SetTitleFont)
    Q_PROPERTY(int Align READ Align WRITE SetAlign)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int FixedColor READ FixedColor WRITE SetFixedColor)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int DrawingStyle READ DrawingStyle WRITE SetDrawingStyle)

public:
    explicit TDBGrid(QWidget* AParent = nullptr);
    ~TDBGrid() override;

    TDBGridColumns* Columns() const { return FColumns; }
    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* AValue);
    // The field of the current column (kept also while there are no records), or nullptr.
    db::TField* SelectedField() const;
    // Makes the column showing AValue current (nothing when no column shows it, or a fixed one).
    void SetSelectedField(db::TField* AValue);
    // The current column's position in Columns (kept also while there are no records), or -1.
    int SelectedIndex() const;
    void SetSelectedIndex(int AValue);
    // The column shown in model column ASection (its position in Columns), or nullptr.
    TColumn* ColumnOfSection(int ASection) const;

    int Options() const { return FOptions; }
    void SetOptions(int AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    QFont TitleFont() const;
    void SetTitleFont(const QFont& AValue);
    int Align() const { return GetAlign(this); }
    void SetAlign(int AValue) { vcl::SetAlign(this, TAlign(AValue)); }
    // The cells' background where a column sets none (clWindow).
    TColor Color() const { return FColor; }
    void SetColor(int AValue);
    // The background of the titles, the indicator and the fixed columns (clBtnFace).
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(int AValue);
    // The height of the data rows in pixels; set by the fonts while rows size automatically.
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int AValue);
    TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(int AValue);
    // The grid's popup menu: a right click anywhere on the grid opens it (nullptr: none).
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* AValue);

    // Whether a cell's editor is open; setting it opens the current cell's editor (when it may be
    // edited) or closes it, keeping what was typed.
    bool EditorMode() const { return state() == EditingState; }
    void SetEditorMode(bool AValue);

    // The rows selected with dgMultiSelect, in the order they were selected.
    TBookmarkList* SelectedRows() const { return FSelectedRows; }

    // --- grid coordinates ------------------------------------------------------------------
    // 1 with dgIndicator, else 0.
    int IndicatorOffset() const { return (FOptions & dgIndicator) ? 1 : 0; }
    // 1 with dgTitles, else 0.
    int TitleOffset() const { return (FOptions & dgTitles) ? 1 : 0; }
    // The grid columns: the indicator and every column, hidden ones included.
    int ColCount() const;
    // The grid rows: the title row and the records that fit in the window.
    int RowCount() const { return TitleOffset() + VisibleRowCount(); }
    // The current column (a grid column); setting it makes Columns[ACol - IndicatorOffset]
    // current.
    int Col() const;
    void SetCol(int AValue);
    // The current record's grid row (TitleOffset for the first record shown); -1 while it is not
    // in the window.
    int Row() const;
    // The grid row of the first record shown (TitleOffset); the model row it shows is TopRecord.
    int TopRow() const { return TitleOffset(); }
    // The model row (0-based record) shown first in the window, or -1 without records.
    int TopRecord() const;
    // The first scrolling column shown at the left, as a grid column.
    int LeftCol() const;
    // The records that fit in the window, the last one partly shown included.
    int VisibleRowCount() const;
    // The scrolling columns shown, the last one partly shown included.
    int VisibleColCount() const;
    // The width of grid column ACol (the indicator's 11 pixels, a hidden column 0) and the height
    // of grid row ARow (the titles' or the records').
    int ColWidths(int ACol) const;
    int RowHeights(int ARow) const;
    // Where grid cell (ACol, ARow) is drawn, in the grid's coordinates (the widget's, as its child
    // controls are placed); empty when the cell is not shown.
    QRect CellRect(int ACol, int ARow) const;
    // Where the rows may be drawn, in the grid's coordinates: below the titles, right of the
    // indicator, above the bottom strip and the scroll bar.
    QRect DrawingArea() const;
    // The strip at the bottom of the grid that rows never cover, in the grid's coordinates
    // (empty while nothing takes it).
    QRect BottomStrip() const;
    // The number of first columns that stay while the others scroll (fixed cells).
    int FixedColumns() const { return FFixedColumns; }

    // The model the grid shows.
    db::TDataSetModel* Model() const;
    // Lays the columns out again (order, visibility, widths, titles, row heights).
    void LayoutChanged();
    // The model row being drawn while a cell is drawn, else -1.
    int DrawingRow() const { return FDrawingRow; }

    std::function<void(TDBGrid& Sender, TColumn* Column)> OnTitleClick;
    std::function<void(TDBGrid& Sender)> OnDblClick;
    std::function<void(TDBGrid& Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(TDBGrid& Sender, QChar& Key)> OnKeyPress;
    std::function<void(TDBGrid& Sender)> OnColEnter;
    std::function<void(TDBGrid& Sender)> OnColExit;
    std::function<void(TDBGrid& Sender)> OnEnter;
    std::function<void(TDBGrid& Sender)> OnExit;
    // After the grid drew a data cell (AState: gdSelected, gdFocused, gdRowSelected).
    std::function<void(TDBGrid& Sender, QPainter& Canvas, const QRect& Rect, int DataCol, TColumn* Column,
                       TGridDrawState State)>
        OnDrawColumnCell;
    // The button of a cbsEllipsis column was pressed while its cell was edited.
    std::function<void(TDBGrid& Sender)> OnEditButtonClick;

protected:
    // --- steps the framework's grids take over ---------------------------------------------
    // A key went down (a Windows virtual-key code); clearing Key swallows it. Runs OnKeyDown.
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // The character Windows sends for a key (13 Enter, 9 Tab, 27 Escape); clearing it leaves the
    // grid's own handling of the character out. Runs OnKeyPress.
    virtual void KeyPress(QChar& Key);
    // A key the grid may take as its shortcut before KeyDown; true takes it (nothing else sees
    // it). Shortcuts of the form's actions and menus come first.
    virtual bool ShortCutKey(int AShortCut) { return false; }
    // Whether the cell of AField may be edited now (asked before every edit).
    virtual bool CanEditCell(db::TField* AField) { return true; }
    // Colours a data cell as it is drawn (the data set reads the cell's record): AFont (with its
    // Color) and Background come with the column's, or the highlight colours when AHighlight.
    virtual void GetCellParams(db::TField* AField, TFont* AFont, TColor& Background, bool AHighlight) {}
    // A title was clicked (ACol a grid column, AField its field or nullptr): sets the sort marker
    // when the titles are buttons, then runs OnTitleClick.
    virtual void DoTitleClick(int ACol, db::TField* AField);
    // The current column changed (ColExit for the one left, then ColEnter).
    virtual void ColEnter();
    virtual void ColExit();
    // The focus came to the grid, or went to a control outside it (not to the grid's own editor).
    virtual void DoEnter();
    virtual void DoExit();
    // The first row or the first scrolling column shown changed: sends WM_GRIDDRAWINFO (-1, -1).
    virtual void TopLeftChanged();
    // The data link became active (AValue) or inactive: another data set, or the one opened or
    // closed.
    virtual void LinkActive(bool AValue) {}
    // After a data cell was drawn: runs OnDrawColumnCell.
    virtual void DrawColumnCell(QPainter& ACanvas, const QRect& ARect, int ADataCol, TColumn* AColumn,
                                TGridDrawState AState);
    // The mouse went down or up on the corner cell (APos in the grid's coordinates); true ends
    // the event there.
    virtual bool CornerMouseDown(const QPoint& APos) { return false; }
    virtual bool CornerMouseUp(const QPoint& APos) { return false; }
    // Paints the corner cell over ARect (the corner's own coordinates); the base paints it as a
    // title cell.
    virtual void PaintCorner(QPainter& ACanvas, const QRect& ARect);
    // The corner cell, for a repaint.
    QWidget* CornerCell() const;

    // Draws the titles, the indicator, the corner and the fixed columns again.
    void RepaintFixedCells();
    // Whether the fixed cells are drawn by the desktop's theme.
    virtual bool UsesThemes() const { return FDrawingStyle == gdsThemed; }
    void SetFixedColumns(int AValue);

    // --- what the JVCL grid publishes ------------------------------------------------------
    bool FAutoSizeRows = true;
    bool FAutoAppend = true;
    bool FTitleButtons = false;
    bool FTitleButtonAllowMove = false;
    bool FBooleanEditor = true;
    QString FSortedField;
    TSortMarker FSortMarker = smNone;

    // Qt's side.
    using QTableView::edit;
    bool edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    bool viewportEvent(QEvent* AEvent) override;
    void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
    void scrollContentsBy(int ADx, int ADy) override;
    void updateGeometries() override;
    void changeEvent(QEvent* AEvent) override;
    bool focusNextPrevChild(bool ANext) override;

private:
    class Link;
    class GridModel;
    class CellDelegate;
    class TitleHeader;
    class IndicatorHeader;
    class Corner;
    class FixedView;
    friend class TColumn;
    friend class TColumnTitle;
    friend class TDBGridColumns;
    void DataSetChanged();
    int SelectedSection() const;
    void ApplyOptions();
    void ApplyRowHeight();
    bool RowSelected(int ARow) const;
    TGridDrawState CellState(const QModelIndex& AIndex) const;
    void CheckTopLeft();
    void FocusMoved(QWidget* AOld, QWidget* ANow);
    void LayoutFixedView(const QRect& AViewport);
    void SectionMovedByUser(int ALogical, int AOldVisual, int ANewVisual);
    void MultiSelectClick(Qt::KeyboardModifiers AModifiers);
    bool GridKey(int AKey, Qt::KeyboardModifiers AShift);
    void MoveRows(int ADistance, Qt::KeyboardModifiers AShift);
    bool CanModifyData() const;
    bool ToggleBoolean(const QModelIndex& AIndex);
    void DrawCell(QPainter& APainter, const QRect& ARect, const QModelIndex& AIndex, const QPalette& APalette);
    void DrawTitle(QPainter& APainter, const QRect& ARect, int ASection, bool AHot);
    void DrawFixedBackground(QPainter& APainter, const QRect& ARect, TColor AColor, bool APressed, bool AHot = false);

    TDBGridColumns* FColumns;
    GridModel* FModel;
    std::unique_ptr<Link> FLink;
    TBookmarkList* FSelectedRows;
    FixedView* FFixedView = nullptr;
    Corner* FCorner = nullptr;
    TFont* FCellFont;
    int FOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                   dgTabs | dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack;
    bool FReadOnly = false;
    bool FLayingOut = false;
    bool FInGeometry = false;
    TColor FColor = clWindow;
    TColor FFixedColor = clBtnFace;
    int FDefaultRowHeight = 0;
    TGridDrawingStyle FDrawingStyle = gdsThemed;
    int FFixedColumns = 0;
    int FStripHeight = 0;
    int FDrawingRow = -1;
    int FLastLeftCol = -1;
    int FLastTopRecord = -1;
    int FLastAreaHeight = -1;
    int FSelectionAnchor = -1;
    int FSelectedSection = -1;
    bool FFocusInside = false;
};

}  // namespace vt::vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::vcl::TGridDrawState)
