// The editing operations the particle and ambient sound layers share: picking, area edits and the emitter overlays.
#pragma once

#include "map/MapEditing.h"

class TextRenderer;

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>

// The base of ParticleLayer and AmbientSoundLayer that gives both the same editing operations. An emitter has one
// handle, its position, and a box 16 units around it; a position (x, y, viewX, viewY) is the map point
// (x + viewX, y + viewY) and a rectangle takes the emitters whose boxes lie wholly inside it, edges included. The
// layer gives it `initialized`, `emitters`, Purge, ProcessEmitter (one emitter) and ProcessLayer (the whole layer).
// Main thread only.
template <typename Layer, typename Emitter>
class EmitterLayerEditing {
public:
    static constexpr uint32_t kNoEmitter = 0xFFFFFFFF;
    enum Manipulator : uint32_t { kManipulatorNone = 0, kManipulatorPosition = 1 };

    [[nodiscard]] uint32_t GetEmitterResourceID(const Emitter* emitter) const
    {
        return Self().initialized && emitter != nullptr ? emitter->resourceID : kNoEmitter;
    }
    [[nodiscard]] Emitter* GetTailOfEmitterList() const { return MapEditing::WalkToTail(Self().emitters); }
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
    {
        return Self().initialized && MapEditing::IsResourceIDUsed(Self().emitters, resourceID, count);
    }
    static bool GetManipulatorLocation(const Emitter* emitter, Manipulator manipulator, double* x, double* y)
    {
        if (emitter == nullptr || manipulator != kManipulatorPosition)
            return false;
        if (x != nullptr)
            *x = emitter->x;
        if (y != nullptr)
            *y = emitter->y;
        return true;
    }
    [[nodiscard]] bool ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const
    {
        return ForEachInside(x1, y1, x2, y2, [](const Emitter&) {}) > 0;
    }
    // Removes the emitters flagged 0xFFFFFFFF.
    void TrimEmitterList() { Self().Purge(); }
    // The emitter nearest the point within 128 units, flagged ones included; the first in the list on a tie.
    bool ConvertPositionToEmitter(double x, double y, double viewX, double viewY, Emitter** emitter,
                                  Manipulator* manipulator) const
    {
        if (!Self().initialized || Self().emitters.Count() == 0 || Self().emitters.Empty())
            return false;
        MapEditing::NearestHandle<Emitter, uint32_t> nearest {x + viewX, y + viewY};
        for (Emitter* candidate = Self().emitters.Head(); candidate != nullptr; candidate = candidate->next)
            nearest.Offer(candidate, kManipulatorPosition, candidate->x, candidate->y);
        if (!nearest.Within(MapEditing::kPickCentre))
            return false;
        if (emitter != nullptr)
            *emitter = nearest.entry;
        if (manipulator != nullptr)
            *manipulator = kManipulatorPosition;
        return true;
    }
    bool ConvertPositionToEmitterPosition(double x, double y, double viewX, double viewY, double, double* emitterX,
                                          double* emitterY) const
    {
        Emitter* picked = nullptr;
        if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
            return false;
        if (emitterX != nullptr)
            *emitterX = picked->x - viewX;
        if (emitterY != nullptr)
            *emitterY = picked->y - viewY;
        return true;
    }
    bool SetNewEmitterPosition(Emitter* emitter, double x, double y, Manipulator manipulator)
    {
        if (!Self().initialized || emitter == nullptr)
            return false;
        if (manipulator == kManipulatorPosition) {
            emitter->x = static_cast<float>(x);
            emitter->y = static_cast<float>(y);
        }
        Self().ProcessEmitter(emitter);
        return true;
    }
    // 0xFFFFFFFF removes the emitters of the rectangle.
    bool FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2)
    {
        if (!Self().initialized)
            return false;
        (void)ForEachInside(x1, y1, x2, y2, [&](Emitter& emitter) { emitter.resourceID = resourceID; });
        Self().ProcessLayer();
        return true;
    }
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy)
    {
        if (!Self().initialized || (dx == 0.0 && dy == 0.0))
            return false;
        const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
        MapEditing::MoveOrCopyEntries(Self().emitters, move,
            [&](const Emitter& emitter) { return area.Holds(emitter.left, emitter.right, emitter.top, emitter.bottom); },
            [&](Emitter& emitter) {
                emitter.x = static_cast<float>(emitter.x + dx);
                emitter.y = static_cast<float>(emitter.y + dy);
            },
            [](Emitter&) {});
        Self().ProcessLayer();
        return true;
    }
    bool DrawHighlightedEmitter(double x, double y, double viewX, double viewY, Emitter** emitter, double unused) const
    {
        Emitter* picked = nullptr;
        if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
            return false;
        if (emitter != nullptr)
            *emitter = picked;
        return Self().DrawHighlightedEmitter(picked, viewX, viewY, unused);
    }
    // The 8-unit square of the highlight and the grid, in the caller's colour; texturing stays off.
    bool DrawEmitterGrid(const Emitter* emitter, double viewX, double viewY, double) const
    {
        glDisable(GL_TEXTURE_2D);
        if (emitter != nullptr)
            MapEditing::FilledSquare(emitter->x - viewX, emitter->y - viewY, 4.0);
        return true;
    }
    bool DrawEmitterGrid(double x, double y, double viewX, double viewY, double unused) const
    {
        Emitter* picked = nullptr;
        if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
            return false;
        return DrawEmitterGrid(picked, viewX, viewY, unused);
    }
    // The emitter's box as one quad in the caller's colour and state.
    void DrawRectangleEmitter(const Emitter* emitter, double viewX, double viewY, double) const
    {
        if (emitter == nullptr)
            return;
        const double cx = emitter->x - viewX;
        const double cy = emitter->y - viewY;
        glBegin(GL_QUADS);
        MapEditing::Quad(cx + 16, cy + 16, cx + 16, cy - 16, cx - 16, cy - 16, cx - 16, cy + 16);
        glEnd();
    }
    bool DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                 double unused) const
    {
        return ForEachInside(x1, y1, x2, y2,
                             [&](const Emitter& emitter) { DrawRectangleEmitter(&emitter, viewX, viewY, unused); }) > 0;
    }
    // The cyan preview of an emitter moved by (dx, dy); texturing is on again afterwards.
    void DrawRectangleMovedEmitter(const Emitter* emitter, double dx, double dy, double viewX, double viewY) const
    {
        if (emitter == nullptr)
            return;
        glDisable(GL_TEXTURE_2D);
        MapEditing::Colour(0, 255, 255, 63);
        DrawRectangleEmitter(emitter, viewX - dx, viewY - dy, 0.0);
        glEnable(GL_TEXTURE_2D);
    }
    void DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx, double dy, double viewX,
                                      double viewY, double) const
    {
        (void)ForEachInside(x1, y1, x2, y2,
                            [&](const Emitter& emitter) { DrawRectangleMovedEmitter(&emitter, dx, dy, viewX, viewY); });
    }

protected:
    // The highlight's text panel beside an emitter: its record's description (when it has one), its place and the
    // layer's value lines, each with a black copy behind it.
    static void DrawPanel(TextRenderer* renderer, const Emitter& emitter, double viewX, double viewY,
                          const char* description, std::initializer_list<const char*> values)
    {
        glEnable(GL_TEXTURE_2D);
        const double tx = emitter.x + 64 - viewX;
        double ty = emitter.y - viewY + 80;
        if (description != nullptr)
            MapEditing::PanelLine(renderer, description, tx, ty, 1, 1, 1);
        char line[96];
        snprintf(line, sizeof(line), "(x,y) = (%0.1f,%0.1f)", emitter.x, emitter.y);
        ty -= 16;
        MapEditing::PanelLine(renderer, line, tx, ty, 1, 1, 0);
        for (const char* value : values) {
            ty -= 16;
            MapEditing::PanelLine(renderer, value, tx, ty, 1, 1, 0);
        }
    }
    // The outlines (edges) or handle squares (nodes) of the emitters meeting the view, red, or blue when flagged.
    void DrawEmitterOverlay(double left, double right, double top, double bottom, bool edges) const
    {
        MapEditing::EditingState();
        for (const Emitter* emitter = Self().emitters.Head(); emitter != nullptr; emitter = emitter->next) {
            if (emitter->right < left || emitter->left > right || emitter->bottom < top || emitter->top > bottom)
                continue;
            if (emitter->resourceID != kNoEmitter)
                MapEditing::Colour(255, 0, 0, 127);
            else
                MapEditing::Colour(0, 0, 255, 127);
            const double cx = emitter->x - left;
            const double cy = emitter->y - top;
            if (!edges) {
                MapEditing::FilledSquare(cx, cy, 3.0);
                continue;
            }
            glBegin(GL_LINE_LOOP);
            glVertex2d(cx - 16, cy - 16);
            glVertex2d(cx + 16, cy - 16);
            glVertex2d(cx + 16, cy + 16);
            glVertex2d(cx - 16, cy + 16);
            glVertex2d(cx - 16, cy - 16);
            glEnd();
        }
    }

private:
    [[nodiscard]] const Layer& Self() const { return static_cast<const Layer&>(*this); }
    [[nodiscard]] Layer& Self() { return static_cast<Layer&>(*this); }

    template <typename Visit>
    uint32_t ForEachInside(double x1, double y1, double x2, double y2, Visit&& visit) const
    {
        const MapEditing::Rectangle area = MapEditing::Ordered(x1, y1, x2, y2);
        uint32_t found = 0;
        for (Emitter* emitter = Self().emitters.Head(); emitter != nullptr; emitter = emitter->next) {
            if (area.Holds(emitter->left, emitter->right, emitter->top, emitter->bottom)) {
                ++found;
                visit(*emitter);
            }
        }
        return found;
    }
};
