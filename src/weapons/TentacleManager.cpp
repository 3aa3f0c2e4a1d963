// Reading, checking and resolving the tentacle records.
#include "weapons/TentacleManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

#include <cstring>

using weaponsreferences::ResolveImage;

// The program-wide manager; constructing it installs it as the current
// `TentacleManager::tentacleManager`.
TentacleManager tentacleManager;
TentacleManager* TentacleManager::tentacleManager = nullptr;

// Each entry pairs one of this class's cached manager pointers with that manager's static instance
// pointer and the name used to identify it.
constexpr auto TentacleManager::Singletons()
{
    return std::tuple {
        CacheSingleton(&TentacleManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&TentacleManager::turrets, &TurretManager::turretManager, "TurretManager"),
        CacheSingleton(&TentacleManager::explosions, &ExplosionManager::explosionManager, "ExplosionManager"),
        CacheSingleton(&TentacleManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
        CacheSingleton(&TentacleManager::particles, &ParticleManager::particleManager, "ParticleManager"),
    };
}

// Keeps the instance that was current before, so the destructor can restore it.
TentacleManager::TentacleManager()
    : previousInstance(tentacleManager)
{
    tentacleManager = this;
}

TentacleManager::~TentacleManager()
{
    // Restores the previous instance only if this one is still current, so instances that end in
    // reverse order of creation unwind the pointer correctly.
    if (tentacleManager == this)
        tentacleManager = previousInstance;
}

bool TentacleManager::Initialize()
{
    return Base::Initialize();
}

bool TentacleManager::UpdateExternalReferences()
{
    // With no records there is nothing to resolve, which counts as success.
    if (GetResourceCount() == 0)
        return true;
    // Uses `&=` rather than `&&`, so every lookup runs and reports its own miss even after an
    // earlier one fails; the result is false if any lookup missed. Images go to the side table,
    // while indexes are written back into the record.
    return ForEachHeldRecord([this](uint32_t, TentaclePropertiesResource& record, TentacleImages& images) {
        constexpr const char* kImageMiss = "Could not get sprite image for image resource %lld.";
        constexpr const char* kSoundMiss = "Could not get index for sound category ID %lld.";
        bool found = ResolveImage(sprites, record.baseImageID, &images.baseImage, kImageMiss);
        found &= ResolveImage(sprites, record.segmentImageID, &images.segmentImage, kImageMiss);
        found &= ResolveImage(sprites, record.tipImageID, &images.tipImage, kImageMiss);
        found &= ResolveIndex(turrets, record.turretID, &record.turretIndex, "Could not get index for turret ID %lld.");
        found &= ResolveIndex(explosions, record.impactExplosionID, &record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        found &= ResolveIndex(explosions, record.deathExplosionID, &record.deathExplosionIndex,
            "Could not get index for death explosion ID %lld.");
        found &= ResolveIndex(soundCategories, record.impactSoundID, &record.impactSoundIndex, kSoundMiss);
        found &= ResolveIndex(soundCategories, record.deathSoundID, &record.deathSoundIndex, kSoundMiss);
        found &= ResolveIndex(particles, record.damageParticleID, &record.damageParticleIndex,
            "Could not get index for particle ID %lld.");
        return found;
    });
}

void TentacleManager::ValidateExtra(uint32_t index)
{
    // No record at this index leaves nothing to correct.
    auto* record = RecordLayout::View<TentaclePropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    // For example, 0 becomes 1 and 7 becomes 3, while values 1 to 4 are kept.
    if (record->brakingMode == 0)
        record->brakingMode = 1;
    else if (record->brakingMode > 4)
        record->brakingMode = 3;
    // Only a negative radius is replaced; a zero radius is kept.
    if (record->collisionRadius < 0.0f)
        record->collisionRadius = 1.0f;
    // Reserved words are cleared whatever the file held.
    memset(record->reserved, 0, sizeof(record->reserved));
}

bool TentacleManager::TentacleHasTurret(uint32_t index) const
{
    const TentaclePropertiesResource* record = GetRecord(index);
    // Both conditions are needed: the turret must be enabled, and its ID must have resolved, since
    // an unresolved index stays `kNone`.
    return record != nullptr && record->turretUsed == 1 && record->turretIndex != weaponsservices::kNone;
}

bool TentacleManager::StatusTentaclesHaveImages(uint32_t* countOut) const
{
    // A record passes with a resolved base image or a resolved segment image; a tip image alone
    // does not count.
    const uint32_t passed = CountRecords([this](const TentaclePropertiesResource&, uint32_t index) {
        const TentacleImages* images = GetResolved(index);
        return images != nullptr && (images->baseImage != nullptr || images->segmentImage != nullptr);
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool TentacleManager::StatusTentaclesHaveTurrets(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([this](const TentaclePropertiesResource& record, uint32_t index) {
        // The turret's own record must also carry a weapon; a missing turret manager fails every
        // record.
        return TentacleHasTurret(index) && turrets != nullptr && turrets->TurretHasWeapon(record.turretIndex);
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool TentacleManager::StatusTentaclesHaveDeathExplosions(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const TentaclePropertiesResource& record, uint32_t) {
        // Passes only when the death explosion is enabled and its ID resolved.
        return record.deathExplosionUsed == 1 && record.deathExplosionIndex != weaponsservices::kNone;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}
