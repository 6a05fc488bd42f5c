// The SQL execution family: single statements and scripts on embedded Firebird and on SQLite, the
// SQL Server branches against the recording connection, and the IBX forms on Firebird.
#include "vtlib/genel/tests/sqlfixture.h"

#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/ibdataset.h"
#include "platform/db/ibx.h"
#include "platform/db/storedproc.h"
#include "platform/db/transaction.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/application.h"
#include "tests/support/fbclientpeer.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using db::TSqlRecorder;

class SqlRun : public test::GenelSqlEngineTest {};
INSTANTIATE_TEST_SUITE_P(Servers, SqlRun, ::testing::Values(test::svFirebird, test::svSqlite), test::ServerName);

TEST_P(SqlRun, OneStatementGivesItsFirstValueOrTheDefault)
{
    // The connection starts closed; SQLCalistir1 opens it itself, which the check after the call
    // confirms.
    EXPECT_FALSE(Conn.Connected());
    // Opened however it begins, once it holds "select"; connected on the way.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"   "_s + Tek(u"40 + 2"_s), -1, true, false).ToInteger(), 42);
    EXPECT_TRUE(Conn.Connected());
    // Firebird needs a FROM clause, hence RDB$DATABASE, while SQLite accepts a select without one;
    // a text that starts with WITH still counts as a select because it contains "select".
    const QString cte = GetParam() == test::svFirebird
                            ? u"WITH X AS (SELECT 7 AS A FROM RDB$DATABASE) SELECT A FROM X"_s
                            : u"WITH X AS (SELECT 7 AS A) SELECT A FROM X"_s;
    // The arguments after the text are the default value, whether a failure raises, and AExecSQL;
    // the same order holds for every SQLCalistir1 call here.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, cte, -1, true, false).ToInteger(), 7);

    // Changes run without a result and are committed before the call returns.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem')"_s, -1, true, false).ToInteger(),
              -1);
    // An UPDATE gives no fields, so the default -1 comes back; the following Value read shows that
    // the change was stored.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"UPDATE STOK SET FIYAT = 2.5 WHERE KOD = 1"_s, -1, true, false).ToInteger(), -1);
    EXPECT_EQ(Value(u"SELECT FIYAT FROM STOK WHERE KOD = 1"_s).toDouble(), 2.5);
    // A select in a text that begins with an update word is executed, not opened.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"Update STOK SET ADI = 'Defter' WHERE KOD IN (SELECT 1"_s +
                                             QString(GetParam() == test::svFirebird ? u" FROM RDB$DATABASE)"_s : u")"_s),
                                  -1, true, false)
                  .ToInteger(),
              -1);
    // The row now reads 'Defter', which shows the whole statement ran as one execute and was not
    // opened as a query.
    EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD = 1"_s).toString(), u"Defter"_s);

    // With AExecSQL a select is executed: no fields, the default.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, Tek(u"5"_s), -3, true, true).ToInteger(), -3);
    // A null first value and an empty result give the default.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT MAX(KOD) FROM STOK WHERE KOD > 5"_s, -4, true, false).ToInteger(), -4);
    // A MAX over no rows is one null value, while this select gives no row at all; both return
    // their own default (-4 and -5).
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT KOD FROM STOK WHERE KOD > 5"_s, -5, true, false).ToInteger(), -5);
    // A value goes in as a parameter, apostrophes and all.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT COUNT(*) FROM STOK WHERE ADI = :ADI"_s, {Variant(u"Def'ter"_s)}, -1,
                                  true, false)
                  .ToInteger(),
              0);
    // The text has one parameter but two values are passed, so the call throws EArgumentException
    // before anything runs, even though raising was requested only for server errors.
    EXPECT_THROW(Genel->SQLCalistir1(&Conn, u"SELECT 1 FROM STOK WHERE KOD = :A"_s, {Variant(1), Variant(2)}, -1,
                                     true, false),
                 EArgumentException);
}

// An amount handed over as a Currency acts as the value of its place: beside a text column it is
// compared as its text, where another row holds a text that is no number; multiplied by another
// it keeps its place's scale.
TEST_P(SqlRun, AnAmountParameterActsAsTheValueOfItsPlace)
{
    // ASSERT rather than EXPECT, because both lookups below depend on these rows existing.
    ASSERT_EQ(Genel->SQLCalistir1(&Conn, u"INSERT INTO STOK (KOD, ADI, FIYAT) VALUES (1, 'M-001', 1000)"_s, -1, true, false)
                  .ToInteger(),
              -1);
    ASSERT_EQ(Genel->SQLCalistir1(&Conn, u"INSERT INTO STOK (KOD, ADI) VALUES (2, '120.01')"_s, -1, true, false).ToInteger(),
              -1);
    // Currency keeps four decimal places, so FromScaled(1200100) is 120.01. Compared with ADI as
    // the text "120.01", it finds row 2 and does not trip over row 1's 'M-001'.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT KOD FROM STOK WHERE ADI = :ADI"_s,
                                  {Variant(Currency::FromScaled(1200100))}, -1, true, false)
                  .ToInteger(),
              2);
    // The values are 250.5 and 38.75; 1000 × 250.5 × 38.75 = 9706875, which the read below expects
    // exactly.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"UPDATE STOK SET FIYAT = FIYAT * :A * :B WHERE KOD = 1"_s,
                                  {Variant(Currency::FromScaled(2505000)), Variant(Currency::FromScaled(387500))}, -1,
                                  true, false)
                  .ToInteger(),
              -1);
    EXPECT_EQ(Value(u"SELECT FIYAT FROM STOK WHERE KOD = 1"_s).toDouble(), 9706875.0);
}

TEST_P(SqlRun, AFailedStatementGivesTheDefaultOrItsMessage)
{
    // With raising off, the server's error for an unknown column becomes the caller's default,
    // here a string.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT NOPE FROM STOK"_s, u"yok"_s, false, false).ToString(), u"yok"_s);
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"INSERT INTO NOWHERE VALUES (1)"_s, 0, false, false).ToInteger(), 0);
    try {
        // With raising on, the misspelt keyword reaches the caller.
        Genel->SQLCalistir1(&Conn, u"SELEC KOD FROM STOK"_s, 0, true, false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The server's error comes back as the plain Exception class, not as a database error
        // subclass.
        EXPECT_EQ(e.ClassName(), u"Exception"_s);
        // Firebird and SQLite word a syntax error differently, so either the bad token or the word
        // "syntax" is accepted.
        EXPECT_TRUE(e.Message().contains(u"SELEC"_s, Qt::CaseInsensitive) ||
                    e.Message().contains(u"syntax"_s, Qt::CaseInsensitive))
            << e.Message().toStdString();
    }
    // The connection stays usable.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, Tek(u"1"_s), 0, true, false).ToInteger(), 1);

    TVtAdQuery query;
    query.SetConnection(&Conn);
    // SQLCalistir2 opens the query and reports whether it has any row; STOK is empty here, so the
    // result is false.
    EXPECT_FALSE(Genel->SQLCalistir2(&query, u"SELECT KOD FROM STOK"_s));
    Genel->SQLCalistir1(&Conn, u"INSERT INTO STOK (KOD) VALUES (3)"_s, 0, true, false);
    EXPECT_TRUE(Genel->SQLCalistir2(&query, u"SELECT KOD FROM STOK"_s));
    // Unlike SQLCalistir1, SQLCalistir2 has no default to fall back on and lets the data layer's
    // EDatabaseError through.
    EXPECT_THROW(Genel->SQLCalistir2(&query, u"SELECT NOPE FROM STOK"_s), db::EDatabaseError);
}

TEST_P(SqlRun, AScriptRunsEveryLineOfEveryListAndEmptiesThem)
{
    // The connection is opened first, so the script runs on an already open connection.
    Conn.Open();
    auto first = Lines({u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem')"_s,
                        u"INSERT INTO STOK (KOD, ADI) VALUES (2, 'Silgi')"_s});
    auto second = Lines({u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 1, 5)"_s,
                         u"UPDATE STOK SET FIYAT = 3 WHERE KOD = 2"_s});
    // Both lists run in one call, in the order given, with ";" as the command terminator.
    EXPECT_TRUE(Genel->SQLCalistirScr(&Conn, {first.get(), second.get()}, true, u";"_s, true));
    // A successful run empties each list it was given.
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(second->Count(), 0);
    // The busy cursor set during the run is restored to the default before returning.
    EXPECT_EQ(vcl::Application().Cursor(), vcl::crDefault);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 2);
    EXPECT_EQ(Value(u"SELECT SUM(MIKTAR) FROM HAREKET"_s).toInt(), 5);
    EXPECT_EQ(Value(u"SELECT FIYAT FROM STOK WHERE KOD = 2"_s).toInt(), 3);

    // Nothing to run, or nowhere to run it: false, lists untouched.
    EXPECT_FALSE(Genel->SQLCalistirScr(&Conn, {}, true, u";"_s, false));
    auto kept = Lines({u"DELETE FROM STOK"_s});
    // This connection has no parameters and was never opened, so the script has nowhere to run.
    db::TADConnection closed;
    EXPECT_FALSE(Genel->SQLCalistirScr(&closed, {kept.get()}, true, u";"_s, false));
    // The failed call leaves its one line in place.
    EXPECT_EQ(kept->Count(), 1);
}

TEST_P(SqlRun, AScriptStopsAtItsFirstFailingCommand)
{
    Conn.Open();
    // The old copy is removed so that the read at the end sees only what this run wrote.
    QFile::remove(Program() + u"sqlquery2.txt"_s);
    // An empty marker file is enough; its presence, not its content, turns on keeping the script.
    WriteFile(u"VELTROSA/Tamrix9/sqldebug.txt"_s, {});
    // The second line repeats KOD 1, so the primary key fails there and the third line never runs.
    auto list = Lines({u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem')"_s,
                       u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kopya')"_s,
                       u"INSERT INTO STOK (KOD, ADI) VALUES (2, 'Sonra')"_s});
    try {
        Genel->SQLCalistirScr(&Conn, {list.get()}, true, u";"_s, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        const QString text = e.Message();
        // Each engine words the key violation differently.
        EXPECT_TRUE(text.contains(GetParam() == test::svFirebird ? u"PRIMARY or UNIQUE KEY"_s : u"UNIQUE constraint"_s))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(u"\r\nCommand 2 at line 2, column 1"_s)) << text.toStdString();
    }
    // The cursor is restored on the failure path too.
    EXPECT_EQ(vcl::Application().Cursor(), vcl::crDefault);
    // The transaction is the caller's: nothing was committed, and after the rollback no row of
    // the script is left.
    EXPECT_TRUE(Conn.Transaction()->Active());
    Genel->TrsRollBack(&Conn);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 0);
    // Read once through the fixture and once through the same connection, so neither path still
    // sees the undone rows.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT COUNT(*) FROM STOK"_s, -1, true, false).ToInteger(), 0);
    // The script as it was sent is kept while "sqldebug.txt" stands beside the program.
    EXPECT_EQ(QString::fromUtf8(ReadFile(Program() + u"sqlquery2.txt"_s)),
              u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem');\r\nINSERT INTO STOK (KOD, ADI) VALUES (1, 'Kopya');"
              u"\r\nINSERT INTO STOK (KOD, ADI) VALUES (2, 'Sonra');\r\n"_s);
}

class SqlServerRun : public test::GenelSqlTest {
protected:
    void SetUp() override
    {
        GenelSqlTest::SetUp();
        // From here on, Genel builds its statements in SQL Server's dialect.
        Genel->SetDatabaseType(dbtSQLServer);
        // Conn talks to the recorder, which logs every transaction step and statement and answers
        // only the patterns set up in each test.
        UseRecorder(Conn);
    }
    TVtAdConnection Conn;
};

TEST_F(SqlServerRun, StatementsAreRewrittenAndCommittedHard)
{
    // The answer is bound to the exact rewritten text: FIRST 1 becomes TOP 1, || becomes +, and CR
    // LF is appended, so any other rewrite would get no value.
    Recorder->AnswerExact(u"SELECT TOP 1 ADI + '-' FROM STOK\r\n"_s, TSqlRecorder::Value(u"Kalem-"_s));
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT FIRST 1 ADI || '-' FROM STOK"_s, u""_s, true, false).ToString(),
              u"Kalem-"_s);
    // From now on, every DELETE fails with this message and error number.
    Recorder->FailMatch(u"^DELETE"_s, u"The DELETE statement conflicted with the REFERENCE constraint"_s, 547);
    // With raising off, the failed DELETE returns the default 9.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"DELETE FROM STOK"_s, 9, false, false).ToInteger(), 9);
    // Each call has its own StartTransaction and Commit, and a Commit is logged even after the
    // failed DELETE.
    EXPECT_EQ(Recorder->Events(),
              QStringList({u"StartTransaction"_s, u"SQL: SELECT TOP 1 ADI + '-' FROM STOK\r\n"_s, u"Commit"_s,
                           u"StartTransaction"_s, u"SQL: DELETE FROM STOK\r\n"_s, u"Commit"_s}));

    // A commit on SQL Server is hard, a rollback retaining.
    Recorder->ClearLog();
    Conn.StartTransaction();
    Genel->TrsCommit(&Conn);
    // The hard commit ends the transaction.
    EXPECT_FALSE(Conn.Transaction()->Active());
    // With no transaction open, this second commit logs nothing, as the expected event list shows.
    Genel->TrsCommit(&Conn);
    Conn.StartTransaction();
    Genel->TrsRollBack(&Conn);
    // A retaining rollback keeps the transaction active.
    EXPECT_TRUE(Conn.Transaction()->Active());
    EXPECT_EQ(Recorder->Events(),
              QStringList({u"StartTransaction"_s, u"Commit"_s, u"StartTransaction"_s, u"RollbackRetaining"_s}));
}

TEST_F(SqlServerRun, ALostConnectionIsTold)
{
    // Any statement starting with "SELECT 1" is answered with 1.
    Recorder->AnswerMatch(u"^SELECT 1"_s, TSqlRecorder::Value(1));
    // Lost before the call: starting its transaction finds it out.
    Recorder->DropConnections();
    // A connection lost before the call raises EDatabaseError even with raising off.
    EXPECT_THROW(Genel->SQLCalistir1(&Conn, u"SELECT 1"_s, -1, false, false), db::EDatabaseError);
    EXPECT_FALSE(Conn.Connected());
    // The next call connects again.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT 1"_s, -1, false, false).ToInteger(), 1);

    // Lost under an open transaction: the statement fails, with the default or the message.
    Conn.StartTransaction();
    Recorder->DropConnections();
    // Under an open transaction, the lost connection makes only the statement fail, so raising off
    // still yields the default -1.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT 1"_s, -1, false, false).ToInteger(), -1);
    Conn.StartTransaction();
    Recorder->DropConnections();
    try {
        Genel->SQLCalistir1(&Conn, u"SELECT 1"_s, -1, true, false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"connection lost to database"_s);
        // HataMesajBul turns the server's English text into the Turkish message shown to the user.
        EXPECT_TRUE(Genel->HataMesajBul(nullptr, nullptr, e.Message()).startsWith(u"Veritabanı ile bağlantı"_s));
    }
}

TEST_F(SqlServerRun, ScriptsBeginWithoutRowCountsAndAreRewritten)
{
    auto list = std::make_unique<TStringList>();
    // || is rewritten to + and EXECUTE PROCEDURE to EXEC, as the expected log shows.
    list->Add(u"UPDATE STOK SET ADI = ADI || '*' WHERE KOD = 1"_s);
    list->Add(u"EXECUTE PROCEDURE SP_HESAPLA"_s);
    EXPECT_TRUE(Genel->SQLCalistirScr(&Conn, {list.get()}, true, u";"_s, false));
    EXPECT_EQ(Recorder->Events(),
              QStringList({u"StartTransaction"_s, u"SQL: SET NOCOUNT ON"_s,
                           u"SQL: UPDATE STOK SET ADI = ADI + '*' WHERE KOD = 1"_s, u"SQL: EXEC SP_HESAPLA"_s,
                           u"Commit"_s}));

    // A failure names the command by its place in the script as sent, "SET NOCOUNT ON;" first.
    Recorder->ClearLog();
    Recorder->FailMatch(u"^EXEC"_s, u"Could not find stored procedure 'SP_HESAPLA'."_s, 2812);
    // The successful run above emptied the list, so it now holds just these three commands.
    list->Add(u"UPDATE STOK SET ADI = 'x'"_s);
    list->Add(u"EXECUTE PROCEDURE SP_HESAPLA"_s);
    list->Add(u"DELETE FROM STOK"_s);
    try {
        Genel->SQLCalistirScr(&Conn, {list.get()}, true, u";"_s, false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // Command 3 because SET NOCOUNT ON is command 1, the UPDATE command 2 and the EXEC command
        // 3.
        EXPECT_EQ(e.Message(), u"Could not find stored procedure 'SP_HESAPLA'.\r\nCommand 3 at line 3, column 1"_s);
    }
    // The DELETE after the failing EXEC is never sent.
    EXPECT_EQ(Recorder->SqlTexts(),
              QStringList({u"SET NOCOUNT ON"_s, u"UPDATE STOK SET ADI = 'x'"_s, u"EXEC SP_HESAPLA"_s}));
    // A failed script logs no Commit.
    EXPECT_FALSE(Recorder->Events().contains(u"Commit"_s));
}

TEST_F(SqlServerRun, AProcedureParameterIsNamedWithTheServersAt)
{
    Recorder->AnswerMatch(u"INFORMATION_SCHEMA.ROUTINES"_s, TSqlRecorder::Value(1));
    // The recorder describes the procedure's one parameter under the server's name @KOD.
    Recorder->AnswerMatch(u"INFORMATION_SCHEMA.PARAMETERS"_s,
                          TSqlRecorder::Rows({u"PARAMETER_NAME"_s, u"PARAMETER_MODE"_s, u"DATA_TYPE"_s,
                                              u"CHARACTER_MAXIMUM_LENGTH"_s, u"NUMERIC_PRECISION"_s, u"NUMERIC_SCALE"_s},
                                             {{u"@KOD"_s, u"IN"_s, u"int"_s, QVariant(), 10, 0}}));
    db::TADStoredProc proc;
    proc.SetConnection(&Conn);
    proc.SetStoredProcName(u"SP_STOK"_s);
    // ParamByName takes the bare name and returns the parameter named as the server lists it.
    EXPECT_EQ(Genel->ParamByName(&proc, u"KOD"_s)->Name(), u"@KOD"_s);
    // The name written with @ is not matched and raises.
    EXPECT_THROW(Genel->ParamByName(&proc, u"@KOD"_s), db::EDatabaseError);
}

class SqlProcRun : public test::GenelSqlTest {};

TEST_F(SqlProcRun, AProcedureParameterIsFoundByItsOwnNameOnFirebird)
{
    TVtAdConnection c;
    UseFirebird(c);
    db::TADStoredProc proc;
    proc.SetConnection(&c);
    proc.SetStoredProcName(u"SP_GEN_ID"_s);
    Genel->ParamByName(&proc, u"GEN_NAME"_s)->SetValue(Variant(u"G_STOK"_s));
    Genel->ParamByName(&proc, u"INCREMENT"_s)->SetValue(Variant(5));
    proc.Open();
    // Incrementing by 5 gives 5, so G_STOK stood at 0 before this call.
    EXPECT_EQ(proc.FieldByName(u"GEN_VALUE"_s)->AsLargeInt(), 5);
    // Firebird parameters carry no @, so the name with @ finds nothing.
    EXPECT_THROW(Genel->ParamByName(&proc, u"@GEN_NAME"_s), db::EDatabaseError);
}

// The helper component's one-value statements prepare their statement at each call and free it
// after, as the temporary query they stand for did: each run reads its own values, and the server
// holds none of their statements once they returned.
TEST_F(SqlProcRun, OneValueStatementsLeaveNoStatementBehind)
{
    TVtAdConnection c;
    UseFirebird(c);
    // With AExecSQL on, each insert runs as an execute with its two values bound.
    for (int kod = 1; kod <= 3; ++kod)
        Genel->SQLCalistir1(&c, u"INSERT INTO STOK (KOD, ADI) VALUES (:KOD, :ADI)"_s, {Variant(kod), Variant(u"Ürün %1"_s.arg(kod))},
                            -1, true, true);
    // The alias TEK_DEGER gives the select a marker text that the lookup below can search for.
    for (int kod = 1; kod <= 3; ++kod)
        EXPECT_EQ(Genel->SQLCalistir1(&c, u"SELECT ADI AS TEK_DEGER FROM STOK WHERE KOD = :KOD"_s, {Variant(kod)}, u""_s,
                                      true, false)
                      .ToString(),
                  u"Ürün %1"_s.arg(kod));
    // The marker is split into two literals joined with ||, e.g. 'TE' || 'K_DEGER', so the
    // counting query's own text, itself listed in MON$STATEMENTS, never contains the marker and
    // counts itself.
    const auto kept = [](const QString& marker) {
        return Committed(u"SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$SQL_TEXT CONTAINING '%1' || '%2'"_s.arg(
                             marker.left(2), marker.mid(2)))
            .toInt();
    };
    EXPECT_EQ(kept(u"INSERT INTO STOK (KOD, ADI)"_s), 0);
    EXPECT_EQ(kept(u"TEK_DEGER"_s), 0);
}

// An update script on a WIN1254 connection whose procedure body marks its comments with "✓" and
// "≥" runs through either runner, as the Windows client ran it with "?" in their place, and the
// procedure is there and answers; its source is what that client stored, the script's lines joined
// with CR LF.
TEST_F(SqlProcRun, AnUpdateScriptWithMarksInItsCommentsRunsOnAWin1254Connection)
{
    // SET TERM switches the terminator to ^ so that the ";" inside the procedure body does not end
    // the command; the last line switches it back.
    const QStringList script = {
        u"SET TERM ^ ;"_s,
        u"CREATE OR ALTER PROCEDURE P_SURUM RETURNS (S VARCHAR(20)) AS BEGIN /* sürüm ✓ */ S = 'Güncel'; -- en az ≥ 9.0"_s,
        u" SUSPEND; END^"_s,
        u"SET TERM ; ^"_s,
    };
    const QString source = u"BEGIN /* sürüm ? */ S = 'Güncel'; -- en az ? 9.0\r\n SUSPEND; END"_s;
    const struct {
        const char* Name;
        bool Ibx;
    } runners[] = {{"SQLCalistirScr", false}, {"SQLCalistirScrIB", true}};
    for (const auto& runner : runners) {
        SCOPED_TRACE(runner.Name);
        // Each runner gets a fresh database file, so the second runner does not find the first
        // runner's procedure.
        const QString path = Path(QLatin1String(runner.Name) + u".fdb"_s);
        // An empty string means the database was created.
        ASSERT_EQ(test::CreateFirebirdDatabase(path, u"WIN1254"_s), QString());
        TVtAdConnection conn;
        db::test::UseFirebird(conn, path);
        conn.Params().SetValues(u"CharacterSet"_s, u"WIN1254"_s);
        conn.Open();
        TStringList list;
        for (const QString& line : script)
            list.Add(line);
        // The IBX runner needs its own IBX database and transaction, opened with the same WIN1254
        // character set.
        if (runner.Ibx) {
            db::TIBDatabase database;
            database.SetDatabaseName(path);
            database.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
            database.Params().SetValues(u"lc_ctype"_s, u"WIN1254"_s);
            db::TIBTransaction transaction(&database);
            database.SetDefaultTransaction(&transaction);
            database.Open();
            // The terminator is left empty; the script's own SET TERM lines govern where commands
            // end.
            EXPECT_TRUE(Genel->SQLCalistirScrIB(&transaction, {&list}, true, QString(), false));
            // Whatever the runner left open is committed, so the AD connection below can see the
            // procedure.
            if (transaction.InTransaction())
                transaction.Commit();
        } else {
            EXPECT_TRUE(Genel->SQLCalistirScr(&conn, {&list}, true, QString(), false));
        }
        EXPECT_EQ(conn.ExecSQLScalar(u"SELECT S FROM P_SURUM"_s).toString(), u"Güncel"_s);
        // The peer reads the stored source as raw WIN1254 bytes and FromAnsi decodes them, so the
        // comparison shows exactly what was stored.
        test::FbClientPeer peer(path, "WIN1254");
        EXPECT_EQ(FromAnsi(peer.Bytes("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'P_SURUM'")),
                  source);
    }
}

class SqlIbxRun : public test::GenelSqlTest {
protected:
    void SetUp() override
    {
        GenelSqlTest::SetUp();
        db::TADConnection c;
        UseFirebird(c);
        // The IBX database points at the same Firebird file the fixture's AD connection uses.
        Database.SetDatabaseName(c.Params().Values(u"Database"_s));
        Database.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
        Database.Params().SetValues(u"password"_s, QLatin1String(test::kFirebirdPassword));
        // Database and transaction are linked in both directions; nothing is opened here, which
        // leaves connecting to the routines under test.
        Database.SetDefaultTransaction(&Transaction);
        Transaction.SetDefaultDatabase(&Database);
        Statement.SetDatabase(&Database);
    }

    db::TIBDatabase Database;
    db::TIBTransaction Transaction;
    db::TIBSQL Statement;
};

TEST_F(SqlIbxRun, StatementsGiveTheirValueOrTheDefaultAndNeverRaise)
{
    // SQLCalistirIB1 connects the database and starts the transaction itself, as the three checks
    // below show.
    EXPECT_EQ(Genel->SQLCalistirIB1(&Statement, u"SELECT 6 * 7 FROM RDB$DATABASE"_s, 0, false, false).ToInteger(), 42);
    EXPECT_TRUE(Database.Connected());
    EXPECT_TRUE(Transaction.InTransaction());
    // After a select the statement stays open.
    EXPECT_TRUE(Statement.Open());
    // The insert runs with AExecSQL on, leaves the statement closed and is committed, as the read
    // through Committed shows.
    EXPECT_EQ(Genel->SQLCalistirIB1(&Statement, u"INSERT INTO STOK (KOD) VALUES (1)"_s, -1, true, true).ToInteger(), -1);
    EXPECT_FALSE(Statement.Open());
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 1);
    // Even with raising on, the bad column yields the default "yok", which is what the test name's
    // "never raise" means.
    EXPECT_EQ(Genel->SQLCalistirIB1(&Statement, u"SELECT NOPE FROM STOK"_s, u"yok"_s, true, true).ToString(), u"yok"_s);
    // MAX over the one row's null FIYAT gives the default -2.
    EXPECT_EQ(Genel->SQLCalistirIB1(&Statement, u"SELECT MAX(FIYAT) FROM STOK"_s, -2, true, false).ToInteger(), -2);
    EXPECT_EQ(Genel->SQLCalistirIB3(&Transaction, u"SELECT COUNT(*) FROM STOK"_s, -1, false).ToInteger(), 1);

    TVtIBQuery query;
    query.SetDatabase(&Database);
    // SQLCalistirIB2 reports whether rows came back and leaves the query on its first record.
    EXPECT_TRUE(Genel->SQLCalistirIB2(&query, u"SELECT KOD FROM STOK"_s));
    EXPECT_EQ(query.RecNo(), 1);
    EXPECT_FALSE(Genel->SQLCalistirIB2(&query, u"SELECT KOD FROM STOK WHERE KOD > 1"_s));
    // The data set takes the text as its select statement.
    db::TIBDataSet set;
    set.SetDatabase(&Database);
    EXPECT_TRUE(Genel->SQLCalistirIB4(&set, u"SELECT KOD FROM STOK"_s));
    EXPECT_EQ(set.SelectSQL().Text(), u"SELECT KOD FROM STOK\r\n"_s);
    EXPECT_EQ(set.RecNo(), 1);
    EXPECT_FALSE(Genel->SQLCalistirIB4(&set, u"SELECT KOD FROM STOK WHERE KOD > 1"_s));
    // An empty result still leaves the data set active.
    EXPECT_TRUE(set.Active());

    // A sum over an IBX list query, its first row limit wrapped.
    Genel->SQLCalistirIB1(&Statement, u"INSERT INTO STOK (KOD, FIYAT) VALUES (2, 4.5)"_s, 0, true, true);
    TVtIBQuery filter;
    filter.SetDatabase(&Database);
    // FIRST 1 with descending order keeps only KOD 2.
    filter.SQL().SetText(u"SELECT FIRST 1 KOD, FIYAT FROM STOK\r\nWHERE KOD >= :EN_AZ\r\nORDER BY KOD DESC"_s);
    filter.ParamByName(u"EN_AZ"_s)->SetAsInteger(1);
    TVtIBQuery sum;
    sum.SetDatabase(&Database);
    // SQLSUMIB wraps the filter's text as a derived table named MTH after the given prefix and
    // carries the :EN_AZ value over; sum 4.5 and count 1 show that the FIRST 1 limit still applies
    // inside.
    Genel->SQLSUMIB(&sum, &filter, u"SELECT SUM(MTH.FIYAT), COUNT(*) FROM "_s, QString());
    EXPECT_EQ(sum.SQL().Text(), u"SELECT SUM(MTH.FIYAT), COUNT(*) FROM \r\n( \r\nSELECT FIRST 1 KOD, FIYAT FROM STOK\r\n"
                                u"WHERE KOD >= :EN_AZ\r\nORDER BY KOD DESC\r\n) MTH\r\n"_s);
    EXPECT_DOUBLE_EQ(sum.Fields()[0]->AsFloat(), 4.5);
    EXPECT_EQ(sum.Fields()[1]->AsInteger(), 1);
}

TEST_F(SqlIbxRun, AScriptRollsBackWhenAskedToCommitAndFails)
{
    Database.Open();
    auto list = std::make_unique<TStringList>();
    list->Add(u"INSERT INTO STOK (KOD) VALUES (1)"_s);
    list->Add(u"INSERT INTO STOK (KOD) VALUES (2)"_s);
    // The run commits: the list is emptied and a separate read sees both rows.
    EXPECT_TRUE(Genel->SQLCalistirScrIB(&Transaction, {list.get()}, true, u";"_s, false));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 2);

    list->Add(u"INSERT INTO STOK (KOD) VALUES (3)"_s);
    // This duplicate of KOD 1 fails, so KOD 4 never runs.
    list->Add(u"INSERT INTO STOK (KOD) VALUES (1)"_s);
    list->Add(u"INSERT INTO STOK (KOD) VALUES (4)"_s);
    try {
        Genel->SQLCalistirScrIB(&Transaction, {list.get()}, true, u";"_s, false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(u"violation of PRIMARY or UNIQUE KEY constraint"_s))
            << e.Message().toStdString();
        // Unlike the AD runner's messages, the IBX runner adds no command position.
        EXPECT_FALSE(e.Message().contains(u"Command"_s));
    }
    EXPECT_TRUE(Transaction.InTransaction());
    // Still 2 rows, so the KOD 3 insert did not stay.
    EXPECT_EQ(Genel->SQLCalistirIB3(&Transaction, u"SELECT COUNT(*) FROM STOK"_s, -1, false).ToInteger(), 2);

    db::TIBTransaction idle(&Database);
    // An empty set of lists returns false.
    EXPECT_FALSE(Genel->SQLCalistirScrIB(&idle, {}, true, u";"_s, false));
    // With the database closed, the run returns false and leaves the list's line in place.
    Database.Close();
    list->Add(u"DELETE FROM STOK"_s);
    EXPECT_FALSE(Genel->SQLCalistirScrIB(&Transaction, {list.get()}, true, u";"_s, false));
    EXPECT_EQ(list->Count(), 1);
}

}  // namespace
}  // namespace vt
