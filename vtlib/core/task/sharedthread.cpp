#include "vtlib/core/task/sharedthread.h"

#include "platform/rtl/exception.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace vt {

namespace {

// The references that ended threads handed over; never destroyed, as threads may still end
// while the process exits.
struct TEndedThreads {
    std::mutex Lock;
    std::vector<std::shared_ptr<TSharedThread>> Threads;
};

TEndedThreads& Ended()
{
    static TEndedThreads* ended = new TEndedThreads;
    return *ended;
}

// Takes the entries that match out of the list; they are dropped by the caller, outside the lock.
template <typename Pred>
std::vector<std::shared_ptr<TSharedThread>> TakeEnded(Pred pred)
{
    TEndedThreads& e = Ended();
    std::vector<std::shared_ptr<TSharedThread>> taken;
    std::lock_guard lock(e.Lock);
    auto split = std::stable_partition(e.Threads.begin(), e.Threads.end(),
                                       [&](const std::shared_ptr<TSharedThread>& t) { return !pred(t); });
    std::move(split, e.Threads.end(), std::back_inserter(taken));
    e.Threads.erase(split, e.Threads.end());
    return taken;
}

}  // namespace

TSharedThread::TSharedThread() = default;

TSharedThread::~TSharedThread() = default;

void TSharedThread::Start()
{
    FreeEndedThreads();
    FSelf = shared_from_this();
    try {
        TThread::Start();
    } catch (...) {
        FSelf.reset();
        throw;
    }
}

void TSharedThread::DoTerminate()
{
    struct HandOver {
        TSharedThread* Thread;
        ~HandOver() { Thread->HandOverSelf(); }
    } handOver{this};
    ThreadEnding();
}

void TSharedThread::ThreadEnding()
{
    TThread::DoTerminate();
}

void TSharedThread::HandOverSelf()
{
    std::shared_ptr<TSharedThread> self = std::move(FSelf);
    if (!self)
        return;
    std::weak_ptr<TSharedThread> weak = self;
    {
        TEndedThreads& e = Ended();
        std::lock_guard lock(e.Lock);
        e.Threads.push_back(std::move(self));
    }
    // The main thread drops the reference at its next pumping wait; the thread has ended by
    // then or ends at once, as nothing of ours runs on it after this.
    TThread::Queue(nullptr, [weak] {
        std::shared_ptr<TSharedThread> thread = weak.lock();
        if (!thread)
            return;
        TakeEnded([&](const std::shared_ptr<TSharedThread>& t) { return t == thread; });
    });
}

void TSharedThread::EndThread()
{
    if (!Started() || ThreadID() == GetCurrentThreadId())
        return;
    try {
        WaitFor();
    } catch (...) {
    }
}

void TSharedThread::ReleaseEndedThread()
{
    if (!Finished())
        return;
    TakeEnded([this](const std::shared_ptr<TSharedThread>& t) { return t.get() == this; });
}

void TSharedThread::FreeEndedThreads()
{
    TakeEnded([](const std::shared_ptr<TSharedThread>& t) { return t->Finished(); });
}

}  // namespace vt
