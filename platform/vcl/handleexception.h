#pragma once
// What the application does with an exception that leaves an event of a control (a focus change,
// a key, a click): the silent EAbort is dropped, any other is shown to the user in an error box
// captioned with the application's title, as the class library's Application.HandleException
// does. Qt's event handlers must not let an exception through; the controls hand it here.

#include <exception>
#include <utility>

class QWidget;

namespace vt::vcl {

// Shows AError (nothing for EAbort).
void HandleException(const std::exception& AError);
// Runs AHandler, the part of a Qt event or signal handler that fires a control's events, as the
// class library's window procedure runs a message: what it raises goes to HandleException, for
// nothing may travel on into Qt.
template <class F>
void CallEventHandler(F&& AHandler)
{
    try {
        std::forward<F>(AHandler)();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}
// Leaving a data-aware control failed: AControl takes the focus back once the focus change
// under way is over, and AError is shown.
void ExitFailedFor(QWidget* AControl, const std::exception& AError);

}  // namespace vt::vcl
