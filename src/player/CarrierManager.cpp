// Reading, checking and resolving the carrier records.
#include "player/CarrierManager.h"

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

#include <cstring>

using weaponsreferences::ReportStatus;
using weaponsreferences::ResolveImage;
using weaponsservices::kNone;

// The global instance. Its constructor makes it the current CarrierManager::carrierManager.
CarrierManager carrierManager;
CarrierManager* CarrierManager::carrierManager = nullptr;

// Pairs each cached member with the global pointer of another store and that store's name, for the
// base class to fill in.
constexpr auto CarrierManager::Singletons()
{
    return std::tuple {
        CacheSingleton(&CarrierManager::sprites, &SpriteManager::spriteManager, "SpriteManager"),
        CacheSingleton(&CarrierManager::turrets, &TurretManager::turretManager, "TurretManager"),
        CacheSingleton(&CarrierManager::explosions, &ExplosionManager::explosionManager, "ExplosionManager"),
        CacheSingleton(&CarrierManager::particles, &ParticleManager::particleManager, "ParticleManager"),
        CacheSingleton(&CarrierManager::soundCategories, &SoundCategoryManager::soundCategoryManager,
            "SoundCategoryManager"),
    };
}

// Each new manager becomes the current one and remembers the one it displaced, so a second
// instance can sit over the global one and hand back to it.
CarrierManager::CarrierManager()
    : previousInstance(carrierManager)
{
    carrierManager = this;
}

CarrierManager::~CarrierManager()
{
    // The pointer is restored only when this manager is still current, so destroying managers out
    // of order leaves the newer current one in place.
    if (carrierManager == this)
        carrierManager = previousInstance;
}

bool CarrierManager::Initialize()
{
    return Base::Initialize();
}

// The flag is cleared first so that only a swap made during this validation pass turns the result
// true, even when the generic rules corrected nothing.
bool CarrierManager::ValidateCarrierProperties(uint32_t index)
{
    shieldPairSwapped = false;
    const bool corrected = ValidateResource(index);
    return corrected || shieldPairSwapped;
}

void CarrierManager::ValidateExtra(uint32_t index)
{
    // The view is null for an index that holds no checked record, and then nothing is touched.
    auto* record = RecordLayout::View<CarrierPropertiesResource>(CheckedRecord(index));
    if (record == nullptr)
        return;
    const float minimum = record->shieldMinimum;
    const float maximum = record->shieldMaximum;
    // Example: minimum 40 and maximum 10 become 10 and 40, and the pass reports a correction.
    // Equal values are left alone.
    if (minimum > maximum) {
        record->shieldMinimum = maximum;
        record->shieldMaximum = minimum;
        shieldPairSwapped = true;
    }
    // The reserved words are cleared on every pass without setting the flag, so they never count
    // as a correction.
    memset(record->reserved, 0, sizeof(record->reserved));
}

bool CarrierManager::UpdateExternalReferences()
{
    // With no records held there is nothing to resolve, and the pass succeeds.
    if (GetResourceCount() == 0)
        return true;
    // Every reference is looked up whatever its use flag. The &= chain makes one miss turn the
    // result false while the remaining references are still tried.
    return ForEachHeldRecord([this](uint32_t, CarrierPropertiesResource& record, CarrierImages& images) {
        constexpr const char* kImageMiss = "Could not get sprite image for image resource %lld.";
        bool found = ResolveImage(sprites, record.baseImageID, &images.baseImage, kImageMiss);
        // The layer totals are rebuilt from zero on each pass, so repeating the pass does not
        // inflate them. Example: 3 images found among the 16 slots gives hasLayerImages 1 and
        // layerImageCount 3, and the 13 other slots get ID kNone.
        record.hasLayerImages = 0;
        record.layerImageCount = 0;
        for (uint32_t slot = 0; slot < CarrierPropertiesResource::kSlots; ++slot) {
            found &= ResolveImage(sprites, record.layerImageID[slot], &images.layerImages[slot], kImageMiss);
            if (images.layerImages[slot] != nullptr) {
                record.hasLayerImages = 1;
                record.layerImageCount = record.layerImageCount + 1;
            } else {
                record.layerImageID[slot] = kNone;
            }
        }
        found &= ResolveImage(sprites, record.damageScarImageID, &images.damageScarImage, kImageMiss);
        found &= ResolveImage(sprites, record.captureLightImageID, &images.captureLightImage, kImageMiss);
        // turretCount is rebuilt the same way, counting every slot whose index resolved whatever
        // turretUsed says. Unlike a missing layer image, a missing turret keeps its ID.
        record.turretCount = 0;
        for (uint32_t slot = 0; slot < CarrierPropertiesResource::kSlots; ++slot) {
            found &= ResolveIndex(turrets, record.turretID[slot], &record.turretIndex[slot],
                "Could not get index for turret ID %lld.");
            if (record.turretIndex[slot] != kNone)
                record.turretCount = record.turretCount + 1;
        }
        found &= ResolveIndex(explosions, record.impactExplosionID, &record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        found &= ResolveIndex(explosions, record.deathExplosionID, &record.deathExplosionIndex,
            "Could not get index for death explosion ID %lld.");
        for (uint32_t slot = 0; slot < CarrierPropertiesResource::kParticleSlots; ++slot)
            found &= ResolveIndex(particles, record.damageParticleID[slot], &record.damageParticleIndex[slot],
                "Could not get index for particle ID %lld.");
        // The nine sound and voice entries share one loop, and each writes its resolved index back
        // into the record.
        CarrierSoundEntry* const sounds[] = {&record.droneSound, &record.impactSound, &record.deathSound,
            &record.underAttackVoice, &record.halfShieldVoice, &record.criticalShieldVoice, &record.destroyedVoice,
            &record.takeoffVoice, &record.landingVoice};
        for (CarrierSoundEntry* sound : sounds)
            found &= ResolveIndex(soundCategories, sound->id, &sound->index,
                "Could not get index for sound category ID %lld.");
        found &= ResolveImage(sprites, record.ringImageID, &images.ringImage, kImageMiss);
        return found;
    });
}

void CarrierManager::AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID)
{
    // Only turret records are followed, and only once the turret store has been cached. Other
    // referenced types are ignored here.
    if (type != TurretPropertiesResource::kType || turrets == nullptr)
        return;
    turrets->AddResourceListInfo(listID, resourceID);
}

bool CarrierManager::StatusCarriersHaveBaseImages(uint32_t* countOut) const
{
    // A record passes when its side-table entry exists and holds a resolved base image.
    const uint32_t passed = CountRecords([this](const CarrierPropertiesResource&, uint32_t index) {
        const CarrierImages* images = GetResolved(index);
        return images != nullptr && images->baseImage != nullptr;
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveTurrets(uint32_t* countOut) const
{
    const uint32_t passed
        = CountRecords([](const CarrierPropertiesResource& record, uint32_t) { return record.turretCount != 0; });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveTurretWeapons(uint32_t* countOut) const
{
    // A record needs at least one counted turret. Every used slot with a resolved index must then
    // carry a weapon. With no turret store cached, any such slot fails, while unused or unresolved
    // slots are skipped.
    const uint32_t passed = CountRecords([this](const CarrierPropertiesResource& record, uint32_t) {
        if (record.turretCount == 0)
            return false;
        for (uint32_t slot = 0; slot < CarrierPropertiesResource::kSlots; ++slot) {
            if (record.turretUsed[slot] == 1 && record.turretIndex[slot] != kNone
                && (turrets == nullptr || !turrets->TurretHasWeapon(record.turretIndex[slot])))
                return false;
        }
        return true;
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveImpactExplosions(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const CarrierPropertiesResource& record, uint32_t) {
        // Both the use flag and a resolved index are needed, so a used slot whose explosion was
        // not found fails.
        return record.impactExplosionUsed == 1 && record.impactExplosionIndex != kNone;
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveDeathExplosions(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const CarrierPropertiesResource& record, uint32_t) {
        return record.deathExplosionUsed == 1 && record.deathExplosionIndex != kNone;
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveCaptureAreas(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const CarrierPropertiesResource& record, uint32_t) {
        // The thresholds are width 8, length 16 and angle 5 degrees. The defaults 64, 64 and 20
        // pass.
        return record.captureWidth >= 8.0f && record.captureLength >= 16.0f && record.captureAngle >= 5.0f;
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveCollisionCircles(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const CarrierPropertiesResource& record, uint32_t) {
        // Only the first circle is examined: the count must be nonzero and circle 0 must be used
        // with a positive radius.
        return record.collisionCircleCount != 0 && record.collisionCircleUsed[0] == 1
            && record.collisionCircleRadius[0] > 0.0f;
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveAwarenessDistance(uint32_t* countOut) const
{
    const uint32_t passed
        = CountRecords([](const CarrierPropertiesResource& record, uint32_t) { return record.awarenessDistance > 32.0f; });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveEscortVelocity(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const CarrierPropertiesResource& record, uint32_t) {
        // The negated comparison requires the escort speed to be at least the cruise speed. The
        // defaults 50 and 20 pass, while an escort speed of 60 with a velocity of 80 fails.
        return record.escortVelocity >= 50.0f && !(record.escortVelocity < record.velocity);
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}

bool CarrierManager::StatusCarriersHaveEscortYawRate(uint32_t* countOut) const
{
    const uint32_t passed = CountRecords([](const CarrierPropertiesResource& record, uint32_t) {
        // The escort rate must be above 5 and not below the normal yaw rate. The defaults 22.5 and
        // 10 pass.
        return record.escortYawRate > 5.0f && !(record.escortYawRate < record.yawRate);
    });
    return ReportStatus(passed, GetResourceCount(), countOut);
}
