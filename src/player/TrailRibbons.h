// What the contrail and swoosh rings share: laying cross-sections, drifting edges and drawing the stretches.
#pragma once

#include "player/AirframePose.h"
#include "player/RibbonSections.h"

#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

// Function templates over a ring of points (ContrailPoint or SwooshPoint): an array of Count points and the index
// of its head. Every point holds a cross-section of the left and of the right ribbon; consecutive points are joined
// by one quad per ribbon. Main thread only; nothing allocated.
namespace trailribbons {

// A new drift angle lies between pi/2 and pi: toward the right and the bottom of the play field; a following one
// wanders at most pi/32 from the same ribbon's angle of the point before it.
inline constexpr double kQuarterTurn = 1.5707963267948966;
inline constexpr double kDriftWander = 3.141592653589793 / 32.0;
// Points this far apart on an axis (a teleport, a restarted ring) are not joined.
inline constexpr double kJoinLimit = 128.0;
inline constexpr uint32_t kFree = 0;
inline constexpr uint32_t kLive = 1;
inline constexpr uint32_t kFading = 2;
inline constexpr uint32_t kTail = 3;

[[nodiscard]] inline uint32_t Next(uint32_t index, uint32_t count) { return index + 1 >= count ? 0 : index + 1; }
[[nodiscard]] inline uint32_t Previous(uint32_t index, uint32_t count) { return index == 0 ? count - 1 : index - 1; }

// Both centres from the source offsets (left, right) of the aircraft frame.
inline void LayCentres(RibbonSections& point, const float offsets[2][2], const AirframePose& pose)
{
    double px = 0.0;
    double py = 0.0;
    pose.Point(offsets[0][0], offsets[0][1], &px, &py);
    point.leftCentreX = static_cast<float>(px);
    point.leftCentreY = static_cast<float>(py);
    pose.Point(offsets[1][0], offsets[1][1], &px, &py);
    point.rightCentreX = static_cast<float>(px);
    point.rightCentreY = static_cast<float>(py);
}

// Both cross-sections around their centres: edge A halfWidth toward the plane's left, B toward its right.
inline void SetEdges(RibbonSections& point, double halfWidth, double sinHeading, double cosHeading)
{
    const double acrossX = halfWidth * cosHeading;
    const double acrossY = -halfWidth * sinHeading;
    point.leftEdgeAX = static_cast<float>(point.leftCentreX - acrossX);
    point.leftEdgeAY = static_cast<float>(point.leftCentreY - acrossY);
    point.leftEdgeBX = static_cast<float>(point.leftCentreX + acrossX);
    point.leftEdgeBY = static_cast<float>(point.leftCentreY + acrossY);
    point.rightEdgeAX = static_cast<float>(point.rightCentreX - acrossX);
    point.rightEdgeAY = static_cast<float>(point.rightCentreY - acrossY);
    point.rightEdgeBX = static_cast<float>(point.rightCentreX + acrossX);
    point.rightEdgeBY = static_cast<float>(point.rightCentreY + acrossY);
}

// Four draws of the shared generator, in this order: left speed, left angle, right speed, right angle. Speeds are
// 5 to 10 units per second times speedScale (0: no drift).
template <typename Point, uint32_t Count>
void DrawDrift(Point (&ring)[Count], uint32_t index, bool fresh, double speedScale)
{
    RibbonSections& point = ring[index].sections;
    const RibbonSections& before = ring[Previous(index, Count)].sections;
    const auto angleFrom = [fresh](float previousAngle) {
        const double r = RandomNumber::Fraction();
        if (fresh)
            return kQuarterTurn + r * kQuarterTurn;
        return (previousAngle - kDriftWander) + r * (2.0 * kDriftWander);
    };
    const double leftSpeed = (5.0 + 5.0 * RandomNumber::Fraction()) * speedScale;
    const double leftAngle = angleFrom(before.leftDriftAngle);
    const double rightSpeed = (5.0 + 5.0 * RandomNumber::Fraction()) * speedScale;
    const double rightAngle = angleFrom(before.rightDriftAngle);
    point.leftDriftAngle = static_cast<float>(leftAngle);
    point.rightDriftAngle = static_cast<float>(rightAngle);
    point.leftDriftX = static_cast<float>(leftSpeed * std::sin(leftAngle));
    point.leftDriftY = static_cast<float>(leftSpeed * std::cos(leftAngle));
    point.rightDriftX = static_cast<float>(rightSpeed * std::sin(rightAngle));
    point.rightDriftY = static_cast<float>(rightSpeed * std::cos(rightAngle));
}

// One frame of drift: the edges move, the centres stay.
inline void Drift(RibbonSections& point, double step)
{
    point.leftEdgeAX = static_cast<float>(point.leftEdgeAX + step * point.leftDriftX);
    point.leftEdgeAY = static_cast<float>(point.leftEdgeAY + step * point.leftDriftY);
    point.leftEdgeBX = static_cast<float>(point.leftEdgeBX + step * point.leftDriftX);
    point.leftEdgeBY = static_cast<float>(point.leftEdgeBY + step * point.leftDriftY);
    point.rightEdgeAX = static_cast<float>(point.rightEdgeAX + step * point.rightDriftX);
    point.rightEdgeAY = static_cast<float>(point.rightEdgeAY + step * point.rightDriftY);
    point.rightEdgeBX = static_cast<float>(point.rightEdgeBX + step * point.rightDriftX);
    point.rightEdgeBY = static_cast<float>(point.rightEdgeBY + step * point.rightDriftY);
}

// A point that has just become a tail end frees the tail end before it.
template <typename Point, uint32_t Count>
void FreeTailBefore(Point (&ring)[Count], uint32_t index)
{
    Point& before = ring[Previous(index, Count)];
    if (before.state == kTail)
        before.state = kFree;
}

// One frame of ageing over the whole ring, from the head backwards: every point drifts; a live point starts to
// fade once `fadesNow(point)`; a fading one takes the fade `fadeOf(point)` gives (which may also reshape it) and
// becomes a tail end at 1, freeing the tail end before it. True while any point is live or fading.
template <typename Point, uint32_t Count, typename FadesNow, typename FadeOf>
bool Age(Point (&ring)[Count], uint32_t head, double step, FadesNow fadesNow, FadeOf fadeOf)
{
    bool live = false;
    uint32_t index = head;
    for (uint32_t visited = 0; visited < Count; ++visited, index = Previous(index, Count)) {
        Point& point = ring[index];
        Drift(point.sections, step);
        if (point.state == kLive) {
            if (fadesNow(point))
                point.state = kFading;
            live = true;
        }
        if (point.state == kFading) {
            point.fade = static_cast<float>(fadeOf(point));
            if (point.fade < 1.0F) {
                live = true;
            } else {
                point.state = kTail;
                FreeTailBefore(ring, index);
            }
        }
    }
    return live;
}

// The stretches from the head backwards, newest first, with the blending the caller set: from every live or fading
// point to the one before it, unless their left centres lie 128 or more apart on an axis. `color(point, rgba)`
// gives the colour of a point's two vertices. Positions are shifted to the display.
template <typename Point, uint32_t Count, typename ColorOf>
void DrawStretches(const Point (&ring)[Count], uint32_t head, const SpriteImage* texture, ColorOf color)
{
    if (texture != nullptr)
        glBindTexture(GL_TEXTURE_2D, texture->texture);
    const double shiftX = Transformation::shipTargetDisplayX - Transformation::shipTargetX;
    const double shiftY = Transformation::shipTargetDisplayY - Transformation::shipTargetY;
    const auto vertex = [shiftX, shiftY](float x, float y, double u, double v, const double* rgba) {
        glColor4d(rgba[0], rgba[1], rgba[2], rgba[3]);
        glTexCoord2d(u, v);
        glVertex2d(x + shiftX, y + shiftY);
    };
    for (uint32_t i = head, j = Previous(i, Count); j != head; i = j, j = Previous(i, Count)) {
        if (ring[i].state != kLive && ring[i].state != kFading)
            continue;
        const RibbonSections& near = ring[i].sections;
        const RibbonSections& far = ring[j].sections;
        glBegin(GL_QUADS);
        if (std::fabs(near.leftCentreX - far.leftCentreX) < kJoinLimit
            && std::fabs(near.leftCentreY - far.leftCentreY) < kJoinLimit) {
            double nearColor[4];
            double farColor[4];
            color(ring[i], nearColor);
            color(ring[j], farColor);
            vertex(near.leftEdgeAX, near.leftEdgeAY, 0.0, 1.0, nearColor);
            vertex(near.leftEdgeBX, near.leftEdgeBY, 1.0, 1.0, nearColor);
            vertex(far.leftEdgeBX, far.leftEdgeBY, 1.0, 0.0, farColor);
            vertex(far.leftEdgeAX, far.leftEdgeAY, 0.0, 0.0, farColor);
            vertex(near.rightEdgeAX, near.rightEdgeAY, 0.0, 1.0, nearColor);
            vertex(near.rightEdgeBX, near.rightEdgeBY, 1.0, 1.0, nearColor);
            vertex(far.rightEdgeBX, far.rightEdgeBY, 1.0, 0.0, farColor);
            vertex(far.rightEdgeAX, far.rightEdgeAY, 0.0, 0.0, farColor);
        }
        glEnd();
    }
}

} // namespace trailribbons
