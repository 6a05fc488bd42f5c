// The SQL dialect rewrite: every rule for SQL Server and for Firebird, markers, what the rules
// must leave alone, and the corpus of the framework's statements translated twice.
#include "vtlib/core/data/sqldialect.h"

#include "platform/db/sqlscan.h"
#include "platform/db/tests/awkwardsql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace vt {
namespace {

const QString IB = QStringLiteral("IB");
const QString MSSQL = QStringLiteral("MSSQL");
const QString SQLite = QStringLiteral("SQLite");

const QString GenDeclare = QStringLiteral("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\r\n");

struct Row {
    const char* name;
    QString sql;
    QString firebird;   // "IB"
    QString sqlServer;  // "MSSQL"
};

void RunBoth(std::initializer_list<Row> rows)
{
    for (const Row& row : rows) {
        EXPECT_EQ(TranslateSqlDialect(row.sql, IB), row.firebird) << row.name << " on IB";
        EXPECT_EQ(TranslateSqlDialect(row.sql, MSSQL), row.sqlServer) << row.name << " on MSSQL";
    }
}

TEST(SqlDialect, WordRules)
{
    RunBoth({
        {"first and concatenation", "SELECT FIRST 10 A || B FROM T", "SELECT FIRST 10 A || B FROM T",
         "SELECT TOP 10 A + B FROM T"},
        {"first on its own line", "SELECT\r\nFIRST 5 A FROM T", "SELECT\r\nFIRST 5 A FROM T",
         "SELECT\r\nTOP 5 A FROM T"},
        {"rdb$database", "SELECT 1 FROM RDB$DATABASE", "SELECT 1 FROM RDB$DATABASE", "SELECT 1"},
        {"rdb$database on its own line", "SELECT CURRENT_TIMESTAMP\r\nFROM RDB$DATABASE",
         "SELECT CURRENT_TIMESTAMP\r\nFROM RDB$DATABASE", "SELECT CURRENT_TIMESTAMP"},
        {"starting with", "WHERE ADI NOT STARTING WITH 'A'", "WHERE ADI NOT STARTING WITH 'A'",
         "WHERE ADI NOT LIKE 'A'"},
        {"left join1", "FROM T LEFT JOIN1 U", "FROM T LEFT JOIN U", "FROM T OUTER APPLY U"},
        {"functions",
         "SELECT SAYIYUVARLA(A, 2), TELEFONDUZENLE(B), ANALIZGUNBUL(1, C), ANALIZGUNBULSIRA(1, C), "
         "MAXMINVAL(1, 2, 0), ENDECRYPT('X', 1), NUMARAURET('FT') FROM T",
         "SELECT SAYIYUVARLA(A, 2), TELEFONDUZENLE(B), ANALIZGUNBUL(1, C), ANALIZGUNBULSIRA(1, C), "
         "MAXMINVAL(1, 2, 0), ENDECRYPT('X', 1), NUMARAURET('FT') FROM T",
         "SELECT dbo.SAYIYUVARLA1(A, 2), dbo.TELEFONDUZENLE1(B), dbo.ANALIZGUNBUL1(1, C), "
         "dbo.ANALIZGUNBULSIRA1(1, C), dbo.MAXMINVAL1(1, 2, 0), dbo.ENDECRYPT1('X', 1), "
         "dbo.NUMARAURET1('FT') FROM T"},
        {"with recursive",
         "WITH RECURSIVE R AS (SELECT 1 N FROM RDB$DATABASE UNION ALL SELECT N+1 FROM R WHERE N<5) SELECT N FROM R",
         "WITH RECURSIVE R AS (SELECT 1 N FROM RDB$DATABASE UNION ALL SELECT N+1 FROM R WHERE N<5) SELECT N FROM R",
         "WITH R AS (SELECT 1 N UNION ALL SELECT N+1 FROM R WHERE N<5) SELECT N FROM R"},
        {"position", "SELECT POSITION('-', KOD) FROM T", "SELECT POSITION('-', KOD) FROM T",
         "SELECT CHARINDEX('-', KOD) FROM T"},
        {"temporary table", "DELETE FROM PTMP_STOK WHERE USERID=1",
         "DELETE FROM PTMP_STOK WHERE USERID=1", "DELETE FROM ##STOK WHERE USERID=1"},
        {"execute procedure", "EXECUTE PROCEDURE SP_STOK_HESAPLA 1",
         "EXECUTE PROCEDURE SP_STOK_HESAPLA 1", "EXEC SP_STOK_HESAPLA 1"},
        {"string length", "SELECT STRLEN(A), CHAR_LENGTH(B) FROM T",
         "SELECT STRLEN(A), CHAR_LENGTH(B) FROM T", "SELECT LEN(A), LEN(B) FROM T"},
        {"cast to timestamp", "SELECT CAST('1.Jan.2024' AS TIMESTAMP) FROM T",
         "SELECT CAST('1.Jan.2024' AS TIMESTAMP) FROM T", "SELECT CAST('1.Jan.2024' AS DATETIME) FROM T"},
        {"generator marks on Firebird", "SELECT A FROM T WHERE B=!GEN_ID(G, 0)",
         "SELECT A FROM T WHERE B=(SELECT GEN_VALUE FROM SP_GEN_ID('G', 0))",
         "SELECT A FROM T WHERE B=!GEN_ID(G, 0)"},
        {"document number on Firebird", "SELECT GM_FISNOURET('FT')) AS NO FROM T",
         "SELECT (SELECT FIS_NO FROM FISNO_URET('FT')) AS NO FROM T",
         "DECLARE @GM_FISNO BIGINT;\r\nEXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\r\n"
         "SELECT @GM_FISNO AS NO FROM T\r\n"},
    });
}

// The rewrite reads code where every other reader of SQL does: what is not code reaches the
// server as it was written, and a rule does its work in the code after a comment that ends at a
// lone CR.
TEST(SqlDialect, TheAwkwardSqlOfTheDataLayerKeepsWhatIsNotCode)
{
    const auto notCode = [](const QString& sql) {
        QStringList parts;
        db::ScanSqlSegments(sql, [&](qsizetype from, qsizetype to, db::TSqlSegmentKind kind) {
            if (kind != db::TSqlSegmentKind::Code)
                parts.append(sql.mid(from, to - from));
        });
        return parts;
    };
    for (const db::test::TAwkwardSql& c : db::test::AwkwardSql()) {
        EXPECT_EQ(notCode(TranslateSqlDialect(c.Sql, MSSQL)), notCode(c.Sql)) << c.Name;
        EXPECT_EQ(notCode(TranslateSqlDialect(c.Sql, IB)), notCode(c.Sql)) << c.Name;
    }
    RunBoth({
        {"comment ending at CR", "SELECT FIRST 1 A || B -- x || y\rFROM T", "SELECT FIRST 1 A || B -- x || y\rFROM T",
         "SELECT TOP 1 A + B -- x || y\rFROM T"},
        {"comment holding a quote", "SELECT A || B -- it's\nFROM T WHERE C = 'D || E'",
         "SELECT A || B -- it's\nFROM T WHERE C = 'D || E'", "SELECT A + B -- it's\nFROM T WHERE C = 'D || E'"},
    });
}

TEST(SqlDialect, ExtractAndSubstring)
{
    RunBoth({
        {"day", "EXTRACT(DAY FROM D)", "EXTRACT(DAY FROM D)", "DAY(D)"},
        {"month", "EXTRACT(MONTH FROM D)", "EXTRACT(MONTH FROM D)", "MONTH(D)"},
        {"year, part in lower case, blanks", "EXTRACT( year FROM  T.D )", "EXTRACT( year FROM  T.D )",
         "YEAR(T.D)"},
        {"hour", "EXTRACT(HOUR FROM D)", "EXTRACT(HOUR FROM D)", "DATEPART(HOUR, D)"},
        {"weekday", "EXTRACT(WEEKDAY FROM D)", "EXTRACT(WEEKDAY FROM D)", "DATEPART(WEEKDAY, D)"},
        {"minute", "EXTRACT(MINUTE FROM D)", "EXTRACT(MINUTE FROM D)", "DATEPART(MINUTE, D)"},
        {"nested expression", "GROUP BY EXTRACT(YEAR FROM COALESCE(A.D, B.D))",
         "GROUP BY EXTRACT(YEAR FROM COALESCE(A.D, B.D))", "GROUP BY YEAR(COALESCE(A.D, B.D))"},
        {"substring", "SUBSTRING(KOD FROM 2 FOR 3)", "SUBSTRING(KOD FROM 2 FOR 3)",
         "SUBSTRING(KOD ,2 ,3)"},
        {"substring without length", "SUBSTRING(KOD FROM 2)", "SUBSTRING(KOD FROM 2)",
         "SUBSTRING(KOD ,2)"},
        {"substring of a subselect", "SUBSTRING((SELECT A FROM T) FROM 2 FOR 3)",
         "SUBSTRING((SELECT A FROM T) FROM 2 FOR 3)", "SUBSTRING((SELECT A FROM T) ,2 ,3)"},
        {"length from a call", "SUBSTRING(KOD FROM 2 FOR CHAR_LENGTH(KOD) - 1)",
         "SUBSTRING(KOD FROM 2 FOR CHAR_LENGTH(KOD) - 1)", "SUBSTRING(KOD ,2 ,LEN(KOD) - 1)"},
        {"substring inside substring",
         "SUBSTRING(SUBSTRING(KOD FROM 2 FOR 5) FROM 1 FOR 2)",
         "SUBSTRING(SUBSTRING(KOD FROM 2 FOR 5) FROM 1 FOR 2)", "SUBSTRING(SUBSTRING(KOD ,2 ,5) ,1 ,2)"},
    });
}

TEST(SqlDialect, GeneratorCalls)
{
    RunBoth({
        {"insert", "INSERT INTO T (ID) VALUES (GEN_ID(G_T, 1))",
         "INSERT INTO T (ID) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)))",
         GenDeclare + "EXECUTE SP_GEN_ID @GEN_NAME=G_T,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
                      "INSERT INTO T (ID) VALUES (@GEN_VALUE2)\r\n"},
        {"one number per selected row", "INSERT INTO T (ID, A) SELECT !GEN_ID(G_T, 1), A FROM U",
         "INSERT INTO T (ID, A) SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)), A FROM U",
         GenDeclare + "EXECUTE SP_GEN_ID @GEN_NAME=G_T,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
                      "INSERT INTO T (ID, A) SELECT ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 "
                      "DATABASE_ID FROM SYS.DATABASES)) + @GEN_VALUE2, A FROM U\r\n"},
        {"second counter", "INSERT INTO T (ID, NO) VALUES (GEN_ID(G_T, 1), #3GEN_ID(G_NO, 1))",
         "INSERT INTO T (ID, NO) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)), "
         "(SELECT GEN_VALUE FROM SP_GEN_ID('G_NO', 1)))",
         GenDeclare + "EXECUTE SP_GEN_ID @GEN_NAME=G_NO,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE3 OUTPUT\r\n"
                      "EXECUTE SP_GEN_ID @GEN_NAME=G_T,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
                      "INSERT INTO T (ID, NO) VALUES (@GEN_VALUE2, @GEN_VALUE3)\r\n"},
        {"insert without generator", "INSERT INTO T (A) VALUES (1)", "INSERT INTO T (A) VALUES (1)",
         GenDeclare + "INSERT INTO T (A) VALUES (1)\r\n"},
        {"text that declares the variable", "DECLARE @GEN_VALUE2 BIGINT\r\nINSERT INTO T (A) VALUES (GEN_ID(G,1))",
         "DECLARE @GEN_VALUE2 BIGINT\r\nINSERT INTO T (A) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G',1)))",
         "DECLARE @GEN_VALUE2 BIGINT\r\nEXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
         "INSERT INTO T (A) VALUES (@GEN_VALUE2)\r\n"},
        {"script that declares first, without generators", "DECLARE @X INT\r\nINSERT INTO T (A) VALUES (@X)",
         "DECLARE @X INT\r\nINSERT INTO T (A) VALUES (@X)", "DECLARE @X INT\r\nINSERT INTO T (A) VALUES (@X)\r\n"},
        {"only insert lines",
         "UPDATE T SET A=1;\r\n  INSERT INTO T (ID) VALUES (GEN_ID(G, 1));\r\nSELECT GEN_ID(G, 0) FROM RDB$DATABASE",
         "UPDATE T SET A=1;\r\n  INSERT INTO T (ID) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G', 1)));\r\n"
         "SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G', 0)) FROM RDB$DATABASE",
         GenDeclare + "UPDATE T SET A=1;\r\nEXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
                      "  INSERT INTO T (ID) VALUES (@GEN_VALUE2);\r\nSELECT GEN_ID(G, 0)\r\n"},
        {"already rewritten", "SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 0)",
         "SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 0)", "SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 0)"},
    });
}

TEST(SqlDialect, GeneratorSequences)
{
    const TSqlDialectOptions seq{true, false, true};
    const QString sql = "INSERT INTO T (ID, A, B) SELECT !GEN_ID(G_T, 1), #3GEN_ID(G_A, 0), B FROM U";
    EXPECT_EQ(TranslateSqlDialect(sql, MSSQL, 12, seq),
              GenDeclare + "EXECUTE SP_GEN_ID @GEN_NAME=G_A, @INCREMENT=0, @GEN_VALUE = @GEN_VALUE2 OUTPUT\r\n"
                           "EXECUTE SP_GEN_ID @GEN_NAME=G_T, @INCREMENT=0, @GEN_VALUE = @GEN_VALUE2 OUTPUT\r\n"
                           "INSERT INTO T (ID, A, B) SELECT  NEXT VALUE FOR G_T,   (SELECT TRY_CONVERT(BIGINT, "
                           "current_value) AS v FROM sys.sequences WHERE name = 'G_A') , B FROM U\r\n");
    // Before SQL Server 2012, and with the switch off, the procedure serves.
    const QString normal = TranslateSqlDialect(sql, MSSQL, 12);
    EXPECT_EQ(TranslateSqlDialect(sql, MSSQL, 10, seq), normal);
    EXPECT_TRUE(normal.contains("@GEN_VALUE3,")) << normal.toStdString();
}

TEST(SqlDialect, Markers)
{
    RunBoth({
        {"date cut", "#001D#001", "CAST(CAST(D AS DATE) AS TIMESTAMP)", "DATEADD(DAY,DATEDIFF(DAY,0,D),0)"},
        {"text itself", "A = #002B#002", "A = B", "A = B"},
        {"text removed", "WHERE 1=1#003 AND X=1#003", "WHERE 1=1", "WHERE 1=1"},
        {"wildcard in a literal", "X STARTING WITH 'AB#004 #004'", "X STARTING WITH 'AB'", "X LIKE 'AB%'"},
        {"time part", "#005T.SAAT#005 >= '8.0.0'", "CAST(T.SAAT AS TIME) >= '8.0.0'",
         "CAST(T.SAAT AS TIME) >= '8.0.0'"},
        {"several pairs", "#001A#001 BETWEEN #001B#001 AND #001C#001",
         "CAST(CAST(A AS DATE) AS TIMESTAMP) BETWEEN CAST(CAST(B AS DATE) AS TIMESTAMP) AND CAST(CAST(C AS DATE) AS TIMESTAMP)",
         "DATEADD(DAY,DATEDIFF(DAY,0,A),0) BETWEEN DATEADD(DAY,DATEDIFF(DAY,0,B),0) AND DATEADD(DAY,DATEDIFF(DAY,0,C),0)"},
        {"block and its reference",
         "SELECT A FROM T WHERE 1=1 !002!SART AND B=2!002 UNION SELECT A FROM U WHERE 1=1 #002#SART#002",
         "SELECT A FROM T WHERE 1=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND B=2",
         "SELECT A FROM T WHERE 1=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND B=2"},
        {"reference without block", "SELECT #002#KOD#002 FROM T", "SELECT KOD FROM T", "SELECT KOD FROM T"},
    });
    // The forms of Firebird serve every other driver (the local SQLite file of the temporary
    // data set), not whatever an earlier marker left behind.
    EXPECT_EQ(TranslateSqlDialect("#002A#002 #001B#001 #004x#004", SQLite),
              "A CAST(CAST(B AS DATE) AS TIMESTAMP) ");
    EXPECT_EQ(TranslateSqlDialect("A !GEN_ID(G, 1) LEFT JOIN1", SQLite),
              "A (SELECT GEN_VALUE FROM SP_GEN_ID('G', 1)) LEFT JOIN");
}

// A pair inside a pair, a reference inside a pair, a pair inside a block's body and a block and
// its reference inside removed text give what the marker table gives them one by one; a long
// script's pairs all resolve, and a lone marker in each literal stays.
TEST(SqlDialect, MarkersResolveInOnePass)
{
    RunBoth({
        {"a time inside a day", "#001 #005T#005#001", "CAST(CAST( CAST(T AS TIME) AS DATE) AS TIMESTAMP)",
         "DATEADD(DAY,DATEDIFF(DAY,0, CAST(T AS TIME)),0)"},
        {"a reference inside a pair, its block after", "#005 #002#K#002#005 !002!K T!002", "CAST(  T AS TIME)  T",
         "CAST(  T AS TIME)  T"},
        {"a pair inside a block's body", "!002!K #001D#001!002 #002#K#002",
         " CAST(CAST(D AS DATE) AS TIMESTAMP)  CAST(CAST(D AS DATE) AS TIMESTAMP)",
         " DATEADD(DAY,DATEDIFF(DAY,0,D),0)  DATEADD(DAY,DATEDIFF(DAY,0,D),0)"},
        {"a block and its reference removed", "A#003 #002#K#002 !002!K x!002#003B", "AB", "AB"},
        {"a wildcard pair inside a removed text", "A#003 LIKE 'x#004 #004'#003B", "AB", "AB"},
    });
    QString script;
    QString firebird;
    for (int i = 0; i < 3000; ++i) {
        script += QStringLiteral("UPDATE T SET D=#001D%1#001 WHERE K='#004%1';\r\n").arg(i);
        firebird += QStringLiteral("UPDATE T SET D=CAST(CAST(D%1 AS DATE) AS TIMESTAMP) WHERE K='#004%1';\r\n").arg(i);
    }
    EXPECT_EQ(TranslateSqlDialect(script, IB), firebird);
}

// The marker table is applied marker by marker, "#001" first: a pair's text is read after the
// smaller markers in it are resolved, so a pair may open with another pair; a block is found by
// its opening "!00n!" and the reference's name, whatever characters the name holds, and ends at
// the next "!00n", whatever follows it; a reference in a text that a greater marker removes has
// taken its block by then. Each row gives the rewrite on Firebird (and on SQLite, which takes
// Firebird's forms), on SQL Server, and what a query sends on Firebird, where the "#003" markers
// go first.
TEST(SqlDialect, MarkersAreResolvedMarkerByMarker)
{
    const struct {
        const char* name;
        QString sql, firebird, sqlServer, firebirdQuery;
    } rows[] = {
        {"a pair opening with a pair", "SELECT #005#001T.D#001#005 FROM T",
         "SELECT CAST(CAST(CAST(T.D AS DATE) AS TIMESTAMP) AS TIME) FROM T",
         "SELECT CAST(DATEADD(DAY,DATEDIFF(DAY,0,T.D),0) AS TIME) FROM T",
         "SELECT CAST(CAST(CAST(T.D AS DATE) AS TIMESTAMP) AS TIME) FROM T"},
        {"optional text opening with a pair", "SELECT A FROM T WHERE A=1 AND #003#001T.D#001 >= :BAS AND #0031=1",
         "SELECT A FROM T WHERE A=1 AND 1=1", "SELECT A FROM T WHERE A=1 AND 1=1",
         "SELECT A FROM T WHERE A=1 AND CAST(CAST(T.D AS DATE) AS TIMESTAMP) >= :BAS AND 1=1"},
        {"a greater marker's pair first", "SELECT #001#005T.D#005#001 FROM T", "SELECT 005T.D#005 FROM T",
         "SELECT 005T.D#005 FROM T", "SELECT 005T.D#005 FROM T"},
        {"a lone marker before a pair", "SELECT A FROM T WHERE B LIKE 'x' #004# AND #001D#001 > 0",
         "SELECT A FROM T WHERE B LIKE 'x' #004# AND CAST(CAST(D AS DATE) AS TIMESTAMP) > 0",
         "SELECT A FROM T WHERE B LIKE 'x' #004# AND DATEADD(DAY,DATEDIFF(DAY,0,D),0) > 0",
         "SELECT A FROM T WHERE B LIKE 'x' #004# AND CAST(CAST(D AS DATE) AS TIMESTAMP) > 0"},
        {"a block named with a blank",
         "SELECT A FROM T WHERE 1=1 !001!ŞART 1 AND B=2!001 UNION SELECT A FROM U WHERE 1=1 #001#ŞART 1#001",
         "SELECT A FROM T WHERE 1=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND B=2",
         "SELECT A FROM T WHERE 1=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND B=2",
         "SELECT A FROM T WHERE 1=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND B=2"},
        {"blocks named with a hyphen and a dot",
         "SELECT A FROM T WHERE 1=1 !002!KOSUL-A AND B=2!002 !002!K.1 AND C=3!002 UNION "
         "SELECT A FROM U WHERE 1=1 #002#K.1#002 #002#KOSUL-A#002",
         "SELECT A FROM T WHERE 1=1  AND B=2  AND C=3 UNION SELECT A FROM U WHERE 1=1  AND C=3  AND B=2",
         "SELECT A FROM T WHERE 1=1  AND B=2  AND C=3 UNION SELECT A FROM U WHERE 1=1  AND C=3  AND B=2",
         "SELECT A FROM T WHERE 1=1  AND B=2  AND C=3 UNION SELECT A FROM U WHERE 1=1  AND C=3  AND B=2"},
        {"a name that begins another", "!002!S1 AND A=1!002 #002#S#002", "1 AND A=1 1 AND A=1",
         "1 AND A=1 1 AND A=1", "1 AND A=1 1 AND A=1"},
        {"blocks side by side",
         "SELECT A FROM T WHERE 1=1 !002!S1 AND A=1!002!002!S2 AND B='x''y'!002 UNION "
         "SELECT A FROM U WHERE 1=1 #002#S1#002#002#S2#002",
         "SELECT A FROM T WHERE 1=1  AND A=1 AND B='x''y' UNION SELECT A FROM U WHERE 1=1  AND A=1 AND B='x''y'",
         "SELECT A FROM T WHERE 1=1  AND A=1 AND B='x''y' UNION SELECT A FROM U WHERE 1=1  AND A=1 AND B='x''y'",
         "SELECT A FROM T WHERE 1=1  AND A=1 AND B='x''y' UNION SELECT A FROM U WHERE 1=1  AND A=1 AND B='x''y'"},
        {"a block inside a block",
         "SELECT A FROM T WHERE 1=1 !002!S1 AND A=1 !001!S2 AND B=2!001!002 UNION "
         "SELECT A FROM U WHERE 1=1 #002#S1#002 UNION SELECT A FROM V WHERE 1=1 #001#S2#001",
         "SELECT A FROM T WHERE 1=1  AND A=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND A=1  AND B=2 "
         "UNION SELECT A FROM V WHERE 1=1  AND B=2",
         "SELECT A FROM T WHERE 1=1  AND A=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND A=1  AND B=2 "
         "UNION SELECT A FROM V WHERE 1=1  AND B=2",
         "SELECT A FROM T WHERE 1=1  AND A=1  AND B=2 UNION SELECT A FROM U WHERE 1=1  AND A=1  AND B=2 "
         "UNION SELECT A FROM V WHERE 1=1  AND B=2"},
        {"a block referenced only from removed text",
         "SELECT A FROM T WHERE 1=1 !002!SART AND AKTIF=1!002 #003 AND X IN (SELECT X FROM U WHERE 1=1 "
         "#002#SART#002)#003",
         "SELECT A FROM T WHERE 1=1  AND AKTIF=1 ", "SELECT A FROM T WHERE 1=1  AND AKTIF=1 ",
         "SELECT A FROM T WHERE 1=1  AND AKTIF=1  AND X IN (SELECT X FROM U WHERE 1=1  AND AKTIF=1)"},
        {"pairs that cross", "A #001 B #002 C #001 D #002", "A CAST(CAST( B  C  AS DATE) AS TIMESTAMP) D ",
         "A DATEADD(DAY,DATEDIFF(DAY,0, B  C ),0) D ", "A CAST(CAST( B  C  AS DATE) AS TIMESTAMP) D "},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TranslateSqlDialect(row.sql, IB), row.firebird) << row.name << " on IB";
        EXPECT_EQ(TranslateSqlDialect(row.sql, SQLite), row.firebird) << row.name << " on SQLite";
        EXPECT_EQ(TranslateSqlDialect(row.sql, MSSQL), row.sqlServer) << row.name << " on MSSQL";
        EXPECT_EQ(TranslateQuerySql(row.sql, IB), row.firebirdQuery) << row.name << " sent on IB";
    }
}

// The two markers of a pair stand in one place: both in code or both in one literal. A marker in
// a quoted name or a comment is no marker, and none pairs across a quote, so a name or a value
// between quotes stays what it is and cannot join the statement's own markers.
TEST(SqlDialect, APairStandsInOnePlace)
{
    RunBoth({
        {"two values", "SELECT ID FROM T WHERE KOD IN ('A#004','#004B')",
         "SELECT ID FROM T WHERE KOD IN ('A#004','#004B')", "SELECT ID FROM T WHERE KOD IN ('A#004','#004B')"},
        {"a restriction between two values", "WHERE KOD='B#003' AND USERID=5 AND KOD<>'#003'",
         "WHERE KOD='B#003' AND USERID=5 AND KOD<>'#003'", "WHERE KOD='B#003' AND USERID=5 AND KOD<>'#003'"},
        {"a literal and code", "WHERE 1=1 #003 AND A='x#003' AND B=1", "WHERE 1=1 #003 AND A='x#003' AND B=1",
         "WHERE 1=1 #003 AND A='x#003' AND B=1"},
        {"a quoted name", "SELECT \"A#004\" FROM T WHERE B LIKE 'x#004 #004'",
         "SELECT \"A#004\" FROM T WHERE B LIKE 'x'", "SELECT \"A#004\" FROM T WHERE B LIKE 'x%'"},
        {"a comment", "SELECT A -- #004\r\nFROM T WHERE B LIKE 'x#004'",
         "SELECT A -- #004\r\nFROM T WHERE B LIKE 'x#004'", "SELECT A -- #004\r\nFROM T WHERE B LIKE 'x#004'"},
        {"a code pair around a literal", "#002'a' || B#002 = C", "'a' || B = C", "'a' + B = C"},
        {"a code pair around a literal of its own pair", "#001'#001x#001'#001", "CAST(CAST('CAST(CAST(x AS DATE) AS "
         "TIMESTAMP)' AS DATE) AS TIMESTAMP)", "DATEADD(DAY,DATEDIFF(DAY,0,'DATEADD(DAY,DATEDIFF(DAY,0,x),0)'),0)"},
        {"an apostrophe in a marked text of a literal", "X = '#002it''s#002'", "X = 'it''s'", "X = 'it''s'"},
        {"a block in a literal, its reference in code", "SELECT #002#K#002 FROM T WHERE A='!002!K X!002'",
         "SELECT K FROM T WHERE A='!002!K X!002'", "SELECT K FROM T WHERE A='!002!K X!002'"},
        {"a block and its reference in one literal", "A = '!002!K x!002 #002#K#002'", "A = ' x  x'", "A = ' x  x'"},
        // The names of the first attacks: as sent, every marker inside a name.
        {"a counter's name", "SELECT GEN_ID(\"G#004\".[#004\", 1000) FROM RDB$DATABASE --], 1) FROM RDB$DATABASE",
         "SELECT GEN_ID(\"G#004\".[#004\", 1000) FROM RDB$DATABASE --], 1) FROM RDB$DATABASE",
         "SELECT GEN_ID(\"G#004\".[#004\", 1000) FROM RDB$DATABASE --], 1)"},
    });
    // SQL Server's brackets are names; Firebird has none, and a bracket is code there.
    EXPECT_EQ(TranslateSqlDialect("SELECT [A#001] FROM T WHERE #001D#001 > 0", MSSQL),
              "SELECT [A#001] FROM T WHERE DATEADD(DAY,DATEDIFF(DAY,0,D),0) > 0");
    EXPECT_EQ(TranslateSqlDialect("SELECT [A'B] FROM T WHERE C = 'x#004 #004'", MSSQL),
              "SELECT [A'B] FROM T WHERE C = 'x%'");
    // SQL Server nests block comments: what the inner "*/" leaves is still comment there.
    EXPECT_EQ(TranslateSqlDialect("SELECT /* a /* b */ it's */ 'x||y', A || B FROM T /* #001 /* */ #001 */", MSSQL),
              "SELECT /* a /* b */ it's */ 'x||y', A + B FROM T /* #001 /* */ #001 */");
    // SQLite's backquotes and brackets are names.
    EXPECT_EQ(TranslateSqlDialect("SELECT `A#002` FROM T WHERE [#002] = #002B#002", SQLite),
              "SELECT `A#002` FROM T WHERE [#002] = B");
    // The query's own step on Firebird drops "#003" from code and literals, not from names.
    const QString optional = "SELECT \"A#003\" FROM T WHERE 1=1#003 AND X='#003'#003";
    EXPECT_EQ(TranslateQuerySql(optional, IB), "SELECT \"A#003\" FROM T WHERE 1=1 AND X=''");
    EXPECT_EQ(TranslateQuerySql(optional, MSSQL), "SELECT \"A#003\" FROM T WHERE 1=1");
    EXPECT_EQ(SqlDropRemovalMarkers("A -- #003\n\"#003\" '#003'#003", db::TSqlQuoting::Firebird),
              "A -- #003\n\"#003\" ''");
}

// A value put between quotes by SqlQuotedValue reaches the server as the value: no piece holds
// the start of a marker or a temporary table's prefix, and the pieces are joined by the server's
// own concatenation, which the rewrite leaves as it is; on SQL Server the first piece is of a
// large type, so that the sum is not cut at 8,000 bytes.
TEST(SqlDialect, QuotedValuesStayValues)
{
    const struct {
        const char* value;
        QString firebird, sqlServer;  // the literal for each server, also what the rewrite leaves
    } rows[] = {
        {"KALEM", "'KALEM'", "'KALEM'"},
        {"O'N", "'O''N'", "'O''N'"},
        {"A#004", "'A#'||'004'", "CAST('A#' AS VARCHAR(MAX))+'004'"},
        {"#004B", "'#'||'004B'", "CAST('#' AS VARCHAR(MAX))+'004B'"},
        {"#001D#001", "'#'||'001D#'||'001'", "CAST('#' AS VARCHAR(MAX))+'001D#'+'001'"},
        {"PTMP_X", "'PTMP'||'_X'", "CAST('PTMP' AS VARCHAR(MAX))+'_X'"},
        {"#00'#", "'#'||'00''#'", "CAST('#' AS VARCHAR(MAX))+'00''#'"},
        {"O'N#000000", "'O''N#'||'000000'", "CAST('O''N#' AS VARCHAR(MAX))+'000000'"},
        {"#0", "'#0'", "'#0'"},
        {"", "''", "''"},
    };
    for (const auto& row : rows) {
        const QString value = QString::fromUtf8(row.value);
        const QString firebird = SqlQuotedValue(value, db::TSqlQuoting::Firebird);
        const QString sqlServer = SqlQuotedValue(value, db::TSqlQuoting::SqlServer);
        EXPECT_EQ(firebird, row.firebird) << row.value;
        EXPECT_EQ(sqlServer, row.sqlServer) << row.value;
        EXPECT_EQ(SqlQuotedValue(value, db::TSqlQuoting::SQLite), row.firebird) << row.value;
        EXPECT_EQ(TranslateSqlDialect(firebird, IB), row.firebird) << row.value;
        EXPECT_EQ(TranslateQuerySql(firebird, IB), row.firebird) << row.value;
        EXPECT_EQ(TranslateSqlDialect(firebird, SQLite), row.firebird) << row.value;
        EXPECT_EQ(TranslateSqlDialect(sqlServer, MSSQL), row.sqlServer) << row.value;
        // Firebird's text on SQL Server: the rewrite's "+".
        EXPECT_EQ(TranslateSqlDialect(firebird, MSSQL), QString(row.firebird).replace("||", "+")) << row.value;
    }
    // With Unicode literals the first piece is of the large Unicode type.
    EXPECT_EQ(TranslateSqlDialect("X IN (" + SqlQuotedValue("A#004", db::TSqlQuoting::SqlServer) + ","
                                      + SqlQuotedValue("#004B", db::TSqlQuoting::SqlServer) + ")",
                                  MSSQL, 0, {true, true, false}),
              "X IN (CAST(N'A#' AS NVARCHAR(MAX))+N'004',CAST(N'#' AS NVARCHAR(MAX))+N'004B')");
}

// What a name must not hold: a marker or a block opening, wherever it stands.
TEST(SqlDialect, MarkersAreFoundWhereverTheyStand)
{
    for (const char* marked : {"#001", "#005", "!003!", "x#002y", "\"A#004\"", "[!001!K]"})
        EXPECT_TRUE(SqlHoldsMarker(QString::fromUtf8(marked))) << marked;
    for (const char* plain : {"#00", "#006", "!001", "#0001", "001#", "!00!", "#"})
        EXPECT_FALSE(SqlHoldsMarker(QString::fromUtf8(plain))) << plain;
}

TEST(SqlDialect, QuerySqlKeepsOptionalTextOnFirebird)
{
    const QString sql = "SELECT A FROM T WHERE 1=1#003 AND X=1#003";
    EXPECT_EQ(TranslateQuerySql(sql, IB), "SELECT A FROM T WHERE 1=1 AND X=1");
    EXPECT_EQ(TranslateQuerySql(sql, MSSQL), "SELECT A FROM T WHERE 1=1");
    EXPECT_EQ(TranslateQuerySql(sql, SQLite), "SELECT A FROM T WHERE 1=1");
    // The switch stops the rewrite, not the query's own step.
    EXPECT_EQ(TranslateQuerySql(sql, IB, 0, {false}), "SELECT A FROM T WHERE 1=1 AND X=1");
}

TEST(SqlDialect, SwitchesAndDrivers)
{
    const QString sql = "SELECT FIRST 1 A || 'x' FROM T WHERE D=#001D#001";
    EXPECT_EQ(TranslateSqlDialect(sql, MSSQL, 0, {false}), sql);
    EXPECT_EQ(TranslateSqlParamValue("A#004 #004", MSSQL, {false}), "A#004 #004");
    EXPECT_EQ(TranslateSqlDialect(sql, "mssql"), TranslateSqlDialect(sql, MSSQL));
    EXPECT_EQ(TranslateSqlDialect(sql, "ib"), TranslateSqlDialect(sql, IB));

    const TSqlDialectOptions unicode{true, true, false};
    EXPECT_EQ(TranslateSqlDialect("SELECT CAST(A AS VARCHAR(20)) FROM T WHERE B='x' AND C=N'y' "
                                  "AND D=CASE WHEN E=1 THEN'z' END AND F='it''s'",
                                  MSSQL, 0, unicode),
              "SELECT CAST(A AS NVARCHAR(20)) FROM T WHERE B=N'x' AND C=N'y' "
              "AND D=CASE WHEN E=1 THEN N'z' END AND F=N'it''s'");
    EXPECT_EQ(TranslateSqlDialect("SELECT 'x' FROM T", IB, 0, unicode), "SELECT 'x' FROM T");

    for (auto [text, major] : std::initializer_list<std::pair<const char*, int>>{
             {"11.0.2100.60", 11}, {"16.0.1000.6", 16}, {"9.00.5000", 0}, {"", 0}, {"WI-V3.0.10", 0}})
        EXPECT_EQ(SqlEngineMajorVersion(text), major) << text;
}

// What the rules must not touch: words that only contain a keyword, string literals, quoted
// identifiers and comments.
TEST(SqlDialect, LeavesWhatIsNotItsOwn)
{
    const char* untouched[] = {
        "SELECT FIRST_NAME, LAST_FIRST, SKIPPED, TOPLAM FROM PERSONEL",
        "SELECT A FROM T WHERE ADI='FIRST || SECOND' AND B='STARTING WITH' AND C='SUBSTRING(X FROM 1)'",
        "SELECT \"FIRST\", \"A||B\" FROM \"RDB$DATABASE\"",
        "SELECT A -- FIRST || LAST, EXTRACT(DAY FROM D)\r\nFROM T /* STARTING WITH, GEN_ID(G, 1) */",
        "SELECT KAYIT_STRLEN(A), DEPOSITION(B), MYSUBSTRING(C FROM 1), XEXTRACT(DAY FROM D) FROM T",
        "SELECT A FROM T WHERE NOTE='INSERT INTO X VALUES (GEN_ID(G, 1))'",
        "SELECT 'GM_FISNOURET(''FT''))', 'LEFT JOIN1', 'EXECUTE PROCEDURE', 'AS TIMESTAMP)' FROM T",
        "SELECT A FROM T WHERE B=':FIRST' AND C='#00' AND D='!002!'",
    };
    for (const char* sql : untouched) {
        EXPECT_EQ(TranslateSqlDialect(sql, MSSQL), sql);
        EXPECT_EQ(TranslateSqlDialect(sql, IB), sql);
    }
    // Temporary tables are named inside literals too, and must follow the table.
    EXPECT_EQ(TranslateSqlDialect("IF OBJECT_ID('tempdb..PTMP_STOK') IS NOT NULL DROP TABLE PTMP_STOK", MSSQL),
              "IF OBJECT_ID('tempdb..##STOK') IS NOT NULL DROP TABLE ##STOK");
}

// Cases where the literal rules would give a wrong statement, mended.
TEST(SqlDialect, MendedCases)
{
    RunBoth({
        // Two counters filling one variable would give both columns the first counter's value.
        {"two counters in one line", "INSERT INTO T (ID, NO) VALUES (GEN_ID(G_T, 1), GEN_ID(G_NO, 1))",
         "INSERT INTO T (ID, NO) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)), "
         "(SELECT GEN_VALUE FROM SP_GEN_ID('G_NO', 1)))",
         GenDeclare + "EXECUTE SP_GEN_ID @GEN_NAME=G_NO,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE3 OUTPUT\r\n"
                      "EXECUTE SP_GEN_ID @GEN_NAME=G_T,@INCREMENT= 1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
                      "INSERT INTO T (ID, NO) VALUES (@GEN_VALUE2, @GEN_VALUE3)\r\n"},
        {"three counters in one line", "INSERT INTO T VALUES (GEN_ID(A,1), GEN_ID(B,1), #3GEN_ID(C,1))",
         "INSERT INTO T VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('A',1)), (SELECT GEN_VALUE FROM "
         "SP_GEN_ID('B',1)), (SELECT GEN_VALUE FROM SP_GEN_ID('C',1)))",
         "DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT,@GEN_VALUE4 BIGINT\r\n"
         "EXECUTE SP_GEN_ID @GEN_NAME=C,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE3 OUTPUT\r\n"
         "EXECUTE SP_GEN_ID @GEN_NAME=B,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE4 OUTPUT\r\n"
         "EXECUTE SP_GEN_ID @GEN_NAME=A,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
         "INSERT INTO T VALUES (@GEN_VALUE2, @GEN_VALUE4, @GEN_VALUE3)\r\n"},
        // A text that begins with its own DECLARE still declares what a rewritten call uses.
        {"text that declares first", "DECLARE @X INT\r\nINSERT INTO T (A) VALUES (GEN_ID(G,1))",
         "DECLARE @X INT\r\nINSERT INTO T (A) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G',1)))",
         "DECLARE @GEN_VALUE2 BIGINT\r\nDECLARE @X INT\r\n"
         "EXECUTE SP_GEN_ID @GEN_NAME=G,@INCREMENT=1,@GEN_VALUE=@GEN_VALUE2 OUTPUT\r\n"
         "INSERT INTO T (A) VALUES (@GEN_VALUE2)\r\n"},
        // Two document numbers in one line: each its own.
        {"two document numbers in one line",
         "INSERT INTO F (NO, IRS) VALUES (GM_FISNOURET('FT')), GM_FISNOURET('IR')))",
         "INSERT INTO F (NO, IRS) VALUES ((SELECT FIS_NO FROM FISNO_URET('FT')), (SELECT FIS_NO FROM FISNO_URET('IR')))",
         "DECLARE @GM_FISNO BIGINT;\r\nDECLARE @GM_FISNO2 BIGINT;\r\n" + GenDeclare +
             "EXECUTE FISNO_URET @FISTIPI='FT',@FIS_NO=@GM_FISNO OUTPUT\r\n"
             "EXECUTE FISNO_URET @FISTIPI='IR',@FIS_NO=@GM_FISNO2 OUTPUT\r\n"
             "INSERT INTO F (NO, IRS) VALUES (@GM_FISNO, @GM_FISNO2)\r\n"},
        // An empty marked text: the partner right after the first marker is taken.
        {"empty marked text", "X LIKE 'AB#004#004' OR Y LIKE '#004 #004C'", "X LIKE 'AB' OR Y LIKE 'C'",
         "X LIKE 'AB%' OR Y LIKE '%C'"},
        {"marker without partner", "SELECT '#001' FROM T", "SELECT '#001' FROM T", "SELECT '#001' FROM T"},
        {"block after its reference", "SELECT #002#K#002 FROM T WHERE !002!K A=1!002",
         "SELECT  A=1 FROM T WHERE  A=1", "SELECT  A=1 FROM T WHERE  A=1"},
        // A block serves one reference; the second gets the name, as a block never found does.
        {"second reference", "!002!K X!002 #002#K#002 #002#K#002", " X  X K", " X  X K"},
        // A part that SQL Server has no form for is left for the server to report, never
        // silently dropped from the statement.
        {"extract of an unknown part", "SELECT A, EXTRACT(SECOND FROM D) S FROM T",
         "SELECT A, EXTRACT(SECOND FROM D) S FROM T", "SELECT A, EXTRACT(SECOND FROM D) S FROM T"},
        // A rewritten call does not stop the search: later calls are rewritten too.
        {"raw call after a rewritten one",
         "SELECT GEN_VALUE FROM SP_GEN_ID('A', 0) UNION SELECT GEN_ID( B , 1) FROM RDB$DATABASE",
         "SELECT GEN_VALUE FROM SP_GEN_ID('A', 0) UNION SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('B', 1)) FROM RDB$DATABASE",
         "SELECT GEN_VALUE FROM SP_GEN_ID('A', 0) UNION SELECT GEN_ID( B , 1)"},
        {"every recursive query of a script",
         "WITH RECURSIVE A AS (SELECT 1 N FROM T) SELECT N FROM A;\r\nWITH RECURSIVE B AS (SELECT 2 N FROM T) SELECT N FROM B;",
         "WITH RECURSIVE A AS (SELECT 1 N FROM T) SELECT N FROM A;\r\nWITH RECURSIVE B AS (SELECT 2 N FROM T) SELECT N FROM B;",
         "WITH A AS (SELECT 1 N FROM T) SELECT N FROM A;\r\nWITH B AS (SELECT 2 N FROM T) SELECT N FROM B;"},
    });
    // Line breaks inside literals are data: the INSERT rewrite keeps every break as it was and
    // only ends the last line.
    EXPECT_EQ(TranslateSqlDialect("INSERT INTO NOTLAR (ID, NOT1)\nVALUES (1, 'a\nINSERT INTO b\r\nc')", MSSQL),
              GenDeclare + "INSERT INTO NOTLAR (ID, NOT1)\nVALUES (1, 'a\nINSERT INTO b\r\nc')\r\n");
}

// A parameter's value is data: only its markers are resolved.
TEST(SqlDialect, ParameterValues)
{
    const struct {
        const char* name;
        QString value, firebird, sqlServer;
    } rows[] = {
        {"prefix wildcard", "AB#004 #004", "AB", "AB%"},
        {"date cut", "#001X#001", "CAST(CAST(X AS DATE) AS TIMESTAMP)", "DATEADD(DAY,DATEDIFF(DAY,0,X),0)"},
        {"text that looks like SQL", "FIRST || LAST STARTING WITH 'A' FROM RDB$DATABASE",
         "FIRST || LAST STARTING WITH 'A' FROM RDB$DATABASE", "FIRST || LAST STARTING WITH 'A' FROM RDB$DATABASE"},
        {"memo with an insert", "INSERT INTO T VALUES (GEN_ID(G, 1))\nsecond line",
         "INSERT INTO T VALUES (GEN_ID(G, 1))\nsecond line", "INSERT INTO T VALUES (GEN_ID(G, 1))\nsecond line"},
        {"apostrophe", "O'Neil", "O'Neil", "O'Neil"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TranslateSqlParamValue(row.value, IB), row.firebird) << row.name;
        EXPECT_EQ(TranslateSqlParamValue(row.value, MSSQL), row.sqlServer) << row.name;
    }
}

// The corpus file: entries that start with a line "-- @@ <name>".
QList<std::pair<QString, QString>> LoadCorpus()
{
    QFile f(QStringLiteral(VT_TEST_DATA_DIR "/sql/corpus.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<std::pair<QString, QString>> entries;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String("-- @@ ")))
            entries.append({line.mid(6).trimmed(), QString()});
        else if (!entries.isEmpty())
            entries.last().second += line + u'\n';
    }
    for (auto& e : entries)
        e.second = e.second.trimmed();
    return entries;
}

TEST(SqlDialect, CorpusTranslatesOnceAndForAll)
{
    const auto corpus = LoadCorpus();
    ASSERT_GE(corpus.size(), 300) << "tests/data/sql/corpus.sql is missing or short";
    QSet<QString> names;
    const struct {
        const char* name;
        QString driver;
        int major;
        TSqlDialectOptions options;
    } targets[] = {
        {"Firebird", IB, 0, {}},
        {"SQLite", SQLite, 0, {}},
        {"SQL Server 2008", MSSQL, 10, {}},
        {"SQL Server 2019, Unicode and sequences", MSSQL, 15, {true, true, true}},
    };
    // Words no translated statement may still hold; the corpus keeps them out of its literals.
    const QRegularExpression firebirdOnly(
        R"(STARTING WITH|LEFT JOIN1|\|\||RDB\$DATABASE|\bFIRST\b|EXECUTE PROCEDURE|SUBSTRING\([^()]*\bFROM\b|EXTRACT\(|GM_FISNOURET|PTMP_|\bRECURSIVE\b)");
    const QRegularExpression anyMarker(R"(#00[1-5]|!00[1-5]!)");
    for (const auto& [name, sql] : corpus) {
        EXPECT_FALSE(names.contains(name)) << "duplicate entry " << name.toStdString();
        names.insert(name);
        EXPECT_FALSE(sql.isEmpty()) << name.toStdString();
        for (const auto& t : targets) {
            const QString once = TranslateSqlDialect(sql, t.driver, t.major, t.options);
            EXPECT_EQ(TranslateSqlDialect(once, t.driver, t.major, t.options), once)
                << name.toStdString() << " on " << t.name;
            const QString sent = TranslateQuerySql(sql, t.driver, t.major, t.options);
            EXPECT_EQ(TranslateQuerySql(sent, t.driver, t.major, t.options), sent)
                << name.toStdString() << " sent on " << t.name;
            EXPECT_FALSE(once.contains(anyMarker)) << name.toStdString() << " on " << t.name << ": " << once.toStdString();
            if (t.driver == MSSQL)
                EXPECT_FALSE(once.contains(firebirdOnly)) << name.toStdString() << " on " << t.name << ": " << once.toStdString();
            else
                EXPECT_FALSE(once.contains(QRegularExpression(R"(LEFT JOIN1|[!#]\d?GEN_ID\(|GM_FISNOURET|(?<!SP_)GEN_ID\()")))
                    << name.toStdString() << " on " << t.name << ": " << once.toStdString();
        }
    }
}

}  // namespace
}  // namespace vt
