// The tab bars of the component packs and the image list box in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/chrometabs.h"
#include "platform/vcl/jvimagelistbox.h"
#include "platform/vcl/jvtabbar.h"
#include "platform/vcl/mouse.h"

VT_RTTI_REGISTRATION(vcl_tabbars)
{
    using namespace vt::vcl;
    // TMouseButton is registered here with the tab bars, under the class library's three value
    // names.
    vt::rtti::Enum<TMouseButton>(r, "TMouseButton", {"mbLeft", "mbRight", "mbMiddle"});
    // Data accepts nil, so a script can clear a tab's data as well as set it.
    vt::rtti::Class<TChromeTab>(r, "TChromeTab", "ChromeTabsClasses")
        .Property("Data", &TChromeTab::Data, &TChromeTab::SetData).Public().AcceptsNil();
    // AddTab's AData defaults to nil, so a script may pass a caption alone; each event is
    // registered with the handler type and parameter names that scripts see.
    vt::rtti::Class<TChromeTabs>(r, "TChromeTabs", "ChromeTabs")
        .Method("Tabs", &TChromeTabs::Tabs, "AIndex")
        .Method("AddTab", &TChromeTabs::AddTab, "ACaption, AData = nil")
        .Method("DeleteTab", &TChromeTabs::DeleteTab, "AIndex")
        .Method("ClearTabs", &TChromeTabs::ClearTabs)
        .Property("ActiveTab", &TChromeTabs::ActiveTab).Public()
        .Event("OnActiveTabChanged", &TChromeTabs::OnActiveTabChanged, "TTabChangeEvent", "Sender, ATab")
        .Event("OnButtonCloseTabClick", &TChromeTabs::OnButtonCloseTabClick, "TTabCloseEvent", "Sender, ATab, AllowClose")
        .Event("OnButtonAddClick", &TChromeTabs::OnButtonAddClick, "TNotifyEvent", "Sender");
    // The item class is described with no members of its own, so the items that Tabs, SelectedTab
    // and the events give have a class that scripts can name.
    vt::rtti::Class<TJvTabBarItem>(r, "TJvTabBarItem", "JvTabBar");
    // SelectedTab accepts nil as well as a tab.
    vt::rtti::Class<TJvTabBar>(r, "TJvTabBar", "JvTabBar")
        .Method("Tabs", &TJvTabBar::Tabs, "AIndex")
        .Method("AddTab", &TJvTabBar::AddTab, "ACaption")
        .Property("SelectedTab", &TJvTabBar::SelectedTab, &TJvTabBar::SetSelectedTab).AcceptsNil().Public()
        .Event("OnTabSelected", &TJvTabBar::OnTabSelected, "TJvTabBarItemEvent", "Sender, Item")
        .Event("OnTabClosing", &TJvTabBar::OnTabClosing, "TJvTabBarClosingEvent", "Sender, Item, AllowClose");
    // Only the double click and key press events are described for the image list box.
    vt::rtti::Class<TJvImageListBox>(r, "TJvImageListBox", "JvListBox")
        .Event("OnDblClick", &TJvImageListBox::OnDblClick, "TNotifyEvent", "Sender")
        .Event("OnKeyPress", &TJvImageListBox::OnKeyPress, "TKeyPressEvent", "Sender, Key");
    // Only the three controls are registered for lookup by class name; TChromeTab and
    // TJvTabBarItem are described but not registered.
    for (const char* name : {"TChromeTabs", "TJvTabBar", "TJvImageListBox"})
        vt::rtti::RegisterClass(vt::rtti::FindRttiClass(QString::fromLatin1(name)));
}
