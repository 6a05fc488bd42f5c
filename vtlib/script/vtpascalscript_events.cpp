// The host's run-time services: script procedures as event handlers, calls into scripts, the
// hidden window with its posted calls, one-shot timers, messages between hosts and the store they
// share.
#include "vtlib/script/vtpascalscript.h"
#include "vtlib/script/vtpascalscript_p.h"

#include "vtlib/script/scriptobject.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/script/vtcalchelperevent.h"

#include "vtlib/core/log/logger.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/rttimethod.h"
#include "platform/rtti/rttiproperty.h"
#include "platform/rtti/typinfo.h"
#include "platform/script/script.h"
#include "platform/vcl/windowmessage.h"

#include <QCoreApplication>

namespace vt {

namespace {

// The script-side type kind that stands for Boolean (after the run-time library's last one).
constexpr int tkBooleanKind = 22;

// Every catch in this file reports through here, as one error line "TVtPascalScript.<where>:
// <exception class>: <message>"; the exception goes no further.
void LogSwallowed(const QString& AWhere, const std::exception& AError)
{
    TVtLogger::Instance()->Error(
        QStringLiteral("TVtPascalScript.%1: %2: %3").arg(AWhere, ExceptionClassName(AError), ExceptionMessage(AError)));
}

// An object's event of that name (a method-typed property) with its handler, or its method of
// that name; nothing for a property of another type.
Variant CallMember(const rtti::TObjectRef& AObject, const QString& AName, QList<rtti::TValue>& AArgs)
{
    // Without run-time class information (for example a nil reference) nothing is called.
    const rtti::TRttiClass* cls = AObject.Class();
    if (!cls)
        return Variant();
    // A property of that name shadows any method of the same name: a property that is not an event
    // returns unassigned, and no method is tried.
    if (const rtti::TRttiProperty* p = cls->FindProperty(AName)) {
        if (p->IsEvent())
            if (const rtti::TMethod handler = p->GetValue(AObject).AsMethod(); handler.Assigned())
                handler.Invoke(AArgs);
        // The event handler's result is dropped, so an event call always gives an unassigned
        // Variant; only a method call returns a value.
        return Variant();
    }
    if (const rtti::TRttiMethod* m = cls->FindMethod(AName))
        return m->Invoke(AObject, AArgs).AsVariant();
    return Variant();
}

// The handler of the object's published event; nullptr for a property that is none.
const rtti::TRttiProperty* PublishedEvent(const rtti::TObjectRef& AObject, const QString& AName)
{
    const rtti::TRttiProperty* p = AObject.IsNil() ? nullptr : rtti::GetPropInfo(AObject, AName);
    return p && p->IsEvent() ? p : nullptr;
}

// A function-local static, so every host of the process shares one list, created on first use.
// Entries keep insertion order, and an index is a position that shifts when an earlier entry is
// deleted.
std::vector<std::unique_ptr<TGlobalStore>>& Store()
{
    static std::vector<std::unique_ptr<TGlobalStore>> store;
    return store;
}

// The first entry whose key equals AKey as Variants compare. Keys that cannot be compared (a
// number and a text that is none) raise the conversion error to the caller, as the comparison
// does in Delphi: such a key is a fault of the caller, not a key that is merely absent.
int FindKey(const Variant& AKey)
{
    const auto& store = Store();
    // Linear search, first match wins. Because GlobalStoreAdd replaces a match instead of
    // appending, a key normally has one entry.
    for (size_t i = 0; i < store.size(); ++i)
        if (store[i]->StoreKey == AKey)
            return int(i);
    return -1;
}

}  // namespace

// --- the hidden window --------------------------------------------------------------------------

void TVtPascalScript::TScriptWindow::Release()
{
    // FHost is cleared first so a message already being dispatched finds no host. Queued 5142
    // messages are removed so none arrives after the host is gone. While event() is running
    // (FDepth > 0), deleting now would destroy the window under its own call, so deletion is
    // deferred.
    FHost = nullptr;
    QCoreApplication::removePostedEvents(this, vcl::TWindowMessageEvent::EventType());
    if (FDepth > 0)
        deleteLater();
    else
        delete this;
}

bool TVtPascalScript::TScriptWindow::event(QEvent* AEvent)
{
    // Other messages and events get QObject's default handling.
    vcl::TWindowMessageEvent* msg = vcl::TWindowMessageEvent::From(AEvent);
    if (!msg || msg->Msg() != WM_VT_SCRIPTHOST)
        return QObject::event(AEvent);
    // After Release a message that still arrives is swallowed: true is returned and nothing runs.
    if (FHost) {
        // The guard's destructor lowers FDepth even when WndProc throws, so Release never sees a
        // stale depth.
        ++FDepth;
        struct TLeave {
            int& Depth;
            ~TLeave() { --Depth; }
        } leave{FDepth};
        FHost->WndProc(msg->WParam(), msg->LParam());
    }
    return true;
}

void TVtPascalScript::WndProc(quintptr AWParam, qintptr ALParam)
{
    // LParam picks the action, as listed in the header. Unknown values are ignored.
    switch (ALParam) {
    case 1:
        if (QObject* base = FBaseComponent.data()) {
            FBaseComponent = nullptr;
            delete base;  // may take this host with it: nothing of it is touched afterwards
        }
        break;
    case 2: {
        // take removes the call, so a posted id runs at most once, and an id with no pending call
        // does nothing.
        const std::shared_ptr<TPostedCall> call = FPostedCalls.take(AWParam);
        if (!call)
            break;
        try {
            script::TPSExec::CallMethod(call->Method, {script::VariantOf(call->Sender)});
        } catch (const std::exception& e) {
            LogSwallowed(QStringLiteral("PostMessageCalcEvent"), e);
        }
        break;
    }
    case 3:
        if (WMessage)
            WMessage(int(AWParam));
        break;
    default: break;
    }
}

// A blank name or an unknown procedure returns silently, without a log. The message carries only a
// number, so the procedure and its Sender wait in FPostedCalls under that id until WndProc takes
// them.
void TVtPascalScript::PostMessageCalcEvent(const QString& AEventName, rtti::TObjectRef ASender)
{
    if (AEventName.trimmed().isEmpty())
        return;
    try {
        const script::TPSMethod method = FPSScript->GetProcMethod(AEventName);
        if (!method.IsAssigned())
            return;
        auto call = std::make_shared<TPostedCall>();
        call->Method = method;
        call->Sender = ScriptRefOf(ASender);
        // Ids are pre-incremented from 0, so the first call gets 1.
        FPostedCalls.insert(++FLastPostedCall, call);
        vcl::PostWindowMessage(FWindow, WM_VT_SCRIPTHOST, FLastPostedCall, 2);
    } catch (const std::exception& e) {
        LogSwallowed(QStringLiteral("PostMessageCalcEvent(%1)").arg(AEventName), e);
    }
}

// The base component is freed only after control returns to the event loop, never inside the
// caller's stack. If no base component is set by then, nothing happens.
void TVtPascalScript::FreeMessageBaseComponent()
{
    vcl::PostWindowMessage(FWindow, WM_VT_SCRIPTHOST, 0, 1);
}

void TVtPascalScript::ExecTimerEvent(int AInterval, const QString& AEventName)
{
    // The host is the timer's parent, so destroying the host also destroys a timer that has not
    // fired yet.
    auto* timer = new TMyTimer;
    timer->setParent(this);
    timer->EventName = AEventName;
    timer->OnTimer = [this](vcl::TTimer& ATimer) {
        auto& fired = static_cast<TMyTimer&>(ATimer);
        // The timer is disabled before the call so it fires only once. The name is copied before
        // deleteLater, and the call goes through ExecEvent with no object, which runs the script
        // procedure and logs its errors. Example: (500, "Refresh") runs Refresh once, about 500 ms
        // later.
        fired.SetEnabled(false);
        const QString name = fired.EventName;
        fired.deleteLater();
        ExecEvent(rtti::TObjectRef(), name, {});
    };
    timer->SetInterval(AInterval);
}

// --- events -------------------------------------------------------------------------------------

void TVtPascalScript::SetEventMethod(rtti::TObjectRef AObject, const QString& AEventName, const QString& AMethod)
{
    if (AObject.IsNil() || AEventName.trimmed().isEmpty() || AMethod.trimmed().isEmpty())
        return;
    try {
        const script::TPSMethod method = FPSScript->GetProcMethod(AMethod);
        // If the property is not a published event or the procedure does not exist, nothing
        // changes and nothing is logged.
        if (PublishedEvent(AObject, AEventName) && method.IsAssigned())
            rtti::SetMethodProp(AObject, AEventName, HandlerOf(method));
    } catch (const std::exception& e) {
        LogSwallowed(QStringLiteral("SetEventMethod(%1, %2)").arg(AEventName, AMethod), e);
    }
}

// The record keeps the object, the name and the current handler, so a caller can save a handler
// here, replace it with SetEventMethod, and later put it back with RestoreEvent.
TVtCalcHelperEvent* TVtPascalScript::GetEvent(rtti::TObjectRef AObject, const QString& AMethodName)
{
    rtti::TMethod method;
    if (AObject.IsNil())
        method = HandlerOf(FPSScript->GetProcMethod(AMethodName));
    else if (PublishedEvent(AObject, AMethodName))
        method = rtti::GetMethodProp(AObject, AMethodName);
    // This also covers a property that is not an event and an event with no handler.
    if (!method.Assigned())
        return nullptr;
    auto* event = new TVtCalcHelperEvent;
    // The caller's to free.
    event->SetFreeable(true);
    event->Method = method;
    event->HType = vtMethod;
    event->Obj = AObject;
    event->MName = AMethodName;
    return event;
}

// A null record is ignored.
void TVtPascalScript::RestoreEvent(TVtCalcHelperEvent* AVtCalcHelperEvent)
{
    // A record of a script procedure (no object) has no event to go back to.
    if (AVtCalcHelperEvent && !AVtCalcHelperEvent->Obj.IsNil())
        rtti::SetMethodProp(AVtCalcHelperEvent->Obj, AVtCalcHelperEvent->MName, AVtCalcHelperEvent->Method);
}

// True means the property exists, even when it is not an event or has no handler. False only for a
// nil object or an unknown name.
bool TVtPascalScript::ExecNotifyEvent(rtti::TObjectRef AObject, const QString& AMethodName)
{
    const rtti::TRttiProperty* p = AObject.IsNil() ? nullptr : rtti::GetPropInfo(AObject, AMethodName);
    if (!p)
        return false;
    if (p->IsEvent()) {
        if (const rtti::TMethod handler = p->GetValue(AObject).AsMethod(); handler.Assigned()) {
            QList<rtti::TValue> args{ObjectValue(rtti::TObjectRef::Of(this))};
            handler.Invoke(args);
        }
    }
    return true;
}

Variant TVtPascalScript::ExecEvent(rtti::TObjectRef AObject, const QString& AMethodName, const QList<Variant>& AParams)
{
    // tkVariant skips the Boolean conversion, so the script's result comes back as it is.
    return InvokeScriptEvent(AObject, AMethodName, AParams, rtti::tkVariant);
}

Variant TVtPascalScript::ExecEvent1(rtti::TObjectRef AObject, const QString& AMethodName, const QList<Variant>& AParams,
                                    int AReturnTypeKind)
{
    return InvokeScriptEvent(AObject, AMethodName, AParams, AReturnTypeKind);
}

// Resolution order: an event record first, then a member of AObject, then a script procedure named
// AMethodName. Any exception on these paths is logged and gives an unassigned result.
Variant TVtPascalScript::InvokeScriptEvent(const rtti::TObjectRef& AObject, const QString& AMethodName,
                                           const QList<Variant>& AParams, int AReturnTypeKind)
{
    try {
        // The owner passes a handle a script's _Pobject gave it just as the script does, as a plain
        // Integer: one naming a live box is that box, here as on the script's own calls.
        QList<rtti::TValue> args;
        for (const Variant& p : ScriptArguments(AParams))
            args.append(UnboxedArgument(p));
        if (const TVtCalcHelperEvent* event = AObject.As<TVtCalcHelperEvent>()) {
            if (event->HType == vtMethod || event->Method.BothHalvesSet()) {
                const rtti::TValue result = event->Method.Invoke(args);
                // A record whose Handle is zero gives an unassigned result even when its handler
                // returned a value.
                return event->Handle ? result.AsVariant() : Variant();
            }
            // Here the record's own object and MName are used, and AMethodName is ignored.
            return CallMember(event->Obj, event->MName, args);
        }
        if (!AObject.IsNil())
            return CallMember(AObject, AMethodName, args);
        const script::TPSMethod method = FPSScript->GetProcMethod(AMethodName);
        if (!method.IsAssigned())
            return Variant();
        // keep lives until this function returns, so whatever ScriptVariantOf puts into it stays
        // held for the whole script call.
        QList<script::TScriptRef> keep;
        QList<Variant> values;
        for (const rtti::TValue& a : args)
            values.append(ScriptVariantOf(a, keep));
        const Variant result = script::TPSExec::CallMethod(method, values);
        // Kind 22 and tkEnumeration turn the result into a Boolean. Every other kind returns the
        // script's Variant unchanged.
        if (AReturnTypeKind == tkBooleanKind || AReturnTypeKind == rtti::tkEnumeration)
            return Variant(result.ToBoolean());
        return result;
    } catch (const std::exception& e) {
        LogSwallowed(QStringLiteral("ExecEvent(%1)").arg(AMethodName), e);
    }
    return Variant();
}

// --- between hosts ------------------------------------------------------------------------------

void TVtPascalScript::BindScriptMessage()
{
    // If the script has no ScriptMessage procedure, the callback bound by an earlier compile stays
    // in place and is not cleared.
    const script::TPSMethod method = FPSScript->GetProcMethod(QStringLiteral("ScriptMessage"));
    if (!method.IsAssigned())
        return;
    // The lambda captures only the script method, not the host. The Integer parameter is widened
    // to Int64 for the call.
    ScriptMessage = [method](const QString& ASenderClassName, const QString& AMessage, qint64 AParam,
                             const rtti::TObjectRef& AObject) {
        QList<script::TScriptRef> keep;
        script::TPSExec::CallMethod(method, {Variant(ASenderClassName), Variant(AMessage), Variant(static_cast<long long>(AParam)),
                                             ScriptVariantOf(ObjectValue(AObject), keep)});
    };
}

int TVtPascalScript::SendScriptMessage(const QString& AReceiverClassName, const QString& AMessage, int AParam,
                                       rtti::TObjectRef AObject)
{
    // The receiver is normalised the same way UniqueID is stored, so "main" matches a host whose
    // UniqueID was set to "Main". A blank receiver reaches every other host.
    const QString receiver = AReceiverClassName.trimmed().isEmpty() ? QString() : UpperCase(FromAnsi(ToAnsi(AReceiverClassName)));
    const QString sender = FUniqueID;
    // A call may free hosts, this one included: walk a copy and skip those gone.
    QList<QPointer<TVtPascalScript>> hosts;
    for (TVtPascalScript* host : ScriptHosts())
        hosts << host;
    // this is kept only for comparison, never dereferenced, so it is harmless if a call frees this
    // host.
    const TVtPascalScript* self = this;
    int called = 0;
    for (const QPointer<TVtPascalScript>& host : hosts) {
        // Hosts without a ScriptMessage callback are skipped and not counted.
        if (!host || host == self || !host->ScriptMessage)
            continue;
        if (!receiver.isEmpty() && host->FUniqueID != receiver)
            continue;
        const TScriptMessage target = host->ScriptMessage;  // the host may go during the call
        target(sender, AMessage, qint64(AParam), AObject);
        ++called;
    }
    return called;
}

// --- the shared store ---------------------------------------------------------------------------

const std::vector<std::unique_ptr<TGlobalStore>>& TVtPascalScript::GlobalStore()
{
    return Store();
}

int TVtPascalScript::GlobalStoreAdd(const Variant& AKey, const Variant& AValue, rtti::TObjectRef AObject)
{
    // FindKey may throw on a key that cannot be compared, and it does so before anything is
    // appended.
    int index = FindKey(AKey);
    if (index < 0) {
        Store().push_back(std::make_unique<TGlobalStore>());
        // Example: adding "a" gives 0 and "b" gives 1; adding "a" again returns 0 and overwrites
        // its value and object.
        index = int(Store().size()) - 1;
    }
    TGlobalStore& entry = *Store()[size_t(index)];
    entry.StoreKey = AKey;
    entry.StoreValue = AValue;
    // A nil object clears any object the entry held before.
    entry.StoreObject = AObject.IsNil() ? script::TScriptRef() : ScriptRefOf(AObject);
    return index;
}

bool TVtPascalScript::GlobalStoreExists(const Variant& AKey) const
{
    return FindKey(AKey) >= 0;
}

Variant TVtPascalScript::GlobalStoreGetValue(const Variant& AKey) const
{
    const int index = FindKey(AKey);
    return index < 0 ? Variant() : Store()[size_t(index)]->StoreValue;
}

rtti::TObjectRef TVtPascalScript::GlobalStoreGetObject(const Variant& AKey) const
{
    const int index = FindKey(AKey);
    return index < 0 ? rtti::TObjectRef() : ObjectRefOf(Store()[size_t(index)]->StoreObject);
}

bool TVtPascalScript::GlobalStoreDelete(const Variant& AKey)
{
    const int index = FindKey(AKey);
    if (index < 0)
        return false;
    // Every later entry moves down by one, so indexes returned earlier by GlobalStoreAdd become
    // stale.
    Store().erase(Store().begin() + index);
    return true;
}

void TVtPascalScript::GlobalStoreClear()
{
    // This empties the store for every host of the process, not just this one.
    Store().clear();
}

}  // namespace vt
