// The play screen's frame at 1024 x 768, brought up as the program brings it up (the play hooks start "Kestrova
// Demo" level 1 on a fixed script and seed): the frame rate of play on that script, with each family's share; that
// play frame's draw against a raw-GL loop of the same recorded work (same primitives, textures, blending and copies)
// in alternating rounds; the overlays' (HUD items, radar, information panel, message list, billboard, item
// indicator) cost over it; then one simulation step with every family's pool at its limit, with where its time goes,
// and that full scene's draw against its raw loop. Each figure is printed with the load average, as other work on
// the machine weighs on it; nothing is asserted on time.
// KESTROVA_DATA names a generated data folder; without it the data generator writes one for the run.
// KESTROVA_BENCH_FRAMES sets the frames of the play run (default 1500).
#include "GLFrameRecorder.h"

#include "BenchSupport.h"

#include "bosses/Bosses.h"
#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "effects/CloudList.h"
#include "effects/Collisions.h"
#include "effects/CloudManager.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/Effects.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyHelicopterList.h"
#include "enemies/EnemyHelicopterManager.h"
#include "enemies/EnemyRogueList.h"
#include "enemies/EnemyRogueManager.h"
#include "enemies/Enemies.h"
#include "foundation/Logger.h"
#include "foundation/PoolCapacity.h"
#include "foundation/VideoTimer.h"
#include "game/CollisionDetection.h"
#include "game/EveryPlayFamily.h"
#include "game/FrameDraw.h"
#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayHooks.h"
#include "game/PlayScreen.h"
#include "ground/AirBarrierList.h"
#include "ground/AirBarrierManager.h"
#include "ground/Ground.h"
#include "ground/GroundUnitList.h"
#include "ground/GroundUnitManager.h"
#include "interface/HudItems.h"
#include "interface/MessageList.h"
#include "map/MapConnections.h"
#include "platform/MWindow.h"
#include "player/GoodyList.h"
#include "player/GoodyManager.h"
#include "player/Player.h"
#include "screens/MenuScreen.h"
#include "shell/Billboard.h"
#include "shell/GameGlobals.h"
#include "shell/GameInitialize.h"
#include "weapons/ProjectileList.h"
#include "weapons/ProjectileManager.h"
#include "weapons/Weapons.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kFamilies = static_cast<uint32_t>(PlayFamilyId::count);

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0.0, five = 0.0, fifteen = 0.0;
    file >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof(text), "load %.1f %.1f %.1f", one, five, fifteen);
    return text;
}

// Resident and peak resident memory in MB.
std::pair<double, double> Memory()
{
    std::ifstream file("/proc/self/status");
    std::string key;
    double resident = 0.0, peak = 0.0;
    while (file >> key) {
        if (key == "VmRSS:")
            file >> resident;
        else if (key == "VmHWM:")
            file >> peak;
    }
    return {resident / 1024.0, peak / 1024.0};
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The same climb-out and fight as the play run's repeatable test: thrust, the trigger every tenth of a second,
// a few turns.
void WriteFightScript(const std::filesystem::path& path)
{
    std::ofstream script(path);
    script << "0 thrust on\n";
    for (int step = 150; step < 60000; step += 10) {
        if (step % 1500 == 400)
            script << step << " turn-left on\n";
        else if (step % 1500 == 600)
            script << step << " turn-left off\n";
        script << step << " fire-primary on\n" << step + 5 << " fire-primary off\n";
    }
}

// The program's start-up up to its event loop, in main's order.
bool StartProgram()
{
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
    (void)Logger::logger->Initialize("Kestrova 2");
    MapConnections::Install();
    DisplayControl* display = DisplayControl::displayControl;
    if (!PrimaryInitialization() || !display->Initialize(kWidth, kHeight) || !display->HandleDisplaySelection(false))
        return false;
    (void)InitializeDisplayParameters();
    if (!display->EnterGameDisplayMode())
        return false;
    GLBuffer* buffer = GLBuffer::glBuffer;
    if (!buffer->useFullScreen && !buffer->runInWindow)
        (void)gameWindow.InitializeWindow(buffer->window);
    if (!SecondaryInitialization())
        return false;
    (void)StartGameTimer();
    if (!ApplyPlayHooksAtStart())
        return false;
    programInitialized = true;
    return true;
}

// Ticks of the game loop until the play screen runs (loading, level start); false after two minutes without.
bool ReachPlay()
{
    const double until = Now() + 120.0;
    while (currentMode != kPlayMode || requestedMode != kPlayMode) {
        if (Now() > until || (currentMode == kQuitMode && requestedMode == kQuitMode))
            return false;
        GameLoop();
    }
    return true;
}

// Every pool filled to its limit around the plane: the flyers, shots and goodies over the view and a little beyond,
// the particles and debris over the view and its surroundings (about a twelfth of them in view), the ground units,
// air barriers and clouds spread wider.
class FullPools {
public:
    struct Pool {
        const char* name;
        PlayFamilyId id;
        uint32_t limit;
        // Half the width and height of the rectangle about the plane they are started in.
        double reachX, reachY;
    };
    static constexpr Pool kPools[] = {
        {"particles", PlayFamilyId::particles, PoolCapacity::kParticle, 1800.0, 1300.0},
        {"debris", PlayFamilyId::debris, PoolCapacity::kDebris, 1800.0, 1300.0},
        {"projectiles", PlayFamilyId::projectiles, PoolCapacity::kProjectile, 700.0, 500.0},
        {"enemyAircraft", PlayFamilyId::enemyAircraft, PoolCapacity::kEnemyAircraft - 1, 700.0, 500.0},
        {"enemyHelicopters", PlayFamilyId::enemyHelicopters, PoolCapacity::kEnemyHelicopter - 1, 700.0, 500.0},
        {"enemyRogues", PlayFamilyId::enemyRogues, PoolCapacity::kEnemyRogue - 1, 700.0, 500.0},
        {"goodies", PlayFamilyId::goodies, PoolCapacity::kGoody - 1, 700.0, 500.0},
        {"clouds", PlayFamilyId::clouds, PoolCapacity::kCloud - 1, 3000.0, 3000.0},
        {"groundUnits", PlayFamilyId::groundUnits, PoolCapacity::kGroundUnit - 1, 3000.0, 3000.0},
        {"airBarriers", PlayFamilyId::airBarriers, PoolCapacity::kAirBarrier - 1, 3000.0, 3000.0},
    };

    // Starts what each pool lacks; the plane keeps a full tank and shield, so that it stays in the fight.
    void TopUp()
    {
        PlayPlaneState plane;
        if (PlayConnections::PlaneState(&plane)) {
            centreX = plane.x;
            centreY = plane.y;
            if (PlayConnections::plane.setFuelAndHealth != nullptr)
                PlayConnections::plane.setFuelAndHealth(plane.maximumFuel, plane.maximumHealth);
        }
        for (const Pool& pool : kPools) {
            uint32_t count = 0;
            if (!PlayFamilies::Count(pool.id, &count))
                continue;
            for (uint32_t missing = pool.limit > count ? pool.limit - count : 0; missing > 0; --missing)
                Start(pool);
        }
    }

    void Report() const
    {
        std::fprintf(stderr, "  pools:");
        for (const Pool& pool : kPools) {
            uint32_t count = 0;
            if (PlayFamilies::Count(pool.id, &count))
                std::fprintf(stderr, " %s %u/%u", pool.name, count, pool.limit);
        }
        std::fprintf(stderr, "\n");
    }

private:
    template <typename Manager>
    uint32_t Next(Manager* manager)
    {
        const uint32_t kinds = manager != nullptr ? manager->GetResourceCount() : 0;
        return kinds == 0 ? 0 : static_cast<uint32_t>(generator() % kinds);
    }

    void Start(const Pool& pool)
    {
        const double x = centreX + std::uniform_real_distribution<double>(-pool.reachX, pool.reachX)(generator);
        const double y = centreY + std::uniform_real_distribution<double>(-pool.reachY, pool.reachY)(generator);
        const double heading = std::uniform_real_distribution<double>(0.0, 6.2831853)(generator);
        const double vx = 100.0 * std::cos(heading);
        const double vy = 100.0 * std::sin(heading);
        const EnemyTargets::Carrier carrier = EnemyTargets::CurrentCarrier();
        switch (pool.id) {
        case PlayFamilyId::particles:
            ParticleList::particleList->StartParticle(Next(ParticleManager::particleManager), x, y, vx, vy);
            break;
        case PlayFamilyId::debris:
            (void)DebrisList::debrisList->StartDebris(Next(DebrisManager::debrisManager), nullptr, x, y, heading, 3.0,
                vx, vy, nullptr);
            break;
        case PlayFamilyId::projectiles:
            (void)ProjectileList::projectileList->StartProjectile(Next(ProjectileManager::projectileManager), x, y,
                heading, 3.0, 10.0, vx, vy, nullptr, ++shots % 2 == 0 ? ProjectileOwner::Player : ProjectileOwner::EnemyFlier,
                false, 1.0);
            break;
        case PlayFamilyId::enemyAircraft:
            (void)EnemyAircraftList::enemyAircraftList->StartEnemyAircraft(Next(EnemyAircraftManager::enemyAircraftManager),
                x, y, heading, EnemyAircraftList::kStartAltitude, carrier, ++shots % 2 == 0, nullptr);
            break;
        case PlayFamilyId::enemyHelicopters:
            (void)EnemyHelicopterList::enemyHelicopterList->StartEnemyHelicopter(
                Next(EnemyHelicopterManager::enemyHelicopterManager), x, y, heading, 3.0, carrier, nullptr);
            break;
        case PlayFamilyId::enemyRogues:
            (void)EnemyRogueList::enemyRogueList->StartEnemyRogue(Next(EnemyRogueManager::enemyRogueManager), x, y,
                heading, 3.0, carrier, nullptr);
            break;
        case PlayFamilyId::goodies:
            (void)GoodyList::goodyList->StartGoody(Next(GoodyManager::goodyManager), x, y, 0.0, false, nullptr);
            break;
        case PlayFamilyId::clouds:
            (void)CloudList::cloudList->StartCloud(Next(CloudManager::cloudManager), x, y, nullptr);
            break;
        case PlayFamilyId::groundUnits:
            (void)GroundUnitList::groundUnitList->StartGroundUnit(Next(GroundUnitManager::groundUnitManager), x, y,
                heading, 0.0, 0.0, 0.0, nullptr);
            break;
        case PlayFamilyId::airBarriers:
            (void)AirBarrierList::airBarrierList->StartAirBarrier(Next(AirBarrierManager::airBarrierManager), x, y,
                heading, nullptr);
            break;
        default: break;
        }
    }

    std::mt19937 generator {2026};
    double centreX = 0.0, centreY = 0.0;
    uint32_t shots = 0;
};

// Every registered family's update and draw steps wrapped in timers (the draws between glFinish calls
// when asked, so that what the rasteriser does for them counts too); Unwrap puts the families back as they were.
struct FamilyTimes {
    double update = 0.0, draw = 0.0;
};
class FamilyTimers {
public:
    using Times = FamilyTimes;
    static inline PlayFamily originals[kFamilies];
    static inline Times spent[kFamilies];
    static inline bool finishDraws = false;

    static void Wrap() { WrapAll(std::make_integer_sequence<uint32_t, kFamilies>()); }
    static void Unwrap()
    {
        for (PlayFamily& family : originals) {
            if (family.id == PlayFamilyId::count)
                continue;
            PlayFamilies::Unregister(family.id);
            (void)PlayFamilies::Register(family);
            family = PlayFamily {};
        }
    }
    static void Clear()
    {
        for (Times& times : spent)
            times = Times {};
    }

private:
    template <uint32_t Id>
    static void Update()
    {
        const double start = Now();
        originals[Id].update();
        spent[Id].update += Now() - start;
    }
    template <uint32_t Id>
    static void Target()
    {
        const double start = Now();
        originals[Id].updateTargeting();
        spent[Id].update += Now() - start;
    }
    template <uint32_t Id>
    static void Draw(PlayDrawPlace place, PlayDrawPass pass, const PlayView& view)
    {
        if (finishDraws)
            glFinish();
        const double start = Now();
        originals[Id].draw(place, pass, view);
        if (finishDraws)
            glFinish();
        spent[Id].draw += Now() - start;
    }
    template <uint32_t Id>
    static void WrapOne()
    {
        const PlayFamily* family = PlayFamilies::Find(static_cast<PlayFamilyId>(Id));
        if (family == nullptr || family->id == PlayFamilyId::count)
            return;
        originals[Id] = *family;
        PlayFamily timed = *family;
        if (family->update != nullptr)
            timed.update = Update<Id>;
        if (family->updateTargeting != nullptr)
            timed.updateTargeting = Target<Id>;
        if (family->draw != nullptr)
            timed.draw = Draw<Id>;
        PlayFamilies::Unregister(family->id);
        (void)PlayFamilies::Register(timed);
    }
    template <uint32_t... Ids>
    static void WrapAll(std::integer_sequence<uint32_t, Ids...>)
    {
        (WrapOne<Ids>(), ...);
    }
};

// The timers' figures in ms per frame or step, the families that took 5 us or more.
void PrintFamilyTimes(const char* title, uint32_t rounds, bool draws)
{
    std::fprintf(stderr, "%s (ms):", title);
    for (uint32_t id = 0; id < kFamilies; ++id) {
        const FamilyTimes& t = FamilyTimers::spent[id];
        const double ms = 1000.0 * (draws ? t.draw : t.update) / rounds;
        if (ms >= 0.005)
            std::fprintf(stderr, " %s %.3f", PlayFamilies::Name(static_cast<PlayFamilyId>(id)), ms);
    }
    std::fprintf(stderr, "\n");
}

// The frame as the play screen draws it, finished.
void DrawPlayFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawGameObjects();
    glFinish();
}

void DrawRawFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLFrameRecorder::Instance().Replay();
    glFinish();
}

// (c) Play on the fixed script, one step and one drawn frame per tick, as the program runs it.
void MeasurePlay(uint32_t frames)
{
    std::vector<double> times;
    const double start = Now();
    for (uint32_t frame = 0; frame < frames && currentMode == kPlayMode; ++frame) {
        const double before = Now();
        GameLoop();
        glFinish();
        times.push_back(Now() - before);
    }
    const double seconds = Now() - start;
    const auto [resident, peak] = Memory();
    // Where the frames' time goes, on the next frames of the script.
    constexpr uint32_t kFrames = 200;
    FamilyTimers::Clear();
    FamilyTimers::finishDraws = true;
    FamilyTimers::Wrap();
    for (uint32_t frame = 0; frame < kFrames && currentMode == kPlayMode; ++frame)
        GameLoop();
    FamilyTimers::Unwrap();
    FamilyTimers::finishDraws = false;
    std::fprintf(stderr, "play, demo level 1 on its fixed script: %zu frames in %.2f s, %.1f fps (median frame %.2f ms, "
                         "slowest %.2f ms); resident %.0f MB, peak %.0f MB [%s]\n",
                 times.size(), seconds, times.size() / seconds, 1000.0 * Median(times),
                 times.empty() ? 0.0 : 1000.0 * *std::max_element(times.begin(), times.end()), resident, peak,
                 LoadAverage().c_str());
    PrintFamilyTimes("  per frame in play, each family's draw between glFinish calls", kFrames, true);
    PrintFamilyTimes("  per frame in play, each family's update and own collision", kFrames, false);
}

// (a) One simulation step with every pool at its limit, topped up between steps (not timed).
void MeasureStep(FullPools& pools, uint32_t steps)
{
    std::vector<double> times;
    for (uint32_t step = 0; step < steps; ++step) {
        pools.TopUp();
        const double before = Now();
        UpdateGameObjects();
        times.push_back(Now() - before);
    }
    double total = 0.0;
    for (double t : times)
        total += t;
    std::fprintf(stderr, "step with every pool full: median %.3f ms, mean %.3f ms over %u steps [%s]\n",
                 1000.0 * Median(times), 1000.0 * total / steps, steps, LoadAverage().c_str());
    pools.Report();

    // Where the step's time goes: each family's targeting, update and collision step, the special powers, and the
    // three collision passes, the grid's clearing and the stage machine (each run once more after the step, on the
    // grid it left).
    static double powers = 0.0;
    static void (*powersUpdate)() = specialPowerHooks.update;
    if (powersUpdate != nullptr)
        specialPowerHooks.update = [] {
            const double before = Now();
            powersUpdate();
            powers += Now() - before;
        };
    FamilyTimers::Clear();
    FamilyTimers::Wrap();
    double passes[5] = {};
    double stepTotal = 0.0;
    constexpr uint32_t kSteps = 100;
    void (*const pass[5])() = {CollisionDetectionShipProjectiles, CollisionDetectionShip, PickupDetectionGoodies,
                               [] { Collisions::collisions->ClearCollisionField(); },
                               [] { levelStageMachine.Step(StageContext()); }};
    for (uint32_t step = 0; step < kSteps; ++step) {
        pools.TopUp();
        double before = Now();
        UpdateGameObjects();
        stepTotal += Now() - before;
        for (int k = 0; k < 5; ++k) {
            before = Now();
            pass[k]();
            passes[k] += Now() - before;
        }
    }
    FamilyTimers::Unwrap();
    specialPowerHooks.update = powersUpdate;
    double families = 0.0;
    for (const FamilyTimes& t : FamilyTimers::spent)
        families += t.update;
    std::fprintf(stderr, "  per step (ms): total %.3f, the families %.3f, special powers %.3f, the rest %.3f; "
                         "collision passes: shots %.3f, plane %.3f, goodies to carrier %.3f; grid clearing %.3f; stage machine %.3f\n",
                 1000.0 * stepTotal / kSteps, 1000.0 * families / kSteps, 1000.0 * powers / kSteps,
                 1000.0 * (stepTotal - families - powers) / kSteps, 1000.0 * passes[0] / kSteps,
                 1000.0 * passes[1] / kSteps, 1000.0 * passes[2] / kSteps, 1000.0 * passes[3] / kSteps,
                 1000.0 * passes[4] / kSteps);
    PrintFamilyTimes("  per step, each family's update and own collision", kSteps, false);
}

// (b) The scene's draw against the raw loop of its recorded work, in alternating rounds.
void MeasureDraw(const char* scene, int framesPerRound)
{
    glFinish();
    GLFrameRecorder& recorder = GLFrameRecorder::Instance();
    recorder.Begin();
    DrawPlayFrame();
    recorder.End();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLFrameRecorder::Totals totals = recorder.Count(viewport[2], viewport[3]);
    std::fprintf(stderr, "%s, recorded at %d x %d: %u primitives, %u vertices, %u binds, %u blend changes, %u copies, "
                         "quads and triangles covering %.1f screens\n",
                 scene, viewport[2], viewport[3], totals.primitives, totals.vertices, totals.binds, totals.blendChanges,
                 totals.copies, totals.pixels / (static_cast<double>(viewport[2]) * viewport[3]));
    std::vector<double> game, raw;
    for (int round = 0; round < 9; ++round) {
        for (const bool drawGame : {true, false}) {
            const double start = Now();
            for (int frame = 0; frame < framesPerRound; ++frame)
                drawGame ? DrawPlayFrame() : DrawRawFrame();
            (drawGame ? game : raw).push_back((Now() - start) / framesPerRound);
        }
    }
    const double gameFrame = Median(game);
    const double rawFrame = Median(raw);
    std::fprintf(stderr, "%s draw: game %.2f ms (%.1f fps), raw GL loop %.2f ms (%.1f fps), game / raw speed "
                         "%.2f [%s]\n",
                 scene, 1000.0 * gameFrame, 1.0 / gameFrame, 1000.0 * rawFrame, 1.0 / rawFrame, rawFrame / gameFrame,
                 LoadAverage().c_str());
}

// Each family's draw in the full scene, between glFinish calls.
void PrintFullSceneDraws()
{
    constexpr uint32_t kFrames = 10;
    FamilyTimers::Clear();
    FamilyTimers::finishDraws = true;
    FamilyTimers::Wrap();
    for (uint32_t frame = 0; frame < kFrames; ++frame)
        DrawPlayFrame();
    FamilyTimers::Unwrap();
    FamilyTimers::finishDraws = false;
    PrintFamilyTimes("  per full-scene frame, each family's draw between glFinish calls", kFrames, true);
}

// The overlays' families, drawn or left out of a frame together.
class Overlays {
public:
    static constexpr PlayFamilyId kIds[] = {PlayFamilyId::hud, PlayFamilyId::messages, PlayFamilyId::billboard,
                                            PlayFamilyId::itemIndicator};

    void Show(bool shown)
    {
        if (shown == (saved[0].id == PlayFamilyId::count))
            return;
        for (size_t k = 0; k < std::size(kIds); ++k) {
            if (shown) {
                PlayFamilies::Unregister(kIds[k]);
                (void)PlayFamilies::Register(saved[k]);
                saved[k] = PlayFamily {};
                continue;
            }
            saved[k] = *PlayFamilies::Find(kIds[k]);
            PlayFamily hidden = saved[k];
            hidden.draw = nullptr;
            PlayFamilies::Unregister(kIds[k]);
            (void)PlayFamilies::Register(hidden);
        }
    }

private:
    PlayFamily saved[std::size(kIds)];
};

// The HUD items, radar, information panel, message list, billboard and item indicator over a play frame, with a
// billboard, a placard, the missile warning and a dozen messages up: frames with and without them drawn in pairs,
// in turn first and second, each pair's difference being their cost in that frame. Two frames far apart measure
// the load of the moment as much as the overlays (a few ms), so only the pairs' differences are taken, each
// against its neighbour, and their median printed; the calls' own time (before the frame's glFinish) is split from
// the rasteriser's. Each family drawn alone between glFinish calls follows, for where the cost lies; those figures
// carry the glFinish calls' own cost and the emptied pipeline's, so they do not add up to the frame's.
void MeasureOverlays()
{
    Billboard::billboard->StartBillboardEntry(1, 0.0);
    HudItems::hudItems->StartMissileEntry();
    double duration = 0.0;
    HudItems::hudItems->StartVixEntry(kHudVixNormal, 0, &duration, 0.0);
    PlayPlaneState plane;
    (void)PlayConnections::PlaneState(&plane);
    for (int k = 0; k < 12; ++k)
        MessageList::messageList->StartNumberMessage(plane.x + 40.0 * (k - 6), plane.y + 30.0 * (k % 4), 100 * (k + 1));
    for (int step = 0; step < 60; ++step)
        UpdateGameObjects();
    Overlays overlays;
    // One frame's whole time and the time of its calls alone.
    const auto frame = [&overlays](bool shown, double* calls) {
        overlays.Show(shown);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        const double start = Now();
        DrawGameObjects();
        const double called = Now();
        glFinish();
        const double end = Now();
        *calls = called - start;
        return end - start;
    };
    // What the overlays add to the frame's work, from recordings of it with and without them, and without each.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double screen = static_cast<double>(viewport[2]) * viewport[3];
    const auto record = [&viewport](PlayFamilyId left) {
        PlayFamily saved;
        if (left != PlayFamilyId::count) {
            saved = *PlayFamilies::Find(left);
            PlayFamily hidden = saved;
            hidden.draw = nullptr;
            PlayFamilies::Unregister(left);
            (void)PlayFamilies::Register(hidden);
        }
        glFinish();
        GLFrameRecorder::Instance().Begin();
        DrawPlayFrame();
        GLFrameRecorder::Instance().End();
        if (left != PlayFamilyId::count) {
            PlayFamilies::Unregister(left);
            (void)PlayFamilies::Register(saved);
        }
        return GLFrameRecorder::Instance().Count(viewport[2], viewport[3]);
    };
    const GLFrameRecorder::Totals all = record(PlayFamilyId::count);
    overlays.Show(false);
    const GLFrameRecorder::Totals none = record(PlayFamilyId::count);
    overlays.Show(true);
    std::string shares;
    for (PlayFamilyId id : Overlays::kIds) {
        char text[96];
        std::snprintf(text, sizeof(text), " %s %.3f", id == PlayFamilyId::hud ? "panel+HUD items+radar" : PlayFamilies::Name(id),
                      (all.pixels - record(id).pixels) / screen);
        shares += text;
    }
    std::fprintf(stderr, "the overlays add %u primitives, %u binds and %u blend changes, covering %.3f screens:%s\n",
                 all.primitives - none.primitives, all.binds - none.binds, all.blendChanges - none.blendChanges,
                 (all.pixels - none.pixels) / screen, shares.c_str());
    constexpr int kPairs = 300;
    std::vector<double> with, without, cost, callCost;
    for (int pair = 0; pair < kPairs; ++pair) {
        double callsWith = 0.0, callsWithout = 0.0, frameWith = 0.0, frameWithout = 0.0;
        if (pair % 2 == 0) {
            frameWith = frame(true, &callsWith);
            frameWithout = frame(false, &callsWithout);
        } else {
            frameWithout = frame(false, &callsWithout);
            frameWith = frame(true, &callsWith);
        }
        with.push_back(frameWith);
        without.push_back(frameWithout);
        cost.push_back(frameWith - frameWithout);
        callCost.push_back(callsWith - callsWithout);
    }
    overlays.Show(true);
    const double overlayMs = 1000.0 * Median(cost);
    const double callMs = 1000.0 * Median(callCost);
    const double frameMs = 1000.0 * Median(with);
    std::fprintf(stderr, "HUD, radar, panel and overlays per frame: %.3f ms (%.3f ms of calls, %.3f ms rasterising) of "
                         "a %.2f ms frame, %.2f ms without them (median of %d frame pairs) [%s]\n",
                 overlayMs, callMs, overlayMs - callMs, frameMs, 1000.0 * Median(without), kPairs,
                 LoadAverage().c_str());

    constexpr int kFrames = 30;
    FamilyTimers::Clear();
    FamilyTimers::finishDraws = true;
    FamilyTimers::Wrap();
    for (int round = 0; round < kFrames; ++round)
        DrawPlayFrame();
    FamilyTimers::Unwrap();
    FamilyTimers::finishDraws = false;
    std::string parts;
    for (PlayFamilyId id : Overlays::kIds) {
        char text[96];
        std::snprintf(text, sizeof(text), " %s %.3f", id == PlayFamilyId::hud ? "panel+HUD items+radar" : PlayFamilies::Name(id),
                      1000.0 * FamilyTimers::spent[static_cast<uint32_t>(id)].draw / kFrames);
        parts += text;
    }
    std::fprintf(stderr, "  each alone between glFinish calls (ms, not additive):%s\n", parts.c_str());
}

} // namespace

int main()
{
    (void)VideoTimer::GetCurrentTime();
    static BenchFolder work("play");
    if (work.Path().empty())
        return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_CONFIG_HOME", (work.Path() / "config").c_str(), 1);
    if (std::getenv("KESTROVA_DATA") == nullptr) {
        const std::filesystem::path data = work.Path() / "Kestrova Data";
        const std::string command = std::string("\"") + KESTROVA_DATA_TOOL + "\" \"" + data.string() + "\" > /dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "play bench: the data generator failed\n");
            return 1;
        }
        setenv("KESTROVA_DATA", data.c_str(), 1);
    }
    const std::filesystem::path script = work.Path() / "fight.txt";
    WriteFightScript(script);
    setenv("KESTROVA_PLAY", "Kestrova Demo.kstv:1", 1);
    setenv("KESTROVA_FIXED_STEP", "1", 1);
    setenv("KESTROVA_SEED", "2026", 1);
    setenv("KESTROVA_INPUT_SCRIPT", script.c_str(), 1);
    std::string error;
    if (!ReadPlayHooks(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!StartProgram() || !ReachPlay()) {
        std::fprintf(stderr, "play bench: the demo's first level did not start\n");
        return 1;
    }
    const char* frames = std::getenv("KESTROVA_BENCH_FRAMES");
    MeasurePlay(frames != nullptr ? static_cast<uint32_t>(std::strtoul(frames, nullptr, 10)) : 1500);
    if (currentMode != kPlayMode) {
        std::fprintf(stderr, "play bench: play ended during the run\n");
        return 1;
    }
    MeasureDraw("play frame", 20);
    MeasureOverlays();
    EnemyAircraftList::enemyAircraftList->SetActiveLimit(PoolCapacity::kEnemyAircraft - 1);
    EnemyHelicopterList::enemyHelicopterList->SetActiveLimit(PoolCapacity::kEnemyHelicopter - 1);
    FullPools pools;
    for (int settle = 0; settle < 20; ++settle) {
        pools.TopUp();
        UpdateGameObjects();
    }
    MeasureStep(pools, 300);
    pools.TopUp();
    MeasureDraw("full scene", 4);
    PrintFullSceneDraws();
    return 0;
}
