// The SDK client against a loopback server that decodes "DATA" as the family's SDK server does.
#include "vtlib/genel/tests/genelfixture.h"

#include "platform/crypto/digest.h"
#include "platform/http/httpclient.h"
#include "platform/rtl/ansi.h"
#include "tests/support/httpserver.h"

#include <QMutex>
#include <QScopeGuard>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

class SdkTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        ASSERT_TRUE(Server.isListening());
        Genel->SetDBServer(u"127.0.0.1\\SQLEXPRESS"_s);
        Genel->Server_UpdatePort = QString::number(Server.port());
        Genel->LoginUserName = u"ayse"_s;
        Genel->LoginUserPass = u"şifre1"_s;
        // The server: takes the form field DATA, decodes it, keeps the command and answers with
        // the base64 of the reply the test set, in lines of 76 characters.
        Server.setHandler(u"/"_s, [this](const test::THttpRequest& r) {
            // In a form body "+" stands for a space, so it is turned back into a space before
            // QUrlQuery decodes the percent escapes. Base64's own "+" arrives percent-encoded.
            const QUrlQuery form(QString::fromLatin1(r.body).replace(u'+', u' '));
            const QString data = form.queryItemValue(u"DATA"_s, QUrl::FullyDecoded);
            QMutexLocker lock(&Lock);
            Commands << QString::fromUtf8(QByteArray::fromBase64(data.toLatin1()));
            QByteArray b64 = Reply.toUtf8().toBase64();
            // Inserting at 76 and then every 78 bytes puts CRLF after each 76 characters, counting
            // the two inserted bytes in the stride. A 200-byte text gets breaks at 76 and 154.
            for (qsizetype i = 76; i < b64.size(); i += 78)
                b64.insert(i, "\r\n");
            return test::THttpResponse{200, {{"Content-Type", "text/plain"}}, b64};
        });
    }

    QString LastCommand()
    {
        QMutexLocker lock(&Lock);
        // value() gives an empty string when no command has arrived yet, so index -1 is never
        // read.
        return Commands.value(Commands.size() - 1);
    }

    test::TLoopbackHttpServer Server;
    http::THttpClient Client;
    QMutex Lock;
    QStringList Commands;
    QString Reply;
};

TEST_F(SdkTest, AddressesAndCommandTexts)
{
    Genel->SetDBServer(u"srv\\SQLEXPRESS"_s);
    Genel->Server_UpdatePort = u"3056"_s;
    // KPServer keeps only the host, before the backslash.
    EXPECT_EQ(Genel->KPServer(), u"srv"_s);
    // A POST goes to the root, and a GET goes to getdata.html with the command appended after "?".
    EXPECT_EQ(Genel->_SDK_GetLinkOrj(HTTP_POST), u"http://srv:3056/"_s);
    EXPECT_EQ(Genel->_SDK_GetLinkOrj(HTTP_GET), u"http://srv:3056/getdata.html?"_s);
    Genel->SetDBServer(u"dbhost"_s);
    EXPECT_EQ(Genel->KPServer(), u"dbhost"_s);

    // The logout text spells its key tPwd, while the other commands use tpwd.
    EXPECT_EQ(TVtGenelCmp::_SDK_GetLogoutUrl(u"T1"_s), u"command=wlogout&tPwd=T1"_s);
    // The extra condition keeps its CRLF as it is.
    EXPECT_EQ(TVtGenelCmp::_SDK_CariBakiyeUrl(u"T1"_s, u"01"_s, u"2026"_s, u"A=1\r\nB=2"_s, u"KOD,AD"_s),
              u"&tpwd=T1&command=get_caribakiyeler&sirketKodu=01&calismaYili=2026&ekSart=A=1\r\nB=2"
              u"&fieldList=KOD,AD&XMLCData=1&"_s);
    const struct {
        QString (*build)(const QString&, const QString&, const QString&, const QString&);
        const char* command;
    } rows[] = {
        {&TVtGenelCmp::_SDK_GetFaturaUrl, "postxml_fatura"},
        {&TVtGenelCmp::_SDK_GetFaturaIptalUrl, "postxml_faturaiptal"},
        {&TVtGenelCmp::_SDK_GetSiparisUrl, "postxml_siparis"},
        {&TVtGenelCmp::_SDK_StokUrl, "postxml_stok"},
        {&TVtGenelCmp::_SDK_GetIrsaliyeUrl, "postxml_irsaliye"},
        {&TVtGenelCmp::_SDK_GetIrsaliyeIptalUrl, "postxml_irsaliyeiptal"},
        {&TVtGenelCmp::_SDK_CariUrl, "postxml_cari"},
        {&TVtGenelCmp::_SDK_CariHrUrl, "postxml_carihrk"},
        {&TVtGenelCmp::_SDK_CariHrIptalUrl, "postxml_carihrkiptal"},
        {&TVtGenelCmp::_SDK_TeklifUrl, "postxml_teklif"},
    };
    for (const auto& row : rows) {
        // The XML's CRLFs each become a single space, and %1 passes through literally.
        EXPECT_EQ(row.build(u"T1"_s, u"<a>\r\n<b>%1</b>\r\n</a>"_s, u"01"_s, u"2026"_s),
                  u"&tpwd=T1&command="_s + QLatin1String(row.command)
                      + u"&sirketKodu=01&calismaYili=2026&xmlValue=<a> <b>%1</b> </a>&"_s)
            << row.command;
    }
}

TEST_F(SdkTest, LoginSendsTheHashedPasswordAndDeveloperCredentials)
{
    // The expected hash is the MD5 of the password's ANSI bytes, in upper-case hex.
    const QString md5 = QString::fromLatin1(crypto::Md5(ToAnsi(u"şifre1"_s)).toHex().toUpper());
    Reply = u"1|TRANSFER-42"_s;
    EXPECT_EQ(Genel->SDK_Login(Client), u"TRANSFER-42"_s);
    EXPECT_EQ(LastCommand(), u"command=wlogin&username=ayse&password="_s + md5 + u"&devCode=QX70538&devPass=C2A7E"_s);
    // Login leaves the client with a 10-second read timeout.
    EXPECT_EQ(Client.ReadTimeout(), 10000);

    const struct {
        int kind;
        QString pass;
    } kinds[] = {{1, u"B3D50"_s}, {2, u"E6C18"_s}, {7, u"E6C18"_s}};
    for (const auto& k : kinds) {
        // SDK_DBTuru picks the developer password: 1 and 2 give different ones, and 7 gives the
        // same as 2.
        Genel->SDK_DBTuru = k.kind;
        Genel->SDK_Login(Client);
        EXPECT_TRUE(LastCommand().endsWith(u"&devPass="_s + k.pass)) << k.kind;
    }

    // 32 characters go as they are, hexadecimal or not; 31 and 33 are hashed.
    const struct {
        QString pass;
        bool hashed;
    } passes[] = {{QString(32, u'z'), false}, {QString(31, u'z'), true}, {QString(33, u'z'), true}};
    for (const auto& p : passes) {
        Genel->LoginUserPass = p.pass;
        Genel->SDK_Login(Client);
        const QString sent = LastCommand().section(u"&password="_s, 1).section(u'&', 0, 0);
        // The hash is taken on the Latin-1 bytes. A password of exactly 32 characters is sent
        // unchanged.
        EXPECT_EQ(sent, p.hashed ? QString::fromLatin1(crypto::Md5(p.pass.toLatin1()).toHex().toUpper()) : p.pass);
    }

    // The built-in developer values give way to settings.
    qputenv("TAMRIX_SDK_DEVCODE", "AB12345");
    qputenv("TAMRIX_SDK_DEVPASS2", "FFFFF");
    const auto restore = qScopeGuard([] {
        qunsetenv("TAMRIX_SDK_DEVCODE");
        qunsetenv("TAMRIX_SDK_DEVPASS2");
    });
    Genel->SDK_Login(Client);
    EXPECT_TRUE(LastCommand().endsWith(u"&devCode=AB12345&devPass=FFFFF"_s));
}

TEST_F(SdkTest, LoginReplies)
{
    const struct {
        QString reply;
        QString expected;
    } rows[] = {
        {u"1xabc"_s, u"abc"_s}, {u"1"_s, u""_s}, {u"0|hatalı şifre"_s, u""_s}, {u""_s, u""_s}, {u" 1|x"_s, u""_s},
    };
    for (const auto& row : rows) {
        Reply = row.reply;
        // A first character of "1" means success, and the character after it is skipped whatever
        // it is: "1xabc" gives "abc". A leading space, a "0" or an empty reply gives the empty
        // string.
        EXPECT_EQ(Genel->SDK_Login(Client), row.expected) << row.reply.toStdString();
    }
}

TEST_F(SdkTest, CommandsCarryTheirTextsAndReadReplies)
{
    Reply = u"<sonuc>Başarılı</sonuc>"_s;
    const QString xml = u"<fatura>\r\n<no>1</no>\r\n</fatura>"_s;
    EXPECT_EQ(Genel->SDK_FaturaKaydet(Client, u"T9"_s, xml, u"01"_s, u"2026"_s), Reply);
    EXPECT_EQ(LastCommand(), u"&tpwd=T9&command=postxml_fatura&sirketKodu=01&calismaYili=2026"
                             u"&xmlValue=<fatura> <no>1</no> </fatura>&"_s);
    // Save commands use a 20-second read timeout, and Logout brings it back to 10.
    EXPECT_EQ(Client.ReadTimeout(), 20000);
    EXPECT_EQ(Genel->SDK_TeklifKaydet(Client, u"T9"_s, u"<t/>"_s, u"01"_s, u"2026"_s), Reply);
    EXPECT_TRUE(LastCommand().contains(u"command=postxml_teklif"_s));
    EXPECT_EQ(Genel->SDK_CariBakiyeleri(Client, u"T9"_s, u"01"_s, u"2026"_s, u"X\r\nY"_s, u"KOD"_s), Reply);
    EXPECT_TRUE(LastCommand().contains(u"&ekSart=X\r\nY&"_s));
    EXPECT_EQ(Genel->SDK_Logout(Client, u"T9"_s), Reply);
    EXPECT_EQ(LastCommand(), u"command=wlogout&tPwd=T9"_s);
    EXPECT_EQ(Client.ReadTimeout(), 10000);

    // The form field goes as an ordinary form: base64's "+", "/" and "=" percent-encoded.
    const QByteArray body = Server.requests(u"/"_s).last().body;
    EXPECT_TRUE(body.startsWith("DATA="));
    // After "DATA=" no raw "+", "/" or "=" may appear, so base64's symbols and padding must be
    // escaped.
    EXPECT_FALSE(body.mid(5).contains('+') || body.mid(5).contains('/') || body.mid(5).contains('='));
    EXPECT_EQ(Server.requests(u"/"_s).last().header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SdkTest, GetRequestsAppendTheBase64)
{
    Server.setHandler(u"/getdata.html"_s, [](const test::THttpRequest& r) {
        // The handler uppercases the decoded query and sends it back in base64. The test therefore
        // shows that a GET carries the command as base64 after "?" and that the reply is decoded.
        return test::THttpResponse{200, {}, QByteArray::fromBase64(r.query.toLatin1()).toUpper().toBase64()};
    });
    EXPECT_EQ(Genel->_SDK_HttpMessage(Client, u"command=ping"_s, HTTP_GET, 5), u"COMMAND=PING"_s);
    // The last argument is in seconds: 5 becomes 5000 ms.
    EXPECT_EQ(Client.ReadTimeout(), 5000);
}

TEST_F(SdkTest, NothingRaisesWhenTheServerFailsOrIsDown)
{
    // A status of 500 gives the empty string even though the body is base64.
    Server.setResponse(u"/"_s, 500, "MQ==");
    EXPECT_EQ(Genel->SDK_Login(Client), u""_s);
    // A body that is not base64 also gives the empty string.
    Server.setResponse(u"/"_s, 200, "1|not base64!");
    EXPECT_EQ(Genel->_SDK_HttpMessage(Client, u"x"_s, HTTP_POST, 5), u""_s);
    // With the server stopped, the failed connections end as empty results and nothing is raised.
    Server.stop();
    EXPECT_EQ(Genel->SDK_Login(Client), u""_s);
    EXPECT_EQ(Genel->SDK_FaturaKaydet(Client, u"T"_s, u"<x/>"_s, u"01"_s, u"2026"_s), u""_s);
    EXPECT_EQ(Genel->SDK_Logout(Client, u"T"_s), u""_s);
}

}  // namespace
}  // namespace vt
