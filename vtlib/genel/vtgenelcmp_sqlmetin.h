#pragma once
// The SQL text family of TVtGenelCmp: date, time, number and string literals in the form each
// database server accepts, filter conditions, IN lists, INSERT lines and substrings, and the
// rewritings of a list query's text for sums, extra conditions and aliases, and of Firebird table
// definitions for SQL Server.
//
// A list query is a string list with one clause per line: the first line holds the select list
// and the FROM clause, "ORDER BY" and "GROUP BY" begin their own lines. The rewritings rely on
// that layout, and some of their quirks (aliases match as plain text) are what the stored list
// queries were written against. Clauses and keywords are found with the data layer's SQL scanner
// (platform/db/sqlscan.h): never in literals, quoted names or comments, never inside longer names.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The text work is done
// by the free functions in vt::genel, which take the server type; the methods pass the
// component's.

#include "vtlib/genel/vtgeneltypes.h"

#include "platform/rtl/datetime.h"

#include <QString>
#include <QStringList>

namespace vt {

class TStringList;
class TVtAdQuery;
class TVtGenelCmp;
class TVtIBQuery;
namespace db {
class TADConnection;
class TDataSet;
class TField;
enum class TSqlQuoting : char;
}  // namespace db

namespace genel {

// "Jan" ... "Dec": the month names of date literals, whatever the user's locale.
QString SQLAyAdi(int AMonth);
// "." on Firebird, ":" on SQL Server.
QString SQLSaatAyirici(TDatabaseType ADatabaseType);

// NullValue when Tarih is not above 0; otherwise "5.Jan.2024" and, with ASaatli, a blank and
// hour, minute and second joined by the server's time separator, no leading zeros. Not quoted.
QString SQLTarihCevir(TDateTime Tarih, const QString& NullValue, bool ASaatli, TDatabaseType ADatabaseType);
// Empty for the value 1.0 exactly; otherwise the time of day as hour, minute and second joined by
// the server's time separator, no leading zeros.
QString SQLSaatCevir1(TDateTime Saat, TDatabaseType ADatabaseType);
// The general text of Value (up to 15 significant digits, no thousand separators) with "." as its
// decimal separator, whatever the locale.
QString SQLSayiCevir(long double Value);
// DefaultValue when Value is 0, else SQLSayiCevir quoted.
QString SQLSayiCevirIns(long double Value, const QString& DefaultValue);
// Value read with "." as its decimal separator; DefaultValue when it is no number.
long double SQLdenSayiCevir(const QString& Value, long double DefaultValue);
// A date literal ("5.jan.2024 14:3:9") read back with the locale's date rules; EConvertError when
// it is no date.
TDateTime SQLDateStrToDate(const QString& Tarih);
// The literal of a text that reaches the server ADatabaseType as that text, with or without the
// rewrite (SqlQuotedValue): one quoted string unless the text holds the start of a marker or a
// temporary table's prefix.
QString SQLMetinDegeri(const QString& AValue, TDatabaseType ADatabaseType);
// DefaultValue when Value is blank or "NULL" in any case; else Value, with TirnakEkle as a
// literal as above.
QString SQLGetStr(const QString& Value, bool TirnakEkle, const QString& DefaultValue, TDatabaseType ADatabaseType);
// SUBSTRING(code FROM start FOR count) on Firebird, SUBSTRING(code,start,count) on SQL Server;
// with AddQuoted the code is a text and goes in as a literal as above.
QString SQLSubStr(const QString& SQLCode, int Start, int Count, bool AddQuoted, TDatabaseType ADatabaseType);
// The condition that follows a field name: "='v'", "<>'v'", " LIKE 'v%'", " IS NULL", ... with
// the value always a literal as above.
QString SQLFiltreKodOlustur(const QString& Value, TSQLFilterTypeA SQLT, TDatabaseType ADatabaseType);
// The content of an IN list: AValue split into lines at every ASeperator (as a string list's text:
// a trailing separator adds no line), each line a literal as above, joined by ","; "''" for a
// blank value.
QString SQLInOlustur(const QString& AValue, QChar ASeperator, TDatabaseType ADatabaseType);
// Appends "INSERT INTO table(f1,f2) VALUES(v1,v2);" to SList. The values go in as written (the
// caller quotes them); table and field names must be names that every server reads alike
// (IsSQLAdi without a server: the lines may run anywhere), else EArgumentException. Field and
// Value must be of one length.
void SQLInsertEkle(TStringList& SList, const QString& Table, const QStringList& Field, const QStringList& Value);

// The quoting of the server a connection talks to (db::SqlQuotingOfDriver); Firebird's for none.
db::TSqlQuoting SQLTirnakTuru(const db::TADConnection* AConnection);
// The quoting of the component's server type.
db::TSqlQuoting SQLTirnakTuru(TDatabaseType ADatabaseType);

// True for a name that the server of AQuoting reads as one name and nothing else: one to three
// parts joined by ".", each a plain identifier (a letter of any script or "_", then letters and
// digits of any script, "_" and "$") or a quoted one as that server writes it (double quotes on
// every server, [brackets] on SQL Server and SQLite, `backquotes` on SQLite), closed and not
// empty, read by the SQL scanner. A name that holds a marker of the framework's SQL ("#001" to
// "#005", "!001!" to "!005!", see sqlmarkers.h) or a NUL is refused. With AYildiz a lone "*"
// counts too, and with AAlias an alias of one such part may follow the name after blanks
// ("STOK S").
bool IsSQLAdi(const QString& AName, db::TSqlQuoting AQuoting, bool AYildiz = false, bool AAlias = false);
// The same for a name whose server is not known: every server must read it as the same name.
// Plain and double-quoted parts are read alike everywhere; a [bracketed] part only when it holds
// no "]", no quote or "`", no ";" and no comment opener.
bool IsSQLAdi(const QString& AName, bool AYildiz = false, bool AAlias = false);
// Raise EArgumentException naming AName unless IsSQLAdi holds.
void SQLAdiKontrol(const QString& AName, db::TSqlQuoting AQuoting, bool AYildiz = false, bool AAlias = false);
void SQLAdiKontrol(const QString& AName, bool AYildiz = false, bool AAlias = false);
// True for the table text of a FROM list ("STOK S JOIN HAREKET H ON H.STOK_KOD=S.KOD"): not
// blank, without a marker or a NUL, and a piece of one statement that neither ends it nor hides
// code in it as the server of AQuoting reads it (db::IsSqlFragment: no ";" or comment, every
// quote, bracket and parenthesis closed).
bool IsSQLTabloMetni(const QString& ATable, db::TSqlQuoting AQuoting);

// The text has a row limit: it holds the word FIRST, TOP or ROWS in code (case-sensitive).
bool IsSQLFirst(const QString& SQLStr);
// Readies a list query for an aggregate, in place, and returns its text. Without a row limit
// (the word FIRST or ROWS on Firebird, TOP on SQL Server) the statement's ORDER BY clause goes
// (see SiralamaSil: the lines it fills, continuation lines with their DESC included, and nothing
// else), then the first line that begins with its "GROUP BY"; with one the query is wrapped as
// "SELECT * FROM ( ... ) MTH". On SQL Server a last line that begins with "ORDER BY" goes from a
// wrapped query, and so does the ORDER BY clause when the wrapped query's own level has no TOP.
QString QueryMathAyarlaBase(TStringList& SQLList, TDatabaseType ADatabaseType);
// Inserts ASart before the lowest line holding the statement's "GROUP BY" (or, without one,
// "ORDER BY"), any blanks between the words and, on the line, case ignored; appends it when the
// text names neither clause in capitals.
void SqlSartEkle(TStringList& ASList, const QString& ASart);
// Every "TABLE." of TableName[i] becomes "ALIAS." of AliasName[i], pair by pair, as plain
// case-sensitive text (so XSTOK.KOD becomes XS.KOD for STOK); on SQL Server every "PTMP_" then
// becomes "##". EArgumentException when the two lists differ in length.
QString AliasReplaceStr(const QString& SQLStr, const QStringList& TableName, const QStringList& AliasName,
                        TDatabaseType ADatabaseType);
// A Firebird table definition for the server: on SQL Server the text blob becomes [text] (or
// [ntext]), the Turkish collation goes, TIMESTAMP becomes datetime and, with ADBIsUnicode,
// VARCHAR becomes NVARCHAR; on Firebird a non-blank ADBCollate replaces PXW_TURK_CI_AI.
QString UpdateSQLReplaceStr(const QString& ASql, TDatabaseType ADatabaseType, bool ADBIsUnicode,
                            const QString& ADBCollate);

}  // namespace genel

class TVtGenelCmpSqlMetin {
public:
    // --- literals and conditions ---------------------------------------------------------------
    // genel::SQLTarihCevir with the time when FilterType (adtDefault: the component's DBDateType)
    // asks for date with time.
    QString SQLTarihCevir(TDateTime Tarih, const QString& NullValue, TVtGenelDateType FilterType = adtDefault);
    // SQLTarihCevir with the null value "NULL"; any other result quoted.
    QString SQLTarihCevirQ(TDateTime Tarih, TVtGenelDateType FilterType = adtDefault);
    // genel::SQLSaatCevir1 for the component's server.
    QString SQLSaatCevir1(TDateTime Saat);
    // "NULL" for a null field, else SQLSaatCevir1 of its value, not quoted.
    QString SQLSaatCevir2(const db::TField* Field);
    // "NULL" for a null field, else SQLSaatCevir1 of its value quoted.
    QString SQLSaatCevirIns1(const db::TField* Field);
    // Empty for the value 1.0, else SQLSaatCevir1 quoted.
    QString SQLSaatCevirIns2(TDateTime Saat);
    static QString SQLSayiCevir(long double Value);
    static QString SQLSayiCevirIns(long double Value, const QString& DefaultValue);
    static long double SQLdenSayiCevir(const QString& Value, long double DefaultValue);
    static TDateTime SQLDateStrToDate(const QString& Tarih);
    // genel::SQLGetStr, genel::SQLSubStr, genel::SQLFiltreKodOlustur and genel::SQLInOlustur for
    // the component's server.
    QString SQLGetStr(const QString& Value, bool TirnakEkle, const QString& DefaultValue);
    QString SQLSubStr(const QString& SQLCode, int Start, int Count, bool AddQuoted);
    QString SQLFiltreKodOlustur(const QString& Value, TSQLFilterTypeA SQLT);
    QString SQLInOlustur(const QString& AValue, QChar ASeperator);
    static void SQLInsertEkle(TStringList* SList, const QString& Table, const QStringList& Field,
                              const QStringList& Value);

    // --- query rewriting -----------------------------------------------------------------------
    static bool IsSQLFirst(const QString& SQLStr);
    // genel::QueryMathAyarlaBase for the component's server.
    QString QueryMathAyarlaBase(TStringList* SQLList);
    // QueryMathAyarlaBase on the query's SQL, set back as its text.
    void QueryMathAyarla(TVtAdQuery* Query);
    void QueryMathAyarlaIB(TVtIBQuery* Query);
    // Opens SumQ as a sum over FilterQ's list query: FilterQ's lines through QueryMathAyarla,
    // FilterQ's parameters, line 0 replaced by SelectSQL, a non-blank EkSQL as a last line.
    void SQLSUM(TVtAdQuery* SumQ, TVtAdQuery* FilterQ, const QString& SelectSQL, const QString& EkSQL);
    void SQLSUMIB(TVtIBQuery* SumQ, TVtIBQuery* FilterQ, const QString& SelectSQL, const QString& EkSQL);
    static void SqlSartEkle(TStringList* ASList, const QString& ASart);
    // The select list of the query's data fields that have an origin: "T.A,T.B AS X", a field
    // whose name differs from its origin's column named with AS; empty when there is none.
    static QString GetQuerySelectSQL(const TVtAdQuery* aQuery);
    // The distinct non-empty texts of FieldName over Ds's records (case ignored), at most 1300, as
    // the content of an IN list (with AddQuoted each a literal for the component's server, as
    // genel::SQLMetinDegeri writes it); "-1" (quoted with AddQuoted) for none. The position and the
    // controls of Ds are given back.
    QString VtSQLListFunc(db::TDataSet* Ds, const QString& FieldName, bool AddQuoted);
    // genel::AliasReplaceStr for the component's server.
    QString AliasReplaceStr(const QString& SQLStr, const QStringList& TableName, const QStringList& AliasName);
    // AliasReplaceStr on the SQL of a TVtAdQuery or TVtIBQuery (other data sets are left alone);
    // a TVtAdQuery's AliasList becomes the "table=alias" lines of the pairs.
    void AliasReplace(db::TDataSet* Ds, const QStringList& TableName, const QStringList& AliasName);
    // genel::UpdateSQLReplaceStr with the component's server, DBIsUnicode and DBCollate.
    QString UpdateSQLReplaceStr(const QString& ASql);

protected:
    TVtGenelCmpSqlMetin();
    ~TVtGenelCmpSqlMetin() = default;
    TVtGenelCmpSqlMetin(const TVtGenelCmpSqlMetin&) = delete;
    TVtGenelCmpSqlMetin& operator=(const TVtGenelCmpSqlMetin&) = delete;

private:
    TVtGenelCmp& Cmp();
    TDatabaseType DatabaseType();
};

}  // namespace vt
