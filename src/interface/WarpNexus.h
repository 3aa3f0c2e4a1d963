// The animated warp field at the level's warp point and the black hole that swallows the screen when it fires.
#pragma once

#include <cstdint>

class DisplayControl;
class SpriteImage;
class TextRenderer;
class VideoTimer;

// One global object, `warpNexus`. The level-stage machine moves it through its phases; play updates it once per
// frame, draws the field among the ground objects and the black hole's overlay above the information panel.
// Phases: 0 standby, 1 field opening (2 s), 2 field steady, 3 ready opening (4 s), 4 ready steady, 5 activation
// (6 s), 6 activated. The field opens only from standby, so a warp point opens once per game. Main thread only.
class WarpNexus {
public:
    enum Phase : uint32_t {
        kStandby = 0,
        kFieldOpening = 1,
        kFieldSteady = 2,
        kReadyOpening = 3,
        kReadySteady = 4,
        kActivation = 5,
        kActivated = 6
    };
    static constexpr uint32_t kWarpFieldSpriteID = 53002;
    static constexpr uint32_t kBlackHoleSpriteID = 53003;

    WarpNexus() = default;

    // Takes the clock, the text renderer and the display; false when one is missing.
    [[nodiscard]] bool Initialize();
    // Every game's start: the two images, inactive, standby.
    void StartStandyMode(SpriteImage* warpField, SpriteImage* blackHole);
    // Only in standby: active, the field starts opening at (x, y).
    void StartWarpField(double newX, double newY);
    void StartReadyPhase();
    void StartActivationPhase();
    void Update();
    void Draw() const;
    void DrawBlackHole() const;

    [[nodiscard]] bool IsInitialized() const { return initialized != 0; }
    // The field's square (its drawn half width times the scale) touches the visible area; the display point of
    // the warp point is written either way.
    bool IsOnScreen(double* displayX, double* displayY) const;

    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    DisplayControl* displayControl = nullptr;
    SpriteImage* warpFieldImage = nullptr;
    SpriteImage* blackHoleImage = nullptr;
    uint8_t initialized = 0;
    uint8_t active = 0;
    uint32_t phase = kStandby;
    double x = 0.0, y = 0.0;
    double phaseStartTime = 0.0;
    double fieldStrength = 0.0, fieldScale = 0.0, fieldAngle = 0.0, breathAngle = 0.0;
    double holeScale = 1.0, holeStrength = 1.0, holeOverlayStrength = 1.0, holeShade = 1.0, holeAngle = 0.0;

    static WarpNexus* warpNexus;

private:
    void DrawHole(double displayX, double displayY, double angle, double strength) const;
};

extern WarpNexus warpNexus;

// The start-up step: the warp nexus object.
bool InitializeWarpNexus();
