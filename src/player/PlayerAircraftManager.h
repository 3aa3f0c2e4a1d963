// The store of the scenario's player aircraft records ('SHIP', IDs 1000 to 1100, at most 100).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "player/PlayerAircraftImages.h"
#include "player/PlayerAircraftPropertiesResource.h"

#include <cstdint>

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class WeaponManager;

// The global `playerAircraftManager`. The pool starts planes by store index, the plane ladder names them by ID and
// a goody that gives an extra plane lists one in a level's resources. Its log lines call the records "enemy
// aircraft", as the game's log always has. Main thread only.
class PlayerAircraftManager
    : public FamilyPropertyManager<PlayerAircraftManager, PlayerAircraftPropertiesResource, PlayerAircraftImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "PlayerAircraftManager",
        .noun = "enemy aircraft",
        .pluralNoun = "enemy aircraft",
        .type = PlayerAircraftPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = PlayerAircraftPropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    PlayerAircraftManager();
    ~PlayerAircraftManager();

    [[nodiscard]] bool Initialize();
    bool ReadPlayerAircraftResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdatePlayerAircraftResource(uint32_t index) { return UpdateResource(index); }
    bool ValidatePlayerAircraftProperties(uint32_t index) { return ValidateResource(index); }
    // A record of the defaults under the first free ID; its index, or ResourceManager::kNoIndex.
    uint32_t CreateNewDefaultPlayerAircraft(const char* description);
    // Images, the three weapons' levels (each followed by its level count), explosions, particles, sounds,
    // parachute, mecha and charge images; false when anything named was not found.
    bool UpdateExternalReferences();

    // The nine status checks: the passing count into countOut, true when every held record passes.
    bool StatusAircraftHaveNormalImages(uint32_t* countOut) const;
    bool StatusAircraftHavePrimaryWeapons(uint32_t* countOut) const;
    bool StatusAircraftHaveSecondaryWeapons(uint32_t* countOut) const;
    bool StatusAircraftHaveTertiaryWeapons(uint32_t* countOut) const;
    bool StatusAircraftHaveShootingWeapons(uint32_t* countOut) const;
    bool StatusAircraftHaveBombingWeapons(uint32_t* countOut) const;
    bool StatusAircraftHaveImpactExplosions(uint32_t* countOut) const;
    bool StatusAircraftHaveDeathExplosions(uint32_t* countOut) const;
    bool StatusAircraftHaveCollisionCircles(uint32_t* countOut) const;

    // The rules one field cannot state: cruise and top speed in order and cruise above 0, the reserved tail zeroed.
    void ValidateExtra(uint32_t index);
    // A level's resource list follows the record's weapons, explosions, particles and sounds into their families.
    void AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID);

    static PlayerAircraftManager* playerAircraftManager;

private:
    friend Base;

    SpriteManager* sprites = nullptr;
    WeaponManager* weapons = nullptr;
    ExplosionManager* explosions = nullptr;
    ParticleManager* particles = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    PlayerAircraftManager* previousInstance = nullptr;
};

extern PlayerAircraftManager playerAircraftManager;
