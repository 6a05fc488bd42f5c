// Throughput of the password AES cipher and of container save and open, against the openssl
// command line enciphering the same data in the same run. Run by hand on a Release build:
//   bench_crypto [MiB]   (64 by default); writes into a temp folder.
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
    const int mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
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
    bool sameBytes = false;
    double opensslSeconds = 0;
    Report("openssl enc -aes-128-cbc (file to file)", mib, opensslSeconds = Best([&] {
               QProcess p;
               p.start("openssl", {"enc", "-aes-128-cbc", "-K", QString::fromLatin1(key), "-iv",
                                   QString(32, QChar(u'0')), "-in", in, "-out", out});
               p.waitForFinished(-1);
           }));
    {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        sameBytes = f.readAll() == cipher;
    }
    std::printf("%-46s %s\n", "openssl output equals ours", sameBytes ? "yes" : "NO");

    const QString content = QString::fromLatin1(data);
    const QString file = dir.filePath("bench.vtk");
    for (auto algo : {TCryptoStream::caAES128, TCryptoStream::caVigenere}) {
        const char* name = algo == TCryptoStream::caAES128 ? "AES" : "Vigenere";
        char label[64];
        std::snprintf(label, sizeof label, "container save, %s (SaveToFile)", name);
        const double saveSeconds =
            Best([&] { TCryptoStream::SaveToFile(file, content, "bench key", algo, "{\"n\":1}"); });
        Report(label, mib, saveSeconds);
        if (algo == TCryptoStream::caAES128)
            std::printf("%-46s x%.2f\n", "container save, AES, against openssl enc", opensslSeconds / saveSeconds);
        QString back;
        std::snprintf(label, sizeof label, "container open, %s (LoadFromFile)", name);
        Report(label, mib, Best([&] { back = TCryptoStream::LoadFromFile(file, "bench key"); }));
        if (back != content)
            std::printf("!! the container lost data\n");
    }
    return 0;
}
