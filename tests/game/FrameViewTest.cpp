// The view of a frame: the limits and parabolas that slide the plane towards the field's edge, the zoom's target
// and easing, and the merge of the two command records.
#include "game/FrameDraw.h"
#include "game/FrameUpdate.h"
#include "game/GameMode.h"

#include "effects/Collisions.h"
#include "shell/GameGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class FrameViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        gameAreaWidth = 800;
        gameAreaHeight = 600;
        shipX = 400.0;
        shipY = 300.0;
    }
};

double DisplayX(const ViewLimits& v, double p)
{
    return DisplayCoordinate(p, shipX, v.minimumFreeShipX, v.maximumFreeShipX, v.minimumXCoefficientA,
                             v.minimumXCoefficientB, v.minimumXCoefficientC, v.maximumXCoefficientA,
                             v.maximumXCoefficientB, v.maximumXCoefficientC);
}

TEST_F(FrameViewTest, ThePlaneStaysCentredAndSlidesSmoothlyToItsInsetAtTheEdge)
{
    auto field = std::make_unique<Collisions>();
    field->SetCollisionField(0.0, 10000.0, 0.0, 6000.0);
    const ViewLimits v = ComputeViewLimits(40.0, 30.0, *field, 1.0);
    EXPECT_EQ(v.minimumMapShipX, 40.0);
    EXPECT_EQ(v.maximumMapShipX, 9960.0);
    EXPECT_EQ(v.edgeAvoidanceMinimumMapShipX, 320.0);
    EXPECT_EQ(v.minimumFreeShipX, 800.0);
    EXPECT_EQ(v.maximumFreeShipX, 9200.0);
    struct Case {
        double p, display;
    };
    const Case cases[] = {
        {5000.0, 400.0}, {800.0, 400.0}, {40.0, 40.0}, // centre, free limit, map limit at the inset
        {9200.0, 400.0}, {9960.0, 760.0},              // and the high side: W - inset
    };
    for (const Case& test : cases)
        EXPECT_NEAR(DisplayX(v, test.p), test.display, 1e-6) << test.p;
    // No jump at the free limit: the parabola leaves it with slope 0.
    EXPECT_NEAR(DisplayX(v, 799.999), 400.0, 1e-4);
    // Zoomed in twice, the free limits move in by half the game area.
    const ViewLimits zoomed = ComputeViewLimits(40.0, 30.0, *field, 2.0);
    EXPECT_EQ(zoomed.minimumFreeShipX, 400.0);
    EXPECT_NEAR(DisplayCoordinate(40.0, shipX, zoomed.minimumFreeShipX, zoomed.maximumFreeShipX,
                                  zoomed.minimumXCoefficientA, zoomed.minimumXCoefficientB,
                                  zoomed.minimumXCoefficientC, 0, 0, 0),
                80.0, 1e-6);
}

TEST_F(FrameViewTest, ANarrowFieldMergesTheFreeLimitsAndNeverDividesByZero)
{
    auto field = std::make_unique<Collisions>();
    field->SetCollisionField(0.0, 1200.0, 0.0, 1200.0);
    const ViewLimits v = ComputeViewLimits(40.0, 30.0, *field, 1.0);
    EXPECT_EQ(v.minimumFreeShipX, 600.0);
    EXPECT_EQ(v.maximumFreeShipX, 600.0);
    EXPECT_NEAR(DisplayX(v, 40.0), 40.0, 1e-6);
    EXPECT_NEAR(DisplayX(v, 1160.0), 760.0, 1e-6);
    // An inset that puts the map limit on the free limit: flat at the limit's display point, not NaN.
    auto tiny = std::make_unique<Collisions>();
    tiny->SetCollisionField(0.0, 1600.0, 0.0, 1200.0);
    const ViewLimits flat = ComputeViewLimits(800.0, 600.0, *tiny, 1.0);
    EXPECT_EQ(flat.minimumFreeShipX, flat.minimumMapShipX);
    EXPECT_TRUE(std::isfinite(DisplayX(flat, 700.0)));
    EXPECT_EQ(DisplayX(flat, 700.0), 800.0);
}

TEST_F(FrameViewTest, TheZoomTargetAndItsEasing)
{
    struct Case {
        GameMode mode;
        bool key;
        uint32_t stage;
        double target;
    };
    const Case cases[] = {
        {kShipSelectMode, false, 3, 2.0}, {kPlayMode, true, 40, 2.0}, {kPlayMode, false, 40, 0.5},
        {kPlayMode, false, 41, 0.5},      {kPlayMode, false, 6, 0.667}, {kPlayMode, false, 9, 0.667},
        {kPlayMode, false, 10, 1.0},      {kPlayMode, false, 16, 0.667}, {kPlayMode, false, 20, 1.0},
        {kPlayMode, false, 21, 0.667},    {kPlayMode, false, 29, 0.667}, {kPlayMode, false, 30, 1.0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ZoomTarget(test.mode, test.key, test.stage), test.target) << test.stage;
    // 1% of (2.5 - s) per 0.01 s step towards 2.0, 1% of (s - 0.8) back towards 1.0, never past the target.
    EXPECT_NEAR(EaseZoom(1.0, 2.0, 0.01), 1.015, 1e-12);
    EXPECT_NEAR(EaseZoom(2.0, 1.0, 0.01), 1.988, 1e-12);
    EXPECT_EQ(EaseZoom(1.999, 2.0, 1.0), 2.0);
    EXPECT_EQ(EaseZoom(1.001, 1.0, 1.0), 1.0);
}

TEST(FrameCommands, TheDeviceWinsTurnAndThrustAndFlagsComeFromEither)
{
    InputCommands keyboard;
    keyboard.turn = -1.0;
    keyboard.thrust = 1.0;
    keyboard.firePrimary = true;
    InputCommands device;
    device.turn = 0.25;
    device.roll = true;
    InputCommands merged = MergeCommands(keyboard, device);
    EXPECT_EQ(merged.turn, 0.25);
    EXPECT_EQ(merged.thrust, 1.0) << "a device thrust of 0 leaves the keyboard's";
    EXPECT_TRUE(merged.firePrimary);
    EXPECT_TRUE(merged.roll);
    EXPECT_FALSE(merged.strafe);
}

} // namespace
