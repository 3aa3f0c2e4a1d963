// The generated fixed content of "Kestrova Data": every ID the game looks for is there, the resource tool lists
// them, every sheet passes the game's loader with the shape its user expects, and the generator is repeatable.
#include "SpriteTestSupport.h"

#include "display/PictureRecordHeader.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct RequiredFile {
    const char* name;
    uint32_t type;
    std::vector<uint32_t> ids;
};

std::vector<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> ids;
    for (uint32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> ids;
    for (const auto& part : parts)
        ids.insert(ids.end(), part.begin(), part.end());
    return ids;
}

// Every fixed sprite and picture the start-up, the screens and the play frame fetch by ID.
std::vector<RequiredFile> RequiredContent()
{
    const uint32_t sprite = SpriteSheetHeader::kResourceType;
    return {
        {"Fonts.kstv", sprite, Range(50000, 50021)},
        {"Miscellaneous.kstv", sprite, {51000, 51001}},
        // Character halves, logo, loading title, emblem frames, the 16 menu shapes, briefing portrait, hangar
        // platforms and the 15 plane emblems (52035 + 1 to 15).
        {"Titles.kstv", sprite, Join({{52000, 52001, 52003, 52006}, Range(52007, 52012), Range(52013, 52028),
                                      Range(52029, 52031), Range(52032, 52035), Range(52036, 52050)})},
        // Indicator, brackets, warp, trails, placards, radar icons, bomb sight, flyover, panel, hangar bars,
        // weather (7 and 8 frames), water and frames.
        {"Graphics.kstv", sprite, Range(53000, 53054)},
        {"Pilots.kstv", sprite, Range(54000, 54042)},
        {"Interface.kstv", sprite, Range(55006, 55010)},
        {"Vix.kstv", sprite, Range(56000, 56002)},
        {"SplashScreen.kstv", PictureRecordHeader::kResourceType, {1000}},
    };
}

TEST(GeneratedContent, EveryRequiredIDIsThereAndTheResourceToolListsIt)
{
    const std::filesystem::path& data = testsupport::GeneratedData();
    ASSERT_FALSE(data.empty());
    MPath folder;
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&data));
    for (const RequiredFile& required : RequiredContent()) {
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&folder, required.name)) << required.name;
        for (uint32_t id : required.ids)
            EXPECT_TRUE(file.ResourceExists(required.type, id)) << required.name << " " << id;
        (void)file.CloseResourceFile();
#ifdef KESTROVA_RES_TOOL
        int status = -1;
        const std::string listing = testsupport::RunCommand(
            std::string(KESTROVA_RES_TOOL) + " list '" + (data / required.name).string() + "'", &status);
        EXPECT_EQ(status, 0) << listing;
        const std::string type = required.type == SpriteSheetHeader::kResourceType ? "SPRT" : "PICT";
        for (uint32_t id : required.ids) {
            char line[64];
            std::snprintf(line, sizeof(line), "ID %05u  -  %s  -", id, type.c_str());
            EXPECT_NE(listing.find(line), std::string::npos) << required.name << " lacks " << line << "\n" << listing;
        }
#endif
    }
    // The interface file holds the controls' images, 55000 to 55022.
    MResourceFile interface;
    ASSERT_TRUE(interface.OpenResourceFile(&folder, "Interface.kstv"));
    EXPECT_EQ(interface.GetResourceTypeCountInRange(SpriteSheetHeader::kResourceType, 55000, 55022), 23u);
    (void)interface.CloseResourceFile();
}

TEST(GeneratedContent, TheSplashPictureIsAWholeRecord)
{
    const std::filesystem::path& data = testsupport::GeneratedData();
    ASSERT_FALSE(data.empty());
    MPath folder;
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&data));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "SplashScreen.kstv"));
    std::unique_ptr<MResource> picture(file.GetResource(PictureRecordHeader::kResourceType, 1000));
    (void)file.CloseResourceFile();
    ASSERT_NE(picture, nullptr);
    PictureRecordHeader header;
    ASSERT_TRUE(PictureRecordHeader::ReadHeader(
        std::span<const uint8_t>(picture->GetResourceDataPointer(), picture->GetResourceLength()), &header));
    EXPECT_EQ(header.format, PictureRecordHeader::kFormatRGB);
    EXPECT_EQ(header.width, 800u);
    EXPECT_EQ(header.height, 600u);
    EXPECT_EQ(header.RecordBytes(), picture->GetResourceLength());
}

// What the users of some sheets rely on: frame counts, formats and tiling.
struct SheetExpectation {
    uint32_t id;
    uint32_t minimumFrames;
    uint32_t format;
    bool tiled;
};

class GeneratedSheets : public spritetest::GLTest {};

TEST_F(GeneratedSheets, EverySheetLoadsWithTheShapeItsUserExpects)
{
    const std::filesystem::path& data = testsupport::GeneratedData();
    ASSERT_FALSE(data.empty());
    MPath folder;
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&data));
    (void)spriteManager.Initialize();
    struct Range {
        const char* file;
        uint32_t first, last;
    };
    const Range ranges[] = {{"Fonts.kstv", 50000, 50021},     {"Miscellaneous.kstv", 51000, 51002},
                            {"Titles.kstv", 52000, 52050},    {"Graphics.kstv", 53000, 53054},
                            {"Pilots.kstv", 54000, 54042},    {"Interface.kstv", 55000, 55022},
                            {"Vix.kstv", 56000, 56011}};
    uint32_t inFiles = 0;
    for (const Range& range : ranges) {
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&folder, range.file)) << range.file;
        inFiles += file.GetResourceTypeCountInRange(SpriteSheetHeader::kResourceType, range.first, range.last);
        spriteManager.InitializeNewSprites(&file, range.first, range.last, nullptr);
        (void)file.CloseResourceFile();
    }
    // Every sheet in the files passed the loader (a refused one would be missing from the store).
    EXPECT_EQ(spriteManager.GetSpriteCountInRange(50000, 56011), inFiles);
    const uint32_t kRGBA = 0x1908, kLuminance = 0x1909, kLuminanceAlpha = 0x190A, kRGB = 0x1907;
    std::vector<SheetExpectation> expectations = {
        {50000, 64, kLuminanceAlpha, false}, {50020, 32, kRGBA, false},  {50021, 64, kRGBA, false},
        {51001, 1, kRGBA, false},            {53006, 52, kRGBA, false},  {53007, 2, kRGBA, false},
        {53009, 2, kRGBA, false},            {53012, 1, kRGB, false},    {53013, 1, kLuminance, false},
        {53043, 1, kRGB, true},              {52030, 2, kRGBA, false},
    };
    for (uint32_t id = 53036; id <= 53042; ++id)
        expectations.push_back({id, 1, kLuminanceAlpha, true});
    for (uint32_t id = 53044; id <= 53051; ++id)
        expectations.push_back({id, 1, kLuminanceAlpha, true});
    for (uint32_t id = 54000; id <= 54042; ++id)
        expectations.push_back({id, 2, kRGBA, false});
    for (uint32_t id = 56000; id <= 56002; ++id)
        expectations.push_back({id, 2, kRGBA, false});
    for (const SheetExpectation& e : expectations) {
        const SpriteImage* image = spriteManager.GetSpriteFromResourceID(e.id);
        ASSERT_NE(image, nullptr) << e.id;
        EXPECT_GE(image->lastFrame + 1u, e.minimumFrames) << e.id;
        EXPECT_EQ(image->format, e.format) << e.id;
        EXPECT_EQ(image->tiled, e.tiled) << e.id;
    }
    // The white square is opaque white; the HUD strip's pieces are as wide as the panel's layout needs.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(spriteManager.GetSpriteFromResourceID(51001)->GetPixelColor(5, 5, &r, &g, &b, &a));
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_DOUBLE_EQ(spriteManager.GetSpriteFromResourceID(53019)->drawnWidth +
                         spriteManager.GetSpriteFromResourceID(53020)->drawnWidth +
                         spriteManager.GetSpriteFromResourceID(53021)->drawnWidth,
                     768.0);
    // The menu shapes are at most 64 units, their cell's lower bound.
    for (uint32_t id = 52013; id <= 52028; ++id)
        EXPECT_LE(spriteManager.GetSpriteFromResourceID(id)->drawnWidth, 64.0) << id;
    spriteManager.DeleteSprites(50000, 56011);
}

TEST(GeneratedContent, TheGeneratorWritesTheSameBytesEveryRun)
{
    const std::filesystem::path& first = testsupport::GeneratedData();
    ASSERT_FALSE(first.empty());
    testsupport::TempFolder second;
#ifdef KESTROVA_DATA_TOOL
    // Only the steps that write the folder's top level, the files compared below: the scenarios, songs and movies
    // below it take most of a whole run, and kestrova_data_repeatable compares every file of a whole second run. A
    // step that starts writing a top-level file and is missing here shows as a file that differs.
    int status = -1;
    const std::string output = testsupport::RunCommand(std::string(KESTROVA_DATA_TOOL) + " '" + second.Path().string()
            + "' WriteSplashScreen WriteFonts WriteMiscellaneous WriteDialogs WriteInterfaceSounds WriteTitles"
              " WriteGraphics WritePilots WriteTexts WriteVix WriteInterface 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
#endif
    size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(first)) {
        if (!entry.is_regular_file())
            continue;
        const std::vector<uint8_t> a = testsupport::ReadWholeFile(entry.path());
        const std::vector<uint8_t> b = testsupport::ReadWholeFile(second.Path() / entry.path().filename());
        EXPECT_FALSE(a.empty()) << entry.path();
        EXPECT_TRUE(a == b) << entry.path().filename() << " differs between runs";
        ++compared;
    }
    EXPECT_GE(compared, 8u);
}

} // namespace
