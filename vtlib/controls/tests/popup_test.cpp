// The popup host: where a popup goes (beside a control on every side, onto the screen across
// monitors, at a grid cell), the control lent and given back, the order of the events, Esc,
// closing on a lost activation and what keeps a popup open, and the failures that must still
// give the control back. Also the panel popup form.
#include "vtlib/controls/k_panelpopupformf.h"
#include "vtlib/controls/popupform.h"
#include "vtlib/controls/popupplacement.h"
#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtpopup.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/datasource.h"
#include "platform/db/memtable.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/timer.h"
#include "vtlib/core/base/vtexception.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;

// --- placement -----------------------------------------------------------------------------

TEST(PopupPlacement, BesideAControlOnEverySideNearEachEdge)
{
    // Every row uses the same control and popup sizes, so each expected point follows from the
    // origin alone.
    const QSize control(100, 24);
    const QSize popup(200, 150);
    // Origin is the control's top-left on the screen, Asked the side wanted, Screen the screen
    // size, Expected the popup's top-left and Chosen the side used.
    struct Row {
        const char* Name;
        QPoint Origin;
        vcl::TAlign Asked;
        QSize Screen;
        QPoint Expected;
        vcl::TAlign Chosen;
    };
    const QSize big(1920, 1080);
    // Below adds the control's height of 24, above subtracts the popup's 150, right adds the
    // control's width of 100 and left subtracts the popup's 200. With no room on the side asked
    // for, below and right move to the opposite side and stay put when that has no room either,
    // while above always turns to below. At Y 906 the popup would end at 906+24+150 = 1080, the
    // screen height, which already counts as no room.
    const Row rows[] = {
        {"below with room", {500, 500}, vcl::alBottom, big, {500, 524}, vcl::alBottom},
        {"no room below: above", {500, 950}, vcl::alBottom, big, {500, 800}, vcl::alTop},
        {"no room below or above: below", {10, 60}, vcl::alBottom, {1920, 200}, {10, 84}, vcl::alBottom},
        {"above with room", {500, 500}, vcl::alTop, big, {500, 350}, vcl::alTop},
        {"above without room: below, fitting or not", {500, 100}, vcl::alTop, {1920, 200}, {500, 124}, vcl::alBottom},
        {"right with room", {500, 500}, vcl::alRight, big, {600, 500}, vcl::alRight},
        {"no room right: left", {1800, 500}, vcl::alRight, big, {1600, 500}, vcl::alLeft},
        {"no room right or left: right", {60, 10}, vcl::alRight, {250, 1080}, {160, 10}, vcl::alRight},
        {"left with room", {500, 500}, vcl::alLeft, big, {300, 500}, vcl::alLeft},
        {"left without room: right", {100, 500}, vcl::alLeft, big, {200, 500}, vcl::alRight},
        {"exactly at the bottom edge counts as no room", {500, 906}, vcl::alBottom, big, {500, 756}, vcl::alTop},
        {"another side: the origin", {500, 500}, vcl::alClient, big, {500, 500}, vcl::alClient},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // chosen starts as alNone, so every row proves that ControlPosition writes the side it
        // used.
        vcl::TAlign chosen = vcl::alNone;
        EXPECT_EQ(ControlPosition(row.Origin, control, popup, row.Asked, row.Screen, chosen), row.Expected);
        EXPECT_EQ(chosen, row.Chosen);
    }
}

TEST(PopupPlacement, MovedOntoTheScreenAcrossMonitors)
{
    // One primary screen, with its monitor at the origin.
    TPopupScreens one;
    one.Primary = QSize(1920, 1080);
    one.Monitors = {QRect(0, 0, 1920, 1080)};
    TPopupScreens three = one;
    // three adds monitors to the left of, to the right of and above the primary, so negative
    // points, and points past the primary's width, can lie on a monitor.
    three.Monitors += {QRect(-1280, 0, 1280, 1024), QRect(1920, 0, 1600, 900), QRect(0, -1080, 1920, 1080)};
    const QSize popup(200, 150);
    struct Row {
        const char* Name;
        // A reference to one or three, which outlive the rows.
        const TPopupScreens& Screens;
        QPoint P;
        QPoint Expected;
    };
    // With one screen, 1800+200 passes 1920, so the popup moves to 1920-200 = 1720; 1000+150
    // passes 1080, so it moves to 930; a negative point off every monitor becomes 0. On the right
    // monitor the limit is 1920+1920 = 3840, so 3450+200 = 3650 stays, while 3600 lies past that
    // monitor's end at 3520 and is moved back as on the primary.
    const Row rows[] = {
        {"fits", one, {100, 100}, {100, 100}},
        {"past the primary's right edge", one, {1800, 100}, {1720, 100}},
        {"past the bottom", one, {100, 1000}, {100, 930}},
        {"negative X on no monitor", one, {-50, 100}, {0, 100}},
        {"negative Y on no monitor", one, {100, -40}, {100, 0}},
        {"on the monitor to the right", three, {2000, 100}, {2000, 100}},
        {"on the right monitor the limit is the primary width plus its left edge", three, {3450, 100}, {3450, 100}},
        {"right of every monitor", three, {3600, 100}, {1720, 100}},
        {"negative X on the monitor to the left stays", three, {-500, 100}, {-500, 100}},
        {"negative Y on the monitor above stays", three, {100, -40}, {100, -40}},
        {"left of every monitor", three, {-1400, 100}, {0, 100}},
        {"the bottom is the primary's, even on another monitor", three, {2000, 1000}, {2000, 930}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(PositionOnScreen(row.P, popup, row.Screens), row.Expected);
    }
}

TEST(PopupPlacement, AtAGridCell)
{
    const QPoint grid(100, 200);
    const QRect cell(50, 40, 80, 20);
    const QSize popup(120, 90);
    // The point is the grid's origin plus the cell's top-left, 100+50 and 200+40, with the fourth
    // argument added to Y.
    EXPECT_EQ(GridCellPosition(grid, cell, popup, 0, 1080), QPoint(150, 240));   // over the cell
    EXPECT_EQ(GridCellPosition(grid, cell, popup, 20, 1080), QPoint(150, 260));  // one row lower
    // 240+90 = 330 reaches the screen height of 330, which counts as no room, so the popup goes
    // above the cell: 240-90 = 150.
    EXPECT_EQ(GridCellPosition(grid, cell, popup, 0, 330), QPoint(150, 150));    // no room: above
    // 260+90 = 350 passes 340, and above the cell the offset is not added, so the point is 150
    // again.
    EXPECT_EQ(GridCellPosition(grid, cell, popup, 20, 340), QPoint(150, 150));
    // The popup ends at 330, below the screen height of 331, so it fits over the cell.
    EXPECT_EQ(GridCellPosition(grid, cell, popup, 0, 331), QPoint(150, 240));
}

TEST(PopupPlacement, SlideDirections)
{
    // Each side has its own bit: top 8, bottom 4, left 2, right 1, and no side 0.
    EXPECT_EQ(SlideFlags(vcl::alTop), 8);
    EXPECT_EQ(SlideFlags(vcl::alBottom), 4);
    EXPECT_EQ(SlideFlags(vcl::alLeft), 2);
    EXPECT_EQ(SlideFlags(vcl::alRight), 1);
    EXPECT_EQ(SlideFlags(vcl::alNone), 0);
    const QSize size(100, 60);
    // SlideReveal gives the part shown at a fraction of the slide. Sliding up shows the lower half
    // first: 0.5 of 60 is 30 rows, starting at Y 30.
    EXPECT_EQ(SlideReveal(size, 8, 0.5), QRect(0, 30, 100, 30));  // upwards: from the bottom edge
    EXPECT_EQ(SlideReveal(size, 4, 0.5), QRect(0, 0, 100, 30));
    // Sliding left shows the right quarter: 0.25 of 100 is 25 columns, starting at X 75.
    EXPECT_EQ(SlideReveal(size, 2, 0.25), QRect(75, 0, 25, 60));
    EXPECT_EQ(SlideReveal(size, 1, 1.0), QRect(0, 0, 100, 60));
    // Without a direction, the whole size shows at any fraction.
    EXPECT_EQ(SlideReveal(size, 0, 0.1), QRect(0, 0, 100, 60));
}

// --- the host ------------------------------------------------------------------------------

// A form with a list to show in popups, a button to place them by and a second list.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form's bounds and List's geometry are what the tests expect back once a popup gives
        // List up.
        Form.setObjectName(QStringLiteral("Ana"));
        Form.SetBounds(20, 20, 420, 300);
        List = new vcl::TsListBox(&Form);
        List->setObjectName(QStringLiteral("Liste"));
        List->setGeometry(20, 20, 150, 110);
        List->SetItems({QStringLiteral("Toplam"), QStringLiteral("Ortalama"), QStringLiteral("Sayı"),
                        QStringLiteral("En büyük"), QStringLiteral("En küçük")});
        Other = new vcl::TsListBox(&Form);
        Other->setGeometry(20, 150, 120, 80);
        Other->SetItems({QStringLiteral("Birinci"), QStringLiteral("İkinci")});
        // Other starts hidden, so a test can see that a lent control goes back to its own
        // visibility.
        Other->hide();
        Button = new QPushButton(QStringLiteral("Seç"), &Form);
        Button->setGeometry(220, 20, 90, 26);
        Form.show();
        Form.activateWindow();
        Pump();
        // The host is made after the form is shown and active, so a popup takes the activation
        // from this form.
        Host = std::make_unique<TVtPopup>();
    }
    // The host goes first, while Form, a member destroyed after TearDown, still exists, so an open
    // popup can give its control back.
    void TearDown() override { Host.reset(); Pump(); }

    // The form and the popup as the screen shows them, into a picture.
    QImage Composite(const QString& AName, QList<QWidget*> AWindows)
    {
        // The picture covers the union of the windows' frames. Each grab is drawn at the window's
        // client position within it, and the rest stays dark grey.
        QRect area;
        for (QWidget* w : AWindows)
            area |= w->frameGeometry();
        QImage image(area.size(), QImage::Format_ARGB32);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        for (QWidget* w : AWindows)
            painter.drawImage(w->geometry().topLeft() - area.topLeft(), w->grab().toImage());
        painter.end();
        // The picture is saved next to the test program.
        image.save(QDir(QCoreApplication::applicationDirPath()).filePath(AName));
        return image;
    }

    vcl::TForm Form;
    vcl::TsListBox* List = nullptr;
    vcl::TsListBox* Other = nullptr;
    QPushButton* Button = nullptr;
    std::unique_ptr<TVtPopup> Host;
};

TEST_F(PopupTest, ShowsAControlAtAPointAndGivesItBack)
{
    EXPECT_EQ(Host->PopupForm(), nullptr);
    EXPECT_EQ(Host->PopupControl(), nullptr);
    // The popup's top-left is the given point and its size the control's, 150 by 110.
    Host->ShowPopup(List, QPoint(300, 400));
    Pump();
    QPointer<TPopupForm> popup = Host->PopupForm();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Host->PopupControl(), List);
    // List moves into the popup and fills it with alClient.
    EXPECT_EQ(List->parentWidget(), popup);
    EXPECT_EQ(vcl::GetAlign(List), vcl::alClient);
    EXPECT_EQ(popup->geometry(), QRect(300, 400, 150, 110));
    EXPECT_EQ(List->geometry(), QRect(0, 0, 150, 110));
    EXPECT_TRUE(popup->isVisible());
    const Qt::WindowFlags flags = popup->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Besides the frameless and stays-on-top flags, the window type itself must be Tool.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(vcl::Owner(popup), Host.get());
    EXPECT_EQ(popup->VtPopup, Host.get());
    EXPECT_TRUE(List->hasFocus());  // SetFocus: the popup's first control

    // Closing gives List back at once: its parent, its old geometry, alNone and its visibility.
    popup->Close();
    EXPECT_EQ(Host->PopupForm(), nullptr);
    EXPECT_EQ(Host->PopupControl(), nullptr);
    EXPECT_EQ(List->parentWidget(), &Form);
    EXPECT_EQ(List->geometry(), QRect(20, 20, 150, 110));
    EXPECT_EQ(vcl::GetAlign(List), vcl::alNone);
    EXPECT_FALSE(List->isHidden());
    EXPECT_NE(popup, nullptr);  // freed once its close handling is over
    Pump();
    // The QPointer clears when the form is deleted, which happens during this Pump.
    EXPECT_EQ(popup, nullptr);
}

TEST_F(PopupTest, TheEventsComeInOrder)
{
    QStringList events;
    // OnPopupCreate runs while the popup is still hidden, with List already inside it.
    Host->OnPopupCreate = [&](QObject* Sender) {
        auto* popup = qobject_cast<TPopupForm*>(Sender);
        events << QStringLiteral("create hidden=%1 inside=%2").arg(popup->isHidden()).arg(List->parentWidget() == popup);
    };
    Host->OnPopupShow = [&](QObject*) { events << QStringLiteral("show kapatiliyor=%1").arg(Host->Kapatiliyor); };
    // NotClosePopup is held true while OnPopupActive runs, and CanClosePopup reports false then.
    Host->OnPopupActive = [&](QObject* Sender) {
        events << QStringLiteral("active notclose=%1 canclose=%2")
                      .arg(Host->NotClosePopup)
                      .arg(qobject_cast<TPopupForm*>(Sender)->CanClosePopup());
    };
    // OnPopupClose runs before List goes back, and CancelState is false for a Close that does not
    // come from Esc.
    Host->OnPopupClose = [&](QObject* Sender, vcl::TCloseAction&) {
        events << QStringLiteral("close cancel=%1 given back=%2")
                      .arg(qobject_cast<TPopupForm*>(Sender)->CancelState)
                      .arg(List->parentWidget() == &Form);
    };
    Host->ShowPopup(List, Button, vcl::alBottom);
    EXPECT_FALSE(Host->NotClosePopup);  // back to its value after OnPopupActive
    Pump();
    Host->PopupForm()->Close();
    // Close leaves Kapatiliyor set; the next show clears it again.
    EXPECT_TRUE(Host->Kapatiliyor);
    EXPECT_EQ(events, QStringList({"create hidden=1 inside=1", "show kapatiliyor=0",
                                   "active notclose=1 canclose=0", "close cancel=0 given back=0"}));

    // FormPopupClose alone drops the popup without OnPopupClose and Kapatiliyor.
    events.clear();
    Host->ShowPopup(List, Button, vcl::alBottom);
    EXPECT_FALSE(Host->Kapatiliyor);
    events.clear();
    // FormPopupClose hands List back without calling OnPopupClose and without setting Kapatiliyor.
    Host->FormPopupClose();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(Host->Kapatiliyor);
    EXPECT_EQ(List->parentWidget(), &Form);
}

TEST_F(PopupTest, BesideAControlTheSideAskedIsKeptAndTheChosenOneTold)
{
    // The button's top-left on screen, against which both placements are checked.
    const QPoint origin = Button->mapToGlobal(QPoint(0, 0));
    Host->ShowPopup(List, Button, vcl::alRight);
    Pump();
    ASSERT_NE(Host->PopupForm(), nullptr);
    // On the right means the button's width to the right of its origin.
    EXPECT_EQ(Host->PopupForm()->pos(), origin + QPoint(Button->width(), 0));
    // PopupAlign keeps the side asked for, ControlPositionAlign the side used, and
    // FPositionControl the control the popup was placed by.
    EXPECT_EQ(Host->PopupAlign, vcl::alRight);
    EXPECT_EQ(Host->ControlPositionAlign, vcl::alRight);
    EXPECT_EQ(Host->FPositionControl, Button);
    Composite(QStringLiteral("vtpopup_beside.png"), {&Form, Host->PopupForm()});

    // The offscreen screen is 800 high: asked for above a control near the top, it goes below.
    Host->ShowPopup(List, Button, vcl::alTop);
    Pump();
    EXPECT_EQ(Host->PopupAlign, vcl::alTop);
    // There is no room above the button, so the popup goes below it, one button height down from
    // its origin, while PopupAlign still says top.
    EXPECT_EQ(Host->ControlPositionAlign, vcl::alBottom);
    EXPECT_EQ(Host->PopupForm()->pos(), origin + QPoint(0, Button->height()));
}

TEST_F(PopupTest, EscClosesOnlyWhenAllowedAndSetsCancelState)
{
    bool cancelled = false;
    Host->OnPopupClose = [&](QObject* Sender, vcl::TCloseAction&) {
        cancelled = qobject_cast<TPopupForm*>(Sender)->CancelState;
    };
    // With Esc closing off, the popup's close action is disabled, so Esc leaves the popup open.
    Host->SetEscPopupClose(false);
    Host->ShowPopup(List, QPoint(100, 100));
    Pump();
    ASSERT_TRUE(List->hasFocus());
    EXPECT_FALSE(Host->PopupForm()->AFormClose->isEnabled());
    QTest::keyClick(List, Qt::Key_Escape);
    EXPECT_NE(Host->PopupForm(), nullptr);

    Host->SetEscPopupClose(true);
    Host->ShowPopup(List, QPoint(100, 100));  // the first one closes, not by Esc
    // The replaced popup was not closed by Esc, so CancelState was false in OnPopupClose.
    EXPECT_FALSE(cancelled);
    Pump();
    QTest::keyClick(List, Qt::Key_Escape);
    EXPECT_EQ(Host->PopupForm(), nullptr);
    // Esc closes the popup with CancelState set and gives List back.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(List->parentWidget(), &Form);
}

TEST_F(PopupTest, ASecondShowGivesTheFirstControlBackBeforeTheNextMoves)
{
    Host->ShowPopup(List, QPoint(100, 100));
    Pump();
    QStringList seen;
    // The handlers are set after the first show, so they see only what the second show does.
    Host->OnPopupClose = [&](QObject*, vcl::TCloseAction&) { seen << QStringLiteral("close"); };
    Host->OnPopupCreate = [&](QObject*) {
        seen << QStringLiteral("create first back=%1").arg(List->parentWidget() == &Form && !List->isHidden());
    };
    Host->ShowPopup(Other, QPoint(200, 100));
    // The first popup's close comes before the next create, and by then List is back on its form
    // and visible.
    EXPECT_EQ(seen, QStringList({"close", "create first back=1"}));
    EXPECT_EQ(Host->PopupControl(), Other);
    EXPECT_FALSE(Other->isHidden());  // shown in the popup
    Host->FormPopupClose();
    EXPECT_TRUE(Other->isHidden());   // and hidden again as it was
}

TEST_F(PopupTest, NotCloseControlsAreSetAfterAShowAndEmptiedAtEveryClose)
{
    Host->ShowPopup(List, QPoint(100, 100));
    // The list is set after the show, since a close empties it.
    Host->NotCloseControls({Button, Other});
    Host->NotCloseControls({});  // an empty list keeps the current one
    ASSERT_EQ(Host->FNotCloseControls.size(), 2);
    // The order given is kept.
    EXPECT_EQ(Host->FNotCloseControls[0], Button);
    Host->NotClosePopup = true;
    // Any close empties the list and clears NotClosePopup, so neither carries over to the next
    // popup.
    Host->PopupForm()->Close();
    EXPECT_TRUE(Host->FNotCloseControls.isEmpty());
    EXPECT_FALSE(Host->NotClosePopup);
}

// Each lost activation runs the popup's deactivation and then starts its close check, which looks
// again when it ticks: the test waits for each of those ticks before it moves the mouse or the
// activation on, or a check still due from one step would judge the next step's state.
TEST_F(PopupTest, AnotherFormTakingTheActivationClosesThePopup)
{
    vcl::TForm other;
    // The other form lies away from Form and from the point the cursor is moved to last.
    other.SetBounds(500, 400, 200, 100);
    auto* edit = new QLineEdit(&other);
    edit->setGeometry(10, 10, 150, 24);
    other.show();
    Pump();
    Form.activateWindow();
    Pump();

    Host->ShowPopup(List, QPoint(100, 100));
    Pump();
    QPointer<TPopupForm> popup = Host->PopupForm();
    // A popup that is shown takes the activation from Form.
    ASSERT_EQ(QApplication::activeWindow(), popup.data());
    int ticks = 0;
    // The original tick handler is wrapped so each tick is counted and still runs the close check.
    const auto check = popup->TimerClose->OnTimer;
    popup->TimerClose->OnTimer = [&ticks, check](vcl::TTimer& ATimer) {
        ++ticks;
        check(ATimer);
    };
    // Waits until the window system has made the window active; qWaitFor returns false after its
    // timeout.
    const auto activate = [](QWidget* AWindow) {
        AWindow->activateWindow();
        return QTest::qWaitFor([AWindow] { return QApplication::activeWindow() == AWindow; });
    };
    const auto checked = [&](int ATicks) { return QTest::qWaitFor([&] { return ticks == ATicks; }); };

    // NotClosePopup keeps it open.
    Host->NotClosePopup = true;
    ASSERT_TRUE(activate(&other));
    // The first tick has run its check; the popup stays, and Deactivate is false after it.
    ASSERT_TRUE(checked(1));
    ASSERT_EQ(Host->PopupForm(), popup.data());
    EXPECT_FALSE(popup->Deactivate);

    // So does the mouse over a not-close control of the form now active.
    Host->NotClosePopup = false;
    Host->NotCloseControls({edit});
    // The cursor rests over edit, a not-close control on the form that takes the activation.
    QCursor::setPos(edit->mapToGlobal(edit->rect().center()));
    // The popup is made active again first, so the next move away is a fresh lost activation.
    ASSERT_TRUE(activate(popup));
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(checked(2));
    ASSERT_EQ(Host->PopupForm(), popup.data());

    // Otherwise it closes, started by its deactivation.
    QCursor::setPos(QPoint(790, 790));
    // The cursor is now over no not-close control.
    ASSERT_TRUE(activate(popup));
    bool byDeactivation = false;
    // The handler reads Deactivate while the close runs, to tell whether the close was started by
    // the deactivation.
    Host->OnPopupClose = [&](QObject*, vcl::TCloseAction&) { byDeactivation = popup->Deactivate; };
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Host->PopupForm() == nullptr; }));
    EXPECT_TRUE(byDeactivation);
    // No third tick: the deactivation itself closed the popup before its check could run again.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(List->parentWidget(), &Form);
}

TEST_F(PopupTest, AnotherProgramTakingTheActivationClosesOnTheTimersFirstTick)
{
    Host->ShowPopup(List, QPoint(100, 100));
    Pump();
    TPopupForm* popup = Host->PopupForm();
    ASSERT_EQ(QApplication::activeWindow(), popup);
    // While the popup is active, its close timer is off.
    ASSERT_FALSE(popup->TimerClose->Enabled());
    QApplication::setActiveWindow(nullptr);  // no window of this program is active
    ASSERT_EQ(Host->PopupForm(), popup);
    // The popup stays until the timer ticks; the timer is on, with an interval of 1.
    ASSERT_TRUE(popup->TimerClose->Enabled());
    EXPECT_EQ(popup->TimerClose->Interval(), 1);
    // The handler is called directly instead of waiting for the timer.
    popup->TimerClose->OnTimer(*popup->TimerClose);
    EXPECT_EQ(Host->PopupForm(), nullptr);
    EXPECT_EQ(List->parentWidget(), &Form);

    // While NotClosePopup holds the tick leaves it open, and the timer stops all the same.
    Form.activateWindow();
    // Form is activated again, so the next popup takes the activation from it.
    Pump();
    Host->ShowPopup(List, QPoint(100, 100));
    Pump();
    popup = Host->PopupForm();
    Host->NotClosePopup = true;
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(popup->TimerClose->Enabled());
    popup->TimerClose->OnTimer(*popup->TimerClose);
    EXPECT_EQ(Host->PopupForm(), popup);
    // The tick stops the timer whether or not it closes the popup.
    EXPECT_FALSE(popup->TimerClose->Enabled());
}

TEST_F(PopupTest, AHostFreedWhileOpenGivesTheControlBack)
{
    Host->ShowPopup(List, QPoint(100, 100));
    Pump();
    QPointer<TPopupForm> popup = Host->PopupForm();
    // Freeing the host while the popup is open gives List back at once, with its geometry and
    // visibility.
    Host.reset();
    EXPECT_EQ(List->parentWidget(), &Form);
    EXPECT_EQ(List->geometry(), QRect(20, 20, 150, 110));
    EXPECT_FALSE(List->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the loop's next turn
    EXPECT_EQ(popup, nullptr);

    // Also from inside the popup's own close handling.
    Host = std::make_unique<TVtPopup>();
    Host->ShowPopup(List, QPoint(100, 100));
    // OnPopupClose frees the host from inside the popup's own close; Close still returns, and List
    // is back.
    Host->OnPopupClose = [this](QObject*, vcl::TCloseAction&) { Host.reset(); };
    Host->PopupForm()->Close();
    EXPECT_EQ(Host, nullptr);
    EXPECT_EQ(List->parentWidget(), &Form);
    // Lets the popup's deferred deletion run before TearDown.
    Pump();
}

TEST_F(PopupTest, APopupShownOverAModalFormTakesTheUsersKeys)
{
    // A list on a modal form, shown in a popup from inside the form's modal loop: the keys the
    // window system delivers to the popup reach the list.
    vcl::TForm modal;
    modal.SetBounds(60, 60, 300, 200);
    auto* list = new vcl::TsListBox(&modal);
    list->setGeometry(10, 10, 150, 110);
    list->SetItems({QStringLiteral("Bir"), QStringLiteral("İki"), QStringLiteral("Üç")});
    // Item 0 is selected, so two Down keys should leave item 2 selected.
    list->SetItemIndex(0);
    int shown = -1;
    // A zero-time single shot runs once ShowModal's loop has started, so the popup is shown from
    // inside that loop.
    QTimer::singleShot(0, &modal, [&] {
        Host->ShowPopup(list, QPoint(120, 120));
        Pump();
        TPopupForm* popup = Host->PopupForm();
        if (popup) {
            // The keys go to the popup's window, as the window system delivers them, not straight
            // to the list.
            QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
            QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
            Pump();
        }
        shown = list->ItemIndex();
        // The popup is closed and the modal loop ended from inside, so ShowModal returns mrOk.
        Host->FormPopupClose();
        modal.SetModalResult(vcl::mrOk);
    });
    EXPECT_EQ(modal.ShowModal(), vcl::mrOk);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(list->parentWidget(), &modal);
}

TEST_F(PopupTest, AFailureWhileShowingGivesTheControlBackAndIsNotRaised)
{
    // Each row makes one event handler throw: two throw EVtException and the third throws another
    // exception type.
    const std::pair<const char*, std::function<void(TVtPopup&)>> failures[] = {
        {"OnPopupCreate", [](TVtPopup& h) { h.OnPopupCreate = [](QObject*) { throw EVtException(QStringLiteral("x")); }; }},
        {"OnPopupShow", [](TVtPopup& h) { h.OnPopupShow = [](QObject*) { throw EVtException(QStringLiteral("x")); }; }},
        {"OnPopupActive",
         [](TVtPopup& h) { h.OnPopupActive = [](QObject*) { throw std::runtime_error("x"); }; }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        // Each row gets a fresh host, so no state from a failed show carries over.
        TVtPopup host;
        fail(host);
        // The failure is handled inside ShowPopup: no popup stays, List comes back whole, and
        // NotClosePopup is not left set even when OnPopupActive throws while it is held.
        EXPECT_NO_THROW(host.ShowPopup(List, QPoint(100, 100)));
        EXPECT_EQ(host.PopupForm(), nullptr);
        EXPECT_EQ(List->parentWidget(), &Form);
        EXPECT_EQ(List->geometry(), QRect(20, 20, 150, 110));
        EXPECT_FALSE(host.NotClosePopup);
        Pump();
    }
}

TEST_F(PopupTest, AtTheGridsCurrentCell)
{
    // Five records, K1 to K5, with TUTAR from 100 to 500.
    db::TMemTable table;
    table.FieldDefs().Add(QStringLiteral("KOD"), db::ftString, 10);
    table.FieldDefs().Add(QStringLiteral("TUTAR"), db::ftInteger);
    table.CreateDataSet();
    for (int i = 1; i <= 5; ++i)
        table.AppendRecord({QStringLiteral("K%1").arg(i), i * 100});
    db::TDataSource source;
    source.SetDataSet(&table);
    auto* grid = new vcl::TDBGrid(&Form);
    grid->setGeometry(190, 60, 220, 200);
    grid->SetDataSource(&source);
    grid->show();
    Pump();
    // The data set moves to the second record and the grid's current cell is set to row 1, column
    // 1, so the popup has a cell other than the first to go to.
    table.First();
    table.Next();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    Pump();
    // The cell's rectangle is in viewport coordinates, so its corner is mapped to the screen from
    // the viewport.
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QPoint corner = grid->viewport()->mapToGlobal(cell.topLeft());

    // Given false, the popup goes over the current cell, and ControlPositionAlign says below.
    Host->ShowPopup(List, grid, false);
    Pump();
    ASSERT_NE(Host->PopupForm(), nullptr);
    EXPECT_EQ(Host->PopupForm()->pos(), corner);  // over the cell
    EXPECT_EQ(Host->ControlPositionAlign, vcl::alBottom);
    Composite(QStringLiteral("vtpopup_gridcell.png"), {&Form, Host->PopupForm()});

    // Given true, ShowPopupAtGridCell places the popup lower by the height of row 0.
    Host->ShowPopupAtGridCell(List, grid, true);
    Pump();
    EXPECT_EQ(Host->PopupForm()->pos(), corner + QPoint(0, grid->rowHeight(0)));
    EXPECT_EQ(Host->FPositionControl, nullptr);  // only a show beside a control sets it
    Host->FormPopupClose();
}

// --- the panel popup form ------------------------------------------------------------------

class PanelPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Owner.SetBounds(40, 40, 360, 200);
        // This panel, holding a label and an edit, is what the popup form borrows from Owner.
        Panel = new vcl::TsPanel(&Owner);
        Panel->setGeometry(10, 10, 300, 70);
        Panel->SetCaption(QString());
        auto* label = new QLabel(QStringLiteral("Başlangıç tarihi ve saati:"), Panel);
        label->setGeometry(10, 8, 200, 20);
        auto* edit = new QLineEdit(Panel);
        edit->setGeometry(10, 34, 280, 24);
        Owner.show();
        Pump();
    }
    // What the helper component's panel popup does with the form.
    void Fill(TK_PanelPopupFormF& AForm)
    {
        AForm.VTFormHeader1->SetTitle(QStringLiteral("Tarih Girişi"));
        AForm.ExTsPanel = Panel;
        AForm.ExTsPanelOldParent = &Owner;
        vcl::SetParent(Panel, &AForm);
        const int top = AForm.VTFormHeader1->Panel()->height() + 1;
        Panel->move(0, top);
        AForm.SetClientWidth(Panel->width());
        AForm.SetClientHeight(top + Panel->height());
    }

    // The fake general helper is installed for the fixture's whole life, and the form needs it to
    // make its header, as the last test shows. Scope is declared after Fake, so it is built after
    // Fake and undone before it, and Owner is destroyed before either.
    test::TFakeVtGenel Fake;
    test::TFakeVtGenelScope Scope{Fake};
    vcl::TForm Owner;
    vcl::TsPanel* Panel = nullptr;
};

TEST_F(PanelPopupTest, CarriesItsHeaderAndGivesThePanelBackOnce)
{
    TK_PanelPopupFormF form(&Owner);
    // A new form has no border and only the system-menu icon.
    EXPECT_EQ(form.BorderStyle(), vcl::bsNone);
    EXPECT_EQ(form.BorderIcons(), vcl::biSystemMenu);
    // The header is a panel named after the header component.
    vcl::TsPanel* header = form.VTFormHeader1->Panel();
    EXPECT_EQ(header->objectName(), "VTFormHeader1");
    EXPECT_EQ(header->height(), 31);
    EXPECT_EQ(header->BevelOuter(), vcl::bvLowered);
    EXPECT_EQ(header->BevelWidth(), 2);
    EXPECT_EQ(header->SkinSection(), "TOOLBAR");
    EXPECT_EQ(form.VTFormHeader1->TitleFontColor(), 3484708);
    EXPECT_TRUE(form.VTFormHeader1->TitleFont().bold());
    EXPECT_EQ(form.Kapat->ShortCut(), 27);

    // Fill runs before show, so the panel is inside the form when it appears.
    Fill(form);
    form.show();
    Pump();
    vcl::test::SavePicture(&form, QStringLiteral("k_panelpopupformf.png"));
    EXPECT_EQ(Panel->parentWidget(), &form);

    // Losing the activation closes it: the panel goes back, hidden.
    Owner.activateWindow();
    // Activating Owner takes the activation from the form, which closes it: the form hides, Closed
    // is set, and the panel goes back to Owner, hidden.
    Pump();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Closed);
    EXPECT_EQ(Panel->parentWidget(), &Owner);
    EXPECT_TRUE(Panel->isHidden());

    // Closed again, it leaves the panel alone.
    Panel->show();
    // The form is shown again with the panel already given back, so its second close leaves the
    // panel as it is.
    form.show();
    Pump();
    form.Close();
    EXPECT_FALSE(Panel->isHidden());
}

TEST_F(PanelPopupTest, EscClosesItAndFreeingItWithThePanelInsideGivesThePanelBack)
{
    auto* form = new TK_PanelPopupFormF(&Owner);
    Fill(*form);
    form->show();
    Pump();
    // Esc closes the form and gives the panel back.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Panel->parentWidget(), &Owner);

    auto* second = new TK_PanelPopupFormF(&Owner);
    Fill(*second);
    // Deleting a form with the panel still inside gives the panel back to Owner, with its width of
    // 300 kept.
    delete second;
    EXPECT_EQ(Panel->parentWidget(), &Owner);
    EXPECT_EQ(Panel->width(), 300);
}

TEST(PanelPopupWithoutHeaderMaker, RaisesAClearError)
{
    // This test has no fake helper, so making the form must raise EVtException with the message
    // below; reaching FAIL means the form was made.
    try {
        TK_PanelPopupFormF form;
        FAIL() << "made without a header";
    } catch (const EVtException& e) {
        EXPECT_EQ(e.Message(), "No form header can be made: the general helper component is not available");
    }
}

}  // namespace
}  // namespace vt
