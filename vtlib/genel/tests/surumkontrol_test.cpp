// The web version check: the comparison rules, the dialog shown and silent against a loopback
// page, its buttons and settings, and the automatic check by the days that passed.
#include "vtlib/genel/surumkontrolf.h"
#include "vtlib/genel/vtsurumkontrol.h"

#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/previews.h"

#include "platform/win/registry.h"
#include "platform/win/tests/winfixture.h"
#include "platform/rtl/stringlist.h"
#include "platform/threads/synchronize.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "tests/support/httpserver.h"
#include "tests/support/modaldriver.h"
#include "tests/support/recordingshell.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSlider>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TModalDriver;

// Each row gives the web version, the running version and whether the web one counts as newer;
// several rows pin behaviour that plain string order would not give, such as the empty and
// non-numeric running versions that still lose to a real web version.
TEST(SurumKarsilastirma, FollowsTheRulesAsWritten)
{
    const struct {
        const char* web;
        const char* running;
        bool newer;
    } rows[] = {
        {"26.02.07", "26.02.07", false},
        {"26.02.07", "26.02.06", true},
        {"26.02.07", "26.02.07 (Beta-3)", false},  // only the first eight characters count
        {"26.02.07", "26.02.07.4", false},
        {"100.01.01", "99.12.31", true},           // a shorter major part shortens the cut
        {"9.12.31", "10.01.01", false},            // a longer one lengthens it
        {"26.02.07", "26.03", true},               // 2603 against 260207: digits, not groups
        {"", "26.02.07", false},                   // no SURUM: version 0
        {"26.02.07", "", true},
        {"26.02.07", "abc", true},
    };
    // The streamed pair names the failing row, since one EXPECT covers every row.
    for (const auto& row : rows) {
        EXPECT_EQ(genel::SurumYeniMi(QString::fromLatin1(row.web), QString::fromLatin1(row.running)), row.newer)
            << row.web << " / " << row.running;
    }
}

class SurumKontrolTest : public test::GenelTest {
protected:
    // Every test starts from a loopback page that answers a newer version than the running one, so
    // a dialog opened without further setup lands in the update-needed state.
    void SetUp() override
    {
        GenelTest::SetUp();
        ASSERT_TRUE(Server.isListening());
        // The extra X=1 entry after the two known keys checks that unknown keys in the reply are
        // passed over.
        Server.setResponse(u"/surum.php"_s, 200, "SURUM=26.02.07<br>DOWNLOADLINK=https://indir.example/Kurulum.exe<br>X=1",
                           {{"Content-Type", "text/html; charset=utf-8"}});
        // Messages are collected and accepted here instead of being shown, so tests can assert on
        // the exact text and no message box blocks the run.
        Genel->FOnMessageHook = [this](bool& AAccept, TMesajHookType, const QString& AText, int&) {
            Messages << AText;
            AAccept = true;
        };
        Kontrol.VtGenel = Genel.get();
        Kontrol.SetCaption(u"Tamrix Kurulum"_s);
        Kontrol.SetProgName(u"Tamrix Kurulum"_s);
        Kontrol.SetProgKod(u"QVA9"_s);
        // The leading "s" is part of the stored version; the dialog labels show it without that
        // letter.
        Kontrol.SetProgVers(u"s26.02.06"_s);
        Kontrol.SetWebServicePage(Server.url(u"/surum.php"_s));
        // Pins today to 7 February 2026 so the day arithmetic in the automatic-check tests is
        // fixed; TearDown clears it so later tests go back to the real clock.
        genel::SetSurumBugunKaynagi([this] { return Today; });
    }

    void TearDown() override
    {
        genel::SetSurumBugunKaynagi(nullptr);
        GenelTest::TearDown();
    }

    // The dialog the driver hands over, once its check has run.
    static TSurumKontrolF* Checked(QWidget* AWindow)
    {
        // The driver hands over every window it sees, so a cast that fails means an unexpected
        // window, and the test fails rather than pressing buttons on it.
        auto* dialog = qobject_cast<TSurumKontrolF*>(AWindow);
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            // The check runs after the dialog appears, behind the wait panel; waiting for that
            // panel to hide, with a limit of 20000, means the labels asserted next already hold
            // the fetched result.
            EXPECT_TRUE(WaitPumping([&] { return dialog->PanelBekle->isHidden(); }, 20000));
        }
        return dialog;
    }

    // What the shell was asked to open, one "verb file" text a call.
    QStringList Opened() const
    {
        QStringList opened;
        for (const test::TRecordingShell::TCall& call : Shell.Calls)
            opened << call.Verb + u' ' + call.File + (call.Params.isEmpty() ? QString() : u' ' + call.Params);
        return opened;
    }

    QStringList SettingsLines() const
    {
        TStringList lines;
        // Reads the same file the component writes, so assertions see the real saved order of
        // keys.
        lines.LoadFromFile(Kontrol.AyarDosyasi());
        QStringList result;
        for (int i = 0; i < lines.Count(); ++i)
            result << lines[i];
        return result;
    }

    test::TLoopbackHttpServer Server;
    test::TRecordingShell Shell;
    TVTSurumKontrol Kontrol;
    QStringList Messages;
    TDateTime Today = EncodeDate(2026, 2, 7) + 0.5;
};

TEST_F(SurumKontrolTest, DefaultsAndSettingsFile)
{
    TVTSurumKontrol k;
    EXPECT_EQ(k.WebServicePage(), QString::fromLatin1(genel::SurumKontrolSayfasi));
    EXPECT_TRUE(k.WebServicePage().contains(u"veltrosa.example"_s));
    // The setter is ignored: the value stays fixed whatever is written.
    EXPECT_EQ(k.Abuout(), u"s1.05"_s);
    k.SetAbuout(u"x"_s);
    EXPECT_EQ(k.Abuout(), u"s1.05"_s);
    EXPECT_TRUE(k.UpdateButtonVisible());
    EXPECT_FALSE(k.OtoKontrol());
    EXPECT_EQ(k.UserName(), u"kelmo"_s);
    EXPECT_EQ(k.Password(), u"kelmo"_s);
    EXPECT_EQ(k.Port(), 21);
    EXPECT_EQ(k.GetFileName(), u"version.dll"_s);
    EXPECT_EQ(k.LCompany(), u"VELTROSA Yazılım"_s);
    // The environment variable overrides the built-in password, and it is read at construction, so
    // only a freshly made component sees it.
    qputenv("TAMRIX_SURUM_FTP_PASSWORD", "baska");
    EXPECT_EQ(TVTSurumKontrol().Password(), u"baska"_s);
    qunsetenv("TAMRIX_SURUM_FTP_PASSWORD");

    // The settings file carries the machine name, so two computers sharing one ini folder keep
    // separate check dates.
    EXPECT_EQ(Kontrol.AyarDosyasi(), Genel->IniDizini() + u"guncellemeayar_"_s + TVtGenelCmp::GetMachine() + u".ini"_s);
    // The computer's name as the component gives it: the registry's ComputerName first.
    test::TEnvGuard registryRoot("TAMRIX_REGISTRY_ROOT", Path(u"reg"_s));
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(u"SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName"_s, true));
    registry.WriteString(u"ComputerName"_s, u"MUHASEBE-PC"_s);
    EXPECT_EQ(Kontrol.AyarDosyasi(), Genel->IniDizini() + u"guncellemeayar_MUHASEBE-PC.ini"_s);
}

TEST_F(SurumKontrolTest, ShownNewerVersionOffersTheUpdate)
{
    // Turning automatic checking on is what makes the automatic-check panel visible in this
    // dialog.
    Kontrol.SetOtoKontrol(true);
    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        // The wait panel covers the dialog until the check has run.
        if (auto* waiting = qobject_cast<TSurumKontrolF*>(window); waiting && !waiting->PanelBekle->isHidden()) {
            EXPECT_EQ(waiting->PanelBekle->geometry(), waiting->rect());
            EXPECT_TRUE(test::SavePreview(waiting->grab().toImage(), u"surumkontrol_bekle.png"_s));
        }
        TSurumKontrolF* d = Checked(window);
        if (!d)
            return;
        EXPECT_EQ(d->Caption(), u"Tamrix Kurulum"_s);
        EXPECT_EQ(d->ClientWidth(), 378);
        // Only one of the two button bands stays visible, so the dialog loses one band's height of
        // 34.
        EXPECT_EQ(d->ClientHeight(), 389 - 34) << "one button band less";
        EXPECT_EQ(d->LabelPAdi->Caption(), u"Tamrix Kurulum"_s);
        // The code sent to the server is "QVA9" while the label shows "QVA".
        EXPECT_EQ(d->LabelPKodu->Caption(), u"QVA"_s) << "the generation digit goes";
        EXPECT_EQ(d->LabelPSurum->Caption(), u"26.02.07"_s);
        EXPECT_EQ(d->LabelKSurum->Caption(), u"26.02.06"_s);
        EXPECT_EQ(d->LabelDurum->Caption(), u"Güncelleme Yapılmalı."_s);
        EXPECT_FALSE(d->PanelGuncelle->isHidden());
        EXPECT_TRUE(d->PanelTamam->isHidden());
        EXPECT_FALSE(d->PanelOtoKontrol->isHidden());
        // With no settings file yet, the checkbox takes the component's own OtoKontrol value and
        // the interval defaults to 7.
        EXPECT_TRUE(d->CheckOtoKontrol->isChecked()) << "no settings file: ticked";
        EXPECT_EQ(d->TrackBarAralik->value(), 7);
        EXPECT_EQ(d->ButtonGuncelle->toolTip(), u"Güncelleme için siteye bağlan"_s);
        EXPECT_EQ(d->ButtonKapat->toolTip(), u"Pencereyi kapat"_s);
        const QImage picture = d->grab().toImage();
        EXPECT_TRUE(test::LooksDrawn(picture));
        EXPECT_TRUE(test::SavePreview(picture, u"surumkontrol_yeni.png"_s));
        d->ButtonGuncelle->click();
    });
    // Execute returns true because the web version 26.02.07 is newer than the running 26.02.06.
    EXPECT_TRUE(Kontrol.Execute(false));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    // Only the first request is inspected; the program code goes out unchanged as the prg query
    // value.
    EXPECT_EQ(Server.requests(u"/surum.php"_s).value(0).query, u"prg=QVA9"_s);
    EXPECT_EQ(Server.requests(u"/surum.php"_s).value(0).header("Accept"), "text/html, */*");
    EXPECT_EQ(Opened(), QStringList{u"OPEN https://indir.example/Kurulum.exe"_s});
    EXPECT_EQ(Shell.Calls.value(0).Show, win::swShowNormal);
    EXPECT_TRUE(Shell.Calls.value(0).IsDocument);
    EXPECT_EQ(Kontrol.DwnlAdres(), u"https://indir.example/Kurulum.exe"_s);
    // Closing the dialog writes only its own two keys when no file existed before.
    EXPECT_EQ(SettingsLines(), (QStringList{u"OTOKONTROL=True"_s, u"ARALIK=7"_s}));
}

TEST_F(SurumKontrolTest, ShownUpToDateOffersTamam)
{
    // Lines may come separated by line breaks as well as by "<br>".
    Server.setResponse(u"/surum.php"_s, 200, "SURUM=26.02.07\r\nDOWNLOADLINK=");
    // The suffix after the eighth character is ignored by the comparison, so this counts as equal
    // to 26.02.07.
    Kontrol.SetProgVers(u"s26.02.07 (Beta-3)"_s);
    Kontrol.SetProgKod(u"QVB"_s);
    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        TSurumKontrolF* d = Checked(window);
        if (!d)
            return;
        // OtoKontrol is left at its default (off), so the automatic-check panel of height 122 is
        // dropped as well as one button band.
        EXPECT_EQ(d->ClientHeight(), 389 - 34 - 122) << "no automatic-check panel";
        EXPECT_TRUE(d->PanelOtoKontrol->isHidden());
        EXPECT_EQ(d->LabelPKodu->Caption(), u"QVB"_s);
        EXPECT_EQ(d->LabelKSurum->Caption(), u"26.02.07 (Beta-3)"_s);
        EXPECT_EQ(d->LabelDurum->Caption(), u"Şu anda programın son sürümünü kullanmaktasınız."_s);
        EXPECT_FALSE(d->PanelTamam->isHidden());
        EXPECT_TRUE(d->PanelGuncelle->isHidden());
        const QImage picture = d->grab().toImage();
        EXPECT_TRUE(test::SavePreview(picture, u"surumkontrol_guncel.png"_s));
        d->ButtonTamam->click();
    });
    // Execute returns false when the running version is not older.
    EXPECT_FALSE(Kontrol.Execute(false));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(SurumKontrolTest, WithheldUpdateButtonShowsTamamAndTheExtraText)
{
    // With the update button withheld the dialog falls back to the Tamam panel, and the extra text
    // is appended to the status after one space.
    Kontrol.SetUpdateButtonVisible(false);
    Kontrol.SetUpdateMessageText(u"Güncelleme için bayinize başvurunuz."_s);
    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        TSurumKontrolF* d = Checked(window);
        if (!d)
            return;
        EXPECT_EQ(d->LabelDurum->Caption(), u"Güncelleme Yapılmalı. Güncelleme için bayinize başvurunuz."_s);
        EXPECT_FALSE(d->PanelTamam->isHidden());
        EXPECT_TRUE(d->PanelGuncelle->isHidden());
        EXPECT_TRUE(test::SavePreview(d->grab().toImage(), u"surumkontrol_bayi.png"_s));
        // Runs the close action directly instead of pressing a button; Execute still reports the
        // newer version.
        d->Kapat->Execute();
    });
    EXPECT_TRUE(Kontrol.Execute(false));
}

TEST_F(SurumKontrolTest, SilentCheckShowsTheDialogOnlyForANewerVersion)
{
    TModalDriver driver;
    // A silent run with an equal version asks the server but opens no window and writes no
    // settings file.
    Kontrol.SetProgVers(u"s26.02.07"_s);
    EXPECT_FALSE(Kontrol.Execute(true));
    EXPECT_TRUE(driver.Seen().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Kontrol.AyarDosyasi())) << "a dialog never shown keeps nothing";

    Kontrol.SetProgVers(u"s26.02.06"_s);
    driver.Handle([&](QWidget* window) {
        auto* d = qobject_cast<TSurumKontrolF*>(window);
        ASSERT_NE(d, nullptr);
        // In a silent run the check is finished before the dialog appears, so the wait panel is
        // already hidden and its timer off.
        EXPECT_TRUE(d->PanelBekle->isHidden()) << "checked before it showed";
        EXPECT_FALSE(d->PanelGuncelle->isHidden());
        EXPECT_FALSE(d->Timer1->Enabled());
        d->ButtonKapat->click();
    });
    EXPECT_TRUE(Kontrol.Execute(true));
    // One request per silent run: the equal version first, then the older one.
    EXPECT_EQ(Server.requestCount(u"/surum.php"_s), 2);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(SurumKontrolTest, AFailedRequestGivesNoNewerVersion)
{
    // The body names a far newer version, but a failed status must give no result at all.
    Server.setResponse(u"/surum.php"_s, 500, "SURUM=99.99.99");
    EXPECT_FALSE(Kontrol.Execute(true));
    // Silent runs swallow the failure; the following shown run reports it once through the message
    // hook.
    EXPECT_TRUE(Messages.isEmpty()) << "silent: nothing shown";

    TModalDriver driver;
    driver.Handle([&](QWidget* window) { Checked(window); });
    EXPECT_FALSE(Kontrol.Execute(false));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_EQ(Messages, QStringList{u"İstek zaman aşımına uğradı.\r\nLütfen internet bağlantınızı kontrol ediniz."_s});
}

TEST_F(SurumKontrolTest, UpdateWithoutAWebLinkOpensTheNewsPage)
{
    qputenv("TAMRIX_SURUM_NEWS_PAGE", "https://haber.example/guncelhaber.php");
    const auto restore = qScopeGuard([] { qunsetenv("TAMRIX_SURUM_NEWS_PAGE"); });
    // An empty link, a file URL and a local path are all refused as download targets, and in each
    // case the configured news page is opened instead.
    for (const QByteArray& link : {QByteArray(), QByteArray("file:///etc/passwd"), QByteArray("C:\\Kurulum.exe")}) {
        SCOPED_TRACE(link.toStdString());
        // The shell log is cleared each round so Opened reflects only this link.
        Shell.Calls.clear();
        Server.setResponse(u"/surum.php"_s, 200, "SURUM=26.02.07<br>DOWNLOADLINK=" + link);
        TModalDriver driver;
        driver.Handle([&](QWidget* window) {
            if (TSurumKontrolF* d = Checked(window))
                d->ButtonGuncelle->click();
        });
        EXPECT_TRUE(Kontrol.Execute(false));
        // The news page is opened with id and surum query parameters whose values are exactly as
        // asserted here.
        EXPECT_EQ(Opened(), QStringList{u"OPEN https://haber.example/guncelhaber.php?id=&surum=.02.06"_s});
    }
}

TEST_F(SurumKontrolTest, TheMarkerFileAsksTheTestServer)
{
    Server.setResponse(u"/test.php"_s, 200, "SURUM=30.01.01");
    qputenv("TAMRIX_SURUM_TEST_PAGE", Server.url(u"/test.php"_s).toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("TAMRIX_SURUM_TEST_PAGE"); });
    // The presence of this file alone switches the check to the test page given in the
    // environment; the main page gets no request at all.
    WriteFile(u"VELTROSA/Tamrix9/surumtest.txt"_s, "");
    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        if (TSurumKontrolF* d = Checked(window)) {
            EXPECT_EQ(d->LabelPSurum->Caption(), u"30.01.01"_s);
            d->ButtonKapat->click();
        }
    });
    EXPECT_TRUE(Kontrol.Execute(true));
    EXPECT_EQ(Server.requestCount(u"/surum.php"_s), 0);
    EXPECT_EQ(Server.requestCount(u"/test.php"_s), 1);
}

TEST_F(SurumKontrolTest, TheDialogKeepsItsSettingsAndLeavesTheOthers)
{
    // A pre-existing file with automatic checking off, a non-numeric interval and a key the dialog
    // does not own.
    TStringList ayar;
    ayar.Add(u"OTOKONTROL=False"_s);
    ayar.Add(u"ARALIK=on"_s);
    ayar.Add(u"SONKONTROLYIL=2020"_s);
    ayar.SaveToFile(Kontrol.AyarDosyasi());
    // The file's OTOKONTROL=False wins over the component setting when the dialog fills its
    // checkbox.
    Kontrol.SetOtoKontrol(true);
    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        TSurumKontrolF* d = Checked(window);
        if (!d)
            return;
        EXPECT_FALSE(d->CheckOtoKontrol->isChecked());
        // The interval group is shown only while the checkbox is ticked.
        EXPECT_TRUE(d->GroupAralik->isHidden());
        EXPECT_EQ(d->TrackBarAralik->value(), 7) << "ARALIK that is no number";
        d->CheckOtoKontrol->setChecked(true);
        EXPECT_FALSE(d->GroupAralik->isHidden());
        d->TrackBarAralik->setValue(12);
        // The interval label follows the slider value as it moves.
        EXPECT_EQ(d->LabelAralik->Caption(), u"12"_s);
        EXPECT_TRUE(test::SavePreview(d->grab().toImage(), u"surumkontrol_ayar.png"_s));
        d->ButtonKapat->click();
    });
    Kontrol.Execute(false);
    // The dialog rewrites its two keys in place and keeps SONKONTROLYIL and the line order.
    EXPECT_EQ(SettingsLines(), (QStringList{u"OTOKONTROL=True"_s, u"ARALIK=12"_s, u"SONKONTROLYIL=2020"_s}));
}

TEST_F(SurumKontrolTest, AutomaticCheckByTheDaysThatPassed)
{
    // An up-to-date running version keeps every silent check from opening a dialog, so only
    // requests and the file are observed.
    Kontrol.SetProgVers(u"s26.02.07"_s);  // up to date: the silent check shows nothing
    const QString file = Kontrol.AyarDosyasi();

    // A fresh installation: the file is made with today, and nothing is asked yet.
    Kontrol.OtoKontrolYap();
    // With no file, the first call writes today as the last check (day 7, month 2, year 2026) and
    // does not ask the server.
    EXPECT_EQ(SettingsLines(), (QStringList{u"OTOKONTROL=True"_s, u"ARALIK=7"_s, u"SONKONTROLGUN=7"_s,
                                            u"SONKONTROLAY=2"_s, u"SONKONTROLYIL=2026"_s}));
    EXPECT_EQ(Server.requestCount(u"/surum.php"_s), 0);

    struct Row {
        const char* name;
        QStringList lines;
        bool asks;
    };
    // Today is 7 February 2026. sixDays: 1 February is 6 days back, under the interval of 7.
    // sevenDays: 31 January is exactly 7 days back, so it asks. lowerCaseTrue: only "True" counts
    // as on. Missing or non-numeric values and the impossible date 31 February all lead to a
    // request. longInterval: 10 January is 28 days back, under 30.
    const Row rows[] = {
        {"sixDays", {u"OTOKONTROL=True"_s, u"ARALIK=7"_s, u"SONKONTROLGUN=1"_s, u"SONKONTROLAY=2"_s, u"SONKONTROLYIL=2026"_s}, false},
        {"sevenDays", {u"OTOKONTROL=True"_s, u"ARALIK=7"_s, u"SONKONTROLGUN=31"_s, u"SONKONTROLAY=1"_s, u"SONKONTROLYIL=2026"_s}, true},
        {"switchedOff", {u"OTOKONTROL=False"_s, u"ARALIK=7"_s, u"SONKONTROLYIL=2000"_s}, false},
        {"lowerCaseTrue", {u"OTOKONTROL=true"_s, u"SONKONTROLYIL=2000"_s}, false},
        {"defaults", {u"OTOKONTROL=True"_s}, true},
        {"notNumbers", {u"OTOKONTROL=True"_s, u"ARALIK=x"_s, u"SONKONTROLGUN=a"_s, u"SONKONTROLAY=b"_s, u"SONKONTROLYIL=c"_s}, true},
        {"noSuchDay", {u"OTOKONTROL=True"_s, u"ARALIK=30"_s, u"SONKONTROLGUN=31"_s, u"SONKONTROLAY=2"_s, u"SONKONTROLYIL=2026"_s}, true},
        {"longInterval", {u"OTOKONTROL=True"_s, u"ARALIK=30"_s, u"SONKONTROLGUN=10"_s, u"SONKONTROLAY=1"_s, u"SONKONTROLYIL=2026"_s}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the request log so each row's count starts from zero.
        Server.clearLog();
        TStringList ayar;
        ayar.Assign(row.lines);
        ayar.SaveToFile(file);
        Kontrol.OtoKontrolYap();
        EXPECT_EQ(Server.requestCount(u"/surum.php"_s), row.asks ? 1 : 0);
        TStringList after;
        after.LoadFromFile(file);
        if (row.asks) {
            EXPECT_EQ(after.Values(u"SONKONTROLGUN"_s), u"7"_s);
            EXPECT_EQ(after.Values(u"SONKONTROLAY"_s), u"2"_s);
            EXPECT_EQ(after.Values(u"SONKONTROLYIL"_s), u"2026"_s);
        } else {
            // A row that does not ask must leave the file byte for byte as written.
            EXPECT_EQ(after.Text(), ayar.Text()) << "left as it was";
        }
    }

    // A failed request moves the day on too.
    Server.setResponse(u"/surum.php"_s, 503, "");
    TStringList ayar;
    ayar.Assign(QStringList{u"OTOKONTROL=True"_s, u"SONKONTROLYIL=2000"_s});
    ayar.SaveToFile(file);
    Kontrol.OtoKontrolYap();
    TStringList after;
    after.LoadFromFile(file);
    EXPECT_EQ(after.Values(u"SONKONTROLYIL"_s), u"2026"_s);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(SurumKontrolTest, TheDialogsSettingsSurviveTheAutomaticCheck)
{
    TStringList ayar;
    // An old last-check year makes the automatic check due, and the newer web version makes the
    // silent check open the dialog.
    ayar.Assign(QStringList{u"OTOKONTROL=True"_s, u"ARALIK=7"_s, u"SONKONTROLYIL=2000"_s});
    ayar.SaveToFile(Kontrol.AyarDosyasi());
    Kontrol.SetOtoKontrol(true);
    TModalDriver driver;
    driver.Handle([&](QWidget* window) {
        if (auto* d = qobject_cast<TSurumKontrolF*>(window)) {
            d->CheckOtoKontrol->setChecked(false);
            d->ButtonKapat->click();
        }
    });
    Kontrol.OtoKontrolYap();
    EXPECT_EQ(driver.Seen().size(), 1);
    TStringList after;
    after.LoadFromFile(Kontrol.AyarDosyasi());
    // The day stamp written after the check does not undo the dialog's unticked setting; both
    // survive in the file.
    EXPECT_EQ(after.Values(u"OTOKONTROL"_s), u"False"_s);
    EXPECT_EQ(after.Values(u"SONKONTROLYIL"_s), u"2026"_s);
}

TEST_F(SurumKontrolTest, WebdeSurumKontrolChecksSilently)
{
    // The page comes from the environment here, not from a component set up by the test.
    qputenv("TAMRIX_SURUM_PAGE", Server.url(u"/surum.php"_s).toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("TAMRIX_SURUM_PAGE"); });
    TModalDriver driver;
    // An equal version: false and no window.
    EXPECT_FALSE(Genel->WebdeSurumKontrol(u"QVA9"_s, u"Tamrix Kurulum"_s, u"s26.02.07"_s));
    EXPECT_TRUE(driver.Seen().isEmpty());
    driver.Handle([&](QWidget* window) {
        auto* d = qobject_cast<TSurumKontrolF*>(window);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->LabelPAdi->Caption(), u"Tamrix Kurulum"_s);
        d->ButtonKapat->click();
    });
    EXPECT_TRUE(Genel->WebdeSurumKontrol(u"QVA9"_s, u"Tamrix Kurulum"_s, u"s25.01.01"_s));
    // The second request belongs to the older version and still sends the program code as prg.
    EXPECT_EQ(Server.requests(u"/surum.php"_s).value(1).query, u"prg=QVA9"_s);
}

}  // namespace
}  // namespace vt
