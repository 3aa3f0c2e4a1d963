// The store of the scenario's emitter records ('EMIT', IDs 1000 to 1500, at most 500).
#pragma once

#include "foundation/FamilyPropertyManager.h"
#include "weapons/EmitterPropertiesResource.h"

#include <cstdint>

class ParticleManager;
class ProjectileManager;
class SoundCategoryManager;
class SpriteManager;

// The global `emitterManager`. Weapon slots name its records; an Emitter copies one when its weapon starts.
// Main thread only.
class EmitterManager : public FamilyPropertyManager<EmitterManager, EmitterPropertiesResource> {
public:
    static constexpr FamilyTraits kTraits {
        .className = "EmitterManager",
        .noun = "emitter",
        .pluralNoun = "emitter",
        .type = EmitterPropertiesResource::kType,
        .firstID = 1000,
        .lastID = 1500,
        .capacity = 500,
        .recordSize = EmitterPropertiesResource::kSize,
    };
    static constexpr auto Singletons();

    EmitterManager();
    ~EmitterManager();

    [[nodiscard]] bool Initialize();
    bool ReadEmitterResources(MResourceFile* file, ResourceLoadCallback progress) { return ReadResources(file, progress); }
    bool UpdateEmitterResource(uint32_t index) { return UpdateResource(index); }
    bool ValidateEmitterProperties(uint32_t index) { return ValidateResource(index); }
    uint32_t CreateNewDefaultEmitter(const char* description) { return CreateNewDefaultRecord(description); }
    // The projectile, the particle and the sound category, in that order; false when any was not found.
    bool UpdateExternalReferences();

    // The kind of the record's projectile; false for an index without a record.
    [[nodiscard]] bool EmitterIsBullet(uint32_t index) const;
    [[nodiscard]] bool EmitterIsMissile(uint32_t index) const;
    [[nodiscard]] bool EmitterIsBeam(uint32_t index) const;
    [[nodiscard]] bool EmitterIsBomb(uint32_t index) const;
    bool StatusEmittersHaveProjectiles(uint32_t* countOut) const;
    bool StatusEmittersHaveDamage(uint32_t* countOut) const;

    // Reversed (minimum, maximum) pairs are swapped.
    void ValidateExtra(uint32_t index);

    static EmitterManager* emitterManager;

private:
    friend Base;
    [[nodiscard]] uint32_t ProjectileIndexOf(uint32_t index) const;

    SpriteManager* sprites = nullptr;
    ProjectileManager* projectiles = nullptr;
    ParticleManager* particles = nullptr;
    SoundCategoryManager* soundCategories = nullptr;
    EmitterManager* previousInstance = nullptr;
};

extern EmitterManager emitterManager;
