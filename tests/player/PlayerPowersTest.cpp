// The escort's spring-following planes and the mecha form's 256 tiles over time.
#include "FlightTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace flighttest;

namespace {

class PlayerPowersTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // An animated normal image gives the plane its half width and height (16): the escorts fly 48 units to
        // either side and 24 behind.
        record.normalImageAnimated = 1;
        Start();
    }
};

TEST_F(PlayerPowersTest, EscortsSpringIntoFormationAndLeaveAfterTheirTime)
{
    const double start = Now();
    plane.StartEscortMode(5.0);
    EXPECT_EQ(plane.escort1X, 0.0F);
    EXPECT_EQ(plane.escort1Y, 0.0F);
    struct Row {
        double time;
        double tolerance; // of both escorts from their formation points
    };
    // Spring 10 and damping 5 against the plane's velocity settle within about three seconds, the escorts then
    // one frame's travel (1 unit) ahead of their formation points: the spring pulls from where they were.
    for (const Row& row : {Row {0.5, 30.0}, Row {3.0, 0.05}, Row {3.5, 0.01}}) {
        RunUntil(start + row.time);
        EXPECT_NEAR(plane.escort1X, plane.x - 48.0, row.tolerance);
        EXPECT_NEAR(plane.escort1Y, plane.y - 23.0, row.tolerance);
        EXPECT_NEAR(plane.escort2X, plane.x + 48.0, row.tolerance);
        EXPECT_NEAR(plane.escort2Y, plane.y - 23.0, row.tolerance);
    }
    EXPECT_GT(std::hypot(plane.escort1X - plane.x, plane.escort1Y - plane.y), 40.0);
    // The escorts' headings follow a turn with a spring of their own: lagging by rate x 10 / 50 while it lasts,
    // settling once it ends.
    RunUntil(start + 4.0, [&] { plane.TurnAircraft(0.25); });
    EXPECT_NEAR(plane.heading - plane.escort1Heading, 0.25 * kPi * 0.2, 0.02);
    RunUntil(start + 4.9);
    EXPECT_NEAR(plane.escort1Heading, plane.heading, 0.02);
    EXPECT_NEAR(plane.escort2Heading, plane.heading, 0.02);
    // A second start does not extend the escort.
    plane.StartEscortMode(100.0);
    RunUntil(start + 5.5);
    EXPECT_TRUE(plane.escortEnding);
    EXPECT_NEAR(plane.escortLeaveFraction, 0.5, 0.02);
    RunUntil(start + 6.05);
    EXPECT_FALSE(plane.escortActive);
}

TEST_F(PlayerPowersTest, MechaBlendFormsHoldsAndReturns)
{
    struct Row {
        double time;
        double blend;
        bool active;
    };
    struct Case {
        double duration;
        std::vector<Row> rows;
    };
    // 10 s: formed over 0.5 s, back over the last 0.5 s. 0.6 s: formed at 0.3 s and returning at once.
    const Case cases[] = {
        {10.0, {{0.25, 0.5, true}, {0.5, 0.0, true}, {5.0, 0.0, true}, {9.75, 0.5, true}, {10.05, 1.0, false}}},
        {0.6, {{0.15, 0.5, true}, {0.3, 0.0, true}, {0.45, 0.5, true}, {0.65, 1.0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Start();
        const double start = Now();
        plane.InitializeMechaMode(c.duration);
        for (const Row& row : c.rows) {
            RunUntil(start + row.time);
            EXPECT_NEAR(plane.mechaBlend, row.blend, 0.03) << row.time;
            EXPECT_EQ(plane.mechaActive, row.active) << row.time;
        }
    }
}

TEST_F(PlayerPowersTest, MechaTilesFlyHomeOnTheirSpringsAndAwayAgain)
{
    record.hasMechaImage = 1;
    Start();
    const double start = Now();
    plane.InitializeMechaMode(4.0);
    // The mecha image is 64 wide against the plane's 32: weapons reach twice as far; tiles are 4 x 4.
    EXPECT_EQ(plane.mechaScale, 2.0F);
    EXPECT_EQ(plane.primaryWeapon.scale, 2.0);
    EXPECT_EQ(plane.tileWidth, 4.0F);
    EXPECT_EQ(plane.tileHomeX[0], -30.0F);
    EXPECT_EQ(plane.tileHomeY[255], 30.0F);
    Step();
    uint32_t started = 0;
    for (uint32_t k = 0; k < PlayerAircraft::kMechaTiles; ++k) {
        EXPECT_GE(plane.tileStart[k], start);
        EXPECT_LT(plane.tileStart[k], start + 0.5);
        started += plane.tileStarted[k] ? 1 : 0;
    }
    EXPECT_LT(started, 10U);
    // By 2.5 s every tile is assembled and settled where its spring balances the damping against the plane's
    // own velocity (heading 0, 100 units per second along y).
    RunUntil(start + 2.5);
    for (const uint32_t k : {0U, 17U, 128U, 255U}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(plane.tileStarted[k]);
        EXPECT_EQ(plane.tileProgress[k], 1.0F);
        EXPECT_NEAR(plane.tileX[k], plane.tileHomeX[k], 0.5);
        const double lag = 100.0 * plane.tileDamping[k] / plane.tileStiffness[k];
        EXPECT_NEAR(plane.tileY[k], plane.tileHomeY[k] - lag, 0.5);
        EXPECT_NEAR(plane.tileAngle[k], 0.0, 0.01);
    }
    // From 3.5 s the tiles are scheduled to leave within two seconds and to be gone within two more.
    RunUntil(start + 3.6);
    EXPECT_EQ(plane.primaryWeapon.scale, 1.0);
    RunUntil(start + 8.0);
    for (uint32_t k = 0; k < PlayerAircraft::kMechaTiles; ++k) {
        EXPECT_TRUE(plane.tileFinished[k]);
        EXPECT_FALSE(plane.tileStarted[k]);
    }
    // Released tiles drift on under drag in play-field coordinates, away from the plane.
    EXPECT_TRUE(plane.mechaTransforming);
    EXPECT_GT(std::hypot(plane.tileX[0] - plane.x, plane.tileY[0] - plane.y), 64.0);
}

TEST_F(PlayerPowersTest, MechaWithoutItsImageUsesThePlanesAndBlocksManoeuvres)
{
    images.mechaImage = nullptr;
    Start();
    plane.InitializeMechaMode(3.0);
    EXPECT_EQ(plane.mechaImage, images.normalImage);
    EXPECT_EQ(plane.mechaScale, 1.0F);
    EXPECT_EQ(plane.tileWidth, 2.0F);
    Step([&] {
        plane.StartRollManeuver(true);
        plane.StartLoopManeuver();
        plane.StartAerobrakeManeuver();
    });
    EXPECT_EQ(plane.maneuver, PlayerAircraft::kNoManeuver);
    // A death fall ends the form at the next update.
    plane.InitiateDeathFall();
    EXPECT_EQ(plane.mechaEnd, 0.0F);
    plane.UpdateMechaMode();
    EXPECT_FALSE(plane.mechaActive);
}

} // namespace
