// Shots of each kind, a turret and a tentacle drawn on Mesa and read back, each at its place.
#include "SpriteTestSupport.h"
#include "WeaponsTestWorld.h"

#include "foundation/Transformation.h"
#include "weapons/Tentacle.h"
#include "weapons/Turret.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

using namespace weaponstest;

namespace {

constexpr double kPi = 3.141592653589793;
// The clear colour; DrawnNear counts a pixel as drawn when one channel differs from it by more
// than 24.
constexpr std::array<int32_t, 3> kBackground = {20, 20, 40};

class WeaponsDrawingTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // When the base fixture failed or skipped, nothing is saved and the Transformation statics
        // stay untouched.
        if (HasFatalFailure() || IsSkipped())
            return;
        saved = {Transformation::visibleAreaLeft, Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
            Transformation::visibleAreaTop, Transformation::shipTargetX, Transformation::shipTargetY,
            Transformation::shipTargetDisplayX, Transformation::shipTargetDisplayY};
        // The visible area spans the framebuffer from the origin with the ship target at zero, so
        // the pixel positions checked below equal the world positions.
        Transformation::SetVisibleArea(kWidth, kHeight);
        Transformation::visibleAreaLeft = 0.0;
        Transformation::visibleAreaRight = kWidth;
        Transformation::visibleAreaBottom = 0.0;
        Transformation::visibleAreaTop = kHeight;
        Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
        // The world is made only after the base fixture's SetUp has succeeded.
        world = std::make_unique<WeaponsTestWorld>();
    }
    void TearDown() override
    {
        // The world goes before the base teardown, while the fixture's GL state still stands.
        world.reset();
        // saved[1] is the saved visibleAreaRight; it is zero only when SetUp returned before
        // saving, and then nothing is restored.
        if (saved[1] != 0.0) {
            Transformation::visibleAreaLeft = saved[0];
            Transformation::visibleAreaRight = saved[1];
            Transformation::visibleAreaBottom = saved[2];
            Transformation::visibleAreaTop = saved[3];
            Transformation::shipTargetX = saved[4];
            Transformation::shipTargetY = saved[5];
            Transformation::shipTargetDisplayX = saved[6];
            Transformation::shipTargetDisplayY = saved[7];
        }
        GLTest::TearDown();
    }
    // An opaque sheet of one colour, listed in the world's sprite store.
    void AddSheet(uint32_t id, uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
    {
        spritetest::Sheet sheet;
        sheet.width = width;
        sheet.height = height;
        sheet.fill = colour;
        // The sheet becomes a sprite block in memory, is loaded as an image, tagged with the ID
        // and added to the world's store.
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        auto* image = new SpriteImage();
        ASSERT_TRUE(image->InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        image->resourceID = id;
        ASSERT_TRUE(world->sprites.InitializeNewSpriteFromPointer(image));
    }
    // True when some pixel within `radius` of (x, y) differs from the background.
    bool DrawnNear(int32_t x, int32_t y, int32_t radius = 2) const
    {
        // A (2 * radius + 1)-pixel square, 5 by 5 at the default radius, checked on the three
        // colour channels.
        for (int32_t dy = -radius; dy <= radius; ++dy) {
            for (int32_t dx = -radius; dx <= radius; ++dx) {
                const std::array<int32_t, 4> pixel = ReadPixel(x + dx, y + dy);
                for (int32_t c = 0; c < 3; ++c) {
                    if (std::abs(pixel[c] - kBackground[c]) > 24)
                        return true;
                }
            }
        }
        return false;
    }

    std::array<double, 8> saved {};
    std::unique_ptr<WeaponsTestWorld> world;
};

TEST_F(WeaponsDrawingTest, EachKindOfShotATurretAndATentacleAreDrawnWhereTheyAre)
{
    AddSheet(5000, 4, 8, {255, 230, 60, 255});    // bullet
    AddSheet(5001, 6, 12, {230, 60, 40, 255});    // missile
    AddSheet(5002, 4, 16, {60, 230, 230, 255});   // beam
    AddSheet(5003, 8, 8, {240, 240, 240, 255});   // bomb
    AddSheet(5004, 12, 12, {120, 130, 140, 255}); // turret gun
    AddSheet(5005, 3, 10, {90, 90, 100, 255});    // turret barrel
    AddSheet(5006, 8, 16, {160, 60, 200, 255});   // tentacle segment
    // The impact indicator sheet is what the bomb's landing indicator is drawn with.
    AddSheet(ProjectileList::kImpactIndicatorID, 10, 10, {60, 220, 60, 255});

    const uint32_t kinds[4] = {ProjectilePropertiesResource::kBullet, ProjectilePropertiesResource::kMissile,
        ProjectilePropertiesResource::kBeam, ProjectilePropertiesResource::kBomb};
    for (uint32_t i = 0; i < 4; ++i) {
        auto record = DefaultRecord<ProjectilePropertiesResource>();
        record.imageID = 5000 + i;
        record.kind = kinds[i];
        // Zero bullet and missile speeds keep those shots where they start; the bomb falls at 40
        // for 1 s, landing 40 units ahead, at y 190 for a bomb started at 150.
        record.bulletSpeed = 0.0f;
        record.missileSpeed = record.missileMaximumSpeed = 0.0f;
        record.beamSpeed = record.beamMaximumSpeed = 2000.0f;
        record.beamMaximumLength = 60.0f;
        record.bombStartSpeed = record.bombEndSpeed = 40.0f;
        record.bombFallTime = 1.0f;
        ASSERT_TRUE(AddRecord(world->projectiles, 1000 + i, record));
    }
    auto weapon = DefaultRecord<WeaponPropertiesResource>();
    weapon.emitterUsed[0] = weapon.emitterUsed[1] = 1;
    weapon.emitterOffsetX[0] = -4.0f;
    weapon.emitterOffsetX[1] = 4.0f;
    weapon.emitterOffsetY[0] = weapon.emitterOffsetY[1] = 8.0f;
    ASSERT_TRUE(AddRecord(world->weapons, 1000, weapon));
    auto turret = DefaultRecord<TurretPropertiesResource>();
    turret.gunImageUsed = turret.barrelImageUsed = 1;
    turret.gunImageID = 5004;
    turret.barrelImageID = 5005;
    turret.weaponUsed = 1;
    turret.weaponID = 1000;
    // A turn rate of 0 keeps the gun at the heading it starts with.
    turret.maxTurnRate = 0.0f;
    ASSERT_TRUE(AddRecord(world->turrets, 1000, turret));
    auto tentacle = DefaultRecord<TentaclePropertiesResource>();
    tentacle.segmentImageUsed = 1;
    tentacle.segmentImageID = 5006;
    tentacle.segmentCount = 6;
    ASSERT_TRUE(AddRecord(world->tentacles, 1000, tentacle));
    world->Load();
    world->list.PrepareForLevel();

    const double starts[4][2] = {{30, 200}, {80, 200}, {130, 150}, {200, 150}};
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(world->list.StartProjectile(i, starts[i][0], starts[i][1], 0.0, i == 3 ? 20.0 : 0.0, 1, 0, 0,
            nullptr, ProjectileOwner::Player, false, 1.0));
    // Two steps pass before drawing; the beam is then expected to reach y 185 from its muzzle at y
    // 150.
    world->Step();
    world->Step();
    Turret gun;
    ASSERT_TRUE(gun.Initialize());
    ASSERT_TRUE(gun.StartTurret(1000, 60, 60, 0, 0, kPi / 2.0, kPi / 2.0, 0, ProjectileOwner::EnemyGround));
    gun.Activate();
    ASSERT_TRUE(gun.UpdateProperties(60, 60, 0, 0, kPi / 2.0, 0));
    Tentacle arm;
    ASSERT_TRUE(arm.Initialize());
    // Six 16-unit segments from (180, 20) with heading 0 run up +y to about y 116; the checks look
    // near both ends of that span.
    ASSERT_TRUE(arm.StartTentacle(1000, 180, 20, 0, 0, 0.0, 0, ProjectileOwner::EnemyGround));
    arm.Activate();
    ASSERT_TRUE(arm.UpdateProperties(180, 20, 0, 0, 0.0, 0));

    Clear(kBackground[0], kBackground[1], kBackground[2]);
    // Nothing is drawn at the bullet's spot before drawing, so the later check there shows that
    // the draw added it.
    EXPECT_FALSE(DrawnNear(30, 200));
    world->list.Draw();
    // Each shadow is drawn before its body.
    gun.DrawShadow();
    gun.Draw();
    arm.DrawShadow();
    arm.Draw();

    EXPECT_TRUE(DrawnNear(30, 200)) << "bullet";
    EXPECT_TRUE(DrawnNear(80, 200)) << "missile";
    EXPECT_TRUE(DrawnNear(130, 185)) << "beam, stretched ahead of its muzzle";
    EXPECT_TRUE(DrawnNear(200, 151)) << "bomb";
    EXPECT_TRUE(DrawnNear(200, 190)) << "the bomb's landing indicator, 40 units ahead";
    EXPECT_TRUE(DrawnNear(60, 60)) << "turret gun";
    EXPECT_TRUE(DrawnNear(68, 64, 1)) << "a barrel to the side of the gun, turned with it";
    EXPECT_TRUE(DrawnNear(180, 30)) << "first segment";
    EXPECT_TRUE(DrawnNear(180, 105)) << "last segment";
    // Spots well away from the gun and the tentacle stay background, so drawing does not spread
    // across the frame.
    EXPECT_FALSE(DrawnNear(110, 60, 4)) << "nothing between";
    EXPECT_FALSE(DrawnNear(230, 60, 4));
}

} // namespace
