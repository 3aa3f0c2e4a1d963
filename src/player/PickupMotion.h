// What goodies and teleporters share: random draws of the record's ranges, sprite starts, edge turns and the glow.
#pragma once

#include <cstdint>

class BaseSprite;
class SpriteImage;

namespace pickupmotion {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kFullTurn = 6.283185307179586;
inline constexpr double kDegreesToRadians = 0.017453292519943295;

// One draw of the shared generator: a value in [low, high]; +1 or -1 (+1 when the draw has its top bit set).
[[nodiscard]] double Between(double low, double high);
[[nodiscard]] double RandomSign();
// Into [0, 2 pi) by one turn.
[[nodiscard]] double IntoTurn(double angle);

// A rotation drawn from the record when it spins: a random start angle, then a rate in [low, high] degrees per
// second (radians out), its sign drawn when the direction is random; both 0 when it does not spin.
void DrawSpin(uint32_t spins, double low, double high, uint32_t randomDirection, float* angle, float* rate);

// Binds the sprite to an image at the altitude and position, animating when the image has more than one frame;
// with randomFrame the frame and its direction are drawn (the image's loop mode: 1 a random direction, 2
// backward, else forward). Without an image the sprite is cleared. False without an image.
bool StartSprite(BaseSprite& sprite, SpriteImage* image, double altitude, double x, double y, bool randomFrame);

// A heading turned toward its target at `rate` and a new target drawn once it is reached and `nextTurn` has come:
// a random sign and angle (degrees) from the ranges, then a turn rate (degrees per second); with `instant` the
// heading takes the target at once. Reaching a target schedules the next turn after a random interval.
struct Wander {
    float* heading;
    float* targetHeading;
    float* turnRate;
    float* nextTurnTime;
    double angleMinimum, angleMaximum, rateMinimum, rateMaximum, intervalMinimum, intervalMaximum;
    bool instant;
};
void WanderStep(const Wander& wander, double now, double dt);

// The heading mirrored off the movement bounds (the outer flight boundary) when it carries the point out: sideways
// to 2 pi - heading, up or down to pi - heading (the target follows). Bits of the result: 1 beyond a side, 2 beyond
// the top or bottom (whatever the heading).
uint32_t TurnAtEdges(double x, double y, float sinHeading, float cosHeading, float* heading, float* targetHeading);

// The additive glow at a play-field point, in the colour at that opacity, when its circle reaches the screen.
void DrawGlow(const SpriteImage* glow, double x, double y, double red, double green, double blue, double alpha);

} // namespace pickupmotion
