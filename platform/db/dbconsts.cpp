#include "platform/db/dbconsts.h"

#include <QObject>

namespace vt::db {

void DatabaseError(const QString& message, const QObject* component)
{
    if (component && !component->objectName().isEmpty())
        throw EDatabaseError(component->objectName() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

}  // namespace vt::db
