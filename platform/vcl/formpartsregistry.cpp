// The speed button, the scroll box, the skin provider, the colour and font dialogs, the colour chooser
// button, the scaling picture and the standard edit actions in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/image32.h"
#include "platform/vcl/scolorselect.h"
#include "platform/vcl/sscrollbox.h"
#include "platform/vcl/sskinprovider.h"
#include "platform/vcl/sspeedbutton.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/stdactns.h"

VT_RTTI_REGISTRATION(vcl_formparts)
{
    using namespace vt;
    using namespace vt::vcl;
    // TImage32 below retypes its BitmapAlign and ScaleMode properties to these two enumeration
    // names.
    rtti::Enum<TBitmapAlign>(r, "TBitmapAlign", {"baTopLeft", "baCenter", "baTile", "baCustom"});
    rtti::Enum<TScaleMode>(r, "TScaleMode", {"smNormal", "smStretch", "smScale", "smResize", "smOptimal", "smOptimalScaled"});

    // Layout is retyped to this name just below; ButtonStyle names TToolButtonStyle instead, which
    // this function does not register.
    rtti::Enum<TButtonLayout>(r, "TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    rtti::Class<TsSpeedButton>(r, "TsSpeedButton", "sSpeedButton")
        .Retype("ButtonStyle", "TToolButtonStyle")
        .Retype("Layout", "TButtonLayout")
        .Property("DropdownMenu", &TsSpeedButton::DropdownMenu, &TsSpeedButton::SetDropdownMenu).AcceptsNil()
        .Event("OnClick", &TsSpeedButton::OnClick, "TNotifyEvent", "Sender")
        .Method("Click", &TsSpeedButton::Click);
    // TsScrollBox adds only UpdateRange, and TsSkinProvider adds no members in this call.
    rtti::Class<TsScrollBox>(r, "TsScrollBox", "sScrollBox").Method("UpdateRange", &TsScrollBox::UpdateRange);
    rtti::Class<TsSkinProvider>(r, "TsSkinProvider", "sSkinProvider");
    rtti::Class<TColorDialog>(r, "TColorDialog", "Dialogs").Method("Execute", &TColorDialog::Execute);
    rtti::Class<TFontDialog>(r, "TFontDialog", "Dialogs").Method("Execute", &TFontDialog::Execute);
    rtti::Class<TsColorSelect>(r, "TsColorSelect", "sColorSelect")
        .Event("OnChange", &TsColorSelect::OnChange, "TNotifyEvent", "Sender")
        .Method("ChooseColor", &TsColorSelect::ChooseColor);
    rtti::Class<TImage32>(r, "TImage32", "GR32_Image")
        .Retype("BitmapAlign", "TBitmapAlign")
        .Retype("ScaleMode", "TScaleMode");
    // Update and Target are registered on TEditAction; the six concrete edit actions after it add
    // no members of their own.
    rtti::Class<TEditAction>(r, "TEditAction", "StdActns")
        .Method("Update", &TEditAction::Update)
        .Method("Target", &TEditAction::Target);
    rtti::Class<TEditUndo>(r, "TEditUndo", "StdActns");
    rtti::Class<TEditCut>(r, "TEditCut", "StdActns");
    rtti::Class<TEditCopy>(r, "TEditCopy", "StdActns");
    rtti::Class<TEditPaste>(r, "TEditPaste", "StdActns");
    rtti::Class<TEditDelete>(r, "TEditDelete", "StdActns");
    rtti::Class<TEditSelectAll>(r, "TEditSelectAll", "StdActns");

    // The 13 names here are looked up again by the exact strings given to rtti::Class above and
    // passed to RegisterClass; TEditAction is left out of this list.
    for (const char* name : {"TsSpeedButton", "TsScrollBox", "TsSkinProvider", "TColorDialog", "TFontDialog",
                             "TsColorSelect", "TImage32", "TEditUndo", "TEditCut", "TEditCopy", "TEditPaste",
                             "TEditDelete", "TEditSelectAll"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
