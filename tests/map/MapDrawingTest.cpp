// The map drawn offscreen on Mesa and read back: lattices, then tiles, then decoration shadows and decorations.
#include "MapTestSupport.h"

#include "SpriteTestSupport.h"

#include "map/BackgroundLayer.h"
#include "map/ExtraLayer.h"
#include "map/LayerRecordWriter.h"
#include "map/MapConnections.h"
#include "map/MapFamilyConnections.h"
#include "map/TileLayer.h"

#include "display/SpriteManager.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using maptest::Record;
using Writer = LayerRecordWriter;

// Sprite IDs loaded in SetUp. Layers find an image as their base ID plus an entry's texture index.
// Index 0 on a lattice based at 30000 is grass and index 1 is water. Index 0 on tiles based at
// 40000 is the road, and index 0 on decorations based at 20000 is the house.
constexpr uint32_t kGrass = 30000;
constexpr uint32_t kWater = 30001;
constexpr uint32_t kRoad = 40000;
constexpr uint32_t kHouse = 20000;

// Installed as MapFamilyConnections::tickCount in SetUp, so every tick read through it returns the
// same 99 and runs repeat exactly.
uint32_t FixedTicks()
{
    return 99;
}

class MapDrawingTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        MapFamilyConnections::tickCount = &FixedTicks;
        MapConnections::Install();
        // The sprite manager is shared across tests and initialised only once. The sprites each
        // test loads are deleted again in TearDown.
        if (!SpriteManager::spriteManager->IsInitialized())
            ASSERT_TRUE(SpriteManager::spriteManager->Initialize());
        // Grass is green, water blue, road red and house yellow; the drawing checks read these
        // colours back. Only the two lattice textures are tiled, so they can repeat across the
        // world.
        Load(kGrass, {40, 160, 40, 255}, true);
        Load(kWater, {40, 40, 200, 255}, true);
        Load(kRoad, {200, 40, 40, 255}, false);
        Load(kHouse, {240, 240, 0, 255}, false);
    }
    void TearDown() override
    {
        // The steps undo SetUp in reverse. The layers are emptied first. Then every sprite from
        // 20000 to 49999 goes, which covers the four IDs here and the extra IDs the tests load
        // themselves. The connections come out last.
        backgroundLayer0.Reset();
        backgroundLayer1.Reset();
        tileLayer.Reset();
        extraLayer.Reset();
        (void)SpriteManager::spriteManager->DeleteSprites(20000, 49999);
        MapFamilyConnections::DisconnectAll();
        MapConnections::Uninstall();
        GLTest::TearDown();
    }
    // Builds a 16 by 16 sheet of a single colour and registers it under `id`. The ASSERT returns
    // only from this helper, so SetUp runs on after a failed load.
    static void Load(uint32_t id, std::array<uint8_t, 4> colour, bool tiled)
    {
        spritetest::Sheet sheet;
        sheet.width = sheet.height = 16;
        sheet.fill = colour;
        sheet.tiling = tiled ? SpriteSheetHeader::kTiled : SpriteSheetHeader::kNotTiled;
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        ASSERT_TRUE(SpriteManager::spriteManager->InitializeNewSpriteFromData(block.data(),
                                                                               static_cast<uint32_t>(block.size()), id));
    }
    // Every node of a lattice of 6 x 6 nodes 64 apart takes `texture`.
    static std::vector<Writer::GridEntry> Nodes(uint16_t texture, LayerEntryColour colour)
    {
        std::vector<Writer::GridEntry> nodes;
        // Entries go row by row with no node offsets and one colour, so the lattice is flat and
        // evenly tinted.
        for (uint16_t row = 0; row < 6; ++row) {
            for (uint16_t column = 0; column < 6; ++column)
                nodes.push_back({texture, column, row, 0, 0, colour});
        }
        return nodes;
    }
    // The order is the scene's stacking: each pass draws over the ones before it. Both lattices
    // come first, then tiles, then decoration shadows, and the decorations last so they cover
    // their own shadows. Every pass gets the same view, 0 .. kWidth by 0 .. kHeight.
    void DrawAll() const
    {
        backgroundLayer0.DrawBackgroundLayer({0.0, kWidth, 0.0, kHeight, 0.0, 0.0});
        backgroundLayer1.DrawBackgroundLayer({0.0, kWidth, 0.0, kHeight, 0.0, 0.0});
        tileLayer.DrawTileLayer({0.0, kWidth, 0.0, kHeight, 0.0, 0.0});
        extraLayer.DrawExtraLayerShadow({0.0, kWidth, 0.0, kHeight, 0.0, 0.0});
        extraLayer.DrawExtraLayer({0.0, kWidth, 0.0, kHeight, 0.0, 0.0});
    }
    // Compares red, green and blue only; alpha is ignored. The default tolerance is 12 per
    // channel.
    static bool Near(const std::array<int32_t, 4>& pixel, int32_t red, int32_t green, int32_t blue, int32_t tolerance = 12)
    {
        return std::abs(pixel[0] - red) <= tolerance && std::abs(pixel[1] - green) <= tolerance
            && std::abs(pixel[2] - blue) <= tolerance;
    }
};

TEST_F(MapDrawingTest, LatticesTilesShadowsAndDecorationsDrawInOrder)
{
    // Every one of the 36 nodes takes texture 0, grass, so grass shows wherever nothing lies above
    // it.
    const auto bottom = Record(LayerRecordType::kBackground, 10000,
        Writer::WriteGrid(LayerRecordType::kBackground, 6, 6, 64, 64, Nodes(0, {255, 255, 255, 255}), MFile::hostEndianness));
    // The middle lattice is water only at node (3, 3), at (160, 192), fading out towards its neighbours.
    std::vector<Writer::GridEntry> water = {{1, 3, 3, 0, 0, {255, 255, 255, 255}}};
    // This lattice is written with maptest::ForeignOrder() while the bottom one uses the host
    // order, so one scene loads both byte orders.
    const auto middle = Record(LayerRecordType::kBackground, 20000,
        Writer::WriteGrid(LayerRecordType::kBackground, 6, 6, 64, 64, water, maptest::ForeignOrder()));
    // A single road tile at column 1, row 1 covers 64 .. 128 on both axes. Pixel (70, 120) is read
    // inside it.
    const auto tiles = Record(LayerRecordType::kTile, 40000,
        Writer::WriteGrid(LayerRecordType::kTile, 4, 4, 64, 64, {{0, 1, 1, 0, 0, {255, 255, 255, 255}}}, MFile::hostEndianness));
    // The first decoration sits at (96, 96), the centre of the road cell, to show that decorations
    // cover tiles. The second sits on bare grass at (40, 200). Its 20 and -20 move its shadow to
    // about (60, 180), where pixel (62, 178) is read.
    Writer::ExtraEntry onTile {0, 96, 96, 0, 0, 0, {255, 255, 255, 255}};
    Writer::ExtraEntry withShadow {0, 40, 200, 0, 20, -20, {255, 255, 255, 255}};
    const auto decorations = Record(LayerRecordType::kExtra, 50000, Writer::WriteExtra({onTile, withShadow}, MFile::hostEndianness));
    // Lattices resolve textures from 30000, tiles from 40000 and decorations from 20000, matching
    // the IDs loaded in SetUp.
    ASSERT_TRUE(backgroundLayer0.InitializeLayerFromResource(bottom.get(), 30000));
    ASSERT_TRUE(backgroundLayer1.InitializeLayerFromResource(middle.get(), 30000));
    ASSERT_TRUE(tileLayer.InitializeLayerFromResource(tiles.get(), 40000));
    ASSERT_TRUE(extraLayer.InitializeLayerFromResource(decorations.get(), 20000));
    ASSERT_EQ(extraLayer.GetSpriteCount(), 2u);

    Clear(0, 0, 0);
    DrawAll();
    // (20, 20) lies under no water, tile or decoration, so only the bottom lattice's grass shows.
    EXPECT_TRUE(Near(ReadPixel(20, 20), 40, 160, 40)) << "the bottom lattice";
    // A wider tolerance of 40 is used here, since the pixel is a blend near the node rather than
    // pure texture.
    EXPECT_TRUE(Near(ReadPixel(160, 191), 40, 40, 200, 40)) << "water at its node";
    // (192, 192) lies 32 units right of the water node. Both the water's blue and the grass's
    // green must still show there, above 60 each.
    const std::array<int32_t, 4> between = ReadPixel(192, 192);
    EXPECT_GT(between[2], 60) << "water fades over the grass";
    EXPECT_GT(between[1], 60);
    // The road's red at (70, 120) shows that the tile pass covered both lattices.
    EXPECT_TRUE(Near(ReadPixel(70, 120), 200, 40, 40)) << "the tile covers the lattices";
    EXPECT_TRUE(Near(ReadPixel(96, 96), 240, 240, 0)) << "the decoration covers the tile";
    EXPECT_TRUE(Near(ReadPixel(40, 200), 240, 240, 0));
    // Grass (40, 160, 40) halved is (20, 80, 20). The tolerance is 10 here.
    const std::array<int32_t, 4> shadow = ReadPixel(62, 178);
    EXPECT_TRUE(Near(shadow, 20, 80, 20, 10)) << "the shadow halves the grass: " << shadow[0] << " " << shadow[1];
    // Only the one tile and both decorations were counted as drawn.
    EXPECT_EQ(tileLayer.GetLastDrawTiles(), 1u);
    EXPECT_EQ(extraLayer.GetLastDrawSprites(), 2u);
}

// A bottom lattice drawn as the game draws it (opaque triangles unblended) leaves the very pixels, alpha included,
// of the same lattice drawn with every pass blended, over a background of the game's clear; an opaque texture is
// one with no translucent texel, and only triangles at full alpha on every corner over it go unblended.
TEST_F(MapDrawingTest, OpaqueTrianglesDrawUnblendedToTheSamePixels)
{
    constexpr uint32_t kPattern = 30002;     // RGBA, every texel opaque
    constexpr uint32_t kOneClearTexel = 30003; // the same with texel (5, 9) fully transparent
    constexpr uint32_t kPatternRGB = 30004;  // no alpha channel at all
    // Builds a 16 by 16 tiled sheet. Each colour channel is (x * 37 + y * 11 + c * 71) % 256; for
    // texel (1, 0), red is 37. Alpha is 255 except at index y * 16 + x == clearTexel, where it is
    // 0. For (5, 9) that index is 149, and -1 matches no texel. An RGB sheet has only three
    // channels, so c never reaches 3 and no alpha is written.
    auto patterned = [](uint32_t id, uint32_t format, int32_t clearTexel) {
        spritetest::Sheet sheet;
        sheet.format = format;
        sheet.width = sheet.height = 16;
        sheet.tiling = SpriteSheetHeader::kTiled;
        const uint32_t channels = format == SpriteSheetHeader::kFormatRGB ? 3 : 4;
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                for (uint32_t c = 0; c < channels; ++c)
                    sheet.pixels.push_back(static_cast<uint8_t>(c == 3
                        ? (static_cast<int32_t>(y * 16 + x) == clearTexel ? 0 : 255)
                        : (x * 37 + y * 11 + c * 71) % 256));
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        ASSERT_TRUE(SpriteManager::spriteManager->InitializeNewSpriteFromData(block.data(),
            static_cast<uint32_t>(block.size()), id));
    };
    patterned(kPattern, SpriteSheetHeader::kFormatRGBA, -1);
    patterned(kOneClearTexel, SpriteSheetHeader::kFormatRGBA, 9 * 16 + 5);
    patterned(kPatternRGB, SpriteSheetHeader::kFormatRGB, -1);
    // The images are fetched so their opaque flags can be checked here and switched off later for
    // the blended reference draw.
    const uint32_t ids[3] = {kPattern, kOneClearTexel, kPatternRGB};
    SpriteImage* images[3] = {};
    for (uint32_t n = 0; n < 3; ++n) {
        uint32_t index = 0;
        ASSERT_TRUE(SpriteManager::spriteManager->GetSpriteImageIndex(ids[n], &index));
        images[n] = SpriteManager::spriteManager->GetSpriteImage(index);
        ASSERT_NE(images[n], nullptr);
    }
    // Opacity is decided at load from the texels. One alpha-0 texel is enough to clear the flag,
    // and a sheet without alpha counts as opaque.
    EXPECT_TRUE(images[0]->opaque);
    EXPECT_FALSE(images[1]->opaque) << "one transparent texel";
    EXPECT_TRUE(images[2]->opaque);

    using NodeTexture = uint16_t (*)(uint16_t column, uint16_t row);
    struct Case {
        const char* name;
        NodeTexture texture; // 0xFFFF: none
        uint16_t dimColumn;  // the node drawn at alpha 254, 0xFFFF for none
        bool allOpaque;      // every pass goes unblended
        bool someOpaque;
    };
    // Texture indices 2, 3 and 4 resolve from base 30000 to kPattern, kOneClearTexel and
    // kPatternRGB. In the third case the node at column 2, row 2 gets alpha 254. Triangles
    // touching that node must blend, while the rest over the RGB texture stay unblended.
    const Case cases[] = {
        {"one opaque texture", [](uint16_t, uint16_t) -> uint16_t { return 2; }, 0xFFFF, true, true},
        {"one transparent texel", [](uint16_t, uint16_t) -> uint16_t { return 3; }, 0xFFFF, false, false},
        {"a corner below full alpha", [](uint16_t, uint16_t) -> uint16_t { return 4; }, 2, false, true},
        {"textures meeting and gaps",
         [](uint16_t column, uint16_t row) -> uint16_t {
             if (column == 4 && row == 1)
                 return 0xFFFF;
             // Columns 0 .. 2 take kPattern. From column 3 on, rows 0 .. 2 take kPatternRGB and
             // rows 3 .. 5 take kOneClearTexel. Node (4, 1) has none, leaving a gap.
             return column < 3 ? 2 : row < 3 ? 4 : 3;
         },
         0xFFFF, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<Writer::GridEntry> nodes;
        for (uint16_t row = 0; row < 6; ++row) {
            for (uint16_t column = 0; column < 6; ++column) {
                // The shade runs 180 .. 255. For column 1, row 2: 29 + 34 = 63, giving 243. Green
                // is then 255 - 121 = 134.
                const auto shade = static_cast<uint8_t>(180 + (column * 29 + row * 17) % 76);
                // A dimColumn of 0xFFFF matches no column 0 .. 5, so alpha 254 appears only in the
                // case that names a column.
                const uint8_t alpha = column == test.dimColumn && row == 2 ? 254 : 255;
                // Border nodes keep zero offsets. Inner nodes get offsets in -3 .. 3. Node (2, 3)
                // gets 5 % 7 - 3 = 2 and 6 % 7 - 3 = 3.
                const bool edge = column == 0 || row == 0 || column == 5 || row == 5;
                nodes.push_back({test.texture(column, row), column, row,
                    static_cast<int8_t>(edge ? 0 : (column + row) % 7 - 3), static_cast<int8_t>(edge ? 0 : (column * row) % 7 - 3),
                    {shade, static_cast<uint8_t>(255 - shade / 2), 255, alpha}});
            }
        }
        const auto record = Record(LayerRecordType::kBackground, 10000,
            Writer::WriteGrid(LayerRecordType::kBackground, 6, 6, 64, 64, nodes, MFile::hostEndianness));
        // The same layer is reloaded for each case and reset at the end of the loop body.
        ASSERT_TRUE(backgroundLayer0.InitializeLayerFromResource(record.get(), 30000));
        // The second clear sets the background the game uses. A pack alignment of 1 makes each row
        // exactly kWidth * 4 bytes, so the buffer holds the whole frame from the bottom-left
        // pixel.
        auto draw = [&] {
            Clear(0, 0, 0);
            glClearColor(0.8f, 0.1f, 0.7f, 0.0f); // the game clears to an alpha of 0
            glClear(GL_COLOR_BUFFER_BIT);
            backgroundLayer0.DrawBackgroundLayer({0.0, kWidth, 0.0, kHeight, 0.0, 0.0});
            // Even when every pass ran unblended, the draw must leave blending enabled for the
            // layers drawn after it.
            EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending is left on";
            std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        const std::vector<uint8_t> drawn = draw();
        // These counts are read right after the first draw, before the reference draw overwrites
        // them.
        const uint32_t passes = backgroundLayer0.GetLastDrawPasses();
        const uint32_t opaquePasses = backgroundLayer0.GetLastDrawOpaquePasses();
        ASSERT_GT(passes, 0u);
        EXPECT_EQ(opaquePasses == passes, test.allOpaque) << opaquePasses << " of " << passes;
        EXPECT_EQ(opaquePasses > 0, test.someOpaque) << opaquePasses << " of " << passes;

        // The reference: the same lattice with no texture known to be opaque, so that every pass blends.
        bool known[3] = {};
        // Saves each flag, then clears it. The flags live on the shared images, so they are
        // restored after the reference draw for the next case and the next tests.
        for (uint32_t n = 0; n < 3; ++n) {
            known[n] = images[n]->opaque;
            images[n]->opaque = false;
        }
        // The layer is processed again after the flags are cleared, before the reference draw. The
        // checks below confirm that this draw has the same passes and that none of them is opaque.
        backgroundLayer0.ProcessBackgroundLayer(0, 0, 0, 0);
        const std::vector<uint8_t> blended = draw();
        for (uint32_t n = 0; n < 3; ++n)
            images[n]->opaque = known[n];
        EXPECT_EQ(backgroundLayer0.GetLastDrawPasses(), passes);
        EXPECT_EQ(backgroundLayer0.GetLastDrawOpaquePasses(), 0u);
        size_t differing = 0;
        // `first` starts past the end and only shrinks, so it is meaningful only when `differing`
        // is nonzero.
        size_t first = drawn.size();
        for (size_t byte = 0; byte < drawn.size(); ++byte) {
            if (drawn[byte] != blended[byte]) {
                ++differing;
                first = std::min(first, byte);
            }
        }
        // The byte index over 4 gives the pixel index. Modulo kWidth that is the column, and
        // divided by kWidth it is the row counted from the bottom. Byte 4 * (kWidth * 2 + 3) is
        // pixel (3, 2).
        EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 % kWidth << ", " << first / 4 / kWidth;
        backgroundLayer0.Reset();
    }
}

TEST_F(MapDrawingTest, AViewBeyondTheLayersDrawsNothingAndLeavesTheStateAlone)
{
    ASSERT_TRUE(backgroundLayer0.InitializeLayer(4, 4, 64, 64, 30000));
    ASSERT_TRUE(tileLayer.InitializeLayer(34, 28, 64, 64, 40000));
    // Only row 0 gets images: all 34 columns are set to the road.
    for (uint32_t column = 0; column < 34; ++column) {
        TileLayer::TileLayerTile* tile = tileLayer.GetTile(column, 0);
        tile->imageID = kRoad;
    }
    // Processing runs after the images are set and before anything is drawn.
    tileLayer.ProcessTileLayer(0, 0, 0, 0);
    // Blending and texturing are switched off so the checks can show that views drawing nothing
    // leave both off.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    backgroundLayer0.DrawBackgroundLayer({192.0, 800.0, 0.0, 600.0, 0.0, 0.0});
    // 34 columns of 64 end at 2176, so this view starts just past the last column.
    tileLayer.DrawTileLayer({2176.0, 2784.0, 0.0, 600.0, 0.0, 0.0});
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(tileLayer.GetLastDrawTiles(), 0u);
    // A view from 100 to 708 walks columns 0 to 12: one cell beyond the view on each side.
    tileLayer.DrawTileLayer({100.0, 708.0, 0.0, 10.0, 0.0, 0.0});
    // Only row 0 holds tiles, and the view's height of 10 stays within that row. So each of the 13
    // walked columns draws exactly one tile.
    EXPECT_EQ(tileLayer.GetLastDrawTiles(), 13u);
    // A draw that does draw tiles leaves blending enabled.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(MapDrawingTest, ImagesThatAreNotLoadedAreDroppedAndTexturedRecordsRoundTrip)
{
    // Tile (0, 0) is half transparent and has offsets (5, -7). Tile (1, 0) asks for texture 9.
    // Tile (2, 0) appears twice with different offsets.
    std::vector<Writer::GridEntry> tiles = {{0, 0, 0, 5, -7, {255, 255, 255, 128}}, {9, 1, 0, 0, 0, {255, 255, 255, 255}},
        {0, 2, 0, 0, 0, {255, 255, 255, 255}}, {0, 2, 0, 1, 1, {255, 255, 255, 255}}};
    const auto record = Record(LayerRecordType::kTile, 40000,
                               Writer::WriteGrid(LayerRecordType::kTile, 4, 4, 64, 64, tiles, maptest::ForeignOrder()));
    ASSERT_TRUE(tileLayer.InitializeLayerFromResource(record.get(), 40000));
    EXPECT_EQ(tileLayer.GetTile(0, 0)->offsetX, 3);  // limited to -3 .. 3
    EXPECT_EQ(tileLayer.GetTile(0, 0)->offsetY, -3);
    // The cell centre is 32. The offset, limited to 3, moves it 3 * 8 = 24, so one offset step is
    // 8 units.
    EXPECT_FLOAT_EQ(tileLayer.GetTile(0, 0)->x, 32.0f + 24.0f);
    EXPECT_EQ(tileLayer.GetTile(1, 0)->imageID, TileLayer::kNone); // sprite 40009 is not loaded
    EXPECT_EQ(tileLayer.GetTile(2, 0)->offsetX, 1);                 // the later entry wins
    // Tile (1, 0), whose sprite was missing, is not written, so only two entries follow the first
    // 96 bytes.
    const std::unique_ptr<MResource> written(tileLayer.GetTileLayerResource(40000, "test"));
    ASSERT_NE(written, nullptr);
    // Two tiles stay: the half-transparent one with its colour (12 bytes), the other plain (8 bytes).
    EXPECT_EQ(written->GetResourceLength(), 96u + 12u + 8u);

    // Every node takes texture 1, water.
    const auto lattice = Record(LayerRecordType::kBackground, 10000,
        Writer::WriteGrid(LayerRecordType::kBackground, 6, 6, 64, 64, Nodes(1, {255, 255, 255, 255}), MFile::hostEndianness));
    ASSERT_TRUE(backgroundLayer0.InitializeLayerFromResource(lattice.get(), 30000));
    const BackgroundLayer::BackgroundLayerTriangle* triangle = backgroundLayer0.GetTriangle(3, 2);
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->kind, 4u);
    // World-anchored texture coordinates: x over the sheet's drawn width of 16.
    EXPECT_FLOAT_EQ(triangle->corners[0].textureCoordinates[0], triangle->corners[0].x / 16.0f);
    const std::unique_ptr<MResource> latticeWritten(backgroundLayer0.GetBackgroundLayerResource(10000, "test"));
    ASSERT_NE(latticeWritten, nullptr);
    // A lattice loaded from a host-order record writes back byte for byte the same.
    EXPECT_EQ(maptest::Bytes(*latticeWritten), maptest::Bytes(*lattice));
}

TEST_F(MapDrawingTest, DecorationFramesRunByTheirSpritesLoopFormat)
{
    // Four frames at 10 frames a second: a tenth of a frame per fixed step of 0.01 s.
    const uint32_t formats[] = {SpriteSheetHeader::kLooping, SpriteSheetHeader::kBackAndForth,
        SpriteSheetHeader::kReverseLooping};
    // The three animated sprites go in as 20001 .. 20003. Each is a 64 by 16 sheet of four 16-wide
    // frames, numbered 0 .. 3, one per loop format.
    for (uint32_t kind = 0; kind < 3; ++kind) {
        spritetest::Sheet sheet;
        sheet.width = 64;
        sheet.height = 16;
        sheet.across = 4;
        sheet.firstFrame = 0;
        sheet.lastFrame = 3;
        sheet.loopMode = formats[kind];
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        ASSERT_TRUE(SpriteManager::spriteManager->InitializeNewSpriteFromData(block.data(),
            static_cast<uint32_t>(block.size()), kHouse + 1 + kind));
    }
    std::vector<Writer::ExtraEntry> entries;
    // Texture indices 1 .. 3 pick the animated sprites from base 20000, and 0 picks the one-frame
    // house. The list head is the first entry, and the checks below walk the list in entry order.
    for (uint16_t kind = 0; kind <= 3; ++kind) // the plain one-frame house last
        entries.push_back({static_cast<uint16_t>(kind == 3 ? 0 : kind + 1), 100, 100, 0, 0, 0, {255, 255, 255, 255}});
    const auto decorations = Record(LayerRecordType::kExtra, 50000, Writer::WriteExtra(entries, MFile::hostEndianness));
    // The global timer is switched to fixed steps so each Update advances frames by exactly 0.1,
    // and it is restored at the end.
    const VideoTimer saved = videoTimer;
    videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
    ASSERT_TRUE(extraLayer.InitializeLayerFromResource(decorations.get(), 20000));
    ExtraLayer::ExtraLayerSprite* looping = extraLayer.GetSpriteListHead();
    ASSERT_NE(looping, nullptr);
    ExtraLayer::ExtraLayerSprite* backAndForth = looping->next;
    ExtraLayer::ExtraLayerSprite* reverse = backAndForth->next;
    ExtraLayer::ExtraLayerSprite* still = reverse->next;
    EXPECT_EQ(looping->loopFormat, 0u);
    EXPECT_EQ(backAndForth->loopFormat, 1u);
    EXPECT_EQ(reverse->loopFormat, 2u);
    // With the 0.1 step, looping and back-and-forth move to 4.05, past the last frame. Reverse
    // moves to -0.05, below the first.
    looping->frame = 3.95f;
    backAndForth->frame = 3.95f;
    reverse->frame = 0.05f;
    still->frame = 0.5f;
    extraLayer.Update();
    EXPECT_FLOAT_EQ(looping->frame, 0.0f) << "past the last frame: back to the first";
    EXPECT_FLOAT_EQ(backAndForth->frame, 3.0f) << "past the last frame: the last, running back";
    EXPECT_FLOAT_EQ(backAndForth->frameDirection, -1.0f);
    EXPECT_FLOAT_EQ(reverse->frame, 3.99f) << "below the first frame: from the end again";
    EXPECT_FLOAT_EQ(still->frame, 0.5f) << "a one-frame image does not run";
    // A second step moves each on by 0.1 in its own direction: 0.1, 2.9 and 3.89.
    extraLayer.Update();
    EXPECT_NEAR(looping->frame, 0.1f, 1e-5);
    EXPECT_NEAR(backAndForth->frame, 2.9f, 1e-5);
    EXPECT_NEAR(reverse->frame, 3.89f, 1e-5);
    // Still running backward, 0.05 - 0.1 falls below frame 0, which turns the sprite forward from
    // frame 1.
    backAndForth->frame = 0.05f;
    extraLayer.Update();
    EXPECT_FLOAT_EQ(backAndForth->frame, 1.0f) << "below the first frame: the second, running forward";
    EXPECT_FLOAT_EQ(backAndForth->frameDirection, 1.0f);
    videoTimer = saved;
}

} // namespace
