// The text renderer with the generated fonts: widths from the fixed tables, line breaking of tagged text blocks,
// and strings drawn into a live OpenGL context and read back.
#include "TestSupport.h"
#include "SpriteTestSupport.h"

#include "display/InitializeTextRenderer.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/Trigonometry.h"
#include "platform/PictureFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

class TextRendererTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // An empty path means no generated fonts are available, and the test stops here.
        const std::filesystem::path& fonts = testsupport::GeneratedData();
        ASSERT_FALSE(fonts.empty());
        MPath folder;
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&fonts));
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&folder, "Fonts.kstv"));
        (void)spriteManager.Initialize();
        // All font sheets in the ID range are loaded from the container, which is closed right
        // after; the listed sprites are used from then on without it.
        spriteManager.InitializeNewSprites(&file, kFirstFontSheetID, kLastFontSheetID, nullptr);
        (void)file.CloseResourceFile();
        // The generated fonts supply 22 sheets, and the renderer is initialised only once they are
        // listed.
        ASSERT_EQ(spriteManager.GetSpriteCountInRange(kFirstFontSheetID, kLastFontSheetID), 22u);
        ASSERT_TRUE(textRenderer.Initialize());
    }
    void TearDown() override
    {
        // Removing the font sheets lets the next test's SetUp load them fresh into the shared
        // sprite manager.
        spriteManager.DeleteSprites(kFirstFontSheetID, kLastFontSheetID);
        GLTest::TearDown();
    }

    // Rows come bottom-up, as glReadPixels returns them, with four bytes per pixel.
    std::vector<uint8_t> ReadBuffer() const
    {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Bright pixels in the rectangle [x0, x1) x [y0, y1) of a read-back buffer (y up).
    static int32_t Ink(const std::vector<uint8_t>& pixels, double x0, double y0, double x1, double y1)
    {
        int32_t count = 0;
        // The casts truncate the bounds, which are then clamped to the buffer; a pixel counts as
        // ink when its green byte is above 110, so black and pure red never count.
        for (int32_t y = std::max(0, static_cast<int32_t>(y0)); y < std::min<int32_t>(kHeight, static_cast<int32_t>(y1)); ++y)
            for (int32_t x = std::max(0, static_cast<int32_t>(x0)); x < std::min<int32_t>(kWidth, static_cast<int32_t>(x1)); ++x)
                count += pixels[(size_t(y) * kWidth + size_t(x)) * 4 + 1] > 110 ? 1 : 0;
        return count;
    }
    // Saves the buffer as a picture for a person to look at (into KESTROVA_TEST_PICTURES, or the system's temp).
    static void SavePicture(const std::vector<uint8_t>& pixels, const char* name)
    {
        // When the variable is unset, the picture goes to the system temp folder.
        const char* folder = std::getenv("KESTROVA_TEST_PICTURES");
        const std::filesystem::path path =
            std::filesystem::path(folder != nullptr ? folder : std::filesystem::temp_directory_path().string()) / name;
        PictureFileData picture;
        picture.width = kWidth;
        picture.height = kHeight;
        // Rows are written from the top down to turn the bottom-up buffer upright, each pixel as
        // an opaque leading 255 followed by red, green and blue.
        for (int32_t y = kHeight - 1; y >= 0; --y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
                picture.pixels.insert(picture.pixels.end(), {255, p[0], p[1], p[2]});
            }
        EXPECT_TRUE(PictureFile::WritePNG(path.string(), picture)) << path;
    }
};

TEST_F(TextRendererTest, WidthsComeFromTheFixedTables)
{
    struct Case {
        const char* text;
        TextRendererFontType font;
        int32_t maxCharacters;
        double width;
    };
    // With a maxCharacters of -1 there is no limit, 0 measures nothing, and 1 measures only the
    // first character, so bold "AB" gives 22, 0 and 11.
    const Case cases[] = {
        {"AB", kBoldFont, -1, 22.0},
        {"AB", kBoldFont, 0, 0.0},
        {"AB", kBoldFont, 1, 11.0},
        {"Hello", kMediumFont, -1, 30.0},
        {"0123456789", kMachineFont, -1, 90.0},
        {"Mi", kMicroFont, -1, 12.0},
        {"A\xC8" "B", kMegaFont, -1, 44.0},  // code 200 has no mega glyph and takes no room
        {"A\xC8" "B", kMegaFont, 2, 22.0},   // but it counts toward the limit
        {"\x80", kBoldFont, -1, 11.0},       // an accented capital (A with diaeresis) as wide as its letter
        {"\x08\x0D", kLargeFont, -1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(textRenderer.GetStringWidth(c.text, c.font, c.maxCharacters), c.width) << c.text;
    // A null string and a renderer that was never initialised both measure 0.
    EXPECT_DOUBLE_EQ(textRenderer.GetStringWidth(nullptr, kBoldFont, -1), 0.0);
    TextRenderer uninitialised;
    EXPECT_DOUBLE_EQ(uninitialised.GetStringWidth("AB", kBoldFont, -1), 0.0);
    // Points the static renderer pointer back at the fixture's renderer after the extra instance
    // has been built.
    TextRenderer::textRenderer = &textRenderer;
}

TEST_F(TextRendererTest, TaggedBlocksBreakIntoLinesThatFit)
{
    struct Line {
        std::string text;
        bool used;
        double indent;
        TextRendererFontType font;
        bool ownColor;
    };
    struct Case {
        const char* label;
        const char* text;
        double width;
        std::vector<Line> lines;
    };
    // Bold widths: a b c d e f 10 each, blank 8. "abc d" is 48 wide, "abc de" 58.
    const std::vector<Case> cases = {
        {"two words at a width holding one letter of the second", "abc def", 50.0,
         {{"abc", true, 0, kBoldFont, false}, {"def", true, 0, kBoldFont, false}}},
        {"a text that overflows only at its last character", "abc de", 50.0,
         {{"abc", true, 0, kBoldFont, false}, {"de", true, 0, kBoldFont, false}}},
        {"a text that ends exactly at the width stays one line", "abc d", 48.0, {{"abc d", true, 0, kBoldFont, false}}},
        {"a word longer than the width is cut inside it; the rest has no indent", "<i2>abcdefghij", 51.0,
         {{"abcd", true, 16, kBoldFont, false}, {"efghij", true, 0, kBoldFont, false}}},
        // A line that ends at a carriage return keeps its characters even past the width.
        {"wrapped lines keep indent and colour until a carriage return", "<i2><c8>aa bb cc\rdd", 60.0,
         {{"aa", true, 16, kBoldFont, true}, {"bb cc", true, 16, kBoldFont, true}, {"dd", true, 0, kBoldFont, false}}},
        {"two carriage returns make an empty line", "a\r\rb", 100.0,
         {{"a", true, 0, kBoldFont, false}, {"", false, 0, kBoldFont, false}, {"b", true, 0, kBoldFont, false}}},
        {"a font tag", "<fM>hi", 100.0, {{"hi", true, 0, kMediumFont, false}}},
        {"unknown tags are text", "<x1>hi <fZ>", 200.0, {{"<x1>hi <fZ>", true, 0, kBoldFont, false}}},
        {"a hyphen starts the next line", "ab-cdef", 45.0,
         {{"ab", true, 0, kBoldFont, false}, {"-cdef", true, 0, kBoldFont, false}}},
    };
    for (const Case& c : cases) {
        // The count starts at -1 so that a call which never writes it cannot pass by chance.
        int32_t count = -1;
        // Every case reuses block 1, and each read replaces that block's earlier lines.
        ASSERT_TRUE(textRenderer.ReadScrollingTextBlock(1, c.text, c.width, kBoldFont, &count)) << c.label;
        ASSERT_EQ(count, static_cast<int32_t>(c.lines.size())) << c.label;
        for (int32_t i = 0; i < count; ++i) {
            const TextRenderer::LineRecord* line = textRenderer.GetLine(1, i);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(std::string(line->text), c.lines[size_t(i)].text) << c.label << " line " << i;
            EXPECT_EQ(line->used, c.lines[size_t(i)].used) << c.label << " line " << i;
            EXPECT_DOUBLE_EQ(line->indent, c.lines[size_t(i)].indent) << c.label << " line " << i;
            EXPECT_EQ(line->font, c.lines[size_t(i)].font) << c.label << " line " << i;
            EXPECT_EQ(line->ownColor, c.lines[size_t(i)].ownColor) << c.label << " line " << i;
            // The <c8> tag gives the line its own colour, read here as full red and no green.
            if (line->ownColor) {
                EXPECT_DOUBLE_EQ(line->red, 1.0);
                EXPECT_DOUBLE_EQ(line->green, 0.0);
            }
        }
    }
    // Block index 4 and null text are both refused.
    EXPECT_FALSE(textRenderer.ReadScrollingTextBlock(4, "x", 10.0, kBoldFont, nullptr));
    EXPECT_FALSE(textRenderer.ReadScrollingTextBlock(0, nullptr, 10.0, kBoldFont, nullptr));
    // A block takes at most 255 lines.
    const std::string many(600, '\r');
    int32_t count = 0;
    // 600 returns between "x" and "y" would make 601 lines; the read still succeeds, but the count
    // stops at kMaximumBlockLines.
    ASSERT_TRUE(textRenderer.ReadScrollingTextBlock(2, ("x" + many + "y").c_str(), 100.0, kBoldFont, &count));
    EXPECT_EQ(count, TextRenderer::kMaximumBlockLines);
}

TEST_F(TextRendererTest, AnUninitialisedRendererBreaksOnlyAtReturns)
{
    TextRenderer plain;
    ASSERT_TRUE(plain.Initialize());
    TextRenderer uninitialised;
    // The uninitialised renderer refuses the block and keeps no lines.
    EXPECT_FALSE(uninitialised.ReadTextBlock("a b c\rd", kBoldFont, 1.0));
    EXPECT_EQ(uninitialised.GetLineCount(0), 0);
    // At a width of 1000 the whole first line fits, so only the carriage return breaks it and
    // block 0 holds 2 lines.
    ASSERT_TRUE(plain.ReadTextBlock("many words on one line\rsecond", kBoldFont, 1000.0));
    EXPECT_EQ(plain.GetLineCount(0), 2);
    // Puts the static renderer pointer back on the fixture's renderer after the two local
    // instances.
    TextRenderer::textRenderer = &textRenderer;
}

TEST_F(TextRendererTest, DrawnGlyphsShowInTheirCells)
{
    Clear(0, 0, 0);
    struct Sample {
        const char* text;
        TextRendererFontType font;
        double y;
        // This is checked for each non-blank glyph against the count from Ink.
        int32_t minimumInk; // bright pixels each non-blank glyph shows at least
    };
    const Sample samples[] = {
        {"Kestrova 42", kBoldFont, 230, 12}, {"Kestrova 42", kLargeFont, 200, 12}, {"Kestrova 42!", kMediumFont, 176, 6},
        {"SCORE 0123", kMachineFont, 156, 6}, {"Level 7 fuel", kMicroFont, 138, 3}, {"GO 9", kMegaFont, 95, 60},
    };
    for (const Sample& s : samples)
        textRenderer.DrawTextString(s.text, s.font, 6.0, s.y, kScreenCoordinates, kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    // A shadowed and a constrained string: the constraint of 24 units or less draws nothing.
    textRenderer.DrawTextStringWithShadow("Shadow", kMediumFont, 6.0, 40.0, 2.0, kScreenCoordinates, kJustifyLeft, 1.0,
                                          1.0, 0.0, 0.0, 1.0);
    textRenderer.DrawTextStringWithShadowConstrained("Hidden", kBoldFont, 150.0, 40.0, 24.0, 2.0, kScreenCoordinates,
                                                     kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    const std::vector<uint8_t> pixels = ReadBuffer();
    SavePicture(pixels, "kestrova-text.png");
    for (const Sample& s : samples) {
        // Each character is checked inside its own cell from the width table, with one pixel taken
        // off each end and half the font height above and below the baseline, so ink from
        // neighbouring glyphs is not counted.
        const double height = textRendererHeights[s.font];
        double x = 6.0;
        for (const char* p = s.text; *p != 0; ++p) {
            const double w = textRendererCharacterWidths[s.font][static_cast<uint8_t>(*p)];
            // For example, a glyph 11 wide starting at x = 6 is sampled over x 7 to 16.
            const int32_t ink = Ink(pixels, x + 1, s.y - height * 0.5, x + w - 1, s.y + height * 0.5);
            if (*p == ' ') {
                EXPECT_LE(ink, 1) << s.text << " blank at " << x;
            } else {
                EXPECT_GE(ink, s.minimumInk) << s.text << " glyph '" << *p << "' at " << x;
            }
            // The cells are laid end to end, so x ends at the string's full width.
            x += w;
        }
        // Nothing lies beyond the string's width.
        EXPECT_EQ(Ink(pixels, x + 3, s.y - height * 0.4, kWidth, s.y + height * 0.4), 0) << s.text;
    }
    // The constrained string would have been drawn from x = 150 near y = 40; this region must be
    // empty.
    EXPECT_EQ(Ink(pixels, 140, 20, kWidth, 60), 0);
}

// Each glyph drawn on its own as its whole frame, the way a sprite is drawn, in passes of offset copies: the picture
// the batched drawing of only the glyphs' ink must reproduce. (x, y) is the left end of the string's baseline.
struct WholeFramePass {
    // These offsets shift the whole pass in screen units.
    double dx;
    double dy;
    PlayFieldTransform transform;
    // Passed to SpriteImage::Draw together with the transform.
    double strength;
    double red;
    double green;
    double blue;
};

void DrawWholeFrames(const char* text, TextRendererFontType font, double x, double y, double angle, double scale,
                     const std::vector<WholeFramePass>& passes)
{
    // At an angle of exactly 0 the trigonometry tables are skipped, so a reference with no turn
    // does not need them.
    const double c = angle == 0.0 ? 1.0 : Trigonometry::Cos(angle);
    const double s = angle == 0.0 ? 0.0 : Trigonometry::Sin(angle);
    for (const WholeFramePass& pass : passes) {
        double px = x;
        double py = y;
        for (const char* p = text; *p != 0; ++p) {
            const auto code = static_cast<uint8_t>(*p);
            uint32_t sheet = 0;
            uint32_t frame = 0;
            // Codes with no glyph are skipped without advancing the pen, which matches the zero
            // width the tables give code 200 in the mega font.
            if (!TextRendererGlyphLocation(font, code, &sheet, &frame))
                continue;
            SpriteImage* image = spriteManager.GetSpriteFromResourceID(textRendererResourceIDs[font][sheet]);
            ASSERT_NE(image, nullptr);
            // The tint is stored on the shared sheet image, so each pass sets it before every
            // draw.
            image->drawRed = pass.red;
            image->drawGreen = pass.green;
            image->drawBlue = pass.blue;
            // The pen moves half a scaled cell along the baseline, the glyph is drawn at that
            // centre, and then the pen moves the other half. For example, bold "A", 11 wide at
            // scale 1 and angle 0, is centred at x + 5.5, and the next glyph starts at x + 11.
            const double half = 0.5 * scale * textRendererCharacterWidths[font][code];
            // A positive angle lowers y as x increases.
            px += c * half;
            py -= s * half;
            image->Draw(px + pass.dx, py + pass.dy, static_cast<uint16_t>(frame), angle, scale, pass.transform,
                        pass.strength);
            px += c * half;
            py -= s * half;
        }
    }
}

TEST_F(TextRendererTest, BatchedInkBoxesDrawTheSamePixelsAsWholeFrames)
{
    // The turned case calls Trigonometry::Cos and Sin, so the tables must be ready before any case
    // runs.
    ASSERT_TRUE(Trigonometry::Initialize());
    struct Case {
        const char* label;
        std::function<void()> draw;
        std::function<void()> reference;
    };
    const auto fading = [](double strength, double r, double g, double b) {
        return WholeFramePass {0.0, 0.0, PlayFieldTransform::DrawColorFading, strength, r, g, b};
    };
    std::vector<WholeFramePass> halo;
    // Eight copies at offsets of one and two units around the label, each at strength 0.75, with
    // the plain copy drawn last on top.
    constexpr double kHalo[8][2] = {{-2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}};
    for (const auto& offset : kHalo)
        halo.push_back({offset[0], offset[1], PlayFieldTransform::DrawColorFading, 0.75, 0.0, 0.5, 1.0});
    halo.push_back(fading(0.0, 0.0, 1.0, 1.0));
    // Centred at 128, the label's left end is 128 minus half its width.
    const double playLeft = 128.0 - 0.5 * textRenderer.GetStringWidth("Play #2", kBoldFont, -1);
    // Right-justified at 250 with scale 1.5, the left end is 250 minus 1.5 times the unscaled
    // width.
    const double blockLeft = 250.0 - 1.5 * textRenderer.GetStringWidth("AyQ", kLargeFont, -1);
    const std::vector<Case> cases = {
        {"plain text off the pixel grid",
         [] { textRenderer.DrawTextString("Kestrova 42!", kBoldFont, 20.3, 200.6, kScreenCoordinates, kJustifyLeft,
                                          1.0, 0.8, 0.2, 0.0, 1.0); },
         [&] { DrawWholeFrames("Kestrova 42!", kBoldFont, 20.3, 200.6, 0.0, 1.0, {fading(0.0, 1.0, 0.8, 0.2)}); }},
        {"a faded, scaled string with its shadow",
         [] { textRenderer.DrawTextStringWithShadow("Shadow {g}", kMediumFont, 10.5, 150.25, 2.0, kScreenCoordinates,
                                                    kJustifyLeft, 0.9, 0.9, 1.0, 0.3, 1.5); },
         [&] {
             DrawWholeFrames("Shadow {g}", kMediumFont, 10.5, 150.25, 0.0, 1.5,
                             {{2.0, -2.0, PlayFieldTransform::Shadow, 0.35, 0.9, 0.9, 1.0}, fading(0.3, 0.9, 0.9, 1.0)});
         }},
        {"turned text",
         [] { textRenderer.DrawTextStringAngled("Turn 7", kLargeFont, 60.0, 80.0, 0.5, kScreenCoordinates,
                                                kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.25); },
         [&] { DrawWholeFrames("Turn 7", kLargeFont, 60.0, 80.0, 0.5, 1.25, {fading(0.0, 1.0, 1.0, 1.0)}); }},
        {"a button label's halo",
         [] { textRenderer.DrawButtonTextActive("Play #2", 128.0, 40.0, kBoldFont, kJustifyCenter, 1.0, false, 0.0,
                                                0.0, 0.0); },
         [&] { DrawWholeFrames("Play #2", kBoldFont, playLeft, 40.0, 0.0, 1.0, halo); }},
        {"backgrounded, right-justified text",
         [] { textRenderer.DrawBackgroundedText("AyQ", kLargeFont, 250.0, 110.0, kScreenCoordinates, kJustifyRight,
                                                1.0, 1.0, 0.0, 0.0, 1.5); },
         [&] {
             // Four diagonal copies one unit off in black lie under the yellow text, which is
             // drawn last.
             DrawWholeFrames("AyQ", kLargeFont, blockLeft, 110.0, 0.0, 1.5,
                             {{-1, 1, PlayFieldTransform::DrawColorFading, 0.0, 0.0, 0.0, 0.0},
                              {1, 1, PlayFieldTransform::DrawColorFading, 0.0, 0.0, 0.0, 0.0},
                              {1, -1, PlayFieldTransform::DrawColorFading, 0.0, 0.0, 0.0, 0.0},
                              {-1, -1, PlayFieldTransform::DrawColorFading, 0.0, 0.0, 0.0, 0.0},
                              fading(0.0, 1.0, 1.0, 0.0)});
         }},
        {"the outlined mega font", [] { textRenderer.DrawTextString("G0!", kMegaFont, 30.0, 128.0, kScreenCoordinates,
                                                                    kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 0.8); },
         [&] { DrawWholeFrames("G0!", kMegaFont, 30.0, 128.0, 0.0, 0.8, {fading(0.0, 1.0, 1.0, 1.0)}); }},
    };
    // Each case draws the batched way, checks the GL state, reads the buffer back, clears again,
    // draws the reference and compares the two pictures.
    for (const Case& c : cases) {
        Clear(60, 90, 120);
        c.draw();
        // The drawing leaves the state the rest of the display expects.
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << c.label;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << c.label;
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << c.label;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << c.label;
        GLdouble matrix[16] = {};
        glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
        // An identity modelview has its ones at entries 0, 5, 10 and 15, which are the indices
        // divisible by 5.
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0 : 0.0) << c.label;
        const std::vector<uint8_t> batched = ReadBuffer();
        Clear(60, 90, 120);
        c.reference();
        const std::vector<uint8_t> reference = ReadBuffer();
        int32_t drawn = 0;
        int32_t different = 0;
        // A reference pixel counts as drawn when any channel moves more than 8 from the
        // background, and as different when any channel is more than 2 away from the batched
        // picture.
        for (size_t i = 0; i < reference.size(); i += 4) {
            int32_t change = 0;
            int32_t difference = 0;
            for (size_t channel = 0; channel < 3; ++channel) {
                const int32_t background = channel == 0 ? 60 : channel == 1 ? 90 : 120;
                change = std::max(change, std::abs(reference[i + channel] - background));
                difference = std::max(difference, std::abs(reference[i + channel] - batched[i + channel]));
            }
            drawn += change > 8 ? 1 : 0;
            different += difference > 2 ? 1 : 0;
        }
        // More than 100 drawn pixels makes sure the comparison is not between two empty pictures.
        EXPECT_GT(drawn, 100) << c.label;
        EXPECT_EQ(different, 0) << c.label;
    }
}

TEST_F(TextRendererTest, JustificationAndScalePlaceTheText)
{
    struct Case {
        TextRendererJustification justification;
        double scale;
        double expectedLeft; // of the string's cells
    };
    const double width = textRenderer.GetStringWidth("HIH", kBoldFont, -1); // 11 + 7 + 11
    // For example, right-justified at scale 2 the cells start at 128 − 2 × 29 = 70, and centred at
    // scale 2 they start at 128 − 29 = 99.
    const Case cases[] = {{kJustifyLeft, 1.0, 128.0},
                          {kJustifyCenter, 1.0, 128.0 - width * 0.5},
                          {kJustifyRight, 2.0, 128.0 - width * 2.0},
                          {kJustifyCenter, 2.0, 128.0 - width}};
    for (const Case& c : cases) {
        Clear(0, 0, 0);
        textRenderer.DrawTextString("HIH", kBoldFont, 128.0, 128.0, kScreenCoordinates, c.justification, 1.0, 1.0,
                                    1.0, 0.0, c.scale);
        // A tolerance of 40 leaves faint edge pixels out of the box.
        const std::array<int32_t, 4> box = DrawnBox({0, 0, 0}, 40);
        ASSERT_GE(box[0], 0);
        // The ink lies within the cells, a few pixels in from their ends.
        EXPECT_GE(box[0], c.expectedLeft) << c.justification << " " << c.scale;
        // The ink must begin no more than 4 scaled units inside the first cell and end no more
        // than 4 scaled units inside the last cell.
        EXPECT_LE(box[0], c.expectedLeft + 4 * c.scale) << c.justification << " " << c.scale;
        EXPECT_LE(box[2], c.expectedLeft + width * c.scale) << c.justification << " " << c.scale;
        EXPECT_GE(box[2], c.expectedLeft + width * c.scale - 4 * c.scale) << c.justification << " " << c.scale;
    }
    // The colour of the text comes from the tint: pure red draws no green.
    Clear(0, 0, 0);
    textRenderer.DrawTextString("HH", kBoldFont, 100.0, 100.0, kScreenCoordinates, kJustifyLeft, 1.0, 0.0, 0.0, 0.0, 1.0);
    const std::array<int32_t, 4> box = DrawnBox({0, 0, 0}, 40);
    ASSERT_GE(box[0], 0);
    // One pixel in from the box's left edge at its vertical middle lies on the first H's left
    // stroke.
    const std::array<int32_t, 4> pixel = ReadPixel(box[0] + 1, (box[1] + box[3]) / 2);
    EXPECT_GT(pixel[0], 150);
    EXPECT_LT(pixel[1], 20);
}

TEST_F(TextRendererTest, ScrollingBlocksShowTheLinesTheirScrollReaches)
{
    // Two lines fit between bottom 20 and top 220 (30 units each): drawn static from the top, whatever the scroll.
    ASSERT_TRUE(textRenderer.ReadScrollingTextBlock(2, "HH\rHH", 1000.0, kBoldFont, nullptr));
    Clear(0, 0, 0);
    // At a line height of 30, both lines fit between 20 and 220, so they sit from the top whatever
    // the scroll of 0.7; the two windows below hold the first and second lines.
    textRenderer.RenderScrollingTextBlock(2, 20.0, 220.0, 20.0, 30.0, 0.7, 0.0, kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0,
                                          false);
    std::vector<uint8_t> pixels = ReadBuffer();
    EXPECT_GT(Ink(pixels, 20, 195, 60, 215), 20);
    EXPECT_GT(Ink(pixels, 20, 165, 60, 185), 20);
    // No ink below 150 means the short block does not move down with the scroll.
    EXPECT_EQ(Ink(pixels, 0, 0, kWidth, 150), 0);
    // Thirty lines at scroll 0: only the first shows, just above the bottom.
    std::string many = "HH";
    for (int i = 0; i < 29; ++i)
        many += "\rHH";
    ASSERT_TRUE(textRenderer.ReadScrollingTextBlock(2, many.c_str(), 1000.0, kBoldFont, nullptr));
    Clear(0, 0, 0);
    // With 30 lines the block no longer fits, and scroll 0 shows only the first line, just above
    // the bottom at 20.
    textRenderer.RenderScrollingTextBlock(2, 20.0, 220.0, 20.0, 30.0, 0.0, 0.0, kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0,
                                          false);
    pixels = ReadBuffer();
    EXPECT_GT(Ink(pixels, 20, 25, 60, 45), 20);
    EXPECT_EQ(Ink(pixels, 0, 60, kWidth, kHeight), 0);
}

} // namespace

namespace {

// The start-up step: fonts from the data folder, the origin at the dialog offset; without the fonts it fails.
class TextRendererStartup : public spritetest::GLTest {
protected:
    // Removes the font sheets and restores KESTROVA_DATA to the value it had before, or unsets it
    // if it had none.
    void TearDown() override
    {
        spriteManager.DeleteSprites(kFirstFontSheetID, kLastFontSheetID);
        if (previous.has_value())
            setenv("KESTROVA_DATA", previous->c_str(), 1);
        else
            unsetenv("KESTROVA_DATA");
        GLTest::TearDown();
    }
    // Saves the earlier value only if one was set, so call this once per test; a second call would
    // save the folder chosen by the first.
    void UseDataFolder(const std::filesystem::path& folder)
    {
        if (const char* value = std::getenv("KESTROVA_DATA"))
            previous = value;
        setenv("KESTROVA_DATA", folder.c_str(), 1);
    }
    std::optional<std::string> previous;
};

TEST_F(TextRendererStartup, LoadsTheFontsAndPlacesOriginTextAtTheDialogOffset)
{
    const std::filesystem::path& fonts = testsupport::GeneratedData();
    ASSERT_FALSE(fonts.empty());
    UseDataFolder(fonts);
    (void)spriteManager.Initialize();
    // The two numbers are the offset that origin coordinates are shifted by.
    ASSERT_TRUE(InitializeTextRenderer(112.0, 84.0));
    EXPECT_EQ(spriteManager.GetSpriteCountInRange(kFirstFontSheetID, kLastFontSheetID), 22u);
    Clear(0, 0, 0);
    textRenderer.DrawTextString("H", kBoldFont, 10.0, 10.0, kOriginCoordinates, kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    const std::array<int32_t, 4> origin = DrawnBox({0, 0, 0}, 40);
    Clear(0, 0, 0);
    // The origin point (10, 10) shifted by (112, 84) is the screen point (122, 94), so both draws
    // must give the same box.
    textRenderer.DrawTextString("H", kBoldFont, 122.0, 94.0, kScreenCoordinates, kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    EXPECT_EQ(DrawnBox({0, 0, 0}, 40), origin);
    EXPECT_GE(origin[0], 122);
}

TEST_F(TextRendererStartup, FailsWithoutTheFontsFile)
{
    testsupport::TempFolder empty;
    UseDataFolder(empty.Path());
    (void)spriteManager.Initialize();
    // Any font sheets left from before are removed, so start-up must find them in the data folder,
    // and that folder is empty.
    spriteManager.DeleteSprites(kFirstFontSheetID, kLastFontSheetID);
    EXPECT_FALSE(InitializeTextRenderer(0.0, 0.0));
    // After the failed start-up the renderer stays uninitialised and measures every string as 0.
    EXPECT_FALSE(textRenderer.IsInitialized());
    EXPECT_DOUBLE_EQ(textRenderer.GetStringWidth("AB", kBoldFont, -1), 0.0);
}

} // namespace
