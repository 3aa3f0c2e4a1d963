// The player plane's contrail and swoosh rings: laying while wanted, ageing every frame, drawing the ribbons.
#include "player/PlayerAircraft.h"

#include "player/TrailRibbons.h"

#include "foundation/Trigonometry.h"

#include <algorithm>

namespace {

using namespace trailribbons;

constexpr double kDegreesToRadians = 0.017453292519943295;
// Contrails: 8 units wide (a narrow transparent tail point tapers a new one in), opaque for 2 s after a point was
// last written, fading over 1.75 s; a new point every 0.05 s; wanted for at least 1 s once begun.
constexpr double kContrailHalfWidth = 4.0;
constexpr double kContrailTailHalfWidth = 0.8;
constexpr double kContrailOpaqueTime = 2.0;
constexpr double kContrailFadeTime = 1.75;
constexpr double kContrailHoldTime = 1.0;
constexpr double kPointInterval = 0.05;
// Swooshes: a point fades in 0.05 s at cruise, in the record's time at full afterburner; the tail point of a new
// swoosh has a fifth of the width.
constexpr double kShortestSwooshFade = 0.05;
constexpr double kSwooshTailWidthShare = 0.2;

// Shared by contrail and swoosh points: the state is set, the section centres are placed from the
// record's (side, forward) offsets in the plane's pose, and the edges are spread halfWidth each
// side across the heading.
template <typename Point>
void LayPoint(Point& point, const float offsets[2][2], const AirframePose& pose, uint32_t state, double halfWidth)
{
    point.state = state;
    LayCentres(point.sections, offsets, pose);
    SetEdges(point.sections, halfWidth, pose.sinHeading, pose.cosHeading);
}

} // namespace

void PlayerAircraft::ActivateContrail()
{
    const double now = Now();
    const AirframePose pose = PoseOf(*this);
    // Every call rewrites the head point. fadeStart is pushed 2 s past this write, so a point
    // stays opaque for as long as it keeps being rewritten.
    const auto lay = [&](uint32_t state, double halfWidth, bool fresh, float fade) {
        ContrailPoint& point = contrailRing[contrailHead];
        LayPoint(point, contrailOffsets, pose, state, halfWidth);
        DrawDrift(contrailRing, contrailHead, fresh, 1.0);
        point.fadeStart = static_cast<float>(now + kContrailOpaqueTime);
        point.fade = fade;
    };
    const auto advance = [this] { contrailHead = Next(contrailHead, kContrailPoints); };
    // A fresh start clears two slots ahead, then lays a full-width point and the narrow tail
    // point, both with fade 1, so alpha 1 - fade is 0 and they draw transparent. The head is then
    // left on a new slot for the live point.
    if (!contrailActive) {
        contrailActive = true;
        contrailIdle = false;
        contrailHoldTime = static_cast<float>(now + kContrailHoldTime);
        advance();
        contrailRing[contrailHead].state = kFree;
        advance();
        contrailRing[contrailHead].state = kFree;
        lay(kFree, kContrailHalfWidth, true, 1.0F);
        advance();
        lay(kTail, kContrailTailHalfWidth, false, 1.0F);
        contrailNextPointTime = static_cast<float>(now + kPointInterval);
        advance();
    }
    // The head moves on only every 0.05 s, which freezes the previous live point in place. Between
    // steps the same slot is relaid each frame.
    if (contrailNextPointTime <= now) {
        advance();
        contrailNextPointTime = static_cast<float>(now + kPointInterval);
    }
    lay(kLive, kContrailHalfWidth, false, 0.0F);
}

void PlayerAircraft::ActivateSwoosh()
{
    const double now = Now();
    const AirframePose pose = PoseOf(*this);
    const double f = afterburnerFraction;
    const double width = properties.swooshWidth;
    // Width grows with afterburner. With swooshWidth 12, f = 0 gives a half-width of 3 and f = 1
    // gives 6.
    const double baseHalfWidth = (0.5 * f + 0.5) * width * 0.5;
    // The fade time runs from 0.05 s at f = 0 to the record's swooshFadeTime at f = 1. With 0.35
    // and f = 0.5 it is 0.2 s.
    const float fadeTime = static_cast<float>(f * (properties.swooshFadeTime - kShortestSwooshFade) + kShortestSwooshFade);
    // A swoosh seen edge-on in a 90-degree lean has no width.
    const double leanedHalfWidth = baseHalfWidth * Trigonometry::Cos(roll * kDegreesToRadians);
    const auto lay = [&](uint32_t state, double edgeHalfWidth, bool fresh, float pointFadeTime, float fade) {
        SwooshPoint& point = swooshRing[swooshHead];
        LayPoint(point, swooshOffsets, pose, state, edgeHalfWidth);
        DrawDrift(swooshRing, swooshHead, fresh, 0.0);
        point.fadeStart = static_cast<float>(now);
        point.fadeTime = pointFadeTime;
        point.fade = fade;
    };
    const auto advance = [this] { swooshHead = Next(swooshHead, kSwooshPoints); };
    if (!swooshActive) {
        swooshActive = true;
        swooshIdle = false;
        swooshHoldTime = static_cast<float>(now);
        // A new swoosh always restarts at the start of the ring.
        for (uint32_t index = 0; index < 2; ++index) {
            swooshRing[index].state = kFree;
            RibbonSections& point = swooshRing[index].sections;
            point.leftCentreX = point.leftEdgeAX = point.leftEdgeBX = static_cast<float>(x);
            point.leftCentreY = point.leftEdgeAY = point.leftEdgeBY = static_cast<float>(y);
            point.rightCentreX = point.rightEdgeAX = point.rightEdgeBX = static_cast<float>(x);
            point.rightCentreY = point.rightEdgeAY = point.rightEdgeBY = static_cast<float>(y);
        }
        swooshHead = 1;
        advance();
        swooshRing[swooshHead].halfWidth = static_cast<float>(baseHalfWidth);
        // The free point keeps the fade time already stored in its slot rather than this frame's
        // fadeTime.
        lay(kFree, baseHalfWidth, true, swooshRing[swooshHead].fadeTime, 1.0F);
        advance();
        swooshRing[swooshHead].halfWidth = static_cast<float>(baseHalfWidth);
        lay(kTail, kSwooshTailWidthShare * baseHalfWidth, false, fadeTime, 1.0F);
        swooshNextPointTime = static_cast<float>(now + kPointInterval);
        advance();
        swooshRing[swooshHead].halfWidth = static_cast<float>(leanedHalfWidth);
    }
    // A point's half-width is fixed from the lean when its slot is first taken. Later relays in
    // the same interval reuse it, so a roll change shows only on the next point.
    if (now >= swooshNextPointTime) {
        advance();
        swooshNextPointTime = static_cast<float>(now + kPointInterval);
        swooshRing[swooshHead].halfWidth = static_cast<float>(leanedHalfWidth);
    }
    // Unlike contrails, fadeStart is the time of this write, so a point starts fading as soon as
    // it stops being rewritten.
    lay(kLive, swooshRing[swooshHead].halfWidth, false, fadeTime, 0.0F);
}

void PlayerAircraft::UpdateContrail()
{
    // Once every point has faded out, ageing is skipped until contrailIdle is cleared again.
    if (contrailIdle)
        return;
    const double now = Now();
    // A point fades once now passes fadeStart. Its fade fraction is the time since then over 1.75
    // s, so it is half faded 0.875 s in.
    const bool live = Age(contrailRing, contrailHead, TimeStep(),
        [now](const ContrailPoint& point) { return now > point.fadeStart; },
        [now](const ContrailPoint& point) { return (now - point.fadeStart) / kContrailFadeTime; });
    if (!live)
        contrailIdle = true;
}

void PlayerAircraft::UpdateSwoosh()
{
    if (swooshIdle)
        return;
    const double now = Now();
    // Fading points take the head's width and fade time and turn with the plane.
    const SwooshPoint& headPoint = swooshRing[swooshHead];
    const double headHalfWidth = headPoint.halfWidth;
    // The 0.05 floor keeps the divisions below from using a zero or tiny fade time read from the
    // head point.
    const double headFadeTime = std::max(static_cast<double>(headPoint.fadeTime), kShortestSwooshFade);
    const bool live = Age(swooshRing, swooshHead, TimeStep(),
        [now](const SwooshPoint& point) { return now >= point.fadeStart; },
        [&](SwooshPoint& point) {
            const double elapsed = now - point.fadeStart;
            // q narrows a fading point in step with its age, clamped to 0..1. The edges are
            // rebuilt with the plane's current heading, not the heading the point was laid with.
            const double q = std::clamp(1.0 - swooshNarrowing * elapsed / headFadeTime, 0.0, 1.0);
            SetEdges(point.sections, headHalfWidth * q, sinHeading, cosHeading);
            // The fade fraction is the elapsed time over the head's fade time. With 0.2 s, a point
            // 0.1 s old is at 0.5.
            return elapsed / headFadeTime;
        });
    if (!live)
        swooshIdle = true;
}

void PlayerAircraft::DrawContrails()
{
    // Nothing is drawn while the contrail is unavailable or fully faded.
    if (!contrailAvailable || contrailIdle)
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    DrawStretches(contrailRing, contrailHead, contrailImage, [](const ContrailPoint& point, double* rgba) {
        rgba[0] = rgba[1] = rgba[2] = 1.0;
        // Contrails are white, with opacity falling as the fade fraction rises.
        rgba[3] = 1.0 - point.fade;
    });
    // Texturing is left enabled after the ribbons are drawn.
    glEnable(GL_TEXTURE_2D);
}

void PlayerAircraft::DrawSwooshes()
{
    if (!swooshAvailable || swooshIdle)
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // With swooshAdditive set, swooshes add their light to the scene (GL_ONE). Otherwise they
    // blend over it like contrails.
    glBlendFunc(GL_SRC_ALPHA, properties.swooshAdditive != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const float* color = properties.swooshColor;
    DrawStretches(swooshRing, swooshHead, swooshImage, [color](const SwooshPoint& point, double* rgba) {
        rgba[0] = color[0];
        rgba[1] = color[1];
        rgba[2] = color[2];
        // The record's colour alpha scales the fade-based opacity. Colour alpha 0.5 at fade 0.5
        // gives 0.25.
        rgba[3] = color[3] * (1.0 - point.fade);
    });
    glEnable(GL_TEXTURE_2D);
}
