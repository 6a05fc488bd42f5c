#pragma once
// Registering the framework's classes with the script executor from their models: the class, its
// constructors and methods (each runs the class registry's method), and one generic reader and
// writer for every property and field, which look the member up by name on the object's own
// class when the script touches it.

#include <QList>
#include <QString>

#include <utility>

namespace vt {
class TStringList;
}

namespace vt::rtti {
class TRttiClass;
}

namespace vt::script {
class TPSCallContext;
class TPSExec;
class TPSRuntimeClassImporter;
}  // namespace vt::script

namespace vt {

// Registers the class, its parents first and the classes its members use; nothing when the
// importer knows the class.
void ImportClass(script::TPSRuntimeClassImporter& AImporter, const rtti::TRttiClass* AClass, bool AGlobalClass);
// The run-time twin of DeclareGlobalClasses; also makes the executor name objects by their
// class-registry names.
void ImportGlobalClasses(script::TPSExec& AExec, script::TPSRuntimeClassImporter& AImporter,
                         const TStringList* AUsedClassList, bool ADebugMode);
// The readers and writers of the indexed default properties, on the classes the importer knows.
void ImportIndexedProperties(script::TPSRuntimeClassImporter& AImporter);
// The indexed default properties scripts may write (Columns[i] := ...), as class and property
// names. Each writer refuses nil with "Class.Property: the value must not be nil".
QList<std::pair<QString, QString>> WritableIndexedProperties();
// The reader and writer of the class's own events (DeclareEvents' run-time twin).
void ImportEvents(script::TPSRuntimeClassImporter& AImporter, const rtti::TRttiClass* AClass);

// The generic reader: the property (then the field) named as the member the script reads, on the
// object's class; nothing when it has neither.
void ReadMemberHelper(script::TPSCallContext& ACall);
// The generic writer: the value converted to the property's (or field's) type and written. A
// failure reaches the script as a plain exception with the same message.
void WriteMemberHelper(script::TPSCallContext& ACall);

}  // namespace vt
