// The pool of fade tiles and the two mass operations that cover and uncover the screen along a sweep pattern.
#pragma once

#include "display/SpriteQuadBatch.h"
#include "foundation/LinkedObjectList.h"
#include "interface/Fader.h"

#include <cstdint>

class AudioManager;
class DisplayControl;
class SoundEffects;
class SpriteImage;
class SpriteManager;
class VideoTimer;

// One global object, `faderList`, on a pool of kCapacity tiles allocated once at start-up. A mass operation
// clears the pool and lays one tile on every cell of a grid of kColumns + 1 by rows + 1 cells (the last column
// and row just beyond the game area), chosen from eight sweep patterns by one random draw. Tiles stay in the pool
// after they arrive: covering tiles keep covering the screen until the next mass operation replaces them. Every
// operation but the constructor does nothing until FaderInitialize has succeeded; IsDoneFading is then true.
// Main thread only.
class FaderList : public LinkedObjectList<Fader> {
public:
    static constexpr uint16_t kCapacity = 1000;
    static constexpr uint32_t kColumns = 25;
    static constexpr uint32_t kPatternCount = 8;
    static constexpr uint32_t kFadeInSound = 3;

    FaderList();

    // Takes the singletons and the two images (the first must exist though nothing draws it; every tile draws
    // the second), allocates the pool and lays out the grid from the game area. False, logged, at the first
    // failure.
    [[nodiscard]] bool FaderInitialize(uint32_t firstImageID, uint32_t tileImageID);
    // Tiles fly in from off the grid, from transparent white to opaque black, and the fade-in sound plays.
    void StartMassFadeIn();
    // Tiles leave their cells, from opaque black to transparent white.
    void StartMassFadeOut();
    // False while any tile is active and has not arrived.
    [[nodiscard]] bool IsDoneFading() const;
    // True when no tile is active.
    [[nodiscard]] bool IsInactive() const;
    // Starts one tile with the list's scale factors; false when not initialised or the pool is full.
    bool StartFader(double startX, double startY, double endX, double endY, bool uncover, double minDuration,
        double maxDuration, double minDelay, double maxDelay, double startRed, double startGreen, double startBlue,
        double endRed, double endGreen, double endBlue);
    // Draws every active tile in list order, as each screen does after updating the pool. The tiles go through one
    // quad batch: a mass fade lays hundreds of them, and a draw call each made the fade frames the dearest of all.
    void DrawFaders();

    // The pattern of the last mass operation (0 to 7).
    [[nodiscard]] uint32_t LastPattern() const { return lastPattern; }
    [[nodiscard]] bool IsFaderListInitialized() const { return initialised; }

    uint32_t columns = kColumns;
    uint32_t rows = 0;
    double imageWidth = 0.0;
    double imageHeight = 0.0;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    double halfCellWidth = 0.0;
    double halfCellHeight = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;

    static FaderList* faderList;

private:
    void StartMassFade(bool fadeIn);
    // The screen position of grid cell (a, b).
    [[nodiscard]] double CellX(double a) const { return a * cellWidth + halfCellWidth; }
    [[nodiscard]] double CellY(double b) const { return b * cellHeight + halfCellHeight; }

    bool initialised = false;
    VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    AudioManager* audioManager = nullptr;
    SoundEffects* soundEffects = nullptr;
    DisplayControl* displayControl = nullptr;
    SpriteImage* firstImage = nullptr;
    SpriteImage* tileImage = nullptr;
    uint32_t lastPattern = 0;
    // Placed as each tile's own draw places it: the tiles' edges land on the very pixels of a one-by-one draw.
    SpriteQuadBatch batch {SpriteQuadBatch::Placement::AsRenderImage};
};

extern FaderList faderList;
