// The effect player on SDL's real outputs: the dummy driver in real time and the disk driver's captured mix.
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/MFile.h"

#include "AudioTestSupport.h"
#include "MixCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// SDL's audio variables are set for one test and put back afterwards.
class SoundEffectsOutputTest : public testing::Test {
protected:
    // One category (index 0) holding one effect of these 44.1 kHz mono samples.
    void Load(const std::vector<int16_t>& samples)
    {
        // The effect names category 1000, the only category loaded, so it ends up in category
        // index 0.
        AudioRecordWriter::SoundEffect settings;
        settings.categoryIDs[0] = 1000;
        audiotest::Container container(
            {{"SCAT", 1000, "category", AudioRecordWriter::SoundCategoryRecord({}, MFile::hostEndianness)},
                {"SEFF", 20000, "effect",
                    AudioRecordWriter::SoundEffectRecord(settings, audiotest::Wave(44100, 1, samples),
                        MFile::hostEndianness)}},
            MFile::hostEndianness == MFile::kBigEndian);
        // Both managers are initialized before either reads, and categories are read before
        // effects.
        ASSERT_TRUE(categories.Initialize());
        ASSERT_TRUE(effects.Initialize());
        ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
    }

    // Polls every effect channel's idle flag once a millisecond until all read 1, or returns false
    // once `limit` has passed; the channels are freed by the mixing side, not by this thread.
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

    // Members are destroyed in reverse order, so the player, the managers and the mixer go before
    // the driver and audio settings are put back.
    mixertest::AudioDriverSettings driver;
    audiotest::AudioSettings settings;
    Mixer mixer;
    SoundCategoryManager categories;
    SoundEffectManager effects;
    SoundEffects player;
};

TEST_F(SoundEffectsOutputTest, FortyEffectsInARowAllPlayAsTheirChannelsFreeUp)
{
    // Set before the mixer starts, so SDL opens the dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(mixer.Initialize({}));
    ASSERT_EQ(mixer.GetOutput(), Mixer::Output::Device);
    Load(audiotest::Constant(500, 441)); // 10 ms
    ASSERT_TRUE(player.Initialize());
    ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));

    // As a burst of gunfire would: the first 32 take every channel, the others wait for channels to free up.
    int played = 0;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    // A play that finds no free channel returns false; the loop sleeps 1 ms and tries again, and
    // the 20 s cap ends the test if channels stop freeing.
    while (played < 40 && Clock::now() < giveUp) {
        // Each play sits 3 units further along x, so the forty sounds are placed differently.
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
    // The capture file is named before the mixer starts, so the disk driver writes the whole mix
    // to it.
    driver.CaptureTo(capture);
    ASSERT_TRUE(mixer.Initialize({}));
    ASSERT_EQ(mixer.GetOutput(), Mixer::Output::Device);
    // A 440 Hz tone of amplitude 16000 lasting 22050 frames, which is 0.5 s at 44100 Hz.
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
    // The mixer is shut down before the capture is read, so no more mix is written while the file
    // is read.
    mixer.ShutDown();

    const mixertest::CapturedMix mix = mixertest::ReadCapturedMix(capture);
    ASSERT_LT(mix.first, mix.last) << "the capture holds the tone";
    // The span between the first and last sounding frames has to match the tone's 22050 frames to
    // within 2.
    EXPECT_NEAR(static_cast<double>(mix.last - mix.first), 22050.0, 2.0);
    // A sine of amplitude A has an RMS of A / √2. Each side is scaled by its volume over 256, and
    // the edges are measured 1000 frames inside the span. For example, the left side is expected
    // near 11314 × 128 / 256 ≈ 5657, within 2%.
    const double rms = 16000.0 / std::sqrt(2.0);
    EXPECT_NEAR(audiotest::SideRms(mix.frames, 0, mix.first + 1000, mix.last - 1000), rms * 128 / 256, 0.02 * rms);
    EXPECT_NEAR(audiotest::SideRms(mix.frames, 1, mix.first + 1000, mix.last - 1000), rms * 218 / 256, 0.02 * rms);
}

} // namespace
