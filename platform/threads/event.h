#pragma once
// Delphi's TEvent: a manual- or auto-reset event that threads wait on with a time-out.

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace vt {

// Waits without a time limit.
constexpr quint32 INFINITE = 0xFFFFFFFFu;

// The outcome of a wait (Delphi's TWaitResult); only wrSignaled and wrTimeout occur here.
enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError, wrIOCompletion };

class TEvent {
public:
    // A manual-reset event stays signalled until ResetEvent; an auto-reset one lets exactly one
    // waiter through per SetEvent and resets itself.
    explicit TEvent(bool ManualReset = true, bool InitialState = false);
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    // Signals the event: wakes every waiter (manual reset) or one waiter (auto reset). A waiter
    // whose wait has returned may free the event while SetEvent is still on its way out.
    void SetEvent();
    // Makes the event non-signalled.
    void ResetEvent();
    // Waits up to Timeout ms (INFINITE: no limit, 0: just test); wrSignaled or wrTimeout.
    TWaitResult WaitFor(quint32 Timeout = INFINITE);

private:
    std::mutex FLock;
    std::condition_variable FCond;
    const bool FManualReset;
    bool FSignaled;
};

}  // namespace vt
