// Music track records and chunk lists: reading both byte orders, resolving chunks, packing, fallbacks and picks.
#include "audio/MusicTrack.h"
#include "audio/MusicTrackManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/MFile.h"
#include "audio/MusicRandom.h"

#include "AudioTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using ChunkType = MusicTrack::MusicTrackChunkType;
// Marks an empty slot in an ID list. The same value comes back as the index of an ID that could
// not be resolved.
constexpr uint32_t kNone = 99999999;

// Maps the test's byte-order flag to the MFile constant that the record and effect writers take.
uint32_t Order(bool bigEndian)
{
    return bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
}

// Fixture holding fresh effect and track stores plus one MusicTrack. Each Load rebuilds all three
// from a new container, so a test can reload with other lists.
class MusicTrackTest : public testing::Test {
protected:
    // Effects 20000 + n for n in `effectIDs`, each a constant sound of 0.1 s; cue flags from `cues`.
    void Load(const std::vector<containerbytes::Resource>& tracks, bool bigEndian, const std::vector<uint32_t>& effectIDs,
              uint32_t cueFrame = 0)
    {
        // Each load starts from empty stores (released last made, first).
        tracks_.reset();
        effects.reset();
        effects = std::make_unique<SoundEffectManager>();
        tracks_ = std::make_unique<MusicTrackManager>();
        // The track is replaced with a default one so that nothing from an earlier start carries
        // into the next Initialize.
        track = MusicTrack();
        std::vector<containerbytes::Resource> resources = tracks;
        // Each listed ID becomes an effect of 4410 frames whose constant sample is the ID less
        // 19000; for example, 20001 gives 1001. A nonzero cueFrame sets the cue flag and frame on
        // all of them alike.
        for (const uint32_t id : effectIDs) {
            AudioRecordWriter::SoundEffect settings;
            settings.cueFlag = cueFrame != 0 ? 1 : 0;
            settings.cueFrame = cueFrame;
            resources.push_back({"SEFF", id, "chunk",
                audiotest::ConstantEffect(static_cast<int16_t>(id - 19000), 4410, settings, Order(bigEndian))});
        }
        audiotest::Container container(resources, bigEndian);
        ASSERT_TRUE(effects->Initialize());
        // Only effects with IDs from 20000 to 21000 are read, so a track ID outside that span,
        // such as 25000 or 29999, cannot be resolved.
        ASSERT_TRUE(effects->ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
        ASSERT_TRUE(tracks_->Initialize());
        ASSERT_TRUE(tracks_->ReadMusicTrackResources(container.File(), nullptr));
        ASSERT_TRUE(track.Initialize());
    }

    void TearDown() override
    {
        tracks_.reset();
        effects.reset();
    }

    // The sample value of the chunk a pick gives: each test effect is a constant of its ID less 19000.
    static int32_t Value(const SoundHeader* header)
    {
        // Joins the first two sample bytes low byte first and casts to int16_t, so negative values
        // keep their sign.
        return static_cast<int16_t>(header->samples[0] | header->samples[1] << 8);
    }

    // Asks for count chunks of one type in a row and records the value of each, so repeat and
    // fallback rules can be checked on the sequence.
    std::vector<int32_t> Picks(ChunkType type, int count)
    {
        std::vector<int32_t> picks;
        for (int i = 0; i < count; ++i) {
            const SoundHeader* header = nullptr;
            EXPECT_TRUE(track.PickNextChunk(type, &header, nullptr, nullptr, nullptr));
            picks.push_back(Value(header));
        }
        return picks;
    }

    audiotest::AudioSettings settings;
    SoundEffects player;
    std::unique_ptr<SoundEffectManager> effects;
    std::unique_ptr<MusicTrackManager> tracks_;
    MusicTrack track;
};

TEST_F(MusicTrackTest, RecordsOfEitherByteOrderAreCheckedResolvedAndValidated)
{
    // The same record is written and read in both byte orders, and the results must match.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian file" : "little-endian file");
        AudioRecordWriter::MusicTrack settings;
        settings.introIDs = {20000, kNone, 20001};
        settings.normalIDs = {20002, 29999};
        settings.bossIDs = {20003};
        // Out-of-range timings: the reader must pull the 0.05 s cross-fade up to 0.1 s and the
        // negative lead time up to 0.
        settings.crossfadeTime = 0.05f;
        settings.leadTime = -1.0f;
        std::vector<uint8_t> good = AudioRecordWriter::MusicTrackRecord(settings, Order(bigEndian));
        // A nonzero word at byte 700 falls in the reserved area, as reserved word (700 - 616) / 4
        // = 21. It must be read back as zero.
        containerbytes::Put32(good, 700, 0xDEADBEEF, bigEndian);
        // A default record cut to 1000 bytes is refused for its size, so only resource 1000 is
        // held.
        std::vector<uint8_t> cut = AudioRecordWriter::MusicTrackRecord({}, Order(bigEndian));
        cut.resize(1000);
        LogCapture log;
        Load({{"MUTR", 1000, "Main theme", good}, {"MUTR", 1001, "Cut short", cut}}, bigEndian,
            {20000, 20001, 20002, 20003});
        ASSERT_EQ(tracks_->GetResourceCount(), 1u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        const MusicTrackPropertiesResource* record = tracks_->GetMusicTrack(0);
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(+record->crossfadeTime, 0.1f);
        EXPECT_FLOAT_EQ(+record->leadTime, 0.0f);
        EXPECT_EQ(+record->reserved[(700 - 616) / 4], 0u);
        EXPECT_EQ(+record->introIDs[2], 20001u);
        // Indexes follow the order in which effects were stored, so 20000 to 20003 map to 0
        // through 3. The empty slot stays kNone, and the unresolved 29999 also becomes kNone with
        // a log entry.
        EXPECT_EQ(+record->introIndexes[0], 0u);
        EXPECT_EQ(+record->introIndexes[1], kNone);
        EXPECT_EQ(+record->introIndexes[2], 1u);
        EXPECT_EQ(+record->normalIndexes[0], 2u);
        EXPECT_EQ(+record->normalIndexes[1], kNone);
        EXPECT_EQ(+record->bossIndexes[0], 3u);
        EXPECT_TRUE(log.Contains("Could not get index for normal sound ID 29999."));
        EXPECT_FALSE(log.Contains("Could not get index for intro sound ID 99999999.")) << "an empty slot is not missing";
        EXPECT_TRUE(log.Contains("There were problems finding all the external references for the music track."));

        // Starting packs each list and drops the kNone entries. The three intro slots give two
        // chunks, with 20001 (value 1001) moving to position 1.
        ASSERT_TRUE(track.StartMusicTrack(record));
        EXPECT_EQ(track.IntroChunks().count, 2u) << "the lists are packed";
        EXPECT_EQ(track.NormalChunks().count, 1u);
        EXPECT_EQ(track.BossChunks().count, 1u);
        EXPECT_EQ(track.EscortChunks().count, 0u);
        EXPECT_EQ(Value(&track.IntroChunks().header[1]), 1001);
        EXPECT_NEAR(track.IntroChunks().duration[0], 0.1, 1e-6);
        // Without a cue flag, the cue time equals the 0.1 s duration of 4410 frames, so the next
        // chunk starts at the end.
        EXPECT_NEAR(track.IntroChunks().cueTime[0], 0.1, 1e-6);
    }
}

TEST_F(MusicTrackTest, OnlyTheFirstSlotsOfEachListPlayAndCueFramesSetTheCueTime)
{
    AudioRecordWriter::MusicTrack settings;
    // Five intro and seventeen normal IDs, each one more than the four and sixteen slots that are
    // used.
    settings.introIDs = {20000, 20001, 20002, 20003, 20004};
    for (uint32_t i = 0; i < 17; ++i)
        settings.normalIDs.push_back(20010 + i);
    std::vector<uint32_t> ids = settings.introIDs;
    ids.insert(ids.end(), settings.normalIDs.begin(), settings.normalIDs.end());
    Load({{"MUTR", 1000, "Long", AudioRecordWriter::MusicTrackRecord(settings, MFile::hostEndianness)}},
        MFile::hostEndianness == MFile::kBigEndian, ids, 1000);
    ASSERT_TRUE(track.StartMusicTrack(tracks_->GetMusicTrack(0)));
    EXPECT_EQ(track.IntroChunks().count, 4u);
    EXPECT_EQ(track.NormalChunks().count, 16u);
    // Cue frame 1000 of 4410 frames: the successor begins after 1000 / 4410 of the chunk's 0.1 s.
    EXPECT_NEAR(track.NormalChunks().cueTime[3], 0.1 * 1000 / 4410, 1e-6);
    std::set<int32_t> heard;
    // 200 intro and 400 normal picks should reach every used slot. Twenty distinct values is 4
    // intro plus 16 normal.
    for (const int32_t value : Picks(ChunkType::Intro, 200))
        heard.insert(value);
    for (const int32_t value : Picks(ChunkType::Normal, 400))
        heard.insert(value);
    EXPECT_FALSE(heard.contains(1004)) << "intro slot 5 is never heard";
    EXPECT_FALSE(heard.contains(1026)) << "normal slot 17 is never heard";
    EXPECT_EQ(heard.size(), 20u);
}

TEST_F(MusicTrackTest, PicksFallBackInAFixedOrderAndNeverRepeatTheLastChunkOfAList)
{
    // A fixed seed keeps the random picks repeatable.
    MusicRandom::Seed(7);
    struct Case {
        const char* name;
        std::vector<uint32_t> intro, normal, boss, escort;
        // The list each request uses: the first effect value it can give.
        std::vector<std::pair<ChunkType, std::set<int32_t>>> requests;
    };
    // Each case leaves some lists empty, and a request for an empty list must be served from a
    // fallback. Intro falls back to Normal, Boss to Escort and Escort to Normal. When only intro
    // chunks exist, Normal, Boss and Escort all fall back to Intro.
    const std::vector<Case> cases = {
        {"every list", {20000}, {20010}, {20020}, {20030},
            {{ChunkType::Intro, {1000}}, {ChunkType::Normal, {1010}}, {ChunkType::Boss, {1020}},
                {ChunkType::Escort, {1030}}}},
        {"no intro", {}, {20010}, {20020}, {20030}, {{ChunkType::Intro, {1010}}}},
        {"intro only", {20000, 20001}, {}, {}, {},
            {{ChunkType::Normal, {1000, 1001}}, {ChunkType::Boss, {1000, 1001}}, {ChunkType::Escort, {1000, 1001}}}},
        {"no boss", {20000}, {20010}, {}, {20030}, {{ChunkType::Boss, {1030}}}},
        {"no escort", {20000}, {20010}, {20020}, {}, {{ChunkType::Escort, {1010}}}},
        {"no boss or escort", {20000}, {}, {}, {}, {{ChunkType::Boss, {1000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRecordWriter::MusicTrack settings;
        settings.introIDs = c.intro;
        settings.normalIDs = c.normal;
        settings.bossIDs = c.boss;
        settings.escortIDs = c.escort;
        // Per-case stores on the stack. freshTracks is declared after freshEffects, so it is
        // destroyed first, the same order Load releases them.
        SoundEffectManager freshEffects;
        MusicTrackManager freshTracks;
        std::vector<uint32_t> ids;
        for (const auto* list : {&c.intro, &c.normal, &c.boss, &c.escort})
            ids.insert(ids.end(), list->begin(), list->end());
        std::vector<containerbytes::Resource> resources = {
            {"MUTR", 1000, "track", AudioRecordWriter::MusicTrackRecord(settings, MFile::hostEndianness)}};
        for (const uint32_t id : ids)
            resources.push_back({"SEFF", id, "chunk",
                audiotest::ConstantEffect(static_cast<int16_t>(id - 19000), 441, {}, MFile::hostEndianness)});
        audiotest::Container container(resources, MFile::hostEndianness == MFile::kBigEndian);
        ASSERT_TRUE(freshEffects.Initialize());
        ASSERT_TRUE(freshEffects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
        ASSERT_TRUE(freshTracks.Initialize());
        ASSERT_TRUE(freshTracks.ReadMusicTrackResources(container.File(), nullptr));
        MusicTrack fresh;
        ASSERT_TRUE(fresh.Initialize());
        ASSERT_TRUE(fresh.StartMusicTrack(freshTracks.GetMusicTrack(0)));
        for (const auto& [type, values] : c.requests) {
            const SoundHeader* header = nullptr;
            ASSERT_TRUE(fresh.PickNextChunk(type, &header, nullptr, nullptr, nullptr));
            EXPECT_TRUE(values.contains(Value(header))) << static_cast<int>(type) << " gave " << Value(header);
        }
    }

    // Repeats: one normal chunk again and again, two strictly alternating; intro chunks may repeat.
    AudioRecordWriter::MusicTrack settings;
    settings.introIDs = {20000, 20001};
    settings.normalIDs = {20010, 20011};
    settings.bossIDs = {20020};
    Load({{"MUTR", 1000, "track", AudioRecordWriter::MusicTrackRecord(settings, MFile::hostEndianness)}},
        MFile::hostEndianness == MFile::kBigEndian, {20000, 20001, 20010, 20011, 20020});
    ASSERT_TRUE(track.StartMusicTrack(tracks_->GetMusicTrack(0)));
    // A list with one chunk offers no other choice, so the boss chunk repeats.
    EXPECT_EQ(Picks(ChunkType::Boss, 3), (std::vector<int32_t>{1020, 1020, 1020}));
    const std::vector<int32_t> normal = Picks(ChunkType::Normal, 10);
    for (size_t i = 1; i < normal.size(); ++i)
        EXPECT_NE(normal[i], normal[i - 1]);
    // Over 40 picks from two intro chunks, at least one adjacent repeat is expected, since the
    // no-repeat rule is not held for intro picks.
    const std::vector<int32_t> intro = Picks(ChunkType::Intro, 40);
    bool repeated = false;
    for (size_t i = 1; i < intro.size(); ++i)
        repeated = repeated || intro[i] == intro[i - 1];
    EXPECT_TRUE(repeated);
    // Switching lists forgets the last chunk.
    (void)Picks(ChunkType::Normal, 1);
    (void)Picks(ChunkType::Boss, 1);
    // After a Normal pick, a Boss pick records Boss as the last type and index 0 of the boss list,
    // so the normal chunk is no longer remembered.
    EXPECT_EQ(track.GetLastChunkType(), ChunkType::Boss);
    EXPECT_EQ(track.GetLastChunk(), 0u);
}

TEST_F(MusicTrackTest, ATrackWithoutPlayableChunksGivesNothing)
{
    AudioRecordWriter::MusicTrack settings;
    // 25000 lies outside the loaded span and no effects are stored at all, so the normal list
    // resolves to nothing.
    settings.normalIDs = {25000};
    Load({{"MUTR", 1000, "track", AudioRecordWriter::MusicTrackRecord(settings, MFile::hostEndianness)}},
        MFile::hostEndianness == MFile::kBigEndian, {});
    // Starting still succeeds with empty lists; only the pick fails.
    ASSERT_TRUE(track.StartMusicTrack(tracks_->GetMusicTrack(0)));
    const SoundHeader* header = nullptr;
    double duration = -1.0;
    // On failure the outputs are left as they were: header stays null and duration keeps its -1
    // marker.
    EXPECT_FALSE(track.PickNextChunk(ChunkType::Normal, &header, &duration, nullptr, nullptr));
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(duration, -1.0);
}

} // namespace
