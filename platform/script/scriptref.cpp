#include "platform/script/scriptref.h"

#include <QHash>
#include <QPointer>

#include <mutex>

namespace vt::script {

struct ObjectSlot {
    int Refs = 1;
    void* Ptr = nullptr;
    QPointer<QObject> Q;
    bool IsQ = false;
    bool Freed = false;
    const std::type_info* Type = nullptr;
    void (*Deleter)(void*) = nullptr;

    bool Alive() const { return !Freed && (!IsQ || !Q.isNull()); }
};

namespace {

// The slot of each object scripts hold now, so that two references to one object share it.
struct SlotTable {
    std::mutex Lock;
    QHash<const void*, ObjectSlot*> Slots;
};

SlotTable& Table()
{
    static SlotTable* table = new SlotTable;  // outlives every static holder of a reference
    return *table;
}

ObjectSlot* Intern(void* p, bool isQ, QObject* q, const std::type_info* type, void (*deleter)(void*))
{
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    ObjectSlot*& entry = t.Slots[p];
    if (entry && entry->Alive()) {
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
    r.FSlot = Intern(p, true, p, &typeid(QObject), deleter);
    return r;
}

TScriptRef TScriptRef::Make(void* p, const std::type_info* type, void (*deleter)(void*))
{
    TScriptRef r;
    r.FSlot = Intern(p, false, nullptr, type, deleter);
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

bool TScriptRef::Free() const
{
    if (!FSlot || !FSlot->Alive())
        return FSlot == nullptr;
    if (!FSlot->Deleter)
        return false;
    void* p = FSlot->Ptr;
    FSlot->Freed = true;
    FSlot->Deleter(p);
    return true;
}

void NotifyObjectFreed(const void* p)
{
    SlotTable& t = Table();
    std::lock_guard<std::mutex> lock(t.Lock);
    if (ObjectSlot* s = t.Slots.value(p))
        s->Freed = true;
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
