// The tile-sheet builder: a picture padded to 64-pixel tiles, companions for alpha, tile blocks and their loading.
#include "SpriteTestSupport.h"

#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"
#include "display/TileHandler.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "platform/PictureFile.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a picture of width times height pixels, all one colour, storing four bytes per pixel in
// the order a, r, g, b as the parameters go.
PictureFileData Plain(uint32_t width, uint32_t height, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    PictureFileData data;
    data.width = width;
    data.height = height;
    for (uint32_t i = 0; i < width * height; ++i)
        data.pixels.insert(data.pixels.end(), {a, r, g, b});
    return data;
}

// Each test gets a GL context from GLTest and a temporary folder. Write puts PNG files into that
// folder, and TileHandler::Initialize reads them back through the MPath `folder`.
class TileHandlerTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // `folder` must point at the temporary directory before any Write or Initialize call, so
        // SetUp stops the test here if it cannot.
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&temp.Path()));
    }
    void Write(const std::string& name, const PictureFileData& data)
    {
        ASSERT_TRUE(PictureFile::WritePNG((temp.Path() / name).string(), data)) << name;
    }
    testsupport::TempFolder temp;
    MPath folder;
};

TEST_F(TileHandlerTest, PadsThePictureToWholeTilesAndCentresIt)
{
    // Each case gives a picture size, the padded frame and tile counts expected for it, and where
    // the picture's top-left lands in the frame. For example, 100 x 70 pads to 128 x 128 in 2 x 2
    // tiles at ((128 - 100) / 2, (128 - 70) / 2) = (14, 29), and 1 x 130 pads to 64 x 192 at (31,
    // 31).
    struct Case {
        uint32_t width, height, frameWidth, frameHeight, across, down, offsetX, offsetY;
    };
    const Case cases[] = {{100, 70, 128, 128, 2, 2, 14, 29}, {64, 64, 64, 64, 1, 1, 0, 0}, {1, 130, 64, 192, 1, 3, 31, 31}};
    for (const Case& c : cases) {
        const std::string name = "Map" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        PictureFileData data = Plain(c.width, c.height, 255, 40, 50, 60);
        // Zeroes the colour bytes of pixel (0, 0) and keeps its alpha at 255, so every case
        // expects WhiteBackground to be false.
        data.pixels[1] = 0, data.pixels[2] = 0, data.pixels[3] = 0; // a dark background
        Write(name, data);
        TileHandler handler;
        ASSERT_EQ(handler.Initialize(&folder, name.c_str()), TileHandler::kSuccess) << name;
        EXPECT_EQ(handler.FrameWidth(), c.frameWidth) << name;
        EXPECT_EQ(handler.FrameHeight(), c.frameHeight) << name;
        EXPECT_EQ(handler.TilesAcross(), c.across) << name;
        EXPECT_EQ(handler.TilesDown(), c.down) << name;
        EXPECT_FALSE(handler.WhiteBackground()) << name;
        const SpritePicture& solid = handler.SolidImage();
        // The picture's bottom-right pixel must sit at offset + size - 1 with first byte 255.
        // Other checks in this file treat that byte as alpha.
        EXPECT_EQ(solid.Pixel(c.offsetX + c.width - 1, c.offsetY + c.height - 1)[0], 255) << name;
        if (c.offsetX > 0) {
            // The pixel just left of the picture is padding, so its first byte is 0. The 64 x 64
            // case has no left padding and skips this check.
            EXPECT_EQ(solid.Pixel(c.offsetX - 1, c.offsetY)[0], 0) << name;
        }
        std::vector<uint8_t> block;
        // A tile block always holds one 64 x 64 tile, whatever the picture size: a 160-byte header
        // plus 4096 pixels of 4 bytes.
        ASSERT_TRUE(handler.CreateSpriteData(0, 0, 1000, "Map", 1.0, 1.0, 10.0, &block));
        EXPECT_EQ(block.size(), 160u + 4096u * 4u) << name;
    }
}

TEST_F(TileHandlerTest, TileBlocksNameTheirPlaceAndLoad)
{
    Write("Land.png", Plain(100, 150, 255, 200, 100, 50));
    TileHandler handler;
    ASSERT_EQ(handler.Initialize(&folder, "Land.png"), TileHandler::kSuccess);
    ASSERT_EQ(handler.TilesAcross(), 2u);
    ASSERT_EQ(handler.TilesDown(), 3u);
    EXPECT_TRUE(handler.WhiteBackground());
    std::vector<uint8_t> block;
    // Column 2 is past the last of the 2 tiles across, so building its block fails.
    EXPECT_FALSE(handler.CreateSpriteData(2, 0, 40000, "Land", 1.0, 1.0, 10.0, &block));
    // The expected name bytes 22 to 55 keep the first 30 characters of the long name, then end in
    // "%BC ", which matches column 1 and row 2 written as letters.
    ASSERT_TRUE(handler.CreateSpriteData(1, 2, 40000, "An island with a very long name indeed", 0.1, 1.5, 10.0, &block));
    const std::string name(block.begin() + 22, block.begin() + 56);
    EXPECT_EQ(name, "An island with a very long nam%BC ");
    SpriteImage image;
    // The tile block loads as a sprite sheet of one 64 x 64 frame and carries the scales passed to
    // CreateSpriteData.
    ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    EXPECT_EQ(image.sheetWidth, 64);
    EXPECT_EQ(image.sheetHeight, 64);
    EXPECT_EQ(image.frameCount, 1);
    EXPECT_NEAR(image.horizontalScale, 0.1, 1e-9);
    EXPECT_NEAR(image.verticalScale, 1.5, 1e-9);
    // Tile (1, 2) holds picture pixels from (64 - 14, 128 - 0) on: opaque in its top left, transparent padding
    // beyond the picture's right edge (x 114 of the frame, 50 in the tile).
    uint8_t r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(image.GetPixelColor(0, 0, &r, &g, &b, &a));
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{200, 100, 50, 255}));
    ASSERT_TRUE(image.GetPixelColor(60, 0, &r, &g, &b, &a));
    EXPECT_EQ(a, 0);
    image.DeleteSpriteResource();
}

TEST_F(TileHandlerTest, CompanionsGiveTheAlpha)
{
    // Green 100 over black in the "(b)" picture, and plain white in the "(w)" picture. With green
    // at 100 over black and 255 over white, the alpha works out to 255 - 155 = 100.
    PictureFileData overBlack = Plain(8, 8, 255, 0, 100, 0);
    overBlack.pixels[2] = 0; // the corner shows the black background
    Write("Hut(b).png", overBlack);
    Write("Hut(w).png", Plain(8, 8, 255, 255, 255, 255));
    Write("Tree(i).png", Plain(8, 8, 255, 10, 20, 30));
    struct Case {
        const char* chosen;
        int32_t result;
        const char* failed;
    };
    // Picking either picture of a "(b)"/"(w)" pair succeeds. An "(i)" picture without its "(m)"
    // companion fails and names the missing companion. A missing file names itself. FailedPicture
    // stays empty on success.
    const Case cases[] = {{"Hut(w).png", TileHandler::kSuccess, ""},
                          {"Hut(b).png", TileHandler::kSuccess, ""},
                          {"Tree(i).png", TileHandler::kMissingMaskCompanion, "Tree(m).png"},
                          {"Gone.png", TileHandler::kCannotReadPicture, "Gone.png"}};
    for (const Case& c : cases) {
        TileHandler handler;
        EXPECT_EQ(handler.Initialize(&folder, c.chosen), c.result) << c.chosen;
        EXPECT_STREQ(handler.FailedPicture(), c.failed) << c.chosen;
        if (c.result != TileHandler::kSuccess)
            continue;
        // The "(b)" picture is the main one whichever was chosen: dark background, alpha 255 - |100 - 255|.
        EXPECT_FALSE(handler.WhiteBackground()) << c.chosen;
        // The 8 x 8 picture sits at (28, 28) in its 64 x 64 frame, so (30, 30) is picture pixel
        // (2, 2), away from the darkened corner.
        EXPECT_EQ(handler.SolidImage().Pixel(30, 30)[0], 100) << c.chosen;
        EXPECT_EQ(handler.SolidImage().Pixel(30, 30)[2], 100) << c.chosen;
    }
}

TEST_F(TileHandlerTest, SpriteFileHoldsTileZeroAndItsSettingsComeBack)
{
    Write("Field.png", Plain(64, 64, 255, 9, 9, 9));
    TileHandler handler;
    ASSERT_EQ(handler.Initialize(&folder, "Field.png"), TileHandler::kSuccess);
    // A handler whose picture has no saved settings starts with the default resource ID and
    // description.
    EXPECT_EQ(handler.resourceID, TileHandler::kDefaultResourceID);
    EXPECT_STREQ(handler.description, "Sprite Description");
    handler.pixelFormat = TileHandler::kPixelBGR;
    handler.tiled = true;
    // OutputSpriteFile writes the file named by SpriteFileName, which the next lines open as
    // "Field.sprt" beside the picture.
    ASSERT_TRUE(handler.OutputSpriteFile(handler.SpriteFileName(), 41000, "Field tile", 2.0, 2.0, 5.0));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Field.sprt"));
    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromFile(&file, 41000));
    (void)file.CloseResourceFile();
    EXPECT_TRUE(image.tiled);
    // kPixelBGR stores 3 bytes per pixel in the loaded sheet.
    EXPECT_EQ(image.BytesPerPixel(), 3u);
    EXPECT_DOUBLE_EQ(image.horizontalScale, 2.0);
    image.DeleteSpriteResource();

    // A second handler on the same picture must get back the settings that OutputSpriteFile saved,
    // so this has to come after that call.
    TileHandler again;
    ASSERT_EQ(again.Initialize(&folder, "Field.png"), TileHandler::kSuccess);
    EXPECT_EQ(again.resourceID, 41000u);
    EXPECT_STREQ(again.description, "Field tile");
    EXPECT_EQ(again.pixelFormat, TileHandler::kPixelBGR);
    EXPECT_TRUE(again.tiled);
    EXPECT_DOUBLE_EQ(again.frameRate, 5.0);
}

TEST_F(TileHandlerTest, TheSpriteFileHasRoomForTheWholeCollageAndHoldsTileZero)
{
    // 100 x 150 pads to a 128 x 192 collage: six tiles, of which only the first is written.
    PictureFileData data = Plain(100, 150, 255, 200, 100, 50);
    Write("Wide.png", data);
    TileHandler handler;
    ASSERT_EQ(handler.Initialize(&folder, "Wide.png"), TileHandler::kSuccess);
    ASSERT_TRUE(handler.OutputSpriteFile(handler.SpriteFileName(), 42000, "Wide tile", 1.0, 1.0, 10.0));
    std::vector<uint8_t> tile;
    // Builds the tile (0, 0) block with the same arguments, so the stored resource can be compared
    // with it byte by byte.
    ASSERT_TRUE(handler.CreateSpriteData(0, 0, 42000, "Wide tile", 1.0, 1.0, 10.0, &tile));

    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Wide.sprt"));
    const std::unique_ptr<MResource> resource(file.GetResource(MResource::MakeType("SPRT"), 42000));
    (void)file.CloseResourceFile();
    ASSERT_NE(resource, nullptr);
    // 160 + 128 * 192 * 4 = 98464 bytes: room for the whole collage, not just one tile.
    ASSERT_EQ(resource->GetResourceLength(), 160u + 128u * 192u * 4u);
    const uint8_t* stored = resource->GetResourceDataPointer();
    // Header and tile (0, 0) as the tile block has them (the creation time aside), zeros after.
    EXPECT_EQ(std::memcmp(stored, tile.data(), 56), 0);
    EXPECT_EQ(std::memcmp(stored + 76, tile.data() + 76, tile.size() - 76), 0);
    // 98464 - (160 + 16384) = 81920 bytes follow the tile, and all must be zero.
    const std::vector<uint8_t> zeros(resource->GetResourceLength() - tile.size(), 0);
    EXPECT_EQ(std::memcmp(stored + tile.size(), zeros.data(), zeros.size()), 0);
}

TEST_F(TileHandlerTest, ThePopularColourIsTheFullestBinOfTheOpaquePixels)
{
    // The colour histogram is only visible through log lines, so the log is captured for the
    // checks at the end.
    LogCapture capture;
    ASSERT_TRUE(capture.IsCapturing());
    // 70 opaque red pixels and 30 green ones; the padding around them is transparent and does not count.
    PictureFileData data = Plain(10, 10, 255, 255, 0, 0);
    // Pixels 70 to 99 are the bottom three rows; their red byte goes to 0 and their green byte to
    // 255.
    for (uint32_t i = 70; i < 100; ++i) {
        data.pixels[i * 4 + 1] = 0;
        data.pixels[i * 4 + 2] = 255;
    }
    Write("Red.png", data);
    TileHandler handler;
    ASSERT_EQ(handler.Initialize(&folder, "Red.png"), TileHandler::kSuccess);
    const SheetBuilderPreview::PopularColor& popular = handler.MostPopularColor();
    EXPECT_EQ(popular.color.count, 70u);
    EXPECT_DOUBLE_EQ(popular.color.hue, 0.0);
    EXPECT_EQ(popular.red, 255);
    EXPECT_EQ(popular.green, 0);
    // Each non-empty bin is logged with its count, RGB and HSV, followed by the winning bin, its
    // RGB-to-HSV conversion and a colour name.
    for (const char* line : {"[0][4][4]: count =   70  RGB color = [255   0   0]    HSV color = [  0.0 255 255]",
             "[4][4][4]: count =   30  RGB color = [  0 255   0]    HSV color = [120.0 255 255]",
             "Most popular color is [0.0 255 255] with 70 pixels.",
             "RGB [255   0   0] corresponds to HSV [0.0 255 255]", "Color: bright red"})
        EXPECT_TRUE(capture.Contains(line)) << line << "\n" << capture.Text();
}

TEST_F(TileHandlerTest, ThePreviewCentresTheFrameAndShrinksAWideCollage)
{
    Write("Patch.png", Plain(100, 70, 255, 1, 2, 3));
    struct Case {
        TileHandler::PreviewRectangle area;
        uint32_t zoom;
        TileHandler::PreviewRectangle frame;
        TileHandler::PreviewRectangle collage;
    };
    // The frame is centred in the area. In the 512 case the centre is 256, so 256 ± 64 gives 192
    // to 320. In the 100 x 60 case the centre is (50, 30), giving 50 ± 64 and 30 ± 64. The collage
    // there is halved to 64, giving 50 ± 32 and 30 ± 32. Zoom 0 gives 256 ± 32.
    const Case cases[] = {
        // The 512 x 512 default: the 128 x 128 frame and collage in the middle.
        {{0, 0, 512, 512}, 1, {192, 192, 320, 320}, {192, 192, 320, 320}},
        // A 100-wide area: the collage is shrunk by 128 / 100 + 1 = 2, the frame is not.
        {{0, 0, 100, 60}, 1, {-14, -34, 114, 94}, {18, -2, 82, 62}},
        // Zoom 0 shows half the size.
        {{0, 0, 512, 512}, 0, {224, 224, 288, 288}, {224, 224, 288, 288}},
    };
    for (const Case& c : cases) {
        TileHandler handler;
        // The third argument of Initialize is the preview area that the rectangles are centred in.
        ASSERT_EQ(handler.Initialize(&folder, "Patch.png", &c.area), TileHandler::kSuccess);
        // Zoom is set before the two Compute calls because both rectangles are derived from it.
        handler.zoom = c.zoom;
        handler.ComputeDestinationRectangle();
        handler.ComputeCollageDestinationRectangle();
        const TileHandler::PreviewRectangle& frame = handler.FrameDestination();
        const TileHandler::PreviewRectangle& collage = handler.CollageDestination();
        // Labels any failure with the area width and zoom so the failing case can be told apart.
        SCOPED_TRACE(testing::Message() << "area width " << c.area.right << " zoom " << c.zoom);
        EXPECT_DOUBLE_EQ(frame.left, c.frame.left);
        EXPECT_DOUBLE_EQ(frame.top, c.frame.top);
        EXPECT_DOUBLE_EQ(frame.right, c.frame.right);
        EXPECT_DOUBLE_EQ(frame.bottom, c.frame.bottom);
        EXPECT_DOUBLE_EQ(collage.left, c.collage.left);
        EXPECT_DOUBLE_EQ(collage.top, c.collage.top);
        EXPECT_DOUBLE_EQ(collage.right, c.collage.right);
        EXPECT_DOUBLE_EQ(collage.bottom, c.collage.bottom);
    }
}

} // namespace
