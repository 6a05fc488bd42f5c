// The tab strips of child forms in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/chrometabs.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvtabbar.h"
#include "vtlib/controls/f_smarttabsf.h"
#include "vtlib/controls/formeventcontrol.h"
#include "vtlib/controls/mycomboedit.h"
#include "vtlib/controls/vtchrometabs.h"
#include "vtlib/controls/vtjvtabmenu.h"
#include "vtlib/controls/vtsmarttabs.h"

// Registers the tab controls, their TabState enum and the members they expose by name in the
// runtime type registry r, each class under the unit name given with it.
VT_RTTI_REGISTRATION(controls_tabs)
{
    using namespace vt;
    rtti::Enum<TabState>(r, "TabState", {"stNormal", "stHot", "stSelected"});
    // TFormEventControl exposes no members of its own here, only its parent TComponent.
    rtti::Class<TFormEventControl>(r, "TFormEventControl", "VtSmartTabsU").Parent("TComponent");
    // The Retype entries make the colour properties appear as TColor and the level properties as
    // Byte. InScrollMode is made Public. AcceptsNil marks the parameters that may be passed nil.
    rtti::Class<TVtSmartTabs>(r, "TVtSmartTabs", "VtSmartTabsU")
        .Retype("ColorBackground", "TColor")
        .Retype("ColorBrdActive", "TColor")
        .Retype("ColorBrdHot", "TColor")
        .Retype("ColorBrdInActive", "TColor")
        .Retype("ColorTxtActive", "TColor")
        .Retype("ColorTxtHot", "TColor")
        .Retype("ColorTxtInActive", "TColor")
        .Retype("CloseBtnColor", "TColor")
        .Retype("LevelTabActive", "Byte")
        .Retype("LevelTabHot", "Byte")
        .Retype("LevelTabInActive", "Byte")
        .Property("Tabs", &TVtSmartTabs::Tabs, &TVtSmartTabs::SetTabs)
        .Property("Vt_AramaBtnEdit", &TVtSmartTabs::Vt_AramaBtnEdit)
        .Property("InScrollMode", &TVtSmartTabs::InScrollMode).Public()
        .Field("PopUpTab", &TVtSmartTabs::PopUpTab)
        .Event("OnTabChange", &TVtSmartTabs::OnTabChange, "TNotifyEvent", "Sender")
        .Event("OnAddClick", &TVtSmartTabs::OnAddClick, "TNotifyEvent", "Sender")
        .Event("OnCloseTab", &TVtSmartTabs::OnCloseTab, "TOnTabCloseEvent", "Sender, Index, Close")
        .Event("OnGetImageIndex", &TVtSmartTabs::OnGetImageIndex, "TOnGetImageIndexEvent", "Sender, Tab, Index")
        .Event("OnClick", &TVtSmartTabs::OnClick, "TNotifyEvent", "Sender")
        .Event("OnDblClick", &TVtSmartTabs::OnDblClick, "TNotifyEvent", "Sender")
        .Event("OnMouseEnter", &TVtSmartTabs::OnMouseEnter, "TNotifyEvent", "Sender")
        .Event("OnMouseLeave", &TVtSmartTabs::OnMouseLeave, "TNotifyEvent", "Sender")
        .Method("AddForm", &TVtSmartTabs::AddForm, "AForm")
        .Method("AddTab", &TVtSmartTabs::AddTab, "ATab")
        .Method("AddObject", &TVtSmartTabs::AddObject, "ATab, AObject").AcceptsNil("AObject")
        .Method("InsertTab", &TVtSmartTabs::InsertTab, "AIndex, ATab")
        .Method("InsertObj", &TVtSmartTabs::InsertObj, "AIndex, ATab, AObject").AcceptsNil("AObject")
        .Method("FindTabIndex", &TVtSmartTabs::FindTabIndex, "AObject").AcceptsNil("AObject")
        .Method("ReplaceTitle", &TVtSmartTabs::ReplaceTitle, "ATitle, AObject").AcceptsNil("AObject")
        .Method("ActiveTabObj", &TVtSmartTabs::ActiveTabObj, "AObject").AcceptsNil("AObject")
        .Method("DeleteTab", static_cast<void (TVtSmartTabs::*)(int)>(&TVtSmartTabs::DeleteTab), "AIndex")
        .Method("DeleteTab", static_cast<bool (TVtSmartTabs::*)(const QObject*)>(&TVtSmartTabs::DeleteTab), "AObject").AcceptsNil("AObject")
        .Method("GetTabAtXY", &TVtSmartTabs::GetTabAtXY, "X, Y")
        .Method("PinTab", &TVtSmartTabs::PinTab, "AIndex")
        .Method("UnPinTab", &TVtSmartTabs::UnPinTab, "AIndex")
        .Method("GetTabName", &TVtSmartTabs::GetTabName, "AIndex")
        .Method("SetTabName", &TVtSmartTabs::SetTabName, "AIndex, AName")
        .Method("TabPinned", &TVtSmartTabs::TabPinned, "AIndex")
        .Method("MaxWidth", &TVtSmartTabs::MaxWidth).OfInstance()
        .Method("AramaDurumAyarla", &TVtSmartTabs::AramaDurumAyarla, "AEnable")
        .Method("RefreshData", &TVtSmartTabs::RefreshData);
    // FAsSmartTabs is read through data() and assigned from a raw pointer, so lambdas provide the
    // getter and setter. AcceptsNil lets it be cleared.
    rtti::Class<TF_SmartTabsF>(r, "TF_SmartTabsF", "F_SmartTabsU")
        .Property("FAsSmartTabs", [](TF_SmartTabsF& f) { return f.FAsSmartTabs.data(); },
                  [](TF_SmartTabsF& f, TVtSmartTabs* v) { f.FAsSmartTabs = v; }).AcceptsNil().Public();
    // NotTabActiveChange is exposed as a plain field, and each method that takes an object accepts
    // nil.
    rtti::Class<TVtChromeTabs>(r, "TVtChromeTabs", "VtChromeTabsU")
        .Field("NotTabActiveChange", &TVtChromeTabs::NotTabActiveChange)
        .Method("AddForm", &TVtChromeTabs::AddForm, "AForm")
        .Method("AddObject", &TVtChromeTabs::AddObject, "ACapiton, AObject").AcceptsNil("AObject")
        .Method("FindTab", &TVtChromeTabs::FindTab, "AObject").AcceptsNil("AObject")
        .Method("ReplaceTitle", &TVtChromeTabs::ReplaceTitle, "ACapiton, AObject").AcceptsNil("AObject")
        .Method("ActiveTabObj", &TVtChromeTabs::ActiveTabObj, "AObject").AcceptsNil("AObject");
    rtti::Class<TVtJvTabMenu>(r, "TVtJvTabMenu", "VtJvTabMenu").Method("MenuOlustur", &TVtJvTabMenu::MenuOlustur, "Form");
    // TMyComboEdit is described with no members but is still given a unit, so it can be looked up
    // by name below.
    rtti::Class<TMyComboEdit>(r, "TMyComboEdit", "VtSmartTabsU");
    // Classes are found here by name, so each string must match a name registered above.
    // TFormEventControl is described above but is not passed to RegisterClass.
    for (const char* name : {"TMyComboEdit", "TVtSmartTabs", "TF_SmartTabsF", "TVtChromeTabs", "TVtJvTabMenu"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
