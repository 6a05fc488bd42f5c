#pragma once
// The class registry: one answer, for every class that code reads by name or a script may touch,
// to "what class is this object", "does it derive from X", "what can be read, written, called and
// handled on it by name". Widgets, non-visual components, data sets, fields and string lists all
// read from here.
//
// Where descriptions come from. A library describes its classes in registration blocks
// (VT_RTTI_REGISTRATION, see classbuilder.h), kept in one registration file per library or beside
// a class. The blocks linked into the program run, in the order of their ids, the first time the
// registry is asked anything; parents and member types are then resolved by name and C++ type, so
// no block depends on another having run first, nor on static initialisation order. A QObject
// class that no block describes is described on first sight from its QMetaObject: its Delphi name
// is its C++ name, its published properties are its own capitalised Q_PROPERTYs, and its parent is
// that of its Qt base (Q_CLASSINFO("VclAncestors", "TCustomX TY ...") names class-library
// ancestors that its Qt base does not stand for, nearest first). A block that describes such a
// class adds to what the QMetaObject gives.
//
// Threads: every function here may be called from any thread. Descriptions are fixed once the
// blocks have run; a block registered later (RegisterBlock) must run before the classes it
// touches are used on other threads.

#include "platform/rtti/rtticlass.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <typeinfo>

class QMetaObject;
class QObject;

namespace vt {
class TStringList;
}

namespace vt::rtti {

class TRegistrar;

// --- lookups ----------------------------------------------------------------------------------
// The described class of that Delphi name (without regard to ASCII case); nullptr when none.
const TRttiClass* FindRttiClass(QStringView AName);
// The class that describes the C++ type; nullptr when none.
const TRttiClass* ClassOfType(const std::type_info& AType);
// The class of a QObject class, described from the QMetaObject when no block did.
const TRttiClass* ClassOfMeta(const QMetaObject* AMeta);
// Every described class, in the order they were described.
QList<const TRttiClass*> AllClasses();
// A type by its Delphi name: standard types, enumerations, sets, classes; nullptr when none.
const TTypeInfo* FindType(QStringView AName);
// The enumeration or set type registered for a C++ enumeration or QFlags type; nullptr when none.
const TTypeInfo* TypeOfCpp(const std::type_info& AType);
// What the registry could not resolve (a parent or a member type it does not know); empty when
// every description is whole.
QStringList RegistryProblems();

// --- objects ----------------------------------------------------------------------------------
// Delphi's ClassName and InheritsFrom of an object: "TObject" and false for nil.
QString ClassName(const TObjectRef& AObject);
bool InheritsFrom(const TObjectRef& AObject, QStringView AClassName);
// Frees an object (Delphi's Free); nothing for nil.
void Free(const TObjectRef& AObject);

// --- Delphi's class list (RegisterClass, FindClass, GetClass) ------------------------------------
// Adds a class to the list that GetClass and FindClass search; the blocks put every component
// class they describe there, as the class library's packages register theirs.
void RegisterClass(const TRttiClass* AClass);
void UnRegisterClass(const TRttiClass* AClass);
// The registered class of that name (without regard to ASCII case); nullptr when none.
const TRttiClass* GetClass(const QString& AClassName);
// As GetClass; raises EClassNotFound "Class X not found" when none.
const TRttiClass* FindClass(const QString& AClassName);

// --- string lists standing for Qt lists -----------------------------------------------------------
// The string list that stands for a list property of a QObject (a combo box's Items, a memo's
// Lines): one per owner and key, kept as a hidden child of AOwner. Each call refills it from AGet;
// every change made to it is written back through ASet.
TStringList* StringsAdaptor(QObject* AOwner, const QString& AKey, std::function<QStringList()> AGet,
                            std::function<void(const QStringList&)> ASet);

// --- registration -------------------------------------------------------------------------------
// One registration block: a function that describes classes through the registrar.
using TRegistration = void (*)(TRegistrar& ARegistrar);
// Adds a block before the registry first runs its blocks (used by VT_RTTI_REGISTRATION).
struct TRegistrationEntry {
    TRegistrationEntry(const char* AId, TRegistration AFunction);
};
// Runs a block now (classes described at run time, tests).
void RegisterBlock(TRegistration AFunction);

// What a family of classes (the classes under one root) offers to the shared ancestors
// TObject, TPersistent and TComponent.
struct TRootFamily {
    // The class of an object whose most derived C++ type no block describes.
    std::function<const TRttiClass*(void* ARoot)> ClassOf;
    std::function<void(void* ARoot)> Free;
    // TComponent's Name and Tag, for families that have them.
    std::function<QString(void* ARoot)> GetName;
    std::function<void(void* ARoot, const QString& AName)> SetName;
    std::function<qint64(void* ARoot)> GetTag;
    std::function<void(void* ARoot, qint64 ATag)> SetTag;
    // Gives an object a factory made its owner.
    std::function<void(void* ARoot, const TObjectRef& AOwner)> SetOwner;
};

// How properties of a Qt value type read and write (QStringList as the string list TStrings,
// QColor as the integer TColor, QFont as the object TFont).
struct TQtValueType {
    // The Delphi type of such properties.
    std::function<const TTypeInfo*()> Type;
    // The value of a property of AOwner: AGet reads the Qt value, ASet writes one (a type shown as
    // an object writes back through it when the object changes).
    std::function<TValue(QObject* AOwner, const QString& AKey, std::function<QVariant()> AGet,
                         std::function<void(const QVariant&)> ASet)>
        Get;
    // The Qt value to write for a value of the Delphi type.
    std::function<QVariant(const TValue& AValue)> ToQt;
};

// The registrar a block describes classes through (the templates of classbuilder.h build on it).
class TRegistrar {
public:
    // The class for a C++ type (made when new): its Delphi name, its root's type and, for a QObject
    // class, its meta object, whose own Q_PROPERTYs it takes.
    TRttiClass& Describe(const std::type_info* ACppType, const std::type_info& ARootType,
                         const QString& AName, const QMetaObject* AMeta);
    // A class that exists only by name (TWinControl, TCustomEdit); its members are reached through
    // ARootType's family.
    TRttiClass& DescribeNamed(const QString& AName, const std::type_info& ARootType);
    void SetUnit(TRttiClass& AClass, const QString& AUnit);
    void SetParent(TRttiClass& AClass, const QString& AParent);
    void SetFactory(TRttiClass& AClass, TRttiClass::TFactory AFactory);
    // Adds a member; one of the same name that the class declares already is replaced in place.
    TRttiProperty& AddProperty(TRttiClass& AClass, const QString& AName, TRttiProperty::TGetter AGetter,
                               TRttiProperty::TSetter ASetter, std::function<const TTypeInfo*()> AType,
                               TMemberVisibility AVisibility, bool AField);
    TRttiMethod& AddMethod(TRttiClass& AClass, const QString& AName, TMethodKind AKind,
                           TRttiMethod::TInvoker AInvoke, std::function<void(TRttiMethod&)> AResolver);
    // The property or event the class declares under that name; nullptr when none.
    TRttiProperty* DeclaredProperty(TRttiClass& AClass, const QString& AName);
    // Removes a member the class declares (a Q_PROPERTY that is no published property).
    void RemoveProperty(TRttiClass& AClass, const QString& AName);
    static void SetMethodSignature(TRttiMethod& AMethod, QList<TRttiParameter> AParams, const TTypeInfo* AResult);
    static void SetMethodVisibility(TRttiMethod& AMethod, TMemberVisibility AVisibility);
    static void SetMethodKind(TRttiMethod& AMethod, TMethodKind AKind);
    // The method's object parameters of these names take nil; a name that is no object parameter
    // of it is noted as a problem.
    void SetParamsAcceptNil(TRttiMethod& AMethod, const QStringList& ANames);
    // The method's object parameters of these names are compared by address only
    // (TRttiParameter::ByAddress); a name that is no object parameter of it is noted as a problem.
    void SetParamsByAddress(TRttiMethod& AMethod, const QStringList& ANames);
    // The method's result has the Delphi type of that name.
    void SetMethodResultType(TRttiMethod& AMethod, const QString& ATypeName);
    // A method (event) type, kept by the registry.
    const TTypeInfo* MethodType(const QString& AName, QList<TRttiParameter> AParams, const TTypeInfo* AResult);
    static void SetPropertyType(TRttiProperty& AProperty, std::function<const TTypeInfo*()> AType);
    static void SetPropertyVisibility(TRttiProperty& AProperty, TMemberVisibility AVisibility);
    // The property may be set to nil.
    static void SetPropertyAcceptsNil(TRttiProperty& AProperty);

    // An enumeration for a C++ enum (AType nullptr: known by name only).
    const TTypeInfo* Enumeration(const std::type_info* AType, const QString& AName, const QStringList& ANames);
    // A set of an enumeration for a QFlags type (bit n stands for element n).
    const TTypeInfo* Set(const std::type_info* AType, const QString& AName, const QString& AElement);
    // A named type standing for another (TColor as an integer, TDate as a date).
    void Alias(const TTypeInfo* AType);
    // Makes a Qt class stand for a class of the class library (QComboBox for TComboBox, parent
    // TCustomComboBox). A C++ class of the same name stays a class of its own: a plain QPushButton
    // is a TButton without the members of our TButton.
    void QtClass(const QString& AQtName, const QString& AClassName, const QString& AParent,
                 const QString& AUnit = QString());
    // The family of a root type, made empty when new.
    TRootFamily& Family(const std::type_info& ARootType);
    // Says how Q_PROPERTYs of a Qt value type (a QMetaType id) read and write.
    void QtValueType(int AMetaTypeId, TQtValueType AType);
    // Notes a description that does not fit (parameter names that do not match a method).
    void Problem(const QString& AText);
};

}  // namespace vt::rtti
