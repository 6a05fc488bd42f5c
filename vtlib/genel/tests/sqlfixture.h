#pragma once
// The component of GenelTest with the three servers its SQL helpers serve: an embedded Firebird
// database shared by the test program, emptied before each test; a SQLite file per test; and a SQL Server stand-in
// that records what it is sent and answers from a script.

#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/core/data/vtadconnection.h"

#include "platform/db/connection.h"
#include "platform/db/recordingconnection.h"
#include "platform/db/script.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/stringlist.h"
#include "tests/support/firebirddb.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace vt::test {

class GenelSqlTest : public GenelTest {
public:
    // The tables, generator, procedure and function of the suite's Firebird database.
    static QString FirebirdSchema()
    {
        return QStringLiteral(
                   "CREATE TABLE STOK (KOD INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(40), GRUP VARCHAR(10), "
                   "FIYAT NUMERIC(15,2));\n"
                   "CREATE TABLE HAREKET (ID INTEGER NOT NULL PRIMARY KEY, STOK_KOD INTEGER REFERENCES STOK(KOD), "
                   "MIKTAR INTEGER);\n"
                   "CREATE INDEX IX_HAREKET_MIKTAR ON HAREKET (MIKTAR);\n"
                   "CREATE INDEX IX_STOK_ADI ON STOK (ADI);\n"
                   "CREATE TABLE KULLANICI (ID INTEGER NOT NULL PRIMARY KEY, USERNAME VARCHAR(20) NOT NULL UNIQUE);\n"
                   "CREATE TABLE GRUP (ID INTEGER NOT NULL PRIMARY KEY, GRUP_ADI VARCHAR(20) UNIQUE);\n"
                   "CREATE SEQUENCE G_STOK;\n"
                   "SET TERM ^ ;\n"
                   "CREATE FUNCTION ENDECRYPT (VAL VARCHAR(200), IDX INTEGER) RETURNS VARCHAR(220) AS\n"
                   "BEGIN\n"
                   "  RETURN REVERSE(VAL) || '#' || IDX;\n"
                   "END^\n"
                   "SET TERM ; ^\n") +
               SpGenIdScript();
    }

    static QString SqliteSchema()
    {
        return QStringLiteral(
            "CREATE TABLE STOK (KOD INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(40), GRUP VARCHAR(10), "
            "FIYAT NUMERIC(15,2));\n"
            "CREATE TABLE HAREKET (ID INTEGER NOT NULL PRIMARY KEY, STOK_KOD INTEGER REFERENCES STOK(KOD), "
            "MIKTAR INTEGER);\n"
            // Checked at the commit: the way a commit itself can fail.
            "CREATE TABLE SIPARIS (ID INTEGER NOT NULL PRIMARY KEY, "
            "STOK_KOD INTEGER REFERENCES STOK(KOD) DEFERRABLE INITIALLY DEFERRED);\n");
    }

protected:
    // The database is made once per test program and goes when the program ends.
    static void SetUpTestSuite()
    {
        if (FDir)
            return;
        FDir = std::make_unique<QTemporaryDir>();
        FPath = FDir->filePath(QStringLiteral("genel.fdb"));
        FError = CreateFirebirdDatabase(FPath);
        if (!FError.isEmpty())
            return;
        try {
            db::TADConnection c;
            db::test::UseFirebird(c, FPath);
            db::TADScript(&c).ExecuteScript(FirebirdSchema());
        } catch (const std::exception& e) {
            FError = ExceptionMessage(e);
        }
    }

    void SetUp() override
    {
        GenelTest::SetUp();
        ASSERT_TRUE(FError.isEmpty()) << FError.toStdString();
        // Every test starts from empty tables, the generator at 0 and every index active.
        db::TADConnection c;
        db::test::UseFirebird(c, FPath);
        db::TADScript(&c).ExecuteScript(QStringLiteral(
            "DELETE FROM HAREKET;\nDELETE FROM STOK;\nDELETE FROM KULLANICI;\nDELETE FROM GRUP;\n"
            "SET GENERATOR G_STOK TO 0;\nALTER INDEX IX_HAREKET_MIKTAR ACTIVE;\nALTER INDEX IX_STOK_ADI ACTIVE;\n"));
    }

    // Sets c to the suite's Firebird database (closed).
    static void UseFirebird(db::TADConnection& c) { db::test::UseFirebird(c, FPath); }

    // Sets c to a SQLite file of the test's folder with the SQLite schema (made on first use).
    void UseSqlite(db::TADConnection& c)
    {
        const QString file = Path(QStringLiteral("genel.sqlite"));
        const bool made = QFile::exists(file);
        db::test::UseSqlite(c, file);
        if (!made) {
            db::TADScript(&c).ExecuteScript(SqliteSchema());
            c.Close();
        }
    }

    // Sets c to a SQL Server connection answered by Recorder, whose engine tells AVersion;
    // connects it and forgets what the connect sent.
    void UseRecorder(TVtAdConnection& c, const QString& AVersion = QStringLiteral("15.0.2000.5"))
    {
        Recorder->AnswerMatch(QStringLiteral("SERVERPROPERTY"), db::TSqlRecorder::Value(AVersion));
        c.SetDriverName(QStringLiteral("MSSQL"));
        c.SetRecorder(Recorder);
        c.Open();
        Recorder->ClearLog();
    }

    // The first value of sql read through a connection of its own, after every commit so far.
    static QVariant Committed(const QString& sql)
    {
        db::TADConnection c;
        UseFirebird(c);
        return c.ExecSQLScalar(sql);
    }

    std::shared_ptr<db::TSqlRecorder> Recorder = std::make_shared<db::TSqlRecorder>();

private:
    static inline std::unique_ptr<QTemporaryDir> FDir;
    static inline QString FPath;
    static inline QString FError;
};

// The engines the generic path of the helpers runs on here.
enum TServer { svFirebird, svSqlite };

inline std::string ServerName(const ::testing::TestParamInfo<TServer>& AInfo)
{
    return AInfo.param == svFirebird ? "Firebird" : "SQLite";
}

// A test run on each engine, with Conn set to it (closed).
class GenelSqlEngineTest : public GenelSqlTest, public ::testing::WithParamInterface<TServer> {
protected:
    void SetUp() override
    {
        GenelSqlTest::SetUp();
        if (HasFatalFailure())
            return;
        Use(Conn);
    }

    // Sets c to the test's engine.
    void Use(db::TADConnection& c)
    {
        if (GetParam() == svFirebird)
            UseFirebird(c);
        else
            UseSqlite(c);
    }

    // A one-row select: Firebird needs a table.
    QString Tek(const QString& AExpr) const
    {
        return QStringLiteral("SELECT ") + AExpr +
               (GetParam() == svFirebird ? QStringLiteral(" FROM RDB$DATABASE") : QString());
    }

    // The first value of ASql through a connection of its own.
    QVariant Value(const QString& ASql)
    {
        db::TADConnection other;
        Use(other);
        return other.ExecSQLScalar(ASql);
    }

    static std::unique_ptr<TStringList> Lines(const QStringList& ALines)
    {
        auto list = std::make_unique<TStringList>();
        list->Assign(ALines);
        return list;
    }

    TVtAdConnection Conn;
};

}  // namespace vt::test
