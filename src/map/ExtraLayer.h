// The map's decorations: animated sprites with colours, angles and shadows, drawn over the tiles.
#pragma once

#include "map/LayerEntryList.h"
#include "map/LayerView.h"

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

    // The handles of a decoration: its centre and its four corners, in order round its turned rectangle.
    enum Manipulator : uint32_t {
        kManipulatorNone = 0,
        kManipulatorCenter = 1,
        kCornerPlusPlus = 2,   // (+width/2, +height/2) in the decoration's own axes
        kCornerPlusMinus = 3,  // (+width/2, -height/2)
        kCornerMinusMinus = 4, // (-width/2, -height/2)
        kCornerMinusPlus = 5,  // (-width/2, +height/2)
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
    // The two passes over the decorations meeting the widened view: every shadow, then every decoration.
    void DrawExtraLayerShadow(const LayerView& view) const;
    void DrawExtraLayer(const LayerView& view) const;
    [[nodiscard]] MResource* GetExtraLayerResource(uint32_t resourceID, const char* description) const;
    void Reset();

    // Editing (ExtraLayer_Editing.cpp). A position (x, y, viewX, viewY) is the map point (x + viewX, y + viewY); a
    // rectangle takes the decorations whose boxes lie wholly inside it. Every change ends in processing, which drops
    // a decoration whose sprite is not loaded: a caller must not keep its pointer past such an edit.
    static bool GetManipulatorLocation(const ExtraLayerSprite* sprite, Manipulator manipulator, double* x, double* y);
    // The handle nearest the point within 128 units (corners before the centre on a tie).
    bool ConvertPositionToSprite(double x, double y, double viewX, double viewY, ExtraLayerSprite** sprite,
                                 Manipulator* manipulator) const;
    bool ConvertPositionToSpritePosition(double x, double y, double viewX, double viewY, double unused,
                                         double* spriteX, double* spriteY) const;
    // The centre moves the decoration; a corner turns it so that the corner lies on the ray through the point.
    bool SetNewSpritePosition(ExtraLayerSprite* sprite, double x, double y, Manipulator manipulator);
    bool SetNewSpriteColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y, double viewX,
                           double viewY);
    bool SetSpriteProperties(ExtraLayerSprite* sprite, uint32_t resourceID, uint8_t red, uint8_t green, uint8_t blue,
                             uint8_t alpha);
    bool AddNewSprite(uint32_t resourceID, double x, double y, double viewX, double viewY, int16_t shadowOffsetX,
                      int16_t shadowOffsetY);
    // 0xFFFFFFFF (or any sprite that is not loaded) deletes the decorations of the rectangle.
    bool FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    bool AssignShadowToArea(double x1, double y1, double x2, double y2, double shadowOffsetX, double shadowOffsetY);
    [[nodiscard]] bool ConvertRectangleToSpriteLocations(double x1, double y1, double x2, double y2) const;
    [[nodiscard]] uint32_t GetSpriteResourceID(const ExtraLayerSprite* sprite) const;
    void GetSpriteColor(const ExtraLayerSprite* sprite, uint8_t* red, uint8_t* green, uint8_t* blue,
                        uint8_t* alpha) const;
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const;
    [[nodiscard]] ExtraLayerSprite* GetTailOfSpriteList() const;
    void TrimSpriteList();
    void DeleteAllSprites();
    bool DrawHighlightedSprite(const ExtraLayerSprite* sprite, double viewX, double viewY, double zoom) const;
    bool DrawHighlightedSprite(double x, double y, double viewX, double viewY, ExtraLayerSprite** sprite,
                               double zoom) const;
    bool DrawSpriteGrid(const ExtraLayerSprite* sprite, double viewX, double viewY, double zoom) const;
    bool DrawSpriteGrid(double x, double y, double viewX, double viewY, double zoom) const;
    void DrawExtraLayerSpriteEdges(double left, double right, double top, double bottom) const;
    void DrawExtraLayerSpriteNodes(double left, double right, double top, double bottom, double unused) const;
    void DrawRectangleSprite(const ExtraLayerSprite* sprite, double viewX, double viewY, double unused) const;
    bool DrawRectangleOfSprites(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                double zoom) const;
    void DrawRectangleMovedSprite(const ExtraLayerSprite* sprite, double dx, double dy, double viewX, double viewY,
                                  double unused) const;
    void DrawRectangleOfMovedSprites(double x1, double y1, double x2, double y2, double dx, double dy, double viewX,
                                     double viewY, double zoom) const;
    void DrawExtraLayerSprite(const ExtraLayerSprite* sprite, double viewX, double viewY) const;
    void DrawExtraLayerSpriteShadow(const ExtraLayerSprite* sprite, double viewX, double viewY) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetSpriteCount() const { return sprites.Count(); }
    [[nodiscard]] ExtraLayerSprite* GetSpriteListHead() const { return sprites.Head(); }
    [[nodiscard]] uint32_t GetLastDrawSprites() const { return lastDrawSprites; }

private:
    // Steps 1-6 of processing for one decoration.
    void ResolveSprite(ExtraLayerSprite& sprite) const;
    void Purge();
    // The map point of a corner (u, v) in the decoration's own axes.
    static void Corner(const ExtraLayerSprite& sprite, double u, double v, double* x, double* y);
    // Texturing off and a 4-unit square on each corner.
    static void DrawCornerHandles(const ExtraLayerSprite& sprite, double viewX, double viewY);
    // The outlines (edges) or corner squares of the decorations meeting the view.
    void DrawSpriteOverlay(double left, double right, double top, double bottom, bool edges) const;
    // The decorations whose boxes lie wholly inside the rectangle.
    template <typename Visit>
    uint32_t ForEachInside(double x1, double y1, double x2, double y2, Visit&& visit) const;
    template <typename Draw>
    void ForEachVisible(const LayerView& view, bool shadows, Draw&& draw) const;

    bool initialized = false;
    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    LayerEntryList<ExtraLayerSprite> sprites;
    uint32_t baseResourceID = 0;
    mutable uint32_t lastDrawSprites = 0;
};

extern ExtraLayer extraLayer;
