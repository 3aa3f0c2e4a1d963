// The effect player on SDL's real outputs: the dummy driver in real time and the disk driver's captured mix.
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/MFile.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Sets SDL's audio variables for one test and puts the old values back afterwards.
class SoundEffectsOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
            const char* value = getenv(name);
            saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // One category (index 0) holding one effect of these 44.1 kHz mono samples.
    void Load(const std::vector<int16_t>& samples)
    {
        AudioRecordWriter::SoundEffect settings;
        settings.categoryIDs[0] = 1000;
        audiotest::Container container(
            {{"SCAT", 1000, "category", AudioRecordWriter::SoundCategoryRecord({}, MFile::hostEndianness)},
                {"SEFF", 20000, "effect",
                    AudioRecordWriter::SoundEffectRecord(settings, audiotest::Wave(44100, 1, samples),
                        MFile::hostEndianness)}},
            MFile::hostEndianness == MFile::kBigEndian);
        ASSERT_TRUE(categories.Initialize());
        ASSERT_TRUE(effects.Initialize());
        ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
    }

    bool AllIdle(std::chrono::seconds limit) const
    {
        const Clock::time_point giveUp = Clock::now() + limit;
        for (;;) {
            bool idle = true;
            for (int32_t c = 0; c < SoundEffects::kChannelCount; ++c)
                idle = idle && player.GetChannel(c).idle.load() == 1;
            if (idle)
                return true;
            if (Clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    audiotest::AudioSettings settings;
    Mixer mixer;
    SoundCategoryManager categories;
    SoundEffectManager effects;
    SoundEffects player;
};

TEST_F(SoundEffectsOutputTest, FortyEffectsInARowAllPlayAsTheirChannelsFreeUp)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(mixer.Initialize({}));
    ASSERT_EQ(mixer.GetOutput(), Mixer::Output::Device);
    Load(audiotest::Constant(500, 441)); // 10 ms
    ASSERT_TRUE(player.Initialize());
    ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));

    // As a burst of gunfire would: the first 32 take every channel, the others wait for channels to free up.
    int played = 0;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    while (played < 40 && Clock::now() < giveUp) {
        if (player.PlayLocalizedSound(0, 3.0 * played, 0.0, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr))
            ++played;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(played, 40);
    EXPECT_TRUE(AllIdle(std::chrono::seconds(10)));
}

TEST_F(SoundEffectsOutputTest, TheDiskDriverCapturesAPlacedToneAtItsLevelAndPan)
{
    const testsupport::TempFolder temp;
    const std::filesystem::path capture = temp.Path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    ASSERT_TRUE(mixer.Initialize({}));
    ASSERT_EQ(mixer.GetOutput(), Mixer::Output::Device);
    Load(audiotest::Tone(440.0, 16000.0, 44100, 22050));
    ASSERT_TRUE(player.Initialize());
    ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));
    player.SetListenerPosition(500.0, 500.0);
    // 8 units to the listener's right: left 128, right 218 of 256.
    int16_t channel = -1;
    ASSERT_TRUE(player.PlayLocalizedSound(0, 508.0, 500.0, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, &channel));
    EXPECT_EQ(player.GetChannel(channel).leftVolume, 128);
    EXPECT_EQ(player.GetChannel(channel).rightVolume, 218);
    ASSERT_TRUE(AllIdle(std::chrono::seconds(20)));
    mixer.ShutDown();

    const std::vector<uint8_t> bytes = testsupport::ReadWholeFile(capture);
    std::vector<int16_t> frames(bytes.size() / 2);
    memcpy(frames.data(), bytes.data(), 2 * frames.size());
    size_t first = frames.size() / 2;
    size_t last = 0;
    for (size_t i = 0; i < frames.size() / 2; ++i) {
        if (frames[2 * i] != 0 || frames[2 * i + 1] != 0) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    ASSERT_LT(first, last) << "the capture holds the tone";
    EXPECT_NEAR(static_cast<double>(last - first), 22050.0, 2.0);
    const double rms = 16000.0 / std::sqrt(2.0);
    EXPECT_NEAR(audiotest::SideRms(frames, 0, first + 1000, last - 1000), rms * 128 / 256, 0.02 * rms);
    EXPECT_NEAR(audiotest::SideRms(frames, 1, first + 1000, last - 1000), rms * 218 / 256, 0.02 * rms);
}

} // namespace
