// A ground unit's motion along its placed path (nine kinds) and the turn of its upper part.
#include "ground/GroundUnit.h"

#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "ground/GroundUnitManager.h"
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
constexpr double kUpperArrival = 0.19634954084936207;
// The largest radius a random arc is offered.
constexpr double kWidestArc = 1e12;

double TableSin(double angle)
{
    return Trigonometry::Sin(angle);
}
double TableCos(double angle)
{
    return Trigonometry::Cos(angle);
}

// Into [0, 2 pi) by one turn at most.
float WrapOnce(double angle)
{
    // One correction only: an angle of -7 comes back as about -0.72, still below 0, so a step of
    // more than a turn stays out of range.
    if (angle >= kFullTurn)
        angle -= kFullTurn;
    else if (angle < 0.0)
        angle += kFullTurn;
    return static_cast<float>(angle);
}

// The smallest of the terms whose denominator is not 0, at most kWidestArc.
double SmallestRadius(const double (&terms)[4][2])
{
    double radius = kWidestArc;
    for (const auto& term : terms) {
        if (term[1] != 0.0)
            radius = std::min(radius, term[0] / term[1]);
    }
    return radius;
}

// A radius drawn down toward an eighth of the path's length, or of its breadth.
double DrawDown(double radius, double width, double height)
{
    // The width test comes first, so the height bound is used only for a radius within an eighth
    // of the width. With width 800, height 400 and radius 300: 300 > 100, giving 100 plus 200
    // times a random fraction.
    if (radius > width / 8.0)
        return width / 8.0 + (radius - width / 8.0) * RandomNumber::Fraction();
    if (radius > height / 8.0)
        return height / 8.0 + (radius - height / 8.0) * RandomNumber::Fraction();
    return radius;
}

} // namespace

// Turns path-local (u, v) through pathAngle about the start point. With pathAngle 0, u runs along
// x and v along y; with pathAngle pi/2, u = 1 lands at startY - 1 and v = 1 at startX + 1.
void GroundUnit::PathPoint(double u, double v, double* worldX, double* worldY) const
{
    const double c = std::cos(static_cast<double>(pathAngle));
    const double s = std::sin(static_cast<double>(pathAngle));
    *worldX = startX + u * c + v * s;
    *worldY = startY + v * c - u * s;
}

// Sets what Move reads: type 1 stands still, 2 and 3 go back and forth along a line, 4 and 5 run
// an ellipse, and 6 to 9 run on timers where nextMotionTime 0 means no leg has begun. The corner
// figures below are used only by the rounded rectangle (8 and 9).
void GroundUnit::ComputeMotionParameters()
{
    pathSpeed = static_cast<float>(weaponsservices::VelocityForDifficulty(properties.speed));
    const double w = pathWidth;
    const double h = pathHeight;
    switch (motionType) {
    case 1:
        motionPhaseRate = 0.0f;
        speed = 0.0f;
        break;
    case 2:
    case 3:
        // A phase of 1 covers twice the width (out to w/2, back through the start to -w/2, and
        // home), so width 200 and speed 50 give a rate of 0.125, one round in 8 time units.
        motionPhaseRate = static_cast<float>(pathSpeed / (2.0 * w));
        speed = pathSpeed;
        break;
    case 4:
    case 5:
        // pi times the sum of the semi-axes approximates the perimeter: width 200, height 100 and
        // speed 50 give about 471 and a rate near 0.106.
        motionPhaseRate = static_cast<float>(pathSpeed / ((w + h) * kHalfPi));
        speed = pathSpeed;
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        motionPhaseRate = pathSpeed;
        speed = pathSpeed;
        nextMotionTime = 0.0f;
        driveTime = 0.0f;
        break;
    default:
        break;
    }
    // A path of no length would advance the phase without bound.
    if (!std::isfinite(motionPhaseRate))
        motionPhaseRate = 0.0f;

    // The radius is the base sprite's larger scaled side, cut so two corners fit across width and
    // height: a 60 by 40 frame on a 300 by 100 path gives 60, then 50 because 120 exceeds 100,
    // leaving straights of 0 and 200.
    double r = 0.0;
    const SpriteImage* base = baseSpriteValid && images != nullptr ? images->base : nullptr;
    if (base != nullptr) {
        r = std::max(base->scaledFrameWidth, base->scaledFrameHeight);
        if (2.0 * r > w)
            r = w / 2.0;
        if (2.0 * r > h)
            r = h / 2.0;
    } else {
        r = w <= h ? w / 2.0 : h / 2.0;
    }
    cornerRadius = static_cast<float>(r);
    upperSin = static_cast<float>(TableSin(upperAngle));
    upperCos = static_cast<float>(TableCos(upperAngle));
    // Each corner centre sits r in from both sides, cu along u (the height) and cv along v (the
    // width); with that 300 by 100 path and r 50, cu is 0 and cv 100.
    const float cu = static_cast<float>(h / 2.0 - r);
    const float cv = static_cast<float>(w / 2.0 - r);
    cornerCentres[0][0] = -cu;
    cornerCentres[0][1] = cv;
    cornerCentres[1][0] = cu;
    cornerCentres[1][1] = cv;
    cornerCentres[2][0] = cu;
    cornerCentres[2][1] = -cv;
    cornerCentres[3][0] = -cu;
    cornerCentres[3][1] = -cv;
    // A zero radius makes this rate infinite and cornerTime 0, which MoveRoundedRectangle tests
    // before using the rate.
    cornerTurnRate = pathSpeed / cornerRadius;
    segment = 0.0f;
    straightLengths[0] = static_cast<float>(h - 2.0 * r);
    straightLengths[1] = static_cast<float>(w - 2.0 * r);
    straightTimes[0] = straightLengths[0] / pathSpeed;
    straightTimes[1] = straightLengths[1] / pathSpeed;
    cornerTime = static_cast<float>(kHalfPi / cornerTurnRate);
}

// Types 2 to 5 derive position from a phase in [0, 1); 6 to 9 hand off to timed movers; type 1 and
// unknown types sit at the start. Angle 0 points along +y and turning goes toward +x, so a
// direction's x is its sine and its y its cosine.
void GroundUnit::Move()
{
    const double now = weaponsservices::Now();
    const double dt = weaponsservices::TimeStep();
    motionPhase += static_cast<float>(dt * motionPhaseRate);
    // One subtraction covers an ordinary step; fmod catches a step of more than a whole phase.
    if (motionPhase >= 1.0f)
        motionPhase -= 1.0f;
    if (motionPhase >= 1.0f)
        motionPhase = std::fmod(motionPhase, 1.0f);
    const double p = motionPhase;
    const double a = pathAngle;
    const double w = pathWidth;
    const double h = pathHeight;
    const double oldX = x;
    const double oldY = y;

    switch (motionType) {
    case 1:
    case 2:
        heading = baseHeading;
        break;
    case 3:
        heading = static_cast<float>(baseHeading + kFullTurn * p - kHalfPi);
        break;
    case 4: {
        // std::atan returns only (-pi/2, pi/2), so the added quarter turn, signed by which half of
        // the ellipse the phase is in, points the heading along the path; type 4 runs the phase
        // backward, hence 1 - p.
        const double t = std::atan(std::tan((1.0 - p) * kFullTurn) * w / h);
        heading = static_cast<float>(a + baseHeading + t + (p <= 0.25 || p >= 0.75 ? -kHalfPi : kHalfPi));
        break;
    }
    case 5: {
        const double t = std::atan(std::tan(p * kFullTurn) * w / h);
        heading = static_cast<float>(a + baseHeading + t + (p <= 0.25 || p >= 0.75 ? kHalfPi : 3.0 * kHalfPi));
        break;
    }
    default:
        break;
    }

    switch (motionType) {
    case 2:
    case 3: {
        const double dx = TableSin(a);
        const double dy = TableCos(a);
        double along = 0.0;
        double sense = 1.0;
        if (p < 0.25) {
            // With width 200: p 0.1 gives 40, p 0.5 gives 0 on the way back, p 0.75 reaches -100,
            // and p 0.9 gives -40 heading home.
            along = 2.0 * w * p;
        } else if (p <= 0.75) {
            along = 2.0 * w * (0.5 - p);
            sense = -1.0;
        } else {
            along = 2.0 * w * (p - 1.0);
        }
        x = startX + along * dx;
        y = startY + along * dy;
        velocityX = static_cast<float>(sense * speed * dx);
        velocityY = static_cast<float>(sense * speed * dy);
        break;
    }
    case 4:
    case 5: {
        const double phi = (motionType == 4 ? 1.0 - p : p) * kFullTurn;
        // Phase 0 is at (0, w/2), the end of the width axis; type 4 goes round the other way.
        PathPoint(h / 2.0 * TableSin(phi), w / 2.0 * TableCos(phi), &x, &y);
        // The rate of change of the position: the ellipse's own direction of travel.
        if (dt > 0.0) {
            velocityX = static_cast<float>((x - oldX) / dt);
            velocityY = static_cast<float>((y - oldY) / dt);
        }
        break;
    }
    case 6:
        MoveWandering(now, dt);
        break;
    case 7:
        MoveArcs(now, dt);
        break;
    case 8:
    case 9:
        MoveRoundedRectangle(now, dt);
        // Positions here are set directly, so the velocity handed to turrets and particles stays
        // zero.
        velocityX = velocityY = 0.0f;
        break;
    default:
        x = startX;
        y = startY;
        velocityX = velocityY = 0.0f;
        break;
    }
    // A degenerate path (no width or height, no speed) must never hand an undefined angle to the sine table.
    if (!std::isfinite(heading))
        heading = baseHeading;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = startX;
        y = startY;
    }
}

// Alternates a turn on the spot toward a random point of the path's ellipse with a straight drive
// to it lasting driveTime. nextMotionTime 0 snaps the heading onto the first bearing, so the first
// turn is given no time.
void GroundUnit::MoveWandering(double now, double dt)
{
    if (nextMotionTime < now) {
        if (turnSpeed != 0.0f) {
            turnSpeed = 0.0f;
            nextMotionTime = static_cast<float>(now + driveTime);
        } else {
            const double theta = RandomNumber::Angle();
            double pointX = 0.0;
            double pointY = 0.0;
            PathPoint(pathHeight / 2.0 * TableSin(theta), pathWidth / 2.0 * TableCos(theta), &pointX, &pointY);
            const double dx = pointX - x;
            const double dy = pointY - y;
            driveTime = static_cast<float>(std::sqrt(dx * dx + dy * dy) / speed);
            // In the file's convention: dx 0, dy 1 gives 0; dx 1, dy 0 gives pi/2.
            const double bearing = kHalfPi - std::atan2(dy, dx);
            if (nextMotionTime == 0.0f)
                heading = static_cast<float>(bearing);
            // The short way round: bearing 0.2 from heading 6.1 is -5.9, wrapped to about 0.38, a
            // small positive turn.
            double difference = bearing - heading;
            while (difference > kPi)
                difference -= kFullTurn;
            while (difference < -kPi)
                difference += kFullTurn;
            if (difference < 0.0) {
                nextMotionTime = static_cast<float>(now - difference / motionTurnRate);
                turnSpeed = -motionTurnRate;
            } else {
                nextMotionTime = static_cast<float>(now + difference / motionTurnRate);
                turnSpeed = motionTurnRate;
            }
        }
    }
    if (turnSpeed == 0.0f) {
        velocityX = speed * headingSin;
        velocityY = speed * headingCos;
        x += dt * velocityX;
        y += dt * velocityY;
    } else {
        heading = WrapOnce(heading + dt * turnSpeed);
        headingSin = static_cast<float>(TableSin(heading));
        headingCos = static_cast<float>(TableCos(heading));
    }
}

// Drives a chain of circular arcs: at each expiry it picks a radius and direction, then turns at
// speed over radius while moving forward every frame.
void GroundUnit::MoveArcs(double now, double dt)
{
    if (nextMotionTime < now) {
        const double a = pathAngle;
        const double ox = x - startX;
        const double oy = y - startY;
        const double u = ox * std::cos(a) - oy * std::sin(a);
        const double v = ox * std::sin(a) + oy * std::cos(a);
        const double phi = heading - a;
        const double s = TableSin(phi);
        const double c = TableCos(phi);
        const double w = pathWidth;
        const double h = pathHeight;
        // Each row pairs a signed distance from the unit to one side of the path's box (u against
        // the half height, v against the half width) with a term from the heading relative to the
        // path; falling bounds a negative turn, rising a positive one.
        const double falling[4][2] = {{h / 2 + u, c + 1}, {u - h / 2, c - 1}, {w / 2 - v, s + 1}, {-w / 2 - v, s - 1}};
        const double rising[4][2] = {{-h / 2 - u, c - 1}, {h / 2 - u, c + 1}, {v - w / 2, s - 1}, {w / 2 + v, s + 1}};
        const double r1 = DrawDown(SmallestRadius(falling), w, h);
        const double r2 = DrawDown(SmallestRadius(rising), w, h);
        double radius = 0.0;
        double sign = 0.0;
        // When one radius is at least four times the other the wider turn wins with its own
        // direction: r1 100 and r2 500 give radius 500, sign +1. Otherwise a coin flip decides.
        if (r1 / r2 >= 4.0 || r2 / r1 >= 4.0) {
            radius = r1 <= r2 ? r2 : r1;
            sign = r1 <= r2 ? 1.0 : -1.0;
        } else if (RandomNumber::CoinFlip()) {
            radius = r2;
            sign = 1.0;
        } else {
            radius = r1;
            sign = -1.0;
        }
        turnSpeed = static_cast<float>(sign * speed / radius);
        // Speed 50 on radius 500 turns at 0.1, so a pi/2 arc lasts about 15.7.
        const double arc = kPi / 4.0 + 0.75 * kPi * RandomNumber::Fraction();
        nextMotionTime = static_cast<float>(now + arc / std::fabs(turnSpeed));
    }
    heading = WrapOnce(heading + dt * turnSpeed);
    if (!std::isfinite(heading))
        heading = baseHeading;
    headingSin = static_cast<float>(TableSin(heading));
    headingCos = static_cast<float>(TableCos(heading));
    velocityX = speed * headingSin;
    velocityY = speed * headingCos;
    x += dt * velocityX;
    y += dt * velocityY;
}

// Eight segments round the outline, even ones straights and odd ones quarter turns about
// cornerCentres; the position comes from the time t since the segment began, not from integration,
// so it stays on the outline.
void GroundUnit::MoveRoundedRectangle(double now, double dt)
{
    // A unit that was frozen or not updated resumes where it stopped; this comes before the segment change, so a
    // segment that would have ended during the pause is not skipped.
    const double gap = now - lastUpdateTime;
    // With a step of 0.02 and a gap of 1, both times move on by 0.98, so t resumes where it
    // stopped.
    if (gap > 5.0 * dt && nextMotionTime != 0.0f) {
        segmentStartTime = static_cast<float>(segmentStartTime + gap - dt);
        nextMotionTime = static_cast<float>(nextMotionTime + gap - dt);
    }
    if (nextMotionTime != 0.0f && now >= nextMotionTime) {
        segment = segment >= 7.0f ? 0.0f : segment + 1.0f;
        segmentStartTime = static_cast<float>(now);
        const auto s = static_cast<uint32_t>(segment);
        // Segments 0 and 4 run along u and take straightTimes[0]; 2 and 6 run along v and take
        // straightTimes[1]; a zero-length straight ends on the next frame.
        const float length = s % 2 == 1 ? cornerTime : (s % 4 == 0 ? straightTimes[0] : straightTimes[1]);
        nextMotionTime = static_cast<float>(now + length);
    } else if (nextMotionTime == 0.0f) {
        segment = 0.0f;
        segmentStartTime = static_cast<float>(now);
        nextMotionTime = static_cast<float>(now + straightLengths[0] / pathSpeed);
    }
    const double t = now - segmentStartTime;
    const double r = cornerRadius;
    const double S = pathSpeed;
    const double w = pathWidth;
    const double h = pathHeight;
    // A corner of no radius has no length: it stays at its start.
    const double turned = r > 0.0 && std::isfinite(cornerTurnRate) ? cornerTurnRate * t : 0.0;
    const double sn = TableSin(turned);
    const double cs = TableCos(turned);
    const auto c = [this](uint32_t k, uint32_t axis) { return static_cast<double>(cornerCentres[k][axis]); };
    double u = 0.0;
    double v = 0.0;
    double direction = 0.0;
    const bool reverse = motionType == 9;
    // Type 8 runs the +w/2 side toward -u, rounds corner 0 onto the -h/2 side, and so on; type 9
    // runs the outline the other way. Each case starts where the last ended: segment 1 forward
    // begins at (c(0,0), w/2) with turned 0.
    switch (static_cast<uint32_t>(segment)) {
    case 0:
        u = reverse ? c(0, 0) + S * t : c(1, 0) - S * t;
        v = w / 2.0;
        direction = reverse ? kHalfPi : 3.0 * kHalfPi;
        break;
    case 1:
        u = reverse ? c(1, 0) + r * sn : c(0, 0) - r * sn;
        v = reverse ? c(1, 1) + r * cs : c(0, 1) + r * cs;
        direction = reverse ? kHalfPi + turned : 3.0 * kHalfPi - turned;
        break;
    case 2:
        u = reverse ? h / 2.0 : -h / 2.0;
        v = reverse ? c(1, 1) - S * t : c(0, 1) - S * t;
        direction = kPi;
        break;
    case 3:
        u = reverse ? c(2, 0) + r * cs : c(3, 0) - r * cs;
        v = reverse ? c(2, 1) - r * sn : c(3, 1) - r * sn;
        direction = reverse ? kPi + turned : kPi - turned;
        break;
    case 4:
        u = reverse ? c(2, 0) - S * t : c(3, 0) + S * t;
        v = -w / 2.0;
        direction = reverse ? 3.0 * kHalfPi : kHalfPi;
        break;
    case 5:
        u = reverse ? c(3, 0) - r * sn : c(2, 0) + r * sn;
        v = reverse ? c(3, 1) - r * cs : c(2, 1) - r * cs;
        direction = reverse ? 3.0 * kHalfPi + turned : kHalfPi - turned;
        break;
    case 6:
        u = reverse ? -h / 2.0 : h / 2.0;
        v = reverse ? c(3, 1) + S * t : c(2, 1) + S * t;
        direction = 0.0;
        break;
    default:
        u = reverse ? c(0, 0) - r * cs : c(1, 0) + r * cs;
        v = reverse ? c(0, 1) + r * sn : c(1, 1) + r * sn;
        direction = reverse ? turned : -turned;
        break;
    }
    PathPoint(u, v, &x, &y);
    heading = static_cast<float>(direction + pathAngle);
}

// Modes 1 to 4 and unknown modes set the angle straight to the target: 0, the hull's heading, or a
// spin at upperMaxRate. Modes 5 (random target) and 6 (the player) turn toward it through
// DesiredTurnSpeed and ApproachTurnSpeed.
void GroundUnit::TurnUpper()
{
    const double dt = weaponsservices::TimeStep();
    const uint32_t rotation = properties.upperRotationMode;
    switch (rotation) {
    case 1:
        upperTargetAngle = 0.0f;
        break;
    case 2:
        upperTargetAngle = heading;
        break;
    case 3:
        upperTargetAngle = static_cast<float>(upperTargetAngle - dt * upperMaxRate);
        break;
    case 4:
        upperTargetAngle = static_cast<float>(upperTargetAngle + dt * upperMaxRate);
        break;
    case 5:
        // A new random target is drawn once the angle comes within kUpperArrival of the current
        // one, or passes it, in the direction of turning.
        if ((upperTurnSpeed >= 0.0f && upperAngle >= upperTargetAngle - kUpperArrival)
            || (upperTurnSpeed <= 0.0f && upperAngle <= upperTargetAngle + kUpperArrival))
            upperTargetAngle = static_cast<float>(RandomNumber::Angle());
        break;
    case 6:
        upperTargetAngle = static_cast<float>(kHalfPi - std::atan2(playerY - upperY, playerX - upperX));
        break;
    default:
        break;
    }
    if (rotation == 5 || rotation == 6) {
        // In single precision, as the angles are kept: a player exactly behind (a difference of pi) is not wrapped.
        float difference = upperTargetAngle - upperAngle;
        // Only mode 6 wraps the difference; mode 5 takes it raw, and its angle is left unwrapped
        // below.
        if (rotation == 6) {
            if (difference > static_cast<float>(kPi))
                difference -= static_cast<float>(kFullTurn);
            if (difference < -static_cast<float>(kPi))
                difference += static_cast<float>(kFullTurn);
        }
        const double wanted = DesiredTurnSpeed(difference, upperMaxRate, upperStoppingAngle);
        upperTurnSpeed = static_cast<float>(ApproachTurnSpeed(upperTurnSpeed, wanted, dt * upperAcceleration));
        upperAngle = static_cast<float>(upperAngle + dt * upperTurnSpeed);
    } else {
        upperAngle = upperTargetAngle;
    }
    if (rotation != 5)
        upperAngle = WrapOnce(upperAngle);
}
