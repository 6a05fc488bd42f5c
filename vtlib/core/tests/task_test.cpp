// Task threads: the run loop, callbacks on the main thread, waiting with a time-out, stopping and
// freeing, the anonymous thread and TUtils.Wait.
#include "vtlib/core/task/vttask.h"

#include "platform/rtl/datetime.h"
#include "platform/threads/synchronize.h"
#include "vtlib/core/task/anonymousthread.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/task/utils_task.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace vt {
namespace {

class TaskTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        FOldLogFile = TVtLogger::Instance()->DefaultLogFile();
        TVtLogger::Instance()->SetDefaultLogFile(Path("test.log"));
    }
    void TearDown() override
    {
        TSharedThread::FreeEndedThreads();
        TVtLogger::Instance()->Flush();
        TVtLogger::Instance()->SetDefaultLogFile(FOldLogFile);
    }
    QString LogText()
    {
        EXPECT_TRUE(TVtLogger::Instance()->Flush());
        return QString::fromUtf8(ReadFile(Path("test.log")));
    }

    // Pumps the main thread until the object has gone (its thread ended and joined).
    static bool Gone(const std::weak_ptr<TSharedThread>& weak)
    {
        return WaitPumping([&] { return weak.expired(); }, 10000, 5);
    }

    QString FOldLogFile;
};

TEST_F(TaskTest, RepeatsWithCallbacksOnTheMainThread)
{
    QStringList steps;
    std::atomic<int> offMainCallbacks{0};
    std::atomic<bool> workOnMain{false};
    auto onMain = [&](const char* step) {
        if (!IsMainThread())
            ++offMainCallbacks;
        steps << step;
    };
    auto task = TVtTask::Create([&](TVtTask*) {
        if (IsMainThread())
            workOnMain = true;
        TThread::Synchronize([&] { steps << "exec"; });
    });
    task->SetName("repeat")
        ->SetRepeat(3, false)
        ->OnBefore([&](TVtTask*) { onMain("before"); })
        ->OnSuccess([&](TVtTask*) { onMain("success"); })
        ->SetOnTerminate([&](TVtTask* t) {
            onMain("terminate");
            EXPECT_EQ(t->RepeatCount(), 0);
        });

    std::shared_ptr<TVtTask> same = task->StartWait(false);
    EXPECT_EQ(same, task);
    EXPECT_EQ(steps, QStringList({"before", "exec", "success", "before", "exec", "success", "before",
                                  "exec", "success", "terminate"}));
    EXPECT_EQ(offMainCallbacks.load(), 0);
    EXPECT_FALSE(workOnMain.load());
    EXPECT_EQ(task->Name(), "repeat");
}

TEST_F(TaskTest, FailingWorkSkipsSuccessAndIsNotReported)
{
    int runs = 0, successes = 0, reported = 0;
    auto task = TVtTask::Create([&](TVtTask*) {
        ++runs;
        throw Exception("work failed");
    });
    task->SetRepeat(2, false)
        ->OnSuccess([&](TVtTask*) { ++successes; })
        ->OnException([&](TVtTask*, const Exception&) { ++reported; });

    EXPECT_EQ(task->StartWait(true, 10000), nullptr);
    EXPECT_EQ(runs, 2) << "a failed run still counts down and the loop goes on";
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(reported, 0);
}

TEST_F(TaskTest, NegativeRepeatRunsUntilTheCountIsSetToZero)
{
    std::atomic<int> runs{0};
    auto task = TVtTask::Create([&](TVtTask* t) {
        if (++runs == 5)
            t->SetRepeatCount(0);
    });
    task->SetRepeat(-1, true);
    task->StartWait(true);
    EXPECT_EQ(runs.load(), 5);
}

TEST_F(TaskTest, TimeOutReportsRaisesAndFreesAStoppableTask)
{
    std::atomic<bool> workEnded{false};
    QString reported;
    bool reportedOnMain = false;
    std::weak_ptr<TSharedThread> weak;
    {
        auto task = TVtTask::Create([&](TVtTask* t) {
            t->Sleep(60000);  // ends early once the task is asked to stop
            workEnded = true;
        });
        weak = task;
        task->SetRepeat(-1, false)->Wait(0, 3600)->OnException([&](TVtTask*, const Exception& e) {
            reported = e.Message();
            reportedOnMain = IsMainThread();
        });
        try {
            task->StartWait(true, 100);
            ADD_FAILURE() << "no time-out";
        } catch (const Exception& e) {
            EXPECT_EQ(e.ClassName(), "Exception");
            EXPECT_EQ(e.Message(), "Task timed out after 100 ms");
        }
        EXPECT_EQ(reported, "Task timed out after 100 ms");
        EXPECT_TRUE(reportedOnMain);
        EXPECT_TRUE(workEnded.load()) << "freeing waited for the running step";
        EXPECT_TRUE(task->Finished()) << "no thread left running";
    }
    EXPECT_TRUE(weak.expired()) << "freed with the caller's last reference";
}

TEST_F(TaskTest, TimedOutTaskKeptByTheCallerStopsRepeating)
{
    std::atomic<int> runs{0};
    auto task = TVtTask::Create([&](TVtTask* t) {
        ++runs;
        t->Sleep(5);
    });
    task->SetRepeat(-1, false);
    EXPECT_THROW(task->StartWait(false, 30), Exception);
    EXPECT_TRUE(task->Terminated());
    EXPECT_TRUE(WaitPumping([&] { return task->Finished(); }, 10000, 5))
        << "a given-up task ends after its current run";
    EXPECT_EQ(task->RepeatCount(), -1) << "ended by the stop request, not by the count";
    EXPECT_GT(runs.load(), 0);
}

TEST_F(TaskTest, TaskThatIgnoresTheStopFreesItselfWhenItEnds)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::weak_ptr<TSharedThread> weak;
    {
        auto task = TVtTask::Create([released](TVtTask*) { released.wait(); });
        weak = task;
        task->SetName("stubborn");
        task->SetStopTimeout(20);
        EXPECT_THROW(task->StartWait(true, 30), Exception);
        EXPECT_FALSE(task->Finished());
    }
    EXPECT_FALSE(weak.expired()) << "the running thread keeps its task";
    EXPECT_TRUE(LogText().contains("TVtTask stubborn did not stop within 20 ms")) << LogText().toStdString();
    release.set_value();
    EXPECT_TRUE(Gone(weak));
}

TEST_F(TaskTest, StartWaitWithoutLimitReturnsAfterTheTerminateCallback)
{
    bool terminated = false;
    auto task = TSharedThread::Run([](TVtTask*) {});
    EXPECT_FALSE(task->Started());
    task->SetOnTerminate([&](TVtTask*) { terminated = true; });
    std::weak_ptr<TSharedThread> weak = task;
    task = task->StartWait(false);
    EXPECT_TRUE(terminated);
    task.reset();
    EXPECT_TRUE(Gone(weak)) << "a task handed back frees itself";
}

TEST_F(TaskTest, AddValueStoresTypedValuesAndTracesThem)
{
    QStringList traced;
    SetDebugOutputSink([&](const QString& s) { traced << s; });
    auto task = TVtTask::Create();
    task->AddValue("when", Variant::FromDate(EncodeDateTime(2024, 3, 5, 14, 30, 0, 0)))
        ->AddValue("ratio", 1.5)
        ->AddValue("n", 7)
        ->AddValue("big", 5LL)
        ->AddValue("flag", true)
        ->AddValue("a.b", "x");
    SetDebugOutputSink({});

    EXPECT_EQ(task->Json().ToString(),
              R"({"when":"2024-03-05T14:30:00","ratio":1.5,"n":7,"big":"5","flag":"True","a":{"b":"x"}})");
    ASSERT_EQ(traced.size(), 6);
    EXPECT_EQ(traced[2], R"(SetValue: n = 7, JSON: {"when":"2024-03-05T14:30:00","ratio":1.5,"n":7})");
}

TEST_F(TaskTest, AnonymousThreadRunsOnceAndFreesItself)
{
    std::atomic<int> runs{0};
    std::weak_ptr<TSharedThread> weak;
    {
        auto thread = TSharedThread::CreateAnonymousThread([&] { ++runs; });
        weak = thread;
        thread->Start();
    }
    EXPECT_TRUE(Gone(weak));
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(TaskTest, UtilsWaitKeepsTheMainThreadWorking)
{
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    TUtils::Wait(0);
    TUtils::Wait(-5);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));

    bool timerFired = false;
    std::atomic<bool> queuedRan{false};
    QTimer::singleShot(10, [&] { timerFired = true; });
    auto thread = TSharedThread::CreateAnonymousThread([&] { TThread::Queue([&] { queuedRan = true; }); });
    thread->Start();
    start = Clock::now();
    TUtils::Wait(1);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(990));
    EXPECT_TRUE(timerFired);
    EXPECT_TRUE(queuedRan.load());
}

}  // namespace
}  // namespace vt
