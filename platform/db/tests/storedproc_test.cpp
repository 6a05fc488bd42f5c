// AnyDAC's stored procedure on embedded Firebird: its parameters come from the catalogue, an
// executable procedure runs once and fills its outputs, a selectable one is read as rows, both in
// the connection's transaction.
#include "platform/db/storedproc.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/db/tests/dbtestutil.h"

namespace vt::db::test {
namespace {

using namespace Qt::StringLiterals;

class StoredProcTest : public FirebirdSchemaTest<StoredProcTest> {
public:
    static QString Schema()
    {
        return u"CREATE TABLE NOTLAR (ID INTEGER NOT NULL PRIMARY KEY, METIN VARCHAR(20));\n"
               u"SET TERM ^ ;\n"
               u"CREATE PROCEDURE TOPLA (A INTEGER, B INTEGER) RETURNS (TOPLAM INTEGER, CARPIM INTEGER) AS\n"
               u"BEGIN\n"
               u"  TOPLAM = A + B;\n"
               u"  CARPIM = A * B;\n"
               u"END^\n"
               u"CREATE PROCEDURE KARELER (N INTEGER) RETURNS (I INTEGER, KARE INTEGER) AS\n"
               u"BEGIN\n"
               u"  I = 1;\n"
               u"  WHILE (I <= N) DO BEGIN\n"
               u"    KARE = I * I;\n"
               u"    SUSPEND;\n"
               u"    I = I + 1;\n"
               u"  END\n"
               u"END^\n"
               u"CREATE PROCEDURE NOT_EKLE (ID INTEGER, METIN VARCHAR(20)) AS\n"
               u"BEGIN\n"
               u"  INSERT INTO NOTLAR (ID, METIN) VALUES (:ID, :METIN);\n"
               u"END^\n"
               u"SET TERM ; ^\n"_s;
    }

protected:
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        if (HasFatalFailure())
            return;
        UseFirebird(Conn, DatabasePath());
        Proc.SetConnection(&Conn);
    }

    TADConnection Conn;
    TADStoredProc Proc;
};

TEST_F(StoredProcTest, AnExecutableProcedureFillsItsOutputs)
{
    Proc.SetStoredProcName(u"topla"_s);
    Proc.PrepareProc();
    QStringList names;
    QList<TParamType> types;
    for (int i = 0; i < Proc.Params().Count(); ++i) {
        names.append(Proc.Params()[i]->Name());
        types.append(Proc.Params()[i]->ParamType());
    }
    EXPECT_EQ(names, QStringList({u"A"_s, u"B"_s, u"TOPLAM"_s, u"CARPIM"_s}));
    EXPECT_EQ(types, QList<TParamType>({ptInput, ptInput, ptOutput, ptOutput}));

    Proc.ParamByName(u"A"_s)->SetValue(Variant(6));
    Proc.ParamByName(u"b"_s)->SetValue(Variant(7));
    Proc.ExecProc();
    EXPECT_EQ(Proc.ParamByName(u"TOPLAM"_s)->Value().ToInteger(), 13);
    EXPECT_EQ(Proc.ParamByName(u"CARPIM"_s)->Value().ToInteger(), 42);
    Proc.ParamByName(u"A"_s)->SetValue(Variant(-2));
    Proc.ExecProc();
    EXPECT_EQ(Proc.ParamByName(u"TOPLAM"_s)->Value().ToInteger(), 5);
    EXPECT_EQ(Proc.ParamByName(u"CARPIM"_s)->Value().ToInteger(), -14);
    EXPECT_EQ(DbErrorOf([&] { Proc.ParamByName(u"C"_s); }), u"Parameter 'C' not found"_s);

    // A procedure that writes does so in the connection's transaction.
    Proc.SetStoredProcName(u"NOT_EKLE"_s);
    Conn.StartTransaction();
    Proc.ParamByName(u"ID"_s)->SetValue(Variant(1));
    Proc.ParamByName(u"METIN"_s)->SetValue(Variant(u"ilk not"_s));
    Proc.ExecProc();
    EXPECT_EQ(Conn.ExecSQLScalar(u"SELECT METIN FROM NOTLAR WHERE ID = 1"_s).toString(), u"ilk not"_s);
    Conn.Rollback();
    EXPECT_EQ(Conn.ExecSQLScalar(u"SELECT COUNT(*) FROM NOTLAR"_s).toInt(), 0);

    Proc.SetStoredProcName(u"YOK"_s);
    EXPECT_EQ(DbErrorOf([&] { Proc.ExecProc(); }), u"Stored procedure 'YOK' not found"_s);
}

TEST_F(StoredProcTest, ASelectableProcedureIsReadAsRows)
{
    Proc.SetStoredProcName(u"KARELER"_s);
    Proc.ParamByName(u"N"_s)->SetValue(Variant(4));
    Proc.Open();
    ASSERT_EQ(Proc.RecordCount(), 4);
    QList<int> squares;
    for (Proc.First(); !Proc.Eof(); Proc.Next())
        squares.append(Proc.FieldByName(u"KARE"_s)->AsInteger());
    EXPECT_EQ(squares, QList<int>({1, 4, 9, 16}));
    EXPECT_FALSE(Proc.CanModify());

    Proc.Close();
    Proc.ParamByName(u"N"_s)->SetValue(Variant(0));
    Proc.Open();
    EXPECT_EQ(Proc.RecordCount(), 0);
}

}  // namespace
}  // namespace vt::db::test
