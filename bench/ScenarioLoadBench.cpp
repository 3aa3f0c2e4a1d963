// Loading the generated demo scenario through all 31 items, and the resident memory of the process after the load.
#include "shell/GameCheckManager.h"
#include "shell/GameLevelManager.h"
#include "shell/ScenarioLoading.h"
#include "shell/ScoreTableManager.h"

#include "audio/MusicTrackManager.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "display/SpriteManager.h"
#include "foundation/Rect.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include "ScenarioContent.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Resident set size of the process in megabytes, from /proc/self/status.
double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 is a starts-with test; strtod skips the blanks after the
        // six-character tag and stops at the unit, and the kernel gives kB, so 51200 kB becomes
        // 50.0.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    // Also reached when /proc is absent or has no such line, so every counter built from this
    // reads 0.
    return 0.0;
}

// The data folder with the generated scenarios, the managers and an offscreen OpenGL context, once per run.
struct World {
    std::filesystem::path data;
    MWindow window;
    SDLGLContext context;
    ScoreTableManager scoreTables;
    bool ready = false;

    World()
    {
        // Overwrite flag 0, so a video driver already set in the environment is kept.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The process ID in the folder name keeps runs at the same time from sharing files.
        data = std::filesystem::temp_directory_path() / ("kestrova-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(data / "Scenarios");
        // Overwrite flag 1, so the data folder always points at the generated files, whatever was
        // set before.
        setenv("KESTROVA_DATA", data.c_str(), 1);
        // Any early return leaves ready false, and the benchmark then skips with an error.
        if (!WriteScenarioFiles(data / "Scenarios") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !window.Initialize())
            return;
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, 768, 1024};
        if (!window.CreateWindow("Kestrova scenario load", 64, 64, &area) || !context.Create(window.GetWindow()))
            return;
        // The && chain stops at the first manager that fails; a negative scenarioDefaultIndex also
        // counts as failure, since LoadDemo needs it.
        ready = spriteManager.Initialize() && gameLevelManager.Initialize() && gameCheckManager.Initialize()
            && scoreTables.Initialize() && soundEffectManager.Initialize() && soundCategoryManager.Initialize()
            && musicTrackManager.Initialize() && FindAllScenarios() && scenarioDefaultIndex >= 0;
    }
    // Runs at static destruction after the benchmarks; remove_all takes an error_code, so a failed
    // removal is ignored rather than thrown.
    ~World()
    {
        (void)DestroyScenarioData();
        context.Destroy();
        (void)window.DisposeWindow();
        std::error_code error;
        std::filesystem::remove_all(data, error);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void LoadDemo()
{
    (void)StartScenarioLoad(scenarioDefaultIndex);
    // Items 0 to 30 are read in order between StartScenarioLoad and EndScenarioLoad, and each
    // result is ignored.
    for (int64_t item = 0; item < 31; ++item)
        (void)ReadScenarioItem(item);
    (void)EndScenarioLoad();
}

void BM_LoadDemoScenario(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError("the generated scenarios, the managers or the OpenGL context could not be set up");
        return;
    }
    // Taken before the first load, as the baseline the counters compare against.
    const double before = ResidentMegabytes();
    double after = before;
    for (auto _ : state) {
        LoadDemo();
        // Timing is paused so neither the memory reading nor the teardown counts toward the load
        // time.
        state.PauseTiming();
        after = ResidentMegabytes();
        (void)DestroyScenarioData();
        state.ResumeTiming();
    }
    // One more load outside the timed loop, so the memory, sprite and level counters describe a
    // loaded scenario; it is torn down at the end.
    LoadDemo();
    state.counters["resident_MB_after_load"] = ResidentMegabytes();
    state.counters["resident_MB_before_first_load"] = before;
    // Holds the reading from the final iteration only.
    state.counters["resident_MB_after_last_timed_load"] = after;
    state.counters["sprites"] = spriteManager.GetSpriteCount();
    state.counters["levels"] = gameLevelManager.GetNumberLevels();
    (void)DestroyScenarioData();
}
BENCHMARK(BM_LoadDemoScenario)->Unit(benchmark::kMillisecond);

} // namespace
