// The warp nexus: its phases over time and its draws.
#include "interface/WarpNexus.h"

#include "display/DisplayControl.h"
#include "display/SpriteImage.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <numbers>

WarpNexus warpNexus;
WarpNexus* WarpNexus::warpNexus = &::warpNexus;

namespace {

// Phase lengths in seconds. Update divides the time spent in a phase by these to get a progress
// value from 0 to 1.
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kFieldOpeningTime = 2.0;
constexpr double kReadyOpeningTime = 4.0;
constexpr double kActivationTime = 6.0;

// Adds perSecond radians per second for this frame's step and wraps once by a full turn. Example:
// 6.2 + π·0.05 = 6.357, minus 2π gives 0.074.
void Advance(double* angle, double perSecond, double step)
{
    *angle += perSecond * step;
    if (*angle >= kTwoPi)
        *angle -= kTwoPi;
}

} // namespace

// Clears both flags before anything else, so a failed call leaves the object uninitialized and
// inactive. It fails when any of the three global pointers is null.
bool WarpNexus::Initialize()
{
    initialized = 0;
    active = 0;
    videoTimer = VideoTimer::videoTimer;
    textRenderer = TextRenderer::textRenderer;
    displayControl = DisplayControl::displayControl;
    if (videoTimer == nullptr || textRenderer == nullptr || displayControl == nullptr)
        return false;
    initialized = 1;
    return true;
}

// Leaves the position and the animation values alone. StartWarpField resets them, and Update and
// Draw stay idle while active is 0.
void WarpNexus::StartStandyMode(SpriteImage* warpField, SpriteImage* blackHole)
{
    warpFieldImage = warpField;
    blackHoleImage = blackHole;
    active = 0;
    phase = kStandby;
}

// Ignored outside standby, so a repeated call while the field is open changes nothing. The field
// starts invisible at scale 0, and the hole values start at full.
void WarpNexus::StartWarpField(double newX, double newY)
{
    if (phase != kStandby || videoTimer == nullptr)
        return;
    active = 1;
    phase = kFieldOpening;
    x = newX;
    y = newY;
    phaseStartTime = videoTimer->gameTime;
    fieldStrength = fieldScale = fieldAngle = breathAngle = 0.0;
    holeScale = holeStrength = holeOverlayStrength = 1.0;
    holeAngle = 0.0;
}

// There is no phase check, so this can be entered from any phase. Without a clock the old start
// time stays, but Update then does nothing anyway.
void WarpNexus::StartReadyPhase()
{
    phase = kReadyOpening;
    if (videoTimer != nullptr)
        phaseStartTime = videoTimer->gameTime;
}

// Resets the hole to full size, strength and shade, so any draw before the first Update shows it
// at scale 1.
void WarpNexus::StartActivationPhase()
{
    phase = kActivation;
    if (videoTimer != nullptr)
        phaseStartTime = videoTimer->gameTime;
    holeScale = holeStrength = holeOverlayStrength = holeShade = 1.0;
}

void WarpNexus::Update()
{
    if (active == 0 || videoTimer == nullptr)
        return;
    // d is the number of seconds since the current phase began. Each phase turns it into progress
    // and then sets scale, strength and angles from it.
    const double d = videoTimer->gameTime - phaseStartTime;
    const double step = videoTimer->GetTimeStep();
    // The breath's sine before its advance shapes the scale, after it the strength.
    const double before = std::sin(breathAngle);
    switch (phase) {
    case kStandby:
        // Standby stops all updates until StartWarpField sets active again.
        active = 0;
        return;
    case kFieldOpening: {
        // The field grows from half size to full size over 2 s and swings ±0.25 with the breath.
        // Example: at t = 0.5 the scale is 0.75 + 0.25·sin. The phase moves to steady on the frame
        // that reaches 1.
        double t = d / kFieldOpeningTime;
        if (t >= 1.0) {
            phase = kFieldSteady;
            t = 1.0;
        }
        fieldScale = (1.0 + t) * 0.5 + 0.25 * before;
        Advance(&fieldAngle, kPi * 0.5, step);
        Advance(&breathAngle, kPi, step);
        fieldStrength = t * (0.45 + 0.15 * std::sin(breathAngle));
        break;
    }
    case kFieldSteady:
        fieldScale = 1.0 + 0.25 * before;
        Advance(&fieldAngle, kPi * 0.5, step);
        Advance(&breathAngle, kPi, step);
        fieldStrength = (0.45 + 0.15 * std::sin(breathAngle)) * 0.5;
        break;
    case kReadyOpening: {
        // Over 4 s the base scale goes from 1 to 3 and the breath swing from 0.25 to 0.5. The spin
        // goes from π/2 to π rad/s, and the strength base from 0.45 to 0.85. At u = 1 these match
        // the ready-steady values exactly.
        double u = d / kReadyOpeningTime;
        if (u >= 1.0) {
            phase = kReadySteady;
            u = 1.0;
        }
        fieldScale = 1.0 + 2.0 * u + (0.25 + 0.25 * u) * before;
        Advance(&fieldAngle, (1.0 + u) * kPi * 0.5, step);
        Advance(&breathAngle, kTwoPi, step);
        fieldStrength = (0.45 + 0.4 * u + 0.15 * std::sin(breathAngle)) * 0.5;
        break;
    }
    case kReadySteady:
        fieldScale = 3.0 + 0.5 * before;
        Advance(&fieldAngle, kPi, step);
        Advance(&breathAngle, kTwoPi, step);
        fieldStrength = (0.85 + 0.15 * std::sin(breathAngle)) * 0.5;
        break;
    case kActivation: {
        // Over 6 s the field grows from 3 to 8 and its spin from π to 4π. At v = 1 this matches
        // the activated values. breathAngle is no longer advanced, so `before` stays fixed at its
        // last ready value.
        double v = d / kActivationTime;
        if (v >= 1.0) {
            phase = kActivated;
            v = 1.0;
        }
        fieldScale = 3.0 + 5.0 * v + (0.5 + v) * before;
        Advance(&fieldAngle, (1.0 + 3.0 * v) * kPi, step);
        // The hole grows quadratically from 1 to 31, for example 8.5 at v = 0.5. Its strength
        // falls as (1 − 0.7071v)³ to about 0.025. The overlay holds at 1 until halfway, then falls
        // as (2 − 2v)³: 0.125 at v = 0.75 and 0 at the end. The shade darkens to black as 1 − v³.
        holeScale = 30.0 * v * v + 1.0;
        const double shrink = 1.0 - 0.7071 * v;
        holeStrength = shrink * shrink * shrink;
        const double overlay = 2.0 - 2.0 * v;
        holeOverlayStrength = v < 0.5 ? 1.0 : overlay * overlay * overlay;
        holeShade = 1.0 - v * v * v;
        Advance(&holeAngle, 1.0 + 6.0 * v, step);
        break;
    }
    case kActivated:
    // Unknown phases are treated as activated. The hole values keep whatever the last activation
    // frame left.
    default:
        fieldScale = 8.0 + 1.5 * before;
        Advance(&fieldAngle, 4.0 * kPi, step);
        break;
    }
}

// Sets an equal grey tint on the shared black-hole image before every draw. It always uses
// holeScale, while the caller chooses the angle and the strength.
void WarpNexus::DrawHole(double displayX, double displayY, double angle, double strength) const
{
    blackHoleImage->drawRed = holeShade;
    blackHoleImage->drawGreen = holeShade;
    blackHoleImage->drawBlue = holeShade;
    blackHoleImage->Draw(displayX, displayY, angle, holeScale, PlayFieldTransform::DrawColorFading, strength);
}

// Dereferences warpFieldImage, which is why both draw methods check it first. The black hole is
// culled by the field's square, not by its own scale.
bool WarpNexus::IsOnScreen(double* displayX, double* displayY) const
{
    *displayX = Transformation::DisplayX(x);
    *displayY = Transformation::DisplayY(y);
    const double half = fieldScale * warpFieldImage->halfScaledFrameWidth;
    return *displayX + half >= Transformation::visibleAreaLeft && *displayX - half <= Transformation::visibleAreaRight
        && *displayY + half >= Transformation::visibleAreaBottom && *displayY - half <= Transformation::visibleAreaTop;
}

void WarpNexus::Draw() const
{
    if (active == 0 || phase == kStandby || warpFieldImage == nullptr)
        return;
    double displayX = 0.0;
    double displayY = 0.0;
    if (!IsOnScreen(&displayX, &displayY))
        return;
    warpFieldImage->Draw(displayX, displayY, fieldAngle, fieldScale, PlayFieldTransform::AdditiveGlow,
                         fieldStrength);
    // During activation and after it, two copies of the hole turn in opposite directions over the
    // field.
    if ((phase == kActivation || phase == kActivated) && blackHoleImage != nullptr) {
        DrawHole(displayX, displayY, holeAngle, holeStrength);
        DrawHole(displayX, displayY, -holeAngle, holeStrength);
    }
}

// A single copy of the hole at overlay strength, drawn above the panel. It fades out during the
// second half of activation.
void WarpNexus::DrawBlackHole() const
{
    if (active == 0 || warpFieldImage == nullptr || blackHoleImage == nullptr)
        return;
    if (phase != kActivation && phase != kActivated)
        return;
    double displayX = 0.0;
    double displayY = 0.0;
    if (!IsOnScreen(&displayX, &displayY))
        return;
    DrawHole(displayX, displayY, holeAngle, holeOverlayStrength);
}

bool InitializeWarpNexus()
{
    return warpNexus.Initialize();
}
