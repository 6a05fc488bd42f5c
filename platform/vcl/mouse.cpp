/*
 * Converts Qt mouse data into the class library's forms: a Qt button into TMouseButton, and an
 * event's Shift, Ctrl and Alt keys plus its held buttons into TMouseShift.
 */
#include "platform/vcl/mouse.h"

#include <QMouseEvent>

namespace vt::vcl {

bool MouseButtonOf(Qt::MouseButton AButton, TMouseButton& AResult)
{
    switch (AButton) {
    case Qt::LeftButton:
        AResult = mbLeft;
        return true;
    case Qt::RightButton:
        AResult = mbRight;
        return true;
    case Qt::MiddleButton:
        AResult = mbMiddle;
        return true;
    default:
        return false;
    }
}

TMouseShift MouseShiftOf(const QMouseEvent& AEvent)
{
    return {AEvent.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), AEvent.buttons()};
}

}  // namespace vt::vcl
