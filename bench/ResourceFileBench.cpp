// Reading every resource of a large container through GetResource, against a plain sequential read of the file.
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Lengths are drawn uniformly from 0..9999, so with 10000 resources the mean gives the 50 MB
// stated below.
constexpr uint32_t kResourceCount = 10000;
constexpr uint32_t kAverageLength = 5000; // about 50 MB of data in all
constexpr const char* kFileName = "Bench.kstv";

// The container, written once per run into a temporary folder that is removed at exit.
struct Fixture {
    std::filesystem::path folderPath;
    MPath folder;
    std::vector<std::pair<uint32_t, uint32_t>> keys; // (type, ID) in table order
    // This is the size on disk, table included, and both throughput benchmarks use it as their
    // byte count.
    int64_t fileSize = 0;
};

// The fixture is built on the first call and returned as it stands afterwards. Any failure aborts,
// because no benchmark can run without the file.
const Fixture& GetFixture()
{
    static Fixture fixture;
    if (fixture.folder.IsInitialized())
        return fixture;
    static const BenchFolder temporary("bench");
    if (temporary.Path().empty())
        std::abort();
    fixture.folderPath = temporary.Path();
    if (!fixture.folder.InitializePathFromDirectoryFSRef(&fixture.folderPath))
        std::abort();

    // Resource i gets type i % 6 and ID 1000 + i / 6, so every (type, ID) pair is unique; for
    // example, i = 13 gives the second type with ID 1002.
    const uint32_t types[] = {MResource::MakeType("SPRT"), MResource::MakeType("SNDS"), MResource::MakeType("EAIR"),
                              MResource::MakeType("BMAP"), MResource::MakeType("LYRT"), MResource::MakeType("TEXT")};
    std::mt19937 random(42);
    // One random buffer of 10000 bytes serves as the data for all resources. Every length is below
    // its size, and seed 42 makes the file the same on each run.
    std::vector<uint8_t> data(2 * kAverageLength);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    MResourceFile container;
    if (!container.CreateResourceFile(&fixture.folder, kFileName))
        std::abort();
    for (uint32_t i = 0; i < kResourceCount; ++i) {
        const uint32_t type = types[i % std::size(types)];
        const uint32_t id = 1000 + i / static_cast<uint32_t>(std::size(types));
        const uint32_t length = static_cast<uint32_t>(random() % (2 * kAverageLength));
        MResource resource;
        if (!resource.CreateResource(type, id, "benchmark resource", length, data.data()) ||
            !container.AddNewResource(&resource))
            std::abort();
    }
    if (!container.CloseResourceFile())
        std::abort();

    // The keys are read back through the table after reopening, so ReadEveryResource visits them
    // in the container's own order rather than in creation order.
    if (!container.OpenResourceFile(&fixture.folder, kFileName))
        std::abort();
    for (uint32_t index = 0; index < kResourceCount; ++index) {
        uint32_t type = 0;
        uint32_t id = 0;
        uint32_t length = 0;
        if (!container.GetResourceInformation(index, &type, &id, &length))
            std::abort();
        fixture.keys.emplace_back(type, id);
    }
    if (!container.CloseResourceFile())
        std::abort();
    fixture.fileSize = static_cast<int64_t>(std::filesystem::file_size(fixture.folderPath / kFileName));
    return fixture;
}

// Reads the whole file in 1 MiB blocks; answers the number of bytes read.
int64_t PlainRead(const Fixture& fixture)
{
    // The static 1 MiB buffer is reused across calls. The loop ends on end of file or on an error,
    // and only the bytes read are counted.
    static std::vector<uint8_t> buffer(1 << 20);
    const int descriptor = open((fixture.folderPath / kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        std::abort();
    int64_t total = 0;
    ssize_t got = 0;
    while ((got = read(descriptor, buffer.data(), buffer.size())) > 0)
        total += got;
    close(descriptor);
    benchmark::DoNotOptimize(buffer.data());
    return total;
}

// Opens the container and reads every resource by type and ID; answers the bytes of data read.
int64_t ReadEveryResource(const Fixture& fixture)
{
    // The container is opened and closed inside each call, so that cost falls inside the timed
    // loop.
    MResourceFile container;
    if (!container.OpenResourceFile(&fixture.folder, kFileName))
        std::abort();
    int64_t total = 0;
    for (const auto& [type, id] : fixture.keys) {
        // Each resource is deleted at the end of its loop turn, so at most one is held at a time.
        const std::unique_ptr<MResource> resource(container.GetResource(type, id));
        if (resource == nullptr)
            std::abort();
        benchmark::DoNotOptimize(resource->GetResourceDataPointer());
        total += resource->GetResourceLength();
    }
    if (!container.CloseResourceFile())
        std::abort();
    return total;
}

double Seconds(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlainSequentialRead(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    // The untimed first read loads the page cache, so every timed read hits cached pages.
    PlainRead(fixture); // into the page cache
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(fixture));
    state.SetBytesProcessed(state.iterations() * fixture.fileSize);
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);

void BM_GetResourceEveryResource(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    PlainRead(fixture);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadEveryResource(fixture));
    // The file size is reported here too, although ReadEveryResource counts only data bytes, so
    // the two throughputs compare over the same byte count.
    state.SetBytesProcessed(state.iterations() * fixture.fileSize);
}
BENCHMARK(BM_GetResourceEveryResource)->Unit(benchmark::kMillisecond);

// Both reads in each iteration, so the ratio compares them under the same conditions in the same run.
void BM_GetResourceAgainstPlainRead(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    PlainRead(fixture);
    double plain = 0;
    double resources = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainRead(fixture));
        plain += Seconds(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadEveryResource(fixture));
        resources += Seconds(start);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = 1000.0 * plain / iterations;
    state.counters["getresource_ms"] = 1000.0 * resources / iterations;
    // For example, 20 ms plain and 60 ms through GetResource give a ratio of 3.0; a run with no
    // plain time reports 0.
    state.counters["ratio"] = plain > 0 ? resources / plain : 0;
    state.counters["file_MB"] = static_cast<double>(fixture.fileSize) / 1e6;
    state.counters["resources"] = static_cast<double>(fixture.keys.size());
}
BENCHMARK(BM_GetResourceAgainstPlainRead)->Unit(benchmark::kMillisecond);

} // namespace
