#pragma once
// TAnonymousThread: a self-freeing thread that runs one parameterless procedure once.

#include "vtlib/core/task/sharedthread.h"

#include <functional>
#include <memory>

namespace vt {

class TAnonymousThread : public TSharedThread {
public:
    // Waits for a thread that still runs (only its holders' last reference can get here then).
    ~TAnonymousThread() override;

    // A new thread for AProc, not started; the caller starts it and may then let it go.
    static std::shared_ptr<TAnonymousThread> Create(std::function<void()> AProc);

protected:
    explicit TAnonymousThread(std::function<void()> AProc);
    // Calls the procedure.
    void Execute() override;

private:
    std::function<void()> FProc;
};

}  // namespace vt
