// Sprite sheet loading: refused blocks with their messages, both byte orders, scales, names, reduction, texture
// set-up and the ownership of blocks and resources.
#include "SpriteTestSupport.h"

#include "LogCapture.h"

#include "display/SpriteImage.h"

#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "platform/MGLProperties.h"

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using spritetest::BuildBlock;
using spritetest::HeaderFor;
using spritetest::Sheet;
using spritetest::SheetFiles;
using spritetest::StoreHeader;
using spritetest::WriteSheetContainer;

class SpriteImageLoadTest : public spritetest::GLTest {
protected:
    // The reduction settings are static and shared by every sheet, so they are put back to 0 and
    // 256 before the next test runs.
    void TearDown() override
    {
        SpriteImage::loadingReductionFactor = 0;
        SpriteImage::minimumReductionSize = 256;
        GLTest::TearDown();
    }

    // A sheet whose pixel (x, y) holds channel c = (x * 7 + y * 13 + c * 50) mod 256.
    static Sheet Patterned(uint32_t width, uint32_t height, uint32_t across, uint32_t down)
    {
        Sheet sheet;
        sheet.width = width;
        sheet.height = height;
        sheet.across = across;
        sheet.down = down;
        sheet.lastFrame = across * down - 1;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (uint32_t c = 0; c < 4; ++c)
                    sheet.pixels.push_back(static_cast<uint8_t>((x * 7 + y * 13 + c * 50) % 256));
        return sheet;
    }

    // Reads level 0 back as RGBA bytes. A pack alignment of 1 keeps rows unpadded, so width ×
    // height × 4 bytes are exactly enough. The texture is left bound.
    static std::vector<uint8_t> TextureImage(const SpriteImage& image)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(image.sheetWidth) * image.sheetHeight * 4);
        glBindTexture(GL_TEXTURE_2D, image.texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }

    // Leaves the queried texture bound to GL_TEXTURE_2D.
    static GLint TextureParameter(uint32_t texture, GLenum parameter)
    {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    }
};

// Every bad block is refused before a texture exists, with its own message, from memory and from containers in
// both byte orders; the sheet is left empty and not drawable.
TEST_F(SpriteImageLoadTest, BadBlocksAreRefusedWithTheirMessage)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> (*make)(bool bigEndian);
        const char* message;
    };
    // Each case breaks one rule of an otherwise sound block, so the expected message comes from
    // that rule's own check. Each block is built in the byte order the caller asks for.
    const Case cases[] = {
        {"159 bytes", [](bool) { return std::vector<uint8_t>(159, 'K'); },
            "Resource size of 159 bytes is too small for a sprite."},
        {"magic without its blank", [](bool bigEndian) {
             std::vector<uint8_t> block = BuildBlock(Sheet {}, bigEndian);
             // Byte 15 holds the blank after the magic text; zeroing it alone must be enough for
             // the block to be refused.
             block[15] = 0;
             return block;
         },
            "Sprite format incorrect: KV-OpenGLSprite\n"},
        {"one pixel byte short", [](bool bigEndian) {
             std::vector<uint8_t> block = BuildBlock(Sheet {}, bigEndian);
             block.pop_back();
             return block;
         },
            "The sprite's pixels need 64 bytes and the block holds 63."},
        {"a 65535 x 65535 sheet with four pixel bytes", [](bool bigEndian) {
             Sheet sheet;
             SpriteSheetHeader header = HeaderFor(sheet);
             // Width and height are raised to 65535 after the block is built, and the block is cut
             // to 164 bytes: the 160-byte header and four pixel bytes. The need, 65535 × 65535 × 4
             // = 17179344900, goes past 32 bits, and the message must show the full sum.
             header.width = header.height = 0xFFFF;
             std::vector<uint8_t> block = BuildBlock(sheet, bigEndian);
             block.resize(164);
             StoreHeader(block, header, bigEndian);
             return block;
         },
            "The sprite's pixels need 17179344900 bytes and the block holds 4."},
        {"no frames across", [](bool bigEndian) {
             Sheet sheet;
             sheet.across = 0;
             return BuildBlock(sheet, bigEndian);
         },
            "A sprite needs at least one frame across and one down."},
        {"no frames down", [](bool bigEndian) {
             Sheet sheet;
             sheet.down = 0x10000; // the low 16 bits are 0
             return BuildBlock(sheet, bigEndian);
         },
            "A sprite needs at least one frame across and one down."},
        {"16 x 8 frames", [](bool bigEndian) {
             Sheet sheet;
             sheet.width = 16;
             sheet.height = 8;
             // 16 × 8 makes 128 frames, over the limit of 64.
             sheet.across = 16;
             sheet.down = 8;
             return BuildBlock(sheet, bigEndian);
         },
            "Too many frames used (more than 64): 128"},
        {"256 x 256 frames, which a 16-bit count wraps to 0", [](bool bigEndian) {
             Sheet sheet;
             // 256 × 256 is 65536 frames, which a 16-bit count would hold as 0; the message must
             // still report 65536.
             sheet.across = 256;
             sheet.down = 256;
             return BuildBlock(sheet, bigEndian);
         },
            "Too many frames used (more than 64): 65536"},
        {"format 5", [](bool bigEndian) {
             Sheet sheet;
             sheet.format = 5;
             // 64 pixel bytes, as a 4 × 4 sheet with four bytes per pixel needs, so only the
             // format is wrong.
             sheet.pixels.assign(64, 1);
             return BuildBlock(sheet, bigEndian);
         },
            "Unknown sprite format 5."},
        {"format 0xFFFFFFFF", [](bool bigEndian) {
             Sheet sheet;
             sheet.format = 0xFFFFFFFF;
             sheet.pixels.assign(64, 1);
             return BuildBlock(sheet, bigEndian);
         },
            "Unknown sprite format 4294967295."},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            LogCapture log;
            SpriteImage image;
            // The block is tried first from memory in the host byte order, then from containers
            // written in each order.
            const std::vector<uint8_t> block = c.make(MFile::hostEndianness == MFile::kBigEndian);
            EXPECT_FALSE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
            EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
            // After a refusal nothing is held: no texture, no block and no pixel pointer.
            EXPECT_FALSE(image.initialized);
            EXPECT_EQ(image.texture, 0u);
            EXPECT_EQ(image.data, nullptr);
            EXPECT_EQ(image.pixels, nullptr);
        }
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(bigEndian ? "big-endian container" : "little-endian container");
            SheetFiles files;
            // The block is stored as resource 20000 of a container written in the same byte order
            // as the block itself.
            WriteSheetContainer(files.Folder(), "Bad.kstv", {{20000, c.make(bigEndian)}}, bigEndian);
            const auto file = files.Open("Bad.kstv");
            ASSERT_NE(file, nullptr);
            LogCapture log;
            SpriteImage image;
            EXPECT_FALSE(image.InitializeFromFile(file.get(), 20000));
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
            EXPECT_FALSE(image.initialized);
            EXPECT_EQ(image.texture, 0u);
            EXPECT_EQ(image.resource, nullptr) << "a refused block's resource is not kept";
        }
    }
}

// Each source refuses a null pointer with a message of its own, and a container without the
// requested ID fails to load.
TEST_F(SpriteImageLoadTest, MissingSourcesAreRefused)
{
    LogCapture log;
    SpriteImage image;
    EXPECT_FALSE(image.InitializeFromFile(nullptr, 20000));
    EXPECT_TRUE(log.Contains("The resource file pointer is NULL."));
    EXPECT_FALSE(image.InitializeFromResource(nullptr));
    EXPECT_TRUE(log.Contains("The resource pointer is NULL."));
    EXPECT_FALSE(image.InitializeFromMemory(nullptr, 4096));
    EXPECT_TRUE(log.Contains("The image data pointer is NULL."));

    SheetFiles files;
    WriteSheetContainer(files.Folder(), "One.kstv", {{20000, BuildBlock(Sheet {})}});
    const auto file = files.Open("One.kstv");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(image.InitializeFromFile(file.get(), 20001));
    EXPECT_TRUE(log.Contains("Could not load resource 20001 from resource file."));
}

// The same sheet stored in either byte order reads back field for field, with the same pixels in its texture.
TEST_F(SpriteImageLoadTest, SheetsLoadFromContainersInBothByteOrders)
{
    // 64 × 32 in 4 × 2 frames makes 16 × 16 frames. Every header field is set away from its
    // default so that each one shows in the read-back.
    Sheet sheet = Patterned(64, 32, 4, 2);
    sheet.loopMode = SpriteSheetHeader::kBackAndForth;
    sheet.firstFrame = 1;
    sheet.lastFrame = 6;
    sheet.horizontalScale = 1.5;
    sheet.verticalScale = 0.5;
    sheet.frameRate = 10.5;
    sheet.tiling = SpriteSheetHeader::kTiled;
    sheet.name = "Propeller";

    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        SheetFiles files;
        WriteSheetContainer(files.Folder(), "Sheets.kstv", {{20005, BuildBlock(sheet, bigEndian)}}, bigEndian);
        const auto file = files.Open("Sheets.kstv");
        ASSERT_NE(file, nullptr);
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromFile(file.get(), 20005));

        EXPECT_TRUE(image.initialized);
        EXPECT_EQ(image.resourceID, 20005u);
        // The name field holds 34 characters, here 9 of name and 25 blanks, and all of them are
        // kept.
        EXPECT_EQ(std::string(image.name.Data()), "Propeller" + std::string(25, ' ')) << "trailing blanks stay";
        ASSERT_NE(image.resource, nullptr);
        EXPECT_EQ(std::string(image.resource->GetResourceDescription()), "Propeller" + std::string(25, ' '));
        EXPECT_EQ(image.format, static_cast<uint32_t>(GL_RGBA));
        EXPECT_EQ(image.sheetWidth, 64);
        EXPECT_EQ(image.sheetHeight, 32);
        EXPECT_EQ(image.framesAcross, 4);
        EXPECT_EQ(image.framesDown, 2);
        EXPECT_EQ(image.frameCount, 8);
        EXPECT_EQ(image.frameWidth, 16);
        EXPECT_EQ(image.frameHeight, 16);
        EXPECT_EQ(image.loopMode, SpriteSheetHeader::kBackAndForth);
        EXPECT_EQ(image.firstFrame, 1);
        EXPECT_EQ(image.lastFrame, 6);
        EXPECT_DOUBLE_EQ(image.horizontalScale, 1.5);
        EXPECT_DOUBLE_EQ(image.verticalScale, 0.5);
        EXPECT_DOUBLE_EQ(image.frameRate, 10.5);
        EXPECT_TRUE(image.tiled);
        // Drawn sizes are the sheet size times its scale: 64 × 1.5 = 96 and 32 × 0.5 = 16. Per
        // frame, the width is 16 × 1.5 = 24 and the half height 16 × 0.5 / 2 = 4. Right and bottom
        // are the unscaled half frame, 8 and −8. scaledLeft −12 and scaledTop 4 are scaled, and
        // the radius is the scaled half-diagonal, √(12² + 4²).
        EXPECT_DOUBLE_EQ(image.drawnWidth, 96.0);
        EXPECT_DOUBLE_EQ(image.drawnHeight, 16.0);
        EXPECT_DOUBLE_EQ(image.inverseDrawnWidth, 1.0 / 96.0);
        EXPECT_DOUBLE_EQ(image.scaledFrameWidth, 24.0);
        EXPECT_DOUBLE_EQ(image.halfScaledFrameHeight, 4.0);
        EXPECT_DOUBLE_EQ(image.right, 8.0);
        EXPECT_DOUBLE_EQ(image.bottom, -8.0);
        EXPECT_DOUBLE_EQ(image.scaledLeft, -12.0);
        EXPECT_DOUBLE_EQ(image.scaledTop, 4.0);
        EXPECT_DOUBLE_EQ(image.radius, std::sqrt(12.0 * 12.0 + 4.0 * 4.0));
        EXPECT_EQ(image.textureBytes, 64u * 32u * 4u);
        // Frame 6 is column 2 of row 1.
        EXPECT_DOUBLE_EQ(image.frameLeft[6], 0.5);
        EXPECT_DOUBLE_EQ(image.frameRight[6], 0.75);
        // Texture rows run down from the block's first row, so row 1 of 2 spans 0.5 to 1.0.
        EXPECT_DOUBLE_EQ(image.frameTop[6], 0.5);
        EXPECT_DOUBLE_EQ(image.frameBottom[6], 1.0);
        // The pixels start right after the header, in the same block.
        EXPECT_EQ(image.pixels, image.data + SpriteSheetHeader::kHeaderSize);

        ASSERT_NE(image.texture, 0u);
        // A tiled sheet repeats in both directions and is filtered linearly when minified.
        EXPECT_EQ(TextureParameter(image.texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(TextureParameter(image.texture, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(TextureParameter(image.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(TextureImage(image), sheet.pixels) << "the first row of the block is the texture's row 0";
        image.DeleteSpriteResource();
    }
}

// Scales are cut to a tenth toward zero, allowing for the writer's truncation, so every tenth survives the round
// trip; the frame rate is not cut; a scale of zero becomes 1.
TEST_F(SpriteImageLoadTest, ScalesKeepTheirTenthsAndTheFrameRateIsUncut)
{
    // Scale and rate words are 16.16 fixed point: (1 << 16) | 32768 is 1.5, (1 << 16) | 16384 is
    // 1.25, and 65535 is 65535 / 65536.
    struct Case {
        uint32_t scaleWord;
        uint32_t rateWord;
        double scale;
        double rate;
    };
    const Case cases[] = {
        {(1u << 16) | 32768, (10u << 16) | 32768, 1.5, 10.5},
        {(1u << 16) | 16384, 0, 1.2, 0.0},            // 1.25 is cut to 1.2
        {65535, 65535, 0.9, 65535.0 / 65536.0},       // 0.99998 is cut to 0.9
        {SpriteSheetHeader::EncodeFixed(0.1), 1, 0.1, 1.0 / 65536.0},
        {SpriteSheetHeader::EncodeFixed(2.3), 0, 2.3, 0.0},
        {0, 0, 1.0, 0.0},                             // no size at all: the default scale
        {6000, 0, 1.0, 0.0},                          // below a tenth cuts to zero: the default scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleWord);
        Sheet sheet;
        SpriteSheetHeader header = HeaderFor(sheet);
        header.horizontalScale = header.verticalScale = c.scaleWord;
        header.frameRate = c.rateWord;
        std::vector<uint8_t> block = BuildBlock(sheet);
        StoreHeader(block, header);
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        EXPECT_DOUBLE_EQ(image.horizontalScale, c.scale);
        EXPECT_DOUBLE_EQ(image.verticalScale, c.scale);
        EXPECT_DOUBLE_EQ(image.frameRate, c.rate);
        // Even for a zero or sub-tenth scale word, the default of 1 keeps the inverse drawn width
        // finite and positive.
        EXPECT_GT(image.inverseDrawnWidth, 0.0);
        EXPECT_TRUE(std::isfinite(image.inverseDrawnWidth));
        image.DeleteSpriteResource();
    }
}

// Header words are 32 bits but are read as their low halves: width 0x10008 is 8, first frame
// 0x30000 is 0 and last frame 0x20003 is 3. A loop word outside 0..2 falls back to looping, and
// the log says so.
TEST_F(SpriteImageLoadTest, HeaderWordsAreReadAsTheirLowSixteenBitsAndLogged)
{
    struct Case {
        uint32_t loopWord;
        uint16_t loopMode;
        const char* line;
    };
    const Case cases[] = {
        {0, SpriteSheetHeader::kLooping, "  Loop format ........... Looping\n"},
        {1, SpriteSheetHeader::kBackAndForth, "  Loop format ........... Back and forth"},
        {2, SpriteSheetHeader::kReverseLooping, "  Loop format ........... Reverse looping"},
        {5, SpriteSheetHeader::kLooping, "  Loop format ........... Looping by default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loopWord);
        Sheet sheet;
        sheet.width = 0x10008; // 8 in the low half
        sheet.loopMode = c.loopWord;
        sheet.firstFrame = 0x30000;
        sheet.lastFrame = 0x20003;
        sheet.name = std::string(34, 'N');
        // 8 × 4 pixels of four bytes, for an 8-wide sheet of the default height 4.
        sheet.pixels.assign(8 * 4 * 4, 9);
        const std::vector<uint8_t> block = BuildBlock(sheet);
        LogCapture log;
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        EXPECT_EQ(image.loopMode, c.loopMode);
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        EXPECT_EQ(image.sheetWidth, 8);
        EXPECT_EQ(image.firstFrame, 0);
        EXPECT_EQ(image.lastFrame, 3);
        EXPECT_EQ(std::string(image.name.Data()), std::string(34, 'N')) << "a full name field has no terminator";
        EXPECT_TRUE(log.Contains("  Total sprite width .... 8"));
        EXPECT_TRUE(log.Contains("  Horizontal scaling .... 1.000000"));
        EXPECT_TRUE(log.Contains("  Frame rate ............ 10.000000"));
        EXPECT_TRUE(log.Contains("  Sprite initialization complete and successful."));
        image.DeleteSpriteResource();
    }
}

// 16 × 4 frames is exactly 64, and it loads. Frame 63 is column 15 of row 3, so its left edge is
// 15 / 16 and its bottom is 1.
TEST_F(SpriteImageLoadTest, SixtyFourFramesLoad)
{
    Sheet sheet;
    sheet.width = 64;
    sheet.height = 16;
    sheet.across = 16;
    sheet.down = 4;
    const std::vector<uint8_t> block = BuildBlock(sheet);
    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    EXPECT_EQ(image.frameCount, 64);
    EXPECT_DOUBLE_EQ(image.frameLeft[63], 15.0 / 16.0);
    EXPECT_DOUBLE_EQ(image.frameBottom[63], 1.0);
    image.DeleteSpriteResource();
}

// The loading reduction keeps the drawn size and box-filters the pixels; the divisor gives way to small frames.
TEST_F(SpriteImageLoadTest, ReductionHalvesTheResolutionAndKeepsTheDrawnSize)
{
    // Factor 1 halves the resolution once. The 256-pixel width reaches the minimum size, and the
    // 64-pixel height halves along with it.
    SpriteImage::loadingReductionFactor = 1;
    SpriteImage::minimumReductionSize = 256;

    const Sheet wide = Patterned(256, 64, 8, 2);
    std::vector<uint8_t> block = BuildBlock(wide);
    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    // The sheet becomes 128 × 32 and its 32 × 32 frames become 16 × 16. The scales double to 2, so
    // the drawn width stays 128 × 2 = 256. The block is rebuilt as the header plus the smaller
    // pixels and is now owned by the sheet.
    EXPECT_EQ(image.sheetWidth, 128);
    EXPECT_EQ(image.sheetHeight, 32);
    EXPECT_EQ(image.frameWidth, 16);
    EXPECT_EQ(image.frameHeight, 16);
    EXPECT_DOUBLE_EQ(image.horizontalScale, 2.0);
    EXPECT_DOUBLE_EQ(image.verticalScale, 2.0);
    EXPECT_DOUBLE_EQ(image.drawnWidth, 256.0);
    EXPECT_DOUBLE_EQ(image.scaledFrameWidth, 32.0);
    EXPECT_DOUBLE_EQ(image.scaledRight, 16.0);
    EXPECT_EQ(image.textureBytes, 128u * 32u * 4u);
    EXPECT_EQ(image.dataSize, SpriteSheetHeader::kHeaderSize + 128u * 32u * 4u);
    EXPECT_TRUE(image.ownsData);
    // Each new pixel is the mean of the 2 x 2 block under it, cut toward zero.
    const std::vector<uint8_t> texture = TextureImage(image);
    // The first pixel, an inner one and the last one of the reduced sheet.
    for (const auto& [x, y] : {std::pair {0u, 0u}, std::pair {5u, 3u}, std::pair {127u, 31u}}) {
        for (uint32_t c = 0; c < 4; ++c) {
            uint32_t sum = 0;
            for (uint32_t dy = 0; dy < 2; ++dy)
                for (uint32_t dx = 0; dx < 2; ++dx)
                    sum += wide.pixels[((y * 2 + dy) * 256 + x * 2 + dx) * 4 + c];
            EXPECT_EQ(texture[(y * 128 + x) * 4 + c], sum / 4) << x << "," << y << " channel " << c;
            // The kept pixel copy holds the same reduced bytes as the texture.
            EXPECT_EQ(image.pixels[(y * 128 + x) * 4 + c], sum / 4);
        }
    }
    // The block's header now describes the reduced sheet, so a resource made from it reloads as drawn.
    SpriteSheetHeader header;
    ASSERT_TRUE(SpriteSheetHeader::ReadHeader({image.data, image.dataSize}, &header));
    EXPECT_EQ(header.width, 128u);
    EXPECT_EQ(header.height, 32u);
    // 2u << 16 is 2.0 as a 16.16 scale word.
    EXPECT_EQ(header.horizontalScale, 2u << 16);
    image.DeleteSpriteResource();

    // 128 × 128 is below 256 in both directions, so nothing is reduced.
    const std::vector<uint8_t> square = BuildBlock(Patterned(128, 128, 1, 1));
    ASSERT_TRUE(image.InitializeFromMemory(square.data(), static_cast<uint32_t>(square.size())));
    EXPECT_EQ(image.sheetWidth, 128) << "below the minimum size in both directions";
    EXPECT_DOUBLE_EQ(image.horizontalScale, 1.0);
    image.DeleteSpriteResource();

    struct Case {
        uint32_t frameSize;
        uint16_t reducedFrame;
        double scale;
    };
    // Factor 3 would divide by 8. 4-pixel frames in a 16 × 16 sheet end as 1-pixel frames with
    // scale 4, and 2-pixel frames end as 1-pixel frames with scale 2, so the divisor is lowered
    // for small frames.
    SpriteImage::loadingReductionFactor = 3;
    SpriteImage::minimumReductionSize = 4;
    for (const Case c : {Case {4, 1, 4.0}, Case {2, 1, 2.0}, Case {1, 0, 2.0}}) {
        SCOPED_TRACE(c.frameSize);
        const std::vector<uint8_t> grid = BuildBlock(Patterned(c.frameSize * 4, c.frameSize * 4, 4, 4));
        ASSERT_TRUE(image.InitializeFromMemory(grid.data(), static_cast<uint32_t>(grid.size())));
        EXPECT_EQ(image.frameWidth, c.reducedFrame);
        EXPECT_DOUBLE_EQ(image.horizontalScale, c.scale);
        image.DeleteSpriteResource();
    }
}

TEST_F(SpriteImageLoadTest, UntiledSheetsClampToTheEdgeWhenTheRendererCan)
{
    ASSERT_NE(MGLProperties::mGLProperties, nullptr);
    MGLProperties& properties = *MGLProperties::mGLProperties;
    (void)properties.Initialize();
    // The previous value is kept so that the shared renderer properties can be restored for later
    // tests.
    const bool edgeClamp = properties.edgeClamp;
    const std::vector<uint8_t> block = BuildBlock(Sheet {});

    for (const bool offered : {true, false}) {
        properties.edgeClamp = offered;
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        EXPECT_EQ(TextureParameter(image.texture, GL_TEXTURE_WRAP_S), offered ? GL_CLAMP_TO_EDGE : GL_CLAMP);
        EXPECT_EQ(TextureParameter(image.texture, GL_TEXTURE_WRAP_T), offered ? GL_CLAMP_TO_EDGE : GL_CLAMP);
        image.DeleteSpriteResource();
    }
    properties.edgeClamp = edgeClamp;
}

// A sheet is opaque when no texel of any format has less than full alpha and, untiled, its edges do not reach the
// transparent border of GL_CLAMP; packed ABGR words hold their alpha in the high byte of the host-order word.
TEST_F(SpriteImageLoadTest, OpacityIsKnownFromEveryTexelAndTheWrapping)
{
    ASSERT_NE(MGLProperties::mGLProperties, nullptr);
    MGLProperties& properties = *MGLProperties::mGLProperties;
    (void)properties.Initialize();
    const bool edgeClamp = properties.edgeClamp;
    constexpr uint32_t kAll = 0xFFFFFFFF;
    struct Case {
        const char* name;
        uint32_t format;
        bool packed;     // ABGR words
        uint32_t tiling;
        bool edgeClamp;
        uint32_t texel;  // the texel whose alpha is `alpha`, kAll for every one
        uint8_t alpha;
        bool opaque;
    };
    // The default sheet is 4 × 4, so texel 15 is the last and texel 0 the first. RGB and luminance
    // carry no alpha and count as opaque.
    const Case cases[] = {
        {"RGB", SpriteSheetHeader::kFormatRGB, false, SpriteSheetHeader::kTiled, true, kAll, 0, true},
        {"luminance", SpriteSheetHeader::kFormatLuminance, false, SpriteSheetHeader::kTiled, true, kAll, 0, true},
        {"RGBA full", SpriteSheetHeader::kFormatRGBA, false, SpriteSheetHeader::kTiled, true, kAll, 255, true},
        {"RGBA last texel 254", SpriteSheetHeader::kFormatRGBA, false, SpriteSheetHeader::kTiled, true, 15, 254, false},
        {"RGBA first texel 0", SpriteSheetHeader::kFormatRGBA, false, SpriteSheetHeader::kTiled, true, 0, 0, false},
        {"luminance-alpha full", SpriteSheetHeader::kFormatLuminanceAlpha, false, SpriteSheetHeader::kTiled, true, kAll,
         255, true},
        {"luminance-alpha one 128", SpriteSheetHeader::kFormatLuminanceAlpha, false, SpriteSheetHeader::kTiled, true, 6,
         128, false},
        {"alpha full", SpriteSheetHeader::kFormatAlpha, false, SpriteSheetHeader::kTiled, true, kAll, 255, true},
        {"alpha one 254", SpriteSheetHeader::kFormatAlpha, false, SpriteSheetHeader::kTiled, true, 9, 254, false},
        {"ABGR full", SpriteSheetHeader::kFormatRGBA, true, SpriteSheetHeader::kTiled, true, kAll, 255, true},
        {"ABGR one 128", SpriteSheetHeader::kFormatRGBA, true, SpriteSheetHeader::kTiled, true, 3, 128, false},
        {"untiled, clamped to the edge", SpriteSheetHeader::kFormatRGBA, false, SpriteSheetHeader::kNotTiled, true, kAll,
         255, true},
        {"untiled, clamped to the border", SpriteSheetHeader::kFormatRGBA, false, SpriteSheetHeader::kNotTiled, false,
         kAll, 255, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        properties.edgeClamp = test.edgeClamp;
        Sheet sheet;
        sheet.format = test.format;
        sheet.tiling = test.tiling;
        const uint32_t channels = SpriteSheetHeader::BytesPerPixel(test.format);
        // Where the alpha byte sits in each pixel: fourth in RGBA, second in luminance-alpha, and
        // the only byte in an alpha sheet. For RGB and luminance it is never used.
        const uint32_t alphaByte = test.format == SpriteSheetHeader::kFormatRGBA ? 3
            : test.format == SpriteSheetHeader::kFormatLuminanceAlpha           ? 1
                                                                                 : 0;
        for (uint32_t texel = 0; texel < sheet.width * sheet.height; ++texel) {
            const uint8_t alpha = test.texel == kAll || test.texel == texel ? test.alpha : 255;
            if (test.packed) {
                // Red varies and is never full: only the high byte may be taken for the alpha.
                const uint32_t word = static_cast<uint32_t>(alpha) << 24 | 0x00406000u | (texel * 13u % 200u);
                uint8_t bytes[4];
                // Copied in host order, so the bytes are laid out exactly as the host stores the
                // word.
                memcpy(bytes, &word, sizeof(bytes));
                sheet.pixels.insert(sheet.pixels.end(), bytes, bytes + 4);
                continue;
            }
            for (uint32_t channel = 0; channel < channels; ++channel) {
                const bool isAlpha = test.format != SpriteSheetHeader::kFormatRGB
                    && test.format != SpriteSheetHeader::kFormatLuminance && channel == alphaByte;
                sheet.pixels.push_back(isAlpha ? alpha : static_cast<uint8_t>(texel * 13u % 200u));
            }
        }
        std::vector<uint8_t> block = BuildBlock(sheet);
        if (test.packed) {
            SpriteSheetHeader header = HeaderFor(sheet);
            // The tag marks the pixels as packed words; only the header is rewritten.
            header.layoutTag = SpriteSheetHeader::kTagABGR;
            StoreHeader(block, header);
        }
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        EXPECT_EQ(image.opaque, test.opaque);
        image.DeleteSpriteResource();
        EXPECT_FALSE(image.opaque) << "a deleted sheet covers nothing";
    }
    properties.edgeClamp = edgeClamp;
}

// Who owns the block: the resource of a file load, the sheet's copy of a memory load; re-initialising and
// deleting release the texture; converting moves a copy into a new resource only when there is none.
// Loaded while pixels are not kept, a sheet uploads the same texture and keeps its colours and header, but holds no
// pixels: nothing can read them back or write them out as a resource.
TEST_F(SpriteImageLoadTest, ASheetThatKeepsNoPixelsStillDrawsAndRefusesToGiveThem)
{
    const Sheet sheet = Patterned(64, 32, 4, 2);
    SheetFiles files;
    WriteSheetContainer(files.Folder(), "Sheets.kstv", {{20005, BuildBlock(sheet)}});
    const auto file = files.Open("Sheets.kstv");
    ASSERT_NE(file, nullptr);
    // Loaded first with its pixels kept, as the reference for the header, the texture size and the
    // colours.
    SpriteImage kept;
    ASSERT_TRUE(kept.InitializeFromFile(file.get(), 20005));
    // The flag is static. It is set back right after the load, before any assertion can end the
    // test, so later sheets keep their pixels.
    SpriteImage::keepPixelsAfterUpload = false;
    SpriteImage image;
    const bool loaded = image.InitializeFromFile(file.get(), 20005);
    SpriteImage::keepPixelsAfterUpload = true;
    ASSERT_TRUE(loaded);

    EXPECT_TRUE(image.initialized);
    ASSERT_NE(image.texture, 0u);
    EXPECT_EQ(TextureImage(image), sheet.pixels);
    // Only the header remains, in a copy the sheet owns; the resource that held the block is let
    // go.
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.resource, nullptr);
    EXPECT_TRUE(image.ownsData);
    EXPECT_EQ(image.dataSize, SpriteSheetHeader::kHeaderSize);
    EXPECT_EQ(std::memcmp(image.data, kept.data, SpriteSheetHeader::kHeaderSize), 0) << "the header stays";
    EXPECT_EQ(image.textureBytes, kept.textureBytes);
    EXPECT_EQ(image.popularColorCount, kept.popularColorCount);
    EXPECT_GT(image.popularColorCount, 0) << "the colours were taken before the pixels went";
    uint8_t r = 0, g = 0, b = 0, a = 0;
    EXPECT_TRUE(kept.GetPixelColor(3, 2, &r, &g, &b, &a));
    EXPECT_FALSE(image.GetPixelColor(3, 2, &r, &g, &b, &a));
    EXPECT_FALSE(image.ConvertToResource(20006, "Copy")) << "a header alone is no sheet";
    SpriteImage radar;
    EXPECT_FALSE(radar.CreateRadarImage(&image));
    image.SetSpriteName(MString("Renamed"));
    EXPECT_STREQ(image.name.Data(), "Renamed");
    image.DeleteSpriteResource();
    kept.DeleteSpriteResource();
    radar.DeleteSpriteResource();
}

// A file load borrows the resource's block: ownsData is false and data is the resource's own
// pointer.
TEST_F(SpriteImageLoadTest, BlocksResourcesAndTexturesAreReleasedByTheirOwner)
{
    const std::vector<uint8_t> block = BuildBlock(Sheet {});
    SheetFiles files;
    WriteSheetContainer(files.Folder(), "One.kstv", {{20000, block}});
    const auto file = files.Open("One.kstv");
    ASSERT_NE(file, nullptr);

    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromFile(file.get(), 20000));
    EXPECT_FALSE(image.ownsData);
    ASSERT_NE(image.resource, nullptr);
    EXPECT_EQ(image.data, image.resource->GetResourceDataPointer());
    {
        LogCapture log;
        // Converting is refused while a resource is held, and the held resource stays as it was.
        EXPECT_FALSE(image.ConvertToResource(20001, "Other"));
        EXPECT_TRUE(log.Contains("Cannot delete previous resource."));
        EXPECT_EQ(image.resource->GetResourceID(), 20000u);
    }

    const uint32_t firstTexture = image.texture;
    ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    // A new texture may reuse the old name, so the check fails only if the old name is still a
    // texture and differs from the new one.
    EXPECT_FALSE(glIsTexture(firstTexture) && firstTexture != image.texture) << "the earlier texture is deleted";
    EXPECT_TRUE(image.ownsData);
    EXPECT_EQ(image.resource, nullptr);
    EXPECT_EQ(image.resourceID, 0u);

    // The memory-loaded sheet has no resource, so converting copies the block into resource 20002
    // of the sheet type. From then on the sheet borrows the block from that resource.
    ASSERT_TRUE(image.ConvertToResource(20002, "Converted sheet"));
    EXPECT_FALSE(image.ownsData);
    ASSERT_NE(image.resource, nullptr);
    EXPECT_EQ(image.resource->GetResourceID(), 20002u);
    EXPECT_EQ(image.resource->GetResourceType(), SpriteSheetHeader::kResourceType);
    EXPECT_STREQ(image.resource->GetResourceDescription(), "Converted sheet");
    EXPECT_EQ(image.data, image.resource->GetResourceDataPointer());
    EXPECT_EQ(std::vector<uint8_t>(image.data, image.data + image.dataSize), block);

    // Renaming reaches three places: the sheet's name, the resource's description and the block's
    // name field at byte 22, which is zero-filled after the name.
    image.SetSpriteName(MString("Renamed"));
    EXPECT_STREQ(image.name.Data(), "Renamed");
    EXPECT_STREQ(image.resource->GetResourceDescription(), "Renamed");
    EXPECT_EQ(std::memcmp(image.data + 22, "Renamed\0\0", 9), 0);

    const uint32_t texture = image.texture;
    {
        LogCapture log;
        // Deleting releases the texture and the block and resets the geometry to an empty sheet
        // with scale 1, but it keeps the name. A second delete only logs that texture 0 cannot be
        // deleted.
        image.DeleteSpriteResource();
        EXPECT_TRUE(log.Contains("Deleting texture with ID " + std::to_string(texture) + "."));
        EXPECT_TRUE(log.Contains("Deleting resource data."));
        EXPECT_FALSE(glIsTexture(texture));
        EXPECT_EQ(image.texture, 0u);
        EXPECT_EQ(image.resource, nullptr);
        EXPECT_EQ(image.data, nullptr);
        EXPECT_FALSE(image.initialized);
        EXPECT_EQ(image.sheetWidth, 0);
        EXPECT_DOUBLE_EQ(image.horizontalScale, 1.0);
        EXPECT_STREQ(image.name.Data(), "Renamed") << "the name stays";
        image.DeleteSpriteResource();
        EXPECT_TRUE(log.Contains("Texture ID was 0 so it cannot be deleted."));
    }

    // A resource handed over belongs to the sheet, also when its block is refused.
    auto* refused = new MResource;
    // Both resources are made with new and neither is freed by the test. The 100 bytes given here
    // are too few for the block, so it is refused while the sheet still holds the resource.
    ASSERT_TRUE(refused->CreateResource(SpriteSheetHeader::kResourceType, 20003, "Short", 100, block.data()));
    EXPECT_FALSE(image.InitializeFromResource(refused));
    EXPECT_EQ(image.resource, refused);
    auto* accepted = new MResource;
    ASSERT_TRUE(accepted->CreateResource(SpriteSheetHeader::kResourceType, 20004, "Whole",
        static_cast<uint32_t>(block.size()), block.data()));
    ASSERT_TRUE(image.InitializeFromResource(accepted));
    EXPECT_EQ(image.resourceID, 20004u);
    // The resource's description is replaced by the block's 34-character name, "Test sheet" and 24
    // blanks, not the "Whole" it was created with.
    EXPECT_EQ(std::string(accepted->GetResourceDescription()), "Test sheet" + std::string(24, ' '));
    image.DeleteSpriteResource();
}

} // namespace
