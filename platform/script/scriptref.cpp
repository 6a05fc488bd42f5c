#include "platform/script/scriptref.h"

#include "platform/rtl/inuse.h"
#include "platform/rtl/ownerkept.h"

#include <QHash>
#include <QPointer>

#include <mutex>
#include <utility>

namespace vt::script {

struct ObjectSlot {
    int Refs = 1;
    void* Ptr = nullptr;
    QPointer<QObject> Q;
    bool IsQ = false;
    bool Freed = false;
    // Freed by a script while its own code ran: destroyed once that is over (TryDestroyDeferred).
    bool Pending = false;
    const std::type_info* Type = nullptr;
    void (*Deleter)(void*) = nullptr;
    // For a TTrackedObject: the object as one, and a watch of it.
    const TTrackedObject* Tracked = nullptr;
    TLifeWatch Watch;

    bool Alive() const
    {
        if (Freed)
            return false;
        if (IsQ)
            return !Q.isNull();
        return !Tracked || Watch.Alive();
    }
};

namespace {

// The slot of each object scripts hold now, so that two references to one object share it.
struct SlotTable {
    std::mutex Lock;
    QHash<const void*, ObjectSlot*> Slots;
    // QObjects kept from scripts, with their keepers' count.
    QHash<const QObject*, std::pair<QPointer<QObject>, int>> Kept;
    TOwnerKeepsRule OwnerKeeps = nullptr;
    TOwnerOf OwnerOf = nullptr;
    TOwnedBy OwnedBy = nullptr;
    TKeeperOf KeeperOf = nullptr;
};

SlotTable& Table()
{
    static SlotTable* table = new SlotTable;  // outlives every static holder of a reference
    return *table;
}

ObjectSlot* Intern(void* p, bool isQ, QObject* q, const std::type_info* type, void (*deleter)(void*),
                   const TTrackedObject* tracked)
{
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    ObjectSlot*& entry = t.Slots[p];
    // An object whose destruction waits is a freed one to every script that gets it again.
    if (entry && (entry->Alive() || entry->Pending)) {
        ++entry->Refs;
        return entry;
    }
    // A new object, or a new one at the address of one that is gone.
    auto* s = new ObjectSlot;
    s->Ptr = p;
    s->IsQ = isQ;
    s->Q = q;
    s->Type = type;
    s->Deleter = deleter;
    s->Tracked = tracked;
    if (tracked)
        s->Watch = tracked->Watch();
    entry = s;
    return s;
}

void Release(ObjectSlot* s)
{
    if (!s)
        return;
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    if (--s->Refs > 0)
        return;
    auto it = t.Slots.find(s->Ptr);
    if (it != t.Slots.end() && it.value() == s)
        t.Slots.erase(it);
    delete s;
}

void AddRef(ObjectSlot* s)
{
    if (!s)
        return;
    std::lock_guard<std::mutex> lock(Table().Lock);
    ++s->Refs;
}

}  // namespace

TScriptRef::TScriptRef(const TScriptRef& other) noexcept : FSlot(other.FSlot)
{
    AddRef(FSlot);
}

TScriptRef& TScriptRef::operator=(const TScriptRef& other) noexcept
{
    if (FSlot != other.FSlot) {
        AddRef(other.FSlot);
        Release(FSlot);
        FSlot = other.FSlot;
    }
    return *this;
}

TScriptRef& TScriptRef::operator=(TScriptRef&& other) noexcept
{
    if (this != &other) {
        Release(FSlot);
        FSlot = other.FSlot;
        other.FSlot = nullptr;
    }
    return *this;
}

TScriptRef::~TScriptRef()
{
    Release(FSlot);
}

TScriptRef TScriptRef::MakeQ(QObject* p, void (*deleter)(void*))
{
    TScriptRef r;
    r.FSlot = Intern(p, true, p, &typeid(QObject), deleter, nullptr);
    return r;
}

TScriptRef TScriptRef::Make(void* p, const std::type_info* type, void (*deleter)(void*), const TTrackedObject* tracked)
{
    TScriptRef r;
    r.FSlot = Intern(p, false, nullptr, type, deleter, tracked);
    return r;
}

TScriptRef TScriptRef::Gone(const void* AAddress)
{
    // A record of its own, in no table: no object can ever be found through it.
    TScriptRef r;
    r.FSlot = new ObjectSlot;
    r.FSlot->Ptr = const_cast<void*>(AAddress);
    r.FSlot->Freed = true;
    return r;
}

TScriptRef TScriptRef::Find(const void* p)
{
    TScriptRef r;
    if (!p)
        return r;
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    ObjectSlot* s = t.Slots.value(p);
    if (s && s->Alive()) {
        ++s->Refs;
        r.FSlot = s;
    }
    return r;
}

void* TScriptRef::Get() const
{
    return FSlot && FSlot->Alive() ? FSlot->Ptr : nullptr;
}

const void* TScriptRef::Address() const
{
    if (!FSlot)
        return nullptr;
    // The record lives as long as the reference: its address stands for an object never known.
    return FSlot->Ptr ? FSlot->Ptr : static_cast<const void*>(FSlot);
}

QObject* TScriptRef::GetQObject() const
{
    return FSlot && FSlot->IsQ && FSlot->Alive() ? FSlot->Q.data() : nullptr;
}

const std::type_info* TScriptRef::CppType() const
{
    if (!FSlot)
        return nullptr;
    if (FSlot->IsQ && FSlot->Alive()) {
        const QObject* object = FSlot->Q.data();
        return &typeid(*object);
    }
    return FSlot->Type;
}

bool TScriptRef::IsFreed() const
{
    return FSlot && !FSlot->Alive();
}

bool TScriptRef::MayFree() const
{
    if (!FSlot || !FSlot->Alive() || !FSlot->Deleter)
        return false;
    if (FSlot->Tracked)
        return FSlot->Tracked->Freeable();
    if (!FSlot->IsQ)
        return true;
    const QObject* q = FSlot->Q.data();
    SlotTable& t = Table();
    QList<const QObject*> kept;
    TOwnerKeepsRule ownerKeeps = nullptr;
    TOwnerOf ownerOf = nullptr;
    {
        std::lock_guard<std::mutex> lock(t.Lock);
        for (const auto& [watch, count] : std::as_const(t.Kept))
            if (watch)
                kept.append(watch.data());
        ownerKeeps = t.OwnerKeeps;
        ownerOf = t.OwnerOf;
    }
    if (KeptForOwner(q) || (ownerKeeps && ownerKeeps(q)))
        return false;
    // Nor may a script free what would free a kept object with it: a parent or an owner of one.
    for (const QObject* k : kept) {
        QList<const QObject*> up{k};
        for (qsizetype i = 0; i < up.size(); ++i) {
            const QObject* o = up[i];
            if (o == q)
                return false;
            const QObject* parent = o->parent();
            const QObject* owner = ownerOf ? ownerOf(o) : nullptr;
            for (const QObject* next : {parent, owner})
                if (next && !up.contains(next))
                    up.append(next);
        }
    }
    return true;
}

namespace {

// Whether the object of s still exists, freed for scripts or not.
bool ObjectExists(const ObjectSlot& s)
{
    if (s.IsQ)
        return !s.Q.isNull();
    if (s.Tracked)
        return s.Watch.Alive();
    return !s.Freed || s.Pending;
}

// Whether the object of s has to outlive code that is running now: its own, that of its keeper,
// or that of an object it would take along (its children and what it owns, to any depth, and the
// objects they keep, as a data set its fields).
bool DestructionMustWait(const ObjectSlot& s)
{
    if (!TInUse::Any())
        return false;
    if (TInUse::IsMarked(s.Ptr))
        return true;
    TOwnedBy ownedBy = nullptr;
    TKeeperOf keeperOf = nullptr;
    {
        SlotTable& t = Table();
        std::lock_guard<std::mutex> lock(t.Lock);
        ownedBy = t.OwnedBy;
        keeperOf = t.KeeperOf;
    }
    if (!s.IsQ)
        return keeperOf && s.Type && TInUse::IsMarked(keeperOf(s.Ptr, *s.Type));
    QList<const QObject*> down{s.Q.data()};
    for (qsizetype i = 0; i < down.size(); ++i) {
        const QObject* o = down[i];
        if (i > 0 && TInUse::IsMarked(o))
            return true;
        for (const QObject* child : o->children())
            if (!down.contains(child))
                down.append(child);
        if (ownedBy)
            for (const QObject* owned : ownedBy(o))
                if (!down.contains(owned))
                    down.append(owned);
    }
    if (!keeperOf)
        return false;
    // Marked objects that are no QObjects, kept by one of those: known by the slots scripts hold.
    for (const void* marked : TInUse::Marked()) {
        const void* keeper = nullptr;
        {
            SlotTable& t = Table();
            std::lock_guard<std::mutex> lock(t.Lock);
            const ObjectSlot* m = t.Slots.value(marked);
            if (!m || m->IsQ || !m->Type || !ObjectExists(*m))
                continue;
            keeper = keeperOf(marked, *m->Type);
        }
        if (keeper && down.contains(static_cast<const QObject*>(keeper)))
            return true;
    }
    return false;
}

// Destroys an object whose destruction waited, once nothing holds it back any more, unless it
// went another way in the meantime; false while it still has to wait.
bool TryDestroyDeferred(ObjectSlot* s)
{
    const bool exists = s->Pending && ObjectExists(*s);
    if (exists && DestructionMustWait(*s))
        return false;
    struct TRelease {
        ObjectSlot* S;
        ~TRelease() { Release(S); }
    } release{s};
    s->Pending = false;
    if (exists) {
        const TInUse freeing(s->Ptr, TInUse::ikFreeing);
        s->Deleter(s->Ptr);
    }
    return true;
}

}  // namespace

bool TScriptRef::Free() const
{
    if (!FSlot || !FSlot->Alive())
        return FSlot == nullptr;
    ObjectSlot* s = FSlot;
    // Freed from an event of its own destruction (Sender.Free in OnDestroy): it goes with that.
    if (TInUse::IsDying(s->Ptr)) {
        s->Freed = true;
        return true;
    }
    if (!MayFree())
        return false;
    s->Freed = true;
    if (DestructionMustWait(*s)) {
        s->Pending = true;
        AddRef(s);
        TInUse::Defer([s] { return TryDestroyDeferred(s); });
        return true;
    }
    const TInUse freeing(s->Ptr, TInUse::ikFreeing);
    s->Deleter(s->Ptr);
    return true;
}

void NotifyObjectFreed(const void* p)
{
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    if (ObjectSlot* s = t.Slots.value(p)) {
        s->Freed = true;
        // Its keeper destroyed it: a destruction that waited has nothing left to do.
        s->Pending = false;
    }
}

TKeepFromScripts::TKeepFromScripts(const QObject* AObject) : FObject(AObject)
{
    if (!FObject)
        return;
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    auto& entry = t.Kept[FObject];
    entry.first = const_cast<QObject*>(FObject);
    ++entry.second;
}

TKeepFromScripts::~TKeepFromScripts()
{
    if (!FObject)
        return;
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    auto it = t.Kept.find(FObject);
    if (it != t.Kept.end() && --it.value().second <= 0)
        t.Kept.erase(it);
}

void SetQObjectRules(TOwnerKeepsRule AOwnerKeeps, TOwnerOf AOwnerOf, TOwnedBy AOwnedBy)
{
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    t.OwnerKeeps = AOwnerKeeps;
    t.OwnerOf = AOwnerOf;
    t.OwnedBy = AOwnedBy;
}

void SetKeeperRule(TKeeperOf AKeeperOf)
{
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    t.KeeperOf = AKeeperOf;
}

QString ScriptClassNameOf(const QMetaObject* meta)
{
    if (!meta)
        return QString();
    const QString name = QString::fromLatin1(meta->className());
    const qsizetype colon = name.lastIndexOf(u':');
    return colon >= 0 ? name.mid(colon + 1) : name;
}

}  // namespace vt::script
