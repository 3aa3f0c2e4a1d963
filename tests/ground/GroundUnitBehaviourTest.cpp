// A ground unit's frame: the upper part's six turn modes, turret engagement, collision registration, launches with
// their take-off preview, the area strike's three aims and the sweeping beam.
#include "GroundTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace groundtest;

namespace {

constexpr double kPi = std::numbers::pi;

// Each test owns one world; Place adds its record as 1000, the only record, so it is store index 0
// when started.
class GroundUnitBehaviourTest : public testing::Test {
protected:
    GroundUnit* Place(const GroundUnitPropertiesResource& record, double rotation = 0.0)
    {
        world.Add(1000, record);
        world.Load();
        return world.Start(0, kX, kY, rotation);
    }
    // Offsets are from the unit at (kX, kY), so PlayerAt(300, 0) puts the player at (1100, 600);
    // the velocity matters to the aimed strikes.
    void PlayerAt(double dx, double dy, double vx = 0.0, double vy = 0.0)
    {
        world.playerX = kX + dx;
        world.playerY = kY + dy;
        world.playerVelocityX = vx;
        world.playerVelocityY = vy;
    }

    static constexpr double kX = 800.0;
    static constexpr double kY = 600.0;
    GroundTestWorld world;
};

TEST_F(GroundUnitBehaviourTest, TheUpperPartTurnsByItsMode)
{
    // A bearing gives x by its sine and y by its cosine: 0 is +y and pi / 2 is +x, so bearing pi /
    // 2 at 100 units puts the player at (900, 600).
    struct Case {
        uint32_t mode;
        double rotation;
        double playerBearing; // of the player seen from the unit, 100 units away
        int steps;
        double expected;
    };
    // Rates of 90 degrees a second; the accelerated modes reach full rate in half a second.
    const Case cases[] = {
        {1, 1.0, 0.0, 1, 0.0},                // held at 0
        {2, 1.0, 0.0, 1, 1.0},                // with the hull's heading
        {3, 0.0, 0.0, 100, 1.5 * kPi},        // spins down: -pi/2 after 1 s, wrapped
        {4, 0.0, 0.0, 100, 0.5 * kPi},        // spins up
        {6, 0.0, 0.5 * kPi, 400, 0.5 * kPi},  // settles on the player
        {6, 0.0, 1.5 * kPi, 400, 1.5 * kPi},  // the short way round, through 0
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        // A fresh world for each case, so store index 0 holds only this case's record and the
        // clock starts from the same time.
        GroundTestWorld caseWorld;
        auto record = Unit();
        record.upperRotationMode = test.mode;
        record.upperTurnRate = 90.0f;
        record.upperTurnAcceleration = 180.0f;
        caseWorld.Add(1000, record);
        caseWorld.Load();
        GroundUnit* unit = nullptr;
        ASSERT_TRUE(caseWorld.pool.StartGroundUnit(0, kX, kY, test.rotation, 0, 0, 0, &unit));
        caseWorld.playerX = kX + 100.0 * std::sin(test.playerBearing);
        caseWorld.playerY = kY + 100.0 * std::cos(test.playerBearing);
        caseWorld.Step(test.steps);
        // std::remainder folds the difference into [-pi, pi], so angles a full turn apart compare
        // equal: an upperAngle of -pi / 2 against an expected 1.5 pi leaves 0.
        EXPECT_NEAR(std::remainder(unit->upperAngle - test.expected, 2.0 * kPi), 0.0, 0.01);
    }
}

TEST_F(GroundUnitBehaviourTest, AnAcceleratedUpperPartRampsItsRateAndBrakesIntoItsTarget)
{
    auto record = Unit();
    record.upperRotationMode = 6;
    record.upperTurnRate = 90.0f;
    record.upperTurnAcceleration = 180.0f;
    GroundUnit* unit = Place(record);
    // By the sine and cosine convention, (-100, 0) has bearing 3 pi / 2; from 0 that is a quarter
    // turn negative rather than three quarters positive.
    PlayerAt(-100.0, 0.0); // 3 pi / 2: a quarter turn the short way (negative)
    double previous = 0.0;
    double fastest = 0.0;
    for (int step = 0; step < 300; ++step) {
        world.Step();
        const double rate = unit->upperTurnSpeed;
        // An acceleration of 180 degrees a second is pi radians a second, so in one 0.01 s step
        // the rate can change by at most 0.01 pi.
        EXPECT_LE(std::fabs(rate - previous), 0.01 * kPi + 1e-6) << "step " << step;
        previous = rate;
        fastest = std::min(fastest, rate);
    }
    // Full rate and beyond: inside the braking angle the wanted rate is 1.25 times the share of it still to turn.
    EXPECT_LE(fastest, -0.5 * kPi + 1e-3) << "turning the negative way";
    // The most negative rate allowed is 1.25 times the full rate of 0.5 pi, plus one step's worth
    // of acceleration.
    EXPECT_GE(fastest, -1.25 * 0.5 * kPi - 0.01 * kPi);
    EXPECT_NEAR(unit->upperAngle, 1.5 * kPi, 0.01);
    EXPECT_NEAR(unit->upperTurnSpeed, 0.0, 0.02);
}

TEST_F(GroundUnitBehaviourTest, ThePlayerRightBehindTurnsTheUpperPartTheLongWayPositive)
{
    auto record = Unit();
    record.upperRotationMode = 6;
    record.upperTurnAcceleration = 180.0f;
    GroundUnit* unit = Place(record);
    // The upper part is placed on the unit's own origin, so the player at (0, -100) is exactly pi
    // away and neither way round is shorter.
    unit->upperX = static_cast<float>(kX);
    unit->upperY = static_cast<float>(kY);
    PlayerAt(0.0, -100.0); // bearing pi, exactly behind an upper part at 0
    world.Step();
    EXPECT_GT(unit->upperTurnSpeed, 0.0f);
}

TEST_F(GroundUnitBehaviourTest, WithoutAccelerationTheRandomAndTrackingModesStayStill)
{
    // With zero acceleration the rate never grows from zero, so the angle stays at 0, and isfinite
    // checks that the zero does not yield an infinite or NaN rate.
    for (const uint32_t mode : {5u, 6u}) {
        GroundTestWorld caseWorld;
        auto record = Unit();
        record.upperRotationMode = mode;
        record.upperTurnAcceleration = 0.0f;
        caseWorld.Add(1000, record);
        caseWorld.Load();
        GroundUnit* unit = nullptr;
        ASSERT_TRUE(caseWorld.pool.StartGroundUnit(0, kX, kY, 0.0, 0, 0, 0, &unit));
        caseWorld.playerX = kX + 100.0;
        caseWorld.playerY = kY;
        caseWorld.Step(100);
        EXPECT_FLOAT_EQ(unit->upperAngle, 0.0f) << mode;
        EXPECT_TRUE(std::isfinite(unit->upperTurnSpeed));
    }
}

TEST_F(GroundUnitBehaviourTest, TheRandomModeDrawsANewTargetAtOnceAfterTheStart)
{
    auto record = Unit();
    record.upperRotationMode = 5;
    GroundUnit* unit = Place(record);
    world.Step();
    // The initial target is 0, so a nonzero target after one frame shows a new one was drawn
    // without waiting.
    EXPECT_NE(unit->upperTargetAngle, 0.0f);
    EXPECT_NE(unit->upperTurnSpeed, 0.0f);
}

TEST_F(GroundUnitBehaviourTest, TurretsEngageTogetherNearThePlayerAndFallIdleFarOrWithTheCarrierNear)
{
    auto record = Unit();
    record.awarenessDistance = 200.0f;
    record.turretOn[0] = record.turretOn[3] = 1;
    record.turretID[0] = record.turretID[3] = 1000;
    record.turretOnBase[0] = 1;
    record.turretY[0] = 10.0f;
    record.turretX[3] = 5.0f;
    // A rotation of pi / 2 heads the hull along +x; a turret's Y offset runs along the heading and
    // its X offset to the right, so turret 0 sits at (810, 600) and turret 3 at (800, 595).
    GroundUnit* unit = Place(record, kPi / 2.0);
    ASSERT_TRUE(unit->turretStarted[0] && unit->turretStarted[3]);
    EXPECT_FLOAT_EQ(unit->turretWorldX[0], static_cast<float>(kX + 10.0)) << "along the hull's heading (+x)";
    EXPECT_FLOAT_EQ(unit->turretWorldY[3], static_cast<float>(kY - 5.0)) << "across it, to the right";

    struct Phase {
        const char* name;
        double playerDistance;
        double carrierX, carrierY;
        uint32_t state;
    };
    // The awareness distance is 200, so 300 is outside and 150 inside; the near carrier at (860,
    // 540) is about 85 from the unit.
    const Phase phases[] = {
        {"far", 300.0, 0.0, -2000.0, Turret::kHolding},
        {"near", 150.0, 0.0, -2000.0, Turret::kActive},
        {"carrier near", 150.0, kX + 60.0, kY - 60.0, Turret::kHolding},
        {"carrier away", 150.0, 0.0, -2000.0, Turret::kActive},
    };
    // The phases run in order on one unit, so each checks the change from the state the previous
    // phase left, with two frames for it to settle.
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        PlayerAt(phase.playerDistance, 0.0);
        world.enemies.targets.carrierX = phase.carrierX;
        world.enemies.targets.carrierY = phase.carrierY;
        world.Step(2);
        EXPECT_EQ(unit->turrets[0].state, phase.state);
        EXPECT_EQ(unit->turrets[3].state, phase.state);
    }
    // The last phase left the player at 150 east of the unit, so the engaged turret aims at x 950.
    EXPECT_FLOAT_EQ(unit->turrets[0].targetX, static_cast<float>(kX + 150.0));
}

TEST_F(GroundUnitBehaviourTest, TheLayersPlacementEngagesWhereverThePlayerIs)
{
    auto record = Unit();
    record.awarenessDistance = 200.0f;
    record.turretOn[0] = 1;
    record.turretID[0] = 1000;
    GroundUnit* unit = Place(record);
    // With the flag set, a player 3000 away still engages the turret; clearing it puts the 200
    // awareness distance back in force.
    unit->ignoreActivationRange = true;
    PlayerAt(3000.0, 0.0);
    world.Step(2);
    EXPECT_EQ(unit->turrets[0].state, Turret::kActive);
    unit->ignoreActivationRange = false;
    world.Step(2);
    EXPECT_EQ(unit->turrets[0].state, Turret::kHolding);
}

TEST_F(GroundUnitBehaviourTest, ALiveUnitRegistersEachFrameAndAWreckNoLonger)
{
    GroundUnit* unit = Place(Unit());
    world.Step();
    EXPECT_GE(world.Registered(GroundUnit::kBodyFlag), 1u);
    EXPECT_FLOAT_EQ(unit->boundingRadius, 16.0f);
    (void)unit->DamageGroundUnit(100.0, kX, kY);
    // The hit above wrecks the unit, so this frame registers no body entry.
    world.Step();
    EXPECT_EQ(world.Registered(GroundUnit::kBodyFlag), 0u);
    EXPECT_TRUE(unit->active) << "the wreck keeps its slot";
}

TEST_F(GroundUnitBehaviourTest, ALauncherPreviewsItsAircraftForATenthOfTheIntervalThenLaunchesIt)
{
    world.enemies.AddAircraft(1000, enemiestest::Fighter());
    auto record = Unit();
    record.launchersOn = 1;
    record.launcherOn[0] = 1;
    record.launcherAircraftID[0] = 1000;
    record.launcherY[0] = 20.0f;
    record.launcherAngle[0] = 90.0f;
    record.launchInterval = 10.0f;
    GroundUnit* unit = Place(record);
    // The first launch is scheduled between one and two intervals of 10 s from the start.
    const double fadeStart = unit->launchFadeStart[0];
    ASSERT_GE(fadeStart, world.Now() + 10.0 - 1e-3);
    ASSERT_LE(fadeStart, world.Now() + 20.0);
    EXPECT_FLOAT_EQ(unit->launchFadeDuration, 1.0f);

    // Waiting: no preview.
    world.Step(static_cast<int>((fadeStart - world.Now()) * 100.0) - 2);
    // The steps before this leave the clock at least two steps short of the fade start, so the
    // preview has not begun.
    EXPECT_FLOAT_EQ(unit->launchFade[0], 1.0f);
    // The preview fades in over the last second.
    struct Sample {
        double after; // seconds after the fade's start
        double fade;
    };
    // launchFade runs from 1 down to 0 across the one-second preview: 0.25 s in gives 0.75; the
    // tolerance allows about one step.
    for (const Sample& sample : {Sample {0.25, 0.75}, Sample {0.5, 0.5}, Sample {0.9, 0.1}}) {
        world.Step(static_cast<int>(std::lround((fadeStart + sample.after - world.Now()) * 100.0)));
        EXPECT_NEAR(unit->launchFade[0], sample.fade, 0.011) << sample.after;
    }
    EXPECT_EQ(world.enemies.pool.ActiveCount(), 0u);
    // At most 20 frames, stopping at the first aircraft, so the check below sees the clock at the
    // moment of launch.
    for (int step = 0; step < 20 && world.enemies.pool.ActiveCount() == 0; ++step)
        world.Step();
    ASSERT_EQ(world.enemies.pool.ActiveCount(), 1u);
    EXPECT_FLOAT_EQ(unit->launchFade[0], 1.0f);
    EXPECT_NEAR(world.Now(), fadeStart + 1.0, 0.015) << "at the end of the preview";
    EXPECT_FLOAT_EQ(unit->launchX[0], static_cast<float>(kX));
    // At rotation 0 the heading is +y, so the launcher's Y offset of 20 puts the launch at (800,
    // 620), and its angle of 90 degrees gives the aircraft heading pi / 2.
    EXPECT_FLOAT_EQ(unit->launchY[0], static_cast<float>(kY + 20.0));
    const EnemyAircraft& launched = world.enemies.pool.Head()->element;
    EXPECT_NEAR(launched.heading, kPi / 2.0, 1e-3);
    EXPECT_NEAR(launched.y, kY + 20.0, 0.01);
    // The next launch is 10 s of interval plus the 1 s fade from now.
    EXPECT_NEAR(unit->launchTime[0], world.Now() + 11.0, 0.01) << "the next one an interval and a fade later";
}

TEST_F(GroundUnitBehaviourTest, AFullAircraftListPushesTheLaunchOnWithoutOne)
{
    world.enemies.AddAircraft(1000, enemiestest::Fighter());
    auto record = Unit();
    record.launchersOn = 1;
    record.launcherOn[0] = 1;
    record.launcherAircraftID[0] = 1000;
    record.launchInterval = 1.0f;
    GroundUnit* unit = Place(record);
    // A limit of 2, filled by the two aircraft started next, leaves no room for a launch; 300
    // frames cover three intervals of 1 s.
    world.enemies.pool.SetActiveLimit(2);
    (void)world.enemies.Start(0, 0.0, 0.0);
    (void)world.enemies.Start(0, 10.0, 0.0);
    world.Step(300);
    EXPECT_EQ(world.enemies.pool.ActiveCount(), 2u);
    // The fade start sits one interval less one step ahead, which is where a launch pushed back in
    // the last frame would put it.
    EXPECT_NEAR(unit->launchFadeStart[0], world.Now() + 1.0 - 0.01, 0.011) << "rescheduled on every full frame";
}

// Strikes land 100 to 150 from the unit after 0.5 to 1 s, with a 20-unit burst radius and a range
// of 400; the caller chooses the aim.
GroundUnitPropertiesResource Striker(uint32_t aim)
{
    auto record = Unit();
    record.strikeOn = 1;
    record.strikeAim = aim;
    record.strikeParticleID = 1000;
    record.strikeParticleRate = 50.0f;
    record.strikeRadius = 20.0f;
    record.strikeDamage = 4.0f;
    record.strikeRange = 400.0f;
    record.strikeDistanceMin = 100.0f;
    record.strikeDistanceMax = 150.0f;
    record.strikeTimeMin = 0.5f;
    record.strikeTimeMax = 1.0f;
    return record;
}

TEST_F(GroundUnitBehaviourTest, TheStrikeAimsAtARandomPointThenBurstsAfterItsDelay)
{
    GroundUnit* unit = Place(Striker(1));
    PlayerAt(300.0, 0.0);
    world.Step();
    ASSERT_TRUE(unit->strikeActive);
    EXPECT_GE(unit->strikeDistance, 100.0f);
    EXPECT_LE(unit->strikeDistance, 150.0f);
    const double delay = unit->strikeStartTime - world.Now();
    EXPECT_GE(delay, 0.5 - 1e-3);
    EXPECT_LE(delay, 1.0 + 1e-3);
    // Truncating delay * 100 and subtracting one leaves the clock just short of the start; the two
    // steps after it pass the start.
    world.Step(static_cast<int>(delay * 100.0) - 1);
    EXPECT_EQ(world.Registered(GroundUnit::kStrikeFlag), 0u) << "nothing before the delay";
    world.Step(2);
    EXPECT_GE(world.Registered(GroundUnit::kStrikeFlag), 1u);
    // The aimed point uses the same bearing convention as the player: sine for x, cosine for y.
    const double fromCentre = std::hypot(unit->strikeX - (kX + unit->strikeDistance * std::sin(unit->strikeBearing)),
        unit->strikeY - (kY + unit->strikeDistance * std::cos(unit->strikeBearing)));
    EXPECT_LE(fromCentre, 20.0 + 1e-3) << "a burst within the strike radius of the aimed point";
    // It ends after its duration and pauses.
    world.Step(static_cast<int>((unit->strikeEndTime - world.Now()) * 100.0) + 2);
    EXPECT_FALSE(unit->strikeActive);
    EXPECT_GT(unit->strikeNextTime, world.Now());
}

TEST_F(GroundUnitBehaviourTest, TheAimedStrikesFallOnThePlayersPath)
{
    struct Case {
        const char* name;
        uint32_t aim;
        double px, py, vx, vy; // relative to the unit
        double distance, bearing;
        bool drawnDelay; // from the strike times, else the time the player needs to reach the point
        double delay;
    };
    // Case one: flying north along x 200, so the nearest point is (200, 0), 200 east. Case two:
    // from x -300 at 100 a second, x -150 is 1.5 s away, due west. Case three: along y 200 the
    // nearest point is (0, 200), due north, which the player passed 3 s ago.
    const Case cases[] = {
        // Flying north 200 east of the unit: the nearest point of the path is due east.
        {"nearest point", 2, 200.0, -100.0, 0.0, 80.0, 200.0, kPi / 2.0, true, 0.0},
        // Flying east toward the unit from 300 west: it reaches 150 from the unit 1.5 s later.
        {"reaching the far distance", 3, -300.0, 0.0, 100.0, 0.0, 150.0, -kPi / 2.0, false, 1.5},
        // Flying west, 200 north of the unit and 300 past it: the path never comes within 150, so the strike falls
        // on its nearest point, due north and behind the player, at once.
        {"never within reach", 3, -300.0, 200.0, -100.0, 0.0, 200.0, 0.0, false, -3.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GroundTestWorld caseWorld;
        caseWorld.Add(1000, Striker(test.aim));
        caseWorld.Load();
        GroundUnit* unit = nullptr;
        ASSERT_TRUE(caseWorld.pool.StartGroundUnit(0, kX, kY, 0.0, 0, 0, 0, &unit));
        caseWorld.playerX = kX + test.px;
        caseWorld.playerY = kY + test.py;
        caseWorld.playerVelocityX = test.vx;
        caseWorld.playerVelocityY = test.vy;
        caseWorld.Step();
        ASSERT_TRUE(unit->strikeActive);
        EXPECT_NEAR(unit->strikeDistance, test.distance, 0.01);
        EXPECT_NEAR(std::remainder(unit->strikeBearing - test.bearing, 2.0 * kPi), 0.0, 1e-4);
        const double delay = unit->strikeStartTime - caseWorld.Now();
        if (test.drawnDelay)
            EXPECT_TRUE(delay >= 0.5 - 1e-3 && delay <= 1.0 + 1e-3) << delay;
        else
            EXPECT_NEAR(delay, test.delay, 1e-3);
    }
}

// The range is 400, so a player at 300 is struck at and one at 900 is beyond twice that range.
TEST_F(GroundUnitBehaviourTest, AStrikeIsCalledOffWhenThePlayerLeavesTwiceItsRange)
{
    GroundUnit* unit = Place(Striker(1));
    PlayerAt(300.0, 0.0);
    world.Step();
    ASSERT_TRUE(unit->strikeActive);
    PlayerAt(900.0, 0.0);
    world.Step();
    EXPECT_FALSE(unit->strikeActive);
    EXPECT_FLOAT_EQ(unit->strikeNextTime, 0.0f) << "the next may be aimed as soon as the player returns";
}

TEST_F(GroundUnitBehaviourTest, TheBeamSweepsTowardThePlayerEasingThroughEachLeg)
{
    // Legs last exactly 1 s and turn 30 to 60 degrees; with strike distances of 100 to 200 the
    // test expects a beam length of 50 to 100.
    auto record = Unit();
    record.sweepOn = 1;
    record.sweepImageID = GroundTestWorld::kSheet;
    record.sweepRange = 300.0f;
    record.sweepStepMin = 30.0f;
    record.sweepStepMax = 60.0f;
    record.sweepLegTimeMin = record.sweepLegTimeMax = 1.0f;
    record.strikeDistanceMin = 100.0f;
    record.strikeDistanceMax = 200.0f;
    GroundUnit* unit = Place(record);
    ASSERT_TRUE(unit->sweepEnabled);
    // The sweep image is the 32 by 32 sheet, so a scale of 1 / 32 brings it to one unit.
    EXPECT_FLOAT_EQ(unit->sweepImageScale, 1.0f / 32.0f);
    PlayerAt(400.0, 0.0);
    world.Step();
    EXPECT_FALSE(unit->sweepVisible) << "beyond the sweep range";
    PlayerAt(250.0, 0.0);
    world.Step();
    ASSERT_TRUE(unit->sweepVisible);
    EXPECT_GE(unit->sweepLength, 50.0f);
    EXPECT_LE(unit->sweepLength, 100.0f);
    const double startAngle = unit->sweepLegAngle;
    const double change = unit->sweepAngleChange;
    EXPECT_GE(std::fabs(change), 30.0 * kPi / 180.0 - 1e-5);
    // Eased by (1 - cos(pi t)) / 2 over the leg: half way at mid-leg.
    world.Step(50);
    EXPECT_NEAR(unit->sweepAngle, startAngle + 0.5 * change, 0.02);
    world.Step(25);
    EXPECT_NEAR(unit->sweepAngle, startAngle + (0.5 - 0.5 * std::cos(kPi * 0.75)) * change, 0.02);
    // The next leg swings toward the player (due east, pi / 2).
    world.Step(30);
    // Thirty more steps go past the end of the leg, so a new leg has begun; the remainder gives
    // the signed short turn from its start toward the player, and the change must share its sign.
    double toward = kPi / 2.0 - unit->sweepLegAngle;
    toward = std::remainder(toward, 2.0 * kPi);
    EXPECT_EQ(toward < 0.0, unit->sweepAngleChange < 0.0f);
    // Too far, or the carrier near: off.
    PlayerAt(700.0, 0.0);
    // The player at 700 is beyond the sweep range of 300.
    world.Step();
    EXPECT_FALSE(unit->sweepVisible);
    PlayerAt(100.0, 0.0);
    world.Step();
    ASSERT_TRUE(unit->sweepVisible);
    // The player at 100 is back in range; the carrier placed 50 north of the unit must still
    // switch the beam off.
    world.enemies.targets.carrierX = kX;
    world.enemies.targets.carrierY = kY + 50.0;
    world.Step();
    EXPECT_FALSE(unit->sweepVisible);
}

} // namespace
