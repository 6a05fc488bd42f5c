#include "platform/rtti/rttimethod.h"

#include "platform/rtti/rtticlass.h"

#include <algorithm>

namespace vt::rtti {

namespace {

// Whether an argument holds nil where its parameter needs an object: a nil object, or a nil item
// of an open array of objects.
bool HoldsNil(const TRttiParameter& AParam, const TValue& AArg)
{
    if (AParam.AcceptsNil || !IsObjectParameter(AParam))
        return false;
    if (AParam.ParamType->Kind() == tkClass) {
        const TObjectRef object = AArg.AsObject();
        // A freed object where only its address is compared is that address, not nil.
        return object.IsNil() && !(AParam.ByAddress && object.IsGone());
    }
    const QList<TObjectRef> items = AArg.AsObjects();
    return std::any_of(items.begin(), items.end(), [](const TObjectRef& AItem) { return AItem.IsNil(); });
}

}  // namespace

TValue TRttiMethod::Invoke(const TObjectRef& ASelf, QList<TValue>& AArgs) const
{
    const int given = int(AArgs.size());
    int required = int(FParams.size());
    while (required > 0 && FParams[required - 1].HasDefault)
        --required;
    if (given < required || given > FParams.size())
        throw EInvocationError(QStringLiteral("Parameter count mismatch"));
    if (!IsClassMethod() && !IsConstructor() && ASelf.IsNil())
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    for (int i = given; i < FParams.size(); ++i)
        AArgs.append(FParams[i].Default.IsEmpty() ? TValue() : TValue::FromVariant(FParams[i].Default));
    for (int i = 0; i < FParams.size(); ++i) {
        const TRttiParameter& param = FParams[i];
        if (param.ParamType)
            AArgs[i] = AArgs[i].Cast(param.ParamType);
        // The C++ function would take a null pointer where the class library's method dereferences
        // its object: refused here, for every method alike, unless the registration says the
        // parameter takes nil.
        if (HoldsNil(param, AArgs[i]))
            throw EArgumentNilException(QStringLiteral("%1.%2: argument %3 must not be nil")
                                            .arg(FParent ? FParent->Name() : QString(), FName, param.Name));
    }
    TValue result = FInvoke(ASelf, AArgs);
    AArgs.resize(given);
    // What a constructor makes is its caller's: whoever holds it may free it.
    if (IsConstructor() && result.Kind() == tkClass)
        if (TTrackedObject* tracked = result.AsObject().Tracked())
            tracked->SetFreeable(true);
    return result;
}

QString TRttiMethod::ToString() const
{
    QString text;
    switch (FKind) {
    case mkFunction: text = QStringLiteral("function "); break;
    case mkConstructor: text = QStringLiteral("constructor "); break;
    case mkDestructor: text = QStringLiteral("destructor "); break;
    case mkClassProcedure: text = QStringLiteral("class procedure "); break;
    case mkClassFunction: text = QStringLiteral("class function "); break;
    default: text = QStringLiteral("procedure "); break;
    }
    text += FName;
    if (!FParams.isEmpty()) {
        QStringList params;
        for (const TRttiParameter& p : FParams) {
            QString param;
            if (p.Flags & pfVar)
                param = QStringLiteral("var ");
            else if (p.Flags & pfOut)
                param = QStringLiteral("out ");
            else if (p.Flags & pfConst)
                param = QStringLiteral("const ");
            param += p.Name + QStringLiteral(": ");
            if (p.Flags & pfArray)
                param += QStringLiteral("array of ") +
                         (p.ParamType && p.ParamType->ElementType() ? p.ParamType->ElementType()->Name() : QString());
            else
                param += p.ParamType ? p.ParamType->Name() : QString();
            params.append(param);
        }
        text += QLatin1Char('(') + params.join(QStringLiteral("; ")) + QLatin1Char(')');
    }
    if (FResult)
        text += QStringLiteral(": ") + FResult->Name();
    return text;
}

}  // namespace vt::rtti
