// A newcomer's passes over the demo's carrier in the started program, run as a headless run is run (the play hooks:
// straight into the demo's first level, a seed and an input script). For each pass the plane is put in the air where
// a pilot lines up, the carrier on a heading of the pass's own; the script holds the controls (a burst of the
// afterburner to close in on the long passes, then everything let go) and the real frames fly the plane in. Every
// pass, down the centre line from astern or from ahead, or cutting in near the stern at a diagonal heading, must
// start the landing run and end in the hangar; the launch after it brings the plane back up for the next pass.
#include "PlayProgram.h"
#include "StartedProgram.h"

#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/PlayHooks.h"
#include "player/Carrier.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameGlobals.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace flowtest;
using namespace playtest;

constexpr double kPi = 3.141592653589793;
// Nine steps a frame, and the screens around play at the same pace.
constexpr double kPlayTick = 0.09;
// The first pass begins once the level's take-off is over (under four seconds); each pass has time for the flight
// in, the landing run (about seven seconds to the end of the sortie) and the next take-off.
constexpr uint64_t kFirstPass = 450;
constexpr uint64_t kPassSteps = 1400;
// A long pass lines up this far beyond the capture area's outer end, about three seconds out, and closes in on the
// afterburner for half a second before letting go.
constexpr double kLineUp = 320.0;
constexpr uint64_t kBurstSteps = 50;
// A cut-in crosses the area's side this far short of its inner end, a second after it is let go, this far off the
// carrier's heading (within the capture tolerance).
constexpr double kCutInShortOfTheDeck = 34.0;
constexpr double kCutInSeconds = 1.0;
constexpr double kCutInAngle = 15.0 * kPi / 180.0;

enum class Way { astern, ahead, fromPort, fromStarboard };

struct Pass {
    const char* name;
    Way way;
    double carrierHeading; // degrees
};

// Each centre-line pass at its own heading, and the cut-ins at diagonal ones.
const Pass kPasses[] = {
    {"astern on the centre line", Way::astern, 300.0},
    {"ahead on the centre line", Way::ahead, 90.0},
    {"astern on the centre line", Way::astern, 135.0},
    {"cutting in from port near the stern", Way::fromPort, 45.0},
    {"cutting in from starboard near the stern", Way::fromStarboard, 225.0},
};
constexpr size_t kPassCount = sizeof(kPasses) / sizeof(kPasses[0]);

struct Outcome {
    bool linedUp = false;
    uint32_t approach = 0; // the landing run's approach state, once it starts
    uint64_t takenAfter = 0; // steps from lining up
    double takenX = 0.0, takenY = 0.0; // where, in the carrier's frame
    double carrierTurned = 0.0; // degrees, from lining up to the capture
    bool hangar = false;
    bool backInPlay = false;
    // Not lined up: why. Not taken: the steps it spent inside the area within the heading's tolerance, and where
    // it crossed the line of the area's outer end (across the carrier's frame) and how far off the heading it had
    // to fly (degrees).
    std::string notFree;
    uint64_t stepsInside = 0;
    bool crossed = false;
    double crossedAt = 0.0, crossedOff = 0.0;
    double lastAlong = 0.0;
};

std::vector<Outcome>* outcomes = nullptr;
CommandSource scriptCommands = nullptr;
size_t currentPass = kPassCount;
uint64_t lineUpStep = 0;
double lineUpHeading = 0.0;

// The script's commands for a pass: the long passes' burst of the afterburner from the pass's step; a cut-in holds
// nothing. (A pass lined up late, its plane not yet free, meets what is left of its burst.)
std::string Script()
{
    std::ostringstream script;
    script << "# a burst of the afterburner on the long passes, then every control let go\n";
    for (size_t n = 0; n < kPassCount; ++n) {
        if (kPasses[n].way != Way::astern && kPasses[n].way != Way::ahead)
            continue;
        const uint64_t start = kFirstPass + n * kPassSteps;
        script << start << " thrust on\n" << start + kBurstSteps << " thrust off\n";
    }
    return script.str();
}

// The plane put where the pass begins, the carrier turned to the pass's heading (it steers on from there as its
// record has it).
void LineUp(const Pass& pass, Outcome* outcome)
{
    Carrier& carrier = *Carrier::carrier;
    PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    outcome->linedUp = carrier.active && carrier.runState == Carrier::kNoRun && plane != nullptr && plane->active
        && plane->mode == PlayerAircraft::kFlying && !plane->automaticControl && plane->maneuver == 0;
    if (!outcome->linedUp) {
        std::ostringstream why;
        why << "carrier run state " << carrier.runState;
        if (plane != nullptr)
            why << ", plane mode " << plane->mode << (plane->automaticControl ? ", carried" : "") << ", manoeuvre "
                << plane->maneuver << ", at " << plane->x << " " << plane->y;
        outcome->notFree = why.str();
        return;
    }
    const double h = pass.carrierHeading * kPi / 180.0;
    carrier.SetNewBearing(h);
    const double s = std::sin(h), c = std::cos(h);
    const auto world = [&](double a, double b, double* x, double* y) {
        *x = carrier.x + a * c + b * s;
        *y = carrier.y - a * s + b * c;
    };
    double a = carrier.deckX, b = 0.0, heading = h;
    switch (pass.way) {
    case Way::astern:
        b = carrier.rearCaptureFar - kLineUp;
        break;
    case Way::ahead:
        b = carrier.frontCaptureFar + kLineUp;
        heading = h + kPi;
        break;
    case Way::fromPort:
    case Way::fromStarboard: {
        // Back from the crossing point by a second of the plane's flight relative to the carrier sailing on.
        const double side = pass.way == Way::fromPort ? 1.0 : -1.0;
        const double speed = plane->thrustFactor * plane->speed;
        const double crossAcross = side > 0.0 ? carrier.captureMinX : carrier.captureMaxX;
        const double crossAlong = carrier.rearCaptureNear - kCutInShortOfTheDeck;
        a = crossAcross - kCutInSeconds * side * speed * std::sin(kCutInAngle);
        b = crossAlong - kCutInSeconds * (speed * std::cos(kCutInAngle) - carrier.speed);
        heading = h + side * kCutInAngle;
        break;
    }
    }
    world(a, b, &plane->x, &plane->y);
    plane->heading = static_cast<float>(std::fmod(heading + 2.0 * kPi, 2.0 * kPi));
    plane->turnRate = 0.0F;
    lineUpHeading = h;
}

// The script's commands, with the passes lined up at their steps and the landing runs' starts noted.
void PassCommands(InputCommands* keyboard, InputCommands* device)
{
    const uint64_t step = PlayHookStep();
    // A pass lines up at its step, or as soon after as the plane flies free (after an edge turn, say, or a new
    // plane's take-off), within half its time.
    const size_t due = step >= kFirstPass ? (step - kFirstPass) / kPassSteps : kPassCount;
    if (due < kPassCount && due != currentPass && step - kFirstPass - due * kPassSteps < kPassSteps / 2) {
        Outcome& outcome = (*outcomes)[due];
        LineUp(kPasses[due], &outcome);
        if (outcome.linedUp) {
            currentPass = due;
            lineUpStep = step;
        }
    }
    if (currentPass < kPassCount) {
        Outcome& outcome = (*outcomes)[currentPass];
        const Carrier& carrier = *Carrier::carrier;
        const bool approaching
            = carrier.runState == Carrier::kApproachFromAstern || carrier.runState == Carrier::kApproachFromAhead;
        const PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
        if (outcome.linedUp && outcome.approach == 0 && plane != nullptr) {
            const bool ahead = kPasses[currentPass].way == Way::ahead;
            const double dx = plane->x - carrier.x, dy = plane->y - carrier.y;
            const double across = dx * std::cos(carrier.heading) - dy * std::sin(carrier.heading);
            const double along = dx * std::sin(carrier.heading) + dy * std::cos(carrier.heading);
            const double off = std::remainder(plane->heading - carrier.heading - (ahead ? kPi : 0.0), 2.0 * kPi);
            const double end = ahead ? carrier.frontCaptureFar : carrier.rearCaptureFar;
            const double near = ahead ? carrier.frontCaptureNear : carrier.rearCaptureNear;
            if (across >= carrier.captureMinX && across <= carrier.captureMaxX && std::fabs(along - (end + near) / 2.0)
                    <= std::fabs(end - near) / 2.0 && std::fabs(off) < carrier.properties.captureAngle * kPi / 180.0)
                ++outcome.stepsInside;
            if (!outcome.crossed && step > lineUpStep + 1 && (along - end) * (outcome.lastAlong - end) <= 0.0) {
                outcome.crossed = true;
                outcome.crossedAt = across;
                outcome.crossedOff = off * 180.0 / kPi;
            }
            outcome.lastAlong = along;
        }
        if (outcome.linedUp && approaching && outcome.approach == 0) {
            outcome.approach = carrier.runState;
            outcome.takenAfter = step - lineUpStep;
            outcome.takenX = carrier.planeLocalX;
            outcome.takenY = carrier.planeLocalY;
            outcome.carrierTurned = std::remainder(carrier.heading - lineUpHeading, 2.0 * kPi) * 180.0 / kPi;
        }
    }
    scriptCommands(keyboard, device);
}

const char* WayName(Way way)
{
    switch (way) {
    case Way::astern:
        return "from astern";
    case Way::ahead:
        return "from ahead";
    default:
        return "from astern, across";
    }
}

TEST(CarrierLanding, PassesFromAsternAheadAndAcrossTheSternAtSeveralHeadingsAreTakenAndEndInTheHangar)
{
    testsupport::TempFolder work;
    const HookedRun hookedRun;
    const fs::path script = work.Path() / "passes.txt";
    std::ofstream(script) << Script();
    setenv("KESTROVA_PLAY", "Kestrova Demo.kstv:1", 1);
    setenv("KESTROVA_SEED", "49", 1);
    setenv("KESTROVA_INPUT_SCRIPT", script.c_str(), 1);
    std::string error;
    ASSERT_TRUE(HookedRun::Start(&error)) << error;
    ASSERT_NE(commandSource, nullptr) << "the script is the command source";
    std::vector<Outcome> results(kPassCount);
    outcomes = &results;
    scriptCommands = commandSource;
    commandSource = PassCommands;
    currentPass = kPassCount;
    ASSERT_TRUE(ApplyPlayHooksAtStart());

    constexpr int kMostTicks = 4000;
    const uint64_t lastStep = kFirstPass + kPassCount * kPassSteps;
    std::string trace;
    int tick = 0;
    for (; tick < kMostTicks && currentMode != kQuitMode; ++tick) {
        const GameMode before = currentMode;
        TickFor(kPlayTick);
        if (currentMode != before)
            trace += "tick " + std::to_string(tick) + ", step " + std::to_string(PlayHookStep()) + ": mode "
                + std::to_string(before) + " to " + std::to_string(currentMode) + "\n";
        if (currentPass < kPassCount) {
            Outcome& outcome = results[currentPass];
            outcome.hangar = outcome.hangar || (outcome.approach != 0 && currentMode == kShipSelectMode);
            outcome.backInPlay = outcome.backInPlay || (outcome.hangar && currentMode == kPlayMode);
            if (currentPass + 1 == kPassCount && outcome.backInPlay)
                break;
        }
        if (PlayHookStep() >= lastStep)
            break;
    }
    commandSource = nullptr;
    outcomes = nullptr;
    currentPass = kPassCount;

    std::ostringstream report;
    for (size_t n = 0; n < kPassCount; ++n) {
        const Pass& pass = kPasses[n];
        const Outcome& outcome = results[n];
        report << "pass " << n + 1 << ", " << pass.name << " (" << WayName(pass.way) << "), carrier heading "
               << pass.carrierHeading << ": ";
        if (!outcome.linedUp)
            report << "the plane was not flying free to line up (" << outcome.notFree << ")";
        else if (outcome.approach == 0)
            report << "never taken: " << outcome.stepsInside << " steps inside the area within the heading's "
                   << "tolerance; crossed the line of its outer end " << outcome.crossedAt << " across the centre "
                   << "line, " << outcome.crossedOff << " degrees off the heading";
        else
            report << "taken after " << outcome.takenAfter << " steps at (" << outcome.takenX << ", "
                   << outcome.takenY << ") of the carrier's frame, the carrier turned by " << outcome.carrierTurned
                   << " degrees; " << (outcome.hangar ? "the hangar opened" : "no hangar")
                   << (outcome.backInPlay ? " and the plane launched again" : "");
        report << "\n";
    }
    std::cout << report.str() << "ticks " << tick << ", steps " << PlayHookStep() << "\n";
    for (size_t n = 0; n < kPassCount; ++n) {
        SCOPED_TRACE(testing::Message() << "pass " << n + 1 << ", " << kPasses[n].name << " at "
                                        << kPasses[n].carrierHeading << " degrees");
        const Outcome& outcome = results[n];
        ASSERT_TRUE(outcome.linedUp) << report.str() << trace;
        EXPECT_EQ(outcome.approach,
            kPasses[n].way == Way::ahead ? Carrier::kApproachFromAhead : Carrier::kApproachFromAstern)
            << report.str();
        EXPECT_TRUE(outcome.hangar) << report.str() << trace;
        EXPECT_TRUE(outcome.backInPlay) << report.str() << trace;
    }
}

} // namespace
