// The layer records read from either byte order, written back unchanged, and refused or bounded when malformed.
#include "MapTestSupport.h"

#include "LogCapture.h"

#include "map/AirBarrierLayer.h"
#include "map/AmbientSoundLayer.h"
#include "map/BackgroundLayer.h"
#include "map/BossLayer.h"
#include "map/ExtraLayer.h"
#include "map/GroundUnitLayer.h"
#include "map/LayerRecordLayouts.h"
#include "map/LayerRecordWriter.h"
#include "map/ParticleLayer.h"
#include "map/TileLayer.h"
#include "map/TypeLayer.h"

#include "shell/ScenarioConnections.h"

#include <functional>
#include <string>
#include <utility>

namespace {

using maptest::Bytes;
using maptest::ForeignOrder;
using maptest::Record;
using Writer = LayerRecordWriter;

// One kind of layer record: its contents written in an order, how a layer reads it and writes it back.
struct RecordCase {
    // Shown by SCOPED_TRACE so a failure names the layer.
    const char* name;
    // The record type given to the test record and expected on the resource written back.
    uint32_t type;
    // Produces the record's bytes in the given byte order, so one case can be stored in both
    // orders.
    std::function<std::vector<uint8_t>(uint32_t endianness)> write;
    // Builds the shared layer from a record and reports whether the layer accepted it.
    std::function<bool(const MResource&)> read;
    // Returns the layer's record as a new resource, which the caller holds in a unique_ptr and
    // deletes.
    std::function<MResource*()> writeBack;
};

// A grid of 6 x 5 nodes, each 64 wide and 48 tall, holding two untextured nodes.
std::vector<uint8_t> BackgroundContents(uint32_t endianness)
{
    // Untextured nodes are stored only for their displacement; one of them also has a colour.
    std::vector<Writer::GridEntry> entries(2);
    // Node (1, 2) is displaced by (2, -3) and left fully white.
    entries[0] = {GridLayerRecordHead::kNoImage, 1, 2, 2, -3, {255, 255, 255, 255}};
    // Node (3, 3) is displaced by one step in x and given the colour (10, 20, 30, 40), checked
    // after reading.
    entries[1] = {GridLayerRecordHead::kNoImage, 3, 3, 1, 0, {10, 20, 30, 40}};
    return Writer::WriteGrid(LayerRecordType::kBackground, 6, 5, 64, 48, entries, endianness);
}

// A 5 x 4 grid of 64 x 32 cells, stored row by row, so index 7 is column 2 of row 1.
std::vector<uint8_t> TypeContents(uint32_t endianness)
{
    std::vector<uint16_t> flags(5 * 4, 0);
    // Cell (0, 0) is water, the cell the water queries read.
    flags[0] = TypeLayer::kWater;
    flags[7] = TypeLayer::kCarrierArea | TypeLayer::kGroundBossArea;
    // The last cell, row 3 column 4, carries a bit outside the named flags, which must survive the
    // round trip.
    flags[19] = 0x0100;
    return Writer::WriteType(5, 4, 64, 32, flags, endianness);
}

// Boss slots hold per-placement on flags and coordinates; only placements whose flag is exactly 1
// are answered by the queries.
BossLayerPropertiesResource BossContents()
{
    BossLayerPropertiesResource record {};
    record.header = ResourceVersionHeader::Make(LayerRecordType::kBoss, ResourceVersionHeader::kFirstVersion);
    record.bosses[0].inUse = 1;
    record.bosses[0].on[0] = 1;
    // Ground boss placement 0 at (100.5, 200).
    record.bosses[0].x[0] = 100.5f;
    record.bosses[0].y[0] = 200.0f;
    record.bosses[3].inUse = 1;
    record.bosses[3].on[4] = 1;
    // Placement 4 of boss slot 3, queried as kRogue.
    record.bosses[3].x[4] = -50.0f;
    record.bosses[1].on[5] = 1; // beyond the queried slots, still counted in use
    record.bosses[1].inUse = 1;
    record.bosses[2].on[1] = 2; // not exactly 1: off
    record.teleporters.inUse = 1;
    // Teleporter placement 19 at (3000, 4000).
    record.teleporters.on[19] = 1;
    record.teleporters.x[19] = 3000.0f;
    record.teleporters.y[19] = 4000.0f;
    // A pattern in the reserved bytes makes the byte comparison fail if a layer zeroes or drops
    // them.
    for (uint32_t byte = 0; byte < sizeof(record.reserved); ++byte)
        record.reserved[byte] = static_cast<uint8_t>(byte * 7);
    return record;
}

std::vector<uint8_t> ParticleContents(uint32_t endianness)
{
    // Each emitter names a record, a point and a rate; the third names record 5.
    return Writer::WriteParticles({{1000, -100, 250, 8, {}}, {1001, 3000, 40, 30, {}}, {5, 0, 0, 1, {}}}, endianness);
}

std::vector<uint8_t> AmbientContents(uint32_t endianness)
{
    // Each entry names a resource, a point and two further values, the second read as the emission
    // strength.
    return Writer::WriteAmbientSounds({{20000, 500, 600, 100, 250, {}}, {20001, -5, 7, 50, 100, {}}}, endianness);
}

std::vector<uint8_t> GroundContents(uint32_t endianness)
{
    // The second unit sits at a negative x with its remaining values zero.
    return Writer::WriteGroundUnits({{1000, 512.5f, 256.0f, 1.5f, 0.5f, 300.0f, 64.0f, {}},
                                        {1001, -0.5f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, {}}},
                                    endianness);
}

std::vector<uint8_t> AirContents(uint32_t endianness)
{
    // Two barriers with differing angles.
    return Writer::WriteAirBarriers({{1000, 1024.0f, 900.0f, 0.75f, {}}, {1002, 10.0f, 20.0f, 3.0f, {}}}, endianness);
}

// Every case works on the shared layer objects, so the cases run one after another, never side by
// side.
std::vector<RecordCase> Cases()
{
    return {
        {"background", LayerRecordType::kBackground, BackgroundContents,
            [](const MResource& r) { return backgroundLayer0.InitializeLayerFromResource(&r, 30000); },
            [] { return backgroundLayer0.GetBackgroundLayerResource(10000, "test"); }},
        {"type", LayerRecordType::kType, TypeContents,
            [](const MResource& r) { return typeLayer.InitializeLayerFromResource(&r); },
            [] { return typeLayer.GetTypeLayerResource(80000, "test"); }},
        {"boss", LayerRecordType::kBoss, [](uint32_t e) { return Writer::WriteBoss(BossContents(), e); },
            [](const MResource& r) { return bossLayer.InitializeLayerFromResource(&r); },
            [] { return bossLayer.GetBossLayerResource(90000, "test"); }},
        {"particle", LayerRecordType::kParticle, ParticleContents,
            [](const MResource& r) { return particleLayer.InitializeLayerFromResource(&r); },
            [] { return particleLayer.GetParticleLayerResource(90000, "test"); }},
        {"ambient sound", LayerRecordType::kAmbientSound, AmbientContents,
            [](const MResource& r) { return ambientSoundLayer.InitializeLayerFromResource(&r); },
            [] { return ambientSoundLayer.GetAmbientSoundLayerResource(100000, "test"); }},
        {"ground unit", LayerRecordType::kGroundUnit, GroundContents,
            [](const MResource& r) { return groundUnitLayer.InitializeLayerFromResource(&r); },
            [] { return groundUnitLayer.GetGroundUnitLayerResource(60000, "test"); }},
        {"air barrier", LayerRecordType::kAirBarrier, AirContents,
            [](const MResource& r) { return airBarrierLayer.InitializeLayerFromResource(&r); },
            [] { return airBarrierLayer.GetAirBarrierLayerResource(70000, "test"); }},
    };
}

class LayerRecordsTest : public maptest::MapTest {};

// Whatever order a record is stored in, the layer reads it and writes it back in host order.
TEST_F(LayerRecordsTest, EveryLayerReadsBothByteOrdersAndWritesTheHostRecordBack)
{
    for (const RecordCase& kind : Cases()) {
        SCOPED_TRACE(kind.name);
        // The host-order bytes are what every write-back must equal, whichever order was stored.
        const std::vector<uint8_t> host = kind.write(MFile::hostEndianness);
        for (const uint32_t order : {MFile::hostEndianness, ForeignOrder()}) {
            const std::vector<uint8_t> stored = kind.write(order);
            const auto record = Record(kind.type, 1, stored);
            // Built twice, as the scenario load and a level start do: the record stays as it was stored.
            for (int build = 0; build < 2; ++build) {
                ASSERT_TRUE(kind.read(*record));
                // Reading must not turn the stored bytes round in place: the resource still holds
                // exactly what was stored.
                EXPECT_EQ(Bytes(*record), stored);
                const std::unique_ptr<MResource> written(kind.writeBack());
                ASSERT_NE(written, nullptr);
                EXPECT_EQ(written->GetResourceType(), kind.type);
                // The written record is the host-order record, not a copy of the stored bytes.
                EXPECT_EQ(Bytes(*written), host);
            }
        }
    }
}

// A second record of the same grid size must leave no displacement or colour from the first.
TEST_F(LayerRecordsTest, AGridBuiltAgainAtTheSameSizeKeepsNothingOfTheRecordBefore)
{
    // The first record displaces and colours cells the second leaves alone.
    std::vector<Writer::GridEntry> first(2);
    first[0] = {GridLayerRecordHead::kNoImage, 0, 0, 3, -3, {1, 2, 3, 4}};
    first[1] = {GridLayerRecordHead::kNoImage, 4, 2, -2, 1, {9, 9, 9, 9}};
    std::vector<Writer::GridEntry> second(1);
    second[0] = {GridLayerRecordHead::kNoImage, 3, 3, 1, 0, {10, 20, 30, 40}};
    // The displacement, colour and position values compared for one cell of either kind of layer.
    struct Cell {
        int16_t offsetX, offsetY;
        uint8_t red, alpha;
        float x, baseX;
    };
    // One kind of grid layer: its record type, how it reads a record, and how one cell is fetched
    // from it.
    struct Kind {
        const char* name;
        uint32_t type;
        std::function<bool(const MResource&)> read;
        std::function<Cell(uint32_t column, uint32_t row)> cell;
    };
    const Kind kinds[] = {
        {"background", LayerRecordType::kBackground,
            [](const MResource& r) { return backgroundLayer0.InitializeLayerFromResource(&r, 30000); },
            [](uint32_t column, uint32_t row) {
                const BackgroundLayer::BackgroundLayerNode& n = *backgroundLayer0.GetNode(column, row);
                return Cell {n.offsetX, n.offsetY, n.red, n.alpha, n.x, n.baseX};
            }},
        {"tile", LayerRecordType::kTile, [](const MResource& r) { return tileLayer.InitializeLayerFromResource(&r, 40000); },
            [](uint32_t column, uint32_t row) {
                const TileLayer::TileLayerTile& t = *tileLayer.GetTile(column, row);
                return Cell {t.offsetX, t.offsetY, t.red, t.alpha, t.x, t.baseX};
            }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Both records describe the same 6 x 5 grid of 64 x 48 cells; only their entries differ.
        const auto before = Record(kind.type, 1, Writer::WriteGrid(kind.type, 6, 5, 64, 48, first, MFile::hostEndianness));
        const auto after = Record(kind.type, 2, Writer::WriteGrid(kind.type, 6, 5, 64, 48, second, MFile::hostEndianness));
        ASSERT_TRUE(kind.read(*before));
        ASSERT_TRUE(kind.read(*after));
        // Cells (0, 0) and (4, 2) were set only by the first record, so they must be back at the
        // defaults: no displacement, red and alpha at 255, x at its base.
        for (const auto& [column, row] : {std::pair {0u, 0u}, std::pair {4u, 2u}}) {
            const Cell cell = kind.cell(column, row);
            EXPECT_EQ(cell.offsetX, 0) << column << "," << row;
            EXPECT_EQ(cell.offsetY, 0) << column << "," << row;
            EXPECT_EQ(cell.red, 255) << column << "," << row;
            EXPECT_EQ(cell.alpha, 255) << column << "," << row;
            EXPECT_EQ(cell.x, cell.baseX) << column << "," << row;
        }
        // Cell (3, 3) holds what the second record gave it.
        const Cell kept = kind.cell(3, 3);
        EXPECT_EQ(kept.offsetX, 1);
        EXPECT_EQ(kept.alpha, 40);
    }
}

TEST_F(LayerRecordsTest, AGridReadAfterAnotherOfAnySizeIsTheGridReadIntoAnEmptyLayer)
{
    // The first grid displaces and colours cells all over; the next reads into what its arrays held, larger or
    // smaller, with another row length.
    std::vector<Writer::GridEntry> first;
    // Every third column of a 12 x 9 grid, rows 0 to 8: columns 0, 3, 6 and 9, 36 entries in all.
    for (uint16_t row = 0; row < 9; ++row) {
        for (uint16_t column = 0; column < 10; column += 3)
            first.push_back({GridLayerRecordHead::kNoImage, column, row, 3, -2, {1, 2, 3, 4}});
    }
    std::vector<Writer::GridEntry> second(1);
    second[0] = {GridLayerRecordHead::kNoImage, 2, 3, -1, 2, {10, 20, 30, 40}};
    // Every cell's bytes (plain data: a triangle is cleared whole, its padding too, when it is built).
    struct Kind {
        const char* name;
        uint32_t type;
        std::function<bool(const MResource&)> read;
        std::function<void()> reset;
        std::function<std::vector<uint8_t>()> cells;
    };
    // Appends an item's raw bytes, padding included, so equal byte runs mean equal cells.
    const auto append = [](std::vector<uint8_t>& bytes, const auto* item) {
        const auto* at = reinterpret_cast<const uint8_t*>(item);
        bytes.insert(bytes.end(), at, at + sizeof(*item));
    };
    const Kind kinds[] = {
        {"background", LayerRecordType::kBackground,
            [](const MResource& r) { return backgroundLayer0.InitializeLayerFromResource(&r, 30000); },
            [] { backgroundLayer0.Reset(); },
            [&] {
                std::vector<uint8_t> bytes;
                // Nodes, then triangles, in the layer's current dimensions, so a grid of another
                // size yields another length.
                for (uint32_t row = 0; row < backgroundLayer0.GetNodesDown(); ++row) {
                    for (uint32_t column = 0; column < backgroundLayer0.GetNodesAcross(); ++column)
                        append(bytes, backgroundLayer0.GetNode(column, row));
                }
                for (uint32_t row = 0; row < backgroundLayer0.GetTriangleRows(); ++row) {
                    for (uint32_t column = 0; column < backgroundLayer0.GetTrianglesAcross(); ++column)
                        append(bytes, backgroundLayer0.GetTriangle(column, row));
                }
                return bytes;
            }},
        {"tile", LayerRecordType::kTile, [](const MResource& r) { return tileLayer.InitializeLayerFromResource(&r, 40000); },
            [] { tileLayer.Reset(); },
            [&] {
                std::vector<uint8_t> bytes;
                for (uint32_t row = 0; row < tileLayer.GetRows(); ++row) {
                    for (uint32_t column = 0; column < tileLayer.GetColumns(); ++column)
                        append(bytes, tileLayer.GetTile(column, row));
                }
                return bytes;
            }},
    };
    // Grid sizes smaller than, between and larger than the first record's 12 x 9.
    const std::pair<uint32_t, uint32_t> sizes[] = {{4, 4}, {6, 5}, {12, 9}, {14, 11}};
    for (const Kind& kind : kinds) {
        for (const auto& [across, down] : sizes) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(across) + "x" + std::to_string(down));
            // The first record is 12 x 9 with 64 x 48 cells; the second varies in size and uses 32
            // x 40 cells.
            const auto before = Record(kind.type, 1, Writer::WriteGrid(kind.type, 12, 9, 64, 48, first, MFile::hostEndianness));
            const auto after =
                Record(kind.type, 2, Writer::WriteGrid(kind.type, across, down, 32, 40, second, MFile::hostEndianness));
            // Resetting first and then reading the second record gives the bytes of a layer that
            // held nothing before.
            kind.reset();
            ASSERT_TRUE(kind.read(*after));
            const std::vector<uint8_t> fresh = kind.cells();
            ASSERT_FALSE(fresh.empty());
            // Reading the large record and then the second must give exactly those bytes, whatever
            // the earlier arrays held.
            ASSERT_TRUE(kind.read(*before));
            ASSERT_TRUE(kind.read(*after));
            EXPECT_TRUE(kind.cells() == fresh);
            // And again after a refused record, which forgets the grid.
            ASSERT_TRUE(kind.read(*before));
            // Zero-sized cells make this record one the layer refuses.
            const auto refused = Record(kind.type, 3, Writer::WriteGrid(kind.type, 12, 9, 0, 0, {}, MFile::hostEndianness));
            LogCapture log;
            EXPECT_FALSE(kind.read(*refused));
            // After the refusal the layer holds no cells at all.
            EXPECT_TRUE(kind.cells().empty());
            ASSERT_TRUE(kind.read(*after));
            // A read after the refusal still matches the bytes of a fresh read.
            EXPECT_TRUE(kind.cells() == fresh);
        }
    }
}

TEST_F(LayerRecordsTest, ReadContentsMatchTheRecord)
{
    // Read from the other byte order to check that every cell was turned round.
    const auto type = Record(LayerRecordType::kType, 1, TypeContents(ForeignOrder()));
    ASSERT_TRUE(typeLayer.InitializeLayerFromResource(type.get()));
    // x = 10 falls in column 0, the water cell.
    EXPECT_TRUE(typeLayer.IsWaterLocation(10.0, 10.0));
    EXPECT_TRUE(typeLayer.IsWaterLocation(-10.0, 10.0)); // truncates toward column 0
    // x = 70 falls in column 1, which has no water.
    EXPECT_FALSE(typeLayer.IsWaterLocation(70.0, 10.0));
    // x = 320 is column 5, past the 5-column grid, so it is not water.
    EXPECT_FALSE(typeLayer.IsWaterLocation(5 * 64.0, 10.0));
    // Index 7 is row 1 x 5 + column 2, so cell (2, 1) keeps both flags.
    EXPECT_EQ(typeLayer.GetCell(2, 1), TypeLayer::kCarrierArea | TypeLayer::kGroundBossArea);

    const auto boss = Record(LayerRecordType::kBoss, 1, Writer::WriteBoss(BossContents(), ForeignOrder()));
    ASSERT_TRUE(bossLayer.InitializeLayerFromResource(boss.get()));
    double x = 0.0;
    double y = 0.0;
    // Ground boss placement 0 reads from boss slot 0.
    EXPECT_TRUE(bossLayer.GetBossPlacementLocation(BossLayer::kGroundBoss, 0, &x, &y));
    EXPECT_EQ(x, 100.5);
    EXPECT_EQ(y, 200.0);
    // A null output is allowed and simply not written.
    EXPECT_TRUE(bossLayer.GetBossPlacementLocation(BossLayer::kRogue, 4, &x, nullptr));
    EXPECT_EQ(x, -50.0);
    EXPECT_TRUE(bossLayer.GetBossPlacementLocation(BossLayer::kTeleporter, 19, nullptr, &y));
    EXPECT_EQ(y, 4000.0);
    EXPECT_FALSE(bossLayer.GetBossPlacementLocation(BossLayer::kAirBoss, 5, &x, &y));   // beyond the queried slots
    EXPECT_FALSE(bossLayer.GetBossPlacementLocation(BossLayer::kSnakeBoss, 1, &x, &y)); // on word 2
    // kNoBoss and the out-of-range type 7 have no placements.
    EXPECT_FALSE(bossLayer.GetBossPlacementLocation(BossLayer::kNoBoss, 0, &x, &y));
    EXPECT_FALSE(bossLayer.GetBossPlacementLocation(static_cast<BossLayer::BossType>(7), 0, &x, &y));
    // The in-use word is kept as stored: slot 1 was marked, slot 2 never was.
    EXPECT_EQ(bossLayer.GetRecord().bosses[1].inUse, 1u);
    EXPECT_EQ(bossLayer.GetRecord().bosses[2].inUse, 0u);

    const auto background = Record(LayerRecordType::kBackground, 1, BackgroundContents(ForeignOrder()));
    ASSERT_TRUE(backgroundLayer0.InitializeLayerFromResource(background.get(), 30000));
    const BackgroundLayer::BackgroundLayerNode* node = backgroundLayer0.GetNode(3, 3);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->alpha, 40);
    EXPECT_EQ(node->offsetX, 1);
    // A displacement of 1 moves the node 8 units from its base.
    EXPECT_FLOAT_EQ(node->x, node->baseX + 8.0f);
    EXPECT_EQ(backgroundLayer0.GetExtentRight(), 4.5 * 64.0);
    EXPECT_EQ(backgroundLayer0.GetExtentTop(), 4.0 * 48.0);
}

// A boss record in the other order whose header is damaged but still carries its "VERS" word: the layer keeps the
// header, and the record it writes (blocks in host order) must read back as host order, not be turned round again.
TEST_F(LayerRecordsTest, ABossRecordWithADamagedHeaderReadsBackAsItWasWritten)
{
    // One way to damage the header, applied to the record before it is written.
    struct Damage {
        const char* name;
        void (*apply)(ResourceVersionHeader&);
    };
    const Damage damages[] = {
        {"another type", [](ResourceVersionHeader& h) { h.recordType = MResource::MakeType("LYRX"); }},
        {"no end tag", [](ResourceVersionHeader& h) { h.endTag = 0; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        BossLayerPropertiesResource contents = BossContents();
        damage.apply(contents.header);
        // The damaged record is written in the other byte order.
        const auto stored = Record(LayerRecordType::kBoss, 1, Writer::WriteBoss(contents, ForeignOrder()));
        ASSERT_TRUE(bossLayer.InitializeLayerFromResource(stored.get()));
        // This first write-back holds its blocks in host order.
        const std::unique_ptr<MResource> first(bossLayer.GetBossLayerResource(90000, "test"));
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(bossLayer.InitializeLayerFromResource(first.get()));
        double x = 0.0;
        // A value of 100.5 shows the rewritten record was read as host order; turning it round
        // again would give other numbers.
        EXPECT_TRUE(bossLayer.GetBossPlacementLocation(BossLayer::kGroundBoss, 0, &x, nullptr));
        EXPECT_EQ(x, 100.5);
        const std::unique_ptr<MResource> second(bossLayer.GetBossLayerResource(90000, "test"));
        ASSERT_NE(second, nullptr);
        // Writing again reproduces the first write-back byte for byte.
        EXPECT_EQ(Bytes(*second), Bytes(*first));
    }
}

TEST_F(LayerRecordsTest, CountsLargerThanTheRecordAreBoundedByItsLength)
{
    // One record cut short: its bytes, how many bytes are kept, how the layer reads it, and how
    // many entries it then holds.
    struct Cut {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> bytes;
        uint32_t keep; // bytes kept
        std::function<bool(const MResource&)> read;
        std::function<uint32_t()> entries;
    };
    // Three nodes in columns 0 to 2 of row 0, each displaced by 1; only the third has a colour.
    std::vector<Writer::GridEntry> nodes(3);
    nodes[2].colour = {1, 2, 3, 4};
    for (uint32_t node = 0; node < 3; ++node)
        nodes[node].offsetX = 1, nodes[node].column = static_cast<uint16_t>(node);
    const std::vector<Cut> cuts = {
        // The third node announces a colour the record does not hold.
        {"background", LayerRecordType::kBackground,
            Writer::WriteGrid(LayerRecordType::kBackground, 4, 4, 64, 64, nodes, ForeignOrder()), 96 + 16 + 10,
            [](const MResource& r) { return backgroundLayer0.InitializeLayerFromResource(&r, 30000); },
            [] {
                uint32_t moved = 0;
                for (uint32_t column = 0; column < 4; ++column)
                    moved += backgroundLayer0.GetNode(column, 0)->offsetX != 0 ? 1 : 0;
                return moved;
            }},
        {"particle", LayerRecordType::kParticle, ParticleContents(MFile::hostEndianness), 96 + 24 * 2 + 5,
            [](const MResource& r) { return particleLayer.InitializeLayerFromResource(&r); },
            [] { return particleLayer.GetEmitterCount(); }},
        {"ambient sound", LayerRecordType::kAmbientSound, AmbientContents(ForeignOrder()), 96 + 26 + 25,
            [](const MResource& r) { return ambientSoundLayer.InitializeLayerFromResource(&r); },
            [] { return ambientSoundLayer.GetEmitterCount(); }},
        {"ground unit", LayerRecordType::kGroundUnit, GroundContents(MFile::hostEndianness), 564 + 152,
            [](const MResource& r) { return groundUnitLayer.InitializeLayerFromResource(&r); },
            [] { return groundUnitLayer.GetNumberOfGroundUnits(); }},
        {"air barrier", LayerRecordType::kAirBarrier, AirContents(ForeignOrder()), 564 + 143,
            [](const MResource& r) { return airBarrierLayer.InitializeLayerFromResource(&r); },
            [] { return airBarrierLayer.GetNumberOfAirBarriers(); }},
    };
    // The entries each layer is expected to keep from its cut record: only those wholly within the
    // kept bytes, in the order of the cuts above.
    const uint32_t expected[] = {2, 2, 1, 1, 0};
    for (size_t cut = 0; cut < cuts.size(); ++cut) {
        SCOPED_TRACE(cuts[cut].name);
        LogCapture log;
        std::vector<uint8_t> bytes = cuts[cut].bytes;
        bytes.resize(cuts[cut].keep);
        const auto record = Record(cuts[cut].type, 1, bytes);
        // A cut record is still accepted, bounded to what it holds.
        EXPECT_TRUE(cuts[cut].read(*record));
        EXPECT_EQ(cuts[cut].entries(), expected[cut]);
        EXPECT_TRUE(log.Contains("ends before them"));
    }
}

TEST_F(LayerRecordsTest, TypeCellsBeyondTheGridOrTheRecordAreNotRead)
{
    // 2 columns by 3 rows of 64 x 64 cells, all water, written in host order so the head can be
    // patched directly.
    std::vector<uint8_t> bytes = Writer::WriteType(2, 3, 64, 64, std::vector<uint16_t>(6, TypeLayer::kWater),
                                                   MFile::hostEndianness);
    TypeLayerRecordHead head {};
    // The head is copied out, changed and copied back, so the remaining bytes stay as written.
    memcpy(&head, bytes.data(), sizeof(head));
    head.cellCount = 1000000; // far more than the 2 x 3 grid
    memcpy(bytes.data(), &head, sizeof(head));
    // Each cell is a 16-bit flag word, so dropping 2 bytes removes exactly the last cell.
    bytes.resize(bytes.size() - 2); // and the record ends one cell early
    LogCapture log;
    const auto record = Record(LayerRecordType::kType, 1, bytes);
    ASSERT_TRUE(typeLayer.InitializeLayerFromResource(record.get()));
    EXPECT_FALSE(typeLayer.IsWaterLocation(65.0, 129.0)); // cell (1, 2) would be the sixth: missing
    // x = 1 is column 0 of row 2, the fifth cell, which the record still holds.
    EXPECT_TRUE(typeLayer.IsWaterLocation(1.0, 129.0));
    // Row 3 is past the 3-row grid.
    EXPECT_FALSE(typeLayer.IsWaterLocation(65.0, 129.0 + 64.0));
    EXPECT_TRUE(log.Contains("more than its grid"));
    EXPECT_TRUE(log.Contains("ends before them"));
}

TEST_F(LayerRecordsTest, ShortHeadsZeroSizesAndACutBossRecordAreRefused)
{
    struct Refusal {
        const char* name;
        std::unique_ptr<MResource> record;
        std::function<bool(const MResource&)> read;
        std::function<bool()> initialized;
    };
    // The whole host-order boss record cut to 1455 bytes.
    std::vector<uint8_t> cutBoss = Writer::WriteBoss(BossContents(), MFile::hostEndianness);
    cutBoss.resize(1455);
    std::vector<Refusal> refusals;
    refusals.push_back({"background of height 0",
        Record(LayerRecordType::kBackground, 1, Writer::WriteGrid(LayerRecordType::kBackground, 5, 5, 64, 0, {}, ForeignOrder())),
        [](const MResource& r) { return backgroundLayer0.InitializeLayerFromResource(&r, 30000); },
        [] { return backgroundLayer0.IsInitialized(); }});
    refusals.push_back({"tile of width 0",
        Record(LayerRecordType::kTile, 1, Writer::WriteGrid(LayerRecordType::kTile, 5, 5, 0, 64, {}, MFile::hostEndianness)),
        [](const MResource& r) { return tileLayer.InitializeLayerFromResource(&r, 40000); },
        [] { return tileLayer.IsInitialized(); }});
    refusals.push_back({"type cells of height 0",
        Record(LayerRecordType::kType, 1, Writer::WriteType(3, 3, 64, 0, std::vector<uint16_t>(9), ForeignOrder())),
        [](const MResource& r) { return typeLayer.InitializeLayerFromResource(&r); },
        [] { return typeLayer.IsInitialized(); }});
    refusals.push_back({"boss layer cut short", Record(LayerRecordType::kBoss, 1, cutBoss),
        [](const MResource& r) { return bossLayer.InitializeLayerFromResource(&r); },
        [] { return bossLayer.IsInitialized(); }});
    // Forty zero bytes, shorter than the extra layer's head.
    refusals.push_back({"extra layer without its head", Record(LayerRecordType::kExtra, 1, std::vector<uint8_t>(40, 0)),
        [](const MResource& r) { return extraLayer.InitializeLayerFromResource(&r, 20000); },
        [] { return extraLayer.IsInitialized(); }});
    // 563 zero bytes, shorter than the ground unit layer's head.
    refusals.push_back({"ground unit layer without its head",
        Record(LayerRecordType::kGroundUnit, 1, std::vector<uint8_t>(563, 0)),
        [](const MResource& r) { return groundUnitLayer.InitializeLayerFromResource(&r); },
        [] { return groundUnitLayer.IsInitialized(); }});
    // Each layer held a good record before: a refused one leaves nothing of it.
    const auto goodType = Record(LayerRecordType::kType, 1, TypeContents(MFile::hostEndianness));
    const auto goodBoss = Record(LayerRecordType::kBoss, 1, Writer::WriteBoss(BossContents(), MFile::hostEndianness));
    for (size_t index = 0; index < refusals.size(); ++index) {
        Refusal& refusal = refusals[index];
        SCOPED_TRACE(refusal.name);
        // Each pass first loads good records, so the checks below show that a refused read clears
        // what the layer held.
        ASSERT_TRUE(typeLayer.InitializeLayerFromResource(goodType.get()));
        ASSERT_TRUE(bossLayer.InitializeLayerFromResource(goodBoss.get()));
        ASSERT_TRUE(backgroundLayer0.InitializeLayer(4, 4, 64, 64, 30000));
        LogCapture log;
        EXPECT_FALSE(refusal.read(*refusal.record));
        EXPECT_FALSE(refusal.initialized());
        // Every refusal logs the same failure line.
        EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
        double x = 0.0;
        // Index 3 is the boss refusal: the ground boss placement loaded before must be gone.
        if (index == 3)
            EXPECT_FALSE(bossLayer.GetBossPlacementLocation(BossLayer::kGroundBoss, 0, &x, nullptr));
        // Index 2 is the type refusal: the water at cell (0, 0) loaded before must be gone.
        if (index == 2)
            EXPECT_FALSE(typeLayer.IsWaterLocation(1.0, 1.0));
    }
}

TEST_F(LayerRecordsTest, NullAndInvalidResourcesLeaveTheLayerAsItWas)
{
    // The layer is built first, so the check below can show it is left as it was.
    ASSERT_TRUE(tileLayer.InitializeLayer(4, 4, 64, 64, 40000));
    // A default resource that was never initialized.
    MResource empty;
    LogCapture log;
    EXPECT_FALSE(tileLayer.InitializeLayerFromResource(nullptr, 40000));
    EXPECT_FALSE(tileLayer.InitializeLayerFromResource(&empty, 40000));
    // Unlike a refused record, a null or uninitialized resource keeps the layer built.
    EXPECT_TRUE(tileLayer.IsInitialized());
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_TRUE(log.Contains("The resource was not initialized."));
}

} // namespace
