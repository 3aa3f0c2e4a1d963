// The mixer driven through Render alone: levels and pan, sample formats, resampling, the queued timeline, the
// immediate commands, sample memory, the channel pool and the song stream.
#include "platform/Mixer.h"

#include "TestSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

using mixertest::MakeConstantSound;
using mixertest::MakeSound;
using mixertest::TestSound;
using Format = SoundHeader::SampleFormat;

// The rate in 16.16 fixed point, 44100 shifted left by 16. It matches the device rate, so each
// source frame fills exactly one device frame, which is why the level tests can read a sample's
// value straight back at any frame index.
constexpr uint32_t kRate44k = 44100u << 16;
// Half the device rate in 16.16, so each source frame spans two device frames. The interpolation
// test relies on this to get a blended frame between each pair of source frames.
constexpr uint32_t kRate22050 = 22050u << 16;

// One completion as seen by a test: the callback command's param1 and the mixer frame at the
// moment the callback ran. The defaulted equality lets whole event vectors be compared with one
// EXPECT_EQ.
struct Event {
    int16_t param1;
    uint64_t frame;
    bool operator==(const Event&) const = default;
};

// What a test's channels report: every callback with the frame it ran at.
struct Recorder {
    // Set by Initialize so the callbacks can read CurrentFrame. The frame they record is the one
    // reached inside the Render call that ran them.
    Mixer* mixer = nullptr;
    std::vector<Event> events;
};

// Completion routine for every channel opened by Open. It finds the shared Recorder through the
// channel's UserInfo, which Open passes to NewChannel, and appends param1 with the current frame.
void RecordCallback(SoundChannel* channel, const SoundCommand* command)
{
    auto* recorder = static_cast<Recorder*>(channel->UserInfo());
    recorder->events.push_back({command->param1, recorder->mixer->CurrentFrame()});
}

// Lets gtest print Event values, for example "{7 at 231}", when a vector comparison fails.
std::ostream& operator<<(std::ostream& stream, const Event& event)
{
    return stream << "{" << event.param1 << " at " << event.frame << "}";
}

// Every test starts from a manual mixer with eight channels. Frames advance only through the
// fixture's Render, so callback frames and output indices are exact and do not depend on any
// device timing.
class MixerTest : public testing::Test {
protected:
    void SetUp() override { Initialize(8); }

    // Shuts the mixer down first so a test can re-initialize between cases, possibly with another
    // channel count. It clears the events so each case sees only its own callbacks.
    void Initialize(int32_t channelCount)
    {
        mixer.ShutDown();
        Mixer::Settings settings;
        settings.manual = true;
        settings.channelCount = channelCount;
        ASSERT_TRUE(mixer.Initialize(settings));
        ASSERT_EQ(mixer.GetOutput(), Mixer::Output::Manual);
        recorder.mixer = &mixer;
        recorder.events.clear();
    }

    // All channels opened here report to the same recorder. Interpolation defaults to linear, the
    // mode the level and timing tests assume.
    SoundChannel* Open(SoundChannel::Interpolation interpolation = SoundChannel::Interpolation::Linear)
    {
        SoundChannel* channel = mixer.NewChannel(&RecordCallback, interpolation, &recorder);
        EXPECT_NE(channel, nullptr);
        return channel;
    }

    // Renders `frames` frames in blocks of `block`, so results must not depend on where blocks begin.
    std::vector<int16_t> Render(int32_t frames, int32_t block = 333)
    {
        // Output is interleaved stereo, two samples per frame, left at even indices and right at
        // odd ones, as every test reads it.
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        // The last block is cut short by std::min; for example, 120 frames in blocks of 333 become
        // a single call for 120 frames.
        for (int32_t done = 0; done < frames; done += block)
            mixer.Render(out.data() + 2 * done, std::min(block, frames - done));
        return out;
    }

    // Returns the index of the first frame where either side is non-zero, or -1 when the whole
    // output is silent. Dividing the sample index i by 2 gives the frame index.
    static int32_t FirstSoundingFrame(const std::vector<int16_t>& out)
    {
        for (size_t i = 0; i < out.size(); i += 2) {
            if (out[i] != 0 || out[i + 1] != 0)
                return static_cast<int32_t>(i / 2);
        }
        return -1;
    }

    // Counts frames with any non-zero side. The tests use this count as a sound's length in device
    // frames because their sounds never sum to zero on both sides.
    static int32_t SoundingFrameCount(const std::vector<int16_t>& out)
    {
        int32_t count = 0;
        for (size_t i = 0; i < out.size(); i += 2)
            count += out[i] != 0 || out[i + 1] != 0;
        return count;
    }

    Mixer mixer;
    Recorder recorder;
};

// Volumes are per side with 256 as unity. Worked cases: 1024 at 185 gives 1024*185/256 = 740.
// Unsigned 8-bit 0xC0 is (0xC0-0x80)<<8 = 16384, halved to 8192 at volume 128. 0xFF and 0x00 give
// 32512 and -32768. Volume 2000 plays as 1024, so 1000 becomes 4000. Two channels at -20000 sum to
// -40000, which clamps to -32768.
TEST_F(MixerTest, VolumesPanTheSidesScaleEachFormatAndTheSumSaturates)
{
    struct Case {
        const char* name;
        Format format;
        uint8_t channelCount;
        std::vector<int32_t> frame;
        uint16_t left;
        uint16_t right;
        // The number of separate channels, each opened with the same volume and queued with the
        // same sound, whose outputs add together.
        int32_t copies; // channels playing the same sound at once
        int16_t expectedLeft;
        int16_t expectedRight;
    };
    const std::vector<Case> cases = {
        {"mono 16-bit at unity on both sides", Format::Signed16Little, 1, {1000}, 256, 256, 1, 1000, 1000},
        {"mono panned, right at half", Format::Signed16Little, 1, {1000}, 256, 128, 1, 1000, 500},
        {"mono hard left", Format::Signed16Little, 1, {-1200}, 256, 0, 1, -1200, 0},
        {"the listener's 185/185", Format::Signed16Little, 1, {1024}, 185, 185, 1, 740, 740},
        {"stereo keeps its sides", Format::Signed16Little, 2, {1000, -2000}, 256, 256, 1, 1000, -2000},
        {"stereo scaled per side", Format::Signed16Little, 2, {1000, -2000}, 128, 512, 1, 500, -4000},
        {"16-bit big-endian", Format::Signed16Big, 1, {0x1234}, 256, 256, 1, 0x1234, 0x1234},
        {"8-bit unsigned mono", Format::Unsigned8, 1, {0xC0}, 128, 256, 1, 8192, 16384},
        {"8-bit 128 is silence", Format::Unsigned8, 1, {0x80}, 1024, 1024, 1, 0, 0},
        {"8-bit stereo extremes", Format::Unsigned8, 2, {0x00, 0xFF}, 256, 256, 1, -32768, 32512},
        {"volume 512 is level 2.0", Format::Signed16Little, 1, {1000}, 512, 512, 1, 2000, 2000},
        {"above 1024 plays as 1024", Format::Signed16Little, 1, {1000}, 2000, 1024, 1, 4000, 4000},
        {"one loud channel saturates", Format::Signed16Little, 1, {20000}, 512, 1024, 1, 32767, 32767},
        {"channels add up", Format::Signed16Little, 1, {10000}, 256, 128, 2, 20000, 10000},
        {"a sum saturates instead of wrapping", Format::Signed16Little, 1, {-20000}, 256, 256, 2, -32768, -32768},
        {"many channels saturate", Format::Signed16Little, 2, {32767, -32768}, 1024, 1024, 8, 32767, -32768},
    };
    // Each case re-initializes, so channels from earlier cases neither sound nor use up the pool.
    // Rendering 120 frames of a 100-frame sound lets the test read a steady frame at 50 and a
    // silent one at 110.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Initialize(8);
        TestSound sound;
        MakeConstantSound(sound, c.format, c.channelCount, kRate44k, c.frame, 100);
        for (int32_t i = 0; i < c.copies; ++i) {
            SoundChannel* channel = Open();
            // The volume is set immediately, before the buffer is queued, so it already applies to
            // the sound's first frame.
            ASSERT_TRUE(channel->DoImmediate(SoundCommand::VolumeCommand(SoundCommand::PackVolume(c.left, c.right))));
            ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&sound.header)));
        }
        const std::vector<int16_t> out = Render(120);
        EXPECT_EQ(out[2 * 50], c.expectedLeft);
        EXPECT_EQ(out[2 * 50 + 1], c.expectedRight);
        EXPECT_EQ(out[2 * 110], 0) << "the sound ended after its 100 frames";
    }
}

TEST_F(MixerTest, AWaitDelaysTheNextBufferToTheExactFrame)
{
    struct Case {
        std::vector<int16_t> waits; // half-milliseconds, queued one after the other
        int32_t block;
    };
    const std::vector<Case> cases = {
        {{1}, 1},       // 22.05 frames
        {{3}, 7},       // 66.15 frames
        {{10}, 5},      // 220.5 frames, rounded up
        {{20}, 333},    // 441 frames
        {{2000}, 512},  // one second
        {{0}, 64},      // no wait at all
        {{-5}, 64},     // a negative wait is none
        {{16000, 16000, 3}, 4096}, // how the music player chains a long delay out of 8 s pieces
    };
    for (const Case& c : cases) {
        // The waits are summed, with negatives counted as zero, and converted to frames once. For
        // {16000, 16000, 3} that is 32003 half-milliseconds.
        int64_t halfMilliseconds = 0;
        for (const int16_t wait : c.waits)
            halfMilliseconds += std::max<int16_t>(wait, 0);
        const int64_t expected = std::llround(static_cast<double>(halfMilliseconds) * Mixer::kSampleRate / 2000.0);
        SCOPED_TRACE(testing::Message() << halfMilliseconds << " half-ms in blocks of " << c.block);
        Initialize(8);
        TestSound sound;
        MakeConstantSound(sound, Format::Signed16Little, 1, kRate44k, {1000}, 10);
        SoundChannel* channel = Open();
        for (const int16_t wait : c.waits)
            ASSERT_TRUE(channel->DoCommand(SoundCommand::WaitCommand(wait)));
        ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&sound.header)));
        ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(7, nullptr)));

        // The 40 extra frames leave room for the 10-frame sound and some trailing silence, which
        // shows the sound did not play twice.
        const std::vector<int16_t> out = Render(static_cast<int32_t>(expected) + 40, c.block);
        EXPECT_EQ(FirstSoundingFrame(out), expected);
        EXPECT_EQ(SoundingFrameCount(out), 10);
        EXPECT_EQ(recorder.events, (std::vector<Event>{{7, static_cast<uint64_t>(expected) + 10}}));
    }
}

// Worked timeline: 100 frames end at frame 100, then 50 frames end at 150. The 2 half-millisecond
// wait is 44.1 frames, rounded to 44, so it ends at 194. The queued volume of 128/64 turns 4000
// into 2000/1000 for 10 frames, ending at 204. Each callback runs at the frame where the preceding
// command finishes.
TEST_F(MixerTest, CallbacksRunInQueueOrderAtTheFrameTheirBufferEnds)
{
    TestSound first;
    TestSound second;
    TestSound third;
    MakeConstantSound(first, Format::Signed16Little, 1, kRate44k, {1000}, 100);
    MakeConstantSound(second, Format::Signed16Little, 1, kRate44k, {2000}, 50);
    MakeConstantSound(third, Format::Signed16Little, 1, kRate44k, {4000}, 10);
    SoundChannel* channel = Open();
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&first.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(1, nullptr)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&second.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(2, nullptr)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::WaitCommand(2))); // 44 frames
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(3, nullptr)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::VolumeCommand(SoundCommand::PackVolume(128, 64))));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&third.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(4, nullptr)));

    // Blocks of 7 frames put every buffer boundary in the middle of a block, so the exact frames
    // checked here cannot come from block alignment.
    const std::vector<int16_t> out = Render(300, 7);
    EXPECT_EQ(recorder.events, (std::vector<Event>{{1, 100}, {2, 150}, {3, 194}, {4, 204}}));
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 100], 2000) << "the second buffer starts at the very next frame";
    EXPECT_EQ(out[2 * 149], 2000);
    EXPECT_EQ(out[2 * 150], 0);
    EXPECT_EQ(out[2 * 193], 0);
    EXPECT_EQ(out[2 * 194], 2000) << "the queued volume applies from its place in the queue";
    EXPECT_EQ(out[2 * 194 + 1], 1000);
    EXPECT_EQ(out[2 * 204], 0);
    EXPECT_FALSE(channel->IsBusy());
}

// After 100 of the 1000 frames, a flush empties the queue and drops callback 1, but the playing
// sound finishes its remaining 900 frames. In the second part, 300 frames of the requeued old
// sound bring the clock to 1400. Flush, quiet and volume then cut it off, the new sound sounds
// from the very first frame, and only callback 2 runs, at 1400 + 200.
TEST_F(MixerTest, AFlushDropsThePendingCallbackSoAReusedChannelReportsOnlyItsNewSound)
{
    TestSound oldSound;
    TestSound newSound;
    MakeConstantSound(oldSound, Format::Signed16Little, 1, kRate44k, {1000}, 1000);
    MakeConstantSound(newSound, Format::Signed16Little, 1, kRate44k, {3000}, 200);
    SoundChannel* channel = Open();
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&oldSound.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(1, nullptr)));
    Render(100);

    // A flush alone leaves the sound playing and drops what follows it.
    ASSERT_TRUE(channel->DoImmediate(SoundCommand::FlushCommand()));
    EXPECT_EQ(channel->QueuedCommandCount(), 0);
    const std::vector<int16_t> rest = Render(1000);
    EXPECT_EQ(SoundingFrameCount(rest), 900);
    EXPECT_TRUE(recorder.events.empty());

    // How an effect channel is taken over while its old sound still plays.
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&oldSound.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(1, nullptr)));
    Render(300);
    ASSERT_TRUE(channel->DoImmediate(SoundCommand::FlushCommand()));
    ASSERT_TRUE(channel->DoImmediate(SoundCommand::QuietCommand()));
    ASSERT_TRUE(channel->DoImmediate(SoundCommand::VolumeCommand(SoundCommand::PackVolume(256, 256))));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&newSound.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(2, nullptr)));
    const std::vector<int16_t> out = Render(1000);
    EXPECT_EQ(out[0], 3000);
    EXPECT_EQ(SoundingFrameCount(out), 200);
    EXPECT_EQ(recorder.events, (std::vector<Event>{{2, 1400 + 200}}));
}

// In both cases quiet at frame 100 ends whatever is current, the long wait or the long sound.
// Callback 1 then runs at that same frame, and the 10-frame next sound plays frames 100 to 109
// with its callback at 110.
TEST_F(MixerTest, QuietStopsTheSoundOrTheWaitAndTheQueueGoesOnAtTheNextFrame)
{
    struct Case {
        const char* name;
        bool waitFirst; // a long wait in progress, else a long sound
    };
    for (const Case& c : {Case{"during a wait", true}, Case{"during a sound", false}}) {
        SCOPED_TRACE(c.name);
        Initialize(8);
        TestSound longSound;
        TestSound next;
        MakeConstantSound(longSound, Format::Signed16Little, 1, kRate44k, {1000}, 10000);
        MakeConstantSound(next, Format::Signed16Little, 1, kRate44k, {2000}, 10);
        SoundChannel* channel = Open();
        if (c.waitFirst)
            ASSERT_TRUE(channel->DoCommand(SoundCommand::WaitCommand(16000)));
        else
            ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&longSound.header)));
        ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(1, nullptr)));
        ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&next.header)));
        ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(2, nullptr)));
        Render(100);
        ASSERT_TRUE(channel->DoImmediate(SoundCommand::QuietCommand()));
        const std::vector<int16_t> out = Render(100);
        EXPECT_EQ(recorder.events, (std::vector<Event>{{1, 100}, {2, 110}}));
        EXPECT_EQ(out[0], 2000);
        EXPECT_EQ(out[2 * 9], 2000);
        EXPECT_EQ(out[2 * 10], 0);
    }
}

// For 22050, 44100, 8000 and 48000 the fixed rate is just the rate in hertz shifted left by 16.
// For 22000 and 11000 FixedSampleRate returns the values listed instead. The expected length is
// frames * 44100 / (fixedRate / 65536); for example, 800 frames at 8000 Hz last 4410 device
// frames.
TEST_F(MixerTest, SoundsAreResampledToTheDeviceRateKeepingTheOldQuirkRates)
{
    struct Case {
        uint32_t hertz;
        uint32_t fixedRate;
        uint32_t frames;
    };
    const std::vector<Case> cases = {
        {22000, 0x56EE8BA3, 22000}, // plays at 22254.545 Hz: shorter than a second
        {11000, 0x2B7745D1, 11000},
        {22050, 0x56220000, 22050},
        {44100, 0xAC440000, 4410},
        {8000, 0x1F400000, 800},
        {48000, 0xBB800000, 4800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        EXPECT_EQ(SoundHeader::FixedSampleRate(c.hertz), c.fixedRate);
        Initialize(8);
        TestSound sound;
        MakeConstantSound(sound, Format::Signed16Little, 1, c.fixedRate, {1000}, c.frames);
        SoundChannel* channel = Open();
        ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&sound.header)));
        ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(1, nullptr)));
        // Dividing the 16.16 rate by 65536 gives the source rate in hertz. The expected length
        // allows a tolerance of one frame because resampling ends on a whole device frame.
        const double expected = c.frames * Mixer::kSampleRate / (c.fixedRate / 65536.0);
        const std::vector<int16_t> out = Render(static_cast<int32_t>(expected) + 100, 512);
        EXPECT_NEAR(SoundingFrameCount(out), expected, 1.0);
        ASSERT_EQ(recorder.events.size(), 1u);
        EXPECT_NEAR(static_cast<double>(recorder.events[0].frame), expected, 1.0);
    }
    EXPECT_NEAR(22000 * 44100 / (0x56EE8BA3 / 65536.0), 43596, 0.5) << "the 22 kHz quirk's length in device frames";
    // Zero yields zero. So does 65536, because 65536 shifted left by 16 does not fit in 32 bits.
    EXPECT_EQ(SoundHeader::FixedSampleRate(0), 0u);
    EXPECT_EQ(SoundHeader::FixedSampleRate(65536), 0u) << "does not fit 16.16";
}

// At 22050 Hz each source frame takes two device frames. Linear fills the second frame with the
// midpoint, for example (0+1000)/2 = 500 and (2000 + -2000)/2 = 0, and holds the last frame
// because it has no following frame to blend toward. Nearest repeats each source frame twice.
// Stereo sources blend each side separately.
TEST_F(MixerTest, LinearChannelsBlendNeighbouringFramesAndNearestChannelsHoldThem)
{
    struct Case {
        SoundChannel::Interpolation interpolation;
        uint8_t channelCount;
        std::vector<int32_t> values;
        std::vector<int16_t> expectedLeft;
        std::vector<int16_t> expectedRight;
    };
    using Interpolation = SoundChannel::Interpolation;
    const std::vector<Case> cases = {
        {Interpolation::Linear, 1, {0, 1000, 2000, -2000},
            {0, 500, 1000, 1500, 2000, 0, -2000, -2000}, {0, 500, 1000, 1500, 2000, 0, -2000, -2000}},
        {Interpolation::Nearest, 1, {0, 1000, 2000, -2000},
            {0, 0, 1000, 1000, 2000, 2000, -2000, -2000}, {0, 0, 1000, 1000, 2000, 2000, -2000, -2000}},
        {Interpolation::Linear, 2, {100, -100, 300, -300},
            {100, 200, 300, 300}, {-100, -200, -300, -300}},
        {Interpolation::Nearest, 2, {100, -100, 300, -300},
            {100, 100, 300, 300}, {-100, -100, -300, -300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.interpolation == Interpolation::Linear ? "linear " : "nearest ")
                                        << static_cast<int>(c.channelCount) << " channel(s)");
        Initialize(8);
        TestSound sound;
        MakeSound(sound, Format::Signed16Little, c.channelCount, kRate22050, c.values);
        SoundChannel* channel = Open(c.interpolation);
        ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&sound.header)));
        // Blocks of 3 frames split the two device frames of a source frame across calls, so the
        // interpolation position must carry over between Render calls.
        const std::vector<int16_t> out = Render(static_cast<int32_t>(c.expectedLeft.size()) + 2, 3);
        for (size_t i = 0; i < c.expectedLeft.size(); ++i) {
            EXPECT_EQ(out[2 * i], c.expectedLeft[i]) << "frame " << i;
            EXPECT_EQ(out[2 * i + 1], c.expectedRight[i]) << "frame " << i;
        }
        EXPECT_EQ(out[2 * c.expectedLeft.size()], 0) << "two device frames per source frame, no more";
    }
}

// One channel is playing the doomed sound and one is still waiting before it; a third plays a
// level of 30 from other memory. Silencing at frame 100 stops the first channel at once, so
// callback 1 runs at 100. The second channel skips its buffer when its 441-frame wait ends, so
// callback 2 runs at 441. Output of exactly 30 on every sample shows neither channel adds anything
// after that.
TEST_F(MixerTest, SilencingSampleMemoryStopsEveryChannelThatCouldReadItAndKeepsTheirCallbacks)
{
    auto doomed = std::make_unique<TestSound>();
    TestSound kept;
    MakeConstantSound(*doomed, Format::Signed16Little, 1, kRate44k, {1000}, 5000);
    MakeConstantSound(kept, Format::Signed16Little, 1, kRate44k, {30}, 5000);
    SoundChannel* playing = Open();
    SoundChannel* waiting = Open();
    SoundChannel* other = Open();
    ASSERT_TRUE(playing->DoCommand(SoundCommand::BufferCommand(&doomed->header)));
    ASSERT_TRUE(playing->DoCommand(SoundCommand::CallBackCommand(1, nullptr)));
    ASSERT_TRUE(waiting->DoCommand(SoundCommand::WaitCommand(20))); // 441 frames
    ASSERT_TRUE(waiting->DoCommand(SoundCommand::BufferCommand(&doomed->header)));
    ASSERT_TRUE(waiting->DoCommand(SoundCommand::CallBackCommand(2, nullptr)));
    ASSERT_TRUE(other->DoCommand(SoundCommand::BufferCommand(&kept.header)));
    Render(100);

    // Two bytes in the middle of the samples are enough to count as the same memory.
    mixer.SilenceSampleMemory(doomed->bytes.data() + 3000, 2);
    // Frees the sound right after silencing, so the mixer must not read those samples again.
    doomed.reset();
    const std::vector<int16_t> out = Render(1000);
    EXPECT_EQ(recorder.events, (std::vector<Event>{{1, 100}, {2, 441}}));
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], 30) << "sample " << i;
}

// With a pool of three, a fourth NewChannel returns nullptr. Disposing a channel in the middle of
// its sound rejects later commands, silences it and drops its pending callback. The next Open
// hands back the same slot with unity volume and an empty queue.
TEST_F(MixerTest, ChannelsComeFromAFixedPoolAndADisposedChannelNeverCallsBack)
{
    Initialize(3);
    EXPECT_EQ(mixer.ChannelCount(), 3);
    SoundChannel* first = Open();
    SoundChannel* second = Open();
    SoundChannel* third = Open();
    EXPECT_EQ(mixer.NewChannel(&RecordCallback), nullptr);

    TestSound sound;
    MakeConstantSound(sound, Format::Signed16Little, 1, kRate44k, {1000}, 100);
    ASSERT_TRUE(second->DoCommand(SoundCommand::BufferCommand(&sound.header)));
    ASSERT_TRUE(second->DoCommand(SoundCommand::CallBackCommand(2, nullptr)));
    Render(10);
    mixer.DisposeChannel(second);
    EXPECT_FALSE(second->DoCommand(SoundCommand::CallBackCommand(2, nullptr)));
    EXPECT_FALSE(second->DoImmediate(SoundCommand::QuietCommand()));
    EXPECT_EQ(SoundingFrameCount(Render(200)), 0);
    EXPECT_TRUE(recorder.events.empty());

    SoundChannel* reopened = Open();
    EXPECT_EQ(reopened, second);
    EXPECT_EQ(reopened->Volume(), SoundCommand::PackVolume(256, 256));
    EXPECT_FALSE(reopened->IsBusy());
    EXPECT_NE(first, third);
}

// 74 waits of 16000 half-milliseconds, 8 s each, make 592 s, and 14000 more make 7 s, for 599 s in
// all. With the three commands that follow, 74 + 1 + 1 + 1 + 1 gives 78 queued commands.
TEST_F(MixerTest, TheQueueHoldsAWholeMusicScheduleAndRefusesWhatItCannotPlay)
{
    TestSound sound;
    MakeConstantSound(sound, Format::Signed16Little, 1, kRate44k, {1000}, 10);
    SoundChannel* channel = Open();

    // A chunk 599 s ahead: 74 waits of 8 s, the 7 s left, the end-of-wait callback, the chunk and its callback.
    for (int32_t i = 0; i < 74; ++i)
        ASSERT_TRUE(channel->DoCommand(SoundCommand::WaitCommand(16000)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::WaitCommand(14000)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(1, nullptr)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&sound.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(2, nullptr)));
    EXPECT_EQ(channel->QueuedCommandCount(), 78);
    EXPECT_GE(SoundChannel::kQueueCapacity, 128);

    // Without an output nothing could make room, so a full queue refuses at once instead of waiting.
    int32_t accepted = 78;
    while (channel->DoCommand(SoundCommand::CallBackCommand(3, nullptr)))
        ++accepted;
    EXPECT_EQ(accepted, SoundChannel::kQueueCapacity);

    // Each copy breaks one field: a channel count of 3, a zero rate, null samples, or a format
    // value outside the enumeration. A null header is refused as well. None of them may reach the
    // queue, as the final count of 0 confirms.
    SoundHeader badChannels = sound.header;
    badChannels.channelCount = 3;
    SoundHeader noRate = sound.header;
    noRate.sampleRate = 0;
    SoundHeader noSamples = sound.header;
    noSamples.samples = nullptr;
    SoundHeader badFormat = sound.header;
    badFormat.format = static_cast<Format>(7);
    SoundChannel* fresh = Open();
    for (const SoundHeader* header : {&badChannels, &noRate, &noSamples, &badFormat, static_cast<SoundHeader*>(nullptr)})
        EXPECT_FALSE(fresh->DoCommand(SoundCommand::BufferCommand(header)));
    EXPECT_FALSE(fresh->DoCommand(SoundCommand::FlushCommand())) << "flush is immediate only";
    EXPECT_FALSE(fresh->DoImmediate(SoundCommand::WaitCommand(10))) << "wait is queued only";
    EXPECT_FALSE(fresh->DoImmediate(SoundCommand::BufferCommand(&sound.header)));
    EXPECT_EQ(fresh->QueuedCommandCount(), 0);
}

// The drones' way of looping: each finished buffer queues itself again from the completion routine.
void RequeueCallback(SoundChannel* channel, const SoundCommand* command)
{
    // The header travels as the callback command's param2, so the loop needs no other state.
    auto* recorder = static_cast<Recorder*>(channel->UserInfo());
    recorder->events.push_back({command->param1, recorder->mixer->CurrentFrame()});
    // Requeues the same buffer and then the same callback command from inside the completion
    // routine, so the channel loops until something flushes it.
    channel->DoCommand(SoundCommand::BufferCommand(static_cast<const SoundHeader*>(command->Param2Pointer())));
    channel->DoCommand(*command);
}

// A 64-frame sound of unsigned 0x90, which is (0x90-0x80)<<8 = 4096 and never silent. Over 640
// frames in blocks of 100 it completes 10 times, the last at frame 640. Every frame sounds, so
// requeuing from the callback leaves no gap, even when a buffer ends in the middle of a block.
TEST_F(MixerTest, ACompletionRoutineMayQueueTheNextBufferWithoutAGap)
{
    TestSound sound;
    MakeConstantSound(sound, Format::Unsigned8, 1, kRate44k, {0x90}, 64);
    SoundChannel* channel = mixer.NewChannel(&RequeueCallback, SoundChannel::Interpolation::Linear, &recorder);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&sound.header)));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(5, &sound.header)));
    const std::vector<int16_t> out = Render(640, 100);
    EXPECT_EQ(SoundingFrameCount(out), 640);
    ASSERT_EQ(recorder.events.size(), 10u);
    EXPECT_EQ(recorder.events.back(), (Event{5, 640}));
}

// A 1000-level tone plays under a 1000-frame stream whose frame i holds i+1 on the left and -(i+1)
// on the right. At volume 512/256 the left side doubles, so the first started frame is 1000 + 2 on
// the left and 1000 - 1 on the right.
TEST_F(MixerTest, AStreamPlaysWhatIsWrittenAtItsOwnVolumeOverTheChannels)
{
    TestSound tone;
    MakeConstantSound(tone, Format::Signed16Little, 1, kRate44k, {1000}, 100000);
    SoundChannel* channel = Open();
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(&tone.header)));

    SoundStream* stream = mixer.OpenStream(1000);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->FreeFrames(), 1000);
    std::vector<int16_t> frames;
    for (int32_t i = 0; i < 1500; ++i) {
        frames.push_back(static_cast<int16_t>(i + 1));
        frames.push_back(static_cast<int16_t>(-(i + 1)));
    }
    EXPECT_EQ(stream->Write(frames.data(), 700), 700);
    stream->SetVolume(SoundCommand::PackVolume(512, 256));

    // Stopped: primed but not consumed.
    std::vector<int16_t> out = Render(100);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(stream->BufferedFrames(), 700);

    stream->Start();
    out = Render(600);
    EXPECT_EQ(out[0], 1000 + 2 * 1);
    EXPECT_EQ(out[1], 1000 - 1);
    EXPECT_EQ(out[2 * 599], 1000 + 2 * 600);
    EXPECT_EQ(stream->PlayedFrames(), 600u);

    // Across the end of the ring, then more than there is room for.
    EXPECT_EQ(stream->Write(frames.data() + 2 * 700, 800), 800);
    EXPECT_EQ(stream->FreeFrames(), 100);
    EXPECT_EQ(stream->Write(frames.data(), 500), 100);
    stream->SetVolume(SoundCommand::PackVolume(256, 256));
    // At unity volume the left side is 1000 plus the stream value, which runs 601, 602 and on
    // through 1400.
    out = Render(800);
    for (int32_t i = 0; i < 800; ++i)
        ASSERT_EQ(out[2 * i], 1000 + 601 + i) << "frame " << i;

    // The last 200 frames, then running dry: silence of the stream, counted.
    out = Render(300);
    EXPECT_EQ(out[2 * 99], 1000 + 1500);
    EXPECT_EQ(out[2 * 100], 1000 + 1);
    EXPECT_EQ(out[2 * 199], 1000 + 100);
    EXPECT_EQ(out[2 * 200], 1000);
    EXPECT_EQ(stream->MissedFrames(), 100u);

    // Clear drops written frames that have not played, so the next render hears only the tone.
    EXPECT_EQ(stream->Write(frames.data(), 300), 300);
    stream->Clear();
    EXPECT_EQ(stream->BufferedFrames(), 0);
    EXPECT_EQ(Render(10)[0], 1000);

    // After CloseStream, Write accepts nothing. Opening with zero capacity fails. Because the
    // closed stream's slot is free again, exactly kMaximumStreamCount streams open before the next
    // attempt fails.
    mixer.CloseStream(stream);
    EXPECT_EQ(stream->Write(frames.data(), 10), 0);
    EXPECT_EQ(mixer.OpenStream(0), nullptr);
    for (int32_t i = 0; i < Mixer::kMaximumStreamCount; ++i)
        EXPECT_NE(mixer.OpenStream(64), nullptr);
    EXPECT_EQ(mixer.OpenStream(64), nullptr);
}

// The producer writes chunks of up to 333 frames into a 700-frame ring and retries partial writes
// until the whole chunk is in. The main thread renders blocks of 256 frames at the same time, so
// frames are written and read concurrently.
TEST_F(MixerTest, AProducerThreadFeedsAStreamWithoutLosingOrReorderingFrames)
{
    SoundStream* stream = mixer.OpenStream(700);
    ASSERT_NE(stream, nullptr);
    stream->Start();
    constexpr int32_t kTotal = 30000;
    std::thread producer([stream] {
        int32_t next = 1;
        std::vector<int16_t> chunk;
        while (next <= kTotal) {
            chunk.clear();
            for (int32_t i = 0; i < 333 && next + i <= kTotal; ++i) {
                chunk.push_back(static_cast<int16_t>(next + i));
                chunk.push_back(static_cast<int16_t>(-(next + i)));
            }
            const int32_t frames = static_cast<int32_t>(chunk.size() / 2);
            int32_t written = 0;
            while (written < frames) {
                written += stream->Write(chunk.data() + 2 * written, frames - written);
                std::this_thread::yield();
            }
            next += frames;
        }
    });
    int32_t expected = 1;
    std::vector<int16_t> out(2 * 256);
    while (expected <= kTotal) {
        mixer.Render(out.data(), 256);
        for (int32_t i = 0; i < 256; ++i) {
            // Stream values run from 1 to 30000, which fit in int16 and are never zero, so a zero
            // left sample can only be a frame where the ring ran dry. It is skipped rather than
            // counted as a loss.
            if (out[2 * i] == 0)
                continue;
            // Every sounding frame must be the next value in sequence, so any lost, repeated or
            // reordered frame fails here.
            ASSERT_EQ(out[2 * i], expected);
            ASSERT_EQ(out[2 * i + 1], -expected);
            ++expected;
        }
    }
    producer.join();
    EXPECT_EQ(stream->PlayedFrames(), static_cast<uint64_t>(kTotal));
}

} // namespace
