// The map's ambient sound emitters, indexed for the drone player.
#pragma once

#include "map/EmitterLayerEditing.h"
#include "map/LayerEntryList.h"

#include <cstdint>

class MResource;
class SoundEffectManager;
class SoundEffects;
class TextRenderer;
class VideoTimer;

// One ambient sound emitter of the map (AmbientSoundLayer::AmbientSoundLayerEmitter).
struct AmbientSoundLayerEmitter {
    uint32_t resourceID = 0xFFFFFFFF; // 'SEFF' ID; 0xFFFFFFFF: removed by the next processing
    uint32_t soundEffectIndex = 0xFFFFFFFF;
    uint8_t valid = 0;
    float x = 0.0f;
    float y = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float emissionVolume = 0.0f;   // percent
    float emissionStrength = 0.0f; // percent of 128 map units
    uint32_t tableIndex = 0xFFFFFFFF; // its slot, 0xFFFFFFFF past the 100th
    AmbientSoundLayerEmitter* previous = nullptr;
    AmbientSoundLayerEmitter* next = nullptr;
};

// Each emitter names a 'SEFF' sound effect, a map position, a volume in percent and a reach in percent of 128 map
// units. The layer plays nothing: the drone player walks the list and asks for emitters by table index; the first
// 100 emitters hold table slots 0 to 99. The global layer is ambientSoundLayer. Main thread only.
class AmbientSoundLayer : public EmitterLayerEditing<AmbientSoundLayer, AmbientSoundLayerEmitter> {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kTableSlots = 100;
    static constexpr uint32_t kLargestSoundEffectID = 30000;

    using AmbientSoundLayerEmitter = ::AmbientSoundLayerEmitter;

    AmbientSoundLayer() = default;
    ~AmbientSoundLayer();
    AmbientSoundLayer(const AmbientSoundLayer&) = delete;
    AmbientSoundLayer& operator=(const AmbientSoundLayer&) = delete;

    [[nodiscard]] bool InitializeLayer();
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource);
    bool AddNewEmitterWithProperties(float x, float y, float volume, float strength, uint32_t resourceID);
    void ProcessAmbientSoundLayer();
    void ProcessAmbientSoundLayerEmitter(AmbientSoundLayerEmitter* emitter);
    void ReindexEmitterList();
    // The emitter of table slot `index`; an index past the counted emitters gives the last slotted one; null while
    // not initialised or empty. Never reads outside the table.
    [[nodiscard]] AmbientSoundLayerEmitter* operator[](uint16_t index) const;
    [[nodiscard]] MResource* GetAmbientSoundLayerResource(uint32_t resourceID, const char* description) const;
    void Reset();

    // Editing (AmbientSoundLayer_Editing.cpp, and EmitterLayerEditing for what both emitter layers share).
    using EmitterLayerEditing::DrawHighlightedEmitter;
    void DeleteAllEmitters();
    bool AddNewEmitter(uint32_t resourceID, double x, double y, double viewX, double viewY);
    bool SetEmitterProperties(AmbientSoundLayerEmitter* emitter, uint32_t resourceID, float volume, float strength);
    void DrawAmbientSoundLayerEmitterEdges(double left, double right, double top, double bottom) const;
    void DrawAmbientSoundLayerEmitterNodes(double left, double right, double top, double bottom, double unused) const;
    bool DrawHighlightedEmitter(const AmbientSoundLayerEmitter* emitter, double viewX, double viewY, double unused) const;
    // The editor's view of the layer: six grey rings round every emitter meeting the view.
    void DrawAmbientSoundLayer(double left, double right, double top, double bottom) const;
    void DrawAmbientSoundLayerEmitter(const AmbientSoundLayerEmitter* emitter, double viewX, double viewY) const;
    // Walks the list and changes nothing.
    void Update() const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetEmitterCount() const { return emitters.Count(); }
    [[nodiscard]] AmbientSoundLayerEmitter* GetEmitterListHead() const { return emitters.Head(); }

private:
    friend class EmitterLayerEditing<AmbientSoundLayer, AmbientSoundLayerEmitter>;
    void ProcessEmitter(AmbientSoundLayerEmitter* emitter) { ProcessAmbientSoundLayerEmitter(emitter); }
    void ProcessLayer() { ProcessAmbientSoundLayer(); }
    void ResolveEmitter(AmbientSoundLayerEmitter& emitter) const;
    void Purge();

    bool initialized = false;
    SoundEffectManager* soundEffectManager = nullptr;
    SoundEffects* soundEffects = nullptr;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    LayerEntryList<AmbientSoundLayerEmitter> emitters;
    AmbientSoundLayerEmitter* emitterTable[kTableSlots] = {};
};

extern AmbientSoundLayer ambientSoundLayer;
