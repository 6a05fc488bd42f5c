// The download-and-install run against a loopback server: packages that are zips holding a setup
// program, or the setup program itself; setup programs that are small scripts noting their
// arguments and "installing" the product with the PE writer.

#include "runfixture.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/zipsizes.h"
#include "installer/installer_p.h"
#include "vtlib/core/product/utils_install.h"

#include <QTest>
#include <QTimer>

namespace vt::test {
namespace {

const QString NothingToDo = QStringLiteral("Yapılacak herhangi bir yükleme veya güncelleme işlemi bulunamadı.");
const QString DownloadDone = QStringLiteral("İndirme işlemi tamamlandı.");
const QString Damaged = QStringLiteral("Kur dosyası açılırken hata meydana geldi. Dosya bozulmuş olabilir.");
const QString NoSetup = QStringLiteral("Kurulum dosyası bulunamadı. Paket geçersiz olabilir.");
const QString SelfUpdate =
    QStringLiteral("Tamam butonuna bastıktan sonra Tamrix Installer programı kendisini güncelleyecek.");

using RunTest = TRunFixture<InstallerTest>;

// Every box unticked, locked ones too: each test ticks what it runs.
void UntickAll()
{
    for (const TAppInfo* app : InstallerList()->List())
        if (TAppPanel* row = TInstallerList::Row(app))
            row->CheckProcess->SetChecked(false);
}

void Tick(const QString& ACode)
{
    TInstallerList::Row(GlobalAppList()->AddOrGet(ACode))->CheckProcess->SetChecked(true);
}

// --- a setup that runs ---------------------------------------------------------------------------

struct TSwitchCase {
    const char* Name;
    bool Quick;
    bool Firebird;
    const char* Surucu;
    const char* Installed;  // "" not installed
    QStringList Arguments;
};

void PrintTo(const TSwitchCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

const TSwitchCase SwitchCases[] = {
    {"FirstInstallationQuickWithFirebird", true, true, "D", "",
     {"/RUN=false", "/NOCANCEL", "/SILENT", "/MERGETASKS=!fbserver", "/DIR=D:\\VELTROSA\\Tamrix9"}},
    {"UpdateGoesToTheInstallRoot", false, false, "D", "26.02.01",
     {"/RUN=false", "/DIR=C:\\VELTROSA\\Tamrix9\\"}},
};

class SetupSwitchTest : public RunTest, public ::testing::WithParamInterface<TSwitchCase> {};

TEST_P(SetupSwitchTest, SetupGetsItsSwitchesAndTheRowIsRefreshed)
{
    const TSwitchCase& c = GetParam();
    Settings.InstallType = itServer;
    Settings.HizliKurulum = c.Quick;
    Settings.Surucu = QString::fromUtf8(c.Surucu);
    if (c.Firebird) {
        win::TRegistry reg;
        reg.SetRootKey(win::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\FBDBServer_2_5_is1", true));
        reg.WriteString("DisplayVersion", "2.5.9");
    }
    if (*c.Installed)
        Install("QVC", QString::fromUtf8(c.Installed));
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    ServeSetupZip("QVC", "26.04.04");
    BuildRows();
    UntickAll();
    Tick("QVC");

    InstallerList()->StartInstall();

    ASSERT_EQ(Runs("QVC"), QList<QStringList>{c.Arguments});
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_EQ(InstallerList()->TotalInstall(), 1);
    TAppPanel* row = RowOf("QVC");
    EXPECT_EQ(row->LabelInstalled->Caption(), "s26.04.04");
    EXPECT_FALSE(Shown(row->CheckProcess));
    EXPECT_EQ(row->WarningImage->ImageIndex(), 0);
    // The row is back to its size; the package stays for another time, the setup folder goes.
    EXPECT_EQ(row->height(), 50);
    EXPECT_FALSE(Shown(row->AProgres));
    EXPECT_TRUE(QFileInfo::exists(TempFolder() + "qvc.zip"));
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "setup"));
}

INSTANTIATE_TEST_SUITE_P(Switches, SetupSwitchTest, ::testing::ValuesIn(SwitchCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(RunTest, InstalledRowEndsInsideItsRowWithTheTextOfAnUpToDateRow)
{
    // A client: the control panel offers an update of one product and what the other has.
    Settings.InstallType = itClient;
    Install("QVC", "26.01.01");
    Install("QVS", "26.03.01");
    OfferOnPanel("QVC", "26.04.04", Server.url("/qvc.zip"));
    OfferOnPanel("QVS", "26.03.01", Server.url("/qvs.zip"));
    ServeSetupZip("QVC", "26.04.04");
    BuildRows();
    ASSERT_TRUE(RowOf("QVC")->CheckProcess->Checked());
    ASSERT_FALSE(RowOf("QVS")->CheckProcess->Checked());

    InstallerList()->StartInstall();

    ASSERT_EQ(Runs("QVC").size(), 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    // Both rows now have what the control panel offers: each says so alike, in the same place,
    // within the row's own height.
    for (const char* code : {"QVC", "QVS"}) {
        SCOPED_TRACE(code);
        TAppPanel* row = RowOf(code);
        EXPECT_EQ(row->height(), 50);
        EXPECT_TRUE(Shown(row->LabelGuncel));
        EXPECT_EQ(row->LabelGuncel->Caption(), "Program sürümünüz güncel.");
        EXPECT_TRUE(row->rect().contains(row->LabelGuncel->geometry()))
            << row->LabelGuncel->geometry().y() << "+" << row->LabelGuncel->height();
        EXPECT_EQ(row->LabelGuncel->geometry(), RowOf("QVS")->LabelGuncel->geometry());
        EXPECT_EQ(row->WarningImage->ImageIndex(), 0);
    }
}

TEST_F(RunTest, RowsRunInOrderAndInstalledRowsAreDoneWith)
{
    Settings.InstallType = itServer;
    Offer("QVB", {"26.03.01"}, {Server.url("/qvb.zip")});
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    ServeSetupZip("QVB", "26.03.01");
    ServeSetupZip("QVC", "26.04.04");
    BuildRows();
    // On a server the control panel is ticked and locked.
    ASSERT_TRUE(RowOf("QVB")->CheckProcess->Checked());
    Tick("QVC");
    QList<qint64> order;
    for (const char* code : {"QVB", "QVC"})
        RowOf(code)->OnProgress = [&order, code](TAppPanel&, qint64, qint64) {
            if (order.isEmpty() || order.last() != code[2])
                order << code[2];
        };

    InstallerList()->StartInstall();

    EXPECT_EQ(order, QList<qint64>({'B', 'C'}));
    EXPECT_EQ(Runs("QVB").size(), 1);
    EXPECT_EQ(Runs("QVC").size(), 1);
    EXPECT_EQ(InstallerList()->TotalInstall(), 2);
    EXPECT_EQ(App("QVB")->vInstalled()->FVersiyonInt, 260301u);
    // Installed, the locked control panel too: no box left ticked behind its hiding.
    for (const char* code : {"QVB", "QVC"}) {
        EXPECT_FALSE(Shown(RowOf(code)->CheckProcess)) << code;
        EXPECT_FALSE(RowOf(code)->CheckProcess->Checked()) << code;
    }
    // The progress shows the bytes read and the total.
    const qint64 size = QFileInfo(TempFolder() + "qvc.zip").size();
    EXPECT_EQ(RowOf("QVC")->LabelHız->Caption(),
              TUtils::FormatBytes(size, true) + "\r\n" + TUtils::FormatBytes(size, true));
    EXPECT_EQ(RowOf("QVC")->AProgres->Progress(), 100);

    // A second press of the start button finds nothing to do: no setup runs again.
    Messages.clear();
    InstallerList()->StartInstall();
    EXPECT_EQ(Runs("QVB").size(), 1);
    EXPECT_EQ(Runs("QVC").size(), 1);
    EXPECT_EQ(Messages, QStringList{"Yapılacak herhangi bir yükleme veya güncelleme işlemi bulunamadı."});
}

TEST_F(RunTest, SetupIsWaitedForWhileTheWindowWorksAndCancelDoesNotCutItShort)
{
    // The setup waits (a bounded while) for an answer that only a window still at work gives.
    const QString started = Path("started");
    const QString answer = Path("answer");
    QByteArray script = SetupScript(Log("QVC"), App("QVC")->ExeFile(), "26.04.04");
    script.insert(script.indexOf('\n') + 1,
                  ("echo > '" + started + "'\n"
                   "i=0; while [ ! -f '" + answer + "' ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done\n"
                   "[ -f '" + answer + "' ] && echo answered >> '" + Path("answered") + "'\n")
                      .toUtf8());
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    Server.setFile("/qvc.zip", Zip("qvc", {{"qvcsetup.exe", script}}));
    Offer("QVD", {"26.05.02"}, {Server.url("/qvd.zip")});
    ServeSetupZip("QVD", "26.05.02");
    BuildRows();
    UntickAll();
    Tick("QVC");
    Tick("QVD");
    // The user presses "İptal Et" while the setup runs.
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&] {
        if (QFileInfo::exists(started) && !QFileInfo::exists(answer)) {
            WriteFile("answer", "go on");
            InstallerList()->Iptal = true;
        }
    });
    window.start(10);

    InstallerList()->StartInstall();

    EXPECT_EQ(ReadFile(Path("answered")), "answered\n");
    // The setup ran to its end and the row shows it; the run stops there, without a word.
    EXPECT_EQ(Runs("QVC").size(), 1);
    EXPECT_EQ(RowOf("QVC")->LabelInstalled->Caption(), "s26.04.04");
    EXPECT_EQ(InstallerList()->TotalInstall(), 1);
    EXPECT_EQ(Server.requestCount("/qvd.zip"), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
}

TEST_F(RunTest, LastSetupByNameIsTheOneThatRuns)
{
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    Server.setFile("/qvc.zip", Zip("qvc", {{"a-setup.exe", SetupScript(Log("A"))},
                                           {"b-SETUP.EXE", SetupScript(Log("B"))},
                                           {"c-readme.txt", "not a setup"}}));
    BuildRows();
    UntickAll();
    Tick("QVC");

    InstallerList()->StartInstall();

    EXPECT_TRUE(Runs("A").isEmpty());
    EXPECT_EQ(Runs("B").size(), 1);
}

TEST_F(RunTest, PackageAlreadyThereIsNotDownloadedAgain)
{
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    ServeSetupZip("QVC", "26.04.04");
    WriteFile(TempFolder().mid(Path().size() + 1) + "qvc.zip",
              Zip("again", {{"qvcsetup.exe", SetupScript(Log("QVC"), App("QVC")->ExeFile(), "26.04.04")}}));
    BuildRows();
    UntickAll();
    Tick("QVC");

    InstallerList()->StartInstall();

    EXPECT_EQ(Server.requestCount("/qvc.zip"), 0);
    EXPECT_EQ(Runs("QVC").size(), 1);
    EXPECT_EQ(App("QVC")->vInstalled()->FVersiyonInt, 260404u);
}

TEST_F(RunTest, SetupPackageTakesTheWholeTempFolderAndNothingElse)
{
    Offer("QVC", {"26.04.04"}, {Server.url("/qvcsetup.exe")});
    Server.setFile("/qvcsetup.exe", SetupScript(Log("QVC"), App("QVC")->ExeFile(), "26.04.04"));
    const QString program = TempFolder().mid(Path().size() + 1, -1);
    WriteFile(program + "qvd.zip", "an earlier row's package");
    WriteFile(program + "sub/file", "x");
    const QString beside = WriteFile(program.chopped(5) + "keep.txt", "keep");
    const QString lookalike = WriteFile(program.chopped(5) + "TEMPX/keep.txt", "keep");
    ASSERT_EQ(beside, ProgramDir + "keep.txt");
    BuildRows();
    UntickAll();
    Tick("QVC");

    InstallerList()->StartInstall();

    EXPECT_EQ(Runs("QVC").size(), 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(TempFolder()));
    EXPECT_TRUE(QFileInfo::exists(beside));
    EXPECT_TRUE(QFileInfo::exists(lookalike));
    EXPECT_TRUE(QFileInfo::exists(ProgramDir));
}

TEST_F(RunTest, CleanUpNeverReachesOutsideTheTempFolder)
{
    const QString temp = TempFolder();
    const QString outside = WriteFile("outside/keep.txt", "keep");
    const QString beside = WriteFile(QString(ProgramDir).remove(0, Path().size() + 1) + "keep.txt", "keep");
    WriteFile(temp.mid(Path().size() + 1) + "setup/qvcsetup.exe", "x");
    ASSERT_TRUE(QFile::link(Path("outside"), temp + "setup/escape"));
    ASSERT_TRUE(QFile::link(Path("outside"), temp + "link"));

    struct TCase {
        QString Folder;
        bool Deleted;
    };
    const TCase cases[] = {
        {ProgramDir, false},
        {temp + "../", false},
        {temp + "setup/../../", false},
        {temp + "link", false},
        {Path("outside"), false},
        {temp + "setup/", true},
        {temp, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Folder.toStdString());
        EXPECT_EQ(installer::DeleteInsideTemp(c.Folder), c.Deleted);
        EXPECT_TRUE(QFileInfo::exists(outside));
        EXPECT_TRUE(QFileInfo::exists(beside));
    }
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(RunTest, InstalledVersionIsReadAgainBeforeTheSetup)
{
    Install("QVC", "26.02.01");
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    // A Windows program: it cannot start here.
    Server.setFile("/qvc.zip", Zip("win", {{"qvcsetup.exe", "MZ\x90\0\3\0\0\0"}}));
    BuildRows();
    UntickAll();
    Tick("QVC");
    // Another setup has been at work since the row was built.
    ASSERT_TRUE(WritePeWithVersion(App("QVC")->ExeFile(), {{"ProductVersion", "26.03.01"}}));
    ASSERT_EQ(RowOf("QVC")->LabelInstalled->Caption(), "s26.02.01");

    InstallerList()->StartInstall();

    EXPECT_EQ(RowOf("QVC")->LabelInstalled->Caption(), "s26.03.01");
}

// --- what goes wrong ---------------------------------------------------------------------------

struct TFailureCase {
    const char* Name;
    const char* Code;       // the failing row: QVC, or the installer itself
    const char* Package;    // "damaged", "nosetup", "windows", "missing"
    int Requests;           // requests for the package
    const char* Message;    // what the user is told (its start)
    bool PackageKept;
};

void PrintTo(const TFailureCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

const TFailureCase FailureCases[] = {
    {"DamagedZipIsFetchedOnceMoreThenReported", "QVC", "damaged", 2,
     "Kur dosyası açılırken hata meydana geldi. Dosya bozulmuş olabilir.", false},
    {"ZipWithoutSetup", "QVC", "nosetup", 1, "Kurulum dosyası bulunamadı. Paket geçersiz olabilir.", false},
    {"SetupThatCannotStart", "QVC", "windows", 1, "Kurulum başlatılamadı.\r\n", true},
    {"DownloadThatFails", "QVC", "missing", 3, "Dosya indirilemedi.\r\n", false},
    {"InstallerDamagedZipStopsTheRun", "QVA", "damaged", 2,
     "Kur dosyası açılırken hata meydana geldi. Dosya bozulmuş olabilir.", false},
    {"InstallerWithoutSetupStopsTheRun", "QVA", "nosetup", 1,
     "Kurulum dosyası bulunamadı. Paket geçersiz olabilir.", false},
    {"InstallerSetupThatCannotStartStopsTheRun", "QVA", "windows", 1, "Kurulum başlatılamadı.\r\n", true},
};

class FailureTest : public RunTest, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(FailureTest, UserIsToldAndTheRunGoesOnUnlessItIsTheInstaller)
{
    const TFailureCase& c = GetParam();
    const QString code = QLatin1String(c.Code);
    const QString lower = code.toLower();
    const QString path = u'/' + lower + QStringLiteral(".zip");
    const bool self = code == u"QVA";
    Offer(code, {self ? "26.03.01" : "26.04.04"}, {Server.url(path)});
    const QString package(QLatin1String(c.Package));
    if (package == u"damaged")
        Server.setFile(path, QByteArray(4096, 'x'));
    else if (package == u"nosetup")
        Server.setFile(path, Zip(lower, {{"readme.txt", "no setup here"}}));
    else if (package == u"windows")
        Server.setFile(path, Zip(lower, {{lower + "setup.exe", QByteArray("MZ\x90\0\3\0\0\0", 8)}}));
    // The row after it has a package that works.
    const QString next = self ? QStringLiteral("QVC") : QStringLiteral("QVD");
    Offer(next, {"26.05.02"}, {Server.url(u'/' + next.toLower() + QStringLiteral(".zip"))});
    ServeSetupZip(next, "26.05.02");
    BuildRows();
    InstallerList()->DownloadRetryDelayMs = 10;
    UntickAll();
    Tick(code);
    Tick(next);

    InstallerList()->StartInstall();

    EXPECT_EQ(Server.requestCount(path), c.Requests);
    // The installer announces its own setup before it starts it.
    const bool announced = self && package == u"windows";
    ASSERT_EQ(Messages.size(), announced ? 2 : 1) << Messages.join(u'|').toStdString();
    if (announced) {
        EXPECT_EQ(Messages.first(), SelfUpdate);
    }
    EXPECT_TRUE(Messages.last().startsWith(QString::fromUtf8(c.Message))) << Messages.last().toStdString();
    if (package == u"windows") {
        EXPECT_EQ(Messages.last(), "Kurulum başlatılamadı.\r\n" + TempFolder() + "setup/" + lower + "setup.exe");
    }
    EXPECT_EQ(QFileInfo::exists(TempFolder() + lower + ".zip"), c.PackageKept);
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "setup"));
    if (self) {
        // The installer must come first: nothing else happens, and nothing is said at the end.
        EXPECT_EQ(Server.requestCount("/qvc.zip"), 0);
        EXPECT_TRUE(InstallerList()->Iptal);
        EXPECT_TRUE(HaltCodes.isEmpty());
    } else {
        EXPECT_EQ(Runs(next).size(), 1);
        EXPECT_FALSE(InstallerList()->Iptal);
    }
    // Failures the user is shown are not logged as row errors; they are logged all the same, at
    // error level, one line each.
    const QString log = LogText();
    EXPECT_FALSE(log.contains("Kurulum hatası"));
    QString shown = Messages.last();
    shown.replace("\r\n", " ");
    EXPECT_TRUE(log.contains("[Error] Kurulum başarısız (" + code + "9): " + shown)) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(RunTest, FailureInOneRowIsLoggedShownAndTheRunGoesOn)
{
    // A download address whose last part is no file name.
    Offer("QVC", {"26.04.04"}, {Server.url("/packages/")});
    Offer("QVD", {"26.05.02"}, {Server.url("/qvd.zip")});
    ServeSetupZip("QVD", "26.05.02");
    BuildRows();
    UntickAll();
    Tick("QVC");
    Tick("QVD");

    InstallerList()->StartInstall();

    const QString reason = "Kurulum paketinin adı geçersiz: " + Server.url("/packages/");
    ASSERT_EQ(Messages, QStringList{"Tamrix Muhasebe için işlem sırasında hata oluştu.\r\n" + reason});
    EXPECT_TRUE(LogText().contains("Kurulum hatası (QVC9): " + reason));
    EXPECT_EQ(Runs("QVD").size(), 1);
    EXPECT_EQ(Server.requests().size(), 1);
    // The failed row is back to its size.
    EXPECT_EQ(RowOf("QVC")->height(), 50);
}

TEST_F(RunTest, SetupEndingWithAnErrorIsShownLoggedAndNotCounted)
{
    // A setup that fails after noting its arguments; the row after it has one that works.
    QByteArray script = SetupScript(Log("QVC"), App("QVC")->ExeFile(), "26.04.04");
    script += "exit 5\n";
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    Server.setFile("/qvc.zip", Zip("qvc", {{"qvcsetup.exe", script}}));
    Offer("QVD", {"26.05.02"}, {Server.url("/qvd.zip")});
    ServeSetupZip("QVD", "26.05.02");
    BuildRows();
    UntickAll();
    Tick("QVC");
    Tick("QVD");

    InstallerList()->StartInstall();

    const QString reason = "Kurulum programı 5 çıkış koduyla sona erdi: " + TempFolder() + "setup/qvcsetup.exe";
    EXPECT_EQ(Messages, QStringList{"Tamrix Muhasebe için işlem sırasında hata oluştu.\r\n" + reason});
    EXPECT_TRUE(LogText().contains("[Error] Kurulum hatası (QVC9): " + reason)) << LogText().toStdString();
    EXPECT_EQ(Runs("QVC").size(), 1);
    EXPECT_EQ(Runs("QVD").size(), 1);
    EXPECT_EQ(InstallerList()->TotalInstall(), 1);
    // The failed row is still to be done: its box is offered again.
    EXPECT_TRUE(Shown(RowOf("QVC")->CheckProcess));
}

TEST_F(RunTest, TickedRowsThatFailLeaveNothingToDoUnsaid)
{
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    BuildRows();
    InstallerList()->DownloadRetryDelayMs = 10;
    UntickAll();
    Tick("QVC");

    InstallerList()->StartInstall();

    EXPECT_EQ(Messages, QStringList{"Dosya indirilemedi.\r\nSunucu bir hata bildirdi (HTTP 404)."});
}

TEST_F(RunTest, InstallerFolderThatCannotBeWrittenIsToldAtOnceWithTheSystemsReason)
{
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    ServeSetupZip("QVC", "26.04.04");
    BuildRows();
    UntickAll();
    Tick("QVC");
    TLockedFolder locked(ProgramDir);
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";

    InstallerList()->StartInstall();

    // The cause is the folder, not the network: nothing was fetched, and nothing retried. The
    // user reads why in words; the system's text is the log's.
    const QString told = "Klasör oluşturulamadı: " + TempFolder().chopped(1) + "\r\nBu klasörü oluşturma izniniz yok.";
    EXPECT_EQ(Messages, QStringList{told});
    EXPECT_EQ(Server.requestCount("/qvc.zip"), 0);
    EXPECT_TRUE(LogText().contains("[Error] Kurulum başarısız (QVC9): Klasör oluşturulamadı: " + TempFolder().chopped(1)
                                   + " Bu klasörü oluşturma izniniz yok. (" + locked.Reason() + ')'))
        << LogText().toStdString();
}

TEST_F(RunTest, PackageLargerThanTheFreeSpaceIsKeptAndTheReasonTold)
{
    QList<QPair<QString, QByteArray>> parts{{"qvcsetup.exe", SetupScript(Log("QVC"))}};
    for (int i = 0; i < EntriesToPass(Path()); ++i)
        parts.append({QStringLiteral("data%1.bin").arg(i), "x"});
    Server.setFile("/qvc.zip", DeclareSizes(Zip("qvc", parts), kLargeEntrySize));
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    BuildRows();
    UntickAll();
    Tick("QVC");

    InstallerList()->StartInstall();

    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages.first().startsWith(
        "Tamrix Muhasebe için işlem sırasında hata oluştu.\r\nnot enough free space in " + TempFolder()
        + "setup/: the archive needs "))
        << Messages.first().toStdString();
    // The package is whole: it stays for when there is room, and is not fetched again.
    EXPECT_TRUE(QFileInfo::exists(TempFolder() + "qvc.zip"));
    EXPECT_EQ(Server.requestCount("/qvc.zip"), 1);
    EXPECT_TRUE(Runs("QVC").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "setup"));
    EXPECT_TRUE(LogText().contains("[Error] Kurulum hatası (QVC9): not enough free space in "));
}

TEST_F(RunTest, LogLinesKeepNoSecretOfTheAddress)
{
    // An address whose last segment is no file name: its text goes into the failure.
    const QString address =
        Server.url("/indir?anahtar=gizli123/").replace("http://", "http://kullanici:parola99@");
    Offer("QVC", {"26.04.04"}, {address});
    BuildRows();
    UntickAll();
    Tick("QVC");

    InstallerList()->StartInstall();

    ASSERT_EQ(Messages.size(), 1);
    const QString log = LogText();
    EXPECT_TRUE(log.contains("[Error] Kurulum hatası (QVC9): Kurulum paketinin adı geçersiz: "
                             + Server.url("/indir")))
        << log.toStdString();
    EXPECT_FALSE(log.contains("parola99")) << log.toStdString();
    EXPECT_FALSE(log.contains("gizli123")) << log.toStdString();
}

TEST_F(RunTest, NothingTickedSaysThereIsNothingToDo)
{
    Install("QVC", "26.02.01");
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    BuildRows();
    UntickAll();
    Tick("QVC");
    RowOf("QVC")->CheckProcess->SetChecked(false);

    InstallerList()->StartInstall();

    EXPECT_EQ(Messages, QStringList{NothingToDo});
    EXPECT_TRUE(Server.requests().isEmpty());
}

TEST_F(RunTest, CancelDuringTheTransferKeepsWhatArrivedAndSaysNothing)
{
    const QByteArray data(512 * 1024, 'z');
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    Server.setFile("/qvc.zip", data);
    Server.setThrottle("/qvc.zip", 64 * 1024);
    Offer("QVD", {"26.05.02"}, {Server.url("/qvd.zip")});
    ServeSetupZip("QVD", "26.05.02");
    BuildRows();
    UntickAll();
    Tick("QVC");
    Tick("QVD");
    // The user presses "İptal Et" once the first bytes are in.
    RowOf("QVC")->OnProgress = [](TAppPanel&, qint64 ABytesRead, qint64) {
        if (ABytesRead > 0)
            InstallerList()->Iptal = true;
    };

    InstallerList()->StartInstall();

    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    const qint64 partial = QFileInfo(TempFolder() + "qvc.zip.down").size();
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, data.size());
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "qvc.zip"));
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "setup"));
    EXPECT_EQ(Server.requestCount("/qvd.zip"), 0);
    EXPECT_EQ(RowOf("QVC")->height(), 50);
}

// --- download-only -------------------------------------------------------------------------------

struct TDownloadOnlyCase {
    const char* Name;
    QStringList Ticked;
    const char* Folder;     // "" no folder chosen; "temp" the program's own "Temp"; else below the test's
    bool TargetIsAFolder;   // the chosen folder holds a folder named as the package
    QStringList Messages;   // "*" stands for the message of a copy that failed
    int Copied;
};

void PrintTo(const TDownloadOnlyCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

const TDownloadOnlyCase DownloadOnlyCases[] = {
    {"CopiesEveryTickedPackage", {"QVC", "QVD"}, "out", false, {DownloadDone}, 2},
    {"NothingTickedSaysBoth", {}, "out", false, {NothingToDo, DownloadDone}, 0},
    {"NoFolderEndsTheRun", {"QVC"}, "", false, {}, 0},
    // The row was ticked: it failed, and said so, once; nothing was copied, so the run does not
    // end by calling the download done.
    {"CopyThatFailsIsNotCounted", {"QVC"}, "out", true, {"*"}, 0},
    {"ChosenFolderIsTempItself", {"QVC"}, "temp", false, {DownloadDone}, 1},
};

class DownloadOnlyTest : public RunTest, public ::testing::WithParamInterface<TDownloadOnlyCase> {};

TEST_P(DownloadOnlyTest, PackagesGoIntoTheChosenFolder)
{
    const TDownloadOnlyCase& c = GetParam();
    for (const QString& code : {QStringLiteral("QVC"), QStringLiteral("QVD")}) {
        Offer(code, {"26.04.04"}, {Server.url(u'/' + code.toLower() + QStringLiteral(".zip"))});
        Server.setFile(u'/' + code.toLower() + QStringLiteral(".zip"), code.toUtf8().repeated(1000));
    }
    const QString folder(QLatin1String(c.Folder));
    ChosenFolder = folder.isEmpty() ? QString() : folder == u"temp" ? TempFolder() : Path(folder);
    if (folder == u"temp")
        QDir().mkpath(TempFolder());
    if (folder == u"out") {
        // An older copy is replaced.
        WriteFile("out/qvd.zip", "older");
        if (c.TargetIsAFolder)
            QDir().mkpath(Path("out/qvc.zip"));
    }
    BuildRows();
    InstallerList()->SetIndirmeModu(true);
    for (const QString& code : c.Ticked)
        Tick(code);

    InstallerList()->StartInstall();

    EXPECT_EQ(FolderTitles, QStringList{"Download Klasörü Seçiniz"});
    ASSERT_EQ(Messages.size(), c.Messages.size()) << Messages.join(u'|').toStdString();
    for (qsizetype i = 0; i < Messages.size(); ++i) {
        if (c.Messages[i] == u"*")
            EXPECT_EQ(Messages[i], "Dosya seçilen klasöre kopyalanamadı: " + ChosenFolder + "\r\nDosya yazılamadı."
                                       "\r\nDosya şurada duruyor: " + TempFolder() + "qvc.zip");
        else
            EXPECT_EQ(Messages[i], c.Messages[i]);
    }
    EXPECT_EQ(InstallerList()->TotalDownload(), c.Copied);
    for (const QString& code : c.Ticked) {
        const QString name = code.toLower() + QStringLiteral(".zip");
        if (folder.isEmpty()) {
            EXPECT_EQ(Server.requestCount(u'/' + name), 0);
            continue;
        }
        EXPECT_EQ(ReadFile(TempFolder() + name), code.toUtf8().repeated(1000));
        if (!c.TargetIsAFolder) {
            EXPECT_EQ(ReadFile(ChosenFolder + u'/' + name), code.toUtf8().repeated(1000));
        }
        // Boxes that could be changed are cleared for the next run.
        EXPECT_FALSE(RowOf(code)->CheckProcess->Checked());
    }
    // Nothing was installed.
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + "setup"));
    EXPECT_EQ(InstallerList()->TotalInstall(), 0);
}

INSTANTIATE_TEST_SUITE_P(DownloadOnly, DownloadOnlyTest, ::testing::ValuesIn(DownloadOnlyCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// --- the installer's own row -------------------------------------------------------------------

class SelfUpdateTest : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SelfUpdateTest, InstallerStartsItsSetupAndEnds)
{
    const bool quick = GetParam();
    Settings.HizliKurulum = quick;
    Offer("QVA", {"26.03.01"}, {Server.url("/qva.zip")});
    Server.setFile("/qva.zip", Zip("qva", {{"qvasetup.exe", SetupScript(Log("QVA"))}}));
    Offer("QVC", {"26.04.04"}, {Server.url("/qvc.zip")});
    ServeSetupZip("QVC", "26.04.04");
    BuildRows();
    ASSERT_TRUE(RowOf("QVA")->CheckProcess->Checked());
    Tick("QVC");

    InstallerList()->StartInstall();

    EXPECT_EQ(Messages, QStringList{SelfUpdate});
    EXPECT_EQ(HaltCodes, QList<int>{0});
    // It was not waited for: its note arrives when it has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Runs("QVA").isEmpty(); }, 10000));
    const QStringList expected = quick ? QStringList{"/NOCANCEL", "/SILENT"} : QStringList{};
    EXPECT_EQ(Runs("QVA"), QList<QStringList>{expected});
    // The other rows wait for the next start.
    EXPECT_EQ(Server.requestCount("/qvc.zip"), 0);
    EXPECT_TRUE(RowOf("QVC")->CheckProcess->Checked());
}

INSTANTIATE_TEST_SUITE_P(QuickOrNot, SelfUpdateTest, ::testing::Bool(),
                         [](const auto& AInfo) { return AInfo.param ? "Quick" : "Plain"; });

}  // namespace
}  // namespace vt::test
