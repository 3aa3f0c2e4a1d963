// The player library's connections: record stores, load items and start-up.
#include "player/Player.h"

#include "foundation/Logger.h"
#include "player/Carrier.h"
#include "player/CarrierManager.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;

// Load item 23: the carriers, after the turrets they name.
bool ReadCarriers(MResourceFile* file, ResourceLoadCallback progress)
{
    CarrierManager* manager = CarrierManager::carrierManager;
    if (manager == nullptr)
        return false;
    if (!manager->IsInitialized())
        (void)manager->Initialize();
    return manager->ReadCarrierResources(file, progress);
}

} // namespace

void InstallPlayer()
{
    (void)ScenarioConnections::ConnectStore(Store::Carriers, CarrierManager::carrierManager);
    (void)ScenarioConnections::ConnectItemReader(23, ReadCarriers);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializePlayer);
}

void InitializePlayer()
{
    LOG_FUNCTION();
    (void)CarrierManager::carrierManager->Initialize();
    (void)Carrier::carrier->Initialize();
    LOG_EXIT();
}

void UpdatePlayerReferences()
{
    (void)CarrierManager::carrierManager->UpdateExternalReferences();
}
