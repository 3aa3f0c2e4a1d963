// PNG previews of generated pictures, written only when KESTROVA_PREVIEW names a folder (for looking at the art).
#pragma once

#include "display/SpritePicture.h"

#include <string>
#include <vector>

namespace Preview {

[[nodiscard]] bool Enabled();
// Writes the picture as <folder>/<name>.png over a checkerboard (so transparency shows); false on failure.
bool Write(const std::string& name, const SpritePicture& picture);
// The pictures side by side in rows of `across`, with one-pixel gaps.
// A "SPRT" block as the game will see it (premultiplied colour shown as is, luminance as grey).
bool WriteBlock(const std::string& name, const std::vector<uint8_t>& block);
bool WriteGrid(const std::string& name, const std::vector<SpritePicture>& pictures, uint32_t across);

} // namespace Preview
