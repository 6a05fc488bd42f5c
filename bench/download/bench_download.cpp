// Download throughput over loopback: the download thread against the curl command line on the
// same 1 GiB file from the same server in the same run, and the resume of the last 40 % from a
// partial file of 60 % with its state file. Run by hand on a Release build; works in a temp
// folder (TMPDIR), which needs about 2 GiB free, and removes what it wrote.
#include "platform/json/json.h"
#include "tests/support/httpserver.h"
#include "vtlib/core/net/downloadthread.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr qint64 FileSize = qint64(1) << 30;
constexpr int Rounds = 9;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MiBs(qint64 bytes, double seconds)
{
    return bytes / 1048576.0 / seconds;
}

// A sparse file of the given size: reads give zeros at memory speed, so the server is never the
// bottleneck and nothing is written to disk for it.
bool MakeSparse(const QString& fileName, qint64 size)
{
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(size);
}

// Seconds curl takes to fetch url into out (with a range from rangeFrom when not negative);
// negative on failure.
double TimeCurl(const QString& url, const QString& out, qint64 rangeFrom = -1)
{
    QStringList args{QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), out};
    if (rangeFrom >= 0)
        args << QStringLiteral("-r") << QStringLiteral("%1-").arg(rangeFrom);
    args << url;
    QProcess curl;
    const auto start = Clock::now();
    curl.start(QStringLiteral("curl"), args);
    if (!curl.waitForFinished(-1) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        return -1;
    return Seconds(start);
}

// Seconds the download thread takes to fetch url into target; negative on failure.
double TimeThread(const QString& url, const QString& target)
{
    const std::atomic<bool> stop{false};
    const auto start = Clock::now();
    const TDownloadResult r = TDownloadThread::Run(url, target, stop, {}, 1, 0);
    const double s = Seconds(start);
    if (!r.IsCompleted()) {
        std::fprintf(stderr, "download failed: %s\n", qUtf8Printable(r.ErrorMsg));
        return -1;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temp folder\n");
        return 1;
    }
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    if (!MakeSparse(source, FileSize)) {
        std::fprintf(stderr, "cannot make the source file\n");
        return 1;
    }
    test::TLoopbackHttpServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "server: %s\n", qUtf8Printable(server.errorString()));
        return 1;
    }
    const QString path = QStringLiteral("/big.bin");
    server.setDiskFile(path, source);
    const QString url = server.url(path);

    // The server's first pass over the file is slow (the file system maps the sparse file):
    // one untimed transfer first.
    if (TimeCurl(url, QStringLiteral("/dev/null")) < 0) {
        std::fprintf(stderr, "warm-up transfer failed\n");
        return 1;
    }

    std::vector<double> curlTimes, threadTimes;
    for (int round = 0; round < Rounds; ++round) {
        // Each goes first in every other round: whoever follows the other's 1 GiB of writes
        // may meet the page cache still busy with them.
        double c = 0, t = 0;
        bool curlOk = false, threadOk = false;
        for (int step = 0; step < 2; ++step) {
            if ((step + round) % 2 == 0) {
                c = TimeCurl(url, out);
                curlOk = c > 0 && QFileInfo(out).size() == FileSize;
            } else {
                t = TimeThread(url, out);
                threadOk = t > 0 && QFileInfo(out).size() == FileSize;
            }
            QFile::remove(out);
        }
        if (!curlOk || !threadOk) {
            std::fprintf(stderr, "round %d failed (curl %s, thread %s)\n", round,
                         curlOk ? "ok" : "failed", threadOk ? "ok" : "failed");
            return 1;
        }
        curlTimes.push_back(c);
        threadTimes.push_back(t);
        std::printf("round %d: curl %.3f s, download thread %.3f s\n", round + 1, c, t);
    }
    const double curlMedian = Median(curlTimes);
    const double threadMedian = Median(threadTimes);
    std::printf("1 GiB, median of %d: curl %.3f s (%.0f MiB/s), download thread %.3f s (%.0f MiB/s)\n",
                Rounds, curlMedian, MiBs(FileSize, curlMedian), threadMedian,
                MiBs(FileSize, threadMedian));
    std::printf("download thread throughput / curl throughput: %.2f\n", curlMedian / threadMedian);

    // The last 40 %: a partial file of 60 % (zeros, as the source) and its state file.
    const qint64 kept = FileSize * 6 / 10;
    std::vector<double> resumeTimes, curlRangeTimes;
    for (int round = 0; round < Rounds; ++round) {
        const double c = TimeCurl(url, out, kept);
        const bool curlOk = c > 0 && QFileInfo(out).size() == FileSize - kept;
        QFile::remove(out);
        json::TJson info = json::TJson::Object();
        info.SetMember(QStringLiteral("URL"), url);
        info.SetMember(QStringLiteral("FileName"), out);
        info.SetMember(QStringLiteral("BytesRead"), kept);
        info.SetMember(QStringLiteral("Validator"), QString::fromLatin1(server.etag(path)));
        QFile state(out + QLatin1String(TDownloadThread::DownInfoSuffix));
        if (!MakeSparse(out + QLatin1String(TDownloadThread::DownSuffix), kept)
            || !state.open(QIODevice::WriteOnly) || state.write(info.ToUtf8()) < 0) {
            std::fprintf(stderr, "cannot make the partial file\n");
            return 1;
        }
        state.close();
        server.clearLog();
        const double t = TimeThread(url, out);
        const QList<test::THttpRequest> requests = server.requests(path);
        const bool resumed = requests.size() == 1
                             && requests[0].header("Range") == "bytes=" + QByteArray::number(kept) + '-';
        const bool threadOk = t > 0 && QFileInfo(out).size() == FileSize && resumed;
        QFile::remove(out);
        if (!curlOk || !threadOk) {
            std::fprintf(stderr, "resume round %d failed (curl %s, thread %s)\n", round,
                         curlOk ? "ok" : "failed", threadOk ? "ok" : "failed");
            return 1;
        }
        curlRangeTimes.push_back(c);
        resumeTimes.push_back(t);
    }
    const double resume = Median(resumeTimes);
    const double curlRange = Median(curlRangeTimes);
    std::printf("resume of the last 40 %% (%.0f MiB), median of %d: %.3f s (%.0f MiB/s); "
                "curl -r of the same range: %.3f s\n",
                (FileSize - kept) / 1048576.0, Rounds, resume, MiBs(FileSize - kept, resume),
                curlRange);
    return 0;
}
