#pragma once
// The folder and file operations the Windows program left to the shell (SHFileOperation, silent
// and without confirmations) and to the platform's file utilities, done here by the program
// itself. The operations take this system's paths (a caller maps Windows paths first); the path
// depth functions read Windows path texts. Failures are told by the Boolean result only.

#include <QString>

namespace vt::win {

// Copies the folder AExisting with everything in it: into ANew when ANew is no folder yet (made
// with its parents), else into ANew/<name of AExisting>. Files already there are replaced and
// folders merged. False when AExisting is no folder, the target lies inside it, or a copy fails.
bool CopyDirectory(const QString& AExisting, const QString& ANew);
// Moves the folder by the same rule: a rename where it can, else a copy and a delete. False as
// for CopyDirectory, or when the folder cannot be removed afterwards.
bool MoveDirectory(const QString& AExisting, const QString& ANew);
// Deletes the folder with its contents, or moves it to the desktop's trash when
// AMoveToRecycleBin. False when it is no folder or cannot be removed.
bool DeleteDirectory(const QString& ADirectory, bool AMoveToRecycleBin);
// Copies the file; when ANew is an existing folder the copy keeps its name in it. An existing
// target is replaced only when AReplaceExisting. False when AExisting is no file or a step fails.
bool FileCopy(const QString& AExisting, const QString& ANew, bool AReplaceExisting);

// The folder levels of a Windows path text (its folder part: all of it when it names an existing
// folder through the drive map, else up to its last separator), the drive and the root not
// counted: "C:\A\B\f.txt" has 2.
int PathGetDepth(const QString& APath);
// The root of the path with its first ADepth folder levels and a final separator:
// PathExtractPathDepth("C:\A\B\f.txt", 1) is "C:\A\".
QString PathExtractPathDepth(const QString& APath, int ADepth);

}  // namespace vt::win
