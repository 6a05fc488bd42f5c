#include "vtlib/core/task/anonymousthread.h"

namespace vt {

TAnonymousThread::TAnonymousThread(std::function<void()> AProc) : FProc(std::move(AProc)) {}

TAnonymousThread::~TAnonymousThread()
{
    EndThread();
}

std::shared_ptr<TAnonymousThread> TAnonymousThread::Create(std::function<void()> AProc)
{
    return std::shared_ptr<TAnonymousThread>(new TAnonymousThread(std::move(AProc)));
}

void TAnonymousThread::Execute()
{
    if (FProc)
        FProc();
}

std::shared_ptr<TAnonymousThread> TSharedThread::CreateAnonymousThread(std::function<void()> AProc)
{
    return TAnonymousThread::Create(std::move(AProc));
}

}  // namespace vt
