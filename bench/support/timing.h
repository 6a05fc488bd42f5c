#pragma once
// Timing and heap figures shared by the benchmarks that race contestants in one process.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <QtGlobal>

namespace vt::bench {

// The middle value of v (the upper one of an even count); 0 when v is empty.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The seconds f takes on the steady clock.
inline double Seconds(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bytes the C library's heap has handed out and not taken back (small blocks and mapped ones).
inline qint64 HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

}  // namespace vt::bench
