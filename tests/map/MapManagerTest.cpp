// The map records' load checks, the building and generating of a map's layers, the map's size and texts.
#include "MapTestSupport.h"

#include "LogCapture.h"

#include "map/AmbientSoundLayerManager.h"
#include "map/BackgroundLayerManager.h"
#include "map/BossLayerManager.h"
#include "map/MapManager.h"
#include "map/TileLayerManager.h"
#include "map/TypeLayerManager.h"

#include <cstring>

namespace {

using maptest::ForeignOrder;
using maptest::MapRecord;
using maptest::Record;

class MapManagerTest : public maptest::MapTest {
protected:
    void AddMap(uint32_t id, const std::vector<uint8_t>& bytes)
    {
        auto record = Record(MapPropertiesResource::kType, id, bytes);
        ASSERT_TRUE(mapManager.AddResourceSorted(record.get()));
        (void)record.release();
    }
    static void AddBottomLayer(uint32_t mapIndex, uint32_t across, uint32_t down, uint32_t width, uint32_t height,
                               uint32_t endianness)
    {
        auto record = Record(LayerRecordType::kBackground, 10000 + mapIndex,
            LayerRecordWriter::WriteGrid(LayerRecordType::kBackground, across, down, width, height, {}, endianness));
        ASSERT_TRUE(backgroundLayerManager.AddResourceSorted(record.get()));
        (void)record.release();
    }
};

// Adds seven map records under IDs 1000 to 1006, which become map indices 0 to 6, and checks them
// all at once. Only 1000, 1003 and 1006 survive. The record with the altered byte and the 20 zero
// bytes both give the missing-header message. The two truncated records both give the size
// message. The unterminated record is kept with its name cut short. Records are accepted in either
// byte order and at the older version.
TEST_F(MapManagerTest, LoadKeepsGoodRecordsInEitherOrderAndDeletesBadOnes)
{
    std::vector<uint8_t> unterminated = MapRecord("", 10, 8, 256, 256, MFile::hostEndianness);
    // Fills the whole name field with 'A', leaving no terminating zero in it.
    memset(unterminated.data() + offsetof(MapPropertiesResource, name), 'A', MapPropertiesResource::kTextSize);
    std::vector<uint8_t> badTag = MapRecord("Bad", 10, 8, 256, 256, MFile::hostEndianness);
    // Corrupts a header byte, so the check reports that no version header exists.
    badTag[4] = 'X';
    std::vector<uint8_t> older = MapRecord("Older", 10, 8, 256, 256, ForeignOrder(), 0x01010100);
    std::vector<uint8_t> olderShort = older;
    // Truncates the older record to 1100 bytes, so it must fail the size check for its version.
    olderShort.resize(1100);
    std::vector<uint8_t> currentShort = MapRecord("Short", 10, 8, 256, 256, MFile::hostEndianness);
    // This record is one byte short of the 1172 bytes the check asks for at the current version.
    currentShort.resize(1171);
    AddMap(1000, MapRecord("Coast", 12, 9, 256, 128, ForeignOrder()));
    AddMap(1001, badTag);
    AddMap(1002, std::vector<uint8_t>(20, 0)); // two bad records in a row: both go, none is skipped
    AddMap(1003, older);
    AddMap(1004, olderShort);
    AddMap(1005, currentShort);
    AddMap(1006, unterminated);
    // Starts capturing only after the records are added, so the counts below come from
    // CheckMapRecords alone.
    LogCapture log;
    mapManager.CheckMapRecords();
    EXPECT_EQ(mapManager.GetResourceCount(), 3u);
    EXPECT_TRUE(mapManager.BackgroundMapExists(0));
    EXPECT_TRUE(mapManager.BackgroundMapExists(3));
    EXPECT_TRUE(mapManager.BackgroundMapExists(6));
    EXPECT_EQ(log.Count("The version header information does not exist."), 2);
    EXPECT_EQ(log.Count("A size discrepancy was found for resource"), 2);
    EXPECT_TRUE(log.Contains("The resource size should be 1172 bytes."));
    // The record was written in foreign order, so reading 12 and 128 back shows the loader
    // converted it to host order.
    const MapPropertiesResource* coast = mapManager.GetMapRecord(0);
    ASSERT_NE(coast, nullptr);
    EXPECT_EQ(coast->horizontalNodes, 12u);
    EXPECT_EQ(coast->triangleHeight, 128u);
    EXPECT_STREQ(mapManager.GetMapName(0).Data(), "Coast");
    EXPECT_STREQ(mapManager.GetMapDescription(0).Data(), "A map for the tests.");
    EXPECT_EQ(mapManager.GetMapRecord(3)->verticalNodes, 8u);
    // The loader keeps the unterminated name but ends it at the field's last byte.
    EXPECT_EQ(strlen(mapManager.GetMapRecord(6)->name), MapPropertiesResource::kTextSize - 1);
    // An index with no record gives an empty name rather than failing.
    EXPECT_STREQ(mapManager.GetMapName(42).Data(), "");
}

// Map 0 (10 x 8 nodes, 256 x 256 triangles) has only its bottom layer stored, in foreign order. So
// the first extraction builds the other ten layers and stores them. The second extraction only
// loads all eleven from those records.
TEST_F(MapManagerTest, MissingLayersAreGeneratedStoredAndFoundAtTheNextLevelStart)
{
    AddMap(1000, MapRecord("Coast", 10, 8, 256, 256, MFile::hostEndianness));
    mapManager.CheckMapRecords();
    AddBottomLayer(0, 10, 8, 256, 256, ForeignOrder());
    LogCapture log;
    ASSERT_TRUE(mapManager.ExtractMapProperties(0, MapLayers::Globals()));
    // Ten creations, one for every layer except the bottom one, which already exists.
    EXPECT_EQ(log.Count("Trying to create new "), 10);
    EXPECT_TRUE(log.Contains("Bottom layer already exists."));
    EXPECT_FALSE(log.Contains("An error occurred creating the required layers."));
    EXPECT_EQ(backgroundLayer1.GetNodesAcross(), 18u);
    EXPECT_EQ(backgroundLayer1.GetNodesDown(), 15u);
    EXPECT_EQ(backgroundLayer1.GetTriangleWidth(), 128.0);
    EXPECT_EQ(backgroundLayer2.GetNodesAcross(), 35u);
    EXPECT_EQ(backgroundLayer2.GetNodesDown(), 29u);
    // Each finer layer takes the sizes above: 10 x 8 nodes become 18 x 15, then 35 x 29. The tile
    // and type grids are 34 x 28, one fewer than that last layer's nodes in each direction.
    EXPECT_EQ(backgroundLayer2.GetTriangleHeight(), 64.0);
    EXPECT_EQ(tileLayer.GetColumns(), 34u);
    EXPECT_EQ(tileLayer.GetRows(), 28u);
    EXPECT_EQ(typeLayer.GetColumns(), 34u);
    EXPECT_EQ(typeLayer.GetRows(), 28u);
    // Slots 8 and 9 both carry 90000, so eleven layer IDs name ten distinct records.
    const uint32_t expectedIDs[] = {10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 90000, 100000};
    const MapPropertiesResource* record = mapManager.GetMapRecord(0);
    for (uint32_t layer = 0; layer < MapPropertiesResource::kLayerCount; ++layer)
        EXPECT_EQ(record->layerIDs[layer], expectedIDs[layer]);
    EXPECT_TRUE(tileLayerManager.ResourceExists(40000));
    // The type layer record is a 104-byte head plus two bytes per cell: 104 + 2 * 34 * 28 = 2008.
    EXPECT_EQ(typeLayerManager.GetResourceFromResourceID(80000)->GetResourceLength(), 104u + 2 * 34 * 28);
    EXPECT_EQ(bossLayerManager.GetResourceFromResourceID(90000)->GetResourceLength(), 1456u);
    EXPECT_TRUE(ambientSoundLayerManager.ResourceExists(100000));

    LogCapture again;
    ASSERT_TRUE(mapManager.ExtractMapProperties(0, MapLayers::Globals()));
    EXPECT_EQ(again.Count("Trying to create new "), 0);
    // All eleven layers now load from stored records, so nothing is created.
    EXPECT_EQ(again.Count(" successfully initialized."), 11);
    double width = 0.0;
    double height = 0.0;
    ASSERT_TRUE(mapManager.GetMapSize(0, &width, &height));
    // These equal the 34 x 28 grid times 64: 34 * 64 = 2176 and 28 * 64 = 1792.
    EXPECT_EQ(width, 2176.0);
    EXPECT_EQ(height, 1792.0);
}

// Maps at indices 0, 57 and 100 each get layers whose IDs are the layer base plus the map index.
// Examples are 10057 for the bottom layer of map 57 and 80100 for the type layer of map 100.
TEST_F(MapManagerTest, EveryMapIndexOfTheRecordRangeBuildsItsOwnLayers)
{
    struct Case {
        int64_t mapIndex;
        uint32_t across, down;
    };
    // Each map a size of its own, so a level keeping the previous map's layers shows.
    const Case cases[] = {{0, 10, 8}, {57, 12, 6}, {100, 14, 10}};
    // Starts at zero, so the first map only has to produce a grid with at least one column.
    uint32_t previousColumns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapIndex);
        AddMap(static_cast<uint32_t>(MapManager::kFirstID + c.mapIndex),
            MapRecord("Map", c.across, c.down, 256, 256, MFile::hostEndianness));
        // Rechecks the whole record set after each add, so earlier maps must stay valid.
        mapManager.CheckMapRecords();
        EXPECT_TRUE(mapManager.BackgroundMapExists(c.mapIndex));
        ASSERT_TRUE(mapManager.ExtractMapProperties(c.mapIndex, MapLayers::Globals()));
        EXPECT_NE(tileLayer.GetColumns(), previousColumns) << "the layers are this map's";
        previousColumns = tileLayer.GetColumns();
        EXPECT_TRUE(backgroundLayerManager.ResourceExists(static_cast<uint32_t>(10000 + c.mapIndex)));
        EXPECT_TRUE(typeLayerManager.ResourceExists(static_cast<uint32_t>(80000 + c.mapIndex)));
        EXPECT_EQ(mapManager.GetMapRecord(c.mapIndex)->layerIDs[0], 10000 + c.mapIndex);
    }
    // No record was added at index 101, so it does not exist.
    EXPECT_FALSE(mapManager.BackgroundMapExists(101));
}

// With no record for map 7, extraction fails before any layer is reset. The tile layer set up
// beforehand is still initialized afterwards.
TEST_F(MapManagerTest, AMapWithoutARecordTouchesNoLayer)
{
    ASSERT_TRUE(tileLayer.InitializeLayer(4, 4, 64, 64, 40000));
    LogCapture log;
    EXPECT_FALSE(mapManager.ExtractMapProperties(7, MapLayers::Globals()));
    EXPECT_TRUE(log.Contains("The background map with layer index 7 does not exist."));
    EXPECT_TRUE(tileLayer.IsInitialized());
    // With no record, GetMapSize returns false even when given null outputs.
    EXPECT_FALSE(mapManager.GetMapSize(7, nullptr, nullptr));
}

// Map 0 builds fully first. Map 1 then fails only its top layer. Extraction still returns true and
// logs the error. The failing layer is left reset, while the other layers and the record's layer
// IDs belong to map 1.
TEST_F(MapManagerTest, ALayerThatCannotBeMadeLeavesNothingOfThePreviousMap)
{
    struct Case {
        const char* name;
        uint32_t h, v, w, t;
        BackgroundLayer* failing;
    };
    // 4 x 300 - 5 top nodes are beyond the lattice limit; a height of 3 gives a top lattice of height 0.
    const Case cases[] = {{"too wide for the top lattice", 300, 6, 64, 64, &backgroundLayer2},
        {"too flat for the top lattice", 6, 6, 64, 3, &backgroundLayer2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The fixture clears the library only once per test, so each case clears it again itself.
        ClearMapLibrary();
        AddMap(1000, MapRecord("First", 6, 6, 64, 64, MFile::hostEndianness));
        AddMap(1001, MapRecord("Second", test.h, test.v, test.w, test.t, MFile::hostEndianness));
        mapManager.CheckMapRecords();
        ASSERT_TRUE(mapManager.ExtractMapProperties(0, MapLayers::Globals()));
        // This proves the later reset was done by the failed build, not left over from before.
        ASSERT_TRUE(test.failing->IsInitialized());
        LogCapture log;
        EXPECT_TRUE(mapManager.ExtractMapProperties(1, MapLayers::Globals()));
        EXPECT_TRUE(log.Contains("Top layer could not be created properly."));
        EXPECT_TRUE(log.Contains("An error occurred creating the required layers."));
        EXPECT_FALSE(test.failing->IsInitialized());
        EXPECT_EQ(test.failing->GetTrianglesAcross(), 0u);
        EXPECT_TRUE(backgroundLayer0.IsInitialized());
        EXPECT_TRUE(typeLayer.IsInitialized());
        // Slot 10 of map 1 is 100000 + 1.
        EXPECT_EQ(mapManager.GetMapRecord(1)->layerIDs[10], 100001u);
    }
}

// Storing a layer under an index it already used replaces the record, keeping the count at 1.
// Storing a reset layer fails and leaves the stored record alone. Reloading then gives the second
// layer's 5 columns and 32 width.
TEST_F(MapManagerTest, StoringALayerReplacesTheOldRecordOnlyWhenTheNewOneExists)
{
    ASSERT_TRUE(tileLayer.InitializeLayer(4, 4, 64, 64, 40000));
    ASSERT_TRUE(tileLayerManager.StoreTileLayer(&tileLayer, 3));
    ASSERT_TRUE(tileLayer.InitializeLayer(5, 4, 32, 64, 40000));
    ASSERT_TRUE(tileLayerManager.StoreTileLayer(&tileLayer, 3));
    EXPECT_EQ(tileLayerManager.GetResourceCount(), 1u);
    tileLayer.Reset();
    EXPECT_FALSE(tileLayerManager.StoreTileLayer(&tileLayer, 3));
    EXPECT_EQ(tileLayerManager.GetResourceCount(), 1u);
    ASSERT_TRUE(tileLayerManager.InitializeTileLayer(&tileLayer, 3));
    EXPECT_EQ(tileLayer.GetColumns(), 5u);
    EXPECT_EQ(tileLayer.GetTileWidth(), 32.0);
    LogCapture log;
    EXPECT_FALSE(tileLayerManager.InitializeTileLayer(&tileLayer, 4));
    // The missing ID is the tile base 40000 plus index 4.
    EXPECT_TRUE(log.Contains("The tile layer with resource ID 40004 does not exist."));
    // For these arguments the result is 10000 + 7; the 5 does not appear in it.
    EXPECT_EQ(BackgroundLayerManager::ComputeBackgroundLayerResourceID(5, 7), 10007u);
}

} // namespace
