// The scroll bar in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/scrollbar.h"

VT_RTTI_REGISTRATION(vcl_scrollbar)
{
    using namespace vt;
    using namespace vt::vcl;
    // Registers TScrollBar under StdCtrls with OnChange as a TNotifyEvent taking Sender, then
    // registers the class found by that name.
    rtti::Class<TScrollBar>(r, "TScrollBar", "StdCtrls").Event("OnChange", &TScrollBar::OnChange, "TNotifyEvent", "Sender");
    rtti::RegisterClass(rtti::FindRttiClass(QStringLiteral("TScrollBar")));
}
