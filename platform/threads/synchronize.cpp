#include "platform/threads/synchronize.h"

#include "platform/rtl/exception.h"
#include "platform/threads/synchronize_p.h"
#include "platform/threads/thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace vt {

namespace {

struct SyncCall {
    std::function<void()> Method;
    TThread* Owner = nullptr;
    bool Waited = false;  // Synchronize: the caller waits for Done
    bool Done = false;
    std::exception_ptr Error;
};

struct SyncState {
    std::mutex Lock;
    std::deque<std::shared_ptr<SyncCall>> Calls;
    std::condition_variable CallDone;

    std::mutex WakeLock;
    std::condition_variable Wake;
    quint64 WakeCount = 0;
};

// Never destroyed: threads may still hand over calls while the process exits.
SyncState& State()
{
    static SyncState* state = new SyncState;
    return *state;
}

bool RunCalls();

void Post(std::shared_ptr<SyncCall> call)
{
    SyncState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.Lock);
        s.Calls.push_back(std::move(call));
    }
    detail::WakeMain();
    // One event per call keeps this simple and robust: an event that finds the list empty
    // costs nothing, and none is lost when an application object comes and goes.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { RunCalls(); }, Qt::QueuedConnection);
}

void ReportQueuedException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Exception in a queued call: %s: %s", qUtf8Printable(ExceptionClassName(e)),
                 qUtf8Printable(ExceptionMessage(e)));
    } catch (...) {
        qWarning("Exception in a queued call");
    }
}

// Runs the calls waiting now, one at a time so that RemoveQueuedEvents from inside a call still
// removes later ones; calls added meanwhile wait for the next round.
bool RunCalls()
{
    SyncState& s = State();
    size_t budget;
    {
        std::lock_guard<std::mutex> lock(s.Lock);
        budget = s.Calls.size();
    }
    bool ran = false;
    for (; budget > 0; --budget) {
        std::shared_ptr<SyncCall> call;
        {
            std::lock_guard<std::mutex> lock(s.Lock);
            if (s.Calls.empty())
                break;
            call = std::move(s.Calls.front());
            s.Calls.pop_front();
        }
        ran = true;
        try {
            call->Method();
        } catch (...) {
            if (call->Waited)
                call->Error = std::current_exception();
            else
                ReportQueuedException(std::current_exception());
        }
        if (call->Waited) {
            {
                std::lock_guard<std::mutex> lock(s.Lock);
                call->Done = true;
            }
            s.CallDone.notify_all();
        }
    }
    return ran;
}

}  // namespace

namespace detail {

quint64 MainWakeCount()
{
    SyncState& s = State();
    std::lock_guard<std::mutex> lock(s.WakeLock);
    return s.WakeCount;
}

void WakeMain()
{
    SyncState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.WakeLock);
        ++s.WakeCount;
    }
    s.Wake.notify_all();
}

void WaitMainWake(quint64 seen, int timeoutMs)
{
    SyncState& s = State();
    std::unique_lock<std::mutex> lock(s.WakeLock);
    s.Wake.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return s.WakeCount != seen; });
}

bool PumpWait(const std::function<bool()>& done, int timeoutMs, int sliceMs, bool processEvents)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const int slice = std::max(sliceMs, 1);
    const bool onMain = IsMainThread();
    for (;;) {
        if (done())
            return true;
        const quint64 seen = detail::MainWakeCount();
        if (onMain) {
            RunCalls();
            if (processEvents && QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (done())
                return true;
        }
        int wait = slice;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            wait = static_cast<int>(std::min<qint64>(left, slice));
        }
        if (onMain)
            detail::WaitMainWake(seen, wait);
        else
            QThread::msleep(static_cast<unsigned long>(wait));
    }
}

}  // namespace detail

bool CheckSynchronize(int timeoutMs)
{
    if (!IsMainThread())
        throw EThread(QStringLiteral("CheckSynchronize called from thread %1, which is NOT the main thread")
                          .arg(GetCurrentThreadId()));
    SyncState& s = State();
    if (timeoutMs > 0) {
        const quint64 seen = detail::MainWakeCount();
        bool empty;
        {
            std::lock_guard<std::mutex> lock(s.Lock);
            empty = s.Calls.empty();
        }
        if (empty)
            detail::WaitMainWake(seen, timeoutMs);
    }
    return RunCalls();
}

bool WaitPumping(std::function<bool()> done, int timeoutMs, int sliceMs)
{
    return detail::PumpWait(done, timeoutMs, sliceMs, true);
}

void TThread::Synchronize(std::function<void()> method)
{
    if (!method)
        return;
    if (IsMainThread()) {
        method();
        return;
    }
    auto call = std::make_shared<SyncCall>();
    call->Method = std::move(method);
    call->Waited = true;
    Post(call);
    SyncState& s = State();
    {
        std::unique_lock<std::mutex> lock(s.Lock);
        s.CallDone.wait(lock, [&] { return call->Done; });
    }
    if (call->Error)
        std::rethrow_exception(call->Error);
}

void TThread::Queue(std::function<void()> method)
{
    Queue(nullptr, std::move(method));
}

void TThread::Queue(TThread* thread, std::function<void()> method)
{
    if (!method)
        return;
    if (IsMainThread()) {
        method();
        return;
    }
    auto call = std::make_shared<SyncCall>();
    call->Method = std::move(method);
    call->Owner = thread;
    Post(std::move(call));
}

void TThread::RemoveQueuedEvents(TThread* thread)
{
    if (!thread)
        return;
    SyncState& s = State();
    std::lock_guard<std::mutex> lock(s.Lock);
    std::erase_if(s.Calls, [thread](const std::shared_ptr<SyncCall>& c) {
        return !c->Waited && c->Owner == thread;
    });
}

}  // namespace vt
