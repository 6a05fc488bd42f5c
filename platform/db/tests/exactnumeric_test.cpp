// NUMERIC and DECIMAL columns on embedded Firebird are read digit for digit by both query
// families, the currency limits included. Every expected value is what a bare QIBASE connection
// reads of Firebird's own storage as text (CAST(... AS VARCHAR(40))).
#include "platform/db/fieldclasses.h"
#include "platform/db/ibdataset.h"
#include "platform/db/tests/querydbtest.h"
#include "platform/rtl/formatsettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <memory>

namespace vt::db::test {
namespace {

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
    QString Stored(const char* column, int id)
    {
        QSqlQuery q(QSqlDatabase::database(FBareName));
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM MONEY WHERE ID = %2")
                                .arg(QLatin1String(column))
                                .arg(id);
        if (!q.exec(sql))
            return QStringLiteral("failed: ") + q.lastError().text();
        if (!q.next())
            return QStringLiteral("none");
        return q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString();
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

// Beside a blob column the rows come through the Qt driver, which reads exact numerics as
// doubles: each value up to 10^11 with four decimals is still read exactly, and a larger one is
// refused by name rather than read as another number.
TEST_F(ExactNumericTest, RowsWithABlobReadExactlyOrRefuse)
{
    Conn.ExecSQL(QStringLiteral("CREATE TABLE NOTED (ID INTEGER NOT NULL PRIMARY KEY, N4 NUMERIC(18,4), "
                                "N2 NUMERIC(18,2), NOTE BLOB SUB_TYPE TEXT)"));
    BareExec(QStringLiteral("INSERT INTO NOTED VALUES (1, 99999999999.9999, 9999999999999.99, 'bir')"));
    BareExec(QStringLiteral("INSERT INTO NOTED VALUES (2, -99999999999.9999, -9999999999999.99, 'iki')"));
    BareExec(QStringLiteral("INSERT INTO NOTED VALUES (3, 0.0001, 0.01, NULL)"));
    SetSql(QStringLiteral("SELECT * FROM NOTED ORDER BY ID"));
    Q.Open();
    const QStringList n4 = {"99999999999.9999", "-99999999999.9999", "0.0001"};
    const QStringList n2 = {"9999999999999.99", "-9999999999999.99", "0.01"};
    for (int i = 0; i < 3; ++i) {
        Q.SetRecNo(i + 1);
        EXPECT_EQ(Fixed(F("N4")->AsCurrency(), 4), n4[i]);
        EXPECT_EQ(Fixed(F("N2")->AsCurrency(), 2), n2[i]);
    }
    Q.Close();

    BareExec(QStringLiteral("INSERT INTO NOTED VALUES (4, 12345678901234.5678, 0, 'dört')"));
    const EDatabaseError e = Raised([&] { Q.Open(); });
    EXPECT_TRUE(e.Message().contains(QStringLiteral("N4"))) << e.Message().toStdString();
    EXPECT_FALSE(Q.Active());
}

}  // namespace
}  // namespace vt::db::test
