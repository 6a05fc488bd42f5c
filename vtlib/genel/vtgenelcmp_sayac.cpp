// The generator family of TVtGenelCmp: next, current and set values of counters on both servers.
#include "vtlib/genel/vtgenelcmp_sayac.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "vtlib/core/data/vtadconnection.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/db/ibx.h"
#include "platform/db/sqlscan.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"

#include <QRegularExpression>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// aValue as a whole number for SQL: an optional sign and digits, nothing else.
QString TamSayiMetni(const QString& AValue)
{
    static const QRegularExpression number(u"^[+-]?[0-9]+$"_s);
    const QString text = Trim(AValue);
    qint64 value = 0;
    // The anchored pattern admits only an optional sign and decimal digits, keeping out forms such
    // as "$" or "0x" that TryStrToInt64 reads as numbers. TryStrToInt64 then rejects digit runs
    // beyond the 64-bit range.
    if (!number.match(text).hasMatch() || !TryStrToInt64(text, value))
        throw EArgumentException(u"Geçersiz sayaç değeri : "_s + AValue);
    // Rewriting through IntToStr makes the text canonical: " +007 " becomes "7", so the SET, ALTER
    // or UPDATE statement only ever gets plain digits.
    return IntToStr(value);
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpSayac::TVtGenelCmpSayac() = default;

TVtGenelCmp& TVtGenelCmpSayac::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

bool TVtGenelCmpSayac::Sql2012(db::TADConnection* AConnection)
{
    // The engine version is asked for on each call and not kept here, so each get or set on SQL
    // Server asks once.
    return Cmp().GetMSSQLEngineVersion(AConnection) >= msDBEngVrs2012;
}

qint64 TVtGenelCmpSayac::NewKodu(db::TADConnection* Connection, const QString& GeneratorName, int Step)
{
    // The branch follows the component's DatabaseType, not the connection given: a Firebird
    // connection passed to a component set to SQL Server still goes to NewKoduMSSQL.
    if (Cmp().DatabaseType() == dbtSQLServer)
        return NewKoduMSSQL(Connection, Step, GeneratorName);
    return NewKoduFB(Connection, Step, GeneratorName);
}

qint64 TVtGenelCmpSayac::NewKoduFB(db::TADConnection* Connection, int Step, const QString& GenName)
{
    // A name that cannot stand in the statement fails as an unknown counter does.
    if (!genel::IsSQLAdi(GenName, genel::SQLTirnakTuru(Connection)))
        return -1;
    // Any exception derived from std::exception becomes -1, so the caller cannot tell an unknown
    // generator from a lost connection.
    try {
        // GenName goes in unquoted, as an identifier, and Step as a decimal integer: G_FIS with
        // step 1 gives "SELECT GEN_ID(G_FIS, 1) FROM RDB$DATABASE".
        return Cmp()
            .SQLCalistir1(Connection, u"SELECT GEN_ID(%1, %2) FROM RDB$DATABASE"_s.arg(GenName).arg(Step), -1, false,
                          false)
            .ToInt64();
    } catch (const std::exception&) {
        return -1;
    }
}

qint64 TVtGenelCmpSayac::NewKoduMSSQL(db::TADConnection* Connection, int Step, const QString& GenName)
{
    if (!genel::IsSQLAdi(GenName, genel::SQLTirnakTuru(Connection)))
        return -1;
    try {
        // Here the name goes in as a quoted string literal for @GEN_NAME, not as an identifier;
        // the procedure's output lands in @GEN_VALUE2, and the final SELECT returns it as the one
        // value read.
        return Cmp()
            .SQLCalistir1(Connection,
                          u"DECLARE @GEN_VALUE2 BIGINT EXECUTE SP_GEN_ID @GEN_NAME=%1,@INCREMENT=%2,"
                          u"@GEN_VALUE=@GEN_VALUE2 OUTPUT SELECT @GEN_VALUE2"_s.arg(QuotedStr(GenName))
                              .arg(Step),
                          -1, false, false)
            .ToInt64();
    } catch (const std::exception&) {
        return -1;
    }
}

qint64 TVtGenelCmpSayac::NewKoduFBIB(db::TIBDatabase* DataBase, db::TIBTransaction* Transaction, int Step,
                                     const QString& GenName)
{
    // Without a transaction or a database there is nothing to run on: that failure gives -1 too.
    if (!genel::IsSQLAdi(GenName, db::TSqlQuoting::Firebird) || !Transaction || !DataBase)
        return -1;
    qint64 result = -1;
    // Records whether this call opened the transaction, so that only a transaction it opened is
    // committed below.
    bool started = false;
    try {
        if (!Transaction->InTransaction()) {
            Transaction->StartTransaction();
            started = true;
        }
        // The statement is local to the try block, so it is destroyed before the commit runs.
        db::TIBSQL statement(DataBase);
        statement.SetTransaction(Transaction);
        statement.SQL().SetText(u"SELECT GEN_ID(%1, %2) FROM RDB$DATABASE"_s.arg(GenName).arg(Step));
        statement.ExecQuery();
        result = statement.Fields(0).AsInt64();
    } catch (const std::exception&) {
        result = -1;
    }
    // The commit sits outside the first try, so it also runs after a failed query; a commit that
    // fails turns even a drawn value into -1.
    if (started) {
        try {
            Transaction->Commit();
        } catch (const std::exception&) {
            result = -1;
        }
    }
    return result;
}

void TVtGenelCmpSayac::NewKoduField(db::TADConnection* Connection, db::TField* Field, const QString& GeneratorName)
{
    if (!Field)
        throw EArgumentException(u"NewKoduField: alan yok"_s);
    // Only a null field is filled, so a second call on the same record keeps the key already
    // drawn; a failed draw writes -1 into the field rather than raising.
    if (Field->IsNull())
        Field->SetAsLargeInt(NewKodu(Connection, GeneratorName, 1));
}

void TVtGenelCmpSayac::NewKoduFieldIB(db::TIBTransaction* Transaction, db::TField* Field,
                                      const QString& GeneratorName)
{
    // Draws from the transaction's default database with step 1; a failed draw stores -1, as in
    // NewKoduField.
    if (Field->IsNull())
        Field->SetAsLargeInt(NewKoduFBIB(Transaction->DefaultDatabase(), Transaction, 1, GeneratorName));
}

qint64 TVtGenelCmpSayac::GeneratorGetValue(db::TADConnection* aConnection, const QString& aGenName)
{
    genel::SQLAdiKontrol(aGenName, genel::SQLTirnakTuru(aConnection));
    const QString name = QuotedStr(aGenName);
    // On Firebird, SP_GEN_ID with step 0 leaves the counter where it is, and its GEN_VALUE is the
    // current value.
    if (Cmp().DatabaseType() != dbtSQLServer)
        return Cmp()
            .SQLCalistir1(aConnection, u"SELECT GEN_VALUE FROM SP_GEN_ID(%1, 0)"_s.arg(name), 0, true, false)
            .ToInt64();
    // On SQL Server the procedure first runs with step 0 and its output is discarded; the value is
    // then read from the sequence or from the GEN_IDT row.
    Cmp().SQLCalistir1(aConnection,
                       u"DECLARE @GEN_VALUE2 BIGINT; EXEC SP_GEN_ID %1, 0, @GEN_VALUE = @GEN_VALUE2 OUTPUT"_s.arg(name),
                       0, true, false);
    const QString sql = Sql2012(aConnection)
                            ? u"SELECT CAST(CURRENT_VALUE AS BIGINT) FROM sys.sequences WHERE NAME=%1"_s
                            : u"SELECT GEN_VALUE FROM GEN_IDT WHERE GEN_NAME=%1"_s;
    return Cmp().SQLCalistir1(aConnection, sql.arg(name), 0, true, false).ToInt64();
}

void TVtGenelCmpSayac::GeneratorSetValue(db::TADConnection* aConnection, const QString& aGenName,
                                         const QString& aNewValue)
{
    genel::SQLAdiKontrol(aGenName, genel::SQLTirnakTuru(aConnection));
    // The number is checked before any SQL runs, so a bad value raises without touching the
    // database.
    const QString value = TamSayiMetni(aNewValue);
    const QString name = QuotedStr(aGenName);
    if (Cmp().DatabaseType() != dbtSQLServer) {
        Cmp().SQLCalistir1(aConnection, u"SELECT GEN_VALUE FROM SP_GEN_ID(%1)"_s.arg(name), 0, true, false);
        // The name goes in as an identifier and the value as digits: G_FIS and "100" give "SET
        // GENERATOR G_FIS TO 100".
        Cmp().SQLCalistir1(aConnection, u"SET GENERATOR %1 TO %2"_s.arg(aGenName, value), 0, true, false);
        return;
    }
    Cmp().SQLCalistir1(aConnection,
                       u"DECLARE @GEN_VALUE2 BIGINT; EXEC SP_GEN_ID %1, 0, @GEN_VALUE = @GEN_VALUE2 OUTPUT"_s.arg(name),
                       0, true, false);
    // From 2012 on, the sequence restarts at the value and NEXT VALUE FOR draws it once, so its
    // current value reads aNewValue; before 2012 the GEN_IDT row is set directly.
    if (Sql2012(aConnection))
        Cmp().SQLCalistir1(aConnection,
                           u"ALTER SEQUENCE %1 RESTART WITH %2; SELECT NEXT VALUE FOR %1"_s.arg(aGenName, value), 0,
                           true, false);
    else
        Cmp().SQLCalistir1(aConnection, u"UPDATE GEN_IDT SET GEN_VALUE=%1 WHERE GEN_NAME=%2"_s.arg(value, name), 0,
                           true, false);
}

QString TVtGenelCmpSayac::GeneratorSetValueStr(TVtAdConnection* aConnection, const QString& aTable,
                                               const QString& aBlKodu, const QString& aGenName)
{
    // DatabaseType is the component's, while Sql2012 asks the connection. The early return comes
    // before the name checks, so those run only when a statement is built.
    if (Cmp().DatabaseType() != dbtSQLServer || Sql2012(aConnection))
        return QString();
    // The statement is SQL Server's, whatever connection the caller runs it on.
    for (const QString& name : {aTable, aBlKodu, aGenName})
        genel::SQLAdiKontrol(name, db::TSqlQuoting::SqlServer);
    // %1 is the column and %2 the table: FIS, BLKODU and G_FIS give "UPDATE GEN_IDT SET
    // GEN_VALUE=(SELECT MAX(COALESCE(BLKODU,0)) FROM FIS) WHERE GEN_NAME='G_FIS'"; COALESCE counts
    // null keys as 0.
    return u"UPDATE GEN_IDT SET GEN_VALUE=(SELECT MAX(COALESCE(%1,0)) FROM %2) WHERE GEN_NAME=%3"_s.arg(
        aBlKodu, aTable, QuotedStr(aGenName));
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_sayac)
{
    using namespace vt;
    // Each method's argument names are given as one comma-separated text, in the same order as the
    // method's parameters.
    rtti::Extend<TVtGenelCmp>(r)
        .Method("NewKodu", &TVtGenelCmp::NewKodu, "Connection, GeneratorName, Step").AcceptsNil("Connection")
        .Method("NewKoduFB", &TVtGenelCmp::NewKoduFB, "Connection, Step, GenName").AcceptsNil("Connection")
        .Method("NewKoduMSSQL", &TVtGenelCmp::NewKoduMSSQL, "Connection, Step, GenName").AcceptsNil("Connection")
        .Method("NewKoduFBIB", &TVtGenelCmp::NewKoduFBIB, "DataBase, Transaction, Step, GenName").AcceptsNil("DataBase, Transaction")
        .Method("NewKoduField", &TVtGenelCmp::NewKoduField, "Connection, Field, GeneratorName").AcceptsNil("Connection")
        .Method("NewKoduFieldIB", &TVtGenelCmp::NewKoduFieldIB, "Transaction, Field, GeneratorName")
        .Method("GeneratorGetValue", &TVtGenelCmp::GeneratorGetValue, "aConnection, aGenName")
        .Method("GeneratorSetValue", &TVtGenelCmp::GeneratorSetValue, "aConnection, aGenName, aNewValue")
        .Method("GeneratorSetValueStr", &TVtGenelCmp::GeneratorSetValueStr, "aConnection, aTable, aBlKodu, aGenName");
}
