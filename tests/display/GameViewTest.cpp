// The mapping of the game area onto the window: projection, game rectangle, scissor box and mouse conversion.
#include "display/GameView.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: window and game sizes and the three flags, then the expected projection
// bounds in game units, the game rectangle in window pixels and the scissor box.
struct ViewCase {
    const char* name;
    int32_t windowWidth;
    int32_t windowHeight;
    uint32_t gameWidth;
    uint32_t gameHeight;
    bool scale;
    bool square;
    bool runInWindow;
    // Bounds beyond 0 and the game size are the margins or bands around the game area, measured in
    // game units.
    double left, right, bottom, top;
    int16_t gameLeft, gameBottom, gameRight, gameTop;
    bool scissor;
    int32_t scissorX, scissorY, scissorWidth, scissorHeight;
};

TEST(GameViewTest, ProjectionGameRectangleAndScissorFollowTheSettings)
{
    // Unscaled 1024 x 768 around 800 x 600 gives margins of (1024 - 800) / 2 = 112 and (768 - 600)
    // / 2 = 84 pixels. Scaled 1280 x 1024 gives 1.6 pixels per unit, 600 x 1.6 = 960, so bands of
    // 32 pixels, or 20 units. A game area bigger than the window is fitted: 768 / 1024 = 0.75,
    // making 960 pixels wide, 32-pixel margins, 42.67 units. At 800 x 1024, 800 / 1024 = 0.78125
    // gives 600 pixels high, 212-pixel bands, 271.36 units.
    const ViewCase cases[] = {
        { "scaled with square pixels, bands above and below", 1280, 1024, 800, 600, true, true, false,
            0, 800, -20, 620, 0, 32, 1280, 992, false, 0, 0, 0, 0 },
        { "unscaled, centred with margins and a scissor box", 1024, 768, 800, 600, false, false, false,
            -112, 912, -84, 684, 112, 84, 912, 684, true, 112, 84, 800, 600 },
        { "unscaled in a window: no scissor box", 1024, 768, 800, 600, false, true, true,
            -112, 912, -84, 684, 112, 84, 912, 684, false, 0, 0, 0, 0 },
        { "unscaled, odd margins cut toward zero", 1025, 769, 800, 600, false, false, false,
            -112.5, 912.5, -84.5, 684.5, 112, 84, 912, 684, true, 112, 84, 800, 600 },
        { "the window is the game area", 1024, 768, 1024, 768, false, false, false,
            0, 1024, 0, 768, 0, 0, 1024, 768, false, 0, 0, 0, 0 },
        { "scaled without square pixels: stretched", 1280, 1024, 800, 600, true, false, false,
            0, 800, 0, 600, 0, 0, 1280, 1024, false, 0, 0, 0, 0 },
        { "scaled with square pixels, bands left and right", 1920, 1080, 1024, 768, true, true, false,
            -170.666666, 1194.666666, 0, 768, 240, 0, 1680, 1080, false, 0, 0, 0, 0 },
        { "a window smaller than the game area is fitted, never given negative margins", 1024, 768, 1280, 1024, false, false, false,
            -42.666666, 1322.666666, 0, 1024, 32, 0, 992, 768, true, 32, 0, 960, 768 },
        { "narrower but taller than the game area", 800, 1024, 1024, 768, false, false, false,
            0, 1024, -271.36, 1039.36, 0, 212, 800, 812, true, 0, 212, 800, 600 },
        { "an empty window counts as the game area", 0, 0, 800, 600, false, false, false,
            0, 800, 0, 600, 0, 0, 800, 600, false, 0, 0, 0, 0 },
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameView view = GameView::Compute(c.windowWidth, c.windowHeight, c.gameWidth, c.gameHeight, c.scale, c.square, c.runInWindow);
        EXPECT_NEAR(view.viewLeft, c.left, 1e-4);
        EXPECT_NEAR(view.viewRight, c.right, 1e-4);
        EXPECT_NEAR(view.viewBottom, c.bottom, 1e-4);
        EXPECT_NEAR(view.viewTop, c.top, 1e-4);
        EXPECT_EQ(view.gameLeft, c.gameLeft);
        EXPECT_EQ(view.gameBottom, c.gameBottom);
        EXPECT_EQ(view.gameRight, c.gameRight);
        EXPECT_EQ(view.gameTop, c.gameTop);
        // However the window compares, the game rectangle never starts below pixel 0.
        EXPECT_GE(view.gameLeft, 0);
        EXPECT_GE(view.gameBottom, 0);
        EXPECT_EQ(view.scissor, c.scissor);
        // The box is compared only where a scissor is expected; otherwise its fields are not
        // checked.
        if (c.scissor) {
            EXPECT_EQ(view.scissorX, c.scissorX);
            EXPECT_EQ(view.scissorY, c.scissorY);
            EXPECT_EQ(view.scissorWidth, c.scissorWidth);
            EXPECT_EQ(view.scissorHeight, c.scissorHeight);
        }
    }
}

TEST(GameViewTest, WindowPixelsBecomeGameUnits)
{
    struct Case {
        int32_t windowWidth;
        int32_t windowHeight;
        bool scale;
        int64_t x;
        int64_t y;
        int16_t gameX;
        int16_t gameY;
    };
    // Scaled 1280 x 1024 has a 32-pixel band, so (0, 32) is game (0, 0) and (1279, 991) is (799,
    // 599). Unscaled 1024 x 768 has 112 by 84 margins, so (112, 84) is (0, 0), and a point in the
    // margin such as (100, 80) gives negative units (-12, -4) rather than being clamped.
    const Case cases[] = {
        { 1280, 1024, true, 640, 512, 400, 300 },
        { 1280, 1024, true, 0, 32, 0, 0 },
        { 1280, 1024, true, 1279, 991, 799, 599 },
        { 1024, 768, false, 112, 84, 0, 0 },
        { 1024, 768, false, 512, 384, 400, 300 },
        { 1024, 768, false, 100, 80, -12, -4 },
        { 800, 600, false, 799, 599, 799, 599 },
    };
    for (const Case& c : cases) {
        // Every case uses an 800 x 600 game area with square pixels, full screen.
        const GameView view = GameView::Compute(c.windowWidth, c.windowHeight, 800, 600, c.scale, true, false);
        int16_t gameX = 0;
        int16_t gameY = 0;
        view.ConvertDisplayToGameCoordinates(c.x, c.y, 800, 600, &gameX, &gameY);
        EXPECT_EQ(gameX, c.gameX) << c.x << ", " << c.y;
        EXPECT_EQ(gameY, c.gameY) << c.x << ", " << c.y;
    }
}

} // namespace
