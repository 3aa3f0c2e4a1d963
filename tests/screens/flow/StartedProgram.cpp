// The program started in the test process as the real one starts, and the ticks and input the flow tests drive.
#include "StartedProgram.h"

#include "screens/MenuScreen.h"

#include "audio/AudioManager.h"
#include "audio/AudioOutput.h"
#include "audio/Music.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "effects/Effects.h"
#include "foundation/MEventQueue.h"
#include "foundation/MPlatformEvent.h"
#include "foundation/MPreferences.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "platform/MWindow.h"
#include "shell/GameGlobals.h"
#include "shell/GameInitialize.h"
#include "shell/General.h"
#include "shell/Preferences.h"
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"
#include "shell/Input.h"
#include "shell/ScenarioConnections.h"
#include "shell/ScenarioLoading.h"

#include "PlatformTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

namespace flowtest {

namespace {

namespace fs = std::filesystem;

bool started = false;
bool startFailed = false;

// The program's clock once it is started: it moves only by whole ticks, so fades, delays and the emblem's turning
// take the same number of ticks however fast the build draws. Atomic: the sound callbacks read it too.
std::atomic<double> tickClock{0.0};

double TickClock()
{
    return tickClock.load(std::memory_order_relaxed);
}

testsupport::TempFolder& ConfigFolder()
{
    static testsupport::TempFolder folder;
    return folder;
}

void ShutDownProgram()
{
    if (!started)
        return;
    started = false;
    VideoTimer::SetClockFunction(nullptr);
    platformtest::PinGraphicsLibraries();
    ShutdownInput();
    DisplayControl* display = DisplayControl::displayControl;
    (void)display->ExitGameDisplayMode();
    (void)DestroyScenarioData();
    display->CleanUp();
    // What the program leaves to the end of the process, a test program gives back, so that the leak checker sees
    // only what is lost.
    if (GLBuffer::glBuffer != nullptr)
        (void)GLBuffer::glBuffer->DestroyContext();
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->Silence();
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->Silence();
    if (MusicTrackPlayer::musicTrackPlayer != nullptr)
        MusicTrackPlayer::musicTrackPlayer->SetState(MusicTrackPlayer::kStateOff);
    if (AudioManager::audioManager != nullptr)
        AudioManager::audioManager->SetActive(false);
    // The song's feeding thread writes into the mixer's streams: it ends before they go.
    if (Music::music != nullptr)
        Music::music->ShutDown();
    AudioOutput::ShutDown();
}

class ProgramEnvironment : public testing::Environment {
public:
    void TearDown() override { ShutDownProgram(); }
};

[[maybe_unused]] testing::Environment* const programEnvironment = testing::AddGlobalTestEnvironment(new ProgramEnvironment);

bool StartOnce()
{
    if (!fs::exists(GeneratedData() / "Scenarios" / kDefaultScenarioFileName)) {
        ADD_FAILURE() << "no generated data in " << GeneratedData();
        return false;
    }
    setenv("KESTROVA_DATA", GeneratedData().c_str(), 1);
    setenv("XDG_CONFIG_HOME", ConfigFolder().Path().c_str(), 1);
    (void)VideoTimer::GetCurrentTime();
    // The OpenGL library stays loaded for the whole run (the display selection would load and unload it, losing
    // what it allocated the first time) and pinned.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
        ADD_FAILURE() << SDL_GetError();
        return false;
    }
    platformtest::PinGraphicsLibraries();
    InstallGameTimer();
    InstallMenuScreens();
    // The floaters start their sparkles through the effects; start-up refuses to go on without them.
    InstallEffects();
    if (!PrimaryInitialization()) {
        ADD_FAILURE() << "the primary initialisation failed";
        return false;
    }
    DisplayControl* display = DisplayControl::displayControl;
    if (!display->Initialize(1024, 768) || !display->HandleDisplaySelection(false)) {
        ADD_FAILURE() << "no display";
        return false;
    }
    (void)InitializeDisplayParameters();
    if (!display->EnterGameDisplayMode()) {
        ADD_FAILURE() << "the game display mode could not be entered";
        return false;
    }
    started = true;
    platformtest::PinGraphicsLibraries();
    GLBuffer* buffer = GLBuffer::glBuffer;
    if (!buffer->useFullScreen && !buffer->runInWindow)
        (void)gameWindow.InitializeWindow(buffer->window);
    if (!SecondaryInitialization()) {
        ADD_FAILURE() << "the secondary initialisation failed";
        return false;
    }
    platformtest::PinGraphicsLibraries();
    (void)buffer->EnableVBLSynch();
    // The start-up ran on the platform clock; the tick clock carries on from a moment that is the same in every run
    // (the start-up takes seconds), so that the times a run keeps, and with them its play, repeat from run to run.
    constexpr double kTickClockOrigin = 1000.0;
    tickClock.store(std::max(kTickClockOrigin, std::ceil(VideoTimer::GetCurrentTime())), std::memory_order_relaxed);
    VideoTimer::SetClockFunction(TickClock);
    VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    MEventQueue::eventQueue->StartEventQueue();
    // The tick's first entry: the main screen (the start-up movie is passed over, as for a program whose movie
    // cannot be opened).
    currentMode = kQuitMode;
    requestedMode = kMainMode;
    return TickUntil([] { return currentMode == kMainMode; }, 10);
}

void AddMouseEvent(uint32_t kind, int32_t x, int32_t y, uint32_t modifiers)
{
    MPlatformEvent event;
    event.eventClass = MPlatformEvent::kClassMouse;
    event.kind = kind;
    event.mouseX = x;
    event.mouseY = y;
    event.mouseButton = 1;
    event.modifiers = modifiers;
    (void)MEventQueue::eventQueue->AddNewEvent(event);
}

} // namespace

fs::path GeneratedData()
{
    return testsupport::GeneratedData();
}

bool StartProgram()
{
    if (!started && !startFailed)
        startFailed = !StartOnce();
    return started && !startFailed;
}

void Tick()
{
    TickFor(kTickSeconds);
}

void TickFor(double seconds)
{
    tickClock.store(tickClock.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
    GameLoop();
}

bool TickUntil(const std::function<bool()>& done, int limit)
{
    for (int tick = 0; tick < limit; ++tick) {
        if (done())
            return true;
        Tick();
    }
    return done();
}

bool EnterScreen(GameMode mode)
{
    requestedMode = mode;
    return TickUntil([mode] {
        return currentMode == mode && (FaderList::faderList == nullptr || FaderList::faderList->IsDoneFading());
    });
}

GameMode RunUntilModeChanges(int limit)
{
    const GameMode before = currentMode;
    (void)TickUntil([before] { return currentMode != before; }, limit);
    return currentMode;
}

bool ResumeAfterQuit()
{
    programQuitting = false;
    MEventQueue::eventQueue->StartEventQueue();
    return EnterScreen(kMainMode);
}

bool RestartFromPreferencesOnDisk()
{
    MPreferences& store = *MPreferences::preferences;
    (void)store.DeleteResources(MPreferences::kFirstID, MPreferences::kLastID);
    (void)ThumbnailManager::thumbnailManager->DeleteResources(ThumbnailManager::kFirstPilotID,
        ThumbnailManager::kLastPilotID);
    if (!ReadPreferences())
        return false;
    (void)General::general->SetSettingsFromPreferences();
    (void)General::general->SetVolumesFromPreferences();
    UserInfo::userInfo->SetUserInformationFromPreferences();
    return true;
}

void MouseDown(int32_t x, int32_t y, uint32_t modifiers)
{
    AddMouseEvent(MPlatformEvent::kMouseDown, x, y, modifiers);
}

void MouseUp(int32_t x, int32_t y, uint32_t modifiers)
{
    AddMouseEvent(MPlatformEvent::kMouseUp, x, y, modifiers);
}

bool CapturePicture(const char* folder, const char* name, double seconds)
{
    const double until = VideoTimer::GetCurrentTime() + seconds;
    (void)TickUntil([until] { return VideoTimer::GetCurrentTime() >= until; }, 1000000);
    const std::string command = std::string("import -window root '") + folder + "/" + name + ".png'";
    return std::system(command.c_str()) == 0;
}

OwnScenarios::OwnScenarios(const std::vector<std::string>& generated, const std::vector<File>& extra)
{
    fs::create_directories(Scenarios());
    for (const std::string& name : generated)
        fs::copy_file(GeneratedData() / "Scenarios" / name, Scenarios() / name);
    for (const File& file : extra)
        EXPECT_TRUE(testsupport::WriteWholeFile(Scenarios() / file.name, file.bytes)) << file.name;
    setenv("KESTROVA_DATA", folder.Path().c_str(), 1);
    EXPECT_TRUE(FindAllScenarios());
}

OwnScenarios::~OwnScenarios()
{
    setenv("KESTROVA_DATA", GeneratedData().c_str(), 1);
    (void)FindAllScenarios();
}

int32_t ScenarioListIndex(const char* fileName)
{
    for (uint32_t entry = 0; entry < numberScenarios; ++entry) {
        if (availableScenarios[entry].fileName == fileName)
            return static_cast<int32_t>(entry);
    }
    return -1;
}

bool LoadScenarioAtOnce(const char* fileName)
{
    (void)DestroyScenarioData();
    // No screen is drawn while the readers run.
    ScenarioConnections::ConnectLoadingScreen({});
    const int32_t index = ScenarioListIndex(fileName);
    if (index < 0 || !StartScenarioLoad(index))
        return false;
    for (int64_t item = 0; item < kScenarioItemCount; ++item)
        (void)ReadScenarioItem(item);
    return EndScenarioLoad();
}

void ClickControl(int16_t control)
{
    const ControlBounds& bounds = controls[control].bounds;
    const int32_t x = (bounds.left + bounds.right) / 2;
    const int32_t y = (bounds.top + bounds.bottom) / 2;
    MouseDown(x, y);
    Tick();
    MouseUp(x, y);
    Tick();
}

void TypeKey(uint8_t character, uint32_t keyCode)
{
    for (const uint32_t kind : {MPlatformEvent::kRawKeyDown, MPlatformEvent::kRawKeyUp}) {
        MPlatformEvent event;
        event.eventClass = MPlatformEvent::kClassKeyboard;
        event.kind = kind;
        event.character = character;
        event.keyCode = keyCode;
        (void)MEventQueue::eventQueue->AddNewEvent(event);
    }
    Tick();
}

} // namespace flowtest
