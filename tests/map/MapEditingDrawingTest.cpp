// The editing operations that need loaded sprites, and the editing overlays drawn offscreen on Mesa and read back.
#include "MapTestSupport.h"

#include "SpriteTestSupport.h"

#include "map/AirBarrierLayer.h"
#include "map/AmbientSoundLayer.h"
#include "map/BackgroundLayer.h"
#include "map/BossLayer.h"
#include "map/ExtraLayer.h"
#include "map/GroundUnitLayer.h"
#include "map/MapConnections.h"
#include "map/MapFamilyConnections.h"
#include "map/ParticleLayer.h"
#include "map/TileLayer.h"
#include "map/TypeLayer.h"

#include "display/SpriteManager.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {

// Sprite IDs loaded in SetUp; the layers resolve them as their base ID plus a texture index, as in
// the drawing tests.
constexpr uint32_t kGrass = 30000;
constexpr uint32_t kWater = 30001;
constexpr uint32_t kRoad = 40000;
constexpr uint32_t kHouse = 20000;
constexpr double kPi = std::numbers::pi;

// Installed as MapFamilyConnections::tickCount so every tick read returns the same 77.
uint32_t FixedTicks()
{
    return 77;
}

class MapEditingDrawingTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Any connections left from an earlier test are dropped before the fixed tick source and
        // the connections are installed.
        MapFamilyConnections::DisconnectAll();
        MapFamilyConnections::tickCount = &FixedTicks;
        MapConnections::Install();
        if (!SpriteManager::spriteManager->IsInitialized())
            ASSERT_TRUE(SpriteManager::spriteManager->Initialize());
        for (uint32_t id : {kGrass, kWater, kRoad, kHouse}) {
            spritetest::Sheet sheet;
            sheet.width = 16;
            // All four sheets are a flat light grey. The house alone is 16 by 32, taller than
            // wide, which the decoration test relies on. Only IDs 30000 .. 39999, the lattice
            // textures, are tiled.
            sheet.height = id == kHouse ? 32 : 16;
            sheet.fill = {200, 200, 200, 255};
            sheet.tiling = id >= 30000 && id < 40000 ? SpriteSheetHeader::kTiled : SpriteSheetHeader::kNotTiled;
            const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
            ASSERT_TRUE(SpriteManager::spriteManager->InitializeNewSpriteFromData(
                block.data(), static_cast<uint32_t>(block.size()), id));
        }
    }
    void TearDown() override
    {
        // The map library is cleared first, then the sprites from 20000 to 49999 are deleted, then
        // the connections are removed.
        maptest::MapTest::ClearMapLibrary();
        (void)SpriteManager::spriteManager->DeleteSprites(20000, 49999);
        MapFamilyConnections::DisconnectAll();
        MapConnections::Uninstall();
        GLTest::TearDown();
    }
    // Clears to black, lets `draw` draw in white at half opacity unless it sets its own colour, and answers the
    // bounds of what it drew.
    template <typename Draw>
    std::array<int32_t, 4> Drawn(Draw&& draw)
    {
        Clear(0, 0, 0);
        // Standard alpha blending is set up so overlays that draw with partial alpha mix with the
        // black clear.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4ub(255, 255, 255, 255);
        draw();
        // The bounds come from DrawnBox measured against the black clear; ExpectBox below compares
        // them side by side.
        return DrawnBox({0, 0, 0}, 8);
    }
};

TEST_F(MapEditingDrawingTest, NodeEditsFillMoveAndCopyBlocks)
{
    ASSERT_TRUE(backgroundLayer0.InitializeLayer(6, 6, 64, 64, 30000));
    BackgroundLayer& layer = backgroundLayer0;
    // Fill even-row columns 1 .. 2 and odd-row column 3 over rows 1 .. 2.
    ASSERT_TRUE(layer.FillRectangularArea(kWater, {1, 2, 3, 3, 1, 2}));
    uint32_t count = 0;
    EXPECT_TRUE(layer.IsResourceIDUsed(kWater, &count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(layer.GetNodeResourceID(3, 1), kWater);
    EXPECT_EQ(layer.GetNodeResourceID(1, 2), kWater);
    EXPECT_EQ(layer.GetNodeResourceID(1, 1), BackgroundLayer::kNone);
    // Node (3, 1) gets offsets (2, -2) and colour (10, 20, 30, 40). These values must travel with
    // it in the move below.
    ASSERT_TRUE(layer.SetNodeProperties(3, 1, kWater, 2, -2, 10, 20, 30, 40));

    // Copy rows 1 .. 2 one row down: row 1 (odd) lands on row 2 (even) from column 1 on.
    EXPECT_FALSE(layer.MoveOrCopyRectangularArea(false, {1, 2, 3, 3, 1, 2}, {1, 2, 3, 3, 1, 2}));
    // With true the nodes move. Source nodes the destination does not cover are emptied and get
    // their colour reset: red goes back to 255.
    ASSERT_TRUE(layer.MoveOrCopyRectangularArea(true, {1, 2, 3, 3, 1, 2}, {3, 3, 2, 3, 2, 3}));
    EXPECT_EQ(layer.GetNodeResourceID(3, 2), kWater) << "odd row 1 column 3 to even row 2 column 3";
    EXPECT_EQ(layer.GetNode(3, 2)->offsetX, 2);
    EXPECT_EQ(layer.GetNode(3, 2)->red, 10);
    EXPECT_EQ(layer.GetNodeResourceID(2, 3), kWater) << "even row 2 columns 1 .. 2 to odd row 3 columns 2 .. 3";
    EXPECT_EQ(layer.GetNodeResourceID(3, 3), kWater);
    EXPECT_EQ(layer.GetNodeResourceID(3, 1), BackgroundLayer::kNone) << "a move empties the source";
    EXPECT_EQ(layer.GetNode(3, 1)->red, 255);
    EXPECT_EQ(layer.GetNodeResourceID(1, 2), BackgroundLayer::kNone);

    // Displacements round halves away from zero and stay within -3 .. 3.
    struct Offset {
        double steps;
        int16_t expected;
    };
    // Node (1, 2) rests at x = 64, and one offset step is 8 units. So 0.49 steps is 3.92 units,
    // which rounds to 0, and 9 steps is limited to 3.
    for (const Offset& o : {Offset {0.5, 1}, Offset {0.49, 0}, Offset {-0.5, -1}, Offset {9, 3}}) {
        ASSERT_TRUE(layer.SetNewNodePosition(64 + o.steps * 8, 128, 0, 0, 1, 2));
        EXPECT_EQ(layer.GetNode(1, 2)->offsetX, o.expected) << o.steps;
    }
    layer.GetNode(1, 2)->offsetX = 2;
    layer.GetNode(1, 2)->offsetY = -2;
    // 2 + 5 and -2 - 5 give 7 and -7, which are limited to 3 and -3.
    layer.MoveNodePosition(1, 2, 5, -5);
    EXPECT_EQ(layer.GetNode(1, 2)->offsetX, 3);
    EXPECT_EQ(layer.GetNode(1, 2)->offsetY, -3);

    // The checks bound the results only. Border nodes keep offsetX 0, and every offsetY stays
    // within -3 .. 3.
    layer.ModifyNodePositions(true);
    for (uint32_t row = 0; row < 6; ++row) {
        for (uint32_t column = 0; column < 6; ++column) {
            const bool edge = row == 0 || row == 5 || column == 0 || column == 5;
            if (edge)
                EXPECT_EQ(layer.GetNode(column, row)->offsetX, 0);
            EXPECT_LE(std::abs(layer.GetNode(column, row)->offsetY), 3);
        }
    }
    // Only ranges are checked on the diagonal: red equals green, and red and alpha are at least
    // 192.
    layer.ModifyNodeColors(64, true);
    for (uint32_t index = 0; index < 6; ++index) {
        const BackgroundLayer::BackgroundLayerNode& node = *layer.GetNode(index, index);
        EXPECT_EQ(node.red, node.green);
        EXPECT_GE(node.red, 192);
        EXPECT_GE(node.alpha, 192);
    }
}


// Within a pixel of the expected bounds (left, bottom, right, top).
void ExpectBox(const std::array<int32_t, 4>& drawn, const std::array<int32_t, 4>& expected, const char* what)
{
    // The sides are compared in the order left, bottom, right, top, each within one pixel.
    for (size_t side = 0; side < 4; ++side)
        EXPECT_NEAR(drawn[side], expected[side], 1) << what << " side " << side;
}

TEST_F(MapEditingDrawingTest, DecorationsArePickedByTheirHandlesTurnedByTheirCornersAndCopiedInPlace)
{
    ASSERT_TRUE(extraLayer.InitializeLayer(20000));
    ASSERT_TRUE(extraLayer.AddNewSprite(kHouse, 100, 100, 0, 0, 0, 0));
    ExtraLayer::ExtraLayerSprite* house = extraLayer.GetSpriteListHead();
    ASSERT_NE(house, nullptr);
    // The half sizes come from the sprite. The ASSERT confirms the 16 by 32 house is taller than
    // wide, so its corner diagonal is not at 45 degrees.
    const double hw = house->width / 2;
    const double hh = house->height / 2;
    ASSERT_GT(hh, hw);
    // Corner 2 lies at (+hw, +hh); a pick exactly 128 units from it is found, a little further is not.
    ExtraLayer::ExtraLayerSprite* picked = nullptr;
    ExtraLayer::Manipulator handle = ExtraLayer::kManipulatorNone;
    // The pick lies 128 units right of corner (+hw, +hh), the edge of the handle's reach.
    EXPECT_TRUE(extraLayer.ConvertPositionToSprite(100 + hw + 128, 100 + hh, 0, 0, &picked, &handle));
    EXPECT_EQ(handle, ExtraLayer::kCornerPlusPlus);
    EXPECT_FALSE(extraLayer.ConvertPositionToSprite(100 + hw + 128.01, 100 + hh, 0, 0, &picked, &handle));
    EXPECT_TRUE(extraLayer.ConvertPositionToSprite(100, 100, 0, 0, &picked, &handle));
    EXPECT_EQ(handle, ExtraLayer::kManipulatorCenter);

    // Dragging corner 2 outward along its own direction keeps the angle; to where corner 4 lies turns it by pi.
    ASSERT_TRUE(extraLayer.SetNewSpritePosition(house, 100 + 2 * hw, 100 + 2 * hh, ExtraLayer::kCornerPlusPlus));
    EXPECT_NEAR(house->angle, 0.0, 1e-6);
    ASSERT_TRUE(extraLayer.SetNewSpritePosition(house, 100 - hw, 100 - hh, ExtraLayer::kCornerPlusPlus));
    EXPECT_NEAR(house->angle, kPi, 1e-6);
    double x = 0;
    double y = 0;
    // After the half turn, corner 2 reports the very place it was dragged to.
    ASSERT_TRUE(ExtraLayer::GetManipulatorLocation(house, ExtraLayer::kCornerPlusPlus, &x, &y));
    EXPECT_NEAR(x, 100 - hw, 1e-4);
    EXPECT_NEAR(y, 100 - hh, 1e-4);

    ASSERT_TRUE(extraLayer.AddNewSprite(kHouse, 200, 100, 0, 0, 0, 0));
    // A copy with a zero offset is refused.
    EXPECT_FALSE(extraLayer.MoveOrCopyRectangularArea(false, 0, 0, 300, 300, 0, 0));
    // Each copy lands 50 above its original and is linked right after it in the list, as the order
    // checked below shows.
    ASSERT_TRUE(extraLayer.MoveOrCopyRectangularArea(false, 0, 0, 300, 300, 0, 50));
    std::vector<std::pair<float, float>> places;
    for (auto* sprite = extraLayer.GetSpriteListHead(); sprite != nullptr; sprite = sprite->next)
        places.emplace_back(sprite->x, sprite->y);
    EXPECT_EQ(places, (std::vector<std::pair<float, float>> {{100, 100}, {100, 150}, {200, 100}, {200, 150}}));
    // A shadow of (0, 0) keeps the flag; sprite 0xFFFFFFFF deletes what lies inside.
    ASSERT_TRUE(extraLayer.AssignShadowToArea(150, 0, 300, 300, 6, -4));
    EXPECT_EQ(extraLayer.GetSpriteListHead()->next->next->hasShadow, 1);
    ASSERT_TRUE(extraLayer.AssignShadowToArea(150, 0, 300, 300, 0, 0));
    EXPECT_EQ(extraLayer.GetSpriteListHead()->next->next->hasShadow, 1);
    // Filling 0 .. 150 with kNone deletes the two houses at x = 100, leaving two.
    ASSERT_TRUE(extraLayer.FillRectangularArea(ExtraLayer::kNone, 0, 0, 150, 300));
    EXPECT_EQ(extraLayer.GetSpriteCount(), 2u);
    uint32_t count = 0;
    EXPECT_TRUE(extraLayer.IsResourceIDUsed(kHouse, &count));
    EXPECT_EQ(count, 2u);
}

TEST_F(MapEditingDrawingTest, TilesFillCopyAndSkipTheRefreshWhenNothingChanges)
{
    ASSERT_TRUE(tileLayer.InitializeLayer(4, 10, 64, 64, 40000));
    // Columns 1 .. 2 over rows 0 .. 8 make 2 * 9 = 18 road tiles.
    ASSERT_TRUE(tileLayer.FillRectangularArea(kRoad, {1, 2, 0, 8}));
    uint32_t count = 0;
    EXPECT_TRUE(tileLayer.IsResourceIDUsed(kRoad, &count));
    EXPECT_EQ(count, 18u);
    // A tile whose drawn centre would move is refreshed only when its image really changes.
    tileLayer.GetTile(1, 8)->offsetX = 2;
    // The image is already the road, so nothing is refreshed. x stays at the cell centre 96 even
    // though offsetX is now 2.
    EXPECT_TRUE(tileLayer.SetNewTileImage(kRoad, 96, 8 * 64 + 10, 0, 0));
    EXPECT_FLOAT_EQ(tileLayer.GetTile(1, 8)->x, 96.0f);
    tileLayer.GetTile(0, 9)->offsetX = 1;
    tileLayer.GetTile(3, 9)->offsetX = 1;
    // Now the image really changes, so the neighbourhood is refreshed. Tile (1, 8) becomes 96 + 2
    // * 8 = 112, and (0, 9) becomes 32 + 8. Column 3 keeps its old centre 3 * 64 + 32 = 224.
    EXPECT_TRUE(tileLayer.SetNewTileImage(TileLayer::kNone, 96, 8 * 64 + 10, 0, 0));
    EXPECT_FLOAT_EQ(tileLayer.GetTile(1, 8)->x, 96.0f + 16.0f) << "columns 0 .. 2, rows 7 .. 9 refreshed";
    EXPECT_FLOAT_EQ(tileLayer.GetTile(0, 9)->x, 32.0f + 8.0f);
    EXPECT_FLOAT_EQ(tileLayer.GetTile(3, 9)->x, 224.0f) << "column 3 lies outside the refresh";
    // A copy from columns 1 .. 2 to 2 .. 3 on row 0 leaves the source, so column 1 keeps its road.
    ASSERT_TRUE(tileLayer.MoveOrCopyRectangularArea(false, {1, 2, 0, 0}, {2, 3, 0, 0}));
    EXPECT_EQ(tileLayer.GetTileResourceID(1, 0), kRoad);
    EXPECT_EQ(tileLayer.GetTileResourceID(3, 0), kRoad);
    // Moving columns 1 .. 3 left by one brings column 3's road to column 2 and empties column 3.
    ASSERT_TRUE(tileLayer.MoveOrCopyRectangularArea(true, {1, 3, 0, 0}, {0, 2, 0, 0}));
    EXPECT_EQ(tileLayer.GetTileResourceID(2, 0), kRoad);
    EXPECT_EQ(tileLayer.GetTileResourceID(3, 0), TileLayer::kNone);
    tileLayer.ModifyTileColors(1, false);
    uint8_t red = 0;
    uint8_t alpha = 0;
    // Null pointers are passed for the channels not read. The colour of tile (2, 2) is still 255
    // for red and alpha.
    tileLayer.GetTileColor(2, 2, &red, nullptr, nullptr, &alpha);
    EXPECT_EQ(red, 255);
    EXPECT_EQ(alpha, 255);
}

TEST_F(MapEditingDrawingTest, EveryLayerDrawsItsEditingOverlay)
{
    ASSERT_TRUE(backgroundLayer0.InitializeLayer(6, 6, 64, 64, 30000));
    // The odd-row range 0 .. -1 is empty, so only node (2, 2) is drawn. Its square spans 122 ..
    // 133 around (128, 128).
    ExpectBox(Drawn([&] { EXPECT_TRUE(backgroundLayer0.DrawRectangleOfNodes({2, 2, 0, -1, 2, 2}, 0, 0, 1.0)); }),
              {122, 122, 133, 133}, "a node square");
    ExpectBox(Drawn([&] { EXPECT_TRUE(backgroundLayer0.DrawHighlightedNode(2, 2, 0, 0, 1.0, nullptr, nullptr)); }),
              {118, 119, 136, 137}, "a node frame");

    ASSERT_TRUE(tileLayer.InitializeLayer(4, 4, 64, 64, 40000));
    // Columns 1 .. 2 of row 1 cover x 64 .. 191 and y 64 .. 127.
    ExpectBox(Drawn([&] { EXPECT_TRUE(tileLayer.DrawRectangleOfTiles({1, 2, 1, 1}, 0, 0, 1.0)); }), {64, 64, 191, 127},
              "tiles");
    ExpectBox(Drawn([&] { tileLayer.DrawTileLayerTileNodes(0, 100, 0, 100, 0); }), {0, 0, 194, 194}, "tile corners of the cells a view to 100 reaches");

    ASSERT_TRUE(typeLayer.InitializeLayer(4, 4, 64, 64));
    // Cell (1, 1) covers 64 .. 128, so (96, 96) is inside it and (32, 32) lies in cell (0, 0).
    typeLayer.SetCell(1, 1, TypeLayer::kWater | TypeLayer::kCarrierArea);
    Drawn([&] { typeLayer.DrawTypeLayer(TypeLayer::kWater, 0, 255, 0, 255); });
    const std::array<int32_t, 4> water = ReadPixel(96, 96);
    const std::array<int32_t, 4> land = ReadPixel(32, 32);
    EXPECT_GT(water[2], water[0] + 60) << "water blue";
    EXPECT_GT(land[0], land[2] + 30) << "land brown";
    Drawn([&] { typeLayer.DrawTypeLayer(TypeLayer::kCarrierArea, 0, 255, 0, 255); });
    EXPECT_GT(ReadPixel(96, 96)[0], 100) << "the carrier's flag red";
    EXPECT_GT(ReadPixel(32, 32)[1], 100) << "where the carrier may go green";
    // Drawing the type layer leaves texturing enabled.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // A brush of size 2 at cell (1, 1) covers cells 0 .. 2 on both axes, 0 .. 191.
    ExpectBox(Drawn([&] { EXPECT_TRUE(typeLayer.DrawHighlightedTile(0, 1, 1, 0, 0, 1.0, 2)); }), {0, 0, 191, 191},
              "a brush of size 2");

    ASSERT_TRUE(extraLayer.InitializeLayer(20000));
    ASSERT_TRUE(extraLayer.AddNewSprite(kHouse, 128, 128, 0, 0, 0, 0));
    const ExtraLayer::ExtraLayerSprite* house = extraLayer.GetSpriteListHead();
    const auto hw = static_cast<int32_t>(house->halfWidth);
    const auto hh = static_cast<int32_t>(house->halfHeight);
    // The rectangle spans the house's half sizes around (128, 128). The corner handles below reach
    // 3 pixels further on each side.
    ExpectBox(Drawn([&] { extraLayer.DrawRectangleSprite(house, 0, 0, 1.0); }),
              {128 - hw, 128 - hh, 127 + hw, 127 + hh}, "a decoration");
    ExpectBox(Drawn([&] { extraLayer.DrawExtraLayerSpriteNodes(0, 255, 0, 255, 0); }),
              {125 - hw, 125 - hh, 130 + hw, 130 + hh}, "decoration corners");

    ASSERT_TRUE(groundUnitLayer.InitializeLayer());
    ASSERT_TRUE(groundUnitLayer.AddNewGroundUnit(1000, 100, 100, 0, 0));
    // The box reaches 32 units each side of (100, 100), 68 .. 131.
    ExpectBox(Drawn([&] { groundUnitLayer.DrawRectangleGroundUnit(groundUnitLayer.GetHead(), 0, 0, 1); }),
              {68, 68, 131, 131}, "a ground unit's box");

    ASSERT_TRUE(airBarrierLayer.InitializeLayer());
    ASSERT_TRUE(airBarrierLayer.AddNewAirBarrier(1000, 100, 100, 0, 0));
    // The preview is moved by (20, 10). (140, 135) lies inside the moved box and gets green
    // without red. (75, 75) lies only where the barrier was and stays dark.
    Drawn([&] { airBarrierLayer.DrawRectangleMovedAirBarrier(airBarrierLayer.GetHead(), 20, 10, 0, 0, 1); });
    const std::array<int32_t, 4> preview = ReadPixel(140, 135);
    EXPECT_GT(preview[1], 40) << "the cyan preview at its new place";
    EXPECT_EQ(preview[0], 0);
    EXPECT_EQ(ReadPixel(75, 75)[1], 0);

    ASSERT_TRUE(bossLayer.InitializeLayer());
    ASSERT_TRUE(bossLayer.SetNewBossPosition(BossLayer::kRogue, 0, 128, 128));
    Drawn([&] { bossLayer.DrawBossLayer(0, 0, 0, 0); });
    const std::array<int32_t, 4> slot = ReadPixel(80, 80);
    // A red of about half, 128, with blue near 0 reads as yellow at half strength over black.
    EXPECT_NEAR(slot[0], 128, 12) << "the half-yellow square";
    EXPECT_NEAR(slot[2], 0, 12);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    ExpectBox(Drawn([&] { EXPECT_TRUE(bossLayer.DrawHighlightedBoss(BossLayer::kRogue, 0, 0, 0, 1)); }),
              {0, 0, 255, 255}, "the slot's cross reaches past the view");

    ASSERT_TRUE(particleLayer.InitializeLayer());
    ASSERT_TRUE(particleLayer.AddNewEmitter(7, 50, 60, 0, 0));
    // The handle spans about 3 pixels around (50, 60). The box drawn next spans 16 units each
    // side.
    ExpectBox(Drawn([&] { particleLayer.DrawParticleLayerEmitterNodes(0, 255, 0, 255, 0); }), {47, 57, 52, 62},
              "an emitter's handle");
    ExpectBox(Drawn([&] { particleLayer.DrawParticleLayerEmitterEdges(0, 255, 0, 255); }), {34, 44, 66, 76},
              "an emitter's box");

    ASSERT_TRUE(ambientSoundLayer.InitializeLayer());
    ASSERT_TRUE(ambientSoundLayer.AddNewEmitter(7, 128, 128, 0, 0));
    // The resource ID is set directly because no sound is loaded. The outer ring drawn below still
    // reaches 56 units around (128, 128).
    ambientSoundLayer.GetEmitterListHead()->resourceID = 7; // kept although the sound is not loaded
    ExpectBox(Drawn([&] { ambientSoundLayer.DrawAmbientSoundLayer(0, 255, 0, 255); }), {72, 72, 184, 184},
              "the outer ring");
}

} // namespace
