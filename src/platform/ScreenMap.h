// The picture of the desktop in the display-selection dialog, as a list of simple shapes in dialog pixels.
#pragma once

#include "foundation/Rect.h"

#include <cstdint>
#include <vector>

// Filled by the display selection each time its picture changes and drawn by the dialog window every frame;
// coordinates are pixels from the dialog's top-left corner, colours 16-bit channels. Pens hang inside the
// rectangle they frame, as the old drawing model's pens did.
class ScreenMap {
public:
    struct Colour {
        uint16_t red = 0;
        uint16_t green = 0;
        uint16_t blue = 0;

        friend bool operator==(const Colour&, const Colour&) = default;
    };

    enum class ShapeKind : uint8_t { kPaintRect, kPaintRoundRect, kFrameRoundRect, kLine };

    struct Shape {
        ShapeKind kind = ShapeKind::kPaintRect;
        Rect bounds {};
        // Lines run from (x0, y0) to (x1, y1).
        int16_t x0 = 0;
        int16_t y0 = 0;
        int16_t x1 = 0;
        int16_t y1 = 0;
        int16_t penSize = 1;
        int16_t cornerWidth = 0;
        int16_t cornerHeight = 0;
        Colour colour {};
    };

    void Clear() { shapes.clear(); }
    void PaintRect(const Rect& bounds, Colour colour);
    void PaintRoundRect(const Rect& bounds, int16_t cornerWidth, int16_t cornerHeight, Colour colour);
    void FrameRoundRect(const Rect& bounds, int16_t cornerWidth, int16_t cornerHeight, int16_t penSize, Colour colour);
    void Line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t penSize, Colour colour);

    [[nodiscard]] const std::vector<Shape>& Shapes() const { return shapes; }

private:
    std::vector<Shape> shapes;
};
