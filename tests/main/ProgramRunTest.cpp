// The real program, headless: start-up to the start-up movie, a quit that saves the preferences, a second start that
// reads them back, a fatal start-up failure and missing optional content.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramResult {
    int exitCode = -1000;
    std::string log;
    std::string errors;
};

// Runs the program with the data folder given, its preferences in `config` and its trace log in a fresh folder;
// the desktop's quit request arrives after `quitAfterTicks` ticks.
ProgramResult RunProgram(const fs::path& data, const fs::path& config, const fs::path& work, int quitAfterTicks)
{
    static int runNumber = 0;
    const fs::path logs = work / ("logs" + std::to_string(++runNumber));
    fs::create_directories(logs);
    const fs::path errors = work / ("stderr" + std::to_string(runNumber));
    // Mesa's drivers keep allocations to the end of the process; the program's own code is leak-checked by the
    // unit tests.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" + config.string() + "' KESTROVA_DATA='" + data.string()
        + "' KESTROVA_LOG_FOLDER='" + logs.string() + "' KESTROVA_QUIT_AFTER_FRAMES=" + std::to_string(quitAfterTicks)
        + " '" KESTROVA_PROGRAM "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    ProgramResult run;
    if (WIFEXITED(status))
        run.exitCode = static_cast<int8_t>(WEXITSTATUS(status));
    for (const auto& entry : fs::directory_iterator(logs))
        run.log += testsupport::ReadTextFile(entry.path());
    run.errors = testsupport::ReadTextFile(errors);
    return run;
}

// True when every line appears in the text, in this order.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << line << "\"";
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

// A copy of the generated data folder without the named files or folders.
fs::path CopyDataWithout(const fs::path& work, const std::vector<std::string>& left)
{
    const fs::path copy = work / "Kestrova Data";
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(testsupport::GeneratedData())) {
        const std::string name = entry.path().filename().string();
        bool skip = false;
        for (const std::string& l : left)
            skip = skip || l == name;
        if (!skip)
            fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
    }
    return copy;
}

const std::vector<std::string> kStartUpSteps = {
    "System initialized.",
    "The event handlers were initialized successfully.",
    "The menus were initialized successfully.",
    "The globals were initialized successfully.",
    "Could not read from preferences file and it may not exist.",
    "Built display information successfully.",
    "Function Entry: EnterGameDisplayMode()",
    "The picture resource with ID 1000 was read successfully.",
    "The music object was initialized successfully.",
    "The distortion detail is ",
    "The graphics were initialized successfully.",
    "The text renderer was initialized successfully.",
    "Dialog 10000 was added successfully.",
    "Dialog 32000 was added successfully.",
    "The dialogs were initialized successfully.",
    "The fader list was initialized successfully.",
    "The flying text list was initialized successfully.",
    "The background display object was initialized successfully.",
    "The item indicator object was initialized successfully.",
    "The HUD items object was initialized successfully.",
    "The billboard object was initialized successfully.",
    "Function Entry: StartGameTimer()",
    "Function Entry: RunApplicationEventLoop()",
    // The start-up movie opens first; the quit arrives while it plays.
    "Function Entry: MovieScreenStart()",
    "Function Entry: HandleQuitApplicationEvent()",
    "The event loop ran",
    "Function Entry: ShutdownInput()",
    "Function Entry: ExitGameDisplayMode()",
    "Function Entry: SavePreferences()",
    "Function Entry: DestroyScenarioData()",
    "Function Entry: CleanUp()",
    "Program terminated normally.",
};

TEST(ProgramRun, StartsShowsTheStartupMovieQuitsSavingThePreferencesAndReadsThemBackNextTime)
{
    testsupport::TempFolder work;
    const fs::path config = work.Path() / "config";
    const ProgramResult first = RunProgram(testsupport::GeneratedData(), config, work.Path(), 30);
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_TRUE(InOrder(first.log, kStartUpSteps));
    EXPECT_TRUE(InOrder(first.log, {"Particle list allocation and initialization was successful.",
                                       "Debris list allocation and initialization was successful.",
                                       "The flying texts start their particles in the particle list.",
                                       "The globals were initialized successfully."}));
    EXPECT_EQ(first.log.find("ERROR: Function ended unsuccessfully.\n -> /"), std::string::npos)
        << "a step at the first level of the start-up failed";
    const fs::path preferences = config / "kestrova" / "kestrova.prefs";
    ASSERT_TRUE(fs::exists(preferences));
    EXPECT_GT(fs::file_size(preferences), 1000u);

    const ProgramResult second = RunProgram(testsupport::GeneratedData(), config, work.Path(), 5);
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.log.find("Could not read from preferences file and it may not exist."), std::string::npos);
    // The stored display selection is taken instead of a new default one.
    EXPECT_TRUE(InOrder(second.log, {"The globals were initialized successfully.", "Function Entry: ReadPreferences()",
        "Function Exit:  ReadPreferences()", "Function Entry: MovieScreenStart()", "Program terminated normally."}));
}

TEST(ProgramRun, AMissingFontsFileEndsStartUpWithTheErrorTextAfterSavingAndANonZeroStatus)
{
    testsupport::TempFolder work;
    const fs::path data = CopyDataWithout(work.Path(), {"Fonts.kstv"});
    const fs::path config = work.Path() / "config";
    const ProgramResult run = RunProgram(data, config, work.Path(), 30);
    EXPECT_EQ(run.exitCode, 1);
    const std::string text = "There was a fatal error initializing the program resources.";
    EXPECT_NE(run.errors.find(text), std::string::npos) << run.errors;
    EXPECT_TRUE(InOrder(run.log, {"The graphics were initialized successfully.",
        "The text renderer could not be initialized successfully.", "Function Entry: SavePreferences()",
        std::string("Error window: ") + text, "No display can show the error window; the logged text stands for it.",
        "Program terminated normally."}));
    EXPECT_EQ(run.log.find("Function Entry: RunApplicationEventLoop()"), std::string::npos);
    EXPECT_TRUE(fs::exists(config / "kestrova" / "kestrova.prefs"));
}

// The song player counts a missing folder as no songs; the start-up movie is passed over before the first tick.
TEST(ProgramRun, MissingSongsAndMoviesArePassedOver)
{
    testsupport::TempFolder work;
    const fs::path data = CopyDataWithout(work.Path(), {"Music", "Movies"});
    const ProgramResult run = RunProgram(data, work.Path() / "config", work.Path(), 20);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(InOrder(run.log, {"Could not find the folder \"Music\".",
        "The graphics were initialized successfully.", "\"Startup.mov\"", "The main screen drew its first frame",
        "Program terminated normally."}));
}

} // namespace
