// The map editor's operations on the ambient sound emitters: picking, adding, setting, area edits and overlays.
#include "map/AmbientSoundLayer.h"

#include "map/EmitterEditing.h"

#include "display/TextRenderer.h"
#include "foundation/MResource.h"
#include "audio/SoundEffectManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using Emitter = AmbientSoundLayer::AmbientSoundLayerEmitter;

uint32_t AmbientSoundLayer::GetEmitterResourceID(const Emitter* emitter) const
{
    return initialized && emitter != nullptr ? emitter->resourceID : kNone;
}

Emitter* AmbientSoundLayer::GetTailOfEmitterList() const
{
    return MapEditing::WalkToTail(emitters);
}

bool AmbientSoundLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    return initialized && MapEditing::IsResourceIDUsed(emitters, resourceID, count);
}

bool AmbientSoundLayer::GetManipulatorLocation(const Emitter* emitter, Manipulator manipulator, double* x, double* y)
{
    if (emitter == nullptr || manipulator != kManipulatorPosition)
        return false;
    if (x != nullptr)
        *x = emitter->x;
    if (y != nullptr)
        *y = emitter->y;
    return true;
}

bool AmbientSoundLayer::ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const
{
    return EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2, [](const Emitter&) {}) > 0;
}

void AmbientSoundLayer::TrimEmitterList()
{
    Purge();
}

bool AmbientSoundLayer::ConvertPositionToEmitter(double x, double y, double viewX, double viewY, Emitter** emitter,
                                       Manipulator* manipulator) const
{
    if (!initialized || emitters.Count() == 0 || emitters.Empty())
        return false;
    Emitter* picked = EmitterEditing::Pick(emitters, x, y, viewX, viewY);
    if (picked == nullptr)
        return false;
    if (emitter != nullptr)
        *emitter = picked;
    if (manipulator != nullptr)
        *manipulator = kManipulatorPosition;
    return true;
}

bool AmbientSoundLayer::ConvertPositionToEmitterPosition(double x, double y, double viewX, double viewY, double,
                                               double* emitterX, double* emitterY) const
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

bool AmbientSoundLayer::SetNewEmitterPosition(Emitter* emitter, double x, double y, Manipulator manipulator)
{
    if (!initialized || emitter == nullptr)
        return false;
    if (manipulator == kManipulatorPosition) {
        emitter->x = static_cast<float>(x);
        emitter->y = static_cast<float>(y);
    }
    ProcessAmbientSoundLayerEmitter(emitter);
    return true;
}

bool AmbientSoundLayer::FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2)
{
    if (!initialized)
        return false;
    (void)EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2, [&](Emitter& emitter) { emitter.resourceID = resourceID; });
    ProcessAmbientSoundLayer();
    return true;
}

bool AmbientSoundLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy)
{
    if (!initialized || (dx == 0.0 && dy == 0.0))
        return false;
    EmitterEditing::MoveOrCopy(emitters, move, x1, y1, x2, y2, dx, dy);
    ProcessAmbientSoundLayer();
    return true;
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitterEdges(double left, double right, double top, double bottom) const
{
    EmitterEditing::DrawOverlay(emitters, left, right, top, bottom, true);
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitterNodes(double left, double right, double top, double bottom, double) const
{
    EmitterEditing::DrawOverlay(emitters, left, right, top, bottom, false);
}

bool AmbientSoundLayer::DrawHighlightedEmitter(double x, double y, double viewX, double viewY, Emitter** emitter,
                                     double unused) const
{
    Emitter* picked = nullptr;
    if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (emitter != nullptr)
        *emitter = picked;
    return DrawHighlightedEmitter(picked, viewX, viewY, unused);
}

bool AmbientSoundLayer::DrawEmitterGrid(const Emitter* emitter, double viewX, double viewY, double) const
{
    EmitterEditing::DrawHandle(emitter, viewX, viewY);
    return true;
}

bool AmbientSoundLayer::DrawEmitterGrid(double x, double y, double viewX, double viewY, double unused) const
{
    Emitter* picked = nullptr;
    if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
        return false;
    return DrawEmitterGrid(picked, viewX, viewY, unused);
}

void AmbientSoundLayer::DrawRectangleEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    if (emitter != nullptr)
        EmitterEditing::DrawBox(*emitter, viewX, viewY);
}

bool AmbientSoundLayer::DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                      double) const
{
    return EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2,
                                         [&](const Emitter& emitter) { EmitterEditing::DrawBox(emitter, viewX, viewY); }) > 0;
}

void AmbientSoundLayer::DrawRectangleMovedEmitter(const Emitter* emitter, double dx, double dy, double viewX, double viewY) const
{
    if (emitter != nullptr)
        EmitterEditing::DrawMovedBox(*emitter, dx, dy, viewX, viewY);
}

void AmbientSoundLayer::DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx, double dy,
                                           double viewX, double viewY, double) const
{
    (void)EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2, [&](const Emitter& emitter) {
        EmitterEditing::DrawMovedBox(emitter, dx, dy, viewX, viewY);
    });
}

void AmbientSoundLayer::DeleteAllEmitters()
{
    const bool had = !emitters.Empty();
    emitters.Clear();
    if (had)
        std::fill(std::begin(emitterTable), std::end(emitterTable), nullptr);
}

bool AmbientSoundLayer::AddNewEmitter(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    if (!initialized)
        return false;
    return AddNewEmitterWithProperties(static_cast<float>(x + viewX), static_cast<float>(y + viewY), 100.0f, 100.0f,
                                       resourceID);
}

bool AmbientSoundLayer::SetEmitterProperties(Emitter* emitter, uint32_t resourceID, float volume, float strength)
{
    if (!initialized || emitter == nullptr)
        return false;
    emitter->resourceID = resourceID;
    emitter->emissionVolume = volume;
    emitter->emissionStrength = strength;
    ProcessAmbientSoundLayerEmitter(emitter);
    return true;
}

bool AmbientSoundLayer::DrawHighlightedEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    EmitterEditing::DrawHandle(emitter, viewX, viewY);
    if (emitter == nullptr)
        return true;
    glEnable(GL_TEXTURE_2D);
    const double tx = emitter->x + 64 - viewX;
    const double ty = emitter->y - viewY;
    const MResource* record =
        soundEffectManager != nullptr ? soundEffectManager->GetResource(emitter->soundEffectIndex) : nullptr;
    if (emitter->valid != 0 && record != nullptr)
        MapEditing::PanelLine(textRenderer, record->GetResourceDescription(), tx, ty + 80, 1, 1, 1);
    char line[96];
    snprintf(line, sizeof(line), "(x,y) = (%0.1f,%0.1f)", emitter->x, emitter->y);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 64, 1, 1, 0);
    snprintf(line, sizeof(line), "Emission volume %0.1f", emitter->emissionVolume);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 48, 1, 1, 0);
    snprintf(line, sizeof(line), "Emission strength %0.1f (%0.1f pixels)", emitter->emissionStrength,
             emitter->emissionStrength * 0.01 * 128);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 32, 1, 1, 0);
    return true;
}

void AmbientSoundLayer::DrawAmbientSoundLayer(double left, double right, double top, double bottom) const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    for (const Emitter* emitter = emitters.Head(); emitter != nullptr; emitter = emitter->next) {
        if (emitter->right < left || emitter->left > right || emitter->bottom < top || emitter->top > bottom)
            continue;
        DrawAmbientSoundLayerEmitter(emitter, left, top);
    }
    glEnable(GL_TEXTURE_2D);
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitter(const Emitter* emitter, double viewX, double viewY) const
{
    if (emitter == nullptr || emitter->resourceID == kNone)
        return;
    const double cx = emitter->x - viewX;
    const double cy = emitter->y - viewY;
    for (uint32_t ring = 0; ring < 6; ++ring) {
        const double radius = 56.0 - 8.0 * ring;
        const auto grey = static_cast<uint8_t>(64 + 32 * ring);
        glColor3ub(grey, grey, grey);
        glBegin(GL_LINE_LOOP);
        for (uint32_t i = 0; i <= 24; ++i) {
            const double a = i * 2.0 * 3.141592653589793 / 24.0;
            glVertex2d(cx + std::cos(a) * radius, cy + std::sin(a) * radius);
        }
        glEnd();
    }
}

void AmbientSoundLayer::Update() const
{
    emitters.ForEach([](const Emitter&) {});
}
