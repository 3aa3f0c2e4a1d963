// The map's fixed places for ground, air, snake and extra ground bosses, rogues and teleporters.
#pragma once

#include "map/LayerRecordLayouts.h"

#include <cstdint>

class MResource;
class TextRenderer;

// The layer holds the whole 'LYRO' record image in host order: five kinds of eight slots and 32 teleporter slots,
// of which only the first five (twenty) are ever asked for. A slot is on when its word is exactly 1. The global layer
// is bossLayer. Main thread only.
class BossLayer {
public:
    enum BossType : uint32_t {
        kNoBoss = 0,
        kGroundBoss = 1,
        kAirBoss = 2,
        kSnakeBoss = 3,
        kRogue = 4,
        kExtraGroundBoss = 5,
        kTeleporter = 6,
    };
    static constexpr uint32_t kQueriedBossSlots = 5;
    static constexpr uint32_t kQueriedTeleporterSlots = 20;

    BossLayer() = default;
    ~BossLayer();
    BossLayer(const BossLayer&) = delete;
    BossLayer& operator=(const BossLayer&) = delete;

    // The empty layer: every slot off; header and tail kept. False when the text renderer is missing.
    [[nodiscard]] bool InitializeLayer();
    // Builds the layer from an 'LYRO' record, which is not changed; a record shorter than 1456 bytes is refused.
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource);
    [[nodiscard]] MResource* GetBossLayerResource(uint32_t resourceID, const char* description) const;
    // Recomputes each kind's in-use word from its on flags.
    void ProcessBossLayer();
    // True with the slot's place when slot `index` of `type` is on; nothing written otherwise.
    [[nodiscard]] bool GetBossPlacementLocation(BossType type, uint32_t index, double* x, double* y) const;
    void Reset();

    // Editing (BossLayer_Editing.cpp). A slot is in range for kinds 1 to 6 with index 0 to 4 (0 to 19 for
    // teleporters); the edits act only on an initialised layer and process it afterwards.
    [[nodiscard]] bool GetBossPlacementOn(BossType type, uint32_t index) const;
    void SetBossPlacementOn(BossType type, uint32_t index);
    // The slot keeps its place while off.
    void SetBossPlacementOff(BossType type, uint32_t index);
    // Switches the slot on at (x, y), kept as 32-bit floats; false only on a layer that is not initialised.
    bool SetNewBossPosition(BossType type, uint32_t index, double x, double y);
    bool AddNewBoss(BossType type, uint32_t index, double x, double y);
    // The on slot nearest the map point (x + xOffset, y + yOffset) within 256 units (lower kind, then lower index,
    // on a tie).
    bool ConvertPositionToBossLocation(double x, double y, double xOffset, double yOffset, BossType* type,
                                       uint32_t* index) const;
    // Every on slot as a yellow square with its label ("Ground boss 1" ...); leaves texturing on.
    void DrawBossLayer(double xOffset, double unused1, double yOffset, double unused2) const;
    void DrawBossLayerEdges(double xOffset, double unused1, double yOffset, double unused2) const;
    void DrawBossLayerNodes(double xOffset, double unused1, double yOffset, double unused2, double unused3) const;
    // The frame and cross of one slot, on or off; false (nothing drawn) for a slot out of range.
    bool DrawHighlightedBoss(BossType type, uint32_t index, double xOffset, double yOffset, double zoom) const;
    bool DrawHighlightedBoss(double x, double y, double xOffset, double yOffset, BossType* type, uint32_t* index,
                             double zoom) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] const BossLayerPropertiesResource& GetRecord() const { return record; }

private:
    struct Slot {
        uint32_t* inUse;
        uint32_t* on;
        float* x;
        float* y;
    };
    // The slot's words in the record image; null members for a slot out of range.
    [[nodiscard]] Slot SlotOf(BossType type, uint32_t index) const;
    // Calls visit(type, index, x, y) for every on slot of a kind in use, kinds 1 to 6, indexes ascending.
    template <typename Visit>
    void ForEachOnSlot(Visit&& visit) const;

    bool initialized = false;
    TextRenderer* textRenderer = nullptr;
    BossLayerPropertiesResource record {};
};

extern BossLayer bossLayer;
