// The connection on the embedded Firebird engine: types and column descriptions, parameters,
// generators, EXECUTE BLOCK and RETURNING, transactions, server errors and a lost link, and the
// IBX faces.
#include "platform/db/connection.h"
#include "platform/db/ibx.h"
#include "platform/db/transaction.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/datetime.h"


namespace vt::db::test {
namespace {

// Fixture with a fresh database built from Schema. DEPT starts with the single row ID 1, which the
// key, foreign-key and null tests rely on.
class FirebirdConnectionTest : public FirebirdSchemaTest<FirebirdConnectionTest> {
public:
    static QString Schema()
    {
        return QStringLiteral(
            "CREATE TABLE DEPT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL UNIQUE);\n"
            "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, DEPT_ID INTEGER REFERENCES DEPT(ID), "
            "NAME VARCHAR(40), CODE CHAR(5), AMOUNT NUMERIC(15,2), DAY_ON DATE, STAMP TIMESTAMP, "
            "NOTE BLOB SUB_TYPE TEXT, DATA BLOB SUB_TYPE BINARY, QTY BIGINT);\n"
            "CREATE SEQUENCE GEN_ITEM;\n"
            "INSERT INTO DEPT (ID, NAME) VALUES (1, 'Satış');\n");
    }

protected:
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        // After a fatal failure in the base setup, the connection is not opened.
        if (HasFatalFailure())
            return;
        UseFirebird(Conn, DatabasePath());
        Conn.Open();
    }

    // Rows of ITEM with this ID as a second connection sees them (committed work only).
    int CommittedItems(int id)
    {
        // The second connection is opened on first use. As a separate attachment, it counts only
        // committed rows.
        if (!FOther.Connected()) {
            UseFirebird(FOther, DatabasePath());
            FOther.Open();
        }
        return FOther.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = :ID"),
                                    {P(QStringLiteral("ID"), id)}).toInt();
    }

    // Counts through Conn itself, so rows from Conn's own uncommitted work are included.
    int OwnItems(int id)
    {
        return Conn.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ID = :ID"),
                                  {P(QStringLiteral("ID"), id)}).toInt();
    }

    void InsertItem(int id)
    {
        Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID) VALUES (:ID)"), {P(QStringLiteral("ID"), id)});
    }

    TADConnection Conn;
    TADConnection FOther;
};

TEST_F(FirebirdConnectionTest, ConnectsToTheEmbeddedEngine)
{
    EXPECT_TRUE(Conn.Connected());
    // The server version must begin with "3.".
    EXPECT_TRUE(Conn.ServerVersion().startsWith(QStringLiteral("3."))) << Conn.ServerVersion().toStdString();
    TADConnection second;
    // Each connection gets its own Qt connection name, even one that is not open.
    EXPECT_NE(Conn.QtConnectionName(), second.QtConnectionName());
    Conn.Close();
    // Closing clears the reported server version.
    EXPECT_TRUE(Conn.ServerVersion().isEmpty());
}

TEST_F(FirebirdConnectionTest, EveryKindRoundTripsWithItsColumnDescription)
{
    const QString insert = QStringLiteral(
        "INSERT INTO ITEM (ID, DEPT_ID, NAME, CODE, AMOUNT, DAY_ON, STAMP, NOTE, DATA, QTY) "
        "VALUES (:ID, :DEPT, :NAME, :CODE, :AMOUNT, :DAY, :STAMP, :NOTE, :DATA, :QTY)");
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 30, 250));
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    // AMOUNT is bound as ftBCD for the NUMERIC(15,2) column. ExecSQL returns the number of rows
    // affected, 1.
    EXPECT_EQ(Conn.ExecSQL(insert, {P("ID", 100), P("DEPT", 1), P("NAME", QStringLiteral("Ğüşİöç")),
                                    P("CODE", QStringLiteral("ab")), P("AMOUNT", 1234.56, ftBCD),
                                    P("DAY", QDate(2024, 2, 29)), P("STAMP", stamp),
                                    P("NOTE", QStringLiteral("uzun metin ş")), P("DATA", bytes),
                                    P("QTY", qlonglong(1) << 40)}),
              1);
    // NULLs, and a date given as a TDateTime number.
    EXPECT_EQ(Conn.ExecSQL(insert, {P("ID", 101), P("DEPT", QVariant()), P("NAME", QVariant(), ftWideString),
                                    P("CODE", QVariant()), P("AMOUNT", QVariant(), ftBCD),
                                    P("DAY", EncodeDate(2023, 12, 31), ftDate), P("STAMP", QVariant()),
                                    P("NOTE", QVariant()), P("DATA", QVariant(), ftBlob), P("QTY", QVariant())}),
              1);

    // KEY_ID is an alias of ID, and DOUBLED is an expression, so the descriptions of both kinds of
    // column are checked.
    const TDbResult r = Conn.Execute(QStringLiteral(
        "SELECT I.ID AS KEY_ID, I.NAME, I.CODE, I.AMOUNT, I.DAY_ON, I.STAMP, I.NOTE, I.DATA, I.QTY, "
        "I.AMOUNT * 2 AS DOUBLED FROM ITEM I WHERE I.ID IN (100, 101) ORDER BY I.ID"), {});
    ASSERT_EQ(r.Rows.size(), 2);
    ASSERT_EQ(r.Columns.size(), 10);

    struct Expect {
        const char* Name;
        const char* Origin;
        TFieldType Type;
        int Size, Precision, Scale;
        bool Required, InKey;
    };
    // AMOUNT, a NUMERIC(15,2), is described as ftBCD with precision 15, scale 2 and size 2. AMOUNT
    // * 2 comes back with precision 18 and no origin. The alias KEY_ID still carries origin
    // ITEM.ID and the key flag.
    const Expect expected[] = {
        {"KEY_ID", "ITEM.ID", ftInteger, 4, 0, 0, true, true},
        {"NAME", "ITEM.NAME", ftWideString, 40, 0, 0, false, false},
        {"CODE", "ITEM.CODE", ftFixedWideChar, 5, 0, 0, false, false},
        {"AMOUNT", "ITEM.AMOUNT", ftBCD, 2, 15, 2, false, false},
        {"DAY_ON", "ITEM.DAY_ON", ftDate, 0, 0, 0, false, false},
        {"STAMP", "ITEM.STAMP", ftTimeStamp, 0, 0, 0, false, false},
        {"NOTE", "ITEM.NOTE", ftWideMemo, 0, 0, 0, false, false},
        {"DATA", "ITEM.DATA", ftBlob, 0, 0, 0, false, false},
        {"QTY", "ITEM.QTY", ftLargeint, 8, 0, 0, false, false},
        {"DOUBLED", "", ftBCD, 2, 18, 2, false, false},
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(expected[i].Name);
        const TDbColumn& c = r.Columns[i];
        EXPECT_EQ(c.Name, expected[i].Name);
        EXPECT_EQ(c.Origin, expected[i].Origin);
        EXPECT_EQ(c.DataType, expected[i].Type);
        EXPECT_EQ(c.Size, expected[i].Size);
        EXPECT_EQ(c.Precision, expected[i].Precision);
        EXPECT_EQ(c.Scale, expected[i].Scale);
        EXPECT_EQ(c.Required, expected[i].Required);
        EXPECT_EQ(c.InKey, expected[i].InKey);
    }

    const QVariantList& full = r.Rows[0];
    EXPECT_EQ(full[0], QVariant(100));
    EXPECT_EQ(full[1], QVariant(QStringLiteral("Ğüşİöç")));
    // CHAR(5) comes back as "ab", with no padding.
    EXPECT_EQ(full[2], QVariant(QStringLiteral("ab")));
    EXPECT_DOUBLE_EQ(full[3].toDouble(), 1234.56);
    EXPECT_EQ(full[4], QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(full[5].toDateTime(), stamp);
    EXPECT_EQ(full[6], QVariant(QStringLiteral("uzun metin ş")));
    EXPECT_EQ(full[7].toByteArray(), bytes);
    EXPECT_EQ(full[8], QVariant(qlonglong(1) << 40));
    // 1234.56 times 2 is 2469.12.
    EXPECT_DOUBLE_EQ(full[9].toDouble(), 2469.12);

    const QVariantList& nulls = r.Rows[1];
    // Every column except ID (0) and DAY_ON (4) was bound null. DAY_ON was given as a day number
    // typed ftDate and comes back as the QDate.
    for (int i : {1, 2, 3, 5, 6, 7, 8, 9})
        EXPECT_FALSE(nulls[i].isValid()) << "column " << i;
    EXPECT_EQ(nulls[4], QVariant(QDate(2023, 12, 31)));
}

TEST_F(FirebirdConnectionTest, GeneratorsBlocksAndReturningRunInAnExplicitTransaction)
{
    Conn.StartTransaction();
    // Two GEN_ID calls in a row give consecutive values; first is the baseline for the RETURNING
    // check below.
    const qlonglong first = Conn.ExecSQLScalar(QStringLiteral("SELECT GEN_ID(GEN_ITEM, 1) FROM RDB$DATABASE")).toLongLong();
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT GEN_ID(GEN_ITEM, 1) FROM RDB$DATABASE")).toLongLong(), first + 1);

    // The header's :BASE is a parameter; the body's :BASE and :I are the block's own variables.
    const TDbResult block = Conn.Execute(QStringLiteral(
        "EXECUTE BLOCK (BASE INTEGER = :BASE) RETURNS (N INTEGER) AS DECLARE VARIABLE I INTEGER = 0; "
        "BEGIN WHILE (:I < 3) DO BEGIN N = :BASE + :I; I = I + 1; SUSPEND; END END"),
        {P("BASE", 10)});
    // With BASE 10, the loop suspends N = 10, 11 and 12, so the third row holds 12.
    ASSERT_EQ(block.Rows.size(), 3);
    EXPECT_EQ(block.Rows[2][0], QVariant(12));

    // ExecSQL counts both inserts made inside the block as rows affected.
    EXPECT_EQ(Conn.ExecSQL(QStringLiteral(
                  "EXECUTE BLOCK AS BEGIN INSERT INTO ITEM (ID, NAME) VALUES (150, 'block'); "
                  "INSERT INTO ITEM (ID, NAME) VALUES (151, 'block'); END")),
              2);

    const QVariant id = Conn.ExecSQLScalar(
        QStringLiteral("INSERT INTO ITEM (ID, NAME) VALUES (GEN_ID(GEN_ITEM, 1) + 1000, :NAME) RETURNING ID"),
        {P("NAME", QStringLiteral("returned"))});
    ASSERT_TRUE(id.isValid());
    // The third GEN_ID call gives first + 2; adding 1000 makes first + 1002.
    EXPECT_EQ(id.toLongLong(), first + 1002);
    // The second connection cannot see the row until Commit.
    EXPECT_EQ(CommittedItems(id.toInt()), 0);
    Conn.Commit();
    EXPECT_EQ(CommittedItems(id.toInt()), 1);
    // The block's row 151, made in the same transaction, is committed with it.
    EXPECT_EQ(CommittedItems(151), 1);
}

TEST_F(FirebirdConnectionTest, CommitRollbackAndRetaining)
{
    Conn.StartTransaction();
    InsertItem(200);
    EXPECT_EQ(CommittedItems(200), 0);
    // Rollback ends the transaction and discards row 200.
    Conn.Rollback();
    EXPECT_FALSE(Conn.InTransaction());
    EXPECT_EQ(OwnItems(200), 0);

    Conn.Transaction()->StartTransaction();
    // Starting another transaction while one is active through Transaction() raises.
    EXPECT_THROW(Conn.StartTransaction(), EDatabaseError);
    InsertItem(201);
    // CommitRetaining makes row 201 visible to others but keeps the transaction active.
    Conn.Transaction()->CommitRetaining();
    EXPECT_TRUE(Conn.Transaction()->Active());
    EXPECT_EQ(CommittedItems(201), 1);

    InsertItem(202);
    // RollbackRetaining discards row 202 and keeps the transaction open.
    Conn.RollbackRetaining();
    EXPECT_TRUE(Conn.InTransaction());
    EXPECT_EQ(OwnItems(202), 0);
    Conn.Commit();
    EXPECT_FALSE(Conn.InTransaction());
    Conn.Commit();  // nothing open: nothing happens

    // Outside a transaction each statement commits at once.
    InsertItem(203);
    EXPECT_FALSE(Conn.InTransaction());
    EXPECT_EQ(CommittedItems(203), 1);

    // Without auto-commit the implicit transaction stays open.
    Conn.TxOptions().AutoCommit = false;
    // With AutoCommit off, the insert opens an implicit transaction that stays open until Commit.
    InsertItem(204);
    EXPECT_TRUE(Conn.InTransaction());
    EXPECT_EQ(CommittedItems(204), 0);
    Conn.Commit();
    EXPECT_EQ(CommittedItems(204), 1);

    // Closing commits what is open.
    Conn.StartTransaction();
    InsertItem(205);
    // Close commits row 205, which the other connection then sees.
    Conn.Close();
    EXPECT_EQ(CommittedItems(205), 1);
}

TEST_F(FirebirdConnectionTest, ServerErrorsCarryTheServersTextAndLeaveTheConnectionUsable)
{
    struct Case {
        const char* Name;
        const char* Sql;
        const char* Text;
        int Code;
    };
    // Each case makes the server fail with its own code. -104 is for bad syntax. -803 is for
    // repeating the NAME Satış in the UNIQUE column (ID 2 itself is free). -530 is for DEPT_ID
    // 999, which no DEPT row has.
    const Case cases[] = {
        {"malformed", "SELEC 1 FROM RDB$DATABASE", "Token unknown", -104},
        {"unique key", "INSERT INTO DEPT (ID, NAME) VALUES (2, 'Satış')",
         "violation of PRIMARY or UNIQUE KEY constraint", -803},
        {"foreign key", "INSERT INTO ITEM (ID, DEPT_ID) VALUES (300, 999)",
         "violation of FOREIGN KEY constraint", -530},
    };
    QStringList seen;
    // OnError is called once for each failure and records the exception's class.
    Conn.OnError = [&](TADConnection*, EDatabaseError& e) { seen.append(e.ClassName()); };
    // All cases run twice: first with auto-commit, then inside an explicit transaction that must
    // survive each error.
    for (bool explicitTx : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (explicitTx ? " in a transaction" : ""));
            if (explicitTx && !Conn.InTransaction())
                Conn.StartTransaction();
            const auto e = Raised<EADDBEngineException>([&] { Conn.ExecSQL(QString::fromUtf8(c.Sql)); });
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Text))) << e.Message().toStdString();
            EXPECT_EQ(e.ErrorCode(), c.Code);
            EXPECT_EQ(e.ClassName(), QStringLiteral("EADDBEngineException"));
            EXPECT_TRUE(Conn.Connected());
            EXPECT_EQ(Conn.InTransaction(), explicitTx);
            // A follow-up query shows the connection still answers after the error.
            EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT 7 FROM RDB$DATABASE")), QVariant(7));
        }
    }
    // Three cases times two passes give six OnError calls.
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(seen.first(), QStringLiteral("EADDBEngineException"));
}

TEST_F(FirebirdConnectionTest, NullParametersStayNullForNotNullColumns)
{
    // A null bound to a NOT NULL column must be refused, and must not find a key of 0.
    InsertItem(0);
    const QVariant null;
    // Zero rows affected, and row 0 still counted below, show that the comparison with null
    // matched nothing.
    EXPECT_EQ(Conn.ExecSQL(QStringLiteral("DELETE FROM ITEM WHERE ID = :ID"),
                           {P(QStringLiteral("ID"), null, ftInteger)}), 0);
    EXPECT_EQ(OwnItems(0), 1);
    const auto e = Raised<EADDBEngineException>([&] {
        Conn.ExecSQL(QStringLiteral("UPDATE DEPT SET NAME = :NAME WHERE ID = :ID"),
                     {P(QStringLiteral("NAME"), null, ftString), P(QStringLiteral("ID"), 1)});
    });
    // The refusal names the NOT NULL column, and DEPT 1 keeps its name.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("NAME"))) << e.Message().toStdString();
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")).toString(),
              QStringLiteral("Satış"));
    // The header of an EXECUTE BLOCK still takes the null as a value.
    Conn.StartTransaction();
    // COALESCE turns the null X into -1, which is the row returned.
    EXPECT_EQ(Conn.Execute(QStringLiteral("EXECUTE BLOCK (X INTEGER = :X) RETURNS (Y INTEGER) AS "
                                          "BEGIN Y = COALESCE(X, -1); SUSPEND; END"),
                           {P(QStringLiteral("X"), null, ftInteger)}).Rows.value(0).value(0),
              QVariant(-1));
    Conn.Commit();
    // Removes row 0 inserted at the start of this test.
    Conn.ExecSQL(QStringLiteral("DELETE FROM ITEM WHERE ID = 0"));
}

TEST_F(FirebirdConnectionTest, LostLinkIsReportedAndTheNextUseReconnects)
{
    Conn.StartTransaction();
    // KillFirebirdAttachment ends Conn's attachment from outside while Conn's transaction is open.
    KillFirebirdAttachment(Conn, DatabasePath());
    const auto e = Raised([&] { Conn.ExecSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE")); });
    EXPECT_EQ(e.Message(), QStringLiteral("connection lost to database"));
    EXPECT_FALSE(Conn.Connected());
    // The lost link also clears the connected flag and the transaction.
    EXPECT_FALSE(Conn.InTransaction());
    // The next statement connects again on its own and runs.
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), QVariant(1));
    EXPECT_TRUE(Conn.Connected());
}

TEST_F(FirebirdConnectionTest, ConnectEventsAndAFailedConnect)
{
    TADConnection c;
    QStringList log;
    c.BeforeConnect = [&](TADConnection*) { log << QStringLiteral("BeforeConnect"); };
    c.AfterConnect = [&](TADConnection*) { log << QStringLiteral("AfterConnect"); };
    c.BeforeDisconnect = [&](TADConnection*) { log << QStringLiteral("BeforeDisconnect"); };
    c.AfterDisconnect = [&](TADConnection*) { log << QStringLiteral("AfterDisconnect"); };
    c.OnError = [&](TADConnection*, EDatabaseError& e) { log << QStringLiteral("OnError"); };

    UseFirebird(c, Folder() + QStringLiteral("/missing.fdb"));
    // Opening a missing file raises an error that names the file and has code -902.
    const auto e = Raised<EADDBEngineException>([&] { c.Open(); });
    EXPECT_TRUE(e.Message().contains(QStringLiteral("missing.fdb"))) << e.Message().toStdString();
    EXPECT_EQ(e.ErrorCode(), -902);
    EXPECT_FALSE(c.Connected());

    UseFirebird(c, DatabasePath());
    c.SetConnected(true);
    c.SetConnected(false);
    // The failed open logged BeforeConnect and OnError, with no AfterConnect. The successful
    // connect and disconnect logged both of their pairs.
    EXPECT_EQ(log, QStringList({"BeforeConnect", "OnError", "BeforeConnect", "AfterConnect",
                                "BeforeDisconnect", "AfterDisconnect"}));

    // With AutoConnect off, a statement on a closed connection raises instead of connecting.
    c.SetAutoConnect(false);
    EXPECT_THROW(c.ExecSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), EDatabaseError);
}

TEST_F(FirebirdConnectionTest, IbxTransactionsAreIndependentAndStatementsReadRows)
{
    TIBDatabase db;
    db.SetDatabaseName(DatabasePath());
    db.Params().Add(QStringLiteral("user_name=SYSDBA"));
    db.Params().Add(QStringLiteral("password=masterkey"));
    db.Params().Add(QStringLiteral("lc_ctype=UTF8"));
    db.Open();
    EXPECT_TRUE(db.EngineVersion().startsWith(QStringLiteral("3.")));

    TIBTransaction writer(&db);
    TIBTransaction reader(&db);
    // Parameters are added to the writer only; the reader keeps its defaults.
    for (const char* p : {"read_committed", "rec_version", "nowait"})
        writer.Params().Add(QString::fromLatin1(p));
    // A TIBSQL created after this takes the writer as its transaction.
    db.SetDefaultTransaction(&writer);

    TIBSQL insert(&db);
    EXPECT_EQ(insert.Transaction(), &writer);
    insert.SQL().Add(QStringLiteral("INSERT INTO DEPT (ID, NAME) VALUES (:ID, :NAME)"));
    insert.SetParam(QStringLiteral("ID"), 500);
    insert.SetParam(QStringLiteral("NAME"), QStringLiteral("İade"));
    // ExecQuery before its transaction has started raises a client error.
    EXPECT_THROW(insert.ExecQuery(), EIBClientError);
    writer.StartTransaction();
    insert.ExecQuery();
    EXPECT_EQ(insert.RowsAffected(), 1);

    TIBSQL select(&db);
    select.SetTransaction(&reader);
    select.SQL().Add(QStringLiteral("SELECT ID, NAME FROM DEPT WHERE ID IN (1, 500) ORDER BY ID"));
    reader.StartTransaction();
    select.ExecQuery();
    // Only DEPT 1 is counted, because the writer's row 500 is not committed.
    EXPECT_EQ(select.RecordCount(), 1);  // the writer has not committed

    writer.CommitRetaining();
    EXPECT_TRUE(writer.InTransaction());
    // The reader is ended and started again before the second query, which then sees both rows.
    reader.Commit();
    reader.StartTransaction();
    select.ExecQuery();
    ASSERT_FALSE(select.Eof());
    // Field names are matched regardless of case.
    EXPECT_EQ(select.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("Satış"));
    select.Next();
    EXPECT_EQ(select.Fields(0).AsInteger(), 500);
    EXPECT_EQ(select.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("İade"));
    select.Next();
    EXPECT_TRUE(select.Eof());
    // Past Eof, the fields read as null.
    EXPECT_TRUE(select.Fields(1).IsNull());
    EXPECT_THROW(select.FieldByName(QStringLiteral("NOPE")), EIBClientError);

    // Running the insert again with ID 500 breaks the key (-803), and the writer stays in its
    // transaction.
    const auto e = Raised<EIBInterBaseError>([&] { insert.ExecQuery(); });
    EXPECT_EQ(e.SQLCode(), -803);
    EXPECT_EQ(e.ClassName(), QStringLiteral("EIBInterBaseError"));
    EXPECT_TRUE(writer.InTransaction());

    // A transaction freed before its statement leaves the statement without one.
    {
        auto gone = std::make_unique<TIBTransaction>(&db);
        TIBSQL orphan(&db);
        orphan.SetTransaction(gone.get());
        // Freeing the transaction clears the statement's pointer to it.
        gone.reset();
        EXPECT_EQ(orphan.Transaction(), nullptr);
        EXPECT_THROW(orphan.ExecQuery(), EIBClientError);
    }

    // Disconnecting commits the open work.
    insert.SetParam(QStringLiteral("ID"), 501);
    insert.SetParam(QStringLiteral("NAME"), QStringLiteral("kapanış"));
    insert.ExecQuery();
    // Closing the database commits row 501 and ends the writer's transaction.
    db.Close();
    EXPECT_FALSE(writer.InTransaction());
    db.Open();
    reader.StartTransaction();
    select.SQL().Clear();
    select.SQL().Add(QStringLiteral("SELECT COUNT(*) FROM DEPT WHERE ID = 501"));
    select.ExecQuery();
    EXPECT_EQ(select.Fields(0).AsInt64(), 1);
    reader.Rollback();
    // After Rollback, no transaction is open, so Commit raises.
    EXPECT_THROW(reader.Commit(), EIBClientError);
}

}  // namespace
}  // namespace vt::db::test
