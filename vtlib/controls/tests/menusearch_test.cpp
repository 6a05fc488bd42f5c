// The menu search: which commands a key finds and in what order, and the smart tab strip's search
// box around it: growing and shrinking, the results below it, the keys that steer them, running
// the chosen command once, Esc, the stored shortcut texts and the one results form.
#include "vtlib/controls/menusearch.h"
#include "vtlib/controls/mycomboedit.h"
#include "vtlib/controls/tests/smarttabsaccess.h"
#include "vtlib/controls/tests/tabframe.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtsmarttabs.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/jvimagelistbox.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/tests/windowtest.h"
#include "vtlib/controls/popupform.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;
using T = TSmartTabsTestAccess;

// The program's menu: commands under "Kayıtlar" and "Raporlar", some of which cannot be run.
struct Menu {
    // Kayıtlar, Raporlar and Listeler get no OnClick themselves. Raporlar is disabled, so its
    // enabled child Durum Kartı still cannot run. The Listeler captions are added out of order and
    // with mixed case, so the result lists show the sort.
    explicit Menu(QObject* AOwner = nullptr) : menu(new vcl::TMainMenu(AOwner))
    {
        vcl::TMenuItem* kayitlar = Item(menu->Items(), "mnuKayitlar", "&Kayıtlar", false);
        Item(kayitlar, "mnuDoviz", "Döviz Kuru");
        Item(kayitlar, "mnuDekont", "Dekont Kaydı");
        Item(kayitlar, "mnuKod", "Kod Kartı");
        // Dönem Kapat stays in the menu but disabled, and Dosya Kilidi hidden, so searches and
        // MenuItemRunnable can be checked against commands that cannot run.
        Item(kayitlar, "mnuDonem", "Dönem Kapat")->setEnabled(false);
        Item(kayitlar, "mnuDosya", "Dosya Kilidi")->setVisible(false);
        Item(kayitlar, "mnuDepo", "Depo Kartı", false);
        Item(kayitlar, "mnuCari", "&Cari Hesap");
        Item(kayitlar, "mnuFatura", "Fatura Girişi (Yeni)");
        vcl::TMenuItem* raporlar = Item(menu->Items(), "mnuRaporlar", "Raporlar", false);
        raporlar->setEnabled(false);
        Item(raporlar, "mnuDurum", "Durum Kartı");
        // Lists whose captions are not in sorted order in the menu.
        vcl::TMenuItem* listeler = Item(menu->Items(), "mnuListeler", "Listeler", false);
        Item(listeler, "mnuAdres", "adres Listesi");
        Item(listeler, "mnuBoy", "BOY Listesi");
        Item(listeler, "mnuAd", "&Ad Listesi");
        Item(listeler, "mnuCikis", "ÇIKIS Listesi");
        Item(listeler, "mnuDurumListe", "DURUM Listesi");
    }
    // The item is owned by the main menu and freed with it. Unless AHandler is false, its OnClick
    // appends the item's name to ran, which is how the tests see what ran and how many times.
    vcl::TMenuItem* Item(vcl::TMenuItem* AParent, const char* AName, const char* ACaption, bool AHandler = true)
    {
        auto* item = new vcl::TMenuItem(menu);
        item->setObjectName(QString::fromLatin1(AName));
        item->SetCaption(QString::fromUtf8(ACaption));
        if (AHandler)
            item->OnClick = [this](vcl::TMenuItem& Sender) { ran << Sender.objectName(); };
        AParent->Add(item);
        return item;
    }

    vcl::TMainMenu* menu;
    QStringList ran;
};

// Both the search key and the captions go through the fake's FUPEng and VtUpperCase, so a typed
// "döv" and the caption "Döviz Kuru" are folded the same way. AShortcuts may be null, for no
// stored texts.
TMenuSearchTexts Texts(test::TFakeVtGenel& AFake, const TStringList* AShortcuts = nullptr)
{
    TMenuSearchTexts texts;
    texts.FUPEng = [&AFake](const QString& s) { return AFake.FUPEng(s); };
    texts.VtUpperCase = [&AFake](const QString& s) { return AFake.VtUpperCase(s); };
    texts.Shortcuts = AShortcuts;
    return texts;
}

QStringList Names(const QList<vcl::TMenuItem*>& AItems)
{
    QStringList names;
    for (const vcl::TMenuItem* item : AItems)
        names << item->objectName();
    return names;
}

// The results list is sorted as a sorted list box sorts (without case, in the Turkish alphabet, by
// the caption shown); shortcut and initials hits are then moved to its top.
TEST(MenuSearch, InitialsAndStoredTextsOnTopThenCaptionsSorted)
{
    test::TFakeVtGenel fake;
    Menu m;
    TStringList stored;
    // Keys are item names and values the texts a user may type for them. The mnuCikis entry is
    // what lifts ÇIKIS Listesi above the sorted captions for "liste".
    stored.Add(QStringLiteral("mnuFatura=fg1"));
    stored.Add(QStringLiteral("MNUKOD=kk"));
    stored.Add(QStringLiteral("mnuCikis=liste"));
    const TMenuSearchTexts texts = Texts(fake, &stored);
    struct Row {
        const char* Typed;
        QStringList Found;
    };
    // Blanks are dropped from the key and from captions: "d k" acts as "dk", "rih" hits
    // "CARIHESAP" and "girişi(" hits "FATURAGIRISI(YENI)". "dk" matches Dekont Kaydı and Döviz
    // Kuru by initials; Dekont, added later, comes first. Dönem Kapat, Dosya Kilidi and Depo Kartı
    // also have the initials DK but cannot run, so they are never found. Kod Kartı is found
    // through "KODKARTI".
    const Row rows[] = {
        // Two words beginning with D and K, latest on top; then "koD Kartı" by its caption.
        {"dk", {"mnuDekont", "mnuDoviz", "mnuKod"}},
        {"d k", {"mnuDekont", "mnuDoviz", "mnuKod"}},
        {"döv", {"mnuDoviz"}},
        {"DOVIZ", {"mnuDoviz"}},
        {"fg1", {"mnuFatura"}},
        {"kk", {"mnuKod"}},
        {"fy", {}},
        {"girişi(", {"mnuFatura"}},
        {"rih", {"mnuCari"}},
        {"kart", {"mnuKod"}},
        {"zzz", {}},
        // Ad, adres, BOY, ÇIKIS, DURUM: case does not count, Ç comes after C and before D.
        {"listesi", {"mnuAd", "mnuAdres", "mnuBoy", "mnuCikis", "mnuDurumListe"}},
        // ÇIKIS by its stored text on top, the others sorted below it.
        {"liste", {"mnuCikis", "mnuAd", "mnuAdres", "mnuBoy", "mnuDurumListe"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Typed);
        const QString key = MenuSearchKey(QString::fromUtf8(row.Typed), texts);
        EXPECT_EQ(Names(SearchMenuItems(m.menu->Items(), key, texts)), row.Found);
    }
    // Without the helper component neither stored texts nor initials match.
    TMenuSearchTexts plain = texts;
    plain.MatchShortcuts = false;
    EXPECT_EQ(Names(SearchMenuItems(m.menu->Items(), QStringLiteral("DK"), plain)), QStringList{"mnuKod"});
}

TEST(MenuSearch, ShortcutTextsAndWhatCanRun)
{
    test::TFakeVtGenel fake;
    Menu m;
    const TMenuSearchTexts texts = Texts(fake);
    vcl::TMenuItem* kayitlar = m.menu->Items()->Items(0);
    struct Row {
        int Index;
        const char* Text;
        bool Runnable;
    };
    // Index 3 is disabled, 4 hidden and 5 has no OnClick, so none of them can run. Each still gets
    // its initials as a shortcut text, and the parenthesis of "(Yeni)" is skipped in FGY.
    const Row rows[] = {
        {0, "DK", true},  {2, "KK", true},  {3, "DK", false}, {4, "DK", false},
        {5, "DK", false}, {6, "&H", true},  {7, "FGY", true},
    };
    for (const Row& row : rows) {
        vcl::TMenuItem* item = kayitlar->Items(row.Index);
        SCOPED_TRACE(item->objectName().toStdString());
        EXPECT_EQ(MenuItemShortcutText(item, texts), QString::fromUtf8(row.Text));
        EXPECT_EQ(MenuItemRunnable(item), row.Runnable);
    }
    // Durum Kartı is enabled and has a handler, but its disabled parent makes it not runnable.
    EXPECT_FALSE(MenuItemRunnable(m.menu->Items()->Items(1)->Items(0))) << "its parent is disabled";
}

// --- the search box -----------------------------------------------------------------------

class SmartTabsSearch : public test::TabFrame {
protected:
    // The menu is owned by the frame. The strip needs Loaded before AddForm. Focus starts in
    // Cari's Edit1, so the tests can check that ending a search hands the focus back to it.
    void SetUp() override
    {
        TabFrame::SetUp();
        M = std::make_unique<Menu>(Frame.get());
        Cari = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"));
        Show(Cari);
        Tabs = new TVtSmartTabs(Frame.get(), Frame.get());
        Tabs->SetVt_MainMenu(M->menu);
        Tabs->show();
        Tabs->Loaded();
        Tabs->AddForm(Cari);
        Box = Tabs->Vt_AramaBtnEdit();
        Pump();
        Edit = Cari->findChild<QWidget*>(QStringLiteral("Edit1"));
        Edit->setFocus();
        Pump();
    }
    void TearDown() override
    {
        // Drops the menu holder before the frame tears down. The TMainMenu itself belongs to the
        // frame.
        M.reset();
        TabFrame::TearDown();
    }

    // Clicks into the box and runs its timer until it has grown.
    void StartSearch()
    {
        // A click starts the grow timer but not the search state (AramaDurum stays false).
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(10, 5));
        Box->setFocus();
        Pump();
        EXPECT_FALSE(T::AramaDurum(*Tabs));
        EXPECT_TRUE(T::SearchBarTimerOn(*Tabs));
        // The timer is ticked by hand rather than waited for. The loop stops after 20 ticks, so a
        // timer that never stops cannot hang the test.
        for (int i = 0; i < 20 && T::SearchBarTimerOn(*Tabs); ++i)
            T::SearchBarTick(*Tabs);
        Pump();
    }
    // The list lives on the results form that the strip shows in its popup.
    vcl::TJvImageListBox* List() { return T::Results(*Tabs)->JvImageListBox1; }
    QStringList Listed()
    {
        QStringList texts;
        for (int i = 0; i < List()->Count(); ++i)
            texts << List()->Text(i);
        return texts;
    }
    void Collapse()
    {
        for (int i = 0; i < 20 && T::SearchBarTimerOn(*Tabs); ++i)
            T::SearchBarTick(*Tabs);
    }

    std::unique_ptr<Menu> M;
    vcl::TForm* Cari = nullptr;
    TVtSmartTabs* Tabs = nullptr;
    TMyComboEdit* Box = nullptr;
    QWidget* Edit = nullptr;
};

TEST_F(SmartTabsSearch, TheBoxGrowsSearchesAndRunsTheChosenCommandOnce)
{
    // When idle, the box is 80 px wide, its right edge sits 11 px inside the strip, and the tabs
    // get the remaining width minus 80.
    EXPECT_EQ(Box->width(), 80);
    EXPECT_EQ(Box->Text(), QStringLiteral("Arama..."));
    EXPECT_EQ(Box->geometry().right(), Tabs->width() - 11);
    EXPECT_EQ(T::Layout(*Tabs).TabAreaWidth, Tabs->width() - 80);
    vcl::test::SavePicture(Tabs, QStringLiteral("smarttabs_search_idle.png"));

    StartSearch();
    // Grown, the box is 240 px wide and its "Arama..." placeholder is cleared for typing.
    EXPECT_EQ(Box->width(), 240);
    EXPECT_FALSE(T::SearchBarTimerOn(*Tabs)) << "the timer stops once the box has grown";
    EXPECT_EQ(Box->Text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), Box) << QApplication::focusWidget()->metaObject()->className() << " " << QApplication::focusWidget()->objectName().toStdString();

    QTest::keyClicks(Box, QStringLiteral("dk"));
    Pump();
    // Typed keys show upper-cased in the box. The first result is selected while the box keeps the
    // focus.
    EXPECT_EQ(Box->Text(), QStringLiteral("DK"));
    ASSERT_TRUE(T::ResultsShowing(*Tabs));
    EXPECT_EQ(Listed(), (QStringList{"Dekont Kaydı", "Döviz Kuru", "Kod Kartı"}));
    EXPECT_EQ(List()->ItemIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), Box) << "the box keeps the focus";

    // The results and the strip in one picture, as they lie on the screen.
    TPopupForm* popup = T::Popup(*Tabs)->PopupForm();
    // The popup is a window of its own, so it is painted onto the frame's grab at its offset from
    // the frame. The picture is then cut 10 px below the popup.
    const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - Frame->mapToGlobal(QPoint(0, 0));
    QImage picture = Frame->grab().toImage();
    {
        QPainter canvas(&picture);
        canvas.drawImage(at, popup->grab().toImage());
    }
    picture = picture.copy(0, 0, Frame->width(), std::min(Frame->height(), at.y() + popup->height() + 10));
    picture.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("smarttabs_search_results.png")));
    EXPECT_EQ(popup->width(), 240);
    EXPECT_EQ(popup->height(), 275);
    // The popup must open below the box's bottom edge.
    EXPECT_GE(at.y(), Tabs->mapTo(Frame.get(), Box->geometry().bottomLeft()).y());

    // Down in the box moves through the results; the caret stays.
    Box->setCursorPosition(1);
    QTest::keyClick(Box, Qt::Key_Down);
    Pump();
    EXPECT_EQ(List()->ItemIndex(), 1);
    EXPECT_EQ(Box->cursorPosition(), 1);

    // Enter runs the selected command once, after the search has ended.
    QTest::keyClick(Box, Qt::Key_Return);
    EXPECT_TRUE(M->ran.isEmpty());
    EXPECT_TRUE(T::AramaDurum(*Tabs));
    EXPECT_FALSE(T::ResultsShowing(*Tabs));
    Pump();
    EXPECT_EQ(M->ran, QStringList{"mnuDoviz"});
    Pump();
    EXPECT_EQ(M->ran, QStringList{"mnuDoviz"});
    EXPECT_EQ(QApplication::focusWidget(), Edit) << "the focus goes back to the child form";
    Collapse();
    EXPECT_EQ(Box->width(), 80);
    EXPECT_EQ(Box->Text(), QStringLiteral("Arama..."));
}

TEST_F(SmartTabsSearch, EscEndsTheSearchAndADoubleClickRuns)
{
    StartSearch();
    QTest::keyClicks(Box, QStringLiteral("kart"));
    Pump();
    ASSERT_TRUE(T::ResultsShowing(*Tabs));
    // Esc ends the search without running anything and gives the focus back to Edit1.
    QTest::keyClick(Box, Qt::Key_Escape);
    EXPECT_TRUE(T::AramaDurum(*Tabs));
    EXPECT_FALSE(T::ResultsShowing(*Tabs));
    EXPECT_EQ(QApplication::focusWidget(), Edit);
    Collapse();
    EXPECT_EQ(Box->width(), 80);
    EXPECT_TRUE(M->ran.isEmpty());

    // The results are kept, hidden, for the next search; a double click runs one.
    StartSearch();
    QTest::keyClicks(Box, QStringLiteral("rih"));
    Pump();
    ASSERT_TRUE(T::ResultsShowing(*Tabs));
    EXPECT_EQ(Listed(), QStringList{"Cari Hesap"});
    // Double-clicks the centre of the first row of the list's viewport.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(List()->model()->index(0, 0)).center());
    Pump();
    EXPECT_EQ(M->ran, QStringList{"mnuCari"});
}

TEST_F(SmartTabsSearch, TheResultsListIsSorted)
{
    StartSearch();
    QTest::keyClicks(Box, QStringLiteral("listesi"));
    Pump();
    ASSERT_TRUE(T::ResultsShowing(*Tabs));
    EXPECT_EQ(Listed(), (QStringList{"Ad Listesi", "adres Listesi", "BOY Listesi", "ÇIKIS Listesi", "DURUM Listesi"}));
    EXPECT_EQ(List()->ItemIndex(), 0);
    vcl::test::SavePicture(T::Popup(*Tabs)->PopupForm(), QStringLiteral("smarttabs_search_sorted.png"));
}

TEST_F(SmartTabsSearch, StoredShortcutTextsAndTheirFile)
{
    // The stored texts are read from MainMenu_Macro.ini in the shortcut folder, one name=text line
    // each. RefreshData reloads them along with the translated "Arama" placeholder, which is shown
    // with "...".
    const QString file = Fake->KisayolDizini() + QStringLiteral("MainMenu_Macro.ini");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("mnuKod=ykk\r\nmnuFatura=fat\r\n");
    out.close();
    Fake->Translations.insert(QStringLiteral("Arama"), QStringLiteral("Search"));
    Tabs->RefreshData();
    EXPECT_EQ(Box->Text(), QStringLiteral("Search..."));
    ASSERT_NE(T::Shortcuts(*Tabs), nullptr);
    EXPECT_EQ(T::Shortcuts(*Tabs)->Count(), 2);

    StartSearch();
    QTest::keyClicks(Box, QStringLiteral("fat"));
    Pump();
    EXPECT_EQ(Listed(), QStringList{"Fatura Girişi (Yeni)"});

    // A file that cannot be read leaves the texts as they were.
    ASSERT_TRUE(QFile::remove(file));
    // A directory now stands at the file's path, so reading it fails. The two entries loaded
    // before must survive.
    ASSERT_TRUE(QDir().mkpath(file));
    Tabs->RefreshData();
    EXPECT_EQ(T::Shortcuts(*Tabs)->Count(), 2);
    EXPECT_EQ(T::Shortcuts(*Tabs)->Values(QStringLiteral("mnuKod")), QStringLiteral("ykk"));
}

TEST_F(SmartTabsSearch, OneResultsFormForAllStripsLivesWithTheLast)
{
    // A second strip, once loaded, shares the first strip's results form. The QPointer reports
    // when that form is deleted.
    auto* second = new TVtSmartTabs(Frame.get(), Frame.get());
    second->Loaded();
    QPointer<TF_SmartTabsF> results = T::Results(*Tabs);
    ASSERT_TRUE(results);
    EXPECT_EQ(T::Results(*second), results.data());
    delete Tabs;
    // Cleared so the pointer is not used again after the delete.
    Tabs = nullptr;
    EXPECT_TRUE(results) << "the other strip still uses it";
    delete second;
    // The shared results form goes away with the last strip that used it.
    EXPECT_FALSE(results);
}

TEST_F(SmartTabsSearch, WithoutAMenuTheBoxIsHidden)
{
    // Without a menu the box is hidden and the tabs take the strip's full width.
    // SetVt_AramaVisible(false) hides it even when a menu is set.
    Tabs->SetVt_MainMenu(nullptr);
    EXPECT_TRUE(Box->isHidden());
    EXPECT_EQ(T::Layout(*Tabs).TabAreaWidth, Tabs->width());
    Tabs->SetVt_MainMenu(M->menu);
    Tabs->SetVt_AramaVisible(false);
    EXPECT_TRUE(Box->isHidden());
    Tabs->SetVt_AramaVisible(true);
    EXPECT_FALSE(Box->isHidden());
}

}  // namespace
}  // namespace vt
