// The music-track player through Mixer::Render: chunks at their cue moments to the sample, switches and fades.
#include "audio/MusicTrackManager.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/MFile.h"
#include "audio/MusicRandom.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using ChunkType = MusicTrack::MusicTrackChunkType;
constexpr int32_t kTick = 441; // a 10 ms frame
constexpr int32_t kRate = 44100;

// Each chunk is a constant: its value tells which chunk sounds, its length is exact in frames.
struct Chunk {
    uint32_t id;
    int16_t value;
    int32_t frames;
    uint32_t cueFrame = 0; // 0: the successor starts at the chunk's end
};

class MusicTrackPlayerTest : public testing::Test {
protected:
    void TearDown() override
    {
        music.StopPlayingTrack();
        tracks.reset();
        effects.reset();
    }

    void Load(const std::vector<Chunk>& chunks, const AudioRecordWriter::MusicTrack& settings)
    {
        std::vector<containerbytes::Resource> resources = {
            {"MUTR", 1000, "track", AudioRecordWriter::MusicTrackRecord(settings, MFile::hostEndianness)}};
        for (const Chunk& chunk : chunks) {
            AudioRecordWriter::SoundEffect effect;
            effect.cueFlag = chunk.cueFrame != 0 ? 1 : 0;
            effect.cueFrame = chunk.cueFrame;
            resources.push_back({"SEFF", chunk.id, "chunk",
                audiotest::ConstantEffect(chunk.value, static_cast<size_t>(chunk.frames), effect, MFile::hostEndianness)});
        }
        audiotest::Container container(resources, MFile::hostEndianness == MFile::kBigEndian);
        // Each load starts from empty stores (released last made, first).
        tracks.reset();
        effects.reset();
        effects = std::make_unique<SoundEffectManager>();
        tracks = std::make_unique<MusicTrackManager>();
        ASSERT_TRUE(effects->Initialize());
        ASSERT_TRUE(effects->ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
        ASSERT_TRUE(tracks->Initialize());
        ASSERT_TRUE(tracks->ReadMusicTrackResources(container.File(), nullptr));
        ASSERT_TRUE(player.Initialize());
        ASSERT_TRUE(music.Initialize());
        ASSERT_TRUE(music.StartMusicTrackPlayer(0));
    }

    // Frames of play: each tick the game updates the player, then the mixer mixes the tick's frames.
    void Play(double seconds)
    {
        const int32_t ticks = static_cast<int32_t>(seconds * kRate + 0.5) / kTick;
        for (int32_t i = 0; i < ticks; ++i) {
            music.Update();
            const std::vector<int16_t> block = mixer.Render(kTick);
            for (size_t f = 0; f < block.size(); f += 2)
                left.push_back(block[f]);
        }
    }

    [[nodiscard]] int32_t At(double seconds) const { return left[static_cast<size_t>(seconds * kRate)]; }
    [[nodiscard]] int32_t AtFrame(int64_t frame) const { return left[static_cast<size_t>(frame)]; }

    // The distinct output values over [from, to) seconds.
    [[nodiscard]] std::set<int32_t> Values(double from, double to) const
    {
        return std::set<int32_t>(left.begin() + static_cast<ptrdiff_t>(from * kRate),
            left.begin() + static_cast<ptrdiff_t>(to * kRate));
    }

    audiotest::AudioSettings settings;
    audiotest::ManualMixer mixer;
    SoundEffects player;
    MusicTrackPlayer music;
    std::unique_ptr<SoundEffectManager> effects;
    std::unique_ptr<MusicTrackManager> tracks;
    std::vector<int32_t> left;
};

TEST_F(MusicTrackPlayerTest, ChunksFollowAtTheirCueToTheSampleAndCrossFadeToBossAndEscortMusic)
{
    MusicRandom::Seed(2024);
    AudioRecordWriter::MusicTrack settings;
    settings.introIDs = {20000};
    settings.normalIDs = {20010, 20011};
    settings.bossIDs = {20020, 20021};
    settings.escortIDs = {20030, 20031};
    settings.crossfadeTime = 0.2f;
    settings.leadTime = 0.5f;
    Load({{20000, 1000, kRate / 2}, {20010, 2000, kRate}, {20011, 2100, kRate}, {20020, 3000, kRate},
             {20021, 3100, kRate}, {20030, 4000, kRate}, {20031, 4100, kRate}},
        settings);
    music.StartPlayingTrack();
    ASSERT_EQ(music.GetState(), MusicTrackPlayer::kStatePlaying);
    Play(2.0);

    // Intro, then normal chunks back to back: each takes over at the very sample the one before ends.
    EXPECT_EQ(Values(0.0, 0.5), std::set<int32_t>{1000});
    const std::set<int32_t> normals{2000, 2100};
    EXPECT_TRUE(normals.contains(AtFrame(22050)));
    EXPECT_EQ(Values(0.5, 1.5), std::set<int32_t>{AtFrame(22050)});
    EXPECT_EQ(Values(1.5, 2.0), std::set<int32_t>{AtFrame(66150)});
    EXPECT_NE(AtFrame(66150), AtFrame(66149)) << "two normal chunks alternate";

    // Boss music at 2.0 s: the normal chunk fades out within the cross-fade time, the next one waiting is
    // cancelled, and the boss chunk fades in after the lead time, followed at its cue by the next at full volume.
    music.SetChunkType(ChunkType::Boss);
    Play(2.0);
    const std::set<int32_t> fadingOut = Values(2.0, 2.2);
    EXPECT_GT(fadingOut.size(), 10u);
    EXPECT_LE(*fadingOut.rbegin(), 2100);
    EXPECT_EQ(Values(2.21, 2.5), std::set<int32_t>{0}) << "silence until the lead time is up";
    uint32_t bossChannel = MusicTrackPlayer::kChannelCount;
    for (uint32_t c = 0; c < MusicTrackPlayer::kChannelCount; ++c) {
        if (music.GetChannel(c).startTime.load() == 2.5)
            bossChannel = c;
    }
    ASSERT_LT(bossChannel, MusicTrackPlayer::kChannelCount) << "the boss chunk started at 2.5 s to the sample";
    EXPECT_LT(At(2.51), At(2.65));
    const int32_t second = AtFrame(154350);
    EXPECT_TRUE(second == 3000 || second == 3100);
    EXPECT_NE(AtFrame(154349), second) << "the next boss chunk starts at full volume at 3.5 s exactly";
    EXPECT_EQ(Values(3.5, 4.0), std::set<int32_t>{second});

    // Escort music at 4.0 s, the same way.
    music.SetChunkType(ChunkType::Escort);
    Play(2.0);
    EXPECT_EQ(Values(4.21, 4.5), std::set<int32_t>{0});
    const int32_t escort = AtFrame(242550);
    EXPECT_TRUE(escort == 4000 || escort == 4100);
    EXPECT_EQ(Values(5.5, 6.0), std::set<int32_t>{escort});

    // The same type again changes nothing.
    const uint32_t stateBefore = music.GetChannel(0).state.load();
    const double cueBefore = music.GetNextCue();
    music.SetChunkType(ChunkType::Escort);
    EXPECT_EQ(music.GetChannel(0).state.load(), stateBefore);
    EXPECT_EQ(music.GetNextCue(), cueBefore);

    // The whole track fades out over a second and stops.
    music.FadeOutTrack();
    Play(0.5);
    const double fadeStart = 6.0;
    EXPECT_LT(std::abs(At(fadeStart + 0.45)), std::abs(At(fadeStart + 0.05)));
    Play(0.6);
    EXPECT_EQ(music.GetState(), MusicTrackPlayer::kStateOff);
    EXPECT_EQ(Values(7.05, 7.1), std::set<int32_t>{0});
}

TEST_F(MusicTrackPlayerTest, CueTimesDecideOverlapAndATenMinuteCueStartsAtOnce)
{
    struct Case {
        const char* name;
        uint32_t introCueFrame;
        std::vector<std::pair<double, int32_t>> expected; // output at a time
    };
    const std::vector<Case> cases = {
        {"a cue at the end: no overlap", 0, {{0.05, 1000}, {0.15, 2000}}},
        {"a cue at half the chunk: the next one overlaps", 2205, {{0.02, 1000}, {0.07, 3000}, {0.15, 2000}}},
        {"a cue ten minutes on: the next starts at once", 4410u * 6000, {{0.0, 3000}, {0.05, 3000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRecordWriter::MusicTrack settings;
        settings.introIDs = {20000};
        settings.normalIDs = {20010};
        Load({{20000, 1000, 4410, c.introCueFrame}, {20010, 2000, 44100}}, settings);
        music.StartPlayingTrack();
        left.clear();
        Play(0.2);
        for (const auto& [time, value] : c.expected)
            EXPECT_EQ(At(time), value) << time;
        music.StopPlayingTrack();
    }
}

TEST_F(MusicTrackPlayerTest, FadingOutWhileOffStopsAfterASecondAndATrackWithoutChunksNeverStarts)
{
    AudioRecordWriter::MusicTrack settings;
    settings.normalIDs = {25000};
    Load({}, settings);
    music.StartPlayingTrack();
    EXPECT_EQ(music.GetState(), MusicTrackPlayer::kStateOff) << "no chunk can be picked";
    music.FadeOutTrack();
    EXPECT_EQ(music.GetState(), MusicTrackPlayer::kStateFadingOut);
    Play(0.5);
    EXPECT_EQ(music.GetState(), MusicTrackPlayer::kStateFadingOut);
    Play(0.6);
    EXPECT_EQ(music.GetState(), MusicTrackPlayer::kStateOff);
}

} // namespace
