// One stored game out of the store: copy, check value, plane counts, resume level and cheat restore.
#include "shell/SavedGame.h"

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "shell/SavedGameManager.h"

#include <cstring>

SavedGame::SavedGame() = default;

bool SavedGame::Initialize(const MResource* resource)
{
    LOG_FUNCTION();
    if (resource == nullptr) {
        LOG_MESSAGE("The resource is NULL.");
        return LOG_FAILURE(false);
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    if (data == nullptr || resource->GetResourceLength() < sizeof(SavedGamePropertiesResource)) {
        LOG_VALUE("The resource %d is too short to be a saved game.", resource->GetResourceID());
        return LOG_FAILURE(false);
    }
    memcpy(&record, data, sizeof(record));
    resourceID = resource->GetResourceID();
    name = resource->GetResourceDescription();
    CountAircraft();
    initialized = 1;
    return true;
}

bool SavedGame::Initialize(const SavedGamePropertiesResource* properties, uint32_t newResourceID)
{
    LOG_FUNCTION();
    if (properties == nullptr) {
        LOG_MESSAGE("The properties pointer is NULL.");
        return LOG_FAILURE(false);
    }
    memcpy(&record, properties, sizeof(record));
    resourceID = newResourceID;
    name = "Restarted Game";
    CountAircraft();
    initialized = 1;
    return true;
}

void SavedGame::CountAircraft()
{
    // A record that never went through the reader may state more entries than it has.
    uint32_t stated = record.numberAircraft;
    if (stated > SavedGamePropertiesResource::kMaxAircraft)
        stated = SavedGamePropertiesResource::kMaxAircraft;
    numberAircraftActive = 0;
    numberAircraftLost = 0;
    for (uint32_t entry = 0; entry < stated; ++entry) {
        if (record.aircraft[entry].lost == 1)
            ++numberAircraftLost;
        else
            ++numberAircraftActive;
    }
}

bool SavedGame::CompleteInitialization() const
{
    return initialized != 0 && SavedGameManager::ComputeChecksum(record) == record.checksum;
}

uint32_t SavedGame::InitializeSavedGameFromResource(const SavedGamePropertiesResource* properties)
{
    return properties != nullptr ? SavedGameManager::ComputeChecksum(*properties) : 0;
}

uint32_t SavedGame::GetResumeLevelIndex() const
{
    return record.resumeAtLevel == 1 ? record.levelIndex : record.levelIndex + 1;
}

void SavedGame::SetSavedGameCheats() const
{
}
