// The SQL text family of TVtGenelCmp: literals, conditions, IN lists, INSERT lines, substrings and
// the rewritings of list queries and table definitions.
#include "vtlib/genel/vtgenelcmp_sqlmetin.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_sqlyapi.h"

#include "vtlib/core/data/sqlmarkers.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/db/sqlscan.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"

#include <QSet>

#include <array>

namespace vt {

namespace genel {

namespace {

using namespace Qt::StringLiterals;

// The English month abbreviations that SQLTarihCevir writes and SQLDateStrToDate reads back,
// indexed by month minus 1. Day 5 of month 3 is written as 5.Mar. followed by the year.
const std::array<QString, 12> kAylar = {u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                        u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
// VtSQLListFunc stops collecting here: the servers' IN lists are kept below their limits.
constexpr int kEnFazlaListeDegeri = 1300;

// A plain name begins with a letter of any script or "_"; it goes on with db::IsSqlNameChar.
bool DuzAdBasi(QChar c)
{
    // A digit cannot begin a plain name, so "1ABC" is refused here even though IsSqlNameChar would
    // accept its later characters.
    return c == u'_' || c.isLetter();
}

// Reads one part of a name at APos as the server of AQuoting reads it: a plain identifier, or a
// double-quoted, [bracketed] (SQL Server, SQLite) or `backquoted` (SQLite) one that is closed and
// not empty; false when there is none.
bool AdOku(QStringView AText, qsizetype& APos, db::TSqlQuoting AQuoting)
{
    const qsizetype n = AText.size();
    if (APos >= n)
        return false;
    const QChar c = AText[APos];
    // A double quote opens a name for every server. A bracket opens one everywhere but Firebird,
    // and a backquote opens one only for SQLite. Any other opening character falls to the
    // plain-name reading below.
    const bool quoted = c == u'"' || (c == u'[' && AQuoting != db::TSqlQuoting::Firebird)
                        || (c == u'`' && AQuoting == db::TSqlQuoting::SQLite);
    if (quoted) {
        const QStringView rest = AText.mid(APos);
        qsizetype end = -1;
        // The view starts at APos, so the first segment the scanner reports is the one that begins
        // there. The callback answers false at once, after that segment.
        db::ScanSqlSegments(rest, AQuoting, [&](qsizetype from, qsizetype to, db::TSqlSegmentKind kind) {
            // A length of 2 is the two quotes alone, so "" is refused while "A" (length 3) is
            // read. An unclosed "ABC is refused by the closed test.
            if (kind == db::TSqlSegmentKind::QuotedName && to - from > 2
                && db::SqlSegmentClosed(rest, from, to, kind))
                end = to;
            return false;
        });
        if (end < 0)
            return false;
        // The end is relative to the view. With APos 4 and the name "AB", the end is 4 and APos
        // becomes 8, just past the closing quote.
        APos += end;
        return true;
    }
    if (!DuzAdBasi(c))
        return false;
    ++APos;
    while (APos < n && db::IsSqlNameChar(AText[APos]))
        ++APos;
    return true;
}

// Reads one part of a name at APos that every server reads as the same name: a plain or
// double-quoted one, which all read alike, or a [bracketed] one that SQL Server and SQLite read
// alike (no "]" inside) and in which Firebird, which has no bracketed names and refuses the
// statement, finds nothing that would open a literal, a name or a comment or end the statement.
bool OrtakAdOku(QStringView AText, qsizetype& APos)
{
    // Any part that does not open with a bracket is read with Firebird quoting, which accepts only
    // plain and double-quoted names: the forms all servers share.
    if (APos >= AText.size() || AText[APos] != u'[')
        return AdOku(AText, APos, db::TSqlQuoting::Firebird);
    // The first "]" closes the part, with no doubled "]]" escape. "[A]]B]" stops after "[A]", and
    // AdMi then refuses the "]B]" left over.
    const qsizetype close = AText.indexOf(u']', APos + 1);
    // This covers both "[" with no "]" after it (close is -1) and the empty "[]" (close is APos +
    // 1).
    if (close <= APos + 1)
        return false;
    const QStringView inner = AText.mid(APos + 1, close - APos - 1);
    for (const QChar c : inner)
        if (c == u'\'' || c == u'"' || c == u'`' || c == u';' || c == u'[')
            return false;
    if (inner.contains(u"--") || inner.contains(u"/*"))
        return false;
    // The position moves just past the closing bracket, where AdMi looks for a dot or the end.
    APos = close + 1;
    return true;
}

// IsSQLAdi with the part reader AOku.
template <typename Oku>
bool AdMi(const QString& AName, bool AYildiz, bool AAlias, Oku AOku)
{
    if (AYildiz && AName == u"*"_s)
        return true;
    // A NUL would end the statement's text where the driver hands it on; a marker would be
    // acted on by the queries' marker steps, which this reading does not foresee.
    if (AName.contains(QChar(0)) || SqlHoldsMarker(AName))
        return false;
    qsizetype pos = 0;
    // At most three dotted parts are read. For "A.B.C" the reader stops at the end after the third
    // part. For "A.B.C.D" the fourth round has part == 3 and fails. A trailing dot, as in "A.",
    // fails because the reader finds nothing after it.
    for (int part = 0;; ++part) {
        if (part == 3 || !AOku(AName, pos))
            return false;
        if (pos < AName.size() && AName[pos] == u'.') {
            ++pos;
            continue;
        }
        break;
    }
    // The whole text was taken up by the name, with no alias.
    if (pos == AName.size())
        return true;
    // An alias must follow at least one white-space character, and only when AAlias is set. "T1
    // A" reads T1, skips the spaces and reads A. "T1 " fails because nothing is read after the
    // spaces. "T1 A.B" fails because the alias is a single part.
    if (!AAlias || !AName[pos].isSpace())
        return false;
    while (pos < AName.size() && AName[pos].isSpace())
        ++pos;
    return AOku(AName, pos) && pos == AName.size();
}

}  // namespace

QString SQLAyAdi(int AMonth)
{
    // A month outside 1 to 12 gives an empty string rather than a name.
    return AMonth >= 1 && AMonth <= 12 ? kAylar[size_t(AMonth - 1)] : QString();
}

QString SQLSaatAyirici(TDatabaseType ADatabaseType)
{
    // SQL Server takes ":" between the parts of a time. Every other type takes ".".
    return ADatabaseType == dbtSQLServer ? u":"_s : u"."_s;
}

QString SQLTarihCevir(TDateTime Tarih, const QString& NullValue, bool ASaatli, TDatabaseType ADatabaseType)
{
    // A zero, negative or NaN date fails this test and gives NullValue.
    if (!(Tarih > 0))
        return NullValue;
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(Tarih, year, month, day);
    // Neither day nor year is padded, so day 5 is written as "5", not "05".
    QString result = u"%1.%2.%3"_s.arg(day).arg(SQLAyAdi(month)).arg(year);
    if (ASaatli)
        result += u' ' + SQLSaatCevir1(Tarih - int(Tarih), ADatabaseType);
    return result;
}

QString SQLSaatCevir1(TDateTime Saat, TDatabaseType ADatabaseType)
{
    // Exactly 1.0 gives an empty string, not a time.
    if (Saat == 1.0)
        return QString();
    int hour = 0;
    int min = 0;
    int sec = 0;
    int msec = 0;
    DecodeTime(Saat, hour, min, sec, msec);
    const QString sep = SQLSaatAyirici(ADatabaseType);
    // Milliseconds are dropped and the parts are not padded: 9:05:07 becomes "9:5:7" on SQL
    // Server.
    return IntToStr(hour) + sep + IntToStr(min) + sep + IntToStr(sec);
}

QString SQLSayiCevir(long double Value)
{
    const QChar separator = FormatSettings().DecimalSeparator;
    // FloatToStr writes the locale's decimal separator. With "," as that separator, 1.5 comes out
    // as "1,5" and is turned into "1.5" below. The value is narrowed to double first.
    QString text = FloatToStr(double(Value));
    if (separator != u'.')
        text.replace(separator, u'.');
    return text;
}

QString SQLSayiCevirIns(long double Value, const QString& DefaultValue)
{
    // Zero gives DefaultValue as it is, unquoted. Any other value is quoted: 2.5 gives '2.5'.
    return Value == 0 ? DefaultValue : QuotedStr(SQLSayiCevir(Value));
}

long double SQLdenSayiCevir(const QString& Value, long double DefaultValue)
{
    QString text = Value;
    // This undoes SQLSayiCevir: with a "," separator, "1.5" becomes "1,5" before parsing. Text
    // that does not parse gives DefaultValue.
    text.replace(u'.', FormatSettings().DecimalSeparator);
    double result = 0;
    return TryStrToFloat(text, result) ? result : DefaultValue;
}

TDateTime SQLDateStrToDate(const QString& Tarih)
{
    // The text is lower-cased so that "MAR" and "Mar" both match the lower-cased abbreviations.
    // "5.Mar." plus a year becomes "5.3." plus the year, and the dots then become the locale's
    // date separator.
    QString text = AnsiLowerCase(Tarih);
    for (int month = 1; month <= 12; ++month)
        text.replace(kAylar[size_t(month - 1)].toLower(), IntToStr(month));
    text.replace(u'.', FormatSettings().DateSeparator);
    return StrToDateTime(text);
}

QString SQLMetinDegeri(const QString& AValue, TDatabaseType ADatabaseType)
{
    return SqlQuotedValue(AValue, SQLTirnakTuru(ADatabaseType));
}

QString SQLGetStr(const QString& Value, bool TirnakEkle, const QString& DefaultValue, TDatabaseType ADatabaseType)
{
    // Blank text and the word NULL in any case, such as "null", give DefaultValue unquoted. Only
    // other text is quoted, and only when TirnakEkle is set.
    if (Trim(Value).isEmpty() || Value.compare(u"NULL"_s, Qt::CaseInsensitive) == 0)
        return DefaultValue;
    return TirnakEkle ? SQLMetinDegeri(Value, ADatabaseType) : Value;
}

QString SQLSubStr(const QString& SQLCode, int Start, int Count, bool AddQuoted, TDatabaseType ADatabaseType)
{
    const QString code = AddQuoted ? SQLMetinDegeri(SQLCode, ADatabaseType) : SQLCode;
    // SQL Server takes SUBSTRING(x,s,c); the other types take SUBSTRING(x FROM s FOR c). With
    // Start 2 and Count 3, the Firebird form is SUBSTRING(x FROM 2 FOR 3).
    if (ADatabaseType == dbtSQLServer)
        return u"SUBSTRING(%1,%2,%3)"_s.arg(code).arg(Start).arg(Count);
    return u"SUBSTRING(%1 FROM %2 FOR %3)"_s.arg(code).arg(Start).arg(Count);
}

QString SQLFiltreKodOlustur(const QString& Value, TSQLFilterTypeA SQLT, TDatabaseType ADatabaseType)
{
    // The value is data: the queries' marker steps must not act on it (SQLMetinDegeri).
    const auto literal = [ADatabaseType](const QString& AText) { return SQLMetinDegeri(AText, ADatabaseType); };
    switch (SQLT) {
    case sftEsitA: return u"="_s + literal(Value);
    case sftKucukA: return u"<"_s + literal(Value);
    case sftBuyukA: return u">"_s + literal(Value);
    case sftEsitDegilA: return u"<>"_s + literal(Value);
    case sftKucukEsitA: return u"<="_s + literal(Value);
    case sftBuyukEsitA: return u">="_s + literal(Value);
    // The "%" is added before quoting, so it sits inside the literal: the value AB gives " LIKE
    // 'AB%'". The Like2 cases wrap the value as '%AB%'.
    case sftLike1A: return u" LIKE "_s + literal(Value + u'%');
    case sftNotLike1A: return u" NOT LIKE "_s + literal(Value + u'%');
    case sftLike2A: return u" LIKE "_s + literal(u'%' + Value + u'%');
    case sftNotLike2A: return u" NOT LIKE "_s + literal(u'%' + Value + u'%');
    // The null tests ignore Value.
    case sftIsNullA: return u" IS NULL"_s;
    case sftIsNotNullA: return u" IS NOT NULL"_s;
    }
    // This is reached only for an SQLT outside the listed values, and gives an empty condition.
    return QString();
}

QString SQLInOlustur(const QString& AValue, QChar ASeperator, TDatabaseType ADatabaseType)
{
    // Blank input gives one empty literal, so the caller's IN list still holds an item.
    if (Trim(AValue).isEmpty())
        return u"''"_s;
    TStringList lines;
    // Each separator becomes a line break and each line is one item: "a;b" with ";" gives 'a','b',
    // each quoted for the server type.
    lines.SetText(QString(AValue).replace(ASeperator, u"\r\n"_s));
    QStringList quoted;
    for (int i = 0; i < lines.Count(); ++i)
        quoted.append(SQLMetinDegeri(lines[i], ADatabaseType));
    return quoted.join(u',');
}

void SQLInsertEkle(TStringList& SList, const QString& Table, const QStringList& Field, const QStringList& Value)
{
    // Table and field names are checked with the rule every server shares before anything is
    // built. The values go in exactly as given, so each one must already be an SQL literal or
    // expression.
    SQLAdiKontrol(Table);
    for (const QString& field : Field)
        SQLAdiKontrol(field);
    if (Field.size() != Value.size())
        throw EArgumentException(u"SQLInsertEkle: %1 alan, %2 değer"_s.arg(Field.size()).arg(Value.size()));
    // For table T, fields A and B, and values '1' and 'x', the line is INSERT INTO T(A,B)
    // VALUES('1','x');
    SList.Add(u"INSERT INTO "_s + Table + u'(' + Field.join(u',') + u") VALUES("_s + Value.join(u',') + u");"_s);
}

db::TSqlQuoting SQLTirnakTuru(const db::TADConnection* AConnection)
{
    // With no connection, Firebird quoting is used.
    return AConnection ? db::SqlQuotingOfDriver(AConnection->DriverName()) : db::TSqlQuoting::Firebird;
}

db::TSqlQuoting SQLTirnakTuru(TDatabaseType ADatabaseType)
{
    // Every type other than SQL Server is quoted as Firebird.
    return ADatabaseType == dbtSQLServer ? db::TSqlQuoting::SqlServer : db::TSqlQuoting::Firebird;
}

bool IsSQLAdi(const QString& AName, bool AYildiz, bool AAlias)
{
    return AdMi(AName, AYildiz, AAlias, [](QStringView text, qsizetype& pos) { return OrtakAdOku(text, pos); });
}

bool IsSQLAdi(const QString& AName, db::TSqlQuoting AQuoting, bool AYildiz, bool AAlias)
{
    return AdMi(AName, AYildiz, AAlias,
                [AQuoting](QStringView text, qsizetype& pos) { return AdOku(text, pos, AQuoting); });
}

void SQLAdiKontrol(const QString& AName, bool AYildiz, bool AAlias)
{
    if (!IsSQLAdi(AName, AYildiz, AAlias))
        throw EArgumentException(u"Geçersiz veritabanı nesne adı : "_s + AName);
}

void SQLAdiKontrol(const QString& AName, db::TSqlQuoting AQuoting, bool AYildiz, bool AAlias)
{
    if (!IsSQLAdi(AName, AQuoting, AYildiz, AAlias))
        throw EArgumentException(u"Geçersiz veritabanı nesne adı : "_s + AName);
}

bool IsSQLTabloMetni(const QString& ATable, db::TSqlQuoting AQuoting)
{
    // Blank text, a NUL or a marker is refused before the text is scanned as a fragment under
    // AQuoting.
    return !Trim(ATable).isEmpty() && !ATable.contains(QChar(0)) && !SqlHoldsMarker(ATable)
           && db::IsSqlFragment(ATable, AQuoting);
}

bool IsSQLFirst(const QString& SQLStr)
{
    // FIRST, TOP and ROWS are each looked for as words, so any one of them marks the query as
    // limited.
    return SQLKelimeVar(SQLStr, {u"FIRST"_s, u"TOP"_s, u"ROWS"_s});
}

QString QueryMathAyarlaBase(TStringList& SQLList, TDatabaseType ADatabaseType)
{
    // A query without a row limit loses its ordering and grouping lines. A limited query is kept
    // whole and wrapped as a derived table, because dropping its ordering would change which rows
    // the limit keeps.
    if (!IsSQLSinirli(SQLList.Text(), ADatabaseType)) {
        // The ordering goes by its words, so that a column named DESCRIPTION keeps its line.
        SiralamaSil(SQLList);
        GruplamaSatiriSil(SQLList);
    } else {
        // SQL Server refuses an ORDER BY in a derived table whose own level has no TOP.
        if (ADatabaseType == dbtSQLServer && !db::HasSqlKeyword(SQLList.Text(), u"TOP"))
            SiralamaSil(SQLList);
        SQLList.Insert(0, u"SELECT * FROM "_s);
        SQLList.Insert(1, u"( "_s);
        // This looks only at the last original line, before ") MTH" is added, and only at a
        // capitalised "ORDER BY" at that line's start.
        if (ADatabaseType == dbtSQLServer && SQLList[SQLList.Count() - 1].startsWith(u"ORDER BY"_s))
            SQLList.Delete(SQLList.Count() - 1);
        SQLList.Add(u") MTH"_s);
    }
    return SQLList.Text();
}

void SqlSartEkle(TStringList& ASList, const QString& ASart)
{
    // The clause is named in capitals somewhere; its lowest line is found in any case.
    const QString text = ASList.Text();
    // GROUP BY is tried before ORDER BY, and the first one found decides the line. The condition
    // is inserted above that line, so it lands before the clause. Without either clause, the
    // condition is appended at the end.
    int satir = -1;
    for (const QString& kelime : {u"GROUP BY"_s, u"ORDER BY"_s}) {
        if (db::HasSqlKeyword(text, kelime, 0, Qt::CaseSensitive)) {
            satir = SonCumleSatiri(ASList, kelime);
            break;
        }
    }
    if (satir >= 0)
        ASList.Insert(satir, ASart);
    else
        ASList.Add(ASart);
}

QString AliasReplaceStr(const QString& SQLStr, const QStringList& TableName, const QStringList& AliasName,
                        TDatabaseType ADatabaseType)
{
    // The two lists are paired by index, so a difference in their lengths is refused before any
    // text changes.
    if (TableName.size() != AliasName.size())
        throw EArgumentException(
            u"AliasReplaceStr: %1 tablo, %2 takma ad"_s.arg(TableName.size()).arg(AliasName.size()));
    QString result = SQLStr;
    // Pairs are applied in order on the whole text: for table CARI and alias C, "CARI.KOD" becomes
    // "C.KOD". A later pair also sees the text that earlier pairs produced.
    for (qsizetype i = 0; i < TableName.size(); ++i)
        result.replace(TableName[i] + u'.', AliasName[i] + u'.');
    // On SQL Server, names that begin with PTMP_ are given the "##" prefix that SQL Server reads
    // as a global temporary table.
    if (ADatabaseType == dbtSQLServer)
        result.replace(u"PTMP_"_s, u"##"_s);
    return result;
}

QString UpdateSQLReplaceStr(const QString& ASql, TDatabaseType ADatabaseType, bool ADBIsUnicode,
                            const QString& ADBCollate)
{
    QString result = ASql;
    if (ADatabaseType == dbtSQLServer) {
        // ASTIMESTAMP is replaced before TIMESTAMP; in the other order it would become
        // "ASdatetime". The "[text]" written here is the mark that the Unicode step below turns
        // into "[ntext]".
        result.replace(u"BLOB SUB_TYPE 1 SEGMENT SIZE 80"_s, u"[text]"_s);
        result.remove(u"COLLATE PXW_TURK_CI_AI"_s);
        result.replace(u"ASTIMESTAMP"_s, u"datetime"_s);
        result.replace(u"TIMESTAMP"_s, u"datetime"_s);
        if (ADBIsUnicode) {
            result.replace(u"VARCHAR"_s, u"NVARCHAR"_s);
            result.replace(u"[text]"_s, u"[ntext]"_s);
        }
    } else if (!Trim(ADBCollate).isEmpty()) {
        result.replace(u"PXW_TURK_CI_AI"_s, ADBCollate);
    }
    return result;
}

}  // namespace genel

namespace {

using namespace Qt::StringLiterals;

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpSqlMetin::TVtGenelCmpSqlMetin() = default;

TVtGenelCmp& TVtGenelCmpSqlMetin::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

TDatabaseType TVtGenelCmpSqlMetin::DatabaseType()
{
    return Cmp().DatabaseType();
}

QString TVtGenelCmpSqlMetin::SQLTarihCevir(TDateTime Tarih, const QString& NullValue, TVtGenelDateType FilterType)
{
    // The time is added for adtTimeStamp, or for adtDefault when the database keeps timestamps.
    // adtDateOrTime always gives the date alone.
    const bool saatli = FilterType == adtTimeStamp || (FilterType == adtDefault && Cmp().DBDateType == dtTimeStamp);
    return genel::SQLTarihCevir(Tarih, NullValue, saatli, DatabaseType());
}

QString TVtGenelCmpSqlMetin::SQLTarihCevirQ(TDateTime Tarih, TVtGenelDateType FilterType)
{
    const QString result = SQLTarihCevir(Tarih, u"NULL"_s, FilterType);
    // Only the NullValue result "NULL" can equal this, so a real date is always quoted and a
    // missing one stays the bare word NULL.
    return result == u"NULL"_s ? result : QuotedStr(result);
}

QString TVtGenelCmpSqlMetin::SQLSaatCevir1(TDateTime Saat)
{
    return genel::SQLSaatCevir1(Saat, DatabaseType());
}

QString TVtGenelCmpSqlMetin::SQLSaatCevir2(const db::TField* Field)
{
    // A null field gives the word NULL. Otherwise the time is returned unquoted, ready for a
    // condition.
    return Field->IsNull() ? u"NULL"_s : SQLSaatCevir1(Field->AsDateTime());
}

QString TVtGenelCmpSqlMetin::SQLSaatCevirIns1(const db::TField* Field)
{
    return Field->IsNull() ? u"NULL"_s : QuotedStr(SQLSaatCevir1(Field->AsDateTime()));
}

QString TVtGenelCmpSqlMetin::SQLSaatCevirIns2(TDateTime Saat)
{
    // Exactly 1.0 gives an empty string, neither NULL nor a quoted time.
    return Saat == 1.0 ? QString() : QuotedStr(SQLSaatCevir1(Saat));
}

QString TVtGenelCmpSqlMetin::SQLSayiCevir(long double Value)
{
    return genel::SQLSayiCevir(Value);
}

QString TVtGenelCmpSqlMetin::SQLSayiCevirIns(long double Value, const QString& DefaultValue)
{
    return genel::SQLSayiCevirIns(Value, DefaultValue);
}

long double TVtGenelCmpSqlMetin::SQLdenSayiCevir(const QString& Value, long double DefaultValue)
{
    return genel::SQLdenSayiCevir(Value, DefaultValue);
}

TDateTime TVtGenelCmpSqlMetin::SQLDateStrToDate(const QString& Tarih)
{
    return genel::SQLDateStrToDate(Tarih);
}

QString TVtGenelCmpSqlMetin::SQLGetStr(const QString& Value, bool TirnakEkle, const QString& DefaultValue)
{
    return genel::SQLGetStr(Value, TirnakEkle, DefaultValue, DatabaseType());
}

QString TVtGenelCmpSqlMetin::SQLSubStr(const QString& SQLCode, int Start, int Count, bool AddQuoted)
{
    return genel::SQLSubStr(SQLCode, Start, Count, AddQuoted, DatabaseType());
}

QString TVtGenelCmpSqlMetin::SQLFiltreKodOlustur(const QString& Value, TSQLFilterTypeA SQLT)
{
    return genel::SQLFiltreKodOlustur(Value, SQLT, DatabaseType());
}

QString TVtGenelCmpSqlMetin::SQLInOlustur(const QString& AValue, QChar ASeperator)
{
    return genel::SQLInOlustur(AValue, ASeperator, DatabaseType());
}

void TVtGenelCmpSqlMetin::SQLInsertEkle(TStringList* SList, const QString& Table, const QStringList& Field,
                                        const QStringList& Value)
{
    // SList is dereferenced, so it must not be null.
    genel::SQLInsertEkle(*SList, Table, Field, Value);
}

bool TVtGenelCmpSqlMetin::IsSQLFirst(const QString& SQLStr)
{
    return genel::IsSQLFirst(SQLStr);
}

QString TVtGenelCmpSqlMetin::QueryMathAyarlaBase(TStringList* SQLList)
{
    return genel::QueryMathAyarlaBase(*SQLList, DatabaseType());
}

void TVtGenelCmpSqlMetin::QueryMathAyarla(TVtAdQuery* Query)
{
    // The query's text is rewritten in a copy and then set back in one step.
    TStringList lines;
    lines.Assign(Query->SQL());
    Query->SQL().SetText(QueryMathAyarlaBase(&lines));
}

void TVtGenelCmpSqlMetin::QueryMathAyarlaIB(TVtIBQuery* Query)
{
    TStringList lines;
    lines.Assign(Query->SQL());
    Query->SQL().SetText(QueryMathAyarlaBase(&lines));
}

namespace {

// The common steps of SQLSUM and SQLSUMIB.
template <typename Query>
void SumQueryKur(TVtGenelCmpSqlMetin& AFamily, Query* SumQ, Query* FilterQ, const QString& SelectSQL,
                 const QString& EkSQL, void (TVtGenelCmpSqlMetin::*AMath)(Query*))
{
    SumQ->Close();
    // The filter query's text is copied and then rewritten by AMath, which wraps a limited query
    // or strips its ordering and grouping. Its parameters are copied once the text is final.
    SumQ->SQL().Assign(FilterQ->SQL());
    (AFamily.*AMath)(SumQ);
    SumQ->Params().Assign(FilterQ->Params());
    if (SumQ->SQL().Count() == 0)
        SumQ->SQL().Add(SelectSQL);
    else
        SumQ->SQL().SetStrings(0, SelectSQL);
    // EkSQL goes after every line, after ") MTH" when the query was wrapped.
    if (!Trim(EkSQL).isEmpty())
        SumQ->SQL().Add(EkSQL);
    SumQ->Open();
}

}  // namespace

void TVtGenelCmpSqlMetin::SQLSUM(TVtAdQuery* SumQ, TVtAdQuery* FilterQ, const QString& SelectSQL,
                                 const QString& EkSQL)
{
    SumQueryKur(*this, SumQ, FilterQ, SelectSQL, EkSQL, &TVtGenelCmpSqlMetin::QueryMathAyarla);
}

void TVtGenelCmpSqlMetin::SQLSUMIB(TVtIBQuery* SumQ, TVtIBQuery* FilterQ, const QString& SelectSQL,
                                   const QString& EkSQL)
{
    SumQueryKur(*this, SumQ, FilterQ, SelectSQL, EkSQL, &TVtGenelCmpSqlMetin::QueryMathAyarlaIB);
}

void TVtGenelCmpSqlMetin::SqlSartEkle(TStringList* ASList, const QString& ASart)
{
    genel::SqlSartEkle(*ASList, ASart);
}

QString TVtGenelCmpSqlMetin::GetQuerySelectSQL(const TVtAdQuery* aQuery)
{
    QString result;
    for (int i = 0; i < aQuery->FieldCount(); ++i) {
        const db::TField* field = aQuery->Fields()[i];
        // Calculated and lookup fields and fields with no origin are skipped.
        if (field->FieldKind() != db::fkData || Trim(field->Origin()).isEmpty())
            continue;
        const QString origin = field->Origin();
        const qsizetype dot = origin.indexOf(u'.');
        // For origin "C.KOD" the column is KOD. A field named CARIKOD then gives "C.KOD AS
        // CARIKOD,", while a field named KOD gives "C.KOD,".
        const QString column = dot < 0 ? origin : origin.mid(dot + 1);
        result += origin;
        if (column != field->FieldName())
            result += u" AS "_s + field->FieldName();
        result += u',';
    }
    // This drops the last comma. When no field qualified, the result stays empty.
    result.chop(1);
    return result;
}

QString TVtGenelCmpSqlMetin::VtSQLListFunc(db::TDataSet* Ds, const QString& FieldName, bool AddQuoted)
{
    QStringList values;
    QSet<QString> seen;
    // The current record is kept so that the walk from the first record can return to it, on
    // success and on failure alike.
    const db::TBookmark bookmark = Ds->GetBookmark();
    Ds->DisableControls();
    try {
        db::TField* field = Ds->FieldByName(FieldName);
        Ds->First();
        while (!Ds->Eof()) {
            const QString text = field->AsString();
            if (!text.isEmpty()) {
                // With AddQuoted, the quoted literal is what is compared and listed.
                const QString value = AddQuoted ? genel::SQLMetinDegeri(text, DatabaseType()) : text;
                // Compared as a case-insensitive string list compares: equal in lower case.
                if (!seen.contains(AnsiLowerCase(value))) {
                    seen.insert(AnsiLowerCase(value));
                    values.append(value);
                }
            }
            // The count is checked after a value is added, so the list holds exactly
            // kEnFazlaListeDegeri values when it stops.
            if (values.size() == genel::kEnFazlaListeDegeri)
                break;
            Ds->Next();
        }
    } catch (...) {
        // FieldByName failing for an unknown name also comes here, so controls are enabled again
        // before the exception goes on.
        if (Ds->BookmarkValid(bookmark))
            Ds->GotoBookmark(bookmark);
        Ds->EnableControls();
        throw;
    }
    if (Ds->BookmarkValid(bookmark))
        Ds->GotoBookmark(bookmark);
    Ds->EnableControls();
    // An empty list gives -1, quoted or not, so an IN list built from it is never empty.
    if (values.isEmpty())
        return AddQuoted ? QuotedStr(u"-1"_s) : u"-1"_s;
    return values.join(u',');
}

QString TVtGenelCmpSqlMetin::AliasReplaceStr(const QString& SQLStr, const QStringList& TableName,
                                             const QStringList& AliasName)
{
    return genel::AliasReplaceStr(SQLStr, TableName, AliasName, DatabaseType());
}

void TVtGenelCmpSqlMetin::AliasReplace(db::TDataSet* Ds, const QStringList& TableName, const QStringList& AliasName)
{
    // A null Ds or a data set of any other class casts to null and is left alone. Only the AnyDAC
    // query also records each pair as TABLE=ALIAS in its alias list, in the lists' order.
    if (auto* ad = qobject_cast<TVtAdQuery*>(Ds)) {
        ad->SQL().SetText(AliasReplaceStr(ad->SQL().Text(), TableName, AliasName));
        ad->AliasList()->Clear();
        for (qsizetype i = 0; i < TableName.size(); ++i)
            ad->AliasList()->Add(TableName[i] + u'=' + AliasName[i]);
    } else if (auto* ib = qobject_cast<TVtIBQuery*>(Ds)) {
        ib->SQL().SetText(AliasReplaceStr(ib->SQL().Text(), TableName, AliasName));
    }
}

QString TVtGenelCmpSqlMetin::UpdateSQLReplaceStr(const QString& ASql)
{
    // The Unicode flag and collation come from the component.
    return genel::UpdateSQLReplaceStr(ASql, DatabaseType(), Cmp().DBIsUnicode(), Cmp().DBCollate());
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_sqlmetin)
{
    using namespace vt;
    // The enumeration's names are given in the order of its values.
    rtti::Enum<TVtGenelDateType>(r, "TVtGenelDateType", {"adtDefault", "adtTimeStamp", "adtDateOrTime"});
    // Each method is made callable by name on TVtGenelCmp, with its parameter list given as text.
    rtti::Extend<TVtGenelCmp>(r)
        .Method("SQLTarihCevir", &TVtGenelCmp::SQLTarihCevir, "Tarih: TDateTime, NullValue, FilterType")
        .Method("SQLTarihCevirQ", &TVtGenelCmp::SQLTarihCevirQ, "Tarih: TDateTime, FilterType")
        .Method("SQLSaatCevir1", &TVtGenelCmp::SQLSaatCevir1, "Saat: TTime")
        .Method("SQLSaatCevir2", &TVtGenelCmp::SQLSaatCevir2, "Field")
        .Method("SQLSaatCevirIns1", &TVtGenelCmp::SQLSaatCevirIns1, "Field")
        .Method("SQLSaatCevirIns2", &TVtGenelCmp::SQLSaatCevirIns2, "Saat: TTime")
        .Method("SQLSayiCevir", &TVtGenelCmp::SQLSayiCevir, "Value").OfInstance()
        .Method("SQLSayiCevirIns", &TVtGenelCmp::SQLSayiCevirIns, "Value, DefaultValue").OfInstance()
        .Method("SQLdenSayiCevir", &TVtGenelCmp::SQLdenSayiCevir, "Value, DefaultValue").OfInstance()
        .Method("SQLDateStrToDate", &TVtGenelCmp::SQLDateStrToDate, "Tarih").OfInstance().Returns("TDateTime")
        .Method("SQLGetStr", &TVtGenelCmp::SQLGetStr, "Value, TirnakEkle, DefaultValue")
        .Method("SQLSubStr", &TVtGenelCmp::SQLSubStr, "SQLCode, Start, Count, AddQuoted")
        .Method("SQLFiltreKodOlustur", &TVtGenelCmp::SQLFiltreKodOlustur, "Value, SQLT")
        .Method("SQLInOlustur", &TVtGenelCmp::SQLInOlustur, "AValue, ASeperator")
        .Method("SQLInsertEkle", &TVtGenelCmp::SQLInsertEkle, "SList, Table, Field, Value").OfInstance()
        .Method("IsSQLFirst", &TVtGenelCmp::IsSQLFirst, "SQLStr").OfInstance()
        .Method("QueryMathAyarlaBase", &TVtGenelCmp::QueryMathAyarlaBase, "SQLList")
        .Method("QueryMathAyarla", &TVtGenelCmp::QueryMathAyarla, "Query")
        .Method("QueryMathAyarlaIB", &TVtGenelCmp::QueryMathAyarlaIB, "Query")
        .Method("SQLSUM", &TVtGenelCmp::SQLSUM, "SumQ, FilterQ, SelectSQL, EkSQL")
        .Method("SQLSUMIB", &TVtGenelCmp::SQLSUMIB, "SumQ, FilterQ, SelectSQL, EkSQL")
        .Method("SqlSartEkle", &TVtGenelCmp::SqlSartEkle, "ASList, ASart").OfInstance()
        .Method("GetQuerySelectSQL", &TVtGenelCmp::GetQuerySelectSQL, "aQuery").OfInstance()
        .Method("VtSQLListFunc", &TVtGenelCmp::VtSQLListFunc, "Ds, FieldName, AddQuoted")
        .Method("AliasReplaceStr", &TVtGenelCmp::AliasReplaceStr, "SQLStr, TableName, AliasName")
        .Method("AliasReplace", &TVtGenelCmp::AliasReplace, "Ds, TableName, AliasName").AcceptsNil("Ds")
        .Method("UpdateSQLReplaceStr", &TVtGenelCmp::UpdateSQLReplaceStr, "ASql");
}
