#include "platform/threads/criticalsection.h"

#include "platform/rtl/exception.h"
#include "platform/threads/thread.h"

namespace vt {

// The owner field is only ever set to the calling thread's id by that thread, so a thread that
// reads its own id there knows it holds the mutex; relaxed loads suffice for that test.

void TCriticalSection::Enter()
{
    const quint32 me = GetCurrentThreadId();
    if (FOwner.load(std::memory_order_relaxed) == me) {
        ++FDepth;
        return;
    }
    FMutex.lock();
    FOwner.store(me, std::memory_order_relaxed);
    FDepth = 1;
}

void TCriticalSection::Leave()
{
    if (FOwner.load(std::memory_order_relaxed) != GetCurrentThreadId())
        throw EThread(QStringLiteral("Leave without a matching Enter on a critical section"));
    if (--FDepth == 0) {
        FOwner.store(0, std::memory_order_relaxed);
        FMutex.unlock();
    }
}

bool TCriticalSection::TryEnter()
{
    const quint32 me = GetCurrentThreadId();
    if (FOwner.load(std::memory_order_relaxed) == me) {
        ++FDepth;
        return true;
    }
    if (!FMutex.try_lock())
        return false;
    FOwner.store(me, std::memory_order_relaxed);
    FDepth = 1;
    return true;
}

}  // namespace vt
