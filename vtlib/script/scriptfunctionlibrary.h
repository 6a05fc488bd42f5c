#pragma once
// The function library every script host offers its scripts: 161 routines for messages and
// translation, folders and files, SQL on the program's connections, Turkish number and text
// conversions, grids and fields, programs and windows, events and timers, the store the hosts
// share and the script log window. Most forward to the host's helper component. One table
// drives both halves, the header texts the compiler reads and the bindings the executor calls,
// so that the two cannot drift apart: 29 names are bound to plain routines, 132 to methods of the
// host that binds them.

#include <QList>
#include <QString>

namespace vt::script {
class TPSExec;
class TPSPascalCompiler;
}  // namespace vt::script

namespace vt {

class TVtPascalScript;

// One routine of the library as declared.
struct TScriptLibraryEntry {
    QString Header;
    // Declared through the compiler's second entry (headers with open-array parameters).
    bool OpenArrays = false;
    // Bound as a method of the host rather than as a plain routine.
    bool HostBound = false;
};

// Declares the types the headers name (the classes, TPoint and TTypeKind) where the compiler
// does not know them yet, then the 161 headers in the library's order.
void RegisterScriptFunctionLibraryCompiler(script::TPSPascalCompiler& AComp);
// Binds the 161 names, the host methods to AHost, and the run-time side of the classes the
// library hands out.
void RegisterScriptFunctionLibraryRuntime(TVtPascalScript& AHost, script::TPSExec& AExec);
// The library's routines in order.
QList<TScriptLibraryEntry> ScriptFunctionLibrary();

}  // namespace vt
