// The interface sound library: categories by runs of IDs, picks without quick repeats, volumes, generated sounds.
#include "audio/AudioManager.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/RandomNumber.h"

#include "AudioTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// 441 frames at 44100 Hz last 0.01 s, which is the duration the volume test expects PlaySound to
// report.
std::vector<uint8_t> SoundData(size_t frames = 441)
{
    return AudioRecordWriter::AudioResourceData(audiotest::Wave(44100, 1, audiotest::Constant(1000, frames)));
}

class AudioManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The player and the library must both initialise; an ASSERT here ends the test before its
        // body runs.
        ASSERT_TRUE(player.Initialize());
        ASSERT_TRUE(library.Initialize());
    }

    // Adds one sound per ID; the IDs in `broken` get data that does not parse.
    void AddSounds(const std::vector<uint32_t>& ids, const std::set<uint32_t>& broken = {})
    {
        for (const uint32_t id : ids) {
            std::vector<uint8_t> data = SoundData();
            // Overwrites the byte at 36 past the first 20, where a canonical WAVE image's 'data'
            // chunk ID begins, so this sound fails to parse.
            if (broken.contains(id))
                data[20 + 36] = 'X';
            MResource resource;
            ASSERT_TRUE(resource.CreateResource(MResource::MakeType("SDFX"), id, "sound",
                static_cast<uint32_t>(data.size()), data.data()));
            // AddResource must succeed for exactly the sounds that are not broken; a broken ID is
            // left out of the library.
            EXPECT_EQ(library.AddResource(&resource), !broken.contains(id));
        }
    }

    // The positions within the category's run of `count` picks.
    std::vector<uint32_t> Picks(uint32_t category, int count)
    {
        std::vector<uint32_t> picks;
        for (int i = 0; i < count; ++i) {
            uint32_t index = 0;
            // The index written is the sound's position in the whole library, not within its run:
            // the second category's picks below read 2, 3, 4.
            EXPECT_NE(library.PickRandomSound(category, &index, nullptr), nullptr);
            picks.push_back(index);
        }
        return picks;
    }

    audiotest::AudioSettings settings;
    audiotest::ManualMixer mixer;
    SoundCategoryManager categories;
    SoundEffectManager effects;
    SoundEffects player;
    AudioManager library;
};

TEST_F(AudioManagerTest, CategoriesAreRunsOfConsecutiveIDsAndABrokenSoundSplitsItsRun)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        std::set<uint32_t> broken;
        std::vector<std::pair<uint32_t, uint32_t>> firstIDsAndCounts;
    };
    // Out of order, the first case's IDs sort into 1000-1002, 1005-1006 and 1100, so its runs
    // start at indexes 0, 3 and 5. In the second case 1001 is never added, so the gap splits 1000
    // from 1002-1003.
    const std::vector<Case> cases = {
        {"three runs", {1100, 1000, 1005, 1001, 1006, 1002}, {}, {{1000, 3}, {1005, 2}, {1100, 1}}},
        {"a broken sound in a run", {1000, 1001, 1002, 1003}, {1001}, {{1000, 1}, {1002, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The library is emptied over the whole ID range so each case starts without the previous
        // case's sounds.
        ASSERT_TRUE(library.DeleteAudioResources(0, 99999999));
        AddSounds(c.ids, c.broken);
        ASSERT_TRUE(library.IndentifyAudioCategories());
        ASSERT_EQ(library.GetNumberAudioCategories(), c.firstIDsAndCounts.size());
        uint32_t start = 0;
        for (uint32_t k = 0; k < c.firstIDsAndCounts.size(); ++k) {
            uint32_t index = 0;
            // The first pick of every category lands on its run's first sound, so the index
            // doubles as the run's start. Summing the counts predicts each next start, and their
            // total must equal the library's size.
            library.PickRandomSound(k, &index, nullptr);
            EXPECT_EQ(library.GetAudioResource(index)->GetResourceID(), c.firstIDsAndCounts[k].first);
            EXPECT_EQ(index, start);
            start += c.firstIDsAndCounts[k].second;
        }
        EXPECT_EQ(start, library.GetNumberSounds());
    }
}

TEST_F(AudioManagerTest, PicksAlternateCycleOrAvoidTheLastTwoByRunLength)
{
    // A fixed seed makes the five-sound picks repeatable. The runs have two, three and five
    // sounds: two alternate, three cycle in order, and five pick at random but never either of the
    // last two.
    RandomNumber::Seed(99);
    AddSounds({1000, 1001, 1010, 1011, 1012, 1020, 1021, 1022, 1023, 1024});
    EXPECT_EQ(Picks(0, 5), (std::vector<uint32_t>{0, 1, 0, 1, 0}));
    EXPECT_EQ(Picks(1, 5), (std::vector<uint32_t>{2, 3, 4, 2, 3}));
    // 300 picks are enough both to check the no-repeat rule many times and to see all five sounds
    // come up.
    const std::vector<uint32_t> five = Picks(2, 300);
    for (size_t i = 2; i < five.size(); ++i) {
        EXPECT_NE(five[i], five[i - 1]);
        EXPECT_NE(five[i], five[i - 2]);
    }
    EXPECT_EQ(std::set<uint32_t>(five.begin(), five.end()), (std::set<uint32_t>{5, 6, 7, 8, 9}));
}

TEST_F(AudioManagerTest, InterfaceSoundsPlayAtTheSquareOfTheEffectsSetting)
{
    AddSounds({1000});
    ASSERT_TRUE(library.IndentifyAudioCategories());
    ASSERT_TRUE(library.SetAudioCategoryType(0, AudioCategoryType::SoundEffect));
    // Full volume is 256 and scales with the square of the setting over 10: a setting of 4 gives
    // 256 times 0.16 = 40.96, kept as 40.
    for (const auto& [setting, volume] : {std::pair{0u, 0}, std::pair{4u, 40}, std::pair{10u, 256}}) {
        SCOPED_TRACE(setting);
        ASSERT_TRUE(AudioVolumeLevels::audioVolumeLevels->SetLevels(setting, 8, 2, 4));
        // Silencing first frees channel 0, so each play starts on it and its volumes are this
        // setting's.
        player.Silence();
        double duration = 0.0;
        library.PlaySound(0, &duration);
        EXPECT_DOUBLE_EQ(duration, 0.01);
        // idle 0 means the channel is busy with the sound just started.
        EXPECT_EQ(player.GetChannel(0).idle.load(), 0);
        EXPECT_EQ(player.GetChannel(0).leftVolume, volume);
        EXPECT_EQ(player.GetChannel(0).rightVolume, volume);
    }

    LogCapture log;
    player.Silence();
    library.PlaySound(1, nullptr);
    EXPECT_TRUE(log.Contains("The category 1 given is larger than the total number available."));
    // A category level of 0 logs its own message on play instead of sounding silently.
    ASSERT_TRUE(library.SetCategoryAudioLevel(0, 0.0));
    library.PlaySound(0, nullptr);
    EXPECT_TRUE(log.Contains("Audio volume level has been set at 0%."));
    ASSERT_TRUE(library.SetCategoryAudioLevel(0, 1.0));
    library.SetActive(false);
    library.PlaySound(0, nullptr);
    // idle 1 shows the channel stayed free.
    EXPECT_EQ(player.GetChannel(0).idle.load(), 1) << "nothing plays after the library is made inactive";
}

TEST_F(AudioManagerTest, TheGeneratedLibraryHasTheFourInterfaceCategories)
{
    const std::filesystem::path& data = audiotest::GeneratedDataFolder();
    // A missing generated-data folder fails the test instead of skipping it.
    ASSERT_FALSE(data.empty());
    MPath folder;
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&data));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Sounds.kstv"));
    ASSERT_TRUE(library.AddAudioResourcesFromFile(&file, AudioManager::kFirstSoundID, AudioManager::kLastSoundID));
    ASSERT_TRUE(file.CloseResourceFile());
    ASSERT_TRUE(library.IndentifyAudioCategories());
    // Click, typed character, pointer onto a control, mass fade-in.
    ASSERT_EQ(library.GetNumberAudioCategories(), 4u);
    // The categories' sounds take consecutive library indexes, 3 + 4 + 2 + 1 = 10 in all, which
    // the loop checks against the library's count.
    const uint32_t counts[] = {3, 4, 2, 1};
    uint32_t index = 0;
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(library.SetAudioCategoryType(k, AudioCategoryType::SoundEffect));
        for (uint32_t i = 0; i < counts[k]; ++i, ++index) {
            const MAudioResource* sound = library.GetAudioResource(index);
            ASSERT_NE(sound, nullptr);
            EXPECT_TRUE(sound->IsValid());
            EXPECT_EQ(sound->GetAudioFormat(), 0u);
            EXPECT_GT(sound->GetNumberSamples(), 0u);
        }
    }
    EXPECT_EQ(index, library.GetNumberSounds());
    double duration = 0.0;
    // Category 3 has a single sound, so its duration is that one sound's.
    library.PlaySound(3, &duration);
    EXPECT_NEAR(duration, 0.7, 0.001) << "the fade sweep";
    // 11025 frames are 0.25 s at 44100 Hz; an RMS above 100 over them shows the sound actually
    // reached the mix.
    const std::vector<int16_t> out = mixer.Render(11025);
    EXPECT_GT(audiotest::SideRms(out, 0, 0, 11025), 100.0);
}

} // namespace
