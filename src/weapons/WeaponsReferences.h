// Resolving a record's image references: the one lookup and miss message the weapons managers share.
#pragma once

#include <cstdint>

class SpriteImage;
class SpriteManager;

namespace weaponsreferences {

// The sprite with that ID in the store, or null after logging `missingFormat` with the ID. True when found.
bool ResolveImage(const SpriteManager* sprites, uint32_t imageID, SpriteImage** image, const char* missingFormat);

} // namespace weaponsreferences

namespace weaponsreferences {

// A status check's answer: the passing count into countOut (when given), true when every held record passed.
inline bool ReportStatus(uint32_t passed, uint32_t held, uint32_t* countOut)
{
    if (countOut != nullptr)
        *countOut = passed;
    return passed == held;
}

} // namespace weaponsreferences
