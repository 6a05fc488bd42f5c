// The error-text family: every rule of the database error texts in its order, the table and
// column of a key violation looked up on embedded Firebird and as asked of SQL Server, cuts that
// stay inside the message; and the lost connection, which ends the process (child processes).
#include "vtlib/genel/tests/sqlfixture.h"

#include "platform/db/transaction.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using db::TSqlRecorder;

const QString kGenel = u"Programda bir hatayla karşılaşıldı!..\r\n"_s;

class HataTest : public test::GenelSqlTest {
protected:
    // The message of the failure of ASql on AConnection.
    static QString HataMetni(db::TADConnection& AConnection, const QString& ASql)
    {
        try {
            AConnection.ExecSQL(ASql);
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        ADD_FAILURE() << "no failure: " << ASql.toStdString();
        return QString();
    }
};

TEST_F(HataTest, RulesGiveTheirTextsInTheirOrder)
{
    const struct {
        const char* Message;
        const char* Start;  // the text begins with this
    } rows[] = {
        {"Unable to complete network request to host \"srv\".", "Problem  :\r\n   Server bilgisayar ile bağlantı"},
        {"connection lost to database", "Veritabanı ile bağlantı kurulamadı..."},
        {"deadlock - update conflicts with concurrent update - cannot update", "Problem  :\r\n   İşlem yapmaya"},
        {"Your user name and password are not defined.", "Problem  :\r\n   Geçersiz kullanıcı adı"},
        {"[ODBC]Login failed for user 'sa'.", "Problem  :\r\n   Geçersiz kullanıcı adı"},
        {"Out of system resources", "Problem  :\r\n   Yetersiz sistem kaynakları..."},
        {"Parametre hatalı.", "Problem  :\r\n   Yetersiz sistem kaynakları..."},
        {"Connect time out.", "Problem  :\r\n   Aktif bir internet bağlantısı bulunamadı..."},
        {"Connection failed", "Problem  :\r\n   Aktif bir internet bağlantısı bulunamadı..."},
        {"Cannot insert into dataset", "Problem  :\r\n   Kayıt eklemek için yetkiniz yok."},
        {"Cannot modify a read-only dataset", "Problem  :\r\n   Kayıt düzenlemek için yetkiniz yok."},
        {"Cannot delete from dataset", "Problem  :\r\n   Kayıt silmek için yetkiniz yok."},
        {"New size specified for column ADI must be at least 40", "Problem  :\r\n   Girilen alan boyutu"},
        {"[SQLite] database is locked", "Yerel veritabanı üzerinde şuan devam eden"},
        {"database is locked", "Programda bir hatayla karşılaşıldı!..\r\ndatabase is locked"},
        {"Socket Error # 10061 Connection refused.", "Programda bir hatayla karşılaşıldı!..\r\nSocket Error"},
    };
    for (const auto& row : rows) {
        const QString text = Genel->HataMesajBul(nullptr, nullptr, QString::fromUtf8(row.Message));
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(row.Start))) << row.Message << "\n" << text.toStdString();
    }

    // Written out whole: the deadlock wins over "cannot update", which comes later.
    EXPECT_EQ(Genel->HataMesajBul(nullptr, nullptr, u"lock conflict on no wait transaction - deadlock - CANNOT UPDATE"_s),
              u"Problem  :\r\n   İşlem yapmaya çalıştığınız kayıt baska bir\r\nkullanıcı tarafından kullanılmaktadır."
              u"\r\n\r\nÇözüm  :\r\n   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz..."
              u"\r\n\r\nNOT : Düzenleme işlemine başlamadan önce mutlaka,\r\n\"Kaydı Yenile (Refresh)\" butonuna "
              u"basınız..."_s);
    EXPECT_EQ(Genel->HataMesajBul(nullptr, nullptr, u"Cannot update a field"_s),
              u"Problem  :\r\n   Kayıt düzenlemek için yetkiniz yok.\r\n\r\nÇözüm  :\r\n   Program yöneticinize "
              u"başvurunuz."_s);
    EXPECT_EQ(Genel->HataMesajBul(nullptr, nullptr, u"SQLite: table is locked"_s),
              u"Yerel veritabanı üzerinde şuan devam eden bir işlem var ve veritabanı kilitli!\r\nLütfen daha sonra "
              u"tekrar deneyiniz."_s);
    EXPECT_EQ(Genel->HataMesajBul(nullptr, nullptr, u"bilinmeyen"_s), kGenel + u"bilinmeyen"_s);

    // The texts go through the language table.
    LoadTable({u"Kayıt silmek için yetkiniz yok.=x"_s,
               u"Problem  :^M   Kayıt silmek için yetkiniz yok.=Problem  :^M   You may not delete records."_s});
    EXPECT_TRUE(Genel->HataMesajBul(nullptr, nullptr, u"Cannot delete from dataset"_s)
                    .startsWith(u"Problem  :\r\n   You may not delete records.\r\n\r\nÇözüm"_s));
}

TEST_F(HataTest, ADatabaseFileThatCannotBeOpenedIsNamedAndCutsStayInsideTheMessage)
{
    EXPECT_EQ(Genel->HataMesajBul(nullptr, nullptr,
                                  u"I/O error for file \"C:\\DATA\\MUHASEBE.FDB\"\r\nError while trying to open file"_s),
              u"Problem  :\r\n   Veritabanı dosyasına bağlanılamadı.\r\n   \"C:\\DATA\\MUHASEBE.FDB\"\r\n\r\nÇözüm  :"
              u"\r\n   Yolun doğruluğunu kontrol edip yeniden deneyiniz.."_s);
    for (const QString& message : {u"I/O error for file"_s, u"I/O ERROR FOR FILE \""_s,
                                   u"error while trying. I/O error for file \"x"_s, u"I/O error for file \"ß\""_s}) {
        const QString text = Genel->HataMesajBul(nullptr, nullptr, message);
        EXPECT_TRUE(text.contains(u"Veritabanı dosyasına bağlanılamadı.\r\n   \"\"\r\n"_s) ||
                    text.contains(u"\"ß\""_s))
            << message.toStdString() << "\n" << text.toStdString();
    }

    // The connection is closed; for a network failure the main form too.
    TVtAdConnection conn;
    UseSqlite(conn);
    conn.Open();
    Genel->HataMesajBul(&conn, nullptr, u"I/O error for file \"x\"\r\nError while trying to open"_s);
    EXPECT_FALSE(conn.Connected());
    QWidget form;
    vcl::Application().SetMainForm(&form);
    form.show();
    conn.Open();
    Genel->HataMesajBul(&conn, nullptr, u"Unable to complete network request to host \"srv\"."_s);
    EXPECT_FALSE(conn.Connected());
    EXPECT_TRUE(form.isHidden());
    vcl::Application().SetMainForm(nullptr);
}

TEST_F(HataTest, KeyViolationsNameTheirTableAndColumnOnFirebird)
{
    TVtAdConnection conn;
    UseFirebird(conn);
    conn.Open();
    conn.ExecSQL(u"INSERT INTO STOK (KOD) VALUES (1)"_s);
    const QString stok = HataMetni(conn, u"INSERT INTO STOK (KOD) VALUES (1)"_s);
    EXPECT_EQ(Genel->UNIQUEMesajBul(&conn, stok),
              u"Problem  :\r\n   Bu veri değeri daha önce kaydedilmiş.\r\nVeri Tablosu\t: STOK\r\nVeri Alanı\t\t: KOD"
              u"\r\n\r\nÇözüm  :\r\n   Veri değerini değiştirerek yeniden kaydediniz..."_s);
    EXPECT_EQ(Genel->HataMesajBul(&conn, nullptr, stok), Genel->UNIQUEMesajBul(&conn, stok));

    conn.ExecSQL(u"INSERT INTO KULLANICI (ID, USERNAME) VALUES (1, 'ali')"_s);
    const QString user = HataMetni(conn, u"INSERT INTO KULLANICI (ID, USERNAME) VALUES (2, 'ali')"_s);
    EXPECT_TRUE(Genel->UNIQUEMesajBul(&conn, user).contains(u"Veri Tablosu\t: KULLANICI\r\nVeri Alanı\t\t: KULLANICI ADI\r\n"_s));
    conn.ExecSQL(u"INSERT INTO GRUP (ID, GRUP_ADI) VALUES (1, 'Kırtasiye')"_s);
    const QString group = HataMetni(conn, u"INSERT INTO GRUP (ID, GRUP_ADI) VALUES (2, 'Kırtasiye')"_s);
    EXPECT_TRUE(Genel->UNIQUEMesajBul(&conn, group).contains(u"Veri Alanı\t\t: GRUP ADI\r\n"_s));

    EXPECT_EQ(Genel->UNIQUEMesajBul(&conn, u"deadlock"_s), u""_s);
    // A constraint named by the database, or a message cut short, finds nothing and says so.
    for (const QString& message : {u"violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"X\""_s,
                                   u"violation of PRIMARY or UNIQUE KEY"_s, u"INTEG PRIMARY OR UNIQUE KEY"_s})
        EXPECT_TRUE(Genel->UNIQUEMesajBul(&conn, message).contains(u"Veri Tablosu\t: \r\nVeri Alanı\t\t: \r\n"_s))
            << message.toStdString();
}

TEST_F(HataTest, KeyViolationsAreLookedUpOnSqlServer)
{
    Genel->SetDatabaseType(dbtSQLServer);
    TVtAdConnection conn;
    UseRecorder(conn);
    const QString lookup =
        u"SELECT c.name column_name, object_name(i.object_id) table_name FROM SYS.indexes AS i INNER JOIN "
        u"sys.index_columns AS ic ON (i.object_id = ic.object_id AND i.index_id = ic.index_id) INNER JOIN sys.columns "
        u"AS c ON (ic.object_id = c.object_id AND c.column_id = ic.column_id) JOIN sys.tables AS T ON "
        u"(T.OBJECT_ID=i.object_id) WHERE i.name = 'UQ_KULLANICI_USERNAME'\r\n"_s;
    Recorder->AnswerExact(lookup, TSqlRecorder::Rows({u"column_name"_s, u"table_name"_s},
                                                     {{u"USERNAME"_s, u"KULLANICI"_s}}));
    const QString message = u"[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Violation of UNIQUE KEY constraint "
                            u"'UQ_Kullanici_Username'. Cannot insert duplicate key in object 'dbo.KULLANICI'."_s;
    EXPECT_EQ(Genel->HataMesajBul(&conn, nullptr, message),
              u"Problem  :\r\n   Bu veri değeri daha önce kaydedilmiş.\r\nVeri Tablosu\t: KULLANICI\r\nVeri Alanı\t\t: "
              u"KULLANICI ADI\r\n\r\nÇözüm  :\r\n   Veri değerini değiştirerek yeniden kaydediniz..."_s);
    EXPECT_EQ(Recorder->SqlTexts(), QStringList{lookup});

    // Another key is no unique-key text; a lookup that fails reaches the caller.
    EXPECT_EQ(Genel->HataMesajBul(&conn, nullptr, u"Violation of PRIMARY KEY constraint 'PK_X'."_s),
              kGenel + u"Violation of PRIMARY KEY constraint 'PK_X'."_s);
    Recorder->ClearAnswers();
    Recorder->FailMatch(u"SYS.indexes"_s, u"The SELECT permission was denied"_s, 229);
    EXPECT_THROW(Genel->HataMesajBul(&conn, nullptr, message), db::EDatabaseError);
    // A message cut short asks for an empty name.
    Recorder->ClearAnswers();
    Recorder->ClearLog();
    Genel->UNIQUEMesajBul(&conn, u"Violation of UNIQUE KEY constraint"_s);
    ASSERT_EQ(Recorder->SqlTexts().size(), 1);
    EXPECT_TRUE(Recorder->SqlTexts()[0].endsWith(u"WHERE i.name = ''\r\n"_s));
}

// --- the lost connection ---------------------------------------------------------------------

class BaglantiKoptu : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        // No box in a test: the hook takes the message and shows where it went.
        Genel->FOnMessageHook = [](bool& AAccept, TMesajHookType, const QString& AMesaj, int&) {
            AAccept = true;
            std::fprintf(stderr, "[%s]\n", AMesaj.toUtf8().constData());
        };
    }
};

TEST_F(BaglantiKoptu, OtherErrorsLeaveTheProgramRunning)
{
    db::TADConnection closed;
    int shown = 0;
    Genel->FOnMessageHook = [&shown](bool& AAccept, TMesajHookType, const QString&, int&) {
        AAccept = true;
        ++shown;
    };
    EXPECT_FALSE(Genel->ConnectionLost(&closed, u"Unable to complete network request to host \"srv\"."_s));
    EXPECT_FALSE(Genel->ConnectionLost(&closed, u"violation of PRIMARY or UNIQUE KEY constraint"_s));
    EXPECT_FALSE(Genel->ConnectionLost(nullptr, u"UNABLE TO COMPLETE NETWORK request"_s));
    EXPECT_EQ(shown, 0);
}

TEST_F(BaglantiKoptu, ALostConnectionEndsTheProcessAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString told = u"\\[Dikkat : Veritabanı bağlantısı koptu!\\.\r?\nŞimdi program kapatılacaktır\\.\\]"_s;
    for (const QString& message :
         {u"connection lost to database"_s, u"Connection Lost"_s,
          u"Varolan bir bağlantı uzaktaki bir ana bilgisayar tarafından zorla kapatıldı."_s,
          u"BAĞLANTI ZORLA KAPATILDI"_s,
          u"[Microsoft][ODBC Driver 18 for SQL Server]Session Provider: Physical connection is not usable"_s}) {
        EXPECT_EXIT(Genel->ConnectionLost(nullptr, message), ::testing::ExitedWithCode(0), told.toStdString())
            << message.toStdString();
    }
    // A network failure counts while the connection still thinks itself connected.
    EXPECT_EXIT(
        {
            db::TADConnection open;
            db::test::UseSqlite(open, Path(u"acik.sqlite"_s));
            open.Open();
            Genel->ConnectionLost(&open, u"unable to complete network request to host"_s);
        },
        ::testing::ExitedWithCode(0), told.toStdString());
    // Nothing of the program runs after it: no shutdown routine, no destructor.
    EXPECT_EXIT(
        {
            struct TSon {
                ~TSon() { std::fprintf(stderr, "destructor ran\n"); }
            } son;
            std::fprintf(stderr, "last words\n");
            TVtGenelCmp::ApplicationTerminate();
        },
        ::testing::ExitedWithCode(0), "last words\n$");
}

}  // namespace
}  // namespace vt
