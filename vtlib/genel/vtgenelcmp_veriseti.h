#pragma once
// The data-set family of TVtGenelCmp: re-opening a parameterised query with new values, locating
// and refreshing a record without the scroll handler, the state checks before a post or a delete,
// deleting through scripts on one or two databases, the per-user temporary tables, and the
// record-by-record navigation of an edit form that shows one record of a list.
//
// Two data-access packs are served side by side: AnyDAC queries and IBX queries (which stand for
// the IBX data sets here). Table and key names go into SQL as names and must be SQL names as the
// server of the connection reads them (genel::IsSQLAdi); anything else never reaches SQL:
// EmptyTempTable ignores it as it ignores a failing statement, the others raise
// EArgumentException.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace vt {

class TStringList;
class TVtAdQuery;
class TVtGenelCmp;
class Variant;
namespace db {
class TADConnection;
class TADQuery;
class TDataSet;
}  // namespace db

// The state DsKontrol tests for.
enum TDsKontrolStateA { dksEditInsert, dksEdit, dksInsert };

class TVtGenelCmpVeriSeti {
public:
    // --- opening and locating ------------------------------------------------------------------
    // Closes Ds, gives parameter i (by position) the value i with its type cleared first (a
    // text value becomes a wide string while DBIsUnicode is set) and opens Ds; true when it holds
    // a record. Errors of the data-access layer (a parameter out of range, a failed open) reach
    // the caller; EArgumentException without Ds.
    bool DataSetAcInt(db::TADQuery* Ds, const QList<Variant>& ParamValue);
    // DataSetAcInt, unless Ds is open on the key ParamValue[0] already (the value of its primary
    // key field as a 64-bit integer) and Force is clear; then true when it holds a record. Any
    // failure of that check re-opens.
    bool DataSetAcIntA(TVtAdQuery* Ds, const QList<Variant>& ParamValue, bool Force);
    // The IBX form of DataSetAcInt.
    bool DataSetAcIntIB(db::TDataSet* Ds, const QList<Variant>& ParamValue);
    // Locates FieldName ("A;B") = Value with the AfterScroll handler taken off (with
    // DataSetYenile, after closing and opening Ds); then the handler is put back and, when set,
    // called once, found or not. The result is the locate's.
    bool DsLocate(db::TDataSet* Ds, const QString& FieldName, const QList<Variant>& Value, bool DataSetYenile);
    // Re-opens UniDataSet and goes back to the record of the key its first field definition
    // names (Null when it was closed), through DsLocate.
    void DataSetYenile(db::TDataSet* UniDataSet);

    // --- states and deleting -------------------------------------------------------------------
    // The state of DataSet matches KontrolDrm.
    static bool DsKontrol(db::TDataSet* DataSet, TDsKontrolStateA KontrolDrm);
    // Posts / cancels when Ds is in edit or insert.
    static void DsPost(db::TDataSet* Ds);
    static void DsCancel(db::TDataSet* Ds);
    // False, after telling the user "Öncelikle kaydı tamamlayınız." (style MesajTipi, at
    // Control), when Ds is in edit (not insert); true otherwise.
    bool DataSetDeleteEditKontrol(db::TDataSet* Ds, QWidget* Control);
    // Deletes every record of Ds. With SoruSorChange, SoruSor is false meanwhile and true
    // afterwards, also when a delete fails.
    void DetayDsTemizle(db::TDataSet* Ds, bool SoruSorChange);
    // Runs SQLListDB1 on ConDB1 and, when given, SQLListDB2 on ConDB2 (";" ends each command),
    // commits both (TrsCommit) and closes Ds. A failure rolls both back (TrsRollBack), leaves Ds
    // open and raises Exception with its message. Cursor 1 shows meanwhile.
    void DsKayitSil(TVtAdQuery* Ds, db::TADConnection* ConDB1, db::TADConnection* ConDB2, TStringList* SQLListDB1,
                    TStringList* SQLListDB2);
    // Empties the user's temporary table when UserId is above 0: SQL Server drops TableName +
    // GetTableSuffix(UserId), Firebird deletes the user's rows of the shared TableName (column
    // USERID). A failing statement, and a TableName that is no SQL name, is ignored.
    void EmptyTempTable(db::TADConnection* Connection, const QString& TableName, qint64 UserId);
    // "_" and UserId on SQL Server, where each user has a table of his own; empty on Firebird.
    QString GetTableSuffix(qint64 UserId) const;

    // --- navigation ----------------------------------------------------------------------------
    // Starts a pass over Ds: controls disabled, AfterScroll taken off with IsNilAfterScroll,
    // first record.
    static void DataSetFirstBasla(db::TDataSet* Ds, bool IsNilAfterScroll);
    // Ends the pass: AfterScroll becomes OnAfterScroll (called once with CallAfterScroll when
    // set), and the controls are enabled however often they were disabled.
    static void DataSetFirstBitir(db::TDataSet* Ds, const std::function<void(db::TDataSet&)>& OnAfterScroll,
                                  bool CallAfterScroll);
    // Moves the one-record data set Ds of an edit form to the first, last, previous or next
    // record, as Sender (one of DsFirst, DsLast, DsPrior, DsNext) asks: along FilterDs, the list
    // the user came from, when it is given and owned; else by the key column BlKodu (a 64-bit
    // integer) of Table, with EkSart (" AND ...") added to the condition. Ds is opened at the new
    // key; at either end the user is told so and Ds stays on its record. Nothing but a message
    // while Ds is in edit or insert.
    void DsPriorNext(db::TDataSet* FilterDs, db::TDataSet* Ds, QObject* Sender, QObject* DsFirst, QObject* DsLast,
                     QObject* DsPrior, QObject* DsNext, QWidget* BtnPrior, QWidget* BtnNext, const QString& Table,
                     const QString& BlKodu, const QString& EkSart);

protected:
    TVtGenelCmpVeriSeti();
    ~TVtGenelCmpVeriSeti() = default;
    TVtGenelCmpVeriSeti(const TVtGenelCmpVeriSeti&) = delete;
    TVtGenelCmpVeriSeti& operator=(const TVtGenelCmpVeriSeti&) = delete;

private:
    TVtGenelCmp& Cmp();
    const TVtGenelCmp& Cmp() const;
    // Opens Ds (an AnyDAC or IBX query) at AKey; true when its key field is then above 0.
    bool KayitAc(db::TDataSet* Ds, const QString& ABlKodu, qint64 AKey);
    // The key the database gives for a move from the current record of Ds; 0 at an end.
    qint64 SonrakiKey(db::TDataSet* Ds, bool AFirst, bool ALast, bool APrior, const QString& ATable,
                      const QString& ABlKodu, const QString& AEkSart);
    // "Şu an ilk kayıttasınız." at AControl / "Şu an son kayıttasınız." at AControl.
    void IlkKayitMesaj(QWidget* AControl);
    void SonKayitMesaj(QWidget* AControl);
};

}  // namespace vt
