// The demo's carrier never leaves the water. Each demo level is started in the program through the play hooks; its
// own carrier, over the level's own map and field, is then sailed from the level start's start points (one seed a
// run) through half an hour of cruising, the escort to a warp point drawn where it stands and five minutes standing
// over that point (stage 37), as the frames step it. Every run is sailed twice: with the map's water known to the
// carrier, and without (as a map without water plays), which must go aground in some runs for the seeds to mean
// anything. In the running game itself, the escort is begun with the carrier lying off a coast where many warp points
// drawn at random lie on land, and again toward a point just off a shore, and the real frames take it there.
// KESTROVA_CARRIER_SEA_SEEDS=N sails N seeds a level instead of the few below and prints the figures.
#include "PlayProgram.h"
#include "StartedProgram.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "game/LevelStageMachine.h"
#include "game/PlayConnections.h"
#include "game/PlayHooks.h"
#include "map/TypeLayer.h"
#include "player/Carrier.h"
#include "player/CarrierConnections.h"
#include "player/CarrierManager.h"
#include "shell/GameControl.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace flowtest;
using namespace playtest;

constexpr double kPi = 3.141592653589793;
constexpr int kCruiseSteps = 30 * 60 * 100;
constexpr int kEscortSteps = 90 * 100;
// After arriving the carrier waits a second (stage 36), then stands over the warp point in stage 37 until the plane
// lands, creeping on toward the point itself all the while: five minutes of it are sailed.
constexpr int kStandSteps = (1 + 5 * 60) * 100;
constexpr double kPlayTick = 0.09;
// The escorts begun in the running game, each from another heading.
constexpr int kAttempts = 6;
// The ticks the running game is played in stage 37, over the warp point: some three minutes.
constexpr int kStandTicks = 200 * 11;

// A few seeds a level for the suite; the runs the carrier's water-blind steering takes aground are among them.
const std::vector<uint32_t> kSeeds[3] = {
    {1, 2, 3, 4, 5, 6},
    {1, 2, 3, 4, 5, 6},
    {1, 2, 3, 4, 5, 6},
};

// The hull's centre, bow and stern over water cells, at (x, y) and `heading`.
bool FootprintOnWater(const Carrier& ship, double x, double y, double heading)
{
    // The bow and stern as far as the deck or the collision circles reach, whichever is the farther.
    const double ends[2] = {std::max(ship.frontDeckEnd, ship.boundsMaxY), std::min(ship.rearDeckEnd, ship.boundsMinY)};
    if (!typeLayer.IsWaterLocation(x, y))
        return false;
    const double s = std::sin(heading);
    const double c = std::cos(heading);
    for (const double end : ends)
        if (!typeLayer.IsWaterLocation(x + ship.deckX * c + end * s, y - ship.deckX * s + end * c))
            return false;
    return true;
}

bool OnWater(const Carrier& ship) { return FootprintOnWater(ship, ship.x, ship.y, ship.heading); }

// Into play on the demo's level `level` (from 1).
void EnterLevel(int level, const char* seed)
{
    const std::string play = "Kestrova Demo.kstv:" + std::to_string(level);
    setenv("KESTROVA_PLAY", play.c_str(), 1);
    setenv("KESTROVA_SEED", seed, 1);
    std::string error;
    ASSERT_TRUE(HookedRun::Start(&error)) << error;
    ASSERT_TRUE(ApplyPlayHooksAtStart());
    for (int tick = 0; tick < 3000 && (currentMode != kPlayMode || PlayHookStep() < 20); ++tick)
        TickFor(kPlayTick);
    ASSERT_EQ(currentMode, kPlayMode);
    ASSERT_TRUE(carrier.active);
    ASSERT_TRUE(typeLayer.IsInitialized());
}

// The carrier started as the level start starts it, with the seed's draws.
void StartAsTheLevelStarts(uint32_t seed)
{
    RandomNumber::Seed(seed);
    const Collisions& field = *Collisions::collisions;
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(typeLayer.GetRandomAvailableTypeArea(4, &x, &y)) << "the demo maps have a carrier area";
    const Collisions::Boundary& inner = field.innerFlightBoundary;
    const double targetX = RandomNumber::Range(inner.minX, inner.maxX);
    const double targetY = RandomNumber::Range(inner.minY, inner.maxY);
    const CarrierManager& manager = *CarrierManager::carrierManager;
    carrier.active = false;
    carrier.escortActive = false;
    carrier.warping = false;
    carrier.escortSpeed = 0.0f;
    carrier.runState = Carrier::kNoRun;
    ASSERT_TRUE(carrier.StartCarrier(manager.GetRecord(carrierStart.recordIndex),
        manager.GetResolved(carrierStart.recordIndex), x, y, kPi / 2.0 - std::atan2(targetY - y, targetX - x), 1));
}

// One run: true when the hull stayed on water all the way; `where` says where it first did not.
bool Sail(uint32_t seed, bool waterKnown, std::string* where)
{
    StartAsTheLevelStarts(seed);
    const auto water = CarrierConnections::isWater;
    if (!waterKnown)
        CarrierConnections::isWater = nullptr;
    VideoTimer& clock = *VideoTimer::videoTimer;
    bool dry = false;
    auto step = [&](int n, const char* phase) {
        clock.gameTime += VideoTimer::kFixedStep;
        Collisions::collisions->ClearCollisionField();
        carrier.Update();
        if (!dry && !OnWater(carrier)) {
            dry = true;
            std::ostringstream text;
            text << phase << " step " << n << " at (" << carrier.x << ", " << carrier.y << ") heading "
                 << carrier.heading * 180.0 / kPi;
            *where = text.str();
        }
    };
    for (int n = 0; n < kCruiseSteps && !dry; ++n)
        step(n, "cruise");
    if (!dry) {
        // Stage 34's draw and the course it sets.
        const double distance = std::max(640.0, 4.0 * carrier.boundingRadius);
        const double angle = RandomNumber::Angle();
        double x = 0.0, y = 0.0;
        carrier.ChooseWarpPoint(angle, distance, &x, &y);
        carrier.escortActive = true;
        carrier.escortTargetX = x;
        carrier.escortTargetY = y;
        carrier.escortSpeed = carrier.speed;
        const double tolerance = 0.5 * carrier.boundingRadius;
        bool arrived = false;
        for (int n = 0; n < kEscortSteps && !dry && !arrived; ++n) {
            step(n, "escort");
            arrived = std::fabs(carrier.x - x) <= tolerance && std::fabs(carrier.y - y) <= tolerance;
        }
        for (int n = 0; n < kStandSteps && !dry; ++n)
            step(n, "stand over the warp point");
    }
    CarrierConnections::isWater = water;
    return !dry;
}

// The level's runs, with and without the water known; the counts of runs gone aground.
void SailTheLevel(int level)
{
    const HookedRun hookedRun;
    EnterLevel(level, "52");
    if (testing::Test::HasFatalFailure())
        return;
    // Only the carrier moves: no plane to land, no enemies for its turrets.
    const auto plane = CarrierConnections::controlledPlane;
    const auto targets = CarrierConnections::visitTargets;
    const auto enemies = CarrierConnections::anyEnemyActive;
    CarrierConnections::controlledPlane = nullptr;
    CarrierConnections::visitTargets = nullptr;
    CarrierConnections::anyEnemyActive = nullptr;
    VideoTimer& clock = *VideoTimer::videoTimer;
    const VideoTimer::VideoTimerMode mode = clock.mode;
    clock.mode = VideoTimer::VideoTimerMode::FixedStep;

    std::vector<uint32_t> seeds = kSeeds[level - 1];
    if (const char* count = std::getenv("KESTROVA_CARRIER_SEA_SEEDS")) {
        seeds.clear();
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(std::atoi(count)); ++seed)
            seeds.push_back(seed);
    }
    int blindAground = 0, aground = 0;
    std::string report;
    for (const uint32_t seed : seeds) {
        std::string where;
        if (!Sail(seed, false, &where)) {
            ++blindAground;
            report += "seed " + std::to_string(seed) + ", water unknown: aground in the " + where + "\n";
        }
        if (!Sail(seed, true, &where)) {
            ++aground;
            report += "seed " + std::to_string(seed) + ", water known: aground in the " + where + "\n";
        }
    }
    clock.mode = mode;
    CarrierConnections::controlledPlane = plane;
    CarrierConnections::visitTargets = targets;
    CarrierConnections::anyEnemyActive = enemies;
    std::cout << "demo level " << level << ": " << seeds.size()
              << " runs of 30 minutes' cruising, the escort and 5 minutes over the warp point; "
              << "aground with the water unknown " << blindAground << ", with the water known " << aground << "\n"
              << report;
    EXPECT_EQ(aground, 0) << report;
    EXPECT_GT(blindAground, 0) << "the seeds must hold runs that the water-blind steering takes aground";
}

TEST(CarrierSeaLevel1, TheCarrierKeepsToWaterThroughCruisingTheEscortAndTheStandOverTheWarpPoint) { SailTheLevel(1); }
TEST(CarrierSeaLevel2, TheCarrierKeepsToWaterThroughCruisingTheEscortAndTheStandOverTheWarpPoint) { SailTheLevel(2); }
TEST(CarrierSeaLevel3, TheCarrierKeepsToWaterThroughCruisingTheEscortAndTheStandOverTheWarpPoint) { SailTheLevel(3); }

// The warp points drawn around a spot, as many as the scans below look at.
constexpr int kAngles = 32;

// The water cell, inside the inner flight boundary (where the edge's return does not steer) and with the whole
// hull on water at every heading, where `share` (of the warp points drawn around it, 640 units off or more) is
// greatest; that share, or -1 where no cell has one. `share` is negative for a cell it turns down.
double BestSpot(double (*share)(double x, double y, double distance), double* outX, double* outY)
{
    const double distance = std::max(640.0, 4.0 * carrier.boundingRadius);
    const Collisions::Boundary& inner = Collisions::collisions->innerFlightBoundary;
    double bestShare = -1.0;
    for (uint32_t row = 0; row < typeLayer.GetRows(); ++row) {
        for (uint32_t column = 0; column < typeLayer.GetColumns(); ++column) {
            const double x = (column + 0.5) * typeLayer.GetCellWidth();
            const double y = (row + 0.5) * typeLayer.GetCellHeight();
            if (x < inner.minX || x > inner.maxX || y < inner.minY || y > inner.maxY)
                continue;
            bool open = true;
            for (int turn = 0; turn < 8 && open; ++turn)
                open = carrier.HullOnWater(x, y, turn * kPi / 4.0);
            if (!open)
                continue;
            const double spotShare = share(x, y, distance);
            if (spotShare > bestShare) {
                bestShare = spotShare;
                *outX = x;
                *outY = y;
            }
        }
    }
    return bestShare;
}

// The hull on water all along the straight way from (x, y) to (toX, toY), heading there.
bool StraightWayOnWater(double x, double y, double toX, double toY)
{
    const double heading = kPi / 2.0 - std::atan2(toY - y, toX - x);
    for (double along = 0.0; along <= 1.0; along += 1.0 / 64.0)
        if (!carrier.HullOnWater(x + (toX - x) * along, y + (toY - y) * along, heading))
            return false;
    return true;
}

// The hull on water at (x, y) at each of the warp spin's eight headings from `heading`.
bool SpinOnWater(double x, double y, double heading)
{
    for (int spin = 0; spin < 8; ++spin)
        if (!FootprintOnWater(carrier, x, y, heading + spin * kPi / 4.0))
            return false;
    return true;
}

// Off a coast: the share of warp points on land, where a quarter at least lie on water with water all the way.
double CoastalShare(double x, double y, double distance)
{
    int dry = 0, clear = 0;
    for (int angle = 0; angle < kAngles; ++angle) {
        double px = 0.0, py = 0.0;
        Carrier::WarpPointAt(x, y, angle * 2.0 * kPi / kAngles, distance, &px, &py);
        dry += typeLayer.IsWaterLocation(px, py) ? 0 : 1;
        clear += StraightWayOnWater(x, y, px, py) ? 1 : 0;
    }
    return clear >= kAngles / 4 ? static_cast<double>(dry) / kAngles : -1.0;
}

// Where the stage machine draws the warp point, the carrier stands at `approachX/Y` and the drawn angle is turned
// to `trapX/Y`, so that the carrier's own look-ahead weighs that point first.
struct TurnedDraw {
    double approachX = 0.0, approachY = 0.0, trapX = 0.0, trapY = 0.0;
    int draws = 0;
    void (*original)(double, double, double*, double*) = nullptr;
};
TurnedDraw turnedDraw;

void DrawTurnedToTheTrap(double, double distance, double* x, double* y)
{
    ++turnedDraw.draws;
    carrier.x = turnedDraw.approachX;
    carrier.y = turnedDraw.approachY;
    const double angle = std::atan2(turnedDraw.trapY - carrier.y, turnedDraw.trapX - carrier.x);
    turnedDraw.original(angle, distance, x, y);
}

// A start `distance` from the trap point, with the whole hull on water at every heading, from which the straight
// way to a cell short of the point keeps to water, and the arrival and settling there too, while the hull over the
// point itself touches land at the heading it arrives with. Bearings nearest `bearing` (degrees) first.
bool ApproachToTrap(double trapX, double trapY, double bearing, double distance, double* outX, double* outY)
{
    for (int step = 0; step < 360; ++step) {
        const double degrees = bearing + (step % 2 == 0 ? step / 2 : -(step + 1) / 2);
        const double heading = degrees * kPi / 180.0;
        const double x = trapX - distance * std::sin(heading);
        const double y = trapY - distance * std::cos(heading);
        const double shortX = trapX - 64.0 * std::sin(heading);
        const double shortY = trapY - 64.0 * std::cos(heading);
        bool open = true;
        for (int turn = 0; turn < 8 && open; ++turn)
            open = carrier.HullOnWater(x, y, turn * kPi / 4.0);
        if (open && StraightWayOnWater(x, y, shortX, shortY) && SpinOnWater(shortX, shortY, heading)
            && !FootprintOnWater(carrier, trapX, trapY, heading)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

// The escort begun with the carrier at (x, y), heading the attempt's way: the stages draw the warp point and the
// real frames take the carrier there. Whether it arrived (stage 37); `report` gets the first tick aground.
bool EscortFrom(double x, double y, int attempt, int* dryTicks, std::string* report)
{
    carrier.escortActive = false;
    carrier.x = x;
    carrier.y = y;
    carrier.heading = carrier.desiredHeading = attempt * 2.0 * kPi / kAttempts;
    carrier.yawSpeed = 0.0f;
    carrier.returningFromEdge = false;
    levelStageMachine.gameLevelMode = 33;
    for (int tick = 0; tick < 600 && currentMode == kPlayMode; ++tick) {
        TickFor(kPlayTick);
        if (!OnWater(carrier) && (*dryTicks)++ == 0)
            *report += "attempt " + std::to_string(attempt) + ": aground at (" + std::to_string(carrier.x) + ", "
                + std::to_string(carrier.y) + ") on the way to (" + std::to_string(carrier.escortTargetX) + ", "
                + std::to_string(carrier.escortTargetY) + ")\n";
        if (levelStageMachine.gameLevelMode >= 37)
            return true;
    }
    return false;
}

// In the running game: the escort begun again and again with the carrier lying off the coast, the stages drawing the
// warp point and the real frames sailing it there.
TEST(CarrierSeaEscort, TheWarpPointIsDrawnWhereTheEscortKeepsTheCarrierOnWater)
{
    const HookedRun hookedRun;
    EnterLevel(1, "52");
    if (testing::Test::HasFatalFailure())
        return;
    double spotX = 0.0, spotY = 0.0;
    const double share = BestSpot(CoastalShare, &spotX, &spotY);
    ASSERT_GE(share, 0.4) << "a spot where many warp points drawn at random lie on land";
    std::string report;
    int dryTicks = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const bool arrived = EscortFrom(spotX, spotY, attempt, &dryTicks, &report);
        ASSERT_EQ(currentMode, kPlayMode) << report;
        EXPECT_TRUE(arrived) << "attempt " << attempt << ": the carrier reached its warp point";
        EXPECT_TRUE(typeLayer.IsWaterLocation(levelStageMachine.warpPointX, levelStageMachine.warpPointY))
            << "attempt " << attempt << ": the warp point (" << levelStageMachine.warpPointX << ", "
            << levelStageMachine.warpPointY << ") lies on land";
    }
    std::cout << "spot (" << spotX << ", " << spotY << "), " << share * 100.0 << " % of random warp points on land\n";
    EXPECT_EQ(dryTicks, 0) << report;
}

// In the running game: the escort to a warp point just off a shore, where the arrival and ten seconds' settling lie
// on water but the hull over the point itself does not; standing over it in stage 37, the carrier creeps on toward
// the exact point. The point and the carrier's bearing to it are those of a tester's long run of demo level 1.
TEST(CarrierSeaEscort, TheCarrierStandsOverTheWarpPointOnWaterThroughStage37)
{
    const HookedRun hookedRun;
    EnterLevel(1, "52");
    if (testing::Test::HasFatalFailure())
        return;
    turnedDraw = TurnedDraw {};
    turnedDraw.trapX = 3385.0;
    turnedDraw.trapY = 2153.8;
    const double distance = std::max(640.0, 4.0 * carrier.boundingRadius);
    ASSERT_TRUE(ApproachToTrap(turnedDraw.trapX, turnedDraw.trapY, 55.9, distance, &turnedDraw.approachX,
        &turnedDraw.approachY))
        << "the map's shore still lies where the warp point's hull touches it";
    turnedDraw.original = PlayConnections::carrier.chooseWarpPoint;
    PlayConnections::carrier.chooseWarpPoint = DrawTurnedToTheTrap;
    int dryTicks = 0;
    std::string report;
    const bool arrived = EscortFrom(turnedDraw.approachX, turnedDraw.approachY, 0, &dryTicks, &report);
    PlayConnections::carrier.chooseWarpPoint = turnedDraw.original;
    ASSERT_EQ(currentMode, kPlayMode) << report;
    ASSERT_EQ(turnedDraw.draws, 1);
    ASSERT_TRUE(arrived) << "the carrier reached its warp point";
    const double pointX = levelStageMachine.warpPointX;
    const double pointY = levelStageMachine.warpPointY;
    EXPECT_TRUE(SpinOnWater(pointX, pointY, carrier.heading))
        << "the hull over the warp point (" << pointX << ", " << pointY << ") touches land at some spin heading";
    int standTicks = 0;
    for (; standTicks < kStandTicks && levelStageMachine.gameLevelMode == 37; ++standTicks) {
        TickFor(kPlayTick);
        if (!OnWater(carrier) && dryTicks++ == 0)
            report += "aground in stage 37 after " + std::to_string(standTicks * kPlayTick) + " s at ("
                + std::to_string(carrier.x) + ", " + std::to_string(carrier.y) + ") heading "
                + std::to_string(carrier.heading * 180.0 / kPi) + " over the warp point (" + std::to_string(pointX)
                + ", " + std::to_string(pointY) + ")\n";
    }
    std::cout << "from (" << turnedDraw.approachX << ", " << turnedDraw.approachY << ") to (" << pointX << ", "
              << pointY << "), " << standTicks * kPlayTick << " s in stage 37\n";
    EXPECT_GT(standTicks * kPlayTick, 120.0) << "the stand lasted long enough to tell";
    EXPECT_EQ(dryTicks, 0) << report;
}

} // namespace
