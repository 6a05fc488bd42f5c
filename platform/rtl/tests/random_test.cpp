#include "platform/rtl/random.h"

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { FSaved = RandSeed(); }
    void TearDown() override { SetRandSeed(FSaved); }

private:
    qint32 FSaved = 0;
};

TEST_F(RandomTest, ASeedGivesTheGeneratorsSequence)
{
    // The generator steps the seed by seed * $08088405 + 1 and scales its 32 bits to the range.
    SetRandSeed(0);
    EXPECT_EQ(Random(100), 0);
    EXPECT_EQ(RandSeed(), 1);
    EXPECT_EQ(Random(1000), 31);  // seed $08088406
    EXPECT_EQ(RandSeed(), 0x08088406);
    SetRandSeed(0);
    const int first = Random(1 << 30);
    SetRandSeed(0);
    EXPECT_EQ(Random(1 << 30), first);
}

TEST_F(RandomTest, NumbersStayInTheirRange)
{
    Randomize();
    for (int i = 0; i < 2000; ++i) {
        const int r = Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        const int n = Random(-5);
        ASSERT_LE(n, 0);
        ASSERT_GE(n, -5);
        const int a = RandomRange(10, 13);
        ASSERT_GE(a, 10);
        ASSERT_LT(a, 13);
        const int b = RandomRange(13, 10);  // the bounds in either order
        ASSERT_GE(b, 10);
        ASSERT_LT(b, 13);
    }
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(RandomRange(4, 4), 4);
    // The width of the whole range wraps to -1 in 32 bits, as in the original arithmetic.
    SetRandSeed(5);
    EXPECT_EQ(RandomRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace vt
