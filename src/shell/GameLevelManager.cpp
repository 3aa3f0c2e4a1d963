// Game level records: reading with the shared property-record procedure, ID resolution and the repairs of a level.
#include "shell/GameLevelManager.h"

#include "shell/ScenarioConnections.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/MString.h"
#include "foundation/PropertyRecordReader.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

// Singleton pointer; each constructor points it at the new instance, and the destructor clears it
// only if it still points at that instance.
GameLevelManager* GameLevelManager::gameLevelManager = nullptr;
// The global instance is built during static initialisation, so its constructor sets the singleton
// pointer and a default progression before any Initialize call.
GameLevelManager gameLevelManager;

namespace {

using Level = GameLevelPropertiesResource;
using Progression = GameLevelProgressionResource;
using Store = ScenarioConnections::Store;
constexpr uint32_t kNone = Level::kNone;

// Field layouts drive byte flipping, validation and defaults for level records and the
// progression, so those steps need no per-field code here.
const RecordLayout& levelLayout = recordLayout<Level>;
const RecordLayout& progressionLayout = recordLayout<Progression>;

// Views the whole record, header included, as bytes for the layout's Validate and SetDefaults.
std::span<uint8_t> Bytes(Level& level)
{
    return {reinterpret_cast<uint8_t*>(&level), sizeof(level)};
}

// Packed record fields are read and written by value, through their offsets, never through pointers.
uint32_t Word(const Level& level, size_t offset, uint32_t element)
{
    // Reads element `element` of a 4-byte array at `offset` through memcpy, so an unaligned packed
    // field is never dereferenced; for example element 2 reads bytes offset+8 to offset+11.
    uint32_t value = 0;
    memcpy(&value, reinterpret_cast<const uint8_t*>(&level) + offset + 4 * element, 4);
    return value;
}

// Writes the same 4-byte slot Word reads, again through memcpy so alignment does not matter.
void SetWord(Level& level, size_t offset, uint32_t element, uint32_t value)
{
    memcpy(reinterpret_cast<uint8_t*>(&level) + offset + 4 * element, &value, 4);
}

// Resolves `count` IDs of one list in the family's store; returns the number of entries that have an ID.
uint32_t ResolveList(Level& level, Store store, size_t ids, size_t indexes, uint32_t count, const char* message,
                     bool* allFound)
{
    // Every index slot is reset to kNone before its ID is looked at, so an empty slot or an ID not
    // found in the store ends with kNone. The returned count includes entries whose ID was not
    // found, and it counts IDs across gaps: IDs {5, none, 7} give 2. allFound is only ever
    // cleared, so the caller can share one flag across many lists.
    uint32_t withID = 0;
    for (uint32_t entry = 0; entry < count; ++entry) {
        SetWord(level, indexes, entry, kNone);
        const uint32_t id = Word(level, ids, entry);
        if (id == kNone)
            continue;
        ++withID;
        uint32_t index = kNone;
        if (ScenarioConnections::FindRecord(store, id, &index)) {
            SetWord(level, indexes, entry, index);
        } else {
            LOG_VALUE(message, id);
            *allFound = false;
        }
    }
    return withID;
}

// A least and most count the wrong way round are swapped; returns how many entries were.
uint32_t SwapInvertedCounts(Level& level, size_t minimums, size_t maximums, uint32_t count)
{
    // Each inverted pair is swapped in place; for example least 8 and most 3 become least 3 and
    // most 8, and the return goes up by one.
    uint32_t swapped = 0;
    for (uint32_t entry = 0; entry < count; ++entry) {
        const uint32_t least = Word(level, minimums, entry);
        const uint32_t most = Word(level, maximums, entry);
        if (least > most) {
            SetWord(level, minimums, entry, most);
            SetWord(level, maximums, entry, least);
            ++swapped;
        }
    }
    return swapped;
}

// Each macro expands to two comma-separated offsets, filling two parameters of ResolveList or
// SwapInvertedCounts at once.
#define LEVEL_LIST(ids, indexes) offsetof(Level, ids), offsetof(Level, indexes)
#define LEVEL_COUNTS(minimums, maximums) offsetof(Level, minimums), offsetof(Level, maximums)

} // namespace

// The progression is allocated with nothrow; if that fails it stays null, every progression method
// returns early, and Initialize fails.
GameLevelManager::GameLevelManager()
    : progression(new (std::nothrow) Progression {})
{
    gameLevelManager = this;
    if (progression != nullptr)
        CreateNewDefaultGameLevelProgression();
}

GameLevelManager::~GameLevelManager()
{
    initialized = 0;
    if (gameLevelManager == this)
        gameLevelManager = nullptr;
}

// The checks run in order: already initialised, no sprite store, then no progression or a failed
// store set-up. Any failure leaves `initialized` at 0. Success also resets the progression to the
// default.
bool GameLevelManager::Initialize()
{
    LOG_FUNCTION();
    if (initialized != 0) {
        LOG_MESSAGE("GameLevelManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    if (SpriteManager::spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (progression == nullptr || !ResourceManager::Initialize(Level::kType, kFirstID, kCapacity)) {
        LOG_VALUE("Could not initialize resource manager with %d game levels.", kCapacity);
        return LOG_FAILURE(false);
    }
    CreateNewDefaultGameLevelProgression();
    initialized = 1;
    LOG_RETURN(true);
}

// The progression is zeroed, given a fresh header and has every entry set to kNone. This leaves a
// scenario with no levels until one is read.
void GameLevelManager::CreateNewDefaultGameLevelProgression()
{
    if (progression == nullptr)
        return;
    memset(progression.get(), 0, sizeof(Progression));
    progression->header = ResourceVersionHeader::Make(Progression::kType, ResourceVersionHeader::kFirstVersion);
    // The progression's type stands in the version word as well.
    progression->header.versionTag = Progression::kType;
    for (GameLevelProgressionEntry& entry : progression->levels) {
        entry.levelID = kNone;
        entry.levelIndex = kNone;
    }
    progression->numberLevels = 0;
}

// Returns a typed view of the record the shared reader holds at `index`. Callers check for null,
// because the reader may have no record there.
GameLevelPropertiesResource* GameLevelManager::GetGameLevel(uint32_t index) const
{
    return RecordLayout::View<Level>(PropertyRecordReader::Record(*this, index));
}

// A missing file or missing progression resource leaves the progression as it is. The resource is
// freed when this returns, once its bytes have been copied.
void GameLevelManager::ReadProgression(MResourceFile* file)
{
    if (file == nullptr)
        return;
    const std::unique_ptr<MResource> resource(file->GetResource(Progression::kType, Progression::kResourceID));
    if (resource != nullptr)
        (void)LoadProgressionData(resource->GetResourceDataPointer(), resource->GetResourceLength());
}

// Only the first kSize bytes are copied, so longer data is cut off. The results of flipping and
// validation are ignored, so this returns true whenever enough bytes were present.
bool GameLevelManager::LoadProgressionData(const uint8_t* data, uint32_t length)
{
    if (progression == nullptr)
        return false;
    if (data == nullptr || length < Progression::kSize) {
        LOG_VALUE("The game level progression of %d bytes is too short; the scenario has no levels.", length);
        return false;
    }
    memcpy(progression.get(), data, Progression::kSize);
    (void)FlipProgressionPropertiesBytes();
    (void)progressionLayout.Validate({reinterpret_cast<uint8_t*>(progression.get()), Progression::kSize});
    return true;
}

// Only records at least as long as the header but not exactly kSize are resized. For example, a
// record one word short is grown to kSize and the new bytes are zero.
void GameLevelManager::MendRecordLengths()
{
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        MResource* resource = GetResource(index);
        if (resource == nullptr)
            continue;
        const uint32_t length = resource->GetResourceLength();
        // A record too short for its frame is left to the frame check, which deletes it.
        if (length < ResourceVersionHeader::kSize || length == Level::kSize)
            continue;
        LOG_VALUE("A size discrepancy was found for resource %d.", resource->GetResourceID());
        LOG_VALUE("The resource size was       %4d bytes.", length);
        LOG_VALUE("The resource size should be %4d bytes.", Level::kSize);
        // Grown with zero bytes, which validation then repairs; a record that cannot be resized fails the size
        // test of the shared reader and is deleted.
        (void)resource->ResizeResource(Level::kSize);
    }
}

// The progression is reset before it is read, so a missing or short resource leaves this scenario
// with no levels. If adding records fails, the progression is still resolved against whatever
// records were added.
bool GameLevelManager::ReadGameLevelResources(MResourceFile* file, ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    if (initialized == 0) {
        LOG_MESSAGE(gameLevelFamily.notInitializedMessage);
        return LOG_FAILURE(false);
    }
    // Another scenario's progression never stands in for a missing or unusable one.
    CreateNewDefaultGameLevelProgression();
    ReadProgression(file);
    if (!AddResourcesFromFile(file, gameLevelFamily.firstID, gameLevelFamily.lastID, progress)) {
        LOG_MESSAGE(gameLevelFamily.loadFailedMessage);
        (void)ResolveProgression();
        return LOG_FAILURE(false);
    }
    ProcessRecords();
    LOG_RETURN(true);
}

// Lengths must be mended before the shared reader runs, or its size test would delete records that
// could be grown.
void GameLevelManager::ProcessRecords()
{
    MendRecordLengths();
    PropertyRecordReader::ProcessRecords(*this, gameLevelFamily);
}

// Flipping starts after the version header, which stays in file order.
bool GameLevelManager::FlipNecessaryBytes(uint32_t index)
{
    const MResource* resource = GetResource(index);
    if (resource == nullptr) {
        LOG_VALUE("Unexpectedly found resource for game level resource %d was NULL.", index);
        return false;
    }
    if (resource->GetResourceDataPointer() == nullptr) {
        LOG_VALUE("Unexpectedly found resource data for game level resource %d was NULL.", index);
        return false;
    }
    return levelLayout.FlipBytes(PropertyRecordReader::Record(*this, index), ResourceVersionHeader::kSize);
}

// Only checks that the index is in range; nothing in the record is changed.
bool GameLevelManager::UpdateGameLevelResource(uint32_t index)
{
    return index < GetResourceCount();
}

bool GameLevelManager::FlipProgressionPropertiesBytes()
{
    if (progression == nullptr)
        return false;
    // The frame is never examined, so it stays as read.
    return progressionLayout.FlipBytes({reinterpret_cast<uint8_t*>(progression.get()), Progression::kSize},
                                       ResourceVersionHeader::kSize);
}

// Resolves every list's IDs into store indexes and rewrites each list's count from the IDs
// present. It returns false if any ID is not found, but it still resolves all the remaining lists.
bool GameLevelManager::ResolveGameLevel(Level& level)
{
    bool allFound = true;
    // The map's existence is only checked. Its index is derived from the ID even when the lookup
    // fails: map ID 1005 gives index 5. An ID below 1000 leaves mapIndex unchanged.
    if (level.mapID != kNone) {
        if (!ScenarioConnections::FindRecord(Store::Maps, level.mapID, nullptr)) {
            LOG_VALUE("Could not get index for map ID %d.", level.mapID);
            allFound = false;
        }
        if (level.mapID >= 1000)
            level.mapIndex = level.mapID - 1000;
    } else {
        level.mapIndex = kNone;
    }

    level.numberEnemyAircraft = ResolveList(level, Store::EnemyAircraft,
        LEVEL_LIST(enemyAircraftIDs, enemyAircraftIndexes), Level::kEnemyAircraftSlots,
        "Could not get index for enemy aircraft ID %d.", &allFound);
    level.numberGoodies = ResolveList(level, Store::Goodies, LEVEL_LIST(goodyIDs, goodyIndexes), Level::kGoodySlots,
        "Could not get index for goody ID %d.", &allFound);
    level.numberTeleporters = ResolveList(level, Store::Teleporters, LEVEL_LIST(teleporterIDs, teleporterIndexes),
        Level::kTeleporterSlots, "Could not get index for teleporter ID %d.", &allFound);
    level.numberClouds = ResolveList(level, Store::Clouds, LEVEL_LIST(cloudIDs, cloudIndexes), Level::kCloudSlots,
        "Could not get index for cloud ID %d.", &allFound);
    level.numberGroundBosses = ResolveList(level, Store::GroundBosses, LEVEL_LIST(groundBossIDs, groundBossIndexes),
        Level::kUsedBossSlots, "Could not get index for ground boss ID %d.", &allFound);
    level.numberRogues = ResolveList(level, Store::EnemyRogues, LEVEL_LIST(rogueIDs, rogueIndexes),
        Level::kUsedBossSlots, "Could not get index for rogue ID %d.", &allFound);
    level.numberBosses = ResolveList(level, Store::Bosses, LEVEL_LIST(bossIDs, bossIndexes), Level::kUsedBossSlots,
        "Could not get index for boss ID %d.", &allFound);
    level.numberSnakeBosses = ResolveList(level, Store::SnakeBosses, LEVEL_LIST(snakeBossIDs, snakeBossIndexes),
        Level::kUsedBossSlots, "Could not get index for snake boss ID %d.", &allFound);
    // Extra ground bosses resolve against the same store as ground bosses.
    level.numberExtraGroundBosses = ResolveList(level, Store::GroundBosses,
        LEVEL_LIST(extraGroundBossIDs, extraGroundBossIndexes), Level::kUsedBossSlots,
        "Could not get index for extra ground boss ID %d.", &allFound);
    (void)ResolveList(level, Store::Carriers, LEVEL_LIST(carrierID, carrierIndex), 1,
        "Could not get index for carrier ID %d.", &allFound);
    // Presence follows the ID alone, so a carrier whose ID is not found is still marked present
    // with a kNone index.
    level.carrierPresent = level.carrierID != kNone ? 1 : 0;
    // Reinforcements, squadron and secondary entries all resolve against the enemy aircraft store.
    level.numberReinforcements = ResolveList(level, Store::EnemyAircraft,
        LEVEL_LIST(reinforcementIDs, reinforcementIndexes), Level::kWaveSlots,
        "Could not get index for enemy aircraft ID %d.", &allFound);
    level.numberSquadron = ResolveList(level, Store::EnemyAircraft, LEVEL_LIST(squadronIDs, squadronIndexes),
        Level::kWaveSlots, "Could not get index for enemy aircraft ID %d.", &allFound);
    level.numberHelicopters = ResolveList(level, Store::EnemyHelicopters, LEVEL_LIST(helicopterIDs, helicopterIndexes),
        Level::kHelicopterSlots, "Could not get index for enemy helicopter ID %d.", &allFound);
    level.numberSecondary = ResolveList(level, Store::EnemyAircraft, LEVEL_LIST(secondaryIDs, secondaryIndexes),
        Level::kSecondarySlots, "Could not get index for enemy aircraft ID %d.", &allFound);

    // With no sprite store, every billboard image counts as not found and clears allFound.
    const SpriteManager* sprites = SpriteManager::spriteManager;
    level.numberUsableBillboards = 0;
    for (uint32_t slot = 0; slot < Level::kBillboardSlots; ++slot) {
        level.billboardImageIndexes[slot] = kNone;
        const uint32_t imageID = level.billboardImageIDs[slot];
        if (imageID != kNone) {
            uint32_t index = kNone;
            if (sprites != nullptr && sprites->GetSpriteImageIndex(imageID, &index)) {
                level.billboardImageIndexes[slot] = index;
            } else {
                LOG_VALUE("Could not get image index %d for billboard.", imageID);
                allFound = false;
            }
        }
        (void)ResolveList(level, Store::SoundEffects,
            offsetof(Level, billboardSoundIDs) + 4 * slot, offsetof(Level, billboardSoundIndexes) + 4 * slot, 1,
            "Could not get sound index %d for billboard.", &allFound);
        // A slot counts as usable only when it is marked defined and at least one of its image or
        // its sound resolved.
        if (level.billboardDefined[slot] == 1
            && (level.billboardImageIndexes[slot] != kNone || level.billboardSoundIndexes[slot] != kNone))
            ++level.numberUsableBillboards;
    }
    (void)ResolveList(level, Store::SoundEffects, LEVEL_LIST(briefingAudioID, briefingAudioIndex), 1,
        "Could not get sound index %d for briefing audio.", &allFound);
    return allFound;
}

// Resolves every progression entry to an index in this manager's store. The level count is the run
// of IDs before the first empty entry: {3, 4, none, 6} gives 2 levels, yet ID 6 is still resolved.
bool GameLevelManager::ResolveProgression()
{
    if (progression == nullptr)
        return false;
    bool allFound = true;
    uint32_t leading = 0;
    bool gap = false;
    for (GameLevelProgressionEntry& entry : progression->levels) {
        entry.levelIndex = kNone;
        if (entry.levelID == kNone) {
            gap = true;
            continue;
        }
        if (!gap)
            ++leading;
        uint32_t index = kNone;
        if (GetResourceIndex(entry.levelID, &index)) {
            entry.levelIndex = index;
        } else {
            LOG_VALUE("Could not get index for game level ID %d.", entry.levelID);
            allFound = false;
        }
    }
    progression->numberLevels = leading;
    return allFound;
}

// Unreadable records are logged and skipped without failing the pass. The result is false only
// when some ID could not be found, in any level or in the progression.
bool GameLevelManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    bool allFound = true;
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* resource = GetResource(index);
        if (resource == nullptr) {
            LOG_VALUE("Could not obtain game level resource %d.", index);
            continue;
        }
        Level* level = GetGameLevel(index);
        if (level == nullptr) {
            LOG_VALUE("Could not obtain game level resource data pointer %d.", index);
            continue;
        }
        if (!ResolveGameLevel(*level))
            allFound = false;
    }
    if (!ResolveProgression())
        allFound = false;
    if (!allFound) {
        LOG_MESSAGE("There were problems finding all the external references for the game level.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// Each correction below adds one to the returned count, except the reinforcement and squadron
// swaps.
uint32_t GameLevelManager::RepairGameLevel(Level& level)
{
    uint32_t repairs = 0;
    repairs += SwapInvertedCounts(level, LEVEL_COUNTS(enemyAircraftMinimums, enemyAircraftMaximums),
        Level::kEnemyAircraftSlots);
    repairs += SwapInvertedCounts(level, LEVEL_COUNTS(goodyMinimums, goodyMaximums), Level::kGoodySlots);
    repairs += SwapInvertedCounts(level, LEVEL_COUNTS(teleporterMinimums, teleporterMaximums), Level::kTeleporterSlots);
    repairs += SwapInvertedCounts(level, LEVEL_COUNTS(cloudMinimums, cloudMaximums), Level::kCloudSlots);
    repairs += SwapInvertedCounts(level, LEVEL_COUNTS(helicopterMinimums, helicopterMaximums), Level::kHelicopterSlots);
    repairs += SwapInvertedCounts(level, LEVEL_COUNTS(secondaryMinimums, secondaryMaximums), Level::kSecondarySlots);
    // These two lists' swaps are mended without reporting a repair.
    (void)SwapInvertedCounts(level, LEVEL_COUNTS(reinforcementMinimums, reinforcementMaximums), Level::kWaveSlots);
    (void)SwapInvertedCounts(level, LEVEL_COUNTS(squadronMinimums, squadronMaximums), Level::kWaveSlots);

    // The components needed with minimum destruction may not exceed the components needed; for
    // example 7 against 5 becomes 5.
    if (level.componentsRequiredWithMinimumDestruction > level.componentsRequired) {
        level.componentsRequiredWithMinimumDestruction = level.componentsRequired;
        ++repairs;
    }
    // The wave times are compared as floats and swapped as a pair, so the shortest never exceeds
    // the longest.
    const float shortest = level.shortestWaveTime;
    const float longest = level.longestWaveTime;
    if (shortest > longest) {
        level.shortestWaveTime = longest;
        level.longestWaveTime = shortest;
        ++repairs;
    }
    const uint32_t most = level.mostReinforcementWaves;
    const uint32_t fewest = level.fewestReinforcementWaves;
    if (most < fewest) {
        level.mostReinforcementWaves = fewest;
        level.fewestReinforcementWaves = most;
        ++repairs;
    }
    // A display time below one second is reset to 3, not raised to 1; a time above 10 is clamped
    // to 10. For example, 0.5 becomes 3 and 12 becomes 10.
    for (uint32_t slot = 0; slot < Level::kBillboardSlots; ++slot) {
        const float time = level.billboardDisplayTimes[slot];
        if (time < 1.0f) {
            level.billboardDisplayTimes[slot] = 3.0f;
            ++repairs;
        } else if (time > 10.0f) {
            level.billboardDisplayTimes[slot] = 10.0f;
            ++repairs;
        }
    }
    // Only weather settings that are all zero get these defaults, counted as one repair; weatherOn
    // and weatherKind stay 0.
    if (level.weatherOn == 0 && level.weatherKind == 0 && level.weatherFlag == 0 && level.weatherIntensityLevel == 0
        && level.weatherIntensityVariation == 0 && level.weatherIntensityTime == 0 && level.weatherImageScaling == 0
        && level.weatherAnimationRate == 0) {
        level.weatherFlag = 1;
        level.weatherIntensityLevel = 9;
        level.weatherIntensityVariation = 3;
        level.weatherIntensityTime = 5;
        level.weatherImageScaling = 2;
        level.weatherAnimationRate = 4;
        ++repairs;
    }
    return repairs;
}

void GameLevelManager::RepairGameLevelAt(uint32_t index)
{
    Level* level = GetGameLevel(index);
    if (level != nullptr)
        (void)RepairGameLevel(*level);
}

// The result reports whether anything was corrected, not whether the record is valid: 0 layout
// corrections plus 2 repairs returns true. References are refreshed for every level first.
bool GameLevelManager::ValidateGameLevelProperties(uint32_t index)
{
    LOG_FUNCTION();
    if (index >= GetResourceCount()) {
        LOG_VALUE("The game level resource index %d is too large.", index);
        LOG_VALUE("There are only %d game level resources.", GetResourceCount());
        return LOG_FAILURE(false);
    }
    (void)UpdateExternalReferences();
    Level* level = GetGameLevel(index);
    if (level == nullptr)
        return LOG_FAILURE(false);
    uint32_t corrections = 0;
    (void)levelLayout.Validate(Bytes(*level), &corrections);
    corrections += RepairGameLevel(*level);
    LOG_RETURN(corrections > 0);
}

// The layout's defaults are written before the header, so the header is always the fresh one. The
// ID is the first unused one from kFirstID. Both allocations are freed on any failure, and the
// resource is released to the manager only after it has been added, sorted. Failure returns
// kNoIndex.
uint32_t GameLevelManager::CreateNewDefaultGameLevel(const MString* name)
{
    LOG_FUNCTION();
    auto record = std::unique_ptr<Level>(new (std::nothrow) Level {});
    auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource);
    if (record == nullptr || resource == nullptr) {
        LOG_MESSAGE("Could not create a new game level resource.");
        return LOG_FAILURE(kNoIndex);
    }
    (void)levelLayout.SetDefaults(Bytes(*record));
    record->header = ResourceVersionHeader::Make(Level::kType, ResourceVersionHeader::kFirstVersion);
    const uint32_t id = GetNextUnusedResourceID(kFirstID);
    if (!resource->CreateResource(Level::kType, id, name != nullptr ? name->Data() : nullptr, Level::kSize,
                                  reinterpret_cast<const uint8_t*>(record.get()))) {
        LOG_MESSAGE("Could not create the resource data for the new game level.");
        return LOG_FAILURE(kNoIndex);
    }
    uint32_t index = kNoIndex;
    if (!AddResourceSorted(resource.get(), &index)) {
        LOG_MESSAGE("Could not add new game level resource to game level list.");
        return LOG_FAILURE(kNoIndex);
    }
    (void)resource.release();
    LOG_VALUE("Number of game level resources now %d.", GetResourceCount());
    LOG_RETURN(index);
}
