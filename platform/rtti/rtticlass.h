#pragma once
// One class as the class registry describes it (Delphi's TRttiInstanceType with its TypInfo
// data): its Delphi name, unit, parent and factory, its properties and events in declaration
// order, its fields and its methods. Member lookups compare names without regard to ASCII case,
// include inherited members and take the one of the most derived class first.

#include "platform/rtti/rttimethod.h"
#include "platform/rtti/rttiproperty.h"
#include "platform/rtti/typeinfo.h"
#include "platform/rtti/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace vt::rtti {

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
    // The meta object of a QObject class (nullptr for others).
    const QMetaObject* Meta() const { return FMeta; }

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
