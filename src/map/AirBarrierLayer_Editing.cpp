// The map editor's operations on the air barrier placements: handles, picking, turning, area edits and overlays.
#include "map/AirBarrierLayer.h"

#include "map/MapFamilyConnections.h"
#include "map/PlacementEditing.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "shell/ScenarioConnections.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using Entry = AirBarrierLayer::AirBarrierLayerAirBarrier;
using Family = MapFamilyConnections;
constexpr double kPi = std::numbers::pi;

} // namespace

// Computes a handle's map point. The centre is the placement's own (x, y); an end lies half the
// barrier type's length along the axis, plus for the first end and minus for the second. Example:
// centre (100, 50), length 40 and angle pi/2 put the first end at (120, 50) and the second at (80,
// 50). It fails for no handle, an unknown handle number, or an end of a placement with no started
// barrier or no length hook. Either output pointer may be null.
bool AirBarrierLayer::GetManipulatorLocation(const Entry* entry, Manipulator manipulator, double* x, double* y)
{
    if (entry == nullptr || manipulator == kManipulatorNone || manipulator > kManipulatorSecondEnd)
        return false;
    double px = entry->x;
    double py = entry->y;
    if (manipulator != kManipulatorCenter) {
        if (entry->airBarrier == nullptr || Family::airBarriers.length == nullptr)
            return false;
        const double half = 0.5 * static_cast<double>(Family::airBarriers.length(entry->airBarrier));
        const double sign = manipulator == kManipulatorFirstEnd ? 1.0 : -1.0;
        px += sign * half * std::sin(entry->angle);
        py += sign * half * std::cos(entry->angle);
    }
    if (x != nullptr)
        *x = px;
    if (y != nullptr)
        *y = py;
    return true;
}

// Finds the handle nearest the map point (x + viewX, y + viewY) across every placement, then lets
// PlacementEditing::Accepted decide whether that nearest handle counts as a hit. Either output
// pointer may be null.
bool AirBarrierLayer::ConvertPositionToAirBarrier(double x, double y, double viewX, double viewY, Entry** entry,
                                                  Manipulator* manipulator) const
{
    if (!initialized) {
        LOG_MESSAGE("The air barrier layer is not initialized.");
        return false;
    }
    if (entries.Count() == 0 || entries.Empty())
        return false;
    MapEditing::NearestHandle<Entry, Manipulator> nearest {x + viewX, y + viewY};
    for (Entry* candidate = entries.Head(); candidate != nullptr; candidate = candidate->next) {
        // A placement without a started barrier offers only its centre, since
        // GetManipulatorLocation refuses its ends.
        for (Manipulator handle : {kManipulatorFirstEnd, kManipulatorSecondEnd, kManipulatorCenter}) {
            double hx = 0.0;
            double hy = 0.0;
            if (GetManipulatorLocation(candidate, handle, &hx, &hy))
                nearest.Offer(candidate, handle, hx, hy);
        }
    }
    if (!PlacementEditing::Accepted(nearest, kManipulatorCenter))
        return false;
    if (entry != nullptr)
        *entry = nearest.entry;
    if (manipulator != nullptr)
        *manipulator = nearest.handle;
    return true;
}

// Reports the picked placement's centre in view coordinates, undoing the viewX and viewY offset
// used when picking; which handle was hit is not used.
bool AirBarrierLayer::ConvertPositionToAirBarrierPosition(double x, double y, double viewX, double viewY, double,
                                                          double* entryX, double* entryY) const
{
    Entry* picked = nullptr;
    if (!ConvertPositionToAirBarrier(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (entryX != nullptr)
        *entryX = picked->x - viewX;
    if (entryY != nullptr)
        *entryY = picked->y - viewY;
    return true;
}

bool AirBarrierLayer::SetNewAirBarrierPosition(Entry* entry, double x, double y, Manipulator manipulator)
{
    if (!initialized || entry == nullptr)
        return false;
    if (manipulator == kManipulatorCenter) {
        entry->x = x;
        entry->y = y;
    } else if (manipulator == kManipulatorFirstEnd || manipulator == kManipulatorSecondEnd) {
        // Solves for (sin angle, cos angle) pointing from the centre to the point. A point
        // straight to the right gives pi/2 - 0 = pi/2; a point straight below gives pi/2 + pi/2 =
        // pi; a point to the left gives -pi/2, which the wrap turns into 3 pi/2.
        double angle = kPi / 2 - std::atan2(y - entry->y, x - entry->x);
        if (angle < 0.0)
            angle += 2 * kPi;
        else if (angle >= 2 * kPi)
            angle -= 2 * kPi;
        // The second end points the other way; its angle is left in [pi, 3 pi).
        if (manipulator == kManipulatorSecondEnd)
            angle += kPi;
        entry->angle = angle;
    }
    // Either change runs through ProcessAirBarrierLayerAirBarrier, so the placement is processed
    // again with its new centre or angle.
    ProcessAirBarrierLayerAirBarrier(entry);
    return true;
}

// Stops and forgets the placement's started barrier when the new type can't keep it: the type is
// kNone, or the air barrier store exists and has no record for it. When there is no store, the
// barrier is kept. After a stop, the pool is told to update.
void AirBarrierLayer::StopIfDropped(Entry& entry, uint32_t resourceID) const
{
    if (entry.airBarrier == nullptr)
        return;
    uint32_t index = 0;
    const ResourceManager* store = ScenarioConnections::GetStore(ScenarioConnections::Store::AirBarriers);
    if (resourceID != kNone && (store == nullptr || store->GetResourceIndex(resourceID, &index)))
        return;
    if (Family::airBarriers.stop != nullptr)
        Family::airBarriers.stop(entry.airBarrier);
    entry.airBarrier = nullptr;
    if (Family::airBarriers.updatePool != nullptr)
        Family::airBarriers.updatePool();
}

bool AirBarrierLayer::SetAirBarrierProperties(Entry* entry, uint32_t resourceID)
{
    if (!initialized || entry == nullptr)
        return false;
    // The old barrier is dealt with before the type changes; processing then takes the placement
    // on with its new type.
    StopIfDropped(*entry, resourceID);
    entry->resourceID = resourceID;
    ProcessAirBarrierLayerAirBarrier(entry);
    return true;
}

bool AirBarrierLayer::AddNewAirBarrier(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    if (!initialized)
        return false;
    auto* entry = new (std::nothrow) Entry;
    if (entry == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for a new air barrier.", sizeof(Entry));
        return false;
    }
    entry->resourceID = resourceID;
    entry->resourceIndex = 0;
    // The new placement sits at the clicked map point with angle zero, so its axis runs along (0,
    // 1).
    entry->x = x + viewX;
    entry->y = y + viewY;
    entry->angle = 0.0;
    // Failed starts are reported here, and the placement is appended whether or not its barrier
    // started.
    ProcessEntry(*entry, true);
    entries.Append(entry);
    return true;
}

void AirBarrierLayer::DeleteAllAirBarriers()
{
    entries.Clear();
}

void AirBarrierLayer::TrimAirBarrierList()
{
    DropFlagged();
}

bool AirBarrierLayer::ConvertRectangleToAirBarrierLocations(double x1, double y1, double x2, double y2) const
{
    // Counts the placements inside the rectangle with a visitor that does nothing; the result is
    // true when at least one lies inside.
    return PlacementEditing::ForEachInside(entries, x1, y1, x2, y2, [](const Entry&) {}) > 0;
}

bool AirBarrierLayer::FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2)
{
    if (!initialized)
        return false;
    (void)PlacementEditing::ForEachInside(entries, x1, y1, x2, y2, [&](Entry& entry) {
        // Each placement inside keeps its barrier only if the new type is still known to the
        // store; its type is set either way.
        StopIfDropped(entry, resourceID);
        entry.resourceID = resourceID;
    });
    // The whole layer is processed once, after every type inside the rectangle is set, rather than
    // once per placement.
    ProcessAirBarrierLayer();
    return true;
}

bool AirBarrierLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                                double dy)
{
    // A zero offset is refused, so nothing is moved or copied onto its own spot.
    if (!initialized || (dx == 0.0 && dy == 0.0))
        return false;
    PlacementEditing::MoveOrCopy(entries, &Entry::airBarrier, move, x1, y1, x2, y2, dx, dy);
    // As after a fill, the whole layer is processed after the move or copy.
    ProcessAirBarrierLayer();
    return true;
}

uint32_t AirBarrierLayer::GetAirBarrierResourceID(const Entry* entry) const
{
    // kNone is the answer both for an uninitialized layer and for a null placement.
    return initialized && entry != nullptr ? entry->resourceID : kNone;
}

bool AirBarrierLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    return initialized && MapEditing::IsResourceIDUsed(entries, resourceID, count);
}

Entry* AirBarrierLayer::GetTailOfAirBarrierList() const
{
    return MapEditing::WalkToTail(entries);
}

void AirBarrierLayer::Update(double targetX, double targetY)
{
    // Passes the target point to the update hook of each started barrier. A placement without a
    // barrier is logged through LOG_ASSERT and skipped, and the walk goes on.
    for (Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
        if (entry->airBarrier == nullptr) {
            LOG_ASSERT("Air barrier is NULL for some reason.");
            continue;
        }
        if (Family::airBarriers.update != nullptr)
            Family::airBarriers.update(entry->airBarrier, targetX, targetY);
    }
}

void AirBarrierLayer::DrawAirBarrierLayer(double left, double right, double bottom, double top) const
{
    for (const Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
        // Only the placements that PlacementEditing::Visible accepts for the view bounds are
        // drawn, each in map coordinates.
        if (PlacementEditing::Visible(*entry, left, right, bottom, top))
            DrawAirBarrierLayerAirBarrier(entry, 0.0, 0.0);
    }
}

void AirBarrierLayer::DrawAirBarrierLayerAirBarrier(const Entry* entry, double, double) const
{
    // Nothing is drawn for a placement with no type or no started barrier, or when no draw hook is
    // set.
    if (entry == nullptr || entry->resourceID == kNone || entry->airBarrier == nullptr
        || Family::airBarriers.draw == nullptr)
        return;
    // Texturing is switched on before the barrier's own draw hook runs.
    glEnable(GL_TEXTURE_2D);
    Family::airBarriers.draw(entry->airBarrier);
}

void AirBarrierLayer::DrawAirBarrierLayerAirBarrierNodes(double left, double right, double bottom, double top,
                                                         double) const
{
    PlacementEditing::DrawBoxCorners(entries, left, right, bottom, top);
}

// Draws both ends relative to the origin: as 4-unit filled squares, or, with outlines set, as one
// line from the second end to the first. Nothing is drawn when either end has no location, as for
// a placement without a started barrier.
void AirBarrierLayer::DrawEnds(const Entry& entry, double originX, double originY, bool outlines)
{
    double firstX = 0.0;
    double firstY = 0.0;
    double secondX = 0.0;
    double secondY = 0.0;
    if (!GetManipulatorLocation(&entry, kManipulatorFirstEnd, &firstX, &firstY)
        || !GetManipulatorLocation(&entry, kManipulatorSecondEnd, &secondX, &secondY))
        return;
    if (!outlines) {
        MapEditing::FilledSquare(firstX - originX, firstY - originY, 4.0);
        MapEditing::FilledSquare(secondX - originX, secondY - originY, 4.0);
        return;
    }
    glBegin(GL_LINES);
    MapEditing::Segment(secondX - originX, secondY - originY, firstX - originX, firstY - originY);
    glEnd();
}

void AirBarrierLayer::DrawAirBarrierLayerAirBarrierEdges(double left, double right, double bottom, double top) const
{
    MapEditing::EditingState();
    for (const Entry* entry = entries.Head(); entry != nullptr; entry = entry->next) {
        if (!PlacementEditing::Visible(*entry, left, right, bottom, top))
            continue;
        // For each visible placement, the drawing goes in this order: colour, end squares, box
        // outline, then the axis line, all relative to the view's left and bottom.
        PlacementEditing::Colour(*entry);
        DrawEnds(*entry, left, bottom, false);
        PlacementEditing::DrawBoxOutline(*entry, left, bottom);
        DrawEnds(*entry, left, bottom, true);
    }
}

bool AirBarrierLayer::DrawAirBarrierGrid(const Entry* entry, double viewX, double viewY, double zoom) const
{
    if (entry == nullptr)
        return false;
    // The overlay is drawn untextured.
    glDisable(GL_TEXTURE_2D);
    DrawEnds(*entry, viewX, viewY, false);
    // Below zoom 0.25 only the end squares are drawn. From 0.25 upward the quarter brackets are
    // added, sized 8 from zoom 1 and 4 below it, followed by the axis line and outlined squares at
    // both ends.
    if (zoom < 0.25)
        return true;
    MapEditing::QuarterBrackets(entry->x - viewX, entry->y - viewY, entry->halfWidth, entry->halfHeight,
                                zoom >= 1.0 ? 8.0 : 4.0);
    DrawEnds(*entry, viewX, viewY, true);
    for (Manipulator end : {kManipulatorSecondEnd, kManipulatorFirstEnd}) {
        double px = 0.0;
        double py = 0.0;
        if (GetManipulatorLocation(entry, end, &px, &py))
            MapEditing::SquareOutline(px - viewX, py - viewY, 4.0);
    }
    return true;
}

bool AirBarrierLayer::DrawAirBarrierGrid(double x, double y, double viewX, double viewY, double zoom) const
{
    Entry* picked = nullptr;
    // Draws the grid of the placement under the view position; returns false when nothing is
    // picked there.
    if (!ConvertPositionToAirBarrier(x, y, viewX, viewY, &picked, nullptr))
        return false;
    return DrawAirBarrierGrid(picked, viewX, viewY, zoom);
}

bool AirBarrierLayer::DrawHighlightedAirBarrier(const Entry* entry, double viewX, double viewY, double zoom) const
{
    if (entry == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    DrawEnds(*entry, viewX, viewY, false);
    PlacementEditing::DrawFrame(*entry, viewX, viewY, zoom);
    DrawEnds(*entry, viewX, viewY, true);
    // Texturing is switched back on for the text panel after the untextured frame and ends.
    glEnable(GL_TEXTURE_2D);
    TextRenderer* renderer = TextRenderer::textRenderer;
    // The panel starts 64 units right of the centre. Its lines are placed 16 units apart, from 80
    // down to 32 above the centre: description, position, angle, then length.
    const double tx = entry->x - viewX + 64;
    const double ty = entry->y - viewY;
    // The description comes from the air barrier store's record at the placement's resourceIndex,
    // and its line is left out when there is no such record.
    const MResource* record = ScenarioConnections::GetRecord(ScenarioConnections::Store::AirBarriers, entry->resourceIndex);
    if (record != nullptr)
        MapEditing::PanelLine(renderer, record->GetResourceDescription(), tx, ty + 80, 1, 1, 1);
    char line[96];
    snprintf(line, sizeof(line), "(x,y) = (%0.1f,%0.1f)", entry->x, entry->y);
    MapEditing::PanelLine(renderer, line, tx, ty + 64, 1, 1, 1);
    // The angle is shown in degrees; an angle of pi/2, for example, shows as 90.0.
    snprintf(line, sizeof(line), "Angle %0.1f%s", 57.29577951308232 * entry->angle + 0.001, MapEditing::kDegree);
    MapEditing::PanelLine(renderer, line, tx, ty + 48, 1, 1, 1);
    // The length line appears only for a placement with a started barrier, since the length comes
    // from the barrier itself.
    if (entry->airBarrier != nullptr && Family::airBarriers.length != nullptr) {
        snprintf(line, sizeof(line), "Length %0.1f", static_cast<double>(Family::airBarriers.length(entry->airBarrier)));
        MapEditing::PanelLine(renderer, line, tx, ty + 32, 1, 1, 1);
    }
    return true;
}

bool AirBarrierLayer::DrawHighlightedAirBarrier(double x, double y, double viewX, double viewY, Entry** entry,
                                                double zoom) const
{
    Entry* picked = nullptr;
    if (!ConvertPositionToAirBarrier(x, y, viewX, viewY, &picked, nullptr))
        return false;
    // The picked placement is also handed back through entry when that pointer is not null.
    if (entry != nullptr)
        *entry = picked;
    return DrawHighlightedAirBarrier(picked, viewX, viewY, zoom);
}

void AirBarrierLayer::DrawRectangleAirBarrier(const Entry* entry, double viewX, double viewY, double) const
{
    if (entry != nullptr)
        PlacementEditing::DrawBox(*entry, viewX, viewY);
}

bool AirBarrierLayer::DrawRectangleOfAirBarriers(double x1, double y1, double x2, double y2, double viewX,
                                                 double viewY, double) const
{
    // Draws a box around each placement inside the rectangle; the result is true when at least one
    // box was drawn.
    return PlacementEditing::ForEachInside(entries, x1, y1, x2, y2,
                                           [&](const Entry& entry) { PlacementEditing::DrawBox(entry, viewX, viewY); }) > 0;
}

void AirBarrierLayer::DrawRectangleMovedAirBarrier(const Entry* entry, double dx, double dy, double viewX,
                                                   double viewY, double) const
{
    if (entry != nullptr)
        PlacementEditing::DrawMovedBox(*entry, dx, dy, viewX, viewY);
}

void AirBarrierLayer::DrawRectangleOfMovedAirBarriers(double x1, double y1, double x2, double y2, double dx, double dy,
                                                      double viewX, double viewY, double) const
{
    (void)PlacementEditing::ForEachInside(entries, x1, y1, x2, y2, [&](const Entry& entry) {
        // Each placement inside the rectangle is drawn shifted by (dx, dy), relative to the view.
        PlacementEditing::DrawMovedBox(entry, dx, dy, viewX, viewY);
    });
}
