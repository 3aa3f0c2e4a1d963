// The next stage of a game, a new game in its three ways, and the thirty steps of a level's start.
#include "game/LevelStart.h"

#include "game/FrameDraw.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "game/LevelResources.h"
#include "game/LevelStageMachine.h"
#include "game/PlayAnnouncements.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayMessages.h"
#include "game/PlayScreen.h"
#include "game/PlayStageWorld.h"
#include "game/FrameUpdate.h"
#include "game/PlayHooks.h"

#include "audio/Music.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundLoops.h"
#include "effects/Collisions.h"
#include "effects/WeatherEffects.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "map/AmbientSoundDroneSource.h"
#include "map/BackgroundLayer.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/Input.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"

#include <cmath>

// Cleared again at each level begin and each new game, so the warning it governs can come back
// once per level.
bool skipShootGoodyWarning = false;
// Cleared only by BeginNewGame, so once set it stays set through every later level of the same
// game.
bool freeRefuelingMessageShown = false;
// Set to the game time near the end of each level start (step 25), after the first object update
// has run.
double lastIdleTimeUpdate = 0.0;
bool weapon1KeyPressed = false, weapon1DevicePressed = false, weapon2KeyPressed = false,
     weapon2DevicePressed = false, weapon3KeyPressed = false, weapon3DevicePressed = false;
// Records which of BeginNewGame's three branches ran; a cached start whose record fails to
// initialize is still recorded as Cached, although it plays a fresh game.
GameStartKind lastGameStartKind = GameStartKind::Fresh;

namespace {

constexpr double kPi = 3.141592653589793;
// Used when no background layer gives an extent: the collision field is then -1024 .. 1024 on both
// axes, 2048 units across.
constexpr double kDefaultFieldHalf = 1024.0;
// The carrier's start point is clamped to at least this far inside each edge of the collision
// field.
constexpr double kCarrierEdgeInset = 512.0;

// Does nothing when no user info exists, so statistics are simply not counted then.
void CountBegun(uint32_t statistic)
{
    if (UserInfo::userInfo != nullptr)
        UserInfo::userInfo->IncrementStatistic(statistic);
}

double GameTime()
{
    // Reads the shared video timer without a null check, so the timer must exist whenever this is
    // called.
    return VideoTimer::videoTimer->gameTime;
}

// The extent of the first present background layer, middle before bottom before top.
bool BackgroundField(double* minX, double* maxX, double* minY, double* maxY)
{
    const BackgroundLayer* layers[] = {&backgroundLayer1, &backgroundLayer0, &backgroundLayer2};
    for (const BackgroundLayer* layer : layers) {
        // A layer counts only when it is initialized and both extents are positive; the field then
        // always starts at 0, 0. When no layer qualifies, the outputs are left untouched and the
        // caller's defaults stand.
        if (layer->IsInitialized() && layer->GetExtentRight() > 0.0 && layer->GetExtentTop() > 0.0) {
            *minX = 0.0;
            *maxX = layer->GetExtentRight();
            *minY = 0.0;
            *maxY = layer->GetExtentTop();
            return true;
        }
    }
    return false;
}

void StartLevelMusic(const GameLevel& level)
{
    // A level without music starts neither a track nor a song and makes no random draw.
    if (!level.hasMusic)
        return;
    uint32_t trackIndex = GameLevel::kNone;
    if (level.numberMusicTracks != 0) {
        // One draw from the shared generator, made only when the level lists tracks. For example,
        // with three tracks and a fraction of 0.7 the pick is 2.1, truncated to 2. A pick at or
        // beyond kMusicTracks, or a slot holding kNone, leaves no track chosen.
        const uint32_t pick = static_cast<uint32_t>(RandomNumber::Fraction() * level.numberMusicTracks);
        if (pick < GameLevel::kMusicTracks && level.musicTrackIDs[pick] != GameLevel::kNone)
            trackIndex = level.musicTrackIndexes[pick];
    }
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    // A track is played only when one was chosen, the player exists and it accepts the index; in
    // every other case the game song category is played instead.
    if (trackIndex != GameLevel::kNone && tracks != nullptr && tracks->StartMusicTrackPlayer(trackIndex)) {
        tracks->StartPlayingTrack();
        return;
    }
    if (Music::music != nullptr)
        Music::music->StartPlayingSong(MusicSongCategory::Game);
}

// The carrier's start point and heading, drawn in the order the level start draws them.
void StartCarrier(const GameLevel& level, const Collisions& field)
{
    double x = 0.0, y = 0.0;
    // A type area found for flag 4 is used as it is; otherwise two draws place the carrier in the
    // middle half of the field. For example, on a field running 0 .. 2048 both coordinates fall in
    // 512 .. 1536.
    if (!playStageWorld.TypeArea(4, &x, &y)) {
        x = RandomNumber::Range(field.fieldMinX + field.fieldWidth / 4.0, field.fieldMaxX - field.fieldWidth / 4.0);
        y = RandomNumber::Range(field.fieldMinY + field.fieldHeight / 4.0, field.fieldMaxY - field.fieldHeight / 4.0);
    }
    // The clamp applies to both sources of the point, each axis separately.
    if (x < field.fieldMinX + kCarrierEdgeInset)
        x = field.fieldMinX + kCarrierEdgeInset;
    else if (x > field.fieldMaxX - kCarrierEdgeInset)
        x = field.fieldMaxX - kCarrierEdgeInset;
    if (y < field.fieldMinY + kCarrierEdgeInset)
        y = field.fieldMinY + kCarrierEdgeInset;
    else if (y > field.fieldMaxY - kCarrierEdgeInset)
        y = field.fieldMaxY - kCarrierEdgeInset;
    const Collisions::Boundary& inner = field.innerFlightBoundary;
    // Two more draws, x then y, pick a target inside the inner flight boundary. These are always
    // made, so this function takes two draws when a type area exists and four when it does not.
    const double targetX = RandomNumber::Range(inner.minX, inner.maxX);
    const double targetY = RandomNumber::Range(inner.minY, inner.maxY);
    // The heading follows the world's convention, radians from +y towards +x, hence pi/2 minus
    // atan2. For example, a target straight along +x gives atan2 = 0 and a heading of pi/2. The
    // last value is false for a survival game or when no General exists.
    carrierStart = {true, x, y, kPi / 2.0 - std::atan2(targetY - y, targetX - x), level.carrierIndex,
                    General::general != nullptr && General::general->gameType != General::kSurvival};
    // The carrier family starts only after carrierStart holds this level's values.
    PlayFamilies::StartLevel(PlayFamilyId::carrier);
}

// The briefing, or play itself while no briefing screen is installed; play then gets the briefing's share of the
// work, the images of the level and the references to them.
GameMode BriefingOrPlay()
{
    // A briefing counts as installed only when its screen has a start function.
    const GameModeTable::Screen* screen = GameModeTable::Find(kBriefingMode);
    if (screen != nullptr && screen->start != nullptr)
        return kBriefingMode;
    // A negative current level is loaded as level 0. Play then starts with the level's resources
    // already loaded.
    const int32_t level = GameControl::gameControl->currentLevel;
    LoadLevelResourcesAtOnce(level < 0 ? 0u : static_cast<uint32_t>(level));
    return kPlayMode;
}

} // namespace

void SetUpNextGameStage(int64_t startLevel)
{
    LOG_FUNCTION();
    // The level's rosters are drawn here, after however many frames the menus and the loading took.
    PlayHookRepeatableLevelStart(nullptr);
    GameControl& game = *GameControl::gameControl;
    // Inside a game this runs the same steps as BeginNextLevel. Otherwise the game is new: either
    // from the cached record's level index, or from the level the hook returns, where a negative
    // level becomes 0.
    if (game.inGame) {
        skipShootGoodyWarning = false;
        CountBegun(kLevelsBegunStatistic);
        if (SavedGameManager::savedGameManager != nullptr)
            (void)SavedGameManager::savedGameManager->CacheGameInformation();
        (void)game.BeginNextLevel();
        // The request to start the next level is consumed here.
        startNextLevel = false;
    } else if (startFromCachedGame && SavedGameManager::savedGameManager != nullptr) {
        // The stored index: a cached start adds the one, a fresh start after a stale cache plays it.
        BeginNewGame(SavedGameManager::savedGameManager->GetCachedRecord().levelIndex);
    } else {
        startLevel = PlayHookStartLevel(startLevel);
        BeginNewGame(startLevel < 0 ? 0 : static_cast<uint32_t>(startLevel));
    }
    const GameLevel& level = game.gameLevel;
    // The coming mode is the briefing, or play when none is installed. It becomes the movie mode
    // only when the level has a start movie and the movie screen accepts it, with the briefing as
    // the mode that follows.
    const GameMode briefing = BriefingOrPlay();
    comingMode = briefing;
    if (level.startMoviePresent && GameModeTable::MovieScreenSetUp(level.startMovieName, briefing))
        comingMode = kMovieMode;
    // Cleared after every stage set-up, so a stored game is never taken as the start of a later
    // stage.
    startFromSavedGame = false;
    PlayHookAfterNextStage();
    LOG_EXIT();
}

void BeginNextLevel()
{
    GameControl& game = *GameControl::gameControl;
    // Does nothing outside a game.
    if (!game.inGame)
        return;
    skipShootGoodyWarning = false;
    CountBegun(kLevelsBegunStatistic);
    if (SavedGameManager::savedGameManager != nullptr)
        (void)SavedGameManager::savedGameManager->CacheGameInformation();
    (void)game.BeginNextLevel();
    startNextLevel = false;
}

void BeginNewGame(uint32_t startLevel)
{
    LOG_FUNCTION();
    // Both restart requests are dropped, whatever start kind follows.
    restartGameWhenStartingLevel = false;
    restartGameWhenPausingGame = false;
    skipShootGoodyWarning = false;
    freeRefuelingMessageShown = false;
    (void)InstallGameControlSets();
    SavedGameManager* manager = SavedGameManager::savedGameManager;
    // With no manager, or an invalid cache, a cached start becomes a fresh one: startFromSavedGame
    // is cleared only when a cached start was asked for, while startFromCachedGame is always
    // cleared.
    if (manager == nullptr || !manager->IsCacheValid()) {
        // A cached start without a valid cache is a fresh game at the level asked for.
        if (startFromCachedGame)
            startFromSavedGame = false;
        startFromCachedGame = false;
    }
    GameControl& game = *GameControl::gameControl;
    // Without a scenario, a fresh game starts with no money.
    const int32_t startingMoney = Scenario::scenario != nullptr ? static_cast<int32_t>(Scenario::scenario->startingMoney) : 0;
    // The stored game whose planes the game flies, when it is not a fresh one.
    SavedGame cached;
    const SavedGame* fleet = nullptr;
    // Fresh: the level asked for, no score, the scenario's money and no play time. Stored and
    // cached starts take the resume level, score, money and play time from their record.
    if (!startFromSavedGame) {
        lastGameStartKind = GameStartKind::Fresh;
        (void)game.BeginNewGame(startLevel, 0, startingMoney, 0.0);
    } else if (!startFromCachedGame) {
        lastGameStartKind = GameStartKind::Stored;
        startingSavedGame.SetSavedGameCheats();
        const SavedGamePropertiesResource& record = startingSavedGame.GetRecord();
        (void)game.BeginNewGame(startingSavedGame.GetResumeLevelIndex(), record.score, record.money, record.playTime);
        fleet = &startingSavedGame;
        // A stored game also becomes the manager's cached information.
        if (manager != nullptr)
            (void)manager->CacheGameInformation(&startingSavedGame);
    } else {
        lastGameStartKind = GameStartKind::Cached;
        // When the cached record fails to initialize, the game starts fresh at the level asked
        // for, without its fleet.
        if (cached.Initialize(&manager->GetCachedRecord(), 99999999)) {
            cached.SetSavedGameCheats();
            const SavedGamePropertiesResource& record = cached.GetRecord();
            (void)game.BeginNewGame(cached.GetResumeLevelIndex(), record.score, record.money, record.playTime);
            fleet = &cached;
        } else {
            (void)game.BeginNewGame(startLevel, 0, startingMoney, 0.0);
        }
        // Cleared whether or not the cached record loaded.
        startFromCachedGame = false;
    }
    // A fresh game's planes are the ladder's first ones, started by their family's emptying; a stored game's come
    // back as they were stored.
    if (fleet != nullptr && PlayConnections::plane.restoreFleet != nullptr)
        PlayConnections::plane.restoreFleet(*fleet);
    else
        PlayFamilies::EmptyPool(PlayFamilyId::player);
    // A new game counts as one game begun and one level begun.
    CountBegun(kGamesBegunStatistic);
    CountBegun(kLevelsBegunStatistic);
    Transformation::shipTargetDisplayX = shipX;
    Transformation::shipTargetDisplayY = shipY;
    playMessages.Localize();
    LOG_EXIT();
}

// Ending a game needs no work here.
void EndGame() {}

void InitializeGameMode()
{
    LOG_FUNCTION();
    // Each numbered step that follows is logged in order, 1 .. 30, to the cleared level-start log.
    LevelStartLog::Clear();
    PlayAnnouncements::Clear();
    VideoTimer& clock = *VideoTimer::videoTimer;
    GameControl& game = *GameControl::gameControl;
    const GameLevel& level = game.gameLevel;
    Collisions& field = *Collisions::collisions;

    LevelStartLog::Add(1);
    // The timing is reset to fixed steps before its game time is read, so stage 0 begins at the
    // reset clock's time.
    clock.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
    PlayHookRepeatableLevelStart(&clock.gameTime);
    levelStageMachine.gameLevelMode = 0;
    levelStageMachine.gameLevelEventTime = clock.gameTime;

    LevelStartLog::Add(2);
    const PlayFamilyId emptied[] = {PlayFamilyId::enemyAircraft, PlayFamilyId::enemyHelicopters,
        PlayFamilyId::groundUnits, PlayFamilyId::airBarriers, PlayFamilyId::goodies, PlayFamilyId::clouds,
        PlayFamilyId::doodads, PlayFamilyId::teleporters, PlayFamilyId::enemyRogues, PlayFamilyId::bosses,
        PlayFamilyId::groundBosses, PlayFamilyId::snakeBosses, PlayFamilyId::projectiles, PlayFamilyId::debris,
        PlayFamilyId::particles, PlayFamilyId::carrier};
    // Every listed family is emptied before any family starts, the carrier included, so
    // StartCarrier always begins from an empty carrier pool.
    for (PlayFamilyId id : emptied)
        PlayFamilies::EmptyPool(id);

    LevelStartLog::Add(3);
    PlayFamilies::StartLevel(PlayFamilyId::projectiles);
    LevelStartLog::Add(4);
    PlayFamilies::StartLevel(PlayFamilyId::doodads);
    LevelStartLog::Add(5);
    playStageWorld.warpPointShown = false;
    PlayFamilies::EmptyPool(PlayFamilyId::distortions);
    PlayFamilies::StartLevel(PlayFamilyId::itemIndicator);

    LevelStartLog::Add(6);
    PlayFamilies::StartLevel(PlayFamilyId::mapLayers);
    LevelStartLog::Add(7);
    double minX = -kDefaultFieldHalf, maxX = kDefaultFieldHalf, minY = -kDefaultFieldHalf, maxY = kDefaultFieldHalf;
    (void)BackgroundField(&minX, &maxX, &minY, &maxY);
    // Set before the carrier start, which reads the field's bounds and its inner flight boundary.
    field.SetCollisionField(minX, maxX, minY, maxY);

    LevelStartLog::Add(8);
    screenScale = 1.0;
    PlayPlaneState plane;
    (void)PlayConnections::PlaneState(&plane);
    viewLimits = ComputeViewLimits(plane.displayInsetX, plane.displayInsetY, field, 1.0);

    LevelStartLog::Add(9);
    // The music's draw comes before the carrier's draws, and both come before the stage machine's
    // at step 15.
    StartLevelMusic(level);
    LevelStartLog::Add(10);
    backgroundXOffset = 0.0;
    backgroundYOffset = 0.0;
    backgroundAreaWidth = displayAreaWidth;
    backgroundAreaHeight = displayAreaHeight;
    weapon1KeyPressed = weapon1DevicePressed = weapon2KeyPressed = false;
    weapon2DevicePressed = weapon3KeyPressed = weapon3DevicePressed = false;
    lastUpdateTime = VideoTimer::GetCurrentTime();

    LevelStartLog::Add(11);
    // Reset first, so a level without a carrier keeps an inactive start at 0, 0.
    carrierStart = CarrierStart {};
    if (level.carrierPresent)
        StartCarrier(level, field);
    LevelStartLog::Add(12);
    PlayFamilies::StartLevel(PlayFamilyId::goodies);
    LevelStartLog::Add(13);
    PlayFamilies::StartLevel(PlayFamilyId::clouds);
    LevelStartLog::Add(14);
    PlayFamilies::StartLevel(PlayFamilyId::teleporters);

    LevelStartLog::Add(15);
    LevelStageMachine::Context context = StageContext();
    uint32_t groundUnits = 0;
    // False when the count fails as well as when it is zero.
    const bool anyGroundUnits = PlayFamilies::Count(PlayFamilyId::groundUnits, &groundUnits) && groundUnits != 0;
    levelStageMachine.StartLevel(context, anyGroundUnits);

    LevelStartLog::Add(16);
    PlayFamilies::StartLevel(PlayFamilyId::hud);
    LevelStartLog::Add(17);
    const LevelStageWorld::CarrierView carrier = PlayConnections::CarrierState();
    // The plane is placed at the live carrier when it is active, else at carrierStart's point,
    // which is 0, 0 when the level has no carrier.
    if (PlayConnections::plane.placeForLevel != nullptr)
        PlayConnections::plane.placeForLevel(carrier.active ? carrier.x : carrierStart.x,
                                             carrier.active ? carrier.y : carrierStart.y);
    LevelStartLog::Add(18);
    PlayFamilies::StartLevel(PlayFamilyId::groundUnits);
    PlayFamilies::StartLevel(PlayFamilyId::airBarriers);
    LevelStartLog::Add(19);
    PlayFamilies::StartLevel(PlayFamilyId::warpNexus);
    LevelStartLog::Add(20);
    AmbientSoundDroneSource::HandToDronePlayer();
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->StartDroneSounds();

    LevelStartLog::Add(21);
    // One update of every object, made before the frame counters and statistics are reset.
    UpdateGameObjects();
    LevelStartLog::Add(22);
    numberUpdates = 0;
    gameOverStarted = false;
    gameOverStart = 0.0;
    frameStatistics.Reset(VideoTimer::GetCurrentTime());
    LevelStartLog::Add(23);
    game.levelTime = 0.0;
    LevelStartLog::Add(24);
    LaunchFromCarrier();
    LevelStartLog::Add(25);
    // The cache is invalidated only after the launch from the carrier.
    if (SavedGameManager::savedGameManager != nullptr)
        SavedGameManager::savedGameManager->InvalidateCache();
    lastIdleTimeUpdate = clock.gameTime;
    LevelStartLog::Add(26);
    // The greeting goes up in the middle of the view, not over the plane.
    playStageWorld.ShowMessageAt(playMessages.goKestrovGo, 1, 0.0, 0.0, true, false);
    LevelStartLog::Add(27);
    // The stage machine's level start set the secondary aircraft (step 15); they belong here in time.
    LevelStartLog::Add(28);
    // Billboard 0 is recorded as an announcement lasting until 5 s of game time from now, and is
    // shown for 5 s when the overlay connection exists.
    PlayAnnouncements::Add(PlayAnnouncements::Kind::Billboard, 0, GameTime() + 5.0, nullptr);
    if (PlayConnections::overlays.startBillboard != nullptr)
        PlayConnections::overlays.startBillboard(0, 5.0);
    LevelStartLog::Add(29);
    PlayFamilies::StartLevel(PlayFamilyId::weather);
    LevelStartLog::Add(30);
    ClearSpecialPowers();
    PlayHookLevelStarted();
    LOG_EXIT();
}

void InstallLevelStart()
{
    // Registers SetUpNextGameStage as the mode table's set-up for each next stage.
    GameModeTable::SetNextStageSetUp(SetUpNextGameStage);
}
