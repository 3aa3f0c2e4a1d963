// Reading, resolving and checking the ground boss records.
#include "bosses/GroundBossManager.h"

#include "effects/EffectRecordRules.h"
#include "shell/ScenarioConnections.h"

#include <cstring>

GroundBossManager groundBossManager;
GroundBossManager* GroundBossManager::groundBossManager = nullptr;

// This is the same stacking as the pool: the newest manager becomes the static pointer and
// remembers the one it replaced.
GroundBossManager::GroundBossManager()
    : previousInstance(groundBossManager)
{
    groundBossManager = this;
}

GroundBossManager::~GroundBossManager()
{
    // The previous manager comes back only if this one is still current.
    if (groundBossManager == this)
        groundBossManager = previousInstance;
}

// Every held record's sprites and store indices are rebuilt from its IDs. Each record's pass
// returns false if any lookup in it failed, and a false walk is logged as a failure.
bool GroundBossManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    using Record = GroundBossPropertiesResource;
    // The air and snake boss stores are fetched on every call, because this resolution runs again
    // after each of their items is read.
    const ResourceManager* airBosses = ScenarioConnections::GetStore(ScenarioConnections::Store::Bosses);
    const ResourceManager* snakeBosses = ScenarioConnections::GetStore(ScenarioConnections::Store::SnakeBosses);
    const bool found = ForEachHeldRecord([&](uint32_t, Record& record, GroundBossImages& images) {
        bool all = true;
        // A null image is a failure only for a real ID whose sprite manager is absent or reports
        // it missing. kNoResourceID gives null without a failure.
        const auto sprite = [&](uint32_t id) {
            SpriteImage* image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
            if (image == nullptr && id != kNoResourceID
                && (spriteManager == nullptr || spriteManager->IsSpriteMissing(id))) {
                LOG_VALUE("Could not get sprite image for image resource %lld.", id);
                all = false;
            }
            return image;
        };
        // The slot is always overwritten, with kNone when the ID did not resolve. The returned
        // flag says whether it resolved, and any failed resolve clears `all`.
        const auto index = [&](const ResourceManager* store, uint32_t id, uint32_t& slot, const char* missing) {
            uint32_t resolved = groundrecords::kNone;
            all &= Base::ResolveIndex(store, id, &resolved, missing);
            slot = resolved;
            return resolved != groundrecords::kNone;
        };
        const char* soundMissing = "Could not get index for sound category ID %lld.";
        images.base = sprite(record.baseImageID);
        images.upper = sprite(record.upperImageID);
        images.baseWreck = sprite(record.baseWreckImageID);
        images.upperWreck = sprite(record.upperWreckImageID);
        // Counts are rebuilt from zero and add one per resolved slot, so gaps are possible. For
        // example, if turrets 0 and 2 resolve but turret 1 does not, the count is 2 with a kNone
        // slot between them.
        record.turretCount = 0;
        for (uint32_t t = 0; t < Record::kTurrets; ++t) {
            if (index(turretManager, record.turretID[t], record.turretIndex[t], "Could not get index for turret ID %lld."))
                ++record.turretCount;
        }
        record.tentacleCount = 0;
        for (uint32_t t = 0; t < Record::kTentacles; ++t) {
            if (index(tentacleManager, record.tentacleID[t], record.tentacleIndex[t],
                    "Could not get index for tentacle ID %lld."))
                ++record.tentacleCount;
        }
        index(explosionManager, record.impactExplosionID, record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        index(explosionManager, record.deathExplosionID, record.deathExplosionIndex,
            "Could not get index for death explosion ID %lld.");
        for (uint32_t e = 0; e < Record::kEmitters; ++e)
            index(particleManager, record.damageEmitterID[e], record.damageEmitterIndex[e],
                "Could not get index for particle ID %lld.");
        for (uint32_t l = 0; l < Record::kLaunchers; ++l)
            index(enemyAircraftManager, record.launcherAircraftID[l], record.launcherAircraftIndex[l],
                "Could not get index for enemy aircraft ID %lld.");
        index(soundCategoryManager, record.droneSoundID, record.droneSoundIndex, soundMissing);
        index(soundCategoryManager, record.impactSoundID, record.impactSoundIndex, soundMissing);
        index(soundCategoryManager, record.dyingSoundID, record.dyingSoundIndex, soundMissing);
        index(soundCategoryManager, record.spareSoundID, record.spareSoundIndex, soundMissing);
        for (uint32_t g = 0; g < Record::kGoodies; ++g)
            index(goodyManager, record.goodyID[g], record.goodyIndex[g], "Could not get index for goody ID %lld.");
        images.beam = sprite(record.beamImageID);
        // `beamImageMissing` takes the beam's ID when its image was found, and kNone otherwise.
        record.beamImageMissing = images.beam != nullptr ? record.beamImageID : groundrecords::kNone;
        index(soundCategoryManager, record.strikeSoundID, record.strikeSoundIndex, soundMissing);
        index(particleManager, record.strikeParticleID, record.strikeParticleIndex,
            "Could not get index for particle ID %lld.");
        index(soundCategoryManager, record.beamSoundID, record.beamSoundIndex, soundMissing);
        index(soundCategoryManager, record.pilot.arrivalID, record.pilot.arrivalIndex, soundMissing);
        index(soundCategoryManager, record.pilot.awayID, record.pilot.awayIndex, soundMissing);
        index(soundCategoryManager, record.pilot.tauntID, record.pilot.tauntIndex, soundMissing);
        index(soundCategoryManager, record.pilot.defeatID, record.pilot.defeatIndex, soundMissing);
        // `partsPresent` is set by any found part image, and `partCount` counts the found ones,
        // which may have gaps as the turrets do.
        record.partsPresent = 0;
        record.partCount = 0;
        for (uint32_t p = 0; p < Record::kParts; ++p) {
            images.parts[p] = sprite(record.partImageID[p]);
            if (images.parts[p] != nullptr) {
                record.partsPresent = 1;
                ++record.partCount;
            }
        }
        index(explosionManager, record.finalExplosionID, record.finalExplosionIndex,
            "Could not get index for death 2 explosion ID %lld.");
        index(explosionManager, record.preDeathExplosionID, record.preDeathExplosionIndex,
            "Could not get index for pre death explosion ID %lld.");
        index(soundCategoryManager, record.finalSoundID, record.finalSoundIndex, soundMissing);
        for (uint32_t s = 0; s < Record::kSpawns; ++s)
            index(airBosses, record.spawnBossID[s], record.spawnBossIndex[s], "Could not get index for boss ID %lld.");
        for (uint32_t s = 0; s < Record::kSpawns; ++s) {
            // While the ground boss item is being read, the snake boss store is not yet filled.
            // The snake slots are then set to kNone without a lookup and cause no failure, and the
            // snake item's reader resolves them later with the flag cleared.
            if (snakeBossesPending)
                record.spawnSnakeBossIndex[s] = groundrecords::kNone;
            else
                index(snakeBosses, record.spawnSnakeBossID[s], record.spawnSnakeBossIndex[s],
                    "Could not get index for snake boss ID %lld.");
        }
        index(soundCategoryManager, record.startSoundID, record.startSoundIndex, soundMissing);
        index(soundCategoryManager, record.stealSoundID, record.stealSoundIndex, soundMissing);
        index(soundCategoryManager, record.stealPlacardSoundID, record.stealPlacardSoundIndex, soundMissing);
        return all;
    });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void GroundBossManager::ValidateExtra(uint32_t index)
{
    // The checked record is repaired in place. The method returns quietly when the index gives no
    // checked record.
    auto* record = RecordLayout::View<GroundBossPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->healthMin, record->healthMax);
    (void)effectrecords::OrderRange(record->strikeTimeMin, record->strikeTimeMax);
    (void)effectrecords::OrderRange(record->strikePauseMin, record->strikePauseMax);
    (void)effectrecords::OrderRange(record->reachMin, record->reachMax);
    (void)effectrecords::OrderRange(record->beamSweepAngleMin, record->beamSweepAngleMax);
    (void)effectrecords::OrderRange(record->beamSweepTimeMin, record->beamSweepTimeMax);
    (void)OrderPilotIntervals(record->pilot);
    // The `!(x > 0)` form also catches NaN. A launch interval of 0, -3 or NaN becomes 10.
    if (!(record->launchInterval > 0.0f))
        record->launchInterval = 10.0f;
    for (uint32_t g = 0; g < GroundBossPropertiesResource::kGoodies; ++g) {
        const uint32_t low = record->goodyCountMin[g];
        const uint32_t high = record->goodyCountMax[g];
        // Goody counts are swapped into order. For example, min 5 and max 2 become min 2 and max
        // 5.
        if (low > high) {
            record->goodyCountMin[g] = high;
            record->goodyCountMax[g] = low;
        }
    }
    // The reserved bytes are zeroed on every check.
    memset(record->reserved, 0, sizeof(record->reserved));
}

const GroundBossImages& GroundBossManager::GetImages(uint32_t index) const
{
    static const GroundBossImages kNoImages {};
    // When GetResolved gives null, callers receive a shared static set of null images rather than
    // a null pointer, so the result can always be used as a reference.
    const GroundBossImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
