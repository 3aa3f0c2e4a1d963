// The view: start-up values, the play-field to display conversion and culling against the visible area.
#include "foundation/Transformation.h"

#include <gtest/gtest.h>

namespace {

// The view's statics as a test found them, put back when it ends, so that the start-up values hold for the next
// run of the test in the same process.
class ViewRestorer {
public:
    // Runs on scope exit even after a failed EXPECT, putting back all ten statics saved at
    // construction.
    ~ViewRestorer()
    {
        Transformation::visibleAreaLeft = left;
        Transformation::visibleAreaRight = right;
        Transformation::visibleAreaBottom = bottom;
        Transformation::visibleAreaTop = top;
        Transformation::visibleAreaHalfWidth = halfWidth;
        Transformation::visibleAreaHalfHeight = halfHeight;
        Transformation::shipTargetX = targetX;
        Transformation::shipTargetY = targetY;
        Transformation::shipTargetDisplayX = targetDisplayX;
        Transformation::shipTargetDisplayY = targetDisplayY;
    }

private:
    // Each member copies its static when the restorer is built. The snapshot is taken at the
    // declaration, which is why the restorer comes first in the test.
    double left = Transformation::visibleAreaLeft;
    double right = Transformation::visibleAreaRight;
    double bottom = Transformation::visibleAreaBottom;
    double top = Transformation::visibleAreaTop;
    double halfWidth = Transformation::visibleAreaHalfWidth;
    double halfHeight = Transformation::visibleAreaHalfHeight;
    double targetX = Transformation::shipTargetX;
    double targetY = Transformation::shipTargetY;
    double targetDisplayX = Transformation::shipTargetDisplayX;
    double targetDisplayY = Transformation::shipTargetDisplayY;
};

TEST(Transformation, ConvertsAndCullsWithStrictEdges)
{
    // Declared before anything changes the statics, so the values from before start-up are the
    // ones saved.
    const ViewRestorer restorer;
    // Values before start-up set-up.
    EXPECT_EQ(Transformation::visibleAreaRight, 128.0);
    EXPECT_EQ(Transformation::visibleAreaHalfHeight, 64.0);
    EXPECT_TRUE(Transformation::Initialize());

    // An 800 by 600 area puts the left edge at 0 and the top at 600, with half-sizes of 400 and
    // 300.
    Transformation::SetVisibleArea(800.0, 600.0);
    EXPECT_EQ(Transformation::visibleAreaLeft, 0.0);
    EXPECT_EQ(Transformation::visibleAreaTop, 600.0);
    EXPECT_EQ(Transformation::visibleAreaHalfWidth, 400.0);
    EXPECT_EQ(Transformation::visibleAreaHalfHeight, 300.0);

    Transformation::shipTargetX = 5000.0;
    Transformation::shipTargetY = -200.0;
    Transformation::shipTargetDisplayX = 400.0;
    Transformation::shipTargetDisplayY = 300.0;
    // The ship's target maps onto its display point, and other points keep their distance from it
    // at scale 1. x = 4600 is 400 left of 5000, so it shows at 0. y = 100 is 300 above -200, so it
    // shows at 600.
    EXPECT_EQ(Transformation::DisplayX(5000.0), 400.0);
    EXPECT_EQ(Transformation::DisplayY(-200.0), 300.0);
    EXPECT_EQ(Transformation::DisplayX(4600.0), 0.0);
    EXPECT_EQ(Transformation::DisplayY(100.0), 600.0);

    // Edges are strict. A circle at -10 with radius 10 only touches x = 0 and stays hidden. At
    // -9.5 it reaches 0.5 past the edge and counts as visible. At 809 its left side is at 799,
    // inside 800.
    const struct {
        const char* name;
        double x;
        double y;
        double radius;
        bool visible;
    } cases[] = {
        {"centre", 400.0, 300.0, 0.0, true},
        {"touching the left edge", -10.0, 300.0, 10.0, false},
        {"reaching over the left edge", -9.5, 300.0, 10.0, true},
        {"touching the right edge", 810.0, 300.0, 10.0, false},
        {"reaching over the right edge", 809.0, 300.0, 10.0, true},
        {"touching the bottom", 400.0, -16.0, 16.0, false},
        {"touching the top", 400.0, 616.0, 16.0, false},
        {"reaching over the top", 400.0, 615.0, 16.0, true},
        {"a point on the left edge", 0.0, 300.0, 0.0, false},
        {"far off with a huge radius", -5000.0, 300.0, 6000.0, true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Transformation::IsVisible(test.x, test.y, test.radius), test.visible) << test.name;
}

} // namespace
