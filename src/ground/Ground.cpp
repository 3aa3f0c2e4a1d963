// The ground library's connections: the ground unit and air barrier stores and load items, start-up and the drones.
#include "ground/Ground.h"

#include "audio/SoundLoops.h"
#include "enemies/PoolDroneSource.h"
#include "foundation/Logger.h"
#include "ground/AirBarrierList.h"
#include "ground/AirBarrierManager.h"
#include "ground/GroundUnitList.h"
#include "ground/GroundUnitManager.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;
using Pool = ScenarioConnections::Pool;

// Load item numbers under which the scenario loader hands each record section to its reader.
constexpr uint32_t kGroundUnitItem = 21;
constexpr uint32_t kAirBarrierItem = 22;

// A missing manager makes the item read fail instead of being skipped.
bool ReadGroundUnits(MResourceFile* file, ResourceLoadCallback progress)
{
    return GroundUnitManager::groundUnitManager != nullptr
        && GroundUnitManager::groundUnitManager->ReadGroundUnitResources(file, progress);
}

bool ReadAirBarriers(MResourceFile* file, ResourceLoadCallback progress)
{
    return AirBarrierManager::airBarrierManager != nullptr
        && AirBarrierManager::airBarrierManager->ReadAirBarrierResources(file, progress);
}

// The level's destruction targets: the units still standing (a wreck keeps its slot but is no target).
uint32_t LiveGroundUnits()
{
    // With no list there are no targets, so the count is zero.
    return GroundUnitList::groundUnitList != nullptr ? GroundUnitList::groundUnitList->LiveCount() : 0;
}

// A unit's drone sounds only while it is live and its drone flag is exactly 1. The category is the
// record's sound index.
void DescribeUnitDrone(const GroundUnit& unit, DroneSourceFamily::Object* object)
{
    object->mode = unit.mode;
    object->x = unit.x;
    object->y = unit.y;
    object->droneInUse = unit.isLive && unit.properties.droneSoundOn == 1;
    object->category = unit.properties.droneSoundIndex;
}

// This lives at namespace scope so that the sound loops and GroundUnitDroneSource can refer to it
// for the whole run.
const PoolDroneSource<GroundUnit, GroundUnitList, DescribeUnitDrone> unitDrones(&GroundUnitList::groundUnitList);

// A barrier's drone sounds at its pivot while it stands.
void DescribeBarrierDrone(const AirBarrier& barrier, DroneSourceFamily::Object* object)
{
    object->mode = barrier.mode;
    object->x = barrier.pivotX;
    object->y = barrier.pivotY;
    object->droneInUse = barrier.IsLiveMode() && barrier.properties.droneSoundOn == 1;
    object->category = barrier.properties.droneSoundIndex;
}

const PoolDroneSource<AirBarrier, AirBarrierList, DescribeBarrierDrone> barrierDrones(&AirBarrierList::airBarrierList);

// Each manager is initialized before its list, because InitializeGroundUnits caches the ground
// unit manager and fails without it. The results are ignored.
void InitializeGround()
{
    LOG_FUNCTION();
    (void)GroundUnitManager::groundUnitManager->Initialize();
    (void)GroundUnitList::groundUnitList->InitializeGroundUnits();
    (void)AirBarrierManager::airBarrierManager->Initialize();
    (void)AirBarrierList::airBarrierList->InitializeAirBarriers();
    // Drone sources are registered only when the sound loops exist.
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::GroundUnit, &unitDrones);
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::AirBarrier, &barrierDrones);
    LOG_EXIT();
}

} // namespace

void InstallGround()
{
    (void)ScenarioConnections::ConnectStore(Store::GroundUnits, GroundUnitManager::groundUnitManager);
    (void)ScenarioConnections::ConnectItemReader(kGroundUnitItem, ReadGroundUnits);
    (void)ScenarioConnections::ConnectStore(Store::AirBarriers, AirBarrierManager::airBarrierManager);
    (void)ScenarioConnections::ConnectItemReader(kAirBarrierItem, ReadAirBarriers);
    // The pool reports only its live count. The second callback is left null.
    ScenarioConnections::ConnectPool(Pool::GroundUnits, {LiveGroundUnits, nullptr});
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeGround);
}

const DroneSourceFamily& GroundUnitDroneSource()
{
    return unitDrones;
}
