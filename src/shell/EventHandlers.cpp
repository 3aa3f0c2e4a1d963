// The application event handler: activation, the menu commands, full-screen input, and the desktop's requests.
#include "shell/EventHandlers.h"

#include "shell/EventLoop.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"

#include "audio/AudioManager.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "display/OpenGLUtilities.h"
#include "foundation/Logger.h"
#include "platform/ApplicationEvents.h"
#include "platform/MWindow.h"

namespace {

// InstallAppleEventHandlers sets this flag. Until then, MainEventHandler reports quit and
// open-document requests as not handled.
bool requestHandlersInstalled = false;
// InstallGameTimerHooks copies the hooks in; each entry is checked for null before it is called.
GameTimerHooks gameTimer;

bool DrawsFullScreen()
{
    // Before GLBuffer exists this is false, so early events are treated as windowed.
    return GLBuffer::glBuffer != nullptr && GLBuffer::glBuffer->useFullScreen;
}

void EventReceived()
{
    // The call is skipped while the General singleton does not exist.
    if (General::general != nullptr)
        General::general->EventReceived();
}

// Only the game's own window stands for the program: the focus that the display-selection dialog or an error
// window loses while closing (delivered once the loop runs) says nothing about the program itself.
bool IsGameWindow(uint32_t windowID)
{
    return GLBuffer::glBuffer != nullptr && windowID != 0
        && windowID == ApplicationEvents::WindowID(GLBuffer::glBuffer->DrawableWindow());
}

int32_t HandleApplicationActivation(bool activated, uint32_t windowID)
{
    // Before initialisation, or for any other window, the focus change is ignored. Every path of
    // this function reports not handled.
    if (!programInitialized || !IsGameWindow(windowID))
        return kEventNotHandled;
    DisplayControl* display = DisplayControl::displayControl;
    if (activated) {
        LOG_MESSAGE("The program has been activated.");
        // The tick restarts, and the window is re-initialised, only when the display mode could be
        // restarted.
        if (display->RestartGameDisplayMode()) {
            if (gameTimer.startGameTimer != nullptr)
                (void)gameTimer.startGameTimer();
            if (!DrawsFullScreen())
                (void)gameWindow.InitializeWindow(GLBuffer::glBuffer->window);
        }
    } else {
        LOG_MESSAGE("The program has been deactivated.");
        // Once quitting has begun, losing focus changes nothing, so shutdown does not pause the
        // display mode.
        if (!programQuitting) {
            if (!DrawsFullScreen())
                CopyContentsToWindow(gameWindow);
            if (display->PauseGameDisplayMode()) {
                if (gameTimer.stopGameTimer != nullptr)
                    (void)gameTimer.stopGameTimer();
                if (!DrawsFullScreen())
                    (void)gameWindow.DisableWindow();
            }
        }
    }
    EventReceived();
    return kEventNotHandled;
}

// Every sound stops at once and no later call can start one.
void SilenceEverything()
{
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    // The track is stopped only when its player is not already off.
    if (tracks != nullptr && tracks->GetState() != MusicTrackPlayer::kStateOff)
        tracks->StopPlayingTrack();
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->Silence();
    if (SoundLoops::soundLoops != nullptr) {
        SoundLoops::soundLoops->Silence();
        SoundLoops::soundLoops->SilencePlayerChannel();
    }
    // The ready, state and active flags are cleared only after every player has been stopped.
    if (tracks != nullptr) {
        tracks->SetReady(false);
        tracks->SetState(MusicTrackPlayer::kStateOff);
    }
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->SetSoundActive(false);
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->SetEnabled(false);
    if (AudioManager::audioManager != nullptr)
        AudioManager::audioManager->SetActive(false);
}

int32_t HandleCommand(uint32_t command)
{
    LOG_MESSAGE("Got a command class event.");
    EventReceived();
    LOG_MESSAGE("Got a command process event kind.");
    switch (command) {
    // Only Quit is reported handled; every other command returns not handled and is left to the
    // desktop.
    case ApplicationEvent::kCommandQuit:
        LOG_MESSAGE("Got a Quit command.");
        // The flag is set before silencing, so a focus loss that arrives during quitting does not
        // pause the display mode.
        programQuitting = true;
        SilenceEverything();
        return kEventHandled;
    case ApplicationEvent::kCommandHide:
        LOG_MESSAGE("Got a Hide command.");
        return kEventNotHandled;
    case ApplicationEvent::kCommandPreferences:
        LOG_MESSAGE("Got a Preferences command.");
        return kEventNotHandled;
    case ApplicationEvent::kCommandAbout:
        LOG_MESSAGE("Got an About command.");
        return kEventNotHandled;
    default:
        LOG_VALUE("Got another command with ID 0x%08X.", command);
        return kEventNotHandled;
    }
}

} // namespace

void InstallGameTimerHooks(const GameTimerHooks& hooks)
{
    // Both entries are replaced at once; an entry left null turns off that direction of the focus
    // change.
    gameTimer = hooks;
}

std::span<const HookSlot> GameTimerHookList()
{
    static constexpr HookSlot list[] = {
        KESTROVA_HOOK(gameTimer, startGameTimer),
        KESTROVA_HOOK(gameTimer, stopGameTimer),
    };
    KESTROVA_HOOKS_COVER(GameTimerHooks, list);
    return list;
}

bool InitializeEventHandlers()
{
    LOG_FUNCTION();
    // This replaces any handler set earlier, with no user data.
    SetApplicationEventHandler(MainEventHandler, nullptr);
    if (InstallAppleEventHandlers() != 0) {
        LOG_MESSAGE("The Apple event handlers could not be initialized successfully.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

int16_t InstallAppleEventHandlers()
{
    LOG_FUNCTION();
    // The desktop's requests arrive as events of the pump; the handlers below take them from MainEventHandler.
    requestHandlersInstalled = true;
    LOG_RETURN(0);
}

int32_t MainEventHandler(const ApplicationEvent& event, void* userData)
{
    LOG_FUNCTION();
    switch (event.kind) {
    case ApplicationEvent::Kind::kActivated:
        LOG_RETURN(HandleApplicationActivation(true, event.windowID));
    case ApplicationEvent::Kind::kDeactivated:
        LOG_RETURN(HandleApplicationActivation(false, event.windowID));
    case ApplicationEvent::Kind::kCommand:
        LOG_RETURN(HandleCommand(event.command));
    case ApplicationEvent::Kind::kKeyboard:
        // In full screen, keyboard events are queued but still reported not handled. Mouse events
        // are reported handled there.
        EventReceived();
        if (DrawsFullScreen())
            (void)ApplicationEvents::QueueInputEvent(event);
        LOG_RETURN(kEventNotHandled);
    case ApplicationEvent::Kind::kMouse:
        EventReceived();
        if (DrawsFullScreen()) {
            (void)ApplicationEvents::QueueInputEvent(event);
            LOG_RETURN(kEventHandled);
        }
        LOG_RETURN(kEventNotHandled);
    case ApplicationEvent::Kind::kQuitApplication:
        // Before the request handlers are installed, the desktop's quit request is reported as not
        // handled.
        LOG_RETURN(requestHandlersInstalled ? HandleQuitApplicationEvent() : kEventNotHandled);
    case ApplicationEvent::Kind::kOpenDocuments:
        LOG_RETURN(requestHandlersInstalled ? HandleOpenDocumentsEvent(event.documentCount) : kEventNotHandled);
    case ApplicationEvent::Kind::kNone:
    default:
        LOG_RETURN(kEventNotHandled);
    }
}

int32_t HandleQuitApplicationEvent()
{
    LOG_FUNCTION();
    // Only the flag is set here; nothing else is stopped in this function.
    programQuitting = true;
    LOG_RETURN(kEventHandled);
}

int32_t HandleOpenDocumentsEvent(uint32_t fileCount)
{
    LOG_FUNCTION();
    LOG_VALUE("Number of files submitted: %d", fileCount);
    LOG_MESSAGE("Got a bizarre request to open a file.");
    // The request is reported handled, so it counts as answered even though no file is opened.
    LOG_RETURN(kEventHandled);
}
