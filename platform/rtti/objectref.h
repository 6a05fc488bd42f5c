#pragma once
// An object as the class registry reaches it. Not every class of the class library is a QObject
// here (a field, a parameter, a string list are plain C++ classes), so an object is reached
// through its root: the topmost C++ class of its family, which a family names with a RttiRootOf
// declaration beside its classes (QObject for every QObject, TField for the fields, ...). A
// reference keeps the pointer as its root, the root's type, and the registry's class of the
// object; members of a class cast the root back with a checked cast.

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
    // The reference of a root pointer whose most derived C++ type is ADynamicType.
    static TObjectRef Make(void* ARoot, const std::type_info& ARootType, const std::type_info& ADynamicType);

    bool IsNil() const { return FRoot == nullptr; }
    void* Root() const { return FRoot; }
    const std::type_info* RootType() const { return FRootType; }
    // The registry's class of the object (nullptr for nil).
    const TRttiClass* Class() const { return FClass; }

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

    friend bool operator==(const TObjectRef& A, const TObjectRef& B) { return A.FRoot == B.FRoot; }

private:
    void* FRoot = nullptr;
    const std::type_info* FRootType = nullptr;
    const TRttiClass* FClass = nullptr;
};

}  // namespace vt::rtti
