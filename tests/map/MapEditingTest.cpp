// The layers' editing operations on small layers: picks, fills, block moves and copies, the brush, path shaping,
// turning, slots, emitters, and edited layers stored through their managers and read back.
#include "MapTestSupport.h"

#include "map/AirBarrierLayer.h"
#include "map/BackgroundLayer.h"
#include "map/BossLayer.h"
#include "map/BossLayerManager.h"
#include "map/ExtraLayerManager.h"
#include "map/GroundUnitLayer.h"
#include "map/MapFamilyConnections.h"
#include "map/MapManager.h"
#include "map/ParticleLayer.h"
#include "map/TileLayerManager.h"
#include "map/TypeLayer.h"
#include "map/TypeLayerManager.h"

#include "foundation/MResourceIDTranslator.h"
#include "foundation/ResourceListManager.h"
#include "shell/ScenarioConnections.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using Block = MapEditing::CellBlock;
using NodeBlock = BackgroundLayer::NodeBlock;
// The angle tables below compare to 1e-12, so writing expected angles as exact multiples of pi
// keeps them readable without losing precision.
constexpr double kPi = std::numbers::pi;

// The fixture adds nothing to maptest::MapTest, so every layer and manager used below comes from
// that base; gtest builds a fresh fixture for each TEST_F, so no test sees another's edits.
class MapEditingTest : public maptest::MapTest {};

// The type grid as rows of flag words, row 0 first.
std::vector<std::string> TypeRows(const TypeLayer& layer)
{
    // The grid comes back as strings so that a failed comparison prints the whole grid, one row
    // per element.
    std::vector<std::string> rows;
    for (uint32_t row = 0; row < layer.GetRows(); ++row) {
        std::string line;
        // The column is the first argument and the row the second; the space goes only between
        // values, so "12 12 0" has no trailing blank.
        for (uint32_t column = 0; column < layer.GetColumns(); ++column)
            line += (column > 0 ? " " : "") + std::to_string(layer.GetTileProperties(column, row));
        rows.push_back(line);
    }
    return rows;
}

// The nearest node wins, and a position exactly halfway goes to the higher index. Adding the
// origin (10, 20) to (22, -20) gives (32, 0), halfway between nodes 0 and 1 of row 0, so node 1 is
// picked; 21 gives 31 and node 0. On row 1, x 0 lies halfway between -32 and 32 and picks column
// 1. Rows split the same way: y 75 gives 95 and row 1, while 76 gives 96, 1.5 rows, and row 2.
TEST_F(MapEditingTest, NodesArePickedByTheRowParityOfTheLattice)
{
    ASSERT_TRUE(backgroundLayer0.InitializeLayer(6, 6, 64, 64, 30000));
    struct Case {
        double x, y;
        bool found;
        uint32_t column, row;
    };
    // Even rows hold node c at c x 64, odd rows at (c - 0.5) x 64; the view origin (10, 20) is added first.
    const Case cases[] = {{-10, -20, true, 0, 0}, {22, -20, true, 1, 0}, {21, -20, true, 0, 0},
        {-10, 44, true, 1, 1}, {-11, 44, true, 0, 1}, {-10, 75, true, 1, 1},
        {-10, 76, true, 0, 2},
        {400, -20, false, 0, 0}, {-10, 380, false, 0, 0}};
    for (const Case& c : cases) {
        // 99 lies outside the 6 x 6 grid, so a found case that never writes its outputs shows up
        // as a mismatch.
        uint32_t column = 99;
        uint32_t row = 99;
        EXPECT_EQ(backgroundLayer0.ConvertPositionToNodeLocation(c.x, c.y, 10, 20, &column, &row), c.found)
            << c.x << "," << c.y;
        if (c.found) {
            EXPECT_EQ(column, c.column) << c.x << "," << c.y;
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        }
    }
}

TEST_F(MapEditingTest, ARectangleOfNodesMovesByWholeRowsAndAnOddRowFlipsTheColumns)
{
    ASSERT_TRUE(backgroundLayer0.InitializeLayer(10, 10, 64, 64, 30000));
    struct Case {
        double dx, dy;
        double snappedDX, snappedDY;
        NodeBlock destination;
    };
    // The rectangle (70, 70) to (200, 200) holds even-row columns 2 .. 3, odd-row columns 2 .. 3 and rows 2 .. 3.
    const Case cases[] = {
        {0, 0, 0, 0, {2, 3, 2, 3, 2, 3}},
        {0, 1.2 * 64, 32, 64, {2, 3, 3, 4, 3, 4}},    // one row down: odd rows hold the former even columns + 1
        {-0.2 * 64, 1.2 * 64, -32, 64, {1, 2, 2, 3, 3, 4}},
        {130, 128, 128, 128, {4, 5, 4, 5, 4, 5}},     // two rows: the parity stays
        {0, -100, -32 + 32, -128, {2, 3, 2, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        NodeBlock source;
        NodeBlock destination;
        double sdx = 0;
        double sdy = 0;
        ASSERT_TRUE(backgroundLayer0.ConvertRectangleToNodeLocations(70, 70, 200, 200, c.dx, c.dy, &source,
                                                                     &destination, &sdx, &sdy));
        // The source block depends only on the rectangle, so it is the same for every
        // displacement; only the destination and the snapped offsets vary.
        EXPECT_EQ(source, (NodeBlock {2, 3, 2, 3, 2, 3}));
        EXPECT_EQ(destination, c.destination) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(sdx, c.snappedDX) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(sdy, c.snappedDY) << c.dx << "," << c.dy;
    }
    // A rectangle inside one triangle holds no node.
    EXPECT_FALSE(backgroundLayer0.ConvertRectangleToNodeLocations(70, 70, 100, 100, 0, 0, nullptr, nullptr, nullptr,
                                                                  nullptr));
}

// The expected rows show how far the brush reaches. Size 2 reaches one cell on each side of its
// centre, clipped to the grid, so painting at (0, 1) covers rows 0 .. 2. Flags combine by OR:
// carrier plus ground boss gives 12, and water gives 1.
TEST_F(MapEditingTest, TypeCellsArePaintedByTheBrushAndBlocksMoveWithoutLosingOverlaps)
{
    ASSERT_TRUE(typeLayer.InitializeLayer(6, 4, 64, 64));
    // A brush of size 2 at (0, 1) paints columns 0 .. 1 and rows 0 .. 2; size 1 the cell alone; 0 nothing.
    ASSERT_TRUE(typeLayer.SetTileProperties(0, 1, TypeLayer::kCarrierArea | TypeLayer::kGroundBossArea, true, 2));
    ASSERT_TRUE(typeLayer.SetTileProperties(4, 3, TypeLayer::kWater, true, 1));
    // A brush of size 0 still reports success; cell (5, 3) stays 0.
    ASSERT_TRUE(typeLayer.SetTileProperties(5, 3, TypeLayer::kWater, true, 0));
    EXPECT_EQ(TypeRows(typeLayer), (std::vector<std::string> {"12 12 0 0 0 0", "12 12 0 0 0 0", "12 12 0 0 0 0",
                                                              "0 0 0 0 1 0"}));
    // Clearing 4 and 8 takes both from cells with both; a cell with only one of them keeps its word.
    typeLayer.SetCell(1, 0, TypeLayer::kCarrierArea | TypeLayer::kWater);
    // Centred on row 0, the brush reaches rows 0 .. 1 only, so row 2 keeps its 12s.
    ASSERT_TRUE(typeLayer.SetTileProperties(0, 0, TypeLayer::kCarrierArea | TypeLayer::kGroundBossArea, false, 2));
    EXPECT_EQ(TypeRows(typeLayer), (std::vector<std::string> {"0 5 0 0 0 0", "0 0 0 0 0 0", "12 12 0 0 0 0",
                                                              "0 0 0 0 1 0"}));

    Block source;
    Block destination;
    double sdx = 0;
    double sdy = 0;
    // Only cells lying wholly inside the rectangle are taken. x -10 .. 200 holds columns 0 .. 2 (0
    // to 192), and y 60 .. 250 holds rows 1 .. 2 (64 to 192). The displacement rounds to whole
    // cells: 70 / 64 is about 1.09, giving 1 cell (64); -20 rounds to 0.
    ASSERT_TRUE(typeLayer.ConvertRectangleToTileLocations(-10, 60, 200, 250, 70, -20, &source, &destination, &sdx, &sdy));
    EXPECT_EQ(source, (Block {0, 2, 1, 2}));
    EXPECT_EQ(destination, (Block {1, 3, 1, 2}));
    EXPECT_EQ(sdx, 64);
    EXPECT_EQ(sdy, 0);
    // Copy one cell right over itself: the walk goes from the right so no cell is copied twice.
    ASSERT_TRUE(typeLayer.MoveOrCopyRectangularArea(false, source, destination));
    EXPECT_EQ(TypeRows(typeLayer), (std::vector<std::string> {"0 5 0 0 0 0", "0 0 0 0 0 0", "12 12 12 0 0 0",
                                                              "0 0 0 0 1 0"}));
    // A move empties its source, except a cell whose destination lies beyond the grid: that one stays.
    ASSERT_TRUE(typeLayer.MoveOrCopyRectangularArea(true, {0, 2, 2, 2}, {4, 6, 1, 1}));
    EXPECT_EQ(TypeRows(typeLayer), (std::vector<std::string> {"0 5 0 0 0 0", "0 0 0 0 12 12", "0 0 12 0 0 0",
                                                              "0 0 0 0 1 0"}));
    // The block is clipped to the grid. Columns 4 .. 9 become 4 .. 5 and rows -3 .. 0 become row
    // 0, so only two cells receive 16.
    ASSERT_TRUE(typeLayer.FillRectangularArea(TypeLayer::kAirBossArea, {4, 9, -3, 0}));
    EXPECT_EQ(TypeRows(typeLayer)[0], "0 5 0 0 16 16");
}

TEST_F(MapEditingTest, TilesAreFoundByCellAndTheirDisplacementRoundsToSteps)
{
    ASSERT_TRUE(tileLayer.InitializeLayer(34, 28, 64, 64, 40000));
    Block source;
    Block destination;
    double sdx = 0;
    double sdy = 0;
    // Wholly contained cells again: x 10 .. 300 gives columns 1 .. 3 (64 to 256), and y 10 .. 200
    // gives rows 1 .. 2. A dx of 100 is about 1.56 cells and rounds to 2, giving 128.
    ASSERT_TRUE(tileLayer.ConvertRectangleToTileLocations(10, 10, 300, 200, 100, -20, &source, &destination, &sdx, &sdy));
    EXPECT_EQ(source, (Block {1, 3, 1, 2}));
    EXPECT_EQ(destination, (Block {3, 5, 1, 2}));
    EXPECT_EQ(sdx, 128);
    EXPECT_EQ(sdy, 0);
    struct Case {
        double dx;
        int16_t expected;
    };
    // Cell (1, 1) is placed at 96 + dx. Its stored offset changes only once dx reaches 4 in either
    // direction; 3.9 still gives 0.
    for (const Case& c : {Case {4, 1}, Case {3.9, 0}, Case {-4, -1}}) {
        ASSERT_TRUE(tileLayer.SetNewTilePosition(96 + c.dx, 96, 0, 0, 1, 1));
        EXPECT_EQ(tileLayer.GetTile(1, 1)->offsetX, c.expected) << c.dx;
    }
    uint32_t column = 0;
    uint32_t row = 0;
    // The edge at 64 already belongs to row 1, while 63 is still column 0. A position left of the
    // grid, like -65, finds no tile.
    EXPECT_TRUE(tileLayer.ConvertPositionToTileLocation(63, 64, 0, 0, &column, &row));
    EXPECT_EQ(column, 0u);
    EXPECT_EQ(row, 1u);
    EXPECT_FALSE(tileLayer.ConvertPositionToTileLocation(-65, 0, 0, 0, &column, &row));
}

TEST_F(MapEditingTest, PathHandlesReshapeThePathWithinItsLimits)
{
    ASSERT_TRUE(groundUnitLayer.InitializeLayer());
    ASSERT_TRUE(groundUnitLayer.AddNewGroundUnit(1000, 0, 0, 0, 0));
    GroundUnitLayer::GroundUnitLayerGroundUnit* entry = groundUnitLayer.GetHead();
    ASSERT_NE(entry, nullptr);
    // A new placement starts with its path at pi / 2 and a length of 256.
    EXPECT_DOUBLE_EQ(entry->pathAngle, kPi / 2);
    EXPECT_EQ(entry->pathLength, 256.0);
    using M = GroundUnitLayer::Manipulator;
    struct Case {
        M handle;
        double x, y;
        double angle, length, height;
    };
    // The unit sits at the origin. Each handle turns the path to face the dragged point, with
    // angle 0 toward +y and -pi / 2 toward -x. The dragged dimension becomes twice the point's
    // distance, so 100 gives 200. A length of 20 comes out as 32, and a height of 3000 comes out
    // as 2048.
    const Case cases[] = {
        {GroundUnitLayer::kManipulatorLengthEnd, 0, 100, 0, 200, 256},
        {GroundUnitLayer::kManipulatorLengthEnd, -100, 0, -kPi / 2, 200, 256},
        {GroundUnitLayer::kManipulatorHeightEnd, 100, 0, 0, 200, 200},
        {GroundUnitLayer::kManipulatorLengthEnd, 0, 10, 0, 32, 200},
        {GroundUnitLayer::kManipulatorOppositeHeightEnd, 0, -1500, 3 * kPi / 2, 32, 2048},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(groundUnitLayer.SetNewGroundUnitPosition(entry, c.x, c.y, c.handle));
        EXPECT_NEAR(entry->pathAngle, c.angle, 1e-12) << c.handle << " " << c.x << "," << c.y;
        EXPECT_EQ(entry->pathLength, c.length) << c.handle << " " << c.x << "," << c.y;
        EXPECT_EQ(entry->pathHeight, c.height) << c.handle << " " << c.x << "," << c.y;
    }
    // A corner keeps the proportions and lands on the point.
    entry->pathLength = 300;
    entry->pathHeight = 100;
    ASSERT_TRUE(groundUnitLayer.SetNewGroundUnitPosition(entry, 300, 400, GroundUnitLayer::kManipulatorFirstCorner));
    EXPECT_NEAR(entry->pathLength, 948.683, 1e-3);
    EXPECT_NEAR(entry->pathHeight, 316.228, 1e-3);
    // GetManipulatorLocation and the picks below run with motionType hooked and groundUnit set.
    MapFamilyConnections::groundUnits.motionType = [](const GroundUnit*) -> uint32_t { return 9; };
    entry->groundUnit = reinterpret_cast<GroundUnit*>(entry); // a stand-in unit that is never touched
    double x = 0;
    double y = 0;
    ASSERT_TRUE(GroundUnitLayer::GetManipulatorLocation(entry, GroundUnitLayer::kManipulatorFirstCorner, &x, &y));
    EXPECT_NEAR(x, 300, 1e-9);
    EXPECT_NEAR(y, 400, 1e-9);
    // Picks: a corner within 16 units; a centre within 128 only when no path handle is nearer.
    GroundUnitLayer::GroundUnitLayerGroundUnit* picked = nullptr;
    M handle = GroundUnitLayer::kManipulatorNone;
    EXPECT_TRUE(groundUnitLayer.ConvertPositionToGroundUnit(310, 400, 0, 0, &picked, &handle));
    EXPECT_EQ(handle, GroundUnitLayer::kManipulatorFirstCorner);
    // (300, 420) is 20 from the corner, beyond its 16-unit reach.
    EXPECT_FALSE(groundUnitLayer.ConvertPositionToGroundUnit(300, 420, 0, 0, &picked, &handle));
    // With groundUnit cleared, the remaining picks find the centre: a hit at 100 and a miss at 129
    // bound its reach at 128.
    entry->groundUnit = nullptr;
    EXPECT_TRUE(groundUnitLayer.ConvertPositionToGroundUnit(100, 0, 0, 0, &picked, &handle));
    EXPECT_EQ(handle, GroundUnitLayer::kManipulatorCenter);
    EXPECT_FALSE(groundUnitLayer.ConvertPositionToGroundUnit(129, 0, 0, 0, &picked, &handle));
}

TEST_F(MapEditingTest, BarriersTurnByTheirEndsAndAreasCopyRightAfterEachPlacement)
{
    ASSERT_TRUE(airBarrierLayer.InitializeLayer());
    ASSERT_TRUE(airBarrierLayer.AddNewAirBarrier(1000, 0, 0, 0, 0));
    ASSERT_TRUE(airBarrierLayer.AddNewAirBarrier(1001, 500, 0, 0, 0));
    AirBarrierLayer::AirBarrierLayerAirBarrier* first = airBarrierLayer.GetHead();
    struct Case {
        AirBarrierLayer::Manipulator handle;
        double x, y, angle;
    };
    // Angle 0 puts the first end toward +y, and the second end faces the opposite way. The last
    // case turns from 3pi / 2 by half a turn to 5pi / 2, not pi / 2, so angles are not wrapped
    // into one turn.
    for (const Case& c : {Case {AirBarrierLayer::kManipulatorFirstEnd, 0, 100, 0},
             Case {AirBarrierLayer::kManipulatorFirstEnd, -100, 0, 3 * kPi / 2},
             Case {AirBarrierLayer::kManipulatorSecondEnd, 100, 0, 3 * kPi / 2},
             Case {AirBarrierLayer::kManipulatorSecondEnd, -100, 0, 5 * kPi / 2}}) {
        ASSERT_TRUE(airBarrierLayer.SetNewAirBarrierPosition(first, c.x, c.y, c.handle));
        EXPECT_NEAR(first->angle, c.angle, 1e-12) << c.handle << " " << c.x;
    }
    // A copy with zero displacement is refused.
    EXPECT_FALSE(airBarrierLayer.MoveOrCopyRectangularArea(false, -100, -100, 600, 100, 0, 0));
    // The box of a placement without a barrier reaches 32 units: a rectangle cutting the second one leaves it out.
    ASSERT_TRUE(airBarrierLayer.MoveOrCopyRectangularArea(false, -40, -40, 480, 40, 0, 10));
    // The copy of the first barrier, at (0, 10) with the same resource ID, is linked in right
    // after it, ahead of the barrier at x 500.
    ASSERT_EQ(airBarrierLayer.GetNumberOfAirBarriers(), 3u);
    EXPECT_EQ(first->next->y, 10.0);
    EXPECT_EQ(first->next->resourceID, 1000u);
    EXPECT_EQ(first->next->next->x, 500.0);
    // The box from (-40, -40) to (40, 60) covers the first barrier and its copy; removing both
    // leaves the barrier at 500.
    ASSERT_TRUE(airBarrierLayer.FillRectangularArea(AirBarrierLayer::kNone, -40, -40, 40, 60));
    EXPECT_EQ(airBarrierLayer.GetNumberOfAirBarriers(), 1u);
}

TEST_F(MapEditingTest, SlotsArePlacedSwitchedAndPickedWithin256Units)
{
    ASSERT_TRUE(bossLayer.InitializeLayer());
    // Positions are kept as float, so 1000.3 reads back as 1000.3f widened to double.
    ASSERT_TRUE(bossLayer.SetNewBossPosition(BossLayer::kAirBoss, 2, 1000.3, 500));
    ASSERT_TRUE(bossLayer.AddNewBoss(BossLayer::kTeleporter, 19, 1000.3, 500));
    EXPECT_TRUE(bossLayer.SetNewBossPosition(BossLayer::kGroundBoss, 5, 1, 1)) << "out of range: nothing changes";
    EXPECT_FALSE(bossLayer.GetBossPlacementOn(BossLayer::kGroundBoss, 5));
    double x = 0;
    EXPECT_TRUE(bossLayer.GetBossPlacementLocation(BossLayer::kAirBoss, 2, &x, nullptr));
    EXPECT_EQ(x, static_cast<double>(1000.3f));
    BossLayer::BossType type = BossLayer::kNoBoss;
    uint32_t index = 0;
    // The air boss and the teleporter share a position, so this point is exactly 256 from both.
    EXPECT_TRUE(bossLayer.ConvertPositionToBossLocation(1000.3f + 256.0, 500, 0, 0, &type, &index));
    EXPECT_EQ(type, BossLayer::kAirBoss) << "the lower kind on a tie";
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(bossLayer.ConvertPositionToBossLocation(1000.3f + 256.01, 500, 0, 0, &type, &index));
    bossLayer.SetBossPlacementOff(BossLayer::kAirBoss, 2);
    EXPECT_EQ(bossLayer.GetRecord().bosses[1].inUse, 0u) << "the last slot off: the kind leaves the view";
    // With the air boss off, the same spot now picks the teleporter.
    EXPECT_TRUE(bossLayer.ConvertPositionToBossLocation(1000, 500, 0, 0, &type, &index));
    EXPECT_EQ(type, BossLayer::kTeleporter);
    EXPECT_EQ(index, 19u);
    bossLayer.SetBossPlacementOn(BossLayer::kAirBoss, 2);
    // Turning the slot back on restores its stored position rather than clearing it.
    EXPECT_TRUE(bossLayer.GetBossPlacementLocation(BossLayer::kAirBoss, 2, &x, nullptr)) << "back at its place";
}

TEST_F(MapEditingTest, EmittersArePickedWithin128UnitsAndCopiesFollowTheirOriginals)
{
    ASSERT_TRUE(particleLayer.InitializeLayer());
    for (double x : {0.0, 100.0, 1000.0})
        ASSERT_TRUE(particleLayer.AddNewEmitter(7, x, 0, 0, 0));
    ParticleLayer::ParticleLayerEmitter* picked = nullptr;
    // x 50 is 50 from both the emitter at 0 and the one at 100; the list order decides.
    EXPECT_TRUE(particleLayer.ConvertPositionToEmitter(50, 0, 0, 0, &picked, nullptr));
    EXPECT_EQ(picked, particleLayer.GetEmitterListHead()) << "the first of two equally near";
    // 1128 is exactly 128 from the emitter at 1000, so the reach is inclusive.
    EXPECT_TRUE(particleLayer.ConvertPositionToEmitter(1128, 0, 0, 0, &picked, nullptr));
    EXPECT_FALSE(particleLayer.ConvertPositionToEmitter(1128.01, 0, 0, 0, &picked, nullptr));
    // Zero displacement is refused here as well.
    EXPECT_FALSE(particleLayer.MoveOrCopyRectangularArea(false, -16, -16, 116, 16, 0, 0));
    // Boxes lying exactly on the rectangle's edges count as inside.
    ASSERT_TRUE(particleLayer.MoveOrCopyRectangularArea(false, -16, -16, 116, 16, 50, 0));
    std::vector<float> xs;
    for (auto* e = particleLayer.GetEmitterListHead(); e != nullptr; e = e->next)
        xs.push_back(e->x);
    EXPECT_EQ(xs, (std::vector<float> {0, 50, 100, 150, 1000}));
    // Every emitter lies within x -20 .. 2000 and y -20 .. 20, so the list empties.
    ASSERT_TRUE(particleLayer.FillRectangularArea(ParticleLayer::kNone, -20, -20, 2000, 20));
    EXPECT_EQ(particleLayer.GetEmitterCount(), 0u);
}

TEST_F(MapEditingTest, AnEditedLayerIsStoredThroughItsManagerAndReadBackEqual)
{
    ASSERT_TRUE(typeLayer.InitializeLayer(8, 8, 64, 64));
    // The brush paints columns and rows 2 .. 4 with water; the copy then repeats that block at 5
    // .. 7.
    ASSERT_TRUE(typeLayer.SetTileProperties(3, 3, TypeLayer::kWater, true, 2));
    ASSERT_TRUE(typeLayer.MoveOrCopyRectangularArea(false, {2, 4, 2, 4}, {5, 7, 5, 7}));
    const std::vector<std::string> edited = TypeRows(typeLayer);
    ASSERT_TRUE(typeLayerManager.StoreTypeLayer(&typeLayer, 4));
    // Reset clears the layer, so the comparison below can pass only on what was read back from the
    // manager under ID 4.
    typeLayer.Reset();
    ASSERT_TRUE(typeLayerManager.InitializeTypeLayer(&typeLayer, 4));
    EXPECT_EQ(TypeRows(typeLayer), edited);
    double x = 0;
    double y = 0;
    // (449, 449) falls in cell (7, 7), inside the copied block. No carrier cells were painted, so
    // no carrier area can be found.
    EXPECT_TRUE(typeLayer.IsWaterLocation(7 * 64 + 1, 7 * 64 + 1));
    EXPECT_FALSE(typeLayer.GetRandomAvailableTypeArea(TypeLayer::kCarrierArea, &x, &y));
}

TEST_F(MapEditingTest, ManagersFindEqualRecordsTranslateIDsAndListWhatMapsNeed)
{
    using Writer = LayerRecordWriter;
    const std::vector<uint8_t> bytes = Writer::WriteExtra(
        {{3, 10, 20, 0, 0, 0, {255, 255, 255, 255}}, {5, 30, 40, 0, 0, 0, {255, 255, 255, 128}}}, MFile::hostEndianness);
    auto stored = maptest::Record(LayerRecordType::kExtra, 0, bytes);
    uint32_t id = 0;
    // The manager takes the released record and reports 50000 as its ID.
    ASSERT_TRUE(extraLayerManager.InitializeFromResource(stored.release(), 50000, &id));
    EXPECT_EQ(id, 50000u);
    // Only the bytes are compared: the same data under another record index is found as ID 50000.
    const auto same = maptest::Record(LayerRecordType::kExtra, 1, bytes);
    uint32_t found = 0;
    EXPECT_TRUE(extraLayerManager.DoesResourceAlreadyExist(same.get(), &found));
    EXPECT_EQ(found, 50000u);
    std::vector<uint8_t> changed = bytes;
    changed[96 + 12 + 2] ^= 1; // the second entry's x
    EXPECT_FALSE(extraLayerManager.DoesResourceAlreadyExist(maptest::Record(LayerRecordType::kExtra, 1, changed).get(), &found));
    const auto foreign = maptest::Record(LayerRecordType::kExtra, 1,
                                         maptest::SwapRecordOrder(LayerRecordType::kExtra, bytes));
    EXPECT_FALSE(extraLayerManager.DoesResourceAlreadyExist(foreign.get(), &found)) << "another byte order";

    // Boss placements compare up to byte 920, where their blocks end: the reserved tail does not count.
    BossLayerPropertiesResource boss {};
    boss.header = ResourceVersionHeader::Make(LayerRecordType::kBoss, ResourceVersionHeader::kFirstVersion);
    const std::vector<uint8_t> bossBytes = Writer::WriteBoss(boss, MFile::hostEndianness);
    // Bytes 920 and 922 must exist for the cases below to flip them.
    ASSERT_GT(bossBytes.size(), 923u);
    uint32_t bossID = 0;
    ASSERT_TRUE(bossLayerManager.InitializeFromResource(
        maptest::Record(LayerRecordType::kBoss, 0, bossBytes).release(), 90000, &bossID));
    struct BossCase {
        uint32_t changedByte;
        bool duplicate;
    };
    // Flipping a bit at 32 or 919 makes a new record; flipping one at 920 or 922 still matches the
    // stored record.
    for (const BossCase& c : {BossCase {32, false}, BossCase {919, false}, BossCase {920, true}, BossCase {922, true}}) {
        SCOPED_TRACE(c.changedByte);
        std::vector<uint8_t> candidate = bossBytes;
        candidate[c.changedByte] ^= 1;
        EXPECT_EQ(bossLayerManager.DoesResourceAlreadyExist(
                      maptest::Record(LayerRecordType::kBoss, 1, candidate).get(), &found),
            c.duplicate);
    }

    MResourceIDTranslator translator;
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("SPRT"), 20005, 20009));
    MResource* held = extraLayerManager.GetResourceFromResourceID(50000);
    // The second entry's number, 5, is relative to the base 20000. It makes 20005, the translation
    // gives 20009, and 9 is written back.
    extraLayerManager.TranslateResourceIDs(held, 20000);
    uint16_t second = 0;
    memcpy(&second, held->GetResourceDataPointer() + 96 + 12, 2);
    EXPECT_EQ(second, 0x8000 | 9) << "the number changes, the colour bit stays";

    // A new map: stored under the first free ID, every layer generated and stored, listed per level.
    const MString name("Edited");
    int64_t mapIndex = -1;
    // A mapIndex of -1 asks for a new map; it receives index 0.
    ASSERT_TRUE(mapManager.StoreMapProperties(&mapIndex, &name, &name, &name, &name, 10, 8, 256, 256,
                                              MapLayers::Globals()));
    EXPECT_EQ(mapIndex, 0);
    EXPECT_TRUE(tileLayerManager.TileLayerExists(0));
    EXPECT_EQ(mapManager.GetMapRecord(0)->layerIDs[10], 100000u);
    // The copy carries the same bytes and the same description, so it is found as the stored map,
    // ID 1000.
    const auto copy = maptest::Record(MapPropertiesResource::kType, 1, maptest::Bytes(*mapManager.GetResource(0)));
    copy->SetResourceDescription(&name);
    EXPECT_TRUE(mapManager.DoesResourceAlreadyExist(copy.get(), &found));
    EXPECT_EQ(found, 1000u);
    ResourceListManager::resourceListManager->ClearList();
    // The map's list entries include resource 60000 at level 2, the level passed here.
    mapManager.AddResourceListInfo(2, 1000);
    bool listedPicture = false;
    const MList<ResourceListItem>& list = ResourceListManager::resourceListManager->GetBuildList();
    for (uint32_t item = 0; item < list.Count(); ++item)
        listedPicture |= list.GetItem(item)->resourceID == 60000 && list.GetItem(item)->level == 2;
    EXPECT_TRUE(listedPicture);
    ResourceListManager::resourceListManager->ClearList();
    // Deleting the map also removes its tile layer. A second delete of index 0 fails.
    EXPECT_TRUE(mapManager.DeleteMapResource(0));
    EXPECT_FALSE(tileLayerManager.TileLayerExists(0));
    EXPECT_FALSE(mapManager.DeleteMapResource(0));
}

TEST_F(MapEditingTest, PlacementsDroppedByAnEditStopTheirUnitsAndCopiesStartTheirOwn)
{
    // The store holds unit IDs 1000 and 1001, and the pools offer four units. Each placement added
    // below starts a pool unit in order, so units[0] and units[1] belong to the two placements.
    maptest::StandInStore units(static_cast<uint32_t>(ScenarioConnections::Store::GroundUnits),
                                MResource::MakeType("EGND"), 1000, {1000, 1001});
    maptest::FakePools pools(4);
    ASSERT_TRUE(groundUnitLayer.InitializeLayer());
    ASSERT_TRUE(groundUnitLayer.AddNewGroundUnit(1000, 0, 0, 0, 0));
    ASSERT_TRUE(groundUnitLayer.AddNewGroundUnit(1001, 500, 0, 0, 0));
    ASSERT_TRUE(pools.units[0].active && pools.units[1].active);
    // A copy lands right after its original with a unit of its own.
    ASSERT_TRUE(groundUnitLayer.MoveOrCopyRectangularArea(false, -100, -100, 100, 100, 0, 150));
    ASSERT_EQ(groundUnitLayer.GetNumberOfGroundUnits(), 3u);
    EXPECT_EQ(groundUnitLayer.GetHead()->next->y, 150.0);
    EXPECT_TRUE(pools.units[2].active);
    EXPECT_EQ(pools.units[2].y, 150.0);
    // An unknown type and the removal flag both drop their placements and stop their units in the pool.
    ASSERT_TRUE(groundUnitLayer.FillRectangularArea(4321, -100, 50, 100, 250));
    EXPECT_FALSE(pools.units[2].active);
    // Removing the head stops units[0]. The placement at x 500 and its unit 1 remain.
    ASSERT_TRUE(groundUnitLayer.SetGroundUnitProperties(groundUnitLayer.GetHead(), GroundUnitLayer::kNone));
    EXPECT_FALSE(pools.units[0].active);
    ASSERT_EQ(groundUnitLayer.GetNumberOfGroundUnits(), 1u);
    EXPECT_EQ(groundUnitLayer.GetHead()->x, 500.0);
    EXPECT_TRUE(pools.units[1].active);
}

} // namespace
