#pragma once
// Windows' GetTickCount: milliseconds since the system started, from the monotonic clock, in 32
// bits that wrap around after 49.7 days as there.

#include <QtGlobal>

namespace vt::win {

// Milliseconds since the system started, modulo 2^32. Any thread.
quint32 GetTickCount();

}  // namespace vt::win
