// An enemy helicopter drawn on Mesa and read back: the body, the rotor over its hub, the shadow under it at its
// height, and the death fade that takes the rotor with the body.
#include "HelicopterTestWorld.h"
#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace enemiestest;

namespace {

// The grey the screen is cleared to; after the fade each sampled pixel must come back to within 8
// of its first channel, 200.
constexpr std::array<int32_t, 3> kBackground = {200, 200, 200};

class EnemyHelicopterDrawingTest : public spritetest::GLTest {
protected:
    // Sets up the GL base first and returns at once on a fatal failure or a skip, so the placement
    // and the world are built only once the base is ready.
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        placement = std::make_unique<ScreenPlacement>(kWidth, kHeight);
        world = std::make_unique<HelicopterTestWorld>();
    }
    // Releases the world and then the placement, the reverse of their creation, and only after
    // that lets the GL base tear down.
    void TearDown() override
    {
        world.reset();
        placement.reset();
        GLTest::TearDown();
    }
    // Reads one framebuffer pixel at coordinates truncated to integers, so 128.0 reads column 128;
    // index 0 is the channel the red sheet fills at 230 and index 2 the one the blue sheet fills.
    std::array<int32_t, 4> Pixel(double x, double y) const
    {
        return ReadPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }

    std::unique_ptr<ScreenPlacement> placement;
    std::unique_ptr<HelicopterTestWorld> world;
};

TEST_F(EnemyHelicopterDrawingTest, TheRotorTurnsOverItsHubAboveTheBodyAndFadesWithIt)
{
    // Two solid sheets, 7100 at 12 by 24 in red for the body and 7101 at 24 by 4 in blue for the
    // rotor, so each part can be told apart by colour.
    ASSERT_TRUE(spritetest::AddPlainSheet(world->base.weapons.sprites, 7100, 12, 24, {230, 40, 30, 255}));
    ASSERT_TRUE(spritetest::AddPlainSheet(world->base.weapons.sprites, 7101, 24, 4, {40, 40, 230, 255}));
    auto record = Gunship();
    record.normalImageID = 7100;
    // With the roll and pitch images off and the rotor speed 0, the body and the rotor are drawn
    // in one known place.
    record.useRollImage = record.usePitchImage = 0;
    record.rotor1ImageID = 7101;
    record.rotor1Y = 8.0f;
    record.rotor1Z = 0.0f;
    record.rotor1Speed = 0.0f; // a still rotor across the body
    world->AddHelicopter(1000, record);
    world->Load();
    // The player is put far off so the helicopter neither turns away nor fires during the step.
    world->base.targets.player.x = 3500.0;
    EnemyHelicopter* helicopter = world->Start(0, 128.0, 128.0);
    // Speed 0 keeps it at 128, 128 through the step, so the step only places the rotor.
    helicopter->speed = 0.0;
    world->Step();

    Clear(kBackground[0], kBackground[1], kBackground[2]);
    world->pool.DrawHelicopters();
    // The body is sampled 6 from the centre, outside the 4-high rotor strip around 136; at 136,
    // inside the body, the rotor must be drawn over it, blue and not red.
    const std::array<int32_t, 4> body = Pixel(128.0, 122.0);
    EXPECT_GT(body[0], 180) << "the body behind the hub";
    const std::array<int32_t, 4> rotor = Pixel(128.0, 136.0);
    EXPECT_GT(rotor[2], 180) << "the rotor over the body, 8 ahead";
    EXPECT_LT(rotor[0], 80);
    const std::array<int32_t, 4> blade = Pixel(138.0, 136.0);
    EXPECT_GT(blade[2], 180) << "the blade reaches out across the body";
    // The shadow sample lies 32 along each axis from the centre, past the body's 12 by 24, and
    // must be darker than the background yet grey, with its first two channels within 8 of each
    // other.
    const std::array<int32_t, 4> shadow = Pixel(128.0 + 32.0, 128.0 - 32.0);
    EXPECT_LT(shadow[0], 170) << "the shadow 32 right and down, at the height";
    EXPECT_NEAR(shadow[0], shadow[1], 8);

    // Forced into the explode mode at a full fade fraction, the body, blade and shadow samples
    // must all be back to the background.
    helicopter->mode = EnemyHelicopter::Exploding;
    helicopter->fadeFraction = 1.0;
    Clear(kBackground[0], kBackground[1], kBackground[2]);
    world->pool.DrawHelicopters();
    for (const auto& faded : {Pixel(128.0, 122.0), Pixel(138.0, 136.0), Pixel(160.0, 96.0)})
        EXPECT_NEAR(faded[0], kBackground[0], 8) << "body, rotor and shadow faded out";
}

} // namespace
