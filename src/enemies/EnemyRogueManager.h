// The store of the scenario's rogues ('EROG' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "audio/SoundCategoryManager.h"
#include "display/SpriteManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyRoguePropertiesResource.h"
#include "foundation/FamilyPropertyManager.h"
#include "weapons/WeaponManager.h"

#include <cstdint>

class SpriteImage;

// The sheets one rogue is drawn with, found by the reference step (null when not loaded): the aircraft's and the
// pilot's parachute.
struct EnemyRogueImages {
    SpriteImage* normal = nullptr;
    SpriteImage* roll = nullptr;
    SpriteImage* roll2 = nullptr;
    SpriteImage* loop = nullptr;
    SpriteImage* glow = nullptr;
    SpriteImage* escapeUnit = nullptr;
};

// The global `enemyRogueManager`, read as scenario load item 24 and resolved again at each level's briefing. After
// reading, every record held is 3956 bytes, in host order, validated (the reserved tail zero, texts terminated),
// its indexes resolved (99999999 where not found) and its images in the side table. The pool copies a record when
// a rogue starts. Main thread only.
class EnemyRogueManager
    : public FamilyPropertyManager<EnemyRogueManager, EnemyRoguePropertiesResource, EnemyRogueImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "EnemyRogueManager",
        .noun = "enemy rogue",
        .pluralNoun = "enemy rogue",
        .type = EnemyRoguePropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(EnemyRoguePropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {
            CacheSingleton(&EnemyRogueManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&EnemyRogueManager::weaponManager, &WeaponManager::weaponManager, "WeaponManager"),
            CacheSingleton(&EnemyRogueManager::explosionManager, &ExplosionManager::explosionManager,
                "ExplosionManager"),
            CacheSingleton(&EnemyRogueManager::particleManager, &ParticleManager::particleManager,
                "ParticleManager"),
            CacheSingleton(&EnemyRogueManager::soundCategoryManager, &SoundCategoryManager::soundCategoryManager,
                "SoundCategoryManager")};
    }

    EnemyRogueManager();
    ~EnemyRogueManager();

    bool ReadEnemyRogueResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateEnemyRogueResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateEnemyRogueProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultEnemyRogue(const char* description) { return CreateNewDefaultRecord(description); }
    // Every reference of every record is looked up, whatever its use flag says.
    bool UpdateExternalReferences();
    // The rules the layout cannot state: the manoeuvre flags tied to their sheets, the ordered pairs and the
    // reserved tail.
    void ValidateExtra(uint32_t index);

    // The sheets of the record at a store index; an empty set for an index beyond the store.
    [[nodiscard]] const EnemyRogueImages& GetImages(uint32_t index) const;

    static EnemyRogueManager* enemyRogueManager;

private:
    friend Base;
    EnemyRogueManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
};

extern EnemyRogueManager enemyRogueManager;
