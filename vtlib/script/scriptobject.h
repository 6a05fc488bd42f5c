#pragma once
// How scripts and the class registry hand objects, values and event handlers to each other. A
// script holds an object as a TScriptRef, which knows whether the object still lives; the class
// registry reaches it as a TObjectRef, which knows its class. Objects that are not QObjects are
// handed over as the root of their family, so that either reference can be made from the other.

#include "platform/rtl/variant.h"
#include "platform/rtti/method.h"
#include "platform/rtti/objectref.h"
#include "platform/rtti/value.h"
#include "platform/script/scriptref.h"

#include <QList>

#include <type_traits>
#include <typeinfo>

namespace vt::rtti {
class TTypeInfo;
struct TRttiParameter;
}  // namespace vt::rtti

namespace vt::script {
class TPSExec;
class TPSValueRef;
struct TPSMethod;
}  // namespace vt::script

namespace vt {

// The registry's reference of an object a script holds; nil for nil, for a freed object and for
// an object of a family scripts were not told of.
rtti::TObjectRef ObjectRefOf(const script::TScriptRef& AObject);
// The same for an object a script passes to a host routine or member: a freed one raises the
// engine's error for a freed object ("Object has been freed"), as any other use of it does.
rtti::TObjectRef ArgumentObjectOf(const script::TScriptRef& AObject);
// The script's reference of an object: the one scripts hold already, or a new one. Raises
// EInvalidCast for an object of a family scripts were not told of.
script::TScriptRef ScriptRefOf(const rtti::TObjectRef& AObject);

namespace detail {
using TToScript = script::TScriptRef (*)(void* ARoot);
using TToObject = rtti::TObjectRef (*)(void* ARoot);
void AddScriptFamily(const std::type_info& ARootType, TToScript AToScript, TToObject AToObject);
// The families of the framework's classes that are no QObjects; added before the first hand-over.
void AddKnownScriptFamilies();
}  // namespace detail

// Lets scripts hold objects of the family whose root is TRoot (a family that is not QObject's);
// freeing one from a script deletes it as a TRoot. The root is a TTrackedObject, so that scripts
// see an object of the family gone however it went, and know whether they may free it.
template <class TRoot>
void RegisterScriptFamily()
{
    static_assert(std::is_base_of_v<TTrackedObject, TRoot>,
                  "scripts hold only objects whose end they can see: derive the root from TTrackedObject");
    detail::AddScriptFamily(
        typeid(TRoot), [](void* p) { return script::TScriptRef::Of(static_cast<TRoot*>(p)); },
        [](void* p) { return rtti::TObjectRef::Of(static_cast<TRoot*>(p)); });
}

// An object as a typed value of its class (nil as a TObject).
rtti::TValue ObjectValue(const rtti::TObjectRef& AObject);

// A script value as a typed value of AType: numbers, text, sets and enumerations by the class
// registry's rules, an object by its registry reference, a script procedure as a handler that
// runs it on its executor (AExec, the executor of the call).
rtti::TValue ScriptValue(const script::TPSValueRef& AValue, const rtti::TTypeInfo* AType, script::TPSExec* AExec);
// A script's argument for a registry method's parameter (AParam null: one beyond them):
// ScriptValue of the parameter's type, and an object the script has freed, where the parameter
// only compares addresses (TRttiParameter::ByAddress), a gone reference of its address.
rtti::TValue ArgumentValue(const script::TPSValueRef& AValue, const rtti::TRttiParameter* AParam, script::TPSExec* AExec);
// Writes a typed value into a script value, converted to the script value's type. A handler reads
// back as a script procedure only when it runs a procedure of AExec's script (nil otherwise).
void SetScriptValue(const script::TPSValueRef& ATarget, const rtti::TValue& AValue, script::TPSExec* AExec);

// A typed value as a Variant for a script procedure's argument: an object as the by-address
// Variant a script reads back as that object (its reference kept in AKeep for the call).
Variant ScriptVariantOf(const rtti::TValue& AValue, QList<script::TScriptRef>& AKeep);
// A Variant from a script as a typed value: a by-address Variant of an object scripts hold is
// that object.
rtti::TValue ValueOfScriptVariant(const Variant& AValue);

// A script procedure as a handler the class registry stores in an event: its code is the
// procedure, its data the executor; it runs by the event rules of the executor.
rtti::TMethod HandlerOf(const script::TPSMethod& AMethod);

// Makes the executor name the objects its scripts hold by their class-registry names (ClassName,
// "is", "as" and checked casts), the nearest class the script knows, and turn a class named where
// a TClass is expected into the TClass of that registry class.
void BindScriptClassNames(script::TPSExec& AExec);

}  // namespace vt
