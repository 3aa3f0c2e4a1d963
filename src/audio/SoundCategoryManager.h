// The store of the scenario's sound categories ('SCAT' records, IDs 1000 to 1200, at most 200).
#pragma once

#include "audio/SoundCategoryPropertiesResource.h"
#include "foundation/ResourceManager.h"

#include <cstdint>

class MResourceFile;

// The global `soundCategoryManager`. Game objects name categories by ID in their records and resolve them to
// indexes of this store; the effect channels keep one play list per index. Filled at each scenario load, before
// the effects; emptied when the scenario's data is destroyed. After reading, every record held is 2088 bytes, in
// host order and within its limits. Main thread only.
class SoundCategoryManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1200;
    static constexpr uint32_t kCapacity = 200;

    SoundCategoryManager();
    ~SoundCategoryManager();

    // Once: the store for 'SCAT' records.
    [[nodiscard]] bool Initialize();
    bool ReadSoundCategoryResources(MResourceFile* file);

    // The steps after loading on every record held, in the current byte order; tests and the fuzzer enter here.
    void ProcessRecords();
    bool FlipNecessaryBytes(uint32_t index);
    // Older records keep their words; one too short to hold them is refused (deleted by the reader).
    bool UpdateSoundCategoryResource(uint32_t index);
    // True when a value was brought back into its range.
    bool ValidateSoundCategoryProperties(uint32_t index);
    // A category names nothing: this only checks that every record can be had. Always true.
    bool UpdateExternalReferences();

    // Editor side: lists the effects (IDs 20000 to 21000) of the category for a level's resource list.
    void AddResourceListInfo(uint32_t listIndex, uint32_t categoryID);
    // Editor side: a default record under the first free ID from 1000, named `name`; its index, 0 on failure.
    uint32_t CreateNewDefaultSoundCategory(const char* name);
    bool InitializeFromResource(MResource* resource, uint32_t* idOut);
    [[nodiscard]] bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* idOut) const;

    // The record at a store index, null when there is none.
    [[nodiscard]] const SoundCategoryPropertiesResource* GetSoundCategory(uint32_t index) const;

    static SoundCategoryManager* soundCategoryManager;

private:
    // The bytes of the record at `index`, or an empty span after the index, resource or data messages.
    [[nodiscard]] std::span<uint8_t> CheckedRecord(uint32_t index) const;
    bool UpdateOlderRecord(uint32_t index);
    bool ResolveReferences() { return UpdateExternalReferences(); }

    SoundCategoryManager* previousInstance = nullptr;

    friend struct SoundCategoryFamily;
};

extern SoundCategoryManager soundCategoryManager;
