#pragma once
// The date and time library every script host offers: the types TDateTime, TDate and TTime and
// 44 routines of the run-time library's date units, declared from their header texts and bound
// under the same names.

#include <QStringList>

namespace vt::script {
class TPSExec;
class TPSPascalCompiler;
}  // namespace vt::script

namespace vt {

// The three types, then the 44 headers, in the library's order (inside the compiler's OnUses).
void RegisterScriptDateLibraryCompiler(script::TPSPascalCompiler& AComp);
// Binds the 44 names to their routines.
void RegisterScriptDateLibraryRuntime(script::TPSExec& AExec);
// The routine's name in a header text: the word after "function" or "procedure".
QString ScriptRoutineName(const QString& AHeader);
// The 44 header texts as declared.
QStringList ScriptDateLibraryHeaders();

}  // namespace vt
