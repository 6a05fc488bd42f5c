#pragma once
// An event handler as code outside C++ holds it (Delphi's method pointer): a code and a data
// identity, so that it can be asked whether both halves are set and an old handler can be given
// back exactly, and a way to run it with the event's arguments.

#include <QList>

#include <functional>
#include <memory>
#include <typeinfo>

namespace vt::rtti {

class TValue;

class TMethod {
public:
    // Runs a handler with the event's arguments in order; it writes var arguments back into the
    // list and gives the result of a function type (an empty value for a procedure).
    using TInvoker = std::function<TValue(QList<TValue>& AArgs)>;

    TMethod() = default;
    // A handler given from outside C++: ACode names the routine, AData the instance it runs on.
    TMethod(const void* ACode, const void* AData, TInvoker AInvoke);

    const void* Code() const { return FCode; }
    const void* Data() const { return FData; }
    // Delphi's Assigned: the code half is set.
    bool Assigned() const { return FCode != nullptr; }
    // Both halves are set (a handler of an object, not a bare routine).
    bool BothHalvesSet() const { return FCode != nullptr && FData != nullptr; }
    // Runs the handler; raises EInvocationError when none is assigned.
    TValue Invoke(QList<TValue>& AArgs) const;

    // The C++ handler this value was read from, kept whole so that writing the value back restores
    // exactly that handler; empty for handlers made outside C++.
    const std::shared_ptr<const void>& Native() const { return FNative; }
    const std::type_info* NativeType() const { return FNativeType; }
    // A value that carries a C++ handler.
    static TMethod FromNative(const void* ACode, const void* AData, TInvoker AInvoke,
                              std::shared_ptr<const void> ANative, const std::type_info& ANativeType);

    // The same code and data identity.
    friend bool operator==(const TMethod& A, const TMethod& B) { return A.FCode == B.FCode && A.FData == B.FData; }

private:
    const void* FCode = nullptr;
    const void* FData = nullptr;
    TInvoker FInvoke;
    std::shared_ptr<const void> FNative;
    const std::type_info* FNativeType = nullptr;
};

}  // namespace vt::rtti
