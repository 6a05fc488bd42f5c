#pragma once
// The record-count family of TVtGenelCmp: the number of rows a list query would return, counted by
// the server from the query's own text, and the rows of a table that meet a condition.
//
// Counts are 64-bit. A table text is a FROM list as the caller writes it, aliases and joins
// included (genel::IsSQLTabloMetni), and a counted column a name (genel::IsSQLAdi), "*" or
// "DISTINCT name", both read as the connection's server reads them (Firebird's for the IBX
// forms): anything else never reaches SQL and fails as the count fails (-1, or the caller's
// default). A condition (Sart) is SQL text of the program's own.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

#include "vtlib/genel/vtgeneltypes.h"

#include <QString>

namespace vt {

class TVtAdQuery;
class TVtGenelCmp;
namespace db {
class TADConnection;
class TDataSet;
class TIBSQL;
}  // namespace db

namespace genel {

// A count query around the list query SQLText (nothing is run): without a row limit its ORDER BY
// clause goes, its select list (and with it a FIRST or TOP) becomes BlKoduField, and it is
// wrapped as "SELECT COUNT(CNT.<column>) FROM ( ... ) CNT", <column> being BlKoduField after its
// first ".". On SQL Server an ORDER BY that would stay in the derived table without a TOP goes too
// (the server refuses it). An empty text comes back as it is; a first line without the
// statement's own FROM, or a BlKoduField that is no name, raises EArgumentException.
QString KayitSayisiAlBase(const QString& SQLText, const QString& BlKoduField, TDatabaseType ADatabaseType);

}  // namespace genel

class TVtGenelCmpKayitSayisi {
public:
    // The rows Ds's query would return: its text readied by QueryMathAyarla, the first line made
    // "SELECT COUNT(Kod) FROM TableName" (or COUNT(*) over the wrapped query when it has a row
    // limit), run with Ds's parameters on Ds's connection. -1 when the count fails.
    qint64 KayitSayisiAl1(TVtAdQuery* Ds, const QString& TableName, const QString& Kod);
    // "SELECT COUNT(BlKoduName) FROM TableName WHERE Sart" (no second WHERE when Sart begins with
    // the word), ResultDefault when it fails.
    qint64 KayitSayisiAl2(db::TADConnection* Connection, const QString& TableName, const QString& BlKoduName,
                          const QString& Sart, qint64 ResultDefault);
    // KayitSayisiAl1 for an IBX query (a TVtIBQuery or the select statement of a TIBDataSet;
    // another data set has no text to count), with its parameters: a text with a row limit is
    // counted over the wrapper MTH, a text whose FROM is followed by a derived table as a whole
    // (wrapper CNT); over a wrapper Kod is named as the wrapper sees it (its alias in the select
    // list, else the part after its "."), since an alias inside is not seen outside.
    qint64 KayitSayisiAlIB1(db::TDataSet* Ds, const QString& TableName, const QString& Kod);
    // KayitSayisiAl2 through the IBX statement (closed afterwards, not committed).
    qint64 KayitSayisiAlIB2(db::TIBSQL* IBSQL, const QString& TableName, const QString& BlKoduName,
                            const QString& Sart, qint64 ResultDefault);
    // genel::KayitSayisiAlBase for the component's server.
    QString KayitSayisiAlBase(const QString& SQLText, const QString& BlKoduField);
    // The count of KayitSayisiAlBase over the text of a TVtIBQuery or a TIBDataSet, with its
    // parameters, database and transaction; -1 when there is no text or the count fails.
    qint64 KayitSayisiAlIB3(db::TDataSet* Ds, const QString& BlKodu);

protected:
    TVtGenelCmpKayitSayisi();
    ~TVtGenelCmpKayitSayisi() = default;
    TVtGenelCmpKayitSayisi(const TVtGenelCmpKayitSayisi&) = delete;
    TVtGenelCmpKayitSayisi& operator=(const TVtGenelCmpKayitSayisi&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
