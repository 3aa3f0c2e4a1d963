// The shared "SPRT" header description: fixed point both ways, the written bytes in both orders, and reading back.
#include "display/SpriteSheetHeader.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every tenth a writer can store survives the reader's cut; the decoder itself is exact.
TEST(SpriteSheetHeaderTest, EveryWrittenTenthReadsBackAsItself)
{
    // Each tenth from 0.1 to 1000.0 is encoded and read back through DecodeScale; DecodeScale
    // truncates to tenths, so this only passes if EncodeFixed lands at or just above every tenth.
    for (uint32_t tenths = 1; tenths <= 10000; ++tenths) {
        const double scale = tenths / 10.0;
        ASSERT_DOUBLE_EQ(SpriteSheetHeader::DecodeScale(SpriteSheetHeader::EncodeFixed(scale)), scale) << scale;
    }
    // A 16.16 word: the integer part sits in the high 16 bits and the fraction in the low 16 bits
    // over 65536, so (1 << 16) | 32768 is 1 + 32768/65536 = 1.5.
    struct Case {
        uint32_t word;
        double fixed;
        double scale;
    };
    // DecodeFixed gives the exact value, while DecodeScale drops everything below a tenth: 1.25
    // reads as 1.2, and 65535/65536 reads as 0.9, not 1.0.
    const Case cases[] = {
        {(1u << 16) | 32768, 1.5, 1.5},
        {(1u << 16) | 16384, 1.25, 1.2},
        {65535, 65535.0 / 65536.0, 0.9},
        {(10u << 16) | 32768, 10.5, 10.5},
        {0xFFFFFFFF, 65535.0 + 65535.0 / 65536.0, 65535.9},
        {0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SpriteSheetHeader::DecodeFixed(c.word), c.fixed) << c.word;
        EXPECT_DOUBLE_EQ(SpriteSheetHeader::DecodeScale(c.word), c.scale) << c.word;
    }
    // EncodeFixed clamps its input: negatives and NaN store 0, and 70000, above the largest 16.16
    // value (about 65535.99998), saturates to all ones.
    EXPECT_EQ(SpriteSheetHeader::EncodeFixed(1.5), (1u << 16) | 32768);
    EXPECT_EQ(SpriteSheetHeader::EncodeFixed(10.0), 10u << 16);
    EXPECT_EQ(SpriteSheetHeader::EncodeFixed(-2.0), 0u);
    EXPECT_EQ(SpriteSheetHeader::EncodeFixed(0.0 / 0.0), 0u);
    EXPECT_EQ(SpriteSheetHeader::EncodeFixed(70000.0), 0xFFFFFFFFu);
}

// The block a writer makes: texts as bytes, numbers in the chosen order, the codes readable as text in a
// big-endian block; reading converts back from whichever order the container had.
TEST(SpriteSheetHeaderTest, HeadersWriteAndReadInBothByteOrders)
{
    SpriteSheetHeader header = SpriteSheetHeader::Blank();
    SpriteSheetHeader::SetText(header.name, "Flak burst", ' ');
    SpriteSheetHeader::SetText(header.idText, "20017", ' ');
    header.format = SpriteSheetHeader::kFormatLuminanceAlpha;
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
    header.width = 256;
    // Four different bytes, so the order in which they are stored shows up directly in the block.
    header.height = 0x12345678;
    header.framesAcross = 4;
    header.horizontalScale = SpriteSheetHeader::EncodeFixed(1.5);

    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order);
        // The block is four bytes longer than the header and filled with 0xEE, so any write past
        // the header would show up at byte 160.
        std::vector<uint8_t> block(SpriteSheetHeader::kHeaderSize + 4, 0xEE);
        ASSERT_TRUE(SpriteSheetHeader::WriteHeader(header, block, order));
        EXPECT_EQ(block[160], 0xEE) << "only the header is written";
        // The first 22 bytes are the same text in either byte order.
        EXPECT_EQ(std::string(block.begin(), block.begin() + 22), "KV-OpenGLSprite 2002a ");
        // SetText pads the name with the given blank, so the field from byte 22 to byte 56 holds
        // the name and then 24 blanks.
        EXPECT_EQ(std::string(block.begin() + 22, block.begin() + 56), "Flak burst" + std::string(24, ' '));
        EXPECT_EQ(std::string(block.begin() + 76, block.begin() + 84), "20017   ");
        const uint8_t* height = block.data() + 96;
        // Big-endian stores 0x12345678 with its most significant byte first, and little-endian
        // reverses it.
        if (order == MFile::kBigEndian) {
            EXPECT_EQ(std::vector<uint8_t>(height, height + 4), (std::vector<uint8_t> {0x12, 0x34, 0x56, 0x78}));
            // In a big-endian block, the layout tag and the codes after it read as plain text.
            EXPECT_EQ(std::string(block.begin() + 132, block.begin() + 160), "LA  Res1Res2Res3Res4Res5Data");
        } else {
            EXPECT_EQ(std::vector<uint8_t>(height, height + 4), (std::vector<uint8_t> {0x78, 0x56, 0x34, 0x12}));
            // Little-endian writes the same tag word reversed, so "LA  " appears as "  AL".
            EXPECT_EQ(std::string(block.begin() + 132, block.begin() + 136), "  AL");
        }

        // ReadHeader takes the byte order from the global MFile::currentEndianness, so it is set
        // to the writer's order for the read and put back straight after, before any assertion can
        // end the test early.
        MFile::currentEndianness = order;
        SpriteSheetHeader read {};
        ASSERT_TRUE(SpriteSheetHeader::ReadHeader(block, &read));
        MFile::currentEndianness = MFile::hostEndianness;
        // The header read back must match the original byte for byte, which includes the 16.16
        // scale word unchanged.
        EXPECT_EQ(std::memcmp(&read, &header, sizeof(header)), 0);
        EXPECT_EQ(read.horizontalScale, (1u << 16) | 32768);
        // Only the low 16 bits of the height count: Low16(0x12345678) is 0x5678, so PixelBytes is
        // 256 × 22136 × 2 = 11,333,632 for two-byte luminance-alpha pixels.
        EXPECT_EQ(SpriteSheetHeader::Low16(read.height), 0x5678);
        EXPECT_EQ(read.PixelBytes(), 256ull * 0x5678 * 2);
    }

    // One byte short of a header makes both the read and the write fail, and the failed read must
    // leave its output exactly as it was.
    std::vector<uint8_t> shortBlock(SpriteSheetHeader::kHeaderSize - 1);
    SpriteSheetHeader untouched = header;
    EXPECT_FALSE(SpriteSheetHeader::ReadHeader(shortBlock, &untouched));
    EXPECT_FALSE(SpriteSheetHeader::WriteHeader(header, shortBlock, MFile::hostEndianness));
    EXPECT_EQ(std::memcmp(&untouched, &header, sizeof(header)), 0);
}

TEST(SpriteSheetHeaderTest, FormatCodesKnowTheirPixelSizeAndTag)
{
    struct Case {
        uint32_t format;
        uint32_t bytes;
        const char* tag;
    };
    const Case cases[] = {{0, 3, "RGB "}, {1, 4, "RGBA"}, {2, 1, "L   "}, {3, 2, "LA  "}, {4, 1, "A   "}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteSheetHeader::BytesPerPixel(c.format), c.bytes);
        uint32_t tag = 0;
        // Packs the four tag characters with the first one most significant, so "RGB " becomes
        // 0x52474220; this is the form LayoutTagFor returns.
        for (int i = 0; i < 4; ++i)
            tag = (tag << 8) | static_cast<uint8_t>(c.tag[i]);
        EXPECT_EQ(SpriteSheetHeader::LayoutTagFor(c.format), tag);
    }
    // Format 5 is past the known codes, and both lookups give 0 for it.
    EXPECT_EQ(SpriteSheetHeader::BytesPerPixel(5), 0u);
    EXPECT_EQ(SpriteSheetHeader::LayoutTagFor(5), 0u);
    EXPECT_EQ(SpriteSheetHeader::kTagABGR, 0x41424752u);
}

} // namespace
