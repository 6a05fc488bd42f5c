// Firebird transactions carry their parameters, as the Windows program's did: two workstations
// (two connections) holding, changing and committing one row, in AnyDAC's connections and in the
// helper component's IBX transactions ("read_committed", "rec_version", "nowait"); the settings the
// server reports for them in MON$TRANSACTIONS. And a parameter or an output means what the caller
// and the server mean by it: '' is a text, NULL is NULL, a float beyond its range, a value without
// a marker and an Open that gives no rows are refused, rows changed are counted as the server
// counts them. Expected values are Firebird's documented rules (MON$ISOLATION_MODE 1 concurrency,
// 2 read committed with record versions; MON$LOCK_TIMEOUT 0 no wait, -1 wait without end) and
// what the server itself answers.
#include "platform/db/adquery.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/firebird/fbattachment_p.h"
#include "platform/db/firebird/fbstatement_p.h"
#include "platform/db/firebird/firebirdrows_p.h"
#include "platform/db/ibquery.h"
#include "platform/db/ibx.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"

#include <QElapsedTimer>

#include <memory>

namespace vt::db::test::transactions {
namespace {

class FirebirdTransactionsTest : public vt::test::FirebirdDbTest {
protected:
    void SetUp() override
    {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure())
            return;
        static int counter = 0;
        FPath = NewDatabase(QStringLiteral("tx%1.fdb").arg(++counter));
        ASSERT_FALSE(FPath.isEmpty());
        UseFirebird(A, FPath);
        UseFirebird(B, FPath);
        TADScript(&A).ExecuteScript(QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), N INTEGER, F FLOAT, Z TIMESTAMP);\n"
            "INSERT INTO T (ID, AD) VALUES (1, 'a');\n"
            "INSERT INTO T (ID, AD) VALUES (2, 'b');\n"
            "INSERT INTO T (ID, AD) VALUES (3, 'c');\n"
            "CREATE TABLE T3 (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(10));\n"
            "INSERT INTO T3 VALUES (1, '');\n"
            "INSERT INTO T3 VALUES (2, 'x');\n"
            "INSERT INTO T3 (ID) VALUES (3);\n"
            "CREATE TABLE LOG (ID INTEGER);\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER T_AU FOR T AFTER UPDATE AS BEGIN INSERT INTO LOG VALUES (NEW.ID); END^\n"
            "SET TERM ; ^\n"));
    }

    void TearDown() override
    {
        A.Close();
        B.Close();
    }

    // The value of column AD of row id as a third workstation reads it now.
    QString Committed(int id)
    {
        TADConnection c;
        UseFirebird(c, FPath);
        return c.ExecSQLScalar(QStringLiteral("SELECT AD FROM T WHERE ID = %1").arg(id)).toString();
    }

    // The message of what run raises, with the seconds it took; "nothing raised" when it ran.
    static QString Raised(const std::function<void()>& run, double* seconds = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        QString message = QStringLiteral("nothing raised");
        try {
            run();
        } catch (const std::exception& e) {
            message = ExceptionMessage(e);
        }
        if (seconds)
            *seconds = timer.elapsed() / 1000.0;
        return message;
    }

    // The server's isolation mode and lock time-out of the transaction sql runs in.
    static QString Settings(const std::function<QVariant(const QString&)>& scalar)
    {
        return scalar(QStringLiteral("SELECT MON$ISOLATION_MODE || '/' || MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS "
                                     "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"))
            .toString();
    }

    QString FPath;
    TADConnection A;  // one workstation
    TADConnection B;  // another
};

// Read committed, no wait: a workstation sees the others' committed changes at once, changes a
// row another changed and committed since, and fails at once on a row another holds, with the
// server's lock conflict and nothing of its change kept; then it goes on.
TEST_F(FirebirdTransactionsTest, TwoWorkstationsOnOneRow)
{
    B.StartTransaction();
    EXPECT_EQ(B.ExecSQLScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")).toString(), QStringLiteral("a"));
    A.ExecSQL(QStringLiteral("UPDATE T SET AD = 'x' WHERE ID = 1"));
    EXPECT_EQ(B.ExecSQLScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")).toString(), QStringLiteral("x"));
    B.ExecSQL(QStringLiteral("UPDATE T SET AD = 'y' WHERE ID = 1"));

    double seconds = 0;
    const QString conflict = Raised([&] { A.ExecSQL(QStringLiteral("UPDATE T SET AD = 'z' WHERE ID = 1")); }, &seconds);
    EXPECT_TRUE(conflict.contains(QStringLiteral("update conflicts with concurrent update"))) << conflict.toStdString();
    EXPECT_LT(seconds, 3.0);
    EXPECT_FALSE(A.InTransaction());
    EXPECT_EQ(Committed(1), QStringLiteral("x"));

    B.CommitRetaining();
    EXPECT_EQ(Committed(1), QStringLiteral("y"));
    A.ExecSQL(QStringLiteral("UPDATE T SET AD = 'z' WHERE ID = 1"));
    EXPECT_EQ(Committed(1), QStringLiteral("z"));
    EXPECT_EQ(B.ExecSQLScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")).toString(), QStringLiteral("z"));
    B.Commit();
}

// The helper component's IBX transactions run as their three lines say, beside the program's own
// AnyDAC connection: a row the program holds through one fails at once through the other, where
// it waited for itself for good.
TEST_F(FirebirdTransactionsTest, IbxTransactionsCarryTheirParameters)
{
    std::unique_ptr<TIBDatabase> db = OpenIbDatabase(FPath);
    TIBTransaction tr(db.get());
    for (const char* line : {"read_committed", "rec_version", "nowait"})
        tr.Params().Add(QLatin1String(line));
    TIBSQL sql(db.get());
    sql.SetTransaction(&tr);
    tr.StartTransaction();
    const auto ibScalar = [&](const QString& text) {
        sql.SQL().SetText(text);
        sql.ExecQuery();
        return sql.Fields(0).Value();
    };
    EXPECT_EQ(Settings(ibScalar), QStringLiteral("2/0"));

    A.ExecSQL(QStringLiteral("UPDATE T SET AD = 'x' WHERE ID = 2"));
    EXPECT_EQ(ibScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 2")).toString(), QStringLiteral("x"));

    A.StartTransaction();
    A.ExecSQL(QStringLiteral("UPDATE T SET AD = 'held' WHERE ID = 2"));
    double seconds = 0;
    const QString conflict = Raised([&] { ibScalar(QStringLiteral("UPDATE T SET AD = 'ib' WHERE ID = 2")); }, &seconds);
    EXPECT_TRUE(conflict.contains(QStringLiteral("update conflicts with concurrent update"))) << conflict.toStdString();
    EXPECT_LT(seconds, 3.0);
    A.Rollback();
    sql.SQL().SetText(QStringLiteral("UPDATE T SET AD = 'ib' WHERE ID = 2"));
    sql.ExecQuery();
    tr.Commit();
    EXPECT_EQ(Committed(2), QStringLiteral("ib"));
}

// What the server reports for each kind of transaction, and the bound on a wait.
TEST_F(FirebirdTransactionsTest, TheServerReportsEachTransactionsSettings)
{
    const auto adScalar = [&](const QString& text) { return A.ExecSQLScalar(text); };
    EXPECT_EQ(Settings(adScalar), QStringLiteral("2/0"));  // a statement's own transaction
    A.StartTransaction();
    EXPECT_EQ(Settings(adScalar), QStringLiteral("2/0"));
    A.Commit();
    A.TxOptions().Isolation = xiSnapshot;
    A.StartTransaction();
    EXPECT_EQ(Settings(adScalar), QStringLiteral("1/0"));
    A.Commit();

    std::unique_ptr<TIBDatabase> db = OpenIbDatabase(FPath);
    const struct {
        QStringList Params;
        const char* Expected;
    } cases[] = {
        // Without parameters IBX sends none and the server starts its default (concurrency, wait);
        // the wait is bounded.
        {{}, "1/60"},
        {{"concurrency", "nowait"}, "1/0"},
        {{"isc_tpb_read_committed", "isc_tpb_rec_version", "isc_tpb_wait", "lock_timeout=7"}, "2/7"},
        {{"read_committed", "no_rec_version", "nowait"}, "3/0"},
        {{"consistency", "nowait"}, "0/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Params.join(u',').toStdString());
        TIBTransaction tr(db.get());
        for (const QString& line : c.Params)
            tr.Params().Add(line);
        TIBSQL sql(db.get());
        sql.SetTransaction(&tr);
        tr.StartTransaction();
        EXPECT_EQ(Settings([&](const QString& text) {
                      sql.SQL().SetText(text);
                      sql.ExecQuery();
                      return sql.Fields(0).Value();
                  }),
                  QLatin1String(c.Expected));
        tr.Commit();
    }

    // A wait with a bound ends with the server's lock time-out.
    TIBTransaction waiting(db.get());
    for (const char* line : {"read_committed", "rec_version", "wait", "lock_timeout=1"})
        waiting.Params().Add(QLatin1String(line));
    TIBSQL update(db.get());
    update.SetTransaction(&waiting);
    waiting.StartTransaction();
    B.StartTransaction();
    B.ExecSQL(QStringLiteral("UPDATE T SET AD = 'held' WHERE ID = 3"));
    double seconds = 0;
    const QString timeout = Raised([&] {
        update.SQL().SetText(QStringLiteral("UPDATE T SET AD = 'w' WHERE ID = 3"));
        update.ExecQuery();
    }, &seconds);
    EXPECT_TRUE(timeout.contains(QStringLiteral("update conflicts with concurrent update"))) << timeout.toStdString();
    EXPECT_LT(seconds, 5.0);
    waiting.Rollback();
    B.Rollback();

    TIBTransaction misspelt(db.get());
    misspelt.Params().Add(QStringLiteral("read_commited"));
    const QString refused = Raised([&] { misspelt.StartTransaction(); });
    EXPECT_TRUE(refused.contains(QStringLiteral("read_commited"))) << refused.toStdString();
    EXPECT_FALSE(misspelt.InTransaction());
}

// CommitRetaining and RollbackRetaining are the engine's retaining commit and rollback, as both
// component sets make them: the work is kept or undone and the transaction goes on with its
// parameters; a snapshot keeps the view it began with (Firebird's documented rule for a retained
// snapshot), which a plain commit ends; read committed sees what another committed.
TEST_F(FirebirdTransactionsTest, RetainingEndsKeepTheTransactionsView)
{
    std::unique_ptr<TIBDatabase> db = OpenIbDatabase(FPath);
    TIBTransaction tr(db.get());
    for (const char* line : {"concurrency", "nowait"})
        tr.Params().Add(QLatin1String(line));
    TIBSQL sql(db.get());
    sql.SetTransaction(&tr);
    const auto ibScalar = [&](const QString& text) {
        sql.SQL().SetText(text);
        sql.ExecQuery();
        return sql.Fields(0).Value().toString();
    };
    const auto ibExec = [&](const QString& text) {
        sql.SQL().SetText(text);
        sql.ExecQuery();
    };
    tr.StartTransaction();
    EXPECT_EQ(ibScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")), QStringLiteral("a"));
    B.ExecSQL(QStringLiteral("UPDATE T SET AD = 'b1' WHERE ID = 1"));
    ibExec(QStringLiteral("UPDATE T SET AD = 'ib' WHERE ID = 2"));
    tr.CommitRetaining();
    EXPECT_TRUE(tr.InTransaction());
    EXPECT_EQ(Committed(2), QStringLiteral("ib"));
    EXPECT_EQ(ibScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")), QStringLiteral("a"));
    EXPECT_EQ(ibScalar(QStringLiteral("SELECT MON$ISOLATION_MODE || '/' || MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS "
                                      "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION")),
              QStringLiteral("1/0"));
    ibExec(QStringLiteral("UPDATE T SET AD = 'undone' WHERE ID = 3"));
    tr.RollbackRetaining();
    EXPECT_TRUE(tr.InTransaction());
    EXPECT_EQ(Committed(3), QStringLiteral("c"));
    EXPECT_EQ(ibScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 3")), QStringLiteral("c"));
    tr.Commit();
    tr.StartTransaction();
    EXPECT_EQ(ibScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")), QStringLiteral("b1"));
    tr.Commit();

    // The AnyDAC connection's read committed transaction sees the other's commit after its own
    // retaining commit, and its change is committed.
    A.StartTransaction();
    A.ExecSQL(QStringLiteral("UPDATE T SET AD = 'a2' WHERE ID = 2"));
    B.ExecSQL(QStringLiteral("UPDATE T SET AD = 'b2' WHERE ID = 1"));
    A.CommitRetaining();
    EXPECT_TRUE(A.InTransaction());
    EXPECT_EQ(Committed(2), QStringLiteral("a2"));
    EXPECT_EQ(A.ExecSQLScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")).toString(), QStringLiteral("b2"));
    A.Commit();
}

// '' is a text wherever the place is no number, date, time or Boolean; NULL is what is given as
// NULL; an output the server describes as never NULL still reads NULL when it is.
TEST_F(FirebirdTransactionsTest, EmptyTextsAndNullsMeanWhatTheyAre)
{
    const auto scalar = [&](const QString& sql, const QVariant& value) {
        return A.ExecSQLScalar(sql, {P(QStringLiteral("S"), value)});
    };
    EXPECT_EQ(scalar(QStringLiteral("SELECT IIF(:S IS NULL, 'null', 'set') FROM RDB$DATABASE"), QString("")).toString(),
              QStringLiteral("set"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IIF(:S IS NULL, 'null', 'set') FROM RDB$DATABASE"), QVariant()).toString(),
              QStringLiteral("null"));
    EXPECT_EQ(A.ExecSQL(QStringLiteral("DELETE FROM T3 WHERE (:S IS NULL OR S = :S)"), {P(QStringLiteral("S"), QString(""))}), 1);
    EXPECT_EQ(A.ExecSQLScalar(QStringLiteral("SELECT LIST(ID) FROM T3")).toString(), QStringLiteral("2,3"));
    // At a number's place '' is no value.
    A.ExecSQL(QStringLiteral("UPDATE T SET N = :S WHERE ID = 1"), {P(QStringLiteral("S"), QString(""))});
    EXPECT_TRUE(A.ExecSQLScalar(QStringLiteral("SELECT N FROM T WHERE ID = 1")).isNull());

    for (const char* sql : {"SELECT DATEADD(1 DAY TO :S) FROM RDB$DATABASE",
                            "SELECT DATEADD(:S DAY TO CURRENT_DATE) FROM RDB$DATABASE",
                            "SELECT DATEDIFF(DAY FROM :S TO CURRENT_DATE) FROM RDB$DATABASE"}) {
        SCOPED_TRACE(sql);
        const QVariant value = scalar(QLatin1String(sql), QVariant());
        EXPECT_TRUE(value.isNull()) << value.toString().toStdString();
        TADQuery q;
        q.SetConnection(&A);
        q.SQL().SetText(QLatin1String(sql));
        q.ParamByName(QStringLiteral("S"))->Clear();
        q.Open();
        EXPECT_TRUE(q.Fields()[0]->IsNull()) << q.Fields()[0]->AsString().toStdString();
    }
}

// A value the server would refuse, or one no marker takes, and an Open of what gives no rows are
// refused before anything changes; rows changed are counted as the server counts them; a time at
// a time stamp's place is today's date at that time, by the server's rule.
TEST_F(FirebirdTransactionsTest, ValuesAndStatementsAreTakenAsTheServerTakesThem)
{
    const QString literal = Raised([&] { A.ExecSQL(QStringLiteral("UPDATE T SET F = 1e39 WHERE ID = 1")); });
    ASSERT_NE(literal, QStringLiteral("nothing raised"));
    const QString bound = Raised([&] {
        A.ExecSQL(QStringLiteral("UPDATE T SET F = :F WHERE ID = 1"), {P(QStringLiteral("F"), 1e39)});
    });
    EXPECT_TRUE(bound.contains(QStringLiteral("parameter F"))) << bound.toStdString();
    EXPECT_TRUE(A.ExecSQLScalar(QStringLiteral("SELECT F FROM T WHERE ID = 1")).isNull());

    const QString extra = Raised([&] {
        A.ExecSQL(QStringLiteral("UPDATE T SET AD = ? WHERE ID = ?"),
                  {P(QStringLiteral("1"), QStringLiteral("q")), P(QStringLiteral("2"), 1), P(QStringLiteral("3"), 2)});
    });
    EXPECT_TRUE(extra.contains(QStringLiteral("2 parameters but 3 values"))) << extra.toStdString();
    EXPECT_EQ(Committed(1), QStringLiteral("a"));

    TADQuery q;
    q.SetConnection(&A);
    for (const char* sql : {"CREATE TABLE YENI (ID INTEGER)", "UPDATE T SET AD = 'o' WHERE ID = 1"}) {
        SCOPED_TRACE(sql);
        q.SQL().SetText(QLatin1String(sql));
        const QString open = Raised([&] { q.Open(); });
        EXPECT_TRUE(open.contains(QStringLiteral("does not return result sets"))) << open.toStdString();
        EXPECT_FALSE(q.Active());
    }
    EXPECT_EQ(Committed(1), QStringLiteral("a"));
    EXPECT_EQ(A.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'YENI'")),
              QVariant(0));
    TIBQuery ib;
    std::unique_ptr<TIBDatabase> db = OpenIbDatabase(FPath);
    TIBTransaction tr(db.get());
    ib.SetDatabase(db.get());
    ib.SetTransaction(&tr);
    ib.SQL().SetText(QStringLiteral("UPDATE T SET AD = 'o' WHERE ID = 1"));
    EXPECT_TRUE(Raised([&] { ib.Open(); }).contains(QStringLiteral("does not return result sets")));
    if (tr.InTransaction())
        tr.Commit();
    EXPECT_EQ(Committed(1), QStringLiteral("a"));

    const struct {
        const char* Sql;
        qint64 Rows;
    } counts[] = {
        {"UPDATE OR INSERT INTO T (ID, AD) VALUES (1, 'u') MATCHING (ID)", 1},
        {"UPDATE OR INSERT INTO T (ID, AD) VALUES (9, 'u') MATCHING (ID)", 1},
        {"MERGE INTO T USING (SELECT 2 AS ID FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE) S "
         "ON T.ID = S.ID WHEN MATCHED THEN UPDATE SET AD = 'm'",
         2},
        {"MERGE INTO T USING (SELECT 3 AS ID FROM RDB$DATABASE UNION ALL SELECT 10 FROM RDB$DATABASE) S "
         "ON T.ID = S.ID WHEN MATCHED THEN UPDATE SET AD = 'n' WHEN NOT MATCHED THEN INSERT (ID, AD) VALUES (S.ID, 'n')",
         2},
        {"UPDATE T SET AD = 'v' WHERE ID IN (1, 2, 3)", 3},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(A.ExecSQL(QLatin1String(c.Sql)), c.Rows);
        q.SQL().SetText(QLatin1String(c.Sql));
        q.ExecSQL();
        EXPECT_EQ(q.RowsAffected(), c.Rows);
    }

    EXPECT_EQ(A.ExecSQL(QStringLiteral("DELETE FROM T WHERE ID >= 9")), 2);

    q.SQL().SetText(QStringLiteral("UPDATE T SET Z = :Z WHERE ID = 1"));
    q.ParamByName(QStringLiteral("Z"))->SetAsTime(EncodeTime(12, 34, 56, 0));
    q.ExecSQL();
    EXPECT_EQ(A.ExecSQLScalar(QStringLiteral("SELECT IIF(Z = CAST(CAST('12:34:56' AS TIME) AS TIMESTAMP), 1, 0) "
                                             "FROM T WHERE ID = 1")),
              QVariant(1));
}

// A column of a type the reader does not know (a newer server's) is refused naming it and its
// type, before the statement runs.
TEST(FirebirdRowReader, ATypeItCannotReadIsNamed)
{
    TFbAttachment unattached;
    TFbSqlda output = NewFbSqlda(2);
    output->sqld = 2;
    output->sqlvar[0].sqltype = SQL_LONG | 1;
    output->sqlvar[0].sqllen = 4;
    output->sqlvar[1].sqltype = 32752 | 1;  // INT128
    output->sqlvar[1].sqllen = 16;
    TDbColumn id;
    id.Name = QStringLiteral("ID");
    TDbColumn sum;
    sum.Name = QStringLiteral("TOPLAM");
    try {
        TFbRowReader reader(unattached, *output, {id, sum});
        ADD_FAILURE() << "the reader took a type it cannot read";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TOPLAM"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("INT128"))) << e.Message().toStdString();
    }
}

}  // namespace
}  // namespace vt::db::test::transactions
