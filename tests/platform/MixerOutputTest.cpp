// The mixer's real outputs: SDL's dummy driver in real time, the disk driver's captured mix, and the null sink, in
// real time or at the pace of a clock of the game's.
#include "platform/Mixer.h"

#include "MixCapture.h"
#include "TestSound.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using mixertest::MakeConstantSound;
using mixertest::MakeTone;
using mixertest::SideRms;
using mixertest::TestSound;

// A player's channel record as the game keeps it: the completion routine only writes atomics.
struct ChannelRecord {
    std::atomic<uint8_t> idle{1};
    std::atomic<int32_t>* completed = nullptr;
};

void CompletionCallback(SoundChannel*, const SoundCommand* command)
{
    auto* record = static_cast<ChannelRecord*>(command->Param2Pointer());
    record->idle.store(1, std::memory_order_release);
    record->completed->fetch_add(1, std::memory_order_acq_rel);
}

void StartSound(SoundChannel* channel, ChannelRecord& record, const SoundHeader& header, uint32_t volume)
{
    record.idle.store(0, std::memory_order_release);
    ASSERT_TRUE(channel->DoImmediate(SoundCommand::FlushCommand()));
    ASSERT_TRUE(channel->DoImmediate(SoundCommand::QuietCommand()));
    ASSERT_TRUE(channel->DoImmediate(SoundCommand::VolumeCommand(volume)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(static_cast<int16_t>(channel->Index()), &record)));
}

bool WaitFor(const std::atomic<int32_t>& counter, int32_t target, std::chrono::seconds limit)
{
    const Clock::time_point giveUp = Clock::now() + limit;
    while (counter.load(std::memory_order_acquire) < target) {
        if (Clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A quarter of a second of a constant level, started at unity on a new channel of `mixer`.
void StartQuarterSecondSound(Mixer& mixer, TestSound& sound, ChannelRecord& record)
{
    MakeConstantSound(sound, SoundHeader::SampleFormat::Signed16Little, 1, 44100u << 16, {500}, 11025);
    SoundChannel* channel = mixer.NewChannel(&CompletionCallback);
    ASSERT_NE(channel, nullptr);
    StartSound(channel, record, sound.header, SoundCommand::PackVolume(256, 256));
}

// Sets SDL's audio variables for one test and puts the old values back afterwards.
class MixerOutputTest : public testing::Test {
protected:
    mixertest::AudioDriverSettings driver;
};

TEST_F(MixerOutputTest, TheDummyDriverPlaysFortySoundsInARowOnAFewChannels)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer;
    Mixer::Settings settings;
    settings.channelCount = 4;
    ASSERT_TRUE(mixer.Initialize(settings));
    ASSERT_EQ(mixer.GetOutput(), Mixer::Output::Device);

    TestSound sound; // 10 ms at the 22 kHz quirk rate
    MakeConstantSound(sound, SoundHeader::SampleFormat::Signed16Little, 1, SoundHeader::kRate22kHz, {500}, 220);
    std::atomic<int32_t> completed{0};
    ChannelRecord records[4];
    SoundChannel* channels[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
        records[i].completed = &completed;
        channels[i] = mixer.NewChannel(&CompletionCallback);
        ASSERT_NE(channels[i], nullptr);
    }

    // As the effect player does: the first idle channel takes the next sound.
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    int32_t started = 0;
    while (started < 40 && Clock::now() < giveUp) {
        bool found = false;
        for (int32_t i = 0; i < 4 && started < 40; ++i) {
            if (records[i].idle.load(std::memory_order_acquire) == 1) {
                StartSound(channels[i], records[i], sound.header, SoundCommand::PackVolume(185, 185));
                ++started;
                found = true;
            }
        }
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(started, 40);
    EXPECT_TRUE(WaitFor(completed, 40, std::chrono::seconds(10)));
    EXPECT_EQ(completed.load(), 40);
}

TEST_F(MixerOutputTest, TheDiskDriverCapturesAToneAtTheExpectedLevelPanAndLength)
{
    struct Case {
        const char* name;
        uint32_t rateHertz;
        double amplitude;
        uint16_t left;
        uint16_t right;
        double expectedLeftRms;
        double expectedRightRms;
    };
    const double kRms = 16000.0 / std::sqrt(2.0);
    const std::vector<Case> cases = {
        {"centred at unity", 44100, 16000, 256, 256, kRms, kRms},
        {"right at half", 44100, 16000, 256, 128, kRms, kRms / 2},
        {"hard right", 44100, 16000, 0, 256, 0, kRms},
        {"level 2.0 at the 22 kHz quirk rate", 22000, 8000, 512, 512, kRms, kRms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder temp;
        const std::filesystem::path capture = temp.Path() / "mix.raw";
        driver.CaptureTo(capture);

        TestSound tone; // half a second at its nominal rate
        MakeTone(tone, 440.0, c.amplitude, c.rateHertz, c.rateHertz / 2);
        std::atomic<int32_t> completed{0};
        ChannelRecord record;
        record.completed = &completed;
        {
            Mixer mixer;
            ASSERT_TRUE(mixer.Initialize({}));
            ASSERT_EQ(mixer.GetOutput(), Mixer::Output::Device);
            SoundChannel* channel = mixer.NewChannel(&CompletionCallback);
            ASSERT_NE(channel, nullptr);
            StartSound(channel, record, tone.header, SoundCommand::PackVolume(c.left, c.right));
            ASSERT_TRUE(WaitFor(completed, 1, std::chrono::seconds(20)));
            mixer.ShutDown();
        }

        const mixertest::CapturedMix mix = mixertest::ReadCapturedMix(capture);
        ASSERT_LT(mix.first, mix.last) << "the capture holds the tone";
        const double expectedLength = tone.header.frameCount * 44100.0 / (tone.header.sampleRate / 65536.0);
        EXPECT_NEAR(static_cast<double>(mix.last - mix.first), expectedLength, 2.0);
        EXPECT_NEAR(SideRms(mix.frames, 0, mix.first + 1000, mix.last - 1000), c.expectedLeftRms, 0.02 * kRms);
        EXPECT_NEAR(SideRms(mix.frames, 1, mix.first + 1000, mix.last - 1000), c.expectedRightRms, 0.02 * kRms);
    }
}

TEST_F(MixerOutputTest, WithoutADeviceTheNullSinkCompletesSoundsInAboutRealTime)
{
    struct Case {
        const char* name;
        const char* driver;
        bool forceNullSink;
    };
    for (const Case& c : {Case{"asked for by the settings", "dummy", true},
             Case{"no audio driver opens", "no-such-driver", false}}) {
        SCOPED_TRACE(c.name);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        Mixer mixer;
        Mixer::Settings settings;
        settings.forceNullSink = c.forceNullSink;
        ASSERT_TRUE(mixer.Initialize(settings));
        EXPECT_EQ(mixer.GetOutput(), Mixer::Output::NullSink);

        TestSound sound;
        std::atomic<int32_t> completed{0};
        ChannelRecord record;
        record.completed = &completed;
        const Clock::time_point start = Clock::now();
        ASSERT_NO_FATAL_FAILURE(StartQuarterSecondSound(mixer, sound, record));
        ASSERT_TRUE(WaitFor(completed, 1, std::chrono::seconds(20)));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // A sink that did not keep to real time would finish within milliseconds; a paced one needs most of the
        // sound's 0.25 s. The bound is loose because a loaded machine may stall the sink and let it catch up.
        EXPECT_GE(elapsed, 0.1);
        EXPECT_EQ(record.idle.load(), 1);
    }
}

// The clock a paced sink follows, moved by hand.
std::atomic<double> pacedSeconds{0.0};

TEST_F(MixerOutputTest, APacedNullSinkMixesOnlyAsFarAsItsClockHowEverLongTheWallClockRuns)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pacedSeconds.store(0.0);
    Mixer mixer;
    Mixer::Settings settings;
    settings.paceClock = [] { return pacedSeconds.load(); };
    ASSERT_TRUE(mixer.Initialize(settings));
    EXPECT_EQ(mixer.GetOutput(), Mixer::Output::NullSink) << "a device would mix in real time";

    TestSound sound;
    std::atomic<int32_t> completed{0};
    ChannelRecord record;
    record.completed = &completed;
    ASSERT_NO_FATAL_FAILURE(StartQuarterSecondSound(mixer, sound, record));

    // The clock stands still: nothing is mixed, however long the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(mixer.CurrentFrame(), 0u);
    EXPECT_EQ(completed.load(), 0);

    // A tenth of a second on the clock: the mix reaches it in whole blocks and stops there.
    pacedSeconds.store(0.1);
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    while (mixer.CurrentFrame() + 512 <= 4410 && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(mixer.CurrentFrame() + 512, 4410u);
    EXPECT_LE(mixer.CurrentFrame(), 4410u);
    EXPECT_EQ(completed.load(), 0);

    // Past the sound's end, the sound completes.
    pacedSeconds.store(1.0);
    ASSERT_TRUE(WaitFor(completed, 1, std::chrono::seconds(20)));
    EXPECT_EQ(record.idle.load(), 1);
    EXPECT_LE(mixer.CurrentFrame(), 44100u);
}

} // namespace
