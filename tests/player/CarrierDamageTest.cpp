// The carrier's hits: the hit test, turret thresholds, messages and voices, ignored hits, damage spots and smoke,
// destruction, and the targeting of its turret mounts.
#include "CarrierTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace carriertest;

namespace {

constexpr double kPi = 3.141592653589793;

class CarrierDamageTest : public testing::Test {
protected:
    void Start(CarrierPropertiesResource record)
    {
        record.velocity = 0.0f;
        record.yawRate = 0.0f;
        world.Load(record);
        world.Start(1000, 0.0, 0.0, 0.0);
    }
    // A carrier with `count` turret mounts in a row along the deck.
    void StartWithTurrets(uint32_t count, bool fallWithShield = true)
    {
        world.AddTurretRecord(1001);
        auto record = CarrierTestWorld::BasicRecord();
        record.turretsFallWithShield = fallWithShield ? 1 : 0;
        for (uint32_t mount = 0; mount < count; ++mount) {
            record.turretUsed[mount] = 1;
            record.turretID[mount] = 1001;
            record.turretOffsetY[mount] = 20.0f * mount;
        }
        Start(record);
    }

    CarrierTestWorld world;
};

// A hit beyond 0.8 of a circle's radius is pulled in toward its centre; nearer ones land where they struck.
TEST_F(CarrierDamageTest, HitTestPullsRimHitsIn)
{
    auto record = CarrierTestWorld::BasicRecord();
    record.collisionCircleCount = 1;
    record.collisionCircleRadius[0] = 16.0f;
    Start(record);
    struct Case {
        double px, py, extra;
        bool hit;
        double hitX, hitY;
    };
    const double pulled = 0.85 * 16.0 * 0.64 * 256.0 / (0.7225 * 256.0 + 0.01);
    const Case cases[] = {
        {0.85 * 16.0, 0.0, 0.0, true, pulled, 0.0},
        {0.0, -0.85 * 16.0, 0.0, true, 0.0, -pulled},
        {0.5 * 16.0, 0.0, 0.0, true, 8.0, 0.0},
        {0.0, 0.0, 0.0, true, 0.0, 0.0},
        {17.0, 0.0, 0.0, false, 0, 0},
        {17.0, 0.0, 40.0, true, 17.0 * 0.64 * 256.0 / (289.0 + 0.01), 0.0},
        {0.0, 60.0, 0.0, false, 0, 0}, // the second circle is not counted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shot at " << c.px << ", " << c.py);
        double hx = -1.0;
        double hy = -1.0;
        EXPECT_EQ(world.carrier->IsColliding(c.px, c.py, c.extra, &hx, &hy), c.hit);
        if (c.hit) {
            EXPECT_NEAR(hx, c.hitX, 1e-9);
            EXPECT_NEAR(hy, c.hitY, 1e-9);
        }
    }
    EXPECT_NEAR(pulled / 16.0, 0.753, 1e-3);
}

// Hits during a run, while warping or in the wrong life state change nothing and destroy nothing.
TEST_F(CarrierDamageTest, HitsAreIgnoredOutsideNormalSailing)
{
    struct Case {
        const char* name;
        void (*set)(Carrier&);
    };
    const Case cases[] = {
        {"take-off run", [](Carrier& c) { c.runState = Carrier::kTakeoffRoll; }},
        {"landing run", [](Carrier& c) { c.runState = Carrier::kBrakingFromAstern; }},
        {"warping", [](Carrier& c) { c.warping = true; }},
        {"inactive", [](Carrier& c) { c.lifeState = Carrier::kInactive; }},
        {"destroyed", [](Carrier& c) { c.lifeState = Carrier::kDestroyed; }},
        {"parked at the origin", [](Carrier& c) { c.lifeState = Carrier::kParked; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarrierTestWorld local;
        local.Load(CarrierTestWorld::BasicRecord());
        local.Start(1000, 0.0, 0.0, 0.0);
        c.set(*local.carrier);
        EXPECT_FALSE(local.carrier->DamageCarrier(500.0, 0.0, 0.0));
        EXPECT_EQ(+local.carrier->shield, 100.0f);
        EXPECT_FALSE(local.carrier->IsColliding(0.0, 0.0, 0.0, nullptr, nullptr));
        EXPECT_TRUE(local.messages.empty());
    }
}

// Four started turrets over a shield of 100 fall below 75, 50, 25 and 0, the last mount first.
TEST_F(CarrierDamageTest, TurretsFallWithTheShield)
{
    StartWithTurrets(4);
    const float expected[4] = {0.0f, 25.0f, 50.0f, 75.0f};
    for (uint32_t mount = 0; mount < 4; ++mount) {
        EXPECT_EQ(+world.carrier->turretShieldThreshold[mount], expected[mount]);
        EXPECT_FALSE(world.carrier->turretDestroyed[mount]);
    }
    EXPECT_TRUE(world.carrier->turretDestroyed[4]) << "a mount without a turret counts as lost";
    EXPECT_FALSE(world.carrier->DamageCarrier(40.0, 0.0, 0.0));
    EXPECT_FALSE(world.carrier->turretDestroyed[2]);
    EXPECT_TRUE(world.carrier->turretDestroyed[3]);
    EXPECT_EQ(world.carrier->turrets[3].state, Turret::kDestroyed);
    EXPECT_FALSE(world.carrier->DamageCarrier(35.0, 0.0, 0.0)); // shield 25: not below the second's threshold
    EXPECT_FALSE(world.carrier->turretDestroyed[1]);
    EXPECT_TRUE(world.carrier->turretDestroyed[2]);
    EXPECT_TRUE(world.carrier->DamageCarrier(30.0, 0.0, 0.0));
    for (uint32_t mount = 0; mount < 4; ++mount)
        EXPECT_TRUE(world.carrier->turretDestroyed[mount]);
}

TEST_F(CarrierDamageTest, TurretsThatDoNotFallWithTheShieldGoOnlyAtTheEnd)
{
    StartWithTurrets(3, false);
    EXPECT_FALSE(world.carrier->DamageCarrier(99.0, 0.0, 0.0));
    for (uint32_t mount = 0; mount < 3; ++mount)
        EXPECT_FALSE(world.carrier->turretDestroyed[mount]);
}

// The critical message beats the half-strength one, which beats the under-attack one; each shield message shows
// once, the under-attack one at most every 10 s. Voices follow when the HUD is idle.
TEST_F(CarrierDamageTest, DamageMessagesAndVoices)
{
    auto record = CarrierTestWorld::BasicRecord();
    // Voices need a resolved sound category: resolution is faked by writing the index after loading.
    Start(record);
    Carrier& c = *world.carrier;
    c.criticalShieldVoiceAvailable = c.halfShieldVoiceAvailable = c.underAttackVoiceAvailable = true;
    c.properties.criticalShieldVoice.index = 7;
    c.properties.halfShieldVoice.index = 8;
    c.properties.underAttackVoice.index = 9;
    world.plane.x = 0.0;
    world.plane.y = -300.0;
    world.plane.heading = 0.5;

    struct Hit {
        double damage;
        double advance; // seconds before the hit
        bool hudIdle;
        const char* text; // null: no message
        uint32_t type;
        double angle;
        int voiceIndex; // -1: no voice
    };
    const Hit hits[] = {
        {92.0, 0.0, true, "Carrier shields critical !", 3, 0.5 - kPi / 4.0, 7},
        {1.0, 0.0, true, "Carrier shields at half strength !", 2, 0.5, 8},
        {1.0, 0.0, false, "Carrier is under attack !", 2, 0.5 + kPi / 4.0, -1},
        {1.0, 5.0, true, nullptr, 0, 0.0, -1},
        {1.0, 5.1, true, "Carrier is under attack !", 2, 0.5 + kPi / 4.0, 9},
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(testing::Message() << "hit at shield " << c.shield);
        world.weapons.SetNow(world.Now() + hit.advance);
        world.hudIdle = hit.hudIdle;
        world.messages.clear();
        world.voices.clear();
        EXPECT_FALSE(c.DamageCarrier(hit.damage, 0.0, 0.0));
        if (hit.text == nullptr) {
            EXPECT_TRUE(world.messages.empty());
            continue;
        }
        ASSERT_EQ(world.messages.size(), 1u);
        EXPECT_EQ(world.messages[0].text, hit.text);
        EXPECT_EQ(world.messages[0].type, hit.type);
        EXPECT_NEAR(world.messages[0].angle, hit.angle, 1e-9);
        // 100 units from the plane toward the carrier.
        EXPECT_NEAR(world.messages[0].x, 0.0, 0.1);
        EXPECT_NEAR(world.messages[0].y, -200.0, 0.1);
        if (hit.voiceIndex < 0) {
            EXPECT_TRUE(world.voices.empty());
        } else {
            ASSERT_EQ(world.voices.size(), 1u);
            EXPECT_EQ(world.voices[0].character, 2u);
            EXPECT_EQ(world.voices[0].categoryIndex, static_cast<uint32_t>(hit.voiceIndex));
            EXPECT_DOUBLE_EQ(world.voices[0].delay, 1.0);
        }
    }
    EXPECT_EQ(c.lifeState, Carrier::kDamaged);
}

TEST_F(CarrierDamageTest, DestructionShowsItsMessageAndEndsTheCarrierNextFrame)
{
    Start(CarrierTestWorld::BasicRecord());
    world.planePresent = false; // the message point then starts from the origin
    world.carrier->y = 50.0;
    EXPECT_TRUE(world.carrier->DamageCarrier(150.0, 0.0, 0.0));
    EXPECT_EQ(world.carrier->lifeState, Carrier::kDestroyed);
    EXPECT_EQ(+world.carrier->shield, 0.0f);
    ASSERT_EQ(world.messages.size(), 1u);
    EXPECT_EQ(world.messages[0].text, "Carrier destroyed !");
    EXPECT_EQ(world.messages[0].type, 3u);
    EXPECT_NEAR(world.messages[0].y, 100.0, 0.1);
    EXPECT_TRUE(world.carrier->active);
    world.Step();
    EXPECT_FALSE(world.carrier->active);
    EXPECT_EQ(world.carrier->lifeState, Carrier::kInactive);
    EXPECT_FALSE(world.carrier->DamageCarrier(1.0, 0.0, 0.0));
}

// Spots and scars keep their place on the hull as it turns; 64 at most. Smoke grows with the lost shield.
TEST_F(CarrierDamageTest, DamageSpotsScarsAndSmoke)
{
    world.weapons.AddSprite(5100, 8, 8);
    auto record = CarrierTestWorld::BasicRecord();
    record.damageScarImageUsed = 1;
    record.damageScarImageID = 5100;
    record.smokeSpotCount = 8;
    record.shieldMinimum = record.shieldMaximum = 1000.0f;
    Start(record);
    Carrier& c = *world.carrier;
    ASSERT_TRUE(c.damageScarsEnabled);
    // Smoke needs a resolved particle: one is given after the start.
    c.smokeSpotsEnabled = true;
    c.damageParticleIndexCount = 1;
    EXPECT_FALSE(c.DamageCarrier(700.0, 10.0, 20.0)); // shield at 30 %: 5 of 8 spots may smoke
    EXPECT_EQ(c.damageSpotCount, 1u);
    EXPECT_EQ(c.damageScarCount, 1u);
    EXPECT_EQ(c.activeSmokeSpots, 1u) << "one more smoking spot per hit";
    for (int hit = 0; hit < 70; ++hit)
        (void)c.DamageCarrier(0.001, 10.0, 20.0);
    EXPECT_EQ(c.damageSpotCount, 64u);
    EXPECT_EQ(c.damageScarCount, 64u);
    EXPECT_EQ(c.activeSmokeSpots, 5u);
    c.SetNewBearing(kPi / 2.0);
    world.Step();
    // The hull point (10, 20) of a carrier facing +y lies at (20, -10) once it faces +x.
    EXPECT_NEAR(c.damageSpotX[0], 20.0, 0.05);
    EXPECT_NEAR(c.damageSpotY[0], -10.0, 0.05);
    EXPECT_NEAR(c.scarSprites[0].x, 20.0, 0.05);
    EXPECT_NEAR(c.scarHeading[0], c.scarAngle[0] + kPi / 2.0, 1e-5);
}

// A mount picks the nearest enemy within the awareness distance once a second, tracks it while it stays active and
// near, and holds fire otherwise; a parked plane's escort holds every mount.
TEST_F(CarrierDamageTest, TurretTargeting)
{
    StartWithTurrets(1);
    Carrier& c = *world.carrier;
    world.enemies = {{true, 0.0, 300.0}, {true, 260.0, 0.0}};
    world.Step();
    EXPECT_FALSE(c.targetLocked[0]) << "both beyond 256";
    EXPECT_EQ(c.turrets[0].state, Turret::kHolding);
    world.enemies[0].y = 120.0;
    world.enemies[1].x = 100.0;
    world.Steps(50);
    EXPECT_FALSE(c.targetLocked[0]) << "the next search waits a second";
    world.Steps(51);
    ASSERT_TRUE(c.targetLocked[0]);
    EXPECT_EQ(c.targetX[0], &world.enemies[1].x) << "the nearer one";
    EXPECT_EQ(c.turrets[0].state, Turret::kActive);
    world.enemies[1].x = 150.0;
    world.Step();
    EXPECT_EQ(+c.turrets[0].targetX, 150.0f);
    world.enemies[1].active = false;
    world.Step();
    EXPECT_FALSE(c.targetLocked[0]);
    EXPECT_EQ(c.turrets[0].state, Turret::kHolding);
    world.Step();
    ASSERT_TRUE(c.targetLocked[0]) << "a lost target is replaced at once";
    EXPECT_EQ(c.targetY[0], &world.enemies[0].y);

    c.runState = Carrier::kSortieOver;
    c.escortActive = true;
    world.Step();
    EXPECT_FALSE(c.targetLocked[0]);
    EXPECT_EQ(c.turrets[0].state, Turret::kHolding);
    EXPECT_FALSE(c.SelectNewTarget(0));
}

TEST_F(CarrierDamageTest, DestroyedMountsNeverTarget)
{
    StartWithTurrets(2);
    world.enemies = {{true, 0.0, 100.0}};
    EXPECT_FALSE(world.carrier->DamageCarrier(60.0, 0.0, 0.0));
    world.Step();
    EXPECT_TRUE(world.carrier->targetLocked[0]);
    EXPECT_FALSE(world.carrier->targetLocked[1]);
    EXPECT_EQ(world.carrier->turrets[1].state, Turret::kDestroyed);
}

} // namespace
