// The radar: the whole map in the top-right corner, with an icon or circle for every unit, the warp point and
// the level's name.
#pragma once

#include "display/SpriteQuadBatch.h"
#include "foundation/HookSlot.h"
#include "interface/MapMarks.h"

#include <cstdint>

class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

// One global object, `radar`. The level start initialises it for the level's map; the information panel draws it.
// The units come from the installed gatherer (the families' marks). Main thread only.
class Radar {
public:
    static constexpr uint32_t kCircleFrames = 11;

    Radar();

    // False (nothing drawn) on a missing singleton or icon sheet, or a map without area. A missing map image
    // gives a tinted rectangle instead.
    [[nodiscard]] bool Initialize(uint32_t iconSheetID, double displayWidth, double displayHeight, double panelWidth,
        double panelValue, double mapLeft, double mapRight, double mapBottom, double mapTop, uint32_t mapImageID);
    // "Level %d - %s" with the level's number counted from 1.
    void SetLevelText(uint32_t levelIndex, const char* levelName);
    void Draw();
    // Where a map point lands on the display; false when it lies outside the rectangle (edges included inside).
    [[nodiscard]] bool DisplayPoint(double x, double y, double* px, double* py) const;
    // The lower-left corner of all the radar draws: its map picture reaches past the map's rectangle by its bands.
    void DrawnCorner(double* drawnLeft, double* drawnBottom) const;
    // The circle frame for a radius in map units.
    [[nodiscard]] uint32_t CircleFrame(uint32_t base, double radius) const;

    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    bool initialized = false;
    SpriteImage* iconSheet = nullptr;
    double displayWidth = 0.0, displayHeight = 0.0, panelWidth = 0.0, panelValue = 0.0;
    double mapLeft = 0.0, mapRight = 0.0, mapBottom = 0.0, mapTop = 0.0, mapWidth = 0.0, mapHeight = 0.0;
    double scale = 0.0;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    double imageCentreX = 0.0, imageCentreY = 0.0, imageScale = 0.0;
    bool warpPointShown = false;
    double warpPointX = 0.0, warpPointY = 0.0;
    double turnAngle = 0.0;
    uint32_t mapImageID = 0;
    SpriteImage* mapImage = nullptr;
    char levelText[300] = {};
    // The icons of a frame, drawn together: a few dozen units cost one draw rather than a matrix and a state change
    // each.
    SpriteQuadBatch icons;

    // Installed by play; without one only the map, the warp point and the text are drawn.
    static inline MapMarksGatherer gatherer = nullptr;
    static Radar* radar;
};

extern Radar radar;

// The list the connection check walks.
inline constexpr HookSlot kRadarHookList[] = {
    KESTROVA_STATIC_HOOK(Radar, gatherer),
};
