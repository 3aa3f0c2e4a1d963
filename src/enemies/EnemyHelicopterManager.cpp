// Reading, resolving and checking the enemy helicopter records.
#include "enemies/EnemyHelicopterManager.h"

#include "effects/EffectRecordRules.h"
#include "enemies/EnemyReferenceStep.h"

#include <cmath>
#include <cstring>

// Holds the global store of helicopter types, which registers itself in the static pointer the
// same way the pool does. UpdateExternalReferences visits each held record: it stores the six
// sprite sheets in the images side table, and passes weapon, explosion, particle and sound
// references to the reference step. ValidateExtra applies the fixes the field table cannot
// express. GetImages is how a helicopter start finds its sheets.
EnemyHelicopterManager enemyHelicopterManager;
EnemyHelicopterManager* EnemyHelicopterManager::enemyHelicopterManager = nullptr;

EnemyHelicopterManager::EnemyHelicopterManager()
    : previousInstance(enemyHelicopterManager)
{
    enemyHelicopterManager = this;
}

EnemyHelicopterManager::~EnemyHelicopterManager()
{
    if (enemyHelicopterManager == this)
        enemyHelicopterManager = previousInstance;
}

bool EnemyHelicopterManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    // The visitor's result is the combined outcome of the step's lookups for each record, and any
    // shortfall fails the whole pass.
    const bool found = ForEachHeldRecord(
        [this](uint32_t, EnemyHelicopterPropertiesResource& record, EnemyHelicopterImages& images) {
            EnemyReferenceStep step(spriteManager);
            step.Sprite(record.normalImageID, images.normal);
            step.Sprite(record.rollImageID, images.roll);
            step.Sprite(record.pitchImageID, images.pitch);
            step.Sprite(record.rotor1ImageID, images.rotor1);
            step.Sprite(record.rotor2ImageID, images.rotor2);
            step.Effects(weaponManager, explosionManager, particleManager, record);
            step.Sprite(record.glowImageID, images.glow);
            step.Sounds(soundCategoryManager, record);
            step.Sound(soundCategoryManager, record.fallingSoundID, record.fallingSoundIndex);
            return step.AllFound();
        });
    if (!found)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void EnemyHelicopterManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<EnemyHelicopterPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    // The angles become positive after the table's own clamps and defaults have run, so -30
    // becomes 30.
    record->rollAngleMaximum = std::fabs(record->rollAngleMaximum);
    record->pitchAngleMaximum = std::fabs(record->pitchAngleMaximum);
    (void)effectrecords::OrderRange(record->shieldMinimum, record->shieldMaximum);
    (void)effectrecords::OrderRange(record->speedMinimum, record->speedMaximum);
    enemyrecords::ClearForeignSpare(record->spareFlag3);
    // The 2028-byte reserved tail is zeroed every time a record is validated.
    memset(record->reserved2, 0, sizeof(record->reserved2));
}

const EnemyHelicopterImages& EnemyHelicopterManager::GetImages(uint32_t index) const
{
    // This is a function-local static with every pointer null, so an out-of-range index still gets
    // a valid reference.
    static const EnemyHelicopterImages kNoImages {};
    const EnemyHelicopterImages* images = GetResolved(index);
    return images != nullptr ? *images : kNoImages;
}
