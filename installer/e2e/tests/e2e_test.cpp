// The installer as its users meet it: the real program started in a fixture tree, its windows
// answered by the host's driver, its catalogue from a control-panel computer (kpserver or a
// loopback server) or from the maker's web service (a loopback HTTPS peer), and setup programs
// that note their arguments and install the product's executable with their version.
#include "e2efixture.h"

#include "platform/rtl/ansi.h"
#include "tests/support/httpserver.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/pewriter.h"
#include "tests/support/webapipeer.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <mutex>

namespace vt::test {
namespace {

const QString CatalogueFailed = QStringLiteral("Sunucu bağlantısı yapılamadı lütfen daha sonra tekrar deneyiniz.");
const QString DownloadDone = QStringLiteral("İndirme işlemi tamamlandı.");
const QString Damaged = QStringLiteral("Kur dosyası açılırken hata meydana geldi. Dosya bozulmuş olabilir.");
const QString NoSetup = QStringLiteral("Kurulum dosyası bulunamadı. Paket geçersiz olabilir.");
const QString CannotStart = QStringLiteral("Kurulum başlatılamadı.\r\n");
const QString SelfUpdate =
    QStringLiteral("Tamam butonuna bastıktan sonra Tamrix Installer programı kendisini güncelleyecek.");
const QString FirstDir = QStringLiteral("/DIR=C:\\VELTROSA\\Tamrix9");
const QString RootDir = QStringLiteral("/DIR=C:\\VELTROSA\\Tamrix9\\");

const QString ApiPath = QStringLiteral("/api/TamrixApi/v1");
const QString WebKey = QStringLiteral("uçtan-uca-anahtar");

QJsonObject Ok()
{
    return AnswerWindow(QStringLiteral("QMessageBox"), QStringLiteral("OK"));
}

QJsonObject Close()
{
    return WhenReady({{"close", true}});
}

// What a row shows after a run: the installed version and the box ("" when it is hidden).
struct TRowAfterRun {
    const char* Code;
    const char* Installed;
    const char* Box;
};

void ExpectRowsAfterRun(const QJsonArray& ARows, std::initializer_list<TRowAfterRun> ALooks)
{
    for (const TRowAfterRun& look : ALooks) {
        SCOPED_TRACE(look.Code);
        const QJsonObject row = TE2eRun::Row(ARows, QString::fromLatin1(look.Code));
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.value("installed").toString(), QString::fromUtf8(look.Installed));
        EXPECT_EQ(row.value("box").toString(), QString::fromUtf8(look.Box));
    }
}

// The expected look of a row, as the driver logs it.
struct TRowLook {
    const char* Code;
    const char* Installed;
    const char* Box;  // "" when the box is hidden
    bool Ticked;
    bool Locked;
};

void ExpectRows(const QJsonArray& ARows, std::initializer_list<TRowLook> ALooks)
{
    for (const TRowLook& look : ALooks) {
        SCOPED_TRACE(look.Code);
        const QJsonObject row = TE2eRun::Row(ARows, QString::fromLatin1(look.Code));
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.value("installed").toString(), QString::fromUtf8(look.Installed));
        EXPECT_EQ(row.value("box").toString(), QString::fromUtf8(look.Box));
        EXPECT_EQ(row.value("ticked").toBool(), look.Ticked);
        EXPECT_EQ(row.value("locked").toBool(), look.Locked);
    }
}

// The demo's control-panel stand-in, run as its own process on a free loopback port.
class TKpServerProcess {
public:
    explicit TKpServerProcess(const QString& AFolder)
    {
        FProcess.start(QStringLiteral(VT_KPSERVER), {"--root", AFolder, "--port", "0", "--quiet"});
        QByteArray out;
        while (!out.contains('\n') && FProcess.waitForReadyRead(30000))
            out += FProcess.readAllStandardOutput();
        const qsizetype colon = out.lastIndexOf(':');
        Port = colon > 0 ? quint16(out.mid(colon + 1).trimmed().toUInt()) : 0;
    }
    ~TKpServerProcess()
    {
        FProcess.kill();
        FProcess.waitForFinished(30000);
    }
    quint16 Port = 0;

private:
    QProcess FProcess;
};

// The maker's web service: answers "VERSIYON_LISTESI" with the catalogue's items, enciphered
// as the service does, and keeps the commands it was sent.
class TWebService {
public:
    explicit TWebService(const QJsonArray& AItems)
    {
        Peer.setHandler(ApiPath, [this, AItems](const THttpRequest& AHttp) {
            const QJsonObject request =
                QJsonDocument::fromJson(
                    PeerDecipher(QJsonDocument::fromJson(AHttp.body).object().value("reqdata").toString(), WebKey)
                        .toUtf8())
                    .object();
            {
                std::lock_guard lock(FLock);
                FCommands << request.value("KOMUT").toString();
            }
            const QJsonObject reply{{"success", true},
                                    {"request_id", request.value("REQUEST_ID")},
                                    {"data", AItems}};
            return THttpResponse{200, {}, PeerEncipher(QString::fromUtf8(QJsonDocument(reply).toJson()), WebKey).toUtf8()};
        });
    }
    QList<QPair<QString, QString>> Env() const
    {
        return {{"TAMRIX_SERVICE_URL", Peer.baseUrl()},
                {"TAMRIX_KEY_1", WebKey},
                {"TAMRIX_E2E_CA_FILE", Peer.caFile()}};
    }
    QStringList Commands()
    {
        std::lock_guard lock(FLock);
        return FCommands;
    }
    TLoopbackHttpsServer Peer;

private:
    std::mutex FLock;
    QStringList FCommands;
};

QJsonObject Item(const char* ACode, const char* AVersion, const QString& AURL)
{
    return {{"PROG_KODU", ACode}, {"VERSIYON", AVersion}, {"DOWNLOAD_URL", AURL}};
}

TEST_F(E2eTest, FirstStartAsClientFindsItsControlPanelAndInstallsInOrder)
{
    // The control-panel computer offers four setups; two of the products are here already.
    const QList<QPair<QString, QString>> offered{
        {"QVB", "26.03.01"}, {"QVC", "26.04.04"}, {"QVD", "26.05.02"}, {"QVJ", "26.03.08"}};
    for (const auto& [code, version] : offered) {
        const QString name = QStringLiteral("panel/") + code.toLower() + QStringLiteral("setup.exe");
        WriteFile(name, SetupScript(code, version));
        WriteFile(name + QStringLiteral(".version"), version.toUtf8());
    }
    TKpServerProcess panel(Path("panel"));
    ASSERT_NE(panel.Port, 0);
    Install("QVC", "26.04.04");
    Install("QVD", "26.05.01");
    // Two addresses that give no catalogue: nobody listens on the first, the second answers with
    // a web page.
    quint16 dead = 0;
    {
        TLoopbackHttpServer gone;
        dead = gone.port();
    }
    TLoopbackHttpServer html;
    html.setHtml("/setupfiles.json", "<html><body>{\"qvcsetup\":\"26.04.04\"}</body></html>");

    const QJsonObject client = AnswerWindow("TK_KurulumTipF", "sButton2");
    auto address = [](quint16 APort) {
        return AnswerWindow("TK_KontrolPanelBilgiF", "sButton1",
                            {{"EditIP", "127.0.0.1"}, {"EditPORT", QString::number(APort)}});
    };
    const TE2eRun run = Start({client, address(dead), Ok(), client, address(html.port()), Ok(), client,
                               address(panel.Port), WhenReady({{"tick", QJsonArray{"QVB"}}, {"press", "ButtonIslem"}}),
                               Close()});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // The titles reach the window system as they are: no display name for Qt to append.
    ASSERT_EQ(run.Of("start").size(), 1);
    const QJsonObject start = run.Of("start").first();
    EXPECT_EQ(start.value("caption").toString(), "VELTROSA Tamrix Kurulum s26.02.07");
    EXPECT_EQ(start.value("displayName"), start.value("applicationName"));
    // The dialogs take the main window's caption; the plain message box the application's title.
    for (const QJsonObject& window : run.Of("window"))
        EXPECT_EQ(window.value("caption").toString(),
                  window.value("class") == "QMessageBox" ? "VELTROSA Tamrix Kurulum" : "VELTROSA Tamrix Kurulum s26.02.07");
    EXPECT_EQ(run.WindowClasses(),
              (QStringList{"TK_KurulumTipF", "TK_KontrolPanelBilgiF", "QMessageBox", "TK_KurulumTipF",
                           "TK_KontrolPanelBilgiF", "QMessageBox", "TK_KurulumTipF", "TK_KontrolPanelBilgiF"}));
    EXPECT_EQ(run.Of("window")[2].value("text").toString(), CatalogueFailed);
    EXPECT_EQ(run.Of("window")[5].value("text").toString(), CatalogueFailed);
    EXPECT_EQ(StoredSetting("INSTALLTYPE"), "2");
    EXPECT_EQ(StoredSetting("KPIP"), "127.0.0.1");
    EXPECT_EQ(StoredSetting("KPGUNCELLEMEPORT"), QString::number(panel.Port));

    // Only what the control panel offers has a row; the control panel itself is offered, not ticked.
    const QJsonArray loaded = run.RowsAtReady(1);
    EXPECT_EQ(TE2eRun::Codes(loaded), (QStringList{"QVB", "QVC", "QVJ", "QVD"}));
    ExpectRows(loaded, {{"QVB", "Yüklü Değil", "Yükle", false, false},
                        {"QVC", "s26.04.04", "", false, false},
                        {"QVJ", "Yüklü Değil", "Yükle", true, false},
                        {"QVD", "s26.05.01", "Güncelle", true, false}});
    EXPECT_EQ(TE2eRun::Row(loaded, "QVC").value("state").toString(), "Program sürümünüz güncel.");
    EXPECT_EQ(TE2eRun::Row(loaded, "QVJ").value("latest").toString(), "s26.03.08");

    // Each ticked row in row order: first installations into the chosen drive, updates into the
    // install root.
    EXPECT_EQ(SetupRuns(), (QList<QStringList>{{"QVB", "/RUN=false", FirstDir},
                                               {"QVJ", "/RUN=false", FirstDir},
                                               {"QVD", "/RUN=false", RootDir}}));
    EXPECT_EQ(InstalledVersion("QVB"), "26.03.01");
    EXPECT_EQ(InstalledVersion("QVJ"), "26.03.08");
    EXPECT_EQ(InstalledVersion("QVD"), "26.05.02");
    ASSERT_EQ(run.ReadyCount(), 2);
    ExpectRowsAfterRun(run.RowsAtReady(2), {{"QVB", "s26.03.01", ""},
                                            {"QVC", "s26.04.04", ""},
                                            {"QVJ", "s26.03.08", ""},
                                            {"QVD", "s26.05.02", ""}});
    // Installed or updated, every row now offers what the control panel has: each says so alike,
    // as the one that was up to date from the start does.
    for (const char* code : {"QVB", "QVC", "QVJ", "QVD"}) {
        SCOPED_TRACE(code);
        const QJsonObject row = TE2eRun::Row(run.RowsAtReady(2), code);
        EXPECT_EQ(row.value("state").toString(), "Program sürümünüz güncel.");
        EXPECT_EQ(row.value("image").toInt(), 0);
        EXPECT_FALSE(row.value("ticked").toBool());
    }
    // The setups were the packages themselves: "Temp" went with them.
    EXPECT_FALSE(QFileInfo::exists(TempFolder()));
}

TEST_F(E2eTest, CutDownloadResumesNextTimeAndDownloadOnlyCopiesThePackage)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04"})");
    // A setup big enough to be cut in the middle.
    QByteArray setup = SetupScript("QVC", "26.04.04");
    while (setup.size() < 300000)
        setup += "# " + QByteArray(98, 'x') + '\n';
    panel.setFile("/qvcsetup.exe", setup);
    panel.setDropAfter("/qvcsetup.exe", 100000, 1);
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});
    const QString partial = TempFolder() + QStringLiteral("qvcsetup.exe.down");

    // The connection drops mid-way; the user cancels while the download waits to try again.
    const TE2eRun cut = Start({WhenReady({{"press", "ButtonIslem"}}),
                               QJsonObject{{"when", "file"}, {"path", partial}, {"size", 100000}, {"press", "ButtonIslem"}},
                               Close()});
    EXPECT_EQ(cut.ExitCode, 0) << cut.Errors.toStdString();
    EXPECT_EQ(cut.WindowTexts(), QStringList()) << "a cancel is no failure";
    EXPECT_EQ(QFileInfo(partial).size(), 100000);
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "qvcsetup.exe"));
    EXPECT_EQ(SetupRuns(), QList<QStringList>());
    EXPECT_EQ(cut.ReadyCount(), 2);
    ExpectRows(cut.RowsAtReady(2), {{"QVC", "Yüklü Değil", "Yükle", false, false}});

    // Next start: only the packages, into a folder of the user's; then the installation, from the
    // package already there.
    panel.clearLog();
    const QString downloads = Path("downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));
    const TE2eRun next = Start({WhenReady({{"check", QJsonObject{{"CheckBoxDownload", true}}},
                                           {"tick", QJsonArray{"QVC"}},
                                           {"press", "ButtonIslem"}}),
                                QJsonObject{{"window", "QFileDialog"}, {"folder", downloads}}, Ok(),
                                WhenReady({{"check", QJsonObject{{"CheckBoxDownload", false}}}, {"press", "ButtonIslem"}}),
                                Close()});
    EXPECT_EQ(next.ExitCode, 0) << next.Errors.toStdString();
    EXPECT_EQ(next.WindowClasses(), (QStringList{"QFileDialog", "QMessageBox"}));
    EXPECT_EQ(next.WindowTexts().value(1), DownloadDone);
    const QList<THttpRequest> asked = panel.requests("/qvcsetup.exe");
    ASSERT_EQ(asked.size(), 1) << "the installation used the package the download left";
    EXPECT_EQ(asked[0].header("Range"), "bytes=100000-");
    const QByteArray copy = ReadFile(downloads + "/qvcsetup.exe");
    EXPECT_TRUE(copy == setup) << "the copy differs from the package: " << copy.size() << " bytes of "
                               << setup.size() << ", first difference at "
                               << std::mismatch(copy.begin(), copy.end(), setup.begin(), setup.end()).first - copy.begin();
    EXPECT_EQ(SetupRuns(), (QList<QStringList>{{"QVC", "/RUN=false", FirstDir}}));
    EXPECT_EQ(InstalledVersion("QVC"), "26.04.04");
    ASSERT_EQ(next.ReadyCount(), 3);
    ExpectRows(next.RowsAtReady(2), {{"QVC", "Yüklü Değil", "İndir", false, false}});
    ExpectRowsAfterRun(next.RowsAtReady(3), {{"QVC", "s26.04.04", ""}});
    EXPECT_FALSE(QFileInfo::exists(TempFolder()));
}

TEST_F(E2eTest, ServerStartThroughTheWebServiceWithZipPackages)
{
    TLoopbackHttpServer packages;
    const QList<std::tuple<QString, QString>> zips{
        {"QVB", "26.03.01"}, {"QVC", "26.03.01"}, {"QVC", "26.04.04"}, {"QVJ", "26.03.08"}, {"QVD", "26.05.02"}};
    for (const auto& [code, version] : zips) {
        const QString lower = code.toLower();
        packages.setFile(u'/' + lower + u'-' + version + QStringLiteral(".zip"),
                         Zip(lower + u'-' + version, {{lower + QStringLiteral("setup.exe"), SetupScript(code, version)},
                                                      {"readme.txt", "Kurulum notları"}}));
    }
    TWebService service({Item("QVA", "26.02.07", packages.url("/qva-26.02.07.zip")),
                         Item("QVB", "26.03.01", packages.url("/qvb-26.03.01.zip")),
                         Item("QVC", "26.03.01", packages.url("/qvc-26.03.01.zip")),
                         Item("QVC", "26.04.04", packages.url("/qvc-26.04.04.zip")),
                         Item("QVJ", "26.03.08", packages.url("/qvj-26.03.08.zip")),
                         Item("QVD", "26.05.02", packages.url("/qvd-26.05.02.zip"))});
    WriteSettings({{"INSTALLTYPE", "1"}, {"SURUCU", "D"}});
    InstallFirebirdServer();
    Install("QVC", "26.04.04");
    Install("QVJ", "26.09.01");

    // The user goes back to the older accounting version, with a quick installation.
    const TE2eRun run = Start({WhenReady({{"check", QJsonObject{{"CheckBoxHizli", true}}},
                                          {"choose", QJsonObject{{"QVC", "s26.03.01"}}},
                                          {"press", "ButtonIslem"}}),
                               Close()},
                              service.Env());

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.WindowTexts(), QStringList());
    EXPECT_EQ(service.Commands(), QStringList{"VERSIYON_LISTESI"});
    const QJsonArray loaded = run.RowsAtReady(1);
    EXPECT_EQ(TE2eRun::Codes(loaded).size(), 22) << "a server shows every product";
    // The control panel must come first on a server; an installation newer than anything the
    // service offers must be put right: both stay ticked whatever the user does.
    ExpectRows(loaded, {{"QVA", "s26.02.07", "", false, false},
                        {"QVB", "Yüklü Değil", "Yükle", true, true},
                        {"QVC", "s26.04.04", "", false, false},
                        {"QVJ", "s26.09.01", "Sürüm Uyuşmazlığı.", true, true},
                        {"QVD", "Yüklü Değil", "Yükle", false, false}});
    EXPECT_EQ(TE2eRun::Row(loaded, "QVC").value("versions").toArray(), (QJsonArray{"s26.04.04", "s26.03.01"}));

    const QStringList quick{"/RUN=false", "/NOCANCEL", "/SILENT", "/MERGETASKS=!fbserver"};
    EXPECT_EQ(SetupRuns(), (QList<QStringList>{QStringList{"QVB"} + quick + QStringList{"/DIR=D:\\VELTROSA\\Tamrix9"},
                                               QStringList{"QVC"} + quick + QStringList{RootDir},
                                               QStringList{"QVJ"} + quick + QStringList{RootDir}}));
    EXPECT_EQ(packages.requestCount("/qvc-26.03.01.zip"), 1);
    EXPECT_EQ(packages.requestCount("/qvc-26.04.04.zip"), 0);
    EXPECT_EQ(packages.requestCount("/qvd-26.05.02.zip"), 0);
    EXPECT_EQ(InstalledVersion("QVB", "D"), "26.03.01");
    EXPECT_EQ(InstalledVersion("QVC"), "26.03.01");
    EXPECT_EQ(InstalledVersion("QVJ"), "26.03.08");
    ASSERT_EQ(run.ReadyCount(), 2);
    ExpectRowsAfterRun(run.RowsAtReady(2), {{"QVC", "s26.03.01", ""}, {"QVJ", "s26.03.08", ""}});
    // The rows that were installed end as installed rows of their version look: the news link, and
    // the image that says nothing is to be done. (The control panel went to drive D, outside the
    // install root this installer reads.)
    for (const char* code : {"QVC", "QVJ"}) {
        SCOPED_TRACE(code);
        const QJsonObject row = TE2eRun::Row(run.RowsAtReady(2), code);
        EXPECT_EQ(row.value("state").toString(), "Yapılan güncellemeler");
        EXPECT_EQ(row.value("image").toInt(), 0);
    }
    // The packages stay for another time; the folder they were unpacked into goes.
    EXPECT_TRUE(QFileInfo::exists(TempFolder() + "qvc-26.03.01.zip"));
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "setup"));
}

TEST_F(E2eTest, BadPackagesAreReportedAndTheRunGoesOn)
{
    TLoopbackHttpServer packages;
    packages.setFile("/qvb.zip", "PK\x03\x04 this is no zip at all");
    packages.setFile("/qvc.zip", Zip("qvc", {{"readme.txt", "no setup in here"}}));
    packages.setFile("/qvj.zip", Zip("qvj", {{"qvjsetup.exe", BuildPeWithVersion({{"ProductVersion", "26.03.08"}})}}));
    packages.setFile("/qvd.zip", Zip("qvd", {{"qvdsetup.exe", SetupScript("QVD", "26.05.02")}}));
    // The installer's own entry is always in the service's list; without it its row would ask to
    // change to a version the service does not offer.
    TWebService service({Item("QVA", "26.02.07", packages.url("/qva.zip")),
                         Item("QVB", "26.03.01", packages.url("/qvb.zip")),
                         Item("QVC", "26.04.04", packages.url("/qvc.zip")),
                         Item("QVJ", "26.03.08", packages.url("/qvj.zip")),
                         Item("QVD", "26.05.02", packages.url("/qvd.zip"))});
    WriteSettings({{"INSTALLTYPE", "1"}});
    Install("QVC", "26.04.01");

    const TE2eRun run = Start({WhenReady({{"tick", QJsonArray{"QVJ", "QVD"}}, {"press", "ButtonIslem"}}), Ok(), Ok(),
                               Ok(), Close()},
                              service.Env());

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QStringList texts = run.WindowTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0], Damaged);
    EXPECT_EQ(texts[1], NoSetup);
    EXPECT_EQ(texts[2], CannotStart + TempFolder() + "setup/qvjsetup.exe");
    EXPECT_EQ(packages.requestCount("/qvb.zip"), 2) << "a damaged package is fetched once more";
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "qvb.zip"));
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "qvc.zip"));
    // Nothing is lost: the installed product stays as it was, and the good package after the bad
    // ones is installed.
    EXPECT_EQ(InstalledVersion("QVC"), "26.04.01");
    EXPECT_EQ(SetupRuns(), (QList<QStringList>{{"QVD", "/RUN=false", FirstDir}}));
    EXPECT_EQ(InstalledVersion("QVD"), "26.05.02");
    ASSERT_EQ(run.ReadyCount(), 2);
    ExpectRowsAfterRun(run.RowsAtReady(2), {{"QVC", "s26.04.01", "Güncelle"}, {"QVD", "s26.05.02", ""}});
}

TEST_F(E2eTest, NewerInstallerUpdatesItselfFirstAndEnds)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvasetup":"26.03.01","qvcsetup":"26.04.04"})");
    // The installer's own setup goes on only once the installer has ended; had the installer
    // waited for it, it gives up after a while and says so.
    const QString go = Path("installer-ended");
    QByteArray own = SetupScript("QVA", "26.03.01");
    own.insert(own.indexOf('\n') + 1,
               ("i=0; while [ ! -f '" + go + "' ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\n"
                "[ -f '" + go + "' ] || echo 'QVA was waited for' >> '" + Path("setups.log") + "'\n")
                   .toUtf8());
    panel.setFile("/qvasetup.exe", own);
    panel.setFile("/qvcsetup.exe", SetupScript("QVC", "26.04.04"));
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});

    const TE2eRun run = Start({WhenReady({{"press", "ButtonIslem"}}), Ok()});

    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    ExpectRows(run.RowsAtReady(1), {{"QVA", "s26.02.07", "Güncelle", true, true},
                                    {"QVC", "Yüklü Değil", "Yükle", true, false}});
    EXPECT_EQ(run.WindowTexts(), QStringList{SelfUpdate});
    // The program ended from within the run: no message loop came back, the shutdown ran.
    EXPECT_TRUE(run.Of("exit").isEmpty());
    EXPECT_EQ(run.Of("shutdown").size(), 1);
    EXPECT_EQ(run.ReadyCount(), 1);
    // Its own setup runs on after it, without switches; the other rows wait for the next start.
    WriteFile("installer-ended", "");
    ASSERT_TRUE(WaitForSetupRuns(1));
    EXPECT_EQ(SetupRuns(), QList<QStringList>{{"QVA"}});
    EXPECT_EQ(panel.requestCount("/qvcsetup.exe"), 0);
}

// --- what the user and the log are told when a row fails ----------------------------------------

TEST_F(E2eTest, SetupThatFailsIsToldAndLoggedAndTheNextRowIsInstalled)
{
    // The demo's control-panel server; the accounting setup is cut short, as a damaged copy.
    for (const auto& [code, version] : QList<QPair<QString, QString>>{{"QVC", "26.04.04"}, {"QVJ", "26.03.08"}}) {
        const QString name = QStringLiteral("panel/") + code.toLower() + QStringLiteral("setup.exe");
        WriteFile(name, SetupScript(code, version));
        WriteFile(name + QStringLiteral(".version"), version.toUtf8());
    }
    QFile::resize(Path("panel/qvcsetup.exe"), 40);
    TKpServerProcess panel(Path("panel"));
    ASSERT_NE(panel.Port, 0);
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.Port)}});

    const TE2eRun run = Start({WhenReady({{"press", "ButtonIslem"}}), Ok(), Close()});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QString reason = "Kurulum programı 2 çıkış koduyla sona erdi: " + TempFolder() + "qvcsetup.exe";
    EXPECT_EQ(run.WindowTexts(), QStringList{"Tamrix Muhasebe için işlem sırasında hata oluştu.\r\n" + reason});
    EXPECT_TRUE(ProgramLog().contains("[Error] Kurulum hatası (QVC9): " + reason)) << ProgramLog().toStdString();
    EXPECT_EQ(SetupRuns(), (QList<QStringList>{{"QVJ", "/RUN=false", FirstDir}}));
    ASSERT_EQ(run.ReadyCount(), 2);
    ExpectRowsAfterRun(run.RowsAtReady(2), {{"QVC", "Yüklü Değil", "Yükle"}, {"QVJ", "s26.03.08", ""}});
}

TEST_F(E2eTest, InstallerFolderThatCannotBeWrittenIsToldWithItsReasonAtOnce)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04"})");
    panel.setFile("/qvcsetup.exe", SetupScript("QVC", "26.04.04"));
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});
    // The log has its folder already; nothing else can be made beside the program.
    ASSERT_TRUE(QDir().mkpath(ProgramDir + "Logs"));
    TLockedFolder locked(ProgramDir.chopped(1));
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";

    const TE2eRun run = Start({WhenReady({{"press", "ButtonIslem"}}), Ok(), Close()});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QString told = "Klasör oluşturulamadı: " + TempFolder().chopped(1) + "\r\nBu klasörü oluşturma izniniz yok.";
    EXPECT_EQ(run.WindowTexts(), QStringList{told});
    EXPECT_TRUE(ProgramLog().contains("[Error] Kurulum başarısız (QVC9): Klasör oluşturulamadı: "
                                      + TempFolder().chopped(1) + " Bu klasörü oluşturma izniniz yok. ("
                                      + locked.Reason() + ')'))
        << ProgramLog().toStdString();
    EXPECT_EQ(panel.requestCount("/qvcsetup.exe"), 0) << "a local fault is no reason to go to the network";
}

TEST_F(E2eTest, DownloadKilledHalfWayResumesNextTimeFromWhereItWas)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04"})");
    // A setup of 24 MiB; the line goes quiet after 17 MiB, and then the program is killed.
    QByteArray setup = SetupScript("QVC", "26.04.04") + "exit 0\n";
    const QByteArray filler = "# " + QByteArray(1021, 'x') + '\n';
    while (setup.size() < 24 * 1024 * 1024)
        setup += filler;
    panel.setFile("/qvcsetup.exe", setup);
    const qint64 sent = 17 * 1024 * 1024;
    panel.setStallAfter("/qvcsetup.exe", sent, 1);
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});
    const QString state = TempFolder() + "qvcsetup.exe.downinfo";
    auto told = [&] {
        return QJsonDocument::fromJson(ReadFile(state)).object().value("BytesRead").toInteger();
    };

    const TE2eRun killed = Start({WhenReady({{"press", "ButtonIslem"}})}, {},
                                 [&] { return told() >= 16 * 1024 * 1024; });
    ASSERT_TRUE(killed.Killed);
    const qint64 kept = told();

    panel.clearLog();
    const TE2eRun next = Start({WhenReady({{"press", "ButtonIslem"}}), Close()});

    EXPECT_EQ(next.ExitCode, 0) << next.Errors.toStdString();
    EXPECT_EQ(next.WindowTexts(), QStringList());
    const QList<THttpRequest> asked = panel.requests("/qvcsetup.exe");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    EXPECT_GE(kept, sent - 8 * 1024 * 1024) << "more than 8 MiB were fetched again";
    EXPECT_EQ(SetupRuns(), (QList<QStringList>{{"QVC", "/RUN=false", FirstDir}}));
    EXPECT_EQ(InstalledVersion("QVC"), "26.04.04");
    EXPECT_FALSE(ProgramLog().contains("[Error]")) << ProgramLog().toStdString();
}

TEST_F(E2eTest, TricklingServerEndsAtTheSpeedFloorAndIsToldAndLogged)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04"})");
    panel.setFile("/qvcsetup.exe", SetupScript("QVC", "26.04.04"));
    // A byte every half second: the line is never quiet long enough for a time-out.
    panel.setChunkDelay("/qvcsetup.exe", 1, 500);
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});
    // The floor over two seconds instead of a minute, through the program's settings cache.
    WriteFile(ProgramDir.mid(Path().size() + 1) + "kurulum.json", R"({"Download":{"MinSpeedSeconds":2}})");

    const TE2eRun run = Start({WhenReady({{"press", "ButtonIslem"}}), Ok(), Close()});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // The user reads what happened in words; the log keeps the transfer's own text.
    const QString told = "Bağlantı çok yavaş olduğu için indirme durduruldu.";
    const QString reason = "Transfer too slow: less than 1024 bytes per second on average over 2 s";
    EXPECT_EQ(run.WindowTexts(), QStringList{"Dosya indirilemedi.\r\n" + told});
    EXPECT_TRUE(ProgramLog().contains("[Error] Kurulum başarısız (QVC9): Dosya indirilemedi. " + told + " ("
                                      + reason + ')'))
        << ProgramLog().toStdString();
    EXPECT_EQ(panel.requestCount("/qvcsetup.exe"), 3);
    EXPECT_EQ(SetupRuns(), QList<QStringList>());
}

TEST_F(E2eTest, ControlPanelThatNeverAnswersCanBeLeftFromTheWaitPanel)
{
    // The control panel accepts the connection and never says a word.
    TLoopbackHttpServer panel;
    panel.setStall("/setupfiles.json");
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});

    const TE2eRun run = Start({QJsonObject{{"when", "waiting"}, {"press", "SpeedButtonConnectCancel"}}});

    EXPECT_FALSE(run.Killed);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // The panel was there to be pressed while the request waited: no failure was ever shown,
    // and the window never became ready.
    ASSERT_EQ(run.Of("waiting").size(), 1);
    EXPECT_EQ(run.Of("waiting").first().value("label").toString(), "Sunucuya Bağlanıyor...");
    EXPECT_TRUE(run.Of("waiting").first().value("turning").toBool()) << "the wait does not look hung";
    EXPECT_EQ(run.WindowTexts(), QStringList());
    EXPECT_EQ(run.ReadyCount(), 0);
    EXPECT_EQ(panel.requestCount("/setupfiles.json"), 1);
}

TEST_F(E2eTest, ServerWhoseWebCatalogueCannotBeReachedNoLongerSaysItConnects)
{
    // The maker's web service is the dead address every start here is given.
    WriteSettings({{"INSTALLTYPE", "1"}});

    const TE2eRun run = Start({Ok(), QJsonObject{{"when", "waiting"}, {"press", "SpeedButtonConnectCancel"}}});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.WindowTexts(), QStringList{CatalogueFailed});
    // After the message the window stays on the wait panel, whose only way on is "İptal"; what
    // the panel says now is that the attempt failed.
    ASSERT_EQ(run.Of("waiting").size(), 1);
    EXPECT_EQ(run.Of("waiting").first().value("label").toString(), CatalogueFailed);
    EXPECT_FALSE(run.Of("waiting").first().value("turning").toBool()) << "nothing is waited for any more";
    EXPECT_EQ(run.ReadyCount(), 0);
}

TEST_F(E2eTest, DownloadOnlyIntoAFolderTheUserCannotWriteSaysSoOnceAndWhereThePackageIs)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04"})");
    panel.setFile("/qvcsetup.exe", SetupScript("QVC", "26.04.04"));
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});
    const QString downloads = Path("downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));
    TLockedFolder locked(downloads);
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";

    const TE2eRun run = Start({WhenReady({{"check", QJsonObject{{"CheckBoxDownload", true}}},
                                          {"tick", QJsonArray{"QVC"}},
                                          {"press", "ButtonIslem"}}),
                               QJsonObject{{"window", "QFileDialog"}, {"folder", downloads}}, Ok(), Close()});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.WindowClasses(), (QStringList{"QFileDialog", "QMessageBox"}));
    const QString package = TempFolder() + "qvcsetup.exe";
    EXPECT_EQ(run.WindowTexts().value(1), "Dosya seçilen klasöre kopyalanamadı: " + downloads
                                              + "\r\nBu klasöre yazma izniniz yok.\r\nDosya şurada duruyor: " + package);
    EXPECT_TRUE(QFileInfo::exists(package));
    EXPECT_TRUE(ProgramLog().contains(locked.Reason() + ": " + downloads + "/qvcsetup.exe"))
        << ProgramLog().toStdString();
    // Qt's own folder chooser speaks the interface's language: its buttons are Qt's Turkish.
    const QJsonArray buttons = run.Of("window").value(0).value("buttons").toArray();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Seç"))) << QJsonDocument(buttons).toJson().toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("İptal"))) << QJsonDocument(buttons).toJson().toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Choose")));
    EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel")));
    ASSERT_EQ(run.ReadyCount(), 2);
    ExpectRows(run.RowsAtReady(2), {{"QVC", "Yüklü Değil", "İndir", false, false}});
}

TEST_F(E2eTest, InstallerFolderThatCannotBeWrittenKeepsItsLogInTheUsersStateFolderAndSaysWhere)
{
    TLoopbackHttpServer panel;
    panel.setFile("/setupfiles.json", R"({"qvcsetup":"26.04.04"})");
    panel.setFile("/qvcsetup.exe", SetupScript("QVC", "26.04.04"));
    WriteSettings({{"INSTALLTYPE", "2"}, {"KPIP", "127.0.0.1"}, {"KPGUNCELLEMEPORT", QString::number(panel.port())}});
    // Nothing at all can be made beside the program, its log folder included.
    TLockedFolder locked(ProgramDir.chopped(1));
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";
    const QString log = Path("state/Tamrix/Logs/kurulum.log");

    const TE2eRun run = Start({WhenReady({{"press", "ButtonIslem"}}), Ok(), Close()}, {{"XDG_STATE_HOME", Path("state")}});

    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QString told = "Klasör oluşturulamadı: " + TempFolder().chopped(1) + "\r\nBu klasörü oluşturma izniniz yok.";
    EXPECT_EQ(run.WindowTexts(), QStringList{told + "\r\nAyrıntılar günlük dosyasında: " + log});
    EXPECT_TRUE(FromAnsi(ReadFile(log)).contains("[Error] Kurulum başarısız (QVC9): Klasör oluşturulamadı: "
                                                 + TempFolder().chopped(1) + " Bu klasörü oluşturma izniniz yok. ("
                                                 + locked.Reason() + ')'))
        << ReadFile(log).toStdString();
    EXPECT_FALSE(QFileInfo::exists(ProgramDir + "Logs"));
}

}  // namespace
}  // namespace vt::test
