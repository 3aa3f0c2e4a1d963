// Sound effect records: reading both byte orders, parsing the sound in place, refusing records that lie about it.
#include "audio/CompressedSoundHeader.h"
#include "audio/SampleMemoryGuard.h"
#include "audio/SoundEffectManager.h"
#include "foundation/MFile.h"

#include "AudioTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace {

// The expected value of a category slot the record leaves unset; the loud effect fills slots 0 and
// 2 but never slot 1.
constexpr uint32_t kNone = 99999999;

// Turns the test's byte-order flag into the MFile constant that the record writer and the
// loaded-effect helpers take.
uint32_t Order(bool bigEndian)
{
    return bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
}

// Builds one effect record in the given byte order, then lets `change` damage it before it goes
// into the container; with no `change` the record stays as written.
std::vector<uint8_t> Effect(const AudioRecordWriter::SoundEffect& settings, const std::vector<uint8_t>& wave,
                            bool bigEndian, const std::function<void(std::vector<uint8_t>&)>& change = {})
{
    std::vector<uint8_t> record = AudioRecordWriter::SoundEffectRecord(settings, wave, Order(bigEndian));
    if (change)
        change(record);
    return record;
}

// Every record below is built once per byte order, so each expectation has to hold for a
// little-endian and a big-endian file alike.
TEST(SoundEffectManagerTest, RecordsOfEitherByteOrderArriveConvertedValidatedAndReadyToPlayInPlace)
{
    // 22050 frames at 22050 Hz, so the expected duration is 1.0 s and the frame count is 22050.
    const std::vector<uint8_t> mono8 = AudioRecordWriter::Wave8(22050, 1, std::vector<uint8_t>(22050, 140));
    // 11025 samples split over two channels give 5512 frames, and 5512 / 22050 rounds to the
    // expected 0.25 s.
    std::vector<int16_t> stereoSamples(22050 / 2, 1000);
    const std::vector<uint8_t> stereo = audiotest::Wave(22050, 2, stereoSamples);
    // The rate of 22000 Hz is checked below against a fixed literal rather than 22000 << 16,
    // unlike the 22050 Hz sounds.
    const std::vector<uint8_t> quirk = AudioRecordWriter::Wave8(22000, 1, std::vector<uint8_t>(22000, 128));
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian file" : "little-endian file");
        // The level of 3.5 is expected back as 2.0 and the cue flag of 5 as 1, so the manager
        // narrows both fields while it reads.
        AudioRecordWriter::SoundEffect loud;
        loud.categoryIDs[0] = 1000;
        loud.categoryIDs[2] = 1001;
        loud.level = 3.5f;
        loud.cueFlag = 5;
        loud.cueFrame = 11025;
        // A level of -1.0 is expected back as 0.0.
        AudioRecordWriter::SoundEffect quiet;
        quiet.level = -1.0f;
        // In these records the data chunk ID sits at offset 700, its size at 704 and the samples
        // at 708. 20003 renames the chunk, 20004 claims 22051 bytes for 22050 samples, and 20005
        // cuts the record at 600 bytes. The size for 20004 is written with the same flag in both
        // loops, and the log expects 22051 either way, so that field keeps one byte order whatever
        // the file's.
        const std::vector<containerbytes::Resource> resources = {
            {"SEFF", 20000, "8-bit mono", Effect(loud, mono8, bigEndian)},
            {"SEFF", 20001, "16-bit stereo", Effect(quiet, stereo, bigEndian)},
            {"SEFF", 20002, "22000 Hz", Effect({}, quirk, bigEndian)},
            {"SEFF", 20003, "LIST before data", Effect({}, mono8, bigEndian, [](auto& r) { memcpy(&r[700], "LIST", 4); })},
            {"SEFF", 20004, "data past the end",
                Effect({}, mono8, bigEndian, [](auto& r) { containerbytes::Put32(r, 704, 22051, false); })},
            {"SEFF", 20005, "head cut short", Effect({}, mono8, bigEndian, [](auto& r) { r.resize(600); })},
            {"SEFF", 20006, "no frame", Effect({}, mono8, bigEndian, [](auto& r) { memcpy(&r[4], "SERV", 4); })},
            {"SEFF", 20007, "no sound at all", Effect({}, {}, bigEndian)},
        };
        audiotest::Container container(resources, bigEndian);
        LogCapture log;
        SoundEffectManager effects;
        ASSERT_TRUE(effects.Initialize());
        // The manager is read into with no callback, and every record from 20000 to 20007 falls
        // inside the range.
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
        // Deleted records shift the indexes of the others, so the test looks up each ID's index
        // instead of assuming the file's order.
        std::map<uint32_t, uint32_t> indexOf;
        for (uint32_t i = 0; i < effects.GetResourceCount(); ++i)
            indexOf[effects.GetResourceIDFromIndex(i)] = i;
        // Eight records go in; 20005 and 20006 are dropped, which leaves 6.
        ASSERT_EQ(indexOf.size(), 6u) << "the cut head and the missing frame are deleted";
        EXPECT_FALSE(indexOf.contains(20005));
        EXPECT_FALSE(indexOf.contains(20006));
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 20005."));
        EXPECT_TRUE(log.Contains("Deleting resource ID 20006 as a result."));

        struct Expected {
            uint32_t id;
            float duration;
            uint32_t frames;
            float level;
            uint32_t rate;
        };
        // Rates are held shifted left by 16, so 22050 Hz becomes 22050u << 16. The levels 3.5,
        // -1.0 and the default come back as 2.0, 0.0 and 1.0.
        for (const Expected& e : {Expected{20000, 1.0f, 22050, 2.0f, 22050u << 16},
                 Expected{20001, 0.25f, 5512, 0.0f, 22050u << 16}, Expected{20002, 1.0f, 22000, 1.0f, 0x56EE8BA3}}) {
            SCOPED_TRACE(e.id);
            const uint32_t index = indexOf[e.id];
            const SoundEffectPropertiesResourceHeader* effect = effects.GetSoundEffect(index);
            // The unary plus turns each field into a plain value, so the assertion macro never
            // binds a reference to a field of the record struct.
            EXPECT_EQ(+effect->headerReady, 1u);
            EXPECT_FLOAT_EQ(+effect->duration, e.duration);
            EXPECT_EQ(+effect->sampleFrames, e.frames);
            EXPECT_FLOAT_EQ(+effect->level, e.level);
            SoundHeader header;
            ASSERT_TRUE(effects.GetSoundHeader(index, &header));
            // The header's sample pointer lands 708 bytes into the stored record: the sound is
            // parsed where it lies, not copied out.
            EXPECT_EQ(header.samples, effects.GetResourceDataPointer(index) + 708);
            EXPECT_EQ(header.frameCount, e.frames);
            EXPECT_EQ(header.sampleRate, e.rate);
            // The record holds the compressed header as raw bytes, so it is copied into a local
            // struct before its fields are read.
            CompressedSoundHeader stored;
            memcpy(&stored, effect->soundHeader, sizeof(stored));
            EXPECT_EQ(+stored.sampleRate, e.rate);
            EXPECT_EQ(+stored.numberFrames, e.frames);
            EXPECT_EQ(+stored.encode, 0xFE);
        }
        const SoundEffectPropertiesResourceHeader* first = effects.GetSoundEffect(indexOf[20000]);
        EXPECT_EQ(+first->soundCategoryIDs[0], 1000u);
        EXPECT_EQ(+first->soundCategoryIDs[1], kNone);
        EXPECT_EQ(+first->soundCategoryIDs[2], 1001u);
        EXPECT_EQ(+first->cueFlag, 1u);
        EXPECT_EQ(+first->cueFrame, 11025u);

        // These three records stay loaded, unlike 20005 and 20006, but they are never marked ready
        // and yield no sound header.
        for (const uint32_t id : {20003u, 20004u, 20007u}) {
            SCOPED_TRACE(id);
            SoundHeader header;
            EXPECT_EQ(+effects.GetSoundEffect(indexOf[id])->headerReady, 0u);
            EXPECT_FALSE(effects.GetSoundHeader(indexOf[id], &header));
        }
        // Each message matches one of the three kept but unplayable records: the renamed chunk,
        // the oversized claim and the empty sound.
        EXPECT_TRUE(log.Contains("The data chunk ID is not 'data'."));
        EXPECT_TRUE(log.Contains("The data chunk claims 22051 bytes, more than the sound holds."));
        EXPECT_TRUE(log.Contains("The sound data found was not in WAVE format."));
    }
}

TEST(SoundEffectManagerTest, ASecondRangeLeavesTheRecordsOfTheFirstAsTheyWere)
{
    // The file is built in the byte order opposite to the host's, so each record has to be
    // converted once when it is read.
    const bool otherOrder = MFile::hostEndianness == MFile::kLittleEndian;
    AudioRecordWriter::SoundEffect settings;
    settings.categoryIDs[0] = 1000;
    settings.level = 0.75f;
    audiotest::Container container({{"SEFF", 20010, "grouped", audiotest::ConstantEffect(5, 100, settings, Order(otherOrder))},
                                       {"SEFF", 30010, "by ID", audiotest::ConstantEffect(6, 100, settings, Order(otherOrder))}},
        otherOrder);
    SoundEffectManager effects;
    ASSERT_TRUE(effects.Initialize());
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
    ASSERT_EQ(effects.GetResourceCount(), 1u);
    // A copy of the first record's converted bytes, taken before the second range is read.
    const std::vector<uint8_t> before(effects.GetResourceDataPointer(0),
        effects.GetResourceDataPointer(0) + effects.GetResourceDataLength(0));
    // Reading 30000..31000 adds only 30010. If the held record were converted a second time its
    // bytes would be swapped back, and `before` would no longer equal `after`.
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 30000, 31000, nullptr));
    ASSERT_EQ(effects.GetResourceCount(), 2u);
    const std::vector<uint8_t> after(effects.GetResourceDataPointer(0),
        effects.GetResourceDataPointer(0) + effects.GetResourceDataLength(0));
    EXPECT_EQ(before, after);
    EXPECT_FLOAT_EQ(+effects.GetSoundEffect(0)->level, 0.75f);
    EXPECT_FLOAT_EQ(+effects.GetSoundEffect(1)->level, 0.75f);
    // The record from the second range is converted as well; its level and category read back as
    // written.
    EXPECT_EQ(+effects.GetSoundEffect(1)->soundCategoryIDs[0], 1000u);

    // Reading one record that is already held adds and converts nothing.
    EXPECT_TRUE(effects.ReadSoundEffectResource(container.File(), 20010));
    EXPECT_EQ(std::vector<uint8_t>(effects.GetResourceDataPointer(0),
                  effects.GetResourceDataPointer(0) + effects.GetResourceDataLength(0)),
        before);
}

TEST(SoundEffectManagerTest, DeletingRecordsFirstReleasesTheirSamples)
{
    using Ranges = std::vector<std::pair<uintptr_t, uintptr_t>>;
    Ranges released;
    // The guard calls this back with the begin and end address of every range whose samples are
    // released; the test keeps them in order.
    ASSERT_TRUE(SampleMemoryGuard::Register(&released, [](void* owner, uintptr_t begin, uintptr_t end) {
        static_cast<Ranges*>(owner)->emplace_back(begin, end);
    }));
    audiotest::Container container({{"SEFF", 20000, "a", audiotest::ConstantEffect(1, 10, {}, MFile::hostEndianness)},
                                       {"SEFF", 20001, "b", audiotest::ConstantEffect(1, 10, {}, MFile::hostEndianness)},
                                       {"SEFF", 30000, "c", audiotest::ConstantEffect(1, 10, {}, MFile::hostEndianness)}},
        MFile::hostEndianness == MFile::kBigEndian);
    SoundEffectManager effects;
    ASSERT_TRUE(effects.Initialize());
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 31000, nullptr));
    // A record's byte range, [begin, begin + length), in the form the guard reports it.
    const auto range = [&](uint32_t index) {
        const auto first = reinterpret_cast<uintptr_t>(effects.GetResourceDataPointer(index));
        return std::make_pair(first, first + effects.GetResourceDataLength(index));
    };
    // Taken before the delete, because the record's pointer no longer holds once the record is
    // gone.
    const auto single = range(2);
    EXPECT_TRUE(effects.DeleteResource(30000, true));
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], single);
    // Once 30000 is gone, the two 20000-range records sit at indexes 0 and 1, and their ranges are
    // expected back in that order.
    const Ranges both{range(0), range(1)};
    EXPECT_TRUE(effects.DeleteResources(20000, 21000));
    EXPECT_EQ(Ranges(released.begin() + 1, released.end()), both);
    EXPECT_EQ(effects.GetResourceCount(), 0u);
    // Unregistering stops the guard from calling back into `released` after this local vector is
    // destroyed.
    SampleMemoryGuard::Unregister(&released);
}

} // namespace
