// A ground unit drawn: hull, turrets, upper part and take-off previews in the ground pass, its beam in the glow pass.
#include "ground/GroundUnit.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyDrawing.h"
#include "foundation/Trigonometry.h"
#include "ground/GroundUnitManager.h"
#include "ground/LaunchPreview.h"
#include "ground/SweepBeam.h"

namespace {

// A sprite that did not bind to its sheet is skipped; otherwise its shadow goes down first so the
// sprite covers it.
void DrawWithShadow(const BaseSprite& sprite, bool valid)
{
    if (!valid)
        return;
    sprite.DrawShadow();
    sprite.Draw();
}

void DrawTurret(const Turret& turret)
{
    turret.DrawShadow();
    turret.Draw();
}

} // namespace

// Live modes draw in layers: hull, hull-mounted turrets, upper part, upper-mounted turrets, then
// launch previews, so the upper part hides the hull's turrets. A destroyed unit draws both wrecks
// and every enabled turret without previews; any other mode draws nothing.
void GroundUnit::Draw() const
{
    if (!active)
        return;
    if (mode == Normal || mode == Damaged || mode == TestPose) {
        DrawWithShadow(baseSprite, baseSpriteValid);
        for (uint32_t slot = 0; slot < kTurrets; ++slot) {
            if (properties.turretOn[slot] == 1 && properties.turretOnBase[slot] == 1)
                DrawTurret(turrets[slot]);
        }
        DrawWithShadow(upperSprite, upperSpriteValid);
        for (uint32_t slot = 0; slot < kTurrets; ++slot) {
            if (properties.turretOn[slot] == 1 && properties.turretOnBase[slot] != 1)
                DrawTurret(turrets[slot]);
        }
        DrawPreviews();
    } else if (mode == Destroyed) {
        DrawWithShadow(baseWreckSprite, baseWreckSpriteValid);
        DrawWithShadow(upperWreckSprite, upperWreckSpriteValid);
        for (uint32_t slot = 0; slot < kTurrets; ++slot) {
            if (properties.turretOn[slot] == 1)
                DrawTurret(turrets[slot]);
        }
    }
}

void GroundUnit::DrawPreviews() const
{
    if (properties.launchersOn != 1)
        return;
    for (uint32_t l = 0; l < kLaunchers; ++l) {
        if (properties.launcherOn[l] == 1)
            DrawLaunchPreview(launchImage[l], launchX[l], launchY[l], launchHeading[l], launchFade[l],
                kLaunchAltitude);
    }
}

// The beam shows only in the modes where Draw shows the hull, while UpdateSweep keeps it visible,
// and only with a sweep image loaded.
void GroundUnit::DrawGlow() const
{
    if (!active || !(mode == Normal || mode == Damaged || mode == TestPose) || !sweepVisible || images == nullptr
        || images->sweep == nullptr)
        return;
    DrawSweepBeam(images->sweep, x, y, sweepLength, sweepAngle, sweepImageScale, sweepStrength);
}
