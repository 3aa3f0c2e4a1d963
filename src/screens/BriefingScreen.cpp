// The briefing screen.
#include "screens/BriefingScreen.h"

#include "screens/MenuScreen.h"

#include "audio/Music.h"
#include "audio/MusicTrackManager.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "bosses/BossManager.h"
#include "bosses/GroundBossManager.h"
#include "display/GLBuffer.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "effects/Effects.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"
#include "foundation/RandomNumber.h"
#include "foundation/ResourceListManager.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "game/PlayHooks.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "map/MapManager.h"
#include "player/CarrierManager.h"
#include "player/GoodyManager.h"
#include "player/PlayerAircraftManager.h"
#include "player/TeleporterManager.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/SavedGameManager.h"
#include "shell/ScenarioLoading.h"
#include "weapons/Weapons.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

BriefingState briefing;

namespace {

// Dialog control numbers of the three buttons; HandleLeaving compares the control that
// UpdateDialogControls reports against them.
constexpr int16_t kGoOnControl = 0;
constexpr int16_t kBackControl = 1;
constexpr int16_t kSaveControl = 2;
constexpr double kPi = 3.141592653589793;
// Sentinel for "no index or ID", checked against level fields, the voice bookkeeping and unit
// indexes before they are used.
constexpr uint32_t kNone = 99999999;
// The map picture's sprite ID is this base plus the record's map index, so map index 3 gives
// 60003.
constexpr uint32_t kFirstMapPictureID = 60000;
constexpr uint32_t kPortraitIDs[3] = {52029, 52030, 52031};
// With no voice playing, the portrait still talks for kDefaultVoiceTime; the voice and the talking
// both begin kVoiceDelay after setup, and the voice fades over kVoiceFadeTime when the screen is
// left.
constexpr double kDefaultVoiceTime = 20.0;
constexpr double kVoiceDelay = 2.0;
constexpr double kVoiceFadeTime = 1.0;
// Ticker cycle: a pause of kTickerPause drifting at kTickerDrift per unit of time, then a step of
// kTickerMoveDistance eased over kTickerMoveTime.
constexpr double kTickerPause = 1.0;
constexpr double kTickerMoveTime = 0.5;
constexpr double kTickerMoveDistance = 64.0;
constexpr double kTickerDrift = 10.0;
// Highest level index that has a levelLoaded flag; levels above it are never counted as loaded.
constexpr uint32_t kLastListedLevel = 49;
constexpr uint32_t kSpriteType = 0x53505254; // 'SPRT'
constexpr uint32_t kSoundType = 0x53454646;  // 'SEFF'

// Without a lookup installed, helicopter units are never added to the ticker.
SpottedHelicopterLookup helicopterLookup = nullptr;

char missionLowerTitleString[256] = {};
char levelNameString[256] = {};
// Text anchors taken from dialog controls in BriefingScreenSetUp.
double titleTextX = 0.0, titleTextY = 0.0, missionTextX = 0.0, missionTextY = 0.0;
double objectivesTitleTextX = 0.0, objectivesTitleTextY = 0.0, enemiesTitleTextX = 0.0, enemiesTitleTextY = 0.0;
// Base portrait, a multi-frame talking overlay and a blink overlay; all three must be found before
// any is drawn.
SpriteImage* vixImages[3] = {};
bool haveVixBriefingImages = false;
double vixMainX = 0.0, vixMainY = 0.0, vixDetailX = 0.0, vixDetailY = 0.0;
// Earliest times at which UpdatePortrait may pick a new frame and may start a blink.
double vixTalkingNextFrameTime = 0.0, vixTalkingNextBlinkTime = 0.0;
// True while the scenario file stays open across frames for incremental loading.
bool incrementalScenarioFileOpen = false;
// Progress bar geometry, computed once in StartIncrementalLoading from the game area.
double barX1 = 0.0, barX2 = 0.0, barY1 = 0.0, barY2 = 0.0, barYM = 0.0, barLength = 0.0;

double Now()
{
    return VideoTimer::videoTimer->gameTime;
}

double Step()
{
    return VideoTimer::videoTimer->GetTimeStep();
}

// Yields null unless the renderer exists and is initialized, so callers need test only one
// pointer.
TextRenderer* Renderer()
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    return renderer != nullptr && renderer->IsInitialized() ? renderer : nullptr;
}

// Left edge and vertical centre of a control's rectangle.
void LeftMiddle(int16_t control, double* x, double* y)
{
    // Both values are cut to whole units, so a top of 100 and a bottom of 75 give a middle of 87,
    // not 87.5.
    ControlRectangle area;
    GetDialogControlRectangle(control, &area);
    *x = static_cast<int32_t>(area.left);
    *y = static_cast<int32_t>((area.bottom + area.top) / 2.0);
}

// These statics steer sprites loaded from now on; FinishIncrementalLoading puts back factor 0 with
// minimum 256.
void SetReduction(uint32_t factor, uint32_t minimum)
{
    SpriteImage::loadingReductionFactor = factor;
    SpriteImage::minimumReductionSize = minimum;
}

// Fails if the data directory or the scenarios folder can't be reached or the file won't open; on
// success the caller must close the file.
bool OpenScenarioFile()
{
    MPath folder;
    if (!folder.InitializePathToDataDirectory() || !folder.MoveDownOneDirectory(kScenariosFolderName))
        return false;
    return scenarioResourceFile.OpenResourceFile(&folder, scenarioName.Data());
}

const GameLevel& Level()
{
    return GameControl::gameControl->gameLevel;
}

// Scans levels 0 to the current one and sums the resources of every level not yet loaded; the
// first unloaded level becomes the start. Example: current level 3 with levels 0 and 1 loaded
// starts at 2 and expects the counts of levels 2 and 3 together.
void StartIncrementalLoading()
{
    BriefingState& b = briefing;
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    // Cleared before any early return, so a missing or unloaded resource list means no incremental
    // loading.
    b.incrementalLoadingRequired = false;
    b.incrementalNumberResources = b.incrementalNumberLoaded = 0;
    b.incrementalCurrentResourceIndex = 0;
    if (lists == nullptr || !lists->IsListLoaded())
        return;
    // A negative current level is treated as level 0.
    const int32_t current = GameControl::gameControl->currentLevel < 0 ? 0 : GameControl::gameControl->currentLevel;
    for (uint32_t level = 0; level <= static_cast<uint32_t>(current); ++level) {
        const bool loaded = level <= kLastListedLevel && lists->levelLoaded[level];
        if (loaded)
            continue;
        if (!b.incrementalLoadingRequired) {
            b.incrementalLoadingRequired = true;
            // A start beyond the last listed level is clamped to one past it.
            b.incrementalCurrentLevelIndex = level <= kLastListedLevel ? level : kLastListedLevel + 1;
        }
        b.incrementalNumberResources += lists->GetNumberResourcesForLevel(level);
    }
    if (!b.incrementalLoadingRequired)
        return;
    // The file stays open over many frames and is closed in FinishIncrementalLoading; if it can't
    // open, loading is dropped and setup runs at once in BriefingScreenStart.
    incrementalScenarioFileOpen = OpenScenarioFile();
    if (!incrementalScenarioFileOpen) {
        LOG_TEXT("The scenario \"%s\" could not be opened for the level's resources.", scenarioName.Data());
        b.incrementalLoadingRequired = false;
        return;
    }
    const uint32_t detail = General::general != nullptr ? General::general->textureDetail : 0;
    // Texture detail picks the reduction: up to 3 gives (0, 256), 4-5 gives (1, 256), 6-7 gives
    // (1, 128), and 8 gives (2, 64).
    if (detail <= 3)
        SetReduction(0, 256);
    else if (detail <= 5)
        SetReduction(1, 256);
    else if (detail <= 7)
        SetReduction(1, 128);
    else if (detail == 8)
        SetReduction(2, 64);
    // The bar spans 10% to 90% of the width and 16 units about mid height; a width of 800 gives 80
    // to 720 and a length of 640.
    const double width = gameAreaWidth, height = gameAreaHeight;
    barX1 = static_cast<int32_t>(0.1 * width);
    barX2 = static_cast<int32_t>(0.9 * width);
    barYM = static_cast<int32_t>(0.5 * height);
    barY1 = barYM - 8.0;
    barY2 = barYM + 8.0;
    barLength = barX2 - barX1;
}

// The stores take in what the level's load brought: references resolved again, billboards, play lists.
void ResolveLevelResources()
{
    if (SoundCategoryManager::soundCategoryManager != nullptr)
        (void)SoundCategoryManager::soundCategoryManager->UpdateExternalReferences();
    if (MusicTrackManager::musicTrackManager != nullptr)
        (void)MusicTrackManager::musicTrackManager->UpdateExternalReferences();
    UpdateEffectReferences();
    if (GoodyManager::goodyManager != nullptr)
        (void)GoodyManager::goodyManager->UpdateExternalReferences();
    if (TeleporterManager::teleporterManager != nullptr)
        (void)TeleporterManager::teleporterManager->UpdateExternalReferences();
    UpdateWeaponReferences();
    if (EnemyAircraftManager::enemyAircraftManager != nullptr)
        (void)EnemyAircraftManager::enemyAircraftManager->UpdateExternalReferences();
    if (CarrierManager::carrierManager != nullptr)
        (void)CarrierManager::carrierManager->UpdateExternalReferences();
    if (BossManager::bossManager != nullptr)
        (void)BossManager::bossManager->UpdateExternalReferences();
    // The ground bosses last of the bosses: they name the air and snake boss records.
    if (GroundBossManager::groundBossManager != nullptr)
        (void)GroundBossManager::groundBossManager->UpdateExternalReferences();
    if (GameLevelManager::gameLevelManager != nullptr)
        (void)GameLevelManager::gameLevelManager->UpdateExternalReferences();
    (void)GameControl::gameControl->gameLevel.ReloadBillboards(GameControl::gameControl->levelProperties);
    if (SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->CategorizeSoundEffects(20000, 21000);
}

// Ends loading in order: restore the sprite reduction, close the file, resolve references, start
// the mass fade, then lay out the screen. The flag is cleared last, so the next BriefingScreen
// frame takes the normal path.
void FinishIncrementalLoading()
{
    BriefingState& b = briefing;
    SetReduction(0, 256);
    (void)scenarioResourceFile.CloseResourceFile();
    incrementalScenarioFileOpen = false;
    ResolveLevelResources();
    FaderList* faders = FaderList::faderList;
    if (faders != nullptr)
        faders->StartMassFadeOut();
    BriefingScreenSetUp();
    b.incrementalLoadingRequired = false;
}

// Loads one resource per frame so the progress bar can be drawn between loads. Sounds and sprites
// are read from the open scenario file; any other type is passed over but still counted. After a
// level's last resource it is marked loaded and the next level begins, or loading ends if it was
// the current level.
void LoadOneResource()
{
    BriefingState& b = briefing;
    ResourceListManager& lists = *ResourceListManager::resourceListManager;
    const uint32_t current = static_cast<uint32_t>(GameControl::gameControl->currentLevel < 0 ? 0
                                                                                              : GameControl::gameControl->currentLevel);
    // Levels already loaded are passed over.
    while (b.incrementalCurrentLevelIndex <= kLastListedLevel && b.incrementalCurrentLevelIndex < current
        && lists.levelLoaded[b.incrementalCurrentLevelIndex]) {
        ++b.incrementalCurrentLevelIndex;
        b.incrementalCurrentResourceIndex = 0;
    }
    const uint32_t level = b.incrementalCurrentLevelIndex;
    uint32_t type = 0, id = 0;
    if (lists.GetResourceInformation(level, b.incrementalCurrentResourceIndex, &type, &id)) {
        if (type == kSoundType && SoundEffectManager::soundEffectManager != nullptr)
            (void)SoundEffectManager::soundEffectManager->ReadSoundEffectResource(&scenarioResourceFile, id);
        else if (type == kSpriteType && SpriteManager::spriteManager != nullptr)
            (void)SpriteManager::spriteManager->InitializeNewSprite(&scenarioResourceFile, id);
    }
    // Both counters move even when the lookup fails or the type is unknown, so the loaded count
    // can reach the total.
    ++b.incrementalCurrentResourceIndex;
    ++b.incrementalNumberLoaded;
    if (b.incrementalCurrentResourceIndex < lists.GetNumberResourcesForLevel(level))
        return;
    if (level <= kLastListedLevel)
        lists.levelLoaded[level] = true;
    // Example: with current level 2, the end of level 1 moves on to level 2, and the end of level
    // 2 finishes loading.
    if (level < current) {
        ++b.incrementalCurrentLevelIndex;
        b.incrementalCurrentResourceIndex = 0;
        return;
    }
    FinishIncrementalLoading();
}

void DrawLoadingProgress()
{
    BriefingState& b = briefing;
    const double width = gameAreaWidth, height = gameAreaHeight;
    // One is added on both sides so the fraction is never 0/0: 9 of 19 loaded gives 10/20, 50%,
    // and it reaches 1 only when every resource is loaded.
    const double done = (b.incrementalNumberLoaded + 1.0) / (b.incrementalNumberResources + 1.0);
    if (TextRenderer* renderer = Renderer()) {
        // "Mission N - name" is drawn 74 units above the centre and the percentage 74 units below
        // it.
        char line[512];
        std::snprintf(line, sizeof(line), "%s %d - %s", missionLowerTitleString,
            GameControl::gameControl->currentLevel + 1, GameControl::gameControl->GetGameLevelName());
        renderer->DrawTextStringWithShadow(line, kMegaFont, 0.5 * width, 0.5 * height + 74.0, 2.0, kScreenCoordinates,
            kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 1.0);
        std::snprintf(line, sizeof(line), "%d%%", static_cast<int32_t>(done * 100.0));
        renderer->DrawTextStringWithShadow(line, kMegaFont, 0.5 * width, 0.5 * height - 74.0, 2.0, kScreenCoordinates,
            kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 1.0);
    }
    const double fill = barX1 + barLength * done;
    // Texturing is off for the flat-coloured quads and turned back on afterwards for the sprites
    // and text drawn later.
    glDisable(GL_TEXTURE_2D);
    // Four quads: two form a frame one unit larger than the bar, graded grey to white at mid
    // height; then the unfilled part from the fill point to the right end; then the filled part
    // from the left end to the fill point.
    glBegin(GL_QUADS);
    glColor4d(0.8, 0.8, 0.8, 1.0);
    glVertex2d(barX1 - 1.0, barY1 - 1.0);
    glVertex2d(barX2 + 1.0, barY1 - 1.0);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glVertex2d(barX2 + 1.0, barYM);
    glVertex2d(barX1 - 1.0, barYM);
    glVertex2d(barX1 - 1.0, barYM);
    glVertex2d(barX2 + 1.0, barYM);
    glColor4d(0.8, 0.8, 0.8, 1.0);
    glVertex2d(barX2 + 1.0, barY2 + 1.0);
    glVertex2d(barX1 - 1.0, barY2 + 1.0);
    glColor4d(0.0, 0.3, 0.6, 1.0);
    glVertex2d(fill, barY1);
    glVertex2d(barX2, barY1);
    glColor4d(0.0, 0.1, 0.2, 1.0);
    glVertex2d(barX2, barY2);
    glVertex2d(fill, barY2);
    glColor4d(0.0, 0.4, 0.8, 1.0);
    glVertex2d(barX1, barY1);
    glVertex2d(fill, barY1);
    glColor4d(0.0, 0.5, 1.0, 1.0);
    glVertex2d(fill, barY2);
    glVertex2d(barX1, barY2);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Resets the voice bookkeeping, then finds the voice in one of three places: the level's stored
// index, an entry already in the store, or a fresh read from the scenario file. Only the fresh
// read records briefingAudioReadID, which tells HandleLeaving to delete the voice later. The
// duration pointer goes to the play call, and its value afterwards sets the talking span.
void StartVoice(double* duration)
{
    BriefingState& b = briefing;
    const GameLevel& level = Level();
    *duration = kDefaultVoiceTime;
    b.briefingAudioPlaying = b.briefingAudioFading = b.briefingAudioPreloaded = false;
    b.briefingAudioChannel = -1;
    b.briefingAudioResourceIndex = kNone;
    b.briefingAudioReadID = kNone;
    SoundEffectManager* store = SoundEffectManager::soundEffectManager;
    // Voice off, no ID or no store: nothing plays and the duration stays at kDefaultVoiceTime.
    if (!level.briefingAudioOn || level.briefingAudioID == kNone || store == nullptr)
        return;
    uint32_t index = kNone;
    if (level.briefingAudioIndex != kNone) {
        index = level.briefingAudioIndex;
        b.briefingAudioPreloaded = true;
    } else if (store->GetResourceIndex(level.briefingAudioID, &index)) {
        // Already in the store through another owner: played, never deleted here.
        b.briefingAudioPreloaded = true;
    } else if (OpenScenarioFile()) {
        // Both the read and the index lookup must succeed; otherwise nothing plays and no ID is
        // recorded for deletion.
        if (store->ReadSoundEffectResource(&scenarioResourceFile, level.briefingAudioID)
            && store->GetResourceIndex(level.briefingAudioID, &index))
            b.briefingAudioReadID = level.briefingAudioID;
        else
            index = kNone;
        (void)scenarioResourceFile.CloseResourceFile();
    }
    b.briefingAudioResourceIndex = index;
    SoundEffects* effects = SoundEffects::soundEffects;
    if (index == kNone || effects == nullptr)
        return;
    b.briefingAudioPlaying = true;
    (void)effects->PlaySoundEffectResource(index, SoundEffectsPriority::NeverCutOff, duration, kVoiceDelay, true,
        &b.briefingAudioChannel);
}

// Fills the ticker from the level record: enemy aircraft, then helicopters, each capped by its
// slot count. The further lists are tried only when those gave nothing, and their loop stops once
// one unit is added, so at most one unit comes from them: the first index, in reinforcement,
// squadron, secondary order, that BriefingScreenAddUnit accepts.
void AddSpottedUnits()
{
    BriefingState& b = briefing;
    b.numberSpottedEnemies = 0;
    b.spottedEnemiesTotalWidth = 0.0;
    b.spottedEnemiesCurrentDistance = 0.0;
    b.spottedEnemiesScroll = false;
    const GameLevelPropertiesResource& record = Level().Record();
    for (uint32_t i = 0; i < record.numberEnemyAircraft && i < GameLevelPropertiesResource::kEnemyAircraftSlots; ++i)
        BriefingScreenAddUnit(true, record.enemyAircraftIndexes[i]);
    for (uint32_t i = 0; i < record.numberHelicopters && i < GameLevelPropertiesResource::kHelicopterSlots; ++i)
        BriefingScreenAddUnit(false, record.helicopterIndexes[i]);
    // The level's further aircraft lists, in their fixed order, only while nothing is listed. The record is packed:
    // its lists are copied out before they are walked.
    uint32_t reinforcements[GameLevelPropertiesResource::kWaveSlots];
    uint32_t squadron[GameLevelPropertiesResource::kWaveSlots];
    uint32_t secondary[GameLevelPropertiesResource::kSecondarySlots];
    std::memcpy(reinforcements, record.reinforcementIndexes, sizeof(reinforcements));
    std::memcpy(squadron, record.squadronIndexes, sizeof(squadron));
    std::memcpy(secondary, record.secondaryIndexes, sizeof(secondary));
    const struct {
        const uint32_t* indexes;
        uint32_t count;
        uint32_t capacity;
    } further[] = {
        {reinforcements, record.numberReinforcements, GameLevelPropertiesResource::kWaveSlots},
        {squadron, record.numberSquadron, GameLevelPropertiesResource::kWaveSlots},
        {secondary, record.numberSecondary, GameLevelPropertiesResource::kSecondarySlots},
    };
    for (const auto& list : further) {
        for (uint32_t i = 0; b.numberSpottedEnemies == 0 && i < list.count && i < list.capacity; ++i)
            BriefingScreenAddUnit(true, list.indexes[i]);
    }
    // Scrolling is on only when the summed unit sizes exceed the area width; otherwise units only
    // turn and bob in place.
    b.spottedEnemiesScroll = b.spottedEnemiesTotalWidth > b.enemiesAreaWidth;
    // A start time of zero marks the first cycle, so UpdateTicker schedules a pause without
    // applying a step.
    b.spottedEnemiesStartTime = b.spottedEnemiesEndTime = 0.0;
}

// Returns 1 for hidden and 0 for fully shown. An entry fades out across the left edge and in
// across the right edge over its own size. Example: size 40 and width 400 give 1 at -20 or less,
// 0.5 at 0, 0 from 20 to 380, 0.5 at 400 and 1 beyond 420.
double EntryFade(double shown, double size, double width)
{
    if (shown < -size / 2.0)
        return 1.0;
    if (shown < size / 2.0)
        return (size / 2.0 - shown) / size;
    if (shown <= width - size / 2.0)
        return 0.0;
    if (shown <= width + size / 2.0)
        return 1.0 - (width + size / 2.0 - shown) / size;
    return 1.0;
}

// Places the entry after its predecessor with the spacing BriefingScreenAddUnit uses, at a new
// random height within its range.
void RequeueBehind(uint32_t entry, uint32_t previous)
{
    SpottedEnemy& e = briefing.spottedEnemies[entry];
    const SpottedEnemy& p = briefing.spottedEnemies[previous];
    e.x = p.x + 0.75 * p.size + 0.75 * e.size;
    e.y = e.lowestY + (e.highestY - e.lowestY) * RandomNumber::Fraction();
}

// During the move, the step is shown only through spottedEnemiesCurrentDistance. When the move
// ends, the step is applied to every x and the distance resets to zero, so positions on screen
// don't jump.
void UpdateTicker(double now, double dt)
{
    BriefingState& b = briefing;
    const uint32_t n = b.numberSpottedEnemies;
    if (b.spottedEnemiesScroll && n != 0) {
        if (now > b.spottedEnemiesEndTime) {
            if (b.spottedEnemiesStartTime != 0.0) {
                for (uint32_t i = 0; i < n; ++i)
                    b.spottedEnemies[i].x -= kTickerMoveDistance;
                for (uint32_t i = 0; i < n; ++i) {
                    // An entry that has passed the left edge by half its size is put behind the
                    // entry before it in index order, with entry 0 behind the last, so the ring
                    // order is kept.
                    if (b.spottedEnemies[i].x < -b.spottedEnemies[i].size / 2.0)
                        RequeueBehind(i, i == 0 ? n - 1 : i - 1);
                }
            }
            b.spottedEnemiesStartTime = now + kTickerPause;
            b.spottedEnemiesEndTime = b.spottedEnemiesStartTime + kTickerMoveTime;
            b.spottedEnemiesCurrentDistance = 0.0;
        }
        if (now < b.spottedEnemiesStartTime) {
            for (uint32_t i = 0; i < n; ++i)
                b.spottedEnemies[i].x -= kTickerDrift * dt;
        } else {
            // Cosine easing from 0 to the full step: halfway through the move, 0.25 units of time
            // in, it gives 0.5 x 64 x (1 - cos(pi/2)) = 32.
            b.spottedEnemiesCurrentDistance
                = 0.5 * kTickerMoveDistance * (1.0 - std::cos(kPi * (now - b.spottedEnemiesStartTime) / kTickerMoveTime));
        }
        for (uint32_t i = 0; i < n; ++i) {
            SpottedEnemy& e = b.spottedEnemies[i];
            // The fade uses the position as drawn, after subtracting the current step distance.
            e.fade = EntryFade(e.x - b.spottedEnemiesCurrentDistance, e.size, b.enemiesAreaWidth);
        }
    }
    // Turning and bobbing run every frame, scrolling or not. The angle stays within one turn, and
    // the vertical speed flips once a unit passes its limit, so it may overshoot by one frame's
    // travel.
    for (uint32_t i = 0; i < n; ++i) {
        SpottedEnemy& e = b.spottedEnemies[i];
        e.angle += e.turnRate * dt;
        if (e.angle >= 2.0 * kPi)
            e.angle -= 2.0 * kPi;
        e.y += e.verticalSpeed * dt;
        if ((e.verticalSpeed > 0.0 && e.y > e.highestY) || (e.verticalSpeed < 0.0 && e.y < e.lowestY))
            e.verticalSpeed = -e.verticalSpeed;
    }
}

// Positions are relative to the enemies area. Each rotor's offset is turned by the body angle, and
// rotorRate is scaled by pi/180 before it is added to the rotor angle. Each entry draws its
// shadows first, offset (+16, -16) with strength 0.25 x (1 - fade), then the body, then the
// rotors, then the label half its size off centre.
void DrawSpottedEnemies(double dt)
{
    BriefingState& b = briefing;
    TextRenderer* renderer = Renderer();
    for (uint32_t i = 0; i < b.numberSpottedEnemies; ++i) {
        SpottedEnemy& e = b.spottedEnemies[i];
        const double x = b.enemiesAreaX + e.x - b.spottedEnemiesCurrentDistance;
        const double y = b.enemiesAreaY + e.y;
        for (int32_t r = 0; r < 2; ++r) {
            if (e.rotors[r] == nullptr)
                continue;
            const double c = Trigonometry::Cos(e.angle), s = Trigonometry::Sin(e.angle);
            e.rotorX[r] = x + e.rotorOffsetX[r] * c + e.rotorOffsetY[r] * s;
            e.rotorY[r] = y - e.rotorOffsetX[r] * s + e.rotorOffsetY[r] * c;
            e.rotorAngle[r] += e.rotorRate[r] * kPi / 180.0 * dt;
            while (e.rotorAngle[r] >= 2.0 * kPi)
                e.rotorAngle[r] -= 2.0 * kPi;
        }
        const double shadow = (1.0 - e.fade) * 0.25;
        e.body->Draw(x + 16.0, y - 16.0, e.angle, 1.0, PlayFieldTransform::Shadow, shadow);
        for (int32_t r = 0; r < 2; ++r) {
            if (e.rotors[r] != nullptr)
                e.rotors[r]->Draw(e.rotorX[r] + 16.0, e.rotorY[r] - 16.0, e.rotorAngle[r], 1.0,
                    PlayFieldTransform::Shadow, shadow);
        }
        e.body->Draw(x, y, e.angle, 1.0, PlayFieldTransform::FadeOut, e.fade);
        for (int32_t r = 0; r < 2; ++r) {
            if (e.rotors[r] != nullptr)
                e.rotors[r]->Draw(e.rotorX[r], e.rotorY[r], e.rotorAngle[r], 1.0, PlayFieldTransform::FadeOut, e.fade);
        }
        if (renderer != nullptr)
            renderer->DrawTextStringWithShadow(e.label, kMediumFont, x, y - 0.5 * e.size, 2.0, kScreenCoordinates,
                kJustifyCenter, 0.8, 0.9, 1.0, e.fade, 1.0);
    }
}

// Picks a new frame only when the scheduled time is due. A one-in-five draw starts a blink if the
// blink timer allows, and the next blink is then allowed 1 to 3 units of time later. Otherwise a
// random talking frame is chosen inside the talking window, and frame 0 outside it. Frames change
// every 0.05-0.15 while talking and every 0.1-0.15 otherwise.
void UpdatePortrait(double now)
{
    BriefingState& b = briefing;
    if (now < vixTalkingNextFrameTime)
        return;
    const bool talking = now >= b.vixTalkingStartTime && now <= b.vixTalkingEndTime;
    const bool blinkDraw = RandomNumber::IntegerBelow(5) == 0;
    if (blinkDraw && now >= vixTalkingNextBlinkTime) {
        b.vixTalkingBlinking = true;
        vixTalkingNextBlinkTime = now + 1.0 + 2.0 * RandomNumber::Fraction();
    } else {
        b.vixTalkingBlinking = false;
        const uint16_t frames = vixImages[1] != nullptr ? vixImages[1]->frameCount : 1;
        b.vixTalkingFrame = talking && frames > 0 ? static_cast<uint16_t>(RandomNumber::IntegerBelow(frames)) : 0;
    }
    const double jitter = RandomNumber::Fraction();
    vixTalkingNextFrameTime = talking ? now + 0.05 + 0.1 * jitter : now + 0.1 + 0.05 * jitter;
}

// Called only when all three images were found: the base image, then either the blink overlay or
// the chosen talking frame at the detail point.
void DrawPortrait()
{
    BriefingState& b = briefing;
    vixImages[0]->Draw(vixMainX, vixMainY, 0.0);
    if (b.vixTalkingBlinking)
        vixImages[2]->Draw(vixDetailX, vixDetailY, 0.0);
    else
        vixImages[1]->Draw(vixDetailX, vixDetailY, b.vixTalkingFrame, 0.0, 1.0);
}

void DrawTexts()
{
    BriefingState& b = briefing;
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    renderer->DrawTextStringWithShadow(b.titleTextString, kMegaFont, titleTextX, titleTextY, 2.0, kScreenCoordinates,
        kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    renderer->DrawTextStringWithShadow(b.missionTextString, kBoldFont, missionTextX, missionTextY, 2.0,
        kScreenCoordinates, kJustifyLeft, 1.0, 0.5, 0.0, 0.0, 1.0);
    renderer->DrawTextStringWithShadow(b.objectivesTitleString, kBoldFont, objectivesTitleTextX, objectivesTitleTextY,
        2.0, kScreenCoordinates, kJustifyLeft, 1.0, 1.0, 0.0, 0.0, 1.0);
    renderer->DrawTextStringWithShadow(b.enemiesTitleString, kBoldFont, enemiesTitleTextX, enemiesTitleTextY, 2.0,
        kScreenCoordinates, kJustifyLeft, 1.0, 1.0, 0.0, 0.0, 1.0);
}

// Quitting, the fade with the voice's own fade, and the buttons.
void HandleLeaving(int16_t activated, double now)
{
    BriefingState& b = briefing;
    SoundEffects* effects = SoundEffects::soundEffects;
    // A quit request is acted on only when no fade is already running.
    if (programQuitting && !isFading) {
        LeaveMenuScreen(kQuitMode);
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
        if (MusicTrackPlayer::musicTrackPlayer != nullptr)
            MusicTrackPlayer::musicTrackPlayer->StopPlayingTrack();
    } else if (isFading) {
        if (b.briefingAudioFading && effects != nullptr) {
            // The volume falls in a straight line: 0.25 in, it is 0.75, and at kVoiceFadeTime the
            // channel is silenced.
            const double elapsed = now - b.briefingAudioFadeStart;
            if (elapsed >= kVoiceFadeTime) {
                effects->SilenceChannel(b.briefingAudioChannel);
                b.briefingAudioFading = false;
                b.briefingAudioPlaying = false;
            } else {
                effects->FadeChannel(b.briefingAudioChannel, 1.0 - elapsed / kVoiceFadeTime);
            }
        }
        // Returns every faded frame; the mode changes only when the faders are done, or when no
        // fader list exists.
        if (FaderList::faderList == nullptr || FaderList::faderList->IsDoneFading()) {
            // The voice is silenced before its samples go; only a voice this screen read itself is deleted.
            if (b.briefingAudioReadID != kNone) {
                if (effects != nullptr && b.briefingAudioChannel >= 0)
                    effects->SilenceChannel(b.briefingAudioChannel);
                if (SoundEffectManager::soundEffectManager != nullptr)
                    (void)SoundEffectManager::soundEffectManager->DeleteResource(b.briefingAudioReadID, true);
                b.briefingAudioReadID = kNone;
                b.briefingAudioPlaying = b.briefingAudioFading = false;
            }
            requestedMode = comingMode;
        }
        return;
    } else if (activated == kBackControl) {
        FadeOutPlayingMusicTrack();
        if (Music::music != nullptr)
            Music::music->FadeOutAndRestart(MusicSongCategory::Interface);
        GameControl& game = *GameControl::gameControl;
        // Going back from a game in progress ends that game.
        if (game.inGame) {
            game.inGame = false;
            game.gameOver = true;
        }
        LeaveMenuScreen(kMainMode);
    } else if (activated == kGoOnControl || PlayHooksDriveTheRun()) {
        // A headless run that started in play reads no briefing: it goes on to the next level as a player would.
        const uint32_t type = General::general != nullptr ? General::general->gameType : General::kCampaign;
        // Game types up to 3 go through ship selection first; other types go straight to play.
        shipSelectIsBeforeGame = type <= 3;
        if (Level().numberMusicTracks != 0 && Music::music != nullptr)
            Music::music->FadeOutSong();
        LeaveMenuScreen(type <= 3 ? kShipSelectMode : kPlayMode);
    } else if (activated == kSaveControl) {
        LeaveMenuScreen(kSaveGameMode);
    }
    // When leaving has just started a fade and the voice is still playing, its own fade begins in
    // step, starting from this frame's time.
    if (isFading && b.briefingAudioPlaying && !b.briefingAudioFading && b.briefingAudioChannel >= 0) {
        b.briefingAudioFading = true;
        b.briefingAudioFadeStart = now;
    }
}

} // namespace

// Installs the helicopter lookup used by BriefingScreenAddUnit; passing null stops helicopters
// from being listed.
void SetSpottedHelicopterLookup(SpottedHelicopterLookup lookup)
{
    helicopterLookup = lookup;
}

std::span<const HookSlot> BriefingHookList()
{
    // The static array lets the returned span stay valid, and it names the lookup slot so it can
    // be set from outside.
    static constexpr HookSlot list[] = {HookSlot {"SetSpottedHelicopterLookup", &helicopterLookup, nullptr}};
    return list;
}

// Builds the fixed strings. For current level 2 the mission line reads "MISSION 3: <level name> -
// <description>", each part passed through CopyScreenText. Layout runs now unless resources must
// first load over several frames, in which case FinishIncrementalLoading runs it.
void BriefingScreenStart()
{
    LOG_FUNCTION();
    BriefingState& b = briefing;
    isFading = false;
    GameControl& game = *GameControl::gameControl;
    char* location = nullptr;
    char* description = nullptr;
    (void)game.GetLevelInformation(static_cast<uint32_t>(game.currentLevel < 0 ? 0 : game.currentLevel), nullptr,
        nullptr, &description, &location, nullptr);
    // A missing location leaves an empty title.
    std::snprintf(b.titleTextString, sizeof(b.titleTextString), "%s", location != nullptr ? location : "");
    char missionTitle[256];
    char descriptionText[256];
    CopyScreenText("MISSION", missionTitle, sizeof(missionTitle));
    CopyScreenText("Mission", missionLowerTitleString, sizeof(missionLowerTitleString));
    CopyScreenText(game.GetGameLevelName(), levelNameString, sizeof(levelNameString));
    CopyScreenText(description != nullptr ? description : "", descriptionText, sizeof(descriptionText));
    std::snprintf(b.missionTextString, sizeof(b.missionTextString), "%s %d: %s - %s", missionTitle,
        game.currentLevel + 1, levelNameString, descriptionText);
    CopyScreenText("OBJECTIVES:", b.objectivesTitleString, sizeof(b.objectivesTitleString));
    CopyScreenText("SPOTTED ENEMIES:", b.enemiesTitleString, sizeof(b.enemiesTitleString));
    SetDefaultOkayButton(kGoOnControl);
    SetDefaultCancelButton(kBackControl);
    StartMenuBackground(kBackgroundGrid, 0);
    StartIncrementalLoading();
    if (!b.incrementalLoadingRequired) {
        // The level's images and the references to them, as after a load.
        UpdateEffectReferences();
        UpdateWeaponReferences();
        BriefingScreenSetUp();
    }
    LOG_EXIT();
}

// Lays out the screen from dialog controls 3 to 8, then starts the music and voice, times the
// portrait, offers saving, prepares the objectives text and map, and fills the ticker. The enemies
// area is measured before AddSpottedUnits because units take their height range from it, and
// StartVoice runs before the talking times because it supplies the duration.
void BriefingScreenSetUp()
{
    LOG_FUNCTION();
    BriefingState& b = briefing;
    const GameLevel& level = Level();
    isFading = false;
    StartMenuBackground(kBackgroundGrid, 0);
    LeftMiddle(3, &titleTextX, &titleTextY);
    LeftMiddle(4, &missionTextX, &missionTextY);
    LeftMiddle(5, &objectivesTitleTextX, &objectivesTitleTextY);
    LeftMiddle(7, &enemiesTitleTextX, &enemiesTitleTextY);
    ControlRectangle area;
    GetDialogControlRectangle(6, &area);
    b.objectivesBlockTextX = area.left;
    b.objectivesBlockTextY = area.top;
    b.objectivesBlockTextWidth = area.right - area.left;
    // Height is top minus bottom, so in these coordinates top lies above bottom.
    b.objectivesBlockTextHeight = area.top - area.bottom;
    GetDialogControlRectangle(8, &area);
    b.enemiesAreaX = area.left;
    b.enemiesAreaY = (area.bottom + area.top) / 2.0;
    b.enemiesAreaWidth = area.right - area.left;
    b.enemiesAreaHeight = area.top - area.bottom;
    if (Music::music != nullptr)
        Music::music->StartPlayingSong(MusicSongCategory::Game);

    // The lookup is tried again at each setup until all three images are found, and it is then
    // kept.
    if (!haveVixBriefingImages) {
        for (int32_t i = 0; i < 3; ++i)
            vixImages[i] = ScreenSprite(kPortraitIDs[i]);
        haveVixBriefingImages = vixImages[0] != nullptr && vixImages[1] != nullptr && vixImages[2] != nullptr;
    }
    if (haveVixBriefingImages) {
        // Placed in the display area's units: the portrait stands at the right of the screen.
        vixMainX = static_cast<int32_t>(0.85 * displayAreaWidth);
        vixMainY = static_cast<int32_t>(vixImages[0]->scaledFrameHeight / 2.0 - 1.0);
        vixDetailX = vixMainX - 26.0;
        vixDetailY = vixMainY + 131.0;
    }
    double duration = kDefaultVoiceTime;
    StartVoice(&duration);
    const double now = Now();
    // The talking window matches the voice: it starts after kVoiceDelay and lasts the reported
    // duration, or kDefaultVoiceTime with no voice.
    b.vixTalkingStartTime = now + kVoiceDelay;
    b.vixTalkingEndTime = b.vixTalkingStartTime + duration;
    b.vixTalkingFrame = 0;
    b.vixTalkingBlinking = false;
    vixTalkingNextFrameTime = vixTalkingNextBlinkTime = b.vixTalkingStartTime;

    const GameControl& game = *GameControl::gameControl;
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    // Saving is offered only in a campaign, past the first level, with a valid save cache; when
    // offered, the auto-save information is written at once.
    const bool offerSave = General::general != nullptr && General::general->gameType == General::kCampaign
        && game.currentLevel != 0 && saves != nullptr && saves->IsCacheValid();
    SetDialogControlActive(kSaveControl, offerSave);
    SetDialogControlVisible(kSaveControl, offerSave);
    if (offerSave)
        (void)saves->SaveAutoSaveGameInformation();

    // The briefing text is used first, then the hint text, then a fixed fallback.
    const char* objectives = level.briefingText[0] != 0 ? level.briefingText
        : level.hintText[0] != 0                         ? level.hintText
                                                         : "Objectives seem to be unclear.";
    b.haveObjectiveText = false;
    b.objectiveScrollFraction = 0.0;
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer != nullptr
        && renderer->ReadScrollingTextBlock(0, objectives, b.objectivesBlockTextWidth, kLargeFont,
            &b.numberObjectiveLines)) {
        b.haveObjectiveText = true;
        // Scroll rate in loops per unit of time. Example: a block height of 240 with 20 lines
        // gives 240/24 + 20 - 4 = 26; with a 20-long voice the rate is 20/(26 x 23) = about 0.033,
        // and with no voice it is 1.5/52 = about 0.029.
        const double lines = b.objectivesBlockTextHeight / 24.0 + b.numberObjectiveLines - 4.0;
        if (b.briefingAudioPlaying && duration > 0.0)
            b.objectiveScrollRate = lines != 0.0 ? b.numberObjectiveLines / (lines * (duration + 3.0)) : 0.0;
        else
            b.objectiveScrollRate = lines != 0.0 ? 1.5 / (2.0 * lines) : 0.0;
    }

    const uint32_t mapIndex = level.Record().mapIndex;
    double mapWidth = 1.0, mapHeight = 1.0;
    // A missing map store or a failed query leaves a 1 x 1 map size.
    if (MapManager::mapManager == nullptr
        || !MapManager::mapManager->GetMapSize(static_cast<int64_t>(mapIndex), &mapWidth, &mapHeight))
        mapWidth = mapHeight = 1.0;
    // With no map index, the map is set up with no picture.
    b.map.SetUp(mapIndex != kNone ? ScreenSprite(kFirstMapPictureID + mapIndex) : nullptr, mapWidth, mapHeight, now);

    AddSpottedUnits();
    LOG_EXIT();
}

// Appends one unit unless the index is kNone, the list is full, no record or lookup result is
// found, or there is no body image. Rotors are copied only when the helicopter record turns them
// on and each rotor image exists. A unit's size is the larger of its frame height and width.
void BriefingScreenAddUnit(bool aircraft, uint32_t resourceIndex)
{
    BriefingState& b = briefing;
    if (resourceIndex == kNone || b.numberSpottedEnemies >= BriefingState::kMostSpotted)
        return;
    SpottedEnemy e;
    const char* names[2] = {};
    if (aircraft) {
        EnemyAircraftManager* store = EnemyAircraftManager::enemyAircraftManager;
        const EnemyAircraftPropertiesResource* record = store != nullptr ? store->GetRecord(resourceIndex) : nullptr;
        if (record == nullptr)
            return;
        e.body = store->GetImages(resourceIndex).normal;
        names[0] = record->manufacturerName;
        names[1] = record->modelName;
        e.kind = 1;
    } else {
        SpottedHelicopterRecord record;
        if (helicopterLookup == nullptr || !helicopterLookup(resourceIndex, &record))
            return;
        e.body = record.body;
        names[0] = record.names[0];
        names[1] = record.names[1];
        if (record.rotorsOn) {
            for (int32_t r = 0; r < 2; ++r) {
                if (record.rotors[r] == nullptr)
                    continue;
                e.rotors[r] = record.rotors[r];
                e.rotorOffsetX[r] = record.rotorOffsetX[r];
                e.rotorOffsetY[r] = record.rotorOffsetY[r];
                e.rotorRate[r] = record.rotorRate[r];
            }
        }
    }
    if (e.body == nullptr)
        return;
    const uint32_t n = b.numberSpottedEnemies;
    e.size = e.body->scaledFrameHeight > e.body->scaledFrameWidth ? e.body->scaledFrameHeight
                                                                   : e.body->scaledFrameWidth;
    b.spottedEnemiesTotalWidth += e.size;
    // Spacing is 0.75 of each neighbour's size. Sizes 40 then 60 place the first at x = 24 and the
    // second at 24 + 30 + 45 = 99.
    if (n == 0) {
        e.x = 0.6 * e.size;
    } else {
        const SpottedEnemy& previous = b.spottedEnemies[n - 1];
        e.x = previous.x + 0.75 * previous.size + 0.75 * e.size;
    }
    // The vertical range keeps the whole unit inside the enemies area height.
    e.lowestY = -0.5 * b.enemiesAreaHeight + 0.5 * e.size;
    e.highestY = 0.5 * b.enemiesAreaHeight - 0.5 * e.size;
    e.y = e.lowestY + (e.highestY - e.lowestY) * RandomNumber::Fraction();
    // Speeds are 5 to 10, and units at odd positions start moving the other way; turn rates run
    // from a quarter to a half of pi.
    e.verticalSpeed = 5.0 + 5.0 * RandomNumber::Fraction();
    if (n % 2 == 1)
        e.verticalSpeed = -e.verticalSpeed;
    e.angle = 2.0 * kPi * RandomNumber::Fraction();
    e.turnRate = kPi / 4.0 + kPi / 4.0 * RandomNumber::Fraction();
    // Both names are joined with a space, or one is used alone; with neither, the label keeps the
    // value it was built with.
    const bool first = names[0] != nullptr && names[0][0] != 0;
    const bool second = names[1] != nullptr && names[1][0] != 0;
    if (first && second)
        std::snprintf(e.label, sizeof(e.label), "%s %s", names[0], names[1]);
    else if (first || second)
        std::snprintf(e.label, sizeof(e.label), "%s", first ? names[0] : names[1]);
    b.spottedEnemies[n] = e;
    b.numberSpottedEnemies = n + 1;
}

// While loading, each frame clears the screen, loads one resource, draws progress unless that load
// finished the work, and swaps buffers itself. Afterwards frames draw the map, read the controls,
// then draw the portrait, texts, ticker and objectives; HandleLeaving acts on the activated
// control last.
void BriefingScreen()
{
    BriefingState& b = briefing;
    if (b.incrementalLoadingRequired) {
        if (MenuScreenContextIsLive()) {
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        BeginMenuScreenFrame();
        LoadOneResource();
        if (b.incrementalLoadingRequired)
            DrawLoadingProgress();
        if (MenuScreenContextIsLive())
            GLBuffer::glBuffer->SwapBuffers();
        return;
    }
    const double now = Now();
    const double dt = Step();
    BeginMenuScreenFrame();
    b.map.Advance(now, dt);
    b.map.Draw();
    int16_t itemOver = -1;
    const int16_t activated = UpdateDialogControls(&itemOver, nullptr);
    if (haveVixBriefingImages) {
        UpdatePortrait(now);
        DrawPortrait();
    }
    DrawTexts();
    UpdateTicker(now, dt);
    DrawSpottedEnemies(dt);
    // The scroll fraction wraps at 1, so the objectives loop.
    b.objectiveScrollFraction += b.objectiveScrollRate * dt;
    if (b.objectiveScrollFraction >= 1.0)
        b.objectiveScrollFraction -= 1.0;
    TextRenderer* renderer = Renderer();
    if (b.haveObjectiveText && renderer != nullptr)
        renderer->RenderScrollingTextBlock(0, b.objectivesBlockTextX, b.objectivesBlockTextY,
            b.objectivesBlockTextY - b.objectivesBlockTextHeight, 24.0, b.objectiveScrollFraction, 2.0, kJustifyLeft,
            1.0, 1.0, 1.0, 0.0, 1.0, false);
    HandleLeaving(activated, now);
    EndMenuScreenFrame();
}

// Nothing is released here; a voice read for this screen is deleted in HandleLeaving once the fade
// ends.
void BriefingScreenEnd()
{
}
