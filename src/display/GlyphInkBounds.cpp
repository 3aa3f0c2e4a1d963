// The part of a sprite frame that holds ink, found from the sheet's pixels.
#include "display/GlyphInkBounds.h"

#include "display/SpriteImage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// A linear texel reaches half a texel beyond its own square on either side.
constexpr double kFilterReach = 0.5;

} // namespace

GlyphInkBounds::Box GlyphInkBounds::Compute(const SpriteImage& sheet, uint16_t frame)
{
    const auto [s0, s1, t0, t1] = sheet.FrameTextureRect(frame);
    Box box;
    box.empty = false;
    box.left = sheet.left;
    box.right = sheet.right;
    box.top = sheet.top;
    box.bottom = sheet.bottom;
    box.sLeft = s0;
    box.sRight = s1;
    box.tTop = t0;
    box.tBottom = t1;

    const bool hasAlpha = sheet.format == GL_ALPHA || sheet.format == GL_LUMINANCE_ALPHA || sheet.format == GL_RGBA;
    const uint32_t bytesPerPixel = sheet.BytesPerPixel();
    const int32_t width = sheet.sheetWidth;
    const int32_t height = sheet.sheetHeight;
    // A tiled sheet wraps its filter round to the far edge; such a frame keeps its whole quad.
    if (!hasAlpha || sheet.tiled || sheet.pixels == nullptr || bytesPerPixel == 0 || width == 0 || height == 0
        || !(s1 > s0) || !(t1 > t0))
        return box;

    // The frame's edges in texels, and the texels whose footprint (i - 0.5, i + 1.5) overlaps the frame.
    const double u0 = s0 * width;
    const double u1 = s1 * width;
    const double v0 = t0 * height;
    const double v1 = t1 * height;
    const int32_t firstColumn = std::max(0, static_cast<int32_t>(std::floor(u0 - 1.0 - kFilterReach)) + 1);
    const int32_t lastColumn = std::min(width - 1, static_cast<int32_t>(std::ceil(u1 + kFilterReach)) - 1);
    const int32_t firstRow = std::max(0, static_cast<int32_t>(std::floor(v0 - 1.0 - kFilterReach)) + 1);
    const int32_t lastRow = std::min(height - 1, static_cast<int32_t>(std::ceil(v1 + kFilterReach)) - 1);

    int32_t inkLeft = width;
    int32_t inkRight = -1;
    int32_t inkTop = height;
    int32_t inkBottom = -1;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        const uint8_t* line = sheet.pixels + (static_cast<size_t>(row) * width) * bytesPerPixel;
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            // Premultiplied texels add their colour even at zero alpha: any non-zero byte is ink.
            const uint8_t* texel = line + static_cast<size_t>(column) * bytesPerPixel;
            bool ink = false;
            for (uint32_t byte = 0; byte < bytesPerPixel; ++byte)
                ink = ink || texel[byte] != 0;
            if (!ink)
                continue;
            inkLeft = std::min(inkLeft, column);
            inkRight = std::max(inkRight, column);
            inkTop = std::min(inkTop, row);
            inkBottom = std::max(inkBottom, row);
        }
    }
    box.empty = true;
    if (inkRight < 0)
        return box;
    const double a0 = std::max(u0, inkLeft - kFilterReach);
    const double a1 = std::min(u1, inkRight + 1.0 + kFilterReach);
    const double b0 = std::max(v0, inkTop - kFilterReach);
    const double b1 = std::min(v1, inkBottom + 1.0 + kFilterReach);
    if (!(a1 > a0) || !(b1 > b0))
        return box;
    box.empty = false;
    // The quad maps the frame's texture rectangle linearly onto its corners; the box keeps that map. Edges that
    // stay at the frame's own keep its exact numbers.
    const double quadWidth = sheet.right - sheet.left;
    const double quadHeight = sheet.bottom - sheet.top;
    if (a0 > u0) {
        box.left = sheet.left + quadWidth * (a0 - u0) / (u1 - u0);
        box.sLeft = a0 / width;
    }
    if (a1 < u1) {
        box.right = sheet.left + quadWidth * (a1 - u0) / (u1 - u0);
        box.sRight = a1 / width;
    }
    if (b0 > v0) {
        box.top = sheet.top + quadHeight * (b0 - v0) / (v1 - v0);
        box.tTop = b0 / height;
    }
    if (b1 < v1) {
        box.bottom = sheet.top + quadHeight * (b1 - v0) / (v1 - v0);
        box.tBottom = b1 / height;
    }
    return box;
}

void GlyphInkBounds::Place(const Box& box, double x, double y, double scaleX, double scaleY, double angle,
                           float (&corners)[4][4])
{
    const double c = angle == 0.0 ? 1.0 : std::cos(angle);
    const double s = angle == 0.0 ? 0.0 : std::sin(angle);
    const double unplaced[4][4] = {
        {box.left, box.top, box.sLeft, box.tTop},
        {box.left, box.bottom, box.sLeft, box.tBottom},
        {box.right, box.bottom, box.sRight, box.tBottom},
        {box.right, box.top, box.sRight, box.tTop},
    };
    for (int k = 0; k < 4; ++k) {
        const double px = unplaced[k][0] * scaleX;
        const double py = unplaced[k][1] * scaleY;
        corners[k][0] = static_cast<float>(x + px * c + py * s);
        corners[k][1] = static_cast<float>(y - px * s + py * c);
        corners[k][2] = static_cast<float>(unplaced[k][2]);
        corners[k][3] = static_cast<float>(unplaced[k][3]);
    }
}
