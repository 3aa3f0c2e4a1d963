// The connection check: the hook tables of every library, walked in the order of the libraries.
#include "screens/ConnectionCheck.h"

#include "screens/BriefingScreen.h"

#include "audio/SoundLoops.h"
#include "bosses/BossPilot.h"
#include "bosses/BossSpawns.h"
#include "enemies/Enemies.h"
#include "enemies/EnemyRogueHud.h"
#include "foundation/Logger.h"
#include "game/CombatFamilies.h"
#include "game/FrameUpdate.h"
#include "game/GameModeTable.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PowerHooks.h"
#include "game/PowerUnits.h"
#include "interface/FloaterList.h"
#include "interface/FlyingText.h"
#include "interface/ItemIndicator.h"
#include "interface/Radar.h"
#include "map/MapFamilyConnections.h"
#include "platform/MWindow.h"
#include "player/CarrierConnections.h"
#include "player/PickupConnections.h"
#include "player/PlayerAircraftCarrierPlane.h"
#include "shell/Billboard.h"
#include "shell/EventHandlers.h"
#include "shell/SavedGameManager.h"
#include "shell/ScenarioConnections.h"
#include "weapons/MissileTargeting.h"

#include <span>

namespace {

// Lists every connection the program still lacks, as readable strings. Unconnected walks each
// named hook table, a span of HookSlot entries, and records "Table.hook" for every hook that is
// neither optional nor installed. It then appends the gaps found among the special unit families,
// the scenario stores, load items, pools and removal hook, the game mode screens and the sound
// loop source families. Run logs each gap and a summary and returns their number. RunAtLevelStart
// repeats the check at the level start, where the ambient sound family is also expected.
struct Table {
    const char* name;
    std::span<const HookSlot> hooks;
};

// Every table of static hooks, in the order of the libraries that declare them.
std::vector<Table> HookTables()
{
    // The list is rebuilt on every call, so the current contents of each table are read each time.
    // The order here is the order in which gaps are reported.
    return {
        {"MWindow", MWindow::HookList()},
        {"FlyingText", FlyingText::hookList},
        {"FloaterList", kFloaterHookList},
        {"ItemIndicator", kItemIndicatorHookList},
        {"Radar", kRadarHookList},
        {"GameTimerHooks", GameTimerHookList()},
        {"Billboard", kBillboardHookList},
        {"SavedGameManager", kSavedGameHookList},
        {"MissileTargets", MissileTargets::HookList()},
        {"MapFamilyConnections::groundUnits", kMapGroundUnitHookList},
        {"MapFamilyConnections::airBarriers", kMapAirBarrierHookList},
        {"MapFamilyConnections::particles", kMapParticleHookList},
        {"MapFamilyConnections", kMapClockHookList},
        {"CarrierConnections", kCarrierHookList},
        {"PickupConnections", kPickupHookList},
        {"PlayerAircraftCarrierPlane", kCarrierPlaneHookList},
        {"EnemyRogueHud", kEnemyRogueHudHookList},
        {"BossSpawns", kBossSpawnHookList},
        {"BossPilotHud", kBossPilotHudHookList},
        {"PlayConnections::plane", kPlayPlaneHookList},
        {"PlayConnections::carrier", kPlayCarrierHookList},
        {"PlayConnections::enemies", kPlayEnemyHookList},
        {"PlayConnections::overlays", kPlayOverlayHookList},
        {"powerHooks", kPowerHookList},
        {"specialPowerHooks", kSpecialPowerHookList},
        {"FrameUpdate", kCommandSourceHookList},
        {"GameModeTable", GameModeTable::HookList()},
        {"PlayFamilies", PlayFamilies::HookList()},
        {"CombatFamilies", CombatFamilies::HookList()},
    };
}

void AddScenarioGaps(std::vector<std::string>* gaps)
{
    using Store = ScenarioConnections::Store;
    for (uint32_t index = 0; index < ScenarioConnections::kStoreCount; ++index) {
        // Every store index below kStoreCount is tried, converted to the enum by its numeric
        // value.
        const auto store = static_cast<Store>(index);
        // The audio library's stores are reached through their own global pointers.
        if (store == Store::MusicTracks || store == Store::SoundCategories || store == Store::SoundEffects)
            continue;
        if (ScenarioConnections::GetStore(store) == nullptr)
            gaps->push_back(std::string("ScenarioConnections store ") + ScenarioConnections::Describe(store).name);
    }
    // Items 0 to 6 and 29 are the shell's own.
    for (uint32_t item = 7; item < ScenarioConnections::kItemCount; ++item) {
        if (item != 29 && ScenarioConnections::GetItemReader(item) == nullptr)
            gaps->push_back("ScenarioConnections load item " + std::to_string(item));
    }
    constexpr const char* kPools[] = {"enemy aircraft", "enemy helicopters", "ground units"};
    // kPools is indexed by the pool's number, so its names follow the order of
    // ScenarioConnections::Pool.
    for (uint32_t pool = 0; pool < ScenarioConnections::kPoolCount; ++pool) {
        if (!ScenarioConnections::IsPoolConnected(static_cast<ScenarioConnections::Pool>(pool)))
            gaps->push_back(std::string("ScenarioConnections pool ") + kPools[pool]);
    }
    if (ScenarioConnections::GetPlayObjectRemoval() == nullptr)
        gaps->push_back("ScenarioConnections play object removal");
    // The loading screen connects itself only while it loads.
}

void AddModeGaps(std::vector<std::string>* gaps)
{
    for (uint32_t row = 0; row < GameModeTable::kScreenCount; ++row) {
        const GameModeTable::Screen& screen = GameModeTable::Row(row);
        // A row counts as one gap if either its start function or its frame function is missing.
        if (screen.start == nullptr || screen.frame == nullptr)
            gaps->push_back(std::string("GameModeTable screen of the ") + screen.name + " mode");
    }
}

void AddSpecialUnitGaps(std::vector<std::string>* gaps)
{
    constexpr const char* kKinds[] = {"aircraft", "helicopter"};
    for (uint32_t kind = 0; kind < static_cast<uint32_t>(SpecialUnitKind::count); ++kind) {
        const SpecialUnitFamily* family = PowerUnits::Find(static_cast<SpecialUnitKind>(kind));
        // A kind with no family, and a family missing any of its four callbacks, both yield the
        // same single gap.
        if (family == nullptr || family->forEach == nullptr || family->damage == nullptr || family->push == nullptr
            || family->killPoints == nullptr)
            gaps->push_back(std::string("PowerUnits family ") + kKinds[kind]);
    }
}

// The drone player's sources: one family per pooled type, and the ambient layer once a level has started.
void AddDroneGaps(ConnectionCheck::Point point, std::vector<std::string>* gaps)
{
    // The names are looked up by the numeric value of SoundLoopsSourceType, so they must stay in
    // that enum's order.
    constexpr const char* kTypes[] = {"", "", "EnemyAircraft", "EnemyHelicopter", "Goody", "Teleporter",
        "GroundUnit", "Carrier", "Rogue", "Boss", "GroundBoss", "SnakeBoss", "AirBarrier", "AmbientEmitter"};
    const SoundLoops* loops = SoundLoops::soundLoops;
    // Without the sound loops object no family can be checked, so one gap stands for all of them.
    if (loops == nullptr) {
        gaps->push_back("SoundLoops");
        return;
    }
    // At start-up the walk stops at AirBarrier. At the level start it goes on to AmbientEmitter,
    // the layer that exists only once a level runs.
    const auto last = point == ConnectionCheck::Point::LevelStarted ? SoundLoopsSourceType::AmbientEmitter
                                                                     : SoundLoopsSourceType::AirBarrier;
    for (uint32_t type = static_cast<uint32_t>(SoundLoopsSourceType::EnemyAircraft);
         type <= static_cast<uint32_t>(last); ++type) {
        if (loops->Family(static_cast<SoundLoopsSourceType>(type)) == nullptr)
            gaps->push_back(std::string("SoundLoops source family ") + kTypes[type]);
    }
}

} // namespace

std::vector<std::string> ConnectionCheck::Unconnected(Point point)
{
    std::vector<std::string> gaps;
    for (const Table& table : HookTables()) {
        for (const HookSlot& hook : table.hooks) {
            // A hook with an optional marker is skipped whether or not it is installed.
            if (hook.optional == nullptr && !hook.Installed())
                gaps.push_back(std::string(table.name) + "." + hook.name);
        }
    }
    AddSpecialUnitGaps(&gaps);
    AddScenarioGaps(&gaps);
    AddModeGaps(&gaps);
    AddDroneGaps(point, &gaps);
    return gaps;
}

size_t ConnectionCheck::Run(Point point)
{
    LOG_FUNCTION();
    // Used only in the line logged when no gap is found.
    const char* when = point == Point::StartUp ? "start-up" : "the level start";
    const std::vector<std::string> gaps = Unconnected(point);
    for (const std::string& gap : gaps)
        LOG_TEXT("Not connected: %s.", gap.c_str());
    if (gaps.empty())
        LOG_TEXT("The connection check after %s found every hook connected.", when);
    else
        LOG_VALUE("The connection check found %d hooks not connected.", gaps.size());
    // Returns the count, so callers can tell an all-clear run from one with gaps.
    LOG_RETURN(gaps.size());
}

// The count is dropped; the log lines are the whole result of the level check.
void ConnectionCheck::RunAtLevelStart()
{
    (void)Run(Point::LevelStarted);
}
