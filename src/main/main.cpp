// The program's entry: the trace log, the two start-up phases around the display selection, the event loop with
// the game's tick, and the ordered shut-down.
#include "screens/ConnectionCheck.h"
#include "screens/MenuScreen.h"

#include "audio/AudioManager.h"
#include "audio/AudioOutput.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "bosses/Bosses.h"
#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "effects/Effects.h"
#include "enemies/Enemies.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "game/EveryPlayFamily.h"
#include "game/GameLoop.h"
#include "game/PlayHooks.h"
#include "game/PlayScreen.h"
#include "ground/Ground.h"
#include "map/MapConnections.h"
#include "platform/GLLibraryHold.h"
#include "platform/MWindow.h"
#include "player/Player.h"
#include "shell/ErrorDisplay.h"
#include "shell/EventLoop.h"
#include "shell/GameGlobals.h"
#include "shell/GameInitialize.h"
#include "shell/HighScores.h"
#include "shell/Input.h"
#include "shell/Preferences.h"
#include "shell/ScenarioLoading.h"
#include "weapons/Weapons.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kApplicationName = "Kestrova 2";
constexpr uint32_t kRequestedGameWidth = 1024;
constexpr uint32_t kRequestedGameHeight = 768;
// Failing to learn about the displays ends with -1; every other fatal start-up failure ends with 1, never 0, so a
// caller can tell a failed start from a normal end.
constexpr int kDisplayInformationFailure = -1;
constexpr int kStartUpFailure = 1;
// A test hook's value or input script that cannot be read: nothing has started.
constexpr int kMalformedTestHook = 2;

// Test hooks, read once at start: a folder for the trace log instead of "Log Files" beside the program, and a
// number of ticks after which the desktop's quit request arrives.
void ApplyTestHooks()
{
    const char* logFolder = std::getenv("KESTROVA_LOG_FOLDER");
    if (logFolder != nullptr && logFolder[0] != 0)
        Logger::logger->SetLogFolderLocation(std::filesystem::path(logFolder));
    const char* quitAfter = std::getenv("KESTROVA_QUIT_AFTER_FRAMES");
    if (quitAfter != nullptr && quitAfter[0] != 0)
        SetQuitRequestAfterTicks(std::strtoull(quitAfter, nullptr, 10));
}

// No later call can make a sound.
void ShutDownSound()
{
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->Silence();
    if (SoundLoops::soundLoops != nullptr) {
        SoundLoops::soundLoops->Silence();
        SoundLoops::soundLoops->SilencePlayerChannel();
    }
    if (MusicTrackPlayer::musicTrackPlayer != nullptr) {
        MusicTrackPlayer::musicTrackPlayer->SetReady(false);
        MusicTrackPlayer::musicTrackPlayer->SetState(MusicTrackPlayer::kStateOff);
    }
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->SetSoundActive(false);
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->SetEnabled(false);
    if (AudioManager::audioManager != nullptr)
        AudioManager::audioManager->SetActive(false);
}

int EndProgram(int exitCode)
{
    ShutDownSound();
    LOG_MESSAGE("Program terminated normally.");
    return exitCode;
}

int RunProgram()
{
    LOG_FUNCTION();
    LOG_MESSAGE("System initialized.");
    // The map library sits above the shell's start-up: its stores and its scenario load item are connected first.
    MapConnections::Install();
    if (!PrimaryInitialization())
        LOG_RETURN(EndProgram(kStartUpFailure));

    DisplayControl* display = DisplayControl::displayControl;
    if (!display->Initialize(kRequestedGameWidth, kRequestedGameHeight)) {
        DisplayError("There was an inexplicable and serious error trying to find out about the display or displays "
                     "you have connected to your computer.  Unfortunately the game cannot start without this "
                     "information.  Try rebooting your computer or disconnecting any extra displays you may have "
                     "connected.");
        LOG_MESSAGE("Could not initialize display control.");
        return LOG_FAILURE(kDisplayInformationFailure);
    }
    // From the display probe to the game's window: the OpenGL driver is loaded once for both.
    GLLibraryHold driver;
    if (!display->HandleDisplaySelection(false)) {
        // No usable display, or the person quit the selection: a quiet end.
        LOG_MESSAGE("Could not handle display selection.");
        display->CleanUp();
        LOG_RETURN(EndProgram(0));
    }
    (void)InitializeDisplayParameters();
    if (!display->EnterGameDisplayMode()) {
        DisplayError("There was a fatal error initializing the game display setup.  Perhaps your system is low on "
                     "memory, is experiencing operating system problems, or has been recently upgraded and is "
                     "creating incompatibilities.  Try rebooting your computer to see if this improves the situation "
                     "or try running in a separate window if necessary.  Hold down the option key on startup to "
                     "customize the display setup.");
        display->CleanUp();
        LOG_RETURN(EndProgram(kStartUpFailure));
    }
    driver.Release();
    GLBuffer* buffer = GLBuffer::glBuffer;
    if (!buffer->useFullScreen && !buffer->runInWindow)
        (void)gameWindow.InitializeWindow(buffer->window);

    const bool started = SecondaryInitialization();
    if (started) {
        (void)ConnectionCheck::Run(ConnectionCheck::Point::StartUp);
        (void)buffer->EnableVBLSynch();
        // A run through the play hooks goes straight to loading, so the timer's first start offers no start-up movie;
        // a run whose scenario is not listed has nothing to run.
        if (ApplyPlayHooksAtStart()) {
            (void)StartGameTimer();
            programInitialized = true;
            RunApplicationEventLoop();
            (void)StopGameTimer();
        }
        (void)buffer->DisableVBLSynch();
    }

    ShutdownInput();
    (void)display->ExitGameDisplayMode();
    (void)SavePreferences();
    (void)SaveHighScores();
    (void)DestroyScenarioData();
    if (!started)
        DisplayError("There was a fatal error initializing the program resources.  Perhaps your system is low on "
                     "memory, is experiencing operating system problems, or has been recently upgraded and is "
                     "creating incompatibilities.  Try rebooting your computer to see if this improves the situation "
                     "or possibly reinstalling the game from scratch as one or more resource files may have been "
                     "corrupted unexpectedly.");
    display->CleanUp();
    LOG_RETURN(EndProgram(started ? 0 : kStartUpFailure));
}

} // namespace

int main()
{
    // The frame clock's origin: every later time is measured from here, the program's start.
    (void)VideoTimer::GetCurrentTime();
    std::string hookError;
    if (!ReadPlayHooks(&hookError)) {
        std::fprintf(stderr, "%s\n", hookError.c_str());
        return kMalformedTestHook;
    }
    ApplyTestHooks();
    InstallGameTimer();
    InstallMenuScreens();
    InstallEffects();
    InstallWeapons();
    InstallPlayer();
    InstallEnemies();
    InstallGround();
    InstallBosses();
    InstallPlayScreen();
    RegisterEveryPlayFamily();
    SetLevelStartCheck(ConnectionCheck::RunAtLevelStart);
    (void)Logger::logger->Initialize(kApplicationName);
    (void)Logger::logger->OpenLogFile();
    Logger::logger->WriteToLogFile("");
    int exitCode = RunProgram();
    FinishPlayHooks();
    if (const char* failure = PlayHookFailure()) {
        std::fprintf(stderr, "%s\n", failure);
        exitCode = kMalformedTestHook;
    }
    Logger::logger->WriteToLogFile("");
    Logger::logger->CloseLogFile();
    AudioOutput::ShutDown();
    return exitCode;
}
