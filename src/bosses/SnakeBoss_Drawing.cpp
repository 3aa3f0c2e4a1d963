// A snake boss drawn: the parts' shadows, the launch previews, then tail, units from last to first and head with
// their turrets and tentacles, each part in the look of its health, the dying phase or the emergence.
#include "bosses/SnakeBoss.h"

#include "foundation/Transformation.h"
#include "ground/LaunchPreview.h"
#include "weapons/WeaponsServices.h"

namespace {

// With plain true the sprite is drawn untransformed; otherwise transform is applied, with strength
// as its amount.
struct Look {
    bool plain = true;
    PlayFieldTransform transform = PlayFieldTransform::Plain;
    double strength = 0.0;
};

} // namespace

// Shadows are drawn tail first, units from last to first and the head last, the same order as
// Draw. The one unitSprite is moved to each unit before its shadow is drawn. Altitude is
// flightHeight, which sinks while dying.
void SnakeBoss::DrawShadow()
{
    if (!active || (mode != Alive && mode != Hit && mode != Dying && mode != TestPose))
        return;
    const auto shadow = [this](BaseSprite& sprite, bool ready, const SnakeBossUnit& part) {
        if (!ready)
            return;
        sprite.x = part.centreX;
        sprite.y = part.centreY;
        sprite.angle = part.heading;
        sprite.altitude = flightHeight;
        sprite.DrawShadow();
    };
    shadow(tailSprite, tailSpriteReady, tail);
    for (uint32_t u = UnitCount(); u-- > 0;)
        shadow(unitSprite, unitSpriteReady, units[u]);
    shadow(headSprite, headSpriteReady, head);
}

void SnakeBoss::DrawPart(PartKind kind, const SnakeBossUnit& part, BaseSprite& sprite, bool ready)
{
    if (ready) {
        const bool living = part.health > 0.0f;
        Look look;
        // While emerging, a living part fades with shakeFraction, which falls from 1 to 0, and a
        // dead one is darkened by half. While dying, living parts redden by dyingFraction and dead
        // ones from 0.5 to 1, so at a fraction of 0.4 they show 0.4 and 0.7.
        if (!emerged) {
            look = living ? Look {false, PlayFieldTransform::FadeOut, shakeFraction}
                          : Look {false, PlayFieldTransform::Darken, 0.5};
        } else if (mode == Dying) {
            look = Look {false, PlayFieldTransform::TowardRed, living ? dyingFraction : 0.5 + 0.5 * dyingFraction};
        } else if (!living) {
            look = Look {false, PlayFieldTransform::Darken, 0.5};
        }
        sprite.x = part.centreX + shakeOffsetX;
        sprite.y = part.centreY + shakeOffsetY;
        sprite.angle = part.heading;
        if (look.plain)
            sprite.Draw();
        else
            sprite.Draw(look.transform, look.strength);
    }
    // Turrets are drawn even when the part's sprite is not ready, and they fade alike during
    // emergence.
    const SnakeBossTurretGroup& turrets = TurretGroup(kind);
    for (uint32_t j = 0; j < kSlots; ++j) {
        if (turrets.used[j] != 1)
            continue;
        if (emerged)
            part.turrets[j].Draw();
        else
            part.turrets[j].Draw(PlayFieldTransform::FadeOut, shakeFraction);
    }
    if (kind == PartKind::Unit)
        return;
    // Only the head (side 0) and the tail (side 1) carry tentacles; their shadow strength rises
    // from 0 toward 0.5 as emergence ends.
    const uint32_t side = kind == PartKind::Head ? 0 : 1;
    const SnakeBossTentacleGroup& tentacles = TentacleGroup(side);
    const Tentacle* arms = Tentacles(side);
    for (uint32_t j = 0; j < kSlots; ++j) {
        if (tentacles.used[j] != 1)
            continue;
        if (emerged) {
            arms[j].DrawShadow();
            arms[j].Draw();
        } else {
            arms[j].DrawShadow((1.0 - shakeFraction) * 0.5);
            arms[j].Draw(PlayFieldTransform::FadeOut, shakeFraction);
        }
    }
}

void SnakeBoss::Draw()
{
    if (!active || (mode != Alive && mode != Hit && mode != Dying && mode != TestPose))
        return;
    // Launch previews come before the parts, so the parts are drawn over them.
    if (properties.launchOn == 1) {
        for (uint32_t l = 0; l < SnakeBossPropertiesResource::kLaunchers; ++l) {
            if (properties.launchUsed[l] == 1)
                DrawLaunchPreview(launchImage[l], launchPointX[l], launchPointY[l], launchPointAngle[l],
                    launchFraction[l], kLaunchAltitude);
        }
    }
    DrawPart(PartKind::Tail, tail, tailSprite, tailSpriteReady);
    for (uint32_t u = UnitCount(); u-- > 0;)
        DrawPart(PartKind::Unit, units[u], unitSprite, unitSpriteReady);
    DrawPart(PartKind::Head, head, headSprite, headSpriteReady);
}

// Health is this boss's total, zero once PreDestroy or Destroy has run; the view is the ship
// target and the visible half extents.
void SnakeBoss::UpdatePilotInteraction()
{
    BossPilotScene scene;
    scene.gameTime = weaponsservices::Now();
    scene.health = health;
    // The pilot sees the snake where it is driven: the point its head follows.
    scene.x = x;
    scene.y = y;
    scene.viewX = Transformation::shipTargetX;
    scene.viewY = Transformation::shipTargetY;
    scene.halfWidth = Transformation::visibleAreaHalfWidth;
    scene.halfHeight = Transformation::visibleAreaHalfHeight;
    pilot.Update(scene);
}
