#pragma once
// Wake-ups for the main thread's waits, shared by the synchronize queue and TThread::WaitFor.

#include <QtGlobal>

#include <functional>

namespace vt::detail {

// The count of wake-ups so far; read it before testing what the wait is for.
quint64 MainWakeCount();
// Wakes the main thread's waits (a call handed over, a thread ended).
void WakeMain();
// Waits up to timeoutMs while the wake-up count is still seen.
void WaitMainWake(quint64 seen, int timeoutMs);
// Waits on the main thread for done(), running handed-over calls and, when processEvents is set,
// the thread's Qt events between slices.
bool PumpWait(const std::function<bool()>& done, int timeoutMs, int sliceMs, bool processEvents);

}  // namespace vt::detail
