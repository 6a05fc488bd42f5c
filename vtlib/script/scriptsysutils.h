#pragma once
// The system utilities unit of the engine's standard units: the run-time library's file and
// folder, file-name, conversion and date routines of Delphi's SysUtils that the engine's System
// unit does not already give (FileExists, ExtractFileName, TryStrToInt, FloatToStrF, IncMonth,
// GetCurrentDir, ...), with the type TFloatFormat, declared from header texts and bound under the
// same names.

#include <QStringList>

namespace vt::script {
class TPSExec;
class TPSPascalCompiler;
}  // namespace vt::script

namespace vt {

// TFloatFormat, then the headers (inside the compiler's OnUses).
void RegisterScriptSysUtilsCompiler(script::TPSPascalCompiler& AComp);
// Binds the names to their routines.
void RegisterScriptSysUtilsRuntime(script::TPSExec& AExec);
// The header texts as declared.
QStringList ScriptSysUtilsHeaders();

}  // namespace vt
