#pragma once
// The process-wide asynchronous logger. Any thread logs at one of eleven levels; a call at a
// level that is not allowed costs one bit test, an allowed one builds a record and queues it.
// One writer thread appends the records, in arrival order, to their files. Callers never touch
// a file and never wait for one.

#include "vtlib/core/log/logqueue.h"
#include "vtlib/core/log/logrecord.h"
#include "vtlib/core/log/logwriterthread.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace vt {

class TVtLogger {
public:
    // Creates the queue and starts the writer; the default log file is the executable's path
    // with the extension ".html".
    TVtLogger();
    // Shutdown.
    ~TVtLogger();
    TVtLogger(const TVtLogger&) = delete;
    TVtLogger& operator=(const TVtLogger&) = delete;

    // The process-wide logger, created on the first call.
    static TVtLogger* Instance();
    // Clears the process-wide reference, then frees that logger (its queue is written first).
    static void FreeInstance();

    // Queues Message at LogType for FileName (empty: the default log file). Does nothing at a
    // level that is not allowed or after Shutdown; EArgumentException for a level outside the
    // eleven. A full queue drops the record and counts it (DroppedRecords).
    void Log(TLogEventType LogType, const QString& Message, const QString& Category = QString(),
             const QString& FileName = QString())
    {
        // Inline, so that a level that is not written costs the caller one bit test.
        const auto ordinal = static_cast<unsigned>(LogType);
        if (ordinal < LogEventTypeCount
            && (FAllowedTypes.load(std::memory_order_relaxed) & (1u << ordinal)) == 0)
            return;
        Enqueue(LogType, Message, Category, FileName);
    }
    // Log at one level into the default log file.
    void Exception(const QString& Message, const QString& Category = QString())
    {
        Log(etException, Message, Category);
    }
    void Critical(const QString& Message, const QString& Category = QString())
    {
        Log(etCritical, Message, Category);
    }
    void Error(const QString& Message, const QString& Category = QString())
    {
        Log(etError, Message, Category);
    }
    void Warning(const QString& Message, const QString& Category = QString())
    {
        Log(etWarning, Message, Category);
    }
    void Debug(const QString& Message, const QString& Category = QString())
    {
        Log(etDebug, Message, Category);
    }
    void Trace(const QString& Message, const QString& Category = QString())
    {
        Log(etTrace, Message, Category);
    }
    void Info(const QString& Message, const QString& Category = QString())
    {
        Log(etInfo, Message, Category);
    }
    void Success(const QString& Message, const QString& Category = QString())
    {
        Log(etSuccess, Message, Category);
    }
    void Done(const QString& Message, const QString& Category = QString())
    {
        Log(etDone, Message, Category);
    }

    // The levels that are written; ignored after Shutdown.
    void SetAllowedTypes(TLogEventTypes ALogTypes);
    TLogEventTypes AllowedTypes() const;
    // Text lines or HTML rows for the records written from now on; ignored after Shutdown.
    void SetLogFormat(TLogFormat AFormat);
    TLogFormat LogFormat() const;
    // The file of records logged without a file name from now on; queued records keep theirs.
    // EArgumentException for an empty name.
    void SetDefaultLogFile(const QString& AFileName);
    QString DefaultLogFile() const;

    // Waits until every record queued before the call has been written (or dropped by level).
    // Returns false when that did not happen within timeoutMs, e.g. while a write blocks.
    // True at once after Shutdown.
    bool Flush(int timeoutMs = 5000);
    // Stops the writer after it has written every queued record, whatever its level, then frees
    // what is left. Later calls are ignored.
    void Shutdown();

    // Load test: allows all levels, sets AFormat, then for i = 1..AIterations and every level
    // logs "Stress test #i" with the category (i + level) mod 4 of "UI", "DB", "NETWORK",
    // "SECURITY" into ABaseDir/<category>_<yyyymmdd>.html; ends with Flush and returns its result.
    bool StressTestAll(int AIterations, const QString& ABaseDir, TLogFormat AFormat);

    // Records that could not be written; the writer goes on with the next one.
    quint64 WriteFailures() const;
    // Why the latest failed write failed; empty when none failed.
    QString LastWriteError() const;
    // Records dropped because the queue was full.
    quint64 DroppedRecords() const;
    // Records waiting to be written.
    int QueuedRecords() const;
    // The bound on waiting records (TLogQueue::DefaultMaxCount at start).
    void SetMaxQueueCount(int value);
    int MaxQueueCount() const;

private:
    // The part of Log after the level test.
    void Enqueue(TLogEventType LogType, const QString& Message, const QString& Category,
                 const QString& FileName);
    std::shared_ptr<TLogWriterThread> Writer() const;

    std::unique_ptr<TLogQueue> FLogQueue;
    // Shared so that a Flush on another thread keeps the writer alive while Shutdown runs.
    std::shared_ptr<TLogWriterThread> FWriterThread;
    mutable std::mutex FLock;  // FWriterThread, FDefaultLogFile, the figures kept at Shutdown
    QString FDefaultLogFile;
    std::atomic<quint16> FAllowedTypes{TLogEventTypes{etException, etCritical, etError}.Bits()};
    std::atomic<bool> FShutDown{false};
    quint64 FFinalWriteFailures = 0;
    QString FFinalWriteError;
};

// The start-up defaults of a program: allowed levels exception, critical and error, and the
// default log file <programFolder>/Logs/<programBaseName>.log, on the process-wide logger.
void ApplyLoggerStartupDefaults(const QString& programFolder, const QString& programBaseName);

}  // namespace vt
