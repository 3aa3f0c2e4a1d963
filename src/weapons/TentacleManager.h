// The store of the scenario's tentacle records ('TENT', IDs 1000 to 1100, at most 100).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "weapons/TentaclePropertiesResource.h"

#include <cstdint>

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteImage;
class SpriteManager;
class TurretManager;

// The images a tentacle record's references resolve to; null when missing.
struct TentacleImages {
    SpriteImage* baseImage = nullptr;
    SpriteImage* segmentImage = nullptr;
    SpriteImage* tipImage = nullptr;
};

// The global `tentacleManager`. Ground and snake boss records name its records; a Tentacle copies one when it
// starts. Main thread only.
class TentacleManager : public FamilyPropertyManager<TentacleManager, TentaclePropertiesResource, TentacleImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "TentacleManager",
        .noun = "tentacle",
        .pluralNoun = "tentacle",
        .type = TentaclePropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = TentaclePropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    TentacleManager();
    ~TentacleManager();

    [[nodiscard]] bool Initialize();
    bool ReadTentacleResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateTentacleResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateTentacleProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultTentacle(const char* description) { return CreateNewDefaultRecord(description); }
    // Three images, the turret, two explosions, two sound categories and the particle.
    bool UpdateExternalReferences();

    // The tip turret is used and resolved; false for an index without a record.
    [[nodiscard]] bool TentacleHasTurret(uint32_t index) const;
    bool StatusTentaclesHaveImages(uint32_t* countOut) const;
    bool StatusTentaclesHaveTurrets(uint32_t* countOut) const;
    bool StatusTentaclesHaveDeathExplosions(uint32_t* countOut) const;

    // brakingMode 0 becomes 1 and above 4 becomes 3; a negative radius becomes 1; the reserved words are zeroed.
    void ValidateExtra(uint32_t index);

    static TentacleManager* tentacleManager;

private:
    friend Base;

    SpriteManager* sprites = nullptr;
    TurretManager* turrets = nullptr;
    ExplosionManager* explosions = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    ParticleManager* particles = nullptr;
    TentacleManager* previousInstance = nullptr;
};

extern TentacleManager tentacleManager;
