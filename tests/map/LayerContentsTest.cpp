// What the built layers do: type areas and water, the drone table, emitters, and placements started in the pools.
#include "MapTestSupport.h"

#include "EffectsTestWorld.h"
#include "LogCapture.h"

#include "map/AirBarrierLayer.h"
#include "map/AmbientSoundLayer.h"
#include "map/GroundUnitLayer.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"
#include "map/ParticleLayer.h"
#include "map/TypeLayer.h"

#include "display/SpriteManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "shell/ScenarioConnections.h"

#include <map>
#include <utility>
#include <vector>

namespace {

using maptest::FakePools;
using maptest::Record;
using maptest::StandInStore;
using Store = ScenarioConnections::Store;

class LayerContentsTest : public maptest::MapTest {};

// The fixture gives a 4 x 3 grid of 64 x 32 cells; flagging one cell for the ground boss and every
// cell but (1, 2) as a carrier area means carrier picks can land only in (1, 2), and ground boss
// picks land in the 11 unflagged cells.
TEST_F(LayerContentsTest, TypeAreasAreTheCellsWithoutTheirFlag)
{
    // Columns, rows, then cell width and height: the picks below are turned back into cells by
    // dividing by 64 and 32.
    ASSERT_TRUE(typeLayer.InitializeLayer(4, 3, 64, 32));
    // Both start at -1 so the check after the loop can show that a failed query leaves its outputs
    // untouched.
    double x = -1.0;
    double y = -1.0;
    for (const uint16_t flag : {TypeLayer::kCarrierArea, TypeLayer::kGroundBossArea, TypeLayer::kAirBossArea,
             TypeLayer::kSnakeBossArea}) {
        EXPECT_FALSE(typeLayer.GetRandomAvailableTypeArea(flag, &x, &y)); // no cell carries the flag: no area
    }
    EXPECT_EQ(x, -1.0);
    typeLayer.SetCell(2, 1, TypeLayer::kGroundBossArea);
    for (uint32_t column = 0; column < 4; ++column) {
        for (uint32_t row = 0; row < 3; ++row) {
            // Cell (1, 2) is the one left without the carrier flag, so it becomes the only carrier
            // area.
            if (column != 1 || row != 2)
                typeLayer.SetCell(column, row, static_cast<uint16_t>(typeLayer.GetCell(column, row) | TypeLayer::kCarrierArea));
        }
    }
    // Before this call the queries above answered false for every kind, so areas come only from
    // processing and the cells must be set first.
    typeLayer.ProcessTypeLayer(0, 0, 0, 0);
    // A fixed seed makes the 400 picks repeat exactly, so the frequency comparison further down
    // cannot fail by chance.
    RandomNumber::Seed(77);
    std::map<std::pair<int, int>, int> groundCells;
    for (int pick = 0; pick < 400; ++pick) {
        ASSERT_TRUE(typeLayer.GetRandomAvailableTypeArea(TypeLayer::kGroundBossArea, &x, &y));
        // Dividing by the cell size turns a pick back into its (column, row) key.
        ++groundCells[{static_cast<int>(x / 64), static_cast<int>(y / 32)}];
        ASSERT_TRUE(typeLayer.GetRandomAvailableTypeArea(TypeLayer::kCarrierArea, &x, &y));
        // Cell (1, 2) spans x from 64 to 128 and y from 64 to 96, the only carrier area left.
        EXPECT_GE(x, 64.0);
        EXPECT_LT(x, 128.0);
        EXPECT_GE(y, 64.0);
        EXPECT_LT(y, 96.0);
    }
    EXPECT_EQ(groundCells.count(std::make_pair(2, 1)), 0u); // the flagged cell is never chosen
    // Twelve cells less the flagged (2, 1) leaves 11, and 400 picks reach every one of them.
    EXPECT_EQ(groundCells.size(), 11u);
    // Columns first: column 2 has two available cells where the others have three.
    const int shortColumnCell = groundCells[std::make_pair(2, 0)];
    const int fullColumnCell = groundCells[std::make_pair(0, 0)];
    // Picking a column first gives each cell of column 2 a share of 1/4 x 1/2 = 1/8 (about 50 of
    // 400), while a cell of a full column gets 1/4 x 1/3 = 1/12 (about 33).
    EXPECT_GT(shortColumnCell, fullColumnCell);
    // No cell was given the air boss flag, and the layer then offers no air boss area at all.
    EXPECT_FALSE(typeLayer.GetRandomAvailableTypeArea(TypeLayer::kAirBossArea, &x, &y));
    EXPECT_FALSE(typeLayer.GetRandomAvailableTypeArea(2, &x, &y)); // names no kind
    EXPECT_FALSE(typeLayer.GetRandomAvailableTypeArea(64, &x, &y));
}

// The table holds 100 slots: an index past the filled slots answers with the last filled slot,
// never null and never memory beyond the table.
TEST_F(LayerContentsTest, TheDroneTableNeverAnswersFromOutsideItself)
{
    // Before any layer is built the table answers null.
    EXPECT_EQ(ambientSoundLayer[0], nullptr);
    std::vector<AmbientSoundLayerRecordEntry> entries(101);
    for (uint32_t entry = 0; entry < entries.size(); ++entry)
        entries[entry] = {static_cast<uint16_t>(20000 + entry), static_cast<int16_t>(entry), 0, 100, 250, {}};
    const auto record = Record(LayerRecordType::kAmbientSound, 1,
                               LayerRecordWriter::WriteAmbientSounds(entries, MFile::hostEndianness));
    ASSERT_TRUE(ambientSoundLayer.InitializeLayerFromResource(record.get()));
    // All 101 entries count as emitters even though only 100 get a table slot.
    ASSERT_EQ(ambientSoundLayer.GetEmitterCount(), 101u);
    EXPECT_EQ(ambientSoundLayer[7]->x, 7.0f);
    EXPECT_EQ(ambientSoundLayer[99]->tableIndex, 99u);
    EXPECT_EQ(ambientSoundLayer[100], ambientSoundLayer[99]); // the 101st has no slot
    // The largest 16-bit index is bounded the same way.
    EXPECT_EQ(ambientSoundLayer[65535], ambientSoundLayer[99]);
    EXPECT_EQ(ambientSoundLayer[3]->emissionStrength, 250.0f);

    // Removing the second of three re-slots the third.
    ASSERT_TRUE(ambientSoundLayer.InitializeLayer());
    // Three emitters at x = 0, 10 and 20, in slots 0 to 2.
    for (uint32_t emitter = 0; emitter < 3; ++emitter)
        ASSERT_TRUE(ambientSoundLayer.AddNewEmitterWithProperties(emitter * 10.0f, 0.0f, 100.0f, 100.0f, 20000));
    AmbientSoundLayer::AmbientSoundLayerEmitter* second = ambientSoundLayer[1];
    // Setting kNone on the resource marks the emitter for removal at the next processing pass.
    second->resourceID = AmbientSoundLayer::kNone;
    ambientSoundLayer.ProcessAmbientSoundLayer();
    EXPECT_EQ(ambientSoundLayer.GetEmitterCount(), 2u);
    EXPECT_EQ(ambientSoundLayer[1]->x, 20.0f);
    EXPECT_EQ(ambientSoundLayer[1]->tableIndex, 1u);
    // With two emitters, index 7 answers with slot 1, the last filled one.
    EXPECT_EQ(ambientSoundLayer[7], ambientSoundLayer[1]);
}

TEST_F(LayerContentsTest, EmittersWaitForTheParticleFamilyAndThenEmitAtTheirRate)
{
    MapFamilyConnections::particles.startCluster = nullptr; // as with no particle pool below the map
    // The store lists record 1000 only, so the emitter naming 1500 is unknown.
    StandInStore particles(static_cast<uint32_t>(Store::Particles), MResource::MakeType("PART"), 1000, {1000});
    const auto record = Record(LayerRecordType::kParticle, 1,
        LayerRecordWriter::WriteParticles({{1000, 10, 20, 8, {}}, {1500, 0, 0, 50, {}}}, MFile::hostEndianness));
    {
        LogCapture log;
        ASSERT_TRUE(particleLayer.InitializeLayerFromResource(record.get()));
        EXPECT_TRUE(log.Contains("2 particle emitters wait: the particle family is not connected yet."));
    }
    ASSERT_EQ(particleLayer.GetEmitterCount(), 2u);
    // The emitter whose record the store lists is marked valid.
    EXPECT_EQ(particleLayer.GetEmitterListHead()->valid, 1);
    EXPECT_EQ(particleLayer.GetEmitterListHead()->next->valid, 0); // unknown record: kept, never emits
    // An update while the family still waits, before any pools exist, must not fail.
    particleLayer.Update();

    // From here the fake pools count every particle the layer starts.
    FakePools pools(4);
    // The timer mode is shared by every test, so it is restored at the end.
    const VideoTimer::VideoTimerMode mode = videoTimer.mode;
    // A fixed step makes 100 updates cover a known 1.0 s of game time.
    videoTimer.mode = VideoTimer::VideoTimerMode::FixedStep;
    // Clearing the accumulator makes the owed count start at zero: 1.0 s at 8 a second owes 8, and
    // float accumulation may leave the eighth just short, hence 7 or 8.
    particleLayer.GetEmitterListHead()->emissionAccumulator = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
        particleLayer.Update();
    EXPECT_GE(pools.particlesStarted, 7u); // 8 a second, one whole particle owed at a time
    EXPECT_LE(pools.particlesStarted, 8u);
    videoTimer.mode = mode;
}

// With the map installed, each emitter starts the particles of the record it names in the particle pool, at its
// point and at its rate; an emitter naming no record starts nothing.
TEST_F(LayerContentsTest, InstalledEmittersStartTheirNamedParticlesInTheParticleList)
{
    // Each particle record points at its own sheet, so a started particle's image tells which
    // emitter started it.
    constexpr uint32_t kSmokeSheet = 5000;
    constexpr uint32_t kSteamSheet = 5001;
    // The whole timer is saved and restored at the end, as this test changes its mode and game
    // time.
    const VideoTimer saved = videoTimer;
    videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
    videoTimer.gameTime = 100.0;
    // The global sprite manager pointer is restored once the local manager below goes out of
    // scope.
    SpriteManager* savedSprites = SpriteManager::spriteManager;
    {
        SpriteManager sprites;
        ASSERT_TRUE(sprites.Initialize());
        for (const uint32_t id : {kSmokeSheet, kSteamSheet}) {
            // Images are marked initialized with their ids set, so the particle records can refer
            // to them without loading anything.
            auto* image = new SpriteImage();
            image->resourceID = id;
            image->initialized = true;
            ASSERT_TRUE(sprites.InitializeNewSpriteFromPointer(image));
        }
        ParticleManager particles;
        ParticleList pool;
        ASSERT_TRUE(particles.Initialize() && pool.InitializeParticles());
        // Record 1001 draws on the smoke sheet and record 1006 on the steam sheet.
        for (const auto& [id, sheet] : {std::pair {1001u, kSmokeSheet}, std::pair {1006u, kSteamSheet}}) {
            auto record =
                effectstest::DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
            record.imageResourceID = sheet;
            // Zero speed keeps each particle at its emitter's point, so positions compare exactly.
            record.speedMinimum = record.speedMaximum = 0.0f;
            // Equal minimum and maximum lifetime, so every particle started stays in the pool to
            // be counted.
            record.lifetimeMinimum = record.lifetimeMaximum = 30.0f;
            effectstest::AddBytes(particles, ParticlePropertiesResource::kType, id,
                effectstest::FileBytes(record, MFile::hostEndianness));
        }
        // Records are processed before the store is connected, so the layer finds them when it
        // reads its emitters.
        particles.ProcessRecords();
        // With the store connected the layer reads its emitters without waiting, as the log check
        // below confirms.
        ASSERT_TRUE(ScenarioConnections::ConnectStore(Store::Particles, &particles));

        const auto layer = Record(LayerRecordType::kParticle, 1, LayerRecordWriter::WriteParticles(
            {{1001, 10, 20, 8, {}}, {1006, 300, -40, 4, {}}, {1500, 50, 50, 50, {}}}, MFile::hostEndianness));
        {
            LogCapture log;
            ASSERT_TRUE(particleLayer.InitializeLayerFromResource(layer.get()));
            EXPECT_FALSE(log.Contains("wait")) << log.Text();
        }
        // Zeroed accumulators make the owed counts start exactly from nothing.
        for (auto* emitter = particleLayer.GetEmitterListHead(); emitter != nullptr; emitter = emitter->next)
            emitter->emissionAccumulator = 0.0f;
        // 1.01 s: 8.08 particles owed at 8 a second, 4.04 at 4.
        for (int frame = 0; frame < 101; ++frame) {
            // Game time moves one fixed step before each update, as in play.
            videoTimer.gameTime += VideoTimer::kFixedStep;
            particleLayer.Update();
            // The pool updates after the layer each frame, so the started particles are counted
            // from its list.
            pool.UpdateParticles();
        }
        std::map<uint32_t, std::vector<std::pair<float, float>>> started;
        for (const auto* node = pool.Head(); node != nullptr; node = node->Next())
            started[node->element.image->resourceID].emplace_back(node->element.x, node->element.y);
        EXPECT_EQ(started.size(), 2u);
        // 8.08 owed rounds down to 8 whole particles, all at the smoke emitter's point (10, 20).
        EXPECT_EQ(started[kSmokeSheet], (std::vector<std::pair<float, float>>(8, {10.0f, 20.0f})));
        EXPECT_EQ(started[kSteamSheet], (std::vector<std::pair<float, float>>(4, {300.0f, -40.0f})));

        (void)ScenarioConnections::ConnectStore(Store::Particles, nullptr);
        // The layer is emptied before the local managers it used go out of scope.
        particleLayer.Reset();
    }
    SpriteManager::spriteManager = savedSprites;
    videoTimer = saved;
}

TEST_F(LayerContentsTest, PlacementsStartInThePoolsInRecordOrderAndRetryWhenItWasFull)
{
    // Records 1000 and 1001 are listed; the placement naming 1234 is not.
    StandInStore units(static_cast<uint32_t>(Store::GroundUnits), MResource::MakeType("EGND"), 1000, {1000, 1001});
    // Two unit slots for three placements, so the last placement has no slot to start in.
    FakePools pools(2);
    const auto record = Record(LayerRecordType::kGroundUnit, 1,
        LayerRecordWriter::WriteGroundUnits({{1000, 100.0f, 200.0f, 1.0f, 0.5f, 300.0f, 50.0f, {}},
                                                {1234, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, {}},
                                                {1001, 300.0f, 400.0f, 2.0f, 0.25f, 0.0f, 0.0f, {}},
                                                {1000, 500.0f, 600.0f, 3.0f, 0.0f, 0.0f, 0.0f, {}}},
                                            maptest::ForeignOrder()));
    LogCapture log;
    ASSERT_TRUE(groundUnitLayer.InitializeLayerFromResource(record.get()));
    // The unknown 1234 is logged once and dropped, leaving three placements.
    EXPECT_EQ(log.Count("Ground unit index lookup failure."), 1);
    ASSERT_EQ(groundUnitLayer.GetNumberOfGroundUnits(), 3u);
    const GroundUnitLayer::GroundUnitLayerGroundUnit* first = groundUnitLayer.GetHead();
    EXPECT_EQ(pools.units[0].resourceID, 1000u);
    // The fifth value of the first placement, 0.5, arrives as the path angle.
    EXPECT_EQ(pools.units[0].pathAngle, 0.5);
    EXPECT_TRUE(pools.units[0].alwaysAware);
    EXPECT_EQ(pools.units[1].x, 300.0);
    // The started placement reports a width of 40 while the waiting one below reports 64.
    EXPECT_EQ(first->width, 40.0);
    const GroundUnitLayer::GroundUnitLayerGroundUnit* waiting = first->next->next;
    EXPECT_EQ(waiting->groundUnit, nullptr);
    EXPECT_EQ(waiting->width, 64.0);
    // The waiting placement's span starts half its width left of x: 500 - 64 / 2 = 468.
    EXPECT_EQ(waiting->minX, 500.0 - 32.0);

    pools.units[0].active = false; // the first unit ends in play: the next processing starts the waiting one
    groundUnitLayer.ProcessGroundUnitLayer();
    EXPECT_NE(waiting->groundUnit, nullptr);
    // The waiting placement takes the freed slot 0, carrying its own y of 600.
    EXPECT_EQ(pools.units[0].y, 600.0);
}

TEST_F(LayerContentsTest, PlacementsOfUnconnectedFamiliesAreKeptAndWrittenBack)
{
    // Record 1000 will be listed once the store exists; 4321 never is.
    const std::vector<uint8_t> stored = LayerRecordWriter::WriteAirBarriers(
        {{1000, 10.0f, 20.0f, 0.5f, {}}, {4321, 30.0f, 40.0f, 1.5f, {}}}, MFile::hostEndianness);
    const auto record = Record(LayerRecordType::kAirBarrier, 1, stored);
    LogCapture log;
    ASSERT_TRUE(airBarrierLayer.InitializeLayerFromResource(record.get()));
    // With no store both placements are kept, neither checked nor dropped.
    EXPECT_TRUE(log.Contains("2 air barrier placements wait: the air barrier family is not connected yet."));
    // Written back while waiting, the layer reproduces the stored bytes, the unknown placement
    // included.
    const std::unique_ptr<MResource> written(airBarrierLayer.GetAirBarrierLayerResource(70000, "test"));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(maptest::Bytes(*written), stored);

    FakePools pools(1);
    StandInStore barriers(static_cast<uint32_t>(Store::AirBarriers), MResource::MakeType("EBAR"), 1000, {1000});
    // Processing once the store and one barrier slot exist starts the known placement.
    airBarrierLayer.ProcessAirBarrierLayer();
    EXPECT_EQ(airBarrierLayer.GetNumberOfAirBarriers(), 1u); // the unknown type is dropped once the store is there
    EXPECT_TRUE(pools.barriers[0].active);
    // The stored angle 0.5 reaches the pool unchanged.
    EXPECT_EQ(pools.barriers[0].angle, 0.5);
    EXPECT_EQ(airBarrierLayer.GetHead()->width, 100.0);
}

} // namespace
