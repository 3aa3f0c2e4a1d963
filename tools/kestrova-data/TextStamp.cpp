// Words lettered into generated pictures with a DejaVu font at its natural spacing.
#include "TextStamp.h"

#include "FontSheetPainter.h"
#include "GlyphRasterizer.h"

namespace TextStamp {

double Draw(Canvas& canvas, const std::string& text, const char* pattern, const char* file, double pixelsPerEm,
            double centreX, double baselineY, const Colour& ink, double tracking)
{
    GlyphRasterizer rasterizer;
    const std::string path = FontSheetPainter::FindFontFile(pattern, file);
    // An unknown font or a failed open draws nothing and returns 0.
    if (path.empty() || !rasterizer.Open(path, pixelsPerEm))
        return 0.0;
    // The width is the sum of advances plus tracking per letter, less one tracking because
    // tracking only goes between letters. For example, three 10 px letters with tracking 2 give 36
    // - 2 = 34.
    double total = 0.0;
    for (char c : text)
        total += rasterizer.Advance(static_cast<uint8_t>(c)) + tracking;
    total -= tracking;
    double x = centreX - total * 0.5;
    for (char c : text) {
        const double advance = rasterizer.Advance(static_cast<uint8_t>(c));
        // Spaces only move x; no glyph is drawn for them.
        if (c != ' ')
            rasterizer.DrawGlyph(canvas, static_cast<uint8_t>(c), x + advance * 0.5, baselineY, advance, ink);
        x += advance + tracking;
    }
    return total;
}

double CapHeight(const char* pattern, const char* file, double pixelsPerEm)
{
    // Each call opens the font afresh; no rasterizer is kept between calls.
    GlyphRasterizer rasterizer;
    const std::string path = FontSheetPainter::FindFontFile(pattern, file);
    if (path.empty() || !rasterizer.Open(path, pixelsPerEm))
        return 0.0;
    return rasterizer.CapHeight();
}

} // namespace TextStamp
