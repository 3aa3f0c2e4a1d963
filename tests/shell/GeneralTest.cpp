// Settings: the difficulty and detail conversions, preference records 3000 and 3001 with their clamps and
// first-start defaults, the volume steps and the choice of texture detail from the video memory.
#include "shell/AudioPreferences.h"
#include "shell/General.h"
#include "shell/OtherPreferences.h"

#include "audio/AudioVolumeLevels.h"
#include "audio/Music.h"

#include "ShellTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a record of `size` zero bytes and copies the words into it in host byte order at offsets
// 0, 4, 8 and so on. A word that would cross the end is dropped, so Words({4, 4, 2, 8, 1}, 19)
// holds the first four words followed by three zero bytes.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    size_t at = 0;
    for (const uint32_t word : words) {
        // The bound lets a case build a record shorter than its own fields without writing past
        // the buffer.
        if (at + 4 <= size)
            memcpy(bytes.data() + at, &word, 4);
        at += 4;
    }
    return bytes;
}

std::vector<uint8_t> Stored(uint32_t id)
{
    uint32_t size = 0;
    const uint8_t* data = preferences.GetPreferenceResource(id, &size);
    // The stored bytes are copied so that EXPECT_EQ can compare them by value. An absent record
    // gives an empty vector, which differs from every expected record here.
    return data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// What the song player was last told, as a fraction of its full volume.
double MusicLevel()
{
    return Music::music->GetLevel();
}

class GeneralTest : public testing::Test {
protected:
    // Each test starts from empty preferences and a freshly initialised `general`. The conversion
    // tests then overwrite the difficulty and complexity levels case by case.
    void SetUp() override
    {
        shelltest::FreshPreferences();
        ASSERT_TRUE(general.Initialize());
        general.difficulty = General::kMedium;
        general.graphicalComplexity = 0;
    }
};

TEST_F(GeneralTest, DifficultyConversionsFollowTheLevelTable)
{
    struct Case {
        uint32_t level;
        double motion;   // velocity, angular rate and distance of 10
        double damage;   // damage of 10
        int64_t three;   // quantity of 3
        int64_t hundred; // quantity of 100
    };
    // The cases fit one factor per level. Motion rises by a tenth per level, from 0.8 to 1.2, and
    // damage by a quarter, from 0.5 to 1.5. Quantities take the motion factor and are rounded, so
    // 3 at level 0 becomes 2.4 and then 2, and at level 4 becomes 3.6 and then 4.
    const Case cases[] = {
        {0, 8.0, 5.0, 2, 80},
        {1, 9.0, 7.5, 3, 90},
        {2, 10.0, 10.0, 3, 100},
        {3, 11.0, 12.5, 3, 110},
        {4, 12.0, 15.0, 4, 120},
        {9, 12.0, 15.0, 4, 120}, // beyond the table: the top level's factors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        general.difficulty = c.level;
        EXPECT_DOUBLE_EQ(general.ConvertVelocityForDifficulty(10.0), c.motion);
        EXPECT_DOUBLE_EQ(general.ConvertAngularRateForDifficulty(10.0), c.motion);
        EXPECT_DOUBLE_EQ(general.ConvertDistanceForDifficulty(10.0), c.motion);
        EXPECT_DOUBLE_EQ(general.ConvertDamageForDifficulty(10.0), c.damage);
        EXPECT_EQ(general.ConvertQuantityForDifficulty(3), c.three);
        EXPECT_EQ(general.ConvertQuantityForDifficulty(100), c.hundred);
    }
}

TEST_F(GeneralTest, ComplexityConversionsRoundHalfUpAndTruncate)
{
    struct Case {
        uint32_t level;
        int64_t seven; // quantity of 7
        double rate;   // rate of 10
    };
    // The rate factor drops by a fifth per level, from 1.0 down to 0.2, and level 7 keeps level
    // 4's factor. So 7 at level 2 is 4.2, plus a half is 4.7, truncated to 4; at level 4 it is 1.4
    // + 0.5 = 1.9, so 1.
    const Case cases[] = {
        {0, 7, 10.0}, {1, 6, 8.0}, {2, 4, 6.0}, {3, 3, 4.0}, {4, 1, 2.0}, {7, 1, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        general.graphicalComplexity = c.level;
        EXPECT_EQ(general.ConvertQuantityForGraphicalComplexity(7), c.seven);
        EXPECT_DOUBLE_EQ(general.ConvertRateForGraphicalComplexity(10.0), c.rate);
    }
    // Rounding adds a half and truncates toward zero, also below zero; huge figures stop at the 64-bit range.
    general.graphicalComplexity = 2;
    // -7 at level 2 is -4.2. Adding a half gives -3.7, and truncation toward zero gives -3, not
    // -4.
    EXPECT_EQ(general.ConvertQuantityForGraphicalComplexity(-7), -3);
    general.difficulty = 4;
    // INT64_MAX times level 4's factor of 1.2 exceeds the 64-bit range, and the result is held at
    // INT64_MAX.
    EXPECT_EQ(general.ConvertQuantityForDifficulty(INT64_MAX), INT64_MAX);
}

TEST_F(GeneralTest, SettingsRecordIsClampedOrReplacedByTheFirstStartDefaults)
{
    struct Case {
        const char* name;
        bool present;
        std::vector<uint8_t> record;
        uint32_t difficulty, graphical, background, texture;
        bool lowMemory;
        bool firstStart;
    };
    // The record is five host-order words, padded to 132 bytes: difficulty, graphical complexity,
    // background complexity, texture detail and the low-memory flag. Oversized values clamp to 4,
    // 4, 2 and 8, and a flag word of 2 reads as false. A record shorter than its 20 bytes of
    // fields counts as absent and brings the first-start values: difficulty 2, zeros, low memory
    // off and the video-memory adjustment on.
    const Case cases[] = {
        {"absent", false, {}, 2, 0, 0, 0, false, true},
        {"in range", true, Words({1, 3, 2, 5, 1}, 132), 1, 3, 2, 5, true, false},
        {"too large", true, Words({9, 7, 5, 12, 1}, 132), 4, 4, 2, 8, true, false},
        {"huge unsigned", true, Words({0xFFFFFFFF, 0x80000000, 3, 0xFFFFFFF0, 2}, 132), 4, 4, 2, 8, false, false},
        {"fields only", true, Words({3, 1, 1, 2, 1}, 20), 3, 1, 1, 2, true, false},
        {"shorter than its fields", true, Words({4, 4, 2, 8, 1}, 19), 2, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::FreshPreferences();
        if (c.present)
            ASSERT_TRUE(preferences.AddPreferenceResource(OtherPreferences::kResourceID, "Other preferences",
                static_cast<uint32_t>(c.record.size()), c.record.data()));
        general.difficulty = 0;
        general.graphicalComplexity = 3;
        general.backgroundComplexity = 1;
        general.textureDetail = 7;
        // Both flags are preset to the opposite of what the case expects, so a pass shows the read
        // wrote them.
        general.lowMemoryMode = !c.lowMemory;
        general.adjustForVideoMemory = !c.firstStart;
        EXPECT_TRUE(general.SetSettingsFromPreferences());
        EXPECT_EQ(general.difficulty, c.difficulty);
        EXPECT_EQ(general.graphicalComplexity, c.graphical);
        EXPECT_EQ(general.backgroundComplexity, c.background);
        EXPECT_EQ(general.textureDetail, c.texture);
        EXPECT_EQ(general.lowMemoryMode, c.lowMemory);
        // The adjustment flag is on only after a first start, and only then may the video memory
        // choose the texture detail.
        EXPECT_EQ(general.adjustForVideoMemory, c.firstStart);
        // A first start stores the defaults at once, as a whole record.
        if (c.firstStart)
            EXPECT_EQ(Stored(OtherPreferences::kResourceID), Words({2, 0, 0, 0, 0}, OtherPreferences::kSize));
    }
}

TEST_F(GeneralTest, VolumeRecordIsClampedOrReplacedByTheDefaults)
{
    struct Case {
        const char* name;
        bool present;
        std::vector<uint8_t> record;
        uint32_t effects, voices, drones, music;
        bool storedAgain;
    };
    // The record is four words padded to 52 bytes: effects, voices, drones and music, each a step
    // from 0 to 10. Larger steps clamp to 10. A record under its 16 bytes of fields is replaced by
    // 4, 8, 2 and 4, which are then stored again.
    const Case cases[] = {
        {"absent", false, {}, 4, 8, 2, 4, true},
        {"stored", true, Words({0, 10, 5, 7}, 52), 0, 10, 5, 7, false},
        {"too loud", true, Words({11, 3, 200, 0xFFFFFFFF}, 52), 10, 3, 10, 10, false},
        {"shorter than its fields", true, Words({1, 1, 1, 1}, 15), 4, 8, 2, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::FreshPreferences();
        if (c.present)
            ASSERT_TRUE(preferences.AddPreferenceResource(AudioPreferences::kResourceID, "Audio preferences",
                static_cast<uint32_t>(c.record.size()), c.record.data()));
        EXPECT_TRUE(general.SetVolumesFromPreferences());
        EXPECT_EQ(general.soundEffectsVolumeSetting, c.effects);
        EXPECT_EQ(general.vocalEffectsVolumeSetting, c.voices);
        EXPECT_EQ(general.droneEffectsVolumeSetting, c.drones);
        EXPECT_EQ(general.musicVolumeSetting, c.music);
        EXPECT_DOUBLE_EQ(general.soundEffectsVolume, c.effects * 0.1);
        EXPECT_DOUBLE_EQ(general.vocalEffectsVolume, c.voices * 0.1);
        EXPECT_DOUBLE_EQ(general.droneEffectsVolume, c.drones * 0.1);
        EXPECT_DOUBLE_EQ(general.musicVolume, c.music * 0.1);
        // The song player gets the music step as a fraction, so step 7 gives 0.7.
        EXPECT_DOUBLE_EQ(MusicLevel(), c.music / 10.0);
        // The sound players read these: stored volumes must reach them, not only the first-start defaults.
        const AudioVolumeLevels& levels = *AudioVolumeLevels::audioVolumeLevels;
        EXPECT_EQ(levels.soundEffectsVolumeSetting, c.effects);
        EXPECT_EQ(levels.vocalEffectsVolumeSetting, c.voices);
        EXPECT_EQ(levels.droneEffectsVolumeSetting, c.drones);
        EXPECT_EQ(levels.musicVolumeSetting, c.music);
        EXPECT_DOUBLE_EQ(levels.musicVolume, c.music * 0.1);
        if (c.storedAgain)
            EXPECT_EQ(Stored(AudioPreferences::kResourceID), Words({4, 8, 2, 4}, AudioPreferences::kSize));
    }
}

TEST_F(GeneralTest, VolumeStepsAboveTenAreRefusedAndChangeNothing)
{
    using Setter = bool (General::*)(uint32_t);
    struct Case {
        const char* name;
        Setter setter;
        uint32_t General::*setting;
        double General::*level;
    };
    const Case cases[] = {
        {"effects", &General::SetSoundEffectsVolumeSetting, &General::soundEffectsVolumeSetting,
            &General::soundEffectsVolume},
        {"voices", &General::SetVocalEffectsVolumeSetting, &General::vocalEffectsVolumeSetting,
            &General::vocalEffectsVolume},
        {"drones", &General::SetDroneEffectsVolumeSetting, &General::droneEffectsVolumeSetting,
            &General::droneEffectsVolume},
        {"music", &General::SetMusicEffectsVolumeSetting, &General::musicVolumeSetting, &General::musicVolume},
    };
    // Only the music step reaches the song player, as a fraction.
    ASSERT_TRUE(general.SetMusicEffectsVolumeSetting(2));
    // Music stands at step 2 (0.2) before the loop, so any setter other than music's that reached
    // the song player would show a level other than 0.2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool music = c.setting == &General::musicVolumeSetting;
        ASSERT_TRUE((general.*c.setter)(7));
        EXPECT_EQ(general.*c.setting, 7u);
        EXPECT_DOUBLE_EQ(general.*c.level, 0.7);
        EXPECT_DOUBLE_EQ(MusicLevel(), music ? 0.7 : 0.2);
        // Step 11 is refused with false and leaves the step, the fraction and the song player as
        // they were. Step 10 is still accepted and gives the full 1.0.
        EXPECT_FALSE((general.*c.setter)(11));
        EXPECT_EQ(general.*c.setting, 7u);
        EXPECT_DOUBLE_EQ(general.*c.level, 0.7);
        EXPECT_DOUBLE_EQ(MusicLevel(), music ? 0.7 : 0.2);
        EXPECT_TRUE((general.*c.setter)(10));
        EXPECT_DOUBLE_EQ(general.*c.level, 1.0);
        EXPECT_DOUBLE_EQ(MusicLevel(), music ? 1.0 : 0.2);
    }
    // The shared AudioVolumeLevels object carries the final fractions as well.
    EXPECT_DOUBLE_EQ(AudioVolumeLevels::audioVolumeLevels->soundEffectsVolume, 1.0);
    EXPECT_DOUBLE_EQ(AudioVolumeLevels::audioVolumeLevels->droneEffectsVolume, 1.0);
}

TEST_F(GeneralTest, VideoMemoryChoosesTheTextureDetailOnAFirstStartOnly)
{
    struct Case {
        double video, texture;
        uint32_t detail;
        bool lowMemory;
    };
    // The cases fit a choice by the smaller of the two figures. Up to 32, including 0, gives
    // detail 3 and low memory; up to 64 gives detail 1; above 64 gives detail 0 with low memory
    // off.
    const Case cases[] = {
        {0.0, 512.0, 3, true},   {512.0, 0.0, 3, true},  {32.0, 512.0, 3, true}, {512.0, 32.0, 3, true},
        {33.0, 64.0, 1, false},  {64.0, 128.0, 1, false}, {65.0, 65.0, 0, false}, {256.0, 512.0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << " / " << c.texture);
        general.adjustForVideoMemory = true;
        general.textureDetail = 0;
        general.lowMemoryMode = true;
        general.SetVideoTextureMemory(c.video, c.texture);
        EXPECT_EQ(general.textureDetail, c.detail);
        EXPECT_EQ(general.lowMemoryMode, c.lowMemory);

        // With the adjustment off, the same figures change neither the detail nor the low-memory
        // flag.
        general.adjustForVideoMemory = false;
        general.textureDetail = 6;
        general.lowMemoryMode = true;
        general.SetVideoTextureMemory(c.video, c.texture);
        EXPECT_EQ(general.textureDetail, 6u);
        EXPECT_TRUE(general.lowMemoryMode);
    }
}

TEST_F(GeneralTest, TheSecondStartReadsTheSettingsStoredAtTheFirst)
{
    // First start: no file, little video memory.
    ASSERT_TRUE(general.SetSettingsFromPreferences());
    // The first start stored texture detail 0 before the video memory was known, so this 3 exists
    // only in `general`.
    general.SetVideoTextureMemory(32.0, 32.0);
    EXPECT_EQ(general.textureDetail, 3u);
    ASSERT_TRUE(preferences.SavePreferencesFile());

    // Second start, without a visit to the preferences screen: the defaults written at the first start.
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    ASSERT_TRUE(preferences.ReadPreferencesFile());
    general.textureDetail = 5;
    ASSERT_TRUE(general.SetSettingsFromPreferences());
    // The reread record is not a first start, so the adjustment stays off and 32/32 leaves detail
    // 0.
    EXPECT_EQ(general.textureDetail, 0u);
    EXPECT_FALSE(general.lowMemoryMode);
    EXPECT_FALSE(general.adjustForVideoMemory);
    general.SetVideoTextureMemory(32.0, 32.0);
    EXPECT_EQ(general.textureDetail, 0u);
}

TEST_F(GeneralTest, AnyCheatSettingMarksCheatsActiveUntilReset)
{
    // Each case sets one cheat field alone, so every field by itself must raise anyCheatActive.
    const auto setters = std::vector<void (*)(General&)> {
        [](General& g) { g.shieldCheat = 2; },
        [](General& g) { g.shieldRegenerationCheat = true; },
        [](General& g) { g.fuelCheat = 1; },
        [](General& g) { g.fastRefuelCheat = true; },
        [](General& g) { g.weaponDamageCheat = 2; },
        [](General& g) { g.cheatValue1 = 1; },
        [](General& g) { g.weaponLevelCheat = 7; },
        [](General& g) { g.cheatValue2 = 2; },
        [](General& g) { g.cheatSwitch1 = true; },
        [](General& g) { g.unlockAllAircraftCheat = true; },
        [](General& g) { g.cheatSwitch2 = true; },
        [](General& g) { g.cheatSwitch3 = true; },
        [](General& g) { g.cheatSwitch4 = true; },
    };
    for (size_t index = 0; index < setters.size(); ++index) {
        SCOPED_TRACE(index);
        // Setting levelPhase lets the last check show that neither ResetCheats nor CheckCheats
        // changes it.
        general.levelPhase = 2;
        general.ResetCheats();
        general.CheckCheats();
        EXPECT_FALSE(general.anyCheatActive);
        setters[index](general);
        general.CheckCheats();
        EXPECT_TRUE(general.anyCheatActive);
        // ResetCheats clears the setting as well as the flag, since a CheckCheats right after
        // finds no cheat.
        general.ResetCheats();
        EXPECT_FALSE(general.anyCheatActive);
        general.CheckCheats();
        EXPECT_FALSE(general.anyCheatActive);
        EXPECT_EQ(general.levelPhase, 2u);
    }
}

} // namespace
