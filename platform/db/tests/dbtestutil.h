#pragma once
// Small helpers shared by the connection-side tests.

#include "platform/db/connection.h"
#include "platform/db/ibx.h"
#include "platform/db/script.h"
#include "platform/db/sqltext.h"
#include "tests/support/firebirddb.h"

#include <gtest/gtest.h>
#include <exception>
#include <memory>
#include <type_traits>

namespace vt::db::test {

// Sets the parameters of an embedded Firebird connection to path.
inline void UseFirebird(TADConnection& c, const QString& path)
{
    c.Params().Clear();
    c.Params().Add(QStringLiteral("DriverID=IB"));
    c.Params().Add(QStringLiteral("Database=") + path);
    c.Params().Add(QStringLiteral("User_Name=") + QLatin1String(vt::test::kFirebirdUser));
    c.Params().Add(QStringLiteral("Password=") + QLatin1String(vt::test::kFirebirdPassword));
    c.Params().Add(QStringLiteral("CharacterSet=UTF8"));
}

// Ends the link of c, an open Firebird connection to the database at path, from the server's
// side, as a server does that drops an attachment: another attachment deletes its row of
// MON$ATTACHMENTS.
inline void KillFirebirdAttachment(TADConnection& c, const QString& path)
{
    const qlonglong id = c.ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    vt::test::BareFirebird killer(path);
    ASSERT_TRUE(killer.Error().isEmpty()) << killer.Error().toStdString();
    EXPECT_EQ(killer.Exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id)),
              QString());
}

// An IBX database of the embedded Firebird file at path, connected.
inline std::unique_ptr<TIBDatabase> OpenIbDatabase(const QString& path)
{
    auto db = std::make_unique<TIBDatabase>();
    db->SetDatabaseName(path);
    db->Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
    db->Params().Add(QStringLiteral("password=") + QLatin1String(vt::test::kFirebirdPassword));
    db->Open();
    return db;
}

inline void UseSqlite(TADConnection& c, const QString& path)
{
    c.Params().Clear();
    c.Params().Add(QStringLiteral("DriverID=SQLite"));
    c.Params().Add(QStringLiteral("Database=") + path);
}

inline TDbParamValue P(const QString& name, const QVariant& value, TFieldType type = ftUnknown)
{
    return MakeParam(name, value, type);
}

// The column of a result by name, or a failure.
inline const TDbColumn* FindColumn(const TDbResult& r, const QString& name)
{
    for (const TDbColumn& c : r.Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    ADD_FAILURE() << "no column " << name.toStdString();
    return nullptr;
}

// A Firebird suite whose database gets Derived::Schema() once, a script with ";" between its
// commands (SET TERM allowed); every test of the suite stops at once when it could not be made.
template <typename Derived>
class FirebirdSchemaTest : public vt::test::FirebirdDbTest {
protected:
    static void SetUpTestSuite()
    {
        FirebirdDbTest::SetUpTestSuite();
        FSchemaError.clear();
        try {
            TADConnection c;
            UseFirebird(c, DatabasePath());
            TADScript(&c).ExecuteScript(Derived::Schema());
        } catch (const std::exception& e) {
            FSchemaError = ExceptionMessage(e);
        }
    }

    void SetUp() override
    {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(FSchemaError.isEmpty()) << FSchemaError.toStdString();
    }

    static inline QString FSchemaError;
};

// Runs f and returns the EDatabaseError it raised; fails the test when it raised none.
template <typename E = EDatabaseError, typename F>
E Raised(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "no exception was raised";
    if constexpr (std::is_constructible_v<E, QString, int>)
        return E(QString(), 0);
    else
        return E(QString());
}

}  // namespace vt::db::test
