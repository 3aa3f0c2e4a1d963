// An air boss drawn: the hull with its shadow, the parts and then the turrets over them, faded in while it arrives
// and reddened while it dies.
#include "bosses/Boss.h"

void Boss::Draw() const
{
    // Nothing is drawn for an inactive boss, nor for one outside the live modes, Dying and
    // TestPose.
    if (!active || !(IsLiveMode() || mode == Dying || mode == TestPose))
        return;
    const bool arriving = !arrivalFinished;
    const double fade = arrivalFade;
    if (hullSpriteValid) {
        const double shakeX = arriving ? arrivalShakeX : 0.0;
        const double shakeY = arriving ? arrivalShakeY : 0.0;
        hullSprite.x = x + altitude + shakeX;
        hullSprite.y = y - altitude + shakeY;
        // The shadow sits altitude units right of and above the hull. Its opacity is 0.5 once
        // arrived; while arriving it is (1 - fade) * 0.5, so fade 1 hides it and fade 0.4 gives
        // 0.3.
        hullSprite.Draw(PlayFieldTransform::Shadow, arriving ? (1.0 - fade) * 0.5 : 0.5);
        hullSprite.x = x + shakeX;
        hullSprite.y = y + shakeY;
        if (arriving)
            hullSprite.Draw(PlayFieldTransform::FadeOut, fade);
        else if (mode == Dying)
            hullSprite.Draw(PlayFieldTransform::TowardRed, dyingProgress);
        else
            hullSprite.Draw();
        // The sprite goes back to the unshaken centre, so the shake offsets touch only this draw.
        hullSprite.x = x;
        hullSprite.y = y;
    }
    for (uint32_t p = 0; p < kParts; ++p) {
        if (!partSpriteValid[p])
            continue;
        // A part at altitude zero lies on the hull and casts no shadow.
        const bool shadow = properties.partAltitude[p] != 0.0f;
        if (arriving) {
            if (shadow)
                partSprites[p].DrawShadow((1.0 - fade) * 0.5);
            partSprites[p].Draw(PlayFieldTransform::FadeOut, fade);
        } else {
            if (shadow)
                partSprites[p].DrawShadow();
            partSprites[p].Draw();
        }
    }
    // Turrets come after the parts so they are drawn over them, and only slots whose on flag is
    // exactly 1 appear.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        if (arriving) {
            turrets[slot].DrawShadow((1.0 - fade) * 0.5);
            turrets[slot].Draw(PlayFieldTransform::FadeOut, fade);
        } else {
            turrets[slot].DrawShadow();
            turrets[slot].Draw();
        }
    }
}
