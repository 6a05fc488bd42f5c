/*
 * Builds the compiler's view of a host class: methods and properties are added from declaration
 * texts while a compile's checker is live, and every lookup walks the Parent chain upward from
 * this class. RegisterMethod hands its text to the compiler's header reader. RegisterProperty
 * resolves each word of a type text through the current checker. Names are matched without regard
 * to case throughout, and a property registered again under a known name replaces the old entry in
 * place.
 */
#include "platform/script/classes.h"

#include "platform/script/checker.h"
#include "platform/script/compiler.h"

namespace vt::script {

TPSCompileTimeClass::TPSCompileTimeClass(TPSPascalCompiler* ACompiler, const QString& AName, TPSCompileTimeClass* AParent)
    : Name(AName), Parent(AParent), FCompiler(ACompiler)
{
}

bool TPSCompileTimeClass::RegisterMethod(const QString& ADecl)
{
    // A checker exists only while a compile runs, so outside one both registrations fail without
    // adding anything.
    if (!FCompiler || !FCompiler->CurrentChecker())
        return false;
    QString name, error;
    bool ctor = false;
    std::shared_ptr<Signature> sig = FCompiler->ParseHeader(ADecl, &name, &error, &ctor);
    if (!sig)
        return false;
    auto m = std::make_unique<TPSMethodDecl>();
    m->Name = name;
    m->DeclText = ADecl;
    m->Sig = std::move(sig);
    m->IsConstructor = ctor;
    m->Owner = this;
    Methods.push_back(std::move(m));
    return true;
}

bool TPSCompileTimeClass::RegisterProperty(const QString& AName, const QString& AType, TPSPropType AAccess)
{
    if (!FCompiler || !FCompiler->CurrentChecker())
        return false;
    // Example: "TColumn  Integer" splits into the property type TColumn and one Integer index; the
    // double space yields no empty part.
    const QStringList parts = AType.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    Checker* c = FCompiler->CurrentChecker();
    auto p = std::make_unique<TPSPropertyDecl>();
    p->Name = AName;
    p->T = c->FindType(parts[0]);
    if (!p->T)
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const Type* t = c->FindType(parts[i]);
        if (!t)
            return false;
        p->Index.push_back(t);
    }
    p->Access = AAccess;
    p->Owner = this;
    // A same-named property is replaced in its slot, so list order is kept; a default pointer to
    // the old entry is moved to the new one before the assignment destroys the old object.
    for (auto& old : Properties)
        if (old->Name.compare(AName, Qt::CaseInsensitive) == 0) {
            if (DefaultProperty == old.get())
                DefaultProperty = p.get();
            old = std::move(p);
            return true;
        }
    Properties.push_back(std::move(p));
    return true;
}

bool TPSCompileTimeClass::SetDefaultPropery(const QString& AName)
{
    // Only this class's own list is searched; the first case-insensitive match becomes the
    // default.
    for (auto& p : Properties)
        if (p->Name.compare(AName, Qt::CaseInsensitive) == 0) {
            DefaultProperty = p.get();
            return true;
        }
    return false;
}

std::vector<const TPSMethodDecl*> TPSCompileTimeClass::FindMethods(const QString& AName) const
{
    std::vector<const TPSMethodDecl*> out;
    // The walk stops at the first class, this one first, that has any method of the name, so a
    // parent's overloads are hidden once a nearer class declares the name.
    for (const TPSCompileTimeClass* c = this; c && out.empty(); c = c->Parent)
        for (const auto& m : c->Methods)
            if (m->Name.compare(AName, Qt::CaseInsensitive) == 0)
                out.push_back(m.get());
    return out;
}

const TPSPropertyDecl* TPSCompileTimeClass::FindProperty(const QString& AName) const
{
    // The nearest declaration wins, so a property redeclared in a subclass hides the parent's.
    for (const TPSCompileTimeClass* c = this; c; c = c->Parent)
        for (const auto& p : c->Properties)
            if (p->Name.compare(AName, Qt::CaseInsensitive) == 0)
                return p.get();
    return nullptr;
}

const TPSPropertyDecl* TPSCompileTimeClass::FindDefaultProperty() const
{
    for (const TPSCompileTimeClass* c = this; c; c = c->Parent)
        if (c->DefaultProperty)
            return c->DefaultProperty;
    return nullptr;
}

bool TPSCompileTimeClass::InheritsFrom(const TPSCompileTimeClass* AClass) const
{
    for (const TPSCompileTimeClass* c = this; c; c = c->Parent)
        if (c == AClass)
            return true;
    return false;
}

bool TPSCompileTimeClass::InheritsFrom(const QString& AName) const
{
    // This class's own name counts as a match, and the comparison ignores case.
    for (const TPSCompileTimeClass* c = this; c; c = c->Parent)
        if (c->Name.compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace vt::script
