// SQLCalistir1 against the temporary query it stands for: for the same statements on embedded
// Firebird and on SQLite, the value, its Variant kind, the failure and its message must be what a
// TVtAdQuery opened on the text gives (field 0 of its first row).
#include "vtlib/genel/tests/sqlfixture.h"

#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/data/sqldebug.h"
#include "vtlib/core/data/vtadquery.h"

#include "platform/db/transaction.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// What a statement gave: its value or the message of its failure.
struct TSonuc {
    bool Hata = false;
    QString Mesaj;
    Variant Deger;
};

// Same kind, and the same value (arrays item by item).
bool AyniVariant(const Variant& a, const Variant& b)
{
    if (a.VarType() != b.VarType())
        return false;
    if (!a.IsArray())
        return a.IsNull() || a == b;
    if (a.ArrayCount() != b.ArrayCount())
        return false;
    for (int i = 0; i < a.ArrayCount(); ++i) {
        if (!AyniVariant(a.At(i), b.At(i)))
            return false;
    }
    return true;
}

std::string Yaz(const TSonuc& s)
{
    if (s.Hata)
        return "failure: " + s.Mesaj.toStdString();
    QString text;
    try {
        text = s.Deger.IsArray() ? u"array of %1"_s.arg(s.Deger.ArrayCount()) : s.Deger.ToString();
    } catch (const std::exception&) {
        text = u"?"_s;
    }
    return "kind " + std::to_string(s.Deger.VarType()) + ": " + text.toStdString();
}

class SqlCalistir1 : public test::GenelSqlEngineTest {
protected:
    static constexpr const char* kYok = "<yok>";

    bool Firebird() const { return GetParam() == test::svFirebird; }

    // A TVtAdQuery opened on ASql: field 0 of its first row, or its failure.
    TSonuc Sorgu(const QString& ASql, const QList<Variant>& AParams = {})
    {
        TSonuc s;
        TVtAdQuery query;
        query.SetConnection(&Conn);
        query.SQL().SetText(ASql);
        for (int i = 0; i < AParams.size(); ++i)
            query.Params()[i]->SetValue(AParams[i]);
        try {
            query.Open();
            s.Deger = query.FieldCount() > 0 ? query.Fields()[0]->AsVariant() : Variant(QString::fromLatin1(kYok));
        } catch (const Exception& e) {
            s.Hata = true;
            s.Mesaj = e.Message();
        }
        Genel->TrsCommit(&Conn);
        // SQLCalistir1 gives its default in place of a null.
        if (!s.Hata && s.Deger.IsNull())
            s.Deger = Variant(QString::fromLatin1(kYok));
        return s;
    }

    // SQLCalistir1 with exceptions shown.
    TSonuc Calistir(const QString& ASql, const QList<Variant>& AParams = {})
    {
        TSonuc s;
        try {
            s.Deger = Genel->SQLCalistir1(&Conn, ASql, AParams, Variant(QString::fromLatin1(kYok)), true, false);
        } catch (const Exception& e) {
            EXPECT_EQ(e.ClassName(), u"Exception"_s);
            s.Hata = true;
            s.Mesaj = e.Message();
        }
        return s;
    }

    // The two agree on ASql; returns what SQLCalistir1 gave.
    TSonuc Karsilastir(const QString& ASql, const QList<Variant>& AParams = {})
    {
        const TSonuc beklenen = Sorgu(ASql, AParams);
        const TSonuc sonuc = Calistir(ASql, AParams);
        EXPECT_EQ(sonuc.Hata, beklenen.Hata) << ASql.toStdString() << "\n  query: " << Yaz(beklenen)
                                             << "\n  SQLCalistir1: " << Yaz(sonuc);
        if (sonuc.Hata && beklenen.Hata) {
            EXPECT_EQ(sonuc.Mesaj, beklenen.Mesaj) << ASql.toStdString();
        } else if (!sonuc.Hata && !beklenen.Hata) {
            EXPECT_TRUE(AyniVariant(sonuc.Deger, beklenen.Deger))
                << ASql.toStdString() << "\n  query: " << Yaz(beklenen) << "\n  SQLCalistir1: " << Yaz(sonuc);
        }
        return sonuc;
    }

    // A table with a column of each type the engine has, row 1 filled, row 2 all NULL.
    void TurTablosu()
    {
        Conn.Open();
        if (Firebird()) {
            Conn.ExecSQL(
                u"RECREATE TABLE TURLER (ID INTEGER NOT NULL PRIMARY KEY, I16 SMALLINT, I32 INTEGER, I64 BIGINT, "
                "N92 NUMERIC(9,2), N184 NUMERIC(18,4), N186 DECIMAL(18,6), N41 NUMERIC(4,1), F FLOAT, "
                "D DOUBLE PRECISION, VC VARCHAR(40), CH CHAR(6), MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY, "
                "DT DATE, TM TIME, TS TIMESTAMP, B BOOLEAN)"_s);
            Conn.ExecSQL(
                u"INSERT INTO TURLER VALUES (1, -1234, 2000000000, 9000000000000000001, 1234567.89, "
                "12345678901234.5678, 123456.123456, -123.4, 1.5, 3.14159265358979, 'Müller Çağrı ış', 'ab', "
                "'Uzun metin: ğüşıöç ĞÜŞİÖÇ €', X'00FF7F10', '2024-02-29', '13:45:30.2500', "
                "'2024-02-29 13:45:30.2500', TRUE)"_s);
        } else {
            Conn.ExecSQL(
                u"CREATE TABLE TURLER (ID INTEGER NOT NULL PRIMARY KEY, I16 SMALLINT, I32 INTEGER, I64 BIGINT, "
                "N92 NUMERIC(9,2), N184 NUMERIC(18,4), N186 DECIMAL(18,6), N41 NUMERIC(4,1), F FLOAT, D DOUBLE, "
                "VC VARCHAR(40), CH CHAR(6), MEMO TEXT, BIN BLOB, DT DATE, TM TIME, TS TIMESTAMP, B BOOLEAN, "
                "DTT DATETIME, YAZIINT INTEGER, BOS)"_s);
            Conn.ExecSQL(
                u"INSERT INTO TURLER VALUES (1, -1234, 2000000000, 9000000000000000001, 1234567.89, "
                "12345678901234.5678, 123456.123456, -123.4, 1.5, 3.14159265358979, 'Müller Çağrı ış', 'ab', "
                "'Uzun metin: ğüşıöç ĞÜŞİÖÇ €', X'00FF7F10', '2024-02-29', '13:45:30.250', "
                "'2024-02-29 13:45:30.250', 1, '2024-02-29T13:45:30', '42', 'serbest')"_s);
        }
        Conn.ExecSQL(u"INSERT INTO TURLER (ID) VALUES (2)"_s);
    }

    QStringList Kolonlar() const
    {
        QStringList list = {u"ID"_s, u"I16"_s, u"I32"_s, u"I64"_s, u"N92"_s, u"N184"_s, u"N186"_s, u"N41"_s,
                            u"F"_s, u"D"_s, u"VC"_s, u"CH"_s, u"MEMO"_s, u"BIN"_s, u"DT"_s, u"TM"_s,
                            u"TS"_s, u"B"_s};
        if (!Firebird())
            list << u"DTT"_s << u"YAZIINT"_s << u"BOS"_s;
        return list;
    }
};
INSTANTIATE_TEST_SUITE_P(Servers, SqlCalistir1, ::testing::Values(test::svFirebird, test::svSqlite),
                         test::ServerName);

TEST_P(SqlCalistir1, EveryColumnTypeGivesTheQuerysValueAndKind)
{
    TurTablosu();
    for (const QString& kolon : Kolonlar()) {
        SCOPED_TRACE(kolon.toStdString());
        // The filled row gives its value, the NULL row the default.
        const TSonuc dolu = Karsilastir(u"SELECT "_s + kolon + u" FROM TURLER WHERE ID = 1"_s);
        EXPECT_FALSE(dolu.Hata);
        EXPECT_FALSE(dolu.Deger.VarType() == varUString && dolu.Deger.ToString() == QString::fromLatin1(kYok));
        if (kolon != u"ID"_s) {
            const TSonuc bos = Karsilastir(u"SELECT "_s + kolon + u" FROM TURLER WHERE ID = 2"_s);
            EXPECT_EQ(bos.Deger.ToString(), QString::fromLatin1(kYok));
        }
    }
    // Expressions, whose types the drivers tell apart from a column's.
    for (const QString& ifade : {u"1 + 1"_s, u"'a' || 'ğ'"_s, u"2.5 * 2"_s, u"CAST(7 AS BIGINT)"_s,
                                 u"CAST(NULL AS INTEGER)"_s, u"CAST('2020-01-02' AS DATE)"_s})
        Karsilastir(Tek(ifade));

    // What the engines keep: the values as they were written.
    EXPECT_EQ(Calistir(u"SELECT VC FROM TURLER WHERE ID = 1"_s).Deger.ToString(), u"Müller Çağrı ış"_s);
    EXPECT_EQ(Calistir(u"SELECT MEMO FROM TURLER WHERE ID = 1"_s).Deger.ToString(), u"Uzun metin: ğüşıöç ĞÜŞİÖÇ €"_s);
    EXPECT_EQ(Calistir(u"SELECT I64 FROM TURLER WHERE ID = 1"_s).Deger.ToInt64(), 9000000000000000001LL);
    EXPECT_EQ(Calistir(u"SELECT I16 FROM TURLER WHERE ID = 1"_s).Deger.ToInteger(), -1234);
    EXPECT_EQ(Calistir(u"SELECT N92 FROM TURLER WHERE ID = 1"_s).Deger.ToCurrency(), Currency::FromScaled(12345678900LL));
    const Variant bin = Calistir(u"SELECT BIN FROM TURLER WHERE ID = 1"_s).Deger;
    ASSERT_TRUE(bin.IsArray());
    ASSERT_EQ(bin.ArrayCount(), 4);
    EXPECT_EQ(bin.At(1).ToInteger(), 0xFF);
}

TEST_P(SqlCalistir1, ParametersBindAsOnTheQuery)
{
    TurTablosu();
    const QString sql = u"SELECT COUNT(*) FROM TURLER WHERE I32 = :I AND VC = :V AND D > :D AND :N IS NULL"_s;
    const QList<Variant> params = {Variant(2000000000), Variant(u"Müller Çağrı ış"_s), Variant(3.0), Null()};
    Karsilastir(sql, params);
    EXPECT_EQ(Calistir(sql, params).Deger.ToInteger(), 1);
    // A date (SQLite keeps the text it was given, which a date parameter does not match).
    const QString tarih = u"SELECT COUNT(*) FROM TURLER WHERE DT = :T"_s;
    Karsilastir(tarih, {Variant::FromDate(45351.0)});
    if (Firebird()) {
        EXPECT_EQ(Calistir(tarih, {Variant::FromDate(45351.0)}).Deger.ToInteger(), 1);
    }
    // A name used twice is one parameter.
    Karsilastir(u"SELECT VC FROM TURLER WHERE ID = :K OR ID = :K + 10"_s, {Variant(1)});
    // An apostrophe in a text parameter stays in the value.
    Karsilastir(u"SELECT COUNT(*) FROM TURLER WHERE VC = :V"_s, {Variant(u"D'Artagnan"_s)});
}

TEST_P(SqlCalistir1, TheFirstRowIsTakenAndEveryRowIsRead)
{
    TurTablosu();
    Conn.ExecSQL(u"INSERT INTO TURLER (ID, I32) VALUES (3, 30)"_s);
    const TSonuc ilk = Karsilastir(u"SELECT ID FROM TURLER ORDER BY ID DESC"_s);
    EXPECT_EQ(ilk.Deger.ToInteger(), 3);

    if (Firebird()) {
        // A selectable procedure does its work as its rows are read: each row writes one.
        Conn.ExecSQL(u"CREATE OR ALTER PROCEDURE SATIRLAR RETURNS (N INTEGER) AS BEGIN N = 1; "
                     "WHILE (N <= 3) DO BEGIN INSERT INTO HAREKET (ID, MIKTAR) SELECT COALESCE(MAX(ID), 0) + 1, :N "
                     "FROM HAREKET; SUSPEND; N = N + 1; END END"_s);
        EXPECT_EQ(Calistir(u"SELECT N FROM SATIRLAR"_s).Deger.ToInteger(), 1);
        EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 3);
        EXPECT_EQ(Karsilastir(u"SELECT N FROM SATIRLAR"_s).Deger.ToInteger(), 1);
        EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 9);
        // Executed rather than opened, the rows are still read to the end.
        EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT N FROM SATIRLAR"_s, -1, true, true).ToInteger(), -1);
        EXPECT_EQ(Committed(u"SELECT COUNT(*) FROM HAREKET"_s).toInt(), 12);
    } else {
        // A later row that fails, in the engine or as the field reads it, fails the whole open.
        const TSonuc motor = Karsilastir(
            u"SELECT CASE WHEN ID = 3 THEN abs(-9223372036854775807 - 1) ELSE ID END FROM TURLER ORDER BY ID"_s);
        EXPECT_TRUE(motor.Hata);
        EXPECT_TRUE(motor.Mesaj.contains(u"integer overflow"_s)) << motor.Mesaj.toStdString();
        // Executed rather than opened, the rows are still read to the end.
        try {
            Genel->SQLCalistir1(&Conn,
                                u"SELECT CASE WHEN ID = 3 THEN abs(-9223372036854775807 - 1) ELSE ID END FROM TURLER "
                                "ORDER BY ID"_s,
                                -1, true, true);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), motor.Mesaj);
        }
        Conn.ExecSQL(u"UPDATE TURLER SET YAZIINT = 'kırk' WHERE ID = 3"_s);
        const TSonuc alan = Karsilastir(u"SELECT YAZIINT FROM TURLER ORDER BY ID"_s);
        EXPECT_TRUE(alan.Hata);
        EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT YAZIINT FROM TURLER ORDER BY ID"_s, -7, false, false).ToInteger(),
                  -7);
        EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"SELECT YAZIINT FROM TURLER WHERE ID = 1"_s, -7, false, false).ToInteger(),
                  42);
    }
}

TEST_P(SqlCalistir1, AFailureCommitsAndGivesItsMessageOrTheDefault)
{
    Conn.Open();
    int satir = 0;
    for (const QString& sql : {u"SELECT NOPE FROM STOK"_s, u"SELEC KOD FROM STOK"_s, u"SELECT KOD FROM NOWHERE"_s}) {
        SCOPED_TRACE(sql.toStdString());
        // Work of the connection's transaction before the call is committed by it, also when it
        // fails: with the message, and without it.
        if (!Conn.Transaction()->Active())
            Conn.Transaction()->StartTransaction();
        Conn.ExecSQL(u"INSERT INTO STOK (KOD) VALUES (%1)"_s.arg(++satir));
        const TSonuc s = Calistir(sql);
        EXPECT_TRUE(s.Hata);
        EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), satir);
        const TSonuc beklenen = Sorgu(sql);
        EXPECT_TRUE(beklenen.Hata);
        EXPECT_EQ(s.Mesaj, beklenen.Mesaj);

        Conn.ExecSQL(u"INSERT INTO STOK (KOD) VALUES (%1)"_s.arg(++satir));
        EXPECT_EQ(Genel->SQLCalistir1(&Conn, sql, -2, false, false).ToInteger(), -2);
        EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), satir);
    }
    // A failing write with and without its message.
    Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI) VALUES (%1, 'Defter')"_s.arg(++satir));
    const QString kopya = u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kopya')"_s;
    const TSonuc yaz = Calistir(kopya);
    EXPECT_TRUE(yaz.Hata);
    EXPECT_TRUE(yaz.Mesaj.contains(Firebird() ? u"PRIMARY or UNIQUE KEY"_s : u"UNIQUE constraint"_s))
        << yaz.Mesaj.toStdString();
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), satir);
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, kopya, u"x"_s, false, false).ToString(), u"x"_s);
}

TEST_P(SqlCalistir1, TheKindOfStatementIsChosenByItsText)
{
    Conn.Open();
    Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem')"_s);
    const QString birden = Firebird() ? u" FROM RDB$DATABASE"_s : QString();
    // Leading blanks: "update " is not where the text begins, and the select in it makes it
    // opened. On Firebird an update gives no rows, and the open refuses it as the query's does,
    // before it changes anything; SQLite's driver tells a select only by running it.
    const TSonuc acilan = Karsilastir(u"  UPDATE STOK SET ADI = 'Silgi' WHERE KOD IN (SELECT 1"_s + birden + u")"_s);
    EXPECT_EQ(acilan.Hata, Firebird());
    EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD = 1"_s).toString(), Firebird() ? u"Kalem"_s : u"Silgi"_s);
    // Capitals: executed.
    EXPECT_EQ(Calistir(u"UPDATE STOK SET ADI = 'Defter' WHERE KOD IN (SELECT 1"_s + birden + u")"_s).Deger.ToString(),
              QString::fromLatin1(kYok));
    EXPECT_EQ(Value(u"SELECT ADI FROM STOK WHERE KOD = 1"_s).toString(), u"Defter"_s);
    // A common table expression with a select is opened.
    const QString cte = u"WITH X AS (SELECT KOD FROM STOK) SELECT KOD FROM X"_s;
    EXPECT_EQ(Karsilastir(cte).Deger.ToInteger(), 1);
    // Asked to execute, a select gives the default.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, Tek(u"5"_s), -3, true, true).ToInteger(), -3);
    // No "select": executed, the default.
    EXPECT_EQ(Genel->SQLCalistir1(&Conn, u"DELETE FROM STOK"_s, -4, true, false).ToInteger(), -4);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM STOK"_s).toInt(), 0);
}

TEST_P(SqlCalistir1, TheSqlDebugFileIsWrittenWhileItsMarkerStands)
{
    Conn.Open();
    const QString dosya = Program() + QLatin1String(SqlDebugQueryFile);
    const QString sql = u"SELECT COUNT(*) FROM STOK WHERE ADI = :ADI AND KOD > :KOD"_s;
    const QList<Variant> params = {Variant(u"gizli"_s), Null()};
    WriteFile(u"VELTROSA/Tamrix9/sqldebug.txt"_s, {});
    // What the query writes, then what SQLCalistir1 writes, past the time stamp of each.
    Sorgu(sql, params);
    const QString sorgu = QString::fromUtf8(ReadFile(dosya));
    ASSERT_TRUE(QFile::remove(dosya));
    EXPECT_EQ(Calistir(sql, params).Deger.ToInteger(), 0);
    const QString yazilan = QString::fromUtf8(ReadFile(dosya));
    EXPECT_EQ(yazilan.mid(yazilan.indexOf(u" : "_s)), sorgu.mid(sorgu.indexOf(u" : "_s)));
    EXPECT_TRUE(yazilan.contains(u"ADI = '***' AND KOD > NULL"_s)) << yazilan.toStdString();
    EXPECT_FALSE(yazilan.contains(u"gizli"_s));

    // Gone, the marker counts no more; back, it counts again.
    ASSERT_TRUE(QFile::remove(Program() + QLatin1String(SqlDebugMarkerFile)));
    ASSERT_TRUE(QFile::remove(dosya));
    Calistir(sql, params);
    EXPECT_FALSE(QFile::exists(dosya));
    WriteFile(u"VELTROSA/Tamrix9/sqldebug.txt"_s, {});
    Calistir(u"DELETE FROM STOK"_s);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(dosya)).contains(u"DELETE FROM STOK"_s));
}

TEST_P(SqlCalistir1, WithTheTraceOnItTracesWhatTheQueryTraces)
{
    Conn.Open();
    Conn.ExecSQL(u"INSERT INTO STOK (KOD, ADI) VALUES (1, 'Kalem')"_s);
    QStringList lines;
    SetDebugOutputSink([&](const QString& S) { lines.append(S); });
    SetDebugTraceEnabled(true);
    const QString sql = u"SELECT ADI FROM STOK WHERE KOD = :KOD"_s;
    const TSonuc sorgu = Sorgu(sql, {Variant(1)});
    const QStringList sorguSatirlari = lines;
    lines.clear();
    const TSonuc sonuc = Calistir(sql, {Variant(1)});
    SetDebugTraceEnabled(false);
    SetDebugOutputSink({});
    EXPECT_EQ(sonuc.Deger.ToString(), u"Kalem"_s);
    EXPECT_TRUE(AyniVariant(sonuc.Deger, sorgu.Deger));
    EXPECT_TRUE(sorguSatirlari.contains(u"BeforeOpen-Before"_s)) << sorguSatirlari.join(u" | "_s).toStdString();
    EXPECT_EQ(lines, sorguSatirlari);
}

}  // namespace
}  // namespace vt
