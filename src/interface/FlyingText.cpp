// One flying text: its start, the spring and shoot-in motions, the fade-out and its drawing.
#include "interface/FlyingText.h"
#include "interface/InterfaceText.h"

#include "audio/SoundEffects.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.141592653589793;
// Where a spring-in text starts: this far above or below the visible area.
constexpr double kSpringStartMargin = 64.0;
// Each axis of a spring-in text's starting velocity is drawn from -64 to 64 units per second.
constexpr double kSpringVelocityRange = 128.0;
constexpr double kSpringStiffness = 30.0;
// Against a critical damping of 2√30 ≈ 10.95, 9.9 lets the spring settle with a very slight
// overshoot.
constexpr double kSpringDamping = 9.9;
// The spring comes to rest once an axis is within this of the target at below this speed.
constexpr double kRestBand = 2.0;
constexpr double kTrailParticlesPerSecond = 100.0;
constexpr double kMinimumDrift = 1.5;
constexpr double kMaximumDrift = 6.0;

} // namespace

bool FlyingText::Initialize()
{
    LOG_FUNCTION();
    // Cleared first, so after a failure both starters and Update do nothing.
    initialized = 0;
    active = false;
    state = kFinished;
    offsetX = offsetY = velocityX = velocityY = 0.0;
    startTime = 0.0;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr) {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    soundEffects = SoundEffects::soundEffects;
    if (soundEffects == nullptr) {
        LOG_MESSAGE("The SoundEffects singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    (void)Trigonometry::Initialize();
    visibleLeft = Transformation::visibleAreaLeft;
    visibleBottom = Transformation::visibleAreaBottom;
    visibleRight = Transformation::visibleAreaRight;
    visibleTop = Transformation::visibleAreaTop;
    initialized = 1;
    LOG_RETURN(true);
}

void FlyingText::GenerateStartingPosition(double* x, double* y) const
{
    const double across = (visibleRight - visibleLeft) * RandomNumber::Fraction();
    const bool below = RandomNumber::CoinFlip();
    if (x != nullptr)
        *x = across;
    // y is 64 units past the bottom (at -64) or past the top of the visible height, chosen by coin
    // flip; x is a uniform share of the visible width.
    if (y != nullptr)
        *y = below ? -kSpringStartMargin : (visibleTop - visibleBottom) + kSpringStartMargin;
}

void FlyingText::StartFlyingText(FlyingTextType newType, const char* newText, double x, double y,
    TextRendererFontType newFont, TextRendererJustification newJustification, double newRed, double newGreen,
    double newBlue, double newFade, double newScale, double newShadowOffset, double delay)
{
    if (initialized == 0 || newText == nullptr)
        return;
    const double width = textRenderer->GetStringWidth(newText, newFont, -1);
    double startX = 0.0;
    double startY = y;
    // Shoot-in texts start half their width beyond the right or left edge; every other type gets a
    // random start from GenerateStartingPosition.
    if (newType == kFlyingTextShootInFromRight)
        startX = visibleRight + width / 2.0;
    else if (newType == kFlyingTextShootInFromLeft)
        startX = visibleLeft - width / 2.0;
    else
        GenerateStartingPosition(&startX, &startY);
    // Drawn for every type; a shoot-in text's velocity is replaced by its flight velocity in the
    // overload below.
    const double startVelocityX = RandomNumber::Range(-kSpringVelocityRange / 2.0, kSpringVelocityRange / 2.0);
    const double startVelocityY = RandomNumber::Range(-kSpringVelocityRange / 2.0, kSpringVelocityRange / 2.0);
    StartFlyingText(newType, newText, startX, startY, x, y, startVelocityX, startVelocityY, newFont, newJustification,
        newRed, newGreen, newBlue, newFade, newScale, newShadowOffset, delay);
}

void FlyingText::StartFlyingText(FlyingTextType newType, const char* newText, double startX, double startY,
    double newTargetX, double newTargetY, double newVelocityX, double newVelocityY, TextRendererFontType newFont,
    TextRendererJustification newJustification, double newRed, double newGreen, double newBlue, double newFade,
    double newScale, double newShadowOffset, double delay)
{
    if (initialized == 0 || newText == nullptr)
        return;
    type = newType;
    // The buffer is zeroed and the copy limited to kTextSize - 1 characters, so the last byte
    // stays a terminator even for a long text.
    memset(text, 0, sizeof(text));
    CopyText(text, newText, kTextSize - 1);
    textWidth = textRenderer->GetStringWidth(text, newFont, -1);
    targetX = newTargetX;
    targetY = newTargetY;
    // Motion works on the offset from the target, so the target is the spring's rest point and the
    // place a shoot-in arrives.
    offsetX = startX - targetX;
    offsetY = startY - targetY;
    velocityX = newVelocityX;
    velocityY = newVelocityY;
    font = newFont;
    justification = newJustification;
    red = newRed;
    green = newGreen;
    blue = newBlue;
    fade = newFade;
    scale = newScale;
    shadowOffset = newShadowOffset;
    particleCredit = 0.0;
    const double now = videoTimer->gameTime;
    // Only an exact 0 starts at once; any other delay, even a negative one, waits in kWaiting
    // until the clock passes the start time.
    if (delay == 0.0) {
        state = kMoving;
        startTime = now;
    } else {
        state = kWaiting;
        startTime = now + delay;
    }
    // The flight is timed from the start time, after any delay, and its velocity is -offset /
    // kFlyDuration, so the text reaches the target as flyEndTime passes.
    if (type == kFlyingTextShootInFromRight || type == kFlyingTextShootInFromLeft) {
        flyDuration = kFlyDuration;
        flyEndTime = startTime + kFlyDuration;
        velocityX = -offsetX / kFlyDuration;
        velocityY = -offsetY / kFlyDuration;
        arrived = 0;
    }
    fading = 0;
    fadeStartTime = 0.0;
    fadeValue = 0.0;
    active = true;
}

void FlyingText::StartFadingOut()
{
    if (videoTimer == nullptr)
        return;
    fading = 1;
    fadeStartTime = videoTimer->gameTime;
}

void FlyingText::Update()
{
    if (initialized == 0 || !active)
        return;
    if (state == kFinished) {
        active = false;
        return;
    }
    const double now = videoTimer->gameTime;
    const double step = videoTimer->GetTimeStep();
    if (state == kWaiting) {
        if (now > startTime)
            state = kMoving;
    } else if (state == kMoving && type == kFlyingTextSpringIn) {
        const double distance = std::sqrt(offsetX * offsetX + offsetY * offsetY);
        // The angle is taken from the +y axis, so sin(angle) = offsetX / distance and cos(angle) =
        // offsetY / distance: each axis gets -30 × its offset - 9.9 × its velocity. At offset (30,
        // 40) at rest that is (-900, -1200).
        const double angle = kPi / 2.0 - std::atan2(offsetY, offsetX);
        const double accelerationX = -kSpringStiffness * distance * Trigonometry::Sin(angle) - kSpringDamping * velocityX;
        const double accelerationY = -kSpringStiffness * distance * Trigonometry::Cos(angle) - kSpringDamping * velocityY;
        velocityX += step * accelerationX;
        velocityY += step * accelerationY;
        offsetX += step * velocityX;
        offsetY += step * velocityY;
        // Each axis snaps to the target on its own once both its offset and speed are within 2
        // units; the velocity is left as it is.
        if (-kRestBand < offsetX && offsetX < kRestBand && -kRestBand < velocityX && velocityX < kRestBand)
            offsetX = 0.0;
        if (-kRestBand < offsetY && offsetY < kRestBand && -kRestBand < velocityY && velocityY < kRestBand)
            offsetY = 0.0;
    } else if (state == kMoving && (type == kFlyingTextShootInFromRight || type == kFlyingTextShootInFromLeft)) {
        if (now < flyEndTime) {
            offsetX += step * velocityX;
            offsetY += step * velocityY;
            // Fractional particles carry over: at 100 per second and steps of 1/60 s the credit
            // reaches 1.67, one particle starts and 0.67 remains; the next step reaches 2.33 and
            // starts two.
            particleCredit += step * kTrailParticlesPerSecond;
            const double whole = std::floor(particleCredit);
            if (whole >= 1.0) {
                if (particleStarter != nullptr)
                    particleStarter(kTrailParticle, static_cast<uint32_t>(whole), targetX + offsetX, targetY + offsetY,
                        velocityX, velocityY);
                particleCredit -= whole;
            }
        } else {
            // Arrival happens once: the text is snapped onto the target, given a slow drift of 1.5
            // to 6 units per second onward in its flight direction, and kArrivalParticleCount
            // particles start at the target's height.
            if (arrived == 0) {
                arrived = 1;
                offsetX = 0.0;
                offsetY = 0.0;
                const bool movingLeft = velocityX < 0.0;
                const double drift = RandomNumber::Range(kMinimumDrift, kMaximumDrift);
                velocityX = movingLeft ? -drift : drift;
                velocityY = 0.0;
                for (uint32_t particle = 0; particle < kArrivalParticleCount; ++particle) {
                    const double x = targetX + RandomNumber::CentredRange(textWidth);
                    if (particleStarter != nullptr)
                        particleStarter(kArrivalParticle, 1, x, targetY, 0.0, 0.0);
                }
            }
            offsetX += step * velocityX;
            offsetY += step * velocityY;
        }
    }
    if (fading != 0) {
        // The fade-out lasts half a second from StartFadingOut, in any state, and then finishes
        // the text.
        fadeValue = 2.0 * (now - fadeStartTime);
        if (fadeValue >= 1.0) {
            active = false;
            state = kFinished;
        }
    }
}

void FlyingText::Draw() const
{
    if (initialized == 0 || !active || (state != kMoving && state != 3) || textRenderer == nullptr)
        return;
    // While fading, the value passed to the renderer goes linearly from fade to 1: with fade 0.2,
    // a quarter second in (fadeValue 0.5) gives 0.6.
    const double shown = fading != 0 ? fade + (1.0 - fade) * fadeValue : fade;
    const double x = targetX + offsetX;
    const double y = targetY + offsetY;
    // A non-zero shadow offset picks the shadowed draw; colour, strength and scale are the same in
    // both.
    if (shadowOffset != 0.0)
        textRenderer->DrawTextStringWithShadow(text, font, x, y, shadowOffset, kScreenCoordinates, justification, red,
            green, blue, shown, scale);
    else
        textRenderer->DrawTextString(text, font, x, y, kScreenCoordinates, justification, red, green, blue, shown,
            scale);
}
