#pragma once
// An object as the class registry reaches it. Not every class of the class library is a QObject
// here (a field, a parameter, a string list are plain C++ classes), so an object is reached
// through its root: the topmost C++ class of its family, which a family names with a RttiRootOf
// declaration beside its classes (QObject for every QObject, TField for the fields, ...). A
// reference keeps the pointer as its root, the root's type, and the registry's class of the
// object; members of a class cast the root back with a checked cast. A root that is a
// TTrackedObject is reached as one too (Tracked), so that holders can watch it.

#include "platform/rtl/trackedobject.h"

#include <QPointer>

#include <type_traits>
#include <typeinfo>

class QObject;

namespace vt {
class Exception;
class TStringList;
// The roots of the run-time library's own classes.
TStringList* RttiRootOf(const TStringList*);
Exception* RttiRootOf(const Exception*);
}  // namespace vt

namespace vt::rtti {

class TRttiClass;

// Every QObject is reached as a QObject.
QObject* RttiRootOf(const QObject*);

// The root class of T's family.
template <class T>
using TRootOf = std::remove_cv_t<std::remove_pointer_t<decltype(RttiRootOf(static_cast<const T*>(nullptr)))>>;

class TObjectRef {
public:
    TObjectRef() = default;

    // The object as the registry knows it; a nil reference for nullptr.
    template <class T>
    static TObjectRef Of(T* AObject)
    {
        if (!AObject)
            return TObjectRef();
        using R = TRootOf<T>;
        R* root = const_cast<std::remove_cv_t<T>*>(AObject);
        TObjectRef ref = Describe(root, AObject);
        if constexpr (std::is_base_of_v<TTrackedObject, R>)
            ref.FTracked = root;
        return ref;
    }
    // The reference of a root pointer whose most derived C++ type is ADynamicType.
    static TObjectRef Make(void* ARoot, const std::type_info& ARootType, const std::type_info& ADynamicType);
    // A reference to an object that is gone: nil to C++ code (IsNil, As and Root give nothing), and
    // a freed object, not nil, to scripts. AAddress is where the object was, when known.
    static TObjectRef Gone(const TRttiClass* AClass, const void* AAddress = nullptr);

    bool IsNil() const { return FRoot == nullptr; }
    bool IsGone() const { return FGone; }
    void* Root() const { return FRoot; }
    // The pointer as Delphi holds it: the root, or where a gone object was. Only to compare with.
    const void* Address() const { return FGone ? FFormer : FRoot; }
    const std::type_info* RootType() const { return FRootType; }
    // The registry's class of the object (nullptr for nil).
    const TRttiClass* Class() const { return FClass; }
    // The object as a TTrackedObject; nullptr for nil and for a root that is none.
    TTrackedObject* Tracked() const { return FTracked; }

    // The object as a T; nullptr when it is nil or no T.
    template <class T>
    T* As() const
    {
        using R = TRootOf<T>;
        if (!FRoot || !FRootType || *FRootType != typeid(R))
            return nullptr;
        R* root = static_cast<R*>(FRoot);
        if constexpr (std::is_same_v<T, R>)
            return root;
        else if constexpr (std::is_polymorphic_v<R>)
            return dynamic_cast<T*>(root);
        else
            return static_cast<T*>(root);
    }
    // The object as a QObject; nullptr for other families.
    QObject* AsQObject() const;

    friend bool operator==(const TObjectRef& A, const TObjectRef& B) { return A.Address() == B.Address() && A.FGone == B.FGone; }

private:
    // The reference of a root, its dynamic type read from AObject, the same object as T.
    template <class R, class T>
    static TObjectRef Describe(R* root, T* AObject)
    {
        if constexpr (std::is_polymorphic_v<T>) {
            // GCC 12 devirtualises typeid speculatively after inlining a factory's `new C()` and then warns
            // that an unrelated class would not fit in C's allocation; the read is of C's own vtable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
            return Make(root, typeid(R), typeid(*AObject));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        } else
            return Make(root, typeid(R), typeid(T));
    }

    void* FRoot = nullptr;
    const std::type_info* FRootType = nullptr;
    const TRttiClass* FClass = nullptr;
    TTrackedObject* FTracked = nullptr;
    const void* FFormer = nullptr;
    bool FGone = false;
};

// An object held without keeping it (QPointer for every family): reads as the object while it
// lives and as a gone reference (TObjectRef::Gone) once it has been destroyed. A root that is
// neither a QObject nor a TTrackedObject cannot be watched and reads as it was set.
class TObjectWatch {
public:
    TObjectWatch() = default;
    TObjectWatch(const TObjectRef& AObject);

    // The object, a gone reference once it has been destroyed, or nil when none was set.
    TObjectRef Ref() const;
    // An object was set and has been destroyed since.
    bool IsGone() const;
    // The address of the object set, alive or not (null for nil): what a list compares.
    const void* Address() const { return FObject.Address(); }

private:
    TObjectRef FObject;
    QPointer<QObject> FQObject;
    TLifeWatch FWatch;
};

}  // namespace vt::rtti
