// The carrier's look-ahead: it sails a course in thought before it takes it, so that a ship drawn on water never
// runs onto the beach. Its steering is left as it is wherever the way ahead is open water; only a heading, a return
// point or a warp point whose course would carry the hull over a cell without water is drawn again. A hull that
// already touches land takes the course that brings it whole onto water soonest.
#include "player/Carrier.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "player/CarrierConnections.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

using weaponsservices::kFullTurn;
using weaponsservices::kPi;
using weaponsservices::Now;

namespace {

constexpr double kOpen = std::numeric_limits<double>::infinity();
// From a hull that touches land a course measures below every clearance: minus the way sailed until the whole hull
// lies on water again, less kRelapse more when it touches land again after that, and kNeverAfloat when it does not
// get back within the thought. The greater measure is the better course either way.
constexpr double kNeverAfloat = -kOpen;
constexpr double kRelapse = 1.0e9;
// How many more headings, return points or warp points are tried when the one drawn would run aground.
constexpr int kRedraws = 24;
// The hull is looked at every this many units of way; a type cell is 64 units or more in every map we make.
constexpr double kSampleSpacing = 16.0;
// The helm's step in thought: coarse for a cruise that turns a degree or a few a second, fine for the escort.
constexpr double kCruiseStep = 0.25;
constexpr double kEscortStep = 0.05;
// However slowly it turns, a course is followed in thought for ten minutes at the most.
constexpr double kLongestThought = 600.0;
// A turn this close to its heading is over, as the frame step has it.
constexpr double kTurnOver = kPi / 160.0;
// The look-ahead beyond a turn is never longer than this, for a carrier that hardly turns.
constexpr double kLongestLookAhead = 2048.0;
// The course held is looked along again this often while cruising.
constexpr double kGuardInterval = 0.5;
// After arriving over the warp point the carrier creeps on and settles; it is followed this long, and its hull is
// then looked at all round, as the warp's spin will turn it.
constexpr double kSettleSeconds = 10.0;
constexpr int kSpinHeadings = 8;

bool OutsideInner(const Collisions* field, double px, double py)
{
    const Collisions::Boundary& inner = field->innerFlightBoundary;
    return px < inner.minX || px > inner.maxX || py < inner.minY || py > inner.maxY;
}

// The measure of a course that touches land after `sailed` units of way; `afloatAt` is the way sailed when the whole
// hull last came onto water (0 for a hull on water from the start, negative while it has not yet).
double Stranded(bool startedAfloat, double afloatAt, double sailed)
{
    if (startedAfloat)
        return sailed;
    return afloatAt < 0.0 ? kNeverAfloat : -(kRelapse + afloatAt);
}

} // namespace

bool Carrier::HullOnWater(double atX, double atY, double atHeading) const
{
    const auto water = CarrierConnections::isWater;
    if (water == nullptr)
        return true;
    const double s = std::sin(atHeading);
    const double c = std::cos(atHeading);
    // The centre, and the bow and stern as far as the deck or the hull reaches, whichever is the farther.
    const double along[3] = {0.0, std::max<double>(frontDeckEnd, boundsMaxY), std::min<double>(rearDeckEnd, boundsMinY)};
    const double across[3] = {0.0, deckX, deckX};
    for (int point = 0; point < 3; ++point) {
        const double px = atX + across[point] * c + along[point] * s;
        const double py = atY - across[point] * s + along[point] * c;
        if (!water(px, py))
            return false;
    }
    return true;
}

bool Carrier::CourseGuarded() const
{
    return CarrierConnections::isWater != nullptr;
}

bool Carrier::RestsOnWater(double fromX, double fromY, double atHeading, double toX, double toY) const
{
    const double length = std::hypot(toX - fromX, toY - fromY);
    const int samples = static_cast<int>(std::ceil(length / kSampleSpacing));
    for (int sample = 0; sample <= samples; ++sample) {
        const double along = samples > 0 ? static_cast<double>(sample) / samples : 0.0;
        const double px = fromX + (toX - fromX) * along;
        const double py = fromY + (toY - fromY) * along;
        for (int spin = 0; spin < kSpinHeadings; ++spin)
            if (!HullOnWater(px, py, atHeading + spin * kFullTurn / kSpinHeadings))
                return false;
    }
    return true;
}

double Carrier::LookAheadDistance() const
{
    const double turnRadius = properties.yawRate > 0.0f ? speed / properties.yawRate : kLongestLookAhead;
    const double hull = std::max({static_cast<double>(sizeRadius), static_cast<double>(boundsMaxY),
        -static_cast<double>(boundsMinY), static_cast<double>(halfDeckLength)});
    const double distance = 2.0 * std::fabs(turnRadius) + hull;
    return std::isfinite(distance) ? std::min(distance, kLongestLookAhead) : kLongestLookAhead;
}

double Carrier::CourseClearance(const Course& course) const
{
    const Collisions* field = Collisions::collisions;
    const bool escorted = course.kind == CourseKind::Escort;
    const double step = escorted ? kEscortStep : kCruiseStep;
    const double arrival = 0.5 * std::max(static_cast<double>(boundingRadius), 1.0);
    const double lookAhead = LookAheadDistance();

    double px = x;
    double py = y;
    double h = heading;
    float turnRate = yawSpeed;
    float escort = escortActive ? escortSpeed : speed;
    double desired = course.kind == CourseKind::Heading ? course.heading : Bearing(px, py, course.pointX, course.pointY);
    bool turned = false;
    double straightLeft = lookAhead;
    double sailed = 0.0;
    double sinceSample = 0.0;
    double settled = -1.0;
    const bool startedAfloat = HullOnWater(px, py, h);
    double afloatAt = startedAfloat ? 0.0 : -1.0;
    for (double t = 0.0; t < kLongestThought; t += step) {
        double speedFraction = 1.0;
        double turnFactor = 1.0;
        const bool outside = field != nullptr && OutsideInner(field, px, py);
        if (outside)
            field->GetEdgeMovementParameters(px, py, h, &speedFraction, &turnFactor);
        const double dx = course.pointX - px;
        const double dy = course.pointY - py;
        const double distanceSquared = dx * dx + dy * dy;

        double limit = properties.yawRate;
        double acceleration = properties.yawAcceleration;
        double divisor = yawBrakingAngle;
        if (escorted) {
            desired = Bearing(px, py, course.pointX, course.pointY);
            EscortTurnLimits(distanceSquared, &limit, &acceleration);
            divisor = escortYawBrakingAngle;
        } else if (course.kind == CourseKind::ReturnPoint && outside) {
            desired = Bearing(px, py, course.pointX, course.pointY);
        }
        const double d = Difference(desired - h);
        const double sine = std::sin(h);
        const double cosine = std::cos(h);
        if (!turned && !escorted && std::fabs(d) < kTurnOver && (course.kind == CourseKind::Heading || !outside))
            turned = true;
        if (turned) {
            h = desired;
        } else {
            turnRate = NextTurnRate(turnRate, AimedTurnRate(d, limit, yawBrakingAngle, divisor), acceleration, step);
            h += turnRate * turnFactor * step;
        }

        double velocity = speed * speedFraction;
        if (escorted) {
            escort = NextEscortSpeed(escort, distanceSquared, d, step);
            velocity = escort;
        }
        // The move takes the sine and cosine of the step before, as the frame step does.
        px += velocity * sine * step;
        py += velocity * cosine * step;
        sailed += velocity * step;
        sinceSample += velocity * step;
        if (sinceSample >= kSampleSpacing) {
            sinceSample = 0.0;
            const bool afloat = HullOnWater(px, py, h);
            if (afloatAt < 0.0 && afloat)
                afloatAt = sailed;
            else if (afloatAt >= 0.0 && !afloat)
                return Stranded(startedAfloat, afloatAt, sailed);
        }
        if (turned) {
            straightLeft -= velocity * step;
            if (straightLeft <= 0.0)
                break;
        }
        if (escorted) {
            if (settled < 0.0 && std::fabs(px - course.pointX) <= arrival && std::fabs(py - course.pointY) <= arrival)
                settled = 0.0;
            if (settled >= 0.0) {
                settled += step;
                if (settled >= kSettleSeconds)
                    break;
            }
        }
    }
    // The carrier settles where the thought leaves it, then creeps on to the warp point itself, and the warp's spin
    // may turn it anywhere on the way.
    if (escorted && !RestsOnWater(px, py, h, course.pointX, course.pointY))
        return Stranded(startedAfloat, afloatAt, sailed);
    if (afloatAt < 0.0)
        return kNeverAfloat;
    return startedAfloat ? kOpen : -afloatAt;
}

double Carrier::CourseAngle()
{
    courseSeed = courseSeed * RandomNumber::kMultiplier + 1013904223U;
    return kFullTurn * RandomNumber::FractionOf(courseSeed);
}

Carrier::Course Carrier::RedrawnCourse(Course course, double warpDistance)
{
    switch (course.kind) {
    case CourseKind::Heading:
        course.heading = CourseAngle();
        break;
    case CourseKind::ReturnPoint: {
        const double fractionX = CourseAngle() / kFullTurn;
        const double fractionY = CourseAngle() / kFullTurn;
        course.pointX = ReturnPointCoordinate(fractionX, false);
        course.pointY = ReturnPointCoordinate(fractionY, true);
        break;
    }
    case CourseKind::Escort:
        WarpPointAt(x, y, CourseAngle(), warpDistance, &course.pointX, &course.pointY);
        break;
    }
    return course;
}

Carrier::Course Carrier::BetterCourse(const Course& held, double clearance, double warpDistance)
{
    Course best = held;
    for (int draw = 0; draw < kRedraws && clearance < kOpen; ++draw) {
        const Course tried = RedrawnCourse(held, warpDistance);
        const double triedClearance = CourseClearance(tried);
        if (triedClearance > clearance) {
            clearance = triedClearance;
            best = tried;
        }
    }
    return best;
}

double Carrier::ChooseHeading(double drawn)
{
    if (!CourseGuarded())
        return drawn;
    Course course;
    course.heading = drawn;
    return BetterCourse(course, CourseClearance(course), 0.0).heading;
}

double Carrier::ReturnPointCoordinate(double fraction, bool vertical) const
{
    const Collisions* field = Collisions::collisions;
    if (vertical)
        return field->fieldMinY + field->fieldHeight * 0.25 + field->fieldHeight * 0.5 * fraction;
    return field->fieldMinX + field->fieldWidth * 0.25 + field->fieldWidth * 0.5 * fraction;
}

void Carrier::ChooseReturnPoint()
{
    if (Collisions::collisions == nullptr || !CourseGuarded())
        return;
    Course course;
    course.kind = CourseKind::ReturnPoint;
    course.pointX = returnPointX;
    course.pointY = returnPointY;
    course = BetterCourse(course, CourseClearance(course), 0.0);
    returnPointX = course.pointX;
    returnPointY = course.pointY;
}

void Carrier::GuardCourse()
{
    const double now = Now();
    if (now < nextCourseCheck)
        return;
    nextCourseCheck = now + kGuardInterval;
    if (!CourseGuarded())
        return;
    Course held;
    if (returningFromEdge) {
        held.kind = CourseKind::ReturnPoint;
        held.pointX = returnPointX;
        held.pointY = returnPointY;
    } else {
        held.heading = desiredHeading;
    }
    const double clearance = CourseClearance(held);
    if (clearance == kOpen)
        return;
    // Only a course that keeps to water longer than the one held replaces it.
    const Course better = BetterCourse(held, clearance, 0.0);
    if (returningFromEdge) {
        returnPointX = better.pointX;
        returnPointY = better.pointY;
        desiredHeading = Bearing(x, y, returnPointX, returnPointY);
    } else {
        desiredHeading = better.heading;
    }
}

void Carrier::WarpPointAt(double fromX, double fromY, double angle, double distance, double* outX, double* outY)
{
    double px = fromX + distance * std::cos(angle);
    double py = fromY + distance * std::sin(angle);
    if (Collisions::collisions != nullptr)
        Collisions::collisions->MovePointInsideTargetFlightBoundary(px, py, &px, &py);
    *outX = px;
    *outY = py;
}

void Carrier::ChooseWarpPoint(double angle, double distance, double* outX, double* outY)
{
    WarpPointAt(x, y, angle, distance, outX, outY);
    if (!CourseGuarded())
        return;
    Course course;
    course.kind = CourseKind::Escort;
    course.pointX = *outX;
    course.pointY = *outY;
    course = BetterCourse(course, CourseClearance(course), distance);
    *outX = course.pointX;
    *outY = course.pointY;
}
