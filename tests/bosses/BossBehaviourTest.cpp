// Air bosses in play: the five motion modes, the edge rule and its return point, turret thresholds, damage spots,
// the split generations drawn from the seeded generator, the arrival and the dying sequence.
#include "BossTestWorld.h"

#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace bosstest;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint16_t kFlag = ::Boss::kCollisionFlag;

// Compass-style bearing: 0 points along +y and pi/2 along +x. From (0,0) to (100,100), atan2 gives
// pi/4, so the result is pi/2 - pi/4 = pi/4.
double Bearing(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2.0 - std::atan2(toY - fromY, toX - fromX);
}

// The same direction, whole turns apart.
double Turned(double a, double b)
{
    // The remainder falls in [-pi, pi], so 2pi - 0.1 and -0.1 compare as 0.
    return std::remainder(a - b, 2.0 * kPi);
}

TEST(BossBehaviourTest, EachMotionModeChoosesItsTargetHeading)
{
    struct Case {
        const char* name;
        uint32_t mode;
        double playerX, playerY, playerHeading;
        double target; // NaN: checked by the case's own rule
    };
    // The trail aim is 256 behind the player. A player at (0,-300) heading 0 gives an aim of
    // (0,-556), which from the origin has a bearing of pi/2 + pi/2 = pi.
    const Case cases[] = {
        {"cruise keeps the start heading", ::Boss::Cruise, 0.0, -3000.0, 0.0, 1.0},
        {"chase heads for the player", ::Boss::Chase, 100.0, 100.0, 0.0, kPi / 4.0},
        {"trail heads 256 behind the player", ::Boss::Trail, 500.0, 0.0, kPi / 2.0, kPi / 2.0},
        {"trail behind a player flying up", ::Boss::Trail, 0.0, -300.0, 0.0, kPi},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BossTestWorld world;
        world.Add(1000, Record());
        world.Load();
        ::Boss* boss = world.Start(0, 0.0, 0.0, 1.0);
        ASSERT_NE(boss, nullptr);
        boss->motionMode = test.mode;
        // A change time this far off holds the set mode for the whole test.
        boss->nextMotionChangeTime = 1e6f;
        world.playerX = test.playerX;
        world.playerY = test.playerY;
        world.playerHeading = test.playerHeading;
        world.Step();
        EXPECT_NEAR(Turned(boss->targetHeading, test.target), 0.0, 1e-5);
        if (test.mode == ::Boss::Trail) {
            EXPECT_NEAR(boss->aimX, test.playerX - 256.0 * std::sin(test.playerHeading), 1e-3);
            EXPECT_NEAR(boss->aimY, test.playerY - 256.0 * std::cos(test.playerHeading), 1e-3);
        }
    }
}

TEST(BossBehaviourTest, CruiseFliesStraightAtItsSpeedAndTurnsTheShortWay)
{
    BossTestWorld world;
    world.Add(1000, Record());
    world.Load();
    ::Boss* boss = world.Start(0, 0.0, 0.0, kPi / 2.0);
    boss->nextMotionChangeTime = 1e6f;
    // Each step is 0.01 s, so 100 steps at speed 50 moves 50 units.
    world.Step(100);
    EXPECT_NEAR(boss->x, 50.0, 0.5) << "speed 50 along +x for a second";
    EXPECT_NEAR(boss->y, 0.0, 0.5);
    // A target just the other side of 0 is reached by turning down through 0, not all the way round.
    boss->heading = 0.1f;
    // This target equals -0.1, so the short way is 0.2 down through 0 rather than 2pi - 0.2 up.
    boss->targetHeading = static_cast<float>(2.0 * kPi - 0.1);
    world.Step(10);
    EXPECT_LT(boss->turnRate, 0.0f);
}

TEST(BossBehaviourTest, AWanderStepDrawsItsTurnAndRateAtOnceAndAvoidsTheEdge)
{
    auto record = Record();
    record.wanderAngleMin = 30.0f;
    record.wanderAngleMax = 40.0f;
    record.turnRateMin = 20.0f;
    record.turnRateMax = 30.0f;
    // The record's rates are in degrees per second; the boss's are in radians.
    const double slowest = 20.0 * kPi / 180.0;
    const double fastest = 30.0 * kPi / 180.0;
    // The turn acceleration (10 degrees per second squared) moves the drawn rate this much in the frame.
    const double settle = 10.0 * kPi / 180.0 * 0.01 + 1e-6;
    struct Case {
        const char* name;
        double x;
    };
    // The second boss flies up a unit inside the inner flight boundary's right side (3584): a turning circle to the
    // right would cross it, so a turn drawn to the right goes left instead, at the full rate.
    const Case cases[] = {{"in the open", 0.0}, {"at the right edge", 3583.0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Eight seeds give both left and right draws in each case.
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(seed);
            BossTestWorld world;
            world.Add(1000, record);
            world.Load();
            ::Boss* boss = world.Start(0, test.x, 0.0, 0.0);
            boss->motionMode = ::Boss::Wander;
            boss->nextMotionChangeTime = 1e6f;
            // The wander step's draws: the side, the angle, the rate.
            RandomNumber::Seed(seed);
            // Maps the drawn bit to a side: 0 becomes -1 and 1 becomes +1.
            const double side = static_cast<double>(RandomNumber::IntegerBelow(2) % 2) * 2.0 - 1.0;
            const double angle = 30.0 + 10.0 * RandomNumber::Fraction();
            const double rate = slowest + (fastest - slowest) * RandomNumber::Fraction();
            RandomNumber::Seed(seed);
            world.Step();
            // Only a rightward draw near the right edge is flipped. It then turns left by the
            // drawn angle at the fastest rate rather than the drawn one.
            const bool turnedAway = test.x > 0.0 && side > 0.0;
            const double expectedTurn = (turnedAway ? -1.0 : side) * angle * kPi / 180.0;
            EXPECT_NEAR(Turned(boss->targetHeading, expectedTurn), 0.0, 1e-4);
            // The rate turns the way the turn goes.
            EXPECT_NEAR(boss->turnRate, turnedAway ? -fastest : side * rate, settle);
        }
    }
}

TEST(BossBehaviourTest, TheEdgeRuleBringsAStrayBossBack)
{
    BossTestWorld world;
    world.Add(1000, Record());
    world.Load();
    // Far outside: pulled at once to the grown field's edge, heading straight for a return point of the centering
    // target zone (the field shrunk by 1536).
    ::Boss* stray = world.Start(0, 6000.0, 100.0, 0.0);
    stray->nextMotionChangeTime = 1e6f;
    world.Step();
    EXPECT_EQ(stray->motionMode, ::Boss::Return);
    EXPECT_LE(stray->x, 4096.0 + 20.0);
    EXPECT_GT(stray->x, 4096.0);
    EXPECT_LE(std::fabs(stray->returnPointX), 2560.0);
    EXPECT_LE(std::fabs(stray->returnPointY), 2560.0);
    // The heading is checked from the farthest allowed edge point (4116, 100).
    EXPECT_NEAR(Turned(stray->heading, Bearing(4116.0, 100.0, stray->returnPointX, stray->returnPointY)), 0.0, 1e-3);
    // Inside the field but beyond the inner flight boundary: it turns back toward a return point at its normal
    // rates; once inside the centred zone it cruises again.
    ::Boss* wide = world.Start(0, 3700.0, 0.0, kPi / 2.0);
    wide->nextMotionChangeTime = 1e6f;
    world.Step();
    EXPECT_EQ(wide->motionMode, ::Boss::Return);
    EXPECT_NEAR(Turned(wide->targetHeading, Bearing(wide->x, wide->y, wide->returnPointX, wide->returnPointY)), 0.0,
        1e-3);
    // Moving it to the centre puts it inside the zone, so the next step leaves Return.
    wide->x = 0.0;
    wide->y = 0.0;
    world.Step();
    EXPECT_EQ(wide->motionMode, ::Boss::Cruise);
}

// With equal health bounds the drawn health is always 1000. All four slots carry turret 1000, and
// the thresholds are expected at 0, 250, 500 and 750.
BossPropertiesResource Armed()
{
    auto record = Record();
    record.healthMin = record.healthMax = 1000.0f;
    for (uint32_t slot : {0u, 1u, 2u, 3u}) {
        record.turretOn[slot] = 1;
        record.turretID[slot] = 1000;
    }
    record.turretHealthSteps = 1;
    return record;
}

TEST(BossBehaviourTest, TurretsFallAtTheirThresholdsInSlotOrder)
{
    BossTestWorld world;
    world.Add(1000, Armed());
    world.Load();
    ::Boss* boss = world.Start(0, 0.0, 0.0);
    ASSERT_NE(boss, nullptr);
    const float expected[] = {0.0f, 250.0f, 500.0f, 750.0f};
    for (uint32_t slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(boss->turretStarted[slot]);
        EXPECT_FLOAT_EQ(boss->turretDestroyThreshold[slot], expected[slot]);
    }
    // Digits run in slot order, so "0001" means slot 3 fell.
    const auto destroyed = [boss] {
        return std::to_string(boss->turretDestroyed[0]) + std::to_string(boss->turretDestroyed[1])
            + std::to_string(boss->turretDestroyed[2]) + std::to_string(boss->turretDestroyed[3]);
    };
    // 1000 to 800 passes no threshold.
    EXPECT_FALSE(boss->DamageBoss(200.0, 0.0, 0.0));
    EXPECT_EQ(destroyed(), "0000");
    EXPECT_EQ(boss->mode, ::Boss::Hit);
    EXPECT_FALSE(boss->DamageBoss(100.0, 0.0, 0.0));
    EXPECT_EQ(destroyed(), "0001") << "800 to 700 passes 750";
    EXPECT_FALSE(boss->DamageBoss(500.0, 0.0, 0.0));
    EXPECT_EQ(destroyed(), "0111") << "700 to 200 passes 500 and 250 in one hit";
    EXPECT_TRUE(boss->DamageBoss(200.0, 0.0, 0.0)) << "exactly the remaining health kills";
    EXPECT_EQ(destroyed(), "0111") << "the first turret's threshold is 0: only a health below it takes it";
    EXPECT_EQ(boss->mode, ::Boss::Destroyed);
    EXPECT_FALSE(boss->isTargetable);
    EXPECT_FALSE(boss->DamageBoss(10.0, 0.0, 0.0)) << "a dead boss takes no more hits";
    BossTestWorld again;
    again.Add(1000, Armed());
    again.Load();
    ::Boss* overkilled = again.Start(0, 0.0, 0.0);
    // 1200 against 1000 health drives it below the zero threshold.
    EXPECT_TRUE(overkilled->DamageBoss(1200.0, 0.0, 0.0));
    EXPECT_TRUE(overkilled->turretDestroyed[0] && overkilled->turretDestroyed[3]) << "a hit past 0 takes them all";
}

TEST(BossBehaviourTest, DamageSpotsAreRecordedAtMostOnceASecondInTheBossFrameUpToTheLimit)
{
    auto record = Record();
    // A limit of two spots; only spot slot 0 has a particle.
    record.damageSpotCount = 2;
    record.damageSpotParticleOn[0] = 1;
    record.damageSpotParticleID[0] = 1000;
    BossTestWorld world;
    world.Add(1000, record);
    world.Load();
    ::Boss* boss = world.Start(0, 100.0, 200.0, kPi / 2.0);
    boss->nextMotionChangeTime = 1e6f;
    ASSERT_TRUE(boss->damageSpotsOn);
    // Heading along +x: a hit 10 ahead of the centre lies 10 forward in the boss frame.
    (void)boss->DamageBoss(1.0, boss->x + 10.0, boss->y);
    ASSERT_EQ(boss->spotCount, 1u);
    // Forward maps to local Y, so local X is the sideways offset.
    EXPECT_NEAR(boss->spotLocalX[0], 0.0, 0.02);
    EXPECT_NEAR(boss->spotLocalY[0], 10.0, 0.02);
    // 50 steps is 0.5 s, inside the one-second wait.
    world.Step(50);
    (void)boss->DamageBoss(1.0, boss->x, boss->y);
    EXPECT_EQ(boss->spotCount, 1u) << "half a second later";
    // 60 more steps makes 1.1 s since the first spot.
    world.Step(60);
    (void)boss->DamageBoss(1.0, boss->x, boss->y - 5.0);
    EXPECT_EQ(boss->spotCount, 2u);
    const float waitFrom = boss->nextSpotTime;
    // Another 1.1 s passes the wait, so only the limit can refuse this hit.
    world.Step(110);
    (void)boss->DamageBoss(1.0, boss->x, boss->y);
    EXPECT_EQ(boss->spotCount, 2u) << "the limit";
    EXPECT_GT(boss->nextSpotTime, waitFrom) << "the wait still starts again";
    // The spots follow the boss as it flies.
    EXPECT_NEAR(boss->spotWorldX[0], boss->x + 10.0, 1.0);
    EXPECT_NEAR(boss->spotWorldY[0], boss->y, 1.0);
}

TEST(BossBehaviourTest, SplitsKeepToTheirGenerationsAndDrawTheirHeadingsFromTheSeededGenerator)
{
    auto family = Record();
    // Splits may go two generations below the root.
    family.maximumSplitGeneration = 2;
    family.splitsOn = 1;
    for (uint32_t slot : {0u, 1u}) {
        family.bossSplitOn[slot] = 1;
        family.bossSplitID[slot] = 1000; // its own kind
        family.bossSplitHeadingMin[slot] = 10.0f;
        family.bossSplitHeadingMax[slot] = 50.0f;
    }
    auto lone = Record();
    BossTestWorld world;
    world.Add(1000, family);
    world.Add(1001, lone);
    world.Load();

    // The start draws the health, then each split's heading in slot order.
    constexpr uint32_t kSeed = 777;
    // Replays the start's draws: one fraction for health, then one heading per split slot.
    RandomNumber::Seed(kSeed);
    (void)RandomNumber::Fraction();
    const double first = 10.0 + 40.0 * RandomNumber::Fraction();
    const double second = 10.0 + 40.0 * RandomNumber::Fraction();
    RandomNumber::Seed(kSeed);
    ::Boss* root = world.Start(0, 0.0, 0.0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->generation, 0);
    ASSERT_TRUE(root->bossSplits[0].on);
    EXPECT_FLOAT_EQ(root->bossSplits[0].heading, static_cast<float>(first));
    EXPECT_FLOAT_EQ(root->bossSplits[1].heading, static_cast<float>(second));
    EXPECT_FALSE(root->bossSplits[2].on);

    ::Boss* child = world.Start(0, 10.0, 0.0, 0.0, root);
    ::Boss* grandchild = world.Start(0, 20.0, 0.0, 0.0, child);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(child->generation, 1);
    EXPECT_EQ(grandchild->generation, 2);
    // The count includes the root, child and grandchild.
    const uint16_t before = world.pool.ActiveCount();
    ::Boss* refused = nullptr;
    // The refused start reports false and leaves the out-pointer null.
    EXPECT_FALSE(world.pool.StartBoss(0, 30.0, 0.0, 0.0, grandchild, &refused)) << "a third generation";
    EXPECT_EQ(refused, nullptr);
    // A record that allows no split generation is refused as a split but accepted without a parent.
    EXPECT_FALSE(world.pool.StartBoss(1, 0.0, 0.0, 0.0, root, nullptr));
    EXPECT_NE(world.Start(1, 0.0, 0.0), nullptr);
    world.Step(2);
    // Only the lone boss started without a parent adds to the count once the steps run.
    EXPECT_EQ(world.pool.ActiveCount(), before + 1) << "the refused slots free themselves";
}

TEST(BossBehaviourTest, TheArrivalKeepsTheBossOutOfTheGridForFourSeconds)
{
    BossTestWorld world;
    world.Add(1000, Record());
    world.Load();
    ::Boss* boss = world.Start(0, 0.0, 0.0);
    boss->BeginArrival();
    world.Step();
    // The boss's collision flag has no ground-grid entries while it arrives.
    EXPECT_EQ(world.ground.Registered(kFlag), 0u);
    EXPECT_GT(boss->arrivalFade, 0.99f);
    // 200 steps is 2 s, halfway through the four-second arrival, so the fade is 0.5; the shake
    // stays within 16.
    world.Step(200);
    EXPECT_NEAR(boss->arrivalFade, 0.5, 0.01);
    EXPECT_LE(std::fabs(boss->arrivalShakeX), 16.1f);
    // A total of 401 steps passes 4 s, ending the arrival and clearing the shake.
    world.Step(201);
    EXPECT_TRUE(boss->arrivalFinished);
    EXPECT_EQ(boss->arrivalShakeX, 0.0f);
    EXPECT_GT(world.ground.Registered(kFlag), 0u);
}

TEST(BossBehaviourTest, TheDyingSequenceSlowsSinksAndEndsTheBoss)
{
    struct Case {
        const char* name;
        bool dyingSequence;
        float duration;
    };
    const Case cases[] = {{"destroyed at once", false, 2.0f}, {"two seconds of dying", true, 2.0f},
        {"a dying sequence of no length", true, 0.0f}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto record = Record();
        // Turning the second death explosion on selects the dying sequence.
        record.secondDeathExplosionOn = test.dyingSequence ? 1 : 0;
        record.deathDuration = test.duration;
        record.hullAltitude = 40.0f;
        BossTestWorld world;
        world.Add(1000, record);
        world.Load();
        ::Boss* boss = world.Start(0, 0.0, 0.0);
        boss->nextMotionChangeTime = 1e6f;
        world.Step();
        ASSERT_TRUE(boss->DamageBoss(1000.0, 0.0, 0.0));
        EXPECT_EQ(boss->health, 0.0f);
        if (!test.dyingSequence) {
            EXPECT_EQ(boss->mode, ::Boss::Destroyed);
        } else {
            EXPECT_EQ(boss->mode, ::Boss::Dying);
            // 100 steps is 1 s, half of 2 s: the speed halves from 50 to 25 and the altitude from
            // 40 to 20. A zero duration needs one step.
            world.Step(test.duration > 0.0f ? 100 : 1);
            if (test.duration > 0.0f) {
                EXPECT_NEAR(boss->dyingProgress, 0.5, 0.02);
                EXPECT_NEAR(std::hypot(boss->velocityX, boss->velocityY), 25.0, 1.0);
                EXPECT_NEAR(boss->altitude, 20.0, 1.0);
                EXPECT_EQ(world.ground.Registered(kFlag), 0u) << "a dying boss is out of the grid";
                EXPECT_TRUE(boss->isTargetable) << "missiles may still follow it";
                world.Step(101);
            }
            EXPECT_EQ(boss->mode, ::Boss::Destroyed);
        }
        // Two more steps let a destroyed boss leave the pool.
        world.Step(2);
        EXPECT_FALSE(boss->active);
        EXPECT_EQ(world.pool.ActiveCount(), 0u);
    }
}

TEST(BossBehaviourTest, TimeStopHoldsTheBossStillButNotItsDecisions)
{
    BossTestWorld world;
    world.Add(1000, Record());
    world.Load();
    ::Boss* boss = world.Start(0, 0.0, 0.0);
    boss->motionMode = ::Boss::Chase;
    boss->nextMotionChangeTime = 1e6f;
    world.playerX = 300.0;
    world.playerY = 0.0;
    ::Boss::enemyUnitsFrozen = true;
    world.Step(50);
    EXPECT_EQ(boss->x, 0.0);
    EXPECT_EQ(boss->y, 0.0);
    // The chase still aims at the player at (300, 0), a bearing of pi/2, while frozen.
    EXPECT_NEAR(boss->targetHeading, kPi / 2.0, 1e-5);
    ::Boss::enemyUnitsFrozen = false;
    world.Step(50);
    // Unfrozen, it leaves the origin, moving in +y.
    EXPECT_GT(boss->y, 0.0);
}

} // namespace
