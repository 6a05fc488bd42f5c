// The installer's four dialogs: the install type and drive, the control-panel address and port,
// the help menu's codes and the help text in both languages.

#include "installer/k_kontrolpanelbilgif.h"
#include "installer/k_kurulumtipf.h"
#include "installer/yardimf.h"
#include "installer/yardimpopup.h"

#include "installerfixture.h"

#include "platform/rtl/ansi.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/smemo.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/modaldriver.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/settings/vtstorage.h"
#include "vtlib/genel/tests/previews.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace vt {
namespace {

using test::TModalDriver;

// The four texts the control-panel dialog may show, each compared whole against what the fixture's
// message hook collected; every validation case expects exactly one of them or none.
const QString MsgNoAddress = QStringLiteral("IP adresini giriniz");
const QString MsgBadAddress = QStringLiteral("Geçerli bir IP adresi veya bilgisayar adı giriniz");
const QString MsgNoPort = QStringLiteral("Güncelleme port numarasını giriniz");
const QString MsgBadPort = QStringLiteral("Geçerli bir port numarası giriniz (1-65535)");

// The four settings of "settings.ini" with their first-start values, kept in AFile.
std::unique_ptr<TVtStorage> MakeSettings(const QString& AFile, const QString& ASurucu = QStringLiteral("C"))
{
    // Builds the four values in memory under AFile's name; the control-panel tests expect no file
    // at AFile until the dialog saves.
    auto settings = std::make_unique<TVtStorage>();
    const std::pair<QString, QString> items[] = {
        {QStringLiteral("INSTALLTYPE"), QStringLiteral("-1")},
        {QStringLiteral("SURUCU"), ASurucu},
        {QStringLiteral("KPIP"), QStringLiteral("192.168.1.20")},
        {QStringLiteral("KPGUNCELLEMEPORT"), QStringLiteral("3056")},
    };
    // Each pair becomes one stored value, in the order listed.
    for (const auto& [name, value] : items) {
        TStoredValue* item = settings->StoredValues()->Add();
        item->SetName(name);
        item->SetValue(value);
    }
    settings->SetFileName(AFile);
    return settings;
}

// Reads a stored value as text; AName is taken as Latin-1, which is enough for the plain ASCII
// setting names used here.
QString Stored(const TVtStorage& ASettings, const char* AName)
{
    return ASettings.StoredValue(QString::fromLatin1(AName)).ToString();
}

// Gives each test a storage registered with the installer before the body runs, and unregisters it
// before the machine fixture tears down. Its Settings member hides the base class's member of that
// name, so within these tests Settings means the TVtStorage.
class DialogsTest : public test::InstallerTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because SettingsFile() depends on Path(), which points into
        // the test's folder.
        InstallerTest::SetUp();
        UseSettings(MakeSettings(SettingsFile()));
    }
    void TearDown() override
    {
        // Unregisters before freeing, so the installer is not left pointing at a destroyed
        // storage.
        SetInstallerSettings(nullptr);
        Settings.reset();
        InstallerTest::TearDown();
    }

    // The fixture keeps ownership and the installer gets only the raw pointer, valid until the
    // next UseSettings or TearDown.
    void UseSettings(std::unique_ptr<TVtStorage> ASettings)
    {
        Settings = std::move(ASettings);
        SetInstallerSettings(Settings.get());
    }
    QString SettingsFile() const { return Path("settings.ini"); }

    // What "settings.ini" holds now, read as the main window reads it at its next start.
    std::unique_ptr<TVtStorage> ReadBack() const { return MakeSettings(SettingsFile(), QStringLiteral("?")); }

    std::unique_ptr<TVtStorage> Settings;
};

// --- install type ---------------------------------------------------------------------------------

TEST_F(DialogsTest, InstallTypeButtonsGiveTheirTypeAndTheChosenDrive)
{
    // Drive D is stored so that a kept drive can be told apart from the default C.
    UseSettings(MakeSettings(SettingsFile(), QStringLiteral("D")));
    struct TCase {
        const char* Name;
        std::function<void(TK_KurulumTipF&)> Leave;
        int InstallRes;
        const char* Drive;
    };
    // Buttons 1 to 3 give types 1 to 3. Vazgeç and Escape give 0 but keep the stored drive. Only
    // the close box leaves the drive empty.
    const TCase cases[] = {
        {"server", [](TK_KurulumTipF& f) { f.sButton1->Click(); }, 1, "D"},
        {"client", [](TK_KurulumTipF& f) { f.sButton2->Click(); }, 2, "D"},
        {"both", [](TK_KurulumTipF& f) { f.sButton3->Click(); }, 3, "D"},
        {"Vazgeç", [](TK_KurulumTipF& f) { f.sButton4->Click(); }, 0, "D"},
        {"Escape", [](TK_KurulumTipF& f) { QTest::keyClick(f.sButton1, Qt::Key_Escape); }, 0, "D"},
        // The close box chooses nothing, not even a drive.
        {"close box", [](TK_KurulumTipF& f) { f.close(); }, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new form for each case, so no result of an earlier case carries over.
        TK_KurulumTipF form;
        EXPECT_EQ(form.sButton4->Caption(), QStringLiteral("Vazgeç"));
        TModalDriver driver;
        // The handler runs while the form is shown modally and leaves it by the case's own action;
        // ShowModal returns only after that.
        driver.Handle([&](QWidget*) { c.Leave(form); });
        form.ShowModal();
        // However the dialog was left, it must be hidden once ShowModal returns.
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.InstallRes, c.InstallRes);
        EXPECT_EQ(form.SelectedDrive, QString::fromUtf8(c.Drive));
        EXPECT_EQ(driver.UnexpectedCount(), 0);
    }
}

TEST_F(DialogsTest, InstallTypeSelectsOnlyAStoredDriveOfOneLetter)
{
    // The process's logger writes this test's debug lines as text into the test's folder, and
    // goes back to what it did afterwards, whatever the test's outcome.
    struct TLogScope {
        // The logger's file, allowed types and format are captured here, before the lines below
        // change them, so the destructor can restore them even when an assertion ends the test
        // early.
        TVtLogger* Log = TVtLogger::Instance();
        QString File = Log->DefaultLogFile();
        TLogEventTypes Types = Log->AllowedTypes();
        TLogFormat Format = Log->LogFormat();
        ~TLogScope()
        {
            // Flushes first, so pending lines reach the test's log and not the restored file.
            Log->Flush();
            Log->SetAllowedTypes(Types);
            Log->SetLogFormat(Format);
            Log->SetDefaultLogFile(File);
        }
    } logScope;
    logScope.Log->SetDefaultLogFile(Path("test.log"));
    // Text format lets the log be searched as plain strings below.
    logScope.Log->SetLogFormat(lfText);
    logScope.Log->SetAllowedTypes(TLogEventTypes::All());

    struct TCase {
        const char* Surucu;
        const char* Shown;
    };
    // A value of another length is left alone; a letter that is no fixed drive is logged.
    const TCase cases[] = {{"D", "D:"}, {"d", "D:"}, {"CD", "C:"}, {"", "C:"}, {"X", "C:"}};
    // "d" still selects D:. "CD" and "" are not one letter, so C: stays shown and nothing is
    // logged. "X" is one letter but no listed drive, so C: stays shown and one line is logged.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Surucu);
        UseSettings(MakeSettings(SettingsFile(), QString::fromUtf8(c.Surucu)));
        TK_KurulumTipF form;
        // Only C: and D: are listed, the two drive folders the machine fixture creates.
        EXPECT_EQ(form.JvDriveCombo1->Items(), (QStringList{QStringLiteral("C:"), QStringLiteral("D:")}));
        EXPECT_EQ(form.JvDriveCombo1->Text(), QString::fromUtf8(c.Shown));
        // The click handler is called directly, without a modal loop. SelectedDrive is the first
        // letter of the shown item: "D:".left(1) gives "D".
        form.sButton1Click(form.sButton1);
        EXPECT_EQ(form.SelectedDrive, QString::fromUtf8(c.Shown).left(1));
    }

    // Flush must succeed before reading, or the file could lack the last lines.
    ASSERT_TRUE(logScope.Log->Flush());
    const QString log = FromAnsi(ReadFile(Path("test.log")));
    // A count of exactly 1 proves that the other four cases logged no such line.
    EXPECT_EQ(log.count(QStringLiteral("Kayıtlı sürücü seçilemedi (")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Kayıtlı sürücü seçilemedi (X): "))) << log.toStdString();
}

TEST_F(DialogsTest, InstallTypeHelpShowsTheHelpTextAndStaysOpen)
{
    TK_KurulumTipF form;
    TModalDriver driver;
    bool stayedOpen = false;
    // The help button opens YardimF modally, and the driver's "Tamam" closes it. Back in the
    // install-type form, the form must still be visible with no modal result; only then does
    // sButton2 end it with type 2.
    driver.Handle([&](QWidget*) {
        form.ButtonYardim->Click();
        stayedOpen = form.isVisible() && form.ModalResult() == vcl::mrNone;
        form.sButton2->Click();
    });
    driver.Press(QStringLiteral("Tamam"));
    form.ShowModal();
    // Seen lists the windows the driver met, in order: the install-type form, then the help form.
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_EQ(driver.Seen()[1].ObjectName, QStringLiteral("YardimF"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(form.InstallRes, 2);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// --- control panel --------------------------------------------------------------------------------

TEST_F(DialogsTest, ControlPanelShowsTheStoredAddressAndPort)
{
    struct TCase {
        const char* Port;
        const char* Shown;
    };
    // The port edit shows whole numbers only, and nothing for 0.
    const TCase cases[] = {{"3056", "3056"}, {" 8080", "8080"}, {"abc", ""}, {"0", ""}};
    // " 8080" shows as 8080. "abc" is no whole number and shows empty, as does "0".
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Port);
        // Written into the storage registered in SetUp before the form is created, so the new form
        // reads this port.
        Settings->SetStoredValue(QStringLiteral("KPGUNCELLEMEPORT"), QString::fromUtf8(c.Port));
        TK_KontrolPanelBilgiF form;
        form.show();
        EXPECT_EQ(form.EditIP->text(), QStringLiteral("192.168.1.20"));
        EXPECT_EQ(form.EditPORT->text(), QString::fromUtf8(c.Shown));
    }
}

TEST_F(DialogsTest, ControlPanelValidatesInOrderAndSavesWhatPasses)
{
    struct TCase {
        const char* Address;
        const char* Port;
        QString Message;        // empty: accepted
        const char* Stored;     // the address stored when accepted
        const char* StoredPort;
    };
    const TCase cases[] = {
        {"", "3056", MsgNoAddress, "", ""},
        {"   ", "0", MsgNoAddress, "", ""},
        {"  10.0.0.5  ", "3056", QString(), "10.0.0.5", "3056"},
        {"10.0.0.5", "65535", QString(), "10.0.0.5", "65535"},
        {"server_1.local", "03056", QString(), "server_1.local", "3056"},
        {"a/b", "3056", MsgBadAddress, "", ""},
        {"a b", "0", MsgBadAddress, "", ""},
        {"sunucı", "3056", MsgBadAddress, "", ""},
        {"10.0.0.5", "0", MsgNoPort, "", ""},
        {"10.0.0.5", "", MsgNoPort, "", ""},
        {"10.0.0.5", "70000", MsgBadPort, "", ""},
        {"10.0.0.5", "-1", MsgBadPort, "", ""},
        // Beyond 32 bits: refused, not wrapped round into the range.
        {"10.0.0.5", "4294970352", MsgBadPort, "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Address) + " / " + c.Port);
        // Each case starts with no file. An accepted case's file can then only come from its own
        // save, and a refused case can check that the file stays absent.
        QFile::remove(SettingsFile());
        UseSettings(MakeSettings(SettingsFile()));
        // Messages collects every text passed to the base fixture's message hook; it is cleared so
        // each case sees only its own.
        Messages.clear();
        TK_KontrolPanelBilgiF form;
        form.show();
        form.EditIP->setText(QString::fromUtf8(c.Address));
        form.EditPORT->setText(QString::fromUtf8(c.Port));
        // The form is shown but not run modally, so the outcome is read through ModalResult rather
        // than a return value.
        form.sButton1->Click();

        if (c.Message.isEmpty()) {
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
            EXPECT_EQ(form.ModalResult(), vcl::mrOk);
            EXPECT_EQ(form.EditIP->text(), QString::fromUtf8(c.Stored));
            EXPECT_EQ(Stored(*Settings, "KPIP"), QString::fromUtf8(c.Stored));
            EXPECT_EQ(Stored(*Settings, "KPGUNCELLEMEPORT"), QString::fromUtf8(c.StoredPort));
            // The stored values are checked both in the dialog's storage object and in a fresh
            // storage for the same file.
            const auto file = ReadBack();
            EXPECT_EQ(Stored(*file, "KPIP"), QString::fromUtf8(c.Stored));
            EXPECT_EQ(Stored(*file, "KPGUNCELLEMEPORT"), QString::fromUtf8(c.StoredPort));
            EXPECT_EQ(Stored(*file, "INSTALLTYPE"), QStringLiteral("-1"));
        } else {
            // Exactly one message: validation stops at the first check that fails.
            EXPECT_EQ(Messages, QStringList{c.Message});
            EXPECT_EQ(form.ModalResult(), vcl::mrNone);
            EXPECT_EQ(Stored(*Settings, "KPIP"), QStringLiteral("192.168.1.20"));
            EXPECT_EQ(Stored(*Settings, "KPGUNCELLEMEPORT"), QStringLiteral("3056"));
            // A refused entry writes no file.
            EXPECT_FALSE(QFile::exists(SettingsFile()));
        }
    }
}

TEST_F(DialogsTest, ControlPanelCancelStoresNothing)
{
    struct TCase {
        const char* Name;
        std::function<void(TK_KontrolPanelBilgiF&)> Leave;
    };
    const TCase cases[] = {
        {"Vazgeç", [](TK_KontrolPanelBilgiF& f) { f.sButton2->Click(); }},
        {"Escape", [](TK_KontrolPanelBilgiF& f) { QTest::keyClick(f.EditIP, Qt::Key_Escape); }},
    };
    // Both ways out give mrCancel. The edited address and port must reach neither the storage nor
    // a file, and no message is shown.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TK_KontrolPanelBilgiF form;
        TModalDriver driver;
        driver.Handle([&](QWidget*) {
            form.EditIP->setText(QStringLiteral("10.1.1.1"));
            form.EditPORT->setText(QStringLiteral("4000"));
            c.Leave(form);
        });
        EXPECT_EQ(form.ShowModal(), vcl::mrCancel);
        EXPECT_EQ(Stored(*Settings, "KPIP"), QStringLiteral("192.168.1.20"));
        EXPECT_EQ(Stored(*Settings, "KPGUNCELLEMEPORT"), QStringLiteral("3056"));
        EXPECT_FALSE(QFile::exists(SettingsFile()));
        EXPECT_TRUE(Messages.isEmpty());
    }
}

TEST_F(DialogsTest, ControlPanelThatCannotSaveSaysWhyOnceAndLetsTheUserGo)
{
    // The user's own log folder, as for a program whose folder the user cannot write.
    const test::TScopedEnv state("XDG_STATE_HOME", Path("state"));
    // The logger is pointed at the user's state folder, under the XDG_STATE_HOME set above, and
    // restored by the guard below.
    TVtLogger* log = TVtLogger::Instance();
    const QString oldLog = log->DefaultLogFile();
    const TLogEventTypes oldTypes = log->AllowedTypes();
    // The dialog's message is expected to name this exact path.
    const QString logFile = Path("state/Tamrix/Logs/kurulum.log");
    log->SetDefaultLogFile(logFile);
    log->SetAllowedTypes(TLogEventTypes::All());
    // The guard restores the logger on every way out, including GTEST_SKIP and failed ASSERTs,
    // which return from the test body.
    const auto restore = qScopeGuard([&] {
        log->Flush();
        log->SetDefaultLogFile(oldLog);
        log->SetAllowedTypes(oldTypes);
    });

    // "locked" is a real folder, locked later only in its own case.
    ASSERT_TRUE(QDir().mkpath(Path("locked")));
    // "blocked" is a plain file, so "blocked/settings.ini" cannot be created because its parent is
    // not a folder (ENOTDIR).
    WriteFile(QStringLiteral("blocked"), "x");
    struct TCase {
        const char* Name;
        const char* Folder;  // of "settings.ini"
        bool Lock;
        const char* Reason;  // in words; "" for the system's own text of the lock
    };
    const TCase cases[] = {
        // A file where the folder should be: no reason in words, the log has the system's.
        {"a file in the folder's place", "blocked", false, "Dosya yazılamadı."},
        {"a folder the user cannot write", "locked", true, "Bu klasöre yazma izniniz yok."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        const QString folder = Path(QString::fromLatin1(c.Folder));
        // An optional, so only the case that asks for a lock gets one, and the lock is lifted at
        // the end of that iteration.
        std::optional<test::TLockedFolder> locked;
        if (c.Lock) {
            locked.emplace(folder);
            // GTEST_SKIP returns from the whole test, so a machine that cannot lock also skips any
            // case after this one.
            if (!locked->Locked())
                GTEST_SKIP() << "this machine cannot lock a folder";
        }
        UseSettings(MakeSettings(folder + QStringLiteral("/settings.ini")));
        TK_KontrolPanelBilgiF form;
        TModalDriver driver;
        driver.Handle([&](QWidget*) {
            form.EditIP->setText(QStringLiteral("10.0.0.5"));
            form.EditPORT->setText(QStringLiteral("4000"));
            form.sButton1->Click();
        });

        // One message, and the dialog is left: "Tamam" again would only say it again.
        EXPECT_EQ(form.ShowModal(), vcl::mrAbort);
        // The message has three parts joined by "\r\n": the folder, the reason in words, and the
        // log file's path.
        EXPECT_EQ(Messages, QStringList{"Kurulum ayarları şu klasöre kaydedilemedi: " + folder + "\r\n"
                                        + QString::fromUtf8(c.Reason) + "\r\nAyrıntılar günlük dosyasında: " + logFile});
        EXPECT_EQ(driver.UnexpectedCount(), 0);
        // Nothing is taken for saved.
        EXPECT_EQ(Stored(*Settings, "KPIP"), QStringLiteral("192.168.1.20"));
        EXPECT_EQ(Stored(*Settings, "KPGUNCELLEMEPORT"), QStringLiteral("3056"));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/settings.ini")));
        // The log has what the file layer said, with the system's text when the folder gave one.
        ASSERT_TRUE(log->Flush());
        const QString logged = FromAnsi(ReadFile(logFile));
        // The locked case expects the lock's own reason text. The file case expects the system's
        // text for ENOTDIR.
        const QString detail = "Ayarlar kaydedilemedi: Unable to write to " + folder + "/settings.ini"
                               + (locked ? " (" + locked->Reason() + ')' : " (" + QString::fromLocal8Bit(std::strerror(ENOTDIR)) + ')');
        EXPECT_TRUE(logged.contains("[Error] " + detail)) << logged.toStdString();
    }
}

TEST(IsHostNameText, AcceptsHostNameCharactersOnly)
{
    struct TCase {
        QString Text;
        bool Expected;
    };
    // Only ASCII letters, digits, '-', '.' and '_' pass. Empty text fails, as do space, tab, '/',
    // ':', dotless ı, é and İ (U+0130).
    const TCase cases[] = {
        {QStringLiteral("10.0.0.5"), true},
        {QStringLiteral("server_1.local"), true},
        {QStringLiteral("SUNUCU-2"), true},
        {QStringLiteral("-._"), true},
        {QString(), false},
        {QStringLiteral(" sunucu"), false},
        {QStringLiteral("a b"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a:80"), false},
        {QStringLiteral("sunucı"), false},
        {QStringLiteral("café"), false},           // é is below 256, still no host name letter
        {QStringLiteral("ab") + QChar(0x0130), false},
        {QStringLiteral("a\tb"), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsHostNameText(c.Text), c.Expected) << c.Text.toStdString();
}

// --- help menu ------------------------------------------------------------------------------------

TEST_F(DialogsTest, HelpMenuGivesThePressedButtonsCode)
{
    struct TCase {
        const char* Name;
        std::function<void(TYardimPopup&)> Leave;
        int Durum;
    };
    // Each button sets its own code: 1, 2, 4, 5 or 6. Escape and the close box both leave -1.
    const TCase cases[] = {
        {"ButtonYardim", [](TYardimPopup& f) { f.ButtonYardim->Click(); }, 1},
        {"ButtontamYardim", [](TYardimPopup& f) { f.ButtontamYardim->Click(); }, 2},
        {"sButton2", [](TYardimPopup& f) { f.sButton2->Click(); }, 4},
        {"sButton3", [](TYardimPopup& f) { f.sButton3->Click(); }, 5},
        {"ButtonTam7Upgrade", [](TYardimPopup& f) { f.ButtonTam7Upgrade->Click(); }, 6},
        {"Escape",
         [](TYardimPopup& f) {
             // Shortcuts answer in the active window.
             f.activateWindow();
             // Lets the activation take effect before the key is sent.
             QApplication::processEvents();
             QTest::keyClick(f.ButtonYardim, Qt::Key_Escape);
         },
         -1},
        {"close box", [](TYardimPopup& f) { f.close(); }, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TYardimPopup form;
        // -1 is the code before any choice.
        EXPECT_EQ(form.Durum, -1);
        TModalDriver driver;
        driver.Handle([&](QWidget*) {
            c.Leave(form);
            // If the action set no modal result, the case fails and reject ends the loop, so
            // ShowModal still returns.
            if (form.ModalResult() == vcl::mrNone) {
                ADD_FAILURE() << "the menu stayed open";
                form.reject();
            }
        });
        form.ShowModal();
        EXPECT_EQ(form.Durum, c.Durum);
    }
}

TEST_F(DialogsTest, HelpMenuLeavesNoGapForAHiddenItem)
{
    TYardimPopup all;
    all.show();
    TYardimPopup fewer;
    // Hidden before the first show, so the layout is computed without that item.
    fewer.ButtonTam7Upgrade->hide();
    fewer.show();
    EXPECT_LT(fewer.ClientHeight(), all.ClientHeight());
    // geometry().bottom() is the last pixel row, so + 1 gives the first row below the button and +
    // 6 the gap. For example, a bottom of 57 puts sButton2 at y 64.
    EXPECT_EQ(fewer.sButton2->y(), fewer.ButtontamYardim->geometry().bottom() + 1 + 6);
    // The last button also ends 6 pixels above the client area's bottom, so hiding an item shrinks
    // the menu rather than leaving a gap.
    EXPECT_EQ(fewer.sButton3->geometry().bottom() + 1 + 6, fewer.ClientHeight());
}

// --- help text ------------------------------------------------------------------------------------

TEST_F(DialogsTest, HelpTextIsInTheInterfacesLanguage)
{
    struct TCase {
        bool Turkish;
        const char* Close;  // button pressed, or empty for Escape
        const char* Word;   // a word only that language's text has
    };
    // The Turkish text is closed with Escape and the English one with its "Tamam" button.
    const TCase cases[] = {{true, "", "veritabanı"}, {false, "Tamam", "database"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Turkish ? "Turkish" : "English");
        SetIsTurkishUI(c.Turkish);
        TModalDriver driver;
        QStringList shown;
        bool englishHidden = false;
        bool closed = false;
        driver.Handle([&](QWidget* window) {
            auto* form = qobject_cast<TYardimF*>(window);
            // Any other window is closed so it cannot hold up the loop.
            if (!form) {
                window->close();
                return;
            }
            // Memo1's lines are captured inside the handler, while the form is still open.
            shown = form->Memo1->Lines();
            englishHidden = form->MemoEN->isHidden();
            if (*c.Close) {
                TModalDriver::PressButton(form, QString::fromUtf8(c.Close));
            } else {
                form->activateWindow();
                QApplication::processEvents();
                QTest::keyClick(form->Memo1, Qt::Key_Escape);
            }
            // Records whether the close action alone set a modal result. If it did not, reject
            // ends the loop and the check below fails.
            closed = form->ModalResult() != vcl::mrNone;
            if (!closed)
                form->reject();
        });
        TYardimF::_Show();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(englishHidden);
        const QString text = shown.join(u'\n');
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Word))) << text.toStdString();
        // Both texts contain numbered points 1 and 7.
        for (const char* point : {"1. ", "7. "})
            EXPECT_TRUE(text.contains(QString::fromLatin1(point)));
        EXPECT_EQ(driver.UnexpectedCount(), 0);
    }
    // Restores Turkish, the machine fixture's default, for any test that follows.
    SetIsTurkishUI(true);
}

// --- pictures -------------------------------------------------------------------------------------

TEST_F(DialogsTest, PreviewsForTheEye)
{
    TK_KurulumTipF kurulumTip;
    TK_KontrolPanelBilgiF kontrolPanel;
    TYardimPopup yardimPopup;
    TYardimF yardim;
    const std::pair<QWidget*, const char*> forms[] = {
        {&kurulumTip, "kurulumtip.png"},
        {&kontrolPanel, "kontrolpanelbilgi.png"},
        {&yardimPopup, "yardimpopup.png"},
        {&yardim, "yardim.png"},
    };
    // Each form is shown, painted, grabbed, checked and saved in turn, then hidden before the next
    // is shown.
    for (const auto& [form, file] : forms) {
        SCOPED_TRACE(file);
        form->show();
        // Processes pending events so the form is painted before grab() is called.
        QApplication::processEvents();
        const QImage image = form->grab().toImage();
        EXPECT_TRUE(test::LooksDrawn(image));
        EXPECT_TRUE(test::SavePreview(image, QString::fromLatin1(file)));
        form->hide();
    }
}

}  // namespace
}  // namespace vt
