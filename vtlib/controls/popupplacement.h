#pragma once
// Where the popup host puts a popup: beside a control, moved onto the screen, at a grid cell, and
// how it slides in. Pure functions over the screen geometry handed to them, so that every case
// (several monitors, negative coordinates) can be tried without those screens. Screen width and
// height are those of the primary screen, whose top-left corner is the origin, as on Windows.

#include "platform/vcl/controls.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vt {

// The screens a popup is placed on.
struct TPopupScreens {
    QSize Primary;            // the primary screen's size
    QList<QRect> Monitors;    // every monitor's geometry, the primary one among them

    // The screens the window system reports now.
    static TPopupScreens Current();
    // The monitor that contains APoint, or nullptr.
    const QRect* MonitorAt(QPoint APoint) const;
};

// The point beside a control whose client origin is at AOrigin and whose size is APositionControl
// for a popup of size APopup, on the side AAlign; AChosen gets the side taken. Bottom turns to
// top when the popup would reach the screen's bottom edge, top turns to bottom when it would
// reach the top edge, right turns to left at the right edge, left to right at the left edge,
// each test once in that order (so bottom with no room either way ends at bottom). Sides other
// than top, bottom, left and right give AOrigin itself.
QPoint ControlPosition(QPoint AOrigin, QSize APositionControl, QSize APopup, vcl::TAlign AAlign, QSize AScreen,
                       vcl::TAlign& AChosen);
// AP moved so that a popup of size APopup fits: an X left of every monitor becomes 0; the right
// edge is kept within the primary screen's width plus the left edge of the monitor that holds
// X; a Y above every monitor becomes 0; the bottom edge is kept within the primary height.
QPoint PositionOnScreen(QPoint AP, QSize APopup, const TPopupScreens& AScreens);
// The popup's top-left corner at a grid cell ACell (grid client coordinates) of a grid whose
// client origin is AGridOrigin: over the cell (ARowOffset lower) when the popup fits below that
// within AScreenHeight, else ending at the cell's top edge.
QPoint GridCellPosition(QPoint AGridOrigin, const QRect& ACell, QSize APopup, int ARowOffset, int AScreenHeight);

// The window animation's slide flags for a side: top 8 (upwards), bottom 4 (downwards), left 2
// (leftwards), right 1 (rightwards), 0 for any other side.
int SlideFlags(vcl::TAlign AAlign);
// The part of a popup of size ASize shown after AProgress (0 to 1) of a slide with AFlags: it
// grows from the edge it slides away from; without a direction the whole popup.
QRect SlideReveal(QSize ASize, int AFlags, double AProgress);

}  // namespace vt
