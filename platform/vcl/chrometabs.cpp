/*
 * Builds a tab strip from a QTabBar subclass and an add button. Each bar tab's data holds the
 * TChromeTab standing for it, so a tab's index is found by searching the bar. Adds and removals
 * run with the bar's signals blocked and then re-emit currentChanged once; its handler reports the
 * active tab only when it differs from the one last told. PlaceParts lays out the bar and button
 * after each change of tabs, options or size, and one event filter on both bar and strip reports
 * presses and opens the close menu.
 */
#include "platform/vcl/chrometabs.h"

#include "platform/vcl/handleexception.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace vt::vcl {

namespace {

// The row of tabs: Qt's tab bar, with tabs never narrower than the strip's minimum.
class TChromeTabRow : public QTabBar {
public:
    using QTabBar::QTabBar;
    // Read by both size hints; SetOptions writes it, never below 0.
    int MinWidth = 25;

protected:
    QSize tabSizeHint(int AIndex) const override
    {
        QSize size = QTabBar::tabSizeHint(AIndex);
        // Only raises Qt's own measure: at the default 25 a 10-pixel tab becomes 25 while a
        // 60-pixel one stays 60.
        size.setWidth(std::max(size.width(), MinWidth));
        return size;
    }
    QSize minimumTabSizeHint(int AIndex) const override
    {
        QSize size = QTabBar::minimumTabSizeHint(AIndex);
        size.setWidth(std::max(size.width(), MinWidth));
        return size;
    }
};

TChromeTab* TabOf(const QTabBar* ABar, int AIndex)
{
    // nullptr when the tab's data holds no TChromeTab, as for a tab addTab just made before AddTab
    // sets its data.
    return qobject_cast<TChromeTab*>(ABar->tabData(AIndex).value<QObject*>());
}

}  // namespace

TChromeTab::TChromeTab(TChromeTabs* AOwner) : QObject(AOwner), FOwner(AOwner) {}

TChromeTab::~TChromeTab()
{
    // Once the strip is going it no longer answers as one, and tells nothing.
    auto* strip = qobject_cast<TChromeTabs*>(parent());
    const int index = strip ? strip->IndexOf(this) : -1;
    // DeleteTab takes the tab out of the bar before deleting it, so on that path the index is -1
    // and nothing is removed twice.
    if (index < 0)
        return;
    {
        const QSignalBlocker quiet(strip->FBar);
        strip->FBar->removeTab(index);
    }
    // Signals were blocked during the removal, so currentChanged is sent by hand to report the tab
    // that is now active, or none.
    Q_EMIT strip->FBar->currentChanged(strip->FBar->currentIndex());
    strip->PlaceParts();
}

void TChromeTab::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    const int index = Index();
    if (index >= 0)
        FOwner->FBar->setTabText(index, AValue);
}

bool TChromeTab::Active() const
{
    return FOwner->ActiveTab() == this;
}

void TChromeTab::SetActive(bool AValue)
{
    if (AValue)
        FOwner->SetActiveTabIndex(Index());
}

int TChromeTab::Index() const
{
    return FOwner->IndexOf(this);
}

TChromeTabs::TChromeTabs(QObject* AOwner, QWidget* AParent) : QWidget(AParent)
{
    if (AOwner)
        SetOwner(this, AOwner);
    auto* row = new TChromeTabRow(this);
    // SetOptions casts FBar back to TChromeTabRow, so it has to stay the row made here.
    FBar = row;
    FBar->setTabsClosable(true);
    FBar->setMovable(true);
    FBar->setExpanding(false);
    FBar->setUsesScrollButtons(true);
    FBar->setElideMode(Qt::ElideRight);
    // The bar's own context menu is off; eventFilter opens ShowOwnMenu on a right press instead.
    FBar->setContextMenuPolicy(Qt::PreventContextMenu);
    FBar->installEventFilter(this);
    // Presses are watched on both the bar and the strip; eventFilter drops the second sighting of
    // one press.
    installEventFilter(this);
    FAddButton = new QToolButton(this);
    FAddButton->setText(QStringLiteral("+"));
    FAddButton->setAutoRaise(true);
    connect(FAddButton, &QToolButton::clicked, this, [this] {
        if (OnButtonAddClick)
            CallEventHandler([this] { OnButtonAddClick(this); });
    });
    connect(FBar, &QTabBar::currentChanged, this, [this] {
        TChromeTab* active = ActiveTab();
        // Returns on a repeat: an active tab already told, or no tab when none was told last.
        // FToldNone starts true, so the first tab added is told.
        if (active ? active == FToldActive && !FToldNone : FToldNone)
            return;
        FToldActive = active;
        FToldNone = !active;
        CallEventHandler([this, active] { DoOnActiveTabChanged(active); });
    });
    connect(FBar, &QTabBar::tabCloseRequested, this,
            [this](int AIndex) { CallEventHandler([this, AIndex] { CloseRequested(AIndex); }); });
    connect(FBar, &QTabBar::tabMoved, this, &TChromeTabs::PlaceParts);
    {
        // The row is as high as a tab, also while it holds none.
        QTabBar probe;
        probe.setFont(FBar->font());
        probe.addTab(QStringLiteral("X"));
        FRowHeight = probe.sizeHint().height();
    }
    resize(300, FRowHeight);
    // The strip's height is the row plus the room above it; SetOptions sets it again with the
    // offset clamped at 0.
    setFixedHeight(FRowHeight + FOptions.TabTopOffset);
    PlaceParts();
}

TChromeTabs::~TChromeTabs()
{
    // Tabs go without telling: the strip is going.
    FBar->blockSignals(true);
}

int TChromeTabs::TabCount() const
{
    return FBar->count();
}

TChromeTab* TChromeTabs::Tabs(int AIndex) const
{
    return AIndex >= 0 && AIndex < FBar->count() ? TabOf(FBar, AIndex) : nullptr;
}

int TChromeTabs::IndexOf(const TChromeTab* ATab) const
{
    for (int i = 0; i < FBar->count(); ++i)
        if (TabOf(FBar, i) == ATab)
            return i;
    return -1;
}

TChromeTab* TChromeTabs::AddTab(const QString& ACaption, QObject* AData)
{
    auto* tab = new TChromeTab(this);
    tab->FCaption = ACaption;
    tab->FData = AData;
    {
        // The tab is told of only once it carries its data.
        const QSignalBlocker quiet(FBar);
        // On an empty bar addTab makes the new tab current without a signal; the emit below then
        // reports it.
        const int index = FBar->addTab(ACaption);
        FBar->setTabData(index, QVariant::fromValue<QObject*>(tab));
        FBar->setTabToolTip(index, ACaption);
    }
    Q_EMIT FBar->currentChanged(FBar->currentIndex());
    PlaceParts();
    return tab;
}

void TChromeTabs::DeleteTab(int AIndex)
{
    TChromeTab* tab = Tabs(AIndex);
    if (!tab)
        return;
    {
        const QSignalBlocker quiet(FBar);
        FBar->removeTab(AIndex);
    }
    delete tab;
    Q_EMIT FBar->currentChanged(FBar->currentIndex());
    PlaceParts();
}

void TChromeTabs::ClearTabs()
{
    while (TabCount() > 0)
        DeleteTab(TabCount() - 1);
}

TChromeTab* TChromeTabs::ActiveTab() const
{
    return Tabs(FBar->currentIndex());
}

int TChromeTabs::ActiveTabIndex() const
{
    return FBar->currentIndex();
}

void TChromeTabs::SetActiveTabIndex(int AValue)
{
    if (AValue >= 0 && AValue < TabCount())
        FBar->setCurrentIndex(AValue);
}

int TChromeTabs::TabIndexAt(const QPoint& APoint) const
{
    return FBar->tabAt(FBar->mapFrom(this, APoint));
}

void TChromeTabs::SetOptions(const TChromeTabsOptions& AValue)
{
    FOptions = AValue;
    static_cast<TChromeTabRow*>(FBar)->MinWidth = std::max(AValue.TabMinWidth, 0);
    FBar->setMovable(AValue.DragType == dtWithinContainer);
    // The row measures its tabs again.
    FBar->setElideMode(FBar->elideMode());
    setFixedHeight(FRowHeight + std::max(AValue.TabTopOffset, 0));
    PlaceParts();
}

void TChromeTabs::DoOnActiveTabChanged(TChromeTab* ATab)
{
    if (OnActiveTabChanged)
        OnActiveTabChanged(this, ATab);
}

void TChromeTabs::DoOnButtonCloseTabClick(TChromeTab* ATab, bool& AllowClose)
{
    if (OnButtonCloseTabClick)
        OnButtonCloseTabClick(this, ATab, AllowClose);
}

void TChromeTabs::CloseRequested(int AIndex)
{
    // The handler may delete the tab or move it: the QPointer turns null on deletion and the index
    // is looked up again afterwards.
    QPointer<TChromeTab> tab = Tabs(AIndex);
    if (!tab)
        return;
    bool allow = true;
    DoOnButtonCloseTabClick(tab, allow);
    if (allow && tab)
        DeleteTab(tab->Index());
}

void TChromeTabs::ShowOwnMenu(int AIndex, const QPoint& AGlobal)
{
    QPointer<TChromeTab> tab = Tabs(AIndex);
    if (!tab)
        return;
    QMenu menu(this);
    QAction* close = menu.addAction(tr("Close"));
    // exec runs its own event loop, during which the tab can be deleted, so the QPointer is
    // checked again.
    if (menu.exec(AGlobal) == close && tab)
        CloseRequested(tab->Index());
}

void TChromeTabs::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    PlaceParts();
}

void TChromeTabs::PlaceParts()
{
    const int top = std::max(FOptions.TabTopOffset, 0);
    const int height = FRowHeight;
    const int room = FOptions.AddButtonVisible ? height : 0;
    // The bar takes its preferred width but leaves room for a square add button; e.g. strip 300
    // wide, row 30 high: the bar gets at most 270 and the button sits right after it.
    const int width = std::min(FBar->sizeHint().width(), std::max(this->width() - room, 0));
    FBar->setGeometry(0, top, width, height);
    FAddButton->setVisible(FOptions.AddButtonVisible);
    FAddButton->setGeometry(width, top, height, height);
}

bool TChromeTabs::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if ((AWatched == FBar || AWatched == this) && AEvent->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // A press the row of tabs did not take reaches the strip as well: it is told once.
        if (AWatched == this && mouse->timestamp() == FToldPressTime && mouse->button() == FToldPressButton)
            return QWidget::eventFilter(AWatched, AEvent);
        FToldPressTime = mouse->timestamp();
        FToldPressButton = mouse->button();
        TMouseButton button;
        // Positions on the bar are mapped into the strip's coordinates, so OnMouseDown gets strip
        // points either way.
        const QPoint at = AWatched == FBar ? FBar->mapTo(this, mouse->position().toPoint()) : mouse->position().toPoint();
        CallEventHandler([&] {
            if (OnMouseDown && MouseButtonOf(mouse->button(), button))
                OnMouseDown(this, button, MouseShiftOf(*mouse), at.x(), at.y());
            if (mouse->button() == Qt::RightButton && FOptions.PopupMenuEnabled && AWatched == FBar)
                ShowOwnMenu(FBar->tabAt(mouse->position().toPoint()), mouse->globalPosition().toPoint());
        });
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

}  // namespace vt::vcl
