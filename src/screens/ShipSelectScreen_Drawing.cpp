// The hangar's drawing: the strip's slots, the preview with its weapons and bars, the highlight band, the arrows.
#include "screens/ShipSelectScreen.h"

#include "display/SpriteImage.h"
#include "display/TextRenderer.h"
#include "player/PlayerAircraft.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.141592653589793;

// Hands back the shared text renderer only when it exists and is initialized; each caller skips
// all of its text on null but still draws its images.
TextRenderer* Renderer()
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    return renderer != nullptr && renderer->IsInitialized() ? renderer : nullptr;
}

// A quad textured with the whole image, in one colour.
void TexturedQuad(const SpriteImage* image, double x0, double y0, double x1, double y1, double r, double g, double b,
    double a)
{
    // Texturing and blending are not switched on here, so the quad is drawn with whatever GL state
    // the caller left. The texture's (0,0) corner goes to (x0,y0) and its (1,1) corner to (x1,y1).
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glColor4d(r, g, b, a);
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(x0, y0);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(x1, y0);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(x1, y1);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(x0, y1);
    glEnd();
}

// Guards against a zero or negative maximum: Fraction(30, 120) is 0.25, and Fraction(5, 0) is 0
// rather than a division by zero.
double Fraction(double value, double maximum)
{
    return maximum > 0.0 ? value / maximum : 0.0;
}

// A bar is 128 units wide at fraction 1 and 24 high, centred on `row`, and it grows leftward from
// `right`. For example, f = 0.25 spans right - 32 to right. The same value c in all four channels
// scales the whole texel under the GL_ONE, GL_ONE_MINUS_SRC_ALPHA blend.
void Bar(const SpriteImage* image, double right, double row, double f, double c)
{
    if (image == nullptr)
        return;
    TexturedQuad(image, right - 128.0 * f, row - 12.0, right, row + 12.0, c, c, c, c);
}

// Eases the band in over its first tenth and out over its last tenth with a quarter sine. For
// example, s = 0.05 gives sin(pi/4) ≈ 0.707, and anything from 0.1 to 0.9 gives 1.
double BandFade(double s)
{
    if (s < 0.1)
        return std::sin((s / 0.1) * kPi / 2.0);
    if (s > 0.9)
        return std::sin(((1.0 - s) / 0.1) * kPi / 2.0);
    return 1.0;
}

} // namespace

void DrawHangarEntry(uint32_t entry, double dt)
{
    HangarState& h = hangar;
    HangarLooks& l = hangarLooks;
    // The shared blink phase advances by dt on every call and wraps to 0 at 1.0. Both this
    // function and the preview compare it against 0.5, so their blinks stay in step.
    h.isInTroublePhase += dt;
    if (h.isInTroublePhase >= 1.0)
        h.isInTroublePhase = 0.0;
    const HangarEntry& e = h.entries[entry];
    // The entry must have a plane; it is dereferenced without a check.
    const PlayerAircraft& plane = *e.plane;
    // The slot's fixed centre is shifted by the strip's scroll offset; only x scrolls.
    const double cx = h.slotCenterX[entry] + h.slotDisplayOffset;
    const double cy = h.slotCenterY[entry];
    const double t = h.shipTranslucency;
    // A selectedAircraftIndex of -1 matches no entry, so no preview or band is drawn.
    const bool selected = static_cast<int32_t>(entry) == h.selectedAircraftIndex;
    // The preview, with its band starting at this slot, is drawn first so that the slot's platform
    // and plane lie on top of the band's start.
    if (selected)
        DrawHangarPreview(entry, cx, cy);
    if (h.platformsAvailable) {
        // Each platform gets its own fixed turn of pi/16 times (entry + 1), plus the shared
        // bearing for its kind. For example, entry 0 turns 11.25 degrees and entry 3 turns 45
        // degrees.
        const double turn = kPi / 16.0 * (entry + 1);
        if (selected)
            l.platformSelected->Draw(cx, cy, turn + h.selectedBearing, 1.0, PlayFieldTransform::FadeOut, t);
        else
            l.platformReserve->Draw(cx, cy, turn + h.reservedBearing, 1.0, PlayFieldTransform::FadeOut, t);
    }
    const bool trouble = e.attention50 != 0 || e.attention75 != 0;
    if (SpriteImage* image = plane.images.normalImage) {
        // The shadow sits 8 right and 8 down, and its strength 0.5 - 0.5t fades to nothing at t =
        // 1.
        image->Draw(cx + 8.0, cy - 8.0, 0.0, 1.0, PlayFieldTransform::Shadow, 0.5 - 0.5 * t);
        // In the latter half of each phase cycle a troubled plane is tinted at a fixed 0.75, red
        // when attention50 is set and yellow otherwise. In the other half it draws normally, so it
        // blinks.
        if (trouble && h.isInTroublePhase > 0.5)
            image->Draw(cx, cy, 0.0, 1.0,
                e.attention50 != 0 ? PlayFieldTransform::TowardRed : PlayFieldTransform::TowardYellow, 0.75);
        else
            image->Draw(cx, cy, 0.0, 1.0, PlayFieldTransform::FadeOut, t);
    }
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    // The second name line moves up when the first is empty.
    const char* first = plane.properties.nameLine1;
    const char* second = plane.properties.nameLine2;
    if (first[0] == 0) {
        first = second;
        second = "";
    }
    renderer->DrawTextString(first, kMediumFont, cx, cy + 92.0, kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 1.0, t,
        1.0);
    renderer->DrawTextString(second, kMediumFont, cx, cy + 72.0, kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 1.0,
        t, 1.0);
    if (!trouble)
        return;
    const double shield = HangarShieldFraction(plane);
    const double fuel = HangarFuelFraction(plane);
    // Only one warning is shown, by priority: shields at or below 0.5 in red, then shields at or
    // below 0.75 in yellow, then fuel at or below 0.5 in yellow. For example, shield 0.6 with fuel
    // 0.3 shows only the shields-damaged warning.
    if (shield <= 0.5)
        renderer->DrawTextStringWithShadow(l.shieldsLow, kMicroFont, cx, cy - 76.0, 1.0, kScreenCoordinates,
            kJustifyCenter, 1.0, 0.0, 0.0, t, 1.0);
    else if (shield <= 0.75)
        renderer->DrawTextStringWithShadow(l.shieldsDamaged, kMicroFont, cx, cy - 76.0, 1.0, kScreenCoordinates,
            kJustifyCenter, 1.0, 1.0, 0.0, t, 1.0);
    else if (fuel <= 0.5)
        renderer->DrawTextStringWithShadow(l.fuelLow, kMicroFont, cx, cy - 76.0, 1.0, kScreenCoordinates,
            kJustifyCenter, 1.0, 1.0, 0.0, t, 1.0);
}

void DrawHangarPreview(uint32_t entry, double cx, double cy)
{
    HangarState& h = hangar;
    HangarLooks& l = hangarLooks;
    const HangarEntry& e = h.entries[entry];
    const PlayerAircraft& plane = *e.plane;
    SpriteImage* image = plane.images.normalImage;
    // L and R are the inner edges of the left and right columns, 192 units beyond the image's half
    // width, with 128 used when there is no image. For example, largeSlotX 500 with a frame width
    // of 200 gives L = 208 and R = 792.
    const double half = image != nullptr ? image->scaledFrameWidth / 2.0 : 128.0;
    const double Y = h.largeSlotY;
    const double L = h.largeSlotX - half - 192.0;
    const double R = h.largeSlotX + half + 192.0;
    const double t = h.shipTranslucency;
    // Besides drawing the band, this call leaves texturing, blending and the GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA blend on for the bars below.
    ShipSelectScreenDrawHighlightLine(cx, cy, h.largeSlotX, h.largeSlotY);
    TextRenderer* renderer = Renderer();
    const double fuel = HangarFuelFraction(plane), shield = HangarShieldFraction(plane);
    const bool blink = h.isInTroublePhase >= 0.5;
    if (renderer != nullptr) {
        renderer->DrawTextString(l.guns, kLargeFont, L - 12.0, Y + 48.0, kScreenCoordinates, kJustifyRight, 1.0, 1.0,
            1.0, 0.0, 1.0);
        renderer->DrawTextString(l.missiles, kLargeFont, L - 12.0, Y, kScreenCoordinates, kJustifyRight, 1.0, 1.0, 1.0,
            0.0, 1.0);
        renderer->DrawTextString(l.bombs, kLargeFont, L - 12.0, Y - 48.0, kScreenCoordinates, kJustifyRight, 1.0, 1.0,
            1.0, 0.0, 1.0);
        renderer->DrawTextString(l.speed, kLargeFont, R + 12.0, Y + 48.0, kScreenCoordinates, kJustifyLeft, 1.0, 1.0,
            1.0, 0.0, 1.0);
        renderer->DrawTextString(l.yawRate, kLargeFont, R + 12.0, Y + 16.0, kScreenCoordinates, kJustifyLeft, 1.0, 1.0,
            1.0, 0.0, 1.0);
        // While blinking, a fraction at or below 0.5 turns the label red (1,0,0), one at or below
        // 0.75 turns it orange (1,0.5,0), and otherwise it stays white. Fuel at 0.6 in the blink
        // half gives green 0.5 and blue 0.
        const double fuelGreen = blink && fuel <= 0.5 ? 0.0 : (blink && fuel <= 0.75 ? 0.5 : 1.0);
        const double fuelBlue = blink && fuel <= 0.75 ? 0.0 : 1.0;
        renderer->DrawTextString(l.fuel, kLargeFont, R + 12.0, Y - 16.0, kScreenCoordinates, kJustifyLeft, 1.0,
            fuelGreen, fuelBlue, 0.0, 1.0);
        const double shieldGreen = blink && shield <= 0.5 ? 0.0 : (blink && shield <= 0.75 ? 0.5 : 1.0);
        const double shieldBlue = blink && shield <= 0.75 ? 0.0 : 1.0;
        renderer->DrawTextString(l.shield, kLargeFont, R + 12.0, Y - 48.0, kScreenCoordinates, kJustifyLeft, 1.0,
            shieldGreen, shieldBlue, 0.0, 1.0);
    }
    if (e.emblem != nullptr) {
        // The emblem's shadow sits 4 right and 4 down of the emblem itself.
        e.emblem->Draw(h.largeSlotX + half + 20.0, Y + 60.0, 0.0, 1.0, PlayFieldTransform::Shadow, 0.5 - 0.5 * t);
        e.emblem->Draw(h.largeSlotX + half + 16.0, Y + 64.0, 0.0, 1.0, PlayFieldTransform::FadeOut, t);
    }
    // A weapon counts as having levels only when its has-flag is exactly 1; otherwise it gets 0
    // levels and shows the no-weapon label.
    const uint32_t levels[3] = {plane.properties.hasPrimaryWeapon == 1 ? plane.properties.primaryWeaponLevels : 0,
        plane.properties.hasSecondaryWeapon == 1 ? plane.properties.secondaryWeaponLevels : 0,
        plane.properties.hasTertiaryWeapon == 1 ? plane.properties.tertiaryWeaponLevels : 0};
    const uint32_t current[3] = {plane.primaryLevel, plane.secondaryLevel, plane.tertiaryLevel};
    const double rows[3] = {Y + 48.0, Y, Y - 48.0};
    for (int32_t w = 0; w < 3; ++w) {
        if (renderer != nullptr) {
            char number[32];
            // The shown number is the current level plus 1, so level 0 reads "1".
            std::snprintf(number, sizeof(number), "%d", static_cast<int32_t>(current[w] + 1));
            renderer->DrawTextString(levels[w] > 0 ? number : l.noWeapon, kLargeFont, L + 12.0, rows[w],
                kScreenCoordinates, kJustifyLeft, 1.0, 1.0, 0.0, 0.0, 1.0);
        }
        if (l.barWeapons == nullptr)
            continue;
        const double b = l.barWeapons->scaledFrameHeight;
        // Draws one segment per level, each 3b wide with a gap of 4. For example, b = 8 puts
        // segments at L+32, L+60 and L+88. Segments up to and including the current level are lit
        // grey; the rest are black with alpha c, which darkens what lies under them.
        for (uint32_t k = 0; k < levels[w]; ++k) {
            const double x0 = L + 32.0 + k * (3.0 * b + 4.0);
            const double c = 0.7 - t;
            if (k <= current[w])
                TexturedQuad(l.barWeapons, x0, rows[w] - 1.5 * b, x0 + 3.0 * b, rows[w] + 1.5 * b, c, c, c, c);
            else
                TexturedQuad(l.barWeapons, x0, rows[w] - 1.5 * b, x0 + 3.0 * b, rows[w] + 1.5 * b, 0.0, 0.0, 0.0, c);
        }
    }
    // The bars right-align at R - 12. The speed and turn backgrounds are full width, while the
    // fuel and shield backgrounds scale to the plane's capacity against the hangar's largest. For
    // example, maximumFuel 80 of 100 with fuel 40 gives a 102.4-wide background under a 51.2-wide
    // fuel bar.
    const double right = R - 12.0;
    const double speed = plane.properties.maximumSpeed, turn = plane.properties.maximumTurnRate;
    Bar(l.barBackground, right, Y + 48.0, 1.0, 0.5 - t);
    Bar(l.barBackground, right, Y + 16.0, 1.0, 0.5 - t);
    Bar(l.barBackground, right, Y - 16.0, Fraction(plane.maximumFuel, h.maximumFuelLoad), 0.5 - t);
    Bar(l.barBackground, right, Y - 48.0, Fraction(plane.maximumShield, h.maximumShields), 0.5 - t);
    Bar(l.barOther, right, Y + 48.0, Fraction(speed, h.maximumVelocity), 1.0 - t);
    Bar(l.barOther, right, Y + 16.0, Fraction(turn, h.maximumYawRate), 1.0 - t);
    Bar(l.barFuel, right, Y - 16.0, Fraction(plane.fuel, h.maximumFuelLoad), 1.0 - t);
    Bar(l.barShields, right, Y - 48.0, Fraction(plane.shield, h.maximumShields), 1.0 - t);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (renderer != nullptr) {
        const double figures[4] = {speed, turn, plane.fuel, plane.shield};
        const double figureRows[4] = {Y + 48.0, Y + 16.0, Y - 16.0, Y - 48.0};
        for (int32_t i = 0; i < 4; ++i) {
            char text[64];
            // The four figures are rounded to whole numbers and right-justified on the bars' right
            // end.
            std::snprintf(text, sizeof(text), "%0.0f", figures[i]);
            renderer->DrawTextString(text, kLargeFont, right, figureRows[i], kScreenCoordinates, kJustifyRight, 1.0,
                1.0, 0.0, 0.0, 1.0);
        }
    }
    if (image != nullptr) {
        // The large plane turns by largeAngle and casts its shadow 16 right and 16 down.
        image->Draw(h.largeSlotX + 16.0, Y - 16.0, h.largeAngle, 1.0, PlayFieldTransform::Shadow, 0.5 - 0.5 * t);
        image->Draw(h.largeSlotX, Y, h.largeAngle, 1.0, PlayFieldTransform::FadeOut, t);
    }
}

void ShipSelectScreenDrawHighlightLine(double x1, double y1, double x2, double y2)
{
    const SpriteImage* swoosh = hangarLooks.swoosh;
    if (swoosh == nullptr)
        return;
    const double t = hangar.shipTranslucency;
    // The band's centre bows off the straight chord along (-sin theta, cos theta), the chord's
    // left-hand normal. The bow is 40 times (pi/2 - theta), and the bulge is 0 at both ends and 1
    // at s = 0.5. For example, an end straight above the start has no bow, while an end to the
    // right bows the middle about 62.8 upward.
    const double theta = std::atan2(y2 - y1, x2 - x1);
    const double a = kPi / 2.0 - theta;
    const double bow = 40.0 * a;
    const double ca = std::cos(a), sa = std::sin(a);
    const auto centre = [&](double s, double* x, double* y) {
        const double bulge = 4.0 * s * (1.0 - s);
        *x = x1 + s * (x2 - x1) - bow * bulge * ca;
        *y = y1 + s * (y2 - y1) + bow * bulge * sa;
    };
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, swoosh->texture);
    glBegin(GL_QUADS);
    // Twenty quads follow the curve. Their half-width 4 + 16 s(1 - s) is 4 at the ends and 8 in
    // the middle, measured across the chord. Each quad repeats the texture's full height, and the
    // grey (1 - t) * 0.5 * fade is equal in all channels, as the premultiplied blend expects.
    for (int32_t i = 0; i < 20; ++i) {
        const double s[2] = {i / 20.0, (i + 1) / 20.0};
        double cx[2], cy[2], w[2], k[2];
        for (int32_t j = 0; j < 2; ++j) {
            centre(s[j], &cx[j], &cy[j]);
            w[j] = 4.0 + 16.0 * s[j] * (1.0 - s[j]);
            k[j] = (1.0 - t) * 0.5 * BandFade(s[j]);
        }
        glColor4d(k[0], k[0], k[0], k[0]);
        glTexCoord2d(0.0, 0.0);
        glVertex2d(cx[0] - w[0] * ca, cy[0] + w[0] * sa);
        glTexCoord2d(1.0, 0.0);
        glVertex2d(cx[0] + w[0] * ca, cy[0] - w[0] * sa);
        glColor4d(k[1], k[1], k[1], k[1]);
        glTexCoord2d(1.0, 1.0);
        glVertex2d(cx[1] + w[1] * ca, cy[1] - w[1] * sa);
        glTexCoord2d(0.0, 1.0);
        glVertex2d(cx[1] - w[1] * ca, cy[1] + w[1] * sa);
    }
    glEnd();
}

void DrawHangarScrollArrows()
{
    const HangarState& h = hangar;
    const HangarLooks& l = hangarLooks;
    // Shadow (0 to 0.4) and strength (0 to 0.6) pulse in opposite phase: the shadow is at its
    // strongest when the arrow is faintest.
    const double shadow = 0.2 + 0.2 * std::cos(h.scrollArrowPulse);
    const double strength = 0.3 - 0.3 * std::cos(h.scrollArrowPulse);
    // The left arrow shows only while the offset can still grow, and the right arrow only while it
    // can still shrink. A scrollArrowMove of 0 pushes each arrow 16 units inward from its place.
    if (l.leftArrow != nullptr && h.slotDisplayMaxOffset > h.slotDisplayOffset) {
        const double x = h.leftScrollArrowX + 16.0 * (1.0 - h.scrollArrowMove);
        l.leftArrow->Draw(x + 4.0, h.leftScrollArrowY - 4.0, 0.0, 1.0, PlayFieldTransform::Shadow, shadow);
        l.leftArrow->Draw(x, h.leftScrollArrowY, 0.0, 1.0, PlayFieldTransform::FadeOut, strength);
    }
    if (l.rightArrow != nullptr && h.slotDisplayOffset > h.slotDisplayMinOffset) {
        const double x = h.rightScrollArrowX + 16.0 * (h.scrollArrowMove - 1.0);
        l.rightArrow->Draw(x + 4.0, h.rightScrollArrowY - 4.0, 0.0, 1.0, PlayFieldTransform::Shadow, shadow);
        l.rightArrow->Draw(x, h.rightScrollArrowY, 0.0, 1.0, PlayFieldTransform::FadeOut, strength);
    }
}
