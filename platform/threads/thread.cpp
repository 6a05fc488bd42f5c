#include "platform/threads/thread.h"

#include "platform/rtl/exception.h"
#include "platform/threads/synchronize_p.h"

#include <QCoreApplication>
#include <QThread>

#include <pthread.h>
#include <system_error>
#include <unistd.h>

namespace vt {

quint32 GetCurrentThreadId()
{
    thread_local const quint32 id = static_cast<quint32>(::gettid());
    return id;
}

bool IsMainThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return ::gettid() == ::getpid();
}

TThread::TThread() = default;

TThread::~TThread()
{
    // A FreeOnTerminate thread deletes itself after detaching, so nothing is left to wait for.
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) {
        Terminate();
        try {
            WaitForEnd();
        } catch (...) {
        }
    }
    RemoveQueuedEvents(this);
}

void TThread::Start()
{
    std::unique_lock<std::mutex> lock(FLock);
    if (FStarted)
        throw EThread(QStringLiteral("Cannot call Start on a running or terminated thread"));
    try {
        FThread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        throw EThread(QStringLiteral("Thread creation error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    FStarted = true;
    FStateChanged.wait(lock, [this] { return ThreadID() != 0; });
    // A thread that frees itself may have run to its end by now; it deletes the object only once
    // it sees this mark, which is set and announced while FLock is held, so that Start has let
    // go of everything but the lock when the thread can go on.
    FStartReturned = true;
    FStateChanged.notify_all();
}

void TThread::Terminate()
{
    FTerminated.store(true, std::memory_order_release);
    TerminatedSet();
}

int TThread::WaitFor()
{
    if (!FStarted)
        throw EThread(QStringLiteral("Cannot wait for a thread that was not started"));
    if (FFreeOnTerminate)
        throw EThread(QStringLiteral("Cannot call WaitFor on a FreeOnTerminate thread"));
    if (ThreadID() == GetCurrentThreadId())
        throw EThread(QStringLiteral("A thread cannot wait for itself"));
    WaitForEnd();
    return FReturnValue;
}

void TThread::WaitForEnd()
{
    if (IsMainThread()) {
        detail::PumpWait([this] { return Finished(); }, -1, 100, false);
    } else {
        std::unique_lock<std::mutex> lock(FLock);
        FStateChanged.wait(lock, [this] { return FFinished; });
    }
    std::lock_guard<std::mutex> lock(FJoinLock);
    if (FThread.joinable())
        FThread.join();
}

bool TThread::Finished() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FFinished;
}

void TThread::DoTerminate()
{
    if (OnTerminate)
        Synchronize(OnTerminate);
}

void TThread::Run()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        FThreadID.store(GetCurrentThreadId(), std::memory_order_release);
    }
    FStateChanged.notify_all();
    if (!FName.isEmpty())
        NameThreadForDebugging(FName);

    try {
        if (!Terminated())
            Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    try {
        DoTerminate();
    } catch (...) {
        if (!FFatalException)
            FFatalException = std::current_exception();
    }

    const bool freeIt = FFreeOnTerminate;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FFinished = true;
    }
    FStateChanged.notify_all();
    detail::WakeMain();
    if (freeIt) {
        {
            // Start still reads the object (and waits on its condition) until it has marked
            // its return.
            std::unique_lock<std::mutex> lock(FLock);
            FStateChanged.wait(lock, [this] { return FStartReturned; });
        }
        FThread.detach();
        delete this;
    }
}

void TThread::NameThreadForDebugging(const QString& name)
{
    // The kernel keeps 15 bytes and a terminating zero; cut before a split UTF-8 sequence.
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() > 15) {
        qsizetype n = 15;
        while (n > 0 && (static_cast<uchar>(utf8.at(n)) & 0xC0) == 0x80)
            --n;
        utf8.truncate(n);
    }
    ::pthread_setname_np(::pthread_self(), utf8.constData());
}

}  // namespace vt
