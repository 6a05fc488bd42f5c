// Statements translated per second over the corpus of the framework's statements, for Firebird
// and for SQL Server. Run by hand on a Release build:
//   bench_translate [corpus file]            figures, median of 5 rounds per target
//   bench_translate --dump <driver> [file]   each statement and what a query sends for it
#include "vtlib/core/data/sqldialect.h"

#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 5;

struct Entry {
    QString name;
    QString sql;
};

// Entries start with a line "-- @@ <name>" and run to the next one.
QList<Entry> LoadCorpus(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Entry> entries;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String("-- @@ ")))
            entries.append({line.mid(6).trimmed(), QString()});
        else if (!entries.isEmpty())
            entries.last().sql += line + u'\n';
    }
    for (Entry& e : entries)
        e.sql = e.sql.trimmed();
    return entries;
}

struct Target {
    const char* name;
    QString driver;
    int major;
    TSqlDialectOptions options;
};

}  // namespace

int main(int argc, char** argv)
{
    QString dumpDriver;
    QString file = QStringLiteral(VT_SQL_CORPUS);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc)
            dumpDriver = QString::fromLocal8Bit(argv[++i]);
        else
            file = QString::fromLocal8Bit(argv[i]);
    }
    const QList<Entry> corpus = LoadCorpus(file);
    if (corpus.isEmpty()) {
        std::fprintf(stderr, "no statements in %s\n", qPrintable(file));
        return 1;
    }
    if (!dumpDriver.isEmpty()) {
        for (const Entry& e : corpus)
            std::printf("-- @@ %s\n%s\n-- =>\n%s\n\n", qPrintable(e.name), qPrintable(e.sql),
                        qPrintable(TranslateQuerySql(e.sql, dumpDriver, 15)));
        return 0;
    }

    qint64 chars = 0;
    for (const Entry& e : corpus)
        chars += e.sql.size();
    const Target targets[] = {
        {"Firebird (IB)", QStringLiteral("IB"), 0, {}},
        {"SQL Server (MSSQL)", QStringLiteral("MSSQL"), 10, {}},
        {"SQL Server 2019, Unicode literals and sequences", QStringLiteral("MSSQL"), 15, {true, true, true}},
    };
    std::printf("%lld statements, %lld characters\n", static_cast<long long>(corpus.size()),
                static_cast<long long>(chars));
    for (const Target& t : targets) {
        // Enough passes over the corpus for a round of some 200 ms on a typical machine.
        int passes = 1;
        qint64 sink = 0;
        for (;;) {
            const auto start = Clock::now();
            for (int p = 0; p < passes; ++p)
                for (const Entry& e : corpus)
                    sink += TranslateSqlDialect(e.sql, t.driver, t.major, t.options).size();
            if (std::chrono::duration<double>(Clock::now() - start).count() > 0.2 || passes > (1 << 20))
                break;
            passes *= 2;
        }
        std::vector<double> rates;
        for (int round = 0; round < Rounds; ++round) {
            const auto start = Clock::now();
            for (int p = 0; p < passes; ++p)
                for (const Entry& e : corpus)
                    sink += TranslateSqlDialect(e.sql, t.driver, t.major, t.options).size();
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            rates.push_back(double(passes) * corpus.size() / s);
        }
        std::sort(rates.begin(), rates.end());
        const double median = rates[rates.size() / 2];
        std::printf("%-48s %10.0f statements/s  %6.1f M characters/s  (min %.0f, max %.0f)\n", t.name,
                    median, median * chars / corpus.size() / 1e6, rates.front(), rates.back());
        if (sink == 0)
            std::printf("(nothing translated)\n");
    }
    return 0;
}
