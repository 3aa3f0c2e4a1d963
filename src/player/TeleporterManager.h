// The store of the scenario's teleporter records ('TELE', IDs 1000 to 1100, at most 100).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "player/TeleporterPropertiesResource.h"

#include <cstdint>

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteImage;
class SpriteManager;

// The images a teleporter record's references resolve to; null when missing.
struct TeleporterImages {
    SpriteImage* baseImage = nullptr;
    SpriteImage* overlayImage = nullptr;
    SpriteImage* glowImage = nullptr;
    SpriteImage* rechargeImage = nullptr;
};

// The global `teleporterManager`. Levels name up to four of its records; a Teleporter copies one when it starts.
// Main thread only.
class TeleporterManager
    : public FamilyPropertyManager<TeleporterManager, TeleporterPropertiesResource, TeleporterImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "TeleporterManager",
        .noun = "teleporter",
        .pluralNoun = "teleporters",
        .type = TeleporterPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = TeleporterPropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    TeleporterManager();
    ~TeleporterManager();

    [[nodiscard]] bool Initialize();
    bool ReadTeleporterResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        return ReadResources(file, progress);
    }
    bool UpdateTeleporterResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateTeleporterProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultTeleporter(const char* description) { return CreateNewDefaultRecord(description); }
    // Every reference of every record, whatever its use flag; false when any was not found.
    bool UpdateExternalReferences();

    // Reversed pairs swapped; a negative re-arm delay or radius becomes 1; the reserved words zeroed.
    void ValidateExtra(uint32_t index);

    static TeleporterManager* teleporterManager;

private:
    friend Base;

    SpriteManager* sprites = nullptr;
    ExplosionManager* explosions = nullptr;
    ParticleManager* particles = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    TeleporterManager* previousInstance = nullptr;
};

extern TeleporterManager teleporterManager;
