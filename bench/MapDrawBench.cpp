// Drawing the densest generated demo map at 1024 x 768 (lattices, tiles, decoration shadows and decorations), against
// a raw OpenGL loop of the same triangles and quads with the same textures and blending, in the same run.
// With KESTROVA_SHOW_MAP naming a demo level (0, 1, 2) it instead shows that level's map in its window for 20 seconds
// (for screenshots taken from outside; KESTROVA_SHOW_AT="x,y" moves the view), and with KESTROVA_SCREENSHOTS naming a
// folder it also writes a PNG. KESTROVA_MAP_ROUNDS=1 times both loops in alternating rounds and each layer alone.
#include "map/BackgroundLayer.h"
#include "map/ExtraLayer.h"
#include "map/LayerDrawRange.h"
#include "map/MapConnections.h"
#include "map/MapManager.h"
#include "map/TileLayer.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Benchmarks the game's map layers against a hand-written immediate-mode OpenGL loop that redraws
// the same view from vertices copied out of those layers. A single Scene opens the window and GL
// context, loads the demo scenario's sprites and maps, searches each level for its busiest view,
// and then records that view as a flat list of textured primitives. The map and raw benchmarks,
// the alternating-rounds comparison and the screenshot viewer all share that Scene and the global
// layer objects, so a level must be extracted before its view is searched, recorded or drawn. Each
// timed frame ends in glFinish, so the times include the GPU's work and not only the queuing of
// commands.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// Returns true at once when KESTROVA_DATA is already set. Otherwise it generates the data into a
// temporary folder by running KESTROVA_DATA_TOOL, unless the demo scenario is already there from
// an earlier run, and then points KESTROVA_DATA at that folder. It returns false only when the
// tool exits with a non-zero status.
bool PrepareData()
{
    if (getenv("KESTROVA_DATA") != nullptr)
        return true;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrova-bench-maps";
    if (!std::filesystem::exists(folder / "Scenarios" / "Kestrova Demo.kstv")) {
        const std::string command = std::string("\"") + KESTROVA_DATA_TOOL + "\" \"" + folder.string() + "\" > /dev/null";
        if (std::system(command.c_str()) != 0)
            return false;
    }
    setenv("KESTROVA_DATA", folder.c_str(), 1);
    return true;
}

// One vertex of the raw loop, placed and coloured on the CPU.
struct Vertex {
    // s and t are texture coordinates; x and y are window pixels, already offset by the view, so
    // the raw loop needs no transform.
    float s, t, x, y;
    // These are handed unchanged to glColor4ub; alpha carries the lattice's per-corner fade and
    // the shadows' reduced opacity.
    uint8_t red, green, blue, alpha;
};
// One textured primitive of the raw loop, with the blending it needs.
struct Primitive {
    uint32_t texture;
    GLenum mode; // GL_TRIANGLES or GL_QUADS
    // Index of this primitive's first vertex in Scene::vertices, which holds every primitive's
    // vertices back to back.
    uint32_t first;
    uint32_t count;
    uint32_t pass; // 0 lattice and tiles, 1 shadows, 2 decorations
};

// Holds the window, its context, the chosen view and the recorded raw primitives; ready tells the
// benchmarks whether TheScene's one-time setup succeeded.
struct Scene {
    MWindow window;
    SDLGLContext context;
    // Bottom-left corner of the view in map coordinates; every layer range and raw vertex is taken
    // relative to it.
    double viewX = 0.0;
    double viewY = 0.0;
    std::vector<Vertex> vertices;
    std::vector<Primitive> primitives;
    bool ready = false;

    // The projection maps one unit to one pixel with y pointing up from the bottom edge. Depth
    // testing is off, so only the order of the draws decides what ends up on top.
    bool Open()
    {
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, kHeight, kWidth};
        if (!window.Initialize() || !window.CreateWindow("Kestrova map", kWidth, kHeight, &area)
            || !context.Create(window.GetWindow()))
            return false;
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        return true;
    }

    bool LoadDemo()
    {
        MPath folder;
        MResourceFile file;
        if (!PrepareData() || !folder.InitializePathToDataDirectory() || !folder.MoveDownOneDirectory("Scenarios")
            || !file.OpenResourceFile(&folder, "Kestrova Demo.kstv"))
            return false;
        // The sprite manager is initialized only once, so a second LoadDemo call reuses it.
        if (!SpriteManager::spriteManager->IsInitialized() && !SpriteManager::spriteManager->Initialize())
            return false;
        SpriteManager::spriteManager->InitializeNewSprites(&file, 20000, 49999, nullptr);
        MapConnections::Install();
        const bool read = MapConnections::ReadBackgroundMaps(&file, nullptr);
        (void)file.CloseResourceFile();
        return read;
    }

    // Builds a level's map and finds the view over it that draws the most; with `tileWeight`, tiles (roads,
    // coasts, the airfield) count that many times over, which finds the most varied view rather than the densest.
    void ChooseDensestView(int64_t level, uint32_t* work, uint32_t tileWeight = 1)
    {
        (void)mapManager.ExtractMapProperties(level, MapLayers::Globals());
        *work = 0;
        // Positions step by 256 pixels and must leave the whole window inside the map. For
        // example, a right extent of 2048 tries x = 0, 256, 512, 768 and 1024. A map narrower than
        // the window tries no position, which leaves work at 0 and the view where it was.
        for (double y = 0.0; y + kHeight <= backgroundLayer0.GetExtentTop(); y += 256.0) {
            for (double x = 0.0; x + kWidth <= backgroundLayer0.GetExtentRight(); x += 256.0) {
                DrawMap(x, y);
                // The score weighs what the layers report for their last draw. With tileWeight 1,
                // a view of 300 passes, 100 tiles and 50 decorations scores 300 + 100 + 200 = 600;
                // with a weight of 12 the tiles alone count 1200.
                const uint32_t drawn = backgroundLayer0.GetLastDrawPasses() + backgroundLayer1.GetLastDrawPasses()
                    + backgroundLayer2.GetLastDrawPasses() + tileWeight * tileLayer.GetLastDrawTiles()
                    + 4 * extraLayer.GetLastDrawSprites();
                // The strict comparison keeps the first view found among equal scores.
                if (drawn > *work) {
                    *work = drawn;
                    viewX = x;
                    viewY = y;
                }
            }
        }
    }

    void DrawMap(double x, double y) const
    {
        glClear(GL_COLOR_BUFFER_BIT);
        // All six draws receive the same view rectangle, and the order bottom lattice, middle,
        // top, tiles, shadows, decorations is the stacking order on screen.
        backgroundLayer0.DrawBackgroundLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
        backgroundLayer1.DrawBackgroundLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
        backgroundLayer2.DrawBackgroundLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
        tileLayer.DrawTileLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
        extraLayer.DrawExtraLayerShadow({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
        extraLayer.DrawExtraLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
    }

    void Add(uint32_t texture, GLenum mode, uint32_t pass, std::initializer_list<Vertex> primitive)
    {
        // first is taken before the insert, so it indexes the primitive's own first vertex.
        primitives.push_back({texture, mode, static_cast<uint32_t>(vertices.size()), static_cast<uint32_t>(primitive.size()), pass});
        vertices.insert(vertices.end(), primitive);
    }

    // The same triangles, tiles and decoration quads the map draws for the chosen view, placed on the CPU.
    void RecordRawWork()
    {
        using Corner = BackgroundLayer::BackgroundLayerTriangleNode;
        // The lattice loops walk the same column and row ranges the layer draws. A layer that is
        // uninitialized, or whose range LayerDrawRange rejects, contributes nothing.
        for (const BackgroundLayer* layer : {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2}) {
            uint32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
            if (!layer->IsInitialized()
                || !LayerDrawRange(2.0 * viewX / layer->GetTriangleWidth(), 2.0 * (viewX + kWidth) / layer->GetTriangleWidth() + 2.0,
                                   layer->GetTrianglesAcross(), &firstColumn, &lastColumn)
                || !LayerDrawRange(viewY / layer->GetTriangleHeight(), (viewY + kHeight) / layer->GetTriangleHeight() + 2.0,
                                   layer->GetTriangleRows(), &firstRow, &lastRow))
                continue;
            for (uint32_t row = firstRow; row <= lastRow; ++row) {
                for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
                    const BackgroundLayer::BackgroundLayerTriangle& triangle = *layer->GetTriangle(column, row);
                    const Corner* c = triangle.corners;
                    // Emits one triangle starting at corner p, with texture name and coordinates
                    // taken from p. Only the first `sharing` vertices keep their alpha and the
                    // rest get 0, which fades that pass out towards the other corners.
                    auto pass = [&](const Corner& p, const Corner& q, const Corner& r, uint32_t sharing) {
                        const Corner* order[3] = {&p, &q, &r};
                        std::vector<Vertex> three;
                        for (uint32_t v = 0; v < 3; ++v)
                            three.push_back({p.textureCoordinates[v * 2], p.textureCoordinates[v * 2 + 1],
                                static_cast<float>(order[v]->x - viewX), static_cast<float>(order[v]->y - viewY),
                                order[v]->red, order[v]->green, order[v]->blue,
                                static_cast<uint8_t>(v < sharing ? order[v]->alpha : 0)});
                        Add(p.textureName, GL_TRIANGLES, 0, {three[0], three[1], three[2]});
                    };
                    // The kind selects how many overlapping passes a triangle needs and which
                    // corners keep their alpha. For example, kind 5 draws c0 and c1 at full alpha,
                    // then a second pass rotated to start at c2 with only c2 kept; kind 7 draws
                    // three passes, each keeping one corner.
                    switch (triangle.kind) {
                    case 1: pass(c[0], c[1], c[2], 1); break;
                    case 2: pass(c[0], c[1], c[2], 2); break;
                    case 3: pass(c[0], c[1], c[2], 1); pass(c[1], c[2], c[0], 1); break;
                    case 4: pass(c[0], c[1], c[2], 3); break;
                    case 5: pass(c[0], c[1], c[2], 2); pass(c[2], c[0], c[1], 1); break;
                    case 6: pass(c[0], c[1], c[2], 1); pass(c[1], c[2], c[0], 2); break;
                    case 7: pass(c[0], c[1], c[2], 1); pass(c[1], c[2], c[0], 1); pass(c[2], c[0], c[1], 1); break;
                    default: break;
                    }
                }
            }
        }
        uint32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
        // Tiles use a margin of one tile, where the lattices above use two triangles.
        if (LayerDrawRange(viewX / tileLayer.GetTileWidth(), (viewX + kWidth) / tileLayer.GetTileWidth() + 1.0,
                           tileLayer.GetColumns(), &firstColumn, &lastColumn)
            && LayerDrawRange(viewY / tileLayer.GetTileHeight(), (viewY + kHeight) / tileLayer.GetTileHeight() + 1.0,
                              tileLayer.GetRows(), &firstRow, &lastRow)) {
            // Half a tile's width and height; tile.x and tile.y are the tile's centre, so each
            // quad spans centre ± a and ± b.
            const float a = static_cast<float>(tileLayer.GetTileWidth() / 2.0);
            const float b = static_cast<float>(tileLayer.GetTileHeight() / 2.0);
            for (uint32_t row = firstRow; row <= lastRow; ++row) {
                for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
                    const TileLayer::TileLayerTile& tile = *tileLayer.GetTile(column, row);
                    // Empty cells produce no primitive, so they also cost no bind in the raw loop.
                    if (tile.textureName == TileLayer::kNone)
                        continue;
                    const float x = static_cast<float>(tile.x - viewX);
                    const float y = static_cast<float>(tile.y - viewY);
                    const uint8_t r = tile.red, g = tile.green, bl = tile.blue, al = tile.alpha;
                    // With y pointing up, t = 0 sits on the top edge (y + b) and t = 1 on the
                    // bottom edge.
                    Add(tile.textureName, GL_QUADS, 0, {{0, 0, x - a, y + b, r, g, bl, al}, {1, 0, x + a, y + b, r, g, bl, al},
                        {1, 1, x + a, y - b, r, g, bl, al}, {0, 1, x - a, y - b, r, g, bl, al}});
                }
            }
        }
        // Every shadow is recorded before any decoration, so all pass-1 primitives come before all
        // pass-2 ones and DrawRaw changes blend state only at these boundaries.
        for (const uint32_t pass : {1u, 2u}) {
            for (const ExtraLayer::ExtraLayerSprite* sprite = extraLayer.GetSpriteListHead(); sprite != nullptr; sprite = sprite->next) {
                if (sprite->image == nullptr || (pass == 1 && sprite->hasShadow != 1))
                    continue;
                // Sprites whose bounds lie wholly outside the view are skipped; touching the edge
                // still counts as inside.
                if (sprite->right < viewX || sprite->left > viewX + kWidth || sprite->bottom < viewY || sprite->top > viewY + kHeight)
                    continue;
                const SpriteImage& image = *sprite->image;
                const double cx = sprite->x + (pass == 1 ? sprite->shadowOffsetX : 0.0) - viewX;
                const double cy = sprite->y + (pass == 1 ? sprite->shadowOffsetY : 0.0) - viewY;
                // The corners are rotated by minus the sprite's angle around its centre, which for
                // shadows is shifted by the shadow offset.
                const double cosine = std::cos(-sprite->angle);
                const double sine = std::sin(-sprite->angle);
                // The frame is reduced modulo frameCount before indexing, so any frame number
                // stays within the image's frame tables. A single-frame image uses the whole
                // texture.
                const auto frame = static_cast<uint16_t>(sprite->frame);
                const bool whole = image.frameCount == 1;
                const float s0 = whole ? 0.0f : static_cast<float>(image.frameLeft[frame % image.frameCount]);
                const float s1 = whole ? 1.0f : static_cast<float>(image.frameRight[frame % image.frameCount]);
                const float t0 = whole ? 0.0f : static_cast<float>(image.frameTop[frame % image.frameCount]);
                const float t1 = whole ? 1.0f : static_cast<float>(image.frameBottom[frame % image.frameCount]);
                auto corner = [&](double px, double py, float s, float t) {
                    // A shadow takes about half of the sprite's alpha, for example 255 * 127 >> 8
                    // = 126. Its colour is white, so the GL_BLEND texture mode and GL_ZERO source
                    // factor set in DrawRaw control how it darkens.
                    const uint8_t alpha = pass == 1 ? static_cast<uint8_t>((sprite->alpha * 127) >> 8) : sprite->alpha;
                    return Vertex {s, t, static_cast<float>(cx + px * cosine - py * sine), static_cast<float>(cy + px * sine + py * cosine),
                        pass == 1 ? uint8_t {255} : sprite->red, pass == 1 ? uint8_t {255} : sprite->green,
                        pass == 1 ? uint8_t {255} : sprite->blue, alpha};
                };
                Add(image.texture, GL_QUADS, pass, {corner(image.scaledLeft, image.scaledTop, s0, t0),
                    corner(image.scaledLeft, image.scaledBottom, s0, t1), corner(image.scaledRight, image.scaledBottom, s1, t1),
                    corner(image.scaledRight, image.scaledTop, s1, t0)});
            }
        }
    }

    // The raw loop: per primitive a bind and an immediate-mode primitive, the blending switched per pass.
    void DrawRaw() const
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // 99 is no valid pass, so the first primitive always sets the texture mode and blend
        // function.
        uint32_t currentPass = 99;
        for (const Primitive& primitive : primitives) {
            if (primitive.pass != currentPass) {
                currentPass = primitive.pass;
                // Pass 0 blends normally by source alpha. Pass 1 only darkens the destination by
                // source alpha. Pass 2 adds the source at full weight over the darkened
                // destination.
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, currentPass == 1 ? GL_BLEND : GL_MODULATE);
                if (currentPass == 0)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                else if (currentPass == 1)
                    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
                else
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            glBindTexture(GL_TEXTURE_2D, primitive.texture);
            glBegin(primitive.mode);
            // Colour and texture coordinate must be set before each glVertex2f, because that call
            // takes the current values.
            for (uint32_t v = primitive.first; v < primitive.first + primitive.count; ++v) {
                const Vertex& vertex = vertices[v];
                glColor4ub(vertex.red, vertex.green, vertex.blue, vertex.alpha);
                glTexCoord2f(vertex.s, vertex.t);
                glVertex2f(vertex.x, vertex.y);
            }
            glEnd();
        }
    }
};

Scene& TheScene()
{
    // The static scene and the initializer lambda make the expensive setup run only once, on the
    // first benchmark that asks for it. A failure is remembered as well, so it is not retried.
    static Scene scene;
    static const bool prepared = [] {
        if (!scene.Open() || !scene.LoadDemo())
            return false;
        int64_t densest = 0;
        uint32_t most = 0;
        // Scores each demo level by its busiest view and keeps the first level with the highest
        // score.
        for (int64_t level = 0; level < 3; ++level) {
            uint32_t work = 0;
            scene.ChooseDensestView(level, &work);
            if (work > most) {
                most = work;
                densest = level;
            }
        }
        uint32_t work = 0;
        // The level is extracted and searched again because the layers still hold the last level
        // tried. RecordRawWork and the timed draws need the densest level's layers and view.
        scene.ChooseDensestView(densest, &work);
        scene.RecordRawWork();
        // This one draw at the chosen view makes the layers' last-draw counters, printed below,
        // describe that view and not the last view searched.
        scene.DrawMap(scene.viewX, scene.viewY);
        // The view search queued many frames; they are drawn now, not in the first timed frame.
        glFinish();
        fprintf(stderr, "map bench: demo level %ld, view at (%.0f, %.0f): %u lattice passes, %u tiles, %u decorations; "
                        "%zu raw primitives\n",
                static_cast<long>(densest), scene.viewX, scene.viewY,
                backgroundLayer0.GetLastDrawPasses() + backgroundLayer1.GetLastDrawPasses() + backgroundLayer2.GetLastDrawPasses(),
                tileLayer.GetLastDrawTiles(), extraLayer.GetLastDrawSprites(), scene.primitives.size());
        return true;
    }();
    // ready is set on every call from the stored result, so every caller sees the same outcome.
    scene.ready = prepared;
    return scene;
}

void BM_MapDraw(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL context or no generated demo scenario");
        return;
    }
    // Each iteration draws the full map and waits for the GPU, so one iteration is one finished
    // frame.
    for (auto _ : state) {
        scene.DrawMap(scene.viewX, scene.viewY);
        glFinish();
    }
    // A rate counter divides the iteration count by the elapsed time, which turns it into frames
    // per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MapDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawGL(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL context or no generated demo scenario");
        return;
    }
    for (auto _ : state) {
        // The raw loop draws the primitives recorded for the same view, so the two benchmarks do
        // the same visible work.
        scene.DrawRaw();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shows one demo level's map over its most crowded view for a few seconds, swapping the window's buffers.
int ShowMap(int64_t level)
{
    // A local Scene is used here, not TheScene, so no benchmark setup or level search over all
    // three levels runs.
    Scene scene;
    if (!scene.Open() || !scene.LoadDemo())
        return 1;
    uint32_t work = 0;
    // A tile weight of 12 favours views with many tiles over views that are merely crowded with
    // lattice passes and decorations.
    scene.ChooseDensestView(level, &work, 12);
    // A string that sscanf cannot parse leaves the searched view in place.
    if (const char* at = getenv("KESTROVA_SHOW_AT"); at != nullptr)
        (void)sscanf(at, "%lf,%lf", &scene.viewX, &scene.viewY);
    (void)scene.window.ShowWindow();
    const char* folder = getenv("KESTROVA_SCREENSHOTS");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool saved = false;
    while (std::chrono::steady_clock::now() < end) {
        SDL_Event event;
        // Events are drained and ignored, so the window keeps being serviced during the 20
        // seconds.
        while (SDL_PollEvent(&event) != 0) {
        }
        // Decorations are updated every frame so they animate while shown.
        extraLayer.Update();
        scene.DrawMap(scene.viewX, scene.viewY);
        // The pixels are read before SwapBuffers, from the frame just drawn. A failed save is
        // retried on the next frame, and after one success no further PNG is written.
        if (folder != nullptr && !saved) {
            std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            std::vector<uint8_t> flipped(pixels.size());
            // glReadPixels returns the bottom row first, while the PNG stores the top row first,
            // so the rows are reversed.
            for (int32_t row = 0; row < kHeight; ++row)
                memcpy(&flipped[static_cast<size_t>(row) * kWidth * 4], &pixels[static_cast<size_t>(kHeight - 1 - row) * kWidth * 4], kWidth * 4);
            // SDL uses the flipped buffer without copying it, so the surface is freed while that
            // buffer is still alive. A null surface skips the save, and SDL_FreeSurface accepts
            // null.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_RGBA32);
            const std::string file = (std::filesystem::path(folder) / ("map-" + std::to_string(level) + ".png")).string();
            saved = surface != nullptr && IMG_SavePNG(surface, file.c_str()) == 0;
            SDL_FreeSurface(surface);
        }
        scene.context.SwapBuffers();
        // About 16 ms between frames gives roughly 60 frames per second.
        SDL_Delay(16);
    }
    fprintf(stderr, "map %ld shown at (%.0f, %.0f)\n", static_cast<long>(level), scene.viewX, scene.viewY);
    return 0;
}

// The sheets of the lattices' triangles known to be opaque, whose triangles at full alpha the draw leaves unblended.
std::vector<SpriteImage*> OpaqueLatticeImages()
{
    // Scans every triangle of all three lattices, not only the visible ones. Each opaque image is
    // added once, and corners without an image are skipped.
    std::vector<SpriteImage*> images;
    for (const BackgroundLayer* layer : {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2}) {
        for (uint32_t row = 0; row < layer->GetTriangleRows(); ++row) {
            for (uint32_t column = 0; column < layer->GetTrianglesAcross(); ++column) {
                for (const auto& corner : layer->GetTriangle(column, row)->corners) {
                    SpriteImage* image = corner.imageIndex == BackgroundLayer::kNone
                        ? nullptr
                        : SpriteManager::spriteManager->GetSpriteImage(corner.imageIndex);
                    if (image != nullptr && image->opaque && std::find(images.begin(), images.end(), image) == images.end())
                        images.push_back(image);
                }
            }
        }
    }
    return images;
}

// Makes the sheets count as opaque or not and rebuilds the lattices' triangles from that.
void KnowOpaque(const std::vector<SpriteImage*>& images, bool known)
{
    for (SpriteImage* image : images)
        image->opaque = known;
    // Flipping the flag alone would not change the draw; the triangles must be rebuilt before the
    // draw treats them differently.
    for (BackgroundLayer* layer : {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2}) {
        if (layer->IsInitialized())
            layer->ProcessBackgroundLayer(0, 0, 0, 0);
    }
}

// Both loops in alternating rounds of 30 frames, so a machine loaded by others weighs on both alike; reports the
// median milliseconds per frame of each and their ratio.
void CompareInRounds()
{
    Scene& scene = TheScene();
    if (!scene.ready)
        return;
    std::vector<double> map;
    std::vector<double> raw;
    // Each of the 9 rounds runs 30 map frames and then 30 raw frames, so a slowdown on the machine
    // falls on both loops.
    for (int round = 0; round < 9; ++round) {
        for (const bool drawMap : {true, false}) {
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < 30; ++frame) {
                if (drawMap)
                    scene.DrawMap(scene.viewX, scene.viewY);
                else
                    scene.DrawRaw();
                glFinish();
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 30.0;
            (drawMap ? map : raw).push_back(ms);
        }
    }
    std::sort(map.begin(), map.end());
    std::sort(raw.begin(), raw.end());
    // With 9 sorted samples, index 4 is the median.
    const double mapMedian = map[map.size() / 2];
    const double rawMedian = raw[raw.size() / 2];
    // What each layer adds, drawn alone over a cleared frame.
    const char* names[] = {"bottom lattice", "middle lattice", "top lattice", "tiles", "shadows", "decorations"};
    // Each layer is timed alone for 30 frames over a cleared frame, at the same view.
    for (int layer = 0; layer < 6; ++layer) {
        const double x = scene.viewX;
        const double y = scene.viewY;
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 30; ++frame) {
            glClear(GL_COLOR_BUFFER_BIT);
            if (layer < 3)
                (layer == 0 ? backgroundLayer0 : layer == 1 ? backgroundLayer1 : backgroundLayer2)
                    .DrawBackgroundLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
            else if (layer == 3)
                tileLayer.DrawTileLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
            else if (layer == 4)
                extraLayer.DrawExtraLayerShadow({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
            else
                extraLayer.DrawExtraLayer({x, x + kWidth, y, y + kHeight, 0.0, 0.0});
            glFinish();
        }
        fprintf(stderr, "  %s alone: %.2f ms per frame\n", names[layer],
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 30.0);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    // The time for clearing alone is a baseline to subtract from the per-layer times above.
    const auto clearStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 30; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
    fprintf(stderr, "  clearing alone: %.2f ms per frame\n",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clearStart).count() / 30.0);
    // The bottom lattice as the game draws it, its opaque triangles unblended, against the same lattice with every
    // pass blended, in alternating rounds.
    const std::vector<SpriteImage*> opaqueImages = OpaqueLatticeImages();
    std::vector<double> asDrawn;
    std::vector<double> allBlended;
    uint32_t opaquePasses = 0;
    uint32_t passes = 0;
    for (int round = 0; round < 9; ++round) {
        for (const bool blendAll : {false, true}) {
            // The opaque flag is set before each half round, so the two variants alternate as the
            // main comparison does.
            KnowOpaque(opaqueImages, !blendAll);
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < 30; ++frame) {
                glClear(GL_COLOR_BUFFER_BIT);
                backgroundLayer0.DrawBackgroundLayer(
                    {scene.viewX, scene.viewX + kWidth, scene.viewY, scene.viewY + kHeight, 0.0, 0.0});
                glFinish();
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 30.0;
            (blendAll ? allBlended : asDrawn).push_back(ms);
            if (!blendAll) {
                // The counters are taken only from the as-drawn rounds, so they report how many
                // passes the game actually leaves unblended.
                opaquePasses = backgroundLayer0.GetLastDrawOpaquePasses();
                passes = backgroundLayer0.GetLastDrawPasses();
            }
        }
    }
    // The images were collected because they were opaque, so setting them back to opaque restores
    // the state the game draws in.
    KnowOpaque(opaqueImages, true);
    std::sort(asDrawn.begin(), asDrawn.end());
    std::sort(allBlended.begin(), allBlended.end());
    fprintf(stderr, "  bottom lattice, %u of its %u passes unblended: %.2f ms per frame; every pass blended: %.2f ms\n",
            opaquePasses, passes, asDrawn[asDrawn.size() / 2], allBlended[allBlended.size() / 2]);
    fprintf(stderr, "map bench, alternating rounds: map %.2f ms per frame, raw loop %.2f ms per frame, map speed / raw speed %.2f\n",
            mapMedian, rawMedian, rawMedian / mapMedian);
}

} // namespace

int main(int argc, char** argv)
{
    // KESTROVA_MAP_ROUNDS takes precedence over KESTROVA_SHOW_MAP, and neither mode runs the
    // registered benchmarks.
    if (getenv("KESTROVA_MAP_ROUNDS") != nullptr) {
        CompareInRounds();
        return 0;
    }
    if (const char* level = getenv("KESTROVA_SHOW_MAP"); level != nullptr)
        return ShowMap(std::strtol(level, nullptr, 10));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
