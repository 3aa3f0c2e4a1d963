// The map's decorations: animated sprites with colours, angles and shadows, drawn over the tiles.
#pragma once

#include "map/LayerEntryList.h"

#include <cstdint>

class MResource;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

// Each decoration shows a sprite (20000 + n) at a map position, turned by its angle, tinted by its colour, its
// frames running by the sprite's own loop format and rate from a random start frame. A decoration with a shadow
// offset also darkens the ground beneath it in a first pass. Decorations are kept and drawn in record order, so a
// later one covers an earlier one; each carries a box (widened by its shadow) against which the passes cull.
// The global layer is extraLayer. Main thread only.
class ExtraLayer {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kLargestSpriteNumber = 9999;

    struct ExtraLayerSprite {
        uint32_t resourceID = kNone; // 'SPRT' ID; kNone: dropped at the next processing
        const SpriteImage* image = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f; // smaller y
        float bottom = 0.0f;
        uint16_t loopFormat = 0; // 0 looping, 1 back and forth, 2 reverse looping
        float frame = 0.0f;
        float frameDirection = 1.0f;
        float frameRate = 0.0f; // frames per second
        float angle = 0.0f;     // radians in [0, 2 pi) after processing
        uint8_t hasShadow = 0;
        float shadowOffsetX = 0.0f;
        float shadowOffsetY = 0.0f;
        uint8_t red = 255;
        uint8_t green = 255;
        uint8_t blue = 255;
        uint8_t alpha = 255;
        ExtraLayerSprite* previous = nullptr;
        ExtraLayerSprite* next = nullptr;
    };

    ExtraLayer() = default;
    ~ExtraLayer();
    ExtraLayer(const ExtraLayer&) = delete;
    ExtraLayer& operator=(const ExtraLayer&) = delete;

    // Empties the layer and reseeds the shared generator; false when a singleton is missing.
    [[nodiscard]] bool InitializeLayer(uint32_t baseResourceID);
    // Builds the layer from an 'LYRX' record, which is not changed.
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource, uint32_t baseResourceID);
    bool AddNewSpriteWithProperties(float x, float y, float angle, uint32_t resourceID, uint8_t red, uint8_t green,
                                    uint8_t blue, uint8_t alpha, int16_t shadowOffsetX, int16_t shadowOffsetY);
    void ProcessExtraLayer();
    void ProcessExtraLayerSprite(ExtraLayerSprite* sprite);
    // Advances every animation by one frame of the clock.
    void Update();
    void DrawExtraLayerShadow(double left, double right, double top, double bottom, double marginX,
                              double marginY) const;
    void DrawExtraLayer(double left, double right, double top, double bottom, double marginX, double marginY) const;
    [[nodiscard]] MResource* GetExtraLayerResource(uint32_t resourceID, const char* description) const;
    void Reset();

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetSpriteCount() const { return sprites.Count(); }
    [[nodiscard]] ExtraLayerSprite* GetSpriteListHead() const { return sprites.Head(); }
    [[nodiscard]] uint32_t GetLastDrawSprites() const { return lastDrawSprites; }

private:
    // Steps 1-6 of processing for one decoration.
    void ResolveSprite(ExtraLayerSprite& sprite) const;
    void Purge();
    template <typename Draw>
    void ForEachVisible(double left, double right, double top, double bottom, double marginX, double marginY,
                        bool shadows, Draw&& draw) const;

    bool initialized = false;
    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    LayerEntryList<ExtraLayerSprite> sprites;
    uint32_t baseResourceID = 0;
    mutable uint32_t lastDrawSprites = 0;
};

extern ExtraLayer extraLayer;
