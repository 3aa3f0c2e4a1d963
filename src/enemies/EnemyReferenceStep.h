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

private:
    void Lookup(const ResourceManager* store, uint32_t id, uint32_t* index, const char* missing);

    SpriteManager* sprites = nullptr;
    bool allFound = true;
};
