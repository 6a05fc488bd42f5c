/*
 * Animates a ring of Steps dots: the timer advances FFrame by one step every FrameMs, each step
 * schedules a repaint, and paintEvent shades every dot by how far it trails the current one.
 */
#include "installer/waitanimation.h"

#include <QPainter>

namespace vt {

TWaitAnimation::TWaitAnimation(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    FTimer.setInterval(FrameMs);
    connect(&FTimer, &QTimer::timeout, this, &TWaitAnimation::NextFrame);
}

void TWaitAnimation::Start()
{
    // Guarded so that a second Start leaves the running timer's countdown alone instead of
    // restarting it.
    if (!FTimer.isActive())
        FTimer.start();
}

void TWaitAnimation::Stop()
{
    FTimer.stop();
}

void TWaitAnimation::NextFrame()
{
    FFrame = (FFrame + 1) % Steps;
    update();
}

void TWaitAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    // Drawing happens in a 64-unit square centred on the widget, so the ring (radius 22, dots of
    // radius 4.5) scales with the shorter side.
    p.scale(side / 64.0, side / 64.0);
    p.setPen(Qt::NoPen);
    // Dot i fades with its distance behind the brightest one, which is the frame's dot.
    for (int i = 0; i < Steps; ++i) {
        const int behind = (FFrame - i + Steps) % Steps;
        QColor dot(0x1a, 0x5f, 0xb4);
        // Alpha runs from 238 for the frame's dot down to 238 - 11 * 18 = 40 for the dot that
        // follows it.
        dot.setAlpha(238 - behind * 18);
        p.setBrush(dot);
        p.save();
        p.rotate(i * 360.0 / Steps);
        p.drawEllipse(QPointF(0, -22), 4.5, 4.5);
        p.restore();
    }
}

}  // namespace vt
