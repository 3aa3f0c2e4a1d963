// The hangar: the planes the player can fly in a strip, the chosen one enlarged with its weapons and figures, the
// choice by mouse, wheel and arrow keys, and the launch that flies it off the screen into play.
#pragma once

#include "effects/Particle.h"
#include "effects/ParticleProperties.h"

#include <cstdint>

class PlayerAircraft;
class SpriteImage;

// Mode 5, dialog 14000; before a game (over the menu background) or from play (over the darkened play field).
// The screen keeps its state in `hangar` (read by the tests). Main thread only.
void ShipSelectScreenStart();
void ShipSelectScreen();
void ShipSelectScreenEnd();
void ShipSelectScreenSetPlanes();
void ShipSelectScreenSetButtons();
// The curved band from the controlled plane's slot to the preview.
void ShipSelectScreenDrawHighlightLine(double x1, double y1, double x2, double y2);

struct HangarEntry {
    uint8_t lost = 0, owned = 0, blocked = 0;
    uint32_t index = 0;
    PlayerAircraft* plane = nullptr;
    uint32_t slot = 0;
    SpriteImage* emblem = nullptr;
    uint8_t attention50 = 0, attention75 = 0;
};

struct HangarState {
    static constexpr uint32_t kMostEntries = 32;
    static constexpr uint32_t kParticles = 1024;
    static constexpr double kFadeTime = 1.0;
    static constexpr double kGlideTime = 5.0;

    HangarEntry entries[kMostEntries];
    uint32_t numberEntries = 0;
    int32_t selectedAircraftIndex = -1;
    uint32_t totalNumberAircraft = 0, numberActiveShips = 0, numberDestroyedShips = 0;
    char infoString[256] = {};
    double maximumVelocity = 0.0, maximumYawRate = 0.0, maximumFuelLoad = 0.0, maximumShields = 0.0;
    double shipBoxXSize = 0.0, shipBoxYSize = 0.0;
    double slotCenterX[kMostEntries] = {};
    double slotCenterY[kMostEntries] = {};
    double slotDisplayOffset = 0.0, slotDisplayMinOffset = 0.0, slotDisplayMaxOffset = 0.0;
    bool firstOffsetSetting = false;
    double shipAreaCenterX = 0.0, shipAreaCenterY = 0.0, shipAreaWidth = 0.0, shipAreaHeight = 0.0;
    double largeSlotX = 0.0, largeSlotY = 0.0;
    double leftScrollArrowX = 0.0, leftScrollArrowY = 0.0, rightScrollArrowX = 0.0, rightScrollArrowY = 0.0;
    double scrollArrowPulse = 0.0, scrollArrowMove = 0.0;
    double selectedBearing = 0.0, reservedBearing = 0.0, largeAngle = 0.0;
    double isInTroublePhase = 0.0;
    double shipTranslucency = 0.0, fadeTranslucency = 0.0;
    bool darkeningScreen = false, lighteningScreen = false;
    double darkenStartTime = 0.0, lightenStartTime = 0.0;
    bool shipMoving = false;
    double currentPlayerShipX = 0.0, currentPlayerShipY = 0.0, desiredPlayerShipX = 0.0, desiredPlayerShipY = 0.0;
    double shipMovementDeltaX = 0.0, shipMovementDeltaY = 0.0, shipMovementStartTime = 0.0, shipMovementEndTime = 0.0;
    bool keyboardSelection = false;
    int32_t currentIndexKeyboard = -1;
    int32_t lastIndexClicked = -1;
    double lastClickTime = -1000.0;
    int16_t lastMouseX = 0, lastMouseY = 0;
    // 0 choosing, 1 launch asked for, 2 launch set up, 3 flying, 4 off the screen.
    uint32_t screenAfterMode = 0;
    SpriteImage* finalAircraftImage = nullptr;
    double afterburnerMultiplier = 1.0;
    double aircraftX = 0.0, aircraftY = 0.0, aircraftVX = 0.0, aircraftVY = 0.0;
    double aircraftBearing = 0.0, aircraftYawRate = 0.0;
    Particle shipSelectParticles[kParticles];
    ParticleProperties afterburnerParticleProperties {};
    uint32_t afterburnerParticleIndex = 99999999;
    SpriteImage* afterburnerImage = nullptr;
    double afterburnerParticlesRate = 0.0, afterburnerParticlesRemaining = 0.0;
    double afterburnerParticlesLeftXOffset = 0.0, afterburnerParticlesLeftYOffset = 0.0;
    double afterburnerParticlesRightXOffset = 0.0, afterburnerParticlesRightYOffset = 0.0;
    bool hasAfterburnerParticles = false;
    uint32_t afterburnerParticlesStarted = 0; // over the launch (tests)
    bool platformsAvailable = false;
};
extern HangarState hangar;

// The labels and images the drawing uses (looked up as the screen says).
struct HangarLooks {
    SpriteImage* swoosh = nullptr;
    SpriteImage* leftArrow = nullptr;
    SpriteImage* rightArrow = nullptr;
    SpriteImage* barBackground = nullptr;
    SpriteImage* barFuel = nullptr;
    SpriteImage* barShields = nullptr;
    SpriteImage* barWeapons = nullptr;
    SpriteImage* barOther = nullptr;
    SpriteImage* platformSelected = nullptr;
    SpriteImage* platformReserve = nullptr;
    char speed[256] = {}, yawRate[256] = {}, fuel[256] = {}, shield[256] = {};
    char guns[256] = {}, missiles[256] = {}, bombs[256] = {}, noWeapon[256] = {};
    char shieldsLow[256] = {}, shieldsDamaged[256] = {}, fuelLow[256] = {};
};
extern HangarLooks hangarLooks;

// A plane's fuel and shield fractions (0 for a zero capacity).
[[nodiscard]] double HangarFuelFraction(const PlayerAircraft& plane);
[[nodiscard]] double HangarShieldFraction(const PlayerAircraft& plane);
// The strip's drawing, one entry of the walk, the preview and the arrows.
void DrawHangarEntry(uint32_t entry, double dt);
void DrawHangarPreview(uint32_t entry, double cx, double cy);
void DrawHangarScrollArrows();
