// The one SQL scanner and the readers of the data layer that go through it: parameter marks, the
// leading keyword, the script splitter and the update table, each over the table of awkward SQL.
#include "platform/db/params.h"
#include "platform/db/script.h"
#include "platform/db/sqlscan.h"
#include "platform/db/sqltext.h"
#include "platform/db/tests/awkwardsql.h"

#include <gtest/gtest.h>

namespace vt::db::test {
namespace {

using namespace Qt::StringLiterals;

class AwkwardSqlTest : public ::testing::TestWithParam<TAwkwardSql> {};

INSTANTIATE_TEST_SUITE_P(Cases, AwkwardSqlTest, ::testing::ValuesIn(AwkwardSql()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(AwkwardSqlTest, EveryReaderOfTheDataLayerSeesTheSameCode)
{
    const TAwkwardSql& c = GetParam();
    EXPECT_EQ(BindParamNames(c.Sql), c.Marks);
    EXPECT_EQ(SqlParamNames(c.Sql), c.Marks);
    EXPECT_EQ(SqlLeadingKeyword(c.Sql), c.Leading);
    EXPECT_EQ(SqlFirstFromTable(c.Sql), c.FromTable);
    QStringList commands;
    QList<int> lines;
    for (const TADScriptCommand& command : SplitSqlScript(c.Sql)) {
        commands.append(command.Text);
        lines.append(command.Line);
    }
    EXPECT_EQ(commands, c.Commands);
    EXPECT_EQ(lines, c.CommandLines);
    bool limit = false;
    for (const char16_t* word : {u"FIRST", u"TOP", u"ROWS"})
        limit = limit || FindSqlKeyword(c.Sql, QStringView(word), 0, -1).Start >= 0;
    EXPECT_EQ(limit, c.RowLimit);
}

TEST(SqlScan, SegmentsAndTheirEnds)
{
    struct TCase {
        QString Sql;
        QList<TSqlSegmentKind> Kinds;
        QStringList Texts;
        QList<bool> Closed;
    };
    using K = TSqlSegmentKind;
    const QList<TCase> cases = {
        {u"A 'b''c' \"d\"\"e\" -- f\rG"_s,
         {K::Code, K::Literal, K::Code, K::QuotedName, K::Code, K::Comment, K::Code},
         {u"A "_s, u"'b''c'"_s, u" "_s, u"\"d\"\"e\""_s, u" "_s, u"-- f"_s, u"\rG"_s},
         {true, true, true, true, true, true, true}},
        {u"/* x */y/* z"_s, {K::Comment, K::Code, K::Comment}, {u"/* x */"_s, u"y"_s, u"/* z"_s}, {true, true, false}},
        {u"'ab''"_s, {K::Literal}, {u"'ab''"_s}, {false}},
        {u"\""_s, {K::QuotedName}, {u"\""_s}, {false}},
        {u"a-b/c"_s, {K::Code}, {u"a-b/c"_s}, {true}},
    };
    for (const TCase& c : cases) {
        QList<TSqlSegmentKind> kinds;
        QStringList texts;
        QList<bool> closed;
        ScanSqlSegments(c.Sql, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
            kinds.append(kind);
            texts.append(c.Sql.mid(from, to - from));
            closed.append(SqlSegmentClosed(c.Sql, from, to, kind));
        });
        EXPECT_EQ(kinds, c.Kinds) << c.Sql.toStdString();
        EXPECT_EQ(texts, c.Texts) << c.Sql.toStdString();
        EXPECT_EQ(closed, c.Closed) << c.Sql.toStdString();
    }
}

// Each server's names: SQL Server's [brackets] with "]]" inside, SQLite's [brackets] that the
// first "]" ends and its `backquotes`, neither of them on Firebird, whose q'...' this scanner
// does not follow. An apostrophe inside a name starts no literal.
TEST(SqlScan, EachServerReadsItsOwnNames)
{
    using K = TSqlSegmentKind;
    using Q = TSqlQuoting;
    struct TCase {
        const char* Name;
        Q Quoting;
        QString Sql;
        QList<TSqlSegmentKind> Kinds;
        QStringList Texts;
        QList<bool> Closed;
    };
    const QList<TCase> cases = {
        {"SQL Server brackets", Q::SqlServer, u"A [b]]c'd] [e"_s, {K::Code, K::QuotedName, K::Code, K::QuotedName},
         {u"A "_s, u"[b]]c'd]"_s, u" "_s, u"[e"_s}, {true, true, true, false}},
        {"SQLite brackets end at the first ]", Q::SQLite, u"A [b]]c'd] [e"_s,
         {K::Code, K::QuotedName, K::Code, K::Literal}, {u"A "_s, u"[b]"_s, u"]c"_s, u"'d] [e"_s},
         {true, true, true, false}},
        {"SQLite backquotes", Q::SQLite, u"`a``b'` `\"` -- x"_s,
         {K::QuotedName, K::Code, K::QuotedName, K::Code, K::Comment},
         {u"`a``b'`"_s, u" "_s, u"`\"`"_s, u" "_s, u"-- x"_s}, {true, true, true, true, true}},
        {"backquotes are code on SQL Server", Q::SqlServer, u"`\"` -- \"`"_s, {K::Code, K::QuotedName, K::Code},
         {u"`"_s, u"\"` -- \""_s, u"`"_s}, {true, true, true}},
        {"brackets are code on Firebird", Q::Firebird, u"A [b]]c'd] [e"_s, {K::Code, K::Literal},
         {u"A [b]]c"_s, u"'d] [e"_s}, {true, false}},
        // SQL Server nests block comments; the others end one at its first "*/".
        {"SQL Server nests comments", Q::SqlServer, u"/* a /* b */ it's */, 'x||y' /* c /* d */"_s,
         {K::Comment, K::Code, K::Literal, K::Code, K::Comment},
         {u"/* a /* b */ it's */"_s, u", "_s, u"'x||y'"_s, u" "_s, u"/* c /* d */"_s}, {true, true, true, true, false}},
        {"Firebird does not", Q::Firebird, u"/* a /* b */ it's */, 'x'"_s,
         {K::Comment, K::Code, K::Literal, K::Code, K::Literal}, {u"/* a /* b */"_s, u" it"_s, u"'s */, '"_s, u"x"_s, u"'"_s},
         {true, true, true, true, false}},
        {"nor SQLite", Q::SQLite, u"/* a /* b */ c */"_s, {K::Comment, K::Code}, {u"/* a /* b */"_s, u" c */"_s},
         {true, true}},
        {"a slash and a star of one comment", Q::SqlServer, u"/*/ x */ y /**/"_s, {K::Comment, K::Code, K::Comment},
         {u"/*/ x */"_s, u" y "_s, u"/**/"_s}, {true, true, true}},
    };
    for (const TCase& c : cases) {
        QList<TSqlSegmentKind> kinds;
        QStringList texts;
        QList<bool> closed;
        ScanSqlSegments(c.Sql, c.Quoting, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
            kinds.append(kind);
            texts.append(c.Sql.mid(from, to - from));
            closed.append(SqlSegmentClosed(c.Sql, from, to, kind, c.Quoting));
        });
        EXPECT_EQ(kinds, c.Kinds) << c.Name;
        EXPECT_EQ(texts, c.Texts) << c.Name;
        EXPECT_EQ(closed, c.Closed) << c.Name;
    }
    EXPECT_EQ(SqlQuotingOfDriver(u"MSSQL"), Q::SqlServer);
    EXPECT_EQ(SqlQuotingOfDriver(u"mssql"), Q::SqlServer);
    EXPECT_EQ(SqlQuotingOfDriver(u"SQLite"), Q::SQLite);
    EXPECT_EQ(SqlQuotingOfDriver(u"IB"), Q::Firebird);
    EXPECT_EQ(SqlQuotingOfDriver(u""), Q::Firebird);
}

TEST(SqlScan, AFragmentNeitherEndsTheStatementNorHidesCode)
{
    using Q = TSqlQuoting;
    const struct {
        QString Sql;
        bool Firebird, SqlServer, SQLite;
    } cases[] = {
        {u""_s, true, true, true},
        {u"A B JOIN C ON (C.X = B.X AND C.T = ';--')"_s, true, true, true},
        {u"F(G(1), 2)"_s, true, true, true},
        {u"\"C--\" X"_s, true, true, true},
        {u"[A;B] X"_s, false, true, true},
        {u"[A]];B] X"_s, false, true, false},
        {u"A; B"_s, false, false, false},
        {u"A -- B"_s, false, false, false},
        {u"A /* B */"_s, false, false, false},
        {u"'A"_s, false, false, false},
        {u"\"A"_s, false, false, false},
        {u"[A"_s, false, false, false},
        {u"A]"_s, false, false, false},
        {u"(A"_s, false, false, false},
        {u"A)"_s, false, false, false},
        {u"A) OR (B"_s, false, false, false},
        // SQLite reads a backquoted name where the others read code and a quoted name.
        {u"KURBAN `\"` WHERE 1=1 -- \"`"_s, true, true, false},
        {u"A `B;C`"_s, false, false, true},
        // Firebird's q'{'}' is one literal: what follows it is code there.
        {u"A WHERE B = q'{'}' OR 1=1 --'"_s, false, true, true},
        {u"A WHERE B = Q'(x)'"_s, false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSqlFragment(c.Sql, Q::Firebird), c.Firebird) << c.Sql.toStdString() << " on Firebird";
        EXPECT_EQ(IsSqlFragment(c.Sql, Q::SqlServer), c.SqlServer) << c.Sql.toStdString() << " on SQL Server";
        EXPECT_EQ(IsSqlFragment(c.Sql, Q::SQLite), c.SQLite) << c.Sql.toStdString() << " on SQLite";
    }
}

TEST(SqlScan, KeywordsAreWholeWordsOfCodeAtTheirDepth)
{
    const QString sql = u"SELECT ROW_NUMBER() OVER (ORDER BY A) FROM T -- ORDER BY X\r\n"
                        u"WHERE B = 'ORDER BY' ORDER/* c */\r\n  by A, \"ORDER BY\" ORDERS BY"_s;
    const TSqlKeyword top = FindSqlKeyword(sql, u"ORDER BY");
    ASSERT_GE(top.Start, 0);
    EXPECT_EQ(sql.mid(top.Start, top.End - top.Start), u"ORDER/* c */\r\n  by"_s);
    EXPECT_EQ(top.Depth, 0);
    const TSqlKeyword inner = FindSqlKeyword(sql, u"ORDER BY", 0, 1);
    EXPECT_EQ(sql.mid(inner.Start, 5), u"ORDER"_s);
    EXPECT_LT(inner.Start, top.Start);
    EXPECT_EQ(FindLastSqlKeyword(sql, u"ORDER BY").Start, top.Start);
    EXPECT_EQ(FindSqlKeyword(sql, u"order by", 0, 0, Qt::CaseSensitive).Start, -1);
    // A parameter mark is no word.
    EXPECT_EQ(FindSqlKeyword(u"SELECT :FROM, A FROM T"_s, u"FROM").Start, 16);
    EXPECT_FALSE(HasSqlKeyword(u"SELECT A.B FROM T"_s, u"A B"));
    // Names go on in any script: İ continues a word, so FIRSTİ is no FIRST.
    EXPECT_FALSE(HasSqlKeyword(u"SELECT FIRSTİ FROM T"_s, u"FIRST", -1));
    EXPECT_TRUE(HasSqlKeyword(u"SELECT FIRST\r\n1 A FROM T"_s, u"FIRST", -1));
}

}  // namespace
}  // namespace vt::db::test
