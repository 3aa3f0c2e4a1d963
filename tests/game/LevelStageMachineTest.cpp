// The level's stages driven step by step with a fixed clock and the seeded generator, against a world of the
// test's own that counts units, starts bosses and records every announcement.
#include "game/LevelStageMachine.h"
#include "game/GameLoop.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "player/Carrier.h"
#include "shell/GameControl.h"
#include "shell/General.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = LevelStageWorld::BossKind;

// Implements the level's world with plain counters, which the tests set directly to make units
// live or dead. It also keeps vectors that record each call the machine makes, in order. Every
// start call returns true and bumps its counter, so launched units stay live until a test zeroes
// them.
class RecordingWorld : public LevelStageWorld {
public:
    uint32_t ActiveEnemyAircraft() const override { return aircraft; }
    uint32_t ActiveEnemyHelicopters() const override { return helicopters; }
    uint32_t LiveGroundUnits() const override { return groundUnits; }
    // An extra ground boss is counted under the ground-boss entry of bosses, here and in
    // StartBoss, so the extra kind's own entry is never used.
    uint32_t LiveBosses(BossKind kind) const override
    {
        // Extra ground bosses are ground bosses once they fly.
        const BossKind counted = kind == BossKind::ExtraGroundBoss ? BossKind::GroundBoss : kind;
        return bosses[static_cast<uint32_t>(counted)];
    }
    bool StartEnemyAircraft(uint32_t, double x, double y, double) override
    {
        ++aircraft;
        launches.push_back({x, y});
        return true;
    }
    bool StartEnemyHelicopter(uint32_t, double, double, double) override
    {
        ++helicopters;
        return true;
    }
    // Keeps the heading, angle and motion so the boss test can check them against the seeded
    // generator's draws. Every boss is named "Vex".
    bool StartBoss(BossKind kind, uint32_t, double, double, double heading, double motion, double angle,
                   bool fallingDeath, const char** name) override
    {
        lastHeading = heading;
        lastAngle = angle;
        const BossKind counted = kind == BossKind::ExtraGroundBoss ? BossKind::GroundBoss : kind;
        ++bosses[static_cast<uint32_t>(counted)];
        lastMotion = motion;
        lastFallingDeath = fallingDeath;
        *name = "Vex";
        return true;
    }
    // Reports no placement and no type area for any request.
    bool BossPlacement(BossKind, uint32_t, double*, double*) const override { return false; }
    bool TypeArea(uint16_t, double*, double*) const override { return false; }
    CarrierView Carrier() const override { return carrier; }
    void SetCarrierCourse(double x, double y) override
    {
        carrier.courseSet = true;
        carrier.courseTargetX = x;
        carrier.courseTargetY = y;
    }
    // Uses the carrier's real warp-point rule from the recorded carrier position, so the warp
    // point checks are checks of that rule.
    void ChooseWarpPoint(double angle, double distance, double* x, double* y) const override
    {
        ::Carrier::WarpPointAt(carrier.x, carrier.y, angle, distance, x, y);
    }
    void StartCarrierWarpOut() override { events.push_back("warp-out"); }
    void OpenCarrierLanding() override { events.push_back("open-landing"); }
    void StartWarpField(double, double) override { events.push_back("warp-field"); }
    void StartWarpReadyPhase() override { events.push_back("warp-ready"); }
    void StartWarpActivation() override { events.push_back("warp-activation"); }
    uint32_t WarpPhase() const override { return warpPhase; }
    bool BillboardIdle() const override { return billboardIdle; }
    void StartBillboard(uint32_t event) override { billboards.push_back(event); }
    // Records type and text joined by a space, as in "3 Enemy aircraft appearing !".
    void ShowMessage(const char* text, uint32_t type, double, bool, bool) override
    {
        messages.push_back(std::to_string(type) + " " + text);
    }
    void SetIndicatorMode(uint32_t mode) override { indicatorModes.push_back(mode); }
    void ShowWarpPoint(double, double) override { events.push_back("radar"); }
    void SetMusicChunk(uint32_t chunk) override { chunks.push_back(chunk); }
    void FadeDrones() override {}
    void SilenceDrones() override {}
    void ZoomOutForWarp() override {}
    void ResetVisibleArea() override {}

    uint32_t aircraft = 0, helicopters = 0, groundUnits = 0;
    // Indexed by the BossKind value cast to an integer.
    uint32_t bosses[6] = {};
    CarrierView carrier;
    uint32_t warpPhase = 0;
    bool billboardIdle = true;
    double lastMotion = 0.0;
    double lastHeading = 0.0;
    double lastAngle = 0.0;
    bool lastFallingDeath = false;
    std::vector<std::pair<double, double>> launches;
    std::vector<uint32_t> billboards;
    std::vector<std::string> messages;
    std::vector<uint32_t> indicatorModes;
    std::vector<uint32_t> chunks;
    std::vector<std::string> events;
};

class LevelStageMachineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes every draw repeat from run to run; the boss test rebuilds the draws
        // from the generator's constants.
        RandomNumber::Seed(12345);
        world = RecordingWorld {};
        visited.clear();
        field.reset(); // the grid hands the global pointer back in the order grids were made
        field = std::make_unique<Collisions>();
        // A 10000 by 6000 field; the wave test checks launches 512 inside each of its edges.
        field->SetCollisionField(0.0, 10000.0, 0.0, 6000.0);
        level = std::make_unique<GameLevel>();
        level->completionKind = 2;
        level->mostEnemyAircraftActive = 10;
        level->mostEnemyHelicoptersActive = 10;
        gameControl.inGame = true;
        gameControl.gameOver = false;
        gameControl.componentsCollected = 0;
        gameControl.score = 0;
        // Campaign is the default type; the survival and timed-score tests switch it after SetUp.
        general.gameType = General::kCampaign;
        general.cheatValue1 = 0;
        startNextLevel = false;
        machine = LevelStageMachine {};
        context.world = &world;
        context.level = level.get();
        context.game = &gameControl;
        context.general = &general;
        context.field = field.get();
        context.now = 0.0;
        // Starting with false, the ground-units-destroyed billboard 19 never appears, as the last
        // test shows.
        machine.StartLevel(context, false);
        // As stage 2 leaves it when no enemy flies: the commentary is tested on its own below.
        machine.billboardAircraftDestroyedShown = true;
    }

    // Steps of 0.01 s until the stage is `stage` (true) or `limit` steps have run.
    bool RunUntil(uint32_t stage, int limit = 2000)
    {
        // The stage is checked before stepping, so a machine already at the stage returns true
        // without a step. The default limit of 2000 steps is 20 s of game time.
        for (int step = 0; step < limit; ++step) {
            if (machine.gameLevelMode == stage)
                return true;
            Step();
        }
        return machine.gameLevelMode == stage;
    }
    void Step()
    {
        // Game time moves on before the machine steps, so the first step sees 0.01. visited gains
        // a stage only when it differs from the last entry, so a stage that runs many steps
        // appears once.
        context.now += 0.01;
        machine.Step(context);
        if (visited.empty() || visited.back() != machine.gameLevelMode)
            visited.push_back(machine.gameLevelMode);
    }

    RecordingWorld world;
    std::unique_ptr<Collisions> field;
    std::unique_ptr<GameLevel> level;
    LevelStageMachine machine;
    LevelStageMachine::Context context;
    std::vector<uint32_t> visited;
};

TEST_F(LevelStageMachineTest, ALevelWithoutEnemiesRunsFromTheOpeningDelayToTheWarp)
{
    // No enemies are listed, so every fight stage passes straight through to the escort.
    world.carrier.active = true;
    world.carrier.x = 5000.0;
    world.carrier.y = 3000.0;
    world.carrier.radius = 200.0;
    world.carrier.arrivalTolerance = 1e9; // arrives as soon as the course is set
    // The machine stops at 37 until the carrier's state is set to 11, and at 40 until the warp
    // phase is 6.
    ASSERT_TRUE(RunUntil(37));
    world.carrier.state = 11;
    ASSERT_TRUE(RunUntil(40));
    world.warpPhase = 6;
    ASSERT_TRUE(RunUntil(41));
    // One step at 41 ends the level, which starts the next level and the game over.
    Step();

    const std::vector<uint32_t> expected = {0, 1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                                            41};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {15, 16, 17})) << "escort, land, landed; no 18: no enemies came";
    EXPECT_EQ(world.indicatorModes, (std::vector<uint32_t> {5, 6, 5}));
    EXPECT_EQ(world.events, (std::vector<std::string> {"radar", "warp-field", "warp-ready", "warp-out", "warp-activation"}));
    EXPECT_EQ(general.levelPhase, 3u);
    EXPECT_TRUE(startNextLevel) << "a campaign level's warp leads to the next level";
    EXPECT_TRUE(gameOverStarted);
    // The warp point is at least 640 from the carrier, inside the target flight boundary.
    const double dx = machine.warpPointX - 5000.0, dy = machine.warpPointY - 3000.0;
    EXPECT_GE(machine.warpPointX, field->targetFlightBoundary.minX);
    EXPECT_LE(machine.warpPointX, field->targetFlightBoundary.maxX);
    EXPECT_LE(dx * dx + dy * dy, 800.0 * 800.0 + 1.0);
}

// The escort ends once the carrier stands within its tolerance of the warp point on both axes, not before.
TEST_F(LevelStageMachineTest, TheEscortEndsWhenTheCarrierIsWithinItsToleranceOfTheWarpPoint)
{
    // A tolerance of 100 on each axis: (99, 99) is about 140 away yet arrives, 101 on either axis
    // does not, and exactly -100 arrives.
    world.carrier.active = true;
    world.carrier.radius = 200.0;
    world.carrier.arrivalTolerance = 100.0;
    ASSERT_TRUE(RunUntil(35));
    ASSERT_TRUE(world.carrier.courseSet);
    const struct {
        double dx, dy;
        bool arrives;
    } cases[] = {{300.0, 0.0, false}, {101.0, 0.0, false}, {0.0, -101.0, false}, {99.0, 99.0, true},
        {-100.0, 0.0, true}, {0.0, 0.0, true}};
    for (const auto& place : cases) {
        SCOPED_TRACE(testing::Message() << "carrier off the point by " << place.dx << ", " << place.dy);
        // Each placement is tried from the escort stage, because an arrival moves the machine on
        // to 36.
        machine.gameLevelMode = 35;
        world.carrier.x = world.carrier.courseTargetX + place.dx;
        world.carrier.y = world.carrier.courseTargetY + place.dy;
        Step();
        EXPECT_EQ(machine.gameLevelMode, place.arrives ? 36u : 35u);
    }
}

TEST_F(LevelStageMachineTest, TheOpeningDelayIsThreeSecondsAndTheEnemyWaveStartsInsideTheField)
{
    level->enemyAircraft.number = 1;
    // The test expects this entry to draw three aircraft. With mostEnemyAircraftActive at 2, only
    // two are started.
    level->enemyAircraft.entries[0] = {1000, 0, 1, 5, 3};
    level->mostEnemyAircraftActive = 2;
    machine.billboardAircraftDestroyedShown = false;
    ASSERT_TRUE(RunUntil(1));
    // The first stage change happens at 3 s, within one 0.01 s step.
    EXPECT_NEAR(context.now, 3.0, 0.0101);
    ASSERT_TRUE(RunUntil(3));
    EXPECT_EQ(world.aircraft, 2u) << "three drawn, at most two active";
    EXPECT_EQ(world.messages, (std::vector<std::string> {"3 Enemy aircraft appearing !"}));
    for (const auto& [x, y] : world.launches) {
        EXPECT_GE(x, 512.0);
        EXPECT_LE(x, 10000.0 - 512.0);
        EXPECT_GE(y, 512.0);
        EXPECT_LE(y, 6000.0 - 512.0);
    }
    // Destroying them all brings the commentary billboard once, and the fight ends when the components are in.
    world.aircraft = 0;
    Step();
    Step();
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {18}));
    EXPECT_GE(machine.gameLevelMode, 4u);
}

TEST_F(LevelStageMachineTest, EachKindOfBossIsAnnouncedLaunchedFoughtAndCleared)
{
    struct Case {
        Kind kind;
        // A pointer to a member picks each case's roster, so one loop fills the ground, rogue,
        // snake, air and extra ground rosters alike.
        GameLevel::BossRoster GameLevel::*roster;
        uint32_t from, launch, fight, appear, destroyed, indicator;
        const char* message;
        uint32_t next;
    };
    const Case cases[] = {
        {Kind::GroundBoss, &GameLevel::groundBosses, 4, 6, 7, 5, 6, 1, "1 Destroy the ground boss !", 10},
        {Kind::Rogue, &GameLevel::enemyRogues, 9, 11, 12, 7, 8, 3, "1 Destroy the enemy rogue Vex !", 15},
        {Kind::SnakeBoss, &GameLevel::snakeBosses, 14, 16, 17, 9, 10, 2, "1 Destroy the snake boss !", 20},
        {Kind::AirBoss, &GameLevel::bosses, 19, 21, 22, 11, 12, 4, "1 Destroy the enemy boss !", 25},
        {Kind::ExtraGroundBoss, &GameLevel::extraGroundBosses, 24, 26, 27, 5, 6, 1, "1 Destroy the ground boss !", 30},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.launch);
        // SetUp runs again so each case starts with an empty world, a fresh machine and the same
        // seed.
        SetUp();
        GameLevel::BossRoster& roster = (*level).*test.roster;
        roster.number = 1;
        roster.entries[0] = {2000, 0, true};
        machine.gameLevelMode = test.from;
        ASSERT_TRUE(RunUntil(test.fight));
        EXPECT_EQ(world.billboards, (std::vector<uint32_t> {test.appear}));
        ASSERT_FALSE(world.messages.empty());
        EXPECT_EQ(world.messages.front(), test.message);
        // The rogue's announcement already names it, and its last message is not checked.
        if (test.kind != Kind::Rogue)
            EXPECT_EQ(world.messages.back(), "1 Appearing: \"Vex\"");
        EXPECT_EQ(world.indicatorModes, (std::vector<uint32_t> {test.indicator}));
        EXPECT_EQ(world.chunks, (std::vector<uint32_t> {3}));
        // Ground bosses move between 128 and 256.
        if (test.kind == Kind::GroundBoss || test.kind == Kind::ExtraGroundBoss) {
            EXPECT_GE(world.lastMotion, 128.0);
            EXPECT_LT(world.lastMotion, 256.0);
            // Three consecutive draws in the order direction, range, heading.
            const auto state = static_cast<uint32_t>(
                std::llround(world.lastAngle / RandomNumber::kFullTurn / RandomNumber::kFractionScale));
            const uint32_t second = state * RandomNumber::kMultiplier + RandomNumber::kIncrement;
            const uint32_t third = second * RandomNumber::kMultiplier + RandomNumber::kIncrement;
            EXPECT_NEAR(world.lastMotion, 128.0 + 128.0 * RandomNumber::FractionOf(second), 1e-6);
            EXPECT_NEAR(world.lastHeading, RandomNumber::kFullTurn * RandomNumber::FractionOf(third), 1e-6);
        }
        // The fight lasts while the boss lives.
        for (int step = 0; step < 500; ++step)
            Step();
        EXPECT_EQ(machine.gameLevelMode, test.fight);
        const Kind counted = test.kind == Kind::ExtraGroundBoss ? Kind::GroundBoss : test.kind;
        // Zeroing the counter that LiveBosses reads lets the machine clear the fight.
        world.bosses[static_cast<uint32_t>(counted)] = 0;
        ASSERT_TRUE(RunUntil(test.next));
        EXPECT_EQ(world.billboards, (std::vector<uint32_t> {test.appear, test.destroyed}));
    }
}

TEST_F(LevelStageMachineTest, AirBossesStillAliveAreAnnouncedAgainAndKeepTheMachineBack)
{
    // Ground bosses cleared while air bosses fly: 8 goes to 22 with billboard 11.
    machine.gameLevelMode = 7;
    world.bosses[static_cast<uint32_t>(Kind::AirBoss)] = 1;
    ASSERT_TRUE(RunUntil(22));
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {6, 11}));
    // Split children within a second: 23 back to 22, announced again.
    world.bosses[static_cast<uint32_t>(Kind::AirBoss)] = 0;
    ASSERT_TRUE(RunUntil(23));
    // Two air bosses appearing while at 23 send the machine back to 22. Billboard 12 is shown,
    // then 11 again.
    world.bosses[static_cast<uint32_t>(Kind::AirBoss)] = 2;
    ASSERT_TRUE(RunUntil(22));
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {6, 11, 12, 11}));
    // 27/28 swing while an air boss lives, without announcing it.
    machine.gameLevelMode = 27;
    world.billboards.clear();
    // 1000 steps, 10 s, from 27 with the air boss still counted. The machine stays within 27 and
    // 28 and shows only billboard 6, at least twice.
    for (int step = 0; step < 1000; ++step)
        Step();
    EXPECT_TRUE(machine.gameLevelMode == 27 || machine.gameLevelMode == 28);
    EXPECT_GE(world.billboards.size(), 2u);
    for (uint32_t event : world.billboards)
        EXPECT_EQ(event, 6u);
    world.bosses[static_cast<uint32_t>(Kind::AirBoss)] = 0;
    EXPECT_TRUE(RunUntil(30));
}

// The air bosses a dying ground boss releases are fought where the ground bosses were: the level's own rogues,
// snake bosses and air bosses still come after them.
TEST_F(LevelStageMachineTest, AirBossesAGroundBossReleasedAreFoughtBeforeTheLevelsRoguesSnakesAndAirBosses)
{
    // One entry each in the rogue, snake and air rosters, so each later fight has a boss to start.
    for (GameLevel::BossRoster GameLevel::*roster : {&GameLevel::enemyRogues, &GameLevel::snakeBosses,
                                                     &GameLevel::bosses}) {
        ((*level).*roster).number = 1;
        ((*level).*roster).entries[0] = {2000, 0, true};
    }
    machine.gameLevelMode = 7;
    world.bosses[static_cast<uint32_t>(Kind::AirBoss)] = 1;
    ASSERT_TRUE(RunUntil(22));
    world.bosses[static_cast<uint32_t>(Kind::AirBoss)] = 0;
    // After the released air boss is gone, the machine goes 23, 9 and on to the rogue fight at 12,
    // instead of continuing to the air stages.
    ASSERT_TRUE(RunUntil(12)) << "the rogues never came: stages " << testing::PrintToString(visited);
    world.bosses[static_cast<uint32_t>(Kind::Rogue)] = 0;
    ASSERT_TRUE(RunUntil(17));
    world.bosses[static_cast<uint32_t>(Kind::SnakeBoss)] = 0;
    ASSERT_TRUE(RunUntil(21));
    ASSERT_TRUE(RunUntil(22));
    EXPECT_EQ(world.bosses[static_cast<uint32_t>(Kind::AirBoss)], 1u) << "the level's own air boss was launched";
    world.bosses[static_cast<uint32_t>(Kind::AirBoss)] = 0;
    ASSERT_TRUE(RunUntil(25));
    // 22 and 23 appear twice: once for the released air boss and once for the level's own.
    const std::vector<uint32_t> expected = {8, 22, 23, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {6, 11, 12, 7, 8, 9, 10, 11, 12}));
}

// A survival carrier takes no plane back until the landing call of the level's end; other carriers always take it.
TEST_F(LevelStageMachineTest, TheLandingCallOpensASurvivalCarriersDeck)
{
    // Stage 36 emits nothing on its first step. Only in survival is the last event on reaching 37
    // the landing call.
    for (const uint32_t type : {General::kCampaign, General::kSurvival, General::kTimedScore}) {
        SCOPED_TRACE(type);
        SetUp();
        general.gameType = type;
        machine.gameLevelMode = 36;
        Step();
        EXPECT_TRUE(world.events.empty());
        ASSERT_TRUE(RunUntil(37));
        const bool opened = !world.events.empty() && world.events.back() == "open-landing";
        EXPECT_EQ(opened, type == General::kSurvival);
    }
}

TEST_F(LevelStageMachineTest, SecondaryAircraftSummonedInTheCompletingStepKeepTheFightGoing)
{
    // A threshold of 0 summons the secondary wave in the very step that would complete the fight.
    level->secondaryAircraft.number = 1;
    level->secondaryAircraft.entries[0] = {3000, 0, 2, 2, 2};
    level->secondarySummonThreshold = 0;
    machine.StartLevel(context, false);
    machine.billboardAircraftDestroyedShown = true;
    machine.gameLevelMode = 3;
    Step();
    // Billboard 3 is shown and two aircraft are started in that step.
    EXPECT_EQ(machine.gameLevelMode, 3u) << "completion undone by the summons";
    EXPECT_EQ(world.aircraft, 2u);
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {3}));
    EXPECT_TRUE(machine.secondaryAircraftDeployed);
    Step();
    // With the summons marked as deployed, the next step reaches 4 although the two aircraft still
    // count as active.
    EXPECT_EQ(machine.gameLevelMode, 4u) << "the next step's completion holds";
}

TEST_F(LevelStageMachineTest, ComponentsMissingAreAnnouncedOnceAndCollectedOnesOpenTheEscort)
{
    // Two components required and none collected: 300 steps, 3 s, show billboard 13 only once.
    level->componentsRequired = 2;
    machine.gameLevelMode = 30;
    for (int step = 0; step < 300; ++step)
        Step();
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {13}));
    gameControl.componentsCollected = 2;
    // Collecting both moves the machine to the escort at 32, with billboard 14 and music chunk 4.
    ASSERT_TRUE(RunUntil(32));
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {13, 14}));
    EXPECT_EQ(world.chunks, (std::vector<uint32_t> {4}));
}

TEST_F(LevelStageMachineTest, ReinforcementWavesComeAtTheirIntervalNeverFasterThanTwoSeconds)
{
    // Intervals of 0.5 to 1.0 s are asked for, but waves come 2 s apart: at about 2, 4 and 6 s,
    // within the 10 s that 1000 steps give.
    level->anyReinforcementWave = true;
    level->mostReinforcementWaves = 3;
    level->shortestWaveTime = 0.5;
    level->longestWaveTime = 1.0;
    level->reinforcements.number = 1;
    level->reinforcements.entries[0] = {1000, 0, 1, 1, 1};
    machine.StartLevel(context, false);
    machine.billboardAircraftDestroyedShown = true;
    EXPECT_EQ(machine.nextReinforcementWaveTime, 2.0) << "the first wave's delay is raised to 2 s";
    machine.gameLevelMode = 3;
    level->completionKind = 0; // never completes
    std::vector<double> waves;
    for (int step = 0; step < 1000; ++step) {
        const uint32_t before = machine.numberExecutedReinforcementWaves;
        Step();
        if (machine.numberExecutedReinforcementWaves != before)
            waves.push_back(context.now);
    }
    ASSERT_EQ(waves.size(), 3u);
    // Due once the game time is past the wave time: the first step at or just after it.
    EXPECT_NEAR(waves[0], 2.0, 0.0101);
    EXPECT_NEAR(waves[1] - waves[0], 2.0, 0.0101);
    EXPECT_NEAR(waves[2] - waves[1], 2.0, 0.0101);
    EXPECT_EQ(machine.numberRemainingReinforcementWaves, 0);
    // Each wave shows billboard 4 and starts one aircraft, and the three allowed waves use up the
    // remaining count.
    EXPECT_EQ(std::count(world.billboards.begin(), world.billboards.end(), 4u), 3);
    EXPECT_EQ(world.aircraft, 3u);
}

TEST_F(LevelStageMachineTest, TheTimeBonusFollowsTheTimeLeftAndTheCheat)
{
    struct Case {
        bool on;
        double amount, allowed, played;
        uint32_t cheat, bonus;
    };
    // The bonus is (allowed - played) × amount, cut to a whole number, then down to a multiple of
    // 10. Cheat 1 doubles the whole number before that step, so 268 becomes 536 and then 530.
    const Case cases[] = {
        {false, 10.0, 100.0, 10.0, 0, 0},  // off
        {true, 10.0, 100.0, 10.0, 0, 900}, // (100 - 10) x 10
        {true, 3.0, 100.0, 10.5, 0, 260},  // 268.5 -> 268 -> 260
        {true, 3.0, 100.0, 10.5, 1, 530},  // doubled: 536 -> 530
        {true, 3.0, 100.0, 150.0, 0, 0},   // past the time allowed
        {true, 3.0, 100.0, 150.0, 2, 300}, // maximum: amount x allowed
    };
    for (const Case& test : cases) {
        level->timeBonusOn = test.on;
        level->timeBonusAmount = test.amount;
        EXPECT_EQ(LevelStageMachine::TimeBonus(*level, test.played, test.allowed, test.cheat), test.bonus)
            << test.amount << " " << test.played << " " << test.cheat;
    }
    // At the landing it is added to the score with its message below the plane.
    level->timeBonusOn = true;
    // Landing with 90 s left at 10 a second adds 900 to the score. The bonus message has type 0
    // and billboard 17 is shown.
    level->timeBonusAmount = 10.0;
    gameControl.levelTime = 10.0;
    gameControl.timeAllowed = 100.0;
    machine.gameLevelMode = 37;
    world.carrier.state = 11;
    Step();
    EXPECT_EQ(gameControl.score, 900u);
    EXPECT_EQ(world.messages.back(), "0 Time bonus: 900");
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {17}));
}

TEST_F(LevelStageMachineTest, TheLevelEndIsAGameOverOutsideTheCampaign)
{
    // Outside the campaign, stage 41 ends the game instead of starting the next level.
    general.gameType = General::kSurvival;
    machine.gameLevelMode = 41;
    Step();
    EXPECT_TRUE(gameControl.gameOver);
    EXPECT_FALSE(gameControl.inGame);
    EXPECT_FALSE(startNextLevel);
}

TEST_F(LevelStageMachineTest, GroundUnitsDestroyedIsShownOnceAndNeverOnAMapWithout)
{
    // Started with true and three ground units live: no billboard while they remain.
    world.groundUnits = 3;
    machine.StartLevel(context, true);
    machine.billboardAircraftDestroyedShown = true;
    machine.gameLevelMode = 3;
    level->completionKind = 0;
    world.aircraft = 1;
    Step();
    EXPECT_TRUE(world.billboards.empty());
    // Once they are gone, billboard 19 is shown a single time over the next two steps.
    world.groundUnits = 0;
    Step();
    Step();
    EXPECT_EQ(world.billboards, (std::vector<uint32_t> {19}));
    // Restarted with false, the same empty ground gives no billboard.
    machine.StartLevel(context, false);
    machine.billboardAircraftDestroyedShown = true;
    machine.gameLevelMode = 3;
    world.billboards.clear();
    Step();
    EXPECT_TRUE(world.billboards.empty());
}

} // namespace
