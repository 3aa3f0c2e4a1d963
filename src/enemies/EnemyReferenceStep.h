// One record's reference step as the enemy stores run it: sheets from the sprite store, indexes from other stores.
#pragma once

#include "enemies/EnemyRecordTypes.h"

#include <cstdint>

class ResourceManager;
class SpriteImage;
class SpriteManager;

// Every lookup is made whatever the use flags say; a miss is logged with its text and leaves null or 99999999.
// Main thread only.
class EnemyReferenceStep {
public:
    explicit EnemyReferenceStep(SpriteManager* spriteManager)
        : sprites(spriteManager)
    {
    }

    void Sprite(uint32_t id, SpriteImage*& image);
    // `slot` is a packed record field, written by value.
    template <typename Field>
    void Index(const ResourceManager* store, uint32_t id, Field& slot, const char* missing)
    {
        uint32_t index = enemyrecords::kNone;
        Lookup(store, id, &index, missing);
        slot = index;
    }
    [[nodiscard]] bool AllFound() const { return allFound; }

    // The references every enemy flyer's record has, in the reference step's order: the gun, the carrier weapon,
    // the impact and death explosions and the smoke particle.
    template <typename Record>
    void Effects(const ResourceManager* weapons, const ResourceManager* explosions, const ResourceManager* particles,
        Record& record)
    {
        Index(weapons, record.primaryWeaponID, record.primaryWeaponIndex, "Could not get index for weapon ID %lld.");
        Index(weapons, record.bombWeaponID, record.bombWeaponIndex, "Could not get index for bomb weapon ID %lld.");
        Index(explosions, record.impactExplosionID, record.impactExplosionIndex,
            "Could not get index for impact explosion ID %lld.");
        Index(explosions, record.deathExplosionID, record.deathExplosionIndex,
            "Could not get index for death explosion ID %lld.");
        Index(particles, record.damageParticleID, record.damageParticleIndex, "Could not get index for particle ID %lld.");
    }
    // A sound category reference.
    template <typename Field>
    void Sound(const ResourceManager* categories, uint32_t id, Field& slot)
    {
        Index(categories, id, slot, "Could not get index for sound category ID %lld.");
    }
    // The drone, impact and death sounds every enemy flyer's record has, in that order.
    template <typename Record>
    void Sounds(const ResourceManager* categories, Record& record)
    {
        Sound(categories, record.droneSoundID, record.droneSoundIndex);
        Sound(categories, record.impactSoundID, record.impactSoundIndex);
        Sound(categories, record.deathSoundID, record.deathSoundIndex);
    }

private:
    void Lookup(const ResourceManager* store, uint32_t id, uint32_t* index, const char* missing);

    SpriteManager* sprites = nullptr;
    bool allFound = true;
};
