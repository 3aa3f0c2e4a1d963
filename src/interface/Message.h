// One in-game message: letters fly in from the right, pulse for four seconds, slide off to the left fading, and
// each drops a falling ghost of itself.
#pragma once

#include "display/TextRendererFonts.h"

#include <cstdint>

class SpriteQuadBatch;

class TextRenderer;
class VideoTimer;

// MessageType: the colour of a whole message.
enum MessageType : uint32_t {
    kMessageGreen = 0,
    kMessageCyan = 1,
    kMessageYellow = 2,
    kMessageRed = 3,
};

// An element of the message pool: a fixed-size record, so starting, updating and drawing allocate nothing.
// Positions are drawing coordinates (y up), times game-clock seconds. Main thread only.
class Message {
public:
    static constexpr uint32_t kTextSize = 256;
    static constexpr double kHoldTime = 4.0;
    static constexpr double kFlyTime = 0.5;
    static constexpr double kFlyStagger = 0.02;
    static constexpr double kLeaveStagger = 0.025;
    static constexpr double kFlyDistance = 500.0;
    static constexpr double kLeaveSpeed = -1000.0;

    // Clears the flags, takes the clock and text renderer; false when one is missing.
    [[nodiscard]] bool Initialize();
    // Lays out the letters and starts them; `speed`, `angle` and `flag` are accepted and change nothing.
    void StartMessage(const char* newText, TextRendererFontType newFont, double x, double y, double red, double green,
        double blue, double speed, double angle, bool flag, double* endTimeOut);
    void Update();
    // Adds the shown letters, each after its ghost and shadow, to `batch` (the list flushes it).
    void Draw(SpriteQuadBatch& batch) const;

    struct Letter {
        bool shown = false;
        double offsetX = 0.0, offsetY = 0.0;
        double homeX = 0.0, homeY = 0.0;
        double flyOffsetX = 0.0, flyOffsetY = 0.0;
        double flyStart = 0.0, flyEnd = 0.0, flyRate = 0.0;
        bool flyPending = false;
        double fade = 1.0;
        double leaveTime = 0.0;
        double velocityX = 0.0, velocityY = 0.0;
        double fadeStart = 0.0, fadeEnd = 0.0;
    };
    struct Ghost {
        bool active = false;
        bool started = false;
        float startTime = 0.0F;
        float red = 0.0F, green = 0.0F, blue = 0.0F;
        float fade = 0.0F, fadeRate = 0.0F;
        float x = 0.0F, y = 0.0F;
        float fallSpeed = 0.0F, gravity = 0.0F;
    };

    bool initialized = false;
    bool active = false;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    uint32_t state = 2;
    char text[kTextSize + 1] = {};
    uint32_t length = 0;
    Letter letters[kTextSize];
    TextRendererFontType font = kMegaFont;
    double anchorX = 0.0, anchorY = 0.0;
    double speed = 0.0, angle = 0.0, speedX = 0.0, speedY = 0.0;
    double pulsePhase = 0.0;
    double endTime = 0.0;
    double red = 1.0, green = 1.0, blue = 1.0;
    Ghost ghosts[kTextSize];
};
