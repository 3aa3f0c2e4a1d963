// Enemy helicopter manoeuvres as step tables with a seeded generator: hover, slide turn, backtrack, quick turn,
// programmed turns, the evasion test and choice, and the push; plus hits, circles and death explosions.
#include "HelicopterTestWorld.h"

#include "enemies/EnemyFlight.h"
#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enemiestest;
using enemyflight::WrapHalfTurn;

namespace {

constexpr double kPi = 3.141592653589793;

// Loads the record, starts one helicopter at the origin with heading 1 radian, and then seeds the
// generator with 99, so the manoeuvre's own draws repeat whatever loading and starting drew.
struct Manoeuvre {
    explicit Manoeuvre(const EnemyHelicopterPropertiesResource& record = Gunship())
    {
        world.base.targets.player.x = 3500.0;
        world.base.targets.player.y = 3500.0;
        world.AddHelicopter(1000, record);
        world.Load();
        helicopter = world.Start(0, 0.0, 0.0, 1.0);
        RandomNumber::Seed(99);
    }
    // Steps until the manoeuvre hands back to cruising (at most `limit`); the steps taken.
    int Finish(int limit = 2000)
    {
        // Returns the steps taken; a result equal to limit means it never got back to cruising.
        int steps = 0;
        while (helicopter->behavior != EnemyHelicopter::Cruise && steps < limit) {
            world.Step();
            ++steps;
        }
        return steps;
    }
    HelicopterTestWorld world;
    EnemyHelicopter* helicopter = nullptr;
};

TEST(EnemyHelicopterManeuverTest, AHoverStopsTurnsOnTheSpotAndPicksUpSpeedAgain)
{
    Manoeuvre m;
    EnemyHelicopter* h = m.helicopter;
    h->StartHoverManeuver();
    ASSERT_EQ(h->behavior, EnemyHelicopter::Hover);
    // The drawn turn is between a quarter turn and a half turn either way.
    const double amount = h->maneuverTurnAmount;
    EXPECT_GE(std::fabs(amount), kPi / 4.0);
    EXPECT_LT(std::fabs(amount), kPi);
    // Manoeuvre time 2 s, largest pitch 30: the ramps take a second each.
    struct Row {
        int steps;
        uint32_t phase;
        double pitch;
        double maneuverSpeed;
    };
    // Cumulative rows of half a second each. Phase 0 raises the pitch to 30 while speed falls from
    // 100 to 50; phase 1 brings the pitch back to 0 and the speed to 0; phase 2 then turns. The
    // pitch tolerance allows one step's change, 0.3 degrees.
    const Row rows[] = {
        {50, 0, 15.0, 75.0},
        {50, 1, 30.0, 50.0},
        {50, 1, 15.0, 25.0},
        {50, 2, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        m.world.Step(row.steps);
        SCOPED_TRACE(row.steps);
        EXPECT_EQ(h->maneuverPhase, row.phase);
        EXPECT_NEAR(h->pitch, row.pitch, 0.31);
        EXPECT_NEAR(h->maneuverSpeed, row.maneuverSpeed, 0.6);
    }
    const double x = h->x;
    const double y = h->y;
    const double start = h->maneuverDirection;
    // The eased turn at 360 degrees per second squared takes 2 sqrt(amount / 2 pi) seconds, on the spot.
    const int turnSteps = static_cast<int>(std::ceil(200.0 * std::sqrt(std::fabs(amount) / (2.0 * kPi))));
    m.world.Step(turnSteps + 1);
    EXPECT_EQ(h->maneuverPhase, 3u);
    EXPECT_NEAR(WrapHalfTurn(h->heading - (start + amount)), 0.0, 1e-9);
    // On the spot, but for the first step of the next ramp (half a unit per second).
    EXPECT_NEAR(h->x, x, 0.006);
    EXPECT_NEAR(h->y, y, 0.006);
    // A second more: phase 4, with the nose at -30 and speed halfway back to 100.
    m.world.Step(100);
    EXPECT_EQ(h->maneuverPhase, 4u);
    EXPECT_NEAR(h->pitch, -30.0, 0.31);
    EXPECT_NEAR(h->maneuverSpeed, 50.0, 1.1);
    // The last ramp ends within 102 steps, level and at full speed.
    EXPECT_LE(m.Finish(), 102);
    EXPECT_EQ(h->pitch, 0.0);
    EXPECT_NEAR(h->maneuverSpeed, 100.0, 1.1) << "full speed again";
}

TEST(EnemyHelicopterManeuverTest, AQuickTurnReversesHeadingAndTravelByExactlyHalfATurn)
{
    // Each seed draws its own manoeuvre, and every one must end a half turn from where it began.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Manoeuvre m;
        EnemyHelicopter* h = m.helicopter;
        RandomNumber::Seed(seed);
        const double before = h->heading;
        h->StartQuickTurnManeuver();
        ASSERT_EQ(h->behavior, EnemyHelicopter::QuickTurn);
        // Exactly pi, compared without tolerance.
        EXPECT_EQ(std::fabs(h->maneuverTurnAmount), kPi);
        // Four one-second ramps are 400 steps; 410 leaves a margin.
        EXPECT_LT(m.Finish(), 410) << "four ramps of a second";
        EXPECT_NEAR(WrapHalfTurn(h->heading - before - kPi), 0.0, 1e-9);
        EXPECT_NEAR(WrapHalfTurn(h->maneuverDirection - before - kPi), 0.0, 1e-9);
        EXPECT_EQ(h->pitch, 0.0);
    }
}

TEST(EnemyHelicopterManeuverTest, ABacktrackFliesBackAlongItsLineThenOnWithinAQuarterTurn)
{
    for (uint32_t seed : {5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        Manoeuvre m;
        EnemyHelicopter* h = m.helicopter;
        RandomNumber::Seed(seed);
        const double before = h->heading;
        h->StartBacktrackManeuver();
        ASSERT_EQ(h->behavior, EnemyHelicopter::Backtrack);
        bool wentBack = false;
        int steps = 0;
        while (h->behavior == EnemyHelicopter::Backtrack && steps < 2000) {
            const double x = h->x;
            const double y = h->y;
            m.world.Step();
            ++steps;
            // Each step's movement is split along the starting heading, whose forward is (sin,
            // cos), and across it; in phases 3 and 4 it must move backwards without leaving the
            // starting line.
            const double along = (h->x - x) * std::sin(before) + (h->y - y) * std::cos(before);
            const double across = (h->x - x) * std::cos(before) - (h->y - y) * std::sin(before);
            if (h->maneuverPhase >= 3 && h->maneuverPhase <= 4) {
                EXPECT_LT(along, 0.0) << "backwards";
                EXPECT_NEAR(across, 0.0, 1e-9) << "on the initial line";
                wentBack = true;
            }
        }
        EXPECT_TRUE(wentBack);
        EXPECT_EQ(h->behavior, EnemyHelicopter::Cruise);
        // Afterwards it is within a quarter turn of the start and travels the way it faces.
        EXPECT_LE(std::fabs(WrapHalfTurn(h->heading - before)), kPi / 2.0);
        EXPECT_NEAR(WrapHalfTurn(h->maneuverDirection - h->heading), 0.0, 1e-9) << "flying forwards";
    }
}

TEST(EnemyHelicopterManeuverTest, ASlideTurnTurnsTheBodyFirstAndBlendsItsTravelAfter)
{
    Manoeuvre m;
    EnemyHelicopter* h = m.helicopter;
    const double before = h->heading;
    h->StartSlideTurnManeuver();
    ASSERT_EQ(h->behavior, EnemyHelicopter::SlideTurn);
    const double amount = h->maneuverTurnAmount;
    // Ten steps into phase 0 the body has turned while the travel direction is still exactly the
    // start.
    m.world.Step(10);
    EXPECT_EQ(h->maneuverPhase, 0u);
    EXPECT_NE(h->heading, before) << "the body turns";
    EXPECT_EQ(h->maneuverDirection, before) << "the travel does not";
    // Afterwards the body has turned by the drawn amount, travel follows it and speed is back to
    // 100.
    EXPECT_LT(m.Finish(), 1000);
    EXPECT_NEAR(WrapHalfTurn(h->heading - before - amount), 0.0, 1e-9);
    EXPECT_NEAR(WrapHalfTurn(h->maneuverDirection - h->heading), 0.0, 1e-6);
    EXPECT_NEAR(h->maneuverSpeed, 100.0, 1e-6);
}

TEST(EnemyHelicopterManeuverTest, ProgrammedTurnsStepByMultiplesOf45Degrees)
{
    struct Case {
        uint32_t kind;
        int32_t behavior;
        uint32_t fewest;
        uint32_t most;
    };
    // Each kind maps to a turn sequence and a range of step counts; each case gets its own seed,
    // the kind times 17.
    const Case cases[] = {
        {1, EnemyHelicopter::TurnSequenceShort, 1, 1},
        {2, EnemyHelicopter::TurnSequenceShort, 2, 2},
        {3, EnemyHelicopter::TurnSequenceMedium, 3, 4},
        {4, EnemyHelicopter::TurnSequenceLong, 5, 6},
        {5, EnemyHelicopter::TurnSequenceLongest, 7, 8},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        Manoeuvre m;
        EnemyHelicopter* h = m.helicopter;
        RandomNumber::Seed(test.kind * 17);
        h->StartProgrammedManeuver(test.kind);
        EXPECT_EQ(h->behavior, test.behavior);
        EXPECT_GE(h->turnStepCount, test.fewest);
        EXPECT_LE(h->turnStepCount, test.most);
        double total = 0.0;
        for (uint32_t i = 0; i < h->turnStepCount; ++i) {
            // Each turn step is a whole number of eighth turns, at most a full turn, and any two
            // neighbouring non-zero steps turn opposite ways.
            const double eighths = h->turnSteps[i] / (kPi / 4.0);
            EXPECT_NEAR(eighths, std::round(eighths), 1e-9);
            EXPECT_LE(std::fabs(eighths), 8.0);
            if (i > 0 && h->turnSteps[i] != 0.0 && h->turnSteps[i - 1] != 0.0) {
                EXPECT_LT(h->turnSteps[i] * h->turnSteps[i - 1], 0.0) << "signs alternate";
            }
            total += h->turnSteps[i];
        }
        const double before = h->heading;
        // 5000 steps are allowed; ending short of that means the sequence finished.
        EXPECT_LT(m.Finish(5000), 5000);
        // Each step ends within 5 degrees of its goal, taken from the heading reached.
        EXPECT_LE(std::fabs(WrapHalfTurn(h->heading - before - total)), h->turnStepCount * 0.0873);
    }
}

TEST(EnemyHelicopterManeuverTest, WithoutAPitchSheetOnlyProgrammedTurnsAreLeft)
{
    auto record = Gunship();
    // Without a pitch sheet the four pitch-driven manoeuvres are not allowed; with no programmed
    // turn allowed either, neither the evasive choice nor a direct hover start changes the
    // behaviour.
    record.usePitchImage = 0;
    {
        Manoeuvre m(record);
        EXPECT_FALSE(m.helicopter->hoverAllowed || m.helicopter->slideTurnAllowed || m.helicopter->backtrackAllowed
            || m.helicopter->quickTurnAllowed);
        m.helicopter->StartEvasiveManeuver();
        EXPECT_EQ(m.helicopter->behavior, EnemyHelicopter::Cruise) << "no candidate: nothing starts";
        m.helicopter->StartHoverManeuver();
        EXPECT_EQ(m.helicopter->behavior, EnemyHelicopter::Cruise);
    }
    // Allowing programmed manoeuvre 2 leaves the evasive choice one candidate, the medium
    // sequence.
    record.allowProgrammedManeuver[2] = 1;
    Manoeuvre m(record);
    m.helicopter->StartEvasiveManeuver();
    EXPECT_EQ(m.helicopter->behavior, EnemyHelicopter::TurnSequenceMedium);
}

TEST(EnemyHelicopterManeuverTest, AManoeuvreWaitsOutTheIntervalSinceTheLast)
{
    Manoeuvre m;
    EnemyHelicopter* h = m.helicopter;
    h->StartQuickTurnManeuver();
    // Right after the quick turn finishes, a new hover is refused; 500 steps, 5 s, later it
    // starts.
    m.Finish();
    h->StartHoverManeuver();
    EXPECT_EQ(h->behavior, EnemyHelicopter::Cruise) << "within 5 s of the last phase start";
    m.world.Step(500);
    h->StartHoverManeuver();
    EXPECT_EQ(h->behavior, EnemyHelicopter::Hover);
}

TEST(EnemyHelicopterManeuverTest, EvasionIsNeededWithinReachAndAheadOfThePlayer)
{
    struct Case {
        double x, y;
        bool needed;
    };
    // The player at the origin facing +y; awareness 256.
    const Case cases[] = {
        {0.0, 100.0, true},   // dead ahead
        {100.0, 0.0, true},   // square to the side: the edge of the half-plane counts
        {0.0, -100.0, false}, // behind
        {0.0, 300.0, false},  // beyond reach
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.y);
        Manoeuvre m;
        // The player is moved after loading; only the helicopter's place differs from case to
        // case.
        m.world.base.targets.player.x = 0.0;
        m.world.base.targets.player.y = 0.0;
        m.helicopter->x = test.x;
        m.helicopter->y = test.y;
        EXPECT_EQ(m.helicopter->EvasiveManeuverNeeded(), test.needed);
    }
}

TEST(EnemyHelicopterManeuverTest, ASecondPushDuringAPushIsIgnored)
{
    Manoeuvre m;
    EnemyHelicopter* h = m.helicopter;
    // Speed 0, so only the push moves it: the first push, 100 toward pi/2, +x, is taken and the
    // stronger second one ignored; 300 steps, 3 s, outlast the push.
    h->speed = 0.0;
    h->InitiateExtraPush(100.0, kPi / 2.0);
    h->InitiateExtraPush(10000.0, 0.0);
    m.world.Step(300);
    // 100 dying away over 2 s moves 100 units along +x, none along y.
    EXPECT_NEAR(h->x, 100.0, 1.5);
    EXPECT_NEAR(h->y, 0.0, 0.2) << "the table cosine of a quarter turn";
}

// The same shield and explosions as Armoured, without the fade time.
EnemyHelicopterPropertiesResource Target()
{
    auto record = Gunship();
    record.shieldMinimum = record.shieldMaximum = 10.0f;
    record.useImpactExplosion = 1;
    record.impactExplosionID = 1000;
    record.useDeathExplosion = 1;
    record.deathExplosionID = 1000;
    return record;
}

TEST(EnemyHelicopterDamageTest, HitsCountInFlightAndManoeuvresAlike)
{
    struct Case {
        const char* what;
        int32_t behavior;
        double damage;
        bool destroyed;
        uint16_t particles;
    };
    // Every case expects 10 particles after its one hit, whether it destroys or not.
    const Case cases[] = {
        {"a hit that leaves shield shows the impact", EnemyHelicopter::Cruise, 4.0, false, 10},
        {"damage equal to the shield destroys", EnemyHelicopter::Cruise, 10.0, true, 10},
        {"a hovering helicopter is hit too", EnemyHelicopter::Hover, 4.0, false, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Manoeuvre m(Target());
        EnemyHelicopter* h = m.helicopter;
        h->behavior = test.behavior;
        // At the origin with a radius of 20, a point at distance 20 collides and one at 20.01 does
        // not.
        EXPECT_TRUE(h->IsColliding(0.0, 20.0)) << "on the rim";
        EXPECT_FALSE(h->IsColliding(0.0, 20.01));
        // A hit of 4 leaves 6 of the shield of 10; a hit of 10 destroys and returns true.
        EXPECT_EQ(h->DamageHelicopter(test.damage, 0.0, 10.0), test.destroyed);
        EXPECT_EQ(m.world.base.particles.ActiveCount(), test.particles);
        if (test.destroyed) {
            // Once destroyed it is not targetable, collides nowhere, and further damage returns
            // false.
            EXPECT_FALSE(h->isTargetable);
            EXPECT_FALSE(h->IsColliding(0.0, 0.0));
            EXPECT_FALSE(h->DamageHelicopter(1.0, 0.0, 0.0)) << "a dying helicopter is not hit again";
        }
    }
}

TEST(EnemyHelicopterDamageTest, FlaggedCirclesExplodeInsteadOfTheCentre)
{
    auto record = Target();
    // Circles 1 and 2 at 30 either side with radius 10 give a bounding radius of 30 + 10 = 40;
    // both are flagged to explode, so the death explosion bursts once per flagged circle, two
    // bursts, and none at the centre.
    record.collisionCircleCount = 3;
    record.collisionCircleUsed[1] = record.collisionCircleUsed[2] = 1;
    record.collisionCircleY[1] = 30.0f;
    record.collisionCircleY[2] = -30.0f;
    record.collisionCircleRadius[1] = record.collisionCircleRadius[2] = 10.0f;
    record.collisionCircleExplodes[1] = record.collisionCircleExplodes[2] = 1;
    Manoeuvre m(record);
    EXPECT_FALSE(m.helicopter->explodesAtCentre);
    EXPECT_DOUBLE_EQ(m.helicopter->boundingRadius, 40.0);
    m.helicopter->StartDeathExplosion();
    EXPECT_EQ(m.world.base.particles.ActiveCount(), 2 * EnemiesTestWorld::kExplosionParticles);
}

} // namespace
