/*
 * Implements EVtException's public constructors, which log the raise at once, and ToString, which
 * appends the code only when it is not 0. It also implements LogRaise, which formats the line,
 * queues it on the logger and swallows any failure.
 */
#include "vtlib/core/base/vtexception.h"

#include "vtlib/core/log/logger.h"

namespace vt {

EVtException::EVtException(const QString& AMsg) : Exception(AMsg)
{
    LogRaise();
}

EVtException::EVtException(const QString& AMsg, int AErrorNo) : Exception(AMsg), ErrorCode(AErrorNo)
{
    LogRaise();
}

QString EVtException::ToString() const
{
    if (ErrorCode == 0)
        return Exception::ToString();
    return QStringLiteral("%1 (ErrorCode: %2)").arg(Exception::ToString(), QString::number(ErrorCode));
}

void EVtException::LogRaise() const noexcept
{
    try {
        TVtLogger::Instance()->Exception(QStringLiteral("%1 (ErrorCode: %2): %3")
                                             .arg(ClassName(), QString::number(ErrorCode), Message()));
    } catch (...) {
    }
}

}  // namespace vt
