// Textured quads placed on the processor and drawn in runs that share a texture and a blend function.
#pragma once

#include <cstdint>
#include <vector>

class SpriteImage;

// A pass of many small quads (particles, the message letters) costs a few draws instead of a matrix push, a bind,
// a colour and a blend change each. Quads are drawn strictly in the order they were added: a run ends wherever the
// texture or the blend function changes, so overlapping quads blend over each other exactly as when drawn one by
// one. The corners go through the current model-view matrix like RenderImage's. Needs GL_TEXTURE_2D and GL_BLEND
// enabled and the texture environment the caller wants; leaves the last quad's texture, blend function and colour
// set, as the one-by-one draws did. Main thread only, with the game's OpenGL context current.
class SpriteQuadBatch {
public:
    // The same corners, turn and scale as RenderImage(x, y, frame, angle, scaleX, scaleY) with colour `rgba`.
    void Add(const SpriteImage& image, double x, double y, uint16_t frame, double angle, double scaleX,
             double scaleY, const float rgba[4], uint32_t sourceFactor, uint32_t destinationFactor);
    // A quad already placed: x, y, s and t of each corner in GL_QUADS order, on `texture`.
    void AddQuad(uint32_t texture, const float (&corners)[4][4], const float rgba[4], uint32_t sourceFactor,
                 uint32_t destinationFactor);
    // Draws what was added since the last flush.
    void Flush();

private:
    struct Vertex {
        float x;
        float y;
        float s;
        float t;
        float rgba[4];
    };

    std::vector<Vertex> vertices;
    uint32_t texture = 0;
    uint32_t sourceFactor = 0;
    uint32_t destinationFactor = 0;
    float lastColor[4] = {};
};
