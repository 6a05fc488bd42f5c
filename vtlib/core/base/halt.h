#pragma once
// The process's shutdown routines, run in reverse order of their adding, and Halt. Units add
// their shutdown routine in their start-up; main() runs the routines when the event loop ends,
// and Halt runs them before it ends the process.

#include <functional>

namespace vt {

// Adds a routine to run at shutdown; routines run newest first.
void AddShutdownRoutine(std::function<void()> ARoutine);
// Runs every routine added so far once, newest first, and forgets them. A routine that raises is
// reported with qWarning and does not stop the others.
void RunShutdownRoutines();
// Runs the shutdown routines (caches saved, logger drained), then ends the process with
// AExitCode at once: nothing else of the program runs, as with the system's process exit.
[[noreturn]] void Halt(int AExitCode);

}  // namespace vt
