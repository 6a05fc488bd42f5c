// The framework's connection: the engine version per driver and per connect, read uncommitted on
// SQL Server, and the background connection probe with its failure handler. SQL Server is played
// by the recorder; Firebird runs embedded; SQLite on a file.
#include "vtlib/core/data/vtadconnection.h"

#include "platform/db/recordingconnection.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/db/transaction.h"

#include <QTemporaryDir>
#include <QTimer>

namespace vt {
namespace {

using db::TSqlRecorder;
using db::test::UseFirebird;
using db::test::UseSqlite;

// Sent first on every MSSQL connect, before the version query.
const QString kIsolation = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
// The version query on SQL Server; its answer is what DBEngineVersion returns until the next
// close.
const QString kMssqlVersion = QStringLiteral("SELECT CAST(SERVERPROPERTY('PRODUCTVERSION') AS VARCHAR(100))");
// The statement each background probe sends to SQL Server.
const QString kMssqlProbe = QStringLiteral("SELECT CURRENT_TIMESTAMP");
// Bound on a probe's run against the embedded engine or the recorder; a probe that takes it is
// a fault in itself.
constexpr int kProbeWaitMs = 30000;

// Takes the probe failures while it lives, so that no test ends its own process.
class ProbeFailures {
public:
    // The handler may be called from a probe's thread, so reasons are appended under the lock.
    ProbeFailures()
    {
        SetConnectionProbeFailedHandler([this](const QString& AReason) {
            std::lock_guard guard(FLock);
            FReasons.append(AReason);
        });
    }
    // The handler captures this, so the object must outlive every probe that may still report.
    ~ProbeFailures() { SetConnectionProbeFailedHandler(nullptr); }

    QStringList Reasons() const
    {
        // Returns a copy taken under the lock, so callers never read the list while a probe
        // appends.
        std::lock_guard guard(FLock);
        return FReasons;
    }

private:
    mutable std::mutex FLock;
    QStringList FReasons;
};

// An "MSSQL" connection talking to recorder.
void UseRecorder(TVtAdConnection& c, std::shared_ptr<TSqlRecorder> recorder, const QString& driverId = "MSSQL")
{
    // The driver id is compared without regard to case: the first test passes mssql and still gets
    // the SQL Server set-up.
    c.SetDriverName(driverId);
    c.Params().SetValues(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    c.SetRecorder(std::move(recorder));
}

TEST(VtAdConnection, MssqlConnectSetsReadUncommittedThenReadsVersion)
{
    auto recorder = std::make_shared<TSqlRecorder>();
    // The first version answer serves one query only and the second every later one, so each
    // connect shows which query it came from.
    recorder->AnswerExact(kMssqlVersion, TSqlRecorder::Value(QStringLiteral("15.0.2000.5")), 1);
    recorder->AnswerExact(kMssqlVersion, TSqlRecorder::Value(QStringLiteral("16.0.1000.6")));
    TVtAdConnection c;
    UseRecorder(c, recorder, QStringLiteral("mssql"));

    c.Open();
    // Opening sends exactly the isolation statement and then the version query.
    EXPECT_EQ(recorder->SqlTexts(), QStringList({kIsolation, kMssqlVersion}));
    EXPECT_EQ(c.TxOptions().Isolation, db::xiDirtyRead);
    // The connection's options and its transaction both report dirty read, the level the statement
    // sets.
    EXPECT_EQ(c.Transaction()->Options().Isolation, db::xiDirtyRead);
    EXPECT_EQ(c.DBEngineVersion(), QStringLiteral("15.0.2000.5"));
    EXPECT_EQ(recorder->SqlTexts().size(), 2) << "the version is read once per connect";

    // Another server answers after the reconnect.
    c.Close();
    // Closing forgets the version; it is not kept from the last connect.
    EXPECT_EQ(c.DBEngineVersion(), QString());
    c.Open();
    EXPECT_EQ(c.DBEngineVersion(), QStringLiteral("16.0.1000.6"));

    // A transaction started on a closed connection connects it the same way.
    c.Close();
    recorder->ClearLog();
    // Starting a transaction on a closed connection opens it first, sending the same two
    // statements.
    c.StartTransaction();
    EXPECT_EQ(recorder->SqlTexts(), QStringList({kIsolation, kMssqlVersion}));
    EXPECT_TRUE(c.InTransaction());
}

TEST(VtAdConnection, FailingVersionQueryRaisesToTheConnectingCaller)
{
    auto recorder = std::make_shared<TSqlRecorder>();
    recorder->FailExact(kMssqlVersion, QStringLiteral("Login failed for user"), 18456);
    TVtAdConnection c;
    UseRecorder(c, recorder);

    // The version query's failure reaches Open's caller with the server's message and code
    // unchanged.
    const auto e = db::test::Raised<db::EADDBEngineException>([&] { c.Open(); });
    EXPECT_EQ(e.Message(), QStringLiteral("Login failed for user"));
    EXPECT_EQ(e.ErrorCode(), 18456);
    EXPECT_EQ(recorder->SqlTexts(), QStringList({kIsolation, kMssqlVersion}));
    EXPECT_THROW(c.DBEngineVersion(), db::EADDBEngineException);
}

TEST(VtAdConnection, ConnectingByItselfGetsTheSameSetUpAfterALostLink)
{
    auto recorder = std::make_shared<TSqlRecorder>();
    recorder->AnswerExact(kMssqlVersion, TSqlRecorder::Value(QStringLiteral("15.0.2000.5")), 1);
    recorder->AnswerExact(kMssqlVersion, TSqlRecorder::Value(QStringLiteral("16.0.1000.6")));
    TVtAdConnection c;
    UseRecorder(c, recorder);

    // ExecSQL on a closed connection connects by itself, with the same set-up statements first.
    c.ExecSQL(QStringLiteral("UPDATE T SET A = 1"));
    EXPECT_EQ(c.DBEngineVersion(), QStringLiteral("15.0.2000.5"));
    // DropConnections cuts the link, so the next statement fails and the connection closes.
    recorder->DropConnections();
    EXPECT_THROW(c.ExecSQL(QStringLiteral("UPDATE T SET A = 2")), db::EDatabaseError);
    EXPECT_EQ(c.DBEngineVersion(), QString()) << "closed by the lost link";
    c.ExecSQL(QStringLiteral("UPDATE T SET A = 3"));
    // The failed UPDATE of A = 2 is not in the log; the reconnect repeats both set-up statements
    // before A = 3.
    EXPECT_EQ(recorder->SqlTexts(),
              QStringList({kIsolation, kMssqlVersion, "UPDATE T SET A = 1", kIsolation, kMssqlVersion,
                           "UPDATE T SET A = 3"}));
    EXPECT_EQ(c.DBEngineVersion(), QStringLiteral("16.0.1000.6"));
}

TEST(VtAdConnection, TimerTicksEveryMinuteFromConstruction)
{
    TVtAdConnection c;
    // ConnSupply starts off; the probe cases show a tick starts no probe while it is off.
    EXPECT_FALSE(c.ConnSupply);
    ASSERT_NE(c.ConTestTimer(), nullptr);
    // The check timer is set to 60000 ms and already running once the constructor returns.
    EXPECT_EQ(c.ConTestTimer()->interval(), 60000);
    EXPECT_TRUE(c.ConTestTimer()->isActive());
}

class VtAdConnectionFirebird : public vt::test::FirebirdDbTest {};

TEST_F(VtAdConnectionFirebird, EngineVersionIsReadAfreshOnEveryConnect)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A second Firebird database, so the last connect reaches a different file than the first.
    const QString second = NewDatabase(QStringLiteral("second.fdb"));
    ASSERT_FALSE(second.isEmpty());
    TVtAdConnection c;
    // A connection never opened reports no version.
    EXPECT_EQ(c.DBEngineVersion(), QString());

    UseFirebird(c, DatabasePath());
    c.Open();
    // Embedded Firebird is expected to report a version starting with 3.
    EXPECT_TRUE(c.DBEngineVersion().startsWith(QStringLiteral("3."))) << c.DBEngineVersion().toStdString();
    c.Close();
    EXPECT_EQ(c.DBEngineVersion(), QString());

    // SQLite has no version query: what Firebird told must not stay.
    UseSqlite(c, dir.filePath(QStringLiteral("local.db")));
    c.Open();
    EXPECT_EQ(c.DBEngineVersion(), QString());
    c.Close();

    UseFirebird(c, second);
    c.Open();
    EXPECT_TRUE(c.DBEngineVersion().startsWith(QStringLiteral("3."))) << c.DBEngineVersion().toStdString();
}

TEST_F(VtAdConnectionFirebird, ProbeFailsOnlyWhenTheServerCannotBeReached)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* Name;
        bool Firebird;
        bool Unreachable;  // the copied parameters lead nowhere
        int Failures;
    };
    // Only the Firebird case whose Database parameter points at a missing file reports, once for
    // its one tick.
    const Case cases[] = {
        {"Firebird", true, false, 0},
        {"FirebirdFileGone", true, true, 1},
        // The Firebird form would fail on SQLite every time; SQLite reads the time without a table.
        {"SQLite", false, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        ProbeFailures failures;
        TVtAdConnection c;
        if (k.Firebird)
            UseFirebird(c, DatabasePath());
        else
            UseSqlite(c, dir.filePath(QStringLiteral("probe.db")));
        c.Open();
        // Parameters change after Open, so this connection stays up while the probe, working from
        // the new parameters, cannot connect.
        if (k.Unreachable)
            c.Params().SetValues(QStringLiteral("Database"), Folder() + QStringLiteral("/missing.fdb"));
        c.ConnSupply = true;

        // A tick starts the probe in the background; WaitForProbes must report it finished within
        // the bound.
        c.ConTestTimerTick();
        ASSERT_TRUE(c.WaitForProbes(kProbeWaitMs));
        EXPECT_EQ(failures.Reasons().size(), k.Failures) << failures.Reasons().join(u'\n').toStdString();
        EXPECT_TRUE(c.Connected()) << "the probe works on a connection of its own";
    }
}

// The probe against SQL Server, played by a recorder that every "MSSQL" connection reaches,
// also the probe's own on its thread.
class VtAdConnectionProbe : public ::testing::Test {
protected:
    // Install routes every MSSQL connection to Recorder, the probe's own included; TearDown
    // removes it so later tests reach no recorder.
    void SetUp() override { TSqlRecorder::Install(QStringLiteral("MSSQL"), Recorder); }
    void TearDown() override { TSqlRecorder::Install(QStringLiteral("MSSQL"), nullptr); }

    // A connected "MSSQL" connection with ConnSupply set.
    void Connect(TVtAdConnection& c)
    {
        c.SetDriverName(QStringLiteral("MSSQL"));
        c.Params().SetValues(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        c.Open();
        c.ConnSupply = true;
        // The connect statements are dropped from the log, so Probes counts only what ticks send.
        Recorder->ClearLog();
    }

    // Counts log entries equal to the probe statement.
    int Probes() const { return int(Recorder->SqlTexts().count(kMssqlProbe)); }

    std::shared_ptr<TSqlRecorder> Recorder = std::make_shared<TSqlRecorder>();
    ProbeFailures Failures;  // before the connections of the tests, so it outlives them
};

TEST_F(VtAdConnectionProbe, StartsOnEveryTickAndFailsOnlyWithTheServer)
{
    // fQuery fails the probe statement; fConnect fails the probe's own connect, so no statement is
    // sent.
    enum TFault { fNone, fQuery, fConnect };
    struct Case {
        const char* Name;
        bool Supply;
        bool Connected;
        TFault Fault;
        int Ticks;
        int Probes;     // probe statements the server gets
        int Failures;
    };
    // Every tick with supply on and the connection open starts a probe, two ticks giving two
    // statements; with supply off or the connection closed nothing runs, not even a connect.
    const Case cases[] = {
        {"ServerAnswers", true, true, fNone, 2, 2, 0},
        {"QueryFails", true, true, fQuery, 1, 1, 1},
        {"ConnectFails", true, true, fConnect, 1, 0, 1},
        {"SupplyOff", false, true, fQuery, 2, 0, 0},
        {"Closed", true, false, fQuery, 2, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // The recorder is shared by all cases, so answers and the connect error are reset first.
        Recorder->ClearAnswers();
        Recorder->SetConnectError(QString());
        // Reasons pile up across cases; only those after this count belong to the current case.
        const int failuresBefore = int(Failures.Reasons().size());
        TVtAdConnection c;
        Connect(c);
        // Set after Connect, which always turns supply on.
        c.ConnSupply = k.Supply;
        if (!k.Connected)
            c.Close();
        if (k.Fault == fQuery)
            Recorder->FailMatch(QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("TCP Provider: connection reset"));
        // Set after Connect, so only the probe's connect fails and the connection under test stays
        // open.
        if (k.Fault == fConnect)
            Recorder->SetConnectError(QStringLiteral("Login timeout expired"));

        for (int i = 0; i < k.Ticks; ++i)
            c.ConTestTimerTick();
        ASSERT_TRUE(c.WaitForProbes(kProbeWaitMs));
        EXPECT_EQ(Probes(), k.Probes);
        const QStringList reasons = Failures.Reasons().mid(failuresBefore);
        ASSERT_EQ(reasons.size(), k.Failures);
        if (k.Failures > 0) {
            EXPECT_EQ(reasons.first(), k.Fault == fQuery ? QStringLiteral("TCP Provider: connection reset")
                                                         : QStringLiteral("Login timeout expired"));
        }
        // Where nothing ran, the log must not show a probe connect either.
        if (k.Probes == 0 && k.Failures == 0) {
            EXPECT_FALSE(Recorder->Events().contains(QStringLiteral("Connect"))) << "no probe connection";
        }
    }
    Recorder->SetConnectError(QString());
}

TEST_F(VtAdConnectionProbe, DestructionWaitsForTheProbesStillRunning)
{
    // Every probe statement fails, so each probe reports.
    Recorder->FailMatch(QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("connection reset"));
    {
        TVtAdConnection c;
        Connect(c);
        c.ConTestTimerTick();
        c.ConTestTimerTick();
    }
    // The connection was destroyed straight after two ticks with no wait; both reasons being
    // present shows destruction waited for the probes.
    EXPECT_EQ(Failures.Reasons(), QStringList({"connection reset", "connection reset"}));
}

}  // namespace
}  // namespace vt
