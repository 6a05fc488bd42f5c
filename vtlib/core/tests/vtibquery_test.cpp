// The framework's IBX query on embedded Firebird: marker stripping in text and parameters, the
// debug file, the query's own transaction and the timing line.
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/tests/dbtestutil.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/data/sqldebug.h"
#include "vtlib/core/product/tamrixapp.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vt {
namespace {

// The cases show how StripIBQueryMarkers treats its markers. A matched pair of #001 to #004 is
// removed along with the text between it. A marker with no partner stays. A marker inside a quoted
// literal stays. #005 is left alone. In "#001a#001#001", the first pair takes "#001a#001" and
// leaves the lone third marker.
TEST(VtIBQueryMarkers, PairsGoWithTheirTextLoneMarkersStay)
{
    struct Case {
        const char* In;
        const char* Out;
    };
    // Nested pairs in the last case go from the outside in. "#004a#004" and "#004b#004" vanish,
    // then the #003 pair removes "#001d#001" inside it, which leaves only "c".
    for (const Case& c : {Case{"SELECT A#001, B#001 FROM T", "SELECT A FROM T"},
                          Case{"A#002x#002B#003y#003C#004%#004D", "ABCD"},
                          Case{"X = '#002'", "X = '#002'"},
                          Case{"#001a#001#001", "#001"},
                          Case{"#005x#005", "#005x#005"},
                          Case{"#004a#004#004b#004c#003#001d#001#003", "c"}}) {
        EXPECT_EQ(StripIBQueryMarkers(QString::fromLatin1(c.In)), QString::fromLatin1(c.Out)) << c.In;
    }
    // Every pair of a long script goes, each with its text.
    QString script;
    QString stripped;
    // Each of the 3000 lines holds one #003 pair. The expected text is the same line without " AND
    // G=1", so every pair must go however long the script is, and the CRLF line ends are kept as
    // they are.
    for (int i = 0; i < 3000; ++i) {
        script += QStringLiteral("UPDATE T SET D=CURRENT_DATE WHERE K=%1#003 AND G=1#003;\r\n").arg(i);
        stripped += QStringLiteral("UPDATE T SET D=CURRENT_DATE WHERE K=%1;\r\n").arg(i);
    }
    EXPECT_EQ(StripIBQueryMarkers(script), stripped);
}

// The table has two rows, so a filter that excludes one name returns exactly one row.
class VtIBQueryTest : public db::test::FirebirdSchemaTest<VtIBQueryTest> {
public:
    static QString Schema()
    {
        return QStringLiteral(
            "CREATE TABLE STOK (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(30));\n"
            "INSERT INTO STOK VALUES (1, 'Kalem');\n"
            "INSERT INTO STOK VALUES (2, 'Silgi');\n");
    }

protected:
    // The program file is pointed into the temporary folder so that the debug marker and query
    // files land there. The database and the transaction are linked both ways, so a query tied
    // only to the database opens on Transaction.
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(FProgramDir.isValid());
        SetProgramExeFile(FProgramDir.filePath(QStringLiteral("program")));
        Database.SetDatabaseName(DatabasePath());
        Database.Params().SetValues(QStringLiteral("user_name"), QLatin1String(vt::test::kFirebirdUser));
        Database.Params().SetValues(QStringLiteral("password"), QLatin1String(vt::test::kFirebirdPassword));
        Database.SetDefaultTransaction(&Transaction);
        Transaction.SetDefaultDatabase(&Database);
        Query.SetDatabase(&Database);
    }
    // Clearing the program file keeps later tests from writing beside a folder that is about to be
    // removed.
    void TearDown() override { SetProgramExeFile(QString()); }

    QString ProgramFile(const QString& name) const { return FProgramDir.filePath(name); }

    QTemporaryDir FProgramDir;
    db::TIBDatabase Database;
    db::TIBTransaction Transaction;
    TVtIBQuery Query;
};

// The field list "ID#001, AD#001" keeps only ID, so one field is returned. The parameter
// "Kalem#002 gizli#002" becomes "Kalem", so WHERE AD <> 'Kalem' leaves row 2. Opening starts the
// default transaction.
TEST_F(VtIBQueryTest, OpensWithoutMarkersInTextAndTextParameters)
{
    Query.SQL().SetText(QStringLiteral("SELECT ID#001, AD#001 FROM STOK WHERE AD <> :AD ORDER BY ID"));
    Query.ParamByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Kalem#002 gizli#002"));
    Query.Open();
    EXPECT_EQ(Query.FieldCount(), 1);
    EXPECT_EQ(Query.ParamByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Kalem"));
    EXPECT_EQ(Query.RecordCount(), 1);
    EXPECT_EQ(Query.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    EXPECT_TRUE(Transaction.InTransaction());
}

// With no marker file, no debug file is written. Once the marker exists, the file holds only the
// last query opened. Its LF line ends become CRLF, and a "//Parameters" block follows with every
// value masked. The string parameter is masked inside quotes and the integer one is not.
TEST_F(VtIBQueryTest, DebugFileHoldsTheLastQueryAndMaskedParameters)
{
    Query.SQL().SetText(QStringLiteral("SELECT AD FROM STOK WHERE ID = :ID"));
    Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
    Query.Open();
    EXPECT_FALSE(QFile::exists(ProgramFile(QLatin1String(SqlDebugQueryFile))));
    Query.Close();

    QFile marker(ProgramFile(QLatin1String(SqlDebugMarkerFile)));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    Query.Open();
    Query.Close();
    Query.SQL().SetText(QStringLiteral("SELECT AD FROM STOK\nWHERE AD = :AD OR ID = :ID"));
    Query.ParamByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Silgi"));
    Query.Open();
    QFile file(ProgramFile(QLatin1String(SqlDebugQueryFile)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("SELECT AD FROM STOK\r\nWHERE AD = :AD OR ID = :ID\r\n//Parameters\r\n"
                             "AD='***'\r\nID=***\r\n"));
}

// IBQueryOwnTransaction is read at Open and switched off right after it, so no other query makes
// its own transaction. FreeTransaction drops the transaction, leaves the query with none and
// closes it. A query given the shared transaction afterwards makes no transaction of its own.
TEST_F(VtIBQueryTest, OwnTransactionIsMadeAtOpenAndEndedByFreeTransaction)
{
    IBQueryOwnTransaction = true;
    Query.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM STOK"));
    Query.Open();
    IBQueryOwnTransaction = false;
    db::TIBTransaction* own = Query.OwnTransaction();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Query.Transaction(), own);
    EXPECT_EQ(own->Params().ToStringList(), QStringList({"read_committed", "rec_version", "nowait"}));
    EXPECT_TRUE(own->InTransaction());
    EXPECT_FALSE(Transaction.InTransaction());

    Query.FreeTransaction();
    EXPECT_EQ(Query.OwnTransaction(), nullptr);
    EXPECT_EQ(Query.Transaction(), nullptr);
    EXPECT_FALSE(Query.Active());  // a query whose transaction goes is closed
    Query.SetTransaction(&Transaction);
    Query.Open();
    EXPECT_EQ(Query.OwnTransaction(), nullptr);
    EXPECT_EQ(Query.FieldByName(QStringLiteral("COUNT"))->AsInteger(), 2);
}

// The logger's allowed types and file are saved and restored around the query, and Flush runs
// before the file is read. The expected line has the query's newline turned into a space, followed
// by two blanks and "--Executing Time=<n> ms".
TEST_F(VtIBQueryTest, TimingLogsTheTextAndTheMilliseconds)
{
    TVtLogger* logger = TVtLogger::Instance();
    const TLogEventTypes allowed = logger->AllowedTypes();
    const QString previousFile = logger->DefaultLogFile();
    const QString log = ProgramFile(QStringLiteral("timing.log"));
    logger->SetAllowedTypes(TLogEventTypes({etDebug}));
    logger->SetDefaultLogFile(log);
    IBQueryTiming = true;
    Query.SQL().SetText(QStringLiteral("SELECT AD\nFROM STOK"));
    Query.Open();
    IBQueryTiming = false;
    EXPECT_TRUE(logger->Flush());
    logger->SetAllowedTypes(allowed);
    logger->SetDefaultLogFile(previousFile);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QRegularExpression(
        QStringLiteral("SELECT AD FROM STOK  --Executing Time=\\d+ ms"))));
}

}  // namespace
}  // namespace vt
