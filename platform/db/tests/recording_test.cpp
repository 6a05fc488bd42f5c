// The recording connection: what it keeps, how it answers, and its failures.
#include "platform/db/recordingconnection.h"
#include "platform/db/transaction.h"
#include "platform/db/tests/dbtestutil.h"

#include <thread>

namespace vt::db::test {
namespace {

TEST(RecordingConnection, KeepsStatementsParametersAndTransactionSteps)
{
    TRecordingConnection c;
    c.Open();
    c.ExecSQL(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    c.StartTransaction();
    c.ExecSQL(QStringLiteral("UPDATE STOK SET ADI = :ADI WHERE KOD = :KOD"),
              {P("ADI", QStringLiteral("Çay")), P("KOD", 7)});
    c.Transaction()->CommitRetaining();
    c.Transaction()->RollbackRetaining();
    c.Rollback();
    c.Close();

    EXPECT_EQ(c.Recording().Events(),
              QStringList({"Connect", "StartTransaction",
                           "SQL: SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "Commit",
                           "StartTransaction", "SQL: UPDATE STOK SET ADI = :ADI WHERE KOD = :KOD",
                           "CommitRetaining", "RollbackRetaining", "Rollback", "Disconnect"}));
    const QList<TRecordedStatement> statements = c.Recording().Statements();
    ASSERT_EQ(statements.size(), 2);
    ASSERT_EQ(statements[1].Params.size(), 2);
    EXPECT_EQ(statements[1].Params[0].Value, QVariant(QStringLiteral("Çay")));
    EXPECT_EQ(statements[1].Params[1].Name, QStringLiteral("KOD"));
    EXPECT_TRUE(statements[1].InTransaction);
}

TEST(RecordingConnection, AnswersExactThenPatternThenCountedThenDefault)
{
    TRecordingConnection c;
    TSqlRecorder& r = c.Recording();
    r.AnswerExact(QStringLiteral("SELECT 1"), TSqlRecorder::Value(1));
    r.AnswerMatch(QStringLiteral("^SELECT GEN_VALUE FROM"), TSqlRecorder::Value(qlonglong(41)), 1);
    r.AnswerMatch(QStringLiteral("^select gen_value from"), TSqlRecorder::Value(qlonglong(42)));
    r.AnswerMatch(QStringLiteral("FROM STOK"),
                  TSqlRecorder::Rows({"KOD", "ADI"}, {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}}));
    r.AnswerMatch(QStringLiteral("^DELETE"), TSqlRecorder::Affected(3));

    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT 1")), QVariant(1));
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT 1 ")), QVariant());  // exact means exact
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT GEN_VALUE FROM GEN_IDT")), QVariant(qlonglong(41)));
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT GEN_VALUE FROM GEN_IDT")), QVariant(qlonglong(42)));
    const TDbResult rows = c.Execute(QStringLiteral("SELECT KOD, ADI\nFROM STOK"), {});
    ASSERT_EQ(rows.Rows.size(), 2);
    EXPECT_EQ(rows.Columns[1].DataType, ftWideString);
    EXPECT_EQ(rows.Rows[1][1], QVariant(QStringLiteral("b")));
    EXPECT_EQ(c.ExecSQL(QStringLiteral("DELETE FROM CARI")), 3);
    EXPECT_EQ(c.ExecSQL(QStringLiteral("UPDATE X SET Y = 1")), 0);
}

TEST(RecordingConnection, ScriptedFailuresAndACutLink)
{
    TRecordingConnection c;
    TSqlRecorder& r = c.Recording();
    r.SetConnectError(QStringLiteral("Login failed for user 'sa'."), 18456);
    const auto login = Raised<EADDBEngineException>([&] { c.Open(); });
    EXPECT_EQ(login.ErrorCode(), 18456);
    EXPECT_FALSE(c.Connected());
    r.SetConnectError(QString());

    r.FailMatch(QStringLiteral("INSERT INTO STOK"), QStringLiteral("Violation of UNIQUE KEY constraint 'UQ_STOK'."),
                2627, QStringLiteral("23000"));
    const auto e = Raised<EADDBEngineException>([&] { c.ExecSQL(QStringLiteral("INSERT INTO STOK VALUES (1)")); });
    EXPECT_EQ(e.ErrorCode(), 2627);
    EXPECT_EQ(e.SQLState(), QStringLiteral("23000"));
    EXPECT_EQ(r.Events().mid(r.Events().size() - 2),
              QStringList({"SQL: INSERT INTO STOK VALUES (1)", "Rollback"}));

    r.DropConnections();
    const auto lost = Raised([&] { c.ExecSQL(QStringLiteral("SELECT 1")); });
    EXPECT_EQ(lost.Message(), QStringLiteral("connection lost to database"));
    EXPECT_FALSE(c.Connected());
    c.ExecSQL(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(c.Connected());
}

TEST(RecordingConnection, InstalledRecorderTakesConnectionsOfItsDriverOnAnyThread)
{
    auto recorder = std::make_shared<TSqlRecorder>();
    recorder->AnswerExact(QStringLiteral("SELECT CAST(SERVERPROPERTY('PRODUCTVERSION') AS VARCHAR(100))"),
                          TSqlRecorder::Value(QStringLiteral("15.0.2000.5")));
    TSqlRecorder::Install(QStringLiteral("mssql"), recorder);
    struct Uninstall {
        ~Uninstall() { TSqlRecorder::Install(QStringLiteral("MSSQL"), nullptr); }
    } uninstall;

    TADConnection c;
    c.Params().Add(QStringLiteral("DriverID=MSSQL"));
    c.Params().Add(QStringLiteral("Server=nowhere"));
    c.Open();
    EXPECT_EQ(c.ServerVersion(), QStringLiteral("15.0.2000.5"));
    c.ServerVersion();

    std::thread worker([] {
        TADConnection probe;
        probe.Params().Add(QStringLiteral("DriverID=MSSQL"));
        probe.ExecSQLScalar(QStringLiteral("SELECT CURRENT_TIMESTAMP"));
    });
    worker.join();
    EXPECT_EQ(recorder->SqlTexts(),
              QStringList({"SELECT CAST(SERVERPROPERTY('PRODUCTVERSION') AS VARCHAR(100))",
                           "SELECT CURRENT_TIMESTAMP"}));
    EXPECT_EQ(TSqlRecorder::Installed(QStringLiteral("IB")), nullptr);
}

}  // namespace
}  // namespace vt::db::test
