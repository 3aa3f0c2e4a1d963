// The sprite-font text renderer: string drawing, measuring, and tagged text blocks.
#include "display/TextRenderer.h"

#include "display/PlayFieldTransform.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteQuadBatch.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

// The constructor stores this pointer, so the global instance below is reachable through the
// static member once static initialisation has run.
TextRenderer* TextRenderer::textRenderer = nullptr;
TextRenderer textRenderer;

namespace {

// Only this byte ends a line in a text block; a line feed is measured and copied like any other
// character.
constexpr uint8_t kCarriageReturn = 13;
// One ink box per frame of every sheet of every font, laid out font by font, then sheet by sheet,
// then frame by frame, as GlyphBoxIndex computes.
constexpr size_t kGlyphBoxCount =
    size_t(kTextRendererFontCount) * kTextRendererSheetsPerFont * kTextRendererGlyphsPerSheet;

// For example, font 1, sheet 2, frame 3 lands at (1 x sheets per font + 2) x glyphs per sheet + 3.
size_t GlyphBoxIndex(uint32_t font, uint32_t sheet, uint32_t frame)
{
    return (size_t(font) * kTextRendererSheetsPerFont + sheet) * kTextRendererGlyphsPerSheet + frame;
}

// Halo around a button label, in screen units; it does not follow the scale.
constexpr double kHaloOffsets[8][2] = {{-2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}};

// The letter's position in kLetters is taken as the font's enumerator, so this table must follow
// TextRendererFontType's order. An unknown letter returns false with *font untouched, which ends
// tag parsing in BreakIntoLines.
bool FontFromLetter(char letter, TextRendererFontType* font)
{
    static constexpr char kLetters[kTextRendererFontCount] = {'B', 'L', 'M', 'C', 'R', 'G'};
    for (uint32_t i = 0; i < kTextRendererFontCount; ++i) {
        if (kLetters[i] == letter) {
            *font = static_cast<TextRendererFontType>(i);
            return true;
        }
    }
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

TextRenderer::TextRenderer() { textRenderer = this; }

TextRenderer::~TextRenderer()
{
    ReleaseLineBuffers();
    initialized = false;
}

// Each pointer is nulled after its delete, so a second call does not delete it again, and
// BreakIntoLines, GetLine and the render calls treat a null buffer as not initialised.
void TextRenderer::ReleaseLineBuffers()
{
    for (LineRecord*& buffer : lineBuffers) {
        delete[] buffer;
        buffer = nullptr;
    }
}

// The steps run in order: sheets first, since the glyph boxes are measured from them, then the
// boxes, then the line buffers. Any failure returns false with initialized still false, so the
// drawing and measuring calls do nothing.
bool TextRenderer::Initialize()
{
    LOG_FUNCTION();
    spriteManager = SpriteManager::spriteManager;
    initialized = false;
    // Freed before anything can fail, so a failed reinitialisation leaves no line buffers from the
    // earlier run and every block reads as empty.
    ReleaseLineBuffers();
    for (uint32_t font = 0; font < kTextRendererFontCount; ++font) {
        for (uint32_t sheet = 0; sheet < kTextRendererSheetsPerFont; ++sheet) {
            sheets[font][sheet] = spriteManager != nullptr
                                      ? spriteManager->GetSpriteFromResourceID(textRendererResourceIDs[font][sheet])
                                      : nullptr;
            if (sheets[font][sheet] == nullptr) {
                LOG_MESSAGE("There was a problem finding all the font images.");
                return LOG_FAILURE(false);
            }
        }
    }
    // The nothrow allocation yields null instead of throwing; reset replaces any array from an
    // earlier call.
    glyphBoxes.reset(new (std::nothrow) GlyphInkBounds::Box[kGlyphBoxCount]);
    if (glyphBoxes == nullptr)
        return LOG_FAILURE(false);
    // Every frame's ink box is computed once here, so drawing only looks boxes up through Glyph.
    for (uint32_t font = 0; font < kTextRendererFontCount; ++font)
        for (uint32_t sheet = 0; sheet < kTextRendererSheetsPerFont; ++sheet)
            for (uint32_t frame = 0; frame < kTextRendererGlyphsPerSheet; ++frame)
                glyphBoxes[GlyphBoxIndex(font, sheet, frame)] =
                    GlyphInkBounds::Compute(*sheets[font][sheet], static_cast<uint16_t>(frame));
    for (LineRecord*& buffer : lineBuffers) {
        // The trailing () value-initialises every record, so unused records start zeroed.
        buffer = new (std::nothrow) LineRecord[kLinesPerBlock]();
        if (buffer == nullptr) {
            // A failed allocation frees the buffers already made, so after a failure every buffer
            // is null.
            ReleaseLineBuffers();
            return LOG_FAILURE(false);
        }
    }
    // Every block starts with no lines and the bold font.
    for (uint32_t block = 0; block < kBlockCount; ++block) {
        numberLines[block] = 0;
        blockFont[block] = kBoldFont;
    }
    initialized = true;
    originX = 0.0;
    originY = 0.0;
    LOG_RETURN(true);
}

// The advance of one character in unscaled font units: 0 for a font past the table and for a
// mega-font code outside its range, so such a character moves the pen by nothing.
double TextRenderer::CharacterWidth(TextRendererFontType font, uint8_t code) const
{
    if (font >= kTextRendererFontCount)
        return 0.0;
    if (font == kMegaFont && (code < kMegaFirstCode || code > kMegaLastCode))
        return 0.0;
    return textRendererCharacterWidths[font][code];
}

// Returns null when the boxes were never computed, when the code has no glyph location, or when
// that location falls outside the sheet and frame ranges; on null the caller must not rely on
// *sheet.
const GlyphInkBounds::Box* TextRenderer::Glyph(TextRendererFontType font, uint8_t code, uint32_t* sheet) const
{
    uint32_t frame = 0;
    if (glyphBoxes == nullptr || !TextRendererGlyphLocation(font, code, sheet, &frame)
        || *sheet >= kTextRendererSheetsPerFont || frame >= kTextRendererGlyphsPerSheet)
        return nullptr;
    return &glyphBoxes[GlyphBoxIndex(font, *sheet, frame)];
}

// A negative maxCharacters sums the whole string and 0 returns 0 at once; otherwise only the first
// maxCharacters bytes count, so "abc" with 2 gives the widths of "a" and "b".
double TextRenderer::GetStringWidth(const char* text, TextRendererFontType font, int32_t maxCharacters) const
{
    if (!initialized || text == nullptr || maxCharacters == 0 || font >= kTextRendererFontCount)
        return 0.0;
    double width = 0.0;
    int32_t counted = 0;
    for (const char* p = text; *p != 0; ++p) {
        if (maxCharacters >= 0 && counted >= maxCharacters)
            break;
        width += CharacterWidth(font, static_cast<uint8_t>(*p));
        ++counted;
    }
    return width;
}

// Play-field points are shifted by the distance between where the ship target is displayed and
// where it is, origin points by the stored origin; screen coordinates and any other value pass
// unchanged.
void TextRenderer::ConvertCoordinates(TextRendererCoordinateType coordinates, double* x, double* y) const
{
    switch (coordinates) {
    case kPlayFieldCoordinates:
        *x += Transformation::shipTargetDisplayX - Transformation::shipTargetX;
        *y += Transformation::shipTargetDisplayY - Transformation::shipTargetY;
        break;
    case kOriginCoordinates:
        *x += originX;
        *y += originY;
        break;
    default:
        break;
    }
}

// Every sheet of the font gets the same colour, which DrawBatch relies on when it applies only
// sheet 0's transform. The font is not range-checked here, so callers check it first.
void TextRenderer::SetTint(TextRendererFontType font, double red, double green, double blue) const
{
    for (SpriteImage* sheet : sheets[font]) {
        sheet->drawRed = red;
        sheet->drawGreen = green;
        sheet->drawBlue = blue;
    }
}

// Centred text moves left by half its scaled width, right-justified by all of it, and
// left-justified not at all; for example a width of 40 at scale 2 centred moves x by 40. The
// coordinate conversion comes after the shift.
void TextRenderer::PlaceString(const char* text, TextRendererFontType font, TextRendererCoordinateType coordinates,
                               TextRendererJustification justification, double scale, double* x, double* y) const
{
    if (justification == kJustifyCenter)
        *x -= 0.5 * scale * GetStringWidth(text, font, -1);
    else if (justification == kJustifyRight)
        *x -= scale * GetStringWidth(text, font, -1);
    ConvertCoordinates(coordinates, x, y);
}

// Each glyph is placed at the centre of its advance: with x at 10 and an advance of 8 at scale 1,
// the centre is 14 and the next glyph starts at 18. The offsets dx and dy move only the placed
// point, not the pen, so offset copies line up glyph for glyph. A code without a box is skipped
// without advancing the pen; an empty box still advances it.
template <typename Place>
void TextRenderer::ForEachGlyph(const char* text, TextRendererFontType font, double x, double y, double dx, double dy,
                                double scale, Place place) const
{
    for (const char* p = text; *p != 0; ++p) {
        const auto code = static_cast<uint8_t>(*p);
        uint32_t sheet = 0;
        const GlyphInkBounds::Box* box = Glyph(font, code, &sheet);
        if (box == nullptr)
            continue;
        const double half = 0.5 * scale * CharacterWidth(font, code);
        const double centre = x + half;
        const SpriteImage* image = sheets[font][sheet];
        // The sheet's own scales are multiplied in, so the quad matches the sheet frame drawn at
        // that scale.
        place(sheet, *box, centre + dx, y + dy, scale * image->horizontalScale, scale * image->verticalScale);
        x = centre + half;
    }
}

void TextRenderer::AddString(TextBatch& batch, const char* text, TextRendererFontType font, double x, double y,
                             double dx, double dy, double scale) const
{
    // These glyphs are never turned; the angled path fills its batch itself.
    ForEachGlyph(text, font, x, y, dx, dy, scale,
                 [&batch](uint32_t sheet, const GlyphInkBounds::Box& box, double gx, double gy, double scaleX,
                          double scaleY) { batch.AddGlyph(sheet, box, gx, gy, scaleX, scaleY, 0.0); });
}

// An empty batch returns before any transform, so it changes no GL state. The colour and blending
// set from sheet 0 serve every sheet's draw.
void TextRenderer::DrawBatch(const TextBatch& batch, TextRendererFontType font, PlayFieldTransform transform,
                             double strength) const
{
    if (batch.IsEmpty())
        return;
    // The tint is the same on all the font's sheets.
    sheets[font][0]->ApplyTransform(transform, strength);
    batch.Draw(sheets[font]);
}

void TextRenderer::DrawString(const char* text, TextRendererFontType font, double x, double y, double shadowOffset,
                              bool shadow, TextRendererCoordinateType coordinates,
                              TextRendererJustification justification, double red, double green, double blue,
                              double fade, double scale)
{
    // Out-of-range fonts are rejected here because SetTint and the sheet lookups index by font
    // without checking.
    if (!initialized || text == nullptr || font >= kTextRendererFontCount)
        return;
    PlaceString(text, font, coordinates, justification, scale, &x, &y);
    SetTint(font, red, green, blue);
    glyphBatch.Clear();
    // The glyph batch is filled first; when nothing in the text has a box, the call returns before
    // any shadow is built or drawn.
    AddString(glyphBatch, text, font, x, y, 0.0, 0.0, scale);
    if (glyphBatch.IsEmpty())
        return;
    // All the shadows go down before any glyph, so no shadow darkens a neighbouring glyph.
    if (shadow) {
        // The shadow copy is shifted by (shadowOffset, -shadowOffset) and drawn at strength 0.5 x
        // (1 - fade): 0.5 when fade is 0, nothing when fade is 1.
        shadowBatch.Clear();
        AddString(shadowBatch, text, font, x, y, shadowOffset, -shadowOffset, scale);
        DrawBatch(shadowBatch, font, PlayFieldTransform::Shadow, 0.5 * (1.0 - fade));
    }
    DrawBatch(glyphBatch, font, PlayFieldTransform::DrawColorFading, fade);
}

void TextRenderer::DrawTextString(const char* text, TextRendererFontType font, double x, double y,
                                  TextRendererCoordinateType coordinates, TextRendererJustification justification,
                                  double red, double green, double blue, double fade, double scale)
{
    DrawString(text, font, x, y, 0.0, false, coordinates, justification, red, green, blue, fade, scale);
}

// Adds the string to a shared quad batch instead of drawing it, with no shadow and without
// changing the sheets' tint. The colour is each component minus fade, with alpha 1 - fade: red 1
// at fade 0.25 gives red 0.75 and alpha 0.75, blended with GL_ONE over GL_ONE_MINUS_SRC_ALPHA.
void TextRenderer::AddTextString(SpriteQuadBatch& batch, const char* text, TextRendererFontType font, double x,
                                 double y, TextRendererCoordinateType coordinates,
                                 TextRendererJustification justification, double red, double green, double blue,
                                 double fade, double scale) const
{
    if (!initialized || text == nullptr || font >= kTextRendererFontCount)
        return;
    PlaceString(text, font, coordinates, justification, scale, &x, &y);
    // DrawColorFading's colour and blending, as DrawTextString sets them through the sheet.
    const float rgba[4] = {static_cast<float>(red - fade), static_cast<float>(green - fade),
                           static_cast<float>(blue - fade), static_cast<float>(1.0 - fade)};
    ForEachGlyph(text, font, x, y, 0.0, 0.0, scale,
                 [&](uint32_t sheet, const GlyphInkBounds::Box& box, double gx, double gy, double scaleX,
                     double scaleY) {
                     // Empty boxes add no quad, as TextBatch::AddGlyph also skips them.
                     if (box.empty)
                         return;
                     float corners[4][4];
                     GlyphInkBounds::Place(box, gx, gy, scaleX, scaleY, 0.0, corners);
                     batch.AddQuad(sheets[font][sheet]->texture, corners, rgba, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                 });
}

void TextRenderer::DrawTextStringWithShadow(const char* text, TextRendererFontType font, double x, double y,
                                            double shadowOffset, TextRendererCoordinateType coordinates,
                                            TextRendererJustification justification, double red, double green,
                                            double blue, double fade, double scale)
{
    DrawString(text, font, x, y, shadowOffset, true, coordinates, justification, red, green, blue, fade, scale);
}

// A maxWidth under 25 draws nothing. Widths are compared unscaled, so maxWidth is in font units,
// not in units multiplied by scale.
void TextRenderer::DrawTextStringWithShadowConstrained(const char* text, TextRendererFontType font, double x,
                                                       double y, double maxWidth, double shadowOffset,
                                                       TextRendererCoordinateType coordinates,
                                                       TextRendererJustification justification, double red,
                                                       double green, double blue, double fade, double scale)
{
    if (!initialized || text == nullptr || maxWidth < 25.0)
        return;
    if (GetStringWidth(text, font, -1) <= maxWidth) {
        DrawTextStringWithShadow(text, font, x, y, shadowOffset, coordinates, justification, red, green, blue, fade,
                                 scale);
        return;
    }
    char copy[kConstrainedTextSize];
    // Four bytes are kept back for "..." and its terminator, so the kept prefix plus the dots
    // always fits in the copy.
    const size_t room = sizeof(copy) - 4; // "..." and the terminator
    const size_t length = std::min(std::strlen(text), room);
    const double dots = GetStringWidth("...", font, -1);
    // Starting one character short of the kept length, characters are dropped one at a time until
    // the prefix plus "..." fits; if none fits, n reaches 0 and only "..." is drawn.
    size_t n = length > 0 ? length - 1 : 0;
    while (n > 0 && GetStringWidth(text, font, static_cast<int32_t>(n)) + dots > maxWidth)
        --n;
    std::memcpy(copy, text, n);
    // Copying four bytes also writes the terminator after the dots.
    std::memcpy(copy + n, "...", 4);
    DrawTextStringWithShadow(copy, font, x, y, shadowOffset, coordinates, justification, red, green, blue, fade, scale);
}

// Each glyph moves the pen along (cos, -sin) of the angle, so on a display whose y axis points up
// a positive angle turns the line clockwise. Justification shifts the start back along that same
// direction before the coordinate conversion. A glyph without a box is skipped and does not move
// the pen.
void TextRenderer::DrawTextStringAngled(const char* text, TextRendererFontType font, double x, double y,
                                        double angle, TextRendererCoordinateType coordinates,
                                        TextRendererJustification justification, double red, double green,
                                        double blue, double fade, double scale)
{
    if (!initialized || text == nullptr || font >= kTextRendererFontCount)
        return;
    const double c = Trigonometry::Cos(angle);
    const double s = Trigonometry::Sin(angle);
    const double total = scale * GetStringWidth(text, font, -1);
    if (justification == kJustifyCenter) {
        x -= 0.5 * c * total;
        y += 0.5 * s * total;
    } else if (justification == kJustifyRight) {
        x -= c * total;
        y += s * total;
    }
    ConvertCoordinates(coordinates, &x, &y);
    SetTint(font, red, green, blue);
    glyphBatch.Clear();
    for (const char* p = text; *p != 0; ++p) {
        const auto code = static_cast<uint8_t>(*p);
        uint32_t sheet = 0;
        const GlyphInkBounds::Box* box = Glyph(font, code, &sheet);
        if (box == nullptr)
            continue;
        const double half = 0.5 * scale * CharacterWidth(font, code);
        // Half the advance is applied before placing the glyph and half after, so each glyph turns
        // about the centre of its own advance.
        x += c * half;
        y -= s * half;
        const SpriteImage* image = sheets[font][sheet];
        glyphBatch.AddGlyph(sheet, *box, x, y, scale * image->horizontalScale, scale * image->verticalScale, angle);
        x += c * half;
        y -= s * half;
    }
    DrawBatch(glyphBatch, font, PlayFieldTransform::DrawColorFading, fade);
}

// Four black copies offset by one unit diagonally are drawn as one batch, then the coloured text
// is drawn over them through DrawTextString.
void TextRenderer::DrawBackgroundedText(const char* text, TextRendererFontType font, double x, double y,
                                        TextRendererCoordinateType coordinates,
                                        TextRendererJustification justification, double red, double green,
                                        double blue, double fade, double scale)
{
    static constexpr double kCorners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    if (!initialized || text == nullptr || font >= kTextRendererFontCount)
        return;
    // The four black copies are one pass.
    double left = x;
    // The placement works on copies, so the unconverted x and y reach DrawTextString, which
    // justifies and converts them itself; passing the shifted values would shift them twice.
    double baseline = y;
    PlaceString(text, font, coordinates, justification, scale, &left, &baseline);
    // The black tint is replaced by the text colour when DrawTextString sets its own tint.
    SetTint(font, 0.0, 0.0, 0.0);
    glyphBatch.Clear();
    for (const auto& corner : kCorners)
        AddString(glyphBatch, text, font, left, baseline, corner[0], corner[1], scale);
    DrawBatch(glyphBatch, font, PlayFieldTransform::DrawColorFading, fade);
    DrawTextString(text, font, x, y, coordinates, justification, red, green, blue, fade, scale);
}

// The halo is always placed in screen coordinates: eight copies in a ring around the text, drawn
// in one batch at a fixed fade of 0.75.
void TextRenderer::DrawButtonHalo(const char* text, double x, double y, TextRendererFontType font,
                                  TextRendererJustification justification, double scale, double red, double green,
                                  double blue)
{
    if (!initialized || text == nullptr || font >= kTextRendererFontCount)
        return;
    // The eight copies are one pass.
    PlaceString(text, font, kScreenCoordinates, justification, scale, &x, &y);
    SetTint(font, red, green, blue);
    glyphBatch.Clear();
    for (const auto& offset : kHaloOffsets)
        AddString(glyphBatch, text, font, x, y, offset[0], offset[1], scale);
    DrawBatch(glyphBatch, font, PlayFieldTransform::DrawColorFading, 0.75);
}

// A red halo (1, 0, 0), then the text in the caller's colour or in (1, 0.75, 0).
void TextRenderer::DrawButtonTextClicked(const char* text, double x, double y, TextRendererFontType font,
                                         TextRendererJustification justification, double scale, bool useColor,
                                         double red, double green, double blue)
{
    DrawButtonHalo(text, x, y, font, justification, scale, 1.0, 0.0, 0.0);
    if (useColor)
        DrawTextString(text, font, x, y, kScreenCoordinates, justification, red, green, blue, 0.0, scale);
    else
        DrawTextString(text, font, x, y, kScreenCoordinates, justification, 1.0, 0.75, 0.0, 0.0, scale);
}

// A halo of (0, 0.5, 1), then the text in the caller's colour or in (0, 1, 1).
void TextRenderer::DrawButtonTextActive(const char* text, double x, double y, TextRendererFontType font,
                                        TextRendererJustification justification, double scale, bool useColor,
                                        double red, double green, double blue)
{
    DrawButtonHalo(text, x, y, font, justification, scale, 0.0, 0.5, 1.0);
    if (useColor)
        DrawTextString(text, font, x, y, kScreenCoordinates, justification, red, green, blue, 0.0, scale);
    else
        DrawTextString(text, font, x, y, kScreenCoordinates, justification, 0.0, 1.0, 1.0, 0.0, scale);
}

// No halo; the text is drawn in the caller's colour or in white.
void TextRenderer::DrawButtonTextInactive(const char* text, double x, double y, TextRendererFontType font,
                                          TextRendererJustification justification, double scale, bool useColor,
                                          double red, double green, double blue)
{
    if (useColor)
        DrawTextString(text, font, x, y, kScreenCoordinates, justification, red, green, blue, 0.0, scale);
    else
        DrawTextString(text, font, x, y, kScreenCoordinates, justification, 1.0, 1.0, 1.0, 0.0, scale);
}

// Fills block 0, the block RenderTextBlock draws.
bool TextRenderer::ReadTextBlock(const char* text, TextRendererFontType font, double width)
{
    LOG_FUNCTION();
    if (text == nullptr)
        return LOG_FAILURE(false);
    LOG_RETURN(BreakIntoLines(0, text, font, width));
}

// A negative ID or a missing resource file fails before any lookup. The unique_ptr deletes the
// resource once its bytes are copied.
bool TextRenderer::ReadTextBlock(int16_t resourceID, TextRendererFontType font, double width)
{
    LOG_FUNCTION();
    if (applicationResources == nullptr || resourceID < 0)
        return LOG_FAILURE(false);
    std::unique_ptr<MResource> resource(
        applicationResources->GetResource(MResource::MakeType("TEXT"), static_cast<uint32_t>(resourceID)));
    if (resource == nullptr)
        return LOG_FAILURE(false);
    // The resource's bytes are not terminated; the block is read from a terminated copy.
    const std::string text(reinterpret_cast<const char*>(resource->GetResourceDataPointer()),
                           resource->GetResourceLength());
    LOG_RETURN(BreakIntoLines(0, text.c_str(), font, width));
}

// Fills the given block; lineCount is optional and receives the number of line records made.
bool TextRenderer::ReadScrollingTextBlock(uint32_t block, const char* text, double width, TextRendererFontType font,
                                          int32_t* lineCount)
{
    LOG_FUNCTION();
    if (text == nullptr || block >= kBlockCount)
        return LOG_FAILURE(false);
    if (!BreakIntoLines(block, text, font, width))
        return LOG_FAILURE(false);
    if (lineCount != nullptr)
        *lineCount = numberLines[block];
    LOG_RETURN(true);
}

// Splits the text into at most kMaximumBlockLines records; text left over after the last record is
// dropped. A font past the table falls back to bold.
bool TextRenderer::BreakIntoLines(uint32_t block, const char* text, TextRendererFontType font, double width)
{
    if (lineBuffers[block] == nullptr) {
        // Not initialised: the block stays empty rather than being written without its buffer.
        numberLines[block] = 0;
        return false;
    }
    if (font >= kTextRendererFontCount)
        font = kBoldFont;
    blockFont[block] = font;
    numberLines[block] = 0;
    bool continuation = false;
    const size_t length = std::strlen(text);
    size_t p = 0;
    LineRecord* lines = lineBuffers[block];
    while (p < length && numberLines[block] < kMaximumBlockLines) {
        LineRecord& line = lines[numberLines[block]];
        line.used = false;
        line.ownColor = false;
        line.indent = 0.0;
        line.font = font;
        line.text[0] = 0;
        // Leading tags have the form <xy>: <i digit> indents by digit x 8, <c digit> takes a
        // help-text colour, <f letter> picks a font. The first tag that matches none of these
        // stops parsing and is kept as text.
        while (p + 3 < length && text[p] == '<' && text[p + 3] == '>') {
            const char letter = text[p + 1];
            const char argument = text[p + 2];
            TextRendererFontType tagFont = font;
            if (letter == 'i' && IsDigit(argument)) {
                line.indent = (argument - '0') * 8.0;
            } else if (letter == 'c' && IsDigit(argument)) {
                const double* colour = textRendererHelpTextColors[argument - '0'];
                line.ownColor = true;
                line.red = colour[0];
                line.green = colour[1];
                line.blue = colour[2];
            } else if (letter == 'f' && FontFromLetter(argument, &tagFont)) {
                line.font = tagFont;
            } else {
                break;
            }
            p += 4;
        }
        // A line made by a soft break takes the previous line's indent and font, overriding its
        // own tags, and the previous colour when that line had one.
        if (numberLines[block] > 0 && continuation) {
            const LineRecord& previous = lines[numberLines[block] - 1];
            line.indent = previous.indent;
            line.font = previous.font;
            if (previous.ownColor) {
                line.ownColor = true;
                line.red = previous.red;
                line.green = previous.green;
                line.blue = previous.blue;
            }
            continuation = false;
        }
        const double limit = width - line.indent;
        size_t n = 0;
        double measured = 0.0;
        // The loop stops after the character that pushes the width past the limit, so that
        // character is counted in n. With a limit of 20 and advances of 6, three characters
        // measure 18 and the fourth makes 24. Before initialisation every width is 0, so lines
        // break only at carriage returns.
        while (p + n < length && static_cast<uint8_t>(text[p + n]) != kCarriageReturn && !(measured > limit)) {
            measured += initialized ? CharacterWidth(line.font, static_cast<uint8_t>(text[p + n])) : 0.0;
            ++n;
        }
        size_t lineLength = n;
        // The text's last character may be the one that crossed the width: that line is broken all the same.
        const bool reachesEnd = p + n >= length && !(measured > limit);
        const bool atReturn = p + n < length && static_cast<uint8_t>(text[p + n]) == kCarriageReturn;
        bool hasBreak = false;
        for (size_t k = 0; k < n; ++k)
            hasBreak = hasBreak || text[p + k] == ' ' || text[p + k] == '-';
        // A soft break is looked for only when the line overflowed and holds a space or hyphen;
        // without a break the line keeps all n characters, the crossing one included.
        if (n > 1 && !reachesEnd && !atReturn && hasBreak) {
            // The search starts at the character that crossed the width, not the one after it, so a line never
            // keeps that character when an earlier break exists.
            for (size_t k = n - 1; k >= 1; --k) {
                if (text[p + k] == ' ' || text[p + k] == '-') {
                    lineLength = k;
                    continuation = true;
                    break;
                }
            }
        }
        // An overlong line is cut to the record's text size; the rest begins the next record,
        // since p advances by the cut length.
        lineLength = std::min(lineLength, kLineTextSize - 1);
        std::memcpy(line.text, text + p, lineLength);
        line.text[lineLength] = 0;
        p += lineLength;
        // A carriage return is consumed here and ends any continuation, so the next line reads its
        // own tags.
        if (p < length && static_cast<uint8_t>(text[p]) == kCarriageReturn) {
            ++p;
            continuation = false;
        }
        while (p < length && text[p] == ' ')
            ++p;
        // Empty lines are still counted, so a blank line between returns keeps its place in the
        // block.
        line.used = lineLength > 0;
        ++numberLines[block];
    }
    return true;
}

// Null for a bad block or line index or for a block with no buffer.
const TextRenderer::LineRecord* TextRenderer::GetLine(uint32_t block, int32_t line) const
{
    if (block >= kBlockCount || lineBuffers[block] == nullptr || line < 0 || line >= numberLines[block])
        return nullptr;
    return &lineBuffers[block][line];
}

// Line i of block 0 is drawn lineSpacing x i below y; unused lines are skipped but keep their
// place, and a line's own colour overrides the one given. A shadowOffset of 0 draws no shadow.
void TextRenderer::RenderTextBlock(double x, double y, double lineSpacing, double shadowOffset,
                                   TextRendererJustification justification, double red, double green, double blue,
                                   double fade, double scale)
{
    if (!initialized || lineBuffers[0] == nullptr)
        return;
    for (int32_t i = 0; i < numberLines[0]; ++i) {
        const LineRecord& line = lineBuffers[0][i];
        if (!line.used)
            continue;
        const double r = line.ownColor ? line.red : red;
        const double g = line.ownColor ? line.green : green;
        const double b = line.ownColor ? line.blue : blue;
        const double lineY = y - i * lineSpacing;
        if (shadowOffset != 0.0)
            DrawTextStringWithShadow(line.text, line.font, x + line.indent, lineY, shadowOffset, kScreenCoordinates,
                                     justification, r, g, b, fade, scale);
        else
            DrawTextString(line.text, line.font, x + line.indent, lineY, kScreenCoordinates, justification, r, g, b,
                           fade, scale);
    }
}

void TextRenderer::RenderScrollingTextBlock(uint32_t block, double x, double top, double bottom, double lineHeight,
                                            double scroll, double shadowOffset,
                                            TextRendererJustification justification, double red, double green,
                                            double blue, double fade, double scale, bool showAll)
{
    if (!initialized || block >= kBlockCount || lineBuffers[block] == nullptr || lineHeight <= 0.0)
        return;
    // Lines fade within one line height inside each edge: the band above t1 below the top, and the
    // band above b1 near the bottom.
    const int32_t count = numberLines[block];
    const double h = lineHeight;
    const double b1 = bottom + h;
    const double t1 = top - h;
    const double total = count * h;
    const double s = std::clamp(scroll, 0.0, 1.0);
    // y0 is the first line's y: scroll 0 puts it at b1, and scroll 1 moves it up until the last
    // line sits one line height above top.
    double y0 = b1 + s * (top + total - b1);
    int32_t first = y0 > t1 ? static_cast<int32_t>((y0 - top + h) / h) : 0;
    // last is the lowest line whose y lies in [b1, b1 + h), or the final line when the whole text
    // stays above b1.
    int32_t last = b1 > y0 - total ? static_cast<int32_t>((y0 - b1) / h) : count - 1;
    // When the area holds every line, or showAll is set, the block is drawn from the top with no
    // scrolling and no fading.
    const bool isStatic = showAll || (top - bottom) / h >= count;
    if (isStatic) {
        first = 0;
        last = count - 1;
        y0 = top;
    }
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    for (int32_t i = first; i <= last; ++i) {
        const LineRecord& line = lineBuffers[block][i];
        if (!line.used)
            continue;
        const double y = y0 - i * h;
        double edge = 0.0;
        if (!isStatic) {
            // edge runs from 0 at t1 to 1 at top, and from 1 at b1 to 0 at b1 + h; lines between
            // the bands have edge 0.
            if (t1 < y && y < top)
                edge = (y - t1) / h;
            else if (b1 < y && y < b1 + h)
                edge = 1.0 - (y - b1) / h;
        }
        // lineFade goes from the caller's fade at edge 0 to 1 at edge 1; for example fade 0 and a
        // y a quarter of the band above t1 give 0.25.
        const double lineFade = edge * (1.0 - fade) + fade;
        const double r = line.ownColor ? line.red : red;
        const double g = line.ownColor ? line.green : green;
        const double b = line.ownColor ? line.blue : blue;
        // Each line is drawn half a line height below its slot's y.
        if (shadowOffset != 0.0)
            DrawTextStringWithShadow(line.text, line.font, x + line.indent, y - 0.5 * h, shadowOffset,
                                     kScreenCoordinates, justification, r, g, b, lineFade, scale);
        else
            DrawTextString(line.text, line.font, x + line.indent, y - 0.5 * h, kScreenCoordinates, justification, r, g,
                           b, lineFade, scale);
    }
}
