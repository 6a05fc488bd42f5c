// Rows per second fetched into the framework's query, against a bare QSqlQuery loop over the same
// rows (on SQLite through the connection's own Qt connection, on embedded Firebird through a Qt
// QIBASE connection of its own to the same file), and the memory the open query holds. Run by
// hand on a Release build:
//   bench_fetch [rows] [table rows]   (100,000 and 1,000,000 by default; median of 10 rounds)
// The table has an integer key, two texts, a NUMERIC(15,2) and a date: the shape of the
// framework's list queries. The speed is measured on its first rows (ID <= rows): "open" is
// TVtAdQuery::Open, which fetches every row into the data set; "walk" then reads every field of
// every record through the data set's fields. Each round runs the bare loop and the open, the one
// first in every other round (whichever runs second meets caches the first has warmed), and the
// ratio is the median of the rounds' ratios, so that a change in the machine's load between rounds
// weighs little. The ratios of the rounds that ran the bare loop first and of those that ran the
// open first are printed too: far apart, they say the order still matters.
//
// Memory: the heap the query holds after opening the first rows and the whole table (glibc's
// count of bytes in use, before and after), per row, against the values' own sizes: 4 bytes for
// the INTEGER and the DATE, 8 for the NUMERIC(15,2), 2 per UTF-16 unit of a text (the form a
// QString keeps). The target is at most 1.3x the own sizes over the whole table.
#include "bench/support/timing.h"
#include "tests/support/firebirddb.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>


#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vt;
using namespace vt::bench;

namespace {

constexpr int Rounds = 10;
constexpr double MemoryTarget = 1.3;
// The first rows of the table.
QString Select(int rows)
{
    return QStringLiteral("SELECT ID, NAME, CODE, AMOUNT, DAY_ON FROM ITEMS WHERE ID <= %1").arg(rows);
}

QString Name(int i)
{
    return QStringLiteral("Ürün adı %1 – Çağ").arg(i);
}

QString Code(int i)
{
    return QStringLiteral("K%1").arg(i % 997, 5, 10, QLatin1Char('0'));
}

// The own size of the values of rows 1..n.
double OwnBytes(int n)
{
    double bytes = 0;
    for (int i = 1; i <= n; ++i)
        bytes += 4 + 2.0 * Name(i).size() + 2.0 * Code(i).size() + 8 + 4;
    return bytes;
}

void Fill(TVtAdConnection& c, const QSqlDatabase& bareDb, int rows, const QString& createSql)
{
    c.ExecSQL(createSql);
    QSqlDatabase db = bareDb;
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO ITEMS (ID, NAME, CODE, AMOUNT, DAY_ON) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 1; i <= rows; ++i) {
        q.addBindValue(i);
        q.addBindValue(Name(i));
        q.addBindValue(Code(i));
        q.addBindValue(i * 1.25);
        q.addBindValue(QDate(2026, 1, 1).addDays(i % 365));
        if (!q.exec()) {
            std::fprintf(stderr, "fill: %s\n", qPrintable(q.lastError().text()));
            break;
        }
    }
    q.finish();
    db.commit();
}

void MeasureSpeed(const char* name, TVtAdConnection& c, const QSqlDatabase& bareDb, int rows)
{
    std::vector<double> bare, open, walk, ratio, bareFirst, openFirst;
    qint64 sink = 0;
    const auto runBare = [&] {
        return Seconds([&] {
            QSqlQuery q(bareDb);
            q.setForwardOnly(true);
            q.exec(Select(rows));
            while (q.next()) {
                for (int i = 0; i < 5; ++i)
                    sink += q.value(i).isNull() ? 0 : 1;
            }
        });
    };
    for (int round = 0; round < Rounds; ++round) {
        TVtAdQuery query;
        query.SetConnection(&c);
        query.SQL().SetText(Select(rows));
        const bool bareFirstThisRound = round % 2 == 0;
        double b = 0, o = 0;
        if (bareFirstThisRound)
            b = runBare();
        o = Seconds([&] { query.Open(); });
        if (!bareFirstThisRound) {
            // The open query's records are let go first, so that the bare loop meets the heap
            // as it does in the other order.
            query.Close();
            b = runBare();
        }
        bare.push_back(b);
        open.push_back(o);
        ratio.push_back(b / o);
        (bareFirstThisRound ? bareFirst : openFirst).push_back(b / o);
        if (!query.Active())
            query.Open();
        if (query.RecordCount() != rows)
            std::fprintf(stderr, "%s: %d rows instead of %d\n", name, query.RecordCount(), rows);
        walk.push_back(Seconds([&] {
            for (query.First(); !query.Eof(); query.Next()) {
                sink += query.Fields()[0]->AsInteger();
                sink += query.Fields()[1]->AsString().size();
                sink += query.Fields()[2]->AsString().size();
                sink += qint64(query.Fields()[3]->AsFloat());
                sink += qint64(query.Fields()[4]->AsDateTime());
            }
        }));
    }
    const double b = Median(bare), o = Median(open), w = Median(walk);
    std::printf("%-9s bare QSqlQuery %9.0f rows/s | open %9.0f rows/s (x%.2f of bare; bare first x%.2f, open "
                "first x%.2f) | walk %9.0f rows/s\n",
                name, rows / b, rows / o, Median(ratio), Median(bareFirst), Median(openFirst), rows / w);
    if (sink == 0)
        std::printf("(nothing read)\n");
}

void MeasureMemory(const char* name, TVtAdConnection& c, int rows, int tableRows)
{
    for (const int n : {rows, tableRows}) {
        TVtAdQuery query;
        query.SetConnection(&c);
        query.SQL().SetText(Select(n));
        // A first open warms the engine's caches, which stay whether the query is open or not.
        query.Open();
        query.Close();
        const qint64 before = HeapInUse();
        query.Open();
        const double held = double(HeapInUse() - before);
        const double own = OwnBytes(n);
        std::printf("%-9s memory: %7d rows hold %7.1f MiB, %6.1f bytes/row; values' own %6.1f bytes/row (x%.2f)",
                    name, n, held / (1024 * 1024), held / n, own / n, held / own);
        std::printf("; at most x%.1f: %s", MemoryTarget, held <= MemoryTarget * own ? "yes" : "NO");
        std::printf("\n");
    }
}

}  // namespace

int Run(int argc, char** argv);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
}

int Run(int argc, char** argv)
{
    const int tableRows = argc > 2 ? std::max(1, atoi(argv[2])) : 1000000;
    const int rows = std::min(tableRows, argc > 1 ? std::max(1, atoi(argv[1])) : 100000);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("%d of %d rows, median of %d rounds\n", rows, tableRows, Rounds);

    const QString table = QStringLiteral(
        "CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60), CODE VARCHAR(10), "
        "AMOUNT NUMERIC(15,2), DAY_ON DATE)");
    {
        TVtAdConnection c;
        c.Params().Add(QStringLiteral("DriverID=SQLite"));
        c.Params().Add(QStringLiteral("Database=") + dir.filePath(QStringLiteral("bench.db")));
        c.Open();
        const QSqlDatabase bare = QSqlDatabase::database(c.QtConnectionName());
        Fill(c, bare, tableRows, table);
        MeasureSpeed("SQLite", c, bare, rows);
        MeasureMemory("SQLite", c, rows, tableRows);
    }
    {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        const QString error = vt::test::CreateFirebirdDatabase(path);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "Firebird: %s\n", qPrintable(error));
            return 1;
        }
        TVtAdConnection c;
        c.Params().Add(QStringLiteral("DriverID=IB"));
        c.Params().Add(QStringLiteral("Database=") + path);
        c.Params().Add(QStringLiteral("User_Name=") + QLatin1String(vt::test::kFirebirdUser));
        c.Params().Add(QStringLiteral("Password=") + QLatin1String(vt::test::kFirebirdPassword));
        c.Open();
        {
            QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bench.bare"));
            bare.setDatabaseName(path);
            bare.setUserName(QLatin1String(vt::test::kFirebirdUser));
            bare.setPassword(QLatin1String(vt::test::kFirebirdPassword));
            if (!bare.open()) {
                std::fprintf(stderr, "Firebird: %s\n", qPrintable(bare.lastError().text()));
                return 1;
            }
            Fill(c, bare, tableRows, table);
            MeasureSpeed("Firebird", c, bare, rows);
            MeasureMemory("Firebird", c, rows, tableRows);
            bare.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench.bare"));
    }
    return 0;
}
