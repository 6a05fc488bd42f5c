#pragma once
// TVtTask: a named background thread that runs one procedure, optionally several times, with
// callbacks on the main thread before and after each run, and that the main thread can wait for
// while the window keeps working. Configure it with the chained setters before it starts.
//
// Stopping: a task is asked to stop by Terminate (StartWait does so when it times out, and again
// when it frees the task). The run loop then starts no further run and its waits between runs
// end at once; a run that is under way is not interrupted. A long work procedure must therefore
// look at ATask->Terminated() now and then, or wait with ATask->Sleep(), which returns false as
// soon as the task is asked to stop, so that it ends soon after.
//
// Ownership: a task lives in a std::shared_ptr and frees itself when its thread has ended (see
// TSharedThread). A work procedure must not hold its own task's shared reference, or the two
// keep each other alive.

#include "platform/json/json.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"
#include "platform/threads/event.h"
#include "vtlib/core/task/sharedthread.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace vt {

class TVtTask : public TSharedThread {
public:
    // A procedure of the task: the work, or a callback.
    using TTaskProc = std::function<void(TVtTask* ATask)>;
    // The callback of a failed wait.
    using TTaskExceptionProc = std::function<void(TVtTask* ATask, const Exception& AError)>;

    // How long freeing a task waits for its thread to end when StartWait gets no other value.
    static constexpr quint32 DefaultStopTimeoutMS = 5000;

    // Waits for a thread that still runs (only its holders' last reference can get here then).
    ~TVtTask() override;

    // A new task, not started: RepeatCount 1, no waits, an empty Json object, AProc as the work.
    static std::shared_ptr<TVtTask> Create(TTaskProc AProc = {});

    // Names the task and its thread (for debuggers); returns the task.
    std::shared_ptr<TVtTask> SetName(const QString& AName);
    // Stores the value in Json at the dotted name: a date as "yyyy-mm-ddThh:nn:ss", a Double as a
    // number, an Integer as an integer, anything else as its text; traces the change to the debug
    // output. Returns the task.
    std::shared_ptr<TVtTask> AddValue(const QString& AName, const Variant& AValue);
    // Seconds to sleep before and after each run; returns the task.
    std::shared_ptr<TVtTask> Wait(quint32 BeforeSecond, quint32 AfterSecond);
    // Sets RepeatCount and RepeatOnException; returns the task.
    std::shared_ptr<TVtTask> SetRepeat(int ARepeat, bool ExceptContinue);
    // Runs on the main thread before each run; returns the task.
    std::shared_ptr<TVtTask> OnBefore(TTaskProc AProc);
    // The work, run on the task's thread; returns the task.
    std::shared_ptr<TVtTask> OnExec(TTaskProc AProc);
    // Runs on the main thread after each run that raised nothing; returns the task.
    std::shared_ptr<TVtTask> OnSuccess(TTaskProc AProc);
    // Runs on the main thread when the thread ends; returns the task.
    std::shared_ptr<TVtTask> SetOnTerminate(TTaskProc AProc);
    // Runs on the waiting thread when StartWait fails, before the error is raised again; returns
    // the task.
    std::shared_ptr<TVtTask> OnException(TTaskExceptionProc AProc);

    // Starts the task and waits until its thread has ended, TimeoutMS at most (INFINITE: no
    // limit), running the main thread's handed-over calls and events meanwhile. On time-out it
    // asks the task to stop and raises "Task timed out after <TimeoutMS> ms"; every failure
    // passes through the OnException callback first. With AFree the task is then freed: asked to
    // stop if it still runs, and its thread joined within StopTimeout() (a thread that takes
    // longer is left to free itself when it ends); the result is null. Without AFree the result
    // is the task, which frees itself when its thread ends.
    std::shared_ptr<TVtTask> StartWait(bool AFree, quint32 TimeoutMS = INFINITE);

    // Sleeps up to AMilliseconds on the task's thread; false, at once, when the task is asked to
    // stop. The wait a long work procedure should use.
    bool Sleep(quint32 AMilliseconds);

    // Runs left: the loop runs while it is not 0 and counts it down while it is above 0 (a
    // negative count repeats until someone sets 0). May be changed while the task runs.
    int RepeatCount() const { return FRepeatCount.load(); }
    void SetRepeatCount(int AValue) { FRepeatCount.store(AValue); }
    // Kept for callers; the run loop drops the work's exceptions whatever it says.
    bool RepeatOnException() const { return FRepeatOnException; }
    void SetRepeatOnException(bool AValue) { FRepeatOnException = AValue; }
    // The values for the work (a copy).
    json::TJson Json() const;
    void SetJson(const json::TJson& AValue);
    // How long StartWait's freeing waits for the thread to end; DefaultStopTimeoutMS at first.
    quint32 StopTimeout() const { return FStopTimeout; }
    void SetStopTimeout(quint32 AMilliseconds) { FStopTimeout = AMilliseconds; }

protected:
    explicit TVtTask(TTaskProc AProc);

    // The run loop.
    void Execute() override;
    // OnTerminate, the terminate callback on the main thread, then the terminated event.
    void ThreadEnding() override;
    // Wakes the waits of the loop and of Sleep.
    void TerminatedSet() override;

private:
    std::shared_ptr<TVtTask> SelfTask();
    // Asks a running task to stop and joins its thread within StopTimeout().
    void StopAndFree();

    std::atomic<quint32> FBeforeWait{0};
    std::atomic<quint32> FAfterWait{0};
    TEvent FTerminatedEvent{true, false};
    TEvent FStopEvent{true, false};
    std::atomic<bool> FRepeatOnException{false};
    TTaskProc FOnBefore;
    TTaskProc FOnTerminateProc;
    TTaskExceptionProc FOnExceptionProc;
    TTaskProc FOnSuccessProc;
    TTaskProc FExecuteProc;
    mutable std::mutex FJsonLock;
    json::TJson FJson;
    std::atomic<int> FRepeatCount{1};
    std::atomic<quint32> FStopTimeout{DefaultStopTimeoutMS};
};

}  // namespace vt
