/*
 * TImage32 keeps a copy of one QImage and paints it by BitmapAlign, ScaleMode, Scale and
 * Resampler; each setter stores its value and schedules a repaint. GetBitmapRect turns the
 * bitmap's size, the control's size and these settings into the target rectangle. paintEvent draws
 * the bitmap into that rectangle or, for baTile, scales it to that size and tiles the whole
 * control. smResize instead resizes the control to the bitmap whenever the bitmap or the mode is
 * set.
 */
#include "platform/vcl/image32.h"

#include <QPainter>

#include <algorithm>

namespace vt::vcl {

TImage32::TImage32(QWidget* AParent) : QWidget(AParent) {}

void TImage32::SetBitmap(const QImage& AValue)
{
    FBitmap = AValue;
    // smResize makes the control the bitmap's size; a null bitmap leaves the size alone.
    if (FScaleMode == smResize && !FBitmap.isNull())
        resize(FBitmap.size());
    update();
}

void TImage32::SetBitmapAlign(int AValue)
{
    FBitmapAlign = TBitmapAlign(AValue);
    update();
}

void TImage32::SetScaleMode(int AValue)
{
    FScaleMode = TScaleMode(AValue);
    if (FScaleMode == smResize && !FBitmap.isNull())
        resize(FBitmap.size());
    update();
}

void TImage32::SetScale(double AValue)
{
    // Zero or negative scales fall back to 1, so the smScale and smOptimalScaled sizes never
    // collapse or flip.
    FScale = AValue > 0 ? AValue : 1.0;
    update();
}

void TImage32::SetResampler(const QString& AValue)
{
    FResampler = AValue;
    update();
}

bool TImage32::Smooth() const
{
    // Any name other than TNearestResampler, compared without regard to case, counts as smooth.
    return FResampler.compare(QStringLiteral("TNearestResampler"), Qt::CaseInsensitive) != 0;
}

QRect TImage32::GetBitmapRect() const
{
    if (FBitmap.isNull())
        return QRect();
    const int bw = FBitmap.width();
    const int bh = FBitmap.height();
    double w = bw;
    double h = bh;
    switch (FScaleMode) {
    case smNormal:
    case smResize:
        break;
    case smStretch:
        w = width();
        h = height();
        break;
    case smScale:
        w = bw * FScale;
        h = bh * FScale;
        break;
    case smOptimal:
    case smOptimalScaled: {
        // Shrunk to fit, keeping its proportions; never enlarged beyond its own size (times Scale).
        const double own = FScaleMode == smOptimalScaled ? FScale : 1.0;
        // Example: a 400x200 bitmap in a 100x100 control gives fit = min(0.25, 0.5) = 0.25 and a
        // 100x50 rectangle; a 50x20 bitmap gives fit 2, capped by own at 1, so it stays 50x20.
        const double fit = std::min(double(width()) / bw, double(height()) / bh);
        const double zoom = std::min(own, fit);
        w = bw * zoom;
        h = bh * zoom;
        break;
    }
    }
    // Sizes round to the nearest pixel; smNormal and smResize keep the bitmap's own size.
    QRect rect(0, 0, int(w + 0.5), int(h + 0.5));
    // smStretch already fills the control, so only the other modes are centred; baCustom stays at
    // the top left like baTopLeft.
    if (FBitmapAlign == baCenter && FScaleMode != smStretch)
        rect.moveTo((width() - rect.width()) / 2, (height() - rect.height()) / 2);
    return rect;
}

void TImage32::paintEvent(QPaintEvent*)
{
    if (FBitmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Smooth());
    const QRect target = GetBitmapRect();
    if (FBitmapAlign != baTile) {
        painter.drawImage(target, FBitmap);
        return;
    }
    // The bitmap is scaled once to the target size and repeated from the control's origin over the
    // whole control; without baCenter the target always starts at 0,0.
    const QImage tile = FBitmap.scaled(target.size(), Qt::IgnoreAspectRatio,
                                       Smooth() ? Qt::SmoothTransformation : Qt::FastTransformation);
    painter.drawTiledPixmap(rect(), QPixmap::fromImage(tile));
}

}  // namespace vt::vcl
