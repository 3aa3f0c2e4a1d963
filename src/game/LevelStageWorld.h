// What the level-stage machine asks of the play field: unit counts, starts, the carrier, the warp point and the
// announcements (billboard, messages, indicator, music).
#pragma once

#include <cstdint>

// The machine decides; the world carries out. The play screen's world reaches the registered families and keeps
// the announcements for the overlays; tests use a world of their own. Families not registered count 0 and refuse
// starts. Positions in play-field units, headings in radians from +y towards +x. Main thread only.
class LevelStageWorld {
public:
    enum class BossKind : uint32_t { GroundBoss = 1, AirBoss = 2, SnakeBoss = 3, Rogue = 4, ExtraGroundBoss = 5 };

    struct CarrierView {
        bool active = false;
        double x = 0.0, y = 0.0;
        double radius = 0.0;
        uint32_t state = 0;
        bool courseSet = false;
        double courseTargetX = 0.0, courseTargetY = 0.0;
        double arrivalTolerance = 0.0;
    };

    virtual ~LevelStageWorld() = default;

    [[nodiscard]] virtual uint32_t ActiveEnemyAircraft() const = 0;
    [[nodiscard]] virtual uint32_t ActiveEnemyHelicopters() const = 0;
    // Ground units in state 1 or 2.
    [[nodiscard]] virtual uint32_t LiveGroundUnits() const = 0;
    // Ground and snake bosses in state 1, 2 or 3; rogues and air bosses active.
    [[nodiscard]] virtual uint32_t LiveBosses(BossKind kind) const = 0;

    // Each with its arrival effect started; false when the pool or the record refuses.
    virtual bool StartEnemyAircraft(uint32_t recordIndex, double x, double y, double heading) = 0;
    virtual bool StartEnemyHelicopter(uint32_t recordIndex, double x, double y, double heading) = 0;
    // A boss of the kind with the start values the machine drew (motion and angle only for ground bosses). The
    // boss's name when it has one and the kind announces names, else null.
    virtual bool StartBoss(BossKind kind, uint32_t recordIndex, double x, double y, double heading, double motion,
                           double angle, bool fallingDeath, const char** name) = 0;
    // The map's placement slot `entry` of the kind, or a free type area of the flag; false when there is none.
    virtual bool BossPlacement(BossKind kind, uint32_t entry, double* x, double* y) const = 0;
    virtual bool TypeArea(uint16_t areaFlag, double* x, double* y) const = 0;

    [[nodiscard]] virtual CarrierView Carrier() const = 0;
    virtual void SetCarrierCourse(double x, double y) = 0;
    // The escort's warp point `distance` from the carrier at `angle` (from +x, anticlockwise), inside the target
    // flight boundary; another angle where the carrier's way to the first would cross land.
    virtual void ChooseWarpPoint(double angle, double distance, double* x, double* y) const = 0;
    virtual void StartCarrierWarpOut() = 0;
    // The carrier takes the plane back when it lands again (a survival carrier takes none until the level's last
    // landing).
    virtual void OpenCarrierLanding() = 0;

    virtual void StartWarpField(double x, double y) = 0;
    virtual void StartWarpReadyPhase() = 0;
    virtual void StartWarpActivation() = 0;
    [[nodiscard]] virtual uint32_t WarpPhase() const = 0;

    [[nodiscard]] virtual bool BillboardIdle() const = 0;
    virtual void StartBillboard(uint32_t event) = 0;
    // At the controlled plane's position plus the y offset, at a random angle the world draws.
    virtual void ShowMessage(const char* text, uint32_t type, double yOffset, bool first, bool second) = 0;
    virtual void SetIndicatorMode(uint32_t mode) = 0;
    // The radar shows the warp point and the indicator points at it.
    virtual void ShowWarpPoint(double x, double y) = 0;
    virtual void SetMusicChunk(uint32_t chunkType) = 0;
    virtual void FadeDrones() = 0;
    virtual void SilenceDrones() = 0;
    // The view zooms out for the warp; the visible area becomes the whole display at the level's end.
    virtual void ZoomOutForWarp() = 0;
    virtual void ResetVisibleArea() = 0;
};
