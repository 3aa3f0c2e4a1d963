// Lookup cost of the resource store at the size of a large family: 2,000 records.
#include "foundation/MResource.h"
#include "foundation/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Record count, also passed to Initialize as the store's size, so the store is full after setup.
constexpr uint32_t kEntries = 2000;
const uint32_t kType = MResource::MakeType("BNCH");

// IDs from 1000 up with uneven gaps, as editors leave them.
uint32_t IdAt(uint32_t n)
{
    // The IDs strictly increase with gaps alternating 4 and 2, for example n = 0, 1, 2, 3 give
    // 1000, 1004, 1006, 1010, so no two records share an ID.
    return 1000 + n * 3 + (n % 2);
}

ResourceManager& Store()
{
    // A function-local static, built on the first call and shared by all four benchmarks; the
    // IsInitialized check keeps later calls from filling it again.
    static ResourceManager store;
    if (!store.IsInitialized()) {
        (void)store.Initialize(kType, 1000, kEntries);
        const uint8_t data[16] = {};
        for (uint32_t n = 0; n < kEntries; ++n) {
            // A record is deleted here only when it cannot be created or added; otherwise it is
            // left in the store, not freed here.
            auto* resource = new MResource;
            if (!resource->CreateResource(kType, IdAt(n), "bench", sizeof(data), data) || !store.AddResourceSorted(resource))
                delete resource;
        }
    }
    return store;
}

// A fixed, scattered visiting order so the probes do not walk the array in order.
std::vector<uint32_t> VisitOrder(bool present)
{
    std::vector<uint32_t> ids;
    for (uint32_t n = 0; n < kEntries; ++n) {
        // 769 is prime and does not divide 2000, so k takes every value 0 to 1999 exactly once,
        // for example n = 1, 2, 3 give 769, 1538, 307.
        const uint32_t k = (n * 769) % kEntries;
        // An absent ID falls inside the gap after IdAt(k): even k adds 2 (k = 0 gives 1002,
        // between 1000 and 1004), odd k adds 1 (k = 1 gives 1005, between 1004 and 1006); k = 1999
        // gives 6999, past the largest ID.
        ids.push_back(present ? IdAt(k) : IdAt(k) + 2 - (k % 2));
    }
    return ids;
}

void BM_GetResourceIndexPresent(benchmark::State& state)
{
    const ResourceManager& store = Store();
    const std::vector<uint32_t> ids = VisitOrder(true);
    size_t next = 0;
    for (auto _ : state) {
        uint32_t index = 0;
        // Both the result and the written index go through DoNotOptimize, so the lookup cannot be
        // dropped as unused.
        benchmark::DoNotOptimize(store.GetResourceIndex(ids[next], &index));
        benchmark::DoNotOptimize(index);
        // Wraps to the first ID after the last, so the run can take more iterations than there are
        // IDs.
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_GetResourceIndexPresent);

void BM_GetResourceIndexAbsent(benchmark::State& state)
{
    const ResourceManager& store = Store();
    const std::vector<uint32_t> ids = VisitOrder(false);
    size_t next = 0;
    for (auto _ : state) {
        uint32_t index = 0;
        benchmark::DoNotOptimize(store.GetResourceIndex(ids[next], &index));
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_GetResourceIndexAbsent);

void BM_GetResourceFromResourceID(benchmark::State& state)
{
    const ResourceManager& store = Store();
    const std::vector<uint32_t> ids = VisitOrder(true);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetResourceFromResourceID(ids[next]));
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_GetResourceFromResourceID);

// The linear presence test, for comparison with the binary search.
void BM_ResourceExists(benchmark::State& state)
{
    const ResourceManager& store = Store();
    const std::vector<uint32_t> ids = VisitOrder(true);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.ResourceExists(ids[next]));
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_ResourceExists);

} // namespace
