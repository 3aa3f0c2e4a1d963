// The sheet builders' colour summary and preview geometry.
#include "display/SheetBuilderPreview.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"

#include <cmath>
#include <cstdio>

SheetBuilderPreview::PopularColor SheetBuilderPreview::ComputeColorInformation(
    const std::vector<const SpritePicture*>& frames)
{
    // There are 12 hue bins of 30 degrees each, and saturation and value are each split into 5
    // levels.
    uint32_t histogram[12][5][5] = {};
    for (const SpritePicture* image : frames) {
        if (image == nullptr)
            continue;
        // The i + 3 bound skips a trailing partial pixel, and pixels whose alpha is below 128 are
        // left out of the count.
        for (size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
            if (image->pixels[i] < 128)
                continue;
            double hue = 0.0;
            uint8_t saturation = 0;
            uint8_t value = 0;
            SpriteImage::RGBtoHSV(image->pixels[i + 1], image->pixels[i + 2], image->pixels[i + 3], &hue, &saturation,
                                  &value);
            // The hue is brought into the range 0 to 360 before it is binned.
            hue = std::fmod(hue, 360.0);
            if (hue < 0.0)
                hue += 360.0;
            // Adding 15 degrees centres each bin on a multiple of 30, and the modulo folds the top
            // back onto red: hue 350 gives 365 x 12 / 360 = 12, which is bin 0.
            const int hueBin = static_cast<int>((hue + 15.0) * 12.0 / 360.0) % 12;
            // The level is channel x 4 / 255 in integer arithmetic, so 255 lands in level 4 and
            // 128 in level 2.
            ++histogram[hueBin][saturation * 4 / 255][value * 4 / 255];
        }
    }
    PopularColor popular;
    char line[160];
    for (int h = 0; h < 12; ++h) {
        for (int s = 0; s < 5; ++s) {
            for (int v = 0; v < 5; ++v) {
                const uint32_t count = histogram[h][s][v];
                if (count == 0)
                    continue;
                const double hue = h * 30.0;
                // This is the bin's representative colour, with the bin centre h x 30 as its hue:
                // level 2 gives 2 x 255 x 0.25 = 127.5, truncated to 127.
                const auto saturation = static_cast<uint8_t>(s * 255 * 0.25);
                const auto value = static_cast<uint8_t>(v * 255 * 0.25);
                uint8_t r = 0, g = 0, b = 0;
                SpriteImage::HSVtoRGB(hue, saturation, value, &r, &g, &b);
                std::snprintf(line, sizeof(line),
                              "[%d][%d][%d]: count = %4u  RGB color = [%3d %3d %3d]    HSV color = [%5.1f %3d %3d]", h,
                              s, v, count, r, g, b, hue, saturation, value);
                LOG_MESSAGE(line);
                // The comparison is strictly greater, so on a tie the earlier bin in hue,
                // saturation, value order is kept.
                if (count > popular.color.count)
                    popular = {{hue, saturation, value, count}, r, g, b};
            }
        }
    }
    if (popular.color.count == 0)
        return popular;
    const ColorRecord& color = popular.color;
    std::snprintf(line, sizeof(line), "Most popular color is [%0.1f %3d %3d] with %u pixels.", color.hue,
                  color.saturation, color.value, color.count);
    LOG_MESSAGE(line);
    std::snprintf(line, sizeof(line), "RGB [%3d %3d %3d] corresponds to HSV [%0.1f %3d %3d]", popular.red,
                  popular.green, popular.blue, color.hue, color.saturation, color.value);
    LOG_MESSAGE(line);
    char name[SpriteImage::kHueDescriptionSize] = {};
    SpriteImage::HueDescription(color.hue, color.saturation, color.value, name, sizeof(name));
    LOG_TEXT("Color: %s", name);
    return popular;
}

SheetBuilderPreview::Rectangle SheetBuilderPreview::Centred(double centreX, double centreY, uint32_t width,
                                                            uint32_t height, uint32_t zoom)
{
    // A zoom of 0 shows the frame at half size; any other zoom multiplies the size.
    const double shownWidth = zoom == 0 ? width * 0.5 : static_cast<double>(width) * zoom;
    const double shownHeight = zoom == 0 ? height * 0.5 : static_cast<double>(height) * zoom;
    // For a width of 64 at zoom 2 centred on x = 256, the shown width is 128 and the rectangle
    // runs from 192 to 320.
    return {centreX - shownWidth * 0.5, centreY - shownHeight * 0.5, centreX + shownWidth * 0.5,
            centreY + shownHeight * 0.5};
}

SheetBuilderPreview::Rectangle SheetBuilderPreview::Collage(const Rectangle& area, uint32_t width, uint32_t height,
                                                            uint32_t zoom)
{
    Rectangle shown = Centred(CentreX(area), CentreY(area), width, height, zoom);
    const double areaWidth = area.right - area.left;
    // The test uses the unzoomed collage width, so the zoom does not decide whether shrinking
    // happens, and an empty or inverted area never shrinks.
    if (areaWidth > 0.0 && width > areaWidth) {
        // For a collage 1200 wide in an area 512 wide, floor(2.34) + 1 = 3, so the zoomed
        // rectangle shrinks to a third of its size and stays centred on the area.
        const double divisor = std::floor(width / areaWidth) + 1.0;
        const double halfWidth = (shown.right - shown.left) * 0.5 / divisor;
        const double halfHeight = (shown.bottom - shown.top) * 0.5 / divisor;
        shown = {CentreX(area) - halfWidth, CentreY(area) - halfHeight, CentreX(area) + halfWidth,
                 CentreY(area) + halfHeight};
    }
    return shown;
}
