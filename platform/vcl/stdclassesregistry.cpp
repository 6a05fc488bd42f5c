// The object list, the clipboard, the image control and the tool button's click event in the
// class registry (the skinned group box and data-aware memo are with the data-aware controls).

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/clipboard.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/image.h"
#include "platform/vcl/list.h"
#include "platform/vcl/toolbutton.h"

VT_RTTI_REGISTRATION(vcl_stdclasses)
{
    using namespace vt;
    using namespace vt::vcl;
    rtti::Class<TList>(r, "TList", "Classes")
        .Property("Count", &TList::Count).Public()
        .Method("Items", &TList::Items, "Index")
        .Method("Add", &TList::Add, "Item")
        .Method("Insert", &TList::Insert, "Index, Item")
        .Method("Delete", &TList::Delete, "Index")
        .Method("Clear", &TList::Clear)
        .Method("IndexOf", &TList::IndexOf, "Item")
        .Method("Remove", &TList::Remove, "Item");
    rtti::Class<TClipboard>(r, "TClipboard", "Clipbrd")
        .Method("HasFormat", &TClipboard::HasFormat, "Format")
        .Method("Clear", &TClipboard::Clear)
        .Method("Assign", &TClipboard::Assign, "Source");
    rtti::Class<TImage>(r, "TImage", "ExtCtrls");
    rtti::Extend<TToolButton>(r).Event("OnClick", &TToolButton::OnClick, "TNotifyEvent", "Sender");

    for (const char* name : {"TImage"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
