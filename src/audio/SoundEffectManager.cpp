// Reading, checking, parsing and the editor side of the sound effect records.
#include "audio/SoundEffectManager.h"

#include "audio/AudioInformationBlock.h"
#include "audio/CompressedSoundHeader.h"
#include "audio/MAudioResource.h"
#include "audio/SampleMemoryGuard.h"
#include "audio/WaveImage.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceIDTranslator.h"
#include "foundation/PropertyRecordReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The head's layout drives flipping, validation, defaults and ID translation for every effect
// record in this file.
const RecordLayout& headLayout = recordLayout<SoundEffectPropertiesResourceHeader>;
constexpr uint32_t kType = SoundEffectPropertiesResourceHeader::kType;

// The block is copied out rather than cast, so its place in the record's bytes need not suit its
// alignment. The caller must supply the block's full size in readable bytes.
AudioInformationBlock ReadInformation(const uint8_t* dataBlock)
{
    AudioInformationBlock information;
    memcpy(&information, dataBlock, sizeof(information));
    return information;
}

} // namespace

// The global store registers itself through the static pointer at construction, in the same way as
// the category store.
SoundEffectManager soundEffectManager;
SoundEffectManager* SoundEffectManager::soundEffectManager = nullptr;

// Each instance replaces the current one and remembers the previous one, so instances nest.
SoundEffectManager::SoundEffectManager()
    : previousInstance(soundEffectManager)
{
    soundEffectManager = this;
}

SoundEffectManager::~SoundEffectManager()
{
    // The store frees its records after this body; nothing may play them by then.
    for (uint32_t index = 0; index < GetResourceCount(); ++index)
        ReleaseSamples(index);
    // The previous instance is restored only when this one is still current.
    if (soundEffectManager == this)
        soundEffectManager = previousInstance;
}

bool SoundEffectManager::Initialize()
{
    LOG_FUNCTION();
    // A second call fails and leaves the store unchanged.
    if (IsInitialized()) {
        LOG_MESSAGE("SoundEffectManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    if (!ResourceManager::Initialize(kType, kFirstID, kCapacity)) {
        LOG_VALUE("Could not initialize resource manager with %lld sound effects.", kCapacity);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool SoundEffectManager::ReadSoundEffectResources(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                                                  ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    if (!IsInitialized()) {
        LOG_MESSAGE("SoundEffectManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    // These are the IDs held before reading. The binary_search below needs them in ascending
    // order, which the store's index order must give.
    std::vector<uint32_t> heldBefore;
    for (uint32_t index = 0; index < GetResourceCount(); ++index)
        heldBefore.push_back(GetResourceIDFromIndex(index));
    if (!AddResourcesFromFile(file, firstID, lastID, progress)) {
        LOG_MESSAGE("Could not load sound effect resources from the resource file.");
        return LOG_FAILURE(false);
    }
    // Only what this call added: the records of an earlier range are in host order already.
    std::vector<uint32_t> added;
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const uint32_t id = GetResourceIDFromIndex(index);
        // For example, holding 20000 and 20001 and reading 20000 to 20100, which brings in 20005,
        // adds only 20005. The two already held are not flipped a second time.
        if (id >= firstID && id <= lastID && !std::binary_search(heldBefore.begin(), heldBefore.end(), id))
            added.push_back(id);
    }
    // Runs even when nothing was added, so the reference and validation passes still cover every
    // record.
    ProcessAddedRecords(added);
    LOG_RETURN(true);
}

bool SoundEffectManager::ReadSoundEffectResource(MResourceFile* file, uint32_t id)
{
    LOG_FUNCTION();
    if (!IsInitialized()) {
        LOG_MESSAGE("SoundEffectManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    // If the load leaves the index unset, an empty list is processed, which still runs the
    // reference and validation passes on every record.
    uint32_t index = kNoIndex;
    if (!AddResourceFromFile(file, id, &index, nullptr)) {
        LOG_MESSAGE("Could not load sound effect resource from the resource file.");
        return LOG_FAILURE(false);
    }
    const uint32_t added[] = {id};
    ProcessAddedRecords(index != kNoIndex ? std::span<const uint32_t>(added) : std::span<const uint32_t>());
    LOG_RETURN(true);
}

void SoundEffectManager::ProcessAddedRecords(std::span<const uint32_t> ids)
{
    // The order matters: frame check, size check, reset of the run-time flag, update of an older
    // version, then the flip into host order. References and validation come only after every
    // added record is flipped, because they read its fields.
    for (const uint32_t id : ids) {
        uint32_t index = 0;
        // An ID not found in the store is skipped.
        if (!GetResourceIndex(id, &index))
            continue;
        const FrameVerdict verdict = CheckRecordFrame(index, kType, ResourceVersionHeader::kFirstVersion);
        // A record the frame check reports as Deleted is skipped.
        if (verdict == FrameVerdict::Deleted)
            continue;
        // A record whose head is cut short would be read and written past its end by every later step.
        if (!CheckRecordSize(index, 0, SoundEffectPropertiesResourceHeader::kSize))
            continue;
        // The flag is a run-time value: whatever the file holds, the sound is parsed afresh.
        MutableEffect(index)->headerReady = 0;
        if (verdict == FrameVerdict::Older)
            (void)UpdateSoundEffectResource(index);
        (void)headLayout.FlipBytes(PropertyRecordReader::Record(*this, index), ResourceVersionHeader::kSize);
    }
    (void)UpdateExternalReferences();
    // Validation covers every record, not only the added ones, and each call first runs the
    // reference pass again.
    for (uint32_t index = 0; index < GetResourceCount(); ++index)
        (void)ValidateSoundEffectProperties(index);
}

std::span<uint8_t> SoundEffectManager::CheckedRecord(uint32_t index) const
{
    // Makes the same three logged checks as the category store; an empty span means failure.
    if (index >= GetResourceCount()) {
        LOG_VALUE("The sound effect resource index %lld is too large.", index);
        LOG_VALUE("There are only %lld sound effect resources.", GetResourceCount());
        return {};
    }
    const MResource* resource = GetResource(index);
    if (resource == nullptr) {
        LOG_VALUE("Unexpectedly found resource for sound effect resource %lld was NULL.", index);
        return {};
    }
    if (resource->GetResourceDataPointer() == nullptr) {
        LOG_VALUE("Unexpectedly found resource data for sound effect resource %lld was NULL.", index);
        return {};
    }
    return PropertyRecordReader::Record(*this, index);
}

// Returns a writable view from a const method. The run-time flag, duration and frame count are
// changed through it. It is null only for an index out of range.
SoundEffectPropertiesResourceHeader* SoundEffectManager::MutableEffect(uint32_t index) const
{
    if (index >= GetResourceCount())
        return nullptr;
    return RecordLayout::View<SoundEffectPropertiesResourceHeader>(PropertyRecordReader::Record(*this, index));
}

const SoundEffectPropertiesResourceHeader* SoundEffectManager::GetSoundEffect(uint32_t index) const
{
    // A read-only view of the same bytes.
    return MutableEffect(index);
}

bool SoundEffectManager::FlipNecessaryBytes(uint32_t index)
{
    LOG_FUNCTION();
    const std::span<uint8_t> record = CheckedRecord(index);
    // An unreachable record fails before any bytes are flipped.
    if (record.empty() || !headLayout.FlipBytes(record, ResourceVersionHeader::kSize))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool SoundEffectManager::UpdateSoundEffectResource(uint32_t index)
{
    LOG_FUNCTION();
    // No field of an older version is changed; the call only confirms that the record can be
    // reached.
    if (CheckedRecord(index).empty())
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool SoundEffectManager::UpdateExternalReferences()
{
    // Parses the audio of each record not yet ready, leaving a record whose flag is 1 alone. One
    // whose parse fails keeps the flag at 0 and is tried again on the next call. The result is
    // always true.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* resource = GetResource(index);
        if (resource == nullptr) {
            LOG_VALUE("Could not obtain sound effect resource %lld.", index);
            continue;
        }
        uint8_t* record = resource->GetResourceDataPointer();
        const uint32_t length = resource->GetResourceLength();
        // Records shorter than the head are skipped before the view is made, so the flag is never
        // read past their end.
        if (record == nullptr || length < SoundEffectPropertiesResourceHeader::kSize) {
            LOG_VALUE("Could not obtain sound effect resource data pointer %lld.", index);
            continue;
        }
        SoundEffectPropertiesResourceHeader* effect = MutableEffect(index);
        if (effect->headerReady == 1)
            continue;
        // Starts from the stored duration. It and the other two fields are written only when
        // parsing succeeds.
        float duration = effect->duration;
        if (SetUpAudioHeader(record + SoundEffectPropertiesResourceHeader::kDataBlockOffset,
                length - SoundEffectPropertiesResourceHeader::kDataBlockOffset, effect->soundHeader, &duration)) {
            // Read after SetUpAudioHeader has just rewritten this block from the parsed WAVE
            // format, so the frame count comes from the fresh values.
            const AudioInformationBlock information =
                ReadInformation(record + SoundEffectPropertiesResourceHeader::kDataBlockOffset);
            effect->duration = duration;
            effect->headerReady = 1;
            effect->sampleFrames =
                WaveImage::FrameCount(information.dataLength, information.bitsPerSample, information.channels);
        }
    }
    return true;
}

bool SoundEffectManager::SetUpAudioHeader(uint8_t* dataBlock, uint32_t length, uint8_t* soundHeader, float* duration)
{
    LOG_FUNCTION();
    // The data block is an information block followed by a WAVE image. A block too short, or
    // without WAVE tags after the information block, fails with nothing written.
    if (dataBlock == nullptr || length < AudioInformationBlock::kSize
        || !WaveImage::HasWaveTags(dataBlock + AudioInformationBlock::kSize, length - AudioInformationBlock::kSize)) {
        LOG_MESSAGE("The sound data found was not in WAVE format.");
        return LOG_FAILURE(false);
    }
    WaveImage::Format format;
    if (!WaveImage::Parse(dataBlock + AudioInformationBlock::kSize, length - AudioInformationBlock::kSize, &format))
        return LOG_FAILURE(false);
    // The information block in the record is overwritten with the WAVE marker, the parsed format
    // and the data length.
    const AudioInformationBlock information{AudioInformationBlock::kFormatWave, format.sampleRate,
        format.bitsPerSample, format.channels, format.dataLength};
    memcpy(dataBlock, &information, sizeof(information));
    if (soundHeader != nullptr) {
        // The fields the parse sets; the others keep what the record holds, its old pointers cleared.
        CompressedSoundHeader header;
        // Copied in and out with memcpy, so soundHeader need not be aligned for the struct.
        memcpy(&header, soundHeader, sizeof(header));
        const CompressedSoundHeader parsed = WaveImage::SoundManagerHeader(format);
        header.samplePointer = {};
        header.numberChannels = parsed.numberChannels;
        header.sampleRate = parsed.sampleRate;
        header.loopStart = 0;
        header.loopEnd = 0;
        header.encode = parsed.encode;
        header.baseFrequency = parsed.baseFrequency;
        header.numberFrames = parsed.numberFrames;
        memcpy(header.aiffSampleRate, parsed.aiffSampleRate, sizeof(header.aiffSampleRate));
        header.markerChunk = {};
        header.format = parsed.format;
        header.stateVariables = {};
        header.leftOverSamples = {};
        header.compressionID = parsed.compressionID;
        header.packetSize = 0;
        header.synthesizerID = 0;
        header.sampleSize = parsed.sampleSize;
        memcpy(soundHeader, &header, sizeof(header));
    }
    // Computes the duration in seconds from the byte count, rate, bits and channels. For example,
    // 88200 bytes at 44100 Hz, 16 bits, mono gives 88200 × 8 / 44100 / 16 / 1 = 1.0.
    if (duration != nullptr) {
        *duration = static_cast<float>(format.dataLength) * 8.0f / static_cast<float>(format.sampleRate)
            / static_cast<float>(format.bitsPerSample) / static_cast<float>(format.channels);
    }
    LOG_MESSAGE("Audio data parsed correctly.");
    LOG_RETURN(true);
}

bool SoundEffectManager::ValidateSoundEffectProperties(uint32_t index)
{
    LOG_FUNCTION();
    (void)UpdateExternalReferences();
    // The reference pass has run first, so the frame count below is compared against a freshly
    // parsed block.
    const std::span<uint8_t> record = CheckedRecord(index);
    // A record shorter than the head, or unreachable (an empty span), fails without any field
    // being touched.
    if (record.size() < SoundEffectPropertiesResourceHeader::kSize)
        return LOG_FAILURE(false);
    uint32_t corrections = 0;
    (void)headLayout.Validate(record, &corrections);
    // The layout's clamps add to corrections; clearing reserved1 is not counted.
    SoundEffectPropertiesResourceHeader* effect = MutableEffect(index);
    memset(effect->reserved1, 0, sizeof(effect->reserved1));
    // The frame count is checked only when the record reaches past the information block. For
    // example, a stored count of 0 against a computed 44100 is replaced and counted as one
    // correction.
    if (record.size() >= SoundEffectPropertiesResourceHeader::kDataBlockOffset + AudioInformationBlock::kSize) {
        const AudioInformationBlock information =
            ReadInformation(record.data() + SoundEffectPropertiesResourceHeader::kDataBlockOffset);
        const uint32_t frames =
            WaveImage::FrameCount(information.dataLength, information.bitsPerSample, information.channels);
        if (frames != effect->sampleFrames) {
            effect->sampleFrames = frames;
            ++corrections;
        }
    }
    // True only when some value changed; failure and an untouched record both give false.
    LOG_RETURN(corrections > 0);
}

bool SoundEffectManager::GetSoundHeader(uint32_t index, SoundHeader* header) const
{
    const SoundEffectPropertiesResourceHeader* effect = GetSoundEffect(index);
    // Only a record whose audio has been parsed (flag 1) can yield a header.
    if (effect == nullptr || header == nullptr || effect->headerReady != 1)
        return false;
    const uint8_t* record = GetResourceDataPointer(index);
    const uint32_t length = GetResourceDataLength(index);
    if (length < SoundEffectPropertiesResourceHeader::kSamplesOffset)
        return false;
    const AudioInformationBlock information =
        ReadInformation(record + SoundEffectPropertiesResourceHeader::kDataBlockOffset);
    // The WAVE data must fit in the bytes after the sample offset. For example, with 1000 bytes
    // there, a data length of 1200 is refused.
    if (information.dataLength > length - SoundEffectPropertiesResourceHeader::kSamplesOffset)
        return false;
    WaveImage::Format format;
    format.sampleRate = information.sampleRate;
    format.channels = static_cast<uint16_t>(information.channels);
    format.bitsPerSample = static_cast<uint16_t>(information.bitsPerSample);
    format.dataLength = information.dataLength;
    // The samples point at the record's own bytes, not a copy.
    format.samples = record + SoundEffectPropertiesResourceHeader::kSamplesOffset;
    *header = WaveImage::PlayableHeader(format);
    // The result is also false when the built header is not playable.
    return header->IsPlayable();
}

void SoundEffectManager::ReleaseSamples(uint32_t index) const
{
    // A record without data has nothing to release; otherwise the whole record length is handed to
    // the guard.
    const uint8_t* record = GetResourceDataPointer(index);
    if (record != nullptr)
        SampleMemoryGuard::Release(record, GetResourceDataLength(index));
}

bool SoundEffectManager::DeleteResource(uint32_t resourceID, bool destroy)
{
    uint32_t index = 0;
    // Samples are released before the base deletes the record. An unknown ID skips the release but
    // is still passed to the base.
    if (GetResourceIndex(resourceID, &index))
        ReleaseSamples(index);
    return ResourceManager::DeleteResource(resourceID, destroy);
}

bool SoundEffectManager::DeleteResources(uint32_t low, uint32_t high)
{
    // Both ends are inclusive: low 20000 and high 20010 release the records with IDs 20000 through
    // 20010.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const uint32_t id = GetResourceIDFromIndex(index);
        if (id >= low && id <= high)
            ReleaseSamples(index);
    }
    return ResourceManager::DeleteResources(low, high);
}

uint32_t SoundEffectManager::CreateNewDefaultSoundEffect(const char* name, const MAudioResource* sound, uint32_t firstID)
{
    LOG_FUNCTION();
    // The unique_ptr frees the resource on every failure below; it is released to the store only
    // after AddResource succeeds.
    auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource());
    if (resource == nullptr) {
        LOG_MESSAGE("Could not create a new sound effect resource.");
        return LOG_FAILURE(0u);
    }
    // Without a sound, the record is the head alone; otherwise the sound's bytes follow the head.
    // For example, a 5000-byte sound makes a record of the head's size plus 5000.
    const uint32_t dataLength = sound != nullptr ? sound->GetResourceDataLength() : 0;
    const uint32_t length = SoundEffectPropertiesResourceHeader::kSize + dataLength;
    // The () zero-fills the buffer, so bytes the defaults do not set start at 0.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[length]());
    if (bytes == nullptr) {
        LOG_VALUE("Could not allocate %lld bytes for the sound effect resource.", length);
        return LOG_FAILURE(0u);
    }
    (void)headLayout.SetDefaults({bytes.get(), SoundEffectPropertiesResourceHeader::kSize});
    const ResourceVersionHeader frame = ResourceVersionHeader::Make(kType, ResourceVersionHeader::kFirstVersion);
    // The frame is written over the start after the defaults, giving the type and first version.
    memcpy(bytes.get(), &frame, sizeof(frame));
    if (dataLength > 0)
        memcpy(bytes.get() + SoundEffectPropertiesResourceHeader::kSize, sound->GetResourceDataPointer(), dataLength);
    // The first free ID from `firstID`; what is returned is the store index, not this ID, with 0
    // on failure.
    const uint32_t id = GetNextUnusedResourceID(firstID);
    if (!resource->CreateResource(kType, id, name, length, bytes.get())) {
        LOG_MESSAGE("Could not create the resource data for the new sound effect resource.");
        return LOG_FAILURE(0u);
    }
    uint32_t index = 0;
    if (!AddResource(resource.get(), &index)) {
        LOG_MESSAGE("Could not add new sound effect resource to sound effect list.");
        return LOG_FAILURE(0u);
    }
    (void)resource.release();
    (void)UpdateExternalReferences();
    LOG_VALUE("Number of sound effects resources now %lld.", GetResourceCount());
    LOG_RETURN(index);
}

bool SoundEffectManager::InitializeFromResource(MResource* resource, uint32_t* idOut, uint32_t firstID)
{
    LOG_FUNCTION();
    // A resource too short for the head is refused before it is given an ID.
    if (resource == nullptr || resource->GetResourceLength() < SoundEffectPropertiesResourceHeader::kSize)
        return LOG_FAILURE(false);
    // Any ID the resource carried is replaced by the first free one from `firstID`.
    const uint32_t id = GetNextUnusedResourceID(firstID);
    resource->SetResourceID(id);
    uint32_t index = 0;
    if (!AddResource(resource, &index))
        return LOG_FAILURE(false);
    if (idOut != nullptr)
        *idOut = id;
    // The flag from the imported bytes is reset, so the following reference pass parses its audio
    // afresh.
    MutableEffect(index)->headerReady = 0;
    (void)UpdateExternalReferences();
    LOG_RETURN(true);
}

bool SoundEffectManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* idOut) const
{
    // A resource too short for the head is never a match.
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr
        || resource->GetResourceLength() < SoundEffectPropertiesResourceHeader::kSize)
        return false;
    const uint8_t* given = resource->GetResourceDataPointer();
    const uint32_t length = resource->GetResourceLength();
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* held = GetResource(index);
        if (held == nullptr || held->GetResourceLength() != length
            || strcmp(held->GetResourceDescription(), resource->GetResourceDescription()) != 0)
            continue;
        const uint8_t* bytes = held->GetResourceDataPointer();
        // Beyond length and name, a match needs equal bytes at 32 to 64 and 324 to 388, and every
        // byte from the data block to the end. Other bytes of the head are not compared, and the
        // first match's ID is reported.
        if (memcmp(bytes + 32, given + 32, 32) != 0 || memcmp(bytes + 324, given + 324, 64) != 0
            || memcmp(bytes + SoundEffectPropertiesResourceHeader::kDataBlockOffset,
                   given + SoundEffectPropertiesResourceHeader::kDataBlockOffset,
                   length - SoundEffectPropertiesResourceHeader::kDataBlockOffset) != 0)
            continue;
        if (idOut != nullptr)
            *idOut = held->GetResourceID();
        return true;
    }
    return false;
}

void SoundEffectManager::TranslateResourceIDs(MResource* resource) const
{
    // ID fields are translated as the head's layout describes them.
    MResourceIDTranslator::TranslateRecordIDs(headLayout, resource);
}
