// The stage machine's world over the registered families and the connected hooks.
#include "game/PlayStageWorld.h"

#include "game/PlayAnnouncements.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/FrameUpdate.h"
#include "game/PlayScreen.h"

#include "audio/MusicTrackPlayer.h"
#include "audio/SoundLoops.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "map/BossLayer.h"
#include "map/TypeLayer.h"
#include "player/Carrier.h"
#include "shell/GameGlobals.h"

PlayStageWorld playStageWorld;

namespace {

// A family that Count reports as unregistered counts as 0, whatever was left in `count`.
uint32_t CountOf(PlayFamilyId id)
{
    uint32_t count = 0;
    return PlayFamilies::Count(id, &count) ? count : 0;
}

// The game time stamps every announcement kept in PlayAnnouncements.
double Now()
{
    return VideoTimer::videoTimer->gameTime;
}

} // namespace

uint32_t PlayStageWorld::ActiveEnemyAircraft() const
{
    return CountOf(PlayFamilyId::enemyAircraft);
}

uint32_t PlayStageWorld::ActiveEnemyHelicopters() const
{
    return CountOf(PlayFamilyId::enemyHelicopters);
}

uint32_t PlayStageWorld::LiveGroundUnits() const
{
    const auto live = PlayConnections::enemies.liveGroundUnits;
    return live != nullptr ? live() : 0;
}

// Without the hook every kind counts 0 live bosses.
uint32_t PlayStageWorld::LiveBosses(BossKind kind) const
{
    const auto live = PlayConnections::enemies.liveBosses;
    return live != nullptr ? live(kind) : 0;
}

// Refused (false) while no start hook is connected.
bool PlayStageWorld::StartEnemyAircraft(uint32_t recordIndex, double x, double y, double heading)
{
    const auto start = PlayConnections::enemies.startAircraft;
    return start != nullptr && start(recordIndex, x, y, heading);
}

bool PlayStageWorld::StartEnemyHelicopter(uint32_t recordIndex, double x, double y, double heading)
{
    const auto start = PlayConnections::enemies.startHelicopter;
    return start != nullptr && start(recordIndex, x, y, heading);
}

bool PlayStageWorld::StartBoss(BossKind kind, uint32_t recordIndex, double x, double y, double heading, double motion,
                               double angle, bool fallingDeath, const char** name)
{
    const auto start = PlayConnections::enemies.startBoss;
    return start != nullptr && start(kind, recordIndex, x, y, heading, motion, angle, fallingDeath, name);
}

// The kind's value is passed as the boss layer's type.
bool PlayStageWorld::BossPlacement(BossKind kind, uint32_t entry, double* x, double* y) const
{
    const BossLayer* layer = &bossLayer;
    return layer->GetBossPlacementLocation(static_cast<BossLayer::BossType>(kind), entry, x, y);
}

// False before the type layer is initialised.
bool PlayStageWorld::TypeArea(uint16_t areaFlag, double* x, double* y) const
{
    return typeLayer.IsInitialized() && typeLayer.GetRandomAvailableTypeArea(areaFlag, x, y);
}

LevelStageWorld::CarrierView PlayStageWorld::Carrier() const
{
    return PlayConnections::CarrierState();
}

void PlayStageWorld::SetCarrierCourse(double x, double y)
{
    if (PlayConnections::carrier.setCourse != nullptr)
        PlayConnections::carrier.setCourse(x, y);
}

// Without the carrier hook, the warp point is computed from the carrier's current position by
// Carrier::WarpPointAt.
void PlayStageWorld::ChooseWarpPoint(double angle, double distance, double* x, double* y) const
{
    if (PlayConnections::carrier.chooseWarpPoint != nullptr) {
        PlayConnections::carrier.chooseWarpPoint(angle, distance, x, y);
        return;
    }
    const LevelStageWorld::CarrierView view = Carrier();
    ::Carrier::WarpPointAt(view.x, view.y, angle, distance, x, y);
}

void PlayStageWorld::StartCarrierWarpOut()
{
    if (PlayConnections::carrier.startWarpOut != nullptr)
        PlayConnections::carrier.startWarpOut();
}

void PlayStageWorld::OpenCarrierLanding()
{
    if (PlayConnections::carrier.openLanding != nullptr)
        PlayConnections::carrier.openLanding();
}

void PlayStageWorld::StartWarpField(double x, double y)
{
    if (PlayConnections::overlays.startWarpField != nullptr)
        PlayConnections::overlays.startWarpField(x, y);
}

void PlayStageWorld::StartWarpReadyPhase()
{
    if (PlayConnections::overlays.startWarpReadyPhase != nullptr)
        PlayConnections::overlays.startWarpReadyPhase();
}

void PlayStageWorld::StartWarpActivation()
{
    if (PlayConnections::overlays.startWarpActivation != nullptr)
        PlayConnections::overlays.startWarpActivation();
}

uint32_t PlayStageWorld::WarpPhase() const
{
    // Without the warp point's overlay the warp happens as soon as it is activated.
    const auto phase = PlayConnections::overlays.warpPhase;
    return phase != nullptr ? phase() : 6;
}

bool PlayStageWorld::BillboardIdle() const
{
    const auto idle = PlayConnections::overlays.billboardIdle;
    return idle == nullptr || idle();
}

// Kept in PlayAnnouncements before the overlay is started, with a duration argument of 0.0;
// RestartPausedGame's caller RestartGameMode passes 5.0 instead.
void PlayStageWorld::StartBillboard(uint32_t event)
{
    PlayAnnouncements::Add(PlayAnnouncements::Kind::Billboard, event, Now(), nullptr);
    if (PlayConnections::overlays.startBillboard != nullptr)
        PlayConnections::overlays.startBillboard(event, 0.0);
}

void PlayStageWorld::ShowMessage(const char* text, uint32_t type, double yOffset, bool first, bool second)
{
    // The plane query's result is ignored; the message goes at whatever position PlaneState leaves
    // in `plane`, raised by `yOffset`.
    PlayPlaneState plane;
    (void)PlayConnections::PlaneState(&plane);
    ShowMessageAt(text, type, plane.x, plane.y + yOffset, first, second);
}

void PlayStageWorld::ShowMessageAt(const char* text, uint32_t type, double x, double y, bool first, bool second)
{
    PlayAnnouncements::Add(PlayAnnouncements::Kind::Message, type, Now(), text);
    // The angle is drawn even when no overlay is connected, so the shared generator advances the
    // same way with or without it.
    const double angle = RandomNumber::Angle();
    if (PlayConnections::overlays.showMessage != nullptr)
        PlayConnections::overlays.showMessage(text, type, x, y, angle, first, second);
}

void PlayStageWorld::SetIndicatorMode(uint32_t mode)
{
    PlayAnnouncements::Add(PlayAnnouncements::Kind::IndicatorMode, mode, Now(), nullptr);
    if (PlayConnections::overlays.setIndicatorMode != nullptr)
        PlayConnections::overlays.setIndicatorMode(mode);
}

// Only recorded here for the radar; nothing in this class clears it.
void PlayStageWorld::ShowWarpPoint(double x, double y)
{
    warpPointShown = true;
    warpPointX = x;
    warpPointY = y;
}

// Always recorded, but passed to the track player only while a track is playing.
void PlayStageWorld::SetMusicChunk(uint32_t chunkType)
{
    PlayAnnouncements::Add(PlayAnnouncements::Kind::MusicChunk, chunkType, Now(), nullptr);
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->GetState() == MusicTrackPlayer::kStatePlaying)
        tracks->SetChunkType(static_cast<MusicTrackPlayer::ChunkType>(chunkType));
}

void PlayStageWorld::FadeDrones()
{
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->FadeDroneSounds();
}

void PlayStageWorld::SilenceDrones()
{
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->Silence();
}

// Only clears key7Down.
void PlayStageWorld::ZoomOutForWarp()
{
    key7Down = false;
}

void PlayStageWorld::ResetVisibleArea()
{
    Transformation::SetVisibleArea(displayAreaWidth, displayAreaHeight);
}
