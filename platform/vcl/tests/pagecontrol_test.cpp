// Page control and tab sheets: pages with and without tabs, the active page and its events,
// OnChanging refusing a tab choice, Ctrl+Tab, and the control drawn.
#include "windowtest.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/tabsheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace vt::vcl {
namespace {

using test::Pump;

// Lists only the pages that show a tab, in tab order, so a tab-less page leaves no gap.
QStringList TabTexts(const TPageControl& pages)
{
    QStringList texts;
    for (int i = 0; i < pages.TabBar()->count(); ++i)
        texts << pages.TabBar()->tabText(i);
    return texts;
}

// A card form: a page control filling it with "&Genel", "&Adres" (no tab) and "A&yarlar".
struct TCardForm {
    // Genel is the first sheet given to the control, so it becomes the active page. Adres loses
    // its tab only after all three sheets exist, so it keeps page index 1.
    TCardForm()
    {
        Form.SetCaption(QStringLiteral("Cari Kart"));
        Form.resize(440, 260);
        Pages = new TPageControl(&Form);
        Pages->setObjectName(QStringLiteral("PageControl1"));
        SetAlign(Pages, alClient);
        Genel = Sheet(QStringLiteral("TabGenel"), QStringLiteral("&Genel"));
        Adres = Sheet(QStringLiteral("TabAdres"), QStringLiteral("&Adres"));
        Ayarlar = Sheet(QStringLiteral("TabAyarlar"), QStringLiteral("A&yarlar"));
        Adres->SetTabVisible(false);

        auto* label = new QLabel(QStringLiteral("Ünvanı"), Genel);
        label->setGeometry(12, 14, 90, 22);
        Unvan = new QLineEdit(Genel);
        Unvan->setGeometry(110, 12, 250, 24);
        auto* city = new QLabel(QStringLiteral("Şehir / İlçe"), Adres);
        city->setGeometry(12, 14, 90, 22);
        Sehir = new QLineEdit(Adres);
        Sehir->setGeometry(110, 12, 250, 24);
        Aktif = new QCheckBox(QStringLiteral("Kart kullanımda"), Ayarlar);
        Aktif->setGeometry(12, 12, 200, 24);
    }

    // Each sheet is owned by the form and joins the page control in the order it is made, which
    // sets its page index. Its OnShow and OnHide append "show <name>" and "hide <name>" to Log.
    TTabSheet* Sheet(const QString& AName, const QString& ACaption)
    {
        auto* sheet = new TTabSheet(&Form);
        sheet->setObjectName(AName);
        sheet->SetCaption(ACaption);
        sheet->SetPageControl(Pages);
        sheet->OnShow = [this](TTabSheet& Sender) { Log << QStringLiteral("show ") + Sender.objectName(); };
        sheet->OnHide = [this](TTabSheet& Sender) { Log << QStringLiteral("hide ") + Sender.objectName(); };
        return sheet;
    }

    // Kept apart from the constructor so that tests choose when page-change events start to be
    // logged. OnChanging answers with whatever Allow holds when the event fires.
    void Listen()
    {
        Pages->OnChanging = [this](TPageControl&, bool& AllowChange) {
            Log << QStringLiteral("changing");
            AllowChange = Allow;
        };
        Pages->OnChange = [this](TPageControl&) { Log << QStringLiteral("change"); };
    }

    // ATab is a tab index, not a page index: while Adres has no tab, ClickTab(1) hits Ayarlar.
    void ClickTab(int ATab)
    {
        QTest::mouseClick(Pages->TabBar(), Qt::LeftButton, {}, Pages->TabBar()->tabRect(ATab).center());
        Pump();
    }

    // Before the form: the sheets' handlers log while the form goes.
    QStringList Log;
    // The answer OnChanging gives, once Listen has wired it.
    bool Allow = true;
    TForm Form;
    TPageControl* Pages;
    TTabSheet* Genel;
    TTabSheet* Adres;
    TTabSheet* Ayarlar;
    QLineEdit* Unvan;
    QLineEdit* Sehir;
    QCheckBox* Aktif;
};

TEST(PageControl, APageWithoutATabIsStillAPage)
{
    TCardForm card;
    TPageControl& pages = *card.Pages;
    EXPECT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(TabTexts(pages), (QStringList{"&Genel", "A&yarlar"}));
    // A page without a tab has TabIndex -1. Ayarlar is tab 1 but page 2, because the tab-less
    // Adres still counts as a page.
    EXPECT_EQ(card.Adres->TabIndex(), -1);
    EXPECT_EQ(card.Ayarlar->TabIndex(), 1);
    EXPECT_EQ(card.Ayarlar->PageIndex(), 2);
    // The first page given to the control is the one it shows; the others are hidden.
    EXPECT_EQ(pages.ActivePage(), card.Genel);
    EXPECT_FALSE(card.Genel->isHidden());
    EXPECT_TRUE(card.Adres->isHidden());
    // The results show how FindNextPage works. The second argument sets the direction and the
    // third skips tab-less pages. Going forward from Genel while skipping gives Ayarlar, and
    // without skipping gives Adres. Going back from Genel wraps to Ayarlar. A null start gives the
    // first page.
    EXPECT_EQ(pages.FindNextPage(card.Genel, true, true), card.Ayarlar);
    EXPECT_EQ(pages.FindNextPage(card.Genel, true, false), card.Adres);
    EXPECT_EQ(pages.FindNextPage(card.Genel, false, true), card.Ayarlar);
    EXPECT_EQ(pages.FindNextPage(nullptr, true, true), card.Genel);

    // The tab-less page can be shown by code; code asks and tells nothing.
    card.Listen();
    card.Form.show();
    Pump();
    card.Log.clear();
    // Setting the page from code fires neither OnChanging nor OnChange. The new page is shown
    // before the old one is hidden.
    pages.SetActivePage(card.Adres);
    EXPECT_EQ(pages.ActivePage(), card.Adres);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    // The active page has no tab, so the control's TabIndex is -1 while ActivePageIndex is still
    // 1.
    EXPECT_EQ(pages.TabIndex(), -1);
    EXPECT_EQ(card.Log, (QStringList{"show TabAdres", "hide TabGenel"}));

    // Its tab comes back in page order.
    card.Adres->SetTabVisible(true);
    EXPECT_EQ(TabTexts(pages), (QStringList{"&Genel", "&Adres", "A&yarlar"}));
    // Adres now has tab 1 and, being active, is also the tab bar's current tab.
    EXPECT_EQ(pages.TabIndex(), 1);
    EXPECT_EQ(pages.TabBar()->currentIndex(), 1);

    // The active page losing its tab hands over to the tab now at its place.
    pages.SetActivePage(card.Ayarlar);
    card.Log.clear();
    // Ayarlar held the last tab. Once that tab is gone, the active page falls to Adres, the tab
    // now before it, and the show/hide order is the same as for SetActivePage.
    card.Ayarlar->SetTabVisible(false);
    EXPECT_EQ(pages.ActivePage(), card.Adres);
    EXPECT_EQ(card.Log, (QStringList{"show TabAdres", "hide TabAyarlar"}));

    // Pages move with PageIndex.
    card.Ayarlar->SetPageIndex(0);
    EXPECT_EQ(pages.Pages(0), card.Ayarlar);
    EXPECT_EQ(pages.Pages(1), card.Genel);
    EXPECT_EQ(TabTexts(pages), (QStringList{"&Genel", "&Adres"}));

    // Freeing the active page shows the next one with a tab.
    delete card.Adres;
    EXPECT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(pages.ActivePage(), card.Genel);
    EXPECT_EQ(TabTexts(pages), QStringList{"&Genel"});
}

TEST(PageControl, WithNoTabTheActivePageFillsTheControl)
{
    TCardForm card;
    card.Form.show();
    Pump();
    // The sheet's geometry while tabs are shown is the baseline for comparing the tab-less layout.
    const QRect withTabs = card.Genel->geometry();
    for (TTabSheet* sheet : {card.Genel, card.Adres, card.Ayarlar})
        sheet->SetTabVisible(false);
    card.Pages->SetActivePage(card.Ayarlar);
    // With no page showing a tab, the tab bar hides and the active sheet moves up and grows into
    // its space.
    EXPECT_TRUE(card.Pages->TabBar()->isHidden());
    EXPECT_EQ(card.Pages->ActivePage(), card.Ayarlar);
    EXPECT_FALSE(card.Ayarlar->isHidden());
    EXPECT_LT(card.Ayarlar->y(), withTabs.y());
    EXPECT_GT(card.Ayarlar->height(), withTabs.height());
    test::SavePicture(&card.Form, QStringLiteral("page_control_no_tabs.png"));
}

TEST(PageControl, OnChangingCanRefuseATabChoice)
{
    TCardForm card;
    card.Listen();
    card.Form.show();
    Pump();
    card.Log.clear();

    card.Allow = false;
    // Refused: only "changing" is logged, and both the active page and the tab bar's current index
    // stay on Genel.
    card.ClickTab(1);
    EXPECT_EQ(card.Log, QStringList{"changing"});
    EXPECT_EQ(card.Pages->ActivePage(), card.Genel);
    EXPECT_EQ(card.Pages->TabBar()->currentIndex(), 0);

    card.Log.clear();
    card.Allow = true;
    card.ClickTab(1);
    // An accepted tab click logs changing, then show new, hide old, then change.
    EXPECT_EQ(card.Log, (QStringList{"changing", "show TabAyarlar", "hide TabGenel", "change"}));
    EXPECT_EQ(card.Pages->ActivePage(), card.Ayarlar);

    // SelectNextPage chooses as a tab click does.
    card.Log.clear();
    // Going forward from Ayarlar wraps to Genel and skips the tab-less Adres, firing the same
    // events as a click.
    card.Pages->SelectNextPage(true);
    EXPECT_EQ(card.Pages->ActivePage(), card.Genel);
    EXPECT_EQ(card.Log, (QStringList{"changing", "show TabGenel", "hide TabAyarlar", "change"}));
}

TEST(PageControl, CtrlTabGoesToTheNextPageWithATab)
{
    TCardForm card;
    card.Listen();
    card.Form.show();
    card.Form.activateWindow();
    Pump();
    card.Unvan->setFocus();
    Pump();
    ASSERT_TRUE(card.Unvan->hasFocus());

    card.Log.clear();
    // Ctrl+Tab from a control on Genel skips the tab-less Adres and goes to Ayarlar.
    QTest::keyClick(card.Unvan, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(card.Pages->ActivePage(), card.Ayarlar);
    EXPECT_EQ(card.Log.first(), QStringLiteral("changing"));
    EXPECT_EQ(card.Log.last(), QStringLiteral("change"));
    // The focus went along into the new page.
    EXPECT_TRUE(card.Aktif->hasFocus());

    // Ctrl+Shift+Tab arrives as Backtab and steps back to Genel.
    QTest::keyClick(card.Aktif, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(card.Pages->ActivePage(), card.Genel);

    card.Allow = false;
    // Focus has moved with the pages, so the key is sent to whatever widget has it now. OnChanging
    // refuses, so Genel stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(card.Pages->ActivePage(), card.Genel);

    // A focus outside the control leaves the key to others.
    TForm other;
    auto* edit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    Pump();
    edit->setFocus();
    Pump();
    // DialogKey returns false, claiming nothing, while focus is in another form.
    EXPECT_FALSE(card.Pages->DialogKey(Qt::Key_Tab, Qt::ControlModifier));
}

TEST(PageControl, CtrlTabInAnMdiChildTurnsItsPagesThroughOnShortCut)
{
    TForm frame;
    frame.resize(700, 460);
    frame.SetFormStyle(fsMDIForm);
    // The frame becomes the main form so the card forms can become MDI children inside it.
    Application().SetMainForm(&frame);
    frame.show();
    frame.activateWindow();
    Pump();
    TCardForm first;
    TCardForm second;
    first.Form.SetFormStyle(fsMDIChild);
    second.Form.SetFormStyle(fsMDIChild);
    Pump();
    second.Unvan->setFocus();
    Pump();
    ASSERT_EQ(frame.ActiveMDIChild(), &second.Form);

    // As on Windows, the client area takes Ctrl+Tab to go to the next child...
    QTest::keyClick(second.Unvan, Qt::Key_Tab, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(frame.ActiveMDIChild(), &first.Form);
    EXPECT_EQ(second.Pages->ActivePage(), second.Genel);

    // ...unless the child's OnShortCut gives it to its page control first.
    frame.MDIActivate(&second.Form);
    second.Unvan->setFocus();
    Pump();
    second.Form.OnShortCut = [&](TForm&, TShortCut Key, bool& Handled) {
        // The handler claims Ctrl+Tab only when the page control turned a page. The key then never
        // reaches the frame, so the same child stays active and its page moves to Ayarlar.
        if (Key == ShortCut(VK_TAB, Qt::ControlModifier))
            Handled = second.Pages->DialogKey(Qt::Key_Tab, Qt::ControlModifier);
    };
    QTest::keyClick(second.Unvan, Qt::Key_Tab, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(second.Pages->ActivePage(), second.Ayarlar);
    EXPECT_EQ(frame.ActiveMDIChild(), &second.Form);
    // The main form is cleared before the frame goes away.
    Application().SetMainForm(nullptr);
}

TEST(PageControl, DrawnWithAHiddenTab)
{
    TCardForm card;
    card.Form.show();
    Pump();
    test::SavePicture(&card.Form, QStringLiteral("page_control_hidden_tab.png"));
    card.Pages->SetActivePage(card.Adres);
    Pump();
    test::SavePicture(&card.Form, QStringLiteral("page_control_tabless_page.png"));
    // Showing the tab-less Adres from code does not add its tab back, so the bar still holds two
    // tabs.
    EXPECT_EQ(card.Pages->TabBar()->count(), 2);
}

}  // namespace
}  // namespace vt::vcl
