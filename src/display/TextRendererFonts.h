// The sprite fonts' fixed metrics: font, justification and coordinate selectors, glyph-sheet IDs, line
// heights and ascents, and the character width tables that both the text renderer and the font generator use.
#pragma once

#include <cstdint>

// Fonts of the text renderer. The letter is the one text-block font tags and dialog definitions use.
enum TextRendererFontType : uint32_t {
    kBoldFont = 0,    // B
    kLargeFont = 1,   // L
    kMediumFont = 2,  // M
    kMachineFont = 3, // C
    kMicroFont = 4,   // R
    kMegaFont = 5,    // G
};

enum TextRendererJustification : uint32_t {
    kJustifyLeft = 0,   // x is the left end of the text
    kJustifyCenter = 1, // x is the middle
    kJustifyRight = 2,  // x is the right end
};

enum TextRendererCoordinateType : uint32_t {
    kPlayFieldCoordinates = 0, // shifted by the view (Transformation's ship target)
    kScreenCoordinates = 1,    // unchanged
    kOriginCoordinates = 2,    // shifted by the renderer's origin (the dialog offset)
};

inline constexpr uint32_t kTextRendererFontCount = 6;
inline constexpr uint32_t kTextRendererSheetsPerFont = 4;
// Glyph sheets are frames of 64 characters each: sheet code / 64, frame code % 64.
inline constexpr uint32_t kTextRendererGlyphsPerSheet = 64;
inline constexpr uint32_t kFirstFontSheetID = 50000;
inline constexpr uint32_t kLastFontSheetID = 50021;
// The mega font covers codes 32 to 127 only: 32 to 63 in its first sheet, 64 to 127 in its second.
inline constexpr uint8_t kMegaFirstCode = 32;
inline constexpr uint8_t kMegaLastCode = 127;

inline constexpr double boldFontHeight = 28.0;
inline constexpr double largeFontHeight = 28.0;
inline constexpr double mediumFontHeight = 18.0;
inline constexpr double machineFontHeight = 18.0;
inline constexpr double microFontHeight = 6.0;
inline constexpr double megaFontHeight = 74.0;
inline constexpr double boldFontAscent = 23.0;
inline constexpr double largeFontAscent = 23.0;
inline constexpr double mediumFontAscent = 11.0;
inline constexpr double machineFontAscent = 15.0;
inline constexpr double microFontAscent = 5.0;
inline constexpr double megaFontAscent = 60.0;

// Indexed by font type. Callers place lines with them; the renderer itself does not.
extern const double textRendererHeights[kTextRendererFontCount];
extern const double textRendererAscents[kTextRendererFontCount];
// Four sheet IDs per font, in font order; the mega font repeats its second sheet in the last three slots.
extern const uint32_t textRendererResourceIDs[kTextRendererFontCount][kTextRendererSheetsPerFont];

// Advance of every character code in screen units at scale 1, one table of 256 per font.
extern const double boldCharacterWidths[256];
extern const double largeCharacterWidths[256];
extern const double mediumCharacterWidths[256];
extern const double machineCharacterWidths[256];
extern const double microCharacterWidths[256];
extern const double megaCharacterWidths[256];
extern const double* const textRendererCharacterWidths[kTextRendererFontCount];

// The ten colours (red, green, blue) of the text-block colour tag "<cD>".
extern const double textRendererHelpTextColors[10][3];

// Glyph sheet and frame that draw character `code` in `font`; false when the font has no glyph for it (the mega
// font outside 32 to 127, or a font type out of range).
[[nodiscard]] bool TextRendererGlyphLocation(uint32_t font, uint8_t code, uint32_t* sheet, uint32_t* frame);
