// The script host in the class registry: its published properties and events, the services a
// script or an owner calls by name, and its one-shot timer.

#include "vtlib/script/vtcalchelperevent.h"
#include "vtlib/script/vtpascalscript.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"

namespace vt {

// Registers the script host and its timer class by name; the registry r used below is not declared
// in this body and comes from the macro.
VT_RTTI_REGISTRATION(scripting_host)
{
    using C = TVtPascalScript;
    // Each chained call publishes one member under the given name. The string after it lists the
    // parameter names in order, and AcceptsNil names those that a script may pass as nil.
    // AllClassListHash is read through its member pointer but written only through
    // SetAllClassListHash, so a script's assignment runs the setter. Event and field entries also
    // carry a type name, such as "TPSOnExceptionAs" or "TWMessageEvent". Published names such as
    // "DefaultVaraibleYukle" are matched exactly as spelled.
    rtti::Class<C>(r, "TVtPascalScript", "VtPascalScriptU")
        .Property("AllClassListHash", &C::AllClassListHash, [](C& s, TStringList* v) { s.SetAllClassListHash(v); })
        .Event("OnException", &C::OnException, "TPSOnExceptionAs", "AExceptText")
        .Field("FHWnd", &C::FHWnd)
        .Field("WMessage", &C::WMessage, "TWMessageEvent", "AValue")
        .Field("ScriptMessage", &C::ScriptMessage, "TScriptMessage", "ASenderClassName, AMessage, AParam, AObject")
        .Method("SetComponent", &C::SetComponent, "AVtGenel, ABaseComponent").AcceptsNil("AVtGenel, ABaseComponent")
        .Method("ClearVariable", &C::ClearVariable)
        .Method("DefaultVaraibleYukle", &C::DefaultVaraibleYukle)
        .Method("ComponentToGlobalVariable", &C::ComponentToGlobalVariable, "AComponent, ACompName")
        .Method("SetEventMethod", &C::SetEventMethod, "AObject, AEventName, AMethod").AcceptsNil("AObject")
        .Method("GetEvent", &C::GetEvent, "AObject, AMethodName").AcceptsNil("AObject")
        .Method("RestoreEvent", &C::RestoreEvent, "AVtCalcHelperEvent")
        .Method("ExecEvent", &C::ExecEvent, "AObject, AMethodName, AParams").AcceptsNil("AObject")
        .Method("ExecEvent1", &C::ExecEvent1, "AObject, AMethodName, AParams, AReturnTypeKind").AcceptsNil("AObject")
        .Method("ExecNotifyEvent", &C::ExecNotifyEvent, "AObject, AMethodName").AcceptsNil("AObject")
        .Method("PostMessageCalcEvent", &C::PostMessageCalcEvent, "AEventName, ASender").AcceptsNil("ASender")
        .Method("ExecTimerEvent", &C::ExecTimerEvent, "AInterval, AEventName")
        .Method("FreeMessageBaseComponent", &C::FreeMessageBaseComponent)
        .Method("Handle", &C::Handle)
        .Method("SendScriptMessage", &C::SendScriptMessage, "AReceiverClassName, AMessage, AParam, AObject").AcceptsNil("AObject")
        .Method("GlobalStoreAdd", &C::GlobalStoreAdd, "AKey, AValue, AObject").AcceptsNil("AObject")
        .Method("GlobalStoreExists", &C::GlobalStoreExists, "AKey")
        .Method("GlobalStoreGetValue", &C::GlobalStoreGetValue, "AKey")
        .Method("GlobalStoreGetObject", &C::GlobalStoreGetObject, "AKey")
        .Method("GlobalStoreDelete", &C::GlobalStoreDelete, "AKey")
        .Method("GlobalStoreClear", &C::GlobalStoreClear)
        .Method("YetkiKontrol", &C::YetkiKontrol, "YetkiAdi, YetkiliyiDahilEt");

    // TMyTimer is declared with TTimer as its parent and publishes only its EventName field.
    rtti::Class<TMyTimer>(r, "TMyTimer", "VtPascalScriptU").Parent("TTimer").Field("EventName", &TMyTimer::EventName);
}

}  // namespace vt
