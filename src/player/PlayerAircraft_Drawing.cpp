// The player plane's look: roll and loop frames, and the shadow, glow and body passes with everything it carries.
#include "player/PlayerAircraft.h"

#include "display/PlayFieldTransform.h"
#include "display/SpriteImage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Altitude units per doubling of the drawn size.
constexpr double kAltitudeScale = 0.0078125;
constexpr double kRadiansToDegrees = 57.29577951308232;
// Shadows are drawn at half strength, which mecha blend or a crash fade scales down further.
constexpr double kShadowStrength = 0.5;
// Sights of weapons not ready to fire are drawn in the shadow style at a quarter strength.
constexpr double kReloadingSightStrength = 0.25;

// The whole part, toward zero; a frame of -1 reaches the sprite draw as 65535 and shows frame 0.
uint32_t WholeFrame(double value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

uint16_t Frame16(uint32_t frame)
{
    // Only the low 16 bits reach the sprite, so frames above 65535 wrap around.
    return static_cast<uint16_t>(frame & 0xFFFFU);
}

double DisplayX(double x)
{
    return Transformation::DisplayX(x);
}

double DisplayY(double y)
{
    return Transformation::DisplayY(y);
}

// Tests the square of half-size r around the display point. Touching a visible edge already counts
// as off screen, and top is the larger y.
bool OffScreen(double dx, double dy, double r)
{
    return dx + r <= Transformation::visibleAreaLeft || dx - r >= Transformation::visibleAreaRight
        || dy + r <= Transformation::visibleAreaBottom || dy - r >= Transformation::visibleAreaTop;
}

} // namespace

// Within half a frame angle of level the normal image shows. Positive lean uses the first half of
// the roll frames and negative lean the second half. Beyond maximumRoll the second roll image is
// used, and roll is clamped to that limit when no such image exists.
void PlayerAircraft::SetRollingImage()
{
    const PlayerAircraftPropertiesResource& record = properties;
    const double n = record.rollImageFrameCount;
    const double limit = maximumRoll;
    const double a = rollFrameAngle;
    const double h = halfRollFrameAngle;
    if (record.hasRollImage2 == 0)
        roll = static_cast<float>(std::clamp(static_cast<double>(roll), -limit, limit));
    const double r = roll;
    const auto choose = [this](uint32_t kind, SpriteImage* chosen, uint32_t frame) {
        imageKind = kind;
        image = chosen;
        imageFrame = frame;
    };
    const bool rolled = r > limit || r > h || r < -limit || r < -h;
    if (rolled) {
        // Without a roll image (or its frame angle) no lean frame can be shown.
        if (images.rollImage == nullptr || a <= 0.0) {
            choose(kNoImage, nullptr, 0);
        } else if (r > limit) {
            choose(kRollImage2, images.rollImage2, WholeFrame((r - limit) / a));
        } else if (r > h) {
            // Frame k covers roll from h + k·a up to and including h + (k+1)·a; the 0.01 puts that
            // boundary into the lower frame. For example, with a 10 and h 5, roll 15 gives frame 0
            // and roll 15.01 gives frame 1.
            choose(kRollImage, images.rollImage, WholeFrame((r + h - 0.01) / a) - 1);
        } else if (r < -limit) {
            // Negative roll past the limit is counted around the circle. For example, -70 with
            // limit 60 and a 10 gives frame 23.
            choose(kRollImage2, images.rollImage2, WholeFrame((r + 360.0 - limit) / a));
        } else {
            const auto half = static_cast<uint32_t>(n) / 2;
            // For example, with 12 frames, a 10 and h 5, roll -12 gives 6 + 1 - 1, frame 6.
            choose(kRollImage, images.rollImage, half + WholeFrame((h - r - 0.01) / a) - 1);
        }
        return;
    }
    if (images.normalImage == nullptr)
        choose(kNoImage, nullptr, 0);
    else
        choose(kNormalImage, images.normalImage, animated ? WholeFrame(animationPhase) : 0);
}

void PlayerAircraft::SetLoopingImage()
{
    const double p = pitch;
    // The frame angles again in double precision from the frame count: their single-precision copies put a pitch
    // on a frame boundary (180 degrees of 12 frames) into the frame before it.
    const double a = properties.hasLoopImage == 1 ? 360.0 / (properties.loopImageFrameCount + 1.0) : 0.0;
    const double h = a * 0.5;
    // Pitch within half a frame of 0 or 360 shows the level image.
    const bool level = properties.hasLoopImage == 0 || (p >= 0.0 && p <= h) || (p > 360.0 - h && p <= 360.0);
    if (level) {
        imageKind = images.normalImage != nullptr ? kNormalImage : kNoImage;
        image = images.normalImage;
        imageFrame = 0;
    } else if (images.loopImage == nullptr || a <= 0.0) {
        imageKind = kNoImage;
        image = nullptr;
        imageFrame = 0;
    } else {
        imageKind = kLoopImage;
        image = images.loopImage;
        // For example, with 11 frames a is 30 and h is 15, so pitch 100 gives (100 - 15) / 30,
        // frame 2. Negative pitch is clamped to frame 0.
        imageFrame = WholeFrame(std::max(0.0, (p - h) / a));
    }
}

void PlayerAircraft::SetBombSightScaling(double zoom)
{
    // For example, zoom 2 draws the sights at half size. A zoom of zero leaves them at full size.
    bombSightScale = zoom == 0.0 ? 1.0F : static_cast<float>(1.0 / zoom);
}

void PlayerAircraft::DrawShadow()
{
    if (!active || !controlled || lost)
        return;
    // The parachute shadow is drawn before the off-screen test, so it shows even when the plane is
    // out of view.
    if (parachuteReady)
        parachute.DrawShadow();
    const double dx = DisplayX(x);
    const double dy = DisplayY(y);
    if (OffScreen(dx, dy, visibleRadius) || image == nullptr)
        return;
    double strength = 0.0;
    // Only flying, falling and crashed planes cast shadows. A crash shadow fades with the slide,
    // and mecha mode scales the shadow by mechaBlend.
    if (mode == kFlying || mode == kFalling)
        strength = mechaActive ? mechaBlend * kShadowStrength : kShadowStrength;
    else if (mode == kCrashed)
        strength = (1.0 - crashFraction) * kShadowStrength;
    else
        return;
    // The shadow keeps the cruising height's size; its offset grows with the current height.
    const double shadowScale = 1.0 - baseHeight * kAltitudeScale;
    image->Draw(dx + height, dy - height, Frame16(imageFrame), heading, shadowScale, PlayFieldTransform::Shadow,
        strength);
}

void PlayerAircraft::DrawGlow()
{
    if (!active || !controlled || lost || properties.hasGlow == 0 || images.glowImage == nullptr || !initialized)
        return;
    const double dx = DisplayX(x);
    const double dy = DisplayY(y);
    if (OffScreen(dx, dy, glowRadius))
        return;
    double alpha = 0.0;
    if (mode == kFlying || mode == kFalling)
        alpha = 1.0;
    else if (mode == kCrashed)
        alpha = 1.0 - crashFraction;
    else
        return;
    // The glow is additive: source alpha onto the colour already drawn, tinted by the record's
    // glow colour. A crash fades it with the slide. This blend state stays set after the call
    // returns.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(properties.glowColor[0], properties.glowColor[1], properties.glowColor[2], alpha);
    glEnable(GL_BLEND);
    // The side offset is not scaled by the lean; the forward one shrinks over a loop. The glow never turns.
    const double side = properties.glowOffsetX;
    const double forward = properties.glowOffsetY * cosPitch;
    images.glowImage->RenderImage(dx + side * cosHeading + forward * sinHeading,
        dy - side * sinHeading + forward * cosHeading, 0, 0.0, 1.0, 1.0);
}

// Parts are drawn back to front: parachute, trails, charge glow, body, escorts, mecha tiles,
// invincibility and sights. Contrails and swooshes come before the off-screen test so they stay
// visible when the plane leaves the view.
void PlayerAircraft::Draw()
{
    if (!active || !controlled || lost)
        return;
    if (parachuteReady)
        parachute.Draw();
    const double dx = DisplayX(x);
    const double dy = DisplayY(y);
    DrawContrails();
    DrawSwooshes();
    if (OffScreen(dx, dy, imageRadius))
        return;
    // Height above cruise enlarges the plane. For example, 64 units above baseHeight gives scale
    // 1.5.
    const double s = 1.0 + (height - baseHeight) * kAltitudeScale;
    const uint16_t frame = Frame16(imageFrame);

    if (mode == kCrashed) {
        if (image != nullptr)
            image->Draw(dx, dy, frame, heading, s, PlayFieldTransform::FadeOut, crashFraction);
        return;
    }
    if (mode == kStolen) {
        if (image == nullptr)
            return;
        // Ghosts of the last places the plane was pulled through, fainter the older.
        const double f = stealShown;
        // Oldest ghosts are drawn first, so newer ones sit over them. For example, with f at 0.2
        // the ghost at k 5 uses 0.2 + 0.8 × 0.5 = 0.6.
        for (int32_t k = kStealTrailPoints - 1; k >= 0; --k) {
            if (!stealTrailUsed[k])
                continue;
            image->Draw(DisplayX(stealTrailX[k] + stealJitterX), DisplayY(stealTrailY[k] + stealJitterY), frame,
                heading, s, PlayFieldTransform::FadeOut, f + (1.0 - f) * k / 10.0);
        }
        image->Draw(DisplayX(x + stealJitterX), DisplayY(y + stealJitterY), frame, heading, s,
            PlayFieldTransform::FadeOut, f);
        return;
    }
    if (mode != kFlying && mode != kFalling)
        return;

    // The charge glow is drawn before the body, so the plane covers it, and it is squeezed by the
    // roll and pitch cosines.
    if (chargeGlowShown && images.chargeImage != nullptr)
        images.chargeImage->DrawScaled(DisplayX(chargeGlowX), DisplayY(chargeGlowY),
            Frame16(WholeFrame(chargeGlowPhase)), heading, cosRoll, cosPitch, PlayFieldTransform::AdditiveGlow,
            chargeFraction);

    if (image != nullptr) {
        // Mecha blending takes priority over the carrier fade. The plain draw is used only when
        // neither applies.
        if (mechaActive)
            image->Draw(dx, dy, frame, heading, s, PlayFieldTransform::FadeOut, 1.0 - mechaBlend);
        else if (carrierFade != 0.0F)
            image->Draw(dx, dy, frame, heading, s, PlayFieldTransform::FadeOut, carrierFade);
        else
            image->Draw(dx, dy, frame, heading, s);

        if (escortActive) {
            // The escorts look like glowing copies of the plane.
            double e = escortStrength;
            // Leaving escorts fade out as escortLeaveFraction rises.
            if (escortEnding)
                e *= 1.0 - escortLeaveFraction;
            image->Draw(DisplayX(escort1X), DisplayY(escort1Y), frame, escort1Heading, s,
                PlayFieldTransform::AdditiveGlow, e);
            image->Draw(DisplayX(escort2X), DisplayY(escort2Y), frame, escort2Heading, s,
                PlayFieldTransform::AdditiveGlow, e);
        }
    }

    DrawMechaMode();

    if (invincible && images.invincibilityImage != nullptr) {
        const double depth = invinciblePulseDepth;
        // As invincibleFade goes from 0 to 1, t moves from pulse plus depth to 1. For example,
        // depth 0.3 and pulse 0.5 give 0.8 at fade 0 and 0.9 at fade 0.5. The alternate blend
        // draws additively with 1 - t.
        const double t = invinciblePulse * (1.0 - invincibleFade) + depth + invincibleFade * (1.0 - depth);
        if (properties.invincibilityAlternateBlend == 1)
            images.invincibilityImage->Draw(dx, dy, invincibleSpin, 1.0, PlayFieldTransform::AdditiveGlow, 1.0 - t);
        else
            images.invincibilityImage->Draw(dx, dy, invincibleSpin, 1.0, PlayFieldTransform::FadeOut, t);
    }

    if (bombSightsShown && bombSightImage != nullptr) {
        const uint16_t sightFrame = Frame16(WholeFrame(std::max(0.0F, bombSightPhase)));
        for (const Weapon* weapon : {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon}) {
            const bool ready = weapon->IsWeaponReadyToFire();
            for (const Weapon::BombSight& sight : weapon->bombSights) {
                // Sights with no throw are skipped. Otherwise throwY is added to the side offset
                // and throwX to the forward one before the rotation by heading.
                if (sight.throwX == 0.0 && sight.throwY == 0.0)
                    continue;
                const double side = sight.offsetX + sight.throwY;
                const double forward = sight.offsetY + sight.throwX;
                const double sx = dx + side * cosHeading + forward * sinHeading;
                const double sy = dy - side * sinHeading + forward * cosHeading;
                if (ready)
                    bombSightImage->Draw(sx, sy, sightFrame, bombSightAngle, bombSightScale);
                else
                    bombSightImage->Draw(sx, sy, sightFrame, bombSightAngle, bombSightScale,
                        PlayFieldTransform::Shadow, kReloadingSightStrength);
            }
        }
    }
}

// Each tile that has started is a textured quad centred on its own point and turned by its angle.
// It is drawn with premultiplied blending and the modelview matrix pushed and popped, so the
// matrix is unchanged afterwards.
void PlayerAircraft::DrawMechaMode()
{
    if (!mechaActive && !mechaTransforming)
        return;
    const double dx = DisplayX(x);
    const double dy = DisplayY(y);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    // Half the tile size, so each quad is centred on its translated point.
    const double w = 0.5 * tileWidth;
    const double g = 0.5 * tileHeight;
    for (uint32_t k = 0; k < kMechaTiles; ++k) {
        if (!tileStarted[k])
            continue;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // Released tiles are on the play field; the others ride with the plane.
        if (tileLeaving[k])
            glTranslated(DisplayX(tileX[k]), DisplayY(tileY[k]), 0.0);
        else
            glTranslated(dx + tileX[k], dy + tileY[k], 0.0);
        // The tile angle is in radians, converted to degrees and negated for glRotated.
        glRotated(tileAngle[k] * -kRadiansToDegrees, 0.0, 0.0, 1.0);
        glBindTexture(GL_TEXTURE_2D, mechaTexture);
        // Premultiplied: the tile fades in as it forms and out as it leaves.
        const double p = tileProgress[k];
        glColor4d(p, p, p, p);
        const double tu = tileU[k];
        const double tv = tileV[k];
        glBegin(GL_QUADS);
        glTexCoord2d(tu, tv);
        glVertex2d(-w, -g);
        glTexCoord2d(tu + tileUStep, tv);
        glVertex2d(w, -g);
        // The texture rectangle runs from tv down to tv - tileVStep, so the quad's top edge takes
        // the lower v.
        glTexCoord2d(tu + tileUStep, tv - tileVStep);
        glVertex2d(w, g);
        glTexCoord2d(tu, tv - tileVStep);
        glVertex2d(-w, g);
        glEnd();
        glPopMatrix();
    }
}
