// Sprite drawing on Mesa, read back: the 26 play-field transforms by strength, the standard blendings, frames,
// turning and scaling, and the clipped draw's scissor state.
#include "SpriteTestSupport.h"

#include "display/SpriteImage.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

using spritetest::BuildBlock;
using spritetest::Sheet;
using Colour = std::array<int32_t, 3>;

// The channels differ from one another, so each blend factor shows separately in the result.
constexpr Colour kBackground = {100, 150, 200};
// Per-channel slack in the read-back, for the rounding of 8-bit blending.
constexpr int32_t kTolerance = 3;

class SpriteImageDrawTest : public spritetest::GLTest {
protected:
    void Load(SpriteImage& image, const Sheet& sheet)
    {
        const std::vector<uint8_t> block = BuildBlock(sheet);
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    }
    // Only red, green and blue are compared; the alpha read back is not checked.
    void ExpectPixel(int32_t x, int32_t y, const Colour& expected) const
    {
        const std::array<int32_t, 4> pixel = ReadPixel(x, y);
        for (int32_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], expected[channel], kTolerance)
                << "at " << x << "," << y << " channel " << channel << " got " << pixel[0] << "," << pixel[1] << ","
                << pixel[2];
    }
    void ClearBackground() { Clear(kBackground[0], kBackground[1], kBackground[2]); }

    // 8 x 8, left half opaque (200, 100, 50), right half (160, 80, 40) at alpha 128 stored premultiplied. Drawn at
    // scale 8 about (128, 128) it covers 96..159 both ways; the two probes lie well inside each half.
    static Sheet TwoTexels()
    {
        Sheet sheet;
        sheet.width = sheet.height = 8;
        // The right half's 80, 40, 20 is 160, 80, 40 times 128 / 255, rounded, which is the
        // premultiplied form.
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                if (x < 4)
                    sheet.pixels.insert(sheet.pixels.end(), {200, 100, 50, 255});
                else
                    sheet.pixels.insert(sheet.pixels.end(), {80, 40, 20, 128});
        return sheet;
    }
    // The left half spans x 96..127 and the right half 128..159, so 104 and 152 both sit at least
    // eight pixels inside their halves.
    static constexpr int32_t kOpaqueX = 104;
    static constexpr int32_t kHalfX = 152;
    static constexpr int32_t kProbeY = 128;

    // A 2 x 2 picture: top row red, green; bottom row blue, white.
    static Sheet Quadrants()
    {
        Sheet sheet;
        sheet.width = sheet.height = 2;
        // RGBA bytes in row order: red, green, then blue, white.
        sheet.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        return sheet;
    }
};

// Each transform at strengths 0, 0.5 and 1 over an opaque and a half-transparent texel, through every draw
// operation that takes a transform. The expected colours follow from each mode's texture environment, blend
// function and colour over the background (100, 150, 200); the draw colour is orange (1, 0.5, 0).
TEST_F(SpriteImageDrawTest, EveryTransformGivesItsColourAtEachStrength)
{
    // Transform 0 is plain premultiplied composition at every strength. For the half texel this
    // gives 80 + 100 × (1 − 128 / 255) ≈ 130, 40 + 150 × 0.498 ≈ 115 and 20 + 200 × 0.498 ≈ 120.
    // Transform 1 scales the background by 1 − coverage × strength, so at strength 0.5 the half
    // texel gives 100 × (1 − 0.5 × 0.5) = 75 in red.
    struct Case {
        uint32_t transform;
        double strength;
        Colour opaque;
        Colour half;
    };
    // In transform 23 the texel is added, weighted by its alpha and the strength. At strength 0.5
    // the opaque texel gives 100 + 200 × 0.5 = 200 in red, and the half texel gives 100 + 80 × 128
    // / 255 × 0.5 ≈ 120.
    const Case cases[] = {
        {0, 0.0, {200, 100, 50}, {130, 115, 120}},
        {0, 0.5, {200, 100, 50}, {130, 115, 120}},
        {0, 1.0, {200, 100, 50}, {130, 115, 120}},
        {1, 0.0, {100, 150, 200}, {100, 150, 200}},
        {1, 0.5, {50, 75, 100}, {75, 112, 150}},
        {1, 1.0, {0, 0, 0}, {50, 75, 100}},
        {2, 0.0, {200, 100, 50}, {130, 115, 120}},
        {2, 0.5, {100, 50, 25}, {90, 95, 110}},
        {2, 1.0, {0, 0, 0}, {50, 75, 100}},
        {3, 0.0, {255, 200, 100}, {210, 155, 140}},
        {3, 0.5, {255, 150, 75}, {170, 135, 130}},
        {3, 1.0, {200, 100, 50}, {130, 115, 120}},
        {4, 0.0, {255, 100, 50}, {210, 115, 120}},
        {4, 0.5, {255, 50, 25}, {170, 95, 110}},
        {4, 1.0, {200, 0, 0}, {130, 75, 100}},
        {5, 0.0, {200, 200, 50}, {130, 155, 120}},
        {5, 0.5, {100, 150, 25}, {90, 135, 110}},
        {5, 1.0, {0, 100, 0}, {50, 115, 100}},
        {6, 0.0, {200, 100, 100}, {130, 115, 140}},
        {6, 0.5, {100, 50, 75}, {90, 95, 130}},
        {6, 1.0, {0, 0, 50}, {50, 75, 120}},
        {7, 0.0, {255, 200, 50}, {210, 155, 120}},
        {7, 0.5, {255, 150, 25}, {170, 135, 110}},
        {7, 1.0, {200, 100, 0}, {130, 115, 100}},
        {8, 0.0, {200, 200, 100}, {130, 155, 140}},
        {8, 0.5, {100, 150, 75}, {90, 135, 130}},
        {8, 1.0, {0, 100, 50}, {50, 115, 120}},
        {9, 0.0, {255, 100, 100}, {210, 115, 140}},
        {9, 0.5, {255, 50, 75}, {170, 95, 130}},
        {9, 1.0, {200, 0, 50}, {130, 75, 120}},
        {10, 0.0, {200, 100, 50}, {130, 115, 120}},
        {10, 0.5, {150, 125, 125}, {115, 132, 160}},
        {10, 1.0, {100, 150, 200}, {100, 150, 200}},
        {11, 0.0, {200, 100, 50}, {130, 115, 120}},
        {11, 0.5, {200, 50, 25}, {130, 95, 110}},
        {11, 1.0, {200, 0, 0}, {130, 75, 100}},
        {12, 0.0, {200, 100, 50}, {130, 115, 120}},
        {12, 0.5, {100, 100, 25}, {90, 115, 110}},
        {12, 1.0, {0, 100, 0}, {50, 115, 100}},
        {13, 0.0, {200, 100, 50}, {130, 115, 120}},
        {13, 0.5, {100, 50, 50}, {90, 95, 120}},
        {13, 1.0, {0, 0, 50}, {50, 75, 120}},
        {14, 0.0, {200, 100, 50}, {130, 115, 120}},
        {14, 0.5, {200, 100, 25}, {130, 115, 110}},
        {14, 1.0, {200, 100, 0}, {130, 115, 100}},
        {15, 0.0, {200, 100, 50}, {130, 115, 120}},
        {15, 0.5, {100, 100, 50}, {90, 115, 120}},
        {15, 1.0, {0, 100, 50}, {50, 115, 120}},
        {16, 0.0, {200, 100, 50}, {130, 115, 120}},
        {16, 0.5, {200, 50, 50}, {130, 95, 120}},
        {16, 1.0, {200, 0, 50}, {130, 75, 120}},
        {17, 0.0, {200, 100, 50}, {130, 115, 120}},
        {17, 0.5, {250, 125, 125}, {155, 132, 160}},
        {17, 1.0, {255, 150, 200}, {180, 150, 200}},
        {18, 0.0, {200, 100, 50}, {130, 115, 120}},
        {18, 0.5, {150, 175, 125}, {115, 152, 160}},
        {18, 1.0, {100, 250, 200}, {100, 190, 200}},
        {19, 0.0, {200, 100, 50}, {130, 115, 120}},
        {19, 0.5, {150, 125, 150}, {115, 132, 170}},
        {19, 1.0, {100, 150, 250}, {100, 150, 220}},
        {20, 0.0, {200, 100, 50}, {130, 115, 120}},
        {20, 0.5, {250, 175, 125}, {155, 152, 160}},
        {20, 1.0, {255, 250, 200}, {180, 190, 200}},
        {21, 0.0, {200, 100, 50}, {130, 115, 120}},
        {21, 0.5, {150, 175, 150}, {115, 152, 170}},
        {21, 1.0, {100, 250, 250}, {100, 190, 220}},
        {22, 0.0, {200, 100, 50}, {130, 115, 120}},
        {22, 0.5, {250, 125, 150}, {155, 132, 170}},
        {22, 1.0, {255, 150, 250}, {180, 150, 220}},
        {23, 0.0, {100, 150, 200}, {100, 150, 200}},
        {23, 0.5, {200, 200, 225}, {120, 160, 205}},
        {23, 1.0, {255, 250, 250}, {140, 170, 210}},
        {24, 0.0, {200, 50, 0}, {130, 95, 100}},
        {24, 0.5, {150, 75, 100}, {115, 112, 150}},
        {24, 1.0, {100, 150, 200}, {100, 150, 200}},
        {25, 0.0, {100, 150, 200}, {100, 150, 200}},
        {25, 0.5, {200, 175, 200}, {120, 155, 200}},
        {25, 1.0, {255, 200, 200}, {140, 160, 200}},
    };
    SpriteImage image;
    Load(image, TwoTexels());
    // An orange draw colour, which several of the transforms mix in.
    image.drawRed = 1.0;
    image.drawGreen = 0.5;
    image.drawBlue = 0.0;

    using Operation = void (*)(const SpriteImage&, PlayFieldTransform, double);
    // Three entry points draw at the same place, unturned, at scale 8 both ways. Every case must
    // give the same pixels through all three.
    const Operation operations[] = {
        [](const SpriteImage& sheet, PlayFieldTransform transform, double strength) {
            sheet.Draw(128.0, 128.0, 0.0, 8.0, transform, strength);
        },
        [](const SpriteImage& sheet, PlayFieldTransform transform, double strength) {
            sheet.DrawScaled(128.0, 128.0, 0.0, 8.0, 8.0, transform, strength);
        },
        [](const SpriteImage& sheet, PlayFieldTransform transform, double strength) {
            sheet.DrawScaledRotated(128.0, 128.0, 0.0, 0.0, 8.0, 8.0, transform, strength);
        },
    };
    for (const Case& c : cases) {
        for (size_t operation = 0; operation < std::size(operations); ++operation) {
            SCOPED_TRACE(testing::Message() << "transform " << c.transform << " strength " << c.strength
                                            << " operation " << operation);
            ClearBackground();
            operations[operation](image, static_cast<PlayFieldTransform>(c.transform), c.strength);
            ExpectPixel(kOpaqueX, kProbeY, c.opaque);
            ExpectPixel(kHalfX, kProbeY, c.half);
            // This point lies far outside the quad, so the draw must leave it untouched.
            ExpectPixel(40, 40, kBackground);
            EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "a draw leaves blending on";
        }
    }
    image.DeleteSpriteResource();
}

// A transform above 25 changes nothing: the draw uses the state the previous draw left, as RenderImage does.
TEST_F(SpriteImageDrawTest, UnknownTransformsAndRenderImageKeepThePreviousState)
{
    SpriteImage image;
    Load(image, TwoTexels());
    ClearBackground();
    // The AdditiveGlow draw at 0.5 sets the state. Transform 26 then draws with strength 0, yet it
    // reproduces AdditiveGlow's 0.5 colours from the table above, so neither its transform nor its
    // strength took effect.
    image.Draw(128.0, 128.0, 0.0, 8.0, PlayFieldTransform::AdditiveGlow, 0.5);
    ClearBackground();
    image.Draw(128.0, 128.0, 0.0, 8.0, static_cast<PlayFieldTransform>(26), 0.0);
    ExpectPixel(kOpaqueX, kProbeY, {200, 200, 225});
    ExpectPixel(kHalfX, kProbeY, {120, 160, 205});

    // The blend function left behind is source alpha with one, the additive setting.
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);

    // The bare step takes the caller's colour and blending unchanged.
    ClearBackground();
    // With blending set to replace and the colour at 0.5, 1, 1, the opaque texel 200, 100, 50
    // comes out as 100, 100, 50. That is the texel times the current colour, written straight over
    // the background.
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor4d(0.5, 1.0, 1.0, 1.0);
    image.RenderImage(128.0, 128.0, 0, 0.0, 8.0, 8.0);
    ExpectPixel(kOpaqueX, kProbeY, {100, 100, 50});
    image.DeleteSpriteResource();
}

// Without a transform, RGBA and RGB sheets compose with premultiplied alpha, luminance and alpha sheets add.
TEST_F(SpriteImageDrawTest, StandardBlendingDependsOnTheFormat)
{
    struct Case {
        uint32_t format;
        std::array<uint8_t, 4> texel;
        Colour expected;
    };
    // RGBA uses the same premultiplied composition as transform 0, giving 130, 115, 120. An RGB
    // texel replaces the background. A luminance of 50 and an alpha of 51 each raise all three
    // background channels by that amount.
    const Case cases[] = {
        {SpriteSheetHeader::kFormatRGBA, {80, 40, 20, 128}, {130, 115, 120}},
        {SpriteSheetHeader::kFormatRGB, {10, 20, 30, 0}, {10, 20, 30}},
        {SpriteSheetHeader::kFormatLuminance, {50, 0, 0, 0}, {150, 200, 250}},
        {SpriteSheetHeader::kFormatAlpha, {51, 0, 0, 0}, {151, 201, 251}},
        {SpriteSheetHeader::kFormatLuminanceAlpha, {100, 128, 0, 0}, {150, 175, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Sheet sheet;
        sheet.format = c.format;
        sheet.fill = c.texel;
        SpriteImage image;
        Load(image, sheet);
        ClearBackground();
        image.Draw(128.0, 128.0, 0.0, 8.0);
        ExpectPixel(128, 128, c.expected);
        image.DeleteSpriteResource();
    }
}

// Frames come from the frame table, a frame beyond the count draws frame 0, a one-frame sheet always shows the
// whole texture with the sheet's first row at the top.
TEST_F(SpriteImageDrawTest, FramesAreChosenFromTheGrid)
{
    // Four 8 × 8 frames, two by two. Frame n is column n mod 2 of row n / 2, so frames 0 to 3 are
    // red, green, blue and white.
    Sheet grid;
    grid.width = grid.height = 16;
    grid.across = grid.down = 2;
    grid.lastFrame = 3;
    const std::array<std::array<uint8_t, 4>, 4> colours = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}};
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const auto& colour = colours[(y / 8) * 2 + x / 8];
            grid.pixels.insert(grid.pixels.end(), colour.begin(), colour.end());
        }
    SpriteImage image;
    Load(image, grid);
    struct Case {
        uint16_t frame;
        Colour expected;
    };
    // Frames 4 and 200 lie past the last frame and draw frame 0. Each frame is 8 pixels, so at
    // scale 4 it covers 32 pixels, 112..143 both ways.
    for (const Case c : {Case {0, {255, 0, 0}}, Case {1, {0, 255, 0}}, Case {2, {0, 0, 255}},
             Case {3, {255, 255, 255}}, Case {4, {255, 0, 0}}, Case {200, {255, 0, 0}}}) {
        SCOPED_TRACE(c.frame);
        ClearBackground();
        image.Draw(128.0, 128.0, c.frame, 0.0, 4.0);
        ExpectPixel(128, 128, c.expected);
        EXPECT_EQ(DrawnBox(kBackground), (std::array<int32_t, 4> {112, 112, 143, 143}));
    }
    image.DeleteSpriteResource();

    Load(image, Quadrants());
    // Frame 5 on this one-frame sheet still shows the whole 2 × 2 picture. At scale 32 it covers
    // 96..159, and y grows upward, so the top row (red, green) is found at y 150.
    for (const uint16_t frame : {uint16_t {0}, uint16_t {5}}) {
        ClearBackground();
        image.Draw(128.0, 128.0, frame, 0.0, 32.0);
        ExpectPixel(100, 150, {255, 0, 0});
        ExpectPixel(150, 150, {0, 255, 0});
        ExpectPixel(100, 100, {0, 0, 255});
        ExpectPixel(150, 100, {255, 255, 255});
    }
    image.DeleteSpriteResource();
}

// A positive angle turns clockwise on the y-up display; DrawScaled stretches along the frame's own axes before
// turning, DrawScaledRotated turns the frame, stretches along the display axes, then turns by the scale angle.
TEST_F(SpriteImageDrawTest, AnglesAndScalesShapeTheQuad)
{
    SpriteImage image;
    Load(image, Quadrants());
    ClearBackground();
    // A quarter turn at scale 32 moves red from the top left to the top right, blue from the
    // bottom left to the top left and green from the top right to the bottom right.
    image.Draw(128.0, 128.0, 0, std::numbers::pi / 2.0, 32.0);
    ExpectPixel(150, 150, {255, 0, 0}); // the top-left red corner is now top right
    ExpectPixel(100, 150, {0, 0, 255});
    ExpectPixel(150, 100, {0, 255, 0});
    image.DeleteSpriteResource();

    // 16 × 8 pixels with horizontal scale 1.5 are drawn 24 × 8 before any draw scale is applied.
    Sheet wide;
    wide.width = 16;
    wide.height = 8;
    wide.horizontalScale = 1.5;
    Load(image, wide);
    struct Case {
        const char* what;
        void (*draw)(const SpriteImage&);
        std::array<int32_t, 4> box; // left, bottom, right, top
    };
    // Scale 2 gives 48 × 16, so 104..151 by 120..135; 2 by 0.5 gives 48 × 4, rows 126..129.
    // DrawScaled 3 by 1 with a quarter turn makes a 72 × 8 quad stand up 8 wide (124..131) and 72
    // high (92..163). DrawScaledRotated first turns the frame to 8 × 16, then multiplies its width
    // by 1.5 × 3: 36 wide (110..145) and 16 high.
    const Case cases[] = {
        {"scale 2", [](const SpriteImage& sheet) { sheet.Draw(128.0, 128.0, 0.0, 2.0); }, {104, 120, 151, 135}},
        {"scaled 2 by 0.5", [](const SpriteImage& sheet) { sheet.DrawScaled(128.0, 128.0, 0.0, 2.0, 0.5); },
            {104, 126, 151, 129}},
        {"scaled 3 by 1, turned a quarter", [](const SpriteImage& sheet) {
             sheet.DrawScaled(128.0, 128.0, std::numbers::pi / 2.0, 3.0, 1.0);
         },
            {124, 92, 131, 163}},
        {"turned a quarter, then stretched 3 by 1 along the display", [](const SpriteImage& sheet) {
             sheet.DrawScaledRotated(128.0, 128.0, std::numbers::pi / 2.0, 0.0, 3.0, 1.0);
         },
            {110, 120, 145, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBackground();
        c.draw(image);
        const std::array<int32_t, 4> box = DrawnBox(kBackground);
        for (int32_t edge = 0; edge < 4; ++edge)
            EXPECT_NEAR(box[edge], c.box[edge], 1) << "edge " << edge;
    }
    image.DeleteSpriteResource();
}

// The clipped draw draws only inside its box and puts back the scissor test and box it found, on or off.
TEST_F(SpriteImageDrawTest, ClippedDrawRestoresTheScissorStateItFound)
{
    Sheet sheet;
    sheet.fill = {255, 255, 255, 255};
    SpriteImage image;
    Load(image, sheet);
    for (const bool scissorOn : {false, true}) {
        SCOPED_TRACE(scissorOn ? "scissor on before" : "scissor off before");
        ClearBackground();
        // A known box, so the check can show it comes back unchanged whether the test was on or
        // off.
        glScissor(5, 6, 240, 230);
        if (scissorOn)
            glEnable(GL_SCISSOR_TEST);
        // Drawn clipped to the box at 120, 110, 20 wide and 30 high, with the scissor test in
        // whatever state the loop set beforehand.
        image.Draw(128.0, 128.0, 0.0, 120, 110, 20, 30);

        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, scissorOn);
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ((std::array<GLint, 4> {box[0], box[1], box[2], box[3]}), (std::array<GLint, 4> {5, 6, 240, 230}));
        // Switched off so that the next ClearBackground clears the whole frame, since a clear
        // obeys the scissor test.
        glDisable(GL_SCISSOR_TEST);
        // The sheet covers 126..129 both ways; the clip leaves rows 126 to 129 and columns 126 to 129 within
        // x 120..139 and y 110..139, so all of it shows. A clip box beside it hides it.
        EXPECT_EQ(DrawnBox(kBackground), (std::array<int32_t, 4> {126, 126, 129, 129}));
        ClearBackground();
        if (scissorOn)
            glEnable(GL_SCISSOR_TEST);
        // Moving the box's left edge to 128 leaves only columns 128 and 129 of the sheet visible.
        image.Draw(128.0, 128.0, 0.0, 128, 110, 20, 30);
        glDisable(GL_SCISSOR_TEST);
        EXPECT_EQ(DrawnBox(kBackground), (std::array<int32_t, 4> {128, 126, 129, 129}));
    }
    image.DeleteSpriteResource();
}

} // namespace
