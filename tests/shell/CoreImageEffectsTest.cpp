// The photo moods on a test picture: each of the eleven at two intensities, judged by regions of the result
// with a tolerance, and the mood stepping and names.
#include "shell/CoreImageEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

constexpr int32_t kSide = 128;

struct Colour {
    double r, g, b;
};

// Four flat quadrants (red, blue, bright grey, dark grey) with a white 8 x 8 square at the centre.
std::vector<uint8_t> Quadrants()
{
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>((y * kSide + x) * 4)];
            Colour c = y < 64 ? (x < 64 ? Colour {200, 60, 60} : Colour {60, 60, 200})
                              : (x < 64 ? Colour {230, 230, 230} : Colour {40, 40, 40});
            if (x >= 60 && x < 68 && y >= 60 && y < 68)
                c = {255, 255, 255};
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = 255;
        }
    }
    return pixels;
}

// Grey rising by 2 per column.
std::vector<uint8_t> Gradient()
{
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>((y * kSide + x) * 4)];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 2);
            p[3] = 255;
        }
    }
    return pixels;
}

std::vector<uint8_t> Filtered(uint32_t mood, float intensity, std::vector<uint8_t> pixels)
{
    CoreImageEffects::ApplyMood(mood, intensity, pixels.data(), kSide, kSide);
    return pixels;
}

const uint8_t* At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
{
    return &pixels[static_cast<size_t>((y * kSide + x) * 4)];
}

// The mean colour of [x0, x1) x [y0, y1).
Colour Mean(const std::vector<uint8_t>& pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Colour sum {0, 0, 0};
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            sum.r += At(pixels, x, y)[0];
            sum.g += At(pixels, x, y)[1];
            sum.b += At(pixels, x, y)[2];
        }
    }
    const double n = static_cast<double>((x1 - x0) * (y1 - y0));
    return {sum.r / n, sum.g / n, sum.b / n};
}

double Brightness(const Colour& c)
{
    return (c.r + c.g + c.b) / 3.0;
}

int32_t CountDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int32_t count = 0;
    for (size_t at = 0; at < a.size(); at += 4)
        count += a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2];
    return count;
}

int32_t CountWhite(const std::vector<uint8_t>& pixels)
{
    int32_t count = 0;
    for (size_t at = 0; at < pixels.size(); at += 4)
        count += pixels[at] == 255 && pixels[at + 1] == 255 && pixels[at + 2] == 255;
    return count;
}

size_t DistinctInRow(const std::vector<uint8_t>& pixels, int32_t y)
{
    std::set<uint8_t> values;
    for (int32_t x = 0; x < kSide; ++x)
        values.insert(At(pixels, x, y)[0]);
    return values.size();
}

constexpr float kLow = 0.25f;
constexpr float kHigh = 1.0f;
// Flat insides of the quadrants, away from every edge and the centre square.
constexpr int32_t kInside0 = 20;
constexpr int32_t kInside1 = 44;

TEST(CoreImageEffectsTest, NormalLeavesThePictureAndEveryMoodKeepsFlatColoursWhereTheyShouldStay)
{
    const std::vector<uint8_t> original = Quadrants();
    EXPECT_EQ(Filtered(0, kHigh, original), original);
    // Moods that move or regroup pixels keep a flat region's colour; corners lie outside the distortions.
    for (const uint32_t mood : {4u, 7u, 8u, 9u, 10u}) {
        for (const float intensity : {kLow, kHigh}) {
            SCOPED_TRACE(testing::Message() << "mood " << mood << " at " << intensity);
            const std::vector<uint8_t> result = Filtered(mood, intensity, original);
            const Colour inside = Mean(result, kInside0, kInside0, kInside1, kInside1);
            EXPECT_NEAR(inside.r, 200, 2);
            EXPECT_NEAR(inside.g, 60, 2);
            EXPECT_NEAR(inside.b, 60, 2);
            for (int32_t c = 0; c < 3; ++c)
                EXPECT_EQ(At(result, 1, 1)[c], At(original, 1, 1)[c]);
        }
    }
}

TEST(CoreImageEffectsTest, ColourMoodsGrowWithTheirIntensity)
{
    const std::vector<uint8_t> original = Quadrants();
    const auto region = [](const std::vector<uint8_t>& pixels, bool redQuadrant) {
        return redQuadrant ? Mean(pixels, kInside0, kInside0, kInside1, kInside1)
                           : Mean(pixels, kInside0, 64 + kInside0, kInside1, 64 + kInside1);
    };
    // Happy: the red quadrant's spread of red over green widens from 140.
    const double happyLow = region(Filtered(1, kLow, original), true).r - region(Filtered(1, kLow, original), true).g;
    const double happyHigh = region(Filtered(1, kHigh, original), true).r - region(Filtered(1, kHigh, original), true).g;
    EXPECT_GT(happyLow, 180);
    EXPECT_GT(happyHigh, happyLow);
    EXPECT_NEAR(happyHigh, 255, 2);
    // Olden: the dark grey turns brown (red over green over blue), more so when stronger.
    const auto dark = [](const std::vector<uint8_t>& pixels) {
        return Mean(pixels, 64 + kInside0, 64 + kInside0, 64 + kInside1, 64 + kInside1);
    };
    for (const float intensity : {kLow, kHigh}) {
        const Colour grey = dark(Filtered(2, intensity, original));
        EXPECT_GT(grey.r, grey.g + 1) << intensity;
        EXPECT_GT(grey.g, grey.b + 1) << intensity;
    }
    const Colour oldenLow = dark(Filtered(2, kLow, original));
    const Colour oldenHigh = dark(Filtered(2, kHigh, original));
    EXPECT_GT(oldenHigh.r - oldenHigh.b, oldenLow.r - oldenLow.b + 5);
    // Gloomy: the bright grey darkens, more so when stronger.
    const double gloomLow = Brightness(region(Filtered(3, kLow, original), false));
    const double gloomHigh = Brightness(region(Filtered(3, kHigh, original), false));
    EXPECT_LT(gloomLow, 230 - 10);
    EXPECT_LT(gloomHigh, gloomLow - 10);
}

TEST(CoreImageEffectsTest, EdgeMoodsLightTheEdgesAndDarkenTheFlats)
{
    const std::vector<uint8_t> original = Quadrants();
    for (const uint32_t mood : {5u, 6u}) {
        for (const float intensity : {kLow, kHigh}) {
            SCOPED_TRACE(testing::Message() << "mood " << mood << " at " << intensity);
            const std::vector<uint8_t> result = Filtered(mood, intensity, original);
            EXPECT_LT(Brightness(Mean(result, kInside0, kInside0, kInside1, kInside1)), 5);
            // The border between the red and the blue quadrant, row 30.
            EXPECT_GT(std::max(At(result, 63, 30)[0], At(result, 64, 30)[0]), 100);
            EXPECT_GT(std::max(At(result, 63, 30)[2], At(result, 64, 30)[2]), 100);
        }
    }
    // Edgy grows with its intensity: a gentle slope (2 per column) gives 5.5 and 10 times its Sobel value of 2.
    const std::vector<uint8_t> gradient = Gradient();
    EXPECT_NEAR(At(Filtered(5, kLow, gradient), 30, 30)[0], 11, 1);
    EXPECT_NEAR(At(Filtered(5, kHigh, gradient), 30, 30)[0], 20, 1);
    // Artsy draws white strokes only.
    const std::vector<uint8_t> artsy = Filtered(6, kHigh, original);
    for (size_t at = 0; at < artsy.size(); at += 4)
        ASSERT_TRUE(artsy[at] == 0 || artsy[at] == 255) << at;
}

TEST(CoreImageEffectsTest, BlurryWidensTheBorderWithItsIntensity)
{
    const std::vector<uint8_t> original = Quadrants();
    const std::vector<uint8_t> low = Filtered(4, kLow, original);
    const std::vector<uint8_t> high = Filtered(4, kHigh, original);
    // Red 200 meets blue's 60 at column 64; column 60 is 4 pixels inside the red.
    EXPECT_GT(At(low, 63, 30)[0], 60 + 10);
    EXPECT_LT(At(low, 63, 30)[0], 200 - 10);
    EXPECT_NEAR(At(low, 58, 30)[0], 200, 3);
    EXPECT_LT(At(high, 58, 30)[0], 200 - 10);
}

TEST(CoreImageEffectsTest, PixellyAndCrystallineGroupPixelsInCellsOfTheirSize)
{
    const std::vector<uint8_t> gradient = Gradient();
    // Pixelly: cells of 8i + 2 aligned on the centre 64; one value per cell along a row.
    struct Case {
        float intensity;
        int32_t cell;
    };
    for (const Case& c : {Case {kLow, 4}, Case {kHigh, 10}}) {
        SCOPED_TRACE(c.cell);
        const std::vector<uint8_t> result = Filtered(7, c.intensity, gradient);
        for (int32_t x = 64; x < 64 + c.cell; ++x)
            EXPECT_EQ(At(result, x, 40)[0], At(result, 64, 40)[0]) << x;
        EXPECT_NE(At(result, 64 + c.cell, 40)[0], At(result, 64, 40)[0]);
        EXPECT_NE(At(result, 63, 40)[0], At(result, 64, 40)[0]);
        EXPECT_NEAR(static_cast<double>(DistinctInRow(result, 40)), 128.0 / c.cell, 2.0);
    }
    // Crystalline: cells about 6i + 4 across, so a row keeps roughly one value per cell.
    const size_t low = DistinctInRow(Filtered(8, kLow, gradient), 40);
    const size_t high = DistinctInRow(Filtered(8, kHigh, gradient), 40);
    EXPECT_LT(low, 128u / 3);
    EXPECT_GT(low, 128u / 12);
    EXPECT_LT(high, low);
}

TEST(CoreImageEffectsTest, BloatedSwellsAndTwistedTurnsTheCentreMoreWhenStronger)
{
    const std::vector<uint8_t> original = Quadrants();
    const int32_t white = CountWhite(original);
    const int32_t bloatedLow = CountWhite(Filtered(9, kLow, original));
    const int32_t bloatedHigh = CountWhite(Filtered(9, kHigh, original));
    EXPECT_GT(bloatedLow, white);
    EXPECT_GT(bloatedHigh, bloatedLow);
    // Twisted: the quadrant borders near the centre turn; the further the twist, the more pixels change.
    const int32_t twistedLow = CountDiffering(Filtered(10, kLow, original), original);
    const int32_t twistedHigh = CountDiffering(Filtered(10, kHigh, original), original);
    EXPECT_GT(twistedLow, 50);
    EXPECT_GT(twistedHigh, twistedLow * 2);
    // A twirl moves pixels around the centre: it keeps the white square's size within a few pixels.
    EXPECT_NEAR(CountWhite(Filtered(10, kHigh, original)), white, 16);
}

TEST(CoreImageEffectsTest, MoodsStepRoundAndTheNameStaysEmptyUntilTheFirstFilter)
{
    CoreImageEffects& effects = *CoreImageEffects::coreImageEffects;
    effects.SetFilterIndex(0);
    effects.SwitchToPrevFilter();
    EXPECT_EQ(effects.GetFilterIndex(), 10u);
    effects.SwitchToNextFilter();
    EXPECT_EQ(effects.GetFilterIndex(), 0u);
    EXPECT_STREQ(CoreImageEffectsGetFilterMoodName(), "");
    effects.SetFilterIntensity(2.0);
    EXPECT_FLOAT_EQ(effects.GetFilterIntensity(), 1.0f);
    effects.SetFilterIntensity(0.5);
}

} // namespace
