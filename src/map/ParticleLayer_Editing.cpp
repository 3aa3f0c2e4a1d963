// The map editor's operations on the particle emitters: picking, adding, setting, area edits and overlays.
#include "map/ParticleLayer.h"

#include "map/MapEditing.h"

#include "display/TextRenderer.h"
#include "foundation/MResource.h"
#include "shell/ScenarioConnections.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

using Emitter = ParticleLayer::ParticleLayerEmitter;

void ParticleLayer::DrawParticleLayerEmitterEdges(double left, double right, double top, double bottom) const
{
    // Edges and nodes share one overlay routine that differs only in the final flag.
    DrawEmitterOverlay(left, right, top, bottom, true);
}

void ParticleLayer::DrawParticleLayerEmitterNodes(double left, double right, double top, double bottom, double) const
{
    // The fifth argument is ignored.
    DrawEmitterOverlay(left, right, top, bottom, false);
}

void ParticleLayer::DeleteAllEmitters()
{
    // Clears the list whether or not the layer is initialised.
    emitters.Clear();
}

bool ParticleLayer::AddNewEmitter(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    if (!initialized)
        return false;
    // The map point is the view position plus the view origin; x 100 in a view at 2000 becomes
    // 2100. A new emitter starts at 8 particles per second.
    return AddNewEmitterWithProperties(static_cast<float>(x + viewX), static_cast<float>(y + viewY), 8.0f, resourceID);
}

bool ParticleLayer::SetEmitterProperties(Emitter* emitter, uint32_t resourceID, float rate)
{
    if (!initialized || emitter == nullptr)
        return false;
    emitter->resourceID = resourceID;
    emitter->emissionRate = rate;
    // The emitter is processed again straight away so that it works from its new record and rate.
    ProcessParticleLayerEmitter(emitter);
    return true;
}

bool ParticleLayer::DrawHighlightedEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    (void)DrawEmitterGrid(emitter, viewX, viewY, 0.0);
    // The grid is drawn even without an emitter, and a null emitter still reports true.
    if (emitter == nullptr)
        return true;
    const MResource* record = ScenarioConnections::GetRecord(ScenarioConnections::Store::Particles, emitter->particleIndex);
    char rate[48];
    snprintf(rate, sizeof(rate), "Emission rate %0.1f", emitter->emissionRate);
    // The record's description is shown only for an emitter marked valid whose particleIndex still
    // finds a record; otherwise null is passed and only the rate line is shown.
    DrawPanel(textRenderer, *emitter, viewX, viewY,
              emitter->valid != 0 && record != nullptr ? record->GetResourceDescription() : nullptr, {rate});
    return true;
}

void ParticleLayer::DrawParticleLayer(double, double, double, double) const
{
    // The same blending and texture state the tile draw sets, left on for what is drawn next.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
}

void ParticleLayer::DrawParticleLayerEmitter(const Emitter*, double, double) const {}
