/*
 * Implements THelper by asking the class registry about the object's own class at each call. Names
 * and parent come from that class's description. Items and Count look for members of those names,
 * and the four named-member accessors each make a fresh THelperValue of the matching kind. A nil
 * object has no class, so UnitName gives an empty string, ClassParent gives nullptr, and Items and
 * Count raise.
 */
#include "vtlib/script/helper.h"

#include "vtlib/script/helpervalue.h"
#include "vtlib/script/memberpath.h"
#include "vtlib/script/tointclass.h"

#include "platform/rtl/exception.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"

namespace vt {

QString THelper::ClassName() const
{
    return rtti::ClassName(FObject);
}

bool THelper::ClassNameIs(const QString& Name) const
{
    return rtti::SameIdent(ClassName(), Name);
}

QString THelper::UnitName() const
{
    return FObject.Class() ? FObject.Class()->UnitName() : QString();
}

const rtti::TRttiClass* THelper::ClassParent() const
{
    return FObject.Class() ? FObject.Class()->Parent() : nullptr;
}

qint32 THelper::ToInteger() const
{
    return ObjectHandle(FObject);
}

rtti::TObjectRef THelper::Items(int Index) const
{
    const rtti::TRttiClass* cls = FObject.Class();
    // Only an Items overload with exactly one parameter is called, and its result is taken as an
    // object; with no such overload the loop falls through to the error.
    if (cls)
        for (const rtti::TRttiMethod* m : cls->FindMethods(u"Items"))
            if (m->Parameters().size() == 1)
                return m->Call(FObject, {rtti::TValue::From(Index)}).AsObject();
    throw EInvalidOperation(QStringLiteral("%1 is neither a list nor a collection").arg(ClassName()));
}

int THelper::Count() const
{
    const rtti::TRttiClass* cls = FObject.Class();
    // A readable Count property wins over a Count method; a write-only property is passed over so
    // that a method of that name can still answer.
    if (const rtti::TRttiProperty* p = cls ? cls->FindProperty(u"Count") : nullptr; p && p->IsReadable())
        return p->GetValue(FObject).AsInteger();
    if (const rtti::TRttiMethod* m = cls ? cls->FindMethod(u"Count") : nullptr)
        return m->Call(FObject).AsInteger();
    throw EInvalidOperation(QStringLiteral("%1 is neither a list nor a collection").arg(ClassName()));
}

THelperValue* THelper::Fields(const QString& AFieldName) const
{
    // Each call makes a new value, which frees itself after its first typed access, Exists or
    // Exec.
    return THelperValue::New(FObject, AFieldName, vtField);
}

THelperValue* THelper::Propertys(const QString& APropertyName) const
{
    return THelperValue::New(FObject, APropertyName, vtProperty);
}

THelperValue* THelper::Events(const QString& AEventName) const
{
    return THelperValue::New(FObject, AEventName, vtEvent);
}

THelperValue* THelper::Methods(const QString& AMethodName) const
{
    return THelperValue::New(FObject, AMethodName, vtMethod);
}

Variant THelper::CallcPascal(const QString& ACallcStr) const
{
    return MemberPathResult(EvaluateMemberPath(FObject, ACallcStr));
}

}  // namespace vt
