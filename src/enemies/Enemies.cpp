// The enemies library's connections: record stores, load items, start-up and engine drones.
#include "enemies/Enemies.h"

#include "audio/SoundLoops.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyHelicopterList.h"
#include "enemies/EnemyHelicopterManager.h"
#include "enemies/PoolDroneSource.h"
#include "foundation/Logger.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;
using Pool = ScenarioConnections::Pool;

constexpr uint32_t kEnemyAircraftItem = 14;
constexpr uint32_t kEnemyHelicopterItem = 15;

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

bool ReadEnemyHelicopters(MResourceFile* file, ResourceLoadCallback progress)
{
    return EnemyHelicopterManager::enemyHelicopterManager != nullptr
        && EnemyHelicopterManager::enemyHelicopterManager->ReadEnemyHelicopterResources(file, progress);
}

uint32_t ActiveEnemyHelicopters()
{
    return EnemyHelicopterList::enemyHelicopterList != nullptr ? EnemyHelicopterList::enemyHelicopterList->ActiveCount()
                                                               : 0;
}

void SetEnemyHelicopterLimit(uint32_t limit)
{
    if (EnemyHelicopterList::enemyHelicopterList != nullptr)
        EnemyHelicopterList::enemyHelicopterList->SetActiveLimit(limit);
}

void DescribeHelicopterDrone(const EnemyHelicopter& helicopter, DroneSourceFamily::Object* object)
{
    object->mode = static_cast<uint32_t>(helicopter.mode);
    object->x = helicopter.x;
    object->y = helicopter.y;
    object->droneInUse = helicopter.properties.useDroneSound == 1;
    object->category = helicopter.properties.droneSoundIndex;
}

const PoolDroneSource<EnemyHelicopter, EnemyHelicopterList, DescribeHelicopterDrone> helicopterDrones(
    &EnemyHelicopterList::enemyHelicopterList);

void InitializeEnemies()
{
    LOG_FUNCTION();
    (void)EnemyAircraftManager::enemyAircraftManager->Initialize();
    (void)EnemyAircraftList::enemyAircraftList->InitializeAircraft();
    (void)EnemyHelicopterManager::enemyHelicopterManager->Initialize();
    (void)EnemyHelicopterList::enemyHelicopterList->InitializeHelicopters();
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::EnemyAircraft, &aircraftDrones);
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::EnemyHelicopter, &helicopterDrones);
    LOG_EXIT();
}

} // namespace

void InstallEnemies()
{
    (void)ScenarioConnections::ConnectStore(Store::EnemyAircraft, EnemyAircraftManager::enemyAircraftManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyAircraftItem, ReadEnemyAircraft);
    ScenarioConnections::ConnectPool(Pool::EnemyAircraft, {ActiveEnemyAircraft, SetEnemyAircraftLimit});
    (void)ScenarioConnections::ConnectStore(Store::EnemyHelicopters, EnemyHelicopterManager::enemyHelicopterManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyHelicopterItem, ReadEnemyHelicopters);
    ScenarioConnections::ConnectPool(Pool::EnemyHelicopters, {ActiveEnemyHelicopters, SetEnemyHelicopterLimit});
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
    if (EnemyHelicopterManager::enemyHelicopterManager != nullptr)
        (void)EnemyHelicopterManager::enemyHelicopterManager->UpdateExternalReferences();
}

const DroneSourceFamily& EnemyHelicopterDroneSource()
{
    return helicopterDrones;
}
