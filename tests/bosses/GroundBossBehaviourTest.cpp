// The ground boss in play: the pool, the seven motion types and the upper part, the strike's modes, the beam's
// sweep, turrets falling with health, the tentacles' shield, dying with the theft, successors and components, and
// the arrival quake.
#include "GroundBossTestWorld.h"
#include "LogCapture.h"

#include "bosses/BossPilot.h"
#include "shell/GameControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace groundbosstest;

namespace {

// Used below for headings and bearings in radians.
constexpr double kPi = std::numbers::pi;

// A world with the record loaded at store index 0.
struct Loaded {
    // The record is added at ID 1000 and loaded in host byte order before the test body runs, so
    // it sits at store index 0.
    explicit Loaded(const GroundBossPropertiesResource& record)
    {
        world.Add(1000, record);
        world.Load();
    }
    GroundBossTestWorld world;
};

TEST(GroundBossBehaviourTest, ABossBeyondThePoolIsRefusedWithoutASlot)
{
    // Captures the log so the refusal message can be checked.
    LogCapture log;
    Loaded loaded(Boss());
    // A linked pool keeps one node of its capacity for itself.
    for (int b = 0; b + 1 < GroundBossList::kCapacity; ++b)
        ASSERT_NE(loaded.world.Start(0, 100.0 * b, 0.0), nullptr);
    // The out pointer starts as a non-null dummy address, so the check below proves the refusal
    // writes nullptr instead of leaving the old value.
    GroundBoss* refused = reinterpret_cast<GroundBoss*>(&loaded);
    // Home at 200 on the axis, with every usable node taken, so this start has nowhere to go.
    EXPECT_FALSE(loaded.world.pool.StartGroundBoss(0, 0.0, 0.0, 0.0, 200.0, 0.0, &refused));
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.Contains("A new ground boss could not be started."));
}

// Home (100, 200), range 256, the line along +y; the phase set by hand and the step of no time places the boss.
TEST(GroundBossBehaviourTest, TheMotionTypesPlaceTheHullByTheirPhase)
{
    // Each case gives the expected position, heading and velocity for one motion type at one
    // phase.
    struct Case {
        uint32_t type;
        double phase;
        double x, y, heading, velocityX, velocityY;
    };
    const double v = 32.0;
    // Worked from the table with range 256. Type 2 moves linearly along the line: phase 0.125 is
    // 64 above home (264) heading +y, 0.5 is back at home heading −y, and 0.875 is 64 below (136).
    // Types 4 and 5 circle at radius 128: 4 starts at the top and moves clockwise, while 5 starts
    // at the bottom and goes the other way, with its heading not wrapped into one turn. Type 1
    // stays home on its start heading.
    const Case cases[] = {
        {1, 0.6, 100.0, 200.0, 0.5, 0.0, 0.0},
        {2, 0.125, 100.0, 264.0, 0.0, 0.0, v},
        {2, 0.5, 100.0, 200.0, 0.0, 0.0, -v},
        {2, 0.875, 100.0, 136.0, 0.0, 0.0, v},
        {3, 0.25, 100.0, 328.0, 0.0, 0.0, -v},
        {4, 0.0, 100.0, 328.0, kPi / 2.0, v, 0.0},
        {4, 0.25, 228.0, 200.0, kPi, 0.0, -v},
        {5, 0.0, 100.0, 72.0, 2.5 * kPi, v, 0.0},
        {5, 0.25, 228.0, 200.0, 2.0 * kPi, 0.0, v},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "type " << test.type << " phase " << test.phase);
        auto record = Boss();
        record.motionType = test.type;
        record.speed = 32.0f;
        record.motionRange = 256.0f;
        Loaded loaded(record);
        GroundBoss* boss = loaded.world.Start(0, 100.0, 200.0, 0.5);
        ASSERT_NE(boss, nullptr);
        boss->motionPhase = test.phase;
        // A step of no time sets the position from the phase just written, without moving the
        // phase on.
        boss->Move(0.0);
        EXPECT_NEAR(boss->x, test.x, 1e-9);
        EXPECT_NEAR(boss->y, test.y, 1e-9);
        EXPECT_NEAR(boss->heading, test.heading, 1e-9);
        EXPECT_NEAR(boss->velocityX, test.velocityX, 1e-9);
        EXPECT_NEAR(boss->velocityY, test.velocityY, 1e-9);
    }
}

// With speed 32 and range 256: type 2 covers 512 units per cycle, so its rate is 32 / 512 = 1/16.
// Type 4's circle of radius 128 is 256π long, so its rate is 1/(8π). Type 6 keeps the raw speed. A
// range of 0 turns types 3 and 5 into type 1 with rate 0, and 50 steps must leave every coordinate
// finite.
TEST(GroundBossBehaviourTest, PhaseRatesFollowTheRangeAndAPathOfNoSizeStandsStill)
{
    struct Case {
        uint32_t type;
        float range;
        uint32_t runs;
        double rate;
    };
    const Case cases[] = {{2, 256.0f, 2, 1.0 / 16.0}, {4, 256.0f, 4, 1.0 / (8.0 * kPi)}, {6, 256.0f, 6, 32.0},
        {3, 0.0f, 1, 0.0}, {5, 0.0f, 1, 0.0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        auto record = Boss();
        record.motionType = test.type;
        record.speed = 32.0f;
        record.motionRange = test.range;
        Loaded loaded(record);
        GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0);
        EXPECT_EQ(boss->motionType, test.runs);
        EXPECT_NEAR(boss->motionPhaseRate, test.rate, 1e-12);
        loaded.world.Step(50);
        EXPECT_TRUE(std::isfinite(boss->x) && std::isfinite(boss->y) && std::isfinite(boss->heading));
    }
}

// The first decision turns in place: until wanderPhaseEndTime passes, the hull must stay at the
// origin.
TEST(GroundBossBehaviourTest, WanderingOnACircleTurnsInPlaceThenDrivesToThePoint)
{
    auto record = Boss();
    record.motionType = 6;
    record.speed = 40.0f;
    record.motionRange = 400.0f;
    record.motionTurnRate = 90.0f;
    Loaded loaded(record);
    GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0, 0.0);
    loaded.world.Step();
    ASSERT_NE(boss->wanderTurnRate, 0.0) << "the first decision turns";
    const double turnEnds = boss->wanderPhaseEndTime;
    while (loaded.world.Now() < turnEnds) {
        EXPECT_EQ(boss->x, 0.0);
        EXPECT_EQ(boss->y, 0.0);
        loaded.world.Step();
    }
    // One more step starts the drive; the turn rate must then be 0 and the heading fixed.
    loaded.world.Step();
    EXPECT_EQ(boss->wanderTurnRate, 0.0);
    const double heading = boss->heading;
    loaded.world.Step(20);
    EXPECT_EQ(boss->heading, heading);
    // Twenty-one steps of driving at 0.01 s each is about 0.21 s at speed 40, or 8.4 units from
    // the origin.
    EXPECT_NEAR(std::hypot(boss->x, boss->y), 40.0 * 0.21, 1.0) << "driving straight at its speed";
}

// The test measures the hull in a frame turned by 0.4 (the argument after the heading) around the
// start point (50, −50). In that frame it must stay within half the 300 side, with 2 units of
// slack, over 6000 frames.
TEST(GroundBossBehaviourTest, ArcsInsideTheSquareKeepTheHullWithinIt)
{
    auto record = Boss();
    record.motionType = 7;
    record.speed = 60.0f;
    record.motionRange = 300.0f;
    Loaded loaded(record);
    GroundBoss* boss = loaded.world.Start(0, 50.0, -50.0, 1.0, 0.4);
    double widest = 0.0;
    for (int frame = 0; frame < 6000; ++frame) {
        loaded.world.Step();
        const double dx = boss->x - 50.0;
        const double dy = boss->y + 50.0;
        const double localX = dx * std::cos(0.4) - dy * std::sin(0.4);
        const double localY = dy * std::cos(0.4) + dx * std::sin(0.4);
        widest = std::max({widest, std::fabs(localX), std::fabs(localY)});
        if (boss->wanderTurnRate != 0.0)
            EXPECT_LE(60.0 / std::fabs(boss->wanderTurnRate), 150.0 + 1e-6) << "no arc wider than the square";
    }
    EXPECT_LE(widest, 150.0 + 2.0);
    EXPECT_GT(widest, 20.0) << "it does move";
}

TEST(GroundBossBehaviourTest, TheUpperPartTurnsByItsMode)
{
    struct Case {
        uint32_t mode;
        double playerX, playerY;
        double (*expected)(const GroundBoss&);
    };
    // Ten steps of 0.01 s at 30°/s turn the upper part 3°. Mode 4 adds this, mode 3 subtracts it
    // (wrapped into one turn, so 2π − 3°), mode 2 tracks the hull's heading and mode 1 holds at 0.
    const Case cases[] = {
        {1, 0.0, 0.0, [](const GroundBoss&) { return 0.0; }},
        {2, 0.0, 0.0, [](const GroundBoss& b) { return b.heading; }},
        {4, 0.0, 0.0, [](const GroundBoss&) { return 10 * 0.01 * 30.0 * kPi / 180.0; }},
        {3, 0.0, 0.0, [](const GroundBoss&) { return 2.0 * kPi - 10 * 0.01 * 30.0 * kPi / 180.0; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        auto record = Boss();
        record.upperTurnMode = test.mode;
        record.upperTurnRate = 30.0f;
        Loaded loaded(record);
        GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0, 1.2);
        loaded.world.Step(10);
        EXPECT_NEAR(boss->upperHeading, test.expected(*boss), 1e-9);
    }
    // Toward the player: a target just left of behind is reached through the shorter side.
    auto record = Boss();
    record.upperTurnMode = 6;
    Loaded loaded(record);
    GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0, 0.0);
    // The player sits just left of straight behind, and a positive turn speed shows the upper part
    // heading there the shorter way.
    boss->upperHeading = 0.5;
    loaded.world.ground.playerX = -100.0 * std::sin(0.3);
    loaded.world.ground.playerY = -100.0 * std::cos(0.3); // bearing pi + 0.3: 2.8 to the right, 3.48 to the left
    loaded.world.Step();
    EXPECT_GT(boss->upperTurnSpeed, 0.0);
}

// A strike with particle 1000: it triggers within 200, reaches 100 to 150, waits 0.5 to 1 s before
// it starts and has radius 20.
GroundBossPropertiesResource Striker(uint32_t mode)
{
    auto record = Boss();
    record.strikeParticleOn = 1;
    record.strikeParticleID = 1000;
    record.strikeMode = mode;
    record.strikeTriggerDistance = 200.0f;
    record.reachMin = 100.0f;
    record.reachMax = 150.0f;
    record.strikeTimeMin = 0.5f;
    record.strikeTimeMax = 1.0f;
    record.strikeRadius = 20.0f;
    return record;
}

TEST(GroundBossBehaviourTest, TheStrikesThreeModesAimTheirZone)
{
    for (const uint32_t mode : {1u, 2u, 3u}) {
        SCOPED_TRACE(mode);
        Loaded loaded(Striker(mode));
        GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0);
        loaded.world.ground.playerX = 120.0;
        loaded.world.ground.playerY = 90.0; // 150 away, inside the trigger distance
        loaded.world.Step();
        ASSERT_TRUE(boss->strikeActive) << "aimed at once";
        // The time left before the strike zone goes live.
        const double delay = boss->strikeStartTime - loaded.world.Now();
        // Mode 1 draws its distance from [100, 150). Modes 2 and 3 aim at the player, 150 away, at
        // bearing π/2 − atan2(90, 120), measured from +y toward +x.
        if (mode == 1) {
            EXPECT_GE(boss->strikeDistance, 100.0f);
            EXPECT_LT(boss->strikeDistance, 150.0f);
        } else {
            // The player is given no velocity: the strike falls where the player is.
            EXPECT_NEAR(boss->strikeDistance, 150.0, 1e-3);
            EXPECT_NEAR(boss->strikeBearing, kPi / 2.0 - std::atan2(90.0, 120.0), 1e-5);
        }
        // Mode 3 starts at once; the others wait within the strike time range, with 0.01 s of
        // slack below it.
        if (mode == 3)
            EXPECT_NEAR(delay, 0.0, 1e-4);
        else
            EXPECT_TRUE(delay >= 0.49 && delay <= 1.0) << delay;
        // No zone during the delay; a zone registered with the flak flag once it runs.
        if (delay > 0.02) {
            EXPECT_EQ(loaded.world.ground.Registered(GroundBoss::kStrikeFlag), 0u);
            EXPECT_FALSE(boss->strikeRegistered);
        }
        // Stepping the whole delay plus two frames is sure to pass the start time.
        loaded.world.Step(static_cast<int>(delay / 0.01) + 2);
        EXPECT_TRUE(boss->strikeRegistered);
        EXPECT_GE(loaded.world.ground.Registered(GroundBoss::kStrikeFlag), 1u);
    }
}

TEST(GroundBossBehaviourTest, AStrikeIsDroppedWithoutAPauseWhenThePlayerGoesFar)
{
    Loaded loaded(Striker(1));
    GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0);
    loaded.world.ground.playerX = 150.0;
    loaded.world.Step();
    ASSERT_TRUE(boss->strikeActive);
    // 450 is past 400, twice the trigger distance of 200, so the strike is dropped.
    loaded.world.ground.playerX = 450.0; // beyond twice the trigger distance
    loaded.world.Step();
    EXPECT_FALSE(boss->strikeActive);
    loaded.world.ground.playerX = 150.0;
    loaded.world.Step();
    EXPECT_TRUE(boss->strikeActive) << "the next one is aimed at once";
}

// The beam has trigger 300 and reach 100 to 200, with every segment fixed at 0.4 s and 30°.
TEST(GroundBossBehaviourTest, TheBeamEasesAlongEachSegmentAndSweepsTowardThePlayer)
{
    auto record = Boss();
    record.beamImageOn = 1;
    record.beamImageID = GroundBossTestWorld::kSheet;
    record.beamTriggerDistance = 300.0f;
    record.reachMin = 100.0f;
    record.reachMax = 200.0f;
    record.beamSweepTimeMin = record.beamSweepTimeMax = 0.4f;
    record.beamSweepAngleMin = record.beamSweepAngleMax = 30.0f;
    Loaded loaded(record);
    GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0);
    loaded.world.ground.playerX = 200.0;
    loaded.world.Step();
    ASSERT_TRUE(boss->sweepVisible);
    EXPECT_GE(boss->sweepLegLength, 50.0f);
    // The first segment starts between 50 and 100, which is half of the 100 to 200 reach.
    EXPECT_LT(boss->sweepLegLength, 100.0f) << "the first segment starts from half a reach";
    loaded.world.Step(20); // halfway through the segment
    // Cosine easing: 20 steps is 0.2 s into a 0.4 s segment, so this factor should be close to
    // 0.5.
    const double eased = 0.5 * (1.0 - std::cos(kPi * (loaded.world.Now() - boss->sweepLegStart) * boss->sweepLegRate));
    EXPECT_NEAR(boss->sweepLength, boss->sweepLegLength + eased * boss->sweepLengthChange, 1e-3);
    EXPECT_NEAR(eased, 0.5, 0.05);
    loaded.world.Step(25); // the next segment began
    // The player lies along +x, bearing π/2. remainder folds the difference into (−π, π], so its
    // sign gives the shorter way round.
    double toward = (kPi / 2.0 - std::atan2(0.0, 200.0)) - boss->sweepLegAngle;
    toward = std::remainder(toward, 2.0 * kPi);
    EXPECT_GT(boss->sweepAngleChange * toward, 0.0) << "it swings toward the player the short way";
    // 700 is beyond the trigger distance of 300, so the beam is hidden.
    loaded.world.ground.playerX = 700.0;
    loaded.world.Step();
    EXPECT_FALSE(boss->sweepVisible);
}

TEST(GroundBossBehaviourTest, TurretsFallWithHealthAndAHitToExactlyZeroKills)
{
    auto record = Boss();
    // With four turrets and health 100, the thresholds are spaced 25 apart in slot order: 0, 25,
    // 50 and 75.
    for (const uint32_t slot : {0u, 2u, 5u, 6u}) {
        record.turretOn[slot] = 1;
        record.turretID[slot] = 1000;
    }
    Loaded loaded(record);
    GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0);
    loaded.world.Step();
    EXPECT_EQ(boss->turretThreshold[0], 0.0);
    EXPECT_EQ(boss->turretThreshold[2], 25.0);
    EXPECT_EQ(boss->turretThreshold[5], 50.0);
    EXPECT_EQ(boss->turretThreshold[6], 75.0);
    // 100 − 60 = 40 passes the thresholds at 75 and 50 in one hit, but not the one at 25.
    EXPECT_FALSE(boss->DamageGroundBoss(60.0, 0.0, 0.0));
    EXPECT_EQ(boss->mode, GroundBoss::Hit);
    EXPECT_TRUE(boss->turretDestroyed[5] && boss->turretDestroyed[6]) << "both thresholds passed in one hit";
    EXPECT_FALSE(boss->turretDestroyed[2]);
    EXPECT_TRUE(boss->DamageGroundBoss(40.0, 0.0, 0.0)) << "exactly 0 kills";
    EXPECT_EQ(boss->mode, GroundBoss::Destroyed) << "no dying phase: the wreck at once";
    // Once destroyed, further damage reports no kill.
    EXPECT_FALSE(boss->DamageGroundBoss(10.0, 0.0, 0.0));
}

TEST(GroundBossBehaviourTest, LiveTentaclesWithHealthShieldTheHull)
{
    auto record = Boss();
    record.tentacleOn[1] = 1;
    record.tentacleID[1] = 1000;
    Loaded loaded(record);
    GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0);
    // The distant player leaves the boss asleep, yet the live tentacle still blocks damage and
    // collisions.
    loaded.world.ground.playerX = 5000.0; // asleep, and still a shield
    loaded.world.Step();
    EXPECT_TRUE(boss->hitBlocked);
    EXPECT_FALSE(boss->DamageGroundBoss(500.0, 0.0, 0.0));
    EXPECT_EQ(boss->health, 100.0);
    EXPECT_FALSE(boss->IsColliding(0.0, 0.0, 0.0));
    boss->tentacles[1].Destroy();
    // The step after the tentacle's destruction clears the block.
    loaded.world.Step();
    EXPECT_FALSE(boss->hitBlocked);
    EXPECT_TRUE(boss->IsColliding(0.0, 0.0, 0.0));
}

TEST(GroundBossBehaviourTest, DyingStealsThePlaneBeforeTheDefeatLineAndReleasesSuccessorsAndComponents)
{
    auto record = Boss();
    record.finalExplosionOn = 1;
    record.dyingDuration = 2.0f;
    record.stealsAircraft = 1;
    record.stealPlacardSoundOn = 1;
    record.stealPlacardSoundID = 1000; // resolved below by hand: the test world has no sound store
    record.pilot.defeatOn = 1;
    record.spawnsBosses = record.spawnsSnakeBosses = 1;
    record.awardsComponents = 1;
    record.componentCount = 2;
    Loaded loaded(record);
    GroundBoss* boss = loaded.world.Start(0, 300.0, 400.0);
    // The steal sound and defeat line are set by hand after Start. The pilot is then initialised
    // again so it picks up the new defeat index.
    boss->properties.stealPlacardSoundIndex = 7;
    boss->properties.pilot.defeatIndex = 8;
    boss->pilot.Initialize(boss->properties.pilot);
    // Only one regular successor slot and one snake slot are filled; all other entries stay
    // unresolved.
    boss->properties.spawnBossIndex[2] = 3;
    boss->properties.spawnSnakeBossIndex[0] = 4;
    loaded.world.Step();

    // These are static, so the hook lambdas can reach them without captures. They are reset here
    // because statics outlive each run.
    static std::vector<uint32_t> voices;
    static bool hudFree = true;
    voices.clear();
    hudFree = true;
    BossPilotHud::accepts = [] { return hudFree; };
    BossPilotHud::start = [](uint32_t, uint32_t voice, double, bool) {
        voices.push_back(voice);
        hudFree = false;
        return 3.0; // the voice's length
    };
    GameControl& game = *GameControl::gameControl;
    const uint32_t components = game.componentsCollected;
    // A 2 s pause between lines: the next line may come 3 s of voice plus 2 s after the steal.
    boss->properties.pilot.pilotIntervalMin = boss->properties.pilot.pilotIntervalMax = 2.0f;

    const double stolenAt = loaded.world.Now();
    EXPECT_TRUE(boss->DamageGroundBoss(100.0, 0.0, 0.0));
    EXPECT_EQ(boss->mode, GroundBoss::Dying);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0], 7u) << "the steal placard comes first";
    EXPECT_NEAR(boss->pilot.nextPlacardTime, stolenAt + 3.0 + 2.0, 1e-6) << "after the voice and the pause";
    loaded.world.Step(10);
    // Ten steps is only 0.1 s; the defeat line also waits for the HUD to accept it.
    EXPECT_EQ(voices.size(), 1u) << "the defeat line waits for the HUD";
    hudFree = true;
    loaded.world.Step();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[1], 8u);
    EXPECT_TRUE(loaded.world.successors.empty()) << "successors come only at the destruction";
    // 200 steps is 2 s, which covers the 2 s dying phase.
    loaded.world.Step(200);
    EXPECT_EQ(boss->mode, GroundBoss::Destroyed);
    ASSERT_EQ(loaded.world.successors.size(), 2u) << "unresolved entries start nothing";
    EXPECT_FALSE(loaded.world.successors[0].snake);
    EXPECT_EQ(loaded.world.successors[0].index, 3u);
    EXPECT_TRUE(loaded.world.successors[1].snake);
    EXPECT_EQ(loaded.world.successors[1].index, 4u);
    EXPECT_EQ(loaded.world.successors[1].x, 300.0);
    EXPECT_EQ(game.componentsCollected, components + 2);
    // The global component count and the HUD hooks are restored so later tests see them unchanged.
    game.componentsCollected = components;
    BossPilotHud::accepts = nullptr;
    BossPilotHud::start = nullptr;
}

TEST(GroundBossBehaviourTest, TheArrivalQuakeKeepsTheBodyOutOfTheFieldForFourSeconds)
{
    Loaded loaded(Boss());
    // The last argument asks for the arrival quake.
    GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0, 0.0, 0.0, true);
    double biggest = 0.0;
    // 390 frames is 3.9 s: the body must stay unregistered throughout, and the shake must stay
    // within 32 × arrivalShake.
    for (int frame = 0; frame < 390; ++frame) {
        loaded.world.Step();
        ASSERT_EQ(loaded.world.ground.Registered(GroundBoss::kBodyFlag), 0u) << frame;
        EXPECT_LE(std::fabs(boss->shakeOffsetX), 32.0 * boss->arrivalShake + 1e-9);
        biggest = std::max(biggest, std::fabs(boss->shakeOffsetX));
    }
    EXPECT_GT(biggest, 8.0) << "it shakes";
    EXPECT_FALSE(boss->settled);
    // Fifteen more frames pass 4 s, so the boss settles, stops shaking and registers its body.
    loaded.world.Step(15);
    EXPECT_TRUE(boss->settled);
    EXPECT_EQ(boss->shakeOffsetX, 0.0);
    EXPECT_GE(loaded.world.ground.Registered(GroundBoss::kBodyFlag), 1u) << "the body spans the cells it covers";
}

TEST(GroundBossBehaviourTest, TheNameJoinsBothTextsTrimmed)
{
    struct Case {
        const char* first;
        const char* second;
        const char* name;
    };
    // Each text is trimmed and the two are joined with one space. An empty first text leaves just
    // the second, and blank texts give an empty name with hasName false.
    const Case cases[] = {{"  Iron ", " Bastion  ", "Iron Bastion"}, {"", "Bastion", "Bastion"}, {" ", "  ", ""}};
    for (const Case& test : cases) {
        auto record = Boss();
        strcpy(record.nameText1, test.first);
        strcpy(record.nameText2, test.second);
        Loaded loaded(record);
        GroundBoss* boss = loaded.world.Start(0, 0.0, 0.0);
        EXPECT_STREQ(boss->name, test.name);
        EXPECT_EQ(boss->hasName, test.name[0] != 0);
    }
}

} // namespace
