// The map library's connections to the scenario loader.
#include "map/MapConnections.h"

#include "map/AirBarrierLayerManager.h"
#include "map/AmbientSoundLayerManager.h"
#include "map/BackgroundLayerManager.h"
#include "map/BossLayer.h"
#include "map/BossLayerManager.h"
#include "map/ExtraLayerManager.h"
#include "map/GroundUnitLayerManager.h"
#include "map/MapFamilyConnections.h"
#include "map/MapManager.h"
#include "map/ParticleLayerManager.h"
#include "map/TileLayerManager.h"
#include "map/TypeLayerManager.h"

#include "effects/ParticleList.h"
#include "foundation/Logger.h"
#include "player/PickupConnections.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;

// The load item number under which ReadBackgroundMaps is connected. Uninstall disconnects the same
// number.
constexpr uint32_t kBackgroundMapsItem = 28;

// Pairs a scenario store with the manager that serves it. It exists only for Install's table.
struct StoreLink {
    Store store;
    ResourceManager* manager;
};

// The loading screen's redraw hook may be unset (as when no loading screen is shown), so it is
// checked before each call.
void Redraw()
{
    if (ScenarioConnections::LoadingScreen().redraw != nullptr)
        ScenarioConnections::LoadingScreen().redraw();
}

// The particle layer's emitters start their clusters in the particle pool, which lies below the map.
void StartEmitterParticles(uint32_t particleIndex, uint32_t count, double x, double y, double velocityX,
                           double velocityY)
{
    // While no particle pool exists, an emitter's start request is dropped without effect.
    if (ParticleList::particleList != nullptr)
        ParticleList::particleList->StartParticleCluster(particleIndex, count, x, y, velocityX, velocityY);
}

// The level start places its teleporters on the boss layer's teleporter slots.
bool TeleporterPlacement(uint32_t slot, double* x, double* y)
{
    // Reads the global bossLayer. Results depend on that layer having been built, which
    // ReadBackgroundMaps does from map 0.
    return bossLayer.GetBossPlacementLocation(BossLayer::kTeleporter, slot, x, y);
}

// Managers already initialised are skipped, so Install can run again after Uninstall. The
// Initialize result is ignored.
void InitializeManager(LayerRecordManager& manager)
{
    if (!manager.IsManagerInitialized())
        (void)manager.Initialize();
}

} // namespace

// Every manager is initialised before any store is connected to it.
void MapConnections::Install()
{
    LOG_FUNCTION();
    if (!mapManager.IsManagerInitialized())
        (void)mapManager.Initialize();
    InitializeManager(backgroundLayerManager);
    InitializeManager(tileLayerManager);
    InitializeManager(extraLayerManager);
    InitializeManager(groundUnitLayerManager);
    InitializeManager(airBarrierLayerManager);
    InitializeManager(typeLayerManager);
    InitializeManager(particleLayerManager);
    InitializeManager(bossLayerManager);
    InitializeManager(ambientSoundLayerManager);
    // Ten links: the map manager and the nine layer managers, each paired with its own store.
    const StoreLink links[] = {
        {Store::Maps, &mapManager},
        {Store::BackgroundLayers, &backgroundLayerManager},
        {Store::TileLayers, &tileLayerManager},
        {Store::ExtraLayers, &extraLayerManager},
        {Store::GroundUnitLayers, &groundUnitLayerManager},
        {Store::AirBarrierLayers, &airBarrierLayerManager},
        {Store::TypeLayers, &typeLayerManager},
        {Store::ParticleLayers, &particleLayerManager},
        {Store::BossLayers, &bossLayerManager},
        {Store::AmbientSoundLayers, &ambientSoundLayerManager},
    };
    for (const StoreLink& link : links)
        (void)ScenarioConnections::ConnectStore(link.store, link.manager);
    (void)ScenarioConnections::ConnectItemReader(kBackgroundMapsItem, &ReadBackgroundMaps);
    MapFamilyConnections::particles.startCluster = &StartEmitterParticles;
    PickupConnections::teleporterPlacement = &TeleporterPlacement;
    LOG_EXIT();
}

// Connecting nullptr detaches each of the same ten stores Install connected. The managers and
// their records stay as they are.
void MapConnections::Uninstall()
{
    for (const Store store : {Store::Maps, Store::BackgroundLayers, Store::TileLayers, Store::ExtraLayers,
             Store::GroundUnitLayers, Store::AirBarrierLayers, Store::TypeLayers, Store::ParticleLayers,
             Store::BossLayers, Store::AmbientSoundLayers})
        (void)ScenarioConnections::ConnectStore(store, nullptr);
    (void)ScenarioConnections::ConnectItemReader(kBackgroundMapsItem, nullptr);
    // The starter is cleared only if it is still ours, so a starter installed elsewhere after
    // Install is left in place.
    if (MapFamilyConnections::particles.startCluster == &StartEmitterParticles)
        MapFamilyConnections::particles.startCluster = nullptr;
}

// Every read runs even after an earlier one fails, because each call stands to the left of `&&`.
// If the tile read fails, for example, extras and the rest are still read, and the result is true
// only when all ten reads succeed.
bool MapConnections::ReadBackgroundMaps(MResourceFile* file, ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    bool read = mapManager.ReadMapResources(file, progress);
    read = backgroundLayerManager.ReadBackgroundLayerResources(file, progress) && read;
    read = tileLayerManager.ReadTileLayerResources(file, progress) && read;
    read = extraLayerManager.ReadExtraLayerResources(file, progress) && read;
    read = groundUnitLayerManager.ReadGroundUnitLayerResources(file, progress) && read;
    read = airBarrierLayerManager.ReadAirBarrierLayerResources(file, progress) && read;
    read = typeLayerManager.ReadTypeLayerResources(file, progress) && read;
    read = particleLayerManager.ReadParticleLayerResources(file, progress) && read;
    read = bossLayerManager.ReadBossLayerResources(file, progress) && read;
    read = ambientSoundLayerManager.ReadAmbientSoundLayerResources(file, progress) && read;
    // Map 0's layers, as the scenario's first picture of its ground; the level start builds the level's own.
    Redraw();
    (void)backgroundLayerManager.InitializeBackgroundLayer(&backgroundLayer0, BackgroundLayer::kBottom, 0);
    Redraw();
    (void)backgroundLayerManager.InitializeBackgroundLayer(&backgroundLayer1, BackgroundLayer::kMiddle, 0);
    Redraw();
    (void)backgroundLayerManager.InitializeBackgroundLayer(&backgroundLayer2, BackgroundLayer::kTop, 0);
    Redraw();
    (void)tileLayerManager.InitializeTileLayer(&tileLayer, 0);
    Redraw();
    (void)extraLayerManager.InitializeExtraLayer(&extraLayer, 0);
    Redraw();
    (void)groundUnitLayerManager.InitializeGroundUnitLayer(&groundUnitLayer, 0);
    Redraw();
    (void)airBarrierLayerManager.InitializeAirBarrierLayer(&airBarrierLayer, 0);
    Redraw();
    (void)typeLayerManager.InitializeTypeLayer(&typeLayer, 0);
    Redraw();
    (void)particleLayerManager.InitializeParticleLayer(&particleLayer, 0);
    Redraw();
    (void)bossLayerManager.InitializeBossLayer(&bossLayer, 0);
    Redraw();
    (void)ambientSoundLayerManager.InitializeAmbientSoundLayer(&ambientSoundLayer, 0);
    Redraw();
    // The result covers only the resource reads. The eleven layer initialisations above have their
    // results discarded.
    LOG_RETURN(read);
}
