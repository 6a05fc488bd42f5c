// Parameters on embedded Firebird are bound as values of the type the server describes for their
// place, through both query families: a Currency compared with a text column, multiplied by
// another, as OFFSET and FETCH counts and in EXECUTE BLOCK headers keeps the statement's types and
// meaning; a text that is no number is refused by the server with the parameter named; a "?"
// without a value is refused. What the server holds afterwards is read by a bare QIBASE
// connection as text.
#include "platform/db/fieldclasses.h"
#include "platform/db/ibquery.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/db/tests/querydbtest.h"
#include "platform/rtl/currencyvariant.h"

#include <memory>

namespace vt::db::test {
namespace {

class FirebirdBindingTest : public QueryDbTest {
protected:
    void SetUp() override
    {
        QueryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeDatabase(bkFirebird);
        if (HasFatalFailure())
            return;
        Bare = std::make_unique<vt::test::BareFirebird>(FPath);
        ASSERT_TRUE(Bare->Error().isEmpty()) << Bare->Error().toStdString();
        const QStringList schema = {
            "CREATE TABLE CARI (ID INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(10), BAKIYE NUMERIC(18,2), "
            "ADET INTEGER, ORAN DOUBLE PRECISION, N4 NUMERIC(18,4))",
            "CREATE INDEX IX_CARI_KOD ON CARI (KOD)",
            "INSERT INTO CARI (ID, KOD, BAKIYE) VALUES (1, 'M-001', 10)",
            "INSERT INTO CARI (ID, KOD, BAKIYE) VALUES (2, '120.01', 20)",
            "INSERT INTO CARI (ID, KOD, BAKIYE) VALUES (3, '1.50', -5)",
            "INSERT INTO CARI (ID, KOD, BAKIYE) VALUES (4, '1.5', 0)",
            "CREATE TABLE HAREKET (ID INTEGER NOT NULL PRIMARY KEY, MIKTAR NUMERIC(18,4), TUTAR NUMERIC(18,2))",
            "INSERT INTO HAREKET (ID, MIKTAR) VALUES (1, 1000)",
        };
        for (const QString& sql : schema)
            ASSERT_EQ(Bare->Exec(sql), QString()) << sql.toStdString();
    }

    void TearDown() override
    {
        Ib.reset();
        IbTr.reset();
        IbDb.reset();
        Bare.reset();
        QueryDbTest::TearDown();
    }

    // An IBX query on the test's database.
    TIBQuery& IbQuery(const QString& sql)
    {
        if (!Ib) {
            IbDb = std::make_unique<TIBDatabase>();
            IbDb->SetDatabaseName(FPath);
            IbDb->Params().Add(QStringLiteral("user_name=") + QLatin1String(vt::test::kFirebirdUser));
            IbDb->Params().Add(QStringLiteral("password=") + QLatin1String(vt::test::kFirebirdPassword));
            IbTr = std::make_unique<TIBTransaction>(IbDb.get());
            IbDb->SetDefaultTransaction(IbTr.get());
            Ib = std::make_unique<TIBQuery>();
            Ib->SetDatabase(IbDb.get());
        }
        Ib->Close();
        Ib->SQL().SetText(sql);
        return *Ib;
    }

    // The queries of both families over sql, each with its parameters set by set.
    template <typename F>
    void InBothFamilies(const QString& sql, F&& check)
    {
        Q.Close();
        SetSql(sql);
        {
            SCOPED_TRACE("TADQuery");
            check(static_cast<TCustomQuery&>(Q));
        }
        TIBQuery& ib = IbQuery(sql);
        {
            SCOPED_TRACE("TIBQuery");
            check(static_cast<TCustomQuery&>(ib));
        }
        if (IbTr->InTransaction())
            IbTr->Commit();
    }

    // The IDs a query holds, in order.
    static QList<int> Ids(TDataSet& d)
    {
        QList<int> ids;
        for (d.First(); !d.Eof(); d.Next())
            ids.append(d.Fields()[0]->AsInteger());
        return ids;
    }

    // The IDs the server gives for select with its parameter written as the literal.
    QList<int> ServerIds(const QString& select)
    {
        QList<int> ids;
        for (const QVariantList& row : Bare->Rows(select))
            ids.append(row.value(0).toInt());
        return ids;
    }

    std::unique_ptr<vt::test::BareFirebird> Bare;
    std::unique_ptr<TIBDatabase> IbDb;
    std::unique_ptr<TIBTransaction> IbTr;
    std::unique_ptr<TIBQuery> Ib;
};

// A Currency compared with a text column is compared as its text, as the double it replaced was:
// the statement runs where a row holds a text that is no number, and "1.5" is not "1.50". Given
// as a BCD field's value it does the same.
TEST_F(FirebirdBindingTest, ACurrencyBesideATextColumnIsComparedAsText)
{
    struct Case {
        qint64 Scaled;
        const char* Literal;
    };
    const Case cases[] = {{1200100, "'120.01'"}, {15000, "'1.5'"}, {-50000, "'-5'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Literal);
        const QList<int> expected = ServerIds(
            QStringLiteral("SELECT ID FROM CARI WHERE KOD = %1 ORDER BY ID").arg(QLatin1String(c.Literal)));
        InBothFamilies(QStringLiteral("SELECT ID FROM CARI WHERE KOD = :K ORDER BY ID"), [&](TCustomQuery& q) {
            q.ParamByName(QStringLiteral("K"))->SetAsCurrency(Currency::FromScaled(c.Scaled));
            q.Open();
            EXPECT_EQ(Ids(q), expected);
        });
    }
    EXPECT_EQ(ServerIds(QStringLiteral("SELECT ID FROM CARI WHERE KOD = '120.01'")), QList<int>{2});

    // The value of a BCD field.
    SetSql(QStringLiteral("SELECT BAKIYE FROM CARI WHERE ID = 2"));
    Q.Open();
    TADQuery other;
    other.SetConnection(&Conn);
    other.SQL().SetText(QStringLiteral("SELECT ID FROM CARI WHERE KOD = :K OR BAKIYE = :B ORDER BY ID"));
    other.ParamByName(QStringLiteral("K"))->SetAsCurrency(Currency::FromScaled(15000));
    other.ParamByName(QStringLiteral("B"))->AssignFieldValue(*F("BAKIYE"), F("BAKIYE")->AsVariant());
    EXPECT_EQ(other.ParamByName(QStringLiteral("B"))->DataType(), ftBCD);
    other.Open();
    EXPECT_EQ(Ids(other), (QList<int>{2, 4}));
}

// Two money values multiplied keep the scales of their places: the product is the amount, in SET
// and in WHERE.
TEST_F(FirebirdBindingTest, MoneyParametersMultipliedKeepTheirPlacesScales)
{
    InBothFamilies(QStringLiteral("UPDATE HAREKET SET TUTAR = MIKTAR * :FIYAT * :KUR WHERE ID = 1"), [&](TCustomQuery& q) {
        ASSERT_EQ(Bare->Exec(QStringLiteral("UPDATE HAREKET SET TUTAR = NULL")), QString());
        q.ParamByName(QStringLiteral("FIYAT"))->SetAsCurrency(Currency::FromScaled(2505000));
        q.ParamByName(QStringLiteral("KUR"))->SetAsCurrency(Currency::FromScaled(387500));
        q.ExecSQL();
        if (IbTr && IbTr->InTransaction())
            IbTr->Commit();
        EXPECT_EQ(Bare->Text(QStringLiteral("SELECT CAST(TUTAR AS VARCHAR(40)) FROM HAREKET WHERE ID = 1")),
                  QStringLiteral("9706875.00"));
    });
    ASSERT_EQ(Bare->Exec(QStringLiteral("UPDATE HAREKET SET TUTAR = 9706875")), QString());
    InBothFamilies(QStringLiteral("SELECT ID FROM HAREKET WHERE TUTAR = MIKTAR * :FIYAT * :KUR"), [&](TCustomQuery& q) {
        q.ParamByName(QStringLiteral("FIYAT"))->SetAsCurrency(Currency::FromScaled(2505000));
        q.ParamByName(QStringLiteral("KUR"))->SetAsBCD(Currency::FromScaled(387500));
        q.Open();
        EXPECT_EQ(Ids(q), QList<int>{1});
    });
}

// A Currency takes every place a value may stand: OFFSET and FETCH counts, an EXECUTE BLOCK
// header, where every half-cent amount is stored as the server rounds its exact value.
TEST_F(FirebirdBindingTest, CurrencyCountsAndBlockHeadersAreBound)
{
    InBothFamilies(QStringLiteral("SELECT ID FROM CARI ORDER BY ID OFFSET :N ROWS FETCH FIRST :M ROWS ONLY"),
                   [&](TCustomQuery& q) {
                       q.ParamByName(QStringLiteral("N"))->SetAsCurrency(Currency::FromInt(1));
                       q.ParamByName(QStringLiteral("M"))->SetAsBCD(Currency::FromInt(2));
                       q.Open();
                       EXPECT_EQ(Ids(q), (QList<int>{2, 3}));
                   });

    ASSERT_EQ(Bare->Exec(QStringLiteral("CREATE TABLE YUVARLAK (I INTEGER NOT NULL PRIMARY KEY, R NUMERIC(18,2))")),
              QString());
    SetSql(QStringLiteral("EXECUTE BLOCK (I INTEGER = :I, X NUMERIC(18,2) = :X) AS "
                          "BEGIN INSERT INTO YUVARLAK (I, R) VALUES (:I, :X); END"));
    Conn.StartTransaction();
    for (int i = 0; i < 10000; ++i) {
        // 0.005, 0.015, ... 99.995
        Q.ParamByName(QStringLiteral("I"))->SetAsInteger(i);
        Q.ParamByName(QStringLiteral("X"))->SetAsCurrency(Currency::FromScaled(qint64(i) * 100 + 50));
        Q.ExecSQL();
    }
    Conn.Commit();
    EXPECT_EQ(Bare->Text(QStringLiteral("SELECT COUNT(*) FROM YUVARLAK")), QStringLiteral("10000"));
    EXPECT_EQ(Bare->Text(QStringLiteral("SELECT COUNT(*) FROM YUVARLAK WHERE R <> CAST(I * 0.01 + 0.005 AS NUMERIC(18,2))")),
              QStringLiteral("0"));
    EXPECT_EQ(Bare->Text(QStringLiteral("SELECT CAST(R AS VARCHAR(20)) FROM YUVARLAK WHERE I = 100")),
              QStringLiteral("1.01"));
}

// Whole numbers go into an exact place scaled exactly; beyond the place's range they are refused
// with the value and the parameter named, and nothing is stored.
TEST_F(FirebirdBindingTest, WholeNumbersFillExactPlaces)
{
    InBothFamilies(QStringLiteral("UPDATE CARI SET N4 = :V WHERE ID = 1"), [&](TCustomQuery& q) {
        ASSERT_EQ(Bare->Exec(QStringLiteral("UPDATE CARI SET N4 = NULL")), QString());
        q.ParamByName(QStringLiteral("V"))->SetAsLargeInt(123456789012345);
        q.ExecSQL();
        if (IbTr && IbTr->InTransaction())
            IbTr->Commit();
        EXPECT_EQ(Bare->Text(QStringLiteral("SELECT CAST(N4 AS VARCHAR(40)) FROM CARI WHERE ID = 1")),
                  QStringLiteral("123456789012345.0000"));

        q.ParamByName(QStringLiteral("V"))->SetAsLargeInt(922337203685478);
        const EDatabaseError e = Raised([&] { q.ExecSQL(); });
        EXPECT_TRUE(e.Message().contains(QStringLiteral("922337203685478"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("parameter V"))) << e.Message().toStdString();
        if (IbTr && IbTr->InTransaction())
            IbTr->Commit();
        EXPECT_EQ(Bare->Text(QStringLiteral("SELECT CAST(N4 AS VARCHAR(40)) FROM CARI WHERE ID = 1")),
                  QStringLiteral("123456789012345.0000"));
    });
}

// A text at a number's place is the server's to read: "1.5" is 1.5, "" is NULL, and a text it
// cannot read is refused with the server's conversion error, which names the parameter and the
// text, and nothing is stored; a condition with it finds nothing.
TEST_F(FirebirdBindingTest, TextsAtNumberPlacesAreReadByTheServer)
{
    for (const char* column : {"BAKIYE", "ADET", "ORAN"}) {
        SCOPED_TRACE(column);
        const QString read = QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM CARI WHERE ID = %2").arg(QLatin1String(column));
        // What the server makes of the literal '1.5' in that column.
        ASSERT_EQ(Bare->Exec(QStringLiteral("UPDATE CARI SET %1 = '1.5' WHERE ID = 4").arg(QLatin1String(column))), QString());
        const QString stored = Bare->Text(read.arg(4));
        InBothFamilies(QStringLiteral("UPDATE CARI SET %1 = :T WHERE ID = 1").arg(QLatin1String(column)),
                       [&](TCustomQuery& q) {
                           ASSERT_EQ(Bare->Exec(QStringLiteral("UPDATE CARI SET %1 = 7 WHERE ID = 1").arg(QLatin1String(column))),
                                     QString());
                           const QString before = Bare->Text(read.arg(1));
                           for (const char* text : {"1,5", "abc"}) {
                               q.ParamByName(QStringLiteral("T"))->SetAsString(QLatin1String(text));
                               const auto e = Raised<EDbEngineError>([&] { q.ExecSQL(); });
                               EXPECT_TRUE(e.Message().contains(QStringLiteral("conversion error from string \"%1\"")
                                                                    .arg(QLatin1String(text))))
                                   << e.Message().toStdString();
                               EXPECT_TRUE(e.Message().contains(QStringLiteral("parameter T"))) << e.Message().toStdString();
                               if (IbTr && IbTr->InTransaction())
                                   IbTr->Commit();
                               EXPECT_EQ(Bare->Text(read.arg(1)), before);
                           }
                           q.ParamByName(QStringLiteral("T"))->SetAsString(QStringLiteral("1.5"));
                           q.ExecSQL();
                           if (IbTr && IbTr->InTransaction())
                               IbTr->Commit();
                           EXPECT_EQ(Bare->Text(read.arg(1)), stored);
                           q.ParamByName(QStringLiteral("T"))->SetAsString(QString());
                           q.ExecSQL();
                           if (IbTr && IbTr->InTransaction())
                               IbTr->Commit();
                           EXPECT_EQ(Bare->Text(read.arg(1)), QStringLiteral("NULL"));
                       });
    }
    InBothFamilies(QStringLiteral("SELECT ID FROM CARI WHERE BAKIYE > :T"), [&](TCustomQuery& q) {
        q.ParamByName(QStringLiteral("T"))->SetAsString(QStringLiteral("abc"));
        EXPECT_THROW(q.Open(), EDatabaseError);
        EXPECT_FALSE(q.Active());
    });
}

// A "?" beside named parameters has no value: the statement is refused, not run with an empty one.
TEST_F(FirebirdBindingTest, AQuestionMarkWithoutAValueIsRefused)
{
    InBothFamilies(QStringLiteral("UPDATE CARI SET KOD = ? WHERE ID = :ID"), [&](TCustomQuery& q) {
        q.ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
        EXPECT_THROW(q.ExecSQL(), EDatabaseError);
    });
    EXPECT_EQ(Bare->Text(QStringLiteral("SELECT KOD FROM CARI WHERE ID = 1")), QStringLiteral("M-001"));
    EXPECT_THROW(Conn.ExecSQL(QStringLiteral("SELECT ID FROM CARI WHERE ID = ? OR ID = :A"), {P(QStringLiteral("A"), 1)}),
                 EDatabaseError);
}

}  // namespace
}  // namespace vt::db::test
