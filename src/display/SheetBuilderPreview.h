// What the sheet builders show of a sheet in the making: its most popular colour and where its frame and its whole
// collage are drawn in the tool's preview area.
#pragma once

#include "display/SpritePicture.h"

#include <cstdint>
#include <vector>

// Shared by the sprite and tile sheet builders; stateless. Main thread only.
class SheetBuilderPreview {
public:
    // A rectangle of the preview area, in the tool window's units (y grows downwards).
    struct Rectangle {
        double left = 0.0;
        double top = 0.0;
        double right = 512.0;
        double bottom = 512.0;
    };

    // One colour by hue (degrees), saturation and value (0 to 255), with the pixels that fell into its bin.
    struct ColorRecord {
        double hue = -1.0;
        uint8_t saturation = 0;
        uint8_t value = 0;
        uint32_t count = 0;
    };

    // The fullest bin of the colour histogram and its colour as red, green and blue.
    struct PopularColor {
        ColorRecord color;
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
    };

    // The histogram of 12 hues x 5 saturation x 5 value levels over the pixels (alpha, red, green, blue) of
    // `frames` whose alpha is at least 128. Logs every non-empty bin and then the most popular colour (the first
    // fullest bin in hue, saturation, value order); a count of 0 when no pixel counted, with nothing more logged.
    [[nodiscard]] static PopularColor ComputeColorInformation(const std::vector<const SpritePicture*>& frames);

    // A rectangle of width x height times `zoom` (half the size for a zoom of 0), centred on (centreX, centreY).
    [[nodiscard]] static Rectangle Centred(double centreX, double centreY, uint32_t width, uint32_t height,
                                           uint32_t zoom);
    // The same for the whole collage, shrunk by the whole factor collage width / area width + 1 when the collage
    // is wider than the area, so the preview of a large collage fits the tool's window.
    [[nodiscard]] static Rectangle Collage(const Rectangle& area, uint32_t width, uint32_t height, uint32_t zoom);
    [[nodiscard]] static double CentreX(const Rectangle& area) { return (area.left + area.right) * 0.5; }
    [[nodiscard]] static double CentreY(const Rectangle& area) { return (area.top + area.bottom) * 0.5; }
};
