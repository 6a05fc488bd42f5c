/*
 * Implements the use-once member value. New records the object, name and kind, and every typed
 * read or write goes through Member, which finds the property (property, event) or field (field,
 * method) on the object's class at that moment. A TUseOnce guard at the top of each public
 * accessor deletes the value when that accessor returns or throws, and the destructor tells the
 * script engine the object is gone. AsObject and Exec share Target, which wraps an event's
 * handler, or a method bound to its object, in a TVtCalcHelperEvent.
 */
#include "vtlib/script/helpervalue.h"

#include "vtlib/script/scriptobject.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/script/vtcalchelperevent.h"

#include "vtlib/core/log/logger.h"

#include "platform/rtl/exception.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/script/scriptref.h"

namespace vt {

namespace {

// Frees the value when the access that uses it ends, however it ends.
struct TUseOnce {
    THelperValue* Value;
    // Declared before the read or write, the guard is destroyed after the accessor's result is
    // built, and it still runs when the read throws.
    ~TUseOnce() { delete Value; }
};

}  // namespace

THelperValue* THelperValue::New(const rtti::TObjectRef& ASelf, const QString& AName, TValType AValType)
{
    auto* value = new THelperValue;
    value->FValueSettings = THelpValueType{AName, ASelf, AValType};
    // Its caller's: it frees itself once used, or whoever holds it frees it.
    value->SetFreeable(true);
    return value;
}

THelperValue::~THelperValue()
{
    // The engine learns of the freeing before the memory goes, so a script reference to this value
    // fails instead of reaching freed memory.
    script::NotifyObjectFreed(this);
}

const rtti::TRttiProperty* THelperValue::Member() const
{
    const THelpValueType& v = FValueSettings;
    const rtti::TRttiClass* cls = v.Self.Class();
    // vtMethod counts as a field here: for example, Methods("Foo").AsInteger reads the field Foo.
    const bool property = v.ValType == vtProperty || v.ValType == vtEvent;
    // A nil Self has no class and falls through to the EPropertyError below.
    const rtti::TRttiProperty* member = !cls ? nullptr : property ? cls->FindProperty(v.Name) : cls->FindField(v.Name);
    if (!member)
        throw rtti::EPropertyError(QStringLiteral("%1 %2 does not exist")
                                       .arg(property ? QStringLiteral("Property") : QStringLiteral("Field"), v.Name));
    return member;
}

rtti::TValue THelperValue::Read() const
{
    return Member()->GetValue(FValueSettings.Self);
}

void THelperValue::Write(const rtti::TValue& AValue) const
{
    Member()->SetValue(FValueSettings.Self, AValue);
}

qint32 THelperValue::AsInteger()
{
    TUseOnce once{this};
    return Read().AsInteger();
}

bool THelperValue::AsBoolean()
{
    TUseOnce once{this};
    return Read().AsBoolean();
}

double THelperValue::AsExtended()
{
    TUseOnce once{this};
    return Read().AsExtended();
}

qint64 THelperValue::AsInt64()
{
    TUseOnce once{this};
    return Read().AsInt64();
}

QString THelperValue::AsString()
{
    TUseOnce once{this};
    return Read().AsString();
}

Variant THelperValue::AsVariant()
{
    TUseOnce once{this};
    return Read().AsVariant();
}

Currency THelperValue::AsCurrency()
{
    TUseOnce once{this};
    return Read().AsCurrency();
}

rtti::TObjectRef THelperValue::Target(std::unique_ptr<TVtCalcHelperEvent>& AOwned) const
{
    const THelpValueType& v = FValueSettings;
    // An event gives the handler now stored in its property; an unassigned handler gives nil and
    // nothing is made.
    if (v.ValType == vtEvent) {
        const rtti::TMethod handler = Read().AsMethod();
        if (!handler.Assigned())
            return rtti::TObjectRef();
        AOwned = std::make_unique<TVtCalcHelperEvent>();
        AOwned->Method = handler;
    } else if (v.ValType == vtMethod) {
        // A method is wrapped in a closure that calls the registry method on Self with the
        // caller's arguments. Handle keeps the return type, so that Exec returns an empty result
        // for a method without one.
        const rtti::TRttiMethod* method = v.Self.Class() ? v.Self.Class()->FindMethod(v.Name) : nullptr;
        if (!method)
            return rtti::TObjectRef();
        const rtti::TObjectRef self = v.Self;
        AOwned = std::make_unique<TVtCalcHelperEvent>();
        AOwned->Method = rtti::TMethod(method->CodeAddress(), self.Root(), [method, self](QList<rtti::TValue>& AArgs) {
            return method->Invoke(self, AArgs);
        });
        AOwned->Handle = method->ReturnType();
    } else {
        // A property or field gives its own value as an object; nothing is made, so AOwned stays
        // empty.
        return Read().AsObject();
    }
    // Both made kinds record the object, kind and name, which Exec uses to look the member up
    // again.
    AOwned->Obj = v.Self;
    AOwned->HType = v.ValType;
    AOwned->MName = v.Name;
    return rtti::TObjectRef::Of(AOwned.get());
}

rtti::TObjectRef THelperValue::AsObject()
{
    TUseOnce once{this};
    std::unique_ptr<TVtCalcHelperEvent> made;
    const rtti::TObjectRef target = Target(made);
    // Without release the unique_ptr would delete the record on return and the returned reference
    // would dangle; marked freeable, it is now the script's to free.
    if (made)
        made.release()->SetFreeable(true);  // the caller owns it now
    return target;
}

void THelperValue::SetAsInteger(qint32 AValue)
{
    TUseOnce once{this};
    Write(rtti::TValue::From(AValue));
}

void THelperValue::SetAsBoolean(bool AValue)
{
    TUseOnce once{this};
    Write(rtti::TValue::From(AValue));
}

void THelperValue::SetAsExtended(double AValue)
{
    TUseOnce once{this};
    Write(rtti::TValue::From(AValue));
}

void THelperValue::SetAsInt64(qint64 AValue)
{
    TUseOnce once{this};
    Write(rtti::TValue::From(AValue));
}

void THelperValue::SetAsString(const QString& AValue)
{
    TUseOnce once{this};
    Write(rtti::TValue::From(AValue));
}

void THelperValue::SetAsVariant(const Variant& AValue)
{
    TUseOnce once{this};
    Write(ValueOfScriptVariant(AValue));
}

void THelperValue::SetAsCurrency(Currency AValue)
{
    TUseOnce once{this};
    Write(rtti::TValue::FromCurrency(AValue));
}

void THelperValue::SetAsObject(const rtti::TObjectRef& AValue)
{
    const THelpValueType& v = FValueSettings;
    // Every kind except events is written as an object through Member, like the other typed
    // writes.
    if (v.ValType != vtEvent) {
        TUseOnce once{this};
        Write(ObjectValue(AValue));
        return;
    }
    // This path has no guard, so the value stays alive. The event is set only when the class has a
    // published event property of that name; otherwise nothing happens.
    const rtti::TRttiProperty* event = v.Self.Class() ? v.Self.Class()->FindProperty(v.Name) : nullptr;
    if (!event || event->Visibility() != rtti::mvPublished || !event->IsEvent())
        return;
    // Only a TVtCalcHelperEvent supplies a handler; any other object, or nil, clears the event
    // with an empty method.
    const bool record = !AValue.IsNil() && rtti::ClassName(AValue) == u"TVtCalcHelperEvent";
    const TVtCalcHelperEvent* holder = record ? AValue.As<TVtCalcHelperEvent>() : nullptr;
    event->SetValue(v.Self, rtti::TValue::FromMethod(holder ? holder->Method : rtti::TMethod(), event->PropertyType()));
}

bool THelperValue::Exists()
{
    TUseOnce once{this};
    const THelpValueType& v = FValueSettings;
    const rtti::TRttiClass* cls = v.Self.Class();
    if (!cls)
        return false;
    // Events and methods are checked as fields here, whereas Member looks events up as properties.
    return v.ValType == vtProperty ? cls->FindProperty(v.Name) != nullptr : cls->FindField(v.Name) != nullptr;
}

Variant THelperValue::Exec(const QList<Variant>& AParams)
{
    TUseOnce once{this};
    try {
        std::unique_ptr<TVtCalcHelperEvent> made;
        // A missing method or an unassigned handler gives a nil target and so an empty result;
        // made owns any record built and frees it when Exec leaves.
        const rtti::TObjectRef target = Target(made);
        // The owner holds a box as a script does, as the Integer _Pobject gave: one naming a live
        // box is that box, whoever calls.
        QList<rtti::TValue> args;
        for (const Variant& p : ScriptArguments(AParams))
            args.append(UnboxedArgument(p));
        // For a property or field, only a TVtCalcHelperEvent stored there can be called; any other
        // object, or nil, gives an empty result.
        if (target.IsNil() || rtti::ClassName(target) != u"TVtCalcHelperEvent")
            return Variant();
        const TVtCalcHelperEvent* ev = target.As<TVtCalcHelperEvent>();
        if (ev->HType == vtMethod) {
            const rtti::TValue result = ev->Method.Invoke(args);
            return ev->Handle ? result.AsVariant() : Variant();
        }
        // For an event record, the property is looked up again on its object, so the handler
        // called is the one assigned now, not the one copied into Method. A property that is not
        // an event does nothing.
        const rtti::TRttiClass* cls = ev->Obj.Class();
        if (const rtti::TRttiProperty* p = cls ? cls->FindProperty(ev->MName) : nullptr) {
            if (p->IsEvent())
                if (const rtti::TMethod handler = p->GetValue(ev->Obj).AsMethod(); handler.Assigned())
                    handler.Invoke(args);
            return Variant();
        }
        // When the object has no property of that name, a registry method of that name is invoked
        // on it.
        if (const rtti::TRttiMethod* m = cls ? cls->FindMethod(ev->MName) : nullptr)
            return m->Invoke(ev->Obj, args).AsVariant();
    } catch (const std::exception& e) {
        // The script only sees an empty result; the log keeps why.
        TVtLogger::Instance()->Error(QStringLiteral("THelperValue.Exec(%1): %2: %3")
                                         .arg(FValueSettings.Name, ExceptionClassName(e), ExceptionMessage(e)));
    }
    // Reached after any caught exception, and when the record's object has neither a property nor
    // a method of its name.
    return Variant();
}

}  // namespace vt
