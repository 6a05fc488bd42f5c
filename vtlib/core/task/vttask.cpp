#include "vtlib/core/task/vttask.h"

#include "platform/rtl/datetime.h"
#include "platform/threads/synchronize.h"
#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/log/logger.h"

#include <algorithm>
#include <climits>

namespace vt {

namespace {

quint32 SecondsToMs(quint32 seconds)
{
    return quint32(std::min<quint64>(quint64(seconds) * 1000, INFINITE - 1));
}

}  // namespace

TVtTask::TVtTask(TTaskProc AProc) : FExecuteProc(std::move(AProc)), FJson(json::TJson::Object()) {}

TVtTask::~TVtTask()
{
    EndThread();
}

std::shared_ptr<TVtTask> TVtTask::Create(TTaskProc AProc)
{
    return std::shared_ptr<TVtTask>(new TVtTask(std::move(AProc)));
}

std::shared_ptr<TVtTask> TSharedThread::Run(std::function<void(TVtTask* ATask)> AProc)
{
    return TVtTask::Create(std::move(AProc));
}

std::shared_ptr<TVtTask> TVtTask::SelfTask()
{
    return std::static_pointer_cast<TVtTask>(shared_from_this());
}

std::shared_ptr<TVtTask> TVtTask::SetName(const QString& AName)
{
    TThread::SetName(AName);
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::AddValue(const QString& AName, const Variant& AValue)
{
    json::TJson value;
    switch (AValue.VarType()) {
    case varDate: {
        int y, mo, d, h, mi, s, ms;
        DecodeDateTime(AValue.ToDateTime(), y, mo, d, h, mi, s, ms);
        value = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
        break;
    }
    case varDouble:
        value = AValue.ToDouble();
        break;
    case varInteger:
        value = AValue.ToInteger();
        break;
    default:
        value = VarToStr(AValue);
        break;
    }
    QString document;
    {
        std::lock_guard lock(FJsonLock);
        FJson.Set(AName, value);
        document = FJson.ToString();
    }
    OutputDebugString(QStringLiteral("SetValue: %1 = %2, JSON: %3").arg(AName, VarToStr(AValue), document));
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::Wait(quint32 BeforeSecond, quint32 AfterSecond)
{
    FBeforeWait = BeforeSecond;
    FAfterWait = AfterSecond;
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::SetRepeat(int ARepeat, bool ExceptContinue)
{
    FRepeatCount = ARepeat;
    FRepeatOnException = ExceptContinue;
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::OnBefore(TTaskProc AProc)
{
    FOnBefore = std::move(AProc);
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::OnExec(TTaskProc AProc)
{
    FExecuteProc = std::move(AProc);
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::OnSuccess(TTaskProc AProc)
{
    FOnSuccessProc = std::move(AProc);
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::SetOnTerminate(TTaskProc AProc)
{
    FOnTerminateProc = std::move(AProc);
    return SelfTask();
}

std::shared_ptr<TVtTask> TVtTask::OnException(TTaskExceptionProc AProc)
{
    FOnExceptionProc = std::move(AProc);
    return SelfTask();
}

json::TJson TVtTask::Json() const
{
    std::lock_guard lock(FJsonLock);
    return FJson;
}

void TVtTask::SetJson(const json::TJson& AValue)
{
    std::lock_guard lock(FJsonLock);
    FJson = AValue;
}

bool TVtTask::Sleep(quint32 AMilliseconds)
{
    return FStopEvent.WaitFor(AMilliseconds) != wrSignaled;
}

void TVtTask::TerminatedSet()
{
    FStopEvent.SetEvent();
}

void TVtTask::Execute()
{
    // Terminated ends the loop too: a task that was given up (timed out, freed) must not go on
    // repeating for ever.
    while (FRepeatCount.load() != 0 && !Terminated()) {
        if (FBeforeWait > 0 && !Sleep(SecondsToMs(FBeforeWait)))
            break;
        try {
            if (FOnBefore)
                Synchronize([this] { FOnBefore(this); });
            if (FExecuteProc)
                FExecuteProc(this);
            if (FOnSuccessProc)
                Synchronize([this] { FOnSuccessProc(this); });
        } catch (const std::exception&) {
            // The work's failures end the run and nothing else; nobody hears of them.
        }
        int left = FRepeatCount.load();
        while (left > 0 && !FRepeatCount.compare_exchange_weak(left, left - 1)) {
        }
        if (FAfterWait > 0)
            Sleep(SecondsToMs(FAfterWait));
    }
}

void TVtTask::ThreadEnding()
{
    struct SetOnExit {
        TEvent& Event;
        ~SetOnExit() { Event.SetEvent(); }
    } setTerminated{FTerminatedEvent};
    TSharedThread::ThreadEnding();
    if (FOnTerminateProc)
        Synchronize([this] { FOnTerminateProc(this); });
}

std::shared_ptr<TVtTask> TVtTask::StartWait(bool AFree, quint32 TimeoutMS)
{
    // Keeps the task alive for the whole wait, whoever else lets it go meanwhile.
    std::shared_ptr<TVtTask> self = SelfTask();
    std::exception_ptr failure;
    try {
        FTerminatedEvent.ResetEvent();
        Start();
        const int limit = TimeoutMS == INFINITE ? -1 : int(std::min<quint32>(TimeoutMS, INT_MAX));
        const bool ended = WaitPumping(
            [this] { return FTerminatedEvent.WaitFor(0) == wrSignaled || Terminated() || Finished(); },
            limit, 100);
        if (!ended) {
            Terminate();
            throw Exception(QStringLiteral("Task timed out after %1 ms").arg(TimeoutMS));
        }
    } catch (const Exception& e) {
        failure = std::current_exception();
        if (FOnExceptionProc) {
            try {
                FOnExceptionProc(this, e);
            } catch (...) {
                failure = std::current_exception();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (AFree)
        StopAndFree();
    if (failure)
        std::rethrow_exception(failure);
    return AFree ? nullptr : self;
}

void TVtTask::StopAndFree()
{
    if (!Started())
        return;
    if (!Finished()) {
        FRepeatCount = 0;
        Terminate();
        const int bound = int(std::min<quint32>(FStopTimeout, INT_MAX));
        if (!WaitPumping([this] { return Finished(); }, bound, 10)) {
            TVtLogger::Instance()->Error(
                QStringLiteral("TVtTask %1 did not stop within %2 ms; it frees itself when it ends")
                    .arg(Name())
                    .arg(bound));
            return;
        }
    }
    EndThread();
    ReleaseEndedThread();
}

}  // namespace vt
