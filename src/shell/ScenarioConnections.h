// The scenario's record families and pools that live above the shell, and its sound stores, as the shell reaches
// them.
#pragma once

#include "foundation/MResource.h"
#include "foundation/ResourceManager.h"

#include <cstdint>

class MResourceFile;

// The shell sits below the object families, the maps and the screens, and is built before them. Each of them
// connects itself here, once, when it is constructed or initialised: a family gives its record store (a
// ResourceManager) and the reader of its scenario load item; the enemy and ground-unit pools their active count and
// active limit; the loading screen its progress callback and redraw. The audio library's three stores (sound
// categories, sound effects, music tracks) are reached through their global pointers and need no connection. The scenario loader, the unloader, GameLevelManager, GameLevel and GameControl use only what
// is connected: an unconnected store holds no records, an unconnected load item is logged as skipped, and an
// unconnected pool counts no active units. Connections are plain pointers in static storage that is zeroed before
// any constructor runs, so a family may connect from its constructor. Main thread only.
class ScenarioConnections {
public:
    ScenarioConnections() = delete;

    // Record stores of a scenario, one per record type, in the order of the scenario load.
    enum class Store : uint32_t {
        MusicTracks,
        Particles,
        Projectiles,
        Debris,
        Explosions,
        Emitters,
        Weapons,
        PlayerAircraft,
        EnemyAircraft,
        EnemyHelicopters,
        Goodies,
        Clouds,
        Teleporters,
        Turrets,
        Tentacles,
        GroundUnits,
        AirBarriers,
        Carriers,
        EnemyRogues,
        Bosses,
        GroundBosses,
        SnakeBosses,
        Maps,
        BackgroundLayers,
        TileLayers,
        ExtraLayers,
        GroundUnitLayers,
        AirBarrierLayers,
        TypeLayers,
        ParticleLayers,
        BossLayers,
        AmbientSoundLayers,
        SoundCategories,
        SoundEffects,
        Count,
    };
    static constexpr uint32_t kStoreCount = static_cast<uint32_t>(Store::Count);

    // What a connected store must be: its record type, first ID and capacity as start-up sets them up.
    struct StoreDescription {
        Store store;
        const char* name; // the family's name in log lines, "enemy aircraft"
        uint32_t type;
        uint32_t firstID;
        uint32_t capacity;
    };
    static const StoreDescription& Describe(Store store);

    // The pools the run-time level counts and limits.
    enum class Pool : uint32_t { EnemyAircraft, EnemyHelicopters, GroundUnits, Count };
    static constexpr uint32_t kPoolCount = static_cast<uint32_t>(Pool::Count);
    struct PoolConnection {
        uint32_t (*activeCount)() = nullptr;
        // The pool refuses to start more units than this; null for a pool without a limit.
        void (*setActiveLimit)(uint32_t limit) = nullptr;
    };

    // A load item's reader: reads its records from the open scenario file, calling progress (which may be null)
    // after each record it finds. The result is logged; the load goes on either way.
    using ItemReader = bool (*)(MResourceFile* file, ResourceLoadCallback progress);

    // The loading screen: the progress callback handed to the readers and the redraw the map reader calls
    // between the layers it builds.
    struct LoadingScreenConnection {
        ResourceLoadCallback progress = nullptr;
        void (*redraw)() = nullptr;
    };

    // False (nothing changed) for a store whose type or first ID is not the described one, and for the audio
    // library's stores; null disconnects.
    static bool ConnectStore(Store store, ResourceManager* manager);
    [[nodiscard]] static ResourceManager* GetStore(Store store);
    // The connected store's record at `index`, or null.
    [[nodiscard]] static MResource* GetRecord(Store store, uint32_t index);
    // The index of the record with that ID in the connected store; false when there is no such record.
    [[nodiscard]] static bool FindRecord(Store store, uint32_t resourceID, uint32_t* index);

    // Items that the shell reads itself (0 to 6 and 29) are refused; null disconnects.
    static bool ConnectItemReader(uint32_t item, ItemReader reader);
    [[nodiscard]] static ItemReader GetItemReader(uint32_t item);

    static void ConnectPool(Pool pool, const PoolConnection& connection);
    // 0 for an unconnected pool.
    [[nodiscard]] static uint32_t ActiveCount(Pool pool);
    static void SetActiveLimit(Pool pool, uint32_t limit);
    [[nodiscard]] static bool IsPoolConnected(Pool pool);

    static void ConnectLoadingScreen(const LoadingScreenConnection& connection);
    [[nodiscard]] static const LoadingScreenConnection& LoadingScreen();

    // The objects in play (enemies, shots, debris, particles, the player's planes ...) point into the scenario's
    // records and sprites, and a game that ended leaves them in their pools. The unload ends every one of them
    // through this, outright and before it frees anything, so that nothing of a freed scenario is updated or drawn
    // again. Null (nothing is in play to end) disconnects.
    using PlayObjectRemoval = void (*)();
    static void ConnectPlayObjectRemoval(PlayObjectRemoval removal);
    [[nodiscard]] static PlayObjectRemoval GetPlayObjectRemoval();

    // Forgets every connection (tests).
    static void DisconnectAll();

    static constexpr uint32_t kItemCount = 31;

private:
    static constinit ResourceManager* stores[kStoreCount];
    static constinit ItemReader itemReaders[kItemCount];
    static constinit PoolConnection pools[kPoolCount];
    static constinit LoadingScreenConnection loadingScreen;
    static constinit PlayObjectRemoval playObjectRemoval;
};
