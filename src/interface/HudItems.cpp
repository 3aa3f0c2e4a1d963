// The HUD placards: start-up, the missile warning's slide and blink, the talking heads' timeline and drawing.
#include "interface/HudItems.h"

#include "audio/SoundEffects.h"
#include "display/DisplayControl.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

// Sprite resource IDs per enemy index; many entries are the same in both tables (indices 6 to 23,
// for example), so those enemies show one image whichever table is chosen.
const uint32_t HudItems::kEnemyNormalIDs[kEnemyTypes] = {54000, 54002, 54004, 54005, 54007, 54009, 54011, 54012,
    54013, 54014, 54015, 54016, 54017, 54018, 54019, 54020, 54021, 54022, 54023, 54024, 54025, 54026, 54027, 54028,
    54029, 54031, 54033, 54035, 54037, 54039, 54041, 56000};
const uint32_t HudItems::kEnemyMadIDs[kEnemyTypes] = {54001, 54003, 54004, 54006, 54008, 54010, 54011, 54012,
    54013, 54014, 54015, 54016, 54017, 54018, 54019, 54020, 54021, 54022, 54023, 54024, 54025, 54026, 54027, 54028,
    54030, 54032, 54034, 54036, 54038, 54040, 54042, 56001};

HudItems hudItems;
HudItems* HudItems::hudItems = &::hudItems;

namespace {

// A face frame lasts 0.15 s plus up to 0.1 s of random jitter.
constexpr double kFaceFrameTime = 0.15;
constexpr double kFaceFrameJitter = 0.1;
// Fade strength of the missile placard between blinks; during a blink it is drawn without fade.
constexpr double kPlacardStrength = 0.75;
constexpr double kBlinkPause = 0.2;

// One step of a talking face: off the ends inward, elsewhere up or down by a coin.
uint32_t NextFaceFrame(uint32_t frame, uint32_t count)
{
    if (count < 2)
        return 0;
    if (frame == 0)
        return 1;
    if (frame >= count - 1)
        return count - 2;
    return RandomNumber::CoinOf(RandomNumber::Crank()) ? frame + 1 : frame - 1;
}

} // namespace

HudItems::HudItems() = default;

bool HudItems::Initialize(uint32_t firstVixID, uint32_t missileID, uint32_t noiseID, uint32_t bossDisplaySpriteID)
{
    LOG_FUNCTION();
    // Cleared first, so every other method stays inert unless all the lookups below succeed.
    initialized = false;
    secondFlag = false;
    if (!CacheSingletonPointer(spriteManager, SpriteManager::spriteManager, "SpriteManager")
        || !CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(displayControl, DisplayControl::displayControl, "DisplayControl")
        || !CacheSingletonPointer(soundEffects, SoundEffects::soundEffects, "SoundEffects")
        || !CacheSingletonPointer(textRenderer, TextRenderer::textRenderer, "TextRenderer"))
        return LOG_FAILURE(false);
    firstVixPlacardID = firstVixID;
    missilePlacardID = missileID;
    noisePlacardID = noiseID;
    for (uint32_t i = 0; i < kVixTypes; ++i) {
        vixPlacards[i] = spriteManager->GetSpriteFromResourceID(firstVixID + i);
        if (vixPlacards[i] == nullptr) {
            LOG_VALUE("Could not get the Vix placard image %d.", firstVixID + i);
            return LOG_FAILURE(false);
        }
    }
    for (uint32_t i = 0; i < kEnemyTypes; ++i) {
        enemyNormal[i] = spriteManager->GetSpriteFromResourceID(kEnemyNormalIDs[i]);
        if (enemyNormal[i] == nullptr) {
            LOG_VALUE("Could not get the enemy placard image %d.", kEnemyNormalIDs[i]);
            return LOG_FAILURE(false);
        }
        enemyMad[i] = spriteManager->GetSpriteFromResourceID(kEnemyMadIDs[i]);
        if (enemyMad[i] == nullptr) {
            LOG_VALUE("Could not get the enemy placard image %d.", kEnemyMadIDs[i]);
            return LOG_FAILURE(false);
        }
    }
    missilePlacard = spriteManager->GetSpriteFromResourceID(missileID);
    if (missilePlacard == nullptr) {
        LOG_MESSAGE("Could not get the missile placard image.");
        return LOG_FAILURE(false);
    }
    noisePlacard = spriteManager->GetSpriteFromResourceID(noiseID);
    if (noisePlacard == nullptr) {
        LOG_MESSAGE("Could not get the HUD noise placard image.");
        return LOG_FAILURE(false);
    }
    const double W = displayControl->gameWidth;
    const double H = displayControl->gameHeight;
    // Insets depend only on the game width: 1300 gives insetX 24 and insetY 4, 1100 gives 4 and 4,
    // and 800 gives 4 and 24.
    insetX = W > 1200.0 ? 24.0 : 4.0;
    insetY = W > 1000.0 ? 4.0 : 24.0;
    // The placards are animated sheets: one frame is what is drawn.
    farX = insetX + noisePlacard->scaledFrameWidth;
    farY = insetY + noisePlacard->scaledFrameHeight;
    vixCentreX = insetX + vixPlacards[0]->scaledFrameWidth / 2.0;
    vixCentreY = insetY + vixPlacards[0]->scaledFrameHeight / 2.0;
    enemyCentreX = insetX + enemyNormal[0]->scaledFrameWidth / 2.0;
    enemyCentreY = insetY + enemyNormal[0]->scaledFrameHeight / 2.0;
    noiseCentreX = insetX + noisePlacard->scaledFrameWidth / 2.0;
    noiseCentreY = insetY + noisePlacard->scaledFrameHeight / 2.0;
    const SpriteImage* bossDisplay = spriteManager->GetSpriteFromResourceID(bossDisplaySpriteID);
    // Without a boss display image the height is 0, so the lowered position equals the normal
    // shown one.
    bossDisplayHeight = bossDisplay != nullptr ? bossDisplay->scaledFrameHeight : 0.0;
    bossDisplayShown = false;
    // The placard's centre is hidden half a frame above the top edge and shown half a frame below
    // it. For example, H 768 and frame height 64 give hiddenY 800, shownY 736 and dy −64.
    const double h = missilePlacard->scaledFrameHeight / 2.0;
    hiddenX = W / 2.0;
    hiddenY = H + h;
    shownX = W / 2.0;
    shownY = H - h;
    loweredShownY = H - h - bossDisplayHeight;
    shownYInUse = shownY;
    // The slide is purely vertical, since shownX equals hiddenX.
    dx = 0.0;
    dy = shownY - hiddenY;
    loweredDy = loweredShownY - hiddenY;
    dyInUse = dy;
    missileX = hiddenX;
    missileY = hiddenY;
    missileState = kMissileHidden;
    placardFade = 1.0;
    noiseFade = 0.8;
    noisePhase = 0.0;
    noiseFrame = 0;
    noiseFrameRate = noisePlacard->frameRate;
    noiseFrameCount = noisePlacard->frameCount;
    entryState = kIdle;
    entryKind = 0;
    initialized = true;
    LOG_RETURN(true);
}

void HudItems::StartMissileEntry()
{
    if (!initialized)
        return;
    const double now = videoTimer->gameTime;
    // Starting from hidden also starts a blink at once. A call while entering or shown does
    // nothing.
    if (missileState == kMissileHidden) {
        missileX = hiddenX;
        missileY = hiddenY;
        missileEntryStart = now;
        missileEntryEnd = now + kMissileTravel;
        missileState = kMissileEntering;
        blinkStart = now;
        blinkEnd = now + kBlinkLength;
    } else if (missileState == kMissileLeaving) {
        // Turned around where it is: the way back takes as long as the way out so far.
        missileEntryStart = 2.0 * now - missileLeaveEnd;
        // The cosine ease reaches 1 in exactly kMissileTravel, and f(0.8 − s) = 1 − f(s). If
        // leaving began 0.3 s ago, the entry clock starts 0.5 s in, and the position matches the
        // leaving one with no jump.
        missileEntryEnd = missileEntryStart + kMissileTravel;
        missileState = kMissileEntering;
    }
}

void HudItems::StartMissileExit()
{
    if (videoTimer == nullptr)
        return;
    const double now = videoTimer->gameTime;
    // Leaving starts only from shown or entering; hidden and already leaving placards are left as
    // they are.
    if (missileState == kMissileShown) {
        missileX = shownX;
        missileY = shownYInUse;
        missileLeaveStart = now;
        missileLeaveEnd = now + kMissileTravel;
        missileState = kMissileLeaving;
    } else if (missileState == kMissileEntering) {
        // Mirror of the turn-around in StartMissileEntry: the leave clock is set so the eased
        // position carries on from where the entry had got to.
        missileLeaveStart = 2.0 * now - missileEntryEnd;
        missileLeaveEnd = missileLeaveStart + kMissileTravel;
        missileState = kMissileLeaving;
    }
}

bool HudItems::StartEntry(uint32_t soundIndex, double* durationOut, double delay, SpriteImage* image,
    double* duration)
{
    // Accepted only when idle or settling; a new entry during settling restarts the whole
    // timeline.
    if (!initialized || (entryState != kIdle && entryState != kSettling))
        return false;
    double d = 0.0;
    // The line's length comes back in d; when the sound does not start, no state changes.
    if (!soundEffects->PlaySound(soundIndex, SoundEffectsPriority::NeverCutOff, &d, delay, nullptr))
        return false;
    if (durationOut != nullptr)
        *durationOut = d;
    *duration = d;
    const double now = videoTimer->gameTime;
    // Timeline, for a line of d = 2 s: static rises until +0.5, the face fades in until +1.0,
    // talking until +3.05, a pause until +3.55, the face fades out until +4.05, and static settles
    // until +6.55.
    t[0] = now;
    t[1] = t[0] + 0.5;
    t[2] = t[1] + 0.5;
    t[3] = t[2] + d + 0.05;
    t[4] = t[3] + 0.5;
    t[5] = t[4] + 0.5;
    t[6] = t[5] + 2.5;
    placardFade = 1.0;
    entryState = kStaticRising;
    (void)image;
    return true;
}

void HudItems::StartVixEntry(HudVixType character, uint32_t soundIndex, double* durationOut, double delay)
{
    // An out-of-range character, or a call before initialisation, is ignored.
    if (character >= kVixTypes || !initialized)
        return;
    if (!StartEntry(soundIndex, durationOut, delay, vixPlacards[character], &vixDuration))
        return;
    entryKind = 0;
    vixType = character;
    vixFrameCount = vixPlacards[character]->frameCount;
    vixHasFrames = vixFrameCount != 0;
    vixFrame = 0;
    // The first mouth movement comes one frame time after the start, not at once.
    vixNextFrameTime = videoTimer->gameTime + kFaceFrameTime;
}

void HudItems::StartEnemyEntry(HudEnemyType enemy, uint32_t soundIndex, double* durationOut, double delay,
    bool* flag, bool normalImage)
{
    if (enemy >= kEnemyTypes || !initialized)
        return;
    // normalImage chooses between the two tables for the same enemy index.
    SpriteImage* image = normalImage ? enemyNormal[enemy] : enemyMad[enemy];
    if (!StartEntry(soundIndex, durationOut, delay, image, &enemyDuration))
        return;
    entryKind = 1;
    enemyType = enemy;
    enemyFlag = flag;
    enemyImage = image;
    enemyFrameCount = image->frameCount;
    enemyHasFrames = enemyFrameCount != 0;
    enemyFrame = 0;
    enemyNextFrameTime = videoTimer->gameTime + kFaceFrameTime;
}

void HudItems::UpdateMissile(double now)
{
    if (missileState == kMissileEntering || missileState == kMissileLeaving) {
        // The lowered target is taken up only while the placard slides; a placard at rest keeps
        // the y it arrived at.
        shownYInUse = bossDisplayShown ? loweredShownY : shownY;
        dyInUse = bossDisplayShown ? loweredDy : dy;
    }
    // 1.25π × kMissileTravel (0.8 s) = π, so (1 − cos)/2 eases from 0 to 1 over exactly one
    // travel.
    const double pace = 1.25 * std::numbers::pi;
    if (missileState == kMissileEntering) {
        if (now >= missileEntryEnd) {
            missileX = shownX;
            missileY = shownYInUse;
            missileState = kMissileShown;
        } else {
            const double f = (1.0 - std::cos(pace * (now - missileEntryStart))) / 2.0;
            missileX = hiddenX + dx * f;
            missileY = hiddenY + dyInUse * f;
        }
    } else if (missileState == kMissileLeaving) {
        if (now >= missileLeaveEnd) {
            missileX = hiddenX;
            missileY = hiddenY;
            missileState = kMissileHidden;
        } else {
            const double f = (1.0 - std::cos(pace * (now - missileLeaveStart))) / 2.0;
            missileX = shownX - dx * f;
            missileY = shownYInUse - dyInUse * f;
        }
    }
    // Blinks repeat on their own: 0.15 s on, then 0.2 s off, a 0.35 s cycle. Only Draw skips them
    // while the placard is hidden.
    if (now >= blinkEnd + kBlinkPause) {
        blinkStart = now;
        blinkEnd = now + kBlinkLength;
    }
}

void HudItems::UpdateEntry(double now)
{
    switch (entryState) {
    case kStaticRising:
        // Over 0.5 s this goes from 0.8 to 0 (0.8 − 1.6 × 0.5).
        noiseFade = 0.8 - 1.6 * (now - t[0]);
        if (now >= t[1]) {
            placardFade = 1.0;
            noiseFade = 0.0;
            entryState = kFaceIn;
        }
        break;
    case kFaceIn:
        // The two fades cross over 0.5 s: noise goes from 0 to 1 while the face goes from 1 to 0.
        noiseFade = 2.0 * (now - t[1]);
        placardFade = 1.0 - 2.0 * (now - t[1]);
        if (now >= t[2]) {
            placardFade = 0.0;
            noiseFade = 0.8;
            entryState = kTalking;
        }
        break;
    case kTalking:
        AnimateFace(now);
        // t[3] is 0.05 s after the line's length has run from the moment the face is fully in.
        if (now >= t[3]) {
            enemyFrame = 0;
            entryState = kAfterLine;
        }
        break;
    case kAfterLine:
        if (now >= t[4]) {
            vixFrame = 0;
            enemyFrame = 0;
            entryState = kFaceOut;
        }
        break;
    case kFaceOut:
        // The reverse of kFaceIn: noise goes from 1 back to 0 and the face from 0 to 1.
        noiseFade = 1.0 - 2.0 * (now - t[4]);
        placardFade = 2.0 * (now - t[4]);
        if (now >= t[5]) {
            placardFade = 1.0;
            noiseFade = 0.0;
            entryState = kSettling;
        }
        break;
    case kSettling:
        // Over the 2.5 s from t[5] to t[6], the noise returns to its resting 0.8.
        noiseFade = 0.8 * (now - t[5]) / 2.5;
        if (now >= t[6]) {
            placardFade = 1.0;
            noiseFade = 0.8;
            entryState = kIdle;
        }
        break;
    default:
        break;
    }
}

void HudItems::AnimateFace(double now)
{
    if (entryKind == 0) {
        if (now < vixNextFrameTime)
            return;
        // The next frame comes 0.15 to 0.25 s from now. A companion sheet with fewer than two
        // frames stays on 0 through NextFaceFrame.
        vixNextFrameTime = now + kFaceFrameTime + kFaceFrameJitter * RandomNumber::Fraction();
        vixFrame = NextFaceFrame(vixFrame, vixFrameCount);
    } else {
        if (now < enemyNextFrameTime || !enemyHasFrames)
            return;
        enemyNextFrameTime = now + kFaceFrameTime + kFaceFrameJitter * RandomNumber::Fraction();
        enemyFrame = NextFaceFrame(enemyFrame, enemyFrameCount);
    }
}

void HudItems::AnimateNoise()
{
    // A noise sheet with zero or one frame keeps frame 0.
    if (noiseFrameCount <= 1)
        return;
    // The phase gains rate × step each tick. At 12 frames/s and a 1/60 s step it gains 0.2, so the
    // frame changes every fifth tick, at most once per call.
    noisePhase += noiseFrameRate * videoTimer->GetTimeStep();
    if (noisePhase < 1.0)
        return;
    noisePhase -= 1.0;
    uint32_t next = noiseFrame;
    // Random frames are drawn until one differs from the current one; the count check above
    // guarantees a second frame exists.
    while (next == noiseFrame)
        next = static_cast<uint32_t>(noiseFrameCount * RandomNumber::Fraction());
    noiseFrame = next;
}

void HudItems::Update()
{
    if (!initialized)
        return;
    const double now = videoTimer->gameTime;
    // Missile, entry timeline, then noise; all three read the same game time.
    UpdateMissile(now);
    UpdateEntry(now);
    AnimateNoise();
}

void HudItems::Draw()
{
    if (!initialized)
        return;
    const double now = videoTimer->gameTime;
    if (missileState != kMissileHidden) {
        // Inside the blink window the placard is drawn unfaded, and at kPlacardStrength otherwise.
        if (now >= blinkStart && now < blinkEnd)
            missilePlacard->Draw(missileX, missileY, 0.0);
        else
            missilePlacard->Draw(missileX, missileY, 0.0, 1.0, PlayFieldTransform::FadeOut, kPlacardStrength);
    }
    // States kFaceIn through kFaceOut include kTalking and kAfterLine, so the face stays up for
    // the whole line.
    const bool faceShown = entryState >= kFaceIn && entryState <= kFaceOut;
    if (faceShown) {
        if (entryKind == 0)
            vixPlacards[vixType]->Draw(vixCentreX, vixCentreY, static_cast<uint16_t>(vixFrame), 0.0, 1.0,
                PlayFieldTransform::FadeOut, placardFade);
        else if (enemyImage != nullptr)
            enemyImage->Draw(enemyCentreX, enemyCentreY, static_cast<uint16_t>(enemyFrame), 0.0, 1.0,
                PlayFieldTransform::FadeOut, placardFade);
    }
    // The noise is left out only while talking and after the line, so the face is shown alone
    // during speech.
    if (entryState == kIdle || entryState == kStaticRising || entryState == kFaceIn || entryState == kFaceOut
        || entryState == kSettling)
        noisePlacard->Draw(noiseCentreX, noiseCentreY, static_cast<uint16_t>(noiseFrame), 0.0, 1.0,
            PlayFieldTransform::FadeOut, noiseFade);
    // Textures are off for the plain coloured border quads and switched back on at the end.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Border colour: green for the companion, red for an enemy, dim blue when no face is shown.
    if (faceShown && entryKind == 0)
        glColor4d(0.0, 1.0, 0.0, 0.75);
    else if (faceShown)
        glColor4d(1.0, 0.0, 0.0, 0.75);
    else
        glColor4d(0.0, 0.0, 1.0, 0.25);
    // Four one-unit strips: bottom, top, left and right. The top and bottom strips are inset by
    // one unit so they do not overlap the sides.
    const double x0 = insetX, y0 = insetY, x1 = farX, y1 = farY;
    glBegin(GL_QUADS);
    glVertex2d(x0 + 1.0, y0), glVertex2d(x1 - 1.0, y0), glVertex2d(x1 - 1.0, y0 + 1.0), glVertex2d(x0 + 1.0, y0 + 1.0);
    glVertex2d(x0 + 1.0, y1 - 1.0), glVertex2d(x1 - 1.0, y1 - 1.0), glVertex2d(x1 - 1.0, y1), glVertex2d(x0 + 1.0, y1);
    glVertex2d(x0, y0), glVertex2d(x0 + 1.0, y0), glVertex2d(x0 + 1.0, y1), glVertex2d(x0, y1);
    glVertex2d(x1 - 1.0, y0), glVertex2d(x1, y0), glVertex2d(x1, y1), glVertex2d(x1 - 1.0, y1);
    glEnd();
    // The colour is reset to opaque white so later textured drawing is not tinted.
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
}
