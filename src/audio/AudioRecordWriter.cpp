// The audio record writers: every record from its one layout description.
#include "audio/AudioRecordWriter.h"

#include "audio/AudioInformationBlock.h"
#include "audio/MusicTrackPropertiesResource.h"
#include "audio/SoundCategoryPropertiesResource.h"
#include "audio/SoundEffectPropertiesResourceHeader.h"
#include "audio/WaveFileHeader.h"
#include "audio/WaveImage.h"
#include "foundation/MFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Sizes the buffer to the record's in-memory size and lets the record's layout write every field
// in the requested byte order. WriteRecord's result is ignored, so the vector is always
// sizeof(Record) bytes long.
template <typename Record>
std::vector<uint8_t> Written(const Record& record, uint32_t endianness)
{
    std::vector<uint8_t> bytes(sizeof(Record));
    (void)recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes,
        endianness);
    return bytes;
}

// Every writer starts here. The layout fills in its defaults first, then the header is overwritten
// with the record's type and the first version, so fields a writer leaves alone keep their layout
// defaults.
template <typename Record>
Record Fresh(uint32_t type)
{
    Record record;
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
    return record;
}

// Reads rate, bits, channels and data length from the WAVE header at the image's start. An image
// shorter than WaveFileHeader::kSize gets a block that is all zeros except the WAVE format. WAVE
// numbers are little-endian, so a big-endian host swaps the copied header before reading it.
AudioInformationBlock InformationOf(std::span<const uint8_t> waveImage)
{
    AudioInformationBlock information{AudioInformationBlock::kFormatWave, 0, 0, 0, 0};
    if (waveImage.size() < WaveFileHeader::kSize)
        return information;
    WaveFileHeader header;
    memcpy(&header, waveImage.data(), sizeof(header));
    if (MFile::hostEndianness != MFile::kLittleEndian)
        (void)recordLayout<WaveFileHeader>.SwapBytes({reinterpret_cast<uint8_t*>(&header), sizeof(header)});
    information.sampleRate = header.sampleRate;
    information.bitsPerSample = header.bitsPerSample;
    information.channels = header.channels;
    information.dataLength = header.dataLength;
    return information;
}

// Builds the data block as MAudioResource reads it back: the information block, copied as
// host-order bytes, followed by the unchanged image.
void AppendDataBlock(std::vector<uint8_t>& bytes, std::span<const uint8_t> waveImage)
{
    const AudioInformationBlock information = InformationOf(waveImage);
    const auto* block = reinterpret_cast<const uint8_t*>(&information);
    bytes.insert(bytes.end(), block, block + sizeof(information));
    bytes.insert(bytes.end(), waveImage.begin(), waveImage.end());
}

// Fills only the first ids.size() slots, so the rest keep the defaults Fresh gave them. Too many
// IDs is refused before anything is copied.
bool CopyIDs(const std::vector<uint32_t>& ids, uint32_t* slots, uint32_t capacity)
{
    if (ids.size() > capacity)
        return false;
    std::copy(ids.begin(), ids.end(), slots);
    return true;
}

} // namespace

std::vector<uint8_t> AudioRecordWriter::SoundCategoryRecord(const SoundCategory& category, uint32_t endianness)
{
    auto record = Fresh<SoundCategoryPropertiesResource>(SoundCategoryPropertiesResource::kType);
    record.playMode = category.playMode;
    record.secondModeWord = category.secondModeWord;
    record.volumeSelector = category.volumeSelector;
    return Written(record, endianness);
}

std::vector<uint8_t> AudioRecordWriter::SoundEffectRecord(const SoundEffect& effect, std::span<const uint8_t> waveImage,
                                                          uint32_t endianness)
{
    auto head = Fresh<SoundEffectPropertiesResourceHeader>(SoundEffectPropertiesResourceHeader::kType);
    std::copy(std::begin(effect.categoryIDs), std::end(effect.categoryIDs), head.soundCategoryIDs);
    head.level = effect.level;
    head.cueFlag = effect.cueFlag;
    head.cueFrame = effect.cueFrame;
    const AudioInformationBlock information = InformationOf(waveImage);
    // The frame count and the duration both come from the same information block that is appended
    // to the record below.
    head.sampleFrames = WaveImage::FrameCount(information.dataLength, information.bitsPerSample, information.channels);
    // The duration is data bytes × 8 ÷ rate ÷ bits ÷ channels. For example, 88200 bytes of 16-bit
    // stereo at 22050 Hz gives 705600 ÷ 22050 ÷ 16 ÷ 2 = 1 second. A zero rate, bit size or
    // channel count leaves the layout's default duration in place.
    if (information.sampleRate != 0 && information.bitsPerSample != 0 && information.channels != 0)
        head.duration = static_cast<float>(information.dataLength) * 8.0f / static_cast<float>(information.sampleRate)
            / static_cast<float>(information.bitsPerSample) / static_cast<float>(information.channels);
    std::vector<uint8_t> bytes = Written(head, endianness);
    AppendDataBlock(bytes, waveImage);
    return bytes;
}

std::vector<uint8_t> AudioRecordWriter::MusicTrackRecord(const MusicTrack& track, uint32_t endianness)
{
    auto record = Fresh<MusicTrackPropertiesResource>(MusicTrackPropertiesResource::kType);
    // A single overfull list makes the whole result empty, and the record built so far is dropped.
    if (!CopyIDs(track.introIDs, record.introIDs, MusicTrackPropertiesResource::kIntroCount)
        || !CopyIDs(track.normalIDs, record.normalIDs, MusicTrackPropertiesResource::kNormalCount)
        || !CopyIDs(track.bossIDs, record.bossIDs, MusicTrackPropertiesResource::kBossCount)
        || !CopyIDs(track.escortIDs, record.escortIDs, MusicTrackPropertiesResource::kEscortCount))
        return {};
    record.crossfadeTime = track.crossfadeTime;
    record.leadTime = track.leadTime;
    return Written(record, endianness);
}

std::vector<uint8_t> AudioRecordWriter::AudioResourceData(std::span<const uint8_t> waveImage)
{
    std::vector<uint8_t> bytes;
    AppendDataBlock(bytes, waveImage);
    return bytes;
}

std::vector<uint8_t> AudioRecordWriter::Wave16(uint32_t sampleRate, uint16_t channels, std::span<const int16_t> samples)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * samples.size());
    // Samples are written low byte first whatever the host order. Casting to uint16_t keeps the
    // two's-complement bits, so −2 becomes 0xFFFE and is written as FE then FF.
    for (const int16_t sample : samples) {
        const auto value = static_cast<uint16_t>(sample);
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return WaveImage::Build(sampleRate, 16, channels, bytes);
}

// The samples are passed through unchanged, since 8-bit samples have no byte order.
std::vector<uint8_t> AudioRecordWriter::Wave8(uint32_t sampleRate, uint16_t channels, std::span<const uint8_t> samples)
{
    return WaveImage::Build(sampleRate, 8, channels, samples);
}
