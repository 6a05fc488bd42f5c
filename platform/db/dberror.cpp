#include "platform/db/dberror.h"

namespace vt::db {

QString EADDBEngineException::ClassName() const
{
    return QStringLiteral("EADDBEngineException");
}

QString EIBInterBaseError::ClassName() const
{
    return QStringLiteral("EIBInterBaseError");
}

}  // namespace vt::db
