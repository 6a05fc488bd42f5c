// Throughput of the asynchronous logger: records queued per second from one and from eight
// threads, the cost of a call at a level that is not written, and lines written per second by the
// writer thread in text and HTML form. Run by hand on a Release build; writes into a temp folder.
#include "vtlib/core/log/logger.h"

#include <QTemporaryDir>

#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Queues perThread records from each of threads threads; returns records per second.
double EnqueueRate(const QString& folder, int threads, int perThread)
{
    TVtLogger log;
    log.SetMaxQueueCount(INT_MAX);
    log.SetDefaultLogFile(folder + QStringLiteral("/enqueue-%1.log").arg(threads));
    const QString message = QStringLiteral("Bağlantı kuruldu: sunucu yanıt verdi");
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i)
                log.Error(message, QStringLiteral("DB"));
        });
    for (auto& w : workers)
        w.join();
    const double rate = threads * double(perThread) / Seconds(start);
    log.Flush(600000);
    return rate;
}

// Nanoseconds per call at a level outside the allowed set.
double FilteredCallNs(int calls)
{
    TVtLogger log;
    const QString message = QStringLiteral("not written");
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        log.Debug(message);
    return Seconds(start) * 1e9 / calls;
}

// Lines per second the writer appends when the queue is already full of records.
double WriterRate(const QString& folder, TLogFormat format, int records)
{
    TLogQueue queue;
    queue.SetMaxCount(INT_MAX);
    TLogWriterThread writer(&queue, 10485760, 30, true);
    writer.SetLogFormat(format);
    TLogRecord record;
    record.LogType = etError;
    record.Message = QStringLiteral("Bağlantı kuruldu: sunucu yanıt verdi");
    record.Category = QStringLiteral("DB");
    record.TimeStamp = Now();
    record.ThreadID = 1;
    record.FileName = folder + (format == lfHTML ? QStringLiteral("/writer.html") : QStringLiteral("/writer.log"));
    for (int i = 0; i < records; ++i)
        queue.Enqueue(record);
    const auto start = Clock::now();
    writer.Start();
    writer.WaitIdle(600000);
    return records / Seconds(start);
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temp folder\n");
        return 1;
    }
    const QString folder = dir.path();
    std::printf("hardware threads: %u\n", std::thread::hardware_concurrency());
    std::printf("enqueue, 1 thread:        %12.0f records/s\n", EnqueueRate(folder, 1, 200000));
    std::printf("enqueue, 8 threads:       %12.0f records/s\n", EnqueueRate(folder, 8, 25000));
    std::printf("call at a filtered level: %12.2f ns/call\n", FilteredCallNs(20000000));
    std::printf("writer, text:             %12.0f lines/s\n", WriterRate(folder, lfText, 100000));
    std::printf("writer, HTML:             %12.0f lines/s\n", WriterRate(folder, lfHTML, 100000));
    return 0;
}
