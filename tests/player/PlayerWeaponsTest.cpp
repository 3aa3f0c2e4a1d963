// The player plane's weapons fired by the frame's triggers: projectiles with the right velocities, firing only
// outside manoeuvres, level upgrades to each weapon's top, gun modes and the escort's own weapons.
#include "FlightTestWorld.h"

#include "weapons/Projectile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace flighttest;
using namespace weaponstest;

namespace {

constexpr uint32_t kFirstWeapon = 2000;
constexpr uint32_t kBulletImage = 5200;

class PlayerWeaponsTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        world.AddSprite(kBulletImage, 4, 4);
        auto bullet = DefaultRecord<ProjectilePropertiesResource>();
        bullet.imageID = kBulletImage;
        bullet.bulletSpeed = 300.0F;
        ASSERT_TRUE(AddRecord(world.projectiles, 2000, bullet));
        auto emitter = DefaultRecord<EmitterPropertiesResource>();
        emitter.projectileID = 2000;
        ASSERT_TRUE(AddRecord(world.emitters, 2000, emitter));
        // Eight levels: level L has L + 1 muzzles, so the level in use shows in the shots of one pull.
        for (uint32_t level = 0; level < 8; ++level) {
            auto weapon = DefaultRecord<WeaponPropertiesResource>();
            for (uint32_t slot = 0; slot <= level; ++slot) {
                weapon.emitterUsed[slot] = 1;
                weapon.emitterID[slot] = 2000;
            }
            weapon.reloadInterval = 0.05F;
            weapon.holdInterval = 0.105F;
            weapon.chargeTime = 1.0F;
            weapon.maxChargeFactor = 3.0F;
            ASSERT_TRUE(AddRecord(world.weapons, kFirstWeapon + level, weapon));
        }
        world.Load();
        Arm(3, 3, 3);
    }

    // The three weapons with that many levels of the records above, started again.
    void Arm(uint32_t primaryLevels, uint32_t secondaryLevels, uint32_t tertiaryLevels)
    {
        const auto arm = [](uint32_t& used, uint32_t& count, uint32_t* ids, uint32_t levels) {
            used = levels > 0 ? 1 : 0;
            count = levels;
            for (uint32_t level = 0; level < 8; ++level)
                ids[level] = level < levels ? kFirstWeapon + level : PlayerAircraft::kNone;
        };
        arm(record.hasPrimaryWeapon, record.primaryWeaponLevels, record.primaryWeaponIDs, primaryLevels);
        arm(record.hasSecondaryWeapon, record.secondaryWeaponLevels, record.secondaryWeaponIDs, secondaryLevels);
        arm(record.hasTertiaryWeapon, record.tertiaryWeaponLevels, record.tertiaryWeaponIDs, tertiaryLevels);
        Start();
    }

    // Every shot in flight ended, for a fresh count.
    void ClearShots() { ASSERT_TRUE(world.list.Initialize()); }

    std::vector<const Projectile*> Shots() const
    {
        std::vector<const Projectile*> shots;
        for (uint16_t i = 0; i < world.list.ObjectCount(); ++i)
            if (world.list.GetProjectile(i)->active)
                shots.push_back(world.list.GetProjectile(i));
        return shots;
    }
};

TEST_F(PlayerWeaponsTest, TriggersFireProjectilesWithThePlanesOrTheCruiseVelocity)
{
    // At full afterburner the plane flies at 200; the primary is handed the plane's velocity, the others the
    // cruise velocity along the heading (their muzzle particles move with it; the shots fly at their own speed).
    Steps(200, [&] { plane.ActivateAfterburner(1.0); });
    ASSERT_NEAR(plane.velocityY, 200.0, 1e-3);
    struct Case {
        const char* name;
        void (PlayerAircraft::*fire)(bool);
        Weapon PlayerAircraft::*weapon;
        double velocityY;
    };
    const Case cases[] = {
        {"primary", &PlayerAircraft::FirePrimaryWeapon, &PlayerAircraft::primaryWeapon, 200.0},
        {"secondary", &PlayerAircraft::FireSecondaryWeapon, &PlayerAircraft::secondaryWeapon, 100.0},
        {"tertiary", &PlayerAircraft::FireTertiaryWeapon, &PlayerAircraft::tertiaryWeapon, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step([&] {
            plane.ActivateAfterburner(1.0);
            (plane.*c.fire)(true);
        });
        const auto shots = Shots();
        ASSERT_EQ(shots.size(), 1U);
        EXPECT_NEAR((plane.*c.weapon).velocityY, c.velocityY, 1e-3);
        EXPECT_NEAR(shots[0]->velocityY, 300.0, 1e-3);
        EXPECT_NEAR(shots[0]->velocityX, 0.0, 1e-3);
        EXPECT_NEAR(shots[0]->y, plane.y, 3.0);
        EXPECT_EQ(shots[0]->owner, ProjectileOwner::Player);
        Steps(2, [&] { (plane.*c.fire)(false); });
        ClearShots();
    }
}

TEST_F(PlayerWeaponsTest, NoShotsDuringManoeuvresOrTheCarriersRunButWhileStrafing)
{
    struct Case {
        const char* name;
        std::function<void()> begin;
        size_t shots;
    };
    const Case cases[] = {
        {"barrel roll", [&] { plane.StartRollManeuver(true); }, 0},
        {"loop", [&] { plane.StartLoopManeuver(); }, 0},
        {"stall", [&] { plane.StartAerobrakeManeuver(); }, 0},
        {"automatic control", [&] { plane.automaticControl = true; }, 0},
        {"strafing", [&] { plane.SetStrafing(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ClearShots();
        Steps(2, c.begin);
        Step([&] {
            c.begin();
            plane.FirePrimaryWeapon(true);
        });
        EXPECT_EQ(Shots().size(), c.shots);
    }
}

TEST_F(PlayerWeaponsTest, UpgradesStopAtEachWeaponsTopAndRememberTheirGoodies)
{
    struct Case {
        uint32_t levels;
        uint32_t upgrades; // that succeed
        uint32_t topLevel;
    };
    for (const Case& c : {Case {3, 2, 2}, Case {8, 7, 7}, Case {0, 0, 0}, Case {1, 0, 0}}) {
        SCOPED_TRACE(c.levels);
        Arm(c.levels, 3, 3);
        uint32_t succeeded = 0;
        for (uint32_t goody = 0; goody < 9; ++goody)
            succeeded += plane.UpgradePrimaryWeapon(100 + goody) ? 1 : 0;
        EXPECT_EQ(succeeded, c.upgrades);
        EXPECT_EQ(plane.primaryLevel, c.topLevel);
        for (uint32_t level = 0; level < 8; ++level)
            EXPECT_EQ(plane.primaryLevelGoodies[level], level < c.upgrades ? 100 + level : PlayerAircraft::kNone);
        if (c.levels > 0)
            EXPECT_EQ(plane.primaryWeapon.resourceID, kFirstWeapon + c.topLevel);
    }
    // The raised level fires its own record: level 2 has three muzzles.
    Arm(3, 3, 3);
    (void)plane.UpgradePrimaryWeapon(7);
    (void)plane.UpgradePrimaryWeapon(8);
    ClearShots();
    Step([&] { plane.FirePrimaryWeapon(true); });
    EXPECT_EQ(Shots().size(), 3U);
    EXPECT_TRUE(plane.UpgradeSecondaryWeapon(9));
    EXPECT_TRUE(plane.UpgradeTertiaryWeapon(10));
    EXPECT_EQ(plane.secondaryLevelGoodies[0], 9U);
    EXPECT_EQ(plane.tertiaryLevelGoodies[0], 10U);
}

TEST_F(PlayerWeaponsTest, GunModesChangeHowATriggerFires)
{
    // Normal: one shot per press. Machine gun: shots every hold interval while held. Power charge: a shot on the
    // press and a charged one on the release.
    struct Case {
        const char* name;
        bool (PlayerAircraft::*upgrade)(uint32_t);
        uint32_t mode;
        size_t shots;
    };
    const Case cases[] = {
        {"normal", nullptr, PlayerAircraft::kNormalGun, 1},
        {"machine gun", &PlayerAircraft::UpgradeMachineGunMode, PlayerAircraft::kMachineGun, 5},
        {"power charge", &PlayerAircraft::UpgradePowerChargeMode, PlayerAircraft::kPowerCharge, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (c.upgrade != nullptr)
            EXPECT_TRUE((plane.*c.upgrade)(42));
        EXPECT_EQ(plane.gunMode, c.mode);
        EXPECT_EQ(plane.secondaryWeapon.fireMode, c.mode);
        ClearShots();
        size_t shots = 0;
        for (int frame = 0; frame < 50; ++frame) {
            Step([&] { plane.FirePrimaryWeapon(frame < 48); });
            shots = std::max(shots, Shots().size());
        }
        EXPECT_EQ(shots, c.shots);
    }
    // The charge shows as the plane's charge glow while the trigger is held.
    EXPECT_EQ(plane.gunModeGoody, 42U);
}

TEST_F(PlayerWeaponsTest, EscortsFireTheirOwnLevelsWithThePlanesTriggers)
{
    plane.StartEscortMode(5.0);
    (void)plane.UpgradePrimaryWeapon(1);
    EXPECT_EQ(plane.primaryWeapon.resourceID, kFirstWeapon + 1);
    EXPECT_EQ(plane.escortWeapons[0].resourceID, kFirstWeapon);
    ClearShots();
    Step([&] { plane.FirePrimaryWeapon(true); });
    // Two muzzles of the plane's level 1 and one of each escort's level 0.
    EXPECT_EQ(Shots().size(), 4U);
    // While the escorts leave they no longer fire.
    RunUntil(Now() + 5.2, [&] { plane.FirePrimaryWeapon(false); });
    ASSERT_TRUE(plane.escortEnding);
    ClearShots();
    Step([&] { plane.FirePrimaryWeapon(true); });
    EXPECT_EQ(Shots().size(), 2U);
}

} // namespace
