// Emitters and weapons as timelines of 0.01 s steps: automatic bursts, the player's fire modes, the computer's
// reload, bomb sights, and a failed start.
#include "LogCapture.h"
#include "WeaponsTestWorld.h"

#include "weapons/Weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace weaponstest;

namespace {

constexpr uint32_t kImage = 5000;

// Each test builds its records with Build, then drives the weapon at fixed times from 10 s onward
// in 0.01 s steps.
class WeaponTest : public testing::Test {
protected:
    // A bullet, a bomb, an emitter for each and a weapon with `slots` muzzles of the bullet emitter; intervals lie
    // off the step grid so that no shot falls on a rounding edge.
    void Build(int slots, float reload, float hold, uint32_t emitterID = 1000)
    {
        world.AddSprite(kImage, 4, 4);
        auto bullet = DefaultRecord<ProjectilePropertiesResource>();
        bullet.imageID = kImage;
        bullet.bulletLifetime = 0.05f;
        bullet.bulletFadeTime = 0.0f;
        ASSERT_TRUE(AddRecord(world.projectiles, 1000, bullet));
        // The bomb starts as a copy of the bullet record, so it shares its image and lifetimes.
        auto bomb = bullet;
        bomb.kind = ProjectilePropertiesResource::kBomb;
        // A bomb slows from 80 to 40 over 1.5 s of fall; the sight test expects a throw of their
        // mean times the fall time.
        bomb.bombStartSpeed = 80.0f;
        bomb.bombEndSpeed = 40.0f;
        bomb.bombFallTime = 1.5f;
        ASSERT_TRUE(AddRecord(world.projectiles, 1001, bomb));
        auto emitter = DefaultRecord<EmitterPropertiesResource>();
        emitter.projectileID = 1000;
        emitter.burstShotsMin = emitter.burstShotsMax = 3;
        // Bursts of three shots 0.195 s apart, with 1.995 s between bursts; emitter 1001 copies
        // these timings but fires the bomb.
        emitter.shotDelayMin = emitter.shotDelayMax = 0.195f;
        emitter.burstDelayMin = emitter.burstDelayMax = 1.995f;
        emitter.damage = 4.0f;
        ASSERT_TRUE(AddRecord(world.emitters, 1000, emitter));
        emitter.projectileID = 1001;
        ASSERT_TRUE(AddRecord(world.emitters, 1001, emitter));
        auto record = DefaultRecord<WeaponPropertiesResource>();
        // Muzzles 4 units apart along x, all of the same emitter.
        for (int slot = 0; slot < slots; ++slot) {
            record.emitterUsed[slot] = 1;
            record.emitterID[slot] = emitterID;
            record.emitterOffsetX[slot] = slot * 4.0f;
        }
        record.reloadInterval = reload;
        record.holdInterval = hold;
        record.chargeTime = 2.0f;
        record.maxChargeFactor = 3.0f;
        ASSERT_TRUE(AddRecord(world.weapons, 1000, record));
        world.Load();
        ASSERT_TRUE(weapon.Initialize());
        ASSERT_TRUE(weapon.StartWeapon(1000, ProjectileOwner::Player, Emitter::EmitterAim::Straight, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0));
    }

    // Runs `steps` frames with the trigger as `trigger(step)` says; the steps at which a shot left and its factors.
    std::vector<int> Pull(int steps, bool (*trigger)(int), std::vector<double>* factors = nullptr)
    {
        std::vector<int> fired;
        for (int step = 0; step < steps; ++step) {
            // Times start at 10 s, so a lastShotTime of 0 lies well behind every reload and hold
            // interval.
            world.SetNow(10.0 + step * WeaponsTestWorld::kStep);
            if (weapon.FireWeapon(trigger(step), 0, 0, 0, 0, 0, 0)) {
                fired.push_back(step);
                if (factors != nullptr)
                    factors->push_back(LastShot()->chargeFactor);
            }
            world.list.Update();
        }
        return fired;
    }
    Projectile* LastShot()
    {
        // The newest active shot by start time; on a tie the later index wins, because of >=.
        Projectile* newest = nullptr;
        for (uint16_t i = 0; i < world.list.ObjectCount(); ++i) {
            Projectile* p = world.list.GetProjectile(i);
            if (p->active && (newest == nullptr || p->bulletStartTime >= newest->bulletStartTime))
                newest = p;
        }
        return newest;
    }

    WeaponsTestWorld world;
    Weapon weapon;
};

TEST_F(WeaponTest, EmitterBurstsFireAtTheExpectedSteps)
{
    Build(1, 0.0f, 0.1f);
    weapon.Activate();
    std::vector<int> fired;
    for (int step = 1; step <= 460; ++step) {
        world.SetNow(10.0 + step * WeaponsTestWorld::kStep);
        weapon.Update();
        if (weapon.emitterFired[0])
            fired.push_back(step);
    }
    // Armed at step 1 with a 1.995 s wait: the burst starts at step 201, its three shots 21 steps apart, then two
    // frames back to the wait before the next burst.
    EXPECT_EQ(fired, (std::vector<int> {202, 223, 244, 447}));
    weapon.Deactivate();
    // Jumping to 20 s puts the clock far past any pending wait, so an emitter still working would
    // fire.
    world.SetNow(20.0);
    weapon.Update();
    EXPECT_FALSE(weapon.emitterFired[0]);
    EXPECT_FALSE(weapon.FireWeapon(0, 0, 0, 0, 0, 0)) << "a deactivated weapon refuses shots on demand";
}

TEST_F(WeaponTest, FireModesFireOnTheirSteps)
{
    struct Case {
        const char* name;
        uint32_t mode;
        bool (*trigger)(int);
        std::vector<int> shots;
        std::vector<double> factors;
    };
    // Held fire: hold intervals of 0.495 s give shots 50 steps apart; after release at 120, the
    // press at 130 comes 0.3 s after the shot at 100, past the 0.195 s reload. Presses of one shot
    // each start every 60 steps. Charge: half of the 2 s charge time lies halfway between factors
    // 1 and 3, which gives 2.
    const Case cases[] = {
        {"held fire: press, then every hold interval; a new press needs only the reload",
            Weapon::kHeldFire, [](int step) { return step < 120 || step >= 130; }, {0, 50, 100, 130, 180},
            {1, 1, 1, 1, 1}},
        {"one shot per press", 0, [](int step) { return (step / 30) % 2 == 0; }, {0, 60, 120, 180}, {1, 1, 1, 1}},
        {"power shot per press", Weapon::kPowerShot, [](int step) { return step < 100; }, {0}, {10}},
        // Pressed at 0 (a shot), held a second, released at 101: half charged. Pressed at 160 (a shot), released
        // at 170 within the hold interval of that shot: the charge is lost.
        {"charge", Weapon::kChargeFire, [](int step) { return step <= 100 || (step >= 160 && step < 170); },
            {0, 101, 160}, {1, 2, 1}},
    };
    Build(1, 0.195f, 0.495f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon.fireMode = c.mode;
        // Trigger history and last shot time are reset, so each case starts unpressed and with
        // every interval passed.
        weapon.previousTrigger = false;
        weapon.lastShotTime = 0.0;
        std::vector<double> factors;
        EXPECT_EQ(Pull(200, c.trigger, &factors), c.shots);
        ASSERT_EQ(factors.size(), c.factors.size());
        for (size_t i = 0; i < factors.size(); ++i)
            EXPECT_NEAR(factors[i], c.factors[i], 1e-9) << i;
    }
}

TEST_F(WeaponTest, ComputerFormFiresAllMuzzlesOnTheReload)
{
    // Three muzzles with a reload of 0.245 s, that is 25 steps, so shots are expected at steps 0,
    // 25, 50 and 75.
    Build(3, 0.245f, 0.1f);
    std::vector<int> fired;
    for (int step = 0; step < 100; ++step) {
        world.SetNow(10.0 + step * WeaponsTestWorld::kStep);
        // The trigger is never pressed here, yet the test expects shots on each reload.
        if (weapon.FireWeapon(0, 0, 0, 0, 0, 0))
            fired.push_back(step);
    }
    EXPECT_EQ(fired, (std::vector<int> {0, 25, 50, 75}));
    // The list is never updated in this loop, so all four volleys of three stay active: 12 shots.
    EXPECT_EQ(world.list.ActiveCount(), 3u * 4u) << "three muzzles each time";
    EXPECT_NEAR(LastShot()->damage, 4.0, 1e-9);
}

TEST_F(WeaponTest, BombSlotsGiveSightsAndFailedStartsFireNothing)
{
    // A weapon with no muzzles; the call is only there to load the projectile and emitter records.
    Build(0, 0.0f, 0.1f);
    auto bombs = DefaultRecord<WeaponPropertiesResource>();
    const float angles[] = {0.0f, 10.0f, -10.0f};
    for (int slot = 0; slot < 3; ++slot) {
        bombs.emitterUsed[slot] = 1;
        bombs.emitterID[slot] = 1001;
        bombs.emitterAngle[slot] = angles[slot];
    }
    ASSERT_TRUE(AddRecord(world.weapons, 1001, bombs));
    // Only the weapon store reprocesses the record added late, not a full Load.
    world.weapons.ProcessRecords();
    ASSERT_TRUE(weapon.StartWeapon(1001, ProjectileOwner::Player, Emitter::EmitterAim::Straight, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0));
    // Mean of 80 and 40 is 60, times the 1.5 s fall: a throw of 90 units.
    const double distance = (80.0 + 40.0) * 0.5 * 1.5;
    // Slots at 0, 10 and -10 degrees throw 90, 90 cos 10° and 90 cos 10° ahead; their mean is
    // about 89.09.
    EXPECT_NEAR(weapon.meanBombThrow, distance * (1.0 + 2.0 * std::cos(10.0 * 3.141592653589793 / 180.0)) / 3.0, 0.01);
    EXPECT_NEAR(weapon.bombSights[1].throwY, distance * std::sin(10.0 * 3.141592653589793 / 180.0), 0.1)
        << "through the 7200-entry tables";
    // The -10 degrees of slot 2 is expected back as 350 degrees, in radians.
    EXPECT_NEAR(weapon.emitterAngle[2], 350.0 * 3.141592653589793 / 180.0, 1e-6);

    LogCapture log;
    EXPECT_FALSE(weapon.StartWeapon(4242, ProjectileOwner::Player, Emitter::EmitterAim::Straight, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0));
    EXPECT_TRUE(log.Contains("Could not get weapon resource index from resource 4242."));
    // The weapon is activated after the failed start, so the refusal below cannot come from an
    // inactive weapon.
    weapon.Activate();
    world.SetNow(50.0);
    EXPECT_FALSE(weapon.FireWeapon(0, 0, 0, 0, 0, 0)) << "not the previous record's muzzles";
}

} // namespace
