// Zip extraction speed: TUtils::ZipUnpack against Info-ZIP's "unzip -q -o" on the same archive of
// 20,000 files (about 500 MB, sizes from a few bytes to 200 KB, text-like and incompressible
// content mixed) in the same run, alternating which goes first. Run by hand on a Release build;
// works in a temp folder (TMPDIR), which needs about 2 GB free, and removes what it wrote.
#include "platform/zip/zipcreate.h"
#include "vtlib/core/helpers/utils_zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int FileCount = 20000;
constexpr qint64 TotalSize = 500LL * 1000 * 1000;
constexpr int Rounds = 3;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A source tree of FileCount files in 200 folders. Sizes follow a skewed spread whose mean keeps
// the total near TotalSize; every fourth file is random bytes, the rest words that deflate about
// three to one, as program folders do.
qint64 MakeTree(const QString& root)
{
    QRandomGenerator rng(42);
    static const char* const words[] = {"Tamrix ", "kayıt ", "fatura ", "0x1F3A ", "select ",
                                        "from ", "stok\n", "ğüşiöç ", "42 ", "value=", "{}"};
    const qint64 mean = TotalSize / FileCount;
    qint64 total = 0;
    for (int i = 0; i < FileCount; ++i) {
        const QString folder = root + QStringLiteral("/d%1/s%2").arg(i % 50).arg(i % 4);
        if (i < 200)
            QDir().mkpath(folder);
        // Squared uniform values: many small files, a few large ones, mean about `mean`.
        const double u = rng.generateDouble();
        const qint64 size = qint64(u * u * 3 * mean) + 1;
        QByteArray data;
        data.reserve(size);
        if (i % 4 == 0) {
            data = QByteArray(size, '\0');
            rng.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
        } else {
            while (data.size() < size)
                data += words[rng.bounded(int(std::size(words)))];
            data.truncate(size);
        }
        QFile f(folder + QStringLiteral("/f%1.dat").arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != size)
            return -1;
        total += size;
    }
    return total;
}

double TimeOurs(const QString& archive, const QString& out)
{
    const Clock::time_point start = Clock::now();
    if (!TUtils::ZipUnpack(archive, out, ExtrOverWrite)) {
        std::fprintf(stderr, "ZipUnpack failed: %s\n", qPrintable(TUtils::ZipLastError()));
        return -1;
    }
    return Seconds(start);
}

double TimeUnzip(const QString& archive, const QString& out)
{
    const Clock::time_point start = Clock::now();
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive,
                                      QStringLiteral("-d"), out});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "unzip failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        std::fprintf(stderr, "unzip is not installed (package unzip)\n");
        return 1;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString archive = dir.filePath(QStringLiteral("bench.zip"));

    Clock::time_point start = Clock::now();
    const qint64 total = MakeTree(src);
    if (total < 0)
        return 1;
    std::printf("source: %d files, %.1f MB, made in %.2f s\n", FileCount, total / 1e6, Seconds(start));

    start = Clock::now();
    const zip::TZipResult made = zip::Create(archive, {src});
    if (!made.Ok) {
        std::fprintf(stderr, "Create failed: %s\n", qPrintable(made.Error));
        return 1;
    }
    std::printf("archive: %.1f MB, written by zip::Create in %.2f s\n",
                QFileInfo(archive).size() / 1e6, Seconds(start));
    QDir(src).removeRecursively();

    std::vector<double> ours, theirs;
    for (int round = 0; round < Rounds; ++round) {
        const QString outOurs = dir.filePath(QStringLiteral("ours"));
        const QString outTheirs = dir.filePath(QStringLiteral("unzip"));
        QDir(outOurs).removeRecursively();
        QDir(outTheirs).removeRecursively();
        // Flushed writes of the previous round must not land on the next timing.
        QProcess::execute(QStringLiteral("sync"), {});
        double a, b;
        if (round % 2 == 0) {
            a = TimeOurs(archive, outOurs);
            b = TimeUnzip(archive, outTheirs);
        } else {
            b = TimeUnzip(archive, outTheirs);
            a = TimeOurs(archive, outOurs);
        }
        if (a < 0 || b < 0)
            return 1;
        std::printf("round %d: ZipUnpack %.2f s, unzip %.2f s\n", round + 1, a, b);
        ours.push_back(a);
        theirs.push_back(b);
    }
    // Speed is worth nothing unless both wrote the same tree.
    const int same = QProcess::execute(QStringLiteral("diff"),
                                       {QStringLiteral("-r"), QStringLiteral("-q"),
                                        dir.filePath(QStringLiteral("ours")),
                                        dir.filePath(QStringLiteral("unzip"))});
    std::printf("trees of both are %s\n", same == 0 ? "the same" : "DIFFERENT");
    const double a = Median(ours), b = Median(theirs);
    std::printf("median of %d: ZipUnpack %.2f s (%.0f MB/s), unzip -q -o %.2f s (%.0f MB/s), "
                "ZipUnpack/unzip = %.2f\n",
                Rounds, a, total / 1e6 / a, b, total / 1e6 / b, a / b);
    return 0;
}
