// Resolving image references through the sprite store.
#include "weapons/WeaponsReferences.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/ResourceManager.h"

namespace weaponsreferences {

bool ResolveImage(const SpriteManager* sprites, uint32_t imageID, SpriteImage** image, const char* missingFormat)
{
    *image = sprites != nullptr ? sprites->GetSpriteFromResourceID(imageID) : nullptr;
    // A sheet still to come with a later level is not missing yet.
    if (*image != nullptr || imageID == ResourceManager::kNoResourceID
        || (sprites != nullptr && !sprites->IsSpriteMissing(imageID)))
        return true;
    LOG_VALUE(missingFormat, imageID);
    return false;
}

} // namespace weaponsreferences
