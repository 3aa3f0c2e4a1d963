// The effect channels: placing and volumes, the channel choice, the play lists, delays, fades and completions.
#include "audio/MAudioResource.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Aliases for the two priorities: one that may never be cut off and one that may.
constexpr auto kNeverCutOff = SoundEffectsPriority::NeverCutOff;
constexpr auto kMayBeCutOff = SoundEffectsPriority::MayBeCutOff;

// A constant-valued effect to load. The default 4410 frames play 0.1 s at 44100 Hz, and up to the
// first few categories it names go into the record's category slots.
struct EffectRecipe {
    uint32_t id;
    std::vector<uint32_t> categories;
    int16_t value = 1000;
    size_t frames = 4410;
    float level = 1.0f;
};

class SoundEffectsTest : public testing::Test {
protected:
    // Categories 1000 (index 0) onwards with the given play modes and selectors, then the effects.
    void Load(const std::vector<std::pair<uint32_t, uint32_t>>& categoryModes, const std::vector<EffectRecipe>& recipes)
    {
        std::vector<containerbytes::Resource> resources;
        // Category IDs count up from 1000, so the category at index i has ID 1000 + i.
        uint32_t id = 1000;
        for (const auto& [mode, selector] : categoryModes)
            resources.push_back({"SCAT", id++, "category",
                AudioRecordWriter::SoundCategoryRecord({mode, 1, selector}, MFile::hostEndianness)});
        for (const EffectRecipe& recipe : recipes) {
            AudioRecordWriter::SoundEffect settings;
            for (size_t i = 0; i < recipe.categories.size(); ++i)
                settings.categoryIDs[i] = recipe.categories[i];
            settings.level = recipe.level;
            resources.push_back({"SEFF", recipe.id, "effect",
                audiotest::ConstantEffect(recipe.value, recipe.frames, settings, MFile::hostEndianness)});
        }
        audiotest::Container container(resources, MFile::hostEndianness == MFile::kBigEndian);
        ASSERT_TRUE(categories.Initialize());
        ASSERT_TRUE(effects.Initialize());
        ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 30000, 31000, nullptr));
        ASSERT_TRUE(player.Initialize());
        ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));
    }

    // The effect index each of `count` plays of the category picked.
    std::vector<uint32_t> Picks(uint32_t category, int count)
    {
        std::vector<uint32_t> picks;
        for (int i = 0; i < count; ++i) {
            uint32_t effect = 0;
            EXPECT_NE(player.PickRandomSound(category, &effect, nullptr, nullptr), nullptr);
            picks.push_back(effect);
        }
        return picks;
    }

    audiotest::AudioSettings settings;
    audiotest::ManualMixer mixer;
    SoundCategoryManager categories;
    SoundEffectManager effects;
    SoundEffects player;
};

TEST_F(SoundEffectsTest, ASoundIsPlacedByItsPositionRelativeToTheListener)
{
    Load({{1, 1}}, {{20000, {1000}}});
    // The listener stands at (1000, 2000); every case is placed relative to that point.
    player.SetListenerPosition(1000.0, 2000.0);
    struct Case {
        const char* name;
        double x, y;
        bool directed;
        int16_t left, right;
    };
    // A source 7.9 units ahead gets the same volumes as one at the listener, while 8 units ahead
    // gets 218 on both sides. The directed case at 10000 units to the right gets the same volumes
    // as the localized one at 100 units.
    const Case cases[] = {
        {"at the listener", 1000, 2000, false, 185, 185},
        {"8 units to the right", 1008, 2000, false, 128, 218},
        {"100 units to the right", 1100, 2000, false, 1, 233},
        {"100 units to the left", 900, 2000, false, 233, 1},
        {"7.9 units ahead counts as 16", 1000, 2007.9, false, 185, 185},
        {"8 units ahead", 1000, 2008, false, 218, 218},
        {"directed from 10000 to the right", 11000, 2000, true, 1, 233},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from silent channels, so the render below hears only the sound just
        // played.
        player.Silence();
        int16_t channel = -1;
        double duration = 0.0;
        const bool played = c.directed
            ? player.PlayDirectedSound(0, c.x, c.y, kNeverCutOff, &duration, 0.0, &channel)
            : player.PlayLocalizedSound(0, c.x, c.y, kNeverCutOff, &duration, 0.0, &channel);
        ASSERT_TRUE(played);
        // 4410 frames at 44100 Hz give 0.1 s.
        EXPECT_NEAR(duration, 0.1, 1e-6);
        EXPECT_EQ(player.GetChannel(channel).leftVolume, c.left);
        EXPECT_EQ(player.GetChannel(channel).rightVolume, c.right);
        const std::vector<int16_t> out = mixer.Render(10);
        // Output frames are interleaved left then right, and the volume scales by integer division
        // over 256. At volume 128, for example, 1000 × 128 / 256 = 500.
        EXPECT_EQ(out[0], 1000 * c.left / 256);
        EXPECT_EQ(out[1], 1000 * c.right / 256);
    }
}

TEST_F(SoundEffectsTest, EachWayOfPlayingTakesItsOwnVolumeSetting)
{
    // The four categories use selectors 1, 2, 3 and 9. Effect 30000 lies outside the categorized
    // range, carries level 2.0 and is played by index.
    Load({{1, 1}, {1, 2}, {1, 3}, {1, 9}}, {{20000, {1000}, 1000, 4410, 0.5f}, {20001, {1001}}, {20002, {1002}},
                                              {20003, {1003}}, {30000, {}, 1000, 4410, 2.0f}});
    // From the expected volumes, these settings act as tenths: effects 0.4, voice 0.8 and drone
    // 0.2; the fourth value is not exercised here.
    ASSERT_TRUE(AudioVolumeLevels::audioVolumeLevels->SetLevels(4, 8, 2, 5));
    MAudioResource library;
    const std::vector<uint8_t> image = audiotest::Wave(44100, 1, audiotest::Constant(1000, 100));
    ASSERT_TRUE(library.InitializeFromAudioData(image.data(), static_cast<uint32_t>(image.size())));
    // 30000 is read after the whole 20000 range, so it holds the last index.
    const uint32_t directIndex = effects.GetResourceCount() - 1;
    struct Case {
        const char* name;
        std::function<bool(int16_t*)> play;
        int16_t volume;
    };
    // Each product is truncated. For instance, voice 256 × 0.8 = 204.8 gives 204, the direct
    // effect at the voice level gives 256 × 0.8 × 2 = 409.6, so 409, and the library sound gives
    // 256 × 0.4 × 0.4 = 40.96, so 40.
    const std::vector<Case> cases = {
        {"effects selector: 256 × 0.4 × level 0.5",
            [&](int16_t* c) { return player.PlaySound(0, kNeverCutOff, nullptr, 0.0, c); }, 51},
        {"voice selector", [&](int16_t* c) { return player.PlaySound(1, kNeverCutOff, nullptr, 0.0, c); }, 204},
        {"drone selector", [&](int16_t* c) { return player.PlaySound(2, kNeverCutOff, nullptr, 0.0, c); }, 51},
        {"a selector of 9 is read as the drone selector",
            [&](int16_t* c) { return player.PlaySound(3, kNeverCutOff, nullptr, 0.0, c); }, 51},
        {"a single effect at the voice level, level 2",
            [&](int16_t* c) { return player.PlaySoundEffectResource(directIndex, kNeverCutOff, nullptr, 0.0, true, c); },
            409},
        {"a single effect at the effects level",
            [&](int16_t* c) { return player.PlaySoundEffectResource(directIndex, kNeverCutOff, nullptr, 0.0, false, c); },
            204},
        {"a library sound at 0.4 × the effects level",
            [&](int16_t* c) { return player.PlayAudioResource(&library, kNeverCutOff, 0.4, nullptr, 0.0, c); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t channel = -1;
        ASSERT_TRUE(c.play(&channel));
        EXPECT_EQ(player.GetChannel(channel).leftVolume, c.volume);
        EXPECT_EQ(player.GetChannel(channel).rightVolume, c.volume);
        // Frees the channel, so each case starts from the same channel state.
        player.Silence();
    }
}

TEST_F(SoundEffectsTest, ASoundWaitsForItsDelayAndItsChannelFreesItselfWhenItEnds)
{
    Load({{1, 1}}, {{20000, {1000}, 2000, 4410}});
    for (const double delay : {0.0, 0.5}) {
        SCOPED_TRACE(delay);
        int16_t channel = -1;
        ASSERT_TRUE(player.PlaySound(0, kNeverCutOff, nullptr, delay, &channel));
        EXPECT_EQ(player.GetChannel(channel).idle.load(), 0);
        // The delay in frames: 0.5 s × 44100 = 22050 silent frames before the sound starts.
        const size_t start = static_cast<size_t>(delay * 44100);
        const std::vector<int16_t> out = mixer.Render(static_cast<int32_t>(start + 4410 + 10));
        for (const size_t frame : {start, start + 4409}) {
            EXPECT_EQ(out[2 * frame], 2000) << frame;
        }
        if (start > 0) {
            EXPECT_EQ(out[2 * (start - 1)], 0);
        }
        // The frame right after the sound's 4410 frames is silent, and by then the channel has
        // marked itself idle without any call from the test.
        EXPECT_EQ(out[2 * (start + 4410)], 0);
        EXPECT_EQ(player.GetChannel(channel).idle.load(), 1);
    }
}

TEST_F(SoundEffectsTest, TheChannelChoiceKeepsToTheLimitAndCutsOffOnlyWhatMayBeCutOff)
{
    Load({{1, 1}}, {{20000, {1000}, 100, 44100}});
    // With a limit of 0 no channel is free, so even a sound that may never be cut off fails to
    // play.
    player.SetChannelLimit(0);
    EXPECT_FALSE(player.PlaySound(0, kNeverCutOff, nullptr, 0.0, nullptr));
    player.SetChannelLimit(31);
    player.SetChannelLimit(32);
    // The limit reads back as 31, so neither 32 nor -1 replaced the 31 set before them.
    player.SetChannelLimit(-1);
    EXPECT_EQ(player.GetChannelLimit(), 31);

    std::set<int16_t> used;
    for (int i = 0; i < 31; ++i) {
        int16_t channel = -1;
        ASSERT_TRUE(player.PlaySound(0, kNeverCutOff, nullptr, 0.0, &channel));
        used.insert(channel);
    }
    EXPECT_EQ(used.size(), 31u);
    // 31 distinct channels have been taken, and the highest is 30, so the channels used are 0 to
    // 30.
    EXPECT_EQ(*used.rbegin(), 30);
    double duration = -1.0;
    // All 31 channels are busy. The placed sound still reports its 1.0 s, which is 44100 frames,
    // but PlaySound leaves `duration` untouched.
    EXPECT_FALSE(player.PlayLocalizedSound(0, 5.0, 5.0, kNeverCutOff, &duration, 0.0, nullptr));
    EXPECT_DOUBLE_EQ(duration, 1.0) << "a placed sound reports its duration even when it finds no channel";
    duration = -1.0;
    EXPECT_FALSE(player.PlaySound(0, kNeverCutOff, &duration, 0.0, nullptr));
    EXPECT_DOUBLE_EQ(duration, -1.0);

    // Sounds that may be cut off: the earliest whole second goes first, the lowest channel within it.
    player.Silence();
    // Channels 0 to 4 start at these times and the rest at 9.0. Whole seconds give 5, 5, 4, 4 and
    // 6, so the earliest second, 4, holds channels 2 and 3, and the choice is 2.
    const double startTimes[] = {5.9, 5.1, 4.7, 4.2, 6.0};
    for (int i = 0; i < 31; ++i) {
        settings.SetGameTime(i < 5 ? startTimes[i] : 9.0);
        ASSERT_TRUE(player.PlaySound(0, kMayBeCutOff, nullptr, 0.0, nullptr));
    }
    EXPECT_EQ(player.GetNextChannel(kNeverCutOff), 2);
}

TEST_F(SoundEffectsTest, PlayListsPickByModeAndSize)
{
    // A fixed seed makes the random picks repeat from run to run.
    RandomNumber::Seed(12345);
    // Category index 3 uses mode 2 and plays its list in order; the others use mode 1. Category 0
    // gets 20000 and 20001. Category 4's only effects are 30001, which is never sorted into lists,
    // and 21001, which lies outside both ranges.
    Load({{1, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 1}},
        {{20000, {1000}}, {20001, {1000, 1000}}, {20010, {1001}}, {20011, {1001}}, {20012, {1001}},
            {20020, {1002, 1003}}, {20021, {1002, 1003}}, {20022, {1002, 1003}}, {20023, {1002, 1003}},
            {20024, {1002, 1003}}, {30001, {1000, 1004}}, {21001, {1004}}});
    EXPECT_EQ(player.NumberSoundsInCategory(0), 2) << "an effect naming its category twice counts once";
    EXPECT_EQ(player.NumberSoundsInCategory(1), 3);
    EXPECT_EQ(player.NumberSoundsInCategory(4), 0) << "effects from 30000 and beyond 21000 are played by ID only";
    EXPECT_FALSE(player.PlaySound(4, kNeverCutOff, nullptr, 0.0, nullptr));

    const std::vector<uint32_t> two = Picks(0, 9);
    for (size_t i = 1; i < two.size(); ++i)
        EXPECT_NE(two[i], two[i - 1]) << "two entries alternate";
    const std::vector<uint32_t> three = Picks(1, 60);
    for (size_t i = 1; i < three.size(); ++i)
        EXPECT_NE(three[i], three[i - 1]) << "three entries never repeat the last";
    const std::vector<uint32_t> five = Picks(2, 200);
    // With five entries, a pick never repeats either of the last two, and across 200 picks all
    // five are used.
    for (size_t i = 2; i < five.size(); ++i) {
        EXPECT_NE(five[i], five[i - 1]);
        EXPECT_NE(five[i], five[i - 2]);
    }
    EXPECT_EQ(std::set<uint32_t>(five.begin(), five.end()).size(), 5u);
    const std::vector<uint32_t> sequential = Picks(3, 7);
    const uint32_t first = sequential[0];
    // The five effects of category 3 hold consecutive indexes, so seven picks run first to first +
    // 4, then wrap to first and first + 1.
    for (size_t i = 0; i < sequential.size(); ++i)
        EXPECT_EQ(sequential[i], first + i % 5) << "sequential play starts at the first entry and wraps";

    // After the lists are forgotten, picking from a category finds nothing and returns null.
    player.ForgetPlayLists();
    EXPECT_EQ(player.PickRandomSound(0, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(SoundEffectsTest, FadingScalesTheStartingVolumeAndSilencingFreesTheChannel)
{
    Load({{1, 1}}, {{20000, {1000}, 1000, 44100}});
    int16_t channel = -1;
    ASSERT_TRUE(player.PlaySound(0, kNeverCutOff, nullptr, 0.0, &channel));
    player.FadeChannel(channel, 0.5);
    player.FadeChannel(channel, 0.5);
    // Each fade scales the volume the sound started at, so a sample of 1000 renders as 500 after
    // the second fade too.
    EXPECT_EQ(mixer.Render(1)[0], 500) << "two fades by half leave half, not a quarter";
    player.SilenceChannel(channel);
    EXPECT_EQ(player.GetChannel(channel).idle.load(), 1);
    EXPECT_EQ(mixer.Render(1)[0], 0);
    // With sound switched off, the player refuses new plays.
    player.SetSoundActive(false);
    EXPECT_FALSE(player.PlaySound(0, kNeverCutOff, nullptr, 0.0, nullptr));
}

} // namespace
