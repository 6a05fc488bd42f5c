#pragma once
// The logger's locked first-in, first-out list of records, with an upper bound on its length.

#include "vtlib/core/log/logrecord.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace vt {

class TLogQueue {
public:
    static constexpr int DefaultMaxCount = 1000000;

    TLogQueue() = default;
    // Frees every record still queued.
    ~TLogQueue();
    TLogQueue(const TLogQueue&) = delete;
    TLogQueue& operator=(const TLogQueue&) = delete;

    // Appends the record; when MaxCount records already wait, drops it, counts it and returns false.
    bool Enqueue(TLogRecord ARecord);
    // Moves the oldest record into ARecord and returns true; false with ARecord cleared when empty.
    bool Dequeue(TLogRecord& ARecord);
    // Records waiting now.
    int Count() const;
    // Frees every waiting record.
    void Clear();

    // The bound on waiting records (at least 1).
    void SetMaxCount(int value);
    int MaxCount() const;
    // Records accepted by Enqueue since creation.
    quint64 EnqueuedRecords() const;
    // Records dropped by Enqueue since creation.
    quint64 DroppedRecords() const;
    // Records dropped since the previous call, which the writer still has to report.
    quint64 TakeUnreportedDrops();

    // Waits up to timeoutMs until a record waits or Wake is called; true when a record waits.
    bool WaitForRecords(int timeoutMs);
    // Ends the current (or the next) WaitForRecords at once.
    void Wake();

private:
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TLogRecord> FQueue;
    int FMaxCount = DefaultMaxCount;
    int FWaiters = 0;
    bool FWakeRequested = false;
    quint64 FEnqueued = 0;
    quint64 FDropped = 0;
    quint64 FUnreportedDrops = 0;
};

}  // namespace vt
