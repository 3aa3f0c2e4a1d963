// The store of the scenario's projectile records ('PROJ', IDs 1000 to 1500, at most 500).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "weapons/ProjectilePropertiesResource.h"

#include <cstdint>
#include <tuple>

class ParticleManager;
class SoundCategoryManager;
class SpriteImage;
class SpriteManager;

// The images a projectile record's references resolve to; null when missing.
struct ProjectileImages {
    SpriteImage* image = nullptr;
    SpriteImage* craterImage = nullptr;
    SpriteImage* splashImage = nullptr;
    SpriteImage* glowImage = nullptr;
};

// The global `projectileManager`. Emitters name its records; every shot converts one into ProjectileProperties.
// A record resolves completely once sprites, particles and sound categories are loaded. Main thread only.
class ProjectileManager : public FamilyPropertyManager<ProjectileManager, ProjectilePropertiesResource, ProjectileImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "ProjectileManager",
        .noun = "projectile",
        .pluralNoun = "projectiles",
        .type = ProjectilePropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1500,
        .capacity = 500,
        .recordSize = ProjectilePropertiesResource::kSize,
        .referencesFailedMessage = "There were problems finding all the external references for the projectiles.",
    };
    // In the order Initialize caches them.
    static constexpr auto Singletons();

    ProjectileManager();
    ~ProjectileManager();

    [[nodiscard]] bool Initialize();

    bool ReadProjectileResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateProjectileResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateProjectileProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultProjectile(const char* description) { return CreateNewDefaultRecord(description); }
    // The ten references, in order, whatever the use flags say; false when any was not found.
    bool UpdateExternalReferences();

    // The record's kind at a store index; false for an index without a record.
    [[nodiscard]] bool ProjectileIsBullet(uint32_t index) const { return IsKind(index, ProjectilePropertiesResource::kBullet); }
    [[nodiscard]] bool ProjectileIsMissile(uint32_t index) const { return IsKind(index, ProjectilePropertiesResource::kMissile); }
    [[nodiscard]] bool ProjectileIsBeam(uint32_t index) const { return IsKind(index, ProjectilePropertiesResource::kBeam); }
    [[nodiscard]] bool ProjectileIsBomb(uint32_t index) const { return IsKind(index, ProjectilePropertiesResource::kBomb); }
    // Records whose image resolved; true when all held records pass.
    bool StatusProjectilesHaveImages(uint32_t* countOut) const;

    // The rules a layout cannot state: angles by whole turns, reversed pairs, and the two odd floors.
    void ValidateExtra(uint32_t index);

    static ProjectileManager* projectileManager;

private:
    friend Base;
    [[nodiscard]] bool IsKind(uint32_t index, uint32_t kind) const;

    SpriteManager* sprites = nullptr;
    ParticleManager* particles = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    ProjectileManager* previousInstance = nullptr;
};

extern ProjectileManager projectileManager;
