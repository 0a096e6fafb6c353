#include <gtest/gtest.h>

#include <utility>

#include "gwext/gwrandom.h"

namespace {

DWORD g_ticks = 0;
DWORD fakeTicks()
{
    return g_ticks;
}

// The index the table is at, found from the value (the values used here are
// unique in the table).
const float kAt76 = 0.806f, kAt77 = 0.915f, kAt99 = 0.207f, kAt0 = 0.985f, kAt1 = 0.402f;

} // namespace

TEST(GwrandomTable, TickCountChoosesTheStartAndTheIndexWraps)
{
    g_ticks = 1234567;
    gwrandom_restart(fakeTicks);
    EXPECT_FLOAT_EQ(gwrandom_table(), kAt76);
    EXPECT_FLOAT_EQ(gwrandom_table(), kAt77);
    for (int i = 78; i < 99; ++i)
        gwrandom_table();
    EXPECT_FLOAT_EQ(gwrandom_table(), kAt99);
    EXPECT_FLOAT_EQ(gwrandom_table(), kAt0);
    EXPECT_FLOAT_EQ(gwrandom_table(), kAt1);
    // Only the first call reads the tick count.
    g_ticks = 42;
    EXPECT_FLOAT_EQ(gwrandom_table(), 0.651f);
}

TEST(GwrandomTable, ShortTickCountsStartAtZero)
{
    for (DWORD ticks : {DWORD{42}, DWORD{7}, DWORD{0}}) {
        g_ticks = ticks;
        gwrandom_restart(fakeTicks);
        EXPECT_FLOAT_EQ(gwrandom_table(), kAt0) << ticks;
    }
    // From three characters on: ten times the last digit plus the second-last.
    const std::pair<DWORD, float> cases[] = {{190, 0.473f}, {1234, 0.608f}, {100, 0.985f}};
    for (const auto& [ticks, value] : cases) {
        g_ticks = ticks;
        gwrandom_restart(fakeTicks);
        EXPECT_FLOAT_EQ(gwrandom_table(), value) << ticks;
    }
    gwrandom_restart(nullptr);
}

TEST(GwrandomTable, ValuesHaveThreeDecimalsBetweenZeroAndOne)
{
    gwrandom_restart(fakeTicks);
    g_ticks = 0;
    for (int i = 0; i < 100; ++i) {
        const float v = gwrandom_table();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        const float thousandths = v * 1000.0f;
        EXPECT_NEAR(thousandths, static_cast<float>(static_cast<int>(thousandths + 0.5f)), 1e-3f) << i;
    }
    gwrandom_restart(nullptr);
}
