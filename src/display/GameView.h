// How the game area maps onto the window's pixels: projection bounds, the game rectangle and the scissor box.
#pragma once

#include <cstdint>

// Plain values computed from the drawable's size, the game area and the scaling settings; GLBuffer applies them
// and converts mouse positions with them. Window pixels count from the bottom-left corner, as OpenGL's do.
class GameView {
public:
    // Projection bounds in game units.
    double viewLeft = 0.0;
    double viewBottom = 0.0;
    double viewRight = 0.0;
    double viewTop = 0.0;
    // The game area in window pixels: left, bottom, right, top (left and bottom inclusive).
    int16_t gameLeft = 0;
    int16_t gameBottom = 0;
    int16_t gameRight = 0;
    int16_t gameTop = 0;
    bool scissor = false;
    int32_t scissorX = 0;
    int32_t scissorY = 0;
    int32_t scissorWidth = 0;
    int32_t scissorHeight = 0;

    // Without scaling the game area keeps one unit per pixel, centred with margins (and, full screen, a scissor
    // box so nothing is drawn in the margins); with scaling it is stretched over the window, or with square
    // pixels scaled uniformly to the largest size that fits, with bands above and below or left and right.
    // A window smaller than the game area in either dimension is fitted as with scaling and square pixels and
    // scissored to the game area, so margins are never negative. An empty window counts as the game area's size.
    static GameView Compute(int32_t windowWidth, int32_t windowHeight, uint32_t gameWidth, uint32_t gameHeight,
        bool scaleGraphics, bool useSquarePixels, bool runInWindow);

    // Window pixels (counted from the window's top-left corner; y is not flipped) to game units, cut toward zero.
    void ConvertDisplayToGameCoordinates(int64_t x, int64_t y, uint32_t gameWidth, uint32_t gameHeight,
        int16_t* gameX, int16_t* gameY) const;
};
