#pragma once
// What an action raises, as one text for a test to compare. Header only: the support library
// does not link the run-time library, the test binaries that use this do.

#include "platform/rtl/exception.h"

#include <QString>

#include <functional>

namespace vt::test {

// "<class name>: <message>" of the exception AAction raises (the class as ExceptionClassName
// gives it), or "no error".
inline QString Raised(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const std::exception& e) {
        return ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e);
    }
    return QStringLiteral("no error");
}

}  // namespace vt::test
