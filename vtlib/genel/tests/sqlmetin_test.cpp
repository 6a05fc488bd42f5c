// The SQL text family: literals for both servers under both locale presets, conditions, IN lists,
// names, the list-query rewritings with the quirks stored queries rely on, and the helpers that
// read queries and data sets.
#include "vtlib/genel/tests/localepreset.h"
#include "vtlib/genel/tests/sqlfixture.h"

#include "vtlib/core/data/vtadquery.h"

#include "platform/db/memtable.h"
#include "platform/db/sqlscan.h"
#include "platform/db/tests/awkwardsql.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Builds a TStringList from a QStringList, because the rewriting helpers edit a TStringList in
// place. The unique_ptr owns the list, so each test input is freed when its variable goes out of
// scope.
std::unique_ptr<TStringList> Lines(const QStringList& ALines)
{
    auto list = std::make_unique<TStringList>();
    list->Assign(ALines);
    return list;
}

// Copies every line of a TStringList into a QStringList, by index. A whole edited list can then be
// checked with one EXPECT_EQ, and a failure prints every line.
QStringList Lines(const TStringList& AList)
{
    QStringList lines;
    for (int i = 0; i < AList.Count(); ++i)
        lines.append(AList[i]);
    return lines;
}

class SqlLiterals : public test::LocalePresetTest {};
// Each test of this suite runs twice, once under the Turkish preset and once under the English
// (US) preset. Because the expected texts are fixed, any output that followed the process locale
// would fail under one of the two.
INSTANTIATE_TEST_SUITE_P(Presets, SqlLiterals, ::testing::Values(test::kTurkish, test::kEnglishUS),
                         test::PresetName);

// The same text must come out under both presets: English month abbreviations, no leading zeros
// (14:3:9, not 14:03:09) and a dot as the decimal separator. Firebird separates time parts with
// dots and SQL Server with colons.
TEST_P(SqlLiterals, DatesTimesAndNumbersReadTheSameUnderEveryLocale)
{
    const TDateTime stamp = EncodeDate(2024, 1, 5) + EncodeTime(14, 3, 9, 0);
    EXPECT_EQ(genel::SQLTarihCevir(stamp, u"NULL"_s, true, dbtFirebird), u"5.Jan.2024 14.3.9"_s);
    EXPECT_EQ(genel::SQLTarihCevir(stamp, u"NULL"_s, true, dbtSQLServer), u"5.Jan.2024 14:3:9"_s);
    EXPECT_EQ(genel::SQLTarihCevir(stamp, u"NULL"_s, false, dbtFirebird), u"5.Jan.2024"_s);
    // A nonzero date never uses the default text, here "X". Asking for the time of a midnight
    // stamp gives "0.0.0"; the time part is not dropped.
    EXPECT_EQ(genel::SQLTarihCevir(EncodeDate(2023, 12, 31), u"X"_s, true, dbtFirebird), u"31.Dec.2023 0.0.0"_s);
    // A zero date gives back the default text, and so does a negative one. For example, -3.5 with
    // an empty default gives an empty string.
    EXPECT_EQ(genel::SQLTarihCevir(0, u"NULL"_s, true, dbtFirebird), u"NULL"_s);
    EXPECT_EQ(genel::SQLTarihCevir(-3.5, u""_s, false, dbtSQLServer), u""_s);

    // For this time helper, 0 is midnight and gives "0.0.0", while 1.0, a whole day, gives empty
    // text. So zero means a time here, unlike the date helper, where zero means no value.
    EXPECT_EQ(genel::SQLSaatCevir1(1.0, dbtFirebird), u""_s);
    EXPECT_EQ(genel::SQLSaatCevir1(0, dbtFirebird), u"0.0.0"_s);
    EXPECT_EQ(genel::SQLSaatCevir1(EncodeTime(9, 5, 0, 0), dbtSQLServer), u"9:5:0"_s);

    EXPECT_EQ(genel::SQLSayiCevir(1234.5L), u"1234.5"_s);
    EXPECT_EQ(genel::SQLSayiCevir(-0.25L), u"-0.25"_s);
    EXPECT_EQ(genel::SQLSayiCevir(1000000), u"1000000"_s);
    // The Ins variant quotes the number ('2.5') and returns the default for 0. SQLdenSayiCevir
    // returns its second argument (-1 here) when the text does not parse as a number.
    EXPECT_EQ(genel::SQLSayiCevirIns(0, u"NULL"_s), u"NULL"_s);
    EXPECT_EQ(genel::SQLSayiCevirIns(2.5L, u"NULL"_s), u"'2.5'"_s);
    EXPECT_EQ(genel::SQLdenSayiCevir(u"12.75"_s, -1), 12.75L);
    EXPECT_EQ(genel::SQLdenSayiCevir(u"on iki"_s, -1), -1);
}

// Under the Turkish preset, a SQL Server stamp literal parses back to the exact stamp. Month
// abbreviations are read in capitals or mixed case, and a month name outside these abbreviations
// throws EConvertError.
TEST(SqlLiteralsTurkish, DateLiteralsReadBack)
{
    test::TLocalePreset turkish(test::kTurkish);
    const TDateTime stamp = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 9, 0);
    EXPECT_EQ(genel::SQLDateStrToDate(genel::SQLTarihCevir(stamp, {}, true, dbtSQLServer)), stamp);
    EXPECT_EQ(genel::SQLDateStrToDate(u"5.MAR.2024"_s), EncodeDate(2024, 3, 5));
    EXPECT_EQ(genel::SQLDateStrToDate(u"1.Dec.2024"_s), EncodeDate(2024, 12, 1));
    EXPECT_THROW(genel::SQLDateStrToDate(u"5.Mär.2024"_s), EConvertError);
}

TEST(SqlTexts, StringsSubstringsAndConditions)
{
    // Lower-case "null" and an all-blank string both return the default text unquoted. Only other
    // input reaches the quoting step, which doubles each single quote.
    EXPECT_EQ(genel::SQLGetStr(u"null"_s, true, u"NULL"_s, dbtFirebird), u"NULL"_s);
    EXPECT_EQ(genel::SQLGetStr(u"   "_s, true, u"-"_s, dbtFirebird), u"-"_s);
    EXPECT_EQ(genel::SQLGetStr(u"O'Neil"_s, true, u"-"_s, dbtFirebird), u"'O''Neil'"_s);
    EXPECT_EQ(genel::SQLGetStr(u"O'Neil"_s, false, u"-"_s, dbtFirebird), u"O'Neil"_s);

    // Firebird gets the FROM ... FOR form and SQL Server the comma form. With the quote flag set,
    // the first argument is taken as a string value, so it is wrapped in quotes and its inner
    // quote is doubled.
    EXPECT_EQ(genel::SQLSubStr(u"S.KOD"_s, 2, 3, false, dbtFirebird), u"SUBSTRING(S.KOD FROM 2 FOR 3)"_s);
    EXPECT_EQ(genel::SQLSubStr(u"a'b"_s, 1, 2, true, dbtSQLServer), u"SUBSTRING('a''b',1,2)"_s);

    // Every filter type is tried on the same value "O'N", so every comparison and LIKE form is
    // seen to double the quote. The Like1 forms add only a trailing %, the Like2 forms wrap the
    // value in %, and the two null tests ignore the value.
    const struct {
        TSQLFilterTypeA Type;
        const char* Expected;
    } conditions[] = {
        {sftEsitA, "='O''N'"},          {sftKucukA, "<'O''N'"},
        {sftBuyukA, ">'O''N'"},         {sftEsitDegilA, "<>'O''N'"},
        {sftKucukEsitA, "<='O''N'"},    {sftBuyukEsitA, ">='O''N'"},
        {sftLike1A, " LIKE 'O''N%'"},   {sftNotLike1A, " NOT LIKE 'O''N%'"},
        {sftLike2A, " LIKE '%O''N%'"},  {sftNotLike2A, " NOT LIKE '%O''N%'"},
        {sftIsNullA, " IS NULL"},       {sftIsNotNullA, " IS NOT NULL"},
    };
    for (const auto& c : conditions)
        EXPECT_EQ(genel::SQLFiltreKodOlustur(u"O'N"_s, c.Type, dbtFirebird), QString::fromUtf8(c.Expected)) << c.Type;

    // Items are split on the separator and quoted as they stand, with inner spaces kept. An empty
    // middle item becomes '', a trailing separator adds no item, and an all-blank input gives a
    // single ''.
    const struct {
        const char* Value;
        const char* Expected;
    } lists[] = {
        {"A;B", "'A','B'"},     {"   ", "''"},        {"A;;B", "'A','','B'"},
        {"A;B;", "'A','B'"},    {" A ;B", "' A ','B'"}, {"O'N", "'O''N'"},
    };
    for (const auto& c : lists)
        EXPECT_EQ(genel::SQLInOlustur(QString::fromUtf8(c.Value), u';', dbtFirebird), QString::fromUtf8(c.Expected)) << c.Value;
}

TEST(SqlTexts, NamesAreNamesOrRefused)
{
    using Q = db::TSqlQuoting;
    // Whether Firebird, SQL Server and SQLite each read the text as one name and nothing else, and
    // whether it is one that every server reads alike (the check without a server).
    const struct {
        // The server-less column is not simply the three server columns combined. "[STOK KART]"
        // passes it although Firebird refuses it, while "[\"]" fails it although both SQL Server
        // and SQLite accept it.
        const char* Name;
        bool Firebird, SqlServer, SQLite, Every;
    } names[] = {
        {"STOK", true, true, true, true},
        {"S.KOD", true, true, true, true},
        {"dbo.STOK", true, true, true, true},
        {"_X$1", true, true, true, true},
        {"\"Stok Kartı\"", true, true, true, true},
        {"\"a\"\"b\".\"c\"", true, true, true, true},
        {"A.B.C", true, true, true, true},
        {"ÜRÜN", true, true, true, true},
        {"ΑΠΟΘΗΚΗ", true, true, true, true},
        {"\"[\"", true, true, true, true},
        {"\"#00\"", true, true, true, true},
        {"\"!001\"", true, true, true, true},
        // Brackets are names on SQL Server and SQLite only; Firebird refuses the statement.
        {"[STOK KART]", false, true, true, true},
        {"dbo.[STOK KART]", false, true, true, true},
        // SQLite ends a bracketed name at its first "]", and reads on as code after it; Firebird
        // reads the double quote inside as the start of a name.
        {"[a]]b;--]", false, true, false, false},
        {"[a]]b]", false, true, false, false},
        {"[\"]", false, true, true, false},
        {"[a'b]", false, true, true, false},
        {"[a--b]", false, true, true, false},
        {"`ÜRÜN`", false, false, true, false},
        {"`a``b`", false, false, true, false},
        // A marker inside a name would be acted on by the queries' marker steps.
        {"\"G_KURBAN#004\".[#004\", 1000) FROM RDB$DATABASE --]", false, false, false, false},
        {"\"KURBAN#004\".[#004\" --]", false, false, false, false},
        {"\"A#001\"", false, false, false, false},
        {"[B#005]", false, false, false, false},
        {"`C#003`", false, false, false, false},
        {"\"!002!X\"", false, false, false, false},
        {"", false, false, false, false},
        {"1ABC", false, false, false, false},
        {"STOK;DROP TABLE X", false, false, false, false},
        {"STOK S", false, false, false, false},
        {"A.B.C.D", false, false, false, false},
        {"\"\"", false, false, false, false},
        {"\"open", false, false, false, false},
        {"A.", false, false, false, false},
        {".A", false, false, false, false},
        {"STOK--", false, false, false, false},
        {"KOD)", false, false, false, false},
        {"(SELECT 1)", false, false, false, false},
        {"*", false, false, false, false},
        {"S.*", false, false, false, false},
        {"A B", false, false, false, false},
        {"G STOK", false, false, false, false},
        {"[]", false, false, false, false},
        {"[open", false, false, false, false},
        {"[a]]", false, false, false, false},
        {"a]", false, false, false, false},
        {"[a] b", false, false, false, false},
        {"STOK/*", false, false, false, false},
        {"$A", false, false, false, false},
        {"#", false, false, false, false},
        {"``", false, false, false, false},
    };
    for (const auto& c : names) {
        const QString name = QString::fromUtf8(c.Name);
        // The same text goes through all four checks. The streamed suffix names the server, so a
        // failing row points to one server.
        EXPECT_EQ(genel::IsSQLAdi(name, Q::Firebird), c.Firebird) << c.Name << " on Firebird";
        EXPECT_EQ(genel::IsSQLAdi(name, Q::SqlServer), c.SqlServer) << c.Name << " on SQL Server";
        EXPECT_EQ(genel::IsSQLAdi(name, Q::SQLite), c.SQLite) << c.Name << " on SQLite";
        EXPECT_EQ(genel::IsSQLAdi(name), c.Every) << c.Name << " on every server";
    }
    // A NUL character inside quotes is refused even by the server-less check.
    EXPECT_FALSE(genel::IsSQLAdi(u"\"A"_s + QChar(0) + u"\""_s)) << "a NUL ends the statement where it is passed on";
    // The extra flags widen what passes. The first lets "*" through. The second allows one alias
    // after the name, separated by any run of spaces and itself plain, quoted or bracketed; any
    // text after the alias, such as a WHERE, still fails.
    EXPECT_TRUE(genel::IsSQLAdi(u"*"_s, true));
    EXPECT_TRUE(genel::IsSQLAdi(u"*"_s, Q::SQLite, true));
    EXPECT_TRUE(genel::IsSQLAdi(u"STOK S"_s, false, true));
    EXPECT_TRUE(genel::IsSQLAdi(u"STOK   S"_s, false, true));
    EXPECT_TRUE(genel::IsSQLAdi(u"STOK \"S\""_s, false, true));
    EXPECT_TRUE(genel::IsSQLAdi(u"[STOK KART] K"_s, false, true));
    EXPECT_TRUE(genel::IsSQLAdi(u"[STOK KART] K"_s, Q::SqlServer, false, true));
    // Allowing an alias does not lift Firebird's refusal of a bracketed name.
    EXPECT_FALSE(genel::IsSQLAdi(u"[STOK KART] K"_s, Q::Firebird, false, true));
    EXPECT_FALSE(genel::IsSQLAdi(u"STOK S WHERE 1=1"_s, false, true));

    // A table text is a FROM list; what would end the statement or hide code in it, as the server
    // reads it, is refused, and so is a marker anywhere in it.
    const struct {
        // A table text is wider than a name: it may hold joins, ON conditions whose quoted text
        // contains ; and --, and sub-selects. Unbalanced quotes, brackets or parentheses,
        // comments, a second statement and blank text are refused on all three servers.
        const char* Table;
        bool Firebird, SqlServer, SQLite;
    } tables[] = {
        {"STOK", true, true, true},
        {"STOK S JOIN HAREKET H ON H.STOK_KOD=S.KOD", true, true, true},
        {"STOK S LEFT JOIN HAREKET H ON (H.STOK_KOD = S.KOD AND H.TIP = 'a;b--c')", true, true, true},
        {"(SELECT KOD FROM STOK) X", true, true, true},
        {"ÜRÜN Ü, \"Depo; Ana\" D", true, true, true},
        {"[STOK KART] K", false, true, true},
        {"KURBAN `\"` WHERE 1=1 -- \"`", true, true, false},
        {"KURBAN K WHERE K.A = q'{'}' OR 1=1 --'", false, true, true},
        {"KURBAN -#004#004-", false, false, false},
        {"KURBAN -#002#002-", false, false, false},
        {"KURBAN -#003 #003-", false, false, false},
        {"STOK S WHERE S.ADI = 'x#004'", false, false, false},
        {"\"T!001!X\" T", false, false, false},
        {"", false, false, false},
        {"   ", false, false, false},
        {"STOK; DELETE FROM STOK", false, false, false},
        {"STOK --", false, false, false},
        {"STOK /* x */ S", false, false, false},
        {"STOK WHERE A = 'x", false, false, false},
        {"\"STOK", false, false, false},
        {"[STOK", false, false, false},
        {"STOK]", false, false, false},
        {"STOK)", false, false, false},
        {"(STOK", false, false, false},
        {"STOK) UNION (SELECT 1", false, false, false},
    };
    for (const auto& c : tables) {
        const QString table = QString::fromUtf8(c.Table);
        EXPECT_EQ(genel::IsSQLTabloMetni(table, Q::Firebird), c.Firebird) << c.Table << " on Firebird";
        EXPECT_EQ(genel::IsSQLTabloMetni(table, Q::SqlServer), c.SqlServer) << c.Table << " on SQL Server";
        EXPECT_EQ(genel::IsSQLTabloMetni(table, Q::SQLite), c.SQLite) << c.Table << " on SQLite";
    }

    // Each call appends one INSERT line. Names and values are joined with commas and no spaces,
    // the line ends with a semicolon, and values are taken as SQL text already formed.
    TStringList list;
    genel::SQLInsertEkle(list, u"STOK"_s, {u"KOD"_s, u"ADI"_s}, {u"1"_s, u"'Kalem'"_s});
    EXPECT_EQ(Lines(list), QStringList{u"INSERT INTO STOK(KOD,ADI) VALUES(1,'Kalem');"_s});
    // Names as the servers write them, in any alphabet, each appended as its one line.
    genel::SQLInsertEkle(list, u"[STOK KART]"_s, {u"A"_s}, {u"1"_s});
    genel::SQLInsertEkle(list, u"ÜRÜN"_s, {u"AD"_s, u"\"Ürün Adı\""_s}, {u"'Çay'"_s, u"'x'"_s});
    EXPECT_EQ(Lines(list), QStringList({u"INSERT INTO STOK(KOD,ADI) VALUES(1,'Kalem');"_s,
                                        u"INSERT INTO [STOK KART](A) VALUES(1);"_s,
                                        u"INSERT INTO ÜRÜN(AD,\"Ürün Adı\") VALUES('Çay','x');"_s}));
    // Refused calls throw EArgumentException: a table text that is not a name, a column that is
    // not a name, or name and value lists of different lengths. The final count of 3 shows that no
    // refused call appended a line.
    EXPECT_THROW(genel::SQLInsertEkle(list, u"STOK(KOD) SELECT"_s, {u"KOD"_s}, {u"1"_s}), EArgumentException);
    EXPECT_THROW(genel::SQLInsertEkle(list, u"STOK"_s, {u"KOD) VALUES(1);--"_s}, {u"1"_s}), EArgumentException);
    EXPECT_THROW(genel::SQLInsertEkle(list, u"STOK"_s, {u"KOD"_s, u"ADI"_s}, {u"1"_s}), EArgumentException);
    // The lines may run on any server: a name one server reads otherwise is refused.
    for (const QString& table : {u"\"TMP_LISTE#004\".[#004\"(USERID) VALUES(9);DELETE FROM KURBAN;--]"_s,
                                 u"[a]]b;--]"_s, u"[T'x]"_s, u"`T`"_s})
        EXPECT_THROW(genel::SQLInsertEkle(list, table, {u"KOD"_s}, {u"1"_s}), EArgumentException)
            << table.toStdString();
    // A quoted column name is refused when it holds a marker, even though the quotes alone would
    // make it a name.
    EXPECT_THROW(genel::SQLInsertEkle(list, u"STOK"_s, {u"\"KOD#003\""_s}, {u"1"_s}), EArgumentException);
    EXPECT_EQ(list.Count(), 3);
}

TEST(SqlRewrites, AnAggregateDropsOrderingOrWrapsARowLimit)
{
    // The keywords count only in capitals and only as whole words. Lower-case "first" is not a row
    // limit, and a column such as FIRSTNAME does not count as FIRST.
    EXPECT_TRUE(genel::IsSQLFirst(u"SELECT FIRST 10 KOD FROM STOK"_s));
    EXPECT_TRUE(genel::IsSQLFirst(u"SELECT TOP 5 KOD FROM STOK"_s));
    EXPECT_TRUE(genel::IsSQLFirst(u"SELECT KOD FROM STOK ROWS 5"_s));
    EXPECT_FALSE(genel::IsSQLFirst(u"SELECT first 10 KOD FROM STOK"_s));
    EXPECT_FALSE(genel::IsSQLFirst(u"SELECT FIRSTNAME FROM KISI"_s));

    // The ORDER BY clause goes by its words, its continuation line with it, and the first GROUP BY
    // line; a line that only names a column DESCRIPTION stays.
    auto list = Lines({u"SELECT S.KOD, S.DESCRIPTION FROM STOK S"_s, u"WHERE S.AKTIF=1"_s,
                              u"GROUP BY S.KOD, S.DESCRIPTION"_s, u"ORDER BY S.KOD,"_s, u"  S.DESCRIPTION DESC"_s});
    // With no row limit, the rewrite cuts the GROUP BY line, the ORDER BY line and its
    // continuation line. Only the select line and the WHERE line remain.
    genel::QueryMathAyarlaBase(*list, dbtFirebird);
    EXPECT_EQ(Lines(*list), QStringList({u"SELECT S.KOD, S.DESCRIPTION FROM STOK S"_s, u"WHERE S.AKTIF=1"_s}));
    // An ORDER BY inside a string literal is not the clause. The cut starts at the ORDER BY
    // outside quotes, and the comment line after it goes too.
    auto inLine = Lines({u"SELECT KOD FROM STOK WHERE ADI <> 'ORDER BY' ORDER BY KOD DESC"_s, u"-- son"_s});
    genel::QueryMathAyarlaBase(*inLine, dbtFirebird);
    EXPECT_EQ(Lines(*inLine), QStringList{u"SELECT KOD FROM STOK WHERE ADI <> 'ORDER BY'"_s});
    // An ORDER BY inside OVER (...) stays. Only the top-level ORDER BY on the next line is
    // removed.
    auto window = Lines({u"SELECT KOD, ROW_NUMBER() OVER (ORDER BY ADI DESC) FROM STOK"_s, u"ORDER BY KOD"_s});
    genel::QueryMathAyarlaBase(*window, dbtSQLServer);
    EXPECT_EQ(Lines(*window), QStringList{u"SELECT KOD, ROW_NUMBER() OVER (ORDER BY ADI DESC) FROM STOK"_s});

    auto limited = Lines({u"SELECT FIRST 10 KOD FROM STOK"_s, u"ORDER BY KOD"_s});
    // On Firebird, a query with a row limit keeps its ORDER BY and is wrapped whole as the derived
    // table MTH. The returned text uses CRLF line ends, including one after the last line.
    EXPECT_EQ(genel::QueryMathAyarlaBase(*limited, dbtFirebird),
              u"SELECT * FROM \r\n( \r\nSELECT FIRST 10 KOD FROM STOK\r\nORDER BY KOD\r\n) MTH\r\n"_s);
    // On SQL Server FIRST counts for nothing, TOP does, and a last ORDER BY cannot stay inside.
    auto first = Lines({u"SELECT FIRST 10 KOD FROM STOK"_s, u"ORDER BY KOD"_s});
    // On SQL Server, a FIRST query is treated as unlimited, so it only loses its ORDER BY. A TOP
    // query is wrapped, and its ORDER BY is removed before wrapping.
    genel::QueryMathAyarlaBase(*first, dbtSQLServer);
    EXPECT_EQ(Lines(*first), QStringList{u"SELECT FIRST 10 KOD FROM STOK"_s});
    auto top = Lines({u"SELECT TOP 10 KOD FROM STOK"_s, u"ORDER BY KOD"_s});
    genel::QueryMathAyarlaBase(*top, dbtSQLServer);
    EXPECT_EQ(Lines(*top), QStringList({u"SELECT * FROM "_s, u"( "_s, u"SELECT TOP 10 KOD FROM STOK"_s, u") MTH"_s}));
    // A TOP of a sub-select wraps the query too, and the outer ORDER BY, which SQL Server refuses
    // in a derived table without a TOP of its own level, goes wherever it stands.
    auto inner = Lines({u"SELECT KOD, (SELECT TOP 1 ADI FROM STOK) AS ILK FROM STOK"_s, u"ORDER BY KOD"_s, u"-- son"_s});
    // A TOP inside a sub-select is enough to make the query wrapped. The trailing comment line is
    // removed together with the ORDER BY.
    genel::QueryMathAyarlaBase(*inner, dbtSQLServer);
    EXPECT_EQ(Lines(*inner), QStringList({u"SELECT * FROM "_s, u"( "_s,
                                          u"SELECT KOD, (SELECT TOP 1 ADI FROM STOK) AS ILK FROM STOK"_s, u") MTH"_s}));
}

TEST(SqlRewrites, ConditionsGoBeforeTheLowestGroupingLine)
{
    auto both = Lines({u"SELECT GRUP, COUNT(*) FROM STOK"_s, u"WHERE FIYAT > 0"_s, u"GROUP  BY GRUP"_s,
                              u"ORDER BY GRUP"_s});
    // The condition becomes its own line between WHERE and the grouping line. "GROUP  BY" is still
    // found with two spaces, and the condition goes before GROUP BY, not before the ORDER BY under
    // it.
    genel::SqlSartEkle(*both, u" AND ADI LIKE 'K%'"_s);
    EXPECT_EQ(Lines(*both), QStringList({u"SELECT GRUP, COUNT(*) FROM STOK"_s, u"WHERE FIYAT > 0"_s,
                                        u" AND ADI LIKE 'K%'"_s, u"GROUP  BY GRUP"_s, u"ORDER BY GRUP"_s}));

    auto order = Lines({u"SELECT KOD FROM STOK"_s, u"ORDER BY KOD"_s, u"  order by ADI"_s});
    // With a capital ORDER BY and a lower-case order by below it, the condition lands just before
    // the lower line, after both earlier lines.
    genel::SqlSartEkle(*order, u"WHERE KOD > 1"_s);
    EXPECT_EQ(Lines(*order),
              QStringList({u"SELECT KOD FROM STOK"_s, u"ORDER BY KOD"_s, u"WHERE KOD > 1"_s, u"  order by ADI"_s}));

    // The clause is found in the whole text only in capitals; a lower-case one is no clause.
    auto lower = Lines({u"SELECT KOD FROM STOK"_s, u"group by KOD"_s});
    // With only a lower-case group by, no clause is found and the condition is appended at the
    // end, as index 2.
    genel::SqlSartEkle(*lower, u"HAVING COUNT(*) > 1"_s);
    EXPECT_EQ((*lower)[2], u"HAVING COUNT(*) > 1"_s);

    auto neither = Lines({u"SELECT KOD FROM STOK"_s});
    // With no grouping line at all, the condition is appended as the last line.
    genel::SqlSartEkle(*neither, u"WHERE KOD > 1"_s);
    EXPECT_EQ(Lines(*neither), QStringList({u"SELECT KOD FROM STOK"_s, u"WHERE KOD > 1"_s}));
}

TEST(SqlRewrites, AliasesReplacePlainTextAndDefinitionsFollowTheServer)
{
    const QString sql = u"SELECT STOK.KOD, STOKKART.KOD, XSTOK.KOD FROM STOK, PTMP_LISTE"_s;
    // A name is replaced only where it is followed by a dot, as plain text. XSTOK.KOD becomes
    // XS.KOD, STOKKART.KOD stays unless STOKKART is listed, and the FROM list, with no dot, stays.
    // On SQL Server, the PTMP_ prefix also becomes ##.
    EXPECT_EQ(genel::AliasReplaceStr(sql, {u"STOK"_s}, {u"S"_s}, dbtFirebird),
              u"SELECT S.KOD, STOKKART.KOD, XS.KOD FROM STOK, PTMP_LISTE"_s);
    EXPECT_EQ(genel::AliasReplaceStr(sql, {u"STOK"_s, u"STOKKART"_s}, {u"S"_s, u"K"_s}, dbtSQLServer),
              u"SELECT S.KOD, K.KOD, XS.KOD FROM STOK, ##LISTE"_s);
    // Name and alias lists of different lengths throw EArgumentException.
    EXPECT_THROW(genel::AliasReplaceStr(sql, {u"STOK"_s}, {}, dbtFirebird), EArgumentException);

    const QString table = u"CREATE TABLE T (A VARCHAR(20) COLLATE PXW_TURK_CI_AI, B TIMESTAMP, "
                          u"C BLOB SUB_TYPE 1 SEGMENT SIZE 80)"_s;
    // For SQL Server, the COLLATE clause is dropped and its leading space stays. TIMESTAMP becomes
    // datetime and the text BLOB becomes [text]. With the unicode flag set, VARCHAR becomes
    // NVARCHAR and the BLOB becomes [ntext].
    EXPECT_EQ(genel::UpdateSQLReplaceStr(table, dbtSQLServer, false, {}),
              u"CREATE TABLE T (A VARCHAR(20) , B datetime, C [text])"_s);
    EXPECT_EQ(genel::UpdateSQLReplaceStr(table, dbtSQLServer, true, {}),
              u"CREATE TABLE T (A NVARCHAR(20) , B datetime, C [ntext])"_s);
    // On Firebird with the unicode flag, only the collation name is swapped for the one given.
    // Without the flag and with a blank collation, the text comes back unchanged.
    EXPECT_EQ(genel::UpdateSQLReplaceStr(table, dbtFirebird, true, u"UNICODE_CI_AI"_s),
              u"CREATE TABLE T (A VARCHAR(20) COLLATE UNICODE_CI_AI, B TIMESTAMP, "
              u"C BLOB SUB_TYPE 1 SEGMENT SIZE 80)"_s);
    EXPECT_EQ(genel::UpdateSQLReplaceStr(table, dbtFirebird, false, u"  "_s), table);
}

class SqlMetinTest : public test::GenelSqlTest {};

TEST_F(SqlMetinTest, MethodsFollowTheComponentsServerAndDateType)
{
    const TDateTime stamp = EncodeDate(2024, 1, 5) + EncodeTime(14, 3, 9, 0);
    // The component's methods take the server and date type set on Genel. Under dtDateOrTime a
    // stamp is written date-only unless adtTimeStamp is passed. After the switch to SQL Server,
    // the Q variant quotes the value and uses colons.
    Genel->DBDateType = dtDateOrTime;
    EXPECT_EQ(Genel->SQLTarihCevir(stamp, u"NULL"_s), u"5.Jan.2024"_s);
    EXPECT_EQ(Genel->SQLTarihCevir(stamp, u"NULL"_s, adtTimeStamp), u"5.Jan.2024 14.3.9"_s);
    Genel->DBDateType = dtTimeStamp;
    Genel->SetDatabaseType(dbtSQLServer);
    EXPECT_EQ(Genel->SQLTarihCevirQ(stamp), u"'5.Jan.2024 14:3:9'"_s);
    EXPECT_EQ(Genel->SQLTarihCevirQ(stamp, adtDateOrTime), u"'5.Jan.2024'"_s);
    // A zero stamp gives NULL unquoted, so it is a null value and not a string.
    EXPECT_EQ(Genel->SQLTarihCevirQ(0), u"NULL"_s);
    EXPECT_EQ(Genel->SQLSaatCevirIns2(1.0), u""_s);
    // 0.5 is half a day and gives '12:0:0'. A whole day (1.0) gives empty text, as the free time
    // helper does.
    EXPECT_EQ(Genel->SQLSaatCevirIns2(0.5), u"'12:0:0'"_s);
    EXPECT_EQ(Genel->SQLSubStr(u"ADI"_s, 1, 3, false), u"SUBSTRING(ADI,1,3)"_s);
    // The unicode flag is cleared again after the check, so the rest of the test runs with it off.
    Genel->SetDBIsUnicode(true);
    EXPECT_EQ(Genel->UpdateSQLReplaceStr(u"A VARCHAR(20)"_s), u"A NVARCHAR(20)"_s);
    Genel->SetDBIsUnicode(false);

    db::TMemTable times;
    times.FieldDefs().Add(u"SAAT"_s, db::ftTime);
    times.CreateDataSet();
    // A record appended with its time field left unset makes both field helpers return NULL. After
    // 8:30:05 is set, the plain helper gives the bare time and Ins1 quotes it.
    times.Append();
    times.Post();
    EXPECT_EQ(Genel->SQLSaatCevir2(times.Fields()[0]), u"NULL"_s);
    EXPECT_EQ(Genel->SQLSaatCevirIns1(times.Fields()[0]), u"NULL"_s);
    times.Edit();
    times.Fields()[0]->SetAsDateTime(EncodeTime(8, 30, 5, 0));
    times.Post();
    EXPECT_EQ(Genel->SQLSaatCevir2(times.Fields()[0]), u"8:30:5"_s);
    EXPECT_EQ(Genel->SQLSaatCevirIns1(times.Fields()[0]), u"'8:30:5'"_s);
}

TEST_F(SqlMetinTest, DistinctValuesOfAFieldComeAsAnInListAndTheCursorStays)
{
    db::TMemTable table;
    table.FieldDefs().Add(u"KOD"_s, db::ftString, 10);
    table.CreateDataSet();
    // An empty table gives -1, quoted or unquoted as asked.
    EXPECT_EQ(Genel->VtSQLListFunc(&table, u"KOD"_s, true), u"'-1'"_s);
    EXPECT_EQ(Genel->VtSQLListFunc(&table, u"KOD"_s, false), u"-1"_s);
    for (const char* value : {"a", "A", "", "b", "O'N", "a"})
        table.AppendRecord({Variant(QString::fromUtf8(value))});
    table.SetRecNo(4);
    table.DisableControls();
    // Values are distinct regardless of case and keep the first spelling seen, so "a" is kept and
    // "A" is not. The empty value is left out, and a quote is doubled only in the quoted form.
    EXPECT_EQ(Genel->VtSQLListFunc(&table, u"KOD"_s, true), u"'a','b','O''N'"_s);
    EXPECT_EQ(Genel->VtSQLListFunc(&table, u"KOD"_s, false), u"a,b,O'N"_s);
    // The helper walks the table but puts the cursor back on record 4. It also leaves the controls
    // disabled as it found them, so one EnableControls is still enough.
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_TRUE(table.ControlsDisabled());
    table.EnableControls();
    EXPECT_FALSE(table.ControlsDisabled());

    // No more than 1300 distinct values.
    db::TMemTable many;
    many.FieldDefs().Add(u"KOD"_s, db::ftInteger);
    many.CreateDataSet();
    // Among 1400 distinct integers, only the first 1300 in record order are listed, which is why
    // the last one is 1300.
    for (int i = 1; i <= 1400; ++i)
        many.AppendRecord({Variant(i)});
    const QStringList values = Genel->VtSQLListFunc(&many, u"KOD"_s, false).split(u',');
    ASSERT_EQ(values.size(), 1300);
    EXPECT_EQ(values.last(), u"1300"_s);
}

TEST_F(SqlMetinTest, QueriesAreSummedAndAliasedOnTheServer)
{
    db::TADConnection connection;
    UseSqlite(connection);
    connection.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP, FIYAT) VALUES (1, 'Kalem', 'K', 2.5), "
                       u"(2, 'Defter', 'K', 10), (3, 'Silgi', 'S', 1), (4, 'Cetvel', 'K', 4)"_s);
    TVtAdQuery filter;
    filter.SetConnection(&connection);
    filter.SQL().SetText(u"SELECT KOD, ADI, FIYAT AS TUTAR, FIYAT * 2 AS IKI FROM STOK\r\nWHERE GRUP = :GRUP\r\n"
                         u"ORDER BY KOD DESC"_s);
    filter.ParamByName(u"GRUP"_s)->SetAsString(u"K"_s);
    filter.Open();
    // The select list comes back with each column qualified by its table, and the AS alias of a
    // plain column is kept. The computed column FIYAT * 2 is left out.
    EXPECT_EQ(Genel->GetQuerySelectSQL(&filter), u"STOK.KOD,STOK.ADI,STOK.FIYAT AS TUTAR"_s);

    TVtAdQuery sum;
    sum.SetConnection(&connection);
    // The given select replaces the first line. The WHERE line stays, the extra condition follows
    // it as its own line, and ORDER BY goes. The query opens with the filter's parameter: group K
    // and KOD > 1 leave Defter 10 and Cetvel 4, so the sum is 14 and the count 2.
    Genel->SQLSUM(&sum, &filter, u"SELECT SUM(FIYAT), COUNT(*) FROM STOK"_s, u" AND KOD > 1"_s);
    EXPECT_EQ(sum.SQL().Text(), u"SELECT SUM(FIYAT), COUNT(*) FROM STOK\r\nWHERE GRUP = :GRUP\r\n AND KOD > 1\r\n"_s);
    EXPECT_DOUBLE_EQ(sum.Fields()[0]->AsFloat(), 14);
    EXPECT_EQ(sum.Fields()[1]->AsInteger(), 2);

    // For the open filter, the pair is stored in its alias list as STOK=S. The unopened query's
    // SQL text is rewritten instead, and its FROM list is left alone.
    Genel->AliasReplace(&filter, {u"STOK"_s}, {u"S"_s});
    EXPECT_EQ(filter.AliasList()->Text(), u"STOK=S\r\n"_s);
    TVtAdQuery aliased;
    aliased.SQL().SetText(u"SELECT STOK.KOD FROM STOK"_s);
    Genel->AliasReplace(&aliased, {u"STOK"_s}, {u"S"_s});
    EXPECT_EQ(aliased.SQL().Text(), u"SELECT S.KOD FROM STOK\r\n"_s);
}


TEST(SqlRewrites, TheAwkwardSqlOfTheDataLayerReadsTheSameHere)
{
    // IsSQLFirst must agree with the data layer's row-limit reading on every sample of the shared
    // awkward-SQL list. The sample's name is streamed so a failure points to one case.
    for (const db::test::TAwkwardSql& c : db::test::AwkwardSql())
        EXPECT_EQ(genel::IsSQLFirst(c.Sql), c.RowLimit) << c.Name;
}

// Counts and sums of list queries against what the query itself returns, on both engines.
class SqlMathRun : public test::GenelSqlEngineTest {
protected:
    void SetUp() override
    {
        GenelSqlEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        // Three rows are added to the fixture's tables: two in group K with FIYAT 10 and 20, and
        // one in S. So every list query below returns 2 rows with a sum of 30.
        Conn.Open();
        Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP, FIYAT) VALUES (1, 'Kalem', 'K', 10)"_s);
        Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP, FIYAT) VALUES (2, 'Defter', 'K', 20)"_s);
        Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI, GRUP, FIYAT) VALUES (3, 'Silgi', 'S', 5)"_s);
    }

    // The rows and the sum of FIYAT that the list query returns.
    std::pair<int, double> Returned(TVtAdQuery& AList)
    {
        AList.Open();
        double sum = 0;
        for (AList.First(); !AList.Eof(); AList.Next())
            sum += AList.FieldByName(u"FIYAT"_s)->AsFloat();
        // RecordCount is read only after the loop has walked every row. The query is closed again
        // before it is handed to the helpers.
        const int rows = AList.RecordCount();
        AList.Close();
        return {rows, sum};
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, SqlMathRun, ::testing::Values(test::svFirebird, test::svSqlite), test::ServerName);

TEST_P(SqlMathRun, CountsAndSumsMatchTheRowsOfAQueryWithADescriptionColumn)
{
    // There are three query shapes: ORDER BY on its own line, FROM on a second line, and an ORDER
    // BY continued on the next line. Each must give 2 rows and a sum of 30.
    const QList<QStringList> queries = {
        {u"SELECT KOD, ADI AS DESCRIPTION, FIYAT FROM STOK"_s, u"WHERE GRUP = :GRUP"_s, u"ORDER BY KOD DESC"_s},
        {u"SELECT KOD, ADI AS DESCRIPTION, FIYAT"_s, u"FROM STOK"_s, u"WHERE GRUP = :GRUP"_s, u"ORDER BY KOD"_s},
        {u"SELECT KOD, ADI AS DESCRIPTION, FIYAT FROM STOK"_s, u"WHERE GRUP = :GRUP"_s, u"ORDER BY GRUP,"_s,
         u"  KOD DESC"_s},
    };
    for (const QStringList& lines : queries) {
        SCOPED_TRACE(lines.join(u" | "_s).toStdString());
        TVtAdQuery list;
        list.SetConnection(&Conn);
        list.SQL().Assign(lines);
        list.ParamByName(u"GRUP"_s)->SetAsString(u"K"_s);
        const auto [rows, sum] = Returned(list);
        ASSERT_EQ(rows, 2);

        // The count replaces the first line with its own select and FROM; a sum's select takes
        // the FROM of the first line only when that line has it.
        const bool fromOnFirst = lines[0].contains(u" FROM "_s);
        const QString from = fromOnFirst ? u" FROM STOK"_s : QString();
        if (fromOnFirst) {
            // The count is checked only when the first line holds FROM, since the count replaces
            // that whole line with its own select and FROM.
            EXPECT_EQ(Genel->KayitSayisiAl1(&list, u"STOK"_s, u"KOD"_s), rows);
        }
        TVtAdQuery total;
        total.SetConnection(&Conn);
        // For the second query the select gets no FROM. The "FROM STOK" line that follows the
        // replaced first line supplies it, and the WHERE line keeps group K.
        Genel->SQLSUM(&total, &list, u"SELECT SUM(FIYAT)"_s + from, QString());
        // Both rows of group K must be summed (10 + 20 = 30), which shows that the removed ORDER
        // BY dropped no condition.
        EXPECT_DOUBLE_EQ(total.Fields()[0]->AsFloat(), sum);
    }
}

}  // namespace
}  // namespace vt
