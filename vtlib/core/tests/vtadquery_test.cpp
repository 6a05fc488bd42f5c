// The framework's AnyDAC query: the rewrite of text and text parameters before every open and
// execute, the last error, the trace lines, the SQL debug file, the refresh of a keyed query,
// indexes, and the lira sign it shares with the memory data set. SQL Server is played by the
// recorder, SQLite runs on a file, Firebird embedded.
#include "vtlib/core/data/vtadquery.h"

#include "platform/db/recordingconnection.h"
#include "platform/db/tests/dbtestutil.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/data/sqldebug.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtmemorydata.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace vt {
namespace {

using db::TSqlRecorder;
using db::test::UseFirebird;
using db::test::UseSqlite;

QString Trimmed(const QString& s)
{
    return s.trimmed();
}

// A query in a scratch program folder, with the trace lines caught.
class VtAdQueryTest : public vt::test::TempDirTest {
protected:
    // Each test gets a program file inside the scratch folder, so the debug marker and the debug
    // file are looked up there. Trace lines go into Traced instead of the default sink. Tracing
    // starts off, so only the steps a test enables are captured.
    void SetUp() override
    {
        TempDirTest::SetUp();
        SetProgramExeFile(Path(QStringLiteral("program")));
        // The sink may be called from whichever thread the query runs on, so appends are guarded
        // by FLock; the test takes the same lock before reading Traced.
        SetDebugOutputSink([this](const QString& s) {
            std::lock_guard guard(FLock);
            Traced.append(s);
        });
        SetDebugTraceEnabled(false);
    }
    // Tracing is switched off before the sink is dropped, because the sink captures this fixture.
    // The program file is then cleared so later tests do not resolve paths into this folder.
    void TearDown() override
    {
        SetDebugTraceEnabled(false);
        SetDebugOutputSink(nullptr);
        SetProgramExeFile(QString());
    }

    // An "MSSQL" recording connection for Query.
    std::shared_ptr<TSqlRecorder> UseRecorder()
    {
        // The recorder is shared with the connection; the test keeps its own handle to script
        // answers and read the statements that were sent.
        auto recorder = std::make_shared<TSqlRecorder>();
        // The MSSQL driver name is what makes the query rewrite its text, as the expected texts in
        // the first two tests show.
        Conn.SetDriverName(QStringLiteral("MSSQL"));
        Conn.SetRecorder(recorder);
        Query.SetConnection(&Conn);
        Query.SetName(QStringLiteral("Q1"));
        return recorder;
    }

    // A SQLite file with table T (ID key, NAME, HESAP) and rows, for Query.
    void UseSqliteTable(const QList<QVariantList>& rows)
    {
        // The schema makes ID the only key and NAME NOT NULL; the refresh, write-error and
        // reconcile tests rely on both.
        UseSqlite(Conn, Path(QStringLiteral("local.db")));
        Conn.ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(20) NOT NULL, "
                                    "HESAP VARCHAR(5))"));
        for (const QVariantList& row : rows)
            Conn.ExecSQL(QStringLiteral("INSERT INTO T (ID, NAME, HESAP) VALUES (:ID, :NAME, :HESAP)"),
                         {db::test::P(QStringLiteral("ID"), row.value(0)),
                          db::test::P(QStringLiteral("NAME"), row.value(1)),
                          db::test::P(QStringLiteral("HESAP"), row.value(2))});
        Query.SetConnection(&Conn);
        Query.SetName(QStringLiteral("Q1"));
    }

    // The debug file lives in the scratch folder, the same folder as the program file set in
    // SetUp, so nothing leaks between tests.
    QString DebugFile() const { return Path(QLatin1String(SqlDebugQueryFile)); }
    QString DebugText() const { return QString::fromUtf8(ReadFile(DebugFile())); }

    // Guards Traced, which the debug sink fills from any thread.
    std::mutex FLock;
    QStringList Traced;
    TVtAdConnection Conn;
    TVtAdQuery Query;
};

TEST_F(VtAdQueryTest, RewritesTextAndTextParametersBeforeOpenAndExecute)
{
    // SELECTs get one row with column X. The generator block, which after the rewrite starts with
    // DECLARE, reports one affected row.
    auto recorder = UseRecorder();
    recorder->AnswerMatch(QStringLiteral("^SELECT"), TSqlRecorder::Rows({"X"}, {{1}}));
    recorder->AnswerMatch(QStringLiteral("^DECLARE"), TSqlRecorder::Affected(1));

    // FIRST, || and STARTING WITH are expected to come out as TOP, + and LIKE.
    Query.SQL().SetText(QStringLiteral("SELECT FIRST 10 A || B AS X FROM T WHERE C STARTING WITH :P"));
    // The string parameter is rewritten as well as the text: the expected sent value is AB%, not
    // the value set here.
    Query.ParamByName(QStringLiteral("P"))->SetAsString(QStringLiteral("AB#004 #004"));
    Query.Open();
    const QString opened = Trimmed(recorder->SqlTexts().last());
    EXPECT_EQ(opened, QStringLiteral("SELECT TOP 10 A + B AS X FROM T WHERE C LIKE :P"));
    // The rewritten text is stored back into SQL(), not only sent to the server.
    EXPECT_EQ(Trimmed(Query.SQL().Text()), opened);
    EXPECT_EQ(recorder->Statements().last().Params.value(0).Value.toString(), QStringLiteral("AB%"));
    // The parameter keeps its string type after its value is rewritten.
    EXPECT_EQ(Query.ParamByName(QStringLiteral("P"))->DataType(), db::ftString);

    // Opening the rewritten query again sends the same text: the rewrite is idempotent.
    Query.Close();
    Query.Open();
    EXPECT_EQ(Trimmed(recorder->SqlTexts().last()), opened);
    Query.Close();

    // GEN_ID is expected to become a DECLARE/EXECUTE SP_GEN_ID prelude, with the value held in a
    // variable. Each line ends in CRLF, which is why this comparison is not trimmed.
    Query.SQL().SetText(QStringLiteral("INSERT INTO T (ID) VALUES (GEN_ID(G_T, 1))"));
    Query.ExecSQL();
    EXPECT_EQ(recorder->SqlTexts().last(),
              QStringLiteral("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\r\n"
                             "EXECUTE SP_GEN_ID @GEN_NAME=G_T,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
                             "INSERT INTO T (ID) VALUES (@GEN_VALUE2)\r\n"));
    EXPECT_EQ(Query.RowsAffected(), 1);
    // The second run must send exactly the same block, variable names included, because SQL()
    // already holds the rewritten text.
    Query.ExecSQL();
    EXPECT_EQ(recorder->SqlTexts().last(), recorder->SqlTexts().at(recorder->SqlTexts().size() - 2));
}

TEST_F(VtAdQueryTest, SequencesFollowTheEngineVersionOfTheConnection)
{
    // SqlUseSequences is a global switch, so it is saved and then restored after the loop.
    const bool saved = SqlUseSequences;
    SqlUseSequences = true;
    struct Case {
        const char* Version;
        const char* Expected;
    };
    // A version 11 server is expected to get NEXT VALUE FOR; version 10.50 gets the SP_GEN_ID
    // variable form. The recorder answers the SERVERPROPERTY query with each version string.
    for (const Case& c : {Case{"11.0.2100.60", "INSERT INTO T (ID) VALUES (NEXT VALUE FOR G_T)"},
                          Case{"10.50.1600.1", "INSERT INTO T (ID) VALUES (@GEN_VALUE2)"}}) {
        TVtAdConnection connection;
        auto recorder = std::make_shared<TSqlRecorder>();
        recorder->AnswerMatch(QStringLiteral("SERVERPROPERTY"), TSqlRecorder::Value(QString::fromLatin1(c.Version)));
        connection.SetDriverName(QStringLiteral("MSSQL"));
        connection.SetRecorder(recorder);
        // The version is read through a connect the rewrite makes itself.
        const QStringList lines = TranslateSqlDialect(&connection, QStringLiteral("INSERT INTO T (ID) VALUES (GEN_ID(G_T, 1))"))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_TRUE(connection.Connected());
        EXPECT_EQ(lines.last().trimmed(), QString::fromLatin1(c.Expected)) << c.Version;
    }
    SqlUseSequences = saved;
    // With no connection, the text passes through unchanged.
    EXPECT_EQ(TranslateSqlDialect(nullptr, QStringLiteral("SELECT 1 FROM RDB$DATABASE")),
              QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
}

TEST_F(VtAdQueryTest, ALostLinkEndsInTheLastErrorAndTheQueryOpensAgain)
{
    auto recorder = UseRecorder();
    recorder->AnswerMatch(QStringLiteral("^SELECT ID"), TSqlRecorder::Rows({"ID"}, {{1}, {2}}));
    Query.SQL().SetText(QStringLiteral("SELECT ID FROM T"));
    Query.Open();
    Query.Close();
    // The link breaks after a successful open. The next Open must throw, leave the query inactive
    // and keep a message; the open after that must reconnect and fetch both rows.
    recorder->DropConnections();
    EXPECT_THROW(Query.Open(), db::EDatabaseError);
    EXPECT_FALSE(Query.Active());
    EXPECT_FALSE(Query.GetLastError().isEmpty());
    Query.Open();
    EXPECT_EQ(Query.RecordCount(), 2);
}

TEST_F(VtAdQueryTest, TracesEachStepWithTheQueryName)
{
    auto recorder = UseRecorder();
    recorder->AnswerMatch(QStringLiteral("^SELECT"), TSqlRecorder::Rows({"ID"}, {{1}, {2}}));
    // Only the steps between enabling and disabling tracing are expected in Traced.
    SetDebugTraceEnabled(true);
    Query.SQL().SetText(QStringLiteral("SELECT ID FROM T"));
    Query.Open();
    Query.Next();
    Query.Close();
    Query.SQL().SetText(QStringLiteral("DELETE FROM T"));
    Query.ExecSQL();
    SetDebugTraceEnabled(false);

    // A separator line comes before each open or execute, followed by BeforeOpen and the SQL
    // ending in CRLF. AfterOpen is followed by an AfterScroll for the first row, and Next adds a
    // BeforeScroll/AfterScroll pair. Close adds nothing. ExecSQL also logs BeforeOpen and ends
    // with AfterExecute. Every line carries the name Q1.
    const QStringList expected = {
        "-----------------", "Q1:BeforeOpen-Before", "Q1:SELECT ID FROM T\r\n", "Q1:AfterOpen-After",
        "Q1:AfterScroll-After", "Q1:BeforeScroll-Before", "Q1:AfterScroll-After",
        "-----------------", "Q1:BeforeOpen-Before", "Q1:DELETE FROM T\r\n", "Q1:AfterExecute"};
    // Taken because the sink writes under FLock.
    std::lock_guard guard(FLock);
    EXPECT_EQ(Traced, expected);
}

TEST_F(VtAdQueryTest, DebugFileFollowsTheMarkerFileAndNeverHoldsParameterValues)
{
    // No answer is scripted for UPDATE; the test only looks at what reaches the debug file.
    auto recorder = UseRecorder();
    Query.SQL().SetText(QStringLiteral("UPDATE KULLANICI SET PAROLA = :PAROLA WHERE ID = :ID"));
    Query.ParamByName(QStringLiteral("PAROLA"))->SetAsString(QStringLiteral("gizli'parola"));
    Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(42);

    // Without the marker file, no debug file is written.
    Query.ExecSQL();
    EXPECT_FALSE(QFile::exists(DebugFile()));

    // With ALLSQL=0 the file is expected to hold only the last statement: after two runs, the
    // anchored pattern matches a single block, the one with ID cleared.
    WriteFile(QLatin1String(SqlDebugMarkerFile), "ALLSQL=0\r\n");
    Query.ExecSQL();
    Query.ParamByName(QStringLiteral("ID"))->Clear();
    Query.ExecSQL();
    const QString text = DebugText();
    // A block is a non-blank line ending in " : " and 107 hyphens, then the statement with
    // parameters filled in, then an empty line. The string value is shown as '***' and the cleared
    // parameter as NULL.
    const QRegularExpression block(QStringLiteral(
        "^\\S[^\\r\\n]* : -{107}\\r\\nUPDATE KULLANICI SET PAROLA = '\\*\\*\\*' WHERE ID = NULL\\r\\n\\r\\n$"));
    EXPECT_TRUE(block.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("gizli")));

    // With ALLSQL=1 each run appends a block. Two more runs make three UPDATE lines. The integer
    // 42 is also written as ***.
    WriteFile(QLatin1String(SqlDebugMarkerFile), "ALLSQL=1\r\n");
    Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(42);
    Query.ExecSQL();
    Query.ExecSQL();
    EXPECT_EQ(DebugText().count(QStringLiteral("WHERE ID = ***")), 2);
    EXPECT_EQ(DebugText().count(QStringLiteral("UPDATE KULLANICI")), 3);

    // Past 20,000,000 bytes the file starts anew.
    {
        // The file is grown one byte past SqlDebugMaxFileSize. The next write must start a fresh
        // file that holds only its own block, well under 1000 bytes.
        QFile file(DebugFile());
        ASSERT_TRUE(file.resize(SqlDebugMaxFileSize + 1));
    }
    Query.ExecSQL();
    EXPECT_EQ(DebugText().count(QStringLiteral("UPDATE KULLANICI")), 1);
    EXPECT_LT(QFile(DebugFile()).size(), 1000);

    // An unwritable debug file never stops the query.
    QFile::remove(DebugFile());
    // A folder in the debug file's place makes the write fail; ExecSQL must still not throw.
    ASSERT_TRUE(QDir().mkpath(DebugFile()));
    EXPECT_NO_THROW(Query.ExecSQL());
}

// One thread that runs the questions it is given, one at a time, until it goes.
class TWorker {
public:
    // The thread sleeps until a task is set or stop is asked. It moves the task out under the lock
    // and runs it unlocked, so Run and the destructor can take the lock meanwhile.
    TWorker()
        : FThread([this] {
              std::unique_lock lock(FLock);
              for (;;) {
                  FWake.wait(lock, [this] { return FStop || FTask.valid(); });
                  // Stop ends the loop only when no task is waiting, so a question posted before
                  // destruction still runs.
                  if (!FTask.valid())
                      return;
                  std::packaged_task<bool()> task = std::move(FTask);
                  lock.unlock();
                  task();
                  lock.lock();
              }
          })
    {
    }
    // FStop is set under the lock so the wait predicate sees it; join then waits for the loop to
    // return.
    ~TWorker()
    {
        {
            std::lock_guard lock(FLock);
            FStop = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    // Blocks until the worker thread has run AQuestion and returns its answer. Because get()
    // waits, a caller never posts a second question while the first is pending.
    bool Run(std::function<bool()> AQuestion)
    {
        std::future<bool> answer;
        {
            std::lock_guard lock(FLock);
            FTask = std::packaged_task<bool()>(std::move(AQuestion));
            answer = FTask.get_future();
        }
        FWake.notify_all();
        return answer.get();
    }

private:
    std::mutex FLock;
    std::condition_variable FWake;
    std::packaged_task<bool()> FTask;
    bool FStop = false;
    // Declared last, so the mutex, condition and task are built before the thread starts using
    // them in the constructor.
    std::thread FThread;
};

// The marker counts while it stands in the program folder: every change to it, made in any way,
// is seen by the next question, as an open asks it.
TEST_F(VtAdQueryTest, DebugMarkerIsSeenAsItStandsAtEachQuestion)
{
    // The marker is looked up in the folder of the current program file, which SetUp sets to
    // Path("program").
    const QString folder = Path(QString());
    const QString marker = Path(QLatin1String(SqlDebugMarkerFile));
    const QString elsewhere = Path(QStringLiteral("elsewhere/target.txt"));
    // Each step changes the file system or the program file, then states what SqlDebugOn must
    // report. The steps run in order and each builds on the one before.
    const struct {
        const char* step;
        std::function<void()> change;
        bool on;
    } steps[] = {
        {"none yet", [] {}, false},
        {"written", [&] { WriteFile(QLatin1String(SqlDebugMarkerFile), "ALLSQL=0\r\n"); }, true},
        {"asked again", [] {}, true},
        {"removed", [&] { QFile::remove(marker); }, false},
        {"a folder of that name", [&] { QDir().mkpath(marker); }, false},
        {"the folder removed, a file renamed in",
         [&] {
             // The folder goes first so the rename has a free name. The renamed file holds just
             // "x", so the file's presence alone turns debugging on.
             QDir(marker).removeRecursively();
             WriteFile(QStringLiteral("other.txt"), "x");
             QFile::rename(Path(QStringLiteral("other.txt")), marker);
         },
         true},
        {"the program folder moved away and made anew, empty",
         [&] {
             // The path now names a new, empty folder; the answer must follow it, not the folder
             // that was moved away.
             QDir().rename(folder, folder + QStringLiteral(".old"));
             QDir().mkpath(folder);
         },
         false},
        {"a link to a file elsewhere", [&] {
             // A link to an existing file counts. The next steps remove and recreate its target,
             // turning debugging off and on while the link itself stays.
             WriteFile(QStringLiteral("elsewhere/target.txt"), "x");
             QFile::link(elsewhere, marker);
         }, true},
        {"the link's target removed", [&] { QFile::remove(elsewhere); }, false},
        {"the link's target made again", [&] { WriteFile(QStringLiteral("elsewhere/target.txt"), "x"); }, true},
        {"another program folder", [&] { SetProgramExeFile(Path(QStringLiteral("elsewhere/program"))); }, false},
        {"its marker written", [&] { WriteFile(QStringLiteral("elsewhere/sqldebug.txt"), "x"); }, true},
        {"back to the first folder", [&] { SetProgramExeFile(Path(QStringLiteral("program"))); }, true},
    };
    // A worker thread that lives through all the steps asks too: queries also open on threads.
    TWorker worker;
    // Each step is checked on this thread and then on one long-lived worker, so the worker's
    // answer must change with every step too.
    for (const auto& s : steps) {
        s.change();
        EXPECT_EQ(SqlDebugOn(), s.on) << s.step;
        EXPECT_EQ(worker.Run([] { return SqlDebugOn(); }), s.on) << s.step << " (worker thread)";
    }
    // Removes the moved-away folder that the steps left behind.
    QDir(folder + QStringLiteral(".old")).removeRecursively();
}

TEST_F(VtAdQueryTest, RefreshCarriesTheCurrentKeyIntoTheKeyParameter)
{
    // While the parameter is 5, the WHERE matches both rows: 5 by equality, 300 by the > 255
    // condition.
    UseSqliteTable({{5, "beş", "TL"}, {300, "üç yüz", "USD"}});
    Query.SQL().SetText(QStringLiteral("SELECT * FROM T WHERE ID=:ID OR ID > 255"));
    // The parameter starts as smallint; after the refresh it must hold 300 and no longer have that
    // type.
    Query.ParamByName(QStringLiteral("ID"))->SetAsSmallInt(5);
    Query.Open();
    ASSERT_EQ(Query.RecordCount(), 2);
    EXPECT_EQ(Query.GetPrimaryKey(), QStringLiteral("ID"));

    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), Variant(300)));
    // Refresh copies the current record's key into the ID parameter and reopens. With ID 300, only
    // row 300 matches, so one record remains.
    Query.Refresh();
    EXPECT_EQ(Query.ParamByName(QStringLiteral("ID"))->AsLargeInt(), 300);
    EXPECT_NE(Query.ParamByName(QStringLiteral("ID"))->DataType(), db::ftSmallint);
    EXPECT_EQ(Query.RecordCount(), 1);
    EXPECT_EQ(Query.FieldByName(QStringLiteral("ID"))->AsInteger(), 300);

    // A handler the program assigns later replaces the query's own.
    int calls = 0;
    // Assigning BeforeRefresh replaces the query's own handler. The key is then no longer copied,
    // so ID stays 5 while the handler runs once.
    Query.BeforeRefresh = [&](db::TDataSet&) { ++calls; };
    Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(5);
    Query.Close();
    Query.Open();
    Query.Refresh();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Query.ParamByName(QStringLiteral("ID"))->AsInteger(), 5);
}

TEST_F(VtAdQueryTest, WriteErrorsAreKeptAsTheLastErrorAndClearedByTheNextApply)
{
    UseSqliteTable({{1, "bir", "TL"}, {2, "iki", "TL"}});
    Query.SQL().SetText(QStringLiteral("SELECT ID, NAME FROM T ORDER BY ID"));
    Query.Open();

    Query.Edit();
    Query.FieldByName(QStringLiteral("NAME"))->Clear();
    // Required is turned off so the check falls to the database's NOT NULL. Post throws, the
    // message is kept, and the query stays in edit until Cancel restores the old value.
    Query.FieldByName(QStringLiteral("NAME"))->SetRequired(false);
    EXPECT_THROW(Query.Post(), db::EDatabaseError);
    EXPECT_TRUE(Query.GetLastError().contains(QStringLiteral("NOT NULL"))) << Query.GetLastError().toStdString();
    EXPECT_EQ(Query.State(), db::dsEdit);
    Query.Cancel();
    EXPECT_EQ(Query.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("bir"));

    Query.Close();
    // With cached updates, Post only stores the change. ApplyUpdates(-1) sends it and is expected
    // to return 1 here, because moving key 1 to 2 collides with the existing row.
    Query.SetCachedUpdates(true);
    Query.Open();
    Query.Edit();
    Query.FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
    Query.Post();
    EXPECT_EQ(Query.ApplyUpdates(-1), 1);
    EXPECT_TRUE(Query.GetLastError().contains(QStringLiteral("UNIQUE"))) << Query.GetLastError().toStdString();
    // The query's own reconcile handler stops at the first error.
    db::TADDAptReconcileAction seen = db::raSkip;
    Query.OnReconcileError = [&](db::TDataSet&, db::EDatabaseError&, db::TUpdateKind, db::TADDAptReconcileAction& a) {
        seen = a;
    };
    EXPECT_FALSE(Query.Reconcile());
    EXPECT_EQ(seen, db::raSkip);  // replaced: the program's handler decides alone

    // The failed change is still in the cache. Moving it to the unused key 7 and applying again
    // succeeds, clears the last error and keeps the original NAME.
    Query.Edit();
    Query.FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
    Query.Post();
    EXPECT_EQ(Query.ApplyUpdates(-1), 0);
    EXPECT_TRUE(Query.GetLastError().isEmpty());
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 7")).toString(), QStringLiteral("bir"));
}

TEST_F(VtAdQueryTest, ReconcileOfTheQueryAbortsAtTheFirstError)
{
    // Two cached changes both fail: row 1 takes key 3 (UNIQUE) and row 2 loses its NAME (NOT
    // NULL). The last error after the apply is therefore the later, NOT NULL one.
    UseSqliteTable({{1, "bir", "TL"}, {2, "iki", "TL"}, {3, "üç", "TL"}});
    Query.SetCachedUpdates(true);
    Query.SQL().SetText(QStringLiteral("SELECT ID, NAME FROM T ORDER BY ID"));
    Query.Open();
    Query.FieldByName(QStringLiteral("NAME"))->SetRequired(false);
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), Variant(1)));
    Query.Edit();
    Query.FieldByName(QStringLiteral("ID"))->SetAsInteger(3);  // a key in use
    Query.Post();
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), Variant(2)));
    Query.Edit();
    Query.FieldByName(QStringLiteral("NAME"))->Clear();  // NOT NULL
    Query.Post();

    EXPECT_EQ(Query.ApplyUpdates(-1), 2);
    EXPECT_TRUE(Query.GetLastError().contains(QStringLiteral("NOT NULL"))) << Query.GetLastError().toStdString();
    // The first error answers raAbort: the second is not reconciled.
    EXPECT_FALSE(Query.Reconcile());
    // After the reconcile, the last error is the UNIQUE message from the first change, and the
    // updates are still pending.
    EXPECT_TRUE(Query.GetLastError().contains(QStringLiteral("UNIQUE"))) << Query.GetLastError().toStdString();
    EXPECT_TRUE(Query.UpdatesPending());
}

TEST_F(VtAdQueryTest, CreatedIndexOrdersTheRecords)
{
    UseSqliteTable({{1, "Ceren", "TL"}, {2, "ayşe", "TL"}, {3, "Deniz", "TL"}, {4, "Bora", "TL"}});
    Query.SQL().SetText(QStringLiteral("SELECT ID, NAME FROM T"));
    Query.Open();
    Query.Vt_CreateNewIndex(QStringLiteral("IX_NAME"), QStringLiteral("NAME"), true, true);
    EXPECT_EQ(Query.IndexName(), QStringLiteral("IX_NAME"));
    QStringList names;
    for (Query.First(); !Query.Eof(); Query.Next())
        names.append(Query.FieldByName(QStringLiteral("NAME"))->AsString());
    // The expected order is descending and ignores case; a case-sensitive order would put the
    // lowercase ayşe first.
    EXPECT_EQ(names, QStringList({"Deniz", "Ceren", "Bora", "ayşe"}));
}

TEST_F(VtAdQueryTest, LiraSignHookGivesTheSignToTheCurrencyColumnsOfEachClass)
{
    // Both hooks are globals, saved here and restored before the last check.
    const bool savedQuery = QueryLiraSignHook;
    const bool savedMemory = MemoryDataLiraSignHook;
    QueryLiraSignHook = MemoryDataLiraSignHook = true;

    UseSqlite(Conn, Path(QStringLiteral("local.db")));
    Conn.ExecSQL(QStringLiteral("CREATE TABLE M (ID INTEGER PRIMARY KEY, HESAP VARCHAR(5), SIMGE VARCHAR(5), "
                                "MALIYET_HESAP VARCHAR(5), NOTLAR VARCHAR(5), PARABIRIMI VARCHAR(5))"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO M VALUES (1, 'TL', 'TL', 'TL', 'TL', 'USD')"));
    int userCalls = 0;
    // The program's AfterOpen is assigned before Loaded. It still runs exactly once, so the hook
    // does not displace it.
    Query.AfterOpen = [&](db::TDataSet&) { ++userCalls; };
    Query.SetConnection(&Conn);
    Query.SQL().SetText(QStringLiteral("SELECT * FROM M"));
    Query.Loaded();
    Query.Open();
    EXPECT_EQ(userCalls, 1);

    TVtMemoryData memory;
    for (const char* name : {"HESAP", "SIMGE", "MALIYET_HESAP", "NOTLAR", "PARABIRIMI"})
        memory.FieldDefs().Add(QString::fromLatin1(name), db::ftString, 5);
    memory.Loaded();
    memory.CreateDataSet();
    memory.AppendRecord({Variant("TL"), Variant("TL"), Variant("TL"), Variant("TL"), Variant("USD")});

    struct Case {
        const char* Field;
        const char* Query;
        const char* Memory;
    };
    // The query shows the sign on HESAP and MALIYET_HESAP; the memory data set shows it on HESAP
    // and SIMGE. NOTLAR and the USD value stay as stored in both.
    for (const Case& c : {Case{"HESAP", "₺", "₺"}, Case{"SIMGE", "TL", "₺"}, Case{"MALIYET_HESAP", "₺", "TL"},
                          Case{"NOTLAR", "TL", "TL"}, Case{"PARABIRIMI", "USD", "USD"}}) {
        const QString field = QString::fromLatin1(c.Field);
        EXPECT_EQ(Query.FieldByName(field)->DisplayText(), QString::fromUtf8(c.Query)) << c.Field;
        EXPECT_EQ(memory.FieldByName(field)->DisplayText(), QString::fromUtf8(c.Memory)) << c.Field;
    }

    QueryLiraSignHook = savedQuery;
    MemoryDataLiraSignHook = savedMemory;
    // A data set loaded after the hooks are restored shows HESAP as stored.
    TVtMemoryData off;
    off.FieldDefs().Add(QStringLiteral("HESAP"), db::ftString, 5);
    off.Loaded();
    off.CreateDataSet();
    off.AppendRecord({Variant("TL")});
    EXPECT_EQ(off.FieldByName(QStringLiteral("HESAP"))->DisplayText(), QStringLiteral("TL"));
}

// --- Firebird --------------------------------------------------------------------------------

class VtAdQueryFirebird : public db::test::FirebirdSchemaTest<VtAdQueryFirebird> {
public:
    static QString Schema()
    {
        // The SP_GEN_ID script is appended to the schema so the rewritten GEN_ID calls have a
        // procedure to run.
        return QStringLiteral(
            "CREATE TABLE CARI (ID BIGINT NOT NULL PRIMARY KEY, UNVAN VARCHAR(40) NOT NULL, "
            "BAKIYE NUMERIC(15,2));\n"
            "CREATE SEQUENCE G_CARI;\n") +
               test::SpGenIdScript() + QStringLiteral("COMMIT;\n");
    }

protected:
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        // Stops when the base setup failed fatally, so no connection is opened.
        if (HasFatalFailure())
            return;
        UseFirebird(Conn, DatabasePath());
        Query.SetConnection(&Conn);
        Query.SetName(QStringLiteral("QCari"));
    }

    TVtAdConnection Conn;
    TVtAdQuery Query;
};

TEST_F(VtAdQueryFirebird, OpensEditsPostsAndRunsGeneratorsThroughSpGenId)
{
    // On Firebird, GEN_ID is expected to become a select from SP_GEN_ID. UNVAN is reset before
    // each of the two runs.
    Query.SQL().SetText(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (GEN_ID(G_CARI, 1), :UNVAN)"));
    for (const char* name : {"Anka Ltd", "Boğaziçi AŞ"}) {
        Query.ParamByName(QStringLiteral("UNVAN"))->SetAsString(QString::fromUtf8(name));
        Query.ExecSQL();
    }
    EXPECT_TRUE(Query.SQL().Text().contains(QStringLiteral("(SELECT GEN_VALUE FROM SP_GEN_ID('G_CARI', 1))")));
    EXPECT_TRUE(Conn.DBEngineVersion().startsWith(QStringLiteral("3."))) << Conn.DBEngineVersion().toStdString();

    Query.SQL().SetText(QStringLiteral("SELECT ID, UNVAN, BAKIYE FROM CARI ORDER BY ID"));
    Query.Open();
    ASSERT_EQ(Query.RecordCount(), 2);
    EXPECT_EQ(Query.GetPrimaryKey(), QStringLiteral("ID"));
    // The sequence starts the keys at 1. After two inserts it stands at 2, which the second
    // connection confirms below.
    EXPECT_EQ(Query.FieldByName(QStringLiteral("ID"))->AsLargeInt(), 1);
    Query.Last();
    Query.Edit();
    Query.FieldByName(QStringLiteral("BAKIYE"))->SetAsFloat(125.5);
    Query.Post();

    // A separate connection shows that the posted balance and the generator value were committed.
    db::TADConnection other;
    UseFirebird(other, DatabasePath());
    EXPECT_DOUBLE_EQ(other.ExecSQLScalar(QStringLiteral("SELECT BAKIYE FROM CARI WHERE ID = 2")).toDouble(), 125.5);
    EXPECT_EQ(other.ExecSQLScalar(QStringLiteral("SELECT GEN_ID(G_CARI, 0) FROM RDB$DATABASE")).toLongLong(), 2);
}

TEST_F(VtAdQueryFirebird, TextBetweenRemovalMarkersStaysOnFirebird)
{
    // On Firebird the text between the #003 markers stays and only the markers go. Because OR 1=1
    // is kept, the count equals all rows in CARI.
    Query.SQL().SetText(QStringLiteral("SELECT COUNT(*) AS ADET FROM CARI WHERE 1=0 #003 OR 1=1#003"));
    Query.Open();
    EXPECT_EQ(Query.SQL().Text().trimmed(), QStringLiteral("SELECT COUNT(*) AS ADET FROM CARI WHERE 1=0  OR 1=1"));
    EXPECT_EQ(Query.FieldByName(QStringLiteral("ADET"))->AsInteger(),
              Conn.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM CARI")).toInt());
}

TEST_F(VtAdQueryFirebird, DatabaseFailuresEndInTheLastErrorAndLeaveTheQueryUsable)
{
    Conn.ExecSQL(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (100, 'Ceviz')"));

    // The misspelled keyword fails at the server; its message is kept as the last error and the
    // query stays closed.
    Query.SQL().SetText(QStringLiteral("SELEC ID FROM CARI"));
    EXPECT_THROW(Query.Open(), db::EDatabaseError);
    EXPECT_TRUE(Query.GetLastError().contains(QStringLiteral("Token unknown"))) << Query.GetLastError().toStdString();
    EXPECT_FALSE(Query.Active());

    Query.SQL().SetText(QStringLiteral("SELECT ID, UNVAN FROM CARI WHERE ID >= 100"));
    Query.Open();
    const int before = Query.RecordCount();
    // The duplicate key 100 fails. The insert stays open, so the key can be changed and posted
    // without starting over.
    Query.Append();
    Query.FieldByName(QStringLiteral("ID"))->SetAsInteger(100);
    Query.FieldByName(QStringLiteral("UNVAN"))->SetAsString(QStringLiteral("Kopya"));
    EXPECT_THROW(Query.Post(), db::EDatabaseError);
    EXPECT_TRUE(Query.GetLastError().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY")))
        << Query.GetLastError().toStdString();
    EXPECT_EQ(Query.State(), db::dsInsert);
    Query.FieldByName(QStringLiteral("ID"))->SetAsInteger(101);
    Query.Post();
    EXPECT_EQ(Query.RecordCount(), before + 1);
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT UNVAN FROM CARI WHERE ID = 101")).toString(),
              QStringLiteral("Kopya"));
}

}  // namespace
}  // namespace vt
