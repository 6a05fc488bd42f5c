// Language table look-ups per second on a generated file of some 20,000 entries: keys near the
// start, keys near the end, and keys the file lacks, case-sensitive and case-blind, each against
// a QHash built from the same file. Run by hand on a Release build:
//   bench_langsearch [entries]
#include "vtlib/genel/filesearch.h"

#include "platform/rtl/sysutils.h"

#include <QFile>
#include <QHash>
#include <QStringList>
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
constexpr int KeysPerGroup = 100;

// An entry as the form translation writes them: a Turkish text, "=", its English text.
QString Key(int i)
{
    return QStringLiteral("Kayıt %1 için açıklama alanı ^Mikinci satır").arg(i, 5, 10, QChar(u'0'));
}

QString Value(int i)
{
    return QStringLiteral("Description field of record %1 ^Msecond line").arg(i, 5, 10, QChar(u'0'));
}

// The reference: the file's entries in a hash, the first of equal keys kept, the header skipped;
// case-blind keys folded as the table folds them.
QHash<QString, QString> BuildHash(const QString& text, bool caseBlind)
{
    QHash<QString, QString> hash;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = caseBlind ? LowerCase(lines[i].left(eq)) : lines[i].left(eq);
        if (!hash.contains(key))
            hash.insert(key, lines[i].mid(eq + 1));
    }
    return hash;
}

template <typename LookUp>
double LookUpsPerSecond(const QStringList& keys, LookUp lookUp, qint64& sink)
{
    // Enough passes for a round of some 200 ms.
    int passes = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int p = 0; p < passes; ++p)
            for (const QString& key : keys)
                sink += lookUp(key).size();
        if (std::chrono::duration<double>(Clock::now() - start).count() > 0.2 || passes > (1 << 24))
            break;
        passes *= 2;
    }
    std::vector<double> rates;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = Clock::now();
        for (int p = 0; p < passes; ++p)
            for (const QString& key : keys)
                sink += lookUp(key).size();
        rates.push_back(double(passes) * keys.size() / std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int entries = argc > 1 ? std::max(std::atoi(argv[1]), 2 * KeysPerGroup) : 20000;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    QString text = QStringLiteral("Tamrix dil dosyası: English\r\n");
    for (int i = 0; i < entries; ++i)
        text += Key(i) + u'=' + Value(i) + QStringLiteral("\r\n");
    const QString fileName = dir.filePath(QStringLiteral("english.lng"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        return 1;
    }
    file.close();

    TFileSearch table;
    table.SetFilename(fileName);

    QStringList nearStart, nearEnd, misses;
    for (int i = 0; i < KeysPerGroup; ++i) {
        nearStart << Key(i);
        nearEnd << Key(entries - 1 - i);
        misses << Key(entries + i);
    }
    struct Group {
        const char* name;
        const QStringList* keys;
    };
    const Group groups[] = {{"hits near the start", &nearStart},
                            {"hits near the end", &nearEnd},
                            {"misses", &misses}};

    std::printf("%d entries, %lld characters; median of %d rounds\n", entries,
                static_cast<long long>(text.size()), Rounds);
    std::printf("%-14s %-20s %16s %16s %10s\n", "mode", "keys", "table look-ups/s", "QHash look-ups/s",
                "ratio");
    qint64 sink = 0;
    for (const bool caseBlind : {false, true}) {
        table.SetCaseSensitive(!caseBlind);
        const QHash<QString, QString> hash = BuildHash(text, caseBlind);
        for (const Group& g : groups) {
            // A case-blind table look-up is made with the keys in capitals, so the folding works.
            QStringList keys = *g.keys;
            if (caseBlind)
                for (QString& key : keys)
                    key = UpperCase(key);
            for (const QString& key : keys)
                if (table.Find(key, true) != hash.value(caseBlind ? LowerCase(key) : key, key)) {
                    std::fprintf(stderr, "table and hash differ on %s\n", qPrintable(key));
                    return 1;
                }
            const double tableRate =
                LookUpsPerSecond(keys, [&](const QString& key) { return table.Find(key, true); }, sink);
            const double hashRate = LookUpsPerSecond(
                keys,
                [&](const QString& key) {
                    const QString folded = caseBlind ? LowerCase(key) : key;
                    return hash.value(folded, key);
                },
                sink);
            std::printf("%-14s %-20s %16.0f %16.0f %9.0fx\n", caseBlind ? "case-blind" : "case-sensitive",
                        g.name, tableRate, hashRate, hashRate / tableRate);
        }
    }
    if (sink == 0)
        std::printf("(nothing looked up)\n");
    return 0;
}
