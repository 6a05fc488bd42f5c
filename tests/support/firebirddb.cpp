/*
 * Makes and reaches the test databases. CreateFirebirdDatabase creates a file through the client
 * library's CREATE DATABASE, then proves it with a throwaway QIBASE connection. BareFirebird keeps
 * a named QIBASE connection that each call looks up again by name. FirebirdDbTest keeps one
 * temporary folder and database per suite in static members. The two script builders only return
 * SQL text for tests to run.
 */
#include "tests/support/firebirddb.h"

#include "tests/support/clocalescope.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <ibase.h>

#include <atomic>
#include <mutex>
#include <unistd.h>

namespace vt::test {

std::unique_ptr<QTemporaryDir> FirebirdDbTest::FDir;
QString FirebirdDbTest::FPath;
QString FirebirdDbTest::FError;

namespace {

QString StatusText(const ISC_STATUS* status)
{
    QString text;
    char buf[512];
    const ISC_STATUS* p = status;
    // fb_interpret writes one message per call and moves p along the status vector, returning 0
    // when none is left; the messages are joined with " - ".
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::fromUtf8(buf);
    }
    return text;
}

}  // namespace

void UseTestFirebirdLock()
{
    static std::once_flag once;
    // call_once makes the folder and sets the variable at most once per process, even from several
    // threads.
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return;
        // The user id in the name keeps users of one machine from sharing a lock folder.
        const QString folder = QDir::tempPath() + QStringLiteral("/vt-test-firebird-%1").arg(::getuid());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    });
}

QString CreateFirebirdDatabase(const QString& path, const QString& charset)
{
    UseTestFirebirdLock();
    // A quote would end the file name's literal in the CREATE DATABASE text built below.
    if (path.contains(u'\''))
        return QStringLiteral("a database path must not hold a quote: %1").arg(path);
    CLocaleScope cLocale;
    const QByteArray sql = QStringLiteral(
        "CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192 DEFAULT CHARACTER SET %4")
        .arg(path, QLatin1String(kFirebirdUser), QLatin1String(kFirebirdPassword),
             charset.isEmpty() ? QStringLiteral("UTF8") : charset).toUtf8();
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // With both handles zero the statement creates the file and leaves db attached to it, hence
    // the detach, whose status is not checked.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
        return StatusText(status);
    isc_detach_database(status, &db);

    // Each check connection gets a distinct name from a process-wide counter, so repeated or
    // concurrent calls do not meet an existing QSqlDatabase registration.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("vt.test.firebird.%1").arg(++counter);
    QString error;
    {
        QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        qdb.setDatabaseName(path);
        qdb.setUserName(QLatin1String(kFirebirdUser));
        qdb.setPassword(QLatin1String(kFirebirdPassword));
        if (!qdb.open())
            error = qdb.lastError().text();
        qdb.close();
    }
    // removeDatabase comes after the block, once qdb is out of scope; Qt warns when a connection
    // is removed while a copy of it still exists.
    QSqlDatabase::removeDatabase(name);
    return error;
}

BareFirebird::BareFirebird(const QString& path)
{
    CLocaleScope cLocale;
    static std::atomic<int> counter{0};
    // The counter gives each instance's connection a distinct name, so two BareFirebird objects on
    // one file do not replace each other's connection.
    FName = QStringLiteral("vt.test.bare-firebird.%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FName);
    db.setDatabaseName(path);
    db.setUserName(QLatin1String(kFirebirdUser));
    db.setPassword(QLatin1String(kFirebirdPassword));
    if (!db.open())
        FError = db.lastError().text();
}

BareFirebird::~BareFirebird()
{
    CLocaleScope cLocale;
    // database(FName, false) looks the connection up without opening it, so a connection that
    // never opened is not retried here.
    QSqlDatabase::database(FName, false).close();
    QSqlDatabase::removeDatabase(FName);
}

QString BareFirebird::Exec(const QString& sql) const
{
    CLocaleScope cLocale;
    QSqlQuery q(QSqlDatabase::database(FName, false));
    return q.exec(sql) ? QString() : q.lastError().databaseText().trimmed();
}

QList<QVariantList> BareFirebird::Rows(const QString& sql, QString* error) const
{
    CLocaleScope cLocale;
    QList<QVariantList> rows;
    QSqlQuery q(QSqlDatabase::database(FName, false));
    // Not forward-only: forward-only, the driver hands the one row of an EXECUTE PROCEDURE out
    // for ever.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (error)
        error->clear();
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().databaseText().trimmed();
        return rows;
    }
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < q.record().count(); ++i)
            values.append(q.value(i));
        rows.append(values);
    }
    // A fetch that fails after some rows keeps those rows in the result and still sets error.
    if (error && q.lastError().type() != QSqlError::NoError)
        *error = q.lastError().databaseText().trimmed();
    return rows;
}

QString BareFirebird::Text(const QString& sql) const
{
    QString error;
    const QList<QVariantList> rows = Rows(sql, &error);
    if (!error.isEmpty())
        return QStringLiteral("failed: ") + error;
    // A first row without columns also gives "none".
    if (rows.isEmpty() || rows.first().isEmpty())
        return QStringLiteral("none");
    const QVariant& v = rows.first().first();
    // NULL is told apart from an empty string, which comes back as empty text.
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

QString SpGenIdScript()
{
    return QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE SP_GEN_ID (GEN_NAME VARCHAR(63), INCREMENT BIGINT = 0)\n"
        "RETURNS (GEN_VALUE BIGINT) AS\n"
        "BEGIN\n"
        "  EXECUTE STATEMENT 'SELECT GEN_ID(' || GEN_NAME || ', ' || INCREMENT || ') FROM RDB$DATABASE'\n"
        "    INTO :GEN_VALUE;\n"
        "  SUSPEND;\n"
        "END^\n"
        "SET TERM ; ^\n");
}

// Example for type 1 and 5 March 2024, a Tuesday: WEEKDAY 2 gives ISOGUN 2, the Thursday is 7
// March, whose 0-based YEARDAY 66 divided by 7 gives 9, plus 1 is week 10, so the key is
// 120241003.
QString AnalizGunBulScript()
{
    return QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE FUNCTION ANALIZGUNBUL (ATIP INTEGER, ATARIH TIMESTAMP) RETURNS VARCHAR(12) AS\n"
        "  DECLARE Y VARCHAR(4);\n"
        "  DECLARE M INTEGER;\n"
        "  DECLARE ISOGUN INTEGER;\n"
        "  DECLARE PERSEMBE DATE;\n"
        "BEGIN\n"
        "  IF (ATARIH IS NULL) THEN RETURN NULL;\n"
        "  Y = LPAD(CAST(EXTRACT(YEAR FROM ATARIH) AS VARCHAR(4)), 4, '0');\n"
        "  M = EXTRACT(MONTH FROM ATARIH);\n"
        "  IF (ATIP = 0) THEN\n"
        "    RETURN '0' || Y || LPAD(CAST(M AS VARCHAR(2)), 2, '0')\n"
        "      || LPAD(CAST(EXTRACT(DAY FROM ATARIH) AS VARCHAR(2)), 2, '0');\n"
        "  IF (ATIP = 1) THEN\n"
        "  BEGIN\n"
        "    ISOGUN = MOD(EXTRACT(WEEKDAY FROM ATARIH) + 6, 7) + 1;\n"
        "    PERSEMBE = CAST(ATARIH AS DATE) + (4 - ISOGUN);\n"
        "    RETURN '1' || LPAD(CAST(EXTRACT(YEAR FROM PERSEMBE) AS VARCHAR(4)), 4, '0')\n"
        "      || LPAD(CAST(EXTRACT(YEARDAY FROM PERSEMBE) / 7 + 1 AS VARCHAR(2)), 2, '0')\n"
        "      || LPAD(CAST(EXTRACT(MONTH FROM PERSEMBE) AS VARCHAR(2)), 2, '0');\n"
        "  END\n"
        "  IF (ATIP = 2) THEN RETURN '2' || Y || LPAD(CAST(M AS VARCHAR(2)), 2, '0');\n"
        "  IF (ATIP = 3) THEN RETURN '3' || Y || CAST((M - 1) / 3 + 1 AS VARCHAR(1));\n"
        "  IF (ATIP = 4) THEN RETURN '4' || Y || IIF(M <= 6, '1', '2');\n"
        "  IF (ATIP = 5) THEN RETURN '5' || Y;\n"
        "  RETURN NULL;\n"
        "END^\n"
        "SET TERM ; ^\n");
}

void FirebirdDbTest::SetUpTestSuite()
{
    FDir = std::make_unique<QTemporaryDir>();
    FPath = FDir->filePath(QStringLiteral("suite.fdb"));
    // A failure is kept in FError rather than raised, so SetUp fails each test of the suite with
    // the reason.
    FError = FDir->isValid() ? CreateFirebirdDatabase(FPath) : QStringLiteral("no temporary folder");
}

void FirebirdDbTest::TearDownTestSuite()
{
    // Resetting the temporary folder removes it with the suite's database and every NewDatabase
    // file in it.
    FDir.reset();
    FPath.clear();
    FError.clear();
}

void FirebirdDbTest::SetUp()
{
    ASSERT_TRUE(FError.isEmpty()) << "cannot create the test database: " << FError.toStdString();
}

QString FirebirdDbTest::DatabasePath()
{
    return FPath;
}

QString FirebirdDbTest::Folder()
{
    return FDir ? FDir->path() : QString();
}

QString FirebirdDbTest::NewDatabase(const QString& name, const QString& charset)
{
    const QString path = FDir->filePath(name);
    const QString error = CreateFirebirdDatabase(path, charset);
    EXPECT_TRUE(error.isEmpty()) << "cannot create " << path.toStdString() << ": " << error.toStdString();
    return error.isEmpty() ? path : QString();
}

}  // namespace vt::test
