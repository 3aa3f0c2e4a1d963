// The primary and secondary start-up phases and the fixed-content steps.
#include "shell/GameInitialize.h"

#include "shell/DigitalCamera.h"
#include "shell/ErrorDisplay.h"
#include "shell/EventHandlers.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/HighScores.h"
#include "shell/Input.h"
#include "shell/Menus.h"
#include "shell/PictureResource.h"
#include "shell/Preferences.h"
#include "shell/SavedGameManager.h"
#include "shell/ScenarioLoading.h"
#include "shell/UserInfo.h"

#include "audio/AudioManager.h"
#include "audio/Music.h"
#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "display/InitializeTextRenderer.h"
#include "display/OpenGLUtilities.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/VideoTimer.h"
#include "interface/BackgroundDisplay.h"
#include "interface/DialogList.h"
#include "interface/FaderList.h"
#include "interface/FloaterList.h"
#include "interface/FlyingTextList.h"
#include "interface/HudItems.h"
#include "interface/ItemIndicator.h"
#include "shell/Billboard.h"
#include "interface/WarpNexus.h"

namespace {

// The splash file is opened from the data directory by InitializeSplashScreen, and the picture
// with ID 1000 inside it is drawn at the centre of the display area.
constexpr const char* kSplashFileName = "SplashScreen.kstv";
constexpr uint32_t kSplashPictureID = 1000;
// Distortions are coarsest on a display with this much video memory or less (megabytes).
constexpr double kLowVideoMemory = 32.01;
// Used both when video memory is low and when the texture detail is above 2, so
// ChooseDistortionDetail never returns more than 3.
constexpr uint32_t kCoarsestDistortionDetail = 3;
// InitializeAudioEffects loads IDs 1000 through 2500 of this file into the audio library, then
// sets the type of categories 0 to 3 (four categories) to type 0.
constexpr const char* kSoundsFileName = "Sounds.kstv";
constexpr uint32_t kFirstInterfaceSoundID = 1000;
constexpr uint32_t kLastInterfaceSoundID = 2500;
constexpr uint32_t kInterfaceSoundCategories = 4;
constexpr const char* kDialogsFileName = "Dialogs.kstv";
// Both IDs fall in the 51000 to 51002 range of Miscellaneous.kstv, so the fader list depends on
// InitializeGraphics having run first, which the step order in SecondaryInitialization ensures.
constexpr uint32_t kFaderFirstImageID = 51000;
constexpr uint32_t kFaderTileImageID = 51001;
// 56000 lies in the Vix.kstv range (56000 to 56011), and 53005, 53009 and 53028 lie in the
// Graphics.kstv range (53000 to 53054); all of them are loaded by InitializeGraphics before
// InitializeHudItems runs.
constexpr uint32_t kFirstVixPlacardID = 56000;
constexpr uint32_t kMissilePlacardID = 53005;
constexpr uint32_t kNoisePlacardID = 53009;
constexpr uint32_t kBossDisplayID = 53028;

// One fixed-content step with its two log lines; a failure also logs the failure trace of the phase.
bool RunStep(bool (*step)(), const char* success, const char* failure)
{
    // The progress icon is added before the step runs, so a failing step still advances the
    // progress display; the caller decides whether a false result ends start-up.
    AddProgressIcon();
    if (step()) {
        LOG_MESSAGE(success);
        return true;
    }
    LOG_MESSAGE(failure);
    return false;
}

// The dialogs and overlays, in start-up order.
struct OverlayStep {
    // Every entry in the table below gives a non-null step, so RunStep can call it without a
    // check.
    bool (*run)();
    const char* success;
    const char* failure;
};
// The loop in SecondaryInitialization stops at the first step that returns false, so the steps
// after it stay uninitialized. Every step here runs after InitializeGraphics, whose sprites
// several of them use.
constexpr OverlayStep kOverlaySteps[] = {
    {InitializeDialogs, "The dialogs were initialized successfully.",
        "The dialogs could not be initialized successfully."},
    {InitializeFaderList, "The fader list was initialized successfully.",
        "The fader list could not be initialized successfully."},
    {InitializeFloaterList, "The floater list was initialized successfully.",
        "The floater list could not be initialized successfully."},
    {InitializeFlyingTextList, "The flying text list was initialized successfully.",
        "The flying text list could not be initialized successfully."},
    {InitializeBackgroundDisplay, "The background display object was initialized successfully.",
        "The background display object could not be initialized successfully."},
    {InitializeItemIndicator, "The item indicator object was initialized successfully.",
        "The item indicator object could not be initialized successfully."},
    {InitializeWarpNexus, "The warp nexus object was initialized successfully.",
        "The warp nexus object could not be initialized successfully."},
    {InitializeHudItems, "The HUD items object was initialized successfully.",
        "The HUD items object could not be initialized successfully."},
    {InitializeBillboard, "The billboard object was initialized successfully.",
        "The billboard object could not be initialized successfully."},
};

} // namespace

// Only the first three steps can fail the phase. Each of them shows its own error window before
// returning false, and nothing after the failing step runs.
bool PrimaryInitialization()
{
    LOG_FUNCTION();
    // The display kit starts with the display control's first call; there is nothing to set up before it.
    if (!InitializeEventHandlers()) {
        DisplayError("There was a fatal error initializing the event handlers.  Perhaps your system is low on memory, "
                     "is experiencing operating system problems, or has been recently upgraded and is creating "
                     "incompatibilities.  Try rebooting your computer to see if this improves the situation.");
        LOG_MESSAGE("The event handlers could not be initialized successfully.");
        // LOG_FAILURE passes false through, so the menus and globals are never set up once the
        // event handlers fail.
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The event handlers were initialized successfully.");
    if (!InitializeMenus()) {
        DisplayError("There was a fatal error initializing the program menus.  Perhaps your system is low on memory, "
                     "is experiencing operating system problems, or has been recently upgraded and is creating "
                     "incompatibilities.  Try rebooting your computer to see if this improves the situation.");
        LOG_MESSAGE("The menus could not be initialized successfully.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The menus were initialized successfully.");
    if (!InitializeGlobals()) {
        DisplayError("There was a fatal error initializing the global variable information.  Perhaps your system is "
                     "low on memory, is experiencing operating system problems, or has been recently upgraded and is "
                     "creating incompatibilities.  Try rebooting your computer to see if this improves the situation.");
        LOG_MESSAGE("The globals could not be initialized successfully.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The globals were initialized successfully.");

    // A first start has none of these files; each step logs what it could not read.
    (void)ReadPreferences();
    (void)ReadHighScores();
    (void)SavedGameManager::savedGameManager->ReadSavedGamesFile();
    (void)InitializeInput();
    (void)General::general->SetSettingsFromPreferences();
    // The settings and user information are applied after ReadPreferences, so they see whatever
    // preferences that read produced.
    UserInfo::userInfo->SetUserInformationFromPreferences();
    LOG_RETURN(true);
}

bool SecondaryInitialization()
{
    LOG_FUNCTION();
    (void)DisableHideCommand();
    // Progress icons are added between groups of steps; RunStep adds one more for each
    // fixed-content step it runs.
    AddProgressIcon();

    (void)InitializeAudioEffects();
    (void)InitializeSplashScreen();
    DisplayControl::displayControl->FadeScreenIn();
    AddProgressIcon();

    // A failed music start is logged and start-up goes on.
    if (InitializeMusic())
        LOG_MESSAGE("The music object was initialized successfully.");
    else
        LOG_MESSAGE("The music object could not be initialized successfully.  Music will be disabled.");
    // The caption base is set whether or not the music object started.
    Music::music->SetCaptionBase(displayAreaWidth, displayAreaHeight);
    // The same video memory figure is used just below to choose the distortion detail.
    General::general->SetVideoTextureMemory(GLBuffer::glBuffer->videoMemory, GLBuffer::glBuffer->textureMemory);
    // The camera is optional: without it the screens only show no picture.
    if (DigitalCamera::digitalCamera->Initialize())
        LOG_MESSAGE("The digital camera was initialized successfully.");
    else
        LOG_MESSAGE("The digital camera could not be initialized successfully.");
    AddProgressIcon();

    // For example, texture detail 1 with 64 MB of video memory gives 1, the same detail with 32 MB
    // gives 3, and texture detail 4 with any memory gives 3.
    General::general->SetDistortionDetail(
        ChooseDistortionDetail(General::general->textureDetail, GLBuffer::glBuffer->videoMemory));
    LOG_VALUE("The distortion detail is %d.", General::general->GetDistortionDetail());
    // The families that draw through the display (the distortions) set themselves up once the detail is known.
    RunStartUpSteps(StartUpPhase::Display);
    AddProgressIcon();

    // The fixed sprites must be loaded before the fader, background and HUD steps that look them
    // up by ID.
    if (!RunStep(InitializeGraphics, "The graphics were initialized successfully.",
            "The graphics could not be initialized successfully."))
        return LOG_FAILURE(false);
    AddProgressIcon();
    // The text renderer is not run through RunStep, so it adds no progress icon of its own. Like
    // the other fixed-content failures, it returns false without showing an error window.
    if (!InitializeTextRenderer(dialogXOffset, dialogYOffset)) {
        LOG_MESSAGE("The text renderer could not be initialized successfully.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The text renderer was initialized successfully.");

    // The first failing overlay ends the phase with false, and the later overlays, volumes,
    // control sets and scenario list are left unset.
    for (const OverlayStep& step : kOverlaySteps) {
        if (!RunStep(step.run, step.success, step.failure))
            return LOG_FAILURE(false);
    }

    (void)General::general->SetVolumesFromPreferences();
    // The timer is reset once all loading is done, in real-time mode.
    VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    (void)InstallGameControlSets();
    (void)FindAllScenarios();
    // The display chosen and a first start's pilots are on disk from the start, not only from a clean exit.
    (void)SavePreferences();
    LOG_RETURN(true);
}

// This step logs nothing itself; RunStep writes the success or failure line.
bool InitializeItemIndicator()
{
    return ItemIndicator::itemIndicator->Initialize();
}

bool InitializeHudItems()
{
    // The placard and boss display IDs refer to sprites from Vix.kstv and Graphics.kstv.
    if (HudItems::hudItems->Initialize(kFirstVixPlacardID, kMissilePlacardID, kNoisePlacardID, kBossDisplayID))
        return true;
    LOG_MESSAGE("Could not initialize HUD items object.");
    return false;
}

bool InitializeBillboard()
{
    if (Billboard::billboard->Initialize())
        return true;
    LOG_MESSAGE("Could not initialize billbord object.");
    return false;
}

bool InitializeAudioEffects()
{
    LOG_FUNCTION();
    AudioManager* library = AudioManager::audioManager;
    // If the audio library fails to start, the step still reports success and no sounds are
    // loaded, so the game goes on without sound.
    if (!library->Initialize())
        LOG_RETURN(true);
    MPath data;
    MResourceFile file;
    // A missing folder or file only leaves the game without interface sounds.
    if (data.InitializePathToDataDirectory() && file.OpenResourceFile(&data, kSoundsFileName)) {
        // The file is closed below whether or not the sounds were added.
        if (!library->AddAudioResourcesFromFile(&file, kFirstInterfaceSoundID, kLastInterfaceSoundID))
            LOG_TEXT("Could not open external resource file <%s>.", kSoundsFileName);
        (void)file.CloseResourceFile();
    }
    // The categories are identified and typed even when no sound file was loaded.
    library->IndentifyAudioCategories();
    for (uint32_t category = 0; category < kInterfaceSoundCategories; ++category)
        library->SetAudioCategoryType(category, static_cast<AudioCategoryType>(0));
    LOG_RETURN(true);
}

// The picture is centred at half the display area's width and height.
bool InitializeSplashScreen()
{
    LOG_FUNCTION();
    // Any failure leaves the screen as it was; start-up goes on without the picture.
    MPath data;
    MResourceFile file;
    if (!data.InitializePathToDataDirectory() || !file.OpenResourceFile(&data, kSplashFileName))
        LOG_RETURN(true);
    PictureResource picture;
    if (picture.InitializeFromResourceFile(&file, kSplashPictureID))
        (void)picture.DrawPicture(displayAreaWidth / 2.0, displayAreaHeight / 2.0);
    // The picture is deactivated and the file closed whether or not the picture was found and
    // drawn.
    picture.Deactivate();
    (void)file.CloseResourceFile();
    LOG_RETURN(true);
}

// Video memory of exactly 32 MB counts as low because the limit is 32.01. Texture detail 0, 1 or 2
// passes through unchanged; any higher value becomes 3.
uint32_t ChooseDistortionDetail(uint32_t textureDetail, double videoMemory)
{
    if (videoMemory <= kLowVideoMemory)
        return kCoarsestDistortionDetail;
    return textureDetail <= 2 ? textureDetail : kCoarsestDistortionDetail;
}

bool InitializeMusic()
{
    LOG_FUNCTION();
    // The music object is given the name of the data folder. The caller turns a failure here into
    // a log line, not an error.
    if (!Music::music->Initialize(MPath::kDataFolderName))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// Each sprite file is loaded on its own. A missing data path or file only skips that file, and the
// step always returns true.
bool InitializeGraphics()
{
    LOG_FUNCTION();
    for (const FixedSpriteFile& sprites : kFixedSpriteFiles) {
        MPath data;
        // The path is built again for each file, so one failure does not affect the files after
        // it.
        if (!data.InitializePathToDataDirectory()) {
            LOG_MESSAGE("Could not initialize path to resources directory.");
            continue;
        }
        MResourceFile file;
        if (!file.OpenResourceFile(&data, sprites.name)) {
            LOG_TEXT("Could not open external resource file <%s>.", sprites.name);
            continue;
        }
        // keepPixelsAfterUpload is a shared static flag. It is set for this file only and put back
        // to true afterwards, so later sprite loads elsewhere keep their pixels unless they change
        // it.
        SpriteImage::keepPixelsAfterUpload = sprites.keepsPixels;
        (void)SpriteManager::spriteManager->InitializeNewSprites(&file, sprites.firstID, sprites.lastID, nullptr);
        SpriteImage::keepPixelsAfterUpload = true;
        (void)file.CloseResourceFile();
    }
    LOG_RETURN(true);
}

bool InitializeDialogs()
{
    LOG_FUNCTION();
    DialogList* dialogs = DialogList::dialogList;
    // Only a failure of the dialog list itself ends start-up.
    if (!dialogs->Initialize()) {
        LOG_MESSAGE("The dialog list could not be initialized successfully.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The dialog list was initialized successfully.");
    // The offsets are set before the file is opened, so they are in place even when the start-up
    // dialogs cannot be loaded.
    dialogs->xOffset = dialogXOffset;
    dialogs->yOffset = dialogYOffset;
    MPath data;
    MResourceFile file;
    if (!data.InitializePathToDataDirectory() || !file.OpenResourceFile(&data, kDialogsFileName)) {
        // The screens then run without controls.
        LOG_TEXT("Could not open external resource file <%s>.", kDialogsFileName);
        LOG_RETURN(true);
    }
    // The result is kept so the file can be closed before a failure is returned; the file is
    // closed on both paths.
    const bool added = dialogs->AddStartupDialogs(&file);
    (void)file.CloseResourceFile();
    if (!added)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool InitializeFaderList()
{
    LOG_FUNCTION();
    if (!FaderList::faderList->FaderInitialize(kFaderFirstImageID, kFaderTileImageID)) {
        LOG_VALUE("Could not initialize fader list with sprite with IDs %d.", kFaderFirstImageID);
        // Each of the two IDs is logged on its own line.
        LOG_VALUE("Could not initialize fader list with sprite with IDs %d.", kFaderTileImageID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool InitializeFlyingTextList()
{
    LOG_FUNCTION();
    if (!FlyingTextList::flyingTextList->Initialize()) {
        LOG_MESSAGE("Could not initialize flying text list.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// 52013 comes from Titles.kstv, 51001 from Miscellaneous.kstv, and the 53012 to 53018 and 53043
// IDs from Graphics.kstv, all loaded earlier by InitializeGraphics.
bool InitializeBackgroundDisplay()
{
    LOG_FUNCTION();
    // The menu background's shapes, white square, terrain, height map, five sky faces and water.
    if (!BackgroundDisplay::backgroundDisplay->Initialize(52013, 51001, 53012, 53013, 53014, 53015, 53016, 53017,
            53018, 53043))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool InitializeAudioWelcome()
{
    return true;
}

bool InitializeAudioResources()
{
    return true;
}
