// Helpers for the map tests.
#include "MapTestSupport.h"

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
#include "map/ParticleLayer.h"
#include "map/TileLayer.h"
#include "map/TypeLayer.h"

#include "shell/ScenarioConnections.h"

#include <cstring>

// Declared only so the fake pools can use pointers to them as handles.
class GroundUnit;
class AirBarrier;

namespace maptest {

// Uses EXPECT rather than ASSERT, so a failed creation is reported but the resource is still
// returned to the caller.
std::unique_ptr<MResource> Record(uint32_t type, uint32_t id, const std::vector<uint8_t>& bytes)
{
    auto resource = std::make_unique<MResource>();
    EXPECT_TRUE(resource->CreateResource(type, id, "test record", static_cast<uint32_t>(bytes.size()), bytes.data()));
    return resource;
}

// Copies exactly GetResourceLength bytes starting at the resource's data pointer.
std::vector<uint8_t> Bytes(const MResource& resource)
{
    const uint8_t* data = resource.GetResourceDataPointer();
    return std::vector<uint8_t>(data, data + resource.GetResourceLength());
}

// Starts from a zero-filled record and stamps the header with the given version. It then appends
// the record in the requested byte order. The description is always the fixed test text.
std::vector<uint8_t> MapRecord(const char* name, uint32_t h, uint32_t v, uint32_t w, uint32_t t, uint32_t endianness,
                               uint32_t version)
{
    MapPropertiesResource record {};
    record.header = ResourceVersionHeader::Make(MapPropertiesResource::kType, version);
    // Copies at most size - 1 bytes; the zero fill keeps the last byte a terminator even for a
    // long name.
    strncpy(record.name, name, sizeof(record.name) - 1);
    strncpy(record.description, "A map for the tests.", sizeof(record.description) - 1);
    record.horizontalNodes = h;
    record.verticalNodes = v;
    record.triangleWidth = w;
    record.triangleHeight = t;
    std::vector<uint8_t> bytes;
    LayerRecordWriter::Append(bytes, record, endianness);
    return bytes;
}

namespace {

// A constant tick source, so every read of the tick count gives the same value in every run.
uint32_t FixedTicks()
{
    return 4242;
}

} // namespace

// Resets the three background layers and the eight other global layers, eleven in all. It then
// deletes the records of the map manager and of each store from BackgroundLayers through
// AmbientSoundLayers. The loop relies on those store values being contiguous. Stores with no
// manager connected are skipped.
void MapTest::ClearMapLibrary()
{
    for (BackgroundLayer* layer : {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2})
        layer->Reset();
    tileLayer.Reset();
    typeLayer.Reset();
    extraLayer.Reset();
    groundUnitLayer.Reset();
    airBarrierLayer.Reset();
    particleLayer.Reset();
    bossLayer.Reset();
    ambientSoundLayer.Reset();
    (void)mapManager.DeleteResources(0, 0xFFFFFFFE);
    for (uint32_t store = static_cast<uint32_t>(ScenarioConnections::Store::BackgroundLayers);
         store <= static_cast<uint32_t>(ScenarioConnections::Store::AmbientSoundLayers); ++store) {
        if (ResourceManager* manager = ScenarioConnections::GetStore(static_cast<ScenarioConnections::Store>(store)))
            (void)manager->DeleteResources(0, 0xFFFFFFFE);
    }
}

// The tick source is set after DisconnectAll because disconnecting clears it; the FakePools
// destructor shows this. The byte order is set to the host's first, which TearDown checks against.
void MapTest::SetUp()
{
    MFile::currentEndianness = MFile::hostEndianness;
    MapFamilyConnections::DisconnectAll();
    MapFamilyConnections::tickCount = &FixedTicks;
    MapConnections::Install();
    ClearMapLibrary();
}

// Clears the library before uninstalling, then checks that nothing left the shared byte order
// changed.
void MapTest::TearDown()
{
    ClearMapLibrary();
    MapFamilyConnections::DisconnectAll();
    MapConnections::Uninstall();
    // The layer readers never change the process-wide byte order.
    EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);
}

// The fake callbacks capture nothing, so they reach their pool through this pointer. Only the most
// recently built FakePools is used, and it is null once that pool is destroyed.
FakePools* FakePools::current = nullptr;

namespace {

// Returns the first inactive slot, or null when every slot of the fixed-size pool is taken.
FakePlacedObject* Slot(std::vector<FakePlacedObject>& pool)
{
    for (FakePlacedObject& object : pool) {
        if (!object.active)
            return &object;
    }
    return nullptr;
}

// Handles are the slots' own addresses cast to the family type, so this casts them back.
template <typename Handle>
FakePlacedObject* Object(Handle* handle)
{
    return reinterpret_cast<FakePlacedObject*>(handle);
}

} // namespace

// Each pool holds `capacity` default, inactive objects. The constructor replaces the family
// connections with callbacks that fill and read these slots. The arguments the fakes do not record
// are left unnamed.
FakePools::FakePools(uint32_t capacity) : units(capacity), barriers(capacity)
{
    current = this;
    // A full pool sets the handle to null and returns false; otherwise the slot is filled and
    // marked active.
    MapFamilyConnections::groundUnits.start = [](uint32_t id, double x, double y, double heading, double, double,
                                                  double pathAngle, GroundUnit** unit) {
        FakePlacedObject* slot = Slot(current->units);
        if (slot == nullptr) {
            *unit = nullptr;
            return false;
        }
        *slot = {true, id, x, y, heading, pathAngle, false};
        *unit = reinterpret_cast<GroundUnit*>(slot);
        return true;
    };
    // The path angle changes only when withPath is set. Placing always marks the object as always
    // aware.
    MapFamilyConnections::groundUnits.place = [](GroundUnit* unit, double x, double y, double bearing, double pathAngle,
                                                  double, double, bool withPath) {
        FakePlacedObject* object = Object(unit);
        object->x = x;
        object->y = y;
        object->angle = bearing;
        if (withPath)
            object->pathAngle = pathAngle;
        object->alwaysAware = true;
    };
    // Fixed radii, 40 for a unit and 100 for a barrier.
    MapFamilyConnections::groundUnits.boundingRadius = [](const GroundUnit*) { return 40.0f; };
    // Stopping marks the slot inactive, so Slot can hand it out again.
    MapFamilyConnections::groundUnits.stop = [](GroundUnit* unit) { Object(unit)->active = false; };
    // Both pools count into the same update counter.
    MapFamilyConnections::groundUnits.updatePool = [] { ++current->updates; };
    MapFamilyConnections::airBarriers.start = [](uint32_t id, double x, double y, double angle, AirBarrier** barrier) {
        FakePlacedObject* slot = Slot(current->barriers);
        if (slot == nullptr) {
            *barrier = nullptr;
            return false;
        }
        *slot = {true, id, x, y, angle, 0.0, false};
        *barrier = reinterpret_cast<AirBarrier*>(slot);
        return true;
    };
    MapFamilyConnections::airBarriers.place = [](AirBarrier* barrier, double x, double y, double angle) {
        FakePlacedObject* object = Object(barrier);
        object->x = x;
        object->y = y;
        object->angle = angle;
        object->alwaysAware = true;
    };
    MapFamilyConnections::airBarriers.boundingRadius = [](const AirBarrier*) { return 100.0f; };
    MapFamilyConnections::airBarriers.stop = [](AirBarrier* barrier) { Object(barrier)->active = false; };
    MapFamilyConnections::airBarriers.updatePool = [] { ++current->updates; };
    // Records only how many particles were asked for, summed over calls.
    MapFamilyConnections::particles.startCluster = [](uint32_t, uint32_t count, double, double, double, double) {
        current->particlesStarted += count;
    };
}

// DisconnectAll also clears the tick source, so the fixed one from SetUp is saved and put back for
// the rest of the test.
FakePools::~FakePools()
{
    const auto tickCount = MapFamilyConnections::tickCount;
    MapFamilyConnections::DisconnectAll();
    MapFamilyConnections::tickCount = tickCount;
    current = nullptr;
}

// Fills a freshly initialized manager with one-byte zero records, one per ID, and connects it as
// the given store. The destructor connects null to that store rather than restoring an earlier
// one.
StandInStore::StandInStore(uint32_t storeNumber, uint32_t type, uint32_t firstID, const std::vector<uint32_t>& ids)
    : store(storeNumber)
{
    EXPECT_TRUE(manager.Initialize(type, firstID, 300));
    for (const uint32_t id : ids) {
        auto record = std::make_unique<MResource>();
        const uint8_t byte = 0;
        EXPECT_TRUE(record->CreateResource(type, id, "stand-in", 1, &byte));
        EXPECT_TRUE(manager.AddResourceSorted(record.get()));
        (void)record.release();
    }
    EXPECT_TRUE(ScenarioConnections::ConnectStore(static_cast<ScenarioConnections::Store>(store), &manager));
}

StandInStore::~StandInStore()
{
    (void)ScenarioConnections::ConnectStore(static_cast<ScenarioConnections::Store>(store), nullptr);
}

} // namespace maptest

namespace maptest {

namespace {

// Converts one record in place through its layout. A record that would run past the buffer is left
// unconverted.
template <typename Record>
void SwapAt(std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + sizeof(Record) <= bytes.size())
        (void)recordLayout<Record>.SwapBytes({bytes.data() + offset, sizeof(Record)});
}

// Swaps a head and `count` entries from the head's end; entries whose first word (host order) has bit 15 set are
// followed by a colour.
template <typename Head, typename Entry, bool Coloured>
void SwapList(std::vector<uint8_t>& bytes, uint32_t count)
{
    // The entry's first word is read before swapping, so the colour bit is tested in host order.
    // The loop stops after `count` entries or at the first entry that no longer fits. A colour's
    // bytes are stepped over without being passed to a layout.
    SwapAt<Head>(bytes, 0);
    size_t offset = sizeof(Head);
    for (uint32_t entry = 0; entry < count && offset + sizeof(Entry) <= bytes.size(); ++entry) {
        uint16_t first = 0;
        memcpy(&first, bytes.data() + offset, sizeof(first));
        SwapAt<Entry>(bytes, offset);
        offset += sizeof(Entry);
        if (Coloured && (first & 0x8000) != 0)
            offset += sizeof(LayerEntryColour);
    }
}

// Reads the count from the host-order bytes. It gives zero when the buffer is shorter than the
// head, leaving only the head to convert.
template <typename Head>
uint32_t CountAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t count = 0;
    if (bytes.size() >= sizeof(Head))
        memcpy(&count, bytes.data() + offset, sizeof(count));
    return count;
}

} // namespace

// Counts come from `host`, which stays unchanged while its copy is swapped, so they are read in
// host order. A boss record is one fixed record with no entries.
std::vector<uint8_t> SwapRecordOrder(uint32_t type, const std::vector<uint8_t>& host)
{
    std::vector<uint8_t> bytes = host;
    if (type == LayerRecordType::kBackground || type == LayerRecordType::kTile)
        SwapList<GridLayerRecordHead, GridLayerRecordEntry, true>(bytes, CountAt<GridLayerRecordHead>(host, offsetof(GridLayerRecordHead, entryCount)));
    else if (type == LayerRecordType::kType)
        SwapList<TypeLayerRecordHead, TypeLayerRecordCell, false>(bytes, CountAt<TypeLayerRecordHead>(host, offsetof(TypeLayerRecordHead, cellCount)));
    else if (type == LayerRecordType::kExtra)
        SwapList<ListLayerRecordHead, ExtraLayerRecordEntry, true>(bytes, CountAt<ListLayerRecordHead>(host, offsetof(ListLayerRecordHead, count)));
    else if (type == LayerRecordType::kParticle)
        SwapList<ListLayerRecordHead, ParticleLayerRecordEntry, false>(bytes, CountAt<ListLayerRecordHead>(host, offsetof(ListLayerRecordHead, count)));
    else if (type == LayerRecordType::kAmbientSound)
        SwapList<ListLayerRecordHead, AmbientSoundLayerRecordEntry, false>(bytes, CountAt<ListLayerRecordHead>(host, offsetof(ListLayerRecordHead, count)));
    else if (type == LayerRecordType::kGroundUnit)
        SwapList<PlacementLayerRecordHead, GroundUnitLayerRecordEntry, false>(bytes, CountAt<PlacementLayerRecordHead>(host, offsetof(PlacementLayerRecordHead, count)));
    else if (type == LayerRecordType::kAirBarrier)
        SwapList<PlacementLayerRecordHead, AirBarrierLayerRecordEntry, false>(bytes, CountAt<PlacementLayerRecordHead>(host, offsetof(PlacementLayerRecordHead, count)));
    else if (type == LayerRecordType::kBoss)
        SwapAt<BossLayerPropertiesResource>(bytes, 0);
    return bytes;
}

} // namespace maptest
