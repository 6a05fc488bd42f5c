#include "vtlib/core/log/logger.h"
#include "vtlib/core/log/logfolder.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/threads/thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cmath>
#include <ctime>
#include <limits>

namespace vt {

namespace {

constexpr qint64 MaxLogFileSize = 10485760;
constexpr int MaxLogFileAgeDays = 30;

std::atomic<TVtLogger*> gInstance{nullptr};
std::mutex gInstanceLock;

// Now() for the record's time stamp. Converting to local time takes a process-wide lock in Qt and
// the C library, which threads that log at once would contend for; so each thread converts once
// per second and adds the milliseconds itself (a new second picks up any change of the offset).
TDateTime LogTimeStamp()
{
    thread_local qint64 cachedSecond = std::numeric_limits<qint64>::min();
    thread_local qint64 cachedSecondMs = 0;  // that second as TDateTime milliseconds
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != cachedSecond) {
        const TDateTime local = QDateTimeToDateTime(QDateTime::fromSecsSinceEpoch(now.tv_sec));
        cachedSecondMs = qint64(std::nearbyint(local * double(MSecsPerDay)));
        cachedSecond = now.tv_sec;
    }
    return double(cachedSecondMs + now.tv_nsec / 1000000) / MSecsPerDay;
}

QString ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}  // namespace

TVtLogger::TVtLogger()
    : FLogQueue(std::make_unique<TLogQueue>()),
      FDefaultLogFile(ChangeFileExt(ExecutablePath(), QStringLiteral(".html")))
{
    FWriterThread = std::make_shared<TLogWriterThread>(FLogQueue.get(), MaxLogFileSize,
                                                       MaxLogFileAgeDays);
}

TVtLogger::~TVtLogger()
{
    Shutdown();
}

TVtLogger* TVtLogger::Instance()
{
    if (TVtLogger* logger = gInstance.load(std::memory_order_acquire))
        return logger;
    std::lock_guard<std::mutex> lock(gInstanceLock);
    TVtLogger* logger = gInstance.load(std::memory_order_acquire);
    if (!logger) {
        logger = new TVtLogger;
        gInstance.store(logger, std::memory_order_release);
    }
    return logger;
}

void TVtLogger::FreeInstance()
{
    TVtLogger* logger;
    {
        std::lock_guard<std::mutex> lock(gInstanceLock);
        logger = gInstance.exchange(nullptr, std::memory_order_acq_rel);
    }
    delete logger;
}

void TVtLogger::Enqueue(TLogEventType LogType, const QString& Message, const QString& Category,
                        const QString& FileName)
{
    const auto ordinal = static_cast<unsigned>(LogType);
    if (ordinal >= LogEventTypeCount)
        throw EArgumentException(QStringLiteral("Invalid log level: %1").arg(ordinal));
    if (FShutDown.load(std::memory_order_acquire))
        return;
    TLogRecord record;
    record.LogType = LogType;
    record.Message = Message;
    record.TimeStamp = LogTimeStamp();
    record.FileName = FileName.isEmpty() ? DefaultLogFile() : FileName;
    record.ThreadID = GetCurrentThreadId();
    record.Category = Category;
    FLogQueue->Enqueue(std::move(record));
}

std::shared_ptr<TLogWriterThread> TVtLogger::Writer() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FWriterThread;
}

void TVtLogger::SetAllowedTypes(TLogEventTypes ALogTypes)
{
    // The logger's copy serves the caller's bit test, the writer's the test as records leave.
    std::lock_guard<std::mutex> lock(FLock);
    if (!FWriterThread)
        return;
    FAllowedTypes.store(ALogTypes.Bits(), std::memory_order_relaxed);
    FWriterThread->SetAllowedTypes(ALogTypes);
}

TLogEventTypes TVtLogger::AllowedTypes() const
{
    return TLogEventTypes(FAllowedTypes.load(std::memory_order_relaxed));
}

void TVtLogger::SetLogFormat(TLogFormat AFormat)
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FWriterThread)
        FWriterThread->SetLogFormat(AFormat);
}

TLogFormat TVtLogger::LogFormat() const
{
    const auto writer = Writer();
    return writer ? writer->LogFormat() : lfText;
}

void TVtLogger::SetDefaultLogFile(const QString& AFileName)
{
    if (AFileName.isEmpty())
        throw EArgumentException(QStringLiteral("The default log file name must not be empty"));
    std::lock_guard<std::mutex> lock(FLock);
    FDefaultLogFile = AFileName;
}

QString TVtLogger::DefaultLogFile() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FDefaultLogFile;
}

bool TVtLogger::Flush(int timeoutMs)
{
    const auto writer = Writer();
    return !writer || writer->WaitIdle(timeoutMs);
}

void TVtLogger::Shutdown()
{
    FShutDown.store(true, std::memory_order_release);
    std::shared_ptr<TLogWriterThread> writer;
    {
        std::lock_guard<std::mutex> lock(FLock);
        writer = std::move(FWriterThread);
    }
    if (writer) {
        writer->Stop();
        std::lock_guard<std::mutex> lock(FLock);
        FFinalWriteFailures = writer->WriteFailures();
        FFinalWriteError = writer->LastWriteError();
    }
    writer.reset();
    // A Log that passed its test just before the shutdown may still add a record; it is freed
    // here or with the queue.
    FLogQueue->Clear();
}

bool TVtLogger::StressTestAll(int AIterations, const QString& ABaseDir, TLogFormat AFormat)
{
    static const QString categories[] = {QStringLiteral("UI"), QStringLiteral("DB"),
                                         QStringLiteral("NETWORK"), QStringLiteral("SECURITY")};
    SetAllowedTypes(TLogEventTypes::All());
    SetLogFormat(AFormat);
    QDir().mkpath(ABaseDir);
    for (int i = 1; i <= AIterations; ++i) {
        const QString day = FormatDateTime(QStringLiteral("yyyymmdd"), Date());
        const QString message = QStringLiteral("Stress test #%1").arg(i);
        for (int level = 0; level < LogEventTypeCount; ++level) {
            const QString& category = categories[(i + level) % 4];
            Log(static_cast<TLogEventType>(level), message, category,
                ABaseDir + u'/' + category + u'_' + day + QStringLiteral(".html"));
        }
        if (i % 100 == 0)
            QThread::msleep(1);
    }
    return Flush();
}

quint64 TVtLogger::WriteFailures() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FWriterThread ? FWriterThread->WriteFailures() : FFinalWriteFailures;
}

QString TVtLogger::LastWriteError() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FWriterThread ? FWriterThread->LastWriteError() : FFinalWriteError;
}

quint64 TVtLogger::DroppedRecords() const
{
    return FLogQueue->DroppedRecords();
}

int TVtLogger::QueuedRecords() const
{
    return FLogQueue->Count();
}

void TVtLogger::SetMaxQueueCount(int value)
{
    FLogQueue->SetMaxCount(value);
}

int TVtLogger::MaxQueueCount() const
{
    return FLogQueue->MaxCount();
}

namespace {

// True when the log file AFile can be written: appended to when it is there, else made in its
// folder, or in the nearest folder above it that is there (which then must let the missing ones
// be made). A probe file is made and removed: the permission bits alone do not tell, for root
// (whom they do not stop) or on a read-only or immutable folder.
bool LogWritable(const QString& AFile)
{
    if (QFileInfo::exists(AFile)) {
        QFile file(AFile);
        return file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    QString folder = QFileInfo(AFile).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder || QFileInfo::exists(folder))
            return false;
        folder = parent;
    }
    QTemporaryFile probe(folder + QStringLiteral("/.log-probe-XXXXXX"));
    return probe.open();
}

}  // namespace

QString UserLogFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG says a relative value is to be ignored.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state) + QStringLiteral("/Tamrix/Logs/");
}

void ApplyLoggerStartupDefaults(const QString& programFolder, const QString& programBaseName)
{
    TVtLogger* log = TVtLogger::Instance();
    log->SetAllowedTypes({etException, etCritical, etError});
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString name = programBaseName + QStringLiteral(".log");
    QString file = folder + QStringLiteral("Logs/") + name;
    // A program in a folder the user may not write still leaves a log the user can send.
    if (!LogWritable(file)) {
        const QString own = UserLogFolder() + name;
        if (LogWritable(own))
            file = own;
    }
    log->SetDefaultLogFile(file);
}

}  // namespace vt
