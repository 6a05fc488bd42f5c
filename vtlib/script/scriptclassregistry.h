#pragma once
// The script generator's three process-wide registries and the building of class models from the
// class registry. A class is "global" when its entry of the script-class registry says so: global
// classes are declared to every script of a host that declares all classes; the first
// registration of a class decides its flag for the life of the process. Main thread only.

#include "vtlib/script/classinfo.h"

#include <QList>

namespace vt {
class TStringList;
}

namespace vt::rtti {
class TTypeInfo;
}

namespace vt {

// The registries, in registration order; never emptied while the process runs.
const std::vector<std::unique_ptr<TVtClass>>& ScriptClassRegistry();
const std::vector<std::unique_ptr<TClassInfo>>& ClassInfoRegistry();
// Named types DeclareDataTypes adds to every compiler; the owner of a host may add to it.
std::vector<std::unique_ptr<TDataType>>& DataTypeRegistry();

// Makes the registries, offers every class of the class registry (but the exception classes,
// which the engine knows by itself) to scripts as a global class, and tells the script engine of
// the framework's exception class EVtException. Called once at start-up, before the first compile
// (later calls do nothing).
void InitScriptClassModel();

// Appends one entry per class, in order, with the flag (no duplicate check).
void RegisterScriptClasses(const QList<const rtti::TRttiClass*>& AClasses, bool AGlobalClass);
// The first entry of the class; nullptr when none.
TVtClass* FindVtClassByClass(const rtti::TRttiClass* AClass);
// The first entry whose hash is AHash; nullptr when none.
TVtClass* FindVtClassByHash(qint32 AHash);
// The model of the class; nullptr when none was built.
TClassInfo* FindClassInfo(const rtti::TRttiClass* AClass);
// The model of the class, built on first need from the class registry and kept; nullptr for no
// class. Classes its members use are modelled (and registered) with the same flag.
TClassInfo* BuildClassInfo(const rtti::TRttiClass* AClass, bool AGlobalClass);

// The global classes a compile declares: with a list of name hashes (one decimal number a line)
// outside debug mode, the listed global classes (blank, unreadable, 0 and unknown lines skipped);
// otherwise every global class registered so far (classes they pull in are declared with them).
QList<const rtti::TRttiClass*> SelectedGlobalClasses(const TStringList* AUsedClassList, bool ADebugMode);

// Records an enumeration or set type into a model (a set with its element enumeration first);
// the type's name, or empty when it is neither, an enumeration does not start at 0, or a set's
// element cannot be recorded.
QString RecordEnumOrSetType(TClassInfo& AInfo, const rtti::TTypeInfo* AType);
// "integer", "char", "extended", "string", "variant" or "int64" for those names (any case),
// lower-cased; empty for any other.
QString SimpleTypeName(const QString& ATypeName);

// The hand-declared methods with open-array parameters, which the class registry's methods do not
// offer scripts: appended to the model of their class when the class has a method of that name
// whose parameters fit the declaration.
void AddOpenArrayMethods(TClassInfo& AInfo);

// The element class of an open array of objects (AType) joins the method's ParamsList, so that
// declaring the method declares it first; its model is built.
void AddArrayElementClass(TMethods& AMethod, const rtti::TTypeInfo* AType, bool AGlobalClass);

// One row of the open-array table.
struct TOpenArrayMethod {
    const char* ClassName;
    const char* Name;
    const char* Declaration;
};
const QList<TOpenArrayMethod>& OpenArrayMethods();
// The registry method a row binds to: the class's method of that name with as many parameters
// as the declaration and an array parameter wherever the declaration has one; nullptr when the
// class or such a method is not there (yet).
const rtti::TRttiMethod* OpenArrayMethodCode(const TOpenArrayMethod& ARow);

}  // namespace vt
