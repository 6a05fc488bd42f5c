// The product lists and the two catalogue loaders: the control-panel computer's setup catalogue
// from a loopback HTTP server, and the maker's web catalogue from a loopback HTTPS peer that
// deciphers and enciphers the web API's messages itself.
#include "vtlib/core/product/appinfolist.h"

#include "platform/crypto/digest.h"
#include "platform/threads/synchronize.h"
#include "tests/support/httpserver.h"
#include "tests/support/webapipeer.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/tests/productfixture.h"
#include "vtlib/core/product/utils_install.h"
#include "vtlib/core/net/utils_web.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace vt {
namespace {

using json::TJson;
using namespace Qt::StringLiterals;
using test::ProductTest;

// Collects each entry's code in list order, so lists compare as plain string lists.
QStringList CodesOf(const QList<TAppInfo*>& AEntries)
{
    QStringList codes;
    for (const TAppInfo* entry : AEntries)
        codes << entry->_Code();
    return codes;
}

// The catalogue holds 26 distinct codes, with QWB at index 24 and QYNMT last. The installer's 22
// rows are distinct catalogue codes, from QVA, QVB, QVC to QVL.
TEST(CatalogueCodes, CatalogueAndTheInstallersRows)
{
    const QStringList& codes = CatalogueCodes();
    ASSERT_EQ(codes.size(), 26);
    EXPECT_EQ(codes.first(), "QVA");
    EXPECT_EQ(codes.at(24), "QWB");
    EXPECT_EQ(codes.last(), "QYNMT");
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 26);

    const QStringList& rows = InstallerRowCodes();
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"QVA", "QVB", "QVC"}));
    EXPECT_EQ(rows.last(), "QVL");
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), 22);
    for (const QString& code : rows)
        EXPECT_TRUE(codes.contains(code)) << code.toStdString();
}

// Own lists hold pointers to the entries in the global list. Adding to an own list creates a
// missing entry in the global list too, and destroying an own list leaves every entry alive.
TEST_F(ProductTest, OwnListsReferToTheProcessWideEntries)
{
    TAppInfoList* global = GlobalAppList();
    {
        std::shared_ptr<TAppInfoList> rows = TAppInfoList::Create();
        EXPECT_TRUE(rows->Add(InstallerRowCodes()));
        // Add keeps the order given, and the global list was empty before, so both lists show the
        // row order.
        EXPECT_EQ(CodesOf(rows->List()), InstallerRowCodes()) << "the window's row order";
        EXPECT_EQ(CodesOf(global->List()), InstallerRowCodes());

        // Found on the list: nothing is appended twice; new: in both lists.
        EXPECT_EQ(rows->AddOrGet("QVC9"), global->Find("QVC"));
        EXPECT_EQ(rows->AddOrGet("qvc"), global->Find("QVC"));
        // QWA is new: it joins this list as the 23rd row and the global list at index 22.
        TAppInfo* scale = rows->AddOrGet("QWA");
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(rows->Count(), 23);
        EXPECT_EQ(global->Items(22), scale);
        EXPECT_EQ(rows->AddOrGet("XYZ"), nullptr);
        EXPECT_EQ(rows->Count(), 23);

        // Installable versions always go to the process-wide entry.
        std::shared_ptr<TAppInfoList> other = TAppInfoList::Create();
        other->AddVersions("QVY", "26.04.01", "http://x/qvy");
        EXPECT_EQ(other->Count(), 0);
        EXPECT_EQ(global->Find("QVY")->vMax()->FURL, "http://x/qvy");

        // The named accessors follow the catalogue order.
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(other->App(i)->_Code(), CatalogueCodes().at(i));
        EXPECT_EQ(other->App(25), nullptr);
        EXPECT_EQ(other->_QWB(), global->Find("QWB"));
        EXPECT_EQ(other->_KP(), global->Find("QVB"));
        EXPECT_NE(dynamic_cast<TAppQVB*>(other->_KP()), nullptr);
        EXPECT_EQ(other->Count(), 25);
        EXPECT_EQ(global->Count(), 25);
    }
    // The lists are gone, the entries are not.
    ASSERT_NE(global->Find("QWA"), nullptr);
    EXPECT_EQ(global->Find("QWA")->ExeName(), "Terazi.exe");
}

// Making QVB the running program fills the global list with every catalogue product that can have
// an entry. AddAll then adds nothing, because QYNMT never gets one.
TEST_F(ProductTest, ControlPanelProgramBringsTheWholeCatalogue)
{
    TTamrixApp::SetDefaultApp("QVB", 9, false);
    EXPECT_EQ(CodesOf(GlobalAppList()->List()).size(), 25);
    EXPECT_TRUE(GlobalAppList()->AddAll());
    EXPECT_EQ(GlobalAppList()->Count(), 25) << "QYNMT has no entry";
}

// Find accepts a generation digit but not lower case. FindExe ignores case and folders (both slash
// kinds) and accepts the generation-9 name only. FindSetup accepts the setup name with or without
// the digit 9, extension or case.
TEST_F(ProductTest, FindByCodeExecutableAndSetupName)
{
    std::shared_ptr<TAppInfoList> list = TAppInfoList::Create();
    list->Add(CatalogueCodes());
    struct Row {
        const char* name;
        std::function<TAppInfo*()> find;
        const char* code;  // nullptr: nothing found
    };
    const Row rows[] = {
        {"code", [&] { return list->Find("QVA"); }, "QVA"},
        {"code with generation", [&] { return list->Find("QVA9"); }, "QVA"},
        {"code in small letters", [&] { return list->Find("qva"); }, nullptr},
        {"two letters", [&] { return list->Find("QV"); }, nullptr},
        {"executable name", [&] { return list->FindExe("muhasebe.exe"); }, "QVC"},
        {"generation 9 name in a Windows path",
         [&] { return list->FindExe("C:\\VELTROSA\\Tamrix9\\Muhasebe\\MUHASEBE9.EXE"); }, "QVC"},
        {"mixed-case executable",
         [&] { return list->FindExe("/opt/x/musteriiliskileri9.exe"); }, "QVX"},
        {"updater", [&] { return list->FindExe("surumci9.exe"); }, "QWB"},
        {"generation 8 name", [&] { return list->FindExe("muhasebe8.exe"); }, nullptr},
        {"unknown executable", [&] { return list->FindExe("hesap.exe"); }, nullptr},
        {"setup name", [&] { return list->FindSetup("qvcsetup.exe"); }, "QVC"},
        {"setup with generation", [&] { return list->FindSetup("qvc9setup.exe"); }, "QVC"},
        {"setup in capitals without extension", [&] { return list->FindSetup("QVC9SETUP"); }, "QVC"},
        {"setup package in a folder", [&] { return list->FindSetup("/a/b/qwbsetup.zip"); }, "QWB"},
        {"setup of generation 8", [&] { return list->FindSetup("qvc8setup.exe"); }, nullptr},
    };
    for (const Row& row : rows) {
        const TAppInfo* found = row.find();
        // Codes are compared as strings, so a wrong hit and a miss both show the code or an empty
        // string.
        EXPECT_EQ(found ? found->_Code() : QString(), row.code ? QString(row.code) : QString())
            << row.name;
    }
}

// --- the control-panel catalogue --------------------------------------------------------------

class ControlPanelCatalogueTest : public ProductTest {
protected:
    void SetUp() override
    {
        ProductTest::SetUp();
        ASSERT_TRUE(Server.isListening()) << Server.errorString().toStdString();
    }
    // The stalled-server row changes the HTTP bounds, so they are reset for later tests.
    void TearDown() override
    {
        Server.stop();
        SetWebHttpSettings({});
        ProductTest::TearDown();
    }
    test::TLoopbackHttpServer Server;
};

// LoadKPVersiyon fetches "/setupfiles.json" from the base URL with one GET. Each "<code>[9]setup"
// key gives that entry's vKpSetup, with URL base + "/" + key + ".exe". Unknown codes, names with a
// folder, and non-string values are skipped. Entries not yet present are not created, and the load
// still reports true.
TEST_F(ControlPanelCatalogueTest, OfferedVersionsGoToTheEntriesTheyName)
{
    std::shared_ptr<TAppInfoList> rows = TAppInfoList::Create();
    rows->Add({"QVA", "QVB", "QVC", "QVD"});
    Server.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04","qvd9setup":"26.05.03",)"
                                       R"("qvesetup":"26.02.02","yoksetup":"1.0.0",)"
                                       R"("../qvbsetup":"26.09.09","qvasetup":26})");
    const QString base = Server.baseUrl();

    EXPECT_TRUE(rows->LoadKPVersiyon(base));
    TAppInfoList* global = GlobalAppList();
    EXPECT_EQ(global->Find("QVC")->vKpSetup()->FVersiyonInt, 260404u);
    EXPECT_EQ(global->Find("QVC")->vKpSetup()->FURL, base + "/qvcsetup.exe");
    EXPECT_EQ(global->Find("QVD")->vKpSetup()->FURL, base + "/qvd9setup.exe");
    EXPECT_EQ(global->Find("QVB")->vKpSetup()->FVersiyonInt, 0u) << "a name with a folder is skipped";
    EXPECT_EQ(global->Find("QVA")->vKpSetup()->FVersiyonInt, 0u) << "26 is no version";
    EXPECT_EQ(global->Find("QVE"), nullptr) << "the catalogue creates no entry";
    EXPECT_EQ(global->Count(), 4);

    const QList<test::THttpRequest> asked = Server.requests();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].method, "GET");
    EXPECT_EQ(asked[0].path, "/setupfiles.json");
}

TEST_F(ControlPanelCatalogueTest, ReplyThatIsNoCatalogueChangesNothing)
{
    App("QVC");
    QString refusing;
    {
        test::TLoopbackHttpServer gone;
        refusing = gone.baseUrl();
    }
    struct Row {
        const char* name;
        std::function<void()> arrange;
        QString base;
    };
    const QString base = Server.baseUrl();
    const Row rows[] = {
        {"HTML error page", [&] { Server.setHtml("/setupfiles.json", "<html>{\"qvcsetup\":\"1.2.3\"}</html>"); }, base},
        {"not found", [&] { Server.setResponse("/setupfiles.json", 404, R"({"qvcsetup":"1.2.3"})"); }, base},
        {"empty body", [&] { Server.setFile("/setupfiles.json", ""); }, base},
        {"array", [&] { Server.setFile("/setupfiles.json", R"([{"qvcsetup":"1.2.3"}])"); }, base},
        {"broken JSON", [&] { Server.setFile("/setupfiles.json", R"({"qvcsetup":"1.2.3")"); }, base},
        {"refused connection", [] {}, refusing},
        {"stalled server",
         [&] {
             Server.setFile("/setupfiles.json", R"({"qvcsetup":"1.2.3"})");
             Server.setStall("/setupfiles.json");
             SetWebHttpSettings({QString(), 300, 300});  // stands in for the 5 s bounds
         },
         base},
    };
    // Rows run in order on one server, each arrange replacing the previous reply. The stall row is
    // last because it also shortens the bounds.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        EXPECT_FALSE(GlobalAppList()->LoadKPVersiyon(row.base));
        // After every rejected reply the entry's setup record is still empty.
        EXPECT_EQ(App("QVC")->vKpSetup()->FVersiyonInt, 0u);
        EXPECT_EQ(App("QVC")->vKpSetup()->FURL, "");
    }
}

// --- the web catalogue ------------------------------------------------------------------------

const QString WebKey = u"katalog-anahtarı"_s;
// The path the peer handles. Tests count requests on it to show whether a load reached the
// service.
const QString ApiPath = u"/api/TamrixApi/v1"_s;

// Answers one deciphered command.
using TAnswer = std::function<test::THttpResponse(const TJson& ARequest)>;

// Status 200 with the reply's JSON text enciphered under the same key the client was given, so the
// client can decipher it.
test::THttpResponse Enciphered(const TJson& AReply)
{
    return {200, {}, test::PeerEncipher(AReply.ToString(), WebKey).toUtf8()};
}

// A good reply to ARequest with the catalogue's items.
test::THttpResponse Catalogue(const TJson& ARequest, const char* AItems)
{
    // Echoes the request's REQUEST_ID as request_id, alongside success and the items as data.
    TJson reply = TJson::Object();
    reply.SetMember("success", true);
    reply.SetMember("request_id", ARequest.GetString("REQUEST_ID"));
    reply.SetMember("data", TJson::Parse(QByteArray(AItems)));
    return Enciphered(reply);
}

class WebCatalogueTest : public ProductTest {
protected:
    void SetUp() override
    {
        ProductTest::SetUp();
        // The key is placed in the environment before the key store and setting reader are cleared
        // and the built-in keys rebuilt, so the client enciphers with WebKey.
        qputenv("TAMRIX_KEY_1", WebKey.toUtf8());
        SetKeyStore({});
        SetKeySettingReader({});
        BuildBuiltInKeys();
        ASSERT_TRUE(Peer.isListening()) << Peer.errorString().toStdString();
        // Held in an optional so TearDown can restore the variable before the base fixture ends.
        FService.emplace("TAMRIX_SERVICE_URL", Peer.baseUrl());
        // The peer's CA file lets the client trust its certificate. The last two fields are
        // request bounds, the third being the read bound.
        SetWebHttpSettings({Peer.caFile(), 5000, 5000});
        // The handler runs on the peer's thread. It deciphers the "reqdata" field, records the
        // command and copies the current answer under the lock, then answers outside it.
        Peer.setHandler(ApiPath, [this](const test::THttpRequest& AHttp) {
            const TJson request = TJson::Parse(
                test::PeerDecipher(TJson::Parse(AHttp.body).GetString("reqdata"), WebKey));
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
        Peer.stop();
        // A request the loader stopped waiting for ends now that the peer is gone.
        EXPECT_TRUE(WaitPumping([] { return TAppInfoList::WebLoadsRunning() == 0; }, 10000));
        // Resets the whole-load bound that one test sets.
        TAppInfoList::SetWebLoadTimeout(0);
        SetWebHttpSettings({});
        FService.reset();
        qunsetenv("TAMRIX_KEY_1");
        ProductTest::TearDown();
    }
    void SetAnswer(TAnswer AAnswer)
    {
        std::lock_guard lock(FLock);
        FAnswer = std::move(AAnswer);
    }
    // Returns a copy under the lock, since the peer thread may still append.
    QList<TJson> Requests()
    {
        std::lock_guard lock(FLock);
        return FRequests;
    }

    test::TLoopbackHttpsServer Peer;

private:
    std::optional<test::TEnvSetting> FService;
    std::mutex FLock;
    TAnswer FAnswer;
    QList<TJson> FRequests;
};

// One web load per process gathers every version the service lists for each known product. vWeb is
// the product's last listed item, and the list of installable versions keeps one record per
// version, with the first URL seen.
TEST_F(WebCatalogueTest, LoadsOnceAndCollectsEveryVersion)
{
    const QString exe = Install("Kurulum/kurulum.exe", "26.02.07");
    QString surum;
    // This overload also fills surum, which the request's SURUM_NO must match. No messages may
    // have been shown.
    TTamrixApp::SetDefaultApp("QVA", surum, 9, true);
    ASSERT_EQ(Messages, QStringList());
    std::shared_ptr<TAppInfoList> rows = TAppInfoList::Create();
    rows->Add({"QVA", "QVC"});
    SetAnswer([](const TJson& ARequest) {
        return Catalogue(ARequest, R"([
            {"PROG_KODU":"QVC","VERSIYON":"26.04.01","DOWNLOAD_URL":"http://d/qvc-1"},
            {"PROG_KODU":"QVC","VERSIYON":"26.05.01","DOWNLOAD_URL":"http://d/qvc-2"},
            {"PROG_KODU":"ZZZ","VERSIYON":"26.09.01","DOWNLOAD_URL":"http://d/zzz"},
            {"PROG_KODU":"QWA","VERSIYON":"26.02.01","DOWNLOAD_URL":"http://d/qwa"},
            {"PROG_KODU":"QVC","VERSIYON":"26.04.01","DOWNLOAD_URL":"http://d/qvc-3"}])");
    });

    // ZZZ is no catalogue code and is dropped. QWA is a catalogue code, so it gets a global entry
    // but not a row in this list.
    EXPECT_TRUE(rows->LoadWebLastVersiyon());
    TAppInfoList* global = GlobalAppList();
    EXPECT_TRUE(global->IsLoadLastVersions());
    TAppInfo* accounting = global->Find("QVC");
    EXPECT_EQ(VersiyonStr(*accounting->vWeb()) + u' ' + accounting->vWeb()->FURL, "s26.04.01 http://d/qvc-3")
        << "the last item of the product";
    QStringList versions;
    for (const TVersiyonRec& v : accounting->AllVersions())
        versions << VersiyonStr(v) + u' ' + v.FURL;
    EXPECT_EQ(versions, (QStringList{"s26.05.01 http://d/qvc-2", "s26.04.01 http://d/qvc-1"}));
    ASSERT_NE(global->Find("QWA"), nullptr) << "announced products join the process-wide list";
    EXPECT_EQ(global->Find("QWA")->vWeb()->FURL, "http://d/qwa");
    EXPECT_EQ(CodesOf(rows->List()), (QStringList{"QVA", "QVC"})) << "the rows stay as they were";
    EXPECT_EQ(global->Find("ZZZ"), nullptr);

    // The request told the service who asks.
    const QList<TJson> asked = Requests();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].GetString("KOMUT"), "VERSIYON_LISTESI");
    EXPECT_EQ(asked[0].GetString("PROGRAM_KODU"), "QVA");
    EXPECT_EQ(asked[0].GetString("SURUM_NO"), surum);
    // HASH is the MD5 of the running program's executable, the kurulum.exe installed above.
    EXPECT_EQ(asked[0].GetString("HASH"), TUtils::MD5File(exe));

    // Loaded once per process.
    EXPECT_TRUE(rows->LoadWebLastVersiyon());
    EXPECT_TRUE(global->LoadWebLastVersiyon());
    EXPECT_EQ(Peer.requestCount(ApiPath), 1);
}

// A reply with success false makes the load fail and leaves the list unmarked, so the next call
// asks the service again.
TEST_F(WebCatalogueTest, FailedLoadIsTriedAgain)
{
    App("QVC");
    SetAnswer([](const TJson&) {
        return Enciphered(TJson::Parse(QByteArray(R"({"success":false,"error_message":"bakımda"})")));
    });
    EXPECT_FALSE(GlobalAppList()->LoadWebLastVersiyon());
    EXPECT_FALSE(GlobalAppList()->IsLoadLastVersions());

    SetAnswer([](const TJson& ARequest) {
        return Catalogue(ARequest, R"([{"PROG_KODU":"QVC","VERSIYON":"26.05.01","DOWNLOAD_URL":"u"}])");
    });
    EXPECT_TRUE(GlobalAppList()->LoadWebLastVersiyon());
    EXPECT_EQ(App("QVC")->vWeb()->FVersiyonInt, 260501u);
    EXPECT_EQ(Peer.requestCount(ApiPath), 2);
}

// Two bounds can end a stalled request: the request's own read bound, or SetWebLoadTimeout on the
// whole wait. Either way the load fails and vWeb stays empty. TearDown waits for the abandoned
// request to finish.
TEST_F(WebCatalogueTest, StalledServiceEndsInTheFailurePath)
{
    App("QVC");
    Peer.setStall(ApiPath);
    // The request's own read bound ends it.
    SetWebHttpSettings({Peer.caFile(), 5000, 300});
    EXPECT_FALSE(GlobalAppList()->LoadWebLastVersiyon());

    // A bound on the whole wait ends it even while the request goes on.
    SetWebHttpSettings({Peer.caFile(), 5000, 60000});
    // The read bound is now long, so only this 300 bound on the wait can end the second attempt.
    TAppInfoList::SetWebLoadTimeout(300);
    EXPECT_FALSE(GlobalAppList()->LoadWebLastVersiyon());
    EXPECT_FALSE(GlobalAppList()->IsLoadLastVersions());
    EXPECT_EQ(App("QVC")->vWeb()->FVersiyonInt, 0u);
}

}  // namespace
}  // namespace vt
