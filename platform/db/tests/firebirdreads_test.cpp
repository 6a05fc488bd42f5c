// Every row a customer's Firebird database holds opens, in both query families and through
// ExecSQLScalar, and reads back as the server holds it, whatever the database's default
// character set: memos in another character set than the connection's, computed blobs, the blobs
// of views, procedures, blocks and system tables, arrays, OCTETS ids, RETURNING and EXECUTE
// PROCEDURE outputs, and the amounts beside all of them; text of character set NONE in the
// connection's "CharacterSet". Every expected value is what a bare QIBASE connection reads of the
// server's own CAST(... AS VARCHAR(..)), or the bytes inserted.
#include "platform/db/adquery.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/ibdataset.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/currencyvariant.h"

#include <memory>

namespace vt::db::test {
namespace {

// A database of one default character set, and the "CharacterSet" its program connects with.
struct TCharsetDb {
    const char* Label;
    const char* Name;
    const char* Connection;
};

const TCharsetDb kCharsetDbs[] = {
    {"NONE", "NONE", "WIN1254"}, {"WIN1254", "WIN1254", "UTF8"}, {"WIN1254_ByWin1254", "WIN1254", "WIN1254"},
    {"UTF8", "UTF8", "UTF8"}};

const QString kNote = QStringLiteral("Müşteri notu: çağrı");
const QString kName = QStringLiteral("Çağrı Ünlü");
const QString kWin = QStringLiteral("Şükrü Işık €");
const QString kLatin5 = QStringLiteral("İğdır Ağrı");
const QByteArray kId = QByteArray::fromHex("000102030405060708090A0B0C0D0EFF");

// The text of an exact value with four decimals, as Firebird writes a NUMERIC(18,4).
QString Fixed4(Currency value)
{
    const qint64 scaled = value.Scaled();
    const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / 10000) + u'.' + QString::number(magnitude % 10000).rightJustified(4, u'0');
    return scaled < 0 ? u'-' + text : text;
}

// The exact value of v, a Currency or a Variant's currency.
QString Fixed4(const QVariant& v)
{
    Currency c;
    return QVariantToCurrency(v, c) ? Fixed4(c) : QStringLiteral("not a Currency: ") + v.toString();
}

class FirebirdReadsTest : public vt::test::FirebirdDbTest, public ::testing::WithParamInterface<TCharsetDb> {
protected:
    void SetUp() override
    {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure())
            return;
        static int counter = 0;
        FPath = NewDatabase(QStringLiteral("reads%1.fdb").arg(++counter), QLatin1String(GetParam().Name));
        ASSERT_FALSE(FPath.isEmpty());
        Bare = std::make_unique<vt::test::BareFirebird>(FPath);
        ASSERT_TRUE(Bare->Error().isEmpty()) << Bare->Error().toStdString();
        const QStringList schema = {
            "CREATE TABLE NOTLAR (ID INTEGER NOT NULL PRIMARY KEY, TUTAR NUMERIC(18,4), N2 NUMERIC(18,2), "
            "ACIKLAMA BLOB SUB_TYPE 1, AD VARCHAR(30), W BLOB SUB_TYPE 1 CHARACTER SET WIN1254, "
            "I9 BLOB SUB_TYPE 1 CHARACTER SET ISO8859_9, KOD CHAR(16) CHARACTER SET OCTETS, "
            "DIZI NUMERIC(18,4)[2], ADETLER INTEGER[3], ETIKET COMPUTED BY (AD || ACIKLAMA))",
            "CREATE VIEW V_NOTLAR AS SELECT ID, TUTAR, ACIKLAMA, KOD FROM NOTLAR",
            "CREATE PROCEDURE P_NOTLAR RETURNS (ID INTEGER, TUTAR NUMERIC(18,4), ACIKLAMA BLOB SUB_TYPE 1) AS "
            "BEGIN FOR SELECT ID, TUTAR, ACIKLAMA FROM NOTLAR INTO :ID, :TUTAR, :ACIKLAMA DO SUSPEND; END",
            "CREATE PROCEDURE P_TUTAR RETURNS (TUTAR NUMERIC(18,4), METIN VARCHAR(40)) AS "
            "BEGIN TUTAR = 123456789012.3456; METIN = CAST(TUTAR AS VARCHAR(40)); END",
        };
        for (const QString& sql : schema)
            ASSERT_EQ(Bare->Exec(sql), QString()) << sql.toStdString();
        // The row as the Windows program wrote it: in a database of character set NONE its texts
        // are the bytes of the program's code page.
        ASSERT_EQ(Bare->Exec(QStringLiteral("INSERT INTO NOTLAR (ID, TUTAR, ACIKLAMA, AD, W, I9, KOD) VALUES "
                                            "(1, 123456789012.3457, %1, %2, '%3', '%4', x'%5')")
                                 .arg(Lit(kNote), Lit(kName), kWin, kLatin5, QLatin1String(kId.toHex()))),
                  QString());
        ASSERT_EQ(Bare->Exec(QStringLiteral("INSERT INTO NOTLAR (ID) VALUES (2)")), QString());
        Use(Conn);
        // Arrays have no literal: they are written through the connection.
        Conn.ExecSQL(QStringLiteral("UPDATE NOTLAR SET DIZI = :D, ADETLER = :A WHERE ID = 1"),
                     {P(QStringLiteral("D"), QVariantList{CurrencyToQVariant(Currency::FromScaled(123456789012345678)),
                                                          CurrencyToQVariant(Currency::FromScaled(-5))}),
                      P(QStringLiteral("A"), QVariantList{7, -8, 2147483647})});
    }

    void TearDown() override
    {
        Ds.reset();
        Tr.reset();
        Db.reset();
        Conn.Close();
        Bare.reset();
    }

    bool NoneDb() const { return QByteArray(GetParam().Name) == "NONE"; }

    void Use(TADConnection& c) const
    {
        UseFirebird(c, FPath);
        c.Params().SetValues(QStringLiteral("CharacterSet"), QLatin1String(GetParam().Connection));
    }

    // A text of a column of the database's default character set as SQL of the Windows program
    // gave it: in a database of character set NONE the bytes of its code page.
    QString Lit(const QString& text) const
    {
        if (NoneDb())
            return QStringLiteral("x'") + QLatin1String(ToAnsi(text).toHex()) + u'\'';
        return u'\'' + text + u'\'';
    }

    // The server's own text of expr in the row of NOTLAR with this ID. A column of the database's
    // default character set is read in the program's code page when that set is NONE.
    QString ServerText(const QString& expr, int id = 1, bool ownSet = false) const
    {
        const QString cast = ownSet && NoneDb() ? QStringLiteral("CAST(%1 AS VARCHAR(300) CHARACTER SET WIN1254)")
                                                : QStringLiteral("CAST(%1 AS VARCHAR(300))");
        return Bare->Text(QStringLiteral("SELECT %1 FROM NOTLAR WHERE ID = %2").arg(cast.arg(expr)).arg(id));
    }

    // An IBX data set over select, on a database of the program's parameters.
    TIBDataSet& IbDataSet(const QString& select)
    {
        Ds.reset();
        Tr.reset();
        Db = std::make_unique<TIBDatabase>();
        Db->SetDatabaseName(FPath);
        Db->Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
        Db->Params().Add(QStringLiteral("password=") + QLatin1String(vt::test::kFirebirdPassword));
        Db->Params().Add(QStringLiteral("lc_ctype=") + QLatin1String(GetParam().Connection));
        Tr = std::make_unique<TIBTransaction>(Db.get());
        Db->SetDefaultTransaction(Tr.get());
        Ds = std::make_unique<TIBDataSet>();
        Ds->SetDatabase(Db.get());
        Ds->SelectSQL().SetText(select);
        return *Ds;
    }

    // The data set of each family over select, opened.
    std::vector<TDataSet*> Families(const QString& select)
    {
        Q.SetConnection(&Conn);
        Q.Close();
        Q.SQL().SetText(select);
        Q.Open();
        TIBDataSet& ds = IbDataSet(select);
        ds.Open();
        return {&Q, &ds};
    }

    QString FPath;
    std::unique_ptr<vt::test::BareFirebird> Bare;
    TADConnection Conn;
    TADQuery Q;
    std::unique_ptr<TIBDatabase> Db;
    std::unique_ptr<TIBTransaction> Tr;
    std::unique_ptr<TIBDataSet> Ds;
};

// The table with a memo of the database's character set, memos of other sets, a computed blob,
// an OCTETS id and arrays opens in both families and reads what the server holds, the amount
// beside them to its last digit; the row without values reads as NULLs.
TEST_P(FirebirdReadsTest, ATableOfEveryKindOpensInBothFamilies)
{
    ASSERT_EQ(ServerText(QStringLiteral("ACIKLAMA"), 1, true), kNote);
    ASSERT_EQ(ServerText(QStringLiteral("W")), kWin);
    for (TDataSet* d : Families(QStringLiteral("SELECT * FROM NOTLAR ORDER BY ID"))) {
        SCOPED_TRACE(d == &Q ? "TADQuery" : "TIBDataSet");
        ASSERT_EQ(d->RecordCount(), 2);
        d->First();
        EXPECT_EQ(Fixed4(d->FieldByName(QStringLiteral("TUTAR"))->AsCurrency()), ServerText(QStringLiteral("TUTAR")));
        for (const char* column : {"ACIKLAMA", "AD", "ETIKET"})
            EXPECT_EQ(d->FieldByName(QLatin1String(column))->AsString(), ServerText(QLatin1String(column), 1, true))
                << column;
        for (const char* column : {"W", "I9"})
            EXPECT_EQ(d->FieldByName(QLatin1String(column))->AsString(), ServerText(QLatin1String(column))) << column;
        TField* id = d->FieldByName(QStringLiteral("KOD"));
        EXPECT_EQ(id->DataType(), ftBytes);
        EXPECT_EQ(id->AsBytes().toHex(), kId.toHex());
        const Variant amounts = d->FieldByName(QStringLiteral("DIZI"))->AsVariant();
        ASSERT_EQ(amounts.ArrayCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Fixed4(amounts.At(i).ToCurrency()), ServerText(QStringLiteral("DIZI[%1]").arg(i + 1)));
        const Variant counts = d->FieldByName(QStringLiteral("ADETLER"))->AsVariant();
        ASSERT_EQ(counts.ArrayCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(QString::number(counts.At(i).ToInteger()), ServerText(QStringLiteral("ADETLER[%1]").arg(i + 1)));
        d->Next();
        for (TField* f : d->Fields()) {
            if (f->FieldName() != u"ID") {
                EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
            }
        }
    }

    // One value at a time.
    const auto scalar = [&](const char* column) {
        return Conn.ExecSQLScalar(QStringLiteral("SELECT %1 FROM NOTLAR WHERE ID = 1").arg(QLatin1String(column)));
    };
    EXPECT_EQ(Fixed4(scalar("TUTAR")), ServerText(QStringLiteral("TUTAR")));
    EXPECT_EQ(scalar("ACIKLAMA").toString(), ServerText(QStringLiteral("ACIKLAMA"), 1, true));
    EXPECT_EQ(scalar("ETIKET").toString(), ServerText(QStringLiteral("ETIKET"), 1, true));
    EXPECT_EQ(scalar("W").toString(), ServerText(QStringLiteral("W")));
    EXPECT_EQ(scalar("KOD").toByteArray().toHex(), kId.toHex());
    const QVariantList amounts = scalar("DIZI").toList();
    ASSERT_EQ(amounts.size(), 2);
    EXPECT_EQ(Fixed4(amounts[0]), ServerText(QStringLiteral("DIZI[1]")));
    EXPECT_EQ(Fixed4(amounts[1]), ServerText(QStringLiteral("DIZI[2]")));
}

// The blobs of a view, a selectable procedure, a block and the system tables are the
// statement's own; they open beside the amount, in both families and one value at a time.
TEST_P(FirebirdReadsTest, TheStatementsOwnBlobsOpenBesideTheAmounts)
{
    const QString note = ServerText(QStringLiteral("ACIKLAMA"), 1, true);
    const QString amount = ServerText(QStringLiteral("TUTAR"));
    const QString block = QStringLiteral(
        "EXECUTE BLOCK RETURNS (ACIKLAMA TYPE OF COLUMN NOTLAR.ACIKLAMA, TUTAR NUMERIC(18,4)) AS BEGIN "
        "SELECT ACIKLAMA, TUTAR FROM NOTLAR WHERE ID = 1 INTO :ACIKLAMA, :TUTAR; SUSPEND; END");
    for (const QString& select : {QStringLiteral("SELECT * FROM V_NOTLAR WHERE ID = 1"),
                                  QStringLiteral("SELECT * FROM P_NOTLAR WHERE ID = 1"), block}) {
        SCOPED_TRACE(select.toStdString());
        for (TDataSet* d : Families(select)) {
            ASSERT_EQ(d->RecordCount(), 1);
            EXPECT_EQ(d->FieldByName(QStringLiteral("ACIKLAMA"))->AsString(), note);
            EXPECT_EQ(Fixed4(d->FieldByName(QStringLiteral("TUTAR"))->AsCurrency()), amount);
        }
        EXPECT_EQ(Conn.ExecSQLScalar(select).toString(), select == block ? note : QStringLiteral("1"));
    }

    const QString source = QStringLiteral(
        "SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_NOTLAR'");
    const QString expected = Bare->Text(QStringLiteral(
        "SELECT CAST(RDB$VIEW_SOURCE AS VARCHAR(2000)) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_NOTLAR'"));
    ASSERT_TRUE(expected.contains(QStringLiteral("FROM NOTLAR"))) << expected.toStdString();
    EXPECT_EQ(Conn.ExecSQLScalar(source).toString(), expected);
    for (TDataSet* d : Families(source))
        EXPECT_EQ(d->Fields()[0]->AsString(), expected);
}

// RETURNING and EXECUTE PROCEDURE hand their row over exactly, inside the program's own
// transaction too; and when the row cannot be taken, the statement's change goes with the error.
TEST_P(FirebirdReadsTest, ReturningAndExecuteProcedureReadExactly)
{
    Conn.StartTransaction();
    const TDbResult returned = Conn.Execute(QStringLiteral(
        "INSERT INTO NOTLAR (ID, TUTAR, N2, ACIKLAMA) VALUES (3, 12345678901234.5678, 12345678901234.5678, %1) "
        "RETURNING TUTAR, N2, ACIKLAMA").arg(Lit(kNote)), {});
    Conn.Commit();
    ASSERT_EQ(returned.Rows.size(), 1);
    EXPECT_EQ(Fixed4(returned.Rows[0][0]), ServerText(QStringLiteral("TUTAR"), 3));
    EXPECT_EQ(Fixed4(returned.Rows[0][1]), ServerText(QStringLiteral("CAST(N2 AS NUMERIC(18,4))"), 3));
    EXPECT_EQ(ServerText(QStringLiteral("N2"), 3), QStringLiteral("12345678901234.57"));
    EXPECT_EQ(returned.Rows[0][2].toString(), ServerText(QStringLiteral("ACIKLAMA"), 3, true));

    const QString procedure = QStringLiteral("EXECUTE PROCEDURE P_TUTAR");
    const QList<QVariantList> told = Bare->Rows(procedure);
    ASSERT_EQ(told.size(), 1);
    const QString amount = told[0].value(1).toString();
    ASSERT_EQ(amount, QStringLiteral("123456789012.3456"));
    EXPECT_EQ(Fixed4(Conn.ExecSQLScalar(procedure)), amount);
    Q.SetConnection(&Conn);
    Q.SQL().SetText(procedure);
    Q.Open();
    EXPECT_EQ(Fixed4(Q.FieldByName(QStringLiteral("TUTAR"))->AsCurrency()), amount);
    Q.Close();

    // A reader that fails on the row: the insert does not stay in the transaction.
    class TRefusingSink final : public IDbRowSink {
    public:
        bool Columns(const QList<TDbColumn>&) override { return true; }
        bool Row(const QVariant*, int) override { throw EDatabaseError(QStringLiteral("refused")); }
    } refusing;
    Conn.StartTransaction();
    EXPECT_THROW(Conn.Execute(QStringLiteral("INSERT INTO NOTLAR (ID, TUTAR) VALUES (4, 1) RETURNING TUTAR"), {},
                              &refusing),
                 EDatabaseError);
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR WHERE ID = 4")).toInt(), 0);
    Conn.Commit();
    EXPECT_EQ(Bare->Text(QStringLiteral("SELECT COUNT(*) FROM NOTLAR WHERE ID = 4")), QStringLiteral("0"));
}

// An OCTETS id keeps its bytes through a post of another column and is written as given; a text
// goes back in the code the database keeps it in.
TEST_P(FirebirdReadsTest, EditsWriteBytesAndTextsAsTheDatabaseKeepsThem)
{
    const auto storedBytes = [&](const char* column, int id = 1) {
        const QList<QVariantList> rows = Bare->Rows(QStringLiteral("SELECT CAST(%1 AS BLOB SUB_TYPE BINARY) FROM NOTLAR "
                                                                   "WHERE ID = %2").arg(QLatin1String(column)).arg(id));
        return rows.isEmpty() ? QByteArray("none") : rows[0][0].toByteArray();
    };
    Q.SetConnection(&Conn);
    Q.SQL().SetText(QStringLiteral("SELECT ID, AD, KOD FROM NOTLAR ORDER BY ID"));
    Q.Open();
    const QString name = QStringLiteral("Işıl Ğüzelçay");
    Q.Edit();
    Q.FieldByName(QStringLiteral("AD"))->SetAsString(name);
    Q.Post();
    EXPECT_EQ(storedBytes("KOD").toHex(), kId.toHex());
    EXPECT_EQ(ServerText(QStringLiteral("AD"), 1, true), name);
    if (NoneDb()) {
        EXPECT_EQ(storedBytes("AD").toHex(), ToAnsi(name).toHex());
    }

    const QByteArray other = QByteArray::fromHex("FF80C3A800000000000000000000007F");
    Q.Edit();
    Q.FieldByName(QStringLiteral("KOD"))->SetAsBytes(other);
    Q.Post();
    EXPECT_EQ(storedBytes("KOD").toHex(), other.toHex());
    Q.Close();

    // The text finds its row as a parameter.
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT ID FROM NOTLAR WHERE AD = :AD"), {P(QStringLiteral("AD"), name)}),
              QVariant(1));
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT ID FROM NOTLAR WHERE KOD = :K"), {P(QStringLiteral("K"), other)}),
              QVariant(1));

    // A text written in the statement itself is stored, and found, as the program's SQL gave it.
    const QString literal = QStringLiteral("Ağaç'ın İşi");
    const QString quoted = QString(literal).replace(u'\'', QStringLiteral("''"));
    Conn.ExecSQL(QStringLiteral("UPDATE NOTLAR SET AD = '%1', W = '%1' WHERE ID = 2").arg(quoted));
    EXPECT_EQ(ServerText(QStringLiteral("AD"), 2, true), literal);
    EXPECT_EQ(ServerText(QStringLiteral("W"), 2), literal);
    if (NoneDb()) {
        EXPECT_EQ(storedBytes("AD", 2).toHex(), ToAnsi(literal).toHex());
    }
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT ID FROM NOTLAR WHERE AD = '%1'").arg(quoted)), QVariant(2));
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT ID FROM NOTLAR WHERE AD LIKE '%İş%' AND W LIKE '%ç''ı%'")),
              QVariant(2));
    EXPECT_EQ(Conn.ExecSQLScalar(QStringLiteral("SELECT AD || ' – Çay' FROM NOTLAR WHERE ID = 2")).toString(),
              literal + QStringLiteral(" – Çay"));
}

INSTANTIATE_TEST_SUITE_P(DefaultCharacterSets, FirebirdReadsTest, ::testing::ValuesIn(kCharsetDbs),
                         [](const ::testing::TestParamInfo<TCharsetDb>& info) {
                             return std::string(info.param.Label);
                         });

}  // namespace
}  // namespace vt::db::test
