// The map's particle emitters: fixed points that start particles of one kind at a steady rate during play.
#pragma once

#include "map/LayerEntryList.h"

#include <cstdint>

class MResource;
class TextRenderer;
class VideoTimer;

// Each emitter names a 'PART' record (resolved in the particle store reached through ScenarioConnections), a map
// position and a rate in particles per second; every frame it adds rate x step to its accumulator and starts a
// cluster of the whole particles owed once that passes 1. Particles are started through MapFamilyConnections;
// until the particle family is connected the emitters are kept, never emit, and are logged as waiting. Emitters
// whose record is unknown stay with valid = 0 and are written back like the others. The global layer is
// particleLayer. Main thread only.
class ParticleLayer {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kLargestParticleID = 9999;

    struct ParticleLayerEmitter {
        uint32_t resourceID = kNone; // 'PART' ID; kNone: removed by the next processing
        uint32_t particleIndex = kNone;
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

    // Editing (ParticleLayer_Editing.cpp). A position (x, y, viewX, viewY) is the map point (x + viewX, y + viewY); a
    // rectangle takes the emitters whose boxes lie wholly inside it.
    enum Manipulator : uint32_t { kManipulatorNone = 0, kManipulatorPosition = 1 };
    [[nodiscard]] uint32_t GetEmitterResourceID(const ParticleLayerEmitter* emitter) const;
    [[nodiscard]] ParticleLayerEmitter* GetTailOfEmitterList() const;
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const;
    static bool GetManipulatorLocation(const ParticleLayerEmitter* emitter, Manipulator manipulator, double* x, double* y);
    [[nodiscard]] bool ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const;
    void TrimEmitterList();
    void DeleteAllEmitters();
    // The emitter nearest the point within 128 units, flagged ones included.
    bool ConvertPositionToEmitter(double x, double y, double viewX, double viewY, ParticleLayerEmitter** emitter,
                                  Manipulator* manipulator) const;
    bool ConvertPositionToEmitterPosition(double x, double y, double viewX, double viewY, double unused,
                                          double* emitterX, double* emitterY) const;
    bool AddNewEmitter(uint32_t resourceID, double x, double y, double viewX, double viewY);
    bool SetEmitterProperties(ParticleLayerEmitter* emitter, uint32_t resourceID, float rate);
    bool SetNewEmitterPosition(ParticleLayerEmitter* emitter, double x, double y, Manipulator manipulator);
    // 0xFFFFFFFF removes the emitters of the rectangle.
    bool FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    void DrawParticleLayerEmitterEdges(double left, double right, double top, double bottom) const;
    void DrawParticleLayerEmitterNodes(double left, double right, double top, double bottom, double unused) const;
    bool DrawHighlightedEmitter(const ParticleLayerEmitter* emitter, double viewX, double viewY, double unused) const;
    bool DrawHighlightedEmitter(double x, double y, double viewX, double viewY, ParticleLayerEmitter** emitter,
                                double unused) const;
    bool DrawEmitterGrid(const ParticleLayerEmitter* emitter, double viewX, double viewY, double unused) const;
    bool DrawEmitterGrid(double x, double y, double viewX, double viewY, double unused) const;
    void DrawRectangleEmitter(const ParticleLayerEmitter* emitter, double viewX, double viewY, double unused) const;
    bool DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                 double unused) const;
    void DrawRectangleMovedEmitter(const ParticleLayerEmitter* emitter, double dx, double dy, double viewX, double viewY) const;
    void DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx, double dy, double viewX,
                                      double viewY, double unused) const;
    // The editor's view of the layer: sets the blending and draws nothing of its own.
    void DrawParticleLayer(double left, double right, double top, double bottom) const;
    void DrawParticleLayerEmitter(const ParticleLayerEmitter* emitter, double viewX, double viewY) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetEmitterCount() const { return emitters.Count(); }
    [[nodiscard]] ParticleLayerEmitter* GetEmitterListHead() const { return emitters.Head(); }

private:
    void ResolveEmitter(ParticleLayerEmitter& emitter) const;
    void Purge();

    bool initialized = false;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    LayerEntryList<ParticleLayerEmitter> emitters;
};

extern ParticleLayer particleLayer;
