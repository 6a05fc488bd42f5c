#include "platform/threads/multireadexclusivewrite.h"

#include "platform/rtl/exception.h"
#include "platform/threads/thread.h"

namespace vt {

void TMultiReadExclusiveWrite::BeginRead()
{
    const quint32 me = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(FLock);
    int& depth = FReadDepth[me];
    if (depth > 0 || FWriter == me) {
        ++depth;
        return;
    }
    // Readers preferred: waiting writers do not hold a new reader back.
    FReadersCanEnter.wait(lock, [this] { return FWriter == 0; });
    ++FReadDepth[me];  // the map may have rehashed while waiting
    ++FActiveReaders;
}

void TMultiReadExclusiveWrite::EndRead()
{
    const quint32 me = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(FLock);
    const auto it = FReadDepth.find(me);
    if (it == FReadDepth.end() || it->second == 0)
        throw EThread(QStringLiteral("EndRead without a matching BeginRead"));
    if (--it->second > 0)
        return;
    FReadDepth.erase(it);
    if (FWriter == me)
        return;
    if (--FActiveReaders == 0 && FWaitingWriters > 0) {
        lock.unlock();
        FWriterCanEnter.notify_one();
    }
}

void TMultiReadExclusiveWrite::BeginWrite()
{
    const quint32 me = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(FLock);
    if (FWriter == me) {
        ++FWriteDepth;
        return;
    }
    const auto it = FReadDepth.find(me);
    if (it != FReadDepth.end() && it->second > 0)
        throw EThread(QStringLiteral("Cannot upgrade a read lock to a write lock"));
    ++FWaitingWriters;
    FWriterCanEnter.wait(lock, [this] { return FWriter == 0 && FActiveReaders == 0; });
    --FWaitingWriters;
    FWriter = me;
    FWriteDepth = 1;
}

void TMultiReadExclusiveWrite::EndWrite()
{
    const quint32 me = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(FLock);
    if (FWriter != me)
        throw EThread(QStringLiteral("EndWrite without a matching BeginWrite"));
    if (--FWriteDepth > 0)
        return;
    FWriter = 0;
    const auto it = FReadDepth.find(me);
    if (it != FReadDepth.end() && it->second > 0)
        ++FActiveReaders;  // the former writer keeps its read sections
    const bool wakeWriter = FActiveReaders == 0 && FWaitingWriters > 0;
    lock.unlock();
    FReadersCanEnter.notify_all();
    if (wakeWriter)
        FWriterCanEnter.notify_one();
}

int TMultiReadExclusiveWrite::ActiveReaders() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FActiveReaders;
}

int TMultiReadExclusiveWrite::WaitingWriters() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FWaitingWriters;
}

quint32 TMultiReadExclusiveWrite::WriterThreadID() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FWriter;
}

}  // namespace vt
