// The AnyDAC query: reading and writing back on SQLite files and embedded Firebird, cached
// updates and reconcile, indexes, a lost link, and the exact statements it sends to a recorder.
#include "platform/db/adquery.h"
#include "platform/db/recordingconnection.h"
#include "platform/db/script.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/db/tests/dbtestutil.h"

#include <QSqlDatabase>

#include <cstring>
#include <functional>

namespace vt::db::test {
namespace {

enum TBackend { bkSQLite, bkFirebird };

// A fresh database per test with DEPT, ITEM (keyed), TAG (no key) and the view V_ITEM; Conn is
// the query's connection, Other a second one that plays "someone else".
class QueryDbTest : public vt::test::FirebirdDbTest {
protected:
    void MakeDatabase(TBackend backend)
    {
        static int counter = 0;
        FBackend = backend;
        const QString name = QStringLiteral("q%1").arg(++counter);
        if (backend == bkFirebird) {
            FPath = NewDatabase(name + QStringLiteral(".fdb"));
            ASSERT_FALSE(FPath.isEmpty());
        } else {
            FPath = Folder() + QLatin1Char('/') + name + QStringLiteral(".db");
        }
        Use(Conn);
        const QStringList schema = {
            "CREATE TABLE DEPT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL UNIQUE)",
            "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, DEPT_ID INTEGER REFERENCES DEPT(ID), "
            "NAME VARCHAR(40) NOT NULL, QTY INTEGER, PRICE NUMERIC(15,2))",
            "CREATE TABLE TAG (CODE VARCHAR(10), LABEL VARCHAR(40))",
            "CREATE VIEW V_ITEM AS SELECT ID, NAME, QTY FROM ITEM",
            "INSERT INTO DEPT (ID, NAME) VALUES (1, 'Satış')",
            "INSERT INTO DEPT (ID, NAME) VALUES (2, 'Depo')",
            "INSERT INTO DEPT (ID, NAME) VALUES (3, 'Muhasebe')",
            "INSERT INTO DEPT (ID, NAME) VALUES (4, 'İK')",
            "INSERT INTO ITEM VALUES (1, 1, 'Kalem', 10, 2.5)",
            "INSERT INTO ITEM VALUES (2, 1, 'Defter', 5, 12.75)",
            "INSERT INTO ITEM VALUES (3, 2, 'Silgi', NULL, 1)",
            "INSERT INTO ITEM VALUES (4, 3, 'Cetvel', 7, NULL)",
            "INSERT INTO TAG VALUES ('A', 'bir')",
            "INSERT INTO TAG VALUES ('B', 'iki')",
        };
        for (const QString& sql : schema)
            Conn.ExecSQL(sql);
        if (backend == bkSQLite)
            Conn.ExecSQL(QStringLiteral("CREATE TABLE LOG (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, TXT VARCHAR(40))"));
        Q.SetName(QStringLiteral("Query1"));
        Q.SetConnection(&Conn);
    }

    bool Firebird() const { return FBackend == bkFirebird; }
    // The server's words for a failure, by back end.
    QString Text(const char* sqlite, const char* firebird) const
    {
        return QString::fromUtf8(Firebird() ? firebird : sqlite);
    }

    void Use(TADConnection& c) const
    {
        if (Firebird())
            UseFirebird(c, FPath);
        else
            UseSqlite(c, FPath);
    }

    // The other connection, connected.
    TADConnection& Others()
    {
        if (!Other.Connected()) {
            Use(Other);
            Other.Open();
        }
        return Other;
    }
    // A value as the other connection reads it: committed work only.
    QVariant Committed(const QString& sql) { return Others().ExecSQLScalar(sql); }
    // A change made and committed by someone else.
    void Elsewhere(const QString& sql) { Others().ExecSQL(sql); }

    void SetSql(const QString& sql) { Q.SQL().SetText(sql); }
    TField* F(const char* name) const { return Q.FieldByName(QString::fromLatin1(name)); }

    TBackend FBackend = bkSQLite;
    QString FPath;
    TADConnection Conn;
    TADConnection Other;
    TADQuery Q;
};

class AdQueryTest : public QueryDbTest, public ::testing::WithParamInterface<TBackend> {
protected:
    void SetUp() override
    {
        QueryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeDatabase(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Db, AdQueryTest, ::testing::Values(bkSQLite, bkFirebird),
                         [](const ::testing::TestParamInfo<TBackend>& info) {
                             return std::string(info.param == bkFirebird ? "Firebird" : "SQLite");
                         });

TEST_P(AdQueryTest, OpensWithParametersTypedFieldsOriginsAndKeys)
{
    SetSql(QStringLiteral("SELECT I.ID, I.NAME, I.QTY, I.PRICE, D.NAME AS DEPT_NAME\n"
                          "FROM ITEM I JOIN DEPT D ON D.ID = I.DEPT_ID WHERE I.DEPT_ID = :DEPT ORDER BY I.ID"));
    ASSERT_EQ(Q.ParamCount(), 1);
    Q.ParamByName(QStringLiteral("dept"))->SetAsInteger(1);
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 2);
    EXPECT_EQ(Q.RowsAffected(), 2);

    struct Expect {
        const char* Name;
        const char* Class;
        const char* Origin;
        bool Key;
    };
    const Expect expected[] = {
        {"ID", "TIntegerField", "ITEM.ID", true},
        {"NAME", "TWideStringField", "ITEM.NAME", false},
        {"QTY", "TIntegerField", "ITEM.QTY", false},
        {"PRICE", "TBCDField", "ITEM.PRICE", false},
        {"DEPT_NAME", "TWideStringField", "DEPT.NAME", false},
    };
    ASSERT_EQ(Q.FieldCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].Name);
        const TField* field = Q.Fields()[i];
        EXPECT_EQ(field->FieldName(), expected[i].Name);
        EXPECT_EQ(field->ClassName(), expected[i].Class);
        EXPECT_EQ(field->Origin(), expected[i].Origin);
        EXPECT_EQ(field->ProviderFlags().testFlag(pfInKey), expected[i].Key);
    }
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Kalem"));
    EXPECT_DOUBLE_EQ(F("PRICE")->AsFloat(), 2.5);
    EXPECT_EQ(F("DEPT_NAME")->AsString(), QStringLiteral("Satış"));
    Q.Next();
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Defter"));

    // A new value of the parameter shows at the next open.
    Q.Close();
    Q.ParamByName(QStringLiteral("DEPT"))->SetAsInteger(2);
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 1);
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Silgi"));
    EXPECT_TRUE(F("QTY")->IsNull());
}

TEST_P(AdQueryTest, EditWritesOnlyTheChangedColumnsAndOthersSeeItAfterCommit)
{
    SetSql(QStringLiteral("SELECT ID, NAME, QTY FROM ITEM ORDER BY ID"));
    Q.Open();
    // Someone else changes a column this edit leaves alone.
    Elsewhere(QStringLiteral("UPDATE ITEM SET QTY = 99 WHERE ID = 1"));

    Conn.StartTransaction();
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Kurşun kalem"));
    Q.Post();
    EXPECT_EQ(Q.State(), dsBrowse);
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Kalem"));
    Conn.Commit();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(),
              QStringLiteral("Kurşun kalem"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 1")).toInt(), 99);
    EXPECT_EQ(F("QTY")->AsInteger(), 10);  // the record keeps what it read

    // Outside a transaction each post is committed at once; so is a second edit of the record.
    Q.Edit();
    F("QTY")->SetAsInteger(11);
    Q.Post();
    Q.Edit();
    F("QTY")->Clear();
    Q.Post();
    EXPECT_TRUE(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 1")).isNull());
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(),
              QStringLiteral("Kurşun kalem"));
}

TEST_P(AdQueryTest, AppendInsertsAndDeleteRemoves)
{
    SetSql(QStringLiteral("SELECT ID, DEPT_ID, NAME, QTY FROM ITEM ORDER BY ID"));
    Q.Open();
    Q.Append();
    F("ID")->SetAsInteger(10);
    F("DEPT_ID")->SetAsInteger(2);
    F("NAME")->SetAsString(QStringLiteral("Pergel"));
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 10")).toString(), QStringLiteral("Pergel"));
    EXPECT_TRUE(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 10")).isNull());

    Q.Edit();
    F("QTY")->SetAsInteger(3);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 10")).toInt(), 3);

    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), 2));
    Q.Delete();
    EXPECT_EQ(Q.RecordCount(), 4);
    EXPECT_EQ(F("ID")->AsInteger(), 3);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 2")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), 4);
}

TEST_P(AdQueryTest, ARowChangedOrDeletedElsewhereFailsWithTheCountError)
{
    struct Case {
        const char* Name;
        int Id;
        const char* Elsewhere;
        bool Delete;
    };
    const Case cases[] = {
        {"edit of a deleted row", 3, "DELETE FROM ITEM WHERE ID = 3", false},
        {"edit of a row whose key changed", 4, "UPDATE ITEM SET ID = 40 WHERE ID = 4", false},
        {"delete of a deleted row", 2, "DELETE FROM ITEM WHERE ID = 2", true},
    };
    SetSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    QStringList told;
    Q.OnPostError = [&](TDataSet&, EDatabaseError& e, TDataAction&) { told << e.Message(); };
    Q.OnDeleteError = Q.OnPostError;
    const QString countError = QStringLiteral("Query1: Update command updated [0] instead of [1] record");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        told.clear();
        Q.Close();
        Q.Open();
        ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), c.Id));
        const QString name = F("NAME")->AsString();
        const int count = Q.RecordCount();
        Elsewhere(QString::fromLatin1(c.Elsewhere));
        if (c.Delete) {
            EXPECT_EQ(DbErrorOf([&] { Q.Delete(); }), countError);
            EXPECT_EQ(Q.State(), dsBrowse);
            EXPECT_EQ(Q.RecordCount(), count);
            EXPECT_EQ(F("NAME")->AsString(), name);
        } else {
            Q.Edit();
            F("NAME")->SetAsString(QStringLiteral("değişti"));
            EXPECT_EQ(DbErrorOf([&] { Q.Post(); }), countError);
            // Still editing, with the value typed in.
            EXPECT_EQ(Q.State(), dsEdit);
            EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("değişti"));
            Q.Cancel();
            EXPECT_EQ(F("NAME")->AsString(), name);
        }
        EXPECT_EQ(told, QStringList({countError}));
        // The data set goes on working.
        Q.First();
        Q.Refresh();
        EXPECT_EQ(Q.RecordCount(), count - 1 + (c.Id == 4 ? 1 : 0));
    }

    // A key that finds two rows: the error, and neither row changed.
    Q.UpdateOptions().KeyFields = QStringLiteral("NAME");
    Elsewhere(QStringLiteral("UPDATE ITEM SET NAME = 'Kalem' WHERE ID = 40"));
    Q.Refresh();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), 1));
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Tükenmez"));
    EXPECT_EQ(DbErrorOf([&] { Q.Post(); }),
              QStringLiteral("Query1: Update command updated [2] instead of [1] record"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE NAME = 'Kalem'")).toInt(), 2);
    Q.Cancel();
}

TEST_P(AdQueryTest, ServerRefusalOnPostGoesThroughOnPostErrorWithTheServersText)
{
    struct Case {
        const char* Name;
        std::function<void()> Break;
        std::function<void()> Fix;
        const char* SQLite;
        const char* Firebird;
        TDataSetState State;
        const char* Field;  // the one broken
    };
    const Case cases[] = {
        {"unique key",
         [this] {
             Q.Append();
             F("ID")->SetAsInteger(1);
             F("NAME")->SetAsString(QStringLiteral("İkinci"));
         },
         [this] { F("ID")->SetAsInteger(11); }, "UNIQUE constraint failed: ITEM.ID",
         "violation of PRIMARY or UNIQUE KEY constraint", dsInsert, "ID"},
        {"foreign key",
         [this] {
             Q.Edit();
             F("DEPT_ID")->SetAsInteger(999);
         },
         [this] { F("DEPT_ID")->SetAsInteger(2); }, "FOREIGN KEY constraint failed",
         "violation of FOREIGN KEY constraint", dsEdit, "DEPT_ID"},
        {"not null",
         [this] {
             Q.Edit();
             F("NAME")->SetRequired(false);  // so that the server is the one to refuse
             F("NAME")->Clear();
         },
         [this] { F("NAME")->SetAsString(QStringLiteral("Adlı")); },
         "NOT NULL constraint failed: ITEM.NAME", "validation error for column", dsEdit, "NAME"},
    };
    SetSql(QStringLiteral("SELECT ID, DEPT_ID, NAME FROM ITEM ORDER BY ID"));
    Q.Open();
    QStringList told;
    Q.OnPostError = [&](TDataSet&, EDatabaseError& e, TDataAction&) {
        told << e.ClassName() + QStringLiteral(": ") + e.Message();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        told.clear();
        Q.First();
        c.Break();
        const QString typed = F(c.Field)->AsString();
        const auto e = Raised<EADDBEngineException>([&] { Q.Post(); });
        EXPECT_TRUE(e.Message().contains(Text(c.SQLite, c.Firebird))) << e.Message().toStdString();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0], QStringLiteral("EADDBEngineException: ") + e.Message());
        EXPECT_EQ(Q.State(), c.State);
        EXPECT_EQ(F(c.Field)->AsString(), typed);  // what was typed is kept
        c.Fix();
        Q.Post();
        EXPECT_EQ(Q.State(), dsBrowse);
    }
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 11")).toString(), QStringLiteral("İkinci"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT DEPT_ID FROM ITEM WHERE ID = 1")).toInt(), 2);
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Adlı"));
}

TEST_P(AdQueryTest, AFailingStatementGoesThroughOnExecuteErrorAndTheQueryCanBeFixed)
{
    QStringList told;
    Q.OnExecuteError = [&](TDataSet& ds, EDatabaseError& e) {
        EXPECT_EQ(&ds, &Q);
        told << e.Message();
        e.SetMessage(QStringLiteral("[Query1] ") + e.Message());
    };
    struct Case {
        const char* Name;
        const char* Sql;
        bool Exec;
        const char* SQLite;
        const char* Firebird;
    };
    const Case cases[] = {
        {"malformed open", "SELEC ID FROM ITEM", false, "syntax error", "Token unknown"},
        {"unknown table on open", "SELECT ID FROM NOPE", false, "no such table: NOPE", "Table unknown"},
        {"malformed exec", "UPDAT ITEM SET QTY = 1", true, "syntax error", "Token unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        told.clear();
        SetSql(QString::fromLatin1(c.Sql));
        const auto e = Raised<EADDBEngineException>([&] {
            if (c.Exec)
                Q.ExecSQL();
            else
                Q.Open();
        });
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(Text(c.SQLite, c.Firebird))) << told[0].toStdString();
        EXPECT_EQ(e.Message(), QStringLiteral("[Query1] ") + told[0]);
        EXPECT_FALSE(Q.Active());
        EXPECT_EQ(Q.FieldCount(), 0);
    }
    SetSql(QStringLiteral("SELECT ID FROM ITEM"));
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 4);
    EXPECT_TRUE(Conn.Connected());
}

TEST_P(AdQueryTest, ExecSQLRunsWhatBeforeExecuteLeavesAndCountsTheRows)
{
    SetSql(QStringLiteral("UPDATE ITEM SET QTY = :QTY WHERE DEPT_ID = :DEPT"));
    Q.ParamByName(QStringLiteral("QTY"))->SetAsInteger(0);
    Q.ParamByName(QStringLiteral("DEPT"))->SetAsInteger(1);
    QStringList log;
    // The framework's query rewrites its text and parameters here.
    Q.BeforeExecute = [&](TDataSet&) {
        log << QStringLiteral("BeforeExecute");
        Q.ParamByName(QStringLiteral("QTY"))->SetAsInteger(42);
    };
    Q.AfterExecute = [&](TDataSet&) { log << QStringLiteral("AfterExecute %1").arg(Q.RowsAffected()); };
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 2);
    EXPECT_EQ(log, QStringList({"BeforeExecute", "AfterExecute 2"}));
    EXPECT_EQ(Committed(QStringLiteral("SELECT SUM(QTY) FROM ITEM WHERE DEPT_ID = 1")).toInt(), 84);

    Q.BeforeExecute = [&](TDataSet&) { Q.SQL().SetText(QStringLiteral("DELETE FROM ITEM WHERE DEPT_ID = :DEPT")); };
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 2);
    Q.BeforeExecute = nullptr;
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), 2);

    // A failed run leaves no count of an earlier one.
    Q.ParamByName(QStringLiteral("DEPT"))->SetAsInteger(2);
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 1);
    SetSql(QStringLiteral("DELETE FROM NOPE"));
    EXPECT_THROW(Q.ExecSQL(), EADDBEngineException);
    EXPECT_EQ(Q.RowsAffected(), -1);
}

TEST_P(AdQueryTest, AJoinWritesOnlyTheColumnsOfItsUpdateTable)
{
    // The first column comes from the joined table: the update table is still the FROM table.
    SetSql(QStringLiteral("SELECT D.NAME AS DEPT_NAME, I.ID, I.NAME, I.QTY * 2 AS DOUBLE_QTY\n"
                          "FROM ITEM I JOIN DEPT D ON D.ID = I.DEPT_ID ORDER BY I.ID"));
    Q.Open();
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Dolma kalem"));
    F("DEPT_NAME")->SetAsString(QStringLiteral("Pazarlama"));
    F("DOUBLE_QTY")->SetAsInteger(0);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Dolma kalem"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 1")).toInt(), 10);

    Q.Delete();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 1")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE ID = 1")).toInt(), 1);
}

TEST_P(AdQueryTest, UpdateTableNameAndKeyFieldsOverrideWhatTheDriverTells)
{
    // A view written through its table.
    SetSql(QStringLiteral("SELECT ID, NAME FROM V_ITEM WHERE ID = 2"));
    Q.UpdateOptions().UpdateTableName = QStringLiteral("ITEM");
    Q.UpdateOptions().KeyFields = QStringLiteral("ID");
    Q.Open();
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Ajanda"));
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 2")).toString(), QStringLiteral("Ajanda"));

    // Found by NAME: a change of the table's key elsewhere does not lose the record.
    SetSql(QStringLiteral("SELECT ID, NAME, QTY FROM ITEM WHERE ID = 3"));
    Q.UpdateOptions().UpdateTableName.clear();
    Q.UpdateOptions().KeyFields = QStringLiteral("NAME");
    Q.Open();
    Elsewhere(QStringLiteral("UPDATE ITEM SET ID = 33 WHERE ID = 3"));
    Q.Edit();
    F("QTY")->SetAsInteger(1);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 33")).toInt(), 1);

    // Without any key every column finds the row, so a change elsewhere is noticed.
    SetSql(QStringLiteral("SELECT CODE, LABEL FROM TAG ORDER BY CODE"));
    Q.UpdateOptions().KeyFields.clear();
    Q.Open();
    Q.Edit();
    F("LABEL")->SetAsString(QStringLiteral("birinci"));
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT LABEL FROM TAG WHERE CODE = 'A'")).toString(), QStringLiteral("birinci"));
    Q.Next();
    Elsewhere(QStringLiteral("UPDATE TAG SET LABEL = 'two' WHERE CODE = 'B'"));
    Q.Edit();
    F("LABEL")->SetAsString(QStringLiteral("ikinci"));
    EXPECT_EQ(DbErrorOf([&] { Q.Post(); }), QStringLiteral("Query1: Update command updated [0] instead of [1] record"));
    Q.Cancel();
}

TEST_P(AdQueryTest, PersistentFieldsWriteThroughTheDriversDescription)
{
    SetSql(QStringLiteral("SELECT ID, NAME, QTY * 2 AS DOUBLE_QTY FROM ITEM ORDER BY ID"));
    const std::pair<const char*, const char*> fields[] = {
        {"ID", "TIntegerField"}, {"NAME", "TWideStringField"}, {"DOUBLE_QTY", "TLargeintField"}};
    for (const auto& [name, cls] : fields) {
        std::unique_ptr<TField> field = CreateField(FieldClassByName(QString::fromLatin1(cls)));
        field->SetFieldName(QString::fromLatin1(name));
        if (std::strcmp(name, "NAME") == 0)
            field->SetSize(40);
        Q.AddField(std::move(field));
    }
    Q.Open();
    EXPECT_FALSE(Q.DefaultFields());
    EXPECT_TRUE(F("ID")->Origin().isEmpty());
    // Found by the key the driver describes, though another column changed meanwhile.
    Elsewhere(QStringLiteral("UPDATE ITEM SET NAME = 'Kalem (eski)' WHERE ID = 1"));
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Kalem (yeni)"));
    F("DOUBLE_QTY")->SetAsInteger(1);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Kalem (yeni)"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 1")).toInt(), 10);
    Q.Delete();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 1")).toInt(), 0);
}

TEST_P(AdQueryTest, ReadOnlyRefusesChanges)
{
    SetSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    Q.UpdateOptions().ReadOnly = true;
    Q.Open();
    EXPECT_FALSE(Q.CanModify());
    const QString refused = QStringLiteral("Query1: Cannot modify a read-only dataset");
    EXPECT_EQ(DbErrorOf([&] { Q.Edit(); }), refused);
    EXPECT_EQ(DbErrorOf([&] { Q.Append(); }), refused);
    EXPECT_EQ(DbErrorOf([&] { Q.Delete(); }), refused);
    EXPECT_EQ(Q.State(), dsBrowse);
    EXPECT_EQ(Q.RecordCount(), 4);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), 4);

    Q.UpdateOptions().ReadOnly = false;
    EXPECT_TRUE(Q.CanModify());
}

TEST_P(AdQueryTest, CachedUpdatesApplyInOrderAndTheFailuresReachReconcile)
{
    SetSql(QStringLiteral("SELECT ID, NAME FROM DEPT ORDER BY ID"));
    Q.SetCachedUpdates(true);
    Q.Open();
    auto rename = [&](int id, const char* name) {
        ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), id));
        Q.Edit();
        F("NAME")->SetAsString(QString::fromUtf8(name));
        Q.Post();
    };
    // Each step needs the one before it written first (NAME is unique).
    rename(2, "Arşiv");
    rename(1, "Depo");
    Q.Append();
    F("ID")->SetAsInteger(5);
    F("NAME")->SetAsString(QStringLiteral("Satış"));
    Q.Post();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), 4));
    Q.Delete();
    rename(3, "Arşiv");  // refused: 2 has it
    Q.Append();          // refused: the key is taken
    F("ID")->SetAsInteger(1);
    F("NAME")->SetAsString(QStringLiteral("Yeni"));
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 2")).toString(), QStringLiteral("Depo"));

    QStringList updateErrors, reconciled;
    Q.OnUpdateError = [&](TDataSet&, EDatabaseError& e, TUpdateKind kind, TUpdateAction&) {
        updateErrors << QStringLiteral("%1 %2").arg(kind).arg(e.Message());
    };
    TADDAptReconcileAction answer = raAbort;
    Q.OnReconcileError = [&](TDataSet&, EDatabaseError& e, TUpdateKind kind, TADDAptReconcileAction& action) {
        reconciled << QStringLiteral("%1 %2").arg(kind).arg(e.Message());
        action = answer;
    };
    EXPECT_EQ(Q.ApplyUpdates(), 2);
    ASSERT_EQ(updateErrors.size(), 2);
    const QString unique = Text("UNIQUE constraint failed: DEPT.NAME", "violation of PRIMARY or UNIQUE KEY constraint");
    const QString key = Text("UNIQUE constraint failed: DEPT.ID", "violation of PRIMARY or UNIQUE KEY constraint");
    EXPECT_TRUE(updateErrors[0].startsWith(QStringLiteral("0 ")) && updateErrors[0].contains(unique))
        << updateErrors[0].toStdString();
    EXPECT_TRUE(updateErrors[1].startsWith(QStringLiteral("1 ")) && updateErrors[1].contains(key))
        << updateErrors[1].toStdString();
    EXPECT_TRUE(Q.UpdatesPending());
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 2")).toString(), QStringLiteral("Arşiv"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")).toString(), QStringLiteral("Depo"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 5")).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE ID = 4")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 3")).toString(), QStringLiteral("Muhasebe"));

    // raAbort stops at the first; raSkip hears them all; the changes stay pending.
    EXPECT_FALSE(Q.Reconcile());
    EXPECT_EQ(reconciled, QStringList({updateErrors[0]}));
    answer = raSkip;
    reconciled.clear();
    EXPECT_FALSE(Q.Reconcile());
    EXPECT_EQ(reconciled, updateErrors);
    EXPECT_TRUE(Q.UpdatesPending());

    // Fixed, they go through.
    rename(3, "Muhasebe ve Finans");
    ASSERT_TRUE(Q.Locate(QStringLiteral("NAME"), QStringLiteral("Yeni")));
    Q.Edit();
    F("ID")->SetAsInteger(6);
    Q.Post();
    updateErrors.clear();
    reconciled.clear();
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_TRUE(updateErrors.isEmpty());
    EXPECT_FALSE(Q.UpdatesPending());
    EXPECT_TRUE(Q.Reconcile());
    EXPECT_TRUE(reconciled.isEmpty());
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 3")).toString(), QStringLiteral("Muhasebe ve Finans"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 6")).toString(), QStringLiteral("Yeni"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT")).toInt(), 5);
}

TEST_P(AdQueryTest, WithoutAutoCommitUpdatesAppliedChangesStayPendingUntilCommitUpdates)
{
    SetSql(QStringLiteral("SELECT ID, NAME FROM DEPT ORDER BY ID"));
    Q.SetCachedUpdates(true);
    Q.UpdateOptions().AutoCommitUpdates = false;
    Q.Open();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), 1));
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Satış ve Pazarlama"));
    Q.Post();
    Q.Append();
    F("ID")->SetAsInteger(7);
    F("NAME")->SetAsString(QStringLiteral("Kalite"));
    Q.Post();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), 4));
    Q.Delete();

    // Written, then rolled back: the changes are still pending and are written again.
    Conn.StartTransaction();
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_TRUE(Q.UpdatesPending());
    Conn.Rollback();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE ID IN (4, 7)")).toInt(), 1);
    Conn.StartTransaction();
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    Conn.Commit();
    EXPECT_TRUE(Q.UpdatesPending());
    Q.CommitUpdates();
    EXPECT_FALSE(Q.UpdatesPending());
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")).toString(), QStringLiteral("Satış ve Pazarlama"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 7")).toString(), QStringLiteral("Kalite"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE ID = 4")).toInt(), 0);
}

TEST_P(AdQueryTest, ALostLinkEndsInTheErrorPathAndTheQueryWorksAfterReconnecting)
{
    QStringList told;
    Q.OnExecuteError = [&](TDataSet&, EDatabaseError& e) { told << e.Message(); };
    const QString lost = QStringLiteral("connection lost to database");
    auto cut = [&] { QSqlDatabase::database(Conn.QtConnectionName(), false).close(); };

    SetSql(QStringLiteral("SELECT ID FROM ITEM"));
    Q.Open();
    Q.Close();
    cut();
    EXPECT_EQ(DbErrorOf([&] { Q.Open(); }), lost);
    EXPECT_FALSE(Q.Active());
    EXPECT_FALSE(Conn.Connected());
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 4);

    cut();
    EXPECT_EQ(DbErrorOf([&] { Q.Refresh(); }), lost);
    EXPECT_TRUE(Q.Active());
    EXPECT_EQ(Q.RecordCount(), 4);  // the records fetched stay
    Q.Refresh();

    SetSql(QStringLiteral("UPDATE ITEM SET QTY = 0"));
    cut();
    EXPECT_EQ(DbErrorOf([&] { Q.ExecSQL(); }), lost);
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 4);
    EXPECT_EQ(told, QStringList({lost, lost, lost}));
}

// --- one back end ------------------------------------------------------------------------------

class SqliteQueryTest : public QueryDbTest {
protected:
    void SetUp() override
    {
        QueryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeDatabase(bkSQLite);
    }
};

// SQLite keeps dates as text: each reads back as its day, leap days and the ends of the range
// included, also when a time follows the date.
TEST_F(SqliteQueryTest, DatesKeptAsTextReadAsTheirDays)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE DAYS (ID INTEGER NOT NULL PRIMARY KEY, D DATE)"));
    const QDate dates[] = {QDate(1, 1, 1), QDate(1600, 2, 29), QDate(1899, 12, 30), QDate(1900, 3, 1),
                           QDate(2000, 2, 29), QDate(2024, 12, 31), QDate(9999, 12, 31)};
    int id = 0;
    for (const QDate& date : dates)
        Conn.ExecSQL(QStringLiteral("INSERT INTO DAYS VALUES (%1, '%2')").arg(++id).arg(date.toString(Qt::ISODate)));
    Conn.ExecSQL(QStringLiteral("INSERT INTO DAYS VALUES (101, '2024-07-01 10:30:00')"));
    SetSql(QStringLiteral("SELECT ID, D FROM DAYS ORDER BY ID"));
    Q.Open();
    for (const QDate& date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(F("D")->AsDateTime(), EncodeDate(date.year(), date.month(), date.day()));
        Q.Next();
    }
    EXPECT_EQ(F("ID")->AsInteger(), 101);
    EXPECT_EQ(F("D")->AsDateTime(), EncodeDate(2024, 7, 1));
}

TEST_F(SqliteQueryTest, AnAutoincrementKeyComesBackToTheInsertedRecord)
{
    SetSql(QStringLiteral("SELECT ID, TXT FROM LOG"));
    Q.Open();
    for (const char* text : {"ilk", "ikinci"}) {
        Q.Append();
        F("TXT")->SetAsString(QString::fromUtf8(text));
        Q.Post();
    }
    Q.First();
    EXPECT_EQ(F("ID")->AsInteger(), 1);
    Q.Next();
    EXPECT_EQ(F("ID")->AsInteger(), 2);
    Q.Edit();
    F("TXT")->SetAsString(QStringLiteral("son"));
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT TXT FROM LOG WHERE ID = 2")).toString(), QStringLiteral("son"));

    // A key given is kept; in cached updates the id comes back when the change is applied.
    Q.Append();
    F("ID")->SetAsInteger(10);
    F("TXT")->SetAsString(QStringLiteral("onuncu"));
    Q.Post();
    EXPECT_EQ(F("ID")->AsInteger(), 10);
    Q.SetCachedUpdates(true);
    Q.Append();
    F("TXT")->SetAsString(QStringLiteral("sonraki"));
    Q.Post();
    EXPECT_TRUE(F("ID")->IsNull());
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_EQ(F("ID")->AsInteger(), 11);
    Q.Delete();
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 3);
}

TEST_F(SqliteQueryTest, IndexesOrderTheRecords)
{
    Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID, DEPT_ID, NAME) VALUES (5, 1, 'çanta')"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID, DEPT_ID, NAME) VALUES (6, 1, 'Çizgi')"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID, DEPT_ID, NAME) VALUES (7, 1, 'kalem')"));
    SetSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    TADIndex* byName = Q.Indexes().Add();
    byName->SetName(QStringLiteral("BY_NAME"));
    byName->SetFields(QStringLiteral("NAME"));
    byName->SetActive(true);
    TADIndex* byNameDesc = Q.Indexes().Add();
    byNameDesc->SetName(QStringLiteral("BY_NAME_DESC"));
    byNameDesc->SetFields(QStringLiteral("NAME"));
    byNameDesc->SetOptions(soDescending);
    byNameDesc->SetActive(true);
    TADIndex* noCase = Q.Indexes().Add();
    noCase->SetName(QStringLiteral("BY_NAME_NOCASE"));
    noCase->SetFields(QStringLiteral("NAME"));
    noCase->SetOptions(soNoCase);
    noCase->SetActive(true);
    EXPECT_EQ(Q.Indexes().FindIndex(QStringLiteral("by_name")), byName);

    struct Case {
        const char* Index;
        QStringList Names;
    };
    const Case cases[] = {
        {"", {"Kalem", "Defter", "Silgi", "Cetvel", "çanta", "Çizgi", "kalem"}},
        {"BY_NAME", {"Cetvel", "çanta", "Çizgi", "Defter", "kalem", "Kalem", "Silgi"}},
        {"BY_NAME_DESC", {"Silgi", "Kalem", "kalem", "Defter", "Çizgi", "çanta", "Cetvel"}},
        // Without case the two "kalem"s are equal and keep the server's order.
        {"BY_NAME_NOCASE", {"Cetvel", "çanta", "Çizgi", "Defter", "Kalem", "kalem", "Silgi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Q.Close();
        Q.SetIndexName(QString::fromLatin1(c.Index));
        Q.Open();
        EXPECT_EQ(Names(Q), c.Names);
        Q.Refresh();
        EXPECT_EQ(Names(Q), c.Names);
    }

    // A posted record takes its place and stays current.
    Q.SetIndexName(QStringLiteral("BY_NAME"));
    Q.Append();
    F("ID")->SetAsInteger(8);
    F("NAME")->SetAsString(QStringLiteral("Ayna"));
    Q.Post();
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Ayna"));
    EXPECT_EQ(Q.RecNo(), 1);
    EXPECT_EQ(F("ID")->AsInteger(), 8);
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Zımba"));
    Q.Post();
    EXPECT_EQ(Names(Q).last(), QStringLiteral("Zımba"));
    EXPECT_EQ(Q.RecNo(), 8);

    // Switching the index while open keeps the current record.
    ASSERT_TRUE(Q.Locate(QStringLiteral("NAME"), QStringLiteral("Defter")));
    EXPECT_EQ(Q.RecNo(), 4);
    Q.SetIndexName(QStringLiteral("BY_NAME_DESC"));
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Zımba"));
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Defter"));
    EXPECT_EQ(Q.RecNo(), 5);

    // With no name the selected index orders; without one the order stays until a refresh.
    Q.SetIndexName(QString());
    byName->SetSelected(true);
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Cetvel"));
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Defter"));
    byName->SetSelected(false);
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Cetvel"));
    Q.Refresh();
    EXPECT_EQ(Names(Q), QStringList({"Kalem", "Defter", "Silgi", "Cetvel", "çanta", "Çizgi", "kalem", "Zımba"}));
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Defter"));

    // A change of an index that does not order leaves an edit alone.
    byName->SetSelected(true);
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Dosya"));
    noCase->SetFields(QStringLiteral("ID"));
    EXPECT_EQ(Q.State(), dsEdit);
    Q.Cancel();
}

TEST_F(SqliteQueryTest, AnIndexOverACalculatedFieldOrdersByItsColumnsOnly)
{
    SetSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    for (const char* name : {"ID", "NAME"}) {
        std::unique_ptr<TField> field = name[0] == 'I' ? std::unique_ptr<TField>(std::make_unique<TIntegerField>())
                                                       : std::make_unique<TWideStringField>();
        field->SetFieldName(QString::fromLatin1(name));
        Q.AddField(std::move(field));
    }
    auto label = std::make_unique<TWideStringField>();
    label->SetFieldName(QStringLiteral("LABEL"));
    label->SetFieldKind(fkCalculated);
    Q.AddField(std::move(label));
    Q.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("LABEL"))->SetAsString(ds.FieldByName(QStringLiteral("NAME"))->AsString());
    };
    TADIndex* index = Q.Indexes().Add();
    index->SetName(QStringLiteral("BY_LABEL_ID"));
    index->SetFields(QStringLiteral("LABEL;ID"));
    index->SetOptions(soDescending);
    index->SetActive(true);
    Q.SetIndexName(QStringLiteral("BY_LABEL_ID"));
    Q.Open();
    EXPECT_EQ(Names(Q), QStringList({"Cetvel", "Silgi", "Defter", "Kalem"}));
    Q.Refresh();
    EXPECT_EQ(Names(Q), QStringList({"Cetvel", "Silgi", "Defter", "Kalem"}));
}

class FirebirdQueryTest : public QueryDbTest {
protected:
    void SetUp() override
    {
        QueryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeDatabase(bkFirebird);
    }
};

TEST_F(FirebirdQueryTest, GeneratorsThroughSpGenId)
{
    TADScript script(&Conn);
    ASSERT_TRUE(script.ExecuteScript(QStringLiteral("CREATE SEQUENCE G_T;\n"
                                                    "CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY);\n") +
                                     vt::test::SpGenIdScript()));

    SetSql(QStringLiteral("INSERT INTO T (ID) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)))"));
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 1);
    Conn.StartTransaction();
    Q.ExecSQL();
    Conn.Commit();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID IN (1, 2)")).toInt(), 2);

    struct Case {
        const char* Sql;
        qlonglong Value;
    };
    const Case reads[] = {
        {"SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 0)", 2},
        {"SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 0)) AS GEN_VALUE FROM RDB$DATABASE", 2},
        {"SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 5)", 7},
        {"EXECUTE PROCEDURE SP_GEN_ID('G_T', 0)", 7},
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.Sql);
        SetSql(QString::fromLatin1(c.Sql));
        Q.Open();
        ASSERT_EQ(Q.RecordCount(), 1);
        EXPECT_EQ(F("GEN_VALUE")->AsLargeInt(), c.Value);
        Q.Close();
    }

    // A record whose key the generator gives, written back by the query.
    SetSql(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    Q.Open();
    Q.Append();
    F("ID")->SetAsLargeInt(
        Conn.ExecSQLScalar(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)")).toLongLong());
    Q.Post();
    EXPECT_EQ(F("ID")->AsLargeInt(), 8);
    EXPECT_EQ(Committed(QStringLiteral("SELECT MAX(ID) FROM T")).toLongLong(), 8);
}

TEST_F(FirebirdQueryTest, NamesMadeWithQuotesAreWrittenWithQuotes)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE \"Notlar\" (\"id\" INTEGER NOT NULL PRIMARY KEY, \"Metin\" VARCHAR(20))"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO \"Notlar\" VALUES (1, 'bir')"));
    SetSql(QStringLiteral("SELECT \"id\", \"Metin\" FROM \"Notlar\""));
    Q.Open();
    EXPECT_EQ(F("Metin")->Origin(), QStringLiteral("Notlar.Metin"));
    Q.Edit();
    F("Metin")->SetAsString(QStringLiteral("birinci"));
    Q.Post();
    Q.Append();
    F("id")->SetAsInteger(2);
    F("Metin")->SetAsString(QStringLiteral("iki"));
    Q.Post();
    Q.First();
    Q.Delete();
    EXPECT_EQ(Committed(QStringLiteral("SELECT LIST(\"Metin\") FROM \"Notlar\"")).toString(), QStringLiteral("iki"));
}

// --- the statements, exactly ------------------------------------------------------------------

// STOK as a driver describes it: KOD the key, ADI and FIYAT columns, TOPLAM an expression.
TDbResult StokResult()
{
    TDbResult r;
    r.Columns = {
        TDbColumn{QStringLiteral("KOD"), QStringLiteral("STOK.KOD"), ftInteger, 0, 0, 0, true, true},
        TDbColumn{QStringLiteral("ADI"), QStringLiteral("STOK.ADI"), ftWideString, 40, 0, 0, false, false},
        TDbColumn{QStringLiteral("FIYAT"), QStringLiteral("STOK.FIYAT"), ftFloat, 0, 0, 0, false, false},
        TDbColumn{QStringLiteral("TOPLAM"), QString(), ftFloat, 0, 0, 0, false, false},
    };
    r.Rows = {{1, QStringLiteral("Çay"), 12.5, 25.0}, {2, QStringLiteral("Şeker"), QVariant(), QVariant()}};
    return r;
}

// One statement as a line: the text, then each parameter as name=value (type).
QString Described(const TRecordedStatement& s)
{
    QString text = s.Sql;
    for (const TDbParamValue& p : s.Params) {
        text += QStringLiteral(" | %1=%2 (%3)")
                    .arg(p.Name, p.IsNull ? QStringLiteral("NULL") : p.Value.toString())
                    .arg(int(p.DataType));
    }
    return text;
}

QStringList Described(const QList<TRecordedStatement>& statements)
{
    QStringList lines;
    for (const TRecordedStatement& s : statements)
        lines << Described(s);
    return lines;
}

class RecordingQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rec.AnswerMatch(QStringLiteral("^SELECT"), StokResult());
        Rec.AnswerMatch(QStringLiteral("^(UPDATE|DELETE)"), TSqlRecorder::Affected(1));
        Q.SetConnection(&Conn);
        Q.SQL().SetText(QStringLiteral("SELECT KOD, ADI, FIYAT, FIYAT * 2 AS TOPLAM FROM STOK S WHERE KOD > :KOD"));
        Q.ParamByName(QStringLiteral("KOD"))->SetAsInteger(0);
    }
    TField* F(const char* name) const { return Q.FieldByName(QString::fromLatin1(name)); }

    TRecordingConnection Conn;
    TSqlRecorder& Rec = Conn.Recording();
    TADQuery Q;
};

TEST_F(RecordingQueryTest, PostAndDeleteSendTheseStatements)
{
    Q.Open();
    Rec.ClearLog();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("Yeşil çay"));
    F("TOPLAM")->SetAsFloat(0);
    Q.Post();
    Q.Edit();  // nothing changed: nothing sent
    F("ADI")->SetAsString(QStringLiteral("Yeşil çay"));
    Q.Post();
    Q.Next();
    Q.Edit();
    F("FIYAT")->SetAsFloat(3.5);
    Q.Post();
    Q.Edit();
    F("FIYAT")->Clear();
    Q.Post();
    Q.Append();
    F("KOD")->SetAsInteger(3);
    F("ADI")->SetAsString(QStringLiteral("Un"));
    Q.Post();
    Q.First();
    Q.Delete();

    const QString I = QString::number(ftInteger), W = QString::number(ftWideString), D = QString::number(ftFloat);
    EXPECT_EQ(Described(Rec.Statements()),
              QStringList({"UPDATE STOK SET ADI = :P1 WHERE KOD = :P2 | P1=Yeşil çay (" + W + ") | P2=1 (" + I + ")",
                           "UPDATE STOK SET FIYAT = :P1 WHERE KOD = :P2 | P1=3.5 (" + D + ") | P2=2 (" + I + ")",
                           "UPDATE STOK SET FIYAT = :P1 WHERE KOD = :P2 | P1=NULL (" + D + ") | P2=2 (" + I + ")",
                           "INSERT INTO STOK (KOD, ADI) VALUES (:P1, :P2) | P1=3 (" + I + ") | P2=Un (" + W + ")",
                           "DELETE FROM STOK WHERE KOD = :P1 | P1=1 (" + I + ")"}));
    // Each write is its own transaction.
    const QStringList events = Rec.Events();
    ASSERT_EQ(events.size(), 15);
    for (int i = 0; i < 15; i += 3) {
        EXPECT_EQ(events[i], QStringLiteral("StartTransaction"));
        EXPECT_EQ(events[i + 2], QStringLiteral("Commit"));
    }
}

TEST_F(RecordingQueryTest, WithoutOriginsOrKeysTheFromTableAndEveryColumnFindTheRow)
{
    Rec.ClearAnswers();
    Rec.AnswerMatch(QStringLiteral("^SELECT"),
                    TSqlRecorder::Rows({"KOD", "ADI", "FIYAT"}, {{1, QStringLiteral("Çay"), QVariant()}}));
    Rec.AnswerMatch(QStringLiteral("^(UPDATE|DELETE)"), TSqlRecorder::Affected(1));
    Q.SQL().SetText(QStringLiteral("SELECT KOD, ADI, FIYAT FROM dbo.STOK WHERE KOD > :KOD"));
    Q.Open();
    Rec.ClearLog();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("Demli çay"));
    Q.Post();
    Q.UpdateOptions().KeyFields = QStringLiteral("KOD");
    Q.UpdateOptions().UpdateTableName = QStringLiteral("Stok Kartı");
    Q.Delete();
    const QString I = QString::number(ftInteger), W = QString::number(ftWideString);
    EXPECT_EQ(Described(Rec.Statements()),
              QStringList({"UPDATE dbo.STOK SET ADI = :P1 WHERE KOD = :P2 AND ADI = :P3 AND FIYAT IS NULL | "
                           "P1=Demli çay (" + W + ") | P2=1 (" + I + ") | P3=Çay (" + W + ")",
                           "DELETE FROM \"Stok Kartı\" WHERE KOD = :P1 | P1=1 (" + I + ")"}));
}

TEST_F(RecordingQueryTest, CachedChangesGoInTheOrderTheyWereMade)
{
    Q.SetCachedUpdates(true);
    Q.Open();
    Q.Last();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("b"));
    Q.Post();
    Q.First();
    Q.Delete();
    Q.Append();
    F("KOD")->SetAsInteger(9);
    Q.Post();
    Q.First();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("c"));
    Q.Post();
    Rec.ClearLog();
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_EQ(Rec.SqlTexts(), QStringList({"UPDATE STOK SET ADI = :P1 WHERE KOD = :P2",
                                           "DELETE FROM STOK WHERE KOD = :P1",
                                           "INSERT INTO STOK (KOD) VALUES (:P1)"}));
    // The second edit of record 2 is part of its first change.
    EXPECT_EQ(Rec.Statements()[0].Params[0].Value, QVariant(QStringLiteral("c")));
}

TEST_F(RecordingQueryTest, ReconcileForgetsChangesThatAreNoLongerPending)
{
    Rec.ClearAnswers();
    Rec.AnswerMatch(QStringLiteral("^SELECT"), StokResult());
    Rec.FailMatch(QStringLiteral("^UPDATE"), QStringLiteral("Kayıt kilitli"), 1205);
    Q.SetCachedUpdates(true);
    Q.Open();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("x"));
    Q.Post();
    int heard = 0;
    Q.OnReconcileError = [&](TDataSet&, EDatabaseError& e, TUpdateKind kind, TADDAptReconcileAction&) {
        EXPECT_EQ(e.Message(), QStringLiteral("Kayıt kilitli"));
        EXPECT_EQ(kind, ukModify);
        ++heard;
    };
    EXPECT_EQ(Q.ApplyUpdates(0), 1);
    EXPECT_FALSE(Q.Reconcile());
    EXPECT_EQ(heard, 1);
    Q.CancelUpdates();
    EXPECT_EQ(F("ADI")->AsString(), QStringLiteral("Çay"));
    EXPECT_TRUE(Q.Reconcile());
    EXPECT_EQ(heard, 1);
}

TEST_F(RecordingQueryTest, ParametersFollowTheTextAndKeepTheirValues)
{
    Q.Open();
    Q.SQL().SetText(QStringLiteral("SELECT * FROM STOK WHERE ADI = :ADI AND KOD > :kod -- :YOK\nAND X = ':YOK'"));
    EXPECT_FALSE(Q.Active());  // a new text closes the query
    ASSERT_EQ(Q.ParamCount(), 2);
    EXPECT_EQ(Q.Params()[0]->Name(), QStringLiteral("ADI"));
    EXPECT_TRUE(Q.ParamByName(QStringLiteral("ADI"))->IsNull());
    EXPECT_EQ(Q.ParamByName(QStringLiteral("KOD"))->AsInteger(), 0);
    EXPECT_EQ(Q.FindParam(QStringLiteral("YOK")), nullptr);
    Q.ParamByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("Çay"));
    Rec.ClearLog();
    Q.Open();
    ASSERT_EQ(Rec.Statements().size(), 1);
    EXPECT_EQ(Described(Rec.Statements()[0]).section(QStringLiteral(" | "), 1),
              QStringLiteral("ADI=Çay (%1) | KOD=0 (%2)").arg(ftString).arg(ftInteger));

    // In an EXECUTE BLOCK only the header's marks are parameters.
    Q.SQL().SetText(QStringLiteral("EXECUTE BLOCK (N INTEGER = :N) AS DECLARE X INTEGER; BEGIN X = :N + :X; END"));
    ASSERT_EQ(Q.ParamCount(), 1);
    EXPECT_EQ(Q.Params()[0]->Name(), QStringLiteral("N"));
    EXPECT_EQ(DbErrorOf([&] { Q.ParamByName(QStringLiteral("KOD")); }), QStringLiteral("Parameter 'KOD' not found"));
}

TEST_F(RecordingQueryTest, ALostLinkEndsInTheErrorPathAndTheNextUseReconnects)
{
    QStringList told;
    Q.OnExecuteError = [&](TDataSet&, EDatabaseError& e) { told << e.Message(); };
    Q.Open();
    Q.Close();
    Rec.DropConnections();
    EXPECT_EQ(DbErrorOf([&] { Q.Open(); }), QStringLiteral("connection lost to database"));
    EXPECT_FALSE(Q.Active());
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 2);

    // A write that meets a lost link leaves the edit in place for another try.
    Rec.DropConnections();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("x"));
    EXPECT_EQ(DbErrorOf([&] { Q.Post(); }), QStringLiteral("connection lost to database"));
    EXPECT_EQ(Q.State(), dsEdit);
    Q.Post();
    EXPECT_EQ(Q.State(), dsBrowse);

    Q.SQL().SetText(QStringLiteral("DELETE FROM STOK"));
    Rec.DropConnections();
    EXPECT_EQ(DbErrorOf([&] { Q.ExecSQL(); }), QStringLiteral("connection lost to database"));
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 1);
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(Rec.Events().count(QStringLiteral("Connect")), 4);
}

TEST(AdQuery, WithoutAConnectionNothingRuns)
{
    TADQuery q;
    q.SQL().SetText(QStringLiteral("SELECT 1"));
    QStringList told;
    q.OnExecuteError = [&](TDataSet&, EDatabaseError& e) { told << e.Message(); };
    EXPECT_EQ(DbErrorOf([&] { q.Open(); }), QStringLiteral("Connection is not defined"));
    EXPECT_EQ(DbErrorOf([&] { q.Prepare(); }), QStringLiteral("Connection is not defined"));
    EXPECT_FALSE(q.Prepared());
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(q.InheritsFrom(QStringLiteral("TADCustomQuery")));
    EXPECT_TRUE(q.InheritsFrom(QStringLiteral("TDataSet")));
    EXPECT_FALSE(q.InheritsFrom(QStringLiteral("TIBQuery")));
}

}  // namespace
}  // namespace vt::db::test
