// The framework's query on embedded Firebird keeps every digit of the amounts it posts to
// NUMERIC(18,2) and NUMERIC(18,4) columns, the currency limits included, and opens a table that
// another program filled up to them. Firebird's own text of what it stores is the reference.
#include "vtlib/core/data/vtadquery.h"

#include "platform/db/tests/dbtestutil.h"
#include "vtlib/core/data/vtadconnection.h"

#include <limits>

namespace vt {
namespace {

using db::test::UseFirebird;

class VtAdQueryMoney : public db::test::FirebirdSchemaTest<VtAdQueryMoney> {
public:
    static QString Schema()
    {
        return QStringLiteral(
            "CREATE TABLE HAREKET (ID INTEGER NOT NULL PRIMARY KEY, TUTAR NUMERIC(18,2), "
            "MIKTAR NUMERIC(18,4));\n"
            "INSERT INTO HAREKET VALUES (1, -922337203685477.58, -922337203685477.5807 - 0.0001);\n"
            "COMMIT;\n");
    }

protected:
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        if (HasFatalFailure())
            return;
        UseFirebird(Conn, DatabasePath());
        UseFirebird(Other, DatabasePath());
        Query.SetConnection(&Conn);
        Query.SetName(QStringLiteral("QHareket"));
        Query.SQL().SetText(QStringLiteral("SELECT ID, TUTAR, MIKTAR FROM HAREKET ORDER BY ID"));
    }

    // Firebird's text of a stored value, read by a connection of its own.
    QString Stored(const char* column, int id)
    {
        return Other
            .ExecSQLScalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM HAREKET WHERE ID = %2")
                               .arg(QLatin1String(column))
                               .arg(id))
            .toString();
    }

    TVtAdConnection Conn;
    db::TADConnection Other;
    TVtAdQuery Query;
};

TEST_F(VtAdQueryMoney, PostsAndReadsTheCurrencyLimitsDigitForDigit)
{
    const Currency max = Currency::FromScaled(std::numeric_limits<qint64>::max());
    const Currency min = Currency::FromScaled(std::numeric_limits<qint64>::min());
    Query.Open();
    ASSERT_EQ(Query.RecordCount(), 1);
    EXPECT_EQ(Query.FieldByName(QStringLiteral("MIKTAR"))->AsCurrency(), min);
    EXPECT_EQ(Query.FieldByName(QStringLiteral("TUTAR"))->AsCurrency(), Currency::FromScaled(-9223372036854775800));

    Query.Append();
    Query.FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
    Query.FieldByName(QStringLiteral("TUTAR"))->SetAsCurrency(Currency::FromScaled(9223372036854775800));
    Query.FieldByName(QStringLiteral("MIKTAR"))->SetAsCurrency(max);
    Query.Post();
    EXPECT_EQ(Stored("TUTAR", 2), QStringLiteral("922337203685477.58"));
    EXPECT_EQ(Stored("MIKTAR", 2), QStringLiteral("922337203685477.5807"));

    Query.Edit();
    Query.FieldByName(QStringLiteral("MIKTAR"))->SetAsCurrency(Currency::FromScaled(123456789012345678));
    Query.Post();
    EXPECT_EQ(Stored("MIKTAR", 2), QStringLiteral("12345678901234.5678"));

    Query.Refresh();
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), Variant(2)));
    EXPECT_EQ(Query.FieldByName(QStringLiteral("MIKTAR"))->AsCurrency(), Currency::FromScaled(123456789012345678));
}

}  // namespace
}  // namespace vt
