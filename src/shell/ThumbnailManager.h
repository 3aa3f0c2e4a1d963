// The store of 'THUM' pictures: pilot photographs (kept in the preferences) and score-table pictures.
#pragma once

#include "foundation/ResourceManager.h"

#include <cstdint>

class MResource;
class MResourceFile;
class Thumbnail;

// A resource store of type 'THUM' with the description "Thumbnail Image". Each resource is the common 32-byte
// frame followed by the pixels (Thumbnail::PayloadFormat). Pilot photographs use IDs from 10000 (the preferences
// keep 10000 to 10016), score-table pictures IDs from 20000 (the high-score file keeps 20000 to 21999, one for
// every place of its 100 tables). The store holds every picture either file can keep; adding beyond that fails.
// One object for the run, the global `thumbnailManager` (ThumbnailManager::thumbnailManager). Main thread only.
class ThumbnailManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 10000;
    static constexpr uint32_t kFirstPilotID = 10000;
    static constexpr uint32_t kLastPilotID = 10016;
    static constexpr uint32_t kFirstScoreID = 20000;
    static constexpr uint32_t kLastScoreID = 21999;
    static constexpr uint32_t kCapacity = (kLastPilotID - kFirstPilotID + 1) + (kLastScoreID - kFirstScoreID + 1);
    static constexpr uint32_t kCurrentVersion = 0x01010101;

    ThumbnailManager();
    ~ThumbnailManager();

    [[nodiscard]] bool Initialize();
    // Stores the picture under `id` when that ID is held (replacing it), else under the first free ID at or
    // above firstFreeID. The ID used; kNoResourceID when the picture has no image; 0 when it cannot be stored
    // (the store is full): callers keep kNoResourceID then.
    [[nodiscard]] uint32_t AddThumbnailResource(uint32_t id, const Thumbnail* picture, uint32_t firstFreeID);
    // Every 'THUM' of the range in the preferences file as last saved joins the store. False without a store.
    bool GetThumbnailsFromPreferences(uint32_t firstID, uint32_t lastID);
    // Copies every held picture of the range into the preference store; range IDs no longer held leave it.
    bool AddThumbnailsToPreferences(uint32_t firstID, uint32_t lastID);
    // Loads and checks one picture from an open resource file; true when the store holds it afterwards.
    [[nodiscard]] bool ReadThumbnailResource(MResourceFile* file, uint32_t id);
    [[nodiscard]] bool ReadThumbnailResources(MResourceFile* file, uint32_t firstID, uint32_t lastID);
    // Adds a resource (the store takes it) under the first free ID at or above firstFreeID.
    [[nodiscard]] bool InitializeFromResource(MResource* resource, uint32_t* id, uint32_t firstFreeID);

    bool UpdateThumbnailResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    // A picture whose payload has no valid size is deleted; false then.
    bool ValidateThumbnailProperties(uint32_t index);
    bool UpdateExternalReferences();

    static ThumbnailManager* thumbnailManager;

private:
    [[nodiscard]] bool CheckIndex(uint32_t index);

    bool managerInitialized = false;
};

extern ThumbnailManager thumbnailManager;
