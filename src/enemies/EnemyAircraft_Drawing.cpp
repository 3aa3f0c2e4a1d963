// The enemy aircraft's hits, damage with its two deaths (explosion or fall), its explosions and its three draw
// passes (shadow, body, glow).
#include "enemies/EnemyAircraft.h"

#include "display/PlayFieldTransform.h"
#include "display/SpriteImage.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyDrawing.h"
#include "enemies/EnemyFlyerRules.h"
#include "foundation/RandomNumber.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using namespace enemyflight;

bool EnemyAircraft::IsColliding(double px, double py) const
{
    // Only a flying aircraft that is not mid-manoeuvre can be hit. Shots pass through it during a
    // roll or loop, a fall or an explosion.
    return active && mode == Flying && !IsManeuvering() && enemyflyer::HitsCircle(*this, px, py);
}

void EnemyAircraft::ImpactReaction(double px, double py)
{
    enemyflyer::ImpactReaction(*this, px, py);
}

void EnemyAircraft::StartImpactExplosion()
{
    // Both overloads only forward to `ImpactReaction`. This one uses the aircraft's own position.
    ImpactReaction(x, y);
}

void EnemyAircraft::StartImpactExplosion(double px, double py)
{
    ImpactReaction(px, py);
}

// Returns true only for the hit that kills. Hits while inactive, not flying or manoeuvring are
// ignored.
bool EnemyAircraft::DamageAircraft(double damage, double px, double py)
{
    if (!active || mode != Flying || IsManeuvering())
        return false;
    shield -= damage;
    // A shield left at exactly zero kills, the same as a negative one.
    if (shield > 0.0) {
        ImpactReaction(px, py);
        return false;
    }
    if (isFormationLeader || isInFormation)
        BreakFormationLeader(false);
    const double now = weaponsservices::Now();
    // Six draws in seven explode the aircraft. The seventh makes it fall.
    if (RandomNumber::IntegerBelow(7) != 0) {
        StartDeathExplosion();
        fadeStartTime = now;
        fadeFraction = 0.0;
        mode = Exploding;
        isTargetable = false;
        return true;
    }
    ImpactReaction(px, py);
    // With both roll sheets, any of the five modes from `SpiralFall` onward may be chosen.
    // Otherwise only the spiral, flickering and spinning falls are used.
    if (properties.useRollImage == 1 && properties.useRollImage2 == 1) {
        mode = SpiralFall + static_cast<int32_t>(RandomNumber::IntegerBelow(5) % 5);
    } else {
        static constexpr int32_t kFalls[3] = {SpiralFall, FlickeringFall, SpinningFall};
        mode = kFalls[RandomNumber::IntegerBelow(3) % 3];
    }
    fallStartTime = now;
    fallSpeed = 0.0;
    switch (mode) {
    case SpiralFall: {
        bool negative = roll < 0.0;
        // Spirals toward the side it already rolls to. A level aircraft picks a side at random.
        if (roll == 0.0)
            negative = !RandomNumber::CoinFlip();
        if (properties.useRollImage == 1 && altitude > 0.0) {
            const double goal = properties.useRollImage2 == 1 ? 180.0 : maxRoll;
            // Spreads the roll still needed over the remaining altitude. For example, roll 30,
            // goal 180 and altitude 50 give (180 − 30) / 50 = 3.
            fallRollRate = ((negative ? -goal : goal) - roll) / altitude;
        } else {
            fallRollRate = 0.0;
        }
        break;
    }
    case RollingFall:
        (void)RandomNumber::Crank();
        fallRollRate = 540.0;
        break;
    case TumblingFall:
        roll = 0.0;
        fallLoopRate = 360.0;
        break;
    case FlickeringFall:
        // The plain phase ends at once. The next flicker is due 0.03 to 0.09 later.
        flickerEndTime = now;
        nextFlickerTime = now + 0.03 + RandomNumber::Fraction() * 0.06;
        break;
    case SpinningFall:
        fallSpinHeading = heading;
        fallSpinRate = RandomNumber::CoinFlip() ? 3.0 * kPi : -3.0 * kPi;
        break;
    default:
        break;
    }
    if (properties.useFallingSound == 1)
        weaponsservices::PlayLocalizedSound(properties.fallingSoundIndex, x, y);
    isTargetable = false;
    return true;
}

void EnemyAircraft::StartDeathExplosion()
{
    enemyflyer::DeathExplosion(*this);
}

bool EnemyAircraft::ScreenPosition(double radius, double* sx, double* sy) const
{
    return enemydrawing::OnScreen(x, y, radius, sx, sy);
}

void EnemyAircraft::Draw() const
{
    double sx = 0.0;
    double sy = 0.0;
    if (!active || image == nullptr || !ScreenPosition(imageRadius, &sx, &sy))
        return;
    // Grows as the aircraft sits above its altitude. Height 64 at altitude 0 gives 1 + 64/128 =
    // 1.5; equal values give 1.0.
    const double scale = 1.0 + (height - altitude) / 128.0;
    // The tint is written onto the image before each draw.
    image->drawRed = tintRed;
    image->drawGreen = tintGreen;
    image->drawBlue = tintBlue;
    const uint16_t frame = static_cast<uint16_t>(imageFrame);
    const double shakenX = sx + settling.shakeX;
    const double shakenY = sy + settling.shakeY;
    switch (mode) {
    case Flying:
    case SpiralFall:
    case RollingFall:
    case TumblingFall:
        // A settled aircraft is drawn unshaken and unfaded. While settling it is shaken and faded
        // by `settling.fade`.
        if (settling.isSettled)
            image->Draw(sx, sy, frame, heading, scale, PlayFieldTransform::DrawColorFading, 0.0);
        else
            image->Draw(shakenX, shakenY, frame, heading, scale, PlayFieldTransform::DrawColorFading, settling.fade);
        break;
    case FlickeringFall: {
        // Plain colour until `flickerEndTime`, additive after it.
        const bool plain = weaponsservices::Now() <= flickerEndTime;
        image->Draw(shakenX, shakenY, frame, heading, scale,
            plain ? PlayFieldTransform::DrawColorFading : PlayFieldTransform::AdditiveDrawColor, 0.0);
        break;
    }
    case SpinningFall:
        // Drawn with the spin heading rather than the flight heading.
        image->Draw(shakenX, shakenY, frame, fallSpinHeading, scale, PlayFieldTransform::DrawColorFading, 0.0);
        break;
    case Exploding:
        image->Draw(sx, sy, frame, heading, scale, PlayFieldTransform::DrawColorFading, fadeFraction);
        break;
    default:
        break;
    }
}

void EnemyAircraft::DrawShadow() const
{
    double sx = 0.0;
    double sy = 0.0;
    if (!active || image == nullptr || !ScreenPosition(shadowRadius, &sx, &sy))
        return;
    // Shrinks with altitude: altitude 64 gives 1 − 64/128 = 0.5.
    const double scale = 1.0 - altitude / 128.0;
    const uint16_t frame = static_cast<uint16_t>(imageFrame);
    if (mode == Flying || mode == SpiralFall) {
        if (settling.isSettled)
            image->Draw(sx + height, sy - height, frame, heading, scale, PlayFieldTransform::Shadow, 0.5);
        else
            image->Draw(sx + height + settling.shakeX, sy - height + settling.shakeY, frame, heading, scale,
                PlayFieldTransform::Shadow, (1.0 - settling.fade) * 0.5);
    } else if (mode == Exploding) {
        // Fades with the explosion: 0.5 at its start, 0 once `fadeFraction` reaches 1.
        image->Draw(sx + height, sy - height, frame, heading, scale, PlayFieldTransform::Shadow,
            (1.0 - fadeFraction) * 0.5);
    }
}

void EnemyAircraft::DrawGlow() const
{
    // The glow sheet comes from the side table. There is no glow while no table is attached.
    const SpriteImage* glow = images != nullptr ? images->glow : nullptr;
    double sx = 0.0;
    double sy = 0.0;
    if (!active || !isInitialized || properties.useGlowImage == 0 || glow == nullptr
        || !ScreenPosition(glowRadius, &sx, &sy))
        return;
    double alpha = 0.0;
    // Full glow only while flying or in the spiral fall. It fades while exploding and is absent in
    // every other mode.
    if (mode == Flying || mode == SpiralFall)
        alpha = 1.0;
    else if (mode == Exploding)
        alpha = 1.0 - fadeFraction;
    else
        return;
    const double ox = properties.glowOffsetX;
    const double oy = properties.glowOffsetY;
    // The record's offset is turned by the heading. Its forward part is scaled by `loopCosine`.
    enemydrawing::DrawGlow(*glow, sx + ox * headingCosine + oy * headingSine * loopCosine,
        sy - ox * headingSine + oy * headingCosine * loopCosine, properties.glowRed, properties.glowGreen,
        properties.glowBlue, alpha);
}
