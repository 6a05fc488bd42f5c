// Download throughput over loopback: the download thread against the curl command line on the
// same 1 GiB file from the same server in the same run, and the resume of the last 40 % from a
// partial file of 60 % with its state file. Run by hand on a Release build:
//   bench_download [MiB]   (1024 by default)
// Works in a temp folder (TMPDIR), which needs about twice the size free, and removes what it
// wrote. The file is pseudo-random, so that no layer can take a short cut over runs of zeros, and
// every file a transfer writes must have the source's MD5 digest, not only its size.
#include "platform/crypto/digest.h"
#include "platform/json/json.h"
#include "tests/support/httpserver.h"
#include "vtlib/core/net/downloadthread.h"

#include <QCoreApplication>
#include <QFile>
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

qint64 FileSize = qint64(1) << 30;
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

// A file of pseudo-random bytes (the same in every run) of the given size: its first
// prefixBytes also go to prefixName when that is not empty. Returns the file's MD5 digest, empty
// when it cannot be written.
QByteArray MakeRandom(const QString& fileName, qint64 size, const QString& prefixName = QString(),
                      qint64 prefixBytes = 0)
{
    QFile f(fileName);
    QFile prefix(prefixName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    if (!prefixName.isEmpty() && !prefix.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    crypto::Md5Stream md5;
    QByteArray block(4 << 20, Qt::Uninitialized);
    quint64 state = 0x9E3779B97F4A7C15ULL;
    for (qint64 at = 0; at < size;) {
        const qint64 n = std::min<qint64>(block.size(), size - at);
        auto* words = reinterpret_cast<quint64*>(block.data());
        for (qint64 i = 0; i < block.size() / 8; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            words[i] = state;
        }
        md5.Update(block.constData(), n);
        if (f.write(block.constData(), n) != n)
            return {};
        if (at < prefixBytes && prefix.isOpen()) {
            const qint64 p = std::min(n, prefixBytes - at);
            if (prefix.write(block.constData(), p) != p)
                return {};
        }
        at += n;
    }
    return md5.Final();
}

// The MD5 digest of a file; empty when it cannot be read.
QByteArray FileMd5(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    crypto::Md5Stream md5;
    QByteArray block(4 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        md5.Update(block.constData(), n);
    }
    return md5.Final();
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
    if (argc > 1)
        FileSize = qint64(std::max(1, std::atoi(argv[1]))) << 20;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temp folder\n");
        return 1;
    }
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    const qint64 kept = FileSize * 6 / 10;
    const QString partial = dir.filePath(QStringLiteral("partial.bin"));
    const QByteArray digest = MakeRandom(source, FileSize, partial, kept);
    if (digest.isEmpty()) {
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

    // The server's first pass over the file may meet it outside the page cache: one untimed
    // transfer first.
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
                curlOk = c > 0 && FileMd5(out) == digest;
            } else {
                t = TimeThread(url, out);
                threadOk = t > 0 && FileMd5(out) == digest;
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
    std::printf("%.0f MiB, every file equal to the source by MD5; median of %d: curl %.3f s (%.0f MiB/s), "
                "download thread %.3f s (%.0f MiB/s)\n",
                FileSize / 1048576.0, Rounds, curlMedian, MiBs(FileSize, curlMedian), threadMedian,
                MiBs(FileSize, threadMedian));
    std::printf("download thread throughput / curl throughput: %.2f\n", curlMedian / threadMedian);

    // The last 40 %: a partial file of the source's first 60 % and its state file. curl's range
    // is checked by digest against the source's last 40 %.
    QByteArray tailDigest;
    {
        QFile f(source);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(kept)) {
            std::fprintf(stderr, "cannot read the source file\n");
            return 1;
        }
        crypto::Md5Stream md5;
        for (QByteArray block; !(block = f.read(4 << 20)).isEmpty();)
            md5.Update(block);
        tailDigest = md5.Final();
    }
    std::vector<double> resumeTimes, curlRangeTimes;
    for (int round = 0; round < Rounds; ++round) {
        const double c = TimeCurl(url, out, kept);
        const bool curlOk = c > 0 && FileMd5(out) == tailDigest;
        QFile::remove(out);
        json::TJson info = json::TJson::Object();
        info.SetMember(QStringLiteral("URL"), url);
        info.SetMember(QStringLiteral("FileName"), out);
        info.SetMember(QStringLiteral("BytesRead"), kept);
        info.SetMember(QStringLiteral("Validator"), QString::fromLatin1(server.etag(path)));
        QFile state(out + QLatin1String(TDownloadThread::DownInfoSuffix));
        const QString down = out + QLatin1String(TDownloadThread::DownSuffix);
        QFile::remove(down);
        if (!QFile::copy(partial, down) || !state.open(QIODevice::WriteOnly) || state.write(info.ToUtf8()) < 0) {
            std::fprintf(stderr, "cannot make the partial file\n");
            return 1;
        }
        state.close();
        server.clearLog();
        const double t = TimeThread(url, out);
        const QList<test::THttpRequest> requests = server.requests(path);
        const bool resumed = requests.size() == 1
                             && requests[0].header("Range") == "bytes=" + QByteArray::number(kept) + '-';
        const bool threadOk = t > 0 && FileMd5(out) == digest && resumed;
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
