// The chart form and the grid chart report in the class registry.

#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/rtti/classbuilder.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/vtrapor/vtgrafikf.h"
#include "vtlib/vtrapor/vtgridgrfrapor.h"

// Registers the chart form and the grid chart report by name, then registers both classes once
// more as a pair.
VT_RTTI_REGISTRATION(vtrapor_charts)
{
    using namespace vt;
    // These properties use lambdas over plain data members, so a script reads and writes the
    // fields directly and no setter logic runs. StorageKontrolAyarla accepts nil for AGrid.
    rtti::Class<TVtGrafikF>(r, "TVtGrafikF", "VtGrafikU")
        .Property("FooterShow", [](TVtGrafikF& f) { return f.FooterShow; },
                  [](TVtGrafikF& f, bool v) { f.FooterShow = v; }).Public()
        .Property("SilinecekDosyaAyar", [](TVtGrafikF& f) { return f.SilinecekDosyaAyar; },
                  [](TVtGrafikF& f, const QString& v) { f.SilinecekDosyaAyar = v; }).Public()
        .Method("StorageKontrolAyarla", &TVtGrafikF::StorageKontrolAyarla, "ARaporAdi, AGrid").AcceptsNil("AGrid")
        .Method("ParentKontrolAyarla", &TVtGrafikF::ParentKontrolAyarla, "AParentControl")
        .Method("ChartAyarYukle", &TVtGrafikF::ChartAyarYukle)
        .Method("CloseEvent", &TVtGrafikF::CloseEvent);
    // VtGrafikF has only a getter, so it is read-only from a script and hands out the raw pointer
    // from the report's holder. SetComponent accepts nil for its first three arguments but not for
    // AIniFilename.
    rtti::Class<TVtGridGrfRapor>(r, "TVtGridGrfRapor", "VtGridGrfRapor")
        .Property("RaporAdi", [](TVtGridGrfRapor& g) { return g.RaporAdi; },
                  [](TVtGridGrfRapor& g, const QString& v) { g.RaporAdi = v; }).Public()
        .Property("AnalizTipi", [](TVtGridGrfRapor& g) { return g.AnalizTipi; },
                  [](TVtGridGrfRapor& g, int v) { g.AnalizTipi = v; }).Public()
        .Property("GrfShowing", [](TVtGridGrfRapor& g) { return g.GrfShowing; },
                  [](TVtGridGrfRapor& g, bool v) { g.GrfShowing = v; }).Public()
        .Property("Sort", [](TVtGridGrfRapor& g) { return g.Sort; },
                  [](TVtGridGrfRapor& g, bool v) { g.Sort = v; }).Public()
        .Property("FooterShow", [](TVtGridGrfRapor& g) { return g.FooterShow; },
                  [](TVtGridGrfRapor& g, bool v) { g.FooterShow = v; }).Public()
        .Property("VtGrafikF", [](TVtGridGrfRapor& g) { return g.VtGrafikF.data(); }).Public()
        .Method("SetComponent", &TVtGridGrfRapor::SetComponent, "AVtGenel, ADataSet, AVtGrid, AIniFilename").AcceptsNil("AVtGenel, ADataSet, AVtGrid")
        .Method("IniFileYukle", &TVtGridGrfRapor::IniFileYukle, "ARaporAdi")
        .Method("RaporSil", &TVtGridGrfRapor::RaporSil, "ARaporAdi")
        .Method("Filtrele", &TVtGridGrfRapor::Filtrele);
    // Looks each class up again by the name given to its builder above and registers it, so the
    // two spellings must stay identical.
    for (const char* name : {"TVtGrafikF", "TVtGridGrfRapor"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
