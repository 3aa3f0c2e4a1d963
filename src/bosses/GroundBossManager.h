// The store of the scenario's ground boss kinds ('EGBS' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "bosses/GroundBossPropertiesResource.h"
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

// The sheets one ground boss kind is drawn with, found by the reference step (null when not loaded).
struct GroundBossImages {
    SpriteImage* base = nullptr;
    SpriteImage* upper = nullptr;
    SpriteImage* baseWreck = nullptr;
    SpriteImage* upperWreck = nullptr;
    SpriteImage* beam = nullptr;
    SpriteImage* parts[GroundBossPropertiesResource::kParts] = {};
};

// The global `groundBossManager`, read as scenario load item 26 and resolved again after the air boss (25) and
// snake boss (27) records, since its spawn slots name both. After reading, every record held is 4004 bytes, in host
// order, validated (the reserved tail zero), its indexes resolved (99999999 where not found), the turret, tentacle
// and part counts recounted and its images in the side table. Every reference is looked up whatever its use flag
// says; the air and snake boss stores are found through the scenario's connected stores. Main thread only.
class GroundBossManager : public FamilyPropertyManager<GroundBossManager, GroundBossPropertiesResource,
                              GroundBossImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "GroundBossManager",
        .noun = "ground boss",
        .pluralNoun = "ground bosses",
        .type = GroundBossPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(GroundBossPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&GroundBossManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&GroundBossManager::turretManager, &TurretManager::turretManager, "TurretManager"),
            CacheSingleton(&GroundBossManager::tentacleManager, &TentacleManager::tentacleManager,
                "TentacleManager"),
            CacheSingleton(&GroundBossManager::explosionManager, &ExplosionManager::explosionManager,
                "ExplosionManager"),
            CacheSingleton(&GroundBossManager::enemyAircraftManager, &EnemyAircraftManager::enemyAircraftManager,
                "EnemyAircraftManager"),
            CacheSingleton(&GroundBossManager::particleManager, &ParticleManager::particleManager,
                "ParticleManager"),
            CacheSingleton(&GroundBossManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager"),
            CacheSingleton(&GroundBossManager::goodyManager, &GoodyManager::goodyManager, "GoodyManager")};
    }

    GroundBossManager();
    ~GroundBossManager();

    bool ReadGroundBossResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateGroundBossResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateGroundBossProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultGroundBoss(const char* description) { return CreateNewDefaultRecord(description); }
    bool UpdateExternalReferences();
    // While the snake bosses are still to be read (a scenario reads them after the ground bosses), the pass leaves
    // the snake spawns unresolved without counting them missing; the pass after the snake bosses resolves them.
    void SetSnakeBossesPending(bool pending) { snakeBossesPending = pending; }
    // The ordered pairs, the launch interval and the reserved tail.
    void ValidateExtra(uint32_t index);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const GroundBossImages& GetImages(uint32_t index) const;

    static GroundBossManager* groundBossManager;

private:
    friend Base;
    GroundBossManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    TentacleManager* tentacleManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
    bool snakeBossesPending = false;
};

extern GroundBossManager groundBossManager;
