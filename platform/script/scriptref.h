#pragma once
// TScriptRef: how a script holds a host object. A counted reference to one record per live
// object, shared by every reference to it, so that freeing the object through any reference (or,
// anywhere at all, for a QObject or a TTrackedObject) is seen by all of them and using it
// afterwards is a script error, never a dangling pointer. Another host object is only known to be
// gone when a script frees it or its owner calls NotifyObjectFreed. (The class registry's
// TObjectRef names an object and its class; this one also knows whether the object still lives.)
//
// What a script may free is decided here too, for every object alike (Free): a TTrackedObject
// only when it is Freeable (nothing else keeps it); a QObject unless something keeps it from
// scripts (TKeepFromScripts, its owner's mark of KeepForOwner, or the class library's rule of
// SetQObjectRules: an owner's sub-object).
//
// An object whose own code is running (TInUse marks it: a data set firing AfterScroll, a list
// firing OnChange), or that would take such an object along (its owner, the data set of a field
// being validated), is freed for scripts at once and destroyed once that code is over; an object
// that is being destroyed already is not destroyed again.

#include "platform/rtl/trackedobject.h"

#include <QObject>
#include <QString>

#include <type_traits>
#include <typeinfo>

namespace vt::script {

struct ObjectSlot;

class TScriptRef {
public:
    TScriptRef() noexcept = default;
    TScriptRef(const TScriptRef& other) noexcept;
    TScriptRef(TScriptRef&& other) noexcept : FSlot(other.FSlot) { other.FSlot = nullptr; }
    TScriptRef& operator=(const TScriptRef& other) noexcept;
    TScriptRef& operator=(TScriptRef&& other) noexcept;
    ~TScriptRef();

    // A reference to p (nil for a null p). Freeing it from a script deletes it as a T.
    template <typename T>
    static TScriptRef Of(T* p)
    {
        if (!p)
            return {};
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<QObject, U>) {
            // Kept and deleted as a QObject, whose destructor is virtual.
            return MakeQ(static_cast<QObject*>(const_cast<U*>(p)), [](void* q) { delete static_cast<QObject*>(q); });
        } else {
            void (*deleter)(void*) = nullptr;
            if constexpr (std::is_destructible_v<U> && (!std::is_polymorphic_v<U> || std::has_virtual_destructor_v<U>))
                deleter = [](void* q) { delete static_cast<U*>(q); };
            const TTrackedObject* tracked = nullptr;
            if constexpr (std::is_base_of_v<TTrackedObject, U>)
                tracked = p;
            return Make(static_cast<void*>(const_cast<U*>(p)), &typeid(U), deleter, tracked);
        }
    }
    // A reference to an object made for the script (the engine's own exceptions): as Of, and the
    // script may free it.
    template <typename T>
    static TScriptRef Adopt(T* p)
    {
        if constexpr (std::is_base_of_v<TTrackedObject, std::remove_cv_t<T>>)
            if (p)
                p->SetFreeable(true);
        return Of(p);
    }
    // A reference to an object that is gone already: not nil, and every use of it is the error of
    // a freed object. AAddress is where the object was (see Address), when known.
    static TScriptRef Gone(const void* AAddress = nullptr);

    // A reference to an object scripts already hold (found by its address); nil when none does.
    static TScriptRef Find(const void* p);

    // The object; null for nil and for a freed object.
    void* Get() const;
    // The object as a QObject; null when it is none or is gone.
    QObject* GetQObject() const;
    // The object as a T: QObjects are checked with dynamic_cast, other objects are taken as the
    // type they were handed over as. Null for nil, freed or (QObjects) not-a-T.
    template <typename T>
    T* As() const
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            return dynamic_cast<T*>(GetQObject());
        else
            return static_cast<T*>(Get());
    }
    // The C++ type the object was handed over as; null for nil.
    const std::type_info* CppType() const;

    bool IsNil() const { return FSlot == nullptr; }
    // The pointer the reference holds, as Delphi's object variable holds it: the object's address,
    // kept after the object is freed (a gone reference of unknown address has one of its own);
    // null only for nil. What comparing, Assigned and a list's IndexOf and Remove look at.
    const void* Address() const;
    // A reference to an object that has been freed since.
    bool IsFreed() const;
    // Deletes the object (as the type it was handed over as) and marks it freed for every
    // reference; false when it cannot be deleted that way or something keeps it (see the head of
    // this file). Nothing for nil. Deletes it later when its own code is running (see the head of
    // this file). What events raise while it is destroyed goes to the enclosing TDestroyErrorScope.
    bool Free() const;
    // Whether Free would delete the object (false for nil and for a freed object).
    bool MayFree() const;

    // Delphi's comparison of object pointers: the same address, whether the object lives or not.
    friend bool operator==(const TScriptRef& a, const TScriptRef& b) { return a.Address() == b.Address(); }

private:
    static TScriptRef MakeQ(QObject* p, void (*deleter)(void*));
    static TScriptRef Make(void* p, const std::type_info* type, void (*deleter)(void*), const TTrackedObject* tracked);

    ObjectSlot* FSlot = nullptr;
};

// Tells every script reference that the (non-QObject) object at p is gone.
void NotifyObjectFreed(const void* p);

// Keeps a QObject from being freed by scripts while the keeper lives (the script host while its
// script runs), and with it every object that would free it (its parents and owners); keepers of
// one object count.
class TKeepFromScripts {
public:
    explicit TKeepFromScripts(const QObject* AObject);
    ~TKeepFromScripts();
    TKeepFromScripts(const TKeepFromScripts&) = delete;
    TKeepFromScripts& operator=(const TKeepFromScripts&) = delete;

private:
    const QObject* FObject;
};

// The class library's rules for QObjects: whether an owner keeps an object (a sub-object such as
// a grid's columns, which scripts may not free), the owner that frees an object besides its
// parent, and the objects an owner frees besides its children. Without them every QObject nothing
// keeps may be freed, and only parents free others.
using TOwnerKeepsRule = bool (*)(const QObject* AObject);
using TOwnerOf = QObject* (*)(const QObject* AObject);
using TOwnedBy = QList<QObject*> (*)(const QObject* AOwner);
void SetQObjectRules(TOwnerKeepsRule AOwnerKeeps, TOwnerOf AOwnerOf, TOwnedBy AOwnedBy = nullptr);
// The rule for objects that are no QObjects: the object (by the address scripts know it by) whose
// running code works on AObject, handed over as AType, as a data set's on its fields; null for none.
using TKeeperOf = const void* (*)(const void* AObject, const std::type_info& AType);
void SetKeeperRule(TKeeperOf AKeeperOf);

// The class name of a QObject as scripts see it: the C++ name without its namespaces.
QString ScriptClassNameOf(const QMetaObject* meta);

}  // namespace vt::script
