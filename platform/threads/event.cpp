#include "platform/threads/event.h"

#include <chrono>

namespace vt {

TEvent::TEvent(bool ManualReset, bool InitialState)
    : FManualReset(ManualReset), FSignaled(InitialState)
{
}

void TEvent::SetEvent()
{
    // Woken under the lock: a waiter that sees the event signalled may free it at once, so
    // nothing here may touch the condition after the lock is let go.
    std::lock_guard<std::mutex> lock(FLock);
    FSignaled = true;
    if (FManualReset)
        FCond.notify_all();
    else
        FCond.notify_one();
}

void TEvent::ResetEvent()
{
    std::lock_guard<std::mutex> lock(FLock);
    FSignaled = false;
}

TWaitResult TEvent::WaitFor(quint32 Timeout)
{
    std::unique_lock<std::mutex> lock(FLock);
    const auto signaled = [this] { return FSignaled; };
    if (Timeout == INFINITE)
        FCond.wait(lock, signaled);
    else if (!FCond.wait_for(lock, std::chrono::milliseconds(Timeout), signaled))
        return wrTimeout;
    if (!FManualReset)
        FSignaled = false;
    return wrSignaled;
}

}  // namespace vt
