// Reading, resolving and checking the snake boss records.
#include "bosses/SnakeBossManager.h"

#include "effects/EffectRecordRules.h"

#include <cstring>

// The global store. Its constructor records it as SnakeBossManager::snakeBossManager; the static
// pointer on the next line is constant-initialized to null, so it already holds null when this
// object's dynamic initialization runs.
SnakeBossManager snakeBossManager;
SnakeBossManager* SnakeBossManager::snakeBossManager = nullptr;

// Instances stack: each new one keeps the current pointer as its predecessor and becomes current
// itself.
SnakeBossManager::SnakeBossManager()
    : previousInstance(snakeBossManager)
{
    snakeBossManager = this;
}

// Only the current instance hands the pointer back to its predecessor; destroying one that is no
// longer current leaves the pointer alone.
SnakeBossManager::~SnakeBossManager()
{
    if (snakeBossManager == this)
        snakeBossManager = previousInstance;
}

// Runs over every held record, writing sheets into the side table and store indexes into the
// record. A failed lookup does not stop the pass, so every slot of every record is rewritten, and
// the result is false if any lookup failed in any record.
bool SnakeBossManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    const bool found = ForEachHeldRecord(
        [this](uint32_t, SnakeBossPropertiesResource& record, SnakeBossImages& images) {
            bool all = true;
            // A null sheet counts as a failure only for a real ID, and only when there is no
            // sprite manager or the manager reports the sprite missing; a null sheet the manager
            // does not report as missing passes without a message.
            const auto sprite = [&](uint32_t id, SpriteImage*& image) {
                image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
                if (image == nullptr && id != kNoResourceID
                    && (spriteManager == nullptr || spriteManager->IsSpriteMissing(id))) {
                    LOG_VALUE("Could not get sprite image for image resource %lld.", id);
                    all = false;
                }
            };
            const auto index = [&](const ResourceManager* store, uint32_t id, uint32_t& slot, const char* missing) {
                // Starting from kNone means a failed resolve overwrites any stale index with
                // kNone, and the &= keeps one failure sticky for the whole record.
                uint32_t resolved = snakerecords::kNone;
                all &= Base::ResolveIndex(store, id, &resolved, missing);
                slot = resolved;
            };
            const auto group = [&](auto& slots, const ResourceManager* store, const char* missing) {
                // The count is rebuilt from the resolved indexes, not the use flags: IDs found in
                // slots 0 and 2, with slots 1 and 3 unresolved, give a count of 2.
                slots.count = 0;
                for (uint32_t s = 0; s < SnakeBossTurretGroup::kSlots; ++s) {
                    index(store, slots.id[s], slots.index[s], missing);
                    slots.count += slots.index[s] != snakerecords::kNone ? 1 : 0;
                }
            };
            // Sheets go into the side table, never into the record's image slots.
            sprite(record.headImageID, images.head);
            sprite(record.tailImageID, images.tail);
            sprite(record.unitImageID, images.unit);
            const char* turretMissing = "Could not get index for turret ID %lld.";
            const char* tentacleMissing = "Could not get index for tentacle ID %lld.";
            group(record.headTurret, turretManager, turretMissing);
            group(record.tailTurret, turretManager, turretMissing);
            group(record.unitTurret, turretManager, turretMissing);
            group(record.headTentacle, tentacleManager, tentacleMissing);
            group(record.tailTentacle, tentacleManager, tentacleMissing);
            index(explosionManager, record.impactExplosionID, record.impactExplosionIndex,
                "Could not get index for impact explosion ID %lld.");
            const char* deathMissing = "Could not get index for death explosion ID %lld.";
            index(explosionManager, record.headDeathExplosionID, record.headDeathExplosionIndex, deathMissing);
            index(explosionManager, record.tailDeathExplosionID, record.tailDeathExplosionIndex, deathMissing);
            index(explosionManager, record.unitDeathExplosionID, record.unitDeathExplosionIndex, deathMissing);
            for (uint32_t p = 0; p < SnakeBossPropertiesResource::kParticles; ++p)
                index(particleManager, record.damageParticleID[p], record.damageParticleIndex[p],
                    "Could not get index for particle ID %lld.");
            for (uint32_t l = 0; l < SnakeBossPropertiesResource::kLaunchers; ++l)
                index(enemyAircraftManager, record.launchAircraftID[l], record.launchAircraftIndex[l],
                    "Could not get index for enemy aircraft ID %lld.");
            const char* soundMissing = "Could not get index for sound category ID %lld.";
            index(soundCategoryManager, record.droneSoundID, record.droneSoundIndex, soundMissing);
            index(soundCategoryManager, record.impactSoundID, record.impactSoundIndex, soundMissing);
            index(soundCategoryManager, record.initialExplosionSoundID, record.initialExplosionSoundIndex,
                soundMissing);
            index(soundCategoryManager, record.spareSoundID, record.spareSoundIndex, soundMissing);
            for (uint32_t g = 0; g < SnakeBossPropertiesResource::kGoodies; ++g)
                index(goodyManager, record.goodyID[g], record.goodyIndex[g], "Could not get index for goody ID %lld.");
            // The pilot's four sounds resolve into the pilot block inside the record.
            BossPilotBlock& pilot = record.pilot;
            index(soundCategoryManager, pilot.arrivalID, pilot.arrivalIndex, soundMissing);
            index(soundCategoryManager, pilot.awayID, pilot.awayIndex, soundMissing);
            index(soundCategoryManager, pilot.tauntID, pilot.tauntIndex, soundMissing);
            index(soundCategoryManager, pilot.defeatID, pilot.defeatIndex, soundMissing);
            const char* lateMissing = "Could not get index for death 2 explosion ID %lld.";
            index(explosionManager, record.headFinalExplosionID, record.headFinalExplosionIndex, lateMissing);
            index(explosionManager, record.tailFinalExplosionID, record.tailFinalExplosionIndex, lateMissing);
            index(explosionManager, record.unitFinalExplosionID, record.unitFinalExplosionIndex, lateMissing);
            index(explosionManager, record.headInitialExplosionID, record.headInitialExplosionIndex, lateMissing);
            index(explosionManager, record.tailInitialExplosionID, record.tailInitialExplosionIndex, lateMissing);
            index(explosionManager, record.unitInitialExplosionID, record.unitInitialExplosionIndex, lateMissing);
            index(soundCategoryManager, record.finalExplosionSoundID, record.finalExplosionSoundIndex, soundMissing);
            index(soundCategoryManager, record.startSoundID, record.startSoundIndex, soundMissing);
            return all;
        });
    if (!found) {
        LOG_MESSAGE("There were problems finding all the external references for the snake boss.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// Corrects a stored record in place rather than rejecting it; when the checked record does not
// view as this type the call returns with nothing changed.
void SnakeBossManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<SnakeBossPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->healthMin, record->healthMax);
    (void)effectrecords::OrderRange(record->speedMin, record->speedMax);
    (void)effectrecords::OrderRange(record->turnRateMin, record->turnRateMax);
    (void)effectrecords::OrderRange(record->turnAccelMin, record->turnAccelMax);
    (void)effectrecords::OrderRange(record->wanderAngleMin, record->wanderAngleMax);
    (void)effectrecords::OrderRange(record->spareRangeMin, record->spareRangeMax);
    (void)OrderPilotIntervals(record->pilot);
    // The negated test also catches NaN: zero, negative and NaN intervals all become 10, while any
    // positive value is kept.
    if (!(record->launchInterval > 0.0f))
        record->launchInterval = 10.0f;
    for (uint32_t g = 0; g < SnakeBossPropertiesResource::kGoodies; ++g) {
        const uint32_t low = record->goodyCountMin[g];
        const uint32_t high = record->goodyCountMax[g];
        // Swapped per slot, so a minimum of 5 and a maximum of 2 become 2 and 5; equal counts stay
        // as they are.
        if (low > high) {
            record->goodyCountMin[g] = high;
            record->goodyCountMax[g] = low;
        }
    }
    // The last byte of the 64-byte note is forced to zero so string reads of it stop inside the
    // field.
    record->note[sizeof(record->note) - 1] = 0;
    // The reserved tail is zeroed on every validation, whatever the file held there.
    memset(record->reserved, 0, sizeof(record->reserved));
}

// An index that GetResolved yields null for gets a reference to a function-local empty set, so
// callers can always dereference the result and see three null sheets; the reference stays valid
// after the call.
const SnakeBossImages& SnakeBossManager::GetImages(uint32_t index) const
{
    static const SnakeBossImages kNoImages {};
    const SnakeBossImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
