// The player library's connections: record stores, load items and start-up.
#include "player/Player.h"

#include "foundation/FamilyItemReader.h"
#include "foundation/Logger.h"
#include "player/AircraftProgressionManager.h"
#include "player/Carrier.h"
#include "player/CarrierDroneSource.h"
#include "player/CarrierManager.h"
#include "player/GoodyList.h"
#include "player/GoodyManager.h"
#include "player/PickupDrones.h"
#include "player/PlayerAircraftCarrierPlane.h"
#include "player/PlayerAircraftDroneListener.h"
#include "player/PlayerAircraftList.h"
#include "player/PlayerAircraftManager.h"
#include "player/TeleporterList.h"
#include "player/TeleporterManager.h"
#include "shell/GameGlobals.h"
#include "shell/SavedGameManager.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;

// Each key connects one item reader in InstallPlayer below.
constexpr uint32_t kPlayerAircraftItem = 13;
constexpr uint32_t kGoodiesItem = 16;
constexpr uint32_t kTeleportersItem = 18;
constexpr uint32_t kCarrierItem = 23;
constexpr uint32_t kAircraftProgressionItem = 30;

// If the manager is not yet initialised, it is initialised here, and that result is ignored. The
// read's own result is what is returned. Without a manager the read fails.
bool ReadAircraftProgression(MResourceFile* file, ResourceLoadCallback)
{
    AircraftProgressionManager* manager = AircraftProgressionManager::aircraftProgressionManager;
    if (manager == nullptr)
        return false;
    if (!manager->IsInitialized())
        (void)manager->Initialize();
    return manager->ReadAircraftProgressionPropertiesResources(file);
}

// The live pool recounts its aircraft before the manager writes the entries. The function returns
// the manager's count, or 0 without a manager.
uint32_t ReadFleet(SavedGameAircraftEntry* entries, uint32_t capacity, uint32_t* controlledEntry)
{
    const AircraftProgressionManager* manager = AircraftProgressionManager::aircraftProgressionManager;
    if (manager == nullptr)
        return 0;
    if (PlayerAircraftList::playerAircraftList != nullptr)
        PlayerAircraftList::playerAircraftList->CountAircraft();
    return manager->WriteAircraftEntries(entries, capacity, controlledEntry);
}

// Goodies and teleporters: their stores, their pools and their engine drones.
void InitializePickups()
{
    // The record managers come first, then the pools, and the drone families are registered last.
    // The results are ignored here; a pool that failed shows as not set up through IsReady when
    // the drone player asks.
    LOG_FUNCTION();
    (void)GoodyManager::goodyManager->Initialize();
    (void)TeleporterManager::teleporterManager->Initialize();
    (void)GoodyList::goodyList->InitializeGoodies();
    (void)TeleporterList::teleporterList->InitializeTeleporters();
    RegisterPickupDrones();
    LOG_EXIT();
}

} // namespace

// Every return value is ignored. It connects the stores and item readers for the aircraft, the
// plane ladder, the carrier, the goodies and the teleporters, then queues both initialisation
// steps for the Globals phase.
void InstallPlayer()
{
    (void)ScenarioConnections::ConnectStore(Store::PlayerAircraft,
        PlayerAircraftManager::playerAircraftManager);
    (void)ScenarioConnections::ConnectItemReader(kPlayerAircraftItem,
        ReadFamilyItem<PlayerAircraftManager, &PlayerAircraftManager::playerAircraftManager>);
    (void)ScenarioConnections::ConnectItemReader(kAircraftProgressionItem, ReadAircraftProgression);
    (void)ScenarioConnections::ConnectStore(Store::Carriers, CarrierManager::carrierManager);
    (void)ScenarioConnections::ConnectItemReader(kCarrierItem, ReadFamilyItem<CarrierManager, &CarrierManager::carrierManager>);
    (void)ScenarioConnections::ConnectStore(Store::Goodies, GoodyManager::goodyManager);
    (void)ScenarioConnections::ConnectStore(Store::Teleporters, TeleporterManager::teleporterManager);
    (void)ScenarioConnections::ConnectItemReader(kGoodiesItem, ReadFamilyItem<GoodyManager, &GoodyManager::goodyManager>);
    (void)ScenarioConnections::ConnectItemReader(kTeleportersItem,
        ReadFamilyItem<TeleporterManager, &TeleporterManager::teleporterManager>);
    PlayerAircraftCarrierPlane::Install();
    // The saved-game manager gets the player's fleet through ReadFleet.
    SavedGameManager::fleetReader = ReadFleet;
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializePlayer);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializePickups);
}

void InitializePlayer()
{
    LOG_FUNCTION();
    (void)PlayerAircraftManager::playerAircraftManager->Initialize();
    PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    // The pool's three shared image IDs are set before its Initialize runs.
    pool->contrailImageID = PlayerAircraftList::kContrailImageID;
    pool->swooshImageID = PlayerAircraftList::kSwooshImageID;
    pool->bombSightImageID = PlayerAircraftList::kBombSightImageID;
    (void)pool->Initialize();
    (void)AircraftProgressionManager::aircraftProgressionManager->Initialize();
    (void)CarrierManager::carrierManager->Initialize();
    (void)Carrier::carrier->Initialize();
    // Both drone registrations come after the carrier and the aircraft pool have been initialised.
    CarrierDroneSource::Register();
    PlayerAircraftDroneListener::Register();
    LOG_EXIT();
}

// The result of the reference update is ignored.
void UpdatePlayerReferences()
{
    (void)CarrierManager::carrierManager->UpdateExternalReferences();
}
