// The connection on SQLite, the MSSQL connection string, and the reading of parameter marks.
#include "platform/db/connection.h"
#include "platform/db/qtsql/qtsqlvalues_p.h"
#include "platform/db/sqltext.h"
#include "platform/db/transaction.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/currencyvariant.h"
#include "tests/support/tempdir.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <filesystem>
#include <limits>

namespace vt::db::test {
namespace {

class SqliteConnectionTest : public vt::test::TempDirTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because Path() names files in the temporary directory it
        // provides.
        TempDirTest::SetUp();
        UseSqlite(Conn, Path(QStringLiteral("local.db")));
        Conn.Open();
        // DEPT.NAME is UNIQUE and ITEM.DEPT_ID references DEPT, so the seeded row 'Satış' with ID
        // 1 is what the uniqueness and foreign key cases collide with or point at.
        Conn.ExecSQL(QStringLiteral("CREATE TABLE DEPT (ID INTEGER PRIMARY KEY, NAME VARCHAR(40) NOT NULL UNIQUE)"));
        Conn.ExecSQL(QStringLiteral(
            "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, DEPT_ID INTEGER REFERENCES DEPT(ID), "
            "NAME VARCHAR(30), AMOUNT NUMERIC(15,2), DAY_ON DATE, STAMP DATETIME, ACTIVE BOOLEAN, "
            "DATA BLOB, NOTE TEXT)"));
        Conn.ExecSQL(QStringLiteral("INSERT INTO DEPT (ID, NAME) VALUES (1, 'Satış')"));
    }

    TADConnection Conn;
};

TEST_F(SqliteConnectionTest, ValuesAndColumnDescriptionsFollowTheDeclaredTypes)
{
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
    const QString insert = QStringLiteral(
        "INSERT INTO ITEM (ID, DEPT_ID, NAME, AMOUNT, DAY_ON, STAMP, ACTIVE, DATA, NOTE) "
        "VALUES (:ID, :DEPT, :NAME, :AMOUNT, :DAY, :STAMP, :ACTIVE, :DATA, :NOTE)");
    // ExecSQL returns the number of rows affected, which is 1 for a single-row INSERT.
    EXPECT_EQ(Conn.ExecSQL(insert, {P("ID", 1), P("DEPT", 1), P("NAME", QStringLiteral("Çağrı")),
                                    P("AMOUNT", 10.25), P("DAY", QDate(2024, 5, 6)), P("STAMP", stamp),
                                    P("ACTIVE", true), P("DATA", QByteArray("\x00\x7f", 2)),
                                    P("NOTE", QStringLiteral("not"))}),
              1);
    // Only ID is given; every other column is stored as NULL, which the reads below expect to come
    // back as invalid QVariants.
    EXPECT_EQ(Conn.ExecSQL(insert, {P("ID", 2), P("DEPT", QVariant()), P("NAME", QVariant()),
                                    P("AMOUNT", QVariant()), P("DAY", QVariant()), P("STAMP", QVariant()),
                                    P("ACTIVE", QVariant()), P("DATA", QVariant()), P("NOTE", QVariant())}),
              1);

    const TDbResult r = Conn.Execute(QStringLiteral(
        "SELECT ID AS K, NAME, AMOUNT, DAY_ON, STAMP, ACTIVE, DATA, NOTE, ID + 1 AS NEXT_ID "
        "FROM ITEM ORDER BY ID"), {});
    ASSERT_EQ(r.Rows.size(), 2);
    struct Expect {
        const char* Name;
        const char* Origin;
        TFieldType Type;
        int Size;
        bool Required, InKey;
    };
    const Expect expected[] = {
        {"K", "ITEM.ID", ftInteger, 0, true, true},
        {"NAME", "ITEM.NAME", ftWideString, 30, false, false},
        {"AMOUNT", "ITEM.AMOUNT", ftBCD, 2, false, false},
        {"DAY_ON", "ITEM.DAY_ON", ftDate, 0, false, false},
        {"STAMP", "ITEM.STAMP", ftDateTime, 0, false, false},
        {"ACTIVE", "ITEM.ACTIVE", ftBoolean, 0, false, false},
        {"DATA", "ITEM.DATA", ftBlob, 0, false, false},
        {"NOTE", "ITEM.NOTE", ftWideMemo, 0, false, false},
        {"NEXT_ID", "", ftInteger, 0, false, false},
    };
    ASSERT_EQ(r.Columns.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(r.Columns[i].Name, expected[i].Name);
        EXPECT_EQ(r.Columns[i].Origin, expected[i].Origin);
        EXPECT_EQ(r.Columns[i].DataType, expected[i].Type);
        EXPECT_EQ(r.Columns[i].Size, expected[i].Size);
        EXPECT_EQ(r.Columns[i].Required, expected[i].Required);
        EXPECT_EQ(r.Columns[i].InKey, expected[i].InKey);
    }
    const QVariantList& row = r.Rows[0];
    EXPECT_EQ(row[0], QVariant(1));
    EXPECT_EQ(row[1], QVariant(QStringLiteral("Çağrı")));
    // The NUMERIC value reads back as a double, not as text or a decimal type.
    EXPECT_EQ(row[2], QVariant(10.25));
    EXPECT_EQ(row[3], QVariant(QDate(2024, 5, 6)));
    EXPECT_EQ(row[4].toDateTime(), stamp);
    EXPECT_EQ(row[5], QVariant(true));
    EXPECT_EQ(row[6].toByteArray(), QByteArray("\x00\x7f", 2));
    EXPECT_EQ(row[8], QVariant(2));
    // Columns 1 to 7 of row 2 are the NULL columns; column 0 is ID and column 8 is ID + 1, so both
    // are skipped.
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(r.Rows[1][i].isValid()) << "column " << i;
}

TEST_F(SqliteConnectionTest, ConstraintViolationsAndTransactions)
{
    const auto unique = Raised<EADDBEngineException>(
        [&] { Conn.ExecSQL(QStringLiteral("INSERT INTO DEPT (ID, NAME) VALUES (2, 'Satış')")); });
    EXPECT_TRUE(unique.Message().contains(QStringLiteral("UNIQUE constraint failed: DEPT.NAME")))
        << unique.Message().toStdString();
    EXPECT_EQ(unique.ErrorCode(), 2067);  // SQLITE_CONSTRAINT_UNIQUE
    // SQLite checks foreign keys only when they are enabled on the connection, so this failure
    // expects the connection to have enabled them.
    const auto foreign = Raised<EADDBEngineException>(
        [&] { Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID, DEPT_ID) VALUES (5, 99)")); });
    EXPECT_TRUE(foreign.Message().contains(QStringLiteral("FOREIGN KEY constraint failed")));

    Conn.StartTransaction();
    Conn.ExecSQL(QStringLiteral("INSERT INTO DEPT (ID, NAME) VALUES (3, 'Depo')"));
    // RollbackRetaining undoes DEPT 3 but leaves a transaction open, so the count stays at 1 and
    // the UPDATE below still belongs to a transaction.
    Conn.RollbackRetaining();
    EXPECT_TRUE(Conn.InTransaction());
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DEPT")), QVariant(1));
    Conn.ExecSQL(QStringLiteral("UPDATE DEPT SET NAME = 'Satış 2' WHERE ID = 1"));
    Conn.Transaction()->Commit();

    TADConnection other;
    UseSqlite(other, Path(QStringLiteral("local.db")));
    // A second connection sees the renamed row, so Commit through Transaction() reached the file.
    EXPECT_EQ(other.ExecSQLScalar(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 1")),
              QVariant(QStringLiteral("Satış 2")));
    EXPECT_TRUE(Conn.ServerVersion().startsWith(QStringLiteral("3.")));
}

TEST_F(SqliteConnectionTest, RetainingKeepsLaterWorkInATransactionAndFailedCommitsEndIt)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE ORDERS (ID INTEGER PRIMARY KEY, "
                                "DEPT_ID INTEGER REFERENCES DEPT(ID) DEFERRABLE INITIALLY DEFERRED)"));
    TADConnection other;
    UseSqlite(other, Path(QStringLiteral("local.db")));
    // count reads through the other connection, so it sees only what has been committed.
    const auto count = [&] { return other.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")).toInt(); };

    // What a retaining commit ends is saved; what follows it is still a transaction's to undo.
    Conn.StartTransaction();
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (1, 1)"));
    Conn.CommitRetaining();
    EXPECT_TRUE(Conn.InTransaction());
    EXPECT_EQ(count(), 1);
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (2, 1)"));
    Conn.CommitRetaining();
    // A second retaining commit with nothing pending is accepted and changes nothing.
    Conn.CommitRetaining();
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (3, 1)"));
    // Rollback undoes only row 3, written after the last retaining commit, and ends the
    // transaction: the count stays at 2.
    Conn.Rollback();
    EXPECT_FALSE(Conn.InTransaction());
    EXPECT_EQ(count(), 2);
    Conn.StartTransaction();
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (4, 1)"));
    Conn.RollbackRetaining();
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (5, 1)"));
    Conn.RollbackRetaining();
    EXPECT_TRUE(Conn.InTransaction());
    Conn.Commit();
    // Rows 4 and 5 were each undone by their RollbackRetaining, so the final Commit adds nothing.
    EXPECT_EQ(count(), 2);

    // A commit the engine refuses (a deferred check) raises its message, and leaves neither the
    // work nor a transaction behind; the connection goes on as before.
    for (const bool retaining : {false, true}) {
        SCOPED_TRACE(retaining ? "retaining" : "plain");
        Conn.StartTransaction();
        Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (10, 99)"));
        const auto e = Raised<EADDBEngineException>([&] {
            if (retaining)
                Conn.CommitRetaining();
            else
                Conn.Commit();
        });
        EXPECT_EQ(e.Message(), QStringLiteral("[SQLite] FOREIGN KEY constraint failed"));
        // The deferred failure carries code 0 and a "[SQLite]" prefix, unlike the immediate UNIQUE
        // failure above, which carried 2067.
        EXPECT_EQ(e.ErrorCode(), 0);
        EXPECT_FALSE(Conn.InTransaction());
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ORDERS")), QVariant(2));
    }
    Conn.StartTransaction();
    // Reusing ID 10 succeeds only because the refused commits left no row 10 behind.
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (10, 1)"));
    Conn.Commit();
    EXPECT_EQ(count(), 3);

    // Closing with a transaction open commits it.
    Conn.StartTransaction();
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (11, 1)"));
    Conn.CommitRetaining();
    Conn.ExecSQL(QStringLiteral("INSERT INTO ORDERS (ID, DEPT_ID) VALUES (12, 1)"));
    Conn.Close();
    // Rows 11 and 12 both count: 11 through the retaining commit and 12 through the commit that
    // Close performs.
    EXPECT_EQ(count(), 5);
}

// Runs a statement of its own on the connection for each row it is handed.
class TNestingSink final : public IDbRowSink {
public:
    explicit TNestingSink(TADConnection& c) : FConn(c) {}
    // Returning true accepts the columns and lets the rows follow.
    bool Columns(const QList<TDbColumn>&) override { return true; }
    // values[0] is the outer row's ID; the scalar query runs on the same connection while the
    // outer statement is still being read.
    bool Row(const QVariant* values, int) override
    {
        Names.append(FConn.ExecSQLScalar(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = :ID"),
                                         {P("ID", values[0])}).toString());
        // Returning false stops the outer read after this row.
        return AllRows;
    }
    QStringList Names;
    // False: the first row is the last one taken.
    bool AllRows = true;

private:
    TADConnection& FConn;
};

TEST_F(SqliteConnectionTest, StatementsLeaveNothingBehindThatBlocksTheNext)
{
    Conn.ExecSQL(QStringLiteral("INSERT INTO DEPT (ID, NAME) VALUES (2, 'Depo')"));
    // A statement run while another one's rows are being read gets its own.
    TNestingSink sink(Conn);
    const TDbResult outer = Conn.Execute(QStringLiteral("SELECT ID FROM DEPT ORDER BY ID"), {}, &sink);
    EXPECT_EQ(sink.Names, QStringList({QStringLiteral("Satış"), QStringLiteral("Depo")}));
    EXPECT_EQ(outer.Columns.size(), 1);

    // After reads, a failed statement and one left before its last row, a writer on another
    // connection and a dropped table (which SQLite refuses while a statement is running) go
    // through.
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DEPT")), QVariant(2));
    EXPECT_THROW(Conn.ExecSQL(QStringLiteral("SELECT NOWHERE FROM DEPT")), EADDBEngineException);
    TNestingSink first(Conn);
    first.AllRows = false;
    Conn.Execute(QStringLiteral("SELECT ID FROM DEPT ORDER BY ID"), {}, &first);
    EXPECT_EQ(first.Names, QStringList({QStringLiteral("Satış")}));
    TADConnection other;
    UseSqlite(other, Path(QStringLiteral("local.db")));
    // With a read left open, SQLite would keep its lock and this writer could not commit;
    // succeeding shows that the stopped statement was finished.
    other.ExecSQL(QStringLiteral("INSERT INTO DEPT (ID, NAME) VALUES (3, 'Kasa')"));
    Conn.ExecSQL(QStringLiteral("DROP TABLE ITEM"));
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT NAME FROM DEPT WHERE ID = 3")), QVariant(QStringLiteral("Kasa")));
    // The table is gone, so selecting from it now fails.
    EXPECT_THROW(Conn.ExecSQL(QStringLiteral("SELECT * FROM ITEM")), EADDBEngineException);
    Conn.Close();
    // Reopening shows that the other connection's row 3 was committed to the file.
    Conn.Open();
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM DEPT")), QVariant(3));
}

// A plain Qt connection to an SQLite file, removed when it goes: what the program's connection is
// held to when something closes or reopens its Qt connection under it.
class TQtSqlite {
public:
    TQtSqlite(const QString& name, const QString& path, const QString& options = QString()) : FName(name)
    {
        // Each instance registers a Qt connection under its own name; two instances alive at once
        // need different names.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        // EXPECT rather than ASSERT, since a constructor cannot return early from the test.
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~TQtSqlite()
    {
        // The connection is closed before removeDatabase, and no QSqlDatabase copy made here
        // outlives this scope.
        Db().close();
        QSqlDatabase::removeDatabase(FName);
    }
    TQtSqlite(const TQtSqlite&) = delete;
    TQtSqlite& operator=(const TQtSqlite&) = delete;

    // Passing false means a closed connection is handed back closed, not reopened.
    QSqlDatabase Db() const { return QSqlDatabase::database(FName, false); }
    // Runs sql; the engine's message when it fails, else empty.
    QString Exec(const QString& sql) const
    {
        QSqlQuery q(Db());
        // databaseText gives only the engine's own message, without Qt's driver text.
        return q.exec(sql) ? QString() : q.lastError().databaseText();
    }

private:
    QString FName;
};

// The rows of table T in the file at path, as a connection of its own reads them.
int RowsOfT(const QString& path)
{
    TQtSqlite reader(QStringLiteral("rows-reader"), path);
    // q is declared after reader, so it is destroyed first and reader's removal finds no query
    // still using the connection.
    QSqlQuery q(reader.Db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM T")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// How many descriptors this process holds open on the database file at path or its journal.
int OpenDescriptors(const QString& path)
{
    // canonicalFilePath resolves symbolic links, as the targets under /proc do; it is empty when
    // the file does not exist.
    const std::string file = QFileInfo(path).canonicalFilePath().toStdString();
    int n = 0;
    std::error_code ec;
    // The entries of /proc/self/fd are symbolic links to the open files; if the directory cannot
    // be read, ec is set and the loop finds nothing, giving 0.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        // rfind(..., 0) == 0 is a prefix test: it matches the file itself and names such as the
        // file followed by "-journal", "-wal" or "-shm".
        if (!ec && (target == file || target.rfind(file + '-', 0) == 0))
            ++n;
    }
    return n;
}

// The connection's Qt connection, as anything holding its name reaches it.
QSqlDatabase QtConnectionOf(const TADConnection& c)
{
    // With false, this hands back the connection's current handle without opening it, so a test
    // can close and reopen it as Qt would.
    return QSqlDatabase::database(c.QtConnectionName(), false);
}

// Runs f and returns the message of the EADDBEngineException it raised, else empty.
template <typename F>
QString EngineMessage(F&& f)
{
    try {
        // Exceptions of any other type are not caught and pass to the caller.
        f();
    } catch (const EADDBEngineException& e) {
        return e.Message();
    }
    return QString();
}

TEST_F(SqliteConnectionTest, TransactionsRunOnTheHandleQtReopened)
{
    // Qt closes and opens the connection again; then a transaction writes a row and ends. A plain
    // Qt connection given the same steps says what the file holds afterwards.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        const QString name = commit ? QStringLiteral("commit") : QStringLiteral("rollback");
        const QString barePath = Path(name + QStringLiteral("-bare.db"));
        {
            TQtSqlite bare(QStringLiteral("bare"), barePath);
            bare.Exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
            QSqlDatabase db = bare.Db();
            db.close();
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(db.transaction());
            EXPECT_EQ(bare.Exec(QStringLiteral("INSERT INTO T (ID) VALUES (1)")), QString());
            EXPECT_TRUE(commit ? db.commit() : db.rollback());
        }
        const int bareRows = RowsOfT(barePath);
        EXPECT_EQ(bareRows, commit ? 1 : 0);

        const QString path = Path(name + QStringLiteral(".db"));
        TADConnection c;
        UseSqlite(c, path);
        c.Open();
        c.ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
        QSqlDatabase db = QtConnectionOf(c);
        // The program's connection is closed and reopened under it by Qt, as the plain connection
        // was, before its transaction starts.
        db.close();
        ASSERT_TRUE(db.open());
        c.StartTransaction();
        c.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        if (commit)
            c.Commit();
        else
            c.Rollback();
        EXPECT_FALSE(c.InTransaction());
        // Commit must leave the row and Rollback must not, just as on the plain connection.
        EXPECT_EQ(RowsOfT(path), bareRows);
        // Releases this test's copy of the handle before Close, so nothing here still refers to
        // the Qt connection.
        db = QSqlDatabase();
        c.Close();
        // Compared with the plain case, which has been closed and removed, the connection must
        // leave no more descriptors open on the file or its journal.
        EXPECT_EQ(OpenDescriptors(path), OpenDescriptors(barePath));
    }
}

TEST_F(SqliteConnectionTest, QtClosingTheConnectionInATransactionLeavesNoLockNorFile)
{
    // Inside a transaction that has written a row, Qt closes the connection. Then another
    // connection writes, the connection itself connects again and writes, and closes. A plain Qt
    // connection given the same steps says what each meets and what is left open.
    struct TOutcome {
        QString OtherWrite;  // the message another connection's write met, else empty
        QString OwnWrite;    // the same for the connection's own write after it connected again
        int Rows = -1;
        int Descriptors = -1;  // left open on the file after the close
    };
    // A zero busy timeout makes the other write fail at once if a lock were still held, instead of
    // waiting.
    const QString otherOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=0");

    const QString barePath = Path(QStringLiteral("bare.db"));
    TOutcome bare;
    {
        TQtSqlite plain(QStringLiteral("bare"), barePath);
        plain.Exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
        QSqlDatabase db = plain.Db();
        ASSERT_TRUE(db.transaction());
        EXPECT_EQ(plain.Exec(QStringLiteral("INSERT INTO T (ID) VALUES (1)")), QString());
        db.close();
        // The temporary TQtSqlite is destroyed at the end of this statement, closing the other
        // connection straight after its write.
        bare.OtherWrite = TQtSqlite(QStringLiteral("bare-other"), barePath, otherOptions)
                              .Exec(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        ASSERT_TRUE(db.open());
        bare.OwnWrite = plain.Exec(QStringLiteral("INSERT INTO T (ID) VALUES (3)"));
        db.close();
        bare.Descriptors = OpenDescriptors(barePath);
    }
    bare.Rows = RowsOfT(barePath);
    EXPECT_EQ(bare.OtherWrite, QString());
    EXPECT_EQ(bare.OwnWrite, QString());
    // Row 1 was lost when the plain connection closed inside its transaction, so only rows 2 and 3
    // remain.
    EXPECT_EQ(bare.Rows, 2);
    EXPECT_EQ(bare.Descriptors, 0);

    const QString path = Path(QStringLiteral("own.db"));
    TOutcome own;
    {
        TADConnection c;
        UseSqlite(c, path);
        c.Open();
        c.ExecSQL(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
        c.StartTransaction();
        c.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        // Qt closes the handle under the open transaction; c itself is not told.
        QtConnectionOf(c).close();
        own.OtherWrite = TQtSqlite(QStringLiteral("own-other"), path, otherOptions)
                             .Exec(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        c.Close();
        c.Open();
        // Catching the engine error records its message instead of ending the test, so it can be
        // compared with the plain case.
        own.OwnWrite = EngineMessage([&] { c.ExecSQL(QStringLiteral("INSERT INTO T (ID) VALUES (3)")); });
        c.Close();
        own.Descriptors = OpenDescriptors(path);
    }
    own.Rows = RowsOfT(path);
    EXPECT_EQ(own.OtherWrite, bare.OtherWrite);
    EXPECT_EQ(own.OwnWrite, bare.OwnWrite);
    EXPECT_EQ(own.Rows, bare.Rows);
    EXPECT_EQ(own.Descriptors, bare.Descriptors);
}

TEST(ConnectionSetup, UnknownDriverIsRefused)
{
    TADConnection c;
    c.SetDriverName(QStringLiteral("Oracle"));
    const auto e = Raised([&] { c.Open(); });
    // The error names the unknown driver, and the connection stays disconnected.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Oracle")));
    EXPECT_FALSE(c.Connected());
}

TEST(ConnectionSetup, MSSQLWithoutAServerFailsWithTheDriversMessage)
{
    TADConnection c;
    // LoginTimeout=2 bounds the wait; nothing is expected to answer on port 1 of the local host.
    c.Params().Assign(QStringList({"DriverID=MSSQL", "Server=127.0.0.1", "Port=1", "Database=X",
                                   "User_Name=sa", "Password=x", "LoginTimeout=2"}));
    const auto e = Raised<EADDBEngineException>([&] { c.Open(); });
    EXPECT_FALSE(e.Message().isEmpty());
    EXPECT_FALSE(c.Connected());
}

// Expected strings show the rules: the default driver is ODBC Driver 18 for SQL Server unless
// ODBCDriver names one; Port follows Server after a comma; OSAuthent=Yes gives
// Trusted_Connection=yes and drops User_Name; Encrypt comes before MARS_Connection whatever the
// parameter order; ODBCAdvanced is appended as written.
TEST(ConnectionSetup, MSSQLConnectionStringBracesWhatCouldAddKeys)
{
    struct Case {
        const char* Name;
        QStringList Params;
        const char* Expected;
    };
    const Case cases[] = {
        {"plain", {"Server=srv01", "Database=MUHASEBE", "User_Name=sa", "Password=Gizli1"},
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv01;DATABASE=MUHASEBE;UID=sa;PWD=Gizli1;"},
        {"port and options",
         {"Server=10.0.0.5", "Port=1433", "Database=DB", "OSAuthent=Yes", "User_Name=ignored",
          "ApplicationName=Tamrix", "MARS=yes", "Encrypt=no", "ODBCDriver=FreeTDS",
          "ODBCAdvanced=TDS_Version=7.4"},
         "DRIVER={FreeTDS};SERVER=10.0.0.5,1433;DATABASE=DB;Trusted_Connection=yes;APP=Tamrix;"
         "Encrypt=no;MARS_Connection=yes;TDS_Version=7.4;"},
        {"special characters",
         {"Server=srv", "Database=D", "User_Name= sa", "Password=a;UID=x}{"},
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv;DATABASE=D;UID={ sa};PWD={a;UID=x}}{};"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TStringList params;
        params.Assign(c.Params);
        EXPECT_EQ(MSSQLConnectionString(params), QString::fromUtf8(c.Expected));
    }
}

TEST(SqlText, ParameterMarksOutsideLiteralsCommentsAndBlockBodies)
{
    struct Case {
        const char* Name;
        const char* Sql;
        QStringList Names;
    };
    const Case cases[] = {
        {"simple", "SELECT * FROM T WHERE A = :A AND B = :b_2", {"A", "b_2"}},
        {"repeated", "UPDATE T SET X = :V WHERE Y = :V OR Z = :v", {"V"}},
        {"literals and identifiers", "SELECT ':NO', \"x:NO\", '12:30' FROM T WHERE A = :YES", {"YES"}},
        {"comments", "SELECT 1 -- :NO\nFROM T /* :NO */ WHERE A=:YES", {"YES"}},
        {"block body", "EXECUTE BLOCK (P INTEGER = :P) RETURNS (R INTEGER) AS DECLARE X INTEGER; "
                       "BEGIN X = :P; R = :X; SUSPEND; END", {"P"}},
        {"casts and time", "SELECT A::INT, B FROM T WHERE C = :C", {"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(BindParamNames(QString::fromUtf8(c.Sql)), c.Names);
    }
    // The keyword is found past block and line comments and an opening parenthesis, and is
    // returned in upper case.
    EXPECT_EQ(SqlLeadingKeyword(QStringLiteral(" /* x */ -- y\n ( select 1)")), QStringLiteral("SELECT"));
}

TEST(SqlText, PositionalFormBindsEachMarkAndRefusesMissingOrExtraValues)
{
    const TPositionalSql p = ToPositionalSql(
        QStringLiteral("SELECT ':A' /* it's */ FROM T WHERE A = :A AND B = :B OR A2 = :a"),
        {P("B", 2), P("A", 1)});
    // Marks become '?' in text order, and each value is found by name case-insensitively, so :a
    // also takes A's 1 and the values are 1, 2, 1; a mark inside a literal stays as it is.
    EXPECT_EQ(p.Sql, QStringLiteral("SELECT ':A' /* it s */ FROM T WHERE A = ? AND B = ? OR A2 = ?"));
    EXPECT_EQ(p.Values, QVariantList({1, 2, 1}));

    // Both a missing value and a '?' with no value left raise an error.
    EXPECT_THROW(ToPositionalSql(QStringLiteral("SELECT :A, :B FROM T"), {P("A", 1)}), EDatabaseError);
    EXPECT_THROW(ToPositionalSql(QStringLiteral("SELECT ? , ? FROM T"), {P(QString(), 1)}), EDatabaseError);
    // A value no "?" takes is refused, not dropped unseen.
    EXPECT_THROW(ToPositionalSql(QStringLiteral("SELECT ? FROM T"), {P(QString(), 1), P(QString(), 2)}), EDatabaseError);

    // A NULL keeps the type of its parameter; a date given as a TDateTime number becomes a date.
    const QVariant null = BindValue(P("X", QVariant(), ftInteger));
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.metaType(), QMetaType::fromType<int>());
    // A TDateTime number counts days from 1899-12-30, so 45000.0 is 2023-03-15.
    EXPECT_EQ(BindValue(P("D", 45000.0, ftDate)), QVariant(QDate(2023, 3, 15)));
}

// A Currency goes to an ODBC server as the double of the amount, which the server converts to
// its place's type as it converted the double it replaced; as exact text only where the double's
// digits are not the amount's.
TEST(OdbcValues, ACurrencyGoesAsTheDoubleThatCarriesIt)
{
    struct Case {
        qint64 Scaled;
        bool Double;
    };
    const Case cases[] = {
        {1200100, true}, {-15000, true}, {1, true}, {250000, true}, {999999999999999, true},
        {9999999999999999, false}, {123456789012345678, false}, {std::numeric_limits<qint64>::max(), false},
    };
    for (const Case& c : cases) {
        const Currency amount = Currency::FromScaled(c.Scaled);
        SCOPED_TRACE(CurrencyToDecimalText(amount).toStdString());
        const QVariant v = OdbcCurrencyValue(amount);
        if (c.Double) {
            ASSERT_EQ(v.typeId(), QMetaType::Double);
            EXPECT_EQ(v.toDouble(), amount.ToDouble());
        } else {
            ASSERT_EQ(v.typeId(), QMetaType::QString);
            EXPECT_EQ(v.toString(), CurrencyToDecimalText(amount));
        }
    }
}

}  // namespace
}  // namespace vt::db::test
