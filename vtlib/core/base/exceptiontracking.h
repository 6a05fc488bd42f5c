#pragma once
// Exception tracking: what a crash leaves behind. Once started, an exception that no code
// catches and a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) write a report (the
// exception's class name and message, or the signal, and the stack) to stderr and append it to
// the crash file, by default "Logs/<program>-crash.log" in the program folder. The process then
// ends as it would have without tracking: the previous terminate handler runs, the signal is
// raised again with its default action.
//
// The crash file is opened at start-up, so that the signal handler only writes. Signals run on
// an alternate stack on the thread that started tracking, so a stack overflow there is
// reported too; other threads report on their own stack.

#include <QString>

namespace vt {

// The crash file of a program: <programFolder>/Logs/<programBaseName>-crash.log.
QString CrashLogFileName(const QString& programFolder, const QString& programBaseName);

// Starts tracking with the crash file of the running program (its folder and its file name
// without extension). Later calls do nothing until ExceptionTrackingShutdown.
void ExceptionTrackingStartup();
// Starts tracking with ACrashFile (its folder is made when missing). When the file cannot be
// opened, reports go to stderr only.
void ExceptionTrackingStartup(const QString& ACrashFile);
// Stops tracking: the previous terminate handler, signal actions and signal stack come back
// and the crash file is closed. Nothing when tracking is not on.
void ExceptionTrackingShutdown();
// Whether tracking is on.
bool ExceptionTrackingActive();
// The crash file in use; empty when tracking is off or the file could not be opened.
QString ExceptionTrackingCrashFile();

// The calling thread's stack, one frame a line, innermost first, without this function's own
// frame and ASkipFrames more; at most AMaxFrames lines. Names are those the dynamic symbol table
// knows; other frames show their module and offset (for addr2line).
QString CurrentStackTrace(int ASkipFrames = 0, int AMaxFrames = 64);

}  // namespace vt
