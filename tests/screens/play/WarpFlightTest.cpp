// The demo's first level flown from its take-off to its warp in the started program, run as a headless run is run
// (the play hooks: straight into play, a seed, the state log), with the autopilot in the input script's place:
// the stages run through the fight, the components and the rogue to the escort, the plane lands on the carrier,
// the carrier warps out, and the second level begins through its briefing and the hangar without anybody at the
// controls. Play draws one frame per nine steps; the program's clock starts at the same moment in every run, so the
// flight repeats step for step. Under an X server with KESTROVA_CAPTURE_FOLDER set, the landings and the warp are
// photographed on the way.
#include "Autopilot.h"
#include "PlayProgram.h"
#include "StartedProgram.h"

#include "foundation/VideoTimer.h"
#include "game/DamageRules.h"
#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/LevelStageMachine.h"
#include "game/LevelStart.h"
#include "game/PlayConnections.h"
#include "game/PlayHooks.h"
#include "game/PlayScreen.h"
#include "map/TypeLayer.h"
#include "player/Carrier.h"
#include "player/Goody.h"
#include "player/GoodyList.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace flowtest;
using namespace playtest;

// Nine steps a frame: fifteen minutes of play at most; the level takes a few.
constexpr double kPlayTick = 0.09;
constexpr int kMostTicks = 10000;
// Steps of the second level flown before the run stops.
constexpr uint64_t kSecondLevelSteps = 300;
constexpr uint32_t kLandingCall = Autopilot::kLandingCall;
constexpr uint32_t kWarpStart = Autopilot::kWarpStart;
constexpr uint32_t kWarpRunning = 40;
constexpr uint32_t kLevelEnd = 41;
constexpr const char* kSeed = "2026";

Autopilot* pilot = nullptr;
// The stages of the first level as each step found them (several can pass between two frames).
std::set<uint32_t>* stagesSeen = nullptr;

// The autopilot in the input script's place, as a headless run takes its commands.
void PilotCommands(InputCommands* keyboard, InputCommands* device)
{
    *device = InputCommands {};
    *keyboard = pilot->Steer();
    if (GameControl::gameControl->currentLevel == 0)
        stagesSeen->insert(levelStageMachine.gameLevelMode);
}

// The components on the field, and where: "x y" each.
std::string LooseComponents()
{
    std::ostringstream text;
    const GoodyList& goodies = *GoodyList::goodyList;
    for (uint16_t slot = 0; slot < goodies.Allocated(); ++slot) {
        const Goody* goody = goodies.GetObject(slot);
        if (goody != nullptr && goody->active && goody->properties.timeMachineComponent == 1)
            text << (text.tellp() > 0 ? ", " : "") << static_cast<int>(goody->x) << ' ' << static_cast<int>(goody->y)
                 << (goody->state == Goody::kActive ? "" : " fading");
    }
    return text.str();
}

// A photograph of the X screen now, when the capture folder is set.
void Capture(const char* name)
{
    const char* folder = std::getenv("KESTROVA_CAPTURE_FOLDER");
    if (folder != nullptr && folder[0] != 0)
        EXPECT_TRUE(CapturePicture(folder, name, 0.0)) << name;
}

// The process's resident and peak resident memory, for the report (the test's own share included).
std::string ResidentMemory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string text;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0)
            text += (text.empty() ? "" : ", ") + line.substr(0, 6) + " "
                + std::to_string(std::atol(line.c_str() + 6) / 1024) + " MB";
    }
    return text;
}

std::vector<std::string> Lines(const fs::path& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

// The number after ` key=` in a state-log line; -1 when the key is missing.
double Value(const std::string& line, const std::string& key)
{
    const size_t at = (" " + line).find(" " + key + "=");
    return at == std::string::npos ? -1.0 : std::strtod(line.c_str() + at + key.size() + 1, nullptr);
}

TEST(WarpFlight, TheAutopilotFliesTheDemosFirstLevelToTheWarpAndTheSecondLevelBeginsHeadless)
{
    testsupport::TempFolder work;
    const HookedRun hookedRun;
    const fs::path stateLog = work.Path() / "state.log";
    setenv("KESTROVA_PLAY", "Kestrova Demo.kstv:1", 1);
    setenv("KESTROVA_SEED", kSeed, 1);
    setenv("KESTROVA_STATE_LOG", stateLog.c_str(), 1);
    std::string error;
    ASSERT_TRUE(HookedRun::Start(&error)) << error;
    std::set<uint32_t> stages;
    stagesSeen = &stages;
    Autopilot autopilot;
    pilot = &autopilot;
    commandSource = PilotCommands;
    ASSERT_TRUE(ApplyPlayHooksAtStart());

    GameControl& game = *GameControl::gameControl;
    std::string trace;
    uint32_t lastStage = 99;
    int refuelLandings = 0;
    bool landedBeforeHangar = false;
    float fuelAtTouchdown = -1.0F;
    bool refuelled = true;
    bool refuelShot = false, landingShot = false, warpShot = false;
    uint32_t scoreAtTheWarp = 0;
    double warpStart = -1.0;
    int tick = 0;
    bool inSecondLevel = false;
    int carrierAground = 0;
    // The carrier: its escort speed when the escort began, the warp's spin and a hit taken during the warp, and the
    // second level's carrier on its own course.
    float escortSpeedAtStart = -1.0F, cruisingSpeed = 0.0F, escortAcceleration = 0.0F;
    bool warpSeen = false, warpingThroughout = true;
    double headingAtWarp = 0.0, headingTurned = 0.0;
    float shieldBeforeHit = 0.0F, shieldAfterHit = 0.0F;
    bool secondCarrierSeen = false, secondCarrierEscorted = false, secondCarrierWarping = false;
    double secondCarrierHeadingError = -1.0;
    for (; tick < kMostTicks && currentMode != kQuitMode; ++tick) {
        const GameMode before = currentMode;
        if (currentMode == kPlayMode)
            TickFor(kPlayTick);
        else
            Tick();
        if (currentMode != before)
            trace += "tick " + std::to_string(tick) + ": mode " + std::to_string(before) + " to "
                + std::to_string(currentMode) + "\n";
        if (game.currentLevel == 1 && currentMode == kPlayMode) {
            if (!inSecondLevel)
                trace += "tick " + std::to_string(tick) + ": the second level plays\n";
            inSecondLevel = true;
            const Carrier& carrier = *Carrier::carrier;
            if (carrier.active) {
                if (!secondCarrierSeen)
                    secondCarrierHeadingError = std::fabs(std::remainder(carrier.heading - carrierStart.heading, 2.0 * M_PI));
                secondCarrierSeen = true;
                secondCarrierEscorted = secondCarrierEscorted || carrier.escortActive;
                secondCarrierWarping = secondCarrierWarping || carrier.warping;
            }
            if (PlayHookStep() >= kSecondLevelSteps)
                break;
            continue;
        }
        if (game.currentLevel != 0 || currentMode != kPlayMode)
            continue;
        const uint32_t stage = levelStageMachine.gameLevelMode;
        const PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
        // Each stage change, and every minute of play, for the report of a flight that does not get through.
        if (stage != lastStage || tick % 660 == 0) {
            std::ostringstream line;
            line << "tick " << tick << ", step " << PlayHookStep() << ": stage " << stage << ", components "
                 << game.componentsCollected << " (" << LooseComponents() << " loose), score " << game.score
                 << ", at " << (plane != nullptr ? plane->x : 0.0) << ' ' << (plane != nullptr ? plane->y : 0.0)
                 << ", carrier at " << Carrier::carrier->x << ' ' << Carrier::carrier->y << ", fuel "
                 << (plane != nullptr ? plane->fuel : -1.0F) << ", aims";
            for (uint64_t steps : autopilot.stepsAiming)
                line << ' ' << steps;
            trace += line.str() + "\n";
            lastStage = stage;
        }
        // Back from the hangar after a landing before the escort: more fuel than it touched down with, or a full
        // tank (the deck fills it while the plane stands there, and a headless run launches at once). A plane lost
        // goes there too.
        if (before == kShipSelectMode) {
            if (landedBeforeHangar) {
                ++refuelLandings;
                const bool more = plane != nullptr
                    && (plane->fuel > fuelAtTouchdown || plane->fuel >= plane->maximumFuel);
                refuelled = refuelled && more;
            }
            trace += "tick " + std::to_string(tick) + ": back from the hangar"
                + (landedBeforeHangar ? " after a landing, fuel " + std::to_string(fuelAtTouchdown) + " at touchdown, "
                          + std::to_string(plane != nullptr ? plane->fuel : -1.0F) + " now\n"
                                      : "\n");
            fuelAtTouchdown = -1.0F;
        }
        landedBeforeHangar = Carrier::carrier->runState == Carrier::kSortieOver;
        const Carrier& carrier = *Carrier::carrier;
        // The carrier sails on water all the way, through its wandering, the escort and the warp.
        if (carrier.active && !typeLayer.IsWaterLocation(carrier.x, carrier.y)) {
            if (carrierAground == 0)
                trace += "tick " + std::to_string(tick) + ": the carrier is off the water at "
                    + std::to_string(carrier.x) + " " + std::to_string(carrier.y) + "\n";
            ++carrierAground;
        }
        const bool braking
            = carrier.runState == Carrier::kBrakingFromAstern || carrier.runState == Carrier::kBrakingFromAhead;
        if (braking && fuelAtTouchdown < 0.0F && plane != nullptr)
            fuelAtTouchdown = plane->fuel;
        if (braking && !refuelShot && stage < kLandingCall) {
            Capture("warp-refuel-landing");
            refuelShot = true;
        }
        if (braking && !landingShot && stage >= kLandingCall) {
            Capture("warp-landing");
            landingShot = true;
        }
        if (stage <= kWarpStart)
            scoreAtTheWarp = game.score;
        if (carrier.escortActive && escortSpeedAtStart < 0.0F) {
            escortSpeedAtStart = carrier.escortSpeed;
            cruisingSpeed = carrier.speed;
            escortAcceleration = carrier.properties.escortAcceleration;
        }
        if (stage == kWarpRunning) {
            Carrier& warping = *Carrier::carrier;
            warpingThroughout = warpingThroughout && warping.warping;
            if (!warpSeen) {
                warpSeen = true;
                headingAtWarp = warping.heading;
                // A bomb bursting on the deck while the warp opens. The plane parked on deck already keeps hits off
                // (no damage during a deck run), so the hit comes with the run set aside for it: only the warp
                // keeps the carrier unharmed.
                shieldBeforeHit = warping.shield;
                const uint32_t runState = warping.runState;
                warping.runState = Carrier::kNoRun;
                DamageCarrier(0.25 * warping.maximumShield, warping.x, warping.y);
                warping.runState = runState;
                shieldAfterHit = warping.shield;
            } else {
                headingTurned
                    = std::max(headingTurned, std::fabs(std::remainder(warping.heading - headingAtWarp, 2.0 * M_PI)));
            }
        }
        if (stage == kWarpRunning && warpStart < 0.0)
            warpStart = VideoTimer::videoTimer->gameTime;
        if (!warpShot && stage == kWarpRunning && VideoTimer::videoTimer->gameTime > warpStart + 3.0) {
            Capture("warp-activation");
            warpShot = true;
        }
    }
    commandSource = nullptr;
    pilot = nullptr;
    stagesSeen = nullptr;
    trace += std::to_string(refuelLandings) + " landings for fuel; ticks " + std::to_string(tick) + ", autopilot steps "
        + std::to_string(autopilot.steps) + "; " + ResidentMemory() + "\n";
    std::cout << trace;

    for (uint32_t stage : {3u, 12u, 30u, 34u, 35u, kLandingCall, 37u, 38u, kWarpStart, kWarpRunning, kLevelEnd})
        EXPECT_EQ(stages.count(stage), 1u) << "stage " << stage << " never ran:\n" << trace;
    EXPECT_TRUE(refuelled) << trace;
    EXPECT_EQ(carrierAground, 0) << trace;
    // The escort begins at the cruising speed (within the one frame's change), the landed carrier spins out with the
    // plane on its deck, and no hit reaches it while the warp opens.
    EXPECT_NEAR(escortSpeedAtStart, cruisingSpeed, kPlayTick * escortAcceleration + 1e-3);
    EXPECT_TRUE(warpSeen);
    EXPECT_TRUE(warpingThroughout);
    EXPECT_GT(headingTurned, 0.1);
    EXPECT_FLOAT_EQ(shieldAfterHit, shieldBeforeHit);
    std::cout << "carrier: escort speed " << escortSpeedAtStart << " at the escort's start (cruising " << cruisingSpeed
              << "), turned " << headingTurned << " rad in the warp, shield " << shieldBeforeHit << " before a hit and "
              << shieldAfterHit << " after; the second level's carrier "
              << (secondCarrierEscorted ? "escorted" : "cruising") << ", heading off its start by "
              << secondCarrierHeadingError << "\n";
    ASSERT_TRUE(inSecondLevel) << "mode " << currentMode << ", level " << game.currentLevel << "\n" << trace;
    EXPECT_TRUE(game.inGame);
    EXPECT_GT(scoreAtTheWarp, 0u) << "the level's kills score";
    // The second level's carrier cruises on the course its own level start gave it, not the last level's escort.
    EXPECT_TRUE(secondCarrierSeen);
    EXPECT_FALSE(secondCarrierEscorted);
    EXPECT_FALSE(secondCarrierWarping);
    EXPECT_LT(secondCarrierHeadingError, 0.2);

    // The state log: the first level from its start, then the second from its own.
    const std::vector<std::string> lines = Lines(stateLog);
    ASSERT_FALSE(lines.empty());
    // Each level's first line is written as its play starts, from the loading screen or the hangar.
    EXPECT_EQ(lines.front().rfind("step=0 ", 0), 0u) << lines.front();
    EXPECT_NE(lines.front().find(" stage=0 level=1 "), std::string::npos) << lines.front();
    size_t secondStart = 0;
    for (size_t n = 1; n < lines.size() && secondStart == 0; ++n) {
        if (Value(lines[n], "level") == 2.0)
            secondStart = n;
    }
    ASSERT_NE(secondStart, 0u) << "no line of the second level";
    EXPECT_EQ(lines[secondStart].rfind("step=0 ", 0), 0u) << lines[secondStart];
    EXPECT_NE(lines[secondStart].find(" stage=0 level=2 "), std::string::npos) << lines[secondStart];
    for (size_t n = secondStart; n < lines.size(); ++n) {
        SCOPED_TRACE(lines[n]);
        EXPECT_EQ(Value(lines[n], "level"), 2.0);
        EXPECT_GE(Value(lines[n], "score"), scoreAtTheWarp);
        EXPECT_GT(Value(lines[n], "planes"), 0.0);
        EXPECT_GT(Value(lines[n], "fuel"), 0.0);
        EXPECT_GT(Value(lines[n], "health"), 0.0);
    }
    for (size_t n = 1; n < secondStart; ++n)
        EXPECT_GE(Value(lines[n], "score"), Value(lines[n - 1], "score")) << lines[n];
}

} // namespace
