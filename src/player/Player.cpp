// The player library's connections: record stores, load items and start-up.
#include "player/Player.h"

#include "foundation/FamilyItemReader.h"
#include "foundation/Logger.h"
#include "player/GoodyList.h"
#include "player/GoodyManager.h"
#include "player/PickupDrones.h"
#include "player/TeleporterList.h"
#include "player/TeleporterManager.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;

constexpr uint32_t kGoodiesItem = 16;
constexpr uint32_t kTeleportersItem = 18;

void InitializePickups()
{
    LOG_FUNCTION();
    (void)GoodyManager::goodyManager->Initialize();
    (void)TeleporterManager::teleporterManager->Initialize();
    (void)GoodyList::goodyList->InitializeGoodies();
    (void)TeleporterList::teleporterList->InitializeTeleporters();
    RegisterPickupDrones();
    LOG_EXIT();
}

} // namespace

void InstallPlayer()
{
    (void)ScenarioConnections::ConnectStore(Store::Goodies, GoodyManager::goodyManager);
    (void)ScenarioConnections::ConnectStore(Store::Teleporters, TeleporterManager::teleporterManager);
    (void)ScenarioConnections::ConnectItemReader(kGoodiesItem, ReadFamilyItem<GoodyManager, &GoodyManager::goodyManager>);
    (void)ScenarioConnections::ConnectItemReader(kTeleportersItem,
        ReadFamilyItem<TeleporterManager, &TeleporterManager::teleporterManager>);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializePickups);
}
