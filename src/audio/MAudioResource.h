// One sound in memory in its stored form: the 'SDFX' data block of an information block and a sound file image.
#pragma once

#include "audio/AudioInformationBlock.h"
#include "audio/CompressedSoundHeader.h"
#include "foundation/MString.h"
#include "platform/SoundHeader.h"

#include <cstdint>
#include <memory>

class MResource;

// Owns its data block: 20 bytes of information (host order, rewritten by every parse) and then the image, a
// canonical WAVE file or an old sound system resource of format 1. A valid object has parsed its image; its
// header (GetSoundHeaderPointer) points into the object's own data and is what a channel's buffer command plays,
// so the object must outlive every channel that may still play it: ClearAudioResource and the destructor hand
// the bytes to SampleMemoryGuard::Release before freeing them. Every query of an object that is not valid
// answers 0 or null. Main thread only.
class MAudioResource {
public:
    static constexpr uint32_t kNoResourceID = 99999999;
    static constexpr const char* kDefaultName = "Audio Resource";

    MAudioResource();
    // Copies the data block only: the copy has no ID and the default name.
    MAudioResource(const MAudioResource& other);
    MAudioResource& operator=(const MAudioResource& other);
    MAudioResource& operator=(const MAudioResource* other);
    ~MAudioResource();

    // From an 'SDFX' resource: takes its ID and its description as name on success.
    [[nodiscard]] bool InitializeFromResource(const MResource* resource);
    // From a data block (information block and image).
    [[nodiscard]] bool InitializeFromAudioResourceData(const uint8_t* data, uint32_t size);
    // From a bare sound file image.
    [[nodiscard]] bool InitializeFromAudioData(const uint8_t* image, uint32_t length);
    // Reads the image, fills the information block and sets up the header to play.
    [[nodiscard]] bool ParseAudioData();

    // A new 'SDFX' resource with a copy of the data block, owned by the caller; `name`, when given, becomes the
    // object's name first. Null when not valid or on failure.
    [[nodiscard]] MResource* CreateAudioResource(uint32_t id, const char* name);

    void ClearAudioResource();
    void Assign(const MAudioResource* other);
    void Assign(const MAudioResource& other);

    [[nodiscard]] bool IsValid() const { return valid; }
    [[nodiscard]] uint32_t GetAudioFormat() const;
    [[nodiscard]] uint32_t GetSampleRate() const;
    [[nodiscard]] uint32_t GetBitsPerSample() const;
    [[nodiscard]] uint32_t GetNumberChannels() const;
    [[nodiscard]] uint32_t GetAudioDataLength() const;
    [[nodiscard]] const uint8_t* GetResourceDataPointer() const;
    [[nodiscard]] uint32_t GetResourceDataLength() const { return valid ? dataLength : 0; }
    [[nodiscard]] const uint8_t* GetAudioDataPointer() const;
    [[nodiscard]] const SoundHeader* GetSoundHeaderPointer() const;
    // The old system's compressed header of a WAVE sound (null for other images or when not valid).
    [[nodiscard]] const CompressedSoundHeader* GetCompressedSoundHeader() const;
    // Seconds: data length × 8 / rate / bits / channels; 0 when not valid.
    [[nodiscard]] double GetSoundDuration() const;
    // Sample frames: data length × 8 / bits / channels; 0 when not valid.
    [[nodiscard]] uint32_t GetNumberSamples() const;

    [[nodiscard]] uint32_t GetResourceID() const { return resourceID; }
    void SetResourceID(uint32_t id) { resourceID = id; }
    [[nodiscard]] const MString& GetName() const { return name; }

private:
    // Frees earlier data, copies `size` bytes (the image going to byte `imageOffset` of a new block of
    // `imageOffset + size` bytes), marks the object valid and parses it.
    [[nodiscard]] bool TakeData(const uint8_t* bytes, uint32_t size, uint32_t imageOffset);
    void ReleaseData();
    [[nodiscard]] bool ParseWave(const uint8_t* image, uint32_t imageLength);
    [[nodiscard]] bool ParseSoundResource(const uint8_t* image, uint32_t imageLength);
    [[nodiscard]] AudioInformationBlock Information() const;
    void StoreInformation(const AudioInformationBlock& information);
    void CopyFrom(const MAudioResource& other);

    bool valid = false;
    std::unique_ptr<uint8_t[]> data;
    uint32_t dataLength = 0;
    SoundHeader playHeader{};
    CompressedSoundHeader compressedHeader{};
    bool hasCompressedHeader = false;
    uint32_t resourceID = kNoResourceID;
    MString name;
};
