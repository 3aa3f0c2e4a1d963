// The store of one kind of map layer record.
#include "map/LayerRecordManager.h"

#include "foundation/MResourceFile.h"

// Each format takes the kind's lower-case name as its only %s. A count placeholder is written as
// %%d, so snprintf leaves a plain %d for the logger to fill. Longer lines are cut to 159
// characters.
void LayerRecordManager::LogKind(const char* format) const
{
    char line[160];
    snprintf(line, sizeof(line), format, kind.name);
    LOG_MESSAGE(line);
}

// Formats the same way as LogKind, then hands the remaining %d and the value to LOG_VALUE.
void LayerRecordManager::LogKindValue(const char* format, int64_t value) const
{
    char line[160];
    snprintf(line, sizeof(line), format, kind.name);
    LOG_VALUE(line, value);
}

bool LayerRecordManager::Initialize()
{
    LOG_FUNCTION();
    // A second call is refused and logged as a failure, and the manager stays as it was.
    if (initialized) {
        LOG_TEXT("%s object is already initialized.", kind.className);
        return LOG_FAILURE(false);
    }
    // Registers the kind's type and first ID with room for kCapacity records. The flag is set only
    // after this succeeds.
    if (!ResourceManager::Initialize(kind.type, kind.firstID, kCapacity)) {
        char line[160];
        snprintf(line, sizeof(line), "Could not initialize resource manager with %%d %ss.", kind.name);
        LOG_VALUE(line, kCapacity);
        return LOG_FAILURE(false);
    }
    initialized = true;
    LOG_RETURN(true);
}

bool LayerRecordManager::ReadLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_TEXT("%s object is not initialized.", kind.className);
        return LOG_FAILURE(false);
    }
    // Only records with IDs from firstID through lastID are read, so one kind's store never picks
    // up another kind's records.
    if (!AddResourcesFromFile(file, kind.firstID, kind.lastID, progress)) {
        LogKind("Could not load %s resources from the resource file.");
        return LOG_FAILURE(false);
    }
    LogKindValue("Number of %s resources is now %%d.", GetResourceCount());
    LOG_RETURN(true);
}

bool LayerRecordManager::LayerExists(uint32_t resourceID) const
{
    const bool exists = ResourceExists(resourceID);
    char line[160];
    // The two formats differ only in wording; both leave %d for the ID.
    snprintf(line, sizeof(line), exists ? "%s resource %%d does exist." : "%s resource %%d does not exist.",
             kind.capitalName);
    LOG_VALUE(line, resourceID);
    return exists;
}
