// The pixel modes, header texts and working pictures that the sprite and tile sheet builders share.
#pragma once

#include "display/SpritePicture.h"
#include "display/SpriteSheetHeader.h"

#include <cstdint>
#include <ctime>

// Pixel modes are the builders' own numbering of a sheet's texture format (1 to 5, the tool's menu order); the
// block stores the format codes of SpriteSheetHeader instead. Animation types likewise number the loop modes from 1.
class SheetBuilderFormat {
public:
    static constexpr uint32_t kPixelRGBA = 1;
    static constexpr uint32_t kPixelRGB = 2;
    static constexpr uint32_t kPixelLuminance = 3;
    static constexpr uint32_t kPixelLuminanceAlpha = 4;
    static constexpr uint32_t kPixelAlpha = 5;

    static constexpr uint16_t kAnimationLoop = 1;
    static constexpr uint16_t kAnimationSeeSaw = 2;
    static constexpr uint16_t kAnimationReverse = 3;

    // Bytes a pixel takes in the block; an unknown mode counts as one byte.
    [[nodiscard]] static uint32_t BytesPerPixel(uint32_t pixelMode);
    // The header's format code; an unknown mode is stored as RGBA.
    [[nodiscard]] static uint32_t FormatCodeFor(uint32_t pixelMode);
    // The pixel mode of a stored format code; false, mode untouched, for a code no reader knows.
    static bool PixelModeFor(uint32_t formatCode, uint32_t* pixelMode);
    // The loop mode stored for an animation type, logged; false, mode untouched, for an unknown type.
    static bool LoopModeFor(uint16_t animationType, uint32_t* loopMode);
    // The animation type of a stored loop mode; an unknown one reads as a loop.
    [[nodiscard]] static uint16_t AnimationTypeFor(uint32_t loopMode);

    // Fills the header's build date ("%04d/%02d/%02d %02d:%02d:%02d ", local time) and decimal ID texts.
    static void SetBuildTexts(SpriteSheetHeader* header, const std::tm& created, uint32_t id);

    // A picture of one colour (alpha, red, green, blue).
    [[nodiscard]] static SpritePicture BlankPicture(uint32_t width, uint32_t height, uint8_t a, uint8_t r, uint8_t g,
                                                    uint8_t b);
    // The opaque blue gradient, dark at the top, that a tool's preview composites a picture over.
    [[nodiscard]] static SpritePicture PreviewBackdrop(uint32_t width, uint32_t height);
    // A pixel's alpha from its companion's: `alphaMode` 1 from a pixel over black and the same over white (green
    // channels), 2 from a mask (its green).
    [[nodiscard]] static uint8_t PairAlpha(uint32_t alphaMode, const uint8_t* primary, const uint8_t* companion);
};
