// The rogue's hits, its damage with the three ends (escape, explosion, fall with the pilot's bail-out), the hits
// on the pilot's parachute and its three draw passes (shadow, glow, body), each with the parachute.
#include "enemies/EnemyRogue.h"

#include "audio/SoundEffects.h"
#include "display/PlayFieldTransform.h"
#include "display/SpriteImage.h"
#include "effects/DistortionList.h"
#include "enemies/EnemyDrawing.h"
#include "enemies/EnemyFlyerRules.h"
#include "enemies/EnemyRogueManager.h"
#include "foundation/RandomNumber.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>

using namespace enemyflight;

namespace {

// Does nothing for type 0 or when no distortion list exists, and discards the start call's result.
// The flag and position pointers are passed through unchanged.
void StartDistortion(uint32_t type, double x, double y, bool* flag, double* watchedX, double* watchedY)
{
    if (type != 0 && DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(type, x, y, false, flag, watchedX, watchedY);
}

} // namespace

// A hit counts only while the rogue is active, flying and not mid-manoeuvre; only then is the
// circle test run.
bool EnemyRogue::IsColliding(double px, double py) const
{
    return active && mode == Flying && !IsManeuvering() && enemyflyer::HitsCircle(*this, px, py);
}

void EnemyRogue::ImpactEffects(double px, double py)
{
    enemyflyer::ImpactReaction(*this, px, py);
}

// Returns true only when this hit ends the flight. For example, with shield 5, damage 3 leaves 2
// and returns false after impact effects, while damage 5 leaves 0 and ends the flight.
bool EnemyRogue::DamageRogue(double damage, double px, double py)
{
    if (!active || mode != Flying || IsManeuvering())
        return false;
    shield -= damage;
    if (shield > 0.0) {
        ImpactEffects(px, py);
        return false;
    }
    const double now = weaponsservices::Now();
    // When the rogue escapes, it returns early, so it skips the parachute and the death distortion
    // below.
    if (escapesWhenBeaten && !alwaysFalls) {
        escapeStartTime = now;
        escapeFraction = 0.0;
        shield = 0.0;
        ImpactEffects(px, py);
        isTargetable = false;
        UpdatePilotInteraction();
        mode = Escaping;
        settling.shakeX = settling.shakeY = 0.0;
        escapeSmoke1Accumulator = escapeSmoke2Accumulator = 0.0;
        StartDistortion(properties.escapeDistortionType, x, y, &active, &x, &y);
        return true;
    }
    // The level's falling rule takes no draw: the fall is certain.
    if (!alwaysFalls && !RandomNumber::CoinFlip()) {
        StartDeathExplosion();
        fadeStartTime = now;
        fadeFraction = 0.0;
        mode = Exploding;
    } else {
        shield = 0.0;
        ImpactEffects(px, py);
        fallStartTime = now;
        fallSpeed = 0.0;
        // The fall spins toward the side it already leans to; a level rogue picks a side at
        // random.
        bool negative = roll < 0.0;
        if (roll == 0.0)
            negative = !RandomNumber::CoinFlip();
        // This spreads the remaining roll over the altitude. For example, with roll 30, a second
        // roll sheet (goal 180) and altitude 50, the rate is 3; the negative side gives
        // (−180−30)/50 = −4.2. The altitude test avoids dividing by zero.
        if (properties.useRollImage == 1 && altitude > 0.0) {
            const double goal = properties.useRollImage2 == 1 ? 180.0 : maxRoll;
            fallRollRate = ((negative ? -goal : goal) - roll) / altitude;
        } else {
            fallRollRate = 0.0;
        }
        mode = SpiralFall;
        if (properties.useFallingSound == 1)
            weaponsservices::PlayLocalizedSound(properties.fallingSoundIndex, x, y);
    }
    // Reached by both the exploding and the falling paths.
    isTargetable = false;
    if (properties.useEscapeUnit == 1 && hasParachute) {
        const EnemyRogueImages* sheets = images;
        parachute.StartParachute(sheets != nullptr ? sheets->escapeUnit : nullptr,
            properties.useEscapeStartCluster == 1, properties.escapeStartParticleIndex,
            properties.escapeStartParticleCount, properties.useEscapeEndCluster == 1,
            properties.escapeEndParticleIndex, properties.escapeEndParticleCount, x, y, height, true,
            parachuteRadius);
    }
    UpdatePilotInteraction();
    StartDistortion(properties.deathDistortionType, x, y, nullptr, nullptr, nullptr);
    return true;
}

void EnemyRogue::DamageParachute(double px, double py)
{
    if (parachuteHitExplosion)
        weaponsservices::StartExplosion(properties.escapeUnitExplosionIndex,
            images != nullptr ? images->escapeUnit : nullptr, px, py, altitude, 0.0, 0.0);
    if (parachuteHitSound)
        weaponsservices::PlayLocalizedSound(properties.parachuteHitSoundIndex, px, py);
    const double now = weaponsservices::Now();
    // The voice is throttled. With now at 10 and a 2-second line, the next line waits until 12. A
    // failed play leaves the time unchanged.
    if (parachuteHitVoice && now > nextParachuteVoiceTime && SoundEffects::soundEffects != nullptr) {
        double duration = 0.0;
        if (SoundEffects::soundEffects->PlaySound(
                properties.parachuteHitVoiceIndex, SoundEffectsPriority::NeverCutOff, &duration, 0.0, nullptr))
            nextParachuteVoiceTime = now + duration;
    }
}

void EnemyRogue::StartDeathExplosion()
{
    enemyflyer::DeathExplosion(*this);
}

void EnemyRogue::Draw() const
{
    if (!active)
        return;
    // The parachute is drawn before the checks below, so it still shows when the body is off
    // screen or has no image.
    if (hasParachute)
        parachute.Draw();
    double sx = 0.0;
    double sy = 0.0;
    if (image == nullptr || !enemydrawing::OnScreen(x, y, imageRadius, &sx, &sy))
        return;
    // A higher height draws larger. For example, height 64 at altitude 0 gives a scale of 1.5.
    const double scale = 1.0 + (height - altitude) / 128.0;
    const uint16_t frame = static_cast<uint16_t>(imageFrame);
    const double shakenX = sx + settling.shakeX;
    const double shakenY = sy + settling.shakeY;
    switch (mode) {
    case Flying:
    case SpiralFall:
        if (settling.isSettled)
            image->Draw(sx, sy, frame, heading, scale, PlayFieldTransform::Plain, 0.0);
        else
            image->Draw(shakenX, shakenY, frame, heading, scale, PlayFieldTransform::FadeOut, settling.fade);
        break;
    case Exploding:
        // Stops drawing once fadeFraction passes 1.
        if (fadeFraction <= 1.0)
            image->Draw(sx, sy, frame, heading, scale, PlayFieldTransform::FadeOut, fadeFraction);
        break;
    case Escaping:
        // With escapeFlicker set, the additive glow weakens as escapeFraction grows.
        if (escapeFlicker)
            image->Draw(shakenX, shakenY, frame, heading, scale, PlayFieldTransform::AdditiveGlow,
                1.0 - escapeFraction);
        else
            image->Draw(shakenX, shakenY, frame, heading, scale, PlayFieldTransform::FadeOut, escapeFraction);
        break;
    default:
        break;
    }
}

void EnemyRogue::DrawShadow() const
{
    if (!active)
        return;
    if (hasParachute)
        parachute.DrawShadow();
    double sx = 0.0;
    double sy = 0.0;
    if (image == nullptr || !enemydrawing::OnScreen(x, y, shadowRadius, &sx, &sy))
        return;
    double visibility = 1.0;
    bool shaken = false;
    switch (mode) {
    case Flying:
    case SpiralFall:
        if (!settling.isSettled) {
            visibility = 1.0 - settling.fade;
            shaken = true;
        }
        break;
    case Exploding:
        visibility = 1.0 - fadeFraction;
        break;
    case Escaping:
        visibility = 1.0 - escapeFraction;
        shaken = true;
        break;
    // Any other mode draws no shadow at all.
    default:
        return;
    }
    // The negated comparison also rejects a NaN visibility.
    if (!(visibility > 0.0))
        return;
    // The shadow shrinks with altitude: altitude 64 gives 0.5. It is shifted right by the height
    // and up by the height on screen, at half the visibility.
    const double scale = 1.0 - altitude / 128.0;
    const double shadowX = sx + height + (shaken ? settling.shakeX : 0.0);
    const double shadowY = sy - height + (shaken ? settling.shakeY : 0.0);
    image->Draw(shadowX, shadowY, static_cast<uint16_t>(imageFrame), heading, scale, PlayFieldTransform::Shadow,
        0.5 * visibility);
}

void EnemyRogue::DrawGlow() const
{
    const SpriteImage* glow = images != nullptr ? images->glow : nullptr;
    double sx = 0.0;
    double sy = 0.0;
    if (!active || !isInitialized || properties.useGlowImage == 0 || glow == nullptr
        || !enemydrawing::OnScreen(x, y, glowRadius, &sx, &sy))
        return;
    double alpha = 1.0;
    if (mode == Exploding)
        alpha = 1.0 - fadeFraction;
    else if (mode == Escaping)
        alpha = 1.0 - escapeFraction;
    if (!(alpha > 0.0))
        return;
    const double ox = properties.glowOffsetX;
    const double oy = properties.glowOffsetY;
    // Rotates the glow offset by the heading. Scaling the Y part by the loop cosine flips it
    // mid-loop; with a loop cosine of −1 the offset mirrors across the body.
    enemydrawing::DrawGlow(*glow, sx + ox * headingCosine + oy * headingSine * loopCosine,
        sy - ox * headingSine + oy * headingCosine * loopCosine, properties.glowRed, properties.glowGreen,
        properties.glowBlue, alpha);
}
