// Draws characters of a TrueType font (FreeType) onto a canvas, each fitted to a fixed advance width.
#include "GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

// How far a glyph may be squeezed or stretched across before the rest of the difference becomes spacing.
constexpr double kNarrowest = 0.70;
// Example: a cell width of 10 against a natural advance of 7 gives a ratio of 1.43. That is
// clamped to 1.30, so the glyph is drawn 9.1 wide and the remaining 0.9 is left as spacing, split
// on both sides because the box is centred.
constexpr double kWidest = 1.30;

} // namespace

// The face is released before the library that created it.
GlyphRasterizer::~GlyphRasterizer()
{
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
}

bool GlyphRasterizer::Open(const std::string& fontFile, double pixelsPerEm)
{
    if (FT_Init_FreeType(&library) != 0)
        return false;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
        face = nullptr;
        return false;
    }
    // The size is given in 26.6 fixed point at 72 dpi, so points equal pixels. For example, 15.5
    // pixels per em becomes 992.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64.0)), 72, 72) != 0)
        return false;
    // Any earlier transform is cleared so that the capital height is measured unscaled.
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Load_Char(face, 'H', FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    FT_Glyph_Metrics& metrics = face->glyph->metrics;
    // horiBearingY is the distance from the baseline to the top of "H", in 26.6 units; dividing by
    // 64 turns it into pixels.
    capHeight = metrics.horiBearingY / 64.0;
    return true;
}

bool GlyphRasterizer::HasGlyph(uint32_t unicode) const
{
    return face != nullptr && FT_Get_Char_Index(face, unicode) != 0;
}

double GlyphRasterizer::Advance(uint32_t unicode) const
{
    if (!HasGlyph(unicode))
        return 0.0;
    // The face's transform is state shared by every load. It is reset so that the natural advance
    // is measured unsqueezed, and FT_LOAD_TARGET_LIGHT keeps the same vertical-only hinting that
    // DrawGlyph uses.
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Load_Char(face, unicode, FT_LOAD_TARGET_LIGHT) != 0)
        return 0.0;
    return face->glyph->advance.x / 64.0;
}

bool GlyphRasterizer::DrawGlyph(Canvas& canvas, uint32_t unicode, double centreX, double baselineY, double advance,
                                const Colour& ink) const
{
    // A character that has no glyph, or that has a zero advance, draws nothing and returns false.
    const double natural = Advance(unicode);
    if (natural <= 0.0)
        return false;
    // The ratio of the wanted advance to the natural one sets the horizontal scale. It is kept
    // between 0.70 and 1.30.
    const double squeeze = std::clamp(advance / natural, kNarrowest, kWidest);
    const double drawnAdvance = natural * squeeze;
    const double originX = centreX - drawnAdvance * 0.5;
    // The origin is split into a whole pixel, which is used for placing the bitmap, and a
    // fraction, which is passed to FreeType as a 26.6 shift. Example: centreX 16 and a drawn
    // advance of 9.1 give an origin of 11.45, so wholeX is 11 and delta is lround(0.45 × 64) = 29.
    const double wholeX = std::floor(originX);
    // A 16.16 matrix that scales x by the squeeze factor and leaves y at 1.0 (0x10000).
    FT_Matrix matrix = {static_cast<FT_Fixed>(std::lround(squeeze * 65536.0)), 0, 0, 0x10000};
    FT_Vector delta = {static_cast<FT_Pos>(std::lround((originX - wholeX) * 64.0)), 0};
    FT_Set_Transform(face, &matrix, &delta);
    if (FT_Load_Char(face, unicode, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        // The transform is reset on both paths so that later loads on this face are not squeezed.
        FT_Set_Transform(face, nullptr, nullptr);
        return false;
    }
    FT_Set_Transform(face, nullptr, nullptr);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // bitmap_left is measured from the whole-pixel pen origin, because the fraction has already
    // been applied inside the bitmap.
    const int32_t left = static_cast<int32_t>(wholeX) + face->glyph->bitmap_left;
    // bitmap_top counts rows above the baseline. On a canvas where y points down, it is subtracted
    // from the rounded baseline row.
    const int32_t top = static_cast<int32_t>(std::lround(baselineY)) - face->glyph->bitmap_top;
    for (uint32_t row = 0; row < bitmap.rows; ++row) {
        const int32_t y = top + static_cast<int32_t>(row);
        // Rows and columns that fall outside the canvas are clipped one by one, so a glyph wider
        // than its frame is cut off rather than wrapped.
        if (y < 0 || y >= static_cast<int32_t>(canvas.Height()))
            continue;
        for (uint32_t column = 0; column < bitmap.width; ++column) {
            const int32_t x = left + static_cast<int32_t>(column);
            if (x < 0 || x >= static_cast<int32_t>(canvas.Width()))
                continue;
            // Each row of the bitmap is pitch bytes long. A coverage byte of 0 to 255 becomes 0 to
            // 1 and is scaled by the ink's alpha.
            const double coverage = bitmap.buffer[row * static_cast<uint32_t>(bitmap.pitch) + column] / 255.0;
            const double a = coverage * ink.a;
            if (a <= 0.0)
                continue;
            float* p = canvas.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            // Source-over blending: each colour channel moves towards the ink by a, and alpha
            // accumulates as a + old × (1 − a).
            p[0] = static_cast<float>(ink.r * a + p[0] * (1.0 - a));
            p[1] = static_cast<float>(ink.g * a + p[1] * (1.0 - a));
            p[2] = static_cast<float>(ink.b * a + p[2] * (1.0 - a));
            p[3] = static_cast<float>(a + p[3] * (1.0 - a));
        }
    }
    return true;
}
