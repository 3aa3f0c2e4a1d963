// Reading, resolving and checking the enemy aircraft records.
#include "enemies/EnemyAircraftManager.h"

#include "effects/EffectRecordRules.h"
#include "enemies/EnemyRecordRules.h"
#include "enemies/EnemyReferenceStep.h"

#include <cstring>

EnemyAircraftManager enemyAircraftManager;
// The global instance. Constructing it runs the constructor below, which makes it the current
// `enemyAircraftManager`.
EnemyAircraftManager* EnemyAircraftManager::enemyAircraftManager = nullptr;

// Each new manager remembers the instance that was current before it and becomes the current one.
EnemyAircraftManager::EnemyAircraftManager()
    : previousInstance(enemyAircraftManager)
{
    enemyAircraftManager = this;
}

EnemyAircraftManager::~EnemyAircraftManager()
{
    // The old instance is restored only while this one is still current. A later manager that is
    // still alive keeps the pointer.
    if (enemyAircraftManager == this)
        enemyAircraftManager = previousInstance;
}

bool EnemyAircraftManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    // Each callback returns whether every lookup for that record succeeded. The combined result
    // decides whether the update succeeds.
    const bool found = ForEachHeldRecord(
        [this](uint32_t, EnemyAircraftPropertiesResource& record, EnemyAircraftImages& images) {
            // A fresh step for each record, so `AllFound` reflects only that record's lookups.
            EnemyReferenceStep step(spriteManager);
            step.Sprite(record.normalImageID, images.normal);
            step.Sprite(record.rollImageID, images.roll);
            step.Sprite(record.rollImage2ID, images.roll2);
            step.Sprite(record.loopImageID, images.loop);
            // The weapon, explosion and particle references are resolved from the whole record.
            step.Effects(weaponManager, explosionManager, particleManager, record);
            step.Sprite(record.glowImageID, images.glow);
            // `Sounds` takes the whole record; the roll, loop and falling sounds are looked up one
            // by one.
            step.Sounds(soundCategoryManager, record);
            step.Sound(soundCategoryManager, record.rollSoundID, record.rollSoundIndex);
            step.Sound(soundCategoryManager, record.loopSoundID, record.loopSoundIndex);
            step.Sound(soundCategoryManager, record.fallingSoundID, record.fallingSoundIndex);
            return step.AllFound();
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
    enemyrecords::ClearForeignSpare(record->spareFlag3);
    // Zeroes the 1780-byte reserved tail whatever the file held.
    memset(record->reserved2, 0, sizeof(record->reserved2));
}

const EnemyAircraftImages& EnemyAircraftManager::GetImages(uint32_t index) const
{
    // A function-local static with every sheet null. Callers get a reference that stays valid and
    // need not test for null.
    static const EnemyAircraftImages kNoImages {};
    const EnemyAircraftImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
