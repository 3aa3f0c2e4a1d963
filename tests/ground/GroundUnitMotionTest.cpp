// The nine motions along a placed path, as positions and headings over steps; the rounded rectangle's resumption
// after a freeze.
#include "GroundTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace groundtest;

namespace {

constexpr double kPi = std::numbers::pi;

struct Sample {
    double seconds; // since the start
    double x, y;    // relative to the placement
};

class GroundUnitMotionTest : public testing::Test {
protected:
    // A unit of the motion type at (500, 300), its phase at 0; `sheet` gives it a 32 x 32 hull.
    GroundUnit* Place(uint32_t motionType, double speed, double width, double height, double pathAngle = 0.0,
        double rotation = 0.0, bool sheet = false)
    {
        auto record = Unit();
        record.motionType = motionType;
        record.speed = static_cast<float>(speed);
        record.motionTurnRate = 90.0f;
        if (sheet) {
            record.baseImageOn = 1;
            record.baseImageID = GroundTestWorld::kSheet;
        }
        world.Add(1000, record);
        world.Load();
        GroundUnit* unit = world.Start(0, kX, kY, rotation, width, height, pathAngle);
        unit->motionPhase = 0.0f;
        return unit;
    }

    void Step(int count = 1)
    {
        world.Step(count);
        done += count;
    }

    // Steps on to each sample's time since the start and compares the position.
    void Follow(GroundUnit* unit, const std::vector<Sample>& samples, double tolerance)
    {
        for (const Sample& sample : samples) {
            const int target = static_cast<int>(std::lround(sample.seconds * 100.0));
            Step(target - done);
            SCOPED_TRACE(sample.seconds);
            EXPECT_NEAR(unit->x - kX, sample.x, tolerance);
            EXPECT_NEAR(unit->y - kY, sample.y, tolerance);
        }
    }

    static constexpr double kX = 500.0;
    static constexpr double kY = 300.0;
    GroundTestWorld world;
    int done = 0; // steps since the start
};

TEST_F(GroundUnitMotionTest, StandingStillKeepsThePlacementAndItsBearing)
{
    GroundUnit* unit = Place(1, 50.0, 200.0, 100.0, 0.3, 1.25);
    Follow(unit, {{0.5, 0, 0}, {3.0, 0, 0}}, 1e-9);
    EXPECT_FLOAT_EQ(unit->heading, 1.25f);
    EXPECT_FLOAT_EQ(+unit->velocityX, 0.0f);
}

TEST_F(GroundUnitMotionTest, BackAndForthRunsHalfTheWidthEachWayInOneCycle)
{
    // Width 200 at 50 units a second: a cycle of 8 s along the path angle (here +y).
    GroundUnit* unit = Place(2, 50.0, 200.0, 0.0, 0.0, 0.4);
    Follow(unit, {{1.0, 0, 50}, {2.0, 0, 100}, {3.0, 0, 50}, {4.0, 0, 0}, {6.0, 0, -100}, {7.0, 0, -50}, {8.0, 0, 0}},
        0.2);
    EXPECT_FLOAT_EQ(unit->heading, 0.4f) << "type 2 keeps its bearing";
}

TEST_F(GroundUnitMotionTest, TheSpinningShuttleTurnsOnceACycle)
{
    // Path angle pi/2: the shuttle runs along +x.
    GroundUnit* unit = Place(3, 50.0, 200.0, 0.0, kPi / 2.0);
    Follow(unit, {{2.0, 100, 0}, {4.0, 0, 0}}, 0.2);
    EXPECT_NEAR(unit->heading, 2.0 * kPi * 0.5 - kPi / 2.0, 0.01) << "half a cycle: a quarter turn past its bearing";
    Follow(unit, {{6.0, -100, 0}}, 0.2);
    EXPECT_NEAR(unit->heading, 2.0 * kPi * 0.75 - kPi / 2.0, 0.01);
}

TEST_F(GroundUnitMotionTest, TheEllipsesCircleTheCentreOneWayAndTheOther)
{
    // A square path of 200: a circle of radius 100 in 8 s; type 4 goes left from the top, type 5 right.
    const double speed = 200.0 * kPi / 8.0;
    GroundUnit* unit = Place(4, speed, 200.0, 200.0);
    Step();
    EXPECT_NEAR(unit->x - kX, 0.0, 1.0);
    EXPECT_NEAR(unit->y - kY, 100.0, 0.1) << "phase 0 stands at the top of the circle";
    Follow(unit, {{1.0, -70.71, 70.71}, {2.0, -100, 0}, {4.0, 0, -100}, {6.0, 100, 0}}, 0.5);
    GroundTestWorld otherWorld;
    auto record = Unit();
    record.motionType = 5;
    record.speed = static_cast<float>(speed);
    otherWorld.Add(1000, record);
    otherWorld.Load();
    GroundUnit* other = nullptr;
    ASSERT_TRUE(otherWorld.pool.StartGroundUnit(0, kX, kY, 0.0, 200.0, 200.0, 0.0, &other));
    other->motionPhase = 0.0f;
    otherWorld.Step(200);
    EXPECT_NEAR(other->x - kX, 100.0, 0.5);
    EXPECT_NEAR(other->y - kY, 0.0, 0.5);
}

TEST_F(GroundUnitMotionTest, TheEllipseHeadingFollowsTheDirectionOfTravel)
{
    GroundUnit* unit = Place(4, 200.0 * kPi / 8.0, 200.0, 200.0);
    world.Step(100); // phase 1/8: upper left, travelling down and to the left
    EXPECT_NEAR(unit->heading, -3.0 * kPi / 4.0, 0.02);
    EXPECT_LT(unit->velocityX, 0.0f);
    EXPECT_LT(unit->velocityY, 0.0f);
}

TEST_F(GroundUnitMotionTest, TheWandererTurnsOnTheSpotThenDrivesToAPointOfTheEllipse)
{
    GroundUnit* unit = Place(6, 40.0, 300.0, 200.0);
    world.Step();
    // The first decision faces the chosen point at once; a zero turn ends on the next step.
    world.Step();
    EXPECT_FLOAT_EQ(unit->turnSpeed, 0.0f);
    const double drive = unit->driveTime;
    const double heading = unit->heading;
    world.Step(static_cast<int>(drive * 100.0) - 1);
    const double u = unit->x - kX;
    const double v = unit->y - kY;
    EXPECT_NEAR(u * u / (100.0 * 100.0) + v * v / (150.0 * 150.0), 1.0, 0.02) << "it stops on the ellipse";
    EXPECT_FLOAT_EQ(unit->heading, static_cast<float>(heading)) << "straight all the way";
    // The next point is chosen from there: the unit turns on the spot at 90 degrees a second.
    world.Step(3);
    ASSERT_NE(unit->turnSpeed, 0.0f);
    const double x = unit->x;
    const double y = unit->y;
    const double before = unit->heading;
    world.Step(10);
    EXPECT_DOUBLE_EQ(unit->x, x);
    EXPECT_DOUBLE_EQ(unit->y, y);
    EXPECT_NEAR(std::fabs(std::remainder(unit->heading - before, 2.0 * kPi)), 0.1 * kPi / 2.0, 0.01);
}

TEST_F(GroundUnitMotionTest, RandomArcsStayInsideThePathRectangle)
{
    // A long thin path turned by 30 degrees: 600 along, 160 across.
    GroundUnit* unit = Place(7, 60.0, 600.0, 160.0, kPi / 6.0);
    double widest = 0.0;
    for (int step = 0; step < 6000; ++step) {
        world.Step();
        const double ox = unit->x - kX;
        const double oy = unit->y - kY;
        const double across = ox * std::cos(kPi / 6.0) - oy * std::sin(kPi / 6.0);
        const double along = ox * std::sin(kPi / 6.0) + oy * std::cos(kPi / 6.0);
        ASSERT_LE(std::fabs(across), 80.0 + 2.0) << "step " << step;
        ASSERT_LE(std::fabs(along), 300.0 + 2.0) << "step " << step;
        widest = std::max(widest, std::fabs(along));
    }
    EXPECT_GT(widest, 100.0) << "it roams the length of the path";
}

TEST_F(GroundUnitMotionTest, TheRoundedRectangleRunsItsEightSegmentsBothWays)
{
    // Width 400 along +y, height 200 across, a 32-unit hull: corner radius 32, straights of 136 and 336, 50 a second.
    // Type 8 starts at (h/2 - r, w/2) heading -x; type 9 at (-h/2 + r, w/2) heading +x.
    GroundUnit* unit = Place(8, 50.0, 400.0, 200.0, 0.0, 0.0, true);
    ASSERT_FLOAT_EQ(unit->cornerRadius, 32.0f);
    const double corner = (kPi / 2.0) / (50.0 / 32.0);
    world.Step();
    EXPECT_NEAR(unit->x - kX, 68.0, 1.0);
    EXPECT_NEAR(unit->y - kY, 200.0, 1e-3);
    EXPECT_NEAR(unit->heading, 3.0 * kPi / 2.0, 1e-6);
    Follow(unit, {{2.72, -68, 200}, {2.72 + corner, -100, 168}, {2.72 + corner + 6.72, -100, -168},
                     {2 * 2.72 + 2 * corner + 6.72, 68, -200}},
        1.0);

    GroundTestWorld otherWorld;
    auto record = Unit();
    record.motionType = 9;
    record.speed = 50.0f;
    record.baseImageOn = 1;
    record.baseImageID = GroundTestWorld::kSheet;
    otherWorld.Add(1000, record);
    otherWorld.Load();
    GroundUnit* other = nullptr;
    ASSERT_TRUE(otherWorld.pool.StartGroundUnit(0, kX, kY, 0.0, 400.0, 200.0, 0.0, &other));
    const int steps[] = {1, 272, static_cast<int>(std::lround(corner * 100.0)), 672};
    const double expected[4][2] = {{-68, 200}, {68, 200}, {100, 168}, {100, -168}};
    for (int leg = 0; leg < 4; ++leg) {
        otherWorld.Step(steps[leg]);
        SCOPED_TRACE(leg);
        EXPECT_NEAR(other->x - kX, expected[leg][0], 1.0);
        EXPECT_NEAR(other->y - kY, expected[leg][1], 1.0);
    }
}

TEST_F(GroundUnitMotionTest, ARoundedRectangleUnitFrozenForThreeSecondsGoesOnFromWhereItStood)
{
    GroundUnit* unit = Place(8, 50.0, 400.0, 200.0, 0.0, 0.0, true);
    world.Step(200); // inside the first straight
    const double x = unit->x;
    GroundUnit::enemyUnitsFrozen = true;
    world.Step(300);
    EXPECT_DOUBLE_EQ(unit->x, x);
    GroundUnit::enemyUnitsFrozen = false;
    world.Step();
    EXPECT_NEAR(unit->x, x - 0.5, 0.05) << "one step on, not three seconds on";
    world.Step(100);
    // 0.72 s to the straight's end, then 0.29 s round the corner of radius 32 at 50 / 32 radians a second.
    EXPECT_NEAR(unit->x - kX, -68.0 - 32.0 * std::sin(0.29 * 50.0 / 32.0), 1.0) << "into the corner";
    EXPECT_LT(unit->y - kY, 200.0);
}

} // namespace
