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
#include "audio/SoundLoops.h"
#include "display/GLBuffer.h"
#include "effects/Collisions.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/Input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

void Call(void (*hook)())
{
    if (hook != nullptr)
        hook();
}

// The step's share of a rate per second: the frame's time in real time, the fixed step otherwise.
double StepTime()
{
    return VideoTimer::videoTimer->GetTimeStep();
}

bool IsEscortStage(uint32_t stage)
{
    return stage >= 35 && stage <= 37;
}

// Over the carrier during the escort the tank fills for free, faster with the fast-refuelling cheat; the first time
// in a game it says so.
void FreeRefuelling(const PlayPlaneState& plane, const LevelStageWorld::CarrierView& carrier)
{
    if (!carrier.active || !IsEscortStage(levelStageMachine.gameLevelMode))
        return;
    const double dx = plane.x - carrier.x;
    const double dy = plane.y - carrier.y;
    if (dx * dx + dy * dy >= carrier.radius * carrier.radius)
        return;
    if (!freeRefuelingMessageShown) {
        playStageWorld.ShowMessage(playMessages.freeRefueling, 1, 0.0, true, false);
        freeRefuelingMessageShown = true;
    }
    if (plane.refuelRate <= 0.0 || plane.fuel >= plane.maximumFuel || PlayConnections::plane.setFuelAndHealth == nullptr)
        return;
    const bool fast = General::general != nullptr && General::general->fastRefuelCheat;
    const double rate = fast ? 2.0 * plane.refuelRate : plane.refuelRate;
    PlayConnections::plane.setFuelAndHealth(std::min(plane.maximumFuel, plane.fuel + rate * StepTime()), plane.health);
}

// Keys 2 and 3: a quarter of the tank and of the shield per second.
void CheatRefills()
{
    PlayPlaneState plane;
    if ((!key2Down && !key3Down) || !PlayConnections::PlaneState(&plane)
        || PlayConnections::plane.setFuelAndHealth == nullptr)
        return;
    const double share = StepTime() * 25.0 / 100.0;
    double fuel = plane.fuel;
    double health = plane.health;
    if (key2Down)
        fuel = std::min(plane.maximumFuel, fuel + share * plane.maximumFuel);
    if (key3Down)
        health = std::min(plane.maximumHealth, health + share * plane.maximumHealth);
    PlayConnections::plane.setFuelAndHealth(fuel, health);
}

void TellPlaneTheCarrier(const PlayPlaneState& plane, const LevelStageWorld::CarrierView& carrier)
{
    if (PlayConnections::plane.setCarrier == nullptr)
        return;
    const double dx = plane.x - carrier.x;
    const double dy = plane.y - carrier.y;
    PlayConnections::plane.setCarrier(carrier.x, carrier.y, std::sqrt(dx * dx + dy * dy));
}

void DropDestroyedPlanesGoodies()
{
    if (PlayConnections::plane.takeGoodiesToDrop != nullptr && PlayConnections::plane.takeGoodiesToDrop())
        Call(PlayConnections::plane.dropGoodies);
}

uint32_t PlanesAvailable()
{
    PlayPlaneState plane;
    (void)PlayConnections::PlaneState(&plane);
    return plane.planesAvailable;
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
            if (character != 0 && std::strchr("1237890", static_cast<int>(character)) != nullptr)
                GameControl::gameControl->cheated = true;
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
            case '8': Call(PlayConnections::plane.upgradeWeapons); break;
            case '9': Call(PlayConnections::plane.machineGunMode); break;
            case '0': Call(PlayConnections::plane.powerChargeMode); break;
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

// The next plane waiting on the carrier takes over from the lost one and the carrier launches it, as after the
// hangar: its automatic take-off run, the view zoomed in over the deck, the restart billboard, and its engine in
// the player's drone. False when no plane could take over (the game then ends as without one).
bool LaunchNextPlane()
{
    if (PlayConnections::plane.takeNextPlane == nullptr || !PlayConnections::plane.takeNextPlane()) {
        LOG_MESSAGE("No plane waiting on the carrier could take over from the lost one.");
        return false;
    }
    LaunchFromCarrier();
    if (PlayConnections::overlays.startBillboard != nullptr)
        PlayConnections::overlays.startBillboard(1, 5.0);
    if (SoundLoops::soundLoops != nullptr) {
        SoundLoops::soundLoops->SilencePlayerChannel();
        SoundLoops::soundLoops->StartLocalizedPlayerDrone();
    }
    return true;
}

// The controlled plane lost: once the placards are idle, the hangar when a replacement can be had and the carrier
// takes it; in survival the next plane takes off at once; else (no replacement, no carrier, or survival without
// planes) the game ends.
void LostPlaneRules(const PlayPlaneState& plane, bool hasPlane, const LevelStageWorld::CarrierView& carrier)
{
    const double now = VideoTimer::videoTimer->gameTime;
    const GameControl& game = *GameControl::gameControl;
    const bool lost = hasPlane && plane.lost && !restartGameWhenStartingLevel;
    if (lost && !game.gameOver && plane.planesAvailable <= 1) {
        Call(PlayConnections::plane.updateProgression);
        Call(PlayConnections::plane.countPlanes);
    }
    if (!lost || !PlayConnections::HudIdle()) {
        if (now > nextAircraftUpdateTime) {
            Call(PlayConnections::plane.updateProgression);
            nextAircraftUpdateTime = now + 1.0;
        }
        return;
    }
    const bool survival = General::general != nullptr && General::general->gameType == General::kSurvival;
    const uint32_t available = PlanesAvailable();
    const bool replacement = available > 1
        || (PlayConnections::plane.canBuyPlane != nullptr && PlayConnections::plane.canBuyPlane());
    if (replacement && carrier.active && !survival) {
        restartGameWhenStartingLevel = true;
        gamePauseTime = now;
        key7Down = true;
        Call(PlayConnections::plane.countPlanes);
        if (PlanesAvailable() <= 1 && PlayConnections::plane.buyBestPlane != nullptr)
            (void)PlayConnections::plane.buyBestPlane();
        return;
    }
    // Survival has no hangar: the next plane waiting on the deck takes off at once while the carrier floats.
    if (survival && available != 0 && carrier.active && LaunchNextPlane())
        return;
    RunGameOverDelay();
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

void LaunchFromCarrier()
{
    if (!PlayConnections::CarrierState().active)
        return;
    if (PlayConnections::carrier.beginTakeoffRun != nullptr)
        PlayConnections::carrier.beginTakeoffRun();
    screenScale = screenScaleTarget = 2.0;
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
    GameControl::gameControl->NoteCheats();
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
    const LevelStageWorld::CarrierView carrierBefore = PlayConnections::CarrierState();
    if (hasPlane) {
        if (PlayConnections::plane.command != nullptr)
            PlayConnections::plane.command(commands);
        FreeRefuelling(plane, carrierBefore);
    }
    // 6, 7: the dialog controls, and leaving play.
    int16_t itemOver = -1;
    const int16_t activated = UpdateDialogControls(&itemOver, nullptr);
    LeavePlayFromStep(activated);
    // 8: missile targeting.
    PlayFamilies::UpdateTargeting(PlayFamilyId::projectiles);
    // 9-13: the carrier as the plane sees it, the player's planes, kept inside the map, a destroyed plane's
    // goodies, the cheat refills.
    if (hasPlane)
        TellPlaneTheCarrier(plane, carrierBefore);
    if (!key1Down)
        PlayFamilies::Update(PlayFamilyId::player);
    if (hasPlane && PlayConnections::plane.keepInsideMap != nullptr)
        PlayConnections::plane.keepInsideMap(viewLimits);
    DropDestroyedPlanesGoodies();
    CheatRefills();
    // 14: every family in its order (the drones among them, after the faders).
    for (uint32_t id = static_cast<uint32_t>(PlayFamilyId::enemyAircraft);
         id <= static_cast<uint32_t>(PlayFamilyId::distortions); ++id)
        PlayFamilies::Update(static_cast<PlayFamilyId>(id));
    // 15: special powers.
    if (specialPowerHooks.update != nullptr)
        specialPowerHooks.update();
    // 16: weather, the level's time, the music track, the collisions.
    PlayFamilies::Update(PlayFamilyId::weather);
    // Only a game in progress is timed: the steps under an ended game's covering fade add nothing to its result.
    if (GameControl::gameControl->inGame)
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
    const LevelStageWorld::CarrierView carrier = PlayConnections::CarrierState();
    LostPlaneRules(plane, planeStillThere, carrier);
    const uint32_t stage = levelStageMachine.gameLevelMode;
    if (carrier.state == kCarrierLanded && (stage < 36 || stage > 41) && PlayConnections::HudIdle())
        restartGameWhenStartingLevel = true;
    if (carrierStart.requested && PlayConnections::carrier.view != nullptr && !carrier.active)
        RunGameOverDelay();
}
