// The special powers over time: the time stop's extension and freeze, the mega weapon's firing rhythm, the mega
// bomb's ring and the mega ball's growth and four beams (reach, strike, retract) against placed units, with their
// kill credit; the timer rows and the remainder pie as tables.
#include "game/FrameUpdate.h"
#include "game/PlayerGoodies.h"
#include "game/PowerUnits.h"
#include "game/GoodyPowers.h"

#include "foundation/VideoTimer.h"
#include "player/GoodyPropertiesResource.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/UserStatistic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kStep = 0.01;
constexpr double kPi = 3.141592653589793;

// A placed enemy: the family hooks damage it (destroyed at 0 health, still active while it "explodes") and count
// the pushes.
struct Unit {
    bool active = true;
    double x = 0.0, y = 0.0;
    double health = 1000.0;
    std::vector<double> hitTimes;
    int pushes = 0;
    double pushHeading = 0.0;
    // Ends at once when destroyed, instead of lingering in its pool while it explodes.
    bool leavesWhenDestroyed = false;
};
std::vector<Unit> aircraft;
std::vector<Unit> helicopters;

Unit& UnitOf(std::vector<Unit>& units, uint16_t slot)
{
    return units[slot < units.size() ? slot : units.size() - 1];
}

template <std::vector<Unit>* units>
SpecialUnitFamily FamilyOf(uint32_t points, uint32_t statistic)
{
    SpecialUnitFamily family;
    family.forEach = [](void* context, SpecialUnitFamily::Visitor visit) {
        for (size_t slot = 0; slot < units->size(); ++slot) {
            Unit& unit = (*units)[slot];
            if (unit.active)
                visit(context, static_cast<uint16_t>(slot), &unit.active, &unit.x, &unit.y);
        }
    };
    family.damage = [](uint16_t slot, double amount, double, double) {
        Unit& unit = UnitOf(*units, slot);
        const bool alive = unit.health > 0.0;
        unit.health -= amount;
        unit.hitTimes.push_back(VideoTimer::videoTimer->gameTime);
        if (unit.health <= 0.0 && unit.leavesWhenDestroyed)
            unit.active = false;
        return alive && unit.health <= 0.0;
    };
    family.push = [](uint16_t slot, double strength, double heading) {
        Unit& unit = UnitOf(*units, slot);
        EXPECT_EQ(strength, 256.0);
        ++unit.pushes;
        unit.pushHeading = heading;
    };
    family.statistic = statistic;
    (void)points;
    family.killPoints = [](uint16_t) { return 150U; };
    return family;
}

bool frozenA = false;
bool frozenB = false;

class SpecialPowersTest : public testing::Test {
protected:
    void SetUp() override
    {
        aircraft.clear();
        helicopters.clear();
        PowerUnits::Clear();
        ASSERT_TRUE(PowerUnits::Register(SpecialUnitKind::aircraft,
                                                FamilyOf<&aircraft>(150, kEnemyAircraftDestroyedStatistic)));
        ASSERT_TRUE(PowerUnits::Register(SpecialUnitKind::helicopter, FamilyOf<&helicopters>(150, 0)));
        ASSERT_TRUE(PowerUnits::RegisterFreezeFlag(&frozenA));
        ASSERT_TRUE(PowerUnits::RegisterFreezeFlag(&frozenB));
        ASSERT_TRUE(PowerUnits::RegisterFreezeFlag(&frozenA)) << "kept once";
        frozenA = frozenB = false;
        clock.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        clock.gameTime = 100.0;
        previousPlane = planes.controlledAircraft;
        plane.x = 1000.0;
        plane.y = 2000.0;
        plane.maximumShield = 100.0F;
        plane.shield = 100.0F;
        planes.controlledAircraft = &plane;
        GameControl::gameControl->score = 0;
        GameControl::gameControl->currentLevel = 0;
        ClearSpecialPowerStates();
        damageDisplay = DamageDisplay{};
    }
    void TearDown() override
    {
        ClearSpecialPowerStates();
        planes.controlledAircraft = previousPlane;
        PowerUnits::Clear();
    }
    // One play frame: the clock, then the specials.
    void Step(int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame) {
            clock.gameTime += kStep;
            UpdateSpecialPowers();
        }
    }
    static GoodyPropertiesResource Record()
    {
        GoodyPropertiesResource record {};
        record.endingSoundIndex = record.beamSoundIndex = 99999999;
        record.megaBombImageID = record.megaBallImageID = 99999999;
        return record;
    }
    static GoodyPropertiesResource Ball(float life, float radius, float damage = 40.0F)
    {
        GoodyPropertiesResource record = Record();
        record.megaBallUsed = 1;
        record.megaBallTime = life;
        record.megaBallRadius = radius;
        record.megaBallDamage = damage;
        return record;
    }

    VideoTimer& clock = *VideoTimer::videoTimer;
    PlayerAircraftList& planes = *PlayerAircraftList::playerAircraftList;
    PlayerAircraft plane;
    PlayerAircraft* previousPlane = nullptr;
};

TEST_F(SpecialPowersTest, TimeStopFreezesEveryFamilyAndASecondPickupAddsItsDuration)
{
    GoodyPropertiesResource record = Record();
    record.timeStopTime = 20.0F;
    StartSpecialTimeStop(&record);
    EXPECT_TRUE(goodyTimeStopActive);
    EXPECT_TRUE(frozenA && frozenB);

    Step(1700); // 17 s: 3 s left
    EXPECT_NEAR(goodyTimeStop.timeRemaining, 3.0, 1e-6);
    StartSpecialTimeStop(&record);
    EXPECT_NEAR(goodyTimeStop.timeRemaining, 23.0, 1e-6);
    EXPECT_EQ(goodyTimeStop.activeTime, goodyTimeStop.timeRemaining) << "the chart starts full again";

    Step(2299);
    EXPECT_TRUE(goodyTimeStopActive);
    EXPECT_TRUE(frozenA);
    Step(2);
    EXPECT_FALSE(goodyTimeStopActive);
    EXPECT_EQ(goodyTimeStop.timeRemaining, 0.0);
    EXPECT_FALSE(frozenA || frozenB);

    // The level start lifts a running freeze with the special.
    StartSpecialTimeStop(&record);
    ClearSpecialPowerStates();
    EXPECT_FALSE(goodyTimeStopActive || frozenA || frozenB);
}

TEST_F(SpecialPowersTest, MegaWeaponFiresAtMostOncePerFrameOnItsOwnSchedule)
{
    struct Case {
        float recharge;
        int frames;
        double expectedShots;
    };
    // The schedule advances by the recharge time per shot, never to now: a short recharge falls behind, one shot a
    // frame; 0.025 s gives a shot every 2.5 frames.
    const Case cases[] = {{0.005F, 10, 10}, {0.025F, 10, 3}, {0.025F, 20, 7}};
    for (const Case& c : cases) {
        GoodyPropertiesResource record = Record();
        record.megaWeaponTime = 5.0F;
        record.megaWeaponRechargeTime = c.recharge;
        record.megaWeaponID = 99999999; // no such weapon: the schedule runs, the shots go nowhere
        StartSpecialMegaWeapon(&record);
        const double start = goodyMegaWeaponFire.lastFireTime;
        Step(c.frames);
        const double shots = (goodyMegaWeaponFire.lastFireTime - start) / static_cast<double>(c.recharge);
        EXPECT_NEAR(shots, c.expectedShots, 1e-6) << c.recharge << " over " << c.frames;
        ClearSpecialPowerStates();
    }
}

TEST_F(SpecialPowersTest, MegaBombRingStrikesEachUnitOnceAsItPassesAndCreditsTheKill)
{
    aircraft.resize(3);
    aircraft[0].x = plane.x + 300.0; // struck when the ring passes 300
    aircraft[0].y = plane.y;
    aircraft[1].x = plane.x;
    aircraft[1].y = plane.y - 100.0;
    aircraft[1].health = 50.0; // destroyed by the ring
    aircraft[2].x = plane.x + 600.0; // beyond the radius
    aircraft[2].y = plane.y;
    helicopters.resize(1);
    helicopters[0].x = plane.x - 200.0;
    helicopters[0].y = plane.y + 200.0;

    GoodyPropertiesResource record = Record();
    record.megaBombTime = 2.0F;
    record.megaBombRadius = 512.0F;
    record.megaBombDamage = 100.0F;
    StartSpecialMegaBomb(&record);
    const double start = clock.gameTime;
    Step(100);
    EXPECT_NEAR(goodyMegaBomb.currentRadius, 384.0, 1e-6);
    EXPECT_NEAR(goodyMegaBomb.opacity, 0.875, 1e-9);
    Step(99);
    EXPECT_TRUE(goodyMegaBombActive);
    Step(1);
    EXPECT_FALSE(goodyMegaBombActive) << "ends when now reaches the end time";

    ASSERT_EQ(aircraft[0].hitTimes.size(), 1u);
    // The ring reaches 300 when f (2 - f) = 300 / 512.
    const double f = 1.0 - std::sqrt(1.0 - 300.0 / 512.0);
    const double passes = start + 2.0 * f;
    EXPECT_GE(aircraft[0].hitTimes[0], passes);
    EXPECT_LT(aircraft[0].hitTimes[0], passes + kStep + 1e-9);
    EXPECT_EQ(aircraft[1].hitTimes.size(), 1u);
    EXPECT_TRUE(aircraft[2].hitTimes.empty());
    EXPECT_EQ(helicopters[0].hitTimes.size(), 1u) << "helicopters are swept after the aircraft";
    EXPECT_EQ(aircraft[0].pushes, 1);
    EXPECT_NEAR(aircraft[0].pushHeading, kPi / 2.0, 1e-9) << "pushed away from the centre (east)";
    EXPECT_NEAR(helicopters[0].pushHeading, -kPi / 4.0, 1e-9);
    EXPECT_EQ(GameControl::gameControl->score, 150u) << "one kill credited";
}

TEST_F(SpecialPowersTest, MegaBallGrowsHoldsAndFadesByItsLife)
{
    struct Case {
        float life;
        double t;
        double radius; // fraction of the maximum
        double opacity;
    };
    const Case cases[] = {
        {1.0F, 0.25, 0.75, 1.0}, // growing for half a second: f = 0.5
        {1.0F, 0.5, 1.0, 1.0},   // at the end of the growth
        {1.0F, 0.75, 1.0, 0.5},  // fading over the last half second
        {10.0F, 0.3, 0.64, 1.0}, // f = 0.4 of the 0.75 s growth
        {10.0F, 5.0, 1.0, 1.0},
        {10.0F, 9.7, 1.0, 0.4}, // 0.45 s into the last 0.75
    };
    for (const Case& c : cases) {
        GoodyPropertiesResource record = Ball(c.life, 400.0F);
        StartSpecialMegaBall(&record);
        const int frames = static_cast<int>(std::lround(c.t / kStep));
        Step(frames);
        EXPECT_NEAR(goodyMegaBall.currentRadius, c.radius * 400.0, 1e-6) << c.life << " at " << c.t;
        EXPECT_NEAR(goodyMegaBall.opacity, c.opacity, 1e-6) << c.life << " at " << c.t;
        ClearSpecialPowerStates();
    }
    GoodyPropertiesResource record = Ball(1.0F, 400.0F);
    StartSpecialMegaBall(&record);
    Step(99);
    EXPECT_TRUE(goodyMegaBallActive);
    Step(1);
    EXPECT_FALSE(goodyMegaBallActive);
}

TEST_F(SpecialPowersTest, MegaBallBeamsComeIntoUseAQuarterSecondApartAndStrikeEachTargetOnce)
{
    // Six aircraft inside the radius, one beyond it; a helicopter sharing slot 0's number. Each falls to one strike
    // and leaves, so the beams move on to the next unit.
    for (int i = 0; i < 6; ++i) {
        Unit unit;
        unit.x = plane.x + 50.0 + 40.0 * i;
        unit.y = plane.y + 300.0;
        unit.health = 30.0;
        unit.leavesWhenDestroyed = true;
        aircraft.push_back(unit);
    }
    aircraft.push_back(Unit{.x = plane.x + 500.0, .y = plane.y});
    helicopters.push_back(Unit{.x = plane.x - 100.0, .y = plane.y, .health = 30.0, .leavesWhenDestroyed = true});

    GoodyPropertiesResource record = Ball(10.0F, 400.0F);
    StartSpecialMegaBall(&record);
    const double start = clock.gameTime;
    // Which unit each slot first holds, and when.
    double firstUse[4] = {-1, -1, -1, -1};
    uint16_t firstUnit[4] = {};
    double firstKind[4] = {};
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        for (uint32_t beam = 0; beam < 4; ++beam) {
            if (goodyMegaBall.beamActive[beam] && firstUse[beam] < 0.0) {
                firstUse[beam] = clock.gameTime - start;
                firstUnit[beam] = goodyMegaBall.unitIndex[beam];
                firstKind[beam] = goodyMegaBall.isAircraft[beam];
            }
        }
        // A unit is never held by two beams at once.
        for (uint32_t a = 0; a < 4; ++a)
            for (uint32_t b = a + 1; b < 4; ++b)
                if (goodyMegaBall.beamActive[a] && goodyMegaBall.beamActive[b])
                    EXPECT_FALSE(goodyMegaBall.unitIndex[a] == goodyMegaBall.unitIndex[b]
                                 && goodyMegaBall.isAircraft[a] == goodyMegaBall.isAircraft[b]);
    }
    const double expectedUse[4] = {0.01, 0.25, 0.5, 0.75};
    for (uint32_t beam = 0; beam < 4; ++beam)
        EXPECT_NEAR(firstUse[beam], expectedUse[beam], 0.0101) << "slot " << beam;
    EXPECT_EQ(firstUnit[0], 0u) << "the lowest free slot takes the first unit visited";
    EXPECT_EQ(firstKind[0], 1.0);
    EXPECT_EQ(firstUnit[1], 1u);
    EXPECT_EQ(firstUnit[3], 4u) << "slot 0, free again after its strike at 0.27 s, took aircraft 3 first";

    // Every unit within reach is struck exactly once; the one beyond the radius never.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(aircraft[i].hitTimes.size(), 1u) << i;
    EXPECT_TRUE(aircraft[6].hitTimes.empty());
    EXPECT_EQ(helicopters[0].hitTimes.size(), 1u) << "the helicopter with slot number 0 is told apart";
    EXPECT_EQ(GameControl::gameControl->score, 7u * 150u) << "every kill credited";
    // Slot 0 locks at +0.01, reaches after a quarter second and strikes in the next frame.
    ASSERT_FALSE(aircraft[0].hitTimes.empty());
    EXPECT_NEAR(aircraft[0].hitTimes[0] - start, 0.27, 1e-6);
}

TEST_F(SpecialPowersTest, ABeamWhoseTargetDiesRetractsFromTheLengthItReached)
{
    aircraft.push_back(Unit{.x = plane.x + 200.0, .y = plane.y});
    GoodyPropertiesResource record = Ball(10.0F, 400.0F);
    StartSpecialMegaBall(&record);
    Step(11); // locked in the first frame, reaching for 0.1 s: fraction 0.4
    EXPECT_NEAR(goodyMegaBall.fraction[0], 0.4, 1e-6);
    specialgeometry::BeamShape reached = specialgeometry::Beam(goodyMegaBall, 0);
    EXPECT_NEAR(reached.vx, 80.0, 1e-6);
    EXPECT_NEAR(reached.halfWidth, 8.0 * 1.6, 1e-9);

    aircraft[0].active = false;
    Step(); // the reach grows to 0.44 in this frame, then the beam turns back
    EXPECT_EQ(goodyMegaBall.phase[0], MegaBallState::kRetracting);
    const specialgeometry::BeamShape back = specialgeometry::Beam(goodyMegaBall, 0);
    EXPECT_NEAR(back.vx, 0.44 * 200.0, 1e-6) << "the retraction starts where the reach stopped";
    EXPECT_TRUE(aircraft[0].hitTimes.empty()) << "a dead target is never struck";
    Step(40);
    EXPECT_FALSE(goodyMegaBall.beamActive[0]);
}

TEST_F(SpecialPowersTest, AUnitWithinTheMaximumRadiusIsLockedWhileTheBallStillGrows)
{
    aircraft.push_back(Unit{.x = plane.x + 390.0, .y = plane.y});
    GoodyPropertiesResource record = Ball(10.0F, 400.0F);
    StartSpecialMegaBall(&record);
    Step();
    EXPECT_LT(goodyMegaBall.currentRadius, 20.0);
    EXPECT_TRUE(goodyMegaBall.beamActive[0]);
}

TEST_F(SpecialPowersTest, BeamJointsSitAtTheMiddleBelow128AndSixtyFourFromEachEndBeyond)
{
    struct Case {
        double targetX;
        double joint1, joint2;
    };
    const Case cases[] = {{100.0, 50.0, 50.0}, {127.0, 63.5, 63.5}, {128.0, 64.0, 64.0}, {300.0, 64.0, 236.0}};
    for (const Case& c : cases) {
        MegaBallState ball;
        double tx = c.targetX;
        double ty = 0.0;
        ball.beamActive[0] = true;
        ball.phase[0] = MegaBallState::kStriking;
        ball.fraction[0] = 1.0;
        ball.targetX[0] = &tx;
        ball.targetY[0] = &ty;
        const specialgeometry::BeamShape shape = specialgeometry::Beam(ball, 0);
        EXPECT_TRUE(shape.drawn);
        EXPECT_NEAR(shape.joint1X, c.joint1, 1e-9) << c.targetX;
        EXPECT_NEAR(shape.joint2X, c.joint2, 1e-9) << c.targetX;
        EXPECT_NEAR(shape.halfWidth, 8.0, 1e-9);
    }
    MegaBallState still;
    double zero = 0.0;
    still.beamActive[0] = true;
    still.targetX[0] = still.targetY[0] = &zero;
    EXPECT_FALSE(specialgeometry::Beam(still, 0).drawn) << "a beam of no length is not drawn";
}

TEST_F(SpecialPowersTest, TimerRowsFollowWhichOtherSpecialsRun)
{
    using specialgeometry::TimerDisplay;
    struct Case {
        bool timeStop, weapon, ball, escort;
        double timeStopRow, weaponRow, escortRow, ballRow;
    };
    const Case cases[] = {
        // Only the rows of the running specials matter; the others are listed for completeness.
        {true, false, false, false, 0.08, 0.08, 0.08, 0.08},
        {false, true, false, false, 0.22, 0.22, 0.08, 0.08},
        {true, true, false, false, 0.22, 0.08, 0.08, 0.08}, // time stop and weapon: 0.22 and 0.08
        {false, true, false, true, 0.22, 0.08, 0.08, 0.08}, // weapon and escort share the 0.08 row
        {false, false, true, false, 0.22, 0.08, 0.08, 0.22},
    };
    for (const Case& c : cases) {
        goodyTimeStopActive = c.timeStop;
        goodyMegaWeaponActive = c.weapon;
        goodyMegaBallActive = c.ball;
        goodyMegaEscortActive = c.escort;
        EXPECT_EQ(specialgeometry::TimerRow(TimerDisplay::timeStop), c.timeStopRow);
        EXPECT_EQ(specialgeometry::TimerRow(TimerDisplay::megaWeapon), c.weaponRow);
        EXPECT_EQ(specialgeometry::TimerRow(TimerDisplay::megaEscort), c.escortRow);
        EXPECT_EQ(specialgeometry::TimerRow(TimerDisplay::megaBall), c.ballRow);
    }
    goodyTimeStopActive = goodyMegaWeaponActive = goodyMegaBallActive = goodyMegaEscortActive = false;
}

TEST_F(SpecialPowersTest, RemainderPieKeepsFourRimPointsAndSweepsItsFraction)
{
    struct Case {
        double remaining, total;
        uint32_t points;
        double sweep; // step x (points - 1)
    };
    const Case cases[] = {
        {10.0, 10.0, 32, 2.0 * kPi}, {5.0, 10.0, 16, kPi}, {0.1, 10.0, 4, 2.0 * kPi * 0.01}, {0.0, 10.0, 4, 0.0},
        {-0.01, 10.0, 0, 0.0},       {3.0, 0.0, 32, 2.0 * kPi}, // a broken total draws the full pie
    };
    for (const Case& c : cases) {
        double step = 0.0;
        const uint32_t points = specialgeometry::RemainderRimPoints(c.remaining, c.total, &step);
        EXPECT_EQ(points, c.points) << c.remaining;
        if (points > 0)
            EXPECT_NEAR(step * (points - 1), c.sweep, 1e-12) << c.remaining;
    }
}

TEST_F(SpecialPowersTest, DamageFlashWeighsTheHitAgainstTheShieldLeft)
{
    struct Case {
        float maximum, shieldAfter;
        double damage;
        bool shown;
        double severity;
    };
    const Case cases[] = {
        {100.0F, 40.0F, 10.0, true, 1.5},                          // 0.5 + 10 (0.1 + 1.5 / 50) = 1.8, capped
        {100.0F, 86.0F, 10.0, true, 1.5},                          // 96 % before the hit: shown, capped
        {100.0F, 90.0F, 2.0, true, 0.5 + 2.0 * (0.1 + 1.5 / 92.0)},
        {100.0F, 95.0F, 1.0, false, 0.0},                          // still 95 % after the hit
        {0.0F, 0.0F, 5.0, true, 1.5},                              // no shield capacity at all
    };
    for (const Case& c : cases) {
        damageDisplay = DamageDisplay{};
        plane.maximumShield = c.maximum;
        plane.shield = c.shieldAfter;
        PlayerShipDamaged(c.damage);
        EXPECT_EQ(damageDisplay.active, c.shown) << c.shieldAfter;
        if (c.shown)
            EXPECT_NEAR(damageDisplay.severity, c.severity, 1e-9) << c.shieldAfter;
    }
    // A renewal half a second later carries half the severity, less as it ages.
    damageDisplay = DamageDisplay{.active = true, .startTime = clock.gameTime - 0.5, .severity = 1.0};
    plane.maximumShield = 100.0F;
    plane.shield = 50.0F;
    PlayerShipDamaged(1.0);
    EXPECT_NEAR(damageDisplay.severity, 0.375 + 1.0 * (0.1 + 1.5 / 51.0), 1e-9);
}

} // namespace
