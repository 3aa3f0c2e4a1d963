// A ground boss drawn: parts, hull, turrets, tentacles and upper part in their layers (fading in while the
// arrival quake runs), the tractor beam to a stolen aircraft, the take-off previews, the wreck, and the beam glow.
#include "bosses/GroundBoss.h"

#include "bosses/GroundBossManager.h"
#include "foundation/Transformation.h"
#include "ground/LaunchPreview.h"
#include "ground/SweepBeam.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {

// How one layer is drawn: settled, dying (tinted by the dying fraction) or fading in with the quake.
struct Look {
    bool settled = true;
    bool dying = false;
    double fraction = 0.0; // the dying fraction, or the quake's remaining strength
};

void DrawSprite(const BaseSprite& sprite, const Look& look, bool shadow)
{
    // While the arrival quake runs the shadow strength is (1 - fraction) * 0.5, so a quake at 0.6
    // gives a shadow of 0.2 that grows to 0.5 as the quake dies away. The early return means the
    // red dying tint only ever applies to a settled layer.
    if (!look.settled) {
        if (shadow)
            sprite.DrawShadow((1.0 - look.fraction) * 0.5);
        sprite.Draw(PlayFieldTransform::FadeOut, look.fraction);
        return;
    }
    if (shadow)
        sprite.DrawShadow();
    if (look.dying)
        sprite.Draw(PlayFieldTransform::TowardRed, look.fraction);
    else
        sprite.Draw();
}

// Unlike DrawSprite, a part always draws its shadow and ignores the dying flag, so turrets and
// tentacles never take the red tint.
template <typename Part>
void DrawPart(const Part& part, const Look& look)
{
    if (!look.settled) {
        part.DrawShadow((1.0 - look.fraction) * 0.5);
        part.Draw(PlayFieldTransform::FadeOut, look.fraction);
        return;
    }
    part.DrawShadow();
    part.Draw();
}

// A quad from the boss to the aircraft, opaque along its middle line and fading to both edges.
void DrawTractorBeam(double bx, double by, double px, double py)
{
    // The bearing is measured from the +y axis, matching the heading convention used in Move, and
    // (nx, ny) = (cos, -sin) is the unit vector perpendicular to the direction (sin, cos).
    // Example: an aircraft straight above the boss gives atan2 = pi/2, angle 0 and a normal of (1,
    // 0).
    const double angle = std::numbers::pi / 2.0 - std::atan2(py - by, px - bx);
    const double nx = std::cos(angle);
    const double ny = -std::sin(angle);
    const double sbx = Transformation::DisplayX(bx);
    const double sby = Transformation::DisplayY(by);
    const double spx = Transformation::DisplayX(px);
    const double spy = Transformation::DisplayY(py);
    // Texturing is switched off because the beam is a flat coloured quad, and it is turned back on
    // afterwards for the sprites drawn next.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // Each pass builds one quad from a transparent outer edge to the shared centre line. The two
    // quads meet along boss to aircraft, and colour interpolation fades them outwards. The beam is
    // 10 units wide each side at the boss and 16 at the aircraft.
    for (const double side : {-1.0, 1.0}) {
        glColor4d(0.0, 0.0, 0.0, 0.0);
        glVertex2d(sbx + side * 10.0 * nx, sby + side * 10.0 * ny);
        glColor4d(0.3, 0.5, 0.7, 0.7);
        glVertex2d(sbx, sby);
        glVertex2d(spx, spy);
        glColor4d(0.0, 0.0, 0.0, 0.0);
        glVertex2d(spx + side * 16.0 * nx, spy + side * 16.0 * ny);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    // The colour is reset to opaque white so that later draws are not tinted by the beam's last
    // colour.
    glColor4d(1.0, 1.0, 1.0, 1.0);
}

} // namespace

void GroundBoss::Draw() const
{
    if (!active)
        return;
    // A wreck is drawn before the mode filter below, with a plain settled, non-dying look. Only
    // the wreck sprites and the turrets and tentacles that are switched on appear.
    if (mode == Destroyed) {
        const Look plain;
        if (baseWreckSpriteValid)
            DrawSprite(baseWreckSprite, plain, true);
        if (upperWreckSpriteValid)
            DrawSprite(upperWreckSprite, plain, true);
        for (uint32_t slot = 0; slot < kTurrets; ++slot) {
            if (properties.turretOn[slot] == 1)
                DrawPart(turrets[slot], plain);
        }
        for (uint32_t slot = 0; slot < kTentacles; ++slot) {
            if (properties.tentacleOn[slot] == 1)
                DrawPart(tentacles[slot], plain);
        }
        return;
    }
    // Any other mode, such as Released, draws nothing.
    if (mode != Active && mode != Hit && mode != Dying && mode != TestPose)
        return;
    Look look;
    look.settled = settled;
    look.dying = mode == Dying;
    // fraction has two meanings: once settled it is the dying progress, and before that it is the
    // quake strength falling from 1 to 0.
    look.fraction = settled ? dyingFraction : arrivalShake;
    // The hull keeps the dying tint, while parts clear it. The upper sprite takes the body look
    // when drawn under the upper-mounted parts, and the parts look when drawn on top.
    const Look body = look;
    Look parts = look;
    parts.dying = false;

    // Parts lie on the ground: their shadows first, then the parts themselves.
    for (uint32_t p = 0; p < kParts; ++p) {
        // Each part's shadow is shifted diagonally by its altitude; an altitude of 12 puts it 12
        // to the right and 12 down. Parts at altitude 0 cast no shadow in this pass.
        const float partAltitude = properties.partAltitude[p];
        if (!partSpriteOn[p] || partAltitude == 0.0f)
            continue;
        BaseSprite shadow = partSprite[p];
        shadow.x += partAltitude;
        shadow.y -= partAltitude;
        if (settled)
            shadow.DrawShadow();
        else
            shadow.DrawShadow((1.0 - arrivalShake) * 0.5);
    }
    // Part sprites are drawn with shadow=false, because their shadows were all laid down first so
    // that no part's shadow covers another part.
    for (uint32_t p = 0; p < kParts; ++p) {
        if (partSpriteOn[p])
            DrawSprite(partSprite[p], parts, false);
    }
    if (baseSpriteValid) {
        // A settled hull with altitude casts a shadow copy offset diagonally at 0.5 strength, and
        // a settled hull at altitude 0 casts none. During the quake the shadow grows with the fade
        // instead.
        if (settled && altitude > 0.0) {
            BaseSprite shadow = baseSprite;
            shadow.x += altitude;
            shadow.y -= altitude;
            shadow.Draw(PlayFieldTransform::Shadow, 0.5);
        } else if (!settled) {
            baseSprite.DrawShadow((1.0 - arrivalShake) * 0.5);
        }
        DrawSprite(baseSprite, body, false);
    }
    // Layer order from bottom to top is hull-mounted turrets, hull-mounted tentacles, the upper
    // sprite when it sits below, upper-mounted tentacles, the upper sprite when it sits on top,
    // and then upper-mounted turrets.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] == 1 && properties.turretOnBase[slot] == 1)
            DrawPart(turrets[slot], parts);
    }
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        if (properties.tentacleOn[slot] == 1 && properties.tentacleOnBase[slot] == 1)
            DrawPart(tentacles[slot], parts);
    }
    if (upperSpriteValid && properties.upperImageOnTop == 0)
        DrawSprite(upperSprite, body, true);
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        if (properties.tentacleOn[slot] == 1 && properties.tentacleOnBase[slot] != 1)
            DrawPart(tentacles[slot], parts);
    }
    if (upperSpriteValid && properties.upperImageOnTop == 1)
        DrawSprite(upperSprite, parts, true);
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] == 1 && properties.turretOnBase[slot] != 1)
            DrawPart(turrets[slot], parts);
    }

    // The tractor beam is drawn only while the controlled aircraft is in the stolen mode. A
    // missing aircraft list or aircraft skips it.
    const PlayerAircraftList* planes = PlayerAircraftList::playerAircraftList;
    const PlayerAircraft* plane = planes != nullptr ? planes->GetControlledAircraft() : nullptr;
    if (plane != nullptr && plane->mode == PlayerAircraft::kStolen)
        DrawTractorBeam(x, y, plane->x, plane->y);

    // A launch preview needs both the overall launcher switch and its own launcher flag.
    if (properties.launchersOn == 1) {
        for (uint32_t l = 0; l < kLaunchers; ++l) {
            if (properties.launcherOn[l] == 1)
                DrawLaunchPreview(launchImage[l], launchX[l], launchY[l], launchHeading[l], launchFade[l],
                    kLaunchAltitude);
        }
    }
}

void GroundBoss::DrawGlow() const
{
    // The glow is drawn in Active, Hit and TestPose but not while Dying, and only when the sweep
    // is visible and images are loaded.
    if (!active || !(mode == Active || mode == Hit || mode == TestPose) || !sweepVisible || images == nullptr)
        return;
    DrawSweepBeam(images->beam, x, y, sweepLength, sweepAngle, sweepImageScale, sweepStrength);
}
