// The smart tab strip's tabs and input: the list with its pin, insert, delete and active-tab rules,
// closing and dragging by the mouse, the add button, scrolling, the tab menu, the balloon, and
// child forms whose tabs follow them.
#include "vtlib/controls/tests/smarttabsaccess.h"
#include "vtlib/controls/tests/tabframe.h"
#include "vtlib/controls/vtsmarttabs.h"

#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/tests/windowtest.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;
using T = TSmartTabsTestAccess;

QStringList Texts(TVtSmartTabs& ATabs)
{
    return ATabs.Tabs()->ToStringList();
}

// A strip 800 wide on a shown window, counting its tab changes and close requests.
struct Strip {
    Strip()
    {
        host.resize(800, 60);
        tabs = new TVtSmartTabs(&host, &host);
        tabs->setGeometry(0, 0, 800, 28);
        tabs->OnTabChange = [this](QObject*) { ++changes; };
        tabs->OnCloseTab = [this](QObject*, int Index, bool&) { closed << Index; };
        host.show();
        host.activateWindow();
        Pump();
    }
    void Add(std::initializer_list<const char*> ACaptions)
    {
        for (const char* caption : ACaptions)
            tabs->AddTab(QString::fromUtf8(caption));
        changes = 0;
    }

    QWidget host;
    TVtSmartTabs* tabs;
    int changes = 0;
    QList<int> closed;
};

TEST(SmartTabs, AddingAndInsertingKeepPinnedTabsFirst)
{
    Strip s;
    EXPECT_EQ(s.tabs->AddTab(QStringLiteral("Cari")), 0);
    EXPECT_EQ(s.tabs->AddTab(QStringLiteral("Stok")), 1);
    EXPECT_EQ(s.changes, 2);
    // A pinned caption goes to the end of the pinned block, and becomes the active tab.
    EXPECT_EQ(s.tabs->AddTab(QStringLiteral("!Ajanda")), 0);
    EXPECT_EQ(s.tabs->ActiveTab(), 0);
    EXPECT_EQ(s.tabs->AddTab(QStringLiteral("!Notlar")), 1);
    EXPECT_EQ(Texts(*s.tabs), (QStringList{"!Ajanda", "!Notlar", "Cari", "Stok"}));
    EXPECT_TRUE(s.tabs->TabPinned(1));
    EXPECT_EQ(s.tabs->GetTabName(1), QStringLiteral("Notlar"));

    // Inserting a pinned tab at the last place moves it to the end of the pinned block.
    s.changes = 0;
    s.tabs->InsertTab(3, QStringLiteral("!Takvim"));
    EXPECT_EQ(Texts(*s.tabs), (QStringList{"!Ajanda", "!Notlar", "!Takvim", "Cari", "Stok"}));
    EXPECT_EQ(s.tabs->ActiveTab(), 2);
    EXPECT_EQ(s.changes, 1);
    // An unpinned tab inserted inside the block goes just after it.
    s.tabs->InsertTab(0, QStringLiteral("Fatura"));
    EXPECT_EQ(Texts(*s.tabs), (QStringList{"!Ajanda", "!Notlar", "!Takvim", "Fatura", "Cari", "Stok"}));
    EXPECT_EQ(s.tabs->ActiveTab(), 3);
    // Indexes outside the list do nothing.
    s.changes = 0;
    s.tabs->InsertTab(-1, QStringLiteral("Kasa"));
    s.tabs->InsertTab(6, QStringLiteral("Kasa"));
    EXPECT_EQ(s.tabs->Tabs()->Count(), 6);
    EXPECT_EQ(s.changes, 0);
}

TEST(SmartTabs, PinAndUnpinMoveTheTabAndTheActiveIndex)
{
    struct Row {
        const char* Name;
        bool Pin;
        int Index, ActiveBefore;
        QStringList After;
        int ActiveAfter;
    };
    const Row rows[] = {
        {"pinning the active tab", true, 3, 3, {"!A", "!D", "B", "C", "E"}, 1},
        {"pinning behind the active one", true, 3, 2, {"!A", "!D", "B", "C", "E"}, 3},
        {"pinning before the active one", true, 2, 4, {"!A", "!C", "B", "D", "E"}, 4},
        {"unpinning the active tab", false, 0, 0, {"!D", "A", "B", "C", "E"}, 1},
        {"unpinning before the active pinned one", false, 0, 1, {"!D", "A", "B", "C", "E"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Strip s;
        if (row.Pin)
            s.Add({"!A", "B", "C", "D", "E"});
        else
            s.Add({"!A", "!D", "B", "C", "E"});
        s.tabs->SetActiveTab(row.ActiveBefore);
        if (row.Pin)
            s.tabs->PinTab(row.Index);
        else
            s.tabs->UnPinTab(row.Index);
        EXPECT_EQ(Texts(*s.tabs), row.After);
        EXPECT_EQ(s.tabs->ActiveTab(), row.ActiveAfter);
    }
    // Pinning a pinned tab, unpinning a plain one and invalid indexes change nothing.
    Strip s;
    s.Add({"!A", "B"});
    s.tabs->PinTab(0);
    s.tabs->UnPinTab(1);
    s.tabs->PinTab(5);
    s.tabs->UnPinTab(-1);
    EXPECT_EQ(Texts(*s.tabs), (QStringList{"!A", "B"}));
}

TEST(SmartTabs, DeletingAndTheActiveTabRules)
{
    Strip s;
    s.Add({"!A", "B", "C"});
    s.tabs->SetActiveTab(2);
    s.changes = 0;
    s.tabs->DeleteTab(2);
    EXPECT_EQ(s.tabs->ActiveTab(), 1);
    EXPECT_EQ(s.changes, 1);
    s.tabs->DeleteTab(7);
    s.tabs->DeleteTab(-1);
    EXPECT_EQ(s.changes, 1);
    s.tabs->DeleteTab(0);
    s.tabs->DeleteTab(0);
    EXPECT_EQ(s.tabs->Tabs()->Count(), 0);
    EXPECT_EQ(s.tabs->ActiveTab(), 0);
    EXPECT_EQ(T::Layout(*s.tabs).FPinnedTabs, 0);

    // SetActiveTab: a valid index tells; any other makes tab 0 active without a word.
    s.Add({"A", "B"});
    s.tabs->SetActiveTab(1);
    EXPECT_EQ(s.changes, 1);
    s.tabs->SetActiveTab(-1);
    EXPECT_EQ(s.tabs->ActiveTab(), 0);
    s.tabs->SetActiveTab(9);
    EXPECT_EQ(s.changes, 1);

    // Names and pins of indexes outside the list.
    EXPECT_EQ(s.tabs->GetTabName(5), QString());
    EXPECT_FALSE(s.tabs->TabPinned(-1));
    s.tabs->SetTabName(5, QStringLiteral("X"));
    s.tabs->SetTabName(0, QStringLiteral("Cari"));
    EXPECT_EQ(Texts(*s.tabs), (QStringList{"Cari", "B"}));

    // A list assigned keeps the active tab in range.
    s.tabs->SetActiveTab(1);
    TStringList one;
    one.Add(QStringLiteral("Tek"));
    s.changes = 0;
    s.tabs->SetTabs(one);
    EXPECT_EQ(Texts(*s.tabs), QStringList{"Tek"});
    EXPECT_EQ(s.tabs->ActiveTab(), 0);
    EXPECT_GE(s.changes, 1);
}

TEST(SmartTabs, AnObjectThatGoesTakesItsTab)
{
    Strip s;
    auto* owner = new QObject;
    s.tabs->AddObject(QStringLiteral("Cari"), owner);
    s.tabs->AddTab(QStringLiteral("Stok"));
    EXPECT_EQ(s.tabs->FindTabIndex(owner), 0);
    EXPECT_TRUE(s.tabs->ReplaceTitle(QStringLiteral("Cari Kartlar"), owner));
    delete owner;
    EXPECT_EQ(Texts(*s.tabs), QStringList{"Stok"});
    EXPECT_FALSE(s.tabs->ReplaceTitle(QStringLiteral("X"), owner));
    EXPECT_FALSE(s.tabs->ActiveTabObj(owner));
}

TEST(SmartTabs, ClickingClosingAndTheAddButton)
{
    Strip s;
    s.tabs->SetShowButton(true);
    s.Add({"Cari", "Stok", "Fatura"});
    // Tabs of 170: 0..170, 150..320, 300..470.
    s.tabs->SetActiveTab(0);
    s.changes = 0;
    QTest::mouseClick(s.tabs, Qt::LeftButton, {}, QPoint(240, 15));
    EXPECT_EQ(s.tabs->ActiveTab(), 1);
    EXPECT_EQ(s.changes, 2) << "the setter and the click each tell";

    // A plain tab's close glyph fires OnCloseTab and keeps the tab.
    QTest::mouseClick(s.tabs, Qt::LeftButton, {}, QPoint(299, 15));
    EXPECT_EQ(s.closed, QList<int>{1});
    EXPECT_EQ(s.tabs->Tabs()->Count(), 3);
    // Pressed on the glyph and released elsewhere: no close.
    QTest::mousePress(s.tabs, Qt::LeftButton, {}, QPoint(299, 15));
    QTest::mouseRelease(s.tabs, Qt::LeftButton, {}, QPoint(240, 15));
    EXPECT_EQ(s.closed, QList<int>{1});
    // A middle click closes whichever tab, wherever it is released.
    QTest::mousePress(s.tabs, Qt::MiddleButton, {}, QPoint(80, 15));
    QTest::mouseRelease(s.tabs, Qt::MiddleButton, {}, QPoint(700, 5));
    EXPECT_EQ(s.closed, (QList<int>{1, 0}));
    // Without ShowClose nothing closes.
    s.tabs->SetShowClose(false);
    QTest::mouseClick(s.tabs, Qt::MiddleButton, {}, QPoint(80, 15));
    EXPECT_EQ(s.closed, (QList<int>{1, 0}));

    int added = 0;
    s.tabs->OnAddClick = [&](QObject*) { ++added; };
    const int x = T::Layout(*s.tabs).ClsBtnX;
    QTest::mouseClick(s.tabs, Qt::LeftButton, {}, QPoint(x + 8, 14));
    EXPECT_EQ(added, 1);
    QTest::mousePress(s.tabs, Qt::LeftButton, {}, QPoint(x + 8, 14));
    QTest::mouseRelease(s.tabs, Qt::LeftButton, {}, QPoint(x + 60, 14));
    EXPECT_EQ(added, 1);
}

TEST(SmartTabs, ADragStartsOnlyOnASmallFirstMove)
{
    Strip s;
    s.Add({"!Ana", "Cari", "Stok", "Fatura"});
    // Pinned 0..49; then 29..199, 179..349, 329..499.
    QTest::mousePress(s.tabs, Qt::LeftButton, {}, QPoint(100, 15));
    ASSERT_EQ(s.tabs->ActiveTab(), 1);
    QTest::mouseMove(s.tabs, QPoint(112, 15));
    EXPECT_FALSE(T::Dragging(*s.tabs)) << "a first move 12 pixels away";
    QTest::mouseMove(s.tabs, QPoint(114, 15));
    EXPECT_FALSE(T::Dragging(*s.tabs)) << "nor any move after it";
    QTest::mouseRelease(s.tabs, Qt::LeftButton, {}, QPoint(114, 15));

    QTest::mousePress(s.tabs, Qt::LeftButton, {}, QPoint(100, 15));
    QTest::mouseMove(s.tabs, QPoint(103, 15));
    EXPECT_TRUE(T::Dragging(*s.tabs));
    QTest::mouseMove(s.tabs, QPoint(420, 15));
    EXPECT_EQ(Texts(*s.tabs), (QStringList{"!Ana", "Stok", "Fatura", "Cari"}));
    EXPECT_EQ(s.tabs->ActiveTab(), 3);
    // Over the pinned tab nothing moves.
    QTest::mouseMove(s.tabs, QPoint(20, 15));
    EXPECT_EQ(Texts(*s.tabs), (QStringList{"!Ana", "Stok", "Fatura", "Cari"}));
    QTest::mouseRelease(s.tabs, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(T::Dragging(*s.tabs));

    // Dragging the pinned tab over the others does not reorder.
    QTest::mousePress(s.tabs, Qt::LeftButton, {}, QPoint(20, 15));
    QTest::mouseMove(s.tabs, QPoint(22, 15));
    ASSERT_TRUE(T::Dragging(*s.tabs));
    QTest::mouseMove(s.tabs, QPoint(300, 15));
    QTest::mouseRelease(s.tabs, Qt::LeftButton, {}, QPoint(300, 15));
    EXPECT_EQ(Texts(*s.tabs).first(), QStringLiteral("!Ana"));
}

TEST(SmartTabs, ScrollingByArrowsAndWheel)
{
    Strip s;
    s.Add({"!Ana", "A", "B", "C", "D", "E", "F", "G", "H", "I"});
    s.tabs->SetActiveTab(1);
    TSmartTabsLayout& L = T::Layout(*s.tabs);
    ASSERT_TRUE(L.ScrollMode);
    ASSERT_EQ(L.ScrollOff, 0);
    // Holding the right arrow runs the scroll timer; its ticks move 25 pixels each.
    const QPoint right = RightArrowRect(L).center();
    QTest::mousePress(s.tabs, Qt::LeftButton, {}, right);
    EXPECT_TRUE(T::ScrollTimerOn(*s.tabs));
    T::ScrollTick(*s.tabs);
    T::ScrollTick(*s.tabs);
    EXPECT_EQ(L.ScrollOff, 50);
    QTest::mouseRelease(s.tabs, Qt::LeftButton, {}, right);
    EXPECT_FALSE(T::ScrollTimerOn(*s.tabs));
    // The wheel: a negative step scrolls left.
    QWheelEvent wheel(QPointF(300, 15), s.tabs->mapToGlobal(QPointF(300, 15)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s.tabs, &wheel);
    EXPECT_EQ(L.ScrollOff, 25);
    // A click on a scrolling tab activates it.
    const int x = L.BmTabs.left() + 3 * 100 - L.ScrollOff + 50;
    QTest::mouseClick(s.tabs, Qt::LeftButton, {}, QPoint(x, 15));
    EXPECT_EQ(s.tabs->ActiveTab(), 4);
}

TEST(SmartTabs, TheTabMenuReachesEveryTab)
{
    Strip s;
    for (int i = 0; i < 100; ++i)
        s.tabs->AddTab(QStringLiteral("Pencere %1").arg(i));
    s.tabs->SetActiveTab(0);
    QTest::mouseClick(s.tabs, Qt::RightButton, {}, QPoint(5, 2));
    EXPECT_EQ(s.tabs->PopUpTab, -1);
    vcl::TPopupMenu* menu = nullptr;
    for (QObject* o : vcl::Components(s.tabs))
        if (auto* m = qobject_cast<vcl::TPopupMenu*>(o))
            menu = m;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items()->Count(), 100);
    EXPECT_TRUE(menu->Items()->Items(0)->Checked());
    // The commands a menu might hold are kept apart from tab numbers: 95, 96 and 99 are tabs.
    for (int tab : {95, 96, 99, 3}) {
        menu->Items()->Items(tab)->Click();
        EXPECT_EQ(s.tabs->ActiveTab(), tab);
    }
    if (menu->Menu())
        menu->Menu()->close();
    // Right-clicked on a tab, the menu begins with a line.
    QTest::mouseClick(s.tabs, Qt::RightButton, {}, QPoint(40, 15));
    for (QObject* o : vcl::Components(s.tabs))
        if (auto* m = qobject_cast<vcl::TPopupMenu*>(o))
            menu = m;
    EXPECT_NE(s.tabs->PopUpTab, -1);
    EXPECT_EQ(menu->Items()->Count(), 101);
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), QStringLiteral("-"));
    if (menu->Menu())
        menu->Menu()->close();
}

TEST(SmartTabs, TheBalloonWaitsForTheMouseToRest)
{
    Strip s;
    s.Add({"Cari Hesap Ekstresi ve Bakiye Listesi", "Stok"});
    qint64 now = 1000;
    T::SetClock(*s.tabs, [&now] { return now; });
    QTest::mouseMove(s.tabs, QPoint(80, 15));
    T::HintTick(*s.tabs);
    now = 1300;
    T::HintTick(*s.tabs);  // the wait for tab 0 starts
    now = 1500;
    T::HintTick(*s.tabs);
    EXPECT_EQ(T::Balloon(*s.tabs), QString());
    now = 1800;
    T::HintTick(*s.tabs);
    EXPECT_EQ(T::Balloon(*s.tabs), QStringLiteral("Cari Hesap Ekstresi ve Bakiye Listesi"));
    now = 2200;
    T::HintTick(*s.tabs);
    EXPECT_FALSE(T::Balloon(*s.tabs).isEmpty());
    now = 2700;
    T::HintTick(*s.tabs);
    EXPECT_EQ(T::Balloon(*s.tabs), QString()) << "hidden 800 ms after it showed";
    // Moving to another tab starts the wait again; a drag shows none.
    QTest::mouseMove(s.tabs, QPoint(240, 15));
    T::HintTick(*s.tabs);
    QTest::mousePress(s.tabs, Qt::LeftButton, {}, QPoint(240, 15));
    QTest::mouseMove(s.tabs, QPoint(242, 15));
    ASSERT_TRUE(T::Dragging(*s.tabs));
    now += 1000;
    T::HintTick(*s.tabs);
    T::HintTick(*s.tabs);
    EXPECT_EQ(T::Balloon(*s.tabs), QString());
    QTest::mouseRelease(s.tabs, Qt::LeftButton, {}, QPoint(242, 15));
}

TEST(SmartTabs, MouseEnterAndLeaveAreTold)
{
    Strip s;
    QStringList heard;
    s.tabs->OnMouseEnter = [&](QObject*) { heard << QStringLiteral("enter"); };
    s.tabs->OnMouseLeave = [&](QObject*) { heard << QStringLiteral("leave"); };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(s.tabs, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(s.tabs, &leave);
    EXPECT_EQ(heard, (QStringList{"enter", "leave"}));
}

// --- child forms ------------------------------------------------------------------------------

class SmartTabsMdi : public test::TabFrame {
protected:
    void SetUp() override
    {
        TabFrame::SetUp();
        Tabs = new TVtSmartTabs(Frame.get(), Frame.get());
        Tabs->show();
        Pump();
    }
    TVtSmartTabs* Tabs = nullptr;
};

TEST_F(SmartTabsMdi, TabsFollowTheirForms)
{
    vcl::TForm* cari = Child(QStringLiteral("CariF"), QStringLiteral("Cari Kartlar"));
    vcl::TForm* stok = Child(QStringLiteral("StokF"), QStringLiteral("Stok Kartları"));
    vcl::TForm* plain = Child(QStringLiteral("NotF"), QStringLiteral("Notlar"), false);
    QStringList closed;
    cari->OnClose = [&](vcl::TForm&, vcl::TCloseAction& Action) {
        closed << QStringLiteral("cari");
        Action = vcl::caFree;
    };
    for (vcl::TForm* form : {cari, stok, plain}) {
        Tabs->AddForm(form);
        Show(form);
    }
    Tabs->AddForm(cari);
    EXPECT_EQ(Texts(*Tabs), (QStringList{"Cari Kartlar", "Stok Kartları", "Notlar"}));
    vcl::test::SavePicture(Frame.get(), QStringLiteral("smarttabs_frame.png"));
    EXPECT_EQ(Tabs->ActiveTab(), 2);

    // Activating a form selects its tab; the header's title retitles it.
    Frame->MDIActivate(cari);
    Pump();
    EXPECT_EQ(Tabs->ActiveTab(), 0);
    Header(stok)->SetTitle(QStringLiteral("Stok Listesi"));
    EXPECT_EQ(Tabs->GetTabName(1), QStringLiteral("Stok Listesi"));
    plain->SetCaption(QStringLiteral("Notlarım"));
    plain->hide();
    plain->show();
    Pump();
    EXPECT_EQ(Tabs->GetTabName(2), QStringLiteral("Notlarım"));

    // Clicking a tab activates its form once the click is over.
    Frame->MDIActivate(cari);
    Pump();
    const QPoint second = GetTabPolygon(T::Layout(*Tabs), 1).boundingRect().center();
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, second);
    EXPECT_EQ(Frame->ActiveMDIChild(), cari);
    Pump();
    EXPECT_EQ(Frame->ActiveMDIChild(), stok);
    EXPECT_EQ(Tabs->ActiveTab(), 1);

    // A minimised form is restored by its tab.
    stok->SetWindowState(vcl::wsMinimized);
    Frame->MDIActivate(cari);
    Pump();
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, second);
    Pump();
    EXPECT_EQ(stok->WindowState(), vcl::wsNormal);
    EXPECT_EQ(Frame->ActiveMDIChild(), stok);

    // The close glyph asks the form; closing it with caFree takes the tab away.
    Frame->MDIActivate(cari);
    Pump();
    const QRect glyph = CloseGlyphRect(T::Layout(*Tabs), GetTabPolygon(T::Layout(*Tabs), 0).last().x());
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, glyph.center());
    EXPECT_TRUE(closed.isEmpty()) << "the close is posted";
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, QStringList{"cari"});
    EXPECT_EQ(Texts(*Tabs), (QStringList{"Stok Listesi", "Notlarım"}));

    // Closed with the default action (minimise), the form keeps its tab; freed without closing,
    // it takes it with it.
    stok->Close();
    Pump();
    EXPECT_EQ(Tabs->Tabs()->Count(), 2);
    delete plain;
    EXPECT_EQ(Texts(*Tabs), QStringList{"Stok Listesi"});
}

}  // namespace
}  // namespace vt
