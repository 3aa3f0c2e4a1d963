// Parsing, copying and freeing of one stored sound.
#include "audio/MAudioResource.h"

#include "audio/SampleMemoryGuard.h"
#include "audio/SoundResourceImage.h"
#include "audio/WaveImage.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <cstring>
#include <new>

namespace {

// The tag CreateAudioResource gives each resource it writes back.
constexpr uint32_t kSdfxType = MResource::MakeType("SDFX");

// Copies into a local, aligned header before any swapping, so the source bytes stay untouched and
// may be unaligned.
template <typename Header>
Header ReadHeader(const uint8_t* bytes, bool swapped)
{
    Header header;
    memcpy(&header, bytes, sizeof(header));
    if (swapped)
        (void)recordLayout<Header>.SwapBytes({reinterpret_cast<uint8_t*>(&header), sizeof(header)});
    return header;
}

} // namespace

MAudioResource::MAudioResource()
    : name(kDefaultName)
{
}

// Only the data and headers are copied here. Unlike assignment, the copy keeps the default name
// rather than the other's name and ID.
MAudioResource::MAudioResource(const MAudioResource& other)
    : name(kDefaultName)
{
    CopyFrom(other);
}

MAudioResource& MAudioResource::operator=(const MAudioResource& other)
{
    Assign(other);
    return *this;
}

MAudioResource& MAudioResource::operator=(const MAudioResource* other)
{
    Assign(other);
    return *this;
}

MAudioResource::~MAudioResource()
{
    ReleaseData();
}

// The resource's data already begins with its information block, so it is taken at offset 0.
bool MAudioResource::InitializeFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    if (resource == nullptr) {
        LOG_MESSAGE("The pointer to the resource object was NULL.");
        return LOG_FAILURE(false);
    }
    if (!TakeData(resource->GetResourceDataPointer(), resource->GetResourceLength(), 0))
        return LOG_FAILURE(false);
    resourceID = resource->GetResourceID();
    name = resource->GetResourceDescription();
    LOG_RETURN(true);
}

bool MAudioResource::InitializeFromAudioResourceData(const uint8_t* bytes, uint32_t size)
{
    LOG_FUNCTION();
    if (bytes == nullptr) {
        LOG_MESSAGE("The pointer to the audio resource data was NULL.");
        return LOG_FAILURE(false);
    }
    if (!TakeData(bytes, size, 0))
        return LOG_FAILURE(false);
    resourceID = kNoResourceID;
    name = kDefaultName;
    LOG_RETURN(true);
}

// Takes a bare image and leaves AudioInformationBlock::kSize zeroed bytes in front of it, which
// parsing fills in for recognised kinds.
bool MAudioResource::InitializeFromAudioData(const uint8_t* image, uint32_t length)
{
    LOG_FUNCTION();
    if (image == nullptr) {
        LOG_MESSAGE("The pointer to the audio resource data was NULL.");
        return LOG_FAILURE(false);
    }
    // Ensures that imageOffset + size inside TakeData cannot wrap around 32 bits.
    if (length > UINT32_MAX - AudioInformationBlock::kSize) {
        LOG_VALUE("Could not allocate memory for %lld bytes of data.", static_cast<uint64_t>(length) + 20);
        return LOG_FAILURE(false);
    }
    if (!TakeData(image, length, AudioInformationBlock::kSize))
        return LOG_FAILURE(false);
    resourceID = kNoResourceID;
    name = kDefaultName;
    LOG_RETURN(true);
}

// Replaces any earlier data. The block is zero-filled, so a reserved information block starts as
// zeros. A size of 0 still allocates one byte and then fails parsing as too short. valid is set
// before ParseAudioData because that function refuses an invalid object. Any parse failure
// releases everything, leaving the object empty and invalid.
bool MAudioResource::TakeData(const uint8_t* bytes, uint32_t size, uint32_t imageOffset)
{
    ReleaseData();
    const uint32_t total = imageOffset + size;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[total > 0 ? total : 1]());
    if (block == nullptr) {
        LOG_VALUE("Could not allocate memory for %lld bytes of data.", total);
        return false;
    }
    if (size > 0 && bytes != nullptr)
        memcpy(block.get() + imageOffset, bytes, size);
    data = std::move(block);
    dataLength = total;
    valid = true;
    if (!ParseAudioData()) {
        LOG_MESSAGE("Could not successfully parse the audio data.");
        ReleaseData();
        return false;
    }
    return true;
}

// The headers are cleared too, so no play header is left pointing into a freed block.
void MAudioResource::ReleaseData()
{
    if (data != nullptr)
        SampleMemoryGuard::Release(data.get(), dataLength);
    data.reset();
    dataLength = 0;
    valid = false;
    playHeader = {};
    compressedHeader = {};
    hasCompressedHeader = false;
}

// Copies into a local struct because the block's first bytes need not be aligned. Data too short
// for the block gives all zeros.
AudioInformationBlock MAudioResource::Information() const
{
    AudioInformationBlock information{};
    if (data != nullptr && dataLength >= AudioInformationBlock::kSize)
        memcpy(&information, data.get(), sizeof(information));
    return information;
}

// Callers reach this only after ParseAudioData has checked that dataLength is at least
// AudioInformationBlock::kSize.
void MAudioResource::StoreInformation(const AudioInformationBlock& information)
{
    memcpy(data.get(), &information, sizeof(information));
}

bool MAudioResource::ParseAudioData()
{
    LOG_FUNCTION();
    if (!valid || data == nullptr || dataLength < AudioInformationBlock::kSize) {
        LOG_VALUE("The audio data of %lld bytes has no room for its information block.", dataLength);
        return LOG_FAILURE(false);
    }
    const uint8_t* image = data.get() + AudioInformationBlock::kSize;
    const uint32_t imageLength = dataLength - AudioInformationBlock::kSize;
    // Reset on every parse, so a sound judged unplayable keeps a null sample pointer and plays
    // nothing.
    playHeader = {};
    hasCompressedHeader = false;
    // An image carrying WAVE tags is parsed as a WAVE file; anything else is treated as an old
    // sound resource.
    const bool parsed = WaveImage::HasWaveTags(image, imageLength) ? ParseWave(image, imageLength)
                                                                   : ParseSoundResource(image, imageLength);
    if (!parsed)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// The information block is rewritten from the parsed format, and the old-system header is built
// for comparisons only.
bool MAudioResource::ParseWave(const uint8_t* image, uint32_t imageLength)
{
    WaveImage::Format format;
    if (!WaveImage::Parse(image, imageLength, &format))
        return false;
    AudioInformationBlock information{AudioInformationBlock::kFormatWave, format.sampleRate, format.bitsPerSample,
        format.channels, format.dataLength};
    StoreInformation(information);
    compressedHeader = WaveImage::SoundManagerHeader(format);
    hasCompressedHeader = true;
    playHeader = WaveImage::PlayableHeader(format);
    return true;
}

bool MAudioResource::ParseSoundResource(const uint8_t* image, uint32_t imageLength)
{
    constexpr uint32_t kHeaderOffset = SoundResourcePrefix::kSize;
    if (imageLength < kHeaderOffset + StandardSoundHeader::kSize) {
        LOG_VALUE("The sound resource of %lld bytes is too short for its header.", imageLength);
        return false;
    }
    // Old resources are big-endian; the format word, which must be 1, tells the order.
    const uint16_t storedFormat = ReadHeader<SoundResourcePrefix>(image, false).format;
    // Stored bytes 00 01 read on a little-endian host give 0x0100. Swapping that yields 1, so the
    // whole resource is read swapped.
    const bool swapped = storedFormat != SoundResourcePrefix::kFormat && __builtin_bswap16(storedFormat) == 1;
    const SoundResourcePrefix prefix = ReadHeader<SoundResourcePrefix>(image, swapped);
    if (prefix.format != SoundResourcePrefix::kFormat) {
        LOG_VALUE("The format, 0x%04llX, was not 0x0001.", prefix.format);
        return false;
    }
    // Only the command's low byte is compared.
    if ((prefix.command & 0xFF) != SoundResourcePrefix::kBufferCommand) {
        LOG_VALUE("The command was %lld, but the 81 expected as bufferCmd.", prefix.command & 0xFF);
        return false;
    }
    // This is the order the resource was stored in. For example, a little-endian host reading
    // swapped data means the data is big-endian.
    const bool bigEndian = swapped == (MFile::hostEndianness == MFile::kLittleEndian);
    const SoundHeader::SampleFormat sixteenBit =
        bigEndian ? SoundHeader::SampleFormat::Signed16Big : SoundHeader::SampleFormat::Signed16Little;
    const uint8_t* header = image + kHeaderOffset;
    const uint8_t encode = header[20];
    AudioInformationBlock information = Information();
    const uint8_t* samples = nullptr;
    uint64_t byteLength = 0;
    uint32_t fixedRate = 0;
    SoundHeader::SampleFormat sampleFormat = SoundHeader::SampleFormat::Unsigned8;
    bool playable = false;

    if (encode == CompressedSoundHeader::kEncodeStandard) {
        LOG_MESSAGE("Sound has standard header.");
        const auto standard = ReadHeader<StandardSoundHeader>(header, swapped);
        // A standard header is always 8-bit mono. Its 16.16 fixed-point rate shifted right by 16
        // gives whole hertz, so 22050 << 16 becomes 22050.
        information = {AudioInformationBlock::kFormatSoundResource, standard.sampleRate >> 16, 8, 1, standard.length};
        samples = header + StandardSoundHeader::kSize;
        byteLength = standard.length;
        fixedRate = standard.sampleRate;
        playable = true;
    } else if (encode == CompressedSoundHeader::kEncodeCompressed || encode == CompressedSoundHeader::kEncodeExtended) {
        if (imageLength < kHeaderOffset + ExtendedSoundHeader::kSize) {
            LOG_VALUE("The sound resource of %lld bytes is too short for its header.", imageLength);
            return false;
        }
        uint32_t channels = 0;
        uint32_t frames = 0;
        uint32_t bits = 0;
        if (encode == CompressedSoundHeader::kEncodeCompressed) {
            LOG_MESSAGE("Sound has a compressed header.");
            const auto compressed = ReadHeader<CompressedSoundHeader>(header, swapped);
            channels = compressed.numberChannels;
            frames = compressed.numberFrames;
            bits = compressed.sampleSize;
            fixedRate = compressed.sampleRate;
            // Only samples stored plainly can be played; real compression leaves the sound silent.
            const bool plain = compressed.compressionID == 0 || compressed.compressionID == -1;
            // Compressed headers name their sample order by tag, while extended ones use the
            // resource's own byte order, as chosen below.
            if (compressed.format == MResource::MakeType("raw ") && bits == 8) {
                playable = plain;
            } else if (compressed.format == MResource::MakeType("twos") && bits == 16) {
                sampleFormat = SoundHeader::SampleFormat::Signed16Big;
                playable = plain;
            } else if (compressed.format == MResource::MakeType("sowt") && bits == 16) {
                sampleFormat = SoundHeader::SampleFormat::Signed16Little;
                playable = plain;
            }
        } else {
            LOG_MESSAGE("Sound has an extended header.");
            const auto extended = ReadHeader<ExtendedSoundHeader>(header, swapped);
            channels = extended.numberChannels;
            frames = extended.numberFrames;
            bits = extended.sampleSize;
            fixedRate = extended.sampleRate;
            sampleFormat = bits == 16 ? sixteenBit : SoundHeader::SampleFormat::Unsigned8;
            playable = bits == 8 || bits == 16;
        }
        // Computed in 64 bits so a huge frame count cannot wrap. For example, 1000 stereo 16-bit
        // frames give 1000 × 2 × 2 = 4000 bytes.
        byteLength = static_cast<uint64_t>(frames) * channels * (bits / 8);
        if (byteLength > UINT32_MAX) {
            LOG_VALUE("The sound claims %lld frames, more than it can hold.", frames);
            return false;
        }
        information = {AudioInformationBlock::kFormatSoundResource, fixedRate >> 16, bits, channels,
            static_cast<uint32_t>(byteLength)};
        samples = header + ExtendedSoundHeader::kSize;
        // Only mono and stereo sounds get a play header.
        playable = playable && (channels == 1 || channels == 2);
    }
    // Any other header kind keeps the information block as stored and plays nothing.

    if (samples != nullptr) {
        // Room runs from the first sample to the image's end. A claim beyond it fails the parse,
        // and the information block is stored only after this check passes.
        const uint64_t room = static_cast<uint64_t>(image + imageLength - samples);
        if (byteLength > room) {
            LOG_VALUE("The sound claims %lld bytes of samples, more than the resource holds.", byteLength);
            return false;
        }
        StoreInformation(information);
    }
    // The play header keeps the 16.16 fixed-point rate. When any condition fails, samples stays
    // null and the sound is silent.
    if (playable && fixedRate != 0 && samples != nullptr) {
        playHeader.samples = samples;
        playHeader.channelCount = static_cast<uint8_t>(information.channels);
        playHeader.format = sampleFormat;
        playHeader.sampleRate = fixedRate;
        playHeader.frameCount = WaveImage::FrameCount(information.dataLength, information.bitsPerSample,
            information.channels);
    }
    return true;
}

// Writes the whole data block, information block included, so InitializeFromResource can read it
// back unchanged. The name is replaced even if creation then fails, and on success the caller
// receives a newly allocated resource.
MResource* MAudioResource::CreateAudioResource(uint32_t id, const char* newName)
{
    LOG_FUNCTION();
    if (!valid) {
        LOG_MESSAGE("The audio resource has not been initialized yet.");
        return LOG_FAILURE(nullptr);
    }
    if (newName != nullptr)
        name = newName;
    auto* resource = new (std::nothrow) MResource();
    if (resource == nullptr) {
        LOG_VALUE("Could not allocate %lld bytes for a new MResource object.", sizeof(MResource));
        return LOG_FAILURE(nullptr);
    }
    if (!resource->CreateResource(kSdfxType, id, name.Data(), dataLength, data.get())) {
        LOG_MESSAGE("Could not create the new resource for this audio data.");
        delete resource;
        return LOG_FAILURE(nullptr);
    }
    LOG_MESSAGE("Successfully created the new resource.");
    LOG_RETURN(resource);
}

void MAudioResource::ClearAudioResource()
{
    ReleaseData();
}

void MAudioResource::Assign(const MAudioResource* other)
{
    LOG_FUNCTION();
    if (other == nullptr) {
        LOG_MESSAGE("Trying to assign from a null resource pointer.");
        LOG_RETURN();
    }
    // Copying from itself would first release the very data it is about to copy.
    if (other == this) {
        LOG_MESSAGE("Trying to copy one resource to itself.");
        LOG_RETURN();
    }
    CopyFrom(*other);
    resourceID = other->resourceID;
    name = other->name;
    LOG_EXIT();
}

void MAudioResource::Assign(const MAudioResource& other)
{
    Assign(&other);
}

// An invalid source, or a failed allocation, leaves this object empty and invalid.
void MAudioResource::CopyFrom(const MAudioResource& other)
{
    ReleaseData();
    if (!other.valid)
        return;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[other.dataLength]);
    if (block == nullptr) {
        LOG_VALUE("Could not allocate memory for %lld bytes of data.", other.dataLength);
        return;
    }
    memcpy(block.get(), other.data.get(), other.dataLength);
    data = std::move(block);
    dataLength = other.dataLength;
    valid = true;
    compressedHeader = other.compressedHeader;
    hasCompressedHeader = other.hasCompressedHeader;
    // The copy's header plays the copy's own samples.
    playHeader = other.playHeader;
    // The source's sample offset within its block is reapplied to this block, so the copy never
    // points into the other object's memory.
    if (other.playHeader.samples != nullptr)
        playHeader.samples = data.get() + (other.playHeader.samples - other.data.get());
}

// These getters read the stored information block and answer 0 for an object holding no valid
// data.
uint32_t MAudioResource::GetAudioFormat() const
{
    return valid ? Information().format : 0;
}

uint32_t MAudioResource::GetSampleRate() const
{
    return valid ? Information().sampleRate : 0;
}

uint32_t MAudioResource::GetBitsPerSample() const
{
    return valid ? Information().bitsPerSample : 0;
}

uint32_t MAudioResource::GetNumberChannels() const
{
    return valid ? Information().channels : 0;
}

uint32_t MAudioResource::GetAudioDataLength() const
{
    return valid ? Information().dataLength : 0;
}

const uint8_t* MAudioResource::GetResourceDataPointer() const
{
    return valid ? data.get() : nullptr;
}

const uint8_t* MAudioResource::GetAudioDataPointer() const
{
    // Skips the information block and points at the stored image.
    return valid ? data.get() + AudioInformationBlock::kSize : nullptr;
}

const SoundHeader* MAudioResource::GetSoundHeaderPointer() const
{
    return valid ? &playHeader : nullptr;
}

const CompressedSoundHeader* MAudioResource::GetCompressedSoundHeader() const
{
    return valid && hasCompressedHeader ? &compressedHeader : nullptr;
}

double MAudioResource::GetSoundDuration() const
{
    if (!valid)
        return 0.0;
    const AudioInformationBlock information = Information();
    if (information.sampleRate == 0 || information.bitsPerSample == 0 || information.channels == 0)
        return 0.0;
    // For example, 176400 bytes of 16-bit stereo at 44100 Hz gives 1411200 ÷ 44100 ÷ 16 ÷ 2 = 1
    // second.
    return static_cast<double>(information.dataLength) * 8.0 / information.sampleRate / information.bitsPerSample
        / information.channels;
}

uint32_t MAudioResource::GetNumberSamples() const
{
    if (!valid)
        return 0;
    const AudioInformationBlock information = Information();
    return WaveImage::FrameCount(information.dataLength, information.bitsPerSample, information.channels);
}
