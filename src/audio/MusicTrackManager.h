// The store of the scenario's music tracks ('MUTR' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "audio/MusicTrackPropertiesResource.h"
#include "foundation/ResourceManager.h"

#include <cstdint>

class MResourceFile;
class SoundEffectManager;

// The global `musicTrackManager`. After reading, every record held is exactly 1472 bytes, in host order, within
// its limits, and its index slots hold the sound effect store's indexes of its chunk IDs (99999999 where an ID
// was not found). Main thread only.
class MusicTrackManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1100;
    static constexpr uint32_t kCapacity = 100;

    MusicTrackManager();
    ~MusicTrackManager();

    [[nodiscard]] bool Initialize();
    bool ReadMusicTrackResources(MResourceFile* file, ResourceLoadCallback progress);
    // Resolves every chunk ID of every record; false (logged) when one is not found, empty slots included.
    bool UpdateExternalReferences();
    // The steps after loading on every record held, in the current byte order; tests and the fuzzer enter here.
    void ProcessRecords();
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a time.
    bool ValidateMusicTrackProperties(uint32_t index);
    bool UpdateMusicTrackResource(uint32_t index);

    // Editor side.
    uint32_t CreateNewDefaultMusicTrack(const char* name, uint32_t firstID);
    [[nodiscard]] bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* idOut) const;
    bool InitializeFromResource(MResource* resource, uint32_t* idOut, uint32_t firstID);
    void TranslateResourceIDs(MResource* resource) const;
    void AddResourceListInfo(uint32_t listID, uint32_t trackID) const;

    [[nodiscard]] const MusicTrackPropertiesResource* GetMusicTrack(uint32_t index) const;

    static MusicTrackManager* musicTrackManager;

private:
    [[nodiscard]] bool CheckedIndex(uint32_t index) const;
    void ClearReserved(uint32_t index);

    SoundEffectManager* soundEffectManager = nullptr;
    MusicTrackManager* previousInstance = nullptr;

    friend struct MusicTrackFamily;
};

extern MusicTrackManager musicTrackManager;
