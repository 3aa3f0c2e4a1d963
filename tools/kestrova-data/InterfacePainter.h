// Interface pieces for the generated graphics: bevelled panels, gauge bars, arrows, frames and buttons.
#pragma once

#include "Canvas.h"

namespace InterfacePainter {

// A rounded panel with a lit top edge, a dark bottom edge and a glassy face.
void Panel(Canvas& canvas, double x0, double y0, double x1, double y1, double radius, const Colour& face,
           double opacity = 1.0);
// A recessed slot (where a gauge bar runs).
void Slot(Canvas& canvas, double x0, double y0, double x1, double y1);
// A horizontal gauge texture: a glossy bar whose colour runs from `left` to `right`.
void GaugeBar(Canvas& canvas, const Colour& left, const Colour& right);
// An arrow pointing up, centred in the canvas, `length` pixels long.
void Arrow(Canvas& canvas, double length, double width, const Colour& colour);
// A chevron pointing up.
void Chevron(Canvas& canvas, double size, double thickness, const Colour& colour);
// A square frame with a hole: border `border` pixels wide, bevelled.
void Frame(Canvas& canvas, double border, const Colour& colour);

} // namespace InterfacePainter
