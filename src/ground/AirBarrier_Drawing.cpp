// An air barrier drawn: the wall's shadows, caps, segments and hub, its turrets, platform and take-off previews.
#include "ground/AirBarrier.h"

#include "ground/LaunchPreview.h"

namespace {

// The shadow is drawn first so the turret covers it.
void DrawTurret(const Turret& turret)
{
    turret.DrawShadow();
    turret.Draw();
}

// A glowing piece is drawn additively at full strength. Shadows are handled by the caller.
void DrawBody(const BaseSprite& sprite, bool valid, bool glows)
{
    if (!valid)
        return;
    if (glows)
        sprite.Draw(PlayFieldTransform::AdditiveGlow, 1.0);
    else
        sprite.Draw();
}

} // namespace

void AirBarrier::Draw() const
{
    if (!active)
        return;
    // Once destroyed, only the enabled turrets stay drawn. The wall, hub and platform are gone.
    if (mode == Destroyed) {
        for (uint32_t slot = 0; slot < kTurrets; ++slot) {
            if (properties.turretOn[slot] == 1)
                DrawTurret(turrets[slot]);
        }
        return;
    }
    // Any mode other than Normal, Damaged or TestPose draws nothing.
    if (mode != Normal && mode != Damaged && mode != TestPose)
        return;
    const bool piecesGlow = properties.piecesGlow == 1;
    const bool segmentsGlow = properties.segmentsGlow == 1;
    // One shared segment sprite is moved to each segment in turn. It is placed again before every
    // shadow and every body draw.
    const auto placeSegment = [this](uint32_t k) {
        double x = 0.0;
        double y = 0.0;
        SegmentCentre(k, &x, &y);
        segmentSprite.x = x;
        segmentSprite.y = y;
    };
    // Glowing segments cast no shadow, and neither do the caps then, whatever the pieces do.
    if (!segmentsGlow) {
        if (startCapSpriteValid)
            startCapSprite.DrawShadow();
        if (endCapSpriteValid)
            endCapSprite.DrawShadow();
        for (uint32_t k = 0; segmentSpriteValid && k < properties.segmentCount; ++k) {
            placeSegment(k);
            segmentSprite.DrawShadow();
        }
    }
    // The hub casts a shadow only when pieces do not glow.
    if (!piecesGlow && hubSpriteValid)
        hubSprite.DrawShadow();
    DrawBody(startCapSprite, startCapSpriteValid, piecesGlow);
    DrawBody(endCapSprite, endCapSpriteValid, piecesGlow);
    for (uint32_t k = 0; segmentSpriteValid && k < properties.segmentCount; ++k) {
        placeSegment(k);
        DrawBody(segmentSprite, true, segmentsGlow);
    }
    DrawBody(hubSprite, hubSpriteValid, piecesGlow);
    // Turrets fixed at the anchor are drawn before the platform, and platform-carried ones after
    // it, so the platform never covers the turrets it carries.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] == 1 && properties.turretOnHub[slot] == 1)
            DrawTurret(turrets[slot]);
    }
    if (platformSpriteValid) {
        if (!piecesGlow) {
            // The platform sits low: its shadow falls right beneath it.
            platformSprite.Draw(PlayFieldTransform::Shadow, 0.5);
            platformSprite.Draw();
        } else {
            platformSprite.Draw(PlayFieldTransform::AdditiveGlow, 1.0);
        }
    }
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] == 1 && properties.turretOnHub[slot] != 1)
            DrawTurret(turrets[slot]);
    }
    // Launch previews need the master switch as well as each launcher's own flag.
    if (properties.launchersOn != 1)
        return;
    for (uint32_t l = 0; l < kLaunchers; ++l) {
        if (properties.launcherOn[l] == 1)
            DrawLaunchPreview(launchImage[l], launchX[l], launchY[l], launchHeading[l], launchFade[l],
                kLaunchAltitude);
    }
}
