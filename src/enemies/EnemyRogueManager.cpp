// Reading, resolving and checking the rogue records.
#include "enemies/EnemyRogueManager.h"

#include "effects/EffectRecordRules.h"
#include "enemies/EnemyRecordRules.h"

#include <cstring>

// This is registered like the rogue pool: the constructor takes over the static pointer and
// remembers the previous one, and the destructor hands it back only while it is still current.
EnemyRogueManager enemyRogueManager;
EnemyRogueManager* EnemyRogueManager::enemyRogueManager = nullptr;

using enemyrecords::ResolveInto;

EnemyRogueManager::EnemyRogueManager()
    : previousInstance(enemyRogueManager)
{
    enemyRogueManager = this;
}

EnemyRogueManager::~EnemyRogueManager()
{
    if (enemyRogueManager == this)
        enemyRogueManager = previousInstance;
}

// Each held record's resource IDs are resolved into sprite pointers and store indices. Every
// lookup is tried even after one fails, so the log names each missing ID. The lambda returns false
// for a record with any unresolved reference, and the call fails when ForEachHeldRecord reports
// false.
bool EnemyRogueManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    const auto resolve = &Base::ResolveIndex;
    const bool found = ForEachHeldRecord(
        [this, resolve](uint32_t, EnemyRoguePropertiesResource& record, EnemyRogueImages& images) {
            bool all = true;
            // When there is no sprite manager, the image is left null and counted as a failure,
            // the same as an unknown ID.
            const auto sprite = [&](uint32_t id, SpriteImage*& image) {
                image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
                if (image == nullptr) {
                    LOG_VALUE("Could not get sprite image for image resource %lld.", id);
                    all = false;
                }
            };
            const auto index = [&](const ResourceManager* store, uint32_t id, auto& slot, const char* missing) {
                // `&=` does not short-circuit, so ResolveInto still runs and logs after an earlier
                // failure.
                all &= ResolveInto(store, id, slot, missing, resolve);
            };
            const char* particleMissing = "Could not get index for particle ID %lld.";
            const char* soundMissing = "Could not get index for sound category ID %lld.";
            sprite(record.normalImageID, images.normal);
            sprite(record.rollImageID, images.roll);
            sprite(record.rollImage2ID, images.roll2);
            sprite(record.loopImageID, images.loop);
            // Each gun's weapon ID is resolved into its own index slot.
            for (uint32_t gun = 0; gun < EnemyRoguePropertiesResource::kGuns; ++gun)
                index(weaponManager, record.primaryWeaponID[gun], record.primaryWeaponIndex[gun],
                    "Could not get index for weapon ID %lld.");
            index(weaponManager, record.bombWeaponID, record.bombWeaponIndex,
                "Could not get index for bomb weapon ID %lld.");
            index(explosionManager, record.impactExplosionID, record.impactExplosionIndex,
                "Could not get index for impact explosion ID %lld.");
            index(explosionManager, record.deathExplosionID, record.deathExplosionIndex,
                "Could not get index for death explosion ID %lld.");
            index(particleManager, record.damageParticleID, record.damageParticleIndex, particleMissing);
            sprite(record.glowImageID, images.glow);
            index(soundCategoryManager, record.droneSoundID, record.droneSoundIndex, soundMissing);
            index(soundCategoryManager, record.impactSoundID, record.impactSoundIndex, soundMissing);
            index(soundCategoryManager, record.deathSoundID, record.deathSoundIndex, soundMissing);
            index(soundCategoryManager, record.rollSoundID, record.rollSoundIndex, soundMissing);
            index(soundCategoryManager, record.loopSoundID, record.loopSoundIndex, soundMissing);
            index(soundCategoryManager, record.fallingSoundID, record.fallingSoundIndex, soundMissing);
            sprite(record.escapeUnitImageID, images.escapeUnit);
            // When there is no escape-unit sprite, spareWord is set to none. The failure has
            // already been counted by the sprite lambda, so the call still fails.
            if (images.escapeUnit == nullptr)
                record.spareWord = enemyrecords::kNone;
            index(particleManager, record.escapeStartParticleID, record.escapeStartParticleIndex, particleMissing);
            index(particleManager, record.escapeEndParticleID, record.escapeEndParticleIndex, particleMissing);
            index(soundCategoryManager, record.arrivalVoiceID, record.arrivalVoiceIndex, soundMissing);
            index(soundCategoryManager, record.departureVoiceID, record.departureVoiceIndex, soundMissing);
            index(soundCategoryManager, record.tauntVoiceID, record.tauntVoiceIndex, soundMissing);
            index(soundCategoryManager, record.defeatVoiceID, record.defeatVoiceIndex, soundMissing);
            index(particleManager, record.escapeSmoke1ID, record.escapeSmoke1Index, particleMissing);
            index(particleManager, record.escapeSmoke2ID, record.escapeSmoke2Index, particleMissing);
            index(soundCategoryManager, record.entranceSoundID, record.entranceSoundIndex, soundMissing);
            index(explosionManager, record.escapeUnitExplosionID, record.escapeUnitExplosionIndex,
                "Could not get index for escape unit explosion ID %lld.");
            index(soundCategoryManager, record.parachuteHitSoundID, record.parachuteHitSoundIndex, soundMissing);
            index(soundCategoryManager, record.parachuteHitVoiceID, record.parachuteHitVoiceIndex, soundMissing);
            return all;
        });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void EnemyRogueManager::ValidateExtra(uint32_t index)
{
    // For an index with no checked record, the function returns quietly.
    auto* record = RecordLayout::View<EnemyRoguePropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->shieldMinimum, record->shieldMaximum);
    (void)effectrecords::OrderRange(record->speedMinimum, record->speedMaximum);
    (void)effectrecords::OrderRange(record->voiceIntervalMinimum, record->voiceIntervalMaximum);
    enemyrecords::TieManeuversToSheets(*record);
    // The last byte of spareText is forced to a terminator, so the text reads as a C string even
    // when the record fills it. reserved2 is then zeroed.
    record->spareText[sizeof(record->spareText) - 1] = '\0';
    memset(record->reserved2, 0, sizeof(record->reserved2));
}

const EnemyRogueImages& EnemyRogueManager::GetImages(uint32_t index) const
{
    // An index with no resolved images gets a shared empty set with every sprite null, so callers
    // always receive a valid reference. A function-local static keeps that reference alive for the
    // program's lifetime.
    static const EnemyRogueImages kNoImages {};
    const EnemyRogueImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
