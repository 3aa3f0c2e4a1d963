// Painted pictures of the pickups: goody tokens with their glyphs, halos, power blasts and the teleporter pads.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>

// Every goody is a round token of one family colour (resources green and blue, money gold, weapons red, powers
// violet, planes cyan) lettered with its glyph, or the time machine's cog; teleporter pads are rings of their mode's
// colour about a dark core. Sizes in pixels; a play-field unit is a pixel.
class PickupPainter {
public:
    static constexpr uint32_t kTokenSize = 32;

    // A token with a short glyph ("F", "$", "II" ...).
    [[nodiscard]] static SpritePicture Token(const Colour& colour, const std::string& glyph);
    // The time machine's part: a bronze cog with a glowing core.
    [[nodiscard]] static SpritePicture Cog();
    // A soft ring drawn under the tokens of the powers.
    [[nodiscard]] static SpritePicture Halo(uint32_t size);
    // The power blasts: a shock ring and an energy orb.
    [[nodiscard]] static SpritePicture ShockRing(uint32_t size);
    [[nodiscard]] static SpritePicture EnergyOrb(uint32_t size);
    // A four-pointed glint of the powers' violet, for the sprites that drift and fade (floaters).
    [[nodiscard]] static SpritePicture Sparkle(uint32_t size);
    // A teleporter pad: a ring of the colour with `marks` runes about a dark core.
    [[nodiscard]] static SpritePicture Pad(const Colour& colour, uint32_t marks);
    // The swirl drawn over a pad (it spins), and the dim ring shown while the pad recharges.
    [[nodiscard]] static SpritePicture Swirl();
    [[nodiscard]] static SpritePicture Recharge();
};
