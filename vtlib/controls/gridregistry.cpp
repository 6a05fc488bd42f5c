// The framework's data grid and its companions in the class registry.

#include "platform/db/datasource.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/timer.h"
#include "vtlib/controls/detailgrids.h"
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"
#include "vtlib/controls/vt_summaryfootercollection.h"
#include "vtlib/controls/vtdbgridsorter.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtdgcheckbox.h"
#include "vtlib/controls/vtdgcombobox.h"
#include "vtlib/controls/vtdgdateedit.h"
#include "vtlib/controls/vtdgtimeedit.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/controls/vtsummaryfooter.h"

// Registers the grid's enums and set type, then the grid class with its events and methods, and
// then its in-cell editors, popup, footers, sorter and detail-grid collections.
// controls_gridexport adds further methods to the same grid class.
VT_RTTI_REGISTRATION(controls_grid)
{
    using namespace vt;
    // The enums and the set come before the classes whose Retype calls name them.
    rtti::Enum<TVtGridPopupMenuType>(r, "TVtGridPopupMenuType", {"gptFullMenu", "gptExcel"});
    rtti::Enum<TVtOption>(r, "TVtOption", {"Export_Graphics"});
    // TVtOptions is registered as a set whose element type is found by the name TVtOption, given
    // just above.
    rtti::SetOf<TVtOptions>(r, "TVtOptions", "TVtOption");
    rtti::Enum<TMathType>(r, "TMathType", {"mtnone", "mttoplami", "mtortlamasi", "mtsayisi", "mtmax", "mtmin"});
    rtti::Enum<TVTDBGridDGType>(r, "TVTDBGridDGType", {"dgtDetail", "dgtSubTotal", "dgtHeader"});

    // Retype ties Vt_PopupMenuType and Vt_Options to the enum and set types registered above. Both
    // events are TNotifyEvent with a single Sender parameter.
    rtti::Class<TVTRXDBGrid>(r, "TVTRXDBGrid", "VTRXDBGrid")
        .Retype("Vt_PopupMenuType", "TVtGridPopupMenuType")
        .Retype("Vt_Options", "TVtOptions")
        .Event("OnCustomize", &TVTRXDBGrid::OnCustomize, "TNotifyEvent", "Sender")
        .Event("OnCustomizePanel", &TVTRXDBGrid::OnCustomizePanel, "TNotifyEvent", "Sender")
        .Method("Load", &TVTRXDBGrid::Load, "FileName")
        .Method("Save", &TVTRXDBGrid::Save, "FileName")
        .Method("LoadMD5", &TVTRXDBGrid::LoadMD5)
        .Method("GetColumnsMD5", &TVTRXDBGrid::GetColumnsMD5)
        .Method("GetIniFileNameUser", &TVTRXDBGrid::GetIniFileNameUser)
        .Method("GetIniFileNameOrj", &TVTRXDBGrid::GetIniFileNameOrj)
        .Method("RaporGridSakla2", &TVTRXDBGrid::RaporGridSakla2)
        .Method("RaporGridSakla", &TVTRXDBGrid::RaporGridSakla)
        .Method("GetIsCustomTabOrder", &TVTRXDBGrid::GetIsCustomTabOrder)
        .Method("GetSelectedFilterCode", &TVTRXDBGrid::GetSelectedFilterCode, "FilterGroup")
        .Method("SetSelectedFilterCode", &TVTRXDBGrid::SetSelectedFilterCode)
        .Method("GetUserColVisible", &TVTRXDBGrid::GetUserColVisible, "aFieldName")
        .Method("DGCheckBox", &TVTRXDBGrid::DGCheckBox)
        .Method("GetTimerDrawCell", &TVTRXDBGrid::GetTimerDrawCell)
        .Method("DrawCellIsBlink", &TVTRXDBGrid::DrawCellIsBlink)
        .Method("ExecuteFindDialog", &TVTRXDBGrid::ExecuteFindDialog)
        .Method("GetSummaryFooterCalcEdit", &TVTRXDBGrid::GetSummaryFooterCalcEdit, "AFieldName")
        .Method("GetSummaryFooterValue", &TVTRXDBGrid::GetSummaryFooterValue, "AFieldName")
        .Method("GetCalcEdit", &TVTRXDBGrid::GetCalcEdit, "AFieldName");
    // The four in-cell editors are registered with no members added here.
    rtti::Class<TVtDGDateEdit>(r, "TVtDGDateEdit", "VTRXDBGrid");
    rtti::Class<TVtDGTimeEdit>(r, "TVtDGTimeEdit", "VTRXDBGrid");
    rtti::Class<TVtDGCheckBox>(r, "TVtDGCheckBox", "VTRXDBGrid");
    rtti::Class<TVtDGComboBox>(r, "TVtDGComboBox", "VTRXDBGrid");
    // OnExceleAktar has its own event type, with Sender, Grid and ExcelSifreStr as parameters.
    // Only SetComponent's AVtGenel is marked as taking nil.
    rtti::Class<TVtRxDBGridPopup>(r, "TVtRxDBGridPopup", "VTRXDBGrid")
        .Event("OnShowPopup", &TVtRxDBGridPopup::OnShowPopup, "TNotifyEvent", "Sender")
        .Event("OnExceleAktar", &TVtRxDBGridPopup::OnExceleAktar, "TGridPopupOnExceleAktar", "Sender, Grid, ExcelSifreStr")
        .Property("PopupMenu", &TVtRxDBGridPopup::PopupMenu).Public()
        .Field("ExcelSifreStr", &TVtRxDBGridPopup::ExcelSifreStr)
        .Method("SetComponent", &TVtRxDBGridPopup::SetComponent, "AVtGenel").AcceptsNil("AVtGenel");
    // ColVisibleFormAc is the only member registered for this form, and the form is not in the
    // RegisterClass list below.
    rtti::Class<TK_VtRxDBGridGenelBaseF>(r, "TK_VtRxDBGridGenelBaseF", "K_VtRxDBGridGenelU")
        .Method("ColVisibleFormAc", &TK_VtRxDBGridGenelBaseF::ColVisibleFormAc, "VtRxDbGrid, ColWidths, RowHeights");
    rtti::Class<TVtSummaryFooter>(r, "TVtSummaryFooter", "VTRXDBGrid")
        .Method("Calc", &TVtSummaryFooter::Calc)
        .Method("SetPositionRefresh", &TVtSummaryFooter::SetPositionRefresh)
        .Method("CloseDataSet", &TVtSummaryFooter::CloseDataSet);
    // MathType uses the TMathType registered above, and Field may be set to nil.
    rtti::Class<TVtFooterCalcEdit>(r, "TVtFooterCalcEdit", "VTRXDBGrid")
        .Retype("MathType", "TMathType")
        .Property("Field", &TVtFooterCalcEdit::Field, &TVtFooterCalcEdit::SetField).AcceptsNil();
    // Count is registered with a getter alone, so it is read-only. Items takes an index, and
    // Insert places a new item at one.
    rtti::Class<TDetailGrids>(r, "TDetailGrids", "VTRXDBGrid")
        .Property("Count", &TDetailGrids::Count).Public()
        .Method("Items", &TDetailGrids::Items, "Index")
        .Method("Add", &TDetailGrids::Add)
        .Method("Insert", &TDetailGrids::Insert, "Index")
        .Method("Clear", &TDetailGrids::Clear);
    // GridType uses TVTDBGridDGType. Grid has both a getter and a setter, with no AcceptsNil.
    rtti::Class<TDetailGrid>(r, "TDetailGrid", "VTRXDBGrid")
        .Retype("GridType", "TVTDBGridDGType")
        .Property("Grid", &TDetailGrid::Grid, &TDetailGrid::SetGrid)
        .Method("DisplayName", &TDetailGrid::DisplayName);
    rtti::Class<TVtDBGridSorter>(r, "TVtDBGridSorter", "VTRXDBGrid");
    // Has the same collection shape as TDetailGrids, with no Clear, plus the lookups DoesNameExist
    // and FindItem by name.
    rtti::Class<TVt_SummaryFooterCollection>(r, "TVt_SummaryFooterCollection", "VTRXDBGrid")
        .Property("Count", &TVt_SummaryFooterCollection::Count).Public()
        .Method("Items", &TVt_SummaryFooterCollection::Items, "Index")
        .Method("Add", &TVt_SummaryFooterCollection::Add)
        .Method("Insert", &TVt_SummaryFooterCollection::Insert, "Index")
        .Method("DoesNameExist", &TVt_SummaryFooterCollection::DoesNameExist, "Name")
        .Method("FindItem", &TVt_SummaryFooterCollection::FindItem, "AItemName");
    // Footer items share the TMathType retyping used for TVtFooterCalcEdit.
    rtti::Class<TVt_SummaryFooterCollectionItem>(r, "TVt_SummaryFooterCollectionItem", "VTRXDBGrid")
        .Retype("MathType", "TMathType")
        .Method("DisplayName", &TVt_SummaryFooterCollectionItem::DisplayName);
    // Only these eight classes go through RegisterClass. TK_VtRxDBGridGenelBaseF, the sorter, the
    // two collections and their item classes are registered above but left out here.
    for (const char* name : {"TVTRXDBGrid", "TVtDGDateEdit", "TVtDGTimeEdit", "TVtDGCheckBox", "TVtDGComboBox",
                             "TVtRxDBGridPopup", "TVtSummaryFooter", "TVtFooterCalcEdit"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
