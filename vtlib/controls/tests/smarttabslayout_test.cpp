// Where the smart tab strip's tabs lie, without a widget: the layout in normal and scroll mode,
// the tab outlines, the even-odd test, the tab and close glyph under a point and scrolling.
#include "vtlib/controls/smarttabslayout.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Every layout in these tests is 28 high. The width is the room left for tabs, not the whole
// strip, and CalcLayout fills in every derived field from it and the pinned count.
TSmartTabsLayout Laid(int AAreaWidth, int ACount, int APinned, int AActive = 0, bool AButton = false)
{
    TSmartTabsLayout L;
    L.TabAreaWidth = AAreaWidth;
    L.Height = 28;
    L.Count = ACount;
    L.FActiveTab = AActive;
    L.ShowButton = AButton;
    CalcLayout(L, APinned);
    return L;
}

// Pinned tabs are 49 wide and step by 29, so two of them end at 78. A 20-wide left arrow follows,
// and the scroll window runs from 98 to 476. Five scrolling tabs stepping 100, plus the last tab's
// 20 overhang, make 520 of content, and 520 less 378 gives a ScrollMax of 142.
TEST(SmartTabsLayout, TheWorkedExampleScrolls)
{
    // 600 wide less the search box of 80; two pinned tabs and five others, no add button.
    const TSmartTabsLayout L = Laid(520, 7, 2, 0);
    EXPECT_TRUE(L.ScrollMode);
    EXPECT_EQ(L.FTabWidth, 120);
    EXPECT_EQ(L.FPinnedTabs, 2);
    EXPECT_EQ(L.BmPWidth, 78);
    EXPECT_EQ(L.BmTwidth, 378);
    EXPECT_EQ(L.ScrollTabs, 5);
    EXPECT_EQ(L.ScrollMax, 20 + 5 * 100 - 378);
    EXPECT_EQ(L.BmTabs, QRect(98, 0, 378, 28));
    EXPECT_EQ(L.FTabsHeight, 25);
}

// Unpinned tabs overlap by 20, so each steps by FTabWidth less 20, and ClsBtnX is the sum of the
// steps plus that 20. For six tabs in 800 the step is 121, so tabs are 141 wide and the button
// sits at 746. The add button takes 24 of the room, which brings the step down to 117. Three tabs
// are held to 170 wide, stepping 150.
TEST(SmartTabsLayout, TabWidthsInNormalMode)
{
    struct Row {
        const char* Name;
        int Area, Count, Pinned;
        bool Button;
        int TabWidth, ClsBtnX;
    };
    const Row rows[] = {
        {"few tabs get the widest", 800, 3, 0, false, 170, 3 * 150 + 20},
        {"a pinned one takes 29", 800, 4, 1, false, 170, 29 + 3 * 150 + 20},
        {"many share the room", 800, 6, 0, false, 121 + 20, 6 * 121 + 20},
        {"the add button takes 24", 800, 6, 0, true, 117 + 20, 6 * 117 + 20},
        {"only pinned ones", 300, 3, 3, false, 120, 3 * 29 + 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const TSmartTabsLayout L = Laid(row.Area, row.Count, row.Pinned, 0, row.Button);
        EXPECT_FALSE(L.ScrollMode);
        EXPECT_EQ(L.FTabWidth, row.TabWidth);
        EXPECT_EQ(L.ClsBtnX, row.ClsBtnX);
    }
}

// The active tab is the eighth of eight, so the offset is pushed to the far end. A second layout
// made while already scrolling does not reset the offset.
TEST(SmartTabsLayout, EnteringScrollModeShowsTheActiveTab)
{
    TSmartTabsLayout L = Laid(520, 8, 0, 7);
    EXPECT_TRUE(L.ScrollMode);
    EXPECT_EQ(L.ScrollOff, L.ScrollMax);
    // Laid out again in scroll mode, the offset stays where it was put.
    L.ScrollOff = 25;
    CalcLayout(L, 0);
    EXPECT_EQ(L.ScrollOff, 25);
}

// A pinned outline rises from (0,27) to a top row at y 2 and comes back down to (49,27). Tab 2
// starts one pinned step plus one unpinned step in, at 179, and spans 170. Scroll outlines are
// measured inside the window: tab 3 there lies 300..420, so tabs step by 100 and are 120 wide.
TEST(SmartTabsLayout, OutlinesFollowTheTenPoints)
{
    const TSmartTabsLayout L = Laid(800, 4, 1);
    const QPolygon pinned = GetTabPolygon(L, 0);
    EXPECT_EQ(pinned, QPolygon({{0, 27}, {3, 23}, {11, 5}, {13, 3}, {15, 2}, {34, 2}, {36, 3}, {38, 5}, {46, 23}, {49, 27}}));
    const QPolygon second = GetTabPolygon(L, 2);
    EXPECT_EQ(second.first(), QPoint(29 + 150, 27));
    EXPECT_EQ(second.last(), QPoint(29 + 150 + 170, 27));
    const TSmartTabsLayout S = Laid(520, 7, 2);
    EXPECT_EQ(GetScrollTabPolygon(S, 0).first(), QPoint(0, 27));
    EXPECT_EQ(GetScrollTabPolygon(S, 3).first(), QPoint(300, 27));
    EXPECT_EQ(GetScrollTabPolygon(S, 3).last(), QPoint(420, 27));
}

// The outline's top row, y 2, counts as inside, but its base row, y 27, does not. Points near the
// slanted sides, such as (2,15) and (168,15), and near the rounded corner, such as (14,2), fall
// outside.
TEST(SmartTabsLayout, EvenOddTestCountsLowerEndsOnly)
{
    const QPolygon tab = TabOutline(0, 170, 2, 28);
    struct Row {
        QPoint Point;
        bool Inside;
    };
    const Row rows[] = {
        {{85, 15}, true},  {{85, 2}, true},    {{85, 1}, false},  {{85, 27}, false}, {{85, 26}, true},
        {{2, 15}, false},  {{10, 15}, true},   {{168, 15}, false}, {{160, 15}, true}, {{-5, 15}, false},
        {{200, 15}, false}, {{14, 2}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PtInPolygon(tab, row.Point), row.Inside) << row.Point.x() << "," << row.Point.y();
}

// Where two tabs overlap, the active one wins. If neither is active, the left one wins: at 310
// with tab 0 active, tabs 1 and 2 overlap and tab 1 is returned.
TEST(SmartTabsLayout, TheTabUnderAPointInNormalMode)
{
    // Three tabs of 170 overlapping by 20: 0..170, 150..320, 300..470.
    struct Row {
        const char* Name;
        int Active, X, Y, Tab;
    };
    const Row rows[] = {
        {"middle of the first", 0, 80, 15, 0},
        {"middle of the last", 0, 385, 15, 2},
        {"overlap: the left one when it is active", 0, 160, 15, 0},
        {"overlap: the active right one wins", 1, 160, 15, 1},
        {"overlap right of the active one: the active wins", 1, 310, 15, 1},
        {"overlap with neither active: the left one", 0, 310, 15, 1},
        {"overlap: the active right one wins again", 2, 310, 15, 2},
        {"above the tabs", 0, 80, 1, -1},
        {"the bottom row is no tab", 0, 80, 27, -1},
        {"past the last tab", 0, 480, 15, -1},
        {"before the first tab", 0, -3, 15, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const TSmartTabsLayout L = Laid(800, 3, 0, row.Active);
        EXPECT_EQ(GetTabAtXY(L, row.X, row.Y), row.Tab);
    }
}

// Pinned tabs are tested first, and their overlap at 32 goes to the left tab even though tab 2 is
// active. In the window, the position is x minus 98 plus ScrollOff, stepped by 100 from the first
// unpinned tab. For example, 128 with offset 100 gives 130, which is tab 3. The arrows and the
// area past the window give -1.
TEST(SmartTabsLayout, TheTabUnderAPointInScrollMode)
{
    // The worked example: pinned tabs 0..49 and 29..78, the window from 98 to 476.
    TSmartTabsLayout L = Laid(520, 7, 2, 2);
    struct Row {
        const char* Name;
        int ScrollOff, X, Y, Tab;
    };
    const Row rows[] = {
        {"first pinned", 0, 20, 15, 0},
        {"second pinned", 0, 60, 15, 1},
        {"pinned overlap: the left one", 0, 32, 15, 0},
        {"the left arrow", 0, 85, 15, -1},
        {"first scrolling tab", 0, 98 + 30, 15, 2},
        {"second scrolling tab", 0, 98 + 150, 15, 3},
        {"scrolled by 100: the second", 100, 98 + 30, 15, 3},
        {"the right arrow", 0, 480, 15, -1},
        {"under the search box", 0, 515, 15, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        L.ScrollOff = row.ScrollOff;
        EXPECT_EQ(GetTabAtXY(L, row.X, row.Y), row.Tab);
    }
}

// For a tab ending at 199, the glyph is a 12-square starting 27 left of that edge, at y 10. A hit
// also records the tab in FTabClose.
TEST(SmartTabsLayout, CloseGlyphsOfUnpinnedTabsOnly)
{
    TSmartTabsLayout L = Laid(800, 4, 1, 1);
    // Tab 1 lies 29..199: its glyph is the square 172..183 by 10..21.
    EXPECT_EQ(CloseGlyphRect(L, 199), QRect(172, 10, 12, 12));
    EXPECT_EQ(CloseButtonAt(L, 176, 15), 1);
    EXPECT_EQ(L.FTabClose, 1);
    EXPECT_EQ(CloseButtonAt(L, 160, 15), -1);
    EXPECT_EQ(CloseButtonAt(L, 20, 15), -1) << "pinned";
    // Narrow inactive tabs lose their glyph while AutoHideClose is on; the active one keeps it.
    L.AutoHideClose = true;
    // A minimum of 200 exceeds the 170 tab width, so only the active tab 1 keeps its glyph; tab
    // 2's glyph lies 150 further right.
    L.FMinCloseWidth = 200;
    EXPECT_EQ(CloseButtonAt(L, 176, 15), 1);
    EXPECT_EQ(CloseButtonAt(L, 176 + 150, 15), -1);
    L.AutoHideClose = false;
    EXPECT_EQ(CloseButtonAt(L, 176 + 150, 15), 2);
}

// In scroll mode the arrows frame the window: the left arrow spans 78..98, and the right arrow
// spans 476..496, with the 18-by-16 add button just after it. InScrollWindow includes both ends,
// 98 and 476.
TEST(SmartTabsLayout, ButtonsAndArrows)
{
    const TSmartTabsLayout L = Laid(800, 3, 0, 0, true);
    const QPolygon add = AddButtonPolygon(L);
    EXPECT_EQ(add.first(), QPoint(L.ClsBtnX + 3, 23));
    EXPECT_TRUE(PtInPolygon(add, QPoint(L.ClsBtnX + 8, 14)));
    EXPECT_FALSE(PtInPolygon(add, QPoint(L.ClsBtnX + 30, 14)));
    const TSmartTabsLayout S = Laid(520, 7, 2, 0, true);
    EXPECT_EQ(ScrollAddButtonRect(S), QRect(496, 8, 18, 16));
    EXPECT_EQ(LeftArrowRect(S), QRect(78, 0, 20, 28));
    EXPECT_EQ(RightArrowRect(S), QRect(476, 0, 20, 28));
    EXPECT_TRUE(InScrollWindow(S, 98));
    EXPECT_TRUE(InScrollWindow(S, 476));
    EXPECT_FALSE(InScrollWindow(S, 97));
}

// ScrollToTab moves the offset by as little as it needs to show the whole tab. Tab 4, at 400..520,
// needs 520 less 378, which is 142. Tab 1, starting at 100, brings the left edge to 100. An index
// of -1 leaves the offset alone. Each ScrollBy moves the offset by 25 and is clamped to
// 0..ScrollMax, so seven steps left from 142 reach 0, and the view then covers 0..378.
TEST(SmartTabsLayout, ScrollingStaysWithinItsRange)
{
    TSmartTabsLayout L = Laid(520, 7, 2, 2);
    ASSERT_EQ(L.ScrollMax, 142);
    ScrollToTab(L, 4);  // 400..520 must show in a window 378 wide
    EXPECT_EQ(L.ScrollOff, 142);
    ScrollToTab(L, 1);
    EXPECT_EQ(L.ScrollOff, 100);
    ScrollToTab(L, -1);
    EXPECT_EQ(L.ScrollOff, 100);
    ScrollBy(L, false);
    EXPECT_EQ(L.ScrollOff, 125);
    ScrollBy(L, false);
    EXPECT_EQ(L.ScrollOff, 142);
    ScrollBy(L, false);
    EXPECT_EQ(L.ScrollOff, 142);
    for (int i = 0; i < 7; ++i)
        ScrollBy(L, true);
    EXPECT_EQ(L.ScrollOff, 0);
    EXPECT_EQ(L.ScrollView.First, 0);
    EXPECT_EQ(L.ScrollView.Last, 378);
}

}  // namespace
}  // namespace vt
