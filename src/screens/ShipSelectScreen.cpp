// The hangar: its visit, its frame, the choice of plane, the launch and the way back to play.
#include "screens/ShipSelectScreen.h"

#include "screens/MenuScreen.h"

#include "audio/Music.h"
#include "audio/MusicTrackPlayer.h"
#include "display/DisplayControl.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteQuadBatch.h"
#include "display/TextRenderer.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "game/FrameDraw.h"
#include "game/GameLoop.h"
#include "game/PlayScreen.h"
#include "game/PlayHooks.h"
#include "interface/BackgroundDisplay.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "player/AircraftProgressionManager.h"
#include "player/Carrier.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameGlobals.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// Hangar state shared by every function in this file: ShipSelectScreenStart and
// ShipSelectScreenSetPlanes fill it, and each frame of ShipSelectScreen reads and advances it.
// DrawHangarEntry and DrawHangarScrollArrows are called from the frame while it holds that frame's
// values.
HangarState hangar;
// Sprites and texts for the hangar. LookUpLooks fetches each sprite only while its pointer is
// still null, so a sprite found once is kept for later visits. The texts are copied again on every
// visit.
HangarLooks hangarLooks;

namespace {

constexpr double kPi = 3.141592653589793;
// Dialog control indices: the launch button, the strip of planes and the preview area whose centre
// holds the large spinning plane.
constexpr int16_t kLaunchControl = 0;
constexpr int16_t kStripControl = 3;
constexpr int16_t kPreviewControl = 9;
// The preview spin rate. π/4 radians a second is one full turn every 8 seconds, and the launch
// starts at this rate.
constexpr double kLargeYawRate = kPi / 4.0;
// The platform's double-click interval.
constexpr double kDoubleClickTime = 0.5;
// Compared against exhaustParticleIndex; an index equal to it means the plane has no exhaust
// record to use.
constexpr uint32_t kNone = 99999999;
// A plane's selection icon k is shown with sprite kFirstEmblemID + k. Icon 0 means no emblem.
constexpr uint32_t kFirstEmblemID = 52035;
// Key codes as they arrive in event.keyCharacter. The four arrows are consecutive, so one range
// test (22 to 25) catches them all.
constexpr uint8_t kLeftKey = 22, kRightKey = 23, kUpKey = 24, kDownKey = 25, kSpaceKey = 32;

// Every timer on this screen reads the game clock from the video timer.
double Now()
{
    return VideoTimer::videoTimer->gameTime;
}

PlayerAircraftList& Planes()
{
    return *PlayerAircraftList::playerAircraftList;
}

// Returns null when no plane list exists, so callers must check before using the plane.
PlayerAircraft* Controlled()
{
    return PlayerAircraftList::playerAircraftList != nullptr ? Planes().GetControlledAircraft() : nullptr;
}

double Wrap(double angle)
{
    while (angle >= 2.0 * kPi)
        angle -= 2.0 * kPi;
    while (angle < 0.0)
        angle += 2.0 * kPi;
    return angle;
}

double PlaneSpeed(const PlayerAircraft& plane)
{
    return plane.properties.maximumSpeed;
}

double PlaneTurnRate(const PlayerAircraft& plane)
{
    return plane.properties.maximumTurnRate;
}

// The final image is the base image (no plane has another for the hangar); the multiplier follows from the two.
void ChooseFinalImage()
{
    HangarState& h = hangar;
    const PlayerAircraft* plane = Controlled();
    h.finalAircraftImage = plane != nullptr ? plane->images.normalImage : nullptr;
    h.afterburnerMultiplier = 1.0;
    if (plane == nullptr || h.finalAircraftImage == nullptr)
        return;
    const SpriteImage* base = plane->images.normalImage;
    // The multiplier later scales the exhaust offsets, the particle rate and the off-screen margin
    // in RunLaunch. Because the final image is the base image, the first branch gives a ratio of
    // 1.
    if (base != nullptr && base->scaledFrameWidth > 0.0)
        h.afterburnerMultiplier = h.finalAircraftImage->scaledFrameWidth / base->scaledFrameWidth;
    else if (plane->imageHalfWidth > 0.0F)
        h.afterburnerMultiplier = 2.0 * h.finalAircraftImage->scaledFrameWidth / (2.0 * plane->imageHalfWidth);
}

// Called on each visit to the screen, before the platform sprites are looked up in
// ShipSelectScreenStart.
void LookUpLooks()
{
    HangarLooks& l = hangarLooks;
    const struct {
        SpriteImage** image;
        uint32_t id;
    } once[] = {{&l.swoosh, 53010}, {&l.leftArrow, 53030}, {&l.rightArrow, 53031}, {&l.barBackground, 53032},
        {&l.barFuel, 53033}, {&l.barShields, 53034}, {&l.barWeapons, 53035}, {&l.barOther, 53052}};
    // Only missing sprites are looked up, so repeated visits do not fetch them again.
    for (const auto& item : once) {
        if (*item.image == nullptr)
            *item.image = ScreenSprite(item.id);
    }
    CopyScreenText("Speed", l.speed, sizeof(l.speed));
    CopyScreenText("Turn rate", l.yawRate, sizeof(l.yawRate));
    CopyScreenText("Fuel", l.fuel, sizeof(l.fuel));
    CopyScreenText("Shields", l.shield, sizeof(l.shield));
    CopyScreenText("Guns", l.guns, sizeof(l.guns));
    CopyScreenText("Missiles", l.missiles, sizeof(l.missiles));
    CopyScreenText("Bombs", l.bombs, sizeof(l.bombs));
    CopyScreenText("None", l.noWeapon, sizeof(l.noWeapon));
    CopyScreenText("Shields low", l.shieldsLow, sizeof(l.shieldsLow));
    CopyScreenText("Shields damaged", l.shieldsDamaged, sizeof(l.shieldsDamaged));
    CopyScreenText("Fuel low", l.fuelLow, sizeof(l.fuelLow));
}

// One part of the summary: the singular text, or the plural format filled in.
void Part(uint32_t count, const char* one, const char* many, char* out, size_t size)
{
    // Holds the plural format while it is checked. Its size matches each part buffer that
    // ShipSelectScreenSetPlanes passes in.
    char format[256];
    if (count == 1) {
        CopyScreenText(one, out, size);
        return;
    }
    CopyScreenText(many, format, sizeof(format));
    // A localized format is used only when it still takes exactly one number.
    const char* percent = std::strstr(format, "%d");
    // The first '%' must be the "%d" and no '%' may follow it. Otherwise the untranslated format
    // is used. For example, "There are %d planes" with count 3 gives "There are 3 planes", and
    // count 0 also takes the plural form.
    if (percent == nullptr || std::strchr(percent + 2, '%') != nullptr || std::strchr(format, '%') != percent)
        std::snprintf(format, sizeof(format), "%s", many);
    std::snprintf(out, size, format, static_cast<int>(count));
}

// Index -1 means nothing is chosen yet: left and up then start at 0, and right and down start at
// n-1. Left and right step by one and stop at the ends; for example, with n=5 and index 2, left
// gives 1 and right gives 3. Up and down step by n, so they always land on the first or last
// entry.
void MoveKeyboardIndex(uint8_t key, int32_t n)
{
    int32_t& index = hangar.currentIndexKeyboard;
    if (n <= 0)
        return;
    switch (key) {
    case kLeftKey: index = index < 0 ? 0 : (index > 0 ? index - 1 : 0); break;
    case kRightKey: index = index < 0 ? n - 1 : (index + 1 < n ? index + 1 : n - 1); break;
    case kUpKey: index = index < 0 ? 0 : (index - n > 0 ? index - n : 0); break;
    case kDownKey: index = index < 0 ? n - 1 : (index + n < n ? index + n : n - 1); break;
    default: break;
    }
}

// Keeps the strip offset within the range computed in ShipSelectScreenSetPlanes, whose minimum is
// never above its maximum.
void ClampOffset()
{
    HangarState& h = hangar;
    if (h.slotDisplayOffset < h.slotDisplayMinOffset)
        h.slotDisplayOffset = h.slotDisplayMinOffset;
    else if (h.slotDisplayOffset > h.slotDisplayMaxOffset)
        h.slotDisplayOffset = h.slotDisplayMaxOffset;
}

// Darkening raises the veil from 0 to 0.75 over kFadeTime while the ship's value falls from 1 to
// 0; lightening does the reverse. Halfway through, u=0.5 gives a veil of 0.375 and a ship value of
// 0.5. The final step sets the exact end values so no rounding remains.
void AdvanceEntryPhases(double now)
{
    HangarState& h = hangar;
    if (h.darkeningScreen) {
        const double u = (now - h.darkenStartTime) / HangarState::kFadeTime;
        if (u >= 1.0) {
            h.darkeningScreen = false;
            h.fadeTranslucency = 0.75;
            h.shipTranslucency = 0.0;
        } else {
            h.fadeTranslucency = 0.75 * u;
            h.shipTranslucency = 1.0 - u;
        }
    } else if (h.lighteningScreen) {
        const double u = (now - h.lightenStartTime) / HangarState::kFadeTime;
        if (u >= 1.0) {
            h.lighteningScreen = false;
            h.fadeTranslucency = 0.0;
            h.shipTranslucency = 1.0;
        } else {
            h.fadeTranslucency = 0.75 - 0.75 * u;
            h.shipTranslucency = u;
        }
    }
    PlayerAircraft* plane = Controlled();
    if (h.shipMoving && plane != nullptr) {
        if (now >= h.shipMovementEndTime) {
            h.shipMoving = false;
            plane->x = h.desiredPlayerShipX;
            plane->y = h.desiredPlayerShipY;
        } else if (now >= h.shipMovementStartTime) {
            // f runs from 0 to 1 over kGlideTime, matching the end time set in
            // ShipSelectScreenStart. The cosine ease gives s=0.5 at f=0.5 and starts and stops
            // slowly. When the end time passes, the plane is placed exactly on the target.
            const double f = (now - h.shipMovementStartTime) / HangarState::kGlideTime;
            const double s = (1.0 - std::cos(kPi * f)) / 2.0;
            plane->x = h.currentPlayerShipX + s * h.shipMovementDeltaX;
            plane->y = h.currentPlayerShipY + s * h.shipMovementDeltaY;
        }
    }
}

// Draws a black quad of the given alpha over the area, with texturing off. Afterwards it sets the
// blend function to GL_ONE, GL_ONE_MINUS_SRC_ALPHA and turns texturing back on for the sprites
// drawn next.
void DrawVeil(double alpha, double width, double height)
{
    if (alpha <= 0.0)
        return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(0.0, 0.0, 0.0, alpha);
    glBegin(GL_QUADS);
    glVertex2d(0.0, 0.0);
    glVertex2d(width, 0.0);
    glVertex2d(width, height);
    glVertex2d(0.0, height);
    glEnd();
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
}

// Before a game, only the menu frame and the veil are drawn, and the fade and glide are not
// advanced. During a level, the phases advance, the world is drawn under the veil and the
// background is drawn over it.
void DrawBackdrop(double now)
{
    HangarState& h = hangar;
    if (shipSelectIsBeforeGame) {
        BeginMenuScreenFrame();
        DrawVeil(h.fadeTranslucency, gameAreaWidth, gameAreaHeight);
        return;
    }
    AdvanceEntryPhases(now);
    if (MenuScreenContextIsLive()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (PlayerAircraft* plane = Controlled()) {
        // Before the world is drawn, the controlled plane takes the carrier's heading, its height
        // is set to 2 and its image is cleared.
        if (Carrier::carrier != nullptr)
            plane->heading = static_cast<float>(Carrier::carrier->heading);
        plane->height = 2.0F;
        plane->image = nullptr;
    }
    DrawGameObjects();
    const DisplayControl* display = DisplayControl::displayControl;
    // Uses the display's game size when it is positive, and the display area otherwise.
    const double width = display != nullptr && display->gameWidth > 0 ? display->gameWidth : displayAreaWidth;
    const double height = display != nullptr && display->gameHeight > 0 ? display->gameHeight : displayAreaHeight;
    DrawVeil(h.fadeTranslucency, width, height);
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    // The background is drawn only once initialized. Texturing is off while it updates and draws,
    // and is turned back on afterwards.
    if (background != nullptr && background->IsInitialized()) {
        glDisable(GL_TEXTURE_2D);
        background->Update();
        background->Draw();
        glEnable(GL_TEXTURE_2D);
    }
}

// The launch: stage 1 sets it up, 2 waits a frame, 3 flies, 4 holds off the screen while the trail goes on.
void RunLaunch(double dt)
{
    HangarState& h = hangar;
    PlayerAircraft* plane = Controlled();
    switch (h.screenAfterMode) {
    case 1: {
        // The launch starts where the preview plane sits, at its current angle and at the preview
        // spin rate, so the plane leaves from where it was shown.
        h.aircraftX = h.largeSlotX;
        h.aircraftY = h.largeSlotY;
        h.aircraftVX = h.aircraftVY = 0.0;
        h.aircraftBearing = h.largeAngle;
        h.aircraftYawRate = kLargeYawRate;
        h.screenAfterMode = 2;
        // Every pooled particle is reset and marked inactive, so no trail from an earlier launch
        // carries over.
        for (Particle& particle : h.shipSelectParticles) {
            (void)particle.Initialize();
            particle.active = false;
        }
        h.hasAfterburnerParticles = false;
        h.afterburnerParticlesStarted = 0;
        ParticleManager* particles = ParticleManager::particleManager;
        // The plane's exhaust stream is its afterburner trail: two emitters at its first two exhaust points.
        if (plane != nullptr && plane->properties.hasExhaust == 1 && plane->properties.exhaustParticleIndex != kNone
            && particles != nullptr) {
            const uint32_t index = plane->properties.exhaustParticleIndex;
            const ParticlePropertiesResource* record = particles->GetRecord(index);
            h.afterburnerImage = record != nullptr ? particles->GetImage(index) : nullptr;
            if (record != nullptr && h.afterburnerImage != nullptr) {
                h.hasAfterburnerParticles = true;
                h.afterburnerParticleIndex = index;
                ParticleList::SetParticleProperties(&h.afterburnerParticleProperties, record);
                h.afterburnerParticlesRate = plane->properties.exhaustRate;
                float points[3][2];
                std::memcpy(points, plane->properties.exhaustPoints, sizeof(points));
                // The second emitter uses exhaust point 1 only when exhaustSecondPoint is 1.
                // Otherwise both emitters share point 0.
                const int32_t right = plane->properties.exhaustSecondPoint == 1 ? 1 : 0;
                h.afterburnerParticlesLeftXOffset = points[0][0] * h.afterburnerMultiplier;
                h.afterburnerParticlesLeftYOffset = points[0][1] * h.afterburnerMultiplier;
                h.afterburnerParticlesRightXOffset = points[right][0] * h.afterburnerMultiplier;
                h.afterburnerParticlesRightYOffset = points[right][1] * h.afterburnerMultiplier;
            }
        }
        // Before a game, the plane and the view target are moved to the origin, and the target's
        // display position is set to the centre of the game area.
        if (shipSelectIsBeforeGame && plane != nullptr) {
            plane->x = plane->y = 0.0;
            Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
            Transformation::shipTargetDisplayX = gameAreaWidth / 2.0;
            Transformation::shipTargetDisplayY = gameAreaHeight / 2.0;
        }
        // The fractional particle count starts from zero for each launch.
        h.afterburnerParticlesRemaining = 0.0;
        break;
    }
    // Stage 2 lasts exactly one frame. The plane is already drawn in it, but it does not move yet.
    case 2:
        h.screenAfterMode = 3;
        break;
    case 3: {
        // The spin slows by π/4 per second. Starting from kLargeYawRate it stops after one second,
        // and the bearing is then fixed.
        h.aircraftYawRate -= kPi / 4.0 * dt;
        if (h.aircraftYawRate < 0.0)
            h.aircraftYawRate = 0.0;
        h.aircraftBearing += h.aircraftYawRate * dt;
        if (h.aircraftBearing >= 2.0 * kPi)
            h.aircraftBearing -= 2.0 * kPi;
        // The plane accelerates at 512 units per second squared along its bearing. The x part uses
        // sine and the y part cosine, so bearing 0 points straight up.
        h.aircraftVX += 512.0 * std::sin(h.aircraftBearing) * dt;
        h.aircraftVY += 512.0 * std::cos(h.aircraftBearing) * dt;
        h.aircraftX += h.aircraftVX * dt;
        h.aircraftY += h.aircraftVY * dt;
        // The plane counts as gone once it is more than twice its scaled collision radius past any
        // screen edge. For example, radius 20 with multiplier 1 gives a margin of 40.
        const double r = 2.0 * h.afterburnerMultiplier * (plane != nullptr ? plane->collisionRadius : 0.0);
        if (h.aircraftX > screenWidth + r || h.aircraftX < -r || h.aircraftY > screenHeight + r || h.aircraftY < -r)
            h.screenAfterMode = 4;
        break;
    }
    default:
        break;
    }
    // Particles accumulate at dt × multiplier × rate. Each whole unit starts one particle at each
    // emitter, and the fraction carries to the next frame. For example, rate 60 at dt 1/60 gives
    // one pair a frame.
    if (h.screenAfterMode >= 3 && h.hasAfterburnerParticles && plane != nullptr) {
        h.afterburnerParticlesRemaining += dt * h.afterburnerMultiplier * h.afterburnerParticlesRate;
        const double b = h.aircraftBearing;
        const double baseX = h.aircraftX - gameAreaWidth / 2.0 + plane->x;
        const double baseY = h.aircraftY - gameAreaHeight / 2.0 + plane->y;
        while (h.afterburnerParticlesRemaining >= 1.0) {
            h.afterburnerParticlesRemaining -= 1.0;
            const double offsets[2][2] = {{h.afterburnerParticlesLeftXOffset, h.afterburnerParticlesLeftYOffset},
                {h.afterburnerParticlesRightXOffset, h.afterburnerParticlesRightYOffset}};
            for (const auto& offset : offsets) {
                // The exhaust offset is rotated by the bearing and added to the plane's position.
                const double x = baseX + offset[0] * std::cos(b) + offset[1] * std::sin(b);
                const double y = baseY - offset[0] * std::sin(b) + offset[1] * std::cos(b);
                // Each new particle takes the first inactive slot in the pool. When every slot is
                // busy, that particle is not started.
                for (Particle& particle : h.shipSelectParticles) {
                    if (particle.active)
                        continue;
                    particle.StartParticle(h.afterburnerImage, &h.afterburnerParticleProperties, x, y, 0.0, 0.0);
                    ++h.afterburnerParticlesStarted;
                    break;
                }
            }
        }
        // A static batch, reused on every frame of every launch. It is flushed once after all
        // particles are drawn.
        static SpriteQuadBatch batch;
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        for (Particle& particle : h.shipSelectParticles) {
            if (!particle.active)
                continue;
            particle.Update();
            // Update can end a particle, and an ended particle is not drawn.
            if (particle.active)
                particle.Draw(batch);
        }
        batch.Flush();
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The shadow is drawn 16 units right and down, before the plane. Its value falls as the
    // plane's rises: ship value 0 gives 0.5 and ship value 1 gives 0.
    if (h.screenAfterMode >= 2 && h.finalAircraftImage != nullptr) {
        h.finalAircraftImage->Draw(h.aircraftX + 16.0, h.aircraftY - 16.0, h.aircraftBearing, 1.0,
            PlayFieldTransform::Shadow, 0.5 - 0.5 * h.shipTranslucency);
        h.finalAircraftImage->Draw(h.aircraftX, h.aircraftY, h.aircraftBearing, 1.0, PlayFieldTransform::FadeOut,
            h.shipTranslucency);
    }
}

// Hands control to the entry's ladder slot, then refreshes the final image and the multiplier for
// the new plane.
void MakeControlled(uint32_t entry)
{
    HangarState& h = hangar;
    (void)Planes().SetControlledAircraft(h.entries[entry].slot);
    ChooseFinalImage();
}

} // namespace

// A plane with no fuel capacity counts as empty (0). The fraction is not clamped.
double HangarFuelFraction(const PlayerAircraft& plane)
{
    return plane.maximumFuel > 0.0F ? plane.fuel / plane.maximumFuel : 0.0;
}

double HangarShieldFraction(const PlayerAircraft& plane)
{
    return plane.maximumShield > 0.0F ? plane.shield / plane.maximumShield : 0.0;
}

void ShipSelectScreenStart()
{
    LOG_FUNCTION();
    HangarState& h = hangar;
    const double now = Now();
    // Start order matters: the ladder may buy a plane before the controlled plane and its position
    // are read.
    shipSelected = true;
    // This screen's clock runs in real time; a visit from a level in progress hands play back at the play clock's
    // own time when it was left, so every timer in the world resumes where it stood (a jump to the real clock would
    // shift them all by however far the fixed steps had drifted from it, and differently on every run).
    shipSelectStartTime = shipSelectIsBeforeGame ? now : gamePauseTime;
    ExpandDialogControlHorizontally(kStripControl);
    AircraftProgressionManager* ladder = AircraftProgressionManager::aircraftProgressionManager;
    if (ladder != nullptr)
        (void)ladder->AutomaticallyBuyBestPlane();
    PlayerAircraft* plane = Controlled();
    h.currentPlayerShipX = plane != nullptr ? plane->x : 0.0;
    h.currentPlayerShipY = plane != nullptr ? plane->y : 0.0;
    h.desiredPlayerShipX = h.currentPlayerShipX;
    h.desiredPlayerShipY = h.currentPlayerShipY;
    h.shipMoving = false;
    // Only mid-level visits change the plane. A plane still flying gets half a tank, capped at the
    // maximum: for example, 30 of 100 becomes 80, and 70 becomes 100. A lost plane glides to the
    // carrier's next takeoff spot when the carrier gives one; otherwise it stays where it is.
    if (!shipSelectIsBeforeGame && plane != nullptr) {
        if (!plane->lost) {
            plane->fuel += 0.5F * plane->maximumFuel;
            if (plane->fuel > plane->maximumFuel)
                plane->fuel = plane->maximumFuel;
        } else if (Carrier::carrier != nullptr
            && Carrier::carrier->GetNextTakeoffLocation(&h.desiredPlayerShipX, &h.desiredPlayerShipY)) {
            h.shipMoving = true;
        } else {
            h.desiredPlayerShipX = h.currentPlayerShipX;
            h.desiredPlayerShipY = h.currentPlayerShipY;
        }
    }
    // When no glide is set up, both deltas are zero, so the glide leaves the plane in place.
    h.shipMovementDeltaX = h.desiredPlayerShipX - h.currentPlayerShipX;
    h.shipMovementDeltaY = h.desiredPlayerShipY - h.currentPlayerShipY;
    h.shipMovementStartTime = now;
    h.shipMovementEndTime = now + HangarState::kGlideTime;
    isFading = false;
    if (shipSelectIsBeforeGame)
        StartMenuBackground();
    else
        StartMenuBackground(kBackgroundShapesOverScreen, 0);
    h.selectedBearing = h.reservedBearing = 0.0;
    // For a lost plane, the ladder starts and updates the next available aircraft before the final
    // image is chosen.
    if (plane != nullptr && plane->lost && ladder != nullptr) {
        ladder->StartNextAvailableAircraft();
        ladder->UpdateCurrentAircraft();
    }
    ChooseFinalImage();
    LookUpLooks();
    // Makes ShipSelectScreenSetPlanes start the strip at its maximum offset. That function clears
    // the flag again, so later recomputations keep the user's scroll position.
    h.firstOffsetSetting = true;
    ShipSelectScreenSetPlanes();
    SetDefaultOkayButton(kLaunchControl);
    HangarLooks& l = hangarLooks;
    l.platformSelected = ScreenSprite(52032);
    l.platformReserve = ScreenSprite(52033);
    // The platform sprites count as available only when all four are found.
    if (l.platformSelected != nullptr && l.platformReserve != nullptr && ScreenSprite(52034) != nullptr
        && ScreenSprite(52035) != nullptr)
        h.platformsAvailable = true;
    // Only a visit from a level in progress darkens the screen over the world.
    h.darkeningScreen = !shipSelectIsBeforeGame;
    h.darkenStartTime = now;
    h.lighteningScreen = false;
    h.lightenStartTime = 0.0;
    h.fadeTranslucency = 0.0;
    h.shipTranslucency = 0.0;
    SetDialogControlActive(kStripControl, true);
    h.screenAfterMode = 0;
    ShipSelectScreenSetButtons();
    LOG_EXIT();
}

// Rebuilds the hangar's geometry, its list of entries, the controlled plane and the summary line.
// It can run again after a change so that all of these stay consistent.
void ShipSelectScreenSetPlanes()
{
    HangarState& h = hangar;
    h.maximumVelocity = h.maximumYawRate = h.maximumFuelLoad = h.maximumShields = 0.0;
    ControlRectangle preview;
    GetDialogControlRectangle(kPreviewControl, &preview);
    h.largeSlotX = (preview.left + preview.right) / 2.0;
    h.largeSlotY = (preview.bottom + preview.top) / 2.0;
    h.largeAngle = 0.0;
    ControlRectangle strip;
    GetDialogControlRectangle(kStripControl, &strip);
    const double stripMiddle = (strip.bottom + strip.top) / 2.0;
    const HangarLooks& l = hangarLooks;
    h.leftScrollArrowX = strip.left + (l.leftArrow != nullptr ? l.leftArrow->scaledFrameWidth / 2.0 : 0.0);
    h.rightScrollArrowX = strip.right - (l.rightArrow != nullptr ? l.rightArrow->scaledFrameWidth / 2.0 : 0.0);
    h.leftScrollArrowY = h.rightScrollArrowY = stripMiddle;
    h.scrollArrowPulse = h.scrollArrowMove = 0.0;

    PlayerAircraftList& planes = Planes();
    planes.CountAircraft();
    h.numberActiveShips = planes.GetAvailableAircraft();
    h.numberDestroyedShips = planes.GetLostAircraft();
    h.numberEntries = 0;
    h.totalNumberAircraft = 0;
    // At most kMostEntries planes are listed. Any further nodes are neither listed nor counted in
    // the total.
    for (PlayerAircraftList::Node* node = planes.Head(); node != nullptr && h.numberEntries < HangarState::kMostEntries;
         node = node->Next()) {
        PlayerAircraft* plane = &node->element;
        // The total counts active or lost planes. The strip lists only planes that are active, not
        // lost, owned and not blocked.
        if (plane->active || plane->lost)
            ++h.totalNumberAircraft;
        if (!plane->active || plane->lost || !plane->owned || plane->blocked)
            continue;
        HangarEntry& e = h.entries[h.numberEntries];
        e = HangarEntry {};
        e.lost = plane->lost ? 1 : 0;
        e.owned = plane->owned ? 1 : 0;
        e.blocked = plane->blocked ? 1 : 0;
        e.index = h.numberEntries;
        e.plane = plane;
        e.slot = plane->ladderSlot;
        const uint32_t emblem = plane->properties.hasSelectionIcon == 1 ? plane->properties.selectionIcon : 0;
        e.emblem = emblem != 0 ? ScreenSprite(kFirstEmblemID + emblem) : nullptr;
        const double fuel = HangarFuelFraction(*plane), shield = HangarShieldFraction(*plane);
        // A flag is raised when either fuel or shields is at or below the threshold. For example,
        // fuel 0.6 with shields 0.9 sets attention75 but not attention50.
        e.attention50 = fuel <= 0.5 || shield <= 0.5 ? 1 : 0;
        e.attention75 = fuel <= 0.75 || shield <= 0.75 ? 1 : 0;
        // The largest speed, turn rate, fuel and shield among the listed planes.
        h.maximumVelocity = std::fmax(h.maximumVelocity, PlaneSpeed(*plane));
        h.maximumYawRate = std::fmax(h.maximumYawRate, PlaneTurnRate(*plane));
        h.maximumFuelLoad = std::fmax(h.maximumFuelLoad, plane->maximumFuel);
        h.maximumShields = std::fmax(h.maximumShields, plane->maximumShield);
        ++h.numberEntries;
    }
    // The slot width is a fifth of the dialog width, rounded down to a multiple of 8. For example,
    // 640 gives 128, so each box is 126 wide with 2 between boxes.
    const double slotWidth = 8.0 * std::floor(dialogWidth / 5.0 / 8.0);
    const double slotHeight = 8.0 * std::floor(dialogHeight / 8.0);
    h.shipBoxXSize = slotWidth - 2.0;
    h.shipBoxYSize = std::fmin(h.shipBoxXSize, slotHeight - 2.0);
    h.shipAreaCenterX = (strip.left + strip.right) / 2.0;
    h.shipAreaCenterY = stripMiddle;
    h.shipAreaWidth = strip.right - strip.left;
    h.shipAreaHeight = strip.top - strip.bottom;
    const uint32_t n = h.numberEntries;
    for (uint32_t i = 0; i < n; ++i) {
        // Slot centres are relative to the first slot and 2 units apart beyond the box width.
        // slotDisplayOffset is added when they are hit-tested and drawn.
        h.slotCenterX[i] = i * (h.shipBoxXSize + 2.0);
        h.slotCenterY[i] = h.shipAreaCenterY;
    }
    // The strip width is n boxes plus n-1 gaps. For example, 3 boxes of 126 give 382.
    const double stripWidth = n * h.shipBoxXSize + 2.0 * (n > 0 ? n - 1 : 0);
    const double game = gameAreaWidth;
    // A strip wider than its area may scroll between the two offsets. A narrower strip is centred:
    // with a game width of 800, a strip of 382 and a box of 126, the offset is 272 and the centres
    // fall at 272, 400 and 528.
    if (stripWidth > h.shipAreaWidth) {
        h.slotDisplayMinOffset = (h.shipAreaWidth - stripWidth) - (game - strip.right) + h.shipBoxXSize / 2.0;
        h.slotDisplayMaxOffset = strip.left + h.shipBoxXSize / 2.0;
    } else {
        h.slotDisplayMinOffset = h.slotDisplayMaxOffset = (game - stripWidth + h.shipBoxXSize) / 2.0;
    }
    if (h.firstOffsetSetting)
        h.slotDisplayOffset = h.slotDisplayMaxOffset;

    // The controlled plane stays when it is fit to fly; otherwise the fittest listed plane takes over.
    PlayerAircraft* controlled = Controlled();
    const bool keep = controlled != nullptr && !controlled->lost && controlled->owned && !controlled->blocked
        && HangarFuelFraction(*controlled) > 0.75 && HangarShieldFraction(*controlled) > 0.75;
    // If the controlled plane is not kept, the listed plane with the highest fuel plus shield
    // fractions takes over. On a tie, the earlier one wins. If every sum is zero, control does not
    // change.
    if (!keep) {
        int32_t best = -1;
        double bestSum = 0.0;
        for (uint32_t i = 0; i < n; ++i) {
            const double sum = HangarFuelFraction(*h.entries[i].plane) + HangarShieldFraction(*h.entries[i].plane);
            if (sum > bestSum) {
                bestSum = sum;
                best = static_cast<int32_t>(i);
            }
        }
        if (best >= 0)
            MakeControlled(static_cast<uint32_t>(best));
    }

    // For example: "There are 5 planes, 3 active, one destroyed." The joined buffer holds three
    // full parts plus their separators.
    char parts[3][256];
    Part(h.totalNumberAircraft, "There is one plane", "There are %d planes", parts[0], sizeof(parts[0]));
    Part(h.numberActiveShips, "one active", "%d active", parts[1], sizeof(parts[1]));
    Part(h.numberDestroyedShips, "one destroyed", "%d destroyed", parts[2], sizeof(parts[2]));
    char joined[800];
    std::snprintf(joined, sizeof(joined), "%s, %s, %s.", parts[0], parts[1], parts[2]);
    CopyScreenText(joined, h.infoString, sizeof(h.infoString));
    h.firstOffsetSetting = false;
    ClampOffset();
}

// The launch button is shown and active, control 1 is shown, control 2 is hidden, and controls 4
// to 8 are hidden and inactive.
void ShipSelectScreenSetButtons()
{
    SetDialogControlVisible(kLaunchControl, true);
    SetDialogControlActive(kLaunchControl, true);
    SetDialogControlVisible(1, true);
    SetDialogControlVisible(2, false);
    for (int16_t control = 4; control <= 8; ++control) {
        SetDialogControlVisible(control, false);
        SetDialogControlActive(control, false);
    }
}

void ShipSelectScreen()
{
    HangarState& h = hangar;
    const double now = Now();
    const double dt = VideoTimer::videoTimer->GetTimeStep();
    const double x = mouseX;
    // Flips the pointer's y so it grows upward, like the slot centres.
    const double y = static_cast<double>(gameAreaHeight) - mouseY;
    // While the keyboard is choosing, the pointer takes over only after it actually moves.
    const bool pointerMoved = mouseX != h.lastMouseX || mouseY != h.lastMouseY;
    h.lastMouseX = mouseX;
    h.lastMouseY = mouseY;
    DrawBackdrop(now);

    // The oldest event, looked at and left for the dialog update.
    bool clicked = false, doubleClick = false, choose = false;
    MEventQueue* queue = MEventQueue::eventQueue;
    const int32_t n = static_cast<int32_t>(h.numberEntries);
    // The event is only peeked, so the dialog update later in the frame still receives it.
    if (queue != nullptr && queue->EventPending()) {
        const MEventStructure event = queue->PeekNextEvent();
        if (event.type == MEventStructure::kMouseDown) {
            clicked = true;
            // A mouse-down within 0.5 seconds of the one before counts as a double click,
            // whichever entry it lands on. The entry is checked later.
            doubleClick = kDoubleClickTime > event.time - h.lastClickTime;
            h.lastClickTime = event.time;
        } else if (event.type == MEventStructure::kMouseWheel) {
            // The wheel scrolls 8 units a notch, capped at 32 a frame. For example, a delta of 6
            // gives 48, which is capped to 32.
            double step = event.wheelDelta * 8.0;
            step = step < -32.0 ? -32.0 : (step > 32.0 ? 32.0 : step);
            h.slotDisplayOffset += step;
            ClampOffset();
        } else if (event.type == MEventStructure::kKeyDown) {
            const uint32_t key = event.keyCharacter;
            if (key >= kLeftKey && key <= kDownKey) {
                if (n > 0) {
                    h.keyboardSelection = true;
                    MoveKeyboardIndex(static_cast<uint8_t>(key), n);
                    choose = true;
                }
            } else if (key == kSpaceKey && h.keyboardSelection) {
                choose = true;
            }
        }
    }

    // The selected platform turns at π/4 per second (8 seconds a turn). The reserve platforms turn
    // the other way at π/16 per second (32 seconds a turn).
    h.selectedBearing = h.selectedBearing + kPi / 4.0 * dt;
    if (h.selectedBearing >= 2.0 * kPi)
        h.selectedBearing -= 2.0 * kPi;
    h.reservedBearing -= kPi / 16.0 * dt;
    if (h.reservedBearing < 0.0)
        h.reservedBearing += 2.0 * kPi;
    h.largeAngle = Wrap(h.largeAngle + kLargeYawRate * dt);

    // Runs every frame. In stage 0 it neither moves nor draws anything.
    RunLaunch(dt);

    bool launchAsked = false;
    if (h.screenAfterMode == 0) {
        // The keyboard index is the starting choice. A slot under a moving pointer replaces it.
        int32_t hovered = h.keyboardSelection ? h.currentIndexKeyboard : -1;
        int32_t chosen = -1;
        const PlayerAircraft* controlled = Controlled();
        for (int32_t i = 0; i < n; ++i) {
            const double sx = h.slotCenterX[i] + h.slotDisplayOffset;
            const double sy = h.slotCenterY[i];
            if (std::fabs(x - sx) <= h.shipBoxXSize / 2.0 && std::fabs(y - sy) <= h.shipBoxYSize / 2.0
                && (!h.keyboardSelection || pointerMoved)) {
                hovered = i;
                h.keyboardSelection = false;
            }
            if (i == hovered) {
                if (clicked) {
                    chosen = i;
                    // A launch needs a double click whose two clicks both land on the same entry.
                    // lastIndexClicked remembers the first of them.
                    if (doubleClick && h.lastIndexClicked == i)
                        launchAsked = true;
                    else
                        h.lastIndexClicked = i;
                } else if (choose) {
                    chosen = i;
                }
            }
            // Keeps selectedAircraftIndex on the controlled plane's entry for the drawing of each
            // slot.
            if (h.entries[i].plane == controlled)
                h.selectedAircraftIndex = i;
            DrawHangarEntry(static_cast<uint32_t>(i), dt);
        }
        // Clicks on different entries cannot pair into a double click, because the remembered
        // entry is dropped whenever it is no longer hovered.
        if (h.lastIndexClicked != hovered)
            h.lastIndexClicked = -1;
        if (chosen >= 0)
            MakeControlled(static_cast<uint32_t>(chosen));
    } else {
        for (int32_t i = 0; i < n; ++i) {
            h.isInTroublePhase += dt;
            if (h.isInTroublePhase >= 1.0)
                h.isInTroublePhase = 0.0;
        }
    }

    // The summary line is drawn 32 units up, centred on the strip, fading with the plane.
    if (TextRenderer* renderer = TextRenderer::textRenderer; renderer != nullptr && renderer->IsInitialized())
        renderer->DrawTextString(h.infoString, kLargeFont, h.shipAreaCenterX, 32.0, kScreenCoordinates, kJustifyCenter,
            1.0, 1.0, 0.0, h.shipTranslucency, 1.0);

    int16_t itemOver = -1;
    int16_t activated = -1;
    // Dialog controls react only while idle and not fading, so nothing can be pressed during a
    // launch or a fade.
    if (!isFading && h.screenAfterMode == 0)
        activated = UpdateDialogControls(&itemOver, nullptr);
    if (itemOver == kStripControl) {
        // Within 256 units of an edge, the strip scrolls at 3 units per second for each unit
        // closer to that edge. For example, x=56 gives 600 per second toward the right. In the
        // middle, the offset is truncated to a whole number.
        double v = 0.0;
        if (x < 256.0)
            v = 3.0 * (256.0 - x);
        else if (x > gameAreaWidth - 256.0)
            v = 3.0 * (gameAreaWidth - 256.0 - x);
        else
            h.slotDisplayOffset = std::trunc(h.slotDisplayOffset);
        h.slotDisplayOffset += v * dt;
        ClampOffset();
    }
    // The arrow pulse makes 4 cycles a second, and the arrow motion wraps twice a second.
    h.scrollArrowPulse += 8.0 * kPi * dt;
    if (h.scrollArrowPulse >= 2.0 * kPi)
        h.scrollArrowPulse -= 2.0 * kPi;
    h.scrollArrowMove += 2.0 * dt;
    if (h.scrollArrowMove >= 1.0)
        h.scrollArrowMove -= 1.0;
    if (h.screenAfterMode == 0)
        DrawHangarScrollArrows();

    if (programQuitting && !isFading) {
        if (FaderList::faderList != nullptr)
            FaderList::faderList->StartMassFadeIn();
        isFading = true;
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
        FadeOutPlayingMusicTrack();
        comingMode = kQuitMode;
    } else if (isFading) {
        if ((FaderList::faderList == nullptr || FaderList::faderList->IsDoneFading()) && !h.lighteningScreen
            && !h.shipMoving)
            requestedMode = comingMode;
    } else if (h.screenAfterMode == 4) {
        comingMode = kPlayMode;
        if (shipSelectIsBeforeGame) {
            if (FaderList::faderList != nullptr)
                FaderList::faderList->StartMassFadeIn();
        } else {
            h.lighteningScreen = true;
            h.darkeningScreen = false;
            h.lightenStartTime = now;
        }
        isFading = true;
    } else if (h.screenAfterMode == 0 && (activated == kLaunchControl || launchAsked || PlayHooksDriveTheRun())) {
        h.screenAfterMode = 1;
    }
    EndMenuScreenFrame();
}

// Nothing is released here. The hangar state stays as it is until the next start sets it again.
void ShipSelectScreenEnd()
{
}
