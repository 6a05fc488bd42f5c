// The maker's web API client against a loopback HTTPS peer that plays the maker's service. The
// peer deciphers and enciphers with its own OpenSSL code (tests/support/webapipeer.h), so the wire
// form is checked from outside.
#include "vtlib/core/net/utils_web.h"

#include "platform/rtl/exception.h"
#include "tests/support/httpserver.h"
#include "tests/support/tempdir.h"
#include "tests/support/webapipeer.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/base/vtexception.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

namespace vt {
namespace {

using json::TJson;
using namespace Qt::StringLiterals;

// This key is put in the environment as the client's first key, and the peer deciphers and
// enciphers with it, so both sides must agree on it byte for byte as UTF-8.
const QString WebKey = u"web-api-test-key-çğış"_s;
const QString ApiPath = u"/api/TamrixApi/v1"_s;
const QString UserInfoPath = u"/module/api/authapi/userinfo"_s;
// The identity provider returns this hash, and the tests expect it both as HASH and as the
// QVA_HASH member of PARAMS.
const QString ExeHash = u"0123456789abcdef0123456789abcdef"_s;

using test::PeerDecipher;
using test::PeerEncipher;

// --- the peer ---------------------------------------------------------------------------------

// Answers one deciphered command (the request object); the default echoes the request id.
using TAnswer = std::function<test::THttpResponse(const TJson& ARequest)>;

test::THttpResponse Enciphered(const TJson& AReply, const QString& AKey = WebKey)
{
    // The body is the peer's cipher of the reply's JSON text, sent with status 200, which is what
    // a good exchange looks like on the wire.
    return {200, {}, PeerEncipher(AReply.ToString(), AKey).toUtf8()};
}

TJson Obj(const char* AJson)
{
    return TJson::Parse(QByteArray(AJson));
}

// An address on 127.0.0.1 where nothing listens: a server's port once the server is gone.
QString RefusingUrl(const QString& APath)
{
    quint16 port = 0;
    {
        // The inner braces destroy the server before the URL is built, so its port is known but
        // closed by the time a client uses it.
        test::TLoopbackHttpServer gone;
        port = gone.port();
    }
    return u"https://127.0.0.1:%1%2"_s.arg(port).arg(APath);
}

// A good reply to ARequest: "success" true, its request id, AData, a time stamp.
TJson GoodReply(const TJson& ARequest, const TJson& AData = Obj(R"([{"PROG_KODU":"QVA"}])"))
{
    // The time stamp is fixed, so a whole reply can be compared with EXPECT_EQ.
    TJson reply = TJson::Object();
    reply.SetMember("success", true);
    reply.SetMember("request_id", ARequest.GetString("REQUEST_ID"));
    reply.SetMember("data", AData);
    reply.SetMember("timestamp", "2026-02-07T10:00:00");
    return reply;
}

// Logs into the scratch folder: raising an EVtException writes a line.
class WebLoggedTest : public test::TempDirTest {
protected:
    // The previous log file is saved so TearDown can put it back. TearDown flushes first, so
    // pending lines reach the scratch log and not the restored one.
    void SetUp() override
    {
        TempDirTest::SetUp();
        FOldLogFile = TVtLogger::Instance()->DefaultLogFile();
        TVtLogger::Instance()->SetDefaultLogFile(Path("test.log"));
    }
    void TearDown() override
    {
        TVtLogger::Instance()->Flush();
        TVtLogger::Instance()->SetDefaultLogFile(FOldLogFile);
    }
    QString LogText()
    {
        // Flushing first writes lines still held in the logger's buffer, otherwise the file could
        // lack the newest lines.
        EXPECT_TRUE(TVtLogger::Instance()->Flush());
        return QString::fromUtf8(ReadFile(Path("test.log")));
    }

    QString FOldLogFile;
};

class WebApiTest : public WebLoggedTest {
protected:
    void SetUp() override
    {
        WebLoggedTest::SetUp();

        // The key variable is set, and the key store and setting reader are emptied, before
        // BuildBuiltInKeys runs, so the keys are built with this environment in place.
        qputenv("TAMRIX_KEY_1", WebKey.toUtf8());
        SetKeyStore({});
        SetKeySettingReader({});
        BuildBuiltInKeys();

        ASSERT_TRUE(Peer.isListening()) << Peer.errorString().toStdString();
        // The service and CRM addresses both point at the peer. The settings give the peer's CA
        // file and two 5000 limits, which the stall rows later lower.
        qputenv("TAMRIX_SERVICE_URL", Peer.baseUrl().toUtf8());
        qputenv("TAMRIX_CRM_URL", Peer.baseUrl().toUtf8());
        SetWebHttpSettings({Peer.caFile(), 5000, 5000});
        // FLock guards FMessages, FRequests and FAnswer, which both the peer's handler and the
        // test body use.
        SetWebApiMessageProc([this](const QString& AMessage) {
            std::lock_guard lock(FLock);
            FMessages << AMessage;
        });
        SetAnswer([](const TJson& ARequest) { return Enciphered(GoodReply(ARequest)); });
        // The handler deciphers "reqdata" with WebKey and records the plain command. It copies
        // FAnswer under the lock and calls it after the lock is released, so the answer runs
        // without holding FLock.
        Peer.setHandler(ApiPath, [this](const test::THttpRequest& AHttp) {
            const TJson body = TJson::Parse(AHttp.body);
            const TJson request = TJson::Parse(PeerDecipher(body.GetString("reqdata"), WebKey));
            TAnswer answer;
            {
                std::lock_guard lock(FLock);
                FRequests << request;
                answer = FAnswer;
            }
            return answer(request);
        });
    }

    void TearDown() override
    {
        // The peer is stopped first, then each hook and variable that SetUp installed is cleared,
        // so tests that follow, such as the address settings test, see no trace of the peer.
        Peer.stop();
        SetWebApiIdentityProvider({});
        SetWebApiMessageProc({});
        SetWebHttpSettings({});
        qunsetenv("TAMRIX_SERVICE_URL");
        qunsetenv("TAMRIX_CRM_URL");
        qunsetenv("TAMRIX_KEY_1");
        WebLoggedTest::TearDown();
    }

    void SetAnswer(TAnswer AAnswer)
    {
        std::lock_guard lock(FLock);
        FAnswer = std::move(AAnswer);
    }
    QList<TJson> Requests()
    {
        std::lock_guard lock(FLock);
        // A copy is returned, so the caller reads it without the lock while the peer may still be
        // adding to the list.
        return FRequests;
    }
    // The one command the peer received.
    TJson OnlyRequest()
    {
        const QList<TJson> all = Requests();
        // EXPECT rather than ASSERT keeps the test going, and value(0) yields an empty TJson when
        // nothing arrived.
        EXPECT_EQ(all.size(), 1);
        return all.value(0);
    }
    QStringList Messages()
    {
        std::lock_guard lock(FLock);
        return FMessages;
    }
    static void SetOwnEntry()
    {
        // With this provider set, a command gains PROGRAM_KODU, SURUM_NO, HASH and a PARAMS object
        // that maps "QVA" to its version and "QVA_HASH" to ExeHash.
        SetWebApiIdentityProvider([] { return TWebApiIdentity{true, "QVA", "s26.02.07", ExeHash}; });
    }
    test::TLoopbackHttpsServer Peer;
    std::mutex FLock;
    TAnswer FAnswer;
    QList<TJson> FRequests;
    QStringList FMessages;
};

// --- TamrixApiV1 --------------------------------------------------------------------------

TEST_F(WebApiTest, GoodReplyOfACompletedRequest)
{
    SetOwnEntry();
    TJson reply;
    // The reply is captured by reference, so the call's result can be compared with exactly what
    // the peer sent.
    SetAnswer([&](const TJson& ARequest) {
        reply = GoodReply(ARequest);
        return Enciphered(reply);
    });
    const TJson result = TUtils::TamrixApiAppVersiyonlar();

    EXPECT_EQ(result, reply);
    EXPECT_EQ(TUtils::LastErrorNo(), 0);
    EXPECT_EQ(TUtils::LastError(), "");

    // At the HTTP level there is one POST of JSON whose only key is "reqdata", written without
    // blanks.
    const QList<test::THttpRequest> http = Peer.requests(ApiPath);
    ASSERT_EQ(http.size(), 1);
    EXPECT_EQ(http[0].method, "POST");
    EXPECT_EQ(http[0].header("Content-Type"), "application/json");
    EXPECT_EQ(http[0].header("Content-Encoding"), "UTF-8");
    const TJson body = TJson::Parse(http[0].body);
    EXPECT_EQ(body.Keys(), QStringList{"reqdata"});
    EXPECT_FALSE(http[0].body.contains(' ')) << "written without blanks";

    const TJson request = OnlyRequest();
    // The key order is checked as well: the command, then the id and time stamp, then the program
    // members, with PARAMS last.
    EXPECT_EQ(request.Keys(), (QStringList{"KOMUT", "REQUEST_ID", "timestamp", "PROGRAM_KODU",
                                           "SURUM_NO", "HASH", "PARAMS"}));
    EXPECT_EQ(request.GetString("KOMUT"), "VERSIYON_LISTESI");
    // The request id is a GUID in braces with upper-case hex digits.
    EXPECT_TRUE(QRegularExpression(u"^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"_s)
                    .match(request.GetString("REQUEST_ID"))
                    .hasMatch())
        << request.GetString("REQUEST_ID").toStdString();
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"_s)
                    .match(request.GetString("timestamp"))
                    .hasMatch());
    EXPECT_EQ(request.GetString("PROGRAM_KODU"), "QVA");
    EXPECT_EQ(request.GetString("SURUM_NO"), "s26.02.07");
    EXPECT_EQ(request.GetString("HASH"), ExeHash);
    EXPECT_EQ(request.Member("PARAMS"), Obj(R"({"QVA":"s26.02.07","QVA_HASH":"0123456789abcdef0123456789abcdef"})"));
}

TEST_F(WebApiTest, WithoutOwnEntryOnlyTheCallsMembersAreAdded)
{
    TUtils::TamrixApiAppVersiyonlar();
    // Without an identity provider, only the id and time stamp are added to the command.
    EXPECT_EQ(OnlyRequest().Keys(), (QStringList{"KOMUT", "REQUEST_ID", "timestamp"}));
    EXPECT_EQ(TUtils::LastErrorNo(), 0);
}

TEST_F(WebApiTest, ExtraValuesBecomeParamsAndProgramValuesFollowThem)
{
    // The call's own members come first and are followed by the id and time stamp. The extra
    // values, here "CACHE_TEMIZLE" and true, become the PARAMS array.
    TUtils::TamrixApiKontor("1234567890", "QVB", "s1.2.3", true);
    TJson request = OnlyRequest();
    EXPECT_EQ(request.Keys(), (QStringList{"KOMUT", "VERGI_NO", "PROGRAM_KODU", "SURUM_NO",
                                           "REQUEST_ID", "timestamp", "PARAMS"}));
    EXPECT_EQ(request.GetString("KOMUT"), "KONTOR_KONTROL");
    EXPECT_EQ(request.GetString("VERGI_NO"), "1234567890");
    EXPECT_EQ(request.Member("PARAMS"), Obj(R"(["CACHE_TEMIZLE",true])"));

    // With the own entry: the caller's code and version stay, the hash is the program's, and
    // the version and hash follow the extra values in "PARAMS".
    SetOwnEntry();
    // The caller's PROGRAM_KODU and SURUM_NO are sent as given, but its HASH "caller" is replaced
    // by ExeHash. The program's version object is appended after the extra values in PARAMS.
    TJson own = Obj(R"({"KOMUT":"KONTOR_KONTROL","PROGRAM_KODU":"QVB","SURUM_NO":"s1.2.3","HASH":"caller"})");
    TUtils::TamrixApiV1(own, {"CACHE_TEMIZLE", false});
    // Index 1 is the second command the peer received, the one sent just above.
    request = Requests().value(1);
    EXPECT_EQ(request.GetString("PROGRAM_KODU"), "QVB");
    EXPECT_EQ(request.GetString("SURUM_NO"), "s1.2.3");
    EXPECT_EQ(request.GetString("HASH"), ExeHash);
    EXPECT_EQ(request.Member("PARAMS"),
              Obj(R"(["CACHE_TEMIZLE",false,{"QVA":"s26.02.07","QVA_HASH":"0123456789abcdef0123456789abcdef"}])"));
}

TEST_F(WebApiTest, RequestWithoutCommandIsRefusedUnsent)
{
    // The three cases are an empty object, an empty KOMUT and a nil value. Before each, MakeError
    // sets the slot to 5. Each refusal returns nil, clears the slot to 0 and "", and posts "Komut
    // Bulunamadı." once, while the peer receives nothing.
    for (const TJson& request : {TJson::Object(), Obj(R"({"KOMUT":""})"), TJson()}) {
        TUtils::MakeError("earlier", 5, false);
        const TJson result = TUtils::TamrixApiV1(request);
        EXPECT_TRUE(result.IsNil());
        EXPECT_EQ(TUtils::LastErrorNo(), 0);
        EXPECT_EQ(TUtils::LastError(), "");
    }
    EXPECT_EQ(Messages(), QStringList(3, u"Komut Bulunamadı."_s));
    EXPECT_EQ(Peer.requests().size(), 0);
}

// Every failure of the table: a reply with "success" false, the slot set, nothing raised.
TEST_F(WebApiTest, EveryFailureLeavesAFailedReplyAndTheLastError)
{
    // The refusing address is made once, before the rows. The page starts with blanks and a CRLF,
    // and the error keeps its first 100 characters after trimming.
    const QString closedUrl = RefusingUrl(QString());
    const QString page = u"  \r\n<!DOCTYPE html><html>"_s + QString(200, u'x');
    const QString pageHead = page.trimmed().left(100);

    // errorNo is the expected LastErrorNo. keptData is the "data" member the failed reply must
    // still carry, and it is compared only when it is not null.
    struct Row {
        const char* name;
        std::function<void()> arrange;
        int errorNo;
        QString errorText;      // the middle of "Başarısız istek ! :<text> - (<class>)"; "" any
        QString className;
        QString errorMessage;   // the reply's "error_message"
        const char* keptData;   // the server's "data" kept in the reply, or nullptr
    };
    const QString failed = u"Başarısız istek ! ("_s;
    // The rows give these numbers: -100 for a reply that cannot be read, -101 for a request id
    // that does not match, -102 when the server reports failure, the HTTP status for a plain page,
    // -202 for socket failures and -203 for the certificate. When only MESAJ_TR is given, the
    // reply's error_message stays empty while LastError takes MESAJ_TR.
    const Row rows[] = {
        {"undecipherable reply",
         [&] { SetAnswer([](const TJson&) { return test::THttpResponse{200, {}, "not a cipher"}; }); },
         -100, u"Çözümleme Hatası"_s, "EVtException", failed + "200\r\nnot a cipher", nullptr},
        {"reply not an object",
         [&] { SetAnswer([](const TJson&) { return Enciphered(TJson(42)); }); },
         -100, u"Çözümleme Hatası"_s, "EVtException", failed + "200\r\n" + PeerEncipher("42", WebKey), nullptr},
        {"foreign request id",
         [&] {
             SetAnswer([](const TJson& ARequest) {
                 TJson reply = GoodReply(ARequest, Obj(R"({"n":1})"));
                 reply.SetMember("request_id", "{00000000-0000-0000-0000-000000000000}");
                 return Enciphered(reply);
             });
         },
         -101, u"Yetkisiz istek !"_s, "EVtException", u"Yetkisiz istek !"_s, R"({"n":1})"},
        {"server failure",
         [&] {
             SetAnswer([](const TJson&) {
                 return Enciphered(Obj(R"({"success":false,"error_message":"Kontör yetersiz","data":{"MESAJ_TR":"öteki"}})"));
             });
         },
         -102, u"Kontör yetersiz"_s, "EVtException", u"Kontör yetersiz"_s, R"({"MESAJ_TR":"öteki"})"},
        {"server failure with MESAJ_TR only",
         [&] {
             SetAnswer([](const TJson&) {
                 return Enciphered(Obj(R"({"success":false,"data":{"MESAJ_TR":"Kontör bitti"}})"));
             });
         },
         -102, u"Kontör bitti"_s, "EVtException", "", R"({"MESAJ_TR":"Kontör bitti"})"},
        {"html page with status 200",
         [&] { SetAnswer([&](const TJson&) { return test::THttpResponse{200, {}, page.toUtf8()}; }); },
         200, u"Başarısız istek ! - "_s + pageHead, "EVtException", failed + "200\r\n" + pageHead, nullptr},
        {"status 500",
         [&] { SetAnswer([](const TJson&) { return test::THttpResponse{500, {}, "\n Sunucu hatası"}; }); },
         500, u"Başarısız istek ! - Sunucu hatası"_s, "EVtException", failed + u"500\r\nSunucu hatası"_s, nullptr},
        {"refused connection",
         [&] { qputenv("TAMRIX_SERVICE_URL", closedUrl.toUtf8()); },
         -202, "", "EIdSocketError", failed + "0\r\n", nullptr},
        {"stalled peer",
         [&] {
             // The peer never answers, and the second limit drops to 300 so this row fails quickly
             // instead of waiting 5000.
             Peer.setStall(ApiPath);
             SetWebHttpSettings({Peer.caFile(), 5000, 300});
         },
         -202, "", "EIdSocketError", failed + "0\r\n", nullptr},
        {"untrusted certificate",
         [&] { SetWebHttpSettings({}); },
         -203, "", "EIdOSSLUnderlyingCryptoError", failed + "0\r\n", nullptr},
    };
    // No row may throw. Each must return an object with "success" false. LastError always starts
    // with "Başarısız istek ! :" and ends with " - (<class>)", and the middle is checked only
    // where the row gives a text.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        SetOwnEntry();
        TJson result;
        EXPECT_NO_THROW(result = TUtils::TamrixApiAppVersiyonlar());
        EXPECT_TRUE(result.IsObject());
        EXPECT_FALSE(result.GetBool("success", true));
        EXPECT_EQ(result.GetString("error_message"), row.errorMessage);
        if (row.keptData) {
            EXPECT_EQ(result.Member("data"), Obj(row.keptData));
        }
        EXPECT_EQ(TUtils::LastErrorNo(), row.errorNo);
        const QString lastError = TUtils::LastError();
        EXPECT_TRUE(lastError.startsWith(u"Başarısız istek ! :"_s)) << lastError.toStdString();
        EXPECT_TRUE(lastError.endsWith(u" - (%1)"_s.arg(row.className))) << lastError.toStdString();
        if (!row.errorText.isEmpty()) {
            EXPECT_EQ(lastError, u"Başarısız istek ! :%1 - (%2)"_s.arg(row.errorText, row.className));
        }

        // Back to a good peer for the next row.
        Peer.clearBehaviours(ApiPath);
        qputenv("TAMRIX_SERVICE_URL", Peer.baseUrl().toUtf8());
        SetWebHttpSettings({Peer.caFile(), 5000, 5000});
        SetAnswer([](const TJson& ARequest) { return Enciphered(GoodReply(ARequest)); });
    }
    // A failure does not stick: the next good call clears the slot.
    EXPECT_TRUE(TUtils::TamrixApiAppVersiyonlar().GetBool("success"));
    EXPECT_EQ(TUtils::LastErrorNo(), 0);
}

TEST_F(WebApiTest, DebugLogShowsThePlainExchangeButNeverTheKeyOrCipher)
{
    const TLogEventTypes oldTypes = TVtLogger::Instance()->AllowedTypes();
    // All log types are allowed for the three calls and restored before the log is read. The calls
    // are a good command, a user-info request carrying a password and a 500 failure.
    TVtLogger::Instance()->SetAllowedTypes(TLogEventTypes::All());
    SetOwnEntry();
    TUtils::TamrixApiAppVersiyonlar();
    TUtils::TamrixApiUserInfo("ali", "gizli-parola");
    SetAnswer([](const TJson&) { return test::THttpResponse{500, {}, "down"}; });
    TUtils::TamrixApiAppVersiyonlar();
    TVtLogger::Instance()->SetAllowedTypes(oldTypes);

    const QString log = LogText();
    EXPECT_TRUE(log.contains("Request:  ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Response:  "));
    EXPECT_TRUE(log.contains("VERSIYON_LISTESI"));
    EXPECT_TRUE(log.contains("(500)")) << "the failure is logged with its number";
    EXPECT_FALSE(log.contains(WebKey));
    // The first command's cipher is taken from the wire, and its first 24 characters are enough to
    // show that no part of it was logged. md5password is the query name that carries the hashed
    // password.
    const QString cipher = TJson::Parse(Peer.requests(ApiPath).value(0).body).GetString("reqdata");
    ASSERT_FALSE(cipher.isEmpty());
    EXPECT_FALSE(log.contains(cipher.left(24)));
    EXPECT_FALSE(log.contains("md5password", Qt::CaseInsensitive));
}

// --- TamrixApiBase ------------------------------------------------------------------------

TEST_F(WebApiTest, BaseFormWithAndWithoutPassword)
{
    const QString path = u"/svc"_s;
    const QString password = u"servis-şifresi"_s;
    TJson sent;
    std::mutex sentLock;
    // Echoes the request's id and the whole request, enciphered when the body came wrapped.
    Peer.setHandler(path, [&](const test::THttpRequest& AHttp) {
        TJson body = TJson::Parse(AHttp.body);
        const bool wrapped = body.Contains("reqdata");
        if (wrapped)
            body = TJson::Parse(PeerDecipher(body.GetString("reqdata"), password));
        {
            std::lock_guard lock(sentLock);
            sent = body;
        }
        TJson reply = Obj(R"({"success":true,"timestamp":"t","data":"d"})");
        reply.SetMember("request_id", body.GetString("REQUEST_ID"));
        return wrapped ? Enciphered(reply, password) : test::THttpResponse{200, {}, reply.ToUtf8()};
    });
    // Even with the identity provider set, the sent keys below hold no program members.
    SetOwnEntry();  // the base form sends nothing of the program

    // A password gives the wrapped form and an empty string gives the plain one. In both forms
    // only REQUEST_ID and PARAMS are added, with no time stamp, unlike TamrixApiV1.
    for (const QString& pass : {password, QString()}) {
        SCOPED_TRACE(pass.isEmpty() ? "plain" : "enciphered");
        const TJson result = TUtils::TamrixApiBase(Peer.url(path), Obj(R"({"KOMUT":"X","A":1})"), pass,
                                                   {"p", 2});
        EXPECT_EQ(result, Obj(R"({"success":true,"timestamp":"t","data":"d"})"));
        EXPECT_EQ(TUtils::LastErrorNo(), 0);
        std::lock_guard lock(sentLock);
        EXPECT_EQ(sent.Keys(), (QStringList{"KOMUT", "A", "REQUEST_ID", "PARAMS"}));
        EXPECT_EQ(sent.Member("PARAMS"), Obj(R"(["p",2])"));
    }

    // A foreign id: the id and time stamp go, the error is bare.
    Peer.setResponse(path, 200, R"({"success":true,"request_id":"{x}","timestamp":"t","data":"d"})");
    // For a foreign id, the reply keeps "data", turns "success" to false and loses request_id and
    // timestamp. Both error_message and LastError are the bare "Yetkisiz istek !", without the
    // "Başarısız istek" wrapping.
    TJson result = TUtils::TamrixApiBase(Peer.url(path), Obj(R"({"KOMUT":"X"})"), QString());
    EXPECT_EQ(result, Obj(R"({"success":false,"data":"d","error_message":"Yetkisiz istek !"})"));
    EXPECT_EQ(TUtils::LastErrorNo(), -101);
    EXPECT_EQ(TUtils::LastError(), u"Yetkisiz istek !"_s);

    // A failed transfer leaves no reply and the bare message.
    SetWebHttpSettings({});
    result = TUtils::TamrixApiBase(Peer.url(path), Obj(R"({"KOMUT":"X"})"), QString());
    EXPECT_TRUE(result.IsNil());
    EXPECT_EQ(TUtils::LastErrorNo(), -203);
    EXPECT_FALSE(TUtils::LastError().isEmpty());
    EXPECT_FALSE(TUtils::LastError().contains("Başarısız istek"));
}

// --- StrGetHttp ---------------------------------------------------------------------------

TEST_F(WebApiTest, StrGetHttpGivesTheBodyOrNothing)
{
    // Each path covers one case: a file, a redirect to that file, a 404, a peer that never
    // answers, and a closed port.
    Peer.setFile(u"/list.txt"_s, u"QVA=26.02.07\r\nGüncel"_s.toUtf8());
    Peer.setRedirect(u"/moved"_s, u"/list.txt"_s);
    Peer.setResponse(u"/missing"_s, 404, "no such list");
    Peer.setStall(u"/stall"_s);
    const QString closedUrl = RefusingUrl(u"/list.txt"_s);

    // Only a 200 body is returned, and a redirect is followed to it. A 404, a refused connection,
    // an ftp scheme, a stall and an untrusted certificate each give an empty string.
    EXPECT_EQ(TUtils::StrGetHttp(Peer.url(u"/list.txt"_s)), u"QVA=26.02.07\r\nGüncel"_s);
    EXPECT_EQ(TUtils::StrGetHttp(Peer.url(u"/moved"_s)), u"QVA=26.02.07\r\nGüncel"_s);
    EXPECT_EQ(TUtils::StrGetHttp(Peer.url(u"/missing"_s)), "");
    EXPECT_EQ(TUtils::StrGetHttp(closedUrl), "");
    EXPECT_EQ(TUtils::StrGetHttp(u"ftp://127.0.0.1/x"_s), "");
    SetWebHttpSettings({Peer.caFile(), 300, 300});  // stands in for the 5 s bound
    EXPECT_EQ(TUtils::StrGetHttp(Peer.url(u"/stall"_s)), "");
    SetWebHttpSettings({});
    EXPECT_EQ(TUtils::StrGetHttp(Peer.url(u"/list.txt"_s)), "") << "an untrusted peer gives nothing";
}

// --- TamrixApiUserInfo --------------------------------------------------------------------

TEST_F(WebApiTest, UserInfoAsksWithTheHashedPassword)
{
    Peer.setResponse(UserInfoPath, 200, R"({"name":"Ali Veli","id":7})");
    // Both the name and the password are trimmed of outer blanks, and the name is URL-encoded, so
    // "&" becomes "%26".
    const TJson info = TUtils::TamrixApiUserInfo("  ali&veli ", " gizli şifre ");
    EXPECT_EQ(info, Obj(R"({"name":"Ali Veli","id":7})"));

    const QList<test::THttpRequest> asked = Peer.requests(UserInfoPath);
    ASSERT_EQ(asked.size(), 1);
    // MD5 of the password's Windows-1254 bytes, in upper-case hex; "ş" is 0xFE there.
    const QByteArray md5 =
        QCryptographicHash::hash("gizli \xFEifre", QCryptographicHash::Md5).toHex().toUpper();
    EXPECT_EQ(asked[0].query, u"username=ali%26veli&md5password="_s + QString::fromLatin1(md5));

    struct Row {
        const char* name;
        int status;
        QByteArray body;
    };
    // A refusing status, an empty body and a body that is not JSON each give a nil result.
    const Row failing[] = {
        {"refused by the service", 401, R"({"error":"denied"})"},
        {"empty reply", 200, ""},
        {"not JSON", 200, "<html>"},
    };
    for (const Row& row : failing) {
        SCOPED_TRACE(row.name);
        Peer.setResponse(UserInfoPath, row.status, row.body);
        EXPECT_TRUE(TUtils::TamrixApiUserInfo("ali", "x").IsNil());
    }
    SetWebHttpSettings({});
    EXPECT_TRUE(TUtils::TamrixApiUserInfo("ali", "x").IsNil()) << "a failed transfer";
}

// --- the small helpers and the settings ---------------------------------------------------

using WebApiHelpers = WebLoggedTest;

TEST_F(WebApiHelpers, MakeErrorSetsTheSlotAndRaisesOnlyWhenAsked)
{
    // MakeError always sets the slot. With the raise flag it also throws an EVtException that
    // carries the same message and code.
    EXPECT_NO_THROW(TUtils::MakeError("bir", 12, false));
    EXPECT_EQ(TUtils::LastError(), "bir");
    EXPECT_EQ(TUtils::LastErrorNo(), 12);
    try {
        TUtils::MakeError(u"iki hata"_s, -7, true);
        ADD_FAILURE() << "no exception";
    } catch (const EVtException& e) {
        EXPECT_EQ(e.Message(), u"iki hata"_s);
        EXPECT_EQ(e.ErrorCode, -7);
    }
    EXPECT_EQ(TUtils::LastError(), u"iki hata"_s);
    EXPECT_EQ(TUtils::LastErrorNo(), -7);
    // This call resets the slot so later tests start with no error.
    TUtils::MakeError("", 0, false);
}

TEST_F(WebApiHelpers, MakeStrAndXLog)
{
    // MakeStr repeats the character Count times, and zero or a negative count gives an empty
    // string.
    EXPECT_EQ(TUtils::MakeStr(u'ş', 3), u"şşş"_s);
    EXPECT_EQ(TUtils::MakeStr('-', 1), "-");
    EXPECT_EQ(TUtils::MakeStr('-', 0), "");
    EXPECT_EQ(TUtils::MakeStr('-', -2), "");
    EXPECT_EQ(TUtils::xLog(), TVtLogger::Instance());
}

using WebApiSettings = WebLoggedTest;

TEST_F(WebApiSettings, AddressesFromEnvironmentThenSettingsThenBuiltIn)
{
    qunsetenv("TAMRIX_SERVICE_URL");
    qunsetenv("TAMRIX_CRM_URL");
    ReleaseCaches();
    GlobalCache()->SetConfigFile(Path("settings.json"));
    EXPECT_EQ(WebApiServiceUrl(), "https://musteri.tamrix.example");
    EXPECT_EQ(WebApiCrmUrl(), "https://crm.tamrix.example");

    GlobalCache()->AddOrSet("ServiceUrl", " https://service.test/ ");
    GlobalCache()->AddOrSet("CrmUrl", "https://crm.test");
    EXPECT_EQ(WebApiServiceUrl(), "https://service.test");
    EXPECT_EQ(WebApiCrmUrl(), "https://crm.test");

    qputenv("TAMRIX_SERVICE_URL", "https://env.test/base/");
    qputenv("TAMRIX_CRM_URL", "https://crm-env.test");
    EXPECT_EQ(WebApiServiceUrl(), "https://env.test/base");
    EXPECT_EQ(WebApiCrmUrl(), "https://crm-env.test");
    qunsetenv("TAMRIX_SERVICE_URL");
    qunsetenv("TAMRIX_CRM_URL");
    ReleaseCaches();
}

}  // namespace
}  // namespace vt
