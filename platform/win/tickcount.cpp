#include "platform/win/tickcount.h"

#include <time.h>

namespace vt::win {

quint32 GetTickCount()
{
    // CLOCK_BOOTTIME counts the time the machine slept, as Windows' tick count does.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return quint32(quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u);
}

}  // namespace vt::win
