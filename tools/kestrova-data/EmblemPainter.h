// Badges and titles: squadron emblems, the game's name lettered as a logo, and the spinning emblem.
#pragma once

#include "Canvas.h"

#include <cstdint>

namespace EmblemPainter {

// Squadron emblem `index` (0 to 14) filling the canvas.
void Emblem(Canvas& canvas, uint32_t index);
// The game's roundel with a plane on it, squeezed across by `squeeze` (1 facing, 0 edge-on) as it spins.
void SpinningRoundel(Canvas& canvas, double squeeze, bool backSide);
// "KESTROVA" in bold metal letters with a dark rim, centred; `pixelsPerEm` sets the size.
void Title(Canvas& canvas, double pixelsPerEm, double baselineY);

} // namespace EmblemPainter
