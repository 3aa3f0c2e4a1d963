// The enemies library's connections: record stores, load items, start-up and engine drones.
#include "enemies/Enemies.h"

#include "audio/SoundLoops.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyRogueList.h"
#include "enemies/EnemyRogueManager.h"
#include "enemies/PoolDroneSource.h"
#include "foundation/Logger.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;
using Pool = ScenarioConnections::Pool;

constexpr uint32_t kEnemyAircraftItem = 14;
constexpr uint32_t kEnemyRogueItem = 24;

bool ReadEnemyAircraft(MResourceFile* file, ResourceLoadCallback progress)
{
    return EnemyAircraftManager::enemyAircraftManager != nullptr
        && EnemyAircraftManager::enemyAircraftManager->ReadEnemyAircraftResources(file, progress);
}

bool ReadEnemyRogues(MResourceFile* file, ResourceLoadCallback progress)
{
    return EnemyRogueManager::enemyRogueManager != nullptr
        && EnemyRogueManager::enemyRogueManager->ReadEnemyRogueResources(file, progress);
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

void DescribeRogueDrone(const EnemyRogue& rogue, DroneSourceFamily::Object* object)
{
    object->mode = static_cast<uint32_t>(rogue.mode);
    object->x = rogue.x;
    object->y = rogue.y;
    object->droneInUse = rogue.properties.useDroneSound == 1;
    object->category = rogue.properties.droneSoundIndex;
}

const PoolDroneSource<EnemyRogue, EnemyRogueList, DescribeRogueDrone> rogueDrones(&EnemyRogueList::enemyRogueList);

void InitializeEnemies()
{
    LOG_FUNCTION();
    (void)EnemyAircraftManager::enemyAircraftManager->Initialize();
    (void)EnemyAircraftList::enemyAircraftList->InitializeAircraft();
    (void)EnemyRogueManager::enemyRogueManager->Initialize();
    (void)EnemyRogueList::enemyRogueList->InitializeRogues();
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::EnemyAircraft, &aircraftDrones);
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::Rogue, &rogueDrones);
    LOG_EXIT();
}

} // namespace

void InstallEnemies()
{
    (void)ScenarioConnections::ConnectStore(Store::EnemyAircraft, EnemyAircraftManager::enemyAircraftManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyAircraftItem, ReadEnemyAircraft);
    (void)ScenarioConnections::ConnectStore(Store::EnemyRogues, EnemyRogueManager::enemyRogueManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyRogueItem, ReadEnemyRogues);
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
    if (EnemyRogueManager::enemyRogueManager != nullptr)
        (void)EnemyRogueManager::enemyRogueManager->UpdateExternalReferences();
}
