// A formation of enemy aircraft drawn on Mesa and read back: each body at its slot, its shadow beside it, the glow.
#include "EnemiesTestWorld.h"
#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace enemiestest;

namespace {

// The clear colour. The shadow and empty-space checks compare against it.
constexpr std::array<int32_t, 3> kBackground = {200, 200, 200};

// ScreenPlacement is made before the world and released after it, in reverse order, before
// GLTest's own teardown. Nothing is built if GLTest's setup failed or was skipped.
class EnemyAircraftDrawingTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        placement = std::make_unique<ScreenPlacement>(kWidth, kHeight);
        world = std::make_unique<EnemiesTestWorld>();
    }
    void TearDown() override
    {
        world.reset();
        placement.reset();
        GLTest::TearDown();
    }
    // Adds a single-colour sheet to the world's sprite store. A failure ends only this helper,
    // through ASSERT.
    void AddSheet(uint32_t id, uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
    {
        ASSERT_TRUE(spritetest::AddPlainSheet(world->weapons.sprites, id, width, height, colour));
    }
    // Screen coordinates are truncated to whole pixels.
    std::array<int32_t, 4> Pixel(double x, double y) const
    {
        return ReadPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }

    std::unique_ptr<ScreenPlacement> placement;
    std::unique_ptr<EnemiesTestWorld> world;
};

TEST_F(EnemyAircraftDrawingTest, AVeeOfThreeIsDrawnAtItsSlotsWithShadowsAndTheLeadersGlow)
{
    // A red 12 x 12 body and a blue 8 x 8 glow, so each can be told apart in the read-back
    // colours.
    AddSheet(7000, 12, 12, {230, 40, 30, 255}); // body
    AddSheet(7001, 8, 8, {40, 40, 255, 255});   // glow
    auto record = Fighter();
    record.useNormalImage = 1;
    record.normalImageID = 7000;
    record.useGlowImage = 1;
    record.glowImageID = 7001;
    record.glowOffsetY = -20.0f;
    record.glowRed = 0.0f;
    record.glowGreen = 0.0f;
    record.glowBlue = 1.0f;
    record.joinsFormations = 1;
    // A chance of 100 with joinsFormations set makes both later starts join the leader.
    record.formationChance = 100.0f;
    world->AddAircraft(1000, record);
    world->Load();
    EnemyAircraft* leader = world->Start(0, 128.0, 160.0, 0.0, false);
    leader->formationIndex = 36; // (-2, -2), (2, -2)
    EnemyAircraft* left = world->Start(0, 0, 0, 0.0, false);
    EnemyAircraft* right = world->Start(0, 0, 0, 0.0, false);
    ASSERT_EQ(left->leadAircraft, leader);
    ASSERT_EQ(right->leadAircraft, leader);
    for (EnemyAircraft* member : {left, right}) {
        // Each wing is placed at the leader plus its formation offset. From the leader at (128,
        // 160), that gives (96, 128) and (160, 128).
        member->x = leader->x + member->GetLeaderDeltaX();
        member->y = leader->y + member->GetLeaderDeltaY();
    }
    // One frame without motion picks each aircraft's image.
    for (const auto* node = world->pool.Head(); node != nullptr; node = node->Next())
        const_cast<EnemyAircraft&>(node->element).speed = 0.0;
    // Positions are set again after the step, so the drawn points are exactly the slot points
    // checked below.
    world->Step();
    for (EnemyAircraft* member : {left, right}) {
        member->x = leader->x + member->GetLeaderDeltaX();
        member->y = leader->y + member->GetLeaderDeltaY();
    }

    Clear(kBackground[0], kBackground[1], kBackground[2]);
    world->pool.DrawAircraft();

    for (const EnemyAircraft* aircraft : {leader, left, right}) {
        SCOPED_TRACE(aircraft->x);
        // Body pixels must be red: high red, low green.
        const std::array<int32_t, 4> body = Pixel(aircraft->x, aircraft->y);
        EXPECT_GT(body[0], 180);
        EXPECT_LT(body[1], 80);
        // The shadow: offset by the height to the right and down, darker than the ground, not red.
        const std::array<int32_t, 4> shadow = Pixel(aircraft->x + 7.5, aircraft->y - 7.5);
        EXPECT_LT(shadow[0], 170);
        EXPECT_NEAR(shadow[0], shadow[1], 8);
    }
    EXPECT_EQ(left->x, 96.0);
    EXPECT_EQ(right->x, 160.0);
    EXPECT_EQ(left->y, 128.0);
    // The glow sits 20 below the leader and adds strong blue.
    const std::array<int32_t, 4> glow = Pixel(leader->x, leader->y - 20.0);
    EXPECT_GT(glow[2], 240) << "blue added under the leader";
    // (128, 110) lies between the wings' x positions and below all three bodies, so it must stay
    // background.
    const std::array<int32_t, 4> between = Pixel(128.0, 110.0);
    EXPECT_NEAR(between[0], kBackground[0], 8) << "nothing drawn between the slots";
}

} // namespace
