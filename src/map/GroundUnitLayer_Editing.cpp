// The map editor's operations on the ground unit placements: handles, picking, path shaping, area edits, overlays.
#include "map/GroundUnitLayer.h"

#include "map/MapFamilyConnections.h"
#include "map/PlacementEditing.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "shell/ScenarioConnections.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using Entry = GroundUnitLayer::GroundUnitLayerGroundUnit;
using Family = MapFamilyConnections;
// Angles are in radians throughout; the path's along direction is (sin pathAngle, cos pathAngle),
// so π/2 lays the length along +x.
constexpr double kPi = std::numbers::pi;

// Without a unit or a motionType hook this returns 0, which leaves the placement with only its
// centre handle.
uint32_t MotionType(const Entry& entry)
{
    if (entry.groundUnit == nullptr || Family::groundUnits.motionType == nullptr)
        return 0;
    return Family::groundUnits.motionType(entry.groundUnit);
}

// The centre always exists. Length ends need motion 2 to 9. Height ends and corners need 4 to 9.
// kManipulatorNone and values past the fourth corner fall outside every range and give false.
bool HandleExists(const Entry& entry, GroundUnitLayer::Manipulator handle)
{
    if (handle == GroundUnitLayer::kManipulatorCenter)
        return true;
    const uint32_t motion = MotionType(entry);
    if (handle == GroundUnitLayer::kManipulatorLengthEnd || handle == GroundUnitLayer::kManipulatorOppositeLengthEnd)
        return motion >= 2 && motion <= 9;
    return handle >= GroundUnitLayer::kManipulatorHeightEnd && handle <= GroundUnitLayer::kManipulatorFourthCorner
        && motion >= 4 && motion <= 9;
}

// Only one turn is added or removed, so only inputs in [−2π, 4π) come out in [0, 2π). For example,
// −π/2 becomes 3π/2.
double Normalised(double angle)
{
    if (angle < 0.0)
        return angle + 2 * kPi;
    if (angle >= 2 * kPi)
        return angle - 2 * kPi;
    return angle;
}

// Holds a side to 32 .. 2048; for example, 10 becomes 32 and 5000 becomes 2048.
double Clamped(double side)
{
    return side < GroundUnitLayer::kShortestPath ? GroundUnitLayer::kShortestPath
                                                 : std::min(side, GroundUnitLayer::kLongestPath);
}

// A point of the path frame: centre + along a + across c.
void PathPoint(const Entry& entry, double along, double across, double* x, double* y)
{
    // Along runs (sin a, cos a) and across runs (cos a, −sin a). With a = 0, along 10 gives (x, y
    // + 10) and across 10 gives (x + 10, y).
    const double s = std::sin(entry.pathAngle);
    const double c = std::cos(entry.pathAngle);
    *x = entry.x + along * s + across * c;
    *y = entry.y + along * c - across * s;
}

// The eight handles other than the centre, in the order in which picking offers them and
// DrawHandles draws them.
constexpr GroundUnitLayer::Manipulator kPathHandles[] = {
    GroundUnitLayer::kManipulatorLengthEnd, GroundUnitLayer::kManipulatorHeightEnd,
    GroundUnitLayer::kManipulatorOppositeLengthEnd, GroundUnitLayer::kManipulatorOppositeHeightEnd,
    GroundUnitLayer::kManipulatorFirstCorner, GroundUnitLayer::kManipulatorSecondCorner,
    GroundUnitLayer::kManipulatorThirdCorner, GroundUnitLayer::kManipulatorFourthCorner};

} // namespace

// The outputs are optional. A handle that HandleExists rejects yields false and leaves x and y
// untouched.
bool GroundUnitLayer::GetManipulatorLocation(const Entry* entry, Manipulator manipulator, double* x, double* y)
{
    if (entry == nullptr || manipulator == kManipulatorNone || manipulator > kManipulatorFourthCorner
        || !HandleExists(*entry, manipulator))
        return false;
    // Handles lie at half the sides. For example, with pathLength 256 and pathAngle π/2, the
    // length end is at (x + 128, y).
    const double l = entry->pathLength / 2;
    const double h = entry->pathHeight / 2;
    double along = 0.0;
    double across = 0.0;
    switch (manipulator) {
    case kManipulatorLengthEnd: along = l; break;
    case kManipulatorHeightEnd: across = h; break;
    case kManipulatorOppositeLengthEnd: along = -l; break;
    case kManipulatorOppositeHeightEnd: across = -h; break;
    case kManipulatorFirstCorner: along = l; across = h; break;
    case kManipulatorSecondCorner: along = -l; across = h; break;
    case kManipulatorThirdCorner: along = -l; across = -h; break;
    case kManipulatorFourthCorner: along = l; across = -h; break;
    default: break;
    }
    double px = 0.0;
    double py = 0.0;
    PathPoint(*entry, along, across, &px, &py);
    if (x != nullptr)
        *x = px;
    if (y != nullptr)
        *y = py;
    return true;
}

bool GroundUnitLayer::ConvertPositionToGroundUnit(double x, double y, double viewX, double viewY, Entry** entry,
                                                  Manipulator* manipulator) const
{
    if (!initialized) {
        LOG_MESSAGE("The ground unit layer is not initialized.");
        return false;
    }
    if (entries.Count() == 0 || entries.Empty())
        return false;
    // Distances are measured from the map point, so that view offsets line up with the entries'
    // map coordinates.
    MapEditing::NearestHandle<Entry, Manipulator> nearest {x + viewX, y + viewY};
    // Every entry offers each existing path handle and then its centre. Choosing among them and
    // accepting the pick are left to NearestHandle and Accepted.
    for (Entry* candidate = entries.Head(); candidate != nullptr; candidate = candidate->next) {
        for (Manipulator handle : kPathHandles) {
            double hx = 0.0;
            double hy = 0.0;
            if (GetManipulatorLocation(candidate, handle, &hx, &hy))
                nearest.Offer(candidate, handle, hx, hy);
        }
        nearest.Offer(candidate, kManipulatorCenter, candidate->x, candidate->y);
    }
    if (!PlacementEditing::Accepted(nearest, kManipulatorCenter))
        return false;
    if (entry != nullptr)
        *entry = nearest.entry;
    if (manipulator != nullptr)
        *manipulator = nearest.handle;
    return true;
}

// Returns the picked entry's centre in view coordinates, which undoes the view offset. The fifth
// argument is ignored.
bool GroundUnitLayer::ConvertPositionToGroundUnitPosition(double x, double y, double viewX, double viewY, double,
                                                          double* entryX, double* entryY) const
{
    Entry* picked = nullptr;
    if (!ConvertPositionToGroundUnit(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (entryX != nullptr)
        *entryX = picked->x - viewX;
    if (entryY != nullptr)
        *entryY = picked->y - viewY;
    return true;
}

bool GroundUnitLayer::SetNewGroundUnitPosition(Entry* entry, double x, double y, Manipulator manipulator)
{
    if (!initialized || entry == nullptr)
        return false;
    // dx, dy, alpha and reach describe the point as seen from the centre. Reach is twice the
    // distance, because a handle sits at half a side.
    const double dx = x - entry->x;
    const double dy = y - entry->y;
    const double alpha = std::atan2(dy, dx);
    const double reach = 2.0 * std::sqrt(dx * dx + dy * dy);
    // beta is the angle of the path's diagonal measured from its height axis; the corner cases use
    // it to keep the length-to-height ratio.
    const double beta = std::atan2(entry->pathLength, entry->pathHeight);
    switch (manipulator) {
    case kManipulatorCenter:
        // Moving the centre leaves the path's angle and sides as they are, so the whole path moves
        // with it.
        entry->x = x;
        entry->y = y;
        break;
    case kManipulatorLengthEnd:
        // This turns the along direction toward the point: sin(π/2 − α) = cos α. A point 100 to
        // the right gives α = 0, pathAngle π/2 and length 200. The result lies in [−π/2, 3π/2).
        entry->pathAngle = kPi / 2 - alpha;
        entry->pathLength = Clamped(reach);
        break;
    case kManipulatorOppositeLengthEnd:
        entry->pathAngle = Normalised(kPi / 2 - alpha + kPi);
        entry->pathLength = Clamped(reach);
        break;
    case kManipulatorHeightEnd:
        // With pathAngle −α, the across direction (cos a, −sin a) equals (cos α, sin α), so the
        // height end faces the point.
        entry->pathAngle = Normalised(-alpha);
        entry->pathHeight = Clamped(reach);
        break;
    case kManipulatorOppositeHeightEnd:
        entry->pathAngle = Normalised(kPi - alpha);
        entry->pathHeight = Clamped(reach);
        break;
    case kManipulatorFirstCorner:
    case kManipulatorSecondCorner:
    case kManipulatorThirdCorner:
    case kManipulatorFourthCorner:
        // Each corner's offset from the along axis is ±beta. Scaling the new diagonal by sin and
        // cos of beta keeps the ratio: a 256 by 256 path with its corner dragged to 100 away gets
        // beta π/4 and becomes about 141.4 by 141.4. Clamping comes afterwards, so it can break
        // the ratio.
        entry->pathAngle = Normalised(manipulator == kManipulatorFirstCorner    ? beta - alpha
                                      : manipulator == kManipulatorSecondCorner ? -alpha - beta
                                      : manipulator == kManipulatorThirdCorner  ? kPi - alpha + beta
                                                                                : kPi - alpha - beta);
        entry->pathLength = Clamped(reach * std::sin(beta));
        entry->pathHeight = Clamped(reach * std::cos(beta));
        break;
    default:
        break;
    }
    // Re-places the unit with its path and removes the entry if its ID is flagged.
    ProcessGroundUnitLayerGroundUnit(entry);
    return true;
}

void GroundUnitLayer::StopIfDropped(Entry& entry, uint32_t resourceID) const
{
    if (entry.groundUnit == nullptr)
        return;
    uint32_t index = 0;
    const ResourceManager* store = ScenarioConnections::GetStore(ScenarioConnections::Store::GroundUnits);
    // With no store, only kNone counts as dropped. A known ID keeps the running unit.
    const bool dropped = resourceID == kNone || (store != nullptr && !store->GetResourceIndex(resourceID, &index));
    if (!dropped)
        return;
    // The unit is stopped before its pointer is cleared, and the pool is updated afterwards.
    if (Family::groundUnits.stop != nullptr)
        Family::groundUnits.stop(entry.groundUnit);
    entry.groundUnit = nullptr;
    if (Family::groundUnits.updatePool != nullptr)
        Family::groundUnits.updatePool();
}

bool GroundUnitLayer::SetGroundUnitProperties(Entry* entry, uint32_t resourceID)
{
    if (!initialized || entry == nullptr)
        return false;
    // This must run before the ID is replaced, so that an entry about to be dropped leaves no
    // running unit in the pool.
    StopIfDropped(*entry, resourceID);
    entry->resourceID = resourceID;
    ProcessGroundUnitLayerGroundUnit(entry);
    return true;
}

bool GroundUnitLayer::AddNewGroundUnit(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    if (!initialized)
        return false;
    auto* entry = new (std::nothrow) Entry;
    if (entry == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for a new ground unit.", sizeof(Entry));
        return false;
    }
    entry->resourceID = resourceID;
    // ProcessEntry overwrites this 0 when the store is present and the ID resolves.
    entry->resourceIndex = 0;
    entry->x = x + viewX;
    entry->y = y + viewY;
    entry->bearing = 0.0;
    // A new placement gets a 256 by 256 path with its length along +x and bearing 0. The view
    // offset is added to give its map position.
    entry->pathAngle = kPi / 2;
    entry->pathLength = 256.0;
    entry->pathHeight = 256.0;
    ProcessEntry(*entry, true, true);
    entries.Append(entry);
    return true;
}

void GroundUnitLayer::DeleteAllGroundUnits()
{
    // Unlike Reset, this leaves the layer initialised, so adding can continue.
    entries.Clear();
}

bool GroundUnitLayer::ConvertRectangleToGroundUnitLocations(double x1, double y1, double x2, double y2) const
{
    // The empty callback only counts; the result is true when at least one entry lies in the
    // rectangle.
    return PlacementEditing::ForEachInside(entries, x1, y1, x2, y2, [](const Entry&) {}) > 0;
}

bool GroundUnitLayer::FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2)
{
    if (!initialized)
        return false;
    (void)PlacementEditing::ForEachInside(entries, x1, y1, x2, y2, [&](Entry& entry) {
        // Each entry inside gets the ID. The whole-layer pass afterwards resolves the IDs and
        // drops the entries whose ID is unknown.
        StopIfDropped(entry, resourceID);
        entry.resourceID = resourceID;
    });
    ProcessGroundUnitLayer();
    return true;
}

bool GroundUnitLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                                double dy)
{
    // A zero offset is rejected before the list is touched.
    if (!initialized || (dx == 0.0 && dy == 0.0))
        return false;
    PlacementEditing::MoveOrCopy(entries, &Entry::groundUnit, move, x1, y1, x2, y2, dx, dy);
    ProcessGroundUnitLayer();
    return true;
}

uint32_t GroundUnitLayer::GetGroundUnitResourceID(const Entry* entry) const
{
    // kNone stands for both an uninitialised layer and a null entry.
    return initialized && entry != nullptr ? entry->resourceID : kNone;
}

bool GroundUnitLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    return initialized && MapEditing::IsResourceIDUsed(entries, resourceID, count);
}

Entry* GroundUnitLayer::GetTailOfGroundUnitList() const
{
    return MapEditing::WalkToTail(entries);
}

void GroundUnitLayer::Update(double targetX, double targetY)
{
    // Each unit runs one step toward the target. An entry without a unit is reported and skipped.
    for (Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
        if (entry->groundUnit == nullptr) {
            LOG_ASSERT("Ground unit is NULL for some reason.");
            continue;
        }
        if (Family::groundUnits.update != nullptr)
            Family::groundUnits.update(entry->groundUnit, targetX, targetY);
    }
}

void GroundUnitLayer::DrawGroundUnitLayer(double left, double right, double bottom, double top) const
{
    for (const Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
        if (PlacementEditing::Visible(*entry, left, right, bottom, top))
            DrawGroundUnitLayerGroundUnit(entry, 0.0, 0.0);
    }
}

void GroundUnitLayer::DrawGroundUnitLayerGroundUnit(const Entry* entry, double, double) const
{
    if (entry == nullptr || entry->resourceID == kNone || entry->groundUnit == nullptr
        || Family::groundUnits.draw == nullptr)
        return;
    // Texturing is switched on before the family draws the unit.
    glEnable(GL_TEXTURE_2D);
    Family::groundUnits.draw(entry->groundUnit);
}

void GroundUnitLayer::DrawGroundUnitLayerGroundUnitNodes(double left, double right, double bottom, double top,
                                                         double) const
{
    PlacementEditing::DrawBoxCorners(entries, left, right, bottom, top);
}

void GroundUnitLayer::DrawHandles(const Entry& entry, double originX, double originY)
{
    // Only the path handles get squares; the centre is not drawn here. Entries without path motion
    // draw nothing.
    for (Manipulator handle : kPathHandles) {
        double hx = 0.0;
        double hy = 0.0;
        if (GetManipulatorLocation(&entry, handle, &hx, &hy))
            MapEditing::FilledSquare(hx - originX, hy - originY, 4.0);
    }
}

// Motions 2 and 3 draw the length line. 4 to 9 add the height line. 4 to 6 add an ellipse, with a
// second one 4 smaller for 6. 7 to 9 add the corner rectangle.
void GroundUnitLayer::DrawPath(const Entry& entry, double originX, double originY)
{
    const uint32_t motion = MotionType(entry);
    if (motion < 2 || motion > 9)
        return;
    const auto line = [&](Manipulator from, Manipulator to) {
        double ax = 0.0;
        double ay = 0.0;
        double bx = 0.0;
        double by = 0.0;
        (void)GetManipulatorLocation(&entry, from, &ax, &ay);
        (void)GetManipulatorLocation(&entry, to, &bx, &by);
        glBegin(GL_LINES);
        MapEditing::Segment(ax - originX, ay - originY, bx - originX, by - originY);
        glEnd();
    };
    const auto ellipse = [&](double length, double height) {
        glBegin(GL_LINE_LOOP);
        // 33 vertices make the last one repeat the first; GL_LINE_LOOP closes the shape anyway.
        for (uint32_t i = 0; i <= 32; ++i) {
            const double t = 2 * kPi * i / 32;
            double px = 0.0;
            double py = 0.0;
            // At t = 0 the point is the height end, and at t = π/2 it is the length end.
            PathPoint(entry, length / 2 * std::sin(t), height / 2 * std::cos(t), &px, &py);
            glVertex2d(px - originX, py - originY);
        }
        glEnd();
    };
    line(kManipulatorOppositeLengthEnd, kManipulatorLengthEnd);
    if (motion < 4)
        return;
    line(kManipulatorOppositeHeightEnd, kManipulatorHeightEnd);
    if (motion <= 6) {
        ellipse(entry.pathLength, entry.pathHeight);
        if (motion == 6)
            ellipse(entry.pathLength - 4, entry.pathHeight - 4);
        return;
    }
    glBegin(GL_LINE_LOOP);
    // Fourth, first, second and third corner walk the rectangle's edge in order, so the loop does
    // not cross itself.
    for (Manipulator corner : {kManipulatorFourthCorner, kManipulatorFirstCorner, kManipulatorSecondCorner,
                               kManipulatorThirdCorner}) {
        double px = 0.0;
        double py = 0.0;
        (void)GetManipulatorLocation(&entry, corner, &px, &py);
        glVertex2d(px - originX, py - originY);
    }
    glEnd();
}

void GroundUnitLayer::DrawGroundUnitLayerGroundUnitEdges(double left, double right, double bottom, double top) const
{
    // Outlines are drawn relative to the viewport's left-bottom corner, and only for entries whose
    // box is visible.
    MapEditing::EditingState();
    for (const Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
        if (!PlacementEditing::Visible(*entry, left, right, bottom, top))
            continue;
        PlacementEditing::Colour(*entry);
        DrawHandles(*entry, left, bottom);
        PlacementEditing::DrawBoxOutline(*entry, left, bottom);
        DrawPath(*entry, left, bottom);
    }
}

bool GroundUnitLayer::DrawGroundUnitGrid(const Entry* entry, double viewX, double viewY, double zoom) const
{
    if (entry == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    DrawHandles(*entry, viewX, viewY);
    // Below zoom 0.25 only the handles are drawn. Brackets are 8 at zoom 1 and above, and 4 below
    // it.
    if (zoom < 0.25)
        return true;
    MapEditing::QuarterBrackets(entry->x - viewX, entry->y - viewY, entry->halfWidth, entry->halfHeight,
                                zoom >= 1.0 ? 8.0 : 4.0);
    DrawPath(*entry, viewX, viewY);
    const uint32_t motion = MotionType(*entry);
    // Motions 2 to 5 also get outlined squares over the two length ends.
    if (motion >= 2 && motion <= 5) {
        for (Manipulator end : {kManipulatorOppositeLengthEnd, kManipulatorLengthEnd}) {
            double px = 0.0;
            double py = 0.0;
            (void)GetManipulatorLocation(entry, end, &px, &py);
            MapEditing::SquareOutline(px - viewX, py - viewY, 4.0);
        }
    }
    return true;
}

bool GroundUnitLayer::DrawGroundUnitGrid(double x, double y, double viewX, double viewY, double zoom) const
{
    Entry* picked = nullptr;
    if (!ConvertPositionToGroundUnit(x, y, viewX, viewY, &picked, nullptr))
        return false;
    return DrawGroundUnitGrid(picked, viewX, viewY, zoom);
}

bool GroundUnitLayer::DrawHighlightedGroundUnit(const Entry* entry, double viewX, double viewY, double zoom) const
{
    if (entry == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    DrawHandles(*entry, viewX, viewY);
    PlacementEditing::DrawFrame(*entry, viewX, viewY, zoom);
    const uint32_t motion = MotionType(*entry);
    // Entries without path motion get only their handles and frame, with no path and no text
    // panel.
    if (motion < 2 || motion > 9)
        return true;
    DrawPath(*entry, viewX, viewY);
    glEnable(GL_TEXTURE_2D);
    TextRenderer* renderer = TextRenderer::textRenderer;
    // The text sits 64 to the right of the centre, with lines stacked upward from 32 to 80 above
    // it.
    const double tx = entry->x - viewX + 64;
    const double ty = entry->y - viewY;
    // The description line is taken from the store's record at the entry's resourceIndex and is
    // left out when there is none.
    const MResource* record = ScenarioConnections::GetRecord(ScenarioConnections::Store::GroundUnits, entry->resourceIndex);
    if (record != nullptr)
        MapEditing::PanelLine(renderer, record->GetResourceDescription(), tx, ty + 80, 1, 1, 1);
    char line[128];
    snprintf(line, sizeof(line), "(x,y) = (%0.1f,%0.1f)", entry->x, entry->y);
    MapEditing::PanelLine(renderer, line, tx, ty + 64, 1, 1, 0);
    // 57.29577951308232 is 180/π, which turns the stored radians into degrees for display.
    snprintf(line, sizeof(line), "Bearing %0.1f%s    Angle %0.1f%s", 57.29577951308232 * entry->bearing + 0.001,
             MapEditing::kDegree, 57.29577951308232 * entry->pathAngle + 0.001, MapEditing::kDegree);
    MapEditing::PanelLine(renderer, line, tx, ty + 48, 1, 1, 0);
    snprintf(line, sizeof(line), "Length %0.1f    Height %0.1f", entry->pathLength + 0.001, entry->pathHeight + 0.001);
    MapEditing::PanelLine(renderer, line, tx, ty + 32, 1, 1, 0);
    return true;
}

bool GroundUnitLayer::DrawHighlightedGroundUnit(double x, double y, double viewX, double viewY, Entry** entry,
                                                double zoom) const
{
    // Picks the entry, reports it through the optional out pointer, then highlights it.
    Entry* picked = nullptr;
    if (!ConvertPositionToGroundUnit(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (entry != nullptr)
        *entry = picked;
    return DrawHighlightedGroundUnit(picked, viewX, viewY, zoom);
}

void GroundUnitLayer::DrawRectangleGroundUnit(const Entry* entry, double viewX, double viewY, double) const
{
    if (entry != nullptr)
        PlacementEditing::DrawBox(*entry, viewX, viewY);
}

bool GroundUnitLayer::DrawRectangleOfGroundUnits(double x1, double y1, double x2, double y2, double viewX,
                                                 double viewY, double) const
{
    // Returns true only when a box was drawn for at least one entry inside the rectangle.
    return PlacementEditing::ForEachInside(entries, x1, y1, x2, y2,
                                           [&](const Entry& entry) { PlacementEditing::DrawBox(entry, viewX, viewY); }) > 0;
}

void GroundUnitLayer::DrawRectangleMovedGroundUnit(const Entry* entry, double dx, double dy, double viewX,
                                                   double viewY, double) const
{
    if (entry != nullptr)
        PlacementEditing::DrawMovedBox(*entry, dx, dy, viewX, viewY);
}

void GroundUnitLayer::DrawRectangleOfMovedGroundUnits(double x1, double y1, double x2, double y2, double dx, double dy,
                                                      double viewX, double viewY, double) const
{
    (void)PlacementEditing::ForEachInside(entries, x1, y1, x2, y2, [&](const Entry& entry) {
        // Previews each enclosed entry's box shifted by dx and dy, without changing the entry.
        PlacementEditing::DrawMovedBox(entry, dx, dy, viewX, viewY);
    });
}
