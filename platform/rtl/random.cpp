#include "platform/rtl/random.h"

#include <chrono>

namespace vt {

namespace {

qint32& Seed()
{
    static qint32 seed = 0;
    return seed;
}

}  // namespace

qint32 RandSeed()
{
    return Seed();
}

void SetRandSeed(qint32 ASeed)
{
    Seed() = ASeed;
}

void Randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Seed() = qint32(quint32(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

int Random(int ARange)
{
    Seed() = qint32(quint32(Seed()) * 0x08088405u + 1u);
    return int((qint64(quint32(Seed())) * ARange) >> 32);
}

int RandomRange(int AFrom, int ATo)
{
    // The width and the sum wrap around as the 32-bit arithmetic of the original does.
    const quint32 low = quint32(AFrom > ATo ? ATo : AFrom);
    const quint32 high = quint32(AFrom > ATo ? AFrom : ATo);
    return int(quint32(Random(int(high - low))) + low);
}

}  // namespace vt
