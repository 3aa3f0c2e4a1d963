// The editing operations the particle and ambient sound layers share: picking, area edits and the emitter overlays.
#pragma once

#include "map/MapEditing.h"

#include <GL/gl.h>

#include <cstdint>

// An emitter has one handle, its position, and a box 16 units around it; these walk a layer's emitter list and
// leave the processing to the layer. Main thread only.
class EmitterEditing {
public:
    EmitterEditing() = delete;

    static constexpr uint32_t kNone = 0xFFFFFFFF;

    // The emitter nearest the map point (x + viewX, y + viewY) within 128 units, flagged ones included; the first
    // in the list on a tie.
    template <typename Emitter>
    static Emitter* Pick(const LayerEntryList<Emitter>& emitters, double x, double y, double viewX, double viewY)
    {
        MapEditing::NearestHandle<Emitter, uint32_t> nearest {x + viewX, y + viewY};
        for (Emitter* emitter = emitters.Head(); emitter != nullptr; emitter = emitter->next)
            nearest.Offer(emitter, 1, emitter->x, emitter->y);
        return nearest.Within(MapEditing::kPickCentre) ? nearest.entry : nullptr;
    }

    template <typename Emitter>
    static bool Inside(const MapEditing::Rectangle& area, const Emitter& emitter)
    {
        return area.Holds(emitter.left, emitter.right, emitter.top, emitter.bottom);
    }

    template <typename Emitter, typename Visit>
    static uint32_t ForEachInside(const LayerEntryList<Emitter>& emitters, double x1, double y1, double x2, double y2,
                                  Visit&& visit)
    {
        const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
        uint32_t found = 0;
        for (Emitter* emitter = emitters.Head(); emitter != nullptr; emitter = emitter->next) {
            if (Inside(area, *emitter)) {
                ++found;
                visit(*emitter);
            }
        }
        return found;
    }

    template <typename Emitter>
    static void MoveOrCopy(LayerEntryList<Emitter>& emitters, bool move, double x1, double y1, double x2, double y2,
                           double dx, double dy)
    {
        const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
        MapEditing::MoveOrCopyEntries(emitters, move, [&](const Emitter& emitter) { return Inside(area, emitter); },
            [&](Emitter& emitter) {
                emitter.x = static_cast<float>(emitter.x + dx);
                emitter.y = static_cast<float>(emitter.y + dy);
            },
            [](Emitter&) {});
    }

    // The outlines (edges) or handle squares (nodes) of the emitters meeting the view, red, or blue when flagged.
    template <typename Emitter>
    static void DrawOverlay(const LayerEntryList<Emitter>& emitters, double left, double right, double top,
                            double bottom, bool edges)
    {
        MapEditing::EditingState();
        for (const Emitter* emitter = emitters.Head(); emitter != nullptr; emitter = emitter->next) {
            if (emitter->right < left || emitter->left > right || emitter->bottom < top || emitter->top > bottom)
                continue;
            if (emitter->resourceID != kNone)
                MapEditing::Colour(255, 0, 0, 127);
            else
                MapEditing::Colour(0, 0, 255, 127);
            const double cx = emitter->x - left;
            const double cy = emitter->y - top;
            if (edges) {
                glBegin(GL_LINE_LOOP);
                glVertex2d(cx - 16, cy - 16);
                glVertex2d(cx + 16, cy - 16);
                glVertex2d(cx + 16, cy + 16);
                glVertex2d(cx - 16, cy + 16);
                glVertex2d(cx - 16, cy - 16);
                glEnd();
            } else {
                MapEditing::FilledSquare(cx, cy, 3.0);
            }
        }
    }

    // The 8-unit square of the highlight and the grid, in the caller's colour.
    template <typename Emitter>
    static void DrawHandle(const Emitter* emitter, double viewX, double viewY)
    {
        glDisable(GL_TEXTURE_2D);
        if (emitter != nullptr)
            MapEditing::FilledSquare(emitter->x - viewX, emitter->y - viewY, 4.0);
    }

    template <typename Emitter>
    static void DrawBox(const Emitter& emitter, double viewX, double viewY)
    {
        const double cx = emitter.x - viewX;
        const double cy = emitter.y - viewY;
        glBegin(GL_QUADS);
        MapEditing::Quad(cx + 16, cy + 16, cx + 16, cy - 16, cx - 16, cy - 16, cx - 16, cy + 16);
        glEnd();
    }

    // The cyan preview of an emitter moved by (dx, dy); texturing is on again afterwards.
    template <typename Emitter>
    static void DrawMovedBox(const Emitter& emitter, double dx, double dy, double viewX, double viewY)
    {
        glDisable(GL_TEXTURE_2D);
        MapEditing::Colour(0, 255, 255, 63);
        DrawBox(emitter, viewX - dx, viewY - dy);
        glEnable(GL_TEXTURE_2D);
    }
};
