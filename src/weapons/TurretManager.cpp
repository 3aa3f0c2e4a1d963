// Reading, checking and resolving the turret records.
#include "weapons/TurretManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

#include <cstring>

using weaponsreferences::ResolveImage;

// The constant-initialized null pointer below is set before this global's constructor runs, so the
// constructor's registration is what remains.
TurretManager turretManager;
TurretManager* TurretManager::turretManager = nullptr;

constexpr auto TurretManager::Singletons()
{
    // Each entry pairs a member pointer to fill with the static pointer of another manager and a
    // name for that manager.
    return std::tuple {
        CacheSingleton(&TurretManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&TurretManager::weapons, &WeaponManager::weaponManager, "WeaponManager"),
        CacheSingleton(&TurretManager::explosions, &ExplosionManager::explosionManager, "ExplosionManager"),
        CacheSingleton(&TurretManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
        CacheSingleton(&TurretManager::particles, &ParticleManager::particleManager, "ParticleManager"),
    };
}

// Instances stack: a new one records the current instance and replaces it; the destructor restores
// that instance only if this one is still current.
TurretManager::TurretManager()
    : previousInstance(turretManager)
{
    turretManager = this;
}

TurretManager::~TurretManager()
{
    if (turretManager == this)
        turretManager = previousInstance;
}

bool TurretManager::Initialize()
{
    return Base::Initialize();
}

bool TurretManager::UpdateExternalReferences()
{
    // An empty store has nothing to resolve and counts as success.
    if (GetResourceCount() == 0)
        return true;
    return ForEachHeldRecord([this](uint32_t, TurretPropertiesResource& record, TurretImages& images) {
        constexpr const char* kImageMiss = "Could not get sprite image for image resource %lld.";
        // `&=` instead of `&&` means every reference is tried and each miss logged even after an
        // earlier failure; images go to the side table, while indices are written into the record
        // itself.
        bool found = ResolveImage(sprites, record.baseImageID, &images.baseImage, kImageMiss);
        found &= ResolveImage(sprites, record.gunImageID, &images.gunImage, kImageMiss);
        found &= ResolveImage(sprites, record.barrelImageID, &images.barrelImage, kImageMiss);
        found &= ResolveImage(sprites, record.destroyedImageID, &images.destroyedImage, kImageMiss);
        found &= ResolveIndex(weapons, record.weaponID, &record.weaponIndex, "Could not get index for weapon ID %lld.");
        found &= ResolveIndex(explosions, record.deathExplosionID, &record.deathExplosionIndex,
            "Could not get index for explosion ID %lld.");
        found &= ResolveIndex(soundCategories, record.deathSoundID, &record.deathSoundIndex,
            "Could not get index for sound category ID %lld.");
        found &= ResolveIndex(particles, record.damageParticleID, &record.damageParticleIndex,
            "Could not get index for particle ID %lld.");
        return found;
    });
}

// Out-of-range aim modes are folded into the 1 to 5 that Turret::Turn handles; an index without a
// record is left alone.
void TurretManager::ValidateExtra(uint32_t index)
{
    auto* record = RecordLayout::View<TurretPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    if (record->aimMode == 0)
        record->aimMode = TurretPropertiesResource::kAimSpin;
    else if (record->aimMode > TurretPropertiesResource::kAimHold)
        record->aimMode = TurretPropertiesResource::kAimTrackToo;
    memset(record->reserved, 0, sizeof(record->reserved));
}

bool TurretManager::TurretHasWeapon(uint32_t index) const
{
    const TurretPropertiesResource* record = GetRecord(index);
    // The flag must be exactly 1 and the weapon index resolved; an unknown index gives a null
    // record and false.
    return record != nullptr && record->weaponUsed == 1 && record->weaponIndex != weaponsservices::kNone;
}

bool TurretManager::StatusTurretsHaveImages(uint32_t* countOut) const
{
    // A record passes with either a base or a gun image resolved; ReportStatus compares the passes
    // with the record count.
    const uint32_t passed = CountRecords([this](const TurretPropertiesResource&, uint32_t index) {
        const TurretImages* images = GetResolved(index);
        return images != nullptr && (images->baseImage != nullptr || images->gunImage != nullptr);
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool TurretManager::StatusTurretsHaveWeapons(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([this](const TurretPropertiesResource& record, uint32_t index) {
        // Also requires the weapon manager to exist and to report a projectile for the resolved
        // weapon.
        return TurretHasWeapon(index) && weapons != nullptr && weapons->WeaponHasProjectile(record.weaponIndex);
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}

bool TurretManager::StatusTurretsHaveDeathExplosions(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const TurretPropertiesResource& record, uint32_t) {
        // Passes only when the death explosion is switched on and its index resolved.
        return record.deathExplosionUsed == 1 && record.deathExplosionIndex != weaponsservices::kNone;
    });
    return weaponsreferences::ReportStatus(passed, GetResourceCount(), countOut);
}
