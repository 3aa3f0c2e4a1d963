// The generated scenarios' maps: one 'BMAP' and eleven layer records per level, their art and their map pictures.
#include "ContentFile.h"
#include "MapPainter.h"
#include "Noise.h"
#include "ParticleIDs.h"
#include "ScenarioContent.h"

#include "audio/AudioRecordWriter.h"
#include "map/LayerRecordLayouts.h"
#include "map/LayerRecordWriter.h"
#include "map/MapManager.h"
#include "map/MapPropertiesResource.h"
#include "map/TypeLayer.h"

#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using MapPainter::Decoration;
using MapPainter::Ground;
using MapPainter::Tile;
using Writer = LayerRecordWriter;

// All the sizes below are in map units, with x to the right and y up.
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kSpriteType = MResource::MakeType("SPRT");
constexpr uint32_t kEffectType = MResource::MakeType("SEFF");
// Ground textures are sprites kTextureBase + Ground value, and tile images are kTileBase + Tile
// value. Decoration entries store their sprite ID relative to kExtraBase.
constexpr uint32_t kTextureBase = 30000;
constexpr uint32_t kTileBase = 40000;
constexpr uint32_t kExtraBase = 20000;
// Decorations are scenario sprites 24000 + n, clear of the emblem, the billboards and the families' sprites.
constexpr uint32_t kFirstDecorationSprite = 24000;
constexpr uint32_t kFirstMapPicture = 60000;
// Spacing of the bottom lattice's nodes. A tile cell (kCell) is a quarter of it, so four cells
// span one triangle.
constexpr uint32_t kTriangleSize = 256;
constexpr uint32_t kCell = 64;
// The records the placements and emitters name; their families write them.
constexpr uint32_t kTankID = 1000;      // 'EGND'
constexpr uint32_t kTruckID = 1001;     // 'EGND'
constexpr uint32_t kBatteryID = 1002;   // 'EGND'
constexpr uint32_t kRadarID = 1003;     // 'EGND'
constexpr uint32_t kLandCarrierID = 1004; // 'EGND'
constexpr uint32_t kSpinnerID = 1000;   // 'EBAR'
constexpr uint32_t kFenceID = 1001;     // 'EBAR'
constexpr uint16_t kSmokeID = particleids::kSmoke; // 'PART'
constexpr uint16_t kSteamID = particleids::kSteam;
constexpr uint16_t kSurfSoundID = 20900; // 'SEFF', written here
constexpr uint16_t kWindSoundID = 20901;
constexpr uint16_t kMachinerySoundID = 20902;

enum class Theme { Coast, Desert, Winter, Meadow };

struct MapPlan {
    const char* name;
    const char* description;
    const char* location;
    uint32_t horizontalNodes;
    uint32_t verticalNodes;
    Theme theme;
    uint32_t seed;
    // Road positions are fractions of the grid, truncated to a whole row and column in MakeGrid
    // and MakeFeatures.
    double roadRow;    // fractions of the map height and width
    double roadColumn;
    double runwayX, runwayY; // the runway's west end, fractions
    // Runway length in cells. Cell 0 and the last cell are the marked ends.
    uint32_t runwayCells;
    // The water's reach: the coast's line (a fraction of the width), the lake's or channel's radius (units).
    double water;
    // How far the carrier's start keeps off land and off the edges, in cells: the demo keeps it on open water with
    // room all round for its wandering and for the warp point, which lies a good 640 units off in any direction.
    uint32_t carrierClearance;
};

constexpr uint32_t kDemoCarrierClearance = 18;

// The demo scenario gets three large maps and every other scenario the three small test ranges.
// The test ranges' carrier clearance of 3 equals the shore distance, so TypeRecord adds no wider
// band for them.
std::vector<MapPlan> Plans(GeneratedScenario scenario)
{
    if (scenario == GeneratedScenario::Demo) {
        return {
            {"Gull Bay", "A green coast under raider patrols.", "The western coast", 24, 16, Theme::Coast, 11, 0.42,
                0.86, 0.76, 0.2, 10, 0.62, kDemoCarrierClearance},
            {"Dust Basin", "Sand and rock around the great oasis lake.", "The southern desert", 20, 16, Theme::Desert,
                23, 0.55, 0.3, 0.05, 0.92, 14, 1650.0, kDemoCarrierClearance},
            {"Ice Strait", "A frozen strait under the raiders' fortress.", "The northern strait", 22, 20,
                Theme::Winter, 37, 0.8, 0.2, 0.06, 0.9, 10, 1550.0, kDemoCarrierClearance},
        };
    }
    return {
        {"Range One", "Open fields and a lake for the tests.", "The test range", 10, 8, Theme::Meadow, 5, 0.3, 0.7, 0.15,
            0.75, 8, 380.0, 3},
        {"Range Two", "A small winter coast for the tests.", "The test range", 10, 8, Theme::Winter, 9, 0.75, 0.3, 0.5,
            0.85, 6, 380.0, 3},
        {"Range Three", "Open meadows under a wide sky for the tests.", "The test range", 12, 10, Theme::Meadow, 13,
            0.35, 0.6, 0.2, 0.8, 8, 380.0, 3},
    };
}

// The ground of one map: what lies at a map point (x right, y up, map units).
class Terrain {
public:
    // Keeps a reference to `plan`, so the plan must outlive the Terrain. The extent comes from the
    // node counts: 24 × 16 nodes gives width 22.5 × 256 = 5760 and height 15 × 256 = 3840 units.
    explicit Terrain(const MapPlan& plan)
        : plan(plan), noise(plan.seed), width((plan.horizontalNodes - 1.5) * kTriangleSize),
          height((plan.verticalNodes - 1.0) * kTriangleSize)
    {
    }

    // Above 0 land, below 0 water; near 0 the shore.
    [[nodiscard]] double Elevation(double x, double y) const
    {
        const double u = x / width;
        const double v = y / height;
        // The same noise wobble bends every theme's shoreline. Each theme scales it down or leaves
        // it full.
        const double wobble = noise.Fractal(u * 5.0, v * 5.0, 4) * 0.22;
        switch (plan.theme) {
        case Theme::Coast:
            // Land begins where u passes `water`, give or take a noise-bent line. The × 3 steepens
            // the rise inland: with water 0.62, u = 0.8 gives 0.54 before the wobble.
            return (u - plan.water - 0.08 * noise.Fractal(v * 3.0, 1.5, 3)) * 3.0 + wobble;
        case Theme::Desert: {
            // Distance from the oasis centre, in map units, divided by the lake's radius. Inside
            // that radius the result falls below 1, so the elevation is negative and the ground is
            // water: with radius 1650, a point 825 units out gives 0.5 - 1 = -0.5. Far land is
            // capped at 1.
            const double oasis = std::hypot((u - 0.45) * width, (v - 0.45) * height) / plan.water;
            return std::min(1.0, oasis - 1.0 + wobble * 0.5);
        }
        case Theme::Winter: {
            // The strait runs from the west a third of the way up to the east two thirds up.
            const double line = 0.3 + 0.4 * u + 0.05 * noise.Fractal(u * 4.0, 7.0, 2);
            // Water lies within `water` units of the strait's centre line, measured vertically,
            // and elevation climbs with distance from it.
            return std::fabs(v - line) * height / plan.water - 1.0 + wobble * 0.6;
        }
        default: {
            // The lake works like the oasis, centred at (0.35, 0.5) of the map and uncapped.
            const double lake = std::hypot((u - 0.35) * width, (v - 0.5) * height) / plan.water;
            return lake - 1.0 + wobble * 0.6;
        }
        }
    }

    [[nodiscard]] Ground GroundAt(double x, double y) const
    {
        const double e = Elevation(x, y);
        // Rockiness is sampled at a larger scale than the shoreline noise. It is read only for
        // land, to split rock from the theme's usual ground.
        const double rocky = noise.Fractal(x / 900.0 + 11.0, y / 900.0, 3);
        if (e < 0.0)
            return Ground::Water;
        switch (plan.theme) {
        case Theme::Coast:
            // Each theme turns elevation into bands. For the coast: sand on the first 0.12 above
            // the water line, rock only on high ground (e > 1.5) where the rocky noise is
            // positive, and grass elsewhere. The desert inverts this, with grass ringing the oasis
            // and rock on sand.
            return e < 0.12 ? Ground::Sand : e > 1.5 && rocky > 0.0 ? Ground::Rock : Ground::Grass;
        case Theme::Desert:
            return e < 0.25 ? Ground::Grass : rocky > 0.28 ? Ground::Rock : Ground::Sand;
        case Theme::Winter:
            return e < 0.18 || rocky > 0.3 ? Ground::Rock : Ground::Snow;
        default:
            return e < 0.1 ? Ground::Sand : rocky > 0.45 ? Ground::Rock : Ground::Grass;
        }
    }

    // Clusters of trees, dunes, drifts: above 0 inside a cluster.
    [[nodiscard]] double Cluster(double x, double y) const { return noise.Fractal(x / 520.0, y / 520.0 + 40.0, 3); }
    [[nodiscard]] double Detail(double x, double y, double scale) const
    {
        return noise.Fractal(x / scale + 3.0, y / scale + 9.0, 2);
    }
    [[nodiscard]] double Hash(int32_t a, int32_t b) const { return noise.Hash(a, b); }

    const MapPlan& plan;
    const Noise noise;
    const double width;
    const double height;
};

// A lattice node's position, as the game lays the staggered rows.
void NodePosition(uint32_t column, uint32_t row, uint32_t across, double spacingX, double spacingY, double* x, double* y)
{
    // Even rows pull their last node half a spacing back, and odd rows pull every node but the
    // first half a spacing back. Both kinds of row therefore start at 0 and end at (across - 1.5)
    // × spacing. For 24 nodes at 256 that is 5760, the Terrain's width.
    const bool even = row % 2 == 0;
    *x = column * spacingX;
    if (even ? column == across - 1 : column != 0)
        *x = (column - 0.5) * spacingX;
    *y = row * spacingY;
}

LayerEntryColour Tint(double brightness, uint8_t alpha)
{
    // Truncates, so 0.9 gives 229 rather than 230. The three colour channels are equal, making a
    // grey multiplier.
    const auto channel = static_cast<uint8_t>(std::clamp(brightness, 0.0, 1.0) * 255.0);
    return {channel, channel, channel, alpha};
}

// ---- Lattices --------------------------------------------------------------------------------------------------

std::vector<uint8_t> BottomLattice(const Terrain& terrain)
{
    const MapPlan& plan = terrain.plan;
    std::vector<Writer::GridEntry> nodes;
    for (uint32_t row = 0; row < plan.verticalNodes; ++row) {
        for (uint32_t column = 0; column < plan.horizontalNodes; ++column) {
            double x = 0.0;
            double y = 0.0;
            NodePosition(column, row, plan.horizontalNodes, kTriangleSize, kTriangleSize, &x, &y);
            // Border nodes get no jitter, which keeps the map's outline straight.
            const bool edge = column == 0 || row == 0 || column + 1 == plan.horizontalNodes || row + 1 == plan.verticalNodes;
            Writer::GridEntry node;
            // The node's image is the Ground value at the node's position, so lattice images are
            // indexed like the ground textures.
            node.image = static_cast<uint16_t>(terrain.GroundAt(x, y));
            node.column = static_cast<uint16_t>(column);
            node.row = static_cast<uint16_t>(row);
            // The hash is scaled by 5, shifted by 2.5 and truncated toward zero. Swapping column
            // and row, with the +99, gives the y jitter values of its own.
            node.offsetX = edge ? 0 : static_cast<int8_t>(terrain.Hash(static_cast<int32_t>(column), static_cast<int32_t>(row)) * 5.0 - 2.5);
            node.offsetY = edge ? 0 : static_cast<int8_t>(terrain.Hash(static_cast<int32_t>(row), static_cast<int32_t>(column) + 99) * 5.0 - 2.5);
            node.colour = Tint(0.9 + 0.1 * terrain.Detail(x, y, 700.0), 255);
            nodes.push_back(node);
        }
    }
    return Writer::WriteGrid(LayerRecordType::kBackground, plan.horizontalNodes, plan.verticalNodes, kTriangleSize,
                             kTriangleSize, nodes, MFile::hostEndianness);
}

// Detail over the bottom lattice: nodes only where a patch lies, blended at part alpha.
std::vector<uint8_t> DetailLattice(const Terrain& terrain, uint32_t across, uint32_t down, uint32_t spacing, bool fine)
{
    std::vector<Writer::GridEntry> nodes;
    for (uint32_t row = 0; row < down; ++row) {
        for (uint32_t column = 0; column < across; ++column) {
            double x = 0.0;
            double y = 0.0;
            NodePosition(column, row, across, spacing, spacing, &x, &y);
            const Ground ground = terrain.GroundAt(x, y);
            const double patch = terrain.Detail(x, y, fine ? 160.0 : 420.0);
            Writer::GridEntry node;
            node.column = static_cast<uint16_t>(column);
            node.row = static_cast<uint16_t>(row);
            bool used = true;
            // In the coarse layer each ground type gets its own overlay. Forest floor goes over
            // grass, a darker tint over deep water (elevation below -0.25), rock or grass patches
            // over sand, rock over snow, and snow or sand over rock. Each is laid only where the
            // patch noise passes a threshold, and each has its own alpha.
            if (!fine) {
                switch (ground) {
                case Ground::Grass: // forest floor
                    used = patch > 0.05;
                    node.image = static_cast<uint16_t>(Ground::Grass);
                    node.colour = {150, 175, 130, 190};
                    break;
                case Ground::Water: // deep water away from the shore
                    used = terrain.Elevation(x, y) < -0.25;
                    node.image = static_cast<uint16_t>(Ground::Water);
                    node.colour = {110, 140, 190, 210};
                    break;
                case Ground::Sand:
                    used = patch > 0.2;
                    node.image = static_cast<uint16_t>(terrain.plan.theme == Theme::Desert ? Ground::Rock : Ground::Grass);
                    node.colour = {255, 255, 255, 110};
                    break;
                case Ground::Snow:
                    used = patch > 0.22;
                    node.image = static_cast<uint16_t>(Ground::Rock);
                    node.colour = {255, 255, 255, 90};
                    break;
                default:
                    used = patch > 0.1;
                    node.image = static_cast<uint16_t>(terrain.plan.theme == Theme::Winter ? Ground::Snow : Ground::Sand);
                    node.colour = {255, 255, 255, 120};
                    break;
                }
            } else {
                // The fine layer adds only sparse high-threshold patches on land: snow on snow,
                // rock everywhere else.
                used = patch > 0.42 && ground != Ground::Water;
                node.image = static_cast<uint16_t>(ground == Ground::Snow ? Ground::Snow : Ground::Rock);
                node.colour = {235, 235, 235, 90};
            }
            if (used)
                nodes.push_back(node);
        }
    }
    return Writer::WriteGrid(LayerRecordType::kBackground, across, down, spacing, spacing, nodes, MFile::hostEndianness);
}

// ---- Tiles and types ----------------------------------------------------------------------------------------------

struct Grid {
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::vector<Ground> ground;
    std::vector<int32_t> tiles; // -1: none
    // Cells outside the grid count as not water. Neighbour tests at the border therefore treat the
    // outside as land for this call. The `land` lambda in MakeGrid, which also checks bounds,
    // treats the outside as neither.
    [[nodiscard]] bool Water(int32_t column, int32_t row) const
    {
        if (column < 0 || row < 0 || column >= static_cast<int32_t>(columns) || row >= static_cast<int32_t>(rows))
            return false;
        return ground[static_cast<size_t>(row) * columns + column] == Ground::Water;
    }
    int32_t& TileAt(uint32_t column, uint32_t row) { return tiles[static_cast<size_t>(row) * columns + column]; }
    [[nodiscard]] int32_t TileAt(uint32_t column, uint32_t row) const { return tiles[static_cast<size_t>(row) * columns + column]; }
};

Grid MakeGrid(const Terrain& terrain)
{
    Grid grid;
    // The grid covers the Terrain exactly: (4h - 6) × 64 = (h - 1.5) × 256 and (4v - 4) × 64 = (v
    // - 1) × 256. For 24 × 16 nodes that is 90 × 60 cells.
    grid.columns = 4 * terrain.plan.horizontalNodes - 6;
    grid.rows = 4 * terrain.plan.verticalNodes - 4;
    grid.ground.resize(static_cast<size_t>(grid.columns) * grid.rows);
    grid.tiles.assign(grid.ground.size(), -1);
    for (uint32_t row = 0; row < grid.rows; ++row) {
        for (uint32_t column = 0; column < grid.columns; ++column)
            grid.ground[static_cast<size_t>(row) * grid.columns + column] =
                terrain.GroundAt((column + 0.5) * kCell, (row + 0.5) * kCell);
    }
    const MapPlan& plan = terrain.plan;
    // Surf on the water cells beside land; the tile names the side the water lies on, seen from the land.
    auto land = [&](int32_t c, int32_t r) {
        return c >= 0 && r >= 0 && c < static_cast<int32_t>(grid.columns) && r < static_cast<int32_t>(grid.rows)
            && !grid.Water(c, r);
    };
    for (uint32_t row = 0; row < grid.rows; ++row) {
        for (uint32_t column = 0; column < grid.columns; ++column) {
            const auto c = static_cast<int32_t>(column);
            const auto r = static_cast<int32_t>(row);
            if (!grid.Water(c, r))
                continue;
            // A cell with land on several sides takes the first match in the order west, east,
            // north, south. North is row + 1, because y runs up.
            if (land(c - 1, r))
                grid.TileAt(column, row) = static_cast<int32_t>(Tile::CoastWest);
            else if (land(c + 1, r))
                grid.TileAt(column, row) = static_cast<int32_t>(Tile::CoastEast);
            else if (land(c, r + 1))
                grid.TileAt(column, row) = static_cast<int32_t>(Tile::CoastNorth);
            else if (land(c, r - 1))
                grid.TileAt(column, row) = static_cast<int32_t>(Tile::CoastSouth);
        }
    }
    // A road across and a road down, over land only, crossing where they meet.
    const auto roadRow = static_cast<uint32_t>(plan.roadRow * grid.rows);
    const auto roadColumn = static_cast<uint32_t>(plan.roadColumn * grid.columns);
    for (uint32_t column = 1; column + 1 < grid.columns; ++column) {
        if (!grid.Water(static_cast<int32_t>(column), static_cast<int32_t>(roadRow)) && grid.TileAt(column, roadRow) < 0)
            grid.TileAt(column, roadRow) = static_cast<int32_t>(Tile::RoadAcross);
    }
    for (uint32_t row = 1; row + 1 < grid.rows; ++row) {
        if (grid.Water(static_cast<int32_t>(roadColumn), static_cast<int32_t>(row)))
            continue;
        int32_t& tile = grid.TileAt(roadColumn, row);
        // Where the road down meets the road across it becomes a crossing. Empty cells become road
        // down, and any other tile is kept.
        tile = tile == static_cast<int32_t>(Tile::RoadAcross) ? static_cast<int32_t>(Tile::RoadCrossing)
                                                              : tile < 0 ? static_cast<int32_t>(Tile::RoadDown) : tile;
    }
    // The airfield: a runway with its ends marked and an apron along its south side.
    const auto runwayColumn = static_cast<uint32_t>(plan.runwayX * grid.columns);
    const auto runwayRow = static_cast<uint32_t>(plan.runwayY * grid.rows);
    // The runway overwrites whatever lies there, coast or road included, and stops at the grid's
    // east edge. The apron fills the two rows below the runway (south, since y is up) for cells 2
    // through runwayCells - 3: with 10 cells that is cells 2 to 7. It is skipped entirely when the
    // runway row is below 2.
    for (uint32_t cell = 0; cell < plan.runwayCells && runwayColumn + cell < grid.columns; ++cell) {
        const bool end = cell == 0 || cell + 1 == plan.runwayCells;
        grid.TileAt(runwayColumn + cell, runwayRow) = static_cast<int32_t>(end ? Tile::RunwayEnd : Tile::Runway);
        if (cell >= 2 && cell + 2 < plan.runwayCells && runwayRow >= 2) {
            grid.TileAt(runwayColumn + cell, runwayRow - 1) = static_cast<int32_t>(Tile::Apron);
            grid.TileAt(runwayColumn + cell, runwayRow - 2) = static_cast<int32_t>(Tile::Apron);
        }
    }
    return grid;
}

std::vector<uint8_t> TileRecord(const Grid& grid)
{
    std::vector<Writer::GridEntry> tiles;
    for (uint32_t row = 0; row < grid.rows; ++row) {
        for (uint32_t column = 0; column < grid.columns; ++column) {
            const int32_t tile = grid.TileAt(column, row);
            if (tile < 0)
                continue;
            Writer::GridEntry entry;
            entry.image = static_cast<uint16_t>(tile);
            entry.column = static_cast<uint16_t>(column);
            entry.row = static_cast<uint16_t>(row);
            tiles.push_back(entry);
        }
    }
    // Only cells holding a tile become entries, and the cell size equals kCell, so entries line up
    // with the Grid.
    return Writer::WriteGrid(LayerRecordType::kTile, grid.columns, grid.rows, kCell, kCell, tiles, MFile::hostEndianness);
}

// Paints `flags` over a band `width` cells deep along the four edges, with the brush.
void PaintEdges(TypeLayer& layer, uint16_t flags, uint32_t width)
{
    const uint32_t columns = layer.GetColumns();
    const uint32_t rows = layer.GetRows();
    // Brush centres sit at width - 1, then every 2 × width - 1 cells, clamped to the last column
    // or row. With width 8 the centres fall at 7, 22, 37 and so on along all four edges.
    for (uint32_t column = 0; column < columns; column += 2 * width - 1) {
        const uint32_t centre = std::min(column + width - 1, columns - 1);
        (void)layer.SetTileProperties(centre, 0, flags, true, width);
        (void)layer.SetTileProperties(centre, rows - 1, flags, true, width);
    }
    for (uint32_t row = 0; row < rows; row += 2 * width - 1) {
        const uint32_t centre = std::min(row + width - 1, rows - 1);
        (void)layer.SetTileProperties(0, centre, flags, true, width);
        (void)layer.SetTileProperties(columns - 1, centre, flags, true, width);
    }
}

// Water is marked; the carrier keeps to water away from the shore, ground and snake bosses to land and water, and
// the air boss away from the edges. Painted as an editor would: each row's runs of water and land filled, the edge
// bands brushed over them, and the shore brushed from every land cell beside water, so the carrier keeps three cells
// off any land and off the grid's edge; a larger clearance then marks every water cell that near to land or to the
// edge as well.
std::vector<uint8_t> TypeRecord(const Grid& grid, uint32_t clearance)
{
    constexpr uint32_t kMargin = 8; // the air boss keeps this many cells off the edges
    constexpr uint32_t kShore = 3;  // the carrier keeps this many cells off land
    constexpr uint16_t kWaterFlags = TypeLayer::kWater | TypeLayer::kGroundBossArea;
    constexpr uint16_t kLandFlags = TypeLayer::kSnakeBossArea | TypeLayer::kCarrierArea;
    TypeLayer layer;
    // A layer that cannot be initialised yields an empty record. AddScenarioMaps still stores that
    // empty record.
    if (!layer.InitializeLayer(grid.columns, grid.rows, kCell, kCell))
        return {};
    const auto water = [&](uint32_t column, uint32_t row) {
        return grid.Water(static_cast<int32_t>(column), static_cast<int32_t>(row));
    };
    for (uint32_t row = 0; row < grid.rows; ++row) {
        uint32_t first = 0;
        // Run-length fill per row: `first` marks where the current run of water or land began, and
        // each change closes that run with one rectangle. The pass at `column == columns` flushes
        // the last run. Example: W W L L L fills columns 0–1 as water and 2–4 as land.
        for (uint32_t column = 1; column <= grid.columns; ++column) {
            if (column < grid.columns && water(column, row) == water(first, row))
                continue;
            const auto r = static_cast<int32_t>(row);
            (void)layer.FillRectangularArea(water(first, row) ? kWaterFlags : kLandFlags,
                                            {static_cast<int32_t>(first), static_cast<int32_t>(column) - 1, r, r});
            first = column;
        }
    }
    // Order matters. The edge bands and shore marks are added on top of the row fills, so they set
    // their flag on cells already filled as water or land.
    PaintEdges(layer, TypeLayer::kAirBossArea, kMargin);
    PaintEdges(layer, TypeLayer::kCarrierArea, kShore);
    for (uint32_t row = 0; row < grid.rows; ++row) {
        for (uint32_t column = 0; column < grid.columns; ++column) {
            const auto c = static_cast<int32_t>(column);
            const auto r = static_cast<int32_t>(row);
            bool beside = false;
            for (int32_t dr = -1; dr <= 1; ++dr) {
                for (int32_t dc = -1; dc <= 1; ++dc)
                    beside = beside || grid.Water(c + dc, r + dr);
            }
            // Every land cell that touches water in its 3 × 3 neighbourhood brushes the carrier
            // flag with width kShore + 1.
            if (!water(column, row) && beside)
                (void)layer.SetTileProperties(column, row, TypeLayer::kCarrierArea, true, kShore + 1);
        }
    }
    if (clearance > kShore) {
        const auto reach = static_cast<int32_t>(clearance);
        for (uint32_t row = 0; row < grid.rows; ++row) {
            for (uint32_t column = 0; column < grid.columns; ++column) {
                const auto c = static_cast<int32_t>(column);
                const auto r = static_cast<int32_t>(row);
                // A cell is marked when it lies within `reach` of a grid edge, or when any cell
                // inside the circle of that radius is land. Offsets past the grid read as not
                // water and so count as land. With the demo's 18, a cell 10 columns from the west
                // edge is marked at once.
                bool near = c < reach || r < reach || c + reach >= static_cast<int32_t>(grid.columns)
                    || r + reach >= static_cast<int32_t>(grid.rows);
                for (int32_t dr = -reach; dr <= reach && !near; ++dr) {
                    for (int32_t dc = -reach; dc <= reach && !near; ++dc)
                        near = dc * dc + dr * dr <= reach * reach && !grid.Water(c + dc, r + dr);
                }
                if (near)
                    (void)layer.SetTileProperties(column, row, TypeLayer::kCarrierArea, true, 1);
            }
        }
    }
    // Owning the returned resource frees it once its bytes are copied out. A null result gives an
    // empty record.
    const std::unique_ptr<MResource> record(layer.GetTypeLayerResource(1, "types"));
    if (record == nullptr)
        return {};
    const uint8_t* data = record->GetResourceDataPointer();
    return std::vector<uint8_t>(data, data + record->GetResourceLength());
}

// ---- Decorations, placements and emitters -------------------------------------------------------------------------

struct Features {
    std::vector<Writer::ExtraEntry> decorations;
    std::vector<GroundUnitLayerRecordEntry> units;
    std::vector<AirBarrierLayerRecordEntry> barriers;
    std::vector<ParticleLayerRecordEntry> particles;
    std::vector<AmbientSoundLayerRecordEntry> sounds;
    BossLayerPropertiesResource bosses {};
};

void Decorate(Features& features, Decoration kind, double x, double y, double angle, double shadow, LayerEntryColour colour = {255, 255, 255, 255})
{
    Writer::ExtraEntry entry;
    // The stored sprite is relative to kExtraBase. For example, kind 0 stores 24000 - 20000 + 0 =
    // 4000.
    entry.sprite = static_cast<uint16_t>(kFirstDecorationSprite - kExtraBase + static_cast<uint32_t>(kind));
    entry.x = static_cast<int16_t>(x);
    entry.y = static_cast<int16_t>(y);
    // The angle in radians is multiplied by 3600 and truncated: a quarter turn (π/2) stores 5654.
    entry.angle = static_cast<int16_t>(angle * 3600.0);
    entry.shadowOffsetX = static_cast<int16_t>(shadow);
    // The shadow is offset by +shadow in x and -shadow in y, equally far on both axes.
    entry.shadowOffsetY = static_cast<int16_t>(-shadow);
    entry.colour = colour;
    features.decorations.push_back(entry);
}

bool OnTile(const Grid& grid, double x, double y)
{
    // The position is clamped into the grid, so points off the map test the nearest border cell.
    const auto column = static_cast<uint32_t>(std::clamp(x / kCell, 0.0, grid.columns - 1.0));
    const auto row = static_cast<uint32_t>(std::clamp(y / kCell, 0.0, grid.rows - 1.0));
    const int32_t tile = grid.TileAt(column, row);
    // Tile values below CoastWest are the roads, runway and apron, matching the order of the tile
    // names in AddArt. Coast tiles never block a decoration.
    return tile >= 0 && tile < static_cast<int32_t>(Tile::CoastWest);
}

// Whether a decoration of about 56 units across at (x, y) would reach over a road or the airfield.
bool NearTile(const Grid& grid, double x, double y)
{
    for (const double dx : {-28.0, 0.0, 28.0}) {
        for (const double dy : {-28.0, 0.0, 28.0}) {
            if (OnTile(grid, x + dx, y + dy))
                return true;
        }
    }
    return false;
}

Features MakeFeatures(const Terrain& terrain, const Grid& grid)
{
    const MapPlan& plan = terrain.plan;
    Features features;
    // A fixed seed per plan makes each map's features repeat exactly from run to run.
    std::minstd_rand random(plan.seed * 7919u + 1u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto draw = [&] { return unit(random); };
    // Plants and stones on a jittered grid.
    const double step = 72.0;
    for (double gy = step * 0.5; gy < terrain.height - 16.0; gy += step) {
        for (double gx = step * 0.5; gx < terrain.width - 16.0; gx += step) {
            // All four values are drawn before any test, so every grid point uses the same place
            // in the random sequence whether or not it gets a decoration.
            const double jitterX = draw();
            const double jitterY = draw();
            const double chance = draw();
            const double angle = draw() * 2.0 * kPi;
            // Jitter moves a point up to ±0.4 of a step (±28.8 units) from its grid point. The
            // loops stop 16 units short of the far edges.
            const double x = gx + (jitterX - 0.5) * step * 0.8;
            const double y = gy + (jitterY - 0.5) * step * 0.8;
            if (NearTile(grid, x, y))
                continue;
            const Ground ground = terrain.GroundAt(x, y);
            const double cluster = terrain.Cluster(x, y);
            const double shade = 0.85 + 0.15 * terrain.Detail(x, y, 90.0);
            const LayerEntryColour tint = Tint(shade, 255);
            switch (ground) {
            case Ground::Grass:
                // On grass, a plant grows in 75% of cluster points and in 4% elsewhere. It is a
                // palm in the desert and a tree otherwise.
                if ((cluster > 0.05 && chance < 0.75) || chance < 0.04)
                    Decorate(features, plan.theme == Theme::Desert ? Decoration::Palm : Decoration::Tree, x, y, angle, 7, tint);
                break;
            case Ground::Sand:
                if (plan.theme == Theme::Coast && terrain.Elevation(x, y) < 0.1 && chance < 0.2)
                    Decorate(features, Decoration::Palm, x, y, angle, 8, tint);
                else if (chance < 0.025)
                    Decorate(features, Decoration::Rock, x, y, angle, 4, tint);
                break;
            case Ground::Rock:
                if (chance < 0.16)
                    Decorate(features, Decoration::Rock, x, y, angle, 4, tint);
                break;
            case Ground::Snow:
                if ((cluster > 0.1 && chance < 0.7) || chance < 0.03)
                    Decorate(features, chance < 0.2 ? Decoration::Pine : Decoration::SnowPine, x, y, angle, 7, tint);
                break;
            default:
                break;
            }
        }
    }
    // A village along the road across, its chimneys smoking.
    const double roadY = (static_cast<uint32_t>(plan.roadRow * grid.rows) + 0.5) * kCell;
    uint32_t houses = 0;
    for (double x = terrain.width * 0.08; x < terrain.width * 0.92; x += 150.0) {
        const double side = houses % 2 == 0 ? 80.0 : -80.0;
        // `draw()` runs only when the water and tile tests both pass, so it shifts the random
        // sequence only for eligible spots. Houses alternate sides of the road by count of houses
        // placed, not by position.
        if (terrain.GroundAt(x, roadY + side) == Ground::Water || NearTile(grid, x, roadY + side) || draw() < 0.45)
            continue;
        // Houses 0, 3, 6 and so on turn a quarter turn. Houses 1, 4 and so on get a chimney smoke
        // emitter 6 units east and 8 north of their centre.
        Decorate(features, Decoration::House, x, roadY + side, houses % 3 == 0 ? kPi / 2.0 : 0.0, 8);
        if (houses % 3 == 1)
            features.particles.push_back({kSmokeID, static_cast<int16_t>(x + 6), static_cast<int16_t>(roadY + side + 8), 6, {}});
        ++houses;
    }
    // The airfield's hangars, flag and beacons.
    const double runwayX = (static_cast<uint32_t>(plan.runwayX * grid.columns)) * static_cast<double>(kCell);
    const double runwayY = (static_cast<uint32_t>(plan.runwayY * grid.rows) + 0.5) * kCell;
    const double runwayEnd = runwayX + plan.runwayCells * static_cast<double>(kCell);
    // Hangars stand 200, 310 and 420 units east of the runway's start and 230 units south of its
    // centre line. The machinery sound sits on the middle hangar.
    for (uint32_t hangar = 0; hangar < 3; ++hangar)
        Decorate(features, Decoration::Hangar, runwayX + 200.0 + hangar * 110.0, runwayY - 230.0, 0.0, 10);
    Decorate(features, Decoration::Flag, runwayX + 120.0, runwayY - 200.0, 0.0, 5);
    // The hangars' machinery hums over the airfield.
    features.sounds.push_back({kMachinerySoundID, static_cast<int16_t>(runwayX + 310.0),
        static_cast<int16_t>(runwayY - 230.0), 60, 250, {}});
    Decorate(features, Decoration::Beacon, runwayX - 24.0, runwayY, 0.0, 0);
    Decorate(features, Decoration::Beacon, runwayEnd + 24.0, runwayY, 0.0, 0);
    features.units.push_back({kBatteryID, static_cast<float>(runwayX + 60.0), static_cast<float>(runwayY - 120.0), 0.0f, 0.0f, 0.0f, 0.0f, {}});
    features.units.push_back({kBatteryID, static_cast<float>(runwayEnd - 60.0), static_cast<float>(runwayY - 120.0), 0.0f, 0.0f, 0.0f, 0.0f, {}});
    // Columns patrolling the road down.
    const double roadX = (static_cast<uint32_t>(plan.roadColumn * grid.columns) + 0.5) * kCell;
    // Maps wider than 12 nodes get four road units, the others two. They are placed at 0.15 + 0.7
    // × k / n of the height: 0.15, 0.325, 0.5 and 0.675 for four. Any that would stand on water
    // are skipped.
    const uint32_t columns = plan.horizontalNodes > 12 ? 4 : 2;
    for (uint32_t column = 0; column < columns; ++column) {
        const double y = terrain.height * (0.15 + 0.7 * column / columns);
        if (terrain.GroundAt(roadX, y) == Ground::Water)
            continue;
        features.units.push_back({column % 2 == 0 ? kTankID : kTruckID, static_cast<float>(roadX), static_cast<float>(y),
            0.0f, 0.0f, 400.0f, 0.0f, {}});
    }
    // A fortress on the far side of the water, with bunkers, flags, steam from its vents and the ground boss's place.
    const double fortressX = terrain.width * 0.8;
    const double fortressY = terrain.height * (plan.theme == Theme::Winter ? 0.2 : 0.75);
    for (uint32_t bunker = 0; bunker < 4; ++bunker) {
        // Four bunkers at 45°, 135°, 225° and 315°, each 180 units from the fortress, each paired
        // with a battery at the same spot.
        const double angle = bunker * kPi / 2.0 + kPi / 4.0;
        const double x = fortressX + 180.0 * std::cos(angle);
        const double y = fortressY + 180.0 * std::sin(angle);
        Decorate(features, Decoration::Bunker, x, y, angle, 6);
        features.units.push_back({kBatteryID, static_cast<float>(x), static_cast<float>(y), static_cast<float>(angle), 0.0f, 0.0f, 0.0f, {}});
    }
    Decorate(features, Decoration::Flag, fortressX, fortressY + 40.0, 0.0, 5);
    features.units.push_back({kRadarID, static_cast<float>(fortressX + 70.0), static_cast<float>(fortressY - 60.0), 0.0f,
        0.0f, 0.0f, 0.0f, {}});
    // The land carrier circles a rounded course on open ground between the airfield and the fortress.
    const double courseX = terrain.width * 0.5;
    const double courseY = terrain.height * (plan.theme == Theme::Winter ? 0.55 : 0.2);
    // The land carrier is placed only when its course centre is not water.
    if (terrain.GroundAt(courseX, courseY) != Ground::Water)
        features.units.push_back({kLandCarrierID, static_cast<float>(courseX), static_cast<float>(courseY), 0.0f,
            static_cast<float>(kPi / 2.0), 520.0f, 260.0f, {}});
    // On the test range a ring of every kind stands around the lake, so that some are in view wherever the carrier
    // starts on its shore.
    if (std::string(plan.name) == "Range One") {
        const double lakeX = terrain.width * 0.35;
        const double lakeY = terrain.height * 0.5;
        const uint32_t ring[] = {kTankID, kRadarID, kTruckID, kBatteryID, kLandCarrierID, kTankID, kTruckID, kRadarID};
        for (uint32_t k = 0; k < 8; ++k) {
            // Eight units at 45° steps, offset by 22.5°, 470 units from the lake centre. That is
            // 90 units beyond the test range's 380-unit radius, before the shore's wobble. Sine
            // gives x and cosine gives y, and each unit faces along the ring.
            const double angle = 2.0 * kPi * k / 8.0 + kPi / 8.0;
            const double x = lakeX + 470.0 * std::sin(angle);
            const double y = lakeY + 470.0 * std::cos(angle);
            const bool moving = ring[k] == kTankID || ring[k] == kTruckID;
            const bool circling = ring[k] == kLandCarrierID;
            features.units.push_back({ring[k], static_cast<float>(x), static_cast<float>(y),
                static_cast<float>(angle + kPi / 2.0), static_cast<float>(angle + kPi / 2.0),
                moving ? 240.0f : (circling ? 320.0f : 0.0f), circling ? 200.0f : 0.0f, {}});
        }
    }
    features.particles.push_back({kSteamID, static_cast<int16_t>(fortressX - 60), static_cast<int16_t>(fortressY), 4, {}});
    // Slot 0 is the ground boss, placed at the fortress. Slots 1 to 3 and the two teleporters
    // follow.
    features.bosses.header = ResourceVersionHeader::Make(LayerRecordType::kBoss, ResourceVersionHeader::kFirstVersion);
    features.bosses.bosses[0].on[0] = 1;
    features.bosses.bosses[0].x[0] = static_cast<float>(fortressX);
    features.bosses.bosses[0].y[0] = static_cast<float>(fortressY);
    features.bosses.bosses[0].inUse = 1;
    // On the test range's third level the fortress rises by the field, across the plane's first flight.
    if (std::string(plan.name) == "Range Three") {
        features.bosses.bosses[0].x[0] = static_cast<float>(terrain.width * 0.72);
        features.bosses.bosses[0].y[0] = static_cast<float>(terrain.height * 0.42);
    }
    features.bosses.bosses[1].on[0] = 1; // the air boss comes from the map's middle
    features.bosses.bosses[1].x[0] = static_cast<float>(terrain.width * 0.5);
    features.bosses.bosses[1].y[0] = static_cast<float>(terrain.height * 0.5);
    features.bosses.bosses[1].inUse = 1;
    // The snake boss rises a little north of the middle.
    features.bosses.bosses[2].on[0] = 1;
    features.bosses.bosses[2].x[0] = static_cast<float>(terrain.width * 0.5);
    features.bosses.bosses[2].y[0] = static_cast<float>(terrain.height * 0.62);
    features.bosses.bosses[2].inUse = 1;
    // The rogues come in over the middle of the map, side by side.
    for (uint32_t slot = 0; slot < 5; ++slot) {
        features.bosses.bosses[3].on[slot] = 1;
        features.bosses.bosses[3].x[slot] = static_cast<float>(terrain.width * (0.3 + 0.1 * slot));
        features.bosses.bosses[3].y[slot] = static_cast<float>(terrain.height * 0.45);
    }
    features.bosses.bosses[3].inUse = 1;
    features.bosses.teleporters.inUse = 1;
    for (uint32_t gate = 0; gate < 2; ++gate) {
        features.bosses.teleporters.on[gate] = 1;
        features.bosses.teleporters.x[gate] = static_cast<float>(terrain.width * (gate == 0 ? 0.15 : 0.85));
        features.bosses.teleporters.y[gate] = static_cast<float>(terrain.height * (gate == 0 ? 0.85 : 0.5));
    }
    // Barriers across the water where the map has a channel or a bay.
    for (uint32_t barrier = 0; barrier < 3; ++barrier) {
        const double x = terrain.width * (0.3 + 0.2 * barrier);
        double y = terrain.height * 0.5;
        // Each barrier probes northward from 0.1 to 0.9 of the height in 0.02 steps and stands on
        // the first water found. If none is found it keeps the middle. The middle barrier is a
        // fence and the outer two are spinners.
        for (double probe = 0.1; probe < 0.9; probe += 0.02) {
            if (terrain.GroundAt(x, terrain.height * probe) == Ground::Water) {
                y = terrain.height * probe;
                break;
            }
        }
        const uint32_t kind = barrier == 1 ? kFenceID : kSpinnerID;
        features.barriers.push_back({kind, static_cast<float>(x), static_cast<float>(y), static_cast<float>(kPi / 2.0), {}});
    }
    // On the second test range both kinds stand over the whole map, one in reach of the carrier's start anywhere.
    if (std::string(plan.name) == "Range Two") {
        for (uint32_t row = 0; row < 3; ++row) {
            for (uint32_t column = 0; column < 3; ++column) {
                const double x = terrain.width * (0.2 + 0.3 * column);
                const double y = terrain.height * (0.2 + 0.3 * row);
                // A 3 × 3 checkerboard: cells whose row plus column is odd get a fence turned 45°,
                // the rest spinners.
                const bool fence = (row + column) % 2 == 1;
                features.barriers.push_back({fence ? kFenceID : kSpinnerID, static_cast<float>(x),
                    static_cast<float>(y), static_cast<float>(fence ? kPi / 4.0 : 0.0), {}});
            }
        }
    }
    // Surf along the shore, wind over the open ground.
    double lastSurfX = -1e9;
    double lastSurfY = -1e9;
    // Only every other cell is checked, and only coast tiles (CoastWest and above) count. A new
    // surf sound must lie 700 units from the last one placed; earlier ones are not compared.
    for (uint32_t row = 0; row < grid.rows; row += 2) {
        for (uint32_t column = 0; column < grid.columns; column += 2) {
            const int32_t tile = grid.TileAt(column, row);
            if (tile < static_cast<int32_t>(Tile::CoastWest))
                continue;
            const double x = (column + 0.5) * kCell;
            const double y = (row + 0.5) * kCell;
            if (std::hypot(x - lastSurfX, y - lastSurfY) < 700.0)
                continue;
            features.sounds.push_back({kSurfSoundID, static_cast<int16_t>(x), static_cast<int16_t>(y), 70, 350, {}});
            lastSurfX = x;
            lastSurfY = y;
        }
    }
    for (uint32_t gust = 0; gust < 4; ++gust) {
        // Wind sits at the four points (0.2 or 0.8 of the width, 0.25 or 0.75 of the height).
        const double x = terrain.width * (0.2 + 0.6 * (gust % 2));
        const double y = terrain.height * (0.25 + 0.5 * (gust / 2));
        features.sounds.push_back({kWindSoundID, static_cast<int16_t>(x), static_cast<int16_t>(y), 45, 600, {}});
    }
    return features;
}

// ---- Map pictures and sounds --------------------------------------------------------------------------------------

SpritePicture MapImage(const Terrain& terrain, const Grid& grid)
{
    const uint32_t width = 256;
    // The picture is 256 wide and keeps the map's aspect: 5760 × 3840 units gives lround(170.67) =
    // 171 rows.
    const auto height = static_cast<uint32_t>(std::lround(256.0 * terrain.height / terrain.width));
    return MapPainter::MapPicture(width, height, [&](double u, double v) {
        const double x = u * terrain.width;
        const double y = (1.0 - v) * terrain.height; // north at the top of the picture
        Colour colour = MapPainter::GroundColour(terrain.GroundAt(x, y));
        colour = Shade(colour, 0.88 + 0.12 * terrain.Detail(x, y, 500.0));
        const auto column = static_cast<uint32_t>(std::clamp(x / kCell, 0.0, grid.columns - 1.0));
        const auto row = static_cast<uint32_t>(std::clamp(y / kCell, 0.0, grid.rows - 1.0));
        const int32_t tile = grid.TileAt(column, row);
        // Roads and airfield tiles override the ground colour. Runway, runway end and apron get
        // the darker grey, and the roads the browner one.
        if (tile >= 0 && tile < static_cast<int32_t>(Tile::CoastWest))
            colour = tile >= static_cast<int32_t>(Tile::Runway) ? Rgb(0x505256) : Rgb(0x6B6660);
        return colour;
    });
}

std::vector<int16_t> AmbientLoop(bool surf, uint32_t seed)
{
    constexpr uint32_t kRate = 22050;
    // Two seconds at 22050 Hz is 44100 frames.
    const uint32_t frames = kRate * 2;
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    std::vector<int16_t> samples(frames);
    double low = 0.0;
    double lower = 0.0;
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two chained one-pole low-passes: `low` for the surf's hiss and the much duller `lower`
        // for wind. Wind is multiplied by 5 because the second filter leaves it quiet.
        low = 0.85 * low + 0.15 * spread(noise);
        lower = 0.97 * lower + 0.03 * low;
        // One swell (or gust) per loop, so the loop's ends meet at the quiet point.
        const double swell = 0.5 - 0.5 * std::cos(2.0 * kPi * t / 2.0);
        const double value = surf ? (0.35 + 0.65 * swell) * low * 1.6 : (0.4 + 0.6 * swell) * lower * 5.0;
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(value * 0.6, -1.0, 1.0) * 32767.0));
    }
    return samples;
}

// A two-second machine loop: a low hum with its octave and four clanks, whole cycles so that the ends meet.
std::vector<int16_t> MachineryLoop()
{
    constexpr uint32_t kRate = 22050;
    const uint32_t frames = kRate * 2;
    std::minstd_rand noise(41);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 55 Hz and 110 Hz complete 110 and 220 cycles in two seconds, so the hum ends in phase
        // with its start.
        const double hum = 0.5 * std::sin(2.0 * kPi * 55.0 * t) + 0.25 * std::sin(2.0 * kPi * 110.0 * t);
        // A clank starts every 0.5 s, four per loop. Its 880 Hz tone also completes whole cycles
        // per half second.
        const double sinceClank = std::fmod(t, 0.5);
        const double clank = std::exp(-sinceClank * 40.0) * (0.6 * std::sin(2.0 * kPi * 880.0 * t) + 0.3 * spread(noise));
        samples[i] = static_cast<int16_t>(std::lround(std::clamp((hum + clank) * 0.5, -1.0, 1.0) * 32767.0));
    }
    return samples;
}

bool AddAmbientSounds(ContentFile& file)
{
    for (const bool surf : {true, false}) {
        // Each loop is wrapped as a 16-bit mono WAVE and stored as a sound effect record with
        // default settings, under the ID the placed ambient sounds name.
        const std::vector<uint8_t> wave = AudioRecordWriter::Wave16(22050, 1, AmbientLoop(surf, surf ? 17 : 29));
        if (!file.AddResource(kEffectType, surf ? kSurfSoundID : kWindSoundID, surf ? "Surf" : "Wind",
                              AudioRecordWriter::SoundEffectRecord(AudioRecordWriter::SoundEffect {}, wave,
                                                                   MFile::hostEndianness)))
            return false;
    }
    return file.AddResource(kEffectType, kMachinerySoundID, "Machinery",
                            AudioRecordWriter::SoundEffectRecord(AudioRecordWriter::SoundEffect {},
                                AudioRecordWriter::Wave16(22050, 1, MachineryLoop()), MFile::hostEndianness));
}

bool AddArt(ContentFile& file)
{
    SheetSettings tiled;
    tiled.tiled = true;
    // Name arrays are indexed by the enum value. The sprite IDs add the same value to each base,
    // so an ID and its name both follow the enum's order.
    const char* groundNames[] = {"Grass", "Sand", "Rock", "Water", "Snow"};
    for (uint32_t ground = 0; ground < static_cast<uint32_t>(Ground::Count); ++ground) {
        if (!file.AddSheet(kTextureBase + ground, groundNames[ground],
                           {MapPainter::GroundTexture(static_cast<Ground>(ground), 128)}, tiled))
            return false;
    }
    const char* tileNames[] = {"Road across", "Road down", "Road crossing", "Runway", "Runway end", "Apron",
        "Coast west", "Coast east", "Coast north", "Coast south"};
    for (uint32_t tile = 0; tile < static_cast<uint32_t>(Tile::Count); ++tile) {
        if (!file.AddSheet(kTileBase + tile, tileNames[tile], {MapPainter::TileImage(static_cast<Tile>(tile), 64)}))
            return false;
    }
    const char* decorationNames[] = {"Tree", "Pine", "Snow pine", "Palm", "House", "Rock", "Hangar", "Flag", "Beacon",
        "Bunker"};
    for (uint32_t decoration = 0; decoration < static_cast<uint32_t>(Decoration::Count); ++decoration) {
        SheetSettings settings;
        // Beacons animate at 4 frames per second, and every other decoration at 8.
        settings.frameRate = decoration == static_cast<uint32_t>(Decoration::Beacon) ? 4.0 : 8.0;
        if (!file.AddSheet(kFirstDecorationSprite + decoration, decorationNames[decoration],
                           MapPainter::DecorationFrames(static_cast<Decoration>(decoration)), settings))
            return false;
    }
    return true;
}

bool AddRecord(ContentFile& file, uint32_t type, uint32_t id, const std::string& description,
               const std::vector<uint8_t>& data)
{
    return file.AddResource(type, id, description.c_str(), data);
}

bool AddScenarioMaps(GeneratedScenario scenario, ContentFile& file)
{
    // The scenario's stand-in ground, tiles and map pictures give way to the maps' own.
    file.RemoveResources(kSpriteType, kTextureBase, kTextureBase + 9999);
    file.RemoveResources(kSpriteType, kTileBase, kTileBase + 9999);
    file.RemoveResources(kSpriteType, kFirstMapPicture, kFirstMapPicture + 99);
    // The shared art and sounds are added once, before any map. The first failure stops the whole
    // step.
    if (!AddArt(file) || !AddAmbientSounds(file))
        return false;
    const std::vector<MapPlan> plans = Plans(scenario);
    for (uint32_t index = 0; index < plans.size(); ++index) {
        const MapPlan& plan = plans[index];
        const Terrain terrain(plan);
        const Grid grid = MakeGrid(terrain);
        const Features features = MakeFeatures(terrain, grid);
        // Value-initialised, so fields not set below start at zero. snprintf truncates strings
        // that do not fit the fixed arrays and always terminates them.
        MapPropertiesResource map {};
        map.header = ResourceVersionHeader::Make(MapPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
        snprintf(map.name, sizeof(map.name), "%s", plan.name);
        snprintf(map.description, sizeof(map.description), "%s", plan.description);
        snprintf(map.location, sizeof(map.location), "%s", plan.location);
        snprintf(map.author, sizeof(map.author), "%s", "The Kestrova team");
        map.horizontalNodes = plan.horizontalNodes;
        map.verticalNodes = plan.verticalNodes;
        map.triangleWidth = kTriangleSize;
        map.triangleHeight = kTriangleSize;
        // The layer IDs derive from the map's index. The eleven records below are stored under
        // layerIDs[0] to [10], in that order.
        MapManager::ComputeLayerIDs(index, map.layerIDs);
        std::vector<uint8_t> mapBytes;
        Writer::Append(mapBytes, map, MFile::hostEndianness);
        const uint32_t h = plan.horizontalNodes;
        const uint32_t v = plan.verticalNodes;
        const std::string label = std::string(plan.name) + ": ";
        // Short-circuiting builds and adds each record in turn. The first failure returns before
        // any later layer is even built.
        if (!AddRecord(file, MapPropertiesResource::kType, MapManager::kFirstID + index, plan.name, mapBytes)
            || !AddRecord(file, LayerRecordType::kBackground, map.layerIDs[0], label + "bottom", BottomLattice(terrain))
            || !AddRecord(file, LayerRecordType::kBackground, map.layerIDs[1], label + "middle",
                          DetailLattice(terrain, 2 * h - 2, 2 * v - 1, kTriangleSize / 2, false))
            || !AddRecord(file, LayerRecordType::kBackground, map.layerIDs[2], label + "top",
                          DetailLattice(terrain, 4 * h - 5, 4 * v - 3, kTriangleSize / 4, true))
            || !AddRecord(file, LayerRecordType::kTile, map.layerIDs[3], label + "tiles", TileRecord(grid))
            || !AddRecord(file, LayerRecordType::kExtra, map.layerIDs[4], label + "decorations",
                          Writer::WriteExtra(features.decorations, MFile::hostEndianness))
            || !AddRecord(file, LayerRecordType::kGroundUnit, map.layerIDs[5], label + "ground units",
                          Writer::WriteGroundUnits(features.units, MFile::hostEndianness))
            || !AddRecord(file, LayerRecordType::kAirBarrier, map.layerIDs[6], label + "air barriers",
                          Writer::WriteAirBarriers(features.barriers, MFile::hostEndianness))
            || !AddRecord(file, LayerRecordType::kType, map.layerIDs[7], label + "types", TypeRecord(grid, plan.carrierClearance))
            || !AddRecord(file, LayerRecordType::kParticle, map.layerIDs[8], label + "particles",
                          Writer::WriteParticles(features.particles, MFile::hostEndianness))
            || !AddRecord(file, LayerRecordType::kBoss, map.layerIDs[9], label + "bosses",
                          Writer::WriteBoss(features.bosses, MFile::hostEndianness))
            || !AddRecord(file, LayerRecordType::kAmbientSound, map.layerIDs[10], label + "ambient sounds",
                          Writer::WriteAmbientSounds(features.sounds, MFile::hostEndianness)))
            return false;
        // The map picture is stored without alpha, as 60000 + index, inside the range cleared at
        // the start.
        SheetSettings opaque;
        opaque.pixelMode = 2; // SpriteHandler::kPixelRGB
        const std::string pictureName = std::string(plan.name) + " map";
        if (!file.AddSheet(kFirstMapPicture + index, pictureName.c_str(), {MapImage(terrain, grid)}, opaque))
            return false;
    }
    return true;
}

} // namespace

KESTROVA_SCENARIO_CONTENT(AddScenarioMaps, 30);
