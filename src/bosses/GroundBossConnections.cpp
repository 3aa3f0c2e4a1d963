// The ground bosses' connections: their store and load item, their re-resolution after the air and snake boss
// records, start-up and the drone.
#include "bosses/GroundBossConnections.h"

#include "audio/SoundLoops.h"
#include "bosses/GroundBossList.h"
#include "bosses/GroundBossManager.h"
#include "enemies/PoolDroneSource.h"
#include "foundation/Logger.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

using Store = ScenarioConnections::Store;

constexpr uint32_t kAirBossItem = 25;
constexpr uint32_t kGroundBossItem = 26;
constexpr uint32_t kSnakeBossItem = 27;

bool ReadGroundBosses(MResourceFile* file, ResourceLoadCallback progress)
{
    GroundBossManager* manager = GroundBossManager::groundBossManager;
    if (manager == nullptr)
        return false;
    // The snake bosses' item follows this one and resolves the ground bosses again.
    manager->SetSnakeBossesPending(true);
    const bool read = manager->ReadGroundBossResources(file, progress);
    manager->SetSnakeBossesPending(false);
    return read;
}

// The ground boss records name air and snake boss records: once either family's item is read, the ground boss
// references are resolved again.
ScenarioConnections::ItemReader airBossReader = nullptr;
ScenarioConnections::ItemReader snakeBossReader = nullptr;

bool ResolveGroundBosses(bool read)
{
    if (GroundBossManager::groundBossManager != nullptr)
        (void)GroundBossManager::groundBossManager->UpdateExternalReferences();
    return read;
}

bool ReadAirBossesThenResolve(MResourceFile* file, ResourceLoadCallback progress)
{
    return ResolveGroundBosses(airBossReader != nullptr && airBossReader(file, progress));
}

bool ReadSnakeBossesThenResolve(MResourceFile* file, ResourceLoadCallback progress)
{
    return ResolveGroundBosses(snakeBossReader != nullptr && snakeBossReader(file, progress));
}

void DescribeGroundBossDrone(const GroundBoss& boss, DroneSourceFamily::Object* object)
{
    object->mode = boss.mode;
    object->x = boss.x;
    object->y = boss.y;
    object->droneInUse = boss.alive && boss.properties.droneSoundOn == 1;
    object->category = boss.properties.droneSoundIndex;
}

const PoolDroneSource<GroundBoss, GroundBossList, DescribeGroundBossDrone> groundBossDrones(
    &GroundBossList::groundBossList);

void InitializeGroundBossFamily()
{
    LOG_FUNCTION();
    (void)GroundBossManager::groundBossManager->Initialize();
    (void)GroundBossList::groundBossList->InitializeGroundBosses();
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::GroundBoss, &groundBossDrones);
    // Every library has connected its readers by now: the air and snake boss items resolve the ground bosses too.
    const ScenarioConnections::ItemReader airBosses = ScenarioConnections::GetItemReader(kAirBossItem);
    if (airBosses != ReadAirBossesThenResolve) {
        airBossReader = airBosses;
        (void)ScenarioConnections::ConnectItemReader(kAirBossItem, ReadAirBossesThenResolve);
    }
    const ScenarioConnections::ItemReader snakeBosses = ScenarioConnections::GetItemReader(kSnakeBossItem);
    if (snakeBosses != ReadSnakeBossesThenResolve) {
        snakeBossReader = snakeBosses;
        (void)ScenarioConnections::ConnectItemReader(kSnakeBossItem, ReadSnakeBossesThenResolve);
    }
    LOG_EXIT();
}

} // namespace

void InstallGroundBosses()
{
    (void)ScenarioConnections::ConnectStore(Store::GroundBosses, GroundBossManager::groundBossManager);
    (void)ScenarioConnections::ConnectItemReader(kGroundBossItem, ReadGroundBosses);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeGroundBossFamily);
}
