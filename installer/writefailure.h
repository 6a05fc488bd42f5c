#pragma once
// What the installer makes beside itself, and what the user is told when the system refuses: the
// user reads why in a sentence of the interface's language; the system's own text goes to the log.

#include <QString>

namespace vt {

namespace installer {

// Makes AFolder and the folders above it that are missing. 0 when it is there; else the system's
// error number, AFailed the folder that could not be made (ENOTDIR: a file stands on its path).
int MakeFolders(const QString& AFolder, QString& AFailed);

// Why a folder could not be made, by the system's error number, in the user's words.
QString MakeFolderFailureText(int AErrno);

}  // namespace installer
}  // namespace vt
