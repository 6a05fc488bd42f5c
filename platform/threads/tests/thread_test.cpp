// TThread, handing calls to the main thread, pumping waits and events.
#include "platform/rtl/exception.h"
#include "platform/threads/event.h"
#include "platform/threads/synchronize.h"
#include "platform/threads/thread.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <pthread.h>
#include <thread>

namespace vt {
namespace {

// A thread that runs a function; it ends the thread in its destructor because Execute uses Body.
class TFnThread : public TThread {
public:
    explicit TFnThread(std::function<void(TFnThread&)> body, std::atomic<bool>* destroyed = nullptr)
        : Body(std::move(body)), Destroyed(destroyed) {}
    ~TFnThread() override
    {
        if (Started() && !Finished()) {
            Terminate();
            WaitFor();
        }
        if (Destroyed)
            *Destroyed = true;
    }
    using TThread::SetReturnValue;

protected:
    void Execute() override { Body(*this); }

private:
    std::function<void(TFnThread&)> Body;
    std::atomic<bool>* Destroyed;
};

TEST(Thread, RunsExecuteOnItsOwnThread)
{
    quint32 seenInside = 0;
    TFnThread t([&](TFnThread& self) {
        seenInside = GetCurrentThreadId();
        self.SetReturnValue(7);
    });
    EXPECT_EQ(t.ThreadID(), 0u);
    t.Start();
    const quint32 id = t.ThreadID();
    EXPECT_EQ(t.WaitFor(), 7);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(seenInside, id);
    EXPECT_TRUE(t.Finished());
    EXPECT_EQ(t.FatalException(), nullptr);
}

TEST(Thread, TerminateEndsACooperativeLoop)
{
    TEvent running;
    TFnThread t([&](TFnThread& self) {
        running.SetEvent();
        while (!self.Terminated())
            std::this_thread::yield();
    });
    t.Start();
    ASSERT_EQ(running.WaitFor(5000), wrSignaled);
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
}

TEST(Thread, StartAndWaitForMisuseAreErrors)
{
    TFnThread t([](TFnThread&) {});
    EXPECT_THROW(t.WaitFor(), EThread);
    t.Start();
    EXPECT_THROW(t.Start(), EThread);
    t.WaitFor();
}

TEST(Thread, KeepsExceptionFromExecute)
{
    TFnThread t([](TFnThread&) { throw EConvertError(QStringLiteral("broken")); });
    t.Start();
    t.WaitFor();
    ASSERT_NE(t.FatalException(), nullptr);
    EXPECT_THROW(std::rethrow_exception(t.FatalException()), EConvertError);
}

TEST(Thread, NameIsCutTo15BytesOnACharacterBoundary)
{
    struct Row {
        const char* name;
        QString given;
        QByteArray expected;
    };
    const Row rows[] = {
        {"short", QStringLiteral("LogWriter"), "LogWriter"},
        {"ascii", QStringLiteral("LogWriterThread1234"), "LogWriterThread"},
        {"twoByteCharacterAtTheCut", QStringLiteral("abççççççççç"), "abçççççç"},
    };
    for (const Row& row : rows) {
        QByteArray seen;
        TFnThread t([&](TFnThread&) {
            char buf[32] = {};
            ::pthread_getname_np(::pthread_self(), buf, sizeof buf);
            seen = buf;
        });
        t.SetName(row.given);
        t.Start();
        t.WaitFor();
        EXPECT_EQ(seen, row.expected) << row.name;
    }
}

TEST(Thread, FreeOnTerminateDeletesItself)
{
    std::atomic<bool> destroyed{false};
    auto* t = new TFnThread([](TFnThread&) {}, &destroyed);
    t->SetFreeOnTerminate(true);
    t->Start();
    EXPECT_TRUE(WaitPumping([&] { return destroyed.load(); }, 5000));
}

// A thread that ends at once often deletes itself while Start is still waking from its wait for
// the thread's id; the sanitizer build reports a use after free when Start touches the object then.
TEST(Thread, ManyThreadsThatEndAtOnceFreeThemselvesAfterStartReturns)
{
    class TEmptyThread : public TThread {
    public:
        explicit TEmptyThread(std::atomic<int>& freed) : Freed(freed) {}
        ~TEmptyThread() override { ++Freed; }

    protected:
        void Execute() override {}

    private:
        std::atomic<int>& Freed;
    };

    constexpr int count = 5000;
    std::atomic<int> freed{0};
    for (int i = 0; i < count; ++i) {
        auto* t = new TEmptyThread(freed);
        t->SetFreeOnTerminate(true);
        t->Start();
    }
    EXPECT_TRUE(WaitPumping([&] { return freed.load() == count; }, 30000));
    EXPECT_EQ(freed.load(), count);
}

TEST(Thread, OnTerminateRunsOnMainThreadWhileItWaits)
{
    bool ranOnMain = false;
    TFnThread t([](TFnThread&) {});
    t.OnTerminate = [&] { ranOnMain = IsMainThread(); };
    t.Start();
    t.WaitFor();  // would deadlock if WaitFor did not run handed-over calls
    EXPECT_TRUE(ranOnMain);
}

TEST(Synchronize, RunsOnMainThreadDuringWaitPumping)
{
    ASSERT_TRUE(IsMainThread());
    bool ranOnMain = false;
    quint32 ranOn = 0;
    TFnThread t([&](TFnThread&) {
        TThread::Synchronize([&] {
            ranOnMain = IsMainThread();
            ranOn = GetCurrentThreadId();
        });
    });
    t.Start();
    EXPECT_TRUE(WaitPumping([&] { return t.Finished(); }, 5000));
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    t.WaitFor();
}

TEST(Synchronize, RunsWhileMainThreadRunsAnEventLoop)
{
    QEventLoop loop;
    bool synchronizedOnMain = false;
    bool queuedOnMain = false;
    TFnThread t([&](TFnThread&) {
        TThread::Synchronize([&] { synchronizedOnMain = IsMainThread(); });
        TThread::Queue([&] {
            queuedOnMain = IsMainThread();
            loop.quit();
        });
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // only if the calls never come
    t.Start();
    loop.exec();
    t.WaitFor();
    EXPECT_TRUE(synchronizedOnMain);
    EXPECT_TRUE(queuedOnMain);
}

TEST(Synchronize, RaisesTheMethodsExceptionInTheCaller)
{
    QString caught;
    TFnThread t([&](TFnThread&) {
        try {
            TThread::Synchronize([] { throw EConvertError(QStringLiteral("not a number")); });
        } catch (const EConvertError& e) {
            caught = e.Message();
        }
    });
    t.Start();
    t.WaitFor();
    EXPECT_EQ(caught, QStringLiteral("not a number"));
}

TEST(Synchronize, RunsAtOnceOnMainThread)
{
    bool ran = false;
    TThread::Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
    ran = false;
    TThread::Queue([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Synchronize, RemoveQueuedEventsDropsOnlyThatThreadsCalls)
{
    bool tiedRan = false;
    bool untiedRan = false;
    TEvent queued;
    TFnThread t([&](TFnThread& self) {
        TThread::Queue(&self, [&] { tiedRan = true; });
        TThread::Queue([&] { untiedRan = true; });
        queued.SetEvent();
    });
    t.Start();
    ASSERT_EQ(queued.WaitFor(5000), wrSignaled);  // a plain wait: nothing runs the calls yet
    TThread::RemoveQueuedEvents(&t);
    CheckSynchronize();
    EXPECT_FALSE(tiedRan);
    EXPECT_TRUE(untiedRan);
    t.WaitFor();
}

TEST(Synchronize, CheckSynchronizeBelongsToMainThread)
{
    bool refused = false;
    std::thread([&] {
        try {
            CheckSynchronize();
        } catch (const EThread&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
}

TEST(WaitPumping, ReturnsFalseAfterTimeoutAndKeepsQtEventsFlowing)
{
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    EXPECT_TRUE(WaitPumping([&] { return timerFired; }, 5000));
    EXPECT_FALSE(WaitPumping([] { return false; }, 20, 5));
}

TEST(Event, WaitsAndTimesOut)
{
    TEvent manual;
    EXPECT_EQ(manual.WaitFor(0), wrTimeout);
    EXPECT_EQ(manual.WaitFor(15), wrTimeout);
    manual.SetEvent();
    EXPECT_EQ(manual.WaitFor(0), wrSignaled);
    EXPECT_EQ(manual.WaitFor(0), wrSignaled) << "manual reset stays signalled";
    manual.ResetEvent();
    EXPECT_EQ(manual.WaitFor(0), wrTimeout);

    TEvent automatic(false, true);
    EXPECT_EQ(automatic.WaitFor(0), wrSignaled);
    EXPECT_EQ(automatic.WaitFor(0), wrTimeout) << "auto reset lets one waiter through";
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter)
{
    TEvent e(false, false);
    std::thread setter([&] { e.SetEvent(); });
    EXPECT_EQ(e.WaitFor(5000), wrSignaled);
    setter.join();
}

// The waiter frees each event as soon as it sees it signalled, while the setter may still be in
// SetEvent. The condition lives in the C library, so only ThreadSanitizer sees a setter that
// touches it after letting go of the lock.
TEST(Event, AWaiterMayFreeTheEventOnceItSeesItSignalled)
{
    for (int i = 0; i < 300; ++i) {
        auto* e = new TEvent(i % 2 == 0, false);
        std::thread setter([e] { e->SetEvent(); });
        TWaitResult seen = wrTimeout;
        for (int spin = 0; spin < 5000000 && seen != wrSignaled; ++spin)
            seen = e->WaitFor(0);
        delete e;
        setter.join();
        ASSERT_EQ(seen, wrSignaled) << i;
    }
}

}  // namespace
}  // namespace vt
