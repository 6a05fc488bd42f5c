/*
 * Converts objects, values and event handlers between the script engine and the class registry. A
 * QObject passes across directly. Any other object goes through a table of families keyed by root
 * type, each entry holding a pair of conversion functions added by AddScriptFamily. The first call
 * to Families() fills in the known families and installs the engine's ownership and keeper rules,
 * so every path that hands an object over calls it first. ScriptValue and ArgumentValue turn
 * script values into typed values by the target type's kind. SetScriptValue and ScriptVariantOf
 * convert the other way, and HandlerOf wraps a script procedure so a registry event can run it and
 * read back its var arguments.
 */
#include "vtlib/script/scriptobject.h"

#include "vtlib/script/classreference.h"

#include "platform/db/dataset.h"
#include "platform/rtl/exception.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/typeinfo.h"
#include "platform/script/callcontext.h"
#include "platform/script/exec.h"
#include "platform/script/program.h"
#include "platform/script/runner.h"
#include "platform/script/scripterror.h"
#include "platform/vcl/component.h"

#include <QHash>

#include <functional>
#include <typeindex>

namespace vt {

namespace {

// Both pointers stay null for a type with no family. QHash::value returns this default for a
// missing key, so callers test the pointer before calling through it.
struct TFamily {
    detail::TToScript ToScript = nullptr;
    detail::TToObject ToObject = nullptr;
};

QHash<std::type_index, TFamily>& FamilyTable()
{
    // The table is created on first use and never destroyed, so a lookup made late in static
    // destruction still finds it.
    static auto* families = new QHash<std::type_index, TFamily>;
    return *families;
}

// The class library's QObjects that scripts may not free: a sub-object its owner keeps (a grid's
// columns, a column's title, a control's font), i.e. a QObject with a parent that is neither a
// component (whose owner lets go of it) nor a collection item (which leaves its collection).
bool OwnerKeeps(const QObject* AObject)
{
    // An object with no parent has no owner keeping it, so scripts may free it.
    if (!AObject->parent())
        return false;
    const rtti::TObjectRef object = rtti::TObjectRef::Of(const_cast<QObject*>(AObject));
    return !rtti::InheritsFrom(object, u"TComponent") && !rtti::InheritsFrom(object, u"TCollectionItem");
}

QObject* OwnerOf(const QObject* AObject)
{
    return vcl::Owner(AObject);
}

QList<QObject*> OwnedBy(const QObject* AOwner)
{
    return vcl::Components(AOwner);
}

// A field's values live in its data set: while the data set's code runs, the field stays.
const void* KeeperOf(const void* AObject, const std::type_info& AType)
{
    // Only fields have a keeper. Every other type answers null.
    if (AType != typeid(db::TField))
        return nullptr;
    const db::TDataSet* dataSet = static_cast<const db::TField*>(AObject)->DataSet();
    // A field with no data set has no keeper either.
    return dataSet ? static_cast<const QObject*>(dataSet) : nullptr;
}

const QHash<std::type_index, TFamily>& Families()
{
    // The static initializer runs the lambda once, on the first call. Callers that only need the
    // rules in place call Families() and discard the result.
    static const bool known = [] {
        detail::AddKnownScriptFamilies();
        script::SetQObjectRules(&OwnerKeeps, &OwnerOf, &OwnedBy);
        script::SetKeeperRule(&KeeperOf);
        return true;
    }();
    Q_UNUSED(known);
    return FamilyTable();
}

// These are the kinds whose value AsOrdinal can read. SetScriptValue uses this test to pick
// AsOrdinal over AsInt64 or the first character of the text.
bool IsOrdinalValue(const rtti::TValue& AValue)
{
    switch (AValue.Kind()) {
    case rtti::tkInteger:
    case rtti::tkInt64:
    case rtti::tkChar:
    case rtti::tkWChar:
    case rtti::tkEnumeration:
    case rtti::tkSet: return true;
    default: return false;
    }
}

QChar FirstChar(const QString& AText)
{
    // Empty text gives the null QChar, code 0, instead of indexing past the end. For example, ""
    // gives 0 and "AB" gives 'A' (65).
    return AText.isEmpty() ? QChar() : AText[0];
}

}  // namespace

void detail::AddScriptFamily(const std::type_info& ARootType, TToScript AToScript, TToObject AToObject)
{
    // Inserting again for the same root type replaces the earlier pair, so the last registration
    // wins.
    FamilyTable().insert(std::type_index(ARootType), TFamily{AToScript, AToObject});
}

rtti::TObjectRef ObjectRefOf(const script::TScriptRef& AObject)
{
    void* p = AObject.Get();
    if (!p)
        return rtti::TObjectRef();
    // QObjects are tested before the table, so a QObject never needs a family. A type without a
    // family, or a reference with no C++ type, yields nil.
    if (QObject* q = AObject.GetQObject())
        return rtti::TObjectRef::Of(q);
    const std::type_info* type = AObject.CppType();
    const TFamily family = type ? Families().value(std::type_index(*type)) : TFamily();
    return family.ToObject ? family.ToObject(p) : rtti::TObjectRef();
}

rtti::TObjectRef ArgumentObjectOf(const script::TScriptRef& AObject)
{
    // An object that has been freed is the engine's error for a freed object, as using it
    // directly is, not a nil.
    if (AObject.IsFreed())
        script::RaiseScriptError(script::erNullPointerException, script::TextFreedObject(), script::SrcPos());
    return ObjectRefOf(AObject);
}

script::TScriptRef ScriptRefOf(const rtti::TObjectRef& AObject)
{
    // A gone object keeps its address, so the script sees a freed object rather than nil.
    if (AObject.IsGone())
        return script::TScriptRef::Gone(AObject.Address());
    if (AObject.IsNil())
        return script::TScriptRef();
    // The call is made for its side effect: the engine's QObject and keeper rules must be set
    // before a script reference to a QObject is made.
    Families();
    if (QObject* q = AObject.AsQObject())
        return script::TScriptRef::Of(q);
    // Reusing the reference scripts already hold for this root keeps one script identity per
    // object, so comparisons in the script still match.
    script::TScriptRef held = script::TScriptRef::Find(AObject.Root());
    if (!held.IsNil())
        return held;
    // RootType is only dereferenced here, after the nil and gone cases have returned.
    const TFamily family = Families().value(std::type_index(*AObject.RootType()));
    if (!family.ToScript)
        throw EInvalidCast(QStringLiteral("Objects of class %1 cannot be handed to scripts").arg(rtti::ClassName(AObject)));
    return family.ToScript(AObject.Root());
}

rtti::TValue ObjectValue(const rtti::TObjectRef& AObject)
{
    if (!AObject.IsNil())
        return rtti::TValue::FromObject(AObject);
    // A nil object carries no class of its own, so it is typed as TObject, or untyped if TObject
    // is not registered.
    const rtti::TRttiClass* root = rtti::FindRttiClass(u"TObject");
    return rtti::TValue::FromObject(AObject, root ? root->TypeInfo() : nullptr);
}

rtti::TValue ScriptValue(const script::TPSValueRef& AValue, const rtti::TTypeInfo* AType, script::TPSExec* AExec)
{
    using script::TypeKind;
    // With no target type, for example an argument beyond the declared parameters, the value
    // passes through as a Variant.
    if (!AType)
        return rtti::TValue::FromVariant(AValue.ToVariant());
    switch (AType->Kind()) {
    case rtti::tkInteger:
    // The value is read as a 64-bit integer and Cast then narrows it to the parameter's own
    // integer type.
    case rtti::tkInt64: return rtti::TValue::From(AValue.ToInt64()).Cast(AType);
    case rtti::tkChar:
    case rtti::tkWChar: {
        // A string argument for a Char parameter uses its first character, so "" gives code 0. A
        // numeric argument is taken as the character code.
        const qint64 code = AValue.Kind() == TypeKind::String ? FirstChar(AValue.ToString()).unicode() : AValue.ToInt64();
        return rtti::TValue::FromOrdinal(AType, code);
    }
    case rtti::tkEnumeration:
        // Boolean is an enumeration in the registry, but the script holds it as a bool, not as an
        // ordinal.
        if (AType->IsBoolean())
            return rtti::TValue::From(AValue.ToBool());
        return rtti::TValue::FromOrdinal(AType, AValue.ToInt64());
    case rtti::tkFloat:
        if (AType->FloatKind() == rtti::TTypeInfo::fkCurr)
            return rtti::TValue::FromCurrency(AValue.ToCurrency());
        return rtti::TValue::FromFloat(AType, AValue.ToDouble());
    case rtti::tkString:
    case rtti::tkLString:
    case rtti::tkWString:
    case rtti::tkUString: return rtti::TValue::FromString(AValue.ToString()).Cast(AType);
    // The set is built from the first word of the script's set bits.
    case rtti::tkSet: return rtti::TValue::FromSet(AType, AValue.ToSet().W[0]);
    case rtti::tkClass: {
        const rtti::TObjectRef object = ArgumentObjectOf(AValue.ToObject());
        // A nil object is given the parameter's class type. A non-nil object is typed by its own
        // class.
        return object.IsNil() ? rtti::TValue::FromObject(object, AType) : rtti::TValue::FromObject(object);
    }
    case rtti::tkMethod:
        // Only a script procedure run with a known executor becomes a handler. Anything else
        // becomes an unassigned handler of the event type.
        if (AExec && AValue.Kind() == TypeKind::Proc)
            return rtti::TValue::FromMethod(HandlerOf(AExec->MethodOf(AValue)), AType);
        return rtti::TValue::FromMethod(rtti::TMethod(), AType);
    case rtti::tkDynArray: {
        const rtti::TTypeInfo* element = AType->ElementType();
        if (element && element->Kind() == rtti::tkClass) {
            QList<rtti::TObjectRef> objects;
            for (qint64 i = 0; i < AValue.Length(); ++i)
                objects.append(ArgumentObjectOf(AValue.Item(i).ToObject()));
            return rtti::TValue::FromObjects(AType, objects);
        }
        QList<Variant> items;
        for (qint64 i = 0; i < AValue.Length(); ++i)
            items.append(AValue.Item(i).ToVariant());
        return rtti::TValue::FromArray(AType, items);
    }
    case rtti::tkClassRef: {
        // The script holds a class as a TClassReference object. Any other object, or nil, gives a
        // null class.
        const TClassReference* ref = ObjectRefOf(AValue.ToObject()).As<TClassReference>();
        return rtti::TValue::FromClass(ref ? ref->Class() : nullptr);
    }
    case rtti::tkRecord: {
        QList<Variant> fields;
        // Fields are read by name in the order of the record type's parameters, so the script's
        // field order does not matter.
        for (const rtti::TRttiParameter& f : AType->Params())
            fields.append(AValue.FieldByName(f.Name).ToVariant());
        return rtti::TValue::FromRecord(AType, fields);
    }
    default: return ValueOfScriptVariant(AValue.ToVariant());
    }
}

rtti::TValue ArgumentValue(const script::TPSValueRef& AValue, const rtti::TRttiParameter* AParam, script::TPSExec* AExec)
{
    if (!AParam)
        return ScriptValue(AValue, nullptr, AExec);
    // Only a by-address class parameter receiving a script object is treated specially here. Every
    // other argument goes through ScriptValue.
    if (AParam->ByAddress && AParam->ParamType && AParam->ParamType->Kind() == rtti::tkClass
        && AValue.Kind() == script::TypeKind::Class) {
        const script::TScriptRef object = AValue.ToObject();
        if (object.IsFreed())
            return rtti::TValue::FromObject(rtti::TObjectRef::Gone(nullptr, object.Address()), AParam->ParamType);
    }
    return ScriptValue(AValue, AParam->ParamType, AExec);
}

void SetScriptValue(const script::TPSValueRef& ATarget, const rtti::TValue& AValue, script::TPSExec* AExec)
{
    using script::TypeKind;
    // The conversion is chosen by the script target's kind, not by the kind of the host value.
    switch (ATarget.Kind()) {
    case TypeKind::Boolean: ATarget.SetBool(AValue.AsBoolean()); break;
    case TypeKind::Integer:
    case TypeKind::Enum: ATarget.SetInt64(IsOrdinalValue(AValue) ? AValue.AsOrdinal() : AValue.AsInt64()); break;
    case TypeKind::Char:
    case TypeKind::AnsiChar:
        ATarget.SetInt64(IsOrdinalValue(AValue) ? AValue.AsOrdinal() : FirstChar(AValue.AsString()).unicode());
        break;
    case TypeKind::Float: ATarget.SetDouble(AValue.AsExtended()); break;
    case TypeKind::Currency: ATarget.SetCurrency(AValue.AsCurrency()); break;
    case TypeKind::String: ATarget.SetString(AValue.AsString()); break;
    case TypeKind::Set: {
        script::SetVal bits;
        bits.W[0] = AValue.AsSetBits();
        ATarget.SetSet(bits);
        break;
    }
    case TypeKind::Class:
        if (AValue.Kind() == rtti::tkClassRef)
            ATarget.SetObject(ScriptRefOf(rtti::TObjectRef::Of(TClassReference::Of(AValue.AsClass()))));
        else
            ATarget.SetObject(ScriptRefOf(AValue.AsObject()));
        break;
    case TypeKind::Record: {
        // Field by field, by name: a TPoint the host gives fills the script's X and Y.
        const rtti::TTypeInfo* type = AValue.TypeInfo();
        const QList<Variant> fields = AValue.AsRecord();
        // The loop stops at the shorter of the type's fields and the value's fields. Without type
        // info nothing is written. Each field is cast to its own type and written recursively.
        for (qsizetype i = 0; type && i < type->Params().size() && i < fields.size(); ++i) {
            const rtti::TRttiParameter& f = type->Params()[i];
            SetScriptValue(ATarget.FieldByName(f.Name), rtti::TValue::FromVariant(fields[i]).Cast(f.ParamType), AExec);
        }
        break;
    }
    case TypeKind::Proc: {
        const rtti::TMethod handler = AValue.AsMethod();
        script::TPSMethod method;
        // A handler is turned back into a script procedure only when HandlerOf built it for this
        // executor. Its Data is then the executor, it has no native type, and its Code is the
        // routine info. Any other handler writes a nil method.
        if (AExec && handler.Data() == AExec && !handler.NativeType()) {
            const auto* routine = static_cast<const script::RoutineInfo*>(handler.Code());
            method = AExec->GetProcAsMethod(routine->Name);
        }
        if (AExec)
            AExec->SetMethod(ATarget, method);
        break;
    }
    case TypeKind::Variant:
        // Objects go through ScriptVariantOf so the script reads the Variant back as the same
        // object.
        if (AValue.IsObject()) {
            QList<script::TScriptRef> keep;
            ATarget.SetVariant(ScriptVariantOf(AValue, keep));
        } else {
            ATarget.SetVariant(AValue.AsVariant());
        }
        break;
    default: ATarget.SetVariant(AValue.AsVariant()); break;
    }
}

Variant ScriptVariantOf(const rtti::TValue& AValue, QList<script::TScriptRef>& AKeep)
{
    if (AValue.IsEmpty())
        return Variant();
    if (AValue.Kind() == rtti::tkClassRef)
        return ScriptVariantOf(ObjectValue(rtti::TObjectRef::Of(TClassReference::Of(AValue.AsClass()))), AKeep);
    if (AValue.IsObject()) {
        const script::TScriptRef ref = ScriptRefOf(AValue.AsObject());
        // The reference is appended even when it is nil, so AKeep gets one entry for each object
        // argument.
        AKeep.append(ref);
        return ref.IsNil() ? Variant() : script::VariantOf(ref);
    }
    if (AValue.Kind() == rtti::tkMethod)
        return Variant();
    // A non-Boolean enumeration goes to the script as its ordinal. Boolean stays a bool.
    if (AValue.Kind() == rtti::tkEnumeration && !AValue.TypeInfo()->IsBoolean())
        return Variant(int(AValue.AsOrdinal()));
    return AValue.AsVariant();
}

rtti::TValue ValueOfScriptVariant(const Variant& AValue)
{
    // A by-address Variant that matches no object scripts hold, or matches only a nil object,
    // falls through to a plain Variant.
    if (AValue.IsByRef()) {
        const rtti::TObjectRef object = ObjectRefOf(script::TScriptRef::Find(AValue.ToPointer()));
        if (!object.IsNil())
            return ObjectValue(object);
    }
    return rtti::TValue::FromVariant(AValue);
}

namespace {

// A var argument's new value from the script, as a value of the type it was passed as; objects
// and handlers are not passed back.
rtti::TValue ReturnedAs(const rtti::TValue& AOld, const Variant& ANew)
{
    // The type comes from the old value, so the new value keeps the kind the host passed. Kinds
    // without a case, such as class, method, set and record, keep their old value.
    const rtti::TTypeInfo* type = AOld.TypeInfo();
    switch (AOld.Kind()) {
    case rtti::tkEnumeration:
        return type->IsBoolean() ? rtti::TValue::From(ANew.ToBoolean()) : rtti::TValue::FromOrdinal(type, ANew.ToInt64());
    case rtti::tkInteger:
    case rtti::tkInt64: return rtti::TValue::FromOrdinal(type, ANew.ToInt64());
    case rtti::tkChar:
    case rtti::tkWChar:
        return rtti::TValue::FromOrdinal(type, VarIsStr(ANew) ? FirstChar(ANew.ToString()).unicode() : ANew.ToInt64());
    case rtti::tkFloat:
        return type->FloatKind() == rtti::TTypeInfo::fkCurr ? rtti::TValue::FromCurrency(ANew.ToCurrency())
                                                             : rtti::TValue::FromFloat(type, ANew.ToDouble());
    case rtti::tkString:
    case rtti::tkLString:
    case rtti::tkWString:
    case rtti::tkUString: return rtti::TValue::FromString(ANew.ToString());
    case rtti::tkVariant: return rtti::TValue::FromVariant(ANew);
    default: return AOld;
    }
}

}  // namespace

rtti::TMethod HandlerOf(const script::TPSMethod& AMethod)
{
    if (!AMethod.IsAssigned())
        return rtti::TMethod();
    // AMethod is captured by value, so the handler stays valid after the caller's TPSMethod goes
    // away.
    return rtti::TMethod(AMethod.Code, AMethod.Data, [AMethod](QList<rtti::TValue>& AArgs) {
        // The references in keep hold the argument objects for the length of the call.
        QList<script::TScriptRef> keep;
        QList<Variant> args;
        for (const rtti::TValue& a : AArgs)
            args.append(ScriptVariantOf(a, keep));
        const Variant result = script::TPSExec::CallMethodVar(AMethod, args);
        // The event's caller keeps what the handler gave its var parameters (a close action, a
        // key); it takes back only those.
        for (qsizetype i = 0; i < AArgs.size() && i < args.size(); ++i)
            AArgs[i] = ReturnedAs(AArgs[i], args[i]);
        return ValueOfScriptVariant(result);
    });
}

namespace {

// The executor's class-name hook: the class registry's name of an object, the nearest class the
// script knows; the hook it replaced answers for the rest.
struct TClassNameHook {
    // Exec is the executor this hook was installed on. Previous is the hook it replaced, which may
    // be empty.
    script::TPSExec* Exec;
    std::function<QString(const script::TScriptRef&)> Previous;

    QString operator()(const script::TScriptRef& AObject) const
    {
        // The engine names its own exception objects.
        if (!(AObject.CppType() && *AObject.CppType() == typeid(Exception))) {
            const rtti::TRttiClass* cls = ObjectRefOf(AObject).Class();
            const script::Program* program = Exec->GetProgram();
            // The walk starts at the object's registry class and climbs through its parents. If
            // class TB derives from TA and the script declares only TA, an object of TB is named
            // "TA".
            for (const rtti::TRttiClass* c = cls; c && program; c = c->Parent())
                if (program->FindClass(c->Name()))
                    return c->Name();
            // When no ancestor is known to the script, the registry's own name is used. With no
            // registry class at all, Previous answers.
            if (cls)
                return cls->Name();
        }
        return Previous ? Previous(AObject) : QString();
    }
};

}  // namespace

void BindScriptClassNames(script::TPSExec& AExec)
{
    Families();
    auto& hook = AExec.GetRunner().ClassNameOf;
    // The target test keeps a second call on the same executor from wrapping one TClassNameHook
    // inside another.
    if (!hook.target<TClassNameHook>())
        hook = TClassNameHook{&AExec, hook};
    // A name the class registry does not know yields a nil reference.
    AExec.GetRunner().ClassReferenceOf = [](const QString& AClassName) {
        const rtti::TRttiClass* cls = rtti::FindRttiClass(AClassName);
        return cls ? ScriptRefOf(rtti::TObjectRef::Of(TClassReference::Of(cls))) : script::TScriptRef();
    };
}

}  // namespace vt
