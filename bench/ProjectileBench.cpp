// The full projectile pool: one 0.01 s update step of 250 live shots of every kind (a third of the missiles homing
// on moving targets) on one core, and drawing the pool at 1024 x 768 against raw quads of the same textures.
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/ResourceVersionHeader.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"
#include "weapons/ProjectileList.h"
#include "weapons/ProjectileManager.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The window size, the orthographic projection and the spread of start positions all derive from
// these two values: shots start at x in 40..983 and y in 40..727.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// Loop indices 0..3 each get a sprite with image ID 5000 + kind, a properties record with resource
// ID 1000 + kind, and every fourth shot of the pool.
constexpr uint32_t kKinds = 4;

// A 16 x 16 premultiplied sheet: a soft bolt in the kind's colour.
std::vector<uint8_t> BoltSheet(uint32_t kind)
{
    // The header fills the block at its start and the 16 x 16 RGBA pixels are appended behind it,
    // so the result is kHeaderSize + 1024 bytes.
    SpriteSheetHeader header = SpriteSheetHeader::Blank();
    header.format = SpriteSheetHeader::kFormatRGBA;
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
    header.width = header.height = 16;
    std::vector<uint8_t> block(SpriteSheetHeader::kHeaderSize);
    (void)SpriteSheetHeader::WriteHeader(header, block, MFile::hostEndianness);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            // The distance is elliptical, with a radius of 4 px across and 8 px along: pixel (7,
            // 7) gives about 0.14 and alpha 0.86, while pixel (0, 7) gives 1.875 and stays
            // transparent.
            const double d = std::hypot((x - 7.5) / 4.0, (y - 7.5) / 8.0);
            const double alpha = d >= 1.0 ? 0.0 : 1.0 - d;
            // Kind 0 is (1.0, 0.9, 0.6); kinds 1, 2 and 3 lower red, green and blue respectively.
            // Each channel is multiplied by alpha, which makes the sheet premultiplied to match
            // the blend in RawFrame.
            const double colour[3] = {kind == 1 ? 0.4 : 1.0, kind == 2 ? 0.5 : 0.9, kind == 3 ? 0.3 : 0.6};
            for (const double channel : colour)
                block.push_back(static_cast<uint8_t>(channel * alpha * 255.0));
            block.push_back(static_cast<uint8_t>(alpha * 255.0));
        }
    }
    return block;
}

// The missiles keep pointers to these fields, so a Target must stay at the same address for as
// long as its shots live.
struct Target {
    bool alive = true;
    bool active = true;
    double x = 0.0;
    double y = 0.0;
};

// Managers, pool and shots; with a context the sheets have textures (for the drawing), otherwise they are bare.
struct Pool {
    // Members are destroyed in reverse order, so the context and window go first and the sprite
    // manager goes last.
    SpriteManager sprites;
    ProjectileManager projectiles;
    ProjectileList list;
    std::array<Target, 16> targets;
    MWindow window;
    SDLGLContext context;
    // This is set only on the last line of the constructor, so any failed step leaves it false and
    // the benchmark skips.
    bool ready = false;

    explicit Pool(bool drawing)
    {
        // This redirects the global sprite manager to this pool's own instance; the destructor
        // points it back.
        SpriteManager::spriteManager = &sprites;
        (void)Trigonometry::Initialize();
        // The fixed step, the fixed start time and the fixed seed make each run's shots and their
        // paths repeat.
        VideoTimer::videoTimer->mode = VideoTimer::VideoTimerMode::FixedStep;
        VideoTimer::videoTimer->gameTime = 10.0;
        RandomNumber::Seed(7);
        if (drawing) {
            SDLGLContext::SetAttributes();
            const Rect area {0, 0, 1080, 1920};
            if (!window.Initialize() || !window.CreateWindow("Kestrova projectile bench", kWidth, kHeight, &area)
                || !context.Create(window.GetWindow()))
                return;
        }
        if (!sprites.Initialize() || !projectiles.Initialize() || !list.Initialize())
            return;
        for (uint32_t kind = 0; kind < kKinds; ++kind) {
            auto* image = new SpriteImage();
            // Only the drawing variant builds real texture sheets. The update-only variant fills
            // in the frame size and frame count by hand, so it needs no OpenGL context.
            if (drawing) {
                const std::vector<uint8_t> block = BoltSheet(kind);
                if (!image->InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())))
                    return;
            } else {
                image->initialized = true;
                image->scaledFrameWidth = image->scaledFrameHeight = 16;
                image->halfScaledFrameWidth = image->halfScaledFrameHeight = 8;
                image->frameCount = 1;
            }
            // This must match record.imageID below, which is how the properties of each kind find
            // their sprite.
            image->resourceID = 5000 + kind;
            if (!sprites.InitializeNewSpriteFromPointer(image))
                return;
            // The record is zeroed, then given the layout's defaults, and only then are the fields
            // this bench needs overridden.
            ProjectilePropertiesResource record {};
            (void)recordLayout<ProjectilePropertiesResource>.SetDefaults(
                {reinterpret_cast<uint8_t*>(&record), sizeof(record)});
            record.header = ResourceVersionHeader::Make(ProjectilePropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
            record.imageID = 5000 + kind;
            record.kind = kind + 1;
            // Lifetimes and the bomb fall time are 1.0e6, against 0.01 of game time per step.
            record.bulletLifetime = record.missileLifetime = record.beamLifetime = 1.0e6f;
            record.bulletSpeed = 120.0f;
            record.bulletSideAcceleration = 5.0f;
            record.waveAmplitude = 3.0f;
            record.missileSpeed = 100.0f;
            record.missileMaximumSpeed = 200.0f;
            record.missileAcceleration = 50.0f;
            record.beamMaximumLength = 60.0f;
            record.bombFallTime = 1.0e6f;
            // The record is serialised in host byte order into a resource with type kType and ID
            // 1000 + kind.
            std::vector<uint8_t> bytes(sizeof(record));
            (void)recordLayout<ProjectilePropertiesResource>.WriteRecord(
                {reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes, MFile::hostEndianness);
            auto resource = std::make_unique<MResource>();
            // release runs only after both calls succeed; an early return lets the unique_ptr
            // delete the resource.
            if (!resource->CreateResource(record.kType, 1000 + kind, "bench", static_cast<uint32_t>(bytes.size()), bytes.data())
                || !projectiles.AddResource(resource.get()))
                return;
            (void)resource.release();
        }
        // The records are processed once, after all four kinds have been added.
        projectiles.ProcessRecords();
        for (size_t t = 0; t < targets.size(); ++t)
            targets[t] = {true, true, 100.0 + 50.0 * t, 600.0};
        uint32_t missiles = 0;
        for (int32_t shot = 0; shot < ProjectileList::kPoolSize; ++shot) {
            const uint32_t kind = static_cast<uint32_t>(shot) % kKinds;
            Projectile* projectile = nullptr;
            // The multipliers spread the shots over the screen; for example, shot 10 starts at
            // (410, 570) with heading 3.0.
            const double x = 40.0 + (shot * 37) % (kWidth - 80);
            const double y = 40.0 + (shot * 53) % (kHeight - 80);
            if (!list.StartProjectile(kind, x, y, 0.3 * shot, kind == 3 ? 1.0e4 : 0.0, 1.0, 0.0, 0.0, &projectile,
                    ProjectileOwner::Player, false, 1.0))
                return;
            // Only every third kind-1 shot homes, because of the post-increment: shot 1 (missiles
            // 0), shot 13 (3), shot 25 (6) and so on. Shots 5 and 9 fly unguided.
            if (kind == 1 && missiles++ % 3 == 0) {
                // For example, shot 13 gets targets[13] and shot 25 gets targets[9].
                Target& target = targets[shot % targets.size()];
                // These pointers go into the pool's own targets array, which Step moves each
                // update.
                projectile->NewTargetAcquired(MissileTargetType::Enemy, &target.alive, &target.active, &target.x,
                    &target.y, 8.0);
            }
        }
        ready = true;
    }
    ~Pool() { SpriteManager::spriteManager = &::spriteManager; }

    void Step()
    {
        // Each step advances game time by 0.01 before the list updates, so the shots see the new
        // time.
        VideoTimer::videoTimer->gameTime += 0.01;
        for (Target& target : targets)
            target.x = std::fmod(target.x + 0.8, static_cast<double>(kWidth));
        list.Update();
    }
};

void BM_ProjectilePoolUpdate(benchmark::State& state)
{
    // A fresh pool is built each time the library calls this function, so each run starts from the
    // same seeded shots.
    Pool pool(false);
    if (!pool.ready) {
        state.SkipWithError("the pool could not be filled");
        return;
    }
    for (auto _ : state)
        pool.Step();
    // The count is taken after the loop, so it shows how many shots are still live at the end of
    // the run.
    state.counters["live"] = pool.list.ActiveCount();
}
BENCHMARK(BM_ProjectilePoolUpdate)->Unit(benchmark::kMicrosecond);

void Projection()
{
    // The projection maps one unit to one pixel with the origin at the bottom left. The
    // Transformation globals declare the whole window visible with no ship offset, for the pool's
    // own Draw.
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0.1f, 0.15f, 0.2f, 1.0f);
    Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0.0;
    Transformation::visibleAreaRight = kWidth;
    Transformation::visibleAreaTop = kHeight;
    Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
    Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
}

// The same shots as textured quads, turned and placed on the CPU, blending set once.
void RawFrame(const Pool& pool)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // These blend factors assume premultiplied colour, which BoltSheet produces; MODULATE with a
    // white colour passes the texels through unchanged.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    for (uint16_t i = 0; i < pool.list.ObjectCount(); ++i) {
        const Projectile* shot = pool.list.GetProjectile(i);
        const double scaleY = shot->kind == 3 ? shot->beamScaleY : 1.0;
        const double hw = 8.0;
        // Only kind 3 stretches its quad along its length, by beamScaleY; every other kind is a 16
        // x 16 square.
        const double hh = 8.0 * scaleY;
        const double c = std::cos(shot->sprite.angle);
        const double s = std::sin(shot->sprite.angle);
        const double x = shot->sprite.x;
        const double y = shot->sprite.y;
        // Each shot binds its own texture and opens its own glBegin/glEnd pair, which is the
        // per-shot cost the pool is measured against.
        glBindTexture(GL_TEXTURE_2D, shot->image->texture);
        glBegin(GL_QUADS);
        glTexCoord2d(0.0, 0.0);
        // Each corner is the offset (±hw, ±hh) turned clockwise by the angle. At angle 0 the
        // corners are (x-8, y+8), (x-8, y-8), (x+8, y-8) and (x+8, y+8).
        glVertex2d(x + (-hw * c + hh * s), y + (hw * s + hh * c));
        glTexCoord2d(0.0, 1.0);
        glVertex2d(x + (-hw * c - hh * s), y + (hw * s - hh * c));
        glTexCoord2d(1.0, 1.0);
        glVertex2d(x + (hw * c - hh * s), y + (-hw * s - hh * c));
        glTexCoord2d(1.0, 0.0);
        glVertex2d(x + (hw * c + hh * s), y + (-hw * s + hh * c));
        glEnd();
    }
    // glFinish waits for the GPU, so the timings include the drawing itself and not just the
    // submission.
    glFinish();
}

void PoolFrame(const Pool& pool)
{
    // The clear and the glFinish are the same as in RawFrame, so the two frames differ only in how
    // the shots are drawn.
    glClear(GL_COLOR_BUFFER_BIT);
    pool.list.Draw();
    glFinish();
}

void BM_ProjectilePoolDrawAgainstRaw(benchmark::State& state)
{
    // The pool is static: the window, context and textures are built once and shared by every run
    // of this function.
    static Pool pool(true);
    if (!pool.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Projection();
    // One step before timing and none inside the loop means both frames draw the same positions on
    // every iteration.
    pool.Step();
    double poolSeconds = 0.0;
    double rawSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PoolFrame(pool);
        const auto middle = std::chrono::steady_clock::now();
        RawFrame(pool);
        const auto end = std::chrono::steady_clock::now();
        poolSeconds += std::chrono::duration<double>(middle - start).count();
        rawSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double frames = static_cast<double>(state.iterations());
    // For example, 600 frames with 2 s in the pool and 1 s raw give pool_fps 300, raw_fps 600 and
    // ratio 0.5. A ratio below 1 means the pool is slower. The guards give 0 instead of dividing
    // by zero.
    state.counters["pool_fps"] = poolSeconds > 0.0 ? frames / poolSeconds : 0.0;
    state.counters["raw_fps"] = rawSeconds > 0.0 ? frames / rawSeconds : 0.0;
    state.counters["ratio"] = poolSeconds > 0.0 ? rawSeconds / poolSeconds : 0.0;
}
// Real time is measured because the GPU wait in glFinish is not CPU time of this thread.
BENCHMARK(BM_ProjectilePoolDrawAgainstRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

// ---- A showcase of the generated arsenal, for screenshots ------------------------------------------------------------

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "weapons/EmitterManager.h"
#include "weapons/Tentacle.h"
#include "weapons/TentacleManager.h"
#include "weapons/Turret.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponManager.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The generated scenario's shots, turrets and tentacle at twice their size over a dark sea. Needs KESTROVA_DATA (a
// generated data folder); with KESTROVA_SHOWCASE_HOLD (seconds) the picture stays on the window that long.
void BM_WeaponsShowcase(benchmark::State& state)
{
    const char* data = getenv("KESTROVA_DATA");
    if (data == nullptr) {
        state.SkipWithError("KESTROVA_DATA names no generated data folder");
        return;
    }
    SpriteManager sprites;
    ProjectileManager projectiles;
    EmitterManager emitters;
    WeaponManager weapons;
    TurretManager turrets;
    TentacleManager tentacles;
    ProjectileList list;
    MWindow window;
    SDLGLContext context;
    // Every exit path of this function, the failure branch included, restores the global sprite
    // manager.
    SpriteManager::spriteManager = &sprites;
    (void)Trigonometry::Initialize();
    VideoTimer::videoTimer->mode = VideoTimer::VideoTimerMode::FixedStep;
    VideoTimer::videoTimer->gameTime = 10.0;
    RandomNumber::Seed(3);
    SDLGLContext::SetAttributes();
    const Rect area {0, 0, kHeight, kWidth}; // the whole screen of the virtual X server
    MPath scenarios;
    MPath fixed;
    const std::filesystem::path scenarioFolder = std::filesystem::path(data) / "Scenarios";
    const std::filesystem::path dataFolder = data;
    MResourceFile scenario;
    MResourceFile graphics;
    // The checks short-circuit in order, so the files are only opened once the window, context,
    // sprites and paths exist.
    if (!window.Initialize() || !window.CreateWindow("Kestrova weapons", kWidth, kHeight, &area)
        || !context.Create(window.GetWindow()) || !sprites.Initialize()
        || !scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder) || !fixed.InitializePathFromDirectoryFSRef(&dataFolder)
        || !scenario.OpenResourceFile(&scenarios, "Kestrova Demo.kstv") || !graphics.OpenResourceFile(&fixed, "Graphics.kstv")) {
        state.SkipWithError("no window or no generated scenario");
        SpriteManager::spriteManager = &::spriteManager;
        return;
    }
    (void)window.ShowWindow();
    (void)sprites.InitializeNewSprites(&scenario, 22000, 22099, nullptr);
    (void)sprites.InitializeNewSprites(&graphics, 53000, 53054, nullptr);
    (void)projectiles.Initialize();
    (void)emitters.Initialize();
    (void)weapons.Initialize();
    (void)turrets.Initialize();
    (void)tentacles.Initialize();
    (void)list.Initialize();
    (void)projectiles.ReadProjectileResources(&scenario, nullptr);
    (void)emitters.ReadEmitterResources(&scenario, nullptr);
    (void)weapons.ReadWeaponResources(&scenario, nullptr);
    (void)turrets.ReadTurretResources(&scenario, nullptr);
    (void)tentacles.ReadTentacleResources(&scenario, nullptr);
    // This runs once every resource kind has been read.
    list.PrepareForLevel();

    constexpr double kPi = 3.141592653589793;
    // The returned pointer is kept only for the missile; every other shot is fired and forgotten.
    const auto fire = [&](uint32_t id, double x, double y, double heading, double height, ProjectileOwner owner) {
        Projectile* shot = nullptr;
        (void)list.StartProjectileWithResourceID(id, x, y, heading, height, 1.0, 0, 0, &shot, owner, false, 1.0);
        return shot;
    };
    std::array<Turret, 3> guns;
    const double gunPlaces[3][2] = {{60, 330}, {130, 330}, {200, 330}};
    // Three turrets with IDs 1000..1002 sit at y = 330 and all aim at (300, 120).
    for (uint32_t t = 0; t < guns.size(); ++t) {
        (void)guns[t].Initialize();
        (void)guns[t].StartTurret(1000 + t, gunPlaces[t][0], gunPlaces[t][1], 0, 0, 0, 0, 0, ProjectileOwner::EnemyGround);
        guns[t].Activate();
        guns[t].targetX = 300.0f;
        guns[t].targetY = 120.0f;
    }
    Tentacle arm;
    (void)arm.Initialize();
    (void)arm.StartTentacle(1000, 470, 20, 0, 0, 0.0, 0, ProjectileOwner::EnemyGround);
    arm.Activate();
    arm.targetX = 250.0f;
    arm.targetY = 200.0f;

    // Each step advances game time by 0.01 and updates the turrets, the tentacle and then the
    // shots. The projection spans only half the window in each direction, so each unit covers two
    // pixels.
    const auto frame = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            VideoTimer::videoTimer->gameTime += 0.01;
            for (Turret& gun : guns) {
                (void)gun.UpdateProperties(gun.mountX, gun.mountY, 0, 0, 0, 0);
                gun.Update();
            }
            (void)arm.UpdateProperties(470, 20, 0, 0, 0.0, 0);
            arm.Update();
            list.Update();
        }
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWidth / 2.0, 0.0, kHeight / 2.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.09f, 0.17f, 0.27f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0.0;
        Transformation::visibleAreaRight = kWidth / 2.0;
        Transformation::visibleAreaTop = kHeight / 2.0;
        Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
        // All shadows are drawn before any body, so no shadow covers a turret or the tentacle; the
        // shots go on top of everything.
        for (const Turret& gun : guns)
            gun.DrawShadow();
        arm.DrawShadow();
        for (const Turret& gun : guns)
            gun.Draw();
        arm.Draw();
        list.Draw();
        context.SwapBuffers();
    };
    // The turrets and the tentacle settle on their aim first; then the shots fly for a third of a second.
    frame(200);
    for (int i = 0; i < 3; ++i)
        fire(1000, 40.0 + 10 * i, 40.0 + 40 * i, 0.0, 0.0, ProjectileOwner::Player); // cannon shells
    for (int i = 0; i < 3; ++i)
        fire(1001, 70.0, 30.0 + 45 * i, 0.0, 0.0, ProjectileOwner::Player); // tracers
    // These are five shells at -20, -10, 0, 10 and 20 degrees, converted to radians.
    for (int i = -2; i <= 2; ++i)
        fire(1002, 130.0, 40.0, i * 10.0 * kPi / 180.0, 0.0, ProjectileOwner::Player); // spread fan
    Projectile* missile = fire(1003, 200.0, 40.0, 0.2, 0.0, ProjectileOwner::Player);
    fire(1004, 250.0, 30.0, 0.0, 0.0, ProjectileOwner::Player);  // beam
    fire(1005, 300.0, 60.0, 0.0, 40.0, ProjectileOwner::Player); // bomb and its landing indicator
    for (int i = 0; i < 4; ++i)
        fire(1006, 350.0 + 8 * i, 230.0 - 12 * i, 3.0 + 0.1 * i, 0.0, ProjectileOwner::EnemyGround); // flak
    // Headings spread symmetrically about pi, from pi - 0.3 for i = 0 to pi + 0.3 for i = 3.
    for (int i = 0; i < 4; ++i)
        fire(1007, 420.0, 300.0 - 30 * i, kPi + 0.2 * (i - 1.5), 0.0, ProjectileOwner::EnemyFlier);
    for (int i = 0; i < 3; ++i)
        fire(1008, 470.0, 320.0 - 35 * i, kPi, 0.0, ProjectileOwner::EnemyFlier);
    fire(1009, 400.0, 360.0, kPi * 1.2, 0.0, ProjectileOwner::EnemyFlier);
    // The decoy lives until the function returns, which covers every frame the missile is drawn or
    // updated in.
    Target decoy {true, true, 260.0, 300.0};
    if (missile != nullptr)
        missile->NewTargetAcquired(MissileTargetType::Enemy, &decoy.alive, &decoy.active, &decoy.x, &decoy.y, 12.0);

    frame(30);
    // frame(0) only redraws and swaps, so the single timed iteration measures drawing without
    // updates.
    for (auto _ : state)
        frame(0);
    const char* hold = getenv("KESTROVA_SHOWCASE_HOLD");
    // When the variable is unset the deadline is now, and the hold loop does not run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hold != nullptr ? atof(hold) : 0.0);
    while (std::chrono::steady_clock::now() < until) {
        (void)MWindow::PumpEvents(nullptr, nullptr);
        frame(0);
    }
    state.counters["shots"] = list.ActiveCount();
    SpriteManager::spriteManager = &::spriteManager;
}
BENCHMARK(BM_WeaponsShowcase)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
