// Firebird statements side by side, in one process and on one embedded database file: a bare loop on
// the client library (each statement prepared once, rows fetched into plain structs), Qt's QIBASE
// with its QSqlQuery kept prepared, and the data-access layer (TADQuery, TIBQuery, the helper
// component's SQLCalistir1, TADConnection, TIBDatabase with a TIBTransaction). Run by hand on a
// Release build:
//   bench_firebird [statements [rounds [work]]]   (20,000 and 7 by default; work one of open,
//                                                 insert, lookup, returning, connect: that one)
//
// The works:
// - open: 100,000 rows of INTEGER, VARCHAR(60) with Turkish letters, CHAR(10), NUMERIC(15,2),
//   NUMERIC(18,4), DATE and TIMESTAMP, fetched whole (a data set's Open; the bare loop keeps each
//   row in a struct, QIBASE's loop reads every value);
// - insert: single-row INSERTs of six parameters through a statement prepared once, in one
//   transaction (SQLCalistir1, and the bare loop per call, prepare each and commit after it);
// - lookup: a row by its primary key, opened, read (three fields) and closed;
// - returning: INSERT ... RETURNING of the new key, read back;
// - connect: attach and detach (TIBDatabase with a transaction started and committed).
// Each round runs every contestant once on the same work, the first one changing from round to
// round, and each ratio is the median of the rounds' ratios (a change in the machine's load
// between rounds weighs little); the times are the medians of the rounds. The file has forced
// writes off, so that a commit costs the engine's work and not the disk's. The load average of
// the machine is printed before and after.
//
// Targets: open at most 1.3x the bare loop; inserts at most 1.3x QIBASE's time; lookups at most
// 2.5x QIBASE's time; RETURNING at most 2.5x QIBASE's time. SQLCalistir1 prepares, runs and frees
// its statement at each call and commits retaining after it, as its temporary query did: its
// yardstick is the bare loop that does the same per call ("bare C per call"), and it takes at
// most 1.3x of it for inserts and lookups. "bare C per call + marker" also looks for the SQL debug
// marker before each statement, as every open of the helper's temporary query must (one system
// call); SQLCalistir1's ratio to it is printed beside. The heap an open data set holds per row is
// printed beside.
#include "bench/sql/barefirebird.h"
#include "bench/sql/benchitems.h"
#include "bench/sql/firebirdrace.h"
#include "bench/support/timing.h"
#include "tests/support/firebirddb.h"

#include "platform/db/adquery.h"
#include "platform/db/connection.h"
#include "platform/db/fields.h"
#include "platform/db/ibquery.h"
#include "platform/db/ibx.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"
#include "vtlib/core/data/sqldebug.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ibase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vt;
using namespace vt::bench;

namespace {

constexpr int ConnectCycles = 100;
const char* const QtName = "bench.qibase";

QString Path;
int Statements = 20000;
int Rounds = 7;
QString Only;
qint64 Sink = 0;

QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

db::TADConnection* NewConnection()
{
    auto* c = new db::TADConnection;
    c->SetDriverName(QStringLiteral("IB"));
    c->Params().SetValues(QStringLiteral("Database"), Path);
    c->Params().SetValues(QStringLiteral("User_Name"), QLatin1String(vt::test::kFirebirdUser));
    c->Params().SetValues(QStringLiteral("Password"), QLatin1String(vt::test::kFirebirdPassword));
    c->SetLoginPrompt(false);
    return c;
}

std::unique_ptr<db::TIBDatabase> NewIbDatabase()
{
    auto db = std::make_unique<db::TIBDatabase>();
    db->SetDatabaseName(Path);
    db->Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
    db->Params().Add(QStringLiteral("password=") + QLatin1String(vt::test::kFirebirdPassword));
    db->Params().Add(QStringLiteral("lc_ctype=UTF8"));
    db->SetLoginPrompt(false);
    return db;
}

// Switches the database's forced writes off (a setting kept in the file).
void ForcedWritesOff()
{
    const QByteArray user(vt::test::kFirebirdUser);
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(0));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    const QByteArray file = Path.toUtf8();
    Check(isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData()), status,
          "forced writes");
    isc_detach_database(status, &db);
}

// The keys of the next inserts: a range of its own for every run.
int NextInsertKey()
{
    static int next = 0;
    const int key = next;
    next += Statements;
    return key;
}

// --- the works ------------------------------------------------------------------------------------

void OpenWork(TBareDb& bare, db::TADConnection& ad, db::TIBDatabase& ib)
{
    db::TIBTransaction tr(&ib);
    // The bare loop's rows go to memory it keeps from round to round: the yardstick pays for no
    // allocation.
    std::vector<TBareRow> rows;
    rows.reserve(size_t(OpenRows));
    const std::vector<TContestant> contestants = {
        {"bare C",
         [&] {
             return Seconds([&] {
                 bare.Start();
                 TBareStatement select(bare, OpenSql);
                 TBareRow row;
                 Point(select.Out(0), &row.Id, &row.Nulls[0]);
                 Point(select.Out(1), &row.Name, &row.Nulls[1]);
                 Point(select.Out(2), &row.Code, &row.Nulls[2]);
                 Point(select.Out(3), &row.Amount, &row.Nulls[3]);
                 Point(select.Out(4), &row.Rate, &row.Nulls[4]);
                 Point(select.Out(5), &row.Day, &row.Nulls[5]);
                 Point(select.Out(6), &row.Stamp, &row.Nulls[6]);
                 rows.clear();
                 select.Execute();
                 while (select.Fetch())
                     rows.push_back(row);
                 select.CloseCursor();
                 bare.Commit();
                 if (rows.size() != size_t(OpenRows))
                     Fail("bare C", QStringLiteral("%1 rows").arg(rows.size()));
                 Sink += qint64(rows.size());
             });
         }},
        {"QIBASE",
         [&] {
             return Seconds([&] {
                 QSqlDatabase db = QSqlDatabase::database(QLatin1String(QtName), false);
                 db.transaction();
                 QSqlQuery q(db);
                 q.setForwardOnly(true);
                 q.exec(QLatin1String(OpenSql));
                 while (q.next()) {
                     for (int i = 0; i < 7; ++i)
                         Sink += q.value(i).isNull() ? 0 : 1;
                 }
                 q.finish();
                 db.commit();
             });
         }},
        {"TADQuery.Open",
         [&] {
             db::TADQuery q;
             q.SetConnection(&ad);
             q.SQL().SetText(QLatin1String(OpenSql));
             const double t = Seconds([&] {
                 ad.StartTransaction();
                 q.Open();
                 ad.Commit();
             });
             if (q.RecordCount() != OpenRows)
                 Fail("TADQuery.Open", QStringLiteral("%1 rows").arg(q.RecordCount()));
             Sink += q.RecordCount();
             return t;
         }},
        {"TIBQuery.Open",
         [&] {
             db::TIBQuery q;
             q.SetDatabase(&ib);
             q.SetTransaction(&tr);
             q.SQL().SetText(QLatin1String(OpenSql));
             const double t = Seconds([&] {
                 tr.StartTransaction();
                 q.Open();
                 tr.Commit();
             });
             if (q.RecordCount() != OpenRows)
                 Fail("TIBQuery.Open", QStringLiteral("%1 rows").arg(q.RecordCount()));
             Sink += q.RecordCount();
             return t;
         }},
    };
    Report("Open of 100,000 rows (INTEGER, VARCHAR(60), CHAR(10), NUMERIC(15,2), NUMERIC(18,4), DATE, TIMESTAMP)",
           Race(contestants, Rounds), contestants, OpenRows, "row",
           {{"TADQuery.Open", {1.3, "bare C"}}, {"TIBQuery.Open", {1.3, "bare C"}}});

    // The heap the open data set holds.
    db::TADQuery q;
    q.SetConnection(&ad);
    q.SQL().SetText(QLatin1String(OpenSql));
    q.Open();
    q.Close();
    const qint64 before = HeapInUse();
    q.Open();
    const double held = double(HeapInUse() - before);
    std::printf("  the open TADQuery holds %.1f MiB, %.1f bytes a row\n", held / (1024 * 1024), held / OpenRows);
}

void InsertWork(TBareDb& bare, db::TADConnection& ad, db::TIBDatabase& ib, TVtGenelCmp& genel)
{
    db::TIBTransaction tr(&ib);
    // What SQLCalistir1 does for each row: prepare, describe, run, free, and a retaining commit;
    // with marker also the program's look for its SQL debug marker, which every open of the
    // helper's temporary query makes.
    const auto insertsPerCall = [&](bool marker) {
        const int base = NextInsertKey();
        return Seconds([&] {
            bare.Start();
            TBareInsert row;
            for (int i = 1; i <= Statements; ++i) {
                if (marker)
                    Sink += SqlDebugOn();
                TBareStatement insert(bare, InsertSql);
                row.PointAt(insert);
                row.Set(base, i);
                insert.Execute();
                bare.CommitRetaining();
            }
            bare.Commit();
        });
    };
    const std::vector<TContestant> contestants = {
        {"bare C",
         [&] {
             const int base = NextInsertKey();
             return Seconds([&] {
                 bare.Start();
                 TBareStatement insert(bare, InsertSql);
                 TBareInsert row;
                 row.PointAt(insert);
                 for (int i = 1; i <= Statements; ++i) {
                     row.Set(base, i);
                     insert.Execute();
                 }
                 bare.Commit();
             });
         }},
        {"bare C per call", [&] { return insertsPerCall(false); }},
        {"bare C per call + marker", [&] { return insertsPerCall(true); }},
        {"QIBASE",
         [&] {
             const int base = NextInsertKey();
             return Seconds([&] {
                 QSqlDatabase db = QSqlDatabase::database(QLatin1String(QtName), false);
                 db.transaction();
                 QSqlQuery q(db);
                 q.prepare(QLatin1String(InsertSql));
                 for (int i = 1; i <= Statements; ++i) {
                     q.bindValue(0, base + i);
                     q.bindValue(1, ItemName(i));
                     q.bindValue(2, ItemCode(i));
                     q.bindValue(3, i * 1.25);
                     q.bindValue(4, ItemDay(i));
                     q.bindValue(5, ItemStamp(i));
                     if (!q.exec())
                         Fail("QIBASE insert", q.lastError().text());
                 }
                 q.finish();
                 db.commit();
             });
         }},
        {"TADQuery.ExecSQL",
         [&] {
             const int base = NextInsertKey();
             return Seconds([&] {
                 db::TADQuery q;
                 q.SetConnection(&ad);
                 q.SQL().SetText(QLatin1String(InsertSqlNamed));
                 ad.StartTransaction();
                 q.Prepare();
                 for (int i = 1; i <= Statements; ++i) {
                     q.ParamByName(QStringLiteral("ID"))->SetAsInteger(base + i);
                     q.ParamByName(QStringLiteral("NAME"))->SetAsString(ItemName(i));
                     q.ParamByName(QStringLiteral("CODE"))->SetAsString(ItemCode(i));
                     q.ParamByName(QStringLiteral("AMOUNT"))->SetAsCurrency(Currency::FromScaled(qint64(i) * 12500));
                     q.ParamByName(QStringLiteral("DAY_ON"))->SetAsDate(ItemDayValue(i));
                     q.ParamByName(QStringLiteral("STAMP"))->SetAsDateTime(ItemStampValue(i));
                     q.ExecSQL();
                 }
                 ad.Commit();
             });
         }},
        {"TIBQuery.ExecSQL",
         [&] {
             const int base = NextInsertKey();
             return Seconds([&] {
                 db::TIBQuery q;
                 q.SetDatabase(&ib);
                 q.SetTransaction(&tr);
                 q.SQL().SetText(QLatin1String(InsertSqlNamed));
                 tr.StartTransaction();
                 q.Prepare();
                 for (int i = 1; i <= Statements; ++i) {
                     q.ParamByName(QStringLiteral("ID"))->SetAsInteger(base + i);
                     q.ParamByName(QStringLiteral("NAME"))->SetAsString(ItemName(i));
                     q.ParamByName(QStringLiteral("CODE"))->SetAsString(ItemCode(i));
                     q.ParamByName(QStringLiteral("AMOUNT"))->SetAsCurrency(Currency::FromScaled(qint64(i) * 12500));
                     q.ParamByName(QStringLiteral("DAY_ON"))->SetAsDate(ItemDayValue(i));
                     q.ParamByName(QStringLiteral("STAMP"))->SetAsDateTime(ItemStampValue(i));
                     q.ExecSQL();
                 }
                 tr.Commit();
             });
         }},
        {"SQLCalistir1",
         [&] {
             const int base = NextInsertKey();
             return Seconds([&] {
                 for (int i = 1; i <= Statements; ++i) {
                     genel.SQLCalistir1(&ad, QLatin1String(InsertSqlNamed),
                                        {Variant(base + i), Variant(ItemName(i)), Variant(ItemCode(i)),
                                         Variant(Currency::FromScaled(qint64(i) * 12500)),
                                         Variant::FromDate(ItemDayValue(i)),
                                         Variant::FromDate(ItemStampValue(i))},
                                        -1, true, true);
                 }
                 ad.Commit();
             });
         }},
    };
    Report("Single-row INSERTs of six parameters, prepared once, in one transaction (SQLCalistir1 commits each)",
           Race(contestants, Rounds), contestants, Statements, "row",
           {{"TADQuery.ExecSQL", {1.3, "QIBASE"}},
            {"TIBQuery.ExecSQL", {1.3, "QIBASE"}},
            {"SQLCalistir1", {1.3, "bare C per call"}},
            {"SQLCalistir1", {0, "bare C per call + marker"}}});
}

void LookupWork(TBareDb& bare, db::TADConnection& ad, db::TIBDatabase& ib, TVtGenelCmp& genel)
{
    db::TIBTransaction tr(&ib);
    // What SQLCalistir1 does for each lookup: prepare, describe, run, read the one value, free,
    // and a retaining commit; with marker also the look for the SQL debug marker (see InsertWork).
    const auto lookupsPerCall = [&](bool marker) {
        return Seconds([&] {
            bare.Start();
            TVarchar name;
            short nameNull = 0;
            ISC_LONG key = 0;
            short keyNull = 0;
            for (int i = 0; i < Statements; ++i) {
                if (marker)
                    Sink += SqlDebugOn();
                TBareStatement select(bare, "SELECT NAME FROM ITEMS WHERE ID = ?");
                Point(select.Out(0), &name, &nameNull);
                Point(select.In(0), &key, &keyNull);
                key = LookupKey(i);
                select.Execute();
                if (select.Fetch())
                    Sink += name.Length;
                select.CloseCursor();
                bare.CommitRetaining();
            }
            bare.Commit();
        });
    };
    const std::vector<TContestant> contestants = {
        {"bare C",
         [&] {
             return Seconds([&] {
                 bare.Start();
                 TBareStatement select(bare, LookupSql);
                 TBareRow row;
                 Point(select.Out(0), &row.Id, &row.Nulls[0]);
                 Point(select.Out(1), &row.Name, &row.Nulls[1]);
                 Point(select.Out(2), &row.Code, &row.Nulls[2]);
                 Point(select.Out(3), &row.Amount, &row.Nulls[3]);
                 ISC_LONG key = 0;
                 short keyNull = 0;
                 Point(select.In(0), &key, &keyNull);
                 for (int i = 0; i < Statements; ++i) {
                     key = LookupKey(i);
                     select.Execute();
                     if (select.Fetch())
                         Sink += row.Id + row.Name.Length + row.Amount;
                     select.CloseCursor();
                 }
                 bare.Commit();
             });
         }},
        {"bare C per call", [&] { return lookupsPerCall(false); }},
        {"bare C per call + marker", [&] { return lookupsPerCall(true); }},
        {"QIBASE",
         [&] {
             return Seconds([&] {
                 QSqlDatabase db = QSqlDatabase::database(QLatin1String(QtName), false);
                 db.transaction();
                 QSqlQuery q(db);
                 q.setForwardOnly(true);
                 q.prepare(QLatin1String(LookupSql));
                 for (int i = 0; i < Statements; ++i) {
                     q.bindValue(0, LookupKey(i));
                     q.exec();
                     if (q.next())
                         Sink += q.value(0).toInt() + q.value(1).toString().size() + q.value(3).toDouble();
                 }
                 q.finish();
                 db.commit();
             });
         }},
        {"TADQuery.Open",
         [&] {
             return Seconds([&] {
                 db::TADQuery q;
                 q.SetConnection(&ad);
                 q.SQL().SetText(QLatin1String(LookupSqlNamed));
                 ad.StartTransaction();
                 q.Prepare();
                 for (int i = 0; i < Statements; ++i) {
                     q.ParamByName(QStringLiteral("ID"))->SetAsInteger(LookupKey(i));
                     q.Open();
                     if (!q.IsEmpty())
                         Sink += q.FieldByName(QStringLiteral("ID"))->AsInteger()
                                 + q.FieldByName(QStringLiteral("NAME"))->AsString().size()
                                 + q.FieldByName(QStringLiteral("AMOUNT"))->AsCurrency().Scaled();
                     q.Close();
                 }
                 ad.Commit();
             });
         }},
        {"TIBQuery.Open",
         [&] {
             return Seconds([&] {
                 db::TIBQuery q;
                 q.SetDatabase(&ib);
                 q.SetTransaction(&tr);
                 q.SQL().SetText(QLatin1String(LookupSqlNamed));
                 tr.StartTransaction();
                 q.Prepare();
                 for (int i = 0; i < Statements; ++i) {
                     q.ParamByName(QStringLiteral("ID"))->SetAsInteger(LookupKey(i));
                     q.Open();
                     if (!q.IsEmpty())
                         Sink += q.FieldByName(QStringLiteral("ID"))->AsInteger()
                                 + q.FieldByName(QStringLiteral("NAME"))->AsString().size()
                                 + q.FieldByName(QStringLiteral("AMOUNT"))->AsCurrency().Scaled();
                     q.Close();
                 }
                 tr.Commit();
             });
         }},
        {"SQLCalistir1",
         [&] {
             return Seconds([&] {
                 const QString sql = QStringLiteral("SELECT NAME FROM ITEMS WHERE ID = :ID");
                 for (int i = 0; i < Statements; ++i)
                     Sink += genel.SQLCalistir1(&ad, sql, {Variant(LookupKey(i))}, QString(), true, false)
                                 .ToString()
                                 .size();
                 ad.Commit();
             });
         }},
    };
    Report("Lookups by primary key: open, read, close", Race(contestants, Rounds), contestants, Statements, "lookup",
           {{"TADQuery.Open", {2.5, "QIBASE"}},
            {"TIBQuery.Open", {2.5, "QIBASE"}},
            {"SQLCalistir1", {1.3, "bare C per call"}},
            {"SQLCalistir1", {0, "bare C per call + marker"}}});
}

void ReturningWork(TBareDb& bare, db::TADConnection& ad)
{
    const std::vector<TContestant> contestants = {
        {"bare C",
         [&] {
             return Seconds([&] {
                 bare.Start();
                 TBareStatement insert(bare, ReturningSql);
                 TVarchar name;
                 ISC_INT64 amount = 0;
                 ISC_LONG id = 0;
                 short nulls[3] = {};
                 Point(insert.In(0), &name, &nulls[0]);
                 insert.In(0).sqltype = SQL_VARYING | 1;
                 Point(insert.In(1), &amount, &nulls[1]);
                 Point(insert.Out(0), &id, &nulls[2]);
                 for (int i = 1; i <= Statements; ++i) {
                     name.Set(ItemName(i).toUtf8());
                     amount = ISC_INT64(i) * 125;
                     insert.Execute2();
                     Sink += id;
                 }
                 bare.Commit();
             });
         }},
        {"QIBASE",
         [&] {
             return Seconds([&] {
                 QSqlDatabase db = QSqlDatabase::database(QLatin1String(QtName), false);
                 db.transaction();
                 QSqlQuery q(db);
                 q.prepare(QLatin1String(ReturningSql));
                 for (int i = 1; i <= Statements; ++i) {
                     q.bindValue(0, ItemName(i));
                     q.bindValue(1, i * 1.25);
                     if (!q.exec())
                         Fail("QIBASE returning", q.lastError().text());
                     if (q.next())
                         Sink += q.value(0).toInt();
                 }
                 q.finish();
                 db.commit();
             });
         }},
        {"TADQuery.Open",
         [&] {
             return Seconds([&] {
                 db::TADQuery q;
                 q.SetConnection(&ad);
                 q.SQL().SetText(QLatin1String(ReturningSqlNamed));
                 ad.StartTransaction();
                 q.Prepare();
                 for (int i = 1; i <= Statements; ++i) {
                     q.ParamByName(QStringLiteral("NAME"))->SetAsString(ItemName(i));
                     q.ParamByName(QStringLiteral("AMOUNT"))->SetAsCurrency(Currency::FromScaled(qint64(i) * 12500));
                     q.Open();
                     Sink += q.Fields()[0]->AsInteger();
                     q.Close();
                 }
                 ad.Commit();
             });
         }},
    };
    Report("INSERT ... RETURNING the new key", Race(contestants, Rounds), contestants, Statements, "row",
           {{"TADQuery.Open", {2.5, "QIBASE"}}});
}

void ConnectWork()
{
    const std::vector<TContestant> contestants = {
        {"bare C",
         [&] {
             return Seconds([&] {
                 for (int i = 0; i < ConnectCycles; ++i) {
                     TBareDb db;
                     db.Attach(Path, QByteArray(vt::test::kFirebirdUser));
                     db.Detach();
                 }
             });
         }},
        {"QIBASE",
         [&] {
             return Seconds([&] {
                 for (int i = 0; i < ConnectCycles; ++i) {
                     QSqlDatabase db = QSqlDatabase::database(QLatin1String(QtName), false);
                     db.close();
                     if (!db.open())
                         Fail("QIBASE connect", db.lastError().text());
                 }
             });
         }},
        {"TADConnection",
         [&] {
             return Seconds([&] {
                 for (int i = 0; i < ConnectCycles; ++i) {
                     std::unique_ptr<db::TADConnection> c(NewConnection());
                     c->Open();
                     c->Close();
                 }
             });
         }},
        {"TIBDatabase + TIBTransaction",
         [&] {
             return Seconds([&] {
                 for (int i = 0; i < ConnectCycles; ++i) {
                     std::unique_ptr<db::TIBDatabase> db = NewIbDatabase();
                     db::TIBTransaction tr(db.get());
                     db->Open();
                     tr.StartTransaction();
                     tr.Commit();
                     db->Close();
                 }
             });
         }},
    };
    Report("Connect and disconnect (the IBX pair starts and commits a transaction)", Race(contestants, Rounds),
           contestants, ConnectCycles, "connect");
}

int Run(int argc, char** argv)
{
    Statements = argc > 1 ? std::max(100, atoi(argv[1])) : 20000;
    Rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    Only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Path = dir.filePath(QStringLiteral("bench.fdb"));
    const QString error = vt::test::CreateFirebirdDatabase(Path);
    if (!error.isEmpty())
        Fail("Firebird", error);
    ForcedWritesOff();
    std::printf("%d statements a run, %d rounds; load average %s at the start\n", Statements, Rounds,
                qPrintable(LoadAverage()));

    TBareDb bare;
    bare.Attach(Path, QByteArray(vt::test::kFirebirdUser));
    MakeTables(bare);
    {
        QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QLatin1String(QtName));
        qt.setDatabaseName(Path);
        qt.setUserName(QLatin1String(vt::test::kFirebirdUser));
        qt.setPassword(QLatin1String(vt::test::kFirebirdPassword));
        qt.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!qt.open())
            Fail("QIBASE", qt.lastError().text());
    }
    std::unique_ptr<db::TADConnection> ad(NewConnection());
    ad->Open();
    std::unique_ptr<db::TIBDatabase> ib = NewIbDatabase();
    ib->Open();
    TVtGenelCmp genel;

    const auto wanted = [](const char* work) { return Only.isEmpty() || Only == QLatin1String(work); };
    if (wanted("open"))
        OpenWork(bare, *ad, *ib);
    if (wanted("insert"))
        InsertWork(bare, *ad, *ib, genel);
    if (wanted("lookup"))
        LookupWork(bare, *ad, *ib, genel);
    if (wanted("returning"))
        ReturningWork(bare, *ad);
    if (wanted("connect"))
        ConnectWork();

    ib.reset();
    ad.reset();
    QSqlDatabase::database(QLatin1String(QtName), false).close();
    QSqlDatabase::removeDatabase(QLatin1String(QtName));
    bare.Detach();
    std::printf("\nload average %s at the end\n", qPrintable(LoadAverage()));
    if (Sink == 0)
        std::printf("(nothing read)\n");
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
