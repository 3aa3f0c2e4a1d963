// Reading, resolving and checking the ground unit records.
#include "ground/GroundUnitManager.h"

#include "effects/EffectRecordRules.h"

#include <cstring>

// The global instance; its constructor, run during static initialization, makes it the current
// GroundUnitManager::groundUnitManager.
GroundUnitManager groundUnitManager;
GroundUnitManager* GroundUnitManager::groundUnitManager = nullptr;

// Each new instance becomes the current singleton and keeps the one it displaced, so instances
// nest like a stack.
GroundUnitManager::GroundUnitManager()
    : previousInstance(groundUnitManager)
{
    groundUnitManager = this;
}

// Puts back the displaced instance only while this one is still current; if a later instance has
// taken over, the pointer is left alone.
GroundUnitManager::~GroundUnitManager()
{
    if (groundUnitManager == this)
        groundUnitManager = previousInstance;
}

// Rebuilds, for each held record, the image side table and every resolved store index from the
// record's IDs. Each reference is looked up whatever its use flag says, and an ID that is not
// found leaves kNone in its index slot, never an old value.
bool GroundUnitManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    const bool found = ForEachHeldRecord(
        [this](uint32_t, GroundUnitPropertiesResource& record, GroundUnitImages& images) {
            // Cleared by any lookup that fails; it is what the lambda returns to
            // ForEachHeldRecord, whose result decides whether this method logs a failure.
            bool all = true;
            const auto sprite = [&](uint32_t id, SpriteImage*& image) {
                // With no sprite manager every image comes back null.
                image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
                // A null image counts as a failure only when an ID was given and the sprite is
                // reported missing, or there is no sprite manager. A sheet that is simply not
                // loaded yet leaves the image null without failing, so the pass can be repeated
                // once a level's sheets are in.
                if (image == nullptr && id != kNoResourceID
                    && (spriteManager == nullptr || spriteManager->IsSpriteMissing(id))) {
                    LOG_VALUE("Could not get sprite image for image resource %lld.", id);
                    all = false;
                }
            };
            const auto index = [&](const ResourceManager* store, uint32_t id, uint32_t& slot, const char* missing) {
                uint32_t found = groundrecords::kNone;
                // The slot is overwritten on every call: with the found index, or with kNone when
                // the lookup fails.
                all &= Base::ResolveIndex(store, id, &found, missing);
                slot = found;
                return found != groundrecords::kNone;
            };
            sprite(record.baseImageID, images.base);
            sprite(record.upperImageID, images.upper);
            sprite(record.baseWreckImageID, images.baseWreck);
            sprite(record.upperWreckImageID, images.upperWreck);
            // Counts the turret IDs that resolved, not the slots switched on by turretOn. For
            // example, IDs found in slots 0, 3 and 5 give 3, even though slots 1 and 2 are empty.
            uint32_t turrets = 0;
            for (uint32_t t = 0; t < GroundUnitPropertiesResource::kTurrets; ++t) {
                if (index(turretManager, record.turretID[t], record.turretIndex[t], "Could not get index for turret ID %lld."))
                    ++turrets;
            }
            record.turretCount = turrets;
            index(explosionManager, record.impactExplosionID, record.impactExplosionIndex,
                "Could not get index for impact explosion ID %lld.");
            index(explosionManager, record.deathExplosionID, record.deathExplosionIndex,
                "Could not get index for death explosion ID %lld.");
            const char* particleMissing = "Could not get index for particle ID %lld.";
            for (uint32_t e = 0; e < GroundUnitPropertiesResource::kEmitters; ++e)
                index(particleManager, record.damageEmitterID[e], record.damageEmitterIndex[e], particleMissing);
            for (uint32_t l = 0; l < GroundUnitPropertiesResource::kLaunchers; ++l)
                index(enemyAircraftManager, record.launcherAircraftID[l], record.launcherAircraftIndex[l],
                    "Could not get index for enemy aircraft ID %lld.");
            const char* soundMissing = "Could not get index for sound category ID %lld.";
            index(soundCategoryManager, record.droneSoundID, record.droneSoundIndex, soundMissing);
            index(soundCategoryManager, record.impactSoundID, record.impactSoundIndex, soundMissing);
            index(soundCategoryManager, record.deathSoundID, record.deathSoundIndex, soundMissing);
            index(soundCategoryManager, record.sound4ID, record.sound4Index, soundMissing);
            for (uint32_t g = 0; g < GroundUnitPropertiesResource::kGoodies; ++g)
                index(goodyManager, record.goodyID[g], record.goodyIndex[g], "Could not get index for goody ID %lld.");
            sprite(record.sweepImageID, images.sweep);
            index(soundCategoryManager, record.strikeSoundID, record.strikeSoundIndex, soundMissing);
            index(particleManager, record.strikeParticleID, record.strikeParticleIndex, particleMissing);
            index(soundCategoryManager, record.sweepSoundID, record.sweepSoundIndex, soundMissing);
            return all;
        });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// Repairs that the per-field clamps cannot express, because they relate two fields or lie outside
// the table. An index with no checked record returns with nothing changed.
void GroundUnitManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<GroundUnitPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->healthMin, record->healthMax);
    // The negated test also catches NaN, since every comparison with NaN is false: -3, 0 and NaN
    // all become 10.
    if (!(record->launchInterval > 0.0f))
        record->launchInterval = 10.0f;
    for (uint32_t g = 0; g < GroundUnitPropertiesResource::kGoodies; ++g) {
        const uint32_t low = record->goodyCountMin[g];
        const uint32_t high = record->goodyCountMax[g];
        // For example, min 5 and max 2 are stored back as min 2 and max 5; equal counts are left
        // as they are.
        if (low > high) {
            record->goodyCountMin[g] = high;
            record->goodyCountMax[g] = low;
        }
    }
    (void)effectrecords::OrderRange(record->strikeTimeMin, record->strikeTimeMax);
    (void)effectrecords::OrderRange(record->strikePauseMin, record->strikePauseMax);
    (void)effectrecords::OrderRange(record->strikeDistanceMin, record->strikeDistanceMax);
    (void)effectrecords::OrderRange(record->sweepStepMin, record->sweepStepMax);
    (void)effectrecords::OrderRange(record->sweepLegTimeMin, record->sweepLegTimeMax);
    // Zeroing the tail makes every validated record read the same there, whatever the file held.
    memset(record->reserved, 0, sizeof(record->reserved));
}

const GroundUnitImages& GroundUnitManager::GetImages(uint32_t index) const
{
    // A function-local static, so the returned reference stays valid for the whole run even when
    // the index has no resolved images.
    static const GroundUnitImages kNoImages {};
    const GroundUnitImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
