// The menu flyover's landscape (height map, terrain colours, water, sky box) and the weather overlays.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

namespace LandscapePainter {

// Heights 0 to 255, `size` x `size`, rows from the top: islands in a sea of zeros. The flyover mirrors the map at
// every tile edge, so it needs no seamless wrap.
std::vector<uint8_t> HeightMap(uint32_t size);
// Terrain colours for the whole height map (beach, grass, forest, rock, snow), lit from the north-west.
SpritePicture TerrainTexture(const std::vector<uint8_t>& heights, uint32_t heightSize, uint32_t size);
// The height map as a picture whose grey level is the height (the builder stores it as luminance).
SpritePicture HeightPicture(const std::vector<uint8_t>& heights, uint32_t size);
// One face of the sky box (0 front, 1 left, 2 back, 3 right, 4 top): sky gradient and clouds, continuous across
// the side faces and onto the top, horizon across the middle of the side faces.
SpritePicture SkyFace(uint32_t face, uint32_t size);
// Sea surface that repeats seamlessly.
SpritePicture Water(uint32_t size);
// Rain (kind 0, 7 frames) or snow (kind 1, 8 frames): light streaks or flakes on transparency, seamless, each
// frame the next step of the fall so the frames loop.
SpritePicture Weather(uint32_t kind, uint32_t frame, uint32_t frames, uint32_t size);

} // namespace LandscapePainter
