// The store of the scenario's explosion kinds ('EXPL' records) and the start of an explosion.
#pragma once

#include "display/SpriteManager.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/ExplosionPropertiesResource.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/FamilyPropertyManager.h"
#include "shell/General.h"

#include <cstdint>

class SpriteImage;

// The run-time form of one record, built for each start: a slot is used when its flag is 1; used counts are scaled
// by the graphical complexity.
struct ExplosionProperties {
    static constexpr uint32_t kSlots = ExplosionPropertiesResource::kSlots;
    bool useParticle[kSlots] = {};
    uint32_t particleID[kSlots] = {};
    uint32_t particleIndex[kSlots] = {};
    uint32_t particleCount[kSlots] = {};
    bool useDebris[kSlots] = {};
    uint32_t debrisID[kSlots] = {};
    uint32_t debrisIndex[kSlots] = {};
    uint32_t debrisCount[kSlots] = {};
};

// The global `explosionManager`, read as scenario load item 10 after the particles and the debris. An explosion
// is no object: a start launches the record's particle clusters, then its debris clusters, at one point in the
// same frame. The use flags are recomputed when references are resolved (ID and index found, count not 0), so
// the file's flags do not decide what starts. Main thread only.
//
// Callers (every family that can be hit or destroyed):
//   ExplosionManager::explosionManager->StartExplosion(record.deathExplosionIndex, sprite.image, x, y, altitude,
//                                                      velocityX, velocityY);
class ExplosionManager
    : public FamilyPropertyManager<ExplosionManager, ExplosionPropertiesResource, NoResolvedReferences> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "ExplosionManager",
        .noun = "explosion",
        .pluralNoun = "explosion",
        .type = ExplosionPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1100,
        .capacity = 100,
        .recordSize = sizeof(ExplosionPropertiesResource),
    };
    static constexpr auto Singletons()
    {
        return std::tuple {CacheSingleton(&ExplosionManager::general, &General::general, "General"),
            CacheSingleton(&ExplosionManager::spriteManager, &SpriteManager::spriteManager, "SpriteManager"),
            CacheSingleton(&ExplosionManager::particleManager, &ParticleManager::particleManager, "ParticleManager"),
            CacheSingleton(&ExplosionManager::debrisManager, &DebrisManager::debrisManager, "DebrisManager"),
            CacheSingleton(&ExplosionManager::particleList, &ParticleList::particleList, "ParticleList"),
            CacheSingleton(&ExplosionManager::debrisList, &DebrisList::debrisList, "DebrisList")};
    }

    ExplosionManager();
    ~ExplosionManager();

    bool ReadExplosionResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateExternalReferences();
    bool UpdateExplosionResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateExplosionProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultExplosion(const char* description) { return CreateNewDefaultRecord(description); }
    // Editor side: records with at least one usable slot; true when every record has one.
    bool StatusExplosionsHaveItems(uint32_t* count) const;

    void SetExplosionProperties(ExplosionProperties* properties, const ExplosionPropertiesResource* record) const;
    // `explosionIndex` an index of this store (99999999 starts nothing); `sourceImage` the image of what exploded
    // (may be null: untinted pieces); `height` the debris' start height; the velocity in units per second. False
    // only when there is no such record.
    bool StartExplosion(uint32_t explosionIndex, SpriteImage* sourceImage, double x, double y, double height,
                        double velocityX, double velocityY);
    bool StartExplosionWithResourceID(uint32_t resourceID, SpriteImage* sourceImage, double x, double y, double height,
                                      double velocityX, double velocityY);

    // A used particle or debris slot brings that record's own resources into the resource list.
    void AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID);

    static ExplosionManager* explosionManager;

private:
    // A second instance (a test's) stands in for the global one while it lives.
    ExplosionManager* previousInstance = nullptr;
    General* general = nullptr;
    SpriteManager* spriteManager = nullptr;
    ParticleManager* particleManager = nullptr;
    DebrisManager* debrisManager = nullptr;
    ParticleList* particleList = nullptr;
    DebrisList* debrisList = nullptr;
};

extern ExplosionManager explosionManager;
