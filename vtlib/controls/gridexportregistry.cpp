// The data grid's exports and its dialogs (print columns, customisation, full-screen view, tab order,
// find) in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/rtti/classregistry.h"
#include "vtlib/controls/customizeform.h"
#include "vtlib/controls/k_vtrxdbgridtamekranf.h"
#include "vtlib/controls/vt_secciktif.h"
#include "vtlib/controls/vtdg_finddialogf.h"
#include "vtlib/controls/vtdg_taborderf.h"
#include "vtlib/controls/vtrxdbgrid.h"

// Registers, under the name controls_gridexport, extra grid methods and five form classes. Each
// form class is given its grid property and some of its fields.
VT_RTTI_REGISTRATION(controls_gridexport)
{
    using namespace vt;
    // Extend adds these methods to the grid class that controls_grid registers. Each string lists
    // the parameter names of its method, in order.
    rtti::Extend<TVTRXDBGrid>(r)
        .Method("ExcelAktar", &TVTRXDBGrid::ExcelAktar, "DosyaAdi, MMSize, DosyaDurum, ExcelSifreStr")
        .Method("ExportToXML", &TVTRXDBGrid::ExportToXML, "DosyaAdi")
        .Method("HTMLAktar", &TVTRXDBGrid::HTMLAktar, "DosyaAdi")
        .Method("MailHTMLAktar", &TVTRXDBGrid::MailHTMLAktar)
        .Method("Customize", &TVTRXDBGrid::Customize)
        .Method("SeciliCikti", &TVTRXDBGrid::SeciliCikti)
        .Method("ExecuteTabOrderDialog", &TVTRXDBGrid::ExecuteTabOrderDialog);
    // Grid and VtGenel go through lambdas because the form keeps them as a guarded pointer and a
    // component holder. AcceptsNil lets nil be assigned, and Public exposes the properties.
    rtti::Class<TVt_SecCiktiF>(r, "TVt_SecCiktiF", "Vt_SecCiktiU")
        .Property("Grid", [](TVt_SecCiktiF& f) { return f.Grid.data(); },
                  [](TVt_SecCiktiF& f, TVTRXDBGrid* v) { f.Grid = v; }).AcceptsNil().Public()
        .Property("VtGenel", [](TVt_SecCiktiF& f) { return f.VtGenel.Component(); },
                  [](TVt_SecCiktiF& f, QObject* v) { f.VtGenel.SetComponent(v); }).AcceptsNil().Public();
    // FieldNameList is registered with a getter alone, so it is read-only here. MovingIndex is
    // exposed as a plain field.
    rtti::Class<TCustomizeForm>(r, "TCustomizeForm", "DBGCustomize")
        .Property("Grid", [](TCustomizeForm& f) { return f.Grid.data(); },
                  [](TCustomizeForm& f, TVTRXDBGrid* v) { f.Grid = v; }).AcceptsNil().Public()
        .Property("VtGenel", [](TCustomizeForm& f) { return f.VtGenel.Component(); },
                  [](TCustomizeForm& f, QObject* v) { f.VtGenel.SetComponent(v); }).AcceptsNil().Public()
        .Property("FieldNameList", &TCustomizeForm::FieldNameList).Public()
        .Field("MovingIndex", &TCustomizeForm::MovingIndex);
    // AcceptsNil names aVtGenel only, so of SetGrid's two arguments only that one is marked as
    // taking nil.
    rtti::Class<TK_VtRXDBGridTamEkranF>(r, "TK_VtRXDBGridTamEkranF", "K_VtRXDBGridTamEkranU")
        .Method("SetGrid", &TK_VtRXDBGridTamEkranF::SetGrid, "aGrid, aVtGenel").AcceptsNil("aVtGenel")
        .Property("FontSize", &TK_VtRXDBGridTamEkranF::FontSize, &TK_VtRXDBGridTamEkranF::SetFontSize).Public();
    rtti::Class<TVTDG_TabOrderF>(r, "TVTDG_TabOrderF", "VTDG_TabOrderU")
        .Property("DBGrid", [](TVTDG_TabOrderF& f) { return f.DBGrid.data(); },
                  [](TVTDG_TabOrderF& f, TVTRXDBGrid* v) { f.DBGrid = v; }).AcceptsNil().Public();
    // DBGrid goes through the form's own getter and setter, and the four search-state fields are
    // exposed directly.
    rtti::Class<TVTDG_FindDialogF>(r, "TVTDG_FindDialogF", "VTDG_FindDialogU")
        .Property("DBGrid", &TVTDG_FindDialogF::DBGrid, &TVTDG_FindDialogF::SetDBGrid).AcceptsNil().Public()
        .Field("FindFirst", &TVTDG_FindDialogF::FindFirst)
        .Field("Finding", &TVTDG_FindDialogF::Finding)
        .Field("IsStop", &TVTDG_FindDialogF::IsStop)
        .Field("LastFoundIndex", &TVTDG_FindDialogF::LastFoundIndex);
    // Each class is found by the name given to rtti::Class above, so this loop has to follow those
    // calls and the names have to match.
    for (const char* name :
         {"TVt_SecCiktiF", "TCustomizeForm", "TK_VtRXDBGridTamEkranF", "TVTDG_TabOrderF", "TVTDG_FindDialogF"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
