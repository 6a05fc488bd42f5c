/*
 * Keeps each item as a QObject pointer in its tab's data, so Qt's tab order is the item order and
 * an item's index is found by scanning the tabs. Items are children of the bar. Deleting an item
 * calls RemoveItem, which removes its tab with signals blocked and then reports the selection once
 * through Selected. Selected remembers the item it last reported, so OnTabSelected fires only for
 * a new non-null selection, whatever changed it. The destructor sets FDestroying first, so the
 * items it deletes leave the tabs alone.
 */
#include "platform/vcl/jvtabbar.h"

#include "platform/vcl/handleexception.h"
#include "platform/vcl/imagelist.h"

#include <QIcon>
#include <QSignalBlocker>

namespace vt::vcl {

namespace {

TJvTabBarItem* ItemOf(const QTabBar* ABar, int AIndex)
{
    // A tab whose data holds no TJvTabBarItem gives nullptr, because qobject_cast of a null or
    // foreign object is null.
    return qobject_cast<TJvTabBarItem*>(ABar->tabData(AIndex).value<QObject*>());
}

}  // namespace

TJvTabBarItem::TJvTabBarItem(TJvTabBar* AOwner) : QObject(AOwner), FOwner(AOwner) {}

TJvTabBarItem::~TJvTabBarItem()
{
    // This also runs from the bar's destructor, which deletes its items. There FDestroying makes
    // RemoveItem return at once.
    FOwner->RemoveItem(this);
}

void TJvTabBarItem::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    // The index is -1 while no tab carries this item; the caption is still kept.
    const int index = Index();
    if (index >= 0)
        FOwner->setTabText(index, AValue);
}

void TJvTabBarItem::SetImageIndex(int AValue)
{
    FImageIndex = AValue;
    // UpdateIcon ignores an index with no item, so -1 does no harm here.
    FOwner->UpdateIcon(Index());
}

bool TJvTabBarItem::Selected() const
{
    return FOwner->SelectedTab() == this;
}

void TJvTabBarItem::SetSelected(bool AValue)
{
    if (AValue)
        FOwner->SetSelectedTab(this);
}

int TJvTabBarItem::Index() const
{
    return FOwner->IndexOf(this);
}

TJvTabBar::TJvTabBar(QObject* AOwner, QWidget* AParent) : QTabBar(AParent)
{
    if (AOwner)
        SetOwner(this, AOwner);
    setTabsClosable(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideRight);
    // Every change of Qt's current tab goes through Selected, which drops repeats.
    connect(this, &QTabBar::currentChanged, this, [this] { CallEventHandler([this] { Selected(); }); });
    connect(this, &QTabBar::tabCloseRequested, this, [this](int index) {
        // This is a QPointer, so a handler that deletes the item itself leaves it null, and the
        // delete below then does nothing.
        QPointer<TJvTabBarItem> item = Tabs(index);
        if (!item)
            return;
        // A handler that raised keeps the tab.
        CallEventHandler([&] {
            bool allow = true;
            if (OnTabClosing)
                OnTabClosing(this, item, allow);
            if (allow)
                delete item.data();
        });
    });
}

TJvTabBar::~TJvTabBar()
{
    // While the bar comes down, the blocked signals keep currentChanged from reaching Selected and
    // OnTabSelected.
    FDestroying = true;
    blockSignals(true);
    qDeleteAll(findChildren<TJvTabBarItem*>(QString(), Qt::FindDirectChildrenOnly));
}

TJvTabBarItem* TJvTabBar::Tabs(int AIndex) const
{
    // Example: with 3 tabs, Tabs(3) and Tabs(-1) give nullptr. An empty bar's currentIndex is -1,
    // so SelectedTab is then nullptr too.
    return AIndex >= 0 && AIndex < count() ? ItemOf(this, AIndex) : nullptr;
}

int TJvTabBar::IndexOf(const TJvTabBarItem* AItem) const
{
    for (int i = 0; i < count(); ++i)
        if (ItemOf(this, i) == AItem)
            return i;
    return -1;
}

TJvTabBarItem* TJvTabBar::AddTab(const QString& ACaption)
{
    auto* item = new TJvTabBarItem(this);
    // The caption is set directly, not through SetCaption, because no tab exists yet.
    item->FCaption = ACaption;
    {
        // The item is told of only once the tab carries it.
        const QSignalBlocker quiet(this);
        // On an empty bar addTab makes the new tab current and emits currentChanged. The blocker
        // holds that back until setTabData has stored the item, so Selected below can find it.
        const int index = addTab(ACaption);
        setTabData(index, QVariant::fromValue<QObject*>(item));
    }
    // This reports the new tab only when it became current; otherwise the selection is unchanged
    // and Selected returns early.
    Selected();
    return item;
}

void TJvTabBar::RemoveItem(TJvTabBarItem* AItem)
{
    if (FDestroying)
        return;
    const int index = IndexOf(AItem);
    if (index < 0)
        return;
    {
        const QSignalBlocker quiet(this);
        // removeTab may move the current tab. With the signal blocked, Selected below reports the
        // new selection once.
        removeTab(index);
    }
    Selected();
}

void TJvTabBar::ClearTabs()
{
    // Tabs are deleted from the last one; each delete removes its tab through RemoveItem, so the
    // count falls by one each pass.
    while (count() > 0)
        delete Tabs(count() - 1);
}

TJvTabBarItem* TJvTabBar::SelectedTab() const
{
    return Tabs(currentIndex());
}

void TJvTabBar::SetSelectedTab(TJvTabBarItem* AItem)
{
    const int index = IndexOf(AItem);
    if (index >= 0)
        setCurrentIndex(index);
}

TJvTabBarItem* TJvTabBar::TabAt(const QPoint& APoint) const
{
    return Tabs(tabAt(APoint));
}

void TJvTabBar::SetImages(TImageList* AValue)
{
    if (AValue == FImages)
        return;
    // This drops the link to the previous list, so its changes no longer redraw these tabs.
    disconnect(FImagesChanged);
    FImages = AValue;
    if (AValue)
        FImagesChanged = connect(AValue, &TImageList::changed, this, &TJvTabBar::UpdateIcons);
    UpdateIcons();
}

void TJvTabBar::UpdateIcon(int AIndex)
{
    const TJvTabBarItem* item = Tabs(AIndex);
    if (!item)
        return;
    const QPixmap image = FImages ? FImages->GetBitmap(item->ImageIndex()) : QPixmap();
    // A null pixmap, from no list or from the lookup, clears the tab's icon.
    setTabIcon(AIndex, image.isNull() ? QIcon() : QIcon(image));
}

void TJvTabBar::UpdateIcons()
{
    for (int i = 0; i < count(); ++i)
        UpdateIcon(i);
}

void TJvTabBar::Selected()
{
    TJvTabBarItem* item = SelectedTab();
    // FToldSelected is a QPointer, so a deleted item compares as null here.
    if (item == FToldSelected)
        return;
    FToldSelected = item;
    // When the bar empties, item is null: FToldSelected is reset but no event fires.
    if (item && OnTabSelected)
        OnTabSelected(this, item);
}

TImageList* TJvTabBar::Images() const
{
    return FImages;
}

}  // namespace vt::vcl
