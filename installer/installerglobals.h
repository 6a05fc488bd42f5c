#pragma once
// What the installer's units share: the install type, the one product list, the program folder,
// the interface language, the main window and the translation of user-visible texts.

#include <QString>
#include <QStringList>

namespace vt {

class TInstallerList;
class TVtStorage;

// How this computer is set up; stored as a whole number in "settings.ini".
enum TInstallType { itNone = 0, itServer = 1, itClient = 2, itServerClient = 3 };

// The installer's one product list; nullptr before InitInstallerList and after its shutdown.
TInstallerList* InstallerList();
// The start-up routine of the list: creates it with the 22 products in row order.
void InitInstallerList();
// The shutdown routine of the list: frees it and clears the reference.
void FreeInstallerList();

// The folder of the running program with a trailing "/"; set when the main window is created.
QString ProgramFolder();
void SetProgramFolder(const QString& AValue);
// True until a language file is found: chooses Turkish or English names, pages and help.
bool IsTurkishUI();
void SetIsTurkishUI(bool AValue);

// The main window's caption; empty while there is no main window.
QString MainCaption();

// The installer's settings ("settings.ini": INSTALLTYPE, SURUCU, KPIP, KPGUNCELLEMEPORT): the main
// window's FsAyar; while there is no main window the one given to SetInstallerSettings (nullptr
// when none was given).
TVtStorage* InstallerSettings();
void SetInstallerSettings(TVtStorage* ASettings);

// A user-visible text through the main window's translation table, line breaks coded as "^M"
// for the look-up and given back as CR LF, "&" removed (the text itself without a table).
QString TranslateText(const QString& AText);
// A translated message with its values put in: each "%s" (or "%S") takes the next value of AArgs in order
// and "%%" gives one "%". Whatever else follows a "%" stays as written, and "%s" beyond the last
// value stay as they are. A text with fewer "%s" than values (a translation that dropped them)
// gets the values left over appended, each on a line of its own, so that nothing the user should
// read is lost. Values are put in as they are: a "%s" inside a value is not filled again.
QString FormatText(const QString& AFormat, const QStringList& AArgs);
// The display name of an install type: "Sunucu", "İstemci", "Sunucu - İstemci", or empty.
QString InstallTypeName(TInstallType AType);

}  // namespace vt
