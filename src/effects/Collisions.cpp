// The collision grid: field set-up, per-frame clear and registration, edge steering factors.
#include "effects/Collisions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Both sides on the centre when the shrunk rectangle's sides would cross.
void Collapse(Collisions::Boundary& boundary, double centreX, double centreY)
{
    if (boundary.minX > boundary.maxX)
        boundary.minX = boundary.maxX = centreX;
    if (boundary.minY > boundary.maxY)
        boundary.minY = boundary.maxY = centreY;
}

} // namespace

Collisions collisions;
Collisions* Collisions::collisions = nullptr;

Collisions::Collisions()
    : previousInstance(collisions)
{
    Reset();
    collisions = this;
}

Collisions::~Collisions()
{
    if (collisions == this)
        collisions = previousInstance;
}

void Collisions::Reset()
{
    for (auto& column : cells)
        for (CollisionCell& cell : column)
            cell = CollisionCell {};
    for (CollisionEntry& entry : entries)
        entry = CollisionEntry {};
    entryCount = 0;
    usedCellCount = 0;
    columnCount = 0;
    rowCount = 0;
    cellScale = 1.0 / kCellSize;
    maximumGridExtent = kMaximumGridExtent;
}

bool Collisions::Initialize()
{
    Reset();
    initialized = true;
    return true;
}

void Collisions::SetCollisionField(double minX, double maxX, double minY, double maxY)
{
    fieldMinX = minX;
    fieldMinY = minY;
    fieldMaxX = maxX;
    fieldMaxY = maxY;
    fieldWidth = maxX - minX;
    fieldHeight = maxY - minY;
    gridMinX = minX - 512.0;
    gridMinY = minY - 512.0;
    gridMaxX = std::min(maxX + 512.0, gridMinX + maximumGridExtent);
    gridMaxY = std::min(maxY + 512.0, gridMinY + maximumGridExtent);
    fieldCentreX = (gridMinX + gridMaxX) * 0.5;
    fieldCentreY = (gridMinY + gridMaxY) * 0.5;
    // A field given the wrong way round (or not as numbers) uses one cell rather than a count from garbage.
    const double columns = (gridMaxX - gridMinX) / kCellSize;
    const double rows = (gridMaxY - gridMinY) / kCellSize;
    columnCount = static_cast<uint16_t>(columns >= 0.0 ? std::min<double>(std::trunc(columns) + 1.0, kCells) : 1.0);
    rowCount = static_cast<uint16_t>(rows >= 0.0 ? std::min<double>(std::trunc(rows) + 1.0, kCells) : 1.0);
    outerFlightBoundary = {gridMinX + 1024.0, gridMaxX - 1024.0, gridMinY + 1024.0, gridMaxY - 1024.0};
    innerFlightBoundary = {gridMinX + 1536.0, gridMaxX - 1536.0, gridMinY + 1536.0, gridMaxY - 1536.0};
    const double mx = std::max(2048.0, fieldWidth / 4.0);
    const double my = std::max(2048.0, fieldHeight / 4.0);
    targetFlightBoundary = {gridMinX + mx, gridMaxX - mx, gridMinY + my, gridMaxY - my};
    Collapse(outerFlightBoundary, fieldCentreX, fieldCentreY);
    Collapse(innerFlightBoundary, fieldCentreX, fieldCentreY);
    Collapse(targetFlightBoundary, fieldCentreX, fieldCentreY);
}

void Collisions::ClearCollisionField()
{
    // Every cell that got an entry, wherever it lies: a unit beyond the grid folds into a cell past the field's
    // counted ones, whose list would otherwise keep links into the entries the next step reuses (lists run into
    // each other, or in circles). Only those cells can hold a list, and a frame fills few of the 16384.
    for (uint16_t used = 0; used < usedCellCount; ++used)
        cells[usedCells[used] / kCells][usedCells[used] % kCells] = CollisionCell {};
    usedCellCount = 0;
    entryCount = 0;
}

uint16_t Collisions::CellOf(double offset, double scale)
{
    // The floor of the cell coordinate taken modulo 128, for every finite position however far outside the grid
    // (a truncation after adding 128 would go wrong below 16384 units left of the grid). Not a number: cell 0.
    const double cell = std::floor(offset * scale);
    if (!std::isfinite(cell) || std::fabs(cell) > 4.0e18)
        return 0;
    const int64_t wrapped = static_cast<int64_t>(cell) % static_cast<int64_t>(kCells);
    return static_cast<uint16_t>(wrapped < 0 ? wrapped + kCells : wrapped);
}

uint16_t Collisions::ColumnOf(double x) const
{
    return CellOf(x - gridMinX, cellScale);
}

uint16_t Collisions::RowOf(double y) const
{
    return CellOf(y - gridMinY, cellScale);
}

void Collisions::AddLargeUnit(double x, double y, double radius, uint16_t objectIndex, uint16_t typeFlags)
{
    // A unit whose position went bad is not registered rather than put in cell 0.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius))
        return;
    const uint16_t c0 = ColumnOf(x - radius);
    const uint16_t c1 = ColumnOf(x + radius);
    const uint16_t r0 = RowOf(y - radius);
    const uint16_t r1 = RowOf(y + radius);
    if (c0 > c1 || r0 > r1)
        return;
    // A unit as wide as the field spans all 16384 cells: once the entries are used up the rest add nothing, so the
    // walk stops there rather than visiting every cell left for each such unit on every step.
    for (uint16_t column = c0; column <= c1; ++column) {
        for (uint16_t row = r0; row <= r1; ++row) {
            if (entryCount >= kEntryCapacity)
                return;
            AddNewObject(column, row, objectIndex, typeFlags);
        }
    }
}

void Collisions::AddNewObject(uint16_t column, uint16_t row, uint16_t objectIndex, uint16_t typeFlags)
{
    if (entryCount >= kEntryCapacity)
        return;
    CollisionEntry& entry = entries[entryCount];
    entry.objectIndex = objectIndex;
    entry.typeFlags = typeFlags;
    entry.next = nullptr;
    CollisionCell& cell = cells[column % kCells][row % kCells];
    if (cell.last != nullptr) {
        cell.last->next = &entry;
    } else {
        cell.first = &entry;
        usedCells[usedCellCount++] = static_cast<uint16_t>(column % kCells * kCells + row % kCells);
    }
    cell.last = &entry;
    ++cell.count;
    ++entryCount;
}

void Collisions::AddPointUnit(double x, double y, uint16_t, uint16_t* column, uint16_t* row) const
{
    if (column != nullptr)
        *column = ColumnOf(x);
    if (row != nullptr)
        *row = RowOf(y);
}

double Collisions::GetEdgeVelocityFraction(double x, double y) const
{
    const Boundary& inner = innerFlightBoundary;
    if (x >= inner.minX && x <= inner.maxX && y >= inner.minY && y <= inner.maxY)
        return 1.0;
    const Boundary& outer = outerFlightBoundary;
    double fx = 1.0;
    if (x < outer.minX)
        fx = 1.0 - (outer.minX - x) / 512.0;
    else if (x > outer.maxX)
        fx = 1.0 - (x - outer.maxX) / 512.0;
    double fy = 1.0;
    if (y < outer.minY)
        fy = 1.0 - (outer.minY - y) / 512.0;
    else if (y > outer.maxY)
        fy = 1.0 - (y - outer.maxY) / 512.0;
    return std::min(std::max(fx, 0.0), std::max(fy, 0.0));
}

void Collisions::GetEdgeMovementParameters(double x, double y, double heading, double* speedFactor,
                                           double* turnFactor) const
{
    const double bearing = kPi / 2.0 - std::atan2(fieldCentreY - y, fieldCentreX - x);
    double d = heading - bearing;
    if (d > kPi)
        d -= 2.0 * kPi;
    else if (d < -kPi)
        d += 2.0 * kPi;
    double a = 1.0;
    double c = 0.0;
    if (d > -kPi / 2.0 && d < kPi / 2.0) {
        a = (1.0 - std::cos(2.0 * d)) / 2.0;
        c = 1.0 - a;
    }
    const double speed = a * GetEdgeVelocityFraction(x, y) + c;
    const double turn = speed == 0.0 ? 2.0 : std::min(1.0 / speed, 2.0);
    if (speedFactor != nullptr)
        *speedFactor = speed;
    if (turnFactor != nullptr)
        *turnFactor = turn;
}

void Collisions::MovePointInsideTargetFlightBoundary(double x, double y, double* outX, double* outY) const
{
    if (outX != nullptr)
        *outX = std::clamp(x, targetFlightBoundary.minX, targetFlightBoundary.maxX);
    if (outY != nullptr)
        *outY = std::clamp(y, targetFlightBoundary.minY, targetFlightBoundary.maxY);
}
