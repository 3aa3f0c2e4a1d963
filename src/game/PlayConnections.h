// The services of the controlled plane, the carrier, the enemies and the overlays that the play screen, the level
// start and the stage machine call; each family fills its hooks when it is connected.
#pragma once

#include "game/LevelStageWorld.h"

#include "foundation/HookSlot.h"
#include "shell/InputCommands.h"

#include <cstdint>

class SavedGame;

// The view limits of the level (level start) and of the frame (frame draw), in play-field units.
struct ViewLimits {
    double minimumMapShipX = 0.0, maximumMapShipX = 0.0, minimumMapShipY = 0.0, maximumMapShipY = 0.0;
    double edgeAvoidanceMinimumMapShipX = 0.0, edgeAvoidanceMaximumMapShipX = 0.0;
    double edgeAvoidanceMinimumMapShipY = 0.0, edgeAvoidanceMaximumMapShipY = 0.0;
    double minimumFreeShipX = 0.0, maximumFreeShipX = 0.0, minimumFreeShipY = 0.0, maximumFreeShipY = 0.0;
    // f(p) = A p^2 + B p + C below the low free limit and above the high one, per axis.
    double minimumXCoefficientA = 0.0, minimumXCoefficientB = 0.0, minimumXCoefficientC = 0.0;
    double maximumXCoefficientA = 0.0, maximumXCoefficientB = 0.0, maximumXCoefficientC = 0.0;
    double minimumYCoefficientA = 0.0, minimumYCoefficientB = 0.0, minimumYCoefficientC = 0.0;
    double maximumYCoefficientA = 0.0, maximumYCoefficientB = 0.0, maximumYCoefficientC = 0.0;
};

// The controlled plane as play sees it.
struct PlayPlaneState {
    double x = 0.0, y = 0.0;
    double viewOffsetX = 0.0, viewOffsetY = 0.0;
    double displayInsetX = 0.0, displayInsetY = 0.0;
    bool belowBaseAltitude = false;
    double fuel = 0.0, maximumFuel = 0.0;
    // Fuel per second while refuelling (0 when the plane does not refuel).
    double refuelRate = 0.0;
    double health = 0.0, maximumHealth = 0.0;
    bool lost = false;
    uint32_t planesAvailable = 0;
    // Its slot in the scenario's plane ladder, which tells one plane of the fleet from another.
    uint32_t ladderSlot = 0;
};

// The hook sets, one per connecting family.
struct PlayPlaneHooks {
    // False when there is no controlled plane.
    bool (*state)(PlayPlaneState* state) = nullptr;
    // The merged commands of one step (flags of either set; the device's turn and thrust when not 0).
    void (*command)(const InputCommands& commands) = nullptr;
    // The map edges: a scripted loop back past the edge-avoidance lines, then the hard limits.
    void (*keepInsideMap)(const ViewLimits& limits) = nullptr;
    // The level start: at the carrier's position with a full tank.
    void (*placeForLevel)(double x, double y) = nullptr;
    // Each step: where the carrier is and how far the plane is from it.
    void (*setCarrier)(double x, double y, double distance) = nullptr;
    // The refuelling and the cheat refills.
    void (*setFuelAndHealth)(double fuel, double health) = nullptr;
    // The cheat keys: every weapon one level up, the machine-gun mode, the power-charge mode.
    void (*upgradeWeapons)() = nullptr;
    void (*machineGunMode)() = nullptr;
    void (*powerChargeMode)() = nullptr;
    // True once after the plane was destroyed: its goodies are to be released (the flag is cleared).
    bool (*takeGoodiesToDrop)() = nullptr;
    void (*dropGoodies)() = nullptr;
    // The planes of the ladder: the planes that have become due join, the pool recounts, and the buying rules.
    void (*updateProgression)() = nullptr;
    void (*countPlanes)() = nullptr;
    bool (*canBuyPlane)() = nullptr;
    bool (*buyBestPlane)() = nullptr;
    // The planes the ladder holds ready (the controlled one among them), whether or not one is under control now.
    uint32_t (*ladderPlanesAvailable)() = nullptr;
    // A stored game's fleet in place of the pool's planes: each plane in its ladder slot with its flags, levels,
    // gun mode, fuel, shield and bonuses, and the plane it had under control.
    void (*restoreFleet)(const SavedGame& game) = nullptr;
    // After a pause: the controlled plane's weapons started again at their levels and gun mode.
    void (*restartWeapons)() = nullptr;
    // The next plane waiting on the carrier takes over from the lost one, as the hangar would hand it over (the
    // pool's and the ladder's counts follow); false when none waits.
    bool (*takeNextPlane)() = nullptr;
};
struct PlayCarrierHooks {
    bool (*view)(LevelStageWorld::CarrierView* view) = nullptr;
    // The escort to the warp point, at the carrier's cruising speed to begin with.
    void (*setCourse)(double x, double y) = nullptr;
    // The warp point `distance` off at `angle`, where the carrier's escort to it keeps to water when it can.
    void (*chooseWarpPoint)(double angle, double distance, double* x, double* y) = nullptr;
    // The warp: the landed carrier spins out with the plane on its deck and takes no more damage.
    void (*startWarpOut)() = nullptr;
    void (*beginTakeoffRun)() = nullptr;
    // The carrier takes the plane when it lines up in a capture area again.
    void (*openLanding)() = nullptr;
};
struct PlayEnemyHooks {
    bool (*startAircraft)(uint32_t recordIndex, double x, double y, double heading) = nullptr;
    bool (*startHelicopter)(uint32_t recordIndex, double x, double y, double heading) = nullptr;
    bool (*startBoss)(LevelStageWorld::BossKind kind, uint32_t recordIndex, double x, double y, double heading,
                      double motion, double angle, bool fallingDeath, const char** name) = nullptr;
    uint32_t (*liveBosses)(LevelStageWorld::BossKind kind) = nullptr;
    uint32_t (*liveGroundUnits)() = nullptr;
};
struct PlayOverlayHooks {
    bool (*billboardIdle)() = nullptr;
    // The HUD placards idle (entry state 1 or 7); null counts as idle.
    bool (*hudIdle)() = nullptr;
    void (*startBillboard)(uint32_t event, double delay) = nullptr;
    void (*showMessage)(const char* text, uint32_t type, double x, double y, double angle, bool first,
                        bool second) = nullptr;
    // A kill's points shown where it happened.
    void (*showNumber)(double x, double y, uint32_t number) = nullptr;
    void (*setIndicatorMode)(uint32_t mode) = nullptr;
    void (*startWarpField)(double x, double y) = nullptr;
    void (*startWarpReadyPhase)() = nullptr;
    void (*startWarpActivation)() = nullptr;
    uint32_t (*warpPhase)() = nullptr;
};

// Static hooks, null until the family that owns them connects; main thread only.
class PlayConnections {
public:
    PlayConnections() = delete;

    using Plane = PlayPlaneHooks;
    using Carrier = PlayCarrierHooks;
    using Enemies = PlayEnemyHooks;
    using Overlays = PlayOverlayHooks;

    static inline Plane plane;
    static inline Carrier carrier;
    static inline Enemies enemies;
    static inline Overlays overlays;

    [[nodiscard]] static bool PlaneState(PlayPlaneState* state);
    [[nodiscard]] static LevelStageWorld::CarrierView CarrierState();
    [[nodiscard]] static bool HudIdle();
    static void DisconnectAll();
};

// The lists the connection check walks.
inline constexpr HookSlot kPlayPlaneHookList[] = {
    KESTROVA_HOOK(PlayConnections::plane, state),
    KESTROVA_HOOK(PlayConnections::plane, command),
    KESTROVA_HOOK(PlayConnections::plane, keepInsideMap),
    KESTROVA_HOOK(PlayConnections::plane, placeForLevel),
    KESTROVA_HOOK(PlayConnections::plane, setCarrier),
    KESTROVA_HOOK(PlayConnections::plane, setFuelAndHealth),
    KESTROVA_HOOK(PlayConnections::plane, upgradeWeapons),
    KESTROVA_HOOK(PlayConnections::plane, machineGunMode),
    KESTROVA_HOOK(PlayConnections::plane, powerChargeMode),
    KESTROVA_HOOK(PlayConnections::plane, takeGoodiesToDrop),
    KESTROVA_HOOK(PlayConnections::plane, dropGoodies),
    KESTROVA_HOOK(PlayConnections::plane, updateProgression),
    KESTROVA_HOOK(PlayConnections::plane, countPlanes),
    KESTROVA_HOOK(PlayConnections::plane, canBuyPlane),
    KESTROVA_HOOK(PlayConnections::plane, buyBestPlane),
    KESTROVA_HOOK(PlayConnections::plane, ladderPlanesAvailable),
    KESTROVA_HOOK(PlayConnections::plane, restoreFleet),
    KESTROVA_HOOK(PlayConnections::plane, restartWeapons),
    KESTROVA_HOOK(PlayConnections::plane, takeNextPlane),
};
KESTROVA_HOOKS_COVER(PlayPlaneHooks, kPlayPlaneHookList);
inline constexpr HookSlot kPlayCarrierHookList[] = {
    KESTROVA_HOOK(PlayConnections::carrier, view),
    KESTROVA_HOOK(PlayConnections::carrier, setCourse),
    KESTROVA_HOOK(PlayConnections::carrier, chooseWarpPoint),
    KESTROVA_HOOK(PlayConnections::carrier, startWarpOut),
    KESTROVA_HOOK(PlayConnections::carrier, beginTakeoffRun),
    KESTROVA_HOOK(PlayConnections::carrier, openLanding),
};
KESTROVA_HOOKS_COVER(PlayCarrierHooks, kPlayCarrierHookList);
inline constexpr HookSlot kPlayEnemyHookList[] = {
    KESTROVA_HOOK(PlayConnections::enemies, startAircraft),
    KESTROVA_HOOK(PlayConnections::enemies, startHelicopter),
    KESTROVA_HOOK(PlayConnections::enemies, startBoss),
    KESTROVA_HOOK(PlayConnections::enemies, liveBosses),
    KESTROVA_HOOK(PlayConnections::enemies, liveGroundUnits),
};
KESTROVA_HOOKS_COVER(PlayEnemyHooks, kPlayEnemyHookList);
inline constexpr HookSlot kPlayOverlayHookList[] = {
    KESTROVA_HOOK(PlayConnections::overlays, billboardIdle),
    KESTROVA_HOOK(PlayConnections::overlays, hudIdle),
    KESTROVA_HOOK(PlayConnections::overlays, startBillboard),
    KESTROVA_HOOK(PlayConnections::overlays, showMessage),
    KESTROVA_HOOK(PlayConnections::overlays, showNumber),
    KESTROVA_HOOK(PlayConnections::overlays, setIndicatorMode),
    KESTROVA_HOOK(PlayConnections::overlays, startWarpField),
    KESTROVA_HOOK(PlayConnections::overlays, startWarpReadyPhase),
    KESTROVA_HOOK(PlayConnections::overlays, startWarpActivation),
    KESTROVA_HOOK(PlayConnections::overlays, warpPhase),
};
KESTROVA_HOOKS_COVER(PlayOverlayHooks, kPlayOverlayHookList);

// Where the level start puts the carrier (drawn by the level start, started by the carrier family's level start).
struct CarrierStart {
    bool requested = false;
    double x = 0.0, y = 0.0, heading = 0.0;
    uint32_t recordIndex = 99999999;
    // The player's landing captures the plane (every game type but survival, whose carrier takes the plane only
    // for the level's last landing).
    bool landingCapture = false;
};
extern CarrierStart carrierStart;
