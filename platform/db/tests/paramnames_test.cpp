// Parameters found as the statement's server writes names: SQLite's and SQL Server's bracketed
// names (an apostrophe or a colon inside), SQLite's backquotes, and nothing put into a quoted
// name on the way to the driver. Unit cases per server, SQLite end to end, SQL Server's text
// through the recorder.
#include "platform/db/adquery.h"
#include "platform/db/recordingconnection.h"
#include "platform/db/sqltext.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/variant.h"

#include <QTemporaryDir>

namespace vt::db::test {
namespace {

using namespace Qt::StringLiterals;
using Q = TSqlQuoting;

// The names, and the text the driver gets, of statements whose quoted names hold what would
// start a literal or a mark elsewhere.
TEST(ParamNames, FoundAsTheServerWritesNames)
{
    const struct {
        const char* Name;
        Q Quoting;
        QString Sql;
        QStringList Names;
        QString Positional;
    } rows[] = {
        {"SQLite, an apostrophe in a table", Q::SQLite, u"SELECT ID FROM [Ali'nin] WHERE ID = :ID"_s, {u"ID"_s},
         u"SELECT ID FROM [Ali'nin] WHERE ID = ?"_s},
        {"SQLite, an alias before the condition", Q::SQLite,
         u"SELECT TUTAR AS [KDV'li Tutar] FROM T WHERE KOD = :KOD AND GRUP = :GRUP"_s, {u"KOD"_s, u"GRUP"_s},
         u"SELECT TUTAR AS [KDV'li Tutar] FROM T WHERE KOD = ? AND GRUP = ?"_s},
        {"SQLite, a colon in a table", Q::SQLite, u"SELECT COUNT(*) FROM [T:X] WHERE USERID = :U"_s, {u"U"_s},
         u"SELECT COUNT(*) FROM [T:X] WHERE USERID = ?"_s},
        {"SQLite, backquotes", Q::SQLite, u"SELECT `A'B:C` FROM T WHERE ID = :ID"_s, {u"ID"_s},
         u"SELECT `A'B:C` FROM T WHERE ID = ?"_s},
        {"SQL Server, an apostrophe in an alias", Q::SqlServer,
         u"SELECT TUTAR AS [KDV'li Tutar] FROM T WHERE KOD = :KOD AND GRUP = :GRUP"_s, {u"KOD"_s, u"GRUP"_s},
         u"SELECT TUTAR AS [KDV'li Tutar] FROM T WHERE KOD = ? AND GRUP = ?"_s},
        {"SQL Server, a colon in a table", Q::SqlServer, u"SELECT COUNT(*) FROM [G:X] WHERE USERID = :U"_s, {u"U"_s},
         u"SELECT COUNT(*) FROM [G:X] WHERE USERID = ?"_s},
        {"SQL Server, ]] inside a name", Q::SqlServer, u"SELECT [A]]:B'] FROM T WHERE ID = :ID"_s, {u"ID"_s},
         u"SELECT [A]]:B'] FROM T WHERE ID = ?"_s},
        {"SQL Server, a nested comment", Q::SqlServer, u"/* a /* b */ it's :X */ SELECT :ID"_s, {u"ID"_s},
         u"/* a /* b */ it s : X */ SELECT ?"_s},
        // Firebird has no brackets: they are code there, and its marks are found as before.
        {"Firebird, brackets are code", Q::Firebird, u"SELECT A[1] FROM T WHERE ID = :ID"_s, {u"ID"_s},
         u"SELECT A[1] FROM T WHERE ID = ?"_s},
        {"Firebird, a block's variables", Q::Firebird,
         u"EXECUTE BLOCK (P INTEGER = :P) AS DECLARE X INTEGER; BEGIN X = :P; END"_s, {u"P"_s},
         u"EXECUTE BLOCK (P INTEGER = ?) AS DECLARE X INTEGER; BEGIN X = : P; END"_s},
        {"Firebird, a block in lower case with a comment between its words", Q::Firebird,
         u"execute /* b */ block (p integer = :p) as declare x integer; begin x = :p; end"_s, {u"p"_s},
         u"execute /* b */ block (p integer = ?) as declare x integer; begin x = : p; end"_s},
        {"Firebird, a procedure run with marks", Q::Firebird, u"EXECUTE PROCEDURE BLOCK_AS(:A, :B)"_s,
         {u"A"_s, u"B"_s}, u"EXECUTE PROCEDURE BLOCK_AS(?, ?)"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(BindParamNames(row.Sql, row.Quoting), row.Names);
        QList<TDbParamValue> params;
        for (const QString& name : row.Names)
            params.append(P(name, 1));
        EXPECT_EQ(ToPositionalSql(row.Sql, params, row.Quoting).Sql, row.Positional);
    }
    // Read as Firebird reads it, the apostrophe inside the brackets opens a literal: what made
    // the parameters after it disappear on the other servers.
    EXPECT_EQ(BindParamNames(u"SELECT ID FROM [Ali'nin] WHERE ID = :ID"_s), QStringList());
}

// A query on SQLite finds its parameters past a bracketed name, whether the text or the
// connection came first, and the rows come back.
TEST(ParamNames, SqliteQueriesRunWithTheirParameters)
{
    QTemporaryDir dir;
    TADConnection c;
    UseSqlite(c, dir.filePath(u"names.db"_s));
    TADScript(&c).ExecuteScript(
        u"CREATE TABLE [Ali'nin] (ID INTEGER, KOD VARCHAR(10), TUTAR INTEGER);\n"
        u"INSERT INTO [Ali'nin] VALUES (1, 'A', 10);\nINSERT INTO [Ali'nin] VALUES (2, 'B', 20);\n"
        u"CREATE TABLE [T:X] (USERID INTEGER);\nINSERT INTO [T:X] VALUES (5);\nINSERT INTO [T:X] VALUES (5);\n"
        u"INSERT INTO [T:X] VALUES (7);\n"_s);

    const auto rows = [&](TADQuery& q) {
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out.append(q.Fields()[0]->AsString());
        q.Close();
        return out;
    };
    {
        // The connection first, then the text.
        TADQuery q;
        q.SetConnection(&c);
        q.SQL().SetText(u"SELECT ID FROM [Ali'nin] WHERE ID = :ID"_s);
        q.ParamByName(u"ID"_s)->SetValue(Variant(2));
        EXPECT_EQ(rows(q), QStringList({u"2"_s}));
    }
    {
        // The text first, as a form's stream sets it, then the connection.
        TADQuery q;
        q.SQL().SetText(u"SELECT TUTAR AS [KDV'li Tutar] FROM [Ali'nin] WHERE KOD = :KOD OR ID = :ID"_s);
        q.SetConnection(&c);
        ASSERT_EQ(q.ParamCount(), 2);
        q.ParamByName(u"KOD"_s)->SetValue(Variant(u"A"_s));
        q.ParamByName(u"ID"_s)->SetValue(Variant(2));
        EXPECT_EQ(rows(q), QStringList({u"10"_s, u"20"_s}));
    }
    {
        TADQuery q;
        q.SetConnection(&c);
        q.SQL().SetText(u"SELECT COUNT(*) FROM [T:X] WHERE USERID = :U"_s);
        q.ParamByName(u"U"_s)->SetValue(Variant(5));
        EXPECT_EQ(rows(q), QStringList({u"2"_s}));
        q.ParamByName(u"U"_s)->SetValue(Variant(7));
        q.ExecSQL();
        EXPECT_EQ(rows(q), QStringList({u"1"_s}));
    }
    // The connection's own statements read the text as its server does too.
    EXPECT_EQ(c.ExecSQLScalar(u"SELECT COUNT(*) FROM [T:X] WHERE USERID = :U"_s, {P(u"U"_s, 5)}), QVariant(2));
}

// SQL Server's text: the query's parameters past a bracketed alias reach the server, and the
// statement goes as written.
TEST(ParamNames, SqlServerQueriesSendTheirParameters)
{
    TRecordingConnection server;
    server.Open();
    server.Recording().ClearLog();
    TADQuery q;
    q.SQL().SetText(u"SELECT TUTAR AS [KDV'li Tutar] FROM [G:X] WHERE KOD = :KOD AND GRUP = :GRUP"_s);
    q.SetConnection(&server);
    ASSERT_EQ(q.ParamCount(), 2);
    q.ParamByName(u"KOD"_s)->SetValue(Variant(u"A"_s));
    q.ParamByName(u"GRUP"_s)->SetValue(Variant(u"G"_s));
    q.ExecSQL();
    const QList<TRecordedStatement> sent = server.Recording().Statements();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Sql, q.SQL().Text());
    ASSERT_EQ(sent[0].Params.size(), 2);
    EXPECT_EQ(sent[0].Params[0].Name, u"KOD"_s);
    EXPECT_EQ(sent[0].Params[0].Value, QVariant(u"A"_s));
    EXPECT_EQ(sent[0].Params[1].Name, u"GRUP"_s);
}

}  // namespace
}  // namespace vt::db::test
