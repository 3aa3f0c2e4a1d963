// The store of the scenario's goody records ('GOOD', IDs 1000 to 1100, at most 100).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "player/GoodyPropertiesResource.h"

#include <cstdint>

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteImage;
class SpriteManager;
class WeaponManager;

// The images a goody record's references resolve to; null when missing.
struct GoodyImages {
    SpriteImage* image = nullptr;
    SpriteImage* glowImage = nullptr;
    SpriteImage* haloImage = nullptr;
    SpriteImage* megaBombImage = nullptr;
    SpriteImage* megaBallImage = nullptr;
};

// The global `goodyManager`. Levels, ground units, air barriers and bosses name its records; a Goody copies one
// when it starts. The extra plane resolves through the player aircraft store the scenario has connected. Main
// thread only.
class GoodyManager : public FamilyPropertyManager<GoodyManager, GoodyPropertiesResource, GoodyImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "GoodyManager",
        .noun = "goody",
        .pluralNoun = "goody",
        .type = GoodyPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = GoodyPropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    GoodyManager();
    ~GoodyManager();

    [[nodiscard]] bool Initialize();
    bool ReadGoodyResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateGoodyResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateGoodyProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultGoody(const char* description);
    // Every reference of every record, whatever its use flag; false when any was not found.
    bool UpdateExternalReferences();

    // Reversed pairs swapped, negative return radii negated, the reserved words zeroed.
    void ValidateExtra(uint32_t index);

    static GoodyManager* goodyManager;

private:
    friend Base;

    SpriteManager* sprites = nullptr;
    ParticleManager* particles = nullptr;
    ExplosionManager* explosions = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    WeaponManager* weapons = nullptr;
    GoodyManager* previousInstance = nullptr;
};

extern GoodyManager goodyManager;
