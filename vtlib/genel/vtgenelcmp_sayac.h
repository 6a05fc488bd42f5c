#pragma once
// The generator family of TVtGenelCmp: the next value of a named counter, its current value and
// setting it, and the key of a new row drawn from such a counter. On Firebird the counters are
// generators; on SQL Server the procedure SP_GEN_ID draws them, over the table GEN_IDT before
// SQL Server 2012 and over sequences from 2012 on. The procedure, the table and the sequences
// belong to the applications' databases.
//
// Counter values are 64-bit here all the way through: a counter past 2,147,483,647 gives its
// true value, never a wrapped key. Counter, table and column names go into SQL as names and must
// be SQL names as the connection's server reads them (genel::IsSQLAdi; SQL Server's for the text
// of GeneratorSetValueStr): anything else never reaches SQL; the next-value helpers give -1 for
// it as for any failure, the others raise EArgumentException.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

#include <QString>

namespace vt {

class TVtAdConnection;
class TVtGenelCmp;
namespace db {
class TADConnection;
class TField;
class TIBDatabase;
class TIBTransaction;
}  // namespace db

class TVtGenelCmpSayac {
public:
    // The counter moved by Step and its new value, through NewKoduFB or NewKoduMSSQL by the
    // component's server; -1 when the server failed (an unknown counter, a lost connection) or
    // the name is no SQL name.
    qint64 NewKodu(db::TADConnection* Connection, const QString& GeneratorName, int Step);
    // "SELECT GEN_ID(name, step) FROM RDB$DATABASE"; -1 on failure.
    qint64 NewKoduFB(db::TADConnection* Connection, int Step, const QString& GenName);
    // SP_GEN_ID with the name and the step; -1 on failure. Virtual, so that an application can
    // draw its keys otherwise.
    virtual qint64 NewKoduMSSQL(db::TADConnection* Connection, int Step, const QString& GenName);
    // NewKoduFB in Transaction on DataBase; a transaction this call had to start is committed
    // at its end (also after a failure), one already active stays open. -1 on failure.
    qint64 NewKoduFBIB(db::TIBDatabase* DataBase, db::TIBTransaction* Transaction, int Step,
                       const QString& GenName);
    // A null Field gets the counter's next value (NewKodu, step 1); a field with a value is left
    // alone. EArgumentException without a field.
    void NewKoduField(db::TADConnection* Connection, db::TField* Field, const QString& GeneratorName);
    // The same through NewKoduFBIB on the transaction's default database.
    void NewKoduFieldIB(db::TIBTransaction* Transaction, db::TField* Field, const QString& GeneratorName);
    // The counter's current value without moving it (0 for a null value). Failures reach the
    // caller as Exception.
    qint64 GeneratorGetValue(db::TADConnection* aConnection, const QString& aGenName);
    // Sets the counter's current value to aNewValue, so that the next value drawn with step 1 is
    // aNewValue + 1. aNewValue must be a whole number (EArgumentException otherwise). Failures
    // reach the caller as Exception.
    void GeneratorSetValue(db::TADConnection* aConnection, const QString& aGenName, const QString& aNewValue);
    // For SQL Server before 2012 only: the statement that moves the counter to the highest key
    // aBlKodu in use in aTable, for the caller to run; empty on Firebird and on SQL Server 2012
    // and later.
    QString GeneratorSetValueStr(TVtAdConnection* aConnection, const QString& aTable, const QString& aBlKodu,
                                 const QString& aGenName);

protected:
    TVtGenelCmpSayac();
    ~TVtGenelCmpSayac() = default;
    TVtGenelCmpSayac(const TVtGenelCmpSayac&) = delete;
    TVtGenelCmpSayac& operator=(const TVtGenelCmpSayac&) = delete;

private:
    TVtGenelCmp& Cmp();
    // The connection's server is SQL Server 2012 or later.
    bool Sql2012(db::TADConnection* AConnection);
};

}  // namespace vt
