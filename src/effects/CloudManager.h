// The store of the scenario's cloud kinds ('MOLN' records, IDs 1000 to 1100, at most 100).
#pragma once

#include "display/SpriteManager.h"
#include "effects/CloudPropertiesResource.h"
#include "foundation/FamilyPropertyManager.h"

#include <cstdint>

class SpriteImage;

struct CloudImages {
    SpriteImage* image = nullptr;
};

// The global `cloudManager`, read as scenario load item 17. After reading, every record held is 1156 bytes, in
// host order, validated (the reserved tail zero) and its image bound (null when not loaded: such a cloud drifts
// but is not drawn). Main thread only.
class CloudManager : public FamilyPropertyManager<CloudManager, CloudPropertiesResource, CloudImages> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "CloudManager",
        .noun = "cloud",
        .pluralNoun = "cloud",
        .type = CloudPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(CloudPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {CacheSingleton(&CloudManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager")};
    }

    CloudManager();
    ~CloudManager();

    bool ReadCloudResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateExternalReferences();
    bool UpdateCloudResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateCloudProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultCloud(const char* description) { return CreateNewDefaultRecord(description); }

    [[nodiscard]] SpriteImage* GetImage(uint32_t index) const;

    void ValidateExtra(uint32_t index);

    static CloudManager* cloudManager;

private:
    // A second instance (a test's) stands in for the global one while it lives.
    CloudManager* previousInstance = nullptr;
    SpriteManager* spriteManager = nullptr;
};

extern CloudManager cloudManager;
