// The IBX query on embedded Firebird: it connects and starts its transaction, reads with
// parameters, stays readable after a commit, refuses edits, runs statements, and outlives the
// database and transaction it was given; and a transaction freed while open tells the log when
// its commit fails.
#include "platform/db/ibquery.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/db/tests/dbtestutil.h"

#include <QLoggingCategory>

#include <memory>

namespace vt::db::test {
namespace {

using namespace Qt::StringLiterals;

// Each test gets a TIBDatabase, a TIBTransaction as its default and a TIBQuery on that database,
// none of them connected until a test opens something; the tests count on the schema's three DEPT
// rows, which TearDown keeps by rolling back.
class IbQueryTest : public FirebirdSchemaTest<IbQueryTest> {
public:
    // Besides the three rows, NAME is unique so that an update can be made to fail, and the commit
    // trigger raises E_COMMIT only when the committing transaction has set FAIL to '1' in its
    // USER_TRANSACTION context, so every other commit goes through.
    static QString Schema()
    {
        return QStringLiteral(
            "CREATE TABLE DEPT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL UNIQUE);\n"
            "INSERT INTO DEPT (ID, NAME) VALUES (1, 'Satış');\n"
            "INSERT INTO DEPT (ID, NAME) VALUES (2, 'Depo');\n"
            "INSERT INTO DEPT (ID, NAME) VALUES (3, 'Muhasebe');\n"
            // A commit fails while the transaction's context says so.
            "CREATE EXCEPTION E_COMMIT 'commit refused by the test trigger';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER T_COMMIT ON TRANSACTION COMMIT AS\n"
            "BEGIN\n"
            "  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN EXCEPTION E_COMMIT;\n"
            "END^\n"
            "SET TERM ; ^\n");
    }

protected:
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        // When the base set-up failed nothing is built, which is why TearDown checks Tr for null
        // before using it.
        if (HasFatalFailure())
            return;
        Db = std::make_unique<TIBDatabase>();
        Db->SetDatabaseName(DatabasePath());
        Db->Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
        Db->Params().Add(QStringLiteral("password=") + QLatin1String(vt::test::kFirebirdPassword));
        Db->Params().Add(QStringLiteral("lc_ctype=UTF8"));
        // Made the database's default, this transaction is the one the query reports and starts
        // without being given it.
        Tr = std::make_unique<TIBTransaction>(Db.get());
        Db->SetDefaultTransaction(Tr.get());
        Q = std::make_unique<TIBQuery>();
        Q->SetDatabase(Db.get());
    }

    void TearDown() override
    {
        // Undo what a test left uncommitted, so that the next one starts from the same rows.
        if (Tr && Tr->InTransaction())
            Tr->Rollback();
    }

    // A value as a connection of its own reads it: committed work only.
    QVariant Committed(const QString& sql)
    {
        TADConnection c;
        UseFirebird(c, DatabasePath());
        return c.ExecSQLScalar(sql);
    }

    TField* F(const char* name) const { return Q->FieldByName(QString::fromLatin1(name)); }

    std::unique_ptr<TIBDatabase> Db;
    std::unique_ptr<TIBTransaction> Tr;
    std::unique_ptr<TIBQuery> Q;
};

TEST_F(IbQueryTest, OpensWithParametersStartingItsTransactionAndStaysReadableAfterCommit)
{
    EXPECT_EQ(Q->Transaction(), Tr.get());  // the database's default transaction
    Q->SQL().SetText(QStringLiteral("SELECT ID, NAME FROM DEPT WHERE ID >= :ID ORDER BY ID"));
    ASSERT_EQ(Q->ParamCount(), 1);
    // With ID 2 the condition keeps rows 2 and 3, hence a count of two and Depo on the first
    // record.
    Q->ParamByName(QStringLiteral("ID"))->SetAsInteger(2);
    EXPECT_FALSE(Db->Connected());
    Q->Open();
    EXPECT_TRUE(Db->Connected());
    EXPECT_TRUE(Tr->InTransaction());
    ASSERT_EQ(Q->RecordCount(), 2);
    EXPECT_EQ(F("ID")->ClassName(), QStringLiteral("TIntegerField"));
    EXPECT_EQ(F("NAME")->Origin(), QStringLiteral("DEPT.NAME"));
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Depo"));

    // The commit ends the transaction but not the query: rows already fetched stay readable and
    // can still be moved through.
    Tr->Commit();
    EXPECT_TRUE(Q->Active());
    Q->Next();
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Muhasebe"));
    Q->First();
    EXPECT_EQ(F("ID")->AsInteger(), 2);

    // Refresh starts the transaction again and keeps the record.
    Q->Last();
    Q->Refresh();
    EXPECT_TRUE(Tr->InTransaction());
    EXPECT_EQ(F("ID")->AsInteger(), 3);
}

// A query has no statements to write with, so Edit, Append and Delete each raise the same message,
// and the data set stays in browse with all three rows, no half-made record left behind.
TEST_F(IbQueryTest, RefusesEdits)
{
    Q->SQL().SetText(QStringLiteral("SELECT ID, NAME FROM DEPT ORDER BY ID"));
    Q->Open();
    EXPECT_FALSE(Q->CanModify());
    const QString refused = QStringLiteral("Cannot modify a read-only dataset");
    EXPECT_EQ(DbErrorOf([&] { Q->Edit(); }), refused);
    EXPECT_EQ(DbErrorOf([&] { Q->Append(); }), refused);
    EXPECT_EQ(DbErrorOf([&] { Q->Delete(); }), refused);
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 3);
}

TEST_F(IbQueryTest, ExecSQLRunsInTheTransactionAndFailuresCarryTheServersText)
{
    Q->SQL().SetText(QStringLiteral("UPDATE DEPT SET NAME = :NAME WHERE ID = :ID"));
    Q->ParamByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Satış ve Pazarlama"));
    Q->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
    Q->ExecSQL();
    EXPECT_EQ(Q->RowsAffected(), 1);
    EXPECT_TRUE(Tr->InTransaction());
    // The update waits in the open transaction: another connection still reads the old name until
    // the commit below.
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")).toString(), QStringLiteral("Satış"));
    Tr->Commit();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")).toString(),
              QStringLiteral("Satış ve Pazarlama"));

    Q->ParamByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Depo"));
    // Only NAME changes, so the ID parameter still holds 1 and the update gives row 1 the name row
    // 2 already has: SQLCODE -803, and the transaction stays open afterwards.
    const auto unique = Raised<EIBInterBaseError>([&] { Q->ExecSQL(); });
    EXPECT_EQ(unique.SQLCode(), -803);
    EXPECT_TRUE(unique.Message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")))
        << unique.Message().toStdString();
    EXPECT_TRUE(Tr->InTransaction());

    Q->SQL().SetText(QStringLiteral("SELEC ID FROM DEPT"));
    // A text the server cannot parse fails at Open and leaves the query closed; the same query
    // opens once the text is corrected.
    const auto malformed = Raised<EIBInterBaseError>([&] { Q->Open(); });
    EXPECT_TRUE(malformed.Message().contains(QStringLiteral("Token unknown"))) << malformed.Message().toStdString();
    EXPECT_FALSE(Q->Active());
    Q->SQL().SetText(QStringLiteral("SELECT ID FROM DEPT"));
    Q->Open();
    EXPECT_EQ(Q->RecordCount(), 3);
}

TEST_F(IbQueryTest, OutlivesTheDatabaseAndTheTransaction)
{
    Q->SQL().SetText(QStringLiteral("SELECT ID, NAME FROM DEPT ORDER BY ID"));
    Q->Open();
    // Freeing the database clears the query's link to it while the fetched rows stay readable;
    // only a new Open needs the database.
    Db.reset();
    EXPECT_EQ(Q->Database(), nullptr);
    EXPECT_TRUE(Q->Active());
    Q->Last();
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Muhasebe"));
    Q->Close();
    EXPECT_EQ(DbErrorOf([&] { Q->Open(); }), QStringLiteral("Database not assigned"));
    Tr.reset();
    EXPECT_EQ(Q->Transaction(), nullptr);
    Q.reset();

    // The other way round: the transaction goes first.
    TIBDatabase db;
    db.SetDatabaseName(DatabasePath());
    db.Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
    auto tr = std::make_unique<TIBTransaction>(&db);
    TIBQuery q;
    q.SetDatabase(&db);
    q.SetTransaction(tr.get());
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) AS N FROM DEPT"));
    q.Open();
    // The transaction freed under an open query: its count is still read, while Refresh, which
    // needs a transaction, is refused and leaves the query active.
    tr.reset();
    EXPECT_EQ(q.Transaction(), nullptr);
    EXPECT_EQ(q.FieldByName(QStringLiteral("N"))->AsInteger(), 3);
    EXPECT_EQ(DbErrorOf([&] { q.Refresh(); }), QStringLiteral("Transaction not assigned"));
    EXPECT_TRUE(q.Active());
}

// What the IBX log category says at error level while a test runs.
QStringList gErrors;

// Keeps critical messages of the vt.db.ibx category and drops every other message while it is
// installed, since nothing is handed on to the previous handler.
void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg && QLatin1String(context.category) == QLatin1String("vt.db.ibx"))
        gErrors.append(message);
}

// Leaving the inner block frees the statement and then the still-open transaction with no commit
// called; the test expects exactly one logged error carrying the trigger's text, and row 50 absent
// from committed data.
TEST_F(IbQueryTest, AFailedCommitOfAFreedTransactionIsLogged)
{
    gErrors.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    {
        Db->Open();
        TIBTransaction transaction(Db.get());
        transaction.StartTransaction();
        TIBSQL statement(Db.get());
        statement.SetTransaction(&transaction);
        statement.SQL().SetText(u"INSERT INTO DEPT (ID, NAME) VALUES (50, 'Kayıp')"_s);
        statement.ExecQuery();
        // Setting FAIL in the USER_TRANSACTION context touches only this transaction, so the
        // trigger refuses its commit and no other.
        statement.SQL().SetText(u"SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', '1') FROM RDB$DATABASE"_s);
        statement.ExecQuery();
        statement.Close();
    }
    // Restored before asserting, so that later tests log as usual.
    qInstallMessageHandler(previous);
    ASSERT_EQ(gErrors.size(), 1) << gErrors.join(u'\n').toStdString();
    EXPECT_TRUE(gErrors[0].contains(u"commit refused by the test trigger"_s)) << gErrors[0].toStdString();
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM DEPT WHERE ID = 50"_s).toInt(), 0);
}

}  // namespace
}  // namespace vt::db::test
