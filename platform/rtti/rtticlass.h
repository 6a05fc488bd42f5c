#pragma once
// One class as the class registry describes it (Delphi's TRttiInstanceType with its TypInfo
// data): its Delphi name, unit, parent and factory, its properties and events in declaration
// order, its fields and its methods. Member lookups compare names without regard to ASCII case,
// include inherited members and take the one of the most derived class first.

#include "platform/rtti/typeinfo.h"
#include "platform/rtti/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

class QMetaObject;

namespace vt::rtti {

class TRegistrar;
class TRttiClass;

namespace detail {
struct TRegistryState;
void ResolvePending(TRegistryState& AState);
QString MetaParentName(TRegistryState& AState, TRttiClass& AClass);
void SeedProperties(TRegistryState& AState, TRttiClass& AClass, const QMetaObject* AMeta);
TRttiClass* ClassOfMetaLocked(TRegistryState& AState, const QMetaObject* AMeta);
}  // namespace detail

#define VT_RTTI_REGISTRY_FRIENDS                                                                   \
    friend class TRegistrar;                                                                        \
    friend void detail::ResolvePending(detail::TRegistryState&);                                   \
    friend QString detail::MetaParentName(detail::TRegistryState&, TRttiClass&);                   \
    friend void detail::SeedProperties(detail::TRegistryState&, TRttiClass&, const QMetaObject*);   \
    friend TRttiClass* detail::ClassOfMetaLocked(detail::TRegistryState&, const QMetaObject*)

// A property, a field or an event of a class. An event is a property (or a field) of a method
// type (tkMethod): reading it gives the handler as a TMethod, writing a TMethod puts it in place.
class TRttiProperty {
public:
    using TGetter = std::function<TValue(const TObjectRef& AObject)>;
    using TSetter = std::function<void(const TObjectRef& AObject, const TValue& AValue)>;

    const QString& Name() const { return FName; }
    const TTypeInfo* PropertyType() const { return FType; }
    TTypeKind Kind() const;
    // The name of the type ("Integer", "string", "TAlign", "TFont", "TNotifyEvent").
    QString TypeName() const;
    bool IsReadable() const { return bool(FGetter); }
    bool IsWritable() const { return bool(FSetter); }
    TMemberVisibility Visibility() const { return FVisibility; }
    // A field rather than a property.
    bool IsField() const { return FIsField; }
    // An event: a member of a method type.
    bool IsEvent() const { return Kind() == tkMethod; }
    // The class that declares the member.
    const TRttiClass* Parent() const { return FParent; }

    // The value of the member of AObject; raises EPropertyError when it cannot be read and
    // EInvalidCast when AObject is not of the declaring class.
    TValue GetValue(const TObjectRef& AObject) const;
    // Converts AValue to the member's type (TValue::Cast) and writes it; raises EPropertyError
    // when the member cannot be written, EInvalidCast when the value does not convert.
    void SetValue(const TObjectRef& AObject, const TValue& AValue) const;

private:
    VT_RTTI_REGISTRY_FRIENDS;

    QString FName;
    const TTypeInfo* FType = nullptr;
    TMemberVisibility FVisibility = mvPublished;
    bool FIsField = false;
    // Taken from a Q_PROPERTY: dropped rather than reported when its type has no counterpart.
    bool FOptional = false;
    const TRttiClass* FParent = nullptr;
    TGetter FGetter;
    TSetter FSetter;
    // The C++ type the member was declared with, until the registry has resolved FType from it.
    std::function<const TTypeInfo*()> FTypeResolver;
};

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
    // for an argument that does not convert or an object of another class.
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
};

class TRttiClass {
public:
    // Makes an object of the class (Delphi's TComponentClass.Create(AOwner); AOwner is ignored by
    // classes that are no components).
    using TFactory = std::function<TObjectRef(const TObjectRef& AOwner)>;

    const QString& Name() const { return FName; }
    const QString& UnitName() const { return FUnitName; }
    const TRttiClass* Parent() const { return FParent; }
    // The class's own type (tkClass).
    const TTypeInfo* TypeInfo() const { return FTypeInfo; }
    // The C++ class it describes (nullptr for a class that exists only by name, as TWinControl).
    const std::type_info* CppType() const { return FCppType; }

    // Delphi's InheritsFrom: AClass is this class or an ancestor.
    bool InheritsFrom(const TRttiClass* AClass) const;
    // The same by name, without regard to ASCII case.
    bool InheritsFrom(QStringView AClassName) const;
    // The names of the class and its ancestors, most derived first, ending in "TObject".
    QStringList ClassChain() const;
    // Descends from TComponent.
    bool IsComponent() const { return InheritsFrom(u"TComponent"); }

    // No objects can be made of the class.
    bool IsAbstract() const { return !FFactory; }
    // A new object of the class, owned by AOwner where the class has owners; the caller frees it
    // (Free) unless an owner does. Raises EInvalidOperation for an abstract class.
    TObjectRef Create(const TObjectRef& AOwner = TObjectRef()) const;

    // The properties and events, inherited ones first, each in declaration order; a property a
    // descendant declares again keeps its place.
    QList<const TRttiProperty*> Properties() const;
    // Those of Properties that are published (Delphi's GetPropList).
    QList<const TRttiProperty*> PublishedProperties() const;
    // The events among Properties.
    QList<const TRttiProperty*> Events() const;
    // The properties and events this class declares itself.
    QList<const TRttiProperty*> DeclaredProperties() const;
    // The fields, inherited ones first.
    QList<const TRttiProperty*> Fields() const;
    QList<const TRttiProperty*> DeclaredFields() const;
    // The methods, this class's own first, then its parent's, and so on.
    QList<const TRttiMethod*> Methods() const;
    QList<const TRttiMethod*> DeclaredMethods() const;
    // The member of that name; nullptr when none.
    const TRttiProperty* FindProperty(QStringView AName) const;
    const TRttiProperty* FindField(QStringView AName) const;
    const TRttiMethod* FindMethod(QStringView AName) const;
    // Every method of that name (overloads), most derived first.
    QList<const TRttiMethod*> FindMethods(QStringView AName) const;

private:
    VT_RTTI_REGISTRY_FRIENDS;

    QString FName;
    QString FUnitName;
    QString FParentName;
    const TRttiClass* FParent = nullptr;
    const TTypeInfo* FTypeInfo = nullptr;
    const std::type_info* FCppType = nullptr;
    const std::type_info* FRootType = nullptr;
    // The meta object of a QObject class, whose Qt base gives the parent when none is named.
    const QMetaObject* FMeta = nullptr;
    // Stands for a Qt class (QLineEdit as TEdit) apart from any C++ class of the same name.
    bool FQtAlias = false;
    TFactory FFactory;
    std::vector<std::unique_ptr<TRttiProperty>> FProperties;
    std::vector<std::unique_ptr<TRttiProperty>> FFields;
    std::vector<std::unique_ptr<TRttiMethod>> FMethods;
};

}  // namespace vt::rtti
