// The script host's own classes in the class registry: the JSON tree, the member helper and its
// values, the event record, the integer box and the root of the global classes.

#include "vtlib/script/classinfo.h"
#include "vtlib/script/helper.h"
#include "vtlib/script/helpervalue.h"
#include "vtlib/script/json.h"
#include "vtlib/script/scriptobject.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/script/vtcalchelperevent.h"

#include "platform/rtti/classbuilder.h"

namespace vt {

namespace {

using rtti::TObjectRef;
using rtti::TValue;

// A parameter as name and type text; the type is looked up in the registry by name when the
// signature is built.
struct TParamText {
    const char* Name;
    const char* Type;
};

// A method whose invoker takes the object as it is, whatever its class (THelper's members).
void AnyObjectMethod(rtti::TRegistrar& r, rtti::TRttiClass& AClass, const char* AName, QList<TParamText> AParams,
                     const char* AResult, rtti::TRttiMethod::TInvoker AInvoke)
{
    // The method is added as a procedure. The callback passed along then resolves the type texts,
    // sets the real signature and, when there is a result, makes it a function.
    r.AddMethod(AClass, QString::fromLatin1(AName), rtti::mkProcedure, std::move(AInvoke),
                [AParams, AResult](rtti::TRttiMethod& m) {
                    QList<rtti::TRttiParameter> params;
                    for (const TParamText& p : AParams) {
                        const rtti::TTypeInfo* type = rtti::FindType(QString::fromLatin1(p.Type));
                        // Parameters whose type is text are passed const and others get no flags;
                        // a type name the registry does not know leaves the type null instead of
                        // failing.
                        params.append({QString::fromLatin1(p.Name), type && type->IsText() ? rtti::pfConst : rtti::TParamFlags(),
                                       type, false, {}});
                    }
                    // A null AResult, or a result type name that is not found, leaves the method a
                    // procedure. For example, Count with "Integer" becomes a function only if
                    // Integer is registered.
                    const rtti::TTypeInfo* result = AResult ? rtti::FindType(QString::fromLatin1(AResult)) : nullptr;
                    rtti::TRegistrar::SetMethodSignature(m, params, result);
                    rtti::TRegistrar::SetMethodKind(m, result ? rtti::mkFunction : rtti::mkProcedure);
                });
}

// A property of an object type that C++ gives as a registry reference.
void ObjectProperty(rtti::TRegistrar& r, rtti::TRttiClass& AClass, const char* AName, rtti::TRttiProperty::TGetter AGet,
                    rtti::TRttiProperty::TSetter ASet, bool AField)
{
    // Both hold any object or none: nil is a value of theirs (no object; for an event, no handler).
    rtti::TRttiProperty& made = r.AddProperty(
        AClass, QString::fromLatin1(AName), std::move(AGet), std::move(ASet),
        [] {
            // The property's type is TObject's, looked up inside the callback; when TObject is not
            // registered the type is null.
            const rtti::TRttiClass* root = rtti::FindRttiClass(u"TObject");
            return root ? root->TypeInfo() : nullptr;
        },
        AField ? rtti::mvPublic : rtti::mvPublished, AField);
    rtti::TRegistrar::SetPropertyAcceptsNil(made);
}

void DescribeHelper(rtti::TRegistrar& r)
{
    rtti::Enum<TValType>(r, "TValType", {"vtProperty", "vtField", "vtEvent", "vtMethod"});
    rtti::Enum<TAsCalcHelperDataType>(r, "TAsCalcHelperDataType", {"achDTObject", "achDTPointer"});

    // THelper is described with typeid(void), so it has no C++ type of its own. Each member is
    // added through AnyObjectMethod, and each invoker wraps whatever object it receives in a
    // THelper.
    rtti::TRttiClass& helper = r.DescribeNamed(QStringLiteral("THelper"), typeid(void));
    r.SetUnit(helper, QStringLiteral("VtPsHelperU"));
    r.SetParent(helper, QStringLiteral("TObject"));
    // Turns the THelperValue pointer that a THelper lookup returns into an object value for the
    // script.
    auto value = [](THelperValue* v) { return ObjectValue(TObjectRef::Of(v)); };
    AnyObjectMethod(r, helper, "ClassName", {}, "string",
                    [](const TObjectRef& s, QList<TValue>&) { return TValue::From(THelper(s).ClassName()); });
    // Arguments arrive as a list in declaration order, so a[0] is the one declared parameter.
    AnyObjectMethod(r, helper, "ClassNameIs", {{"Name", "string"}}, "Boolean", [](const TObjectRef& s, QList<TValue>& a) {
        return TValue::From(THelper(s).ClassNameIs(a[0].AsString()));
    });
    // ClassParent yields a class reference rather than an object, so FromClass is used.
    AnyObjectMethod(r, helper, "ClassParent", {}, "TClass",
                    [](const TObjectRef& s, QList<TValue>&) { return TValue::FromClass(THelper(s).ClassParent()); });
    AnyObjectMethod(r, helper, "UnitName", {}, "string",
                    [](const TObjectRef& s, QList<TValue>&) { return TValue::From(THelper(s).UnitName()); });
    AnyObjectMethod(r, helper, "ToInteger", {}, "Integer",
                    [](const TObjectRef& s, QList<TValue>&) { return TValue::From(THelper(s).ToInteger()); });
    AnyObjectMethod(r, helper, "Items", {{"Index", "Integer"}}, "TObject", [](const TObjectRef& s, QList<TValue>& a) {
        return ObjectValue(THelper(s).Items(a[0].AsInteger()));
    });
    AnyObjectMethod(r, helper, "Count", {}, "Integer",
                    [](const TObjectRef& s, QList<TValue>&) { return TValue::From(THelper(s).Count()); });
    AnyObjectMethod(r, helper, "Fields", {{"AFieldName", "string"}}, "THelperValue",
                    [value](const TObjectRef& s, QList<TValue>& a) { return value(THelper(s).Fields(a[0].AsString())); });
    AnyObjectMethod(r, helper, "Propertys", {{"APropertyName", "string"}}, "THelperValue",
                    [value](const TObjectRef& s, QList<TValue>& a) { return value(THelper(s).Propertys(a[0].AsString())); });
    AnyObjectMethod(r, helper, "Events", {{"AEventName", "string"}}, "THelperValue",
                    [value](const TObjectRef& s, QList<TValue>& a) { return value(THelper(s).Events(a[0].AsString())); });
    AnyObjectMethod(r, helper, "Methods", {{"AMethodName", "string"}}, "THelperValue",
                    [value](const TObjectRef& s, QList<TValue>& a) { return value(THelper(s).Methods(a[0].AsString())); });
    AnyObjectMethod(r, helper, "CallcPascal", {{"ACallcStr", "string"}}, "Variant",
                    [](const TObjectRef& s, QList<TValue>& a) {
                        return TValue::FromVariant(THelper(s).CallcPascal(a[0].AsString()));
                    });

    // TVtHelper is also described without a C++ type; its one member returns the same object typed
    // as THelper, so THelper's members can be reached through it.
    rtti::TRttiClass& vtHelper = r.DescribeNamed(QStringLiteral("TVtHelper"), typeid(void));
    r.SetUnit(vtHelper, QStringLiteral("VtPsHelperU"));
    r.SetParent(vtHelper, QStringLiteral("TObject"));
    // The object itself is returned; only its type is changed, to THelper as found in the
    // registry.
    AnyObjectMethod(r, vtHelper, "AsHelper", {}, "THelper", [](const TObjectRef& s, QList<TValue>&) {
        return TValue::FromObject(s, rtti::FindType(u"THelper"));
    });

    // Each described C++ class gets a Free routine that deletes a void pointer as its own type;
    // here that type is THelperValue.
    r.Family(typeid(THelperValue)).Free = [](void* p) { delete static_cast<THelperValue*>(p); };
    // The built class is kept so AsObject can be added through ObjectProperty before Extend adds
    // the other members.
    rtti::TRttiClass& helperValue = rtti::Class<THelperValue>(r, "THelperValue", "VtPsHelperU").Parent("TObject").Class();
    // Reading from an object that is not a THelperValue yields nil, and writing to one does
    // nothing; AField false makes this a published property.
    ObjectProperty(
        r, helperValue, "AsObject",
        [](const TObjectRef& o) { return ObjectValue(o.As<THelperValue>() ? o.As<THelperValue>()->AsObject() : TObjectRef()); },
        [](const TObjectRef& o, const TValue& v) {
            if (THelperValue* h = o.As<THelperValue>())
                h->SetAsObject(v.AsObject());
        },
        false);
    // The remaining THelperValue members: the Type call after AsExtended names its type Extended,
    // Exists has only a getter and so cannot be written, and Exec takes a variant list named
    // AParams.
    rtti::Extend<THelperValue>(r)
        .Property("AsInteger", [](THelperValue& v) { return v.AsInteger(); }, [](THelperValue& v, qint32 x) { v.SetAsInteger(x); })
        .Property("AsBoolean", [](THelperValue& v) { return v.AsBoolean(); }, [](THelperValue& v, bool x) { v.SetAsBoolean(x); })
        .Property("AsExtended", [](THelperValue& v) { return v.AsExtended(); }, [](THelperValue& v, double x) { v.SetAsExtended(x); })
        .Type("Extended")
        .Property("AsInt64", [](THelperValue& v) { return v.AsInt64(); }, [](THelperValue& v, qint64 x) { v.SetAsInt64(x); })
        .Property("AsString", [](THelperValue& v) { return v.AsString(); }, [](THelperValue& v, const QString& x) { v.SetAsString(x); })
        .Property("AsVariant", [](THelperValue& v) { return v.AsVariant(); }, [](THelperValue& v, const Variant& x) { v.SetAsVariant(x); })
        .Property("AsCurrency", [](THelperValue& v) { return v.AsCurrency(); }, [](THelperValue& v, Currency x) { v.SetAsCurrency(x); })
        .Property("Exists", [](THelperValue& v) { return v.Exists(); })
        .Method("Exec", [](THelperValue& v, const QList<Variant>& p) { return v.Exec(p); }, "AParams");

    // TVtCalcHelperEvent's data members HType and MName are exposed directly as fields.
    r.Family(typeid(TVtCalcHelperEvent)).Free = [](void* p) { delete static_cast<TVtCalcHelperEvent*>(p); };
    rtti::Class<TVtCalcHelperEvent>(r, "TVtCalcHelperEvent", "VtPsHelperU")
        .Parent("TObject")
        .Field("HType", &TVtCalcHelperEvent::HType)
        .Field("MName", &TVtCalcHelperEvent::MName);

    // DataType is a plain field, while ObjectData goes through ObjectProperty because it holds an
    // object reference.
    r.Family(typeid(TToIntClass)).Free = [](void* p) { delete static_cast<TToIntClass*>(p); };
    rtti::TRttiClass& box = rtti::Class<TToIntClass>(r, "TToIntClass", "VtPsHelperU")
                                .Parent("TObject")
                                .Field("DataType", &TToIntClass::DataType)
                                .Class();
    // AField true makes ObjectData a public, field-like member like DataType, not a published
    // property; it reads as nil from an object of another class, and writes to one do nothing.
    ObjectProperty(
        r, box, "ObjectData",
        [](const TObjectRef& o) { return ObjectValue(o.As<TToIntClass>() ? o.As<TToIntClass>()->ObjectData() : TObjectRef()); },
        [](const TObjectRef& o, const TValue& v) {
            if (TToIntClass* b = o.As<TToIntClass>())
                b->SetObjectData(v.AsObject());
        },
        true);

    // TGenelClass is registered in the VtPsClassesU unit as a TObject descendant with a Free
    // routine and no members.
    r.Family(typeid(TGenelClass)).Free = [](void* p) { delete static_cast<TGenelClass*>(p); };
    rtti::Class<TGenelClass>(r, "TGenelClass", "VtPsClassesU").Parent("TObject");
}

void DescribeJson(rtti::TRegistrar& r)
{
    // Both enums are registered before TJSON, whose setType and getType take JDType.
    rtti::Enum<JDType>(r, "JDType", {"dtValue", "dtObject", "dtArray", "dtUnset"});
    rtti::Enum<JVType>(r, "JVType", {"vtText", "vtNumber", "vtBoolean", "vtNull"});
    r.Family(typeid(TJSON)).Free = [](void* p) { delete static_cast<TJSON*>(p); };
    // Overloaded members are chosen by static_cast to the exact signature, because taking the
    // address of an overloaded member needs one; setInt binds the int overload and setInt64 the
    // qint64 one. The last argument of each Method names its parameters, comma-separated for
    // LoadFromFile's two.
    rtti::Class<TJSON>(r, "TJSON", "JSON")
        .Parent("TObject")
        .Property("Name", &TJSON::Name)
        .Property("Code", static_cast<QString (TJSON::*)() const>(&TJSON::Code), &TJSON::SetCode)
        .Method("Item", static_cast<TJSON* (TJSON::*)(const QString&)>(&TJSON::Item), "Key")
        .Method("Value", &TJSON::Value, "Index")
        .Method("Key", &TJSON::Key, "Index")
        .Method("Has", &TJSON::Has, "Key")
        .Method("Clear", &TJSON::Clear)
        .Method("Count", &TJSON::Count)
        .Method("Remove", &TJSON::Remove, "n")
        .Method("setType", static_cast<void (TJSON::*)(JDType)>(&TJSON::setType), "aType")
        .Method("setArray", &TJSON::setArray, "newLength")
        .Method("setStr", static_cast<void (TJSON::*)(const QString&)>(&TJSON::setStr), "value")
        .Method("setInt", static_cast<void (TJSON::*)(int)>(&TJSON::setInt), "value")
        .Method("setInt64", static_cast<void (TJSON::*)(qint64)>(&TJSON::setInt64), "value")
        .Method("setNum", static_cast<void (TJSON::*)(double)>(&TJSON::setNum), "value")
        .Method("setBool", static_cast<void (TJSON::*)(bool)>(&TJSON::setBool), "value")
        .Method("setNull", static_cast<void (TJSON::*)()>(&TJSON::setNull))
        .Method("getStr", static_cast<QString (TJSON::*)(const QString&) const>(&TJSON::getStr), "def")
        .Method("getInt", static_cast<int (TJSON::*)(int) const>(&TJSON::getInt), "def")
        .Method("getInt64", static_cast<qint64 (TJSON::*)(qint64) const>(&TJSON::getInt64), "def")
        .Method("getNum", static_cast<double (TJSON::*)(double) const>(&TJSON::getNum), "def")
        .Method("getBool", static_cast<bool (TJSON::*)(bool) const>(&TJSON::getBool), "def")
        .Method("getType", static_cast<JDType (TJSON::*)(JDType) const>(&TJSON::getType), "def")
        .Method("isNull", static_cast<bool (TJSON::*)() const>(&TJSON::isNull))
        .Method("getJSON", static_cast<QString (TJSON::*)() const>(&TJSON::getJSON))
        .Method("LoadFromFile", &TJSON::LoadFromFile, "filename, utf")
        .Method("SaveToFile", &TJSON::SaveToFile, "filename");
}

}  // namespace

}  // namespace vt

// Registration entry for this module: the helper classes are described first, then JSON, both
// through the same registrar r.
VT_RTTI_REGISTRATION(scripting)
{
    vt::DescribeHelper(r);
    vt::DescribeJson(r);
}
