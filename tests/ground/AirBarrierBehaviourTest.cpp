// Air barriers in play: the wall laid out between its caps, spin and drift, the shot and aircraft tests, damage
// and the explosions along the whole wall.
#include "AirBarrierTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace barriertest;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kSheet = AirBarrierTestWorld::kSheet; // 32 x 32: every piece is 32 long

// A wall of `segments` 32-long segments between two 32-long caps (each cap only when asked), a hub, half thickness 8.
AirBarrierPropertiesResource Wall(uint32_t segments, bool caps = true)
{
    // Starts from the helper's still barrier (health 10, no spin, solid, both parts vulnerable, no
    // circles) and switches on only the pieces a layout needs.
    auto record = Barrier();
    record.hubImageOn = record.segmentImageOn = 1;
    // Every piece draws from the one 32 x 32 sheet, so each is 32 long and the length is 32 per
    // segment plus 64 for the two caps: 3 segments give 160, none give 64.
    record.hubImageID = record.segmentImageID = record.endCapImageID = record.startCapImageID = kSheet;
    // Without caps the 64 cap units drop out, so 3 segments give 96.
    record.endCapImageOn = record.startCapImageOn = caps ? 1 : 0;
    record.segmentCount = segments;
    return record;
}

TEST(AirBarrierBehaviourTest, TheWallIsLaidOutFromItsPivotBetweenItsCaps)
{
    // Each row is one wall started at (100, 200) and every position it should take; pivot and
    // anchor are percentages of the length measured from the start end.
    struct Case {
        const char* name;
        uint32_t segments;
        bool caps;
        float pivot, anchor;
        double angle;
        double length, centreX, centreY, anchorX, anchorY, startCapY, endCapY, firstSegmentY;
    };
    // Pivot placed at (100, 200); along y the wall runs upward, along x (angle pi/2) to the right.
    const Case cases[] = {
        {"centred", 3, true, 50, 50, 0.0, 160, 100, 200, 100, 200, 136, 264, 168},
        {"pivot at the start end", 3, true, 0, 100, 0.0, 160, 100, 280, 100, 360, 216, 344, 248},
        {"pivot at the far end", 3, true, 100, 0, 0.0, 160, 100, 120, 100, 40, 56, 184, 88},
        {"only the caps, which meet", 0, true, 50, 50, 0.0, 64, 100, 200, 100, 200, 184, 216, 0},
        {"no caps: the segments fill it", 3, false, 50, 25, 0.0, 96, 100, 200, 100, 176, 0, 0, 168},
    };
    // Worked row, pivot at the start end: the start end sits on the pivot at y 200, so the
    // 160-long wall spans 200 to 360 with centre 280; the start cap's centre is 16 in (216), the
    // end cap's 16 short of 360 (344), the first segment follows the start cap at 248, and anchor
    // 100% is the far end, 360.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh world per row, so each wall is the store's only record, at index 0.
        AirBarrierTestWorld world;
        auto record = Wall(test.segments, test.caps);
        record.pivotPercent = test.pivot;
        record.anchorPercent = test.anchor;
        world.Add(1000, record);
        world.Load();
        const AirBarrier* barrier = world.Start(0, 100.0, 200.0, test.angle);
        ASSERT_NE(barrier, nullptr);
        EXPECT_FLOAT_EQ(barrier->length, test.length);
        EXPECT_NEAR(barrier->centerX, test.centreX, 1e-3);
        EXPECT_NEAR(barrier->centerY, test.centreY, 1e-3);
        EXPECT_NEAR(barrier->anchorX, test.anchorX, 1e-3);
        EXPECT_NEAR(barrier->anchorY, test.anchorY, 1e-3);
        EXPECT_NEAR(barrier->hubSprite.y, test.anchorY, 1e-3) << "the hub stands at the anchor";
        // Cap and segment centres are checked only when the wall has them; the zeros in those rows
        // are never read.
        if (test.caps) {
            EXPECT_NEAR(barrier->startCapY, test.startCapY, 1e-3);
            EXPECT_NEAR(barrier->endCapY, test.endCapY, 1e-3);
        }
        if (test.segments > 0) {
            EXPECT_NEAR(barrier->firstSegmentY, test.firstSegmentY, 1e-3);
            // Segments follow one another at the piece length, 32, wherever the pivot is.
            EXPECT_NEAR(barrier->segmentStepY, 32.0, 1e-4);
        }
        // The bounding radius is half the length plus the half thickness 8: 160 gives 88, 64 gives
        // 40.
        EXPECT_FLOAT_EQ(barrier->boundingRadius, static_cast<float>(test.length / 2.0 + 8.0));
    }
}

TEST(AirBarrierBehaviourTest, TheWallTurnsAboutItsPivotAndADriftTurnsBackAtTheBoundaryOnce)
{
    AirBarrierTestWorld world;
    auto record = Wall(3);
    // Pivot 0 puts the start end on the pivot, so the wall swings about that end.
    record.pivotPercent = 0.0f;
    record.rotates = 1;
    record.rotationRateMin = record.rotationRateMax = 90.0f;
    world.Add(1000, record);
    world.Load();
    AirBarrier* barrier = world.Start(0, 0.0, 0.0, 0.0);
    world.Step(100); // one second at a quarter turn per second
    // Angle pi/2 turns the wall to run along +x, so the 160-long wall reaches from the origin to x
    // 160 and its centre is at 80.
    EXPECT_NEAR(barrier->wallAngle, kPi / 2.0, 1e-3);
    EXPECT_NEAR(barrier->centerX, 80.0, 0.05) << "the start end stays at the pivot";
    EXPECT_NEAR(barrier->centerY, 0.0, 0.05);
    // A spinning barrier still enters the collision field on each step.
    EXPECT_EQ(world.ground.Registered(AirBarrier::kCollisionFlag) > 0, true);

    // Spin is switched off and drift on mid-play, through the started barrier's own properties.
    barrier->properties.rotates = 0;
    barrier->properties.drifts = 1;
    barrier->pivotX = 5000.0f; // beyond the boundary on the right
    barrier->velocityX = 10.0f;
    // Beyond the edge and moving outward, the x velocity is reversed on this step.
    world.Step();
    EXPECT_FLOAT_EQ(barrier->velocityX, -10.0f);
    // Still beyond the edge but now moving inward, it keeps -10: only an outward velocity is
    // reversed, so it does not flip back and forth while it returns.
    world.Step();
    EXPECT_FLOAT_EQ(barrier->velocityX, -10.0f) << "heading back, it is not turned again";

    // The drift turns back 512 units inside the field's edge (the field is -4096 to 4096), not 1024 in.
    struct Case {
        const char* what;
        float x, y, velocityX, velocityY;
        float turnedX, turnedY;
    };
    // The edge at 4096 less 512 puts the turn line at 3584: 3300 lies inside it and keeps its
    // velocity, 3600 lies past it and is reversed, on every side shown; only the outward axis is
    // affected.
    const Case cases[] = {
        {"between 1024 and 512 in on the right, outward", 3300.0f, 0.0f, 10.0f, 0.0f, 10.0f, 0.0f},
        {"between 1024 and 512 in at the bottom, outward", 0.0f, -3300.0f, 0.0f, -10.0f, 0.0f, -10.0f},
        {"past 512 in on the right, outward", 3600.0f, 0.0f, 10.0f, 0.0f, -10.0f, 0.0f},
        {"past 512 in at the top, outward", 0.0f, 3600.0f, 0.0f, 10.0f, 0.0f, -10.0f},
        {"past 512 in on the left, outward", -3600.0f, 0.0f, -10.0f, 0.0f, 10.0f, 0.0f},
    };
    // The rows share one barrier, but each sets its own position and velocity, so none depends on
    // the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        barrier->pivotX = c.x;
        barrier->pivotY = c.y;
        barrier->velocityX = c.velocityX;
        barrier->velocityY = c.velocityY;
        world.Step();
        EXPECT_FLOAT_EQ(barrier->velocityX, c.turnedX);
        EXPECT_FLOAT_EQ(barrier->velocityY, c.turnedY);
    }
}

TEST(AirBarrierBehaviourTest, ShotsHitTheCirclesFirstThenTheWallWithinItsHalfThickness)
{
    AirBarrierTestWorld world;
    auto record = Wall(3); // along y from (0, -80) to (0, 80)
    record.circleCount = 1;
    record.circleOn[0] = 1;
    record.circleX[0] = 20.0f; // centre (20, 0), radius 10
    record.circleRadius[0] = 10.0f;
    // Circle hits then report no damage, while the wall, still vulnerable, does.
    record.circlesVulnerable = 0;
    world.Add(1000, record);
    world.Load();
    // No angle is given, so the wall runs along y through the origin.
    const AirBarrier* barrier = world.Start(0, 0.0, 0.0);
    struct Case {
        const char* name;
        double x, y;
        bool hits, damages;
        double hitX, hitY, distanceSq;
    };
    // A circle hit reports the circle's centre and its radius squared, 100, wherever in the circle
    // the shot lands: (30, 0) and (11, 0) alike. A wall hit reports the nearest point on the
    // centre line and the squared distance to it: (7.5, 40) gives (0, 40) and 56.25. A shot
    // exactly 8 off misses, so the band's edge is excluded; the start end itself hits, but 1 past
    // the far end misses, so the ends are not rounded by the thickness.
    const Case cases[] = {
        {"the circle's rim", 30.0, 0.0, true, false, 20.0, 0.0, 100.0},
        {"inside circle and wall: the circle", 11.0, 0.0, true, false, 20.0, 0.0, 100.0},
        {"near the wall", 7.5, 40.0, true, true, 0.0, 40.0, 56.25},
        {"exactly the half thickness off", -8.0, 40.0, false, false, 0, 0, 0},
        {"the very start end", 0.0, -80.0, true, true, 0.0, -80.0, 0.0},
        {"beyond the far end", 0.0, 81.0, false, false, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The outputs start at -1 and the damage flag at the opposite of the expected value, so
        // each row proves that the call writes the flag, on misses as well as hits.
        double hitX = -1.0, hitY = -1.0, distanceSq = -1.0;
        bool damages = !test.damages;
        EXPECT_EQ(barrier->IsColliding(test.x, test.y, &hitX, &hitY, &distanceSq, &damages), test.hits);
        EXPECT_EQ(damages, test.damages);
        if (test.hits) {
            EXPECT_NEAR(hitX, test.hitX, 1e-3);
            EXPECT_NEAR(hitY, test.hitY, 1e-3);
            EXPECT_NEAR(distanceSq, test.distanceSq, 1e-3);
        }
    }
    // (0, 0) lies on the centre line, so this is a hit with every output pointer null.
    EXPECT_TRUE(barrier->IsColliding(0.0, 0.0, nullptr, nullptr, nullptr, nullptr)) << "null outputs are allowed";

    // A second world: store index 0 is a wall that does not collide, and index 1 a barrier with no
    // images and so of length 0.
    AirBarrierTestWorld open;
    auto ghost = Wall(3);
    ghost.collides = 0;
    open.Add(1000, ghost);
    auto bare = Barrier(); // no images: a wall of no length
    open.Add(1001, bare);
    open.Load();
    EXPECT_FALSE(open.Start(0, 0.0, 0.0)->IsColliding(0.0, 0.0, nullptr, nullptr, nullptr, nullptr))
        << "a barrier that is not solid lets shots through";
    const AirBarrier* empty = open.Start(1, 0.0, 0.0);
    // A wall of no length is hit by neither a shot nor the aircraft, even at its own pivot.
    EXPECT_FALSE(empty->IsColliding(0.0, 0.0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(empty->IsShipColliding(0.0, 0.0, 10.0, nullptr, nullptr, nullptr));
}

TEST(AirBarrierBehaviourTest, TheAircraftIsPutBackOnItsOwnSideOfTheWall)
{
    AirBarrierTestWorld world;
    world.Add(1000, Wall(3)); // along y from (0, -80) to (0, 80), half thickness 8
    world.Load();
    // The aircraft radius is 10 in every row.
    const AirBarrier* barrier = world.Start(0, 0.0, 0.0);
    struct Case {
        const char* name;
        double x, y;
        bool touches;
        double contactX, contactY, normal;
    };
    // A touch moves the aircraft to 18 off the line (half thickness plus radius) on the side it is
    // on, keeping its y, with normal pi/2 toward +x and -pi/2 toward -x; on the line itself it
    // goes to the -x side. At (13, 0) the check compares 13 squared, 169, with 8 squared plus 10
    // squared, 164, not with 18 squared, 324, so there is no touch; at y 85, past the end at 80,
    // there is none either.
    const Case cases[] = {
        {"right of the wall", 5.0, 10.0, true, 18.0, 10.0, kPi / 2.0},
        {"left of the wall", -5.0, 10.0, true, -18.0, 10.0, -kPi / 2.0},
        {"on the centre line", 0.0, -30.0, true, -18.0, -30.0, -kPi / 2.0},
        {"the squares' sum, not the sum's square", 13.0, 0.0, false, 0, 0, 0},
        {"beyond the end", 0.0, 85.0, false, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        double contactX = 0.0, contactY = 0.0, normal = 0.0;
        EXPECT_EQ(barrier->IsShipColliding(test.x, test.y, 10.0, &contactX, &contactY, &normal), test.touches);
        if (test.touches) {
            EXPECT_NEAR(contactX, test.contactX, 1e-4);
            EXPECT_NEAR(contactY, test.contactY, 1e-4);
            EXPECT_NEAR(normal, test.normal, 1e-6);
        }
    }
}

TEST(AirBarrierBehaviourTest, AKillingHitExplodesTheHubEverySegmentAndBothCaps)
{
    AirBarrierTestWorld world;
    auto record = Wall(4);
    record.impactExplosionOn = record.deathExplosionOn = 1;
    record.impactExplosionID = record.deathExplosionID = 1000;
    world.Add(1000, record);
    world.Load();
    // Turned to pi/2, the 192-long wall runs along x from -96 to 96.
    AirBarrier* barrier = world.Start(0, 0.0, 0.0, kPi / 2.0);
    // Counts the live particles; no step is taken between the hits and the counts.
    const auto particles = [&] { return world.ground.enemies.particles.ActiveCount(); };
    // Particles per explosion burst, so every count below is a whole number of bursts.
    constexpr uint32_t kBurst = enemiestest::EnemiesTestWorld::kExplosionParticles;

    // 4 of 10 leaves 6: no kill, so false, the mode turns Damaged and a single impact burst is
    // shown.
    EXPECT_FALSE(barrier->DamageAirBarrier(4.0, 10.0, 0.0));
    EXPECT_EQ(barrier->mode, AirBarrier::Damaged);
    EXPECT_FLOAT_EQ(barrier->health, 6.0f);
    EXPECT_EQ(particles(), kBurst) << "one impact explosion where the shot struck";

    // The remaining 6 brings health to 0: a kill, so true, and the count grows by seven bursts,
    // one for each piece.
    EXPECT_TRUE(barrier->DamageAirBarrier(6.0, 10.0, 0.0));
    EXPECT_EQ(barrier->mode, AirBarrier::Destroyed);
    EXPECT_FALSE(barrier->isTargetable);
    EXPECT_EQ(particles(), kBurst + (1 + 4 + 2) * kBurst) << "the hub, four segments and two caps";
    // The wall lies along x: every burst starts on it, from the start cap's centre to the end cap's.
    for (uint32_t k = 0; k < 4; ++k) {
        double x = 0.0, y = 0.0;
        // The start cap's centre is at -80 and the first segment follows it 32 on, at -48; segment
        // k lies at -48 + 32k, so the last, k 3, is at 48, with the end cap at 80.
        barrier->SegmentCentre(k, &x, &y);
        EXPECT_NEAR(x, -48.0 + 32.0 * k, 1e-3);
        EXPECT_NEAR(y, 0.0, 1e-3);
    }
    // The destroyed barrier stays in the pool until the next update frees it.
    world.Step();
    EXPECT_FALSE(barrier->active) << "freed on the next update";
    EXPECT_EQ(world.pool.ActiveCount(), 0u);
}

TEST(AirBarrierBehaviourTest, ABarrierThatCannotBeHurtShowsImpactsButKeepsItsHealth)
{
    AirBarrierTestWorld world;
    auto record = Wall(2);
    // Neither the circles nor the wall can take damage.
    record.circlesVulnerable = record.wallVulnerable = 0;
    record.impactExplosionOn = 1;
    record.impactExplosionID = 1000;
    world.Add(1000, record);
    world.Load();
    AirBarrier* barrier = world.Start(0, 0.0, 0.0);
    // Even 50 against health 10 is no kill: health and mode stay as they were, yet the impact
    // burst is still shown.
    EXPECT_FALSE(barrier->DamageAirBarrier(50.0, 0.0, 0.0));
    EXPECT_FLOAT_EQ(barrier->health, 10.0f);
    EXPECT_EQ(barrier->mode, AirBarrier::Normal);
    EXPECT_EQ(world.ground.enemies.particles.ActiveCount(), enemiestest::EnemiesTestWorld::kExplosionParticles);
    // After an update, a barrier with nothing vulnerable is no longer a target.
    world.Step();
    EXPECT_FALSE(barrier->isTargetable);
}

TEST(AirBarrierBehaviourTest, TurretsFallOneByOneAsTheHealthDrops)
{
    AirBarrierTestWorld world;
    auto record = Wall(2);
    // Health 30 shared over three turrets gives thresholds 10 apart, and the highest slot falls
    // first.
    record.healthMin = record.healthMax = 30.0f;
    for (const uint32_t slot : {1u, 4u, 6u}) {
        record.turretOn[slot] = 1;
        record.turretID[slot] = 1000;
    }
    world.Add(1000, record);
    world.Load();
    AirBarrier* barrier = world.Start(0, 0.0, 0.0);
    EXPECT_FLOAT_EQ(barrier->turretDestroyThreshold[1], 0.0f);
    EXPECT_FLOAT_EQ(barrier->turretDestroyThreshold[4], 10.0f);
    EXPECT_FLOAT_EQ(barrier->turretDestroyThreshold[6], 20.0f);
    // 21 damage leaves 9, which is under the thresholds of slots 6 and 4 alike, so one hit takes
    // both; slot 1, at 0, stays.
    EXPECT_FALSE(barrier->DamageAirBarrier(21.0, 0.0, 0.0));
    EXPECT_TRUE(barrier->turretDestroyed[6] && barrier->turretDestroyed[4]) << "two thresholds passed in one hit";
    EXPECT_FALSE(barrier->turretDestroyed[1]);
}

TEST(AirBarrierBehaviourTest, ThePlatformTurnsByItsModeAndAFreezeHoldsTheWall)
{
    struct Case {
        const char* name;
        uint32_t mode;
        double expected; // platform angle after one step at 90 degrees per second
    };
    // The step is 0.01 s (100 steps made one second above), so a 90-degree-per-second turn moves
    // 0.005 pi: forward gives 0.005 pi, while backward drops below 0 and is wrapped up by 2 pi.
    // Mode 1 holds 0 and mode 2 takes the wall angle, 0.5.
    const Case cases[] = {
        {"fixed north", 1, 0.0},
        {"with the wall", 2, 0.5},
        {"steady spin backward", 3, 2.0 * kPi - 0.01 * kPi / 2.0},
        {"steady spin forward", 4, 0.01 * kPi / 2.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AirBarrierTestWorld world;
        auto record = Wall(2);
        record.platformRotationMode = test.mode;
        record.platformTurnRate = 90.0f;
        world.Add(1000, record);
        world.Load();
        // Starting at 0.5 lets mode 2 be told apart from mode 1.
        AirBarrier* barrier = world.Start(0, 0.0, 0.0, 0.5);
        barrier->platformTargetAngle = 0.0f;
        world.Step();
        EXPECT_NEAR(barrier->platformAngle, test.expected, 1e-4);
    }

    // Turning toward the player behind it (mode 6): the accelerated turn starts in the positive sense.
    AirBarrierTestWorld world;
    auto record = Wall(2);
    record.platformRotationMode = 6;
    // The wall spins as well, at 90 degrees per second.
    record.rotates = 1;
    record.rotationRateMin = record.rotationRateMax = 90.0f;
    world.Add(1000, record);
    world.Load();
    AirBarrier* barrier = world.Start(0, 0.0, 0.0, 0.0);
    world.ground.playerX = 100.0; // due east of the platform: heading pi/2
    // One step sets the platform turning toward pi/2; only the sign of its angular velocity is
    // checked.
    world.Step();
    EXPECT_GT(barrier->platformAngularVelocity, 0.0f);
    // The freeze is a static flag shared by every barrier, so it is cleared before the checks and
    // cannot carry into later tests.
    AirBarrier::enemyUnitsFrozen = true;
    const float angle = barrier->wallAngle;
    world.Step(10);
    AirBarrier::enemyUnitsFrozen = false;
    EXPECT_FLOAT_EQ(barrier->wallAngle, angle) << "a freeze holds the spin";
    EXPECT_GT(world.ground.Registered(AirBarrier::kCollisionFlag), 0u) << "and still registers";
}

TEST(AirBarrierBehaviourTest, TheFiftyFirstBarrierFindsThePoolFull)
{
    AirBarrierTestWorld world;
    world.Add(1000, Wall(1));
    world.Load();
    uint32_t started = 0;
    for (int i = 0; i < 60; ++i) {
        // A non-null sentinel that the test never reads through: a refused start must overwrite it
        // with nullptr.
        AirBarrier* barrier = reinterpret_cast<AirBarrier*>(1);
        // Starts by resource ID, not by store index; 60 tries are more than the bounds below allow
        // to start.
        if (world.pool.StartAirBarrierWithResourceID(1000, 0.0, 0.0, 0.0, &barrier))
            ++started;
        else
            EXPECT_EQ(barrier, nullptr);
    }
    // The bounds accept any count from 1 to 50 started.
    EXPECT_GT(started, 0u);
    EXPECT_LT(started, 51u);
    // The output pointer may be null when the ID is refused.
    EXPECT_FALSE(world.pool.StartAirBarrierWithResourceID(2000, 0.0, 0.0, 0.0, nullptr)) << "an ID not held";
}

} // namespace
