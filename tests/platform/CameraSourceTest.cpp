// The camera: the test source through the same path as a device, device discovery, and "no camera".
#include "platform/CameraSource.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::TempFolder;

// Each case opens an lavfi source and reads three frames into a zeroed buffer with padded rows. It
// checks that every pixel has alpha 255 and that solid colours come back within 3 of each channel.
// It then checks that a stride one byte short of a row, or any read after Close, gives kFailed.
TEST(CameraSourceTest, TestSourceGivesScaledRgbaFrames)
{
    const struct {
        const char* source;
        int32_t width, height;     // the source's own size
        int32_t outWidth, outHeight; // asked for
        // A red of -1 picks the pattern branch, which counts pixels that differ from pixel (0,0)
        // and does not compare against fixed values.
        int32_t red, green, blue;  // expected everywhere, or -1 for a pattern
    } cases[] = {
        { "color=c=red:size=64x48:rate=25", 64, 48, 32, 24, 255, 0, 0 },
        { "color=c=0x2060C0:size=640x480:rate=30", 640, 480, 170, 128, 0x20, 0x60, 0xC0 },
        { "testsrc=size=480x640:rate=30", 480, 640, 128, 170, -1, -1, -1 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.source);
        CameraSource camera;
        ASSERT_TRUE(camera.OpenWithFormat("lavfi", test.source));
        EXPECT_TRUE(camera.IsOpen());
        EXPECT_EQ(camera.Width(), test.width);
        EXPECT_EQ(camera.Height(), test.height);
        // For 32 × 24 this is 140 bytes per row: 128 bytes of pixels followed by 12 zero bytes,
        // which the check after each row expects to stay untouched.
        const int32_t rowBytes = test.outWidth * 4 + 12; // padded rows must be honoured
        std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * test.outHeight, 0);
        // All three reads must report a new frame, so the source keeps producing frames rather
        // than giving only the first.
        for (int32_t frame = 0; frame < 3; ++frame)
            ASSERT_EQ(camera.ReadFrame(pixels.data(), test.outWidth, test.outHeight, rowBytes),
                CameraSource::FrameResult::kNewFrame);
        int32_t distinct = 0;
        for (int32_t y = 0; y < test.outHeight; ++y) {
            for (int32_t x = 0; x < test.outWidth; ++x) {
                // Pixels are read at y × rowBytes + x × 4 in red, green, blue, alpha order, so a
                // reader that ignored the stride would shift later rows and fail the checks.
                const uint8_t* pixel = &pixels[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 4];
                ASSERT_EQ(pixel[3], 255);
                if (test.red >= 0) {
                    ASSERT_NEAR(pixel[0], test.red, 3) << x << "," << y;
                    ASSERT_NEAR(pixel[1], test.green, 3) << x << "," << y;
                    ASSERT_NEAR(pixel[2], test.blue, 3) << x << "," << y;
                } else if (pixel[0] != pixels[0] || pixel[1] != pixels[1] || pixel[2] != pixels[2]) {
                    ++distinct;
                }
            }
            // The padding after each row stays untouched.
            ASSERT_EQ(pixels[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(test.outWidth) * 4], 0);
        }
        if (test.red < 0) {
            // For the 128 × 170 pattern the threshold is 21760 / 4 = 5440 differing pixels, which
            // a uniform or blank frame cannot reach.
            EXPECT_GT(distinct, test.outWidth * test.outHeight / 4);
        }
        // A stride of outWidth × 4 − 1 cannot hold one row, so the read is refused even though the
        // camera is open.
        EXPECT_EQ(camera.ReadFrame(pixels.data(), test.outWidth, test.outHeight, test.outWidth * 4 - 1),
            CameraSource::FrameResult::kFailed);
        camera.Close();
        // The same arguments that gave frames before Close now fail, so Close leaves no readable
        // source behind.
        EXPECT_EQ(camera.ReadFrame(pixels.data(), test.outWidth, test.outHeight, rowBytes),
            CameraSource::FrameResult::kFailed);
    }
}

// A file demuxer, concat, a null format, a null source, an unknown filter, a sound-only source and
// a plain file given as a device are all refused. After every refusal the object is still closed
// and reports width 0.
TEST(CameraSourceTest, OnlyCaptureInputsAndValidSourcesOpen)
{
    TempFolder temp;
    // The four bytes only make the path exist; no valid clip is needed because each open must fail
    // on its format or its path.
    ASSERT_TRUE(testsupport::WriteWholeFile(temp.Path() / "clip.mov", { 0, 0, 0, 8 }));
    const std::string file = (temp.Path() / "clip.mov").string();
    CameraSource camera;
    EXPECT_FALSE(camera.OpenWithFormat("mov,mp4,m4a,3gp,3g2,mj2", file.c_str()));
    EXPECT_FALSE(camera.OpenWithFormat("concat", file.c_str()));
    EXPECT_FALSE(camera.OpenWithFormat(nullptr, "testsrc"));
    EXPECT_FALSE(camera.OpenWithFormat("lavfi", nullptr));
    EXPECT_FALSE(camera.OpenWithFormat("lavfi", "nosuchfilter=size=10x10"));
    EXPECT_FALSE(camera.OpenWithFormat("lavfi", "anullsrc")); // sound only
    EXPECT_FALSE(camera.OpenDevice(file));
    EXPECT_FALSE(camera.IsOpen());
    EXPECT_EQ(camera.Width(), 0);
}

TEST(CameraSourceTest, WithoutACaptureDeviceThereIsNoCamera)
{
    TempFolder empty;
    CameraSource camera;
    // An empty folder and a missing folder both give an empty list and kNoCamera, not an error of
    // another kind.
    EXPECT_TRUE(CameraSource::ListDevices(empty.Path()).empty());
    EXPECT_EQ(camera.OpenFirstDevice(empty.Path()), CameraSource::OpenResult::kNoCamera);
    EXPECT_EQ(camera.OpenFirstDevice(empty.Path() / "missing"), CameraSource::OpenResult::kNoCamera);

    // Nodes that are no capture devices are listed (sorted) but unavailable.
    TempFolder fake;
    // video1 is written before video0 so the listing's order comes from sorting. audio0 is left
    // out of the two listed entries.
    ASSERT_TRUE(testsupport::WriteWholeFile(fake.Path() / "video1", { 1 }));
    ASSERT_TRUE(testsupport::WriteWholeFile(fake.Path() / "video0", { 1 }));
    ASSERT_TRUE(testsupport::WriteWholeFile(fake.Path() / "audio0", { 1 }));
    const auto devices = CameraSource::ListDevices(fake.Path());
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].path, (fake.Path() / "video0").string());
    EXPECT_EQ(devices[0].name, "video0");
    EXPECT_FALSE(devices[0].available);
    EXPECT_EQ(devices[1].name, "video1");
    EXPECT_EQ(camera.OpenFirstDevice(fake.Path()), CameraSource::OpenResult::kNoCamera);
    EXPECT_FALSE(camera.IsOpen());
    std::vector<uint8_t> pixels(128 * 128 * 4);
    // A stride of 512 is exactly 128 × 4, so the only reason for kFailed is that no camera is
    // open.
    EXPECT_EQ(camera.ReadFrame(pixels.data(), 128, 128, 512), CameraSource::FrameResult::kFailed);
}

} // namespace
