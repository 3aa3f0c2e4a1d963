// The store of the scenario's sound effects ('SEFF' records, IDs 20000 to 31000, at most 1000).
#pragma once

#include "audio/SoundEffectPropertiesResourceHeader.h"
#include "foundation/ResourceManager.h"
#include "platform/SoundHeader.h"

#include <cstdint>
#include <span>

class MAudioResource;
class MResourceFile;

// The global `soundEffectManager`. Effects 20000 to 21000 are grouped into categories by their four category
// slots; 30000 to 31000 are played by ID. Reading a range converts, checks and parses only the records that
// range added, so a second range leaves the first as it was. A record's samples are played in place, so a
// record stays where it is in memory until it is deleted, and DeleteResource and DeleteResources here silence
// every channel that may play it first (SampleMemoryGuard). After reading, every record held is at least its
// 644-byte head long and in host order; one whose sound is missing, not canonical WAVE or longer than the
// record stays with its header-ready flag 0, which the players treat as an effect without data.
class SoundEffectManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 20000;
    static constexpr uint32_t kCapacity = 1000;
    static constexpr uint32_t kFirstCategorizedID = 20000;
    static constexpr uint32_t kLastCategorizedID = 21000;
    static constexpr uint32_t kFirstDirectID = 30000;
    static constexpr uint32_t kLastDirectID = 31000;

    SoundEffectManager();
    ~SoundEffectManager();

    [[nodiscard]] bool Initialize();
    bool ReadSoundEffectResources(MResourceFile* file, uint32_t firstID, uint32_t lastID, ResourceLoadCallback progress);
    bool ReadSoundEffectResource(MResourceFile* file, uint32_t id);

    // The steps after loading for the records of `ids` just added (frame, size, update, conversion from the
    // current byte order), then parsing and validation of the whole store. Tests and the fuzzer enter here with
    // records made in memory.
    void ProcessAddedRecords(std::span<const uint32_t> ids);

    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateSoundEffectResource(uint32_t index);
    // True when it changed the level, the cue flag or the sample frames.
    bool ValidateSoundEffectProperties(uint32_t index);
    // Parses the sound of every record not yet ready. Always true.
    bool UpdateExternalReferences();
    // Parses the data block of `length` bytes (information block, then a canonical WAVE image), rewrites the
    // information block and the old system's header at `soundHeader` (68 bytes), and computes the duration in
    // single precision. False, with the reason logged, for anything it cannot play.
    static bool SetUpAudioHeader(uint8_t* dataBlock, uint32_t length, uint8_t* soundHeader, float* duration);

    // Editor side.
    uint32_t CreateNewDefaultSoundEffect(const char* name, const MAudioResource* sound, uint32_t firstID);
    bool InitializeFromResource(MResource* resource, uint32_t* idOut, uint32_t firstID);
    [[nodiscard]] bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* idOut) const;
    void TranslateResourceIDs(MResource* resource) const;

    // The head of the record at a store index, null when there is none.
    [[nodiscard]] const SoundEffectPropertiesResourceHeader* GetSoundEffect(uint32_t index) const;
    // What a channel plays for the record at `index`: false unless its header-ready flag is 1 and its samples
    // lie within it.
    [[nodiscard]] bool GetSoundHeader(uint32_t index, SoundHeader* header) const;

    // The store's deletions, after silencing whatever may still play the records.
    bool DeleteResource(uint32_t resourceID, bool destroy);
    bool DeleteResources(uint32_t low, uint32_t high);

    static SoundEffectManager* soundEffectManager;

private:
    [[nodiscard]] SoundEffectPropertiesResourceHeader* MutableEffect(uint32_t index) const;
    [[nodiscard]] std::span<uint8_t> CheckedRecord(uint32_t index) const;
    void ReleaseSamples(uint32_t index) const;

    SoundEffectManager* previousInstance = nullptr;
};

extern SoundEffectManager soundEffectManager;
