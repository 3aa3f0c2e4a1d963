// The store of the scenario's enemy aircraft types ('EAIR' records, IDs 1000 to 1250, at most 250).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftPropertiesResource.h"
#include "foundation/FamilyPropertyManager.h"
#include "weapons/WeaponManager.h"

#include <cstdint>

class SpriteImage;

// The sheets one aircraft type is drawn with, found by the reference step (null when not loaded).
struct EnemyAircraftImages {
    SpriteImage* normal = nullptr;
    SpriteImage* roll = nullptr;
    SpriteImage* roll2 = nullptr;
    SpriteImage* loop = nullptr;
    SpriteImage* glow = nullptr;
};

// The global `enemyAircraftManager`, read as scenario load item 14 and resolved again at each level's briefing.
// After reading, every record held is 3680 bytes, in host order, validated (the reserved tail zero), its indexes
// resolved (99999999 where not found) and its images in the side table. The pool copies a record when an aircraft
// starts; a held record never changes after validation except for its reference slots. Main thread only.
class EnemyAircraftManager : public FamilyPropertyManager<EnemyAircraftManager, EnemyAircraftPropertiesResource,
                                 EnemyAircraftImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "EnemyAircraftManager",
        .noun = "enemy aircraft",
        .pluralNoun = "enemy aircraft",
        .type = EnemyAircraftPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1250,
        .capacity = 250,
        .recordSize = sizeof(EnemyAircraftPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&EnemyAircraftManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&EnemyAircraftManager::weaponManager, &WeaponManager::weaponManager, "WeaponManager"),
            CacheSingleton(&EnemyAircraftManager::explosionManager, &ExplosionManager::explosionManager,
                "ExplosionManager"),
            CacheSingleton(&EnemyAircraftManager::particleManager, &ParticleManager::particleManager,
                "ParticleManager"),
            CacheSingleton(&EnemyAircraftManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager")};
    }

    EnemyAircraftManager();
    ~EnemyAircraftManager();

    bool ReadEnemyAircraftResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateEnemyAircraftResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateEnemyAircraftProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultEnemyAircraft(const char* description) { return CreateNewDefaultRecord(description); }
    // Every reference of every record is looked up, whatever its use flag says.
    bool UpdateExternalReferences();
    // The rules the layout cannot state: the manoeuvre flags tied to their sheets, the ordered pairs, the spare
    // flags and the reserved tail.
    void ValidateExtra(uint32_t index);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const EnemyAircraftImages& GetImages(uint32_t index) const;

    static EnemyAircraftManager* enemyAircraftManager;

private:
    friend Base;
    EnemyAircraftManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
};

extern EnemyAircraftManager enemyAircraftManager;
