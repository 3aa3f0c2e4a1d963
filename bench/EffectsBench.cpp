// The effects under full load: one 0.01 s step of 10,000 particles and 500 debris pieces on one core, and drawing
// them at 1024 x 768 against a raw OpenGL loop of the same textured, blended quads of the same sizes.
#include "BenchSupport.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteSheetHeader.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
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

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// These IDs register the sheets with the sprite manager and are also what the records name as
// their images.
constexpr uint32_t kSparkSheet = 21000;
constexpr uint32_t kPlateSheet = 21001;

// A soft disc of `size` pixels in one colour.
std::vector<uint8_t> DiscSheet(uint32_t size, double red, double green, double blue)
{
    // Alpha is 1 - d² inside the unit circle and 0 outside it: 1 at the centre, 0.75 halfway out,
    // 0 at the edge. PaintedSheet premultiplies the fixed colour by this alpha.
    return PaintedSheet(size, [=](double u, double v, double* rgba) {
        const double distance = std::hypot(u, v);
        rgba[0] = red;
        rgba[1] = green;
        rgba[2] = blue;
        rgba[3] = distance >= 1.0 ? 0.0 : 1.0 - distance * distance;
    });
}

// The serialized record always gets resource ID 1000. The unique_ptr gives up the resource only
// once the store has accepted it; otherwise the resource is freed.
template <typename Record>
void AddRecord(ResourceManager& store, const Record& record)
{
    auto resource = std::make_unique<MResource>();
    std::vector<uint8_t> bytes(sizeof(Record));
    (void)recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes,
        MFile::hostEndianness);
    if (resource->CreateResource(Record::kType, 1000, "bench", static_cast<uint32_t>(bytes.size()), bytes.data())
        && store.AddResource(resource.get()))
        (void)resource.release();
}

// Fills the record from its layout's defaults and then stamps the header with the record's type
// and the given version.
template <typename Record>
Record Defaults(uint32_t version)
{
    Record record;
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(Record::kType, version);
    return record;
}

// The window, the context, the two sheets, the records and 10,000 live particles and 500 live pieces spread over
// the screen, made once for the run. Particles and pieces live far longer than the run (a piece that lands fades
// for longer than the run).
struct Scene {
    MWindow window;
    SDLGLContext context;
    // True only once both pools hold exactly their capacity. drawable says whether a window and a
    // GL context exist.
    bool ready = false;
    bool drawable = false;

    Scene()
    {
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        VideoTimer::videoTimer->gameTime = 1000.0;
        (void)Trigonometry::Initialize();
        (void)General::general->Initialize();
        Transformation::SetVisibleArea(kWidth, kHeight);
        // Called before the window is created, because SDL reads GL attributes at window and
        // context creation.
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, 1080, 1920};
        drawable = window.Initialize() && window.CreateWindow("Kestrova effects bench", kWidth, kHeight, &area)
            && context.Create(window.GetWindow());
        SpriteManager* sprites = SpriteManager::spriteManager;
        if (!sprites->Initialize())
            return;
        const std::vector<uint8_t> spark = DiscSheet(16, 1.0, 0.8, 0.4);
        const std::vector<uint8_t> plate = DiscSheet(24, 0.6, 0.65, 0.7);
        // With no context, the sheets are registered as bare images holding only an ID and a
        // radius. The updates can then still find their sprites, and the update benchmark can run
        // without a display.
        if (drawable) {
            if (!sprites->InitializeNewSpriteFromData(spark.data(), static_cast<uint32_t>(spark.size()), kSparkSheet)
                || !sprites->InitializeNewSpriteFromData(plate.data(), static_cast<uint32_t>(plate.size()), kPlateSheet))
                return;
        } else {
            for (const uint32_t id : {kSparkSheet, kPlateSheet}) {
                auto* image = new SpriteImage();
                image->resourceID = id;
                image->initialized = true;
                image->radius = 12.0;
                (void)sprites->InitializeNewSpriteFromPointer(image);
            }
        }
        ParticleManager& particles = *ParticleManager::particleManager;
        DebrisManager& debris = *DebrisManager::debrisManager;
        if (!particles.Initialize() || !debris.Initialize() || !ParticleList::particleList->InitializeParticles()
            || !DebrisList::debrisList->InitializeDebris())
            return;
        // Speeds of 0 to 1 and a lifetime of 1e6 s keep every particle alive and close to its
        // start point for the whole run.
        auto particle = Defaults<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
        particle.imageResourceID = kSparkSheet;
        particle.speedMinimum = 0.0f;
        particle.speedMaximum = 1.0f;
        particle.lifetimeMinimum = particle.lifetimeMaximum = 1.0e6f;
        particle.additive = 1;
        particle.alphaCurve = 2;
        particle.scaleCurve = 3;
        particle.startScale = 1.0f;
        particle.endScale = 0.5f;
        particle.rotates = 1;
        particle.dragEnabled = 1;
        particle.drag = 0.5f;
        particle.endColorMinimum[1] = particle.endColorMaximum[1] = 0.3f;
        AddRecord(particles, particle);
        particles.ProcessRecords();
        auto piece = Defaults<DebrisPropertiesResource>(ResourceVersionHeader::kFirstVersion);
        piece.imageID = kPlateSheet;
        piece.minimumSpeed = piece.maximumSpeed = 1.0f;
        piece.minimumElevation = piece.maximumElevation = 40.0f;
        piece.flightTime = 1.0e6f;
        piece.fadeTime = 1.0e6f;
        piece.tintFromSourceImage = 0;
        piece.minimumSpinRate = 30.0f;
        piece.maximumSpinRate = 90.0f;
        piece.useDrag = 1;
        AddRecord(debris, piece);
        debris.ProcessRecords();
        // A fixed seed makes the random choices in particle and debris starts the same from run to
        // run.
        RandomNumber::Seed(7);
        // x = 16 + (p * 37) % 992 stays within 16 to 1007. For p = 100, 3700 % 992 = 724 gives x =
        // 740, and 5300 % 736 = 148 gives y = 164.
        for (int32_t particle = 0; particle < ParticleList::kCapacity; ++particle)
            ParticleList::particleList->StartParticle(0, 16.0 + (particle * 37) % (kWidth - 32),
                16.0 + (particle * 53) % (kHeight - 32), 0.0, 0.0);
        // The same spreading with a 20-pixel margin: x = 20 + (p * 41) % 984 and y = 20 + (p * 59)
        // % 728.
        for (int32_t piece = 0; piece < DebrisList::kCapacity; ++piece)
            (void)DebrisList::debrisList->StartDebrisCluster(0, nullptr, 1, 20.0 + (piece * 41) % (kWidth - 40),
                20.0 + (piece * 59) % (kHeight - 40), 30.0, 0.0, 0.0);
        // If any start failed, the count falls short and every benchmark skips.
        ready = ParticleList::particleList->ActiveCount() == ParticleList::kCapacity
            && DebrisList::debrisList->ActiveCount() == DebrisList::kCapacity;
        if (drawable) {
            SetPixelProjection(kWidth, kHeight);
            glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        }
    }
};

// Built on the first call and then shared, so each benchmark finds the particles and pieces as the
// benchmarks before it left them.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// gameTime is advanced before the updates so that they see the new time.
void Step()
{
    VideoTimer::videoTimer->gameTime += VideoTimer::kFixedStep;
    ParticleList::particleList->UpdateParticles();
    DebrisList::debrisList->UpdateDebris();
}

void BM_UpdateParticlesAndDebris(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("the pools could not be filled");
        return;
    }
    for (auto _ : state)
        Step();
    // Read after the run, these show whether any particle or piece ended during it.
    state.counters["particles"] = ParticleList::particleList->ActiveCount();
    state.counters["debris"] = DebrisList::debrisList->ActiveCount();
}
BENCHMARK(BM_UpdateParticlesAndDebris)->Unit(benchmark::kMicrosecond);

// Later calls draw over earlier ones: shadows, then glows, then pieces, then particles. glFinish
// puts the GPU's work inside the measured time.
void EffectsFrame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    DebrisList::debrisList->DrawDebrisShadows();
    DebrisList::debrisList->DrawDebrisGlows();
    DebrisList::debrisList->DrawDebris();
    ParticleList::particleList->DrawParticles();
    glFinish();
}

// The least the same picture needs: for every piece and particle a bind, a blend, a colour and a turned, scaled
// quad placed on the CPU.
void RawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Modulate lets glColor tint each texture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Corners are the centre ± (c ± s). With angle 0 and half 12, c = 12 and s = 0, giving an
    // axis-aligned 24-pixel square, the size of the plate sheet.
    const auto quad = [](uint32_t texture, double x, double y, double half, double angle) {
        const double c = std::cos(angle) * half;
        const double s = std::sin(angle) * half;
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        glTexCoord2d(0.0, 0.0);
        glVertex2d(x - c - s, y + c - s);
        glTexCoord2d(0.0, 1.0);
        glVertex2d(x - c + s, y - c - s);
        glTexCoord2d(1.0, 1.0);
        glVertex2d(x + c + s, y - c + s);
        glTexCoord2d(1.0, 0.0);
        glVertex2d(x + c - s, y + c + s);
        glEnd();
    };
    const SpriteImage* plate = SpriteManager::spriteManager->GetSpriteFromResourceID(kPlateSheet);
    // The sheets are premultiplied, so the source colour is added at full weight.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto* node = DebrisList::debrisList->Head(); node != nullptr; node = node->Next()) {
        // Shadows are black at half alpha, moved right and down by the piece's height.
        glColor4d(0.0, 0.0, 0.0, 0.5);
        quad(plate->texture, node->element.x + node->element.height, node->element.y - node->element.height, 12.0,
            node->element.angle);
    }
    for (const auto* node = DebrisList::debrisList->Head(); node != nullptr; node = node->Next()) {
        glColor4d(1.0, 1.0, 1.0, 1.0);
        quad(plate->texture, node->element.x, node->element.y, 12.0, node->element.angle);
    }
    const SpriteImage* spark = SpriteManager::spriteManager->GetSpriteFromResourceID(kSparkSheet);
    // The blend function is set again for each particle, so that every sprite pays a state change.
    for (const auto* node = ParticleList::particleList->Head(); node != nullptr; node = node->Next()) {
        const Particle& particle = node->element;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(particle.color[0], particle.color[1], particle.color[2], particle.color[3]);
        // At scale 1, half 8 gives a 16-pixel quad, the size of the spark sheet.
        quad(spark->texture, particle.x, particle.y, 8.0 * particle.scale, particle.angle);
    }
    glFinish();
}

// The scene with a context to draw in; otherwise the benchmark is skipped.
bool DrawableScene(benchmark::State& state)
{
    const Scene& scene = TheScene();
    if (scene.ready && scene.drawable)
        return true;
    state.SkipWithError("no OpenGL context");
    return false;
}

void TimeFrames(benchmark::State& state, void (*frame)())
{
    // Mesa compiles its shaders for a new state on first use; that is not the frame's cost.
    frame();
    for (auto _ : state)
        frame();
    // kIsRate divides the iteration count by the elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawEffects(benchmark::State& state)
{
    if (!DrawableScene(state))
        return;
    Step();
    TimeFrames(state, EffectsFrame);
}
BENCHMARK(BM_DrawEffects)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawQuads(benchmark::State& state)
{
    if (DrawableScene(state))
        TimeFrames(state, RawFrame);
}
BENCHMARK(BM_RawQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two loops above run one after the other, so a change in the machine's load between them moves their ratio.
// Here each iteration draws one frame of each, and the ratio is taken of the medians of the paired frame times.
void BM_DrawEffectsAgainstRaw(benchmark::State& state)
{
    if (!DrawableScene(state))
        return;
    Step();
    // Both frames are drawn once untimed so that first-use costs fall outside the pairs.
    EffectsFrame();
    RawFrame();
    std::vector<double> effects;
    std::vector<double> raw;
    const auto timed = [](void (*frame)()) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        effects.push_back(timed(EffectsFrame));
        raw.push_back(timed(RawFrame));
    }
    const auto median = [](std::vector<double>& times) {
        // With an even count this takes the upper middle value; for four times it takes index 2,
        // the third smallest. It reorders the vector.
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    const double effectsMedian = median(effects);
    const double rawMedian = median(raw);
    state.counters["effects_ms"] = effectsMedian;
    state.counters["raw_ms"] = rawMedian;
    state.counters["effects_fps"] = 1000.0 / effectsMedian;
    state.counters["raw_fps"] = 1000.0 / rawMedian;
    // Above 1 when the effects frame is faster; raw 8 ms against effects 4 ms gives 2.0.
    state.counters["ratio"] = rawMedian / effectsMedian;
}
BENCHMARK(BM_DrawEffectsAgainstRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
