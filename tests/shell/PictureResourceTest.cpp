// The splash picture: 'PICT' records of either byte order, incomplete records refused, and the picture drawn
// centred over its first pixel's colour, RGB and RGBA alike, larger than the window too.
#include "shell/PictureRecordHeader.h"
#include "shell/PictureResource.h"

#include "ContainerBytes.h"
#include "PlatformTestSupport.h"
#include "TestSupport.h"

#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/Rect.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

namespace {

// The window is 64 pixels square, so a 4 x 2 picture centred in it covers columns 30 to 33 and
// rows 31 to 32.
constexpr int32_t kWindowSide = 64;

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};

constexpr Colour kRed {255, 0, 0};
constexpr Colour kGreen {0, 255, 0};
constexpr Colour kBlue {0, 0, 255};

// A picture whose first (bottom-left) pixel is red, the rest of its bottom row green and every other row blue.
std::vector<uint8_t> Picture(const char* format, uint32_t width, uint32_t height, bool bigEndian)
{
    const bool rgba = std::string(format) == "RGBA";
    // RGBA rows take four bytes per pixel. RGB rows take three per pixel, padded up to a multiple
    // of four, so width 3 gives 12 bytes and width 6 gives 20.
    const uint32_t rowBytes = rgba ? width * 4 : (width * 3 + 3) / 4 * 4;
    // Every byte starts as 0xEE, so row padding and the unset header bytes hold a value unlike any
    // of the three colours.
    std::vector<uint8_t> record(PictureRecordHeader::kSize + static_cast<size_t>(rowBytes) * height, 0xEE);
    // Format code, width and height sit at header offsets 32, 36 and 40, written in the byte order
    // under test.
    containerbytes::Put32(record, 32, containerbytes::TypeCode(format), bigEndian);
    containerbytes::Put32(record, 36, width, bigEndian);
    containerbytes::Put32(record, 40, height, bigEndian);
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t column = 0; column < width; ++column) {
            const Colour colour = row > 0 ? kBlue : (column == 0 ? kRed : kGreen);
            // Row 0 is stored first, and it is the row drawn at the bottom.
            uint8_t* pixel = record.data() + PictureRecordHeader::kSize + row * rowBytes + column * (rgba ? 4 : 3);
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            if (rgba)
                pixel[3] = 255;
        }
    }
    return record;
}

// The splash file in a folder of its own, opened for reading.
class SplashFile {
public:
    void Write(const std::vector<containerbytes::Resource>& resources, bool bigEndian)
    {
        // Writes the container into the temporary folder and opens it through an MPath for that
        // folder. The destructor ignores the result of closing, so a test may close the file
        // itself first.
        ASSERT_TRUE(testsupport::WriteWholeFile(folder.Path() / "SplashScreen.kstv",
            containerbytes::Build(resources, bigEndian)));
        const std::filesystem::path where = folder.Path();
        ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&where));
        ASSERT_TRUE(file.OpenResourceFile(&path, "SplashScreen.kstv"));
    }
    ~SplashFile() { (void)file.CloseResourceFile(); }

    testsupport::TempFolder folder;
    MPath path;
    MResourceFile file;
};

class PictureResourceTest : public testing::Test {
protected:
    void WriteContainer(const std::vector<containerbytes::Resource>& resources, bool bigEndian)
    {
        splash.Write(resources, bigEndian);
    }

    SplashFile splash;
    MResourceFile& file = splash.file;
};

TEST_F(PictureResourceTest, RecordsOfBothByteOrdersReadAlikeAndIncompleteOnesAreRefused)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        // The record is one byte short of its last padded row, and it is refused.
        std::vector<uint8_t> shortRows = Picture("RGB ", 3, 2, bigEndian);
        shortRows.resize(shortRows.size() - 1);
        std::vector<uint8_t> huge = Picture("RGBA", 1, 1, bigEndian);
        // Width and height of 65536 are claimed for a record that holds a single pixel.
        containerbytes::Put32(huge, 36, 0x10000, bigEndian);
        containerbytes::Put32(huge, 40, 0x10000, bigEndian);
        std::vector<uint8_t> other = Picture("RGBA", 2, 2, bigEndian);
        containerbytes::Put32(other, 32, containerbytes::TypeCode("YUV2"), bigEndian);
        std::vector<uint8_t> empty = Picture("RGBA", 2, 2, bigEndian);
        containerbytes::Put32(empty, 36, 0, bigEndian);
        WriteContainer({{"PICT", 1000, "splash", Picture("RGB ", 3, 2, bigEndian)},
                           {"PICT", 1001, "rows cut short", shortRows},
                           {"PICT", 1002, "head only", std::vector<uint8_t>(PictureRecordHeader::kSize - 1, 0)},
                           {"PICT", 1003, "too large", huge},
                           {"PICT", 1004, "other format", other},
                           {"PICT", 1005, "no width", empty}},
            bigEndian);

        struct Case {
            uint32_t id;
            bool read;
        };
        // An unknown format code is still read, as id 1004 shows, and only fails later to draw.
        // Short rows, a lone partial header, the oversized picture, a zero width and the missing
        // id 1006 are refused, and IsActive follows the result.
        const Case cases[] = {{1000, true}, {1001, false}, {1002, false}, {1003, false}, {1004, true}, {1005, false},
            {1006, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            PictureResource picture;
            EXPECT_EQ(picture.InitializeFromResourceFile(&file, c.id), c.read);
            EXPECT_EQ(picture.IsActive(), c.read);
            if (c.id == 1000) {
                EXPECT_EQ(picture.GetFormat(), PictureRecordHeader::kFormatRGB);
                EXPECT_EQ(picture.GetWidth(), 3u);
                EXPECT_EQ(picture.GetHeight(), 2u);
            }
        }
        // Closing the file at the end of each pass lets the next pass write it and open it again.
        // After the loop it stays closed, which the checks below rely on.
        ASSERT_TRUE(file.CloseResourceFile());
    }
    PictureResource picture;
    EXPECT_FALSE(picture.InitializeFromResourceFile(nullptr, 1000));
    EXPECT_FALSE(picture.InitializeFromResourceFile(&file, 1000)) << "a closed file";
    // A picture that was never initialised refuses to draw.
    EXPECT_FALSE(picture.DrawPicture(0.0, 0.0));
}

// Drawing into a window of its own: one game unit per pixel, the display area the whole window.
class PictureDrawingTest : public platformtest::VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        // The orthographic projection maps one unit to one pixel with the origin at the bottom
        // left. The game size is set to the window and restored in TearDown, because
        // displayControl is shared by every test.
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, 600, 800};
        ASSERT_TRUE(window.Initialize());
        ASSERT_TRUE(window.CreateWindow("Kestrova picture", kWindowSide, kWindowSide, &area));
        ASSERT_TRUE(context.Create(window.GetWindow())) << SDL_GetError();
        glViewport(0, 0, kWindowSide, kWindowSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWindowSide, 0.0, kWindowSide, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        savedWidth = displayControl.gameWidth;
        savedHeight = displayControl.gameHeight;
        displayControl.gameWidth = kWindowSide;
        displayControl.gameHeight = kWindowSide;
    }
    void TearDown() override
    {
        displayControl.gameWidth = savedWidth;
        displayControl.gameHeight = savedHeight;
        context.Destroy();
        (void)window.DisposeWindow();
        VideoTest::TearDown();
    }
    void WriteContainer(const std::vector<containerbytes::Resource>& resources, bool bigEndian)
    {
        splash.Write(resources, bigEndian);
    }

    // The window's pixels after drawing picture `id`, bottom row first.
    std::vector<Colour> Draw(uint32_t id)
    {
        PictureResource picture;
        EXPECT_TRUE(picture.InitializeFromResourceFile(&splash.file, id));
        // The window is cleared to black, so any pixel the drawing misses shows black instead of a
        // test colour.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(picture.DrawPicture(0.0, 0.0));
        std::vector<uint8_t> bytes(kWindowSide * kWindowSide * 4);
        // With pack alignment 1 the rows come back with no padding. glReadPixels returns the
        // bottom row first, which At relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWindowSide, kWindowSide, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Colour> pixels;
        for (size_t at = 0; at < bytes.size(); at += 4)
            pixels.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
        return pixels;
    }
    // Pixel (x, y) sits at index y * 64 + x, with y counted from the bottom.
    static Colour At(const std::vector<Colour>& pixels, int32_t x, int32_t y) { return pixels[y * kWindowSide + x]; }

    SplashFile splash;
    MWindow window;
    SDLGLContext context;
    uint32_t savedWidth = 0;
    uint32_t savedHeight = 0;
};

TEST_F(PictureDrawingTest, ThePictureIsCentredOverItsFirstPixelsColour)
{
    WriteContainer({{"PICT", 1000, "rgba", Picture("RGBA", 4, 2, false)},
                       {"PICT", 1001, "rgb", Picture("RGB ", 4, 2, false)},
                       {"PICT", 1002, "rgb, padded rows", Picture("RGB ", 6, 2, false)},
                       {"PICT", 1003, "larger than the window", Picture("RGBA", 80, 80, false)},
                       {"PICT", 1004, "other format", []() {
                            std::vector<uint8_t> record = Picture("RGBA", 4, 2, false);
                            containerbytes::Put32(record, 32, containerbytes::TypeCode("YUV2"), false);
                            return record;
                        }()}},
        false);

    // RGBA and RGB of the same colours draw alike: the picture at pixels 30..33 x 31..32, red all around.
    for (const uint32_t id : {1000u, 1001u}) {
        SCOPED_TRACE(id);
        const std::vector<Colour> pixels = Draw(id);
        // The corners and the pixels next to the picture are red, the colour of the picture's
        // first pixel, which fills the window behind it.
        EXPECT_EQ(At(pixels, 0, 0), kRed);
        EXPECT_EQ(At(pixels, 63, 63), kRed);
        EXPECT_EQ(At(pixels, 29, 31), kRed);
        EXPECT_EQ(At(pixels, 30, 31), kRed) << "the picture's own first pixel";
        EXPECT_EQ(At(pixels, 31, 31), kGreen);
        EXPECT_EQ(At(pixels, 33, 31), kGreen);
        EXPECT_EQ(At(pixels, 34, 31), kRed);
        EXPECT_EQ(At(pixels, 31, 32), kBlue);
        EXPECT_EQ(At(pixels, 31, 33), kRed);
    }
    // Rows of 18 bytes are read as padded to 20.
    const std::vector<Colour> padded = Draw(1002);
    // The 6-pixel picture spans columns 29 to 34, with 29 its red first pixel and 34 the end of
    // its green row. A row read at the wrong stride would break the blue row above it.
    EXPECT_EQ(At(padded, 29, 31), kRed);
    EXPECT_EQ(At(padded, 34, 31), kGreen);
    EXPECT_EQ(At(padded, 29, 32), kBlue);
    EXPECT_EQ(At(padded, 34, 32), kBlue);
    // An 80-pixel picture still centred: its column 8 and row 8 fall on the window's first pixel.
    const std::vector<Colour> large = Draw(1003);
    // Window pixel (63, 63) shows picture column and row 71, which also lie in the blue rows.
    EXPECT_EQ(At(large, 0, 0), kBlue);
    EXPECT_EQ(At(large, 63, 63), kBlue);
    // An unknown format draws only the background.
    const std::vector<Colour> other = Draw(1004);
    // Pixel (31, 32) would belong to the blue row of a drawn picture, but it stays red.
    EXPECT_EQ(At(other, 31, 32), kRed);
}

} // namespace
