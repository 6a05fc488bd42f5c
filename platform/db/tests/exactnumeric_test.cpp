// NUMERIC and DECIMAL columns on embedded Firebird keep every digit a BCD field holds, through
// both query families, by insert, edit, parameter and refresh, the currency limits included;
// what does not fit is refused with nothing stored. Every expected value is what a bare QIBASE
// connection reads of Firebird's own storage as text (CAST(... AS VARCHAR(40))).
#include "platform/db/fieldclasses.h"
#include "platform/db/ibdataset.h"
#include "platform/db/tests/querydbtest.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <memory>

namespace vt::db::test {
namespace {

// How the user gives the value.
enum TEntry { enText, enCurrency, enFloat };

// One value posted into a column, and what Firebird keeps of it.
struct TMoneyCase {
    const char* Name;
    const char* Column;  // N4 is NUMERIC(18,4), N2 NUMERIC(18,2), D4 DECIMAL(18,4)
    TEntry Entry;
    const char* Text;    // typed, with a dot for the decimal separator (enText)
    qint64 Scaled;       // the Currency times 10,000 (enCurrency)
    double Float;        // enFloat
    const char* Stored;  // Firebird's text of the stored value
};

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

const TMoneyCase kCases[] = {
    {"CurrencyMaximumTyped", "N4", enText, "922337203685477.5807", 0, 0, "922337203685477.5807"},
    {"CurrencyMaximum", "N4", enCurrency, nullptr, kMax, 0, "922337203685477.5807"},
    {"CurrencyMinimum", "N4", enCurrency, nullptr, kMin, 0, "-922337203685477.5808"},
    {"FourteenDigitsFourDecimals", "N4", enText, "12345678901234.5678", 0, 0, "12345678901234.5678"},
    {"FourteenDigitsFourDecimalsNegative", "N4", enCurrency, nullptr, -123456789012345678, 0,
     "-12345678901234.5678"},
    {"EighteenNines", "N4", enText, "99999999999999.9999", 0, 0, "99999999999999.9999"},
    {"DecimalColumn", "D4", enCurrency, nullptr, -999999999999999999, 0, "-99999999999999.9999"},
    {"TwoDecimalsLargest", "N2", enText, "922337203685477.58", 0, 0, "922337203685477.58"},
    {"TwoDecimalsSmallest", "N2", enText, "-922337203685477.58", 0, 0, "-922337203685477.58"},
    // Values in the normal range round rather than truncate.
    {"TenthPlusFifth", "N2", enFloat, nullptr, 0, 0.1 + 0.2, "0.30"},
    {"OneFifteen", "N2", enFloat, nullptr, 0, 1.15, "1.15"},
    {"EightNinetyFive", "N2", enFloat, nullptr, 0, 8.95, "8.95"},
    {"FiveDecimalsTyped", "N4", enText, "1.23456", 0, 0, "1.2346"},
};

// The text of an exact value with a column's decimals, as Firebird writes it.
QString Fixed(Currency value, int decimals)
{
    const qint64 scaled = value.Scaled();
    const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / 10000) + u'.' +
                   QString::number(magnitude % 10000).rightJustified(4, u'0').left(decimals);
    return scaled < 0 ? u'-' + text : text;
}

int Decimals(const char* column)
{
    return QByteArray(column) == "N2" ? 2 : 4;
}

class ExactNumericTest : public QueryDbTest {
protected:
    void SetUp() override
    {
        QueryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeDatabase(bkFirebird);
        if (HasFatalFailure())
            return;
        Conn.ExecSQL(QStringLiteral("CREATE TABLE MONEY (ID INTEGER NOT NULL PRIMARY KEY, N4 NUMERIC(18,4), "
                                    "N2 NUMERIC(18,2), D4 DECIMAL(18,4), N9 NUMERIC(9,2), F6 NUMERIC(18,6))"));
        FBareName = QStringLiteral("bare-%1").arg(quintptr(this));
        QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FBareName);
        bare.setDatabaseName(FPath);
        bare.setUserName(QLatin1String(vt::test::kFirebirdUser));
        bare.setPassword(QLatin1String(vt::test::kFirebirdPassword));
        bare.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        ASSERT_TRUE(bare.open()) << bare.lastError().text().toStdString();
    }

    void TearDown() override
    {
        if (Tr && Tr->InTransaction())
            Tr->Rollback();
        Ds.reset();
        Tr.reset();
        Db.reset();
        QSqlDatabase::database(FBareName).close();
        QSqlDatabase::removeDatabase(FBareName);
        QueryDbTest::TearDown();
    }

    // Runs sql on the bare connection (committed at once).
    void BareExec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(FBareName));
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }

    // Firebird's text of the value in column of row id, "NULL" for NULL and "none" for no row.
    QString Stored(const char* column, int id, const char* table = "MONEY")
    {
        QSqlQuery q(QSqlDatabase::database(FBareName));
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM %2 WHERE ID = %3")
                                .arg(QLatin1String(column), QLatin1String(table))
                                .arg(id);
        if (!q.exec(sql))
            return QStringLiteral("failed: ") + q.lastError().text();
        if (!q.next())
            return QStringLiteral("none");
        return q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString();
    }

    // The rows of MONEY.
    int Rows()
    {
        QSqlQuery q(QSqlDatabase::database(FBareName));
        q.setForwardOnly(true);
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM MONEY")) && q.next() ? q.value(0).toInt() : -1;
    }

    // Gives field the value of c as the user gives it.
    static void Enter(TField& field, const TMoneyCase& c)
    {
        switch (c.Entry) {
        case enText:
            field.SetText(QString::fromLatin1(c.Text).replace(u'.', FormatSettings().DecimalSeparator));
            break;
        case enCurrency:
            field.SetAsCurrency(Currency::FromScaled(c.Scaled));
            break;
        case enFloat:
            field.SetAsFloat(c.Float);
            break;
        }
    }

    // An IBX data set on the test's database over MONEY, with its statements.
    TIBDataSet& IbDataSet(const QString& select = QStringLiteral("SELECT * FROM MONEY ORDER BY ID"))
    {
        Db = std::make_unique<TIBDatabase>();
        Db->SetDatabaseName(FPath);
        Db->Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
        Db->Params().Add(QStringLiteral("password=") + QLatin1String(vt::test::kFirebirdPassword));
        Tr = std::make_unique<TIBTransaction>(Db.get());
        Db->SetDefaultTransaction(Tr.get());
        Ds = std::make_unique<TIBDataSet>();
        Ds->SetDatabase(Db.get());
        Ds->SelectSQL().SetText(select);
        Ds->InsertSQL().SetText(QStringLiteral(
            "INSERT INTO MONEY (ID, N4, N2, D4, N9, F6) VALUES (:ID, :N4, :N2, :D4, :N9, :F6)"));
        Ds->ModifySQL().SetText(QStringLiteral(
            "UPDATE MONEY SET N4 = :N4, N2 = :N2, D4 = :D4, N9 = :N9, F6 = :F6 WHERE ID = :OLD_ID"));
        Ds->RefreshSQL().SetText(QStringLiteral("SELECT N4, N2, D4, N9, F6 FROM MONEY WHERE ID = :ID"));
        return *Ds;
    }

    QString FBareName;
    std::unique_ptr<TIBDatabase> Db;
    std::unique_ptr<TIBTransaction> Tr;
    std::unique_ptr<TIBDataSet> Ds;
};

// Each value goes in by insert and by edit; the field keeps what was posted, the server holds
// the same digits, and a refresh reads them back.
TEST_F(ExactNumericTest, AdQueryPostsEveryValueTheFieldHoldsExactly)
{
    for (int i = 0; i < int(std::size(kCases)); ++i)
        BareExec(QStringLiteral("INSERT INTO MONEY (ID) VALUES (%1)").arg(100 + i));
    SetSql(QStringLiteral("SELECT * FROM MONEY ORDER BY ID"));
    Q.Open();
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const TMoneyCase& c = kCases[i];
        SCOPED_TRACE(c.Name);
        Q.Append();
        F("ID")->SetAsInteger(i);
        Enter(*F(c.Column), c);
        Q.Post();
        EXPECT_EQ(Stored(c.Column, i), QLatin1String(c.Stored));
        EXPECT_EQ(Fixed(F(c.Column)->AsCurrency(), Decimals(c.Column)), QLatin1String(c.Stored));

        ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(100 + i), {}));
        Q.Edit();
        Enter(*F(c.Column), c);
        Q.Post();
        EXPECT_EQ(Stored(c.Column, 100 + i), QLatin1String(c.Stored));
    }
    Q.Refresh();
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const TMoneyCase& c = kCases[i];
        SCOPED_TRACE(c.Name);
        for (const int id : {i, 100 + i}) {
            ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(id), {}));
            EXPECT_EQ(Fixed(F(c.Column)->AsCurrency(), Decimals(c.Column)), QLatin1String(c.Stored));
        }
    }
}

// The IBX data set writes with its own statements and reads the row back with its refresh
// statement: the field then shows what the server holds.
TEST_F(ExactNumericTest, IbDataSetPostsAndReadsBackEveryValueExactly)
{
    for (int i = 0; i < int(std::size(kCases)); ++i)
        BareExec(QStringLiteral("INSERT INTO MONEY (ID) VALUES (%1)").arg(100 + i));
    TIBDataSet& ds = IbDataSet();
    ds.Open();
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const TMoneyCase& c = kCases[i];
        SCOPED_TRACE(c.Name);
        TField* field = ds.FieldByName(QLatin1String(c.Column));
        ds.Append();
        ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(i);
        Enter(*field, c);
        ds.Post();
        EXPECT_EQ(Fixed(field->AsCurrency(), Decimals(c.Column)), QLatin1String(c.Stored));

        ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(100 + i), {}));
        ds.Edit();
        Enter(*field, c);
        ds.Post();
        EXPECT_EQ(Fixed(field->AsCurrency(), Decimals(c.Column)), QLatin1String(c.Stored));
    }
    Tr->Commit();
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const TMoneyCase& c = kCases[i];
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Stored(c.Column, i), QLatin1String(c.Stored));
        EXPECT_EQ(Stored(c.Column, 100 + i), QLatin1String(c.Stored));
    }
}

// Parameters of both families carry the exact value in and find the one row that holds it,
// beside a row whose value a double could not tell from it.
TEST_F(ExactNumericTest, ParametersCarryEveryValueExactly)
{
    BareExec(QStringLiteral("INSERT INTO MONEY (ID, N4) VALUES (-1, 12345678901234.5680)"));
    SetSql(QStringLiteral("INSERT INTO MONEY (ID, N4, N2, D4) VALUES (:ID, :N4, :N2, :D4)"));
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const TMoneyCase& c = kCases[i];
        SCOPED_TRACE(c.Name);
        Q.ParamByName(QStringLiteral("ID"))->SetAsInteger(i);
        for (const char* column : {"N4", "N2", "D4"})
            Q.ParamByName(QLatin1String(column))->Clear();
        TParam* p = Q.ParamByName(QLatin1String(c.Column));
        switch (c.Entry) {
        case enText:
            p->SetAsBCD(StrToCurr(QString::fromLatin1(c.Text).replace(u'.', FormatSettings().DecimalSeparator)));
            break;
        case enCurrency:
            p->SetAsCurrency(Currency::FromScaled(c.Scaled));
            break;
        case enFloat:
            p->SetAsBCD(FloatToCurr(c.Float));
            break;
        }
        Q.ExecSQL();
        EXPECT_EQ(Stored(c.Column, i), QLatin1String(c.Stored));
    }

    // The value of a parameter finds its row and no other.
    const Currency fourteen = Currency::FromScaled(123456789012345678);
    SetSql(QStringLiteral("SELECT ID FROM MONEY WHERE N4 = :V ORDER BY ID"));
    Q.ParamByName(QStringLiteral("V"))->SetAsCurrency(fourteen);
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 1);
    EXPECT_EQ(F("ID")->AsInteger(), 3);
    Q.Close();

    TIBDataSet& ds = IbDataSet(QStringLiteral("SELECT * FROM MONEY WHERE N4 = :V ORDER BY ID"));
    ds.ParamByName(QStringLiteral("V"))->SetAsBCD(Currency::FromScaled(kMin));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("N4"))->AsCurrency(), Currency::FromScaled(kMin));
}

// A table written by another program with the limits of each column opens in both families, and
// the values read are the ones it holds.
TEST_F(ExactNumericTest, TablesHoldingTheLimitsOpen)
{
    BareExec(QStringLiteral("INSERT INTO MONEY (ID, N4, N2) VALUES (1, -922337203685477.5807 - 0.0001, "
                            "-922337203685477.58)"));
    BareExec(QStringLiteral("INSERT INTO MONEY (ID, N4, N2) VALUES (2, 922337203685477.5807, 922337203685477.58)"));
    BareExec(QStringLiteral("INSERT INTO MONEY (ID, N4, N2) VALUES (3, 12345678901234.5678, 0.01)"));
    const auto check = [&](TDataSet& d) {
        ASSERT_EQ(d.RecordCount(), 3);
        for (d.First(); !d.Eof(); d.Next()) {
            const int id = d.FieldByName(QStringLiteral("ID"))->AsInteger();
            SCOPED_TRACE(id);
            for (const char* column : {"N4", "N2"})
                EXPECT_EQ(Fixed(d.FieldByName(QLatin1String(column))->AsCurrency(), Decimals(column)),
                          Stored(column, id));
        }
    };
    EXPECT_EQ(Stored("N4", 1), QStringLiteral("-922337203685477.5808"));

    SetSql(QStringLiteral("SELECT * FROM MONEY ORDER BY ID"));
    Q.Open();
    check(Q);
    Q.Refresh();
    check(Q);

    TIBDataSet& ds = IbDataSet();
    ds.Open();
    check(ds);
}

// NUMERIC(18,2) holds a hundred times the range of a Currency, which a BCD field keeps: a table
// holding more does not open with another number; the error names the value the server holds.
TEST_F(ExactNumericTest, AValueBeyondTheFieldsRangeIsNamedNotAltered)
{
    BareExec(QStringLiteral("INSERT INTO MONEY (ID, N2) VALUES (1, 92233720368547758.07)"));
    ASSERT_EQ(Stored("N2", 1), QStringLiteral("92233720368547758.07"));
    SetSql(QStringLiteral("SELECT * FROM MONEY ORDER BY ID"));
    for (TDataSet* d : std::initializer_list<TDataSet*>{&Q, &IbDataSet()}) {
        const EDatabaseError e = Raised([&] { d->Open(); });
        EXPECT_TRUE(e.Message().contains(QStringLiteral("92233720368547758.07"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("'N2'"))) << e.Message().toStdString();
        EXPECT_FALSE(d->Active());
    }
}

// A value no field or column can hold is refused where it is given, and a value the column
// cannot hold is refused by the post: nothing is stored, no sign flips, the user's values stay.
TEST_F(ExactNumericTest, ValuesOutOfRangeAreRefusedAndNothingIsStored)
{
    SetSql(QStringLiteral("SELECT * FROM MONEY ORDER BY ID"));
    Q.Open();
    Q.Append();
    F("ID")->SetAsInteger(1);
    F("N4")->SetAsCurrency(Currency::FromScaled(12345));
    const QString beyond = QStringLiteral("922337203685477.5808").replace(u'.', FormatSettings().DecimalSeparator);
    EXPECT_THROW(F("N4")->SetText(beyond), EDatabaseError);
    EXPECT_THROW(F("N4")->SetAsFloat(1e16), EDatabaseError);
    EXPECT_THROW(F("N4")->SetAsLargeInt(922337203685478), EDatabaseError);
    EXPECT_EQ(F("N4")->AsCurrency(), Currency::FromScaled(12345));

    // NUMERIC(9,2) holds less than a Currency: the server refuses.
    F("N9")->SetAsCurrency(Currency::FromScaled(kMax));
    EXPECT_THROW(Q.Post(), EDatabaseError);
    EXPECT_EQ(Q.State(), dsInsert);
    EXPECT_EQ(F("N9")->AsCurrency(), Currency::FromScaled(kMax));
    EXPECT_EQ(Rows(), 0);

    // NUMERIC(18,6) keeps a double field; 10^13 needs more than its 64-bit integer.
    F("N9")->Clear();
    F("F6")->SetAsFloat(1e13);
    EXPECT_THROW(Q.Post(), EDatabaseError);
    EXPECT_EQ(Rows(), 0);
    F("F6")->SetAsFloat(1e12);
    Q.Post();
    EXPECT_EQ(Stored("F6", 1), QStringLiteral("1000000000000.000000"));
    EXPECT_EQ(Stored("N4", 1), QStringLiteral("1.2345"));

    TIBDataSet& ds = IbDataSet();
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
    ds.FieldByName(QStringLiteral("F6"))->SetAsFloat(-1e13);
    EXPECT_THROW(ds.Post(), EDatabaseError);
    EXPECT_EQ(ds.State(), dsInsert);
    ds.Cancel();
    Tr->Commit();
    EXPECT_EQ(Rows(), 1);

    // An EXECUTE BLOCK header takes nothing but "?", bound as the value of its type: every
    // digit goes in; beyond the header's range the value is refused by name.
    Q.Close();
    SetSql(QStringLiteral("EXECUTE BLOCK (X NUMERIC(18,4) = :X) RETURNS (Y VARCHAR(40)) AS "
                          "BEGIN Y = CAST(X AS VARCHAR(40)); SUSPEND; END"));
    Conn.StartTransaction();
    Q.ParamByName(QStringLiteral("X"))->SetAsBCD(Currency::FromScaled(15));
    Q.Open();
    EXPECT_EQ(F("Y")->AsString(), QStringLiteral("0.0015"));
    Q.Close();
    Q.ParamByName(QStringLiteral("X"))->SetAsBCD(Currency::FromScaled(123456789012345678));
    Q.Open();
    EXPECT_EQ(F("Y")->AsString(), QStringLiteral("12345678901234.5678"));
    Q.Close();
    SetSql(QStringLiteral("EXECUTE BLOCK (X NUMERIC(9,2) = :X) RETURNS (Y VARCHAR(40)) AS "
                          "BEGIN Y = CAST(X AS VARCHAR(40)); SUSPEND; END"));
    Q.ParamByName(QStringLiteral("X"))->SetAsBCD(Currency::FromScaled(123456789012345678));
    const EDatabaseError e = Raised([&] { Q.Open(); });
    EXPECT_TRUE(e.Message().contains(QStringLiteral("12345678901234.5678"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("parameter X"))) << e.Message().toStdString();
    Conn.Rollback();
}

// Beside a blob column the rows are read exactly, the limits too, and the blobs as written, also
// those the reading transaction wrote and has not committed; the rows of a view with a blob, whose
// blobs are the statement's own, alike.
TEST_F(ExactNumericTest, RowsWithABlobReadExactly)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE NOTED (ID INTEGER NOT NULL PRIMARY KEY, N4 NUMERIC(18,4), "
                                "N2 NUMERIC(18,2), NOTE BLOB SUB_TYPE TEXT, DATA BLOB SUB_TYPE BINARY)"));
    Conn.ExecSQL(QStringLiteral("CREATE VIEW V_NOTED AS SELECT ID, N4, N2, NOTE FROM NOTED"));
    BareExec(QStringLiteral("INSERT INTO NOTED VALUES (1, -922337203685477.5807 - 0.0001, -922337203685477.58, "
                            "'bir', x'00FF')"));
    BareExec(QStringLiteral("INSERT INTO NOTED VALUES (2, 922337203685477.5807, 922337203685477.58, 'dört', NULL)"));
    BareExec(QStringLiteral("INSERT INTO NOTED VALUES (3, -99999999999.9999, 9999999999999.99, NULL, x'')"));
    // The open rows hold the amounts and notes NOTED's three rows hold.
    const auto expectRowsAsStored = [&] {
        ASSERT_EQ(Q.RecordCount(), 3);
        for (int id = 1; id <= 3; ++id) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(id)));
            EXPECT_EQ(Fixed(F("N4")->AsCurrency(), 4), Stored("N4", id, "NOTED"));
            EXPECT_EQ(Fixed(F("N2")->AsCurrency(), 2), Stored("N2", id, "NOTED"));
            const QString note = Stored("NOTE", id, "NOTED");
            EXPECT_EQ(F("NOTE")->IsNull() ? QStringLiteral("NULL") : F("NOTE")->AsString(), note);
        }
    };
    SetSql(QStringLiteral("SELECT * FROM NOTED ORDER BY ID"));
    Q.Open();
    expectRowsAsStored();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(1)));
    EXPECT_TRUE(F("DATA")->AsBytes() == QByteArray("\x00\xFF", 2));
    Q.Close();

    // Blobs written by the transaction that reads them, not yet committed, read as written.
    Conn.StartTransaction();
    Conn.ExecSQL(QStringLiteral("UPDATE NOTED SET DATA = x'ABCD', NOTE = 'yeni' WHERE ID = 1"));
    Conn.ExecSQL(QStringLiteral("INSERT INTO NOTED (ID, N4, DATA) VALUES (4, 1, x'EF')"));
    Q.Open();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(1)));
    EXPECT_TRUE(F("DATA")->AsBytes() == QByteArray("\xAB\xCD", 2));
    EXPECT_EQ(F("NOTE")->AsString(), QStringLiteral("yeni"));
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(4)));
    EXPECT_TRUE(F("DATA")->AsBytes() == QByteArray("\xEF", 1));
    Q.Close();
    Conn.Rollback();

    SetSql(QStringLiteral("SELECT * FROM V_NOTED ORDER BY ID"));
    Q.Open();
    expectRowsAsStored();
    Q.Close();
}

// Beside the money columns every other kind still goes in and comes back as it was, through
// both families and read by the bare connection: BIGINT at both limits, DOUBLE bit for bit, time
// stamps and times with milliseconds, Turkish text, NULL apart from '', and a 10 MB blob.
TEST_F(ExactNumericTest, OtherKindsRoundTripBesideTheMoneyColumns)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE KINDS (ID INTEGER NOT NULL PRIMARY KEY, N4 NUMERIC(18,4), B BIGINT, "
                                "D DOUBLE PRECISION, TS TIMESTAMP, T TIME, S VARCHAR(40), E VARCHAR(10), "
                                "Z BLOB SUB_TYPE BINARY)"));
    BareExec(QStringLiteral("INSERT INTO KINDS (ID, E) VALUES (10, '')"));
    BareExec(QStringLiteral("INSERT INTO KINDS (ID, E) VALUES (20, '')"));
    QByteArray blob(10 * 1024 * 1024, '\0');
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = char((i * 7 + i / 251) & 0xFF);
    const double tiny = 0.1 + 0.2;
    const QString turkish = QStringLiteral("İşçi ĞÜŞÖÇ ığüşöç");
    const auto fill = [&](TDataSet& d, int id, qint64 big) {
        d.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        d.FieldByName(QStringLiteral("N4"))->SetAsCurrency(Currency::FromScaled(kMin));
        d.FieldByName(QStringLiteral("B"))->SetAsLargeInt(big);
        d.FieldByName(QStringLiteral("D"))->SetAsFloat(tiny);
        d.FieldByName(QStringLiteral("TS"))->SetAsDateTime(EncodeDateTime(2024, 2, 29, 13, 45, 30, 250));
        d.FieldByName(QStringLiteral("T"))->SetAsDateTime(EncodeTime(23, 59, 59, 999));
        d.FieldByName(QStringLiteral("S"))->SetAsString(turkish);
        d.FieldByName(QStringLiteral("Z"))->SetAsBytes(blob);
    };
    const auto check = [&](int id, const char* big) {
        SCOPED_TRACE(id);
        QSqlQuery q(QSqlDatabase::database(FBareName));
        q.setForwardOnly(true);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(N4 AS VARCHAR(40)), CAST(B AS VARCHAR(40)), D, "
                                          "CAST(TS AS VARCHAR(40)), CAST(T AS VARCHAR(40)), S, E, Z FROM KINDS "
                                          "WHERE ID = %1").arg(id)))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("-922337203685477.5808"));
        EXPECT_EQ(q.value(1).toString(), QLatin1String(big));
        EXPECT_EQ(q.value(2).toDouble(), tiny);
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("2024-02-29 13:45:30.2500"));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("23:59:59.9990"));
        EXPECT_EQ(q.value(5).toString(), turkish);
        EXPECT_FALSE(q.value(6).isNull());
        EXPECT_EQ(q.value(6).toString(), QString());
        EXPECT_EQ(q.value(7).toByteArray().size(), blob.size());
        EXPECT_TRUE(q.value(7).toByteArray() == blob);
    };

    SetSql(QStringLiteral("SELECT * FROM KINDS ORDER BY ID"));
    Q.Open();
    Q.Append();
    fill(Q, 1, kMin);
    F("E")->Clear();
    Q.Post();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(10)));
    Q.Edit();
    fill(Q, 10, kMax);
    Q.Post();
    check(10, "9223372036854775807");
    Q.Refresh();
    ASSERT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(1)));
    EXPECT_EQ(F("B")->AsLargeInt(), kMin);
    EXPECT_TRUE(F("E")->IsNull());
    EXPECT_TRUE(F("Z")->AsBytes() == blob);
    Q.Close();

    TIBDataSet& ds = IbDataSet(QStringLiteral("SELECT * FROM KINDS ORDER BY ID"));
    ds.ModifySQL().SetText(QStringLiteral("UPDATE KINDS SET N4 = :N4, B = :B, D = :D, TS = :TS, T = :T, S = :S, "
                                          "E = :E, Z = :Z WHERE ID = :OLD_ID"));
    ds.InsertSQL().Clear();
    ds.RefreshSQL().SetText(QStringLiteral("SELECT N4, B, D, S, E FROM KINDS WHERE ID = :ID"));
    ds.Open();
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(20)));
    ds.Edit();
    fill(ds, 20, kMin);
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("B"))->AsLargeInt(), kMin);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("D"))->AsFloat(), tiny);
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("E"))->IsNull());
    Tr->Commit();
    check(20, "-9223372036854775808");
}

// SQLite keeps a NUMERIC column's values as its own REAL or INTEGER: a posted amount is what
// SQLite makes of its double, as before.
TEST_F(QueryDbTest, SqliteKeepsNumericAsItsOwnNumbers)
{
    MakeDatabase(bkSQLite);
    Conn.ExecSQL(QStringLiteral("CREATE TABLE MONEY (ID INTEGER NOT NULL PRIMARY KEY, N4 NUMERIC(18,4))"));
    SetSql(QStringLiteral("SELECT * FROM MONEY ORDER BY ID"));
    Q.Open();
    Q.AppendRecord({Variant(1), Variant(Currency::FromScaled(123456789012345678))});
    Q.AppendRecord({Variant(2), Variant(Currency::FromInt(5))});
    Q.AppendRecord({Variant(3), Variant(Currency::FromScaled(15))});
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT typeof(N4) FROM MONEY WHERE ID = 1")).toString(), "real");
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT N4 FROM MONEY WHERE ID = 1")), QVariant(12345678901234.5678));
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT typeof(N4) FROM MONEY WHERE ID = 2")).toString(), "integer");
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT N4 FROM MONEY WHERE ID = 3")), QVariant(0.0015));
}

}  // namespace
}  // namespace vt::db::test
