// The data grids in the class registry: the class library's TDBGrid with its columns and the
// JVCL grid over it. Their capitalised Q_PROPERTYs come from their meta objects.

#include "platform/db/datasource.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/font.h"
#include "platform/vcl/jvdbgrid.h"
#include "platform/vcl/popupmenu.h"

VT_RTTI_REGISTRATION(vcl_grid)
{
    using namespace vt;
    using namespace vt::vcl;
    // TGridDrawingStyle is the name DrawingStyle is retyped to below, and TSortMarker the one for
    // the JVCL grid's SortMarker.
    rtti::Enum<TDBGridColumnsState>(r, "TDBGridColumnsState", {"csDefault", "csCustomized"});
    rtti::Enum<TColumnButtonStyle>(r, "TColumnButtonStyle", {"cbsAuto", "cbsEllipsis", "cbsNone"});
    rtti::Enum<TGridDrawingStyle>(r, "TGridDrawingStyle", {"gdsClassic", "gdsThemed", "gdsGradient"});
    rtti::Enum<TSortMarker>(r, "TSortMarker", {"smNone", "smDown", "smUp"});
    // Unlike the four enumerations above, which name a C++ enum as template argument,
    // TDBGridOption is registered straight on r with nullptr and 15 names given as strings.
    r.Enumeration(nullptr, QStringLiteral("TDBGridOption"),
                  {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize", "dgColLines",
                   "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete",
                   "dgCancelOnExit", "dgMultiSelect", "dgTitleClick", "dgTitleHotTrack"});
    // The set is tied to its enumeration only by the name string, so the two must match; the
    // grid's Options property is retyped to TDBGridOptions below.
    r.Set(nullptr, QStringLiteral("TDBGridOptions"), QStringLiteral("TDBGridOption"));

    // Row, LeftCol, TopRow, ColCount, RowCount, VisibleRowCount, VisibleColCount, Columns and
    // SelectedRows come with a getter only; Col, SelectedIndex, SelectedField, EditorMode,
    // DataSource and PopupMenu also get a setter. DataSource, SelectedField and PopupMenu are
    // marked AcceptsNil. ColWidths and RowHeights are methods taking an Index argument. Each event
    // gives its event type name and its parameter list as text, such as "Sender, Key: Word, Shift:
    // TShiftState" for OnKeyDown.
    rtti::Class<TDBGrid>(r, "TDBGrid", "DBGrids")
        .Retype("Align", "TAlign")
        .Retype("Options", "TDBGridOptions")
        .Retype("Color", "TColor")
        .Retype("FixedColor", "TColor")
        .Retype("DrawingStyle", "TGridDrawingStyle")
        .Property("Columns", &TDBGrid::Columns)
        .Property("DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource).AcceptsNil()
        .Property("SelectedField", &TDBGrid::SelectedField, &TDBGrid::SetSelectedField).AcceptsNil().Public()
        .Property("SelectedIndex", &TDBGrid::SelectedIndex, &TDBGrid::SetSelectedIndex).Public()
        .Property("Col", &TDBGrid::Col, &TDBGrid::SetCol).Public()
        .Property("Row", &TDBGrid::Row).Public()
        .Property("LeftCol", &TDBGrid::LeftCol).Public()
        .Property("TopRow", &TDBGrid::TopRow).Public()
        .Property("ColCount", &TDBGrid::ColCount).Public()
        .Property("RowCount", &TDBGrid::RowCount).Public()
        .Property("VisibleRowCount", &TDBGrid::VisibleRowCount).Public()
        .Property("VisibleColCount", &TDBGrid::VisibleColCount).Public()
        .Property("PopupMenu", &TDBGrid::PopupMenu, &TDBGrid::SetPopupMenu).AcceptsNil()
        .Property("SelectedRows", &TDBGrid::SelectedRows).Public()
        .Property("EditorMode", &TDBGrid::EditorMode, &TDBGrid::SetEditorMode).Public()
        .Method("ColWidths", &TDBGrid::ColWidths, "Index")
        .Method("RowHeights", &TDBGrid::RowHeights, "Index")
        .Event("OnTitleClick", &TDBGrid::OnTitleClick, "TDBGridClickEvent", "Sender, Column")
        .Event("OnDblClick", &TDBGrid::OnDblClick, "TNotifyEvent", "Sender")
        .Event("OnKeyDown", &TDBGrid::OnKeyDown, "TKeyEvent", "Sender, Key: Word, Shift: TShiftState")
        .Event("OnKeyPress", &TDBGrid::OnKeyPress, "TKeyPressEvent", "Sender, Key")
        .Event("OnColEnter", &TDBGrid::OnColEnter, "TNotifyEvent", "Sender")
        .Event("OnColExit", &TDBGrid::OnColExit, "TNotifyEvent", "Sender")
        .Event("OnEnter", &TDBGrid::OnEnter, "TNotifyEvent", "Sender")
        .Event("OnExit", &TDBGrid::OnExit, "TNotifyEvent", "Sender")
        .Event("OnEditButtonClick", &TDBGrid::OnEditButtonClick, "TNotifyEvent", "Sender");
    // SortMarker is retyped to the TSortMarker registered above, and the three grid events give
    // their parameter lists as text, the same way as TDBGrid's.
    rtti::Class<TJvDBGrid>(r, "TJvDBGrid", "JvDBGrid")
        .Retype("SortMarker", "TSortMarker")
        .Event("OnGetCellParams", &TJvDBGrid::OnGetCellParams, "TGetCellParamsEvent",
               "Sender, Field, AFont, Background: TColor, Highlight")
        .Event("OnCanEditCell", &TJvDBGrid::OnCanEditCell, "TJvDBCanEditCellEvent", "Grid, Field, AllowEdit")
        .Event("OnTitleBtnClick", &TJvDBGrid::OnTitleBtnClick, "TTitleClickEvent", "Sender, ACol, Field");
    // TBookmarkList names TObject as its parent; of its two public properties only
    // CurrentRowSelected has a setter, and Items and IndexOf take their argument by the name
    // given.
    rtti::Class<TBookmarkList>(r, "TBookmarkList", "DBGrids")
        .Parent("TObject")
        .Property("Count", &TBookmarkList::Count).Public()
        .Property("CurrentRowSelected", &TBookmarkList::CurrentRowSelected, &TBookmarkList::SetCurrentRowSelected).Public()
        .Method("Items", &TBookmarkList::Items, "Index")
        .Method("IndexOf", &TBookmarkList::IndexOf, "Item")
        .Method("Clear", &TBookmarkList::Clear)
        .Method("Delete", &TBookmarkList::Delete)
        .Method("Refresh", &TBookmarkList::Refresh);
    // Assign is wrapped in a lambda that takes Source as a pointer and copies only when it is
    // non-null, so assigning nil leaves the columns unchanged, unlike TGraphic::Assign, which
    // empties. BeginUpdate and EndUpdate are registered as two separate methods.
    rtti::Class<TDBGridColumns>(r, "TDBGridColumns", "DBGrids")
        .Property("Count", &TDBGridColumns::Count).Public()
        .Property("State", &TDBGridColumns::State).Public()
        .Method("Add", &TDBGridColumns::Add)
        .Method("Items", &TDBGridColumns::Items, "Index")
        .Method("Clear", &TDBGridColumns::Clear)
        .Method("Delete", &TDBGridColumns::Delete, "Index")
        .Method("RebuildColumns", &TDBGridColumns::RebuildColumns)
        .Method("Assign", [](TDBGridColumns& c, TDBGridColumns* source) { if (source) c.Assign(*source); }, "Source")
        .Method("BeginUpdate", &TDBGridColumns::BeginUpdate)
        .Method("EndUpdate", &TDBGridColumns::EndUpdate);
    // Assign follows the same nil-ignoring lambda as the column collection; Field and Grid are
    // read through getters only, while Index also has a setter.
    rtti::Class<TColumn>(r, "TColumn", "DBGrids")
        .Retype("FontColor", "TColor")
        .Retype("Color", "TColor")
        .Retype("Alignment", "TAlignment")
        .Retype("ButtonStyle", "TColumnButtonStyle")
        .Property("Field", &TColumn::Field).Public()
        .Property("Grid", &TColumn::Grid).Public()
        .Property("Index", &TColumn::Index, &TColumn::SetIndex).Public()
        .Method("Assign", [](TColumn& c, TColumn* source) { if (source) c.Assign(*source); }, "Source");
    // The column title adds only the two retypes, FontColor and Color to TColor.
    rtti::Class<TColumnTitle>(r, "TColumnTitle", "DBGrids")
        .Retype("FontColor", "TColor")
        .Retype("Color", "TColor");
    // Only the two grids are passed to RegisterClass; the bookmark list, the column collection,
    // the column and the title are registered above but not passed here.
    for (const char* name : {"TDBGrid", "TJvDBGrid"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
