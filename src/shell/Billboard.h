// The billboard: one picture of a level event at a time, sliding in across the middle of the screen with its
// sound, drifting while it holds, and sliding out; the player's plane is invincible meanwhile.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>

class DisplayControl;
class GameControl;
class SoundEffects;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

// BillboardEventType: the index of the level's billboard slot (0 level start, 1 restart, 2 damage, 3..19 the
// stage machine's events). BillboardMoveType: where it enters, holds and leaves (table in the source).
using BillboardEventType = uint32_t;
enum BillboardMoveType : uint32_t {
    kRightToLeftRightEdge = 0,
    kRightToLeftCenter = 1,
    kRightToLeftLeftEdge = 2,
    kLeftToRightRightEdge = 3,
    kLeftToRightCenter = 4,
    kLeftToRightLeftEdge = 5,
};

// One global object (`Billboard::billboard`). Events arriving while one shows are dropped, not queued. Timing
// follows the game clock. Main thread only.
class Billboard {
public:
    enum State : uint32_t { kIdle = 0, kWaiting = 1, kEntering = 2, kHolding = 3, kLeaving = 4 };
    static constexpr uint32_t kEvents = 20;
    static constexpr double kDriftSpeed = 16.0;
    static constexpr double kMinimumHold = 2.0;
    static constexpr double kSilentDisplayTime = 2.0;

    Billboard();

    // Takes the singletons and the display's size; false (logged) on a missing one.
    [[nodiscard]] bool Initialize();
    // The current level's slot `event`; ignored when not idle, out of range or the slot is not usable.
    void StartBillboardEntry(BillboardEventType event, double delay);
    // Ignored when not initialised, without an image or when not idle. A move type above 5 is taken as 1.
    void StartBillboardEntry(SpriteImage* image, BillboardMoveType move, uint32_t soundIndex, double displayTime,
        double sizePercent, double delay);
    void Update();
    void Draw() const;
    [[nodiscard]] bool IsIdle() const { return state == kIdle; }
    // Ends any billboard at once and lets its image go: a new level or game may free the images it showed.
    void Stop();

    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    GameControl* gameControl = nullptr;
    DisplayControl* displayControl = nullptr;
    SoundEffects* soundEffects = nullptr;
    TextRenderer* textRenderer = nullptr;
    bool initialized = false;
    uint32_t state = kIdle;
    SpriteImage* image = nullptr;
    double width = 0.0, halfWidth = 0.0, margin = 0.0;
    double x = 0.0, y = 0.0;
    double fade = 1.0;
    BillboardMoveType moveType = kRightToLeftRightEdge;
    BillboardEventType event = 0;
    double scale = 1.0;
    double entryStartX = 0.0, entryStartY = 0.0, entryStartTime = 0.0, entryDuration = 0.0;
    double entryA = 0.0, entryB = 0.0, entryC = 0.0;
    double holdStartX = 0.0, holdStartY = 0.0, holdStartTime = 0.0, driftDistance = 0.0;
    double holdEndX = 0.0, holdEndY = 0.0, holdEndTime = 0.0;
    double exitEndX = 0.0, exitEndY = 0.0, exitEndTime = 0.0, exitDuration = 0.0;
    double exitA = 0.0, exitB = 0.0, exitC = 0.0;
    uint32_t soundIndex = 0;
    double displayTime = 0.0;
    double showUntilTime = 0.0;
    double screenLeft = 0.0, screenTop = 0.0, screenRight = 0.0, screenBottom = 0.0;

    // Installed by play: makes the current plane invincible for that many seconds.
    static inline void (*startInvincibility)(double seconds) = nullptr;
    static Billboard* billboard;
};

extern Billboard billboard;

// The list the connection check walks.
inline constexpr HookSlot kBillboardHookList[] = {
    KESTROVA_STATIC_HOOK(Billboard, startInvincibility),
};
