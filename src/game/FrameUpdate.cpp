// The simulation step.
#include "game/FrameUpdate.h"

#include "game/CollisionDetection.h"
#include "game/FrameDraw.h"
#include "game/GameLoop.h"
#include "game/LevelStart.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayHooks.h"
#include "game/PlayMessages.h"
#include "game/PlayScreen.h"
#include "game/PlayStageWorld.h"
#include "game/PlayerGoodies.h"

#include "audio/Music.h"
#include "audio/MusicTrackPlayer.h"
#include "display/GLBuffer.h"
#include "effects/Collisions.h"
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/Input.h"

bool key1Down = false, key2Down = false, key3Down = false, key4Down = false, key7Down = false, tabKeyDown = false;
double nextAircraftUpdateTime = 0.0;
bool goodyTimeStopActive = false, goodyMegaWeaponActive = false, goodyMegaBombActive = false,
     goodyMegaBallActive = false, goodyMegaEscortActive = false;
SpecialPowerHooks specialPowerHooks;
CommandSource commandSource = nullptr;

namespace {

constexpr uint32_t kDeleteCharacter = 26;
constexpr uint32_t kEscapeCharacter = 20;
constexpr uint32_t kTabCharacter = 8;
constexpr double kKeepAwakeInterval = 30.0;
constexpr double kGameOverDelay = 4.0;
constexpr uint32_t kCarrierLanded = 11;

void Toggle(bool* flag)
{
    *flag = !*flag;
}

void ReadKeyEvents()
{
    MEventQueue* queue = MEventQueue::eventQueue;
    while (queue != nullptr && queue->EventPending()) {
        const MEventStructure event = queue->GetNextEvent();
        const uint32_t character = event.keyCharacter;
        const bool down = event.type == MEventStructure::kKeyDown || event.type == MEventStructure::kKeyRepeat;
        if (down && character == kDeleteCharacter && keyCheatsActive) {
            restartGameWhenStartingLevel = true;
        } else if (event.type == MEventStructure::kKeyUp && character == kEscapeCharacter) {
            restartGameWhenPausingGame = true;
        } else if (event.type == MEventStructure::kKeyUp && keyCheatsActive) {
            switch (character) {
            case '1': Toggle(&key1Down); break;
            case '2': Toggle(&key2Down); break;
            case '3': Toggle(&key3Down); break;
            case '4':
                Toggle(&key4Down);
                if (GLBuffer::glBuffer != nullptr)
                    (void)(key4Down ? GLBuffer::glBuffer->DisableVBLSynch() : GLBuffer::glBuffer->EnableVBLSynch());
                break;
            case '7': Toggle(&key7Down); break;
            case kTabCharacter: Toggle(&tabKeyDown); break;
            default: break;
            }
        }
    }
}

void LeavePlayFromStep(int16_t activated)
{
    FaderList* faders = FaderList::faderList;
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    const bool trackPlaying = tracks != nullptr && tracks->GetState() != MusicTrackPlayer::kStateOff;
    if (programQuitting && !isFading) {
        if (faders != nullptr)
            faders->StartMassFadeIn();
        isFading = true;
        GameScreenEnd();
        if (trackPlaying)
            tracks->FadeOutTrack();
        else if (Music::music != nullptr)
            Music::music->FadeOutSong();
        comingMode = kQuitMode;
    } else if (isFading) {
        if (faders == nullptr || faders->IsDoneFading()) {
            LeavePlayView();
            requestedMode = comingMode;
        }
    } else if (activated == 0) {
        comingMode = kMainMode;
        GameScreenEnd();
        if (trackPlaying)
            tracks->FadeOutTrack();
        if (Music::music != nullptr)
            Music::music->FadeOutAndRestart(MusicSongCategory::Interface);
        if (faders != nullptr)
            faders->StartMassFadeIn();
        isFading = true;
    }
}

void LostPlaneRules(const PlayPlaneState& plane, bool hasPlane)
{
    const double now = VideoTimer::videoTimer->gameTime;
    if (hasPlane && plane.lost && !restartGameWhenStartingLevel) {
        // Replacing the plane (the hangar or the next plane) is the plane family's; without one the game ends.
        if (plane.planesAvailable == 0)
            RunGameOverDelay();
        return;
    }
    if (now > nextAircraftUpdateTime)
        nextAircraftUpdateTime = now + 1.0;
}

} // namespace

InputCommands MergeCommands(const InputCommands& keyboard, const InputCommands& device)
{
    InputCommands merged;
    merged.pause = keyboard.pause || device.pause;
    merged.pauseSecond = keyboard.pauseSecond || device.pauseSecond;
    merged.turn = device.turn != 0.0 ? device.turn : keyboard.turn;
    merged.thrust = device.thrust != 0.0 ? device.thrust : keyboard.thrust;
    merged.firePrimary = keyboard.firePrimary || device.firePrimary;
    merged.fireSecondary = keyboard.fireSecondary || device.fireSecondary;
    merged.fireTertiary = keyboard.fireTertiary || device.fireTertiary;
    merged.loop = keyboard.loop || device.loop;
    merged.roll = keyboard.roll || device.roll;
    merged.aerobrake = keyboard.aerobrake || device.aerobrake;
    merged.strafe = keyboard.strafe || device.strafe;
    return merged;
}

LevelStageMachine::Context StageContext()
{
    LevelStageMachine::Context context;
    context.world = &playStageWorld;
    context.level = &GameControl::gameControl->gameLevel;
    context.game = GameControl::gameControl;
    context.general = General::general;
    context.field = Collisions::collisions;
    context.now = VideoTimer::videoTimer->gameTime;
    return context;
}

void RunGameOverDelay()
{
    const double now = VideoTimer::videoTimer->gameTime;
    if (!gameOverStarted) {
        gameOverStarted = true;
        gameOverStart = now;
    }
    GameControl& game = *GameControl::gameControl;
    if (now > gameOverStart + kGameOverDelay && game.inGame) {
        game.gameOver = true;
        game.inGame = false;
    }
}

void ClearSpecialPowers()
{
    if (specialPowerHooks.clear != nullptr)
        specialPowerHooks.clear();
    goodyTimeStopActive = goodyMegaWeaponActive = goodyMegaBombActive = false;
    goodyMegaBallActive = goodyMegaEscortActive = false;
}

void DrawSpecialPowers(bool screen)
{
    if (specialPowerHooks.draw != nullptr)
        specialPowerHooks.draw(screen);
}

void UpdateGameObjects()
{
    VideoTimer& clock = *VideoTimer::videoTimer;
    // 1: clock and music.
    clock.TimeFrame();
    if (clock.gameTime > lastIdleTimeUpdate)
        lastIdleTimeUpdate += kKeepAwakeInterval;
    if (Music::music != nullptr)
        Music::music->Update();
    // 2: the grid is empty before any family registers.
    Collisions::collisions->ClearCollisionField();
    // 3, 4: key events, then the control sets (or the input script).
    ReadKeyEvents();
    InputCommands keyboard;
    InputCommands device;
    if (commandSource != nullptr) {
        commandSource(&keyboard, &device);
    } else {
        GetKeyboardInputCommands(&keyboard);
        GetDeviceInputCommands(&device);
    }
    const InputCommands commands = MergeCommands(keyboard, device);
    if (commands.pause || commands.pauseSecond)
        restartGameWhenPausingGame = true;
    // 5: the controlled plane's commands.
    PlayPlaneState plane;
    const bool hasPlane = PlayConnections::PlaneState(&plane);
    if (hasPlane && PlayConnections::plane.command != nullptr)
        PlayConnections::plane.command(commands);
    // 6, 7: the dialog controls, and leaving play.
    int16_t itemOver = -1;
    const int16_t activated = UpdateDialogControls(&itemOver, nullptr);
    LeavePlayFromStep(activated);
    // 8: missile targeting.
    PlayFamilies::UpdateTargeting(PlayFamilyId::projectiles);
    // 9-13: the player's planes, kept inside the map.
    if (!key1Down)
        PlayFamilies::Update(PlayFamilyId::player);
    if (hasPlane && PlayConnections::plane.keepInsideMap != nullptr)
        PlayConnections::plane.keepInsideMap(viewLimits);
    ReleaseLostPlaneGoodies();
    // 14: every family in its order.
    for (uint32_t id = static_cast<uint32_t>(PlayFamilyId::enemyAircraft);
         id <= static_cast<uint32_t>(PlayFamilyId::distortions); ++id)
        PlayFamilies::Update(static_cast<PlayFamilyId>(id));
    // 15: special powers.
    if (specialPowerHooks.update != nullptr)
        specialPowerHooks.update();
    // 16: weather, the level's time, the music track, the collisions.
    PlayFamilies::Update(PlayFamilyId::weather);
    GameControl::gameControl->levelTime += clock.GetTimeStep();
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->GetState() != MusicTrackPlayer::kStateOff)
        tracks->Update();
    CollisionDetection();
    // 17: the stage machine, with the reinforcement waves and the commentary (21) after it.
    if (GameControl::gameControl->gameLevel.IsInitialized() || GameControl::gameControl->inGame)
        levelStageMachine.Step(StageContext());
    // 18-20: a lost plane, the landing, the carrier's loss.
    const bool planeStillThere = PlayConnections::PlaneState(&plane);
    LostPlaneRules(plane, planeStillThere);
    const LevelStageWorld::CarrierView carrier = PlayConnections::CarrierState();
    const uint32_t stage = levelStageMachine.gameLevelMode;
    if (carrier.state == kCarrierLanded && (stage < 36 || stage > 41))
        restartGameWhenStartingLevel = true;
    if (carrierStart.requested && PlayConnections::carrier.view != nullptr && !carrier.active)
        RunGameOverDelay();
}
