// The demo's carrier never leaves the water. Each demo level is started in the program through the play hooks; its
// own carrier, over the level's own map and field, is then sailed from the level start's start points (one seed a
// run) through half an hour of cruising and the escort to a warp point drawn where it stands, as the frames step
// it. Every run is sailed twice: with the map's water known to the carrier, and without (as a map without water
// plays), which must go aground in some runs for the seeds to mean anything. In the running game itself, the
// escort is begun with the carrier lying off a coast where many warp points drawn at random lie on land, and the
// real frames take it to the point.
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
constexpr double kPlayTick = 0.09;
// The escorts begun in the running game, each from another heading.
constexpr int kAttempts = 6;

// A few seeds a level for the suite; the runs the carrier's water-blind steering takes aground are among them.
const std::vector<uint32_t> kSeeds[3] = {
    {1, 2, 3, 4, 5, 6},
    {1, 2, 3, 4, 5, 6},
    {1, 2, 3, 4, 5, 6},
};

// The hull's centre and both ends of its deck over water cells.
bool OnWater(const Carrier& ship)
{
    const double ends[2] = {ship.frontDeckEnd, ship.rearDeckEnd};
    if (!typeLayer.IsWaterLocation(ship.x, ship.y))
        return false;
    for (const double end : ends) {
        const double s = std::sin(ship.heading);
        const double c = std::cos(ship.heading);
        if (!typeLayer.IsWaterLocation(ship.x + ship.deckX * c + end * s, ship.y - ship.deckX * s + end * c))
            return false;
    }
    return true;
}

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
        for (int n = 0; n < kEscortSteps && !dry; ++n)
            step(n, "escort");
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
    std::cout << "demo level " << level << ": " << seeds.size() << " runs of 30 minutes' cruising and the escort; "
              << "aground with the water unknown " << blindAground << ", with the water known " << aground << "\n"
              << report;
    EXPECT_EQ(aground, 0) << report;
    EXPECT_GT(blindAground, 0) << "the seeds must hold runs that the water-blind steering takes aground";
}

TEST(CarrierSeaLevel1, TheCarrierKeepsToWaterThroughHalfAnHourOfCruisingAndTheEscort) { SailTheLevel(1); }
TEST(CarrierSeaLevel2, TheCarrierKeepsToWaterThroughHalfAnHourOfCruisingAndTheEscort) { SailTheLevel(2); }
TEST(CarrierSeaLevel3, TheCarrierKeepsToWaterThroughHalfAnHourOfCruisingAndTheEscort) { SailTheLevel(3); }

// Off a coast: a water cell where the whole hull lies on water at every heading, and where as many as possible of
// the warp points drawn around it (640 units off) lie on land. Its share of points on land comes back too.
double CoastalSpot(double* outX, double* outY)
{
    const double distance = std::max(640.0, 4.0 * carrier.boundingRadius);
    double bestShare = -1.0;
    for (uint32_t row = 0; row < typeLayer.GetRows(); ++row) {
        for (uint32_t column = 0; column < typeLayer.GetColumns(); ++column) {
            const double x = (column + 0.5) * typeLayer.GetCellWidth();
            const double y = (row + 0.5) * typeLayer.GetCellHeight();
            // Inside the inner flight boundary, where the edge's return does not steer, and with straight ways
            // out over water: a quarter of the warp points at least lie on water with water all the way.
            const Collisions::Boundary& inner = Collisions::collisions->innerFlightBoundary;
            if (x < inner.minX || x > inner.maxX || y < inner.minY || y > inner.maxY)
                continue;
            bool open = true;
            for (int turn = 0; turn < 8 && open; ++turn)
                open = carrier.HullOnWater(x, y, turn * kPi / 4.0);
            if (!open)
                continue;
            int dry = 0, clear = 0;
            constexpr int kAngles = 32;
            for (int angle = 0; angle < kAngles; ++angle) {
                double px = 0.0, py = 0.0;
                Carrier::WarpPointAt(x, y, angle * 2.0 * kPi / kAngles, distance, &px, &py);
                bool wet = true;
                for (double along = 0.0; along <= 1.0 && wet; along += 1.0 / 64.0)
                    wet = carrier.HullOnWater(x + (px - x) * along, y + (py - y) * along, kPi / 2.0 - std::atan2(py - y, px - x));
                dry += typeLayer.IsWaterLocation(px, py) ? 0 : 1;
                clear += wet ? 1 : 0;
            }
            const double share = static_cast<double>(dry) / kAngles;
            if (share > bestShare && clear >= kAngles / 4) {
                bestShare = share;
                *outX = x;
                *outY = y;
            }
        }
    }
    return bestShare;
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
    const double share = CoastalSpot(&spotX, &spotY);
    ASSERT_GE(share, 0.4) << "a spot where many warp points drawn at random lie on land";
    std::string report;
    int dryTicks = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        carrier.escortActive = false;
        carrier.x = spotX;
        carrier.y = spotY;
        carrier.heading = carrier.desiredHeading = attempt * 2.0 * kPi / kAttempts;
        carrier.yawSpeed = 0.0f;
        carrier.returningFromEdge = false;
        levelStageMachine.gameLevelMode = 33;
        bool arrived = false;
        for (int tick = 0; tick < 600 && currentMode == kPlayMode && !arrived; ++tick) {
            TickFor(kPlayTick);
            if (!OnWater(carrier) && dryTicks++ == 0)
                report += "attempt " + std::to_string(attempt) + ": aground at (" + std::to_string(carrier.x) + ", "
                    + std::to_string(carrier.y) + ") on the way to (" + std::to_string(carrier.escortTargetX) + ", "
                    + std::to_string(carrier.escortTargetY) + ")\n";
            arrived = levelStageMachine.gameLevelMode >= 36;
        }
        ASSERT_EQ(currentMode, kPlayMode) << report;
        EXPECT_TRUE(arrived) << "attempt " << attempt << ": the carrier reached its warp point";
        EXPECT_TRUE(typeLayer.IsWaterLocation(levelStageMachine.warpPointX, levelStageMachine.warpPointY))
            << "attempt " << attempt << ": the warp point (" << levelStageMachine.warpPointX << ", "
            << levelStageMachine.warpPointY << ") lies on land";
    }
    std::cout << "spot (" << spotX << ", " << spotY << "), " << share * 100.0 << " % of random warp points on land\n";
    EXPECT_EQ(dryTicks, 0) << report;
}

} // namespace
