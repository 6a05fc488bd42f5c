// The tool bar and its buttons in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"

VT_RTTI_REGISTRATION(vcl_toolbar)
{
    using namespace vt;
    using namespace vt::vcl;
    // The names follow the enum's declaration order, so each name's position is its ordinal, with
    // tbsSeparator as 3.
    rtti::Enum<TToolButtonStyle>(r, "TToolButtonStyle",
                                 {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider", "tbsTextButton"});
    // Extend adds to the TToolButton class described with the other controls instead of describing
    // it anew. Its int Style shows as TToolButtonStyle.
    rtti::Extend<TToolButton>(r)
        .Retype("Style", "TToolButtonStyle")
        .Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu).AcceptsNil()
        .Property("Index", &TToolButton::Index).Public()
        .Method("CheckMenuDropdown", &TToolButton::CheckMenuDropdown);
    rtti::Class<TToolBar>(r, "TToolBar", "ComCtrls").Method("Buttons", &TToolBar::Buttons, "Index");
    rtti::Class<TsToolBar>(r, "TsToolBar", "sToolBar");

    // TToolButton is left out of this loop because it is registered with the other controls.
    for (const char* name : {"TToolBar", "TsToolBar"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
