// The five timed special powers goodies grant: time stop, mega escort, mega weapon, mega bomb and mega ball.
#pragma once

#include "weapons/Weapon.h"

#include <cstdint>

struct GoodyPropertiesResource;
struct SpecialUnitFamily;
class PlayerAircraft;
class SpriteImage;

// Each special lives in module state of its own; the active flags are the frame update's (goodyTimeStopActive
// ...). Pickup calls the starts with the collected goody's record; the frame update runs each update while its
// flag is set, the frame draw each draw. Any combination may run at once. Main thread only.

// An ending sound: set only for a use flag of 1 and a resolved index.
struct SpecialEndSound {
    bool hasSound = false;
    uint32_t index = 99999999;
};

// The time stop, the mega escort and the mega weapon count down a remainder against the full time.
struct TimedSpecialState {
    double timeRemaining = 0.0;
    double activeTime = 0.0;
    SpecialEndSound endSound;
};
extern TimedSpecialState goodyTimeStop;
extern TimedSpecialState goodyMegaEscort;
extern TimedSpecialState goodyMegaWeapon;

// The mega weapon's own weapon (kept for the whole run) and its firing schedule.
struct MegaWeaponState {
    Weapon weapon;
    bool weaponInitialized = false;
    double lastFireTime = 0.0;
    double rechargeTime = 0.1;
    bool randomBearing = false;
};
extern MegaWeaponState goodyMegaWeaponFire;

struct MegaBombState {
    double x = 0.0, y = 0.0;
    double startTime = 0.0, lifeTime = 0.0, endTime = 0.0;
    double maximumRadius = 0.0;
    double currentRadius = 0.0, currentRadiusSquared = 0.0;
    double lastRadiusSquared = 0.0;
    double opacity = 0.0;
    SpriteImage* image = nullptr;
    bool hasImage = false;
    double imageScale = 1.0;
    double enemyDamage = 1.0;
    SpecialEndSound endSound;
};
extern MegaBombState goodyMegaBomb;

struct MegaBallState {
    static constexpr uint32_t kBeams = 4;
    static constexpr uint16_t kNoUnit = static_cast<uint16_t>(99999999U);
    // The beams' texture, taken from the sprite store by the level start once.
    static constexpr uint32_t kSwooshSpriteID = 53010;
    enum BeamPhase : uint32_t { kReaching = 0, kStriking = 1, kRetracting = 2, kDone = 3 };

    double x = 0.0, y = 0.0;
    double timeRemaining = 0.0, activeTime = 0.0;
    double startTime = 0.0, endTime = 0.0, expandTime = 0.0, fadeTime = 0.0;
    double maximumRadius = 0.0, maximumRadiusSquared = 0.0;
    double currentRadius = 0.0;
    double opacity = 0.0;
    SpriteImage* image = nullptr;
    bool hasImage = false;
    double imageScale = 1.0;
    double enemyDamage = 1.0;
    double pulsePhase = 0.0;
    SpecialEndSound endSound;
    SpecialEndSound beamSound;
    SpriteImage* swooshImage = nullptr;

    bool beamActive[kBeams] = {};
    uint32_t phase[kBeams] = {};
    double phaseTime[kBeams] = {};
    double fraction[kBeams] = {};
    double isAircraft[kBeams] = {};
    uint16_t unitIndex[kBeams] = {};
    const bool* targetActive[kBeams] = {};
    const double* targetX[kBeams] = {};
    const double* targetY[kBeams] = {};
    double lastX[kBeams] = {};
    double lastY[kBeams] = {};
    double availableTime[kBeams] = {};
};
extern MegaBallState goodyMegaBall;

// The starts, one per special the record enables (pickup calls them in the order time stop, mega weapon, mega
// bomb, mega ball, mega escort). Without a controlled plane they start nothing.
void StartSpecialTimeStop(const GoodyPropertiesResource* record);
void StartSpecialMegaEscort(const GoodyPropertiesResource* record);
void StartSpecialMegaWeapon(const GoodyPropertiesResource* record);
void StartSpecialMegaBomb(const GoodyPropertiesResource* record);
void StartSpecialMegaBall(const GoodyPropertiesResource* record);

void UpdateSpecialTimeStop();
void UpdateSpecialMegaWeapon();
void UpdateSpecialMegaBomb();
void UpdateSpecialMegaBall();
void UpdateSpecialMegaEscort();
// The frame's step: each special's update while its flag is set, in the order above.
void UpdateSpecialPowers();

// Play-field draws (under the view transform), then the timers over the game area after the view is reset.
void DrawSpecialMegaBomb();
void DrawSpecialMegaBall();
void DrawSpecialTimeStop();
void DrawSpecialMegaWeapon();
void DrawSpecialMegaEscort();
void DrawSpecialPowerEffects(bool screen);
// The pie of the remainder: nothing when remaining < 0.
void DrawSpecialRemainderChart(double remaining, double total);

// The level start: every special off, a running time stop's freeze lifted with it.
void ClearSpecialPowerStates();

// The kill of a unit a special power destroyed: its worth to the score and one more in the pilot's statistic.
void CreditSpecialKill(uint32_t points, uint32_t statistic, double x, double y);

// What the specials' starts and updates share.
namespace specialsupport {
[[nodiscard]] double Now();
[[nodiscard]] double FrameStep();
[[nodiscard]] PlayerAircraft* ControlledPlane();
[[nodiscard]] SpecialEndSound SoundOf(uint32_t used, uint32_t index);
void Play(const SpecialEndSound& sound);
[[nodiscard]] SpriteImage* ImageOf(uint32_t spriteID);
// One unit struck: the family's damage, the kill credited when it was destroyed, then the push away from the
// centre, destroyed or not.
void StrikeUnit(const SpecialUnitFamily& family, uint16_t slot, double damage, double centreX, double centreY,
                double unitX, double unitY);
} // namespace specialsupport

// The geometry the draws use, apart for checking.
namespace specialgeometry {
// The timer row (a fraction of the game area's height) of each display by which other specials run.
enum class TimerDisplay : uint32_t { timeStop, megaWeapon, megaEscort, megaBall };
[[nodiscard]] double TimerRow(TimerDisplay display);
// The remainder chart's rim: the count of points (0 when remaining < 0, else at least 4) and the angular step.
[[nodiscard]] uint32_t RemainderRimPoints(double remaining, double total, double* step);
// The mega bomb's radius and opacity at a fraction f of its life.
[[nodiscard]] double BombRadius(double fraction, double maximumRadius);
[[nodiscard]] double BombOpacity(double fraction);
// The disc's inner radius: 64 from a radius of 128 on, else half the radius.
[[nodiscard]] double InnerRadius(double radius);
// One beam's shape: the vector from the ball's centre to the tip, the half width and the two joints as offsets
// from the centre; not drawn when the vector is (0, 0).
struct BeamShape {
    bool drawn = false;
    double vx = 0.0, vy = 0.0;
    double halfWidth = 0.0;
    double joint1X = 0.0, joint1Y = 0.0, joint2X = 0.0, joint2Y = 0.0;
};
[[nodiscard]] BeamShape Beam(const MegaBallState& ball, uint32_t beam);
} // namespace specialgeometry
