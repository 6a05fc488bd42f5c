// The AnyDAC query on one back end: SQLite's dates kept as text, autoincrement keys and indexes;
// Firebird's generators and quoted names.
#include "platform/db/adquery.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/script.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/db/tests/querydbtest.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vt::db::test {
namespace {

class SqliteQueryTest : public QueryDbTest {
protected:
    void SetUp() override
    {
        QueryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeDatabase(bkSQLite);
    }
};

// SQLite keeps dates as text: each reads back as its day, leap days and the ends of the range
// included, also when a time follows the date.
TEST_F(SqliteQueryTest, DatesKeptAsTextReadAsTheirDays)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE DAYS (ID INTEGER NOT NULL PRIMARY KEY, D DATE)"));
    const QDate dates[] = {QDate(1, 1, 1), QDate(1600, 2, 29), QDate(1899, 12, 30), QDate(1900, 3, 1),
                           QDate(2000, 2, 29), QDate(2024, 12, 31), QDate(9999, 12, 31)};
    int id = 0;
    for (const QDate& date : dates)
        Conn.ExecSQL(QStringLiteral("INSERT INTO DAYS VALUES (%1, '%2')").arg(++id).arg(date.toString(Qt::ISODate)));
    Conn.ExecSQL(QStringLiteral("INSERT INTO DAYS VALUES (101, '2024-07-01 10:30:00')"));
    SetSql(QStringLiteral("SELECT ID, D FROM DAYS ORDER BY ID"));
    Q.Open();
    for (const QDate& date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(F("D")->AsDateTime(), EncodeDate(date.year(), date.month(), date.day()));
        Q.Next();
    }
    EXPECT_EQ(F("ID")->AsInteger(), 101);
    EXPECT_EQ(F("D")->AsDateTime(), EncodeDate(2024, 7, 1));
}

// SQLite keeps any value in any column: each reads back as the engine holds it, in the form of
// its field: a 64-bit integer in an INTEGER column, whole and decimal numbers in a NUMERIC one, an
// empty text apart from NULL, a number a text column turned into text.
TEST_F(SqliteQueryTest, EveryStorageClassReadsBackAsTheEngineHoldsIt)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE MIX (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, N NUMERIC(15,2), "
                                "T VARCHAR(30), D DATE)"));
    const char* rows[] = {
        "INSERT INTO MIX VALUES (1, 3000000000, 5, 'Çağ – ürün', '2024-02-29')",
        "INSERT INTO MIX VALUES (2, -7, 1.25, '', '2024-07-01 10:30:00')",
        "INSERT INTO MIX VALUES (3, NULL, NULL, NULL, NULL)",
        "INSERT INTO MIX VALUES (4, 8, 7, 12, NULL)",
    };
    for (const char* sql : rows)
        Conn.ExecSQL(QString::fromUtf8(sql));
    SetSql(QStringLiteral("SELECT ID, I, N, T, D FROM MIX ORDER BY ID"));
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), 4);
    EXPECT_EQ(F("I")->AsLargeInt(), 3000000000LL);
    EXPECT_EQ(F("N")->AsFloat(), 5.0);
    EXPECT_EQ(F("T")->AsString(), QStringLiteral("Çağ – ürün"));
    EXPECT_EQ(F("D")->AsDateTime(), EncodeDate(2024, 2, 29));
    Q.Next();
    EXPECT_EQ(F("I")->AsInteger(), -7);
    EXPECT_EQ(F("N")->AsFloat(), 1.25);
    EXPECT_FALSE(F("T")->IsNull());
    EXPECT_EQ(F("T")->AsString(), QString());
    EXPECT_EQ(F("D")->AsDateTime(), EncodeDate(2024, 7, 1));
    Q.Next();
    for (const char* name : {"I", "N", "T", "D"})
        EXPECT_TRUE(F(name)->IsNull()) << name;
    Q.Next();
    // TEXT affinity keeps 12 as the text "12".
    EXPECT_EQ(F("T")->AsString(), QStringLiteral("12"));
    EXPECT_EQ(F("I")->AsInteger(), 8);
    EXPECT_EQ(F("N")->AsFloat(), 7.0);
}

// Texts come back as SQLite holds them whatever their characters, on every row (the first comes
// through the driver, the rest are read from the engine), and an ASCII text read that way edits
// and posts like any other.
TEST_F(SqliteQueryTest, TextsOfAnyCharactersReadBackAsStored)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE TXT (ID INTEGER NOT NULL PRIMARY KEY, T VARCHAR(60))"));
    const QString texts[] = {
        QStringLiteral("first row"),
        QStringLiteral("plain ASCII, longer than eight bytes"),
        QStringLiteral("12345678"),
        QStringLiteral("1234567\u00e9"),
        QStringLiteral("abcdefgh\u011f"),
        QStringLiteral("caf\u00e9 cr\u00e8me"),
        QStringLiteral("\u00c7a\u011f \u2013 \u00fcr\u00fcn"),
        QString::fromUtf8("emoji \xF0\x9F\x98\x80 after"),
        QStringLiteral("x"),
        QString(),
    };
    int id = 0;
    for (const QString& text : texts) {
        QString literal = text;
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        Conn.ExecSQL(QStringLiteral("INSERT INTO TXT VALUES (%1, '%2')").arg(++id).arg(literal));
    }
    SetSql(QStringLiteral("SELECT ID, T FROM TXT ORDER BY ID"));
    Q.Open();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(F("T")->IsNull());
        EXPECT_EQ(F("T")->AsString(), text);
        Q.Next();
    }
    Q.First();
    Q.Next();
    Q.Edit();
    F("T")->SetAsString(F("T")->AsString() + QStringLiteral(" \u011f"));
    Q.Post();
    EXPECT_EQ(F("T")->AsString(), QStringLiteral("plain ASCII, longer than eight bytes \u011f"));
    Q.Next();
    EXPECT_EQ(F("T")->AsString(), QStringLiteral("12345678"));
}

// Texts of any bytes, well-formed UTF-8 or not, read back as SQLite's own UTF-16 gives them (its
// replacement characters included), in a UTF-8 database and in a UTF-16 one, and a date column's
// texts that are dates read as their days.
TEST_F(SqliteQueryTest, TextsOfAnyBytesReadAsTheEngineDecodesThem)
{
    // Hex of the bytes of each text after the first row (which comes through the driver).
    const char* const hexes[] = {
        "41424344454647484950",                      // ASCII, longer than eight bytes
        "C387C3B6C3BC20616263",                      // Latin-1 characters
        "C4B1C59FC49FC4B0C59EC49E",                  // Turkish letters
        "C39C72C3BC6E206164C4B12031323320E2809320C387",   // ASCII, two- and three-byte characters
        "E6BCA2E5AD97E3818BE381AA",                  // three-byte characters only
        "EFBFBD",                                    // U+FFFD itself
        "EFBFBE", "EFBFBF",                          // U+FFFE, U+FFFF
        "61F09F988062",                              // a character past U+FFFF
        "C0AF", "E080AF", "C1BF",                    // overlong forms
        "EDA080", "EDBFBF",                          // surrogates written as UTF-8
        "80", "41BF42",                              // continuation bytes alone
        "C3", "6162E282",                            // cut at the end
        "C341", "E28241",                            // cut by an ASCII byte
        "F8888080", "FF", "F4908080",                // not UTF-8 at all, past U+10FFFF
        "313233343536373839C3",                      // eight ASCII bytes then a cut character
        "",                                          // empty
    };
    const auto check = [&](TADConnection& c, TADQuery& q) {
        c.ExecSQL(QStringLiteral("CREATE TABLE TXT (ID INTEGER NOT NULL PRIMARY KEY, T VARCHAR(60), D DATE)"));
        c.ExecSQL(QStringLiteral("INSERT INTO TXT VALUES (0, 'first', '2024-02-29')"));
        int id = 0;
        for (const char* hex : hexes) {
            ++id;
            c.ExecSQL(QStringLiteral("INSERT INTO TXT VALUES (%1, CAST(X'%2' AS TEXT), '2024-07-0%3 %4')")
                          .arg(id).arg(QLatin1String(hex)).arg(id % 9 + 1).arg(QLatin1String(hex).left(6)));
        }
        // What the engine itself makes of the bytes: the Qt driver takes its UTF-16.
        QSqlQuery bare(QSqlDatabase::database(c.QtConnectionName()));
        ASSERT_TRUE(bare.exec(QStringLiteral("SELECT T FROM TXT ORDER BY ID")));
        QStringList expected;
        while (bare.next())
            expected.append(bare.value(0).toString());
        bare.finish();
        ASSERT_EQ(expected.size(), qsizetype(std::size(hexes)) + 1);
        q.SetConnection(&c);
        q.SQL().SetText(QStringLiteral("SELECT ID, T, D FROM TXT ORDER BY ID"));
        q.Open();
        ASSERT_EQ(q.RecordCount(), expected.size());
        for (const QString& text : std::as_const(expected)) {
            const int row = q.FieldByName(QStringLiteral("ID"))->AsInteger();
            SCOPED_TRACE(row);
            EXPECT_FALSE(q.FieldByName(QStringLiteral("T"))->IsNull());
            EXPECT_EQ(q.FieldByName(QStringLiteral("T"))->AsString(), text);
            EXPECT_EQ(q.FieldByName(QStringLiteral("D"))->AsDateTime(),
                      row == 0 ? EncodeDate(2024, 2, 29) : EncodeDate(2024, 7, row % 9 + 1));
            q.Next();
        }
        EXPECT_TRUE(q.Eof());
        q.Close();
    };
    {
        SCOPED_TRACE("UTF-8 database");
        check(Conn, Q);
    }
    {
        SCOPED_TRACE("UTF-16 database");
        TADConnection c;
        UseSqlite(c, Folder() + QStringLiteral("/utf16.db"));
        c.Open();
        c.ExecSQL(QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
        EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("PRAGMA encoding")).toString(), QStringLiteral("UTF-16le"));
        TADQuery q;
        check(c, q);
    }
}

// An error the engine meets after the first row ends the open with the engine's message.
TEST_F(SqliteQueryTest, AnErrorAfterTheFirstRowFailsTheOpen)
{
    SetSql(QStringLiteral("SELECT ID, CASE WHEN ID = 3 THEN abs(-9223372036854775808) ELSE ID END AS V "
                          "FROM ITEM ORDER BY ID"));
    try {
        Q.Open();
        FAIL() << "the open did not fail";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("[SQLite] integer overflow"));
    }
    EXPECT_FALSE(Q.Active());
}

TEST_F(SqliteQueryTest, AnAutoincrementKeyComesBackToTheInsertedRecord)
{
    SetSql(QStringLiteral("SELECT ID, TXT FROM LOG"));
    Q.Open();
    for (const char* text : {"ilk", "ikinci"}) {
        Q.Append();
        F("TXT")->SetAsString(QString::fromUtf8(text));
        Q.Post();
    }
    Q.First();
    EXPECT_EQ(F("ID")->AsInteger(), 1);
    Q.Next();
    EXPECT_EQ(F("ID")->AsInteger(), 2);
    Q.Edit();
    F("TXT")->SetAsString(QStringLiteral("son"));
    Q.Post();
    EXPECT_EQ(Committed(QStringLiteral("SELECT TXT FROM LOG WHERE ID = 2")).toString(), QStringLiteral("son"));

    // A key given is kept; in cached updates the id comes back when the change is applied.
    Q.Append();
    F("ID")->SetAsInteger(10);
    F("TXT")->SetAsString(QStringLiteral("onuncu"));
    Q.Post();
    EXPECT_EQ(F("ID")->AsInteger(), 10);
    Q.SetCachedUpdates(true);
    Q.Append();
    F("TXT")->SetAsString(QStringLiteral("sonraki"));
    Q.Post();
    EXPECT_TRUE(F("ID")->IsNull());
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_EQ(F("ID")->AsInteger(), 11);
    Q.Delete();
    EXPECT_EQ(Q.ApplyUpdates(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 3);
}

TEST_F(SqliteQueryTest, IndexesOrderTheRecords)
{
    Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID, DEPT_ID, NAME) VALUES (5, 1, 'çanta')"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID, DEPT_ID, NAME) VALUES (6, 1, 'Çizgi')"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO ITEM (ID, DEPT_ID, NAME) VALUES (7, 1, 'kalem')"));
    SetSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    TADIndex* byName = Q.Indexes().Add();
    byName->SetName(QStringLiteral("BY_NAME"));
    byName->SetFields(QStringLiteral("NAME"));
    byName->SetActive(true);
    TADIndex* byNameDesc = Q.Indexes().Add();
    byNameDesc->SetName(QStringLiteral("BY_NAME_DESC"));
    byNameDesc->SetFields(QStringLiteral("NAME"));
    byNameDesc->SetOptions(soDescending);
    byNameDesc->SetActive(true);
    TADIndex* noCase = Q.Indexes().Add();
    noCase->SetName(QStringLiteral("BY_NAME_NOCASE"));
    noCase->SetFields(QStringLiteral("NAME"));
    noCase->SetOptions(soNoCase);
    noCase->SetActive(true);
    EXPECT_EQ(Q.Indexes().FindIndex(QStringLiteral("by_name")), byName);

    struct Case {
        const char* Index;
        QStringList Names;
    };
    const Case cases[] = {
        {"", {"Kalem", "Defter", "Silgi", "Cetvel", "çanta", "Çizgi", "kalem"}},
        {"BY_NAME", {"Cetvel", "çanta", "Çizgi", "Defter", "kalem", "Kalem", "Silgi"}},
        {"BY_NAME_DESC", {"Silgi", "Kalem", "kalem", "Defter", "Çizgi", "çanta", "Cetvel"}},
        // Without case the two "kalem"s are equal and keep the server's order.
        {"BY_NAME_NOCASE", {"Cetvel", "çanta", "Çizgi", "Defter", "Kalem", "kalem", "Silgi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Q.Close();
        Q.SetIndexName(QString::fromLatin1(c.Index));
        Q.Open();
        EXPECT_EQ(Names(Q), c.Names);
        Q.Refresh();
        EXPECT_EQ(Names(Q), c.Names);
    }

    // A posted record takes its place and stays current.
    Q.SetIndexName(QStringLiteral("BY_NAME"));
    Q.Append();
    F("ID")->SetAsInteger(8);
    F("NAME")->SetAsString(QStringLiteral("Ayna"));
    Q.Post();
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Ayna"));
    EXPECT_EQ(Q.RecNo(), 1);
    EXPECT_EQ(F("ID")->AsInteger(), 8);
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Zımba"));
    Q.Post();
    EXPECT_EQ(Names(Q).last(), QStringLiteral("Zımba"));
    EXPECT_EQ(Q.RecNo(), 8);

    // Switching the index while open keeps the current record.
    ASSERT_TRUE(Q.Locate(QStringLiteral("NAME"), QStringLiteral("Defter")));
    EXPECT_EQ(Q.RecNo(), 4);
    Q.SetIndexName(QStringLiteral("BY_NAME_DESC"));
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Zımba"));
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Defter"));
    EXPECT_EQ(Q.RecNo(), 5);

    // With no name the selected index orders; without one the order stays until a refresh.
    Q.SetIndexName(QString());
    byName->SetSelected(true);
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Cetvel"));
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Defter"));
    byName->SetSelected(false);
    EXPECT_EQ(Names(Q).first(), QStringLiteral("Cetvel"));
    Q.Refresh();
    EXPECT_EQ(Names(Q), QStringList({"Kalem", "Defter", "Silgi", "Cetvel", "çanta", "Çizgi", "kalem", "Zımba"}));
    EXPECT_EQ(F("NAME")->AsString(), QStringLiteral("Defter"));

    // A change of an index that does not order leaves an edit alone.
    byName->SetSelected(true);
    Q.Edit();
    F("NAME")->SetAsString(QStringLiteral("Dosya"));
    noCase->SetFields(QStringLiteral("ID"));
    EXPECT_EQ(Q.State(), dsEdit);
    Q.Cancel();
}

TEST_F(SqliteQueryTest, AnIndexOverACalculatedFieldOrdersByItsColumnsOnly)
{
    SetSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    for (const char* name : {"ID", "NAME"}) {
        std::unique_ptr<TField> field = name[0] == 'I' ? std::unique_ptr<TField>(std::make_unique<TIntegerField>())
                                                       : std::make_unique<TWideStringField>();
        field->SetFieldName(QString::fromLatin1(name));
        Q.AddField(std::move(field));
    }
    auto label = std::make_unique<TWideStringField>();
    label->SetFieldName(QStringLiteral("LABEL"));
    label->SetFieldKind(fkCalculated);
    Q.AddField(std::move(label));
    Q.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("LABEL"))->SetAsString(ds.FieldByName(QStringLiteral("NAME"))->AsString());
    };
    TADIndex* index = Q.Indexes().Add();
    index->SetName(QStringLiteral("BY_LABEL_ID"));
    index->SetFields(QStringLiteral("LABEL;ID"));
    index->SetOptions(soDescending);
    index->SetActive(true);
    Q.SetIndexName(QStringLiteral("BY_LABEL_ID"));
    Q.Open();
    EXPECT_EQ(Names(Q), QStringList({"Cetvel", "Silgi", "Defter", "Kalem"}));
    Q.Refresh();
    EXPECT_EQ(Names(Q), QStringList({"Cetvel", "Silgi", "Defter", "Kalem"}));
}

class FirebirdQueryTest : public QueryDbTest {
protected:
    void SetUp() override
    {
        QueryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeDatabase(bkFirebird);
    }
};

// Every kind of column a select gives reads back as Qt's Firebird driver reads it over the same
// rows (a bare QSqlQuery is the reference): integers of each width, exact numerics of each width
// with their scales, both floating-point widths, dates, times, time stamps, CHAR without its
// padding, texts of any bytes a column without a character set holds, and NULL in each column.
TEST_F(FirebirdQueryTest, EveryKindOfColumnReadsAsTheDriverReadsIt)
{
    Conn.ExecSQL(QStringLiteral(
        "CREATE TABLE KINDS (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
        "N4 NUMERIC(4,2), N9 NUMERIC(9,3), N18 NUMERIC(18,4), F FLOAT, DP DOUBLE PRECISION, "
        "D DATE, T TIME, TS TIMESTAMP, C CHAR(6), V VARCHAR(40), R VARCHAR(20) CHARACTER SET NONE)"));
    const char* const rows[] = {
        "1, -32768, -2147483648, -9223372036854775807, -327.68, -2147483.648, -99999999999.9999, "
        "-3.4e38, -1.7976931348623157e308, '0001-01-01', '00:00:00', '1858-11-17 00:00:00', '', '', x''",
        "2, 32767, 2147483647, 9223372036854775807, 327.67, 2147483.647, 99999999999.9999, "
        "1.5e-30, 2.5e-300, '9999-12-31', '23:59:59.9999', '9999-12-31 23:59:59.9999', "
        "'abc', 'Ürün adı – Çağ', x'C387C3B6'",
        "3, 0, 0, 0, 0.01, 0.001, 0.0001, 0.1, 0.1, '2024-02-29', '12:34:56.789', '2024-02-29 12:34:56.789', "
        "'İşçi', '   kenar   ', x'C0AF'",
        "4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "5, 7, 8, 9, 1.25, 12.345, 1.2345, 1.5, 2.5, '1858-11-16', '00:00:00.0001', '1858-11-16 23:59:59', "
        "'a b  ', 'x', x'FF41EDA080'",
    };
    for (const char* row : rows)
        Conn.ExecSQL(QStringLiteral("INSERT INTO KINDS VALUES (%1)").arg(QString::fromUtf8(row)));
    const QString select = QStringLiteral("SELECT * FROM KINDS ORDER BY ID");

    vt::test::BareFirebird bare(FPath);
    ASSERT_TRUE(bare.Error().isEmpty()) << bare.Error().toStdString();
    QString error;
    const QList<QVariantList> expected = bare.Rows(select, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(expected.size(), qsizetype(std::size(rows)));

    SetSql(select);
    Q.Open();
    ASSERT_EQ(Q.RecordCount(), expected.size());
    ASSERT_EQ(Q.FieldCount(), int(expected[0].size()));
    for (const QVariantList& values : std::as_const(expected)) {
        SCOPED_TRACE(values[0].toInt());
        for (int i = 0; i < int(values.size()); ++i) {
            const TField* field = Q.Fields()[i];
            const QVariant& v = values[i];
            SCOPED_TRACE(field->FieldName().toStdString());
            ASSERT_EQ(field->IsNull(), v.isNull());
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong:
                EXPECT_EQ(field->AsLargeInt(), v.toLongLong());
                break;
            case QMetaType::Double:
                // An exact numeric's field keeps its decimals, rounding off the last bit of the double.
                EXPECT_DOUBLE_EQ(field->AsFloat(), v.toDouble());
                break;
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                EXPECT_EQ(field->AsDateTime(), EncodeDate(d.year(), d.month(), d.day()));
                break;
            }
            case QMetaType::QTime: {
                const QTime t = v.toTime();
                EXPECT_EQ(field->AsDateTime(), EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                const QDate d = dt.date();
                const QTime t = dt.time();
                // Before Delphi's day 0 the time of day counts away from zero, as the day does.
                const TDateTime day = EncodeDate(d.year(), d.month(), d.day());
                const TDateTime time = EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
                EXPECT_EQ(field->AsDateTime(), day < 0 ? day - time : day + time);
                break;
            }
            case QMetaType::QString: {
                QString text = v.toString();
                // A CHAR column hands its text over without the blanks that pad it.
                if (field->FieldName() == u"C") {
                    while (text.endsWith(u' '))
                        text.chop(1);
                }
                EXPECT_EQ(field->AsString(), text);
                break;
            }
            default:
                ADD_FAILURE() << "the driver gave " << v.typeName();
            }
        }
        Q.Next();
    }
    EXPECT_TRUE(Q.Eof());
    Q.Close();
}

// An error the engine meets at a later row ends the open with the engine's own message.
TEST_F(FirebirdQueryTest, AnErrorAtALaterRowFailsTheOpen)
{
    const QString select = QStringLiteral("SELECT ID, 10 / (ID - 3) AS V FROM ITEM ORDER BY ID");
    vt::test::BareFirebird bare(FPath);
    QString message;
    bare.Rows(select, &message);
    ASSERT_FALSE(message.isEmpty());
    SetSql(select);
    try {
        Q.Open();
        FAIL() << "the open did not fail";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_FALSE(Q.Active());
}

TEST_F(FirebirdQueryTest, GeneratorsThroughSpGenId)
{
    TADScript script(&Conn);
    ASSERT_TRUE(script.ExecuteScript(QStringLiteral("CREATE SEQUENCE G_T;\n"
                                                    "CREATE TABLE T (ID BIGINT NOT NULL PRIMARY KEY);\n") +
                                     vt::test::SpGenIdScript()));

    SetSql(QStringLiteral("INSERT INTO T (ID) VALUES ((SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)))"));
    Q.ExecSQL();
    EXPECT_EQ(Q.RowsAffected(), 1);
    Conn.StartTransaction();
    Q.ExecSQL();
    Conn.Commit();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID IN (1, 2)")).toInt(), 2);

    struct Case {
        const char* Sql;
        qlonglong Value;
    };
    const Case reads[] = {
        {"SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 0)", 2},
        {"SELECT (SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 0)) AS GEN_VALUE FROM RDB$DATABASE", 2},
        {"SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 5)", 7},
        {"EXECUTE PROCEDURE SP_GEN_ID('G_T', 0)", 7},
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.Sql);
        SetSql(QString::fromLatin1(c.Sql));
        Q.Open();
        ASSERT_EQ(Q.RecordCount(), 1);
        EXPECT_EQ(F("GEN_VALUE")->AsLargeInt(), c.Value);
        Q.Close();
    }

    // A record whose key the generator gives, written back by the query.
    SetSql(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    Q.Open();
    Q.Append();
    F("ID")->SetAsLargeInt(
        Conn.ExecSQLScalar(QStringLiteral("SELECT GEN_VALUE FROM SP_GEN_ID('G_T', 1)")).toLongLong());
    Q.Post();
    EXPECT_EQ(F("ID")->AsLargeInt(), 8);
    EXPECT_EQ(Committed(QStringLiteral("SELECT MAX(ID) FROM T")).toLongLong(), 8);
}

TEST_F(FirebirdQueryTest, NamesMadeWithQuotesAreWrittenWithQuotes)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE \"Notlar\" (\"id\" INTEGER NOT NULL PRIMARY KEY, \"Metin\" VARCHAR(20))"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO \"Notlar\" VALUES (1, 'bir')"));
    SetSql(QStringLiteral("SELECT \"id\", \"Metin\" FROM \"Notlar\""));
    Q.Open();
    EXPECT_EQ(F("Metin")->Origin(), QStringLiteral("Notlar.Metin"));
    Q.Edit();
    F("Metin")->SetAsString(QStringLiteral("birinci"));
    Q.Post();
    Q.Append();
    F("id")->SetAsInteger(2);
    F("Metin")->SetAsString(QStringLiteral("iki"));
    Q.Post();
    Q.First();
    Q.Delete();
    EXPECT_EQ(Committed(QStringLiteral("SELECT LIST(\"Metin\") FROM \"Notlar\"")).toString(), QStringLiteral("iki"));
}

}  // namespace
}  // namespace vt::db::test
