/*
 * Implements the exception base and its helpers. The message is kept twice, as a QString and as
 * UTF-8 bytes, so what() can return a pointer that lives as long as the object, and SetMessage
 * updates both together. CloneWithMessage depends on each class overriding NewCopy, and the free
 * functions use dynamic_cast so that our exceptions and foreign std::exceptions are handled alike.
 */
#include "platform/rtl/exception.h"

#include <typeinfo>

namespace vt {

Exception::Exception(const QString& msg) : FMessage(msg), FWhat(msg.toUtf8()) {}

Exception::~Exception() = default;

void Exception::SetMessage(const QString& msg)
{
    FMessage = msg;
    FWhat = msg.toUtf8();
}

std::unique_ptr<Exception> Exception::CloneWithMessage(const QString& msg) const
{
    std::unique_ptr<Exception> copy(NewCopy());
    Exception& made = *copy;
    // A class written without VT_EXCEPTION_COPYABLE would come back as its base.
    Q_ASSERT(typeid(made) == typeid(*this));
    made.SetMessage(msg);
    return copy;
}

void Abort()
{
    throw EAbort(QStringLiteral("Operation aborted"));
}

bool IsAbort(const std::exception& e)
{
    return dynamic_cast<const EAbort*>(&e) != nullptr;
}

QString ExceptionClassName(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->ClassName();
    return QStringLiteral("Exception");
}

QString ExceptionMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

}  // namespace vt
