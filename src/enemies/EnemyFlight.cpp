// The flight rules the enemy flyers share.
#include "enemies/EnemyFlight.h"

#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"

#include <cmath>

namespace enemyflight {

double Bearing(double x, double y, double toX, double toY)
{
    // Target straight up (+y): atan2 gives pi/2, bearing 0; target along +x: bearing pi/2. The
    // result lies in [-pi/2, 3pi/2), so callers wrap it.
    return kPi * 0.5 - std::atan2(toY - y, toX - x);
}

double WrapHalfTurn(double angle)
{
    // Only one turn is added or removed, so inputs more than a turn out of range stay out of
    // range.
    if (angle > kPi)
        return angle - kFullTurn;
    if (angle <= -kPi)
        return angle + kFullTurn;
    return angle;
}

double WrapFullTurn(double angle)
{
    if (angle < 0.0)
        return angle + kFullTurn;
    if (angle >= kFullTurn)
        return angle - kFullTurn;
    return angle;
}

double WantedTurnRate(double error, double maximumRate, double brakingAngle)
{
    // The negated comparisons also send a NaN maximum rate to 0.
    if (!(maximumRate > 0.0) || !std::isfinite(error))
        return 0.0;
    // With a braking angle of 0 and an error of 0 both tests hold; the check returns 0 rather than
    // full rate.
    if (error >= brakingAngle)
        return error == 0.0 ? 0.0 : maximumRate;
    if (error <= -brakingAngle)
        return -maximumRate;
    // Maximum rate 2, braking angle 0.5, error 0.25: 2 x 0.25 / 0.5 = 1.
    return maximumRate * error / brakingAngle;
}

double SlewTurnRate(double current, double wanted, double acceleration, double step)
{
    if (!(acceleration > 0.0))
        return wanted;
    if (wanted > current) {
        current += step * acceleration;
        // Clamped so the rate stops at the wanted value instead of overshooting it.
        return current > wanted ? wanted : current;
    }
    if (wanted < current) {
        current -= step * acceleration;
        return current < wanted ? wanted : current;
    }
    return current;
}

TurnFigures ComputeTurnFigures(double maximumRate, double acceleration)
{
    TurnFigures figures;
    if (!(maximumRate > 0.0) || !(acceleration > 0.0))
        return figures;
    figures.rampTime = maximumRate / acceleration;
    // Maximum rate 2 rad/s, acceleration 4 rad/s²: ramp 0.5 s, braking angle 0.5 x 0.25 x 4 = 0.5
    // rad.
    figures.brakingAngle = 0.5 * figures.rampTime * figures.rampTime * acceleration;
    return figures;
}

void RandomPointIn(const Collisions::Boundary& area, double* x, double* y)
{
    *x = RandomNumber::Range(area.minX, area.maxX);
    *y = RandomNumber::Range(area.minY, area.maxY);
}

void CarrierAimOffset(const float area[5], double heading, double* offsetX, double* offsetY)
{
    const double rx = RandomNumber::Range(area[1], area[2]);
    const double ry = RandomNumber::Range(area[3], area[4]);
    const double c = std::cos(heading);
    const double s = std::sin(heading);
    *offsetX = rx * c + ry * s;
    *offsetY = ry * c - rx * s;
}

uint32_t PickCandidate(uint32_t count)
{
    if (count == 0)
        return kNone;
    // The modulo keeps the index below count if the product rounds up to count.
    return static_cast<uint32_t>(static_cast<double>(count) * RandomNumber::Fraction()) % count;
}

void Push::Initiate(double newStrength, double newAngle)
{
    if (isPushed)
        return;
    Replace(newStrength, newAngle);
}

void Push::Replace(double newStrength, double newAngle)
{
    // The sign of the strength is dropped; the direction comes from the angle alone.
    strength = std::fabs(newStrength);
    angle = newAngle;
    cosine = Trigonometry::Cos(newAngle);
    sine = Trigonometry::Sin(newAngle);
    // Decay is half the starting strength per second, so 100 units/s falls to zero after 2
    // seconds.
    decay = strength * 0.5;
    // A zero or non-finite strength leaves no push running.
    isPushed = std::isfinite(strength) && strength > 0.0;
}

void Push::Step(double step, double* moveX, double* moveY)
{
    *moveX = 0.0;
    *moveY = 0.0;
    if (!isPushed)
        return;
    // The decay is applied before the move, so the first frame already moves at reduced strength.
    strength -= step * decay;
    if (strength > 0.0) {
        *moveX = step * strength * sine;
        *moveY = step * strength * cosine;
    } else {
        isPushed = false;
    }
}

void Settling::Begin(double now)
{
    isSettled = false;
    startTime = now;
    fade = 1.0;
    shakeX = 0.0;
    shakeY = 0.0;
}

void Settling::Step(double now)
{
    if (isSettled)
        return;
    // Fade falls from 1 at the start to 0 after 2 seconds; each shake is a draw in ±16 scaled by
    // the fade.
    fade = 1.0 - 0.5 * (now - startTime);
    if (fade >= 0.0) {
        shakeX = fade * (RandomNumber::Fraction() * 32.0 - 16.0);
        shakeY = fade * (RandomNumber::Fraction() * 32.0 - 16.0);
        return;
    }
    // Once the fade drops below 0, everything is zeroed and later steps do nothing until the next
    // Begin.
    isSettled = true;
    fade = 0.0;
    shakeX = 0.0;
    shakeY = 0.0;
}

} // namespace enemyflight
