// The flight rules every enemy flyer shares: bearings, limited and accelerating turns, knock-back, the settling
// phase after a start, the uniform pick of a behaviour, and points of the play field and of the carrier.
#pragma once

#include "effects/Collisions.h"

#include <cstdint>

// Headings in radians along (sin h, cos h), clockwise from +y. Every random value is one step of the shared
// generator, drawn in the order the functions state. Helicopters, rogues, ground launchers and bosses take these
// instead of their own copies. Main thread only.
namespace enemyflight {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kFullTurn = 6.283185307179586;
inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr uint32_t kNone = 99999999;

// The heading that points from (x, y) at (toX, toY).
[[nodiscard]] double Bearing(double x, double y, double toX, double toY);
// Into (-pi, pi] by adding or subtracting one full turn.
[[nodiscard]] double WrapHalfTurn(double angle);
// Into [0, 2 pi) by adding or subtracting one full turn.
[[nodiscard]] double WrapFullTurn(double angle);

// The turn rate a steering error asks for: full rate beyond the braking angle, falling linearly inside it. A
// maximum rate of 0 (or less) turns nothing; a braking angle of 0 (no acceleration limit) asks full rate both ways.
[[nodiscard]] double WantedTurnRate(double error, double maximumRate, double brakingAngle);
// The current turn rate moved toward the wanted one by at most step x acceleration.
[[nodiscard]] double SlewTurnRate(double current, double wanted, double acceleration, double step);

// The turn figures a record's maximum rate and acceleration give (radians): the time to reach full rate and the
// angle turned while braking from it; both 0 when either figure is 0 or less.
struct TurnFigures {
    double rampTime = 0.0;
    double brakingAngle = 0.0;
};
[[nodiscard]] TurnFigures ComputeTurnFigures(double maximumRate, double acceleration);

// A uniform point of a rectangle, x drawn first.
void RandomPointIn(const Collisions::Boundary& area, double* x, double* y);
// The carrier aim point's offset from the carrier: a uniform point of its attack rectangle (x drawn first) turned
// by its heading with the library's sine and cosine.
void CarrierAimOffset(const float area[5], double heading, double* offsetX, double* offsetY);

// Index trunc(n x fraction) mod n of n candidates; kNone (and no draw) when there are none, so a type without any
// candidate keeps what it does.
[[nodiscard]] uint32_t PickCandidate(uint32_t count);

// A knock-back: starts at a strength (units/s) and dies away linearly over 2 seconds.
struct Push {
    bool isPushed = false;
    double strength = 0.0;
    double angle = 0.0;
    double cosine = 1.0;
    double sine = 0.0;
    double decay = 0.0;

    // Nothing when a push runs already.
    void Initiate(double newStrength, double newAngle);
    // Replaces a running push.
    void Replace(double newStrength, double newAngle);
    // One frame: the decay, then the move this frame contributes (0 once it has died away).
    void Step(double step, double* moveX, double* moveY);
};

// The 2-second fade-in with shaking of a freshly started flyer; it is not registered for collisions meanwhile.
struct Settling {
    bool isSettled = true;
    double startTime = 0.0;
    double fade = 0.0;
    double shakeX = 0.0;
    double shakeY = 0.0;

    // The starter's request.
    void Begin(double now);
    // One frame: the fade and two draws for the shake while it lasts.
    void Step(double now);
};

} // namespace enemyflight
