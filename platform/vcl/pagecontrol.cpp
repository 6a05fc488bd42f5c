/*
 * Keeps an ordered list of TTabSheet pages, one of them active, and a QTabBar whose tabs mirror
 * only the pages with a visible tab, so tab and page indexes differ once a page hides its tab.
 * Pages are held by QPointer, and Compact drops destroyed ones before they are counted or indexed.
 * UpdateTabs brings the tab texts into page order and then LayoutPages gives every page the same
 * contents rectangle. FSyncing marks tab bar changes made by the code itself so that TabChosen
 * ignores them, while user choices pass through OnChanging and OnChange.
 */
#include "platform/vcl/pagecontrol.h"

#include "platform/vcl/handleexception.h"
#include "platform/vcl/tabsheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>

namespace vt::vcl {

namespace {

// The first control inside APage that takes the focus by the Tab key.
QWidget* FirstFocusable(QWidget* page)
{
    // Walks the focus chain from the page until it comes back round to it, returning the first
    // descendant that takes Tab focus and is visible and enabled relative to the page.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) &&
            w->isEnabledTo(page))
            return w;
    return nullptr;
}

}  // namespace

TPageControl::TPageControl(QWidget* AParent) : QWidget(AParent), FTabBar(new QTabBar(this))
{
    FTabBar->setDrawBase(false);
    FTabBar->setExpanding(false);
    FTabBar->setUsesScrollButtons(true);
    FTabBar->hide();
    connect(FTabBar, &QTabBar::currentChanged, this, &TPageControl::TabChosen);
}

TPageControl::~TPageControl()
{
    // The pages go with the control as its children; they must not call back into it then.
    for (const auto& page : FPages)
        if (page)
            page->FPageControl = nullptr;
}

void TPageControl::Compact() const
{
    // Drops the null QPointers left by destroyed sheets; FPages is mutable so that const readers
    // can do this.
    FPages.removeAll(QPointer<TTabSheet>());
}

int TPageControl::PageCount() const
{
    Compact();
    return int(FPages.size());
}

TTabSheet* TPageControl::Pages(int AIndex) const
{
    Compact();
    return AIndex >= 0 && AIndex < FPages.size() ? FPages[AIndex].data() : nullptr;
}

TTabSheet* TPageControl::ActivePage() const
{
    return FActivePage;
}

int TPageControl::ActivePageIndex() const
{
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int AValue)
{
    SetActivePage(Pages(AValue));
}

int TPageControl::TabIndex() const
{
    return FActivePage ? FActivePage->TabIndex() : -1;
}

void TPageControl::InsertPage(TTabSheet* APage)
{
    Compact();
    FPages.append(APage);
    APage->FPageControl = this;
    UpdateTabs();
    // A control that shows no page yet shows the first one given to it.
    if (!FActivePage)
        SetActivePage(APage);
}

void TPageControl::RemovePage(TTabSheet* APage)
{
    // The next page is found while APage is still in the list; FindNextPage returns APage itself
    // when it is the only page with a tab, and that counts as none.
    TTabSheet* next = FindNextPage(APage, true, true);
    if (next == APage)
        next = nullptr;
    FPages.removeAll(QPointer<TTabSheet>(APage));
    APage->FPageControl = nullptr;
    if (FActivePage == APage) {
        // Clearing FActivePage first means SetActivePage neither hides the removed page nor moves
        // the focus out of it; it only shows next, or leaves no page active.
        FActivePage = nullptr;
        SetActivePage(next);
    }
    UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* APage, int AIndex)
{
    Compact();
    const int from = int(FPages.indexOf(QPointer<TTabSheet>(APage)));
    if (from < 0)
        return;
    // AIndex is clamped into the list, so a negative index moves the page to the front and a large
    // one to the end.
    FPages.move(from, std::clamp(AIndex, 0, int(FPages.size()) - 1));
    UpdateTabs();
}

void TPageControl::TabShowingChanged(TTabSheet* APage)
{
    // The active page losing its tab hands over to the tab now at its place, as the class
    // library does; with no tab left it stays.
    const int place = APage->FTabVisible ? -1 : FTabBar->currentIndex();
    UpdateTabs();
    if (APage == FActivePage && place >= 0 && FTabBar->count() > 0) {
        // Example: hiding the active third of three tabs gives place 2, and with two tabs left it
        // gives tab 1, the new last tab.
        const int tab = std::min(place, FTabBar->count() - 1);
        for (int i = 0; i < PageCount(); ++i)
            if (Pages(i)->TabIndex() == tab) {
                SetActivePage(Pages(i));
                break;
            }
    }
}

void TPageControl::UpdateTabs()
{
    // FSyncing keeps the currentChanged signals sent by addTab, removeTab and setCurrentIndex from
    // being taken as user choices.
    FSyncing = true;
    Compact();
    int tab = 0;
    for (const auto& page : FPages) {
        if (!page->FTabVisible)
            continue;
        // Existing tabs are renamed in place and only the surplus is added or removed.
        if (tab < FTabBar->count())
            FTabBar->setTabText(tab, page->FCaption);
        else
            FTabBar->addTab(page->FCaption);
        ++tab;
    }
    while (FTabBar->count() > tab)
        FTabBar->removeTab(FTabBar->count() - 1);
    if (const int active = TabIndex(); active >= 0)
        FTabBar->setCurrentIndex(active);
    FSyncing = false;
    LayoutPages();
}

void TPageControl::InitFrame(QStyleOptionTabWidgetFrame& AOption) const
{
    AOption.initFrom(this);
    AOption.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    AOption.shape = QTabBar::RoundedNorth;
    AOption.tabBarSize = FTabBar->count() > 0 ? FTabBar->sizeHint() : QSize(0, 0);
    AOption.rightCornerWidgetSize = QSize(0, 0);
    AOption.leftCornerWidgetSize = QSize(0, 0);
}

void TPageControl::LayoutPages()
{
    QStyleOptionTabWidgetFrame option;
    InitFrame(option);
    if (FTabBar->count() > 0) {
        QRect bar = style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this);
        bar.setWidth(std::min(bar.width(), width()));
        FTabBar->setGeometry(bar);
        FTabBar->show();
    } else {
        FTabBar->hide();
    }
    // Without tabs the pages fill the control inside the frame's line width.
    const QRect contents = FTabBar->count() > 0
                               ? style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this)
                               : rect().adjusted(option.lineWidth, option.lineWidth, -option.lineWidth,
                                                 -option.lineWidth);
    for (const auto& page : FPages)
        if (page)
            page->setGeometry(contents);
    update();
}

void TPageControl::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutPages();
}

void TPageControl::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
        LayoutPages();
}

void TPageControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    InitFrame(option);
    if (FTabBar->count() > 0) {
        option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
        option.tabBarRect = FTabBar->geometry();
        if (FTabBar->currentIndex() >= 0)
            option.selectedTabRect = FTabBar->tabRect(FTabBar->currentIndex()).translated(FTabBar->pos());
    }
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void TPageControl::SetActivePage(TTabSheet* APage)
{
    // A page belonging to another control, or one already removed, is ignored.
    if (APage && APage->FPageControl != this)
        return;
    if (APage == FActivePage)
        return;
    QWidget* focus = QApplication::focusWidget();
    // The focus is checked before the old page is hidden, because hiding it moves the focus
    // elsewhere.
    const bool focusLeaves = FActivePage && focus && FActivePage->isAncestorOf(focus);
    QPointer<TTabSheet> old = FActivePage;
    FActivePage = APage;
    if (APage) {
        APage->raise();
        APage->show();
    }
    if (old)
        old->hide();
    FSyncing = true;
    if (const int tab = TabIndex(); tab >= 0)
        FTabBar->setCurrentIndex(tab);
    FSyncing = false;
    // If the focus was in the old page, it goes to the first Tab-focusable control of the new
    // page, or to the tab row when there is none.
    if (focusLeaves) {
        QWidget* first = APage ? FirstFocusable(APage) : nullptr;
        if (first)
            first->setFocus(Qt::TabFocusReason);
        else
            FTabBar->setFocus(Qt::TabFocusReason);
    }
    update();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    int start = int(FPages.indexOf(QPointer<TTabSheet>(ACurPage)));
    if (start < 0)
        start = AGoForward ? count - 1 : 0;
    int i = start;
    do {
        // Example with three pages and start 2: going forward visits 0, 1, 2; the loop checks
        // start itself last, so the current page is returned when it is the only match.
        i = AGoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[i];
        if (!ACheckTabVisible || page->FTabVisible)
            return page;
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible)
{
    TTabSheet* page = FindNextPage(FActivePage, AGoForward, ACheckTabVisible);
    // Nothing happens when the next page is the current one or OnChanging refuses.
    if (page && page != FActivePage && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

bool TPageControl::CanChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(*this, allow);
    return allow;
}

void TPageControl::Change()
{
    if (OnChange)
        OnChange(*this);
}

void TPageControl::TabChosen(int ATab)
{
    // Ignores tab changes made while syncing, and the -1 sent when the bar has emptied.
    if (FSyncing || ATab < 0)
        return;
    TTabSheet* chosen = nullptr;
    for (int i = 0; i < PageCount() && !chosen; ++i)
        if (Pages(i)->TabIndex() == ATab)
            chosen = Pages(i);
    if (!chosen || chosen == FActivePage)
        return;
    // A handler that raised keeps the page.
    bool allow = false;
    CallEventHandler([&] { allow = CanChange(); });
    if (!allow) {
        // The row already shows the new tab: it goes back to the page that stays.
        FSyncing = true;
        if (const int tab = TabIndex(); tab >= 0)
            FTabBar->setCurrentIndex(tab);
        FSyncing = false;
        return;
    }
    CallEventHandler([this, chosen] {
        SetActivePage(chosen);
        Change();
    });
}

bool TPageControl::DialogKey(int AKey, Qt::KeyboardModifiers AShift)
{
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held; either one makes the
    // direction backwards.
    if ((AKey != Qt::Key_Tab && AKey != Qt::Key_Backtab) || !(AShift & Qt::ControlModifier))
        return false;
    QWidget* focus = QApplication::focusWidget();
    // The key belongs to the control only when the focus is on the control or inside it.
    if (!focus || (focus != this && !isAncestorOf(focus)))
        return false;
    SelectNextPage(AKey == Qt::Key_Tab && !(AShift & Qt::ShiftModifier));
    return true;
}

void TPageControl::keyPressEvent(QKeyEvent* AEvent)
{
    // A handler that raised has had the key.
    bool taken = true;
    CallEventHandler([&] { taken = DialogKey(AEvent->key(), AEvent->modifiers()); });
    if (taken) {
        AEvent->accept();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

}  // namespace vt::vcl
