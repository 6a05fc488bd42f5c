/*
 * A bounded, mutex-guarded list that logging threads fill and the single writer empties, oldest
 * first. The writer sleeps on FChanged in WaitForRecords until a record arrives or Wake is called.
 * Its counters feed the writer's notice of dropped records and the record count that a flush waits
 * for.
 */
#include "vtlib/core/log/logqueue.h"

#include <algorithm>
#include <chrono>

namespace vt {

TLogQueue::~TLogQueue()
{
    Clear();
}

bool TLogQueue::Enqueue(TLogRecord ARecord)
{
    bool wake;
    {
        std::lock_guard<std::mutex> lock(FLock);
        // The bound is checked before the push, so with FMaxCount 1 a second record is dropped
        // while the first still waits. FUnreportedDrops is what the writer later reports; FDropped
        // is the running total.
        if (FQueue.size() >= static_cast<size_t>(FMaxCount)) {
            ++FDropped;
            ++FUnreportedDrops;
            return false;
        }
        FQueue.push_back(std::move(ARecord));
        ++FEnqueued;
        wake = FWaiters > 0;
    }
    // Only an idle writer needs a wake-up; a busy one finds the record on its next turn.
    if (wake)
        FChanged.notify_all();
    return true;
}

bool TLogQueue::Dequeue(TLogRecord& ARecord)
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FQueue.empty()) {
        ARecord = TLogRecord();
        return false;
    }
    ARecord = std::move(FQueue.front());
    FQueue.pop_front();
    return true;
}

int TLogQueue::Count() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return static_cast<int>(FQueue.size());
}

void TLogQueue::Clear()
{
    // gone is declared before the lock, so it is destroyed after the lock is released, and the
    // records are freed outside it.
    std::deque<TLogRecord> gone;
    std::lock_guard<std::mutex> lock(FLock);
    gone.swap(FQueue);
}

void TLogQueue::SetMaxCount(int value)
{
    std::lock_guard<std::mutex> lock(FLock);
    // Lowering the bound removes no waiting records; it only refuses new ones until the count
    // falls below it.
    FMaxCount = std::max(value, 1);
}

int TLogQueue::MaxCount() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FMaxCount;
}

quint64 TLogQueue::EnqueuedRecords() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FEnqueued;
}

quint64 TLogQueue::DroppedRecords() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FDropped;
}

quint64 TLogQueue::TakeUnreportedDrops()
{
    std::lock_guard<std::mutex> lock(FLock);
    return std::exchange(FUnreportedDrops, 0);
}

bool TLogQueue::WaitForRecords(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(FLock);
    ++FWaiters;
    FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [this] { return !FQueue.empty() || FWakeRequested; });
    --FWaiters;
    // The flag is reset after every wait, so a Wake that comes before a wait ends that wait at
    // once.
    FWakeRequested = false;
    return !FQueue.empty();
}

void TLogQueue::Wake()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        FWakeRequested = true;
    }
    FChanged.notify_all();
}

}  // namespace vt
