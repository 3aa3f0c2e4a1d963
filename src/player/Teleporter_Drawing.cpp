// A teleporter's three draw passes: the shadows of its sprites, its glow, and base, overlay and recharge images.
#include "player/Teleporter.h"

#include "player/PickupMotion.h"

namespace {

// The three states in which the sprites are drawn. Any other state makes both Draw and DrawShadow
// return without drawing, while DrawGlow does not check the state.
bool Drawn(uint32_t state)
{
    return state == Teleporter::kActive || state == Teleporter::kDamaged || state == Teleporter::kCollisionTest;
}

// An additive flag of exactly 1 draws with additive glow blending at alpha 1.0. Any other value
// draws the sprite normally. The same scale is used on both axes.
void DrawSprite(const BaseSprite& sprite, uint32_t additive, double scale)
{
    if (additive == 1)
        sprite.DrawScaled(scale, scale, PlayFieldTransform::AdditiveGlow, 1.0);
    else
        sprite.DrawScaled(scale, scale);
}

} // namespace

void Teleporter::Draw() const
{
    if (!active || !Drawn(state))
        return;
    const auto drawBase = [this] {
        if (hasBaseSprite)
            DrawSprite(baseSprite, properties.baseAdditive, 1.0);
    };
    const auto drawOverlay = [this] {
        if (hasOverlaySprite)
            DrawSprite(overlaySprite, properties.overlayAdditive, overlayScale);
    };
    // The image drawn second covers the first, so overlayFirst puts the overlay beneath the base.
    if (overlayFirst) {
        drawOverlay();
        drawBase();
    } else {
        drawBase();
        drawOverlay();
    }
    // The recharge image is drawn last, above base and overlay, and only while the teleporter is
    // not ready.
    if (!ready && hasRechargeSprite)
        DrawSprite(rechargeSprite, properties.rechargeAdditive, 1.0);
}

void Teleporter::DrawShadow() const
{
    if (!active || !Drawn(state))
        return;
    if (hasBaseSprite && properties.baseShadow == 1)
        baseSprite.DrawShadow();
    if (hasOverlaySprite && properties.overlayShadow == 1)
        overlaySprite.DrawShadow();
    if (!ready && hasRechargeSprite && properties.rechargeShadow == 1)
        rechargeSprite.DrawShadow();
}

void Teleporter::DrawGlow() const
{
    // The glow tests only `active` and the glow flag, so it still draws in states where Draw and
    // DrawShadow draw nothing.
    if (!active || properties.glowImageUsed != 1)
        return;
    pickupmotion::DrawGlow(images.glowImage, x, y, properties.glowRed, properties.glowGreen, properties.glowBlue, 1.0);
}
