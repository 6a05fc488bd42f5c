#pragma once
// What the program starts outside itself: other programs, and the shell's verbs on documents,
// folders and addresses. Everything the helper component hands to the Windows shell or to a
// program launcher goes through the one runner in use, so that tests can put a recording runner in
// its place and check the calls without starting anything.
//
// The system's runner starts programs with the process runner (no shell, parameters split by the
// Windows rules) and hands documents, folders and addresses to the desktop's opener (ShellOpen's
// program). Windows verbs other than opening have no desktop counterpart here and start nothing.
// What the program opens for the user (an export, a report, a help file, a stored document) goes
// through OpenDocument, which never starts a program; ShellExecute is for what the caller may mean
// to run, and tells a program from a document as the shell does, by the file itself.

#include <QString>

namespace vt::win {

// How a started program's window comes up (SW_SHOWNORMAL, SW_HIDE). The desktop decides that
// here; the runner passes it on for the record.
enum TShowCmd { swShowNormal, swHide };

class TShellRunner {
public:
    virtual ~TShellRunner() = default;

    // The shell's AVerb ("open" when empty) on AFile with the Windows parameter string AParams: a
    // program is started with the parameters; a document, folder or address is opened with the
    // desktop's program for it. With AWait, returns only when what was started has ended, keeping
    // the windows working meanwhile. True when something was started.
    virtual bool ShellExecute(const QString& AVerb, const QString& AFile, const QString& AParams, TShowCmd AShow,
                              bool AWait) = 0;
    // The shell's AVerb ("open" when empty; other verbs open nothing) on the document, folder or
    // address AFile, with the desktop's program for it: never started as a program, whatever its
    // mode bits or bytes. With AWait, returns only when the opener has ended, keeping the windows
    // working meanwhile. True when the opener was started.
    virtual bool OpenDocument(const QString& AVerb, const QString& AFile, bool AWait) = 0;
    // Starts the program AProgram (a path, or a name looked up in PATH) with the Windows parameter
    // string AParams. With AWait: its exit code once it ended, the windows working meanwhile;
    // without: 0 once it started. -1 when it could not be started.
    virtual int Execute(const QString& AProgram, const QString& AParams, TShowCmd AShow, bool AWait) = 0;
};

// The runner in use: the one set by SetShellRunner, else the system's.
TShellRunner& ShellRunner();
// Puts ARunner in place (nullptr: the system's runner) and returns the one it replaces (nullptr
// when that was the system's). The caller keeps ARunner alive while it is in place.
TShellRunner* SetShellRunner(TShellRunner* ARunner);

// Whether the system's runner's ShellExecute starts AFile itself as a program rather than open it
// as a document: a regular file that we may execute and that the system starts (an ELF program or
// a "#!" script). A file without an execute bit is always a document, whatever its bytes, so that
// a stored or downloaded file never runs by being opened; so is a file whose bytes are no program,
// whatever its mode bits (on a FAT, NTFS or network folder every file has the execute bit).
bool IsProgramFile(const QString& AFile);

}  // namespace vt::win
