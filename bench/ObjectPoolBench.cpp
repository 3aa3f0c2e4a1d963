// Frame cost of the particle pool: start, update and end 10,000 particle-sized elements, against a plain vector.
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kStartsPerFrame = 10000;
constexpr double kStep = 0.01;

// About the size of a game particle: position, motion, colour, fade, growth and spin.
struct BenchParticle {
    bool active = false;
    uint16_t kind = 0;
    double x = 0.0, y = 0.0, dx = 0.0, dy = 0.0;
    double life = 0.0, age = 0.0, size = 0.0, growth = 0.0;
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 0.0, fade = 0.0;
    double angle = 0.0, spin = 0.0;

    void Start(int32_t index)
    {
        kind = static_cast<uint16_t>(index & 7);
        x = index * 0.5;
        y = index * 0.25;
        dx = 30.0;
        dy = -12.0;
        life = kStep; // ends in its first update: every frame starts and ends the whole batch
        age = 0.0;
        size = 4.0;
        growth = 1.5;
        red = green = blue = alpha = 1.0;
        fade = 2.0;
        angle = 0.0;
        spin = 0.3;
        active = true;
    }
    void Update()
    {
        x += dx * kStep;
        y += dy * kStep;
        size += growth * kStep;
        alpha -= fade * kStep;
        angle += spin * kStep;
        age += kStep;
        if (age >= life)
            active = false;
    }
};

using ParticlePool = LinkedObjectList<BenchParticle>;

bool PreparePool(ParticlePool& pool)
{
    return pool.Allocate(PoolCapacity::kParticle) && pool.Initialize()
        && pool.SetSearchSteps(PoolCapacity::kParticleProbeStride, PoolCapacity::kParticleAdvance);
}

// One frame of the pool as the particle list runs it; the number of elements started (a search may fail once the
// probed class of slots is full).
int32_t PoolFrame(ParticlePool& pool)
{
    int32_t started = 0;
    for (int32_t index = 0; index < kStartsPerFrame; ++index) {
        BenchParticle* const particle = pool.AppendNewObject();
        if (particle == nullptr)
            continue;
        particle->Start(index);
        ++started;
    }
    pool.Update();
    return started;
}

// The same elements in a vector: appended, walked, and the ended ones erased.
void VectorFrame(std::vector<BenchParticle>& particles, int32_t count)
{
    for (int32_t index = 0; index < count; ++index) {
        particles.emplace_back();
        particles.back().Start(index);
    }
    for (BenchParticle& particle : particles) {
        if (particle.active)
            particle.Update();
    }
    std::erase_if(particles, [](const BenchParticle& particle) { return !particle.active; });
}

void BM_PoolFrame(benchmark::State& state)
{
    ParticlePool pool;
    if (!PreparePool(pool)) {
        state.SkipWithError("allocation failed");
        return;
    }
    int64_t started = 0;
    for (auto _ : state) {
        started += PoolFrame(pool);
        benchmark::ClobberMemory();
    }
    state.counters["started_per_frame"] = benchmark::Counter(static_cast<double>(started), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolFrame)->Unit(benchmark::kMicrosecond);

void BM_VectorFrame(benchmark::State& state)
{
    std::vector<BenchParticle> particles;
    particles.reserve(PoolCapacity::kParticle);
    for (auto _ : state) {
        VectorFrame(particles, kStartsPerFrame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VectorFrame)->Unit(benchmark::kMicrosecond);

// Both in the same run, frame by frame, with the vector given exactly as many elements as the pool started.
void BM_PoolAgainstVector(benchmark::State& state)
{
    ParticlePool pool;
    if (!PreparePool(pool)) {
        state.SkipWithError("allocation failed");
        return;
    }
    std::vector<BenchParticle> particles;
    particles.reserve(PoolCapacity::kParticle);
    double poolSeconds = 0.0;
    double vectorSeconds = 0.0;
    int64_t started = 0;
    for (auto _ : state) {
        const auto poolStart = std::chrono::steady_clock::now();
        const int32_t count = PoolFrame(pool);
        benchmark::ClobberMemory();
        const auto vectorStart = std::chrono::steady_clock::now();
        VectorFrame(particles, count);
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        poolSeconds += std::chrono::duration<double>(vectorStart - poolStart).count();
        vectorSeconds += std::chrono::duration<double>(end - vectorStart).count();
        started += count;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["pool_us"] = poolSeconds / frames * 1e6;
    state.counters["vector_us"] = vectorSeconds / frames * 1e6;
    state.counters["ratio"] = vectorSeconds > 0.0 ? poolSeconds / vectorSeconds : 0.0;
    state.counters["started_per_frame"] = static_cast<double>(started) / frames;
}
BENCHMARK(BM_PoolAgainstVector)->Unit(benchmark::kMicrosecond);

} // namespace
