// The connection points through which the shell reaches the scenario families above it.
#include "shell/ScenarioConnections.h"

#include "audio/MusicTrackManager.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "foundation/Logger.h"

#include <iterator>

namespace {

using Store = ScenarioConnections::Store;
using Description = ScenarioConnections::StoreDescription;

// Takes the four letters plus their NUL, so a code of any other length does not compile.
constexpr uint32_t Type(const char (&code)[5])
{
    return MResource::MakeType(code);
}

// First IDs and capacities as start-up initialises the stores.
constexpr Description kStores[] = {
    {Store::MusicTracks, "music track", Type("MUTR"), 1000, 100},
    {Store::Particles, "particle", Type("PART"), 1000, 300},
    {Store::Projectiles, "projectile", Type("PROJ"), 1000, 500},
    {Store::Debris, "debris", Type("DEBR"), 1000, 100},
    {Store::Explosions, "explosion", Type("EXPL"), 1000, 100},
    {Store::Emitters, "emitter", Type("EMIT"), 1000, 500},
    {Store::Weapons, "weapon", Type("WEAP"), 1000, 500},
    {Store::PlayerAircraft, "player aircraft", Type("SHIP"), 1000, 100},
    {Store::EnemyAircraft, "enemy aircraft", Type("EAIR"), 1000, 250},
    {Store::EnemyHelicopters, "enemy helicopter", Type("EHEL"), 1000, 100},
    {Store::Goodies, "goody", Type("GOOD"), 1000, 100},
    {Store::Clouds, "cloud", Type("MOLN"), 1000, 100},
    {Store::Teleporters, "teleporter", Type("TELE"), 1000, 100},
    {Store::Turrets, "turret", Type("TURR"), 1000, 100},
    {Store::Tentacles, "tentacle", Type("TENT"), 1000, 100},
    {Store::GroundUnits, "ground unit", Type("EGND"), 1000, 100},
    {Store::AirBarriers, "air barrier", Type("EBAR"), 1000, 100},
    {Store::Carriers, "carrier", Type("CARR"), 1000, 25},
    {Store::EnemyRogues, "enemy rogue", Type("EROG"), 1000, 100},
    {Store::Bosses, "boss", Type("BOSS"), 1000, 50},
    {Store::GroundBosses, "ground boss", Type("EGBS"), 1000, 100},
    {Store::SnakeBosses, "snake boss", Type("ESBS"), 1000, 100},
    {Store::Maps, "map", Type("BMAP"), 1000, 100},
    {Store::BackgroundLayers, "background layer", Type("LYRB"), 10000, 100},
    {Store::TileLayers, "tile layer", Type("LYRT"), 40000, 100},
    {Store::ExtraLayers, "extra layer", Type("LYRX"), 50000, 100},
    {Store::GroundUnitLayers, "ground unit layer", Type("LYRG"), 60000, 100},
    {Store::AirBarrierLayers, "air barrier layer", Type("LYRR"), 70000, 100},
    {Store::TypeLayers, "type layer", Type("LYRW"), 80000, 100},
    {Store::ParticleLayers, "particle layer", Type("LYRP"), 90000, 100},
    {Store::BossLayers, "boss layer", Type("LYRO"), 90000, 100},
    {Store::AmbientSoundLayers, "ambient sound layer", Type("LYRS"), 100000, 100},
    {Store::SoundCategories, "sound category", Type("SCAT"), 1000, 200},
    {Store::SoundEffects, "sound effect", Type("SEFF"), 20000, 1000},
};
static_assert(std::size(kStores) == ScenarioConnections::kStoreCount);

// Together with the size assertion above, this checks at compile time that row n describes store
// n, which lets Describe and ConnectStore index kStores by the enum's value.
constexpr bool StoresInOrder()
{
    for (uint32_t store = 0; store < ScenarioConnections::kStoreCount; ++store) {
        if (static_cast<uint32_t>(kStores[store].store) != store)
            return false;
    }
    return true;
}
static_assert(StoresInOrder());

// Items the shell reads itself: the descriptor, the properties, the three sprite ranges, the sounds, the music
// tracks and the game levels.
constexpr bool IsShellItem(uint32_t item)
{
    // These items' read functions in the loader call their managers directly (0 to 6, description
    // through music tracks, and 29, game levels), so ConnectItemReader turns away a reader offered
    // for them.
    return item <= 6 || item == 29;
}

// The audio library's stores, through their global pointers.
ResourceManager* AudioStore(Store store)
{
    // Returns whatever the audio library's global holds, which is null until that manager exists;
    // any other store gives null.
    switch (store) {
    case Store::MusicTracks:
        return MusicTrackManager::musicTrackManager;
    case Store::SoundCategories:
        return SoundCategoryManager::soundCategoryManager;
    case Store::SoundEffects:
        return SoundEffectManager::soundEffectManager;
    default:
        return nullptr;
    }
}

constexpr bool IsAudioStore(Store store)
{
    return store == Store::MusicTracks || store == Store::SoundCategories || store == Store::SoundEffects;
}

} // namespace

// All five are constinit, so their zero values are in place before any constructor runs, including
// those of families that connect early.
constinit ResourceManager* ScenarioConnections::stores[kStoreCount] = {};
constinit ScenarioConnections::ItemReader ScenarioConnections::itemReaders[kItemCount] = {};
constinit ScenarioConnections::PoolConnection ScenarioConnections::pools[kPoolCount] = {};
constinit ScenarioConnections::LoadingScreenConnection ScenarioConnections::loadingScreen = {};
constinit ScenarioConnections::PlayObjectRemoval ScenarioConnections::playObjectRemoval = nullptr;

// An out-of-range value, Store::Count among them, falls back to row 0 (the music tracks) instead
// of reading past the table.
const ScenarioConnections::StoreDescription& ScenarioConnections::Describe(Store store)
{
    const uint32_t number = static_cast<uint32_t>(store);
    return kStores[number < kStoreCount ? number : 0];
}

// Rejects, in order, an out-of-range store, an audio store and an initialised manager of another
// type or first ID. For example, an initialised manager of 'PART' records offered as
// Store::Weapons fails on its type and leaves the slot as it was. Null passes the check and clears
// the slot.
bool ScenarioConnections::ConnectStore(Store store, ResourceManager* manager)
{
    const uint32_t number = static_cast<uint32_t>(store);
    if (number >= kStoreCount)
        return false;
    if (IsAudioStore(store))
        return false;
    const StoreDescription& description = kStores[number];
    // A store that is not set up yet is taken on trust: families connect from their constructors, before
    // start-up initialises them.
    if (manager != nullptr && manager->IsInitialized()
        && (manager->GetResourceType() != description.type || manager->GetFirstID() != description.firstID)) {
        LOG_TEXT("The %s store that was offered holds other records; it is not connected.", description.name);
        return false;
    }
    stores[number] = manager;
    return true;
}

// Audio stores come from their globals whatever was connected, and the others come from their
// slots; Store::Count and beyond give null.
ResourceManager* ScenarioConnections::GetStore(Store store)
{
    const uint32_t number = static_cast<uint32_t>(store);
    if (IsAudioStore(store))
        return AudioStore(store);
    return number < kStoreCount ? stores[number] : nullptr;
}

MResource* ScenarioConnections::GetRecord(Store store, uint32_t index)
{
    const ResourceManager* manager = GetStore(store);
    return manager != nullptr ? manager->GetResource(index) : nullptr;
}

// The no-ID value is refused before the store is asked, and *index is written only on success;
// passing null for index just tests whether the record exists.
bool ScenarioConnections::FindRecord(Store store, uint32_t resourceID, uint32_t* index)
{
    const ResourceManager* manager = GetStore(store);
    if (manager == nullptr || resourceID == ResourceManager::kNoResourceID)
        return false;
    uint32_t found = 0;
    if (!manager->GetResourceIndex(resourceID, &found))
        return false;
    if (index != nullptr)
        *index = found;
    return true;
}

// Accepts only items 7 to 28 and 30; nothing stops one reader from serving several items, and a
// later call replaces an earlier one.
bool ScenarioConnections::ConnectItemReader(uint32_t item, ItemReader reader)
{
    if (item >= kItemCount || IsShellItem(item))
        return false;
    itemReaders[item] = reader;
    return true;
}

ScenarioConnections::ItemReader ScenarioConnections::GetItemReader(uint32_t item)
{
    return item < kItemCount ? itemReaders[item] : nullptr;
}

// The connection is copied into its slot; an out-of-range pool is ignored and nothing is reported.
void ScenarioConnections::ConnectPool(Pool pool, const PoolConnection& connection)
{
    const uint32_t number = static_cast<uint32_t>(pool);
    if (number < kPoolCount)
        pools[number] = connection;
}

// A pool counts only through its count callback; an out-of-range pool or one without that callback
// reports 0.
uint32_t ScenarioConnections::ActiveCount(Pool pool)
{
    const uint32_t number = static_cast<uint32_t>(pool);
    if (number >= kPoolCount || pools[number].activeCount == nullptr)
        return 0;
    return pools[number].activeCount();
}

// Does nothing for an unconnected pool or one connected without a limit callback, so callers need
// not check first.
void ScenarioConnections::SetActiveLimit(Pool pool, uint32_t limit)
{
    const uint32_t number = static_cast<uint32_t>(pool);
    if (number < kPoolCount && pools[number].setActiveLimit != nullptr)
        pools[number].setActiveLimit(limit);
}

// Looks only at activeCount, so a pool connected with only setActiveLimit reads as unconnected
// here.
bool ScenarioConnections::IsPoolConnected(Pool pool)
{
    const uint32_t number = static_cast<uint32_t>(pool);
    return number < kPoolCount && pools[number].activeCount != nullptr;
}

void ScenarioConnections::ConnectLoadingScreen(const LoadingScreenConnection& connection)
{
    loadingScreen = connection;
}

const ScenarioConnections::LoadingScreenConnection& ScenarioConnections::LoadingScreen()
{
    return loadingScreen;
}

void ScenarioConnections::ConnectPlayObjectRemoval(PlayObjectRemoval removal)
{
    playObjectRemoval = removal;
}

ScenarioConnections::PlayObjectRemoval ScenarioConnections::GetPlayObjectRemoval()
{
    return playObjectRemoval;
}

// The audio stores are not touched: they are read from the audio library's globals, not from these
// slots.
void ScenarioConnections::DisconnectAll()
{
    for (ResourceManager*& store : stores)
        store = nullptr;
    for (ItemReader& reader : itemReaders)
        reader = nullptr;
    for (PoolConnection& pool : pools)
        pool = {};
    loadingScreen = {};
    playObjectRemoval = nullptr;
}
