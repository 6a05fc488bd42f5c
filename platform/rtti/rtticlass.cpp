#include "platform/rtti/rtticlass.h"

#include <algorithm>

namespace vt::rtti {

// --- TRttiProperty ----------------------------------------------------------------------------

TTypeKind TRttiProperty::Kind() const
{
    return FType ? FType->Kind() : tkUnknown;
}

QString TRttiProperty::TypeName() const
{
    return FType ? FType->Name() : QString();
}

TValue TRttiProperty::GetValue(const TObjectRef& AObject) const
{
    if (!FGetter)
        throw EPropertyError(QStringLiteral("Property %1 is write-only").arg(FName));
    if (AObject.IsNil())
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    TValue value = FGetter(AObject);
    // A member read as a number whose Delphi type is an enumeration, a set or a named integer
    // (an int Q_PROPERTY given its class-library type) takes that type.
    if (FType && value.TypeInfo() != FType && (FType->IsOrdinal() || FType->Kind() == tkSet) &&
        value.TypeInfo() && (value.TypeInfo()->IsOrdinal() || value.Kind() == tkSet))
        value = TValue::FromOrdinal(FType, value.AsOrdinal());
    return value;
}

void TRttiProperty::SetValue(const TObjectRef& AObject, const TValue& AValue) const
{
    if (!FSetter)
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(FName));
    if (AObject.IsNil())
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    FSetter(AObject, FType ? AValue.Cast(FType) : AValue);
}

// --- TRttiMethod ------------------------------------------------------------------------------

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
    for (int i = 0; i < FParams.size(); ++i)
        if (FParams[i].ParamType)
            AArgs[i] = AArgs[i].Cast(FParams[i].ParamType);
    TValue result = FInvoke(ASelf, AArgs);
    AArgs.resize(given);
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

// --- TRttiClass -------------------------------------------------------------------------------

bool TRttiClass::InheritsFrom(const TRttiClass* AClass) const
{
    for (const TRttiClass* c = this; c; c = c->FParent)
        if (c == AClass)
            return true;
    return false;
}

bool TRttiClass::InheritsFrom(QStringView AClassName) const
{
    const QStringView name = AClassName.trimmed();
    for (const TRttiClass* c = this; c; c = c->FParent)
        if (SameIdent(c->FName, name))
            return true;
    return false;
}

QStringList TRttiClass::ClassChain() const
{
    QStringList chain;
    for (const TRttiClass* c = this; c; c = c->FParent)
        chain.append(c->FName);
    return chain;
}

TObjectRef TRttiClass::Create(const TObjectRef& AOwner) const
{
    if (!FFactory)
        throw EInvalidOperation(QStringLiteral("Cannot create an object of the abstract class %1").arg(FName));
    return FFactory(AOwner);
}

namespace {

// The classes from TObject down to C.
QList<const TRttiClass*> RootFirst(const TRttiClass* AClass)
{
    QList<const TRttiClass*> chain;
    for (const TRttiClass* c = AClass; c; c = c->Parent())
        chain.prepend(c);
    return chain;
}

// Inherited members first; one a descendant declares again keeps the inherited place.
QList<const TRttiProperty*> Merge(const QList<const TRttiClass*>& AChain,
                                  QList<const TRttiProperty*> (TRttiClass::*ADeclared)() const)
{
    QList<const TRttiProperty*> result;
    for (const TRttiClass* c : AChain) {
        for (const TRttiProperty* p : (c->*ADeclared)()) {
            auto same = std::find_if(result.begin(), result.end(),
                                     [&](const TRttiProperty* q) { return SameIdent(q->Name(), p->Name()); });
            if (same != result.end())
                *same = p;
            else
                result.append(p);
        }
    }
    return result;
}

template <class T>
QList<const T*> Pointers(const std::vector<std::unique_ptr<T>>& AList)
{
    QList<const T*> result;
    result.reserve(qsizetype(AList.size()));
    for (const auto& item : AList)
        result.append(item.get());
    return result;
}

}  // namespace

QList<const TRttiProperty*> TRttiClass::DeclaredProperties() const
{
    return Pointers(FProperties);
}

QList<const TRttiProperty*> TRttiClass::DeclaredFields() const
{
    return Pointers(FFields);
}

QList<const TRttiMethod*> TRttiClass::DeclaredMethods() const
{
    return Pointers(FMethods);
}

QList<const TRttiProperty*> TRttiClass::Properties() const
{
    return Merge(RootFirst(this), &TRttiClass::DeclaredProperties);
}

QList<const TRttiProperty*> TRttiClass::PublishedProperties() const
{
    QList<const TRttiProperty*> result = Properties();
    result.removeIf([](const TRttiProperty* p) { return p->Visibility() != mvPublished; });
    return result;
}

QList<const TRttiProperty*> TRttiClass::Events() const
{
    QList<const TRttiProperty*> result = Properties();
    result.removeIf([](const TRttiProperty* p) { return !p->IsEvent(); });
    return result;
}

QList<const TRttiProperty*> TRttiClass::Fields() const
{
    return Merge(RootFirst(this), &TRttiClass::DeclaredFields);
}

QList<const TRttiMethod*> TRttiClass::Methods() const
{
    QList<const TRttiMethod*> result;
    for (const TRttiClass* c = this; c; c = c->FParent)
        result += c->DeclaredMethods();
    return result;
}

const TRttiProperty* TRttiClass::FindProperty(QStringView AName) const
{
    const QStringView name = AName.trimmed();
    for (const TRttiClass* c = this; c; c = c->FParent)
        for (const auto& p : c->FProperties)
            if (SameIdent(p->Name(), name))
                return p.get();
    return nullptr;
}

const TRttiProperty* TRttiClass::FindField(QStringView AName) const
{
    const QStringView name = AName.trimmed();
    for (const TRttiClass* c = this; c; c = c->FParent)
        for (const auto& f : c->FFields)
            if (SameIdent(f->Name(), name))
                return f.get();
    return nullptr;
}

const TRttiMethod* TRttiClass::FindMethod(QStringView AName) const
{
    const QStringView name = AName.trimmed();
    for (const TRttiClass* c = this; c; c = c->FParent)
        for (const auto& m : c->FMethods)
            if (SameIdent(m->Name(), name))
                return m.get();
    return nullptr;
}

QList<const TRttiMethod*> TRttiClass::FindMethods(QStringView AName) const
{
    const QStringView name = AName.trimmed();
    QList<const TRttiMethod*> result;
    for (const TRttiClass* c = this; c; c = c->FParent)
        for (const auto& m : c->FMethods)
            if (SameIdent(m->Name(), name))
                result.append(m.get());
    return result;
}

}  // namespace vt::rtti
