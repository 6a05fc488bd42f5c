#pragma once
// The smart tab strip: one tab for each open child form of an MDI main form (or a plain caption),
// drawn by the strip itself. Clicking a tab activates its form; the close glyph or a middle click
// asks the form to close (the tab goes when the form is freed); tabs can be dragged into another
// order and pinned to the left as narrow tabs; a balloon shows a tab's whole caption; when the
// tabs do not fit, the strip scrolls between two arrows. At its right end a search box finds and
// runs commands of a main menu (see vtsmarttabs_search.cpp).
//
// The tabs are the string list Tabs: each entry's text is the caption (a pinned tab's begins with
// PinnedStr) and its object the bound form, or nullptr. Pinned tabs always come first. The strip
// is always 28 pixels high.
//
// Colours are TColor numbers; levels are alpha values 0 to 255.

#include "vtlib/controls/smarttabslayout.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/mouse.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace vt {

namespace vcl {
class TForm;
class TMenuItem;
class TPopupMenu;
class TTimer;
}  // namespace vcl

class TF_SmartTabsF;
class TMyComboEdit;
class TVtPopup;

// How a tab is drawn.
enum TabState : int { stNormal, stHot, stSelected };

class TVtSmartTabs : public QWidget, public vcl::IComponentLifeCycle {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomControl TWinControl TControl")
    Q_PROPERTY(int ActiveTab READ ActiveTab WRITE SetActiveTab)
    Q_PROPERTY(bool AllowTabDrag READ AllowTabDrag WRITE SetAllowTabDrag)
    Q_PROPERTY(bool AutoHideClose READ AutoHideClose WRITE SetAutoHideClose)
    Q_PROPERTY(bool AutoHideImages READ AutoHideImages WRITE SetAutoHideImages)
    Q_PROPERTY(int ColorBackground READ ColorBackground WRITE SetColorBackground)
    Q_PROPERTY(int ColorBrdActive READ ColorBrdActive WRITE SetColorBrdActive)
    Q_PROPERTY(int ColorBrdHot READ ColorBrdHot WRITE SetColorBrdHot)
    Q_PROPERTY(int ColorBrdInActive READ ColorBrdInActive WRITE SetColorBrdInActive)
    Q_PROPERTY(int ColorTxtActive READ ColorTxtActive WRITE SetColorTxtActive)
    Q_PROPERTY(int ColorTxtHot READ ColorTxtHot WRITE SetColorTxtHot)
    Q_PROPERTY(int ColorTxtInActive READ ColorTxtInActive WRITE SetColorTxtInActive)
    Q_PROPERTY(int CloseBtnColor READ CloseBtnColor WRITE SetCloseBtnColor)
    Q_PROPERTY(int LevelTabActive READ LevelTabActive WRITE SetLevelTabActive)
    Q_PROPERTY(int LevelTabHot READ LevelTabHot WRITE SetLevelTabHot)
    Q_PROPERTY(int LevelTabInActive READ LevelTabInActive WRITE SetLevelTabInActive)
    Q_PROPERTY(bool GdiPlusText READ GdiPlusText WRITE SetGdiPlusText)
    Q_PROPERTY(vt::vcl::TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(bool Outline READ Outline WRITE SetOutline)
    Q_PROPERTY(QString PinnedStr READ PinnedStr WRITE SetPinnedStr)
    Q_PROPERTY(bool SeeThruTabs READ SeeThruTabs WRITE SetSeeThruTabs)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE SetShowButton)
    Q_PROPERTY(bool ShowClose READ ShowClose WRITE SetShowClose)
    Q_PROPERTY(bool ShowImages READ ShowImages WRITE SetShowImages)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(int TabOffset READ TabOffset WRITE SetTabOffset)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(vt::vcl::TMainMenu* Vt_MainMenu READ Vt_MainMenu WRITE SetVt_MainMenu)
    Q_PROPERTY(bool Vt_AramaVisible READ Vt_AramaVisible WRITE SetVt_AramaVisible)

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TOnTabCloseEvent = std::function<void(QObject* Sender, int Index, bool& Close)>;
    using TOnGetImageIndexEvent = std::function<void(QObject* Sender, int Tab, int& Index)>;
    using TOnCustomDrawEvent = std::function<void(QObject* Sender, QPainter& ACanvas, const QRect& ARect,
                                                  const QString& AText, TabState AState, int AIndex)>;

    // A strip owned by AOwner (nullptr: none) on AParent (the owner when that is a control).
    explicit TVtSmartTabs(QObject* AOwner = nullptr, QWidget* AParent = nullptr);
    ~TVtSmartTabs() override;

    // Takes over the keys of the strip's form and sets up the menu search.
    void Loaded() override;

    // --- tabs ------------------------------------------------------------------------------
    // Binds AForm to a new tab unless a tab holds it already.
    void AddForm(vcl::TForm* AForm);
    // AddObject without an object.
    int AddTab(const QString& ATab);
    // A new active tab (its form is not activated); a pinned caption puts it at the end of the
    // pinned block, any other at the end. Fires OnTabChange; returns its index.
    int AddObject(const QString& ATab, QObject* AObject);
    // A new active tab at AIndex (0 to count - 1; nothing for others), moved to the end of the
    // pinned block when pinned, after it when not. Fires OnTabChange.
    void InsertTab(int AIndex, const QString& ATab);
    void InsertObj(int AIndex, const QString& ATab, QObject* AObject);
    // The first tab of AObject, or -1.
    int FindTabIndex(const QObject* AObject) const;
    // Sets the caption of AObject's tab as given (no pin marker is added); false without a tab.
    bool ReplaceTitle(const QString& ATitle, const QObject* AObject);
    // Makes AObject's tab active; false without a tab.
    bool ActiveTabObj(const QObject* AObject);
    // Deletes the tab at AIndex (nothing for an invalid index) and fires OnTabChange.
    void DeleteTab(int AIndex);
    // Deletes AObject's tab; false without a tab.
    bool DeleteTab(const QObject* AObject);
    // The tab under a client point, or -1.
    int GetTabAtXY(int X, int Y);
    // Moves an unpinned tab to the end of the pinned block and marks it.
    void PinTab(int AIndex);
    // Moves a pinned tab to the start of the unpinned tabs and unmarks it.
    void UnPinTab(int AIndex);
    // The caption without the pin marker; empty for an invalid index.
    QString GetTabName(int AIndex) const;
    // Stores AName, marked when the tab is pinned; nothing for an invalid index.
    void SetTabName(int AIndex, const QString& AName);
    // Whether the tab's caption begins with the pin marker; false for an invalid index.
    bool TabPinned(int AIndex) const;
    // The widest a normal tab gets.
    static int MaxWidth() { return cMaxTabWidth; }

    int ActiveTab() const { return FLayout.FActiveTab; }
    // A valid index becomes the active tab (scrolled into view) and fires OnTabChange; any other
    // makes tab 0 active without an event.
    void SetActiveTab(int AValue);
    // The tab list; changing it through this pointer repaints the strip.
    TStringList* Tabs();
    // Copies ATabs, keeps the active tab in range, fires OnTabChange.
    void SetTabs(const TStringList& ATabs);
    // The form bound to a tab, or nullptr.
    vcl::TForm* TabForm(int AIndex) const;
    bool InScrollMode() const { return FLayout.ScrollMode; }

    // --- menu search -----------------------------------------------------------------------
    // Starts (true) or ends (false) a search of the menu.
    void AramaDurumAyarla(bool AEnable);
    // Reloads the menus' shortcut texts and puts the box's placeholder back.
    void RefreshData();

    // --- properties ------------------------------------------------------------------------
    bool AllowTabDrag() const { return FCanDrag; }
    void SetAllowTabDrag(bool AValue) { FCanDrag = AValue; }
    bool AutoHideClose() const { return FCloseHide; }
    void SetAutoHideClose(bool AValue) { Store(FCloseHide, AValue); }
    bool AutoHideImages() const { return FImageHide; }
    void SetAutoHideImages(bool AValue) { Store(FImageHide, AValue); }
    int ColorBackground() const { return FColorBackground; }
    void SetColorBackground(int AValue) { Store(FColorBackground, AValue); }
    int ColorBrdActive() const { return FColorBrdActive; }
    void SetColorBrdActive(int AValue) { Store(FColorBrdActive, AValue); }
    int ColorBrdHot() const { return FColorBrdHot; }
    void SetColorBrdHot(int AValue) { Store(FColorBrdHot, AValue); }
    int ColorBrdInActive() const { return FColorBrdInActive; }
    void SetColorBrdInActive(int AValue) { Store(FColorBrdInActive, AValue); }
    int ColorTxtActive() const { return FColorTxtActive; }
    void SetColorTxtActive(int AValue) { Store(FColorTxtActive, AValue); }
    int ColorTxtHot() const { return FColorTxtHot; }
    void SetColorTxtHot(int AValue) { Store(FColorTxtHot, AValue); }
    int ColorTxtInActive() const { return FColorTxtInActive; }
    void SetColorTxtInActive(int AValue) { Store(FColorTxtInActive, AValue); }
    int CloseBtnColor() const { return FCloseBtnColor; }
    void SetCloseBtnColor(int AValue) { Store(FCloseBtnColor, AValue); }
    int LevelTabActive() const { return FLevelTabActive; }
    void SetLevelTabActive(int AValue) { Store(FLevelTabActive, AValue & 0xFF); }
    int LevelTabHot() const { return FLevelTabHot; }
    void SetLevelTabHot(int AValue) { Store(FLevelTabHot, AValue & 0xFF); }
    int LevelTabInActive() const { return FLevelTabInActive; }
    void SetLevelTabInActive(int AValue) { Store(FLevelTabInActive, AValue & 0xFF); }
    bool GdiPlusText() const { return FGdiPTExt; }
    void SetGdiPlusText(bool AValue) { Store(FGdiPTExt, AValue); }
    vcl::TImageList* Images() const;
    void SetImages(vcl::TImageList* AValue);
    bool Outline() const { return FOutline; }
    void SetOutline(bool AValue) { Store(FOutline, AValue); }
    QString PinnedStr() const { return FPinnedStr; }
    void SetPinnedStr(const QString& AValue) { Store(FPinnedStr, AValue); }
    bool SeeThruTabs() const { return FSeeThruTabs; }
    void SetSeeThruTabs(bool AValue) { Store(FSeeThruTabs, AValue); }
    bool ShowButton() const { return FShowButton; }
    void SetShowButton(bool AValue) { Store(FShowButton, AValue); }
    bool ShowClose() const { return FShowClose; }
    void SetShowClose(bool AValue) { Store(FShowClose, AValue); }
    bool ShowImages() const { return FShowImages; }
    void SetShowImages(bool AValue) { Store(FShowImages, AValue); }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool AValue) { FShowHint = AValue; }
    int TabOffset() const { return FTabOffset; }
    void SetTabOffset(int AValue) { Store(FTabOffset, AValue); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue) { Store(FTransparent, AValue); }
    // The component's credit text; writes are ignored.
    QString About() const;
    void SetAbout(const QString&) {}
    vcl::TMainMenu* Vt_MainMenu() const;
    // The menu the search box searches; the box shows only while one is set.
    void SetVt_MainMenu(vcl::TMainMenu* AValue);
    bool Vt_AramaVisible() const { return FAramaVisible; }
    void SetVt_AramaVisible(bool AValue);
    // The search box.
    TMyComboEdit* Vt_AramaBtnEdit() const { return FAramaBtnEdit; }

    // The tab under the mouse at the last right click, -1 when none.
    int PopUpTab = -1;

    // --- events ----------------------------------------------------------------------------
    TNotifyEvent OnTabChange;
    TNotifyEvent OnAddClick;
    TOnTabCloseEvent OnCloseTab;
    TOnGetImageIndexEvent OnGetImageIndex;
    TOnCustomDrawEvent OnCustomDraw;
    // The control's own events.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    vcl::TMouseEvent OnMouseDown;
    vcl::TMouseEvent OnMouseUp;
    vcl::TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    friend class TSmartTabsPainter;
    friend struct TSmartTabsTestAccess;

    template <class T>
    void Store(T& AField, const T& AValue)
    {
        AField = AValue;
        update();
    }

    // --- layout ---
    int TabAreaWidth() const;
    // The layout record with the strip's current settings, laid out.
    TSmartTabsLayout& CalcLayout();
    int CountPinned() const;
    // A tab's object went: its tab goes.
    void ObjectGone(QObject* AObject);
    void ScrollToTab(int AScrollIndex);
    void ScrollBy(bool ALeft);
    // Moves the dragged tab onto tab AIndex when both are pinned or both are not.
    void DragOnto(int AIndex);
    void ScrollTimerTimer();
    void SetScrollTimer(bool AOn);
    void UpdateArrowScroll(const QPoint& APoint);

    // --- input ---
    void ActivateTabForm();
    void CloseTabForm(int AIndex);
    void TabChanged();
    void ShowTabMenu(const QPoint& AGlobal);
    void TabMenuClick(int ATag);
    void HintTimerTimer();
    void HideBalloon();
    bool MouseOverHot(const QPoint& APoint);
    void PressNormal(const QMouseEvent& AEvent);
    void PressScroll(const QMouseEvent& AEvent);
    void StartDragOnSmallMove(const QPoint& APoint, bool AInScrollWindow, int AHovered);
    qint64 Now() const;

    // --- menu search ---
    void CreateSearchBox();
    void SetupSearch();
    void ReleaseSearch();
    void FormShortCut(QObject* ASender, int AKey, bool& AHandled);
    void FormKeyDown(int& AKey, Qt::KeyboardModifiers AShift);
    void SetSearchPlaceholder();
    void UpdateSearchBox();
    void SearchChange();
    void ShowSearchResults();
    void PlaceSearchResults();
    void HideSearchResults();
    void SearchKeyPress(QChar& AKey);
    void SearchBarTimer();
    void RunSelectedResult();
    void PlaceSearchBox();
    bool ResultsShowing() const;
    bool FocusInSearch() const;

    TSmartTabsLayout FLayout;
    std::unique_ptr<TStringList> FTabs;
    bool FButtonDown = false;
    bool FCanDrag = true;
    bool FCloseDown = false;
    bool FCloseHide = false;
    int FColorBackground = 0xFFFFFF;
    int FColorBrdActive = 0;
    int FColorBrdHot = 38144;
    int FColorBrdInActive = 7895160;
    int FColorTabActive = 0xFFFFFF;
    int FColorTabHot = 0xFFFFFF;
    int FColorTabInActive = 0xFFFFFF;
    int FColorTxtActive = 0;
    int FColorTxtHot = 2823424;
    int FColorTxtInActive = 4802889;
    int FColorOutActive = 8421504;
    int FColorOutHot = 8421504;
    int FColorOutInActive = 8421504;
    QPointer<vcl::TPopupMenu> FDefPopup;
    bool FDragging = false;
    int FDragOff = 0;
    QPoint FDragPoint{-1, -1};
    int FDragX = 0;
    int FDragTab = -1;
    bool FGdiPTExt = false;
    bool FHotButton = false;
    bool FHotClose = false;
    int FHotIdx = -1;
    bool FImageHide = false;
    QPointer<vcl::TImageList> FImages;
    int FLevelTabActive = 255;
    int FLevelTabHot = 192;
    int FLevelTabInActive = 224;
    bool FOutline = false;
    QString FPinnedStr = QStringLiteral("!");
    bool FShowButton = false;
    int FTabOffset = 0;
    int FTabX = -1;
    bool FShowImages = false;
    bool FShowClose = true;
    bool FShowHint = true;
    bool FTransparent = true;
    bool FSeeThruTabs = false;
    int FCloseBtnColor = 6974058;
    vcl::TTimer* ScrollTimer = nullptr;
    vcl::TTimer* FHintTimer = nullptr;
    int LastHintIndex = -1;
    int OldHintIndex = -1;
    int ShowHintIndex = -1;
    QPoint OldPoint;
    qint64 OldHintTime = 0;
    QString FBalloonText;
    qint64 FBalloonShownAt = -1;
    bool TabTemizlendi = false;
    bool InCreate = true;
    QPoint CMP;
    bool ScrollLeft = false;
    std::function<qint64()> FClock;

    // The menu search.
    bool AramaDurum = true;
    TVtPopup* VtPopupArama = nullptr;
    QPointer<vcl::TMainMenu> FMainMenu;
    QPointer<vcl::TForm> FSearchForm;
    std::function<void(vcl::TForm&, quint16, bool&)> FFormOldShortCut;
    std::function<void(vcl::TForm&, int&, Qt::KeyboardModifiers)> FFormOldOnKeyDown;
    bool FOldKeyPreview = false;
    std::unique_ptr<TStringList> MainMenu_MacroList;
    TMyComboEdit* FAramaBtnEdit = nullptr;
    bool FAramaVisible = true;
    vcl::TTimer* FTimerAramaBar = nullptr;
    std::shared_ptr<TF_SmartTabsF> FResults;
};

}  // namespace vt
