// The data grid's exports and its print-column and customisation dialogs in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/rtti/classregistry.h"
#include "vtlib/controls/customizeform.h"
#include "vtlib/controls/vt_secciktif.h"
#include "vtlib/controls/vtrxdbgrid.h"

VT_RTTI_REGISTRATION(controls_gridexport)
{
    using namespace vt;
    rtti::Extend<TVTRXDBGrid>(r)
        .Method("ExcelAktar", &TVTRXDBGrid::ExcelAktar, "DosyaAdi, MMSize, DosyaDurum, ExcelSifreStr")
        .Method("ExportToXML", &TVTRXDBGrid::ExportToXML, "DosyaAdi")
        .Method("HTMLAktar", &TVTRXDBGrid::HTMLAktar, "DosyaAdi")
        .Method("MailHTMLAktar", &TVTRXDBGrid::MailHTMLAktar)
        .Method("Customize", &TVTRXDBGrid::Customize)
        .Method("SeciliCikti", &TVTRXDBGrid::SeciliCikti);
    rtti::Class<TVt_SecCiktiF>(r, "TVt_SecCiktiF", "Vt_SecCiktiU")
        .Property("Grid", [](TVt_SecCiktiF& f) { return f.Grid.data(); },
                  [](TVt_SecCiktiF& f, TVTRXDBGrid* v) { f.Grid = v; }).Public()
        .Property("VtGenel", [](TVt_SecCiktiF& f) { return f.VtGenel.Component(); },
                  [](TVt_SecCiktiF& f, QObject* v) { f.VtGenel.SetComponent(v); }).Public();
    rtti::Class<TCustomizeForm>(r, "TCustomizeForm", "DBGCustomize")
        .Property("Grid", [](TCustomizeForm& f) { return f.Grid.data(); },
                  [](TCustomizeForm& f, TVTRXDBGrid* v) { f.Grid = v; }).Public()
        .Property("VtGenel", [](TCustomizeForm& f) { return f.VtGenel.Component(); },
                  [](TCustomizeForm& f, QObject* v) { f.VtGenel.SetComponent(v); }).Public()
        .Property("FieldNameList", &TCustomizeForm::FieldNameList).Public()
        .Field("MovingIndex", &TCustomizeForm::MovingIndex);
    for (const char* name : {"TVt_SecCiktiF", "TCustomizeForm"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
