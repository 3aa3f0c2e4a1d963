// Words lettered into generated pictures (logo, placards, labels) with a DejaVu font at its natural spacing.
#pragma once

#include "Canvas.h"

#include <string>

namespace TextStamp {

// Draws `text` (ASCII) centred on centreX with its baseline at baselineY; `pattern` is a fontconfig pattern of a
// DejaVu face ("DejaVu Sans:bold") and `file` its file name. `tracking` adds pixels between letters. Returns the
// width drawn, 0 when the font is missing.
double Draw(Canvas& canvas, const std::string& text, const char* pattern, const char* file, double pixelsPerEm,
            double centreX, double baselineY, const Colour& ink, double tracking = 0.0);
// Cap height of the face at that size.
double CapHeight(const char* pattern, const char* file, double pixelsPerEm);

} // namespace TextStamp
