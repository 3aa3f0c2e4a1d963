// The flow tests' world: the program started in this process as the real one starts, on the generated data, with
// ticks of the game loop and input made as the window would make it.
#pragma once

#include "game/GameMode.h"

#include "TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace flowtest {

// Once per process: on the test run's generated data folder, preferences in a private folder, then the two
// start-up phases around the display selection exactly as the program runs them, and the screens installed. The
// program is shut down at the end of the test run. From then on its clock is the tick clock (see Tick). False (with the reason in the test's failure) when it cannot
// start.
bool StartProgram();
// The generated data folder (testsupport::GeneratedData(), shared by the whole test run: read only).
std::filesystem::path GeneratedData();

// The program's time per tick: once started, the program's clock moves by this much at every tick and never
// between ticks, so whatever waits on time (fades, delays) takes a fixed number of ticks in any build.
constexpr double kTickSeconds = 1.0 / 60.0;

// The clock moved on by one tick's time, then one tick of the game loop.
void Tick();
// The clock moved on by `seconds`, then one tick: play makes up the steps of that time (below a tenth of a second)
// in the one frame, so long flights draw fewer frames.
void TickFor(double seconds);
// Ticks until `done` holds, at most `limit` ticks; whether it held.
bool TickUntil(const std::function<bool()>& done, int limit = 2000);
// Enters a screen as the mode machine would after another screen's leave, and ticks until it is uncovered. False
// when that does not happen.
bool EnterScreen(GameMode mode);
// Ticks until the current screen has left and the mode machine entered the next one; that mode, or the current one
// when nothing happened.
GameMode RunUntilModeChanges(int limit = 2000);

// After a test's quit (mode 0 stops the input queue): the quit flag cleared, the queue started and the main screen
// entered again.
bool ResumeAfterQuit();

// What a crash keeps: every record and pilot photograph dropped from memory, then read again from the preferences
// file as it stands on disk, as the start-up reads it (settings, volumes, pilots). Nothing is written first, so
// only what the screens have already written comes back. False when the file cannot be read.
bool RestartFromPreferencesOnDisk();

// Input events queued as the game window queues them, in screen coordinates.
void MouseDown(int32_t x, int32_t y, uint32_t modifiers = 0);
void MouseUp(int32_t x, int32_t y, uint32_t modifiers = 0);
// The pointer pressed on a control's centre, one tick, released there, one tick: the click the dialog update
// reports in the second tick.
void ClickControl(int16_t control);
// A key with the character it types, pressed and released, then one tick.
void TypeKey(uint8_t character, uint32_t keyCode);

// Runs the current screen for `seconds` of real time, then photographs the X screen as FOLDER/NAME.png with
// ImageMagick's import (the capture cases, under an X server); false when the picture cannot be taken.
bool CapturePicture(const char* folder, const char* name, double seconds);

// A data folder of the test's own whose "Scenarios" folder holds copies of the generated scenarios named and the
// extra files given (name, bytes); the scenario list is built from it while the object lives, and from the
// generated data again afterwards.
class OwnScenarios {
public:
    struct File {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    OwnScenarios(const std::vector<std::string>& generated, const std::vector<File>& extra);
    ~OwnScenarios();
    OwnScenarios(const OwnScenarios&) = delete;
    OwnScenarios& operator=(const OwnScenarios&) = delete;
    [[nodiscard]] std::filesystem::path Scenarios() const { return folder.Path() / "Scenarios"; }

private:
    testsupport::TempFolder folder;
};

// The index in the scenario list of that file name, or -1.
int32_t ScenarioListIndex(const char* fileName);
// Loads the listed scenario of that file name through all items at once (without the loading screen), freeing
// whatever scenario was loaded before.
bool LoadScenarioAtOnce(const char* fileName);

} // namespace flowtest
