// What the map layers' editing operations share: rectangles, nearest-handle picks, area copies, block walks, overlays.
#pragma once

#include "map/LayerEntryList.h"

#include <cstddef>
#include <cstdint>
#include <new>

class TextRenderer;

// Positions handed in by a pointer are view positions; the map point is the position plus the view origin. Every
// area operation takes what lies wholly inside a rectangle given by two corners in any order, edges included.
// The overlays draw in immediate mode in the caller's transformation. Main thread only.
class MapEditing {
public:
    MapEditing() = delete;

    // The farthest a pick reaches: squared map units.
    static constexpr double kPickCentre = 16384.0; // 128 units: a centre, decoration handle, emitter
    static constexpr double kPickHandle = 256.0;   // 16 units: a path end or corner of a placement
    static constexpr double kNoDistance = 1e9;

    struct Rectangle {
        double lowX;
        double lowY;
        double highX;
        double highY;
        [[nodiscard]] bool Holds(double minX, double maxX, double minY, double maxY) const
        {
            return minX >= lowX && maxX <= highX && minY >= lowY && maxY <= highY;
        }
    };
    [[nodiscard]] static Rectangle Ordered(double x1, double y1, double x2, double y2);

    // The nearest of candidates offered in turn: only a strictly nearer one replaces the best, so on a tie the
    // one offered first stays.
    template <typename Entry, typename Handle>
    struct NearestHandle {
        double px;
        double py;
        double best = kNoDistance;
        Entry* entry = nullptr;
        Handle handle {};
        void Offer(Entry* candidate, Handle candidateHandle, double x, double y)
        {
            const double dx = x - px;
            const double dy = y - py;
            const double distance = dx * dx + dy * dy;
            if (distance < best) {
                best = distance;
                entry = candidate;
                handle = candidateHandle;
            }
        }
        // A NaN distance never counts as near.
        [[nodiscard]] bool Within(double limit) const { return entry != nullptr && best <= limit; }
    };

    // Moves (shift(entry)) or copies the entries `inside` the rectangle; each copy is linked right after the entry
    // it was made from and shifted, and the walk goes on after it, so copies are never copied again. A copy that
    // cannot be allocated is skipped. `prepare(copy)` clears what a copy must not share (a started object).
    template <typename Entry, typename Inside, typename Shift, typename Prepare>
    static void MoveOrCopyEntries(LayerEntryList<Entry>& entries, bool move, Inside&& inside, Shift&& shift,
                                  Prepare&& prepare)
    {
        for (Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
            if (!inside(*entry))
                continue;
            if (move) {
                shift(*entry);
                continue;
            }
            Entry* copy = new (std::nothrow) Entry(*entry);
            if (copy == nullptr)
                continue;
            prepare(*copy);
            shift(*copy);
            entries.InsertAfter(entry, copy);
            entry = copy;
        }
    }

    // Entries wholly inside the rectangle by their boxes (minX, maxX, minY, maxY members named by the caller).
    template <typename Entry, typename Visit>
    static uint32_t ForEachInside(const LayerEntryList<Entry>& entries, const Rectangle& rectangle, Visit&& visit)
    {
        uint32_t found = 0;
        for (Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
            if (visit(*entry, rectangle))
                ++found;
        }
        return found;
    }

    // The last entry found by walking from the head (null for an empty list).
    template <typename Entry>
    [[nodiscard]] static Entry* WalkToTail(const LayerEntryList<Entry>& entries)
    {
        Entry* last = entries.Head();
        while (last != nullptr && last->next != nullptr)
            last = last->next;
        return last;
    }

    // Whether some entry uses `resourceID`; with a count every entry is visited and the number stored.
    template <typename Entry>
    [[nodiscard]] static bool IsResourceIDUsed(const LayerEntryList<Entry>& entries, uint32_t resourceID,
                                               uint32_t* count)
    {
        if (entries.Empty())
            return false;
        uint32_t found = 0;
        for (Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
            if (entry->resourceID != resourceID)
                continue;
            if (count == nullptr)
                return true;
            ++found;
        }
        if (count != nullptr)
            *count = found;
        return found != 0;
    }

    // Row or column pairs of a block move: source first + i goes to destination first + i for i in 0 .. span,
    // visited ascending or descending so that a block may overlap its own destination.
    template <typename Visit>
    static void VisitPairs(int32_t sourceFirst, int32_t destinationFirst, int32_t span, bool ascending, Visit&& visit)
    {
        if (span < 0)
            return;
        for (int32_t step = 0; step <= span; ++step) {
            const int32_t i = ascending ? step : span - step;
            visit(sourceFirst + i, destinationFirst + i);
        }
    }

    // value / divisor truncated towards zero, held to the 32-bit range.
    [[nodiscard]] static int32_t Quotient(double value, double divisor);

    // A block of grid cells (tile and type layers).
    struct CellBlock {
        int32_t firstColumn = 0;
        int32_t lastColumn = -1;
        int32_t firstRow = 0;
        int32_t lastRow = -1;
        bool operator==(const CellBlock&) const = default;
    };
    // The cells inside a rectangle of a grid of columns x rows cells of w x h, and where they land after a move by
    // (dx, dy) rounded to whole cells. The snapped offsets are stored even when the result is false.
    static bool ConvertRectangleToCells(uint32_t columns, uint32_t rows, double w, double h, double x1, double y1,
                                        double x2, double y2, double dx, double dy, CellBlock* source,
                                        CellBlock* destination, double* snappedDX, double* snappedDY);
    // Copies (or moves) the cells of a block of a grid: copy(from, to) and, for a move, clear(from), for each pair
    // of cells inside the grid, in an order that lets the block overlap its destination.
    template <typename Copy, typename Clear>
    static void MoveOrCopyCells(uint32_t columns, uint32_t rows, bool move, const CellBlock& source,
                                const CellBlock& destination, Copy&& copy, Clear&& clear)
    {
        const auto inside = [&](int32_t column, int32_t row) {
            return column >= 0 && row >= 0 && static_cast<uint32_t>(column) < columns
                && static_cast<uint32_t>(row) < rows;
        };
        VisitPairs(source.firstRow, destination.firstRow, destination.lastRow - destination.firstRow,
                   destination.lastRow < source.lastRow, [&](int32_t sourceRow, int32_t destinationRow) {
            VisitPairs(source.firstColumn, destination.firstColumn, source.lastColumn - source.firstColumn,
                       destination.lastColumn < source.lastColumn, [&](int32_t sourceColumn, int32_t destinationColumn) {
                if (!inside(sourceColumn, sourceRow) || !inside(destinationColumn, destinationRow))
                    return;
                copy(static_cast<uint32_t>(sourceColumn), static_cast<uint32_t>(sourceRow),
                     static_cast<uint32_t>(destinationColumn), static_cast<uint32_t>(destinationRow));
                if (move)
                    clear(static_cast<uint32_t>(sourceColumn), static_cast<uint32_t>(sourceRow));
            });
        });
    }
    // The cells of a grid that an outline overlay of the view visits: false when none.
    static bool CellsInView(uint32_t columns, uint32_t rows, double w, double h, double xMinimum, double xMaximum,
                            double yMinimum, double yMaximum, CellBlock* block);

    // A node or tile displacement in steps of an eighth of a cell, limited to -3 .. 3; the rounding takes halves
    // away from zero.
    [[nodiscard]] static int16_t LimitOffset(int32_t steps);
    [[nodiscard]] static int16_t OffsetToward(double distance, double step);
    // The editing side's signed 16-bit generator (random displacements); not the shared one, so play stays put.
    [[nodiscard]] static int16_t NextRandom16();
    static void SeedRandom16(uint32_t seed);
    // A colour component between 256 - range and 255 from one draw of the shared generator; 255 without a draw for
    // range 0, which has no value to give.
    [[nodiscard]] static uint8_t RandomComponent(uint8_t range);

    // A node or tile's look: its displacement and colour (members offsetX, offsetY, red, green, blue, alpha).
    template <typename Cell>
    static void CopyLook(const Cell& from, Cell& to)
    {
        to.offsetX = from.offsetX;
        to.offsetY = from.offsetY;
        to.red = from.red;
        to.green = from.green;
        to.blue = from.blue;
        to.alpha = from.alpha;
    }
    template <typename Cell>
    static void ClearLook(Cell& cell)
    {
        cell.offsetX = cell.offsetY = 0;
        cell.red = cell.green = cell.blue = cell.alpha = 255;
    }
    // False, with nothing changed, when the cell already has the colour.
    template <typename Cell>
    static bool SetColour(Cell& cell, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    {
        if (cell.red == red && cell.green == green && cell.blue == blue && cell.alpha == alpha)
            return false;
        cell.red = red;
        cell.green = green;
        cell.blue = blue;
        cell.alpha = alpha;
        return true;
    }
    template <typename Cell>
    static void GetColour(const Cell& cell, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha)
    {
        if (red != nullptr)
            *red = cell.red;
        if (green != nullptr)
            *green = cell.green;
        if (blue != nullptr)
            *blue = cell.blue;
        if (alpha != nullptr)
            *alpha = cell.alpha;
    }
    // Random displacements for the inner cells of a grid of across x down (rows in order, columns in order within a
    // row), 0 on its edges; without `random` every displacement becomes 0.
    template <typename Cell, typename At>
    static void ModifyPositions(uint32_t across, uint32_t down, bool random, At&& at)
    {
        for (uint32_t row = 0; row < down; ++row) {
            for (uint32_t column = 0; column < across; ++column) {
                Cell& cell = at(column, row);
                const bool edge = row == 0 || row == down - 1 || column == 0 || column == across - 1;
                cell.offsetX = !random || edge ? 0 : static_cast<int16_t>(NextRandom16() % 4);
                cell.offsetY = !random || edge ? 0 : static_cast<int16_t>(NextRandom16() % 4);
            }
        }
    }
    // Random colours between 256 - range and 255 (one draw for red, green and blue together when grey).
    template <typename Cell, typename At>
    static void ModifyColours(uint32_t across, uint32_t down, uint8_t range, bool grey, At&& at)
    {
        for (uint32_t row = 0; row < down; ++row) {
            for (uint32_t column = 0; column < across; ++column) {
                Cell& cell = at(column, row);
                cell.red = RandomComponent(range);
                cell.green = grey ? cell.red : RandomComponent(range);
                cell.blue = grey ? cell.red : RandomComponent(range);
                cell.alpha = RandomComponent(range);
            }
        }
    }
    // Whether some of the `total` cells has `id` in `member`; with a count every cell is visited and the number
    // stored.
    template <typename Cell>
    static bool CountCells(const Cell* cells, size_t total, uint32_t Cell::*member, uint32_t id, uint32_t* count)
    {
        uint32_t found = 0;
        for (size_t index = 0; index < total; ++index) {
            if (cells[index].*member != id)
                continue;
            if (count == nullptr)
                return true;
            ++found;
        }
        if (count != nullptr)
            *count = found;
        return found != 0;
    }
    // Writes a picked column and row through the pointers that are given; true.
    static bool StoreCell(uint32_t column, uint32_t row, uint32_t* columnOut, uint32_t* rowOut)
    {
        if (columnOut != nullptr)
            *columnOut = column;
        if (rowOut != nullptr)
            *rowOut = row;
        return true;
    }
    // The cell of a grid of columns x rows cells of w x h under the map point (x, y): false outside.
    static bool CellAt(uint32_t columns, uint32_t rows, double w, double h, double x, double y, uint32_t* column,
                       uint32_t* row);
    // Calls visit(column, row) for every cell of the block inside the grid, rows outer; whether it visited any.
    template <typename Visit>
    static bool ForEachCellOfBlock(uint32_t columns, uint32_t rows, const CellBlock& block, Visit&& visit)
    {
        bool visited = false;
        for (int32_t row = block.firstRow < 0 ? 0 : block.firstRow; row <= block.lastRow; ++row) {
            for (int32_t column = block.firstColumn < 0 ? 0 : block.firstColumn; column <= block.lastColumn; ++column) {
                if (static_cast<uint32_t>(column) >= columns || static_cast<uint32_t>(row) >= rows)
                    continue;
                visit(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
                visited = true;
            }
        }
        return visited;
    }

    // Overlays.
    static void EditingState();                       // texturing off, blending on
    static void Colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    static void SquareVertices(double x, double y, double half); // inside a GL_QUADS batch
    static void FilledSquare(double x, double y, double half);
    static void SquareOutline(double x, double y, double half);
    static void Quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
    static void Segment(double x0, double y0, double x1, double y1); // inside a GL_LINES batch
    // A cell's box (x0, y0) .. (x1, y1): its outline through the four corners and back (edges), or a 6-unit square
    // on each corner.
    static void CellCorners(double x0, double y0, double x1, double y1, bool edges);
    // A frame of four bands between half sizes `outer` and `inner` around (x, y), the right and lower edges one
    // unit in (the highlight of a tile, node or placement).
    static void BandFrame(double x, double y, double outer, double inner);
    // A frame of thickness t just inside the box (x0, y0) .. (x1, y1).
    static void InsideFrame(double x0, double y0, double x1, double y1, double t);
    // Each side of a box drawn as its two outer quarters, reaching `reach` beyond the corners.
    static void QuarterBrackets(double x, double y, double halfWidth, double halfHeight, double reach);
    // Two arms at each corner of the box of half sizes A and B around (x, y), armX across and armY up or down; the
    // middle of every side stays open.
    static void CornerBrackets(double x, double y, double A, double B, double armX, double armY);
    // One text line of an editing panel: a black copy one unit right and down, then the line in its colour.
    static void PanelLine(TextRenderer* renderer, const char* text, double x, double y, double red, double green,
                          double blue);
    // "Angle" and "Bearing" texts: the degree sign of the program's character set.
    static constexpr const char* kDegree = "\xA1";
};
