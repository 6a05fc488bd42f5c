// The AnyDAC query alike on SQLite files and embedded Firebird: reading and writing back, server
// errors, cached updates and reconcile, and a lost link.
#include "platform/db/adquery.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/db/tests/querydbtest.h"

#include <QSqlDatabase>

#include <cstring>
#include <functional>

namespace vt::db::test {
namespace {

// Each test runs once per backend. SetUp builds that backend's database only when the base setup
// did not fail fatally.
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
                             // Names the instances "Firebird" and "SQLite", so the backend shows
                             // in each test's name.
                             return std::string(info.param == bkFirebird ? "Firebird" : "SQLite");
                         });

TEST_P(AdQueryTest, OpensWithParametersTypedFieldsOriginsAndKeys)
{
    SetSql(QStringLiteral("SELECT I.ID, I.NAME, I.QTY, I.PRICE, D.NAME AS DEPT_NAME\n"
                          "FROM ITEM I JOIN DEPT D ON D.ID = I.DEPT_ID WHERE I.DEPT_ID = :DEPT ORDER BY I.ID"));
    ASSERT_EQ(Q.ParamCount(), 1);
    // Parameter names match without case, so "dept" finds ":DEPT".
    Q.ParamByName(QStringLiteral("dept"))->SetAsInteger(1);
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 2);
    // After Open, RowsAffected equals the number of rows fetched: department 1 has two items.
    EXPECT_EQ(Q.RowsAffected(), 2);

    struct Expect {
        const char* Name;
        const char* Class;
        const char* Origin;
        bool Key;
    };
    // For each column: the field class the driver's type gives, its origin as TABLE.COLUMN
    // (DEPT_NAME comes from the joined DEPT table), and whether it is in the key. Only ITEM.ID is.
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
    // Set between Close and Open: the new value must reach the next open.
    Q.ParamByName(QStringLiteral("DEPT"))->SetAsInteger(2);
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 1);
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Silgi"));
    // Department 2's only item has a NULL QTY.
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
    // Inside the transaction the change is not yet visible to a committed read.
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Kalem"));
    Conn.Commit();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(),
              QStringLiteral("Kurşun kalem"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 1")).toInt(), 99);
    // The record is not refetched after the post, so the field still shows the 10 it read.
    EXPECT_EQ(F("QTY")->AsInteger(), 10);  // the record keeps what it read

    // Outside a transaction each post is committed at once; so is a second edit of the record.
    Q.Edit();
    F("QTY")->SetAsInteger(11);
    Q.Post();
    Q.Edit();
    // A cleared field posts as NULL.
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
    // QTY was never set on the appended record, so the insert leaves it NULL.
    EXPECT_TRUE(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 10")).isNull());

    Q.Edit();
    F("QTY")->SetAsInteger(3);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 10")).toInt(), 3);

    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), 2));
    // Four items plus ID 10 make five; deleting ID 2 leaves four. The cursor moves on to ID 3.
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
    // Each case makes the row's WHERE clause match nothing when it is posted. The cases run on the
    // same data one after another, so the counts carry over.
    const Case cases[] = {
        {"edit of a deleted row", 3, "DELETE FROM ITEM WHERE ID = 3", false},
        {"edit of a row whose key changed", 4, "UPDATE ITEM SET ID = 40 WHERE ID = 4", false},
        {"delete of a deleted row", 2, "DELETE FROM ITEM WHERE ID = 2", true},
    };
    SetSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    QStringList told;
    Q.OnPostError = [&](TDataSet&, EDatabaseError& e, TDataAction&) { told << e.Message(); };
    Q.OnDeleteError = Q.OnPostError;
    // The message names the query component ("Query1") and gives the expected and the actual row
    // counts.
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
        // Each failure reaches OnPostError or OnDeleteError exactly once.
        EXPECT_EQ(told, QStringList({countError}));
        // The data set goes on working.
        Q.First();
        Q.Refresh();
        // A deleted row is gone after the refresh. In the key-change case the row still shows
        // under ID 40, so the count is unchanged.
        EXPECT_EQ(Q.RecordCount(), count - 1 + (c.Id == 4 ? 1 : 0));
    }

    // A key that finds two rows: the error, and neither row changed.
    Q.UpdateOptions().KeyFields = QStringLiteral("NAME");
    // Row 40 now has the same NAME as row 1, so with NAME as key the update's WHERE finds two
    // rows.
    Elsewhere(QStringLiteral("UPDATE ITEM SET NAME = 'Kalem' WHERE ID = 40"));
    Q.Refresh();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), 1));
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Tükenmez"));
    EXPECT_EQ(DbErrorOf([&] { Q.Post(); }),
              QStringLiteral("Query1: Update command updated [2] instead of [1] record"));
    // The update that hit two rows is undone: both rows still carry "Kalem".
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
    // Each case breaks one record so that the server, not the data set, refuses the post. Fix then
    // repairs the same field so the post goes through. Text picks the SQLite or the Firebird
    // wording.
    const Case cases[] = {
        {"unique key",
         [this] {
             Q.Append();
             // ID 1 already exists.
             F("ID")->SetAsInteger(1);
             F("NAME")->SetAsString(QStringLiteral("İkinci"));
         },
         [this] { F("ID")->SetAsInteger(11); }, "UNIQUE constraint failed: ITEM.ID",
         "violation of PRIMARY or UNIQUE KEY constraint", dsInsert, "ID"},
        {"foreign key",
         [this] {
             Q.Edit();
             // No department 999 exists.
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
        // Every case starts from the record with ID 1.
        Q.First();
        c.Break();
        const QString typed = F(c.Field)->AsString();
        // Raised returns the exception that Post let through. The handler must have seen the same
        // class and text.
        const auto e = Raised<EADDBEngineException>([&] { Q.Post(); });
        EXPECT_TRUE(e.Message().contains(Text(c.SQLite, c.Firebird))) << e.Message().toStdString();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0], QStringLiteral("EADDBEngineException: ") + e.Message());
        EXPECT_EQ(Q.State(), c.State);
        // The value that was typed stays in the field after the refusal, so the user can correct
        // it.
        EXPECT_EQ(F(c.Field)->AsString(), typed);  // what was typed is kept
        c.Fix();
        Q.Post();
        EXPECT_EQ(Q.State(), dsBrowse);
    }
    // All three fixes were written: the new row 11, department 2 for row 1, and the new name for
    // row 1.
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
        // A handler may rewrite the message; the exception the caller gets carries the rewritten
        // text (checked below).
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
        // A failed Open or ExecSQL leaves the query closed with no fields.
        EXPECT_FALSE(Q.Active());
        EXPECT_EQ(Q.FieldCount(), 0);
    }
    SetSql(QStringLiteral("SELECT ID FROM ITEM"));
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 4);
    // The connection survives statement errors; only a lost link closes it (see the last test).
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
        // A value changed in BeforeExecute is the one sent: 42 on each of the two department-1
        // rows gives the sum of 84.
        Q.ParamByName(QStringLiteral("QTY"))->SetAsInteger(42);
    };
    Q.AfterExecute = [&](TDataSet&) { log << QStringLiteral("AfterExecute %1").arg(Q.RowsAffected()); };
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 2);
    EXPECT_EQ(log, QStringList({"BeforeExecute", "AfterExecute 2"}));
    EXPECT_EQ(Committed(QStringLiteral("SELECT SUM(QTY) FROM ITEM WHERE DEPT_ID = 1")).toInt(), 84);

    // The handler replaces the text, and the parameter DEPT keeps its value 1, so the two
    // department-1 rows are deleted.
    Q.BeforeExecute = [&](TDataSet&) { Q.SQL().SetText(QStringLiteral("DELETE FROM ITEM WHERE DEPT_ID = :DEPT")); };
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 2);
    Q.BeforeExecute = nullptr;
    // The replaced DELETE text stays after the handler is removed. Nothing of department 1 is
    // left, hence 0.
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 0);
    // Four items less the two deleted leave two.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), 2);

    // A failed run leaves no count of an earlier one.
    Q.ParamByName(QStringLiteral("DEPT"))->SetAsInteger(2);
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 1);
    SetSql(QStringLiteral("DELETE FROM NOPE"));
    EXPECT_THROW(Q.ExecSQL(), EADDBEngineException);
    // After the failure, RowsAffected is -1 rather than the 1 of the run before.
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
    // Neither DEPT_NAME (from the joined table) nor DOUBLE_QTY (an expression) may reach the
    // database; the checks below show both unchanged.
    F("DOUBLE_QTY")->SetAsInteger(0);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Dolma kalem"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 1")).toInt(), 10);

    Q.Delete();
    // The delete removes only the ITEM row; its department stays.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = 1")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE ID = 1")).toInt(), 1);
}

TEST_P(AdQueryTest, UpdateTableNameAndKeyFieldsOverrideWhatTheDriverTells)
{
    // A view written through its table.
    SetSql(QStringLiteral("SELECT ID, NAME FROM V_ITEM WHERE ID = 2"));
    // The view's row is written to ITEM, found by ID.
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
    // With NAME as the key, the row is still found after its ID changes to 33.
    Elsewhere(QStringLiteral("UPDATE ITEM SET ID = 33 WHERE ID = 3"));
    Q.Edit();
    F("QTY")->SetAsInteger(1);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT QTY FROM ITEM WHERE ID = 33")).toInt(), 1);

    // Without any key every column finds the row, so a change elsewhere is noticed.
    SetSql(QStringLiteral("SELECT CODE, LABEL FROM TAG ORDER BY CODE"));
    // Without key fields, every column goes into the WHERE clause. The LABEL changed elsewhere
    // below then matches nothing, and the post fails with the count error.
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
        // Fields added before Open are used instead of default fields.
        Q.AddField(std::move(field));
    }
    Q.Open();
    EXPECT_FALSE(Q.DefaultFields());
    // A persistent field gets no Origin, yet the post below still finds its table and key through
    // the driver's description.
    EXPECT_TRUE(F("ID")->Origin().isEmpty());
    // Found by the key the driver describes, though another column changed meanwhile.
    Elsewhere(QStringLiteral("UPDATE ITEM SET NAME = 'Kalem (eski)' WHERE ID = 1"));
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Kalem (yeni)"));
    F("DOUBLE_QTY")->SetAsInteger(1);
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Kalem (yeni)"));
    // DOUBLE_QTY is an expression, so QTY keeps 10 despite the edit.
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
    // Each attempt is refused with the same text and leaves the data set in browse with nothing
    // changed.
    EXPECT_EQ(DbErrorOf([&] { Q.Edit(); }), refused);
    EXPECT_EQ(DbErrorOf([&] { Q.Append(); }), refused);
    EXPECT_EQ(DbErrorOf([&] { Q.Delete(); }), refused);
    EXPECT_EQ(Q.State(), dsBrowse);
    EXPECT_EQ(Q.RecordCount(), 4);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), 4);

    // Clearing ReadOnly on an open query makes it editable again without reopening.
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
    // Nothing is written yet; these two posts are only refused when ApplyUpdates runs.
    rename(3, "Arşiv");  // refused: 2 has it
    Q.Append();          // refused: the key is taken
    F("ID")->SetAsInteger(1);
    F("NAME")->SetAsString(QStringLiteral("Yeni"));
    Q.Post();
    // Cached: nothing reached the database at post time.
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
    // ApplyUpdates returns the number of failures. The good changes are written and the failed
    // ones stay pending.
    EXPECT_EQ(Q.ApplyUpdates(), 2);
    ASSERT_EQ(updateErrors.size(), 2);
    const QString unique = Text("UNIQUE constraint failed: DEPT.NAME", "violation of PRIMARY or UNIQUE KEY constraint");
    const QString key = Text("UNIQUE constraint failed: DEPT.ID", "violation of PRIMARY or UNIQUE KEY constraint");
    // The kind is printed as its number: 0 is the refused rename, 1 the refused append, in the
    // order they were made.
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
    // Departments 1, 2, 3, 5 and 6 remain after 4 was deleted.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT")).toInt(), 5);
}

TEST_P(AdQueryTest, WithoutAutoCommitUpdatesAppliedChangesStayPendingUntilCommitUpdates)
{
    SetSql(QStringLiteral("SELECT ID, NAME FROM DEPT ORDER BY ID"));
    Q.SetCachedUpdates(true);
    // With AutoCommitUpdates off, applied changes stay pending until CommitUpdates.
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
    // The rollback undid the writes: row 4 is back and row 7 is absent, so the count is 1.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE ID IN (4, 7)")).toInt(), 1);
    Conn.StartTransaction();
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    Conn.Commit();
    // Even after the commit the changes stay pending; only CommitUpdates clears them.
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
    // Cuts the link from outside the query: on Firebird by ending the server attachment, on SQLite
    // by closing Qt's connection.
    auto cut = [&] {
        if (Firebird())
            KillFirebirdAttachment(Conn, FPath);
        else
            QSqlDatabase::database(Conn.QtConnectionName(), false).close();
    };

    SetSql(QStringLiteral("SELECT ID FROM ITEM"));
    Q.Open();
    Q.Close();
    cut();
    EXPECT_EQ(DbErrorOf([&] { Q.Open(); }), lost);
    EXPECT_FALSE(Q.Active());
    // The lost link marks the connection disconnected. The following Open reconnects and succeeds.
    EXPECT_FALSE(Conn.Connected());
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 4);

    cut();
    EXPECT_EQ(DbErrorOf([&] { Q.Refresh(); }), lost);
    // A failed Refresh leaves the query open with the records it had already fetched.
    EXPECT_TRUE(Q.Active());
    EXPECT_EQ(Q.RecordCount(), 4);  // the records fetched stay
    Q.Refresh();

    SetSql(QStringLiteral("UPDATE ITEM SET QTY = 0"));
    cut();
    EXPECT_EQ(DbErrorOf([&] { Q.ExecSQL(); }), lost);
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 4);
    // Each of the three failures went through OnExecuteError once.
    EXPECT_EQ(told, QStringList({lost, lost, lost}));
}

}  // namespace
}  // namespace vt::db::test
