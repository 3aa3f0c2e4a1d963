// The enemy aircraft's flight frame by frame at the fixed 0.01 s step from a seeded generator: steering, field
// return, hunting, carrier runs, the gun, the push, settling, the time stop, the falls and the smoke.
#include "EnemiesTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace enemiestest;

namespace {

// Drives one enemy aircraft through table-driven cases. Each case gets a fresh world with weapon
// record 1000 and a record built from Fighter, starts one aircraft at the origin, and lets a setup
// lambda force its state. It then steps a fixed number of 0.01 s frames and checks the result. The
// carrier-run test builds its world by hand because it checks in stages and starts a second
// aircraft. Hold pins a behaviour so the aircraft's own choices cannot overwrite what a case set
// up. Angles are radians, a heading of 0 flies along +y, and sin(heading) gives the x direction.
constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;

// One row of a step table: a record, the aircraft's state before the frames, how many frames, what must hold.
struct FlightCase {
    const char* what;
    // Optional: RunCases checks for null and then leaves the Fighter record unchanged.
    std::function<void(EnemyAircraftPropertiesResource&)> record;
    // Runs after Start, so whatever it sets overrides what the start chose.
    std::function<void(EnemiesTestWorld&, EnemyAircraft&)> before;
    int steps;
    // Gets the world too, so a check may step further by itself, as the edge-loop case does.
    std::function<void(EnemiesTestWorld&, EnemyAircraft&)> after;
};

// Keeps a behaviour for the whole case: no new choice, no random wander turn.
void Hold(EnemyAircraft& aircraft, int32_t behavior)
{
    aircraft.behavior = behavior;
    // 1e9 seconds lies far past any case's length, so neither the behaviour timer nor the wander
    // timer ever fires during a case.
    aircraft.behaviorEndTime = 1e9;
    aircraft.wanderTurnTime = 1e9;
}

void RunCases(const std::vector<FlightCase>& cases)
{
    // Each row gets its own world, so aircraft, targets and the frame clock never carry over
    // between rows, and SCOPED_TRACE tags every failure with the row's text.
    for (const FlightCase& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        // Every weapon, explosion and particle ID the cases put in a record is 1000; this adds the
        // weapon record under that number.
        ASSERT_TRUE(weaponstest::AddRecord(world.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
        auto record = Fighter();
        if (test.record)
            test.record(record);
        world.AddAircraft(1000, record);
        world.Load();
        // Launches the first added type at the origin; the assertion stops the row before the
        // lambdas dereference a null aircraft.
        EnemyAircraft* aircraft = world.Start(0, 0.0, 0.0);
        ASSERT_NE(aircraft, nullptr);
        test.before(world, *aircraft);
        world.Step(test.steps);
        test.after(world, *aircraft);
    }
}

TEST(EnemyAircraftFlightTest, SteeringTurnsTheShortWayWithARampedRate)
{
    RunCases({
        {"a target 100 degrees to the left turns left, never 260 to the right", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                a.heading = 1.0;
                Hold(a, EnemyAircraft::Wander);
                // Adding a full turn makes the raw difference +260 degrees; the shorter -100
                // degrees must still win, which one frame shows as a negative turn rate.
                a.targetBearing = 1.0 - 100.0 * kDegree + 2.0 * kPi;
            },
            1, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_LT(a.turnRate, 0.0); }},
        {"...and arrives at it", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                a.heading = 1.0;
                Hold(a, EnemyAircraft::Wander);
                a.targetBearing = 1.0 - 100.0 * kDegree;
            },
            150,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // 150 frames are 1.5 s. The expected heading adds a full turn because the heading
                // stays non-negative after wrapping: 1 - 1.745 = -0.745 must read as 5.538.
                EXPECT_NEAR(a.heading, 1.0 - 100.0 * kDegree + 2.0 * kPi, 0.02);
                EXPECT_NEAR(a.turnRate, 0.0, 0.05);
            }},
        {"full rate after the ramp time (0.5 s at 360 deg/s^2)", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                Hold(a, EnemyAircraft::Wander);
                // 50 frames are 0.5 s, and 360 deg/s^2 over that gives 180 deg/s, which is pi
                // rad/s; a target 3 rad away keeps the turn going that long.
                a.targetBearing = 3.0;
            },
            50, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_NEAR(a.turnRate, kPi, 1e-9); }},
        {"half rate halfway through the ramp", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                Hold(a, EnemyAircraft::Wander);
                // 25 frames are 0.25 s, and 360 deg/s^2 × 0.25 s = 90 deg/s, which is pi/2 rad/s.
                a.targetBearing = 3.0;
            },
            25, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_NEAR(a.turnRate, kPi / 2.0, 1e-9); }},
        {"a type that cannot turn flies straight", [](auto& r) { r.turnRateMaximum = 0.0f; },
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // HeadOn would steer at the player, but with turnRateMaximum 0 the heading must
                // stay exactly 0 and the roll must stay a finite number.
                Hold(a, EnemyAircraft::HeadOn);
            },
            100,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                EXPECT_EQ(a.heading, 0.0);
                EXPECT_TRUE(std::isfinite(a.roll));
                // One second at heading 0 moves only along y; the 100 units match the Fighter
                // record's speed of 100 per second.
                EXPECT_NEAR(a.y, 100.0, 1e-6);
            }},
    });
}

TEST(EnemyAircraftFlightTest, TheFieldEdgeSendsAircraftBack)
{
    RunCases({
        {"pushed out by more than its radius: back on the edge at once, facing the middle", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // 4200 is past the 4096 edge by more than the 16-unit radius, so the jump back
                // inside happens within the first frame.
                a.x = 4200.0;
                a.y = 100.0;
            },
            1,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                EXPECT_EQ(a.behavior, EnemyAircraft::ReturnToField);
                // The edge plus the radius bounds the new x. A negative sin(heading) means flying
                // toward -x, and the return point lies within the ±2560 target area.
                EXPECT_LE(a.x, 4096.0 + 16.0);
                EXPECT_LT(std::sin(a.heading), -0.5) << "facing back into the field";
                EXPECT_LE(std::fabs(a.returnPointX), 2560.0);
            }},
        {"outside the outer flight boundary without the half loop: heading back", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // 3700 is inside the 4096 edge but beyond the outer flight boundary, and heading
                // pi/2 flies straight outward along +x.
                a.x = 3700.0;
                a.heading = kPi / 2.0;
            },
            1, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_EQ(a.behavior, EnemyAircraft::ReturnToField); }},
        {"with the half loop: the edge loop, leaving away from the nearest edge",
            [](auto& r) {
                // The loop image plus inverted flight allow the half loop, and zero speed keeps x
                // at 3700 during the frame.
                r.useLoopImage = 1;
                r.canFlyInverted = 1;
                r.speedMinimum = r.speedMaximum = 0.0f;
            },
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                a.x = 3700.0;
                a.heading = 0.3;
            },
            1, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_EQ(a.behavior, EnemyAircraft::EdgeLoop); }},
        {"the edge loop ends flying away from the right edge",
            [](auto& r) {
                r.useLoopImage = 1;
                r.canFlyInverted = 1;
                r.speedMinimum = r.speedMaximum = 0.0f;
            },
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                a.x = 3700.0;
                a.heading = 0.3;
            },
            1,
            [](EnemiesTestWorld& w, EnemyAircraft& a) {
                // After the loop has started, x = 0 no longer matters. After 250 more frames (2.5
                // s) it ends away from the right edge it began at: sin(heading) = -1, with roll
                // and loop angle reset.
                a.x = 0.0; // the loop runs on without looking at the edge again
                w.Step(250);
                EXPECT_EQ(a.behavior, EnemyAircraft::Cruise);
                EXPECT_NEAR(std::sin(a.heading), -1.0, 0.01);
                EXPECT_EQ(a.roll, 0.0);
                EXPECT_EQ(a.loopAngle, 0.0);
            }},
        {"back inside the return boundary: cruising again", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // The state is forced directly, so no edge is needed to start it; x = 1000 lies
                // inside the return boundary.
                a.behavior = EnemyAircraft::ReturnToField;
                a.x = 1000.0;
            },
            1, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_NE(a.behavior, EnemyAircraft::ReturnToField); }},
        {"outside the return boundary on both axes: the last target heading stays", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                a.behavior = EnemyAircraft::ReturnToField;
                // At 3300 on both axes the aircraft is outside the return boundary; in that corner
                // the target bearing must keep its old 0.25.
                a.x = 3300.0;
                a.y = 3300.0;
                a.returnPointX = a.returnPointY = 0.0;
                a.targetBearing = 0.25;
            },
            1, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_EQ(a.targetBearing, 0.25); }},
        {"outside on one axis only: it re-aims at the return point", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                a.behavior = EnemyAircraft::ReturnToField;
                a.x = 3300.0;
                // From (3300, 0), the return point (0, 0) lies straight along -x, which is heading
                // -pi/2 since sin(-pi/2) = -1.
                a.returnPointX = 0.0;
                a.returnPointY = 0.0;
                a.targetBearing = 0.25;
            },
            1, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_NEAR(a.targetBearing, -kPi / 2.0, 0.01); }},
    });
}

TEST(EnemyAircraftFlightTest, HuntingBehavioursAimWhereTheyShould)
{
    RunCases({
        {"tail chase: 128 behind the player", nullptr,
            [](EnemiesTestWorld& w, EnemyAircraft& a) {
                // The player is at (500, 0) with heading 0, facing +y, so 128 behind it is (500,
                // -128).
                w.targets.player = {true, 500.0, 0.0, 0.0, 0.0, 100.0};
                Hold(a, EnemyAircraft::TailChase);
            },
            1,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                EXPECT_NEAR(a.targetPointX, 500.0, 0.01);
                EXPECT_NEAR(a.targetPointY, -128.0, 0.01);
            }},
        {"head on: at the player", nullptr,
            [](EnemiesTestWorld& w, EnemyAircraft& a) {
                // Head on aims exactly at the player's own position.
                w.targets.player = {true, 500.0, 300.0, 1.0, 0.0, 0.0};
                Hold(a, EnemyAircraft::HeadOn);
            },
            1,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                EXPECT_EQ(a.targetPointX, 500.0);
                EXPECT_EQ(a.targetPointY, 300.0);
            }},
        {"retreat: the corner of the target area opposite the player's quarter", nullptr,
            [](EnemiesTestWorld& w, EnemyAircraft& a) {
                // The player is in the +x, -y quarter, so the aim is the opposite corner of the
                // ±2560 target area, (-2560, 2560).
                w.targets.player = {true, 500.0, -300.0, 0.0, 0.0, 0.0};
                Hold(a, EnemyAircraft::Retreat);
            },
            1,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                EXPECT_EQ(a.targetPointX, -2560.0);
                EXPECT_EQ(a.targetPointY, 2560.0);
            }},
        {"the gun engages inside the awareness range", [](auto& r) {
             // Only a type with the primary gun sets the engage flag; a player about 141 units
             // away is within range.
             r.usePrimaryWeapon = 1;
             r.primaryWeaponID = 1000;
         },
            [](EnemiesTestWorld& w, EnemyAircraft&) { w.targets.player = {true, 100.0, 100.0, 0.0, 0.0, 0.0}; }, 1,
            [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_TRUE(a.isEngaged); }},
        {"...and disengages beyond it", [](auto& r) {
             r.usePrimaryWeapon = 1;
             r.primaryWeaponID = 1000;
         },
            [](EnemiesTestWorld& w, EnemyAircraft& a) {
                // Starts engaged, then moves the player to x = 2000, about 2000 units away, so one
                // frame must clear the flag.
                w.targets.player = {true, 100.0, 100.0, 0.0, 0.0, 0.0};
                a.isEngaged = true;
                w.targets.player.x = 2000.0;
            },
            1, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_FALSE(a.isEngaged); }},
    });
}

// Fighter with bomb weapon 1000 and a carrierAttackShare1 of 100; zero speed keeps the aircraft
// where each test places it.
EnemyAircraftPropertiesResource Bomber()
{
    auto record = Fighter();
    record.useBombWeapon = 1;
    record.bombWeaponID = 1000;
    record.carrierAttackShare1 = 100.0f;
    record.speedMinimum = record.speedMaximum = 0.0f;
    return record;
}

// Takes one bomber at the origin through the stages of a run against a carrier at the origin. It
// then checks that a run lost with the carrier never starts again, and that a bomber out of reach
// starts the run without dropping.
TEST(EnemyAircraftFlightTest, CarrierRunsBombAtMostOncePerSecondAndEndWithTheCarrier)
{
    EnemiesTestWorld world;
    ASSERT_TRUE(weaponstest::AddRecord(world.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    world.AddAircraft(1000, Bomber());
    world.Load();
    world.targets.carrierX = 0.0;
    world.targets.carrierY = 0.0;
    EnemyAircraft* aircraft = world.Start(0, 0.0, 0.0);
    ASSERT_NE(aircraft, nullptr);
    EXPECT_TRUE(aircraft->canAttackCarrier);
    aircraft->bombReleaseReach = 10000.0; // every aim point is within reach
    // The first frame only marks the run, and the behaviour switches on the second frame.
    world.Step();
    EXPECT_TRUE(aircraft->isOnCarrierRun);
    world.Step();
    EXPECT_EQ(aircraft->behavior, EnemyAircraft::CarrierRun);
    // A dropped bomb sets the next allowed drop one second after the current frame.
    const double firstBomb = aircraft->nextBombTime;
    EXPECT_NEAR(firstBomb, world.Now() + 1.0, 1e-9);
    EXPECT_LE(std::fabs(aircraft->carrierAimOffsetX), 32.0) << "the aim point lies in the attack rectangle";
    // 0.5 s later the next-bomb time must not have moved.
    world.Step(50);
    EXPECT_EQ(aircraft->nextBombTime, firstBomb) << "no second bomb within the second";
    // 50 + 51 frames are 1.01 s, just past the second, so a new drop moves the time on.
    world.Step(51);
    EXPECT_GT(aircraft->nextBombTime, firstBomb);

    // With the carrier gone, two frames leave the run and clear canAttackCarrier; a full second
    // with the carrier back starts nothing.
    world.targets.carrierActive = false;
    world.Step(2);
    EXPECT_NE(aircraft->behavior, EnemyAircraft::CarrierRun);
    EXPECT_FALSE(aircraft->canAttackCarrier);
    world.targets.carrierActive = true;
    world.Step(100);
    EXPECT_FALSE(aircraft->isOnCarrierRun) << "never again in this life";

    // A bomb far from the aim point is not dropped.
    EnemyAircraft* far = world.Start(0, 3000.0, 0.0);
    // A 10-unit reach from x = 3000 does not cover the aim point, so the run starts but
    // nextBombTime stays 0.
    far->bombReleaseReach = 10.0;
    world.Step(2);
    EXPECT_EQ(far->behavior, EnemyAircraft::CarrierRun);
    EXPECT_EQ(far->nextBombTime, 0.0);
}

TEST(EnemyAircraftFlightTest, PushSettlingAndTheTimeStop)
{
    RunCases({
        {"a push of 100 moves about 100 units over 2 seconds",
            [](auto& r) { r.speedMinimum = r.speedMaximum = 0.0f; },
            [](EnemiesTestWorld&, EnemyAircraft& a) { a.InitiateExtraPush(100.0, kPi / 2.0); }, 210,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // Zero speed isolates the push. Heading pi/2 moves along +x, and 210 frames (2.1
                // s) outlast the push, so it is over and the travel is about its 100 units.
                EXPECT_NEAR(a.x, 100.0, 1.5);
                EXPECT_NEAR(a.y, 0.0, 0.2);
                EXPECT_FALSE(a.push.isPushed);
            }},
        {"a second push while one runs changes nothing",
            [](auto& r) { r.speedMinimum = r.speedMaximum = 0.0f; },
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // The second push would move 500 along +y; y staying at 0 shows it was dropped
                // while the first one ran.
                a.InitiateExtraPush(100.0, kPi / 2.0);
                a.InitiateExtraPush(500.0, 0.0);
            },
            210, [](EnemiesTestWorld&, EnemyAircraft& a) { EXPECT_NEAR(a.y, 0.0, 0.2); }},
        {"a settling aircraft is not registered for two seconds", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) { a.BeginSettling(); }, 199,
            [](EnemiesTestWorld& w, EnemyAircraft& a) {
                // 199 frames are 1.99 s, so the aircraft is still settling and unregistered. The
                // fade falls while settling runs: about 0.5 at 1 s and below 0.02 at 1.99 s. Three
                // more frames pass 2 s.
                EXPECT_EQ(w.RegisteredAircraft(), 0u);
                EXPECT_FALSE(a.settling.isSettled);
                EXPECT_LT(a.settling.fade, 0.02);
                w.Step(3);
                EXPECT_TRUE(a.settling.isSettled);
                EXPECT_GT(w.RegisteredAircraft(), 0u);
            }},
        {"during the time stop it stands still but its clock and settling run", nullptr,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                Hold(a, EnemyAircraft::Wander);
                a.targetBearing = 2.0;
                a.BeginSettling();
                // enemyUnitsFrozen is a static flag of EnemyAircraft, so it is shared by every
                // aircraft.
                EnemyAircraft::enemyUnitsFrozen = true;
            },
            100,
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // Position and heading stay put, while the turn rate may ramp, the flight clock
                // counts on and the settling fade reaches about 0.5 after 1 s.
                EXPECT_EQ(a.x, 0.0);
                EXPECT_EQ(a.y, 0.0);
                EXPECT_EQ(a.heading, 0.0);
                EXPECT_GT(a.turnRate, 0.0) << "the turn rate may ramp";
                EXPECT_NEAR(a.flightTime, 1.1, 1e-9);
                EXPECT_NEAR(a.settling.fade, 0.5, 0.011);
            }},
        {"during the time stop a shot-down aircraft still falls and explodes",
            [](auto& r) {
                r.useDeathExplosion = 1;
                r.deathExplosionID = 1000;
            },
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // A spinning fall plays out despite the freeze: within 40 frames (0.4 s) it
                // becomes an explosion that spawns kExplosionParticles particles.
                EnemyAircraft::enemyUnitsFrozen = true;
                a.mode = EnemyAircraft::SpinningFall;
                a.fallSpinRate = 3.0 * kPi;
            },
            40,
            [](EnemiesTestWorld& w, EnemyAircraft& a) {
                EXPECT_EQ(a.mode, EnemyAircraft::Exploding);
                EXPECT_EQ(w.particles.ActiveCount(), EnemiesTestWorld::kExplosionParticles);
            }},
        {"a damaged aircraft smokes at its rate per emitter",
            [](auto& r) {
                // Shield 4 of 10 counts as damaged. Two emitters at 20 particles per second over 1
                // s give about 40, with ±2 for where the emission timing falls.
                r.useDamageParticle = 1;
                r.damageParticleID = 1000;
                r.damageParticleRate = 20.0f;
                r.useSecondDamageEmitter = 1;
                r.shieldMinimum = r.shieldMaximum = 10.0f;
            },
            [](EnemiesTestWorld&, EnemyAircraft& a) { a.shield = 4.0; }, 100,
            [](EnemiesTestWorld& w, EnemyAircraft&) { EXPECT_NEAR(w.particles.ActiveCount(), 40, 2); }},
        {"an explosion without a fade time ends at its first update", [](auto& r) { r.deathFadeTime = 0.0f; },
            [](EnemiesTestWorld&, EnemyAircraft& a) {
                // With deathFadeTime 0 the explosion has no length, so two frames deactivate the
                // aircraft and leave the pool empty.
                a.mode = EnemyAircraft::Exploding;
                a.fadeStartTime = 10.0;
            },
            2, [](EnemiesTestWorld& w, EnemyAircraft& a) {
                EXPECT_FALSE(a.active);
                EXPECT_EQ(w.pool.ActiveCount(), 0);
            }},
    });
}

} // namespace
