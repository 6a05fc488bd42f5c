/*
 * Marks a QObject as a part its owner keeps by setting a dynamic property, and reads that property
 * back.
 */
#include "platform/rtl/ownerkept.h"

#include <QObject>
#include <QVariant>

namespace vt {

namespace {

const char kKeptForOwner[] = "_vt_kept_for_owner";

}  // namespace

void KeepForOwner(QObject* AObject)
{
    if (AObject)
        AObject->setProperty(kKeptForOwner, true);
}

bool KeptForOwner(const QObject* AObject)
{
    return AObject && AObject->property(kKeptForOwner).toBool();
}

}  // namespace vt
