// A composed play scene at 1024 x 768: a test picture, an aircraft explosion with its debris, clouds with their
// shadows and a distortion wave, drawn in the game's order. Reports the frame rate; with KESTROVA_HOLD_SECONDS set it
// first shows the scene in its window for that long (for a screen capture under X11).
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteSheetHeader.h"
#include "effects/CloudList.h"
#include "effects/CloudManager.h"
#include "effects/Collisions.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/DistortionList.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"
#include "shell/General.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// A premultiplied RGBA sheet of `size` pixels painted by `paint(u, v)` with u, v in [-1, 1].
template <typename Paint>
std::vector<uint8_t> Sheet(uint32_t size, Paint paint)
{
    SpriteSheetHeader header = SpriteSheetHeader::Blank();
    header.format = SpriteSheetHeader::kFormatRGBA;
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
    header.width = header.height = size;
    // The block starts as exactly kHeaderSize bytes for WriteHeader to fill, and pixels are
    // appended after it row by row, four bytes each. So a sheet of size 32 ends up kHeaderSize +
    // 32 * 32 * 4 = kHeaderSize + 4096 bytes long.
    std::vector<uint8_t> block(SpriteSheetHeader::kHeaderSize);
    (void)SpriteSheetHeader::WriteHeader(header, block, MFile::hostEndianness);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // Pixel centres are mapped to [-1, 1], so the sheet is symmetric about its middle. For
            // size 32, x = 0 gives 0.5 / 32 * 2 - 1 = -0.96875 and x = 31 gives 0.96875.
            const double u = (x + 0.5) / size * 2.0 - 1.0;
            const double v = (y + 0.5) / size * 2.0 - 1.0;
            // Zeroed first, so any channel a painter leaves unset reads as 0.
            double rgba[4] = {};
            paint(u, v, rgba);
            // Colour is stored premultiplied: channel times alpha times 255, truncated by the
            // cast. Full red at alpha 0.5 gives 127, and a pixel with alpha 0 stores zero colour
            // whatever the painter wrote.
            for (int channel = 0; channel < 3; ++channel)
                block.push_back(static_cast<uint8_t>(rgba[channel] * rgba[3] * 255.0));
            block.push_back(static_cast<uint8_t>(rgba[3] * 255.0));
        }
    }
    return block;
}

// Starts from the layout's default values and then stamps the header with the record's own type
// and the given version. The particle records pass kCurrentVersion; the other records keep the
// first version.
template <typename Record>
Record Defaults(uint32_t version = ResourceVersionHeader::kFirstVersion)
{
    Record record;
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(Record::kType, version);
    return record;
}

// Serialises the record through its layout in host byte order and wraps it as a resource of the
// given id. The store takes ownership only when both creation and AddResource succeed; otherwise
// the unique_ptr deletes it. The store still has to run ProcessRecords before the id can be used.
template <typename Record>
void Add(ResourceManager& store, uint32_t id, const Record& record)
{
    auto resource = std::make_unique<MResource>();
    std::vector<uint8_t> bytes(sizeof(Record));
    (void)recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes,
        MFile::hostEndianness);
    if (resource->CreateResource(Record::kType, id, "scene", static_cast<uint32_t>(bytes.size()), bytes.data())
        && store.AddResource(resource.get()))
        (void)resource.release();
}

// A chequered landscape with a road and a lake, so that every effect has something to cover or bend.
void DrawTestPicture()
{
    // Texturing and blending are off so the flat colours draw opaque. Texturing is switched back
    // on at the end because the effects draw textured sprites.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    for (int32_t y = 0; y < kHeight; y += 32) {
        for (int32_t x = 0; x < kWidth; x += 32) {
            // Tile parity alternates with each 32-pixel step in x or y: tile (0, 0) is dark and
            // (32, 0) is light.
            const bool dark = ((x + y) / 32) % 2 == 0;
            glColor3ub(dark ? 60 : 80, dark ? 110 : 140, dark ? 50 : 60);
            glVertex2i(x, y);
            glVertex2i(x + 32, y);
            glVertex2i(x + 32, y + 32);
            glVertex2i(x, y + 32);
        }
    }
    // The road band (y 360 to 400) and its dashes (20 long every 40, y 378 to 382) share the
    // tiles' GL_QUADS batch and come after them, so they cover the tiles.
    glColor3ub(70, 70, 75);
    glVertex2i(0, 360);
    glVertex2i(kWidth, 360);
    glVertex2i(kWidth, 400);
    glVertex2i(0, 400);
    glColor3ub(230, 220, 120);
    for (int32_t x = 0; x < kWidth; x += 40) {
        glVertex2i(x, 378);
        glVertex2i(x + 20, 378);
        glVertex2i(x + 20, 382);
        glVertex2i(x, 382);
    }
    glEnd();
    glColor3ub(40, 90, 160);
    // The fan is centred on (800, 600) with rim points k = 0..48. That is 49 points, and the last
    // equals the first, so the ellipse of radii 150 by 90 closes.
    glBegin(GL_TRIANGLE_FAN);
    glVertex2i(800, 600);
    for (int32_t k = 0; k <= 48; ++k)
        glVertex2d(800 + 150 * std::cos(k * 6.2831853 / 48), 600 + 90 * std::sin(k * 6.2831853 / 48));
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Built once through TheScene. ready becomes true only at the very end, so any failed step returns
// early with ready false, and the benchmark reports that as a skip.
struct Scene {
    MWindow window;
    SDLGLContext context;
    bool ready = false;

    Scene()
    {
        // Fixed-step timing, a nonzero game time and the shared singletons are set up before the
        // window. Advance steps game time from this value.
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        VideoTimer::videoTimer->gameTime = 1000.0;
        (void)Trigonometry::Initialize();
        (void)General::general->Initialize();
        General::general->lowMemoryMode = false;
        Transformation::SetVisibleArea(kWidth, kHeight);
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, kHeight, kWidth};
        // Window first, then the GL context on it; a failure leaves ready false.
        if (!window.Initialize() || !window.CreateWindow("Kestrova effects", kWidth, kHeight, &area)
            || !context.Create(window.GetWindow()))
            return;
        SpriteManager* sprites = SpriteManager::spriteManager;
        (void)sprites->Initialize();
        const auto fire = Sheet(32, [](double u, double v, double* c) {
            const double r = std::hypot(u, v);
            c[0] = 1.0;
            c[1] = 0.85 - 0.5 * r;
            c[2] = 0.4 - 0.4 * r;
            // Alpha is (1 - r)^1.5 inside the unit circle and 0 outside, so r = 0.5 gives about
            // 0.354.
            c[3] = r >= 1.0 ? 0.0 : std::pow(1.0 - r, 1.5);
        });
        const auto smoke = Sheet(48, [](double u, double v, double* c) {
            // The radius is wobbled by up to 15% with seven lobes around the centre, which gives
            // the puff a ragged edge.
            const double r = std::hypot(u, v) * (1.0 + 0.15 * std::sin(7.0 * std::atan2(v, u)));
            c[0] = c[1] = c[2] = 0.45 + 0.2 * (1.0 - r);
            c[3] = r >= 1.0 ? 0.0 : 0.85 * (1.0 - r * r);
        });
        const auto plate = Sheet(24, [](double u, double v, double* c) {
            // The shape's half height shrinks as u grows: 0.65 at u = -0.75 and 0.35 at u = 0.75,
            // so the plate is a wedge.
            const bool inside = std::fabs(u) < 0.8 && std::fabs(v) < 0.5 - 0.2 * u;
            c[0] = 0.62 + 0.2 * v;
            c[1] = 0.66 + 0.2 * v;
            c[2] = 0.72 + 0.2 * v;
            c[3] = inside ? 1.0 : 0.0;
        });
        const auto cloud = Sheet(256, [](double u, double v, double* c) {
            const double r = std::hypot(u * 1.1, v) + 0.12 * std::sin(5.0 * u) * std::cos(4.0 * v);
            c[0] = c[1] = 0.95 - 0.1 * v;
            c[2] = 1.0;
            // Alpha ramps from 0 at r = 0.95 up to its cap of 0.92, which it reaches once r <=
            // 0.55 (2.5 * 0.4 = 1).
            c[3] = r >= 0.95 ? 0.0 : std::min(1.0, 2.5 * (0.95 - r)) * 0.92;
        });
        // These ids are the image ids the records below name: flame 21000, smoke 21001, plate
        // 21002, cloud 21003. A sheet that fails to load aborts set-up.
        const std::vector<std::pair<uint32_t, const std::vector<uint8_t>*>> sheets = {
            {21000, &fire}, {21001, &smoke}, {21002, &plate}, {21003, &cloud}};
        for (const auto& [id, block] : sheets)
            if (!sprites->InitializeNewSpriteFromData(block->data(), static_cast<uint32_t>(block->size()), id))
                return;
        ParticleManager& particles = *ParticleManager::particleManager;
        DebrisManager& debris = *DebrisManager::debrisManager;
        ExplosionManager& explosions = *ExplosionManager::explosionManager;
        CloudManager& clouds = *CloudManager::cloudManager;
        // Short-circuits at the first failure, leaving ready false.
        if (!particles.Initialize() || !debris.Initialize() || !ParticleList::particleList->InitializeParticles()
            || !DebrisList::debrisList->InitializeDebris() || !explosions.Initialize() || !clouds.Initialize()
            || !Collisions::collisions->Initialize() || !CloudList::cloudList->InitializeClouds()
            || !DistortionList::distortionList->Initialize())
            return;
        Collisions::collisions->SetCollisionField(-4096.0, 4096.0, -4096.0, 4096.0);
        auto flame = Defaults<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
        flame.imageResourceID = 21000;
        flame.speedMinimum = 40.0f;
        flame.speedMaximum = 160.0f;
        flame.lifetimeMinimum = 0.6f;
        flame.lifetimeMaximum = 1.2f;
        flame.additive = 1;
        flame.alphaCurve = 3;
        flame.scaleCurve = 2;
        flame.startScale = 1.6f;
        flame.endScale = 0.6f;
        flame.dragEnabled = 1;
        flame.drag = 1.5f;
        Add(particles, 1000, flame);
        // Copies flame, so the smoke keeps its drag and other settings and changes only the fields
        // set below.
        auto smokePuff = flame;
        smokePuff.imageResourceID = 21001;
        smokePuff.additive = 0;
        smokePuff.speedMinimum = 10.0f;
        smokePuff.speedMaximum = 60.0f;
        smokePuff.lifetimeMinimum = 1.5f;
        smokePuff.lifetimeMaximum = 2.5f;
        smokePuff.startScale = 0.8f;
        smokePuff.endScale = 2.4f;
        smokePuff.alphaCurve = 5;
        smokePuff.scaleCurve = 6;
        Add(particles, 1001, smokePuff);
        // Records are processed in the order they refer to one another: the debris names particle
        // 1001, and the explosion names particles 1000 and 1001 and debris 1000.
        particles.ProcessRecords();
        auto piece = Defaults<DebrisPropertiesResource>();
        piece.imageID = 21002;
        piece.minimumSpeed = 150.0f;
        piece.maximumSpeed = 260.0f;
        piece.minimumSpinRate = 180.0f;
        piece.maximumSpinRate = 540.0f;
        piece.tintFromSourceImage = 0;
        piece.useFlightParticle = 1;
        piece.flightParticleID = 1001;
        piece.flightParticleRate = 12.0f;
        Add(debris, 1000, piece);
        debris.ProcessRecords();
        // One explosion emits 30 smoke puffs, 80 flames and 8 plates.
        auto blast = Defaults<ExplosionPropertiesResource>();
        blast.particleID[0] = 1001;
        blast.particleCount[0] = 30;
        blast.particleID[1] = 1000;
        blast.particleCount[1] = 80;
        blast.debrisID[0] = 1000;
        blast.debrisCount[0] = 8;
        Add(explosions, 1000, blast);
        explosions.ProcessRecords();
        auto cumulus = Defaults<CloudPropertiesResource>();
        cumulus.imageID = 21003;
        // Speed 0 keeps the clouds still, so every frame has the same layout.
        cumulus.minimumSpeed = cumulus.maximumSpeed = 0.0f;
        cumulus.height = 48.0f;
        cumulus.shadowPercent = 55.0f;
        Add(clouds, 1000, cumulus);
        clouds.ProcessRecords();

        DistortionList::distortionList->SetDetail(1);
        // A pixel-sized projection with the origin at bottom left, matching the coordinates
        // DrawTestPicture uses.
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        // Called after the GL state above is in place; a failure leaves ready false.
        if (!DistortionList::distortionList->SetUpDistortions())
            return;
        // A fixed seed makes the explosion's random particles and debris land the same way on
        // every run.
        RandomNumber::Seed(11);
        (void)explosions.StartExplosion(0, nullptr, 300.0, 380.0, 20.0, 60.0, 0.0);
        (void)CloudList::cloudList->StartCloud(0, 620.0, 230.0, nullptr);
        (void)CloudList::cloudList->StartCloud(0, 150.0, 640.0, nullptr);
        // A wave of shape 4 at size 1, part way through its life.
        (void)DistortionList::distortionList->StartDistortion(14, 700.0, 380.0, false, nullptr, nullptr, nullptr);
        // Twenty fixed steps advance the effects, so the measured frame shows the explosion under
        // way rather than at its first instant.
        for (int step = 0; step < 20; ++step)
            Advance();
        ready = true;
    }

    static void Advance()
    {
        // Game time is advanced first, since each list's update reads it.
        VideoTimer::videoTimer->gameTime += VideoTimer::kFixedStep;
        ParticleList::particleList->UpdateParticles();
        DebrisList::debrisList->UpdateDebris();
        CloudList::cloudList->UpdateClouds();
        DistortionList::distortionList->UpdateDistortions(1.0);
    }

    // The play field's order: ground, debris, particles, clouds, then the first distortion layer over it all.
    static void Draw()
    {
        // Debris is drawn in three passes: shadows, glows, then the pieces.
        glClear(GL_COLOR_BUFFER_BIT);
        DrawTestPicture();
        DebrisList::debrisList->DrawDebrisShadows();
        DebrisList::debrisList->DrawDebrisGlows();
        DebrisList::debrisList->DrawDebris();
        ParticleList::particleList->DrawParticles();
        CloudList::cloudList->DrawClouds();
        DistortionList::distortionList->DrawDistortions(1.0, true, false);
    }
};

// A function-local static, so the scene is built on the first benchmark call and reused by every
// later one. Its window and context live until the program exits.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_EffectsScene(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The hold loop runs before the timed loop, so it is not measured. It swaps about ten frames a
    // second. A value atof cannot read gives 0, which means no hold.
    if (const char* hold = std::getenv("KESTROVA_HOLD_SECONDS"); hold != nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(hold));
        (void)scene.window.ShowWindow();
        while (std::chrono::steady_clock::now() < until) {
            Scene::Draw();
            scene.context.SwapBuffers();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    // glFinish makes each iteration wait until the GPU has finished the frame, so wall time covers
    // the whole draw. There is no buffer swap while timing.
    for (auto _ : state) {
        Scene::Draw();
        glFinish();
    }
    // kIsRate divides the iteration count by elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time is used because the GPU's work does not show in the process's CPU time.
BENCHMARK(BM_EffectsScene)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
