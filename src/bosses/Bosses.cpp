// The bosses library's connections: the air, snake and ground boss stores and load items, the pools' start-up, their
// drones and the HUD the pilots talk through.
#include "bosses/Bosses.h"

#include "audio/SoundLoops.h"
#include "bosses/BossList.h"
#include "bosses/BossManager.h"
#include "bosses/BossPilot.h"
#include "bosses/GroundBossConnections.h"
#include "bosses/SnakeBossList.h"
#include "bosses/SnakeBossManager.h"
#include "enemies/PoolDroneSource.h"
#include "foundation/Logger.h"
#include "interface/HudItems.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioConnections.h"

namespace {

constexpr uint32_t kAirBossItem = 25;

// The pilots talk through the HUD's enemy placard.
void InstallPilotHud()
{
    BossPilotHud::accepts = [] { return HudItems::hudItems != nullptr && HudItems::hudItems->IsIdle(); };
    BossPilotHud::start = [](uint32_t placard, uint32_t soundIndex, double delay, bool normalImage) {
        double duration = 0.0;
        if (HudItems::hudItems != nullptr)
            HudItems::hudItems->StartEnemyEntry(placard, soundIndex, &duration, delay, nullptr, normalImage);
        return duration;
    };
}

bool ReadAirBosses(MResourceFile* file, ResourceLoadCallback progress)
{
    return BossManager::bossManager != nullptr && BossManager::bossManager->ReadBossResources(file, progress);
}

// An air boss's engine drone sounds at its centre while it flies.
void DescribeBossDrone(const Boss& boss, DroneSourceFamily::Object* object)
{
    object->mode = boss.mode;
    object->x = boss.x;
    object->y = boss.y;
    object->droneInUse = (boss.IsLiveMode() || boss.mode == Boss::Dying) && boss.properties.droneSoundOn == 1;
    object->category = boss.properties.droneSoundIndex;
}

const PoolDroneSource<Boss, BossList, DescribeBossDrone> bossDrones(&BossList::bossList);

void InitializeAirBosses()
{
    LOG_FUNCTION();
    (void)BossManager::bossManager->Initialize();
    (void)BossList::bossList->InitializeBosses();
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::Boss, &bossDrones);
    LOG_EXIT();
}

constexpr uint32_t kSnakeBossItem = 27;

bool ReadSnakeBosses(MResourceFile* file, ResourceLoadCallback progress)
{
    return SnakeBossManager::snakeBossManager != nullptr
        && SnakeBossManager::snakeBossManager->ReadSnakeBossResources(file, progress);
}

// A snake's drone sounds at its head's front while it lives and fades out while it dies.
void DescribeSnakeDrone(const SnakeBoss& boss, DroneSourceFamily::Object* object)
{
    object->mode = boss.mode;
    object->x = boss.x;
    object->y = boss.y;
    object->droneInUse = boss.active && boss.properties.droneSoundOn == 1;
    object->category = boss.properties.droneSoundIndex;
}

const PoolDroneSource<SnakeBoss, SnakeBossList, DescribeSnakeDrone> snakeDrones(&SnakeBossList::snakeBossList);

void InitializeSnakeBosses()
{
    LOG_FUNCTION();
    (void)SnakeBossManager::snakeBossManager->Initialize();
    (void)SnakeBossList::snakeBossList->InitializeSnakeBosses();
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::SnakeBoss, &snakeDrones);
    LOG_EXIT();
}

} // namespace

void InstallBosses()
{
    InstallPilotHud();
    (void)ScenarioConnections::ConnectStore(ScenarioConnections::Store::SnakeBosses, SnakeBossManager::snakeBossManager);
    (void)ScenarioConnections::ConnectItemReader(kSnakeBossItem, ReadSnakeBosses);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeSnakeBosses);
    (void)ScenarioConnections::ConnectStore(ScenarioConnections::Store::Bosses, BossManager::bossManager);
    (void)ScenarioConnections::ConnectItemReader(kAirBossItem, ReadAirBosses);
    (void)ConnectStartUpStep(StartUpPhase::Globals, InitializeAirBosses);
    // Last: the ground bosses name air and snake boss records.
    InstallGroundBosses();
}
