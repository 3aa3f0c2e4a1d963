// Projectiles: shadows, glows, bodies, charged trails, the held-fire tracer, lock marks and landing indicators.
#include "weapons/Projectile.h"

#include "display/SpriteImage.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

double ScreenX(double x)
{
    return Transformation::DisplayX(x);
}

double ScreenY(double y)
{
    return Transformation::DisplayY(y);
}

// True when a point grown by margin on every side overlaps the visible area, so a sprite whose
// centre is off screen but whose edge shows is still drawn. Example: visibleAreaLeft 0, screenX
// -10, margin 16 gives -10 + 16 = 6 > 0, so it is kept.
bool VisibleWithMargin(double screenX, double screenY, double margin)
{
    return screenX + margin > Transformation::visibleAreaLeft && screenX - margin < Transformation::visibleAreaRight
        && screenY + margin > Transformation::visibleAreaBottom && screenY - margin < Transformation::visibleAreaTop;
}

} // namespace

void Projectile::DrawShadow() const
{
    // Only bombs (kind 4) cast a shadow; bullets, missiles and beams draw none.
    if (active && kind == 4)
        sprite.DrawShadow();
}

void Projectile::DrawGlow() const
{
    if (!active || !initialized || !hasGlow || glowImage == nullptr)
        return;
    const double sx = ScreenX(x);
    const double sy = ScreenY(y);
    if (!VisibleWithMargin(sx, sy, glowImage->radius))
        return;
    // The glow fades with the body: bullets and missiles by the complement of their fade fraction,
    // beams by beamAlpha; bombs keep full alpha.
    double alpha = 1.0;
    if (kind == 1)
        alpha = 1.0 - bulletFadeFraction;
    else if (kind == 2)
        alpha = 1.0 - missileFadeFraction;
    else if (kind == 3)
        alpha = beamAlpha;
    // MODULATE multiplies the glow texture by the glowRed/Green/Blue colour and alpha set below,
    // and the (SRC_ALPHA, ONE) blend adds it onto what is already drawn, so the glow only
    // brightens.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(glowRed, glowGreen, glowBlue, alpha);
    glEnable(GL_BLEND);
    glowImage->RenderImage(sx, sy, 0, 0.0, 1.0, 1.0);
}

void Projectile::Draw() const
{
    if (!active)
        return;
    const double s = drawScale;
    switch (kind) {
    case 1:
        // Once a bullet has left flight it is drawn only as the fading sprite, with no tracer,
        // trail or final draw below. Additive shots dim as bulletFadeFraction rises; others hand
        // the fraction to the FadeOut transform.
        if (state != kInFlight) {
            if (additiveBlending)
                sprite.DrawScaled(s, s, PlayFieldTransform::AdditiveGlow, 1.0 - bulletFadeFraction);
            else
                sprite.DrawScaled(s, s, PlayFieldTransform::FadeOut, bulletFadeFraction);
            return;
        }
        // The tracer appears only for the player's bullets while fire is held and a tracer image
        // was resolved.
        if (owner == ProjectileOwner::Player && heldFire && hasTracerImage)
            DrawTracer();
        if (charged)
            DrawTrail(bulletHeading);
        break;
    case 2:
        if (state != kInFlight) {
            if (additiveBlending)
                sprite.Draw(PlayFieldTransform::AdditiveGlow, 1.0 - missileFadeFraction);
            else
                sprite.Draw(PlayFieldTransform::FadeOut, missileFadeFraction);
            return;
        }
        if (charged)
            DrawTrail(missileHeading);
        break;
    case 3:
        if (charged)
            DrawTrail(beamHeading);
        // A beam is stretched by beamScaleX/Y times drawScale and is always additive: full
        // strength in flight, beamAlpha afterwards. Its return skips the shared body draw and lock
        // marks.
        sprite.DrawScaled(beamScaleX * s, beamScaleY * s, PlayFieldTransform::AdditiveGlow,
            state == kInFlight ? 1.0 : beamAlpha);
        return;
    case 4:
        // A bomb draws its landing indicator at impactX/Y before its trail and body, so the body
        // lies on top of it.
        if (impactIndicatorImage != nullptr) {
            const double sx = ScreenX(impactX);
            const double sy = ScreenY(impactY);
            if (VisibleWithMargin(sx, sy, impactIndicatorImage->radius)) {
                // A negative frame counter is clamped to frame 0 before the 16-bit cast.
                const uint16_t frame = indicatorFrame > 0.0 ? static_cast<uint16_t>(indicatorFrame) : 0;
                impactIndicatorImage->Draw(sx, sy, frame, indicatorAngle, s);
            }
        }
        if (charged)
            DrawTrail(bombHeading);
        break;
    default:
        return;
    }
    // Bullets and missiles in flight and bombs reach here; the body is drawn once at drawScale.
    // Only missiles add lock marks, drawn after the body so they sit on top.
    if (additiveBlending)
        sprite.DrawScaled(s, s, PlayFieldTransform::AdditiveGlow, 1.0);
    else
        sprite.DrawScaled(s, s);
    if (kind == 2)
        DrawLockMarks();
}

void Projectile::DrawTrail(double angle) const
{
    // Drawn from the highest index down to 0, so lower-index copies end on top. Entry i is scaled
    // 2 - i/10 with strength trailStrength × (1 - i/10). Example: i = 5 gives scale 1.5 at half
    // strength.
    for (int i = kTrailLength - 1; i >= 0; --i) {
        if (!trailUsed[i])
            continue;
        const double fraction = i / 10.0;
        const double sx = ScreenX(trailX[i]);
        const double sy = ScreenY(trailY[i]);
        const double strength = trailStrength * (1.0 - fraction);
        // Beam trail copies keep the beam's width beamScaleX and vary only their length.
        if (kind == 3)
            image->DrawScaled(sx, sy, sprite.frame, angle, beamScaleX, 2.0 - fraction, PlayFieldTransform::AdditiveGlow,
                strength);
        else
            image->Draw(sx, sy, sprite.frame, angle, 2.0 - fraction, PlayFieldTransform::AdditiveGlow, strength);
    }
}

void Projectile::DrawTracer() const
{
    const double s = drawScale;
    const double cx = ScreenX(x);
    const double cy = ScreenY(y);
    // (dx, dy) is the heading (sin h, cos h); (px, py) = (cos h, -sin h) is the perpendicular to
    // its right.
    const double dx = bulletSin;
    const double dy = bulletCos;
    const double px = bulletCos;
    const double py = -bulletSin;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, tracerImage->texture);
    // The red part fades as lifeFraction grows; alpha stays at 0.5.
    glColor4d(1.0 - lifeFraction, 0.0, 0.0, 0.5);
    // A tapered quad: 6·s wide at the bullet (3·s either side), narrowing to 2·s wide 32·s behind
    // it. Texture v runs from 1 at the bullet to 0 at the far end.
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(cx - 3.0 * s * px, cy - 3.0 * s * py);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(cx + 3.0 * s * px, cy + 3.0 * s * py);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(cx + s * px - 32.0 * s * dx, cy + s * py - 32.0 * s * dy);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(cx - s * px - 32.0 * s * dx, cy - s * py - 32.0 * s * dy);
    glEnd();
    // Leaves the blend function at (ONE, ONE_MINUS_SRC_ALPHA), not at the additive mode set above.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Projectile::DrawLockMarks() const
{
    // A player's locked missile frames its target with four bracket corners.
    if (owner == ProjectileOwner::Player && lockBracketImage != nullptr && locked
        && targetType != MissileTargetType::None) {
        if (targetXPointer == nullptr || targetYPointer == nullptr)
            return;
        const double r = lockBracketSize;
        const double sx = ScreenX(*targetXPointer);
        const double sy = ScreenY(*targetYPointer);
        if (!VisibleWithMargin(sx, sy, 2.0 * r))
            return;
        // The corners sit on a square of side 2r around the target, each rotated a further quarter
        // turn (0, π/2, π, 3π/2 radians) so that they all face inwards.
        lockBracketImage->Draw(sx - r, sy - r, 0.0);
        lockBracketImage->Draw(sx - r, sy + r, kPi / 2.0);
        lockBracketImage->Draw(sx + r, sy + r, kPi);
        lockBracketImage->Draw(sx + r, sy - r, 3.0 * kPi / 2.0);
        return;
    }
    if (IsEnemyOwner(owner) && lockWarningImage != nullptr) {
        // The shared chevron's tint is rewritten before each use.
        lockWarningImage->drawRed = 1.0;
        // Green swings between 0 and 1 with warningPhase, so the chevron pulses between red and
        // yellow. The tint is written before the lock test, so it changes even on frames that draw
        // nothing.
        lockWarningImage->drawGreen = 0.5 + 0.5 * Trigonometry::Cos(warningPhase);
        lockWarningImage->drawBlue = 0.0;
        if (!locked)
            return;
        // An enemy's locked missile shows two warning chevrons at their own positions and angles,
        // at strength 0.4.
        lockWarningImage->Draw(ScreenX(warningX1), ScreenY(warningY1), 0, warningAngle1, 1.0,
            PlayFieldTransform::DrawColorFading, 0.4);
        lockWarningImage->Draw(ScreenX(warningX2), ScreenY(warningY2), 0, warningAngle2, 1.0,
            PlayFieldTransform::DrawColorFading, 0.4);
    }
}
