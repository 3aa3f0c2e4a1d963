// The map editor's operations on a background lattice: picking, setting, filling, moving and copying nodes, overlays.
#include "map/BackgroundLayer.h"

#include "map/MapEditing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// True when the rows span two or more, which holds both parities, or when the single row has the
// given parity. For example, rows 4 to 4 with parity 1 give false, and an empty span (first >
// last) gives false.
bool HoldsRowOfParity(int32_t first, int32_t last, int32_t parity)
{
    return first < last || (first == last && (first & 1) == parity);
}

} // namespace

// Odd-row nodes sit half a triangle width left of even-row nodes (see LayNodes). So even rows add
// half a width before dividing and odd rows add a whole width, which shifts the same rounding by
// that half width.
bool BackgroundLayer::ConvertPositionToNodeLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                                    uint32_t* row) const
{
    if (!initialized || nodes == nullptr)
        return false;
    const double worldX = x + viewX;
    const double worldY = y + viewY;
    const int32_t r = MapEditing::Quotient(worldY + triangleHeight / 2, triangleHeight);
    // Checked while still signed, so a negative quotient is rejected instead of wrapping to a huge
    // column or row.
    if (r < 0 || static_cast<uint32_t>(r) >= nodesDown)
        return false;
    const int32_t c = r % 2 != 0 ? MapEditing::Quotient(worldX + triangleWidth, triangleWidth)
                                 : MapEditing::Quotient(worldX + triangleWidth / 2, triangleWidth);
    if (c < 0 || static_cast<uint32_t>(c) >= nodesAcross)
        return false;
    if (column != nullptr)
        *column = static_cast<uint32_t>(c);
    if (row != nullptr)
        *row = static_cast<uint32_t>(r);
    return true;
}

// Reports the node's base position, not its x and y, which include the node's offset.
bool BackgroundLayer::ConvertNodeLocationToPosition(uint32_t column, uint32_t row, double* x, double* y) const
{
    const BackgroundLayerNode* node = GetNode(column, row);
    if (!initialized || node == nullptr)
        return false;
    if (x != nullptr)
        *x = node->baseX;
    if (y != nullptr)
        *y = node->baseY;
    return true;
}

// Each row parity gets its own column range, because odd rows are shifted half a width. The added
// h and w push the low ends past the rectangle's low edges, so only nodes inside the rectangle are
// taken.
bool BackgroundLayer::ConvertRectangleToNodeLocations(double x1, double y1, double x2, double y2, double dx, double dy,
                                                      NodeBlock* source, NodeBlock* destination, double* snappedDX,
                                                      double* snappedDY) const
{
    if (!initialized || nodes == nullptr)
        return false;
    const double w = triangleWidth;
    const double h = triangleHeight;
    const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
    NodeBlock from;
    from.firstRow = MapEditing::Quotient(area.lowY + h, h);
    from.lastRow = MapEditing::Quotient(area.highY, h);
    from.evenFirst = MapEditing::Quotient(area.lowX + w, w);
    from.evenLast = MapEditing::Quotient(area.highX, w);
    from.oddFirst = MapEditing::Quotient(area.lowX + 1.5 * w, w);
    from.oddLast = MapEditing::Quotient(area.highX + 0.5 * w, w);

    // The half height is added or taken away by the sign of dy, so upward and downward drags round
    // to a row count alike.
    const int32_t m = dy >= 0 ? MapEditing::Quotient(dy + h / 2, h) : MapEditing::Quotient(dy - h / 2, h);
    const int32_t n = MapEditing::Quotient(dx, w);
    NodeBlock to;
    to.firstRow = from.firstRow + m;
    to.lastRow = from.lastRow + m;
    double shiftX = n * w;
    // An even row shift keeps each row's parity, so both column ranges just move by n.
    if (m % 2 == 0) {
        to.evenFirst = from.evenFirst + n;
        to.evenLast = from.evenLast + n;
        to.oddFirst = from.oddFirst + n;
        to.oddLast = from.oddLast + n;
    } else if (dx >= 0) {
        to.evenFirst = from.oddFirst + n;
        to.evenLast = from.oddLast + n;
        to.oddFirst = from.evenFirst + n + 1;
        to.oddLast = from.evenLast + n + 1;
        shiftX = (n + 0.5) * w;
    } else {
        to.evenFirst = from.oddFirst + n - 1;
        to.evenLast = from.oddLast + n - 1;
        to.oddFirst = from.evenFirst + n;
        to.oddLast = from.evenLast + n;
        shiftX = (n - 0.5) * w;
    }
    if (snappedDX != nullptr)
        *snappedDX = shiftX;
    if (snappedDY != nullptr)
        *snappedDY = m * h;

    const auto beyond = [&](int32_t first) { return first < 0 || static_cast<uint32_t>(first) >= nodesAcross; };
    const bool evenEmpty = from.evenFirst > from.evenLast;
    const bool oddEmpty = from.oddFirst > from.oddLast;
    // Rejects a rectangle with no rows, no columns on either parity, or only rows whose parity has
    // an empty column range. It also rejects one lying wholly left of, above or below the lattice.
    if ((beyond(from.evenFirst) && beyond(from.oddFirst)) || (evenEmpty && oddEmpty)
        || from.firstRow > from.lastRow
        || (evenEmpty && !HoldsRowOfParity(from.firstRow, from.lastRow, 1))
        || (oddEmpty && !HoldsRowOfParity(from.firstRow, from.lastRow, 0))
        || (from.evenLast < 0 && from.oddLast < 0) || static_cast<uint32_t>(std::max(from.firstRow, 0)) >= nodesDown
        || from.lastRow < 0)
        return false;

    // Only the source block is clamped. The destination is returned as shifted, and the copy
    // checks each target node with InLattice.
    const auto limit = [](int32_t value, uint32_t count) {
        return std::clamp(value, 0, static_cast<int32_t>(count) - 1);
    };
    NodeBlock limited = from;
    limited.evenFirst = limit(from.evenFirst, nodesAcross);
    limited.evenLast = limit(from.evenLast, nodesAcross);
    limited.oddFirst = limit(from.oddFirst, nodesAcross);
    limited.oddLast = limit(from.oddLast, nodesAcross);
    limited.firstRow = limit(from.firstRow, nodesDown);
    limited.lastRow = limit(from.lastRow, nodesDown);
    if (source != nullptr)
        *source = limited;
    if (destination != nullptr)
        *destination = to;
    return true;
}

// Unlike the SetNew methods, this does not reprocess the node's neighbourhood, so the triangles
// keep their old data until some processing runs.
bool BackgroundLayer::SetNodeProperties(uint32_t column, uint32_t row, uint32_t textureID, int16_t offsetX,
                                        int16_t offsetY, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    BackgroundLayerNode* node = GetNode(column, row);
    if (!initialized || node == nullptr)
        return false;
    node->textureID = textureID;
    node->offsetX = offsetX;
    node->offsetY = offsetY;
    node->red = red;
    node->green = green;
    node->blue = blue;
    node->alpha = alpha;
    return true;
}

// Returns 0 for an uninitialized layer or a node outside the lattice.
uint32_t BackgroundLayer::GetNodeResourceID(uint32_t column, uint32_t row) const
{
    const BackgroundLayerNode* node = GetNode(column, row);
    return initialized && node != nullptr ? node->textureID : 0;
}

// On failure the output values are left untouched.
void BackgroundLayer::GetNodeColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                                   uint8_t* alpha) const
{
    const BackgroundLayerNode* node = GetNode(column, row);
    if (initialized && node != nullptr)
        MapEditing::GetColour(*node, red, green, blue, alpha);
}

// Counts over every node of the lattice, not only the visible ones.
bool BackgroundLayer::IsResourceIDUsed(uint32_t textureID, uint32_t* count) const
{
    return initialized && nodes != nullptr
        && MapEditing::CountCells(nodes.get(), static_cast<size_t>(nodesAcross) * nodesDown,
                                  &BackgroundLayerNode::textureID, textureID, count);
}

// Reprocesses the node and its eight neighbours, clamped at the edges. For example, column 0
// covers columns 0 to 1.
void BackgroundLayer::ProcessBackgroundNode(uint32_t column, uint32_t row)
{
    if (!InLattice(column, row))
        return;
    ProcessBackgroundLayer(column > 0 ? column - 1 : 0, std::min(column + 1, nodesAcross - 1), row > 0 ? row - 1 : 0,
                           std::min(row + 1, nodesDown - 1));
}

bool BackgroundLayer::SetNewNodeTexture(uint32_t textureID, double x, double y, double viewX, double viewY)
{
    uint32_t column = 0;
    uint32_t row = 0;
    if (!ConvertPositionToNodeLocation(x, y, viewX, viewY, &column, &row))
        return false;
    // Not null here: the conversion above has already checked the column and row against the
    // lattice.
    BackgroundLayerNode* node = GetNode(column, row);
    // An unchanged texture returns success without reprocessing.
    if (node->textureID == textureID)
        return true;
    node->textureID = textureID;
    ProcessBackgroundNode(column, row);
    return true;
}

bool BackgroundLayer::SetNewNodeColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y,
                                      double viewX, double viewY)
{
    uint32_t column = 0;
    uint32_t row = 0;
    if (!ConvertPositionToNodeLocation(x, y, viewX, viewY, &column, &row))
        return false;
    // Reprocesses only when SetColour returns true.
    if (MapEditing::SetColour(*GetNode(column, row), red, green, blue, alpha))
        ProcessBackgroundNode(column, row);
    return true;
}

bool BackgroundLayer::SetNewNodePosition(double x, double y, double viewX, double viewY, uint32_t column, uint32_t row)
{
    BackgroundLayerNode* node = GetNode(column, row);
    if (!initialized || node == nullptr)
        return false;
    // The offset is taken from the pointer's world position minus the node's base, in steps of
    // offsetStepX and offsetStepY.
    node->offsetX = MapEditing::OffsetToward(x + viewX - node->baseX, offsetStepX);
    node->offsetY = MapEditing::OffsetToward(y + viewY - node->baseY, offsetStepY);
    ProcessBackgroundNode(column, row);
    return true;
}

void BackgroundLayer::MoveNodePosition(uint32_t column, uint32_t row, int16_t dx, int16_t dy)
{
    BackgroundLayerNode* node = GetNode(column, row);
    if (!initialized || node == nullptr)
        return;
    // The int16 values add as int, so the sum may pass the int16 range before LimitOffset bounds
    // it.
    node->offsetX = MapEditing::LimitOffset(node->offsetX + dx);
    node->offsetY = MapEditing::LimitOffset(node->offsetY + dy);
    ProcessBackgroundNode(column, row);
}

void BackgroundLayer::ModifyNodePositions(bool random)
{
    if (!initialized || nodes == nullptr)
        return;
    MapEditing::ModifyPositions<BackgroundLayerNode>(nodesAcross, nodesDown, random,
                                                     [&](uint32_t column, uint32_t row) -> auto& { return *GetNode(column, row); });
    ProcessBackgroundLayer(0, 0, 0, 0);
}

void BackgroundLayer::ModifyNodeColors(uint8_t range, bool grey)
{
    if (!initialized || nodes == nullptr)
        return;
    MapEditing::ModifyColours<BackgroundLayerNode>(nodesAcross, nodesDown, range, grey,
                                                   [&](uint32_t column, uint32_t row) -> auto& { return *GetNode(column, row); });
    ProcessBackgroundLayer(0, 0, 0, 0);
}

bool BackgroundLayer::FillRectangularArea(uint32_t textureID, const NodeBlock& block)
{
    if (!initialized || nodes == nullptr)
        return false;
    // The block may reach outside the lattice, as a shifted destination does, so each node is
    // checked with InLattice.
    for (int32_t row = block.firstRow; row <= block.lastRow; ++row) {
        const bool odd = (row & 1) != 0;
        const int32_t first = odd ? block.oddFirst : block.evenFirst;
        const int32_t last = odd ? block.oddLast : block.evenLast;
        for (int32_t column = first; column <= last; ++column) {
            if (InLattice(column, row))
                GetNode(static_cast<uint32_t>(column), static_cast<uint32_t>(row))->textureID = textureID;
        }
    }
    ProcessBackgroundLayer(0, 0, 0, 0);
    return true;
}

bool BackgroundLayer::MoveOrCopyRectangularArea(bool move, const NodeBlock& source, const NodeBlock& destination)
{
    // Equal blocks copy nothing and return false.
    if (!initialized || nodes == nullptr || source == destination)
        return false;
    // When the blocks overlap, the visiting order decides whether a source node is overwritten
    // before it is read. The order is chosen by whether the destination lies above, or for columns
    // left on both parities.
    const bool rowsAscending = destination.lastRow < source.lastRow;
    const bool columnsAscending = destination.evenLast < source.evenLast && destination.oddLast < source.oddLast;
    MapEditing::VisitPairs(source.firstRow, destination.firstRow, destination.lastRow - destination.firstRow,
                           rowsAscending, [&](int32_t sourceRow, int32_t destinationRow) {
        const bool sourceOdd = (sourceRow & 1) != 0;
        const int32_t first = sourceOdd ? source.oddFirst : source.evenFirst;
        const int32_t last = sourceOdd ? source.oddLast : source.evenLast;
        // The source range follows the source row's parity and the destination start follows the
        // destination row's, because an odd row shift swaps parity.
        const int32_t destinationFirst = (destinationRow & 1) != 0 ? destination.oddFirst : destination.evenFirst;
        MapEditing::VisitPairs(first, destinationFirst, last - first, columnsAscending,
                               [&](int32_t sourceColumn, int32_t destinationColumn) {
            if (!InLattice(sourceColumn, sourceRow) || !InLattice(destinationColumn, destinationRow))
                return;
            BackgroundLayerNode& from = *GetNode(static_cast<uint32_t>(sourceColumn), static_cast<uint32_t>(sourceRow));
            BackgroundLayerNode& to =
                *GetNode(static_cast<uint32_t>(destinationColumn), static_cast<uint32_t>(destinationRow));
            to.textureID = from.textureID;
            MapEditing::CopyLook(from, to);
            // A move clears the source only after its look has been copied to the destination.
            if (move) {
                from.textureID = kNone;
                MapEditing::ClearLook(from);
            }
        });
    });
    ProcessBackgroundLayer(0, 0, 0, 0);
    return true;
}

// Triangle columns are half a node spacing wide, hence 2 × x over triangleWidth. For example,
// width 64 and xMinimum 100 give column 3. Two extra columns and rows past the view's far edges
// are included.
template <typename Draw>
void BackgroundLayer::ForEachTriangleInView(double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                                            Draw&& draw) const
{
    if (triangles == nullptr || trianglesAcross == 0 || triangleRows == 0)
        return;
    // The first column and row are clamped to 0, and the visit stops if either starts beyond the
    // lattice.
    const int32_t firstColumn = std::max(MapEditing::Quotient(2 * xMinimum, triangleWidth), 0);
    const int32_t firstRow = std::max(MapEditing::Quotient(yMinimum, triangleHeight), 0);
    if (static_cast<uint32_t>(firstColumn) >= trianglesAcross || static_cast<uint32_t>(firstRow) >= triangleRows)
        return;
    // Computed in 64 bits, so adding 2 cannot overflow before the result is limited to the last
    // index.
    const int32_t lastColumn = std::min<int64_t>(MapEditing::Quotient(2 * xMaximum, triangleWidth) + 2ll, trianglesAcross - 1ll);
    const int32_t lastRow = std::min<int64_t>(MapEditing::Quotient(yMaximum, triangleHeight) + 2ll, triangleRows - 1ll);
    MapEditing::EditingState();
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const BackgroundLayerTriangle& triangle =
                triangles[static_cast<size_t>(row) * trianglesAcross + static_cast<size_t>(column)];
            // Corners sort with untextured ones last, so kind 0 means no corner has a texture.
            // Such triangles are tinted blue, and any textured triangle red.
            if (triangle.kind != 0)
                MapEditing::Colour(255, 0, 0, 63);
            else
                MapEditing::Colour(0, 0, 255, 63);
            draw(triangle);
        }
    }
}

void BackgroundLayer::DrawBackgroundLayerTriangleEdges(double xMinimum, double xMaximum, double yMinimum,
                                                       double yMaximum) const
{
    ForEachTriangleInView(xMinimum, xMaximum, yMinimum, yMaximum, [&](const BackgroundLayerTriangle& triangle) {
        glBegin(GL_LINE_LOOP);
        // Corner 3 wraps to corner 0.
        for (uint32_t corner = 0; corner <= 3; ++corner) {
            const BackgroundLayerTriangleNode& point = triangle.corners[corner % 3];
            glVertex2d(point.x - xMinimum, point.y - yMinimum);
        }
        glEnd();
    });
}

void BackgroundLayer::DrawBackgroundLayerTriangleNodes(double xMinimum, double xMaximum, double yMinimum,
                                                       double yMaximum) const
{
    ForEachTriangleInView(xMinimum, xMaximum, yMinimum, yMaximum, [&](const BackgroundLayerTriangle& triangle) {
        glBegin(GL_QUADS);
        for (const BackgroundLayerTriangleNode& point : triangle.corners)
            MapEditing::SquareVertices(point.x - xMinimum, point.y - yMinimum, 3.0);
        glEnd();
    });
}

bool BackgroundLayer::DrawHighlightedNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                                          double* screenX, double* screenY) const
{
    const BackgroundLayerNode* node = GetNode(column, row);
    if (!initialized || node == nullptr)
        return false;
    // The marker shrinks at smaller scales. Dividing by scale keeps its screen size fixed within a
    // band: at 0.2, outer 6 and inner 4 become 30 and 20 map units.
    double outer = 10.0;
    double inner = 7.0;
    if (scale <= 0.1) {
        outer = 4.0;
        inner = 3.0;
    } else if (scale <= 0.25) {
        outer = 6.0;
        inner = 4.0;
    } else if (scale <= 0.5) {
        outer = 8.0;
        inner = 6.0;
    }
    // The node's current position, offset included, is used here, unlike DrawNodeGrid, which marks
    // the base position.
    const double x = node->x - viewX;
    const double y = node->y - viewY;
    glDisable(GL_TEXTURE_2D);
    MapEditing::BandFrame(x, y, outer / scale, inner / scale);
    if (screenX != nullptr)
        *screenX = x;
    if (screenY != nullptr)
        *screenY = y;
    return true;
}

bool BackgroundLayer::DrawHighlightedNode(double x, double y, double viewX, double viewY, uint32_t* column,
                                          uint32_t* row, double scale, double* screenX, double* screenY) const
{
    uint32_t c = 0;
    uint32_t r = 0;
    // Stops at the first step that fails, so nothing is drawn for a point outside the lattice.
    return ConvertPositionToNodeLocation(x, y, viewX, viewY, &c, &r) && MapEditing::StoreCell(c, r, column, row)
        && DrawHighlightedNode(c, r, viewX, viewY, scale, screenX, screenY);
}

bool BackgroundLayer::DrawNodeGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    const BackgroundLayerNode* node = GetNode(column, row);
    if (!initialized || node == nullptr)
        return false;
    const double x = node->baseX - viewX;
    const double y = node->baseY - viewY;
    glDisable(GL_TEXTURE_2D);
    // The cross spans three offset steps each way and is drawn only at scale 0.25 or above.
    if (scale >= 0.25) {
        const double bar = 0.5 / scale;
        glBegin(GL_QUADS);
        MapEditing::Quad(x - 3 * offsetStepX, y - bar, x + 3 * offsetStepX, y - bar, x + 3 * offsetStepX, y + bar,
                         x - 3 * offsetStepX, y + bar);
        MapEditing::Quad(x - bar, y - 3 * offsetStepY, x + bar, y - 3 * offsetStepY, x + bar, y + 3 * offsetStepY,
                         x - bar, y + 3 * offsetStepY);
        glEnd();
    }
    // A 7 by 7 grid of dots, one for each offset reachable in up to three steps from the base. For
    // example, scale 0.5 with triangleWidth 256 gives large dots of half-size 3.
    if (scale >= 0.25 || triangleWidth >= 256) {
        const bool large = (scale >= 1 && triangleWidth >= 128) || (scale >= 0.5 && triangleWidth >= 256);
        const double half = (large ? 1.5 : 0.5) / scale;
        glBegin(GL_QUADS);
        for (int32_t b = -3; b <= 3; ++b) {
            for (int32_t a = -3; a <= 3; ++a)
                MapEditing::SquareVertices(x + a * offsetStepX, y + b * offsetStepY, half);
        }
        glEnd();
    }
    return true;
}

bool BackgroundLayer::DrawNodeGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                                   double scale) const
{
    uint32_t c = 0;
    uint32_t r = 0;
    return ConvertPositionToNodeLocation(x, y, viewX, viewY, &c, &r) && MapEditing::StoreCell(c, r, column, row)
        && DrawNodeGrid(c, r, viewX, viewY, scale);
}

void BackgroundLayer::DrawRectangleNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    const BackgroundLayerNode* node = GetNode(column, row);
    if (node == nullptr)
        return;
    // For example, scale 0.2 gives 7.5 and scale 0.4 also gives 7.5. Above 0.5 the size is a fixed
    // 6 map units.
    const double half = scale <= 0.25 ? 1.5 / scale : scale <= 0.5 ? 3.0 / scale : 6.0;
    MapEditing::FilledSquare(node->x - viewX, node->y - viewY, half);
}

bool BackgroundLayer::DrawRectangleOfNodes(const NodeBlock& block, double viewX, double viewY, double scale) const
{
    if (!initialized || nodes == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    bool drew = false;
    // Rows above the lattice are skipped by starting at 0, and other outside nodes are skipped by
    // InLattice. Returns whether any node was drawn.
    for (int32_t row = std::max(block.firstRow, 0); row <= block.lastRow; ++row) {
        const bool odd = (row & 1) != 0;
        for (int32_t column = odd ? block.oddFirst : block.evenFirst; column <= (odd ? block.oddLast : block.evenLast);
             ++column) {
            if (!InLattice(column, row))
                continue;
            DrawRectangleNode(static_cast<uint32_t>(column), static_cast<uint32_t>(row), viewX, viewY, scale);
            drew = true;
        }
    }
    return drew;
}
