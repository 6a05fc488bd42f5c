/*
 * Keeps the shutdown routines in one list behind a mutex: AddShutdownRoutine appends,
 * RunShutdownRoutines takes them from the back and runs each one outside the lock, and Halt runs
 * them, flushes every C stream, then calls std::_Exit, which skips atexit handlers and static
 * destructors.
 */
#include "vtlib/core/base/halt.h"

#include "platform/rtl/exception.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vt {

namespace {

std::mutex RoutinesLock;
std::vector<std::function<void()>>& Routines()
{
    // The list is allocated once and never deleted, so its destructor never runs and routines can
    // still be added or run during static destruction.
    static auto* routines = new std::vector<std::function<void()>>;
    return *routines;
}

}  // namespace

void AddShutdownRoutine(std::function<void()> ARoutine)
{
    if (!ARoutine)
        return;
    std::lock_guard lock(RoutinesLock);
    Routines().push_back(std::move(ARoutine));
}

void RunShutdownRoutines()
{
    // One at a time, so that a routine may add another (it runs next).
    for (;;) {
        std::function<void()> routine;
        {
            std::lock_guard lock(RoutinesLock);
            if (Routines().empty())
                return;
            routine = std::move(Routines().back());
            Routines().pop_back();
        }
        try {
            routine();
        } catch (const std::exception& e) {
            // The logger may be gone already.
            qWarning("Shutdown routine failed: %s: %s", qUtf8Printable(ExceptionClassName(e)),
                     qUtf8Printable(ExceptionMessage(e)));
        } catch (...) {
            qWarning("Shutdown routine failed");
        }
    }
}

void Halt(int AExitCode)
{
    RunShutdownRoutines();
    std::fflush(nullptr);
    std::_Exit(AExitCode);
}

}  // namespace vt
