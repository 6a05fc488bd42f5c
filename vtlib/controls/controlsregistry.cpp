// The user-interface components in the class registry.

#include "platform/rtti/classbuilder.h"
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtcustomdialogs.h"
#include "vtlib/controls/vtfiltretypes.h"

VT_RTTI_REGISTRATION(controls)
{
    using namespace vt;
    rtti::Enum<TFiltreDateType>(r, "TFiltreDateType", {"dtTimeStamp", "dtDateOrTime"});
    rtti::Enum<TJvIconKind>(r, "TJvIconKind",
                            {"ikCustom", "ikNone", "ikApplication", "ikError", "ikInformation", "ikQuestion", "ikWarning"});
    rtti::Class<TJvBalloonHint>(r, "TJvBalloonHint", "JvBalloonHint")
        .Method("ShowBalloon", &TJvBalloonHint::ShowBalloon, "AControl, AHeader, AText, AIcon, AVisibleTime")
        .Method("CancelHint", &TJvBalloonHint::CancelHint);
    rtti::Class<TsBitBtnVT>(r, "TsBitBtnVT", "VTAlphaControl").Field("LatestClickTime", &TsBitBtnVT::LatestClickTime);
    rtti::Class<TMessageForm>(r, "TMessageForm", "VtCustomDialogsU")
        .Field("FModalResult", &TMessageForm::FModalResult)
        .Method("GetFormText", &TMessageForm::GetFormText);
    for (const char* name : {"TJvBalloonHint", "TsBitBtnVT", "TMessageForm"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
