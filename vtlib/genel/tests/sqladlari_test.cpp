// Names, table texts and values on the real servers, embedded Firebird and SQLite, and in SQL
// Server's text: every routine's hostile names refused with the victim table and its counter as
// they were, the names the customers' databases hold working end to end, and values put between
// quotes reaching the server as they are.
#include "vtlib/genel/tests/sqlfixture.h"

#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/ibx.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using db::TSqlRecorder;

// The victim: rows of two users, and a counter at 100 on Firebird. The codes hold markers.
const QStringList kKodlar = {u"A#004"_s,  u"#004B"_s, u"B"_s,       u"AB"_s,
                             u"x#003y#003"_s, u"PTMP_X"_s, u"#001D#001"_s, u"O'N"_s,
                             u"!002!K V!002 #002#K#002"_s, u"B#003"_s};

class SqlAdlari : public test::GenelTest, public ::testing::WithParamInterface<test::TServer> {
protected:
    static void SetUpTestSuite()
    {
        FDir = std::make_unique<QTemporaryDir>();
        FPath = FDir->filePath(u"adlar.fdb"_s);
        FError = test::CreateFirebirdDatabase(FPath);
        if (!FError.isEmpty())
            return;
        try {
            db::TADConnection c;
            db::test::UseFirebird(c, FPath);
            db::TADScript(&c).ExecuteScript(
                u"CREATE TABLE KURBAN (ID INTEGER NOT NULL PRIMARY KEY, USERID INTEGER, KOD VARCHAR(60));\n"
                u"CREATE TABLE TMP_LISTE (ID INTEGER, USERID INTEGER);\n"
                u"CREATE TABLE \"STOK KART\" (KOD INTEGER NOT NULL PRIMARY KEY, USERID INTEGER, ADI VARCHAR(40));\n"
                u"CREATE TABLE HAREKET (ID INTEGER NOT NULL PRIMARY KEY, STOK_KOD INTEGER, MIKTAR INTEGER);\n"
                u"CREATE SEQUENCE G_KURBAN;\nCREATE SEQUENCE \"G STOK\";\n"_s
                + test::SpGenIdScript());
        } catch (const std::exception& e) {
            FError = ExceptionMessage(e);
        }
    }

    static void TearDownTestSuite() { FDir.reset(); }

    void SetUp() override
    {
        GenelTest::SetUp();
        ASSERT_TRUE(FError.isEmpty()) << FError.toStdString();
        Use(Conn);
        db::TADScript script(&Conn);
        QString text;
        if (Firebird()) {
            text = u"DELETE FROM KURBAN;\nDELETE FROM TMP_LISTE;\nDELETE FROM HAREKET;\nDELETE FROM \"STOK KART\";\n"
                   u"SET GENERATOR G_KURBAN TO 100;\nSET GENERATOR \"G STOK\" TO 0;\n"_s;
        } else {
            text = u"CREATE TABLE KURBAN (ID INTEGER NOT NULL PRIMARY KEY, USERID INTEGER, KOD VARCHAR(60));\n"
                   u"CREATE TABLE TMP_LISTE (ID INTEGER, USERID INTEGER);\n"
                   u"CREATE TABLE ÜRÜN (KOD INTEGER NOT NULL PRIMARY KEY, USERID INTEGER, ADI VARCHAR(40));\n"
                   u"CREATE TABLE İŞLEM (ID INTEGER NOT NULL PRIMARY KEY, URUN_KOD INTEGER, MIKTAR INTEGER);\n"
                   u"CREATE TABLE [T;X] (ID INTEGER);\n"_s;
        }
        for (int i = 0; i < kKodlar.size(); ++i)
            text += u"INSERT INTO KURBAN (ID, USERID, KOD) VALUES (%1, %2, %3);\n"_s.arg(i + 1)
                        .arg(i % 2 == 0 ? 5 : 7)
                        .arg(QuotedStr(kKodlar[i]));
        const QString stok = Firebird() ? u"\"STOK KART\""_s : u"ÜRÜN"_s;
        const QString islem = Firebird() ? u"HAREKET"_s : u"İŞLEM"_s;
        const QString link = Firebird() ? u"STOK_KOD"_s : u"URUN_KOD"_s;
        text += u"INSERT INTO %1 (KOD, USERID, ADI) VALUES (1, 5, 'Kalem');\n"
                u"INSERT INTO %1 (KOD, USERID, ADI) VALUES (2, 7, 'Silgi');\n"
                u"INSERT INTO %1 (KOD, USERID, ADI) VALUES (3, 5, 'Defter');\n"
                u"INSERT INTO %2 (ID, %3, MIKTAR) VALUES (1, 1, 5);\n"
                u"INSERT INTO %2 (ID, %3, MIKTAR) VALUES (2, 1, 7);\n"
                u"INSERT INTO %2 (ID, %3, MIKTAR) VALUES (3, 2, 1);\n"_s.arg(stok, islem, link);
        // The data layer's script runs as written: no marker step.
        script.ExecuteScript(text);
        Conn.Open();
    }

    bool Firebird() const { return GetParam() == test::svFirebird; }

    // Sets c to the test's engine: the suite's Firebird database or a SQLite file of the test.
    void Use(db::TADConnection& c)
    {
        if (Firebird())
            db::test::UseFirebird(c, FPath);
        else
            db::test::UseSqlite(c, Path(u"adlar.sqlite"_s));
    }

    // The rows of KURBAN and the value of G_KURBAN (0 on SQLite), through a connection of its
    // own: what every statement so far has left behind.
    std::pair<int, qint64> Durum()
    {
        db::TADConnection other;
        Use(other);
        const int rows = other.ExecSQLScalar(u"SELECT COUNT(*) FROM KURBAN"_s).toInt();
        const qint64 counter =
            Firebird() ? other.ExecSQLScalar(u"SELECT GEN_ID(G_KURBAN, 0) FROM RDB$DATABASE"_s).toLongLong() : 0;
        return {rows, counter};
    }

    // The first column of every row ASql gives through the query class (the rewrite included).
    QList<int> Sorgu(const QString& ASql)
    {
        TVtAdQuery query;
        query.SetConnection(&Conn);
        query.SQL().SetText(ASql);
        query.Open();
        QList<int> ids;
        for (query.First(); !query.Eof(); query.Next())
            ids.append(query.Fields()[0]->AsInteger());
        return ids;
    }

    // The IDs of KURBAN whose KOD stands in ACondition to the value bound as :V (no rewrite).
    QList<int> Bagli(const QString& ACondition, const QString& AValue)
    {
        const QString sql = u"SELECT ID FROM KURBAN WHERE KOD "_s + ACondition + u" ORDER BY ID"_s;
        const db::TDbResult result = Conn.Execute(sql, {db::test::P(u"V"_s, AValue)});
        QList<int> ids;
        for (const QVariantList& row : result.Rows)
            ids.append(row[0].toInt());
        return ids;
    }

    TVtAdConnection Conn;

private:
    static inline std::unique_ptr<QTemporaryDir> FDir;
    static inline QString FPath;
    static inline QString FError;
};

INSTANTIATE_TEST_SUITE_P(Engines, SqlAdlari, ::testing::Values(test::svFirebird, test::svSqlite), test::ServerName);

// A table text or a name for every routine that takes one, from the first attacks: markers that
// join across a name's quotes, SQLite's backquotes and Firebird's q'...', which the checks read
// otherwise than the server did. None reaches the server; the victim's rows and counter stay.
TEST_P(SqlAdlari, HostileTablesNeverReachTheServer)
{
    const auto before = Durum();
    ASSERT_EQ(before.first, kKodlar.size());

    // The temporary table of user 5: DELETE FROM name WHERE USERID=5.
    for (const QString& name : {u"\"KURBAN#004\".[#004\" --]"_s, u"\"KURBAN#003\".[#003\" --]"_s,
                                u"\"KURBAN#002#X#002\".[!002!X\" --!002]"_s, u"`KURBAN` --"_s, u"[KURBAN]] --]"_s})
        Genel->EmptyTempTable(&Conn, name, 5);
    EXPECT_EQ(Durum(), before) << "EmptyTempTable";

    // The count of user 5's rows: SELECT COUNT(*) FROM table WHERE USERID=5.
    for (const QString& table : {u"KURBAN -#004#004-"_s, u"KURBAN -#002#002-"_s, u"KURBAN -#003#003-"_s,
                                 u"KURBAN `\"` WHERE 1=1 -- \"`"_s, u"KURBAN K WHERE K.KOD = q'{'}' OR 1=1 --'"_s}) {
        EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, table, u"*"_s, u"USERID=5"_s, -9), -9) << table.toStdString();
        TVtAdQuery list;
        list.SetConnection(&Conn);
        list.SQL().SetText(u"SELECT ID FROM KURBAN WHERE USERID = 5"_s);
        EXPECT_EQ(Genel->KayitSayisiAl1(&list, table, u"*"_s), -1) << table.toStdString();
    }
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, u"KURBAN"_s, u"*"_s, u"USERID=5"_s, -9), 5);
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, u"KURBAN"_s, u"*) FROM KURBAN --"_s, u"USERID=5"_s, -9), -9);

    // Lines of a script, run together: INSERT INTO table(USERID) VALUES(9).
    TStringList lines;
    for (const QString& table : {u"\"TMP_LISTE#004\".[#004\"(USERID) VALUES(9);DELETE FROM KURBAN;--]"_s,
                                 u"\"TMP_LISTE#003\".[#003\"(USERID) VALUES(9);DELETE FROM KURBAN;--]"_s,
                                 u"[TMP_LISTE]];DELETE FROM KURBAN;--]"_s, u"`TMP_LISTE`"_s}) {
        EXPECT_THROW(genel::SQLInsertEkle(lines, table, {u"USERID"_s}, {u"9"_s}), EArgumentException)
            << table.toStdString();
        EXPECT_THROW(genel::SQLInsertEkle(lines, u"TMP_LISTE"_s, {table}, {u"9"_s}), EArgumentException)
            << table.toStdString();
    }
    EXPECT_EQ(lines.Count(), 0);
    genel::SQLInsertEkle(lines, u"TMP_LISTE"_s, {u"USERID"_s}, {u"9"_s});
    try {
        Genel->SQLCalistirScr(&Conn, {&lines}, true, u";"_s, false);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(Durum(), before) << "a script";
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, u"TMP_LISTE"_s, u"*"_s, QString(), -9), 1);

    Genel->EmptyTempTable(&Conn, u"KURBAN"_s, 5);
    EXPECT_EQ(Durum().first, before.first - 5) << "only user 5's rows go";
}

// The counters and the record navigation of an edit form are Firebird's (SP_GEN_ID, FIRST).
class SqlAdlariFirebird : public SqlAdlari {};
INSTANTIATE_TEST_SUITE_P(Engines, SqlAdlariFirebird, ::testing::Values(test::svFirebird), test::ServerName);

// Firebird's SP_GEN_ID puts the counter's name into a statement of its own.
TEST_P(SqlAdlariFirebird, HostileCounterAndTableNamesLeaveTheCounterAndTheUserAlone)
{
    const auto before = Durum();
    ASSERT_EQ(before.second, 100);
    for (const QString& name :
         {u"\"G_KURBAN#004\".[#004\", 1000) FROM RDB$DATABASE --]"_s,
          u"\"G_KURBAN#003\".[#003\", 1000) FROM RDB$DATABASE --]"_s,
          u"\"G_KURBAN#001#X#001\".[!001!X\", 1000) FROM RDB$DATABASE --!001]"_s,
          u"\"G_KURBAN#002#X#002\".[!002!X\", 1000) FROM RDB$DATABASE --!002]"_s,
          u"\"G_KURBAN#005#X#005\".[!005!X\", 1000) FROM RDB$DATABASE --!005]"_s, u"[G_KURBAN]"_s, u"`G_KURBAN`"_s}) {
        EXPECT_EQ(Genel->NewKodu(&Conn, name, 1), -1) << name.toStdString();
        EXPECT_THROW(Genel->GeneratorGetValue(&Conn, name), EArgumentException) << name.toStdString();
        EXPECT_THROW(Genel->GeneratorSetValue(&Conn, name, u"5000"_s), EArgumentException) << name.toStdString();
    }
    EXPECT_EQ(Durum(), before);
    EXPECT_EQ(Genel->NewKodu(&Conn, u"G_KURBAN"_s, 1), 101);

    // "Next" from user 5's first row goes to user 5's next row, never to another user's.
    TVtAdQuery ds;
    ds.SetConnection(&Conn);
    ds.SQL().SetText(u"SELECT ID, USERID FROM KURBAN WHERE ID = :ID"_s);
    Genel->DataSetAcInt(&ds, {Variant(1)});
    Genel->FOnMessageHook = [](bool& AAccept, TMesajHookType, const QString&, int&) { AAccept = true; };
    QPushButton first, last, prior, next;
    for (const QString& table : {u"\"KURBAN#004\".[#004\" WHERE ID>1 --]"_s, u"\"KURBAN#003\".[#003\" WHERE ID>1 --]"_s,
                                 u"[KURBAN]"_s}) {
        EXPECT_THROW(Genel->DsPriorNext(nullptr, &ds, &next, &first, &last, &prior, &next, &prior, &next, table,
                                        u"ID"_s, u" AND USERID=5"_s),
                     EArgumentException)
            << table.toStdString();
        EXPECT_EQ(ds.FieldByName(u"ID"_s)->AsInteger(), 1);
    }
    Genel->DsPriorNext(nullptr, &ds, &next, &first, &last, &prior, &next, &prior, &next, u"KURBAN"_s, u"ID"_s,
                       u" AND USERID=5"_s);
    EXPECT_EQ(ds.FieldByName(u"ID"_s)->AsInteger(), 3);
}

// Values between quotes reach the server as they are: what the routines build finds the rows that
// the server finds for the same value bound as a parameter.
TEST_P(SqlAdlari, ValuesReachTheServerAsTheyAre)
{
    const QString select = u"SELECT ID FROM KURBAN WHERE "_s;
    const struct {
        TSQLFilterTypeA Type;
        const char* Condition;  // the same with the value bound
        const char* Before;     // put before the value bound
        const char* After;      // and after it
    } filters[] = {
        {sftEsitA, "= :V", "", ""},           {sftEsitDegilA, "<> :V", "", ""},
        {sftLike1A, "LIKE :V", "", "%"},      {sftLike2A, "LIKE :V", "%", "%"},
        {sftNotLike2A, "NOT LIKE :V", "%", "%"}, {sftBuyukEsitA, ">= :V", "", ""},
    };
    for (const QString& value : kKodlar + QStringList{u"x#003"_s, u"#004"_s, u"PTMP_"_s}) {
        for (const auto& f : filters) {
            const QList<int> bound =
                Bagli(QString::fromUtf8(f.Condition), QString::fromUtf8(f.Before) + value + QString::fromUtf8(f.After));
            EXPECT_EQ(Sorgu(select + u"KOD"_s + Genel->SQLFiltreKodOlustur(value, f.Type) + u" ORDER BY ID"_s), bound)
                << value.toStdString() << " " << f.Condition;
        }
    }

    // Two values around the program's own restriction: the restriction stays.
    EXPECT_EQ(Sorgu(select + u"KOD"_s + Genel->SQLFiltreKodOlustur(u"B#003"_s, sftEsitA) + u" AND USERID=7 AND KOD"_s
                    + Genel->SQLFiltreKodOlustur(u"#003"_s, sftEsitDegilA)),
              QList<int>({10}));
    EXPECT_EQ(Sorgu(select + u"KOD"_s + Genel->SQLFiltreKodOlustur(u"B#003"_s, sftEsitA) + u" AND USERID=5 AND KOD"_s
                    + Genel->SQLFiltreKodOlustur(u"#003"_s, sftEsitDegilA)),
              QList<int>());

    // IN lists: of a separated text, of a data set's values, of the grid's selected rows.
    EXPECT_EQ(Sorgu(select + u"KOD IN ("_s + Genel->SQLInOlustur(u"A#004;#004B"_s, u';') + u") ORDER BY ID"_s),
              QList<int>({1, 2}));
    EXPECT_EQ(Sorgu(select + u"KOD IN ("_s + Genel->SQLInOlustur(kKodlar.join(u'|'), u'|') + u") ORDER BY ID"_s),
              QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    db::TMemTable values;
    values.FieldDefs().Add(u"KOD"_s, db::ftString, 60);
    values.CreateDataSet();
    for (const QString& kod : {u"A#004"_s, u"#004B"_s, u"x#003y#003"_s, u"#001D#001"_s})
        values.AppendRecord({Variant(kod)});
    EXPECT_EQ(Sorgu(select + u"KOD IN ("_s + Genel->VtSQLListFunc(&values, u"KOD"_s, true) + u") ORDER BY ID"_s),
              QList<int>({1, 2, 5, 7}));
    const QStringList selected = {u"A#004"_s, u"#004B"_s, u"B#003"_s};
    EXPECT_EQ(Sorgu(select + u"USERID=5"_s + VtSelectedRowsCondition(u"KOD"_s, selected, false, dbtFirebird) + u" ORDER BY ID"_s),
              QList<int>({1}));
    EXPECT_EQ(Sorgu(select + u"1=1"_s + VtSelectedRowsCondition(u"KOD"_s, {u"A#004"_s, u"#004B"_s}, false, dbtFirebird)
                    + u" AND USERID=5 ORDER BY ID"_s),
              QList<int>({1}));

    // An IBX query drops every pair of markers it finds: it finds none in a value.
    if (Firebird()) {
        db::TIBDatabase database;
        database.SetDatabaseName(Conn.Params().Values(u"Database"_s));
        database.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
        database.Open();
        db::TIBTransaction transaction(&database);
        TVtIBQuery query;
        query.SetDatabase(&database);
        query.SetTransaction(&transaction);
        query.SQL().SetText(select + u"KOD IN ("_s + Genel->SQLInOlustur(u"A#004;#004B"_s, u';') + u") ORDER BY ID"_s);
        query.Open();
        QList<int> ids;
        for (query.First(); !query.Eof(); query.Next())
            ids.append(query.Fields()[0]->AsInteger());
        EXPECT_EQ(ids, QList<int>({1, 2}));
    }
}

// The names the customers' databases hold: a table and a counter with a blank on Firebird, Turkish
// letters on SQLite, brackets and backquotes where SQLite reads them, joins with aliases, and a
// name that holds the script's terminator.
TEST_P(SqlAdlari, TheCustomersNamesWorkEndToEnd)
{
    const QString stok = Firebird() ? u"\"STOK KART\""_s : u"ÜRÜN"_s;
    const QString join = Firebird() ? u"\"STOK KART\" S JOIN HAREKET H ON H.STOK_KOD = S.KOD"_s
                                    : u"ÜRÜN Ü JOIN İŞLEM H ON H.URUN_KOD = Ü.KOD"_s;
    const QString owner = Firebird() ? u"S.USERID"_s : u"Ü.USERID"_s;
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, join, u"H.ID"_s, owner + u" = 5"_s, -9), 2);
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, join, u"DISTINCT H.ID"_s, QString(), -9), 3);
    // SQLite reads brackets and backquotes as names.
    if (!Firebird()) {
        EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, u"[ÜRÜN] Ü JOIN `İŞLEM` H ON H.URUN_KOD = Ü.KOD"_s, u"`H`.ID"_s,
                                        QString(), -9),
                  3);
    }

    TStringList lines;
    genel::SQLInsertEkle(lines, stok, {u"KOD"_s, u"USERID"_s, u"ADI"_s}, {u"4"_s, u"5"_s, u"'Çanta'"_s});
    EXPECT_TRUE(Genel->SQLCalistirScr(&Conn, {&lines}, true, u";"_s, false));
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, stok, u"*"_s, u"USERID = 5"_s, -9), 3);
    Genel->EmptyTempTable(&Conn, stok, 5);
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, stok, u"*"_s, QString(), -9), 1);

    if (Firebird()) {
        EXPECT_EQ(Genel->NewKodu(&Conn, u"\"G STOK\""_s, 1), 1);
        Genel->GeneratorSetValue(&Conn, u"\"G STOK\""_s, u"40"_s);
        EXPECT_EQ(Genel->GeneratorGetValue(&Conn, u"\"G STOK\""_s), 40);
        EXPECT_EQ(Genel->NewKodu(&Conn, u"\"G STOK\""_s, 2), 42);
        return;
    }
    // A ";" inside a name SQLite reads ends no command of a script.
    lines.Add(u"INSERT INTO [T;X] (ID) VALUES (1)"_s);
    lines.Add(u"INSERT INTO `T;X` (ID) VALUES (2)"_s);
    EXPECT_TRUE(Genel->SQLCalistirScr(&Conn, {&lines}, true, u";"_s, false));
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, u"[T;X]"_s, u"*"_s, QString(), -9), 2);
}

// SQL Server, in text: names in brackets go as written, and a name that would join a marker of the
// statement is refused before anything is sent.
class SqlAdlariSqlServer : public test::GenelSqlTest {
protected:
    void SetUp() override
    {
        GenelSqlTest::SetUp();
        if (HasFatalFailure())
            return;
        Genel->SetDatabaseType(dbtSQLServer);
    }
    TVtAdConnection Conn;
};

TEST_F(SqlAdlariSqlServer, BracketedNamesGoAsWrittenAndMarkedOnesNever)
{
    UseRecorder(Conn, u"10.50.1600.1"_s);
    EXPECT_EQ(Genel->GeneratorSetValueStr(&Conn, u"[STOK KART]"_s, u"[KOD]"_s, u"G_STOK"_s),
              u"UPDATE GEN_IDT SET GEN_VALUE=(SELECT MAX(COALESCE([KOD],0)) FROM [STOK KART]) "
              u"WHERE GEN_NAME='G_STOK'"_s);
    Recorder->ClearLog();
    Recorder->AnswerMatch(u"^SELECT COUNT"_s, TSqlRecorder::Value(qlonglong(3)));
    EXPECT_EQ(Genel->KayitSayisiAl2(&Conn, u"[STOK KART] S JOIN HAREKET H ON H.STOK_KOD = S.KOD"_s, u"H.ID"_s,
                                    u"S.[GRUP ADI] = 'K'"_s, -1),
              3);
    TStringList lines;
    genel::SQLInsertEkle(lines, u"[STOK KART]"_s, {u"KOD"_s, u"[GRUP ADI]"_s}, {u"1"_s, u"'K'"_s});
    EXPECT_TRUE(Genel->SQLCalistirScr(&Conn, {&lines}, true, u";"_s, false));
    EXPECT_EQ(Recorder->SqlTexts(),
              QStringList({u"SELECT COUNT(H.ID) FROM [STOK KART] S JOIN HAREKET H ON H.STOK_KOD = S.KOD WHERE "
                           u"S.[GRUP ADI] = 'K'\r\n"_s,
                           u"SET NOCOUNT ON"_s,
                           u"DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\r\nINSERT INTO [STOK KART](KOD,[GRUP ADI]) "
                           u"VALUES(1,'K')"_s}));

    Recorder->ClearLog();
    for (const QString& name : {u"\"G#004\".[#004' WHERE 1=0 --]"_s, u"[G#003]"_s, u"\"G\".[#001#X#001]"_s}) {
        EXPECT_THROW(Genel->GeneratorSetValueStr(&Conn, u"STOK"_s, u"KOD"_s, name), EArgumentException);
        EXPECT_THROW(Genel->GeneratorSetValueStr(&Conn, name, u"KOD"_s, u"G_STOK"_s), EArgumentException);
        EXPECT_THROW(Genel->GeneratorSetValue(&Conn, name, u"5"_s), EArgumentException);
        EXPECT_EQ(Genel->NewKodu(&Conn, name, 1), -1);
    }
    EXPECT_EQ(Recorder->SqlTexts(), QStringList());
}

}  // namespace
}  // namespace vt
