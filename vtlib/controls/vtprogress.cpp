/*
 * Draws a progress bar into an off-screen image on each paint and copies that image to the widget.
 * Paint draws a one- or two-pixel frame, turns Position and Max into a percentage in FCurValue,
 * and fills the inner area in proportion, with the colours or with the two pictures. PaintText
 * then writes the centred text into a second image and XORs it onto the first. The setters store a
 * value and schedule a repaint, except SetPosition, which repaints at once. GetPosition and
 * ProgressText read FCurValue, so they reflect the last paint.
 */
#include "vtlib/controls/vtprogress.h"

#include "platform/vcl/color.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"

#include <QPainter>

#include <cmath>

namespace vt {

namespace {

// The run-time library's Round: halves to the even neighbour.
qint64 RoundHalfEven(double AValue)
{
    // std::nearbyint follows the current rounding mode, which by default rounds to nearest with
    // ties to even: 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(AValue));
}

// A rectangle by its edges, the right and bottom ones outside it.
QRect Edges(int ALeft, int ATop, int ARight, int ABottom)
{
    // Example: Edges(2, 2, 98, 33) is the 96-by-31 rectangle at (2, 2).
    return QRect(ALeft, ATop, ARight - ALeft, ABottom - ATop);
}

// One frame line around ARect (top and left in ATop, bottom and right in ABottom); ARect shrinks
// by it.
void Frame3D(QPainter& APainter, QRect& ARect, const QColor& ATop, const QColor& ABottom)
{
    // r and b are the last pixel column and row inside ARect; for a 100-by-35 rect at the origin
    // they are 99 and 34, and the adjust leaves 98 by 33 at (1, 1).
    const int l = ARect.left(), t = ARect.top(), r = ARect.left() + ARect.width() - 1,
              b = ARect.top() + ARect.height() - 1;
    APainter.setPen(ATop);
    APainter.drawLine(l, b, l, t);
    APainter.drawLine(l, t, r, t);
    APainter.setPen(ABottom);
    APainter.drawLine(r, t, r, b);
    APainter.drawLine(r, b, l, b);
    ARect.adjust(1, 1, -1, -1);
}

// APicture with its white pixels see-through.
QImage WhiteTransparent(const QImage& APicture)
{
    // The copy is made 32-bit with alpha so a pixel can be cleared; APicture itself is left
    // unchanged.
    QImage result = APicture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // Only pure white matches, because the mask ignores the alpha byte; a match becomes fully
        // transparent.
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF)
                line[x] = 0;
    }
    return result;
}

}  // namespace

TVTProgress::TVTProgress(QWidget* AParent)
    : QWidget(AParent), FBackColor(vcl::clWhite), FForeColor(vcl::clBlue), FBorderStyle(vcl::bsSingle)
{
    resize(100, 35);
}

TVTProgress::~TVTProgress() = default;

void TVTProgress::SetBackColor(int AValue)
{
    FBackColor = AValue;
    update();
}

void TVTProgress::SetForeColor(int AValue)
{
    FForeColor = AValue;
    update();
}

void TVTProgress::SetBorderStyle(int AValue)
{
    FBorderStyle = AValue;
    update();
}

void TVTProgress::SetCtl3D(bool AValue)
{
    FCtl3D = AValue;
    update();
}

void TVTProgress::SetPosition(double AValue)
{
    // An equal or negative value returns without painting; a value above Max is not stored but
    // still reaches the immediate repaint.
    if (AValue == FPosition || AValue < 0)
        return;
    if (AValue <= FMax)
        FPosition = AValue;
    // Painted now rather than when the event loop gets to it: long loops handle no events.
    if (isVisible())
        repaint();
}

void TVTProgress::SetMax(double AValue)
{
    if (AValue == FMax)
        return;
    FMax = AValue;
    update();
}

void TVTProgress::SetMin(double AValue)
{
    if (AValue == FMin || AValue < 0)
        return;
    FMin = AValue;
    update();
}

void TVTProgress::SetShowText(bool AValue)
{
    FShowText = AValue;
    update();
}

void TVTProgress::SetOriention(int AValue)
{
    if (AValue == FOriention)
        return;
    FOriention = TOreiention(AValue);
    // The fill restarts from zero in the new direction; the next paint recomputes FCurValue from
    // it.
    FPosition = 0;
    update();
}

void TVTProgress::SetBackImage(const QImage& AValue)
{
    FBackImage = AValue;
    FitToPicture(AValue);
    update();
}

void TVTProgress::SetForeImage(const QImage& AValue)
{
    FForeImage = AValue;
    FitToPicture(AValue);
    update();
}

void TVTProgress::SetStatement(const QString& AValue)
{
    if (AValue == FStatement)
        return;
    FStatement = AValue;
    update();
}

void TVTProgress::SetShowPosition(bool AValue)
{
    FShowPosition = AValue;
    update();
}

int TVTProgress::Align() const
{
    return vcl::GetAlign(this);
}

void TVTProgress::SetAlign(int AValue)
{
    vcl::SetAlign(this, vcl::TAlign(AValue));
}

int TVTProgress::GetPosition() const
{
    // FCurValue is set only in Paint, so this is the percentage last drawn, not one computed from
    // the current Position.
    return int(RoundHalfEven(FCurValue));
}

QString TVTProgress::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtProgress\r\nVeltrosa Yazılım\r\n22.09.2003");
}

QString TVTProgress::ProgressText() const
{
    QString text = FStatement;
    // Example: Statement "Load", Position 30, Max 60 and a last-painted 50 percent give "Load
    // (30/60) %50"; without ShowPosition, "Load %50".
    if (FShowPosition)
        text += QStringLiteral(" (%1/%2)").arg(RoundHalfEven(FPosition)).arg(RoundHalfEven(FMax));
    return text + QStringLiteral(" %") + QString::number(RoundHalfEven(FCurValue));
}

void TVTProgress::FitToPicture(const QImage& APicture)
{
    // This acts only at design time and for a non-null picture; at run time, setting a picture
    // leaves the size alone.
    if (!(vcl::ComponentState(this) & vcl::csDesigning) || APicture.isNull())
        return;
    // The added border is 2 for a 3D single frame, 1 for a flat one and 0 without a frame.
    const int border = FBorderStyle == vcl::bsSingle ? (FCtl3D ? 2 : 1) : 0;
    resize(APicture.width() + border, APicture.height() + border);
    // A picture taller than it is wide selects vtHorizontal, which fills from the bottom up; this
    // also resets Position to 0.
    SetOriention(width() < height() ? vtVertical : vtHorizontal);
}

void TVTProgress::Paint()
{
    if (TmpBmp.size() != size())
        TmpBmp = QImage(size(), QImage::Format_RGB32);
    TmpBmp.fill(palette().color(QPalette::Window));
    QPainter painter(&TmpBmp);
    QRect inner = rect();
    // With Ctl3D, two frame lines are drawn, so the bar area is inset 2 pixels on each side; a
    // flat frame insets 1.
    if (FBorderStyle == vcl::bsSingle) {
        if (FCtl3D) {
            Frame3D(painter, inner, vcl::ColorToQColor(vcl::clBtnShadow), vcl::ColorToQColor(vcl::clBtnHighlight));
            Frame3D(painter, inner, Qt::black, vcl::ColorToQColor(vcl::clBtnHighlight));
        } else {
            Frame3D(painter, inner, Qt::black, Qt::black);
        }
    }
    const int left = inner.left(), top = inner.top(), right = inner.left() + inner.width(),
              bottom = inner.top() + inner.height();

    // The percentage: Position 30 with Max 60 gives 30 / 0.6 = 50; a Max of 0 or less gives 0.
    FCurValue = FMax > 0 ? FPosition / (FMax / 100) : 0;
    // vtVertical fills along the width and vtHorizontal along the height; an inner width of 96 at
    // 50 percent gives a fill of 48 pixels.
    const int extent = FOriention == vtVertical ? right - left : bottom - top;
    const int fill = int(RoundHalfEven(double(extent) / 100 * FCurValue));
    const QColor back = vcl::ColorToQColor(FBackColor);
    const QColor fore = vcl::ColorToQColor(FForeColor);
    // The pictures are used only when both are set; if either is missing, the bar is drawn with
    // the colours.
    const bool pictures = !FBackImage.isNull() && !FForeImage.isNull();
    const QRect pictureRect = Edges(left, top, right - 1, bottom - 1);

    if (FOriention == vtVertical) {
        if (!pictures) {
            painter.fillRect(Edges(left + fill, top, right, bottom), back);
            if (FPosition > 0)
                painter.fillRect(Edges(left, top, left + fill, bottom), fore);
        } else {
            painter.drawImage(pictureRect, FBackImage);
            if (FPosition > 0 && right > 0) {
                // The foreground is cropped to the share fill/right of its width, less one column.
                // Example: a 96-wide picture, fill 48 and right 98 give round(47.02) - 1 = 46
                // columns, stretched over the 48 filled pixels.
                const int sourceWidth = int(RoundHalfEven(double(FForeImage.width()) * fill / right)) - 1;
                if (sourceWidth > 0)
                    painter.drawImage(Edges(left, top, left + fill, bottom - 1), FForeImage,
                                      QRect(0, 0, sourceWidth, FForeImage.height()));
            }
        }
    } else if (!pictures) {
        // The fore colour then covers fill pixels from the bottom edge up.
        painter.fillRect(inner, back);
        if (FPosition > 0)
            painter.fillRect(Edges(left, bottom - fill, right, bottom), fore);
    } else if (FPosition == 0) {
        painter.drawImage(pictureRect, FBackImage);
    } else {
        // The whole foreground is drawn first, then the unfilled upper part is covered with the
        // matching top slice of the background; the white pixels of both let the window colour
        // beneath show.
        painter.drawImage(inner, WhiteTransparent(FForeImage));
        if (bottom > 0) {
            // Example: a 31-high background, fill 15 and bottom 33 give 31 - round(14.09) = 17
            // rows, stretched over the top bottom - fill rows.
            const int sourceHeight =
                FBackImage.height() - int(RoundHalfEven(double(FBackImage.height()) * fill / bottom));
            if (sourceHeight > 0)
                painter.drawImage(Edges(left, top, right, bottom - fill), WhiteTransparent(FBackImage),
                                  QRect(0, 0, FBackImage.width(), sourceHeight));
        }
    }
    // The painter is ended so that all drawing is in TmpBmp before PaintText changes its pixels
    // directly.
    painter.end();
    if (FShowText)
        PaintText();
}

void TVTProgress::PaintText()
{
    if (TxtBmp.size() != size())
        TxtBmp = QImage(size(), QImage::Format_RGB32);
    // Black outside the text leaves those bar pixels unchanged under the XOR.
    TxtBmp.fill(Qt::black);
    QString text = ProgressText();
    // The handler sees the text on each paint and may change it before it is measured and drawn.
    if (OnProgressChangeText)
        OnProgressChangeText(this, text);
    {
        QPainter painter(&TxtBmp);
        painter.setFont(font());
        painter.setPen(Qt::white);
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text);
        const int textHeight = metrics.height();
        // The text box is centred on the whole widget, frame included, using the font's advance
        // width and line height.
        const QRect at(width() / 2 - textWidth / 2, height() / 2 - textHeight / 2, textWidth, textHeight);
        painter.drawText(at, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    // White text over black: the exclusive-or leaves the bar where the text is not and inverts
    // it where it is.
    for (int y = 0; y < TmpBmp.height(); ++y) {
        auto* target = reinterpret_cast<QRgb*>(TmpBmp.scanLine(y));
        const auto* source = reinterpret_cast<const QRgb*>(TxtBmp.constScanLine(y));
        // The mask keeps each target pixel's alpha byte and changes only its colour channels.
        for (int x = 0; x < TmpBmp.width(); ++x)
            target[x] ^= source[x] & 0x00FFFFFF;
    }
}

void TVTProgress::paintEvent(QPaintEvent*)
{
    Paint();
    QPainter(this).drawImage(0, 0, TmpBmp);
}

}  // namespace vt
