// How long a Firebird statement lives, as the Windows program's components kept theirs: a
// component keeps the statements it prepared while it lives with the same text, and the server
// holds none of them once it went; DDL committed in this process (in the transaction of the
// statement that read the table, through EXECUTE STATEMENT in a block, on another thread) lets a
// kept statement go, so that it reads the table's new shape and keeps no drop from committing.
// What the server holds is what its monitoring table MON$STATEMENTS says, read through a
// connection of Qt's QIBASE driver; a table's shape is what a new connection describes.
#include "platform/db/adquery.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/ibdataset.h"
#include "platform/db/ibquery.h"
#include "platform/db/ibx.h"
#include "platform/db/storedproc.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/exception.h"

#include <functional>
#include <memory>
#include <thread>

namespace vt::db::test::lifetimes {
namespace {

class FirebirdLifetimesTest : public vt::test::FirebirdDbTest {
protected:
    void SetUp() override
    {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure())
            return;
        static int counter = 0;
        FPath = NewDatabase(QStringLiteral("life%1.fdb").arg(++counter));
        ASSERT_FALSE(FPath.isEmpty());
        UseFirebird(A, FPath);
        TADScript(&A).ExecuteScript(QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20));\n"
            "INSERT INTO T (ID, AD) VALUES (1, 'a');\n"
            "SET TERM ^ ;\n"
            "CREATE PROCEDURE P (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = X + 1; SUSPEND; END^\n"
            "SET TERM ; ^\n"));
        FMonitor = std::make_unique<vt::test::BareFirebird>(FPath);
        ASSERT_TRUE(FMonitor->Error().isEmpty()) << FMonitor->Error().toStdString();
    }

    void TearDown() override
    {
        A.Close();
        FMonitor.reset();
    }

    // The statements the server holds prepared for the attachment of c.
    int Held(TADConnection& c) const
    {
        const QString id = c.ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toString();
        return FMonitor->Text(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id))
            .toInt();
    }

    // The names of q's fields.
    static QStringList Names(const TDataSet& q)
    {
        QStringList names;
        for (int i = 0; i < q.FieldCount(); ++i)
            names.append(q.Fields()[i]->FieldName());
        return names;
    }

    // The names of the columns a connection of its own describes for sql.
    QStringList NewConnectionNames(const QString& sql) const
    {
        TADConnection c;
        UseFirebird(c, FPath);
        QStringList names;
        for (const TDbColumn& column : c.Execute(sql, {}).Columns)
            names.append(column.Name);
        return names;
    }

    QString FPath;
    TADConnection A;
    std::unique_ptr<vt::test::BareFirebird> FMonitor;
};

// Every component holds the statements it ran while it lives, and none stays on the server once
// it went: AnyDAC's query (opened, and writing a record back), its stored procedure, IBX's query,
// data set (with its writes) and statement. What ran without a component left none behind.
TEST_F(FirebirdLifetimesTest, NoStatementOutlivesItsComponent)
{
    std::unique_ptr<TIBDatabase> db = OpenIbDatabase(FPath);
    TIBTransaction tr(db.get());
    db->SetDefaultTransaction(&tr);
    A.ExecSQL(QStringLiteral("UPDATE T SET AD = 'b' WHERE ID = :ID"), {P(QStringLiteral("ID"), 1)});
    EXPECT_EQ(A.ExecSQLScalar(QStringLiteral("SELECT AD FROM T WHERE ID = 1")).toString(), QStringLiteral("b"));
    ASSERT_EQ(Held(A), 0);
    ASSERT_EQ(Held(db->Attachment()), 0);

    const struct {
        const char* Name;
        std::function<std::unique_ptr<QObject>()> Run;  // the component, after it ran
        TADConnection& (*Link)(TADConnection& a, TIBDatabase& db);
    } cases[] = {
        {"TADQuery",
         [&]() -> std::unique_ptr<QObject> {
             auto q = std::make_unique<TADQuery>();
             q->SetConnection(&A);
             q->SQL().SetText(QStringLiteral("SELECT ID, AD FROM T"));
             q->Open();
             q->Edit();
             q->FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("c"));
             q->Post();
             return q;
         },
         [](TADConnection& a, TIBDatabase&) -> TADConnection& { return a; }},
        {"TADStoredProc",
         [&]() -> std::unique_ptr<QObject> {
             auto p = std::make_unique<TADStoredProc>();
             p->SetConnection(&A);
             p->SetStoredProcName(QStringLiteral("P"));
             p->ParamByName(QStringLiteral("X"))->SetAsInteger(1);
             p->Open();
             return p;
         },
         [](TADConnection& a, TIBDatabase&) -> TADConnection& { return a; }},
        {"TIBQuery",
         [&]() -> std::unique_ptr<QObject> {
             auto q = std::make_unique<TIBQuery>();
             q->SetDatabase(db.get());
             q->SQL().SetText(QStringLiteral("SELECT ID, AD FROM T"));
             q->Open();
             return q;
         },
         [](TADConnection&, TIBDatabase& d) -> TADConnection& { return d.Attachment(); }},
        {"TIBDataSet",
         [&]() -> std::unique_ptr<QObject> {
             auto ds = std::make_unique<TIBDataSet>();
             ds->SetDatabase(db.get());
             ds->SelectSQL().SetText(QStringLiteral("SELECT ID, AD FROM T"));
             ds->InsertSQL().SetText(QStringLiteral("INSERT INTO T (ID, AD) VALUES (:ID, :AD)"));
             ds->ModifySQL().SetText(QStringLiteral("UPDATE T SET AD = :AD WHERE ID = :OLD_ID"));
             ds->Open();
             ds->Edit();
             ds->FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("d"));
             ds->Post();
             ds->Append();
             ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
             ds->Post();
             return ds;
         },
         [](TADConnection&, TIBDatabase& d) -> TADConnection& { return d.Attachment(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QObject> component = c.Run();
        TADConnection& link = c.Link(A, *db);
        EXPECT_GT(Held(link), 0);
        component.reset();
        EXPECT_EQ(Held(link), 0);
    }
    {
        TIBSQL sql(db.get());
        sql.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM T"));
        sql.ExecQuery();
        EXPECT_EQ(sql.Fields(0).AsInteger(), 2);
        EXPECT_EQ(Held(db->Attachment()), 1);
    }
    EXPECT_EQ(Held(db->Attachment()), 0);
    if (tr.InTransaction())
        tr.Commit();
}

// DDL and a select of the same table in one transaction: after the commit the query reads the
// table as a new connection describes it, not as it was before the DDL. So too after DDL run by
// EXECUTE STATEMENT in a block, which the program cannot tell from the text's kind alone.
TEST_F(FirebirdLifetimesTest, AKeptStatementTakesTheShapeTheDdlCommitted)
{
    TADQuery q;
    q.SetConnection(&A);
    q.SQL().SetText(QStringLiteral("SELECT * FROM T"));

    A.StartTransaction();
    A.ExecSQL(QStringLiteral("ALTER TABLE T ADD X INTEGER"));
    q.Open();
    q.Close();
    A.Commit();
    q.Open();
    EXPECT_EQ(Names(q), NewConnectionNames(QStringLiteral("SELECT * FROM T")));
    EXPECT_EQ(Names(q), QStringList({"ID", "AD", "X"}));
    q.Close();

    A.ExecSQL(QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'ALTER TABLE T ADD Y INTEGER'; END"));
    q.Open();
    EXPECT_EQ(Names(q), QStringList({"ID", "AD", "X", "Y"}));
    q.Close();
}

// A DROP TABLE in a transaction that waits on locks commits at once after a connection of another
// thread read the table, whether the query that read it went or stays idle, and a connection
// opened on one thread and used on another drops a table it read itself.
TEST_F(FirebirdLifetimesTest, DropsCommitWhateverThreadReadTheTable)
{
    const struct {
        const char* Name;
        bool QueryStays;  // the reading query stays (idle) on its thread
        bool OwnConnection;  // the drop runs on the connection that read the table
    } cases[] = {
        {"the reading query went", false, false},
        {"the reading query stays", true, false},
        {"the connection of another thread drops", false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString table = QStringLiteral("D%1").arg(++n);
        A.ExecSQL(QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(table));
        A.ExecSQL(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table));
        TADConnection reader;
        UseFirebird(reader, FPath);
        std::unique_ptr<TADQuery> kept;
        std::thread([&] {
            reader.Open();
            auto q = std::make_unique<TADQuery>();
            q->SetConnection(&reader);
            q->SQL().SetText(QStringLiteral("SELECT ID FROM %1").arg(table));
            q->Open();
            q->Close();
            if (c.QueryStays)
                kept = std::move(q);
        }).join();

        TADConnection& dropper = c.OwnConnection ? reader : A;
        dropper.TxOptions().Params = QStringList({"read_committed", "rec_version", "wait", "lock_timeout=10"});
        QString failure;
        try {
            dropper.StartTransaction();
            dropper.ExecSQL(QStringLiteral("DROP TABLE %1").arg(table));
            dropper.Commit();
        } catch (const std::exception& e) {
            failure = ExceptionMessage(e);
        }
        dropper.TxOptions().Params.clear();
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(FMonitor->Text(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
                                     .arg(table)),
                  QStringLiteral("0"));
        kept.reset();
        reader.Close();
    }
}

}  // namespace
}  // namespace vt::db::test::lifetimes
