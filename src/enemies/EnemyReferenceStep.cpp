// One enemy record's reference step.
#include "enemies/EnemyReferenceStep.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/ResourceManager.h"

// The image is null when there is no sprite store. A miss is logged and clears allFound only when
// the ID is not the no-resource ID and either there is no store or the store reports that sprite
// missing. A null the store does not call missing passes silently.
void EnemyReferenceStep::Sprite(uint32_t id, SpriteImage*& image)
{
    image = sprites != nullptr ? sprites->GetSpriteFromResourceID(id) : nullptr;
    if (image == nullptr && id != ResourceManager::kNoResourceID && (sprites == nullptr || sprites->IsSpriteMissing(id))) {
        LOG_VALUE("Could not get sprite image for image resource %lld.", id);
        allFound = false;
    }
}

// The found index is written through, and any miss leaves kNone. The no-resource ID misses quietly
// and keeps allFound. Any other miss logs `missing` with the ID and clears allFound.
void EnemyReferenceStep::Lookup(const ResourceManager* store, uint32_t id, uint32_t* index, const char* missing)
{
    uint32_t found = 0;
    if (store != nullptr && store->GetResourceIndex(id, &found)) {
        *index = found;
        return;
    }
    *index = enemyrecords::kNone;
    if (id == ResourceManager::kNoResourceID)
        return;
    LOG_VALUE(missing, id);
    allFound = false;
}
