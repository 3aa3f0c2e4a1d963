// One drawn frame of play: the view follows the controlled plane, the zoom eases, every family is drawn back to
// front at its place, then the screen-space overlays.
#pragma once

#include "game/PlayConnections.h"
#include "game/PlayFamily.h"

class Collisions;

// The zoom (1 normal, 2 close-up) and its goal; the visible map rectangle's origin and size.
extern double screenScale;
extern double screenScaleTarget;
extern double backgroundXOffset, backgroundYOffset;
extern double backgroundAreaWidth, backgroundAreaHeight;
// The level's view limits (level start) and the frame's (recomputed with the zoom every frame).
extern ViewLimits viewLimits;
// The view of the last drawn frame.
extern PlayView playView;

// The view limits of a plane with these display insets over the field at zoom s, with the display point
// (shipX, shipY) and the game area from the globals. A parabola whose free limit meets the map limit is flat at
// the limit's display point rather than a division by zero.
[[nodiscard]] ViewLimits ComputeViewLimits(double insetX, double insetY, const Collisions& field, double s);
// Where the plane at map coordinate p is drawn on one axis: the centre `c` between the free limits, the
// parabola beyond them.
[[nodiscard]] double DisplayCoordinate(double p, double c, double minimumFree, double maximumFree, double lowA,
                                       double lowB, double lowC, double highA, double highB, double highC);
// The zoom's easing over one step of dt seconds towards the target.
[[nodiscard]] double EaseZoom(double scale, double target, double dt);
// The zoom target of the frame from the mode, the zoom key and the stage.
[[nodiscard]] double ZoomTarget(uint32_t mode, bool zoomKey, uint32_t stage);

void DrawGameObjects();
