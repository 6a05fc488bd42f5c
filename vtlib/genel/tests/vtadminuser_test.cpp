// The hidden administrator settings: the settings and their names, the store file byte for byte
// against OpenSSL's Blowfish, values read back (also ones that no longer fit), the settings that
// replace the built-in password and key, the key chord with two components and two passwords, and
// the helper component's wiring.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/vtadminuser.h"

#include "platform/crypto/blowfish.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/win/tests/winfixture.h"
#include "tests/support/modaldriver.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TModalDriver;

// Key that a store is encrypted with when no key setting replaces it; the default component's file
// is compared against it further down.
const QString kKey = u"{7D31F6C2-58E0-4B19-9C64-E2F08A75D13B}"_s;

// The store file as a second Blowfish (OpenSSL's) makes it: CP1254 text, padded with n bytes of n,
// ECB, base64, one line.
QByteArray ExpectedStore(const QString& APlain, const QString& AKey)
{
    QByteArray data = ToAnsi(APlain);
    // The pad is always 1 to 8 bytes: "B=True" is 6 bytes and gets 2 bytes of value 2, while a
    // text of exactly 8 bytes gets a whole extra block of 8, so the padding can always be
    // stripped.
    const int pad = 8 - int(data.size() % 8);
    data.append(QByteArray(pad, char(pad)));
    // The true flag encrypts. The block is then base64-encoded and ended with CRLF, giving the
    // single line the component writes.
    return crypto::BlowfishEcb(ToAnsi(AKey), data, true).toBase64() + "\r\n";
}

// Fixture for the administrator tests. Store is the path of AdminUser.vtf under the folder that
// GenelTest's Path resolves.
class VtAdminUserTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        test::GenelTest::SetUp();
        Store = Path(u"AdminUser.vtf"_s);
    }
    void TearDown() override
    {
        // The chord tests point this global hook at a lambda that captures the fixture, so it is
        // cleared before the fixture goes.
        AdminUserListForm() = nullptr;
        test::GenelTest::TearDown();
    }
    QString Store;
};

TEST_F(VtAdminUserTest, SettingsAreNamedOnceInUpperCase)
{
    TVtAdminUser admin;
    bool a = false;
    bool b = false;
    TVtStoreCollectionItem* first = admin.Add(u" abc "_s, u"Bir"_s, &a, auVtBoolean, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "ABC");
    // Adding a duplicate name returns nullptr after the same trimming and upper-casing, and leaves
    // the count at 1.
    EXPECT_EQ(admin.Add(u"ABC"_s, u"İki"_s, &b, auVtBoolean, true), nullptr);
    EXPECT_EQ(admin.VtStore()->Count(), 1);

    // An item made straight on the collection starts nameless and boolean, with IniSave on and an
    // empty value.
    TVtStoreCollectionItem* blank = admin.VtStore()->Add();
    EXPECT_EQ(blank->DisplayName(), "<.....>");
    EXPECT_EQ(blank->VarType(), auVtBoolean);
    EXPECT_TRUE(blank->IniSave());
    EXPECT_TRUE(blank->GetValue().IsEmpty());
    try {
        // The clash is found after trimming, but the message quotes the trimmed name in its own
        // case, "Abc".
        blank->SetName(u" Abc "_s);
        ADD_FAILURE() << "a second ABC";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"\"Abc\" adında item mevcuttur."_s);
    }
    blank->SetName(u"def"_s);
    EXPECT_EQ(blank->DisplayName(), "DEF");
    // The check does not skip the item being renamed, so even its current name is refused.
    EXPECT_THROW(first->SetName(u"abc"_s), Exception) << "its own name counts too";
    TVtStoreCollectionItem* inserted = admin.VtStore()->Insert(0);
    EXPECT_EQ(inserted->Index(), 0);
    // FindItem ignores case, so "dEf" finds the item named DEF.
    EXPECT_EQ(admin.VtStore()->FindItem(u"dEf"_s), blank);
    EXPECT_TRUE(admin.VtStore()->DoesNameExist(u"def"_s));
    EXPECT_EQ(admin.VtStore()->FindItem(u"none"_s), nullptr);
    EXPECT_EQ(admin.VtStore()->VtAdminUser(), &admin);
}

TEST_F(VtAdminUserTest, TheStoreFileIsBlowfishOfTheAnsiLinesAndComesBack)
{
    QString text = u"iki\r\nsatır & ğüş"_s;
    bool flag = true;
    qint32 number = -42;
    qint64 big = 9000000000LL;
    long double real = 3.5L;
    QString secret = u"listed only"_s;
    {
        TVtAdminUser admin;
        admin.Add(u"Metin"_s, u"Metin ayarı"_s, &text, auVtString, true);
        admin.Add(u"Bayrak"_s, QString(), &flag, auVtBoolean, true);
        admin.Add(u"Sayi"_s, QString(), &number, auVtInteger, true);
        admin.Add(u"Buyuk"_s, QString(), &big, auVtInt64, true);
        admin.Add(u"Ondalik"_s, QString(), &real, auVtExtended, true);
        admin.Add(u"Gecici"_s, QString(), &secret, auVtString, false);
        // With no file name set, SaveStore writes nothing.
        admin.SaveStore();
        EXPECT_FALSE(QFile::exists(Store)) << "no store was loaded";
        admin.SetFileName(Store);
        admin.SaveStore();
        // Lines follow the order of Add. The CRLF inside the text becomes ^M so that each setting
        // stays on one line. The boolean is written as True and the extended value with a comma.
        // Gecici, added with false, is left out.
        const QString plain = u"METIN=iki^Msatır & ğüş\r\nBAYRAK=True\r\nSAYI=-42\r\nBUYUK=9000000000\r\nONDALIK=3,5"_s;
        EXPECT_EQ(ReadFile(Store), ExpectedStore(plain, kKey));
        // PlainStore gives the lines as they are before encryption.
        EXPECT_EQ(admin.PlainStore().join(u"\r\n"_s), plain);
    }

    QString text2;
    bool flag2 = false;
    qint32 number2 = 0;
    qint64 big2 = 0;
    long double real2 = 0;
    QString secret2 = u"own"_s;
    // Each Add after SetFileName takes its stored value, matching names without regard to case.
    TVtAdminUser again;
    again.SetFileName(Store);
    again.Add(u"metin"_s, QString(), &text2, auVtString, true);
    again.Add(u"BAYRAK"_s, QString(), &flag2, auVtBoolean, true);
    again.Add(u"SAYI"_s, QString(), &number2, auVtInteger, true);
    again.Add(u"BUYUK"_s, QString(), &big2, auVtInt64, true);
    again.Add(u"ONDALIK"_s, QString(), &real2, auVtExtended, true);
    again.Add(u"GECICI"_s, QString(), &secret2, auVtString, true);
    EXPECT_EQ(text2, text);
    EXPECT_TRUE(flag2);
    EXPECT_EQ(number2, -42);
    EXPECT_EQ(big2, 9000000000LL);
    EXPECT_EQ(double(real2), 3.5);
    // GECICI is asked for here but was never written, so its variable keeps its own value.
    EXPECT_EQ(secret2, u"own"_s) << "never stored";

    // Sifirla deletes the store file but does not touch the bound variables.
    again.Sifirla();
    EXPECT_FALSE(QFile::exists(Store));
    EXPECT_EQ(number2, -42) << "the variables keep their values";
}

TEST_F(VtAdminUserTest, AStoredValueIsOfferedToTheHandlerAndSkippedWhenItNoLongerFits)
{
    QFile file(Store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The store is written directly through the encoder, so it can hold values the component would
    // never save.
    file.write(genel::AdminUserStoreEncode({u"SAYI=on iki"_s, u"METIN=kayıtlı"_s, u"BOS=  "_s}, kKey));
    file.close();

    TVtAdminUser admin;
    QStringList seen;
    // The handler sees the variable's current value and the stored one, and may change ANew before
    // it is applied.
    admin.OnStoreChangeValue = [&](TVtStoreCollectionItem* AItem, const Variant& AOld, Variant& ANew) {
        seen.append(AItem->Name() + u":"_s + VarToStr(AOld) + u">"_s + VarToStr(ANew));
        if (AItem->Name() == u"METIN")
            ANew = u"değişti"_s;
    };
    admin.SetFileName(Store);
    qint32 number = 7;
    QString text = u"ilk"_s;
    QString empty = u"kendi"_s;
    // "on iki" is not an integer. The handler is still called, but the value is then dropped
    // without an exception.
    EXPECT_NO_THROW(admin.Add(u"SAYI"_s, QString(), &number, auVtInteger, true));
    admin.Add(u"METIN"_s, QString(), &text, auVtString, true);
    // For a blank stored value the handler is not called at all; seen holds only two entries.
    admin.Add(u"BOS"_s, QString(), &empty, auVtString, true);
    EXPECT_EQ(number, 7) << "a value of another kind is skipped";
    EXPECT_EQ(text, u"değişti"_s);
    EXPECT_EQ(empty, u"kendi"_s) << "a blank stored value changes nothing";
    EXPECT_EQ(seen, (QStringList{u"SAYI:7>on iki"_s, u"METIN:ilk>kayıtlı"_s}));
}

TEST_F(VtAdminUserTest, ADamagedStoreIsAnEmptyOne)
{
    // The file is not valid base64-Blowfish text. Reading it yields no lines instead of failing.
    WriteFile(u"AdminUser.vtf"_s, "not a store!\r\n");
    TVtAdminUser admin;
    admin.SetFileName(Store);
    EXPECT_TRUE(admin.PlainStore().isEmpty());
    qint32 number = 5;
    admin.Add(u"SAYI"_s, QString(), &number, auVtInteger, true);
    EXPECT_EQ(number, 5);
    // Saving replaces the damaged file with a valid store that holds only the current settings.
    admin.SaveStore();
    EXPECT_EQ(genel::AdminUserStoreDecode(ReadFile(Store), kKey), QStringList{u"SAYI=5"_s});
}

TEST_F(VtAdminUserTest, ThePasswordAndTheKeyComeFromTheirSettingsFirst)
{
    {
        TVtAdminUser admin;
        EXPECT_EQ(admin.ShortCutPass(), "tovrinack");
        EXPECT_EQ(admin.ShortCut(), "Shift+Ctrl+Alt+A");
        EXPECT_FALSE(admin.About().isEmpty());
    }
    // Both guards hold for the rest of the test, and the component made after them picks up the
    // replacements.
    test::TEnvGuard pass("TAMRIX_ADMINUSER_PASS", u"başka"_s);
    test::TEnvGuard key("TAMRIX_ADMINUSER_STOREKEY", u"anahtar"_s);
    TVtAdminUser admin;
    EXPECT_EQ(admin.ShortCutPass(), u"başka"_s);
    admin.SetFileName(Store);
    bool flag = true;
    admin.Add(u"B"_s, QString(), &flag, auVtBoolean, true);
    admin.SaveStore();
    // The same "B=True" line, now encrypted with the key from the setting instead of kKey.
    EXPECT_EQ(ReadFile(Store), ExpectedStore(u"B=True"_s, u"anahtar"_s));
}

// A window with a control that records the keys it gets, for the chord.
class TKeyTarget : public QWidget {
public:
    // Every key press that reaches the widget, used to show that the chord is passed through
    // rather than swallowed.
    QList<int> Keys;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        Keys.append(AEvent->key());
        QWidget::keyPressEvent(AEvent);
    }
};

class VtAdminUserChordTest : public VtAdminUserTest {
protected:
    // Two components with different passwords share one chord. Both login hooks and the list-form
    // hook record object names, so a test can see which component reacted.
    void SetUp() override
    {
        VtAdminUserTest::SetUp();
        First = std::make_unique<TVtAdminUser>();
        Second = std::make_unique<TVtAdminUser>();
        First->setObjectName(u"Birinci"_s);
        Second->setObjectName(u"Ikinci"_s);
        First->SetShortCutPass(u"Bir"_s);
        Second->SetShortCutPass(u"iki"_s);
        for (TVtAdminUser* admin : {First.get(), Second.get()})
            admin->OnLogin = [this](QObject* ASender) { LoggedIn.append(ASender->objectName()); };
        AdminUserListForm() = [this](TVtAdminUser& AAdmin) { Opened.append(AAdmin.objectName()); };
        Window.resize(200, 100);
        // The window must be shown, active and focused, or the synthesized key would not reach it.
        Window.setFocusPolicy(Qt::StrongFocus);
        Window.show();
        Window.activateWindow();
        Window.setFocus();
        QCoreApplication::processEvents();  // the components join the chord
    }
    void TearDown() override
    {
        // Both components are destroyed before the base TearDown clears the hook they would call.
        First.reset();
        Second.reset();
        VtAdminUserTest::TearDown();
    }
    // The chord pressed in the window, as the window system delivers it, and its messages handled.
    void Chord()
    {
        // Shift+Ctrl+Alt+A, the default ShortCut checked above.
        QTest::keyClick(Window.windowHandle(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QCoreApplication::processEvents();
        // A second pass handles whatever work the first pass posted.
        QCoreApplication::processEvents();
    }
    // The next prompt gets APassword typed and "Tamam" pressed.
    void Answer(TModalDriver& ADriver, const QString& APassword)
    {
        // Handle queues a reply for the next modal window that opens.
        ADriver.Handle([APassword](QWidget* AWindow) {
            auto* edit = AWindow->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // The prompt hides what is typed.
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            edit->setText(APassword);
            EXPECT_TRUE(TModalDriver::PressButton(AWindow, u"OK"_s));
        });
    }

    std::unique_ptr<TVtAdminUser> First;
    std::unique_ptr<TVtAdminUser> Second;
    TKeyTarget Window;
    QStringList LoggedIn;
    QStringList Opened;
};

TEST_F(VtAdminUserChordTest, OnePromptAndThePasswordOpensOnlyItsComponent)
{
    TModalDriver driver;
    Answer(driver, u"IKI"_s);  // passwords compare without regard to case
    Chord();
    // A single prompt serves every component, and the password decides which one opens.
    ASSERT_EQ(driver.Seen().size(), 1) << "one prompt for both components";
    EXPECT_EQ(driver.Seen().first().Caption, u"Admin Girişi"_s);
    EXPECT_EQ(driver.Seen().first().Text, u"Giriş Şifresi"_s);
    EXPECT_EQ(Opened, QStringList{u"Ikinci"_s});
    EXPECT_EQ(LoggedIn, QStringList{u"Ikinci"_s});
    // The key still reaches the focused window after the chord is handled.
    EXPECT_TRUE(Window.Keys.contains(Qt::Key_A)) << "the window still gets the key";

    Answer(driver, u"bir"_s);
    Chord();
    EXPECT_EQ(Opened, (QStringList{u"Ikinci"_s, u"Birinci"_s}));
    Answer(driver, u"iki"_s);
    Chord();
    EXPECT_EQ(Opened, (QStringList{u"Ikinci"_s, u"Birinci"_s, u"Ikinci"_s}));
    // The third chord opens Ikinci again but calls no OnLogin, since Ikinci has already logged in
    // once.
    EXPECT_EQ(LoggedIn, (QStringList{u"Ikinci"_s, u"Birinci"_s})) << "OnLogin at the first login only";
    // Every modal window that appeared had a queued reply.
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(VtAdminUserChordTest, AWrongEmptyOrCancelledPasswordOpensNothing)
{
    TModalDriver driver;
    Answer(driver, u"yanlış"_s);
    Chord();
    // A password of spaces only counts as empty.
    Answer(driver, u"   "_s);
    Chord();
    // The third prompt is cancelled instead of answered.
    driver.Press(u"Cancel"_s);
    Chord();
    EXPECT_EQ(driver.Seen().size(), 3);
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(LoggedIn.isEmpty());

    // Other keys, and the chord with another modifier, are no chord.
    QTest::keyClick(Window.windowHandle(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    // B with all three modifiers is not the chord either.
    QTest::keyClick(Window.windowHandle(), Qt::Key_B, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::processEvents();
    // Still three prompts, so neither key press opened one.
    EXPECT_EQ(driver.Seen().size(), 3);

    // A component that goes leaves the chord.
    Second.reset();
    Answer(driver, u"bir"_s);
    Chord();
    // Only Birinci answers, so the destroyed component no longer takes part.
    EXPECT_EQ(Opened, QStringList{u"Birinci"_s});
}

TEST_F(VtAdminUserTest, TheHelperComponentGivesItsAdministratorTheStoreAndTheTimingSwitch)
{
    TVtAdminUser admin;
    // Only the last argument, the administrator component, is given; the other components are
    // null.
    Genel->SetComponent(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, dtTimeStamp, nullptr, &admin);
    // The store file goes into the helper's ini folder.
    EXPECT_EQ(admin.FileName(), Genel->IniDizini() + u"AdminUser.vtf"_s);
    TVtStoreCollectionItem* timing = admin.VtStore()->FindItem(u"FORMCREATE_TIMESTEP"_s);
    ASSERT_NE(timing, nullptr);
    EXPECT_EQ(timing->Aciklama(), u"Form Açılış Zamanlarını Hesapla"_s);
    EXPECT_EQ(timing->VarType(), auVtBoolean);
    // The timing switch is never written to the store.
    EXPECT_FALSE(timing->IniSave());
    // The switch starts off and can be set through its item.
    EXPECT_FALSE(timing->GetValue().ToBoolean()) << "off after creation";
    timing->SetValue(true);
    EXPECT_TRUE(timing->GetValue().ToBoolean());
}

}  // namespace
}  // namespace vt
