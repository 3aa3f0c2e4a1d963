// The enemy helicopter's hits, damage with its two deaths (explosion or fall), its explosions and its three draw
// passes (shadow, glow, body with rotors).
#include "enemies/EnemyHelicopter.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyDrawing.h"
#include "enemies/EnemyFlyerRules.h"
#include "enemies/EnemyHelicopterManager.h"
#include "foundation/RandomNumber.h"
#include "weapons/WeaponsServices.h"

using namespace enemyflight;

// Gives an enemy helicopter its hit tests, damage, explosions and three draw passes. Hit tests and
// damage apply only to an active helicopter in Flying mode, so a dead or falling one ignores
// further hits. A killing hit either starts the exploding fade or sets up a spiral fall that turns
// the roll across the remaining altitude. The draw methods use the same sprite and altitude
// scaling: the shadow is shifted and dimmed, the glow is placed relative to heading, and the body
// shakes and fades while the helicopter settles.
bool EnemyHelicopter::IsColliding(double px, double py) const
{
    if (!active || mode != Flying || properties.collisionCircleCount == 0)
        return false;
    return enemyflyer::HitsCircle(*this, px, py);
}

void EnemyHelicopter::StartImpactExplosion()
{
    enemyflyer::ImpactReaction(*this, x, y);
}

void EnemyHelicopter::StartImpactExplosion(double px, double py)
{
    enemyflyer::ImpactReaction(*this, px, py);
}

void EnemyHelicopter::StartDeathExplosion()
{
    enemyflyer::DeathExplosion(*this);
}

bool EnemyHelicopter::DamageHelicopter(double damage, double px, double py)
{
    if (!active || mode != Flying)
        return false;
    // For example, a shield of 5 hit for 3 leaves 2 and only shows an impact. A hit for 5 leaves
    // 0, which is not above zero, so that hit kills.
    shield -= damage;
    if (shield > 0.0) {
        enemyflyer::ImpactReaction(*this, px, py);
        return false;
    }
    const double now = weaponsservices::Now();
    // Any nonzero draw gives the explosion death. The flyer stays active but is no longer
    // targetable, and the fade starts from zero now.
    if (RandomNumber::IntegerBelow(10) % 10 != 0) {
        StartDeathExplosion();
        fadeStartTime = now;
        fadeFraction = 0.0;
        mode = Exploding;
        isTargetable = false;
        return true;
    }
    // One time in ten: an impact only, then the spinning fall that explodes on the ground.
    enemyflyer::ImpactReaction(*this, px, py);
    fallStartTime = now;
    fallSpeed = 0.0;
    // The fall leans toward the side the helicopter already rolls to, and a coin decides when it
    // is level.
    double side = roll < 0.0 ? -1.0 : 1.0;
    if (roll == 0.0)
        side = RandomNumber::CoinFlip() ? 1.0 : -1.0;
    // The remaining roll change is spread over the altitude. For example, roll 10, maxRoll 30,
    // side 1 and altitude 40 give (30-10)/40, which is 0.5 per unit. The value is zero without a
    // roll sheet or at zero altitude.
    fallRollPerUnit = properties.useRollImage == 1 && altitude > 0.0 ? (side * maxRoll - roll) / altitude : 0.0;
    mode = SpiralFall;
    if (properties.useFallingSound == 1)
        weaponsservices::PlayLocalizedSound(properties.fallingSoundIndex, x, y);
    isTargetable = false;
    return true;
}

// The body, then each shown rotor over it (culled around its own hub), at a screen offset, in the transform given
// or plainly.
void EnemyHelicopter::DrawBody(double offsetX, double offsetY, double scale, bool transformed,
    PlayFieldTransform transform, double strength) const
{
    double sx = 0.0;
    double sy = 0.0;
    // The body and each rotor hub are culled separately, using the same imageRadius.
    if (enemydrawing::OnScreen(x, y, imageRadius, &sx, &sy)) {
        const uint16_t frame = static_cast<uint16_t>(imageFrame);
        if (transformed)
            image->Draw(sx + offsetX, sy + offsetY, frame, heading, scale, transform, strength);
        else
            image->Draw(sx + offsetX, sy + offsetY, frame, heading, scale);
    }
    for (const Rotor* rotor : {&rotor1, &rotor2}) {
        if (!rotor->isShown || rotor->image == nullptr
            || !enemydrawing::OnScreen(rotor->x, rotor->y, imageRadius, &sx, &sy))
            continue;
        const double scaleX = rotor->scaleX * scale;
        const double scaleY = rotor->scaleY * scale;
        if (transformed)
            rotor->image->DrawScaledRotated(sx + offsetX, sy + offsetY, rotor->angle, heading, scaleX, scaleY,
                transform, strength);
        else
            rotor->image->DrawScaledRotated(sx + offsetX, sy + offsetY, rotor->angle, heading, scaleX, scaleY);
    }
}

void EnemyHelicopter::Draw() const
{
    if (!active || image == nullptr)
        return;
    // For example, with height 32, an altitude of 32 gives scale 1.0 and an altitude of 0 gives
    // 1.25.
    const double scale = 1.0 + (height - altitude) / 128.0;
    // Other modes draw nothing. An unsettled helicopter gets the shake offset and the settling
    // fade instead of the plain draw.
    if (mode == Exploding)
        DrawBody(0.0, 0.0, scale, true, PlayFieldTransform::FadeOut, fadeFraction);
    else if ((mode == Flying || mode == SpiralFall) && settling.isSettled)
        DrawBody(0.0, 0.0, scale, false, PlayFieldTransform::Plain, 0.0);
    else if (mode == Flying || mode == SpiralFall)
        DrawBody(settling.shakeX, settling.shakeY, scale, true, PlayFieldTransform::FadeOut, settling.fade);
}

void EnemyHelicopter::DrawShadow() const
{
    double sx = 0.0;
    double sy = 0.0;
    // The range test relies on the mode order: only the modes from Flying to SpiralFall, which
    // include Exploding, cast a shadow.
    if (!active || image == nullptr || mode < Flying || mode > SpiralFall
        || !enemydrawing::OnScreen(x, y, shadowRadius, &sx, &sy))
        return;
    // For example, an altitude of 32 gives a shadow scale of 0.75. The shadow is offset by height
    // along x and by minus height along y.
    const double scale = 1.0 - altitude / 128.0;
    double offsetX = height;
    double offsetY = -height;
    // The strength starts at half and is reduced by the explosion fade, or by the settling fade
    // while unsettled.
    double strength = 0.5;
    if (mode == Exploding) {
        strength = (1.0 - fadeFraction) * 0.5;
    } else if (!settling.isSettled) {
        offsetX += settling.shakeX;
        offsetY += settling.shakeY;
        strength = (1.0 - settling.fade) * 0.5;
    }
    image->Draw(sx + offsetX, sy + offsetY, static_cast<uint16_t>(imageFrame), heading, scale,
        PlayFieldTransform::Shadow, strength);
    for (const Rotor* rotor : {&rotor1, &rotor2}) {
        if (!rotor->isShown || rotor->image == nullptr)
            continue;
        double rx = 0.0;
        double ry = 0.0;
        (void)enemydrawing::OnScreen(rotor->x, rotor->y, 0.0, &rx, &ry);
        rotor->image->DrawScaledRotated(rx + offsetX, ry + offsetY, rotor->angle, heading, rotor->scaleX * scale,
            rotor->scaleY * scale, PlayFieldTransform::Shadow, strength);
    }
}

void EnemyHelicopter::DrawGlow() const
{
    const SpriteImage* glow = images != nullptr ? images->glow : nullptr;
    double sx = 0.0;
    double sy = 0.0;
    if (!active || properties.useGlowImage == 0 || glow == nullptr || mode < Flying || mode > SpiralFall
        || !enemydrawing::OnScreen(x, y, glowRadius, &sx, &sy))
        return;
    // The glow dims with the explosion fade and is otherwise drawn at full strength.
    const double alpha = mode == Exploding ? 1.0 - fadeFraction : 1.0;
    const double ox = properties.glowOffsetX;
    const double oy = properties.glowOffsetY;
    // The offset is rotated by heading, and its forward part is shortened by the pitch cosine.
    // With headingCosine 1, headingSine 0 and pitchCosine 1, the glow lands at sx plus ox and sy
    // plus oy.
    enemydrawing::DrawGlow(*glow, sx + ox * headingCosine + oy * pitchCosine * headingSine,
        sy - ox * headingSine + oy * pitchCosine * headingCosine, properties.glowRed, properties.glowGreen,
        properties.glowBlue, alpha);
}
