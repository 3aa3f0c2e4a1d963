// The billboard: slot lookup, the entry, hold and exit curves, and the drawing.
#include "shell/Billboard.h"

#include "shell/GameControl.h"

#include "audio/SoundEffects.h"
#include "display/DisplayControl.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"

#include <algorithm>

// The one object the game uses; the static pointer names it, so other code reaches it through
// Billboard::billboard.
Billboard billboard;
Billboard* Billboard::billboard = &::billboard;

namespace {

struct MoveTiming {
    double entry;
    double soundOffset;
    double exit;
};
// Entering from the right for 0..2, from the left for 3..5; the farther the hold place, the longer the way in.
constexpr MoveTiming kMoves[6] = {
    {0.6, 0.3, 1.0}, {0.8, 0.4, 0.8}, {1.0, 0.5, 0.6}, {1.0, 0.5, 0.6}, {0.8, 0.4, 0.8}, {0.6, 0.3, 1.0},
};

} // namespace

Billboard::Billboard() = default;

bool Billboard::Initialize()
{
    LOG_FUNCTION();
    initialized = false;
    if (!CacheSingletonPointer(spriteManager, SpriteManager::spriteManager, "SpriteManager")
        || !CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(gameControl, GameControl::gameControl, "GameControl")
        || !CacheSingletonPointer(displayControl, DisplayControl::displayControl, "DisplayControl")
        || !CacheSingletonPointer(soundEffects, SoundEffects::soundEffects, "SoundEffects")
        || !CacheSingletonPointer(textRenderer, TextRenderer::textRenderer, "TextRenderer"))
        return LOG_FAILURE(false);
    // The billboard works in game coordinates: the screen is taken as 0..gameWidth by
    // 0..gameHeight, read once here.
    screenLeft = 0.0;
    screenTop = 0.0;
    screenRight = displayControl->gameWidth;
    screenBottom = displayControl->gameHeight;
    state = kIdle;
    initialized = true;
    LOG_RETURN(true);
}

void Billboard::StartBillboardEntry(BillboardEventType newEvent, double delay)
{
    // An event index of kEvents or more is dropped before it can index the level's slot table.
    if (!initialized || state != kIdle || newEvent >= kEvents)
        return;
    const GameLevel& level = gameControl->gameLevel;
    if (!level.anyBillboardUsable)
        return;
    const GameLevel::BillboardSlot& slot = level.billboards[newEvent];
    // The slot's image is looked up now: the level's table may have been built before a later load replaced
    // the sprite it pointed at.
    SpriteImage* slotImage = slot.usable && slot.hasImage ? spriteManager->GetSpriteImage(slot.imageIndex) : nullptr;
    if (slotImage == nullptr)
        return;
    event = newEvent;
    StartBillboardEntry(slotImage, static_cast<BillboardMoveType>(slot.moveType),
        slot.hasSound ? slot.soundIndex : GameLevel::kNone, slot.displayTime, slot.size, delay);
}

void Billboard::StartBillboardEntry(SpriteImage* newImage, BillboardMoveType move, uint32_t newSoundIndex,
    double newDisplayTime, double sizePercent, double delay)
{
    if (!initialized || newImage == nullptr || state != kIdle)
        return;
    // Move types index kMoves, which has six rows, so anything above 5 falls back to 1.
    if (move > kLeftToRightLeftEdge)
        move = kRightToLeftCenter;
    image = newImage;
    // Worked example: size 100 and a sheet 200 wide give width 200, halfWidth 100 and margin 10.
    scale = sizePercent / 100.0;
    width = scale * image->sheetWidth;
    halfWidth = width * 0.5;
    margin = halfWidth * 0.1;
    moveType = move;
    soundIndex = newSoundIndex;
    double soundLength = 0.0;
    // When a duration is known the sound starts at once, at call time, not after `delay`; below,
    // the picture stays as long as the sound or the requested time, whichever is longer.
    if (soundEffects->GetSoundEffectDuration(soundIndex, &soundLength)) {
        displayTime = soundLength;
        (void)soundEffects->PlaySoundEffectResource(soundIndex, SoundEffectsPriority::NeverCutOff, nullptr, 0.0,
            false, nullptr);
    } else {
        displayTime = kSilentDisplayTime;
    }
    displayTime = std::max(displayTime, newDisplayTime);

    const double now = videoTimer->gameTime;
    const MoveTiming& timing = kMoves[move];
    const double L = screenLeft, R = screenRight;
    const double h = halfWidth, m = margin;
    const double midY = (screenTop + screenBottom) / 2.0;
    const bool fromRight = move <= kRightToLeftLeftEdge;
    entryDuration = timing.entry;
    exitDuration = timing.exit;
    entryStartTime = now + delay;
    holdStartTime = entryStartTime + entryDuration;
    // Worked example for move 0, no delay, time T and a 1.5 s sound: hold starts at T + 0.6,
    // showUntilTime is T + 1.8, the two-second minimum makes holdEndTime T + 2.6, the drift is 2.0
    // x 16 = 32 and the exit ends at T + 3.6.
    showUntilTime = entryStartTime + timing.soundOffset + displayTime;
    holdEndTime = std::max(showUntilTime, holdStartTime + kMinimumHold);
    driftDistance = (holdEndTime - holdStartTime) * kDriftSpeed;
    exitEndTime = holdEndTime + exitDuration;
    const double d = driftDistance;
    // The picture starts and ends just off screen, its centre a half width beyond the edge; on a
    // 640-wide screen with the sizes above, move 0 enters at 740 and leaves at -100.
    entryStartX = fromRight ? R + h : L - h;
    switch (move) {
    // The near-edge moves (0 and 5) start their hold a half width plus margin inside the edge and
    // drift away from it (530 then 498 above); the far-edge moves (2 and 3) add the drift so it
    // finishes at that spot; the centre moves straddle the middle by half the drift.
    case kRightToLeftRightEdge: holdStartX = R - h - m; break;
    case kRightToLeftCenter: holdStartX = (L + R) / 2.0 + d / 2.0; break;
    case kRightToLeftLeftEdge: holdStartX = (L + h + m) + d; break;
    case kLeftToRightRightEdge: holdStartX = (R - h - m) - d; break;
    case kLeftToRightCenter: holdStartX = (L + R) / 2.0 - d / 2.0; break;
    case kLeftToRightLeftEdge: holdStartX = L + h + m; break;
    }
    holdEndX = fromRight ? holdStartX - d : holdStartX + d;
    exitEndX = fromRight ? L - h : R + h;
    entryStartY = holdStartY = holdEndY = exitEndY = midY;
    // Quadratics through the start and the hold place, leaving the first and meeting the second at drift speed.
    entryA = entryStartX + kDriftSpeed - holdStartX;
    entryB = (entryStartX - holdStartX) * -2.0 - kDriftSpeed;
    // Check: at u = 0 the entry curve gives entryC, the start; at u = 1, entryA + entryB + entryC
    // works out to holdStartX.
    entryC = entryStartX;
    // At u = 0 the exit curve gives exitC, the place where the drift left off.
    exitA = -kDriftSpeed - holdEndX + exitEndX;
    exitB = -kDriftSpeed;
    exitC = holdEndX;
    x = entryStartX;
    y = entryStartY;
    // Nothing moves until Update sees the game clock pass entryStartTime.
    state = kWaiting;
}

void Billboard::Stop()
{
    // Dropping the image also keeps Draw from using it.
    state = kIdle;
    image = nullptr;
}

void Billboard::Update()
{
    if (!initialized || state == kIdle)
        return;
    const double now = videoTimer->gameTime;
    const bool fromRight = moveType <= kRightToLeftLeftEdge;
    switch (state) {
    case kWaiting:
        if (now >= entryStartTime) {
            state = kEntering;
            x = entryStartX;
            y = entryStartY;
            fade = 1.0;
            // The invincibility runs from now to the end of the exit, so it covers the whole time
            // the picture is on its way across.
            if (startInvincibility != nullptr)
                startInvincibility(exitEndTime - now);
        }
        break;
    case kEntering: {
        // u runs from 0 to 1 over the entry; fade goes from 1 to 0 as (1 - u) squared.
        const double u = (now - entryStartTime) / entryDuration;
        if (u < 1.0) {
            x = entryA * u * u + entryB * u + entryC;
            y = holdStartY;
            fade = (1.0 - u) * (1.0 - u);
        } else {
            // Past the end the values snap to the hold place rather than following the curve
            // beyond u = 1.
            state = kHolding;
            x = holdStartX;
            y = holdStartY;
            fade = 0.0;
        }
        break;
    }
    case kHolding:
        if (now < holdEndTime) {
            // The drift is kDriftSpeed game units per second, so at holdEndTime it has covered
            // exactly driftDistance.
            const double drift = (now - holdStartTime) * kDriftSpeed;
            x = fromRight ? holdStartX - drift : holdStartX + drift;
            y = holdEndY;
            fade = 0.0;
        } else {
            state = kLeaving;
            x = holdEndX;
            y = holdEndY;
            fade = 0.0;
        }
        break;
    case kLeaving: {
        // The same form as the entry; fade climbs back from 0 to 1 as u squared.
        const double u = (now - holdEndTime) / exitDuration;
        if (u < 1.0) {
            x = exitA * u * u + exitB * u + exitC;
            y = holdEndY;
            fade = u * u;
        } else {
            // Back in kIdle, so StartBillboardEntry accepts the next event.
            state = kIdle;
            x = exitEndX;
            y = exitEndY;
            fade = 1.0;
        }
        break;
    }
    default:
        break;
    }
}

void Billboard::Draw() const
{
    // Idle and waiting billboards are not drawn.
    if (!initialized || image == nullptr || state < kEntering)
        return;
    // The last value goes from 0.25 while holding (fade 0) to 1 at fade 1.
    image->Draw(x, y, 0.0, scale, PlayFieldTransform::FadeOut, 0.25 + 0.75 * fade);
}
