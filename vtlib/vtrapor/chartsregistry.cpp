// The chart form and the grid chart report in the class registry.

#include "platform/rtti/classbuilder.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/vtrapor/vtgrafikf.h"

VT_RTTI_REGISTRATION(vtrapor_charts)
{
    using namespace vt;
    rtti::Class<TVtGrafikF>(r, "TVtGrafikF", "VtGrafikU")
        .Property("FooterShow", [](TVtGrafikF& f) { return f.FooterShow; },
                  [](TVtGrafikF& f, bool v) { f.FooterShow = v; }).Public()
        .Property("SilinecekDosyaAyar", [](TVtGrafikF& f) { return f.SilinecekDosyaAyar; },
                  [](TVtGrafikF& f, const QString& v) { f.SilinecekDosyaAyar = v; }).Public()
        .Method("StorageKontrolAyarla", &TVtGrafikF::StorageKontrolAyarla, "ARaporAdi, AGrid")
        .Method("ParentKontrolAyarla", &TVtGrafikF::ParentKontrolAyarla, "AParentControl")
        .Method("ChartAyarYukle", &TVtGrafikF::ChartAyarYukle)
        .Method("CloseEvent", &TVtGrafikF::CloseEvent);
    rtti::RegisterClass(rtti::FindRttiClass(QStringLiteral("TVtGrafikF")));
}
