// The store of the scenario's ground unit kinds ('EGND' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/FamilyPropertyManager.h"
#include "ground/GroundUnitPropertiesResource.h"
#include "player/GoodyManager.h"
#include "weapons/TurretManager.h"

#include <cstdint>

class SpriteImage;

// The sheets one ground unit kind is drawn with, found by the reference step (null when not loaded).
struct GroundUnitImages {
    SpriteImage* base = nullptr;
    SpriteImage* upper = nullptr;
    SpriteImage* baseWreck = nullptr;
    SpriteImage* upperWreck = nullptr;
    SpriteImage* sweep = nullptr;
};

// The global `groundUnitManager`, read as scenario load item 21 (after the sprites, sounds, particles, explosions,
// enemy aircraft, goodies and turrets) and resolved again whenever a level's sheets have been loaded. After reading,
// every record held is 3772 bytes, in host order, validated (the reserved tail zero), its indexes resolved (99999999
// where not found), `turretCount` counting the turret IDs found and its images in the side table. Every reference is
// looked up whatever its use flag says. Main thread only.
class GroundUnitManager : public FamilyPropertyManager<GroundUnitManager, GroundUnitPropertiesResource,
                              GroundUnitImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "GroundUnitManager",
        .noun = "ground unit",
        .pluralNoun = "ground units",
        .type = GroundUnitPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(GroundUnitPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&GroundUnitManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&GroundUnitManager::turretManager, &TurretManager::turretManager, "TurretManager"),
            CacheSingleton(&GroundUnitManager::explosionManager, &ExplosionManager::explosionManager,
                "ExplosionManager"),
            CacheSingleton(&GroundUnitManager::enemyAircraftManager, &EnemyAircraftManager::enemyAircraftManager,
                "EnemyAircraftManager"),
            CacheSingleton(&GroundUnitManager::particleManager, &ParticleManager::particleManager,
                "ParticleManager"),
            CacheSingleton(&GroundUnitManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager"),
            CacheSingleton(&GroundUnitManager::goodyManager, &GoodyManager::goodyManager, "GoodyManager")};
    }

    GroundUnitManager();
    ~GroundUnitManager();

    bool ReadGroundUnitResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateGroundUnitResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateGroundUnitProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultGroundUnit(const char* description) { return CreateNewDefaultRecord(description); }
    bool UpdateExternalReferences();
    // The ordered pairs, the launch interval and the reserved tail.
    void ValidateExtra(uint32_t index);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const GroundUnitImages& GetImages(uint32_t index) const;

    static GroundUnitManager* groundUnitManager;

private:
    friend Base;
    GroundUnitManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
};

extern GroundUnitManager groundUnitManager;
