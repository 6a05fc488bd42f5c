#pragma once
// Firebird databases for tests, made with the embedded engine (no server process): a database
// file is created through the client library, since Qt's QIBASE driver cannot run CREATE
// DATABASE, and opened once with QIBASE to prove it usable.

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace vt::test {

// The user the test databases are made with and opened by; the embedded engine does not check
// the password.
inline constexpr const char* kFirebirdUser = "SYSDBA";
inline constexpr const char* kFirebirdPassword = "masterkey";

// Points the embedded engine's lock files (FIREBIRD_LOCK) at a folder of this user under the
// temporary folder, shared by the test processes as /tmp/firebird is by real ones; once per
// process and before the first database is touched. Keeps a FIREBIRD_LOCK already set.
void UseTestFirebirdLock();

// Creates a Firebird database file at path (page size 8192, default character set charset, UTF8
// when empty), then opens it with QIBASE and closes it. Returns an empty string on success, else
// the reason.
QString CreateFirebirdDatabase(const QString& path, const QString& charset = QString());

// A connection of Qt's own QIBASE driver (lc_ctype UTF8) to a database file, apart from the
// connections under test: the independent reader of what the server holds. Each statement runs
// in a transaction of its own, committed at once.
class BareFirebird {
public:
    explicit BareFirebird(const QString& path);
    ~BareFirebird();
    BareFirebird(const BareFirebird&) = delete;
    BareFirebird& operator=(const BareFirebird&) = delete;

    // Empty when the connection is open, else why not.
    QString Error() const { return FError; }
    // Runs sql; the engine's message when it fails, else empty.
    QString Exec(const QString& sql) const;
    // The rows of sql as the driver gives them (doubles for exact numerics, blobs as bytes);
    // with error set to the engine's message when it fails, also at a later row.
    QList<QVariantList> Rows(const QString& sql, QString* error = nullptr) const;
    // The first value of sql's first row as text: "NULL" for NULL, "none" without a row,
    // "failed: " and the message when it fails.
    QString Text(const QString& sql) const;

private:
    QString FName;
    QString FError;
};

// The script (";" between commands, SET TERM around the body) that defines the procedure
// SP_GEN_ID as the applications' databases have it, which the framework's generator calls go
// through: SELECT GEN_VALUE FROM SP_GEN_ID('NAME', n) moves generator NAME by n and returns its
// new value; n may be left out and is then 0 (the current value). An unknown generator fails.
QString SpGenIdScript();

// The script (SET TERM around the body) that defines the function ANALIZGUNBUL of the
// applications' databases, which chart reports group by: ANALIZGUNBUL(type, date) is the period
// key of the date that the helper component's AnalizGunBulDB reads: the type digit, the
// four-figure year, then for 0 (day) month and day, for 1 (week, ISO 8601, the year and month
// of its Thursday) the week number and month, for 2 the month, for 3 the quarter, for 4 the
// half-year, each month, day and week in two digits; NULL for a NULL date or another type.
QString AnalizGunBulScript();

// A fixture with one database file per test suite, made in SetUpTestSuite in a temporary folder
// and removed in TearDownTestSuite. Tests connect to DatabasePath() themselves.
class FirebirdDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The suite's database file.
    static QString DatabasePath();
    // A further, new database file of the suite's folder (name without folder), of default
    // character set charset (UTF8 when empty); fails the test and returns an empty string when
    // it cannot be made.
    static QString NewDatabase(const QString& name, const QString& charset = QString());
    // The suite's folder.
    static QString Folder();

private:
    static std::unique_ptr<QTemporaryDir> FDir;
    static QString FPath;
    static QString FError;
};

}  // namespace vt::test
