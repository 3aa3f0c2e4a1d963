// Reading, resolving and checking the enemy aircraft records.
#include "enemies/EnemyAircraftManager.h"

#include "effects/EffectRecordRules.h"
#include "enemies/EnemyRecordRules.h"

#include <cstring>

EnemyAircraftManager enemyAircraftManager;
EnemyAircraftManager* EnemyAircraftManager::enemyAircraftManager = nullptr;

using enemyrecords::ResolveInto;

EnemyAircraftManager::EnemyAircraftManager()
    : previousInstance(enemyAircraftManager)
{
    enemyAircraftManager = this;
}

EnemyAircraftManager::~EnemyAircraftManager()
{
    if (enemyAircraftManager == this)
        enemyAircraftManager = previousInstance;
}

bool EnemyAircraftManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    const auto resolve = &Base::ResolveIndex;
    const bool found = ForEachHeldRecord(
        [this, resolve](uint32_t, EnemyAircraftPropertiesResource& record, EnemyAircraftImages& images) {
            bool all = true;
            const auto sprite = [&](uint32_t id, SpriteImage*& image) {
                image = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
                if (image == nullptr) {
                    LOG_VALUE("Could not get sprite image for image resource %lld.", id);
                    all = false;
                }
            };
            sprite(record.normalImageID, images.normal);
            sprite(record.rollImageID, images.roll);
            sprite(record.rollImage2ID, images.roll2);
            sprite(record.loopImageID, images.loop);
            all &= ResolveInto(weaponManager, record.primaryWeaponID, record.primaryWeaponIndex,
                "Could not get index for weapon ID %lld.", resolve);
            all &= ResolveInto(weaponManager, record.bombWeaponID, record.bombWeaponIndex,
                "Could not get index for bomb weapon ID %lld.", resolve);
            all &= ResolveInto(explosionManager, record.impactExplosionID, record.impactExplosionIndex,
                "Could not get index for impact explosion ID %lld.", resolve);
            all &= ResolveInto(explosionManager, record.deathExplosionID, record.deathExplosionIndex,
                "Could not get index for death explosion ID %lld.", resolve);
            all &= ResolveInto(particleManager, record.damageParticleID, record.damageParticleIndex,
                "Could not get index for particle ID %lld.", resolve);
            sprite(record.glowImageID, images.glow);
            const char* soundMissing = "Could not get index for sound category ID %lld.";
            all &= ResolveInto(soundCategoryManager, record.droneSoundID, record.droneSoundIndex, soundMissing, resolve);
            all &= ResolveInto(soundCategoryManager, record.impactSoundID, record.impactSoundIndex, soundMissing,
                resolve);
            all &= ResolveInto(soundCategoryManager, record.deathSoundID, record.deathSoundIndex, soundMissing, resolve);
            all &= ResolveInto(soundCategoryManager, record.rollSoundID, record.rollSoundIndex, soundMissing, resolve);
            all &= ResolveInto(soundCategoryManager, record.loopSoundID, record.loopSoundIndex, soundMissing, resolve);
            all &= ResolveInto(soundCategoryManager, record.fallingSoundID, record.fallingSoundIndex, soundMissing,
                resolve);
            return all;
        });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void EnemyAircraftManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<EnemyAircraftPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    (void)effectrecords::OrderRange(record->shieldMinimum, record->shieldMaximum);
    (void)effectrecords::OrderRange(record->speedMinimum, record->speedMaximum);
    enemyrecords::TieManeuversToSheets(*record);
    // Kept in the file's byte order, so a 1 from a file of the other order reads above 1 and is reset.
    uint32_t spare3 = 0;
    memcpy(&spare3, record->spareFlag3, sizeof(spare3));
    if (spare3 > 1)
        memset(record->spareFlag3, 0, sizeof(record->spareFlag3));
    memset(record->reserved2, 0, sizeof(record->reserved2));
}

const EnemyAircraftImages& EnemyAircraftManager::GetImages(uint32_t index) const
{
    static const EnemyAircraftImages kNoImages {};
    const EnemyAircraftImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
