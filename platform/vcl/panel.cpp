/*
 * Paints a Delphi-style panel: an outer bevel, a border gap and an inner bevel nested inside the
 * widget's rectangle, with the caption aligned in what remains. The bevel and border setters
 * recompute the contents margins, so children laid out in the panel start at the same depth that
 * Paint draws to.
 */
#include "platform/vcl/panel.h"

#include "platform/vcl/handleexception.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vt::vcl {

namespace {

// Lines AWidth deep along the edges of ARect, light at the top and left, dark at the bottom and
// right (swapped for a lowered cut); ARect shrinks by the depth.
void Frame3D(QPainter& canvas, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width)
{
    // Each pass draws a one-pixel ring and shrinks the rectangle; it stops early once the
    // rectangle is too small, so a tiny panel gets fewer rings.
    for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
        canvas.setPen(topLeft);
        canvas.drawLine(rect.topLeft(), rect.topRight());
        canvas.drawLine(rect.topLeft(), rect.bottomLeft());
        canvas.setPen(bottomRight);
        canvas.drawLine(rect.bottomLeft(), rect.bottomRight());
        canvas.drawLine(rect.topRight(), rect.bottomRight());
        rect.adjust(1, 1, -1, -1);
    }
}

}  // namespace

TPanel::TPanel(QWidget* AParent) : QFrame(AParent)
{
    setAutoFillBackground(true);
    UpdateMargins();
}

void TPanel::SetCaption(const QString& AValue)
{
    if (AValue == FCaption)
        return;
    FCaption = AValue;
    update();
}

void TPanel::SetBevelOuter(int AValue)
{
    FBevelOuter = TBevelCut(AValue);
    UpdateMargins();
}

void TPanel::SetBevelInner(int AValue)
{
    FBevelInner = TBevelCut(AValue);
    UpdateMargins();
}

void TPanel::SetBevelWidth(int AValue)
{
    // The bevel width is kept at 1 or more, and the border width below at 0 or more.
    FBevelWidth = std::max(AValue, 1);
    UpdateMargins();
}

void TPanel::SetBorderWidth(int AValue)
{
    FBorderWidth = std::max(AValue, 0);
    UpdateMargins();
}

void TPanel::SetAlignment(int AValue)
{
    FAlignment = TAlignment(AValue);
    update();
}

QColor TPanel::Color() const
{
    return palette().color(backgroundRole());
}

void TPanel::SetColor(const QColor& AValue)
{
    QPalette p = palette();
    p.setColor(backgroundRole(), AValue);
    setPalette(p);
}

void TPanel::SetParentBackground(bool AValue)
{
    // With a parent background the panel does no fill of its own, so the parent shows through.
    setAutoFillBackground(!AValue);
    update();
}

void TPanel::UpdateMargins()
{
    // Example: a raised outer bevel, a lowered inner bevel, bevel width 1 and border width 2 give
    // margins of 4 on each side; a bevel set to bvNone adds nothing.
    const int m = (FBevelOuter != bvNone ? FBevelWidth : 0) + FBorderWidth +
                  (FBevelInner != bvNone ? FBevelWidth : 0);
    setContentsMargins(m, m, m, m);
    update();
}

void TPanel::paintEvent(QPaintEvent* AEvent)
{
    QPainter canvas(this);
    Paint(canvas);
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    QFrame::mouseDoubleClickEvent(AEvent);
    // Only a left double click fires OnDblClick, run through CallEventHandler after QFrame's own
    // handling.
    if (AEvent->button() == Qt::LeftButton && OnDblClick)
        CallEventHandler([this] { OnDblClick(this); });
}

void TPanel::Paint(QPainter& ACanvas)
{
    QRect r = rect();
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // bvSpace takes up the depth without drawing, so the inner parts sit where they would with a
    // drawn bevel.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvRaised)
            Frame3D(ACanvas, r, light, dark, FBevelWidth);
        else if (cut == bvLowered)
            Frame3D(ACanvas, r, dark, light, FBevelWidth);
        else if (cut == bvSpace)
            r.adjust(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
    };
    bevel(FBevelOuter);
    r.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    bevel(FBevelInner);
    if (!FCaption.isEmpty()) {
        const Qt::Alignment h = FAlignment == taLeftJustify    ? Qt::AlignLeft
                                : FAlignment == taRightJustify ? Qt::AlignRight
                                                               : Qt::AlignHCenter;
        ACanvas.setPen(palette().color(foregroundRole()));
        ACanvas.setFont(font());
        // TextShowMnemonic draws a letter marked with an ampersand underlined instead of showing
        // the ampersand.
        ACanvas.drawText(r, int(h | Qt::AlignVCenter | Qt::TextShowMnemonic), FCaption);
    }
}

}  // namespace vt::vcl
