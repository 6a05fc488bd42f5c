#pragma once
// The class library's mouse events: the button pressed or released, the modifier keys and the
// mouse buttons held (Delphi's TShiftState holds both), and the point in client coordinates.

#include <QFlags>
#include <Qt>

#include <functional>

class QMouseEvent;
class QObject;

namespace vt::vcl {

// Delphi's TMouseButton.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Delphi's TShiftState of a mouse event.
struct TMouseShift {
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
    bool operator==(const TMouseShift&) const = default;
};

// The class library's button of a Qt button; false for buttons it has none for.
bool MouseButtonOf(Qt::MouseButton AButton, TMouseButton& AResult);
// The keys and buttons held at AEvent (Qt leaves the released button out, as Windows does).
TMouseShift MouseShiftOf(const QMouseEvent& AEvent);

using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TMouseShift Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TMouseShift Shift, int X, int Y)>;

}  // namespace vt::vcl
