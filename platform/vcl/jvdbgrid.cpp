#include "platform/vcl/jvdbgrid.h"

#include <QHeaderView>

namespace vt::vcl {

TJvDBGrid::TJvDBGrid(QWidget* AParent) : TDBGrid(AParent) {}

void TJvDBGrid::SetFixedCols(int AValue)
{
    SetFixedColumns(AValue);
}

void TJvDBGrid::SetAutoSizeRows(bool AValue)
{
    FAutoSizeRows = AValue;
    LayoutChanged();
}

void TJvDBGrid::SetTitleButtons(bool AValue)
{
    FTitleButtons = AValue;
    SetOptions(Options());  // whether titles may move
}

void TJvDBGrid::SetTitleButtonAllowMove(bool AValue)
{
    FTitleButtonAllowMove = AValue;
    SetOptions(Options());
}

void TJvDBGrid::SetSortedField(const QString& AValue)
{
    FSortedField = AValue;
    RepaintFixedCells();
}

void TJvDBGrid::SetSortMarker(int AValue)
{
    FSortMarker = TSortMarker(std::clamp(AValue, int(smNone), int(smUp)));
    RepaintFixedCells();
}

void TJvDBGrid::SetUseXPThemes(bool AValue)
{
    FUseXPThemes = AValue;
    RepaintFixedCells();
}

void TJvDBGrid::SetBooleanEditor(bool AValue)
{
    FBooleanEditor = AValue;
    viewport()->update();
}

bool TJvDBGrid::CanEditCell(db::TField* AField)
{
    bool allow = TDBGrid::CanEditCell(AField);
    if (OnCanEditCell)
        OnCanEditCell(*this, AField, allow);
    return allow;
}

void TJvDBGrid::GetCellParams(db::TField* AField, TFont* AFont, TColor& Background, bool AHighlight)
{
    if (OnGetCellParams)
        OnGetCellParams(this, AField, AFont, Background, AHighlight);
}

void TJvDBGrid::DoTitleClick(int ACol, db::TField* AField)
{
    TDBGrid::DoTitleClick(ACol, AField);
    if (OnTitleBtnClick && FTitleButtons)
        OnTitleBtnClick(this, ACol, AField);
}

}  // namespace vt::vcl
