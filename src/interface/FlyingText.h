// One line of flying text: springs in from above or below, or shoots in from a side, and settles at its place.
#pragma once

#include "display/TextRendererFonts.h"
#include "foundation/HookSlot.h"

#include <cstdint>

class TextRenderer;
class VideoTimer;
class SoundEffects;

// Values of FlyingText::type.
enum FlyingTextType : uint32_t {
    kFlyingTextSpringIn = 0,
    kFlyingTextShootInFromRight = 1,
    kFlyingTextShootInFromLeft = 2,
};

// An element of the flying-text pool. Positions are drawing coordinates (y upward); the text is drawn at its
// target plus its offset, so it has settled when the offset is 0. Times are game-clock seconds. A text that
// nobody fades stays until its screen clears the pool. Main thread only.
class FlyingText {
public:
    enum State : uint32_t {
        kFinished = 0,
        kWaiting = 1,
        kMoving = 2,
    };

    static constexpr double kFlyDuration = 0.25;
    static constexpr double kFadeOutTime = 0.5;
    static constexpr uint32_t kTextSize = 256;

    FlyingText() = default;

    // Takes the clock and text renderer singletons and copies the visible area; false when one is missing.
    [[nodiscard]] bool Initialize();
    // Chooses the starting place and velocity by the type (random draws for type 0), then starts the text.
    void StartFlyingText(FlyingTextType newType, const char* newText, double x, double y, TextRendererFontType newFont,
        TextRendererJustification newJustification, double newRed, double newGreen, double newBlue, double newFade,
        double newScale, double newShadowOffset, double delay);
    // The full start from a given place and velocity; nothing when not initialised or the text is null.
    void StartFlyingText(FlyingTextType newType, const char* newText, double startX, double startY, double newTargetX,
        double newTargetY, double newVelocityX, double newVelocityY, TextRendererFontType newFont,
        TextRendererJustification newJustification, double newRed, double newGreen, double newBlue, double newFade,
        double newScale, double newShadowOffset, double delay);
    // The starting place of type 0 alone (two random draws).
    void GenerateStartingPosition(double* x, double* y) const;
    void Update();
    void Draw() const;
    // Makes the text disappear within kFadeOutTime from now.
    void StartFadingOut();

    // The trail particles a shoot-in has earned so far and not yet emitted.
    [[nodiscard]] double ParticleCredit() const { return particleCredit; }

    // Where the trail and arrival particles go: the effects' particle pool installs its cluster start here
    // (count particles of the particle record `kind` at x, y moving with vx, vy). Without one the particles'
    // places are still drawn from the random generator, so the sequence of draws does not depend on it.
    using ParticleStarter = void (*)(uint32_t kind, uint32_t count, double x, double y, double vx, double vy);
    static void SetParticleStarter(ParticleStarter starter) { particleStarter = starter; }
    // The list the connection check walks.
    static const HookSlot hookList[1];
    [[nodiscard]] static ParticleStarter GetParticleStarter() { return particleStarter; }
    static constexpr uint32_t kTrailParticle = 0;
    static constexpr uint32_t kArrivalParticle = 2;
    static constexpr uint32_t kArrivalParticleCount = 50;

    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    SoundEffects* soundEffects = nullptr;
    uint8_t initialized = 0;
    bool active = false;
    uint32_t type = kFlyingTextSpringIn;
    uint32_t state = kFinished;
    char text[kTextSize] = {};
    double textWidth = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double targetX = 0.0;
    double targetY = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    TextRendererFontType font = kMediumFont;
    TextRendererJustification justification = kJustifyLeft;
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    double fade = 0.0;
    double scale = 1.0;
    double shadowOffset = 0.0;
    double startTime = 0.0;
    uint8_t fading = 0;
    double fadeStartTime = 0.0;
    double fadeValue = 0.0;
    double flyDuration = kFlyDuration;
    double flyEndTime = 0.0;
    uint8_t arrived = 0;
    double visibleLeft = 0.0;
    double visibleBottom = 0.0;
    double visibleRight = 0.0;
    double visibleTop = 0.0;

private:
    double particleCredit = 0.0;
    static inline ParticleStarter particleStarter = nullptr;
};

inline const HookSlot FlyingText::hookList[1] = {KESTROVA_STATIC_HOOK(FlyingText, particleStarter)};
