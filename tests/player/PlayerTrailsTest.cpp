// The contrail and swoosh rings: when they are laid, how their points age, and the widths they are laid with.
#include "FlightTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace flighttest;

namespace {

class PlayerTrailsTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        record.hasContrails = 1;
        record.hasSwooshes = 1;
        Start();
        ASSERT_TRUE(plane.contrailAvailable);
        ASSERT_TRUE(plane.swooshAvailable);
    }
    // Frames of ageing only: the clock advances and the rings age, nothing is laid.
    void Age(double until)
    {
        while (Now() < until - kStep / 2) {
            world.SetNow(Now() + kStep);
            plane.UpdateContrail();
            plane.UpdateSwoosh();
        }
    }
    // The width of a point's left ribbon, edge to edge.
    static double Width(const RibbonSections& point)
    {
        return std::hypot(point.leftEdgeBX - point.leftEdgeAX, point.leftEdgeBY - point.leftEdgeAY);
    }
};

TEST_F(PlayerTrailsTest, AContrailPointStaysOpaqueTwoSecondsThenFadesAndBecomesATail)
{
    const double written = Now();
    plane.ActivateContrail();
    const uint32_t head = plane.contrailHead;
    const ContrailPoint& point = plane.contrailRing[head];
    EXPECT_EQ(point.state, ContrailPoint::kLive);
    struct Row {
        double age;
        uint32_t state;
        double fade;
    };
    const Row rows[] = {
        {1.99, ContrailPoint::kLive, 0.0},
        {2.875, ContrailPoint::kFading, 0.5},
        {3.7, ContrailPoint::kFading, 0.971},
        {3.8, ContrailPoint::kTail, 1.0},
    };
    for (const Row& row : rows) {
        Age(written + row.age);
        EXPECT_EQ(point.state, row.state) << row.age;
        EXPECT_NEAR(point.fade, row.fade, 0.01) << row.age;
    }
    EXPECT_TRUE(plane.contrailIdle);
    // The edges drifted 5 to 10 units per second toward the lower right while the centres stayed.
    const double driftX = point.sections.leftEdgeAX - (point.sections.leftCentreX - 4.0);
    const double driftY = point.sections.leftEdgeAY - point.sections.leftCentreY;
    EXPECT_GT(driftX, 0.0);
    EXPECT_LT(driftY, 0.0);
    EXPECT_GT(std::hypot(driftX, driftY), 5.0 * 3.0);
    EXPECT_LT(std::hypot(driftX, driftY), 10.0 * 3.9);
}

TEST_F(PlayerTrailsTest, ANewContrailTapersInFromANarrowTransparentTail)
{
    plane.ActivateContrail();
    const ContrailPoint& head = plane.contrailRing[plane.contrailHead];
    const ContrailPoint& tail = plane.contrailRing[(plane.contrailHead + 127) % 128];
    EXPECT_EQ(tail.state, ContrailPoint::kTail);
    EXPECT_EQ(tail.fade, 1.0F);
    EXPECT_NEAR(Width(tail.sections), 1.6, 1e-4);
    EXPECT_NEAR(Width(head.sections), 8.0, 1e-4);
    // The head follows the plane every frame and a new point is begun every 0.05 s.
    const uint32_t first = plane.contrailHead;
    for (int frame = 0; frame < 12; ++frame) {
        world.SetNow(Now() + kStep);
        plane.ActivateContrail();
    }
    EXPECT_EQ(plane.contrailHead, (first + 2) % 128);
}

TEST_F(PlayerTrailsTest, ContrailsLieAtTheWingTipsForeshortenedByTheLean)
{
    struct Case {
        float cosRoll;
        double offset;
    };
    for (const Case& c : {Case {1.0F, 16.0}, Case {0.5F, 8.0}}) {
        Start();
        plane.cosRoll = c.cosRoll;
        plane.ActivateContrail();
        const ContrailPoint& head = plane.contrailRing[plane.contrailHead];
        EXPECT_NEAR(head.sections.leftCentreX, -c.offset, 1e-4);
        EXPECT_NEAR(head.sections.rightCentreX, c.offset, 1e-4);
    }
}

TEST_F(PlayerTrailsTest, AContrailIsWantedForASecondAfterItStarts)
{
    // Thrust at 1.6 lays a contrail; without the afterburner it falls below 1.5 after 0.2 s, and the contrail still
    // lasts until a second after it started.
    plane.thrustFactor = 1.6F;
    const double start = Now() + kStep;
    Step();
    EXPECT_TRUE(plane.contrailActive);
    RunUntil(start + 0.9);
    EXPECT_LT(plane.thrustFactor, 1.5F);
    EXPECT_TRUE(plane.contrailActive);
    RunUntil(start + 1.1);
    EXPECT_FALSE(plane.contrailActive);
    // A teleported frame lays nothing, so the next one starts a new trail.
    plane.StartLoopManeuver();
    Step([&] { plane.ShipWasTeleported(); });
    EXPECT_FALSE(plane.contrailActive);
    Step();
    EXPECT_TRUE(plane.contrailActive);
}

TEST_F(PlayerTrailsTest, SwooshWidthsAndFadeTimesFollowTheAfterburnerAndTheLean)
{
    struct Case {
        const char* name;
        float afterburner;
        float roll;
        double halfWidth;
        double fadeTime;
    };
    const Case cases[] = {
        {"cruise", 0.0F, 0.0F, 3.0, 0.05},
        {"full afterburner", 1.0F, 0.0F, 6.0, 0.35},
        {"full afterburner at a 60-degree lean", 1.0F, 60.0F, 3.0, 0.35},
        {"edge-on at 90 degrees", 1.0F, 90.0F, 0.0, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        plane.afterburnerFraction = c.afterburner;
        plane.roll = c.roll;
        plane.ActivateSwoosh();
        const SwooshPoint& head = plane.swooshRing[plane.swooshHead];
        EXPECT_EQ(plane.swooshHead, 4U); // a new swoosh restarts at the start of the ring
        EXPECT_NEAR(head.halfWidth, c.halfWidth, 0.01); // the cosine from the 7200-entry table
        EXPECT_NEAR(head.fadeTime, c.fadeTime, 1e-6);
    }
}

TEST_F(PlayerTrailsTest, FadingSwooshPointsNarrowToHalfTheirWidth)
{
    plane.afterburnerFraction = 1.0F;
    const double laid = Now();
    plane.ActivateSwoosh();
    const SwooshPoint& head = plane.swooshRing[plane.swooshHead];
    plane.UpdateSwoosh();
    EXPECT_EQ(head.state, ContrailPoint::kFading);
    EXPECT_NEAR(Width(head.sections), 12.0, 1e-3);
    Age(laid + 0.34);
    EXPECT_NEAR(head.fade, 0.34 / 0.35, 0.01);
    EXPECT_NEAR(Width(head.sections), 12.0 * (1.0 - 0.5 * 0.34 / 0.35), 0.05);
    Age(laid + 0.4);
    EXPECT_EQ(head.state, ContrailPoint::kTail);
    EXPECT_TRUE(plane.swooshIdle);
}

} // namespace
