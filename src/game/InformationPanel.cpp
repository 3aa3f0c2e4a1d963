// The information panel: layout, the game's state as the panel reads it, and the per-frame drawing.
#include "game/InformationPanel.h"

#include "game/PlayConnections.h"
#include "game/PlayerGoodies.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/VideoTimer.h"
#include "interface/HudItems.h"
#include "interface/Radar.h"
#include "player/Carrier.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The panel is one global object, and the class's static pointer is set to it during static
// initialisation.
InformationPanel informationPanel;
InformationPanel* InformationPanel::informationPanel = &::informationPanel;

namespace {

// The order fixes each sprite's resource ID as kFirstSpriteID plus its position, and SetUp
// requires every entry from kStripA through kFlashBar while the two boss entries may be missing;
// reordering changes both.
enum Sprite : uint32_t {
    kStripA, kStripB, kStripC, kSpecialMoveBar, kFuelBar, kShieldsBar, kComponentsBar, kCarrierBar, kFlashBar,
    kBossDisplay, kBossBar
};
// Farther than this (squared) no boss is shown.
constexpr double kBossReach = 1e9;

// Emits only vertices, so every call must sit between glBegin(GL_QUADS) and glEnd.
void Quad(double x0, double y0, double x1, double y1)
{
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
}

// The whole texture of `image` over the rectangle, or the part up to `cut` of its width.
void TexturedBar(const SpriteImage* image, double x0, double y0, double x1, double y1, double cut)
{
    // Draws in its own glBegin and glEnd, so it cannot be called inside another quad batch. The
    // main bars pass a cut of 1, squeezing the whole texture into the shortened bar, while the
    // boss bar passes its fill fraction and so crops it.
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0), glVertex2d(x0, y0);
    glTexCoord2d(cut, 0.0), glVertex2d(x1, y0);
    glTexCoord2d(cut, 1.0), glVertex2d(x1, y1);
    glTexCoord2d(0.0, 1.0), glVertex2d(x0, y1);
    glEnd();
}

// The nearest boss-like unit to the controlled plane, the first of equal distances kept.
class NearestBoss final : public MapMarks {
public:
    NearestBoss(double x, double y) : fromX(x), fromY(y) {}
    void Boss(double x, double y, double fraction, const char* name) override
    {
        const double d = (x - fromX) * (x - fromX) + (y - fromY) * (y - fromY);
        // The negated test also turns away NaN distances, and since best starts at kBossReach,
        // found stays false when no boss is within it.
        if (!(d < best))
            return;
        best = d;
        found = true;
        bossFraction = fraction;
        bossName = name;
    }
    double fromX, fromY;
    double best = kBossReach;
    bool found = false;
    double bossFraction = 0.0;
    const char* bossName = nullptr;
};

} // namespace

void InformationPanel::CreateCriticalityColor(double* red, double* green, double* blue, double fraction)
{
    // Runs from green through yellow to red: fraction 1 gives (0, 1, 0), 0.75 gives (0.5, 1, 0),
    // 0.5 gives (1, 1, 0), 0.25 gives (1, 0.5, 0) and 0 gives (1, 0, 0).
    if (fraction >= 0.5) {
        *red = 2.0 - 2.0 * fraction;
        *green = 1.0;
    } else {
        *red = 1.0;
        *green = 2.0 * fraction;
    }
    *blue = 0.0;
}

bool InformationPanel::SetUp(double width, double height)
{
    // ready is cleared first so that a failed set-up leaves Draw doing nothing.
    ready = false;
    W = width;
    H = height;
    const SpriteManager* store = SpriteManager::spriteManager;
    for (uint32_t i = 0; i < kSprites; ++i) {
        // Only empty slots are fetched, so sprites found by an earlier set-up are kept and a
        // missing one is tried again each time.
        if (sprites[i] == nullptr && store != nullptr)
            sprites[i] = store->GetSpriteFromResourceID(kFirstSpriteID + i);
    }
    // The strip and bars are drawn without a test each frame, so a missing one leaves the panel off.
    for (uint32_t i = kStripA; i <= kFlashBar; ++i) {
        if (sprites[i] == nullptr)
            return false;
    }
    const double wA = sprites[kStripA]->drawnWidth;
    const double wB = sprites[kStripB]->drawnWidth;
    const double hB = sprites[kStripB]->drawnHeight;
    // Without the boss display sprite its height counts as 0, putting bossDisplayY exactly at H.
    const double hD = sprites[kBossDisplay] != nullptr ? sprites[kBossDisplay]->drawnHeight : 0.0;
    // Strip B is centred and strips A and C sit each side at half the sum of A's and B's widths:
    // with W 800, wA 200 and wB 300, A is at 150, B at 400 and C at 650.
    displayAX = W / 2.0 - wA / 2.0 - wB / 2.0;
    displayBX = W / 2.0;
    displayCX = W / 2.0 + wA / 2.0 + wB / 2.0;
    // The bar, text and plane gauge rows all follow from displayY by fixed offsets.
    displayY = hB / 2.0;
    barY = displayY - 10.0;
    barTextY = barY + 8.0;
    planeY1 = displayY - 8.0;
    planeY2 = planeY1 + 11.0;
    planeHeight = 11.0;
    // The bar slots are fixed pixel offsets from the screen centre, so they keep their places
    // relative to the strips whatever the width.
    specialMoveBarX = W / 2.0 - 376.0;
    fuelBarX = W / 2.0 - 272.0;
    shieldsBarX = W / 2.0 - 168.0;
    scoreBarX = W / 2.0 - 50.0;
    componentsBarX = W / 2.0 + 54.0;
    planesBarX = W / 2.0 + 173.0;
    carrierBarX = W / 2.0 + 276.0;
    bossDisplayX = W / 2.0;
    bossDisplayY = H - hD / 2.0;
    bossBarX = W / 2.0 - 120.0;
    bossBarY = bossDisplayY - 10.0;
    bossNameX = W / 2.0 - 116.0;
    bossNameY = bossDisplayY + 11.0;
    // The warning flash restarts its cycle at each set-up.
    flashFrame = 0.0;
    ready = true;
    return true;
}

PanelState InformationPanel::ReadGame(MapMarksGatherer bosses) const
{
    // Fields not set below keep PanelState's defaults; with no controlled plane, fuel, shield and
    // special move stay unset and the boss search measures from (0, 0).
    PanelState s;
    const GameControl& game = *GameControl::gameControl;
    const PlayerAircraftList& list = playerAircraftList;
    const PlayerAircraft* plane = list.GetControlledAircraft();
    const double now = VideoTimer::videoTimer->gameTime;
    double px = 0.0, py = 0.0;
    if (plane != nullptr) {
        px = plane->x;
        py = plane->y;
        s.fuel = plane->fuel;
        s.fuelFraction = plane->fuel * plane->maximumFuelInverse;
        s.shield = plane->shield;
        s.shieldFraction = plane->shield * plane->maximumShieldInverse;
        const double cooldown = plane->properties.maneuverInterval;
        const double since = now - plane->maneuverTime;
        // The bar is empty during a manoeuvre, full when the interval is zero, negative, NaN or
        // has passed, and otherwise the elapsed share: an interval of 4 s with 1 s gone gives
        // 0.25.
        if (plane->maneuver != PlayerAircraft::kNoManeuver)
            s.specialMove = 0.0;
        else if (!(cooldown > 0.0) || since >= cooldown)
            s.specialMove = 1.0;
        else
            s.specialMove = std::clamp(since / cooldown, 0.0, 1.0);
    }
    s.planesAvailable = list.GetAvailableAircraft();
    const bool planeLost = plane == nullptr || plane->lost;
    // A carrier lost ends the game; a level that never had one is not lost for that.
    s.gameOverShown
        = (planeLost && s.planesAvailable <= 1 && game.gameOver) || (carrierStart.requested && !carrier.active);
    s.score = game.score;
    const uint32_t required = game.gameLevel.componentsRequired;
    // Below the requirement the fraction is the collected count times componentFraction and the
    // text is that share truncated to a whole percent: 3 collected at 0.2 gives 0.6 and 60%. With
    // none required the else branch runs, so the bar shows full.
    if (game.componentsCollected < required) {
        s.componentsFraction = game.componentsCollected * game.componentFraction;
        std::snprintf(s.componentsText, sizeof s.componentsText, "%d%%",
            static_cast<int32_t>(game.componentsCollected * game.componentFraction * 100.0));
    } else {
        s.componentsFraction = 1.0;
        std::snprintf(s.componentsText, sizeof s.componentsText, "%d%%", 100);
    }
    const uint32_t endKind = game.gameLevel.completionKind;
    // With no components required and a completion kind other than 2 or 3, the percentage is
    // replaced by notRequiredText, while the bar stays full.
    if (endKind != 2 && endKind != 3 && required == 0)
        std::snprintf(s.componentsText, sizeof s.componentsText, "%s ", notRequiredText);
    // Gauges are filled from the list head, skipping planes not owned or lost, up to
    // min(planesAvailable, kPlaneGauges); planeCount ends lower when the list runs out first.
    for (auto* node = list.Head(); node != nullptr && s.planeCount < std::min(s.planesAvailable, PanelState::kPlaneGauges);
         node = node->Next()) {
        const PlayerAircraft& reserve = node->element;
        if (!reserve.owned || reserve.lost)
            continue;
        s.planeFuel[s.planeCount] = reserve.fuel * reserve.maximumFuelInverse;
        s.planeShield[s.planeCount] = reserve.shield * reserve.maximumShieldInverse;
        ++s.planeCount;
    }
    // The carrier's fraction is read whether or not the carrier is active.
    s.carrierFraction = carrier.shield * carrier.maximumShieldInverse;
    NearestBoss nearest(px, py);
    // With no gatherer no boss is found, and when the nearest boss gave no name, bossShieldsText
    // is shown instead.
    if (bosses != nullptr)
        bosses(nearest);
    s.bossShown = nearest.found;
    s.bossFraction = nearest.bossFraction;
    std::snprintf(s.bossName, sizeof s.bossName, "%s", nearest.bossName != nullptr ? nearest.bossName : bossShieldsText);
    return s;
}

void InformationPanel::Draw(const PanelState& s, double now, double step)
{
    // Draw order matters: each later layer covers the earlier ones, and the damage tint at the end
    // covers the whole panel and radar.
    if (!ready)
        return;
    TextRenderer& text = *TextRenderer::textRenderer;
    glEnable(GL_TEXTURE_2D);
    if (s.gameOverShown)
        text.DrawTextString("GAME OVER !", kMegaFont, W / 2.0, H / 2.0, kScreenCoordinates, kJustifyCenter, 1.0, 1.0,
            0.0, 0.0, 1.0);
    HudItems::hudItems->Draw();
    sprites[kStripA]->Draw(displayAX, displayY, 0.0);
    sprites[kStripB]->Draw(displayBX, displayY, 0.0);
    sprites[kStripC]->Draw(displayCX, displayY, 0.0);

    // The cycle advances by three times the step, repeating every third of a second, and the
    // warning bars show in its second half: with a step of 0.1 the frame goes 0.3, 0.6, 0.9, then
    // wraps to 0.2.
    flashFrame += step * 3.0;
    if (flashFrame >= 1.0)
        flashFrame -= 1.0;
    glColor4d(1.0, 1.0, 1.0, 1.0);
    if (flashFrame > 0.5) {
        const double levels[3] = {s.fuelFraction, s.shieldFraction, s.carrierFraction};
        const double places[3] = {fuelBarX, shieldsBarX, carrierBarX};
        for (uint32_t i = 0; i < 3; ++i) {
            // A bar flashes at or below kWarningLevel, never on NaN; its green channel is five
            // times the level, so 0.1 gives (1, 0.5, 0) and 0 gives red.
            if (!(levels[i] <= kWarningLevel))
                continue;
            glColor4d(1.0, 5.0 * levels[i], 0.0, 1.0);
            // The flash bar is full length and drawn before the regular bar, which then lies over
            // it up to the level.
            TexturedBar(sprites[kFlashBar], places[i], barY, places[i] + kBarLength, barY + kBarHeight, 1.0);
        }
    }
    glColor4d(1.0, 1.0, 1.0, 1.0);
    const struct {
        uint32_t sprite;
        double x, f;
    } bars[] = {{kSpecialMoveBar, specialMoveBarX, s.specialMove}, {kFuelBar, fuelBarX, s.fuelFraction},
        {kShieldsBar, shieldsBarX, s.shieldFraction}, {kComponentsBar, componentsBarX, s.componentsFraction}};
    for (const auto& bar : bars) {
        // Fractions are clamped to 0..1, so an overfull value never draws past kBarLength.
        const double f = std::clamp(bar.f, 0.0, 1.0);
        TexturedBar(sprites[bar.sprite], bar.x, barY, bar.x + f * kBarLength, barY + kBarHeight, 1.0);
    }

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    // Slots step 9 pixels and are 8 wide; slots past planeCount, counted as available but without
    // a gauge read, are drawn as solid green boxes.
    const uint32_t slots = std::min(s.planesAvailable, PanelState::kPlaneGauges);
    for (uint32_t k = 0; k < slots; ++k) {
        const double x = planesBarX + 9.0 * k;
        if (k >= s.planeCount) {
            glColor4d(0.0, 1.0, 0.0, 1.0);
            Quad(x, planeY1, x + 8.0, planeY2);
            continue;
        }
        const double sh = std::clamp(s.planeShield[k], 0.0, 1.0);
        const double f = std::clamp(s.planeFuel[k], 0.0, 1.0);
        // Colour runs from green at full shield to red at none, and the fuel fill grows more
        // opaque as shield falls: shield 0.25 gives colour (0.75, 0.25, 0) and fill alpha 0.875.
        glColor4d(1.0 - sh, sh, 0.0, 0.5 + 0.5 * (1.0 - sh));
        Quad(x, planeY1, x + 8.0, planeY1 + f * planeHeight);
        glColor4d(1.0 - sh, sh, 0.0, 1.0);
        // Four one-pixel edges outline the slot, then a one-pixel line marks the fuel level,
        // scaled to planeHeight less one so it meets the top edge at full fuel: fuel 0.5 puts it
        // from 5 to 6 above planeY1.
        Quad(x, planeY1, x + 1.0, planeY2);
        Quad(x, planeY1, x + 8.0, planeY1 + 1.0);
        Quad(x + 7.0, planeY1, x + 8.0, planeY2);
        Quad(x, planeY2 - 1.0, x + 8.0, planeY2);
        Quad(x, planeY1 + f * (planeHeight - 1.0), x + 8.0, planeY1 + 1.0 + f * (planeHeight - 1.0));
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    const double carrierFill = std::clamp(s.carrierFraction, 0.0, 1.0);
    TexturedBar(sprites[kCarrierBar], carrierBarX, barY, carrierBarX + carrierFill * kBarLength, barY + kBarHeight, 1.0);

    char line[64];
    // The lambda writes into the shared line buffer, so each number is drawn before the buffer is
    // reused; every readout sits on barTextY in white.
    const auto number = [&](const char* format, double value, double x, TextRendererFontType font,
                            TextRendererJustification justification) {
        std::snprintf(line, sizeof line, format, value);
        text.DrawTextString(line, font, x, barTextY, kScreenCoordinates, justification, 1.0, 1.0, 1.0, 0.0, 1.0);
    };
    number("%0.0f", s.fuel, fuelBarX + 98.0, kMicroFont, kJustifyRight);
    number("%0.0f", s.shield, shieldsBarX + 98.0, kMicroFont, kJustifyRight);
    std::snprintf(line, sizeof line, "%u", s.score);
    text.DrawTextString(line, kMachineFont, scoreBarX + 50.0, barTextY, kScreenCoordinates, kJustifyCenter, 1.0, 1.0,
        1.0, 0.0, 1.0);
    text.DrawTextString(s.componentsText, kMicroFont, componentsBarX + 98.0, barTextY, kScreenCoordinates,
        kJustifyRight, 1.0, 1.0, 1.0, 0.0, 1.0);
    std::snprintf(line, sizeof line, "%u ", s.planesAvailable);
    text.DrawTextString(line, kMicroFont, planesBarX + 97.0, barTextY, kScreenCoordinates, kJustifyRight, 1.0, 1.0,
        1.0, 0.0, 1.0);
    // The carrier percentage comes from the clamped fill and is truncated: 0.456 shows as 45%.
    std::snprintf(line, sizeof line, "%d%% ", static_cast<int32_t>(carrierFill * 100.0));
    text.DrawTextString(line, kMicroFont, carrierBarX + 98.0, barTextY, kScreenCoordinates, kJustifyRight, 1.0, 1.0,
        1.0, 0.0, 1.0);

    if (s.bossShown) {
        // Both boss sprites are optional and tested, but the name is drawn whenever a boss is
        // shown.
        if (sprites[kBossDisplay] != nullptr)
            sprites[kBossDisplay]->Draw(bossDisplayX, bossDisplayY, 0.0);
        if (sprites[kBossBar] != nullptr) {
            const double f = std::clamp(s.bossFraction, 0.0, 1.0);
            glColor4d(1.0, 1.0, 1.0, 1.0);
            TexturedBar(sprites[kBossBar], bossBarX, bossBarY, bossBarX + f * kBossBarLength, bossBarY + kBossBarHeight,
                f);
        }
        text.DrawTextString(s.bossName, kMicroFont, bossNameX, bossNameY, kScreenCoordinates, kJustifyLeft, 1.0, 1.0,
            1.0, 0.0, 1.0);
    }
    // HudItems learn every frame whether the boss display is up, including when it is not.
    HudItems::hudItems->bossDisplayShown = s.bossShown;
    Radar::radar->Draw();

    // The tint is ended first if its time is over, so a finished tint is never drawn.
    damageDisplay.EndIfOver(now);
    if (damageDisplay.active) {
        // The tint fades linearly from half the severity to zero over two seconds: severity 1
        // gives 0.5 at the start, 0.25 after 1 s and 0 at 2 s.
        damageDisplayRemaining = damageDisplay.severity * 0.5 * (1.0 - 0.5 * (now - damageDisplay.startTime));
        const double r = damageDisplayRemaining;
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
        // GL_ONE adds the red source directly while the destination dims by half its strength,
        // reddening the whole screen.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColor4d(r, 0.0, 0.0, r / 2.0);
        glBegin(GL_QUADS);
        Quad(0.0, 0.0, W, H);
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
    // White colour and the usual alpha blend are restored for whatever draws next; blending itself
    // stays enabled.
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
