// The menu background: item and grid layouts by view size, the steerable flight's limits, every theme drawn on
// Mesa without errors, and a read-back of the flight showing sky above and terrain below.
#include "InterfaceTestSupport.h"

#include "LogCapture.h"
#include "SpriteTestSupport.h"

#include "display/SpriteManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "interface/BackgroundDisplay.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The shape sprites take kShapeCount consecutive IDs from here. TearDown deletes up to kFirstShape
// + 15, and the five sprites from 53014 are loaded inline.
constexpr uint32_t kFirstShape = 52013;
constexpr uint32_t kWhiteSquare = 51001;
constexpr uint32_t kTerrain = 53012;
constexpr uint32_t kHeightMap = 53013;
constexpr uint32_t kWater = 53043;

// A failed ASSERT inside this helper returns from Load alone; the test goes on with the failure
// recorded.
void Load(uint32_t id, const spritetest::Sheet& sheet)
{
    const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
    ASSERT_TRUE(spriteManager.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), id)) << id;
}

// Makes a single-colour sheet of the given size; `tiled` chooses the tiled mode, which is used for
// the water.
spritetest::Sheet Plain(uint32_t width, uint32_t height, std::array<uint8_t, 4> colour, bool tiled = false)
{
    spritetest::Sheet sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.fill = colour;
    sheet.tiling = tiled ? SpriteSheetHeader::kTiled : SpriteSheetHeader::kNotTiled;
    return sheet;
}

// Each test gets an 800 x 600 context, every image Initialize asks for, and a fixed-step timer
// starting at game time 10.
class BackgroundDisplayTest : public interfacetest::GLContextTest {
protected:
    void SetUp() override
    {
        OpenContext(800, 600);
        interfacetest::ResetInterfaceState();
        ASSERT_TRUE(spriteManager.IsInitialized() || spriteManager.Initialize());
        for (uint32_t shape = 0; shape < BackgroundDisplay::kShapeCount; ++shape)
            Load(kFirstShape + shape, Plain(48, 32, {255, 255, 255, 255}));
        Load(kWhiteSquare, Plain(16, 16, {255, 255, 255, 255}));
        // The colours are distinct so the read-back can tell them apart: green terrain, blue for
        // 53014 to 53018 (counted as sky), and red water.
        Load(kTerrain, Plain(64, 64, {0, 255, 0, 255}));
        // Hills on the near half of the height map, sea level (no mesh) on the far half.
        spritetest::Sheet heights;
        heights.format = SpriteSheetHeader::kFormatLuminance;
        heights.width = 32;
        heights.height = 32;
        for (uint32_t row = 0; row < 32; ++row) {
            for (uint32_t column = 0; column < 32; ++column)
                heights.pixels.push_back(column < 16 ? static_cast<uint8_t>(40 + 6 * (row % 8)) : 0);
        }
        Load(kHeightMap, heights);
        for (uint32_t face = 0; face < 5; ++face)
            Load(53014 + face, Plain(32, 32, {0, 0, 255, 255}));
        Load(kWater, Plain(32, 32, {255, 0, 0, 255}, true));
        SetView(800, 600);
        // Fixed-step mode lets Frames advance game time by exactly fixedStep per update, which the
        // tests treat as 100 frames a second.
        videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        videoTimer.gameTime = 10.0;
        ASSERT_TRUE(background.Initialize(kFirstShape, kWhiteSquare, kTerrain, kHeightMap, 53014, 53015, 53016, 53017,
            53018, kWater));
    }
    void TearDown() override
    {
        // The last range, kTerrain to kWater, also removes the height map and the five images from
        // 53014.
        spriteManager.DeleteSprites(kFirstShape, kFirstShape + 15);
        spriteManager.DeleteSprites(kWhiteSquare, kWhiteSquare);
        spriteManager.DeleteSprites(kTerrain, kWater);
        GLContextTest::TearDown();
    }
    // StartBackgroundDisplay reads this visible area to size its items and grid, so the view must
    // be set before each start.
    static void SetView(double width, double height)
    {
        Transformation::visibleAreaLeft = 0.0;
        Transformation::visibleAreaBottom = 0.0;
        Transformation::visibleAreaRight = width;
        Transformation::visibleAreaTop = height;
    }
    void Frames(int32_t count)
    {
        for (int32_t frame = 0; frame < count; ++frame) {
            // Time advances before Update, so every call sees a frame's worth of elapsed time.
            videoTimer.gameTime += videoTimer.fixedStep;
            background.Update();
        }
    }
    // One screen frame of the background as the screens draw it.
    void DrawFrame()
    {
        ResetProjection();
        Clear(0.0, 0.0, 0.0);
        // Blending is on and texturing off while the background draws; texturing is switched back
        // on afterwards for whatever draws next.
        glEnable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        background.Update();
        background.Draw();
        glEnable(GL_TEXTURE_2D);
    }

    BackgroundDisplay background;
    interfacetest::Input input;
};

TEST_F(BackgroundDisplayTest, ItemsAndGridFollowTheViewSize)
{
    struct Case {
        double width;
        double height;
        uint32_t columns;
        uint32_t rows;
    };
    // At 800 x 600 the layout is 13 x 9, or 117 items; the random start at the end of this test
    // relies on that 117.
    const Case cases[] = {{800, 600, 13, 9}, {1024, 768, 14, 10}, {1920, 1080, 16, 9}};
    for (const Case& test : cases) {
        SetView(test.width, test.height);
        background.StartBackgroundDisplay(kBackgroundPlainColor, 0);
        EXPECT_EQ(background.columns, test.columns) << test.width;
        EXPECT_EQ(background.rows, test.rows) << test.width;
        EXPECT_EQ(background.GetItemCount(), test.columns * test.rows);
        EXPECT_LE(background.GetItemCount(), 149u);
    }
    // The plain colour theme still sets up and moves its items.
    SetView(800, 600);
    background.StartBackgroundDisplay(kBackgroundPlainColor, 0);
    const double angle = background.items[5].angle;
    Frames(10);
    EXPECT_NE(background.items[5].angle, angle);

    background.StartBackgroundDisplay(kBackgroundGrid, 0);
    // Twenty columns of 42 span 840 and fifteen rows span 630, so the grid covers the whole 800 x
    // 600 view.
    EXPECT_EQ(background.tileSize, 42.0);
    EXPECT_EQ(background.gridColumns, 20u);
    EXPECT_EQ(background.gridRows, 15u);
    // A view taller than wide would want more rows than the grid holds.
    SetView(400, 900);
    // At 400 x 900 the rows reach the kGridSize cap, and the columns stay within it.
    background.StartBackgroundDisplay(kBackgroundGrid, 0);
    EXPECT_EQ(background.gridRows, BackgroundDisplay::kGridSize);
    EXPECT_LE(background.gridColumns, BackgroundDisplay::kGridSize);

    // A random start: one coin for the shape theme, one draw for the colour theme, then the items' draws.
    SetView(800, 600);
    // A fixed seed makes the theme draws repeatable. The crank count is 2 theme draws plus 7 per
    // item for 117 items, and is checked only when turning shapes come up.
    RandomNumber::Seed(4242);
    background.StartBackgroundDisplay();
    EXPECT_TRUE(background.shapeTheme == kBackgroundTurningShapes || background.shapeTheme == kBackgroundSlidingShapes);
    EXPECT_LT(background.colorTheme, BackgroundDisplay::kColorThemeCount);
    if (background.shapeTheme == kBackgroundTurningShapes)
        EXPECT_EQ(RandomNumber::numberCranks, 2u + 117u * 7u);
}

TEST_F(BackgroundDisplayTest, SlidingShapesLeaveTheViewAndComeBack)
{
    // After 3000 frames every sliding item must lie within its own x range, with its fade between
    // 0 and 1.
    background.StartBackgroundDisplay(kBackgroundSlidingShapes, 0);
    Frames(3000);
    for (uint32_t index = 0; index < background.GetItemCount(); ++index) {
        const BackgroundDisplay::MovingItem& item = background.items[index];
        EXPECT_GE(item.x, item.minimumX);
        EXPECT_LE(item.x, item.maximumX);
        EXPECT_GE(item.fade, 0.0);
        EXPECT_LE(item.fade, 1.0);
    }
}

TEST_F(BackgroundDisplayTest, TheFlightObeysItsKeysAndItsLimits)
{
    background.StartBackgroundDisplay(kBackgroundFlyover, 0);
    // Holding a key for 500 frames is long enough to drive each target to its limit: altitude 100
    // with down, 5 with up, and a bank of 60 with left.
    input.KeyDown(SDL_SCANCODE_DOWN);
    Frames(500);
    EXPECT_TRUE(background.manualControl);
    EXPECT_EQ(background.targetAltitude, 100.0);
    input.KeyUp(SDL_SCANCODE_DOWN);
    input.KeyDown(SDL_SCANCODE_UP);
    Frames(500);
    EXPECT_EQ(background.targetAltitude, 5.0);
    input.KeyUp(SDL_SCANCODE_UP);
    input.KeyDown(SDL_SCANCODE_LEFT);
    Frames(100);
    EXPECT_EQ(background.targetBank, 60.0);
    EXPECT_GT(background.bank, 0.0);
    input.KeyUp(SDL_SCANCODE_LEFT);
    // Under manual control the bank holds where it is; ten seconds without a key hand the flight back.
    Frames(900);
    EXPECT_TRUE(background.manualControl);
    Frames(200);
    EXPECT_FALSE(background.manualControl);

    // A new start continues the flight where it was.
    const double x = background.cameraX;
    const double z = background.cameraZ;
    background.StartBackgroundDisplay(kBackgroundFlyover, 0);
    EXPECT_EQ(background.cameraX, x);
    EXPECT_EQ(background.cameraZ, z);
    // The flight keeps to plausible altitudes whatever manoeuvres it draws.
    for (int32_t second = 0; second < 120; ++second) {
        Frames(100);
        EXPECT_GT(background.altitude, 0.0);
        EXPECT_LT(background.altitude, 130.0);
        EXPECT_GE(background.heading, 0.0);
        EXPECT_LT(background.heading, 360.0);
    }
}

TEST_F(BackgroundDisplayTest, EveryThemeDrawsWithoutGLErrorsAndTheFlightShowsSkyAndTerrain)
{
    ASSERT_TRUE(background.HasTerrainMesh());
    // Themes are visited in enum order from plain colour to flyover, with 20 frames of each,
    // before the error flag is read.
    for (uint32_t theme = kBackgroundPlainColor; theme <= kBackgroundFlyover; ++theme) {
        background.StartBackgroundDisplay(static_cast<BackgroundDisplayShapeTheme>(theme), 0);
        for (int32_t frame = 0; frame < 20; ++frame)
            DrawFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "theme " << theme;
    }
    // Plain colour: the pulsing blue fills the screen.
    background.StartBackgroundDisplay(kBackgroundPlainColor, 0);
    DrawFrame();
    // At the centre, red stays low and blue stays high for the plain blue fill.
    const std::array<int32_t, 4> fill = ReadPixel(400, 300);
    EXPECT_LT(fill[0], 30);
    EXPECT_GT(fill[2], 60);

    // The flight seen straight ahead: sky above the horizon, terrain (green) and sea (red) below it.
    background.StartBackgroundDisplay(kBackgroundFlyover, 0);
    // The flight state is set by hand and drawn without an Update, so the picture depends only on
    // these values.
    background.bank = 0.0;
    background.pitch = 0.0;
    background.heading = 0.0;
    background.cameraX = 0.0;
    background.cameraZ = 0.0;
    background.altitude = 100.0;
    background.cameraY = -100.0;
    ResetProjection();
    Clear(0.0, 0.0, 0.0);
    background.Draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_TRUE(SavePicture("/tmp/kestrova-flyover.png"));
    const std::vector<uint8_t> pixels = ReadBuffer();
    // The buffer holds 800 RGBA pixels per row. Rows above 400 are counted as the upper part, so
    // row 0 is the bottom of the screen.
    const auto pixel = [&](int32_t x, int32_t y) { return &pixels[(static_cast<size_t>(y) * 800 + x) * 4]; };
    int32_t sky = 0;
    int32_t terrain = 0;
    int32_t sea = 0;
    int32_t upper = 0;
    int32_t lower = 0;
    // Every fourth pixel is sampled, and the band from 200 to 400 around the horizon is skipped.
    // That leaves 49 x 200 = 9800 upper samples and 50 x 200 = 10000 lower ones.
    for (int32_t y = 0; y < 600; y += 4) {
        for (int32_t x = 0; x < 800; x += 4) {
            const uint8_t* p = pixel(x, y);
            const bool blue = p[2] > 150 && p[0] < 60 && p[1] < 60;
            const bool green = p[1] > 150 && p[0] < 60;
            const bool red = p[0] > 150 && p[1] < 60;
            if (y > 400) {
                ++upper;
                sky += blue ? 1 : 0;
            } else if (y < 200) {
                ++lower;
                terrain += green ? 1 : 0;
                sea += red ? 1 : 0;
            }
        }
    }
    // With those counts the test needs more than 8820 sky samples, more than 500 green ones, and
    // more than 9000 green or red ones.
    EXPECT_GT(sky, upper * 9 / 10);
    EXPECT_GT(terrain, lower / 20);
    EXPECT_GT(terrain + sea, lower * 9 / 10);
    // The screen's own projection is back afterwards.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // 2 / 800 is the x scale of the 800-wide orthographic projection, and depth testing is off
    // again.
    EXPECT_NEAR(projection[0], 2.0 / 800.0, 1e-9);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
}

TEST_F(BackgroundDisplayTest, TheTerrainMeshTakesEveryPixelUpToItsCellLimitAndSkipsTheSea)
{
    struct Case {
        uint32_t width;
        uint32_t height;
        uint8_t fill;
        uint32_t cells;
    };
    // Each cell gives 6 indices, as two triangles. For 200 x 3, the samples at 0, 7, up to 196,
    // plus 199, make 30 across and so 29 cells, times 2 rows of cells, giving 58. For 65 x 65, the
    // samples at every second pixel, 0 to 64, make 32 x 32 cells; a fill of 1 leaves no sea.
    const Case cases[] = {
        // Every pixel: 31 x 31 cells, of which the 15 columns of sea between zero pixels are skipped.
        {32, 32, 0, 16 * 31},
        // Too wide: every seventh pixel and the last one, 29 cells across.
        {200, 3, 90, 29 * 2},
        {65, 65, 1, 32 * 32},
    };
    for (const Case& test : cases) {
        spritetest::Sheet heights;
        heights.format = SpriteSheetHeader::kFormatLuminance;
        heights.width = test.width;
        heights.height = test.height;
        for (uint32_t row = 0; row < test.height; ++row) {
            for (uint32_t column = 0; column < test.width; ++column)
                heights.pixels.push_back(test.fill != 0 ? test.fill : (column < 16 ? 100 : 0));
        }
        // The setup height map is removed first, so the replacement can take the same ID; each
        // case builds its own display from it.
        spriteManager.DeleteSprite(kHeightMap, true);
        Load(kHeightMap, heights);
        BackgroundDisplay mesh;
        ASSERT_TRUE(mesh.Initialize(kFirstShape, kWhiteSquare, kTerrain, kHeightMap, 53014, 53015, 53016, 53017, 53018,
            kWater));
        EXPECT_TRUE(mesh.HasTerrainMesh());
        EXPECT_EQ(mesh.terrainMesh.FullDetailIndexCount(), 6 * test.cells) << test.width << " x " << test.height;
    }
}

TEST_F(BackgroundDisplayTest, InitialisationNamesTheFirstMissingImage)
{
    struct Case {
        uint32_t shape;
        uint32_t square;
        uint32_t water;
        const char* message;
    };
    // Starting the shapes one ID later needs one ID past the loaded run, and the message names it.
    // A missing water image only gives the general flyover message.
    const Case cases[] = {
        {kFirstShape + 1, kWhiteSquare, kWater, "Could not access background sprite with ID 52029."},
        {kFirstShape, 51999, kWater, "Could not access white square sprite with ID 51999."},
        {kFirstShape, kWhiteSquare, 53999, "Could not set up flyover images."},
    };
    for (const Case& test : cases) {
        LogCapture log;
        BackgroundDisplay failing;
        EXPECT_FALSE(failing.Initialize(test.shape, test.square, kTerrain, kHeightMap, 53014, 53015, 53016, 53017,
            53018, test.water));
        EXPECT_TRUE(log.Contains(test.message)) << test.message;
        // An uninitialised display ignores everything.
        failing.StartBackgroundDisplay(kBackgroundGrid, 0);
        failing.Update();
        failing.Draw();
        EXPECT_EQ(failing.running, 0u);
    }
    // A height map of four bytes a pixel gives no mesh: the flight still draws sky and water.
    LogCapture log;
    BackgroundDisplay noMesh;
    // kTerrain stands in for the height map. Initialize still succeeds; only the mesh is missing.
    ASSERT_TRUE(noMesh.Initialize(kFirstShape, kWhiteSquare, kTerrain, kTerrain, 53014, 53015, 53016, 53017, 53018,
        kWater));
    EXPECT_FALSE(noMesh.HasTerrainMesh());
    noMesh.StartBackgroundDisplay(kBackgroundFlyover, 0);
    noMesh.Update();
    noMesh.Draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
