// The map editor's operations on the particle emitters: picking, adding, setting, area edits and overlays.
#include "map/ParticleLayer.h"

#include "map/EmitterEditing.h"

#include "display/TextRenderer.h"
#include "foundation/MResource.h"
#include "shell/ScenarioConnections.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

using Emitter = ParticleLayer::ParticleLayerEmitter;

uint32_t ParticleLayer::GetEmitterResourceID(const Emitter* emitter) const
{
    return initialized && emitter != nullptr ? emitter->resourceID : kNone;
}

Emitter* ParticleLayer::GetTailOfEmitterList() const
{
    return MapEditing::WalkToTail(emitters);
}

bool ParticleLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    return initialized && MapEditing::IsResourceIDUsed(emitters, resourceID, count);
}

bool ParticleLayer::GetManipulatorLocation(const Emitter* emitter, Manipulator manipulator, double* x, double* y)
{
    if (emitter == nullptr || manipulator != kManipulatorPosition)
        return false;
    if (x != nullptr)
        *x = emitter->x;
    if (y != nullptr)
        *y = emitter->y;
    return true;
}

bool ParticleLayer::ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const
{
    return EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2, [](const Emitter&) {}) > 0;
}

void ParticleLayer::TrimEmitterList()
{
    Purge();
}

bool ParticleLayer::ConvertPositionToEmitter(double x, double y, double viewX, double viewY, Emitter** emitter,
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

bool ParticleLayer::ConvertPositionToEmitterPosition(double x, double y, double viewX, double viewY, double,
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

bool ParticleLayer::SetNewEmitterPosition(Emitter* emitter, double x, double y, Manipulator manipulator)
{
    if (!initialized || emitter == nullptr)
        return false;
    if (manipulator == kManipulatorPosition) {
        emitter->x = static_cast<float>(x);
        emitter->y = static_cast<float>(y);
    }
    ProcessParticleLayerEmitter(emitter);
    return true;
}

bool ParticleLayer::FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2)
{
    if (!initialized)
        return false;
    (void)EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2, [&](Emitter& emitter) { emitter.resourceID = resourceID; });
    ProcessParticleLayer();
    return true;
}

bool ParticleLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy)
{
    if (!initialized || (dx == 0.0 && dy == 0.0))
        return false;
    EmitterEditing::MoveOrCopy(emitters, move, x1, y1, x2, y2, dx, dy);
    ProcessParticleLayer();
    return true;
}

void ParticleLayer::DrawParticleLayerEmitterEdges(double left, double right, double top, double bottom) const
{
    EmitterEditing::DrawOverlay(emitters, left, right, top, bottom, true);
}

void ParticleLayer::DrawParticleLayerEmitterNodes(double left, double right, double top, double bottom, double) const
{
    EmitterEditing::DrawOverlay(emitters, left, right, top, bottom, false);
}

bool ParticleLayer::DrawHighlightedEmitter(double x, double y, double viewX, double viewY, Emitter** emitter,
                                     double unused) const
{
    Emitter* picked = nullptr;
    if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (emitter != nullptr)
        *emitter = picked;
    return DrawHighlightedEmitter(picked, viewX, viewY, unused);
}

bool ParticleLayer::DrawEmitterGrid(const Emitter* emitter, double viewX, double viewY, double) const
{
    EmitterEditing::DrawHandle(emitter, viewX, viewY);
    return true;
}

bool ParticleLayer::DrawEmitterGrid(double x, double y, double viewX, double viewY, double unused) const
{
    Emitter* picked = nullptr;
    if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
        return false;
    return DrawEmitterGrid(picked, viewX, viewY, unused);
}

void ParticleLayer::DrawRectangleEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    if (emitter != nullptr)
        EmitterEditing::DrawBox(*emitter, viewX, viewY);
}

bool ParticleLayer::DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                      double) const
{
    return EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2,
                                         [&](const Emitter& emitter) { EmitterEditing::DrawBox(emitter, viewX, viewY); }) > 0;
}

void ParticleLayer::DrawRectangleMovedEmitter(const Emitter* emitter, double dx, double dy, double viewX, double viewY) const
{
    if (emitter != nullptr)
        EmitterEditing::DrawMovedBox(*emitter, dx, dy, viewX, viewY);
}

void ParticleLayer::DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx, double dy,
                                           double viewX, double viewY, double) const
{
    (void)EmitterEditing::ForEachInside(emitters, x1, y1, x2, y2, [&](const Emitter& emitter) {
        EmitterEditing::DrawMovedBox(emitter, dx, dy, viewX, viewY);
    });
}

void ParticleLayer::DeleteAllEmitters()
{
    emitters.Clear();
}

bool ParticleLayer::AddNewEmitter(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    if (!initialized)
        return false;
    return AddNewEmitterWithProperties(static_cast<float>(x + viewX), static_cast<float>(y + viewY), 8.0f, resourceID);
}

bool ParticleLayer::SetEmitterProperties(Emitter* emitter, uint32_t resourceID, float rate)
{
    if (!initialized || emitter == nullptr)
        return false;
    emitter->resourceID = resourceID;
    emitter->emissionRate = rate;
    ProcessParticleLayerEmitter(emitter);
    return true;
}

bool ParticleLayer::DrawHighlightedEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    EmitterEditing::DrawHandle(emitter, viewX, viewY);
    if (emitter == nullptr)
        return true;
    glEnable(GL_TEXTURE_2D);
    const double tx = emitter->x + 64 - viewX;
    const double ty = emitter->y - viewY;
    const MResource* record = ScenarioConnections::GetRecord(ScenarioConnections::Store::Particles, emitter->particleIndex);
    if (emitter->valid != 0 && record != nullptr)
        MapEditing::PanelLine(textRenderer, record->GetResourceDescription(), tx, ty + 80, 1, 1, 1);
    char line[96];
    snprintf(line, sizeof(line), "(x,y) = (%0.1f,%0.1f)", emitter->x, emitter->y);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 64, 1, 1, 0);
    snprintf(line, sizeof(line), "Emission rate %0.1f", emitter->emissionRate);
    MapEditing::PanelLine(textRenderer, line, tx, ty + 48, 1, 1, 0);
    return true;
}

void ParticleLayer::DrawParticleLayer(double, double, double, double) const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
}

void ParticleLayer::DrawParticleLayerEmitter(const Emitter*, double, double) const {}
