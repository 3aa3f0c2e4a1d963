// The store of the scenario's enemy helicopter types ('EHEL' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyHelicopterPropertiesResource.h"
#include "foundation/FamilyPropertyManager.h"
#include "weapons/WeaponManager.h"

#include <cstdint>

class SpriteImage;

// The sheets one helicopter type is drawn with, found by the reference step (null when not loaded).
struct EnemyHelicopterImages {
    SpriteImage* normal = nullptr;
    SpriteImage* roll = nullptr;
    SpriteImage* pitch = nullptr;
    SpriteImage* rotor1 = nullptr;
    SpriteImage* rotor2 = nullptr;
    SpriteImage* glow = nullptr;
};

// The global `enemyHelicopterManager`, read as scenario load item 15 and resolved again at each level's briefing.
// After reading, every record held is 3920 bytes, in host order, validated (the reserved tail zero), its indexes
// resolved (99999999 where not found) and its images in the side table. The pool copies a record when a helicopter
// starts. Main thread only.
class EnemyHelicopterManager : public FamilyPropertyManager<EnemyHelicopterManager,
                                   EnemyHelicopterPropertiesResource, EnemyHelicopterImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "EnemyHelicopterManager",
        .noun = "enemy helicopter",
        .pluralNoun = "enemy helicopter",
        .type = EnemyHelicopterPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(EnemyHelicopterPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&EnemyHelicopterManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&EnemyHelicopterManager::weaponManager, &WeaponManager::weaponManager, "WeaponManager"),
            CacheSingleton(&EnemyHelicopterManager::explosionManager, &ExplosionManager::explosionManager,
                "ExplosionManager"),
            CacheSingleton(&EnemyHelicopterManager::particleManager, &ParticleManager::particleManager,
                "ParticleManager"),
            CacheSingleton(&EnemyHelicopterManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager")};
    }

    EnemyHelicopterManager();
    ~EnemyHelicopterManager();

    bool ReadEnemyHelicopterResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateEnemyHelicopterResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateEnemyHelicopterProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultEnemyHelicopter(const char* description) { return CreateNewDefaultRecord(description); }
    // Every reference of every record is looked up, whatever its use flag says.
    bool UpdateExternalReferences();
    // The rules the layout cannot state: the largest angles made positive, the ordered pairs, the spare word kept
    // in the file's order and the reserved tail.
    void ValidateExtra(uint32_t index);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const EnemyHelicopterImages& GetImages(uint32_t index) const;

    static EnemyHelicopterManager* enemyHelicopterManager;

private:
    friend Base;
    EnemyHelicopterManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
};

extern EnemyHelicopterManager enemyHelicopterManager;
