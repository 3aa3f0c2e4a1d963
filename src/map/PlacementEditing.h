// The editing operations the ground unit and air barrier placement layers share.
#pragma once

#include "map/MapEditing.h"

#include <GL/gl.h>

#include <cstdint>

// A placement has a centre handle and, once its object is started, handles along its path or axis; a pick judges
// only the single nearest handle: a centre counts within 128 units, any handle within 16. Area operations take the
// placements whose boxes (minX, maxX, minY, maxY) lie wholly inside the rectangle. Main thread only.
class PlacementEditing {
public:
    PlacementEditing() = delete;

    static constexpr uint32_t kNone = 0xFFFFFFFF;

    template <typename Nearest>
    [[nodiscard]] static bool Accepted(const Nearest& nearest, uint32_t centre)
    {
        if (nearest.entry == nullptr)
            return false;
        return nearest.handle == centre ? nearest.best <= MapEditing::kPickCentre
                                        : nearest.best <= MapEditing::kPickHandle;
    }

    template <typename Placement, typename Visit>
    static uint32_t ForEachInside(const LayerEntryList<Placement>& placements, double x1, double y1, double x2,
                                  double y2, Visit&& visit)
    {
        const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
        uint32_t found = 0;
        for (Placement* placement = placements.Head(); placement != nullptr; placement = placement->next) {
            if (area.Holds(placement->minX, placement->maxX, placement->minY, placement->maxY)) {
                ++found;
                visit(*placement);
            }
        }
        return found;
    }

    // Copies get no started object of their own until the layer is processed.
    template <typename Placement, typename Object>
    static void MoveOrCopy(LayerEntryList<Placement>& placements, Object* Placement::*object, bool move, double x1,
                           double y1, double x2, double y2, double dx, double dy)
    {
        const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
        MapEditing::MoveOrCopyEntries(placements, move,
            [&](const Placement& placement) {
                return area.Holds(placement.minX, placement.maxX, placement.minY, placement.maxY);
            },
            [&](Placement& placement) {
                placement.x += dx;
                placement.y += dy;
            },
            [&](Placement& copy) { copy.*object = nullptr; });
    }

    template <typename Placement>
    static void Colour(const Placement& placement)
    {
        if (placement.resourceID != kNone)
            MapEditing::Colour(255, 0, 0, 127);
        else
            MapEditing::Colour(0, 0, 255, 127);
    }

    template <typename Placement>
    [[nodiscard]] static bool Visible(const Placement& placement, double left, double right, double bottom, double top)
    {
        return placement.maxX >= left && placement.minX <= right && placement.maxY >= bottom && placement.minY <= top;
    }

    // The four box corners of every visible placement as 6-unit squares.
    template <typename Placement>
    static void DrawBoxCorners(const LayerEntryList<Placement>& placements, double left, double right, double bottom,
                               double top)
    {
        MapEditing::EditingState();
        for (const Placement* placement = placements.Head(); placement != nullptr; placement = placement->next) {
            if (!Visible(*placement, left, right, bottom, top))
                continue;
            Colour(*placement);
            for (double x : {placement->minX, placement->maxX}) {
                for (double y : {placement->minY, placement->maxY})
                    MapEditing::FilledSquare(x - left, y - bottom, 3.0);
            }
        }
    }

    template <typename Placement>
    static void DrawBoxOutline(const Placement& placement, double originX, double originY)
    {
        glBegin(GL_LINE_LOOP);
        glVertex2d(placement.minX - originX, placement.minY - originY);
        glVertex2d(placement.maxX - originX, placement.minY - originY);
        glVertex2d(placement.maxX - originX, placement.maxY - originY);
        glVertex2d(placement.minX - originX, placement.maxY - originY);
        glEnd();
    }

    template <typename Placement>
    static void DrawBox(const Placement& placement, double originX, double originY)
    {
        glBegin(GL_QUADS);
        MapEditing::Quad(placement.minX - originX, placement.minY - originY, placement.maxX - originX,
                         placement.minY - originY, placement.maxX - originX, placement.maxY - originY,
                         placement.minX - originX, placement.maxY - originY);
        glEnd();
    }

    // The cyan preview of a placement moved by (dx, dy); texturing is on again afterwards.
    template <typename Placement>
    static void DrawMovedBox(const Placement& placement, double dx, double dy, double viewX, double viewY)
    {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        MapEditing::Colour(0, 255, 255, 63);
        DrawBox(placement, viewX - dx, viewY - dy);
        glEnable(GL_TEXTURE_2D);
    }

    // The highlight frame: 2 / zoom map units thick inside the half width, which serves both axes.
    template <typename Placement>
    static void DrawFrame(const Placement& placement, double viewX, double viewY, double zoom)
    {
        const double a = placement.halfWidth;
        MapEditing::BandFrame(placement.x - viewX, placement.y - viewY, a, a - 2.0 / zoom);
    }
};
