// One tile of the curtain that covers and uncovers the screen on every change of screen.
#pragma once

#include "display/BaseSprite.h"

#include <cstdint>

class SpriteImage;
class SpriteQuadBatch;
class VideoTimer;

// An element of the fader pool. A tile waits for its start time, then moves between a cell of the grid and a
// cell off the grid with an ease-in-out, its colour moving from the start colour to the end colour, and stays
// where it arrived (state 4) until the next mass fade clears the pool. All tiles share one image, whose tint
// each tile sets just before it draws. Screen coordinates of on-screen sprite drawing (y upward); times in
// seconds of the game clock. Main thread only.
class Fader {
public:
    enum State : uint32_t {
        kIdle = 0,
        kWaiting = 1,
        kCovering = 2,
        kUncovering = 3,
        kArrived = 4,
    };

    Fader() = default;

    // Clears the tile and binds its sprite to the shared image (flat, not falling); false when the clock or the
    // sprite cannot be had.
    [[nodiscard]] bool Initialize(SpriteImage* tileImage);
    // Starts one tile; nothing on a tile that is not initialised. A maxDelay of exactly 0 starts at once.
    void StartFader(double startX, double startY, double endX, double endY, double newScaleX, double newScaleY,
        bool uncover, double minDuration, double maxDuration, double minDelay, double maxDelay, double startRed,
        double startGreen, double startBlue, double endRed, double endGreen, double endBlue);
    void Update();
    void Draw() const;
    // The same tile added to `batch` instead of drawn on its own: same corners, colour and blend as Draw, for a
    // caller that set GL_BLEND, GL_TEXTURE_2D and the modulating texture environment and flushes the batch.
    void Draw(SpriteQuadBatch& batch) const;

    // Whether Draw would draw the tile now, and with which strength of transform 24 (0 opaque, 1 clear).
    [[nodiscard]] bool IsDrawn(double* strength) const;
    // IsDrawn, with the tile's image given the fade's current colour when it is.
    [[nodiscard]] bool PrepareImage(double* strength) const;
    // The ease-in-out from 0 to 1.
    [[nodiscard]] static double Ease(double s);

    VideoTimer* videoTimer = nullptr;
    bool initialized = false;
    bool active = false;
    SpriteImage* image = nullptr;
    uint32_t state = kIdle;
    uint32_t nextState = kIdle;
    BaseSprite sprite;
    double currentX = 0.0;
    double currentY = 0.0;
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double deltaX = 0.0;
    double deltaY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double progress = 0.0;
    // Change of progress per second: +1 / duration uncovering, -1 / duration covering.
    double rate = 0.0;
    double startTime = 0.0;
    double currentColor[3] = {};
    double startColor[3] = {};
    double endColor[3] = {};
};
