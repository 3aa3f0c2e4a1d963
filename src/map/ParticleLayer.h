// The map's particle emitters: fixed points that start particles of one kind at a steady rate during play.
#pragma once

#include "map/EmitterLayerEditing.h"
#include "map/LayerEntryList.h"

#include <cstdint>

class MResource;
class TextRenderer;
class VideoTimer;

// One particle emitter of the map (ParticleLayer::ParticleLayerEmitter).
struct ParticleLayerEmitter {
    uint32_t resourceID = 0xFFFFFFFF; // 'PART' ID; 0xFFFFFFFF: removed by the next processing
    uint32_t particleIndex = 0xFFFFFFFF;
    uint8_t valid = 0;
    float x = 0.0f;
    float y = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float emissionRate = 0.0f; // particles per second
    float emissionAccumulator = 0.0f;
    ParticleLayerEmitter* previous = nullptr;
    ParticleLayerEmitter* next = nullptr;
};

// Each emitter names a 'PART' record (resolved in the particle store reached through ScenarioConnections), a map
// position and a rate in particles per second; every frame it adds rate x step to its accumulator and starts a
// cluster of the whole particles owed once that passes 1. Particles are started through MapFamilyConnections;
// until the particle family is connected the emitters are kept, never emit, and are logged as waiting. Emitters
// whose record is unknown stay with valid = 0 and are written back like the others. The global layer is
// particleLayer. Main thread only.
class ParticleLayer : public EmitterLayerEditing<ParticleLayer, ParticleLayerEmitter> {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kLargestParticleID = 9999;

    using ParticleLayerEmitter = ::ParticleLayerEmitter;

    ParticleLayer() = default;
    ~ParticleLayer();
    ParticleLayer(const ParticleLayer&) = delete;
    ParticleLayer& operator=(const ParticleLayer&) = delete;

    [[nodiscard]] bool InitializeLayer();
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource);
    bool AddNewEmitterWithProperties(float x, float y, float rate, uint32_t resourceID);
    void ProcessParticleLayer();
    void ProcessParticleLayerEmitter(ParticleLayerEmitter* emitter);
    // Emits for one frame of the clock.
    void Update();
    [[nodiscard]] MResource* GetParticleLayerResource(uint32_t resourceID, const char* description) const;
    void Reset();

    // Editing (ParticleLayer_Editing.cpp, and EmitterLayerEditing for what both emitter layers share).
    using EmitterLayerEditing::DrawHighlightedEmitter;
    void DeleteAllEmitters();
    bool AddNewEmitter(uint32_t resourceID, double x, double y, double viewX, double viewY);
    bool SetEmitterProperties(ParticleLayerEmitter* emitter, uint32_t resourceID, float rate);
    void DrawParticleLayerEmitterEdges(double left, double right, double top, double bottom) const;
    void DrawParticleLayerEmitterNodes(double left, double right, double top, double bottom, double unused) const;
    bool DrawHighlightedEmitter(const ParticleLayerEmitter* emitter, double viewX, double viewY, double unused) const;
    // The editor's view of the layer: sets the blending and draws nothing of its own.
    void DrawParticleLayer(double left, double right, double top, double bottom) const;
    void DrawParticleLayerEmitter(const ParticleLayerEmitter* emitter, double viewX, double viewY) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetEmitterCount() const { return emitters.Count(); }
    [[nodiscard]] ParticleLayerEmitter* GetEmitterListHead() const { return emitters.Head(); }

private:
    friend class EmitterLayerEditing<ParticleLayer, ParticleLayerEmitter>;
    void ProcessEmitter(ParticleLayerEmitter* emitter) { ProcessParticleLayerEmitter(emitter); }
    void ProcessLayer() { ProcessParticleLayer(); }
    void ResolveEmitter(ParticleLayerEmitter& emitter) const;
    void Purge();

    bool initialized = false;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    LayerEntryList<ParticleLayerEmitter> emitters;
};

extern ParticleLayer particleLayer;
