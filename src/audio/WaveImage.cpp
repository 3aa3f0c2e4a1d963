// The canonical WAVE parser and writer shared by the sound library and the sound effect records.
#include "audio/WaveImage.h"

#include "audio/WaveFileHeader.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <cmath>
#include <cstring>

namespace {

// Compares exactly four bytes and ignores the literal's closing zero; the caller must make sure
// `offset + 4` lies within the image.
bool TagAt(const uint8_t* image, size_t offset, const char (&tag)[5])
{
    return memcmp(image + offset, tag, 4) == 0;
}

} // namespace

bool WaveImage::HasWaveTags(const uint8_t* image, size_t length)
{
    // Twelve bytes are enough to cover both tags, at bytes 0–3 and 8–11.
    return image != nullptr && length >= 12 && TagAt(image, 0, "RIFF") && TagAt(image, 8, "WAVE");
}

bool WaveImage::Parse(const uint8_t* image, size_t length, Format* format)
{
    LOG_FUNCTION();
    // Past this check all 44 header bytes can be read, so the tag tests at bytes 12 and 36 and the
    // copy below stay inside the image.
    if (image == nullptr || format == nullptr || length < WaveFileHeader::kSize) {
        LOG_VALUE("The sound data of %lld bytes is too short to be a WAVE file.", image != nullptr ? length : 0);
        return LOG_FAILURE(false);
    }
    // The tags are read from the raw image, in file byte order, not from the copy that is swapped
    // below. Parse never checks "RIFF" or "WAVE"; that test belongs to HasWaveTags.
    if (!TagAt(image, 12, "fmt ")) {
        LOG_MESSAGE("The format chunk ID is not 'fmt '.");
        return LOG_FAILURE(false);
    }
    WaveFileHeader header;
    // Reading a copy avoids unaligned access into the caller's image.
    memcpy(&header, image, sizeof(header));
    // WAVE numbers are little-endian in every file.
    if (MFile::hostEndianness != MFile::kLittleEndian)
        (void)recordLayout<WaveFileHeader>.SwapBytes({reinterpret_cast<uint8_t*>(&header), sizeof(header)});

    if (header.formatTag != WaveFileHeader::kPcmFormatTag) {
        LOG_MESSAGE("The wave file is not uncompressed.");
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Found format tag 0x%04llX for uncompressed WAV file.", header.formatTag);
    if (header.formatLength != WaveFileHeader::kFormatChunkLength) {
        LOG_VALUE("The format chunk is %lld bytes, not 16.", header.formatLength);
        return LOG_FAILURE(false);
    }
    LOG_VALUE("The format chunk is %lld bytes, as expected.", header.formatLength);
    if (header.channels != 1 && header.channels != 2) {
        LOG_VALUE("The number of channels is %lld, not 1 or 2.", header.channels);
        return LOG_FAILURE(false);
    }
    if (header.channels == 1)
        LOG_VALUE("Sound has %lld channel for mono sound.", header.channels);
    else
        LOG_VALUE("Sound has %lld channels for stereo sound.", header.channels);
    if (header.bitsPerSample != 8 && header.bitsPerSample != 16) {
        LOG_VALUE("The number of bits per sample is %lld, not 8 or 16.", header.bitsPerSample);
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Sound uses %lld bits per sample.", header.bitsPerSample);
    LOG_VALUE("Sound sample frequency is %lld Hz.", header.sampleRate);
    if (!TagAt(image, 36, "data")) {
        LOG_MESSAGE("The data chunk ID is not 'data'.");
        return LOG_FAILURE(false);
    }
    // A zero from FixedSampleRate marks a rate that a channel cannot play.
    if (SoundHeader::FixedSampleRate(header.sampleRate) == 0) {
        LOG_VALUE("A sample frequency of %lld Hz cannot be played.", header.sampleRate);
        return LOG_FAILURE(false);
    }
    // `length` is at least 44 here, so the subtraction cannot wrap. For example, a 1044-byte image
    // allows at most 1000 data bytes; bytes after the data chunk are accepted and ignored.
    if (header.dataLength > length - WaveFileHeader::kSize) {
        LOG_VALUE("The data chunk claims %lld bytes, more than the sound holds.", header.dataLength);
        return LOG_FAILURE(false);
    }
    format->sampleRate = header.sampleRate;
    format->channels = header.channels;
    format->bitsPerSample = header.bitsPerSample;
    format->dataLength = header.dataLength;
    // The samples point into the caller's image, so `format` is only valid while that image lives.
    format->samples = image + WaveFileHeader::kSize;
    LOG_RETURN(true);
}

std::vector<uint8_t> WaveImage::Build(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels,
                                      std::span<const uint8_t> samples)
{
    WaveFileHeader header{};
    memcpy(header.riffID, "RIFF", 4);
    memcpy(header.waveID, "WAVE", 4);
    memcpy(header.formatID, "fmt ", 4);
    memcpy(header.dataID, "data", 4);
    header.dataLength = static_cast<uint32_t>(samples.size());
    // The RIFF length counts everything after its own 8 bytes: 1000 sample bytes give 1036.
    header.riffLength = header.dataLength + WaveFileHeader::kSize - 8;
    header.formatLength = WaveFileHeader::kFormatChunkLength;
    header.formatTag = WaveFileHeader::kPcmFormatTag;
    header.channels = channels;
    header.sampleRate = sampleRate;
    // For 16-bit stereo, blockAlign is 2 × 2 = 4; at 22050 Hz, byteRate is 88200.
    header.blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    header.byteRate = sampleRate * header.blockAlign;
    header.bitsPerSample = bitsPerSample;

    std::vector<uint8_t> image(WaveFileHeader::kSize + samples.size());
    (void)recordLayout<WaveFileHeader>.WriteRecord(
        {reinterpret_cast<const uint8_t*>(&header), sizeof(header)}, image, MFile::kLittleEndian);
    // Skipping the copy for an empty span keeps memcpy from being given that span's data pointer,
    // which may be null.
    if (!samples.empty())
        memcpy(image.data() + WaveFileHeader::kSize, samples.data(), samples.size());
    return image;
}

uint32_t WaveImage::FrameCount(uint32_t dataLength, uint32_t bitsPerSample, uint32_t channels)
{
    if (bitsPerSample == 0 || channels == 0)
        return 0;
    // The product is taken in 64 bits so that a data length near 4 GB times 8 does not wrap. For
    // example, 1000 bytes of 16-bit stereo give 8000 / 2 / 16 = 250 frames.
    return static_cast<uint32_t>(static_cast<uint64_t>(dataLength) * 8 / channels / bitsPerSample);
}

SoundHeader WaveImage::PlayableHeader(const Format& format)
{
    SoundHeader header;
    header.samples = format.samples;
    header.frameCount = FrameCount(format.dataLength, format.bitsPerSample, format.channels);
    header.channelCount = static_cast<uint8_t>(format.channels);
    // Any size other than 8 is treated as 16-bit; Parse only lets 8 or 16 through.
    header.format = format.bitsPerSample == 8 ? SoundHeader::SampleFormat::Unsigned8
                                              : SoundHeader::SampleFormat::Signed16Little;
    header.sampleRate = SoundHeader::FixedSampleRate(format.sampleRate);
    return header;
}

CompressedSoundHeader WaveImage::SoundManagerHeader(const Format& format)
{
    CompressedSoundHeader header{};
    header.numberChannels = format.channels;
    header.sampleRate = SoundHeader::FixedSampleRate(format.sampleRate);
    header.encode = CompressedSoundHeader::kEncodeCompressed;
    header.baseFrequency = CompressedSoundHeader::kBaseFrequency;
    header.numberFrames = FrameCount(format.dataLength, format.bitsPerSample, format.channels);
    WriteExtended(static_cast<double>(format.sampleRate), header.aiffSampleRate);
    // This type follows the same 8-bit versus 16-bit split as PlayableHeader.
    header.format = format.bitsPerSample == 8 ? MResource::MakeType("raw ") : MResource::MakeType("sowt");
    header.compressionID = CompressedSoundHeader::kFixedCompression;
    header.sampleSize = format.bitsPerSample;
    return header;
}

void WaveImage::WriteExtended(double value, uint8_t (&bytes)[10])
{
    memset(bytes, 0, sizeof(bytes));
    // Zero, negative, NaN and infinite values all leave the ten bytes zeroed; the negated
    // comparison also catches NaN.
    if (!(value > 0.0) || !std::isfinite(value))
        return;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent); // value = fraction × 2^exponent, fraction in [0.5, 1)
    // Scaling by 2^64 puts the fraction's leading 1 at bit 63, the explicit integer bit of the
    // 80-bit format; since the fraction is below 1, the result fits. For 22050, frexp gives
    // exponent 15, so the biased exponent is 15 − 1 + 16383 = 16397.
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    const uint32_t biased = static_cast<uint32_t>(exponent - 1 + 16383);
    // The exponent and mantissa are stored big-endian.
    bytes[0] = static_cast<uint8_t>(biased >> 8);
    bytes[1] = static_cast<uint8_t>(biased);
    for (int i = 0; i < 8; ++i)
        bytes[2 + i] = static_cast<uint8_t>(mantissa >> (56 - 8 * i));
}
