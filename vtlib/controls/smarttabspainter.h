#pragma once
// The smart tab strip's drawing: the whole strip is built in one 32-bit picture (tabs with
// gradient fills and anti-aliased outlines, images, captions, close glyphs, the add button and,
// in scroll mode, the arrows and the scrolling window), which the strip then copies to the
// screen in one go, so it never flickers.
//
// Translucent fills blend over the picture's colours as they do on a device context: the picture
// has no alpha of its own. Where neighbouring tabs overlap, the pixels that the tab drawn next
// will cover with its slanted edge are first put back to the background, so that its
// anti-aliased edge shows the background and not the tab below (unless SeeThruTabs).

#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QRect>

#include <climits>

class QPainter;
class QPen;

namespace vt {

class TVtSmartTabs;
enum TabState : int;

class TSmartTabsPainter {
public:
    explicit TSmartTabsPainter(TVtSmartTabs& ATabs);

    // The strip as it looks now, at its client size.
    QImage PaintStrip();

private:
    enum TFillState { fsNormal, fsHot, fsActive };

    void PaintParentBackground(QImage& AImage) const;
    void MakeTabMask();
    void PaintTabs(QImage& AImage);
    void PaintScrollTabs(QImage& AImage);
    // Draws tab AIndex at ALeft into AImage (the strip picture or the scrolling window's).
    void PaintTab(QImage& AImage, int AIndex, int ALeft, bool AActive, bool ACloseShown);
    // Resets from ABack the pixels of ATarget's columns AFrom.. (the width of an overlap) that
    // the mask's columns AMaskFrom.. cover, rows t to b - 1.
    void CutOverlap(QImage& ATarget, const QImage& ABack, int AFrom, int AMaskFrom) const;
    // The active tab's base line and its opening into the area below it.
    void OpenBaseLine(QImage& AImage, const QImage& ABack, int ALeft, int ARight, int ALineTo) const;
    void FillTabGradient(QPainter& ACanvas, TFillState AState, const QPen& APen, const QPolygon& AOutline) const;
    void FillAddButton(QPainter& ACanvas, TFillState AState, const QPolygon& AOutline) const;
    void PaintPlus(QPainter& ACanvas, int X, int Y) const;
    void PaintArrow(QPainter& ACanvas, const QPolygon& AOutline, bool AEnabled) const;
    void PaintCloseGlyph(QPainter& ACanvas, int ARight, bool AHot) const;
    void PaintCaption(QPainter& ACanvas, QRect ARect, const QString& AText, TabState AState) const;
    int ImageIndexOf(int AIndex) const;
    bool ImageShown(int AIndex) const;
    TabState StateOf(int AIndex) const;
    QColor Color(int ATColor, int AAlpha = 255) const;
    QPen BorderPen(TabState AState) const;
    int TabWidthOf(int AIndex) const;

    TVtSmartTabs& T;
    int FTop = 0;      // t: the tabs' top
    int FBottom = 0;   // b: the client height less 1
    QImage FBack;      // the background copy
    QImage FMask;      // the tab mask: the outline of one normal tab at x = 0, white on black
    // The columns of the picture being drawn that show (the scrolling window's visible part).
    int FVisibleLeft = INT_MIN;
    int FVisibleRight = INT_MAX;
};

}  // namespace vt
