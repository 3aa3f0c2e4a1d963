// The store of the scenario's carrier records ('CARR', IDs 1000 to 1025 read, at most 25 held).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "player/CarrierPropertiesResource.h"

#include <cstdint>

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteImage;
class SpriteManager;
class TurretManager;

// The images a carrier record's references resolve to; null when missing.
struct CarrierImages {
    SpriteImage* baseImage = nullptr;
    SpriteImage* damageScarImage = nullptr;
    SpriteImage* captureLightImage = nullptr;
    SpriteImage* layerImages[CarrierPropertiesResource::kSlots] = {};
    SpriteImage* ringImage = nullptr;
};

// The global `carrierManager`. A level names one of its records; the game start hands that record and its images
// to Carrier::StartCarrier, which copies both. Main thread only.
class CarrierManager : public FamilyPropertyManager<CarrierManager, CarrierPropertiesResource, CarrierImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "CarrierManager",
        .noun = "carrier",
        .pluralNoun = "carriers",
        .type = CarrierPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1025,
        .capacity = 25,
        .recordSize = CarrierPropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    CarrierManager();
    ~CarrierManager();
    CarrierManager(const CarrierManager&) = delete;
    CarrierManager& operator=(const CarrierManager&) = delete;

    [[nodiscard]] bool Initialize();
    bool ReadCarrierResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateCarrierResource(uint32_t index) { return UpdateResource(index); }
    // True when a field other than the reserved words was corrected, the shield pair's order included.
    bool ValidateCarrierProperties(uint32_t index);
    uint32_t CreateNewDefaultCarrier(const char* description) { return CreateNewDefaultRecord(description); }
    // Every reference of every record whatever its use flag; false when any was not found.
    bool UpdateExternalReferences();

    // The editor's checks: true when every held record passes (and with none held), the passing count out.
    bool StatusCarriersHaveBaseImages(uint32_t* countOut) const;
    bool StatusCarriersHaveTurrets(uint32_t* countOut) const;
    bool StatusCarriersHaveTurretWeapons(uint32_t* countOut) const;
    bool StatusCarriersHaveImpactExplosions(uint32_t* countOut) const;
    bool StatusCarriersHaveDeathExplosions(uint32_t* countOut) const;
    bool StatusCarriersHaveCaptureAreas(uint32_t* countOut) const;
    bool StatusCarriersHaveCollisionCircles(uint32_t* countOut) const;
    bool StatusCarriersHaveAwarenessDistance(uint32_t* countOut) const;
    bool StatusCarriersHaveEscortVelocity(uint32_t* countOut) const;
    bool StatusCarriersHaveEscortYawRate(uint32_t* countOut) const;

    // The shield pair put in order and the reserved words zeroed.
    void ValidateExtra(uint32_t index);
    // A level's resource list follows the carrier's turrets into their own records.
    void AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID);

    static CarrierManager* carrierManager;

private:
    friend Base;

    SpriteManager* sprites = nullptr;
    TurretManager* turrets = nullptr;
    ExplosionManager* explosions = nullptr;
    ParticleManager* particles = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    bool shieldPairSwapped = false;
    CarrierManager* previousInstance = nullptr;
};

extern CarrierManager carrierManager;
