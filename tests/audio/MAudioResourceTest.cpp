// Stored sounds: parsing canonical WAVE and old sound resources, refusing what is unsafe, copying and freeing.
#include "audio/MAudioResource.h"
#include "audio/SampleMemoryGuard.h"
#include "audio/SoundResourceImage.h"
#include "audio/WaveFileHeader.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include "AudioTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using audiotest::Wave;

// Unsigned 8-bit WAVE samples centre on 128, so the tests fill 8-bit images with 128.
std::vector<uint8_t> Bytes(size_t count, uint8_t value)
{
    return std::vector<uint8_t>(count, value);
}

void Put32LE(std::vector<uint8_t>& image, size_t offset, uint32_t value)
{
    // Patches a header field in place, low byte first: 101 at offset 40 becomes 65 00 00 00.
    for (int i = 0; i < 4; ++i)
        image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put16LE(std::vector<uint8_t>& image, size_t offset, uint16_t value)
{
    image[offset] = static_cast<uint8_t>(value);
    image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(MAudioResourceTest, CanonicalWaveImagesGiveTheirFormatDurationAndPlayedRate)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        uint32_t rate, bits, channels, length;
        double duration;
        uint32_t samples;
        uint32_t playedRate;
        SoundHeader::SampleFormat format;
    };
    // Played rates are 16.16 fixed point: 11025 << 16 is 0x2B110000. The rates 22000 and 11000 are
    // snapped to the old 22 kHz and 11 kHz constants instead. Stereo 16-bit at 4410 frames holds
    // 4410 x 2 channels x 2 bytes = 17640 bytes and lasts 0.1 s.
    const std::vector<Case> cases = {
        {"11025 Hz 8-bit mono", AudioRecordWriter::Wave8(11025, 1, Bytes(11025, 128)), 11025, 8, 1, 11025, 1.0, 11025,
            0x2B110000, SoundHeader::SampleFormat::Unsigned8},
        {"22000 Hz plays at the old 22 kHz rate", AudioRecordWriter::Wave8(22000, 1, Bytes(11000, 128)), 22000, 8, 1,
            11000, 0.5, 11000, SoundHeader::kRate22kHz, SoundHeader::SampleFormat::Unsigned8},
        {"11000 Hz plays at the old 11 kHz rate", AudioRecordWriter::Wave8(11000, 1, Bytes(11000, 128)), 11000, 8, 1,
            11000, 1.0, 11000, SoundHeader::kRate11kHz, SoundHeader::SampleFormat::Unsigned8},
        {"44100 Hz 16-bit stereo", Wave(44100, 2, std::vector<int16_t>(2 * 4410, 7)), 44100, 16, 2, 17640, 0.1, 4410,
            44100u << 16, SoundHeader::SampleFormat::Signed16Little},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MAudioResource sound;
        ASSERT_TRUE(sound.InitializeFromAudioData(c.image.data(), static_cast<uint32_t>(c.image.size())));
        EXPECT_EQ(sound.GetAudioFormat(), 0u);
        EXPECT_EQ(sound.GetSampleRate(), c.rate);
        EXPECT_EQ(sound.GetBitsPerSample(), c.bits);
        EXPECT_EQ(sound.GetNumberChannels(), c.channels);
        EXPECT_EQ(sound.GetAudioDataLength(), c.length);
        EXPECT_DOUBLE_EQ(sound.GetSoundDuration(), c.duration);
        EXPECT_EQ(sound.GetNumberSamples(), c.samples);
        const SoundHeader* header = sound.GetSoundHeaderPointer();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->sampleRate, c.playedRate);
        EXPECT_EQ(header->frameCount, c.samples);
        EXPECT_EQ(header->format, c.format);
        // The header's samples start right after the 44-byte canonical header.
        EXPECT_EQ(header->samples, sound.GetAudioDataPointer() + WaveFileHeader::kSize);
        ASSERT_NE(sound.GetCompressedSoundHeader(), nullptr);
        EXPECT_EQ(sound.GetCompressedSoundHeader()->sampleRate, c.playedRate);
        EXPECT_EQ(sound.GetCompressedSoundHeader()->encode, 0xFE);
        // A sound made from raw data has no resource ID and carries the default name.
        EXPECT_EQ(sound.GetResourceID(), MAudioResource::kNoResourceID);
        EXPECT_STREQ(sound.GetName().Data(), "Audio Resource");
    }
}

TEST(MAudioResourceTest, ImagesThatAreNotCanonicalOrDoNotFitTheirDataAreRefusedWithTheirReason)
{
    // The base image is 22050 Hz mono 8-bit with 100 data bytes. Each case patches one canonical
    // field: 8 'WAVE', 12 'fmt ', 16 format size, 20 format tag, 22 channels, 24 rate, 34 bits, 36
    // 'data' and 40 data size.
    const std::vector<uint8_t> good = AudioRecordWriter::Wave8(22050, 1, Bytes(100, 128));
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a LIST chunk before the data", [](auto& image) { memcpy(image.data() + 36, "LIST", 4); },
            "The data chunk ID is not 'data'."},
        {"24 bits", [](auto& image) { Put16LE(image, 34, 24); }, "The number of bits per sample is 24, not 8 or 16."},
        {"6 channels", [](auto& image) { Put16LE(image, 22, 6); }, "The number of channels is 6, not 1 or 2."},
        {"compressed", [](auto& image) { Put16LE(image, 20, 2); }, "The wave file is not uncompressed."},
        {"a longer format chunk", [](auto& image) { Put32LE(image, 16, 18); }, "The format chunk is 18 bytes, not 16."},
        {"no format chunk", [](auto& image) { memcpy(image.data() + 12, "junk", 4); },
            "The format chunk ID is not 'fmt '."},
        {"RIFF but not WAVE", [](auto& image) { memcpy(image.data() + 8, "AVI ", 4); }, "was not 0x0001."},
        {"data longer than the image", [](auto& image) { Put32LE(image, 40, 101); }, "more than the sound holds"},
        {"cut inside the header", [](auto& image) { image.resize(40); }, "too short to be a WAVE file"},
        {"a rate of 0 Hz", [](auto& image) { Put32LE(image, 24, 0); }, "cannot be played"},
        {"a rate above 16.16", [](auto& image) { Put32LE(image, 24, 96000); }, "cannot be played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = good;
        c.change(image);
        LogCapture log;
        MAudioResource sound;
        // Every refusal leaves the object invalid, with a duration of 0, a rate of 0 and no sound
        // header, and logs both its reason and the general parse message.
        EXPECT_FALSE(sound.InitializeFromAudioData(image.data(), static_cast<uint32_t>(image.size())));
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_TRUE(log.Contains("Could not successfully parse the audio data."));
        EXPECT_FALSE(sound.IsValid());
        EXPECT_EQ(sound.GetSoundDuration(), 0.0);
        EXPECT_EQ(sound.GetSoundHeaderPointer(), nullptr);
        EXPECT_EQ(sound.GetSampleRate(), 0u);
    }
}

// An old sound resource of format 1 with a standard header: 8-bit mono samples after byte 42.
std::vector<uint8_t> SoundResource(bool bigEndian, uint32_t length, uint32_t storedLength, uint8_t command = 81)
{
    // The command word carries the command with its top bit set; the parser accepts only 81.
    SoundResourcePrefix prefix{1, 1, 5, 0x80, 1, static_cast<uint16_t>(0x8000 | command), 0, 20};
    // Holds storedLength apart from the bytes actually written, so a header that claims more than
    // it holds can be built. The rate is 22050 in 16.16.
    StandardSoundHeader header{{0}, storedLength, 22050u << 16, 0, 0, 0, 60};
    // The header is written at byte 20 and the samples follow at 42, filled with 200.
    std::vector<uint8_t> image(SoundResourcePrefix::kSize + StandardSoundHeader::kSize + length, 200);
    const uint32_t order = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    (void)recordLayout<SoundResourcePrefix>.WriteRecord({reinterpret_cast<uint8_t*>(&prefix), sizeof(prefix)},
        {image.data(), SoundResourcePrefix::kSize}, order);
    (void)recordLayout<StandardSoundHeader>.WriteRecord({reinterpret_cast<uint8_t*>(&header), sizeof(header)},
        {image.data() + 20, StandardSoundHeader::kSize}, order);
    return image;
}

TEST(MAudioResourceTest, OldSoundResourcesAreReadInEitherByteOrderWithinTheirLength)
{
    for (const bool bigEndian : {true, false}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::vector<uint8_t> image = SoundResource(bigEndian, 300, 300);
        MAudioResource sound;
        ASSERT_TRUE(sound.InitializeFromAudioData(image.data(), static_cast<uint32_t>(image.size())));
        EXPECT_EQ(sound.GetAudioFormat(), 1u);
        EXPECT_EQ(sound.GetSampleRate(), 22050u);
        EXPECT_EQ(sound.GetBitsPerSample(), 8u);
        EXPECT_EQ(sound.GetNumberChannels(), 1u);
        EXPECT_EQ(sound.GetAudioDataLength(), 300u);
        const SoundHeader* header = sound.GetSoundHeaderPointer();
        EXPECT_EQ(header->frameCount, 300u);
        EXPECT_EQ(header->samples, sound.GetAudioDataPointer() + 42);
        EXPECT_EQ(header->sampleRate, 22050u << 16);
    }
    struct Refusal {
        const char* name;
        std::vector<uint8_t> image;
        const char* message;
    };
    const std::vector<Refusal> refusals = {
        {"samples past the end", SoundResource(true, 300, 301), "more than the resource holds"},
        {"another command", SoundResource(true, 300, 300, 80), "The command was 80, but the 81 expected as bufferCmd."},
        {"too short for its header", std::vector<uint8_t>(30, 0), "too short for its header"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        LogCapture log;
        MAudioResource sound;
        EXPECT_FALSE(sound.InitializeFromAudioData(refusal.image.data(), static_cast<uint32_t>(refusal.image.size())));
        EXPECT_TRUE(log.Contains(refusal.message)) << log.Text();
    }
}

TEST(MAudioResourceTest, ResourcesCopiesAndAssignmentsCarryDataIdentityAndTheirOwnSamples)
{
    const std::vector<uint8_t> block = AudioRecordWriter::AudioResourceData(Wave(22050, 1, std::vector<int16_t>(50, 9)));
    MResource stored;
    ASSERT_TRUE(stored.CreateResource(MResource::MakeType("SDFX"), 1207, "Klaxon", static_cast<uint32_t>(block.size()),
        block.data()));
    MAudioResource sound;
    ASSERT_TRUE(sound.InitializeFromResource(&stored));
    EXPECT_EQ(sound.GetResourceID(), 1207u);
    EXPECT_STREQ(sound.GetName().Data(), "Klaxon");

    // The written resource is the caller's to free, hence the unique_ptr. It keeps the source's
    // bytes under the new type, ID and name.
    const std::unique_ptr<MResource> written(sound.CreateAudioResource(1300, "Siren"));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetResourceType(), MResource::MakeType("SDFX"));
    EXPECT_EQ(written->GetResourceID(), 1300u);
    EXPECT_STREQ(written->GetResourceDescription(), "Siren");
    ASSERT_EQ(written->GetResourceLength(), block.size());
    EXPECT_EQ(memcmp(written->GetResourceDataPointer(), sound.GetResourceDataPointer(), block.size()), 0);

    // A copy keeps the data but not the identity: it has no ID and the default name.
    const MAudioResource copied(sound);
    EXPECT_EQ(copied.GetResourceID(), MAudioResource::kNoResourceID);
    EXPECT_STREQ(copied.GetName().Data(), "Audio Resource");
    MAudioResource assigned;
    assigned = sound;
    // Assignment carries the ID and name. The name reads "Siren" because CreateAudioResource above
    // renamed the source while its ID stayed 1207.
    EXPECT_EQ(assigned.GetResourceID(), 1207u);
    EXPECT_STREQ(assigned.GetName().Data(), "Siren");
    for (const MAudioResource* copy : {&copied, static_cast<const MAudioResource*>(&assigned)}) {
        ASSERT_TRUE(copy->IsValid());
        // Each copy owns its own bytes, and its header is re-pointed at them, 44 bytes in, rather
        // than at the source's.
        EXPECT_NE(copy->GetResourceDataPointer(), sound.GetResourceDataPointer());
        EXPECT_EQ(copy->GetSoundHeaderPointer()->samples, copy->GetAudioDataPointer() + 44);
        EXPECT_EQ(copy->GetNumberSamples(), 50u);
    }

    LogCapture log;
    // A null source and self-assignment are both logged and refused, leaving the ID unchanged.
    assigned.Assign(nullptr);
    assigned.Assign(&assigned);
    EXPECT_TRUE(log.Contains("Trying to assign from a null resource pointer."));
    EXPECT_TRUE(log.Contains("Trying to copy one resource to itself."));
    EXPECT_EQ(assigned.GetResourceID(), 1207u);
    MAudioResource empty;
    // An uninitialised sound writes no resource and returns null.
    EXPECT_EQ(empty.CreateAudioResource(1, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("The audio resource has not been initialized yet."));
    EXPECT_FALSE(empty.InitializeFromResource(nullptr));
    EXPECT_TRUE(log.Contains("The pointer to the resource object was NULL."));
}

TEST(MAudioResourceTest, FreeingASoundFirstTellsTheMixerAndThePlayersToLetGoOfItsSamples)
{
    // Stands in for a player: it records the range of sample memory the guard reports as about to
    // be freed.
    struct Player {
        uintptr_t begin = 0;
        uintptr_t end = 0;
    };
    Player player;
    // The guard calls back with the owner and the freed range [begin, end), before the memory
    // goes.
    ASSERT_TRUE(SampleMemoryGuard::Register(&player, [](void* owner, uintptr_t begin, uintptr_t end) {
        static_cast<Player*>(owner)->begin = begin;
        static_cast<Player*>(owner)->end = end;
    }));
    audiotest::ManualMixer mixer(1);
    std::atomic<int> completions{0};
    // The callback command's second parameter carries the address of completions, passed at 940,
    // so each completion is counted once.
    SoundChannel* channel = mixer.Get().NewChannel([](SoundChannel*, const SoundCommand* command) {
        static_cast<std::atomic<int>*>(command->Param2Pointer())->fetch_add(1);
    });
    ASSERT_NE(channel, nullptr);

    auto sound = std::make_unique<MAudioResource>();
    // One second of the constant 3000 at 44100 Hz, so the sound is still playing after 100
    // rendered frames.
    const std::vector<uint8_t> image = Wave(44100, 1, std::vector<int16_t>(44100, 3000));
    ASSERT_TRUE(sound->InitializeFromAudioData(image.data(), static_cast<uint32_t>(image.size())));
    const auto first = reinterpret_cast<uintptr_t>(sound->GetResourceDataPointer());
    const uintptr_t last = first + sound->GetResourceDataLength();
    ASSERT_TRUE(channel->DoCommand(SoundCommand::BufferCommand(sound->GetSoundHeaderPointer())));
    ASSERT_TRUE(channel->DoCommand(SoundCommand::CallBackCommand(0, &completions)));
    // The first rendered value equals the stored sample, showing the channel is reading the
    // sound's memory.
    EXPECT_EQ(mixer.Render(100)[0], 3000);

    // Destroying the sound first reports exactly its data range to every registered owner.
    sound.reset();
    EXPECT_EQ(player.begin, first);
    EXPECT_EQ(player.end, last);
    const std::vector<int16_t> after = mixer.Render(100);
    EXPECT_EQ(completions.load(), 1) << "the interrupted sound still completes";
    // After the release the channel renders silence, yet its queued callback still runs once.
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t v) { return v == 0; }));
    // Unregistering keeps a later free from writing into this test's stack Player after it is
    // gone.
    SampleMemoryGuard::Unregister(&player);
}

} // namespace
