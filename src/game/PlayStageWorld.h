// The stage machine's world in the running program: the registered families, the connected hooks, and the
// announcements kept for the overlays.
#pragma once

#include "game/LevelStageWorld.h"

// One global `playStageWorld`. Counts come from the registered families (0 for one not registered), starts and the
// carrier from PlayConnections (refused or idle while unconnected), and every announcement is kept in
// PlayAnnouncements before it goes to the overlay hooks. Without a billboard overlay the billboard is always idle.
class PlayStageWorld : public LevelStageWorld {
public:
    [[nodiscard]] uint32_t ActiveEnemyAircraft() const override;
    [[nodiscard]] uint32_t ActiveEnemyHelicopters() const override;
    [[nodiscard]] uint32_t LiveGroundUnits() const override;
    [[nodiscard]] uint32_t LiveBosses(BossKind kind) const override;
    bool StartEnemyAircraft(uint32_t recordIndex, double x, double y, double heading) override;
    bool StartEnemyHelicopter(uint32_t recordIndex, double x, double y, double heading) override;
    bool StartBoss(BossKind kind, uint32_t recordIndex, double x, double y, double heading, double motion,
                   double angle, bool fallingDeath, const char** name) override;
    bool BossPlacement(BossKind kind, uint32_t entry, double* x, double* y) const override;
    bool TypeArea(uint16_t areaFlag, double* x, double* y) const override;
    [[nodiscard]] CarrierView Carrier() const override;
    void SetCarrierCourse(double x, double y) override;
    void ChooseWarpPoint(double angle, double distance, double* x, double* y) const override;
    void StartCarrierWarpOut() override;
    void OpenCarrierLanding() override;
    void StartWarpField(double x, double y) override;
    void StartWarpReadyPhase() override;
    void StartWarpActivation() override;
    [[nodiscard]] uint32_t WarpPhase() const override;
    [[nodiscard]] bool BillboardIdle() const override;
    void StartBillboard(uint32_t event) override;
    void ShowMessage(const char* text, uint32_t type, double yOffset, bool first, bool second) override;
    // A message at a point of the play field; (0, 0) puts it in the middle of the view.
    void ShowMessageAt(const char* text, uint32_t type, double x, double y, bool first, bool second);
    void SetIndicatorMode(uint32_t mode) override;
    void ShowWarpPoint(double x, double y) override;
    void SetMusicChunk(uint32_t chunkType) override;
    void FadeDrones() override;
    void SilenceDrones() override;
    void ZoomOutForWarp() override;
    void ResetVisibleArea() override;

    // The warp point shown on the radar (set in the escort).
    bool warpPointShown = false;
    double warpPointX = 0.0, warpPointY = 0.0;
};

extern PlayStageWorld playStageWorld;
