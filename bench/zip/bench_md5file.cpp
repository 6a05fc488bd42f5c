// MD5File throughput against the md5sum command line on the same 1 GiB file in the same run.
// Run by hand on a Release build:
//   bench_md5file [MiB]   (1024 by default); writes the file into a temp folder (TMPDIR).
// The file is read once before timing, so both read it from the page cache and the figures
// compare the hashing and the reading loop, not the disk.
#include "vtlib/core/product/utils_install.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 5;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Pseudo-random bytes, so that nothing below can take a short cut over runs of zeros.
bool MakeFile(const QString& fileName, qint64 size)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::vector<quint64> block(1 << 17);  // 1 MiB
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (qint64 written = 0; written < size;) {
        for (quint64& w : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            w = x;
        }
        const qint64 n = std::min<qint64>(size - written, qint64(block.size() * sizeof(quint64)));
        if (f.write(reinterpret_cast<const char*>(block.data()), n) != n)
            return false;
        written += n;
    }
    return true;
}

// Seconds md5sum takes over the file; its digest in digest. Negative on failure.
double TimeMd5sum(const QString& fileName, QString& digest)
{
    QProcess md5sum;
    const auto start = Clock::now();
    md5sum.start(QStringLiteral("md5sum"), {fileName});
    if (!md5sum.waitForFinished(-1) || md5sum.exitStatus() != QProcess::NormalExit || md5sum.exitCode() != 0)
        return -1;
    const double s = Seconds(start);
    digest = QString::fromLatin1(md5sum.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
    return s;
}

double TimeMd5File(const QString& fileName, QString& digest)
{
    const auto start = Clock::now();
    digest = TUtils::MD5File(fileName);
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
    const qint64 size = mib << 20;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.bin"));
    if (!dir.isValid() || !MakeFile(file, size)) {
        std::fprintf(stderr, "cannot write the %lld MiB file\n", static_cast<long long>(mib));
        return 1;
    }
    QString expected;
    if (TimeMd5sum(file, expected) < 0) {  // also brings the file into the page cache
        std::fprintf(stderr, "md5sum failed\n");
        return 1;
    }

    std::vector<double> md5sumTimes, md5FileTimes;
    for (int round = 0; round < Rounds; ++round) {
        QString a, b;
        // Each goes first in every other round.
        double s = 0, t = 0;
        for (int step = 0; step < 2; ++step) {
            if ((step + round) % 2 == 0)
                s = TimeMd5sum(file, a);
            else
                t = TimeMd5File(file, b);
        }
        if (s < 0 || a != expected || b != expected) {
            std::fprintf(stderr, "round %d: digests differ (md5sum %s, MD5File %s)\n", round + 1,
                         qPrintable(a), qPrintable(b));
            return 1;
        }
        md5sumTimes.push_back(s);
        md5FileTimes.push_back(t);
        std::printf("round %d: md5sum %.3f s, MD5File %.3f s\n", round + 1, s, t);
    }
    const double sm = Median(md5sumTimes), tm = Median(md5FileTimes);
    std::printf("%lld MiB, median of %d: md5sum %.3f s (%.0f MiB/s), MD5File %.3f s (%.0f MiB/s)\n",
                static_cast<long long>(mib), Rounds, sm, mib / sm, tm, mib / tm);
    std::printf("MD5File throughput / md5sum throughput: %.2f\n", sm / tm);
    return 0;
}
