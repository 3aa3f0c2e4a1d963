// The sheet builders' shared pixel modes, header texts and working pictures.
#include "display/SheetBuilderFormat.h"

#include "foundation/Logger.h"

#include <cstdio>
#include <cstdlib>

uint32_t SheetBuilderFormat::BytesPerPixel(uint32_t pixelMode)
{
    // Mode 1 (RGBA) takes 4 bytes, 2 (RGB) takes 3 and 4 (luminance and alpha) takes 2; luminance,
    // alpha and any unknown mode fall through to 1.
    switch (pixelMode) {
    case kPixelRGBA:
        return 4;
    case kPixelRGB:
        return 3;
    case kPixelLuminanceAlpha:
        return 2;
    default:
        return 1;
    }
}

uint32_t SheetBuilderFormat::FormatCodeFor(uint32_t pixelMode)
{
    // RGBA is the default branch, so mode 1 and every unknown mode both give kFormatRGBA.
    switch (pixelMode) {
    case kPixelRGB:
        return SpriteSheetHeader::kFormatRGB;
    case kPixelLuminance:
        return SpriteSheetHeader::kFormatLuminance;
    case kPixelLuminanceAlpha:
        return SpriteSheetHeader::kFormatLuminanceAlpha;
    case kPixelAlpha:
        return SpriteSheetHeader::kFormatAlpha;
    default:
        return SpriteSheetHeader::kFormatRGBA;
    }
}

bool SheetBuilderFormat::PixelModeFor(uint32_t formatCode, uint32_t* pixelMode)
{
    // The table is indexed by the stored format code: 0 reads as RGB, 1 as RGBA, 2 as luminance, 3
    // as luminance and alpha, and 4 as alpha.
    static constexpr uint32_t kModeByFormat[5] = {kPixelRGB, kPixelRGBA, kPixelLuminance, kPixelLuminanceAlpha,
                                                  kPixelAlpha};
    // Codes of 5 and above are rejected before the five-entry table is indexed.
    if (formatCode >= 5)
        return false;
    *pixelMode = kModeByFormat[formatCode];
    return true;
}

bool SheetBuilderFormat::LoopModeFor(uint16_t animationType, uint32_t* loopMode)
{
    switch (animationType) {
    case kAnimationLoop:
        *loopMode = SpriteSheetHeader::kLooping;
        LOG_MESSAGE("Wrote loop animation.");
        return true;
    case kAnimationSeeSaw:
        *loopMode = SpriteSheetHeader::kBackAndForth;
        LOG_MESSAGE("Wrote see-saw animation.");
        return true;
    case kAnimationReverse:
        *loopMode = SpriteSheetHeader::kReverseLooping;
        LOG_MESSAGE("Wrote reverse animation.");
        return true;
    default:
        return false;
    }
}

uint16_t SheetBuilderFormat::AnimationTypeFor(uint32_t loopMode)
{
    // Loop modes 0, 1 and 2 become animation types 1, 2 and 3, and any larger value falls back to
    // a loop.
    return loopMode <= 2 ? static_cast<uint16_t>(loopMode + 1) : kAnimationLoop;
}

void SheetBuilderFormat::SetBuildTexts(SpriteSheetHeader* header, const std::tm& created, uint32_t id)
{
    char field[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The text is 20 characters
    // including its trailing space, well inside the 32-byte buffer.
    std::snprintf(field, sizeof(field), "%04d/%02d/%02d %02d:%02d:%02d ", created.tm_year + 1900, created.tm_mon + 1,
                  created.tm_mday, created.tm_hour, created.tm_min, created.tm_sec);
    SpriteSheetHeader::SetText(header->created, field, ' ');
    std::snprintf(field, sizeof(field), "%u", id);
    SpriteSheetHeader::SetText(header->idText, field, ' ');
}

SpritePicture SheetBuilderFormat::BlankPicture(uint32_t width, uint32_t height, uint8_t a, uint8_t r, uint8_t g,
                                               uint8_t b)
{
    SpritePicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * height * 4);
    // Each pixel is four bytes in the order alpha, red, green, blue.
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i + 0] = a;
        picture.pixels[i + 1] = r;
        picture.pixels[i + 2] = g;
        picture.pixels[i + 3] = b;
    }
    return picture;
}

SpritePicture SheetBuilderFormat::PreviewBackdrop(uint32_t width, uint32_t height)
{
    SpritePicture backdrop = BlankPicture(width, height, 255, 0, 0, 0);
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = backdrop.Pixel(x, row);
            // Each channel grows linearly with the row from 0 at the top: with a height of 100,
            // row 50 gets red 15, green 90 and blue 115.
            p[1] = static_cast<uint8_t>(30 * row / height);
            p[2] = static_cast<uint8_t>(180 * row / height);
            p[3] = static_cast<uint8_t>(230 * row / height);
        }
    }
    return backdrop;
}

uint8_t SheetBuilderFormat::PairAlpha(uint32_t alphaMode, const uint8_t* primary, const uint8_t* companion)
{
    // The green channels are compared. A pixel that is the same over black and over white is
    // opaque (255), while 0 over black and 255 over white gives alpha 0. Mode 2 takes the mask's
    // green directly as the alpha.
    if (alphaMode == 1)
        return static_cast<uint8_t>(255 - std::abs(static_cast<int>(primary[2]) - companion[2]));
    return companion[2];
}
