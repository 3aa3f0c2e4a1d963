// The enemies library's connections: record stores, load items, start-up and engine drones.
#include "enemies/Enemies.h"

#include "audio/SoundLoops.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/PoolDroneSource.h"
#include "foundation/Logger.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;
using Pool = ScenarioConnections::Pool;

constexpr uint32_t kEnemyAircraftItem = 14;

bool ReadEnemyAircraft(MResourceFile* file, ResourceLoadCallback progress)
{
    return EnemyAircraftManager::enemyAircraftManager != nullptr
        && EnemyAircraftManager::enemyAircraftManager->ReadEnemyAircraftResources(file, progress);
}

uint32_t ActiveEnemyAircraft()
{
    return EnemyAircraftList::enemyAircraftList != nullptr ? EnemyAircraftList::enemyAircraftList->ActiveCount() : 0;
}

void SetEnemyAircraftLimit(uint32_t limit)
{
    if (EnemyAircraftList::enemyAircraftList != nullptr)
        EnemyAircraftList::enemyAircraftList->SetActiveLimit(limit);
}

void DescribeAircraftDrone(const EnemyAircraft& aircraft, DroneSourceFamily::Object* object)
{
    object->mode = static_cast<uint32_t>(aircraft.mode);
    object->x = aircraft.x;
    object->y = aircraft.y;
    object->droneInUse = aircraft.properties.useDroneSound == 1;
    object->category = aircraft.properties.droneSoundIndex;
}

const PoolDroneSource<EnemyAircraft, EnemyAircraftList, DescribeAircraftDrone> aircraftDrones(
    &EnemyAircraftList::enemyAircraftList);

void InitializeEnemies()
{
    LOG_FUNCTION();
    (void)EnemyAircraftManager::enemyAircraftManager->Initialize();
    (void)EnemyAircraftList::enemyAircraftList->InitializeAircraft();
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::EnemyAircraft, &aircraftDrones);
    LOG_EXIT();
}

} // namespace

void InstallEnemies()
{
    (void)ScenarioConnections::ConnectStore(Store::EnemyAircraft, EnemyAircraftManager::enemyAircraftManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyAircraftItem, ReadEnemyAircraft);
    ScenarioConnections::ConnectPool(Pool::EnemyAircraft, {ActiveEnemyAircraft, SetEnemyAircraftLimit});
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeEnemies);
}

const DroneSourceFamily& EnemyAircraftDroneSource()
{
    return aircraftDrones;
}

void UpdateEnemyReferences()
{
    if (EnemyAircraftManager::enemyAircraftManager != nullptr)
        (void)EnemyAircraftManager::enemyAircraftManager->UpdateExternalReferences();
}
