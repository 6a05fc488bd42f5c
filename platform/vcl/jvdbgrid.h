#pragma once
// The JVCL data grid over TDBGrid: fixed columns, the row height with automatic sizing, titles as
// buttons with the sort marker (SortedField shows the marker; sorting is left to whoever handles
// the click), movable title buttons, appending on Down at the last record, a check box for
// Boolean fields, and the events that colour a cell and allow its edit.

#include "platform/vcl/dbgrid.h"

namespace vt::vcl {

class TJvDBGrid;

// Colours a cell being drawn: AFont (with Color) and Background may be changed; Highlight tells
// the cell is drawn selected. The data set reads the cell's record meanwhile.
using TGetCellParamsEvent =
    std::function<void(QObject* Sender, db::TField* Field, TFont* AFont, TColor& Background, bool Highlight)>;
// Whether the cell of Field may be edited (AllowEdit comes true).
using TJvDBCanEditCellEvent = std::function<void(TJvDBGrid& Grid, db::TField* Field, bool& AllowEdit)>;
// A title button was clicked: ACol the grid column, Field its field (or nullptr).
using TTitleClickEvent = std::function<void(QObject* Sender, int ACol, db::TField* Field)>;

class TJvDBGrid : public TDBGrid {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TJvExDBGrid TDBGrid")
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int RowsHeight READ RowsHeight WRITE SetRowsHeight)
    Q_PROPERTY(bool AutoSizeRows READ AutoSizeRows WRITE SetAutoSizeRows)
    Q_PROPERTY(bool AutoAppend READ AutoAppend WRITE SetAutoAppend)
    Q_PROPERTY(bool TitleButtons READ TitleButtons WRITE SetTitleButtons)
    Q_PROPERTY(bool TitleButtonAllowMove READ TitleButtonAllowMove WRITE SetTitleButtonAllowMove)
    Q_PROPERTY(QString SortedField READ SortedField WRITE SetSortedField)
    Q_PROPERTY(int SortMarker READ SortMarker WRITE SetSortMarker)
    Q_PROPERTY(bool UseXPThemes READ UseXPThemes WRITE SetUseXPThemes)
    Q_PROPERTY(bool BooleanEditor READ BooleanEditor WRITE SetBooleanEditor)

public:
    explicit TJvDBGrid(QWidget* AParent = nullptr);

    // The number of first columns that stay while the others scroll (the indicator not counted).
    int FixedCols() const { return FixedColumns(); }
    virtual void SetFixedCols(int AValue);
    // The data rows' height (DefaultRowHeight); with AutoSizeRows the fonts set it again at the
    // next layout.
    int RowsHeight() const { return DefaultRowHeight(); }
    void SetRowsHeight(int AValue) { SetDefaultRowHeight(AValue); }
    bool AutoSizeRows() const { return FAutoSizeRows; }
    void SetAutoSizeRows(bool AValue);
    // Down on the last record appends one (when the grid may edit).
    bool AutoAppend() const { return FAutoAppend; }
    void SetAutoAppend(bool AValue) { FAutoAppend = AValue; }
    // Titles act as buttons: a click marks its column sorted (ascending, then the other way).
    bool TitleButtons() const { return FTitleButtons; }
    void SetTitleButtons(bool AValue);
    // Title buttons may still be dragged to move their columns.
    bool TitleButtonAllowMove() const { return FTitleButtonAllowMove; }
    void SetTitleButtonAllowMove(bool AValue);
    // The field whose title shows the sort marker, and the marker.
    QString SortedField() const { return FSortedField; }
    void SetSortedField(const QString& AValue);
    TSortMarker SortMarker() const { return FSortMarker; }
    void SetSortMarker(int AValue);
    // The fixed cells follow the desktop's theme (with the themed drawing style).
    bool UseXPThemes() const { return FUseXPThemes; }
    void SetUseXPThemes(bool AValue);
    // Boolean fields show a check box that a click or Space flips.
    bool BooleanEditor() const { return FBooleanEditor; }
    void SetBooleanEditor(bool AValue);

    TGetCellParamsEvent OnGetCellParams;
    TJvDBCanEditCellEvent OnCanEditCell;
    TTitleClickEvent OnTitleBtnClick;

protected:
    bool CanEditCell(db::TField* AField) override;
    void GetCellParams(db::TField* AField, TFont* AFont, TColor& Background, bool AHighlight) override;
    void DoTitleClick(int ACol, db::TField* AField) override;
    bool UsesThemes() const override { return FUseXPThemes && DrawingStyle() == gdsThemed; }

private:
    bool FUseXPThemes = true;
};

}  // namespace vt::vcl
