// The information panel: the gauge strip along the bottom (special move, fuel, shields, score, components, the
// planes in reserve, the carrier), blinking low warnings, the nearest boss's health at the top, "GAME OVER !",
// the HUD placards, the radar and the red damage flash.
#pragma once

#include "interface/MapMarks.h"

#include <cstdint>

class SpriteImage;

// What one frame of the panel shows; read fresh from the game each frame, so tests can draw chosen states.
struct PanelState {
    bool gameOverShown = false;
    double specialMove = 1.0, fuel = 0.0, fuelFraction = 0.0, shield = 0.0, shieldFraction = 0.0;
    uint32_t score = 0;
    double componentsFraction = 1.0;
    char componentsText[280] = {};
    uint32_t planesAvailable = 0;
    // The reserve's planes in list order: fuel and shield fractions; fewer than shown slots leave green blocks.
    static constexpr uint32_t kPlaneGauges = 10;
    uint32_t planeCount = 0;
    double planeFuel[kPlaneGauges] = {}, planeShield[kPlaneGauges] = {};
    double carrierFraction = 0.0;
    bool bossShown = false;
    double bossFraction = 0.0;
    char bossName[256] = {};
};

// One global object, `informationPanel`. The layout follows the game area and the strip's sprites; the frame
// draw calls Draw with the plain display transform. Main thread only.
class InformationPanel {
public:
    static constexpr uint32_t kFirstSpriteID = 53019;
    static constexpr uint32_t kSprites = 11;
    static constexpr double kBarLength = 100.0, kBarHeight = 16.0, kBossBarLength = 240.0, kBossBarHeight = 16.0;
    static constexpr double kWarningLevel = 0.2;

    // Takes the sprites still missing and lays the panel out for a game area of W x H; false when a strip or bar
    // sprite is missing (the panel then draws nothing).
    bool SetUp(double W, double H);
    // The strip's height over the game area's bottom edge (0 before it is set up).
    [[nodiscard]] double Height() const { return ready ? 2.0 * displayY : 0.0; }
    // The panel's view of the running game (the controlled plane, the reserve, the carrier, score, the nearest boss
    // among the marks the gatherer gives).
    [[nodiscard]] PanelState ReadGame(MapMarksGatherer bosses) const;
    // Draws one frame of `state`, advancing the blink by `step` seconds; the red flash of the damage display while it
    // runs, which it ends after its time.
    void Draw(const PanelState& state, double now, double step);
    // The gauge colour by fill: green full, yellow half, red empty.
    static void CreateCriticalityColor(double* red, double* green, double* blue, double fraction);

    bool ready = false;
    SpriteImage* sprites[kSprites] = {};
    double W = 0.0, H = 0.0;
    double displayAX = 0.0, displayBX = 0.0, displayCX = 0.0, displayY = 0.0;
    double barY = 0.0, barTextY = 0.0, planeY1 = 0.0, planeY2 = 0.0, planeHeight = 11.0;
    double specialMoveBarX = 0.0, fuelBarX = 0.0, shieldsBarX = 0.0, scoreBarX = 0.0, componentsBarX = 0.0;
    double planesBarX = 0.0, carrierBarX = 0.0;
    double bossDisplayX = 0.0, bossDisplayY = 0.0, bossBarX = 0.0, bossBarY = 0.0, bossNameX = 0.0, bossNameY = 0.0;
    double flashFrame = 0.0;
    // The strength of the damage flash drawn last.
    double damageDisplayRemaining = 0.0;
    char notRequiredText[256] = "Not required";
    char bossShieldsText[256] = "Boss shield level";

    static InformationPanel* informationPanel;
};

extern InformationPanel informationPanel;
