// The store of the scenario's air barrier kinds ('EBAR' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/FamilyPropertyManager.h"
#include "ground/AirBarrierPropertiesResource.h"
#include "player/GoodyManager.h"
#include "weapons/TurretManager.h"

#include <cstdint>

class SpriteImage;

// The sheets one air barrier kind is drawn with, found by the reference step (null when not loaded).
struct AirBarrierImages {
    SpriteImage* hub = nullptr;
    SpriteImage* platform = nullptr;
    SpriteImage* segment = nullptr;
    SpriteImage* endCap = nullptr;
    SpriteImage* startCap = nullptr;
};

// The global `airBarrierManager`, read as scenario load item 22 (right after the ground units) and resolved again
// whenever a level's sheets have been loaded. After reading, every record held is 3952 bytes, in host order,
// validated (the reserved tail zero), its indexes resolved (99999999 where not found), `turretCount` counting the
// turret IDs found and its images in the side table. Every reference is looked up whatever its use flag says.
// Main thread only.
class AirBarrierManager : public FamilyPropertyManager<AirBarrierManager, AirBarrierPropertiesResource,
                              AirBarrierImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "AirBarrierManager",
        .noun = "air barrier",
        .pluralNoun = "air barriers",
        .type = AirBarrierPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(AirBarrierPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&AirBarrierManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&AirBarrierManager::turretManager, &TurretManager::turretManager, "TurretManager"),
            CacheSingleton(&AirBarrierManager::explosionManager, &ExplosionManager::explosionManager,
                "ExplosionManager"),
            CacheSingleton(&AirBarrierManager::enemyAircraftManager, &EnemyAircraftManager::enemyAircraftManager,
                "EnemyAircraftManager"),
            CacheSingleton(&AirBarrierManager::particleManager, &ParticleManager::particleManager,
                "ParticleManager"),
            CacheSingleton(&AirBarrierManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager"),
            CacheSingleton(&AirBarrierManager::goodyManager, &GoodyManager::goodyManager, "GoodyManager")};
    }

    AirBarrierManager();
    ~AirBarrierManager();

    bool ReadAirBarrierResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateAirBarrierResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateAirBarrierProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultAirBarrier(const char* description) { return CreateNewDefaultRecord(description); }
    bool UpdateExternalReferences();
    // The ordered pairs, the launch interval and the reserved tail.
    void ValidateExtra(uint32_t index);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const AirBarrierImages& GetImages(uint32_t index) const;

    static AirBarrierManager* airBarrierManager;

private:
    friend Base;
    AirBarrierManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
};

extern AirBarrierManager airBarrierManager;
