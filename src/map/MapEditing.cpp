// What the map layers' editing operations share.
#include "map/MapEditing.h"

#include "display/TextRenderer.h"
#include "foundation/RandomNumber.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// The shared state for NextRandom16. It is never 0, because 0 would repeat forever under the
// multiply; it starts at 1 and SeedRandom16 maps 0 to 1.
uint32_t random16State = 1;

} // namespace

// Puts the corners in order whatever the drag direction. For example, (5,9) and (2,1) give low
// (2,1) and high (5,9).
MapEditing::Rectangle MapEditing::Ordered(double x1, double y1, double x2, double y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The result always lies in -3..3.
int16_t MapEditing::LimitOffset(int32_t steps)
{
    return static_cast<int16_t>(std::clamp(steps, -3, 3));
}

// A step that is not positive, including NaN, gives 0. The step count is range-checked before the
// int cast, since casting a huge or NaN double is undefined; NaN distance falls into the -3
// branch. For example, distance 7 with step 2 rounds 3.5 to 4 and is limited to 3.
int16_t MapEditing::OffsetToward(double distance, double step)
{
    if (!(step > 0.0))
        return 0;
    const double steps = std::round(distance / step); // halves away from zero
    if (!(steps > -4.0))
        return -3;
    if (!(steps < 4.0))
        return 3;
    return LimitOffset(static_cast<int32_t>(steps));
}

int16_t MapEditing::NextRandom16()
{
    // Park and Miller's minimal standard generator, its low 16 bits taken as a signed number.
    random16State = static_cast<uint32_t>((static_cast<uint64_t>(random16State) * 16807u) % 2147483647u);
    // The product stays below 2^46, so the 64-bit multiply cannot overflow. Starting from state 1,
    // the first call gives 16807 (0x41A7).
    return static_cast<int16_t>(random16State & 0xFFFFu);
}

// The seed is reduced modulo 2^31-1. Any seed that reduces to 0 becomes 1, so the generator never
// sticks.
void MapEditing::SeedRandom16(uint32_t seed)
{
    random16State = seed % 2147483647u;
    if (random16State == 0)
        random16State = 1;
}

// A range of 0 gives 255 without drawing a number from RandomNumber.
uint8_t MapEditing::RandomComponent(uint8_t range)
{
    if (range == 0)
        return 255;
    const double value = static_cast<double>(RandomNumber::Crank()) * range * RandomNumber::kFractionScale;
    return static_cast<uint8_t>(255 - static_cast<uint32_t>(value));
}

// Texturing is switched off so shapes take the flat glColor, and blending is switched on so the
// alpha passed to Colour takes effect. Neither setting is restored here.
void MapEditing::EditingState()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

void MapEditing::Colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    glColor4ub(red, green, blue, alpha);
}

// Emits vertices only, so it must run between glBegin(GL_QUADS) and glEnd, as FilledSquare does.
void MapEditing::SquareVertices(double x, double y, double half)
{
    glVertex2d(x - half, y - half);
    glVertex2d(x - half, y + half);
    glVertex2d(x + half, y + half);
    glVertex2d(x + half, y - half);
}

void MapEditing::FilledSquare(double x, double y, double half)
{
    glBegin(GL_QUADS);
    SquareVertices(x, y, half);
    glEnd();
}

void MapEditing::SquareOutline(double x, double y, double half)
{
    glBegin(GL_LINE_LOOP);
    glVertex2d(x - half, y - half);
    glVertex2d(x + half, y - half);
    glVertex2d(x + half, y + half);
    glVertex2d(x - half, y + half);
    glEnd();
}

// Quad and Segment only emit vertices. Callers wrap them in the matching glBegin/glEnd.
void MapEditing::Quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
{
    glVertex2d(x0, y0);
    glVertex2d(x1, y1);
    glVertex2d(x2, y2);
    glVertex2d(x3, y3);
}

void MapEditing::Segment(double x0, double y0, double x1, double y1)
{
    glVertex2d(x0, y0);
    glVertex2d(x1, y1);
}

// With edges set, the rectangle is drawn as a line loop, and corner % 4 revisits corner 0 as a
// fifth vertex. Otherwise a 6×6 square (±3) is drawn at each of the four corners in one GL_QUADS
// batch.
void MapEditing::CellCorners(double x0, double y0, double x1, double y1, bool edges)
{
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    glBegin(edges ? GL_LINE_LOOP : GL_QUADS);
    for (uint32_t corner = 0; corner < (edges ? 5u : 4u); ++corner) {
        const double* point = corners[corner % 4];
        if (edges) {
            glVertex2d(point[0], point[1]);
        } else {
            Quad(point[0] - 3, point[1] - 3, point[0] - 3, point[1] + 3, point[0] + 3, point[1] + 3, point[0] + 3,
                 point[1] - 3);
        }
    }
    glEnd();
}

// Four quads fill the band between half-size o and half-size i. The right edges sit one unit in
// and the low-y edges one unit up, so with o = 10 the outer edge spans x-10..x+9 and y-9..y+10.
void MapEditing::BandFrame(double x, double y, double o, double i)
{
    glBegin(GL_QUADS);
    Quad(x - o, y + o, x - i, y + i, x + i - 1, y + i, x + o - 1, y + o);
    Quad(x - o, y - o + 1, x - i, y - i + 1, x - i, y + i, x - o, y + o);
    Quad(x - o, y - o + 1, x - i, y - i + 1, x + i - 1, y - i + 1, x + o - 1, y - o + 1);
    Quad(x + o - 1, y - o + 1, x + i - 1, y - i + 1, x + i - 1, y + i, x + o - 1, y + o);
    glEnd();
}

// Strips of thickness t lie inside the rectangle. The top and bottom strips run the full width and
// the side strips fit between them, so no area is covered twice.
void MapEditing::InsideFrame(double x0, double y0, double x1, double y1, double t)
{
    glBegin(GL_QUADS);
    Quad(x0, y1, x1, y1, x1, y1 - t, x0, y1 - t);
    Quad(x0, y0 + t, x0, y1 - t, x0 + t, y1 - t, x0 + t, y0 + t);
    Quad(x0, y0, x0, y0 + t, x1, y0 + t, x1, y0);
    Quad(x1 - t, y1 - t, x1, y1 - t, x1, y0 + t, x1 - t, y0 + t);
    glEnd();
}

// Each side keeps only its outer quarters: a segment runs from s past the corner to half the
// half-extent. For example, with hh = 8 and s = 2, the left side gets y-10..y-4 and y+4..y+10.
void MapEditing::QuarterBrackets(double x, double y, double hw, double hh, double s)
{
    glBegin(GL_LINES);
    Segment(x - hw, y - hh - s, x - hw, y - hh / 2);
    Segment(x - hw, y + hh / 2, x - hw, y + hh + s);
    Segment(x - hw - s, y + hh, x - hw / 2, y + hh);
    Segment(x + hw / 2, y + hh, x + hw + s, y + hh);
    Segment(x + hw, y + hh + s, x + hw, y + hh / 2);
    Segment(x + hw, y - hh / 2, x + hw, y - hh - s);
    Segment(x + hw + s, y - hh, x + hw / 2, y - hh);
    Segment(x - hw / 2, y - hh, x - hw - s, y - hh);
    glEnd();
}

// Each corner gets an L with arms of armX and armY. Two segments reach one unit past the corner so
// the joins at the top-left close.
void MapEditing::CornerBrackets(double x, double y, double A, double B, double armX, double armY)
{
    const double innerA = A - armX;
    const double innerB = B - armY;
    glBegin(GL_LINES);
    Segment(x - A, y - B, x - A, y - innerB);
    Segment(x - A, y + innerB, x - A, y + B + 1);
    Segment(x - A - 1, y + B, x - innerA, y + B);
    Segment(x + innerA, y + B, x + A, y + B);
    Segment(x + A, y + B, x + A, y + innerB);
    Segment(x + A, y - innerB, x + A, y - B);
    Segment(x + A, y - B, x + innerA, y - B);
    Segment(x - innerA, y - B, x - A, y - B);
    glEnd();
}

// Does nothing without an initialised renderer. Otherwise it draws a black copy offset by (+1, -1)
// first, then the coloured text over it as a drop shadow.
void MapEditing::PanelLine(TextRenderer* renderer, const char* text, double x, double y, double red, double green,
                           double blue)
{
    if (renderer == nullptr || !renderer->IsInitialized())
        return;
    renderer->DrawTextString(text, kMachineFont, x + 1, y - 1, kScreenCoordinates, kJustifyLeft, 0, 0, 0, 0, 1);
    renderer->DrawTextString(text, kMachineFont, x, y, kScreenCoordinates, kJustifyLeft, red, green, blue, 0, 1);
}

// Truncates toward zero, so -10/32 gives 0, not -1. The result is clamped to the int32_t range,
// and NaN gives INT32_MIN because the first test fails.
int32_t MapEditing::Quotient(double value, double divisor)
{
    const double q = std::trunc(value / divisor);
    if (!(q > -2147483648.0))
        return INT32_MIN;
    if (!(q < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(q);
}

// Cells are chosen one cell inside each dragged edge. With w = 32, lowX = 40 and highX = 200,
// columns 2..5 are chosen. The move rounds to the nearest whole cell, halves away from zero: dx =
// 50 gives n = 2 (snapped 64), and dx = -50 gives n = -2.
bool MapEditing::ConvertRectangleToCells(uint32_t columns, uint32_t rows, double w, double h, double x1, double y1,
                                         double x2, double y2, double dx, double dy, CellBlock* source,
                                         CellBlock* destination, double* snappedDX, double* snappedDY)
{
    const Rectangle area = Ordered(x1, y1, x2, y2);
    CellBlock from;
    from.firstColumn = Quotient(area.lowX + w, w);
    from.lastColumn = Quotient(area.highX - w, w);
    from.firstRow = Quotient(area.lowY + h, h);
    from.lastRow = Quotient(area.highY - h, h);
    const int32_t n = dx >= 0 ? Quotient(dx + w / 2, w) : Quotient(dx - w / 2, w);
    const int32_t m = dy >= 0 ? Quotient(dy + h / 2, h) : Quotient(dy - h / 2, h);
    if (snappedDX != nullptr)
        *snappedDX = n * w;
    if (snappedDY != nullptr)
        *snappedDY = m * h;
    // Fails when the block is empty or starts beyond the grid. The row test uses the row clamped
    // to 0 because firstRow may be negative.
    if (from.firstColumn < 0 || static_cast<uint32_t>(from.firstColumn) >= columns
        || from.firstColumn > from.lastColumn || from.firstRow > from.lastRow || from.lastColumn < 0
        || static_cast<uint32_t>(std::max(from.firstRow, 0)) >= rows || from.lastRow < 0)
        return false;
    // The destination is the unclamped block moved by (n, m). It can lie partly off the grid, and
    // its size can differ from the clamped source.
    const CellBlock to {from.firstColumn + n, from.lastColumn + n, from.firstRow + m, from.lastRow + m};
    CellBlock limited = from;
    limited.lastColumn = std::min(from.lastColumn, static_cast<int32_t>(columns) - 1);
    limited.firstRow = std::max(from.firstRow, 0);
    limited.lastRow = std::min(from.lastRow, static_cast<int32_t>(rows) - 1);
    if (source != nullptr)
        *source = limited;
    if (destination != nullptr)
        *destination = to;
    return true;
}

// Truncation means points in (-w, 0) or (-h, 0) land in column or row 0.
bool MapEditing::CellAt(uint32_t columns, uint32_t rows, double w, double h, double x, double y, uint32_t* column,
                        uint32_t* row)
{
    const int32_t c = Quotient(x, w);
    const int32_t r = Quotient(y, h);
    if (c < 0 || r < 0 || static_cast<uint32_t>(c) >= columns || static_cast<uint32_t>(r) >= rows)
        return false;
    return StoreCell(static_cast<uint32_t>(c), static_cast<uint32_t>(r), column, row);
}

// block must not be null. When false is returned early, block is left untouched.
bool MapEditing::CellsInView(uint32_t columns, uint32_t rows, double w, double h, double xMinimum, double xMaximum,
                             double yMinimum, double yMaximum, CellBlock* block)
{
    if (columns == 0 || rows == 0 || !(w > 0.0) || !(h > 0.0))
        return false;
    block->firstColumn = std::max(Quotient(xMinimum, w), 0);
    block->firstRow = std::max(Quotient(yMinimum, h), 0);
    if (static_cast<uint32_t>(block->firstColumn) >= columns || static_cast<uint32_t>(block->firstRow) >= rows)
        return false;
    // The last cell is one past the cell holding the maximum edge, so a partly shown edge cell is
    // included, then clipped to the grid. For example, with 10 columns, w = 32 and xMaximum = 100,
    // the last column is 4. The int64 arithmetic keeps INT32_MAX + 1 from overflowing.
    block->lastColumn = static_cast<int32_t>(std::min<int64_t>(Quotient(xMaximum, w) + 1ll, columns - 1ll));
    block->lastRow = static_cast<int32_t>(std::min<int64_t>(Quotient(yMaximum, h) + 1ll, rows - 1ll));
    return true;
}
