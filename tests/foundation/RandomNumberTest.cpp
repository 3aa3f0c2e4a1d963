// The shared generator: its exact sequence and step count, the forms of a draw, and the start-up seeding.
#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kScale = 2.3283064365387e-10;

TEST(RandomNumber, SequenceAndStepCount)
{
    RandomNumber::Seed(0);
    EXPECT_EQ(RandomNumber::Crank(), 32767U);
    EXPECT_EQ(RandomNumber::numberCranks, 1U);
    // 32767 x 1664525 + 32767 = 54541523442, modulo 2^32.
    EXPECT_EQ(RandomNumber::Crank(), static_cast<uint32_t>(54541523442ULL % 4294967296ULL));
    // The state wraps: (2^32 - 1) x 1664525 + 32767 = -1664525 + 32767 modulo 2^32.
    RandomNumber::Seed(UINT32_MAX);
    EXPECT_EQ(RandomNumber::Crank(), static_cast<uint32_t>(4294967296ULL - 1664525ULL + 32767ULL));

    // Every form takes exactly one step, and each value comes from the new state (near a difference of two
    // products the optimiser may round a last bit differently).
    RandomNumber::Seed(12345);
    uint64_t state = 12345;
    auto next = [&state] {
        state = (state * 1664525ULL + 32767ULL) % 4294967296ULL;
        return static_cast<uint32_t>(state);
    };
    uint32_t s = next();
    EXPECT_DOUBLE_EQ(RandomNumber::Fraction(), s * kScale);
    s = next();
    EXPECT_DOUBLE_EQ(RandomNumber::Range(-3.0, 5.0), -3.0 + 8.0 * (s * kScale));
    s = next();
    EXPECT_NEAR(RandomNumber::CentredRange(10.0), 10.0 * (s * kScale) - 5.0, 1e-12);
    s = next();
    EXPECT_DOUBLE_EQ(RandomNumber::Angle(), 6.283185307179586 * (s * kScale));
    s = next();
    EXPECT_EQ(RandomNumber::IntegerBelow(7), static_cast<uint32_t>(7.0 * (s * kScale)));
    s = next();
    EXPECT_EQ(RandomNumber::CoinFlip(), ((s >> 16) & 1) == 1);
    s = next();
    EXPECT_EQ(RandomNumber::Crank(), s);
    EXPECT_EQ(RandomNumber::numberCranks, 7U);
    EXPECT_EQ(RandomNumber::currentSeed, s);
}

TEST(RandomNumber, FormsAtTheEdgesOfTheState)
{
    const struct {
        uint32_t state;
        bool coin;
    } cases[] = {{0, false}, {0xFFFF, false}, {0x10000, true}, {0x1FFFF, true}, {0x20000, false}, {UINT32_MAX, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.state);
        EXPECT_EQ(RandomNumber::CoinOf(test.state), test.coin);
        const double fraction = RandomNumber::FractionOf(test.state);
        EXPECT_GE(fraction, 0.0);
        EXPECT_LT(fraction, 1.0);
    }
    // The largest state still gives a fraction below 1, so an integer below n never reaches n.
    EXPECT_LT(RandomNumber::FractionOf(UINT32_MAX), 1.0);
    for (const uint32_t n : {1U, 2U, 7U, 1000U, 65536U, 2147483648U, UINT32_MAX}) {
        SCOPED_TRACE(n);
        // Find the seed whose next state is the largest one, then draw.
        // s' = s x 1664525 + 32767 = 2^32 - 1  <=>  s = (2^32 - 32768) x inverse(1664525) modulo 2^32.
        uint32_t inverse = 1;
        for (int32_t round = 0; round < 5; ++round)
            inverse *= 2U - 1664525U * inverse;
        RandomNumber::Seed((UINT32_MAX - 32767U) * inverse);
        EXPECT_EQ(RandomNumber::IntegerBelow(n), n - 1);
        EXPECT_EQ(RandomNumber::currentSeed, UINT32_MAX);
    }
    RandomNumber::Seed(99);
    EXPECT_EQ(RandomNumber::IntegerBelow(0), 0U);
    EXPECT_EQ(RandomNumber::numberCranks, 1U) << "even a draw below 0 takes its step";
}

TEST(RandomNumber, DrawsStayInTheirRanges)
{
    RandomNumber::Seed(2024);
    for (int32_t draw = 0; draw < 20000; ++draw) {
        const double fraction = RandomNumber::Fraction();
        ASSERT_GE(fraction, 0.0);
        ASSERT_LT(fraction, 1.0);
        const double angle = RandomNumber::Angle();
        ASSERT_GE(angle, 0.0);
        ASSERT_LT(angle, 6.283185307179586);
        const double centred = RandomNumber::CentredRange(4.0);
        ASSERT_GE(centred, -2.0);
        ASSERT_LT(centred, 2.0);
        ASSERT_LT(RandomNumber::IntegerBelow(3), 3U);
    }
    EXPECT_EQ(RandomNumber::numberCranks, 80000U);
}

TEST(RandomNumber, SeedingFromTheGameTime)
{
    const struct {
        double gameTime;
        uint32_t seed;
    } cases[] = {
        {0.0, 0},
        {1.5, 1536},
        {1000.0009, 1024000},
        {-3.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {4194303.999, 4294967294U},
        {4194304.0, UINT32_MAX},
        {1e30, UINT32_MAX},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.gameTime);
        RandomNumber::currentSeed = 777;
        RandomNumber::numberCranks = 5;
        RandomNumber::SeedFromGameTime(test.gameTime);
        EXPECT_EQ(RandomNumber::currentSeed, test.seed);
        EXPECT_EQ(RandomNumber::numberCranks, 0U);
    }
}

} // namespace
