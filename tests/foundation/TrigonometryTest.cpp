// Sine and cosine tables: the entries each angle reads, angles that are not finite or very large, and the state
// before the tables are built.
#include "foundation/Trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Two pi to full double precision. The first test checks that it equals angle360 exactly.
constexpr double kTwoPi = 6.283185307179586;

class TrigonometryTest : public testing::Test {
protected:
    // The tables are built before each test. Later calls keep what is already built, as the last
    // test shows.
    void SetUp() override { ASSERT_TRUE(Trigonometry::Initialize()); }
};

TEST_F(TrigonometryTest, TablesHoldAccumulatedSteps)
{
    EXPECT_EQ(Trigonometry::pi, 3.141592653589793);
    EXPECT_EQ(Trigonometry::angle360, kTwoPi);
    // 7199 steps span the 7200 entries, so entry 0 sits at 0 and entry 7199 at two pi.
    EXPECT_EQ(Trigonometry::angleDelta, kTwoPi / 7199.0);
    EXPECT_EQ(Trigonometry::sinTable[0], 0.0);
    EXPECT_EQ(Trigonometry::cosTable[0], 1.0);
    // Entry 7199 stands at 2 pi up to the accumulated rounding.
    EXPECT_NEAR(Trigonometry::sinTable[7199], 0.0, 1e-9);
    EXPECT_NEAR(Trigonometry::cosTable[7199], 1.0, 1e-9);
    // Entries built by repeated steps stay within 1e-12 of the directly computed sine and cosine.
    EXPECT_NEAR(Trigonometry::sinTable[1800], std::sin(1800 * kTwoPi / 7199.0), 1e-12);
    EXPECT_NEAR(Trigonometry::cosTable[3600], std::cos(3600 * kTwoPi / 7199.0), 1e-12);
}

TEST_F(TrigonometryTest, EachAngleReadsItsEntry)
{
    // Indices truncate rather than round. Pi is 3599.5 steps and reads entry 3599. -0.5 becomes 2π
    // - 0.5 ≈ 5.7832, or 6626.1 steps, so 6626. 7 becomes 7 - 2π ≈ 0.7168, or 821.3 steps, so 821.
    // NaN and infinities read entry 0.
    const struct {
        const char* name;
        double angle;
        int32_t index;
    } cases[] = {
        {"zero", 0.0, 0},
        {"negative zero", -0.0, 0},
        {"2 pi", kTwoPi, 0},
        {"4 pi", 2.0 * kTwoPi, 0},
        {"-2 pi", -kTwoPi, 0},
        {"a tiny negative", -1e-300, 0},
        {"-0.5 is 2 pi - 0.5", -0.5, 6626},
        {"7 is 7 - 2 pi", 7.0, 821},
        {"just below 2 pi", std::nextafter(kTwoPi, 0.0), 7198},
        {"one step", kTwoPi / 7199.0 * 1.5, 1},
        {"pi", 3.141592653589793, 3599},
        {"a billion", 1e9, 661},
        {"minus a billion", -1e9, 6537},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"infinity", std::numeric_limits<double>::infinity(), 0},
        {"minus infinity", -std::numeric_limits<double>::infinity(), 0},
        {"more turns than 32 bits count", 1e300, Trigonometry::TableIndex(std::fmod(1e300, kTwoPi))},
        {"the largest double", -std::numeric_limits<double>::max(),
            Trigonometry::TableIndex(std::fmod(-std::numeric_limits<double>::max(), kTwoPi))},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const int32_t index = Trigonometry::TableIndex(test.angle);
        EXPECT_EQ(index, test.index);
        // Sin and Cos must return exactly the entry that TableIndex picks, with no interpolation.
        EXPECT_EQ(Trigonometry::Sin(test.angle), Trigonometry::sinTable[test.index]);
        EXPECT_EQ(Trigonometry::Cos(test.angle), Trigonometry::cosTable[test.index]);
    }
}

TEST_F(TrigonometryTest, EveryAngleStaysInsideTheTable)
{
    // Across many turns both ways, and at the edges of every turn, the index never leaves 0 .. 7199 and the
    // lookup stays within one table step of the true value.
    for (double angle = -200.0; angle <= 200.0; angle += 0.0137) {
        // nextafter toward -1e9 and 1e9 gives the doubles just below and just above each angle.
        for (const double probe : {angle, std::nextafter(angle, -1e9), std::nextafter(angle, 1e9)}) {
            const int32_t index = Trigonometry::TableIndex(probe);
            ASSERT_GE(index, 0) << probe;
            ASSERT_LE(index, 7199) << probe;
            ASSERT_NEAR(Trigonometry::Sin(probe), std::sin(probe), 0.0012) << probe;
        }
    }
    for (int32_t turns = -1000; turns <= 1000; ++turns) {
        // Exact multiples of two pi are where the reduced angle comes closest to 0 or a full turn.
        // Their neighbours must still index 0..7199.
        for (const double probe : {turns * kTwoPi, std::nextafter(turns * kTwoPi, -1e9), std::nextafter(turns * kTwoPi, 1e9)}) {
            const int32_t index = Trigonometry::TableIndex(probe);
            ASSERT_GE(index, 0) << probe;
            ASSERT_LE(index, 7199) << probe;
        }
    }
}

TEST_F(TrigonometryTest, BeforeTheTablesAreBuiltLookupsAnswerZeroAndASecondBuildKeepsThem)
{
    // With the flag cleared, both lookups answer 0, even Cos(0), which would otherwise be 1. The
    // flag is set again at once so the tables stay usable.
    Trigonometry::initialized = false;
    EXPECT_EQ(Trigonometry::Sin(1.0), 0.0);
    EXPECT_EQ(Trigonometry::Cos(0.0), 0.0);
    Trigonometry::initialized = true;

    // A planted value shows whether Initialize rewrites the table while initialized is true. The
    // real entry is put back afterwards for later tests.
    const double kept = Trigonometry::sinTable[10];
    Trigonometry::sinTable[10] = 42.0;
    EXPECT_TRUE(Trigonometry::Initialize());
    EXPECT_EQ(Trigonometry::sinTable[10], 42.0) << "nothing is rebuilt";
    Trigonometry::sinTable[10] = kept;
}

} // namespace
