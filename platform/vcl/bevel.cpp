/*
 * Paints the bevel from the button shadow and highlight colours. The style picks which of the two
 * is drawn first (top and left) and which second (bottom and right). The shape picks a box, a
 * frame or a doubled line along one edge. The setters only store the value and schedule a repaint.
 */
#include "platform/vcl/bevel.h"

#include "platform/vcl/color.h"

#include <QPainter>

namespace vt::vcl {

TBevel::TBevel(QWidget* AParent) : QWidget(AParent)
{
    // Mouse events pass through to what lies beneath, so the bevel never takes clicks from the
    // controls it groups.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(50, 50);
}

TBevel::~TBevel() = default;

void TBevel::SetShape(int AValue)
{
    FShape = TBevelShape(AValue);
    update();
}

void TBevel::SetStyle(int AValue)
{
    FStyle = TBevelStyle(AValue);
    update();
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor shadow = ColorToQColor(clBtnShadow);
    const QColor light = ColorToQColor(clBtnHighlight);
    const QColor first = FStyle == bsLowered ? shadow : light;
    const QColor second = FStyle == bsLowered ? light : shadow;
    // The last pixel column and row; on the 50 x 50 default both are 49.
    const int r = width() - 1;
    const int b = height() - 1;
    // Each line is a dark and a light one side by side, as the class library draws it.
    const auto hline = [&](int y) {
        painter.setPen(first);
        painter.drawLine(0, y, r, y);
        painter.setPen(second);
        painter.drawLine(0, y + 1, r, y + 1);
    };
    const auto vline = [&](int x) {
        painter.setPen(first);
        painter.drawLine(x, 0, x, b);
        painter.setPen(second);
        painter.drawLine(x + 1, 0, x + 1, b);
    };
    switch (FShape) {
    case bsBox:
        // Lowered puts the dark lines on the top and left edges and the light ones on the bottom
        // and right.
        painter.setPen(first);
        painter.drawLine(0, 0, r, 0);
        painter.drawLine(0, 0, 0, b);
        painter.setPen(second);
        painter.drawLine(r, 0, r, b);
        painter.drawLine(0, b, r, b);
        break;
    case bsFrame:
        painter.setPen(first);
        // The two rectangles are offset by one pixel, so each edge shows a dark and a light line
        // side by side; with r = b = 49 the first covers 0..48 and the second 1..49.
        painter.drawRect(0, 0, r - 1, b - 1);
        painter.setPen(second);
        painter.drawRect(1, 1, r - 1, b - 1);
        break;
    case bsTopLine:
        hline(0);
        break;
    case bsBottomLine:
        // b - 1, so the second line of the pair, at b, stays inside the widget.
        hline(b - 1);
        break;
    case bsLeftLine:
        vline(0);
        break;
    case bsRightLine:
        // Likewise r - 1 keeps the second column at r.
        vline(r - 1);
        break;
    case bsSpacer:
        break;
    }
}

}  // namespace vt::vcl
