// The script log window in the class registry.

#include "vtlib/script/f_logscrf.h"

#include "platform/rtti/classbuilder.h"

VT_RTTI_REGISTRATION(scripting_library)
{
    using namespace vt;
    rtti::Class<TF_LogScrF>(r, "TF_LogScrF", "F_LogScrU").Method("AddLogScr", &TF_LogScrF::AddLogScr, "ALogType, ALogMsg");
    rtti::RegisterClass(rtti::FindRttiClass(QStringLiteral("TF_LogScrF")));
}
