#pragma once
// A method of a class as the class registry describes it (Delphi's TRttiMethod): its parameters
// with their flags, its result, its invoker and its Pascal declaration.

#include "platform/rtti/typeinfo.h"
#include "platform/rtti/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vt::rtti {

class TRttiClass;

// A method of a class.
class TRttiMethod {
public:
    // Runs the method on the object (nil for a class method) with the arguments in order, var
    // arguments written back; gives the result of a function.
    using TInvoker = std::function<TValue(const TObjectRef& ASelf, QList<TValue>& AArgs)>;

    const QString& Name() const { return FName; }
    TMethodKind MethodKind() const { return FKind; }
    const QList<TRttiParameter>& Parameters() const { return FParams; }
    // The result type of a function; nullptr for a procedure.
    const TTypeInfo* ReturnType() const { return FResult; }
    TMemberVisibility Visibility() const { return FVisibility; }
    bool IsClassMethod() const { return FKind == mkClassProcedure || FKind == mkClassFunction; }
    bool IsConstructor() const { return FKind == mkConstructor; }
    bool IsDestructor() const { return FKind == mkDestructor; }
    const TRttiClass* Parent() const { return FParent; }
    // A stable identity of the method's code, for tables that bind methods by address.
    const void* CodeAddress() const { return this; }

    // Runs the method: left-out trailing arguments take their defaults, each argument is
    // converted to its parameter's type, var arguments are written back into AArgs. Raises
    // EInvocationError "Parameter count mismatch" for too few or too many arguments, EInvalidCast
    // for an argument that does not convert or an object of another class, and
    // EArgumentNilException "Class.Method: argument Name must not be nil" for nil in an object
    // parameter that does not take nil (TRttiParameter::AcceptsNil), before the method runs.
    TValue Invoke(const TObjectRef& ASelf, QList<TValue>& AArgs) const;
    // Invoke with arguments whose var results are not wanted.
    TValue Call(const TObjectRef& ASelf, QList<TValue> AArgs = {}) const { return Invoke(ASelf, AArgs); }
    // The declaration in Pascal: "function Locate(const KeyFields: string; const KeyValues:
    // Variant; Options: TLocateOptions): Boolean", "procedure Clear", "class function X: T".
    QString ToString() const;

private:
    VT_RTTI_REGISTRY_FRIENDS;

    QString FName;
    TMethodKind FKind = mkProcedure;
    QList<TRttiParameter> FParams;
    const TTypeInfo* FResult = nullptr;
    TMemberVisibility FVisibility = mvPublic;
    const TRttiClass* FParent = nullptr;
    TInvoker FInvoke;
    std::function<void(TRttiMethod&)> FResolver;
    // The Delphi type of the result when the C++ one does not tell it (TDateTime for a double).
    QString FResultTypeName;
    // The parameters that take nil, and those compared by address, by name, until the signature
    // is resolved.
    QStringList FNilParamNames;
    QStringList FAddressParamNames;
};

}  // namespace vt::rtti
