// The collision field: the folding cell formula, the grid and the three flight boundaries, registrations and the
// edge steering, as tables.
#include "effects/Collisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kPi = 3.141592653589793;

std::unique_ptr<Collisions> Field(double minX, double maxX, double minY, double maxY)
{
    auto field = std::make_unique<Collisions>();
    (void)field->Initialize();
    field->SetCollisionField(minX, maxX, minY, maxY);
    return field;
}

TEST(CollisionGrid, TheCellOfAPositionIsItsFloorCellFoldedModulo128)
{
    const auto field = Field(0.0, 10000.0, 0.0, 6000.0); // grid from (-512, -512)
    struct Case {
        double x;
        uint16_t column;
    };
    const Case cases[] = {
        {-512.0, 0},            // the grid's left edge
        {-512.0 + 127.99, 0},   // still the first cell
        {-512.0 + 128.0, 1},
        {-513.0, 127},          // just left of the grid folds onto the last column
        {-512.0 - 16384.0, 0},  // a whole grid to the left
        {-512.0 - 16385.0, 127}, // beyond it, still folded (a truncation after adding 128 would not be)
        {-512.0 - 40000.0, 71},  // floor(-312.5) = -313 -> 71
        {15872.0 - 1.0, 127},   // the grid's 16384th unit
        {15872.0, 0},           // one grid to the right folds onto the first column
        {1.0e12, static_cast<uint16_t>(static_cast<int64_t>(std::floor((1.0e12 + 512.0) / 128.0)) % 128)},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(field->ColumnOf(test.x), test.column) << test.x;
        EXPECT_EQ(field->RowOf(test.x), test.column) << "rows use the same rule";
    }
    EXPECT_EQ(field->ColumnOf(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(field->ColumnOf(std::numeric_limits<double>::infinity()), 0);
}

TEST(CollisionGrid, TheGridAndTheFlightBoundariesFollowTheField)
{
    struct Case {
        const char* name;
        double width, height;
        uint16_t columns, rows;
        Collisions::Boundary outer, inner, target;
    };
    // Fields from (0, 0); the boundaries as (minX, maxX, minY, maxY) in field units.
    const Case cases[] = {
        {"10000 x 6000", 10000.0, 6000.0, 87, 55, {512, 9488, 512, 5488}, {1024, 8976, 1024, 4976},
         {-512 + 2500, 10512 - 2500, -512 + 2048, 6512 - 2048}},
        {"1500 x 1500: inner and target collapse", 1500.0, 1500.0, 20, 20, {512, 988, 512, 988}, {750, 750, 750, 750},
         {750, 750, 750, 750}},
        {"20000 wide: cut to 16384", 20000.0, 4000.0, 128, 40, {512, 15872 - 1024 + 512 - 512, 512, 3488},
         {1024, 15872 - 1536 + 512 - 512, 1024, 2976}, {-512 + 5000, 15872 - 5000, -512 + 2048, 4512 - 2048}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto field = Field(0.0, test.width, 0.0, test.height);
        EXPECT_EQ(field->gridMinX, -512.0);
        EXPECT_EQ(field->gridMaxX, std::min(test.width + 512.0, -512.0 + 16384.0));
        EXPECT_EQ(field->columnCount, test.columns);
        EXPECT_EQ(field->rowCount, test.rows);
        EXPECT_EQ(field->fieldWidth, test.width) << "the uncut width";
        const auto expect = [](const Collisions::Boundary& got, const Collisions::Boundary& want) {
            EXPECT_EQ(got.minX, want.minX);
            EXPECT_EQ(got.maxX, want.maxX);
            EXPECT_EQ(got.minY, want.minY);
            EXPECT_EQ(got.maxY, want.maxY);
        };
        expect(field->outerFlightBoundary, test.outer);
        expect(field->innerFlightBoundary, test.inner);
        expect(field->targetFlightBoundary, test.target);
    }
}

TEST(CollisionGrid, RegistrationsCoverTheirSquareAndStopAtThePoolOrTheFold)
{
    const auto field = Field(0.0, 10000.0, 0.0, 6000.0);
    field->AddLargeUnit(1000.0, 1000.0, 100.0, 7, Collisions::kEnemyAircraft); // columns 11..12, rows 11..12
    EXPECT_EQ(field->entryCount, 4u);
    EXPECT_EQ(field->Cell(12, 12).first->objectIndex, 7u);
    field->AddLargeUnit(field->gridMinX, field->gridMinY, 300.0, 1, Collisions::kGoody); // 125..2: straddles the fold
    EXPECT_EQ(field->entryCount, 4u);
    field->AddLargeUnit(std::numeric_limits<double>::quiet_NaN(), 0.0, 10.0, 2, Collisions::kGoody);
    EXPECT_EQ(field->entryCount, 4u) << "a position that is not a number is not registered";
    while (field->entryCount < Collisions::kEntryCapacity)
        field->AddLargeUnit(3000.0, 3000.0, 1.0, 3, Collisions::kGoody);
    const uint32_t before = field->Cell(field->ColumnOf(5000.0), field->RowOf(5000.0)).count;
    field->AddLargeUnit(5000.0, 5000.0, 1.0, 4, Collisions::kGoody);
    EXPECT_EQ(field->Cell(field->ColumnOf(5000.0), field->RowOf(5000.0)).count, before) << "the 5001st is dropped";
    field->ClearCollisionField();
    field->AddLargeUnit(5000.0, 5000.0, 1.0, 4, Collisions::kGoody);
    EXPECT_EQ(field->entryCount, 1u) << "the next frame starts from the first entry";
}

TEST(CollisionGrid, EdgeSteeringSlowsUnitsHeadingOutAndTurnsThemBack)
{
    const auto field = Field(0.0, 10000.0, 0.0, 10000.0); // centre (5000, 5000)
    struct Case {
        double x, y, heading, speed, turn;
    };
    const Case cases[] = {
        {5000.0, 5000.0, 1.0, 1.0, 1.0},        // inside the inner boundary: unchanged
        {0.0, 5000.0, -kPi / 2.0, 0.0, 2.0},    // on the field edge heading away from the centre
        {0.0, 5000.0, kPi / 2.0, 1.0, 1.0},     // heading straight for the centre
        {0.0, 5000.0, kPi / 4.0, 0.5, 2.0},     // 45 degrees off: 0.5 f + 0.5 with f = 0
        {256.0, 5000.0, kPi / 4.0, 0.75, 1.0 / 0.75}, // half-way through the outer band: f = 0.5
    };
    for (const Case& test : cases) {
        double speed = -1.0, turn = -1.0;
        field->GetEdgeMovementParameters(test.x, test.y, test.heading, &speed, &turn);
        EXPECT_NEAR(speed, test.speed, 1e-9) << test.x << " " << test.heading;
        EXPECT_NEAR(turn, test.turn, 1e-9) << test.x << " " << test.heading;
    }
    double x = 0.0;
    field->MovePointInsideTargetFlightBoundary(100.0, 5000.0, &x, nullptr);
    EXPECT_EQ(x, field->targetFlightBoundary.minX);
    field->MovePointInsideTargetFlightBoundary(5000.0, 5000.0, &x, nullptr);
    EXPECT_EQ(x, 5000.0);
}

} // namespace
