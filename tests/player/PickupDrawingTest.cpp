// Goodies and a teleporter drawn on Mesa and read back: each at its place, with its halo, flash and recharge image.
#include "PickupTestWorld.h"
#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace pickuptest;

namespace {

// The clear colour. IsBackground allows a difference of up to 24 on each of the red, green and
// blue channels and ignores alpha.
constexpr std::array<int32_t, 3> kBackground = {20, 20, 40};

class PickupDrawingTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // When the GL setup fails or is skipped, view and world stay null and the test body does
        // not run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Play-field (1000, 1000) is drawn at the window's (0, 0).
        view = std::make_unique<spritetest::PlayFieldView>(kWidth, kHeight, 1000.0, 1000.0);
        world = std::make_unique<PickupTestWorld>();
    }
    // The world is released first, then the view, then the base class, which is the reverse of
    // creation order.
    void TearDown() override
    {
        world.reset();
        view.reset();
        GLTest::TearDown();
    }
    void AddSheet(uint32_t id, uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
    {
        ASSERT_NE(spritetest::AddSolidSheet(world->sprites, id, width, height, colour), nullptr);
    }
    std::array<int32_t, 4> Pixel(int32_t x, int32_t y) const { return ReadPixel(x, y); }
    bool IsBackground(int32_t x, int32_t y) const
    {
        const std::array<int32_t, 4> pixel = ReadPixel(x, y);
        for (int32_t c = 0; c < 3; ++c) {
            if (std::abs(pixel[c] - kBackground[c]) > 24)
                return false;
        }
        return true;
    }

    std::unique_ptr<spritetest::PlayFieldView> view;
    std::unique_ptr<PickupTestWorld> world;
};

TEST_F(PickupDrawingTest, GoodiesAndATeleporterAreDrawnWhereTheyAre)
{
    AddSheet(21000, 16, 16, {240, 200, 40, 255});  // goody icon, yellow
    AddSheet(21001, 32, 32, {40, 90, 240, 255});   // halo, blue
    AddSheet(21002, 40, 40, {60, 220, 120, 255});  // teleporter base, green
    AddSheet(21003, 12, 12, {240, 60, 220, 255});  // recharge, magenta
    auto goody = DefaultRecord<GoodyPropertiesResource>();
    goody.imageID = 21000;
    goody.speedMinimum = goody.speedMaximum = 0.0f;
    goody.hitCount = 3;
    ASSERT_TRUE(AddRecord(world->goodies, 1000, goody));
    auto haloed = goody;
    haloed.haloImageUsed = 1;
    haloed.haloImageID = 21001;
    haloed.haloAdditive = 0;
    ASSERT_TRUE(AddRecord(world->goodies, 1001, haloed));
    auto gate = DefaultRecord<TeleporterPropertiesResource>();
    gate.baseImageUsed = 1;
    gate.baseImageID = 21002;
    gate.rechargeImageUsed = 1;
    gate.rechargeImageID = 21003;
    // The overlay and glow images reuse the recharge sheet, so every image id in the record is a
    // sheet that exists.
    gate.overlayImageID = gate.glowImageID = 21003;
    ASSERT_TRUE(AddRecord(world->teleporters, 1000, gate));
    world->Load();

    // A window pixel is the play-field position minus (1000, 1000), so this goody is drawn at (40,
    // 200).
    Goody* plain = world->StartGoody(1000, 1040, 1200);
    Goody* withHalo = world->StartGoody(1001, 1120, 1200);
    Goody* hit = world->StartGoody(1000, 1200, 1200);
    // The teleporter's centre falls at pixel (80, 60). Its 40-unit base spans 60 to 100, and the
    // 12-unit recharge image covers 74 to 86.
    Teleporter* teleporter = world->StartTeleporter(1000, 1080, 1060);
    ASSERT_TRUE(plain && withHalo && hit && teleporter);
    world->Steps(201); // faded in
    (void)hit->DamageGoody(1200, 1200, true);
    world->Steps(50); // half a flash: the green and blue gone
    teleporter->ShipEmerged();

    Clear(kBackground[0], kBackground[1], kBackground[2]);
    world->teleporterList.DrawAllPasses();
    world->goodyList.DrawAllPasses();

    const std::array<int32_t, 4> yellow = Pixel(40, 200);
    EXPECT_GT(yellow[0], 200);
    EXPECT_GT(yellow[1], 160);
    EXPECT_LT(yellow[2], 100);
    // This pixel is 20 below the icon's centre, past its half-width of 8.
    EXPECT_TRUE(IsBackground(40, 220)) << "the icon is 16 units across";
    EXPECT_GT(Pixel(120, 200)[0], 200) << "the goody over its halo";
    // This pixel is 13 from the haloed goody's centre: past the icon's 8 but inside the halo's 16.
    EXPECT_GT(Pixel(133, 200)[2], 150) << "the halo reaches beyond the icon";
    const std::array<int32_t, 4> flashing = Pixel(200, 200);
    EXPECT_GT(flashing[0], 200);
    EXPECT_LT(flashing[1], 60) << "a damaged goody flashes toward red";
    EXPECT_GT(Pixel(65, 60)[1], 180) << "the teleporter's base";
    const std::array<int32_t, 4> recharge = Pixel(80, 60);
    EXPECT_GT(recharge[0], 200) << "disarmed: the recharge image over the base";
    EXPECT_GT(recharge[2], 180);
    // This pixel is 80 from the teleporter's centre, far past its half-width of 20.
    EXPECT_TRUE(IsBackground(160, 60));

    world->Steps(1); // the plane is far away: the flag clears, then the teleporter re-arms
    world->Steps(1);
    ASSERT_TRUE(teleporter->IsReady());
    Clear(kBackground[0], kBackground[1], kBackground[2]);
    world->teleporterList.DrawAllPasses();
    // At the centre, a low red value means the green base shows and the magenta recharge image
    // does not.
    EXPECT_LT(Pixel(80, 60)[0], 120) << "armed again: no recharge image";
}

} // namespace
