#pragma once
// What the installer makes and writes beside itself, and what the user is told when the system
// refuses: folders that cannot be made, and settings that cannot be saved. The user reads why in
// a sentence of the interface's language; the system's own text goes to the log.

#include <QString>

namespace vt {

class TVtStorage;

namespace installer {

// Makes AFolder and the folders above it that are missing. 0 when it is there; else the system's
// error number, AFailed the folder that could not be made (ENOTDIR: a file stands on its path).
int MakeFolders(const QString& AFolder, QString& AFailed);
// The system's answer to a new file in AFolder: a scratch file is made, a block written into it
// and the file removed again, as a save of a file there would do; 0 when all of that went well.
int FolderWriteError(const QString& AFolder);

// Why a folder could not be made, by the system's error number, in the user's words.
QString MakeFolderFailureText(int AErrno);
// Why a file could not be written into its folder, by the system's error number, in the user's
// words.
QString WriteFailureText(int AErrno);

// Writes the installer's settings (ASettings->SaveValues). When that fails the user is told once,
// in words, that the settings cannot be saved in their folder and why (and where the log is,
// when it is in the user's own folder); the log gets the failure with the system's text. True
// when the file was written.
bool SaveInstallerSettings(TVtStorage* ASettings);

}  // namespace installer
}  // namespace vt
