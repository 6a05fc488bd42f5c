/*
 * Computes the strip's geometry into a TSmartTabsLayout record that the caller keeps. CalcLayout
 * has to run after the size, count or options change and before the hit tests, which read the
 * FTabWidth, FPinnedTabs, ScrollMode and scroll fields it sets. Hit tests guess an index from X,
 * then settle it with PtInPolygon over TabOutline shapes. Only CalcLayout, ScrollToTab and
 * ScrollBy change ScrollOff.
 */
#include "vtlib/controls/smarttabslayout.h"

#include <algorithm>

namespace vt {

namespace {

// The scrolling window shows what lies from ScrollOff on.
void SyncScrollView(TSmartTabsLayout& L)
{
    L.ScrollView.First = L.ScrollOff;
    L.ScrollView.Last = L.ScrollOff + L.BmTwidth;
}

// Settles a first guess between the overlapping neighbours: the one to the left when only it
// holds the point, the one to the right when only it does; the active tab keeps its overlaps.
template <class InTab>
int Settle(int k, int AFirst, int ALastNeighbour, bool AForceLeft, int AActive, InTab AIn)
{
    // With overlapping outlines, a point on a slope can lie in two tabs. b asks for a move left
    // (the left neighbour holds the point, or AForceLeft), c for a move right, and only a move
    // that is not opposed happens. On the active tab a left move is dropped while the active tab
    // itself holds the point, so the active tab wins.
    bool b = false;
    if (k > AFirst) {
        b = AForceLeft || AIn(k - 1);
        if (b && !AForceLeft && k == AActive)
            b = !AIn(k);
    }
    const bool c = k + 1 <= ALastNeighbour && AIn(k + 1);
    if (b && !c)
        --k;
    else if (c && !b)
        ++k;
    return k;
}

}  // namespace

void CalcLayout(TSmartTabsLayout& L, int APinned)
{
    const bool wasScrolling = L.ScrollMode;
    L.ScrollMode = false;
    const int ov = L.FTabOverLap;
    // Example: width 800, overlap 20, no button, 5 tabs, 1 pinned. Then a = 730, n = 4, P = 29,
    // and c = 701 / 4 = 175 is capped at 150, so FTabWidth is 170. The test 29 + 600 + 20 = 649 >
    // 776 fails, so the strip stays in normal mode with ClsBtnX 649 at offset 0.
    int a = L.TabAreaWidth - (ov + 50);
    if (L.ShowButton)
        a -= 24;
    L.FPinnedTabs = std::clamp(APinned, 0, std::max(L.Count, 0));
    const int n = L.Count - L.FPinnedTabs;
    const int P = L.FPinnedTabs * (cPinnedTabWidth - ov);
    int c = n > 0 ? (a - P) / n : 0;
    if (c < cMinTabWidth)
        c = cMinTabWidth;
    // The tabs do not fit even at the minimum width. Width jumps to the maximum, which makes the
    // test below true for any n of 1 or more, so the strip enters scroll mode.
    if (a - P < n * (c - ov))
        c = cMaxTabWidth;
    if (c > cMaxTabWidth)
        c = cMaxTabWidth;
    L.FTabWidth = c + ov;
    L.BmPWidth = L.FPinnedTabs > 0 ? P + ov : 0;
    L.BmTwidth = L.TabAreaWidth - L.BmPWidth - 64;
    L.FTabsHeight = L.Height - L.FTabOffsetTop - 1;
    if (n > 0 && P + n * c + ov > L.TabAreaWidth - 24) {
        L.ScrollMode = true;
        L.FTabWidth = cMinTabWidth + ov;
        L.BmTwidth = L.TabAreaWidth - (L.BmPWidth + 64);
        L.ScrollTabs = n;
        // Example: 10 scrolling tabs 120 wide with overlap 20 span 20 + 10 * 100 = 1020 pixels; in
        // a 500-wide window ScrollMax is 520.
        L.ScrollMax = std::max(ov + n * (L.FTabWidth - ov) - L.BmTwidth, 0);
        L.ScrollOff = std::clamp(L.ScrollOff, 0, L.ScrollMax);
        SyncScrollView(L);
    } else {
        L.ScrollTabs = 0;
        L.ClsBtnX = L.FTabOffset + P + n * (L.FTabWidth - ov) + ov;
    }
    L.BmTabs = QRect(L.BmPWidth + 20, 0, L.TabAreaWidth - 44 - (L.BmPWidth + 20), L.Height);
    if (L.ScrollMode && !wasScrolling && L.FActiveTab > L.FPinnedTabs && L.FActiveTab < L.Count)
        ScrollToTab(L, L.FActiveTab - L.FPinnedTabs);
}

QPolygon TabOutline(int AX, int AWidth, int ATop, int AHeight)
{
    const int x = AX;
    const int w = AWidth;
    const int t = ATop;
    const int h = AHeight;
    return QPolygon({QPoint(x, h - 1), QPoint(x + 3, h - 5), QPoint(x + 11, t + 3), QPoint(x + 13, t + 1),
                     QPoint(x + 15, t), QPoint(x + w - 15, t), QPoint(x + w - 13, t + 1), QPoint(x + w - 11, t + 3),
                     QPoint(x + w - 3, h - 5), QPoint(x + w, h - 1)});
}

QPolygon GetTabPolygon(const TSmartTabsLayout& L, int AIndex)
{
    const int ov = L.FTabOverLap;
    if (AIndex < L.FPinnedTabs)
        return TabOutline(L.FTabOffset + AIndex * (cPinnedTabWidth - ov), cPinnedTabWidth, L.FTabOffsetTop, L.Height);
    const int x = L.FTabOffset + L.FPinnedTabs * (cPinnedTabWidth - ov) + (AIndex - L.FPinnedTabs) * (L.FTabWidth - ov);
    return TabOutline(x, L.FTabWidth, L.FTabOffsetTop, L.Height);
}

QPolygon GetScrollTabPolygon(const TSmartTabsLayout& L, int AScrollIndex)
{
    const int x = AScrollIndex < 1 ? 0 : AScrollIndex * (L.FTabWidth - L.FTabOverLap);
    return TabOutline(x, L.FTabWidth, L.FTabOffsetTop, L.Height);
}

bool PtInPolygon(const QPolygon& APolygon, const QPoint& APoint)
{
    bool inside = false;
    const int n = int(APolygon.size());
    for (int i = 0; i < n; ++i) {
        const QPoint p1 = APolygon[i];
        const QPoint p2 = APolygon[(i + 1) % n];
        const int low = std::min(p1.y(), p2.y());
        const int high = std::max(p1.y(), p2.y());
        // A horizontal edge has low equal to high and is always skipped, so the division below
        // never divides by zero.
        if (APoint.y() < low || APoint.y() >= high)
            continue;
        const double cross = p1.x() + double(APoint.y() - p1.y()) * (p2.x() - p1.x()) / (p2.y() - p1.y());
        if (cross > APoint.x())
            inside = !inside;
    }
    return inside;
}

int GetTabAtXY(const TSmartTabsLayout& L, int X, int Y)
{
    const int ov = L.FTabOverLap;
    const QPoint pt(X, Y);
    if (!L.ScrollMode || X <= L.BmPWidth) {
        const int n = L.Count - L.FPinnedTabs;
        const int P = L.FPinnedTabs * (cPinnedTabWidth - ov);
        const int r = X - L.FTabOffset;
        if (L.Count <= 0 || r > P + n * (L.FTabWidth - ov) + ov)
            return -1;
        // First guess from X alone. Inside the pinned block it steps by 29 (with overlap 20), so r
        // 70 gives 2; past the block it steps by the unpinned width and adds the pinned count.
        int k = (r > 0 && r < P + ov) ? r / (cPinnedTabWidth - ov) : (r - P) / (L.FTabWidth - ov) + L.FPinnedTabs;
        const auto in = [&](int i) { return PtInPolygon(GetTabPolygon(L, i), pt); };
        // In scroll mode, a guess of FPinnedTabs made at or left of BmPWidth points past the drawn
        // pinned block. It is pulled back to the last pinned tab unless the next tab also holds
        // the point.
        k = Settle(k, 0, L.Count - 1, L.ScrollMode && k == L.FPinnedTabs, L.FActiveTab, in);
        if (k < 0 || k >= L.Count || !in(k))
            return -1;
        return k;
    }
    if (!InScrollWindow(L, X))
        return -1;
    const QPoint spt(ToScrollX(L, X), Y);
    int j = spt.x() / (L.FTabWidth - ov);
    const auto in = [&](int i) { return PtInPolygon(GetScrollTabPolygon(L, i), spt); };
    j = Settle(j, 0, L.Count - L.FPinnedTabs - 1, false, L.FActiveTab - L.FPinnedTabs, in);
    if (j < 0 || j >= L.ScrollTabs || !in(j))
        return -1;
    return j + L.FPinnedTabs;
}

QRect CloseGlyphRect(const TSmartTabsLayout& L, int ARight)
{
    return QRect(ARight - 27, L.FTabsHeight / 2 + L.FTabOffsetTop - 4, 12, 12);
}

int CloseButtonAt(TSmartTabsLayout& L, int X, int Y)
{
    const int k = GetTabAtXY(L, X, Y);
    if (k < 0 || k < L.FPinnedTabs)
        return -1;
    if (L.ShowClose && L.AutoHideClose && k != L.FActiveTab && L.FTabWidth < L.FMinCloseWidth)
        return -1;
    L.FTabClose = k;
    const QPolygon outline = GetTabPolygon(L, k);
    // The glyph square lies 27 to 15 pixels left of the outline's last point, which is the tab's
    // right end.
    return CloseGlyphRect(L, outline.last().x()).contains(X, Y) ? k : -1;
}

QPolygon AddButtonPolygon(const TSmartTabsLayout& L)
{
    const int b = L.ClsBtnX;
    const int u = L.FTabOffsetTop + 6;
    return QPolygon({QPoint(b + 3, u + 15), QPoint(b, u + 13), QPoint(b - 4, u + 2), QPoint(b - 3, u),
                     QPoint(b + 13, u), QPoint(b + 16, u + 2), QPoint(b + 20, u + 13), QPoint(b + 20, u + 15)});
}

QRect ScrollAddButtonRect(const TSmartTabsLayout& L)
{
    return QRect(L.TabAreaWidth - 24, L.Height - 20, 18, 16);
}

QRect LeftArrowRect(const TSmartTabsLayout& L)
{
    return QRect(L.BmPWidth, 0, 20, L.Height);
}

QRect RightArrowRect(const TSmartTabsLayout& L)
{
    return QRect(L.TabAreaWidth - 44, 0, 20, L.Height);
}

bool InScrollWindow(const TSmartTabsLayout& L, int X)
{
    return L.ScrollMode && X >= L.BmPWidth + 20 && X <= L.TabAreaWidth - 44;
}

int ToScrollX(const TSmartTabsLayout& L, int X)
{
    return X + L.ScrollOff - L.BmPWidth - 20;
}

void ScrollToTab(TSmartTabsLayout& L, int AScrollIndex)
{
    if (AScrollIndex < 0)
        return;
    SyncScrollView(L);
    // Example: step 100, index 7 gives s 700. With ScrollOff 0 and a 500-wide window, 500 < 820,
    // so ScrollOff grows by 320 and the view becomes 320 to 820.
    const int s = AScrollIndex * (L.FTabWidth - L.FTabOverLap);
    if (s < L.ScrollOff)
        L.ScrollOff = s;
    else if (L.ScrollView.Last < s + L.FTabWidth)
        L.ScrollOff += s + L.FTabWidth - L.ScrollView.Last;
    if (L.ScrollOff > L.ScrollMax)
        L.ScrollOff = L.ScrollMax;
    SyncScrollView(L);
}

void ScrollBy(TSmartTabsLayout& L, bool ALeft)
{
    if (ALeft) {
        // A 25-pixel step can pass 0 or ScrollMax, so the offset is clamped after it.
        if (L.ScrollOff > 0)
            L.ScrollOff -= cScrollStep;
        L.ScrollOff = std::max(L.ScrollOff, 0);
    } else {
        if (L.ScrollOff < L.ScrollMax)
            L.ScrollOff += cScrollStep;
        L.ScrollOff = std::min(L.ScrollOff, L.ScrollMax);
    }
    SyncScrollView(L);
}

}  // namespace vt
