// The picture of the desktop in the display-selection dialog, as a list of simple shapes in dialog pixels.
#include "platform/ScreenMap.h"

void ScreenMap::PaintRect(const Rect& bounds, Colour colour)
{
    // emplace_back gives the new Shape its member defaults, so fields this kind does not use keep
    // them: pen 1, corners 0, line ends 0.
    Shape& shape = shapes.emplace_back();
    shape.kind = ShapeKind::kPaintRect;
    shape.bounds = bounds;
    shape.colour = colour;
}

void ScreenMap::PaintRoundRect(const Rect& bounds, int16_t cornerWidth, int16_t cornerHeight, Colour colour)
{
    Shape& shape = shapes.emplace_back();
    shape.kind = ShapeKind::kPaintRoundRect;
    shape.bounds = bounds;
    shape.cornerWidth = cornerWidth;
    shape.cornerHeight = cornerHeight;
    shape.colour = colour;
}

// penSize is stored as given; the dialog draws any pen below 1 as one pixel wide.
void ScreenMap::FrameRoundRect(const Rect& bounds, int16_t cornerWidth, int16_t cornerHeight, int16_t penSize, Colour colour)
{
    Shape& shape = shapes.emplace_back();
    shape.kind = ShapeKind::kFrameRoundRect;
    shape.bounds = bounds;
    shape.cornerWidth = cornerWidth;
    shape.cornerHeight = cornerHeight;
    shape.penSize = penSize;
    shape.colour = colour;
}

// Only the two ends are stored, and bounds stays empty; the dialog shifts the stroke by half the
// pen when it draws the line.
void ScreenMap::Line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t penSize, Colour colour)
{
    Shape& shape = shapes.emplace_back();
    shape.kind = ShapeKind::kLine;
    shape.x0 = x0;
    shape.y0 = y0;
    shape.x1 = x1;
    shape.y1 = y1;
    shape.penSize = penSize;
    shape.colour = colour;
}
