// The view: where the play field is shown on the display and which part of the display is visible.
#pragma once

// An empty class over static data that its users read and write directly; any instance serves. All values are
// display units of the logical screen, whose y axis points up. Main thread only.
class Transformation {
public:
    constexpr Transformation() = default;

    static bool Initialize() { return true; }

    // The visible area becomes (0, 0) to (width, height): at start-up, when the display area is set up and when play
    // is left.
    static void SetVisibleArea(double width, double height)
    {
        visibleAreaLeft = 0.0;
        visibleAreaRight = width;
        visibleAreaBottom = 0.0;
        visibleAreaTop = height;
        visibleAreaHalfWidth = width * 0.5;
        visibleAreaHalfHeight = height * 0.5;
    }

    // A play-field position on the display: the followed point is drawn at the ship target's display position.
    static double DisplayX(double x) { return x - shipTargetX + shipTargetDisplayX; }
    static double DisplayY(double y) { return y - shipTargetY + shipTargetDisplayY; }

    // Whether an object at a display position, widened by its radius, reaches into the visible area; touching an
    // edge is not enough.
    static bool IsVisible(double displayX, double displayY, double radius)
    {
        return displayX + radius > visibleAreaLeft && displayX - radius < visibleAreaRight
            && displayY + radius > visibleAreaBottom && displayY - radius < visibleAreaTop;
    }

    static inline double visibleAreaLeft = 0.0;
    static inline double visibleAreaRight = 128.0;
    static inline double visibleAreaBottom = 0.0;
    static inline double visibleAreaTop = 128.0;
    static inline double visibleAreaHalfWidth = 64.0;
    static inline double visibleAreaHalfHeight = 64.0;
    // The play-field point the view follows and the display position at which it is drawn.
    static inline double shipTargetX = 0.0;
    static inline double shipTargetY = 0.0;
    static inline double shipTargetDisplayX = 0.0;
    static inline double shipTargetDisplayY = 0.0;
};

extern Transformation transformation;
