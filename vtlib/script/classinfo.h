#pragma once
// What the script declaration generator knows of one class before it declares it to the script
// compiler and registers it with the executor: its properties, fields and methods, the
// enumeration and set types they use, and the named data types their parameters need, read once
// from the class registry. Also the entry of the script-class registry, which carries the
// engine's name hash of the class, and the grouping of overloaded methods.

#include "platform/rtl/trackedobject.h"
#include "platform/rtti/rttitypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vt::rtti {
class TRttiClass;
class TRttiMethod;
}  // namespace vt::rtti

namespace vt::script {
class TPSCompileTimeClass;
}

namespace vt {

using rtti::TMemberVisibility;
using rtti::TMethodKind;
using rtti::TTypeKind;

// The kind of a named data type (kept for the declaration lists; nothing here sets it).
enum TDType { dtEvent, dtVaraible };

// The ten script type names of the simple type kinds, in the order the generator maps them.
extern const QStringList SimpleTypeNames;

// The engine's hash of a type or class name: the name in the ANSI code page with ASCII letters
// upper-cased, each byte added to the running value rotated left by 7 bits.
qint32 ScriptNameHash(const QString& AName);

// One method of a class.
class TMethods {
public:
    TMethods() = default;
    // Releases ParamsList; the classes in it are not freed.
    ~TMethods() = default;

    // A hand-declared method (open arrays) rather than one read from the class registry.
    bool Default = false;
    TMethodKind MethodKind = rtti::mkProcedure;
    // The declaration the script compiler reads ("function AsHelper: THelper;").
    QString MethodFullName;
    // The bare name; overloads after the first get a number appended.
    QString MethodName;
    QString ResultName;
    bool IsConstructor = false;
    bool IsDestructor = false;
    bool IsClassMethod = false;
    // The method the executor runs for the script's call.
    const rtti::TRttiMethod* CodeAddress = nullptr;
    // The class of an object result.
    const rtti::TRttiClass* ReturnClass = nullptr;
    // The classes of the object parameters, in parameter order.
    QList<const rtti::TRttiClass*> ParamsList;
    qint32 ParamsCount = 0;
};

// One property kept for scripts.
class TProperty {
public:
    const rtti::TRttiClass* PropertyClass = nullptr;
    QString PropertyName;
    // The type text the declaration uses; empty leaves the choice to the declaration step.
    QString PropertyTypeStr;
    // The type's name as the class registry prints it.
    QString PropertyTypeOrj;
    TTypeKind TypeKind = rtti::tkUnknown;
    bool IsReadable = false;
    bool IsWritable = false;
    QString EnumerationStr;
    QString SetOfClassName;
    QString SetOfEnumerationStr;
    TMemberVisibility Visibility = rtti::mvPublished;
};

// One declared field that has a type.
class TClassField {
public:
    QString FieldName;
    TMemberVisibility Visibility = rtti::mvPublic;
    QString TypeStr;
    TTypeKind TypeKind = rtti::tkUnknown;
    const rtti::TRttiClass* FieldClass = nullptr;
};

// One enumeration type: its value names joined by "," without blanks, lowest ordinal first.
class TEnumList {
public:
    QString EnumName;
    QString EnumList;
    bool Recorded = false;
};

// One set type and the enumeration of its elements.
class TSetofList {
public:
    QString SetOfClassName;
    QString SetOfBaseClassName;
    bool Recorded = false;
};

// One named type for the compiler ("TFileName" declared as "String").
class TDataType {
public:
    const QString& Name() const { return FName; }
    // Stores the name and its engine hash.
    void SetName(const QString& AValue);
    qint32 Hash() const { return FHash; }

    QString Params;
    TDType DType = dtEvent;

private:
    QString FName;
    qint32 FHash = 0;
};

// One class of the script-class registry.
class TVtClass {
public:
    const rtti::TRttiClass* ClassItem() const { return FClassItem; }
    // Stores the class and the engine hash of its name.
    void SetClassItem(const rtti::TRttiClass* AValue);
    qint32 Hash() const { return FHash; }

    // Declared to every script of a host that declares all classes.
    bool GlobalClass = true;

private:
    const rtti::TRttiClass* FClassItem = nullptr;
    qint32 FHash = 0;
};

// The empty class through which scripts reach the global classes; declared first to every script.
class TGenelClass : public TTrackedObject {};
// The class registry reaches these objects as themselves.
TGenelClass* RttiRootOf(const TGenelClass*);

// Overload groups: each an ordered list of two or more methods of one name (not owned).
using TMethodSimilars = std::vector<std::vector<TMethods*>>;

// The model of one class.
class TClassInfo {
public:
    // Empty lists; Sira 0, GlobalClass true, IsComponent false.
    TClassInfo() = default;
    // Frees the methods, properties, fields, enumerations, sets and data types, in that order,
    // each list from its last entry to its first.
    ~TClassInfo();
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    // The first entry whose name equals AName, ASCII letters compared without case; nullptr when
    // none.
    TMethods* FindMethod(const QString& AName) const;
    TClassField* FindFields(const QString& AName) const;
    TProperty* FindPropertys(const QString& AName) const;
    TEnumList* FindEnum(const QString& AName) const;

    const rtti::TRttiClass* FClass = nullptr;
    std::vector<std::unique_ptr<TProperty>> Propertys;
    std::vector<std::unique_ptr<TClassField>> Fields;
    std::vector<std::unique_ptr<TMethods>> Methods;
    std::vector<std::unique_ptr<TEnumList>> Enums;
    std::vector<std::unique_ptr<TSetofList>> SetOfs;
    std::vector<std::unique_ptr<TDataType>> DataTypes;
    // Reserved for the compiler's class; nothing sets it.
    script::TPSCompileTimeClass* PSCompileTimeClass = nullptr;
    qint32 Sira = 0;
    bool GlobalClass = true;
    bool IsComponent = false;
};

// Frees every entry of a list, from the last to the first.
template <class T>
void FreeListItems(std::vector<std::unique_ptr<T>>& AList)
{
    while (!AList.empty())
        AList.pop_back();
}

// Groups the methods that share a name (ASCII letters without case): each group holds the first
// method of the name and every later one, ordered by parameter count compared as decimal text
// (so "10" before "2"); equal counts keep declaration order. Names met once form no group.
void GroupOverloadedMethods(const std::vector<std::unique_ptr<TMethods>>& AMethods, TMethodSimilars& AGroups);

}  // namespace vt
