// Generator step: "Fonts.kstv", the 22 glyph sheets of the six sprite fonts.
#include "FontSheetPainter.h"
#include "GeneratorStep.h"
#include "Preview.h"

#include "display/TextRendererFonts.h"

#include <string>

namespace {

bool WriteFonts(const std::filesystem::path& data)
{
    for (uint32_t font = 0; font < kTextRendererFontCount; ++font) {
        FontSheetPainter painter;
        if (!painter.Open(font))
            return false;
        for (uint32_t sheet = 0; sheet < painter.SheetCount(); ++sheet) {
            const std::vector<SpritePicture> pictures = painter.PaintSheet(sheet);
            Preview::WriteGrid("font" + std::to_string(font) + "-" + std::to_string(sheet), pictures, 16);
        }
    }
    return true;
}
KESTROVA_GENERATOR_STEP(WriteFonts, 20);

} // namespace
