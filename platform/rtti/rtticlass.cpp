/*
 * Answers questions about one registered class by walking its chain of FParent pointers, from this
 * class up to the class whose FParent is null. Name lookups trim the name given and compare with
 * SameIdent. Properties and fields are merged root first, so a member a descendant declares again
 * keeps the inherited position. Methods are listed without merging, most derived first. Create
 * runs the registered factory and hands the new object's ownership to the caller.
 */
#include "platform/rtti/rtticlass.h"

#include <algorithm>

namespace vt::rtti {

// --- TRttiClass -------------------------------------------------------------------------------

bool TRttiClass::InheritsFrom(const TRttiClass* AClass) const
{
    // The walk starts at this class, so a class inherits from itself; a null AClass never matches
    // and gives false.
    for (const TRttiClass* c = this; c; c = c->FParent)
        if (c == AClass)
            return true;
    return false;
}

bool TRttiClass::InheritsFrom(QStringView AClassName) const
{
    // Trimmed, so " TComponent " matches TComponent.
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
    // A class with no factory is abstract (IsAbstract); nothing is made and nothing is freed.
    if (!FFactory)
        throw EInvalidOperation(QStringLiteral("Cannot create an object of the abstract class %1").arg(FName));
    const TObjectRef made = FFactory(AOwner);
    // Nothing else keeps what a class makes for its caller: whoever holds it may free it.
    if (TTrackedObject* tracked = made.Tracked())
        tracked->SetFreeable(true);
    return made;
}

namespace {

// The classes from TObject down to C.
QList<const TRttiClass*> RootFirst(const TRttiClass* AClass)
{
    QList<const TRttiClass*> chain;
    // Prepending while walking up turns most-derived-first into root-first, e.g. [TObject,
    // TPersistent, TStrings, TStringList] for TStringList.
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
            // A linear search, so merging costs the square of the member count. If TStrings
            // declares Text at index 3 and a descendant declares Text again, index 3 now holds the
            // descendant's Text and no second entry is added. A name repeated within one class
            // also overwrites its earlier entry.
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
    // Filtering happens after the merge, so a redeclared member's own visibility decides, not the
    // inherited one.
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
    // Overloads and redeclarations are all kept here; FindMethod takes the first of them,
    // FindMethods takes every one.
    for (const TRttiClass* c = this; c; c = c->FParent)
        result += c->DeclaredMethods();
    return result;
}

namespace {

// The first member of that name, most derived class first.
template <class T>
const T* FindIn(const TRttiClass* AClass, QStringView AName,
                const std::vector<std::unique_ptr<T>> TRttiClass::*AList)
{
    const QStringView name = AName.trimmed();
    // Returns at the first match, so a member declared again in a descendant hides the ancestor's
    // one.
    for (const TRttiClass* c = AClass; c; c = c->Parent())
        for (const auto& member : c->*AList)
            if (SameIdent(member->Name(), name))
                return member.get();
    return nullptr;
}

}  // namespace

const TRttiProperty* TRttiClass::FindProperty(QStringView AName) const
{
    return FindIn(this, AName, &TRttiClass::FProperties);
}

const TRttiProperty* TRttiClass::FindField(QStringView AName) const
{
    return FindIn(this, AName, &TRttiClass::FFields);
}

const TRttiMethod* TRttiClass::FindMethod(QStringView AName) const
{
    return FindIn(this, AName, &TRttiClass::FMethods);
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
