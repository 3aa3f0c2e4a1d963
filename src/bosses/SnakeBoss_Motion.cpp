// A snake boss's frame: steering the head's point by its bearing modes and the field's edges, turning, moving, the
// rope-like following of the parts with their bend limits, the bounding circle, registration and emergence.
#include "bosses/SnakeBoss.h"

#include "effects/Collisions.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

namespace {

using weaponsservices::kDegreesToRadians;
using weaponsservices::kPi;
// Two pi rounded to float, used to wrap the float headings into one turn.
constexpr float kFullTurnSingle = 6.2831855f;

// Headings count clockwise from +y: a point at +x bears pi/2 and one at +y bears 0. This matches
// Move, which adds sin to x and cos to y.
double BearingTo(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2.0 - std::atan2(toY - fromY, toX - fromX);
}

// Widens the box (left, right, bottom, top) to the circle, as std::min and std::max would, in line: every frame
// does it for every part.
void Enclose(float (&box)[4], double cx, double cy, float r)
{
    const float left = static_cast<float>(cx - r);
    const float right = static_cast<float>(cx + r);
    const float bottom = static_cast<float>(cy - r);
    const float top = static_cast<float>(cy + r);
    if (left < box[0])
        box[0] = left;
    if (box[1] < right)
        box[1] = right;
    if (bottom < box[2])
        box[2] = bottom;
    if (box[3] < top)
        box[3] = top;
}

bool Within(double value, double low, double high)
{
    return value >= low && value <= high;
}

// How far a turning circle reaches beyond the boundary.
double Overrun(double cx, double cy, double r, const Collisions::Boundary& b)
{
    // Zero when the circle lies inside: a circle at x 90 with radius 20, against maxX 100,
    // overruns by 10.
    return std::max({0.0, b.minX - (cx - r), (cx + r) - b.maxX, b.minY - (cy - r), (cy + r) - b.maxY});
}

// One link of the rope: the joint dragged toward the point it hangs on until it lies `spacing` behind it, its bend
// against the part in front limited to `limit` (no limit when negative).
void Drag(SnakeBossUnit& part, double frontX, double frontY, double frontHeading, float spacing, float centreOffset,
    double limit, bool singlePrecision)
{
    // The joint moves along its bearing to the front point by the gap beyond spacing, a negative
    // gap when it is too close: front at (0, 100), joint at (0, 0) and spacing 60 give bearing 0
    // and a joint at (0, 40).
    double h = BearingTo(part.jointX, part.jointY, frontX, frontY);
    const double d = std::hypot(frontX - part.jointX, frontY - part.jointY) - spacing;
    part.jointX = static_cast<float>(part.jointX + d * std::sin(h));
    part.jointY = static_cast<float>(part.jointY + d * std::cos(h));
    if (limit >= 0.0) {
        const double bend = weaponsservices::FoldAngle(h - frontHeading);
        // Past the limit, the joint is set exactly spacing behind the front at the limited angle,
        // overriding the pull.
        if (bend > limit || bend < -limit) {
            h = frontHeading + (bend > limit ? limit : -limit);
            part.jointX = static_cast<float>(frontX - spacing * std::sin(h));
            part.jointY = static_cast<float>(frontY - spacing * std::cos(h));
        }
    }
    // Units and tail round the heading through float; the head keeps full precision.
    part.heading = singlePrecision ? static_cast<float>(h) : h;
    part.centreX = part.jointX + centreOffset * std::sin(part.heading);
    part.centreY = part.jointY + centreOffset * std::cos(part.heading);
}

} // namespace

void SnakeBoss::Update()
{
    if (!active)
        return;
    // After Destroy, one Update sets Off, and the next ends tentacles, clears targets and goes
    // inactive.
    switch (mode) {
    case Off:
        ReleaseTargets();
        EndTentacles();
        active = false;
        return;
    case Destroyed: mode = Off; return;
    case TestPose: TestPoseStep(); return;
    case Alive: case Hit: case Dying: break;
    default: return;
    }
    const double dt = weaponsservices::TimeStep();
    // Frozen units skip animation, movement, smoke and launches, but steering, the chain, the
    // bounds and the turrets still run.
    if (!enemyUnitsFrozen) {
        AnimateSprites();
    }
    // KeepInField runs after steering, so its correction at the edges overrides the bearing mode's
    // aim.
    SteerBearing();
    KeepInField();
    RampTurnRate(dt);
    double speedFraction = 1.0;
    double turnFactor = 1.0;
    // Edge speed and turn factors apply only while centering.
    if (bearingMode == Centering && Collisions::collisions != nullptr)
        Collisions::collisions->GetEdgeMovementParameters(x, y, heading, &speedFraction, &turnFactor);
    if (!enemyUnitsFrozen)
        Move(dt, speedFraction, turnFactor);
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
    FollowChain();
    PlaceEndSprites();
    FitBounds();
    // While dying, the flight height sinks with dyingFraction and the snake is not registered as a
    // large unit; before emergence it is not registered either.
    if (mode == Dying)
        flightHeight = static_cast<float>((1.0 - dyingFraction) * properties.height);
    else if (emerged && Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(boundsCentreX, boundsCentreY, boundsRadius, slotIndex, kCollisionFlag);
    PickBearingMode();
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
    PlaceSlots();
    EngageTurrets(PartKind::Head, head);
    const uint32_t n = UnitCount();
    for (uint32_t u = 0; u < n; ++u)
        EngageTurrets(PartKind::Unit, units[u]);
    EngageTurrets(PartKind::Tail, tail);
    EngageTentacles();
    if (!enemyUnitsFrozen) {
        EmitSmoke();
        Launch();
    }
    if (!emerged)
        Emerge();
    if (mode == Dying)
        DyingStep();
    UpdatePilotInteraction();
}

void SnakeBoss::SteerBearing()
{
    switch (bearingMode) {
    case Centering: {
        if (Collisions::collisions == nullptr)
            break;
        const Collisions::Boundary& centred = Collisions::collisions->innerFlightBoundary;
        const bool insideX = Within(x, centred.minX, centred.maxX);
        const bool insideY = Within(y, centred.minY, centred.maxY);
        // Being inside on both axes ends centering; being inside on just one re-aims at the
        // bearing point; being outside on both keeps the aim taken when centering began.
        if (insideX && insideY)
            bearingMode = Hold;
        else if (insideX != insideY)
            desiredHeading = static_cast<float>(BearingTo(x, y, bearingPointX, bearingPointY));
        break;
    }
    case Wander: {
        // A new wander turn is drawn only once the heading has reached the desired one exactly.
        if (heading != desiredHeading)
            break;
        if (heading >= kFullTurnSingle)
            heading -= kFullTurnSingle;
        else if (heading < 0.0f)
            heading += kFullTurnSingle;
        // The sign is -1 or +1 by a random draw, and the angle between the record's limits is in
        // degrees.
        const double sign = 2.0 * std::floor(2.0 * RandomNumber::Fraction()) - 1.0;
        const double turn = sign
            * RandomNumber::Range(properties.wanderAngleMin, properties.wanderAngleMax) * kDegreesToRadians;
        desiredHeading = static_cast<float>(heading + turn);
        turnRate = static_cast<float>(RandomNumber::Range(turnRateMinRad, turnRateMaxRad));
        double radius = 1024.0;
        // The radius is taken as the inverse of the turn rate: a rate of 0.01 gives 100.
        if (turnRate != 0.0f) {
            radius = 1.0 / turnRate;
        } else if (turnRateFallback != 0.0f) {
            radius = turnRateFallback;
            turnRate = 1.0f / turnRateFallback;
        } else {
            // No rate was drawn and none stands in: turn at the fastest rate rather than an infinite one.
            turnRate = turnRateMaxRad;
        }
        const double side = turn > 0.0 ? 1.0 : -1.0;
        // The turning circle's centre lies across the heading on the turn's side: at heading 0, a
        // positive turn puts it at +x.
        const double cx = x + side * headingCos * radius;
        const double cy = y - side * headingSin * radius;
        if (Collisions::collisions != nullptr) {
            const Collisions::Boundary& inner = Collisions::collisions->outerFlightBoundary;
            const double overrun = Overrun(cx, cy, radius, inner);
            // If the circle overruns the outer flight boundary and its mirror through the snake's
            // point overruns less, the turn is reversed; either way it runs at the fastest rate.
            // At (0, 0), heading 0, radius 100 and maxX 50, the circle at (100, 0) overruns by
            // 150, and a mirror at (-100, 0) lying inside flips the turn.
            if (overrun > 0.0) {
                if (Overrun(2.0 * x - cx, 2.0 * y - cy, radius, inner) < overrun)
                    desiredHeading = static_cast<float>(heading - turn);
                turnRate = turnRateMaxRad;
            }
        }
        break;
    }
    case Chase: {
        const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
        bearingPointX = static_cast<float>(player.x);
        bearingPointY = static_cast<float>(player.y);
        desiredHeading = static_cast<float>(BearingTo(x, y, bearingPointX, bearingPointY));
        break;
    }
    case Trail: {
        const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
        // Aims 256 units behind the player along the player's heading.
        bearingPointX = static_cast<float>(player.x - 256.0 * Trigonometry::Sin(player.heading));
        bearingPointY = static_cast<float>(player.y - 256.0 * Trigonometry::Cos(player.heading));
        desiredHeading = static_cast<float>(BearingTo(x, y, bearingPointX, bearingPointY));
        break;
    }
    default: break;
    }
}

void SnakeBoss::KeepInField()
{
    const Collisions* field = Collisions::collisions;
    if (field == nullptr)
        return;
    const double m = headRadius;
    // More than headRadius outside the field, the aim runs from the point clamped to that margin
    // toward a random point in the target flight boundary, and centering restarts even if it was
    // already on.
    if (x < field->fieldMinX - m || x > field->fieldMaxX + m || y < field->fieldMinY - m || y > field->fieldMaxY + m) {
        const double clampedX = std::clamp(x, field->fieldMinX - m, field->fieldMaxX + m);
        const double clampedY = std::clamp(y, field->fieldMinY - m, field->fieldMaxY + m);
        const Collisions::Boundary& zone = field->targetFlightBoundary;
        const double px = RandomNumber::Range(zone.minX, zone.maxX);
        const double py = RandomNumber::Range(zone.minY, zone.maxY);
        desiredHeading = static_cast<float>(BearingTo(clampedX, clampedY, px, py));
        bearingMode = Centering;
        bearingPointX = static_cast<float>(px);
        bearingPointY = static_cast<float>(py);
        return;
    }
    const Collisions::Boundary& inner = field->outerFlightBoundary;
    // Crossing the outer flight boundary starts centering only when not already centering, so the
    // bearing point is not redrawn each frame.
    if (bearingMode != Centering && (x < inner.minX || x > inner.maxX || y < inner.minY || y > inner.maxY))
        BeginCenteringBearingMode();
}

void SnakeBoss::BeginCenteringBearingMode()
{
    bearingMode = Centering;
    // Without collisions, the previous bearing point is kept.
    if (Collisions::collisions != nullptr) {
        const Collisions::Boundary& zone = Collisions::collisions->targetFlightBoundary;
        bearingPointX = static_cast<float>(RandomNumber::Range(zone.minX, zone.maxX));
        bearingPointY = static_cast<float>(RandomNumber::Range(zone.minY, zone.maxY));
    }
    desiredHeading = static_cast<float>(BearingTo(x, y, bearingPointX, bearingPointY));
}

void SnakeBoss::RampTurnRate(double dt)
{
    const double error = weaponsservices::FoldAngle(static_cast<double>(desiredHeading) - heading);
    // The target rate grows with the folded error up to turnRampAngle and is full beyond it: with
    // maximum 1, ramp angle 0.5 and error 0.25, the target is 0.5.
    if (error >= turnRampAngle)
        turnRateTarget = turnRateMaxRad;
    else if (error <= -turnRampAngle)
        turnRateTarget = -turnRateMaxRad;
    else
        turnRateTarget = turnRampAngle > 0.0f ? static_cast<float>(error * turnRateMaxRad / turnRampAngle) : 0.0f;
    // The rate moves toward the target by at most dt times turnAccelRad per step and never
    // overshoots it.
    const auto step = static_cast<float>(dt * turnAccelRad);
    if (turnRateTarget > turnRate)
        turnRate = std::min(turnRate + step, turnRateTarget);
    else if (turnRateTarget < turnRate)
        turnRate = std::max(turnRate - step, turnRateTarget);
}

void SnakeBoss::Move(double dt, double speedFraction, double turnFactor)
{
    // Outside centering, turning and travel are scaled by 1 - dyingFraction while dying, so the
    // snake slows to a halt.
    const double slowing = mode == Dying ? 1.0 - dyingFraction : 1.0;
    const bool centering = bearingMode == Centering;
    heading = static_cast<float>(heading + dt * turnRate * (centering ? turnFactor : slowing));
    // The desired heading is shifted with the heading, so their difference, and Wander's equality
    // test, are unchanged by the wrap.
    if (heading >= kFullTurnSingle) {
        heading -= kFullTurnSingle;
        desiredHeading -= kFullTurnSingle;
    } else if (heading < 0.0f) {
        heading += kFullTurnSingle;
        desiredHeading += kFullTurnSingle;
    }
    const double travel = dt * speed * (centering ? speedFraction : slowing);
    x += travel * std::sin(heading);
    y += travel * std::cos(heading);
}

void SnakeBoss::FollowChain()
{
    // The head is pulled to the driven point x, y with no bend limit.
    Drag(head, x, y, 0.0, headSpacing, headCentreOffset, -1.0, false);
    const uint32_t n = UnitCount();
    const SnakeBossUnit* front = &head;
    for (uint32_t u = 0; u < n; ++u) {
        SnakeBossUnit& unit = units[u];
        Drag(unit, front->jointX, front->jointY, front->heading, unitSpacing, unitCentreOffset,
            properties.bendLimitOn == 1 ? unit.bendLimit : -1.0, true);
        front = &unit;
    }
    // The tail is always held to a bend limit, whatever the record says of the units.
    const double tailLimit = n > 0 ? units[n - 1].bendLimit : properties.unitBendFirst * kDegreesToRadians;
    Drag(tail, front->jointX, front->jointY, front->heading, tailSpacing, tailCentreOffset, tailLimit, true);
}

void SnakeBoss::FitBounds()
{
    // The box starts at the driven point, so that point is always inside it.
    float box[4] = {static_cast<float>(x), static_cast<float>(x), static_cast<float>(y), static_cast<float>(y)};
    Enclose(box, head.centreX, head.centreY, headRadius);
    const uint32_t n = UnitCount();
    for (uint32_t u = 0; u < n; ++u)
        Enclose(box, units[u].centreX, units[u].centreY, unitRadius);
    Enclose(box, tail.centreX, tail.centreY, tailRadius);
    std::copy(std::begin(box), std::end(box), bounds);
    boundsCentreX = (box[0] + box[1]) * 0.5f;
    boundsCentreY = (box[2] + box[3]) * 0.5f;
    // The radius is half the larger box side plus all three part radii as margin: a 200 by 100 box
    // with radii 30, 20 and 25 gives 175.
    boundsRadius = std::max(box[1] - box[0], box[3] - box[2]) * 0.5f + headRadius + unitRadius + tailRadius;
    boundsRadiusSquared = boundsRadius * boundsRadius;
}

void SnakeBoss::PickBearingMode()
{
    const double now = weaponsservices::Now();
    // No new mode is drawn while centering; otherwise one is drawn every 5 s plus five times a
    // random fraction.
    if (bearingMode == Centering || !(now > nextBearingTime))
        return;
    nextBearingTime = now + 5.0 + 5.0 * RandomNumber::Fraction();
    static constexpr uint32_t kModes[4] = {Hold, Wander, Chase, Trail};
    // The min holds the index to the last of the four modes.
    bearingMode = kModes[std::min<uint32_t>(RandomNumber::IntegerBelow(4), 3)];
}

void SnakeBoss::Emerge()
{
    // shakeFraction falls from 1 at the start of emergence to 0 after kEmergeSeconds; halfway it
    // is 0.5, and each offset lies within 16 of zero.
    shakeFraction = static_cast<float>(1.0 - (weaponsservices::Now() - emergeStartTime) / kEmergeSeconds);
    if (shakeFraction >= 0.0f) {
        shakeOffsetX = static_cast<float>(shakeFraction * (64.0 * RandomNumber::Fraction() - 32.0));
        shakeOffsetY = static_cast<float>(shakeFraction * (64.0 * RandomNumber::Fraction() - 32.0));
        return;
    }
    // Once the fraction is negative, the snake counts as emerged and the shake stops.
    emerged = true;
    shakeFraction = shakeOffsetX = shakeOffsetY = 0.0f;
}

void SnakeBoss::TestPoseStep()
{
    AnimateSprites();
    // The pose is fixed at the origin facing +y, with sine 0 and cosine 1 to match.
    x = y = 0.0;
    heading = 0.0f;
    headingSin = 0.0f;
    headingCos = 1.0f;
    PlaceEndSprites();
    // Registered for collisions every frame, whether emerged or not.
    if (Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(boundsCentreX, boundsCentreY, boundsRadius, slotIndex, kCollisionFlag);
    PlaceSlots();
    for (uint32_t side = 0; side < 2; ++side) {
        const SnakeBossTentacleGroup& group = TentacleGroup(side);
        Tentacle* tentacles = Tentacles(side);
        for (uint32_t j = 0; j < kSlots; ++j) {
            if (group.used[j] != 1)
                continue;
            // Tentacles are put to sleep, and any active one is ended.
            tentaclesAwake[side] = false;
            if (tentacles[j].active)
                tentacles[j].state = Tentacle::kEnded;
        }
    }
}
