#pragma once
// Where the smart tab strip's tabs lie: the layout record, the tab outlines and the hit tests,
// as plain functions over the record, so that they are the same for painting, for the mouse and
// for tests.
//
// A tab is a ten-point outline with slanted sides; neighbouring tabs overlap by FTabOverLap
// pixels. Pinned tabs (at the start) are 49 wide, the others FTabWidth, which includes the
// overlap. When the tabs do not fit, the strip scrolls: the pinned tabs keep their place, the
// other tabs lie in a scrolling window between two arrows, ScrollOff pixels scrolled, and their
// outlines are given in that window's own coordinates. Divisions truncate towards zero, as the
// strip always did.

#include <QPoint>
#include <QPolygon>
#include <QRect>

namespace vt {

// Sizes every smart tab strip shares.
inline constexpr int cPinnedTabWidth = 49;
inline constexpr int cMinTabWidth = 100;
inline constexpr int cMaxTabWidth = 150;
// How far the scroll timer and the wheel move the scrolling window.
inline constexpr int cScrollStep = 25;

struct TSmartTabsLayout {
    // Given by the strip.
    int TabAreaWidth = 0;    // the strip's width less the search box
    int Height = 28;         // the client height
    int Count = 0;           // tabs
    int FActiveTab = 0;
    bool ShowButton = false;
    bool ShowClose = true;
    bool AutoHideClose = false;
    int FMinCloseWidth = 100;
    int FTabOffset = 0;
    int FTabOffsetTop = 2;
    int FTabOverLap = 20;

    // Worked out by CalcLayout.
    int FPinnedTabs = 0;
    int FTabWidth = cMaxTabWidth + 20;
    int FTabsHeight = 0;     // the client height less the top offset and 1
    int ClsBtnX = 0;         // normal mode: the right end of the last tab, where the add button starts
    bool ScrollMode = false;
    int ScrollOff = 0;
    struct {
        int First = 0;
        int Last = 0;
    } ScrollView;            // the visible part of the scrolling tabs, first and last pixel
    int ScrollMax = 0;
    int ScrollTabs = 0;
    int BmPWidth = 0;        // the pinned block's width
    int BmTwidth = 0;        // the scrolling window's width
    QRect BmTabs;            // the scrolling window

    // Set by CloseButtonAt: the tab it looked at.
    int FTabClose = -1;
};

// Lays the tabs out for the strip's size and tab count, APinned of them pinned; a strip that has
// just entered scroll mode scrolls its active (unpinned, not first) tab into view.
void CalcLayout(TSmartTabsLayout& L, int APinned);

// The outline of tab AIndex in normal mode (pinned tabs also in scroll mode).
QPolygon GetTabPolygon(const TSmartTabsLayout& L, int AIndex);
// The outline of the scrolling tab AScrollIndex (its index less the pinned ones) in the scrolling
// window's coordinates.
QPolygon GetScrollTabPolygon(const TSmartTabsLayout& L, int AScrollIndex);
// The ten-point outline of a tab at AX, AWidth wide, in a strip AHeight high with top offset ATop.
QPolygon TabOutline(int AX, int AWidth, int ATop, int AHeight);
// Whether APoint lies in APolygon by the even-odd rule (an edge's lower end counts, its upper
// end does not; only crossings right of the point count).
bool PtInPolygon(const QPolygon& APolygon, const QPoint& APoint);

// The tab under a client point, or -1; where tabs overlap the active one wins.
int GetTabAtXY(const TSmartTabsLayout& L, int X, int Y);
// Normal mode: the tab whose close glyph is under the point, or -1 (pinned tabs have none, nor
// narrow inactive ones while AutoHideClose is on). Sets FTabClose to the tab it looked at.
int CloseButtonAt(TSmartTabsLayout& L, int X, int Y);
// The 12 x 12 square of the close glyph of a tab whose outline ends at ARight.
QRect CloseGlyphRect(const TSmartTabsLayout& L, int ARight);
// The add button after the last tab (normal mode).
QPolygon AddButtonPolygon(const TSmartTabsLayout& L);
// The add button in scroll mode.
QRect ScrollAddButtonRect(const TSmartTabsLayout& L);
// The scroll arrows' areas.
QRect LeftArrowRect(const TSmartTabsLayout& L);
QRect RightArrowRect(const TSmartTabsLayout& L);
// Whether X lies in the scrolling window (scroll mode).
bool InScrollWindow(const TSmartTabsLayout& L, int X);
// X of the strip in the scrolling window's coordinates.
int ToScrollX(const TSmartTabsLayout& L, int X);

// Scrolls so that the scrolling tab AScrollIndex is wholly visible (nothing for -1).
void ScrollToTab(TSmartTabsLayout& L, int AScrollIndex);
// Scrolls one step left (ALeft) or right, within 0 and ScrollMax.
void ScrollBy(TSmartTabsLayout& L, bool ALeft);

}  // namespace vt
