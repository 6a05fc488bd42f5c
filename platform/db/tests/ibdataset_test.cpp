// IBX's data set on embedded Firebird: it reads with its select statement and writes posts and
// deletes with its own statements in its transaction, reads back what triggers made, and refuses a
// change it has no statement for.
#include "platform/db/ibdataset.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/db/tests/dbtestutil.h"

#include <memory>

namespace vt::db::test {
namespace {

using namespace Qt::StringLiterals;

class IbDataSetTest : public FirebirdSchemaTest<IbDataSetTest> {
public:
    static QString Schema()
    {
        return u"CREATE TABLE KART (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), SAYAC INTEGER);\n"
               u"INSERT INTO KART (ID, AD, SAYAC) VALUES (1, 'Kalem', 1);\n"
               u"INSERT INTO KART (ID, AD, SAYAC) VALUES (2, 'Defter', 1);\n"
               u"SET TERM ^ ;\n"
               // Counts the writes of a row, so that a read-back has something the server made.
               u"CREATE TRIGGER KART_SAYAC FOR KART BEFORE INSERT OR UPDATE AS\n"
               u"BEGIN\n"
               u"  IF (INSERTING) THEN NEW.SAYAC = 1; ELSE NEW.SAYAC = OLD.SAYAC + 1;\n"
               u"END^\n"
               u"SET TERM ; ^\n"_s;
    }

protected:
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        if (HasFatalFailure())
            return;
        Db = std::make_unique<TIBDatabase>();
        Db->SetDatabaseName(DatabasePath());
        Db->Params().Add(u"user_name="_s + QLatin1String(vt::test::kFirebirdUser));
        Db->Params().Add(u"password="_s + QLatin1String(vt::test::kFirebirdPassword));
        Tr = std::make_unique<TIBTransaction>(Db.get());
        Db->SetDefaultTransaction(Tr.get());
        Ds = std::make_unique<TIBDataSet>();
        Ds->SetDatabase(Db.get());
        Ds->SelectSQL().SetText(u"SELECT ID, AD, SAYAC FROM KART ORDER BY ID"_s);
    }

    void TearDown() override
    {
        if (Tr && Tr->InTransaction())
            Tr->Rollback();
    }

    static QVariant Committed(const QString& sql)
    {
        TADConnection c;
        UseFirebird(c, DatabasePath());
        return c.ExecSQLScalar(sql);
    }

    TField* F(const char* name) const { return Ds->FieldByName(QString::fromLatin1(name)); }

    std::unique_ptr<TIBDatabase> Db;
    std::unique_ptr<TIBTransaction> Tr;
    std::unique_ptr<TIBDataSet> Ds;
};

TEST_F(IbDataSetTest, WritesThroughItsOwnStatementsAndReadsBackWhatTheServerMade)
{
    Ds->InsertSQL().SetText(u"INSERT INTO KART (ID, AD) VALUES (:ID, :AD)"_s);
    Ds->ModifySQL().SetText(u"UPDATE KART SET ID = :ID, AD = :AD WHERE ID = :OLD_ID"_s);
    Ds->DeleteSQL().SetText(u"DELETE FROM KART WHERE ID = :OLD_ID"_s);
    Ds->RefreshSQL().SetText(u"SELECT SAYAC FROM KART WHERE ID = :ID"_s);
    Ds->Open();
    EXPECT_TRUE(Ds->CanModify());
    ASSERT_EQ(Ds->RecordCount(), 2);

    // An edit that moves the key finds the row by the key it was read with.
    Ds->Edit();
    F("ID")->SetAsInteger(10);
    F("AD")->SetAsString(u"Kurşun kalem"_s);
    Ds->Post();
    EXPECT_EQ(F("SAYAC")->AsInteger(), 2);

    Ds->Append();
    F("ID")->SetAsInteger(3);
    F("AD")->SetAsString(u"Silgi"_s);
    Ds->Post();
    EXPECT_EQ(F("SAYAC")->AsInteger(), 1);

    Ds->Locate(u"ID"_s, Variant(2));
    Ds->Delete();

    // Nothing is committed until the transaction is.
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM KART WHERE ID IN (10, 3)"_s).toInt(), 0);
    Tr->Commit();
    EXPECT_EQ(Committed(u"SELECT AD FROM KART WHERE ID = 10"_s).toString(), u"Kurşun kalem"_s);
    EXPECT_EQ(Committed(u"SELECT SAYAC FROM KART WHERE ID = 10"_s).toInt(), 2);
    EXPECT_EQ(Committed(u"SELECT AD FROM KART WHERE ID = 3"_s).toString(), u"Silgi"_s);
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM KART WHERE ID = 2"_s).toInt(), 0);

    // Refresh reads the rows again, in a transaction it starts.
    Ds->Refresh();
    EXPECT_TRUE(Tr->InTransaction());
    EXPECT_EQ(Ds->RecordCount(), 2);
    Ds->First();
    EXPECT_EQ(F("ID")->AsInteger(), 3);
    Tr->Rollback();

    // Put the rows back for the suite's other tests.
    TADConnection c;
    UseFirebird(c, DatabasePath());
    c.ExecSQL(u"DELETE FROM KART"_s);
    c.ExecSQL(u"INSERT INTO KART (ID, AD) VALUES (1, 'Kalem')"_s);
    c.ExecSQL(u"INSERT INTO KART (ID, AD) VALUES (2, 'Defter')"_s);
}

TEST_F(IbDataSetTest, ARefusedChangeNamesTheMissingStatement)
{
    Ds->Open();
    EXPECT_FALSE(Ds->CanModify());
    EXPECT_EQ(DbErrorOf([&] { Ds->Edit(); }), u"Cannot modify a read-only dataset"_s);
    Ds->Close();

    Ds->ModifySQL().SetText(u"UPDATE KART SET AD = :AD WHERE ID = :OLD_ID"_s);
    Ds->Open();
    EXPECT_TRUE(Ds->CanModify());
    EXPECT_EQ(DbErrorOf([&] { Ds->Delete(); }), u"Cannot delete from dataset. (No delete query)"_s);
    Ds->Append();
    F("ID")->SetAsInteger(7);
    EXPECT_EQ(DbErrorOf([&] { Ds->Post(); }), u"Cannot insert into dataset. (No insert query)"_s);
    Ds->Cancel();
    // A parameter that names no field is refused before anything is written.
    Ds->ModifySQL().SetText(u"UPDATE KART SET AD = :ADI WHERE ID = :OLD_ID"_s);
    Ds->Edit();
    F("AD")->SetAsString(u"X"_s);
    EXPECT_EQ(DbErrorOf([&] { Ds->Post(); }), u"Field \"ADI\" not found"_s);
    Ds->Cancel();
    EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM KART"_s).toInt(), 2);
}

}  // namespace
}  // namespace vt::db::test
