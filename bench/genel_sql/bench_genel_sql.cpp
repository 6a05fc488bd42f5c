// One-value statements per second through TVtGenelCmp::SQLCalistir1, against a bare QSqlQuery
// exec-and-read of the same statements (on SQLite on the same connection, on embedded Firebird
// on a Qt QIBASE connection of its own to the same file), on SQLite and on embedded Firebird.
// Run by hand on a Release build:
//   bench_genel_sql [statements [sqlite|firebird]]   (2,000 per round by default, both engines;
//                                                    median of 9 rounds each)
// Each statement reads one row of a 1,000-row table by its key, a new text each time, as the
// framework's look-ups do. SQLCalistir1 also commits after each statement (retaining: a commit
// and a new transaction), while the bare loop runs each statement in the driver's own
// transaction. A round runs the two in turns of 100 statements, each first in every other turn,
// so that both meet the same load of the machine; the figure of each round is the ratio of its two times, and the ratio printed
// is the median of the rounds' ratios. Firebird runs twice: with forced writes, as databases are
// made, where every commit waits for the disk, and without, where the figures show the work of
// the two paths.
#include "tests/support/firebirddb.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 9;
constexpr int Turn = 100;
constexpr int TableRows = 1000;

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

QString Statement(int i)
{
    return QStringLiteral("SELECT NAME FROM ITEMS WHERE ID = %1").arg(i % TableRows + 1);
}

void Fill(db::TADConnection& c)
{
    c.ExecSQL(QStringLiteral("CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60))"));
    c.StartTransaction();
    for (int i = 1; i <= TableRows; ++i)
        c.ExecSQL(QStringLiteral("INSERT INTO ITEMS (ID, NAME) VALUES (%1, 'Ürün %1')").arg(i));
    c.Commit();
}

// Switches the database's forced writes off (a setting kept in the file).
bool ForcedWritesOff(const QString& path)
{
    const QByteArray user(vt::test::kFirebirdUser);
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(0));
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    const QByteArray file = path.toUtf8();
    if (isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData()))
        return false;
    isc_detach_database(status, &db);
    return true;
}

void Measure(const char* name, TVtGenelCmp& genel, TVtAdConnection& c, const QString& bareName, int statements)
{
    std::vector<double> bare, helper, ratio;
    qint64 sink = 0;
    for (int round = 0; round < Rounds; ++round) {
        double b = 0, h = 0;
        for (int from = 0; from < statements; from += Turn) {
            const int to = std::min(statements, from + Turn);
            const auto runBare = [&] {
                return Seconds([&] {
                    QSqlQuery q(QSqlDatabase::database(bareName, false));
                    q.setForwardOnly(true);
                    for (int i = from; i < to; ++i) {
                        q.exec(Statement(i));
                        if (q.next())
                            sink += q.value(0).toString().size();
                        q.finish();
                    }
                });
            };
            const auto runHelper = [&] {
                return Seconds([&] {
                    for (int i = from; i < to; ++i)
                        sink += genel.SQLCalistir1(&c, Statement(i), QString(), true, false).ToString().size();
                });
            };
            // Each goes first in every other turn. The bare loop runs in the driver's own
            // transactions, as it would without the helper: the helper's is ended after it.
            if ((from / Turn + round) % 2 == 0) {
                b += runBare();
                h += runHelper();
                c.Commit();
            } else {
                h += runHelper();
                c.Commit();
                b += runBare();
            }
        }
        bare.push_back(b);
        helper.push_back(h);
        ratio.push_back(b / h);
    }
    std::printf("%-31s bare QSqlQuery %8.0f statements/s | SQLCalistir1 %8.0f statements/s (%.0f%% of bare)\n", name,
                statements / Median(bare), statements / Median(helper), 100 * Median(ratio));
    if (sink == 0)
        std::printf("(nothing read)\n");
}

int Run(int argc, char** argv)
{
    const int statements = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLower() : QString();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("%d statements per round, median of %d rounds\n", statements, Rounds);
    TVtGenelCmp genel;
    if (only.isEmpty() || only == QLatin1String("sqlite")) {
        TVtAdConnection c;
        c.Params().Add(QStringLiteral("DriverID=SQLite"));
        c.Params().Add(QStringLiteral("Database=") + dir.filePath(QStringLiteral("bench.db")));
        c.Open();
        Fill(c);
        Measure("SQLite", genel, c, c.QtConnectionName(), statements);
    }
    if (only.isEmpty() || only == QLatin1String("firebird")) {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        const QString error = vt::test::CreateFirebirdDatabase(path);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "Firebird: %s\n", qPrintable(error));
            return 1;
        }
        for (const char* name : {"Firebird", "Firebird without forced writes"}) {
            if (name[8] && !ForcedWritesOff(path)) {
                std::fprintf(stderr, "Firebird: forced writes stay on\n");
                return 1;
            }
            TVtAdConnection c;
            c.Params().Add(QStringLiteral("DriverID=IB"));
            c.Params().Add(QStringLiteral("Database=") + path);
            c.Params().Add(QStringLiteral("User_Name=") + QLatin1String(vt::test::kFirebirdUser));
            c.Params().Add(QStringLiteral("Password=") + QLatin1String(vt::test::kFirebirdPassword));
            c.Open();
            if (!name[8])
                Fill(c);
            const QString bareName = QStringLiteral("bench.bare");
            {
                QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), bareName);
                bare.setDatabaseName(path);
                bare.setUserName(QLatin1String(vt::test::kFirebirdUser));
                bare.setPassword(QLatin1String(vt::test::kFirebirdPassword));
                if (!bare.open()) {
                    std::fprintf(stderr, "Firebird: cannot open the bare connection\n");
                    return 1;
                }
                Measure(name, genel, c, bareName, statements);
                bare.close();
            }
            QSqlDatabase::removeDatabase(bareName);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
}
