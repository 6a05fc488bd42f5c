// The installer's main window: the start timer with the install-type dialogs, the catalogue load
// from a loopback control-panel computer or web service, the bottom bar during a run, the row
// menu, the settings in "settings.ini", the translation of texts and the pictures of the window.

#include "installer/anaformf.h"
#include "installer/waitanimation.h"

#include "installerfixture.h"
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "platform/win/shellopen.h"
#include "installer/yardimpopup.h"
#include "tests/support/httpserver.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/modaldriver.h"
#include "vtlib/core/product/appinfolist.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/product/utils_install.h"
#include "vtlib/core/base/versiyonrec.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/settings/vtstorage.h"
#include "vtlib/genel/tests/previews.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <future>
#include <memory>

using namespace Qt::StringLiterals;

namespace vt {
namespace {

// Upper bound for every wait in these tests, also used as the catalogue load timeout in SetUp, so
// a hung request ends within the same limit.
constexpr int kWaitMs = 20000;

// The driver presses buttons by caption, so these texts must match the dialog's captions exactly.
const QString ServerButton = u"Bu bilgisayar sunucu (server) bilgisayar olarak kullanılacak"_s;
const QString ClientButton = u"Bu bilgisayar istemci (client) bilgisayar olarak kullanılacak"_s;
// The failure text appears both in a message box and on the wait panel's label; tests compare both
// against it.
const QString ConnectFailure = u"Sunucu bağlantısı yapılamadı lütfen daha sonra tekrar deneyiniz."_s;
// The path the window requests from the web service for a server's catalogue; its request count
// shows whether a load was tried.
const QString ApiPath = u"/api/TamrixApi/v1"_s;

// The label's text, laid out as the label lays it out, within its box.
bool TextFits(const QLabel* ALabel)
{
    const QRect room = ALabel->contentsRect();
    // Lays the text out with the label's own alignment and wrapping; text that is clipped or runs
    // past the box gives a bounding rectangle larger than the contents rectangle.
    const int flags = int(ALabel->alignment()) | (ALabel->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return room.contains(ALabel->fontMetrics().boundingRect(room, flags, ALabel->text()));
}

class AnaFormTest : public test::InstallerTest {
protected:
    void SetUp() override
    {
        InstallerTest::SetUp();
        // The rows read the window, not the fixture's settings.
        FOldSettings = SetRunSettingsProc({});
        // The maker's web service is a loopback server that answers with an error page.
        ASSERT_TRUE(WebService.isListening());
        // Every web catalogue load fails with ConnectFailure unless a test installs its own
        // handler for ApiPath.
        WebService.setHtml(ApiPath, "<!DOCTYPE html><html><body>Bakımda</body></html>");
        // The two environment values live in optionals so that TearDown can end them at a chosen
        // point, after the servers and loads have stopped.
        FService.emplace("TAMRIX_SERVICE_URL", WebService.baseUrl());
        FKey.emplace("TAMRIX_KEY_1", u"kurulum-anahtarı"_s);
        // The key store and key setting reader are cleared before BuildBuiltInKeys, so the keys
        // are built with the environment just set.
        SetKeyStore({});
        SetKeySettingReader({});
        BuildBuiltInKeys();
        TAppInfoList::SetWebLoadTimeout(kWaitMs);
        // Panel listens from construction; WriteClientSettings puts its port into the settings.
        ASSERT_TRUE(Panel.isListening());
    }

    void TearDown() override
    {
        // The window goes first, then the servers; the wait below keeps a background catalogue
        // load from outliving the test and reaching the next one.
        Form.reset();
        WebService.stop();
        Panel.stop();
        EXPECT_TRUE(QTest::qWaitFor([] { return TAppInfoList::WebLoadsRunning() == 0; }, kWaitMs));
        // The remaining steps undo SetUp in reverse order, the base fixture last.
        TAppInfoList::SetWebLoadTimeout(0);
        FService.reset();
        FKey.reset();
        SetRunSettingsProc(std::move(FOldSettings));
        InstallerTest::TearDown();
    }

    // "settings.ini" beside the program with these values.
    void WriteSettings(const QList<std::pair<QString, QString>>& AValues)
    {
        // ProgramDir ends with a separator, as the chopped(1) calls below rely on.
        QFile file(ProgramDir + u"settings.ini"_s);
        // Truncate replaces whatever a previous case wrote, so the file holds only these values.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A single "[VtStored]" section with CR LF line ends; the values are written as given,
        // with no escaping.
        QByteArray text = "[VtStored]\r\n";
        for (const auto& [name, value] : AValues)
            text += (name + u'=' + value).toUtf8() + "\r\n";
        file.write(text);
    }

    // A client whose control-panel computer is the loopback server Panel.
    void WriteClientSettings(quint16 APort)
    {
        // Type "2" is a client, as InstallTypeIsReadFromAndWrittenToTheSettings checks.
        WriteSettings({{u"INSTALLTYPE"_s, u"2"_s},
                       {u"KPIP"_s, u"127.0.0.1"_s},
                       {u"KPGUNCELLEMEPORT"_s, QString::number(APort)}});
    }

    // The product list and the main window, as the program makes them; with AStopTimer the start
    // timer is switched off before it can fire.
    TAnaFormF* MakeForm(bool AStopTimer = false)
    {
        // The product list must exist before the window is built; tests that build several windows
        // pair Form.reset with FreeInstallerList.
        InitInstallerList();
        Form = std::make_unique<TAnaFormF>();
        // Switched off right after construction, before show gives the event loop a chance to run
        // the 150 ms timer.
        if (AStopTimer)
            Form->TimerProgramYukle->SetEnabled(false);
        Form->show();
        return Form.get();
    }

    // Waits until the start timer's work has ended and no answer is left unused.
    bool WaitIdle(test::TModalDriver& ADriver)
    {
        // Idle means three things together: the driver has no scripted answer left, no catalogue
        // request is in flight, and the start timer is off.
        return QTest::qWaitFor(
            [&] { return ADriver.Pending() == 0 && !Form->CatalogueBusy() && !Form->TimerProgramYukle->Enabled(); },
            kWaitMs);
    }

    static QString ClassOf(const test::TModalDriver::TSeen& ASeen) { return ASeen.ClassName; }

    test::TLoopbackHttpServer WebService;
    test::TLoopbackHttpServer Panel;
    std::unique_ptr<TAnaFormF> Form;

private:
    // What SetRunSettingsProc({}) returned in SetUp; TearDown puts it back.
    TRunSettingsProc FOldSettings;
    std::optional<test::TScopedEnv> FService, FKey;
};

// --- the first start ---------------------------------------------------------------------------

TEST_F(AnaFormTest, FirstStartAsksTheTypeAgainAfterACancelledPanelDialogAndVazgecClosesWithoutSaving)
{
    // Scripted answers, used in order as dialogs open: client type, then "Vazgeç" on the
    // control-panel dialog, then "Vazgeç" on the second type dialog.
    test::TModalDriver driver;
    driver.Press(ClientButton);
    driver.Press(u"Vazgeç"_s);  // the control-panel dialog
    driver.Press(u"Vazgeç"_s);  // the install-type dialog once more

    TAnaFormF* form = MakeForm();
    // Right after construction the type is still unknown and the dialogs wait for the timer's
    // first shot.
    EXPECT_EQ(form->InstallType(), itNone);
    EXPECT_TRUE(form->TimerProgramYukle->Enabled());
    EXPECT_EQ(form->TimerProgramYukle->Interval(), 150);
    EXPECT_TRUE(driver.Seen().isEmpty()) << "nothing is asked before the timer fires";

    // The program ends by hiding the window once the second type dialog is cancelled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Pending() == 0 && !form->isVisible(); }, kWaitMs));
    ASSERT_EQ(driver.Seen().size(), 3);
    EXPECT_EQ(ClassOf(driver.Seen()[0]), u"vt::TK_KurulumTipF"_s);
    EXPECT_EQ(ClassOf(driver.Seen()[1]), u"vt::TK_KontrolPanelBilgiF"_s);
    EXPECT_EQ(ClassOf(driver.Seen()[2]), u"vt::TK_KurulumTipF"_s);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // Nothing was confirmed, so no settings file is written and no catalogue is requested.
    EXPECT_FALSE(QFile::exists(ProgramDir + u"settings.ini"_s));
    EXPECT_EQ(Panel.requestCount(u"/setupfiles.json"_s) + WebService.requestCount(ApiPath), 0);
}

TEST_F(AnaFormTest, FirstStartInAFolderThatCannotBeWrittenSaysWhyOnceAndEnds)
{
    // Makes ProgramDir unwritable for this scope; on a machine where that fails the test is
    // skipped rather than failed.
    test::TLockedFolder locked(ProgramDir);
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";
    // The expected message names the folder without its trailing separator, then the reason after
    // CR LF.
    const QString told = u"Kurulum ayarları şu klasöre kaydedilemedi: "_s + ProgramDir.chopped(1)
                         + u"\r\nBu klasöre yazma izniniz yok."_s;
    struct Case {
        const char* name;
        bool client;
    };
    // Both types reach the save: a client through the control-panel dialog, a server straight from
    // the type dialog.
    for (const Case& c : {Case{"client", true}, Case{"server", false}}) {
        SCOPED_TRACE(c.name);
        test::TModalDriver driver;
        if (c.client) {
            driver.Press(ClientButton);
            // Fills values that pass the dialog's own checks, so the failure comes from the save
            // alone.
            driver.Handle([](QWidget* AWindow) {
                AWindow->findChild<QLineEdit*>(u"EditIP"_s)->setText(u"127.0.0.1"_s);
                AWindow->findChild<QLineEdit*>(u"EditPORT"_s)->setText(u"3056"_s);
                test::TModalDriver::PressButton(AWindow, u"Tamam"_s);
            });
        } else {
            driver.Press(ServerButton);
        }
        // Acknowledges the single message about the failed save.
        driver.Press(u"OK"_s);

        TAnaFormF* form = MakeForm();
        // Told once; then the program ends, as it does when the first question is left unanswered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Pending() == 0 && !form->isVisible(); }, kWaitMs));
        QStringList classes;
        for (const test::TModalDriver::TSeen& seen : driver.Seen())
            classes << seen.ClassName;
        // Exactly one message box per case: the failure is told once and not repeated.
        EXPECT_EQ(classes, (c.client ? QStringList{u"vt::TK_KurulumTipF"_s, u"vt::TK_KontrolPanelBilgiF"_s, u"QMessageBox"_s}
                                     : QStringList{u"vt::TK_KurulumTipF"_s, u"QMessageBox"_s}));
        EXPECT_TRUE(driver.Seen().last().Text.startsWith(told)) << driver.Seen().last().Text.toStdString();
        EXPECT_EQ(driver.UnexpectedCount(), 0);
        EXPECT_FALSE(QFile::exists(ProgramDir + u"settings.ini"_s));
        EXPECT_EQ(Panel.requestCount(u"/setupfiles.json"_s) + WebService.requestCount(ApiPath), 0);
        // Each case builds its own list and window, so both are freed before the next.
        Form.reset();
        FreeInstallerList();
    }
}

// --- the catalogue -------------------------------------------------------------------------------

TEST_F(AnaFormTest, CatalogueFailureSendsAClientBackToTheTypeDialogAndKeepsAServerWaiting)
{
    // A port nobody listens on: the control-panel computer does not answer.
    quint16 closedPort = 0;
    {
        // A server started and stopped at once leaves a port that was just free, so connecting to
        // it is refused.
        test::TLoopbackHttpServer gone;
        closedPort = gone.port();
        gone.stop();
    }
    struct Case {
        const char* name;
        bool client;
    };
    for (const Case& c : {Case{"client", true}, Case{"server", false}}) {
        SCOPED_TRACE(c.name);
        // A client points at the dead port; a server needs only its type, since its catalogue
        // comes from the web service.
        if (c.client)
            WriteClientSettings(closedPort);
        else
            WriteSettings({{u"INSTALLTYPE"_s, u"1"_s}});
        test::TModalDriver driver;
        // "OK" acknowledges ConnectFailure; a client then gets the type dialog again, which
        // "Vazgeç" cancels.
        driver.Press(u"OK"_s);
        if (c.client)
            driver.Press(u"Vazgeç"_s);

        TAnaFormF* form = MakeForm();
        ASSERT_TRUE(WaitIdle(driver));
        ASSERT_EQ(driver.Seen().size(), c.client ? 2 : 1);
        EXPECT_EQ(driver.Seen()[0].Text, ConnectFailure);
        EXPECT_EQ(driver.UnexpectedCount(), 0);
        if (c.client) {
            EXPECT_EQ(ClassOf(driver.Seen()[1]), u"vt::TK_KurulumTipF"_s);
            EXPECT_FALSE(form->isVisible());
        } else {
            // A server asked the web service once, got the error page from SetUp, and stays on the
            // wait panel.
            EXPECT_EQ(WebService.requestCount(ApiPath), 1);
            EXPECT_TRUE(form->isVisible());
            // Only the wait panel and its cancel button show; the start button and the rows stay
            // hidden.
            EXPECT_TRUE(test::InstallerTest::Shown(form->PanelWait));
            EXPECT_TRUE(test::InstallerTest::Shown(form->SpeedButtonConnectCancel));
            EXPECT_FALSE(test::InstallerTest::Shown(form->ButtonIslem));
            EXPECT_FALSE(test::InstallerTest::Shown(form->sScrollBox1));
            // The attempt is over: the panel says so, and nothing turns as if it still waited.
            EXPECT_EQ(form->WaitLabel->Caption(), ConnectFailure);
            EXPECT_TRUE(TextFits(form->WaitLabel));
            EXPECT_FALSE(test::InstallerTest::Shown(form->Image1));
            EXPECT_FALSE(form->Image1->Running());
            // Stores a picture of the failed state for viewing outside the test.
            EXPECT_TRUE(test::SavePreview(form->grab().toImage(), u"mainwindow_catalogue_failed.png"_s));
            // "İptal" on the wait panel closes the program.
            form->SpeedButtonConnectCancel->Click();
            // The cancel button on the wait panel hides the window.
            EXPECT_FALSE(form->isVisible());
        }
        Form.reset();
        FreeInstallerList();
    }
}

TEST_F(AnaFormTest, ClientWhoseAttemptFailedConnectsAgainWithTheWaitPanelAsBefore)
{
    // The control panel answers with a web page at first: the attempt fails.
    Panel.setHtml(u"/setupfiles.json"_s, "<html><body>Bakımda</body></html>");
    // The panel first answers with HTML, so the first attempt fails.
    WriteClientSettings(Panel.port());
    test::TModalDriver driver;
    QString saidBehindTheDialog;
    bool ringBehindTheDialog = true;
    driver.Press(u"OK"_s);
    // Runs when the type dialog opens after the failure: it records what the window behind shows,
    // then switches the panel to a JSON answer before choosing client, so the retry succeeds.
    driver.Handle([&](QWidget* AWindow) {
        saidBehindTheDialog = Form->WaitLabel->Caption();
        ringBehindTheDialog = Shown(Form->Image1);
        Panel.setFile(u"/setupfiles.json"_s, R"({"qvcsetup":"26.04.04"})");
        test::TModalDriver::PressButton(AWindow, ClientButton);
    });
    // "Tamam" on the control-panel dialog, which shows the stored address and port.
    driver.Press(u"Tamam"_s);

    TAnaFormF* form = MakeForm();
    ASSERT_TRUE(WaitIdle(driver));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // While the dialog was open, the label kept the failure text and the ring was hidden.
    EXPECT_EQ(saidBehindTheDialog, ConnectFailure);
    EXPECT_FALSE(ringBehindTheDialog);
    // The next attempt connected; the panel was laid out for connecting again.
    EXPECT_EQ(Panel.requestCount(u"/setupfiles.json"_s), 2);
    EXPECT_NE(RowOf(u"QVC"_s), nullptr);
    EXPECT_EQ(form->WaitLabel->Caption(), u"Sunucuya Bağlanıyor..."_s);
    EXPECT_TRUE(Shown(form->Image1));
    EXPECT_TRUE(TextFits(form->WaitLabel));
}

TEST_F(AnaFormTest, ClientBuildsTheRowsTheControlPanelOffers)
{
    // Each offered key gives a row; here QVC and QVD appear, and QVA, QVB and QVS do not.
    Panel.setFile(u"/setupfiles.json"_s, R"({"qvcsetup":"26.04.04","qvd9setup":"26.05.03"})");
    WriteClientSettings(Panel.port());
    test::TModalDriver driver;

    TAnaFormF* form = MakeForm();
    // The address is built from the stored KPIP and KPGUNCELLEMEPORT and is known before the load
    // starts.
    EXPECT_EQ(form->KPAdres(), u"http://127.0.0.1:"_s + QString::number(Panel.port()));
    ASSERT_TRUE(WaitIdle(driver));
    // The start button may show only after WaitIdle returns, so it is waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(form->ButtonIslem); }, kWaitMs));
    EXPECT_TRUE(driver.Seen().isEmpty());
    EXPECT_EQ(Panel.requestCount(u"/setupfiles.json"_s), 1);

    ASSERT_NE(RowOf(u"QVC"_s), nullptr);
    ASSERT_NE(RowOf(u"QVD"_s), nullptr);
    EXPECT_EQ(RowOf(u"QVC"_s)->parentWidget(), form->RowArea());
    for (const QString& code : {u"QVA"_s, u"QVB"_s, u"QVS"_s})
        EXPECT_EQ(RowOf(code), nullptr) << code.toStdString();
    EXPECT_FALSE(Shown(form->PanelWait));
    EXPECT_TRUE(Shown(form->sScrollBox1));
    EXPECT_TRUE(Shown(form->ButtonInstallType));
    EXPECT_EQ(form->ButtonInstallType->Caption(), u"İstemci Kurulumu"_s);
    // ShowWaitPanel widens the window by one pixel; once the wait ends it is back to 739.
    EXPECT_EQ(form->ClientWidth(), 739) << "the window is back to its width once the wait is over";
}

TEST_F(AnaFormTest, InstallTypeButtonChangesTheTypeAndLoadsTheCatalogueAgain)
{
    Panel.setFile(u"/setupfiles.json"_s, R"({"qvcsetup":"26.04.04"})");
    WriteClientSettings(Panel.port());
    test::TModalDriver driver;
    TAnaFormF* form = MakeForm();
    ASSERT_TRUE(WaitIdle(driver));
    ASSERT_NE(RowOf(u"QVC"_s), nullptr);
    EXPECT_EQ(RowOf(u"QVS"_s), nullptr);

    // "Vazgeç", and a client whose control-panel dialog is cancelled, change nothing.
    driver.Press(u"Vazgeç"_s);
    // The first click meets "Vazgeç" in the type dialog.
    form->ButtonInstallType->Click();
    driver.Press(ClientButton);
    driver.Press(u"Vazgeç"_s);
    // This click chooses client, then cancels the control-panel dialog; neither click changes the
    // type, starts the timer or requests anything.
    form->ButtonInstallType->Click();
    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_FALSE(form->TimerProgramYukle->Enabled());
    EXPECT_EQ(form->InstallType(), itClient);
    EXPECT_EQ(Panel.requestCount(u"/setupfiles.json"_s), 1);

    // A confirmed client loads the control panel's catalogue again and rebuilds the rows.
    Panel.setFile(u"/setupfiles.json"_s, R"({"qvcsetup":"26.04.04","qvssetup":"26.03.01"})");
    driver.Press(ClientButton);
    driver.Press(u"Tamam"_s);
    // Client with "Tamam" this time: the timer is re-armed at once and the panel is asked a second
    // time.
    form->ButtonInstallType->Click();
    EXPECT_TRUE(form->TimerProgramYukle->Enabled());
    ASSERT_TRUE(WaitIdle(driver));
    EXPECT_EQ(Panel.requestCount(u"/setupfiles.json"_s), 2);
    EXPECT_NE(RowOf(u"QVS"_s), nullptr);

    // A server: stored, saved, and the catalogue comes from the web service now.
    driver.Press(ServerButton);
    driver.Press(u"OK"_s);
    // Server, with "OK" for the connection failure that follows.
    form->ButtonInstallType->Click();
    EXPECT_EQ(form->InstallType(), itServer);
    EXPECT_EQ(form->ButtonInstallType->Caption(), u"Sunucu Kurulumu"_s);
    QFile file(ProgramDir + u"settings.ini"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The new type is written to the file at once.
    EXPECT_TRUE(file.readAll().contains("INSTALLTYPE=1"));
    ASSERT_TRUE(WaitIdle(driver));
    EXPECT_EQ(WebService.requestCount(ApiPath), 1);
    // The web service still answers with the error page, so the server ends on the wait panel.
    EXPECT_EQ(driver.Seen().last().Text, ConnectFailure);
    EXPECT_TRUE(Shown(form->PanelWait));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(AnaFormTest, InstallTypeThatCannotBeSavedIsToldAndChangesNothing)
{
    Panel.setFile(u"/setupfiles.json"_s, R"({"qvcsetup":"26.04.04"})");
    WriteClientSettings(Panel.port());
    test::TModalDriver driver;
    TAnaFormF* form = MakeForm();
    ASSERT_TRUE(WaitIdle(driver));
    // A folder stands where the file is written: the save fails whoever runs the test.
    ASSERT_TRUE(QFile::remove(ProgramDir + u"settings.ini"_s));
    // A folder named settings.ini makes writing the file fail whatever rights the user has.
    ASSERT_TRUE(QDir().mkpath(ProgramDir + u"settings.ini"_s));

    driver.Press(ServerButton);
    driver.Press(u"OK"_s);
    form->ButtonInstallType->Click();

    EXPECT_EQ(driver.Pending(), 0);
    // Two windows: the type dialog and the message about the failed save.
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_TRUE(driver.Seen()[1].Text.startsWith(u"Kurulum ayarları şu klasöre kaydedilemedi: "_s + ProgramDir.chopped(1)
                                                 + u"\r\nDosya yazılamadı."_s))
        << driver.Seen()[1].Text.toStdString();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // The type, its caption and the idle timer all stay as they were for the client.
    EXPECT_EQ(form->InstallType(), itClient);
    EXPECT_EQ(form->ButtonInstallType->Caption(), u"İstemci Kurulumu"_s);
    EXPECT_FALSE(form->TimerProgramYukle->Enabled()) << "nothing is loaded for a type that was not kept";
    EXPECT_TRUE(QFileInfo(ProgramDir + u"settings.ini"_s).isDir());
}

// --- the updater ---------------------------------------------------------------------------------

TEST_F(AnaFormTest, CreationHashesAndStartsTheUpdaterBesideTheControlPanel)
{
    // The two hashes are removed first, so the values checked below can only have come from
    // building the window.
    RuntimeCache()->Remove(u"QVB_HASH"_s);
    RuntimeCache()->Remove(u"QWB_HASH"_s);
    const QString folder = App(u"QVB"_s)->AppFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString marker = Path(u"updater-arguments"_s);
    // A file named as the control panel, and a shell script as the updater that writes its
    // argument count ($#) to the marker file.
    const std::pair<QString, QByteArray> files[] = {
        {u"yonetici9.exe"_s, "the control panel"},
        {u"surumci.exe"_s, "#!/bin/sh\necho \"$#\" > '" + marker.toUtf8() + "'\n"},
    };
    for (const auto& [name, content] : files) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // With the timer off, everything checked here happens during construction.
    MakeForm(true);
    EXPECT_EQ(RuntimeCache()->Get(u"QVB_HASH"_s).ToString(), TUtils::MD5File(folder + u"yonetici9.exe"_s));
    EXPECT_EQ(RuntimeCache()->Get(u"QWB_HASH"_s).ToString(), TUtils::MD5File(folder + u"surumci.exe"_s));
    QFile started(marker);
    // The updater runs as its own process, so the marker is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() > 0; }, kWaitMs)) << "the updater was started";
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // "0" is the argument count, so the updater got no parameters.
    EXPECT_EQ(started.readAll().trimmed(), "0") << "without parameters";
}

// --- the bottom bar during a run -----------------------------------------------------------------

TEST_F(AnaFormTest, StartButtonOnlyCancelsWhileARunGoesOn)
{
    Panel.setFile(u"/setupfiles.json"_s, R"({"qvcsetup":"26.04.04"})");
    WriteClientSettings(Panel.port());
    test::TModalDriver driver;
    TAnaFormF* form = MakeForm();
    ASSERT_TRUE(WaitIdle(driver));
    ASSERT_NE(RowOf(u"QVC"_s), nullptr);

    // Download-only mode: the run asks for its folder first, and the click comes meanwhile.
    form->CheckBoxDownload->SetChecked(true);
    // Checking the box switches the list to download-only mode, and the row's box reads "İndir".
    EXPECT_TRUE(InstallerList()->IndirmeModu());
    EXPECT_EQ(RowOf(u"QVC"_s)->CheckProcess->Caption(), u"İndir"_s);

    int asked = 0;
    // Replaces the folder picker and returns the previous one; the click below calls it while the
    // run is active. Returning an empty folder ends the run.
    const auto before = SetSelectFolderProc([&](const QString&, const QString&) {
        // A second call would mean a second run had started.
        if (++asked > 1)
            return QString();
        EXPECT_TRUE(form->Running());
        EXPECT_EQ(form->ButtonIslem->Caption(), u"İptal Et"_s);
        // During a run the start button carries tag 2 and cancel's caption.
        EXPECT_EQ(vcl::Tag(form->ButtonIslem), 2);
        EXPECT_FALSE(Enabled(form->ButtonInstallType));
        EXPECT_FALSE(Enabled(form->CheckBoxDownload));
        // Even a click that finds the start tag again only cancels.
        vcl::SetTag(form->ButtonIslem, 1);
        // With tag 1 restored by hand the click still only cancels, because the window is running.
        form->ButtonIslem->Click();
        EXPECT_TRUE(InstallerList()->Iptal);
        EXPECT_FALSE(Enabled(form->ButtonIslem));
        EXPECT_FALSE(Shown(form->SpeedButtonConnectCancel));
        return QString();
    });
    // The picker is called inside this click, so by the next line the run has ended.
    form->ButtonIslem->Click();
    SetSelectFolderProc(before);

    EXPECT_EQ(asked, 1) << "no second run started";
    EXPECT_FALSE(form->Running());
    EXPECT_EQ(form->ButtonIslem->Caption(), u"İşleme Başla"_s);
    // After the run the button is back to tag 1 and its start caption, and the other controls are
    // enabled again.
    EXPECT_EQ(vcl::Tag(form->ButtonIslem), 1);
    EXPECT_TRUE(Enabled(form->ButtonIslem));
    EXPECT_TRUE(Enabled(form->ButtonInstallType));
    EXPECT_TRUE(Enabled(form->CheckBoxDownload));
    EXPECT_TRUE(driver.Seen().isEmpty());

    // Closing the window tells a run to stop.
    InstallerList()->Iptal = false;
    // Closing the window sets the list's cancel flag.
    form->close();
    EXPECT_TRUE(InstallerList()->Iptal);
}

TEST_F(AnaFormTest, ClicksAndTimerShotsDuringTheCatalogueLoadDoNothing)
{
    WriteSettings({{u"INSTALLTYPE"_s, u"1"_s}});
    test::TModalDriver driver;
    driver.Press(u"OK"_s);

    // The web service holds its answer until the clicks have come while the window waits.
    std::promise<void> release;
    // Shared, so the handler, which runs on the server's thread, holds its own copy of the future.
    std::shared_future<void> released = release.get_future().share();
    TAnaFormF* form = nullptr;
    bool busy = false, tagKept = false, captionKept = false;
    int seenDuring = -1;
    // Atomic because the handler runs on the server's thread.
    std::atomic<int> calls{0};
    // On the first request only, the clicks and a timer shot are queued onto the GUI thread and
    // the server thread blocks until they have run, so they land while the request is in flight.
    WebService.setHandler(ApiPath, [&, released](const test::THttpRequest&) {
        const test::THttpResponse page{200, {{"Content-Type", "text/html"}}, "<!DOCTYPE html><html></html>"};
        // Later requests are answered at once.
        if (++calls > 1)
            return page;
        QMetaObject::invokeMethod(qApp, [&] {
            busy = form->CatalogueBusy();
            form->ButtonIslemClick();
            form->ButtonInstallTypeClick();
            form->TimerProgramYukleTimer();
            tagKept = vcl::Tag(form->ButtonIslem) == 1;
            captionKept = form->ButtonIslem->Caption() == u"İşleme Başla"_s;
            seenDuring = int(driver.Seen().size());
            release.set_value();
        }, Qt::QueuedConnection);
        // Bounded, so a release that never comes cannot block the server for ever.
        released.wait_for(std::chrono::milliseconds(kWaitMs));
        return page;
    });

    form = MakeForm();
    ASSERT_TRUE(WaitIdle(driver));
    // Confirms the queued block really ran before the request ended.
    ASSERT_EQ(released.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(tagKept);
    EXPECT_TRUE(captionKept);
    EXPECT_EQ(seenDuring, 0) << "no dialog came from the clicks";
    // The timer shot during the load started no second request.
    EXPECT_EQ(WebService.requestCount(ApiPath), 1) << "the timer shot loaded nothing again";
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, ConnectFailure);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_TRUE(Shown(form->PanelWait));
}

TEST_F(AnaFormTest, WaitPanelAnimatesWhileTheCatalogueLoadsAndStandsStillAfter)
{
    WriteSettings({{u"INSTALLTYPE"_s, u"1"_s}});
    test::TModalDriver driver;
    driver.Press(u"OK"_s);

    // The web service holds its answer until the panel has been drawn a few frames apart.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    TAnaFormF* form = nullptr;
    QImage first, later;
    bool runningDuring = false, framesWent = false;
    std::atomic<int> calls{0};
    // Same holding pattern as above: the answer waits until the panel has been captured twice.
    WebService.setHandler(ApiPath, [&, released](const test::THttpRequest&) {
        const test::THttpResponse page{200, {{"Content-Type", "text/html"}}, "<!DOCTYPE html><html></html>"};
        if (++calls > 1)
            return page;
        QMetaObject::invokeMethod(qApp, [&] {
            runningDuring = form->Image1->Running();
            first = form->PanelWait->grab().toImage();
            const int from = form->Image1->Frame();
            // The frame counter wraps at Steps, so the difference is taken modulo Steps: from
            // Steps - 1 to 2 counts as 3.
            framesWent = QTest::qWaitFor(
                [&] { return (form->Image1->Frame() - from + TWaitAnimation::Steps) % TWaitAnimation::Steps >= 3; },
                kWaitMs);
            later = form->PanelWait->grab().toImage();
            release.set_value();
        }, Qt::QueuedConnection);
        released.wait_for(std::chrono::milliseconds(kWaitMs));
        return page;
    });

    form = MakeForm();
    ASSERT_TRUE(WaitIdle(driver));
    ASSERT_EQ(released.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(runningDuring);
    EXPECT_TRUE(framesWent);
    EXPECT_TRUE(test::LooksDrawn(first));
    EXPECT_NE(first, later) << "the panel's picture moves while the request runs";
    EXPECT_TRUE(test::SavePreview(first, u"waitpanel_frame_a.png"_s));
    EXPECT_TRUE(test::SavePreview(later, u"waitpanel_frame_b.png"_s));

    // The request has ended (in failure): the ring stands still, and so does the picture.
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_TRUE(Shown(form->PanelWait));
    EXPECT_FALSE(form->Image1->Running());
    // After the failure, processing events moves neither the frame nor the picture.
    const int stoppedAt = form->Image1->Frame();
    const QImage still = form->PanelWait->grab().toImage();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Image1->Frame(), stoppedAt);
    EXPECT_EQ(form->PanelWait->grab().toImage(), still);
}

// --- the row menu and the search -----------------------------------------------------------------

TEST_F(AnaFormTest, SelectAllTicksOnlyFreeBoxesAndLockedRowsStayTicked)
{
    WriteSettings({{u"INSTALLTYPE"_s, u"1"_s}});
    Offer(u"QVA"_s, {u"26.02.07"_s});
    Offer(u"QVB"_s, {u"26.03.01"_s});
    Offer(u"QVC"_s, {u"26.04.04"_s});
    // An older version is installed, so the row offers an update with a free, ticked box.
    Install(u"QVC"_s, u"26.01.01"_s);  // update: ticked, free
    Offer(u"QVD"_s, {u"26.05.03"_s});  // not installed: "Yükle", free
    Offer(u"QVS"_s, {u"26.03.01"_s});
    // Installed at the offered version: the row shows no box.
    Install(u"QVS"_s, u"26.03.01"_s);  // up to date: no box
    TAnaFormF* form = MakeForm(true);
    // With the timer off, the catalogue is loaded directly.
    form->StartWebKontrol();
    ASSERT_NE(RowOf(u"QVB"_s), nullptr);
    EXPECT_TRUE(RowOf(u"QVB"_s)->CheckProcess->Checked());
    ASSERT_FALSE(Enabled(RowOf(u"QVB"_s)->CheckProcess)) << "the control panel is locked on a server";
    EXPECT_FALSE(Shown(RowOf(u"QVS"_s)->CheckProcess));

    // Clearing touches only free boxes; QVB's locked box stays ticked.
    form->TumunuIptalEt->Click();
    EXPECT_TRUE(RowOf(u"QVB"_s)->CheckProcess->Checked());
    EXPECT_FALSE(RowOf(u"QVC"_s)->CheckProcess->Checked());
    EXPECT_FALSE(RowOf(u"QVD"_s)->CheckProcess->Checked());

    form->TumunuSec->Click();
    EXPECT_TRUE(RowOf(u"QVB"_s)->CheckProcess->Checked());
    EXPECT_TRUE(RowOf(u"QVC"_s)->CheckProcess->Checked());
    EXPECT_TRUE(RowOf(u"QVD"_s)->CheckProcess->Checked());
    EXPECT_FALSE(RowOf(u"QVS"_s)->CheckProcess->Checked()) << "a row without a box keeps its state";

    // The search hides rows; Ctrl+T's action empties it and shows them all again.
    form->Arama->SetText(u"zzzz"_s);
    EXPECT_FALSE(Shown(RowOf(u"QVC"_s)));
    form->ActAramaTemizle->Execute();
    EXPECT_TRUE(form->Arama->Text().isEmpty());
    EXPECT_TRUE(Shown(RowOf(u"QVC"_s)));
    EXPECT_EQ(form->ActAramaTemizle->ShortCut(), vcl::ShortCut('T', Qt::ControlModifier));

    // The wheel moves the rows by 24 pixels wherever it turns.
    QScrollBar* bar = form->sScrollBox1->verticalScrollBar();
    // The range must reach 48, so both steps below stay inside it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() >= 48; }, kWaitMs));
    bar->setValue(24);
    // One notch down (-120) moves from 24 to 48, one notch up moves back to 24.
    for (const auto& [delta, expected] : {std::pair{-120, 48}, std::pair{120, 24}}) {
        // Aimed at the form's corner, not at the scroll box, to show the wheel works anywhere on
        // the window.
        QWheelEvent wheel(QPointF(5, 5), form->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form, &wheel);
        EXPECT_EQ(bar->value(), expected) << delta;
    }
}

// --- help and the logo --------------------------------------------------------------------------

TEST_F(AnaFormTest, HelpMenuAndLogoOpenThePagesInTheInterfaceLanguage)
{
    // The desktop's opener is a script that notes what it was given.
    const QString opened = Path(u"opened"_s);
    const QString opener = Path(u"opener.sh"_s);
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Appends its first argument, the address it was asked to open, as one line.
        script.write("#!/bin/sh\necho \"$1\" >> '" + opened.toUtf8() + "'\n");
    }
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
    // Every page the window opens goes to this script until the guard restores the default opener.
    win::SetShellOpener(opener);
    const auto restore = qScopeGuard([] { win::SetShellOpener(QString()); });
    // Reads the addresses opened so far; no file yet means none.
    auto lines = [&] {
        QFile file(opened);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };

    test::TModalDriver driver;
    TAnaFormF* form = MakeForm(true);
    struct Case {
        bool turkish;
        QString button;  // of the help menu; empty: the logo
        QString language;
    };
    const Case cases[] = {
        {true, u"Tamrix Nasıl Kurulur ?"_s, u"/tr/"_s},
        {false, u"Tamrix Nasıl Kurulur ?"_s, u"/en/"_s},
        {true, u"VELTROSA Bilgi Bankası"_s, u"/tr/"_s},
        {false, u"VELTROSA Bilgi Bankası"_s, u"/en/"_s},
        {true, u"Tamrix 8 den Nasıl Upgrade Yaparım ?"_s, u"/tr/"_s},
        {true, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.toStdString() + (c.turkish ? " tr" : " en"));
        SetIsTurkishUI(c.turkish);
        // Each choice must add exactly one line.
        const qsizetype before = lines().size();
        if (c.button.isEmpty()) {
            // An empty button means the logo picture, clicked directly.
            QTest::mouseClick(form->Image2, Qt::LeftButton);
        } else {
            // The help button opens a popup, where the driver presses this choice.
            driver.Press(c.button);
            form->ButtonYardim->Click();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == before + 1; }, kWaitMs));
        const QString address = lines().last();
        EXPECT_TRUE(address.startsWith(u"https://"_s)) << address.toStdString();
        EXPECT_TRUE(address.contains(u".veltrosa.example/"_s)) << address.toStdString();
        if (!c.language.isEmpty()) {
            EXPECT_TRUE(address.contains(c.language)) << address.toStdString();
        }
    }
    const QStringList all = lines();
    // No two choices opened the same address.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << "every choice has a page of its own";

    // Without Turkish the upgrade guide is not offered.
    SetIsTurkishUI(false);
    bool upgradeHidden = false;
    // The popup is handled directly: the upgrade button's state is read and the popup closed
    // without a choice.
    driver.Handle([&](QWidget* AWindow) {
        upgradeHidden = static_cast<TYardimPopup*>(AWindow)->ButtonTam7Upgrade->isHidden();
        AWindow->close();
    });
    form->ButtonYardim->Click();
    EXPECT_TRUE(upgradeHidden);

    // The contact choice shows the about box with the program's name and release.
    driver.Press(u"VELTROSA İletişim Bilgileri"_s);
    // The contact choice opens a second window, the about box, which this handler closes.
    driver.Handle([](QWidget* AWindow) { AWindow->close(); });
    form->ButtonYardim->Click();
    ASSERT_EQ(driver.Pending(), 0);
    const test::TModalDriver::TSeen& about = driver.Seen().last();
    EXPECT_EQ(about.ClassName, u"vt::TAboutF"_s);
    EXPECT_EQ(about.Caption, form->Caption());
    EXPECT_TRUE(about.Text.contains(App(u"QVA"_s)->NameApp())) << about.Text.toStdString();
    EXPECT_TRUE(about.Text.contains(VersiyonStr(*App(u"QVA"_s)->vRelease()))) << about.Text.toStdString();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// --- settings ------------------------------------------------------------------------------------

TEST_F(AnaFormTest, InstallTypeIsReadFromAndWrittenToTheSettings)
{
    struct Case {
        const char* stored;  // nullptr: no settings file
        TInstallType expected;
        const char* caption;
    };
    // Only "1", "2" and "3" name a type; "0", "-1", "7", "abc" and a missing file all give none,
    // whose caption is an empty type name followed by " Kurulumu".
    const Case cases[] = {
        {nullptr, itNone, " Kurulumu"},
        {"1", itServer, "Sunucu Kurulumu"},
        {"2", itClient, "İstemci Kurulumu"},
        {"3", itServerClient, "Sunucu - İstemci Kurulumu"},
        {"0", itNone, " Kurulumu"},
        {"-1", itNone, " Kurulumu"},
        {"7", itNone, " Kurulumu"},
        {"abc", itNone, " Kurulumu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no file");
        // Removed first, so each case starts with no file or only its own value.
        QFile::remove(ProgramDir + u"settings.ini"_s);
        if (c.stored)
            WriteSettings({{u"INSTALLTYPE"_s, QString::fromLatin1(c.stored)}});
        TAnaFormF* form = MakeForm(true);
        EXPECT_EQ(form->InstallType(), c.expected);
        EXPECT_EQ(form->ButtonInstallType->Caption(), QString::fromUtf8(c.caption));
        // The window's settings object is the one the rest of the installer reads.
        EXPECT_EQ(InstallerSettings(), form->FsAyar);
        Form.reset();
        FreeInstallerList();
    }

    QFile::remove(ProgramDir + u"settings.ini"_s);
    TAnaFormF* form = MakeForm(true);
    EXPECT_EQ(form->Surucu(), u"C"_s);
    EXPECT_EQ(form->KPAdres(), u"http://192.168.1.100:3056"_s);
    // The setter changes the value in memory only; the file is written by SaveValues alone.
    form->SetInstallType(itServerClient);
    EXPECT_EQ(form->InstallType(), itServerClient);
    EXPECT_EQ(form->ButtonInstallType->Caption(), u"Sunucu - İstemci Kurulumu"_s);
    EXPECT_FALSE(QFile::exists(ProgramDir + u"settings.ini"_s)) << "only SaveValues writes the file";
    form->FsAyar->SaveValues();
    QFile file(ProgramDir + u"settings.ini"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("INSTALLTYPE=3"));
}

TEST_F(AnaFormTest, ControlPanelAddressIsTheStoredTextsAsTheyAre)
{
    WriteSettings({{u"KPIP"_s, u"kp-sunucu.firma"_s}, {u"KPGUNCELLEMEPORT"_s, u"8080"_s}});
    // Host and port go into the address exactly as stored, without checking.
    EXPECT_EQ(MakeForm(true)->KPAdres(), u"http://kp-sunucu.firma:8080"_s);
}

// --- translation ---------------------------------------------------------------------------------

TEST_F(AnaFormTest, TranslateTextGoesThroughTheLanguageFileBesideTheProgram)
{
    // Without a window: the text itself, line breaks as CR LF, no "&".
    EXPECT_EQ(TranslateText(u"A&B\nC"_s), u"AB\r\nC"_s);

    QFile lng(ProgramDir + u"language.lng"_s);
    ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
    // A language name line, then "Turkish=English" pairs; "^M" marks a line break inside a text.
    lng.write(u"English\r\nKaydet=Save\r\nSatır bir^MSatır iki=Line one^MLine two\r\n"
              u"Sunucu=Server\r\nKurulumu=Setup\r\nProgram Adı=Program Name\r\n"_s.toUtf8());
    lng.close();
    WriteSettings({{u"INSTALLTYPE"_s, u"1"_s}});
    TAnaFormF* form = MakeForm(true);
    // With this file beside the program the interface is not Turkish.
    EXPECT_FALSE(IsTurkishUI());

    // "&" is dropped before lookup; CR, LF, CR LF and "^M" all match the same entry; unknown text
    // comes back with CR LF breaks; a lone "&" stays; empty stays empty.
    const std::pair<QString, QString> cases[] = {
        {u"Kaydet"_s, u"Save"_s},
        {u"&Kaydet"_s, u"Save"_s},
        {u"Satır bir\r\nSatır iki"_s, u"Line one\r\nLine two"_s},
        {u"Satır bir\rSatır iki"_s, u"Line one\r\nLine two"_s},
        {u"Satır bir\nSatır iki"_s, u"Line one\r\nLine two"_s},
        {u"Satır bir^MSatır iki"_s, u"Line one\r\nLine two"_s},
        {u"Bilinmeyen\nmetin"_s, u"Bilinmeyen\r\nmetin"_s},
        {u"&"_s, u"&"_s},
        {QString(), QString()},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TranslateText(text), expected) << text.toStdString();
    // The type caption is built from translated parts: "Sunucu" and "Kurulumu" give "Server
    // Setup".
    EXPECT_EQ(form->ButtonInstallType->Caption(), u"Server Setup"_s);
    EXPECT_EQ(form->findChild<vcl::TsLabel*>(u"sLabel1"_s)->Caption(), u"Program Name"_s)
        << "the window itself is translated";
}

// --- the title ---------------------------------------------------------------------------------

// The title the window system gets: Qt's platform windows append the application's display name,
// when one was set, to every title that does not already end with it.
QString TitleShown(const QWidget* AWindow)
{
    QString title = AWindow->windowTitle();
    const QString displayName = QGuiApplication::applicationDisplayName();
    // The display name counts as set only when it differs from the application name.
    const bool displayNameSet = displayName != QCoreApplication::applicationName();
    if (displayNameSet && !title.endsWith(displayName))
        title += u" — "_s + displayName;
    return title;
}

TEST_F(AnaFormTest, WindowTitleReadsAsTheProductsFullVersionAlone)
{
    // Makes QVA the product whose name and version the window shows.
    TTamrixApp::SetDefaultApp(u"QVA"_s, 9, false);
    TAnaFormF* form = MakeForm(true);

    EXPECT_EQ(form->Caption(), u"VELTROSA Tamrix Kurulum s26.02.07"_s);
    EXPECT_EQ(TitleShown(form), u"VELTROSA Tamrix Kurulum s26.02.07"_s);
    // The application title, which message boxes use, has no version.
    EXPECT_EQ(vcl::Application().Title(), u"VELTROSA Tamrix Kurulum"_s) << "the message boxes' caption";
}

// --- pictures ------------------------------------------------------------------------------------

TEST_F(AnaFormTest, PicturesOfTheWindowReadyAndRunning)
{
    Panel.setFile(u"/setupfiles.json"_s,
                  R"({"qvcsetup":"26.04.04","qvd9setup":"26.05.03","qvssetup":"26.03.01","qvj9setup":"26.01.02"})");
    Install(u"QVC"_s, u"26.01.01"_s);
    Install(u"QVS"_s, u"26.03.01"_s);
    WriteClientSettings(Panel.port());
    test::TModalDriver driver;
    TAnaFormF* form = MakeForm();
    ASSERT_TRUE(WaitIdle(driver));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(form->ButtonIslem) && RowOf(u"QVC"_s); }, kWaitMs));
    // Lets pending layout and painting finish before the picture is taken.
    QCoreApplication::processEvents();

    const QImage ready = form->grab().toImage();
    // The ready window is 739 by 621 pixels.
    EXPECT_EQ(ready.size(), QSize(739, 621));
    EXPECT_TRUE(test::LooksDrawn(ready));
    EXPECT_TRUE(test::SavePreview(ready, u"mainwindow_ready.png"_s));

    // StartEvent(true) gives the window its running look; StartEvent(false) below restores it.
    form->StartEvent(true);
    const QImage running = form->grab().toImage();
    EXPECT_TRUE(test::LooksDrawn(running));
    EXPECT_NE(running, ready);
    EXPECT_TRUE(test::SavePreview(running, u"mainwindow_running.png"_s));
    form->StartEvent(false);

    form->ShowWaitPanel(true, QString());
    const QImage waiting = form->grab().toImage();
    // The wait panel widens the window by one pixel; hiding the panel brings it back to 739.
    EXPECT_EQ(waiting.width(), 740) << "the window is a pixel wider while it waits";
    EXPECT_TRUE(test::SavePreview(waiting, u"mainwindow_connecting.png"_s));
    form->ShowWaitPanel(false, QString());
    EXPECT_EQ(form->ClientWidth(), 739);
}

}  // namespace
}  // namespace vt
