// The store of the scenario's turret records ('TURR', IDs 1000 to 1100, at most 100).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "weapons/TurretPropertiesResource.h"

#include <cstdint>

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteImage;
class SpriteManager;
class WeaponManager;

// The images a turret record's references resolve to; null when missing.
struct TurretImages {
    SpriteImage* baseImage = nullptr;
    SpriteImage* gunImage = nullptr;
    SpriteImage* barrelImage = nullptr;
    SpriteImage* destroyedImage = nullptr;
};

// The global `turretManager`. Ground units, air barriers, bosses, the carrier and tentacles name its records; a
// Turret reads one by ID when it starts. Main thread only.
class TurretManager : public FamilyPropertyManager<TurretManager, TurretPropertiesResource, TurretImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "TurretManager",
        .noun = "turret",
        .pluralNoun = "turret",
        .type = TurretPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = TurretPropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    TurretManager();
    ~TurretManager();

    [[nodiscard]] bool Initialize();
    bool ReadTurretResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateTurretResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateTurretProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultTurret(const char* description) { return CreateNewDefaultRecord(description); }
    // Four images, the weapon, the explosion, the sound category and the particle; false when any was not found.
    bool UpdateExternalReferences();

    // The weapon is used and resolved; false for an index without a record.
    [[nodiscard]] bool TurretHasWeapon(uint32_t index) const;
    bool StatusTurretsHaveImages(uint32_t* countOut) const;
    bool StatusTurretsHaveWeapons(uint32_t* countOut) const;
    bool StatusTurretsHaveDeathExplosions(uint32_t* countOut) const;

    // aimMode 0 becomes 1 and above 5 becomes 4; the reserved words are zeroed.
    void ValidateExtra(uint32_t index);

    static TurretManager* turretManager;

private:
    friend Base;

    SpriteManager* sprites = nullptr;
    WeaponManager* weapons = nullptr;
    ExplosionManager* explosions = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    ParticleManager* particles = nullptr;
    TurretManager* previousInstance = nullptr;
};

extern TurretManager turretManager;
