// Two workstations on one Firebird database: this program, and another workstation that upgrades
// the database while the program stays open (a bare client in a process of its own, every
// statement prepared anew: tests/support/fbpeer). Both run the embedded engine under a Firebird
// root whose server mode lets several processes open one file, as a server lets several
// workstations. Between two calls of the program the other workstation changes a table, a view
// or a trigger; the second call must read and store what the bare client reads and stores. A
// query the program keeps open keeps the statement it prepared, as the Windows program's did,
// until its text changes.
//
// The client library reads its root once per process, at its first call: the program's side
// runs in a process of its own (this test binary again, with the child tests only).
#include "genelfixture.h"

#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/fields.h"
#include "platform/db/ibx.h"
#include "platform/db/script.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"
#include "tests/support/firebirddb.h"
#include "tests/support/firebirdroot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

TEST(TwoWorkstations, EachCallSeesTheOtherWorkstationsUpgrade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test::FirebirdRoot root(dir.filePath(u"firebird"_s), {u"ServerMode = SuperClassic"_s});
    ASSERT_EQ(root.Error(), QString());
    QProcessEnvironment env = root.Environment();
    env.insert(u"VT_WORKSTATIONS_DIR"_s, dir.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=TwoWorkstationsChild.*"_s});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 3 tests"_s)) << output.toStdString();
    EXPECT_FALSE(output.contains(u"SKIPPED"_s)) << output.toStdString();
}

// Run by TwoWorkstations.EachCallSeesTheOtherWorkstationsUpgrade in a process of its own.
class TwoWorkstationsChild : public test::GenelTest {
protected:
    void SetUp() override
    {
        const QString folder = qEnvironmentVariable("VT_WORKSTATIONS_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "started by another test";
        GenelTest::SetUp();
        static int counter = 0;
        FPath = folder + u"/istasyon%1.fdb"_s.arg(++counter);
        ASSERT_EQ(test::CreateFirebirdDatabase(FPath), QString());
        db::test::UseFirebird(Conn, FPath);
        Conn.Open();
        Db.SetDatabaseName(FPath);
        Db.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
        Db.Params().SetValues(u"password"_s, QLatin1String(test::kFirebirdPassword));
        Db.SetDefaultTransaction(&Tr);
        Tr.SetDefaultDatabase(&Db);
        Db.Open();
    }

    void TearDown() override
    {
        if (Tr.InTransaction())
            Tr.Commit();
        Db.Close();
        Conn.Close();
        GenelTest::TearDown();
    }

    // The other workstation runs commands (statements, "?" reads) on the database; the values
    // its reads gave.
    QStringList Other(const QStringList& commands) const
    {
        return test::RunFbPeer(QProcessEnvironment::systemEnvironment(), FPath, "UTF8", commands);
    }

    // What the other workstation reads with select.
    QString OtherReads(const QString& select) const
    {
        const QStringList values = Other({u'?' + select});
        return values.size() == 1 ? values.first() : values.join(u'\n');
    }

    // The field names and the values of the first record of an open data set: "ID,AD|1,a".
    static QString Shape(db::TDataSet& ds)
    {
        QStringList names, values;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            names.append(ds.Fields()[i]->FieldName());
            values.append(ds.Fields()[i]->AsString());
        }
        return names.join(u',') + u'|' + values.join(u',');
    }

    // The message of what run raises, "ok" when it ran.
    static QString Outcome(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return u"ok"_s;
    }

    QString FPath;
    TVtAdConnection Conn;
    db::TIBDatabase Db;
    db::TIBTransaction Tr;
};

// Every way the program reads anew reads the upgraded table or view: a new query of the helper
// component (AnyDAC's and IBX's), its one-value call and its combo filler.
TEST_F(TwoWorkstationsChild, ReadsSeeTheUpgradedTables)
{
    db::TADScript(&Conn).ExecuteScript(
        u"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), N INTEGER, M INTEGER);\n"
        u"INSERT INTO T (ID, AD, N, M) VALUES (1, 'a', 5, 3);\n"
        u"CREATE VIEW V AS SELECT ID FROM T;\n"_s);
    const std::function<QString(const QString&)> readers[] = {
        [&](const QString& sql) {
            std::unique_ptr<TVtAdQuery> q(Genel->QueryCreate(&Conn, sql, false));
            return Shape(*q);
        },
        [&](const QString& sql) {
            // Its work done, the program ends the database's transaction: the engine describes a
            // table as it was for as long as a transaction of the attachment that read it runs.
            std::unique_ptr<TVtIBQuery> q(Genel->QueryCreateIB(&Db, sql, true));
            const QString shape = Shape(*q);
            Tr.Commit();
            return shape;
        },
        [&](const QString& sql) { return Genel->SQLCalistir1(&Conn, sql, u""_s, true, false).ToString(); },
        [&](const QString& sql) {
            QComboBox combo;
            Genel->ComboVeriAktar(&Conn, sql, {&combo}, false);
            return combo.itemText(0);
        },
    };
    enum { byQuery, byIbQuery, byCalistir1, byCombo };
    const struct {
        const char* Name;
        QString Select;
        QList<int> Readers;
        QStringList Upgrade;  // the other workstation's statements, each committed
        QString Read;         // what the other workstation reads afterwards
        QString Before;
        QString After;        // what the program reads afterwards
    } cases[] = {
        {"a column added", u"SELECT * FROM T WHERE ID = 1"_s, {byQuery, byIbQuery},
         {u"ALTER TABLE T ADD X INTEGER"_s, u"UPDATE T SET X = 7"_s}, u"SELECT X FROM T WHERE ID = 1"_s,
         u"ID,AD,N,M|1,a,5,3"_s, u"ID,AD,N,M,X|1,a,5,3,7"_s},
        {"a column's type changed", u"SELECT N FROM T WHERE ID = 1"_s, {byCalistir1, byCombo},
         {u"ALTER TABLE T ALTER N TYPE VARCHAR(11)"_s, u"UPDATE T SET N = 'abc'"_s}, u"SELECT N FROM T WHERE ID = 1"_s,
         u"5"_s, u"abc"_s},
        {"a column dropped and added again as text", u"SELECT M FROM T WHERE ID = 1"_s, {byCalistir1},
         {u"ALTER TABLE T DROP M"_s, u"ALTER TABLE T ADD M VARCHAR(10)"_s, u"UPDATE T SET M = 'yeni'"_s},
         u"SELECT M FROM T WHERE ID = 1"_s, u"3"_s, u"yeni"_s},
        {"a view altered", u"SELECT * FROM V"_s, {byQuery, byIbQuery},
         {u"ALTER VIEW V AS SELECT ID, AD FROM T"_s}, u"SELECT AD FROM V"_s, u"ID|1"_s, u"ID,AD|1,a"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const int reader : c.Readers)
            EXPECT_EQ(readers[reader](c.Select), c.Before) << "reader " << reader;
        ASSERT_EQ(Other(c.Upgrade), QStringList());
        const QString read = OtherReads(c.Read);
        EXPECT_TRUE(c.After.endsWith(read)) << read.toStdString();
        for (const int reader : c.Readers)
            EXPECT_EQ(readers[reader](c.Select), c.After) << "reader " << reader;
    }
}

// Every way the program writes anew follows the upgrade: a longer value after a column was
// widened, an empty value after NOT NULL was dropped, an update of a dropped column fails as it
// fails for the other workstation, and an insert fires a trigger's new body, not a trigger made
// inactive, and the triggers of an upgrade of several statements.
TEST_F(TwoWorkstationsChild, WritesFollowTheUpgrade)
{
    db::TADScript(&Conn).ExecuteScript(
        u"CREATE TABLE W (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), N INTEGER);\n"
        u"INSERT INTO W (ID, AD, N) VALUES (1, 'a', 1);\n"
        u"CREATE TABLE G (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20));\n"
        u"CREATE TABLE Z (ID INTEGER NOT NULL PRIMARY KEY, NN VARCHAR(10) NOT NULL);\n"
        u"SET TERM ^ ;\n"
        u"CREATE TRIGGER TR_G FOR G BEFORE INSERT AS BEGIN NEW.AD = 'eski'; END^\n"
        u"SET TERM ; ^\n"_s);
    const QString insertW = u"INSERT INTO W (ID, AD) VALUES (:ID, :AD)"_s;
    const auto calistir = [&](const QString& sql, const QList<Variant>& values) {
        return Outcome([&] { Genel->SQLCalistir1(&Conn, sql, values, -1, true, true); });
    };
    const QString twenty = u"Çağrı Işık İğneci ÖŞ"_s;
    ASSERT_EQ(twenty.size(), 20);
    EXPECT_EQ(calistir(insertW, {Variant(2), Variant(twenty)}), u"ok"_s);

    // Widened: a value of 45 characters goes whole, by the one-value call and by a new query.
    const QString longer = twenty + twenty + u"sonra"_s;
    ASSERT_EQ(Other({u"ALTER TABLE W ALTER AD TYPE VARCHAR(50)"_s}), QStringList());
    EXPECT_EQ(calistir(insertW, {Variant(3), Variant(longer)}), u"ok"_s);
    EXPECT_EQ(OtherReads(u"SELECT AD FROM W WHERE ID = 3"_s), longer);
    {
        std::unique_ptr<TVtAdQuery> q(Genel->QueryCreate(&Conn, u"SELECT ID, AD FROM W"_s, false));
        q->Append();
        q->FieldByName(u"ID"_s)->SetAsInteger(4);
        q->FieldByName(u"AD"_s)->SetAsString(longer);
        q->Post();
        Genel->TrsCommit(&Conn);
    }
    EXPECT_EQ(OtherReads(u"SELECT AD FROM W WHERE ID = 4"_s), longer);

    // NOT NULL dropped: a new query leaves the column empty, as the table now lets every
    // workstation do.
    const auto appendZ = [&](int id) {
        return Outcome([&] {
            std::unique_ptr<TVtAdQuery> q(Genel->QueryCreate(&Conn, u"SELECT ID, NN FROM Z"_s, false));
            q->Append();
            q->FieldByName(u"ID"_s)->SetAsInteger(id);
            q->Post();
            Genel->TrsCommit(&Conn);
        });
    };
    EXPECT_NE(appendZ(1), u"ok"_s);
    EXPECT_TRUE(Other({u"INSERT INTO Z (ID) VALUES (1)"_s}).value(0).startsWith(u"failed: "_s));
    ASSERT_EQ(Other({u"ALTER TABLE Z ALTER NN DROP NOT NULL"_s}), QStringList());
    EXPECT_EQ(appendZ(2), u"ok"_s);
    EXPECT_EQ(OtherReads(u"SELECT COALESCE(NN, 'bos') FROM Z WHERE ID = 2"_s), u"bos"_s);

    // Dropped: the program's update fails as the other workstation's own does.
    const QString bump = u"UPDATE W SET N = N + 1"_s;
    EXPECT_EQ(calistir(bump, {}), u"ok"_s);
    ASSERT_EQ(Other({u"ALTER TABLE W DROP N"_s}), QStringList());
    const QStringList others = Other({bump});
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(u"failed: "_s + calistir(bump, {}), others.first());

    // Triggers: a new body, then one recreated inactive, then an upgrade of several statements.
    const QString insertG = u"INSERT INTO G (ID, AD) VALUES (:ID, :AD)"_s;
    const auto insertByQuery = [&](int id) {
        std::unique_ptr<TVtAdQuery> q(Genel->QueryCreate(&Conn, QString(), false));
        q->SQL().SetText(insertG);
        q->ParamByName(u"ID"_s)->SetAsInteger(id);
        q->ParamByName(u"AD"_s)->SetAsString(u"verilen"_s);
        q->ExecSQL();
        Genel->TrsCommit(&Conn);
    };
    EXPECT_EQ(calistir(insertG, {Variant(1), Variant(u"verilen"_s)}), u"ok"_s);
    insertByQuery(2);
    ASSERT_EQ(Other({u"ALTER TRIGGER TR_G AS BEGIN NEW.AD = 'yeni'; END"_s}), QStringList());
    EXPECT_EQ(calistir(insertG, {Variant(3), Variant(u"verilen"_s)}), u"ok"_s);
    insertByQuery(4);
    ASSERT_EQ(Other({u"RECREATE TRIGGER TR_G FOR G INACTIVE BEFORE INSERT AS BEGIN NEW.AD = 'kapali'; END"_s}),
              QStringList());
    EXPECT_EQ(calistir(insertG, {Variant(5), Variant(u"verilen"_s)}), u"ok"_s);
    insertByQuery(6);
    ASSERT_EQ(Other({u"ALTER TABLE G ADD Y INTEGER"_s,
                     u"CREATE TRIGGER TR_G_Y FOR G BEFORE INSERT AS BEGIN NEW.Y = 99; END"_s,
                     u"ALTER TRIGGER TR_G ACTIVE"_s}),
              QStringList());
    EXPECT_EQ(calistir(insertG, {Variant(7), Variant(u"verilen"_s)}), u"ok"_s);
    insertByQuery(8);
    EXPECT_EQ(OtherReads(u"SELECT LIST(ID || ':' || AD || ':' || COALESCE(CAST(Y AS VARCHAR(10)), '-'), ' ') "
                         u"FROM (SELECT ID, AD, Y FROM G ORDER BY ID)"_s),
              u"1:eski:- 2:eski:- 3:yeni:- 4:yeni:- 5:verilen:- 6:verilen:- 7:kapali:99 8:kapali:99"_s);
}

// A query the program keeps open keeps its statement while its text stays the same, as the
// Windows program's did; a new text, or Unprepare, prepares what the upgrade made.
TEST_F(TwoWorkstationsChild, AQueryKeptOpenKeepsItsStatementUntilItsTextChanges)
{
    db::TADScript(&Conn).ExecuteScript(u"CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY);\n"
                                       u"INSERT INTO K (ID) VALUES (1);\n"_s);
    std::unique_ptr<TVtAdQuery> q(Genel->QueryCreate(&Conn, u"SELECT * FROM K"_s, false));
    EXPECT_EQ(Shape(*q), u"ID|1"_s);
    ASSERT_EQ(Other({u"ALTER TABLE K ADD X INTEGER"_s, u"UPDATE K SET X = 2"_s}), QStringList());
    q->Close();
    q->Open();
    EXPECT_EQ(Shape(*q), u"ID|1"_s);
    q->Close();
    q->Unprepare();
    q->Open();
    EXPECT_EQ(Shape(*q), u"ID,X|1,2"_s);
}

}  // namespace
}  // namespace vt
