// Sprite image analysis: colour conversions and names, the popular colours and their weighted choice, pixel
// reads and the radar copy.
#include "SpriteTestSupport.h"

#include "LogCapture.h"

#include "display/SpriteImage.h"
#include "platform/PictureFile.h"

#include "TestSupport.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using spritetest::BuildBlock;
using spritetest::Sheet;
using RGB = std::array<uint8_t, 3>;

// Hue comes out in degrees, saturation and value as 0 to 255. For {200, 100, 50} the maximum 200
// is the value and the spread of 150 gives saturation 150 / 200 × 255 = 191.25 → 191. Red is
// largest, so the hue is 60 × (100 − 50) / 150 = 20. A negative hue, as for red 255 with blue 128,
// is raised by 360.
TEST(SpriteColorConversionTest, RGBAndHSVConvertBothWays)
{
    struct Case {
        RGB rgb;
        double h;
        uint8_t s;
        uint8_t v;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0.0, 0, 0},
        {{255, 255, 0}, 60.0, 255, 255},
        {{255, 0, 0}, 0.0, 255, 255},
        {{0, 0, 255}, 240.0, 255, 255},
        {{255, 0, 255}, 300.0, 255, 255},
        {{255, 0, 128}, 360.0 - 128.0 / 255.0 * 60.0, 255, 255},
        {{100, 100, 100}, 0.0, 0, 100},
        {{200, 100, 50}, 20.0, 191, 200},
    };
    for (const Case& c : cases) {
        // Seeded with values no case expects, so an output the conversion fails to write shows as
        // a mismatch.
        double h = -1.0;
        uint8_t s = 1;
        uint8_t v = 1;
        SpriteImage::RGBtoHSV(c.rgb[0], c.rgb[1], c.rgb[2], &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-9) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(v, c.v);
    }

    struct Back {
        double h;
        uint8_t s;
        uint8_t v;
        RGB rgb;
    };
    // {0, 127, 191} expects 95 for green and blue, where 191 × 128 / 255 ≈ 95.9, so the fraction
    // is expected to be dropped. Hues outside 0..360 wrap by whole turns. Zero saturation gives a
    // grey of the value whatever the hue.
    const Back backs[] = {
        {0.0, 127, 191, {191, 95, 95}},
        {60.0, 255, 255, {255, 255, 0}},
        {240.0, 255, 255, {0, 0, 255}},
        {420.0, 255, 255, {255, 255, 0}}, // 420 is 60
        {-120.0, 255, 255, {0, 0, 255}},  // -120 is 240
        {123.0, 0, 77, {77, 77, 77}},
    };
    for (const Back& c : backs) {
        // Seeded so that a channel left unwritten fails the comparison.
        RGB rgb = {1, 2, 3};
        SpriteImage::HSVtoRGB(c.h, c.s, c.v, &rgb[0], &rgb[1], &rgb[2]);
        EXPECT_EQ(rgb, c.rgb) << c.h;
    }
    RGB untouched = {1, 2, 3};
    // A hue that is NaN must leave all three outputs as they were.
    SpriteImage::HSVtoRGB(std::nan(""), 255, 255, &untouched[0], &untouched[1], &untouched[2]);
    EXPECT_EQ(untouched, (RGB {1, 2, 3})) << "a hue that is no number writes nothing";
    // With one output pointer null, neither conversion writes anything. Green and blue keep 2 and
    // 3, the hue stays 5 and the value target keeps 1, as the two checks below confirm.
    SpriteImage::HSVtoRGB(0.0, 255, 255, nullptr, &untouched[1], &untouched[2]);
    double h = 5.0;
    SpriteImage::RGBtoHSV(1, 2, 3, &h, nullptr, &untouched[0]);
    EXPECT_EQ(untouched, (RGB {1, 2, 3}));
    EXPECT_DOUBLE_EQ(h, 5.0);
}

// The cases pin the naming bands. Saturation 15 names a gray and 16 a hue. Value 50 and 60 are
// very dark, 100 is dark, 150 to 200 are medium, and 224 is light for a gray but bright for a hue;
// 240 is bright. Hue 360 is still red, while 400 and NaN give "unknown".
TEST(SpriteColorConversionTest, ColoursAreNamedByHueAndBrightness)
{
    struct Case {
        double h;
        uint8_t s;
        uint8_t v;
        const char* name;
    };
    const Case cases[] = {
        {200.0, 100, 240, "bright turquoise"},
        {30.0, 10, 100, "dark gray"},
        {350.0, 200, 150, "medium red"},
        {400.0, 200, 150, "unknown"},
        {std::nan(""), 200, 150, "unknown"},
        {10.0, 200, 50, "very dark red"},
        {210.0, 200, 60, "very dark turquoise"},
        {360.0, 200, 224, "bright red"},
        {300.0, 16, 128, "medium magenta"},
        {100.0, 15, 0, "very dark gray"},
        {100.0, 15, 224, "light gray"},
        {100.0, 15, 200, "medium gray"},
    };
    for (const Case& c : cases) {
        char text[SpriteImage::kHueDescriptionSize];
        SpriteImage::HueDescription(c.h, c.s, c.v, text, sizeof(text));
        EXPECT_STREQ(text, c.name) << c.h << " " << int(c.s) << " " << int(c.v);
    }
    // A five-byte buffer keeps four characters and the terminator, so the name is cut rather than
    // overrun.
    char cut[5] = "xxxx";
    SpriteImage::HueDescription(210.0, 200, 60, cut, sizeof(cut));
    EXPECT_STREQ(cut, "very");
    // A null buffer with a non-zero size must be accepted without anything being written.
    SpriteImage::HueDescription(210.0, 200, 60, nullptr, 20);
    char colour[SpriteImage::kHueDescriptionSize];
    // RGBDescription names the colour through its HSV form: 255, 255, 0 is hue 60 at full
    // saturation and value, so it is "bright yellow".
    SpriteImage::RGBDescription(255, 255, 0, colour, sizeof(colour));
    EXPECT_STREQ(colour, "bright yellow");
}

class SpriteImageColorTest : public spritetest::GLTest {
protected:
    // Turns the sheet description into a header-and-pixels block and loads it from memory, failing
    // the test if the sheet refuses it.
    void Load(SpriteImage& image, const Sheet& sheet)
    {
        const std::vector<uint8_t> block = BuildBlock(sheet);
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    }
    // An RGB sheet of `width` x `height` whose pixel colour comes from `colour(x, y)`.
    template <typename Colour>
    static Sheet RGBSheet(uint32_t width, uint32_t height, Colour colour)
    {
        // Pixels are laid down row by row from the top, three bytes each, so pixel (x, y) starts
        // at byte (y × width + x) × 3.
        Sheet sheet;
        sheet.format = SpriteSheetHeader::kFormatRGB;
        sheet.width = width;
        sheet.height = height;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const RGB rgb = colour(x, y);
                sheet.pixels.insert(sheet.pixels.end(), rgb.begin(), rgb.end());
            }
        return sheet;
    }
    // Only the first popularColorCount records are taken; the rest of the fixed array is not
    // looked at here.
    static std::vector<uint32_t> Counts(const SpriteImage& image)
    {
        std::vector<uint32_t> counts;
        for (int32_t place = 0; place < image.popularColorCount; ++place)
            counts.push_back(image.popularColors[place].count);
        return counts;
    }
};

// All 64 pixels of the 8 × 8 sheet are sampled into one record whose threshold spans the whole
// 0..999 range, so every random number, however large, lands on it. The stored colour is not pure
// red but 191, 95, 95, the triple HSVtoRGB gives above for hue 0, saturation 127 and value 191.
TEST_F(SpriteImageColorTest, OneColourMakesOneRecordThatIsAlwaysChosen)
{
    SpriteImage image;
    Load(image, RGBSheet(8, 8, [](uint32_t, uint32_t) { return RGB {255, 0, 0}; }));
    ASSERT_EQ(image.popularColorCount, 1);
    const SpriteImage::PopularColor& record = image.popularColors[0];
    EXPECT_EQ((RGB {record.red, record.green, record.blue}), (RGB {191, 95, 95}));
    EXPECT_EQ(record.count, 64u);
    EXPECT_EQ(record.threshold, 1000u);
    EXPECT_EQ(image.popularColorTotal, 64u);
    for (const uint32_t random : {0u, 999u, 123456789u, 0xFFFFFFFFu})
        EXPECT_EQ(image.GetRandomColor(random), &image.popularColors[0]);
    // Records past the count must stay at zero.
    for (int32_t place = 1; place < SpriteImage::kPopularColorCount; ++place)
        EXPECT_EQ(image.popularColors[place].count, 0u);
    image.DeleteSpriteResource();
}

// Popularity is the weight: 300 red and 100 blue samples give thresholds 750 and 1000.
TEST_F(SpriteImageColorTest, RandomColoursFollowTheThresholds)
{
    // Rows 0 to 14 are red, giving 15 × 20 = 300 samples, and the other 5 × 20 = 100 are blue. The
    // thresholds are the running totals scaled to 1000: 300 / 400 × 1000 = 750, then 1000.
    SpriteImage image;
    Load(image, RGBSheet(20, 20, [](uint32_t, uint32_t y) { return y < 15 ? RGB {255, 0, 0} : RGB {0, 0, 255}; }));
    ASSERT_EQ(Counts(image), (std::vector<uint32_t> {300, 100}));
    EXPECT_EQ(image.popularColors[0].threshold, 750u);
    EXPECT_EQ(image.popularColors[1].threshold, 1000u);
    struct Case {
        uint32_t random;
        int32_t place;
    };
    // The random number is reduced modulo 1000 before the thresholds are searched. 1000 wraps to 0
    // and picks the first record, and 1750 wraps to 750 and picks the second. 749 against 750
    // shows that a threshold value itself already belongs to the next record.
    for (const Case c : {Case {0, 0}, Case {749, 0}, Case {750, 1}, Case {999, 1}, Case {1000, 0}, Case {1750, 1}}) {
        LogCapture log;
        EXPECT_EQ(image.GetRandomColor(c.random), &image.popularColors[c.place]) << c.random;
        EXPECT_TRUE(log.Contains("Returning color index " + std::to_string(c.place) + "."));
    }
    image.DeleteSpriteResource();
}

TEST_F(SpriteImageColorTest, SamplesFollowTheFrameSizeAndTheAnimationRange)
{
    struct Case {
        const char* what;
        Sheet sheet;
        std::vector<uint32_t> counts;
    };
    const auto grey = [](uint32_t, uint32_t) { return RGB {200, 200, 200}; };
    const auto halves = [](uint32_t x, uint32_t) { return x < 8 ? RGB {255, 0, 0} : RGB {0, 0, 255}; };
    // The sampling step grows with the frame size. 64 pixels across are all read, 65 give every
    // 2nd column (33 samples), 512 give every 8th (64), and 200 rows give every 4th (50).
    Case cases[] = {
        {"512 wide: every 8th column", RGBSheet(512, 1, grey), {64}},
        {"65 wide: every 2nd column", RGBSheet(65, 1, grey), {33}},
        {"64 wide: every column", RGBSheet(64, 1, grey), {64}},
        {"200 high: every 4th row", RGBSheet(1, 200, grey), {50}},
        {"equal counts: the later bin first", RGBSheet(16, 4, halves), {32, 32}},
        {"only frames in the animation range", RGBSheet(16, 4, halves), {32}},
    };
    // Set after construction because RGBSheet makes a one-frame sheet. Two frames across make each
    // frame 8 wide, and limiting the animation to frame 1 keeps only the blue right half: 8 × 4 =
    // 32 samples.
    cases[5].sheet.across = 2;
    cases[5].sheet.firstFrame = cases[5].sheet.lastFrame = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteImage image;
        Load(image, c.sheet);
        EXPECT_EQ(Counts(image), c.counts);
        // Applies to the two-half case and the one-frame case; in both, the first record must be
        // the blue one.
        if (c.counts.size() == 2 || c.sheet.firstFrame == 1)
            EXPECT_EQ(image.popularColors[0].blue, 191) << "blue: hue bin 8 comes after red's bin 0";
        image.DeleteSpriteResource();
    }
}

// Neither a luminance sheet nor one whose every pixel has alpha 127 yields a record. Asking for a
// colour then hands back record 0, holding black, and logs an error.
TEST_F(SpriteImageColorTest, SheetsWithoutOpaqueColourHaveNoPopularColours)
{
    Sheet luminance;
    luminance.format = SpriteSheetHeader::kFormatLuminance;
    Sheet faint;
    faint.fill = {255, 0, 0, 127};
    for (const Sheet& sheet : {luminance, faint}) {
        SpriteImage image;
        Load(image, sheet);
        EXPECT_EQ(image.popularColorCount, 0);
        LogCapture log;
        const SpriteImage::PopularColor* colour = image.GetRandomColor(500);
        EXPECT_EQ(colour, &image.popularColors[0]);
        EXPECT_EQ((RGB {colour->red, colour->green, colour->blue}), (RGB {0, 0, 0}));
        EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
        image.DeleteSpriteResource();
    }
    // A sheet that was never loaded gets the same record 0 but a message of its own.
    SpriteImage empty;
    LogCapture log;
    EXPECT_EQ(empty.GetRandomColor(3), &empty.popularColors[0]);
    EXPECT_TRUE(log.Contains("Trying to return a color for an uninitialized sprite."));
}

TEST_F(SpriteImageColorTest, PixelColoursAreReadFromRGBAndRGBASheets)
{
    // Pixel i of the 3 × 2 RGBA sheet holds i, i + 10, i + 20 and i + 30. Pixel (2, 1) is pixel 2
    // + 1 × 3 = 5, so it reads 5, 15, 25, 35.
    Sheet rgba;
    rgba.width = 3;
    rgba.height = 2;
    for (uint8_t i = 0; i < 6; ++i)
        rgba.pixels.insert(rgba.pixels.end(), {i, uint8_t(i + 10), uint8_t(i + 20), uint8_t(i + 30)});
    SpriteImage image;
    Load(image, rgba);
    std::array<uint8_t, 4> pixel = {};
    ASSERT_TRUE(image.GetPixelColor(2, 1, &pixel[0], &pixel[1], &pixel[2], &pixel[3]));
    EXPECT_EQ(pixel, (std::array<uint8_t, 4> {5, 15, 25, 35}));
    // x equal to the width and y equal to the height both lie outside the sheet and are refused.
    EXPECT_FALSE(image.GetPixelColor(3, 0, &pixel[0], &pixel[1], &pixel[2], &pixel[3]));
    EXPECT_FALSE(image.GetPixelColor(0, 2, &pixel[0], &pixel[1], &pixel[2], &pixel[3]));
    image.DeleteSpriteResource();

    // Pixels from an RGB sheet report alpha 255.
    Load(image, RGBSheet(2, 2, [](uint32_t x, uint32_t y) { return RGB {uint8_t(x), uint8_t(y), 9}; }));
    ASSERT_TRUE(image.GetPixelColor(1, 1, &pixel[0], &pixel[1], &pixel[2], &pixel[3]));
    EXPECT_EQ(pixel, (std::array<uint8_t, 4> {1, 1, 9, 255}));
    image.DeleteSpriteResource();

    // A luminance sheet reports success but writes nothing, so all four outputs keep 7.
    Sheet luminance;
    luminance.format = SpriteSheetHeader::kFormatLuminance;
    Load(image, luminance);
    pixel = {7, 7, 7, 7};
    EXPECT_TRUE(image.GetPixelColor(0, 0, &pixel[0], &pixel[1], &pixel[2], &pixel[3]));
    EXPECT_EQ(pixel, (std::array<uint8_t, 4> {7, 7, 7, 7}));
    image.DeleteSpriteResource();
}

// The radar copy averages 16 x 16 blocks, keeps the grid and the scales, and so draws 16 times smaller.
TEST_F(SpriteImageColorTest, RadarImagesAreSixteenTimesSmaller)
{
    for (const uint32_t format : {SpriteSheetHeader::kFormatRGBA, SpriteSheetHeader::kFormatRGB}) {
        SCOPED_TRACE(format);
        const uint32_t bytesPerPixel = SpriteSheetHeader::BytesPerPixel(format);
        Sheet sheet;
        sheet.format = format;
        sheet.width = 64;
        sheet.height = 32;
        sheet.across = 2;
        sheet.horizontalScale = 1.5;
        // Each channel varies with x, y and the channel index, so a wrong block or channel offset
        // changes the average.
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                for (uint32_t c = 0; c < bytesPerPixel; ++c)
                    sheet.pixels.push_back(static_cast<uint8_t>((x * 3 + y * 5 + c * 40) % 256));
        SpriteImage source;
        Load(source, sheet);
        SpriteImage radar;
        LogCapture log;
        ASSERT_TRUE(radar.CreateRadarImage(&source));
        EXPECT_TRUE(log.Contains("Creation of radar image based on other graphic was successful."));
        EXPECT_TRUE(radar.initialized);
        EXPECT_NE(radar.texture, 0u);
        EXPECT_EQ(radar.sheetWidth, 4);
        EXPECT_EQ(radar.sheetHeight, 2);
        EXPECT_EQ(radar.framesAcross, 2);
        EXPECT_EQ(radar.frameWidth, 2);
        EXPECT_DOUBLE_EQ(radar.horizontalScale, 1.5);
        EXPECT_DOUBLE_EQ(radar.drawnWidth, source.drawnWidth / 16.0);
        // Radar pixel (3, 1) must be the integer mean of source x 48..63 and y 16..31: the 256
        // samples are summed, then divided with the fraction dropped.
        for (uint32_t c = 0; c < bytesPerPixel; ++c) {
            uint32_t sum = 0;
            for (uint32_t y = 16; y < 32; ++y)
                for (uint32_t x = 48; x < 64; ++x)
                    sum += sheet.pixels[(y * 64 + x) * bytesPerPixel + c];
            EXPECT_EQ(radar.pixels[(1 * 4 + 3) * bytesPerPixel + c], sum / 256) << "channel " << c;
        }
        radar.DeleteSpriteResource();
        source.DeleteSpriteResource();
    }
    SpriteImage radar;
    LogCapture log;
    // A null source and the radar image itself, never loaded, are both refused with the same
    // message, so it is counted twice.
    EXPECT_FALSE(radar.CreateRadarImage(nullptr));
    EXPECT_FALSE(radar.CreateRadarImage(&radar));
    EXPECT_EQ(log.Count("Incoming image format invalid!"), 2);
}

TEST(SpriteImagePictureTest, APictureIsDrawnIntoAnOffScreenWorldOfItsSize)
{
    testsupport::TempFolder temp;
    // 3 x 2 pixels, alpha first in the file; each pixel different so the order and rows show.
    PictureFileData picture;
    picture.width = 3;
    picture.height = 2;
    // Each file pixel is alpha 100 + i, then red 10i, green 10i + 1 and blue 10i + 2.
    for (uint8_t i = 0; i < 6; ++i)
        picture.pixels.insert(picture.pixels.end(), {static_cast<uint8_t>(100 + i), static_cast<uint8_t>(10 * i),
                                                     static_cast<uint8_t>(10 * i + 1), static_cast<uint8_t>(10 * i + 2)});
    const std::string path = (temp.Path() / "Picture.png").string();
    ASSERT_TRUE(PictureFile::WritePNG(path, picture));

    SpriteImage image;
    SpriteImage::GraphicsWorld world;
    uint8_t* pixels = nullptr;
    uint32_t rowBytes = 0;
    // The world is 3 × 2 with 12 bytes per row, four per pixel. The pointer handed back is the
    // world's own pixel buffer.
    ASSERT_EQ(image.DrawPictureIntoGraphicsWorld(path.c_str(), &world, &pixels, &rowBytes), SpriteImage::kPictureDrawn);
    EXPECT_EQ(image.sheetWidth, 3);
    EXPECT_EQ(image.sheetHeight, 2);
    EXPECT_EQ(world.width, 3u);
    EXPECT_EQ(world.height, 2u);
    EXPECT_EQ(rowBytes, 12u);
    ASSERT_EQ(pixels, world.pixels.data());
    // Pixel 4 (second row, middle): red, green, blue, alpha.
    const uint8_t* middle = pixels + rowBytes + 4;
    EXPECT_EQ(std::vector<uint8_t>(middle, middle + 4), (std::vector<uint8_t> {40, 41, 42, 104}));

    // Failures leave the sheet's size alone.
    EXPECT_EQ(image.DrawPictureIntoGraphicsWorld((temp.Path() / "Missing.png").c_str(), &world, nullptr, nullptr),
              SpriteImage::kPictureUnreadable);
    EXPECT_EQ(image.DrawPictureIntoGraphicsWorld(path.c_str(), nullptr, nullptr, nullptr),
              SpriteImage::kPictureBadArgument);
    EXPECT_EQ(image.sheetWidth, 3);
}

} // namespace
