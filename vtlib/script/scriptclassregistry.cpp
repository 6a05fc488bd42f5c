/*
 * Keeps the process-wide lists of script classes, class models and named data types, and builds
 * each class's model from the class registry on first need. BuildClassInfo registers the class,
 * stores its TClassInfo before reading members, then records fields, the public and published
 * properties of usable kinds, the hand-declared open-array methods and the registry's instance
 * methods (turned into TMethods by MethodOf). Every class a member uses is modelled recursively
 * with the same global flag. Enumerations and sets are recorded through RecordEnumOrSetType, and
 * other named types through AddDataTypeOf. Overloads are renamed last so that each model's
 * overloads get distinct names.
 */
#include "vtlib/script/scriptclassregistry.h"

#include "vtlib/script/classreference.h"

#include "platform/db/dbtypes.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/rttimethod.h"
#include "platform/rtti/typeinfo.h"
#include "platform/script/exceptionclasses.h"
#include "vtlib/core/base/vtexception.h"

namespace vt {

namespace {

// Owning lists in insertion order; every lookup below is a linear scan that returns the first
// match.
struct TRegistries {
    std::vector<std::unique_ptr<TVtClass>> ScriptClasses;
    std::vector<std::unique_ptr<TClassInfo>> ClassInfos;
    std::vector<std::unique_ptr<TDataType>> DataTypes;
};

// Made on first use and kept for the life of the process, so that no start-up order matters.
TRegistries& Registries()
{
    static TRegistries* registries = new TRegistries;
    return *registries;
}

// Kinds whose properties are kept as plain values. Their type name then goes through
// SimpleTypeName, which can empty it: a tkFloat property of type Double is kept with an empty
// PropertyTypeStr.
bool IsSimpleKind(TTypeKind AKind)
{
    switch (AKind) {
    case rtti::tkInteger:
    case rtti::tkChar:
    case rtti::tkFloat:
    case rtti::tkWChar:
    case rtti::tkLString:
    case rtti::tkWString:
    case rtti::tkVariant:
    case rtti::tkInt64:
    case rtti::tkUString: return true;
    default: return false;
    }
}

QString EnumListOf(const rtti::TTypeInfo* AType)
{
    QStringList names;
    for (qint64 i = AType->MinValue(); i <= AType->MaxValue(); ++i)
        names.append(AType->EnumName(i));
    return names.join(QLatin1Char(','));
}

// A named type a method's declaration text names, declared the way the compiler can read it:
// text types as String and pointers as TObject, and besides those dynamic arrays as arrays of
// their element and numbers under names of their own (TColor, TBytes) as their base type, so that
// the methods that use them are not refused.
void AddDataTypeOf(TClassInfo& AInfo, const rtti::TTypeInfo* AType)
{
    QString params;
    switch (AType->Kind()) {
    case rtti::tkUString: params = QStringLiteral("String"); break;
    case rtti::tkPointer: params = QStringLiteral("TObject"); break;
    case rtti::tkDynArray:
        // A dynamic array whose element type is unknown leaves params empty, so nothing is
        // recorded.
        if (AType->ElementType())
            params = QStringLiteral("array of %1").arg(AType->ElementType()->Name());
        break;
    case rtti::tkInteger: params = QStringLiteral("Integer"); break;
    case rtti::tkInt64: params = QStringLiteral("Int64"); break;
    // A floating-point type flagged as a date is declared as TDateTime, and any other
    // floating-point type as Double.
    case rtti::tkFloat: params = AType->IsDate() ? QStringLiteral("TDateTime") : QStringLiteral("Double"); break;
    default: break;
    }
    // Nothing is recorded for kinds not listed above, or when the type already bears its base
    // name: a tkInteger type named "Integer" would give "Integer = Integer". Earlier entries are
    // not checked, so a type named by several methods is appended once per use.
    if (params.isEmpty() || rtti::SameIdent(params, AType->Name()))
        return;
    auto data = std::make_unique<TDataType>();
    data->SetName(AType->Name());
    data->Params = params;
    AInfo.DataTypes.push_back(std::move(data));
}

}  // namespace

void AddArrayElementClass(TMethods& AMethod, const rtti::TTypeInfo* AType, bool AGlobalClass)
{
    // Only dynamic arrays whose element is a class with a known class type go further; any other
    // type adds nothing.
    const rtti::TTypeInfo* element = AType && AType->Kind() == rtti::tkDynArray ? AType->ElementType() : nullptr;
    if (!element || element->Kind() != rtti::tkClass || !element->ClassType())
        return;
    AMethod.ParamsList.append(element->ClassType());
    BuildClassInfo(element->ClassType(), AGlobalClass);
}

namespace {

// The class that stands for class references in scripts (TClass).
const rtti::TRttiClass* ClassReferenceClass()
{
    // May be null; every caller checks before use.
    return rtti::ClassOfType(typeid(TClassReference));
}

// The script name and declaration of a method read from the class registry.
std::unique_ptr<TMethods> MethodOf(TClassInfo& AInfo, const rtti::TRttiMethod* AMethod, bool AGlobalClass)
{
    auto m = std::make_unique<TMethods>();
    m->MethodKind = AMethod->MethodKind();
    // The registry's description is given a closing ";" to form the declaration text.
    m->MethodFullName = AMethod->ToString() + QLatin1Char(';');
    m->MethodName = AMethod->Name();
    m->IsConstructor = AMethod->IsConstructor();
    m->IsDestructor = AMethod->IsDestructor();
    m->IsClassMethod = AMethod->IsClassMethod();
    m->CodeAddress = AMethod;
    for (const rtti::TRttiParameter& p : AMethod->Parameters()) {
        // Counted before the null-type check, so parameters without type information still count.
        ++m->ParamsCount;
        const rtti::TTypeInfo* type = p.ParamType;
        if (!type)
            continue;
        AddDataTypeOf(AInfo, type);
        // The flags must equal pfAddress exactly: a class parameter with any other flag set does
        // not add its class here.
        if (p.Flags == rtti::TParamFlags(rtti::pfAddress) && type->Kind() == rtti::tkClass) {
            m->ParamsList.append(type->ClassType());
            BuildClassInfo(type->ClassType(), AGlobalClass);
        }
        AddArrayElementClass(*m, type, AGlobalClass);
        // A class-reference (TClass) parameter pulls in the TClassReference class, so it is
        // declared before the method.
        if (type->Kind() == rtti::tkClassRef)
            if (const rtti::TRttiClass* ref = ClassReferenceClass()) {
                m->ParamsList.append(ref);
                BuildClassInfo(ref, AGlobalClass);
            }
        // Enumerations and sets are recorded into the model of the class that declares the method,
        // not a model of their own.
        if (type->Kind() == rtti::tkEnumeration || type->Kind() == rtti::tkSet)
            RecordEnumOrSetType(AInfo, type);
    }
    const rtti::TTypeInfo* result = AMethod->ReturnType();
    // A class-reference result uses TClassReference as its return class. If that class is missing,
    // the last branch runs and AddDataTypeOf records nothing for the kind.
    if (result && result->Kind() == rtti::tkClassRef && ClassReferenceClass()) {
        m->ReturnClass = ClassReferenceClass();
        BuildClassInfo(m->ReturnClass, AGlobalClass);
    } else if (result && result->Kind() == rtti::tkClass) {
        m->ReturnClass = result->ClassType();
        BuildClassInfo(m->ReturnClass, AGlobalClass);
    } else if (result) {
        // Plain results only contribute named data types and enumerations or sets.
        AddDataTypeOf(AInfo, result);
        if (result->Kind() == rtti::tkEnumeration || result->Kind() == rtti::tkSet)
            RecordEnumOrSetType(AInfo, result);
    }
    return m;
}

// A method with an open-array parameter that the hand-declared table names reaches scripts
// through the table, under the declaration scripts know it by; any other one is declared from the
// class registry's description ("array of TField").
bool HandDeclared(const rtti::TRttiClass* AClass, const rtti::TRttiMethod* AMethod)
{
    // THelperValue's Exec is declared by hand below.
    if (AClass->Name() == u"THelperValue" && rtti::SameIdent(AMethod->Name(), u"Exec"))
        return true;
    // Any parameter flagged pfArray marks the method. Methods without one are always declared from
    // the registry.
    bool array = false;
    for (const rtti::TRttiParameter& p : AMethod->Parameters())
        array = array || (p.Flags & rtti::pfArray);
    if (!array)
        return false;
    // The class name is compared exactly and the method name in any case. Every array-taking
    // overload with a row's name is excluded, whether or not OpenArrayMethodCode binds that row.
    for (const TOpenArrayMethod& row : OpenArrayMethods())
        if (AClass->Name() == QLatin1String(row.ClassName) && rtti::SameIdent(AMethod->Name(), QString::fromLatin1(row.Name)))
            return true;
    return false;
}

// The method a class adds to every object's TObject, and the one THelperValue runs its target by.
std::unique_ptr<TMethods> SpecialMethod(const char* AClass, const char* AMethod, const char* ADeclaration,
                                        const char* AReturnClass)
{
    const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(AClass));
    // Both the class and the method are looked up by name; if either is missing the caller adds
    // nothing.
    const rtti::TRttiMethod* code = cls ? cls->FindMethod(QString::fromLatin1(AMethod)) : nullptr;
    if (!code)
        return nullptr;
    auto m = std::make_unique<TMethods>();
    m->MethodKind = rtti::mkFunction;
    m->MethodFullName = QString::fromLatin1(ADeclaration);
    m->MethodName = QString::fromLatin1(AMethod);
    m->CodeAddress = code;
    // The count comes from the registry method, while the declaration text is the hand-written
    // one.
    m->ParamsCount = int(code->Parameters().size());
    if (AReturnClass)
        m->ReturnClass = rtti::FindRttiClass(QString::fromLatin1(AReturnClass));
    return m;
}

// Overloads after the first of a group get the group position appended, in the name and in the
// declaration text.
void RenameOverloads(TClassInfo& AInfo)
{
    // In a group of three "Add" methods the second becomes "Add1" and the third "Add2". Only the
    // first occurrence of the old name in the declaration is replaced; if it is not found, only
    // MethodName changes.
    TMethodSimilars groups;
    GroupOverloadedMethods(AInfo.Methods, groups);
    for (const std::vector<TMethods*>& group : groups)
        for (size_t j = 1; j < group.size(); ++j) {
            TMethods* m = group[j];
            const QString name = m->MethodName + QString::number(j);
            const qsizetype at = m->MethodFullName.indexOf(m->MethodName);
            if (at >= 0)
                m->MethodFullName.replace(at, m->MethodName.size(), name);
            m->MethodName = name;
        }
}

}  // namespace

const std::vector<std::unique_ptr<TVtClass>>& ScriptClassRegistry()
{
    return Registries().ScriptClasses;
}

const std::vector<std::unique_ptr<TClassInfo>>& ClassInfoRegistry()
{
    return Registries().ClassInfos;
}

std::vector<std::unique_ptr<TDataType>>& DataTypeRegistry()
{
    return Registries().DataTypes;
}

void InitScriptClassModel()
{
    static bool done = false;
    // The flag is set before any work, so a call made while initialisation runs returns at once.
    if (done)
        return;
    done = true;
    script::RegisterScriptException<EVtException>(QStringLiteral("EVtException"), QStringLiteral("Exception"));
    // The data sets' error events hand their handlers the database error.
    script::RegisterScriptException<db::EDatabaseError>(QStringLiteral("EDatabaseError"), QStringLiteral("Exception"));
    // Every class of the class registry is offered to scripts; exception classes are the
    // engine's own business (it makes and catches them by their script names).
    // A Qt class that stands for a class of the class library gives way to our own class of that
    // name (a plain QPushButton is a TButton without the members of our TButton).
    for (const rtti::TRttiClass* cls : rtti::AllClasses())
        if (!cls->InheritsFrom(u"Exception") && rtti::FindRttiClass(cls->Name()) == cls && !FindVtClassByClass(cls))
            RegisterScriptClasses({cls}, true);
}

void RegisterScriptClasses(const QList<const rtti::TRttiClass*>& AClasses, bool AGlobalClass)
{
    for (const rtti::TRttiClass* cls : AClasses) {
        auto entry = std::make_unique<TVtClass>();
        entry->SetClassItem(cls);
        entry->GlobalClass = AGlobalClass;
        Registries().ScriptClasses.push_back(std::move(entry));
    }
}

TVtClass* FindVtClassByClass(const rtti::TRttiClass* AClass)
{
    for (const auto& entry : Registries().ScriptClasses)
        if (entry->ClassItem() == AClass)
            return entry.get();
    return nullptr;
}

TVtClass* FindVtClassByHash(qint32 AHash)
{
    for (const auto& entry : Registries().ScriptClasses)
        if (entry->Hash() == AHash)
            return entry.get();
    return nullptr;
}

TClassInfo* FindClassInfo(const rtti::TRttiClass* AClass)
{
    for (const auto& info : Registries().ClassInfos)
        if (info->FClass == AClass)
            return info.get();
    return nullptr;
}

QList<const rtti::TRttiClass*> SelectedGlobalClasses(const TStringList* AUsedClassList, bool ADebugMode)
{
    QList<const rtti::TRttiClass*> classes;
    // Debug mode, a null list or a list with only blank text all fall through to every global
    // class.
    if (!ADebugMode && AUsedClassList && !AUsedClassList->Text().trimmed().isEmpty()) {
        for (int i = 0; i < AUsedClassList->Count(); ++i) {
            bool ok = false;
            // A line such as "  123 " reads as 123. Blank or non-numeric lines fail toInt, and 0
            // is skipped explicitly. Listed classes whose entry is not global are left out too.
            const qint32 hash = AUsedClassList->Strings(i).trimmed().toInt(&ok);
            const TVtClass* entry = ok && hash != 0 ? FindVtClassByHash(hash) : nullptr;
            if (entry && entry->GlobalClass)
                classes.append(entry->ClassItem());
        }
        return classes;
    }
    // Only classes registered up to this call are returned, in registration order.
    for (const auto& entry : Registries().ScriptClasses)
        if (entry->GlobalClass)
            classes.append(entry->ClassItem());
    return classes;
}

QString SimpleTypeName(const QString& ATypeName)
{
    const QString lower = ATypeName.toLower();
    for (const char* name : {"integer", "char", "extended", "string", "variant", "int64"})
        if (lower == QLatin1String(name))
            return lower;
    return QString();
}

QString RecordEnumOrSetType(TClassInfo& AInfo, const rtti::TTypeInfo* AType)
{
    if (!AType || (AType->Kind() != rtti::tkEnumeration && AType->Kind() != rtti::tkSet))
        return QString();
    const QString name = AType->Name();
    const rtti::TTypeInfo* described = AType;
    // A set whose element's name contains ":" is described by that element, so the enumeration is
    // recorded under the set's name. Any other set keeps itself as the description and takes the
    // set branch below.
    if (AType->Kind() == rtti::tkSet) {
        const rtti::TTypeInfo* element = AType->ElementType();
        if (!element)
            return QString();
        if (element->Name().contains(QLatin1Char(':')))
            described = element;
    }
    if (described->Kind() == rtti::tkSet) {
        // The element is recorded first, so its enumeration exists before the set that names it.
        // An element that fails makes the whole set fail.
        const QString element = RecordEnumOrSetType(AInfo, described->ElementType());
        if (element.isEmpty())
            return QString();
        auto set = std::make_unique<TSetofList>();
        set->SetOfClassName = name;
        set->SetOfBaseClassName = element;
        AInfo.SetOfs.push_back(std::move(set));
        return name;
    }
    // An enumeration not starting at 0 is rejected. Any property or set that needs it is then
    // dropped.
    if (described->MinValue() != 0)
        return QString();
    // No earlier entry of the same name is checked, so an enumeration used by several members is
    // appended once per use.
    auto list = std::make_unique<TEnumList>();
    list->EnumName = name;
    list->EnumList = EnumListOf(described);
    AInfo.Enums.push_back(std::move(list));
    return name;
}

TClassInfo* BuildClassInfo(const rtti::TRttiClass* AClass, bool AGlobalClass)
{
    InitScriptClassModel();
    if (!AClass)
        return nullptr;
    // The first registration decides the flag: a class made global by InitScriptClassModel stays
    // global even when built here with false.
    if (const TVtClass* entry = FindVtClassByClass(AClass))
        AGlobalClass = entry->GlobalClass;
    else
        RegisterScriptClasses({AClass}, AGlobalClass);
    // Returning the stored model here ends recursion through classes that refer to each other.
    if (TClassInfo* known = FindClassInfo(AClass))
        return known;
    const bool component = AClass->IsComponent();
    // Component classes unknown to GetClass are entered into the by-name class lookup.
    if (component && !rtti::GetClass(AClass->Name()))
        rtti::RegisterClass(AClass);
    // The script-class entry made above remains even when no model is built.
    if (!AClass->TypeInfo())
        return nullptr;
    // Registered before its members are read, so that a class that refers to itself ends here.
    auto made = std::make_unique<TClassInfo>();
    TClassInfo& info = *made;
    info.FClass = AClass;
    info.GlobalClass = AGlobalClass;
    info.IsComponent = component;
    // The model stays where it is while the vector grows, because the vector holds owning
    // pointers, so the info reference stays valid during the recursive calls below.
    Registries().ClassInfos.push_back(std::move(made));

    // Fields of every visibility are recorded, with their visibility kept.
    for (const rtti::TRttiProperty* f : AClass->DeclaredFields()) {
        const rtti::TTypeInfo* type = f->PropertyType();
        if (!type)
            continue;
        auto field = std::make_unique<TClassField>();
        field->FieldName = f->Name();
        field->Visibility = f->Visibility();
        field->TypeStr = type->Name();
        field->TypeKind = type->Kind();
        if (type->Kind() == rtti::tkClass) {
            field->FieldClass = type->ClassType();
            BuildClassInfo(field->FieldClass, AGlobalClass);
        }
        info.Fields.push_back(std::move(field));
    }

    for (const rtti::TRttiProperty* p : AClass->DeclaredProperties()) {
        const rtti::TTypeInfo* type = p->PropertyType();
        if (!type)
            continue;
        // The loop ends at the first property that is neither public nor published; properties
        // after it are not examined.
        if (p->Visibility() != rtti::mvPublic && p->Visibility() != rtti::mvPublished)
            break;
        auto prop = std::make_unique<TProperty>();
        prop->PropertyName = p->Name();
        prop->PropertyTypeOrj = type->Name();
        prop->PropertyTypeStr = type->Name();
        prop->TypeKind = type->Kind();
        prop->IsReadable = p->IsReadable();
        prop->IsWritable = p->IsWritable();
        prop->Visibility = p->Visibility();
        bool keep = false;
        if (type->Kind() == rtti::tkClass) {
            prop->PropertyClass = type->ClassType();
            BuildClassInfo(prop->PropertyClass, AGlobalClass);
            keep = true;
        } else if (IsSimpleKind(type->Kind())) {
            prop->PropertyTypeStr = SimpleTypeName(prop->PropertyTypeStr);
            keep = true;
        } else if (type->Kind() == rtti::tkEnumeration || type->Kind() == rtti::tkSet) {
            // Enumeration and set types whose names contain "." are dropped, as are those
            // RecordEnumOrSetType cannot record. Properties of other kinds (records, events,
            // arrays) are never kept.
            keep = !type->Name().contains(QLatin1Char('.')) && !RecordEnumOrSetType(info, type).isEmpty();
        }
        if (keep)
            info.Propertys.push_back(std::move(prop));
    }

    // Hand-declared methods are appended before the registry's methods of the class.
    AddOpenArrayMethods(info);

    for (const rtti::TRttiMethod* method : AClass->DeclaredMethods())
        if (!method->IsClassMethod() && !HandDeclared(AClass, method))
            info.Methods.push_back(MethodOf(info, method, AGlobalClass));
    const QString& name = AClass->Name();
    // Only TObject's model gets AsHelper, whose return class TVtHelper is modelled as well.
    if (name == u"TObject") {
        if (auto m = SpecialMethod("TVtHelper", "AsHelper", "function AsHelper: THelper;", "TVtHelper")) {
            BuildClassInfo(m->ReturnClass, AGlobalClass);
            info.Methods.push_back(std::move(m));
        }
    } else if (name == u"THelperValue") {
        // Replaces the registry's Exec, which HandDeclared excluded, with the hand-written
        // open-array declaration.
        if (auto m = SpecialMethod("THelperValue", "Exec", "function Exec(AParams: Array of Variant): Variant;", nullptr))
            info.Methods.push_back(std::move(m));
    }
    // Runs after every kind of method is appended, so hand-declared, registry and special methods
    // are grouped together.
    RenameOverloads(info);
    return &info;
}

}  // namespace vt
