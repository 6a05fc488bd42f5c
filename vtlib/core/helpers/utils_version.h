#pragma once
// TUtils' reading of executables' version resources, and the start-up step that makes the
// program's own version ("ProductVersion" of its executable) what ExeProductVersion returns.

#include <QString>

namespace vt {

namespace TUtils {

// The trimmed value of the version string AValue ("ProductVersion") in the first language of
// the file's version resource; empty when the file has no version resource or no such string.
// Never raises.
QString ExeVersion(const QString& FileName, const QString& AValue);

}  // namespace TUtils

// Makes ExeProductVersion(0) read "ProductVersion" from the running executable's own version
// resource (ExeVersion of QCoreApplication::applicationFilePath()). Called once at start-up.
void InstallExeVersionReader();

}  // namespace vt
