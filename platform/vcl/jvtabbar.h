#pragma once
// A stand-in for the JVCL tab bar, over Qt's QTabBar: tabs (items) with a caption, an image of
// the bar's image list and a selected state, a close button on each tab, and the bar's events:
// a tab was selected; a tab's close button was pressed (clearing AllowClose keeps the tab).
// Freeing an item removes its tab. The drawing is Qt's.

#include "platform/vcl/component.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabBar>

#include <functional>

namespace vt::vcl {

class TImageList;
class TJvTabBar;

// One tab of a TJvTabBar.
class TJvTabBarItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(int Index READ Index)

public:
    // Removes the tab from its bar.
    ~TJvTabBarItem() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    // The image of the bar's Images drawn on the tab; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    // Whether this is the bar's selected tab; setting true selects it (false does nothing).
    bool Selected() const;
    void SetSelected(bool AValue);
    // The tab's place in the bar.
    int Index() const;
    TJvTabBar* TabBar() const { return FOwner; }

private:
    friend class TJvTabBar;
    explicit TJvTabBarItem(TJvTabBar* AOwner);

    TJvTabBar* FOwner;
    QString FCaption;
    int FImageIndex = -1;
};

class TJvTabBar : public QTabBar, public IComponentLifeCycle {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TJvCustomTabBar TCustomControl TWinControl TControl")
    Q_PROPERTY(vt::vcl::TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(bool CloseButton READ CloseButton WRITE SetCloseButton)

public:
    // A bar owned by AOwner (nullptr: none) on AParent.
    explicit TJvTabBar(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TJvTabBar() override;

    int Count() const { return count(); }
    // The item at AIndex; nullptr outside the list.
    TJvTabBarItem* Tabs(int AIndex) const;
    // Appends a tab; the first tab of an empty bar becomes the selected one.
    TJvTabBarItem* AddTab(const QString& ACaption);
    // Frees every item.
    void ClearTabs();
    // The selected item; nullptr while there is none.
    TJvTabBarItem* SelectedTab() const;
    // Selects AItem (one of this bar's items; nothing for others).
    void SetSelectedTab(TJvTabBarItem* AItem);
    // The item under a point of the bar; nullptr when none.
    TJvTabBarItem* TabAt(const QPoint& APoint) const;

    TImageList* Images() const;
    // The list the tabs' images come from; the tabs follow its changes, and its end clears it.
    void SetImages(TImageList* AValue);
    bool CloseButton() const { return tabsClosable(); }
    void SetCloseButton(bool AValue) { setTabsClosable(AValue); }

    // The bar's events: after a tab became the selected one; when a tab's close button was pressed.
    std::function<void(QObject* Sender, TJvTabBarItem* Item)> OnTabSelected;
    std::function<void(QObject* Sender, TJvTabBarItem* Item, bool& AllowClose)> OnTabClosing;

private:
    friend class TJvTabBarItem;
    int IndexOf(const TJvTabBarItem* AItem) const;
    void RemoveItem(TJvTabBarItem* AItem);
    void UpdateIcon(int AIndex);
    void UpdateIcons();
    void Selected();

    QPointer<TImageList> FImages;
    QMetaObject::Connection FImagesChanged;
    QPointer<TJvTabBarItem> FToldSelected;
    bool FDestroying = false;
};

}  // namespace vt::vcl
