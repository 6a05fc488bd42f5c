#include "platform/vcl/handleexception.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/messagebox.h"

#include <QPointer>
#include <QWidget>

namespace vt::vcl {

void HandleException(const std::exception& AError)
{
    if (dynamic_cast<const EAbort*>(&AError))
        return;
    const auto* error = dynamic_cast<const Exception*>(&AError);
    MessageBox(error ? error->Message() : QString::fromLocal8Bit(AError.what()), Application().Title(),
               MB_OK | MB_ICONERROR);
}

void ExitFailedFor(QWidget* AControl, const std::exception& AError)
{
    // Taking the focus back inside the focus change would fight it; once it is over, it holds.
    QMetaObject::invokeMethod(AControl, [control = QPointer<QWidget>(AControl)] {
        if (control && control->isEnabled() && !control->isHidden())
            control->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
    HandleException(AError);
}

}  // namespace vt::vcl
