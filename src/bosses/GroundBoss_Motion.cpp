// A ground boss's motion over the map by its seven motion types, and its upper part's turning by six modes.
#include "bosses/GroundBoss.h"

#include "foundation/RandomNumber.h"
#include "weapons/Turret.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kFullTurn = 2.0 * kPi;
// The margin within which a randomly turning upper part counts as having reached its target.
constexpr double kUpperArrival = kPi / 16.0;
// The largest radius a random arc is offered, and the smallest it may have, so that the turn stays finite when the
// boss sits on the square's edge.
constexpr double kWidestArc = 1e12;
constexpr double kNarrowestArc = 1.0;

double WrapOnce(double angle)
{
    if (angle >= kFullTurn)
        return angle - kFullTurn;
    if (angle < 0.0)
        return angle + kFullTurn;
    return angle;
}

// Folds into [-pi, pi] with one correction, so a difference of 4.0 becomes about -2.283 and the
// turn goes the short way.
double FoldOnce(double angle)
{
    if (angle > kPi)
        return angle - kFullTurn;
    if (angle < -kPi)
        return angle + kFullTurn;
    return angle;
}

// The smallest of the numerator / denominator terms whose denominator is not 0, at most kWidestArc.
double SmallestRadius(const double (&terms)[4][2])
{
    // Terms with a zero denominator are skipped. A negative numerator, as when the boss lies
    // outside the square, can yield a negative radius, which Move later raises to kNarrowestArc.
    double radius = kWidestArc;
    for (const auto& term : terms) {
        if (term[1] != 0.0)
            radius = std::min(radius, term[0] / term[1]);
    }
    return radius;
}

} // namespace

void GroundBoss::Move(double dt)
{
    // One subtraction keeps the phase in [0, 1) as long as a single step adds less than a whole
    // cycle.
    motionPhase += dt * motionPhaseRate;
    if (motionPhase >= 1.0)
        motionPhase -= 1.0;
    const double p = motionPhase;
    const double range = motionRange;
    const double v = currentSpeed;
    // Only the wandering types 6 and 7 use this slowing factor; a dying fraction of 0.25 leaves
    // 75% of the speed and a fraction of 1 stops them.
    const double slowing = mode == Dying ? 1.0 - std::clamp(dyingFraction, 0.0, 1.0) : 1.0;
    const double now = weaponsservices::Now();
    switch (motionType) {
    case 2:
    case 3: {
        // Type 2 keeps a fixed heading while sliding back and forth, and type 3 spins through a
        // full turn once per cycle.
        heading = motionType == 2 ? headingReference : kFullTurn * p + headingReference - kHalfPi;
        const double dx = std::sin(motionDirection);
        const double dy = std::cos(motionDirection);
        // The offset is a triangle wave: 0 at p=0, +range/2 at p=0.25, 0 at 0.5, -range/2 at 0.75
        // and back to 0 at 1. At p=0.6 it is 2*range*(-0.1) = -0.2*range.
        const double along = p < 0.25 ? 2.0 * range * p : (p <= 0.75 ? 2.0 * range * (0.5 - p) : 2.0 * range * (p - 1.0));
        x = homeX + dx * along;
        y = homeY + dy * along;
        // The sign follows the slope of the triangle wave, so the velocity points the way the boss
        // is actually sliding.
        const double sense = p < 0.25 || p > 0.75 ? 1.0 : -1.0;
        velocityX = sense * dx * v;
        velocityY = sense * dy * v;
        break;
    }
    case 4:
    case 5: {
        // Both types circle home at radius range/2. Type 4 starts at the +y point moving towards
        // +x, and type 5 starts at the -y point with y mirrored. The speed is v and is not derived
        // from the phase rate.
        const double theta = kFullTurn * p;
        const bool clockwise = motionType == 4;
        heading = (clockwise ? kFullTurn * p : kFullTurn * (1.0 - p)) + kHalfPi + headingReference;
        x = homeX + std::sin(theta) * range / 2.0;
        y = homeY + (clockwise ? std::cos(theta) : -std::cos(theta)) * range / 2.0;
        velocityX = std::cos(theta) * v;
        velocityY = (clockwise ? -std::sin(theta) : std::sin(theta)) * v;
        break;
    }
    case 6: {
        // Type 6 alternates two phases. A turn on the spot ends by starting a straight run that
        // lasts the wanderRunTime computed with it. A run ends by choosing a random point on the
        // circle of radius range/2 around home and turning to face it.
        if (now > wanderPhaseEndTime) {
            if (wanderTurnRate != 0.0) {
                wanderTurnRate = 0.0;
                wanderPhaseEndTime = now + wanderRunTime;
            } else {
                const double angle = RandomNumber::Angle();
                const double pointX = homeX + std::sin(angle) * range / 2.0;
                const double pointY = homeY + std::cos(angle) * range / 2.0;
                // The run time is the distance divided by the speed; a point 120 away at speed 40
                // gives 3 s. A stopped boss gets 0.
                wanderRunTime = v > 0.0 ? std::hypot(pointX - x, pointY - y) / v : 0.0;
                // The bearing uses the same pi/2 - atan2 convention as the heading, and the loops
                // fold the turn into [-pi, pi] so the boss turns the shorter way.
                double turn = (kHalfPi - std::atan2(pointY - y, pointX - x)) - heading;
                while (turn > kPi)
                    turn -= kFullTurn;
                while (turn < -kPi)
                    turn += kFullTurn;
                // A boss that cannot turn drives off at once along its heading.
                wanderTurnRate = motionTurnRateRad > 0.0 ? (turn < 0.0 ? -motionTurnRateRad : motionTurnRateRad) : 0.0;
                // A turn of 1.2 rad at 0.6 rad/s ends after 2 s.
                wanderPhaseEndTime = wanderTurnRate != 0.0 ? now + std::fabs(turn) / motionTurnRateRad : now + wanderRunTime;
            }
        }
        // Position is held while turning, so the boss only moves along straight legs.
        if (wanderTurnRate != 0.0) {
            heading = WrapOnce(heading + dt * wanderTurnRate * slowing);
        } else {
            velocityX = std::sin(heading) * v * slowing;
            velocityY = std::cos(heading) * v * slowing;
            x += dt * velocityX;
            y += dt * velocityY;
        }
        break;
    }
    case 7: {
        // Type 7 drives arcs inside a square of side range, centred on home and rotated by
        // motionDirection. (lx, ly) is the boss's offset in the square's frame, and s and c give
        // its heading relative to that frame.
        if (now > wanderPhaseEndTime) {
            const double a = motionDirection;
            const double ox = x - homeX;
            const double oy = y - homeY;
            const double lx = ox * std::cos(a) - oy * std::sin(a);
            const double ly = oy * std::cos(a) + ox * std::sin(a);
            const double s = std::sin(heading - a);
            const double c = std::cos(heading - a);
            const double half = range / 2.0;
            // Each row pairs the room left to one side of the square with a factor from the
            // heading. SmallestRadius gives the widest arc the four sides allow when turning left,
            // or when turning right.
            const double left[4][2] = {{half + lx, 1 + c}, {half - lx, 1 - c}, {half - ly, 1 + s}, {half + ly, 1 - s}};
            const double right[4][2] = {{half + lx, 1 - c}, {half - lx, 1 + c}, {half - ly, 1 - s}, {half + ly, 1 + s}};
            double radiusLeft = SmallestRadius(left);
            double radiusRight = SmallestRadius(right);
            // Room beyond range/8 is randomised. With range 800 and room 300, the radius is 100 +
            // 200*f.
            if (radiusLeft > range / 8.0)
                radiusLeft = range / 8.0 + (radiusLeft - range / 8.0) * RandomNumber::Fraction();
            if (radiusRight > range / 8.0)
                radiusRight = range / 8.0 + (radiusRight - range / 8.0) * RandomNumber::Fraction();
            radiusLeft = std::max(radiusLeft, kNarrowestArc);
            radiusRight = std::max(radiusRight, kNarrowestArc);
            bool turnRight = false;
            // When one direction has at least four times the room of the other, the boss turns
            // towards the wider one: left 50 and right 250 turns right. Otherwise a coin decides.
            if (radiusLeft / radiusRight >= 4.0 || radiusRight / radiusLeft >= 4.0)
                turnRight = radiusLeft <= radiusRight;
            else
                turnRight = RandomNumber::CoinOf(RandomNumber::Crank());
            // The angular rate for an arc of radius r at speed v is v/r, and it is negative for a
            // left turn; speed 40 on radius 200 gives 0.2 rad/s.
            wanderTurnRate = turnRight ? v / radiusRight : -v / radiusLeft;
            // The arc covers between pi/4 and pi, and its duration is arc / |rate|. A zero rate,
            // from a speed of 0, re-plans after 1 s.
            const double arc = kPi / 4.0 + RandomNumber::Fraction() * 3.0 * kPi / 4.0;
            wanderPhaseEndTime = wanderTurnRate != 0.0 ? now + arc / std::fabs(wanderTurnRate) : now + 1.0;
        }
        // Unlike type 6, type 7 keeps moving while it turns, so it traces a curve.
        heading = WrapOnce(heading + dt * wanderTurnRate * slowing);
        velocityX = std::sin(heading) * v * slowing;
        velocityY = std::cos(heading) * v * slowing;
        x += dt * velocityX;
        y += dt * velocityY;
        break;
    }
    default:
        // Every other type parks the boss at home at the reference heading.
        heading = headingReference;
        x = homeX;
        y = homeY;
        velocityX = velocityY = 0.0;
        break;
    }
    sinHeading = std::sin(heading);
    cosHeading = std::cos(heading);
}

void GroundBoss::TurnUpper(double dt)
{
    const uint32_t turnMode = properties.upperTurnMode;
    switch (turnMode) {
    // Mode 2 follows the hull, modes 3 and 4 spin the target at the turn rate, mode 5 picks random
    // targets and mode 6 aims at the player with the same bearing convention as the hull. Any
    // other mode faces angle 0.
    case 2: upperTargetAngle = heading; break;
    case 3: upperTargetAngle -= dt * upperTurnRateRad; break;
    case 4: upperTargetAngle += dt * upperTurnRateRad; break;
    case 5:
        // A new random target is drawn once the heading comes within kUpperArrival of the current
        // target on the side it is approaching from.
        if ((upperTurnSpeed >= 0.0 && upperHeading >= upperTargetAngle - kUpperArrival)
            || (upperTurnSpeed <= 0.0 && upperHeading <= upperTargetAngle + kUpperArrival))
            upperTargetAngle = RandomNumber::Angle();
        break;
    case 6: upperTargetAngle = kHalfPi - std::atan2(playerY - upperY, playerX - upperX); break;
    default: upperTargetAngle = 0.0; break;
    }
    // Modes 5 and 6 turn with a speed limited by the rate and acceleration; every other mode snaps
    // straight to its target.
    if (turnMode == 5 || turnMode == 6) {
        double difference = upperTargetAngle - upperHeading;
        // Only mode 6 folds the difference to take the shorter way. Mode 5's heading is never
        // wrapped, so its difference is used unfolded.
        if (turnMode == 6)
            difference = FoldOnce(difference);
        const double wanted = DesiredTurnSpeed(difference, upperTurnRateRad, turnAccelAngle);
        upperTurnSpeed = ApproachTurnSpeed(upperTurnSpeed, wanted, dt * upperTurnAccelerationRad);
        upperHeading += dt * upperTurnSpeed;
    } else {
        upperHeading = upperTargetAngle;
    }
    if (turnMode != 5)
        upperHeading = WrapOnce(upperHeading);
}
