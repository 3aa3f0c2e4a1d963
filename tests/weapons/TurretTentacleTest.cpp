// Turrets and tentacles as timelines of 0.01 s steps: aiming with braking, holding fire, recoil, the chain reaching
// within its bend limits, damage to segments, collisions and destruction.
#include "WeaponsTestWorld.h"

#include "weapons/Tentacle.h"
#include "weapons/Turret.h"
#include "weapons/WeaponsServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace weaponstest;
using weaponsservices::FoldAngle;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;
// Sprite IDs: 5000 is an 8 by 8 image shared by the shot, the gun and the barrels, and 5001 is the
// 8 by 16 segment image, whose 16 the tests expect as the segment length (a straight 20-segment
// chain ends at y = 320).
constexpr uint32_t kImage = 5000;
constexpr uint32_t kSegmentImage = 5001;

// The fixture builds one chain of records: projectile 1000 feeds emitter 1000, which feeds both
// muzzles of weapon 1000, which turret 1000 carries, which sits on the tips of tentacles 1000 (20
// segments) and 1001 (100 segments).
class TurretTentacleTest : public testing::Test {
protected:
    void SetUp() override
    {
        world.AddSprite(kImage, 8, 8);
        world.AddSprite(kSegmentImage, 8, 16);
        auto bullet = DefaultRecord<ProjectilePropertiesResource>();
        bullet.imageID = kImage;
        bullet.bulletLifetime = 0.1f;
        ASSERT_TRUE(AddRecord(world.projectiles, 1000, bullet));
        auto emitter = DefaultRecord<EmitterPropertiesResource>();
        emitter.projectileID = 1000;
        // 0.495 s and 0.095 s fall between 0.01 s steps, so each wait ends inside a step rather
        // than on its edge; a burst is two shots 0.095 s apart, then a 0.495 s wait.
        emitter.burstDelayMin = emitter.burstDelayMax = 0.495f;
        emitter.shotDelayMin = emitter.shotDelayMax = 0.095f;
        emitter.burstShotsMin = emitter.burstShotsMax = 2;
        ASSERT_TRUE(AddRecord(world.emitters, 1000, emitter));
        auto weapon = DefaultRecord<WeaponPropertiesResource>();
        // Two muzzles of the same emitter, mirrored 3 units either side and 10 units ahead of the
        // weapon.
        weapon.emitterUsed[0] = weapon.emitterUsed[1] = 1;
        weapon.emitterID[0] = weapon.emitterID[1] = 1000;
        weapon.emitterOffsetX[0] = -3.0f;
        weapon.emitterOffsetX[1] = 3.0f;
        weapon.emitterOffsetY[0] = weapon.emitterOffsetY[1] = 10.0f;
        ASSERT_TRUE(AddRecord(world.weapons, 1000, weapon));
        auto turret = DefaultRecord<TurretPropertiesResource>();
        turret.gunImageUsed = turret.barrelImageUsed = 1;
        turret.gunImageID = turret.barrelImageID = kImage;
        turret.weaponUsed = 1;
        turret.weaponID = 1000;
        turret.aimMode = 3;
        // At 90 degrees per second and 180 per second squared, an exact quarter turn spends 0.5 s
        // speeding up over 22.5 degrees, 45 degrees at full rate and 22.5 degrees braking.
        turret.maxTurnRate = 90.0f;
        turret.turnAcceleration = 180.0f;
        // A shot kicks the barrel back 2 units at 40 units per second (0.05 s) and it returns at
        // 10 units per second (0.2 s); the firing test expects the deepest offset to be exactly
        // -2.
        turret.barrelsRecoil = 1;
        turret.recoilDistance = 2.0f;
        turret.recoilKickSpeed = 40.0f;
        turret.recoilReturnSpeed = 10.0f;
        // The gun sits 4 units ahead of the pivot, which is why the aiming cases use far targets
        // in line with it.
        turret.gunOffsetY = 4.0f;
        ASSERT_TRUE(AddRecord(world.turrets, 1000, turret));
        auto tentacle = DefaultRecord<TentaclePropertiesResource>();
        tentacle.segmentImageUsed = 1;
        tentacle.segmentImageID = kSegmentImage;
        tentacle.segmentCount = 20;
        tentacle.turretUsed = 1;
        tentacle.turretID = 1000;
        tentacle.turretOffsetY = 2.0f;
        tentacle.health = 12.0f;
        // Turn rate and acceleration run from the base values to the tip values along the chain;
        // the later bound for segment 1 uses 30 + (60 - 30) / 19 degrees, one nineteenth of the
        // way.
        tentacle.baseTurnRate = 30.0f;
        tentacle.tipTurnRate = 60.0f;
        tentacle.baseTurnAcceleration = 60.0f;
        tentacle.tipTurnAcceleration = 120.0f;
        ASSERT_TRUE(AddRecord(world.tentacles, 1000, tentacle));
        // The same record again with 100 segments under ID 1001, for the long-chain test.
        tentacle.segmentCount = 100;
        ASSERT_TRUE(AddRecord(world.tentacles, 1001, tentacle));
        // Load runs once after all records are added; any record added later needs another Load,
        // as ReachFromRecord and the offset test do.
        world.Load();
    }

    // One frame: the clock moves first so Update sees the new time, the host is held at the origin
    // with heading 0, then the turret turns and fires and the projectile list moves what it fired.
    void TurretFrame(Turret& turret)
    {
        world.SetNow(world.Now() + WeaponsTestWorld::kStep);
        ASSERT_TRUE(turret.UpdateProperties(0, 0, 0, 0, 0, 0));
        turret.Update();
        world.list.Update();
    }

    // A tentacle of the given record, started at the origin, reaching for a point ahead for 20 steps.
    void ReachFromRecord(Tentacle& tentacle, uint32_t id, const TentaclePropertiesResource& record)
    {
        // The extra record is loaded here, after the fixture's own Load, before the tentacle can
        // start from it.
        ASSERT_TRUE(AddRecord(world.tentacles, id, record));
        world.Load();
        ASSERT_TRUE(tentacle.Initialize());
        ASSERT_TRUE(tentacle.StartTentacle(id, 0, 0, 0, 0, 0, 0, ProjectileOwner::EnemyGround));
        tentacle.Activate();
        tentacle.targetX = 300.0f;
        tentacle.targetY = -100.0f;
        for (int step = 0; step < 20; ++step) {
            world.SetNow(world.Now() + WeaponsTestWorld::kStep);
            // The fifth argument is 0.1 here against the 0 given at start.
            ASSERT_TRUE(tentacle.UpdateProperties(0, 0, 0, 0, 0.1, 0));
            tentacle.Update();
        }
    }

    WeaponsTestWorld world;
};

TEST_F(TurretTentacleTest, TrackingTurretTurnsTheShortWayAndBrakesOntoItsTarget)
{
    struct Case {
        const char* name;
        double targetX, targetY;
        double finalHeading;
    };
    // The second case's heading, 300 degrees, is 60 degrees short of a full turn, so the short way
    // is to turn left by 60.
    const Case cases[] = {
        // Far targets in line with the gun's own offset, so the bearing from the gun is the stated heading.
        {"a quarter turn to the right", 1000.0, 0.0, kPi / 2.0},
        {"300 degrees ahead is 60 to the left", -1000.0 * std::sin(60.0 * kDegree), 1000.0 * std::cos(60.0 * kDegree),
            300.0 * kDegree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turret turret;
        ASSERT_TRUE(turret.Initialize());
        ASSERT_TRUE(turret.StartTurret(1000, 0, 0, 0, 0, 0, 0, 0, ProjectileOwner::EnemyGround));
        turret.Activate();
        turret.targetX = static_cast<float>(c.targetX);
        turret.targetY = static_cast<float>(c.targetY);
        double peakSpeed = 0.0;
        double overshoot = 0.0;
        // The sign of the short turn: +1 for the quarter turn right, -1 for the 300-degree case,
        // reached by turning left through negative angles.
        const double direction = c.finalHeading < kPi ? 1.0 : -1.0;
        for (int step = 0; step < 400; ++step) {
            TurretFrame(turret);
            // Overshoot is how far the heading has gone past the target in the turning direction,
            // folded; a heading of 92 degrees against a final 90 on a right turn counts 2 degrees.
            overshoot = std::max(overshoot, direction * FoldAngle(turret.heading - c.finalHeading));
            peakSpeed = std::max(peakSpeed, std::fabs(static_cast<double>(turret.turnSpeed)));
        }
        EXPECT_NEAR(turret.heading, c.finalHeading, 0.5 * kDegree);
        EXPECT_NEAR(turret.turnSpeed, 0.0, 0.5 * kDegree) << "braked to rest";
        // The braking ramp is a quarter steeper than the exact curve: a little above the rate, a little past the
        // target on the way in (a few degrees here), settling within a second.
        EXPECT_GE(peakSpeed, 90.0 * kDegree);
        // 1.25 times 90 degrees allows a peak of up to 112.5 degrees.
        EXPECT_LE(peakSpeed, 1.25 * 90.0 * kDegree);
        EXPECT_LT(overshoot, 10.0 * kDegree);
    }
}

TEST_F(TurretTentacleTest, TurretHoldsFireBrakesToRestAndRecoilsWhenFiring)
{
    Turret turret;
    ASSERT_TRUE(turret.Initialize());
    ASSERT_TRUE(turret.StartTurret(1000, 0, 0, 0, 0, 0, 0, 0, ProjectileOwner::EnemyGround));
    turret.Activate();
    turret.targetX = 100.0f;
    turret.targetY = 0.0f;
    // Ten frames, 0.1 s, of turning toward a target to the right, so the turret is moving when
    // holding begins.
    for (int step = 0; step < 10; ++step)
        TurretFrame(turret);
    ASSERT_GT(turret.turnSpeed, 0.0f);
    // Holding: no shots, and the turret slows at its acceleration to rest where it is.
    turret.state = Turret::kHolding;
    turret.weapon.Deactivate();
    const uint32_t before = world.list.ActiveCount();
    for (int step = 0; step < 100; ++step)
        TurretFrame(turret);
    EXPECT_EQ(world.list.ActiveCount(), before);
    // After 0.1 s of speeding up the rate is at most 18 degrees per second, and at 180 per second
    // squared braking takes at most 0.1 s, so 100 frames end at rest.
    EXPECT_EQ(turret.turnSpeed, 0.0f);
    const float heldHeading = turret.heading;
    // One more frame proves rest is held: the heading must not move at all, not just slowly.
    TurretFrame(turret);
    EXPECT_EQ(turret.heading, heldHeading);

    turret.Activate();
    float deepest = 0.0f;
    bool fired = false;
    bool returned = false;
    // 120 frames, 1.2 s, span the 0.495 s wait before the first burst and the recoil after it.
    for (int step = 0; step < 120; ++step) {
        TurretFrame(turret);
        fired |= turret.weapon.emitterFired[0];
        deepest = std::min(deepest, turret.barrels[0].recoilOffset);
        // Latched only after a shot, and only when offset and speed are both back to exactly zero.
        returned |= fired && turret.barrels[0].recoilOffset == 0.0f && turret.barrels[0].recoilSpeed == 0.0f;
    }
    EXPECT_TRUE(fired);
    EXPECT_FLOAT_EQ(deepest, -2.0f) << "kicked back to the recoil distance";
    EXPECT_TRUE(returned) << "and back to rest";
    EXPECT_GT(world.list.ActiveCount(), 0u);
}

TEST_F(TurretTentacleTest, TentacleReachesTowardItsAimWithinItsBendLimits)
{
    Tentacle tentacle;
    ASSERT_TRUE(tentacle.Initialize());
    ASSERT_TRUE(tentacle.StartTentacle(1000, 0, 0, 0, 0, 0, 0, ProjectileOwner::EnemyGround));
    tentacle.Activate();
    // Twenty 16-unit segments laid straight along the mount heading of 0, which points along +y.
    EXPECT_NEAR(tentacle.tipY, 20 * 16.0, 1e-3) << "laid out straight along the mount heading";
    const double aimX = 600.0;
    const double aimY = 200.0;
    tentacle.targetX = static_cast<float>(aimX);
    tentacle.targetY = static_cast<float>(aimY);
    bool withinBends = true;
    // The tip starts at (0, 320), about 612 units from the aim at (600, 200); the reach must close
    // more than 100 of them.
    const double startDistance = std::hypot(tentacle.tipX - aimX, tentacle.tipY - aimY);
    for (int step = 0; step < 800; ++step) {
        world.SetNow(world.Now() + WeaponsTestWorld::kStep);
        ASSERT_TRUE(tentacle.UpdateProperties(0, 0, 0, 0, 0, 0));
        tentacle.Update();
        for (uint32_t i = 1; i < 20; ++i) {
            const double bend = std::fabs(FoldAngle(tentacle.segments[i].angle - tentacle.segments[i - 1].angle));
            // The allowed bend between segment i and the one before grows linearly from about 23.7
            // degrees at i = 1 to 45 degrees at i = 19; 1e-4 absorbs float rounding.
            const double limit = (22.5 + 22.5 * i / 19.0) * kDegree;
            withinBends &= bend <= limit + 1e-4;
        }
        // Segment 1's interpolated rate, about 31.6 degrees per second, with a quarter more
        // allowed: about 39.5.
        EXPECT_LE(std::fabs(tentacle.segments[1].turnSpeed), 1.25 * (30.0 + 30.0 / 19.0) * kDegree + 1e-4);
    }
    EXPECT_TRUE(withinBends);
    EXPECT_NEAR(tentacle.segments[0].angle, 0.0, 1e-6) << "the first segment only follows the host";
    const double distance = std::hypot(tentacle.tipX - aimX, tentacle.tipY - aimY);
    EXPECT_LT(distance, startDistance - 100.0);
    // Headings are measured from +y toward +x, so the bearing is pi/2 minus the atan2 angle; an
    // aim straight to the right gives pi/2.
    const double bearing = kPi / 2.0 - std::atan2(aimY - tentacle.tipY, aimX - tentacle.tipX);
    EXPECT_NEAR(FoldAngle(tentacle.tipHeading - bearing), 0.0, 10.0 * kDegree) << "the tip points at the aim";
    // The tip turret rides on the tip, two units out along the last segment.
    EXPECT_NEAR(tentacle.turretX, tentacle.tipX + 2.0 * std::sin(tentacle.tipHeading), 1e-3);
    EXPECT_TRUE(tentacle.tipTurret.active);
    // The tentacle has entered itself into the collision field with the tentacle flag.
    EXPECT_GT(world.field.units, 0u);
    EXPECT_EQ(world.field.lastFlags, WeaponsField::kTentacleFlag);

    // Time stopped: the tentacle holds still but stays in the collision grid, each frame, where it stood.
    const auto tipX = tentacle.tipX;
    const auto radius = tentacle.boundsRadius;
    Tentacle::enemyUnitsFrozen = true;
    for (int step = 0; step < 3; ++step) {
        const uint32_t before = world.field.units;
        // Cleared each frame so that the flag check below proves this frame set it.
        world.field.lastFlags = 0;
        world.SetNow(world.Now() + WeaponsTestWorld::kStep);
        tentacle.Update();
        EXPECT_EQ(world.field.units, before + 1) << "registered while frozen";
        EXPECT_EQ(world.field.lastFlags, WeaponsField::kTentacleFlag);
    }
    // enemyUnitsFrozen belongs to the class, so it is reset before the checks; left true, it would
    // hold every later tentacle in the process.
    Tentacle::enemyUnitsFrozen = false;
    EXPECT_EQ(tentacle.tipX, tipX);
    EXPECT_EQ(tentacle.boundsRadius, radius);
}

TEST_F(TurretTentacleTest, LongTentacleKeepsItsTipAtTheEndOfItsLastSegment)
{
    Tentacle tentacle;
    ASSERT_TRUE(tentacle.Initialize());
    // The host sits at (50, 50) with heading pi/2, so the 100-segment chain starts along +x.
    ASSERT_TRUE(tentacle.StartTentacle(1001, 50, 50, 0, 0, kPi / 2.0, 0, ProjectileOwner::EnemyGround));
    tentacle.Activate();
    tentacle.targetX = 0.0f;
    tentacle.targetY = 900.0f;
    for (int step = 0; step < 300; ++step) {
        world.SetNow(world.Now() + WeaponsTestWorld::kStep);
        ASSERT_TRUE(tentacle.UpdateProperties(50, 50, 0, 0, kPi / 2.0, 0));
        tentacle.Update();
    }
    // The tip trails the turning by one frame: it is laid again from the angles by the next frame's properties.
    ASSERT_TRUE(tentacle.UpdateProperties(50, 50, 0, 0, kPi / 2.0, 0));
    const TentacleSegment& last = tentacle.segments[99];
    // The tip is one segment length, 16, past the last segment's origin along its angle, using
    // sine for x and cosine for y as for headings.
    EXPECT_NEAR(tentacle.tipX, last.x + 16.0 * std::sin(last.angle), 0.05);
    EXPECT_NEAR(tentacle.tipY, last.y + 16.0 * std::cos(last.angle), 0.05);
    // Index 100 is one past the last of the 100 segments; the test expects 0 for it.
    EXPECT_EQ(tentacle.GetCollisionCircleX(100), 0.0);
}

// Segment trims at the float limit would make the segment length infinite and the tip not a number: the record's
// validation bounds them, and the chain stays finite as it reaches.
TEST_F(TurretTentacleTest, TrimsAtTheFloatLimitLeaveTheChainFinite)
{
    // IDs start above the fixture's 1000 and 1001 and grow on each pass, so each pass adds a new
    // record.
    uint32_t id = 1010;
    for (const float trim : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(trim);
        auto record = DefaultRecord<TentaclePropertiesResource>();
        record.segmentCount = 10;
        record.segmentStartTrim = record.segmentEndTrim = trim;
        Tentacle tentacle;
        // A fatal assertion inside the helper only returns from the helper; the wrapper stops the
        // test there too.
        ASSERT_NO_FATAL_FAILURE(ReachFromRecord(tentacle, id++, record));
        EXPECT_TRUE(std::isfinite(tentacle.segmentLength));
        EXPECT_TRUE(std::isfinite(tentacle.tipX) && std::isfinite(tentacle.tipY));
    }
}

TEST_F(TurretTentacleTest, OffsetsAtTheFloatLimitLeaveTheGunAndTheTipFinite)
{
    // Each pass uses two IDs, one for the turret record and one for the tentacle record: 1010 and
    // 1011, then 1012 and 1013.
    uint32_t id = 1010;
    for (const float offset : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(offset);
        auto record = DefaultRecord<TurretPropertiesResource>();
        // Every offset at the float limit at once; in float, the sum of any two of them would
        // already be infinite.
        record.baseOffsetX = record.baseOffsetY = offset;
        record.pivotOffsetX = record.pivotOffsetY = offset;
        record.gunOffsetX = record.gunOffsetY = offset;
        record.weaponOffsetX = record.weaponOffsetY = offset;
        ASSERT_TRUE(AddRecord(world.turrets, id, record));
        world.Load();
        Turret turret;
        ASSERT_TRUE(turret.Initialize());
        ASSERT_TRUE(turret.StartTurret(id++, 0, 0, 0, 0, 0, 0, 0, ProjectileOwner::EnemyGround));
        turret.Activate();
        turret.targetX = 300.0f;
        turret.targetY = -100.0f;
        for (int step = 0; step < 20; ++step)
            TurretFrame(turret);
        EXPECT_TRUE(std::isfinite(turret.gunX) && std::isfinite(turret.gunY));
        EXPECT_TRUE(std::isfinite(turret.weaponX) && std::isfinite(turret.weaponY));
        EXPECT_TRUE(std::isfinite(turret.heading));

        // The tentacle record keeps its defaults apart from the base and turret offsets at the
        // same limit.
        auto tentacleRecord = DefaultRecord<TentaclePropertiesResource>();
        tentacleRecord.baseOffsetX = tentacleRecord.baseOffsetY = offset;
        tentacleRecord.turretOffsetX = tentacleRecord.turretOffsetY = offset;
        Tentacle tentacle;
        ASSERT_NO_FATAL_FAILURE(ReachFromRecord(tentacle, id++, tentacleRecord));
        EXPECT_TRUE(std::isfinite(tentacle.tipX) && std::isfinite(tentacle.tipY));
    }
}

TEST_F(TurretTentacleTest, DamageSpreadsOverSegmentsAndTheLastHitDestroys)
{
    Tentacle tentacle;
    ASSERT_TRUE(tentacle.Initialize());
    ASSERT_TRUE(tentacle.StartTentacle(1000, 0, 0, 0, 0, 0, 0, ProjectileOwner::EnemyGround));
    tentacle.Activate();
    // A reference into the segment array, so it reads the segment's state as later calls change
    // it.
    const TentacleSegment& hitSegment = tentacle.segments[12];
    double hitX = 0.0;
    double hitY = 0.0;
    // A point 1 unit to the right of segment 12's circle centre collides, and the hit keeps that
    // centre's y.
    ASSERT_TRUE(tentacle.IsColliding(hitSegment.circleX + 1.0, hitSegment.circleY, &hitX, &hitY));
    EXPECT_EQ(hitY, hitSegment.circleY);
    // Six is half the record's health of 12, so this hit leaves the tentacle standing and the call
    // returns false.
    EXPECT_FALSE(tentacle.DamageTentacle(6.0, hitSegment.circleX, hitSegment.circleY));
    int damaged = 0;
    for (const TentacleSegment& segment : tentacle.segments)
        damaged += segment.damaged ? 1 : 0;
    // 20 / 6 is integer division, so exactly 3 damaged segments are expected.
    EXPECT_EQ(damaged, 20 / 6) << "a third of the segments at zero health, so a sixth at half";
    EXPECT_TRUE(tentacle.segments[12].damaged) << "the one nearest the hit first";
    EXPECT_EQ(tentacle.state, Tentacle::kDamaged);

    double normal = 0.0;
    // Points 2 units either side of segment 12's circle give opposite normals, pi/2 on the right
    // and -pi/2 on the left.
    ASSERT_TRUE(tentacle.IsShipColliding(hitSegment.circleX + 2.0, hitSegment.circleY, 0.0, nullptr, nullptr, &normal));
    EXPECT_NEAR(normal, kPi / 2.0, 1e-6) << "right of a segment pointing along +y";
    ASSERT_TRUE(tentacle.IsShipColliding(hitSegment.circleX - 2.0, hitSegment.circleY, 0.0, nullptr, nullptr, &normal));
    EXPECT_NEAR(normal, -kPi / 2.0, 1e-6);

    // A second hit of 6 makes 12, the whole health, so this call returns true and ends the
    // tentacle.
    EXPECT_TRUE(tentacle.DamageTentacle(6.0, 0.0, 0.0));
    EXPECT_EQ(tentacle.state, Tentacle::kEnded);
    EXPECT_EQ(tentacle.tipTurret.state, Turret::kNotStarted) << "the tip turret vanishes with it";
    EXPECT_FALSE(tentacle.IsColliding(hitSegment.circleX, hitSegment.circleY, nullptr, nullptr));
    // The tentacle still counts as active after ending; only the next Update clears that.
    tentacle.Update();
    EXPECT_FALSE(tentacle.active);
}

} // namespace
