#pragma once
// The logger's one writer thread: takes the queued records in arrival order and appends each to
// its file, as a text line or as a row of an HTML page, in the ANSI code page.

#include "platform/threads/thread.h"
#include "vtlib/core/log/logqueue.h"
#include "vtlib/core/log/logrecord.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vt {

class TLogWriterThread : public TThread {
public:
    // The default text-line template.
    static const QString DefaultMessageFormat;

    // Drains ALogQueue (not owned). The size and age limits are kept but not used: log files are
    // never rotated. The thread starts at once unless CreateSuspended is set (then call Start).
    TLogWriterThread(TLogQueue* ALogQueue, qint64 AMaxFileSize, int AMaxFileAgeDays,
                     bool CreateSuspended = false);
    // Stop.
    ~TLogWriterThread() override;

    // Marks the thread terminated and returns once it has ended and every queued record is written.
    void Stop();
    // Waits up to timeoutMs until every record queued before the call has been written or
    // dropped; false on time-out or when the thread has ended with records left.
    bool WaitIdle(int timeoutMs);

    TLogFormat LogFormat() const { return static_cast<TLogFormat>(FLogFormat.load()); }
    void SetLogFormat(TLogFormat value) { FLogFormat.store(value); }
    TLogEventTypes AllowedTypes() const { return TLogEventTypes(FAllowedTypes.load()); }
    void SetAllowedTypes(TLogEventTypes value) { FAllowedTypes.store(value.Bits()); }
    QString MessageFormat() const;
    void SetMessageFormat(const QString& value);
    qint64 MaxFileSize() const { return FMaxFileSize; }
    int MaxFileAgeDays() const { return FMaxFileAgeDays; }

    // Records that could not be written (folder not creatable, file not openable or writable).
    quint64 WriteFailures() const { return FWriteFailures.load(); }
    // The reason of the latest failed write; empty when none failed.
    QString LastWriteError() const;

    // One record as its text line (through messageFormat) or its HTML row, without the line end.
    static QString FormatRecord(const TLogRecord& ARecord, TLogFormat AFormat,
                                const QString& messageFormat = DefaultMessageFormat);
    // The 33 lines that open a new HTML page, each ending in CR LF.
    static QString HtmlHead();

protected:
    void Execute() override;
    // Wakes an idle wait so that Stop does not wait for the idle slice to end.
    void TerminatedSet() override;

private:
    void Drain();
    void Process(const TLogRecord& ARecord, bool testLevel);
    void Write(const TLogRecord& ARecord);
    QString AppendToFile(const TLogRecord& ARecord);

    TLogQueue* FLogQueue;
    const qint64 FMaxFileSize;
    const int FMaxFileAgeDays;
    std::atomic<int> FLogFormat{lfText};
    std::atomic<quint16> FAllowedTypes{TLogEventTypes{etException, etCritical, etError}.Bits()};
    mutable std::mutex FLock;  // FMessageFormat, FLastWriteError, the idle state
    QString FMessageFormat;
    QString FLastWriteError;
    std::condition_variable FIdleChanged;
    quint64 FProcessed = 0;
    quint64 FWakeAt = ~quint64(0);  // the smallest target a WaitIdle waits for
    bool FExited = false;
    std::atomic<quint64> FWriteFailures{0};
};

}  // namespace vt
