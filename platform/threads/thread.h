#pragma once
// Delphi's TThread on std::thread: a virtual Execute run on its own thread, cooperative
// termination, WaitFor, FreeOnTerminate, and calls handed over to the main (GUI) thread.
//
// The main thread is the thread of the QCoreApplication when one exists, otherwise the process's
// first thread. Calls handed over with Synchronize or Queue run there from a posted event while it
// runs a Qt event loop, and from every pumping wait (CheckSynchronize, WaitPumping, and
// TThread::WaitFor on the main thread).

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vt {

// The operating system's id of the calling thread (32 bits, as on Windows).
quint32 GetCurrentThreadId();
// True on the main thread (see above).
bool IsMainThread();

class TThread {
public:
    // Creates the thread object without starting it; a subclass that wants Delphi's
    // Create(False) calls Start() as the last step of its own constructor.
    TThread();
    // Ends a still running thread first (Terminate, then WaitFor). A subclass whose Execute uses
    // its own members must end the thread in its own destructor, before those members go.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Runs Execute on a new thread and returns once its ThreadID is known; EThread when the
    // thread was started before.
    void Start();
    // Asks Execute to end: sets Terminated, then calls TerminatedSet.
    void Terminate();
    // True once Terminate was called.
    bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }
    // Waits until the thread has ended and returns ReturnValue. On the main thread it runs the
    // calls that threads hand over meanwhile, so a thread that synchronizes cannot deadlock it.
    // EThread when called from the thread itself or for a FreeOnTerminate thread.
    int WaitFor();

    // True once Execute and the termination step have run.
    bool Finished() const;
    // True after Start.
    bool Started() const { return FStarted; }
    // When set before the thread ends, the object deletes itself after the thread has run;
    // nobody may touch it after Start.
    void SetFreeOnTerminate(bool value) { FFreeOnTerminate = value; }
    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    // The thread's operating-system id; 0 before Start.
    quint32 ThreadID() const { return FThreadID.load(std::memory_order_acquire); }
    // The thread's name, given to the operating system (cut to 15 bytes) when it starts.
    void SetName(const QString& name) { FName = name; }
    const QString& Name() const { return FName; }
    // The value Execute left with SetReturnValue; WaitFor returns it as well.
    int ReturnValue() const { return FReturnValue; }
    // The exception that escaped Execute, or null.
    std::exception_ptr FatalException() const { return FFatalException; }

    // Runs on the main thread through Synchronize once Execute has returned.
    std::function<void()> OnTerminate;

    // Runs method on the main thread and waits for it; runs it at once on the main thread. An
    // exception it raises is raised again in the caller. Without a QCoreApplication the call
    // waits for the main thread's next pumping wait, as in a console program.
    static void Synchronize(std::function<void()> method);
    // Hands method to the main thread without waiting; runs it at once on the main thread.
    static void Queue(std::function<void()> method);
    // As Queue, with the call tied to thread: deleting the thread object (or RemoveQueuedEvents)
    // removes it while it still waits.
    static void Queue(TThread* thread, std::function<void()> method);
    // Removes the waiting queued calls tied to thread.
    static void RemoveQueuedEvents(TThread* thread);
    // Names the calling thread for the operating system, cut to 15 bytes of UTF-8.
    static void NameThreadForDebugging(const QString& name);

protected:
    // The thread's work; it should return soon after Terminated() turns true.
    virtual void Execute() = 0;
    // Called by Terminate, on the terminating thread, e.g. to wake a waiting Execute.
    virtual void TerminatedSet() {}
    // Runs after Execute on the thread; the default runs OnTerminate through Synchronize.
    virtual void DoTerminate();
    void SetReturnValue(int value) { FReturnValue = value; }

private:
    void Run();
    void WaitForEnd();

    std::thread FThread;
    mutable std::mutex FLock;
    std::condition_variable FStateChanged;
    std::mutex FJoinLock;
    std::atomic<bool> FTerminated{false};
    std::atomic<quint32> FThreadID{0};
    bool FStarted = false;
    bool FFinished = false;
    bool FStartReturned = false;  // under FLock: Start is done with the object
    std::atomic<bool> FFreeOnTerminate{false};
    int FReturnValue = 0;
    QString FName;
    std::exception_ptr FFatalException;
};

}  // namespace vt
