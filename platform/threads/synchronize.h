#pragma once
// The main thread's side of TThread::Synchronize and TThread::Queue, and waits that keep the
// main thread working.

#include <functional>

namespace vt {

// Runs the calls that threads have handed to the main thread. Waits up to timeoutMs for the first
// one when none is there. True when at least one ran. EThread when not called on the main thread.
// An exception from a queued call is reported with qWarning and does not stop the others.
bool CheckSynchronize(int timeoutMs = 0);

// Waits until done() is true or timeoutMs has passed (a negative value: no limit) and returns
// done(). On the main thread it runs the handed-over calls as soon as they arrive and processes
// the Qt events of the thread between slices of sliceMs, so windows keep working.
bool WaitPumping(std::function<bool()> done, int timeoutMs, int sliceMs = 10);

}  // namespace vt
