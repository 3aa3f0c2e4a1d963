// The art of the generated maps: seamless ground textures, tiles, top-down decorations and the map pictures.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace MapPainter {

// The ground kinds of the generated maps; each is one tiled texture 30000 + kind.
enum class Ground : uint32_t { Grass = 0, Sand = 1, Rock = 2, Water = 3, Snow = 4, Count = 5 };
// Tiles 40000 + number: roads, the airfield and the surf along the coast (on water cells, foam along the land).
enum class Tile : uint32_t {
    RoadAcross = 0,
    RoadDown = 1,
    RoadCrossing = 2,
    Runway = 3,
    RunwayEnd = 4,
    Apron = 5,
    CoastWest = 6, // a water cell with the land to its west
    CoastEast = 7,
    CoastNorth = 8,
    CoastSouth = 9,
    Count = 10,
};
// Decorations 24000 + number, seen from above and lit from the north-west.
enum class Decoration : uint32_t {
    Tree = 0,
    Pine = 1,
    SnowPine = 2,
    Palm = 3,
    House = 4,
    Rock = 5,
    Hangar = 6,
    Flag = 7,   // animated, 4 frames
    Beacon = 8, // animated, 4 frames
    Bunker = 9,
    Count = 10,
};

// A seamless texture of `size` x `size` pixels.
SpritePicture GroundTexture(Ground ground, uint32_t size);
SpritePicture TileImage(Tile tile, uint32_t size);
// The frames of a decoration (one for still ones).
std::vector<SpritePicture> DecorationFrames(Decoration decoration);
// A map seen from above, `width` x `height` pixels, from the ground kind and the drawn extras at each picture
// point (x right, y down the picture = map north at the top); `extra` paints roads and the airfield over it.
SpritePicture MapPicture(uint32_t width, uint32_t height, const std::function<Colour(double u, double v)>& ground);
// The colour a ground kind shows on the map picture.
Colour GroundColour(Ground ground);

} // namespace MapPainter
