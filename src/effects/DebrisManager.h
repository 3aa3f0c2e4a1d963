// The store of the scenario's debris kinds ('DEBR' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "effects/DebrisPropertiesResource.h"
#include "display/SpriteManager.h"
#include "effects/ParticleManager.h"
#include "foundation/FamilyPropertyManager.h"

#include <cstdint>

class ParticleManager;
class SpriteImage;
class SpriteManager;

struct DebrisImages {
    SpriteImage* image = nullptr;
    SpriteImage* glowImage = nullptr;
};

// The global `debrisManager`, read as scenario load item 9 after the particles. After reading, every record held
// is 248 bytes, in host order and validated; its images are bound and its particle IDs resolved to indexes of the
// particle store (99999999 when not found). Main thread only.
class DebrisManager : public FamilyPropertyManager<DebrisManager, DebrisPropertiesResource, DebrisImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "DebrisManager",
        .noun = "debris",
        .pluralNoun = "debris",
        .type = DebrisPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(DebrisPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {CacheSingleton(&DebrisManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&DebrisManager::particleManager, &ParticleManager::particleManager, "ParticleManager")};
    }

    DebrisManager();
    ~DebrisManager();

    bool ReadDebrisResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    // Every reference is looked up whatever its use flag; false when any was not found.
    bool UpdateExternalReferences();
    bool UpdateDebrisResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateDebrisProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultDebris(const char* description) { return CreateNewDefaultRecord(description); }
    bool StatusDebrisHaveImages(uint32_t* count) const;

    [[nodiscard]] SpriteImage* GetImage(uint32_t index) const;
    [[nodiscard]] SpriteImage* GetGlowImage(uint32_t index) const;

    void ValidateExtra(uint32_t index);
    // A particle the record names brings its own image into the resource list.
    void AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID);

    static DebrisManager* debrisManager;

private:
    // A second instance (a test's) stands in for the global one while it lives.
    DebrisManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
    ParticleManager* particleManager = nullptr;
};

extern DebrisManager debrisManager;
