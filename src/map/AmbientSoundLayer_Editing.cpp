// The map editor's operations on the ambient sound emitters: picking, adding, setting, area edits and overlays.
#include "map/AmbientSoundLayer.h"

#include "map/MapEditing.h"

#include "display/TextRenderer.h"
#include "foundation/MResource.h"
#include "audio/SoundEffectManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using Emitter = AmbientSoundLayer::AmbientSoundLayerEmitter;

void AmbientSoundLayer::DrawAmbientSoundLayerEmitterEdges(double left, double right, double top, double bottom) const
{
    // Both overlays go through EmitterLayerEditing's DrawEmitterOverlay, and the last flag chooses
    // between them: true draws edges, false draws nodes.
    DrawEmitterOverlay(left, right, top, bottom, true);
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitterNodes(double left, double right, double top, double bottom, double) const
{
    DrawEmitterOverlay(left, right, top, bottom, false);
}

void AmbientSoundLayer::DeleteAllEmitters()
{
    // The table holds pointers into the list, so it is cleared together with the list; an empty
    // list leaves the table untouched.
    const bool had = !emitters.Empty();
    emitters.Clear();
    if (had)
        std::fill(std::begin(emitterTable), std::end(emitterTable), nullptr);
}

bool AmbientSoundLayer::AddNewEmitter(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    if (!initialized)
        return false;
    // Adding the view origin turns the view position into a map point; for example, x 10 with
    // viewX 500 gives 510. A new emitter starts at 100 percent volume and 100 percent strength.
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
    // The fields are set first, so that processing resolves the new resource ID and the new reach
    // from them.
    ProcessAmbientSoundLayerEmitter(emitter);
    return true;
}

bool AmbientSoundLayer::DrawHighlightedEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    (void)DrawEmitterGrid(emitter, viewX, viewY, 0.0);
    // The grid is drawn even for a null emitter; in that case the method returns true with no
    // panel.
    if (emitter == nullptr)
        return true;
    const MResource* record =
        soundEffectManager != nullptr ? soundEffectManager->GetResource(emitter->soundEffectIndex) : nullptr;
    char volume[48];
    char strength[80];
    snprintf(volume, sizeof(volume), "Emission volume %0.1f", emitter->emissionVolume);
    snprintf(strength, sizeof(strength), "Emission strength %0.1f (%0.1f pixels)", emitter->emissionStrength,
             emitter->emissionStrength * 0.01 * 128);
    DrawPanel(textRenderer, *emitter, viewX, viewY,
              emitter->valid != 0 && record != nullptr ? record->GetResourceDescription() : nullptr, {volume, strength});
    return true;
}

void AmbientSoundLayer::DrawAmbientSoundLayer(double left, double right, double top, double bottom) const
{
    // Blending is turned on and texturing off so the rings are drawn as flat grey lines;
    // afterwards texturing is turned back on and blending is left on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    for (const Emitter* emitter = emitters.Head(); emitter != nullptr; emitter = emitter->next) {
        // An emitter is skipped only when its bounds lie wholly outside the view; bounds that
        // merely touch the view's edges are still drawn.
        if (emitter->right < left || emitter->left > right || emitter->bottom < top || emitter->top > bottom)
            continue;
        // The view's left and top become the origin, so rings are placed relative to that corner.
        DrawAmbientSoundLayerEmitter(emitter, left, top);
    }
    glEnable(GL_TEXTURE_2D);
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitter(const Emitter* emitter, double viewX, double viewY) const
{
    // Emitters marked for removal, which carry kNone, draw nothing.
    if (emitter == nullptr || emitter->resourceID == kNone)
        return;
    const double cx = emitter->x - viewX;
    const double cy = emitter->y - viewY;
    for (uint32_t ring = 0; ring < 6; ++ring) {
        // The ring radius shrinks from 56 to 16 in steps of 8 while the grey brightens from 64 to
        // 224; ring 5, for example, is radius 16 at grey 224.
        const double radius = 56.0 - 8.0 * ring;
        const auto grey = static_cast<uint8_t>(64 + 32 * ring);
        glColor3ub(grey, grey, grey);
        glBegin(GL_LINE_LOOP);
        // This loop makes 25 vertices, and the last one repeats the first at an angle of 2π.
        for (uint32_t i = 0; i <= 24; ++i) {
            const double a = i * 2.0 * 3.141592653589793 / 24.0;
            glVertex2d(cx + std::cos(a) * radius, cy + std::sin(a) * radius);
        }
        glEnd();
    }
}

void AmbientSoundLayer::Update() const
{
    // Visits every emitter with an empty callback.
    emitters.ForEach([](const Emitter&) {});
}
