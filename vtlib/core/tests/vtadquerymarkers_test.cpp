// Statements with the framework's markers, opened by its query on embedded Firebird and on a
// SQLite file: the text each server receives is the one the marker table gives, so the server
// takes it and finds the rows it names. On Firebird the query keeps the text between "#003"
// markers; on SQLite it goes.
#include "vtlib/core/data/vtadquery.h"

#include "platform/db/tests/dbtestutil.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/data/vtadconnection.h"

namespace vt {
namespace {

using db::test::UseFirebird;
using db::test::UseSqlite;

// Row 3's B holds a quote, which the statements with 'x''y' match.
const char* const KTable = "CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B VARCHAR(10), D TIMESTAMP)";
const char* const KRows[] = {"INSERT INTO K VALUES (1, 1, 'x', '2024-01-01 10:00:00')",
                             "INSERT INTO K VALUES (2, 2, 'y', '2024-01-02 11:30:00')",
                             "INSERT INTO K VALUES (3, 1, 'x''y', '2024-01-03 00:00:00')"};

// Each statement and the first value it gives on Firebird and on SQLite.
struct TMarkedStatement {
    // name labels failures. firebird and sqlite hold the expected first column as text, compared
    // after trimming.
    const char* name;
    const char* sql;
    const char* firebird;
    const char* sqlite;
};

// The two engines differ only in statements with #003 text: Firebird keeps it, which gives counts
// 2 and 1, while SQLite drops it, which gives 3 and 2.
const TMarkedStatement Statements[] = {
    {"a pair opening with a pair", "SELECT COUNT(*) AS ADET FROM K WHERE #005#001D#001#005 IS NOT NULL", "3", "3"},
    {"optional text opening with a pair",
     "SELECT COUNT(*) AS ADET FROM K WHERE A > 0 AND #003#001D#001 >= '2024-01-02' AND #0031=1", "2", "3"},
    {"a lone marker before a pair in a literal", "SELECT '#004# #001D#001' AS V FROM K WHERE ID=1",
     "#004# CAST(CAST(D AS DATE) AS TIMESTAMP)", "#004# CAST(CAST(D AS DATE) AS TIMESTAMP)"},
    {"a block named with a blank",
     "SELECT (SELECT COUNT(*) FROM K WHERE 1=1 !002!ŞART 1 AND A=1!002) + "
     "(SELECT COUNT(*) FROM K WHERE 1=1 #002#ŞART 1#002) AS ADET FROM K WHERE ID=1",
     "4", "4"},
    {"blocks named with a hyphen and a dot",
     "SELECT (SELECT COUNT(*) FROM K WHERE 1=1 !002!KOSUL-A AND A=1!002) + "
     "(SELECT COUNT(*) FROM K WHERE 1=1 !002!K.1 AND B='x'!002) + "
     "(SELECT COUNT(*) FROM K WHERE 1=1 #002#K.1#002 #002#KOSUL-A#002) AS ADET FROM K WHERE ID=1",
     "4", "4"},
    {"blocks side by side",
     "SELECT (SELECT COUNT(*) FROM K WHERE 1=1 !002!S1 AND A=1!002!002!S2 AND B='x''y'!002) + "
     "(SELECT COUNT(*) FROM K WHERE 1=1 #002#S1#002#002#S2#002) AS ADET FROM K WHERE ID=1",
     "2", "2"},
    {"a block inside a block",
     "SELECT (SELECT COUNT(*) FROM K WHERE 1=1 !002!S1 AND A=1 !001!S2 AND B='x'!001!002) + "
     "(SELECT COUNT(*) FROM K WHERE 1=1 #002#S1#002) + (SELECT COUNT(*) FROM K WHERE 1=1 #001#S2#001) AS ADET "
     "FROM K WHERE ID=1",
     "3", "3"},
    {"a block referenced only from optional text",
     "SELECT COUNT(*) AS ADET FROM K WHERE 1=1 !002!SART AND A=1!002 #003 AND ID IN "
     "(SELECT ID FROM K WHERE 1=1 #002#SART#002 AND B='x')#003",
     "1", "2"},
};

// The first value of each statement opened by the query, in order.
void ExpectValues(TVtAdQuery& query, bool firebird)
{
    // The same query is reopened for each statement. A failing open is recorded with the text that
    // was sent, and the loop goes on, so one bad statement does not hide the rest.
    for (const TMarkedStatement& s : Statements) {
        const QString expected = QString::fromUtf8(firebird ? s.firebird : s.sqlite);
        query.Close();
        query.SQL().SetText(QString::fromUtf8(s.sql));
        try {
            query.Open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << s.name << ": " << e.what() << "\n  sent " << query.SQL().Text().toStdString();
            continue;
        }
        // Stops the test when a statement returns no row, since the first field would then have
        // nothing to read.
        ASSERT_FALSE(query.Eof()) << s.name;
        EXPECT_EQ(query.Fields()[0]->AsString().trimmed(), expected)
            << s.name << "\n  sent " << query.SQL().Text().toStdString();
    }
}

class VtAdQueryMarkersFirebird : public db::test::FirebirdSchemaTest<VtAdQueryMarkersFirebird> {
public:
    // Builds the Firebird script from the same table and rows that SQLite gets, each statement
    // ending in a semicolon, then commits.
    static QString Schema()
    {
        QString script = QString::fromUtf8(KTable) + QStringLiteral(";\n");
        for (const char* row : KRows)
            script += QString::fromUtf8(row) + QStringLiteral(";\n");
        return script + QStringLiteral("COMMIT;\n");
    }

protected:
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        if (HasFatalFailure())
            return;
        UseFirebird(Conn, DatabasePath());
        Query.SetConnection(&Conn);
        Query.SetName(QStringLiteral("QK"));
    }

    TVtAdConnection Conn;
    TVtAdQuery Query;
};

TEST_F(VtAdQueryMarkersFirebird, EveryMarkedStatementOpensWithTheRowsItNames)
{
    ExpectValues(Query, true);
}

class VtAdQueryMarkersSqlite : public vt::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        UseSqlite(Conn, Path(QStringLiteral("k.db")));
        // The same table and rows are created directly on the SQLite file.
        Conn.ExecSQL(QString::fromUtf8(KTable));
        for (const char* row : KRows)
            Conn.ExecSQL(QString::fromUtf8(row));
        Query.SetConnection(&Conn);
        Query.SetName(QStringLiteral("QK"));
    }

    TVtAdConnection Conn;
    TVtAdQuery Query;
};

TEST_F(VtAdQueryMarkersSqlite, EveryMarkedStatementOpensWithTheRowsItNames)
{
    ExpectValues(Query, false);
}

}  // namespace
}  // namespace vt
