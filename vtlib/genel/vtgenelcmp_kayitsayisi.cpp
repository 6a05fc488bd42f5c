// The record-count family of TVtGenelCmp: counts derived from list queries and conditions.
#include "vtlib/genel/vtgenelcmp_kayitsayisi.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_sqlyapi.h"

#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/ibdataset.h"
#include "platform/db/ibx.h"
#include "platform/db/sqlscan.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// Whether the counted column is "*", a name, or "DISTINCT " and a name, as AQuoting's server
// reads names.
bool SayilanAdi(const QString& AKod, db::TSqlQuoting AQuoting)
{
    const QString distinct = u"DISTINCT "_s;
    const QString name = AKod.startsWith(distinct, Qt::CaseInsensitive) ? Trim(AKod.mid(distinct.size())) : AKod;
    return genel::IsSQLAdi(name, AQuoting, name == AKod);
}

// Whether a count of AKod over the table text ATableName may be built for AQuoting's server. A
// blank table is left to the server: a list query with a row limit is counted without it.
bool SayimAdlari(const QString& ATableName, const QString& AKod, db::TSqlQuoting AQuoting)
{
    return (Trim(ATableName).isEmpty() || genel::IsSQLTabloMetni(ATableName, AQuoting))
           && SayilanAdi(AKod, AQuoting);
}

// "SELECT COUNT(counted) FROM table" as the first line of ALines.
void IlkSatir(TStringList& ALines, const QString& ASatir)
{
    if (ALines.Count() == 0)
        ALines.Add(ASatir);
    else
        ALines.SetStrings(0, ASatir);
}

// The condition of a count: "WHERE " in front unless it begins with the word already.
QString SartMetni(const QString& ASart)
{
    const QString sart = Trim(ASart);
    if (sart.isEmpty() || sart.left(5).toLower() == u"where"_s)
        return ASart;
    return u"WHERE "_s + ASart;
}

// The column as the derived table AWrapper shows it: "*" alone, DISTINCT kept in front.
QString Nitelikli(const QString& AWrapper, const QString& AColumn)
{
    const QString distinct = u"DISTINCT "_s;
    if (AColumn == u"*"_s)
        return AColumn;
    if (AColumn.startsWith(distinct, Qt::CaseInsensitive))
        return distinct + AWrapper + u'.' + AColumn.mid(distinct.size());
    return AWrapper + u'.' + AColumn;
}

// The count statement; empty when the table text or the column cannot be built into one.
QString SayimSQL(const QString& ATableName, const QString& ABlKoduName, const QString& ASart,
                 db::TSqlQuoting AQuoting)
{
    if (!SayimAdlari(ATableName, ABlKoduName, AQuoting))
        return QString();
    return u"SELECT COUNT(%1) FROM %2 %3"_s.arg(ABlKoduName, ATableName, SartMetni(ASart));
}

}  // namespace

namespace genel {

QString KayitSayisiAlBase(const QString& SQLText, const QString& BlKoduField, TDatabaseType ADatabaseType)
{
    if (SQLText.isEmpty())
        return SQLText;
    SQLAdiKontrol(BlKoduField, SQLTirnakTuru(ADatabaseType));
    TStringList lines;
    lines.SetText(SQLText);
    if (!IsSQLSinirli(SQLText, ADatabaseType))
        SiralamaSil(lines);
    const QString first = lines.Count() > 0 ? lines[0] : QString();
    const qsizetype from = IlkFromYeri(first);
    if (from < 0)
        throw EArgumentException(u"Sayılacak sorgunun ilk satırında FROM yok : "_s + first);
    lines.SetStrings(0, u"SELECT %1 %2"_s.arg(BlKoduField, first.mid(from)));
    // The row limit went with the select list; SQL Server refuses an ORDER BY left in a derived
    // table without one.
    if (ADatabaseType == dbtSQLServer && !db::HasSqlKeyword(lines.Text(), u"TOP"))
        SiralamaSil(lines);
    const qsizetype dot = BlKoduField.indexOf(u'.');
    const QString column = dot < 0 ? BlKoduField : BlKoduField.mid(dot + 1);
    lines.Insert(0, u"SELECT COUNT(CNT.%1) FROM ("_s.arg(column));
    lines.Add(u") CNT"_s);
    return lines.Text();
}

}  // namespace genel

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpKayitSayisi::TVtGenelCmpKayitSayisi() = default;

TVtGenelCmp& TVtGenelCmpKayitSayisi::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

qint64 TVtGenelCmpKayitSayisi::KayitSayisiAl1(TVtAdQuery* Ds, const QString& TableName, const QString& Kod)
{
    // A text that cannot be built into the count fails as a count that fails.
    if (!SayimAdlari(TableName, Kod, genel::SQLTirnakTuru(Ds ? Ds->Connection() : nullptr)))
        return -1;
    TVtAdQuery query;
    query.SetConnection(Ds->Connection());
    query.SQL().Assign(Ds->SQL());
    Cmp().QueryMathAyarla(&query);
    const bool sinirli = genel::IsSQLFirst(query.SQL().Text());
    IlkSatir(query.SQL(),
             u"SELECT COUNT(%1) FROM %2"_s.arg(sinirli ? u"*"_s : Kod, sinirli ? QString() : TableName));
    query.Params().AssignValues(Ds->Params());
    try {
        query.Open();
        return query.Fields()[0]->AsLargeInt();
    } catch (const std::exception&) {
        return -1;
    }
}

qint64 TVtGenelCmpKayitSayisi::KayitSayisiAl2(db::TADConnection* Connection, const QString& TableName,
                                              const QString& BlKoduName, const QString& Sart, qint64 ResultDefault)
{
    const QString sql = SayimSQL(TableName, BlKoduName, Sart, genel::SQLTirnakTuru(Connection));
    if (sql.isEmpty())
        return ResultDefault;
    return Cmp().SQLCalistir1(Connection, sql, ResultDefault, false, false).ToInt64();
}

qint64 TVtGenelCmpKayitSayisi::KayitSayisiAlIB1(db::TDataSet* Ds, const QString& TableName, const QString& Kod)
{
    if (!SayimAdlari(TableName, Kod, db::TSqlQuoting::Firebird))
        return -1;
    auto* source = qobject_cast<db::TIBQuery*>(Ds);
    if (!source)
        return -1;
    TVtIBQuery query;
    query.SetDatabase(source->Database());
    query.SetTransaction(source->Transaction());
    query.SQL().Assign(source->SQL());
    Cmp().QueryMathAyarlaIB(&query);
    // Outside a derived table its alias is gone: the count names the column as the wrapper sees it.
    const QString column = genel::DisKolonAdi(source->SQL().Text(), Kod);
    const QString text = query.SQL().Text();
    if (genel::IsSQLSinirli(source->SQL().Text(), dbtFirebird)) {
        IlkSatir(query.SQL(), u"SELECT COUNT(%1) FROM "_s.arg(Nitelikli(u"MTH"_s, column)));
    } else if (genel::FromAltSorgu(text)) {
        query.SQL().Insert(0, u"SELECT COUNT (%1) FROM ("_s.arg(Nitelikli(u"CNT"_s, column)));
        query.SQL().Add(u") CNT"_s);
    } else {
        IlkSatir(query.SQL(), u"SELECT COUNT(%1) FROM %2"_s.arg(Kod, TableName));
    }
    query.Params().AssignValues(source->Params());
    try {
        query.Open();
        return query.Fields()[0]->AsLargeInt();
    } catch (const std::exception&) {
        return -1;
    }
}

qint64 TVtGenelCmpKayitSayisi::KayitSayisiAlIB2(db::TIBSQL* IBSQL, const QString& TableName,
                                                const QString& BlKoduName, const QString& Sart, qint64 ResultDefault)
{
    const QString sql = SayimSQL(TableName, BlKoduName, Sart, db::TSqlQuoting::Firebird);
    if (sql.isEmpty())
        return ResultDefault;
    return Cmp().SQLCalistirIB1(IBSQL, sql, ResultDefault, true, false).ToInt64();
}

QString TVtGenelCmpKayitSayisi::KayitSayisiAlBase(const QString& SQLText, const QString& BlKoduField)
{
    return genel::KayitSayisiAlBase(SQLText, BlKoduField, Cmp().DatabaseType());
}

qint64 TVtGenelCmpKayitSayisi::KayitSayisiAlIB3(db::TDataSet* Ds, const QString& BlKodu)
{
    auto* source = qobject_cast<db::TIBQuery*>(Ds);
    if (!source || source->SQL().Text().isEmpty() || !genel::IsSQLAdi(BlKodu, db::TSqlQuoting::Firebird))
        return -1;
    try {
        TVtIBQuery query;
        query.SetDatabase(source->Database());
        query.SetTransaction(source->Transaction());
        query.SQL().SetText(KayitSayisiAlBase(source->SQL().Text(), BlKodu));
        query.Params().AssignValues(source->Params());
        query.Open();
        return query.Fields()[0]->AsLargeInt();
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_kayitsayisi)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("KayitSayisiAl1", &TVtGenelCmp::KayitSayisiAl1, "Ds, TableName, Kod")
        .Method("KayitSayisiAl2", &TVtGenelCmp::KayitSayisiAl2, "Connection, TableName, BlKoduName, Sart, ResultDefault")
        .Method("KayitSayisiAlIB1", &TVtGenelCmp::KayitSayisiAlIB1, "Ds, TableName, Kod")
        .Method("KayitSayisiAlIB2", &TVtGenelCmp::KayitSayisiAlIB2,
                "IBSQL, TableName, BlKoduName, Sart, ResultDefault")
        .Method("KayitSayisiAlBase", &TVtGenelCmp::KayitSayisiAlBase, "SQLText, BlKoduField")
        .Method("KayitSayisiAlIB3", &TVtGenelCmp::KayitSayisiAlIB3, "Ds, BlKodu").AcceptsNil("Ds");
}
