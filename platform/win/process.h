#pragma once
// The process runner: starts programs the way the Windows program started setups, without a
// shell. A Windows parameter string is split into arguments by the Windows rules
// (SplitCommandLine), the program file gets its execute bit first (downloaded files and files
// from zips have none), and the program gets its own path as argv[0], standard input from
// /dev/null and none of our other open files.
//
// Failures raise EOSError with a text that names the file and the cause: a missing file, a
// folder, an execute bit that cannot be given, a Windows program, a script without "#!", a
// missing script interpreter.

#include <QString>
#include <QStringList>

namespace vt::win {

// The arguments of a Windows parameter string, split as the Microsoft C run-time splits a
// command line: blanks and tabs separate outside double quotes; a double quote starts or ends
// a quoted part and is dropped; "" inside a quoted part is one literal quote; 2n backslashes
// before a quote become n and the quote counts as above, 2n+1 become n and a literal quote;
// other backslashes stay as they are. An empty quoted part ("") is an empty argument.
QStringList SplitCommandLine(const QString& AParameters);

// AArgument in double quotes for a Windows parameter string, written so that SplitCommandLine
// gives it back as one argument, unchanged: a double quote in it is escaped, and backslashes
// before a quote (its own or the closing one) are doubled. A Linux file name may hold both.
QString QuoteArgument(const QString& AArgument);

// The file that AProgram names: a name with "/" is a path (relative to the current folder), one
// without is looked up in PATH. EOSError when there is no such file, or it is a folder.
QString FindProgram(const QString& AProgram);

// Gives AFileName the execute bit (for owner, and for group and others where they may read)
// unless we may run it already. EOSError when it is missing, not a file, or the bit cannot be set.
void EnsureExecutable(const QString& AFileName);

// Starts AProgram with AArguments in a session of its own and returns its process id without
// waiting: the program goes on after we end, and is reaped should it end first. AWorkDir "" keeps
// our current folder. EOSError when it cannot be started.
qint64 RunDetached(const QString& AProgram, const QStringList& AArguments,
                   const QString& AWorkDir = QString());

// Starts AProgram with AArguments and waits for its end in 10 ms slices; on the main thread the
// slices run the queued Synchronize calls and the Qt events, so windows keep working. Returns its
// exit code, 128 + the signal number when a signal ended it, -1 when someone else collected its
// end. EOSError when it cannot be started.
int RunAndWait(const QString& AProgram, const QStringList& AArguments,
               const QString& AWorkDir = QString());

// A program started with a handle kept: the caller may look whether it still runs, wait for its
// end and end it. Ending reaches this one process only, never others of the same name.
class TChildProcess {
public:
    // Starts AProgram with AArguments in a session of its own, as RunDetached does. EOSError
    // when it cannot be started.
    TChildProcess(const QString& AProgram, const QStringList& AArguments,
                  const QString& AWorkDir = QString());
    // Leaves a program that still runs running (its end is collected later).
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    qint64 Pid() const { return FPid; }
    // Waits up to AMs milliseconds (0: only looks) for the program's end, without handling
    // events; true once it has ended.
    bool WaitForEnd(int AMs);
    // True until the program's end was seen.
    bool Running() { return !WaitForEnd(0); }
    // Ends the program at once (SIGKILL) when it still runs; WaitForEnd sees the end.
    void Kill();
    // Ends the program and every process of its group at once (SIGKILL): what it started and
    // left in its group, also after its own end, as long as WaitForEnd has not collected that
    // end (until then the group's id cannot pass to others). Nothing once it was collected.
    void KillGroup();
    // The exit code once ended, 128 + the signal number for a signal; -1 before the end.
    int ExitCode() const { return FExitCode; }

private:
    qint64 FPid = 0;
    int FPidFd = -1;
    bool FEnded = false;
    int FExitCode = -1;
};

}  // namespace vt::win
