// The sprite sheet builder: picture series, alpha from pairs, grids, the data block in each pixel format, sprite
// files, and sheets read back by the game's loader.
#include "SpriteTestSupport.h"

#include "display/SpriteHandler.h"
#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "platform/PictureFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Channel bytes in the order Plain appends them to PictureFileData: alpha first, then red, green
// and blue, so Pixel(x, y)[0] in the checks below reads alpha.
struct Pixel {
    uint8_t a, r, g, b;
};

// A picture of one colour, with an optional different pixel at (0, 0).
PictureFileData Plain(uint32_t width, uint32_t height, Pixel fill)
{
    PictureFileData data;
    data.width = width;
    data.height = height;
    // Each pixel appends four bytes, so the buffer ends at width * height * 4 bytes; a zero width
    // or height leaves it empty.
    for (uint32_t i = 0; i < width * height; ++i)
        data.pixels.insert(data.pixels.end(), {fill.a, fill.r, fill.g, fill.b});
    return data;
}

// Copies the size and the alpha-first bytes unchanged, so in-memory pictures match what Initialize
// reads from files and can go straight to InitializeFromPictures.
SpritePicture ToPicture(const PictureFileData& data)
{
    SpritePicture picture;
    picture.width = data.width;
    picture.height = data.height;
    picture.pixels = data.pixels;
    return picture;
}

// Each test gets its own temporary folder; SetUp points folder at it, and tests write pictures
// there and then hand folder to Initialize.
class SpriteHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&temp.Path())); }

    // An ASSERT inside a void helper returns only from the helper, so a failed write is recorded
    // with the file name while the calling test goes on.
    void WritePicture(const std::string& name, const PictureFileData& data)
    {
        ASSERT_TRUE(PictureFile::WritePNG((temp.Path() / name).string(), data)) << name;
    }

    testsupport::TempFolder temp;
    MPath folder;
};

// Reads four header bytes at offset in host byte order; memcpy avoids an unaligned read from the
// byte vector.
uint32_t Word(const std::vector<uint8_t>& block, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

TEST_F(SpriteHandlerTest, FindsTheSeriesAndLaysOutPowerOfTwoGrids)
{
    // pictures is how many files the series gives, total the grid cells, across by down their
    // layout, and frameWidth by frameHeight the cell size.
    struct Case {
        const char* label;
        std::vector<std::string> files;
        const char* chosen;
        uint32_t pictures, total, across, down, frameWidth, frameHeight;
        const char* spriteFile;
        bool single;
    };
    // Names Smoke0001.png to Smoke0012.png, four digits with zero padding.
    std::vector<std::string> smoke;
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Smoke%04d.png", i);
        smoke.push_back(name);
    }
    // A series runs forward from the chosen picture (Smoke0011 finds only 11 and 12), and total
    // rounds the count up to a power of two (12 to 16, 3 to 4, 5 to 8) laid out as across by down,
    // for example 8 as 4 x 2. A letter after the digits, or a lone numbered picture, makes a
    // single picture whose sprite file keeps the full stem.
    const std::vector<Case> cases = {
        {"twelve numbered pictures", smoke, "Smoke0001.png", 12, 16, 4, 4, 64, 32, "Smoke.sprt", false},
        {"a series from its middle", smoke, "Smoke0011.png", 2, 2, 2, 1, 32, 16, "Smoke.sprt", false},
        {"two digits from 07", {"Smoke07.png", "Smoke08.png", "Smoke09.png"}, "Smoke07.png", 3, 4, 2, 2, 64, 32,
         "Smoke.sprt", false},
        {"a numbered picture alone", {"Smoke0001.png"}, "Smoke0001.png", 1, 1, 1, 1, 64, 32, "Smoke0001.sprt", true},
        {"a letter after the digits and an extension", {"Smoke0001b.png", "Smoke0002b.png"}, "Smoke0001b.png", 1, 1, 1,
         1, 64, 32, "Smoke0001b.sprt", true},
        {"five pictures", {"Fire1.png", "Fire2.png", "Fire3.png", "Fire4.png", "Fire5.png"}, "Fire1.png", 5, 8, 4, 2,
         64, 32, "Fire.sprt", false},
    };
    for (const Case& c : cases) {
        // A fresh folder per case keeps one case's series from joining another's.
        testsupport::TempFolder caseFolder;
        MPath casePath;
        ASSERT_TRUE(casePath.InitializePathFromDirectoryFSRef(&caseFolder.Path()));
        for (size_t i = 0; i < c.files.size(); ++i) {
            // The largest picture is 50 x 30; the others are smaller, so the cell is 64 x 32.
            const uint32_t width = i == 0 ? 50 : 20 + static_cast<uint32_t>(i);
            const uint32_t height = i == 1 ? 30 : 10;
            // Picture 0 is passed height 30 directly, so pictures 0 and 1 are 30 tall and the rest
            // 10; widths 50 and 30 round up to the cell's 64 and 32.
            ASSERT_TRUE(PictureFile::WritePNG((caseFolder.Path() / c.files[i]).string(),
                                              Plain(width, i == 0 ? 30 : height, {255, 200, 100, 50})));
        }
        SpriteHandler handler;
        ASSERT_EQ(handler.Initialize(&casePath, c.chosen), SpriteHandler::kSuccess) << c.label;
        EXPECT_EQ(handler.PictureCount(), c.pictures) << c.label;
        EXPECT_EQ(handler.TotalFrames(), c.total) << c.label;
        EXPECT_EQ(handler.FramesAcross(), c.across) << c.label;
        EXPECT_EQ(handler.FramesDown(), c.down) << c.label;
        EXPECT_EQ(handler.FrameWidth(), c.frameWidth) << c.label;
        EXPECT_EQ(handler.FrameHeight(), c.frameHeight) << c.label;
        EXPECT_EQ(handler.SheetWidth(), c.across * c.frameWidth) << c.label;
        EXPECT_STREQ(handler.SpriteFileName(), c.spriteFile) << c.label;
        EXPECT_EQ(handler.IsSinglePicture(), c.single) << c.label;
        // A 160-byte header plus four bytes per sheet pixel, for example 4 x 64 by 4 x 32 gives
        // 160 + 256 * 128 * 4 = 131232.
        EXPECT_EQ(handler.DataSize(), 160 + handler.SheetWidth() * handler.SheetHeight() * 4) << c.label;
    }
}

TEST_F(SpriteHandlerTest, TwelvePicturesMakeTheDocumentedSheet)
{
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Smoke%04d.png", i);
        // Only picture 3 is 50 wide and only picture 7 is 30 tall; the cell takes the largest of
        // each, 64 x 32, and 16 cells in a 4 x 4 grid give a sheet of 256 x 128.
        WritePicture(name, Plain(i == 3 ? 50 : 10, i == 7 ? 30 : 10, {255, 10, 20, 30}));
    }
    SpriteHandler handler;
    ASSERT_EQ(handler.Initialize(&folder, "Smoke0001.png"), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.SheetWidth(), 256u);
    EXPECT_EQ(handler.SheetHeight(), 128u);
    EXPECT_EQ(handler.DataSize(), 131232u);
    // Pictures are centred in their cells: a 10 x 10 picture in a 64 x 32 cell starts at (27, 11).
    const SpritePicture* first = handler.FrameImage(0);
    ASSERT_NE(first, nullptr);
    // The 10 x 10 picture covers columns 27 to 36 and rows 11 to 20; columns 26 and 37 are padding
    // with alpha 0.
    EXPECT_EQ(first->Pixel(27, 11)[0], 255);
    EXPECT_EQ(first->Pixel(26, 11)[0], 0);
    EXPECT_EQ(first->Pixel(36, 20)[0], 255);
    EXPECT_EQ(first->Pixel(37, 20)[0], 0);
    // The transparent padding around centred pictures counts as transparency even though every
    // picture is opaque.
    EXPECT_TRUE(handler.HasTransparency());
}

TEST_F(SpriteHandlerTest, OnePixelPictureMakesTheSmallestBlock)
{
    WritePicture("Dot.png", Plain(1, 1, {255, 9, 8, 7}));
    SpriteHandler handler;
    ASSERT_EQ(handler.Initialize(&folder, "Dot.png"), SpriteHandler::kSuccess);
    std::vector<uint8_t> block;
    // A 1 x 1 picture makes a 1 x 1 cell and sheet: 160 header bytes plus one 4-byte pixel.
    ASSERT_TRUE(handler.CreateSpriteData(1000, "Dot", 1.0, 1.0, &block));
    ASSERT_EQ(block.size(), 164u);
    // Stored order is red, green, blue, alpha, unlike the alpha-first order of the picture bytes.
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 160, block.end()), (std::vector<uint8_t>{9, 8, 7, 255}));
    // The one opaque pixel fills its cell, so there is no padding and no transparency.
    EXPECT_FALSE(handler.HasTransparency());
}

TEST_F(SpriteHandlerTest, AlphaComesFromBlackAndWhitePairsAndImageMaskPairs)
{
    // Over black the pixel's green is 200, over white 255: alpha 255 - |200 - 255| = 200.
    WritePicture("Ship(b).png", Plain(4, 4, {255, 0, 200, 0}));
    // The white companion is white everywhere, so each channel differs from the black version only
    // where the pixel is not opaque.
    WritePicture("Ship(w).png", Plain(4, 4, {255, 255, 255, 255}));
    WritePicture("Rock(i).png", Plain(4, 4, {255, 90, 80, 70}));
    // The mask's green value, 77, becomes the alpha of the image picture.
    WritePicture("Rock(m).png", Plain(4, 4, {255, 0, 77, 0}));
    // Lone has no white companion and Stone no mask; Odd's companion is 5 wide against 4, which
    // fails the size check.
    WritePicture("Lone(b).png", Plain(4, 4, {255, 0, 0, 0}));
    WritePicture("Stone(i).png", Plain(4, 4, {255, 1, 1, 1}));
    WritePicture("Odd(b).png", Plain(4, 4, {255, 0, 0, 0}));
    WritePicture("Odd(w).png", Plain(5, 4, {255, 255, 255, 255}));
    struct Case {
        const char* chosen;
        int32_t result;
        uint32_t alphaMode;
        uint8_t alpha;
        const char* spriteFile;
        const char* failed;
    };
    // Either member of a pair gives the same alpha mode and pixels: 1 for black/white pairs, 2 for
    // image/mask pairs. A failure names the companion it expected, and the sprite file keeps the
    // chosen stem with its suffix.
    const Case cases[] = {
        {"Ship(b).png", SpriteHandler::kSuccess, 1, 200, "Ship(b).sprt", ""},
        {"Ship(w).png", SpriteHandler::kSuccess, 1, 200, "Ship(w).sprt", ""},
        {"Rock(i).png", SpriteHandler::kSuccess, 2, 77, "Rock(i).sprt", ""},
        {"Rock(m).png", SpriteHandler::kSuccess, 2, 77, "Rock(m).sprt", ""},
        {"Lone(b).png", SpriteHandler::kMissingWhiteCompanion, 1, 0, "Lone(b).sprt", "Lone(w).png"},
        {"Stone(i).png", SpriteHandler::kMissingMaskCompanion, 2, 0, "Stone(i).sprt", "Stone(m).png"},
        {"Odd(b).png", SpriteHandler::kCompanionSizeDiffers, 1, 0, "Odd(b).sprt", "Odd(w).png"},
    };
    for (const Case& c : cases) {
        SpriteHandler handler;
        EXPECT_EQ(handler.Initialize(&folder, c.chosen), c.result) << c.chosen;
        EXPECT_EQ(handler.AlphaMode(), c.alphaMode) << c.chosen;
        EXPECT_STREQ(handler.SpriteFileName(), c.spriteFile) << c.chosen;
        EXPECT_STREQ(handler.FailedPicture(), c.failed) << c.chosen;
        if (c.result == SpriteHandler::kSuccess) {
            // The primary picture (over black, or the image) gives the colour.
            EXPECT_EQ(handler.FrameImage(0)->Pixel(1, 1)[0], c.alpha) << c.chosen;
            // Red is 0 from the picture over black and 90 from the image, whichever member was
            // chosen.
            EXPECT_EQ(handler.FrameImage(0)->Pixel(1, 1)[1], c.alphaMode == 1 ? 0 : 90) << c.chosen;
        }
    }
}

TEST_F(SpriteHandlerTest, MissingOrUnreadablePicturesAreReported)
{
    // Three bytes that are not a readable PNG.
    ASSERT_TRUE(testsupport::WriteWholeFile(temp.Path() / "Broken.png", std::vector<uint8_t>{1, 2, 3}));
    SpriteHandler handler;
    // A null folder or name is refused as kNoInput.
    EXPECT_EQ(handler.Initialize(nullptr, "x.png"), SpriteHandler::kNoInput);
    EXPECT_EQ(handler.Initialize(&folder, nullptr), SpriteHandler::kNoInput);
    // FailedPicture names the picture that could not be read, whether absent or unreadable.
    EXPECT_EQ(handler.Initialize(&folder, "Absent.png"), SpriteHandler::kCannotReadPicture);
    EXPECT_STREQ(handler.FailedPicture(), "Absent.png");
    EXPECT_EQ(handler.Initialize(&folder, "Broken.png"), SpriteHandler::kCannotReadPicture);
    EXPECT_STREQ(handler.FailedPicture(), "Broken.png");
    // After a failed Initialize the handler stays uninitialized and CreateSpriteData refuses to
    // build a block.
    EXPECT_FALSE(handler.IsInitialized());
    std::vector<uint8_t> block;
    EXPECT_FALSE(handler.CreateSpriteData(1000, "x", 1.0, 1.0, &block));
    EXPECT_EQ(handler.InitializeFromPictures({}), SpriteHandler::kNoInput);
}

TEST_F(SpriteHandlerTest, PixelFormatsStoreTheDocumentedBytes)
{
    // Five pictures of 2 x 1: cells 5 to 7 of the 4 x 2 grid are empty. Picture 0 is white at half alpha on a
    // dark background (its first pixel is black), the others plain.
    std::vector<SpritePicture> pictures;
    // Every pixel starts white at alpha 128; the next two lines make pixel 0 opaque black, so the
    // second pixel stays half-alpha white.
    PictureFileData first = Plain(2, 1, {128, 255, 255, 255});
    first.pixels[1] = first.pixels[2] = first.pixels[3] = 0;
    first.pixels[0] = 255;
    pictures.push_back(ToPicture(first));
    // Five pictures round up to eight cells, laid out 4 x 2.
    for (int i = 0; i < 4; ++i)
        pictures.push_back(ToPicture(Plain(2, 1, {255, 30, 60, 90})));
    struct Case {
        uint32_t mode;
        std::vector<uint8_t> halfWhite; // picture 0's second pixel
        std::vector<uint8_t> empty;     // a pixel of the empty cells
    };
    // Only RGBA stores premultiplied colour: half-alpha white becomes 128 in each channel, and the
    // grey of empty cells becomes 64 at alpha 128. The other formats store the white as 255 and
    // the grey as 128.
    const Case cases[] = {
        {SpriteHandler::kPixelRGBA, {128, 128, 128, 128}, {64, 64, 64, 128}},
        {SpriteHandler::kPixelRGB, {255, 255, 255}, {128, 128, 128}},
        {SpriteHandler::kPixelLuminance, {255}, {128}},
        {SpriteHandler::kPixelLuminanceAlpha, {255, 128}, {128, 128}},
        {SpriteHandler::kPixelAlpha, {128}, {128}},
    };
    for (const Case& c : cases) {
        SpriteHandler handler;
        ASSERT_EQ(handler.InitializeFromPictures(pictures), SpriteHandler::kSuccess);
        ASSERT_EQ(handler.FramesAcross(), 4u);
        ASSERT_EQ(handler.FramesDown(), 2u);
        handler.pixelMode = c.mode;
        std::vector<uint8_t> block;
        ASSERT_TRUE(handler.CreateSpriteData(1000, "Formats", 1.0, 1.0, &block));
        // Bytes per pixel come from the expected empty pixel: 4, 3, 1, 2 and 1.
        const uint32_t bpp = static_cast<uint32_t>(c.empty.size());
        // The sheet is 8 x 2 pixels (4 cells of 2 across, 2 cells of 1 down), so RGBA gives 160 +
        // 16 * 4 = 224 bytes.
        ASSERT_EQ(block.size(), 160u + 8u * 2u * bpp) << c.mode;
        // Row 0 holds cells 0 to 3 (2 pixels each); row 1 cells 4 to 7.
        const auto at = [&](uint32_t x, uint32_t y) {
            // Row-major, 8 pixels to a row, right after the 160-byte header.
            const size_t offset = 160 + (size_t(y) * 8 + x) * bpp;
            return std::vector<uint8_t>(block.begin() + offset, block.begin() + offset + bpp);
        };
        EXPECT_EQ(at(1, 0), c.halfWhite) << c.mode;
        // Columns 0 and 1 of row 1 hold picture 4; columns 2 to 7 are the empty cells 5 to 7.
        for (uint32_t x = 2; x < 8; ++x)
            EXPECT_EQ(at(x, 1), c.empty) << c.mode << " x " << x;
        SpriteSheetHeader header;
        ASSERT_TRUE(SpriteSheetHeader::ReadHeader(block, &header));
        // Gives, for each pixelMode value, the format number expected in the header; the layout
        // tag is derived from that number.
        static constexpr uint32_t kCodes[6] = {0, 1, 0, 2, 3, 4};
        EXPECT_EQ(header.format, kCodes[c.mode]);
        EXPECT_EQ(header.layoutTag, SpriteSheetHeader::LayoutTagFor(kCodes[c.mode]));
        // The last frame is the fifth picture's index, 4, not the last of the eight cells.
        EXPECT_EQ(header.lastFrame, 4u);
    }
}

TEST_F(SpriteHandlerTest, HeaderTextsAndNumbersFollowTheBlockLayout)
{
    SpriteHandler handler;
    ASSERT_EQ(handler.InitializeFromPictures({ToPicture(Plain(3, 3, {255, 1, 2, 3}))}), SpriteHandler::kSuccess);
    // A zeroed tm with a fixed date and hour makes the timestamp text predictable.
    handler.creationTime = {};
    handler.creationTime.tm_year = 2002 - 1900;
    handler.creationTime.tm_mon = 0;
    handler.creationTime.tm_mday = 2;
    handler.creationTime.tm_hour = 3;
    handler.animationType = SpriteHandler::kAnimationSeeSaw;
    handler.tiling = true;
    std::vector<uint8_t> block;
    ASSERT_TRUE(handler.CreateSpriteData(1000, "Hi", 1.0, 1.5, &block));
    // The first 22 bytes are fixed signature text.
    EXPECT_EQ(std::string(block.begin(), block.begin() + 22), "KV-OpenGLSprite 2002a ");
    // A two-character name: then 30 blanks and a zero byte; the field's last byte keeps the block's (zero).
    EXPECT_EQ(std::string(block.begin() + 22, block.begin() + 54), "Hi" + std::string(30, ' '));
    EXPECT_EQ(block[54], 0);
    EXPECT_EQ(block[55], 0);
    // Twenty bytes of timestamp text from offset 56, ending in a blank.
    EXPECT_EQ(std::string(block.begin() + 56, block.begin() + 76), "2002/01/02 03:00:00 ");
    // The resource id as text, left-aligned in 8 bytes padded with blanks.
    EXPECT_EQ(std::string(block.begin() + 76, block.begin() + 84), "1000    ");
    EXPECT_EQ(Word(block, 88), 1u);
    EXPECT_EQ(Word(block, 108), SpriteSheetHeader::kBackAndForth);
    // A vertical scale of 1.5 in 16.16 fixed point: 65536 + 32768.
    EXPECT_EQ(Word(block, 124), (1u << 16) | 32768u);
    // 10 in the same 16.16 form, although CreateSpriteData is given no frame rate.
    EXPECT_EQ(Word(block, 128), 10u << 16);
    EXPECT_EQ(Word(block, 156), MResource::MakeType("Data"));
    ASSERT_TRUE(handler.CreateSpriteData(123456789, "A longer sheet name that runs past its field", 1.0, 1.0, &block));
    // A long name fills all 34 bytes from 22, including the two that a short name leaves zero, and
    // is cut there.
    EXPECT_EQ(std::string(block.begin() + 22, block.begin() + 56), "A longer sheet name that runs past");
}

// Written by the builder, read by the game's loader: sizes, grids, premultiplied pixels and scales.
class SpriteHandlerRoundTrip : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        // The base GL setup runs first, so the loader has its context before the folder is
        // prepared.
        GLTest::SetUp();
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&temp.Path()));
    }
    testsupport::TempFolder temp;
    MPath folder;
};

TEST_F(SpriteHandlerRoundTrip, SpriteFilesLoadWithTheirGridPixelsAndScales)
{
    // Three pictures 20 x 12: cells 32 x 16, grid 2 x 2. Picture 0 is red at alpha 102 (on a dark background).
    for (int i = 0; i < 3; ++i) {
        PictureFileData data = Plain(20, 12, {static_cast<uint8_t>(i == 0 ? 102 : 255), 255, 0, 0});
        // Byte 1 is red, so pixel (0, 0) of each picture is black while the rest is red.
        data.pixels[1] = 0;
        char name[32];
        std::snprintf(name, sizeof(name), "Blip%02d.png", i + 1);
        ASSERT_TRUE(PictureFile::WritePNG((temp.Path() / name).string(), data));
    }
    const double scales[][2] = {{0.1, 0.1}, {0.7, 0.3}, {1.0, 1.0}, {1.5, 2.5}, {2.2, 0.9}};
    // Each pass uses a new id and file name, so a pass never reads an earlier pass's file.
    uint32_t id = 2000;
    for (const auto& scale : scales) {
        SpriteHandler handler;
        ASSERT_EQ(handler.Initialize(&folder, "Blip01.png"), SpriteHandler::kSuccess);
        const std::string fileName = "Blip" + std::to_string(id) + ".sprt";
        // The file is written into the pictures' folder, where the next line opens it.
        ASSERT_TRUE(handler.OutputSpriteFile(fileName.c_str(), id, "Blip", scale[0], scale[1], 12.5));
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&folder, fileName.c_str()));
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromFile(&file, id));
        (void)file.CloseResourceFile();
        // Three 20 x 12 pictures round up to 32 x 16 cells, and three cells round up to a 2 x 2
        // grid, so the sheet is 64 x 32.
        EXPECT_EQ(image.sheetWidth, 64);
        EXPECT_EQ(image.sheetHeight, 32);
        EXPECT_EQ(image.framesAcross, 2);
        EXPECT_EQ(image.framesDown, 2);
        // frameCount counts all four cells; lastFrame, 2, is the last picture's index.
        EXPECT_EQ(image.frameCount, 4);
        EXPECT_EQ(image.frameWidth, 32);
        EXPECT_EQ(image.frameHeight, 16);
        EXPECT_EQ(image.lastFrame, 2);
        EXPECT_DOUBLE_EQ(image.frameRate, 12.5);
        // Scales survive to the tenth: 0.1 reads back as 0.1, not 0.
        EXPECT_NEAR(image.horizontalScale, scale[0], 1e-9) << scale[0];
        EXPECT_NEAR(image.verticalScale, scale[1], 1e-9) << scale[1];
        EXPECT_EQ(std::string(image.name.Data()).substr(0, 4), "Blip");
        // Premultiplied: red 255 at alpha 102 is stored as 102, 0, 0, 102; the picture sits at (6, 2) in its cell.
        uint8_t r = 0, g = 0, b = 0, a = 0;
        // Centring puts the picture at ((32 - 20) / 2, (16 - 12) / 2) = (6, 2); adding 1 to each
        // skips its black pixel at (0, 0).
        ASSERT_TRUE(image.GetPixelColor(6 + 1, 2 + 1, &r, &g, &b, &a));
        EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{102, 0, 0, 102}));
        // Column 5 lies in the padding just left of the picture.
        ASSERT_TRUE(image.GetPixelColor(5, 2, &r, &g, &b, &a));
        EXPECT_EQ(a, 0);
        // The empty fourth cell is grey at half alpha.
        ASSERT_TRUE(image.GetPixelColor(32 + 10, 16 + 8, &r, &g, &b, &a));
        EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{64, 64, 64, 128}));
        // Releases the loaded sheet before the next pass builds another.
        image.DeleteSpriteResource();
        ++id;
    }
}

TEST_F(SpriteHandlerRoundTrip, AnExistingSpriteFileGivesTheSettingsOfARebuild)
{
    ASSERT_TRUE(PictureFile::WritePNG((temp.Path() / "Smoke0001.png").string(), Plain(8, 8, {255, 1, 2, 3})));
    ASSERT_TRUE(PictureFile::WritePNG((temp.Path() / "Smoke0002.png").string(), Plain(8, 8, {255, 1, 2, 3})));
    SpriteHandler first;
    ASSERT_EQ(first.Initialize(&folder, "Smoke0001.png"), SpriteHandler::kSuccess);
    // With no sprite file yet, Initialize gives the default id and description.
    EXPECT_EQ(first.resourceID, SpriteHandler::kDefaultResourceID);
    EXPECT_STREQ(first.description, "Sprite Description");
    first.animationType = SpriteHandler::kAnimationSeeSaw;
    first.pixelMode = SpriteHandler::kPixelLuminanceAlpha;
    first.tiling = true;
    // Writes under SpriteFileName, Smoke.sprt here, in the pictures' folder, which is where
    // rebuild's Initialize picks up these settings.
    ASSERT_TRUE(first.OutputSpriteFile(first.SpriteFileName(), 2040, "Smoke puffs", 1.5, 0.5, 15.0));

    SpriteHandler rebuild;
    ASSERT_EQ(rebuild.Initialize(&folder, "Smoke0001.png"), SpriteHandler::kSuccess);
    EXPECT_EQ(rebuild.resourceID, 2040u);
    EXPECT_STREQ(rebuild.description, "Smoke puffs");
    EXPECT_EQ(rebuild.animationType, SpriteHandler::kAnimationSeeSaw);
    EXPECT_EQ(rebuild.pixelMode, SpriteHandler::kPixelLuminanceAlpha);
    EXPECT_TRUE(rebuild.tiling);
    EXPECT_DOUBLE_EQ(rebuild.frameRate, 15.0);
    // Scales read back only to within 1e-4, unlike the exact frame rate.
    EXPECT_NEAR(rebuild.horizontalScale, 1.5, 1e-4);
    EXPECT_NEAR(rebuild.verticalScale, 0.5, 1e-4);

    // A file that cannot be written (its folder is a regular file) fails and reports it.
    MPath notAFolder;
    ASSERT_TRUE(testsupport::WriteWholeFile(temp.Path() / "plain", std::vector<uint8_t>{0}));
    EXPECT_FALSE(rebuild.OutputSpriteFile("plain/Out.sprt", 1, "x", 1.0, 1.0, 10.0));
}

} // namespace
