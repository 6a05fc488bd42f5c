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

namespace {

// The generator's step: seed * $08088405 + 1, in 32 bits.
quint32 Next()
{
    Seed() = qint32(quint32(Seed()) * 0x08088405u + 1u);
    return quint32(Seed());
}

}  // namespace

int Random(int ARange)
{
    return int((qint64(Next()) * ARange) >> 32);
}

double Random()
{
    return double(Next()) / 4294967296.0;
}

int RandomRange(int AFrom, int ATo)
{
    // The width and the sum wrap around as the 32-bit arithmetic of the original does.
    const quint32 low = quint32(AFrom > ATo ? ATo : AFrom);
    const quint32 high = quint32(AFrom > ATo ? AFrom : ATo);
    return int(quint32(Random(int(high - low))) + low);
}

}  // namespace vt
