#include "vtlib/core/task/utils_task.h"

#include "platform/threads/synchronize.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace vt::TUtils {

void Wait(int ASeconds)
{
    if (ASeconds <= 0)
        return;
    const int ms = int(std::min<qint64>(qint64(ASeconds) * 1000, INT_MAX));
    WaitPumping([] { return false; }, ms, 10);
}

}  // namespace vt::TUtils
