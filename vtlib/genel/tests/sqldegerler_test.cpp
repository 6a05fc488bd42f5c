// Values the framework quotes, on every path a text takes to the server: through the query
// classes' rewrite, through the connection without it, through a script and through an IBX
// query's own marker step; stored values read back and rows returned on embedded Firebird and
// SQLite, and SQL Server's text through the recorder. The values hold markers, a temporary
// table's prefix and colour codes, as customers' data does.
#include "vtlib/genel/tests/sqlfixture.h"

#include "vtlib/controls/filtercondition.h"
#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/core/data/sqldialect.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/ibx.h"
#include "platform/db/memtable.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <utility>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using db::TSqlRecorder;

// STOK's names, row i holding value i (KOD i + 1).
const QStringList kDegerler = {u"KAPI#003"_s, u"x#003y#003"_s, u"#002ab#002c"_s, u"#00FF00"_s,
                               u"PTMP_1"_s,   u"A#001B#001"_s, u"%#004"_s,       u"#0#004"_s,
                               u"O'N"_s,      u"!002!K V!002 #002#K#002"_s,      u"B"_s};

class SqlDegerler : public test::GenelSqlEngineTest {
protected:
    void SetUp() override
    {
        GenelSqlEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        QString text = u"DELETE FROM STOK;\n"_s;
        for (int i = 0; i < kDegerler.size(); ++i)
            text += u"INSERT INTO STOK (KOD, ADI) VALUES (%1, %2);\n"_s.arg(i + 1).arg(QuotedStr(kDegerler[i]));
        // The data layer's script runs as written: no marker step.
        db::TADScript(&Conn).ExecuteScript(text);
        Conn.Open();
    }

    bool Firebird() const { return GetParam() == test::svFirebird; }

    static QList<int> Ids(const db::TDbResult& AResult)
    {
        QList<int> ids;
        for (const QVariantList& row : AResult.Rows)
            ids.append(row[0].toInt());
        return ids;
    }

    // The KODs whose ADI stands in ACondition to the value bound as :V: what the server finds
    // for the value itself.
    QList<int> Bagli(const QString& ACondition, const QString& AValue)
    {
        return Ids(Conn.Execute(u"SELECT KOD FROM STOK WHERE "_s + ACondition + u" ORDER BY KOD"_s,
                                {db::test::P(u"V"_s, AValue)}));
    }

    // The KODs of STOK's rows under ACondition, through the query class (the rewrite included).
    QList<int> Sorgu(const QString& ACondition)
    {
        TVtAdQuery query;
        query.SetConnection(&Conn);
        query.SQL().SetText(u"SELECT KOD FROM STOK WHERE "_s + ACondition + u" ORDER BY KOD"_s);
        query.Open();
        QList<int> ids;
        for (query.First(); !query.Eof(); query.Next())
            ids.append(query.Fields()[0]->AsInteger());
        return ids;
    }

    // The same through the connection alone: no rewrite, no marker step.
    QList<int> Dogrudan(const QString& ACondition)
    {
        return Ids(Conn.Execute(u"SELECT KOD FROM STOK WHERE "_s + ACondition + u" ORDER BY KOD"_s, {}));
    }

    // The same through an IBX query and its own marker step (Firebird only).
    QList<int> Ibx(const QString& ACondition)
    {
        if (!FIbDatabase.Connected()) {
            FIbDatabase.SetDatabaseName(Conn.Params().Values(u"Database"_s));
            FIbDatabase.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
            FIbDatabase.Open();
        }
        TVtIBQuery query;
        query.SetDatabase(&FIbDatabase);
        query.SetTransaction(&FIbTransaction);
        query.SQL().SetText(u"SELECT KOD FROM STOK WHERE "_s + ACondition + u" ORDER BY KOD"_s);
        query.Open();
        QList<int> ids;
        for (query.First(); !query.Eof(); query.Next())
            ids.append(query.Fields()[0]->AsInteger());
        return ids;
    }

private:
    db::TIBDatabase FIbDatabase;
    db::TIBTransaction FIbTransaction{&FIbDatabase};
};

INSTANTIATE_TEST_SUITE_P(Engines, SqlDegerler, ::testing::Values(test::svFirebird, test::svSqlite), test::ServerName);

// SQLGetStr's literal, run by SQLCalistir1 (through the query's steps) and by a script of
// SQLInsertEkle lines (the whole script rewritten), stores the value itself.
TEST_P(SqlDegerler, QuotedValuesAreStoredAsGiven)
{
    db::TADScript(&Conn).ExecuteScript(u"UPDATE STOK SET ADI = 'bos';"_s);
    TStringList lines;
    for (int i = 0; i < kDegerler.size(); ++i) {
        const QString literal = Genel->SQLGetStr(kDegerler[i], true, u"NULL"_s);
        Genel->SQLCalistir1(&Conn, u"UPDATE STOK SET ADI="_s + literal + u" WHERE KOD="_s + QString::number(i + 1),
                            Variant(0), true, false);
        genel::SQLInsertEkle(lines, u"STOK"_s, {u"KOD"_s, u"ADI"_s}, {QString::number(101 + i), literal});
    }
    ASSERT_TRUE(Genel->SQLCalistirScr(&Conn, {&lines}, true, u";"_s, false));
    for (int i = 0; i < kDegerler.size(); ++i) {
        EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD=%1"_s.arg(i + 1)).toString(), kDegerler[i])
            << "SQLCalistir1 " << kDegerler[i].toStdString();
        EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD=%1"_s.arg(101 + i)).toString(), kDegerler[i])
            << "SQLCalistirScr " << kDegerler[i].toStdString();
    }
    if (Firebird()) {
        // SUBSTRING is Firebird's form here: the first three characters of the value.
        EXPECT_EQ(Genel->SQLCalistir1(&Conn, Tek(Genel->SQLSubStr(u"A#001B#001"_s, 1, 3, true)), Variant(), true, false)
                      .ToString(),
                  u"A#0"_s);
    }
}

// Every routine's condition finds, on every path, the rows the server finds for the value bound
// as a parameter.
TEST_P(SqlDegerler, ConditionsFindTheValueOnEveryPath)
{
    db::TMemTable list;
    list.FieldDefs().Add(u"KOD"_s, db::ftString, 40);
    list.CreateDataSet();
    for (const QString& value : kDegerler) {
        list.EmptyTable();
        list.AppendRecord({Variant(value)});
        const QList<int> esit = Bagli(u"ADI = :V"_s, value);
        ASSERT_EQ(esit.size(), 1) << value.toStdString();
        const QList<int> veyaB = Bagli(u"ADI = :V OR ADI = 'B'"_s, value);
        const QList<int> ileBaslar = Bagli(u"ADI LIKE :V"_s, value + u'%');
        // What each routine writes, and the rows the value finds; the typed filter's conditions are
        // the Firebird dialect that only the query classes send.
        const struct {
            const char* Routine;
            QString Condition;
            QList<int> Rows;
            bool Rewritten;  // only through the query classes
        } cases[] = {
            {"SQLFiltreKodOlustur =", u"ADI"_s + Genel->SQLFiltreKodOlustur(value, sftEsitA), esit, false},
            {"SQLFiltreKodOlustur LIKE", u"ADI"_s + Genel->SQLFiltreKodOlustur(value, sftLike1A), ileBaslar, false},
            {"SQLInOlustur", u"ADI IN ("_s + Genel->SQLInOlustur(value + u";B"_s, u';') + u')', veyaB, false},
            {"VtSQLListFunc", u"ADI IN ("_s + Genel->VtSQLListFunc(&list, u"KOD"_s, true) + u')', esit, false},
            {"SQLGetStr", u"ADI IN ("_s + Genel->SQLGetStr(value, true, u"NULL"_s) + u",'B')"_s, veyaB, false},
            {"grid rows", u"1=1"_s + VtSelectedRowsCondition(u"ADI"_s, {value, u"B"_s}, false, dbtFirebird), veyaB,
             false},
            {"typed filter =", u"1=1"_s + BuildEditFilterCondition(u"ADI"_s, value, u","_s, sutYok, ftEsit, FtString),
             esit, true},
            {"typed filter LIKE",
             u"1=1"_s + BuildEditFilterCondition(u"ADI"_s, value, u","_s, sutYok, ftLike1, FtString), ileBaslar, true},
            {"template", u"1=1"_s + FilterSqlTemplate(u" AND ADI='%v'"_s, QString(), value), esit, true},
            {"template, a typed literal", u"1=1"_s + FilterSqlTemplate(u" AND ADI=%v"_s, QString(), QuotedStr(value)),
             esit, true},
        };
        for (const auto& c : cases) {
            const std::string trace = std::string(c.Routine) + " " + value.toStdString() + ": " + c.Condition.toStdString();
            EXPECT_EQ(Sorgu(c.Condition), c.Rows) << trace << " through the query";
            if (!c.Rewritten) {
                EXPECT_EQ(Dogrudan(c.Condition), c.Rows) << trace << " through the connection";
            }
            if (Firebird()) {
                EXPECT_EQ(Ibx(c.Condition), c.Rows) << trace << " through an IBX query";
            }
        }
    }
    // The program's own restriction between two values stays.
    EXPECT_EQ(Sorgu(u"ADI"_s + Genel->SQLFiltreKodOlustur(u"x#003y#003"_s, sftEsitA) + u" AND KOD=2 AND ADI"_s
                    + Genel->SQLFiltreKodOlustur(u"#003"_s, sftEsitDegilA)),
              QList<int>({2}));
}

// SQL Server's text: the value's pieces are joined with SQL Server's "+", which the connection
// sends as it is and the rewrite leaves as it is, the first piece of the large type, and a
// temporary table's prefix in a value is not renamed.
class SqlDegerlerSqlServer : public test::GenelSqlTest {
protected:
    void SetUp() override
    {
        GenelSqlTest::SetUp();
        if (HasFatalFailure())
            return;
        Genel->SetDatabaseType(dbtSQLServer);
        UseRecorder(Conn);
    }

    // The statements sent since the last look, without the line end a list's text ends in.
    QStringList Sent()
    {
        QStringList texts;
        for (const QString& text : Recorder->SqlTexts())
            texts.append(text.trimmed());
        Recorder->ClearLog();
        return texts;
    }

    TVtAdConnection Conn;
};

TEST_F(SqlDegerlerSqlServer, ValuesGoInSqlServersOwnForm)
{
    // Through the connection alone: nothing turns "||" into "+" there.
    db::TMemTable list;
    list.FieldDefs().Add(u"KOD"_s, db::ftString, 40);
    list.CreateDataSet();
    list.AppendRecord({Variant(u"#004B"_s)});
    Conn.ExecSQL(u"DELETE FROM T WHERE KOD IN ("_s + Genel->SQLInOlustur(u"#00FF00;B"_s, u';') + u')');
    Conn.ExecSQL(u"DELETE FROM T WHERE KOD"_s + Genel->SQLFiltreKodOlustur(u"PTMP_1"_s, sftNotLike2A));
    Conn.ExecSQL(u"DELETE FROM T WHERE KOD IN ("_s + Genel->VtSQLListFunc(&list, u"KOD"_s, true) + u')');
    Conn.ExecSQL(u"DELETE FROM T WHERE 1=1"_s + VtSelectedRowsCondition(u"KOD"_s, {u"A#001"_s}, false, dbtSQLServer));
    EXPECT_EQ(Sent(), QStringList({u"DELETE FROM T WHERE KOD IN (CAST('#' AS VARCHAR(MAX))+'00FF00','B')"_s,
                                   u"DELETE FROM T WHERE KOD NOT LIKE CAST('%PTMP' AS VARCHAR(MAX))+'_1%'"_s,
                                   u"DELETE FROM T WHERE KOD IN (CAST('#' AS VARCHAR(MAX))+'004B')"_s,
                                   u"DELETE FROM T WHERE 1=1 AND KOD IN ('-1',CAST('A#' AS VARCHAR(MAX))+'001')"_s}));

    // Through the query's steps and a script: the rewrite leaves "+" and the pieces alone.
    Genel->SQLCalistir1(&Conn, u"UPDATE STOK SET ADI="_s + Genel->SQLGetStr(u"KAPI#003"_s, true, u"NULL"_s),
                        Variant(0), true, false);
    Genel->SQLCalistir1(&Conn, u"SELECT "_s + Genel->SQLSubStr(u"A#001B#001"_s, 1, 3, true), Variant(), true, false);
    TStringList lines;
    genel::SQLInsertEkle(lines, u"STOK"_s, {u"KOD"_s, u"ADI"_s},
                         {u"100"_s, Genel->SQLGetStr(u"#002ab#002c"_s, true, u"NULL"_s)});
    EXPECT_TRUE(Genel->SQLCalistirScr(&Conn, {&lines}, true, u";"_s, false));
    // The typed filter is written in Firebird's dialect, which the query rewrites.
    TVtAdQuery query;
    query.SetConnection(&Conn);
    query.SQL().SetText(u"SELECT ID FROM T WHERE 1=1"_s
                        + BuildEditFilterCondition(u"KOD"_s, u"PTMP_1"_s, u","_s, sutYok, ftEsit, FtString)
                        + FilterSqlTemplate(u" AND AD='%v'"_s, QString(), u"PTMP_2#001"_s));
    query.Open();
    EXPECT_EQ(Sent(), QStringList({u"UPDATE STOK SET ADI=CAST('KAPI#' AS VARCHAR(MAX))+'003'"_s,
                                   u"SELECT SUBSTRING(CAST('A#' AS VARCHAR(MAX))+'001B#'+'001',1,3)"_s,
                                   u"SET NOCOUNT ON"_s,
                                   u"DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\r\n"
                                   u"INSERT INTO STOK(KOD,ADI) VALUES(100,CAST('#' AS VARCHAR(MAX))+'002ab#'+'002c')"_s,
                                   u"SELECT ID FROM T WHERE 1=1 AND KOD='PTMP'+'_1'  AND AD='PTMP'+'_2#'+'001'"_s}));
}

// What SQL Server makes of a sum of string literals, by its documented rule for "+": left to
// right, the sum of two strings of no large type is cut at 8,000 bytes, 4,000 characters for N''
// strings, without an error; when one of them is VARCHAR(MAX) or NVARCHAR(MAX) (a CAST, or a
// constant longer than that) the sum is of that type and whole. The texts here take one byte a
// character in the database's code page.
QString SqlServerSum(QStringView expr)
{
    QString sum;
    bool large = false;
    bool unicode = false;
    qsizetype i = 0;
    for (;;) {
        const bool cast = expr.mid(i).startsWith(u"CAST(");
        if (cast)
            i += 5;
        const bool n = i < expr.size() && expr[i] == u'N';
        if (n)
            ++i;
        if (i >= expr.size() || expr[i] != u'\'') {
            ADD_FAILURE() << "no literal at " << i << " of " << expr.toString().left(200).toStdString();
            return sum;
        }
        QString piece;
        for (++i; i < expr.size(); ++i) {
            if (expr[i] == u'\'') {
                if (i + 1 < expr.size() && expr[i + 1] == u'\'') {
                    piece += u'\'';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            piece += expr[i];
        }
        bool pieceLarge = piece.size() > (n ? 4000 : 8000);
        bool pieceUnicode = n;
        if (cast) {
            for (const auto& [type, isUnicode] :
                 {std::pair{u" AS VARCHAR(MAX))", false}, std::pair{u" AS NVARCHAR(MAX))", true}}) {
                if (expr.mid(i).startsWith(type)) {
                    i += QStringView(type).size();
                    pieceLarge = true;
                    pieceUnicode = pieceUnicode || isUnicode;
                }
            }
        }
        sum += piece;
        large = large || pieceLarge;
        unicode = unicode || pieceUnicode;
        if (!large)
            sum.truncate(unicode ? 4000 : 8000);
        if (i < expr.size() && expr[i] == u'+') {
            ++i;
            continue;
        }
        return sum;
    }
}

// An HTML memo of some 9,000 characters with colours, every "#00" of them the start of a marker.
QString ColouredMemo()
{
    QString memo;
    for (int i = 1; memo.size() < 9000; ++i)
        memo += u"<p style=\"color:#000000\">Satır %1: <font color=\"#FF0000\">kırmızı</font>, "
                u"<span style=\"background:#00FF00\">yeşil</span></p>\r\n"_s.arg(i);
    return memo;
}

// A value of any length that holds markers reaches SQL Server whole, through the connection, the
// query's steps and with Unicode literals; one without stays one plain literal.
TEST_F(SqlDegerlerSqlServer, ALongValueWithColoursReachesTheServerWhole)
{
    const QString memo = ColouredMemo();
    ASSERT_GE(memo.size(), 9000);
    const QString head = u"UPDATE NOTLAR SET NOT1="_s;
    const QString tail = u" WHERE ID=1"_s;
    const QString sql = head + Genel->SQLGetStr(memo, true, u"NULL"_s) + tail;
    Conn.ExecSQL(sql);
    Genel->SQLCalistir1(&Conn, sql, Variant(0), true, false);
    const QStringList sent = Sent();
    ASSERT_EQ(sent.size(), 2);
    for (const QString& text : sent) {
        ASSERT_TRUE(text.startsWith(head) && text.endsWith(tail)) << text.left(200).toStdString();
        EXPECT_EQ(SqlServerSum(QStringView(text).mid(head.size(), text.size() - head.size() - tail.size())), memo);
    }
    const QString unicode = TranslateSqlDialect(sql, u"MSSQL"_s, 0, {true, true, false});
    ASSERT_TRUE(unicode.startsWith(head) && unicode.endsWith(tail));
    EXPECT_EQ(SqlServerSum(QStringView(unicode).mid(head.size(), unicode.size() - head.size() - tail.size())), memo);

    const QString plain = QString(memo).replace(u'#', u"renk "_s);
    EXPECT_EQ(Genel->SQLGetStr(plain, true, u"NULL"_s), QuotedStr(plain));
}

}  // namespace
}  // namespace vt
