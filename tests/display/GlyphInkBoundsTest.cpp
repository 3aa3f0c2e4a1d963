// Ink boxes of sprite frames on small sheets: empty, full and corner frames, a neighbour's edge column, premultiplied
// light at zero alpha, and a format without alpha.
#include "SpriteTestSupport.h"

#include "display/GlyphInkBounds.h"
#include "display/SpriteImage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using spritetest::Sheet;

class GlyphInkBoundsTest : public spritetest::GLTest {};

TEST_F(GlyphInkBoundsTest, BoxesCoverTheInkWidenedByHalfATexelWithinTheFrame)
{
    // Two 4 x 4 frames side by side (8 x 4 texels, row 0 at the top); frame 0 is measured, frame 1 is its neighbour.
    struct Case {
        const char* label;
        uint32_t format;
        std::vector<std::pair<int32_t, int32_t>> ink; // (column, row) of each inked texel
        std::array<uint8_t, 4> texel;                 // an inked texel's bytes (the first BytesPerPixel of them)
        bool empty;
        std::array<double, 4> expected; // the box in texels: left, right, top, bottom
    };
    const std::vector<Case> cases = {
        {"an empty frame draws nothing", SpriteSheetHeader::kFormatLuminanceAlpha, {}, {}, true, {}},
        {"a full frame keeps its whole quad", SpriteSheetHeader::kFormatLuminanceAlpha,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
          {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}},
         {255, 255}, false, {0.0, 4.0, 0.0, 4.0}},
        {"ink in the bottom-left corner", SpriteSheetHeader::kFormatLuminanceAlpha, {{0, 3}}, {90, 90}, false,
         {0.0, 1.5, 2.5, 4.0}},
        {"premultiplied light at zero alpha still adds", SpriteSheetHeader::kFormatLuminanceAlpha, {{2, 1}}, {200, 0},
         false, {1.5, 3.5, 0.5, 2.5}},
        {"the neighbour's edge column filters half a texel in", SpriteSheetHeader::kFormatLuminanceAlpha,
         {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {6, 2}}, {255, 255}, false, {3.5, 4.0, 0.0, 4.0}},
        {"alpha alone in an RGBA sheet", SpriteSheetHeader::kFormatRGBA, {{3, 0}, {1, 1}}, {0, 0, 0, 128}, false,
         {0.5, 4.0, 0.0, 2.5}},
        {"an alpha sheet", SpriteSheetHeader::kFormatAlpha, {{1, 2}}, {30}, false, {0.5, 2.5, 1.5, 3.5}},
        {"an RGB sheet is opaque everywhere", SpriteSheetHeader::kFormatRGB, {}, {}, false, {0.0, 4.0, 0.0, 4.0}},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        sheet.format = c.format;
        sheet.width = 8;
        sheet.height = 4;
        sheet.across = 2;
        sheet.down = 1;
        const size_t bytes = c.format == SpriteSheetHeader::kFormatRGBA ? 4
                             : c.format == SpriteSheetHeader::kFormatRGB ? 3
                             : c.format == SpriteSheetHeader::kFormatAlpha ? 1
                                                                         : 2;
        sheet.pixels.assign(8 * 4 * bytes, 0);
        for (const auto& [column, row] : c.ink)
            for (size_t byte = 0; byte < bytes; ++byte)
                sheet.pixels[(size_t(row) * 8 + size_t(column)) * bytes + byte] = c.texel[byte];
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size()))) << c.label;

        const GlyphInkBounds::Box box = GlyphInkBounds::Compute(image, 0);
        EXPECT_EQ(box.empty, c.empty) << c.label;
        if (!c.empty) {
            // One quad unit per texel: the frame's quad runs from (-2, 2) at its top left to (2, -2).
            const auto [left, right, top, bottom] = c.expected;
            EXPECT_DOUBLE_EQ(box.left, -2.0 + left) << c.label;
            EXPECT_DOUBLE_EQ(box.right, -2.0 + right) << c.label;
            EXPECT_DOUBLE_EQ(box.top, 2.0 - top) << c.label;
            EXPECT_DOUBLE_EQ(box.bottom, 2.0 - bottom) << c.label;
            EXPECT_DOUBLE_EQ(box.sLeft, left / 8.0) << c.label;
            EXPECT_DOUBLE_EQ(box.sRight, right / 8.0) << c.label;
            EXPECT_DOUBLE_EQ(box.tTop, top / 4.0) << c.label;
            EXPECT_DOUBLE_EQ(box.tBottom, bottom / 4.0) << c.label;
        }
        image.DeleteSpriteResource();
    }
}

} // namespace
