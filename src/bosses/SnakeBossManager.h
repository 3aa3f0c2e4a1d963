// The store of the scenario's snake boss kinds ('ESBS' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "bosses/SnakeBossPropertiesResource.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/FamilyPropertyManager.h"
#include "player/GoodyManager.h"
#include "weapons/TentacleManager.h"
#include "weapons/TurretManager.h"

#include <cstdint>

class SpriteImage;

// The sheets one snake boss kind is drawn with, found by the reference step (null when not loaded).
struct SnakeBossImages {
    SpriteImage* head = nullptr;
    SpriteImage* tail = nullptr;
    SpriteImage* unit = nullptr;
};

// The global `snakeBossManager`, read as scenario load item 27 and resolved again whenever a level's sheets have
// been loaded. After reading, every record held is 4068 bytes, in host order, validated (the reserved tail zero),
// its indexes resolved (99999999 where not found), each group's count recounting the IDs found and its images in
// the side table. Every reference is looked up whatever its use flag says. Main thread only.
class SnakeBossManager : public FamilyPropertyManager<SnakeBossManager, SnakeBossPropertiesResource,
                             SnakeBossImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "SnakeBossManager",
        .noun = "snake boss",
        .pluralNoun = "snake bosses",
        .type = SnakeBossPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(SnakeBossPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&SnakeBossManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&SnakeBossManager::turretManager, &TurretManager::turretManager, "TurretManager"),
            CacheSingleton(&SnakeBossManager::tentacleManager, &TentacleManager::tentacleManager,
                "TentacleManager"),
            CacheSingleton(&SnakeBossManager::explosionManager, &ExplosionManager::explosionManager,
                "ExplosionManager"),
            CacheSingleton(&SnakeBossManager::enemyAircraftManager, &EnemyAircraftManager::enemyAircraftManager,
                "EnemyAircraftManager"),
            CacheSingleton(&SnakeBossManager::particleManager, &ParticleManager::particleManager,
                "ParticleManager"),
            CacheSingleton(&SnakeBossManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager"),
            CacheSingleton(&SnakeBossManager::goodyManager, &GoodyManager::goodyManager, "GoodyManager")};
    }

    SnakeBossManager();
    ~SnakeBossManager();

    bool ReadSnakeBossResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateSnakeBossResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateSnakeBossProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultSnakeBoss(const char* description) { return CreateNewDefaultRecord(description); }
    bool UpdateExternalReferences();
    // The ordered pairs, the launch interval, the goody counts, the pilot intervals and the reserved tail.
    void ValidateExtra(uint32_t index);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const SnakeBossImages& GetImages(uint32_t index) const;

    static SnakeBossManager* snakeBossManager;

private:
    friend Base;
    SnakeBossManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    TentacleManager* tentacleManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
};

extern SnakeBossManager snakeBossManager;
