#pragma once
// Small helpers shared by the connection-side tests.

#include "platform/db/connection.h"
#include "platform/db/script.h"
#include "platform/db/sqltext.h"
#include "tests/support/firebirddb.h"

#include <gtest/gtest.h>
#include <exception>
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
