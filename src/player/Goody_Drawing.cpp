// A goody's three draw passes: shadow, glow, and the halo with the goody image (fade-in, trail, damage flash, fade).
#include "player/Goody.h"

#include "display/SpriteImage.h"
#include "player/PickupMotion.h"

#include <cmath>

void Goody::Draw() const
{
    if (!active)
        return;
    // The halo is drawn before the goody image so the image lies over it. Its tint is written onto
    // the halo image from the record on every draw.
    if (properties.haloImageUsed == 1 && images.haloImage != nullptr) {
        images.haloImage->drawRed = properties.haloRed;
        images.haloImage->drawGreen = properties.haloGreen;
        images.haloImage->drawBlue = properties.haloBlue;
        double strength = haloScale;
        // While fading, the halo shrinks with fadeFraction. For example, haloScale 0.8 at
        // fadeFraction 0.25 gives a strength of 0.6.
        if (state == kFading)
            strength *= 1.0 - fadeFraction;
        // The additive path passes the strength itself. The other path passes its complement, so a
        // strength of 0.6 passes 0.4 and a full-strength halo passes 0.
        if (properties.haloAdditive == 1)
            haloSprite.Draw(PlayFieldTransform::AdditiveDrawColor, strength);
        else
            haloSprite.Draw(PlayFieldTransform::DrawColorFading, 1.0 - strength);
    }
    if (images.image == nullptr)
        return;
    const bool additive = properties.imageAdditive == 1;
    // A fading goody shows only its image: the additive form gets the remaining opacity 1 -
    // fadeFraction, the other gets fadeFraction. It returns before the trail and the damage flash.
    if (state == kFading) {
        if (additive)
            sprite.Draw(PlayFieldTransform::AdditiveGlow, 1.0 - fadeFraction);
        else
            sprite.Draw(PlayFieldTransform::FadeOut, fadeFraction);
        return;
    }
    if (state != kActive)
        return;
    // Until the fade-in ends, the same pair of draws is used with fadeInFraction in place of
    // fadeFraction.
    if (!fadedIn) {
        if (additive)
            sprite.Draw(PlayFieldTransform::AdditiveGlow, 1.0 - fadeInFraction);
        else
            sprite.Draw(PlayFieldTransform::FadeOut, fadeInFraction);
        return;
    }
    if (returning) {
        // The trail, oldest first; an entry not yet in use draws again where the last one did.
        BaseSprite ghost = sprite;
        // The image is reset to white because the damage flash below writes its tint onto the
        // image, and that tint would otherwise carry into the ghosts.
        images.image->drawRed = images.image->drawGreen = images.image->drawBlue = 1.0;
        // Entries run from kTrailLength - 1 down to 0. Each ghost is drawn additively at a quarter
        // strength.
        for (int entry = kTrailLength - 1; entry >= 0; --entry) {
            if (trailUsed[entry]) {
                ghost.x = trailX[entry];
                ghost.y = trailY[entry];
            }
            ghost.Draw(PlayFieldTransform::AdditiveDrawColor, 0.25);
        }
    }
    // The plain image is drawn only while hitsLeft is still at least the record's hitCount.
    if (static_cast<uint32_t>(hitsLeft) >= properties.hitCount) {
        if (additive)
            sprite.Draw(PlayFieldTransform::AdditiveGlow, 1.0);
        else
            sprite.Draw();
        return;
    }
    // The cosine is mapped into [0, 1]. Phase 0 gives 1 (white) and phase pi gives 0 (pure red),
    // so green and blue pulse while red stays full.
    const double flash = (std::cos(flashPhase) + 1.0) * 0.5;
    images.image->drawRed = 1.0;
    images.image->drawGreen = flash;
    images.image->drawBlue = flash;
    if (additive)
        sprite.Draw(PlayFieldTransform::AdditiveDrawColor, 1.0);
    else
        sprite.Draw(PlayFieldTransform::DrawColorFading, 0.0);
}

void Goody::DrawShadow() const
{
    if (!active || images.image == nullptr || properties.imageAdditive == 1)
        return;
    if (state == kFading)
        sprite.DrawShadow(1.0 - fadeFraction);
    else if (state == kActive && !fadedIn)
        sprite.DrawShadow(1.0 - fadeInFraction);
    else if (state == kActive)
        sprite.DrawShadow();
}

void Goody::DrawGlow() const
{
    if (!active || !initialized || properties.glowImageUsed != 1)
        return;
    pickupmotion::DrawGlow(images.glowImage, x, y, properties.glowRed, properties.glowGreen, properties.glowBlue,
        1.0 - fadeFraction);
}
