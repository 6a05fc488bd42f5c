// The grid tools form and its rights in the class registry.

#include "platform/rtti/classbuilder.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/vtrapor/k_vtrxdbgridgenelf.h"

// Registers TGridYetki and the tools form with the class registry under the unit name
// "K_VtRxDBGridGenelU", so that code which looks classes up by name can reach their fields,
// properties and methods.
VT_RTTI_REGISTRATION(vtrapor_gridtools)
{
    using namespace vt;
    using F = TK_VtRxDBGridGenelF;
    // SeciliCikti is the only field of TGridYetki registered here.
    rtti::Class<TGridYetki>(r, "TGridYetki", "K_VtRxDBGridGenelU").Field("SeciliCikti", &TGridYetki::SeciliCikti);
    // TempGrid and GccVtRxDbGrid are read through data() and written by assignment, so the
    // registry sees plain grid pointers. AcceptsNil lets these properties be set to nil. Methods
    // that take arguments are registered with their parameter names, and only the Sender
    // parameters are marked as accepting nil.
    rtti::Class<F>(r, "TK_VtRxDBGridGenelF", "K_VtRxDBGridGenelU")
        .Field("GridYetki", &F::GridYetki)
        .Property("TempGrid", [](F& f) { return f.TempGrid.data(); }, [](F& f, TVTRXDBGrid* v) { f.TempGrid = v; }).AcceptsNil()
        .Public()
        .Field("CookluSecim", &F::CookluSecim)
        .Field("MovingIndex", &F::MovingIndex)
        .Property("GccVtRxDbGrid", [](F& f) { return f.GccVtRxDbGrid.data(); },
                  [](F& f, TVTRXDBGrid* v) { f.GccVtRxDbGrid = v; }).AcceptsNil()
        .Public()
        .Property("VtGenel", &F::VtGenel).Public()
        .Property("VtRxDBGridPopup", &F::VtRxDBGridPopup).Public()
        .Method("GetVtRxDbGrid", &F::GetVtRxDbGrid)
        .Method("PopupGridPopup", &F::PopupGridPopup)
        .Method("TabloYerleiminiKaydet1Click", &F::TabloYerleiminiKaydet1Click)
        .Method("KayitliTabloYerlesiminiYukle1Click", &F::KayitliTabloYerlesiminiYukle1Click)
        .Method("OrjinalTabloYerleiminiYukle1Click", &F::OrjinalTabloYerleiminiYukle1Click)
        .Method("CokluSecim1Click", &F::CokluSecim1Click)
        .Method("Ozelletir1Click", &F::Ozelletir1Click)
        .Method("TabCustomize1Click", &F::TabCustomize1Click)
        .Method("SeciliCikti1Click", &F::SeciliCikti1Click)
        .Method("TamEkran1Click", &F::TamEkran1Click)
        .Method("AltToplamClick", &F::AltToplamClick)
        .Method("AlanAl1Click", &F::AlanAl1Click)
        .Method("CheckListBoxColClickCheck", &F::CheckListBoxColClickCheck)
        .Method("TimerMOVETimer", &F::TimerMOVETimer)
        .Method("ExceleAktar1Click", &F::ExceleAktar1Click, "Sender").AcceptsNil("Sender")
        .Method("HTMLyeAktar1Click", &F::HTMLyeAktar1Click)
        .Method("XMLAktar1Click", &F::XMLAktar1Click)
        .Method("DetayliAktarClick", &F::DetayliAktarClick, "Sender").AcceptsNil("Sender")
        .Method("ExportGridToExcel", &F::ExportGridToExcel, "aGrid, detailExport")
        .Method("ExceldenAktar1Click", &F::ExceldenAktar1Click)
        .Method("ExcelImport", &F::ExcelImport, "AGrid")
        .Method("sBitBtnAS6Click", &F::sBitBtnAS6Click)
        .Method("RadioGroupExcelTypeClick", &F::RadioGroupExcelTypeClick);
    // The class is looked up by the name just described and then registered, so the lookup name
    // must match the one given to rtti::Class above.
    rtti::RegisterClass(rtti::FindRttiClass(QStringLiteral("TK_VtRxDBGridGenelF")));
}
