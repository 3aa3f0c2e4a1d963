// Sound category records: reading in both byte orders, refusing bad frames and sizes, validation, resource lists.
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "foundation/MFile.h"
#include "foundation/ResourceListManager.h"

#include "AudioTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {

using containerbytes::Put32;

// Writes a category record from its three words in the chosen byte order.
std::vector<uint8_t> Category(uint32_t playMode, uint32_t secondWord, uint32_t selector, bool bigEndian)
{
    return AudioRecordWriter::SoundCategoryRecord({playMode, secondWord, selector},
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian);
}

// Overwrites the 32-bit word at byte 8 and truncates the record to length. The test expects such a
// record to be kept at 100 bytes and deleted at 40.
std::vector<uint8_t> Older(std::vector<uint8_t> record, size_t length, bool bigEndian)
{
    Put32(record, 8, 0x01010100, bigEndian);
    record.resize(length);
    return record;
}

TEST(SoundCategoryManagerTest, RecordsOfEitherByteOrderAreCheckedConvertedAndPulledIntoRange)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian file" : "little-endian file");
        std::vector<uint8_t> badFrame = Category(1, 1, 1, bigEndian);
        // Overwriting bytes 28 to 31 removes the record's version header, so resource 1004 is
        // logged and deleted.
        memcpy(badFrame.data() + 28, "xxxx", 4);
        std::vector<uint8_t> tooShort = Category(1, 1, 1, bigEndian);
        // 2000 bytes is short of the 2088 that the log gives as the full size, so 1001 is refused.
        tooShort.resize(2000);
        // Of these seven records only 1000, 1002 and 1005 survive. 1001, 1003 and 1004 are refused
        // for size or frame, and 1201 is not kept.
        const std::vector<containerbytes::Resource> resources = {
            {"SCAT", 1000, "Engines", Category(2, 2, 2, bigEndian)},
            {"SCAT", 1001, "Cut short", tooShort},
            {"SCAT", 1002, "Old and short", Older(Category(2, 1, 3, bigEndian), 100, bigEndian)},
            {"SCAT", 1003, "Old and cut inside its words", Older(Category(2, 1, 3, bigEndian), 40, bigEndian)},
            {"SCAT", 1004, "No frame", badFrame},
            {"SCAT", 1005, "Out of range", Category(0, 9, 7, bigEndian)},
            {"SCAT", 1201, "Beyond the range", Category(1, 1, 1, bigEndian)},
        };
        audiotest::Container container(resources, bigEndian);
        LogCapture log;
        SoundCategoryManager categories;
        ASSERT_TRUE(categories.Initialize());
        ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));

        std::vector<uint32_t> held;
        for (uint32_t i = 0; i < categories.GetResourceCount(); ++i)
            held.push_back(categories.GetResourceIDFromIndex(i));
        EXPECT_EQ(held, (std::vector<uint32_t>{1000, 1002, 1005}));
        struct Expected {
            uint32_t playMode, secondWord, selector;
        };
        // 1005 is pulled into range: play mode 0 becomes 1, second word 9 becomes 2, and selector
        // 7 becomes 3.
        const Expected expected[] = {{2, 2, 2}, {2, 1, 3}, {1, 2, 3}};
        for (uint32_t i = 0; i < 3; ++i) {
            const SoundCategoryPropertiesResource* record = categories.GetSoundCategory(i);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->playMode, expected[i].playMode) << held[i];
            EXPECT_EQ(record->secondModeWord, expected[i].secondWord) << held[i];
            EXPECT_EQ(record->volumeSelector, expected[i].selector) << held[i];
            // Every kept record, short old ones included, is held at the full kSize length.
            EXPECT_EQ(categories.GetResourceDataLength(i), SoundCategoryPropertiesResource::kSize);
        }
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        EXPECT_TRUE(log.Contains("The resource size was       2000 bytes."));
        EXPECT_TRUE(log.Contains("The resource size should be 2088 bytes."));
        EXPECT_TRUE(log.Contains("Deleting resource ID 1003 as a result."));
        EXPECT_TRUE(log.Contains("The version header information does not exist."));
        EXPECT_TRUE(log.Contains("Deleting resource ID 1004 as a result."));
    }
}

TEST(SoundCategoryManagerTest, RefusalsOfTheSetUpAndTheIndexChecks)
{
    LogCapture log;
    SoundCategoryManager categories;
    // Reading before Initialize fails and logs the reason. A second Initialize also fails.
    EXPECT_FALSE(categories.ReadSoundCategoryResources(nullptr));
    EXPECT_TRUE(log.Contains("SoundCategoryManager object is not initialized."));
    ASSERT_TRUE(categories.Initialize());
    EXPECT_FALSE(categories.Initialize());
    EXPECT_TRUE(log.Contains("SoundCategoryManager object is already initialized."));
    // Index 3 is checked against a count of zero, and both the index and the count are logged.
    EXPECT_FALSE(categories.ValidateSoundCategoryProperties(3));
    EXPECT_TRUE(log.Contains("The sound category resource index 3 is too large."));
    EXPECT_TRUE(log.Contains("There are only 0 sound category resources."));
    // A created category must not return 99999999. The first new category gets ID 1000, with play
    // mode and selector both 1.
    EXPECT_NE(categories.CreateNewDefaultSoundCategory("Guns"), 99999999u);
    const SoundCategoryPropertiesResource* fresh = categories.GetSoundCategory(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(categories.GetResourceIDFromIndex(0), 1000u);
    EXPECT_EQ(fresh->playMode, 1u);
    EXPECT_EQ(fresh->volumeSelector, 1u);
    EXPECT_TRUE(log.Contains("Number of sound category resources now 1."));
}

TEST(SoundCategoryManagerTest, ResourceListsNameTheCategorisedEffectsOfACategoryOnly)
{
    const uint32_t order = MFile::hostEndianness;
    // Builds a 10-frame effect whose second category slot holds the given category ID.
    const auto effect = [order](uint32_t category) {
        AudioRecordWriter::SoundEffect settings;
        settings.categoryIDs[1] = category;
        return audiotest::ConstantEffect(100, 10, settings, order);
    };
    // 20001 and 21000 belong to category 1000 in the first loaded range, and 20002 belongs to
    // 1001. 30000 carries 1000 but is read in a second range.
    audiotest::Container container({{"SCAT", 1000, "Rotors", Category(1, 1, 1, false)},
                                       {"SEFF", 20001, "a", effect(1000)}, {"SEFF", 20002, "b", effect(1001)},
                                       {"SEFF", 21000, "c", effect(1000)}, {"SEFF", 30000, "d", effect(1000)}},
        MFile::hostEndianness == MFile::kBigEndian);
    SoundCategoryManager categories;
    SoundEffectManager effects;
    ResourceListManager lists;
    ASSERT_TRUE(categories.Initialize());
    ASSERT_TRUE(effects.Initialize());
    ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 30000, 31000, nullptr));

    // lists is never handed to categories, so the build list it reads is filled through state the
    // two share. Level 3 is stamped on each item.
    categories.AddResourceListInfo(3, 1000);
    std::vector<uint32_t> listed;
    for (uint32_t i = 0; i < lists.GetBuildList().Count(); ++i) {
        const ResourceListItem* item = lists.GetBuildList().GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->level, 3u);
        EXPECT_EQ(item->type, MResource::MakeType("SEFF"));
        listed.push_back(item->resourceID);
    }
    // Only effects of category 1000 are listed, and 30000 is left out even though it carries that
    // category.
    EXPECT_EQ(listed, (std::vector<uint32_t>{20001, 21000}));
}

} // namespace
