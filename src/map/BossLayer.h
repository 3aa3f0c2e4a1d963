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

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] const BossLayerPropertiesResource& GetRecord() const { return record; }

private:
    bool initialized = false;
    TextRenderer* textRenderer = nullptr;
    BossLayerPropertiesResource record {};
};

extern BossLayer bossLayer;
