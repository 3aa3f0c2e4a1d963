// The enemies library's connections: record stores, load items, start-up and engine drones.
#include "enemies/Enemies.h"

#include "audio/SoundLoops.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyHelicopterList.h"
#include "enemies/EnemyHelicopterManager.h"
#include "enemies/EnemyRogueList.h"
#include "enemies/EnemyRogueManager.h"
#include "enemies/PoolDroneSource.h"
#include "foundation/Logger.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;
using Pool = ScenarioConnections::Pool;


// Connects the enemy aircraft, rogues and helicopters to the shell. InstallEnemies registers each
// manager as a record store and as the reader for its scenario load item, and the aircraft and
// helicopter lists as pools with an active count and a limit setter. It also registers
// InitializeEnemies as a step of the globals start-up phase. That step initialises the managers
// and lists, then registers the three PoolDroneSource objects with the sound loops so the drone
// player can read each flyer's mode, position and drone sound.
constexpr uint32_t kEnemyAircraftItem = 14;
constexpr uint32_t kEnemyHelicopterItem = 15;
constexpr uint32_t kEnemyRogueItem = 24;

// Fails rather than dereferencing when the manager does not exist yet; otherwise returns the
// manager's own result.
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

// Zero when the list does not exist, so a pool reader sees an empty pool.
uint32_t ActiveEnemyAircraft()
{
    return EnemyAircraftList::enemyAircraftList != nullptr ? EnemyAircraftList::enemyAircraftList->ActiveCount() : 0;
}

void SetEnemyAircraftLimit(uint32_t limit)
{
    if (EnemyAircraftList::enemyAircraftList != nullptr)
        EnemyAircraftList::enemyAircraftList->SetActiveLimit(limit);
}

// Copies what the drone player needs from one aircraft. The drone counts as in use only when the
// record flag is exactly 1.
void DescribeAircraftDrone(const EnemyAircraft& aircraft, DroneSourceFamily::Object* object)
{
    object->mode = static_cast<uint32_t>(aircraft.mode);
    object->x = aircraft.x;
    object->y = aircraft.y;
    object->droneInUse = aircraft.properties.useDroneSound == 1;
    object->category = aircraft.properties.droneSoundIndex;
}

// Receives the address of the list's static pointer rather than its value, so a list set after
// this object is built can still be reached through it.
const PoolDroneSource<EnemyAircraft, EnemyAircraftList, DescribeAircraftDrone> aircraftDrones(
    &EnemyAircraftList::enemyAircraftList);

// The same copy as for the aircraft, from a rogue's fields and record.
void DescribeRogueDrone(const EnemyRogue& rogue, DroneSourceFamily::Object* object)
{
    object->mode = static_cast<uint32_t>(rogue.mode);
    object->x = rogue.x;
    object->y = rogue.y;
    object->droneInUse = rogue.properties.useDroneSound == 1;
    object->category = rogue.properties.droneSoundIndex;
}

const PoolDroneSource<EnemyRogue, EnemyRogueList, DescribeRogueDrone> rogueDrones(&EnemyRogueList::enemyRogueList);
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

// The same copy as for the aircraft, from a helicopter's fields and record.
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

// Unlike the functions above, this dereferences all six singletons without a null check, so each
// must exist by the globals phase. Their results are discarded.
void InitializeEnemies()
{
    LOG_FUNCTION();
    (void)EnemyAircraftManager::enemyAircraftManager->Initialize();
    (void)EnemyAircraftList::enemyAircraftList->InitializeAircraft();
    (void)EnemyRogueManager::enemyRogueManager->Initialize();
    (void)EnemyRogueList::enemyRogueList->InitializeRogues();
    (void)EnemyHelicopterManager::enemyHelicopterManager->Initialize();
    (void)EnemyHelicopterList::enemyHelicopterList->InitializeHelicopters();
    // The three drone families are registered only when the sound loops exist.
    if (SoundLoops::soundLoops != nullptr) {
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::EnemyAircraft, &aircraftDrones);
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::Rogue, &rogueDrones);
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::EnemyHelicopter, &helicopterDrones);
    }
    LOG_EXIT();
}

} // namespace

// The store connections take the managers' pointer values as they are at this call, unlike the
// drone sources, which are given the lists' pointer addresses.
void InstallEnemies()
{
    (void)ScenarioConnections::ConnectStore(Store::EnemyAircraft, EnemyAircraftManager::enemyAircraftManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyAircraftItem, ReadEnemyAircraft);
    (void)ScenarioConnections::ConnectStore(Store::EnemyRogues, EnemyRogueManager::enemyRogueManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyRogueItem, ReadEnemyRogues);
    // Each pool pairs its active-count reader with its limit setter.
    ScenarioConnections::ConnectPool(Pool::EnemyAircraft, {ActiveEnemyAircraft, SetEnemyAircraftLimit});
    (void)ScenarioConnections::ConnectStore(Store::EnemyHelicopters, EnemyHelicopterManager::enemyHelicopterManager);
    (void)ScenarioConnections::ConnectItemReader(kEnemyHelicopterItem, ReadEnemyHelicopters);
    ScenarioConnections::ConnectPool(Pool::EnemyHelicopters, {ActiveEnemyHelicopters, SetEnemyHelicopterLimit});
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeEnemies);
}

// Returns the same object that start-up registers with the sound loops.
const DroneSourceFamily& EnemyAircraftDroneSource()
{
    return aircraftDrones;
}

// Each existing manager finds its records' external references again. A missing manager is
// skipped, and the results are ignored.
void UpdateEnemyReferences()
{
    if (EnemyAircraftManager::enemyAircraftManager != nullptr)
        (void)EnemyAircraftManager::enemyAircraftManager->UpdateExternalReferences();
    if (EnemyRogueManager::enemyRogueManager != nullptr)
        (void)EnemyRogueManager::enemyRogueManager->UpdateExternalReferences();
    if (EnemyHelicopterManager::enemyHelicopterManager != nullptr)
        (void)EnemyHelicopterManager::enemyHelicopterManager->UpdateExternalReferences();
}

const DroneSourceFamily& EnemyHelicopterDroneSource()
{
    return helicopterDrones;
}
