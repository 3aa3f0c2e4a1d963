// Thumbnails: payload lengths, picture set-up, the 'THUM' store with its ID choice and capacity, the pilot
// photographs' round trip through the preferences file, and checked reads from a resource file.
#include "shell/Thumbnail.h"
#include "shell/ThumbnailManager.h"

#include "PictureContext.h"
#include "ShellTestEnvironment.h"
#include "TestSupport.h"

#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/ResourceVersionHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The four-character resource type that every thumbnail, and the version header framing it, is
// tagged with.
constexpr uint32_t kThumbnailType = MResource::MakeType("THUM");

// Deterministic filler bytes; different seeds give different pictures. The at >> 7 term shifts the
// sequence every 128 bytes, so long payloads do not simply repeat every 256 bytes.
std::vector<uint8_t> Pattern(size_t length, uint8_t seed)
{
    std::vector<uint8_t> bytes(length);
    for (size_t at = 0; at < length; ++at)
        bytes[at] = static_cast<uint8_t>(seed + at * 13 + (at >> 7));
    return bytes;
}

// Copies the bytes the manager holds for an ID; an empty vector means the ID is not held.
std::vector<uint8_t> HeldBytes(uint32_t id)
{
    const MResource* resource = thumbnailManager.GetResourceFromResourceID(id);
    if (resource == nullptr)
        return {};
    const uint8_t* data = resource->GetResourceDataPointer();
    return {data, data + resource->GetResourceLength()};
}

// Pictures need a texture, so a picture context is required. Each test then starts with fresh
// preferences and an empty thumbnail store; the manager is initialised only once per program.
class ThumbnailTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(picturetest::UsePictureContext());
        shelltest::FreshPreferences();
        if (!thumbnailManager.IsInitialized())
            ASSERT_TRUE(thumbnailManager.Initialize());
        (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
    }

    // A picture of `side` pixels whose bytes follow a pattern given by `seed`.
    void MakePicture(Thumbnail& picture, int32_t format, uint32_t side, uint8_t seed)
    {
        // Offsets 0, 1, 2, 3 are the red, green, blue and alpha positions within a pixel. Rows are
        // packed with no padding, so the row length is side times the pixel size.
        const uint32_t bytes = format == Thumbnail::kFormatRGBA ? 4 : 3;
        const std::vector<uint8_t> source = Pattern(static_cast<size_t>(side) * side * bytes, seed);
        ASSERT_TRUE(picture.InitializeFromImageData(source.data(), format, side, side, 0, 1, 2, 3, bytes, side * bytes));
    }
};

// A payload must be side x side pixels of 3 (RGB) or 4 (RGBA) bytes, with side a power of two from
// 2 to 1024. So 12 = 2 x 2 x 3 and 65536 = 128 x 128 x 4 are accepted, while 50000 fits neither
// format.
TEST(ThumbnailPayloadTest, LengthDecidesFormatAndSide)
{
    struct Case {
        uint32_t length;
        bool accepted;
        int32_t format;
        uint32_t side;
    };
    const Case cases[] = {
        {12, true, Thumbnail::kFormatRGB, 2},
        {49152, true, Thumbnail::kFormatRGB, 128},
        {3145728, true, Thumbnail::kFormatRGB, 1024},
        {16, true, Thumbnail::kFormatRGBA, 2},
        {65536, true, Thumbnail::kFormatRGBA, 128},
        {4194304, true, Thumbnail::kFormatRGBA, 1024},
        {50000, false, 0, 0},
        {0, false, 0, 0},
        {3, false, 0, 0},     // one pixel: below the smallest side
        {4, false, 0, 0},
        {27, false, 0, 0},    // 3 x 3 RGB: not a power of two
        {12582912, false, 0, 0}, // 2048 x 2048 RGB: above the largest side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        int32_t format = 0;
        uint32_t side = 0;
        // format and side are written only when the length is accepted, so they are checked only
        // then.
        EXPECT_EQ(Thumbnail::PayloadFormat(c.length, &format, &side), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(format, c.format);
            EXPECT_EQ(side, c.side);
        }
    }
}

TEST_F(ThumbnailTest, PicturesAreBuiltFromAnyInterleavedImage)
{
    Thumbnail picture;
    // A 100 x 128 size and an unknown format are both refused.
    EXPECT_FALSE(picture.InitializeEmpty(Thumbnail::kFormatRGB, 100, 128));
    EXPECT_FALSE(picture.InitializeEmpty(0x1909, 4, 4));
    ASSERT_TRUE(picture.InitializeEmpty(Thumbnail::kFormatRGB, 4, 4));
    // An empty picture starts white: 4 x 4 x 3 = 48 bytes of 255.
    EXPECT_EQ(picture.GetPixels(), std::vector<uint8_t>(48, 255));
    EXPECT_NE(picture.GetTexture(), 0u);

    // A 2 x 2 BGRA source with padded rows, taken as RGBA and as RGB.
    const uint8_t bgra[] = {
        10, 20, 30, 40, 11, 21, 31, 41, 0, 0, // row 0 and two bytes of padding
        12, 22, 32, 42, 13, 23, 33, 43, 0, 0,
    };
    // With red, green and blue at offsets 2, 1, 0, the first pixel 10, 20, 30, 40 becomes 30, 20,
    // 10, 40. The 10-byte row length skips the two padding bytes.
    ASSERT_TRUE(picture.InitializeFromImageData(bgra, Thumbnail::kFormatRGBA, 2, 2, 2, 1, 0, 3, 4, 10));
    EXPECT_EQ(picture.GetPixels(), (std::vector<uint8_t> {30, 20, 10, 40, 31, 21, 11, 41, 32, 22, 12, 42, 33, 23, 13, 43}));
    ASSERT_TRUE(picture.InitializeFromImageData(bgra, Thumbnail::kFormatRGB, 2, 2, 2, 1, 0, 3, 4, 10));
    EXPECT_EQ(picture.GetPixels(), (std::vector<uint8_t> {30, 20, 10, 31, 21, 11, 32, 22, 12, 33, 23, 13}));
    // Alpha comes only from 4-byte pixels.
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(picture.InitializeFromImageData(rgb, Thumbnail::kFormatRGBA, 2, 2, 0, 1, 2, 0, 3, 6));
    EXPECT_EQ(picture.GetPixels(), (std::vector<uint8_t> {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));

    // A refused size leaves no picture behind once the size had to change.
    EXPECT_FALSE(picture.InitializeEmpty(Thumbnail::kFormatRGBA, 2, 3));
    // After the refusal there is no image to store, so StoreResourceData fails as well.
    EXPECT_FALSE(picture.HasImage());
    std::vector<uint8_t> data;
    EXPECT_FALSE(picture.StoreResourceData(&data));
}

TEST_F(ThumbnailTest, StoredPicturesTakeTheFirstFreeIDOrReplaceTheirOwn)
{
    Thumbnail first;
    Thumbnail second;
    MakePicture(first, Thumbnail::kFormatRGB, 8, 1);
    MakePicture(second, Thumbnail::kFormatRGBA, 4, 2);
    // With no ID requested, the first free ID from the given base is taken: 10000, then 10001.
    // Base 20000 gives 20000.
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &first, 10000), 10000u);
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &second, 10000), 10001u);
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &second, 20000), 20000u);
    // A held ID is replaced in place; an unknown one is not used.
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(10000, &second, 10000), 10000u);
    // The unknown 10500 falls back to the first free ID from the base, 10002. That leaves four
    // held IDs: 10000, 10001, 10002 and 20000.
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(10500, &first, 10000), 10002u);
    EXPECT_EQ(thumbnailManager.GetResourceCount(), 4u);

    const std::vector<uint8_t> stored = HeldBytes(10000);
    // Each stored picture is a 32-byte version header followed by its pixels. For the replaced 4 x
    // 4 RGBA picture that is 64 bytes.
    ASSERT_EQ(stored.size(), 32u + 64u);
    ResourceVersionHeader frame {};
    memcpy(&frame, stored.data(), sizeof(frame));
    EXPECT_TRUE(frame.IsValidFor(kThumbnailType));
    EXPECT_EQ(frame.version, ThumbnailManager::kCurrentVersion);
    EXPECT_STREQ(thumbnailManager.GetResourceFromResourceID(10000)->GetResourceDescription(), "Thumbnail Image");

    Thumbnail restored;
    // Reading back the replaced ID yields the second picture, which confirms the replacement
    // happened in place.
    ASSERT_TRUE(restored.InitializeFromResource(thumbnailManager.GetResourceFromResourceID(10000)));
    EXPECT_EQ(restored.GetPixelFormat(), Thumbnail::kFormatRGBA);
    EXPECT_EQ(restored.GetWidth(), 4u);
    EXPECT_EQ(restored.GetPixels(), second.GetPixels());

    Thumbnail empty;
    // An empty picture or a null pointer is not stored, and no ID is given out.
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &empty, 10000),
        ThumbnailManager::kNoResourceID);
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, nullptr, 10000),
        ThumbnailManager::kNoResourceID);
}

TEST_F(ThumbnailTest, AFullStoreRefusesNewPicturesButStillReplaces)
{
    Thumbnail picture;
    MakePicture(picture, Thumbnail::kFormatRGB, 2, 3);
    // Every pilot photograph and every picture a high-score file can keep fit.
    for (uint32_t id = ThumbnailManager::kFirstPilotID; id <= ThumbnailManager::kLastPilotID; ++id)
        ASSERT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &picture, 10000), id);
    for (uint32_t id = ThumbnailManager::kFirstScoreID; id <= ThumbnailManager::kLastScoreID; ++id)
        ASSERT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &picture, 20000), id);
    // Capacity equals the pilot range plus the score range, so both ranges fill it exactly.
    EXPECT_EQ(thumbnailManager.GetResourceCount(), ThumbnailManager::kCapacity);

    // Once full, a new picture gets ID 0.
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &picture, 20000), 0u);
    Thumbnail other;
    MakePicture(other, Thumbnail::kFormatRGBA, 2, 4);
    EXPECT_EQ(thumbnailManager.AddThumbnailResource(20500, &other, 20000), 20500u);
    // A replacement in a full store still works. The 2 x 2 RGBA picture makes 32 + 16 bytes.
    EXPECT_EQ(HeldBytes(20500).size(), 32u + 16u);
    EXPECT_EQ(thumbnailManager.GetResourceCount(), ThumbnailManager::kCapacity);
}

TEST_F(ThumbnailTest, PilotPhotographsTravelThroughThePreferencesFile)
{
    Thumbnail picture;
    // 10000, 10005 and 10016 lie in the pilot range that is saved, from 10000 to 10016. 10017 and
    // 20000 lie outside it and must not come back.
    const uint32_t ids[] = {10000, 10005, 10016, 10017, 20000};
    for (const uint32_t id : ids) {
        MakePicture(picture, Thumbnail::kFormatRGB, 4, static_cast<uint8_t>(id));
        ASSERT_EQ(thumbnailManager.AddThumbnailResource(ThumbnailManager::kNoResourceID, &picture, id), id);
    }
    const std::vector<uint8_t> photograph = HeldBytes(10005);
    ASSERT_TRUE(thumbnailManager.AddThumbnailsToPreferences(10000, 10016));
    ASSERT_TRUE(preferences.SavePreferencesFile());

    // The next run: only the pilot range comes back, byte for byte.
    (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    // Both stores were emptied in memory, so whatever appears now was read from the saved file.
    ASSERT_TRUE(preferences.ReadPreferencesFile());
    ASSERT_TRUE(thumbnailManager.GetThumbnailsFromPreferences(10000, 10016));
    EXPECT_EQ(thumbnailManager.GetResourceCount(), 3u);
    for (const uint32_t id : {10000u, 10005u, 10016u})
        EXPECT_TRUE(thumbnailManager.ResourceExists(id)) << id;
    EXPECT_EQ(HeldBytes(10005), photograph);
    Thumbnail restored;
    ASSERT_TRUE(restored.InitializeFromResource(thumbnailManager.GetResourceFromResourceID(10005)));
    // The restored pixels are the stored bytes after the 32-byte header.
    EXPECT_EQ(restored.GetPixels(), std::vector<uint8_t>(photograph.begin() + 32, photograph.end()));

    // A photograph retired before the next save leaves the file too.
    ASSERT_TRUE(thumbnailManager.AddThumbnailsToPreferences(10000, 10016));
    ASSERT_TRUE(thumbnailManager.DeleteResource(10005, true));
    // Writing the range again after the deletion removes 10005 from the preferences, so a deleted
    // photograph is not saved.
    ASSERT_TRUE(thumbnailManager.AddThumbnailsToPreferences(10000, 10016));
    EXPECT_FALSE(preferences.ResourceExists(10005));
    EXPECT_TRUE(preferences.ResourceExists(10016));
}

TEST_F(ThumbnailTest, PicturesReadFromAFileAreChecked)
{
    testsupport::TempFolder folder;
    MPath path;
    const std::filesystem::path where = folder.Path();
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&where));
    const ResourceVersionHeader frame = ResourceVersionHeader::Make(kThumbnailType, ThumbnailManager::kCurrentVersion);
    // Fills 32 header bytes plus the payload with pattern bytes. A good frame overwrites the first
    // bytes with a valid header; otherwise the pattern stays as a damaged header.
    auto makeResource = [&](uint32_t id, uint32_t payload, bool goodFrame) {
        std::vector<uint8_t> data = Pattern(32 + payload, static_cast<uint8_t>(id));
        if (goodFrame)
            memcpy(data.data(), &frame, sizeof(frame));
        MResource resource;
        EXPECT_TRUE(resource.CreateResource(kThumbnailType, id, "Thumbnail Image", static_cast<uint32_t>(data.size()),
            data.data()));
        return resource;
    };
    {
        MResourceFile file;
        ASSERT_TRUE(file.CreateResourceFile(&path, "scores"));
        // A good picture, one with a damaged frame and one whose payload has no picture size.
        MResource resources[] = {makeResource(20000, 48, true), makeResource(20001, 48, false),
            makeResource(20002, 50, true)};
        for (MResource& resource : resources)
            ASSERT_TRUE(file.AddNewResource(&resource));
        ASSERT_TRUE(file.CloseResourceFile());
    }
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "scores"));
    struct Case {
        uint32_t id;
        bool held;
    };
    // 20003 is not in the file at all. Only the good picture is taken into the store.
    const Case cases[] = {{20000, true}, {20001, false}, {20002, false}, {20003, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(thumbnailManager.ReadThumbnailResource(&file, c.id), c.held);
        EXPECT_EQ(thumbnailManager.ResourceExists(c.id), c.held);
    }
    // Reading a picture the store holds already keeps it.
    EXPECT_TRUE(thumbnailManager.ReadThumbnailResource(&file, 20000));
    EXPECT_EQ(thumbnailManager.GetResourceCount(), 1u);
    (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
    // Reading the whole range reports false, yet the good picture is still taken, as the count
    // shows.
    EXPECT_FALSE(thumbnailManager.ReadThumbnailResources(&file, 20000, 20010));
    EXPECT_EQ(thumbnailManager.GetResourceCount(), 1u);
    ASSERT_TRUE(file.CloseResourceFile());
}

} // namespace
