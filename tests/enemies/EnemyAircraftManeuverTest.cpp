// The enemy aircraft's manoeuvres from start to end, the interval between them, the evasion test and choice, and
// the frames the roll and loop angles choose.
#include "EnemiesTestWorld.h"

#include "foundation/RandomNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace enemiestest;

namespace {

// Exercises the enemy aircraft's aerobatics and programmed turns through their public start
// methods. Each test steps the world until the behaviour is back to Cruise, checking timing,
// extremes and targetability on the way. Aerobatic and evasive starts are refused within the
// manoeuvre interval counted from maneuverPhaseStartTime, so the tests move that field into the
// past before starting. Further tests cover the cone around the player's nose that calls for
// evasion, the uniform choice among what a record allows, and how roll and loop angles map to
// sprite-sheet frames.
constexpr double kPi = 3.141592653589793;

// A type allowed every aerobatic with its sheets: 1-second halves, a quarter-second hold each.
EnemyAircraftPropertiesResource Aerobat()
{
    // Zero speed keeps the aircraft at its start point. A two-half manoeuvre lasts about 2 × 1 +
    // 0.25 = 2.25 s, or 225 frames, which matches the 220 to 230 bounds below.
    auto record = Fighter();
    record.useRollImage = record.useRollImage2 = record.useLoopImage = 1;
    record.rollImageFrames = 8;
    record.rollImage2Frames = 15;
    record.loopImageFrames = 15;
    record.canRoll = record.canLoop = record.canFlyInverted = record.canBank = 1;
    record.rollHoldTime = record.loopHoldTime = record.invertedHoldTime = record.bankHoldTime = 0.25f;
    record.maneuverInterval = 1.0f;
    record.speedMinimum = record.speedMaximum = 0.0f;
    return record;
}

struct Recorded {
    // Extremes seen while a manoeuvre runs; roll and loop start their ranges at 0.
    double lowestRoll = 0.0, highestRoll = 0.0, highestLoop = 0.0, highestHeight = 0.0;
    bool everTargetable = false;
    int steps = 0;
};

// Steps until the behaviour is back to Cruise (at most 1000 frames), recording the extremes on the way.
Recorded FlyToTheEnd(EnemiesTestWorld& world, EnemyAircraft& aircraft)
{
    Recorded seen;
    // The 1000-frame cap ends a manoeuvre that never returns to Cruise, which then fails the step
    // bounds.
    while (aircraft.behavior != EnemyAircraft::Cruise && seen.steps < 1000) {
        world.Step();
        ++seen.steps;
        seen.lowestRoll = std::min(seen.lowestRoll, aircraft.roll);
        seen.highestRoll = std::max(seen.highestRoll, aircraft.roll);
        seen.highestLoop = std::max(seen.highestLoop, aircraft.loopAngle);
        seen.highestHeight = std::max(seen.highestHeight, aircraft.height);
        // Only frames still inside the manoeuvre count toward targetability; the frame that
        // returns to Cruise may already be targetable.
        if (aircraft.behavior != EnemyAircraft::Cruise)
            seen.everTargetable |= aircraft.isTargetable;
    }
    return seen;
}

// Starts each manoeuvre, flies it to Cruise and checks its direction draw, length, extremes and
// final state, then checks the interval gate.
TEST(EnemyAircraftManeuverTest, EachManeuverRunsFromStartToEnd)
{
    struct Case {
        const char* what;
        void (EnemyAircraft::*start)();
        int32_t minus, plus; // the behaviours the direction draw may give
        int fewestSteps, mostSteps;
        void (*check)(const Recorded&, const EnemyAircraft&, int32_t started, double headingBefore);
    };
    const Case cases[] = {
        {"roll: a full turn with a pause upside down", &EnemyAircraft::StartRollManeuver, EnemyAircraft::RollMinus,
            EnemyAircraft::RollPlus, 220, 230,
            [](const Recorded& seen, const EnemyAircraft& a, int32_t, double before) {
                EXPECT_NEAR(seen.highestRoll - seen.lowestRoll, 360.0, 2.0);
                // The height peaks at twice the aircraft's altitude.
                EXPECT_NEAR(seen.highestHeight, 2.0 * a.altitude, 0.01);
                EXPECT_EQ(a.heading, before);
            }},
        {"bank: out to 90 degrees and back", &EnemyAircraft::StartBankManeuver, EnemyAircraft::BankMinus,
            EnemyAircraft::BankPlus, 120, 130,
            [](const Recorded& seen, const EnemyAircraft&, int32_t started, double) {
                if (started == EnemyAircraft::BankPlus)
                    EXPECT_NEAR(seen.highestRoll, 90.0, 1.9);
                else
                    EXPECT_NEAR(seen.lowestRoll, -90.0, 1.9);
            }},
        {"loop: over the top and back on course", &EnemyAircraft::StartLoopManeuver, EnemyAircraft::Loop,
            EnemyAircraft::Loop, 220, 230,
            [](const Recorded& seen, const EnemyAircraft& a, int32_t, double before) {
                EXPECT_GT(seen.highestLoop, 350.0);
                EXPECT_EQ(a.loopAngle, 0.0);
                EXPECT_EQ(a.heading, before);
            }},
        {"half loop: ends flying the opposite way", &EnemyAircraft::StartInvertedManeuver,
            EnemyAircraft::HalfLoopMinus, EnemyAircraft::HalfLoopPlus, 220, 230,
            [](const Recorded& seen, const EnemyAircraft& a, int32_t, double before) {
                // The heading turns by exactly pi, and the loop angle peaks at exactly 180.
                EXPECT_NEAR(std::fabs(a.heading - before), kPi, 1e-9);
                EXPECT_NEAR(seen.highestLoop, 180.0, 1e-9);
                EXPECT_EQ(a.roll, 0.0);
            }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        world.AddAircraft(1000, Aerobat());
        world.Load();
        EnemyAircraft* aircraft = world.Start(0, 0, 0, 0.5);
        // A far-off behaviorEndTime keeps a timed behaviour change from cutting in, and a phase
        // start two seconds back clears the 1 s interval.
        aircraft->behaviorEndTime = 1e9;
        aircraft->maneuverPhaseStartTime = world.Now() - 2.0;
        (aircraft->*test.start)();
        const int32_t started = aircraft->behavior;
        EXPECT_TRUE(started == test.minus || started == test.plus) << started;
        const double before = aircraft->heading;
        const Recorded seen = FlyToTheEnd(world, *aircraft);
        EXPECT_GE(seen.steps, test.fewestSteps);
        EXPECT_LE(seen.steps, test.mostSteps);
        EXPECT_FALSE(seen.everTargetable) << "not a target while rolling or looping";
        EXPECT_TRUE(aircraft->isTargetable || aircraft->behavior == EnemyAircraft::Cruise);
        test.check(seen, *aircraft, started, before);

        // The next one waits for the interval from the end.
        (aircraft->*test.start)();
        // Right after the end the interval is still running, so the start is refused; 101 frames
        // (1.01 s) then clear the 1 s interval.
        EXPECT_EQ(aircraft->behavior, EnemyAircraft::Cruise) << "refused within the interval";
        world.Step(101);
        aircraft->behaviorEndTime = 1e9;
        (aircraft->*test.start)();
        EXPECT_NE(aircraft->behavior, EnemyAircraft::Cruise) << "allowed after it";
    }
}

TEST(EnemyAircraftManeuverTest, ZeroTimesJumpInsteadOfDividingByZero)
{
    EnemiesTestWorld world;
    auto record = Aerobat();
    record.loopTime = record.rollTime = record.bankTime = 0.0f;
    record.loopHoldTime = record.rollHoldTime = record.bankHoldTime = 0.0f;
    world.AddAircraft(1000, record);
    world.Load();
    EnemyAircraft* aircraft = world.Start(0, 0, 0);
    for (void (EnemyAircraft::*start)() :
        {&EnemyAircraft::StartLoopManeuver, &EnemyAircraft::StartRollManeuver, &EnemyAircraft::StartBankManeuver}) {
        // Resets the behaviour and clears the interval before each start, so the three manoeuvres
        // run back to back on one aircraft.
        aircraft->behavior = EnemyAircraft::Cruise;
        aircraft->behaviorEndTime = 1e9;
        aircraft->maneuverPhaseStartTime = world.Now() - 2.0;
        (aircraft->*start)();
        const Recorded seen = FlyToTheEnd(world, *aircraft);
        EXPECT_LE(seen.steps, 6);
        EXPECT_TRUE(std::isfinite(aircraft->height) && std::isfinite(aircraft->roll));
    }
}

// A fast-turning type (360 deg/s, 3600 deg/s^2) runs kinds 1 to 5 of the programmed sequences, one
// after another.
TEST(EnemyAircraftManeuverTest, ProgrammedSequencesTurnStepByStepWithoutAnInterval)
{
    EnemiesTestWorld world;
    auto record = Fighter();
    record.turnRateMaximum = 360.0f;
    record.turnAcceleration = 3600.0f;
    world.AddAircraft(1000, record);
    world.Load();
    EnemyAircraft* aircraft = world.Start(0, 0, 0, 1.0);
    struct Kind {
        uint32_t kind;
        int32_t behavior;
        uint32_t fewest, most;
    };
    for (const Kind& test : {Kind {1, EnemyAircraft::TurnSequenceShort, 1, 1}, Kind {2, EnemyAircraft::TurnSequenceShort, 2, 2},
             Kind {3, EnemyAircraft::TurnSequenceMedium, 3, 4}, Kind {4, EnemyAircraft::TurnSequenceLong, 5, 6},
             Kind {5, EnemyAircraft::TurnSequenceLongest, 7, 8}}) {
        SCOPED_TRACE(test.kind);
        aircraft->maneuverPhaseStartTime = world.Now(); // no interval applies
        aircraft->StartProgrammedManeuver(test.kind);
        EXPECT_EQ(aircraft->behavior, test.behavior);
        // Each kind fixes its behaviour and a step-count range: 1, 2, 3–4, 5–6 and 7–8.
        EXPECT_GE(aircraft->turnStepCount, test.fewest);
        EXPECT_LE(aircraft->turnStepCount, test.most);
        for (uint32_t step = 0; step < aircraft->turnStepCount; ++step) {
            const double degrees = aircraft->turnSteps[step] / kPi * 180.0;
            // Each step is a multiple of 45 degrees, up to a full turn. The 1e-6 nudge keeps a
            // value just below a multiple from reading as almost 45 in fmod.
            EXPECT_NEAR(std::fmod(std::fabs(degrees) + 1e-6, 45.0), 0.0, 1e-4);
            EXPECT_LE(std::fabs(degrees), 360.0);
            if (step > 0 && aircraft->turnSteps[step] != 0.0 && aircraft->turnSteps[step - 1] != 0.0)
                EXPECT_LT(aircraft->turnSteps[step] * aircraft->turnSteps[step - 1], 0.0) << "the sign flips";
        }
        const Recorded seen = FlyToTheEnd(world, *aircraft);
        EXPECT_EQ(aircraft->behavior, EnemyAircraft::Cruise);
        EXPECT_LT(seen.steps, 1000);
    }
}

TEST(EnemyAircraftManeuverTest, EvasionIsNeededOnlyNearThePlayersNose)
{
    EnemiesTestWorld world;
    world.AddAircraft(1000, Aerobat());
    world.Load();
    // The aircraft sits at (0, 200), so a player at the origin with heading 0 has it straight
    // ahead, 200 units away.
    EnemyAircraft* aircraft = world.Start(0, 0, 200);
    struct Case {
        const char* what;
        EnemyTargets::Player player;
        bool needed;
    };
    const Case cases[] = {
        {"straight ahead of the player, in range", {true, 0, 0, 0, 0, 0}, true},
        {"40 degrees off the nose", {true, 0, 0, 40.0 * kPi / 180.0, 0, 0}, true},
        {"50 degrees off the nose", {true, 0, 0, 50.0 * kPi / 180.0, 0, 0}, false},
        {"behind the player", {true, 0, 0, kPi, 0, 0}, false},
        {"ahead but beyond the awareness range", {true, 0, -100, 0, 0, 0}, false},
        {"heading just below a full turn counts as 0", {true, 0, 0, 2.0 * kPi - 0.1, 0, 0}, true},
    };
    // 40 degrees off the nose counts and 50 does not, so the half-angle lies between. A player at
    // (0, -100) is 300 away and out of range. 2 pi - 0.1 is only 0.1 rad off the nose.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        world.targets.player = test.player;
        EXPECT_EQ(aircraft->EvasiveManeuverNeeded(), test.needed);
    }
}

// Makes 200 evasive starts per record. Every behaviour chosen must be in the expected set, and
// every expected behaviour must turn up at least once.
TEST(EnemyAircraftManeuverTest, TheEvasiveChoiceIsUniformOverWhatTheTypeAllows)
{
    struct Case {
        const char* what;
        void (*allow)(EnemyAircraftPropertiesResource&);
        std::map<int32_t, int> expected; // behaviours that must be chosen at least once; nothing else
    };
    const Case cases[] = {
        {"every aerobatic", [](auto&) {},
            {{EnemyAircraft::RollMinus, 0}, {EnemyAircraft::RollPlus, 0}, {EnemyAircraft::Loop, 0},
                {EnemyAircraft::HalfLoopMinus, 0}, {EnemyAircraft::HalfLoopPlus, 0}, {EnemyAircraft::BankMinus, 0},
                {EnemyAircraft::BankPlus, 0}}},
        {"loops and a long programmed sequence",
            [](auto& r) {
                r.canRoll = r.canBank = r.canFlyInverted = 0;
                r.allowProgrammedManeuver[3] = 1;
            },
            {{EnemyAircraft::Loop, 0}, {EnemyAircraft::TurnSequenceLong, 0}}},
        {"nothing allowed: nothing starts",
            [](auto& r) {
                r.canRoll = r.canBank = r.canFlyInverted = r.canLoop = 0;
                // Clearing the two sheet flags as well leaves nothing to start, so the behaviour
                // stays Cruise.
                r.useRollImage2 = r.useLoopImage = 0;
            },
            {{EnemyAircraft::Cruise, 0}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        auto record = Aerobat();
        test.allow(record);
        world.AddAircraft(1000, record);
        world.Load();
        EnemyAircraft* aircraft = world.Start(0, 0, 0);
        std::map<int32_t, int> chosen;
        for (int round = 0; round < 200; ++round) {
            aircraft->behavior = EnemyAircraft::Cruise;
            // -100 clears the interval for every round, and resetting to Cruise lets each round
            // choose afresh.
            aircraft->maneuverPhaseStartTime = -100.0;
            aircraft->StartEvasiveManeuver();
            ++chosen[aircraft->behavior];
        }
        for (const auto& [behavior, count] : chosen)
            EXPECT_EQ(test.expected.count(behavior), 1u) << "chose " << behavior;
        for (const auto& [behavior, unused] : test.expected)
            EXPECT_GT(chosen[behavior], 0) << "never chose " << behavior;
    }
}

// The two types differ only in the second roll sheet. Without it every roll maps onto the 8-frame
// roll sheet; with it, angles beyond the first sheet's range use the 16-frame upside-down sheet.
TEST(EnemyAircraftManeuverTest, RollAndLoopAnglesChooseTheirSheetsFrames)
{
    EnemiesTestWorld world;
    world.weapons.AddSprite(6001, 32, 32, 8);  // roll sheet: 4 frames a side
    world.weapons.AddSprite(6002, 32, 32, 16); // upside-down range
    world.weapons.AddSprite(6003, 32, 32, 16); // loop
    auto record = Aerobat();
    record.useNormalImage = 1;
    record.normalImageID = EnemiesTestWorld::kAircraftSheet;
    record.rollImageID = 6001;
    record.rollImage2ID = 6002;
    record.loopImageID = 6003;
    record.useRollImage2 = 0;
    world.AddAircraft(1000, record);
    record.useRollImage2 = 1;
    world.AddAircraft(1001, record);
    world.Load();
    EnemyAircraft* single = world.Start(0, 0, 0); // step 14.4, max 64.8
    EnemyAircraft* both = world.Start(1, 0, 0);   // step 15, max 67.5
    struct Case {
        EnemyAircraft* aircraft;
        double roll;
        uint32_t kind;
        uint32_t frame;
    };
    // Roll 0 shows the normal image. On the single sheet, frames 0–3 cover positive roll and 4–7
    // negative roll, clamped at the ends. On the second sheet, 90, 180 and -90 fall on frames 1, 7
    // and 13, six 15-degree frames apart.
    const Case cases[] = {
        {single, 0.0, EnemyAircraft::NormalImage, 0},
        {single, 7.3, EnemyAircraft::RollImage, 0},  // just above the half step
        {single, 64.8, EnemyAircraft::RollImage, 3}, // the last positive frame
        {single, 90.0, EnemyAircraft::RollImage, 3}, // clamped to the sheet's range
        {single, -90.0, EnemyAircraft::RollImage, 7},
        {single, -7.3, EnemyAircraft::RollImage, 4},
        {both, 90.0, EnemyAircraft::RollImage2, 1},
        {both, 180.0, EnemyAircraft::RollImage2, 7},
        {both, -90.0, EnemyAircraft::RollImage2, 13},
        {both, 350.0, EnemyAircraft::RollImage, 4}, // wraps to -10
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.roll);
        test.aircraft->roll = test.roll;
        test.aircraft->SetRollingImage();
        EXPECT_EQ(test.aircraft->imageKind, test.kind);
        EXPECT_EQ(test.aircraft->imageFrame, test.frame);
    }
    // Loop frames: 22.5 degrees each, the first half step on the normal image.
    both->loopAngle = 10.0;
    both->SetLoopingImage();
    EXPECT_EQ(both->imageKind, EnemyAircraft::NormalImage);
    // 180 / 22.5 = 8 steps, and with the first step on the normal image that is loop frame 7; 10
    // stays below the 11.25 half step.
    both->loopAngle = 180.0;
    both->SetLoopingImage();
    EXPECT_EQ(both->imageKind, EnemyAircraft::LoopImage);
    EXPECT_EQ(both->imageFrame, 7u);
}

} // namespace
