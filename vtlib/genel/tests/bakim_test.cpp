// The maintenance and connection families: index switching and statistics on embedded Firebird
// and as sent to SQL Server, the server-side cipher with its text kept out of the debug files,
// the audit user of the session, connection copies (also from worker threads) and created
// queries.
#include "vtlib/genel/tests/sqlfixture.h"

#include "vtlib/core/base/threadstringlist.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/ibx.h"
#include "platform/db/transaction.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"

#include "tests/support/fbclientpeer.h"

#include <gtest/gtest.h>

#include <thread>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Tests run against the fixture's embedded Firebird database; Indexes reads the index state
// through a connection of its own.
class BakimTest : public test::GenelSqlTest {
protected:
    // Index name and whether it is active, of the database's own indexes, in name order.
    static QStringList Indexes()
    {
        db::TADConnection c;
        UseFirebird(c);
        const db::TDbResult r = c.Execute(
            u"SELECT TRIM(RDB$INDEX_NAME), COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
            u"WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"_s,
            {});
        QStringList list;
        // Each entry is the trimmed name cut to 10 characters plus " on" or " off"; "IX_HAREKET"
        // and "IX_STOK_AD" are exactly 10 characters long.
        for (const QVariantList& row : r.Rows)
            list.append(row[0].toString().left(10) + (row[1].toInt() ? u" off"_s : u" on"_s));
        return list;
    }
};

TEST_F(BakimTest, OrdinaryIndexesSwitchOffAndOnAndKeysStay)
{
    const QStringList allOn = Indexes();
    // Every index has to be active before the switch, or the comparisons below would mean nothing.
    ASSERT_EQ(allOn.filter(u" off"_s).size(), 0);
    TVtAdConnection conn;
    UseFirebird(conn);
    Genel->DBIndexSetEnabled(&conn, false);
    // The two ordinary indexes; the keys, the unique columns and the foreign key (which the
    // server will not switch off) stay.
    const QStringList off = Indexes();
    // Only the two ordinary indexes go off, and the list size stays the same, so no index is
    // dropped.
    EXPECT_EQ(off.filter(u" off"_s), QStringList({u"IX_HAREKET off"_s, u"IX_STOK_AD off"_s}));
    EXPECT_EQ(off.size(), allOn.size());
    Genel->DBIndexSetEnabled(&conn, true);
    EXPECT_EQ(Indexes(), allOn);

    // Through an IBX statement the same; a connection that is no TVtAdConnection is left alone.
    db::TIBDatabase database;
    // The IBX database points at the same file with the same user as the Firebird connection.
    database.SetDatabaseName(conn.Params().Values(u"Database"_s));
    database.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
    db::TIBTransaction transaction(&database);
    db::TIBSQL statement(&database);
    statement.SetTransaction(&transaction);
    // The change made through the IBX statement shows only after its transaction is committed.
    Genel->DBIndexSetEnabled(&statement, false);
    transaction.Commit();
    EXPECT_EQ(Indexes(), off);
    // A plain TADConnection is not a TVtAdConnection, so the call leaves the indexes as they are,
    // still off.
    db::TADConnection plain;
    UseFirebird(plain);
    Genel->DBIndexSetEnabled(&plain, true);
    EXPECT_EQ(Indexes(), off);
    // This restores the indexes for the statistics checks and for the tests that follow.
    Genel->DBIndexSetEnabled(&conn, true);

    // Rebuilding the statistics succeeds on the real file and returns false for a database file
    // that does not exist.
    EXPECT_TRUE(Genel->ReBuildIndexInFB(&conn));
    db::TADConnection nowhere;
    UseFirebird(nowhere);
    nowhere.Params().SetValues(u"Database"_s, Path(u"yok.fdb"_s));
    EXPECT_FALSE(Genel->ReBuildIndexInFB(&nowhere));
}

TEST_F(BakimTest, TheCipherTextTravelsAsAParameterAndStaysOutOfTheDebugFile)
{
    // An empty sqldebug.txt is written before the call; the test then reads the statement log
    // sqlquery.txt from the program folder.
    WriteFile(u"VELTROSA/Tamrix9/sqldebug.txt"_s, {});
    TVtAdConnection conn;
    UseFirebird(conn);
    // The test database's ENDECRYPT reverses the text and appends '#' and the index, so
    // "gizli'parola" with 3 gives "alorap'ilzig#3".
    EXPECT_EQ(Genel->EnDeCryptDB(&conn, u"gizli'parola"_s, 3), u"alorap'ilzig#3"_s);
    const QString debug = QString::fromUtf8(ReadFile(Program() + u"sqlquery.txt"_s));
    // The log shows '***' where the text was, and the plain text appears nowhere in it.
    EXPECT_TRUE(debug.contains(u"SELECT ENDECRYPT('***',3) FROM RDB$DATABASE"_s)) << debug.toStdString();
    EXPECT_FALSE(debug.contains(u"gizli"_s));
    // A failing call gives the text back.
    conn.ExecSQL(u"DROP FUNCTION ENDECRYPT"_s);
    EXPECT_EQ(Genel->EnDeCryptDB(&conn, u"düz"_s, 1), u"düz"_s);
    conn.ExecSQL(u"CREATE FUNCTION ENDECRYPT (VAL VARCHAR(200), IDX INTEGER) RETURNS VARCHAR(220) AS "
                 u"BEGIN RETURN REVERSE(VAL) || '#' || IDX; END"_s);
}

TEST_F(BakimTest, TheSessionKnowsTheLoggedInUser)
{
    TVtAdConnection conn;
    UseFirebird(conn);
    // The apostrophe in the name checks that the name is quoted correctly on its way into the
    // session context.
    Genel->LoginUserName = u"O'Brien"_s;
    Genel->CreateAuditConstsOnDB(&conn);
    EXPECT_EQ(conn.ExecSQLScalar(u"SELECT RDB$GET_CONTEXT('USER_SESSION', 'USER_NAME') FROM RDB$DATABASE"_s).toString(),
              u"O'Brien"_s);
}

// The audit triggers of a database write the session's user into a column of the database's own
// set; the name is that user's whatever set the connection runs in, as the Windows program's
// client stores it (the peer, attached in WIN1254).
TEST_F(BakimTest, TheAuditTriggersWriteTheUsersNameInTheDatabasesSet)
{
    const QString path = Path(u"denetim.fdb"_s);
    // The database is created in WIN1254, and the peer attaches in WIN1254 to store the name the
    // way the Windows program's client does.
    ASSERT_EQ(test::CreateFirebirdDatabase(path, u"WIN1254"_s), QString());
    test::FbClientPeer peer(path, "WIN1254");
    ASSERT_TRUE(peer.Error().isEmpty()) << peer.Error().toStdString();
    for (const char* sql :
         {"CREATE TABLE FIS (ID INTEGER NOT NULL PRIMARY KEY, KULLANICI VARCHAR(32))",
          "CREATE TRIGGER FIS_BI FOR FIS BEFORE INSERT AS BEGIN "
          "NEW.KULLANICI = RDB$GET_CONTEXT('USER_SESSION', 'USER_NAME'); END"})
        ASSERT_EQ(peer.Exec(sql), QByteArray()) << sql;
    const QString name = u"Şükrü Çağ"_s;
    // The statement goes to the peer as ToAnsi bytes, and the stored column is compared with
    // ToAnsi of the name; these bytes are the reference for the loop below.
    ASSERT_EQ(peer.Exec(ToAnsi(u"EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_SESSION', 'USER_NAME', '%1'); "
                               u"INSERT INTO FIS (ID) VALUES (100); END"_s.arg(name))),
              QByteArray());
    // Casting to a binary blob reads the stored bytes without any character set conversion.
    const QByteArray programs = peer.Bytes("SELECT CAST(KULLANICI AS BLOB SUB_TYPE BINARY) FROM FIS WHERE ID = 100");
    ASSERT_EQ(programs.toHex(), ToAnsi(name).toHex());

    Genel->LoginUserName = name;
    int id = 0;
    // The connection runs in UTF8, with no character set, and in WIN1254; ids 1, 2 and 3 are
    // inserted, and each row must hold the same bytes as row 100.
    for (const QString& charSet : {u"UTF8"_s, QString(), u"WIN1254"_s}) {
        SCOPED_TRACE(charSet.toStdString());
        TVtAdConnection conn;
        UseFirebird(conn);
        conn.Params().SetValues(u"Database"_s, path);
        conn.Params().SetValues(u"CharacterSet"_s, charSet);
        Genel->CreateAuditConstsOnDB(&conn);
        conn.ExecSQL(u"INSERT INTO FIS (ID) VALUES (%1)"_s.arg(++id));
        conn.Close();
        EXPECT_EQ(peer.Bytes(u"SELECT CAST(KULLANICI AS BLOB SUB_TYPE BINARY) FROM FIS WHERE ID = %1"_s.arg(id).toLatin1())
                      .toHex(),
                  programs.toHex());
    }
}

// Each test in this fixture switches the component to SQL Server and records the statements sent
// through Conn; the base SetUp has to run first.
class BakimSqlServer : public test::GenelSqlTest {
protected:
    void SetUp() override
    {
        GenelSqlTest::SetUp();
        Genel->SetDatabaseType(dbtSQLServer);
        UseRecorder(Conn);
    }
    TVtAdConnection Conn;
};

TEST_F(BakimSqlServer, StatementsAsTheServerReceivesThem)
{
    // Disabling and enabling send one statement each; the two differ only in DISABLE against
    // REBUILD, so enabling rebuilds every index.
    Genel->DBIndexSetEnabled(&Conn, false);
    Genel->DBIndexSetEnabled(&Conn, true);
    const QStringList sent = Recorder->SqlTexts();
    ASSERT_EQ(sent.size(), 2);
    const QString head =
        u"DECLARE @INDEXES TABLE( NUM INT IDENTITY(1,1) PRIMARY KEY CLUSTERED, TABLENAME NVARCHAR(255), INDEXNAME "
        u"NVARCHAR(255)) INSERT INTO @INDEXES(TABLENAME,INDEXNAME) SELECT SYS.OBJECTS.NAME TABLENAME,SYS.indexes.NAME "
        u"INDEXNAME FROM SYS.indexes JOIN SYS.OBJECTS ON SYS.indexes.OBJECT_ID = SYS.OBJECTS.OBJECT_ID WHERE "
        u"SYS.indexes.TYPE_DESC = 'NONCLUSTERED' AND SYS.OBJECTS.TYPE_DESC = 'USER_TABLE' DECLARE @MAX INT,@I INT; "
        u"SET @MAX = @@ROWCOUNT; SET @I = 1; DECLARE @TBLNAME NVARCHAR(255), @IDXNAME NVARCHAR(255), @SQL "
        u"NVARCHAR(MAX); WHILE @I <= @MAX BEGIN SELECT @TBLNAME = TABLENAME, @IDXNAME = INDEXNAME FROM @INDEXES "
        u"WHERE NUM = @I SELECT @SQL = N'ALTER INDEX ' + @IDXNAME + N' ON ' + @TBLNAME + ' "_s;
    const QString tail = u" ';EXEC SP_SQLEXEC @SQL SET @I = @I + 1 END "_s;
    EXPECT_EQ(sent[0], head + u"DISABLE"_s + tail);
    EXPECT_EQ(sent[1], head + u"REBUILD"_s + tail);

    // Statistics are Firebird's only: nothing is sent.
    Recorder->ClearLog();
    // On SQL Server the statistics call returns false and sends nothing at all.
    EXPECT_FALSE(Genel->ReBuildIndexInFB(&Conn));
    EXPECT_TRUE(Recorder->Events().isEmpty());

    // The recorder answers any statement that mentions ENDECRYPT with "xyz"; the text travels as
    // the :DEGER parameter to dbo.ENDECRYPT1, and only the index is written into the SQL.
    Recorder->AnswerMatch(u"ENDECRYPT"_s, db::TSqlRecorder::Value(u"xyz"_s));
    EXPECT_EQ(Genel->EnDeCryptDB(&Conn, u"gizli"_s, 2), u"xyz"_s);
    const db::TRecordedStatement cipher = Recorder->Statements().last();
    EXPECT_EQ(cipher.Sql, u"SELECT dbo.ENDECRYPT1(:DEGER,2)\r\n"_s);
    ASSERT_EQ(cipher.Params.size(), 1);
    EXPECT_EQ(cipher.Params[0].Value.toString(), u"gizli"_s);

    // The audit table the database's triggers read is kept as it is: one per session.
    Recorder->ClearLog();
    // The apostrophe is doubled in SET @USER; the ##SESSION_INFO_ table is named after @@SPID,
    // dropped when it exists, created again, and the user is inserted as an sp_executesql
    // parameter.
    Genel->LoginUserName = u"ayşe'nin"_s;
    Genel->CreateAuditConstsOnDB(&Conn);
    EXPECT_EQ(Recorder->SqlTexts(),
              QStringList{
                  u"DECLARE @TNAME VARCHAR(32); \r\nDECLARE @SQL1 NVARCHAR(1000);\r\nDECLARE @USER NVARCHAR(32);\r\n"
                  u"SET @TNAME = '##SESSION_INFO_' + CAST(@@SPID AS VARCHAR); \r\n"
                  u"IF OBJECT_ID('tempdb..' + @TNAME) IS NOT NULL \r\nBEGIN\r\n"
                  u"SET @SQL1 = 'DROP TABLE ##SESSION_INFO_' + CAST(@@SPID AS VARCHAR);\r\n"
                  u"EXEC sp_executesql @SQL1;\r\nEND\r\n"
                  u"SET @SQL1 = 'CREATE TABLE ##SESSION_INFO_' + CAST(@@SPID AS VARCHAR) + "
                  u"'(USER_NAME NVARCHAR(32));';\r\n"
                  u"SET @USER = 'ayşe''nin';\r\nEXEC sp_executesql @SQL1;\r\n"
                  u"SET @SQL1 = 'INSERT INTO ##SESSION_INFO_' + CAST(@@SPID AS VARCHAR) + ' VALUES(@USER)';\r\n"
                  u"EXEC sp_executesql @SQL1, N'@USER NVARCHAR(32)', @USER;\r\n"_s});
}

TEST_F(BakimSqlServer, AProcedureCallIsCommittedAtOnce)
{
    TVtAdQuery query;
    query.SetConnection(&Conn);
    // On SQL Server, EXECUTE PROCEDURE is sent as EXEC and wrapped in its own StartTransaction and
    // Commit.
    query.SQL().SetText(u"EXECUTE PROCEDURE SP_HESAPLA(1)"_s);
    Genel->ExecProc(&query);
    EXPECT_EQ(Recorder->Events(), QStringList({u"StartTransaction"_s, u"SQL: EXEC SP_HESAPLA(1)\r\n"_s, u"Commit"_s}));

    // On Firebird the transaction stays open.
    Genel->SetDatabaseType(dbtFirebird);
    TVtAdConnection fb;
    UseFirebird(fb);
    query.SetConnection(&fb);
    query.SQL().SetText(u"INSERT INTO STOK (KOD) VALUES (1)"_s);
    Genel->ExecProc(&query);
    EXPECT_TRUE(fb.Transaction()->Active());
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 0);
    Genel->TrsCommit(&fb);
    EXPECT_TRUE(fb.Transaction()->Active());
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 1);
}

class BaglantiTest : public test::GenelSqlTest {};

TEST_F(BaglantiTest, ACopyTakesTheSettingsAndAFailedConnectSaysWhich)
{
    TVtAdConnection source;
    UseFirebird(source);
    // The source's own Database points somewhere else, so the path argument must win.
    source.Params().SetValues(u"Database"_s, u"/baska/yer.fdb"_s);
    TVtAdConnection dest;
    UseSqlite(dest);
    // The destination is opened on SQLite first, to show that the copy replaces its driver and
    // reconnects it.
    dest.Open();
    db::TADConnection c;
    UseFirebird(c);
    const QString path = c.Params().Values(u"Database"_s);

    // With true, the destination takes the source's driver and login, uses the given path,
    // connects and starts a transaction; with false it is left disconnected.
    Genel->ConnectDatabase(&source, &dest, path, true);
    EXPECT_TRUE(dest.Connected());
    EXPECT_EQ(dest.DriverName(), u"IB"_s);
    EXPECT_EQ(dest.Params().Values(u"Database"_s), path);
    EXPECT_EQ(dest.Params().Values(u"User_Name"_s), QLatin1String(test::kFirebirdUser));
    EXPECT_TRUE(dest.Transaction()->Active());

    Genel->ConnectDatabase(&source, &dest, path, false);
    EXPECT_FALSE(dest.Connected());

    const QString missing = Path(u"yok.fdb"_s);
    try {
        Genel->ConnectDatabase(&source, &dest, missing, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The failure message starts with the database path and the failure text, then carries
        // more text after the line break; the destination stays disconnected.
        const QString head = u"Veritabanı : "_s + missing + u" Bağlantısı Başarısız!\r\n"_s;
        EXPECT_TRUE(e.Message().startsWith(head)) << e.Message().toStdString();
        EXPECT_GT(e.Message().size(), head.size());
    }
    EXPECT_FALSE(dest.Connected());
}

TEST_F(BaglantiTest, WorkerThreadsCopyConnectionsAndMakeQueries)
{
    // The parameters and the settings (DriverName=IB) go to the threads in thread-safe string
    // lists, and the one row is committed before any thread starts.
    TThreadStringList params;
    TThreadStringList settings;
    db::TADConnection c;
    UseFirebird(c);
    params.SetText(c.Params().Text());
    settings.Add(u"DriverName=IB"_s);
    c.Open();
    c.ExecSQL(u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem')"_s);
    c.Close();
    const QString path = params.Values(u"Database"_s);

    // Entries start at -1, so a thread that never wrote its count fails the comparison; each
    // thread writes only its own index.
    QList<qint64> counts(4, -1);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            db::TADConnection own;
            Genel->ConnectDatabaseT(&params, &settings, &own, path, true);
            std::unique_ptr<TVtAdQuery> query(Genel->QueryCreateT(&own, u"SELECT COUNT(*) FROM STOK"_s, true));
            counts[i] = query->Fields()[0]->AsLargeInt();
            // QueryCreateT gives an unparented query, so the thread itself deletes it before
            // closing its connection.
            EXPECT_EQ(query->parent(), nullptr);
            query.reset();
            own.Close();
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(counts, QList<qint64>(4, 1));
}

TEST_F(BaglantiTest, CreatedQueriesHaveTheirOwnerAndOpenWhenGivenText)
{
    TVtAdConnection conn;
    UseSqlite(conn);
    QObject owner;
    // Given text and open true, the query is opened on the owner with unidirectional, fetch-all
    // options in the connection's transaction.
    TVtAdQuery* owned = Genel->QueryCreate(&conn, u"SELECT KOD FROM STOK"_s, true, &owner);
    EXPECT_EQ(owned->parent(), &owner);
    EXPECT_TRUE(owned->Active());
    EXPECT_TRUE(owned->FetchOptions().Unidirectional);
    EXPECT_EQ(owned->FetchOptions().Mode, db::fmAll);
    EXPECT_EQ(owned->Transaction(), conn.Transaction());
    delete owned;

    // Blank text leaves the query closed, and the test expects no parent even though the component
    // was passed as owner; with no owner argument the query is parented to the application.
    std::unique_ptr<TVtAdQuery> none(Genel->QueryCreate(&conn, u"  "_s, false, Genel.get()));
    EXPECT_EQ(none->parent(), nullptr);
    EXPECT_FALSE(none->Active());
    std::unique_ptr<TVtAdQuery> app(Genel->QueryCreate(&conn, QString(), false));
    EXPECT_EQ(app->parent(), vcl::Application().AsOwner());
    // A failing text raises, and the query does not outlive the call.
    EXPECT_THROW(Genel->QueryCreate(&conn, u"SELECT NOPE FROM STOK"_s, false, &owner), db::EDatabaseError);
    EXPECT_TRUE(owner.children().isEmpty());

    db::TADConnection fb;
    UseFirebird(fb);
    db::TIBDatabase database;
    database.SetDatabaseName(fb.Params().Values(u"Database"_s));
    database.Params().SetValues(u"user_name"_s, QLatin1String(test::kFirebirdUser));
    // The created IBX transaction has the database as its default and read_committed, rec_version,
    // nowait as its parameters.
    std::unique_ptr<db::TIBTransaction> transaction = Genel->CreateTransactionIB(&database);
    EXPECT_EQ(transaction->DefaultDatabase(), &database);
    EXPECT_EQ(transaction->Params().Text(), u"read_committed\r\nrec_version\r\nnowait\r\n"_s);
    database.SetDefaultTransaction(transaction.get());
    database.Open();
    // The IBX query is parented to the application and uses the transaction set as the database's
    // default.
    std::unique_ptr<TVtIBQuery> ib(Genel->QueryCreateIB(&database, u"SELECT COUNT(*) FROM STOK"_s, true));
    EXPECT_EQ(ib->parent(), vcl::Application().AsOwner());
    EXPECT_EQ(ib->Transaction(), transaction.get());
    EXPECT_EQ(ib->Fields()[0]->AsInteger(), 0);
}

}  // namespace
}  // namespace vt
