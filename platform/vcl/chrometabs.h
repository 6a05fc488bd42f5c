#pragma once
// A stand-in for the ChromeTabs pack's tab strip, over a QTabBar: tabs with a caption, a data
// object and an active state, a close button on each tab, dragging within the strip, an add
// button after the last tab and a small menu of its own on a right click. Descendants take over
// the two notifications the pack offers (the active tab changed; a tab's close button was
// pressed, with the permission to remove the tab) and its loading. The drawing is Qt's; the strip
// does not animate, and its scroll buttons show only while the tabs do not fit.

#include "platform/vcl/component.h"
#include "platform/vcl/mouse.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QTabBar;
class QToolButton;

namespace vt::vcl {

class TChromeTabs;

// One tab of a TChromeTabs.
class TChromeTab : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(int Index READ Index)

public:
    // A tab freed on its own leaves its strip.
    ~TChromeTab() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    // The object the tab stands for; nullptr once that object is gone.
    QObject* Data() const { return FData; }
    void SetData(QObject* AValue) { FData = AValue; }
    // Whether this is the strip's active tab; setting true makes it so (false does nothing).
    bool Active() const;
    void SetActive(bool AValue);
    // The tab's place in the strip (it changes when tabs are dragged, added or deleted).
    int Index() const;
    TChromeTabs* ChromeTabs() const { return FOwner; }

private:
    friend class TChromeTabs;
    explicit TChromeTab(TChromeTabs* AOwner);

    TChromeTabs* FOwner;
    QString FCaption;
    QPointer<QObject> FData;
};

// How tabs may be dragged.
enum TChromeTabDragType { dtNone, dtWithinContainer };

// The pack's options the framework sets.
struct TChromeTabsOptions {
    // Tabs are never narrower than this.
    int TabMinWidth = 25;
    // Room above the tabs.
    int TabTopOffset = 4;
    bool AddButtonVisible = true;
    TChromeTabDragType DragType = dtWithinContainer;
    // A right click on a tab offers the strip's own menu (closing that tab).
    bool PopupMenuEnabled = true;
};

class TChromeTabs : public QWidget, public IComponentLifeCycle {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomChromeTabs TCustomControl TWinControl TControl")
    Q_PROPERTY(int ActiveTabIndex READ ActiveTabIndex WRITE SetActiveTabIndex)
    Q_PROPERTY(int TabCount READ TabCount)

public:
    // A strip owned by AOwner (nullptr: none) on AParent.
    explicit TChromeTabs(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TChromeTabs() override;

    int TabCount() const;
    // The tab at AIndex; nullptr outside the list.
    TChromeTab* Tabs(int AIndex) const;
    // Appends a tab; the first tab of an empty strip becomes the active one.
    TChromeTab* AddTab(const QString& ACaption, QObject* AData = nullptr);
    // Removes and frees the tab at AIndex (nothing outside the list); the active tab moves to a
    // neighbour when it was this one.
    void DeleteTab(int AIndex);
    void ClearTabs();
    // The active tab; nullptr while there is none.
    TChromeTab* ActiveTab() const;
    int ActiveTabIndex() const;
    // Makes the tab at AIndex active (nothing outside the list).
    void SetActiveTabIndex(int AValue);
    // The tab under a point of the strip; -1 when there is none.
    int TabIndexAt(const QPoint& APoint) const;

    const TChromeTabsOptions& Options() const { return FOptions; }
    void SetOptions(const TChromeTabsOptions& AValue);

    // The row of tabs.
    QTabBar* TabBar() const { return FBar; }

    void Loaded() override {}

    // The pack's events: after the active tab changed; when a close button was pressed (clearing
    // AllowClose keeps the tab); when the add button was pressed.
    std::function<void(QObject* Sender, TChromeTab* ATab)> OnActiveTabChanged;
    std::function<void(QObject* Sender, TChromeTab* ATab, bool& AllowClose)> OnButtonCloseTabClick;
    std::function<void(QObject* Sender)> OnButtonAddClick;
    // A mouse button pressed over the strip (its tabs included), in the strip's coordinates.
    TMouseEvent OnMouseDown;

protected:
    // The active tab changed (nullptr: no tab is left); fires OnActiveTabChanged.
    virtual void DoOnActiveTabChanged(TChromeTab* ATab);
    // ATab's close button was pressed; fires OnButtonCloseTabClick. The tab goes when AllowClose
    // is still true afterwards.
    virtual void DoOnButtonCloseTabClick(TChromeTab* ATab, bool& AllowClose);

    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    friend class TChromeTab;
    int IndexOf(const TChromeTab* ATab) const;
    void CloseRequested(int AIndex);
    void ShowOwnMenu(int AIndex, const QPoint& AGlobal);
    void PlaceParts();

    QTabBar* FBar;
    QToolButton* FAddButton;
    TChromeTabsOptions FOptions;
    int FRowHeight = 0;
    // The active tab the strip last told of, so that a change is told once.
    QPointer<TChromeTab> FToldActive;
    // The strip last told that no tab is active (or has told nothing yet).
    bool FToldNone = true;
    quint64 FToldPressTime = 0;
    Qt::MouseButton FToldPressButton = Qt::NoButton;
};

}  // namespace vt::vcl
