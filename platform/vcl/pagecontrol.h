#pragma once
// Delphi's TPageControl: pages (TTabSheet) of which one, the active page, shows below a row of
// tabs. Only sheets with TabVisible have a tab; with no tab at all the row goes and the active
// page fills the control (the way wizards hide their tabs).
//
// As in the class library, choosing a tab (by the mouse, the keys of the tab row or
// SelectNextPage) asks OnChanging first, which can refuse, and fires OnChange after the new page
// is active; setting ActivePage in code asks and tells nothing. Ctrl+Tab and Ctrl+Shift+Tab
// select the next and the previous page with a tab while the focus is inside the control.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QStyleOptionTabWidgetFrame;
class QTabBar;

namespace vt::vcl {

class TTabSheet;

class TPageControl : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomTabControl TWinControl TControl")
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
    Q_PROPERTY(int PageCount READ PageCount)
    Q_PROPERTY(int TabIndex READ TabIndex)

public:
    explicit TPageControl(QWidget* AParent = nullptr);
    ~TPageControl() override;

    int PageCount() const;
    // The page at AIndex; nullptr outside the list.
    TTabSheet* Pages(int AIndex) const;
    TTabSheet* ActivePage() const;
    // Shows APage (one of this control's pages, or nullptr for none) without OnChanging or
    // OnChange; the focus follows into it when it was on the page that goes.
    void SetActivePage(TTabSheet* APage);
    int ActivePageIndex() const;
    void SetActivePageIndex(int AValue);
    // The active page's place among the visible tabs, -1 when it has no tab.
    int TabIndex() const;
    // The page after (or before) ACurPage, going round, skipping pages without a tab when
    // ACheckTabVisible; from the end (or the start) when ACurPage is not a page; nullptr when
    // there is none.
    TTabSheet* FindNextPage(TTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible) const;
    // Activates the next (or the previous) page as a tab choice does: asks OnChanging, then
    // fires OnChange.
    void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);
    // The class library's dialog key: Ctrl+Tab (with Shift: backwards) selects the next page when
    // the control or a control in it has the focus; true when the key was taken.
    bool DialogKey(int AKey, Qt::KeyboardModifiers AShift);
    // The row of tabs.
    QTabBar* TabBar() const { return FTabBar; }

    std::function<void(TPageControl& Sender)> OnChange;
    std::function<void(TPageControl& Sender, bool& AllowChange)> OnChanging;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    friend class TTabSheet;

    void InsertPage(TTabSheet* APage);
    void RemovePage(TTabSheet* APage);
    void MovePage(TTabSheet* APage, int AIndex);
    void TabShowingChanged(TTabSheet* APage);
    void UpdateTabs();
    void LayoutPages();
    void InitFrame(QStyleOptionTabWidgetFrame& AOption) const;
    void TabChosen(int ATab);
    bool CanChange();
    void Change();
    void Compact() const;

    QTabBar* FTabBar;
    mutable QList<QPointer<TTabSheet>> FPages;
    QPointer<TTabSheet> FActivePage;
    bool FSyncing = false;
};

}  // namespace vt::vcl
