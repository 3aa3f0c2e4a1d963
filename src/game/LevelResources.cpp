// A level's own resources and the stores' second reference pass.
#include "game/LevelResources.h"

#include "audio/MusicTrackManager.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "bosses/BossManager.h"
#include "bosses/GroundBossManager.h"
#include "bosses/SnakeBossManager.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "effects/CloudManager.h"
#include "effects/DebrisManager.h"
#include "effects/Effects.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/Enemies.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/ResourceListManager.h"
#include "ground/AirBarrierManager.h"
#include "ground/GroundUnitManager.h"
#include "player/CarrierManager.h"
#include "player/GoodyManager.h"
#include "player/TeleporterManager.h"
#include "shell/GameControl.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/ScenarioLoading.h"
#include "weapons/Weapons.h"

namespace {

// The highest level index the resource lists cover. Any level above it is clamped to this index.
constexpr uint32_t kLastListedLevel = ResourceListManager::kLevelCount - 1;
// Four-character type codes, matched against the type each list entry reports.
constexpr uint32_t kSpriteType = MResource::MakeType("SPRT");
constexpr uint32_t kSoundType = MResource::MakeType("SEFF");

template <typename Store>
void Resolve(Store* store)
{
    // A store that does not exist is passed over, and the result of its update is discarded.
    if (store != nullptr)
        (void)store->UpdateExternalReferences();
}

void SetReduction(uint32_t factor, uint32_t minimum)
{
    // These static settings apply to every sprite read while they stand. That is why the begin and
    // end calls must bracket the loading of the level's sheets.
    SpriteImage::loadingReductionFactor = factor;
    SpriteImage::minimumReductionSize = minimum;
}

} // namespace

bool OpenScenarioForLevelResources()
{
    MPath folder;
    // Fails when the data directory or its scenarios subfolder cannot be reached.
    if (!folder.InitializePathToDataDirectory() || !folder.MoveDownOneDirectory(kScenariosFolderName))
        return false;
    return scenarioResourceFile.OpenResourceFile(&folder, scenarioName.Data());
}

void BeginLevelResourceReduction()
{
    // With no General object the detail counts as 0, which selects no reduction.
    const uint32_t detail = General::general != nullptr ? General::general->textureDetail : 0;
    // Detail maps to (factor, minimum size): 3 or lower gives (0, 256), 4 to 5 gives (1, 256), 6
    // to 7 gives (1, 128) and 8 gives (2, 64). Above 8, whatever reduction is already set is left
    // in place.
    if (detail <= 3)
        SetReduction(0, 256);
    else if (detail <= 5)
        SetReduction(1, 256);
    else if (detail <= 7)
        SetReduction(1, 128);
    else if (detail == 8)
        SetReduction(2, 64);
}

void EndLevelResourceReduction()
{
    // The same pair that a detail of 3 or lower selects.
    SetReduction(0, 256);
}

void LoadListedLevelResource(uint32_t level, uint32_t entry)
{
    const ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t type = 0;
    uint32_t id = 0;
    // A missing list manager, or an entry it cannot describe, loads nothing.
    if (lists == nullptr || !lists->GetResourceInformation(level, entry, &type, &id))
        return;
    if (type == kSoundType && SoundEffectManager::soundEffectManager != nullptr)
        (void)SoundEffectManager::soundEffectManager->ReadSoundEffectResource(&scenarioResourceFile, id);
    else if (type == kSpriteType && SpriteManager::spriteManager != nullptr)
        (void)SpriteManager::spriteManager->InitializeNewSprite(&scenarioResourceFile, id);
}

void UpdateLevelReferences()
{
    LOG_FUNCTION();
    // Each store is resolved after the stores whose records it names. Moving a call earlier can
    // leave that store holding references to records that are not yet resolved.
    Resolve(SoundCategoryManager::soundCategoryManager);
    Resolve(MusicTrackManager::musicTrackManager);
    // Particles look up images, not other stores' records, so they take their own update call.
    if (ParticleManager::particleManager != nullptr)
        (void)ParticleManager::particleManager->UpdateImageReferences();
    Resolve(DebrisManager::debrisManager);
    Resolve(ExplosionManager::explosionManager);
    Resolve(GoodyManager::goodyManager);
    Resolve(CloudManager::cloudManager);
    Resolve(TeleporterManager::teleporterManager);
    UpdateWeaponReferences();
    UpdateEnemyReferences();
    Resolve(GroundUnitManager::groundUnitManager);
    Resolve(AirBarrierManager::airBarrierManager);
    Resolve(CarrierManager::carrierManager);
    // The ground bosses name air and snake boss records and the air bosses name ground boss records: each side is
    // resolved again once the other has its references.
    Resolve(BossManager::bossManager);
    Resolve(GroundBossManager::groundBossManager);
    Resolve(SnakeBossManager::snakeBossManager);
    Resolve(GroundBossManager::groundBossManager);
    Resolve(BossManager::bossManager);
    Resolve(GroundBossManager::groundBossManager);
    // The level manager is resolved only after every record store it may name.
    Resolve(GameLevelManager::gameLevelManager);
    GameControl* game = GameControl::gameControl;
    // The level's billboards are reloaded with its properties once the new sprites are in.
    if (game != nullptr)
        (void)game->gameLevel.ReloadBillboards(game->levelProperties);
    if (SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->CategorizeSoundEffects(20000, 21000);
    LOG_EXIT();
}

void LoadLevelResourcesAtOnce(uint32_t level)
{
    LOG_FUNCTION();
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    // Without per-level lists, everything came in with the scenario. Only the effects' and
    // weapons' image references are refreshed before LOG_RETURN leaves.
    if (lists == nullptr || !lists->IsListLoaded()) {
        UpdateEffectReferences();
        UpdateWeaponReferences();
        LOG_RETURN();
    }
    // For example, with a last listed index of 9, a request for level 12 covers lists 0 to 9.
    const uint32_t last = level < kLastListedLevel ? level : kLastListedLevel;
    bool needed = false;
    // Any earlier level still unloaded also counts. A run that enters at a later level therefore
    // also gets the resources of every level before it.
    for (uint32_t listed = 0; listed <= last; ++listed)
        needed = needed || !lists->levelLoaded[listed];
    // Two cases take the short path: nothing is left to load, or the scenario cannot be opened.
    // Only the second is logged.
    if (!needed || !OpenScenarioForLevelResources()) {
        if (needed)
            LOG_TEXT("The scenario \"%s\" could not be opened for the level's resources.", scenarioName.Data());
        UpdateEffectReferences();
        UpdateWeaponReferences();
        LOG_RETURN();
    }
    // The reduction covers only the level sheets read in this loop. It ends before the references
    // are resolved.
    BeginLevelResourceReduction();
    for (uint32_t listed = 0; listed <= last; ++listed) {
        if (lists->levelLoaded[listed])
            continue;
        const uint32_t count = lists->GetNumberResourcesForLevel(listed);
        LOG_VALUE("Loading the resources of level %d at once.", listed);
        for (uint32_t entry = 0; entry < count; ++entry)
            LoadListedLevelResource(listed, entry);
        // Marking each list as loaded makes later calls skip it.
        lists->levelLoaded[listed] = true;
    }
    EndLevelResourceReduction();
    (void)scenarioResourceFile.CloseResourceFile();
    // The full reference pass runs only when some list was actually read.
    UpdateLevelReferences();
    LOG_EXIT();
}
