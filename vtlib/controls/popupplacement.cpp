/*
 * Computes popup positions from screen geometry passed in as values. TPopupScreens::Current takes
 * one snapshot of the primary screen's size and each monitor's rectangle, and PositionOnScreen
 * queries that snapshot through MonitorAt. ControlPosition, GridCellPosition and the slide helpers
 * take plain sizes, so only Current reads the live screens.
 */
#include "vtlib/controls/popupplacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vt {

TPopupScreens TPopupScreens::Current()
{
    TPopupScreens screens;
    // Without a primary screen, Primary keeps QSize's default, which is the invalid size -1 x -1.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.Primary = primary->geometry().size();
    for (const QScreen* screen : QGuiApplication::screens())
        screens.Monitors.append(screen->geometry());
    return screens;
}

const QRect* TPopupScreens::MonitorAt(QPoint APoint) const
{
    // The first monitor in list order that holds the point wins. The pointer points into Monitors
    // and lives only as long as this object does.
    for (const QRect& monitor : Monitors)
        if (monitor.contains(APoint))
            return &monitor;
    return nullptr;
}

QPoint ControlPosition(QPoint AOrigin, QSize APositionControl, QSize APopup, vcl::TAlign AAlign, QSize AScreen,
                       vcl::TAlign& AChosen)
{
    QPoint p = AOrigin;
    vcl::TAlign side = AAlign;
    // Example for alBottom: origin y 700, control height 20, popup height 150, screen height 768.
    // Then 700 + 150 + 20 = 870 >= 768 turns the side to alTop, and 700 - 150 = 550 > 0 keeps it
    // there, so the result's y is 550.
    if (side == vcl::alBottom && p.y() + APopup.height() + APositionControl.height() >= AScreen.height())
        side = vcl::alTop;
    if (side == vcl::alTop && p.y() - APopup.height() <= 0)
        side = vcl::alBottom;
    if (side == vcl::alRight && p.x() + APopup.width() + APositionControl.width() >= AScreen.width())
        side = vcl::alLeft;
    if (side == vcl::alLeft && p.x() - APopup.width() <= 0)
        side = vcl::alRight;
    AChosen = side;
    switch (side) {
    case vcl::alTop: p.ry() -= APopup.height(); break;
    case vcl::alBottom: p.ry() += APositionControl.height(); break;
    case vcl::alLeft: p.rx() -= APopup.width(); break;
    case vcl::alRight: p.rx() += APositionControl.width(); break;
    default: break;
    }
    return p;
}

QPoint PositionOnScreen(QPoint AP, QSize APopup, const TPopupScreens& AScreens)
{
    int x = AP.x();
    int y = AP.y();
    if (x < 0 && !AScreens.MonitorAt(QPoint(x, 0)))
        x = 0;
    int width = AScreens.Primary.width();
    // Example: a monitor at x -1280 beside a 1920-wide primary. X -500 lies on that monitor, so it
    // is kept, and the limit becomes 1920 - 1280 = 640; a 429-wide popup ends at -71 and X stays.
    if (const QRect* monitor = AScreens.MonitorAt(QPoint(x, 0)))
        width += monitor->left();
    if (x + APopup.width() > width)
        x = width - APopup.width();
    if (y < 0 && !AScreens.MonitorAt(QPoint(0, y)))
        y = 0;
    if (y + APopup.height() > AScreens.Primary.height())
        y = AScreens.Primary.height() - APopup.height();
    return QPoint(x, y);
}

QPoint GridCellPosition(QPoint AGridOrigin, const QRect& ACell, QSize APopup, int ARowOffset, int AScreenHeight)
{
    const int top = AGridOrigin.y() + ACell.top();
    const int y = top + APopup.height() + ARowOffset < AScreenHeight ? top + ARowOffset : top - APopup.height();
    return QPoint(AGridOrigin.x() + ACell.left(), y);
}

int SlideFlags(vcl::TAlign AAlign)
{
    switch (AAlign) {
    case vcl::alTop: return 8;
    case vcl::alBottom: return 4;
    case vcl::alLeft: return 2;
    case vcl::alRight: return 1;
    default: return 0;
    }
}

QRect SlideReveal(QSize ASize, int AFlags, double AProgress)
{
    const double done = std::clamp(AProgress, 0.0, 1.0);
    const int w = ASize.width();
    const int h = ASize.height();
    // Example: 429 x 291 at progress 0.5 with flags 8 gives shownH = lround(145.5) = 146, so the
    // rectangle is (0, 145, 429, 146), anchored at the bottom.
    const int shownW = int(std::lround(w * done));
    const int shownH = int(std::lround(h * done));
    switch (AFlags) {
    case 8: return QRect(0, h - shownH, w, shownH);
    case 4: return QRect(0, 0, w, shownH);
    case 2: return QRect(w - shownW, 0, shownW, h);
    case 1: return QRect(0, 0, shownW, h);
    default: return QRect(QPoint(0, 0), ASize);
    }
}

}  // namespace vt
