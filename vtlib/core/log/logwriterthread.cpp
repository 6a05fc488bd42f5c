/*
 * The writer thread loops in Execute, taking records from the shared TLogQueue and passing each to
 * Process. Process drops a record whose level is no longer allowed, writes any pending notice of
 * queue drops, then counts the record and wakes WaitIdle callers when their target is reached.
 * Write turns the error text from AppendToFile into a failure count and a last error. AppendToFile
 * opens, appends to and closes the file for every record. On Stop, or when Execute ends, Drain
 * writes whatever is still queued without the level test.
 */
#include "vtlib/core/log/logwriterthread.h"

#include "platform/rtl/ansi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace vt {

namespace {

// The idle wait; Stop and new records end it early.
constexpr int IdleSliceMs = 100;
// This is FWakeAt's value when no WaitIdle caller waits; no FProcessed count reaches it, so
// Process then never notifies.
constexpr quint64 NoWaiter = ~quint64(0);

// This is the start of every HTML log file, written only when the file is new. Its CSS rules and
// filter option values match the classes that LogRowClass gives, and the script hides every
// "log-row" row whose "log-<level>" class differs from the chosen option.
const char* const kHtmlHead[] = {
        R"x(<!DOCTYPE html><html lang="tr"><head><meta charset="Windows-1254">)x",
        R"x(<meta name="viewport" content="width=device-width, initial-scale=1.0"><title>Log Kayitlari</title>)x",
        R"x(<style>)x",
        R"x(  body { font-family: "Segoe UI", Arial, sans-serif; margin: 20px; background-color: #f4f4f9; color: #333; })x",
        R"x(  h1 { color: #2c3e50; } .filter { margin-bottom: 20px; } .filter select { padding: 8px; font-size: 16px; })x",
        R"x(  table { width: 100%; border-collapse: collapse; background-color: #fff; box-shadow: 0 2px 5px rgba(0,0,0,0.1); })x",
        R"x(  th, td { padding: 10px 12px; text-align: left; border-bottom: 1px solid #ddd; white-space: nowrap; })x",
        R"x(  td:nth-child(3) { white-space: normal; word-break: break-word; })x",
        R"x(  th { background-color: #2c3e50; color: #fff; } tr:hover td { background-color: #f1f1f1; })x",
        R"x(  tr.log-exception td{color:#e74c3c} tr.log-critical td{color:#c0392b} tr.log-error td{color:#e67e22})x",
        R"x(  tr.log-warning td{color:#f1c40f} tr.log-debug td{color:#7f8c8d} tr.log-trace td{color:#3498db})x",
        R"x(  tr.log-info td{color:#2980b9} tr.log-success td{color:#27ae60} tr.log-done td{color:#2ecc71})x",
        R"x(  tr.log-custom1 td{color:#8e44ad} tr.log-custom2 td{color:#9b59b6})x",
        R"x(</style>)x",
        R"x(<script>)x",
        R"x(  function filterLogs() {)x",
        R"x(    let level = document.getElementById("levelFilter").value;)x",
        R"x(    let rows = document.getElementsByClassName("log-row");)x",
        R"x(    for (let i = 0; i < rows.length; i++) {)x",
        R"x(      let row = rows[i];)x",
        R"x(      row.style.display = (level === "all" || row.classList.contains("log-" + level)) ? "" : "none";)x",
        R"x(    })x",
        R"x(  })x",
        R"x(</script></head><body><h1>Log Kayitlari</h1>)x",
        R"x(<div class="filter"><label for="levelFilter">Log Seviyesi Filtrele: </label>)x",
        R"x(<select id="levelFilter" onchange="filterLogs()"><option value="all">Tümü</option>)x",
        R"x(<option value="exception">Exception</option><option value="critical">Critical</option>)x",
        R"x(<option value="error">Error</option><option value="warning">Warning</option>)x",
        R"x(<option value="debug">Debug</option><option value="trace">Trace</option>)x",
        R"x(<option value="info">Info</option><option value="success">Success</option>)x",
        R"x(<option value="done">Done</option><option value="custom1">Custom1</option>)x",
        R"x(<option value="custom2">Custom2</option></select></div>)x",
        R"x(<table><tr><th>Zaman</th><th>Seviye</th><th>Mesaj</th><th>Thread</th><th>Kategori</th></tr>)x",
};

}  // namespace

const QString TLogWriterThread::DefaultMessageFormat =
    QStringLiteral("[%TIMESTAMP%] [%LEVEL%] %MESSAGE%");

TLogWriterThread::TLogWriterThread(TLogQueue* ALogQueue, qint64 AMaxFileSize, int AMaxFileAgeDays,
                                   bool CreateSuspended)
    : FLogQueue(ALogQueue),
      FMaxFileSize(AMaxFileSize),
      FMaxFileAgeDays(AMaxFileAgeDays),
      FMessageFormat(DefaultMessageFormat)
{
    SetName(QStringLiteral("TLogWriterThread"));
    // With CreateSuspended the thread is not started here; Stop still drains the queue in that
    // case.
    if (!CreateSuspended)
        Start();
}

TLogWriterThread::~TLogWriterThread()
{
    Stop();
}

void TLogWriterThread::Stop()
{
    // TerminatedSet wakes the queue, so a writer idle in WaitForRecords sees Terminated without
    // waiting out its slice.
    Terminate();
    if (Started())
        WaitFor();
    // A thread terminated before it reached Execute (or never started) has written nothing.
    Drain();
}

void TLogWriterThread::TerminatedSet()
{
    FLogQueue->Wake();
}

bool TLogWriterThread::WaitIdle(int timeoutMs)
{
    // The target is the count of records accepted so far; FProcessed counts every record that
    // Process handled, written or dropped by level, so reaching the target means everything queued
    // before the call has been handled.
    const quint64 target = FLogQueue->EnqueuedRecords();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock<std::mutex> lock(FLock);
    while (FProcessed < target && !FExited) {
        // The writer wakes waiters only when the nearest target is reached, not per record.
        FWakeAt = std::min(FWakeAt, target);
        if (FIdleChanged.wait_until(lock, deadline) == std::cv_status::timeout)
            break;
    }
    // FExited also ends the loop, so after Stop this returns whether the target was reached rather
    // than waiting out the timeout.
    return FProcessed >= target;
}

QString TLogWriterThread::MessageFormat() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FMessageFormat;
}

void TLogWriterThread::SetMessageFormat(const QString& value)
{
    std::lock_guard<std::mutex> lock(FLock);
    FMessageFormat = value;
}

QString TLogWriterThread::LastWriteError() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FLastWriteError;
}

void TLogWriterThread::Execute()
{
    TLogRecord record;
    while (!Terminated()) {
        if (FLogQueue->Dequeue(record))
            Process(record, true);
        else
            FLogQueue->WaitForRecords(IdleSliceMs);
    }
    Drain();
}

void TLogWriterThread::Drain()
{
    // Whatever is still queued when the writer stops is written, whatever its level.
    TLogRecord record;
    while (FLogQueue->Dequeue(record))
        Process(record, false);
    {
        std::lock_guard<std::mutex> lock(FLock);
        // FExited lets WaitIdle callers stop waiting for records that Clear may remove without
        // processing them.
        FExited = true;
    }
    FIdleChanged.notify_all();
}

void TLogWriterThread::Process(const TLogRecord& ARecord, bool testLevel)
{
    // A level taken out of the set since the record was queued drops the record.
    if (!testLevel || AllowedTypes().Contains(ARecord.LogType)) {
        // Drops are reported only together with a record that passes the level test, in that
        // record's file and just before it, stamped with the current time.
        if (const quint64 dropped = FLogQueue->TakeUnreportedDrops()) {
            TLogRecord notice;
            notice.LogType = etError;
            notice.Message = QStringLiteral("%1 log records were dropped: the log queue was full")
                                 .arg(dropped);
            notice.TimeStamp = Now();
            notice.FileName = ARecord.FileName;
            notice.ThreadID = GetCurrentThreadId();
            Write(notice);
        }
        Write(ARecord);
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(FLock);
        // Every record counts toward FProcessed, even one dropped by level, because WaitIdle
        // targets count accepted records, not written ones.
        if (++FProcessed >= FWakeAt) {
            FWakeAt = NoWaiter;
            wake = true;
        }
    }
    if (wake)
        FIdleChanged.notify_all();
}

void TLogWriterThread::Write(const TLogRecord& ARecord)
{
    // A record that cannot be written is dropped and counted; the writer goes on with the next.
    QString error;
    try {
        error = AppendToFile(ARecord);
    } catch (const std::exception& e) {
        error = QStringLiteral("Cannot write \"%1\": %2").arg(ARecord.FileName, QString::fromUtf8(e.what()));
    } catch (...) {
        error = QStringLiteral("Cannot write \"%1\"").arg(ARecord.FileName);
    }
    if (error.isEmpty())
        return;
    // A failure with no error text cannot occur: AppendToFile returns an empty string only after a
    // complete write and flush.
    ++FWriteFailures;
    std::lock_guard<std::mutex> lock(FLock);
    FLastWriteError = error;
}

QString TLogWriterThread::AppendToFile(const TLogRecord& ARecord)
{
    const QString& fileName = ARecord.FileName;
    if (fileName.isEmpty())
        return QStringLiteral("Cannot write a log record without a file name");
    const QString folder = QFileInfo(fileName).path();
    // For example, "/a/Logs/p.log" gives "/a/Logs", which is created along with any missing parent
    // folders.
    if (!QDir().mkpath(folder))
        return QStringLiteral("Cannot create the folder \"%1\"").arg(folder);

    const TLogFormat format = LogFormat();
    QFile file(fileName);
    QByteArray bytes;
    // The head goes only into a file that does not exist yet, so appending to an existing page
    // adds rows only. Each record ends with "\r\n" and is converted by ToAnsi.
    if (format == lfHTML && !file.exists())
        bytes = ToAnsi(HtmlHead());
    bytes += ToAnsi(FormatRecord(ARecord, format, MessageFormat()) + QStringLiteral("\r\n"));

    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString());
    // A short write or a failed flush both count as a failure; the QFile destructor closes the
    // file on these early returns.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
    file.close();
    return QString();
}

QString TLogWriterThread::FormatRecord(const TLogRecord& ARecord, TLogFormat AFormat,
                                       const QString& messageFormat)
{
    const QString stamp = FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), ARecord.TimeStamp);
    // The row's classes are "log-row" plus the level's class, for example "log-row log-error"; the
    // page's script filters rows on these.
    if (AFormat == lfHTML) {
        // Logged texts may hold markup; escaped, they show as written and cannot break the page.
        return QStringLiteral("<tr class=\"log-row %1\"><td>%2</td><td>%3</td><td>%4</td>"
                              "<td>%5</td><td>%6</td></tr>")
            .arg(LogRowClass(ARecord.LogType), stamp.toHtmlEscaped(),
                 LogLevelText(ARecord.LogType), ARecord.Message.toHtmlEscaped(),
                 QString::number(ARecord.ThreadID), ARecord.Category.toHtmlEscaped());
    }
    QString level = LogLevelText(ARecord.LogType);
    if (!ARecord.Category.isEmpty())
        level += QStringLiteral(" - ") + ARecord.Category;
    // The placeholders are replaced in order, with the message last. A message holding "%LEVEL%"
    // stays as written, while a category holding "%MESSAGE%" is replaced. With the default format,
    // an Error record in category "DB" gives "[<stamp>] [Error - DB] <message>".
    QString line = messageFormat;
    line.replace(QStringLiteral("%TIMESTAMP%"), stamp);
    line.replace(QStringLiteral("%LEVEL%"), level);
    line.replace(QStringLiteral("%MESSAGE%"), ARecord.Message);
    return line;
}

QString TLogWriterThread::HtmlHead()
{
    // The head is built once, on the first call, by joining the lines with "\r\n"; later calls
    // return the same text.
    static const QString head = [] {
        QString text;
        for (const char* line : kHtmlHead)
            text += QString::fromUtf8(line) + QStringLiteral("\r\n");
        return text;
    }();
    return head;
}

}  // namespace vt
