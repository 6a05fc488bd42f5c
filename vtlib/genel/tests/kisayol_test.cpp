// The user's shortcuts from the three files of the shortcut folder, the menu-type switch kept in a
// settings store, and the navigators that take their looks from the template navigators.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/core/settings/vtstorage.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/tests/windowtest.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using vcl::test::Pump;

// Base fixture for the shortcut tests: Genel comes from test::GenelTest, ShortcutFile writes one
// of the user's files and Keys turns a shortcut code into text, so an expectation of QString()
// means no shortcut at all.
class KisayolTest : public test::GenelTest {
protected:
    // Writes AName into the shortcut folder.
    void ShortcutFile(const QString& AName, const QString& AText)
    {
        // The name is appended to KisayolDizini() with no separator added here.
        QFile file(Genel->KisayolDizini() + AName);
        // Truncate makes a second write in the same test replace the earlier text instead of
        // keeping its tail; a failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AText.toUtf8());
    }

    // Every expectation compares these texts, e.g. a shortcut built from "Ctrl+F5" comes back as
    // "Ctrl+F5".
    static QString Keys(int AShortCut) { return vcl::ShortCutToText(AShortCut); }
};

// --- the main menu ---------------------------------------------------------------------------------

class AnamenuTest : public KisayolTest {
protected:
    // Builds a tree whose items differ in one thing each: Cari and Stok have a click handler,
    // Baslik has none, Gizli sits under the hidden Raporlar, and Baska belongs to the second menu.
    void SetUp() override
    {
        KisayolTest::SetUp();
        Form.setObjectName(u"AnaForm"_s);
        Cari = Item(Menu.Items(), u"MnCari"_s, u"F5"_s, true);
        Stok = Item(Menu.Items(), u"MnStok"_s, u"F4"_s, true);
        Baslik = Item(Menu.Items(), u"MnBaslik"_s, u"F6"_s, false);
        Raporlar = Item(Menu.Items(), u"MnRaporlar"_s, QString(), false);
        // Gizli has a handler and a line in the file, so only this hidden parent explains why it
        // loses its shortcut.
        Raporlar->setVisible(false);
        Gizli = Item(Raporlar, u"MnGizli"_s, u"F7"_s, true);
        // An item of another menu of the same form is not this menu's.
        Baska = Item(Other.Items(), u"MnBaska"_s, u"F8"_s, true);
    }

    // The caption drops the first two characters ("MnCari" gives "Cari"); an empty AShortCut, as
    // for Raporlar, gives no design-time key; AClick attaches an empty handler, since only its
    // presence matters.
    vcl::TMenuItem* Item(vcl::TMenuItem* AParent, const QString& AName, const QString& AShortCut, bool AClick)
    {
        auto* item = new vcl::TMenuItem(&Form);
        item->setObjectName(AName);
        item->SetCaption(AName.mid(2));
        item->SetShortCut(vcl::TextToShortCut(AShortCut));
        if (AClick)
            item->OnClick = [](vcl::TMenuItem&) {};
        AParent->Add(item);
        return item;
    }

    // Fixed order Cari, Stok, Baslik, Gizli, Baska; Raporlar is left out as it never has a
    // shortcut.
    QStringList AllKeys() const
    {
        QStringList keys;
        for (const vcl::TMenuItem* item : {Cari, Stok, Baslik, Gizli, Baska})
            keys << Keys(item->ShortCut());
        return keys;
    }

    // Declared first, so it is destroyed after the two menus that are built on it.
    QWidget Form;
    vcl::TMainMenu Menu{&Form};
    vcl::TMainMenu Other{&Form};
    vcl::TMenuItem* Cari = nullptr;
    vcl::TMenuItem* Stok = nullptr;
    vcl::TMenuItem* Baslik = nullptr;
    vcl::TMenuItem* Raporlar = nullptr;
    vcl::TMenuItem* Gizli = nullptr;
    vcl::TMenuItem* Baska = nullptr;
};

TEST_F(AnamenuTest, WithoutTheFileTheMenuKeepsItsShortcuts)
{
    // Design-time keys: F5, F4, F6, F7, F8.
    const QStringList before = AllKeys();
    Genel->KisayolAktarAnamenu(&Menu);
    EXPECT_EQ(AllKeys(), before);
    // A file that cannot be read counts as missing.
    ASSERT_TRUE(QDir().mkpath(Genel->KisayolDizini() + u"MainMenu.ini"_s));
    Genel->KisayolAktarAnamenu(&Menu);
    EXPECT_EQ(AllKeys(), before);
    // A null menu must be accepted; nothing is checked afterwards.
    Genel->KisayolAktarAnamenu(nullptr);
}

TEST_F(AnamenuTest, ItemsWithAClickHandlerTakeTheFilesShortcutsAndTheRestLoseTheirs)
{
    ShortcutFile(u"MainMenu.ini"_s, u"mncari=Ctrl+F5\r\nMnGizli=Alt+F7\r\nMnBaslik=F2\r\nMnBaska=F9\r\n"_s);
    Genel->KisayolAktarAnamenu(&Menu);
    // Cari by its name in another case; Stok has no line, so no shortcut; Gizli's parent is
    // hidden and Baslik has no click handler: both lose theirs; the other menu's item stays.
    EXPECT_EQ(AllKeys(), QStringList({u"Ctrl+F5"_s, QString(), QString(), QString(), u"F8"_s}));

    // A key the codec does not know is no shortcut.
    ShortcutFile(u"MainMenu.ini"_s, u"MnCari=Ctrl+Bilinmez\r\nMnStok=PgDn\r\n"_s);
    // Cari held Ctrl+F5 from the first file; the unreadable key now clears it rather than leaving
    // it in place.
    Genel->KisayolAktarAnamenu(&Menu);
    EXPECT_EQ(Keys(Cari->ShortCut()), QString());
    EXPECT_EQ(Keys(Stok->ShortCut()), u"PgDn"_s);
}

// --- a form's actions ------------------------------------------------------------------------------

class FormKisayolTest : public KisayolTest {
protected:
    // The form name CariF selects the section of ShortCuts.ini; the actions' design-time keys are
    // Ctrl+S, Del and none, in list order.
    void SetUp() override
    {
        KisayolTest::SetUp();
        Form.setObjectName(u"CariF"_s);
        for (const auto& [name, keys] : {std::pair{"ActKaydet", "Ctrl+S"}, {"ActSil", "Del"}, {"ActYeni", ""}}) {
            auto* action = new vcl::TAction(&Form);
            action->setObjectName(QLatin1String(name));
            action->SetShortCut(vcl::TextToShortCut(QLatin1String(keys)));
            List.AddAction(action);
        }
    }

    QStringList AllKeys() const
    {
        QStringList keys;
        for (int i = 0; i < List.ActionCount(); ++i)
            keys << Keys(List.Actions(i)->ShortCut());
        return keys;
    }

    QWidget Form;
    vcl::TActionList List{&Form};
};

TEST_F(FormKisayolTest, TheFormsSectionSetsTheActionsItNames)
{
    // Design-time keys: Ctrl+S, Del and an empty text.
    const QStringList design = AllKeys();
    Genel->KisayolAktarForm(&List);
    EXPECT_EQ(AllKeys(), design);
    // A file that cannot be read has no sections.
    ASSERT_TRUE(QDir().mkpath(Genel->KisayolDizini() + u"ShortCuts.ini"_s));
    Genel->KisayolAktarForm(&List);
    EXPECT_EQ(AllKeys(), design);
    // The directory is removed so that ShortcutFile can create a real file at that path.
    ASSERT_TRUE(QDir().rmdir(Genel->KisayolDizini() + u"ShortCuts.ini"_s));
    // Only another form's section is present, so nothing changes.
    ShortcutFile(u"ShortCuts.ini"_s, u"[StokF]\r\nActSil=F8\r\n"_s);
    Genel->KisayolAktarForm(&List);
    EXPECT_EQ(AllKeys(), design);

    // ActSil has no key in the form's section: it keeps its design-time shortcut.
    ShortcutFile(u"ShortCuts.ini"_s, u"[StokF]\r\nActSil=F8\r\n[carif]\r\nActKaydet=F9\r\nactyeni=Ctrl+N\r\n"_s);
    // Section [carif] and key actyeni still match CariF and ActYeni, so letter case is ignored for
    // both: F9, Del kept, Ctrl+N.
    Genel->KisayolAktarForm(&List);
    EXPECT_EQ(AllKeys(), QStringList({u"F9"_s, u"Del"_s, u"Ctrl+N"_s}));

    // An empty value takes the shortcut away.
    ShortcutFile(u"ShortCuts.ini"_s, u"[CariF]\r\nActKaydet=\r\n"_s);
    Genel->KisayolAktarForm(&List);
    EXPECT_EQ(Keys(List.Actions(0)->ShortCut()), QString());
    // A list made without a form; like the null below, it must only be accepted.
    vcl::TActionList loose;
    Genel->KisayolAktarForm(&loose);
    Genel->KisayolAktarForm(nullptr);
}

// --- the record actions and the template navigators ------------------------------------------------

class NavigatorKisayolTest : public KisayolTest {
protected:
    // Every action starts with Ctrl+Q, so a key that is cleared or left alone is visible; DSNEXT
    // tests that the name is matched regardless of case, and DsBul is no record action.
    void SetUp() override
    {
        KisayolTest::SetUp();
        for (const char* name : {"DsPrior", "DSNEXT", "DsInsert", "DsDelete", "DsCancel", "DsPost", "DsRefresh", "DsBul"}) {
            auto* action = new vcl::TAction(&Form);
            action->setObjectName(QLatin1String(name));
            action->SetShortCut(vcl::TextToShortCut(u"Ctrl+Q"_s));
            List.AddAction(action);
        }
        // Ten hints, one per navigator button; Large keeps its own hints.
        Small.SetHints({u"İlk"_s, u"Önceki"_s, u"Sonraki"_s, u"Son"_s, u"Ekle"_s, u"Sil"_s, u"Düzenle"_s, u"Kaydet"_s,
                        u"Vazgeç"_s, u"Yenile"_s});
    }

    QStringList AllKeys() const
    {
        QStringList keys;
        for (int i = 0; i < List.ActionCount(); ++i)
            keys << Keys(List.Actions(i)->ShortCut());
        return keys;
    }

    QWidget Form;
    vcl::TActionList List{&Form};
    vcl::TsDBNavigator Small;
    vcl::TsDBNavigator Large;
};

TEST_F(NavigatorKisayolTest, WithoutTheFileTheDefaultsApplyAndTheLargeHintsShowThem)
{
    // No template is set yet, so only the shortcuts change.
    Genel->KisayolAktarNavigator(&List);
    // Trace: Prior PgUp, Next PgDn, Insert Ctrl+F2, Delete Ctrl+F3, Cancel F3, Post Alt+F2,
    // Refresh none, DsBul keeps Ctrl+Q.
    EXPECT_EQ(AllKeys(), QStringList({u"PgUp"_s, u"PgDn"_s, u"Ctrl+F2"_s, u"Ctrl+F3"_s, u"F3"_s, u"Alt+F2"_s, QString(),
                                      u"Ctrl+Q"_s}));

    // The hints are renewed only with both templates.
    Genel->SetDBNavigator32(&Large);
    // Large's hints while only one template is set; the call below must leave them as they are.
    const QStringList plain = Large.Hints();
    Genel->KisayolAktarNavigator(&List);
    EXPECT_EQ(Large.Hints(), plain);
    Genel->SetDBNavigator16(&Small);
    // Two rounds show that a second call does not append the key again: the hints are rebuilt from
    // Small's plain ones, which stay unkeyed.
    for (int round = 0; round < 2; ++round) {
        Genel->KisayolAktarNavigator(&List);
        const QStringList hints = Large.Hints();
        EXPECT_EQ(hints.at(vcl::nbPrior), u"Önceki (PgUp)"_s);
        EXPECT_EQ(hints.at(vcl::nbNext), u"Sonraki (PgDn)"_s);
        EXPECT_EQ(hints.at(vcl::nbInsert), u"Ekle (Ctrl+F2)"_s);
        EXPECT_EQ(hints.at(vcl::nbDelete), u"Sil (Ctrl+F3)"_s);
        EXPECT_EQ(hints.at(vcl::nbPost), u"Kaydet (Alt+F2)"_s);
        EXPECT_EQ(hints.at(vcl::nbCancel), u"Vazgeç (F3)"_s);
        // Refresh has no shortcut, so the parentheses stay empty.
        EXPECT_EQ(hints.at(vcl::nbRefresh), u"Yenile ()"_s);
        EXPECT_EQ(Small.Hints().at(vcl::nbPrior), u"Önceki"_s);
    }
    Genel->KisayolAktarNavigator(nullptr);
}

TEST_F(NavigatorKisayolTest, TheFileGivesEachRecordActionItsKeyAndAMissingKeyNone)
{
    // A file that cannot be read counts as missing: the defaults.
    ASSERT_TRUE(QDir().mkpath(Genel->KisayolDizini() + u"Database.ini"_s));
    Genel->KisayolAktarNavigator(&List);
    // Action 3 is DsDelete, with its default key.
    EXPECT_EQ(Keys(List.Actions(3)->ShortCut()), u"Ctrl+F3"_s);
    ASSERT_TRUE(QDir().rmdir(Genel->KisayolDizini() + u"Database.ini"_s));

    // NEXT and CANCEL are missing, and POST names an unknown key; all three end with no shortcut,
    // while the keys match in any case.
    ShortcutFile(u"Database.ini"_s, u"prior=Ctrl+PgUp\r\nINSERT=Ins\r\nDELETE=Shift+Del\r\nREFRESH=F5\r\nPOST=Çöp\r\n"_s);
    Genel->SetDBNavigator16(&Small);
    Genel->SetDBNavigator32(&Large);
    Genel->KisayolAktarNavigator(&List);
    EXPECT_EQ(AllKeys(), QStringList({u"Ctrl+PgUp"_s, QString(), u"Ins"_s, u"Shift+Del"_s, QString(), QString(),
                                      u"F5"_s, u"Ctrl+Q"_s}));
    EXPECT_EQ(Large.Hints().at(vcl::nbRefresh), u"Yenile (F5)"_s);
    EXPECT_EQ(Large.Hints().at(vcl::nbNext), u"Sonraki ()"_s);
}

TEST_F(NavigatorKisayolTest, NavigatorsTakeTheTemplateOfTheirSize)
{
    // Each template gets its own image list and first index so the test can tell which one was
    // copied.
    vcl::TImageList small16, large32;
    Small.SetImages(&small16);
    Small.SetFirstImageIndex(3);
    Large.SetImages(&large32);
    Large.SetFirstImageIndex(0);
    Large.SetHints(QStringList(10, u"büyük"_s));
    // Captions K0 to K9 in button order; nbNext is the third button, K2.
    const QList<QObject*> smallButtons = vcl::Components(&Small);
    for (int i = 0; i < smallButtons.size(); ++i)
        qobject_cast<vcl::TNavButton*>(smallButtons.at(i))->SetCaption(u"K%1"_s.arg(i));

    vcl::TsDBNavigator dest;
    // 25 pixels high takes the 16 template; tall, 40 high, takes the 32 one.
    dest.resize(250, 25);
    Genel->NavigatorResimAktar(&dest);  // no template yet: nothing
    EXPECT_EQ(dest.Images(), nullptr);
    Genel->SetDBNavigator16(&Small);
    Genel->SetDBNavigator32(&Large);
    // Bold set here must be gone after the copy.
    QFont bold = dest.Buttons(vcl::nbNext)->font();
    bold.setBold(true);
    dest.Buttons(vcl::nbNext)->setFont(bold);
    Genel->NavigatorResimAktar(&dest);
    EXPECT_EQ(dest.Images(), &small16);
    EXPECT_EQ(dest.FirstImageIndex(), 3);
    EXPECT_EQ(dest.Hints(), Small.Hints());
    EXPECT_EQ(dest.Buttons(vcl::nbNext)->Caption(), u"K2"_s);
    EXPECT_FALSE(dest.Buttons(vcl::nbNext)->font().bold());
    // Ten buttons in 250 pixels are far narrower than 83: captions off; wide enough, on.
    EXPECT_FALSE(dest.Buttons(vcl::nbFirst)->ShowCaption());
    // Captions are decided again on each resize: 1200 / 10 = 120 pixels per button is at least 83,
    // while 300 / 10 = 30 is less.
    dest.show();
    dest.resize(1200, 25);
    EXPECT_TRUE(dest.Buttons(vcl::nbFirst)->ShowCaption());
    dest.resize(300, 25);
    EXPECT_FALSE(dest.Buttons(vcl::nbFirst)->ShowCaption());

    vcl::TsDBNavigator tall;
    tall.resize(300, 40);
    Genel->NavigatorResimAktar(&tall);
    EXPECT_EQ(tall.Images(), &large32);
    EXPECT_EQ(tall.Hints(), QStringList(10, u"büyük"_s));
    // A null navigator must be accepted.
    Genel->NavigatorResimAktar(nullptr);
}

// --- the menu type -------------------------------------------------------------------------------

// A shortcut bar: the four forms it holds.
class TBar : public QObject, public IVtKisayolCubugu {
public:
    // The list is returned as set, null entries included.
    QList<QWidget*> KisayolFormlari() const override { return Forms; }
    QList<QWidget*> Forms;
};

class MenuTipiTest : public KisayolTest {
protected:
    void SetUp() override
    {
        KisayolTest::SetUp();
        // Each test stores its settings in ayar.ini in the fixture's folder.
        Storage.SetFileName(Path(u"ayar.ini"_s));
    }

    // Reads the file again through a second storage, so the result is what the switch wrote to
    // disk; the key is given 0 before RestoreValues, and the value goes through text, so a number
    // or a numeric string both give the int.
    int Saved() const
    {
        TVtStorage again;
        again.SetFileName(Path(u"ayar.ini"_s));
        again.SetStoredValue(u"MENU_TIPI"_s, Variant(0));
        again.RestoreValues();
        return again.StoredValue(u"MENU_TIPI"_s).ToString().toInt();
    }

    TVtStorage Storage;
    vcl::TMenuItem Switch;
    vcl::TMenuItem Click;
};

TEST_F(MenuTipiTest, TheCaptionSaysWhereTheSwitchLeads)
{
    // Type 1 gives the desktop caption and hint; 2, "x" and an empty text all give the classic
    // one.
    Storage.SetStoredValue(u"MENU_TIPI"_s, Variant(1));
    Genel->KisayolMenuCaptionAyarla(&Storage, &Switch, u"MENU_TIPI"_s);
    EXPECT_EQ(Switch.Caption(), u"Masaüstü Menüye Geç"_s);
    EXPECT_EQ(Switch.Hint(), u"Masaüstü Menü"_s);
    for (const Variant& other : {Variant(2), Variant(u"x"_s), Variant(QString())}) {
        Storage.SetStoredValue(u"MENU_TIPI"_s, other);
        Genel->KisayolMenuCaptionAyarla(&Storage, &Switch, u"MENU_TIPI"_s);
        EXPECT_EQ(Switch.Caption(), u"Klasik Menüye Geç"_s);
    }
    // A null storage must be accepted.
    Genel->KisayolMenuCaptionAyarla(nullptr, &Switch, u"MENU_TIPI"_s);
}

TEST_F(MenuTipiTest, TheSwitchClosesTheBarsFormsStoresTheTypeAndClicksTheItem)
{
    QWidget a, b;
    a.show();
    b.show();
    TBar bar;
    // The null entries must be skipped when the bar's forms are closed.
    bar.Forms = {&a, nullptr, &b, nullptr};
    QList<int> seen;
    Click.OnClick = [&](vcl::TMenuItem& Sender) {
        EXPECT_EQ(&Sender, &Click);
        // The saved type is read inside the handler to show it was stored before the click.
        seen << Saved();
        throw std::runtime_error("menü kurulamadı");
    };
    Storage.SetStoredValue(u"MENU_TIPI"_s, Variant(1));
    // An error of the click handler reaches the caller; the new type is stored already.
    EXPECT_THROW(Genel->KisayolCubuguDegistir(&Storage, &bar, &Click, &Switch, u"MENU_TIPI"_s), std::runtime_error);
    EXPECT_EQ(seen, QList<int>{2});
    EXPECT_EQ(Saved(), 2);
    EXPECT_TRUE(a.isHidden() && b.isHidden());
    EXPECT_EQ(Switch.Caption(), u"Klasik Menüye Geç"_s);

    // Anything but 1 switches to 1; an item without a click handler is not clicked.
    vcl::TMenuItem silent;
    // No bar and an item with no OnClick: the switch still stores the type and sets the caption.
    Genel->KisayolCubuguDegistir(&Storage, nullptr, &silent, &Switch, u"MENU_TIPI"_s);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(Switch.Caption(), u"Masaüstü Menüye Geç"_s);
    // Only the storage is given; the type still goes from 1 back to 2.
    Genel->KisayolCubuguDegistir(&Storage, nullptr, nullptr, nullptr, u"MENU_TIPI"_s);
    EXPECT_EQ(Saved(), 2);
}

}  // namespace
}  // namespace vt
