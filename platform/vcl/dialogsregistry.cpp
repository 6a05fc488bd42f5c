// The scroll bar and the colour and font dialogs in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/scrollbar.h"

VT_RTTI_REGISTRATION(vcl_dialogs)
{
    using namespace vt;
    using namespace vt::vcl;
    rtti::Class<TScrollBar>(r, "TScrollBar", "StdCtrls").Event("OnChange", &TScrollBar::OnChange, "TNotifyEvent", "Sender");
    rtti::Class<TColorDialog>(r, "TColorDialog", "Dialogs").Retype("Color", "TColor").Method("Execute", &TColorDialog::Execute);
    rtti::Class<TFontDialog>(r, "TFontDialog", "Dialogs").Method("Execute", &TFontDialog::Execute);

    for (const char* name : {"TScrollBar", "TColorDialog", "TFontDialog"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
