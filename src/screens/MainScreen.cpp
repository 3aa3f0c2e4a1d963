// The main menu screen.
#include "screens/MainScreen.h"

#include "screens/MenuScreen.h"

#include "audio/AudioManager.h"
#include "audio/Music.h"
#include "display/PlayFieldTransform.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/BackgroundDisplay.h"
#include "game/GameModeTable.h"
#include "interface/Interface.h"
#include "display/GLMovie.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/SavedGameManager.h"
#include "shell/ScenarioLoading.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// The panels currently shown. MainScreenSetControls reads it, so any change must be followed by
// that call, which SetPhase does.
MainScreenPhase controlVisibilityPhase = MainScreenPhase::kNone;
// The recently typed characters that are searched for code words. It holds at most 255 characters
// and is always terminated.
char inputString[256] = {};
// The scale is carried from one layout to the next. ComputeMainScreenLayout only ever grows it
// from the value it is given.
double vixScale = 1.0;

namespace {

constexpr uint32_t kVixTopImageID = 52000;
constexpr uint32_t kVixBotImageID = 52001;
constexpr uint32_t kLogoImageID = 52003;
constexpr uint32_t kFirstKestrovImageID = 52007;
constexpr int32_t kKestrovFrames = 6;
// Whole emblem cycles per second of the video time step. At 2.0, all six frames pass twice a
// second.
constexpr double kKestrovFrameRate = 2.0;
constexpr uint32_t kCodeWordSound = 3;
constexpr size_t kInputCapacity = sizeof(inputString) - 1;
// When the typed text grows past 16 characters without a code word, its first 8 characters are
// dropped.
constexpr size_t kTrimLength = 16;
constexpr size_t kTrimCount = 8;

// Sprites are looked up once and then kept. FindSprite skips the lookup for any sprite already
// found.
SpriteImage* vixTopImage = nullptr;
SpriteImage* vixBotImage = nullptr;
SpriteImage* logoLargeImage = nullptr;
SpriteImage* kestrovImages[kKestrovFrames] = {};
// Set by FindSprites. The emblem needs the logo and all six frames to be usable; the Vix picture
// needs both of its halves.
bool haveLogo = false;
bool kestrovFramesActive = false;
bool haveVix = false;
// Starts the interface song only the first time the screen opens.
bool isFirstTime = true;
bool firstFrameLogged = false;
double kestrovFrame = 0.0;
MainScreenLayout layout;

// The code words in the order they are searched.
struct CodeWord {
    const char* text;
    MainScreenWord word;
};
// The words are searched in this order and the first one found wins. Each is matched as a
// substring, so it may follow other typed characters.
constexpr CodeWord kCodeWords[] = {
    {"plovik", MainScreenWord::kPlovik},
    {"vaske", MainScreenWord::kVaske},
    {"dorny quilpet", MainScreenWord::kKeyCheats},
    {"tok su wirf", MainScreenWord::kWinScreen},
    {"gravelpush", MainScreenWord::kNameEntry},
};

void SetControl(int16_t control, bool on)
{
    SetDialogControlVisible(control, on);
    SetDialogControlActive(control, on);
}

// A sprite already known is returned unchanged. Only a null one is looked up, and it stays null
// when there is no sprite manager.
SpriteImage* FindSprite(SpriteImage* known, uint32_t id)
{
    if (known != nullptr || SpriteManager::spriteManager == nullptr)
        return known;
    return SpriteManager::spriteManager->GetSpriteFromResourceID(id);
}

// A sprite with no positive scaled size counts as missing, so its sizes never reach the layout.
bool Usable(const SpriteImage* image)
{
    return image != nullptr && image->scaledFrameWidth > 0.0 && image->scaledFrameHeight > 0.0;
}

void FindSprites()
{
    vixTopImage = FindSprite(vixTopImage, kVixTopImageID);
    vixBotImage = FindSprite(vixBotImage, kVixBotImageID);
    logoLargeImage = FindSprite(logoLargeImage, kLogoImageID);
    for (int32_t i = 0; i < kKestrovFrames; ++i)
        kestrovImages[i] = FindSprite(kestrovImages[i], kFirstKestrovImageID + static_cast<uint32_t>(i));
    haveLogo = Usable(logoLargeImage);
    // Starting from haveLogo means the emblem is never drawn without the logo it is placed under.
    kestrovFramesActive = haveLogo;
    for (const SpriteImage* frame : kestrovImages)
        kestrovFramesActive = kestrovFramesActive && Usable(frame);
    haveVix = Usable(vixTopImage) && Usable(vixBotImage);
}

// Passes the display size, the dialog size and the usable sprites' half sizes to
// ComputeMainScreenLayout. The sizes of missing sprites keep whatever MainScreenSizes starts them
// at.
void LayOut()
{
    MainScreenSizes sizes;
    sizes.width = displayAreaWidth;
    sizes.height = displayAreaHeight;
    sizes.dialogWidth = dialogWidth;
    sizes.dialogHeight = dialogHeight;
    if (haveLogo) {
        sizes.logoHalfWidth = logoLargeImage->halfScaledFrameWidth;
        sizes.logoHalfHeight = logoLargeImage->halfScaledFrameHeight;
    }
    if (kestrovFramesActive)
        sizes.frameHalfHeight = kestrovImages[0]->halfScaledFrameHeight;
    if (haveVix) {
        sizes.vixTopHalfWidth = vixTopImage->halfScaledFrameWidth;
        sizes.vixTopHalfHeight = vixTopImage->halfScaledFrameHeight;
        sizes.vixBotHalfHeight = vixBotImage->halfScaledFrameHeight;
    }
    layout = ComputeMainScreenLayout(sizes, vixScale);
    // The grown scale is kept for drawing and for the next layout.
    vixScale = layout.vixScale;
}

void Leave(GameMode mode, bool fadeSong)
{
    if (fadeSong && Music::music != nullptr)
        Music::music->FadeOutSong();
    LeaveMenuScreen(mode);
}

void SetPhase(MainScreenPhase phase)
{
    controlVisibilityPhase = phase;
    MainScreenSetControls();
}

// A campaign at once: the next stage when a scenario is in memory, else the loading screen first.
void StartCampaign()
{
    // With a scenario in memory the stage is set up at once; otherwise the loading screen runs
    // first. Either way the screen leaves for comingMode.
    General::general->gameType = General::kCampaign;
    if (scenarioLoaded)
        GameModeTable::SetUpNextGameStage(0);
    else
        comingMode = kLoadingMode;
    Leave(comingMode, true);
    // Closes the panels, so the screen opens without them next time.
    controlVisibilityPhase = MainScreenPhase::kNone;
}

// gameType is the control's offset among the four game-type controls.
void ChooseGameType(uint32_t gameType)
{
    General::general->gameType = gameType;
    if (scenarioLoaded) {
        Leave(kLevelSelectMode, false);
        return;
    }
    // Makes the loading screen hand over to level selection instead of the first stage.
    forceLevelSelection = true;
    Leave(kLoadingMode, true);
}

// Resumes the auto-saved game, or the last listed save when no auto-save can be read. It does
// nothing when the store is empty or neither save can be read.
void ResumeLatestGame()
{
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    if (saves == nullptr || saves->GetResourceCount() == 0)
        return;
    if (!saves->GetAutoSavedGame(&startingSavedGame)
        && !saves->GetSavedGame(saves->GetResourceCount() - 1, &startingSavedGame))
        return;
    const MString& name = startingSavedGame.GetName();
    // Both the last-used name and the last-saved name take the resumed game's name.
    std::snprintf(lastGameNameUsed, sizeof(lastGameNameUsed), "%s", name.Data());
    std::snprintf(lastGameNameSaved, sizeof(lastGameNameSaved), "%s", name.Data());
    startFromSavedGame = true;
    startFromCachedGame = true;
    (void)saves->CacheGameInformation(&startingSavedGame);
    if (scenarioLoaded)
        GameModeTable::SetUpNextGameStage(0);
    else
        comingMode = kLoadingMode;
    Leave(comingMode, true);
}

} // namespace

// Maps an activated control to its action. The event decides how Play behaves.
void MainScreenActOnControl(int16_t activated, const MEventStructure& event)
{
    LOG_VALUE("Control %d of the main screen was activated.", activated);
    switch (activated) {
    case kQuitControl:
        Leave(kQuitMode, true);
        programQuitting = true;
        return;
    case kPlayControl: {
        // Play started by a key, or by a click of button 1 with no modifier, starts a campaign at
        // once. Any other mouse event opens the game-type choice instead.
        const bool keyed = event.type == MEventStructure::kKeyDown || event.type == MEventStructure::kKeyUp;
        const bool plainClick = event.type == MEventStructure::kMouseUp && event.mouseButton == 1 && event.modifier == 0;
        if (keyed || plainClick)
            StartCampaign();
        else
            SetPhase(MainScreenPhase::kGameTypeChoice);
        return;
    }
    case kResumeControl:
        ResumeLatestGame();
        return;
    case kGamePanelControl:
    case kInformationPanelControl:
    case kSettingsPanelControl:
    case kCloseGameTypeChoiceControl:
        // The panel buttons go through MainScreenNextPhase, which holds the transitions.
        SetPhase(MainScreenNextPhase(controlVisibilityPhase, activated));
        return;
    default:
        break;
    }
    // There are four game-type controls, and the offset is the type: kFirstGameTypeControl + 2
    // chooses type 2.
    if (activated >= kFirstGameTypeControl && activated < kFirstGameTypeControl + 4) {
        ChooseGameType(static_cast<uint32_t>(activated - kFirstGameTypeControl));
        return;
    }
    // Screens reached from the panels, left without fading the song. A control that is not listed
    // does nothing.
    static constexpr struct {
        int16_t control;
        GameMode mode;
    } kPanelButtons[] = {
        {kPilotsControl, kPilotsMode}, {kLoadGameControl, kLoadGameMode}, {kScenarioSelectControl, kScenarioSelectMode},
        {kHelpControl, kHelpMode}, {kScoresControl, kScoresMode}, {kCreditsControl, kCreditsMode},
        {kPreferencesControl, kPreferencesMode}, {kAudioControl, kAudioMode},
        {kKeyboardSetsControl, kKeyboardSetsMode}, {kDeviceSetsControl, kDeviceSetsMode},
    };
    for (const auto& button : kPanelButtons) {
        if (button.control == activated) {
            Leave(button.mode, false);
            return;
        }
    }
}

namespace {

void DrawPicture()
{
    if (kestrovFramesActive) {
        // The position is a fraction of one cycle. It wraps to 0 at 1.0, and also when it is
        // negative or NaN, since !(x < 1.0) is true for NaN.
        kestrovFrame += VideoTimer::videoTimer->GetTimeStep() * kKestrovFrameRate;
        if (!(kestrovFrame < 1.0) || kestrovFrame < 0.0)
            kestrovFrame = 0.0;
        // For example, a position of 0.4 gives frame 2 (6 × 0.4 = 2.4). The clamp keeps the index
        // within the six frames.
        const int32_t frame = std::clamp(static_cast<int32_t>(kKestrovFrames * kestrovFrame), 0, kKestrovFrames - 1);
        kestrovImages[frame]->Draw(layout.kestrovX, layout.kestrovY, 0.0, 1.0);
    }
    if (haveVix) {
        // The shadows are drawn first, 48 right and 96 down, so the picture itself covers them.
        // The logo is drawn last, on top.
        vixBotImage->Draw(layout.vixX + 48.0, layout.vixBotY - 96.0, 0.0, vixScale, PlayFieldTransform::Shadow, 0.125);
        vixTopImage->Draw(layout.vixX + 48.0, layout.vixTopY - 96.0, 0.0, vixScale, PlayFieldTransform::Shadow, 0.125);
        vixBotImage->Draw(layout.vixX, layout.vixBotY, 0.0, vixScale);
        vixTopImage->Draw(layout.vixX, layout.vixTopY, 0.0, vixScale);
    }
    if (haveLogo)
        logoLargeImage->Draw(layout.logoX, layout.logoY, 0.0, 1.0);
}

void LookForTypedWords()
{
    MEventQueue* queue = MEventQueue::eventQueue;
    if (queue == nullptr || !queue->EventPending())
        return;
    // Only peeks at the oldest event, leaving it in the queue for UpdateDialogControls to consume.
    const MEventStructure oldest = queue->PeekNextEvent();
    if (oldest.type == MEventStructure::kKeyDown || oldest.type == MEventStructure::kKeyRepeat)
        (void)MainScreenTypeCharacter(oldest.keyCharacter);
}

} // namespace

// A plain transition table. For example, the Game button turns kNone into kGame and kGame back
// into kNone. Settings acts only from kGame or kGameAndSettings. Information toggles from any
// phase.
MainScreenPhase MainScreenNextPhase(MainScreenPhase phase, int16_t control)
{
    switch (control) {
    case kGamePanelControl:
        if (phase == MainScreenPhase::kNone || phase == MainScreenPhase::kInformation)
            return MainScreenPhase::kGame;
        // Closing the game panel also closes the settings shown with it.
        if (phase == MainScreenPhase::kGame || phase == MainScreenPhase::kGameAndSettings)
            return MainScreenPhase::kNone;
        // During the game-type choice, the Game button leaves the phase unchanged.
        return phase;
    case kInformationPanelControl:
        return phase == MainScreenPhase::kInformation ? MainScreenPhase::kNone : MainScreenPhase::kInformation;
    case kSettingsPanelControl:
        if (phase == MainScreenPhase::kGame)
            return MainScreenPhase::kGameAndSettings;
        if (phase == MainScreenPhase::kGameAndSettings)
            return MainScreenPhase::kGame;
        return phase;
    case kCloseGameTypeChoiceControl:
        return MainScreenPhase::kNone;
    default:
        return phase;
    }
}

void MainScreenSetControls()
{
    // First comes the base state: controls 0 to kQuitControl are on and the panel controls are
    // off. The current phase's set is then turned on.
    for (int16_t control = 0; control <= kQuitControl; ++control)
        SetControl(control, true);
    for (int16_t control = kSettingsPanelControl; control <= kCloseGameTypeChoiceControl; ++control)
        SetControl(control, false);
    // With no scenario available, Play stays visible but inactive.
    if (!scenarioAvailable)
        SetDialogControlActive(kPlayControl, false);
    const SavedGameManager* saves = SavedGameManager::savedGameManager;
    // Resume is shown only while the store holds at least one save.
    SetControl(kResumeControl, saves != nullptr && saves->GetResourceCount() > 0);

    auto setAll = [](std::initializer_list<int16_t> list, bool on) {
        for (const int16_t control : list)
            SetControl(control, on);
    };
    switch (controlVisibilityPhase) {
    case MainScreenPhase::kGameAndSettings:
        setAll({11, 12, 13, 14, 24, 25, 26, 27}, true);
        // The settings phase falls through, so the game panel is shown as well.
        [[fallthrough]];
    case MainScreenPhase::kGame:
        setAll({4, 5, 6, 15, 21, 22, 23}, true);
        SetDialogControlVisible(kScenarioSelectControl, true);
        // Scenario selection is shown with the game panel but is active only when at least two
        // scenarios are available.
        SetDialogControlActive(kScenarioSelectControl, numberAvailableScenarios >= 2);
        break;
    case MainScreenPhase::kInformation:
        setAll({8, 9, 10, 16, 17, 18, 19}, true);
        break;
    case MainScreenPhase::kGameTypeChoice:
        setAll({20, 21, 22, 23, 28, 29, 30, 31, 32}, true);
        // The choice hides every control from 0 to 19, including those the base state turned on,
        // and also the settings controls 24 to 27.
        for (int16_t control = 0; control <= 19; ++control)
            SetControl(control, false);
        setAll({24, 25, 26, 27}, false);
        break;
    case MainScreenPhase::kNone:
    default:
        break;
    }
}

MainScreenWord MainScreenTypeCharacter(uint32_t keyCharacter)
{
    size_t length = strnlen(inputString, sizeof(inputString));
    // A zero key, a key of 256 or more, or a key arriving when the buffer is full is not stored.
    // The search still runs.
    if (length < kInputCapacity && keyCharacter != 0 && keyCharacter < 256) {
        inputString[length] = static_cast<char>(keyCharacter);
        inputString[++length] = 0;
    }
    MainScreenWord found = MainScreenWord::kNone;
    for (const CodeWord& code : kCodeWords) {
        if (std::strstr(inputString, code.text) != nullptr) {
            found = code.word;
            break;
        }
    }
    switch (found) {
    case MainScreenWord::kNone:
        // For example, 17 characters with no code word: the last 9 characters and the terminator
        // move to the front, leaving 9.
        if (length > kTrimLength)
            std::memmove(inputString, inputString + kTrimCount, length - kTrimCount + 1);
        return found;
    case MainScreenWord::kPlovik:
        // The way to the cheat screen, which returns here.
        nextDesiredMode = kMainMode;
        LeaveMenuScreen(kCheatMode);
        break;
    case MainScreenWord::kVaske:
        // Washes every cheat away: the cheat screen's settings and the in-play key cheats.
        if (General::general != nullptr)
            General::general->ResetCheats();
        keyCheatsActive = false;
        break;
    case MainScreenWord::kKeyCheats:
        keyCheatsActive = !keyCheatsActive;
        break;
    case MainScreenWord::kWinScreen:
        LeaveMenuScreen(kWinMode);
        break;
    case MainScreenWord::kNameEntry:
        if (GameControl::gameControl != nullptr)
            GameControl::gameControl->score = 0;
        testingNameEntryScreen = true;
        LeaveMenuScreen(kNameEntryMode);
        break;
    }
    // After any code word the typed text is cleared, so the same word cannot match again, and a
    // sound plays.
    std::memset(inputString, 0, sizeof(inputString));
    if (AudioManager::audioManager != nullptr)
        AudioManager::audioManager->PlaySound(kCodeWordSound, nullptr);
    return found;
}

// Places the logo at the dialog's top-left corner and the emblem below it. The Vix picture is
// scaled up until it spans half of the display height plus the dialog height.
MainScreenLayout ComputeMainScreenLayout(const MainScreenSizes& sizes, double scale)
{
    MainScreenLayout result;
    // left is the dialog's left edge and top is its top edge, with y growing upwards.
    const double left = (sizes.width - sizes.dialogWidth) * 0.5;
    const double top = (sizes.height + sizes.dialogHeight) * 0.5;
    result.logoX = left + sizes.logoHalfWidth;
    result.logoY = top - sizes.logoHalfHeight;
    result.kestrovX = result.logoX;
    // The emblem sits 16 below the logo's bottom edge.
    result.kestrovY = result.logoY - sizes.logoHalfHeight - sizes.frameHalfHeight - 16.0;

    result.vixScale = scale;
    const double vixHeight = 2.0 * (sizes.vixTopHalfHeight + sizes.vixBotHalfHeight);
    // A picture without height could never grow tall enough.
    if (vixHeight > 0.0) {
        // For example, with height 600, dialog height 400 and two half-heights of 100: vixHeight
        // is 400 and the target is 500. Starting from 1.0 the scale grows to 1.125, then to 1.25,
        // where 400 × 1.25 = 500 ends the loop.
        while ((sizes.height + sizes.dialogHeight) * 0.5 > vixHeight * result.vixScale)
            result.vixScale += 0.125;
    }
    // Takes the lesser of two positions. One overlaps the dialog's right edge by three quarters of
    // the top half-width; the other keeps the scaled picture 16 from the display's right edge.
    result.vixX = std::min(sizes.width * 0.5 + sizes.dialogWidth * 0.5 - 0.75 * sizes.vixTopHalfWidth,
        sizes.width - sizes.vixTopHalfWidth * result.vixScale - 16.0);
    result.vixBotY = result.vixScale * sizes.vixBotHalfHeight - 16.0;
    result.vixTopY = result.vixBotY + 2.0 * result.vixScale * sizes.vixTopHalfHeight;
    // If the top half would reach above the height minus its unscaled half-height, both halves
    // move down by the excess.
    const double excess = result.vixTopY - (sizes.height - sizes.vixTopHalfHeight);
    if (excess > 0.0) {
        result.vixTopY -= excess;
        result.vixBotY -= excess;
    }
    // The positions are truncated to whole units.
    result.vixX = std::trunc(result.vixX);
    result.vixTopY = std::trunc(result.vixTopY);
    result.vixBotY = std::trunc(result.vixBotY);
    return result;
}

void MainScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    if (isFirstTime) {
        if (Music::music != nullptr) {
            Music::music->StartPlayingSong(MusicSongCategory::Interface);
            Music::music->Update();
        }
        isFirstTime = false;
    }
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay(kBackgroundFlyover, 0);
    // Clears the typed text, so a partly typed code word does not carry over from an earlier
    // visit.
    std::memset(inputString, 0, sizeof(inputString));
    FindSprites();
    LayOut();
    MainScreenSetControls();
    if (GLMovie::glMovie != nullptr)
        (void)GLMovie::glMovie->Initialize();
    SetDefaultOkayButton(kPlayControl);
    playerJustWonGame = false;
    LOG_EXIT();
}

void MainScreen()
{
    BeginMenuScreenFrame();
    glDisable(GL_BLEND);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    DrawPicture();
    LookForTypedWords();

    MEventStructure event {};
    int16_t itemOver = -1;
    int16_t activated = UpdateDialogControls(&itemOver, &event);
    // A quit flagged elsewhere becomes the Quit control once no fade is running.
    if (programQuitting && !isFading)
        activated = kQuitControl;
    // While fading, activations are ignored and only the leaving is handled.
    if (isFading) {
        (void)HandleMenuScreenLeaving();
    } else if (activated >= 0) {
        MainScreenActOnControl(activated, event);
    }
    EndMenuScreenFrame();

    // The time of the first frame is logged once per run.
    if (!firstFrameLogged) {
        firstFrameLogged = true;
        LOG_VALUE("The main screen drew its first frame %d ms after start-up.",
            static_cast<int64_t>(VideoTimer::GetCurrentTime() * 1000.0));
    }
}
