// Game level records on the editing side: writing and exporting the progression, taking records over from other
// files, and the completeness checks of a scenario's levels.
#include "shell/GameLevelManager.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/MResourceIDTranslator.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

using Level = GameLevelPropertiesResource;
using Progression = GameLevelProgressionResource;
// The marker an unfilled ID slot or an unresolved index holds (99999999); the checks below take it
// to mean the slot has no usable entry.
constexpr uint32_t kNone = Level::kNone;

// Packed record fields are read by value, through their offsets.
uint32_t Word(const Level& level, size_t offset, uint32_t element)
{
    uint32_t value = 0;
    // Element `element` of a packed uint32_t array is read as four bytes from offset + 4 *
    // element, so element 3 takes bytes offset + 12 to offset + 15; held records are in host
    // order, so the bytes are used as they stand.
    memcpy(&value, reinterpret_cast<const uint8_t*>(&level) + offset + 4 * element, 4);
    return value;
}

// A counted list has an entry when one of its resolved entries asks for at least one unit.
bool HasCountedEntry(const Level& level, size_t indexes, size_t minimums, size_t maximums, uint32_t slots)
{
    // Stops at the first slot whose index resolved and whose least or most units is nonzero: index
    // 7 with least 0 and most 2 counts, while index 99999999 never counts, whatever its units;
    // zero slots gives false.
    for (uint32_t slot = 0; slot < slots; ++slot) {
        if (Word(level, indexes, slot) != kNone
            && (Word(level, minimums, slot) != 0 || Word(level, maximums, slot) != 0))
            return true;
    }
    return false;
}

// Expands a list's name into HasCountedEntry's last four arguments, so COUNTED_LIST(goody,
// Level::kGoodySlots) gives the offsets of goodyIndexes, goodyMinimums and goodyMaximums, then 12;
// every counted list must name its arrays with those three suffixes.
#define COUNTED_LIST(list, slots)                                                                             \
    offsetof(Level, list##Indexes), offsetof(Level, list##Minimums), offsetof(Level, list##Maximums), slots

} // namespace

// Writes the held progression through its layout into a fresh 15284-byte buffer in host byte order
// and wraps it as 'LVLS' resource 1000 with the progression's description; the caller owns the
// result. Both allocations use nothrow, so running out of memory logs and returns null instead of
// throwing.
std::unique_ptr<MResource> GameLevelManager::CreateProgressionResource() const
{
    auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource);
    auto bytes = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[Progression::kSize]);
    // A missing progression is refused along with the allocation failures, so the span below never
    // points at null.
    if (resource == nullptr || bytes == nullptr || progression == nullptr) {
        LOG_MESSAGE("Could not create a new game level progression resource.");
        return nullptr;
    }
    const std::span<const uint8_t> source(reinterpret_cast<const uint8_t*>(progression.get()), Progression::kSize);
    if (!recordLayout<Progression>.WriteRecord(source, {bytes.get(), Progression::kSize}, MFile::hostEndianness)
        || !resource->CreateResource(Progression::kType, Progression::kResourceID, Progression::kDescription,
                                     Progression::kSize, bytes.get())) {
        LOG_MESSAGE("Could not create the resource data for the game level progression.");
        return nullptr;
    }
    return resource;
}

bool GameLevelManager::SaveGameLevelProgressionPropertiesResource(MResourceFile* file) const
{
    LOG_FUNCTION();
    const std::unique_ptr<MResource> resource = CreateProgressionResource();
    if (resource == nullptr)
        return LOG_FAILURE(false);
    if (file == nullptr || !file->AddNewResource(resource.get())) {
        LOG_MESSAGE("Could not add the game level progression resource to the resource file.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool GameLevelManager::ExportGameLevelProgressionPropertiesResource(const char* name, const MPath* folder,
                                                                    MFile* manifest) const
{
    LOG_FUNCTION();
    const std::unique_ptr<MResource> resource = CreateProgressionResource();
    if (resource == nullptr)
        return LOG_FAILURE(false);
    // The heading goes out before ExportSingleResource so the resource's own line follows its "1.
    // "; a failed write is ignored, a null name gives an empty heading, and snprintf cuts a name
    // too long for the 320-byte buffer.
    if (manifest != nullptr) {
        char line[320];
        snprintf(line, sizeof(line), "\r\r%s - one resource\r\r    1. ", name != nullptr ? name : "");
        (void)manifest->WriteText(line);
    }
    if (!MResourceFile::ExportSingleResource(folder, resource.get(), manifest))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// Scans held records in index order and reports the first match on length, description text and
// data bytes; ID and type are not compared. Length is matched before memcmp, so it never reads
// past either record. A null resource or null data returns false and leaves *index as it was.
bool GameLevelManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* index) const
{
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr)
        return false;
    const uint32_t length = resource->GetResourceLength();
    for (uint32_t held = 0; held < GetResourceCount(); ++held) {
        const MResource* record = GetResource(held);
        if (record == nullptr || record->GetResourceDataPointer() == nullptr || record->GetResourceLength() != length
            || strcmp(record->GetResourceDescription(), resource->GetResourceDescription()) != 0
            || memcmp(record->GetResourceDataPointer(), resource->GetResourceDataPointer(), length) != 0)
            continue;
        if (index != nullptr)
            *index = held;
        return true;
    }
    return false;
}

bool GameLevelManager::InitializeFromResource(MResource* resource, uint32_t* id)
{
    LOG_FUNCTION();
    // Only a whole level in host order is taken: the rest of the game reads every held record as one.
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr
        || resource->GetResourceLength() != Level::kSize || resource->GetResourceType() != Level::kType) {
        LOG_MESSAGE("The game level resource to add is not a whole game level.");
        return LOG_FAILURE(false);
    }
    // The caller's resource takes the new ID before the add, so it carries that ID even when
    // AddResourceSorted refuses it.
    const uint32_t newID = GetNextUnusedResourceID(kFirstID);
    resource->SetResourceID(newID);
    // Once added, every held level and the progression are resolved again; that result is ignored,
    // so a level whose lookups fail is still kept and true is returned.
    if (!AddResourceSorted(resource)) {
        LOG_MESSAGE("Could not add new game level resource to game level list.");
        return LOG_FAILURE(false);
    }
    (void)UpdateExternalReferences();
    if (id != nullptr)
        *id = newID;
    LOG_RETURN(true);
}

void GameLevelManager::TranslateResourceIDs(MResource* resource) const
{
    // Works from the level layout, whose Refers markings name the fields that hold record IDs and
    // the types they point to.
    MResourceIDTranslator::TranslateRecordIDs(recordLayout<Level>, resource);
}

// Null entries from GetGameLevel are skipped and count neither as levels nor as having the item:
// with 3 levels of which 2 pass, *count is 2 and the result false; with no levels, *count is 0 and
// the result false.
bool GameLevelManager::CountLevelsWith(bool (*has)(const Level&), uint32_t* count) const
{
    uint32_t levels = 0;
    uint32_t with = 0;
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const Level* level = GetGameLevel(index);
        if (level == nullptr)
            continue;
        ++levels;
        if (has(*level))
            ++with;
    }
    if (count != nullptr)
        *count = with;
    return levels > 0 && with == levels;
}

bool GameLevelManager::StatusLevelsHaveLevels(uint32_t* count) const
{
    // Reads the progression's level count, not the held records; with no progression the count is
    // 0 and the result false.
    const uint32_t levels = progression != nullptr ? progression->numberLevels : 0;
    if (count != nullptr)
        *count = levels;
    return levels > 0;
}

bool GameLevelManager::StatusLevelsHaveLevelNames(uint32_t* count) const
{
    const uint32_t levels = progression != nullptr ? progression->numberLevels : 0;
    uint32_t named = 0;
    // Bounded by 50 as well as numberLevels, so an oversized count cannot index past levels; a
    // name counts when its first byte is not zero. With numberLevels 3 and names on entries 0 and
    // 2, *count is 2 and the result false.
    for (uint32_t entry = 0; entry < levels && entry < Progression::kMaximumLevels; ++entry) {
        if (progression->levels[entry].name[0] != 0)
            ++named;
    }
    if (count != nullptr)
        *count = named;
    return levels > 0 && named == levels;
}

bool GameLevelManager::StatusLevelsHaveBackgroundMaps(uint32_t* count) const
{
    return CountLevelsWith([](const Level& level) { return level.mapID != kNone && level.mapIndex != kNone; }, count);
}

bool GameLevelManager::StatusLevelsHaveEnemyAircraft(uint32_t* count) const
{
    return CountLevelsWith([](const Level& level) {
        return HasCountedEntry(level, COUNTED_LIST(enemyAircraft, Level::kEnemyAircraftSlots));
    }, count);
}

bool GameLevelManager::StatusLevelsHaveEnemyHelicopters(uint32_t* count) const
{
    return CountLevelsWith([](const Level& level) {
        return HasCountedEntry(level, COUNTED_LIST(helicopter, Level::kHelicopterSlots));
    }, count);
}

bool GameLevelManager::StatusLevelsHaveGoodies(uint32_t* count) const
{
    return CountLevelsWith([](const Level& level) {
        return HasCountedEntry(level, COUNTED_LIST(goody, Level::kGoodySlots));
    }, count);
}

bool GameLevelManager::StatusLevelsHaveComponents(uint32_t* count) const
{
    return CountLevelsWith([](const Level& level) {
        // A level counts only with a completion kind from 1 to 4 and a nonzero number of
        // components required.
        return level.completionKind >= 1 && level.completionKind <= 4 && level.componentsRequired != 0;
    }, count);
}

bool GameLevelManager::StatusLevelsHaveCarriers(uint32_t* count) const
{
    return CountLevelsWith([](const Level& level) { return level.carrierPresent != 0 && level.carrierIndex != kNone; },
        count);
}

bool GameLevelManager::StatusLevelsHaveTimeBonus(uint32_t* count) const
{
    return CountLevelsWith([](const Level& level) {
        return level.timeBonusOn != 0 && level.timeBonusTime > 0 && level.timeBonusAmount != 0;
    }, count);
}
