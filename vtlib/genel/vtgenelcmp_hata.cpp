// The error-text family of TVtGenelCmp: database error messages as the user's texts.
#include "vtlib/genel/vtgenelcmp_hata.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "vtlib/core/data/vtadquery.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"

#include <QWidget>

#include <memory>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

const QString kCrLf = u"\r\n"_s;
const QString kCozumYetki = u"Çözüm  :^M   Program yöneticinize başvurunuz."_s;

// Closes the connection; a link that is already broken may fail to close, which changes nothing
// for the user.
void Kapat(db::TADConnection* AConnection)
{
    if (!AConnection)
        return;
    try {
        AConnection->Close();
    } catch (const std::exception&) {
    }
}

void AnaFormuKapat()
{
    if (QWidget* form = vcl::Application().MainForm())
        form->close();
}

// Field AIndex of the query's current row as text; empty when it has no row.
QString Alan(TVtAdQuery& AQuery, int AIndex)
{
    return AQuery.IsEmpty() ? QString() : AQuery.Fields()[AIndex]->AsString();
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpHata::TVtGenelCmpHata() = default;

TVtGenelCmp& TVtGenelCmpHata::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

QString TVtGenelCmpHata::Parcalar(const QStringList& AParts)
{
    QStringList parts;
    for (const QString& part : AParts)
        parts.append(Cmp()._(part));
    return parts.join(kCrLf + kCrLf);
}

QString TVtGenelCmpHata::HataMesajBul(db::TADConnection* MasterDB, QObject* ASecond, const QString& Mesaj)
{
    const QString buyuk = AnsiUpperCase(Mesaj);
    QString result;
    if (buyuk.contains(u"UNABLE TO COMPLETE NETWORK REQUEST TO HOST"_s)) {
        result = Parcalar({u"Problem  :^M   Server bilgisayar ile bağlantı kurulamadı..."_s,
                           u"Çözüm  :^M   Ağ komşularından Server bilgisayarın göründüğünden^Memin olduktan sonra "
                           u"yeniden deneyiniz."_s,
                           u"NOT : Eğer herhangi bir firewall programı kullanıyorsanız,^M3050 nolu portu açmanız "
                           u"gerekir."_s});
        Kapat(MasterDB);
        AnaFormuKapat();
    } else if (buyuk.contains(u"CONNECTION LOST TO DATABASE"_s)) {
        result = Parcalar({u"Veritabanı ile bağlantı kurulamadı..."_s});
        Kapat(MasterDB);
        AnaFormuKapat();
    } else if (buyuk.contains(u"DEADLOCK"_s)) {
        result = Parcalar({u"Problem  :^M   İşlem yapmaya çalıştığınız kayıt baska bir^Mkullanıcı tarafından "
                           u"kullanılmaktadır."_s,
                           u"Çözüm  :^M   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz..."_s,
                           u"NOT : Düzenleme işlemine başlamadan önce mutlaka,^M\"Kaydı Yenile (Refresh)\" "
                           u"butonuna basınız..."_s});
    } else if (buyuk.contains(u"YOUR USER NAME AND PASSWORD"_s) ||
               AnsiLowerCase(Mesaj).contains(u"login failed for user"_s)) {
        result = Parcalar({u"Problem  :^M   Geçersiz kullanıcı adı veya parolası..."_s,
                           u"Çözüm  :^M   Kullanıcı adını ve parolasını yeniden giriniz.."_s,
                           u"NOT : Programı Client olarak kullanıyorsanız, Server bilgisayara ^Mkullanıcı "
                           u"hesabınızın kaydedildiğinden emin olunuz..."_s});
    } else if (buyuk.contains(u"I/O ERROR FOR FILE"_s)) {
        // The server writes the file in quotes and a line break before "Error while trying".
        const int tirnak = Pos(u"\""_s, Mesaj);
        const int hata = Pos(u"ERROR WHILE TRYING"_s, buyuk);
        const QString dosya = Copy(Mesaj, tirnak + 1, hata - tirnak - 4);
        result = Cmp()._(u"Problem  :^M   Veritabanı dosyasına bağlanılamadı."_s) + kCrLf + u"   \""_s + dosya +
                 u'"' + kCrLf + kCrLf + Cmp()._(u"Çözüm  :^M   Yolun doğruluğunu kontrol edip yeniden deneyiniz.."_s);
        Kapat(MasterDB);
    } else if (buyuk.contains(u"CANVAS DOES NOT ALLOW DRAWING"_s) || buyuk.contains(u"PARAMETRE HATALI"_s) ||
               buyuk.contains(u"OUT OF SYSTEM RESOURCE"_s)) {
        result = Parcalar({u"Problem  :^M   Yetersiz sistem kaynakları..."_s,
                           u"Çözüm  :^M   1- Programı kapatıp yeniden açınız.^M   2- Bilgisayarı yeniden "
                           u"başlatınız."_s});
    } else if (buyuk.startsWith(u"CONNECTION FAILED"_s) || buyuk.startsWith(u"CONNECT TIME OUT"_s)) {
        result = Parcalar({u"Problem  :^M   Aktif bir internet bağlantısı bulunamadı..."_s,
                           u"Çözüm :^M   İşletim sistemi internete bağlanma yönlendirmelerini inceleyiniz."_s});
    } else if (buyuk.contains(u"CANNOT INSERT INTO DATASET"_s)) {
        result = Parcalar({u"Problem  :^M   Kayıt eklemek için yetkiniz yok."_s, kCozumYetki});
    } else if (buyuk.contains(u"CANNOT UPDATE"_s) || buyuk.contains(u"MODIFY A READ-ONLY DATASET"_s)) {
        result = Parcalar({u"Problem  :^M   Kayıt düzenlemek için yetkiniz yok."_s, kCozumYetki});
    } else if (buyuk.contains(u"CANNOT DELETE FROM DATASET"_s)) {
        result = Parcalar({u"Problem  :^M   Kayıt silmek için yetkiniz yok."_s, kCozumYetki});
    } else if (buyuk.contains(u"NEW SIZE SPECIFIED FOR COLUMN"_s)) {
        result = Parcalar({u"Problem  :^M   Girilen alan boyutu önceki alan boyutundan küçük olamaz."_s,
                           u"Çözüm  :^M   Girilen yeni alan boyutunu eski alan boyutundan daha uzun giriniz."_s});
    } else if (buyuk.contains(u"SQLITE"_s) &&
               (buyuk.contains(u"DATABASE IS LOCKED"_s) || buyuk.contains(u"TABLE IS LOCKED"_s))) {
        result = Cmp()._(u"Yerel veritabanı üzerinde şuan devam eden bir işlem var ve veritabanı kilitli!"_s) + kCrLf +
                 Cmp()._(u"Lütfen daha sonra tekrar deneyiniz."_s);
    } else {
        result = UNIQUEMesajBul(MasterDB, Mesaj);
    }
    if (result.isEmpty())
        result = Cmp()._(u"Programda bir hatayla karşılaşıldı!.."_s) + kCrLf + Mesaj;
    return result;
}

QString TVtGenelCmpHata::UNIQUEMesajBul(db::TADConnection* MasterDB, const QString& Mesaj)
{
    const QString buyuk = AnsiUpperCase(Mesaj);
    if (!buyuk.contains(u"VIOLATION OF UNIQUE KEY CONSTRAINT"_s) && !buyuk.contains(u"PRIMARY OR UNIQUE KEY"_s))
        return QString();
    const auto sorgu = [&](const QString& ASql) {
        return std::unique_ptr<TVtAdQuery>(Cmp().QueryCreate(MasterDB, ASql, false, &Cmp()));
    };
    QString tablo;
    QString alan;
    if (Cmp().DatabaseType() == dbtSQLServer) {
        // The name stands in quotes after the words and ends with a quote and a dot.
        const int bas = Pos(u"UNIQUE KEY CONSTRAINT"_s, buyuk) + 23;
        const int nokta = PosEx(u"."_s, buyuk, bas);
        const QString kisit = nokta > 0 ? Copy(buyuk, bas, nokta - bas - 1) : QString();
        auto query = sorgu(
            u"SELECT c.name column_name, object_name(i.object_id) table_name FROM SYS.indexes AS i INNER JOIN "
            u"sys.index_columns AS ic ON (i.object_id = ic.object_id AND i.index_id = ic.index_id) INNER JOIN "
            u"sys.columns AS c ON (ic.object_id = c.object_id AND c.column_id = ic.column_id) JOIN sys.tables AS T "
            u"ON (T.OBJECT_ID=i.object_id) WHERE i.name = "_s +
            QuotedStr(kisit));
        alan = Alan(*query, 0);
        tablo = Alan(*query, 1);
    } else {
        // Only the automatically named constraints (INTEG_n) are found by name.
        const int integ = Pos(u"INTEG"_s, buyuk);
        const int tabloda = Pos(u"ON TABLE"_s, buyuk);
        const QString kisit = integ > 0 ? Copy(buyuk, integ, tabloda - integ - 2) : QString();
        auto kisitSorgusu =
            sorgu(u"SELECT RDB$INDEX_NAME, RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS WHERE "
                  u"RDB$CONSTRAINT_NAME="_s +
                  QuotedStr(kisit));
        const QString indeks = Alan(*kisitSorgusu, 0);
        // The system tables pad names to their full width.
        tablo = Trim(Alan(*kisitSorgusu, 1));
        auto alanSorgusu =
            sorgu(u"SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME="_s + QuotedStr(indeks));
        alan = Trim(Alan(*alanSorgusu, 0));
    }
    if (alan == u"GRUP_ADI"_s)
        alan = u"GRUP ADI"_s;
    else if (alan == u"USERNAME"_s)
        alan = u"KULLANICI ADI"_s;
    return Cmp()._(u"Problem  :^M   Bu veri değeri daha önce kaydedilmiş."_s) + kCrLf + Cmp()._(u"Veri Tablosu"_s) +
           u"\t: "_s + tablo + kCrLf + Cmp()._(u"Veri Alanı"_s) + u"\t\t: "_s + alan + kCrLf + kCrLf +
           Cmp()._(u"Çözüm  :^M   Veri değerini değiştirerek yeniden kaydediniz..."_s);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_hata)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("HataMesajBul", &TVtGenelCmp::HataMesajBul, "MasterDB, ASecond, Mesaj").AcceptsNil("ASecond")
        .Method("UNIQUEMesajBul", &TVtGenelCmp::UNIQUEMesajBul, "MasterDB, Mesaj");
}
