// The player plane flown by scripted commands in 0.01 s steps: straight flight, turns, the afterburner, every
// manoeuvre from start to end (with the double tap while strafing), fuel burn and its warnings, pushes and the
// edges of the play field.
#include "FlightTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace flighttest;

namespace {

class PlayerFlightTest : public FlightTest {
protected:
    struct Snapshot {
        int frame;
        uint32_t maneuver;
        uint32_t phase;
        double roll;
        double pitch;
        double height;
        double heading;
    };
    // Runs `frames` frames with `input(frame)` (frame 1 first) and keeps the state after each.
    std::vector<Snapshot> Fly(int frames, const std::function<void(int)>& input)
    {
        std::vector<Snapshot> seen;
        for (int frame = 1; frame <= frames; ++frame) {
            Step([&] { input(frame); });
            seen.push_back({frame, plane.maneuver, plane.maneuverPhase, plane.roll, plane.pitch, plane.height,
                HeadingDegrees()});
        }
        return seen;
    }
    // The height of the attitude formula for an angle in degrees: 1.5 times the base at 90, twice at 180.
    static double HeightAt(double degrees) { return 32.0 * (1.5 - 0.5 * std::cos(degrees * kDegrees)); }
};

struct FlightCase {
    const char* name;
    double turn;
    double afterburner;
    int frames;
    double x, y, headingDegrees, speed;
};

TEST_F(PlayerFlightTest, StraightFlightTurnsAndAfterburnerFollowTheTable)
{
    // Turn rates build up by 14.4 degrees per second each frame up to the command's share of 180; the afterburner
    // adds 0.005 to the thrust factor per frame up to 2 and halves the rate of turn.
    const FlightCase cases[] = {
        {"straight", 0.0, 0.0, 100, 0.0, 100.0, 0.0, 100.0},
        {"full right turn, 0.1 s", 1.0, 0.0, 10, NAN, NAN, 7.92, 100.0},
        {"full right turn, 1 s", 1.0, 0.0, 100, NAN, NAN, 169.632, 100.0},
        {"half left turn, 1 s", -0.5, 0.0, 100, NAN, NAN, 360.0 - 87.624, 100.0},
        {"turn command out of range", 1.5, 0.0, 100, 0.0, 100.0, 0.0, 100.0},
        {"full afterburner, 3 s", 0.0, 1.0, 300, 0.0, 500.5, 0.0, 200.0},
        {"afterburner out of range", 0.0, 1.5, 100, 0.0, 100.0, 0.0, 100.0},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Steps(c.frames, [&] {
            plane.TurnAircraft(c.turn);
            plane.ActivateAfterburner(c.afterburner);
        });
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(plane.x, c.x, 1e-3);
            EXPECT_NEAR(plane.y, c.y, 1e-2);
        }
        EXPECT_NEAR(HeadingDegrees(), c.headingDegrees, 1e-3);
        EXPECT_NEAR(Speed(), c.speed, 1e-3);
    }
}

TEST_F(PlayerFlightTest, AfterburnerWidensTurnsAndTheBankFollowsTheTurn)
{
    Steps(200, [&] { plane.ActivateAfterburner(1.0); });
    ASSERT_NEAR(plane.thrustFactor, 2.0, 1e-6);
    EXPECT_NEAR(plane.afterburnerFraction, 1.0, 1e-6);
    Steps(100, [&] {
        plane.ActivateAfterburner(1.0);
        plane.TurnAircraft(1.0);
    });
    EXPECT_NEAR(HeadingDegrees(), 169.632 / 2.0, 1e-3);
    // The lean follows the turn at 180 degrees per second up to 0.99 of the limit, and levels without a command.
    EXPECT_NEAR(plane.roll, 0.99 * plane.maximumRoll, 1e-3);
    Steps(100);
    EXPECT_EQ(plane.roll, 0.0F);
    EXPECT_EQ(plane.turnRate, 0.0F);
    EXPECT_NEAR(plane.thrustFactor, 1.5, 1e-4); // falling back at 0.005 per frame

    // No acceleration time means full speed at once (not an afterburner that never moves the thrust).
    record.accelerationTime = 0.0F;
    Start();
    Step([&] { plane.ActivateAfterburner(1.0); });
    EXPECT_NEAR(Speed(), 200.0, 1e-3);
    Step();
    EXPECT_NEAR(Speed(), 100.0, 1e-3);
    // Equal cruise and top speeds: no afterburner, and a fraction of 0 for the engine and the swooshes.
    record.maximumSpeed = 100.0F;
    Start();
    Step([&] { plane.ActivateAfterburner(1.0); });
    EXPECT_EQ(plane.afterburnerFraction, 0.0F);
    EXPECT_NEAR(Speed(), 100.0, 1e-3);
}

TEST_F(PlayerFlightTest, BarrelRollWithTheTurnHeldGoesRightOverAndPausesUpsideDown)
{
    const auto seen = Fly(270, [&](int frame) {
        if (frame <= 200)
            plane.TurnAircraft(-1.0);
        if (frame == 1)
            plane.StartRollManeuver(true);
    });
    // 180 degrees per second: -90 after 0.5 s, upside down after 1 s, 0.5 s pause, back to level 1 s later.
    EXPECT_EQ(seen[24].maneuver, PlayerAircraft::kRollNegative);
    EXPECT_NEAR(seen[24].roll, -45.0, 1e-3);
    EXPECT_NEAR(seen[24].height, HeightAt(45.0), 1e-3);
    EXPECT_EQ(seen[74].phase, 1U);
    EXPECT_NEAR(seen[74].roll, -135.0, 1e-3);
    EXPECT_EQ(seen[124].phase, 2U);
    EXPECT_EQ(seen[124].roll, 180.0F);
    EXPECT_NEAR(seen[124].height, 64.0, 1e-3);
    EXPECT_EQ(seen[199].phase, 3U);
    EXPECT_NEAR(seen[199].roll, 90.0, 2.0);
    // The heading is not turned during the roll.
    EXPECT_EQ(seen[199].heading, 0.0);
    EXPECT_EQ(seen[259].maneuver, PlayerAircraft::kNoManeuver);
    EXPECT_EQ(seen[259].roll, 0.0);
    EXPECT_NEAR(seen[259].height, 32.0, 1e-3);
}

TEST_F(PlayerFlightTest, RollLetGoBeforeNinetyDegreesBecomesAKnifeEdgePass)
{
    const auto seen = Fly(170, [&](int frame) {
        if (frame == 1)
            plane.StartRollManeuver(false);
    });
    EXPECT_EQ(seen[74].maneuver, PlayerAircraft::kKnifeEdgePositive);
    EXPECT_NEAR(seen[74].roll, 90.0, 1e-3);
    EXPECT_NEAR(seen[74].height, 48.0, 1e-3);
    // Holds 0.5 s on its side, rolls back the way it came in 0.5 s.
    EXPECT_LT(seen[120].roll, 90.0);
    EXPECT_EQ(seen[164].maneuver, PlayerAircraft::kNoManeuver);
    EXPECT_EQ(seen[164].roll, 0.0);

    // Without the knife edge the let-go roll goes all the way round.
    record.canKnifeEdge = 0;
    Start();
    const auto full = Fly(80, [&](int frame) {
        if (frame == 1)
            plane.StartRollManeuver(false);
    });
    EXPECT_EQ(full[74].maneuver, PlayerAircraft::kRollPositive);
    EXPECT_NEAR(full[74].roll, 135.0, 1e-3);
}

TEST_F(PlayerFlightTest, LoopHeldGoesAllTheWayRoundAndLetGoRollsOutReversed)
{
    const auto full = Fly(265, [&](int frame) {
        if (frame == 1 || (frame > 100 && frame < 200))
            plane.StartLoopManeuver();
    });
    EXPECT_NEAR(full[50].pitch, 90.0, 1e-3);
    EXPECT_NEAR(full[50].height, 48.0, 1e-3);
    EXPECT_EQ(full[130].phase, 3U);
    EXPECT_EQ(full[130].pitch, 180.0);
    EXPECT_NEAR(full[130].height, 64.0, 1e-3);
    EXPECT_EQ(full[264].maneuver, PlayerAircraft::kNoManeuver);
    EXPECT_EQ(full[264].pitch, 0.0);
    EXPECT_EQ(full[264].heading, 0.0);

    Start();
    const double startY = plane.y;
    const auto half = Fly(265, [&](int frame) {
        if (frame == 1)
            plane.StartLoopManeuver();
    });
    // Over the top the plane moves backwards: it is back near where it started.
    EXPECT_LT(plane.y - startY, 60.0);
    EXPECT_EQ(half[130].maneuver, PlayerAircraft::kImmelmannRollOut);
    EXPECT_EQ(half[200].phase, 1U);
    EXPECT_NEAR(half[200].heading, 180.0, 1e-4);
    EXPECT_NEAR(half[200].roll, 180.0 - 1.8 * 48, 2.0);
    EXPECT_EQ(half[264].maneuver, PlayerAircraft::kNoManeuver);
    EXPECT_EQ(half[264].roll, 0.0);
    EXPECT_NEAR(plane.velocityY, -100.0, 1e-3);
}

TEST_F(PlayerFlightTest, SpecialLoopTurnsOntoTheHeadingThenRollsOutReversed)
{
    struct Case {
        uint32_t canImmelmann;
        double endHeading;
        float endManeuverTime;
    };
    // With the Immelmann the roll-out reverses the turned heading and leaves no manoeuvre delay; without it the
    // special loop goes on as a full loop.
    for (const Case& c : {Case {1, 270.0, 0.0F}, Case {0, 90.0, -1.0F}}) {
        SCOPED_TRACE(c.canImmelmann);
        record.canImmelmann = c.canImmelmann;
        Start();
        const auto seen = Fly(270, [&](int frame) {
            if (frame == 1)
                plane.StartSpecialLoopManeuver(kPi / 2.0);
        });
        EXPECT_EQ(seen[50].maneuver, PlayerAircraft::kSpecialLoop);
        // The turn runs while the game time is before the end kept in single precision: one frame longer here.
        EXPECT_NEAR(seen[50].heading, 45.0, 1.0);
        EXPECT_NEAR(seen[120].heading, 90.0, 1.0);
        EXPECT_EQ(seen[269].maneuver, PlayerAircraft::kNoManeuver);
        EXPECT_NEAR(seen[269].heading, c.endHeading, 1.0);
        if (c.endManeuverTime == 0.0F)
            EXPECT_EQ(plane.maneuverTime, 0.0F);
    }
}

TEST_F(PlayerFlightTest, StallRaisesTheNoseWobblesAndSlows)
{
    // 12 loop frames: the full nose-up angle is 27.69 x 0.16667 x 12 = 55.385 degrees, at which the speed is half.
    ASSERT_NEAR(plane.aerobrakePitch, 55.385, 1e-3);
    const auto seen = Fly(310, [&](int frame) {
        if (frame < 250)
            plane.StartAerobrakeManeuver();
    });
    EXPECT_NEAR(seen[50].pitch, 55.385 / 2.0, 0.6);
    EXPECT_EQ(seen[150].phase, 2U);
    EXPECT_NEAR(seen[150].pitch, 55.385, 1e-3);
    EXPECT_NEAR(seen[150].height, HeightAt(1.5 * 55.385), 1e-3);
    EXPECT_NEAR(std::fabs(seen[150].heading > 180.0 ? seen[150].heading - 360.0 : seen[150].heading), 5.0, 5.0);
    EXPECT_EQ(seen[250].phase, 3U);
    EXPECT_EQ(seen[309].maneuver, PlayerAircraft::kNoManeuver);
    EXPECT_EQ(seen[309].pitch, 0.0);

    // Let go during the nose-up: the nose comes straight down again.
    Start();
    const auto early = Fly(100, [&](int frame) {
        if (frame <= 30)
            plane.StartAerobrakeManeuver();
    });
    EXPECT_EQ(early[35].phase, 3U);
    EXPECT_EQ(early[99].maneuver, PlayerAircraft::kNoManeuver);
}

TEST_F(PlayerFlightTest, StallAtFullNoseUpFliesAtTheStallSpeed)
{
    Fly(150, [&](int) { plane.StartAerobrakeManeuver(); });
    ASSERT_EQ(plane.maneuverPhase, 2U);
    EXPECT_NEAR(Speed(), 50.0, 0.2);
}

TEST_F(PlayerFlightTest, ManoeuvresWaitForTheIntervalAndTheirAbilities)
{
    record.maneuverInterval = 5.0F;
    Start();
    plane.maneuverTime = static_cast<float>(Now());
    Step([&] { plane.StartRollManeuver(true); });
    EXPECT_EQ(plane.maneuver, PlayerAircraft::kNoManeuver);
    RunUntil(Now() + 5.0);
    Step([&] { plane.StartRollManeuver(true); });
    EXPECT_EQ(plane.maneuver, PlayerAircraft::kRollNegative);

    record = BaseRecord();
    record.canFullLoop = record.canImmelmann = 0;
    record.canAerobrake = 0;
    Start();
    Step([&] {
        plane.StartLoopManeuver();
        plane.StartAerobrakeManeuver();
        plane.StartSpecialLoopManeuver(kPi);
    });
    EXPECT_EQ(plane.maneuver, PlayerAircraft::kNoManeuver);
}

TEST_F(PlayerFlightTest, DoubleTapWhileStrafingRollsThePlane)
{
    struct Case {
        const char* name;
        std::vector<double> turns; // one per frame after strafing began
        uint32_t maneuver;
    };
    const Case cases[] = {
        {"press two frames, release, press", {1, 1, 0, 1}, PlayerAircraft::kRollPositive},
        {"the same to the left", {-1, -1, 0, -1}, PlayerAircraft::kRollNegative},
        {"first press of one frame only", {1, 0, 1}, PlayerAircraft::kStrafing},
        {"other direction in between", {1, 1, 0, -1, 1}, PlayerAircraft::kStrafing},
        {"pause longer than 0.25 s", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
            PlayerAircraft::kStrafing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Steps(3, [&] { plane.SetStrafing(); });
        ASSERT_EQ(plane.maneuver, PlayerAircraft::kStrafing);
        for (const double turn : c.turns)
            Step([&] {
                plane.TurnAircraft(turn);
                plane.SetStrafing();
            });
        EXPECT_EQ(plane.maneuver, c.maneuver);
    }
}

TEST_F(PlayerFlightTest, StrafingSlidesSidewaysAndFiresButDoesNotTurn)
{
    Steps(3, [&] { plane.SetStrafing(); });
    Steps(60, [&] {
        plane.SetStrafing();
        plane.TurnAircraft(1.0);
    });
    EXPECT_EQ(plane.maneuver, PlayerAircraft::kStrafing);
    EXPECT_EQ(plane.heading, 0.0F);
    EXPECT_GT(plane.x, 10.0);
    EXPECT_TRUE(plane.targetable);
    // Strafing ends when the command is no longer given.
    Step();
    EXPECT_EQ(plane.maneuver, PlayerAircraft::kNoManeuver);
}

TEST_F(PlayerFlightTest, FuelBurnsWithTheAfterburner)
{
    struct Case {
        double afterburner;
        int frames;
        double used;
    };
    // The burn is the use per second times (thrust factor - 1) x 2 + 1.
    for (const Case& c : {Case {0.0, 1000, 10.0}, Case {1.0, 200, 4.01}, Case {1.0, 300, 7.01}}) {
        Start();
        Steps(c.frames, [&] { plane.ActivateAfterburner(c.afterburner); });
        EXPECT_NEAR(100.0 - plane.fuel, c.used, 5e-3);
        EXPECT_NEAR(plane.range, plane.fuel * 90.0, 1e-2);
    }
}

TEST_F(PlayerFlightTest, FuelWarningsFollowEachOtherNoFasterThanTheirVoices)
{
    record.eventSounds[PlayerAircraftPropertiesResource::kLowFuelVoice] = {1, 1200, 12};
    record.eventSounds[PlayerAircraftPropertiesResource::kCriticalFuelVoice] = {1, 1201, 13};
    Start();
    ASSERT_EQ(plane.lowFuel, 30.0F);
    ASSERT_EQ(plane.criticalFuel, 10.0F);
    plane.fuel = 30.02F;
    const double start = Now();
    Steps(5);
    ASSERT_EQ(overlays.messages.size(), 1U);
    EXPECT_EQ(overlays.messages[0].text, "Fuel level is low !");
    EXPECT_EQ(overlays.messages[0].type, PlayerAircraftOverlays::kYellow);
    ASSERT_EQ(overlays.voices.size(), 1U);
    EXPECT_EQ(overlays.voices[0].category, 12U);
    // Critical fuel comes at once, but its warning waits for the 2.5 s voice.
    plane.fuel = 9.0F;
    RunUntil(start + 2.0);
    EXPECT_EQ(overlays.messages.size(), 1U);
    RunUntil(start + 3.0);
    ASSERT_EQ(overlays.messages.size(), 2U);
    EXPECT_EQ(overlays.messages[1].text, "Fuel level critical !");
    EXPECT_NEAR(overlays.messages[1].time - overlays.messages[0].time, 2.5, 0.015);
    EXPECT_EQ(overlays.voices.back().category, 13U);

    // Without a voice (the HUD busy) the pause is one second; bingo and low fuel fire together.
    overlays.messages.clear();
    overlays.hudIdle = false;
    Start();
    plane.carrierDistance = 1.0e6F;
    plane.fuel = 9.0F;
    Step();
    ASSERT_EQ(overlays.messages.size(), 3U);
    EXPECT_EQ(overlays.messages[0].text, "Bingo fuel !");
    EXPECT_EQ(overlays.messages[1].text, "Fuel level is low !");
    EXPECT_EQ(overlays.messages[2].text, "Fuel level critical !");
    EXPECT_NEAR(plane.nextWarningTime, Now() + 1.0, 1e-4);
}

TEST_F(PlayerFlightTest, RunningOutOfFuelInARollFallsOnlyWhenTheRollEnds)
{
    plane.fuel = 0.3F;
    const auto seen = Fly(300, [&](int frame) {
        plane.TurnAircraft(1.0);
        if (frame == 1)
            plane.StartRollManeuver(false);
    });
    EXPECT_EQ(seen[100].maneuver, PlayerAircraft::kRollPositive);
    EXPECT_EQ(plane.fuel, 0.0F);
    EXPECT_EQ(plane.mode, PlayerAircraft::kFalling);
    EXPECT_TRUE(plane.dropGoodies);
    ASSERT_FALSE(overlays.messages.empty());
    EXPECT_EQ(overlays.messages.back().text, "You are out of fuel !");
    // The message came as the roll ended, about 2.5 s in, not when the tank ran dry at 0.3 s.
    EXPECT_GT(overlays.messages.back().time - 10.0, 2.4);
}

TEST_F(PlayerFlightTest, PushesFadeOverTwoSecondsAndOnlyWhileTheHeadingIsKept)
{
    struct Case {
        const char* name;
        double turnAround;
        double x;
    };
    // Strength 100 falling by 50 per second: 99.5 units over the 199 frames it lasts.
    for (const Case& c : {Case {"heading kept", 0.0, 99.5}, Case {"turned around", kPi, 0.0}}) {
        SCOPED_TRACE(c.name);
        Start();
        plane.InitiateExtraPush(-100.0, kPi / 2.0);
        plane.heading = static_cast<float>(c.turnAround);
        Steps(300);
        EXPECT_NEAR(plane.x, c.x, 1e-2);
        EXPECT_FALSE(plane.pushActive);
    }
}

TEST_F(PlayerFlightTest, ThePlaneStaysWithin512UnitsOfTheField)
{
    struct Case {
        double heading;
        double x, y;
    };
    for (const Case& c : {Case {kPi / 2.0, 4608.0, 0.0}, Case {kPi, 0.0, -4608.0}}) {
        Start();
        plane.x = -c.x * 0.0 + (c.x != 0.0 ? 4600.0 : 0.0);
        plane.y = c.y != 0.0 ? -4600.0 : 0.0;
        plane.heading = static_cast<float>(c.heading);
        Steps(100);
        EXPECT_NEAR(plane.x, c.x, 1e-3);
        EXPECT_NEAR(plane.y, c.y, 1e-3);
    }
}

TEST_F(PlayerFlightTest, AutomaticControlHoldsTheCommandsAndTheFuel)
{
    plane.automaticControl = true;
    Steps(100, [&] {
        plane.TurnAircraft(1.0);
        plane.ActivateAfterburner(1.0);
        plane.StartLoopManeuver();
    });
    EXPECT_EQ(plane.x, 0.0);
    EXPECT_EQ(plane.y, 0.0);
    EXPECT_EQ(plane.heading, 0.0F);
    EXPECT_EQ(plane.fuel, 100.0F);
    EXPECT_EQ(plane.maneuver, PlayerAircraft::kNoManeuver);
}

} // namespace
