// libFuzzer target: hostile bytes as particle, debris, explosion and cloud records through their readers' steps.
#include "display/SpriteManager.h"
#include "effects/CloudManager.h"
#include "effects/DebrisManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The input is split into records: a byte picks the family and the byte order, two give the length.
template <typename Manager>
void Feed(Manager& manager, uint32_t type, uint32_t id, const uint8_t* data, size_t size)
{
    auto resource = std::make_unique<MResource>();
    if (!resource->CreateResource(type, id, "fuzz", static_cast<uint32_t>(size), data))
        return;
    if (manager.AddResource(resource.get()))
        (void)resource.release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        (void)SpriteManager::spriteManager->Initialize();
        return true;
    }();
    (void)ready;
    // Built once; every run leaves the stores empty again (what a run takes it gives back, so the fuzzer sees no
    // growth to check for leaks).
    static ParticleManager particles;
    static DebrisManager debris;
    static ExplosionManager explosions;
    static CloudManager clouds;
    static const bool stores = [] {
        (void)explosions.Initialize();
        return particles.Initialize() && debris.Initialize() && clouds.Initialize();
    }();
    if (!stores)
        return 0;
    uint32_t id = 1000;
    size_t at = 0;
    uint32_t order = MFile::kBigEndian;
    while (at + 3 <= size) {
        const uint8_t selector = data[at];
        const size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2] & 0x07) << 8;
        at += 3;
        const size_t take = length < size - at ? length : size - at;
        order = (selector & 0x10) != 0 ? MFile::kBigEndian : MFile::kLittleEndian;
        switch (selector & 3) {
        case 0:
            Feed(particles, ParticlePropertiesResource::kType, id, data + at, take);
            break;
        case 1:
            Feed(debris, DebrisPropertiesResource::kType, id, data + at, take);
            break;
        case 2:
            Feed(explosions, ExplosionPropertiesResource::kType, id, data + at, take);
            break;
        default:
            Feed(clouds, CloudPropertiesResource::kType, id, data + at, take);
            break;
        }
        ++id;
        at += take;
    }
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = order;
    particles.ProcessRecords();
    debris.ProcessRecords();
    explosions.ProcessRecords();
    clouds.ProcessRecords();
    MFile::currentEndianness = saved;
    (void)particles.DeleteResources(0, 0xFFFFFFFFu);
    (void)debris.DeleteResources(0, 0xFFFFFFFFu);
    (void)explosions.DeleteResources(0, 0xFFFFFFFFu);
    (void)clouds.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
