// Rows per second fetched into the framework's query, against a bare QSqlQuery loop over the same
// table, on SQLite and on embedded Firebird. Run by hand on a Release build:
//   bench_fetch [rows]        (100,000 rows by default; median of 5 rounds each)
// The table has an integer key, two texts, a NUMERIC(15,2) and a date: the shape of the
// framework's list queries. "open" is TVtAdQuery::Open, which fetches every row into the data
// set; "walk" then reads every field of every record through the data set's fields.
#include "tests/support/firebirddb.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 5;
const QString Select = QStringLiteral("SELECT ID, NAME, CODE, AMOUNT, DAY_ON FROM ITEMS");

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Seconds(const std::function<void()>& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Fill(db::TADConnection& c, int rows, const QString& createSql)
{
    c.ExecSQL(createSql);
    c.StartTransaction();
    for (int i = 1; i <= rows; ++i) {
        c.ExecSQL(QStringLiteral("INSERT INTO ITEMS (ID, NAME, CODE, AMOUNT, DAY_ON) VALUES (:I, :N, :C, :A, :D)"),
                  {db::TDbParamValue{QStringLiteral("I"), db::ftInteger, db::ptInput, i, false},
                   db::TDbParamValue{QStringLiteral("N"), db::ftString, db::ptInput,
                                     QStringLiteral("Ürün adı %1 – Çağ").arg(i), false},
                   db::TDbParamValue{QStringLiteral("C"), db::ftString, db::ptInput,
                                     QStringLiteral("K%1").arg(i % 997, 5, 10, QLatin1Char('0')), false},
                   db::TDbParamValue{QStringLiteral("A"), db::ftFloat, db::ptInput, i * 1.25, false},
                   db::TDbParamValue{QStringLiteral("D"), db::ftDate, db::ptInput,
                                     QDate(2026, 1, 1).addDays(i % 365), false}});
    }
    c.Commit();
}

void Measure(const char* name, TVtAdConnection& c, const QString& qtName, int rows)
{
    std::vector<double> bare, open, walk;
    qint64 sink = 0;
    for (int round = 0; round < Rounds; ++round) {
        bare.push_back(Seconds([&] {
            QSqlQuery q(QSqlDatabase::database(qtName));
            q.setForwardOnly(true);
            q.exec(Select);
            while (q.next()) {
                for (int i = 0; i < 5; ++i)
                    sink += q.value(i).isNull() ? 0 : 1;
            }
        }));
        TVtAdQuery query;
        query.SetConnection(&c);
        query.SQL().SetText(Select);
        open.push_back(Seconds([&] { query.Open(); }));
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
    std::printf("%-10s bare QSqlQuery %9.0f rows/s | open %9.0f rows/s (x%.2f of bare) | walk %9.0f rows/s\n",
                name, rows / b, rows / o, b / o, rows / w);
    if (sink == 0)
        std::printf("(nothing read)\n");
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
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("%d rows, median of %d rounds\n", rows, Rounds);

    const QString table = QStringLiteral(
        "CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60), CODE VARCHAR(10), "
        "AMOUNT NUMERIC(15,2), DAY_ON DATE)");
    {
        TVtAdConnection c;
        c.Params().Add(QStringLiteral("DriverID=SQLite"));
        c.Params().Add(QStringLiteral("Database=") + dir.filePath(QStringLiteral("bench.db")));
        c.Open();
        Fill(c, rows, table);
        Measure("SQLite", c, c.QtConnectionName(), rows);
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
        Fill(c, rows, table);
        Measure("Firebird", c, c.QtConnectionName(), rows);
    }
    return 0;
}
