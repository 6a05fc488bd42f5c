/*
 * Paints the smart tab strip into an RGB32 image, working from the strip's fields and its
 * CalcLayout record. PaintStrip fills the background, keeps a copy in FBack and builds a one-tab
 * mask, then takes the normal or the scroll path. Inactive tabs are drawn right to left, so each
 * is drawn over the left slope of the one to its right, and the active tab is drawn last, on top.
 * CutOverlap and OpenBaseLine restore pixels from the kept background. In scroll mode the unpinned
 * tabs go into a separate window image, which is then copied into the strip.
 */
#include "vtlib/controls/smarttabspainter.h"

#include "vtlib/controls/vtsmarttabs.h"

#include "platform/vcl/color.h"
#include "platform/vcl/imagelist.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace vt {

namespace {

// Gradient colour pairs (top, bottom), TColor numbers, by fill state: normal, hot, active or
// pressed.
constexpr int cTabGradient[3][2] = {{16777215, 15790320}, {4227072, 8454016}, {16313833, 14857895}};
constexpr int cAddGradient[3][2] = {{16777215, 12632256}, {4227072, 8454016}, {16744448, 13986304}};
constexpr int cBaseLineColor = 8421504;
constexpr int cAddButtonPen = 12632256;
// The scroll window's dragged tab has no drawn place yet.
constexpr int cNoDragX = -1972;

// A painter drawing outlines as the strip's vector drawing always did: anti-aliased, with the
// pixel centres on whole coordinates.
void VectorMode(QPainter& ACanvas)
{
    // The half-pixel shift puts pixel centres on whole coordinates, so an anti-aliased 1-pixel pen
    // on an integer line fills one pixel row, not two half-covered ones.
    ACanvas.setRenderHint(QPainter::Antialiasing);
    ACanvas.translate(0.5, 0.5);
}

QPolygon Points(std::initializer_list<QPoint> APoints)
{
    return QPolygon(QList<QPoint>(APoints));
}

}  // namespace

// Holds the strip by reference and reads its fields directly, so the painter must not outlive the
// strip.
TSmartTabsPainter::TSmartTabsPainter(TVtSmartTabs& ATabs) : T(ATabs) {}

QColor TSmartTabsPainter::Color(int ATColor, int AAlpha) const
{
    QColor color = vcl::ColorToQColor(ATColor, &T.palette());
    color.setAlpha(AAlpha);
    return color;
}

QPen TSmartTabsPainter::BorderPen(TabState AState) const
{
    const int color = AState == stSelected ? T.FColorBrdActive : AState == stHot ? T.FColorBrdHot : T.FColorBrdInActive;
    return QPen(Color(color), 1);
}

int TSmartTabsPainter::TabWidthOf(int AIndex) const
{
    return T.TabPinned(AIndex) ? cPinnedTabWidth : T.FLayout.FTabWidth;
}

TabState TSmartTabsPainter::StateOf(int AIndex) const
{
    // The active tab counts as selected even while it is hot.
    if (AIndex == T.FLayout.FActiveTab)
        return stSelected;
    return AIndex == T.FHotIdx ? stHot : stNormal;
}

int TSmartTabsPainter::ImageIndexOf(int AIndex) const
{
    // Stays -1 unless an OnGetImageIndex handler sets another index.
    int index = -1;
    if (T.OnGetImageIndex)
        T.OnGetImageIndex(&T, AIndex, index);
    return index;
}

bool TSmartTabsPainter::ImageShown(int AIndex) const
{
    if (!T.OnGetImageIndex || !T.FImages)
        return false;
    if (T.TabPinned(AIndex))
        return true;
    // Pinned tabs, which draw no caption, show their image whenever a handler and an image list
    // exist. Other tabs also need FShowImages, plus either a tab wider than 80 or FImageHide off.
    return T.FShowImages && (T.FLayout.FTabWidth > 80 || !T.FImageHide);
}

QImage TSmartTabsPainter::PaintStrip()
{
    QImage strip(T.size(), QImage::Format_RGB32);
    // A strip of zero width or height gives a null image, which is returned unpainted.
    if (strip.isNull())
        return strip;
    strip.fill(Color(T.FColorBackground));
    if (T.FTransparent)
        PaintParentBackground(strip);
    // FBack is taken before any tab is drawn, because CutOverlap and OpenBaseLine copy pixels back
    // from it.
    FBack = strip.copy();
    if (T.FTabs->Count() == 0)
        return strip;
    // Layout comes before MakeTabMask, which sizes the mask from FTabWidth and reads FTop.
    const TSmartTabsLayout& L = T.CalcLayout();
    FTop = L.FTabOffsetTop;
    FBottom = T.height() - 1;
    MakeTabMask();
    if (L.ScrollMode)
        PaintScrollTabs(strip);
    else
        PaintTabs(strip);
    return strip;
}

void TSmartTabsPainter::PaintParentBackground(QImage& AImage) const
{
    QWidget* parent = T.parentWidget();
    if (!parent)
        return;
    // The parent's own painting under the strip, without its other children.
    QPainter canvas(&AImage);
    parent->render(&canvas, QPoint(0, 0), QRegion(T.geometry()), QWidget::DrawWindowBackground);
}

void TSmartTabsPainter::MakeTabMask()
{
    const int width = T.FLayout.FTabWidth;
    FMask = QImage(width + 1, T.height(), QImage::Format_RGB32);
    // The mask is black outside a single tab outline at x 0 and lit inside it and on its
    // hot-coloured border. It is one pixel wider than the tab so that the right edge at x = width
    // fits. CutOverlap takes any non-black pixel as inside.
    FMask.fill(Qt::black);
    QPainter canvas(&FMask);
    VectorMode(canvas);
    canvas.setBrush(Qt::white);
    canvas.setPen(BorderPen(stHot));
    canvas.drawPolygon(TabOutline(0, width, FTop, T.height()));
}

void TSmartTabsPainter::CutOverlap(QImage& ATarget, const QImage& ABack, int AFrom, int AMaskFrom) const
{
    const int overlap = T.FLayout.FTabOverLap;
    // Copies background pixels over the overlap columns starting at AFrom, only where the mask
    // column AMaskFrom + i is lit. An AMaskFrom of w - ov reads the tab shape's right slope, 0 its
    // left slope. Rows stop above FBottom, so the base line is left alone, and columns outside
    // either image are skipped.
    for (int row = FTop; row < FBottom && row < ATarget.height(); ++row) {
        auto* target = reinterpret_cast<QRgb*>(ATarget.scanLine(row));
        const auto* back = reinterpret_cast<const QRgb*>(ABack.constScanLine(row));
        const auto* mask = reinterpret_cast<const QRgb*>(FMask.constScanLine(row));
        for (int i = 0; i < overlap; ++i) {
            const int x = AFrom + i;
            const int m = AMaskFrom + i;
            if (x < 0 || x >= ATarget.width() || m < 0 || m >= FMask.width())
                continue;
            if (mask[m] & 0xFFFFFF)
                target[x] = back[x];
        }
    }
}

void TSmartTabsPainter::OpenBaseLine(QImage& AImage, const QImage& ABack, int ALeft, int ARight, int ALineTo) const
{
    {
        // The painter lives in its own block so the line is finished before the bottom row is
        // rewritten through scanLine below.
        QPainter canvas(&AImage);
        canvas.setPen(Color(cBaseLineColor));
        canvas.drawLine(0, FBottom, ALineTo - 1, FBottom);
    }
    if (FBottom < 0 || FBottom >= AImage.height())
        return;
    const QColor tab = Color(T.FColorTabActive);
    const int level = T.FLevelTabActive;
    auto* row = reinterpret_cast<QRgb*>(AImage.scanLine(FBottom));
    const auto* back = reinterpret_cast<const QRgb*>(ABack.constScanLine(FBottom));
    // Between the active tab's ends, the line pixels become the background blended toward
    // FColorTabActive by FLevelTabActive / 256. Example: background red 255, tab red 0, level 128
    // gives 255 + (-32640 / 256) = 255 - 127 = 128, since integer division truncates.
    const auto blend = [level](int b, int c) { return b + (c - b) * level / 256; };
    for (int x = std::max(ALeft + 1, 0); x <= ARight - 1 && x < AImage.width(); ++x) {
        const QRgb b = back[x];
        row[x] = qRgb(blend(qRed(b), tab.red()), blend(qGreen(b), tab.green()), blend(qBlue(b), tab.blue()));
    }
}

void TSmartTabsPainter::FillTabGradient(QPainter& ACanvas, TFillState AState, const QPen& APen,
                                        const QPolygon& AOutline) const
{
    // The gradient spans y 0 to 27 whatever the strip's height, and below 27 the pad spread
    // repeats the bottom colour. AState indexes a 3-row table, so it must be 0, 1 or 2.
    QLinearGradient gradient(0, 0, 0, 27);
    gradient.setColorAt(0, Color(cTabGradient[AState][0]));
    gradient.setColorAt(1, Color(cTabGradient[AState][1]));
    ACanvas.setBrush(gradient);
    ACanvas.setPen(APen);
    ACanvas.drawPolygon(AOutline);
}

void TSmartTabsPainter::FillAddButton(QPainter& ACanvas, TFillState AState, const QPolygon& AOutline) const
{
    QLinearGradient gradient(0, 0, 0, 23);
    gradient.setColorAt(0, Color(cAddGradient[AState][0]));
    gradient.setColorAt(1, Color(cAddGradient[AState][1]));
    ACanvas.setBrush(gradient);
    ACanvas.setPen(QPen(Color(cAddButtonPen), 1));
    ACanvas.drawPolygon(AOutline);
}

void TSmartTabsPainter::PaintPlus(QPainter& ACanvas, int x, int y) const
{
    // Twelve corners plus the closing point trace a plus 9 wide and 9 high, with arms 3 thick,
    // from x to x + 9 and from y - 3 to y + 6.
    const QPolygon plus = Points({{x, y}, {x + 3, y}, {x + 3, y - 3}, {x + 6, y - 3}, {x + 6, y}, {x + 9, y},
                                  {x + 9, y + 3}, {x + 6, y + 3}, {x + 6, y + 6}, {x + 3, y + 6}, {x + 3, y + 3},
                                  {x, y + 3}, {x, y}});
    QLinearGradient edge(0, 0, 0, 12);
    edge.setColorAt(0, QColor(0, 0, 0, 64));
    edge.setColorAt(1, QColor(128, 128, 128, 48));
    ACanvas.setBrush(Qt::white);
    ACanvas.setPen(QPen(QBrush(edge), 0.5));
    ACanvas.drawPolygon(plus);
}

void TSmartTabsPainter::PaintArrow(QPainter& ACanvas, const QPolygon& AOutline, bool AEnabled) const
{
    QLinearGradient edge(0, 0, 0, 8);
    edge.setColorAt(0, QColor(0, 0, 0, 94));
    edge.setColorAt(1, QColor(48, 48, 48, 88));
    ACanvas.setBrush(AEnabled ? Color(T.FColorTabActive, T.FLevelTabActive)
                              : Color(T.FColorTabInActive, T.FLevelTabInActive));
    ACanvas.setPen(QPen(QBrush(edge), 0.5));
    ACanvas.drawPolygon(AOutline);
}

void TSmartTabsPainter::PaintCloseGlyph(QPainter& ACanvas, int ARight, bool AHot) const
{
    // Hot draws a 12 x 12 disc, darker while FCloseDown, and turns the cross white. The two
    // strokes span ARight - 24 to ARight - 18 and y - 6 to y.
    const int y = T.FLayout.FTabsHeight / 2 + FTop + 4;
    QColor cross = Color(T.FCloseBtnColor);
    if (AHot) {
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(T.FCloseDown ? QColor(52, 52, 52) : QColor(192, 52, 52));
        ACanvas.drawEllipse(QRectF(ARight - 27, y - 9, 12, 12));
        cross = Qt::white;
    }
    ACanvas.setPen(QPen(cross, 1.6));
    ACanvas.drawLine(ARight - 24, y - 6, ARight - 18, y);
    ACanvas.drawLine(ARight - 24, y, ARight - 18, y - 6);
}

void TSmartTabsPainter::PaintCaption(QPainter& ACanvas, QRect ARect, const QString& AText, TabState AState) const
{
    const int color = AState == stSelected ? T.FColorTxtActive : AState == stHot ? T.FColorTxtHot : T.FColorTxtInActive;
    const int outline = AState == stSelected ? T.FColorOutActive : AState == stHot ? T.FColorOutHot : T.FColorOutInActive;
    QFont font = T.font();
    // FGdiPTExt rebuilds the font from its family and point size only, and stretches the text
    // rectangle from FTop down by FBottom - 4 pixels.
    if (T.FGdiPTExt) {
        font = QFont(T.font().family());
        font.setPointSizeF(T.font().pointSizeF());
        ARect = QRect(ARect.left(), FTop, ARect.width(), FBottom - 4);
    }
    // A caption that does not fit, or of a tab partly scrolled out of sight, ends in an ellipsis
    // within what shows; the balloon shows it whole.
    ARect.setLeft(std::max(ARect.left(), FVisibleLeft));
    ARect.setRight(std::min(ARect.right(), FVisibleRight - 1));
    // When fewer than 12 pixels remain after clipping, no caption is drawn.
    if (ARect.width() < 12)
        return;
    const QString text = QFontMetrics(font).elidedText(AText, Qt::ElideRight, ARect.width());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    ACanvas.save();
    ACanvas.setFont(font);
    ACanvas.setClipRect(ARect);
    if (T.FOutline && !T.FGdiPTExt) {
        ACanvas.setPen(Color(outline));
        // The outline colour is drawn four times, shifted one pixel left, right, down and up, and
        // the main text then covers the middle, leaving a one-pixel halo.
        for (const QPoint shift : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, 1), QPoint(0, -1)})
            ACanvas.drawText(ARect.translated(shift), flags, text);
    }
    ACanvas.setPen(Color(color));
    ACanvas.drawText(ARect, flags, text);
    ACanvas.restore();
}

void TSmartTabsPainter::PaintTab(QImage& AImage, int AIndex, int ALeft, bool AActive, bool ACloseShown)
{
    const TSmartTabsLayout& L = T.FLayout;
    const int right = ALeft + TabWidthOf(AIndex);
    const bool pinned = T.TabPinned(AIndex);
    const TabState state = AActive ? stSelected : StateOf(AIndex);
    int textLeft = ALeft + L.FTabOverLap;
    int textRight = right - L.FTabOverLap;
    QPainter canvas(&AImage);
    if (ImageShown(AIndex)) {
        const int index = ImageIndexOf(AIndex);
        if (index != -1) {
            // A pinned tab centres its image between the text bounds. At 49 wide with overlap 20
            // and 16-pixel images this gives (9 - 16) / 2 = -3, so x = left + 17. Other tabs start
            // the image 3 pixels left of textLeft and move the caption 16 right.
            const int x = textLeft + (pinned ? (textRight - textLeft - T.FImages->Width()) / 2 : -3);
            const int y = FTop + ((T.height() - FTop) / 2 - 8);
            T.FImages->Draw(canvas, x, y, index);
            textLeft += 16;
        }
    }
    if (ACloseShown) {
        canvas.save();
        VectorMode(canvas);
        PaintCloseGlyph(canvas, right, AIndex == T.FTabX && T.FHotClose);
        canvas.restore();
        // The glyph takes 10 pixels off the caption's right end.
        textRight -= 10;
    }
    if (!pinned)
        PaintCaption(canvas, QRect(textLeft, FTop, textRight - textLeft, FBottom - FTop), T.GetTabName(AIndex), state);
    // OnCustomDraw runs after the built-in drawing, so it paints over it. It gets the whole tab
    // rectangle and the raw string from FTabs, not GetTabName.
    if (T.OnCustomDraw)
        T.OnCustomDraw(&T, canvas, QRect(ALeft, FTop, right - ALeft, FBottom - FTop), T.FTabs->Strings(AIndex), state,
                       AIndex);
}

void TSmartTabsPainter::PaintTabs(QImage& AImage)
{
    const TSmartTabsLayout& L = T.FLayout;
    const int count = T.FTabs->Count();
    const int active = L.FActiveTab;
    const int ov = L.FTabOverLap;
    const int w = L.FTabWidth;
    // Inactive unpinned tabs show the close glyph only when FCloseHide is off or FMinCloseWidth is
    // below the tab width. The active tab below gets it whenever FShowClose holds and it is not
    // pinned.
    const bool closeShown = T.FShowClose && (!T.FCloseHide || L.FMinCloseWidth < w);
    // left starts at the last tab's X. Example: offset 0, one pinned, five tabs, overlap 20, width
    // 170 gives 29 + 4 * 150 + 20 - 170 = 479, which is 29 + 3 * 150, tab 4's X.
    int left = L.FTabOffset + L.FPinnedTabs * (cPinnedTabWidth - ov) + (count - L.FPinnedTabs) * (w - ov) + ov -
               TabWidthOf(count - 1);
    int activeLeft = left;
    for (int i = count - 1; i >= 0; --i) {
        if (i == active) {
            activeLeft = left;
        } else {
            const TabState state = StateOf(i);
            {
                QPainter canvas(&AImage);
                VectorMode(canvas);
                FillTabGradient(canvas, state == stHot ? fsHot : fsNormal, BorderPen(state),
                                TabOutline(left, TabWidthOf(i), FTop, T.height()));
            }
            // The cut is skipped for the first tab and for the tab just right of the active one;
            // the active tab's right-end cut later covers those same columns.
            if (i > 0 && i != active + 1 && !T.FSeeThruTabs)
                CutOverlap(AImage, FBack, left, w - ov);
            PaintTab(AImage, i, left, false, closeShown && !T.TabPinned(i));
        }
        if (i > 0)
            left = left - TabWidthOf(i - 1) + ov;
    }
    if (active >= 0 && active < count) {
        const int width = TabWidthOf(active);
        // A dragged active tab is drawn at FDragX without cuts, so the tabs under it stay whole.
        const int x = T.FDragging ? T.FDragX : activeLeft;
        if (!T.FDragging && !T.FSeeThruTabs) {
            CutOverlap(AImage, FBack, x + width - ov, w - ov);
            CutOverlap(AImage, FBack, x, 0);
        }
        {
            QPainter canvas(&AImage);
            VectorMode(canvas);
            FillTabGradient(canvas, fsActive, BorderPen(stSelected), TabOutline(x, width, FTop, T.height()));
        }
        OpenBaseLine(AImage, FBack, x, x + width, T.width());
        PaintTab(AImage, active, x, true, T.FShowClose && !T.TabPinned(active));
    }
    if (T.FShowButton) {
        QPainter canvas(&AImage);
        VectorMode(canvas);
        // Pressed wins over hot, and hot over normal.
        FillAddButton(canvas, T.FButtonDown ? fsActive : T.FHotButton ? fsHot : fsNormal, AddButtonPolygon(L));
        PaintPlus(canvas, L.ClsBtnX + 4, FTop + 12);
    }
}

void TSmartTabsPainter::PaintScrollTabs(QImage& AImage)
{
    QImage& strip = AImage;
    const TSmartTabsLayout& L = T.FLayout;
    const int h = T.height();
    const int pinned = L.FPinnedTabs;
    const int active = L.FActiveTab;
    const int ov = L.FTabOverLap;
    const int w = L.FTabWidth;
    const int step = w - ov;

    // The pinned block at its normal place: plain fills.
    for (int i = pinned - 1; i >= 0; --i) {
        if (i == active)
            continue;
        const int x = L.FTabOffset + i * (cPinnedTabWidth - ov);
        const TabState state = StateOf(i);
        {
            QPainter canvas(&strip);
            VectorMode(canvas);
            // In scroll mode, pinned tabs get flat fills of FColorTabHot or FColorTabInActive at
            // their level alpha, not gradients.
            canvas.setBrush(state == stHot ? Color(T.FColorTabHot, T.FLevelTabHot)
                                           : Color(T.FColorTabInActive, T.FLevelTabInActive));
            canvas.setPen(BorderPen(state));
            canvas.drawPolygon(TabOutline(x, cPinnedTabWidth, FTop, h));
        }
        PaintTab(strip, i, x, false, false);
    }
    if (active < pinned) {
        const int x = T.FDragging ? T.FDragX : L.FTabOffset + active * (cPinnedTabWidth - ov);
        if (!T.FDragging && !T.FSeeThruTabs) {
            CutOverlap(strip, FBack, x + cPinnedTabWidth - ov, w - ov);
            CutOverlap(strip, FBack, x, 0);
        }
        {
            QPainter canvas(&strip);
            VectorMode(canvas);
            canvas.setBrush(Color(T.FColorTabActive, T.FLevelTabActive));
            canvas.setPen(BorderPen(stSelected));
            canvas.drawPolygon(TabOutline(x, cPinnedTabWidth, FTop, h));
        }
        OpenBaseLine(strip, FBack, x, x + cPinnedTabWidth, T.width());
        PaintTab(strip, active, x, true, false);
    } else {
        // With an unpinned active tab, the base line across the tab area is drawn here, and the
        // tab's opening is made inside the window image later.
        QPainter canvas(&strip);
        canvas.setPen(Color(cBaseLineColor));
        canvas.drawLine(0, FBottom, L.TabAreaWidth - 1, FBottom);
    }

    {
        QPainter canvas(&strip);
        VectorMode(canvas);
        const int x0 = L.BmPWidth + 12;
        const int y0 = h - 7;
        // The left arrow is drawn enabled only while ScrollOff is above 0.
        PaintArrow(canvas,
                   Points({{x0, y0}, {x0 - 6, y0 - 6}, {x0 - 6, y0 - 7}, {x0, y0 - 13}, {x0 + 2, y0 - 11},
                           {x0 - 2, y0 - 7}, {x0 - 2, y0 - 6}, {x0 + 2, y0 - 2}}),
                   L.ScrollOff > 0);
    }

    // The scrolling window: only the tabs that show, and one more on the left.
    const int first = std::max(L.ScrollView.First / step - 1, 0);
    const int last = std::min(L.ScrollView.Last / step, L.ScrollTabs - 1);
    if (last >= first) {
        // Continuing the example, the image is 7 * 100 + 20 + 1 = 721 wide, with one pixel for the
        // last outline's right edge. origin is the strip X of the image's x 0, which is
        // BmTabs.left() - 150.
        const int width = (last - first + 1) * step + ov + 1;
        const int origin = L.BmTabs.left() - (L.ScrollOff - first * step);
        QImage window(width, h, QImage::Format_RGB32);
        window.fill(Color(T.FColorBackground));
        if (T.FTransparent) {
            QPainter canvas(&window);
            // Transparent strips copy the kept background from origin on, so the window starts
            // with what lies under it.
            canvas.drawImage(0, 0, FBack, origin, 0, width, h);
        }
        const QImage windowBack = window.copy();
        // Captions are clipped to the part that will be copied out (150 to 650 in the example).
        // The range is widened again after the window so later captions are not clipped.
        FVisibleLeft = L.ScrollOff - first * step;
        FVisibleRight = FVisibleLeft + L.BmTwidth;
        for (int j = last; j >= first; --j) {
            const int k = j + pinned;
            if (k == active)
                continue;
            const int x = (j - first) * step;
            const TabState state = StateOf(k);
            {
                QPainter canvas(&window);
                VectorMode(canvas);
                FillTabGradient(canvas, state == stHot ? fsHot : fsNormal, BorderPen(state), TabOutline(x, w, FTop, h));
            }
            if (j > first && k != active + 1 && !T.FSeeThruTabs)
                CutOverlap(window, windowBack, x, w - ov);
            PaintTab(window, k, x, false, false);
        }
        const int activeJ = active - pinned;
        const bool dragged = T.FDragging && T.FDragX != cNoDragX && activeJ >= 0;
        if (activeJ >= 0 && ((activeJ >= first && activeJ <= last) || dragged)) {
            int x = (activeJ - first) * step;
            if (dragged)
                x = std::clamp(T.FDragX - origin, 0, std::max(width - w, 0));
            if (!T.FDragging && !T.FSeeThruTabs) {
                CutOverlap(window, windowBack, x + w - ov, w - ov);
                CutOverlap(window, windowBack, x, 0);
            }
            {
                QPainter canvas(&window);
                VectorMode(canvas);
                FillTabGradient(canvas, fsActive, BorderPen(stSelected), TabOutline(x, w, FTop, h));
            }
            OpenBaseLine(window, windowBack, x, x + w, width);
            // The active scrolling tab gets the close glyph whenever FShowClose holds.
            PaintTab(window, active, x, true, T.FShowClose);
        }
        FVisibleLeft = INT_MIN;
        FVisibleRight = INT_MAX;
        QPainter canvas(&strip);
        // Source mode replaces the strip's pixels in the window area instead of blending. The copy
        // starts at ScrollOff - first * step (150 in the example) and is BmTwidth wide.
        canvas.setCompositionMode(QPainter::CompositionMode_Source);
        canvas.drawImage(L.BmTabs.left(), 0, window, L.ScrollOff - first * step, 0, L.BmTwidth, h);
    }

    QPainter canvas(&strip);
    VectorMode(canvas);
    {
        // The right arrow sits 7 pixels past the window's end and stays enabled until ScrollOff
        // reaches ScrollMax.
        const int x0 = L.BmPWidth + 20 + L.BmTwidth + 7;
        const int y0 = h - 7;
        PaintArrow(canvas,
                   Points({{x0, y0}, {x0 + 6, y0 - 6}, {x0 + 6, y0 - 7}, {x0, y0 - 13}, {x0 - 2, y0 - 11},
                           {x0 + 2, y0 - 7}, {x0 + 2, y0 - 6}, {x0 - 2, y0 - 2}}),
                   L.ScrollOff != L.ScrollMax);
    }
    if (T.FShowButton) {
        // The scroll-mode add button follows the right arrow as an 18 x 18 square with cut
        // corners, with the plus inside.
        const int x0 = L.BmPWidth + 20 + L.BmTwidth + 20;
        const int y0 = FTop + 4;
        FillAddButton(canvas, T.FButtonDown ? fsActive : T.FHotButton ? fsHot : fsNormal,
                      Points({{x0 + 1, y0 + 17}, {x0, y0 + 16}, {x0, y0 + 1}, {x0 + 1, y0}, {x0 + 16, y0},
                              {x0 + 17, y0 + 1}, {x0 + 17, y0 + 16}, {x0 + 16, y0 + 17}}));
        PaintPlus(canvas, x0 + 4, FTop + 11);
    }
}

}  // namespace vt
