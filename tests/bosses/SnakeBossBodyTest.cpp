// The snake boss's body: the start's layout, slots and numbering, the rope following with its bend limits, the
// emergence, and the turret and tentacle groups waking and sleeping.
#include "SnakeBossTestWorld.h"

#include "bosses/BossPilot.h"
#include "foundation/Transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace snaketest;

namespace {

// Radians per degree, used to convert the expected angles.
constexpr double kDegree = std::numbers::pi / 180.0;

// The world with one snake record loaded (store index 0), the player far away.
struct OneSnake {
    // The record becomes store index 0. The player is parked at (3000, 3000), far from the starts
    // near the origin used below.
    explicit OneSnake(const SnakeBossPropertiesResource& record)
    {
        world.Add(1000, record);
        world.Load();
        world.ground.playerX = 3000.0;
        world.ground.playerY = 3000.0;
    }
    SnakeBossTestWorld world;
};

// Trims at the float limit would make a part's spacing infinite and every joint laid from it not a number: the
// record's validation bounds them, and the body stays finite as it moves.
TEST(SnakeBossBodyTest, TrimsAtTheFloatLimitLeaveTheBodyFinite)
{
    // Both signs of the largest float are tried, since either would make a part's spacing
    // infinite.
    for (const float trim : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(trim);
        auto record = Snake(4);
        record.headFrontTrim = record.headBackTrim = trim;
        record.unitFrontTrim = record.unitBackTrim = trim;
        record.tailFrontTrim = record.tailBackTrim = trim;
        OneSnake one(record);
        SnakeBoss* boss = one.world.Start(0, 100.0, 200.0, 0.0);
        ASSERT_NE(boss, nullptr);
        // Fifty frames of movement let any non-finite spacing spread into the positions checked
        // below.
        one.world.Step(50);
        EXPECT_TRUE(std::isfinite(boss->x) && std::isfinite(boss->y));
        EXPECT_TRUE(std::isfinite(boss->head.jointY) && std::isfinite(boss->tail.centreY));
        for (uint32_t u = 0; u < boss->UnitCount(); ++u)
            EXPECT_TRUE(std::isfinite(boss->units[u].jointX) && std::isfinite(boss->units[u].centreY)) << u;
    }
}

TEST(SnakeBossBodyTest, TheStartLaysTheBodyOutStraightWithItsHealthBendLimitsAndNumbering)
{
    // With heading 0 the body lies along -y behind the front at (100, 200). The head's joint is at
    // 140, and each unit is 32 long, so unit u's joint sits at 140 - 32(u + 1) with its centre 16
    // behind its front joint. The tail's centre is 24 past the last joint, at 140 - 128 - 24 =
    // -12.
    auto record = Snake(4);
    // The bend limits step evenly by (50 - 10) / 4 = 10 degrees per unit, so the four units get
    // 10, 20, 30 and 40.
    record.unitBendFirst = 10.0f;
    record.unitBendLast = 50.0f;
    record.headBackTrim = 4.0f; // the head's joint 60 behind its front, its centre 28 in front of the joint
    OneSnake one(record);
    SnakeBoss* boss = one.world.Start(0, 100.0, 200.0, 0.0);
    ASSERT_NE(boss, nullptr);
    // Six parts: the head, four units and the tail.
    EXPECT_EQ(boss->partCount, 6u);
    EXPECT_FLOAT_EQ(boss->partHealth, 100.0f);
    EXPECT_NEAR(boss->head.jointY, 140.0, 1e-4);
    EXPECT_NEAR(boss->head.centreY, 168.0, 1e-4);
    const double limits[] = {10.0, 20.0, 30.0, 40.0}; // the last unit gets three quarters of the way, not 50
    for (uint32_t u = 0; u < 4; ++u) {
        SCOPED_TRACE(u);
        EXPECT_NEAR(boss->units[u].jointY, 140.0 - 32.0 * (u + 1), 1e-4);
        EXPECT_NEAR(boss->units[u].centreY, 140.0 - 32.0 * u - 16.0, 1e-4);
        EXPECT_NEAR(boss->units[u].bendLimit, limits[u] * kDegree, 1e-6);
        EXPECT_FLOAT_EQ(boss->units[u].health, 100.0f);
        EXPECT_DOUBLE_EQ(boss->units[u].centreX, 100.0);
    }
    EXPECT_NEAR(boss->tail.centreY, 140.0 - 128.0 - 24.0, 1e-4);
    // Targets are numbered head 0, units 1 to 4 and tail 5, then head tentacles from 6 and tail
    // tentacles from 10, fourteen in all.
    EXPECT_EQ(boss->targetTail, 5u);
    EXPECT_EQ(boss->targetFirstHeadTentacle, 6u);
    EXPECT_EQ(boss->targetFirstTailTentacle, 10u);
    EXPECT_EQ(boss->targetCount, 14u);
    EXPECT_EQ(boss->mode, SnakeBoss::Alive);
}

TEST(SnakeBossBodyTest, PartCountsAndTheTailOfASnakeWithoutUnits)
{
    struct Case {
        const char* name;
        uint32_t units;
        bool images;
        uint16_t parts;
        float partHealth; // of the record's 300 + 100 x units
        double tailCentreY;
    };
    // Starting at the origin with default trims puts the head's joint at -64. The tail's centre is
    // 24 beyond that with no units, and 25 × 32 further with 25 units. The target count is units +
    // 10 in every case.
    const Case cases[] = {
        {"no units: the tail hangs on the head's joint", 0, true, 2, 100.0f, -64.0 - 24.0},
        {"25 units", 25, true, 27, 100.0f, -64.0 - 25 * 32.0 - 24.0},
        {"no images: nothing counted, the units hold the whole", 3, false, 0, 500.0f, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto record = Snake(test.units);
        // With every image switched off, no part is counted and neither the head nor the tail is
        // alive.
        if (!test.images)
            record.headImageOn = record.tailImageOn = record.unitImageOn = 0;
        OneSnake one(record);
        SnakeBoss* boss = one.world.Start(0, 0.0, 0.0);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->partCount, test.parts);
        EXPECT_FLOAT_EQ(boss->partHealth, test.partHealth);
        EXPECT_NEAR(boss->tail.centreY, test.tailCentreY, 1e-4);
        EXPECT_EQ(boss->targetTail, test.units + 1);
        EXPECT_EQ(boss->targetCount, test.units + 10);
        EXPECT_EQ(boss->head.alive, test.images);
        EXPECT_EQ(boss->tail.alive, test.images);
    }
}

TEST(SnakeBossBodyTest, StartedTurretsShareTheirPartsHealthAndAReusedSlotStartsTheSame)
{
    auto record = Snake(2);
    // One health step with two present head turrets gives them thresholds of 0 and 50.
    record.turretHealthSteps = 1;
    record.headTurret.used[1] = record.headTurret.used[3] = 1;
    record.headTurret.id[1] = record.headTurret.id[3] = 1000;
    record.headTurret.used[2] = 1;
    record.headTurret.id[2] = 4321; // names no turret: never present
    OneSnake one(record);
    // Two starts, with every boss removed in between, show that a slot freed by
    // RemoveAllSnakeBosses starts a boss in the same state as a fresh slot.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "fresh slot" : "reused slot");
        SnakeBoss* boss = one.world.Start(0, 0.0, 0.0, 1.0);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->properties.headTurret.count, 2u);
        EXPECT_TRUE(boss->head.turretPresent[1]);
        EXPECT_TRUE(boss->head.turretPresent[3]);
        EXPECT_FLOAT_EQ(boss->turretThreshold[0][1], 0.0f);
        EXPECT_FLOAT_EQ(boss->turretThreshold[0][3], 50.0f);
        // Slot 0 is unused and slot 2 names no turret, so both begin as destroyed, while slot 3
        // holds a live turret.
        EXPECT_TRUE(boss->head.turretDestroyed[0]);
        EXPECT_TRUE(boss->head.turretDestroyed[2]);
        EXPECT_FALSE(boss->head.turretDestroyed[3]);
        // Heading 1 radian lays the body out behind the front. The tail's centre, 64 + 64 + 24
        // behind, therefore sits at -152 sin(1) in x.
        EXPECT_NEAR(boss->tail.centreX, -(64.0 + 64.0 + 24.0) * std::sin(1.0), 1e-3);
        one.world.pool.RemoveAllSnakeBosses();
        EXPECT_EQ(one.world.pool.ActiveCount(), 0u);
    }
    // A linked pool of n slots holds n - 1 live objects.
    for (int i = 0; i + 1 < SnakeBossList::kCapacity; ++i)
        EXPECT_NE(one.world.Start(0, 0.0, 0.0), nullptr);
    // The pointer starts non-null so the check below shows that a refused start writes nullptr
    // into it.
    SnakeBoss* refused = reinterpret_cast<SnakeBoss*>(&one); // any non-null value
    // After kCapacity - 1 starts the pool is full, so it refuses another.
    EXPECT_FALSE(one.world.pool.StartSnakeBoss(0, 0.0, 0.0, 0.0, &refused));
    EXPECT_EQ(refused, nullptr);
}

// The head's front jumps 64 to the side and 64 back; every link is dragged after the one in front of it.
TEST(SnakeBossBodyTest, ThePartsFollowLikeARopeWithinTheirBendLimits)
{
    struct Row {
        const char* part;
        double centreX, centreY, headingDegrees;
    };
    struct Case {
        const char* name;
        uint32_t units;
        uint32_t bendLimitOn;
        std::vector<Row> rows;
    };
    // The front moves from (0, 0) to (64, -64), and the head's joint, dragged after it, lands at
    // (0, -64). The head then faces 90 degrees with its centre at (32, -64). The expected values
    // are rounded to three decimals, which the 2e-3 tolerance covers.
    const Case cases[] = {
        {"limits on: each unit held at 30 degrees to the part in front", 2, 1,
            {{"head", 32.0, -64.0, 90.0}, {"unit 0", -13.856, -72.0, 60.0}, {"unit 1", -35.713, -93.856, 30.0},
                {"tail", -43.713, -131.713, 0.0}}},
        {"limits off: the units hang straight, bent 90 degrees from the head", 2, 0,
            {{"head", 32.0, -64.0, 90.0}, {"unit 0", 0.0, -80.0, 0.0}, {"unit 1", 0.0, -112.0, 0.0},
                {"tail", 0.0, -152.0, 0.0}}},
        {"no units: the tail is held to the first unit's limit behind the head, limits off or not", 0, 0,
            {{"head", 32.0, -64.0, 90.0}, {"tail", -20.785, -76.0, 60.0}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto record = Snake(test.units);
        record.bendLimitOn = test.bendLimitOn;
        record.unitBendFirst = record.unitBendLast = 30.0f;
        OneSnake one(record);
        SnakeBoss* boss = one.world.Start(0, 0.0, 0.0, 0.0);
        ASSERT_NE(boss, nullptr);
        // Moving the head directly and then calling FollowChain exercises the dragging alone,
        // without a frame's steering.
        boss->x = 64.0;
        boss->y = -64.0;
        boss->FollowChain();
        for (const Row& row : test.rows) {
            SCOPED_TRACE(row.part);
            const std::string name = row.part;
            // Any row name other than head, tail or unit 0 selects unit 1.
            const SnakeBossUnit& part = name == "head" ? boss->head
                : name == "tail"                       ? boss->tail
                                                       : boss->units[name == "unit 0" ? 0 : 1];
            EXPECT_NEAR(part.centreX, row.centreX, 2e-3);
            EXPECT_NEAR(part.centreY, row.centreY, 2e-3);
            EXPECT_NEAR(part.heading / kDegree, row.headingDegrees, 1e-3);
        }
    }
}

// Over twenty seconds of steering every link keeps its length and no bend passes its limit.
TEST(SnakeBossBodyTest, OverManyFramesEveryLinkKeepsItsLengthAndBend)
{
    auto record = Snake(6);
    record.bendLimitOn = 1;
    record.unitBendFirst = 15.0f;
    record.unitBendLast = 45.0f;
    record.turnRateMin = 60.0f;
    record.turnRateMax = 120.0f;
    record.turnAccelMax = 240.0f;
    OneSnake one(record);
    one.world.ground.enemies.targets.player.present = true;
    SnakeBoss* boss = one.world.Start(0, 0.0, 0.0, 0.0);
    ASSERT_NE(boss, nullptr);
    // Chase mode, with the next bearing choice pushed far past the run's end, keeps the snake
    // chasing the circling player throughout.
    boss->bearingMode = SnakeBoss::Chase;
    boss->nextBearingTime = 1e9;
    double travelled = 0.0;
    for (int frame = 0; frame < 2000; ++frame) {
        const double lastX = boss->x;
        const double lastY = boss->y;
        // The player circles, so the chase keeps the snake turning.
        one.world.ground.enemies.targets.player.x = 400.0 * std::sin(frame * 0.01);
        one.world.ground.enemies.targets.player.y = 400.0 * std::cos(frame * 0.01);
        one.world.Step();
        travelled += std::hypot(boss->x - lastX, boss->y - lastY);
        const SnakeBossUnit* front = &boss->head;
        for (uint32_t u = 0; u < 6; ++u) {
            const SnakeBossUnit& unit = boss->units[u];
            // On every frame, joints must stay 32 apart within 0.05, and the tail's joint must
            // stay 48 from the last unit's.
            ASSERT_NEAR(std::hypot(front->jointX - unit.jointX, front->jointY - unit.jointY), 32.0, 0.05) << frame;
            // std::remainder wraps the heading difference into -pi to pi, so a bend across the
            // wrap point is measured as small.
            const double bend = std::remainder(unit.heading - front->heading, 2.0 * std::numbers::pi);
            ASSERT_LE(std::fabs(bend), unit.bendLimit + 1e-4) << frame << " unit " << u;
            front = &unit;
        }
        ASSERT_NEAR(std::hypot(front->jointX - boss->tail.jointX, front->jointY - boss->tail.jointY), 48.0, 0.05);
    }
    // 2000 frames make 20 seconds, so each step is a hundredth of a second and the head covers
    // about 100 units a second.
    EXPECT_NEAR(travelled, 2000.0, 1.0) << "20 seconds at 100 a second";
}

TEST(SnakeBossBodyTest, AnEmergingSnakeShakesOffTheFieldForFourSeconds)
{
    OneSnake one(Snake(2));
    SnakeBoss* boss = one.world.Start(0, 0.0, 0.0);
    ASSERT_NE(boss, nullptr);
    // While emerging, the snake registers nothing in the collision field and shakes, its shake
    // fraction falling from 1. After 201 frames, about 2 of the 4 seconds, the fraction is near
    // 0.5.
    boss->BeginEmergence();
    one.world.Step();
    EXPECT_FALSE(boss->emerged);
    EXPECT_EQ(one.world.ground.Registered(SnakeBoss::kCollisionFlag), 0u);
    EXPECT_LT(boss->shakeFraction, 1.0f);
    EXPECT_LE(std::fabs(boss->shakeOffsetX), 32.0f);
    one.world.Step(200);
    EXPECT_NEAR(boss->shakeFraction, 0.5f, 0.01f);
    EXPECT_EQ(one.world.ground.Registered(SnakeBoss::kCollisionFlag), 0u);
    // 406 frames in all pass the four seconds with some margin. After that the shake is zero and
    // the body registers in the field.
    one.world.Step(205);
    EXPECT_TRUE(boss->emerged);
    EXPECT_EQ(boss->shakeFraction, 0.0f);
    EXPECT_EQ(boss->shakeOffsetX, 0.0f);
    EXPECT_GT(one.world.ground.Registered(SnakeBoss::kCollisionFlag), 0u);
}

// The pilot's arrival placard starts when the point the head follows comes on screen, wherever the head itself is.
TEST(SnakeBossBodyTest, ThePilotSeesTheSnakeAtThePointItsHeadFollows)
{
    // It is static so the capture-free start hook can count into it. The view globals are saved
    // here and put back after the cases.
    static int arrivals = 0;
    const double saved[4] = {Transformation::visibleAreaHalfWidth, Transformation::visibleAreaHalfHeight,
        Transformation::shipTargetX, Transformation::shipTargetY};
    BossPilotHud::accepts = [] { return true; };
    BossPilotHud::start = [](uint32_t, uint32_t, double, bool) {
        ++arrivals;
        return 0.0;
    };
    struct Case {
        const char* what;
        bool drivenPointInView; // else only the head's centre is
    };
    for (const Case& c : {Case {"the driven point in view, the head not", true},
             Case {"the head in view, the driven point not", false}}) {
        SCOPED_TRACE(c.what);
        OneSnake one(Snake(2));
        SnakeBoss* boss = one.world.Start(0, 0.0, 0.0);
        ASSERT_NE(boss, nullptr);
        boss->properties.pilot.arrivalOn = 1;
        boss->properties.pilot.arrivalIndex = 5;
        boss->pilot.Initialize(boss->properties.pilot);
        const double driven = boss->y;
        const double head = boss->head.centreY;
        // The two points must lie clearly apart so that an edge halfway between them separates
        // them.
        ASSERT_GT(std::fabs(driven - head), 8.0);
        // A view whose near edge lies halfway between the two points, the rest far on the chosen one's side.
        const double edge = (driven + head) / 2.0;
        const double side = (c.drivenPointInView ? driven : head) > edge ? 1.0 : -1.0;
        // The view is 2000 tall and centred 1000 beyond the edge, so it spans outward from the
        // edge on the chosen side. Only the chosen point falls inside it.
        Transformation::visibleAreaHalfWidth = 1000.0;
        Transformation::visibleAreaHalfHeight = 1000.0;
        Transformation::shipTargetX = boss->x;
        Transformation::shipTargetY = edge + side * 1000.0;
        arrivals = 0;
        one.world.Step();
        // A placard starts exactly once, and only when the followed point is in view.
        EXPECT_EQ(arrivals, c.drivenPointInView ? 1 : 0);
    }
    BossPilotHud::accepts = nullptr;
    BossPilotHud::start = nullptr;
    Transformation::visibleAreaHalfWidth = saved[0];
    Transformation::visibleAreaHalfHeight = saved[1];
    Transformation::shipTargetX = saved[2];
    Transformation::shipTargetY = saved[3];
}

TEST(SnakeBossBodyTest, TurretGroupsWakeAndSleepByThePlayersDistanceFromTheirPart)
{
    struct Case {
        const char* name;
        bool startAwake;
        double playerDistance; // from the head's centre, awareness 256
        bool carrierAtHead;
        bool awakeAfter;
    };
    // Both comparisons with the awareness distance of 256 are strict. At exactly 256, an awake
    // group stays awake and a sleeping one stays asleep.
    const Case cases[] = {
        {"far: the group falls asleep", true, 600.0, false, false},
        {"near: a sleeping group wakes", false, 100.0, false, true},
        {"exactly at the distance: an awake group stays awake", true, 256.0, false, true},
        {"exactly at the distance: a sleeping group stays asleep", false, 256.0, false, false},
        {"near but by the carrier: it never wakes", false, 100.0, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto record = Snake(1);
        record.headTurret.used[0] = 1;
        record.headTurret.id[0] = 1000;
        OneSnake one(record);
        SnakeBoss* boss = one.world.Start(0, 0.0, 0.0);
        ASSERT_NE(boss, nullptr);
        // Zero speed and a far-off bearing change keep the head still, so the player's distance
        // from its centre stays as set.
        boss->speed = 0.0f;
        boss->nextBearingTime = 1e9;
        boss->head.turretsAwake = test.startAwake;
        one.world.ground.playerX = 0.0;
        one.world.ground.playerY = boss->head.centreY + test.playerDistance;
        // A carrier at the head's centre keeps the group asleep even with the player near.
        if (test.carrierAtHead) {
            one.world.ground.enemies.targets.carrierX = boss->head.centreX;
            one.world.ground.enemies.targets.carrierY = boss->head.centreY;
        }
        one.world.Step();
        EXPECT_EQ(boss->head.turretsAwake, test.awakeAfter);
        const Turret& turret = boss->head.turrets[0];
        if (!test.awakeAfter)
            EXPECT_EQ(turret.state, test.startAwake ? Turret::kHolding : turret.state);
        one.world.Step();
        // An awake group's turret aims at the player's y only from the frame after it wakes.
        if (test.awakeAfter)
            EXPECT_FLOAT_EQ(turret.targetY, static_cast<float>(one.world.ground.playerY)) << "aimed from the next frame";
    }
}

TEST(SnakeBossBodyTest, ATentacleOfItsOwnHealthShieldsTheBodyUntilItIsGone)
{
    // The tough tentacle shields the body from the first frame, and the frail one does not.
    for (const uint32_t tentacle : {kToughTentacle, kFrailTentacle}) {
        SCOPED_TRACE(tentacle == kToughTentacle ? "tough tentacle" : "frail tentacle");
        auto record = Snake(1);
        record.headTentacle.used[0] = 1;
        record.headTentacle.id[0] = tentacle;
        record.headTentacle.x[0] = 12.0f;
        OneSnake one(record);
        SnakeBoss* boss = one.world.Start(0, 0.0, 0.0);
        ASSERT_NE(boss, nullptr);
        one.world.Step();
        const bool shielded = tentacle == kToughTentacle;
        EXPECT_EQ(boss->hitBlocked, shielded);
        // While shielded, shots at the head's centre miss and the head is not an active target.
        // The plane still collides with the body, and the tentacle stays a target.
        EXPECT_EQ(boss->IsColliding(boss->head.centreX, boss->head.centreY, nullptr, nullptr, nullptr), !shielded);
        EXPECT_TRUE(boss->IsShipColliding(boss->head.centreX, boss->head.centreY, 0.0, nullptr, nullptr, nullptr,
            nullptr)) << "the plane collides with a shielded body";
        EXPECT_EQ(boss->IsTargetActive(0), !shielded);
        EXPECT_TRUE(boss->IsTargetActive(boss->targetFirstHeadTentacle)) << "the tentacle itself stays a target";
        // Only the shielded case goes on to remove its tentacle.
        if (!shielded)
            continue;
        (void)boss->headTentacles[0].DamageTentacle(100.0, boss->headTentacles[0].tipX, boss->headTentacles[0].tipY);
        // 100 damage at the tip destroys the tough tentacle. Two frames later the shield is gone
        // and the head is a target again.
        one.world.Step(2);
        EXPECT_TRUE(boss->tentacleDestroyed[0][0]);
        EXPECT_FALSE(boss->hitBlocked);
        EXPECT_TRUE(boss->IsTargetActive(0));
    }
}

} // namespace
