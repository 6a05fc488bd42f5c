// The smart tab strip's mouse: activating, closing and dragging tabs, the add button, the scroll
// arrows and the wheel, the tab menu and the balloon with a tab's whole caption.
//
// A close is armed by a press on a close glyph (or any middle press) and confirmed by the release
// on the same glyph (any middle release); a drag starts only when the first move after a press
// lies less than 10 pixels from the press point.
#include "vtlib/controls/vtsmarttabs.h"

#include "platform/vcl/form.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/mdirequests.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/timer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace vt {

namespace {

// The "no pending press" value of FDragPoint. mousePressEvent sets it, and StartDragOnSmallMove
// does nothing while FDragPoint holds it.
constexpr QPoint cNoPoint(-1, -1);
// The scroll window's dragged tab has no drawn place yet.
constexpr int cNoDragX = -1972;
// How far below the mouse the balloon shows: the height of the arrow cursor.
constexpr int cCursorHeight = 20;
// In milliseconds, used twice: as the display time passed to QToolTip::showText, and as the age
// after which HintTimerTimer hides the balloon itself.
constexpr int cBalloonTime = 800;

}  // namespace

// A tab without a bound form (TabForm gives nullptr) does nothing.
void TVtSmartTabs::ActivateTabForm()
{
    if (vcl::TForm* form = TabForm(FLayout.FActiveTab))
        vcl::PostMDIActivate(form);
}

// Only asks the bound form to close; the tab is not deleted here, and a plain tab is left
// untouched.
void TVtSmartTabs::CloseTabForm(int AIndex)
{
    if (vcl::TForm* form = TabForm(AIndex))
        vcl::PostClose(form);
}

void TVtSmartTabs::SetScrollTimer(bool AOn)
{
    ScrollTimer->SetEnabled(AOn);
}

// The direction is stored before the timer is switched. A point on neither arrow stops the
// scrolling.
void TVtSmartTabs::UpdateArrowScroll(const QPoint& APoint)
{
    ScrollLeft = LeftArrowRect(FLayout).contains(APoint);
    SetScrollTimer(ScrollLeft || RightArrowRect(FLayout).contains(APoint));
}

void TVtSmartTabs::DragOnto(int AIndex)
{
    // Refuses a move across the pinned boundary, so pinned tabs stay first. It also refuses a move
    // when no tab is dragged or no tab is under the probe.
    if (AIndex == FDragTab || AIndex < 0 || FDragTab < 0 || FDragTab >= FTabs->Count() ||
        TabPinned(AIndex) != TabPinned(FDragTab))
        return;
    // Move shifts the tabs in between. For example, dragging tab 2 onto tab 5 puts it at 5, and
    // tabs 3 to 5 become 2 to 4. The dragged tab stays active and FDragTab follows it.
    FTabs->Move(FDragTab, AIndex);
    FLayout.FActiveTab = AIndex;
    FDragTab = AIndex;
}

void TVtSmartTabs::ScrollTimerTimer()
{
    ScrollBy(ScrollLeft);
}

void TVtSmartTabs::ScrollBy(bool ALeft)
{
    CalcLayout();
    vt::ScrollBy(FLayout, ALeft);
    if (FDragging) {
        // While dragging, the probe is just inside the window edge in the scroll direction:
        // BmPWidth + 21 on the left, 45 pixels before the tab area's end on the right. The dragged
        // tab moves onto whatever tab has scrolled there, so it travels with the scroll.
        const int probe = ALeft ? FLayout.BmPWidth + 21 : FLayout.TabAreaWidth - 45;
        DragOnto(vt::GetTabAtXY(FLayout, probe, height() / 2));
    }
    update();
}

void TVtSmartTabs::mousePressEvent(QMouseEvent* AEvent)
{
    // OnMouseDown fires before anything else, and only for buttons that MouseButtonOf maps.
    QWidget::mousePressEvent(AEvent);
    vcl::TMouseButton button;
    const QPoint pt = AEvent->position().toPoint();
    if (OnMouseDown && vcl::MouseButtonOf(AEvent->button(), button))
        vcl::CallEventHandler([&] { OnMouseDown(this, button, vcl::MouseShiftOf(*AEvent), pt.x(), pt.y()); });
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    // Clears the previous gesture's close, drag and press point, so each press starts fresh.
    FTabX = -1;
    FCloseDown = false;
    FDragging = false;
    FDragPoint = cNoPoint;
    CalcLayout();
    // The tab menu shows only when the strip has no popup menu of its own. The press still goes on
    // to PressNormal or PressScroll below.
    if (AEvent->button() == Qt::RightButton && !vcl::GetPopupMenu(this)) {
        PopUpTab = vt::GetTabAtXY(FLayout, pt.x(), pt.y());
        ShowTabMenu(AEvent->globalPosition().toPoint());
    }
    if (FLayout.ScrollMode)
        PressScroll(*AEvent);
    else
        PressNormal(*AEvent);
}

void TVtSmartTabs::PressNormal(const QMouseEvent& AEvent)
{
    const QPoint pt = AEvent.position().toPoint();
    // A left press arms a close only on a close glyph, while a middle press arms one on any tab.
    // Right presses leave FTabX at -1 and so fall through to activating the tab.
    if (AEvent.button() == Qt::LeftButton)
        FTabX = CloseButtonAt(FLayout, pt.x(), pt.y());
    else if (AEvent.button() == Qt::MiddleButton)
        FTabX = vt::GetTabAtXY(FLayout, pt.x(), pt.y());
    // With ShowClose off, even a press on a glyph just activates the tab.
    if (FTabX != -1 && FShowClose) {
        FCloseDown = true;
        update();
    } else {
        const int k = vt::GetTabAtXY(FLayout, pt.x(), pt.y());
        if (k != -1) {
            SetActiveTab(k);
            // The OnTabChange handler fired by SetActiveTab may change the active tab, so the form
            // is activated only if k is still active.
            if (k == FLayout.FActiveTab)
                ActivateTabForm();
            vcl::CallEventHandler([this] { TabChanged(); });
            update();
            FDragTab = k;
            // The press point is kept so that the first move can decide whether a drag starts.
            FDragPoint = pt;
        }
    }
    // FButtonDown records that the press began on the add button. mouseReleaseEvent fires
    // OnAddClick only if it did.
    if (FShowButton) {
        const bool down = PtInPolygon(AddButtonPolygon(FLayout), pt);
        if (down != FButtonDown) {
            FButtonDown = down;
            update();
        }
    }
}

void TVtSmartTabs::PressScroll(const QMouseEvent& AEvent)
{
    const QPoint pt = AEvent.position().toPoint();
    const bool leftOrMiddle = AEvent.button() == Qt::LeftButton || AEvent.button() == Qt::MiddleButton;
    const int k = vt::GetTabAtXY(FLayout, pt.x(), pt.y());
    // In scroll mode, only the active unpinned tab's close glyph is tested. Its right edge is the
    // last point of its polygon in the scroll window, counted from the first unpinned tab. The
    // press x is converted with ToScrollX into the same coordinates.
    if (leftOrMiddle && k != -1) {
        FLayout.FTabClose = k;
        if (AEvent.button() == Qt::MiddleButton)
            FTabX = k;
        if (k == FLayout.FActiveTab && k >= FLayout.FPinnedTabs) {
            const int right = GetScrollTabPolygon(FLayout, k - FLayout.FPinnedTabs).last().x();
            if (CloseGlyphRect(FLayout, right).contains(ToScrollX(FLayout, pt.x()), pt.y()))
                FTabX = k;
        }
        if (FTabX == -1) {
            SetActiveTab(k);
            if (k == FLayout.FActiveTab)
                ActivateTabForm();
            vcl::CallEventHandler([this] { TabChanged(); });
            update();
            // Takes FActiveTab rather than k, since the change handler may have moved the
            // selection.
            FDragTab = FLayout.FActiveTab;
            FDragPoint = pt;
        } else {
            FCloseDown = true;
            update();
        }
    }
    if (FShowButton) {
        const bool down = ScrollAddButtonRect(FLayout).contains(pt);
        if (down != FButtonDown) {
            FButtonDown = down;
            update();
        }
    }
    // A press on an arrow starts the repeating scroll; a press anywhere else stops it.
    UpdateArrowScroll(pt);
}

bool TVtSmartTabs::MouseOverHot(const QPoint& APoint)
{
    // The tab, the close glyph and the add button under the mouse; true when any changed.
    bool changed = false;
    const bool inWindow = InScrollWindow(FLayout, APoint.x());
    int k = vt::GetTabAtXY(FLayout, APoint.x(), APoint.y());
    // In scroll mode, an unpinned tab outside the scrolling window is never hot.
    if (FLayout.ScrollMode && !inWindow && k >= FLayout.FPinnedTabs)
        k = -1;
    if (k != FHotIdx) {
        FHotIdx = k;
        changed = true;
    }
    int glyph = -1;
    if (!FLayout.ScrollMode) {
        glyph = CloseButtonAt(FLayout, APoint.x(), APoint.y());
    } else if (inWindow && k >= FLayout.FPinnedTabs) {
        FLayout.FTabClose = k - FLayout.FPinnedTabs;
        const int right = GetScrollTabPolygon(FLayout, k - FLayout.FPinnedTabs).last().x();
        if (CloseGlyphRect(FLayout, right).contains(ToScrollX(FLayout, APoint.x()), APoint.y()))
            glyph = k;
    }
    // While a close is armed, FTabX keeps the armed tab. Moving off the glyph then only clears
    // FHotClose, and moving back lights it again.
    if (!FCloseDown && glyph != FTabX) {
        FTabX = glyph;
        changed = true;
    }
    const bool hotClose = glyph != -1 && glyph == FTabX;
    if (hotClose != FHotClose) {
        FHotClose = hotClose;
        changed = true;
    }
    if (FShowButton) {
        const bool hot = FLayout.ScrollMode ? ScrollAddButtonRect(FLayout).contains(APoint)
                                            : PtInPolygon(AddButtonPolygon(FLayout), APoint);
        if (hot != FHotButton) {
            FHotButton = hot;
            changed = true;
        }
    }
    return changed;
}

void TVtSmartTabs::StartDragOnSmallMove(const QPoint& APoint, bool AInScrollWindow, int AHovered)
{
    if (FDragPoint == cNoPoint)
        return;
    const QPoint d = APoint - FDragPoint;
    // The press point is used up by the first move, whatever its length. A press at (100,10)
    // followed by a move to (106,18) gives a distance of 10, so this press never starts a drag.
    const int distance = int(std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y()));
    FDragPoint = cNoPoint;
    if (distance >= 10)
        return;
    FDragging = true;
    if (!AInScrollWindow) {
        // Outside the scroll window, FDragOff is the pointer's distance from the active tab's left
        // edge.
        FDragOff = APoint.x() - GetTabPolygon(FLayout, FLayout.FActiveTab).first().x();
        return;
    }
    FDragTab = FLayout.FActiveTab;
    // FDragX stays at cNoDragX until the next move positions the tab.
    FDragX = cNoDragX;
    // A pinned or missing hovered tab (-1 is below FPinnedTabs) falls back to the active tab. The
    // offset is measured in the window's scrolled coordinates.
    const int hovered = AHovered >= FLayout.FPinnedTabs ? AHovered : FLayout.FActiveTab;
    FDragOff = APoint.x() + FLayout.ScrollOff - FLayout.BmPWidth - 20 -
               GetScrollTabPolygon(FLayout, hovered - FLayout.FPinnedTabs).first().x();
}

void TVtSmartTabs::mouseMoveEvent(QMouseEvent* AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    const QPoint pt = AEvent->position().toPoint();
    if (OnMouseMove)
        vcl::CallEventHandler([&] { OnMouseMove(this, vcl::MouseShiftOf(*AEvent), pt.x(), pt.y()); });
    // CMP is the last pointer position, which HintTimerTimer reads for the balloon.
    CMP = pt;
    CalcLayout();
    const bool leftHeld = AEvent->buttons() & Qt::LeftButton;
    // Scroll mode right of the pinned block: the scrolling window's rules.
    const bool inWindow = FLayout.ScrollMode && pt.x() > FLayout.BmPWidth;
    if (!FDragging && MouseOverHot(pt))
        update();
    if (!FDragging && leftHeld && FCanDrag)
        StartDragOnSmallMove(pt, inWindow, FHotIdx);
    if (FDragging) {
        const bool dragPinned = TabPinned(FDragTab);
        // A pinned tab dragged into the scrolling window is not moved there; it stays in the
        // pinned block.
        if (!inWindow || !dragPinned) {
            DragOnto(vt::GetTabAtXY(FLayout, pt.x(), height() / 2));
            FHotClose = false;
            FDragX = pt.x() - FDragOff;
            if (!inWindow) {
                const int width = dragPinned ? cPinnedTabWidth : FLayout.FTabWidth;
                const int end = FLayout.ScrollMode ? FLayout.BmPWidth : TabAreaWidth();
                // Outside the window, the drawn tab is kept between FTabOffset and the end less
                // its width. For example, with a tab area of 600, tab width 150 and pointer 700
                // with FDragOff 20, 680 becomes 450.
                FDragX = std::max(std::min(FDragX, end - width), FTabOffset);
            }
            update();
        }
    }
    // Holding the left button over an arrow auto-scrolls, except while dragging a pinned tab.
    if (FLayout.ScrollMode && leftHeld && !(FDragging && TabPinned(FDragTab)))
        UpdateArrowScroll(pt);
}

void TVtSmartTabs::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    const QPoint pt = AEvent->position().toPoint();
    vcl::TMouseButton button;
    if (OnMouseUp && vcl::MouseButtonOf(AEvent->button(), button))
        vcl::CallEventHandler([&] { OnMouseUp(this, button, vcl::MouseShiftOf(*AEvent), pt.x(), pt.y()); });
    // Any release stops the arrow scrolling.
    SetScrollTimer(false);
    CalcLayout();
    if (FDragging) {
        FDragging = false;
        FDragOff = 0;
        if (FLayout.ScrollMode)
            SetActiveTab(FLayout.FActiveTab);
        else
            update();
    }
    if (FShowButton && FButtonDown) {
        const bool on = FLayout.ScrollMode ? ScrollAddButtonRect(FLayout).contains(pt)
                                           : PtInPolygon(AddButtonPolygon(FLayout), pt);
        if (on) {
            if (OnAddClick)
                vcl::CallEventHandler([this] { OnAddClick(this); });
            update();
        }
    }
    // A middle release always confirms. A left release confirms only on the same glyph that was
    // pressed.
    bool confirmed = AEvent->button() == Qt::MiddleButton;
    if (!confirmed && FTabX != -1) {
        if (!FLayout.ScrollMode) {
            confirmed = CloseButtonAt(FLayout, pt.x(), pt.y()) == FTabX;
        } else {
            const int k = vt::GetTabAtXY(FLayout, pt.x(), pt.y());
            if (k == FTabX && k >= FLayout.FPinnedTabs) {
                const int right = GetScrollTabPolygon(FLayout, k - FLayout.FPinnedTabs).last().x();
                confirmed = CloseGlyphRect(FLayout, right).contains(ToScrollX(FLayout, pt.x()), pt.y());
            }
        }
    }
    // A close also needs ShowClose and a close armed by the press (FCloseDown).
    if (FShowClose && confirmed && FCloseDown && FTabX != -1) {
        const int tab = FTabX;
        // A handler that raised keeps the tab.
        vcl::CallEventHandler([this, tab] {
            bool close = true;
            if (OnCloseTab)
                OnCloseTab(this, tab, close);
            // The tab goes when its form is freed; a plain tab stays.
            CloseTabForm(tab);
        });
        update();
    }
    // Every press state is cleared here, whatever was confirmed.
    FButtonDown = false;
    FHotButton = false;
    FCloseDown = false;
    FHotClose = false;
    FTabX = -1;
    if (AEvent->button() == Qt::LeftButton && rect().contains(pt) && OnClick)
        vcl::CallEventHandler([this] { OnClick(this); });
}

void TVtSmartTabs::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    QWidget::mouseDoubleClickEvent(AEvent);
    if (OnDblClick)
        vcl::CallEventHandler([this] { OnDblClick(this); });
}

void TVtSmartTabs::wheelEvent(QWheelEvent* AEvent)
{
    CalcLayout();
    const int delta = AEvent->angleDelta().y();
    if (isVisible() && FLayout.ScrollMode && delta != 0) {
        // A negative delta (wheel turned toward the user) scrolls left. Outside scroll mode the
        // wheel goes to QWidget.
        ScrollBy(delta < 0);
        AEvent->accept();
        return;
    }
    QWidget::wheelEvent(AEvent);
}

void TVtSmartTabs::enterEvent(QEnterEvent* AEvent)
{
    QWidget::enterEvent(AEvent);
    if (OnMouseEnter)
        vcl::CallEventHandler([this] { OnMouseEnter(this); });
}

void TVtSmartTabs::leaveEvent(QEvent* AEvent)
{
    QWidget::leaveEvent(AEvent);
    FHotIdx = -1;
    FHotButton = false;
    // An armed close keeps FTabX, so a release after coming back can still confirm it.
    if (!FCloseDown)
        FTabX = -1;
    // The balloon follows the mouse only while it is over the strip.
    CMP = QPoint(-10000, -10000);
    update();
    if (OnMouseLeave)
        vcl::CallEventHandler([this] { OnMouseLeave(this); });
}

// --- the tab menu --------------------------------------------------------------------------

void TVtSmartTabs::ShowTabMenu(const QPoint& AGlobal)
{
    // The previous menu is freed before a new one is built. If it has already gone, the QPointer
    // gives nullptr.
    delete FDefPopup.data();
    FDefPopup = new vcl::TPopupMenu(this);
    vcl::TMenuItem* root = FDefPopup->Items();
    // An item with cLineCaption heads the list only when the right click was over a tab.
    if (PopUpTab != -1) {
        auto* line = new vcl::TMenuItem(FDefPopup);
        line->SetCaption(vcl::cLineCaption);
        root->Add(line);
    }
    for (int i = 0; i < FTabs->Count(); ++i) {
        auto* item = new vcl::TMenuItem(FDefPopup);
        item->SetCaption(GetTabName(i));
        vcl::SetTag(item, i);
        item->SetRadioItem(true);
        // As radio items, the tabs show the active one checked.
        item->SetChecked(i == FLayout.FActiveTab);
        // The item carries its tab's index apart from any command, so every tab can be chosen.
        item->OnClick = [this, i](vcl::TMenuItem&) { TabMenuClick(i); };
        root->Add(item);
    }
    FDefPopup->Popup(AGlobal.x(), AGlobal.y());
}

void TVtSmartTabs::TabMenuClick(int ATab)
{
    // The order is SetActiveTab (firing OnTabChange), then OnClick, then activating the form.
    SetActiveTab(ATab);
    if (OnClick)
        OnClick(this);
    ActivateTabForm();
    update();
}

// --- the balloon ---------------------------------------------------------------------------

void TVtSmartTabs::HideBalloon()
{
    // Hides only a balloon the strip showed, so tooltips of other widgets are left alone.
    if (FBalloonShownAt >= 0)
        QToolTip::hideText();
    FBalloonShownAt = -1;
}

void TVtSmartTabs::HintTimerTimer()
{
    // Each tick checks whether the mouse has rested on one tab. Nothing happens while hints are
    // off or the application has no active window.
    if (!FShowHint || !QApplication::activeWindow())
        return;
    if (FDragging) {
        HideBalloon();
        OldHintIndex = -1;
        return;
    }
    if (FBalloonShownAt >= 0 && Now() - FBalloonShownAt >= cBalloonTime)
        HideBalloon();
    int k = rect().contains(CMP) ? GetTabAtXY(CMP.x(), CMP.y()) : -1;
    // Moving more than 2 pixels vertically resets the rest. Moving horizontally resets it only
    // before the balloon has shown for that tab.
    if (std::abs(CMP.y() - OldPoint.y()) > 2)
        k = -1;
    else if (k == OldHintIndex && k != ShowHintIndex && std::abs(CMP.x() - OldPoint.x()) > 2)
        k = -1;
    // The balloon shows once the pointer has stayed on the same tab for over 450 ms since it
    // arrived. For example, arriving on tab 1 at time 1000 lets a tick after 1450 show the
    // balloon, 20 pixels below the pointer. ShowHintIndex then stops it reappearing until the
    // pointer leaves the tab.
    if (k != -1 && k == OldHintIndex && k != ShowHintIndex && Now() - OldHintTime > 450) {
        FBalloonText = GetTabName(k);
        FBalloonShownAt = Now();
        QToolTip::showText(mapToGlobal(CMP) + QPoint(0, cCursorHeight), FBalloonText, this, QRect(), cBalloonTime);
        LastHintIndex = k;
        ShowHintIndex = k;
    }
    // Reaching another tab, or none, hides the balloon and restarts the rest clock.
    if (k != OldHintIndex) {
        HideBalloon();
        OldHintTime = Now();
        ShowHintIndex = -1;
    }
    OldPoint = CMP;
    OldHintIndex = k;
}

}  // namespace vt
