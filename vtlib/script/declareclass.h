#pragma once
// Declaring the framework's classes to the script compiler from their models: the class under its
// parent, the enumeration, set and named types it needs, its methods from their declaration texts,
// its properties and its fields; the standard types and constants every script gets; the indexed
// default properties. All of it runs inside the compiler's OnUses, once per compile; the compiler
// skips what it knows already, and a member whose text or type it refuses stays undeclared.

#include "platform/script/classes.h"

#include <QString>

namespace vt {
class TStringList;
}

namespace vt::rtti {
class TRttiClass;
class TTypeInfo;
}  // namespace vt::rtti

namespace vt::script {
class TPSPascalCompiler;
}

namespace vt {

// iptRW for a readable and writable member, iptW for a writable one, else iptR.
script::TPSPropType PropertyAccessOf(bool AReadable, bool AWritable);

// Declares the class, its parents first and every class its members use; nothing when the
// compiler knows the class. The engine's TObject gets the method AsHelper the first time.
void DeclareClass(script::TPSPascalCompiler& AComp, const rtti::TRttiClass* AClass, bool AGlobalClass);
// The standard types, TGenelClass, the global classes (only the listed ones when a list of name
// hashes is given outside debug mode) and the indexed default properties.
void DeclareGlobalClasses(script::TPSPascalCompiler& AComp, const TStringList* AUsedClassList, bool ADebugMode);
// Every entry of DataTypeRegistry, in order, as a type of its name declared by its text.
void DeclareDataTypes(script::TPSPascalCompiler& AComp);
// The standard types and constants: type kinds, line break, cursors, dialog option types and
// message box constants.
void AddStandardScriptTypes(script::TPSPascalCompiler& AComp);
// The indexed default properties of the item lists (Columns[i], Fields[i], Items[i] of a menu
// item, Components[i], Items[i] of a list) on those of their classes the compiler knows.
void DeclareIndexedProperties(script::TPSPascalCompiler& AComp);

// Makes a type the compiler can use for a value of AType (declaring classes, enumerations, sets
// and event types as needed); its name, or empty when it cannot.
QString DeclareTypeOf(script::TPSPascalCompiler& AComp, const rtti::TTypeInfo* AType, bool AGlobalClass);
// Declares the events the class itself has (properties of a method type) on its compile-time
// class, with their event types.
void DeclareEvents(script::TPSPascalCompiler& AComp, const rtti::TRttiClass* AClass, bool AGlobalClass);

}  // namespace vt
