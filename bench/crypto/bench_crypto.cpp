// Throughput of the password AES cipher and of container save and open, against the openssl
// command line enciphering and deciphering the same data in the same run. Run by hand on a
// Release build:
//   bench_crypto [MiB]   (256 by default); writes into a temp folder.
// Save is set against `openssl enc -aes-128-cbc`, open against `openssl enc -d -aes-128-cbc`,
// each from a file to a file: the two run in turns, and the ratio is the median of the turns'.
#include "platform/crypto/digest.h"
#include "vtlib/core/crypto/cryptostream.h"
#include "vtlib/core/crypto/cryptoutils.h"
#include "vtlib/core/crypto/keyprovider.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <algorithm>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

// The best of three runs, in seconds.
double Best(const std::function<void()>& run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Seconds(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs ours and theirs in turns, five times each; returns the median of theirs / ours (above 1:
// ours is faster) and gives each one's median time.
double Paired(const std::function<void()>& ours, const std::function<void()>& theirs, double& oursSeconds,
              double& theirsSeconds)
{
    std::vector<double> o, t, ratio;
    for (int i = 0; i < 5; ++i) {
        if (i % 2 == 0) {
            o.push_back(Seconds(ours));
            t.push_back(Seconds(theirs));
        } else {
            t.push_back(Seconds(theirs));
            o.push_back(Seconds(ours));
        }
        ratio.push_back(t.back() / o.back());
    }
    oursSeconds = Median(o);
    theirsSeconds = Median(t);
    return Median(ratio);
}

bool RunOpenssl(const QStringList& args)
{
    QProcess p;
    p.start("openssl", args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void Report(const char* what, double mib, double seconds)
{
    std::printf("%-46s %8.1f MiB/s  (%.3f s)\n", what, mib / seconds, seconds);
}

QByteArray Utf16Le(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 256;
    const qsizetype size = qsizetype(mib) * 1024 * 1024;
    QTemporaryDir dir;
    BuildBuiltInKeys();

    // Printable text, so the container's content is the same bytes as UTF-8.
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(32 + (i * 7 + i / 4096) % 95);
    const QString password = QStringLiteral("bench password");
    std::printf("%d MiB of data\n", mib);

    QByteArray cipher;
    Report("password AES encipher (EncryptBytesAes)", mib, Best([&] { cipher = EncryptBytesAes(data, password); }));
    QByteArray plain;
    Report("password AES decipher (DecryptBytesAes)", mib, Best([&] { plain = DecryptBytesAes(cipher, password); }));
    if (plain != data)
        std::printf("!! the round trip lost data\n");

    // The same work by the command line, from a file to a file.
    const QString in = dir.filePath("plain.bin"), out = dir.filePath("openssl.bin");
    {
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
    const QByteArray key = crypto::Sha256(Utf16Le(password)).left(16).toHex();
    const QStringList encArgs = {"enc", "-aes-128-cbc", "-K", QString::fromLatin1(key), "-iv",
                                 QString(32, QChar(u'0')), "-in", in, "-out", out};
    const QString deciphered = dir.filePath("openssl.plain");
    const QStringList decArgs = {"enc", "-d", "-aes-128-cbc", "-K", QString::fromLatin1(key), "-iv",
                                 QString(32, QChar(u'0')), "-in", out, "-out", deciphered};
    RunOpenssl(encArgs);
    bool sameBytes = false;
    {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        sameBytes = f.readAll() == cipher;
    }
    std::printf("%-46s %s\n", "openssl output equals ours", sameBytes ? "yes" : "NO");
    RunOpenssl(decArgs);
    {
        QFile f(deciphered);
        f.open(QIODevice::ReadOnly);
        std::printf("%-46s %s\n", "openssl enc -d gives the data back", f.readAll() == data ? "yes" : "NO");
    }

    const QString content = QString::fromLatin1(data);
    const QString file = dir.filePath("bench.vtk");
    for (auto algo : {TCryptoStream::caAES128, TCryptoStream::caVigenere}) {
        const char* name = algo == TCryptoStream::caAES128 ? "AES" : "Vigenere";
        char label[80];
        const auto save = [&] { TCryptoStream::SaveToFile(file, content, "bench key", algo, "{\"n\":1}"); };
        QString back;
        const auto open = [&] { back = TCryptoStream::LoadFromFile(file, "bench key"); };
        if (algo == TCryptoStream::caAES128) {
            double ours = 0, theirs = 0;
            const double saveRatio = Paired(save, [&] { RunOpenssl(encArgs); }, ours, theirs);
            std::snprintf(label, sizeof label, "container save, %s (SaveToFile)", name);
            Report(label, mib, ours);
            Report("openssl enc -aes-128-cbc (file to file)", mib, theirs);
            std::printf("%-46s x%.2f\n", "container save, AES, against openssl enc", saveRatio);
            const double openRatio = Paired(open, [&] { RunOpenssl(decArgs); }, ours, theirs);
            std::snprintf(label, sizeof label, "container open, %s (LoadFromFile)", name);
            Report(label, mib, ours);
            Report("openssl enc -d -aes-128-cbc (file to file)", mib, theirs);
            std::printf("%-46s x%.2f\n", "container open, AES, against openssl enc -d", openRatio);
        } else {
            std::snprintf(label, sizeof label, "container save, %s (SaveToFile)", name);
            Report(label, mib, Best(save));
            std::snprintf(label, sizeof label, "container open, %s (LoadFromFile)", name);
            Report(label, mib, Best(open));
        }
        if (back != content)
            std::printf("!! the container lost data\n");
    }
    return 0;
}
