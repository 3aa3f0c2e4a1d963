// The carrier drawn on Mesa and read back: ring sprites, hull, raised layer with its shadow, turret, the capture
// lights and chevrons of the area the plane is near, and nothing once destroyed.
#include "CarrierTestWorld.h"
#include "SpriteTestSupport.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/Transformation.h"

#include "TestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace carriertest;

namespace {

constexpr std::array<int32_t, 3> kBackground = {10, 30, 60};
constexpr std::array<int32_t, 3> kHull = {110, 110, 110};

class CarrierDrawingTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Transformation::SetVisibleArea(kWidth, kHeight);
        Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kWidth / 2.0;
        world = std::make_unique<CarrierTestWorld>();
    }
    void TearDown() override
    {
        world.reset();
        Transformation::SetVisibleArea(128.0, 128.0);
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
        GLTest::TearDown();
    }
    void AddSheet(uint32_t id, uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
    {
        spritetest::Sheet sheet;
        sheet.width = width;
        sheet.height = height;
        sheet.fill = colour;
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        auto* image = new SpriteImage();
        ASSERT_TRUE(image->InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        image->resourceID = id;
        ASSERT_TRUE(world->weapons.sprites.InitializeNewSpriteFromPointer(image));
    }
    // A carrier at the origin facing up the screen, drawn with the view centred on it.
    void StartCarrier()
    {
        AddSheet(5000, 40, 120, {static_cast<uint8_t>(kHull[0]), static_cast<uint8_t>(kHull[1]), static_cast<uint8_t>(kHull[2]), 255});
        AddSheet(5001, 8, 16, {220, 40, 40, 255});  // island
        AddSheet(5002, 8, 8, {255, 220, 80, 255});  // capture light
        AddSheet(5003, 10, 10, {40, 40, 200, 255}); // ring sprite
        AddSheet(5004, 12, 12, {200, 200, 60, 255}); // turret gun
        auto turret = weaponstest::DefaultRecord<TurretPropertiesResource>();
        turret.gunImageUsed = 1;
        turret.gunImageID = 5004;
        turret.maxTurnRate = 0.0f;
        ASSERT_TRUE(weaponstest::AddRecord(world->weapons.turrets, 1000, turret));
        auto record = CarrierTestWorld::BasicRecord();
        record.velocity = 0.0f;
        record.yawRate = 0.0f;
        record.baseImageUsed = 1;
        record.baseImageID = 5000;
        record.layerImageUsed[0] = 1;
        record.layerImageID[0] = 5001;
        record.layerOffsetX[0] = 12.0f;
        record.layerHeight[0] = 8.0f;
        record.turretUsed[0] = 1;
        record.turretID[0] = 1000;
        record.turretOffsetY[0] = 40.0f;
        record.captureLightImageUsed = 1;
        record.captureLightImageID = 5002;
        record.deckLength = 100.0f;
        record.captureWidth = 30.0f;
        record.captureLength = 40.0f;
        record.ringImageUsed = 1;
        record.ringImageID = 5003;
        record.ringSpriteCount = 4;
        record.ringRadiusFront = record.ringRadiusRear = record.ringRadiusLeft = record.ringRadiusRight = 90.0f;
        world->Load(record);
        world->Start(1000, 0.0, 0.0, 0.0);
    }
    [[nodiscard]] bool Differs(int32_t x, int32_t y, const std::array<int32_t, 3>& from, int32_t tolerance = 24) const
    {
        const std::array<int32_t, 4> pixel = ReadPixel(x, y);
        for (int32_t c = 0; c < 3; ++c)
            if (std::abs(pixel[c] - from[c]) > tolerance)
                return true;
        return false;
    }

    std::unique_ptr<CarrierTestWorld> world;
};

TEST_F(CarrierDrawingTest, CarrierWithCaptureGuidanceIsDrawnWhereItIs)
{
    StartCarrier();
    // The plane over the rear capture area, flying across it so it is not caught: the rear lights show.
    world->plane.x = 0.0;
    world->plane.y = -70.0;
    world->plane.heading = 1.5;
    world->Step();
    ASSERT_TRUE(world->carrier->rearLightsShown);
    ASSERT_EQ(world->carrier->runState, Carrier::kNoRun);
    Clear(static_cast<uint8_t>(kBackground[0]), static_cast<uint8_t>(kBackground[1]), static_cast<uint8_t>(kBackground[2]));
    world->carrier->Draw();

    const int32_t c = kWidth / 2;
    EXPECT_FALSE(Differs(c - 10, c - 20, kHull, 6)) << "the hull";
    EXPECT_FALSE(Differs(c, c + 100, kBackground, 6)) << "clear water ahead of the bow";
    const std::array<int32_t, 4> island = ReadPixel(c + 12, c);
    EXPECT_GT(island[0], 180);
    EXPECT_LT(island[1], 80);
    EXPECT_TRUE(Differs(c + 19, c - 6, kHull, 6)) << "the island's shadow, down and right of it";
    const std::array<int32_t, 4> gun = ReadPixel(c, c + 40);
    EXPECT_GT(gun[0], 150);
    EXPECT_GT(gun[1], 150);
    // Ring sprites to the four sides, added to the water.
    for (const auto& [x, y] : {std::pair {c, c + 90}, std::pair {c + 90, c}, std::pair {c, c - 90}, std::pair {c - 90, c}}) {
        const std::array<int32_t, 4> ring = ReadPixel(x, y);
        EXPECT_GT(ring[2], kBackground[2] + 20) << x << ", " << y;
    }
    // Rear capture lights: rows at the area's port and starboard edges, from the rear deck end (y -50) astern.
    for (const int32_t x : {c - 15, c + 15})
        for (const int32_t y : {c - 50, c - 70, c - 90})
            EXPECT_GT(ReadPixel(x, y)[0], kBackground[0] + 40) << "light at " << x << ", " << y;
    // No front lights while the plane is astern.
    EXPECT_FALSE(Differs(c - 15, c + 70, kBackground, 6));
    // The first chevron, just astern of the deck end, adds green and blue to the hull.
    const std::array<int32_t, 4> chevron = ReadPixel(c - 5, c - 45);
    EXPECT_GT(chevron[1], kHull[1] + 30);
    EXPECT_GT(chevron[2], kHull[2] + 30);
    EXPECT_LT(std::abs(chevron[0] - kHull[0]), 12);

    world->carrier->lifeState = Carrier::kDestroyed;
    Clear(static_cast<uint8_t>(kBackground[0]), static_cast<uint8_t>(kBackground[1]), static_cast<uint8_t>(kBackground[2]));
    world->carrier->Draw();
    const std::array<int32_t, 4> none = DrawnBox(kBackground);
    EXPECT_EQ(none[0], -1) << "a destroyed carrier is not drawn";
}

#ifdef KESTROVA_DATA_TOOL
// The demo's own carrier with its painted sprites, at half size, three hits taken and the plane over its rear capture
// area. With KESTROVA_SCREENSHOT_HOLD set to a number of seconds the frame stays on the window that long, for a
// screen capture.
TEST_F(CarrierDrawingTest, GeneratedCarrierIsDrawn)
{
    ASSERT_FALSE(testsupport::GeneratedData().empty());
    MPath scenarios;
    const std::filesystem::path scenarioFolder = testsupport::GeneratedData() / "Scenarios";
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, "Kestrova Demo.kstv"));
    (void)world->weapons.sprites.InitializeNewSprites(&file, 20000, 29999, nullptr);
    ASSERT_TRUE(world->weapons.projectiles.ReadProjectileResources(&file, nullptr));
    ASSERT_TRUE(world->weapons.emitters.ReadEmitterResources(&file, nullptr));
    ASSERT_TRUE(world->weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world->weapons.turrets.ReadTurretResources(&file, nullptr));
    ASSERT_TRUE(world->manager.ReadCarrierResources(&file, nullptr));
    world->Start(1000, 0.0, 0.0, 0.3);
    Carrier& carrier = *world->carrier;
    ASSERT_TRUE(carrier.hasBaseSprite);
    ASSERT_TRUE(carrier.damageScarsEnabled);
    carrier.yawSpeed = 0.0f;
    (void)carrier.DamageCarrier(1.0, carrier.WorldX(-20.0, 60.0), carrier.WorldY(-20.0, 60.0));
    (void)carrier.DamageCarrier(1.0, carrier.WorldX(25.0, -90.0), carrier.WorldY(25.0, -90.0));
    (void)carrier.DamageCarrier(1.0, carrier.WorldX(-10.0, -30.0), carrier.WorldY(-10.0, -30.0));
    world->plane.x = carrier.WorldX(20.0, carrier.rearCaptureNear - 30.0);
    world->plane.y = carrier.WorldY(20.0, carrier.rearCaptureNear - 30.0);
    world->plane.heading = carrier.heading + 1.2;
    world->Steps(20);
    ASSERT_TRUE(carrier.rearLightsShown);

    Transformation::SetVisibleArea(2.0 * kWidth, 2.0 * kHeight);
    Transformation::shipTargetX = carrier.x;
    Transformation::shipTargetY = carrier.y - 40.0;
    Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kWidth;
    Clear(28, 70, 110);
    glPushMatrix();
    glScaled(0.5, 0.5, 1.0);
    carrier.Draw();
    glPopMatrix();
    const std::array<int32_t, 4> box = DrawnBox({28, 70, 110});
    EXPECT_GT(box[3] - box[1], 150) << "the hull spans most of the window's height";
    EXPECT_GT(box[2] - box[0], 40);
    if (const char* hold = std::getenv("KESTROVA_SCREENSHOT_HOLD")) {
        (void)window.ShowWindow();
        Clear(28, 70, 110);
        glPushMatrix();
        glScaled(0.5, 0.5, 1.0);
        carrier.Draw();
        glPopMatrix();
        context.SwapBuffers();
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    }
}
#endif

} // namespace
