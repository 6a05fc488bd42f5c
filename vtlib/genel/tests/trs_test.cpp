// The transaction family: cached updates and scripts saved together or not at all, on one
// connection and on two, with a data set's changes still pending after every kind of failure;
// the SQL Server steps against the recording connection.
#include "vtlib/genel/tests/sqlfixture.h"

#include "vtlib/core/data/vtadquery.h"

#include "platform/db/ibx.h"
#include "platform/db/transaction.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

class TrsRun : public test::GenelSqlEngineTest {
protected:
    void SetUp() override
    {
        GenelSqlEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        Conn.Open();
        Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem')"_s);
        Stok.SetName(u"QStok"_s);
        Stok.SetConnection(&Conn);
        Stok.SetCachedUpdates(true);
        Stok.SQL().SetText(u"SELECT KOD, ADI FROM STOK ORDER BY KOD"_s);
        Stok.Open();
    }

    // Renames record 1 and adds record AKod.
    void Degistir(int AKod)
    {
        Stok.First();
        Stok.Edit();
        Stok.FieldByName(u"ADI"_s)->SetAsString(u"Dolma kalem"_s);
        Stok.Post();
        Stok.Append();
        Stok.FieldByName(u"KOD"_s)->SetAsInteger(AKod);
        Stok.FieldByName(u"ADI"_s)->SetAsString(u"Silgi"_s);
        Stok.Post();
    }

    TVtAdQuery Stok;
};
INSTANTIATE_TEST_SUITE_P(Servers, TrsRun, ::testing::Values(test::svFirebird, test::svSqlite), test::ServerName);

TEST_P(TrsRun, ChangesAndScriptsAreSavedTogether)
{
    Degistir(2);
    auto script = Lines({u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 2, 10)"_s});
    Genel->TrsCommitA(&Conn, {&Stok}, {script.get()}, true, true);
    EXPECT_FALSE(Stok.UpdatesPending());
    EXPECT_EQ(Stok.State(), db::dsBrowse);
    EXPECT_EQ(script->Count(), 0);
    EXPECT_EQ(vcl::Application().Cursor(), vcl::crDefault);
    EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD = 1"_s).toString(), u"Dolma kalem"_s);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 2);
    EXPECT_EQ(Value(u"SELECT MIKTAR FROM HAREKET WHERE STOK_KOD = 2"_s).toInt(), 10);
}

TEST_P(TrsRun, AFailedApplyLeavesTheChangesPendingAndTheRecordInEdit)
{
    Degistir(1);  // the key is taken
    auto script = Lines({u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 1, 10)"_s});
    try {
        Genel->TrsCommitA(&Conn, {&Stok}, {script.get()}, true, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.ClassName(), u"Exception"_s);
        EXPECT_FALSE(e.Message().isEmpty());
        EXPECT_EQ(e.Message(), Stok.GetLastError());
    }
    EXPECT_EQ(vcl::Application().Cursor(), vcl::crDefault);
    EXPECT_EQ(Stok.State(), db::dsEdit);
    EXPECT_TRUE(Stok.UpdatesPending());
    // The rename that was written before the failure went back with the rollback, and the
    // script never ran.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT ADI FROM STOK WHERE KOD = 1"_s, u""_s, true, false).ToString(),
              u"Kalem"_s);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 0);
    EXPECT_EQ(script->Count(), 1);

    // Put right, everything goes through: nothing of the user's work was lost.
    Stok.FieldByName(u"KOD"_s)->SetAsInteger(3);
    Stok.Post();
    Genel->TrsCommitA(&Conn, {&Stok}, {script.get()}, false, true);
    EXPECT_FALSE(Stok.UpdatesPending());
    EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD = 1"_s).toString(), u"Dolma kalem"_s);
    EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD = 3"_s).toString(), u"Silgi"_s);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 1);
}

TEST_P(TrsRun, AFailedScriptAfterTheApplyLeavesTheChangesPending)
{
    Degistir(2);
    auto script = Lines({u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 2, 10)"_s,
                         u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 2, 20)"_s});
    EXPECT_THROW(Genel->TrsCommitA(&Conn, {&Stok}, {script.get()}, false, true), Exception);
    EXPECT_TRUE(Stok.UpdatesPending());
    EXPECT_EQ(Stok.State(), db::dsEdit);
    Stok.Post();
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 1);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 0);

    // Without Commit the caller commits; the changes count as saved once the scripts ran.
    script->Add(u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 2, 10)"_s);
    Genel->TrsCommitA(&Conn, {&Stok}, {script.get()}, false, false);
    EXPECT_FALSE(Stok.UpdatesPending());
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 0);
    Genel->TrsCommit(&Conn);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 1);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 2);
}

TEST_P(TrsRun, ListsHandedOverAreFreedAndPendingChangesCanBeDropped)
{
    struct TIzlenen : TStringList {
        explicit TIzlenen(int& AGone) : Gone(AGone) {}
        ~TIzlenen() override { ++Gone; }
        int& Gone;
    };
    int gone = 0;
    auto* good = new TIzlenen(gone);
    good->Add(u"UPDATE STOK SET ADI = 'A' WHERE KOD = 1"_s);
    Genel->TrsCommitA1(&Conn, {}, {good, new TIzlenen(gone)}, false, true);
    EXPECT_EQ(gone, 2);
    auto* bad = new TIzlenen(gone);
    bad->Add(u"UPDATE NOWHERE SET A = 1"_s);
    EXPECT_THROW(Genel->TrsCommitA1(&Conn, {}, {bad}, false, true), Exception);
    EXPECT_EQ(gone, 3);

    Degistir(2);
    Genel->TrsRollbackA({&Stok, nullptr});
    EXPECT_FALSE(Stok.UpdatesPending());
    EXPECT_EQ(Stok.RecordCount(), 1);
    EXPECT_EQ(Stok.FieldByName(u"ADI"_s)->AsString(), u"Kalem"_s);
}

class TrsSqlite : public test::GenelSqlTest {};

TEST_F(TrsSqlite, AFailedCommitLeavesTheChangesPending)
{
    TVtAdConnection conn;
    UseSqlite(conn);
    conn.Open();
    TVtAdQuery stok;
    stok.SetConnection(&conn);
    stok.SetCachedUpdates(true);
    stok.SQL().SetText(u"SELECT KOD, ADI FROM STOK"_s);
    stok.Open();
    stok.Append();
    stok.FieldByName(u"KOD"_s)->SetAsInteger(5);
    stok.Post();
    // The order's stock is checked only when the transaction commits.
    auto script = std::make_unique<TStringList>();
    script->Add(u"INSERT INTO SIPARIS (ID, STOK_KOD) VALUES (1, 99)"_s);
    try {
        Genel->TrsCommitA(&conn, {&stok}, {script.get()}, false, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(u"FOREIGN KEY"_s)) << e.Message().toStdString();
    }
    EXPECT_TRUE(stok.UpdatesPending());
    db::TADConnection other;
    UseSqlite(other);
    EXPECT_EQ(other.ExecSQLScalar(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 0);
    // The same work with the order put right is saved whole.
    stok.Post();
    script->Add(u"INSERT INTO SIPARIS (ID, STOK_KOD) VALUES (1, 5)"_s);
    Genel->TrsCommitA(&conn, {&stok}, {script.get()}, false, true);
    EXPECT_FALSE(stok.UpdatesPending());
    EXPECT_EQ(other.ExecSQLScalar(u"SELECT COUNT(*) FROM SIPARIS"_s).toInt(), 1);
}

TEST_F(TrsSqlite, TwoConnectionsCommitOnlyAfterTheWorkOfBoth)
{
    TVtAdConnection main;
    UseFirebird(main);
    main.Open();
    TVtAdConnection local;
    UseSqlite(local);
    local.Open();
    TVtAdQuery stok;
    stok.SetConnection(&main);
    stok.SetCachedUpdates(true);
    stok.SQL().SetText(u"SELECT KOD, ADI FROM STOK"_s);
    stok.Open();
    stok.Append();
    stok.FieldByName(u"KOD"_s)->SetAsInteger(7);
    stok.Post();

    auto script = std::make_unique<TStringList>();
    script->Add(u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 7, 3)"_s);
    auto mh = std::make_unique<TStringList>();
    mh->Add(u"INSERT INTO STOK (KOD, ADI) VALUES (7, 'kopya')"_s);
    mh->Add(u"INSERT INTO STOK (KOD, ADI) VALUES (7, 'kopya')"_s);
    EXPECT_THROW(Genel->TrsCommitB(&main, {&stok}, {script.get()}, &local, mh.get()), Exception);
    EXPECT_EQ(vcl::Application().Cursor(), vcl::crDefault);
    EXPECT_TRUE(stok.UpdatesPending());
    EXPECT_EQ(stok.State(), db::dsEdit);
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 0);
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 0);
    EXPECT_EQ(main.ExecSQLScalar(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 0);
    EXPECT_EQ(local.ExecSQLScalar(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 0);

    stok.Post();
    script->Add(u"INSERT INTO HAREKET (ID, STOK_KOD, MIKTAR) VALUES (1, 7, 3)"_s);
    mh->Add(u"INSERT INTO STOK (KOD, ADI) VALUES (7, 'kopya')"_s);
    Genel->TrsCommitB(&main, {&stok}, {script.get()}, &local, mh.get());
    EXPECT_FALSE(stok.UpdatesPending());
    EXPECT_EQ(mh->Count(), 0);
    EXPECT_EQ(Committed(u"SELECT MIKTAR FROM HAREKET WHERE STOK_KOD = 7"_s).toInt(), 3);
    db::TADConnection other;
    UseSqlite(other);
    EXPECT_EQ(other.ExecSQLScalar(u"SELECT ADI FROM STOK WHERE KOD = 7"_s).toString(), u"kopya"_s);
}

class TrsSqlServer : public test::GenelSqlTest {
protected:
    void SetUp() override
    {
        GenelSqlTest::SetUp();
        Genel->SetDatabaseType(dbtSQLServer);
        UseRecorder(Conn);
    }
    TVtAdConnection Conn;
};

TEST_F(TrsSqlServer, SavingCommitsHardAndAFailureRollsBackRetaining)
{
    auto script = std::make_unique<TStringList>();
    script->Add(u"UPDATE STOK SET ADI = 'A' WHERE KOD = 1"_s);
    Genel->TrsCommitA(&Conn, {}, {script.get()}, false, true);
    EXPECT_EQ(Recorder->Events(), QStringList({u"StartTransaction"_s, u"SQL: SET NOCOUNT ON"_s,
                                               u"SQL: UPDATE STOK SET ADI = 'A' WHERE KOD = 1"_s, u"Commit"_s}));

    Recorder->ClearLog();
    Recorder->FailMatch(u"^DELETE"_s, u"The DELETE statement conflicted"_s, 547);
    script->Add(u"DELETE FROM STOK"_s);
    EXPECT_THROW(Genel->TrsCommitA(&Conn, {}, {script.get()}, false, true), Exception);
    EXPECT_EQ(Recorder->Events(), QStringList({u"StartTransaction"_s, u"SQL: SET NOCOUNT ON"_s,
                                               u"SQL: DELETE FROM STOK"_s, u"RollbackRetaining"_s}));

    // Over two connections the main one is rolled back hard.
    TVtAdConnection mhConn;
    auto mhRecorder = std::make_shared<db::TSqlRecorder>();
    mhRecorder->FailMatch(u"INSERT INTO LOG"_s, u"Violation of PRIMARY KEY constraint"_s, 2627);
    mhConn.SetDriverName(u"MSSQL"_s);
    mhConn.SetRecorder(mhRecorder);
    mhConn.Open();
    mhRecorder->ClearLog();
    Recorder->ClearLog();
    auto mh = std::make_unique<TStringList>();
    mh->Add(u"INSERT INTO LOG VALUES (1)"_s);
    script->Add(u"UPDATE STOK SET ADI = 'B'"_s);
    EXPECT_THROW(Genel->TrsCommitB(&Conn, {}, {script.get()}, &mhConn, mh.get()), Exception);
    // The main transaction is still open from the rollback retaining above; the script that
    // inserts is rewritten with the variables of generator calls declared first.
    EXPECT_EQ(Recorder->Events(),
              QStringList({u"SQL: SET NOCOUNT ON"_s, u"SQL: UPDATE STOK SET ADI = 'B'"_s, u"Rollback"_s}));
    EXPECT_EQ(mhRecorder->Events(),
              QStringList({u"StartTransaction"_s, u"SQL: SET NOCOUNT ON"_s,
                           u"SQL: DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\r\nINSERT INTO LOG VALUES (1)"_s,
                           u"RollbackRetaining"_s, u"RollbackRetaining"_s}));
}

}  // namespace
}  // namespace vt
