#include "platform/vcl/handleexception.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/messagebox.h"

namespace vt::vcl {

void HandleException(const std::exception& AError)
{
    if (dynamic_cast<const EAbort*>(&AError))
        return;
    const auto* error = dynamic_cast<const Exception*>(&AError);
    MessageBox(error ? error->Message() : QString::fromLocal8Bit(AError.what()), Application().Title(),
               MB_OK | MB_ICONERROR);
}

}  // namespace vt::vcl
