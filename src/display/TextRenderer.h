// The sprite-font text renderer: strings drawn glyph by glyph from the font sheets, and tagged text blocks broken
// into lines that fit a width.
#pragma once

#include "display/GlyphInkBounds.h"
#include "display/PlayFieldTransform.h"
#include "display/TextBatch.h"
#include "display/TextRendererFonts.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class MResourceFile;
class SpriteImage;
class SpriteManager;
class SpriteQuadBatch;

// One global instance (`textRenderer`). A font is four glyph sheets of 64 frames in the sprite store; every
// character is one frame centred in a cell as wide as the font's width table says, tinted through play-field
// transform 24. While the renderer is not initialised (fonts missing) nothing is drawn, widths are 0 and text
// blocks break only at carriage returns. Texts are zero-terminated Mac Roman bytes. Main thread only; drawing needs
// the game's OpenGL context.
//
// A string is drawn as one vertex array per glyph sheet it uses, each glyph only over the part of its frame that
// holds ink; a shadow, a halo or a background is drawn as one more such pass before the text itself. The draws
// expect GL_TEXTURE_2D enabled and no client arrays enabled; they leave blending on with the blend function,
// texture environment and colour of their last pass, and the model-view matrix as they found it.
class TextRenderer {
public:
    static constexpr uint32_t kBlockCount = 4;
    static constexpr uint32_t kLinesPerBlock = 256;
    // A block takes no more lines than this (the last record stays free).
    static constexpr int32_t kMaximumBlockLines = 255;
    static constexpr size_t kLineTextSize = 512;
    // The working copy of a width-constrained string; a longer text is cut to it.
    static constexpr size_t kConstrainedTextSize = 512;

    struct LineRecord {
        bool used;
        bool ownColor;
        double red;
        double green;
        double blue;
        double indent; // screen units added to the block's x
        TextRendererFontType font;
        char text[kLineTextSize];
    };

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Finds the 22 glyph sheets in the sprite store and allocates the line buffers; false (and uninitialised) when
    // a sheet is missing.
    [[nodiscard]] bool Initialize();
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    // Sum of the character widths (at most maxCharacters of them; all when it is negative).
    [[nodiscard]] double GetStringWidth(const char* text, TextRendererFontType font, int32_t maxCharacters) const;

    void DrawTextString(const char* text, TextRendererFontType font, double x, double y,
                        TextRendererCoordinateType coordinates, TextRendererJustification justification, double red,
                        double green, double blue, double fade, double scale);
    // The glyphs DrawTextString would draw, added to `batch` one quad each in the string's order, in the colour and
    // blending it would use; the caller enables texturing and blending, sets GL_MODULATE and flushes. Many short
    // strings (a message's letters, their shadows and ghosts) then cost a draw per run of one sheet, not one each.
    void AddTextString(SpriteQuadBatch& batch, const char* text, TextRendererFontType font, double x, double y,
                       TextRendererCoordinateType coordinates, TextRendererJustification justification, double red,
                       double green, double blue, double fade, double scale) const;
    void DrawTextStringWithShadow(const char* text, TextRendererFontType font, double x, double y, double shadowOffset,
                                  TextRendererCoordinateType coordinates, TextRendererJustification justification,
                                  double red, double green, double blue, double fade, double scale);
    void DrawTextStringWithShadowConstrained(const char* text, TextRendererFontType font, double x, double y,
                                             double maxWidth, double shadowOffset,
                                             TextRendererCoordinateType coordinates,
                                             TextRendererJustification justification, double red, double green,
                                             double blue, double fade, double scale);
    void DrawTextStringAngled(const char* text, TextRendererFontType font, double x, double y, double angle,
                              TextRendererCoordinateType coordinates, TextRendererJustification justification,
                              double red, double green, double blue, double fade, double scale);
    void DrawBackgroundedText(const char* text, TextRendererFontType font, double x, double y,
                              TextRendererCoordinateType coordinates, TextRendererJustification justification,
                              double red, double green, double blue, double fade, double scale);
    void DrawButtonTextClicked(const char* text, double x, double y, TextRendererFontType font,
                               TextRendererJustification justification, double scale, bool useColor, double red,
                               double green, double blue);
    void DrawButtonTextActive(const char* text, double x, double y, TextRendererFontType font,
                              TextRendererJustification justification, double scale, bool useColor, double red,
                              double green, double blue);
    void DrawButtonTextInactive(const char* text, double x, double y, TextRendererFontType font,
                                TextRendererJustification justification, double scale, bool useColor, double red,
                                double green, double blue);

    // Breaks a text into the lines of block 0.
    [[nodiscard]] bool ReadTextBlock(const char* text, TextRendererFontType font, double width);
    // The same for the 'TEXT' resource `resourceID` of the application's resources (applicationResources); false
    // when there is no such container or resource.
    [[nodiscard]] bool ReadTextBlock(int16_t resourceID, TextRendererFontType font, double width);
    // Block 0 to 3; the line count through `lineCount` when it is not null. False for a null text or block above 3.
    [[nodiscard]] bool ReadScrollingTextBlock(uint32_t block, const char* text, double width, TextRendererFontType font,
                                              int32_t* lineCount);
    void RenderTextBlock(double x, double y, double lineSpacing, double shadowOffset,
                         TextRendererJustification justification, double red, double green, double blue, double fade,
                         double scale);
    void RenderScrollingTextBlock(uint32_t block, double x, double top, double bottom, double lineHeight,
                                  double scroll, double shadowOffset, TextRendererJustification justification,
                                  double red, double green, double blue, double fade, double scale, bool showAll);

    [[nodiscard]] int32_t GetLineCount(uint32_t block) const { return block < kBlockCount ? numberLines[block] : 0; }
    // Line `line` of a block, null outside the block's lines.
    [[nodiscard]] const LineRecord* GetLine(uint32_t block, int32_t line) const;

    void SetOrigin(double x, double y)
    {
        originX = x;
        originY = y;
    }
    [[nodiscard]] double GetOriginX() const { return originX; }
    [[nodiscard]] double GetOriginY() const { return originY; }

    // Where the resource form of ReadTextBlock finds its texts; null for none.
    MResourceFile* applicationResources = nullptr;

    static TextRenderer* textRenderer;

private:
    // The ink box of a character's glyph and the font sheet slot it lies on; null when the font has no glyph for it.
    [[nodiscard]] const GlyphInkBounds::Box* Glyph(TextRendererFontType font, uint8_t code, uint32_t* sheet) const;
    [[nodiscard]] double CharacterWidth(TextRendererFontType font, uint8_t code) const;
    void ConvertCoordinates(TextRendererCoordinateType coordinates, double* x, double* y) const;
    void SetTint(TextRendererFontType font, double red, double green, double blue) const;
    // Moves (x, y), the point the text is placed at, to the left end of the string's baseline in screen units.
    void PlaceString(const char* text, TextRendererFontType font, TextRendererCoordinateType coordinates,
                     TextRendererJustification justification, double scale, double* x, double* y) const;
    // Calls place(sheet, box, x, y, scaleX, scaleY) for each glyph of a string whose left end is (x, y), each moved by
    // (dx, dy), the scales being the sheet's own times `scale`.
    template <typename Place>
    void ForEachGlyph(const char* text, TextRendererFontType font, double x, double y, double dx, double dy,
                      double scale, Place place) const;
    // Adds the glyphs of a string whose left end is (x, y), each moved by (dx, dy).
    void AddString(TextBatch& batch, const char* text, TextRendererFontType font, double x, double y, double dx,
                   double dy, double scale) const;
    void DrawBatch(const TextBatch& batch, TextRendererFontType font, PlayFieldTransform transform,
                   double strength) const;
    void DrawString(const char* text, TextRendererFontType font, double x, double y, double shadowOffset,
                    bool shadow, TextRendererCoordinateType coordinates, TextRendererJustification justification,
                    double red, double green, double blue, double fade, double scale);
    void DrawButtonHalo(const char* text, double x, double y, TextRendererFontType font,
                        TextRendererJustification justification, double scale, double red, double green, double blue);
    [[nodiscard]] bool BreakIntoLines(uint32_t block, const char* text, TextRendererFontType font, double width);
    void ReleaseLineBuffers();

    SpriteManager* spriteManager = nullptr;
    bool initialized = false;
    SpriteImage* sheets[kTextRendererFontCount][kTextRendererSheetsPerFont] = {};
    // Ink boxes by font, sheet slot and frame, made by Initialize from the sheets' pixels.
    std::unique_ptr<GlyphInkBounds::Box[]> glyphBoxes;
    TextBatch glyphBatch;
    TextBatch shadowBatch;
    int32_t numberLines[kBlockCount] = {};
    TextRendererFontType blockFont[kBlockCount] = {};
    LineRecord* lineBuffers[kBlockCount] = {};
    double originX = 0.0;
    double originY = 0.0;
};

extern TextRenderer textRenderer;
