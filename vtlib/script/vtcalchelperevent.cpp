/*
 * On destruction, reports the object through script::NotifyObjectFreed.
 */
#include "vtlib/script/vtcalchelperevent.h"

#include "platform/script/scriptref.h"

namespace vt {

TVtCalcHelperEvent::~TVtCalcHelperEvent()
{
    script::NotifyObjectFreed(this);
}

}  // namespace vt
