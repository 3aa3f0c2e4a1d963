// The store of the scenario's air boss kinds ('BOSS' records, IDs 1000 to 1050, at most 50).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "bosses/BossPropertiesResource.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/FamilyPropertyManager.h"
#include "player/GoodyManager.h"
#include "weapons/TurretManager.h"

#include <cstdint>

class SpriteImage;

// The sheets one air boss kind is drawn with, found by the reference step (null when not loaded).
struct BossImages {
    SpriteImage* hull = nullptr;
    SpriteImage* parts[BossPropertiesResource::kParts] = {};
};

// The global `bossManager`, read as scenario load item 25 and resolved again whenever a level's sheets have been
// loaded. After reading, every record held is 5260 bytes, in host order, validated, its indexes resolved (99999999
// where not found; boss splits in this same store), `partsOn`, `partCount` and `turretCount` recounted and its
// images in the side table. Every reference is looked up whatever its use flag says. Main thread only.
class BossManager : public FamilyPropertyManager<BossManager, BossPropertiesResource, BossImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "BossManager",
        .noun = "boss",
        .pluralNoun = "bosss",
        .type = BossPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1050,
        .capacity = 50,
        .recordSize = sizeof(BossPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&BossManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&BossManager::turretManager, &TurretManager::turretManager, "TurretManager"),
            CacheSingleton(&BossManager::explosionManager, &ExplosionManager::explosionManager, "ExplosionManager"),
            CacheSingleton(&BossManager::enemyAircraftManager, &EnemyAircraftManager::enemyAircraftManager,
                "EnemyAircraftManager"),
            CacheSingleton(&BossManager::particleManager, &ParticleManager::particleManager, "ParticleManager"),
            CacheSingleton(&BossManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager"),
            CacheSingleton(&BossManager::goodyManager, &GoodyManager::goodyManager, "GoodyManager")};
    }

    BossManager();
    ~BossManager();

    bool ReadBossResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateBossResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateBossProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultBoss(const char* description) { return CreateNewDefaultRecord(description); }
    bool UpdateExternalReferences();
    // The ordered pairs, the pilot's pauses and the reserved tail.
    void ValidateExtra(uint32_t index);

    // A split names another boss kind whose sheets and sounds a level needs too; a chain of splits, also one that
    // leads back to a kind already listed (a boss that splits into its own kind), is followed at most
    // kMostSplitListDepth deep.
    void AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const BossImages& GetImages(uint32_t index) const;

    static constexpr uint32_t kMostSplitListDepth = 8;
    static BossManager* bossManager;

private:
    uint32_t splitListDepth = 0;
    friend Base;
    BossManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
};

extern BossManager bossManager;
