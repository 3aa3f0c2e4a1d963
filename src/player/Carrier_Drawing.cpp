// The carrier's drawing: ring sprites, hull, scars, layers, turrets and the landing-capture lights and chevrons.
#include "player/Carrier.h"

#include "display/SpriteImage.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponsServices.h"

#include <GL/gl.h>

#include <cmath>

using weaponsservices::kFullTurn;

namespace {

// The chevrons' colour, added to what lies beneath.
constexpr double kChevronGreen = 0.25;
constexpr double kChevronBlue = 0.25;
constexpr double kChevronAlpha = 0.25;

} // namespace

// Draws back to front, so later pieces cover earlier ones: ring sprites, hull, scars, layers,
// turrets, and last the capture lights and chevrons.
void Carrier::Draw() const
{
    // Only an active carrier that is alive, damaged or parked is drawn; any other life state draws
    // nothing.
    if (!active || (lifeState != kAlive && lifeState != kDamaged && lifeState != kParked))
        return;

    // Each ring sprite's position is in the carrier's own frame. It goes through WorldX/WorldY to
    // world space, then to the display.
    if (properties.ringImageUsed == 1 && properties.ringSpriteCount != 0 && ringImage != nullptr) {
        for (uint32_t sprite = 0; sprite < properties.ringSpriteCount; ++sprite) {
            const double displayX = Transformation::DisplayX(WorldX(ringX[sprite], ringY[sprite]));
            const double displayY = Transformation::DisplayY(WorldY(ringX[sprite], ringY[sprite]));
            // Culling uses the image radius times ringSpriteScale, so an enlarged sprite is not
            // dropped while part of it is still on screen.
            if (!Transformation::IsVisible(displayX, displayY, ringImage->radius * properties.ringSpriteScale))
                continue;
            // The frame is an offset from the image's first frame. The carrier's heading is added
            // to each sprite's angle, so the ring turns with the hull.
            ringImage->Draw(displayX, displayY, static_cast<uint16_t>(ringImage->firstFrame + static_cast<uint32_t>(ringFrame[sprite])), heading + ringAngle[sprite],
                properties.ringSpriteScale, PlayFieldTransform::AdditiveGlow, 1.0);
        }
    }

    // The hull is bound flat, so it casts no shadow.
    if (hasBaseSprite)
        baseSprite.Draw();
    // Scars are drawn only when enabled, and only for indices below damageScarCount that have a
    // sprite.
    if (damageScarsEnabled)
        for (uint32_t scar = 0; scar < damageScarCount; ++scar)
            if (hasScarSprite[scar])
                scarSprites[scar].Draw();
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (!hasLayerSprite[slot])
            continue;
        // A raised layer draws its shadow first so the layer lies over it; a layer at height zero
        // sits on the deck and casts none.
        if (properties.layerHeight[slot] != 0.0f)
            layerSprites[slot].DrawShadow();
        layerSprites[slot].Draw();
    }
    for (uint32_t mount = 0; mount < kSlots; ++mount) {
        // Only mounts whose flag is exactly 1 are drawn, each shadow before its turret.
        if (properties.turretUsed[mount] != 1)
            continue;
        turrets[mount].DrawShadow();
        turrets[mount].Draw();
    }

    // Without the flag set to 1 and a loaded image, Draw ends after the turrets.
    if (properties.captureLightImageUsed != 1 || images.captureLightImage == nullptr)
        return;
    const SpriteImage* light = images.captureLightImage;
    // The along axis is the heading direction with x from the sine, and across is that axis turned
    // a quarter turn. Heading 0 gives along (0,1) and across (1,0).
    const double alongX = sinHeading;
    const double alongY = cosHeading;
    const double acrossX = cosHeading;
    const double acrossY = -sinHeading;
    // Each of the two corners starts a row of lights; outward is +1 for the front area and -1 for
    // the rear, and sets which way the rows run.
    auto drawArea = [&](const float corners[4][2], double outward) {
        for (uint32_t row = 0; row < 2; ++row) {
            for (uint32_t index = 0; index < lightsPerRow; ++index) {
                // With spacing 10, index 3 and outward -1, the light sits 30 units behind its
                // corner along the heading.
                const double step = outward * lightSpacing * index;
                const double px = corners[row][0] + step * alongX;
                const double py = corners[row][1] + step * alongY;
                // Strength stays within 0.1 to 1.0, since cos+1 is 0..2, which becomes 0..0.9
                // after the scale. Each index is shifted by lightPhaseStep of a full turn, so a
                // wave runs along the row.
                const double strength
                    = (Trigonometry::Cos(lightPhase + index * kFullTurn * lightPhaseStep) + 1.0) * 0.45 + 0.1;
                light->Draw(Transformation::DisplayX(px), Transformation::DisplayY(py), 0, 0.0, 1.0,
                    PlayFieldTransform::AdditiveGlow, strength);
            }
        }
        // Two arrowheads running toward the deck.
        const double length = properties.captureLength;
        const double middleX = (corners[0][0] + corners[1][0]) * 0.5;
        const double middleY = (corners[0][1] + corners[1][1]) * 0.5;
        // The chevrons point against outward, toward the deck.
        const double towardX = -outward * alongX;
        const double towardY = -outward * alongY;
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBegin(GL_TRIANGLES);
        for (uint32_t chevron = 0; chevron < 2; ++chevron) {
            // With length 100 and chevronPhase 0.4, chevron 0 sits 20 units from the middle and
            // chevron 1 sits 70.
            const double travel = 0.5 * length * chevronPhase + 0.5 * length * chevron;
            const double cx = middleX + travel * towardX;
            const double cy = middleY + travel * towardY;
            // The tip is a quarter length ahead and the notch a tenth ahead. Each side's triangle
            // of tip, wing and notch gives a notched arrowhead once both sides are drawn.
            const double tipX = cx + 0.25 * length * towardX;
            const double tipY = cy + 0.25 * length * towardY;
            const double notchX = cx + 0.1 * length * towardX;
            const double notchY = cy + 0.1 * length * towardY;
            for (const double side : {-1.0, 1.0}) {
                const double wingX = cx + side * captureHalfWidth * acrossX;
                const double wingY = cy + side * captureHalfWidth * acrossY;
                glColor4d(0.0, kChevronGreen, kChevronBlue, kChevronAlpha);
                glVertex2d(Transformation::DisplayX(tipX), Transformation::DisplayY(tipY));
                glVertex2d(Transformation::DisplayX(wingX), Transformation::DisplayY(wingY));
                glVertex2d(Transformation::DisplayX(notchX), Transformation::DisplayY(notchY));
            }
        }
        glEnd();
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColor4d(1.0, 1.0, 1.0, 1.0);
        glEnable(GL_TEXTURE_2D);
    };
    if (frontLightsShown)
        drawArea(frontCorners, 1.0);
    if (rearLightsShown)
        drawArea(rearCorners, -1.0);
}
