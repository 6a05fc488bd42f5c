#pragma once
// Text between Qt and UNO (both UTF-16) and UNO exceptions as automation errors.

#include "platform/ole/dispatch.h"

#include <rtl/ustring.hxx>

#include <QString>

namespace vt::ole::uno {

inline QString ToQString(const rtl::OUString& AText)
{
    return QString(reinterpret_cast<const QChar*>(AText.getStr()), AText.getLength());
}

inline rtl::OUString ToOUString(const QString& AText)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(AText.utf16()), sal_Int32(AText.size()));
}

// Inside a catch block for a UNO exception: the EOleException to raise for it, with the
// exception's type and message (the target's for a failure inside a called method).
EOleException CaughtUnoException();

}  // namespace vt::ole::uno
