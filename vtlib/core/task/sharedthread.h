#pragma once
// TSharedThread: the base of the framework's self-freeing threads. The object lives in a
// std::shared_ptr, and a started thread holds a reference to it until it has ended, so the caller
// may drop its own reference right after Start. The last reference is never dropped on the thread
// itself: an ended thread hands its reference over, and the object goes (its thread joined) on the
// main thread at its next pumping wait, when the next such thread starts, or at the unit's
// shutdown (FreeEndedThreads).

#include "platform/threads/thread.h"

#include <functional>
#include <memory>

namespace vt {

class TAnonymousThread;
class TVtTask;

class TSharedThread : public TThread, public std::enable_shared_from_this<TSharedThread> {
public:
    ~TSharedThread() override;

    // Starts the thread, which keeps the object alive until it has ended; EThread when it was
    // started before. Objects must be held by a std::shared_ptr (the classes' Create functions).
    void Start();
    // Deleting a shared object from its own thread is no option here: see the class comment.
    void SetFreeOnTerminate(bool value) = delete;

    // A new task running AProc, not started.
    static std::shared_ptr<TVtTask> Run(std::function<void(TVtTask* ATask)> AProc);
    // A new thread running AProc once, not started; it frees itself when it has ended.
    static std::shared_ptr<TAnonymousThread> CreateAnonymousThread(std::function<void()> AProc);

    // Frees the threads that have ended and that nobody else holds, joining them. Runs by itself
    // on the main thread; the unit's shutdown calls it. Any thread but an ending one may call it.
    static void FreeEndedThreads();

protected:
    TSharedThread();

    // The thread's last step: ThreadEnding, then the hand-over of the thread's own reference.
    void DoTerminate() final;
    // The end-of-thread work, run on the thread: by default OnTerminate on the main thread.
    virtual void ThreadEnding();
    // Waits until the thread has ended; a subclass calls it first in its destructor so that its
    // members outlive the thread. Nothing before Start or on the thread itself.
    void EndThread();
    // Drops the reference the ended thread handed over, so that the object goes with its
    // holders' last reference. Nothing while the thread still runs.
    void ReleaseEndedThread();

private:
    void HandOverSelf();

    std::shared_ptr<TSharedThread> FSelf;
};

}  // namespace vt
