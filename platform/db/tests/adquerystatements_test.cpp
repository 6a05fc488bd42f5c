// The exact statements the AnyDAC query sends, seen through a recording connection, and a query
// without a connection.
#include "platform/db/adquery.h"
#include "platform/db/recordingconnection.h"
#include "platform/db/tests/dbtestdata.h"

namespace vt::db::test {
namespace {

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
    // Row 1 has KOD 1 and row 2 has KOD 2, and these are the key values the expected WHERE clauses
    // carry; row 2's NULL FIYAT lets a later edit set it to 3.5 and then back to NULL.
    r.Rows = {{1, QStringLiteral("Çay"), 12.5, 25.0}, {2, QStringLiteral("Şeker"), QVariant(), QVariant()}};
    return r;
}

// One statement as a line: the text, then each parameter as name=value (type).
QString Described(const TRecordedStatement& s)
{
    // The type prints as the enum's number, so expectations build it with QString::number(ftX); a
    // null parameter prints NULL, which tells it apart from an empty string value.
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

// Every SELECT is answered with StokResult, and every UPDATE or DELETE reports one affected row;
// tests that need other answers clear these first.
class RecordingQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rec.AnswerMatch(QStringLiteral("^SELECT"), StokResult());
        Rec.AnswerMatch(QStringLiteral("^(UPDATE|DELETE)"), TSqlRecorder::Affected(1));
        Q.SetConnection(&Conn);
        // The text aliases STOK as S and adds the expression TOPLAM; the expected writes name STOK
        // and never TOPLAM, so the written table comes from the columns' origins rather than from
        // the alias.
        Q.SQL().SetText(QStringLiteral("SELECT KOD, ADI, FIYAT, FIYAT * 2 AS TOPLAM FROM STOK S WHERE KOD > :KOD"));
        // Gives KOD a value before any Open, so the SELECT always has something to bind.
        Q.ParamByName(QStringLiteral("KOD"))->SetAsInteger(0);
    }
    TField* F(const char* name) const { return Q.FieldByName(QString::fromLatin1(name)); }

    // Conn must be declared before Rec and Q: Rec is initialised from Conn.Recording(), and
    // members are built in declaration order, so Q is also destroyed before the connection it
    // points at.
    TRecordingConnection Conn;
    TSqlRecorder& Rec = Conn.Recording();
    TADQuery Q;
};

TEST_F(RecordingQueryTest, PostAndDeleteSendTheseStatements)
{
    Q.Open();
    // Drops the opening SELECT from the log, so only the writes made by the edits below are
    // compared.
    Rec.ClearLog();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("Yeşil çay"));
    // TOPLAM has no origin, so this assignment never reaches an UPDATE; the first statement sets
    // only ADI.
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
    // The appended row assigns only KOD and ADI, and the INSERT lists just those two columns.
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
    // Five statements times three events (StartTransaction, the statement, Commit) makes 15, so
    // the Post that changed nothing opened no transaction either.
    ASSERT_EQ(events.size(), 15);
    for (int i = 0; i < 15; i += 3) {
        EXPECT_EQ(events[i], QStringLiteral("StartTransaction"));
        EXPECT_EQ(events[i + 2], QStringLiteral("Commit"));
    }
}

TEST_F(RecordingQueryTest, WithoutOriginsOrKeysTheFromTableAndEveryColumnFindTheRow)
{
    // Replaces SetUp's answers: Rows gives names only, so no column has an origin or a key flag.
    Rec.ClearAnswers();
    Rec.AnswerMatch(QStringLiteral("^SELECT"),
                    TSqlRecorder::Rows({"KOD", "ADI", "FIYAT"}, {{1, QStringLiteral("Çay"), QVariant()}}));
    Rec.AnswerMatch(QStringLiteral("^(UPDATE|DELETE)"), TSqlRecorder::Affected(1));
    // Writes go to the FROM table as written, schema prefix included, and the WHERE compares every
    // column's old value, using IS NULL for the NULL FIYAT.
    Q.SQL().SetText(QStringLiteral("SELECT KOD, ADI, FIYAT FROM dbo.STOK WHERE KOD > :KOD"));
    Q.Open();
    Rec.ClearLog();
    Q.Edit();
    F("ADI")->SetAsString(QStringLiteral("Demli çay"));
    Q.Post();
    Q.UpdateOptions().KeyFields = QStringLiteral("KOD");
    // The name holds a space, so the DELETE quotes it; KeyFields narrows the WHERE to KOD alone.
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
    // The changes made are: edit KOD 2, delete KOD 1, append KOD 9, and after First (now KOD 2)
    // edit KOD 2 again; ApplyUpdates sends one statement per row, in the order of each row's first
    // change.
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
    // Clears the opening SELECT from the log so that only what ApplyUpdates sends is compared.
    Rec.ClearLog();
    // The result is the number of changes that failed (one failing UPDATE gives 1 in the next
    // test).
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_EQ(Rec.SqlTexts(), QStringList({"UPDATE STOK SET ADI = :P1 WHERE KOD = :P2",
                                           "DELETE FROM STOK WHERE KOD = :P1",
                                           "INSERT INTO STOK (KOD) VALUES (:P1)"}));
    // The second edit of record 2 is part of its first change.
    EXPECT_EQ(Rec.Statements()[0].Params[0].Value, QVariant(QStringLiteral("c")));
}

TEST_F(RecordingQueryTest, ReconcileForgetsChangesThatAreNoLongerPending)
{
    // Without this, SetUp's Affected answer for UPDATE would stand alongside the failure set up
    // below.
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
    // ApplyUpdates reports the failure but does not call the handler; Reconcile is what hands each
    // failed change to OnReconcileError, and it returns false while any remains.
    EXPECT_EQ(Q.ApplyUpdates(0), 1);
    EXPECT_FALSE(Q.Reconcile());
    EXPECT_EQ(heard, 1);
    // Cancelling brings back the old value and drops the failed change, so the second Reconcile
    // has nothing to report and returns true without calling the handler.
    Q.CancelUpdates();
    EXPECT_EQ(F("ADI")->AsString(), QStringLiteral("Çay"));
    EXPECT_TRUE(Q.Reconcile());
    EXPECT_EQ(heard, 1);
}

TEST_F(RecordingQueryTest, ParametersFollowTheTextAndKeepTheirValues)
{
    Q.Open();
    // The :YOK in the line comment and the one in the literal are not marks, and :kod matches the
    // existing KOD case-insensitively, keeping its value 0.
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
    // section(" | ", 1) drops the SQL text and keeps the parameters; ADI is bound as ftString
    // because SetAsString set it.
    EXPECT_EQ(Described(Rec.Statements()[0]).section(QStringLiteral(" | "), 1),
              QStringLiteral("ADI=Çay (%1) | KOD=0 (%2)").arg(ftString).arg(ftInteger));

    // In an EXECUTE BLOCK only the header's marks are parameters.
    Q.SQL().SetText(QStringLiteral("EXECUTE BLOCK (N INTEGER = :N) AS DECLARE X INTEGER; BEGIN X = :N + :X; END"));
    ASSERT_EQ(Q.ParamCount(), 1);
    EXPECT_EQ(Q.Params()[0]->Name(), QStringLiteral("N"));
    // Unlike FindParam, which returns nullptr, ParamByName raises an error for a name the text
    // lacks.
    EXPECT_EQ(DbErrorOf([&] { Q.ParamByName(QStringLiteral("KOD")); }), QStringLiteral("Parameter 'KOD' not found"));
}

TEST_F(RecordingQueryTest, ALostLinkEndsInTheErrorPathAndTheNextUseReconnects)
{
    QStringList told;
    // The three failures below are Open, Post and ExecSQL, but only two messages reach this
    // handler, so the failed Post does not call it.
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
    // Four connects: the first Open, and one reconnect after each of the three drops; a failed
    // attempt adds none.
    EXPECT_EQ(Rec.Events().count(QStringLiteral("Connect")), 4);
}

TEST(AdQuery, WithoutAConnectionNothingRuns)
{
    TADQuery q;
    q.SQL().SetText(QStringLiteral("SELECT 1"));
    QStringList told;
    q.OnExecuteError = [&](TDataSet&, EDatabaseError& e) { told << e.Message(); };
    // Both Open and Prepare fail, but only Open's failure reaches OnExecuteError.
    EXPECT_EQ(DbErrorOf([&] { q.Open(); }), QStringLiteral("Connection is not defined"));
    EXPECT_EQ(DbErrorOf([&] { q.Prepare(); }), QStringLiteral("Connection is not defined"));
    EXPECT_FALSE(q.Prepared());
    EXPECT_EQ(told.size(), 1);
    // InheritsFrom compares class names given as text, covering the whole chain of ancestors.
    EXPECT_TRUE(q.InheritsFrom(QStringLiteral("TADCustomQuery")));
    EXPECT_TRUE(q.InheritsFrom(QStringLiteral("TDataSet")));
    EXPECT_FALSE(q.InheritsFrom(QStringLiteral("TIBQuery")));
}

}  // namespace
}  // namespace vt::db::test
