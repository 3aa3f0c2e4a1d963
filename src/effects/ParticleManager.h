// The store of the scenario's particle kinds ('PART' records, IDs 1000 to 1300, at most 300).
#pragma once

#include "effects/ParticlePropertiesResource.h"
#include "display/SpriteManager.h"
#include "foundation/FamilyPropertyManager.h"

#include <cstdint>

class SpriteImage;
class SpriteManager;

struct ParticleImages {
    SpriteImage* image = nullptr;
};

// The global `particleManager`. Read as scenario load item 7; records of the first layout are converted to the
// current one. After reading, every record held is 376 bytes, in host order and validated; its image is bound
// (null when the scenario's sprites lack it; the briefing binds again once a level's sprites are loaded). Main
// thread only.
class ParticleManager : public FamilyPropertyManager<ParticleManager, ParticlePropertiesResource, ParticleImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "ParticleManager",
        .noun = "particle",
        .pluralNoun = "particles",
        .type = ParticlePropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1300,
        .capacity = 300,
        .recordSize = sizeof(ParticlePropertiesResource),
        .currentVersion = ParticlePropertiesResource::kCurrentVersion,
        .validatePointers = false,
        .referencesFailedMessage = "There were problems finding all the images for the particles.",
    };
    static constexpr auto Singletons()
    {
        return std::tuple {CacheSingleton(&ParticleManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager")};
    }

    ParticleManager();
    ~ParticleManager();

    bool ReadParticleResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    // Binds every record's image; false when any could not be found.
    bool UpdateImageReferences();
    bool UpdateExternalReferences() { return UpdateImageReferences(); }
    bool UpdateParticleResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateParticleProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultParticle(const char* description) { return CreateNewDefaultRecord(description); }
    // Editor side: how many records have their image bound; true when all have.
    bool StatusParticlesHaveImages(uint32_t* count) const;

    // The bound image of the record at a store index, or null.
    [[nodiscard]] SpriteImage* GetImage(uint32_t index) const;

    // Converts a record of the first layout (exactly 240 bytes) to the current one; any other older record is
    // refused (deleted by the reader).
    bool UpdateOlderRecord(uint32_t index);
    // The pairs and arcs the layout cannot order.
    void ValidateExtra(uint32_t index);

    static ParticleManager* particleManager;

private:
    // A second instance (a test's) stands in for the global one while it lives.
    ParticleManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
};

extern ParticleManager particleManager;
