// Scripts: splitting on the terminator with SET TERM, running in order, stopping at the first
// failure with its position, on the recorder and on embedded Firebird.
#include "platform/db/recordingconnection.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "platform/db/tests/dbtestutil.h"

#include <QTemporaryDir>

namespace vt::db::test {
namespace {

struct Cmd {
    QString Text;
    int Line;
    int Column;
};

QList<Cmd> Split(const QString& script, const QString& terminator = QStringLiteral(";"))
{
    QList<Cmd> out;
    for (const TADScriptCommand& c : SplitSqlScript(script, terminator))
        out.append({c.Text, c.Line, c.Column});
    return out;
}

void ExpectCommands(const QList<Cmd>& actual, const QList<Cmd>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].Text, expected[i].Text) << "command " << i;
        EXPECT_EQ(actual[i].Line, expected[i].Line) << "command " << i;
        EXPECT_EQ(actual[i].Column, expected[i].Column) << "command " << i;
    }
}

TEST(ScriptSplit, TerminatorsInsideLiteralsAndCommentsDoNotCount)
{
    struct Case {
        const char* Name;
        const char* Script;
        QList<Cmd> Expected;
    };
    const Case cases[] = {
        {"plain", "A;\r\n  B ;C", {{"A", 1, 1}, {"B", 2, 3}, {"C", 2, 6}}},
        {"literal", "INSERT INTO T VALUES ('a;b', 'it''s;');X", {{"INSERT INTO T VALUES ('a;b', 'it''s;')", 1, 1}, {"X", 1, 40}}},
        {"identifier", "SELECT \"A;B\" FROM T;", {{"SELECT \"A;B\" FROM T", 1, 1}}},
        {"comments", "-- one; two\nA /* ; */;\n/* only; a comment */;\n;B",
         {{"A /* ; */", 2, 1}, {"B", 4, 2}}},
        {"empty", " ; ;\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectCommands(Split(QString::fromUtf8(c.Script)), c.Expected);
    }
    // An alphabetic terminator counts only as a word of its own.
    ExpectCommands(Split(QStringLiteral("SELECT GOOD FROM T\nGO\nSELECT 2 go"), QStringLiteral("GO")),
                   {{"SELECT GOOD FROM T", 1, 1}, {"SELECT 2", 3, 1}});
}

TEST(ScriptSplit, SetTermChangesTheTerminatorForTheRest)
{
    const QString script = QStringLiteral(
        "CREATE TABLE T (A INT);\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS\nBEGIN\n  INSERT INTO T VALUES (1);\nEND^\n"
        "set term ;^\n"
        "EXECUTE PROCEDURE P;\n");
    ExpectCommands(Split(script),
                   {{"CREATE TABLE T (A INT)", 1, 1},
                    {"CREATE PROCEDURE P AS\nBEGIN\n  INSERT INTO T VALUES (1);\nEND", 3, 1},
                    {"EXECUTE PROCEDURE P", 8, 1}});
    EXPECT_EQ(ScriptCommandKind(QStringLiteral("commit work")), skCommit);
    EXPECT_EQ(ScriptCommandKind(QStringLiteral("COMMIT RETAIN")), skCommitRetaining);
    EXPECT_EQ(ScriptCommandKind(QStringLiteral("ROLLBACK")), skRollback);
    EXPECT_EQ(ScriptCommandKind(QStringLiteral("ROLLBACK TO SAVEPOINT S1")), skSQL);
}

// A script is split as the connection's server reads names: a terminator inside SQL Server's or
// SQLite's brackets, or SQLite's backquotes, ends no command; on Firebird they are code.
TEST(ScriptSplit, NamesAsTheConnectionsServerWritesThem)
{
    const QString script = QStringLiteral("INSERT INTO [A;B] VALUES (1);INSERT INTO `C;D` VALUES (2);");
    QStringList texts;
    for (const TADScriptCommand& c : SplitSqlScript(script, QStringLiteral(";"), TSqlQuoting::SQLite))
        texts.append(c.Text);
    EXPECT_EQ(texts, QStringList({"INSERT INTO [A;B] VALUES (1)", "INSERT INTO `C;D` VALUES (2)"}));
    texts.clear();
    for (const TADScriptCommand& c : SplitSqlScript(script, QStringLiteral(";"), TSqlQuoting::SqlServer))
        texts.append(c.Text);
    EXPECT_EQ(texts, QStringList({"INSERT INTO [A;B] VALUES (1)", "INSERT INTO `C", "D` VALUES (2)"}));
    EXPECT_EQ(SplitSqlScript(script).size(), 4);

    TRecordingConnection server;
    server.Open();
    server.Recording().ClearLog();
    TADScript(&server).ExecuteScript(QStringLiteral("INSERT INTO [T;X] (ID) VALUES (1);\nSELECT 2;"));
    EXPECT_EQ(server.Recording().SqlTexts(), QStringList({"INSERT INTO [T;X] (ID) VALUES (1)", "SELECT 2"}));

    // SQL Server nests block comments: the ";" inside the inner one ends no command there.
    texts.clear();
    const QString nested = QStringLiteral("/* a /* b; */ c; */ SELECT 1;SELECT 2");
    for (const TADScriptCommand& c : SplitSqlScript(nested, QStringLiteral(";"), TSqlQuoting::SqlServer))
        texts.append(c.Text);
    EXPECT_EQ(texts, QStringList({"SELECT 1", "SELECT 2"}));
    texts.clear();
    for (const TADScriptCommand& c : SplitSqlScript(nested, QStringLiteral(";"), TSqlQuoting::Firebird))
        texts.append(c.Text);
    EXPECT_EQ(texts, QStringList({"c", "*/ SELECT 1", "SELECT 2"}));

    QTemporaryDir dir;
    TADConnection sqlite;
    UseSqlite(sqlite, dir.filePath(QStringLiteral("split.db")));
    TADScript(&sqlite).ExecuteScript(QStringLiteral(
        "CREATE TABLE [T;X] (ID INTEGER);\nINSERT INTO [T;X] (ID) VALUES (1);\nINSERT INTO `T;X` (ID) VALUES (2);"));
    EXPECT_EQ(sqlite.ExecSQLScalar(QStringLiteral("SELECT SUM(ID) FROM \"T;X\"")), QVariant(3));
}

class RecordedScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conn.Open();
        Script.SetConnection(&Conn);
        Script.AddScript()->SQL().SetText(QStringLiteral(
            "INSERT INTO A VALUES (1);\nCOMMIT;\nINSERT INTO B VALUES (2);\n  UPDATE C SET X = 1;\n"
            "INSERT INTO D VALUES (4);"));
        Conn.Recording().FailMatch(QStringLiteral("^UPDATE C"), QStringLiteral("Invalid object name 'C'."), 208);
    }

    TRecordingConnection Conn;
    TADScript Script;
};

TEST_F(RecordedScriptTest, RunsInOrderInTheTransactionAndRaisesWithThePositionWithoutAHandler)
{
    Conn.StartTransaction();
    Conn.Recording().ClearLog();
    QList<int> progress;
    Script.OnProgress = [&](TADScript*, int done, int total) { progress << done << total; };
    const auto e = Raised<EADDBEngineException>([&] { Script.ExecuteAll(); });
    EXPECT_EQ(e.Message(), QStringLiteral("Invalid object name 'C'.\r\nCommand 4 at line 4, column 3"));
    EXPECT_EQ(e.ErrorCode(), 208);
    EXPECT_EQ(Conn.Recording().Events(),
              QStringList({"SQL: INSERT INTO A VALUES (1)", "Commit",
                           // after COMMIT each statement runs in a transaction of its own
                           "StartTransaction", "SQL: INSERT INTO B VALUES (2)", "Commit",
                           "StartTransaction", "SQL: UPDATE C SET X = 1", "Rollback"}));
    EXPECT_EQ(progress, QList<int>({1, 5, 2, 5, 3, 5}));
    EXPECT_EQ(Script.CallStack(), QStringList({"Command 4 at line 4, column 3"}));
    EXPECT_EQ(Script.TotalJobDone(), 3);
}

TEST_F(RecordedScriptTest, AnErrorHandlerStopsOrSkips)
{
    TADScriptCommand failed;
    QString text;
    Script.OnError = [&](TADScript*, const TADScriptCommand& c, EDatabaseError& e, TADErrorAction&) {
        failed = c;
        text = e.Message();
    };
    EXPECT_FALSE(Script.ExecuteAll());
    EXPECT_EQ(failed.Index, 3);
    EXPECT_EQ(failed.Line, 4);
    EXPECT_EQ(text, QStringLiteral("Invalid object name 'C'."));
    EXPECT_FALSE(Conn.Recording().SqlTexts().contains(QStringLiteral("INSERT INTO D VALUES (4)")));

    Conn.Recording().ClearLog();
    Script.OnError = [](TADScript*, const TADScriptCommand&, EDatabaseError&, TADErrorAction& a) { a = eaSkip; };
    EXPECT_FALSE(Script.ExecuteAll());
    EXPECT_EQ(Script.TotalErrors(), 1);
    EXPECT_EQ(Script.TotalJobDone(), 4);
    EXPECT_TRUE(Conn.Recording().SqlTexts().contains(QStringLiteral("INSERT INTO D VALUES (4)")));

    TADScript orphan;
    EXPECT_THROW(orphan.ExecuteScript(QStringLiteral("SELECT 1")), EDatabaseError);
}

class FirebirdScriptTest : public vt::test::FirebirdDbTest {};

TEST_F(FirebirdScriptTest, ProceduresWithSetTermRunAndAFailureIsPlacedInTheScript)
{
    TADConnection c;
    UseFirebird(c, DatabasePath());
    TADScript script(&c);
    EXPECT_TRUE(script.ExecuteScript(QStringLiteral(
        "CREATE TABLE LOGS (ID INTEGER NOT NULL PRIMARY KEY, MSG VARCHAR(20));\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE ADD_LOG (P_ID INTEGER, P_MSG VARCHAR(20)) AS\n"
        "BEGIN\n"
        "  INSERT INTO LOGS (ID, MSG) VALUES (:P_ID, :P_MSG);\n"
        "END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n")));
    EXPECT_EQ(script.TotalJobDone(), 3);

    c.StartTransaction();
    const auto e = Raised<EADDBEngineException>([&] {
        script.ExecuteScript(QStringLiteral(
            "EXECUTE PROCEDURE ADD_LOG(1, 'bir');\n"
            "EXECUTE PROCEDURE ADD_LOG(2, 'iki');\n"
            "\n"
            "   EXECUTE PROCEDURE ADD_LOG(1, 'yine');\n"
            "EXECUTE PROCEDURE ADD_LOG(3, 'üç');\n"));
    });
    EXPECT_TRUE(e.Message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")));
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Command 3 at line 4, column 4"))) << e.Message().toStdString();
    // The script leaves the transaction to its caller.
    EXPECT_TRUE(c.InTransaction());
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM LOGS")), QVariant(2));
    c.Rollback();
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM LOGS")), QVariant(0));
}

}  // namespace
}  // namespace vt::db::test
