// The generated test scenario's maps: every level has its map and all eleven layers, each record reads from both
// byte orders and writes back as it was generated, and the scenario loader reads them through the map library.
#include "MapTestSupport.h"

#include "LogCapture.h"
#include "SpriteTestSupport.h"

#include "ContentFile.h"
#include "ScenarioContent.h"

#include "map/AirBarrierLayer.h"
#include "map/AmbientSoundLayer.h"
#include "map/BackgroundLayer.h"
#include "map/BackgroundLayerManager.h"
#include "map/BossLayer.h"
#include "map/ExtraLayer.h"
#include "map/GroundUnitLayer.h"
#include "map/MapConnections.h"
#include "map/MapFamilyConnections.h"
#include "map/MapManager.h"
#include "map/ParticleLayer.h"
#include "map/TileLayer.h"
#include "map/TypeLayer.h"

#include "display/SpriteManager.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "shell/ScenarioConnections.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// Tick source handed to the map family, returning the same value on every call so that anything
// timed by ticks reads the same way on each run.
uint32_t FixedTicks()
{
    return 7;
}

// Builds a scenario file in a temporary folder, opens it as the program would, loads its sprites
// and reads its background maps into the connected stores; TearDown undoes these steps in roughly
// the reverse order.
class GeneratedMapsTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The tick hook is set before the connections are installed and the maps are read.
        MapFamilyConnections::tickCount = &FixedTicks;
        MapConnections::Install();
        // Scenario() is virtual, and SetUp runs after construction, so the demo subclass's
        // override decides which file is built here.
        const bool demo = Scenario() == GeneratedScenario::Demo;
        const char* fileName = demo ? kDemoScenarioFileName : kTestScenarioFileName;
        ContentFile content(fileName);
        if (demo) {
            // The demo's maps alone: its sounds and levels take long to make and no map test reads them.
            bool maps = false;
            // Only the contribution named AddScenarioMaps is run; if none has that name, maps
            // stays false and the assertion fails, and if several do, the last result counts.
            for (const ScenarioContribution* contribution : ScenarioContribution::Contributions()) {
                if (std::string(contribution->name) == "AddScenarioMaps")
                    maps = contribution->function(Scenario(), content);
            }
            ASSERT_TRUE(maps);
        } else {
            // The test scenario is built in full.
            ASSERT_TRUE(BuildScenario(Scenario(), content));
        }
        // The content is written into the temporary folder and then reopened through MPath and
        // MResourceFile, so the tests read what was actually written.
        ASSERT_TRUE(content.Write(folder.Path()));
        MPath path;
        ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&folder.Path()));
        ASSERT_TRUE(file.OpenResourceFile(&path, fileName));
        // The sprite manager is a global that an earlier test may have initialized already, so it
        // is initialized only once.
        if (!SpriteManager::spriteManager->IsInitialized())
            ASSERT_TRUE(SpriteManager::spriteManager->Initialize());
        // Sprites 20000 to 49999 are loaded here and deleted over the same range in TearDown.
        SpriteManager::spriteManager->InitializeNewSprites(&file, 20000, 49999, nullptr);
        // This read fills the map and layer stores that the tests reach through mapManager and
        // ScenarioConnections::GetStore.
        ASSERT_TRUE(MapConnections::ReadBackgroundMaps(&file, nullptr));
    }
    void TearDown() override
    {
        (void)file.CloseResourceFile();
        // Every store from Maps through AmbientSoundLayers is emptied, which relies on those enum
        // values lying in one contiguous run.
        for (uint32_t store = static_cast<uint32_t>(ScenarioConnections::Store::Maps);
             store <= static_cast<uint32_t>(ScenarioConnections::Store::AmbientSoundLayers); ++store) {
            // A store that is not connected returns null and is passed over.
            if (ResourceManager* manager = ScenarioConnections::GetStore(static_cast<ScenarioConnections::Store>(store)))
                (void)manager->DeleteResources(0, 0xFFFFFFFE);
        }
        // The global layers are reset so the next test does not see the layers of the last map
        // extracted.
        for (BackgroundLayer* layer : {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2})
            layer->Reset();
        tileLayer.Reset();
        extraLayer.Reset();
        typeLayer.Reset();
        groundUnitLayer.Reset();
        airBarrierLayer.Reset();
        particleLayer.Reset();
        bossLayer.Reset();
        ambientSoundLayer.Reset();
        (void)SpriteManager::spriteManager->DeleteSprites(20000, 49999);
        MapFamilyConnections::DisconnectAll();
        MapConnections::Uninstall();
        GLTest::TearDown();
    }

    // The plain fixture uses the test scenario, and the demo fixture overrides this.
    [[nodiscard]] virtual GeneratedScenario Scenario() const { return GeneratedScenario::Test; }

    testsupport::TempFolder folder;
    MResourceFile file;
};

class GeneratedDemoMapsTest : public GeneratedMapsTest {
protected:
    [[nodiscard]] GeneratedScenario Scenario() const override { return GeneratedScenario::Demo; }
};

// One layer kind for the round-trip test: the store its records come from, a reader that loads a
// record into the matching global layer, and a writer that makes a new record from that layer's
// current state.
struct Kind {
    ScenarioConnections::Store store;
    uint32_t base;
    std::function<bool(const MResource&)> read;
    std::function<MResource*()> write;
};

// All three maps must extract without creating new records or failing image lookups, and each must
// log one success line per layer, eleven in all.
TEST_F(GeneratedMapsTest, EveryLevelHasAllElevenLayersWithContent)
{
    EXPECT_EQ(mapManager.GetResourceCount(), 3u);
    for (int64_t map = 0; map < 3; ++map) {
        SCOPED_TRACE(map);
        LogCapture log;
        ASSERT_TRUE(mapManager.ExtractMapProperties(map, MapLayers::Globals()));
        EXPECT_FALSE(log.Contains("Trying to create new"));
        EXPECT_FALSE(log.Contains("Image index lookup failure."));
        EXPECT_EQ(log.Count(" successfully initialized."), 11);
        EXPECT_TRUE(backgroundLayer0.GetTriangle(3, 3)->kind != 0);
        EXPECT_GT(tileLayer.GetColumns(), 0u);
        EXPECT_GT(extraLayer.GetSpriteCount(), 50u);
        EXPECT_GT(groundUnitLayer.GetNumberOfGroundUnits(), 0u);
        EXPECT_GT(airBarrierLayer.GetNumberOfAirBarriers(), 0u);
        EXPECT_GT(particleLayer.GetEmitterCount(), 0u);
        EXPECT_GT(ambientSoundLayer.GetEmitterCount(), 0u);
        double x = 0.0;
        double y = 0.0;
        // x and y are reused: the carrier-area point from the next call overwrites the boss point,
        // and that point is the one checked for water.
        EXPECT_TRUE(bossLayer.GetBossPlacementLocation(BossLayer::kTeleporter, 1, &x, &y));
        EXPECT_TRUE(typeLayer.GetRandomAvailableTypeArea(TypeLayer::kCarrierArea, &x, &y));
        EXPECT_TRUE(typeLayer.IsWaterLocation(x, y)) << "the carrier keeps to water";
        double width = 0.0;
        EXPECT_TRUE(mapManager.GetMapSize(map, &width, nullptr));
        // The map's stored width must match the right extent of background layer 0.
        EXPECT_EQ(width, backgroundLayer0.GetExtentRight());
        EXPECT_FALSE(mapManager.GetMapName(map).Data()[0] == 0);
    }
}

TEST_F(GeneratedMapsTest, EveryRecordReadsFromBothOrdersAndWritesBackAsGenerated)
{
    // The second arguments given to the background, tile and extra readers go to
    // InitializeLayerFromResource as shown, and the other readers take the record alone.
    const Kind kinds[] = {
        {ScenarioConnections::Store::BackgroundLayers, 10000,
            [](const MResource& r) { return backgroundLayer0.InitializeLayerFromResource(&r, 30000); },
            [] { return backgroundLayer0.GetBackgroundLayerResource(1, "test"); }},
        {ScenarioConnections::Store::TileLayers, 40000, [](const MResource& r) { return tileLayer.InitializeLayerFromResource(&r, 40000); },
            [] { return tileLayer.GetTileLayerResource(1, "test"); }},
        {ScenarioConnections::Store::TypeLayers, 80000, [](const MResource& r) { return typeLayer.InitializeLayerFromResource(&r); },
            [] { return typeLayer.GetTypeLayerResource(1, "test"); }},
        {ScenarioConnections::Store::ExtraLayers, 50000, [](const MResource& r) { return extraLayer.InitializeLayerFromResource(&r, 20000); },
            [] { return extraLayer.GetExtraLayerResource(1, "test"); }},
        {ScenarioConnections::Store::GroundUnitLayers, 60000,
            [](const MResource& r) { return groundUnitLayer.InitializeLayerFromResource(&r); },
            [] { return groundUnitLayer.GetGroundUnitLayerResource(1, "test"); }},
        {ScenarioConnections::Store::AirBarrierLayers, 70000,
            [](const MResource& r) { return airBarrierLayer.InitializeLayerFromResource(&r); },
            [] { return airBarrierLayer.GetAirBarrierLayerResource(1, "test"); }},
        {ScenarioConnections::Store::ParticleLayers, 90000, [](const MResource& r) { return particleLayer.InitializeLayerFromResource(&r); },
            [] { return particleLayer.GetParticleLayerResource(1, "test"); }},
        {ScenarioConnections::Store::BossLayers, 90000, [](const MResource& r) { return bossLayer.InitializeLayerFromResource(&r); },
            [] { return bossLayer.GetBossLayerResource(1, "test"); }},
        {ScenarioConnections::Store::AmbientSoundLayers, 100000,
            [](const MResource& r) { return ambientSoundLayer.InitializeLayerFromResource(&r); },
            [] { return ambientSoundLayer.GetAmbientSoundLayerResource(1, "test"); }},
    };
    uint32_t records = 0;
    for (const Kind& kind : kinds) {
        const ResourceManager* store = ScenarioConnections::GetStore(kind.store);
        ASSERT_NE(store, nullptr);
        for (uint32_t index = 0; index < store->GetResourceCount(); ++index) {
            const MResource& generated = *store->GetResource(index);
            SCOPED_TRACE(generated.GetResourceID());
            const std::vector<uint8_t> host = maptest::Bytes(generated);
            // A copy with id 1 is built from the same bytes swapped into the other byte order by
            // the type's own layout.
            const auto foreign = maptest::Record(generated.GetResourceType(), 1,
                                                 maptest::SwapRecordOrder(generated.GetResourceType(), host));
            // Both records go through the same reader and writer, and the output must equal the
            // host bytes both times, so the reader has to turn swapped input back to host order.
            for (const MResource* record : {&generated, static_cast<const MResource*>(foreign.get())}) {
                ASSERT_TRUE(kind.read(*record));
                // The writer returns a new record that is owned here and freed after the
                // comparison.
                const std::unique_ptr<MResource> written(kind.write());
                ASSERT_NE(written, nullptr);
                EXPECT_EQ(maptest::Bytes(*written), host);
            }
            ++records;
        }
    }
    // The expected 33 is eleven records per map over three maps: three in the background store and
    // one in each of the other eight stores.
    EXPECT_EQ(records, 3u * 11u);
}

// The demo's carrier starts on open water only: every cell it may start in lies inside the field's inner flight
// boundary, where it turns back from the edge, with nothing but water for 1152 units around, room for its slow
// wandering and for the warp point, which the escort sets 640 to 720 units off in any direction.
TEST_F(GeneratedDemoMapsTest, TheCarrierStartsOnOpenWaterFarFromLandAndTheEdges)
{
    // 1152 units of water are required around each start cell, and the cell must lie 1024 units
    // inside every edge.
    constexpr double kClearance = 1152.0;
    constexpr double kInnerBoundary = 1024.0;
    ASSERT_EQ(mapManager.GetResourceCount(), 3u);
    for (int64_t map = 0; map < 3; ++map) {
        SCOPED_TRACE(map);
        ASSERT_TRUE(mapManager.ExtractMapProperties(map, MapLayers::Globals()));
        double x = 0.0;
        double y = 0.0;
        ASSERT_TRUE(typeLayer.GetRandomAvailableTypeArea(TypeLayer::kCarrierArea, &x, &y));
        const double cell = typeLayer.GetCellWidth();
        ASSERT_GT(cell, 0.0);
        // The clearance is converted into whole cells; with 64-unit cells the reach is 1152 / 64 =
        // 18 cells.
        const auto reach = static_cast<int32_t>(std::lround(kClearance / cell));
        const double right = backgroundLayer0.GetExtentRight();
        const double top = backgroundLayer0.GetExtentTop();
        uint32_t starts = 0;
        std::string faults;
        for (uint32_t row = 0; row < typeLayer.GetRows(); ++row) {
            for (uint32_t column = 0; column < typeLayer.GetColumns(); ++column) {
                if ((typeLayer.GetTileProperties(column, row) & TypeLayer::kCarrierArea) != 0)
                    continue;
                ++starts;
                // The cell's centre is used, so column 0 with 64-unit cells is checked at x = 32.
                const double cx = (column + 0.5) * cell;
                const double cy = (row + 0.5) * cell;
                // The edges are taken as 0 and the right or top extent of background layer 0.
                bool clear = cx >= kInnerBoundary && cx <= right - kInnerBoundary && cy >= kInnerBoundary
                    && cy <= top - kInnerBoundary;
                // Only offsets inside a disc of radius reach are sampled. With reach 18, the
                // offset (18, 1) gives 324 + 1 = 325, which is more than 324, so it counts as
                // clear without a lookup. Both loops stop at the first point that is not water.
                for (int32_t dr = -reach; dr <= reach && clear; ++dr) {
                    for (int32_t dc = -reach; dc <= reach && clear; ++dc)
                        clear = dc * dc + dr * dr > reach * reach
                            || typeLayer.IsWaterLocation(cx + dc * cell, cy + dr * cell);
                }
                // Fault cells are listed only until the text passes 200 characters, which keeps
                // the failure message short.
                if (!clear && faults.size() < 200)
                    faults += " " + std::to_string(column) + "," + std::to_string(row);
            }
        }
        EXPECT_TRUE(faults.empty()) << "start cells near land or an edge:" << faults;
        // More than twenty start cells must be found on each map.
        EXPECT_GT(starts, 20u);
    }
}

} // namespace
