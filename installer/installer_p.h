#pragma once
// What the list and the rows share inside the installer: the helper component they talk through,
// the folders of a run and the guarded clean-up of "Temp".

#include <QString>
#include <QWidget>

namespace vt {

class TVtGenelCmp;

namespace installer {

// The class library's Visible and Enabled: a control's own flags, whatever its parents do.
inline bool IsShown(const QWidget* AControl)
{
    return AControl && !AControl->isHidden();
}
inline bool IsOn(const QWidget* AControl)
{
    return AControl && !AControl->testAttribute(Qt::WA_Disabled);
}

// The main window's helper component, else the process's first one; nullptr when none exists.
TVtGenelCmp* Genel();
// The helper component's translation of a row text; the text itself without a component.
QString Cevir(const QString& AText);
// An information message (message type 1) through the helper component; a plain information
// box when there is none.
void Mesaj(const QString& AText);
// Mesaj for a failure. When the log is in the user's own log folder (the program's folder cannot
// be written), the message ends by saying where it is, so that the user finds what to send.
void MesajHata(const QString& AText);
// ProgramFolder, or the running program's folder while it is not set yet; with a trailing "/".
QString InstallerFolder();
// The folder packages are downloaded into: InstallerFolder + "TEMP/".
QString TempFolder();
// Makes AFolder and the folders above it that are missing; raises EInOutError with the system's
// reason ("Permission denied") when one cannot be made.
void ForceFolder(const QString& AFolder);
// Deletes AFolder with all it holds when it is the "Temp" folder or lies inside it; anything
// else is left alone (and logged), whatever the name says. True when the folder is gone.
bool DeleteInsideTemp(const QString& AFolder);
// The folder dialog of a download-only run, or its replacement.
QString AskFolder(const QString& ATitle, const QString& AInitialFolder);
// Ends the program, or runs the replacement of the ending (which may return).
void HaltProgram(int AExitCode);

}  // namespace installer
}  // namespace vt
