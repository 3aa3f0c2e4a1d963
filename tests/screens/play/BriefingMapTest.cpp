// The briefing's animated map: the sheet's shape and texture window, the roll, the phases and the wave over time,
// the scan lines' ring, and the drawn map read back from the frame as it unrolls and turns.
#include "screens/BriefingMap.h"
#include "screens/BriefingScreen.h"

#include "display/GLBuffer.h"
#include "foundation/RandomNumber.h"
#include "shell/GameGlobals.h"

#include "PlayProgram.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kEdge = 1.0 / 192.0;

TEST(BriefingMapSheet, TheLongerSideIs120AndTheWindowCropsThePicturesEmptyMargin)
{
    struct Case {
        double w, h;
        double width, height, minU, maxU, minV, maxV;
    };
    const Case cases[] = {
        {1000.0, 1000.0, 120.0, 120.0, 0.0, 1.0, 0.0, 1.0},
        {2000.0, 1000.0, 120.0, 60.0, 0.0, 1.0, 0.25 + kEdge, 0.75 - kEdge},
        {1000.0, 4000.0, 30.0, 120.0, 0.375 + kEdge, 0.625 - kEdge, 0.0, 1.0},
        {0.0, -5.0, 120.0, 120.0, 0.0, 1.0, 0.0, 1.0}, // no size known: square
    };
    auto map = std::make_unique<BriefingMap>();
    for (const Case& c : cases) {
        map->SetUp(nullptr, c.w, c.h, 0.0);
        EXPECT_DOUBLE_EQ(map->mapWidth, c.width) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(map->mapHeight, c.height) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(map->mapU[0][0], c.minU);
        EXPECT_DOUBLE_EQ(map->mapU[0][BriefingMap::kCells], c.maxU);
        EXPECT_DOUBLE_EQ(map->mapV[0][0], c.minV);
        EXPECT_DOUBLE_EQ(map->mapV[BriefingMap::kCells][0], c.maxV);
        EXPECT_DOUBLE_EQ(map->mapX[0][0], -c.width / 2.0);
        EXPECT_DOUBLE_EQ(map->mapZ[BriefingMap::kCells][0], c.height / 2.0);
    }
}

TEST(BriefingMapSheet, ItLiesRolledASecondUnrollsOverFourAndThenWavesAndScansWhileItTurns)
{
    RandomNumber::Seed(7);
    auto map = std::make_unique<BriefingMap>();
    map->SetUp(nullptr, 1000.0, 1000.0, 10.0);
    double radius = 0.0, spiral = 0.0;
    const double dt = 0.01;
    double now = 10.0;
    const auto advanceTo = [&](double until) {
        while (now < until - 1e-9) {
            now += dt;
            map->Advance(now, dt);
        }
    };
    advanceTo(10.99);
    EXPECT_EQ(map->mapPhase, BriefingMap::kRolled);
    map->RollShape(now, &radius, &spiral);
    EXPECT_DOUBLE_EQ(radius, 6.0);
    EXPECT_DOUBLE_EQ(spiral, 0.1);
    // Rolled, the sheet's far edge curls back over its middle.
    double x = 0.0, y = 0.0, z = 0.0;
    map->DrawnVertex(now, 0, BriefingMap::kCells, &x, &y, &z);
    EXPECT_LT(std::fabs(x), 12.0);
    advanceTo(11.02);
    ASSERT_EQ(map->mapPhase, BriefingMap::kUnrolling);
    const double released = map->mapPhaseTime;
    map->RollShape(released + 4.0, &radius, &spiral);
    EXPECT_DOUBLE_EQ(radius, 8198.0);
    EXPECT_DOUBLE_EQ(spiral, 0.0);
    advanceTo(released + 4.0);
    EXPECT_EQ(map->mapPhase, BriefingMap::kUnrolling);
    advanceTo(released + 4.02);
    ASSERT_EQ(map->mapPhase, BriefingMap::kFlat);
    // 45 degrees a second from 220.
    EXPECT_NEAR(std::fmod(map->mapDisplayAngle - 220.0 + 360.0, 360.0), std::fmod(45.0 * (now - 10.0), 360.0), 1e-6);

    // Flat: the lines move between their ends, a ring starts where they cross, the wave rises 8 units high,
    // enters from outside the sheet and has left it completely before the next pause.
    bool sawWave = false, sawRing = false;
    double highest = -100.0;
    uint32_t waves = 0;
    uint32_t previous = map->mapPhase;
    const double end = now + 30.0;
    while (now < end) {
        now += dt;
        const double ringStart = map->ring.startTime;
        map->Advance(now, dt);
        for (const BriefingMap::ScanLine* line : {&map->hLine, &map->vLine}) {
            ASSERT_GE(line->position, 0.0);
            ASSERT_LE(line->position, 1.0);
        }
        if (map->ring.startTime != ringStart) {
            sawRing = true;
            // At the crossing of the two lines, radius 1 and already grown by its first step.
            EXPECT_GE(map->ring.h, 0.0);
            EXPECT_LE(map->ring.v, 1.0);
            EXPECT_DOUBLE_EQ(map->ring.radius, 1.0 + 1.25 * 10.0 * dt);
            EXPECT_DOUBLE_EQ(map->ring.strength, 1.0);
        }
        if (map->mapPhase == BriefingMap::kWave) {
            sawWave = true;
            for (int32_t r = 0; r <= BriefingMap::kCells; ++r)
                for (int32_t c = 0; c <= BriefingMap::kCells; ++c)
                    highest = std::fmax(highest, map->mapY[r][c]);
        }
        if (previous == BriefingMap::kWave && map->mapPhase == BriefingMap::kFlat) {
            ++waves;
            for (int32_t r = 0; r <= BriefingMap::kCells; ++r)
                for (int32_t c = 0; c <= BriefingMap::kCells; ++c)
                    ASSERT_DOUBLE_EQ(map->mapY[r][c], BriefingMap::kGroundY);
        }
        previous = map->mapPhase;
    }
    EXPECT_TRUE(sawWave);
    EXPECT_TRUE(sawRing);
    EXPECT_GE(waves, 2u);
    EXPECT_GT(highest, -3.0);
    EXPECT_LE(highest, -2.0);
}

// The drawn map, read back from the frame: the rolled sheet covers a little of the screen, the flat one much more,
// and it turns.
TEST(BriefingMapPicture, TheMapReadBackGrowsAsItUnrollsAndChangesAsItTurns)
{
    ASSERT_TRUE(playtest::BeginGame(0));
    BriefingMap& map = briefing.map;
    ASSERT_NE(map.mapImage, nullptr);
    const int32_t width = static_cast<int32_t>(displayAreaWidth);
    const int32_t height = static_cast<int32_t>(displayAreaHeight);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    const auto readBack = [&](std::vector<uint8_t>* out) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        map.Draw();
        glFinish();
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        *out = pixels;
        int64_t lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] > 24 || pixels[i + 1] > 24 || pixels[i + 2] > 24 ? 1 : 0;
        return lit;
    };
    const double start = map.mapPhaseTime;
    std::vector<uint8_t> rolled, flat, turned;
    const int64_t rolledLit = readBack(&rolled);
    double now = start;
    while (map.mapPhase < BriefingMap::kFlat) {
        now += 0.02;
        map.Advance(now, 0.02);
    }
    const int64_t flatLit = readBack(&flat);
    now += 1.0;
    map.Advance(now, 1.0);
    const int64_t turnedLit = readBack(&turned);
    EXPECT_GT(rolledLit, 0);
    EXPECT_GT(flatLit, 2 * rolledLit) << rolledLit << " then " << flatLit;
    EXPECT_GT(turnedLit, 0);
    size_t changed = 0;
    for (size_t i = 0; i < flat.size(); ++i)
        changed += flat[i] != turned[i] ? 1 : 0;
    EXPECT_GT(changed, flat.size() / 100);
    playtest::EndGame();
}

} // namespace
