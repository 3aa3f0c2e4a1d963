// Textured quads placed on the processor and drawn in runs that share a texture and a blend function.
#pragma once

#include <cstdint>
#include <vector>

class SpriteImage;

// A pass of many small quads (particles, the message letters, the fade tiles) costs a few draws instead of a matrix
// push, a bind, a colour and a blend change each. Quads are drawn strictly in the order they were added: a run ends
// wherever the texture or the blend function changes, so overlapping quads blend over each other exactly as when
// drawn one by one. The corners take the current model-view and projection as RenderImage's do (see Placement).
// Needs GL_TEXTURE_2D and GL_BLEND enabled and the texture environment the caller wants; leaves the last quad's
// texture, blend function and colour set, and the matrices as they were, as the one-by-one draws did. Main thread
// only, with the game's OpenGL context current.
class SpriteQuadBatch {
public:
    // Where the corners are worked out.
    enum class Placement {
        // In double precision here, then through the current model-view and projection: close to RenderImage's
        // quad, though an edge lying within a rounding of a pixel's centre may fall on the pixel beside it.
        ThroughCurrentMatrices,
        // On the very pixels of RenderImage's quad: the matrix stack's translate, turn and scale, the product with
        // the projection and the corners' transform are done here in single precision, operation for operation as
        // the OpenGL driver does them, and the results drawn through identity matrices, which pass them unchanged.
        // The current model-view must be affine and the projection orthographic (every 2D view of the game is).
        // Exact for quads drawn unturned; a turned quad's corner may still differ in its last bit where the driver
        // fuses a multiply and an add.
        AsRenderImage,
    };

    explicit SpriteQuadBatch(Placement cornerPlacement = Placement::ThroughCurrentMatrices)
        : placement(cornerPlacement)
    {
    }

    // The same corners, turn and scale as RenderImage(x, y, frame, angle, scaleX, scaleY) with colour `rgba`.
    void Add(const SpriteImage& image, double x, double y, uint16_t frame, double angle, double scaleX,
             double scaleY, const float rgba[4], uint32_t sourceFactor, uint32_t destinationFactor);
    // A quad already placed: x, y, s and t of each corner in GL_QUADS order, on `texture`; x and y in the batch's
    // own space (clip coordinates when it places its corners as RenderImage does).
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

    // A column-major 4 x 4 matrix, as OpenGL keeps it.
    using Matrix = float[16];

    // The corners of RenderImage's quad in clip coordinates, as the driver computes them.
    void PlaceAsRenderImage(const SpriteImage& image, double x, double y, double angle, double scaleX,
                            double scaleY, float (&corners)[4][4]);

    Placement placement = Placement::ThroughCurrentMatrices;
    std::vector<Vertex> vertices;
    // The model-view and projection the quads since the last flush were placed with (AsRenderImage), put back
    // after they are drawn.
    bool matricesRead = false;
    Matrix modelView = {};
    Matrix projection = {};
    uint32_t texture = 0;
    uint32_t sourceFactor = 0;
    uint32_t destinationFactor = 0;
    float lastColor[4] = {};
};
