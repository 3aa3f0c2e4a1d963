// Fuzz target: hostile map and layer records through the layer readers and the map manager's checks, and every
// layer a reader keeps written back and read again.
#include "map/AirBarrierLayer.h"
#include "map/AmbientSoundLayer.h"
#include "map/BackgroundLayer.h"
#include "map/BossLayer.h"
#include "map/ExtraLayer.h"
#include "map/GroundUnitLayer.h"
#include "map/LayerRecordLayouts.h"
#include "map/MapConnections.h"
#include "map/MapFamilyConnections.h"
#include "map/MapManager.h"
#include "map/MapPropertiesResource.h"
#include "map/ParticleLayer.h"
#include "map/TileLayer.h"
#include "map/TypeLayer.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Input: a first byte choosing the record kind (0 to 8 the layers, 9 a map record whose layers are then built),
// then the record's bytes. A layer that accepts the record must write a record that reads back to the same bytes;
// the process-wide byte order must never change; a map record that survives the checks must hold terminated texts.

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

uint32_t FixedTicks()
{
    return 1;
}

std::unique_ptr<MResource> Resource(uint32_t type, const uint8_t* data, size_t size)
{
    auto resource = std::make_unique<MResource>();
    const uint8_t none = 0;
    if (!resource->CreateResource(type, 1, "fuzz", static_cast<uint32_t>(size), size > 0 ? data : &none))
        return nullptr;
    return resource;
}

// Reads, writes back, reads the written record and writes it again: both writes must be the same bytes.
template <typename Read, typename Write>
void RoundTrip(const MResource& record, Read&& read, Write&& write)
{
    if (!read(record))
        return;
    const std::unique_ptr<MResource> first(write());
    Require(first != nullptr);
    Require(read(*first));
    const std::unique_ptr<MResource> second(write());
    Require(second != nullptr && second->GetResourceLength() == first->GetResourceLength());
    Require(memcmp(first->GetResourceDataPointer(), second->GetResourceDataPointer(), first->GetResourceLength()) == 0);
}

// A count word of a layer record's head as the layer reads it: a word above 65535 is in the other byte order.
uint32_t HeadCount(const uint8_t* data, size_t size, size_t offset)
{
    uint32_t word = 0;
    if (offset + sizeof(word) > size)
        return 0;
    memcpy(&word, data + offset, sizeof(word));
    return word > 0xFFFFu ? __builtin_bswap32(word) : word;
}

void FuzzMap(const uint8_t* data, size_t size)
{
    (void)mapManager.DeleteResources(0, 0xFFFFFFFE);
    auto record = Resource(MapPropertiesResource::kType, data, size);
    if (record == nullptr)
        return;
    record->SetResourceID(MapManager::kFirstID);
    if (!mapManager.AddResourceSorted(record.get()))
        return;
    (void)record.release();
    mapManager.CheckMapRecords();
    const MapPropertiesResource* map = mapManager.GetMapRecord(0);
    if (map == nullptr)
        return;
    Require(memchr(map->name, 0, sizeof(map->name)) != nullptr);
    Require(memchr(map->author, 0, sizeof(map->author)) != nullptr);
    (void)mapManager.GetMapName(0);
    // Lattices up to 2048 nodes (the generated maps' reach 352) keep each run short; the limits themselves are the
    // layers' tests.
    if (static_cast<uint64_t>(map->horizontalNodes) * map->verticalNodes <= 2048)
        (void)mapManager.ExtractMapProperties(0, MapLayers::Globals());
    double width = 0.0;
    (void)mapManager.GetMapSize(0, &width, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        MapFamilyConnections::tickCount = &FixedTicks;
        MapConnections::Install();
        return true;
    }();
    (void)installed;
    if (size < 1)
        return 0;
    const uint8_t kind = data[0] % 10;
    ++data;
    --size;
    MFile::currentEndianness = MFile::hostEndianness;
    const uint32_t types[] = {LayerRecordType::kBackground, LayerRecordType::kTile, LayerRecordType::kType,
        LayerRecordType::kExtra, LayerRecordType::kGroundUnit, LayerRecordType::kAirBarrier, LayerRecordType::kBoss,
        LayerRecordType::kParticle, LayerRecordType::kAmbientSound};
    if (kind == 9) {
        FuzzMap(data, size);
    } else {
        const std::unique_ptr<MResource> record = Resource(types[kind], data, size);
        if (record == nullptr)
            return 0;
        // A lattice or tile grid is built whole whatever the record holds (up to a million nodes), and every
        // lattice node makes two triangles: lattices up to 2048 nodes and tile grids up to 8192 cells (the
        // generated maps' reach 1302 and 4920) keep each run short, and the limits themselves are the layers' tests.
        if (kind <= 1
            && static_cast<uint64_t>(HeadCount(data, size, offsetof(GridLayerRecordHead, across)))
                    * HeadCount(data, size, offsetof(GridLayerRecordHead, down))
                > (kind == 0 ? 2048u : 8192u))
            return 0;
        switch (kind) {
        case 0:
            RoundTrip(*record, [](const MResource& r) { return backgroundLayer0.InitializeLayerFromResource(&r, 30000); },
                      [] { return backgroundLayer0.GetBackgroundLayerResource(10000, "fuzz"); });
            break;
        case 1:
            RoundTrip(*record, [](const MResource& r) { return tileLayer.InitializeLayerFromResource(&r, 40000); },
                      [] { return tileLayer.GetTileLayerResource(40000, "fuzz"); });
            break;
        case 2:
            // A type grid is allocated and scanned whole whatever the record holds; grids up to 8192 cells (the
            // generated maps' reach 4920) keep each run short, and the limits themselves are the layer's tests.
            if (static_cast<uint64_t>(HeadCount(data, size, offsetof(TypeLayerRecordHead, columns)))
                    * HeadCount(data, size, offsetof(TypeLayerRecordHead, rows))
                > 8192)
                break;
            RoundTrip(*record, [](const MResource& r) { return typeLayer.InitializeLayerFromResource(&r); },
                      [] { return typeLayer.GetTypeLayerResource(80000, "fuzz"); });
            if (typeLayer.IsInitialized()) {
                double x = 0.0;
                double y = 0.0;
                (void)typeLayer.GetRandomAvailableTypeArea(TypeLayer::kCarrierArea, &x, &y);
                (void)typeLayer.IsWaterLocation(x, y);
            }
            break;
        case 3:
            RoundTrip(*record, [](const MResource& r) { return extraLayer.InitializeLayerFromResource(&r, 20000); },
                      [] { return extraLayer.GetExtraLayerResource(50000, "fuzz"); });
            break;
        case 4:
            RoundTrip(*record, [](const MResource& r) { return groundUnitLayer.InitializeLayerFromResource(&r); },
                      [] { return groundUnitLayer.GetGroundUnitLayerResource(60000, "fuzz"); });
            break;
        case 5:
            RoundTrip(*record, [](const MResource& r) { return airBarrierLayer.InitializeLayerFromResource(&r); },
                      [] { return airBarrierLayer.GetAirBarrierLayerResource(70000, "fuzz"); });
            break;
        case 6:
            RoundTrip(*record, [](const MResource& r) { return bossLayer.InitializeLayerFromResource(&r); },
                      [] { return bossLayer.GetBossLayerResource(90000, "fuzz"); });
            break;
        case 7:
            RoundTrip(*record, [](const MResource& r) { return particleLayer.InitializeLayerFromResource(&r); },
                      [] { return particleLayer.GetParticleLayerResource(90000, "fuzz"); });
            break;
        default:
            RoundTrip(*record, [](const MResource& r) { return ambientSoundLayer.InitializeLayerFromResource(&r); },
                      [] { return ambientSoundLayer.GetAmbientSoundLayerResource(100000, "fuzz"); });
            if (ambientSoundLayer[7] != nullptr)
                Require(ambientSoundLayer[7]->tableIndex < AmbientSoundLayer::kTableSlots);
            break;
        }
    }
    Require(MFile::currentEndianness == MFile::hostEndianness);
    return 0;
}
