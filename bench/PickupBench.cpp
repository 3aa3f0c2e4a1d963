// The goody pool's update step at full load (100 drifting, wandering goodies on one core), and a showcase of the
// generated goodies and teleporters for screenshots.
#include "display/SpriteManager.h"
#include "effects/Collisions.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"
#include "player/GoodyList.h"
#include "player/GoodyManager.h"
#include "player/PickupConnections.h"
#include "player/TeleporterList.h"
#include "player/TeleporterManager.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

// The window's size in pixels; the showcase's projection spans half of each, so every sprite shows
// at twice its size.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// The families of one run over the generated demo scenario (KESTROVA_DATA), or nothing when it is missing.
struct Pickups {
    // Installed as the global sprite manager in the constructor and swapped back for the global
    // one in the destructor, so it must outlive every draw the run makes.
    SpriteManager sprites;
    GoodyManager goodies;
    TeleporterManager teleporters;
    GoodyList goodyList;
    TeleporterList teleporterList;
    MResourceFile scenario;
    // True only when the data folder, the scenario file and both lists came up and the scenario
    // holds at least one goody kind; both benchmarks skip themselves when it stays false.
    bool ready = false;

    // Fixes the timer mode, game time, random seed and collision field before anything loads, so
    // each run starts from the same state; withSprites also loads the two sprite ranges the
    // showcase draws, which the update-only run leaves out.
    explicit Pickups(bool withSprites)
    {
        const char* data = getenv("KESTROVA_DATA");
        SpriteManager::spriteManager = &sprites;
        (void)Trigonometry::Initialize();
        VideoTimer::videoTimer->mode = VideoTimer::VideoTimerMode::FixedStep;
        VideoTimer::videoTimer->gameTime = 10.0;
        RandomNumber::Seed(5);
        if (!Collisions::collisions->initialized)
            (void)Collisions::collisions->Initialize();
        // A 4096-square field holds the update benchmark's grid, whose farthest goody starts at
        // 500 + 9 * 300 = 3200 on each axis.
        Collisions::collisions->SetCollisionField(0.0, 4096.0, 0.0, 4096.0);
        MPath scenarios;
        const std::filesystem::path folder = data != nullptr ? std::filesystem::path(data) / "Scenarios" : "";
        // The checks short-circuit in order, so a missing variable never reaches the empty path,
        // and the first failure returns with ready still false.
        if (data == nullptr || !sprites.Initialize() || !scenarios.InitializePathFromDirectoryFSRef(&folder)
            || !scenario.OpenResourceFile(&scenarios, "Kestrova Demo.kstv"))
            return;
        if (withSprites) {
            (void)sprites.InitializeNewSprites(&scenario, 22000, 22099, nullptr);
            (void)sprites.InitializeNewSprites(&scenario, 25000, 25099, nullptr);
        }
        (void)goodies.Initialize();
        (void)teleporters.Initialize();
        (void)goodies.ReadGoodyResources(&scenario, nullptr);
        (void)teleporters.ReadTeleporterResources(&scenario, nullptr);
        ready = goodyList.InitializeGoodies() && teleporterList.InitializeTeleporters()
            && goodies.GetResourceCount() > 0;
    }
    ~Pickups() { SpriteManager::spriteManager = &::spriteManager; }

    // Each tick moves game time on by 0.01 s and empties the collision grid before the lists
    // update, so each update works on a fresh grid.
    static void Step()
    {
        VideoTimer::videoTimer->gameTime += 0.01;
        Collisions::collisions->ClearCollisionField();
    }
};

// One 0.01 s update of 99 goodies of every kind, drifting and wandering over the field.
void BM_GoodyUpdate(benchmark::State& state)
{
    Pickups pickups(false);
    if (!pickups.ready) {
        state.SkipWithError("KESTROVA_DATA names no generated data folder");
        return;
    }
    // Ten goodies to a row, 300 apart, cycling through the kinds; for example, i = 37 starts kind
    // 37 modulo the kind count at x = 2200, y = 1400.
    for (uint32_t i = 0; i < GoodyList::kCapacity - 1; ++i)
        (void)pickups.goodyList.StartGoody(i % pickups.goodies.GetResourceCount(), 500.0 + (i % 10) * 300.0,
            500.0 + (i / 10) * 300.0, 32.0, false, nullptr);
    for (auto _ : state) {
        Pickups::Step();
        pickups.goodyList.UpdateGoodies();
    }
    // Read after the timed loop, so it shows how many goodies stayed active through it.
    state.counters["goodies"] = pickups.goodyList.ActiveCount();
}
BENCHMARK(BM_GoodyUpdate)->Unit(benchmark::kMicrosecond);

// Every generated goody in rows, and the six teleporter pads beneath (one disarmed, one damaged), at twice their
// size over a dark sea; a time machine part pushed home trails toward the carrier's point at the right. With
// KESTROVA_SHOWCASE_HOLD (seconds) the picture stays on the window that long.
void BM_PickupsShowcase(benchmark::State& state)
{
    MWindow window;
    SDLGLContext context;
    SDLGLContext::SetAttributes();
    const Rect area {0, 0, kHeight, kWidth};
    if (!window.Initialize() || !window.CreateWindow("Kestrova pickups", kWidth, kHeight, &area)
        || !context.Create(window.GetWindow())) {
        state.SkipWithError("no window");
        return;
    }
    Pickups pickups(true);
    if (!pickups.ready) {
        state.SkipWithError("KESTROVA_DATA names no generated data folder");
        return;
    }
    (void)window.ShowWindow();
    // Static so the capture-less lambdas below can read them; moving carrierY later moves the
    // point the connections report.
    static double carrierX = 1440.0;
    static double carrierY = 1120.0;
    PickupConnections::carrierActive = [] { return true; };
    PickupConnections::carrierPosition = [](double* x, double* y) {
        *x = carrierX;
        *y = carrierY;
    };
    constexpr double kLeft = 1000.0;
    constexpr double kBottom = 1000.0;
    // Eight to a row, 52 apart, rows 56 apart going down; i = 10 lands at (1144, 1284). A speed
    // and wander of zero keep each one in its slot.
    for (uint32_t i = 0; i < pickups.goodies.GetResourceCount(); ++i) {
        Goody* goody = nullptr;
        (void)pickups.goodyList.StartGoody(i, kLeft + 40.0 + (i % 8) * 52.0, kBottom + 340.0 - (i / 8) * 56.0, 32.0,
            false, &goody);
        if (goody != nullptr) {
            goody->speed = 0.0f;
            goody->properties.wanders = 0;
        }
    }
    Goody* pushed = nullptr;
    (void)pickups.goodyList.StartGoody(1, kLeft + 460.0, kBottom + 280.0, 32.0, false, &pushed);
    Teleporter* pads[6] = {};
    // At most six pads, 76 apart on one row near the bottom, each given its own number from 1000
    // up.
    for (uint32_t i = 0; i < pickups.teleporters.GetResourceCount() && i < 6; ++i) {
        (void)pickups.teleporterList.StartTeleporter(i, 1000 + i, kLeft + 50.0 + i * 76.0, kBottom + 60.0, 0.0, 32.0,
            &pads[i]);
        if (pads[i] != nullptr)
            pads[i]->speed = 0.0f;
    }
    // Runs the given number of update ticks, then draws one frame; frame(0) only redraws the
    // current state.
    const auto frame = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            Pickups::Step();
            pickups.goodyList.UpdateGoodies();
            pickups.teleporterList.UpdateTeleporters();
        }
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Half-size projection: with the ship target at (kLeft, kBottom) drawn at the origin, a
        // goody at world x 1040 appears 40 units in, 80 pixels on screen.
        glOrtho(0.0, kWidth / 2.0, 0.0, kHeight / 2.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.09f, 0.17f, 0.27f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0.0;
        Transformation::visibleAreaRight = kWidth / 2.0;
        Transformation::visibleAreaTop = kHeight / 2.0;
        Transformation::shipTargetX = kLeft;
        Transformation::shipTargetY = kBottom;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
        pickups.teleporterList.DrawAllPasses();
        pickups.goodyList.DrawAllPasses();
        context.SwapBuffers();
    };
    // 210 ticks is 2.1 s of game time.
    frame(210); // every goody faded in
    if (pads[1] != nullptr)
        pads[1]->ShipEmerged(); // disarmed: its recharge ring shows
    if (pads[4] != nullptr)
        (void)pads[4]->DamageTeleporter(pads[4]->health * 0.7, pads[4]->x, pads[4]->y);
    if (pushed != nullptr) {
        pushed->BounceGoody(pushed->x - 20.0, pushed->y, 3.14159265358979 / 2.0, 300.0);
        // Puts the carrier's point 20 below the pushed goody, so its trail is seen in the next 25
        // ticks.
        carrierY = pushed->y - 20.0;
    }
    frame(25);
    // Only redraws are timed; the scene no longer changes inside the loop.
    for (auto _ : state)
        frame(0);
    const char* hold = getenv("KESTROVA_SHOWCASE_HOLD");
    // A hold that does not parse as a number gives zero seconds, so no hold.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hold != nullptr ? atof(hold) : 0.0);
    while (std::chrono::steady_clock::now() < until) {
        (void)MWindow::PumpEvents(nullptr, nullptr);
        frame(0);
    }
    state.counters["goodies"] = pickups.goodyList.ActiveCount();
    state.counters["teleporters"] = pickups.teleporterList.ActiveCount();
    // Clears the carrier lambdas installed above, so nothing run after this benchmark sees them.
    PickupConnections::DisconnectAll();
}
// One iteration is enough to get a frame's time and the picture.
BENCHMARK(BM_PickupsShowcase)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
